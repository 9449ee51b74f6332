#pragma once
// One grid column's settings as they travel between the field definitions,
// the column dialog, the layout store and the grid (THbDBGridEh::ChangeColumns
// applies a list of them).
//
// Ownership: an entry owns its two fonts (held by value); the image list is a
// reference. A list of entries is a string list whose lines are the captions
// and whose objects are the entries; the list's holder owns the entries and
// frees them (StringsFreeObjects) before it clears or drops the list.

#include "framework/data/HbDaneKryt.h"
#include "framework/ui/HbDbGridEhDecorators.h"
#include "platform/db/DB.h"
#include <functional>

enum TAssignColumnData { acdFont, acdWidth };
using TAssignColumnDataSet = TSet<TAssignColumnData>;

// Prepares a grid column after the settings are applied (a field
// definition's PrepareObject).
using TColumnDataObjectPrepare = std::function<void(TObject* object)>;

class TColumnData : public TObject {
    HB_CLASS(TColumnData, TObject)
public:
    TColumnData() = default;

    THbDataExportKind DataExportKind() const { return FDataExportKind; }
    void SetDataExportKind(THbDataExportKind v) { FDataExportKind = v; }
    // Becomes the title hint.
    const QString& Description() const { return FDescription; }
    void SetDescription(const QString& v) { FDescription = v; }
    bool DrawGraphicData() const { return FDrawGraphicData; }
    void SetDrawGraphicData(bool v) { FDrawGraphicData = v; }
    const TColumnDataObjectPrepare& ObjectPrepare() const { return FObjectPrepare; }
    void SetObjectPrepare(TColumnDataObjectPrepare v) { FObjectPrepare = std::move(v); }
    TTextOrientationEh TitleOrientation() const { return FTitleOrientation; }
    void SetTitleOrientation(TTextOrientationEh v) { FTitleOrientation = v; }
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment v) { FAlignment = v; }
    TColor Color() const { return FColor; }
    void SetColor(TColor v) { FColor = v; }
    const QString& DisplayFormat() const { return FDisplayFormat; }
    void SetDisplayFormat(const QString& v) { FDisplayFormat = v; }
    // The key of the entry.
    const QString& FieldName() const { return FFieldName; }
    void SetFieldName(const QString& v) { FFieldName = v; }
    const vcl::TFont& Font() const { return FFont; }
    void SetFont(const vcl::TFont& v) { FFont = v; }
    // Not owned.
    TComponent* ImageList() const { return FImageList; }
    void SetImageList(TComponent* v) { FImageList = v; }
    // The field definition's edit mask: carried, never applied.
    const QString& Mask() const { return FMask; }
    void SetMask(const QString& v) { FMask = v; }
    const TField::TFieldGetTextEvent& OnGetText() const { return FOnGetText; }
    void SetOnGetText(TField::TFieldGetTextEvent v) { FOnGetText = std::move(v); }
    // The column width; -1: not set.
    int Size() const { return FSize; }
    void SetSize(int v) { FSize = v; }
    TSortMarkerEh SortMarker() const { return FSortMarker; }
    void SetSortMarker(TSortMarkerEh v) { FSortMarker = v; }
    THbStatisticKind StatisticKind() const { return FStatisticKind; }
    void SetStatisticKind(THbStatisticKind v) { FStatisticKind = v; }
    // The summary functions the field allows.
    THbStatisticKindFunctions StatisticFunctions() const { return FStatisticFunctions; }
    void SetStatisticFunctions(THbStatisticKindFunctions v) { FStatisticFunctions = v; }
    const QString& Title() const { return FTitle; }
    void SetTitle(const QString& v) { FTitle = v; }
    TAlignment TitleAlign() const { return FTitleAlign; }
    void SetTitleAlign(TAlignment v) { FTitleAlign = v; }
    const vcl::TFont& TitleFont() const { return FTitleFont; }
    void SetTitleFont(const vcl::TFont& v) { FTitleFont = v; }
    const TField::TFieldSetTextEvent& OnSetText() const { return FOnSetText; }
    void SetOnSetText(TField::TFieldSetTextEvent v) { FOnSetText = std::move(v); }

    // Applies the entry to the column; the cell font only with acdFont, the
    // width only with acdWidth and a Size that is set. ObjectPrepare runs
    // last and may raise.
    void SetColumnData(THbDBGridColumnEh* column, TAssignColumnDataSet assign) const;

private:
    THbDataExportKind FDataExportKind = dekDefault;
    QString FDescription;
    bool FDrawGraphicData = false;
    TColumnDataObjectPrepare FObjectPrepare;
    TTextOrientationEh FTitleOrientation = tohHorizontal;
    TAlignment FAlignment = taLeftJustify;
    TColor FColor = clWindow;
    QString FDisplayFormat;
    QString FFieldName;
    vcl::TFont FFont;
    TComponent* FImageList = nullptr;
    QString FMask;
    TField::TFieldGetTextEvent FOnGetText;
    int FSize = -1;
    TSortMarkerEh FSortMarker = smNoneEh;
    THbStatisticKind FStatisticKind = skNone;
    THbStatisticKindFunctions FStatisticFunctions;
    QString FTitle;
    TAlignment FTitleAlign = taLeftJustify;
    vcl::TFont FTitleFont;
    TField::TFieldSetTextEvent FOnSetText;
};
