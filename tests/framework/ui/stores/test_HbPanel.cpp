#include "framework/ui/stores/HbPanel.h"
#include <QApplication>
#include <gtest/gtest.h>

namespace {

void EnsureApp()
{
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance())
        new QApplication(argc, argv);
}

struct PanelCase {
    const char* name;
    std::function<void(TControlDataItem*)> setup;
    QRect expected;
};

TEST(HbPanelTest, ResizeScalesChildrenByTheirRules)
{
    EnsureApp();
    const PanelCase cases[] = {
        {"defaults", [](TControlDataItem*) {}, QRect(20, 20, 100, 40)},
        {"no width resize", [](TControlDataItem* i) { i->SetResizeOnWidth(false); }, QRect(20, 20, 50, 40)},
        {"right anchor", [](TControlDataItem* i) { i->SetResizeOnWidth(false); i->SetAnchorHorizontal(ahRight); }, QRect(70, 20, 50, 40)},
        {"no horizontal move", [](TControlDataItem* i) { i->SetMoveHorizontal(false); }, QRect(10, 20, 110, 40)},
        {"bottom anchor fixed height", [](TControlDataItem* i) { i->SetResizeOnHeight(false); i->SetAnchorVertical(avBottom); }, QRect(20, 40, 100, 20)},
    };
    for (const PanelCase& c : cases) {
        THbPanel panel;  // shown: Qt delivers resizes of hidden widgets only when they show
        panel.resize(200, 100);
        panel.show();
        auto* child = new QWidget(&panel);
        child->setObjectName(QStringLiteral("Child"));
        child->setGeometry(10, 10, 50, 20);
        panel.ReadControlsData();
        ASSERT_EQ(panel.ControlsData().Count(), 1);
        c.setup(panel.ControlsData().Items(0));
        panel.resize(400, 200);
        EXPECT_EQ(child->geometry(), c.expected) << c.name;
        // The base stays, so going back gives the original bounds exactly.
        panel.resize(200, 100);
        if (QString::fromLatin1(c.name) == QLatin1String("defaults")) {
            EXPECT_EQ(child->geometry(), QRect(10, 10, 50, 20));
        }
    }
}

TEST(HbPanelTest, ChildrenAddedLaterAreReadAtTheOldSize)
{
    EnsureApp();
    THbPanel panel;
    panel.resize(200, 100);
    panel.show();
    auto* child = new QWidget(&panel);
    child->setGeometry(10, 10, 50, 20);
    panel.resize(400, 200);
    EXPECT_EQ(child->geometry(), QRect(20, 20, 100, 40));
    delete child;
    panel.ReadControlsData();
    EXPECT_EQ(panel.ControlsData().Count(), 0);
}

TEST(HbPanelTest, ToRightSideAndAnchorFollowEachOther)
{
    TControlDataItem item;
    item.SetToRightSide(true);
    EXPECT_EQ(item.AnchorHorizontal(), ahRight);
    item.SetAnchorHorizontal(ahCenter);
    EXPECT_FALSE(item.ToRightSide());
}

TEST(HbPanelTest, ChangeControlDataOfAStrangerRaises)
{
    EnsureApp();
    THbPanel panel;
    QWidget stranger;
    stranger.setObjectName(QStringLiteral("Obcy"));
    try {
        panel.ChangeControlData(&stranger);
        ADD_FAILURE();
    } catch (const ERangeError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Nie znaleziono kontrolki o nazwie: Obcy"));
    }
}

}  // namespace
