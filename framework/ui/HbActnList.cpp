/*
 * Runs actions, keeps their enabled and visible state, and ties them to permissions. A trigger or
 * shortcut ends in Execute, which asks the list's handler, then the action's own, then the
 * built-in default. UpdateAction takes a similar path to refresh the state. Permission actions
 * register with one global notifier, which pushes a new verdict to them whenever its permission
 * source or default changes. The notifier must exist before such an action is created, because the
 * action looks for it in its constructor alone.
 */
#include "framework/ui/HbActnList.h"
#include "framework/ui/HbControls.h"
#include "platform/rtl/Exceptions.h"
#include <QApplication>
#include <QDialog>
#include <QEvent>

// ---------------------------------------------------------------- TActionList

TActionList::~TActionList()
{
    // Actions are not owned and may outlive the list; their destructor would otherwise call
    // RemoveAction on a freed list.
    for (THbCustomAction* a : FActions)
        a->FActionList = nullptr;
}

void TActionList::AddAction(THbCustomAction* action)
{
    if (action->FActionList == this)
        return;
    // An action belongs to one list at a time. It leaves the old one first, since RemoveAction
    // also clears FActionList, which is then set anew.
    if (action->FActionList)
        action->FActionList->RemoveAction(action);
    FActions.append(action);
    action->FActionList = this;
}

void TActionList::RemoveAction(THbCustomAction* action)
{
    if (FActions.removeOne(action))
        action->FActionList = nullptr;
}

bool TActionList::UpdateAction(THbCustomAction* action)
{
    // The list's handler comes first; when it sets handled, the action's own Update is not run.
    bool handled = false;
    if (OnUpdate)
        OnUpdate(action, handled);
    if (handled)
        return true;
    return action->Update();
}

// ---------------------------------------------------------------- THbCustomAction

THbCustomAction::THbCustomAction(QObject* parent) : QAction(parent)
{
    // Every action starts with the guard on and so takes the guarded path in Execute until it is
    // switched off.
    SetPreventDblExecute(true);
    connect(this, &QAction::triggered, this, [this] { Execute(); });
}

THbCustomAction::~THbCustomAction()
{
    if (FActionList)
        FActionList->RemoveAction(this);
}

void THbCustomAction::SetPreventDblExecute(bool value)
{
    // Switching on twice keeps the present counter. A new one in the middle of an execution would
    // forget that the action is running.
    if (value && !FPreventDblExecuteLock)
        FPreventDblExecuteLock = std::make_unique<THbLockCounter>();
    else if (!value)
        FPreventDblExecuteLock.reset();
}

bool THbCustomAction::Execute()
{
    if (!FPreventDblExecuteLock) {
        // The platform's plain execution: no busy cursor, no default.
        bool handled = false;
        if (FActionList && FActionList->OnExecute)
            FActionList->OnExecute(this, handled);
        if (!handled && OnExecute) {
            OnExecute(this);
            handled = true;
        }
        return handled;
    }
    // The action is already running, for example when its handler shows a dialog and the user
    // triggers it again. The second call does nothing and returns false.
    if (FPreventDblExecuteLock->Disabled())
        return false;
    FPreventDblExecuteLock->Disable();
    // The handler may switch the guard off or free the action: both are
    // checked before the guard is released.
    struct Guard {
        QPointer<THbCustomAction> self;
        THbLockCounter* lock;
        bool cursor;
        ~Guard()
        {
            // Done before self is checked, so the busy cursor ends even when the handler freed the
            // action.
            if (cursor)
                THbScreenHelper::CursorEnd();
            if (!self)
                return;
            self->FCursorBusyActiveCurrent = false;
            // The stored pointer is only compared until it proves to be the current counter. A
            // handler that switched the guard off and on may have left a new counter at the same
            // address; Disabled() then keeps it from being enabled without a matching Disable.
            if (self->FPreventDblExecuteLock.get() == lock && lock->Disabled())
                lock->Enable();
        }
    } guard{this, FPreventDblExecuteLock.get(), false};
    if (FCursorBusyActive) {
        // The cursor flag is set after CursorBegin returns, so a throw there leaves no CursorEnd
        // to be called.
        THbScreenHelper::CursorBegin(FCursorBusyKind);
        FCursorBusyActiveCurrent = guard.cursor = true;
    }
    return DoExecute();
}

bool THbCustomAction::DoExecute()
{
    // A list handler that frees the action must set handled, because the steps after it read the
    // action's members. Handlers are called whatever the list's state; the default also needs a
    // normal state and an enabled action.
    bool handled = false;
    if (FActionList && FActionList->OnExecute)
        FActionList->OnExecute(this, handled);
    if (!handled && OnExecute) {
        OnExecute(this);
        handled = true;
    }
    if (!handled && (!FActionList || FActionList->State() == asNormal) && isEnabled())
        return ExecuteDefault();
    return handled;
}

bool THbCustomAction::Update()
{
    if (OnUpdate) {
        OnUpdate(this);
        return true;
    }
    // Returns false even after disabling, so a derived Update still goes on to set its own state.
    if (FDisableIfNoHandler && !OnExecute)
        SetEnabled(false);
    return false;
}

bool THbCustomAction::HandleShortCut()
{
    FHandlingShortCut = true;
    struct Reset {
        bool& f;
        ~Reset() { f = false; }
    } reset{FHandlingShortCut};
    // Suspending either the action or its whole list blocks the shortcut alone; a click still
    // executes.
    if (FShortcutSuspend)
        return false;
    if (auto* list = qobject_cast<THbCustomActionList*>(FActionList); list && list->ShortcutSuspend())
        return false;
    if (!isEnabled())
        return false;
    return Execute();
}

bool THbCustomAction::event(QEvent* e)
{
    if (e->type() == QEvent::Shortcut) {
        // The event counts as used even when the shortcut is refused. Passing it to QAction would
        // emit triggered and so execute the action after all.
        HandleShortCut();
        return true;
    }
    return QAction::event(e);
}

void THbCustomAction::SetEnabled(bool value) { QAction::setEnabled(value); }
void THbCustomAction::SetVisible(bool value) { QAction::setVisible(value); }

void THbCustomAction::AssignTo(THbCustomAction* dest) const
{
    dest->SetCursorBusyActive(FCursorBusyActive);
    dest->SetCursorBusyKind(FCursorBusyKind);
    dest->SetPreventDblExecute(PreventDblExecute());
    dest->SetShortcutSuspend(FShortcutSuspend);
}

// ---------------------------------------------------------------- options

void THbPermissionActionOptions::DoChanged()
{
    if (Changed)
        Changed();
}

void THbPermissionActionOptions::SetPermissionName(const QString& v)
{
    if (v == FPermissionName) return;
    FPermissionName = v;
    DoChanged();
}

void THbPermissionActionOptions::SetUsePermissionPrefix(bool v)
{
    if (v == FUsePermissionPrefix) return;
    FUsePermissionPrefix = v;
    DoChanged();
}

void THbPermissionActionOptions::SetOptions(const QString& permissionName, bool usePrefix)
{
    // Both values are stored before the one notification, so no permission is looked up under the
    // new name with the old prefix setting.
    if (permissionName == FPermissionName && usePrefix == FUsePermissionPrefix) return;
    FPermissionName = permissionName;
    FUsePermissionPrefix = usePrefix;
    DoChanged();
}

void THbPermissionActionOptions::SetVisibleIfNotAllowed(bool v)
{
    // The first call counts even when it repeats the initial value: once assigned, the action's
    // own setting replaces the list's.
    if (FAssignedValues.Contains(aovVisibleIfNotAllowed) && v == FVisibleIfNotAllowed) return;
    FVisibleIfNotAllowed = v;
    FAssignedValues.Include(aovVisibleIfNotAllowed);
    if (FAction)
        FAction->ApplyPermissionState();
}

void THbPermissionActionOptions::Assign(const THbPermissionActionOptions& source)
{
    SetPermissionName(source.FPermissionName);
    SetUsePermissionPrefix(source.FUsePermissionPrefix);
    // An unassigned setting is not copied, and the target keeps what it has.
    if (source.FAssignedValues.Contains(aovVisibleIfNotAllowed))
        SetVisibleIfNotAllowed(source.FVisibleIfNotAllowed);
}

// ---------------------------------------------------------------- permission action

THbCustomPermissionAction::THbCustomPermissionAction(QObject* parent)
    : THbAction(parent), FPermissionOptions(std::make_unique<THbPermissionActionOptions>(this))
{
    FPermissionOptions->Changed = [this] { RefreshPermission(); };
    if (THbPermissionActionNotifier* n = PermissionActionNotifier()) {
        n->AddAction(this);
        FPermissionNotifier = n;
        SetAllowedFromNotifier(n->HasPermission(EffectivePermissionName()));
    }
}

THbCustomPermissionAction::~THbCustomPermissionAction()
{
    // The pointer is used only while it is still the registered notifier; a destroyed one has
    // already cleared it.
    if (FPermissionNotifier && PermissionActionNotifier() == FPermissionNotifier)
        FPermissionNotifier->RemoveAction(this);
}

QString THbCustomPermissionAction::EffectivePermissionName() const
{
    // With the list prefix "Doc." and the name "Edit" this gives "Doc.Edit"; without a
    // THbCustomActionList it gives "Edit".
    if (FPermissionOptions->UsePermissionPrefix())
        if (auto* list = qobject_cast<THbCustomActionList*>(ActionList()))
            return list->PermissionOptions().Prefix + FPermissionOptions->PermissionName();
    return FPermissionOptions->PermissionName();
}

bool THbCustomPermissionAction::EffectiveVisibleIfNotAllowed() const
{
    if (auto* list = qobject_cast<THbCustomActionList*>(ActionList()))
        if (!FPermissionOptions->AssignedValues().Contains(aovVisibleIfNotAllowed))
            return list->PermissionOptions().VisibleIfNotAllowed;
    return FPermissionOptions->VisibleIfNotAllowed();
}

void THbCustomPermissionAction::SetAllowedFromNotifier(bool value)
{
    // Marks the change as the notifier's own, so SetAllowed skips its check. The flag falls again
    // even if SetAllowed throws.
    FPermissionSetting = true;
    struct Reset {
        bool& f;
        ~Reset() { f = false; }
    } reset{FPermissionSetting};
    SetAllowed(value);
}

void THbCustomPermissionAction::RefreshPermission()
{
    if (FPermissionNotifier)
        SetAllowedFromNotifier(FPermissionNotifier->HasPermission(EffectivePermissionName()));
}

void THbCustomPermissionAction::SetAllowed(bool value)
{
    if (value == FAllowed)
        return;
    // Only granting from outside is checked, and withdrawing passes freely. The throw comes before
    // FAllowed changes, so a refused grant leaves the action as it was.
    if (!FPermissionSetting && value && FPermissionNotifier && FPermissionNotifier->HasAppPermissions() &&
        !FPermissionNotifier->PermissionAppIntf()->HasPermission(EffectivePermissionName()))
        throw Exception(QStringLiteral("Niedozwolona modyfikacja uprawnienia."));
    FAllowed = value;
    ApplyPermissionState();
    emit changed();
}

void THbCustomPermissionAction::ApplyPermissionState()
{
    // SetEnabled and SetVisible call back here, and the recursion ends because this method can
    // only switch off. Not allowed and SetEnabled(true): the action is enabled, this call disables
    // it again, and the next finds nothing to change.
    SetEnabled(isEnabled() && FAllowed);
    SetVisible(isVisible() && (FAllowed || EffectiveVisibleIfNotAllowed()));
}

void THbCustomPermissionAction::SetEnabled(bool value)
{
    // While Update runs the value is only noted; the last one wins and is applied at the end.
    if (FEnabledBeginUpdateCount > 0) {
        FEnabledUpdateValue = value;
        return;
    }
    if (value != isEnabled()) {
        QAction::setEnabled(value);
        ApplyPermissionState();
    }
}

void THbCustomPermissionAction::SetVisible(bool value)
{
    if (value != isVisible()) {
        QAction::setVisible(value);
        ApplyPermissionState();
    }
}

bool THbCustomPermissionAction::Update()
{
    // Calls may nest; the outermost one notes the starting state and applies the result. A handler
    // that disables and then enables an enabled action thus causes no change at all, and no
    // flicker in the controls showing it.
    if (FEnabledBeginUpdateCount++ == 0)
        FEnabledUpdateValue = isEnabled();
    struct Close {
        THbCustomPermissionAction* a;
        ~Close()
        {
            if (--a->FEnabledBeginUpdateCount == 0)
                a->SetEnabled(a->FEnabledUpdateValue);
        }
    } close{this};
    if (FAllowed)
        return THbAction::Update();
    // OnUpdate is not asked without permission. True tells derived classes that the state is
    // settled, so they do not enable the action again.
    SetEnabled(false);
    return true;
}

// ---------------------------------------------------------------- process actions

THbPermissionProcessAction::THbPermissionProcessAction(QObject* parent) : THbPermissionAction(parent)
{
    // The process is enough to execute, so a missing OnExecute must not disable the action.
    SetDisableIfNoHandler(false);
}

THbPermissionProcessAction::~THbPermissionProcessAction() { SetProcess(nullptr); }

void THbPermissionProcessAction::SetProcess(THbCustomProcess* process)
{
    // The action takes ownership and deletes the former process. Without this test, setting the
    // same process again would delete the one being kept.
    if (process == FProcess)
        return;
    if (FProcess) {
        FProcess->RemoveReferenceCount();
        delete FProcess;
    }
    FProcess = process;
    if (FProcess)
        FProcess->RemoveReferenceCount(); // owned here, not by references
}

bool THbPermissionProcessAction::ExecuteDefault()
{
    if (!FProcess)
        return false;
    FProcess->Execute();
    return true;
}

bool THbPermissionProcessAction::Update()
{
    const bool handled = THbPermissionAction::Update();
    // Reached when permission is there and no OnUpdate took over. An unavailable process with an
    // OnExecute handler still gives an enabled action, since the handler runs in place of the
    // process.
    if (!handled)
        SetEnabled(Allowed() && ((FProcess && FProcess->Available()) || bool(OnExecute)));
    return handled;
}

THbPermissionProcessIntfAction::THbPermissionProcessIntfAction(QObject* parent) : THbPermissionAction(parent)
{
    SetDisableIfNoHandler(false);
}

bool THbPermissionProcessIntfAction::ExecuteDefault()
{
    if (!FProcess)
        return false;
    FProcess->Execute();
    return true;
}

bool THbPermissionProcessIntfAction::Update()
{
    const bool handled = THbPermissionAction::Update();
    // Without a process the present enabled state is kept as long as the action is allowed.
    if (!handled)
        SetEnabled(FProcess ? Allowed() && FProcess->Available() : Allowed() && isEnabled());
    return handled;
}

// ---------------------------------------------------------------- action list

bool THbCustomActionList::UpdateAction(THbCustomAction* action)
{
    if (!FUpdateAsNormal)
        return TActionList::UpdateAction(action);
    // The list counts as normal for this one update; Restore puts the former state back even when
    // a handler throws.
    const TActionListState saved = State();
    SetState(asNormal);
    struct Restore {
        TActionList* l;
        TActionListState s;
        ~Restore() { l->SetState(s); }
    } restore{this, saved};
    return TActionList::UpdateAction(action);
}

void THbCustomActionList::UpdateActions()
{
    // Works on a copy, so a handler that adds actions to the list or takes some out does not
    // disturb the loop.
    const QList<THbCustomAction*> actions = Actions();
    for (int i = int(actions.size()) - 1; i >= 0; --i)
        UpdateAction(actions[i]);
}

void THbCustomActionList::SetActionsShortCutSuspend(bool value)
{
    for (THbCustomAction* a : Actions())
        if (auto* hb = qobject_cast<THbAction*>(a))
            hb->SetShortcutSuspend(value);
}

// ---------------------------------------------------------------- notifier

namespace {
THbPermissionActionNotifier* gNotifier = nullptr;
}

THbPermissionActionNotifier* PermissionActionNotifier() { return gNotifier; }

THbPermissionActionNotifier::THbPermissionActionNotifier()
{
    // Thrown before registering, so the first notifier stays in place.
    if (gNotifier)
        throw Exception(QStringLiteral("Obiekt klasy %s istnieje już w bieżącej instancji aplikacji."),
                        {Variant(QStringLiteral("THbPermissionActionNotifier"))});
    gNotifier = this;
}

THbPermissionActionNotifier::~THbPermissionActionNotifier()
{
    // Actions that outlive the notifier keep their last verdict; RefreshPermission does nothing
    // for them from here on.
    for (THbCustomPermissionAction* a : FActionList)
        a->FPermissionNotifier = nullptr;
    if (gNotifier == this)
        gNotifier = nullptr;
}

void THbPermissionActionNotifier::SetPermissionAppIntf(const IPtr<IHbPermissionAppIntf>& value)
{
    if (value == FPermissionAppIntf)
        return;
    FPermissionAppIntf = value;
    RefreshPermissionActions();
}

void THbPermissionActionNotifier::SetDefaultPermissionValue(bool value)
{
    if (value == FDefaultPermissionValue)
        return;
    FDefaultPermissionValue = value;
    // The default is used only while no permission source is set, so with one present no verdict
    // can change.
    if (!FPermissionAppIntf)
        RefreshPermissionActions();
}

void THbPermissionActionNotifier::AddAction(THbCustomPermissionAction* action)
{
    if (!FActionList.contains(action))
        FActionList.append(action);
}

void THbPermissionActionNotifier::RemoveAction(THbCustomPermissionAction* action) { FActionList.removeOne(action); }

bool THbPermissionActionNotifier::HasPermission(const QString& permissionName) const
{
    return FPermissionAppIntf ? FPermissionAppIntf->HasPermission(permissionName) : FDefaultPermissionValue;
}

void THbPermissionActionNotifier::RefreshPermissionActions()
{
    // A copy, because a refresh emits changed, and a slot may create or free permission actions,
    // which alters FActionList.
    const QList<THbCustomPermissionAction*> actions = FActionList;
    for (THbCustomPermissionAction* a : actions)
        a->RefreshPermission();
}

void InitHbActnList()
{
    if (!gNotifier)
        new THbPermissionActionNotifier(); // registers itself in gNotifier
}

// The destructor clears gNotifier, so a second call deletes null, which is harmless, and
// InitHbActnList can start anew.
void FinalizeHbActnList() { delete gNotifier; }

// ---------------------------------------------------------------- dialog and help actions

TDialogAction::TDialogAction(QObject* parent) : THbCustomAction(parent)
{
    // The empty handler makes the action count as handled and keeps Update from disabling it for
    // want of one.
    OnExecute = [](THbCustomAction*) {};
}

void TDialogAction::ExecuteTarget(QWidget* target)
{
    // Runs before ModalResult is read, so a handler can still choose another result for the
    // dialog.
    Execute();
    if (!target)
        return;
    // A parent form that is not a QDialog stays open.
    if (QWidget* form = FindParentForm(target, false))
        if (auto* dialog = qobject_cast<QDialog*>(form))
            dialog->done(ModalResult);
}

TDialogActionOK::TDialogActionOK(QObject* parent) : TDialogAction(parent)
{
    setText(QStringLiteral("OK"));
    setToolTip(QStringLiteral("Zamknięcie okienka i zatwierdzenie wykonanych zmian"));
    ModalResult = 1; // mrOk
    SetDisableIfNoHandler(false);
}

TDialogActionCancel::TDialogActionCancel(QObject* parent) : TDialogAction(parent)
{
    Cancel = true;
    setText(QStringLiteral("Anuluj"));
    setToolTip(QStringLiteral("Zamknięcie okienka i anulowanie wykonanych zmian."));
    ModalResult = 2; // mrCancel
    SetDisableIfNoHandler(false);
}

namespace {
std::function<void(int)>& HelpHandler()
{
    // Built on first use, so a handler can be set even during the start-up of static objects
    // elsewhere.
    static std::function<void(int)> h;
    return h;
}
} // namespace

void SetHelpContextHandler(std::function<void(int)> handler) { HelpHandler() = std::move(handler); }

void THbHelpContextAction::ExecuteTarget()
{
    QWidget* focused = QApplication::focusWidget();
    // Without a focused control the handler is still called, with context 0.
    const int context = focused ? ControlHelpContext(focused) : 0;
    if (HelpHandler())
        HelpHandler()(context);
}

void THbHelpContextAction::UpdateTarget()
{
    // Unless UpdateActionActive is set, help stays enabled whatever has the focus.
    if (!UpdateActionActive) {
        SetEnabled(true);
        return;
    }
    QWidget* focused = QApplication::focusWidget();
    SetEnabled(focused && ControlHelpContext(focused) != 0);
}
