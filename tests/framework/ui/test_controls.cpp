/*
 * Tests helpers that work on plain Qt widgets: color shades, list and radio selection, help
 * context, cascaded enabling and docking. Many of them walk the parent chain, so the tests build
 * small trees of form, panel and edit and compare what is found at each level. Tags and help
 * contexts are attached to widgets from outside through SetControlTag and SetControlHelpContext.
 * The last part sends a context menu event to an edit and checks that a command can extend its
 * menu.
 */
#include "UiTestSupport.h"
#include "framework/ui/HbControls.h"
#include <QDialog>
#include <QGroupBox>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

TEST(Controls, ChangeColorDarkensLightAndBrightensDark)
{
    // A shift of 20 percent towards black takes 255 to 204, which is CC; for black the same shift
    // goes upwards, from 0 to 51, which is 33.
    EXPECT_EQ(ChangeColor(0xFFFFFF, 20), 0xCCCCCC);
    EXPECT_EQ(ChangeColor(0x000000, 20), 0x333333);
}

TEST(Controls, RowColorEvenShadeKeptUntilColorIsSetAgain)
{
    // The first color is for odd rows, the second for selected ones, and the final 10 is the
    // percentage used to derive the even shades.
    TRowColor rc(0xF0F0F0, 0x800000, 0, 0, 0, 0, 10);
    EXPECT_EQ(rc.ColorOdd(), 0xF0F0F0);
    EXPECT_EQ(rc.ColorEven(), ChangeColor(0xF0F0F0, 10));
    EXPECT_LT(rc.ColorEven() & 0xFF, 0xF0); // darker
    EXPECT_EQ(rc.ColorSelEven(), ChangeColor(0x800000, 10));
    const TColor even = rc.ColorEven();
    // The even shade is stored, not worked out on each call, so a new factor has no effect until
    // SetColor derives it again, even from the same color.
    rc.SetFactor(30);
    EXPECT_EQ(rc.ColorEven(), even);
    rc.SetColor(0xF0F0F0);
    EXPECT_EQ(rc.ColorEven(), ChangeColor(0xF0F0F0, 30));
}

TEST(Controls, ListBoxFocusedAmongSelected)
{
    ASSERT_TRUE(EnsureApp());
    QListWidget list;
    list.setSelectionMode(QAbstractItemView::MultiSelection);
    for (int i = 0; i < 9; ++i)
        list.addItem(QString::number(i));
    for (int i : {2, 5, 7})
        list.item(i)->setSelected(true);
    // NoUpdate moves the current row without touching the selection, which stays at 2, 5 and 7.
    list.setCurrentRow(5, QItemSelectionModel::NoUpdate);
    // The result is a position among the selected rows, counted from 1: row 5 is the second of 2,
    // 5, 7. A current row that is not selected gives -1.
    EXPECT_EQ(ListBoxFocusedSelected(&list), 2);
    list.setCurrentRow(3, QItemSelectionModel::NoUpdate);
    EXPECT_EQ(ListBoxFocusedSelected(&list), -1);
    // The reverse way: the third selected row is row 7.
    ListBoxSelectedSetFocused(&list, 3);
    EXPECT_EQ(list.currentRow(), 7);
    ListBoxSelectedSetFocused(&list, 4); // fewer selected: nothing
    EXPECT_EQ(list.currentRow(), 7);
}

TEST(Controls, RadioGroupByTags)
{
    ASSERT_TRUE(EnsureApp());
    QGroupBox group;
    // An empty group and a group with nothing checked both answer -1.
    EXPECT_EQ(RadioGroupGetChecked(&group), -1);
    for (int tag : {10, 20, 30})
        SetControlTag(new QRadioButton(&group), tag);
    EXPECT_EQ(RadioGroupGetChecked(&group), -1);
    RadioGroupSetChecked(&group, 20);
    EXPECT_EQ(RadioGroupGetChecked(&group), 20);
    // No button carries this tag, so the earlier choice stays.
    RadioGroupSetChecked(&group, 99);
    EXPECT_EQ(RadioGroupGetChecked(&group), 20);
}

TEST(Controls, HelpContextComesFromTheFirstParentThatHasOne)
{
    ASSERT_TRUE(EnsureApp());
    QWidget form;
    SetControlHelpContext(&form, 120);
    auto* panel = new QWidget(&form);
    auto* edit = new QLineEdit(panel);
    EXPECT_EQ(ControlHelpContext(edit), 120);
    // A control's own context wins over those of its parents.
    SetControlHelpContext(edit, 7);
    EXPECT_EQ(ControlHelpContext(edit), 7);
    // The list begins with the control itself and runs outwards to the form.
    EXPECT_EQ(ControlParents(edit), (QList<QWidget*>{edit, panel, &form}));
    EXPECT_EQ(FindParentForm(edit, false), &form);
}

TEST(Controls, EnabledCascadeLeavesTheControlItself)
{
    ASSERT_TRUE(EnsureApp());
    QWidget form;
    auto* panel = new QWidget(&form);
    auto* edit = new QLineEdit(panel);
    // Only the descendants are disabled; the form passed in keeps its own state.
    SetEnabledCascade(&form, false);
    EXPECT_TRUE(form.isEnabled());
    EXPECT_FALSE(panel->isEnabled());
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_FALSE(ControlEnabledWithParents(edit));
    SetEnabledCascade(&form, true);
    EXPECT_TRUE(ControlEnabledWithParents(edit));
}

TEST(Controls, DockAsClientFillsTheSiteAndIsNoLongerAWindow)
{
    ASSERT_TRUE(EnsureApp());
    QWidget main;
    auto* site = new QWidget(&main);
    site->setGeometry(10, 10, 300, 200);
    main.resize(400, 300);
    main.show();
    // The second pass docks a hidden form, which must become a child of the site without being
    // shown.
    for (bool visible : {true, false}) {
        auto* form = new QDialog;  // a form of its own until docked
        auto* edit = new QLineEdit(form);
        ControlDockAsClient(form, site, visible);
        EXPECT_FALSE(form->isWindow());
        EXPECT_EQ(form->parentWidget(), site);
        EXPECT_EQ(form->isVisible(), visible);
        EXPECT_EQ(FindParentForm(edit, false), &main);  // docked forms are skipped
        if (visible) {
            // Applies the layout at once; otherwise the geometry would change only when a later
            // event is processed.
            site->layout()->activate();
            // Starts at 0,0 in the site's coordinates and takes its full size, so the layout
            // leaves no margins.
            EXPECT_EQ(form->geometry(), QRect(0, 0, 300, 200));
            site->resize(360, 240);
            site->layout()->activate();
            EXPECT_EQ(form->size(), QSize(360, 240));
        }
        // Deleting the form takes it out of the site, so the next pass docks into an empty one.
        delete form;
    }
}

// Refuses exactly the control it reports through GetControl, so asking for availability through
// that control has to fail.
class RefusingProcess : public THbCustomControlProcess {
public:
    QWidget Control;
    int Executed = 0;
    bool AvailableTarget(QObject* t) override { return t != &Control; }
    void ExecuteTarget(QObject*) override { ++Executed; }
    QObject* GetControl() override { return &Control; }
};

TEST(Controls, ControlProcessRefusedByItsTargetDoesNothing)
{
    ASSERT_TRUE(EnsureApp());
    RefusingProcess p;
    // The object lives on the stack, so reference counting must not decide when it is destroyed.
    p.RemoveReferenceCount();
    EXPECT_FALSE(p.Available());
    // Execute has to check the target by itself; the counter would show a run that ignored the
    // refusal.
    p.Execute();
    EXPECT_EQ(p.Executed, 0);
}

} // namespace

#include "framework/ui/HbContextMenu.h"
#include <QContextMenuEvent>
#include <QMenu>

namespace {

// Counts the context menu events it receives and records the menu texts as they stand after its
// own item was added.
class AddingCommand : public TInterfacedObject, public virtual IHbContextMenuCommand {
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    void Execute(QWidget*, QEvent* e) override
    {
        if (e->type() == QEvent::ContextMenu)
            ++ContextEvents;
    }
    void PrepareContextMenu(QWidget*, QMenu* menu) override
    {
        menu->addAction(QStringLiteral("Wstaw numer wagonu"));
        // Taken after adding, so the command's item comes last and the edit's standard items stand
        // before it. Separators are left out, so the size counts real entries only.
        Texts.clear();
        for (QAction* a : menu->actions())
            if (!a->isSeparator())
                Texts << a->text();
    }
    int ContextEvents = 0;
    QStringList Texts;
};

TEST(ContextMenu, CommandAddsItsItemsToTheStandardMenu)
{
    ASSERT_TRUE(EnsureApp());
    QLineEdit edit;
    edit.show();
    IPtr<AddingCommand> cmd(new AddingCommand());
    THbContextMenuCustomItems items(&edit, IPtr<IHbContextMenuCommand>(cmd.get()));
    // Queued before the event is sent, because an open menu can keep sendEvent from returning; the
    // timer closes it so that the test can go on.
    QTimer::singleShot(50, [&] {
        if (items.CurrentMenu())
            items.CurrentMenu()->close();
    });
    // The event carries the same point twice, in the edit's coordinates and in screen coordinates.
    QContextMenuEvent ev(QContextMenuEvent::Mouse, QPoint(2, 2), edit.mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(&edit, &ev);
    EXPECT_EQ(cmd->ContextEvents, 1);
    ASSERT_FALSE(cmd->Texts.isEmpty());
    EXPECT_EQ(cmd->Texts.last(), QStringLiteral("Wstaw numer wagonu"));
    EXPECT_GT(cmd->Texts.size(), 1); // the edit's own items stay
}

} // namespace
