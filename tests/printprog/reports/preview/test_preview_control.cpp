// The preview control and its page actions, offscreen: navigation, zoom
// (actions, fitting, the wheel keeping the point under the pointer), find
// text, and painting only what is in view.
#include "PreviewTestSupport.h"
#include "printprog/reports/preview/HbFrxActions.h"
#include "printprog/reports/udmFRKomponenty.h"
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A report in a visible preview. The order of the members matters: the application must exist
// before the widget is built, and the preview, which gets only a plain pointer to the report, must
// be destroyed before the report.
struct TShownPreview {
    explicit TShownPreview(std::unique_ptr<TfrxReport> AReport, QSize ASize = QSize(800, 600))
        : App(EnsurePreviewApp()), Report(std::move(AReport))
    {
        Preview.resize(ASize);
        Preview.SetReport(Report.get());
        Preview.show();
        // Lets the show and resize events arrive, so the viewport has its real size before a test
        // measures it.
        QApplication::processEvents();
    }
    QApplication* App;
    std::unique_ptr<TfrxReport> Report;
    THbfrxPreview Preview;
};

// Every page and zoom action bound to one control.
struct TActions {
    explicit TActions(THbfrxPreview* APreview)
    {
        for (THbCustomFrxPreviewAction* a : All())
            a->SetPreview(APreview);
        // Both zoom actions are of one class and differ only in the sign of the scale. Plus keeps
        // its default of 25, which a test below checks.
        Minus.SetZoomScale(-25);
    }
    QList<THbCustomFrxPreviewAction*> All() { return {&First, &Prior, &Next, &Last, &Plus, &Minus}; }
    void Update()
    {
        for (THbCustomFrxPreviewAction* a : All())
            a->Update();
    }
    THbFrxPreviewFirstPageAction First;
    THbFrxPreviewPriorPageAction Prior;
    THbFrxPreviewNextPageAction Next;
    THbFrxPreviewLastPageAction Last;
    THbFrxPreviewZoomAction Plus;
    THbFrxPreviewZoomAction Minus;
};

} // namespace

// First and Prior need a page before the current one, Next and Last a page after it, and the zoom
// needs at least one page.
TEST(PreviewActions, EnabledByTheControlsState)
{
    struct Case {
        const char* name;
        int pages;
        int goTo;
        // first, prior, next, last, zoom
        bool enabled[5];
    } cases[] = {
        {"no pages", 0, 0, {false, false, false, false, false}},
        {"one page", 1, 1, {false, false, false, false, true}},
        {"first of three", 3, 1, {false, false, true, true, true}},
        {"middle of three", 3, 2, {true, true, true, true, true}},
        {"last of three", 3, 3, {true, true, false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TShownPreview p(PlainPages(c.pages));
        // PageNo counts from 1, while PageRect and a match's Page count from 0.
        p.Preview.SetPageNo(c.goTo);
        TActions a(&p.Preview);
        a.Update();
        EXPECT_EQ(a.First.isEnabled(), c.enabled[0]);
        EXPECT_EQ(a.Prior.isEnabled(), c.enabled[1]);
        EXPECT_EQ(a.Next.isEnabled(), c.enabled[2]);
        EXPECT_EQ(a.Last.isEnabled(), c.enabled[3]);
        EXPECT_EQ(a.Plus.isEnabled(), c.enabled[4]);
        EXPECT_EQ(a.Minus.isEnabled(), c.enabled[4]);
    }
    // without a control nothing is enabled, even with a handler
    THbFrxPreviewNextPageAction loose;
    // Enabled by hand first, so that the check can only pass if Update() switches it off.
    loose.setEnabled(true);
    loose.OnExecute = [](THbCustomAction*) {};
    loose.Update();
    EXPECT_FALSE(loose.isEnabled());
}

// The page actions do their work themselves and leave a handler uncalled. The zoom action first
// changes the zoom and then calls the handler, which can therefore read the new value.
TEST(PreviewActions, PageActionsAreHandledAndZoomRunsItsHandlerAfterwards)
{
    TShownPreview p(PlainPages(5));
    TActions a(&p.Preview);
    int called = 0;
    for (THbCustomFrxPreviewAction* x : std::initializer_list<THbCustomFrxPreviewAction*>{&a.First, &a.Prior, &a.Next, &a.Last})
        x->OnExecute = [&](THbCustomAction*) { ++called; };
    // The steps lead from page 1 by Next to 2, Last to 5, Prior to 4 and First back to 1, so each
    // action has a visible effect.
    a.Update();
    a.Next.Execute();
    EXPECT_EQ(p.Preview.PageNo(), 2);
    a.Last.Execute();
    EXPECT_EQ(p.Preview.PageNo(), 5);
    a.Prior.Execute();
    EXPECT_EQ(p.Preview.PageNo(), 4);
    a.First.Execute();
    EXPECT_EQ(p.Preview.PageNo(), 1);
    EXPECT_EQ(called, 0);

    EXPECT_EQ(a.Minus.text(), "Pomniejsz");
    EXPECT_EQ(a.Minus.toolTip(), "Pomniejszenie podglądu raportu");
    EXPECT_EQ(a.Plus.text(), "Powiększ");
    EXPECT_EQ(a.Plus.toolTip(), "Powiększenie podglądu raportu");
    EXPECT_EQ(a.Plus.ZoomScale(), 25);
    // Starts at a value the zoom never has here. If the handler ran too early it would see 1.0,
    // and if it did not run at all 0 would remain.
    double seen = 0;
    a.Minus.OnExecute = [&](THbCustomAction*) { seen = p.Preview.Zoom(); };
    p.Preview.SetZoom(1.0);
    // The scale is in percentage points: 1.0 − 0.25 = 0.75, and Plus brings it back to 1.0.
    a.Minus.Execute();
    EXPECT_DOUBLE_EQ(p.Preview.Zoom(), 0.75);
    EXPECT_DOUBLE_EQ(seen, 0.75);
    a.Plus.Execute();
    EXPECT_DOUBLE_EQ(p.Preview.Zoom(), 1.0);
}

// A fitted page may not be larger than the view, nor much smaller: up to 60 pixels of width or 40
// of height may go to the margins around it.
TEST(PreviewControl, ZoomModesFitThePageToTheView)
{
    TShownPreview p(PlainPages(3), QSize(900, 700));
    const QSize vp = p.Preview.viewport()->size();
    p.Preview.SetZoomMode(zmPageWidth);
    const QRect wide = p.Preview.PageRect(0);
    EXPECT_LE(wide.width(), vp.width());
    EXPECT_GE(wide.width(), vp.width() - 60);
    p.Preview.SetZoomMode(zmWholePage);
    const QRect whole = p.Preview.PageRect(0);
    EXPECT_LE(whole.height(), vp.height());
    EXPECT_GE(whole.height(), vp.height() - 40);
    // a scale leaves the fitting modes
    p.Preview.SetZoom(1.5);
    EXPECT_EQ(p.Preview.ZoomMode(), zmDefault);
    EXPECT_EQ(p.Preview.PageRect(0).width(), qRound(TfrxReportPage::A4()->Width * 1.5));
}

// At 100 % the preview shows a page as poppler renders the PDF the program
// writes of it: the same texts, frames and lines at the same pixels, up to
// the edges of the letters' smoothing.
TEST(PreviewControl, APageAtFullSizeLooksAsPopplerRendersItsPdf)
{
    // Tall enough for an A4 page at 96 dots per inch, about 794 by 1123 pixels, so nearly all of
    // it can be compared.
    TShownPreview p(ThreePageNote(), QSize(900, 1250));
    p.Preview.SetZoom(1.0);
    p.Preview.SetPageNo(2);
    QApplication::processEvents();
    const QImage shown = p.Preview.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // PageRect gives a place in the scrolled content. Taking off the scroll positions turns it
    // into a place in the grabbed picture.
    const QRect page = p.Preview.PageRect(1).translated(-p.Preview.horizontalScrollBar()->value(),
                                                        -p.Preview.verticalScrollBar()->value());

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("lp.pdf"));
    TdmFRKomponenty exports;
    ASSERT_TRUE(exports.Eksportuj(*p.Report, pdf, fePDF, false, false, 1, nullptr, nullptr));
    QProcess pdftoppm;
    // 96 dots per inch matches a zoom of 1.0, so the pictures can be compared without scaling.
    // Only page 2 is drawn, and -singlefile keeps the page number out of the file's name.
    pdftoppm.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-f"),
                                                QStringLiteral("2"), QStringLiteral("-l"), QStringLiteral("2"),
                                                QStringLiteral("-singlefile"), QStringLiteral("-png"), pdf,
                                                dir.filePath(QStringLiteral("poppler"))});
    // Also fails when pdftoppm cannot be started, so the tool has to be installed where the test
    // runs.
    ASSERT_TRUE(pdftoppm.waitForFinished(30000));
    ASSERT_EQ(pdftoppm.exitCode(), 0) << pdftoppm.readAllStandardError().toStdString();
    const QImage theirs = QImage(dir.filePath(QStringLiteral("poppler.png"))).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(theirs.size(), page.size());

    // the part of the page in view: every inked pixel of one picture has ink
    // of the other within 2 pixels (the PDF's positions rounded either way)
    const QRect seen = page.intersected(shown.rect());
    ASSERT_GT(seen.height(), 700);
    const QImage ours = shown.copy(seen);
    // The same area in the page's own coordinates, so that equal x and y in the two pictures mean
    // the same spot on the page.
    const QImage poppler = theirs.copy(seen.translated(-page.topLeft()));
    // Only pixels darker than mid-grey count as ink, which leaves out the faint edges of smoothed
    // letters. A place outside the picture has none, so near may look past the border.
    auto ink = [](const QImage& AImage, int x, int y) {
        return x >= 0 && y >= 0 && x < AImage.width() && y < AImage.height() && qGray(AImage.pixel(x, y)) < 128;
    };
    auto near = [&](const QImage& AImage, int x, int y) {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (ink(AImage, x + dx, y + dy))
                    return true;
        return false;
    };
    qint64 inked = 0, differ = 0;
    for (int y = 0; y < ours.height(); ++y)
        for (int x = 0; x < ours.width(); ++x) {
            // A pixel dark in either picture counts once as inked. It differs only if the other
            // picture has no ink in the 5 by 5 pixels around it, so a shift of up to two pixels is
            // forgiven.
            const bool a = ink(ours, x, y), b = ink(poppler, x, y);
            inked += a || b;
            differ += (a && !near(poppler, x, y)) || (b && !near(ours, x, y));
        }
    // Two blank pictures would agree perfectly, and the share below would divide by zero.
    ASSERT_GT(inked, 5000);  // the texts are there
    // Of 10000 inked pixels at most 99 may differ.
    EXPECT_LT(double(differ) / double(inked), 0.01) << differ << " of " << inked;
}

TEST(PreviewControl, WheelScrollsZoomsOrPassesByModifiers)
{
    TShownPreview p(PlainPages(4));
    p.Preview.SetZoom(1.0);
    const QPoint middle = p.Preview.viewport()->mapToGlobal(QPoint(400, 300));
    struct Case {
        const char* name;
        Qt::KeyboardModifiers keys;
        bool handled;
        bool scrolls;
        bool zooms;
    } cases[] = {
        {"plain", Qt::NoModifier, true, true, false},
        {"Shift", Qt::ShiftModifier, false, false, false},
        {"Ctrl", Qt::ControlModifier, true, false, true},
        {"Ctrl+Shift", Qt::ControlModifier | Qt::ShiftModifier, true, false, true},
        {"Alt", Qt::AltModifier, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        p.Preview.SetZoom(1.0);
        // A place away from the top, so that a scroll in either direction would show.
        p.Preview.verticalScrollBar()->setValue(500);
        const bool handled = p.Preview.DoMouseWheel(c.keys, Qt::NoButton, -120, middle);
        EXPECT_EQ(handled, c.handled);
        // Zooming moves the scroll bar as well, so its movement counts as scrolling only in the
        // cases that do not zoom.
        EXPECT_EQ(p.Preview.verticalScrollBar()->value() != 500 && !c.zooms, c.scrolls);
        EXPECT_EQ(p.Preview.Zoom() != 1.0, c.zooms);
    }
    // Ctrl: half a step per notch
    p.Preview.SetZoom(1.0);
    p.Preview.DoMouseWheel(Qt::ControlModifier, Qt::NoButton, 120, middle);
    EXPECT_DOUBLE_EQ(p.Preview.Zoom(), 1.5);
    // a held button: no scrolling
    EXPECT_FALSE(p.Preview.DoMouseWheel(Qt::NoModifier, Qt::LeftButton, -120, middle));
    // without the options the wheel passes
    p.Preview.SetMouseWheelOptions({});
    EXPECT_TRUE(p.Preview.MouseWheelOptionsStored());
    EXPECT_FALSE(p.Preview.DoMouseWheel(Qt::NoModifier, Qt::NoButton, -120, middle));
    EXPECT_FALSE(p.Preview.DoMouseWheel(Qt::ControlModifier, Qt::NoButton, -120, middle));
}

// Zooming changes the scroll range, so the scroll bars must be moved along or the page would slide
// away under the pointer. The cases try both directions and places off the middle, where a zoom
// about the centre would fail.
TEST(PreviewControl, WheelZoomKeepsThePointUnderThePointer)
{
    TShownPreview p(PlainPages(4), QSize(600, 500));
    auto* hb = p.Preview.horizontalScrollBar();
    auto* vb = p.Preview.verticalScrollBar();
    const int w = p.Preview.viewport()->width();
    struct Case {
        const char* name;
        double zoom;
        QPoint at;  // in the viewport
        int delta;
    } cases[] = {
        {"right edge, in", 3.0, {w - 5, 200}, 120},
        {"left part, in", 3.0, {50, 100}, 120},
        {"middle, out", 3.0, {w / 2, 250}, -120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        p.Preview.SetZoom(c.zoom);
        // Both bars are set well inside their range, so that the new position is not cut off at an
        // end.
        hb->setValue(hb->maximum() / 4);
        vb->setValue(vb->maximum() / 3);
        const double oldH = hb->maximum(), oldV = vb->maximum();
        // where the pointer is, as a share of the scroll range
        const double ux = (hb->value() + c.at.x()) / oldH;
        const double uy = (vb->value() + c.at.y()) / oldV;
        p.Preview.MouseWheelResize(c.delta, p.Preview.viewport()->mapToGlobal(c.at));
        EXPECT_DOUBLE_EQ(p.Preview.Zoom(), c.zoom + (c.delta > 0 ? 0.5 : -0.5));
        // Without a changed range the two checks below would hold even if nothing had been done.
        EXPECT_NE(hb->maximum(), oldH);
        // Scroll positions are whole numbers, so two steps are left for rounding.
        EXPECT_NEAR((hb->value() + c.at.x()) / double(hb->maximum()), ux, 2.0 / hb->maximum());
        EXPECT_NEAR((vb->value() + c.at.y()) / double(vb->maximum()), uy, 2.0 / vb->maximum());
    }
}

// The search ignores case, moves the view to the page of the match and marks the word alone.
// Searching for the same text again goes on to the next match.
TEST(PreviewControl, FindOutlinesTheWordAndMovesOn)
{
    TShownPreview p(ThreePageNote());
    p.Preview.SetZoom(1.0);
    EXPECT_FALSE(p.Preview.Find(QStringLiteral("Nowakowski")));
    EXPECT_EQ(p.Preview.CurrentMatch(), nullptr);

    ASSERT_TRUE(p.Preview.Find(QStringLiteral("kowalski")));
    const THbfrxPreview::TMatch* m = p.Preview.CurrentMatch();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->Page, 1);
    EXPECT_EQ(p.Preview.PageNo(), 2);
    // the outline is the word, inside its memo, not the memo
    const QRectF r = p.Preview.MatchRect(*m);
    const QRectF box(m->View->AbsLeft, m->View->AbsTop, m->View->Width, m->View->Height);
    EXPECT_TRUE(box.adjusted(-1, -1, 1, 1).contains(r)) << r.left() << " " << r.width();
    // The word stands near the end of a long line, so an outline at the memo's left edge or as
    // wide as the memo's 714 would be wrong.
    EXPECT_GT(r.left(), box.left() + 200);
    EXPECT_LT(r.width(), 120);
    EXPECT_GT(r.width(), 40);
    // the match is in view
    const QRect page = p.Preview.PageRect(m->Page);
    // At a zoom of 1.0 report units are pixels, so the match can be added to the page's top
    // without scaling.
    const int y = page.top() + int(r.center().y());
    EXPECT_GE(y, p.Preview.verticalScrollBar()->value());
    EXPECT_LE(y, p.Preview.verticalScrollBar()->value() + p.Preview.viewport()->height());

    // three "Strona"-like words: "List" is on every page; next wraps round
    ASSERT_TRUE(p.Preview.Find(QStringLiteral("List przewozowy")));
    EXPECT_EQ(p.Preview.CurrentMatch()->Page, 1);  // from the current page on
    EXPECT_EQ(p.Preview.MatchCount(), 3);
    p.Preview.Find(QStringLiteral("List przewozowy"));
    EXPECT_EQ(p.Preview.CurrentMatch()->Page, 2);
    p.Preview.Find(QStringLiteral("List przewozowy"));
    EXPECT_EQ(p.Preview.CurrentMatch()->Page, 0);
    // Backwards from the first page the search wraps to the last, as it wrapped from the last to
    // the first before.
    p.Preview.Find(QStringLiteral("List przewozowy"), false);
    EXPECT_EQ(p.Preview.CurrentMatch()->Page, 2);
    EXPECT_EQ(p.Preview.PageNo(), 3);
}

// With 1000 pages, painting or rendering them all would be far too slow. Both the preview and the
// thumbnails must therefore work out which pages are visible, and keep a record that is checked
// here.
TEST(PreviewControl, OnlyPagesInViewArePainted)
{
    TShownPreview p(PlainPages(1000));
    p.Preview.SetZoomMode(zmPageWidth);
    p.Preview.SetPageNo(500);
    p.Preview.grab();
    const QList<int> painted = p.Preview.PaintedPages();
    ASSERT_FALSE(painted.isEmpty());
    EXPECT_LE(painted.size(), 3);
    // Page 500 has the index 499 and stands at the top of the view, so no page before it may be
    // painted.
    EXPECT_EQ(painted.first(), 499);

    THbfrxThumbnails thumbs(&p.Preview);
    thumbs.resize(170, 600);
    thumbs.show();
    QApplication::processEvents();
    thumbs.grab();
    EXPECT_GT(thumbs.RenderedPages().size(), 0);
    EXPECT_LT(thumbs.RenderedPages().size(), 20);
    // a click on a thumbnail goes to its page
    const QModelIndex third = thumbs.model()->index(2, 0);
    // visualRect gives viewport coordinates, so the click goes to the viewport and not to the
    // widget around it. Row 2 is page 3.
    QTest::mouseClick(thumbs.viewport(), Qt::LeftButton, {}, thumbs.visualRect(third).center());
    EXPECT_EQ(p.Preview.PageNo(), 3);
}

// Locks are counted: after two calls of Lock() one Unlock() is not enough, so nested callers can
// each lock and unlock without knowing of one another.
TEST(PreviewControl, LockHoldsRepaintsUntilTheLastUnlock)
{
    TShownPreview p(PlainPages(2));
    p.Preview.Lock();
    p.Preview.Lock();
    EXPECT_FALSE(p.Preview.viewport()->updatesEnabled());
    p.Preview.Unlock();
    EXPECT_TRUE(p.Preview.Locked());
    p.Preview.Unlock();
    EXPECT_FALSE(p.Preview.Locked());
    EXPECT_TRUE(p.Preview.viewport()->updatesEnabled());
    // The count must stop at zero. If it fell to −1, the next Lock() would only bring it back to 0
    // and hold nothing.
    p.Preview.Unlock();  // one too many does nothing
    EXPECT_FALSE(p.Preview.Locked());
}
