#pragma once
// Ready-made item sources of the list boxes over list data: the rows of a
// data set laid out in columns under a multi-line title, a string list with
// a list of checked strings, name=value lines whose names are checked, and a
// read-only list of strings.
//
// Objects of the platform's model in the global namespace, implementing the
// list-data interfaces of the text-mode controls. Ownership: the data-set
// source owns its columns (and each column its title) but not the data set;
// the string-list source holds both lists without owning them; the
// name=value source owns both of its lists.

#include "framework/HbClasses.h"
#include "framework/data/HbDbIntf.h"
#include "platform/db/ADExpression.h"
#include "platform/db/DB.h"
#include "platform/rtl/StringList.h"
#include "textui/DialogsExt.h"

enum TColumnExpressionKind { cekFieldName, cekExpression, cekRecNo };

class TListBoxColumnItem;

class TListBoxColumnTitle : public TPersistent {
    HB_CLASS(TListBoxColumnTitle, TPersistent)
public:
    explicit TListBoxColumnTitle(TListBoxColumnItem* column = nullptr);
    TStringList* Text() const { return FText.get(); }
    // The lines joined by line feeds (the stored form).
    QString TextLines() const;
    void SetTextLines(const QString& v);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment v);
    const QString& Separator() const { return FSeparator; }
    void SetSeparator(const QString& v);
    TPersistent* GetOwner() const override;

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    void Changed();
    TListBoxColumnItem* FColumn;
    std::unique_ptr<TStringList> FText;
    TAlignment FAlignment = taLeftJustify;
    QString FSeparator;
};

class TListBoxColumnItem : public TCollectionItem {
    HB_CLASS(TListBoxColumnItem, TCollectionItem)
public:
    TListBoxColumnItem();
    ~TListBoxColumnItem() override;
    const QString& Expression() const { return FExpression; }
    void SetExpression(const QString& v);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment v);
    TColumnExpressionKind ExpressionKind() const { return FExpressionKind; }
    void SetExpressionKind(TColumnExpressionKind v);
    int32_t Width() const { return FWidth; }
    void SetWidth(int32_t v);
    const QString& Format() const { return FFormat; }
    void SetFormat(const QString& v);
    const QString& Separator() const { return FSeparator; }
    void SetSeparator(const QString& v);
    TListBoxColumnTitle* Title() const { return FTitle; }
    void SetTitle(const TListBoxColumnTitle* v) { FTitle->Assign(v); }
    TDataSet* DataSet() const { return FDataSet; }
    // Drops the evaluator of the old data set.
    void SetDataSet(TDataSet* v);
    QString DisplayName() const override;

    // The cell of the current record: the value cut or padded to the width
    // (the own Width when above 0; a width below 0 means unlimited), then
    // the separator.
    QString PrepareColumnText(int32_t width);
    // The width the column takes given the width left for flexible columns.
    int32_t EffectiveWidth(int32_t flexibleWidth) const { return FWidth > 0 ? FWidth : flexibleWidth; }
    void TitleChanged() { Changed(false); }

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    QString FormatValue(const Variant& value, TFieldType type) const;
    QString FExpression;
    TAlignment FAlignment = taLeftJustify;
    TColumnExpressionKind FExpressionKind = cekFieldName;
    int32_t FWidth = 0;
    QString FFormat;
    QString FSeparator;
    TDataSet* FDataSet = nullptr;
    IPtr<IADStanExpressionEvaluator> FEvaluator;
    TListBoxColumnTitle* FTitle;
};

class TListBoxColumnColl : public THbCollectionGeneric<TListBoxColumnItem> {
    HB_CLASS(TListBoxColumnColl, THbCollectionGeneric<TListBoxColumnItem>)
public:
    using THbCollectionGeneric<TListBoxColumnItem>::THbCollectionGeneric;
    TDataSet* DataSet() const { return FDataSet; }
    void SetDataSet(TDataSet* v);
    // The column under the 0-based position (separator and width added up
    // column by column); -1 past the last.
    int ColumnIndexByPos(int32_t position) const;
    // The width left for the flexible columns within maxLen; -1 when unlimited.
    int32_t FlexibleWidth(int32_t maxLen) const;

private:
    TDataSet* FDataSet = nullptr;
};

class TListBoxDataSetData : public THbInterfacedPersistent,
                            public virtual tv::IListBoxDataTitle,
                            public virtual tv::IListBoxDataCheckedControl,
                            public virtual tv::IListBoxData,
                            public virtual IHbProcessDataDataSet {
    HB_CLASS(TListBoxDataSetData, THbInterfacedPersistent)
public:
    TListBoxDataSetData();
    ~TListBoxDataSetData() override;
    // Answers IListBoxDataChecked through the checked control.
    HRESULT QueryInterface(const TGUID& iid, void** obj) override;
    int32_t _AddRef() override { return THbInterfacedPersistent::_AddRef(); }
    int32_t _Release() override { return THbInterfacedPersistent::_Release(); }

    int32_t GetCount() override;
    // Moves the data set to record index + 1.
    QString GetText(int32_t index, int32_t maxLen) override;
    QString GetTitleLine(int32_t line, int32_t maxLen) override { return PrepareTitle(line, maxLen); }
    void AddTitleLines(::TStrings* lines, int32_t maxLen) override;
    void SetCheckedControl(const IPtr<tv::IListBoxDataChecked>& control) override { FCheckedControl = control; }
    TDataSet* GetDataSet() override { return FColumns->DataSet(); }
    void SetDataSet(TDataSet* value) override { FColumns->SetDataSet(value); }

    QString PrepareLineText(int32_t maxLen);
    // A negative maxLen means unlimited.
    QString PrepareTitle(int32_t line, int32_t maxLen);

    TListBoxColumnColl* Columns() const { return FColumns; }
    void SetColumns(const TListBoxColumnColl* v) { FColumns->Assign(v); }
    int32_t TitleLinesCount() const { return FTitleLinesCount; }
    void SetTitleLinesCount(int32_t v) { FTitleLinesCount = v; }

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    TListBoxColumnColl* FColumns;
    int32_t FTitleLinesCount = 1;
    IPtr<tv::IListBoxDataChecked> FCheckedControl;
};

class TListBoxStringListData : public TInterfacedObject,
                               public virtual tv::IListBoxDataChecked,
                               public virtual tv::IListBoxData {
    HB_CLASS(TListBoxStringListData, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    TListBoxStringListData(TStrings* items = nullptr, TStrings* selectedItems = nullptr)
        : FItems(items), FSelectedItems(selectedItems)
    {
    }
    // A source over the two lists (the selected list may be nil).
    static IPtr<tv::IListBoxData> Prepare(TStrings* items, TStrings* selectedItems);

    int32_t GetCount() override { return FItems ? FItems->Count() : 0; }
    QString GetText(int32_t index, int32_t maxLen) override;
    bool GetChecked(int32_t index) override;
    void SetChecked(int32_t index, bool value) override;

    TStrings* Items() const { return FItems; }
    void SetItems(TStrings* v) { FItems = v; }
    TStrings* SelectedItems() const { return FSelectedItems; }
    void SetSelectedItems(TStrings* v) { FSelectedItems = v; }

private:
    TStrings* FItems;
    TStrings* FSelectedItems;
};

class TListBoxStringListValuesData : public THbInterfacedPersistent,
                                     public virtual tv::IListBoxDataCheckedStrings,
                                     public virtual tv::IListBoxDataChecked,
                                     public virtual tv::IListBoxData {
    HB_CLASS(TListBoxStringListValuesData, THbInterfacedPersistent)
public:
    TListBoxStringListValuesData();
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return THbInterfacedPersistent::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return THbInterfacedPersistent::_AddRef(); }
    int32_t _Release() override { return THbInterfacedPersistent::_Release(); }

    int32_t GetCount() override { return FItems->Count(); }
    // The value part of the line.
    QString GetText(int32_t index, int32_t maxLen) override;
    bool GetChecked(int32_t index) override;
    void SetChecked(int32_t index, bool value) override;
    ::TStrings* GetSelectedItems() override { return FSelectedItems.get(); }

    TStringList* Items() const { return FItems.get(); }
    TStringList* SelectedItems() const { return FSelectedItems.get(); }
    // The stored forms: the lines joined by line feeds.
    QString ItemsText() const;
    void SetItemsText(const QString& v);
    QString SelectedItemsText() const;
    void SetSelectedItemsText(const QString& v);

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    std::unique_ptr<TStringList> FItems;
    std::unique_ptr<TStringList> FSelectedItems;
};

class TListBoxReadOnlyCollectionData : public TInterfacedObject, public virtual tv::IListBoxData {
    HB_CLASS(TListBoxReadOnlyCollectionData, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    explicit TListBoxReadOnlyCollectionData(const QStringList& collection = {}) : FCollection(collection) {}
    int32_t GetCount() override { return int32_t(FCollection.size()); }
    QString GetText(int32_t index, int32_t maxLen) override;
    const QStringList& Collection() const { return FCollection; }

private:
    QStringList FCollection;
};

// Registers the column classes and the two streamable sources; once per process.
void RegisterListBoxDataTypes();
// Takes the two streamable sources back out (program end).
void UnregisterListBoxDataTypes();
