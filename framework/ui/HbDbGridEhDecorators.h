#pragma once
// Grid cell decorators, and what the data-set framework and the decorators
// need of the grid: its columns with their fields and sort markers, its data
// set and local filter and sort settings, and what a decorator asks about the
// cell being painted.
//
// For every data cell the grid paints, a decorator decides whether the cell
// gets a special font and background, and which. A decorator is made of
// exchangeable parts chosen by class name from class lists: a range (which
// cells), a condition (when), view parameters (what it looks like, per cell
// state), and for the case decorator an evaluator (a value) with a table of
// value -> view parameters. A group decorator combines named decorators in
// order.
//
// Ownership: the grid does not own its data set; the columns in the
// sort-marked list are owned by whoever made them (the grid). Every part
// reached through a holder's class-name, class, object or reference property
// (condition, view parameters, evaluator, an item's decorator, the range and
// the collections) is owned and freed by its holder; an evaluator does not
// own its grid.

#include "framework/HbClasses.h"
#include "framework/HbObserver.h"
#include "framework/data/HbDaneKryt.h"
#include "framework/data/HbDbIntf.h"
#include "framework/data/HbDelegates.h"
#include "framework/ui/HbGraphic.h"
#include "framework/ui/HbVclTypes.h"
#include "platform/db/DB.h"
#include "platform/rtl/StringList.h"
#include <QIcon>
#include <QList>
#include <QStringList>
#include <array>
#include <functional>

enum TSortMarkerEh { smNoneEh, smDownEh, smUpEh };

class TCustomDBGridEh;
class THbDaneKryteriow;

enum TGridDrawStateItem { gdSelected, gdFocused, gdFixed, gdCurrent };
using TGridDrawState = TSet<TGridDrawStateItem>;

// What a column's footer shows: nothing or its static Value text (the grid
// computes no statistics).
enum TFooterValueType { fvtNon, fvtSum, fvtAvg, fvtCount, fvtFieldValue, fvtStaticText };
struct TColumnFooterEh {
    QString Value;
    TFooterValueType ValueType = fvtNon;
    bool ToolTips = false;
    TAlignment Alignment = taLeftJustify;
};

// How a column draws its cells.
enum TColumnEhType { ctCommon, ctPickList, ctLookupField, ctKeyImageList, ctCheckboxes, ctGraphicData };

// The parameters of one data cell a column's event may change.
struct TColCellParamsEh {
    vcl::TFont Font;
    TColor Background = clWindow;
    QString Text;
    TGridDrawState State;
};

// How a column's title text runs.
enum TTextOrientationEh { tohHorizontal, tohVertical };

// The grid library's column. Owned by its grid's column collection. An
// object, so that a field definition's object preparator can prepare it.
class TColumnEh : public TObject {
    HB_CLASS(TColumnEh, TObject)
public:
    TColumnEh() = default;
    QString FieldName;
    TField* Field = nullptr;
    // The title's sort marker; the upward marker is descending order.
    TSortMarkerEh SortMarker = smNoneEh;
    int SortIndex = 0;
    // Title text; empty shows the field's display label.
    QString TitleCaption;
    TAlignment TitleAlignment = taCenter;
    TTextOrientationEh TitleOrientation = tohHorizontal;
    vcl::TFont TitleFont;
    // Shown over the title when TitleToolTips is on.
    QString TitleHint;
    bool TitleToolTips = false;
    // The title acts as a button (a click is a title click).
    bool TitleButton = true;
    // Images of the column (not owned).
    TComponent* ImageList = nullptr;
    // A key-image column: each cell shows the image of its value, the value's
    // position in KeyList (or, without keys, the value as an index); no
    // image for another value. The text shows too with ShowImageAndText.
    QList<QIcon> Images;
    QStringList KeyList;
    bool ShowImageAndText = false;
    QString DisplayFormat;
    // A column without a field that shows the row's number (from 1).
    bool ShowRecNo = false;
    // The edit mask of the field definition (kept for the in-place editor).
    QString EditMask;
    int Width = 64;
    bool Visible = true;
    // The column takes part in fitting the widths to the grid.
    bool AutoFitColWidth = true;
    // A stored column (kept over data-set changes) rather than a default one.
    bool Persistent = false;
    TAlignment Alignment = taLeftJustify;
    TColor Color = clWindow;
    vcl::TFont Font;
    // The main footer and the further footer rows.
    TColumnFooterEh Footer;
    QList<TColumnFooterEh> Footers;
    std::function<void(TColumnEh* sender, bool editMode, TColCellParamsEh& params)> OnGetCellParams;

    // The grid that shows the column (not owned); null for a loose column.
    TCustomDBGridEh* Grid = nullptr;
    // The column's position among the grid's columns (-1 without a grid).
    int Index() const;
    // The title shown: TitleCaption, else the field's display label, else the field name.
    QString DisplayTitle() const;
    // Sets FieldName and finds the field in the grid's open data set.
    void SetFieldName(const QString& name);
    virtual TColumnEhType GetColumnType() const { return Images.isEmpty() ? ctCommon : ctKeyImageList; }
    // The image a key-image column shows for a value (null for none).
    QIcon ImageOf(const Variant& value) const;
    // The column's cell parameters: fires OnGetCellParams.
    virtual void GetColCellParams(bool editMode, TColCellParamsEh& params);
    virtual void Assign(const TColumnEh& source);
};

class TDBGridColumnEh : public TColumnEh {
    HB_CLASS(TDBGridColumnEh, TColumnEh)
public:
    TDBGridColumnEh() = default;
};

// The grid framework's own column.
class THbDBGridColumnEh : public TDBGridColumnEh {
    HB_CLASS(THbDBGridColumnEh, TDBGridColumnEh)
public:
    THbDBGridColumnEh() = default;
    THbDataExportKind DataExportKind = dekDefault;
    bool DrawGraphicData = false;
    THbStatisticKind StatisticKind() const { return FStatisticKind; }
    // A kind other than skNone switches the footer to static text with tool
    // tips, aligned like the column; skNone switches both off.
    void SetStatisticKind(THbStatisticKind value);
    // The order field of the grid's query criterion for the field name when
    // the grid is the framework's and has criteria, else the field name.
    virtual QString SortExpression() const;
    // Graphic data for a plain column with DrawGraphicData over a blob field
    // in a grid that draws graphic data.
    TColumnEhType GetColumnType() const override;
    // The grid's OnColumnGetCellParams first, then the column's own event.
    void GetColCellParams(bool editMode, TColCellParamsEh& params) override;
    void Assign(const TColumnEh& source) override;

private:
    THbStatisticKind FStatisticKind = skNone;
};

// What the grid tells its decorators of the data cell being painted. The grid
// answers for the record being drawn; while decorators run, its data set's
// fields read the record being drawn (TField::Value gives that row), the
// cursor does not move.
struct TGridCellPaintInfo {
    // The grid has the input focus.
    bool Focused = false;
    // The framework's own grid, with a data source and a data set.
    bool HbGrid = false;
    // The cell (column, bookmark of the record drawn) lies in the block selection.
    bool InBlockSelection = false;
    bool ShowColSelection = false;
    bool ShowRowSelection = false;
    // The column is the grid's selected column.
    bool SelectedColumn = false;
    // The record drawn is the record of the grid's current row.
    bool CurrentRecord = false;
};

// The grid as the data-set features and the cell decorators see it. The grid
// widget derives from it; the base answers as a plain grid without focus,
// selection or query criteria.
//
// Painting: for every data cell the grid paints it hands the cell to its
// decorator (THbCustomDBGridEhDecorator::GetCellParams) with the column, the
// font and background it computed and the draw state; CellPaintInfo tells
// the rest.
class TCustomDBGridEh : public TObject {
    HB_CLASS(TCustomDBGridEh, TObject)
public:
    TCustomDBGridEh() = default;
    TDataSet* DataSet = nullptr;
    bool SortLocal = false;
    // The title filter works locally; LocalFilterText is the filter string
    // the grid library's converter made of the grid's filter expressions.
    bool STFilterLocal = false;
    QString LocalFilterText;
    // Sort-marked columns in the order the user marked them.
    QList<TColumnEh*> SortMarkedColumns;

    // Columns in display order (owned by the grid).
    virtual int ColumnCount() const { return 0; }
    virtual TColumnEh* Column(int index) const
    {
        (void)index;
        return nullptr;
    }
    // The state of the cell being painted in `column`; a plain grid tells
    // nothing (not focused, not the framework's grid).
    virtual TGridCellPaintInfo CellPaintInfo(const TColumnEh* column) const
    {
        (void)column;
        return {};
    }
    // The field definitions columns are built from (THbDBGridEh's ColumnsDef).
    virtual THbDaneKryteriow* ColumnsDefinitions() const { return nullptr; }
    // True for the framework's own grid (THbDBGridEh).
    virtual bool IsHbGrid() const { return false; }
    // The grid draws graphic data of blob fields.
    virtual bool DrawsGraphicData() const { return false; }
    // The framework grid's OnColumnGetCellParams; the base has none.
    virtual void ColumnGetCellParamsEvent(TColumnEh* column, bool editMode, TColCellParamsEh& params)
    {
        (void)column, (void)editMode, (void)params;
    }
};

// The message a grid sends its listeners (its decorators) when its data link
// becomes active or inactive: conditions and evaluators drop what they prepared.
inline const QString HB_GRID_DATA_LINK_ACTIVE_CHANGED = QStringLiteral("DataLinkActiveChanged");

// A cell decorator: the grid's painting hook. GetCellParams may change the
// font (styles, size, colour) and the background of the cell and answers
// whether it applied itself. The grid owns its decorator.
class THbCustomDBGridEhDecorator : public THbDelegate {
    HB_CLASS(THbCustomDBGridEhDecorator, THbDelegate)
public:
    virtual bool GetCellParams(TColumnEh* column, vcl::TFont& font, TColor& background, TGridDrawState state) = 0;
};
using THbCustomDBGridEhDecoratorClass = TClass;

// ================================================================ enumerations

enum THbCellState { cstNormal, cstSelected, cstCurrent, cstHighlight };
using THbCellStates = TSet<THbCellState>;
enum THbGridDecoratorRangeKind { gdrkRow, gdrkColumn };

// ================================================================ bases

class THbCustomDBGridEhDecoratorCondition : public THbPersistent {
    HB_CLASS(THbCustomDBGridEhDecoratorCondition, THbPersistent)
public:
    // Whether the decorator applies to the cell being painted.
    virtual bool ValidCondition(TColumnEh* column, TGridDrawState state) = 0;
    // Releases what the condition prepared; the base does nothing.
    virtual void Unprepare() {}
};

class THbCustomDbGridEhCellViewParams : public THbPersistent {
    HB_CLASS(THbCustomDbGridEhCellViewParams, THbPersistent)
public:
    virtual void GetCellParams(TColumnEh* column, vcl::TFont& font, TColor& background, TGridDrawState state) = 0;
};

class THbCustomDBGridEhCaseDecoratorEvaluator : public THbPersistent {
    HB_CLASS(THbCustomDBGridEhCaseDecoratorEvaluator, THbPersistent)
public:
    TCustomDBGridEh* Grid() const { return FGrid; }
    // A different grid is stored and Unprepare runs.
    virtual void SetGrid(TCustomDBGridEh* grid);
    virtual void GetValue(Variant& value) = 0;
    virtual void Unprepare() {}

protected:
    TCustomDBGridEh* FGrid = nullptr;
};

// ================================================================ conditions

class THbDBGridEhDecoratorConditionAlwaysTrue : public THbCustomDBGridEhDecoratorCondition {
    HB_CLASS(THbDBGridEhDecoratorConditionAlwaysTrue, THbCustomDBGridEhDecoratorCondition)
public:
    THbDBGridEhDecoratorConditionAlwaysTrue() = default;
    bool ValidCondition(TColumnEh*, TGridDrawState) override { return true; }

protected:
    void AssignTo(TPersistent* dest) const override;
};

class THbDbGridEhFieldConditionBase : public THbCustomDBGridEhDecoratorCondition {
    HB_CLASS(THbDbGridEhFieldConditionBase, THbCustomDBGridEhDecoratorCondition)
public:
    THbDbGridEhFieldConditionBase() = default;
    THbDbGridEhFieldConditionBase(const QString& fieldName, bool negative) : FFieldName(fieldName), FNegative(negative) {}
    const QString& FieldName() const { return FFieldName; }
    void SetFieldName(const QString& v) { FFieldName = v; }
    bool Negative() const { return FNegative; }
    void SetNegative(bool v) { FNegative = v; }

protected:
    void AssignTo(TPersistent* dest) const override;
    QString FFieldName;
    bool FNegative = false;
};

// (integer value of FieldName in the record drawn > 0) xor Negative; false
// without a data set behind the column's grid. A missing field raises the
// data set's error at every cell.
class THbDbGridEhBoolIntFieldCondition : public THbDbGridEhFieldConditionBase {
    HB_CLASS(THbDbGridEhBoolIntFieldCondition, THbDbGridEhFieldConditionBase)
public:
    THbDbGridEhBoolIntFieldCondition() = default;
    THbDbGridEhBoolIntFieldCondition(const QString& fieldName, bool negative)
        : THbDbGridEhFieldConditionBase(fieldName, negative)
    {
    }
    bool ValidCondition(TColumnEh* column, TGridDrawState state) override;
};

// A data-set condition asked of the data set of the column's field.
class THbDbGridEhDataSetConditionAdapter : public THbCustomDBGridEhDecoratorCondition {
    HB_CLASS(THbDbGridEhDataSetConditionAdapter, THbCustomDBGridEhDecoratorCondition)
public:
    THbDbGridEhDataSetConditionAdapter() = default;
    explicit THbDbGridEhDataSetConditionAdapter(const IPtr<IHbDataSetCondition>& condition) : FCondition(condition) {}
    const IPtr<IHbDataSetCondition>& Condition() const { return FCondition; }
    void SetCondition(const IPtr<IHbDataSetCondition>& v) { FCondition = v; }
    bool ValidCondition(TColumnEh* column, TGridDrawState state) override;

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    IPtr<IHbDataSetCondition> FCondition;
};

// ================================================================ range

class THbDBGridEhDecoratorRange : public THbPersistent {
    HB_CLASS(THbDBGridEhDecoratorRange, THbPersistent)
public:
    THbDBGridEhDecoratorRange();
    THbDBGridEhDecoratorRange(THbGridDecoratorRangeKind kind, const QStringList& fieldNames, bool fieldsReverse);
    void Init(THbGridDecoratorRangeKind kind, const QStringList& fieldNames, bool fieldsReverse);

    // Sorted, without regard to case.
    const TStringList& ColumnsList() const { return FColumnsList; }
    // Copies the lines and sorts them.
    void SetColumnsList(const QStringList& names);
    // The lines as one text, one name a line (the stored form).
    QString ColumnsListText() const;
    void SetColumnsListText(const QString& text);
    bool ColumnsListReverse() const { return FColumnsListReverse; }
    void SetColumnsListReverse(bool v) { FColumnsListReverse = v; }
    THbGridDecoratorRangeKind Kind() const { return FKind; }
    void SetKind(THbGridDecoratorRangeKind v) { FKind = v; }

    // gdrkRow: every cell; gdrkColumn: (the column's field name is listed)
    // xor ColumnsListReverse.
    virtual bool ValidRange(TColumnEh* column, vcl::TFont& font, TColor& background, TGridDrawState state);

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    bool FColumnsListReverse = false;
    THbGridDecoratorRangeKind FKind = gdrkRow;
    TStringList FColumnsList;
};

// ================================================================ view parameters

// Four text decorators, one per cell state, made with the object.
class THbDbGridEhCellViewParamsBase : public THbCustomDbGridEhCellViewParams {
    HB_CLASS(THbDbGridEhCellViewParamsBase, THbCustomDbGridEhCellViewParams)
public:
    ~THbDbGridEhCellViewParamsBase() override;

    THbTextDecoratorBase* Params(THbCellState state) const { return FParams[size_t(state)]; }
    // Copies value into the state's decorator.
    void SetParams(THbCellState state, const THbTextDecoratorBase* value);
    THbTextDecoratorBase* Normal() const { return Params(cstNormal); }
    void SetNormal(const THbTextDecoratorBase* v) { SetParams(cstNormal, v); }
    THbTextDecoratorBase* Selected() const { return Params(cstSelected); }
    void SetSelected(const THbTextDecoratorBase* v) { SetParams(cstSelected, v); }
    THbTextDecoratorBase* Current() const { return Params(cstCurrent); }
    void SetCurrent(const THbTextDecoratorBase* v) { SetParams(cstCurrent, v); }
    THbTextDecoratorBase* HighLight() const { return Params(cstHighlight); }
    void SetHighLight(const THbTextDecoratorBase* v) { SetParams(cstHighlight, v); }

    // The state the cell is painted in, as the decorators choose it.
    static THbCellState CellState(TColumnEh* column, TGridDrawState state);
    void GetCellParams(TColumnEh* column, vcl::TFont& font, TColor& background, TGridDrawState state) override;

protected:
    // The four decorators are of paramClass (a text decorator class).
    explicit THbDbGridEhCellViewParamsBase(TClass paramClass);
    // Into another view-parameters object of this family only.
    void AssignTo(TPersistent* dest) const override;

private:
    std::array<THbTextDecoratorBase*, 4> FParams{};
};

// Text decorators: a font decoration and a colour.
class THbDbGridEhCellViewParams : public THbDbGridEhCellViewParamsBase {
    HB_CLASS(THbDbGridEhCellViewParams, THbDbGridEhCellViewParamsBase)
public:
    THbDbGridEhCellViewParams() : THbDbGridEhCellViewParamsBase(THbTextDecorator::StaticClass()) {}
};

// Text colour decorators: lighter or darker background and font.
class THbDbGridEhCellViewColorParams : public THbDbGridEhCellViewParamsBase {
    HB_CLASS(THbDbGridEhCellViewColorParams, THbDbGridEhCellViewParamsBase)
public:
    THbDbGridEhCellViewColorParams() : THbDbGridEhCellViewParamsBase(THbTextColorDecorator::StaticClass()) {}
};

// ================================================================ decorators

// The observer side shared by the decorators that listen to their grid.
#define HB_GRID_DECORATOR_INTERFACED                                                                   \
    HRESULT QueryInterface(const TGUID& iid, void** obj) override                                      \
    {                                                                                                  \
        return THbCustomDBGridEhDecorator::QueryInterface(iid, obj);                                   \
    }                                                                                                  \
    int32_t _AddRef() override { return THbCustomDBGridEhDecorator::_AddRef(); }                       \
    int32_t _Release() override { return THbCustomDBGridEhDecorator::_Release(); }

class THbDBGridEhDecorator : public THbCustomDBGridEhDecorator, public virtual IHbObserverListener {
    HB_CLASS(THbDBGridEhDecorator, THbCustomDBGridEhDecorator)
public:
    THbDBGridEhDecorator();
    HB_GRID_DECORATOR_INTERFACED

    QString ConditionClassName() const { return FCondition.ClassName(); }
    void SetConditionClassName(const QString& name) { FCondition.SetClassName(name); }
    TClass ConditionClass() const { return FCondition.Class(); }
    void SetConditionClass(TClass cls) { FCondition.SetClass(cls); }
    THbCustomDBGridEhDecoratorCondition* Condition() const { return FCondition.Object(); }
    void SetCondition(const THbCustomDBGridEhDecoratorCondition* v) { FCondition.SetObject(v); }
    void SetConditionRef(THbCustomDBGridEhDecoratorCondition* v) { FCondition.SetRef(v); }

    THbDBGridEhDecoratorRange* Range() const { return FRange.get(); }
    void SetRange(const THbDBGridEhDecoratorRange* v);

    QString ViewParamsClassName() const { return FViewParams.ClassName(); }
    void SetViewParamsClassName(const QString& name) { FViewParams.SetClassName(name); }
    TClass ViewParamsClass() const { return FViewParams.Class(); }
    void SetViewParamsClass(TClass cls) { FViewParams.SetClass(cls); }
    THbCustomDbGridEhCellViewParams* ViewParams() const { return FViewParams.Object(); }
    void SetViewParams(const THbCustomDbGridEhCellViewParams* v) { FViewParams.SetObject(v); }
    void SetViewParamsRef(THbCustomDbGridEhCellViewParams* v) { FViewParams.SetRef(v); }

    // Raises EArgumentNilException naming "ADataSetCondition" for none.
    void SetDataSetCondition(const IPtr<IHbDataSetCondition>& dataSetCondition);

    // Decorates the fonts of the given cell states with a copy of
    // fontDecorator, in the listed columns (every cell without names), when
    // condition holds (always without one; the condition is taken over).
    THbDBGridEhDecorator* PrepareWithFontDecorator(const THbFontDecorator* fontDecorator, const QStringList& fieldNames,
                                                   THbCellStates cellStates,
                                                   THbCustomDBGridEhDecoratorCondition* condition = nullptr,
                                                   const QString& name = QString());
    // Styles added and a relative size change; no cell states: all four.
    THbDBGridEhDecorator* PrepareWithFontDecorator(vcl::TFontStyles addStyle, int size, const QStringList& fieldNames,
                                                   THbCellStates cellStates,
                                                   THbCustomDBGridEhDecoratorCondition* condition = nullptr,
                                                   const QString& name = QString());
    THbDBGridEhDecorator* PrepareWithFontDecorator(const THbFontDecorator* fontDecorator, const QStringList& fieldNames,
                                                   THbCellStates cellStates,
                                                   const IPtr<IHbDataSetCondition>& condition,
                                                   const QString& name = QString());
    THbDBGridEhDecorator* PrepareWithFontDecorator(vcl::TFontStyles addStyle, int size, const QStringList& fieldNames,
                                                   THbCellStates cellStates,
                                                   const IPtr<IHbDataSetCondition>& condition,
                                                   const QString& name = QString());

    // Applies when the cell is in the range and the condition holds; a
    // decorator without condition or without view parameters never applies.
    bool GetCellParams(TColumnEh* column, vcl::TFont& font, TColor& background, TGridDrawState state) override;
    // "DataLinkActiveChanged" unprepares the condition.
    void ObserverNotification(TObject* notifier, const QString& message, IInterface* data) override;

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    std::unique_ptr<THbDBGridEhDecoratorRange> FRange;
    THbSelectablePart<THbCustomDBGridEhDecoratorCondition> FCondition;
    THbSelectablePart<THbCustomDbGridEhCellViewParams> FViewParams;
};

class THbDBGridEhDecoratorItem : public THbCollectionItemID {
    HB_CLASS(THbDBGridEhDecoratorItem, THbCollectionItemID)
public:
    THbDBGridEhDecoratorItem();

    bool Active() const { return FActive; }
    void SetActive(bool v) { FActive = v; }
    bool BreakIfHandled() const { return FBreakIfHandled; }
    void SetBreakIfHandled(bool v) { FBreakIfHandled = v; }
    const QString& Name() const { return FName; }
    void SetName(const QString& v) { FName = v; }
    const QString& Description() const { return FDescription; }
    void SetDescription(const QString& v) { FDescription = v; }

    QString DecoratorClassName() const { return FDecorator.ClassName(); }
    void SetDecoratorClassName(const QString& name) { FDecorator.SetClassName(name); }
    TClass DecoratorClass() const { return FDecorator.Class(); }
    void SetDecoratorClass(TClass cls) { FDecorator.SetClass(cls); }
    THbCustomDBGridEhDecorator* Decorator() const { return FDecorator.Object(); }
    void SetDecorator(const THbCustomDBGridEhDecorator* v) { FDecorator.SetObject(v); }
    // Takes the decorator over.
    void SetDecoratorRef(THbCustomDBGridEhDecorator* v);

    QString DisplayName() const override;
    // Passes the notification to the decorator when it listens.
    void ObserverNotification(TObject* notifier, const QString& message, IInterface* data);

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    bool FActive = true;
    QString FName;
    QString FDescription;
    THbSelectablePart<THbCustomDBGridEhDecorator> FDecorator;
    bool FBreakIfHandled = false;
};

class THbDBGridEhDecoratorsColl : public THbCollectionID<THbDBGridEhDecoratorItem> {
    HB_CLASS(THbDBGridEhDecoratorsColl, THbCollectionID<THbDBGridEhDecoratorItem>)
public:
    explicit THbDBGridEhDecoratorsColl(TPersistent* owner = nullptr)
        : THbCollectionID<THbDBGridEhDecoratorItem>(owner)
    {
    }
    using THbCollectionID<THbDBGridEhDecoratorItem>::Add;
    // A new item holding decorator (taken over).
    THbDBGridEhDecoratorItem* Add(THbCustomDBGridEhDecorator* decorator, const QString& name, bool active = true);
    const QString& DecoratorDefaultClassName() const { return FDecoratorDefaultClassName; }
    void SetDecoratorDefaultClassName(const QString& v) { FDecoratorDefaultClassName = v; }

    // Active items with a decorator, in order; results or-ed; an applied
    // item with BreakIfHandled stops the walk.
    bool GetCellParams(TColumnEh* column, vcl::TFont& font, TColor& background, TGridDrawState state);

protected:
    void Notify(TCollectionItem* item, TCollectionNotification action) override;

private:
    QString FDecoratorDefaultClassName;
};

class THbDBGridEhDecoratorGroup : public THbCustomDBGridEhDecorator, public virtual IHbObserverListener {
    HB_CLASS(THbDBGridEhDecoratorGroup, THbCustomDBGridEhDecorator)
public:
    THbDBGridEhDecoratorGroup();
    HB_GRID_DECORATOR_INTERFACED

    THbDBGridEhDecoratorsColl* Collection() const { return FCollection.get(); }
    // Copies the items.
    void SetCollection(const THbDBGridEhDecoratorsColl* v);
    const QString& DecoratorDefaultClassName() const { return FDecoratorDefaultClassName; }
    void SetDecoratorDefaultClassName(const QString& v);

    bool GetCellParams(TColumnEh* column, vcl::TFont& font, TColor& background, TGridDrawState state) override;
    // Passes the grid's notifications on to the items, in order.
    void ObserverNotification(TObject* notifier, const QString& message, IInterface* data) override;

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    std::unique_ptr<THbDBGridEhDecoratorsColl> FCollection;
    QString FDecoratorDefaultClassName;
};

// ================================================================ case decorator

class THbDbGridEhCaseDecoratorEvaluatorProperty : public THbCustomDBGridEhCaseDecoratorEvaluator {
    HB_CLASS(THbDbGridEhCaseDecoratorEvaluatorProperty, THbCustomDBGridEhCaseDecoratorEvaluator)
public:
    THbDbGridEhCaseDecoratorEvaluatorProperty() = default;
    const Variant& Value() const { return FValue; }
    void SetValue(const Variant& v) { FValue = v; }
    void GetValue(Variant& value) override { value = FValue; }

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    Variant FValue;
};

// The value of FieldName in the record drawn; null without a data set. A
// missing field is reported once (the data set's error), then gives no value.
class THbDbGridEhCaseDecoratorEvaluatorFieldValue : public THbCustomDBGridEhCaseDecoratorEvaluator {
    HB_CLASS(THbDbGridEhCaseDecoratorEvaluatorFieldValue, THbCustomDBGridEhCaseDecoratorEvaluator)
public:
    THbDbGridEhCaseDecoratorEvaluatorFieldValue() = default;
    explicit THbDbGridEhCaseDecoratorEvaluatorFieldValue(const QString& fieldName) : FFieldName(fieldName) {}
    const QString& FieldName() const { return FFieldName; }
    void SetFieldName(const QString& v);
    void GetValue(Variant& value) override;

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    QString FFieldName;
    bool FFieldNotFoundErr = false;
};

class THbCaseValueViewParamsItem : public TCollectionItem {
    HB_CLASS(THbCaseValueViewParamsItem, TCollectionItem)
public:
    THbCaseValueViewParamsItem() = default;

    bool Active() const { return FActive; }
    void SetActive(bool v) { FActive = v; }
    const QString& Name() const { return FName; }
    void SetName(const QString& v) { FName = v; }
    const Variant& Value() const { return FValue; }
    void SetValue(const Variant& v) { FValue = v; }

    QString ViewParamsClassName() const { return FViewParams.ClassName(); }
    void SetViewParamsClassName(const QString& name) { FViewParams.SetClassName(name); }
    TClass ViewParamsClass() const { return FViewParams.Class(); }
    void SetViewParamsClass(TClass cls) { FViewParams.SetClass(cls); }
    THbCustomDbGridEhCellViewParams* ViewParams() const { return FViewParams.Object(); }
    void SetViewParams(const THbCustomDbGridEhCellViewParams* v) { FViewParams.SetObject(v); }
    void SetViewParamsRef(THbCustomDbGridEhCellViewParams* v) { FViewParams.SetRef(v); }

    // The variant comparison of value and Value; values that cannot be
    // converted to each other do not match.
    bool CheckValue(const Variant& value) const;
    QString DisplayName() const override;

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    Variant FValue;
    QString FName;
    bool FActive = true;
    THbSelectablePart<THbCustomDbGridEhCellViewParams> FViewParams;
};

class THbCaseValueViewParamsColl : public THbCollectionGeneric<THbCaseValueViewParamsItem> {
    HB_CLASS(THbCaseValueViewParamsColl, THbCollectionGeneric<THbCaseValueViewParamsItem>)
public:
    explicit THbCaseValueViewParamsColl(TPersistent* owner = nullptr)
        : THbCollectionGeneric<THbCaseValueViewParamsItem>(owner)
    {
    }
    using THbCollectionGeneric<THbCaseValueViewParamsItem>::Add;
    // A new item for value with viewParams (taken over).
    THbCaseValueViewParamsItem* Add(const Variant& value, THbCustomDbGridEhCellViewParams* viewParams);
    // The first active item with view parameters whose value matches paints.
    bool GetCellParams(const Variant& value, TColumnEh* column, vcl::TFont& font, TColor& background,
                       TGridDrawState state);
};

class THbDBGridEhCaseDecorator : public THbCustomDBGridEhDecorator, public virtual IHbObserverListener {
    HB_CLASS(THbDBGridEhCaseDecorator, THbCustomDBGridEhDecorator)
public:
    THbDBGridEhCaseDecorator();
    HB_GRID_DECORATOR_INTERFACED

    QString EvaluatorClassName() const { return FEvaluator.ClassName(); }
    void SetEvaluatorClassName(const QString& name) { FEvaluator.SetClassName(name); }
    TClass EvaluatorClass() const { return FEvaluator.Class(); }
    void SetEvaluatorClass(TClass cls) { FEvaluator.SetClass(cls); }
    THbCustomDBGridEhCaseDecoratorEvaluator* Evaluator() const { return FEvaluator.Object(); }
    void SetEvaluator(const THbCustomDBGridEhCaseDecoratorEvaluator* v) { FEvaluator.SetObject(v); }
    void SetEvaluatorRef(THbCustomDBGridEhCaseDecoratorEvaluator* v) { FEvaluator.SetRef(v); }

    THbDBGridEhDecoratorRange* Range() const { return FRange.get(); }
    void SetRange(const THbDBGridEhDecoratorRange* v);
    THbCaseValueViewParamsColl* ViewParams() const { return FViewParams.get(); }
    void SetViewParams(const THbCaseValueViewParamsColl* v);

    bool GetCellParams(TColumnEh* column, vcl::TFont& font, TColor& background, TGridDrawState state) override;
    // "DataLinkActiveChanged" unprepares the evaluator.
    void ObserverNotification(TObject* notifier, const QString& message, IInterface* data) override;

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    std::unique_ptr<THbDBGridEhDecoratorRange> FRange;
    std::unique_ptr<THbCaseValueViewParamsColl> FViewParams;
    THbSelectablePart<THbCustomDBGridEhCaseDecoratorEvaluator> FEvaluator;
};

// ================================================================ class lists

inline const QString HbDbGridEhDecoratorsClassListId = QStringLiteral("HbDbGridEhDecoratorsClassListId");
inline const QString HbDbGridEhDecoratorConditionClassListId = QStringLiteral("HbDbGridEhDecoratorConditionClassListId");
inline const QString HbDbGridEhCellViewParamsClassListId = QStringLiteral("HbDbGridEhCellViewParamsClassListId");
inline const QString HbDbGridEhCaseDecoratorEvaluatorClassListId =
    QStringLiteral("HbDbGridEhCaseDecoratorEvaluatorClassListId");

// Unit start: the four class lists with their classes, the classes by name,
// and the repository kind "Gridy - dekoratory" when the registry service is
// there. Unit end undoes it in reverse.
void RegisterHbDbGridEhDecoratorsTypes();
void UnregisterHbDbGridEhDecorators();
