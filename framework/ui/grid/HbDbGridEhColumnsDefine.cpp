#include "framework/ui/grid/HbDbGridEhColumnsDefine.h"

void TColumnData::SetColumnData(THbDBGridColumnEh* column, TAssignColumnDataSet assign) const
{
    column->Alignment = FAlignment;
    column->Color = FColor;
    column->SetFieldName(FFieldName);
    if (assign.Contains(acdFont))
        column->Font = FFont;
    column->ImageList = FImageList;
    column->TitleCaption = FTitle;
    column->TitleOrientation = FTitleOrientation;
    column->TitleAlignment = FTitleAlign;
    if (!FDescription.isEmpty()) {
        column->TitleHint = FDescription;
        column->TitleToolTips = true;
    }
    column->TitleFont = FTitleFont;
    column->SortMarker = FSortMarker;
    // the grid's list of sort-marked columns follows the marker
    if (TCustomDBGridEh* grid = column->Grid) {
        if (FSortMarker == smNoneEh)
            grid->SortMarkedColumns.removeAll(column);
        else if (!grid->SortMarkedColumns.contains(column))
            grid->SortMarkedColumns.append(column);
    }
    column->SetStatisticKind(FStatisticKind);
    column->DrawGraphicData = FDrawGraphicData;
    column->DataExportKind = FDataExportKind;
    if (column->DrawGraphicData)
        column->TitleButton = false;
    if (column->StatisticKind() == skNone)
        column->Footer.Value.clear();
    if (column->Field) {
        // also empty handlers: the entry decides how the field shows
        column->Field->OnGetText = FOnGetText;
        column->Field->OnSetText = FOnSetText;
    }
    if (!column->Field || !column->Field->OnGetText)
        column->DisplayFormat = FDisplayFormat;
    if (assign.Contains(acdWidth) && FSize >= 0)
        column->Width = FSize;
    if (FObjectPrepare)
        FObjectPrepare(column);
}
