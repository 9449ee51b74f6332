/*
 * Lets rows of a grid open to show tabs with detail views below their own cells. A row opens by
 * making its vertical header section taller and laying a tab widget over the space gained; FOpen
 * maps each open row to its tabs and views. Toggles, double clicks, keys and callers meet in
 * RowExpand and RowCollapse, and Place then puts the tabs and toggles where the header says the
 * rows are. Since FOpen is keyed by row number, model changes that move rows close the rows
 * concerned instead of renumbering them. Levels have to be added before rows open.
 */
#include "documents/edit/widgets/uDocumentUI.GridDetails.h"
#include <utility>
#include "framework/ui/grid/DBGridEh.h"
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int ToggleSize = 12;
// Leaves room for the toggle beside the indicator: in a header 30 wide the toggle starts at 30 -
// 12 - 1 = 17.
constexpr int IndicatorWidthWithToggles = 30;
} // namespace

// Hooks into the grid's scroll bar, header, viewports and model. The model is read once here, so
// it must be set on the grid before this object is made. Detail heights below 40 are raised to 40.
TGridDetailRows::TGridDetailRows(TDBGridEh* AGrid, int ADetailHeight)
    : QObject(AGrid), FGrid(AGrid), FDetailHeight(std::max(40, ADetailHeight))
{
    setObjectName(QStringLiteral("GridDetailRows"));
    FGrid->viewport()->installEventFilter(this);
    FGrid->verticalHeader()->viewport()->installEventFilter(this);
    FGrid->installEventFilter(this);
    connect(FGrid->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { Place(); });
    // Also fires for the resizeSection calls made in this class, so each opening or closing row
    // leads to Place by itself; an open row must be out of FOpen before its section shrinks.
    connect(FGrid->verticalHeader(), &QHeaderView::sectionResized, this, [this] { Place(); });
    connect(FGrid->verticalHeader(), &QHeaderView::sectionDoubleClicked, this, [this](int row) {
        if (RowExpanded(row))
            RowCollapse(row);
        else
            RowExpand(row, 0);
    });
    if (QAbstractItemModel* m = FGrid->model()) {
        connect(m, &QAbstractItemModel::modelReset, this, [this] { Reloaded(); });
        // The shift is positive for inserted rows and negative for removed ones: rows 3 to 5
        // inserted give 3, the same rows removed give -3.
        connect(m, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex&, int first, int last) { RowsShifted(first, last - first + 1); });
        connect(m, &QAbstractItemModel::rowsRemoved, this,
                [this](const QModelIndex&, int first, int last) { RowsShifted(first, -(last - first + 1)); });
        connect(m, &QAbstractItemModel::rowsMoved, this, [this] { Reloaded(); });
        connect(m, &QAbstractItemModel::layoutChanged, this, [this] { Reloaded(); });
    }
}

// Tabs and toggles are children of the grid's viewports and not of this object, so they are
// deleted here. When a viewport went first, the QPointers are null and delete does nothing.
TGridDetailRows::~TGridDetailRows()
{
    for (auto& [row, open] : FOpen)
        delete open.Tabs.data();
    for (const QPointer<QToolButton>& t : FToggles)
        delete t.data();
}

TGridDetailRows* TGridDetailRows::Of(TDBGridEh* AGrid)
{
    // Finds the object by the name the constructor gave it. Only direct children count, as a grid
    // inside a detail view may have detail rows of its own.
    return AGrid ? AGrid->findChild<TGridDetailRows*>(QStringLiteral("GridDetailRows"), Qt::FindDirectChildrenOnly)
                 : nullptr;
}

QString TGridDetailRows::LevelCaption(int ALevel) const
{
    return ALevel >= 0 && ALevel < LevelCount() ? FLevels[size_t(ALevel)].Caption : QString();
}

bool TGridDetailRows::LevelVisible(int ALevel) const
{
    return ALevel >= 0 && ALevel < LevelCount() && FLevels[size_t(ALevel)].Visible;
}

// Keeps the wanted level when it is shown, otherwise takes the lowest shown one, and gives -1 when
// all are hidden. With only level 0 hidden, 0 becomes 1 and 2 stays 2.
int TGridDetailRows::FirstVisibleLevel(int AFrom) const
{
    if (LevelVisible(AFrom))
        return AFrom;
    for (int i = 0; i < LevelCount(); ++i)
        if (LevelVisible(i))
            return i;
    return -1;
}

void TGridDetailRows::SetLevelVisible(int ALevel, bool AVisible)
{
    if (ALevel < 0 || ALevel >= LevelCount() || FLevels[size_t(ALevel)].Visible == AVisible)
        return;
    FLevels[size_t(ALevel)].Visible = AVisible;
    for (auto& [row, open] : FOpen) {
        if (!open.Tabs)
            continue;
        // While this is set, a change of tab does not reach OnRowDetailChanged, which is meant for
        // the user's own changes. It covers setTabVisible as well, since hiding the current tab
        // can make Qt move to another one.
        FSettingTab = true;
        open.Tabs->setTabVisible(ALevel, AVisible);
        if (!AVisible && open.Tabs->currentIndex() == ALevel) {
            const int other = FirstVisibleLevel(0);
            if (other >= 0) {
                open.Tabs->setCurrentIndex(other);
                MakeView(row, other);
            }
        }
        FSettingTab = false;
    }
}

// Calls may be nested: after two calls, the first EndUpdate only counts down to 1 and the second
// one places the tabs.
void TGridDetailRows::BeginUpdate()
{
    ++FUpdateCount;
}

void TGridDetailRows::EndUpdate()
{
    // A call without a matching BeginUpdate is ignored, so the count never falls below zero.
    if (FUpdateCount > 0 && --FUpdateCount == 0)
        Place();
}

void TGridDetailRows::AddLevel(const QString& ACaption, TDetailFactory AFactory)
{
    // A row gets its pages and its Views slots when it opens, and they are not extended here, so
    // add all levels before opening rows.
    FLevels.push_back({ACaption, std::move(AFactory), true});
    // the indicator and the toggle stay in the row's top band when it opens
    FGrid->verticalHeader()->setMinimumWidth(IndicatorWidthWithToggles);
    FGrid->verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignTop);
    Place();
}

int TGridDetailRows::BaseHeight() const
{
    // The default section size is the height of a closed row, and the upper band of an open one.
    // With 20 here and a detail height of 160, an open row is 180 high.
    return FGrid->verticalHeader()->defaultSectionSize();
}

int TGridDetailRows::RowCount() const
{
    return FGrid->model() ? FGrid->model()->rowCount() : 0;
}

bool TGridDetailRows::RowExpanded(int ARow) const
{
    const auto it = FOpen.find(ARow);
    // The entry alone is not enough: the QPointer turns null when the tab widget was deleted from
    // elsewhere, and such a row counts as closed.
    return it != FOpen.end() && it->second.Tabs;
}

int TGridDetailRows::RowActiveDetail(int ARow) const
{
    QTabWidget* tabs = DetailTabs(ARow);
    return tabs ? tabs->currentIndex() : -1;
}

QTabWidget* TGridDetailRows::DetailTabs(int ARow) const
{
    const auto it = FOpen.find(ARow);
    return it != FOpen.end() ? it->second.Tabs.data() : nullptr;
}

QWidget* TGridDetailRows::DetailView(int ARow, int ALevel) const
{
    const auto it = FOpen.find(ARow);
    if (it == FOpen.end() || !it->second.Tabs || ALevel < 0 || ALevel >= int(it->second.Views.size()))
        return nullptr;
    return it->second.Views[size_t(ALevel)].data();
}

// Makes a view on first need and does nothing when it is there, so it can be called both directly
// and from the tab signal. The row must already be in FOpen. When the factory gives no view
// nothing is stored, and the next showing of the tab asks again.
void TGridDetailRows::MakeView(int ARow, int ALevel)
{
    const auto it = FOpen.find(ARow);
    if (it == FOpen.end() || !it->second.Tabs || ALevel < 0 || ALevel >= LevelCount())
        return;
    TOpenRow& open = it->second;
    if (open.Views[size_t(ALevel)])
        return;
    QWidget* page = open.Tabs->widget(ALevel);
    const TLevel& level = FLevels[size_t(ALevel)];
    QWidget* view = level.Factory ? level.Factory(ARow, page) : nullptr;
    if (!view)
        return;
    page->layout()->addWidget(view);
    open.Views[size_t(ALevel)] = view;
}

QList<int> TGridDetailRows::ExpandedRows() const
{
    // The rows come in ascending order, as the map is sorted, and as a copy, so callers may close
    // rows while walking the list.
    QList<int> rows;
    for (const auto& [row, open] : FOpen)
        if (open.Tabs)
            rows << row;
    return rows;
}

void TGridDetailRows::RowExpand(int ARow, int ADetail)
{
    // a record being inserted has no details before it is posted
    if (ARow < 0 || ARow >= RowCount() || FLevels.empty() || FGrid->RecordRow(ARow) < 0)
        return;
    // Clamped before the hook and again after it, because the hook may change the level. With
    // three levels, a wanted 5 becomes 2; if level 2 is hidden, the row opens on the first shown
    // level.
    int detail = std::clamp(ADetail, 0, LevelCount() - 1);
    if (OnRowExpanding && !OnRowExpanding(ARow, detail))
        return;
    detail = FirstVisibleLevel(std::clamp(detail, 0, LevelCount() - 1));
    if (detail < 0)
        return;
    // A row that is already open only turns to the wanted tab. The hook above has been asked in
    // this case too.
    if (QTabWidget* open = DetailTabs(ARow)) {
        FSettingTab = true;
        open->setCurrentIndex(detail);
        FSettingTab = false;
        MakeView(ARow, detail);
        return;
    }
    auto* tabs = new QTabWidget(FGrid->viewport());
    tabs->setDocumentMode(true);
    tabs->setAutoFillBackground(true);
    FSettingTab = true;
    // Hidden levels get a page as well, so a tab's index is always the number of its level.
    for (int i = 0; i < LevelCount(); ++i) {
        auto* page = new QWidget(tabs);
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        tabs->addTab(page, FLevels[size_t(i)].Caption);
        tabs->setTabVisible(i, FLevels[size_t(i)].Visible);
    }
    tabs->setCurrentIndex(detail);
    FSettingTab = false;
    // The entry has to exist before MakeView, which looks the row up in FOpen and fills one of
    // these empty slots.
    TOpenRow& open = FOpen[ARow];
    open.Tabs = tabs;
    open.Views.assign(size_t(LevelCount()), QPointer<QWidget>());
    MakeView(ARow, detail);
    // The row is found by its tab widget. Tabs of a closed row that still wait for their deletion
    // are no longer in FOpen, so their signals match nothing.
    connect(tabs, &QTabWidget::currentChanged, this, [this, tabs](int index) {
        for (auto& [row, o] : FOpen)
            if (o.Tabs == tabs) {
                MakeView(row, index);
                if (!FSettingTab && OnRowDetailChanged)
                    OnRowDetailChanged(row, index);
                break;
            }
    });
    FGrid->verticalHeader()->resizeSection(ARow, BaseHeight() + FDetailHeight);
    // Between BeginUpdate and EndUpdate the new tabs stay hidden; the Place at the end shows those
    // in view.
    if (FUpdateCount == 0) {
        tabs->show();
        Place();
    }
}

void TGridDetailRows::RowCollapse(int ARow)
{
    const auto it = FOpen.find(ARow);
    if (it == FOpen.end())
        return;
    if (QTabWidget* tabs = it->second.Tabs.data()) {
        tabs->hide();
        // Deleted later, so that a call coming from inside one of the views can finish before its
        // widgets go.
        tabs->deleteLater();
    }
    // Erased before the section shrinks, because the resize triggers Place, which would show the
    // tabs again.
    FOpen.erase(it);
    if (ARow < FGrid->verticalHeader()->count())
        FGrid->verticalHeader()->resizeSection(ARow, BaseHeight());
    if (FUpdateCount == 0)
        Place();
    // Told last, when RowExpanded already answers false for the row. A row that was not open gets
    // no call.
    if (OnRowCollapsed)
        OnRowCollapsed(ARow);
}

void TGridDetailRows::CollapseAll()
{
    const QList<int> rows = ExpandedRows();
    BeginUpdate();
    for (int r : rows)
        RowCollapse(r);
    // Drops the entries whose tab widget was already gone, which ExpandedRows leaves out.
    FOpen.clear();
    EndUpdate();
}

void TGridDetailRows::Reloaded()
{
    // the rows may stand elsewhere now: nothing stays open. Taken out first:
    // a resized section places the open rows, which would show them again.
    auto closed = std::exchange(FOpen, {});
    for (auto& [row, open] : closed) {
        if (open.Tabs) {
            open.Tabs->hide();
            open.Tabs->deleteLater();
        }
        if (row < FGrid->verticalHeader()->count())
            FGrid->verticalHeader()->resizeSection(row, BaseHeight());
    }
    Place();
    // Called once for the whole reload in place of OnRowCollapsed for each row, and last, so the
    // hook can open rows again.
    if (OnReloaded)
        OnReloaded();
}

// Closes the open rows from AFirst on. Removing rows 3 and 4 gives a shift of -2: open row 4 is
// gone and has no section to reset, while open row 6 now stands at section 4, which goes back to
// the base height. For an insertion the removed part is empty, so each open row from AFirst on has
// its moved section reset.
void TGridDetailRows::RowsShifted(int AFirst, int AShift)
{
    std::vector<int> closed;
    for (auto it = FOpen.lower_bound(AFirst); it != FOpen.end();) {
        if (it->second.Tabs) {
            it->second.Tabs->hide();
            it->second.Tabs->deleteLater();
        }
        // a removed row's section went with it
        const int section = it->first + AShift;
        if (it->first >= AFirst - std::min(AShift, 0) && section >= 0 && section < FGrid->verticalHeader()->count())
            FGrid->verticalHeader()->resizeSection(section, BaseHeight());
        closed.push_back(it->first);
        it = FOpen.erase(it);
    }
    Place();
    // The hooks wait until the loop is over, as they may change FOpen. They get the row numbers
    // from before the shift.
    if (OnRowCollapsed)
        for (int row : closed)
            OnRowCollapsed(row);
}

QToolButton* TGridDetailRows::RowToggle(int ARow) const
{
    for (auto it = FToggleRow.cbegin(); it != FToggleRow.cend(); ++it)
        if (it.value() == ARow && it.key()->isVisible())
            return it.key();
    return nullptr;
}

// Works out all positions anew from the header, so it can follow any scroll, resize or change of
// rows. During an update it does nothing, and EndUpdate makes up for it.
void TGridDetailRows::Place()
{
    QHeaderView* header = FGrid->verticalHeader();
    const int base = BaseHeight();
    const int viewHeight = FGrid->viewport()->height();
    if (FUpdateCount > 0)
        return;
    for (auto& [row, open] : FOpen) {
        QTabWidget* tabs = open.Tabs.data();
        if (!tabs)
            continue;
        const int y = header->sectionViewportPosition(row);
        tabs->setGeometry(0, y + base, FGrid->viewport()->width(), FDetailHeight - 1);
        // Shown while some part of the detail band is in view. With base 20 and detail height 160,
        // a row at y = -100 still shows its tabs, and one at y = -180 has them hidden.
        tabs->setVisible(y + base + FDetailHeight > 0 && y + base < viewHeight);
    }

    // one toggle per master row in view, in the indicator column
    int used = 0;
    FToggleRow.clear();
    if (!FLevels.empty() && header->isVisible()) {
        // logicalIndexAt gives -1 when no section is at the top, which becomes row 0.
        const int first = std::max(0, header->logicalIndexAt(0));
        for (int row = first; row < RowCount(); ++row) {
            const int y = header->sectionViewportPosition(row);
            if (y >= viewHeight)
                break;
            if (FGrid->RecordRow(row) < 0)
                continue;
            // Toggles are kept and reused, so new ones are made only when more rows are in view
            // than before.
            if (used == FToggles.size()) {
                auto* t = new QToolButton(header->viewport());
                t->setAutoRaise(true);
                t->setFocusPolicy(Qt::NoFocus);
                t->setCursor(Qt::ArrowCursor);
                t->resize(ToggleSize, ToggleSize);
                connect(t, &QToolButton::clicked, this, [this, t] {
                    // Looked up at the click, since the same button serves other rows after
                    // scrolling. The number is copied because closing or opening the row runs
                    // Place, which rebuilds the map.
                    const int r = FToggleRow.value(t, -1);
                    if (r < 0)
                        return;
                    if (RowExpanded(r))
                        RowCollapse(r);
                    else
                        RowExpand(r, 0);
                });
                FToggles << t;
            }
            QToolButton* t = FToggles.at(used++);
            t->setText(RowExpanded(row) ? QStringLiteral("−") : QStringLiteral("+"));
            // Centred in the base height and not in the whole section, so it stays beside the
            // row's cells when the row is open: with base 20 it sits 4 below the row's top.
            t->move(header->width() - ToggleSize - 1, y + (base - ToggleSize) / 2);
            t->show();
            FToggleRow.insert(t, row);
        }
    }
    for (int i = used; i < FToggles.size(); ++i)
        if (FToggles.at(i))
            FToggles.at(i)->hide();
}

bool TGridDetailRows::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    // Resizes count only for the two viewports, whose sizes Place works with.
    if (AEvent->type() == QEvent::Resize && AWatched != FGrid) {
        Place();
    } else if (AWatched == FGrid && AEvent->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(AEvent);
        // On many keyboards plus is the shifted equals key, so Ctrl with equals opens the row too.
        const bool plus = key->key() == Qt::Key_Plus || key->key() == Qt::Key_Equal;
        const bool minus = key->key() == Qt::Key_Minus;
        if ((key->modifiers() & Qt::ControlModifier) && (plus || minus) && !FLevels.empty()) {
            TDataSet* ds = FGrid->DataSource() ? FGrid->DataSource()->DataSet() : nullptr;
            // RecNo counts from 1 and rows from 0, so record 5 is row 4. Without an active dataset
            // the result is -1 and the key goes on to the grid.
            const int row = ds && ds->Active() ? ds->RecNo() - 1 : -1;
            if (row >= 0) {
                if (plus)
                    RowExpand(row, 0);
                else
                    RowCollapse(row);
                return true;
            }
        }
    }
    return false;
}

// Goes down one level of nested grids per call. With ADepth 0 and ALevel 1 the master rows stay
// open, and the open rows of the grids inside them are closed. A grid without detail rows ends its
// branch.
void GridViewCollapseDetails(TDBGridEh* AGrid, int ADepth, int ALevel)
{
    TGridDetailRows* details = TGridDetailRows::Of(AGrid);
    if (!details || ADepth > ALevel)
        return;
    if (ADepth == ALevel) {
        details->CollapseAll();
        return;
    }
    for (int row : details->ExpandedRows())
        for (int level = 0; level < details->LevelCount(); ++level)
            if (QWidget* view = details->DetailView(row, level)) {
                // The view may be the grid itself or a widget that holds one. Tabs never shown
                // have no view yet and so nothing to close.
                auto* grid = qobject_cast<TDBGridEh*>(view);
                if (!grid)
                    grid = view->findChild<TDBGridEh*>();
                if (grid)
                    GridViewCollapseDetails(grid, ADepth + 1, ALevel);
            }
}
