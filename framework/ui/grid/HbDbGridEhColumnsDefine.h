#pragma once
// One grid column's settings as they travel between the field definitions,
// the column dialog, the layout store and the grid (THbDBGridEh::ChangeColumns
// applies a list of them); the reading of such settings from field
// definitions; and the modal dialog "Definiowanie kolumn" in which the user
// chooses a grid's columns.
//
// Ownership: an entry owns its two fonts (held by value); the image list is a
// reference. A list of entries is a string list whose lines are the captions
// and whose objects are the entries; the list's holder owns the entries and
// frees them (StringsFreeObjects) before it clears or drops the list.

#include "framework/data/HbDaneKryt.h"
#include "framework/ui/HbDbGridEhDecorators.h"
#include "platform/db/DB.h"
#include <QDialog>
#include <QPointer>
#include <QPixmap>
#include <functional>

class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPushButton;
class QTimer;
class QToolButton;
class TDBGridColumnsEh;
class TDBGridEh;
class THbAction;
class THbActionList;
class THbNumEdit;
class THbPanel;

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

// Answers whether a field may be shown (a missing test allows every field).
using THbColumnsAvailableTest = std::function<bool(const QString& fieldName)>;

// A new entry filled from a field definition; colour and fonts from the grid
// when given. Its ObjectPrepare calls the definition's PrepareObject: the
// entry must not outlive the definition.
TColumnData* ColumnDataFromDefinition(THbDaneKryterium* definition, const TDBGridEh* grid);

// Frees the target's entries and fills it from the field definitions: from
// the default column names (useDefaults) or from every definition visible in
// a grid; never a field the chosen list already holds. Lines are the
// definitions' names, objects new entries the target's holder owns.
void ReadColumnsData(THbDaneKryteriow* definitions, TStrings& target, const TStrings& chosen,
                     const THbColumnsAvailableTest& columnsAvailable, bool designing, bool detailsOnly,
                     bool useDefaults, const TDBGridEh* grid, const TStrings* defaultColumns);

// The summary function names by kind: "< Brak >", "Suma", "Średnia", "Minimum", "Maksimum".
QString ColumnsDefineFunctionName(THbStatisticKind kind);

// "Definiowanie kolumn": which fields a grid shows, in which order and how.
// Owns the entries of both lists and its pictures; the grid's columns are
// only read.
class TFColumnsDefine : public QDialog {
    Q_OBJECT
public:
    explicit TFColumnsDefine(QWidget* owner = nullptr);
    ~TFColumnsDefine() override;

    TDBGridEh* Columns() const { return FGrid; }
    // The grid whose columns the dialog starts from.
    void SetColumns(TDBGridEh* grid) { FGrid = grid; }
    const THbColumnsAvailableTest& ColumnsAvailable() const { return FColumnsAvailable; }
    void SetColumnsAvailable(THbColumnsAvailableTest v) { FColumnsAvailable = std::move(v); }
    int ColumnsConstLeft() const;
    void SetColumnsConstLeft(int v);
    int ColumnsConstRight() const;
    void SetColumnsConstRight(int v);
    THbDaneKryteriow* ColumnsData() const { return FColumnsData; }
    void SetColumnsData(THbDaneKryteriow* v) { FColumnsData = v; }
    // Not owned.
    const TStrings* DefaultColumns() const { return FDefaultColumns; }
    void SetDefaultColumns(const TStrings* v) { FDefaultColumns = v; }
    bool ShowDetailsOnly() const { return FShowDetailsOnly; }
    void SetShowDetailsOnly(bool v) { FShowDetailsOnly = v; }
    bool StatisticEnabled() const { return FStatisticEnabled; }
    void SetStatisticEnabled(bool v) { FStatisticEnabled = v; }

    // The result: the chosen entries in order (objects stay the dialog's).
    void ReadChosen(TStrings& list) const;
    // Fills both lists (what showing the dialog does; public for callers
    // that show it themselves).
    void FillLists();
    // The idle update of the actions.
    void UpdateActions();
    // The last error shown to the user (tests read it).
    const QString& LastError() const { return FLastError; }

    // Controls and actions, named as the form names them.
    THbPanel* PWybrane = nullptr;
    QWidget* SWybrane = nullptr;
    QWidget* PDostepne = nullptr;
    QWidget* PPrzyciski = nullptr;
    QWidget* PDodatki = nullptr;
    QWidget* POperacje = nullptr;
    QListWidget* LBWybrane = nullptr;
    QListWidget* LBDostepne = nullptr;
    QComboBox* CBColors = nullptr;
    QComboBox* CBAlign = nullptr;
    QComboBox* CBTAlign = nullptr;
    QComboBox* CBPodsumowanie = nullptr;
    THbNumEdit* NEKolumnyStaleLewa = nullptr;
    THbNumEdit* NEKolumnyStalePrawa = nullptr;
    QMenu* PMWybrane = nullptr;
    QMenu* PMDostepne = nullptr;
    QMenu* MFunkcja = nullptr;
    THbActionList* ALAkcje = nullptr;
    THbAction *AOk = nullptr, *AAnuluj = nullptr, *ADodaj = nullptr, *AUsun = nullptr, *AUsunCalosc = nullptr,
              *ACzcionka = nullptr, *ADefault = nullptr, *APrzeniesWGore = nullptr, *APrzeniesWDol = nullptr,
              *AFunkcjaBrak = nullptr, *AFunkcjaSuma = nullptr, *AFunkcjaSrednia = nullptr,
              *AFunkcjaMinimum = nullptr, *AFunkcjaMaksimum = nullptr;
    QTimer* TDragAndDrop = nullptr;

    // The operations behind the actions (the drop position is a row of the
    // chosen list; -1: its end).
    void AddSelected(int position = -1);
    void RemoveSelected();
    void RemoveAll();
    void MoveUp();
    void MoveDown();
    void Defaults();
    void Confirm();
    // A chosen-list click: the available functions and the summary combo.
    void ChosenClicked();
    // The summary combo's choice applied to the selected entries.
    void ApplySummary();
    // The function actions: the kind's name chosen in the combo when offered.
    void FunctionAction(THbStatisticKind kind);
    // Moves the selected block of the chosen list to the drop row.
    void DropWithinChosen(int position);
    // The drag scroll tick (40 ms): scrolls the chosen list while the
    // pointer (screen Y) is above or below it.
    void DragScrollTick();
    void SetDragPointer(int screenY) { FDragAndDropY = screenY; }
    const QPixmap& FunctionBitmap(THbStatisticKind kind) const;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class TColumnsListBox;
    void BuildControls();
    void LayoutControls();
    void ReadCurrentColumns();
    void ReadAvailable();
    void SelectedToControls();
    void SetSelectedColor();
    void SetSelectedAlign(bool title);
    void ChooseFont();
    void Guard(const std::function<void()>& work);
    TColumnData* Entry(const QListWidgetItem* item) const;
    void AddItem(QListWidget* list, int row, const QString& caption, TColumnData* entry);
    QList<int> SelectedRows(const QListWidget* list) const;
    void FreeEntries(QListWidget* list);

    QPointer<TDBGridEh> FGrid;
    THbColumnsAvailableTest FColumnsAvailable;
    THbDaneKryteriow* FColumnsData = nullptr;
    const TStrings* FDefaultColumns = nullptr;
    int FDragAndDropY = 0;
    QObject* FDragAndDropObject = nullptr;
    THbStatisticKindFunctions FFunctionsAvailable;
    QPixmap FFunctionsBitmaps[5];
    bool FShowDetailsOnly = false;
    bool FStatisticEnabled = true;
    bool FFilled = false;
    bool FLoadingControls = false;
    int FSummaryDropIndex = -1;
    int FSplitGrabX = -1, FSplitGrabWidth = 0;  // dragging the splitter
    QString FLastError;
};
