/*
 * Checks how a panel moves and resizes its children when its size or font changes.
 * ReadControlsData records the children's bounds together with the panel's size as a base, and the
 * items in ControlsData hold the rules for each direction. A later resize works from that base and
 * not from the previous result, so the usual order is to lay out, read, set rules and then resize.
 * Further tests cover focus, enabling, item order, and the auto-size decision, which passes from
 * the control's own property through a process-wide group to the panel's event.
 */
#include "framework/ui/stores/HbPanel.h"
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

#include "framework/ui/UiTestSupport.h"

namespace {

// One set of rules and the bounds it should give. The setup runs after the child was read and
// before the panel doubles in size.
struct PanelCase {
    const char* name;
    std::function<void(TControlDataItem*)> setup;
    QRect expected;
};

TEST(HbPanelTest, ResizeScalesChildrenByTheirRules)
{
    EnsureApp();
    // The base is 10,10 with a size of 50 by 20, and both directions double. A right anchor with
    // fixed width scales the right edge, 60 to 120, and subtracts 50, giving 70. Without
    // horizontal moving the left edge stays at 10 and the width stretches to 120 - 10 = 110. A
    // bottom anchor with fixed height takes 30 to 60 and subtracts 20, giving 40.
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
        // Must follow the layout above, since the child's bounds and the panel's 200 by 100 become
        // the base at this moment.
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
    // The child has not been read yet. It is taken in with the old 200 by 100 as its base before
    // scaling; measured against the new size it would have stayed at 10,10.
    panel.resize(400, 200);
    EXPECT_EQ(child->geometry(), QRect(20, 20, 100, 40));
    delete child;
    // Reading again drops the item of the deleted child.
    panel.ReadControlsData();
    EXPECT_EQ(panel.ControlsData().Count(), 0);
}

// Both properties are views of one setting: turning the flag on selects the right anchor, and
// choosing another anchor turns the flag off.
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
        // A control that is not among the panel's items raises, and the message names it by its
        // object name.
        panel.ChangeControlData(&stranger);
        ADD_FAILURE();
    } catch (const ERangeError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Nie znaleziono kontrolki o nazwie: Obcy"));
    }
}

// Counts how often the panel reads its children. The method is virtual, so the panel's own calls
// are counted as well as those of the test.
class TCountingPanel : public THbPanel {
public:
    using THbPanel::THbPanel;
    int Reads = 0;
    void ReadControlsData() override
    {
        ++Reads;
        THbPanel::ReadControlsData();
    }
};

TEST(HbPanelTest, OwnAndParentFontChangesRecentreOnceAndReadAgain)
{
    EnsureApp();
    for (bool fromParent : {false, true}) {
        QWidget container;
        auto* panel = new TCountingPanel(&container);
        panel->setGeometry(0, 0, 200, 100);
        container.resize(200, 100);
        container.show();
        auto* child = new QWidget(panel);
        child->setObjectName(QStringLiteral("Srodek"));
        child->setGeometry(50, 40, 40, 20);
        panel->ReadControlsData();
        panel->ControlsData().Items(0)->SetAnchorHorizontal(ahCenter);
        child->resize(20, 20);  // narrower than its base: centred between 50 and 90
        // Leaves out the explicit read above, so that the count covers the font change alone.
        panel->Reads = 0;
        QFont f = container.font();
        // The size has to differ, because setting an equal font changes nothing and causes no
        // event.
        f.setPointSize(f.pointSize() + 3);
        if (fromParent)
            container.setFont(f);
        else
            panel->setFont(f);
        // The base runs from 50 to 90 with its centre at 70, so a width of 20 puts the left edge
        // at 60.
        EXPECT_EQ(child->geometry(), QRect(60, 40, 20, 20)) << fromParent;
        EXPECT_EQ(panel->Reads, 1) << fromParent;
        EXPECT_EQ(panel->ControlsData().Items(0)->Control(), child);
    }
}

TEST(HbPanelTest, DisablingThePanelTellsEveryChild)
{
    EnsureApp();
    THbPanel panel;
    auto* edit = new QLineEdit(&panel);
    panel.show();
    panel.setEnabled(false);
    EXPECT_FALSE(edit->isEnabled());
    panel.setEnabled(true);
    EXPECT_TRUE(edit->isEnabled());
}

// The label takes no keyboard focus by default and the first edit is disabled, which makes the
// third child the first candidate. Focus starts on an edit outside the panel, so the call really
// has to move it.
TEST(HbPanelTest, SetFocusGoesToTheFirstChildThatTakesIt)
{
    EnsureApp();
    QWidget form;
    auto* before = new QLineEdit(&form);
    auto* panel = new THbPanel(&form);
    new QLabel(QStringLiteral("Nazwa"), panel);
    auto* disabled = new QLineEdit(panel);
    disabled->setEnabled(false);
    auto* target = new QLineEdit(panel);
    auto* after = new QLineEdit(&form);
    form.show();
    before->setFocus();
    panel->SetFocus();
    // The form remembers its focus child even when its window is not active, which hasFocus() on
    // the edit would require.
    EXPECT_EQ(form.focusWidget(), target);
    (void)after;
}

// Says auto-size for widgets of one name and records the flag it was given.
class TNamedAutoSize : public TInterfacedObject, public virtual IHbControlAutoSizeInfo {
public:
    explicit TNamedAutoSize(QString name) : FName(std::move(name)) {}
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    void IsAutoSize(QWidget* control, bool& AAutoSize) override
    {
        // Noted before the flag is changed, so Seen shows what the earlier members left. For other
        // names the flag passes through untouched.
        Seen.append(AAutoSize);
        if (control->objectName() == FName)
            AAutoSize = true;
    }
    QList<bool> Seen;

private:
    QString FName;
};

TEST(HbPanelTest, AutoSizeFromOwnPropertyGroupAndEvent)
{
    EnsureApp();
    RegisterHbPanelTypes();
    IPtr<IHbControlAutoSizeInfoGroup> group = FMCreateInterface<IHbControlAutoSizeInfoGroup>();
    ASSERT_TRUE(group);
    EXPECT_EQ(group.get(), FMCreateInterface<IHbControlAutoSizeInfoGroup>().get());  // one process-wide group
    // The plain pointers are for reading Seen later; the group takes the objects as interface
    // references.
    auto* first = new TNamedAutoSize(QStringLiteral("ZGrupy"));
    auto* second = new TNamedAutoSize(QString());
    group->Add(IPtr<IHbControlAutoSizeInfo>(first));
    group->Add(IPtr<IHbControlAutoSizeInfo>(second));

    struct Case {
        const char* name;
        bool ownProperty;
        bool eventSaysNo;
        int expectedWidth;  // auto-size keeps the current 30, else the base 50
    };
    const Case cases[] = {
        {"Zwykla", false, false, 50},
        {"Wlasna", true, false, 30},
        {"ZGrupy", false, false, 30},
        {"ZGrupy", false, true, 50},
    };
    // The deciding steps run in a fixed order: own property, group members, then the event. The
    // last case shows that the event can overrule a yes from the group.
    for (const Case& c : cases) {
        THbPanel panel;
        panel.resize(200, 100);
        panel.show();
        auto* child = new QWidget(&panel);
        child->setObjectName(QString::fromLatin1(c.name));
        if (c.ownProperty)
            child->setProperty("AutoSize", true);
        child->setGeometry(10, 10, 50, 20);
        panel.ReadControlsData();
        panel.ControlsData().Items(0)->SetResizeOnWidth(false);
        if (c.eventSaysNo)
            panel.OnControlIsAutoSize = [](THbPanel*, QWidget*, bool& a) { a = false; };
        // Makes the current width differ from the base of 50, so the width after the resize tells
        // which of the two was used.
        child->resize(30, 20);
        // Drops the calls made during setup; the last entry then belongs to the resize below.
        second->Seen.clear();
        panel.resize(400, 200);
        EXPECT_EQ(child->width(), c.expectedWidth) << c.name << c.eventSaysNo;
        // The second member gets what the first one left.
        ASSERT_FALSE(second->Seen.isEmpty()) << c.name;
        // The event's refusal does not show here, because the group is asked before the event
        // runs.
        EXPECT_EQ(second->Seen.last(), c.ownProperty || QString::fromLatin1(c.name) == QLatin1String("ZGrupy")) << c.name;
    }
    UnregisterHbPanelTypes();
    // After unregistering, asking with false as the second argument gives an empty pointer.
    EXPECT_FALSE(FMCreateInterface<IHbControlAutoSizeInfoGroup>(nullptr, false));
}

TEST(HbPanelTest, ItemsAreOrderedByClassAndControlNameIgnoringCase)
{
    EnsureApp();
    THbPanel panel;
    panel.resize(200, 100);
    for (const char* name : {"b", "A", "c"})
        (new QWidget(&panel))->setObjectName(QString::fromLatin1(name));
    (new QLabel(&panel))->setObjectName(QStringLiteral("z"));
    panel.ReadControlsData();
    QStringList names;
    for (int i = 0; i < panel.ControlsData().Count(); ++i) {
        names.append(panel.ControlsData().Items(i)->ControlName());
        EXPECT_EQ(panel.ControlsData().Items(i)->Index(), i);
    }
    // The class name sorts first, so the QLabel "z" leads the QWidgets. Within a class, case is
    // ignored: a plain comparison would agree here, but the order of creation was b, A, c.
    EXPECT_EQ(names, (QStringList{QStringLiteral("z"), QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("c")}));
    EXPECT_EQ(panel.ControlsData().Items(1)->DisplayName(), QStringLiteral("QWidget - A"));
}

}  // namespace
