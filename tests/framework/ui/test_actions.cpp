/*
 * Runs actions through the paths a user or program can take: direct execution, a queued trigger, a
 * shortcut, a periodic update, a permission change, and clicks in a dialog. The fixture brings up
 * the application and the action list unit before each test and tears the unit down after it, so
 * the notifier returned by PermissionActionNotifier() and the cursor stack do not carry over
 * between tests. Permission answers come either from a Provider handed to that notifier or from
 * its default value, and refreshing the notifier passes new answers on to the actions.
 */
#include "UiTestSupport.h"
#include "framework/ui/HbActnList.h"
#include "framework/ui/HbControls.h"
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

class Provider : public TInterfacedObject, public virtual IHbPermissionAppIntf {
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    bool HasPermission(const QString& name) override
    {
        Asked << name;
        return Allowed.contains(name);
    }
    QStringList Asked;
    QStringList Allowed;
};

// Process whose behaviour is supplied by the test. Both functions must be assigned before use,
// because calling an empty std::function throws std::bad_function_call.
class FuncProcess : public THbCustomProcess {
public:
    std::function<void()> Run;
    std::function<bool()> Avail;
    bool Available() override { return Avail(); }
    void Execute() override { Run(); }
};

class Actions : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes gtest skip the test body, so no widget or action is created
        // without an application.
        ASSERT_TRUE(EnsureApp());
        // Cleared on both sides of a test: a cursor count left behind by one test would spoil the
        // cursor checks in the next.
        THbScreenHelper::CursorReset();
        InitHbActnList();
    }
    void TearDown() override
    {
        FinalizeHbActnList();
        THbScreenHelper::CursorReset();
    }
};

TEST_F(Actions, TriggeredAgainDuringItsOwnRunRunsOnce)
{
    THbAction action;
    int runs = 0;
    TCursor cursorInside = crDefault;
    action.OnExecute = [&](THbCustomAction* a) {
        ++runs;
        cursorInside = THbScreenHelper::ShownCursor();
        // The zero timer fires only when messages are pumped, which happens in the wait below
        // while this handler is still running. Passing the action as context drops the call if the
        // action is destroyed first.
        QTimer::singleShot(0, a, [a] { a->trigger(); });
        QTest::qWait(30); // pumps messages: the queued trigger arrives now
    };
    EXPECT_TRUE(action.Execute());
    // The nested trigger is refused, not postponed: a second run after the first had ended would
    // give 2.
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(cursorInside, crHourGlass);
    EXPECT_EQ(THbScreenHelper::ShownCursor(), crDefault);
}

TEST_F(Actions, WithoutTheGuardItRunsAgainAndShowsNoBusyCursor)
{
    THbAction action;
    action.SetPreventDblExecute(false);
    int runs = 0;
    // Starts at a value that is no expected cursor, so crDefault at the end proves that the
    // handler stored it.
    TCursor cursorInside = -99;
    action.OnExecute = [&](THbCustomAction* a) {
        cursorInside = THbScreenHelper::ShownCursor();
        // Only the first run queues another trigger, otherwise every run would nest a further one.
        // The second run happens inside the first one's wait, so runs ends at 2 and cursorInside
        // holds what the nested run saw.
        if (++runs == 1) {
            QTimer::singleShot(0, a, [a] { a->trigger(); });
            QTest::qWait(30);
        }
    };
    action.Execute();
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(cursorInside, crDefault);
}

TEST_F(Actions, FailureReleasesCursorAndGuard)
{
    THbAction action;
    int runs = 0;
    action.OnExecute = [&](THbCustomAction*) {
        ++runs;
        throw Exception(QStringLiteral("x"));
    };
    // The exception passes through Execute to the caller, and the busy cursor must already be
    // released by then.
    EXPECT_THROW(action.Execute(), Exception);
    EXPECT_EQ(THbScreenHelper::CursorCount(), 0);
    EXPECT_THROW(action.Execute(), Exception);
    // The second call reached the handler again, which shows that the guard was cleared although
    // the first run ended in an exception.
    EXPECT_EQ(runs, 2);
}

TEST_F(Actions, SuspendedShortcutsDoNotRun)
{
    THbActionList list;
    THbAction action;
    list.AddAction(&action);
    int runs = 0;
    action.OnExecute = [&](THbCustomAction*) { ++runs; };
    EXPECT_TRUE(action.HandleShortCut());
    action.SetShortcutSuspend(true);
    EXPECT_FALSE(action.HandleShortCut());
    action.SetShortcutSuspend(false);
    // The action's own flag is clear at this point, so the refusal comes from the list alone.
    list.SetShortcutSuspend(true);
    EXPECT_FALSE(action.HandleShortCut());
    list.SetShortcutSuspend(false);
    // Unlike SetShortcutSuspend on the list, this call sets the flag on the actions themselves, as
    // the next check reads back.
    list.SetActionsShortCutSuspend(true);
    EXPECT_TRUE(action.ShortcutSuspend());
    // Only the first HandleShortCut ran the handler; the two refused ones left the count at 1.
    EXPECT_EQ(runs, 1);
}

TEST_F(Actions, PermissionNameTakesTheListPrefix)
{
    IPtr<Provider> p(new Provider());
    // The notifier gets its own reference to the same object, while p stays with the test so that
    // it can read Asked and change Allowed.
    PermissionActionNotifier()->SetPermissionAppIntf(IPtr<IHbPermissionAppIntf>(p.get()));
    THbActionList list;
    list.PermissionOptions().Prefix = QStringLiteral("Wagony.");
    THbPermissionAction action;
    list.AddAction(&action);
    struct Case {
        bool usePrefix;
        TActionList* list;
        const char* asked;
    } cases[] = {{true, &list, "Wagony.Usun"}, {false, &list, "Usun"}};
    for (const Case& c : cases) {
        p->Asked.clear();
        action.PermissionOptions().SetOptions(QStringLiteral("Usun"), c.usePrefix);
        action.RefreshPermission();
        ASSERT_FALSE(p->Asked.isEmpty());
        // The last name is compared, so an earlier question within the same pass does not matter.
        EXPECT_EQ(p->Asked.last(), QString::fromUtf8(c.asked));
    }
    // A plain TActionList has no permission options, so asking for a prefix adds nothing and the
    // name goes out as it is.
    TActionList plain;
    THbPermissionAction other;
    plain.AddAction(&other);
    other.PermissionOptions().SetOptions(QStringLiteral("Druk"), true);
    p->Asked.clear();
    other.RefreshPermission();
    EXPECT_EQ(p->Asked.last(), QStringLiteral("Druk"));
}

TEST_F(Actions, DefaultAnswerFalseDisablesAllAndHidesThoseNotVisible)
{
    THbActionList list;
    // Three cases follow: inList takes this setting from the list, ownVisible overrides it with
    // its own, and plain belongs to no list and stays visible when refused.
    list.PermissionOptions().VisibleIfNotAllowed = false;
    THbPermissionAction inList, ownVisible, plain;
    list.AddAction(&inList);
    list.AddAction(&ownVisible);
    ownVisible.PermissionOptions().SetVisibleIfNotAllowed(true);
    EXPECT_TRUE(inList.Allowed());
    // No provider is set in this test, so the default value is the answer for every action, and
    // changing it reaches existing actions at once.
    PermissionActionNotifier()->SetDefaultPermissionValue(false);
    for (THbPermissionAction* a : {&inList, &ownVisible, &plain}) {
        EXPECT_FALSE(a->Allowed());
        EXPECT_FALSE(a->isEnabled());
    }
    EXPECT_FALSE(inList.isVisible());
    EXPECT_TRUE(ownVisible.isVisible());
    EXPECT_TRUE(plain.isVisible());
    // Re-allowing leaves them disabled until the program enables them.
    PermissionActionNotifier()->SetDefaultPermissionValue(true);
    EXPECT_TRUE(plain.Allowed());
    EXPECT_FALSE(plain.isEnabled());
    plain.SetEnabled(true);
    EXPECT_TRUE(plain.isEnabled());
}

TEST_F(Actions, RefusedActionStaysDisabledThroughUpdates)
{
    THbPermissionAction action;
    int enables = 0;
    action.OnUpdate = [&](THbCustomAction* a) {
        ++enables;
        a->SetEnabled(true);
    };
    action.OnExecute = [](THbCustomAction*) {};
    // Refused before the change counter is connected, so the signal from disabling the action is
    // not counted.
    action.SetAllowed(false);
    int changes = 0;
    QObject::connect(&action, &QAction::changed, [&] { ++changes; });
    action.Update();
    action.Update();
    EXPECT_FALSE(action.isEnabled());
    // A refused action never gets as far as OnUpdate, so a handler that enables it unconditionally
    // cannot switch it back on.
    EXPECT_EQ(enables, 0);
    EXPECT_EQ(changes, 0); // already disabled: no flicker per update
    // Enabling it directly is held back by the refusal as well.
    action.SetEnabled(true);
    EXPECT_FALSE(action.isEnabled());
}

TEST_F(Actions, ProviderRefusalCannotBeWidened)
{
    IPtr<Provider> p(new Provider());
    PermissionActionNotifier()->SetPermissionAppIntf(IPtr<IHbPermissionAppIntf>(p.get()));
    THbPermissionAction action;
    // Setting the name is enough to get an answer; no refresh is called, and the empty Allowed
    // list gives a refusal.
    action.PermissionOptions().SetPermissionName(QStringLiteral("Edycja"));
    EXPECT_FALSE(action.Allowed());
    try {
        action.SetAllowed(true);
        // Reached only if the assignment did not raise.
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Niedozwolona modyfikacja uprawnienia."));
    }
    EXPECT_FALSE(action.Allowed());
    p->Allowed << QStringLiteral("Edycja");
    // Makes the actions ask again; the provider now finds "Edycja" in its list, so the same action
    // becomes allowed.
    PermissionActionNotifier()->RefreshPermissionActions();
    EXPECT_TRUE(action.Allowed());
    action.SetAllowed(false); // narrowing is always possible
    EXPECT_FALSE(action.Allowed());
}

TEST_F(Actions, SecondNotifierIsRefused)
{
    try {
        // InitHbActnList in SetUp already created the one notifier, so this constructor has to
        // raise.
        THbPermissionActionNotifier second;
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(),
                  QStringLiteral("Obiekt klasy THbPermissionActionNotifier istnieje już w bieżącej instancji aplikacji."));
    }
    // The failed construction must not clear the registration of the first notifier.
    EXPECT_NE(PermissionActionNotifier(), nullptr);
}

TEST_F(Actions, ProcessActionWithoutProcessOrHandlerIsDisabled)
{
    THbPermissionProcessAction action;
    action.Update();
    EXPECT_FALSE(action.isEnabled());
    int ran = 0;
    bool available = true;
    auto* proc = new FuncProcess();
    proc->Run = [&] { ++ran; };
    proc->Avail = [&] { return available; };
    action.SetProcess(proc);
    // The first Update left the action disabled, so it is enabled by hand before the process is
    // consulted.
    action.SetEnabled(true);
    action.Update();
    EXPECT_TRUE(action.isEnabled());
    EXPECT_TRUE(action.Execute());
    EXPECT_EQ(ran, 1);
    available = false;
    // Availability is read anew on each update, so changing the captured flag is enough to disable
    // the action.
    action.Update();
    EXPECT_FALSE(action.isEnabled());

    THbPermissionProcessIntfAction intf;
    intf.Update();
    EXPECT_TRUE(intf.isEnabled()); // no process: Allowed and the current state
    // Being enabled does not mean there is something to run: without a process Execute reports
    // false.
    EXPECT_FALSE(intf.Execute());
}

TEST_F(Actions, DialogActionClosesTheUndockedParentForm)
{
    QDialog outer;
    auto* inner = new QDialog(&outer); // a form docked inside another control
    // Without window flags the inner dialog is an ordinary child. Closing it would not end
    // outer.exec(), so the action must walk past it to the outer form.
    inner->setWindowFlags(Qt::Widget);
    auto* button = new QPushButton(inner);
    auto* layout = new QVBoxLayout(&outer);
    layout->addWidget(inner);
    TDialogActionOK ok(&outer);
    EXPECT_EQ(ok.text(), QStringLiteral("OK"));
    EXPECT_FALSE(ok.DisableIfNoHandler());
    QObject::connect(button, &QPushButton::clicked, [&] { ok.ExecuteTarget(button); });
    // Must be set before exec(), which blocks; the callback then runs while the dialog is open.
    OnNextModal([&](QWidget*) {
        QTest::mouseClick(button, Qt::LeftButton);
        // If the click did not close the form, the result -1 ends exec() and fails the comparison
        // with 1 below.
        if (outer.isVisible())
            outer.done(-1); // never hang the suite
    });
    EXPECT_EQ(outer.exec(), 1);
    TDialogActionCancel cancel;
    // The modal result is 2, not QDialog's own Rejected, which is 0.
    EXPECT_EQ(cancel.ModalResult, 2);
    EXPECT_TRUE(cancel.Cancel);
    EXPECT_EQ(cancel.toolTip(), QStringLiteral("Zamknięcie okienka i anulowanie wykonanych zmian."));
}

TEST_F(Actions, HelpActionFollowsTheFocusedControlsContext)
{
    QWidget form;
    SetControlHelpContext(&form, 120);
    // Neither the panel nor the edit has a context of its own, so the 120 found later can only
    // come from the form.
    auto* panel = new QWidget(&form);
    auto* edit = new QLineEdit(panel);
    form.show();
    QApplication::setActiveWindow(&form);
    edit->setFocus();
    // Lets the activation and focus change take effect before the action looks for the focused
    // control.
    QApplication::processEvents();
    EXPECT_EQ(ControlHelpContext(edit), 120);
    THbHelpContextAction help;
    help.UpdateActionActive = true;
    help.UpdateTarget();
    EXPECT_TRUE(help.isEnabled());
    int asked = -1;
    SetHelpContextHandler([&](int c) { asked = c; });
    help.ExecuteTarget();
    EXPECT_EQ(asked, 120);
    // Zero means no context: the search from the edit up to the form finds nothing, and the action
    // is disabled.
    SetControlHelpContext(&form, 0);
    help.UpdateTarget();
    EXPECT_FALSE(help.isEnabled());
    // The handler is global and refers to a local variable, so it must be removed before the test
    // returns.
    SetHelpContextHandler(nullptr);
}

} // namespace
