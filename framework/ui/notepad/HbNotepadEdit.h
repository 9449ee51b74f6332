#pragma once
// The notepad lookup edit: a line edit filled from a dictionary. Its select
// button (Ctrl+Enter, or typing) opens the field's notepad as a modal
// chooser; the chosen record's key becomes the id, its display column the
// text, and field mappings copy further columns into the edited record. The
// delete button (Ctrl+Delete) empties them again. Read-only sections of the
// current record can stand beside the text.
//
// Ownership: the edit owns its buttons, mappings, section widths, sections
// and their painting control (Qt children or members). The notepad, the
// base edit and the data source are only referenced: the notepad through
// free notification, edits through QPointer. Query delegates are Qt
// children of the edit they serve; each one, when freed, takes only itself
// out of the edit's delegate chain.

#include "framework/HbClasses.h"
#include "framework/HbClassLists.h"
#include "framework/HbGenerics.Utils.h"
#include "framework/HbProcesses.h"
#include "framework/data/HbDbIntf.h"
#include "framework/ui/HbGraphic.h"
#include "framework/ui/notepad/HbNotepad.h"
#include "framework/ui/notepad/HbNotepadIntf.h"
#include "platform/db/DB.h"
#include <QKeySequence>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>
#include <memory>
#include <vector>
#include "framework/ui/HbVclIntf.h"

class THbCustomDbNotepadEdit;
class QMenu;
class THbDataSetDelegateBase;

enum TButtonKind { bkSelect, bkDelete, bkHelper };
enum THbSelectNextControlKind { snckSelectEditor, snckSelectNextControl, snckSelectNone };
enum THbFieldMappingAction { fmaSet, fmaClear };
using THbFieldMappingActionSet = TSet<THbFieldMappingAction>;
enum THbFieldMappingOperation { fmoSet, fmoClear };
using THbFieldMappingOperations = TSet<THbFieldMappingOperation>;
enum THbFieldMappingSetKind { fmskUseText, fmskUseValue };

using TOnGetSQLClause = std::function<void(THbNotepad* notepad, QString& clause)>;
using TOnNotepadSelectData = std::function<void(QObject* sender, THbNotepad* notepad)>;
using TOnSetNotepadParams = std::function<void(QObject* sender, THbNotepad* notepad, QString& columnField, int& idValue)>;
using TOnSetNotepadParamsValues = std::function<void(QObject* sender, THbNotepad* notepad, QString& columnField,
                                                     Variant& keyValues, QString& keyFields)>;
using TOnSelectButton = std::function<void(QObject* sender, bool& handled)>;

HB_DECLARE_EXCEPTION(EFieldMappingNotFound, Exception)

// ---------------------------------------------------------------- buttons

class THbNotepadEditButton : public QToolButton {
    Q_OBJECT
public:
    THbNotepadEditButton(THbCustomDbNotepadEdit* edit, TButtonKind kind);
    TButtonKind Kind() const { return FKind; }
    // "Przycisk o podanego typu (Integer(%d)) istnieje w notatniku." when the
    // edit has another select or delete button already.
    void SetKind(TButtonKind value);
    const QKeySequence& ShortCut() const { return FShortCut; }
    void SetShortCut(const QKeySequence& v) { FShortCut = v; }
    static QKeySequence DefaultShortCut(TButtonKind kind);
    // Stored only for select and delete buttons off their kind's default.
    bool ShortCutStored() const { return FKind != bkHelper && FShortCut != DefaultShortCut(FKind); }
    // 0: the glyph's width plus 6.
    int Width() const { return FWidth; }
    void SetWidth(int v) { FWidth = v; }
    int EffectiveWidth() const;
    void Assign(const THbNotepadEditButton* source);

private:
    void LoadGlyph();
    THbCustomDbNotepadEdit* FEdit;
    TButtonKind FKind;
    QKeySequence FShortCut;
    int FWidth = 0;
};

// ---------------------------------------------------------------- field mappings

class THbNotepadEditFieldMapping : public TCollectionItem {
    HB_CLASS(THbNotepadEditFieldMapping, TCollectionItem)
public:
    bool Active = true;
    QString DataFieldName;     // field of the edited data set
    QString NotepadFieldName;  // field of the notepad's data set
    int Tag = 0;
    THbFieldMappingAction Action = fmaSet;
    Variant ClearValue;
    bool ClearValueAsText = true;
    THbFieldMappingOperations Operations{fmoSet, fmoClear};
    THbFieldMappingSetKind SetValueKind = fmskUseText;

    QString DisplayName() const override;
    THbNotepad* FindNotepad() const;
    // Missing fields raise the data set's field-not-found error.
    void ValueSet(TDataSet* source, TDataSet* dest) const;
    void ValueClear(TDataSet* dest) const;

protected:
    void AssignTo(TPersistent* dest) const override;
};

class THbNotepadEditFieldsMappings : public TOwnedCollection {
    HB_CLASS(THbNotepadEditFieldsMappings, TOwnedCollection)
public:
    explicit THbNotepadEditFieldsMappings(THbCustomDbNotepadEdit* edit = nullptr);
    THbCustomDbNotepadEdit* NotepadEdit() const { return FNotepadEdit; }
    THbNotepadEditFieldMapping* Items(int i) const { return static_cast<THbNotepadEditFieldMapping*>(GetItem(i)); }
    THbNotepadEditFieldMapping* Add(const QString& dataFieldName, const QString& notepadFieldName,
                                    THbFieldMappingSetKind setValueKind = fmskUseText,
                                    THbFieldMappingOperations operations = {fmoSet, fmoClear});
    void ActivateByTag(int tag, bool value, bool negateOthers);
    // An empty action set accepts every action; nil when none fits.
    THbNotepadEditFieldMapping* FindByDestFieldName(const QString& fieldName, bool activeOnly = true,
                                                    THbFieldMappingActionSet actions = {}) const;
    // EFieldMappingNotFound when none fits.
    THbNotepadEditFieldMapping* GetByDestFieldName(const QString& fieldName, bool activeOnly = true,
                                                   THbFieldMappingActionSet actions = {}) const;
    void ValuesSet(TDataSet* source, TDataSet* dest) const;
    void ValuesClear(TDataSet* dest) const;

private:
    THbCustomDbNotepadEdit* FNotepadEdit;
};

// ---------------------------------------------------------------- section view

enum THbNotepadEditViewSectionWidthKind { swkPercent, swkPixel };

struct THbSectionWidth {
    THbNotepadEditViewSectionWidthKind Kind = swkPercent;
    int Value = 0;
    // 0 for a value of 0 or less.
    int PixelWidth(int clientWidth) const;
    bool operator==(const THbSectionWidth&) const = default;
};

// What the edit is told when a width, separator or section changes.
using THbSectionsChanged = std::function<void()>;

class THbNotepadEditSectionWidth {
public:
    bool FitToText() const { return FFitToText; }
    void SetFitToText(bool v) { Set(FFitToText, v); }
    const THbSectionWidth& MaxWidth() const { return FMaxWidth; }
    void SetMaxWidth(const THbSectionWidth& v) { Set(FMaxWidth, v); }
    const THbSectionWidth& MinWidth() const { return FMinWidth; }
    void SetMinWidth(const THbSectionWidth& v) { Set(FMinWidth, v); }
    int MarginLeft() const { return FMarginLeft; }
    void SetMarginLeft(int v) { Set(FMarginLeft, v); }
    int MarginRight() const { return FMarginRight; }
    void SetMarginRight(int v) { Set(FMarginRight, v); }
    // The minimum when above the result, then the maximum when below it.
    int CheckWidth(int result, int clientWidth) const;
    int SectionWidthCalc(const QString& text, const QFontMetrics& metrics, int clientWidth) const;
    void Assign(const THbNotepadEditSectionWidth& source);
    THbSectionsChanged ChangeClient;

private:
    template <class T>
    void Set(T& field, const T& v)
    {
        if (field == v)
            return;
        field = v;
        if (ChangeClient)
            ChangeClient();
    }
    bool FFitToText = false;
    THbSectionWidth FMaxWidth, FMinWidth;
    int FMarginLeft = 2;
    int FMarginRight = 1;
};

class THbNotepadEditSectionViewSeparator {
public:
    bool Visible() const { return FVisible; }
    void SetVisible(bool v);
    TColor Color() const { return FColor; }
    void SetColor(TColor v);
    int Width() const { return FWidth; }
    void SetWidth(int v);
    // A strip of Width at the rectangle's left; the rectangle starts past it.
    void Paint(QPainter& painter, QRect& rect) const;
    THbSectionsChanged ChangeClient;

private:
    void Changed() const
    {
        if (ChangeClient)
            ChangeClient();
    }
    bool FVisible = false;
    TColor FColor = TColor(0x808080);
    int FWidth = 1;
};

class THbNotepadEditSectionView {
public:
    THbNotepadEditSectionView();
    const QString& FieldName() const { return FFieldName; }
    void SetFieldName(const QString& v);
    // The field value when one was read, else Text.
    QString GetText() const { return FFieldValueSet ? FFieldValue : FText; }
    const QString& Text() const { return FText; }
    void SetText(const QString& v);
    THbNotepadEditSectionViewSeparator& Separator() { return FSeparator; }
    const THbNotepadEditSectionViewSeparator& Separator() const { return FSeparator; }
    THbNotepadEditSectionWidth& Width() { return FWidth; }
    const THbNotepadEditSectionWidth& Width() const { return FWidth; }
    // Font and colour of the section's text; call TextDecoratorChanged after changing it.
    THbTextDecorator& TextDecorator() { return FTextDecorator; }
    void TextDecoratorChanged() { Changed(); }
    void SetFieldValue(TDataSet* dataSet);
    int SectionWidthCalc(const QFontMetrics& metrics, int clientWidth) const;
    void SetChangeClient(THbSectionsChanged client);
    void Assign(const THbNotepadEditSectionView& source);

private:
    void Changed() const
    {
        if (FChangeClient)
            FChangeClient();
    }
    THbSectionsChanged FChangeClient;
    QString FFieldName;
    QString FFieldValue;
    bool FFieldValueSet = false;
    THbNotepadEditSectionViewSeparator FSeparator;
    QString FText;
    THbTextDecorator FTextDecorator;
    THbNotepadEditSectionWidth FWidth;
};

class THbNotepadEditSectionViewControl;

// The sections of an edit and their painting control (a child of the edit).
class THbNotepadEditSections {
public:
    explicit THbNotepadEditSections(THbCustomDbNotepadEdit* edit);
    ~THbNotepadEditSections();
    THbCustomDbNotepadEdit* NotepadEdit() const { return FNotepadEdit; }
    int Count() const { return int(FItems.size()); }
    THbNotepadEditSectionView* Items(int i) const { return FItems.at(size_t(i)).get(); }
    THbNotepadEditSectionView* Add();
    void Delete(int i);
    void Clear();
    // Every non-empty field name followed by ";".
    QString FieldNames() const;
    void SetFieldValues(TDataSet* source);
    void SetViewRect(const QRect& viewRect);
    THbNotepadEditSectionViewControl* Control() const { return FControl; }
    void Assign(const THbNotepadEditSections& source);

private:
    void Changed() const;
    THbCustomDbNotepadEdit* FNotepadEdit;
    std::vector<std::unique_ptr<THbNotepadEditSectionView>> FItems;
    QPointer<THbNotepadEditSectionViewControl> FControl;
};

class THbNotepadEditSectionViewControl : public QWidget {
    Q_OBJECT
public:
    THbNotepadEditSectionViewControl(THbCustomDbNotepadEdit* edit, THbNotepadEditSections* sections);
    THbNotepadEditSections* Sections() const { return FSections; }
    void SetSections(THbNotepadEditSections* v) { FSections = v; }
    // Where each painted section lies (cut at the right edge), as last painted.
    struct PaintedSection {
        QRect Rect;
        QString Text;
    };
    QList<PaintedSection> Layout() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    THbCustomDbNotepadEdit* FEdit;
    THbNotepadEditSections* FSections;
};

// ---------------------------------------------------------------- the data link

class THbNotepadEditDataLink : public TDataLink {
public:
    explicit THbNotepadEditDataLink(THbCustomDbNotepadEdit* edit) : FEdit(edit) {}
    // Text field, id field, section fields, ";"-separated.
    const QString& FieldNames() const { return FFieldNames; }
    void SetFieldNames(const QString& v) { FFieldNames = v; }
    QStringList FieldList() const { return FFieldNames.split(QLatin1Char(';'), Qt::SkipEmptyParts); }
    bool FieldIdExists() const { return FieldList().size() > 1; }
    // The id field (the second of the list), nil.
    TField* FieldId() const;
    TField* FieldText() const;
    const Variant& DataIndependentId() const { return FDataIndependentId; }
    void SetDataIndependentId(const Variant& v) { FDataIndependentId = v; }
    // Holds change notifications; nests. The last Enable reports the changes
    // seen meanwhile as one.
    void DataChangeDisable() { ++FDataChangeStatus; }
    void DataChangeEnable();
    bool DataChangeHeld() const { return FDataChangeStatus > 0; }
    void Reset();
    // A change of a linked field (nil: the whole record).
    void RecordChanged(TField* field) override;

protected:
    void EditingChanged() override;
    void ActiveChanged() override;
    void UpdateData() override;

private:
    THbCustomDbNotepadEdit* FEdit;
    QString FFieldNames;
    int FDataChangeStatus = 0;
    int FDataChangeCount = 0;
    Variant FDataIndependentId;
};

// ---------------------------------------------------------------- the edit

struct IHbNotepadEditEditor : virtual IInterface {
    HB_INTERFACE(IHbNotepadEditEditor, "{C26833F9-0849-48CE-A3DF-1119B5AC36B5}")
    virtual THbNotepad* FindNotepad() = 0;
};

// Answers IHbNotepadEditEditor and IHbDBAwareComponent; not counted (the
// edit belongs to its Qt parent).
class THbCustomDbNotepadEdit : public QLineEdit,
                               public virtual IHbNotepadEditEditor,
                               public virtual IHbDBAwareComponent {
    Q_OBJECT
public:
    explicit THbCustomDbNotepadEdit(QWidget* parent = nullptr);
    ~THbCustomDbNotepadEdit() override;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override;
    int32_t _AddRef() override { return -1; }
    int32_t _Release() override { return -1; }
    TDataSource* GetDataSource() override { return DataSource(); }

    // Data.
    TDataSource* DataSource() const { return FDataLink->DataSource(); }
    void SetDataSource(TDataSource* v);
    const QString& DataField() const { return FDataFieldText; }
    void SetDataField(const QString& v);
    const QString& DataFieldId() const { return FDataFieldId; }
    void SetDataFieldId(const QString& v);
    THbNotepadEditDataLink* DataLink() const { return FDataLink.get(); }
    bool Bound() const { return DataSource() && DataSource()->DataSet(); }
    // The edit itself cannot be changed (its text, id and buttons).
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool v);
    int MarginLeft() const { return FMarginLeft; }
    void SetMarginLeft(int v);
    int MarginRight() const { return FMarginRight; }
    void SetMarginRight(int v);

    // The notepad.
    THbNotepad* Notepad() const { return FNotepad; }
    void SetNotepad(THbNotepad* v);
    THbCustomDbNotepadEdit* NotepadBase() const { return FNotepadBase; }
    void SetNotepadBase(THbCustomDbNotepadEdit* v);
    // The end of the base chain (stops where it comes back here).
    THbCustomDbNotepadEdit* RootEdit();
    THbNotepad* FindNotepad() override { return RootEdit()->Notepad(); }
    const QString& NotepadFieldKey() const { return FNotepadFieldKey; }
    void SetNotepadFieldKey(const QString& v) { FNotepadFieldKey = v; }
    const QString& NotepadFieldValue() const { return FNotepadFieldValue; }
    void SetNotepadFieldValue(const QString& v) { FNotepadFieldValue = v; }
    THbNotepadEditFieldsMappings* NotepadFieldValuesMapping() const { return FMappings.get(); }
    const QString& NotepadEmptyText() const { return FNotepadEmptyText; }
    void SetNotepadEmptyText(const QString& v);
    bool NotepadShowEmptyText() const { return FNotepadShowEmptyText; }
    void SetNotepadShowEmptyText(bool v);
    const QString& NotepadHint() const { return FNotepadHint; }
    void SetNotepadHint(const QString& v);
    bool NotepadTextReadOnly() const { return FNotepadTextReadOnly; }
    // False also clears NotepadTypeSelect.
    void SetNotepadTextReadOnly(bool v);
    bool NotepadTypeSelect() const { return FNotepadTypeSelect; }
    // True also sets NotepadTextReadOnly.
    void SetNotepadTypeSelect(bool v);
    QString NotepadTypeSelectSearchText;
    bool NotepadButtonsOnlyOnEdit() const { return FNotepadButtonsOnlyOnEdit; }
    void SetNotepadButtonsOnlyOnEdit(bool v);
    bool NotepadButtonsOnDisabledParent() const { return FNotepadButtonsOnDisabledParent; }
    void SetNotepadButtonsOnDisabledParent(bool v);
    THbSelectNextControlKind NotepadSelectNextKind = snckSelectEditor;
    bool NotepadSelectNext() const { return NotepadSelectNextKind == snckSelectNextControl; }
    void SetNotepadSelectNext(bool v) { NotepadSelectNextKind = v ? snckSelectNextControl : snckSelectEditor; }
    bool NotepadDataSetting() const { return FNotepadDataSetting; }
    QString TagStr;

    // Buttons.
    bool NotepadCanSelect() const { return HasNotepadButton(bkSelect); }
    void SetNotepadCanSelect(bool v);
    bool NotepadCanDelete() const { return HasNotepadButton(bkDelete); }
    void SetNotepadCanDelete(bool v);
    bool NotepadActive() const { return NotepadCanSelect(); }
    void SetNotepadActive(bool v);
    virtual bool HasNotepadButton(TButtonKind kind) const;
    THbNotepadEditButton* Button(TButtonKind kind) const;
    // In their order, left to right.
    const QList<THbNotepadEditButton*>& Buttons() const { return FButtons; }
    THbNotepadEditButton* AddHelperButton();
    bool InEdit() const { return FNotepadInEdit; }

    // The id.
    const Variant& NotepadIdValue() const { return FNotepadIdValue; }
    virtual void SetNotepadIdValue(const Variant& value);
    bool IdIsNull() const { return FNotepadIdValue.IsClear(); }
    int64_t IdAsInteger() const;
    // 0 means an empty id.
    void SetIdAsInteger(int64_t v);
    int64_t NotepadIdValueAsInteger() const { return IdAsInteger(); }

    // Sections.
    THbNotepadEditSectionWidth& NotepadSectionEdit() { return FNotepadSectionEdit; }
    // Made on first use.
    THbNotepadEditSections* NotepadSectionsView();
    bool HasSections() const { return FSections && FSections->Count() > 0; }
    // The text rectangle last computed.
    QRect EditRect() const { return FLastEditRect; }

    // Actions.
    bool NotepadSelect();
    bool ShowNotepad() { return NotepadShow(); }
    // "W edytorze %s brakuje notatnika." without a notepad.
    virtual bool NotepadShow();
    virtual void NotepadSetData();
    // "Nie przypisano notatnika do edytora: %s" without a notepad.
    bool FieldValuesRead(bool refreshSQL);
    void Clear();
    void ButtonClickSelect();
    void ButtonClickDelete();
    bool SelectRunning() const { return FSelectButtonRun > 0; }
    // One object, made on first request and kept; it answers 0 once the
    // edit is gone.
    IPtr<IHbGetter<int>> AsKeyIntegerGetter();
    IPtr<IHbIDGetter> IDGetter();
    // A new pair over the edit: its id and text; UstawId sets both. Once the
    // edit is gone it answers 0 and an empty text and sets nothing.
    IPtr<IHbIDTextValuePair> AsIDTextValuePair();
    // The clipboard's cut: the selection goes to the clipboard and, unless
    // the edit is read-only, the edit is cleared (id, text, mapped fields).
    void ClipboardCut();
    // The clipboard's clear: the edit is cleared, then the selection removed.
    void ClipboardClear();
    // The edit's context menu: the platform's, whose cut and delete are the
    // two above (the caller owns it).
    QMenu* CreateContextMenu();
    IPtr<IHbAsceticProcess> NotepadSetDataProcess();
    IPtr<IHbAsceticProcess> ClearProcess();
    void ApplyQueryCondition(const IPtr<IHbQueryConditionExecutor>& executor);

    // The data link's work.
    void DataChanged();
    void UpdateData();
    void UpdateEditReadOnly();
    void SectionsChanged();
    void CalcEditRect();
    int ButtonsWidth() const;
    int BorderInset() const { return hasFrame() ? 2 : 0; }

    // Events.
    TOnGetSQLClause OnGetJoinClause, OnGetWhereClause;
    vcl::TNotifyEvent OnNotepadAfterShow, OnNotepadBeforeShow, OnDeleteButton, OnDeleteData;
    TOnNotepadSelectData OnNotepadBeforeSetData, OnNotepadAfterSetData, OnNotepadSelectData;
    TSetDataSetParamsIntfEvent OnSetDataSetParamsIntf;
    TSetQueryParams OnSetQueryParams;
    TOnSelectButton OnSelectButton;
    TOnSetNotepadParams OnSetNotepadParams;
    TOnSetNotepadParamsValues OnSetNotepadParamsValues;

    // The query delegates, in attach order (see HbDataSetDelegateBase).
    void AttachDelegate(THbDataSetDelegateBase* d);
    void DetachDelegate(THbDataSetDelegateBase* d);
    const QList<THbDataSetDelegateBase*>& Delegates() const { return FDelegates; }
    // The edit's handlers, then the delegates' in attach order.
    void DoGetWhereClause(THbNotepad* notepad, QString& clause);
    void DoGetJoinClause(THbNotepad* notepad, QString& clause);
    void DoSetQueryParams(QObject* sender, TDataSet* dataSet);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    friend class THbNotepadEditButton;
    friend class THbNotepadEditDataLink;
    class Watcher;
    void AddButton(TButtonKind kind);
    void RemoveButton(TButtonKind kind);
    void OrderButtons();
    void UpdateButtonsVisible();
    void LayoutButtons();
    void SetDataLinkFields();
    void TakeOver();
    void FocusAfterChoice();
    void ShowEmptyText();
    void RegisterBased(THbCustomDbNotepadEdit* e);
    void UnregisterBased(THbCustomDbNotepadEdit* e);

    std::unique_ptr<THbNotepadEditDataLink> FDataLink;
    std::unique_ptr<Watcher> FWatcher;
    QString FDataFieldId, FDataFieldText;
    bool FReadOnly = false;
    int FMarginLeft = 2, FMarginRight = 0;
    THbNotepad* FNotepad = nullptr;
    QPointer<THbCustomDbNotepadEdit> FNotepadBase;
    QList<QPointer<THbCustomDbNotepadEdit>> FNotepadBaseList;
    bool FNotepadButtonsOnlyOnEdit = false;
    bool FNotepadButtonsOnDisabledParent = false;
    bool FNotepadDataSetting = false;
    QString FNotepadEmptyText;
    QString FNotepadFieldKey, FNotepadFieldValue;
    std::unique_ptr<THbNotepadEditFieldsMappings> FMappings;
    QString FNotepadHint;
    Variant FNotepadIdValue;
    bool FNotepadInEdit = false;
    THbNotepadEditSectionWidth FNotepadSectionEdit;
    std::unique_ptr<THbNotepadEditSections> FSections;
    bool FNotepadShowEmptyText = true;
    bool FNotepadTextReadOnly = true;
    bool FNotepadTypeSelect = true;
    int FSelectButtonRun = 0;
    QList<THbNotepadEditButton*> FButtons;
    QList<THbDataSetDelegateBase*> FDelegates;
    IPtr<IHbGetter<int>> FKeyIntegerGetter;
    QRect FLastEditRect;
    bool FWritingData = false;
};

// Publishes everything; the class forms use.
class THbDbNotepadEdit : public THbCustomDbNotepadEdit {
    Q_OBJECT
public:
    using THbCustomDbNotepadEdit::THbCustomDbNotepadEdit;
};

// ---------------------------------------------------------------- preparators

// The framework's control preparator for the lookup edit (its identifier
// derived from the generic one for this class).
using IHbNotepadEditPreparator = IHbControlPreparator<THbCustomDbNotepadEdit>;

// The preparator registered under that name (EResolveException when none).
IPtr<IHbNotepadEditPreparator> HbNotepadEditPreparatorIntf(const QString& name);

// Prepares the edit by the preparator registered under that name, if any. A
// dictionary that cannot be reached (no database in the profile) leaves the
// edit without its list rather than its form without its window.
void HbNotepadEditPrepareOrClear(THbCustomDbNotepadEdit* edit, const QString& name);

class THbNotepadEditPreparatorBase : public TInterfacedObject, public virtual IHbNotepadEditPreparator {
    HB_CLASS(THbNotepadEditPreparatorBase, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    IPtr<IHbNotepadEditPreparator> DecorateEmptyTextPreparator(const QString& emptyText);
    IPtr<IHbNotepadEditPreparator> DecorateConditionPreparator(const IPtr<IHbQueryConditionExecutor>& condition);
    IPtr<IHbNotepadEditPreparator> DecorateJoinPreparator(const IPtr<IHbQueryConditionExecutor>& condition,
                                                          bool removePrevious);
};

// Binds a notepad of the repository by name, with its key and value fields.
class THbNotepadEditPreparator : public THbNotepadEditPreparatorBase {
    HB_CLASS(THbNotepadEditPreparator, THbNotepadEditPreparatorBase)
public:
    THbNotepadEditPreparator(const IPtr<IHbNotepads>& notepads, const QString& notepadName,
                             const QString& keyFieldName, const QString& valueFieldName,
                             const QString& emptyText = QString());
    // The repository's not-found error for an unknown name, the edit unchanged.
    void Prepare(THbCustomDbNotepadEdit* control) override;
    QString EmptyText, FieldNameKey, FieldNameValue;
    const IPtr<IHbNotepads>& Notepads() const { return FNotepads; }

private:
    QString FNotepadName;
    IPtr<IHbNotepads> FNotepads;
};

class THbNotepadEditDataPreparator : public THbNotepadEditPreparatorBase {
    HB_CLASS(THbNotepadEditDataPreparator, THbNotepadEditPreparatorBase)
public:
    THbNotepadEditDataPreparator(const IPtr<IHbQueryConditionExecutor>& executor, bool removePrevious);
    // With removal, frees every data-set delegate of the edit.
    void Prepare(THbCustomDbNotepadEdit* control) override;
    const IPtr<IHbQueryConditionExecutor>& Executor() const { return FExecutor; }

protected:
    IPtr<IHbQueryConditionExecutor> FExecutor;
    bool FRemovePrevious;
};

class THbNotepadEditDataSetConditionPreparator : public THbNotepadEditDataPreparator {
    HB_CLASS(THbNotepadEditDataSetConditionPreparator, THbNotepadEditDataPreparator)
public:
    using THbNotepadEditDataPreparator::THbNotepadEditDataPreparator;
    void Prepare(THbCustomDbNotepadEdit* control) override;
};

class THbNotepadEditDataSetJoinPreparator : public THbNotepadEditDataPreparator {
    HB_CLASS(THbNotepadEditDataSetJoinPreparator, THbNotepadEditDataPreparator)
public:
    using THbNotepadEditDataPreparator::THbNotepadEditDataPreparator;
    void Prepare(THbCustomDbNotepadEdit* control) override;
};

// Lets the decorated preparator work first, then DoPrepare.
class THbNotepadEditPreparatorDecoratorBase : public THbNotepadEditPreparatorBase {
    HB_CLASS(THbNotepadEditPreparatorDecoratorBase, THbNotepadEditPreparatorBase)
public:
    explicit THbNotepadEditPreparatorDecoratorBase(const IPtr<IHbNotepadEditPreparator>& decorated)
        : FDecoratedPreparator(decorated)
    {
    }
    void Prepare(THbCustomDbNotepadEdit* control) override;
    const IPtr<IHbNotepadEditPreparator>& DecoratedPreparator() const { return FDecoratedPreparator; }

protected:
    virtual void DoPrepare(THbCustomDbNotepadEdit* control) = 0;

private:
    IPtr<IHbNotepadEditPreparator> FDecoratedPreparator;
};

class THbNotepadEditEmptyTextPreparatorDecorator : public THbNotepadEditPreparatorDecoratorBase {
    HB_CLASS(THbNotepadEditEmptyTextPreparatorDecorator, THbNotepadEditPreparatorDecoratorBase)
public:
    THbNotepadEditEmptyTextPreparatorDecorator(const QString& emptyText, const IPtr<IHbNotepadEditPreparator>& decorated)
        : THbNotepadEditPreparatorDecoratorBase(decorated), EmptyText(emptyText)
    {
    }
    QString EmptyText;

protected:
    void DoPrepare(THbCustomDbNotepadEdit* control) override;
};

class THbNotepadEditDataSetPreparatorDecoratorBase : public THbNotepadEditPreparatorDecoratorBase {
    HB_CLASS(THbNotepadEditDataSetPreparatorDecoratorBase, THbNotepadEditPreparatorDecoratorBase)
public:
    THbNotepadEditDataSetPreparatorDecoratorBase(const IPtr<IHbNotepadEditPreparator>& inner,
                                                 const IPtr<IHbNotepadEditPreparator>& decorated)
        : THbNotepadEditPreparatorDecoratorBase(decorated), FPreparator(inner)
    {
    }

protected:
    void DoPrepare(THbCustomDbNotepadEdit* control) override
    {
        if (FPreparator)
            FPreparator->Prepare(control);
    }

private:
    IPtr<IHbNotepadEditPreparator> FPreparator;
};

class THbNotepadEditDataSetConditionPreparatorDecorator : public THbNotepadEditDataSetPreparatorDecoratorBase {
    HB_CLASS(THbNotepadEditDataSetConditionPreparatorDecorator, THbNotepadEditDataSetPreparatorDecoratorBase)
public:
    THbNotepadEditDataSetConditionPreparatorDecorator(const IPtr<IHbQueryConditionExecutor>& condition,
                                                      const IPtr<IHbNotepadEditPreparator>& decorated,
                                                      bool removePrevious = false);
};

class THbNotepadEditDataSetJoinPreparatorDecorator : public THbNotepadEditDataSetPreparatorDecoratorBase {
    HB_CLASS(THbNotepadEditDataSetJoinPreparatorDecorator, THbNotepadEditDataSetPreparatorDecoratorBase)
public:
    THbNotepadEditDataSetJoinPreparatorDecorator(const IPtr<IHbQueryConditionExecutor>& condition,
                                                 const IPtr<IHbNotepadEditPreparator>& decorated,
                                                 bool removePrevious = false);
};

// ---------------------------------------------------------------- query delegates

// A helper living as a Qt child of the edit it serves.
class THbDbNotepadEditDelegateBase : public QObject {
    Q_OBJECT
public:
    explicit THbDbNotepadEditDelegateBase(THbCustomDbNotepadEdit* editor);
    THbCustomDbNotepadEdit* Editor() const { return FEditor; }
    // Frees every delegate of the class owned by the editor, last first.
    template <class D>
    static void RemovePreviousByClass(THbCustomDbNotepadEdit* editor)
    {
        if (!editor)
            return;
        const QObjectList kids = editor->children();
        for (qsizetype i = kids.size() - 1; i >= 0; --i)
            if (auto* d = dynamic_cast<D*>(kids.at(i)))
                delete d;
    }

protected:
    QPointer<THbCustomDbNotepadEdit> FEditor;
};

// A link of the edit's delegate chain: it runs after the edit's own
// handlers and after the delegates attached before it. Freed, it takes only
// itself out, whatever the order delegates are freed in.
class THbDataSetDelegateBase : public THbDbNotepadEditDelegateBase {
    Q_OBJECT
public:
    enum TClauseKind { ckWhere, ckJoin };
    THbDataSetDelegateBase(THbCustomDbNotepadEdit* editor, TClauseKind kind);
    ~THbDataSetDelegateBase() override;
    TClauseKind ClauseKind() const { return FKind; }
    virtual void DoGetSQLClause(THbNotepad* notepad, QString& clause) = 0;
    virtual void DoSetQueryParams(THbNotepad* notepad, TDataSet* dataSet) = 0;

private:
    TClauseKind FKind;
};

class THbDataSetConditionDelegateBase : public THbDataSetDelegateBase {
    Q_OBJECT
public:
    explicit THbDataSetConditionDelegateBase(THbCustomDbNotepadEdit* editor)
        : THbDataSetDelegateBase(editor, ckWhere)
    {
    }
};

class THbDataSetJoinDelegateBase : public THbDataSetDelegateBase {
    Q_OBJECT
public:
    explicit THbDataSetJoinDelegateBase(THbCustomDbNotepadEdit* editor) : THbDataSetDelegateBase(editor, ckJoin) {}
};

class THbQueryConditionInterfaceDelegate : public THbDataSetConditionDelegateBase {
    Q_OBJECT
public:
    // Owned by the editor and attached to it.
    THbQueryConditionInterfaceDelegate(THbCustomDbNotepadEdit* editor, const IPtr<IHbQueryConditionExecutor>& executor);
    static THbQueryConditionInterfaceDelegate* CreateStaticCondition(THbCustomDbNotepadEdit* editor,
                                                                     const QString& clause);
    const IPtr<IHbQueryConditionExecutor>& Executor() const { return FExecutor; }
    void DoGetSQLClause(THbNotepad* notepad, QString& clause) override;
    void DoSetQueryParams(THbNotepad* notepad, TDataSet* dataSet) override;

private:
    IPtr<IHbQueryConditionExecutor> FExecutor;
};

class THbQueryJoinInterfaceDelegate : public THbDataSetJoinDelegateBase {
    Q_OBJECT
public:
    THbQueryJoinInterfaceDelegate(THbCustomDbNotepadEdit* editor, const IPtr<IHbQueryConditionExecutor>& executor);
    const IPtr<IHbQueryConditionExecutor>& Executor() const { return FExecutor; }
    void DoGetSQLClause(THbNotepad* notepad, QString& clause) override;
    void DoSetQueryParams(THbNotepad* notepad, TDataSet* dataSet) override;

private:
    IPtr<IHbQueryConditionExecutor> FExecutor;
};
