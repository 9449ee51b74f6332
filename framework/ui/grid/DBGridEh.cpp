/*
 * Draws and edits the records of a data set in a table built on Qt's QTableView. A data link
 * reports changes of the data set to the grid, the grid rebuilds or repaints its columns, and an
 * item model hands row and column counts to Qt while the delegate sends cell painting back to the
 * grid. The current record is mirrored in both directions: SyncCurrentIndex carries it from data
 * set to view, currentChanged from view to data set, and the counter FSyncing keeps one from
 * setting off the other. Selection, sort markers and column widths are the grid's own state, so
 * Qt's selection stays off.
 */
#include "framework/ui/grid/DBGridEh.h"
#include "framework/ui/grid/DBGridEhBands.h"
#include <QHash>
#include "framework/ui/HbColors.h"
#include "framework/ui/HbControls.h"
#include "framework/ui/HbDbUtilsEh.h"
#include <QGuiApplication>
#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <QHelpEvent>
#include <algorithm>

namespace {

// A TColor keeps red in its lowest byte and blue in the third, the reverse of the usual RGB order.
// For example 0x0000FF becomes QColor(255, 0, 0), which is red. ColorToRGB comes first because
// names such as clBtnFace have to be resolved to a real colour before the bytes are taken apart.
QColor ToQColor(TColor c)
{
    TColor rgb = ColorToRGB(c);
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

// Each grid adds itself in its constructor and takes itself out in its destructor, so the list
// holds living grids only. StyleChanged walks it to repaint them.
QList<TDBGridEh*>& Instances()
{
    static QList<TDBGridEh*> list;
    return list;
}

// Returns the pointer by reference, so callers both read and assign it. The style is not owned
// here; its destructor sets the pointer back to null if it is still the default.
TDBGridEhStyle*& DefaultStyleRef()
{
    static TDBGridEhStyle* style = nullptr;
    return style;
}

// Null means that no centre was set; DBGridEhCenter then answers with its plain one.
TDBGridEhCenter*& CenterRef()
{
    static TDBGridEhCenter* center = nullptr;
    return center;
}

// Values other than right and centre are shown at the left, and all cases are centred vertically.
Qt::Alignment ToQtAlignment(TAlignment a)
{
    switch (a) {
    case taRightJustify: return Qt::AlignRight | Qt::AlignVCenter;
    case taCenter: return Qt::AlignCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

} // namespace

// ---------------------------------------------------------------- model and delegate

// The item model the grid's view shows: the data set's rows from the data
// layer's item model, the grid's columns as its columns. Cells are painted by
// the grid itself; the model answers texts only when asked.
class TDBGridEhModel : public TDataSetItemModel {
public:
    // The grid is the Qt parent too, but its destructor deletes the model by hand, because the
    // model reads columns that go before Qt deletes the children.
    TDBGridEhModel(TDBGridEh* grid) : TDataSetItemModel(grid), FGrid(grid) {}

    // Answers the count last told to the views, not the live count of the collection. Qt requires
    // that the number changes only between the begin and end calls, so the two may differ until
    // ResetColumns has run. A valid parent has no columns, since the table is flat.
    int columnCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : FColumnCount;
    }
    // The edit role gets no answer here: the delegate fills its editor from the field itself.
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return QVariant();
        if (role == Qt::DisplayRole)
            return FGrid->CellText(index.row(), index.column());
        if (role == Qt::TextAlignmentRole)
            if (TColumnEh* c = FGrid->Column(index.column()))
                return int(ToQtAlignment(c->Alignment));
        return QVariant();
    }
    // Across, it gives the title with its sort arrow, which the title header's paintSection asks
    // for. Down, it gives the row marks: with dghShowRecNo the third row reads "3", and with the
    // arrow before it while it is the current row.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal) {
            TColumnEh* c = FGrid->Column(section);
            if (!c)
                return QVariant();
            if (role == Qt::DisplayRole) {
                QString t = c->DisplayTitle();
                if (c->SortMarker == smDownEh)
                    t += QStringLiteral(" \u25BC");
                else if (c->SortMarker == smUpEh)
                    t += QStringLiteral(" \u25B2");
                return t;
            }
            if (role == Qt::TextAlignmentRole)
                return int(ToQtAlignment(c->TitleAlignment));
            if (role == Qt::ToolTipRole && c->TitleToolTips && !c->TitleHint.isEmpty())
                return c->TitleHint;
            return QVariant();
        }
        if (role != Qt::DisplayRole)
            return QVariant();
        bool current = section == CurrentRow();
        QString t = FGrid->OptionsEh().Contains(dghShowRecNo) ? QString::number(section + 1) : QString();
        if (current)
            t = t.isEmpty() ? QStringLiteral("\u25B6") : QStringLiteral("\u25B6 ") + t;
        return t;
    }
    // CanEditCell holds for the current record alone, so Qt offers an editor in that row and in no
    // other.
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        Qt::ItemFlags f = TDataSetItemModel::flags(index);
        if (index.isValid() && FGrid->CanEditCell(index.row(), index.column()))
            f |= Qt::ItemIsEditable;
        return f;
    }
    // The grid's columns changed: told through column and header signals, so
    // the rows (a million of them, maybe) are not laid out again. Within a
    // batch the batch's one reset takes them.
    void ResetColumns(bool inBatch)
    {
        // The request is only noted; when the batch ends, ResettingColumns takes the new count.
        // Insert or remove signals inside a batch would describe a change that the pending reset
        // covers anyway.
        if (inBatch) {
            RequestReset();
            return;
        }
        // Columns are added or removed at the end, whichever column really changed: going from 3
        // to 5 tells of new columns 3 and 4, going from 5 to 3 of the loss of 3 and 4. The signals
        // below then have all titles and cells read again, which also covers columns that were
        // moved or exchanged.
        const int n = FGrid->Columns().Count();
        if (n > FColumnCount) {
            beginInsertColumns(QModelIndex(), FColumnCount, n - 1);
            FColumnCount = n;
            endInsertColumns();
        } else if (n < FColumnCount) {
            beginRemoveColumns(QModelIndex(), n, FColumnCount - 1);
            FColumnCount = n;
            endRemoveColumns();
        }
        if (n > 0) {
            emit headerDataChanged(Qt::Horizontal, 0, n - 1);
            // Without rows there is no last cell to name, so the signal is left out for an empty
            // data set.
            if (const int rows = rowCount(); rows > 0)
                emit dataChanged(index(0, 0), index(rows - 1, n - 1));
        }
    }

protected:
    // Sets the count with no begin or end call of its own, so it belongs inside a model reset and
    // nowhere else.
    void ResettingColumns() override { FColumnCount = FGrid->Columns().Count(); }

private:
    TDBGridEh* FGrid;
    // The number of columns the views know of.
    int FColumnCount = 0;
};

// Connects Qt's painting and in-place editing with the grid: cells are drawn by PaintDataCell, and
// an edited text goes back through SetCellText.
class TDBGridEhDelegate : public QStyledItemDelegate {
public:
    TDBGridEhDelegate(TDBGridEh* grid) : QStyledItemDelegate(grid), FGrid(grid) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        FGrid->PaintDataCell(painter, CellBand(option.rect), index.row(), index.column());
    }
    // Keeps the editor in the same top band as the painted text; otherwise it would stretch over
    // the whole height of an opened row.
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem band(option);
        band.rect = CellBand(option.rect);
        QStyledItemDelegate::updateEditorGeometry(editor, band, index);
    }
    // A row taller than the others (one opened to show details under it)
    // keeps its cells in its top band.
    QRect CellBand(QRect rect) const
    {
        // With a default height of 20, a row opened to 120 gives a band of 20, while a row of 18
        // is left as it is.
        const int h = FGrid->verticalHeader()->defaultSectionSize();
        if (rect.height() > h)
            rect.setHeight(h);
        return rect;
    }
    // The in-place editor: the field's edit text of the current record,
    // limited to the grid's edit length.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        // A null editor tells Qt to open none. The check is made again here because the current
        // record may have changed since Qt asked for the flags.
        if (!FGrid->CanEditCell(index.row(), index.column()))
            return nullptr;
        auto* e = new QLineEdit(parent);
        e->setFrame(false);
        // A limit of 0 means none, so the line edit keeps its own default length.
        if (int limit = FGrid->GetEditLimit(); limit > 0)
            e->setMaxLength(limit);
        return e;
    }
    // Reads the text from the field, which stands at the current record. That is the right row
    // because CanEditCell refuses every other one.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        if (auto* e = qobject_cast<QLineEdit*>(editor)) {
            TColumnEh* c = FGrid->Column(index.column());
            e->setText(c && c->Field ? c->Field->Text() : QString());
            e->selectAll();
        }
    }
    // The result is not looked at: SetCellText itself beeps and shows the message when the field
    // refuses the text.
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        if (auto* e = qobject_cast<QLineEdit*>(editor))
            FGrid->SetCellText(index.row(), index.column(), e->text());
    }

private:
    TDBGridEh* FGrid;
};

// The footer rows under the data rows, aligned with the columns.
class TDBGridFooterWidget : public QWidget {
public:
    TDBGridFooterWidget(TDBGridEh* grid) : QWidget(grid), FGrid(grid) {}

    // The footer cell under a point: the column and the footer (null when none).
    const TColumnFooterEh* FooterAt(const QPoint& pos) const
    {
        // The footer begins under the row header, so the header's width is taken off before the
        // column is looked up. Each footer row is as high as a default data row: with a height of
        // 20, y = 45 is row 2.
        int rowH = FGrid->verticalHeader()->defaultSectionSize();
        int left = FGrid->verticalHeader()->isVisible() ? FGrid->verticalHeader()->width() : 0;
        int c = FGrid->columnAt(pos.x() - left);
        int r = rowH > 0 ? pos.y() / rowH : -1;
        TColumnEh* col = FGrid->Column(c);
        if (!col || r < 0 || r >= FGrid->FooterRowCount())
            return nullptr;
        // Row 0 is the column's own Footer and the later rows come from the Footers list, so row 2
        // is Footers[1]. A column with a shorter list has null there, which callers must expect.
        return r == 0 ? &col->Footer : (r - 1 < col->Footers.size() ? &col->Footers[r - 1] : nullptr);
    }

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::ToolTip) {
            // a footer with tool tips shows its value; elsewhere the grid keeps its own hint
            auto* he = static_cast<QHelpEvent*>(e);
            const TColumnFooterEh* f = FooterAt(he->pos());
            QString tip = f && f->ToolTips && !f->Value.isEmpty() ? f->Value : FGrid->toolTip();
            if (tip.isEmpty())
                QToolTip::hideText();
            else
                QToolTip::showText(he->globalPos(), tip, this);
            return true;
        }
        return QWidget::event(e);
    }

    // Column positions come from the viewport and move with horizontal scrolling, so the footer
    // has to be repainted whenever the grid scrolls or a column changes its width; the grid's
    // constructor connects both.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), ToQColor(clBtnFace));
        int rowH = FGrid->verticalHeader()->defaultSectionSize();
        int left = FGrid->verticalHeader()->isVisible() ? FGrid->verticalHeader()->width() : 0;
        p.setPen(ToQColor(clWindowText));
        for (int c = 0; c < FGrid->Columns().Count(); ++c) {
            if (FGrid->isColumnHidden(c))
                continue;
            TColumnEh* col = FGrid->Columns()[c];
            int x = left + FGrid->columnViewportPosition(c);
            int w = FGrid->columnWidth(c);
            for (int r = 0; r < FGrid->FooterRowCount(); ++r) {
                // The same order of footers as in FooterAt; the two must stay alike, or the tool
                // tip would belong to another cell than the one under the mouse.
                const TColumnFooterEh* f = r == 0 ? &col->Footer : (r - 1 < col->Footers.size() ? &col->Footers[r - 1] : nullptr);
                QRect cell(x, r * rowH, w, rowH);
                p.setPen(ToQColor(clBtnFace).darker(130));
                // With a one-pixel pen drawRect reaches one pixel past the rectangle's width and
                // height, so the frame is drawn one smaller to stay in its cell.
                p.drawRect(cell.adjusted(0, 0, -1, -1));
                // Other value types leave the cell empty but framed.
                if (f && f->ValueType == fvtStaticText) {
                    p.setPen(ToQColor(clWindowText));
                    p.drawText(cell.adjusted(2, 0, -3, 0), int(ToQtAlignment(f->Alignment)),
                               TDBGridEh::FittedCellText(p.fontMetrics(), f->Value, cell.width()));
                }
            }
        }
    }

private:
    TDBGridEh* FGrid;
};

// The title row: the style may colour the title of the current column.
class TDBGridEhTitleHeader : public QHeaderView {
public:
    TDBGridEhTitleHeader(TDBGridEh* grid) : QHeaderView(Qt::Horizontal, grid), FGrid(grid) {}

    // With bands the header holds the band row above the titles.
    QSize sizeHint() const override
    {
        QSize s = QHeaderView::sizeHint();
        if (TDBGridEhBands* bands = TDBGridEhBands::Of(FGrid))
            s.rheight() += bands->BandHeight();
        return s;
    }

protected:
    // The titles are painted first and the bands over them, since the band row lies in the part
    // that paintSection leaves free.
    void paintEvent(QPaintEvent* event) override
    {
        QHeaderView::paintEvent(event);
        if (TDBGridEhBands* bands = TDBGridEhBands::Of(FGrid)) {
            QPainter p(viewport());
            bands->Paint(&p, this);
        }
    }

    // Colour and font pass through three steps, and a later one overrides an earlier one: the mark
    // of the current column, then the style, then TitleBtnParams. Only after that is anything
    // drawn.
    void paintSection(QPainter* painter, const QRect& sectionRect, int logical) const override
    {
        // a column of a band has its title under the band row
        QRect rect = sectionRect;
        if (TDBGridEhBands* bands = TDBGridEhBands::Of(FGrid); bands && bands->ColumnBand(FGrid->Column(logical)) >= 0)
            rect.setTop(rect.top() + bands->BandHeight());
        TColor color = clBtnFace;
        vcl::TFont font{FGrid->font(), clWindowText};
        TGridDrawState state;
        state.Include(gdFixed);
        const QString text = model() ? model()->headerData(logical, Qt::Horizontal).toString() : QString();
        // the library marks the current column's title of a focused grid itself
        if (logical == FGrid->SelectedIndex() && FGrid->FillTitleOfCurrentColumn() && FGrid->hasFocus())
            color = ChangeColor(clBtnFace, 10);
        // The style sees grid coordinates: row 0 is the title row, and the column counts the
        // indicator column. Its result is not used here; what counts is what it writes to color
        // and font.
        if (TDBGridEhStyle* style = FGrid->Style())
            style->HighlightNoDataCellColor(FGrid, logical + FGrid->IndicatorOffset(), 0, logical, -1, text, state,
                                            color, font);
        FGrid->TitleBtnParams(FGrid->Column(logical), font, color);
        painter->save();
        painter->fillRect(rect, ToQColor(color));
        // A frame colour draws the full frame; without one, lines at the right and bottom are
        // enough, because the neighbouring section brings the others.
        if (FGrid->FrameColor().isValid()) {
            painter->setPen(FGrid->FrameColor());
            painter->drawRect(rect.adjusted(0, 0, -1, -1));
        } else {
            painter->setPen(ToQColor(clBtnFace).darker(130));
            painter->drawLine(rect.topRight(), rect.bottomRight());
            painter->drawLine(rect.bottomLeft(), rect.bottomRight());
        }
        painter->setFont(font.Font);
        painter->setPen(ToQColor(font.Color));
        TColumnEh* column = FGrid->Column(logical);
        painter->drawText(rect.adjusted(2, 0, -2, 0),
                          int(column ? ToQtAlignment(column->TitleAlignment) : Qt::AlignCenter), text);
        painter->restore();
    }

private:
    TDBGridEh* FGrid;
};

// ---------------------------------------------------------------- columns

TDBGridColumnsEh::TDBGridColumnsEh(TDBGridEh* grid, ItemFactory factory) : FGrid(grid), FFactory(std::move(factory))
{
    // The grid's own constructor passes no factory, so the plain column class is made then. A
    // caller's factory lets the collection hold derived columns.
    if (!FFactory)
        FFactory = [] { return new TDBGridColumnEh; };
}

TDBGridColumnsEh::~TDBGridColumnsEh() = default;

// The collection owns the new column; the returned pointer stays good until Delete or Clear
// removes it. Outside BeginUpdate and EndUpdate the grid is told at once, before the caller has
// set the field name or width.
TColumnEh* TDBGridColumnsEh::Add()
{
    FItems.emplace_back(FFactory());
    TColumnEh* c = FItems.back().get();
    c->Grid = FGrid;
    // a column added by hand is kept over data-set changes
    c->Persistent = true;
    FChanged = true;
    if (!Updating())
        Update();
    return c;
}

// The sort list and the selection hold plain pointers to columns, so both must drop this one
// before the erase destroys it. An index out of range does nothing.
void TDBGridColumnsEh::Delete(int index)
{
    if (index < 0 || index >= Count())
        return;
    TColumnEh* c = Items(index);
    if (FGrid) {
        FGrid->SortMarkedColumns.removeAll(c);
        FGrid->Selection().ForgetColumn(c);
    }
    FItems.erase(FItems.begin() + index);
    FChanged = true;
    if (!Updating())
        Update();
}

// As in Delete, the pointers held elsewhere go first and the columns after them.
void TDBGridColumnsEh::Clear()
{
    if (FGrid) {
        FGrid->SortMarkedColumns.clear();
        for (const auto& c : FItems)
            FGrid->Selection().ForgetColumn(c.get());
    }
    FItems.clear();
    FChanged = true;
    if (!Updating())
        Update();
}

// The target counts after the column has been taken out, so it is the place where the column ends
// up: with A B C D E, moving 1 to 3 gives A C D B E. A target outside the range goes to the
// nearest end. The column object itself stays the same, so pointers to it remain good.
void TDBGridColumnsEh::Move(int from, int to)
{
    if (from < 0 || from >= Count())
        return;
    to = std::clamp(to, 0, Count() - 1);
    if (from == to)
        return;
    auto item = std::move(FItems[size_t(from)]);
    FItems.erase(FItems.begin() + from);
    FItems.insert(FItems.begin() + to, std::move(item));
    FChanged = true;
    if (!Updating())
        Update();
}

// Compares addresses, not field names. Null or a column of another grid gives -1.
int TDBGridColumnsEh::IndexOf(const TColumnEh* column) const
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i) == column)
            return i;
    return -1;
}

// Calls may be nested; the grid hears of the changes when the outermost pair closes.
void TDBGridColumnsEh::BeginUpdate() { ++FUpdateCount; }

// A surplus call does nothing rather than take the counter below zero. The last one updates the
// grid even if no column was changed in between.
void TDBGridColumnsEh::EndUpdate()
{
    if (FUpdateCount > 0 && --FUpdateCount == 0)
        Update();
}

void TDBGridColumnsEh::Update()
{
    FChanged = false;
    if (FGrid)
        FGrid->ColumnsChangedInternal();
}

// ---------------------------------------------------------------- data link

void TGridDataLinkEh::ActiveChanged()
{
    // The grid detaches itself before it goes, and the events below may still arrive after that,
    // so each handler checks for it.
    if (FGrid)
        FGrid->LinkActive(Active());
}

void TGridDataLinkEh::DataSetChanged()
{
    if (FGrid)
        FGrid->DataChanged();
}

void TGridDataLinkEh::DataSetScrolled(int distance)
{
    if (FGrid)
        FGrid->Scroll(distance);
}

void TGridDataLinkEh::LayoutChanged()
{
    if (FGrid)
        FGrid->LayoutChanged();
}

void TGridDataLinkEh::RecordChanged(TField* field)
{
    if (FGrid)
        FGrid->RecordChanged(field);
}

// The base class handles the event first, so DataEventDone runs when the grid has already taken in
// the change.
void TGridDataLinkEh::DataEvent(TDataEvent event, intptr_t info)
{
    TDataLink::DataEvent(event, info);
    DataEventDone();
}

// ---------------------------------------------------------------- selection

TDataSet* TBMListEh::DataSet() const { return FGrid ? FGrid->DataLink()->DataSet() : nullptr; }

// Without an active data set, or with an empty one, there is no current row and the answer is
// false.
bool TBMListEh::CurrentRowSelected() const
{
    TDataSet* ds = DataSet();
    return ds && ds->Active() && !ds->IsEmpty() && Contains(ds->Bookmark());
}

void TBMListEh::SetCurrentRowSelected(bool value)
{
    TDataSet* ds = DataSet();
    if (!ds || !ds->Active() || ds->IsEmpty())
        return;
    if (value)
        Add(ds->Bookmark());
    else
        Remove(ds->Bookmark());
}

// FItems keeps the order in which rows were chosen, FSet answers Contains quickly. The two must
// always hold the same bookmarks, so every change touches both. An empty or repeated bookmark
// changes nothing and raises no event.
void TBMListEh::Add(const TBookmark& bookmark)
{
    if (bookmark.isEmpty() || FSet.contains(bookmark))
        return;
    FItems.append(bookmark);
    FSet.insert(bookmark);
    Changed();
}

// The set tells whether the bookmark was there at all, which spares the search through the list
// when it was not.
void TBMListEh::Remove(const TBookmark& bookmark)
{
    if (!FSet.remove(bookmark))
        return;
    FItems.removeAll(bookmark);
    Changed();
}

void TBMListEh::Clear()
{
    if (FItems.isEmpty())
        return;
    FItems.clear();
    FSet.clear();
    Changed();
}

// Fills both containers directly instead of calling Add, so that the grid is told once and not for
// each record. With no active data set the selection ends up empty.
void TBMListEh::SelectAll()
{
    TDataSet* ds = DataSet();
    FItems.clear();
    FSet.clear();
    if (ds && ds->Active())
        for (int r = 0; r < ds->RecordCount(); ++r) {
            TBookmark b = ds->RowBookmark(r);
            FItems.append(b);
            FSet.insert(b);
        }
    Changed();
}

// Only a list marked as the grid's selection reports; other lists of this type change silently.
void TBMListEh::Changed()
{
    if (FGrid && FGridSelection)
        FGrid->Selection().RowsChanged();
}

TDBGridEhSelection::TDBGridEhSelection(TDBGridEh* grid) : FGrid(grid), FRows(grid) {}

// The kind of selection follows the list: the first bookmark makes it a selection of records,
// replacing a rectangle or columns, and the removal of the last one ends it.
void TDBGridEhSelection::RowsChanged()
{
    FType = FRows.Count() > 0 ? gstRecordBookmarks : gstNon;
    FGrid->viewport()->update();
    FGrid->SelectionChanged();
}

// The corners may come in either order: SelectRect(7, 3, 4, 1) keeps rows 4 to 7 and columns 1 to
// 3, both ends included.
void TDBGridEhSelection::SelectRect(int top, int left, int bottom, int right)
{
    FType = gstRectangle;
    FTop = std::min(top, bottom);
    FBottom = std::max(top, bottom);
    FLeft = std::min(left, right);
    FRight = std::max(left, right);
    FGrid->viewport()->update();
    FGrid->SelectionChanged();
}

void TDBGridEhSelection::SelectColumns(const QList<TColumnEh*>& columns)
{
    FColumns = columns;
    FType = columns.isEmpty() ? gstNon : gstColumns;
    FGrid->viewport()->update();
    FGrid->SelectionChanged();
}

// Only the kind is set; no bookmarks are collected, so it costs the same for any number of
// records. Code that reads the list of rows finds nothing new there.
void TDBGridEhSelection::SelectAll()
{
    FType = gstAll;
    FGrid->viewport()->update();
    FGrid->SelectionChanged();
}

// Empties the row list's containers directly, because its own Clear can call back through
// RowsChanged and raise the selection event a second time.
void TDBGridEhSelection::Clear()
{
    if (FType == gstNon)
        return;
    FType = gstNon;
    FRows.FItems.clear();
    FRows.FSet.clear();
    FColumns.clear();
    FTop = FBottom = FLeft = FRight = -1;
    FGrid->viewport()->update();
    FGrid->SelectionChanged();
}

// Called while a column is being removed, so it raises no event. When the last chosen column goes,
// the selection ends; a selection of another kind is left alone.
void TDBGridEhSelection::ForgetColumn(const TColumnEh* column)
{
    if (!FColumns.removeAll(const_cast<TColumnEh*>(column)) || !FColumns.isEmpty())
        return;
    if (FType == gstColumns)
        FType = gstNon;
}

// Each kind looks at a different argument: records at the bookmark, a rectangle at row and column
// numbers, columns at the column alone. A caller must therefore pass all three for the same cell.
bool TDBGridEhSelection::DataCellSelected(int dataCol, const TBookmark& bookmark, int row) const
{
    switch (FType) {
    case gstAll: return true;
    case gstRecordBookmarks: return FRows.Contains(bookmark);
    case gstRectangle: return row >= FTop && row <= FBottom && dataCol >= FLeft && dataCol <= FRight;
    case gstColumns: {
        TColumnEh* c = FGrid->Column(dataCol);
        return c && FColumns.contains(c);
    }
    default: return false;
    }
}

// ---------------------------------------------------------------- style and centre

TDBGridEhStyle::~TDBGridEhStyle()
{
    // A style that goes while it is the default must not leave its address behind for the grids
    // that ask for it.
    if (DefaultStyleRef() == this)
        DefaultStyleRef() = nullptr;
}

// A cell of the multiple selection is always highlighted. The selected cell, or the whole current
// row with dgRowSelect, is highlighted only if dgAlwaysShowSelection is set or the grid has the
// focus together with dghHighlightFocus. When it answers false, color and font are unchanged, so
// the colours from the column's event remain.
bool TDBGridEhStyle::HighlightDataCellColor(TDBGridEh* grid, int aCol, int aRow, int dataCol, int dataRow,
                                            const QString&, TGridDrawState& state, bool multiSelected,
                                            TColor& color, vcl::TFont& font)
{
    (void)dataCol, (void)dataRow;
    bool highlighted = multiSelected;
    if (!highlighted) {
        bool focus = grid->hasFocus() && grid->OptionsEh().Contains(dghHighlightFocus);
        highlighted = (state.Contains(gdSelected) || (aRow == grid->Row() && grid->Options().Contains(dgRowSelect))) &&
                      (grid->Options().Contains(dgAlwaysShowSelection) || focus);
        (void)aCol;
    }
    if (highlighted) {
        color = clHighlight;
        font.Color = clHighlightText;
    }
    return highlighted;
}

// The default leaves title cells as they are; a derived style changes color and font in place.
bool TDBGridEhStyle::HighlightNoDataCellColor(TDBGridEh*, int, int, int, int, const QString&, TGridDrawState&,
                                              TColor&, vcl::TFont&)
{
    return false;
}

// Repaints all grids, including those with a style of their own, as it does not check which style
// each one uses.
void TDBGridEhStyle::StyleChanged()
{
    for (TDBGridEh* g : Instances())
        g->viewport()->update();
}

TDBGridEhStyle* DBGridEhDefaultStyle() { return DefaultStyleRef(); }

// Ownership stays with the caller, who can use the returned style to put the former one back.
TDBGridEhStyle* SetDBGridEhDefaultStyle(TDBGridEhStyle* style)
{
    TDBGridEhStyle* old = DefaultStyleRef();
    DefaultStyleRef() = style;
    if (style)
        style->StyleChanged();
    return old;
}

TDBGridEhCenter::~TDBGridEhCenter()
{
    delete FDefaultMenu.data();
    if (CenterRef() == this)
        CenterRef() = nullptr;
}

void TDBGridEhCenter::BuildIndicatorTitleMenu(TDBGridEh* grid, QMenu*& popupMenu)
{
    DefaultBuildIndicatorTitleMenu(grid, popupMenu);
}

// One menu serves all grids and is filled anew for each call, so its content belongs to the grid
// that asked last. The actions stay the property of the grid's own menu: clear() takes them out
// here without deleting them. A grid without a drop-down menu leaves this one empty, and
// eventFilter then opens nothing.
void TDBGridEhCenter::DefaultBuildIndicatorTitleMenu(TDBGridEh* grid, QMenu*& popupMenu)
{
    // The library's own menu: the grid's drop-down menu items.
    if (!FDefaultMenu)
        FDefaultMenu = new QMenu;
    FDefaultMenu->clear();
    if (QMenu* dd = grid->IndicatorTitle().DropdownMenu)
        for (QAction* a : dd->actions())
            FDefaultMenu->addAction(a);
    popupMenu = FDefaultMenu;
}

// Never returns null, so callers can use the result without a check.
TDBGridEhCenter* DBGridEhCenter()
{
    static TDBGridEhCenter plain;
    return CenterRef() ? CenterRef() : &plain;
}

TDBGridEhCenter* SetDBGridEhCenter(TDBGridEhCenter* center)
{
    TDBGridEhCenter* old = CenterRef();
    CenterRef() = center;
    return old;
}

// Returns a copy, so a caller may create or delete grids while going through it.
QList<TDBGridEh*> DBGridEhInstances() { return Instances(); }

// ---------------------------------------------------------------- grid

TDBGridEh::TDBGridEh(QWidget* parent)
    : QTableView(parent),
      FDataLink(new TGridDataLinkEh(this)),
      FColumns(new TDBGridColumnsEh(this, nullptr)),
      FSelection(this)
{
    Instances().append(this);
    FOptions = {dgEditing, dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs, dgConfirmDelete,
                dgCancelOnExit};
    FOptionsEh = {dghFixed3D, dghHighlightFocus, dghClearSelection};
    setHorizontalHeader(new TDBGridEhTitleHeader(this));
    // The model needs the column collection, which the initialiser list has already made by now.
    FModel = new TDBGridEhModel(this);
    setModel(FModel);
    setItemDelegate(new TDBGridEhDelegate(this));
    // The grid keeps and paints its own selection in FSelection; Qt's would be a second one beside
    // it.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::DoubleClicked);
    // PaintDataCell draws the lines itself, according to dgColLines and dgRowLines.
    setShowGrid(false);
    setWordWrap(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    verticalHeader()->setMinimumWidth(16);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setHighlightSections(false);
    // SetFirstVisibleDataRow and the scroll range in updateGeometries both count on one scroll
    // step being one row.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    FFooter = new TDBGridFooterWidget(this);
    FFooter->hide();
    connect(FModel, &TDataSetItemModel::currentRowChanged, this, [this](int) { SyncCurrentIndex(); });
    // A width dragged with the mouse goes back to the column, so that the next ApplyColumnWidths
    // and a saved layout keep it.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        if (TColumnEh* c = Column(logical))
            c->Width = size;
        FFooter->update();
    });
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int logical) {
        TitleClick(Column(logical), QGuiApplication::keyboardModifiers());
    });
    // a click on a row's indicator makes that record current
    connect(verticalHeader(), &QHeaderView::sectionPressed, this, [this](int logical) {
        if (FColumns->Count() > 0)
            setCurrentIndex(FModel->index(logical, std::clamp(FSelectedIndex, 0, FColumns->Count() - 1)));
    });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, FFooter, [this] { FFooter->update(); });
    // The button in the corner between the two headers belongs to QTableView; the filter makes it
    // open the indicator menu.
    if (auto* corner = findChild<QAbstractButton*>())
        corner->installEventFilter(this);
}

TDBGridEh::~TDBGridEh()
{
    Instances().removeAll(this);
    // the view lets go of the model before the columns it reads go
    setModel(nullptr);
    // Once FModel is null, ResetModelColumns, SyncCurrentIndex, RecordRow and GridRow return
    // early, which covers calls that still come in during destruction.
    FModel->SetDataSource(nullptr);
    delete FModel;
    FModel = nullptr;
    // The link is cut from the grid before its source is taken away, since losing the source can
    // raise events that would reach a half-destroyed grid.
    FDataLink->DetachGrid();
    FDataLink->SetDataSource(nullptr);
}

void TDBGridEh::SetColumnsCollection(std::unique_ptr<TDBGridColumnsEh> columns)
{
    // The sort list points into the old collection, which is destroyed by the assignment below.
    SortMarkedColumns.clear();
    FColumns = std::move(columns);
    ResetModelColumns();
}

// Takes over ownership and moves the data source from the old link to the new one. The old link
// lets go of the source first, so the two never listen at the same time. The new link must not be
// null.
void TDBGridEh::SetDataLink(std::unique_ptr<TGridDataLinkEh> link)
{
    TDataSource* ds = FDataLink ? FDataLink->DataSource() : nullptr;
    if (FDataLink)
        FDataLink->SetDataSource(nullptr);
    FDataLink = std::move(link);
    FDataLink->SetDataSource(ds);
}

TDataSource* TDBGridEh::DataSource() const { return FDataLink->DataSource(); }

void TDBGridEh::SetDataSource(TDataSource* source)
{
    if (source == DataSource())
        return;
    FSelection.Clear();
    // one model reset for the new data source and the columns made for it
    FModel->BeginBatch();
    // While this is above zero, ResetModelColumns asks for the batch's reset instead of sending
    // column signals.
    ++FModelBatch;
    try {
        FModel->SetDataSource(source);
        FDataLink->SetDataSource(source);
        DataSet = FDataLink->DataSet();
        RebuildDefaultColumns();
    } catch (...) {
        // The counter and the batch are closed on failure as well; left open, the model would keep
        // putting off its resets.
        --FModelBatch;
        FModel->EndBatch();
        throw;
    }
    --FModelBatch;
    FModel->EndBatch();
    // Widths can only be set for columns the view knows, and it learns of the new ones through the
    // reset at the end of the batch. The current cell is set last for the same reason.
    ApplyColumnWidths();
    SyncCurrentIndex();
}

void TDBGridEh::SetOptions(TDBGridOptions value)
{
    FOptions = value;
    verticalHeader()->setVisible(FOptions.Contains(dgIndicator));
    horizontalHeader()->setVisible(FOptions.Contains(dgTitles));
    viewport()->update();
}

void TDBGridEh::SetOptionsEh(TDBGridEhOptions value)
{
    FOptionsEh = value;
    verticalHeader()->viewport()->update();
    viewport()->update();
}

void TDBGridEh::SetGridColor(TColor value)
{
    FColor = value;
    viewport()->update();
}

void TDBGridEh::SetEvenRowColor(TColor value)
{
    FEvenRowColor = value;
    viewport()->update();
}

void TDBGridEh::SetOddRowColor(TColor value)
{
    FOddRowColor = value;
    viewport()->update();
}

void TDBGridEh::SetFrameColor(const QColor& AValue)
{
    FFrameColor = AValue;
    viewport()->update();
    horizontalHeader()->viewport()->update();
}

// The grid's own style comes before the common default. Both may be missing, so callers check for
// null.
TDBGridEhStyle* TDBGridEh::Style() const { return FStyle ? FStyle : DBGridEhDefaultStyle(); }

void TDBGridEh::SetStyle(TDBGridEhStyle* style)
{
    FStyle = style;
    viewport()->update();
}

void TDBGridEh::SetFrozenCols(int value) { FFrozenCols = std::max(0, value); }

void TDBGridEh::SetAutoFitColWidths(bool value)
{
    if (FAutoFitColWidths == value)
        return;
    FAutoFitColWidths = value;
    ApplyColumnWidths();
}

void TDBGridEh::SetFooterRowCount(int value)
{
    // A negative count is taken as none. updateGeometries then makes room for the footer below the
    // rows.
    FFooterRowCount = std::max(0, value);
    FFooter->setVisible(FFooterRowCount > 0);
    updateGeometries();
}

// An empty grid has no row at the top edge and answers 0.
int TDBGridEh::FirstVisibleDataRow() const
{
    int r = rowAt(0);
    return r < 0 ? 0 : r;
}

void TDBGridEh::SetFirstVisibleDataRow(int row)
{
    // one scroll step is one row
    verticalScrollBar()->setValue(std::max(0, row));
}

// Counts whole rows of the default height, not one cut off at the bottom. With a viewport of 210
// and rows of 20 that is 10; with 100 records scrolled to row 95 only 5 are left.
int TDBGridEh::VisibleRowCount() const
{
    int h = verticalHeader()->defaultSectionSize();
    int n = h > 0 ? viewport()->height() / h : 0;
    int rows = FModel->rowCount();
    return std::max(0, std::min(n, rows - FirstVisibleDataRow()));
}

// The current record's place on the screen, counted from TopRow: with TopRow 1, first visible row
// 10 and current row 12 it is 3. A record scrolled out above counts as the top row.
int TDBGridEh::Row() const
{
    int cur = FModel->CurrentRow();
    if (cur < 0)
        return TopRow();
    return TopRow() + std::max(0, cur - FirstVisibleDataRow());
}

// FSyncing is raised so that currentChanged stays quiet; otherwise it could treat this as a move
// by the user. ColEnter is raised once, here, even when there is no current record.
void TDBGridEh::SetSelectedIndex(int value)
{
    if (value < 0 || value >= Columns().Count() || value == FSelectedIndex)
        return;
    FSelectedIndex = value;
    ++FSyncing;
    int r = FModel->CurrentRow();
    if (r >= 0)
        setCurrentIndex(FModel->index(r, value));
    --FSyncing;
    ColEnter();
}

// Rows of the view and records of the data set may be numbered differently, so a view row must
// pass through here before it is given to the data set, and back through GridRow.
int TDBGridEh::RecordRow(int row) const { return FModel ? FModel->RecordRow(row) : -1; }

int TDBGridEh::GridRow(int recordRow) const { return FModel ? FModel->ModelRow(recordRow) : -1; }

int TDBGridEh::CurrentRecNo() const
{
    TDataSet* ds = FDataLink->DataSet();
    return ds && FDataLink->Active() ? ds->RecNo() : -1;
}

// FDrawRow is set while a cell is painted or its event is asked for a text. At other times the
// bookmark is empty.
TBookmark TDBGridEh::DrawBookmark() const
{
    TDataSet* ds = FDataLink->DataSet();
    return ds && FDrawRow >= 0 ? ds->RowBookmark(RecordRow(FDrawRow)) : TBookmark();
}

// The row number can be found only for the drawn record and the current one. For another bookmark
// it stays -1, so a rectangle selection does not find it, while selections by record or column
// still answer properly.
bool TDBGridEh::CellInBlockSelection(const TColumnEh* column, const TBookmark& bookmark) const
{
    if (!FDataLink->Active())
        return false;
    int row = -1;
    if (FDrawRow >= 0 && bookmark == DrawBookmark())
        row = FDrawRow;
    else if (TDataSet* ds = FDataLink->DataSet(); ds && bookmark == ds->Bookmark())
        row = FModel->CurrentRow();
    return FSelection.DataCellSelected(FColumns->IndexOf(column), bookmark, row);
}

// While a cell is being painted this describes the drawn record, otherwise the current one, so
// event handlers can call it in both cases. Without an active data set only Focused is filled in.
TGridCellPaintInfo TDBGridEh::CellPaintInfo(const TColumnEh* column) const
{
    TGridCellPaintInfo info;
    info.Focused = hasFocus();
    TDataSet* ds = FDataLink->DataSet();
    if (!ds || !FDataLink->Active())
        return info;
    const TBookmark drawn = FDrawRow >= 0 ? ds->RowBookmark(RecordRow(FDrawRow)) : ds->Bookmark();
    info.InBlockSelection = CellInBlockSelection(column, drawn);
    info.SelectedColumn = column && column == SelectedColumn();
    info.CurrentRecord = FDrawRow >= 0 ? FDrawRow == FModel->CurrentRow() : true;
    return info;
}

void TDBGridEh::BeginLayout() { ++FLayoutLock; }

// Only the outermost call resets the model's columns, and it does so whether or not a change came
// in during the lock.
void TDBGridEh::EndLayout()
{
    if (FLayoutLock > 0 && --FLayoutLock == 0) {
        FLayoutChangedInLock = false;
        ResetModelColumns();
    }
}

// A single persistent column is enough to keep the whole collection; only when there is none are
// columns made from the visible fields. The update lock holds back the model until columns and
// fields fit together again.
void TDBGridEh::RebuildDefaultColumns()
{
    TDataSet* ds = FDataLink->DataSet();
    bool stored = false;
    for (int i = 0; i < FColumns->Count(); ++i)
        stored = stored || FColumns->Items(i)->Persistent;
    FColumns->BeginUpdate();
    if (!stored) {
        FColumns->Clear();
        if (ds && FDataLink->Active())
            for (TField* f : ds->FieldList())
                if (f->Visible()) {
                    TColumnEh* c = FColumns->Add();
                    // Add marks every column as persistent. This takes the mark off, or the next
                    // data set would find these columns and keep them instead of making its own.
                    c->Persistent = false;
                    c->FieldName = f->FieldName();
                    c->Alignment = f->Alignment();
                    c->Width = DefaultColumnWidth(f, c->DisplayTitle());
                }
    }
    // stored columns find their fields again
    for (int i = 0; i < FColumns->Count(); ++i) {
        TColumnEh* c = FColumns->Items(i);
        // Field pointers are looked up anew each time, and set to null while the data set is
        // closed, so no column keeps a field of the former data set. A name the data set does not
        // know leaves the column without a field.
        c->Field = ds && FDataLink->Active() ? ds->FindField(c->FieldName) : nullptr;
    }
    FColumns->EndUpdate();
}

QString TDBGridEh::FittedCellText(const QFontMetrics& metrics, const QString& text, int cellWidth)
{
    return metrics.elidedText(text, Qt::ElideRight, std::max(0, cellWidth - CellTextPadding));
}

int TDBGridEh::DefaultColumnWidth(const TField* field, const QString& title) const
{
    // the widest digit times the field's display width: a wagon number keeps
    // its check digit; the title fits too
    const QFontMetrics fm = fontMetrics();
    // A field of width 8 gets room for 8 digits, one of 120 is held to 40, and one without a width
    // gets 10. The title may still make the column wider than that.
    const int chars = field->DisplayWidth() > 0 ? std::min(field->DisplayWidth(), 40) : 10;
    const int data = chars * fm.horizontalAdvance(QLatin1Char('0'));
    return std::max(data, fm.horizontalAdvance(title)) + CellTextPadding + 4;
}

void TDBGridEh::ResetModelColumns()
{
    if (!FModel)
        return;
    if (FLayoutLock > 0) {
        FLayoutChangedInLock = true;
        return;
    }
    // Qt may move its current cell when columns come or go. With the counter raised,
    // currentChanged does not pass that on to the data set as a move to another record.
    ++FSyncing;
    FModel->ResetColumns(FModelBatch > 0);
    ApplyColumnWidths();
    --FSyncing;
    // After columns are removed the chosen one may lie past the end and becomes the last; with no
    // columns left the index is 0.
    if (FSelectedIndex >= FColumns->Count())
        FSelectedIndex = std::max(0, FColumns->Count() - 1);
    SyncCurrentIndex();
    FFooter->update();
}

void TDBGridEh::ApplyColumnWidths()
{
    ++FSyncing;
    for (int i = 0; i < FColumns->Count(); ++i) {
        TColumnEh* c = FColumns->Items(i);
        setColumnHidden(i, !c->Visible);
        if (c->Visible)
            setColumnWidth(i, c->Width);
    }
    if (FAutoFitColWidths) {
        int total = 0, fit = 0;
        for (int i = 0; i < FColumns->Count(); ++i)
            if (FColumns->Items(i)->Visible) {
                total += FColumns->Items(i)->Width;
                if (FColumns->Items(i)->AutoFitColWidth)
                    fit += FColumns->Items(i)->Width;
            }
        // The room is what the viewport leaves beside the columns of fixed width, and it is shared
        // in proportion. With a viewport of 500, widths of 400 in all and 200 of them adjustable,
        // the room is 300, so an adjustable column of 100 becomes 150. If the fixed columns fill
        // the viewport, the widths stay as they are.
        int room = viewport()->width() - (total - fit);
        if (fit > 0 && room > 0)
            for (int i = 0; i < FColumns->Count(); ++i) {
                TColumnEh* c = FColumns->Items(i);
                if (c->Visible && c->AutoFitColWidth)
                    setColumnWidth(i, c->Width * room / fit);
            }
    }
    horizontalHeader()->setStretchLastSection(false);
    --FSyncing;
}

// Brings the view to the record the data set stands on and scrolls it into sight; the other
// direction is currentChanged. It does nothing while a synchronisation is running, so code that
// raised FSyncing has to lower it before calling this.
void TDBGridEh::SyncCurrentIndex()
{
    if (FSyncing || !FModel)
        return;
    ++FSyncing;
    int r = FModel->CurrentRow();
    if (r >= 0 && FColumns->Count() > 0) {
        QModelIndex idx = FModel->index(r, std::clamp(FSelectedIndex, 0, FColumns->Count() - 1));
        if (currentIndex() != idx)
            setCurrentIndex(idx);
        scrollTo(idx, QAbstractItemView::EnsureVisible);
    }
    verticalHeader()->viewport()->update();
    viewport()->update();
    --FSyncing;
}

void TDBGridEh::LinkActive(bool)
{
    // The data set may be another one now, so the selection goes too: its bookmarks and columns
    // belonged to the former state.
    DataSet = FDataLink->DataSet();
    FSelection.Clear();
    RebuildDefaultColumns();
}

void TDBGridEh::DataChanged()
{
    // Repainting is enough for changed values, because the cells read their texts at the moment
    // they are painted.
    viewport()->update();
    verticalHeader()->viewport()->update();
    SyncCurrentIndex();
}

void TDBGridEh::Scroll(int)
{
    SyncCurrentIndex();
}

void TDBGridEh::LayoutChanged() { RebuildDefaultColumns(); }

void TDBGridEh::RecordChanged(TField*) { viewport()->update(); }

void TDBGridEh::ColumnsChangedInternal() { ResetModelColumns(); }

void TDBGridEh::ColEnter()
{
    if (OnColEnter)
        OnColEnter(this);
}

void TDBGridEh::SelectionChanged()
{
    if (OnSelectionChanged)
        OnSelectionChanged(this);
}

// Lets the column's event change font, colour and text: they go into one record and are copied
// back afterwards. The column must not be null. A null text means that the caller does not want
// one, and the event's text is then dropped.
void TDBGridEh::GetCellParams(TColumnEh* column, vcl::TFont& font, TColor& background, TGridDrawState state,
                              QString* text)
{
    TColCellParamsEh p;
    p.Font = font;
    p.Background = background;
    p.State = state;
    if (text)
        p.Text = *text;
    column->GetColCellParams(false, p);
    font = p.Font;
    background = p.Background;
    if (text)
        *text = p.Text;
}

// The cases are tried in order: record number, text from the event, then the field's text. A
// column showing only images gives an empty text, and so does a closed data set.
QString TDBGridEh::CellText(int row, int col) const
{
    TColumnEh* c = Column(col);
    TDataSet* ds = FDataLink->DataSet();
    if (c && !c->Field && c->ShowRecNo && ds && FDataLink->Active())
        return QString::number(row + 1);
    if (c && !c->Field && c->OnGetCellParams && ds && FDataLink->Active()) {
        // a column without a field shows what its event gives the row
        auto* self = const_cast<TDBGridEh*>(this);
        // The event may ask DrawBookmark or CellPaintInfo which row it is called for. The former
        // value is put back, since this can run while another cell is being painted.
        const int keepDraw = std::exchange(self->FDrawRow, row);
        TDataSetRowScope scope(ds, RecordRow(row));
        TColCellParamsEh p;
        c->GetColCellParams(false, p);
        self->FDrawRow = keepDraw;
        return p.Text;
    }
    if (!c || !c->Field || !ds || !FDataLink->Active())
        return QString();
    if (c->GetColumnType() == ctKeyImageList && !c->ShowImageAndText)
        return QString();
    // The record being edited takes its text from the field, so that changes not yet posted are
    // shown; the other rows are read by their record number.
    bool editingThis = (ds->State() == dsEdit || ds->State() == dsInsert) && row == FModel->CurrentRow();
    return editingThis ? c->Field->DisplayText() : ds->RowDisplayText(RecordRow(row), c->Field);
}

void TDBGridEh::PaintDataCell(QPainter* painter, const QRect& rect, int row, int col)
{
    TColumnEh* column = Column(col);
    TDataSet* ds = FDataLink->DataSet();
    if (!column || !ds || !FDataLink->Active())
        return;
    int keepDraw = FDrawRow;
    FDrawRow = row;
    // For the rest of the method the fields answer for the row being painted, not for the current
    // record. The texts, the image and the column's event below depend on it.
    TDataSetRowScope scope(ds, RecordRow(row));
    QString text = column->Field ? column->Field->DisplayText()
                                 : column->ShowRecNo ? QString::number(row + 1) : QString();
    const QIcon image = column->Field ? column->ImageOf(column->Field->Value()) : QIcon();
    if (column->GetColumnType() == ctKeyImageList && !column->ShowImageAndText)
        text.clear();
    int curRow = FModel->CurrentRow();
    TGridDrawState state;
    bool currentCell = row == curRow && col == FSelectedIndex;
    // With dgRowSelect every cell of the current row counts as selected, but only one is the
    // current cell.
    if (currentCell || (row == curRow && FOptions.Contains(dgRowSelect)))
        state.Include(gdSelected);
    if (currentCell) {
        state.Include(gdCurrent);
        if (hasFocus())
            state.Include(gdFocused);
    }
    vcl::TFont font = column->Font;
    // A font equal to a default QFont counts as not set, and the grid's font is used.
    if (font.Font == QFont())
        font.Font = this->font();
    TColor background;
    // A column's own colour wins if it differs from the grid's. Otherwise the rows alternate,
    // counted from 1: the first row takes the odd colour, the second the even one.
    if (column->Color != FColor)
        background = column->Color;
    else
        background = (row + 1) % 2 == 0 ? FEvenRowColor : FOddRowColor;
    // The event comes before the highlight, so that selected cells stay recognisable whatever
    // colours it sets.
    GetCellParams(column, font, background, state, &text);
    int screenRow = row - FirstVisibleDataRow();
    int aRow = TitleRowCount() + screenRow;
    int aCol = col + IndicatorOffset();
    bool multiSelected = FSelection.DataCellSelected(col, ds->RowBookmark(RecordRow(row)), row);
    if (TDBGridEhStyle* style = Style())
        style->HighlightDataCellColor(this, aCol, aRow, col, screenRow, text, state, multiSelected, background, font);
    else if (multiSelected || (currentCell && (hasFocus() || FOptions.Contains(dgAlwaysShowSelection)))) {
        background = clHighlight;
        font.Color = clHighlightText;
    }
    painter->save();
    painter->fillRect(rect, ToQColor(background));
    if (FOptions.Contains(dgColLines) || FOptions.Contains(dgRowLines)) {
        painter->setPen(FFrameColor.isValid() ? FFrameColor : QColor(0xC0, 0xC0, 0xC0));
        if (FOptions.Contains(dgColLines))
            painter->drawLine(rect.topRight(), rect.bottomRight());
        if (FOptions.Contains(dgRowLines))
            painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    }
    painter->setFont(font.Font);
    painter->setPen(ToQColor(font.Color));
    QRect textRect = rect.adjusted(2, 0, -3, 0);
    if (!image.isNull()) {
        // the image alone is centred; beside a text it leads
        const int side = std::min(16, rect.height() - 2);
        if (text.isEmpty())
            image.paint(painter, rect, Qt::AlignCenter);
        else {
            image.paint(painter, QRect(textRect.left(), rect.top() + (rect.height() - side) / 2, side, side));
            textRect.setLeft(textRect.left() + side + 2);
        }
    }
    // a text wider than its cell ends in "…" rather than being cut off unseen
    painter->drawText(textRect, int(ToQtAlignment(column->Alignment)),
                      FittedCellText(painter->fontMetrics(), text, textRect.width()));
    painter->restore();
    FDrawRow = keepDraw;
}

// Searches the records for a text and moves the data set to the first match; without a match it
// stays where it is. The grid, tree range and last argument are not used.
bool TDBGridEh::LocateText(TDBGridEh*, const QString& fieldName, const QString& text, TLocateTextOptionsEh options,
                           TLocateTextDirectionEh direction, TLocateTextMatchingEh matching,
                           TLocateTextTreeFindRangeEh, int)
{
    TDataSet* ds = FDataLink->DataSet();
    if (!ds || !FDataLink->Active() || ds->IsEmpty())
        return false;
    TField* field = ds->FindField(fieldName);
    if (!field)
        return false;
    Qt::CaseSensitivity cs = options.Contains(ltoCaseInsensitiveEh) || options.Contains(ltoIgnoteCaseEh)
                                 ? Qt::CaseInsensitive
                                 : Qt::CaseSensitive;
    auto matches = [&](int row) {
        // Compares either the text as displayed or the plain value, which can differ for dates and
        // formatted numbers.
        QString v = options.Contains(ltoMatchFormatEh) ? ds->RowDisplayText(row, field)
                                                       : VarToStr(ds->RowValue(row, field));
        switch (matching) {
        case ltmWholeEh: return v.compare(text, cs) == 0;
        case ltmFromBeginningEh: return v.startsWith(text, cs);
        default: return v.contains(text, cs);
        }
    };
    int n = ds->RecordCount();
    // RecNo counts from 1 and the rows here from 0. The search begins at the current record
    // itself, so a longer search text keeps a record that still matches.
    int start = std::max(0, ds->RecNo() - 1);
    int found = -1;
    if (direction == ltdUpEh) {
        for (int r = start; r >= 0 && found < 0; --r)
            if (matches(r))
                found = r;
    } else {
        for (int r = start; r < n && found < 0; ++r)
            if (matches(r))
                found = r;
        // Only this direction goes on from the top. With 10 records and RecNo 4 it tries rows 3 to
        // 9, then 0 to 2.
        if (direction == ltdAllEh)
            for (int r = 0; r < start && found < 0; ++r)
                if (matches(r))
                    found = r;
    }
    if (found < 0)
        return false;
    // The move is relative: from RecNo 4 to row 7 it is 4 records forward.
    ds->MoveBy(found - (ds->RecNo() - 1));
    return true;
}

// Derived grids can change what is searched for; the text shown as typed is kept apart from the
// result.
void TDBGridEh::PrepareInplaceSearchText(const QString&, const QString& text, QString& result, bool)
{
    result = text;
}

// 0 stands for no limit. It is given for fields that are not strings, and for ftWideString.
int TDBGridEh::GetEditLimit() const
{
    TColumnEh* c = SelectedColumn();
    return c && c->Field && IsStringFieldType(c->Field->DataType()) && c->Field->DataType() != ftWideString
               ? c->Field->Size()
               : 0;
}

void TDBGridEh::StopInplaceSearch()
{
    FInplaceSearching = false;
    FInplaceSearchText.clear();
}

// True means the key was used up and must not reach the table view. Each key searches again with
// the whole text: after "12", typing "3" looks for "123". If nothing matches, it beeps and the
// text stays "12".
bool TDBGridEh::InplaceSearchKey(QKeyEvent* event)
{
    if (!FOptionsEh.Contains(dghIncSearch))
        return false;
    TColumnEh* column = SelectedColumn();
    if (!column || !column->Field)
        return false;
    QString typed;
    if (event->key() == Qt::Key_Backspace && FInplaceSearching) {
        typed = FInplaceSearchText.left(FInplaceSearchText.size() - 1);
    } else if (event->key() == Qt::Key_Escape && FInplaceSearching) {
        StopInplaceSearch();
        return true;
    } else if (!event->text().isEmpty() && event->text().at(0).isPrint() &&
               !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        typed = FInplaceSearchText + event->text();
    } else {
        StopInplaceSearch();
        return false;
    }
    // Backspace over the last character ends the search but still counts as used.
    if (typed.isEmpty()) {
        StopInplaceSearch();
        return true;
    }
    QString searchText;
    PrepareInplaceSearchText(column->FieldName, typed, searchText, true);
    if (LocateText(this, column->FieldName, searchText, {ltoCaseInsensitiveEh, ltoMatchFormatEh}, ltdAllEh,
                   ltmFromBeginningEh, lttInAllNodesEh)) {
        FInplaceSearching = true;
        FInplaceSearchText = typed;
    } else {
        QApplication::beep();
    }
    return true;
}

void TDBGridEh::TitleClick(TColumnEh* column, Qt::KeyboardModifiers modifiers)
{
    if (!column || !FOptionsEh.Contains(dghAutoSortMarking))
        return;
    // none or descending becomes ascending, ascending becomes descending
    TSortMarkerEh next = column->SortMarker == smDownEh ? smUpEh : smDownEh;
    bool multi = FOptionsEh.Contains(dghMultiSortMarking) && (modifiers & Qt::ControlModifier);
    // Without a multiple sort the other columns lose their markers and this one becomes the only
    // entry in the list.
    if (!multi) {
        for (TColumnEh* c : std::as_const(SortMarkedColumns))
            if (c && c != column) {
                c->SortMarker = smNoneEh;
                c->SortIndex = 0;
            }
        SortMarkedColumns.clear();
    }
    column->SortMarker = next;
    // With Ctrl a column already in the list keeps its place and only turns its direction. If A is
    // sorted and B is added, A has index 1 and B 2; another click on A leaves it at 1.
    if (!SortMarkedColumns.contains(column))
        SortMarkedColumns.append(column);
    for (int i = 0; i < SortMarkedColumns.size(); ++i)
        if (SortMarkedColumns[i])
            SortMarkedColumns[i]->SortIndex = i + 1;
    horizontalHeader()->viewport()->update();
    ApplySorting();
}

void TDBGridEh::ApplySorting()
{
    TDataSet* ds = FDataLink->DataSet();
    if (!ds || !FDataLink->Active())
        return;
    // The sorting itself is done by the features object found for this data set. If there is none,
    // only the markers change.
    if (TDatasetFeaturesEh* features = GetDatasetFeaturesForDataSet(ds))
        features->ApplySorting(this, ds, false);
}

// The one rule for editing, asked by the model's flags, the delegate's editor and SetCellText.
// Calculated and lookup fields are refused because their values come from elsewhere.
bool TDBGridEh::CanEditCell(int row, int col) const
{
    TDataSet* ds = FDataLink->DataSet();
    TColumnEh* c = Column(col);
    return FOptions.Contains(dgEditing) && ds && FDataLink->Active() && ds->CanModify() && !FDataLink->ReadOnly() &&
           row == FModel->CurrentRow() && c && c->Field && !c->Field->ReadOnly() && !c->Field->Calculated() &&
           !c->Field->Lookup();
}

bool TDBGridEh::SetCellText(int row, int col, const QString& text)
{
    TColumnEh* c = Column(col);
    if (!CanEditCell(row, col))
        return false;
    // An unchanged text counts as done without starting an edit, so merely opening and closing the
    // editor does not put the record into edit state.
    if (c->Field->Text() == text && FDataLink->DataSet()->State() == dsBrowse)
        return true;
    try {
        // The data set must be in edit state before the field takes a text. The record is not
        // posted here.
        if (!FDataLink->Edit())
            return false;
        c->Field->SetText(text);
    } catch (const Exception& e) {
        // the record keeps its value; the message shows at the cell
        QApplication::beep();
        FLastEditError = e.Message();
        QToolTip::showText(viewport()->mapToGlobal(visualRect(FModel->index(row, col)).bottomLeft()), e.Message(),
                           viewport());
        return false;
    }
    FLastEditError.clear();
    viewport()->update();
    return true;
}

// May return null when the centre offers no menu.
QMenu* TDBGridEh::IndicatorTitleMenu()
{
    QMenu* menu = nullptr;
    DBGridEhCenter()->BuildIndicatorTitleMenu(this, menu);
    return menu;
}

void TDBGridEh::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    // Changes that the grid makes itself are skipped; what remains are moves by mouse or keyboard.
    if (FSyncing || !current.isValid())
        return;
    TDataSet* ds = FDataLink->DataSet();
    if (current.column() != FSelectedIndex) {
        FSelectedIndex = current.column();
        ColEnter();
    }
    if (ds && FDataLink->Active()) {
        int cur = FModel->CurrentRow();
        if (cur >= 0 && current.row() != cur) {
            ++FSyncing;
            try {
                if (ds->State() == dsInsert) {
                    // leaving the new row posts it; the rows may stand elsewhere then
                    const TBookmark target = ds->RowBookmark(RecordRow(current.row()));
                    ds->CheckBrowseMode();
                    if (!target.isEmpty() && ds->BookmarkValid(target))
                        ds->GotoBookmark(target);
                } else {
                    // The step is counted in rows of the view, from the current record to the one
                    // chosen.
                    ds->MoveBy(current.row() - cur);
                }
            } catch (...) {
                // If the data set refuses to leave the record, for instance because posting fails,
                // the view already stands on the new row. It is brought back before the error goes
                // on, and the counter has to be lowered first or SyncCurrentIndex would do
                // nothing.
                --FSyncing;
                SyncCurrentIndex();
                throw;
            }
            --FSyncing;
            SyncCurrentIndex();
        }
    }
    verticalHeader()->viewport()->update();
}

void TDBGridEh::keyPressEvent(QKeyEvent* event)
{
    // The search comes before Esc and the table view's own keys, but an open editor keeps all its
    // keys.
    if (state() != QAbstractItemView::EditingState && InplaceSearchKey(event))
        return;
    // Esc outside the editor drops the changes of the record
    if (event->key() == Qt::Key_Escape && state() != QAbstractItemView::EditingState) {
        TDataSet* ds = FDataLink->DataSet();
        if (ds && (ds->State() == dsEdit || ds->State() == dsInsert)) {
            ds->Cancel();
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

void TDBGridEh::mousePressEvent(QMouseEvent* event)
{
    StopInplaceSearch();
    QModelIndex idx = indexAt(event->position().toPoint());
    if (idx.isValid() && FOptions.Contains(dgMultiSelect)) {
        TDataSet* ds = FDataLink->DataSet();
        if (ds && (event->modifiers() & Qt::ControlModifier)) {
            // Ctrl adds or removes the row, and the press still goes on to the table view below.
            TBookmark b = ds->RowBookmark(RecordRow(idx.row()));
            if (SelectedRows().Contains(b))
                SelectedRows().Remove(b);
            else
                SelectedRows().Add(b);
        } else if (event->modifiers() & Qt::ShiftModifier) {
            int cur = FModel->CurrentRow();
            // Shift selects from the current cell to the clicked one. Returning without the base
            // class leaves the current cell in place, so it stays the fixed corner for the next
            // click with Shift.
            FSelection.SelectRect(cur, FSelectedIndex, idx.row(), idx.column());
            return;
        } else if (FOptionsEh.Contains(dghClearSelection)) {
            FSelection.Clear();
        }
    }
    QTableView::mousePressEvent(event);
}

void TDBGridEh::paintEvent(QPaintEvent* event) { QTableView::paintEvent(event); }

void TDBGridEh::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    // The highlight can depend on the focus, so the cells are drawn again when it comes and when
    // it goes.
    viewport()->update();
}

void TDBGridEh::focusOutEvent(QFocusEvent* event)
{
    StopInplaceSearch();
    QTableView::focusOutEvent(event);
    viewport()->update();
}

void TDBGridEh::updateGeometries()
{
    // Setting margins and header geometry below can lead back into this method, so an inner call
    // returns at once.
    if (FInGeometries)
        return;
    FInGeometries = true;
    QTableView::updateGeometries();  // sets the header margins and the scroll ranges
    if (FFooterRowCount > 0) {
        const int fh = FFooterRowCount * verticalHeader()->defaultSectionSize();
        QMargins m = viewportMargins();
        // The margins are set only when the footer's height differs, which avoids a needless new
        // layout.
        if (m.bottom() != fh)
            setViewportMargins(m.left(), m.top(), m.right(), fh);
        // the row header ends where the viewport ends: scrolled to its end it
        // puts the last row at the viewport's bottom, not behind the footer
        if (!verticalHeader()->isHidden()) {
            QRect hg = verticalHeader()->geometry();
            hg.setHeight(viewport()->height());
            verticalHeader()->setGeometry(hg);
        }
        // the vertical range again for the viewport the footer leaves, so
        // that the last record scrolls into view above the footer
        if (verticalScrollMode() == QAbstractItemView::ScrollPerItem) {
            QHeaderView* vh = verticalHeader();
            const int count = vh->count();
            const int height = viewport()->height();
            // Counts from the last row upwards how many rows fit, with their real heights, since
            // an opened row may be taller. With a height of 100 and 50 rows of 20, 5 fit and the
            // range is 0 to 45. Hidden rows take no scroll step and are left out.
            int fit = 0;
            for (int used = 0, i = count - 1; i >= 0; --i) {
                const int logical = vh->logicalIndex(i);
                if (vh->isSectionHidden(logical))
                    continue;
                used += vh->sectionSize(logical);
                if (used > height)
                    break;
                ++fit;
            }
            // A last row taller than the viewport still counts as one, so it can be scrolled to.
            fit = std::max(fit, 1);
            verticalScrollBar()->setRange(0, std::max(0, count - vh->hiddenSectionCount() - fit));
            verticalScrollBar()->setPageStep(fit);
        }
        QRect vg = viewport()->geometry();
        // The footer reaches left under the row header, which is why its own code adds the
        // header's width to each column position.
        FFooter->setGeometry(vg.left() - m.left(), vg.bottom() + 1, vg.width() + m.left(), fh);
        FFooter->raise();
    }
    FInGeometries = false;
}

bool TDBGridEh::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && qobject_cast<QAbstractButton*>(watched) &&
        watched->parent() == this) {
        auto* me = static_cast<QMouseEvent*>(event);
        // The press is used up even without a menu, so the button never does what Qt has set for
        // it, which is to select all cells.
        if (QMenu* menu = IndicatorTitleMenu(); menu && !menu->isEmpty())
            menu->popup(me->globalPosition().toPoint());
        return true;
    }
    return QTableView::eventFilter(watched, event);
}

// ---------------------------------------------------------------- layout text

void TDBGridEh::SaveGridLayout(TStrings& lines) const
{
    const QString name = objectName();
    for (int i = 0; i < FColumns->Count(); ++i) {
        const TColumnEh* c = FColumns->Items(i);
        const int marker = c->SortMarker == smDownEh ? 1 : c->SortMarker == smUpEh ? 2 : 0;
        // One line per column: place, width, marker, visible, sort index, then fixed values. For a
        // grid named Grid1, the column NAME in third place, 120 wide, ascending, visible and first
        // in the sort order gives "Grid1.NAME=2,120,1,1,1,7,0,0,0". RestoreGridLayout reads the
        // first five numbers and relies on their order.
        lines.Add(QStringLiteral("%1.%2=%3,%4,%5,%6,%7,7,0,0,0")
                      .arg(name, c->FieldName)
                      .arg(i)
                      .arg(c->Width)
                      .arg(marker)
                      .arg(c->Visible ? 1 : 0)
                      .arg(c->SortIndex));
    }
    lines.Add(QStringLiteral("(Default)=%1,0").arg(verticalHeader()->defaultSectionSize()));
}

// Reads all lines first and changes the columns afterwards. Lines that cannot be read or belong to
// another grid are passed over, columns without a line keep their state, and params decides which
// parts are taken. Sort markers are restored, but the data is not sorted here.
void TDBGridEh::RestoreGridLayout(const TStrings& lines, TDBGridEhRestoreParams params)
{
    const QString prefix = objectName() + u'.';
    QHash<QString, QList<int>> stored;
    for (int i = 0; i < lines.Count(); ++i) {
        const QString line = lines.Get(i);
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0)
            continue;
        const QString ident = line.left(eq).trimmed();
        QList<int> values;
        bool ok = true;
        for (const QString& v : line.mid(eq + 1).split(u',')) {
            values << v.trimmed().toInt(&ok);
            if (!ok || values.size() > 16)
                break;
        }
        if (!ok || values.isEmpty())
            continue;
        if (ident.compare(QStringLiteral("(Default)"), Qt::CaseInsensitive) == 0) {
            // Heights outside 1 to 999 are ignored, so a damaged line cannot make the rows vanish.
            if (params.Contains(grpRowHeightEh) && values[0] > 0 && values[0] < 1000)
                verticalHeader()->setDefaultSectionSize(values[0]);
            continue;
        }
        // Five values are required because the code below reads up to v[4] without a check. Names
        // are compared without regard to case, and if a column appears twice the later line
        // counts.
        if (ident.startsWith(prefix, Qt::CaseInsensitive) && values.size() >= 5)
            stored.insert(ident.mid(prefix.size()).toCaseFolded(), values);
    }
    if (stored.isEmpty())
        return;
    FColumns->BeginUpdate();
    // Closes the update on every way out, also on an exception, so the grid gets one update for
    // all changes.
    struct End {
        TDBGridColumnsEh* c;
        ~End() { c->EndUpdate(); }
    } end{FColumns.get()};
    QList<std::pair<int, TColumnEh*>> order;
    QList<std::pair<int, TColumnEh*>> sorted;
    for (int i = 0; i < FColumns->Count(); ++i) {
        TColumnEh* c = FColumns->Items(i);
        auto it = stored.constFind(c->FieldName.toCaseFolded());
        if (it == stored.constEnd())
            continue;
        const QList<int>& v = *it;
        if (params.Contains(grpColWidthsEh) && v[1] > 0 && v[1] < 100000)
            c->Width = v[1];
        if (params.Contains(grpColVisibleEh))
            c->Visible = v[3] != 0;
        if (params.Contains(grpSortMarkerEh)) {
            c->SortMarker = v[2] == 1 ? smDownEh : v[2] == 2 ? smUpEh : smNoneEh;
            c->SortIndex = v[4];
            // Taken out first, so a column already marked does not stand in the list twice, and
            // one stored without a marker leaves it.
            SortMarkedColumns.removeAll(c);
            if (c->SortMarker != smNoneEh)
                sorted << std::pair{v[4], c};
        }
        if (params.Contains(grpColIndexEh))
            order << std::pair{v[0], c};
    }
    if (params.Contains(grpSortMarkerEh)) {
        // Columns with the same sort index stay in the order they have in the grid.
        std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [index, c] : sorted)
            SortMarkedColumns.append(c);
    }
    // Moving from the lowest target to the highest keeps the columns already placed where they
    // are. With A B C and stored places C 0, A 1, B 2, the first move gives C A B and the other
    // two change nothing.
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [index, c] : order)
        FColumns->Move(FColumns->IndexOf(c), std::clamp(index, 0, FColumns->Count() - 1));
}
