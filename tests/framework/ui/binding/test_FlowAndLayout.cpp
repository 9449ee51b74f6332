/*
 * Checks how the flow panel, the layout control and the scroll box place, size and reveal their
 * children. The simpler panel tests call ArrangeControls on an unshown panel and compare exact
 * coordinates. The others show a real form, because resizing, relayout and focus then work through
 * Qt events, and they process events or poll before checking. Expected numbers follow from the
 * child sizes given in each test, so changing a size means working out the results again.
 */
#include "framework/ui/binding/HbDevExpress.LayoutControl.h"
#include "framework/ui/binding/HbDevExpress.ScrollBox.h"
#include "framework/ui/binding/HbFlowPanel.h"
#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "framework/ui/UiTestSupport.h"

namespace {

// The parent owns the child. Qt keeps a child added to an already visible parent hidden until
// show() is called, which matters for panels that are on screen.
QWidget* Child(QWidget* parent, int w, int h)
{
    auto* c = new QWidget(parent);
    c->resize(w, h);
    return c;
}

// Three 50x20 children wrap after the second: in rows 150 exceeds the width of 120, in columns 60
// exceeds the height of 50. Flows from the right or the bottom count back from that edge, so the
// first child lands at x = 120 - 50 = 70 or, in the 100 px panel, at y = 100 - 20 = 80.
TEST(FlowPanelTest, ChildrenFollowTheFlowStyle)
{
    EnsureApp();
    struct Case {
        TFlowStyle style;
        QSize panel;
        QList<QPoint> expected;
    };
    const Case cases[] = {
        {fsLeftRightTopBottom, {120, 100}, {{0, 0}, {50, 0}, {0, 20}}},
        {fsRightLeftTopBottom, {120, 100}, {{70, 0}, {20, 0}, {70, 20}}},
        {fsLeftRightBottomTop, {120, 100}, {{0, 80}, {50, 80}, {0, 60}}},
        {fsRightLeftBottomTop, {120, 100}, {{70, 80}, {20, 80}, {70, 60}}},
        {fsTopBottomLeftRight, {120, 50}, {{0, 0}, {0, 20}, {50, 0}}},
        {fsBottomTopLeftRight, {120, 50}, {{0, 30}, {0, 10}, {50, 30}}},
        {fsTopBottomRightLeft, {120, 50}, {{70, 0}, {70, 20}, {20, 0}}},
    };
    for (const Case& c : cases) {
        TFlowPanel panel;
        panel.resize(c.panel);
        QList<QWidget*> kids{Child(&panel, 50, 20), Child(&panel, 50, 20), Child(&panel, 50, 20)};
        panel.SetFlowStyle(c.style);
        panel.ArrangeControls();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(kids[i]->pos(), c.expected[i]) << int(c.style) << " child " << i;
    }
}

TEST(FlowPanelTest, RowPanelGrowsToItsContentWhenAskedTo)
{
    EnsureApp();
    // Three 100x70 children in 200 px: two rows, content down to 140, so 40
    // below a 100 px panel; the last aligns with a 5 px bottom margin.
    struct Case {
        int height;
        TAutoScaleKind kind;
        int expected;
    };
    // askWhenToSmall only enlarges: 100 becomes 145 but 300 stays. askAllControls also shrinks,
    // from 300 to 145, and askNone keeps 100 although the content needs 145.
    const Case cases[] = {
        {100, askWhenToSmall, 145},
        {300, askWhenToSmall, 300},
        {300, askAllControls, 145},
        {100, askNone, 100},
    };
    for (const Case& c : cases) {
        THbFlowPanel panel;
        panel.resize(200, c.height);
        Child(&panel, 100, 70);
        Child(&panel, 100, 70);
        QWidget* last = Child(&panel, 100, 70);
        TFlowPanel::SetControlMargins(last, QMargins(0, 0, 0, 5));
        panel.ArrangeControls();
        // The extent counts the bottom margin of the last child, 70 + 70 + 5, and is known before
        // any scaling is switched on.
        EXPECT_EQ(panel.ContentExtent(), 145);
        panel.SetAutoScale(c.kind);
        EXPECT_EQ(panel.height(), c.expected) << c.height << " " << int(c.kind);
    }
}

TEST(FlowPanelTest, ShownPanelsKeepTheirContentWhenResized)
{
    EnsureApp();
    // Inside a form, so sizes are set at once (a window's go through the
    // window system).
    QWidget form;
    form.resize(800, 600);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Columns: three 80x60 children in 100 px height, one per column, 240 wide.
    auto& columns = *new THbFlowPanel(&form);
    // Two children would need 120 px of height, so each gets its own column.
    columns.SetFlowStyle(fsTopBottomLeftRight);
    columns.resize(300, 100);
    for (int i = 0; i < 3; ++i)
        Child(&columns, 80, 60);
    columns.show();
    columns.ArrangeControls();
    columns.SetAutoScale(askWhenToSmall);
    EXPECT_EQ(columns.width(), 300);
    // Only the width changes here, to less than the 240 the columns need, and the panel widens
    // itself back to 240.
    columns.resize(200, 100);
    QCoreApplication::processEvents();
    EXPECT_EQ(columns.width(), 240);
    columns.resize(260, 90);  // height changes too: taken as it is
    QCoreApplication::processEvents();
    EXPECT_EQ(columns.size(), QSize(260, 90));

    // Rows: the same width with a smaller height than the content.
    auto& rows = *new THbFlowPanel(&form);
    rows.resize(200, 200);
    for (int i = 0; i < 3; ++i)
        Child(&rows, 100, 70);
    rows.show();
    rows.ArrangeControls();
    rows.SetAutoScale(askWhenToSmall);
    // Three 100x70 children in 200 px make two rows, so the panel returns from 100 to 140.
    rows.resize(200, 100);
    QCoreApplication::processEvents();
    EXPECT_EQ(rows.height(), 140);
    // A child that appears later is laid out and the panel grows to it.
    Child(&rows, 100, 70)->show();
    Child(&rows, 100, 70)->show();
    // Five children make three rows, 3 * 70 = 210. The new layout comes through posted events,
    // hence the polling instead of a direct check.
    QTRY_COMPARE_WITH_TIMEOUT(rows.ContentExtent(), 210, 2000);
    rows.resize(200, 150);
    QCoreApplication::processEvents();
    EXPECT_EQ(rows.height(), 210);
}

// With no margins or spacing the content height is simply the sum of the fixed heights, 60 for two
// widgets and 90 for three. It does not depend on the control's own height of 300.
TEST(LayoutControlTest, BoundsAndLayoutNotificationsWithContentHeight)
{
    EnsureApp();
    QWidget form;
    form.resize(400, 400);
    auto& lc = *new TdxLayoutControl(&form);
    auto* layout = new QVBoxLayout(&lc);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < 2; ++i) {
        auto* w = new QWidget;
        w->setFixedHeight(30);
        layout->addWidget(w);
    }
    lc.resize(200, 300);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(lc.GetContentHeight(), 60);

    QList<int> heightsSeen;
    int bounds = 0;
    QSize sizeAtBounds;
    // The handlers are set after the form is shown and laid out, so the first layout is not
    // recorded.
    lc.OnLayoutChanged = [&](TdxLayoutControl* s) { heightsSeen.append(s->GetContentHeight()); };
    lc.OnBoundsChanged = [&](TdxLayoutControl* s) {
        ++bounds;
        sizeAtBounds = s->size();
    };
    auto* third = new QWidget;
    third->setFixedHeight(30);
    layout->addWidget(third);
    QTRY_VERIFY_WITH_TIMEOUT(!heightsSeen.isEmpty(), 2000);
    EXPECT_EQ(heightsSeen.last(), 90);  // the layout is done when it is told
    // A visible child widget is resized at once, so the bounds are checked without waiting. The
    // handler must already see the new size.
    lc.resize(250, 300);
    EXPECT_GE(bounds, 1);
    EXPECT_EQ(sizeAtBounds, QSize(250, 300));
}

// Both widgets lie below the 200 px high box, at y = 900 and y = 1500. Focusing the layout control
// must leave the scroll position at 0, while focusing the line edit must bring it into view.
TEST(ScrollBoxTest, FocusScrollsIntoViewExceptALayoutControl)
{
    EnsureApp();
    TcxScrollBox box;
    auto* content = new QWidget;
    content->resize(200, 2000);
    auto* layoutControl = new TdxLayoutControl(content);
    layoutControl->setFocusPolicy(Qt::StrongFocus);
    layoutControl->setGeometry(0, 900, 200, 50);
    auto* edit = new QLineEdit(content);
    edit->setGeometry(0, 1500, 200, 25);
    box.setWidget(content);
    box.resize(220, 200);
    box.show();
    box.activateWindow();
    // Keyboard focus is only given inside the active window, so the test cannot go on before
    // activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box));

    layoutControl->setFocus();
    QCoreApplication::processEvents();
    // Without this check the next line would also pass if the focus had never arrived.
    ASSERT_TRUE(layoutControl->hasFocus());
    EXPECT_EQ(box.verticalScrollBar()->value(), 0);

    edit->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(edit->hasFocus());
    // The edit ends at 1525, so showing it in at most 200 px needs a scroll position of at least
    // 1325.
    EXPECT_GT(box.verticalScrollBar()->value(), 1300);
}

}  // namespace
