#include "framework/ui/HbDbGridEhDecorators.h"
#include "framework/HbClassLists.h"
#include "framework/data/HbDaneKryt.h"

int TColumnEh::Index() const
{
    if (!Grid)
        return -1;
    for (int i = 0; i < Grid->ColumnCount(); ++i)
        if (Grid->Column(i) == this)
            return i;
    return -1;
}

QString TColumnEh::DisplayTitle() const
{
    if (!TitleCaption.isEmpty())
        return TitleCaption;
    if (Field)
        return Field->DisplayLabel();
    return FieldName;
}

void TColumnEh::GetColCellParams(bool editMode, TColCellParamsEh& params)
{
    if (OnGetCellParams)
        OnGetCellParams(this, editMode, params);
}

void TColumnEh::Assign(const TColumnEh& source)
{
    FieldName = source.FieldName;
    SortMarker = source.SortMarker;
    SortIndex = source.SortIndex;
    TitleCaption = source.TitleCaption;
    Width = source.Width;
    Visible = source.Visible;
    AutoFitColWidth = source.AutoFitColWidth;
    Alignment = source.Alignment;
    Color = source.Color;
    Font = source.Font;
    Footer = source.Footer;
    Footers = source.Footers;
    OnGetCellParams = source.OnGetCellParams;
}

void THbDBGridColumnEh::SetStatisticKind(THbStatisticKind value)
{
    if (value == FStatisticKind)
        return;
    FStatisticKind = value;
    if (value != skNone) {
        Footer.ValueType = fvtStaticText;
        Footer.ToolTips = true;
        Footer.Alignment = Alignment;
    } else {
        Footer.ToolTips = false;
        Footer.ValueType = fvtNon;
    }
}

TColumnEhType THbDBGridColumnEh::GetColumnType() const
{
    TColumnEhType t = TDBGridColumnEh::GetColumnType();
    if (t == ctCommon && DrawGraphicData && Grid && Grid->DrawsGraphicData() && Field &&
        IsBlobFieldType(Field->DataType()))
        return ctGraphicData;
    return t;
}

void THbDBGridColumnEh::GetColCellParams(bool editMode, TColCellParamsEh& params)
{
    if (Grid && Grid->IsHbGrid())
        Grid->ColumnGetCellParamsEvent(this, editMode, params);
    TDBGridColumnEh::GetColCellParams(editMode, params);
}

void THbDBGridColumnEh::Assign(const TColumnEh& source)
{
    TDBGridColumnEh::Assign(source);
    if (auto* hb = dynamic_cast<const THbDBGridColumnEh*>(&source)) {
        DataExportKind = hb->DataExportKind;
        DrawGraphicData = hb->DrawGraphicData;
        SetStatisticKind(hb->StatisticKind());
    }
}

QString THbDBGridColumnEh::SortExpression() const
{
    if (TCustomDBGridEh* g = Grid; g && g->IsHbGrid())
        if (THbDaneKryteriow* defs = g->ColumnsDefinitions())
            if (THbDaneKryterium* crit = defs->FindByFieldName(FieldName); crit && !crit->OrderField().isEmpty())
                return crit->OrderField();
    return FieldName;
}

void THbCustomDBGridEhCaseDecoratorEvaluator::SetGrid(TCustomDBGridEh* grid)
{
    if (grid == FGrid)
        return;
    FGrid = grid;
    Unprepare();
}

void RegisterHbDbGridEhDecoratorsTypes()
{
    RegisterClassList(HbDbGridEhDecoratorConditionClassListId);
    RegisterClassList(HbDbGridEhCaseDecoratorEvaluatorClassListId);
}
