#pragma once
// The preview control: the prepared pages of a report one under another in a
// scroll area, painted with the page painter (the PDF's own layout), with
// the current page, page changes, zoom (a scale, the whole page or the page
// width), zoom and scroll by the mouse wheel, find text, and a list of page
// thumbnails beside it. Only the pages and thumbnails in view are painted,
// so a report of a thousand pages opens at once.
//
// Ownership: the control does not own the prepared report it shows; its
// owner keeps the report alive while it is set (SetReport(nullptr) before
// the report goes). The thumbnail list is a separate widget bound to one
// control, which must outlive it.

#include "platform/report/PreparedReport.h"
#include "platform/rtti/Rtti.h"
#include <QAbstractListModel>
#include <QAbstractScrollArea>
#include <QCache>
#include <QImage>
#include <QListView>
#include <QPointer>
#include <vector>

enum THbMouseWheelPreviewOption { mwpoScroll, mwpoResize };
using THbMouseWheelPreviewOptions = TSet<THbMouseWheelPreviewOption>;

enum TfrxZoomMode { zmDefault, zmWholePage, zmPageWidth };

class THbfrxPreview : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit THbfrxPreview(QWidget* parent = nullptr);
    ~THbfrxPreview() override;

    // The report shown (not owned); nullptr shows nothing. Goes to page 1.
    void SetReport(TfrxReport* AReport);
    TfrxReport* Report() const { return FReport; }
    // The pages were prepared anew (same report object): layout again.
    void ReportChanged();

    int PageCount() const;
    // 1-based; 0 without pages.
    int PageNo() const { return PageCount() > 0 ? FPageNo : 0; }
    void SetPageNo(int APage);
    void First() { SetPageNo(1); }
    void Prior() { SetPageNo(FPageNo - 1); }
    void Next() { SetPageNo(FPageNo + 1); }
    void Last() { SetPageNo(PageCount()); }

    // 1 = 100 %, kept within 0.25 .. 10. Setting it leaves the fitting modes.
    double Zoom() const { return FZoom; }
    void SetZoom(double AZoom);
    TfrxZoomMode ZoomMode() const { return FZoomMode; }
    void SetZoomMode(TfrxZoomMode AMode);

    // Repaints wait while the lock count is above 0 (nested).
    void Lock();
    void Unlock();
    bool Locked() const { return FLockCount > 0; }
    // Set by the owner while the report is prepared anew.
    bool Refreshing() const { return FRefreshing; }
    void SetRefreshing(bool AValue) { FRefreshing = AValue; }

    // Both by default; stored in a form only when it differs from both.
    THbMouseWheelPreviewOptions MouseWheelOptions() const { return FMouseWheelOptions; }
    void SetMouseWheelOptions(THbMouseWheelPreviewOptions AValue) { FMouseWheelOptions = AValue; }
    bool MouseWheelOptionsStored() const { return !(FMouseWheelOptions == THbMouseWheelPreviewOptions{mwpoScroll, mwpoResize}); }

    // The wheel as the control takes it: scrolls without modifiers or
    // buttons, zooms with Ctrl; true when it handled the turn.
    bool DoMouseWheel(Qt::KeyboardModifiers AShift, Qt::MouseButtons AButtons, int ADelta, const QPoint& AGlobalPos);
    // Zoom by half a step per turn, keeping the point under the pointer.
    void MouseWheelResize(int ADelta, const QPoint& AGlobalPos);

    // Finds the text (case ignored) in the memos of the pages, from the
    // match after (or before) the current one; the match is outlined and
    // scrolled into view. False when the text is nowhere.
    bool Find(const QString& AText, bool AForward = true);
    void ClearFind();
    struct TMatch {
        int Page = 0;             // 0-based
        const TfrxView* View = nullptr;
        int Start = 0, Length = 0;
    };
    // The current match, or nullptr.
    const TMatch* CurrentMatch() const;
    int MatchCount() const { return int(FMatches.size()); }
    // The outline of a match on its page, in page pixels (96 per inch).
    QRectF MatchRect(const TMatch& AMatch) const;

    // Where the page (0-based) lies in the scrolled content, in pixels.
    QRect PageRect(int AIndex) const;
    // The pages (0-based) the last paint drew.
    const QList<int>& PaintedPages() const { return FPaintedPages; }

signals:
    void PageChanged(int APage);
    void ZoomChanged();
    void ReportLaidOut();
    // Another report, or its pages prepared anew.
    void PagesChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void Layout();
    void ApplyFitZoom();
    void UpdatePageFromScroll();
    void ScrollToMatch();
    void SetZoomInternal(double AZoom);

    TfrxReport* FReport = nullptr;
    int FPageNo = 1;
    double FZoom = 1;
    TfrxZoomMode FZoomMode = zmDefault;
    int FLockCount = 0;
    bool FRefreshing = false;
    bool FSettingPage = false;
    THbMouseWheelPreviewOptions FMouseWheelOptions{mwpoScroll, mwpoResize};
    std::vector<int> FTops;       // content y of each page
    int FContentWidth = 0, FContentHeight = 0;
    QString FFindText;
    std::vector<TMatch> FMatches;
    int FMatchIndex = -1;
    QList<int> FPaintedPages;
};

// The page thumbnails of a preview: a click goes to the page; the current
// page is selected. Thumbnails are drawn when first shown and kept.
class THbfrxThumbnails : public QListView {
    Q_OBJECT
public:
    explicit THbfrxThumbnails(THbfrxPreview* APreview, QWidget* parent = nullptr);
    // The pages (0-based) drawn so far.
    const QList<int>& RenderedPages() const;
    void Reset();

private:
    class TModel;
    TModel* FModel;
    QPointer<THbfrxPreview> FPreview;
};
