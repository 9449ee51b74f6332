#pragma once
// What the data-set framework and the cell decorators need of the grid: the
// grid's columns with their fields and sort markers, the grid's data set and
// local filter and sort settings, what a decorator asks about the cell being
// painted, and the bases of the grid cell decorators, their conditions and
// case evaluators.
//
// Ownership: the grid does not own its data set; the columns in the
// sort-marked list are owned by whoever made them (the grid).

#include "framework/HbClasses.h"
#include "framework/data/HbDaneKryt.h"
#include "framework/data/HbDelegates.h"
#include "framework/ui/HbVclTypes.h"
#include "platform/db/DB.h"
#include <QList>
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

// The grid library's column. Owned by its grid's column collection.
class TColumnEh {
public:
    virtual ~TColumnEh() = default;
    QString FieldName;
    TField* Field = nullptr;
    // The title's sort marker; the upward marker is descending order.
    TSortMarkerEh SortMarker = smNoneEh;
    int SortIndex = 0;
    // Title text; empty shows the field's display label.
    QString TitleCaption;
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
    virtual TColumnEhType GetColumnType() const { return ctCommon; }
    // The column's cell parameters: fires OnGetCellParams.
    virtual void GetColCellParams(bool editMode, TColCellParamsEh& params);
    virtual void Assign(const TColumnEh& source);
};

class TDBGridColumnEh : public TColumnEh {};

// The grid framework's own column.
class THbDBGridColumnEh : public TDBGridColumnEh {
public:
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

class THbCustomDBGridEhDecoratorCondition : public THbPersistent {
    HB_CLASS(THbCustomDBGridEhDecoratorCondition, THbPersistent)
public:
    // Whether the decorator applies to the cell being painted.
    virtual bool ValidCondition(TColumnEh* column, TGridDrawState state) = 0;
    // Releases what the condition prepared; the base does nothing.
    virtual void Unprepare() {}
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

// The decorator class lists, created with the grid framework's decorator unit.
inline const QString HbDbGridEhDecoratorConditionClassListId = QStringLiteral("HbDbGridEhDecoratorConditionClassListId");
inline const QString HbDbGridEhCaseDecoratorEvaluatorClassListId =
    QStringLiteral("HbDbGridEhCaseDecoratorEvaluatorClassListId");
void RegisterHbDbGridEhDecoratorsTypes();
