#pragma once
// The system's data grid: the grid library's grid with columns built from
// field definitions, sort-marker operations, the visible record position kept
// around bulk data changes, batched selection-changed notices, a cell
// decorator, two-tone rows and an in-place search that follows the field's
// display format; the program-wide grid style and the grid centre that
// builds the indicator-title menu.
//
// Ownership: the grid owns its decorator (registered as an observer listener
// of the grid unless it came through DecoratorRef), its layout store and its
// default-column list; ColumnsDef is a reference cleared when that component
// is freed. The entries of a column list given to ChangeColumns stay the
// caller's. The shared style and the grid centre belong to this unit (made
// at start or by the first grid, freed by UnregisterHbDBGridEH).

#include "framework/HbClasses.h"
#include "framework/HbFreeNotification.h"
#include "framework/HbObserver.h"
#include "framework/data/HbDBUtils.h"
#include "framework/ui/HbActnList.h"
#include "framework/ui/HbComponents.h"
#include "framework/ui/HbControls.h"
#include "framework/ui/grid/DBGridEh.h"
#include "platform/rtl/StringList.h"

class THbDBGridEh;
class TColumnData;

enum THbDbGridEhDecoratorOption { gdoColumnColorPriorDecorator };
using THbDbGridEhDecoratorOptions = TSet<THbDbGridEhDecoratorOption>;
enum THbDBGColumnsDefOption { cdoDetailOnly, cdoStatisticEnabled };
using THbDBGColumnsDefOptions = TSet<THbDBGColumnsDefOption>;

using TOnInplaceSearchTextFormat =
    std::function<void(QObject* sender, const QString& fieldName, QString& searchText, bool display)>;
using THbFieldNameAllowedEvent = std::function<void(QObject* sender, const QString& fieldName, bool& allowed)>;
using TGridColumnGetCellParamsEvent = std::function<void(TColumnEh* sender, bool editMode, TColCellParamsEh& params)>;

// The framework's column collection: every update fires ColumnsChanged.
class THbDbGridColumnsEh : public TDBGridColumnsEh {
public:
    explicit THbDbGridColumnsEh(TDBGridEh* grid);
    std::function<void(THbDbGridColumnsEh* sender)> ColumnsChanged;
    // Empties the value of every footer of every column.
    void ClearFooterValue();

protected:
    void Update() override;
    virtual void DoColumnsChanged();
};

// The grid's data link: it also listens to the data set it shows for the
// record-position notices of bulk changes.
class THbGridDataLinkEh : public TGridDataLinkEh {
public:
    explicit THbGridDataLinkEh(TDBGridEh* grid);
    ~THbGridDataLinkEh() override;
    TDataSet* CurrentDataSet() const { return FCurrentDataSet; }

protected:
    void ActiveChanged() override;
    void DataEventDone() override;

private:
    void Listen(TDataSet* dataSet);
    void Notification(TObject* notifier, const QString& message, IInterface* data);
    TDataSet* FCurrentDataSet = nullptr;
    IPtr<THbObserverNotifierImplementor> FListener;
    THbFreeNotifiedImplementor* FFreeNotifierImpl;
    IPtr<IHbFreeNotified> FFreeNotifier;
};

// The program's grid style: two-tone rows and the colours of the block
// selection, the current cell, row and column and of the current column's title.
class THbDBGridEhStyle : public TDBGridEhStyle {
public:
    THbDBGridEhStyle();
    ~THbDBGridEhStyle() override;

    TRowColor* ColorsNormal() const { return FRowColorsNormal.get(); }
    TRowColor* ColorsSelected() const { return FRowColorsSelected.get(); }
    bool Dichromatic() const { return FDichromatic; }
    void SetDichromatic(bool value);
    int ColorFactor() const { return FColorFactor; }
    TColor ColorFixCurrBack() const { return FColorFixCurrBack; }
    TColor ColorFixCurrFont() const { return FColorFixCurrFont; }
    // The switches used for grids that are not THbDBGridEh.
    bool ShowColSelection = false;
    bool ShowFixedSelection = false;
    bool ShowRowSelection = false;

    void ColorsPrepare(TColor aColor, TColor aColorCurr, TColor aColorHigh, TColor aColorSel, TColor aColorFixSel,
                       TColor aColorFont, TColor aColorFontCurr, TColor aColorFontHigh, TColor aColorFontSel,
                       TColor aColorFontFixSel, int aFactor);
    void ColorsClear();

    bool HighlightDataCellColor(TDBGridEh* grid, int aCol, int aRow, int dataCol, int dataRow, const QString& text,
                                TGridDrawState& state, bool multiSelected, TColor& color,
                                vcl::TFont& font) override;
    bool HighlightNoDataCellColor(TDBGridEh* grid, int aCol, int aRow, int dataCol, int dataRow,
                                  const QString& text, TGridDrawState& state, TColor& color,
                                  vcl::TFont& font) override;

    // The shared style (null until the first THbDBGridEh is made).
    static THbDBGridEhStyle* Shared();

private:
    int FColorFactor = 3;
    TColor FColorFixCurrBack;
    TColor FColorFixCurrFont = clWindowText;
    std::unique_ptr<TRowColor> FRowColorsNormal;
    std::unique_ptr<TRowColor> FRowColorsSelected;
    bool FDichromatic = true;
};

// The default colours of the shared style (computed at unit start).
struct THbDBGridEhStyleColors {
    TColor Color, ColorCurr, ColorHigh, ColorSel, ColorFixSel, ColorFont, ColorFontCurr, ColorFontHigh,
        ColorFontSel, ColorFontFixSel;
    int Factor;
};
const THbDBGridEhStyleColors& HbDBGridEhDefaultColors();

// An action that acts on a grid; the indicator menu points it at the grid
// whose indicator was clicked.
// The grid reference clears itself when the grid is freed.
class THbCustomDBGridEhAction : public THbPermissionAction {
    Q_OBJECT
public:
    explicit THbCustomDBGridEhAction(QObject* parent = nullptr) : THbPermissionAction(parent) {}
    // Also binds the grid and puts the action into the list.
    THbCustomDBGridEhAction(QObject* parent, TDBGridEh* grid, TActionList* actionList);
    TDBGridEh* Grid() const { return FGrid; }
    virtual void SetGrid(TDBGridEh* grid) { FGrid = grid; }
    // Kept and copied; no action reads it.
    bool GridSaveRowPos() const { return FGridSaveRowPos; }
    void SetGridSaveRowPos(bool v) { FGridSaveRowPos = v; }
    // Only with a grid that has the focus.
    bool HandleShortCut() override;
    // To another grid action: the grid (through its SetGrid) and
    // GridSaveRowPos, then the inherited settings.
    void AssignTo(THbCustomAction* dest) const;

private:
    QPointer<TDBGridEh> FGrid;
    bool FGridSaveRowPos = true;
};

// The program's grid centre: the indicator-title menu from one shared menu.
class THbDbGridEhCenter : public TDBGridEhCenter {
public:
    THbDbGridEhCenter() = default;
    ~THbDbGridEhCenter() override;
    QMenu* IndicatorMenu() const { return FIndicatorMenu; }
    void SetIndicatorMenu(QMenu* menu) { FIndicatorMenu = menu; }
    void DefaultBuildIndicatorTitleMenu(TDBGridEh* grid, QMenu*& popupMenu) override;
    // The centre that was installed before this one.
    TDBGridEhCenter* Previous = nullptr;
    // The unit's centre (null before start and after the end).
    static THbDbGridEhCenter* Instance();

private:
    QPointer<QMenu> FIndicatorMenu;
};

// The grid's layout store: remembers the user's columns. The base does
// nothing; descendants load and save the layout somewhere. The grid makes it
// from a class (Create) and owns it: reference counting is off.
class THbDbGridEhLayoutStoreBase : public THbInterfacedPersistent {
    HB_CLASS(THbDbGridEhLayoutStoreBase, THbInterfacedPersistent)
public:
    THbDbGridEhLayoutStoreBase() { RemoveReferenceCount(); }
    // A new store of the class for the grid: the class's parameterless
    // constructor, then Created once the grid is known. Raises for a class
    // that is not a layout store.
    static THbDbGridEhLayoutStoreBase* Create(TClass cls, THbDBGridEh* grid);
    THbDBGridEh* Grid() const { return FGrid; }

    // The grid's column dialog has been made.
    virtual void ColumnsDefineFormCreated(QWidget* form) { (void)form; }
    virtual void LayoutLoad() {}
    virtual void LayoutSave() {}
    virtual void Loaded() {}
    // The properties of the column dialog a store remembers: the width of the
    // panel of chosen columns.
    static void ColumnsDefineFormStoredProps(TStrings& list);

protected:
    // The construction that needs the grid (the grid is set); descendants
    // call the inherited one first.
    virtual void Created() {}

private:
    THbDBGridEh* FGrid = nullptr;
};
using THbDbGridEhLayoutStoreClass = TClass;

enum THbDbGridEhLayoutStoreOption { lsoColumnsAddMissing, lsoColumnsDeleteNotSaved };
using THbDbGridEhLayoutStoreOptions = TSet<THbDbGridEhLayoutStoreOption>;
inline const QString HbDbGridEhColumnsDefineSection = QStringLiteral("HbDbGridEhColumnsDefine");

// A layout store that keeps the grid's layout as name=value lines of one
// section (the grid's layout text, DBGridEh SaveGridLayout); descendants
// read and write the section somewhere.
class THbDbGridEhLayoutStoreSection : public THbDbGridEhLayoutStoreBase {
    HB_CLASS(THbDbGridEhLayoutStoreSection, THbDbGridEhLayoutStoreBase)
public:
    THbDbGridEhLayoutStoreSection() = default;
    // Empty: the column dialog keeps its size in "HbDbGridEhColumnsDefine".
    const QString& ColumnsDefineSection() const { return FColumnsDefineSection; }
    void SetColumnsDefineSection(const QString& v) { FColumnsDefineSection = v; }
    bool ColumnsDefineStored() const { return FColumnsDefineStored; }
    void SetColumnsDefineStored(bool v) { FColumnsDefineStored = v; }
    THbDbGridEhLayoutStoreOptions StoreOptions() const { return FStoreOptions; }
    void SetStoreOptions(THbDbGridEhLayoutStoreOptions v) { FStoreOptions = v; }
    TDBGridEhRestoreParams StoreParams() const { return FStoreParams; }
    void SetStoreParams(TDBGridEhRestoreParams v) { FStoreParams = v; }
    // The grid's own section name (the grid's name by default).
    const QString& StoreSection() const { return FStoreSection; }
    void SetStoreSection(const QString& v) { FStoreSection = v; }
    static TDBGridEhRestoreParams AllStoreParams() { return TDBGridEhRestoreParams::FromMask(255); }

    virtual bool StoreAvailable() { return true; }
    // The stored name=value lines; replaces them.
    virtual void SectionRead(TStrings& list) = 0;
    virtual void SectionWrite(const TStrings& list) = 0;

    // Stored columns become the grid's columns (by their field definitions
    // when the grid has them), the grid takes back its layout, and the
    // definitions are applied again; the layout bracket closes and the grid
    // repaints also after a failure.
    void LayoutLoad() override;
    void LayoutSave() override;
    void Loaded() override;

protected:
    void Created() override;
    void AssignTo(TPersistent* dest) const override;

private:
    QString FColumnsDefineSection;
    bool FColumnsDefineStored = true;
    THbDbGridEhLayoutStoreOptions FStoreOptions{lsoColumnsAddMissing, lsoColumnsDeleteNotSaved};
    TDBGridEhRestoreParams FStoreParams = TDBGridEhRestoreParams::FromMask(255);
    QString FStoreSection;
};

class THbDBGridEh : public TDBGridEh {
    Q_OBJECT
    HB_CLASS(THbDBGridEh, TDBGridEh)
public:
    explicit THbDBGridEh(QWidget* parent = nullptr);
    ~THbDBGridEh() override;

    THbDbGridColumnsEh& HbColumns() const { return static_cast<THbDbGridColumnsEh&>(Columns()); }

    // ---- properties
    THbDaneKryteriow* ColumnsDef() const { return FColumnsDef; }
    void SetColumnsDef(THbDaneKryteriow* value);
    THbDBGColumnsDefOptions ColumnsDefOptions() const { return FColumnsDefOptions; }
    void SetColumnsDefOptions(THbDBGColumnsDefOptions value) { FColumnsDefOptions = value; }
    QString DecoratorClassName() const;
    void SetDecoratorClassName(const QString& name);
    TClass DecoratorClass() const { return FDecoratorClass; }
    void SetDecoratorClass(TClass cls);
    THbCustomDBGridEhDecorator* Decorator() const { return FDecorator.get(); }
    void SetDecorator(const THbCustomDBGridEhDecorator* value);
    // Takes ownership of the object as it is (not registered as a listener).
    void SetDecoratorRef(THbCustomDBGridEhDecorator* value);
    bool DecoratorActive() const { return FDecoratorActive; }
    void SetDecoratorActive(bool value);
    THbDbGridEhDecoratorOptions DecoratorOptions() const { return FDecoratorOptions; }
    void SetDecoratorOptions(THbDbGridEhDecoratorOptions value);
    TStringList& DefaultColumns() { return FDefaultColumns; }
    // The class name of the layout store, empty without one. Writing a name
    // finds the class through the package manager (an unknown name raises and
    // keeps the current store); an empty name removes the store.
    QString LayoutStoreClassName() const;
    void SetLayoutStoreClassName(const QString& name);
    TClass LayoutStoreClass() const { return FLayoutStoreClass; }
    // A new class replaces the store by a new one of that class.
    void SetLayoutStoreClass(TClass cls);
    THbDbGridEhLayoutStoreBase* LayoutStore() const { return FLayoutStore.get(); }
    // Null removes the store; an object gives the class and is copied into
    // the grid's store (a failed copy keeps the current store).
    void SetLayoutStore(const THbDbGridEhLayoutStoreBase* value);
    bool ShowColSelection() const { return FShowColSelection; }
    bool ShowFixedSelection() const { return FShowFixedSelection; }
    bool ShowRowSelection() const { return FShowRowSelection; }
    void SetShowColSelection(bool value);
    void SetShowFixedSelection(bool value);
    void SetShowRowSelection(bool value);
    bool HasStatistic() const;
    bool InplaceSearchLocating() const { return FInplaceSearchLocating; }

    // ---- events
    std::function<void(THbDBGridEh* sender)> OnSetFocus;
    TGridColumnGetCellParamsEvent OnColumnGetCellParams;
    std::function<void(THbDBGridEh* sender)> OnEndColumnsDefine;
    std::function<void(THbDBGridEh* sender)> OnInplaceSearchLocated;
    TOnInplaceSearchTextFormat OnInplaceSearchTextFormat;
    THbFieldNameAllowedEvent OnColumnsDefFieldsAllowed;
    // The column dialog is about to be shown modally (tests and tools act on it).
    std::function<void(QDialog* form)> OnColumnsDefineFormShow;

    // ---- operations
    // Index of the last column of the field (case-insensitive), -1 when none.
    int ColumnNumByFieldName(const QString& fieldName) const;
    THbDBGridColumnEh* ColumnByFieldName(const QString& fieldName) const;
    void ColumnSelect(const QString& fieldName);
    void ColumnsSetAutoWidth(bool value, const QStringList& revertFieldNames);
    void ClearFooterValue();
    // A new bookmark list of this grid (not its selection), active with the link.
    std::unique_ptr<TBMListEh> CreateBookmarkList();
    // Rearranges and sets up the columns from a list whose objects are
    // TColumnData entries (lines without one are passed over): each entry's
    // column comes next in order (added when missing only with addNotFound)
    // and gets the entry's settings, with the font when setFonts and the
    // width when setWidths or when the column was added. With deleteNotSaved
    // the columns of no entry go. The layout bracket, the frozen column count
    // and the width fitting are back as they were also after a failure.
    void ChangeColumns(const TStrings& columns, bool addNotFound, bool setWidths, bool setFonts,
                       bool deleteNotSaved);
    // The column dialog "Definiowanie kolumn" and the default columns:
    // nothing without ColumnsDef. The dialog is released also when applying
    // its result fails.
    void DefineColumns(int helpContext);
    void DefineColumnsDefault(bool setWidths, bool setFonts);
    // The layout store loads or saves the layout; nothing without a store.
    void LoadColumns();
    void SaveColumns();
    bool LocateText(TDBGridEh* grid, const QString& fieldName, const QString& text, TLocateTextOptionsEh options,
                    TLocateTextDirectionEh direction, TLocateTextMatchingEh matching,
                    TLocateTextTreeFindRangeEh treeFindRange, int timeOut = 0) override;
    void SaveRecordPos(bool useBookmarks, int offset);
    void RestoreRecordPos();
    // The saved distance (0: nothing saved).
    int RecordPosDistance() const { return FRecordPosDistance; }
    void SelectedRowsSet();
    void SelectionChangedDisable() { ++FSelectionChangedDisableCount; }
    void SelectionChangedEnable();
    bool SelectionChangedEnabled() const { return FSelectionChangedDisableCount == 0; }
    void SortMarkersClear();
    // Raises "Nie znaleziono kolumny dla pola: %s" without a column of the field.
    void SortMarkserSet(const QString& fieldName, TSortMarkerEh order, int index);
    void SortMarkedColumnsRemoveNilColumns();
    QString SortMarkersString(const QString& fieldSeparator, const QString& descSymbol,
                              const QString& ascSymbol) const;

    // The field-name test of the column dialog: OnColumnsDefFieldsAllowed
    // when set (allowed starts true), else every field.
    std::function<bool(const QString&)> ColumnsAvailableTest();
    // The in-place search text as typed text becomes for the field (public for callers that search).
    QString InplaceSearchText(const QString& fieldName, const QString& text, bool display);

    // TCustomDBGridEh
    THbDaneKryteriow* ColumnsDefinitions() const override { return FColumnsDef; }
    bool IsHbGrid() const override { return true; }
    TGridCellPaintInfo CellPaintInfo(const TColumnEh* column) const override;
    void ColumnGetCellParamsEvent(TColumnEh* column, bool editMode, TColCellParamsEh& params) override;
    // The library's limit; when it is none, a wide-string field's size.
    int GetEditLimit() const override;

protected:
    void LinkActive(bool value) override;
    void DataChanged() override;
    void ColEnter() override;
    void SelectionChanged() override;
    void GetCellParams(TColumnEh* column, vcl::TFont& font, TColor& background, TGridDrawState state,
                       QString* text = nullptr) override;
    bool FillTitleOfCurrentColumn() const override;
    void PrepareInplaceSearchText(const QString& fieldName, const QString& text, QString& result,
                                  bool display) override;
    // Fires OnInplaceSearchTextFormat.
    virtual void InplaceSearchTextFormat(const QString& fieldName, QString& searchText, bool display);
    void focusInEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    friend class THbGridDataLinkEh;
    void ReapplyRecordPos(bool moveDataSet);
    void ClearDecorator();

    THbDbGridEhDecoratorOptions FDecoratorOptions;
    THbDaneKryteriow* FColumnsDef = nullptr;
    THbFreeNotifiedImplementor* FColumnsDefNotifierImpl;
    IPtr<IHbFreeNotified> FColumnsDefNotifier;
    THbDBGColumnsDefOptions FColumnsDefOptions;
    bool FDataChanging = false;
    int FDataChangingCount = 0;
    bool FDecoratorActive = true;
    TStringList FDefaultColumns;
    bool FInplaceSearchLocating = false;
    TBookmark FRecordPosBookmark;
    int FRecordPosDistance = 0;
    bool FReapplyQueued = false;
    IPtr<THbLockCounter> FRecordPosLock;
    bool FShowFixedSelection = true, FShowRowSelection = true, FShowColSelection = true;
    TClass FLayoutStoreClass = nullptr;
    std::unique_ptr<THbDbGridEhLayoutStoreBase> FLayoutStore;
    std::unique_ptr<THbCustomDBGridEhDecorator> FDecorator;
    TClass FDecoratorClass = nullptr;
    bool FDecoratorListening = false;
    int FSelectionChangedCallCount = 0;
    int FSelectionChangedDisableCount = 0;
};

// The grid layer's selected-rows list as the data-set framework sees it.
class THbBMListEhDecorator : public TInterfacedObject, public virtual IHbBookmarkList {
    HB_CLASS(THbBMListEhDecorator, TInterfacedObject)
public:
    // The list is not owned; null: a list without rows.
    explicit THbBMListEhDecorator(TBMListEh* list = nullptr) : FList(list) {}
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    int GetCount() override { return FList ? FList->Count() : 0; }
    bool GetCurrentRowSelected() override { return FList && FList->CurrentRowSelected(); }
    // An empty bookmark without a list or for an index outside it.
    TBookmark GetItems(int index) override
    {
        return FList && index >= 0 && index < FList->Count() ? FList->Items(index) : TBookmark();
    }
    void SetCurrentRowSelected(bool value) override
    {
        if (FList)
            FList->SetCurrentRowSelected(value);
    }
    int AddRange(const QList<TBookmark>& bookmarks) override;
    void Clear() override
    {
        if (FList)
            FList->Clear();
    }
    TDataSet* GetDataSet() override { return FList ? FList->DataSet() : nullptr; }
    void SelectAll() override
    {
        if (FList)
            FList->SelectAll();
    }
    IPtr<IHbDataSetEnumeratorFactory> SelectedRows(bool currentIfEmpty) override;
    QList<TBookmark> ToArray() override { return FList ? FList->List() : QList<TBookmark>(); }

private:
    TBMListEh* FList;
};

// ---------------------------------------------------------------- export runner

enum THbDBGridExportFormat { dbexXlsx, dbexXLS, dbexText, dbexHTML, dbexRTF, dbexCVS };
using THbDBGridExportFormats = TSet<THbDBGridExportFormat>;
inline THbDBGridExportFormats HbDBGridExportFormatsAll()
{
    return {dbexXlsx, dbexXLS, dbexText, dbexHTML, dbexRTF, dbexCVS};
}
// The format's filter description, mask ("*.xlsx") and extension (".xlsx").
QString HbDBGridExportFormatDescription(THbDBGridExportFormat format);
QString HbDBGridExportFormatMask(THbDBGridExportFormat format);
QString HbDBGridExportFormatExt(THbDBGridExportFormat format);
// The writer class of the format.
TClass HbDBGridExportFormatWriter(THbDBGridExportFormat format);

// The platform's save dialog: a "text|mask|..." filter with a 1-based
// index. The desktop asks before an existing file is replaced.
class TSaveDialog {
public:
    QString Title;
    QString Filter;
    int FilterIndex = 1;
    QString InitialDir;
    QString FileName;
    // Answers in place of the desktop's dialog (a tool without a display);
    // null: the desktop's dialog.
    std::function<bool(TSaveDialog& dialog)> OnExecute;
    bool Execute(QWidget* parent = nullptr);
};

// Asks for a file and writes the grid to it in the chosen format.
class THbDBGridExport : public TComponent {
    HB_CLASS(THbDBGridExport, TComponent)
public:
    explicit THbDBGridExport(TComponent* owner = nullptr);
    ~THbDBGridExport() override;
    TDBGridEh* DBGridEh() const { return FDBGridEh; }
    void SetDBGridEh(TDBGridEh* grid) { FDBGridEh = grid; }
    THbDBGridExportFormats ExportFormats() const { return FExportFormats; }
    // Rebuilds the dialog's filter.
    void SetExportFormats(THbDBGridExportFormats v);
    const QString& InitDir() const { return FInitDir; }
    void SetInitDir(const QString& v) { FInitDir = v; }
    bool SelectedOnly() const { return FSelectedOnly; }
    void SetSelectedOnly(bool v) { FSelectedOnly = v; }
    const QString& Title() const { return FSaveDialog.Title; }
    void SetTitle(const QString& v) { FSaveDialog.Title = v; }
    TSaveDialog& SaveDialog() { return FSaveDialog; }
    // The formats offered, in table order.
    QList<THbDBGridExportFormat> OfferedFormats() const;
    // False when the user cancelled the dialog.
    bool Execute();

private:
    void BuildFilter();
    QPointer<TDBGridEh> FDBGridEh;
    QString FInitDir;
    TSaveDialog FSaveDialog;
    THbDBGridExportFormats FExportFormats = HbDBGridExportFormatsAll();
    bool FSelectedOnly = false;
};

class THbDBGridEhPropertyConverter : public THbPropertyConverter {};
// The unit's converter of old property names (null before start).
THbDBGridEhPropertyConverter* HbDBGridEhPropertyConverter();

// Unit start: default colours, the grid centre installed, the layout-store
// class list, the property converter, the visual data-link classes. The end
// undoes it and frees the shared style.
void RegisterHbDBGridEHTypes();
void UnregisterHbDBGridEH();
inline const QString HbDbGridEhLayoutStoreClassListId = QStringLiteral("HbDbGridEhLayoutStoreClassListId");
