/*
 * Shows a report's pages in one scrollable column, finds text in them and lists them as
 * thumbnails. Layout turns page sizes and zoom into a table of page tops in content pixels, on
 * which painting, scrolling and page lookup all depend, so it must run again after a change of
 * report, zoom or window size. The current page follows the scroll position, except while
 * FSettingPage is set and code moves the bars itself. The thumbnail list talks to the preview
 * through PageChanged, PagesChanged and SetPageNo.
 */
#include "printprog/reports/preview/HbFrxPreview.h"
#include "platform/report/DrawText.h"
#include "platform/report/PagePainter.h"
#include <QApplication>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <mutex>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace {

constexpr int Gap = 10;  // around and between pages, in screen pixels
// Limits for a zoom that is set directly; fitting may go below the minimum.
constexpr double MinZoom = 0.25;
constexpr double MaxZoom = 10;

} // namespace

THbfrxPreview::THbfrxPreview(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // paintEvent fills the background itself, so a second fill by Qt would be wasted.
    viewport()->setAutoFillBackground(false);
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setSingleStep(20);
}

THbfrxPreview::~THbfrxPreview() = default;

// The page number is reset before Layout, which scrolls to it. PagesChanged goes out before
// PageChanged so that the thumbnails have their new rows before one is selected.
void THbfrxPreview::SetReport(TfrxReport* AReport)
{
    FReport = AReport;
    FPageNo = 1;
    ClearFind();
    Layout();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    emit PagesChanged();
    emit PageChanged(PageNo());
}

// For a report whose pages were rebuilt: stays on the same page where it can, so page 8 becomes 5
// when only 5 are left. The search is dropped first because its matches point at objects of the
// old pages.
void THbfrxPreview::ReportChanged()
{
    ClearFind();
    // The inner max keeps the upper bound at 1 for an empty report, as clamp needs bounds in
    // order.
    FPageNo = std::clamp(FPageNo, 1, std::max(1, PageCount()));
    Layout();
    emit PagesChanged();
    emit PageChanged(PageNo());
}

int THbfrxPreview::PageCount() const { return FReport ? FReport->PageCount() : 0; }

// Computes page tops and content size, then sets the bars. Two pages 1000 high at zoom 0.5 get the
// tops 10 and 520 and a content height of 1030.
void THbfrxPreview::Layout()
{
    // Must come first, since the sizes below depend on the zoom it may set.
    ApplyFitZoom();
    FTops.clear();
    const int n = PageCount();
    FTops.reserve(size_t(n));
    int y = Gap;
    int widest = 0;
    for (int i = 0; i < n; ++i) {
        const TfrxReportPage& p = *FReport->Pages[size_t(i)];
        FTops.push_back(y);
        y += int(std::lround(p.Height * FZoom)) + Gap;
        widest = std::max(widest, int(std::lround(p.Width * FZoom)));
    }
    FContentWidth = widest + 2 * Gap;
    FContentHeight = n > 0 ? y : 0;
    const QSize vp = viewport()->size();
    // A maximum of 0 means that the content fits and there is nothing to scroll.
    horizontalScrollBar()->setRange(0, std::max(0, FContentWidth - vp.width()));
    horizontalScrollBar()->setPageStep(vp.width());
    verticalScrollBar()->setRange(0, std::max(0, FContentHeight - vp.height()));
    verticalScrollBar()->setPageStep(vp.height());
    // The flag has two uses here: a caller that places the bars itself sets it to skip this step,
    // and during the step it stops the scrolling from choosing another current page.
    if (!FSettingPage && n > 0) {
        // the current page stays in view
        FSettingPage = true;
        verticalScrollBar()->setValue(FTops[size_t(FPageNo - 1)] - Gap);
        FSettingPage = false;
    }
    viewport()->update();
    emit ReportLaidOut();
}

// Derives the zoom from the window and the current page; in zmDefault the zoom stays as set.
void THbfrxPreview::ApplyFitZoom()
{
    if (FZoomMode == zmDefault || PageCount() == 0)
        return;
    const TfrxReportPage& p = *FReport->Pages[size_t(std::max(0, FPageNo - 1))];
    if (p.Width <= 0 || p.Height <= 0)
        return;
    // the scroll bars' room is kept, so fitting does not flip them on and off
    const int sb = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // With a view 820 wide, a hidden bar of 16 and two gaps of 10, 784 pixels remain, so a page
    // 784 wide gets zoom 1.
    const double w = std::max(1, viewport()->width() + (verticalScrollBar()->isVisible() ? 0 : -sb) - 2 * Gap);
    const double h = std::max(1, viewport()->height() - 2 * Gap);
    double z = w / p.Width;
    // The smaller ratio wins, so that both width and height fit.
    if (FZoomMode == zmWholePage)
        z = std::min(z, h / p.Height);
    // The low bound of 0.05 lets a large page fit into a small window.
    FZoom = std::clamp(z, 0.05, MaxZoom);
}

// The page's place in content pixels, before scrolling; an index outside the table gives an empty
// rectangle. A page is centred in the wider of content and view: 600 wide in a view of 1000 starts
// at 200.
QRect THbfrxPreview::PageRect(int AIndex) const
{
    if (AIndex < 0 || AIndex >= int(FTops.size()))
        return QRect();
    const TfrxReportPage& p = *FReport->Pages[size_t(AIndex)];
    const int w = int(std::lround(p.Width * FZoom));
    const int h = int(std::lround(p.Height * FZoom));
    const int x = std::max(Gap, (std::max(FContentWidth, viewport()->width()) - w) / 2);
    return QRect(x, FTops[size_t(AIndex)], w, h);
}

// Needs a table of tops that matches the report, so ReportChanged must have run after the pages
// changed.
void THbfrxPreview::SetPageNo(int APage)
{
    const int n = PageCount();
    if (n == 0)
        return;
    APage = std::clamp(APage, 1, n);
    FPageNo = APage;
    // Near the end the bar may stop before the page's top is reached. Without the flag the scroll
    // handler would then replace the requested page with the one it finds there.
    FSettingPage = true;
    verticalScrollBar()->setValue(FTops[size_t(APage - 1)] - Gap);
    FSettingPage = false;
    viewport()->update();
    emit PageChanged(FPageNo);
}

// Picks the page at a third of the view's height. With tops 10 and 520, scroll 300 and height 900
// the probe is 600; two tops lie at or before it, so the page is 2.
void THbfrxPreview::UpdatePageFromScroll()
{
    if (FSettingPage || FTops.empty())
        return;
    // the page that holds the upper part of the view
    const int probe = verticalScrollBar()->value() + viewport()->height() / 3;
    auto it = std::upper_bound(FTops.begin(), FTops.end(), probe);
    // Above the first top the count is 0, which max raises to page 1.
    const int page = std::max(1, int(it - FTops.begin()));
    if (page != FPageNo) {
        FPageNo = page;
        emit PageChanged(FPageNo);
    }
}

void THbfrxPreview::scrollContentsBy(int, int)
{
    UpdatePageFromScroll();
    viewport()->update();
}

// Signals only after Layout, so listeners find the new sizes in place.
void THbfrxPreview::SetZoomInternal(double AZoom)
{
    FZoom = std::clamp(AZoom, MinZoom, MaxZoom);
    Layout();
    emit ZoomChanged();
}

void THbfrxPreview::SetZoom(double AZoom)
{
    // Ends a fit mode, because Layout would otherwise overwrite the zoom given here.
    FZoomMode = zmDefault;
    SetZoomInternal(AZoom);
}

void THbfrxPreview::SetZoomMode(TfrxZoomMode AMode)
{
    FZoomMode = AMode;
    Layout();
    emit ZoomChanged();
}

// Calls may nest: only the first stops painting, and only the matching last Unlock starts it
// again.
void THbfrxPreview::Lock()
{
    if (FLockCount++ == 0)
        viewport()->setUpdatesEnabled(false);
}

void THbfrxPreview::Unlock()
{
    // A surplus Unlock is ignored, so the count cannot fall below zero.
    if (FLockCount == 0)
        return;
    if (--FLockCount == 0) {
        viewport()->setUpdatesEnabled(true);
        viewport()->update();
    }
}

void THbfrxPreview::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The zoom changes here only in a fit mode, and only then are listeners told.
    const double before = FZoom;
    Layout();
    if (FZoom != before)
        emit ZoomChanged();
}

void THbfrxPreview::paintEvent(QPaintEvent* event)
{
    QPainter p(viewport());
    p.fillRect(event->rect(), QColor(0x80, 0x80, 0x80));
    FPaintedPages.clear();
    if (FTops.empty())
        return;
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    const int sx = horizontalScrollBar()->value();
    const int sy = verticalScrollBar()->value();
    // The area to paint in content pixels, to compare with the page rectangles.
    const QRect view = event->rect().translated(sx, sy);
    // first page that reaches into the view
    auto it = std::upper_bound(FTops.begin(), FTops.end(), view.top());
    // upper_bound finds the first page starting below the view's top; the one before it may still
    // reach into the view.
    int first = std::max(0, int(it - FTops.begin()) - 1);
    const TMatch* match = CurrentMatch();
    for (int i = first; i < int(FTops.size()); ++i) {
        const QRect r = PageRect(i);
        // Tops ascend, so no later page can be visible either.
        if (r.top() > view.bottom())
            break;
        if (!r.intersects(view))
            continue;
        FPaintedPages.append(i);
        const QRect onScreen = r.translated(-sx, -sy);
        // The shadow goes first, so that the page covers all but its right and lower edge.
        p.fillRect(onScreen.translated(3, 3), QColor(0x40, 0x40, 0x40));
        p.save();
        // Page content must not spill over its sheet; restore lifts the clip again before the
        // match outline, which reaches 2 pixels beyond the text.
        p.setClipRect(onScreen.intersected(event->rect()));
        frxPaintPage(p, *FReport->Pages[size_t(i)], FZoom, onScreen.left(), onScreen.top());
        p.restore();
        if (match && match->Page == i) {
            // MatchRect works in unzoomed page units, so it is scaled and moved to the page's
            // corner.
            const QRectF m = MatchRect(*match);
            const QRectF outline(onScreen.left() + m.left() * FZoom, onScreen.top() + m.top() * FZoom,
                                 m.width() * FZoom, m.height() * FZoom);
            p.setPen(QPen(QColor(0xE0, 0x10, 0x10), 2));
            p.setBrush(Qt::NoBrush);
            p.drawRect(outline.adjusted(-2, -2, 2, 2));
        }
    }
}

// ---------------------------------------------------------------- wheel

void THbfrxPreview::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    // An unused event is ignored, which lets Qt offer it to the parent widget.
    if (delta != 0 && DoMouseWheel(event->modifiers(), event->buttons(), delta, event->globalPosition().toPoint()))
        event->accept();
    else
        event->ignore();
}

bool THbfrxPreview::DoMouseWheel(Qt::KeyboardModifiers AShift, Qt::MouseButtons AButtons, int ADelta,
                                 const QPoint& AGlobalPos)
{
    // Masks out other modifiers, such as the keypad flag, which would spoil the comparison below.
    const Qt::KeyboardModifiers held = AShift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (FMouseWheelOptions.Contains(mwpoScroll) && held == Qt::NoModifier && AButtons == Qt::NoButton) {
        QScrollBar* bar = verticalScrollBar();
        // Three single steps per notch of 120: with a step of 20 that is 60 pixels. Multiplying
        // before dividing keeps finer wheels working: 15 still moves 7.
        bar->setValue(bar->value() - ADelta * bar->singleStep() * 3 / 120);
        return true;
    }
    if (FMouseWheelOptions.Contains(mwpoResize) && (held & Qt::ControlModifier)) {
        MouseWheelResize(ADelta, AGlobalPos);
        return true;
    }
    return false;
}

// Zooms around the mouse pointer: remembers the bars, zooms, then places them so that the content
// under the pointer stays roughly where it was.
void THbfrxPreview::MouseWheelResize(int ADelta, const QPoint& AGlobalPos)
{
    // Hides the state between the new layout and the new bar positions; the local struct unlocks
    // however the method is left.
    Lock();
    struct TUnlock {
        THbfrxPreview* p;
        ~TUnlock() { p->Unlock(); }
    } unlock{this};
    QScrollBar* hb = horizontalScrollBar();
    QScrollBar* vb = verticalScrollBar();
    // Must be read before the zoom, because Layout changes ranges and values.
    const int oldH = hb->maximum(), oldV = vb->maximum();
    const int oldHPos = hb->value(), oldVPos = vb->value();
    FZoomMode = zmDefault;
    FSettingPage = true;  // the positions below decide
    // Only the direction of the wheel counts: one event moves the zoom by 0.5, within the limits.
    SetZoomInternal(FZoom + (ADelta > 0 ? 0.5 : -0.5));
    FSettingPage = false;
    const QPoint pt = viewport()->mapFromGlobal(AGlobalPos);
    const int newH = hb->maximum(), newV = vb->maximum();
    // Scales the point under the pointer by the growth of the range, then takes the pointer's
    // offset off again. With maximum 1000 becoming 1600, position 400 and pointer at 100: 160 +
    // 640 - 100 = 700. An old maximum of 0 has no ratio to apply; 64 bits keep the products from
    // overflowing.
    if (oldH != 0)
        hb->setValue(int(int64_t(newH) * pt.x() / oldH + int64_t(oldHPos) * newH / oldH - pt.x()));
    if (oldV != 0)
        vb->setValue(int(int64_t(newV) * pt.y() / oldV + int64_t(oldVPos) * newV / oldV - pt.y()));
    // Needed when the bars did not move after the flag was cleared, as no scroll event then
    // updates the page.
    UpdatePageFromScroll();
}

// ---------------------------------------------------------------- find

void THbfrxPreview::ClearFind()
{
    // The empty text also makes the next Find search anew instead of stepping through old matches.
    FFindText.clear();
    FMatches.clear();
    FMatchIndex = -1;
    viewport()->update();
}

const THbfrxPreview::TMatch* THbfrxPreview::CurrentMatch() const
{
    // Null when nothing is selected; callers test for it.
    return FMatchIndex >= 0 && FMatchIndex < int(FMatches.size()) ? &FMatches[size_t(FMatchIndex)] : nullptr;
}

// A new text collects the matches of the whole report; the same text again, whatever its case,
// only steps to the next or previous one. Returns whether a match is now selected.
bool THbfrxPreview::Find(const QString& AText, bool AForward)
{
    if (AText.isEmpty() || PageCount() == 0) {
        ClearFind();
        return false;
    }
    if (AText.compare(FFindText, Qt::CaseInsensitive) != 0) {
        // Kept even without a hit, so repeating the search answers at once from the empty list.
        FFindText = AText;
        FMatches.clear();
        FMatchIndex = -1;
        for (int i = 0; i < PageCount(); ++i)
            for (const auto& v : FReport->Pages[size_t(i)]->Objects) {
                const auto* memo = dynamic_cast<const TfrxMemoView*>(v.get());
                if (!memo || !memo->Visible || !memo->Printable)
                    continue;
                // Continues after the end of a hit, so hits do not overlap: "aa" in "aaaa" is
                // found at 0 and 2.
                for (qsizetype at = memo->Text.indexOf(AText, 0, Qt::CaseInsensitive); at >= 0;
                     at = memo->Text.indexOf(AText, at + AText.size(), Qt::CaseInsensitive))
                    FMatches.push_back({i, memo, int(at), int(AText.size())});
            }
        if (FMatches.empty()) {
            viewport()->update();
            return false;
        }
        // the first match on or after the current page
        const int page = FPageNo - 1;
        // Matches were collected page by page, so the first that fits is the nearest; if none
        // follows, the search wraps to the first.
        auto it = std::find_if(FMatches.begin(), FMatches.end(), [page](const TMatch& m) { return m.Page >= page; });
        FMatchIndex = it == FMatches.end() ? 0 : int(it - FMatches.begin());
        // Searching backwards, a first hit on a later page gives way to the one before it. From
        // index 0 of 3 that wraps to 2.
        if (!AForward && it != FMatches.end() && it->Page > page)
            FMatchIndex = (FMatchIndex + int(FMatches.size()) - 1) % int(FMatches.size());
    } else {
        if (FMatches.empty())
            return false;
        const int n = int(FMatches.size());
        // Adding n keeps the backward step from going negative: with 3 matches, 0 goes to 2.
        FMatchIndex = AForward ? (FMatchIndex + 1) % n : (FMatchIndex + n - 1) % n;
    }
    ScrollToMatch();
    return true;
}

// The match's rectangle in unzoomed page units. Rotated memos, and matches that cannot be placed
// in a line, get the whole memo's box.
QRectF THbfrxPreview::MatchRect(const TMatch& AMatch) const
{
    const auto* memo = dynamic_cast<const TfrxMemoView*>(AMatch.View);
    const QRectF box(AMatch.View->AbsLeft, AMatch.View->AbsTop, AMatch.View->Width, AMatch.View->Height);
    if (!memo || memo->Rotation != 0)
        return box;
    // the lines as the page painter lays them out, through the same measurer
    TfrxDrawText& dt = frxDrawText();
    // The measurer is shared, so it stays locked from setting up the memo until the last width is
    // read.
    std::lock_guard<TfrxDrawText> lock(dt);
    frxSetupMemoText(dt, *memo);
    const QStringList lines = dt.WrappedLines();
    const QString needle = memo->Text.mid(AMatch.Start, AMatch.Length);
    // the match is the n-th of its text in the memo: the n-th in the lines
    int nth = 0;
    // Counts the same text before the match, since wrapping makes offsets in the memo useless as
    // offsets in the lines.
    for (qsizetype at = memo->Text.indexOf(needle, 0, Qt::CaseInsensitive); at >= 0 && at < AMatch.Start;
         at = memo->Text.indexOf(needle, at + needle.size(), Qt::CaseInsensitive))
        ++nth;
    for (int i = 0; i < lines.size(); ++i)
        for (qsizetype at = lines[i].indexOf(needle, 0, Qt::CaseInsensitive); at >= 0;
             at = lines[i].indexOf(needle, at + needle.size(), Qt::CaseInsensitive)) {
            // With two earlier occurrences the first two are passed over and the third is taken.
            if (nth-- > 0)
                continue;
            const TfrxMemoLinePos pos = frxMemoLinePos(dt, *memo, i, int(lines.size()));
            const double h = dt.FontHeight();
            // the painter puts each glyph where the measurer does
            const double x = pos.X + dt.TextWidth(lines[i].left(at));
            const double w = dt.TextWidth(lines[i].mid(at, needle.size()));
            // The box starts 0.8 of the font height above the baseline, and is at least 1 wide so
            // that it stays visible.
            return QRectF(x, pos.Baseline - h * 0.8, std::max(1.0, w), h);
        }
    // Reached, for example, when a line break splits the only occurrence.
    return box;
}

void THbfrxPreview::ScrollToMatch()
{
    const TMatch* m = CurrentMatch();
    if (!m)
        return;
    const QRect page = PageRect(m->Page);
    const QRectF r = MatchRect(*m);
    // The centre of the match in content pixels, comparable with the bar values.
    const int cx = page.left() + int(r.center().x() * FZoom);
    const int cy = page.top() + int(r.center().y() * FZoom);
    QScrollBar* vb = verticalScrollBar();
    QScrollBar* hb = horizontalScrollBar();
    const int vh = viewport()->height(), vw = viewport()->width();
    // Leaves the view alone while the match lies in its middle three quarters: in a view 800 high,
    // between 100 and 700. Otherwise the match is centred.
    if (cy < vb->value() + vh / 8 || cy > vb->value() + vh * 7 / 8)
        vb->setValue(cy - vh / 2);
    if (cx < hb->value() || cx > hb->value() + vw)
        hb->setValue(cx - vw / 2);
    // Scrolling may have chosen a neighbouring page by its probe, so the page of the match is set
    // last.
    if (m->Page + 1 != FPageNo) {
        FPageNo = m->Page + 1;
        emit PageChanged(FPageNo);
    }
    viewport()->update();
}

// ---------------------------------------------------------------- thumbnails

class THbfrxThumbnails::TModel : public QAbstractListModel {
public:
    // Entries are inserted at the default cost of 1, so the cache holds up to 400 images and then
    // drops those used least recently.
    explicit TModel(THbfrxPreview* APreview) : FPreview(APreview), FCache(400) {}
    int rowCount(const QModelIndex& parent) const override
    {
        return parent.isValid() ? 0 : FCount;
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // FCount dates from the last Reset while the report may have changed since, so the row is
        // checked against both.
        if (!FPreview || !FPreview->Report() || index.row() >= FPreview->PageCount() || index.row() >= FCount)
            return QVariant();
        if (role == Qt::DisplayRole)
            return QString::number(index.row() + 1);
        if (role == Qt::DecorationRole) {
            if (QImage* cached = FCache.object(index.row()))
                return *cached;
            TfrxReportPage& page = *FPreview->Report()->Pages[size_t(index.row())];
            // The resolution that makes the image ThumbWidth wide: a page 880 wide gives 12 dpi.
            // The max avoids dividing by zero.
            const double dpi = 96.0 * ThumbWidth / std::max(1.0, page.Width);
            auto* img = new QImage(frxRenderPage(page, dpi));
            FRendered.append(index.row());
            // The cache now owns the image. Its cost is far below the limit, so insert does not
            // discard it and the next line may still read it.
            FCache.insert(index.row(), img);
            return *img;
        }
        return QVariant();
    }
    // The count and the cache change between the begin and end calls, so the view never sees new
    // rows with old images.
    void Reset()
    {
        beginResetModel();
        FCount = FPreview ? FPreview->PageCount() : 0;
        FCache.clear();
        FRendered.clear();
        endResetModel();
    }
    static constexpr int ThumbWidth = 110;
    QPointer<THbfrxPreview> FPreview;
    int FCount = 0;
    // Mutable because data() is const yet renders images on demand.
    mutable QCache<int, QImage> FCache;
    mutable QList<int> FRendered;
};

THbfrxThumbnails::THbfrxThumbnails(THbfrxPreview* APreview, QWidget* parent)
    : QListView(parent), FModel(new TModel(APreview)), FPreview(APreview)
{
    // Gives the model to the view, which destroys it along with itself.
    FModel->setParent(this);
    setModel(FModel);
    setViewMode(QListView::ListMode);
    // Lets the view lay out its rows without measuring each one, which would render pages nobody
    // has scrolled to.
    setUniformItemSizes(true);
    setIconSize(QSize(TModel::ThumbWidth, int(TModel::ThumbWidth * 1.42)));
    setSpacing(4);
    setFixedWidth(TModel::ThumbWidth + 60);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Reacts to clicks rather than to changes of selection, so selecting a row in the handler
    // below does not call SetPageNo again.
    connect(this, &QListView::clicked, this, [this](const QModelIndex& index) {
        if (FPreview)
            FPreview->SetPageNo(index.row() + 1);
    });
    connect(APreview, &THbfrxPreview::PageChanged, this, [this](int page) {
        // The signal may name a page the model has no row for, such as page 1 of an empty report.
        if (page > 0 && page <= FModel->rowCount(QModelIndex())) {
            const QModelIndex index = FModel->index(page - 1);
            setCurrentIndex(index);
            if (isVisible())
                scrollTo(index);
        }
    });
    connect(APreview, &THbfrxPreview::PagesChanged, this, [this] { Reset(); });
    Reset();
}

const QList<int>& THbfrxThumbnails::RenderedPages() const { return FModel->FRendered; }

void THbfrxThumbnails::Reset() { FModel->Reset(); }
