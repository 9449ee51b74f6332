#pragma once
// The grid library's data grid, our own stand-in on Qt's model/view: a table
// view over the data layer's item model that shows the grid's columns, a
// title row with sort markers, an indicator column (current row and record
// numbers), footer rows, a block selection, an in-place search, a shared
// style that colours the data cells and a grid centre that builds the
// indicator-title menu. It reads only the rows it shows.
//
// Ownership: the grid owns its columns (through its column collection), its
// data link and its selection; it does not own its data source, data set,
// style, grid centre or menus. The default style and the grid centre are
// program-wide and owned by whoever installs them.

#include "framework/ui/HbDbGridEhDecorators.h"
#include "platform/db/DataSetModel.h"
#include "platform/rtl/StringList.h"
#include <QMenu>
#include <QPointer>
#include <QSet>
#include <QStyledItemDelegate>
#include <QTableView>
#include <functional>
#include <memory>
#include <vector>

class TDBGridEh;
class TDBGridEhModel;
class TDBGridFooterWidget;

enum TDBGridOption {
    dgEditing, dgAlwaysShowEditor, dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs,
    dgRowSelect, dgAlwaysShowSelection, dgConfirmDelete, dgCancelOnExit, dgMultiSelect
};
using TDBGridOptions = TSet<TDBGridOption>;

enum TDBGridEhOption {
    dghFixed3D, dghFrozen3D, dghFooter3D, dghData3D, dghResizeWholeRightPart, dghHighlightFocus,
    dghClearSelection, dghFitRowHeightToText, dghAutoSortMarking, dghMultiSortMarking, dghEnterAsTab,
    dghTraceColSizing, dghIncSearch, dghPreferIncSearch, dghRowHighlight, dghDblClickOptimizeColWidth,
    dghDialogFind, dghShowRecNo, dghColumnResize, dghColumnMove, dghAutoFitRowHeight, dghHotTrack,
    dghExtendVertLines
};
using TDBGridEhOptions = TSet<TDBGridEhOption>;

enum TDBGridEhSelectionType { gstNon, gstRecordBookmarks, gstRectangle, gstColumns, gstAll };

// What RestoreGridLayout takes from a stored layout.
enum TDBGridEhRestoreParam {
    grpColIndexEh, grpColWidthsEh, grpSortMarkerEh, grpColVisibleEh, grpRowHeightEh, grpDropDownRowsEh,
    grpDropDownWidthEh, grpRowPanelColPlacementEh
};
using TDBGridEhRestoreParams = TSet<TDBGridEhRestoreParam>;

// Record search of the in-place search and of LocateText.
enum TLocateTextOptionEh { ltoCaseInsensitiveEh, ltoAllFieldsEh, ltoMatchFormatEh, ltoIgnoteCaseEh };
using TLocateTextOptionsEh = TSet<TLocateTextOptionEh>;
enum TLocateTextDirectionEh { ltdUpEh, ltdDownEh, ltdAllEh };
enum TLocateTextMatchingEh { ltmAnyPartEh, ltmWholeEh, ltmFromBeginningEh };
enum TLocateTextTreeFindRangeEh { lttInAllNodesEh, lttInExpandedNodesEh, lttInCurrentLevelEh, lttInCurrentNodeEh };

// ---------------------------------------------------------------- columns

// The grid's columns in display order. Every change to the collection ends
// in Update, which lays the grid out again (once per outermost update).
class TDBGridColumnsEh {
public:
    using ItemFactory = std::function<TColumnEh*()>;
    TDBGridColumnsEh(TDBGridEh* grid, ItemFactory factory);
    virtual ~TDBGridColumnsEh();
    TDBGridColumnsEh(const TDBGridColumnsEh&) = delete;
    TDBGridColumnsEh& operator=(const TDBGridColumnsEh&) = delete;

    TDBGridEh* Grid() const { return FGrid; }
    int Count() const { return int(FItems.size()); }
    TColumnEh* Items(int index) const { return FItems.at(size_t(index)).get(); }
    TColumnEh* operator[](int index) const { return Items(index); }
    TColumnEh* Add();
    void Delete(int index);
    void Clear();
    // Moves a column to position `to` (the last position when `to` is past the end).
    void Move(int from, int to);
    int IndexOf(const TColumnEh* column) const;
    void BeginUpdate();
    void EndUpdate();
    bool Updating() const { return FUpdateCount > 0; }

protected:
    // Runs after every change (at the end of the outermost update).
    virtual void Update();

private:
    TDBGridEh* FGrid;
    ItemFactory FFactory;
    std::vector<std::unique_ptr<TColumnEh>> FItems;
    int FUpdateCount = 0;
    bool FChanged = false;
};

// ---------------------------------------------------------------- data link

// The grid's link to its data source; the grid sees the data events through it.
class TGridDataLinkEh : public TDataLink {
public:
    explicit TGridDataLinkEh(TDBGridEh* grid) : FGrid(grid) {}
    // Null once the grid is going: the link then tells it nothing.
    TDBGridEh* Grid() const { return FGrid; }
    void DetachGrid() { FGrid = nullptr; }
    bool IsVisualControl() const override { return true; }

protected:
    void ActiveChanged() override;
    void DataSetChanged() override;
    void DataSetScrolled(int distance) override;
    void LayoutChanged() override;
    void RecordChanged(TField* field) override;
    void DataEvent(TDataEvent event, intptr_t info) override;
    // After each data event the link has handled (descendants follow the data set).
    virtual void DataEventDone() {}

private:
    TDBGridEh* FGrid;
};

// ---------------------------------------------------------------- selection

// The bookmarks of the selected rows, in the order they were selected.
class TBMListEh {
    friend class TDBGridEhSelection;

public:
    // gridSelection: the grid's own selection list (its changes reach the grid).
    explicit TBMListEh(TDBGridEh* grid, bool gridSelection = true) : FGrid(grid), FGridSelection(gridSelection) {}
    virtual ~TBMListEh() = default;
    TBMListEh(const TBMListEh&) = delete;
    TBMListEh& operator=(const TBMListEh&) = delete;
    TDBGridEh* Grid() const { return FGrid; }
    // The grid's data set (a list bound to a data set answers its own).
    virtual TDataSet* DataSet() const;
    int Count() const { return int(FItems.size()); }
    const TBookmark& Items(int index) const { return FItems.at(index); }
    const QList<TBookmark>& List() const { return FItems; }
    bool Contains(const TBookmark& bookmark) const { return FSet.contains(bookmark); }
    bool CurrentRowSelected() const;
    void SetCurrentRowSelected(bool value);
    void Add(const TBookmark& bookmark);
    void Remove(const TBookmark& bookmark);
    void Clear();
    void SelectAll();
    bool Active() const { return FActive; }
    void SetActive(bool value) { FActive = value; }

private:
    void Changed();
    TDBGridEh* FGrid;
    bool FGridSelection;
    QList<TBookmark> FItems;
    QSet<TBookmark> FSet;
    bool FActive = true;
};

// The grid's block selection: rows by bookmark, a rectangle of rows and
// columns, whole columns or everything.
class TDBGridEhSelection {
public:
    explicit TDBGridEhSelection(TDBGridEh* grid);
    TDBGridEhSelectionType SelectionType() const { return FType; }
    TBMListEh& Rows() { return FRows; }
    const TBMListEh& Rows() const { return FRows; }
    // The rectangle: visible rows (0-based) and column indexes, inclusive.
    int RectTop() const { return FTop; }
    int RectBottom() const { return FBottom; }
    int RectLeft() const { return FLeft; }
    int RectRight() const { return FRight; }
    void SelectRect(int top, int left, int bottom, int right);
    void SelectColumns(const QList<TColumnEh*>& columns);
    const QList<TColumnEh*>& Columns() const { return FColumns; }
    void SelectAll();
    void Clear();
    // A column that goes leaves the column selection.
    void ForgetColumn(const TColumnEh* column);
    // Whether the cell (column index, record bookmark, visible row or -1) is selected.
    bool DataCellSelected(int dataCol, const TBookmark& bookmark, int row) const;

private:
    friend class TBMListEh;
    void RowsChanged();
    TDBGridEh* FGrid;
    TDBGridEhSelectionType FType = gstNon;
    TBMListEh FRows;
    int FTop = -1, FBottom = -1, FLeft = -1, FRight = -1;
    QList<TColumnEh*> FColumns;
};

// ---------------------------------------------------------------- style and grid centre

// The colours of data cells. The program-wide default style is asked for
// every grid without its own.
class TDBGridEhStyle {
public:
    virtual ~TDBGridEhStyle();
    // Whether the data cell is highlighted; may change the colour and font.
    // ACol/ARow are grid coordinates (title rows and the indicator column
    // counted), DataCol the column index, DataRow the row among those shown.
    virtual bool HighlightDataCellColor(TDBGridEh* grid, int aCol, int aRow, int dataCol, int dataRow,
                                        const QString& text, TGridDrawState& state, bool multiSelected,
                                        TColor& color, vcl::TFont& font);
    // The colour of a title or indicator cell (ARow inside the title rows for a title).
    virtual bool HighlightNoDataCellColor(TDBGridEh* grid, int aCol, int aRow, int dataCol, int dataRow,
                                          const QString& text, TGridDrawState& state, TColor& color,
                                          vcl::TFont& font);
    // Every grid repaints.
    void StyleChanged();
};

// The program's default style (not owned); null: the grid library's own
// colours. Returns the style that was the default.
TDBGridEhStyle* DBGridEhDefaultStyle();
TDBGridEhStyle* SetDBGridEhDefaultStyle(TDBGridEhStyle* style);

// Program-wide services of the grids: the indicator-title menu.
class TDBGridEhCenter {
public:
    virtual ~TDBGridEhCenter();
    // The menu shown for a click on the indicator title cell (not owned by the caller).
    virtual void BuildIndicatorTitleMenu(TDBGridEh* grid, QMenu*& popupMenu);
    virtual void DefaultBuildIndicatorTitleMenu(TDBGridEh* grid, QMenu*& popupMenu);

private:
    QPointer<QMenu> FDefaultMenu;
};

// The installed grid centre (not owned); a plain one is used while none is
// installed. Returns the centre that was installed.
TDBGridEhCenter* DBGridEhCenter();
TDBGridEhCenter* SetDBGridEhCenter(TDBGridEhCenter* center);

// ---------------------------------------------------------------- the grid

struct TDBGridEhIndicatorTitle {
    bool UseGlobalMenu = true;
    QPointer<QMenu> DropdownMenu;
};

class TDBGridEh : public QTableView, public TCustomDBGridEh {
    Q_OBJECT
    HB_CLASS(TDBGridEh, TCustomDBGridEh)
public:
    explicit TDBGridEh(QWidget* parent = nullptr);
    ~TDBGridEh() override;

    TDataSource* DataSource() const;
    void SetDataSource(TDataSource* source);
    TGridDataLinkEh* DataLink() const { return FDataLink.get(); }
    TDBGridColumnsEh& Columns() const { return *FColumns; }

    TDBGridOptions Options() const { return FOptions; }
    void SetOptions(TDBGridOptions value);
    TDBGridEhOptions OptionsEh() const { return FOptionsEh; }
    void SetOptionsEh(TDBGridEhOptions value);
    TDBGridEhSelection& Selection() { return FSelection; }
    const TDBGridEhSelection& Selection() const { return FSelection; }
    // The selected rows (the selection's bookmark list).
    TBMListEh& SelectedRows() { return FSelection.Rows(); }
    TDBGridEhIndicatorTitle& IndicatorTitle() { return FIndicatorTitle; }

    // Colours of the grid and of its odd and even rows.
    // The colour of the cell lines and of the title cells' frames (invalid:
    // the grid's own grey lines, titles framed by the look).
    QColor FrameColor() const { return FFrameColor; }
    void SetFrameColor(const QColor& AValue);
    TColor GridColor() const { return FColor; }
    void SetGridColor(TColor value);
    TColor EvenRowColor() const { return FEvenRowColor; }
    TColor OddRowColor() const { return FOddRowColor; }
    void SetEvenRowColor(TColor value);
    void SetOddRowColor(TColor value);
    bool Flat() const { return FFlat; }
    void SetFlat(bool value) { FFlat = value; }
    // The grid's own style; null: the default style.
    TDBGridEhStyle* Style() const;
    void SetStyle(TDBGridEhStyle* style);

    int FrozenCols() const { return FFrozenCols; }
    void SetFrozenCols(int value);
    int RightFixedCols() const { return FRightFixedCols; }
    void SetRightFixedCols(int value) { FRightFixedCols = value; }
    bool AutoFitColWidths() const { return FAutoFitColWidths; }
    void SetAutoFitColWidths(bool value);
    int FooterRowCount() const { return FFooterRowCount; }
    void SetFooterRowCount(int value);
    bool DrawGraphicData() const { return FDrawGraphicData; }
    void SetDrawGraphicData(bool value) { FDrawGraphicData = value; }

    // Grid coordinates: title rows and the indicator column come first.
    int TitleRowCount() const { return 1; }
    int IndicatorOffset() const { return FOptions.Contains(dgIndicator) ? 1 : 0; }
    // The current row (title rows counted; TopRow when the current record
    // lies above the rows shown), the first data row and the number of data
    // rows shown whole.
    int Row() const;
    int TopRow() const { return TitleRowCount(); }
    int VisibleRowCount() const;
    // The first visible row of the data set's rows (0-based).
    int FirstVisibleDataRow() const;
    // Scrolls so that the visible row `row` (0-based) is shown first.
    void SetFirstVisibleDataRow(int row);
    // The current column: index and grid coordinate.
    int SelectedIndex() const { return FSelectedIndex; }
    void SetSelectedIndex(int value);
    int Col() const { return SelectedIndex() + IndicatorOffset(); }

    void BeginLayout();
    void EndLayout();
    bool LayoutLocked() const { return FLayoutLock > 0; }
    // Columns made from the data set's fields while no column is stored.
    void RebuildDefaultColumns();
    // The grid's layout as name=value lines: "<grid name>.<field name>" =
    // "index,width,sort marker (0 none, 1 down, 2 up),visible,sort index,
    // drop-down rows,drop-down width,row-panel position,row-panel height" per
    // column, and "(Default)" = "row height,row lines".
    void SaveGridLayout(TStrings& lines) const;
    // Takes back what the parameters name from such lines; lines of other
    // grids, of unknown fields and malformed values are passed over.
    void RestoreGridLayout(const TStrings& lines, TDBGridEhRestoreParams params);

    // The record search of the in-place search: the first record from the
    // current one in the direction whose display text (or value) matches.
    virtual bool LocateText(TDBGridEh* grid, const QString& fieldName, const QString& text,
                            TLocateTextOptionsEh options, TLocateTextDirectionEh direction,
                            TLocateTextMatchingEh matching, TLocateTextTreeFindRangeEh treeFindRange,
                            int timeOut = 0);
    const QString& InplaceSearchText() const { return FInplaceSearchText; }
    bool InplaceSearching() const { return FInplaceSearching; }
    void StopInplaceSearch();

    // A click on a column's title: with dghAutoSortMarking the column's sort
    // marker turns (ascending, descending), alone or, with Ctrl and
    // dghMultiSortMarking, added to the others; then ApplySorting.
    void TitleClick(TColumnEh* column, Qt::KeyboardModifiers modifiers);
    // The data-set features registered for the data set's class sort it by
    // the sort-marked columns (when SortLocal).
    void ApplySorting();

    // In-place editing (dgEditing): only the current record's cells of
    // modifiable fields. SetCellText puts the data set in edit mode and sets
    // the field's text; a refused text leaves the record as it was, beeps and
    // shows the message at the cell (LastEditError).
    bool CanEditCell(int row, int col) const;
    bool SetCellText(int row, int col, const QString& text);
    const QString& LastEditError() const { return FLastEditError; }
    // The in-place editor's length limit (0: none).
    virtual int GetEditLimit() const;

    // The menu of the indicator title cell, as the grid centre builds it.
    QMenu* IndicatorTitleMenu();

    std::function<void(TDBGridEh* sender)> OnSelectionChanged;
    std::function<void(TDBGridEh* sender)> OnColEnter;

    // TCustomDBGridEh
    int ColumnCount() const override { return FColumns->Count(); }
    TColumnEh* Column(int index) const override
    {
        return index >= 0 && index < FColumns->Count() ? FColumns->Items(index) : nullptr;
    }
    bool DrawsGraphicData() const override { return FDrawGraphicData; }
    TGridCellPaintInfo CellPaintInfo(const TColumnEh* column) const override;

    TColumnEh* SelectedColumn() const { return Column(FSelectedIndex); }
    // The record number of the current row (-1 when none).
    int CurrentRecNo() const;
    // While a cell is painted: the record number and bookmark of its record.
    int DrawRecNo() const { return FDrawRow >= 0 ? FDrawRow + 1 : -1; }
    TBookmark DrawBookmark() const;
    // Whether the cell of a column and a record lies in the block selection.
    bool CellInBlockSelection(const TColumnEh* column, const TBookmark& bookmark) const;

    // The visible row being painted (-1 outside painting).
    int DrawRow() const { return FDrawRow; }
    // The grid shows a record being inserted as a row of its own: the data
    // set's visible row of a grid row (-1 for the new record), and back.
    int RecordRow(int row) const;
    int GridRow(int recordRow) const;
    // Paints one data cell (the item delegate's work).
    void PaintDataCell(QPainter* painter, const QRect& rect, int row, int col);
    // Text of a data cell (without moving the data set).
    QString CellText(int row, int col) const;

protected:
    friend class TGridDataLinkEh;
    friend class TBMListEh;
    friend class TDBGridColumnsEh;
    friend class TDBGridEhSelection;
    friend class TDBGridFooterWidget;
    friend class TDBGridEhTitleHeader;

    // Replaces the column collection or the data link (a descendant's
    // constructor installs its own classes).
    void SetColumnsCollection(std::unique_ptr<TDBGridColumnsEh> columns);
    void SetDataLink(std::unique_ptr<TGridDataLinkEh> link);

    // Hooks of the data link.
    virtual void LinkActive(bool value);
    virtual void DataChanged();
    virtual void Scroll(int distance);
    virtual void LayoutChanged();
    virtual void RecordChanged(TField* field);
    // The columns changed (collection update).
    virtual void ColumnsChangedInternal();
    // The current column changed.
    virtual void ColEnter();
    // The selection changed; fires OnSelectionChanged.
    virtual void SelectionChanged();
    // The parameters of a data cell: the column's own cell parameters; the
    // column's event may also change the text drawn (when one is given).
    virtual void GetCellParams(TColumnEh* column, vcl::TFont& font, TColor& background, TGridDrawState state,
                               QString* text = nullptr);
    // Whether the grid fills the title cell of the current column itself.
    virtual bool FillTitleOfCurrentColumn() const { return true; }
    // Last word on a column title's font and background (after the style).
    virtual void TitleBtnParams(TColumnEh* column, vcl::TFont& font, TColor& background)
    {
        (void)column, (void)font, (void)background;
    }
    // The text searched for when the in-place search has `text` typed.
    virtual void PrepareInplaceSearchText(const QString& fieldName, const QString& text, QString& result,
                                          bool display);
    // Qt
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void updateGeometries() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    bool InplaceSearchKey(QKeyEvent* event);
    void SyncCurrentIndex();
    void ApplyColumnWidths();
    void ResetModelColumns();
public:
    // Room a cell leaves beside its text (left and right together).
    static constexpr int CellTextPadding = 5;
    // The text a cell (or footer cell) of that width shows: ending in "…" when it does not fit.
    static QString FittedCellText(const QFontMetrics& metrics, const QString& text, int cellWidth);
protected:
    // The width of a column made for a field: its display width in digits.
    int DefaultColumnWidth(const TField* field, const QString& title) const;

private:
    std::unique_ptr<TGridDataLinkEh> FDataLink;
    std::unique_ptr<TDBGridColumnsEh> FColumns;
    TDBGridEhModel* FModel = nullptr;
    TDBGridFooterWidget* FFooter = nullptr;
    TDBGridEhSelection FSelection;
    TDBGridEhIndicatorTitle FIndicatorTitle;
    TDBGridEhStyle* FStyle = nullptr;
    TDBGridOptions FOptions;
    TDBGridEhOptions FOptionsEh;
    TColor FColor = clWindow, FEvenRowColor = clWindow, FOddRowColor = clWindow;
    QColor FFrameColor;
    bool FFlat = false;
    bool FAutoFitColWidths = false;
    bool FDrawGraphicData = false;
    int FFrozenCols = 0, FRightFixedCols = 0, FFooterRowCount = 0;
    int FModelBatch = 0;  // inside SetDataSource: column changes wait for its one reset
    int FSelectedIndex = 0;
    int FLayoutLock = 0;
    bool FLayoutChangedInLock = false;
    int FDrawRow = -1;
    int FSyncing = 0;
    bool FInGeometries = false;
    QString FInplaceSearchText;
    QString FLastEditError;
    bool FInplaceSearching = false;
};

// Every grid alive (the style's change notice repaints them).
QList<TDBGridEh*> DBGridEhInstances();
