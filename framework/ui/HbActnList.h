#pragma once
// Actions for every form: a busy cursor while an action runs, a guard against
// running it again while it runs, suspension of shortcuts per action or per
// list, a default execution when no handler took the action, and named user
// permissions asked of the application's permission provider.
//
// Ownership: actions and lists are QObjects owned by their Qt parent. An
// action belongs to at most one list (not owned by it; the list forgets an
// action that is destroyed). The permission notifier does not own the actions
// registered with it; a permission action owns its options and its process.

#include "framework/HbClasses.h"
#include "framework/HbProcesses.h"
#include "framework/ui/HbForms.h"
#include <QAction>
#include <QList>
#include <QPointer>
#include <functional>
#include <memory>

class TActionList;
class THbCustomAction;

// The application's permission provider; nothing in the system installs one.
struct IHbPermissionAppIntf : virtual IInterface {
    HB_INTERFACE_NAMED(IHbPermissionAppIntf)
    virtual bool HasPermission(const QString& permissionName) = 0;
};

enum TActionListState { asNormal, asSuspended, asSuspendedEnabled };

// Handlers answer whether they handled the action.
using TActionEvent = std::function<void(THbCustomAction* action, bool& handled)>;
using TActionNotifyEvent = std::function<void(THbCustomAction* action)>;

// The platform's action list: its OnExecute and OnUpdate are asked before the
// action's own handlers.
class TActionList : public QObject {
    Q_OBJECT
public:
    explicit TActionList(QObject* parent = nullptr) : QObject(parent) {}
    ~TActionList() override;

    void AddAction(THbCustomAction* action);
    void RemoveAction(THbCustomAction* action);
    const QList<THbCustomAction*>& Actions() const { return FActions; }

    TActionListState State() const { return FState; }
    void SetState(TActionListState s) { FState = s; }
    TActionEvent OnExecute;
    TActionEvent OnUpdate;

    // Runs the list's update handler, then the action's own update.
    virtual bool UpdateAction(THbCustomAction* action);

private:
    QList<THbCustomAction*> FActions;
    TActionListState FState = asNormal;
};

class THbCustomAction : public QAction {
    Q_OBJECT
public:
    explicit THbCustomAction(QObject* parent = nullptr);
    ~THbCustomAction() override;

    TActionList* ActionList() const { return FActionList; }

    // Step 1: the guarded execution with the busy cursor; False when it was
    // already running.
    bool Execute();
    // The platform's update: OnUpdate when set (True), else DisableIfNoHandler.
    virtual bool Update();
    // Through the shortcut machinery: False while shortcuts are suspended.
    virtual bool HandleShortCut();
    bool HandlingShortCut() const { return FHandlingShortCut; }

    // Enabled and Visible go through these (descendants apply their rules).
    virtual void SetEnabled(bool value);
    virtual void SetVisible(bool value);
    bool Enabled() const { return isEnabled(); }
    bool Visible() const { return isVisible(); }

    bool PreventDblExecute() const { return bool(FPreventDblExecuteLock); }
    void SetPreventDblExecute(bool value);
    bool ShortcutSuspend() const { return FShortcutSuspend; }
    void SetShortcutSuspend(bool value) { FShortcutSuspend = value; }
    bool CursorBusyActive() const { return FCursorBusyActive; }
    void SetCursorBusyActive(bool value) { FCursorBusyActive = value; }
    TCursor CursorBusyKind() const { return FCursorBusyKind; }
    void SetCursorBusyKind(TCursor value) { FCursorBusyKind = value; }
    bool DisableIfNoHandler() const { return FDisableIfNoHandler; }
    void SetDisableIfNoHandler(bool value) { FDisableIfNoHandler = value; }
    int HelpContext() const { return FHelpContext; }
    void SetHelpContext(int value) { FHelpContext = value; }

    // Copies CursorBusyActive, CursorBusyKind, PreventDblExecute and
    // ShortcutSuspend into another action of this family.
    void AssignTo(THbCustomAction* dest) const;

    TActionNotifyEvent OnExecute;
    TActionNotifyEvent OnUpdate;

protected:
    virtual bool DoExecute();
    virtual bool ExecuteDefault() { return false; }
    bool event(QEvent* e) override;

private:
    friend class TActionList;
    TActionList* FActionList = nullptr;
    std::unique_ptr<THbLockCounter> FPreventDblExecuteLock;
    bool FShortcutSuspend = false;
    bool FCursorBusyActive = true;
    bool FCursorBusyActiveCurrent = false;
    TCursor FCursorBusyKind = crHourGlass;
    bool FHandlingShortCut = false;
    bool FDisableIfNoHandler = true;
    int FHelpContext = 0;
};

class THbAction : public THbCustomAction {
    Q_OBJECT
public:
    using THbCustomAction::THbCustomAction;
};

class THbCustomPermissionAction;

enum THbPermissionActionOptionsValue { aovVisibleIfNotAllowed };
using THbPermissionActionOptionsValues = TSet<THbPermissionActionOptionsValue>;

class THbPermissionActionOptions {
public:
    explicit THbPermissionActionOptions(THbCustomPermissionAction* action = nullptr) : FAction(action) {}
    THbPermissionActionOptionsValues AssignedValues() const { return FAssignedValues; }
    const QString& PermissionName() const { return FPermissionName; }
    void SetPermissionName(const QString& v);
    bool UsePermissionPrefix() const { return FUsePermissionPrefix; }
    void SetUsePermissionPrefix(bool v);
    bool VisibleIfNotAllowed() const { return FVisibleIfNotAllowed; }
    void SetVisibleIfNotAllowed(bool v);
    // Both at once, one change signal when either differs.
    void SetOptions(const QString& permissionName, bool usePrefix);
    void Assign(const THbPermissionActionOptions& source);
    std::function<void()> Changed;

private:
    void DoChanged();
    THbCustomPermissionAction* FAction;
    THbPermissionActionOptionsValues FAssignedValues;
    QString FPermissionName;
    bool FVisibleIfNotAllowed = true;
    bool FUsePermissionPrefix = true;
};

class THbPermissionActionListOptions {
public:
    QString Prefix;
    bool VisibleIfNotAllowed = true;
    void Assign(const THbPermissionActionListOptions& source) { *this = source; }
};

class THbPermissionActionNotifier;

class THbCustomPermissionAction : public THbAction {
    Q_OBJECT
public:
    explicit THbCustomPermissionAction(QObject* parent = nullptr);
    ~THbCustomPermissionAction() override;

    bool Allowed() const { return FAllowed; }
    // Raises "Niedozwolona modyfikacja uprawnienia." when the provider
    // refuses what the program tries to allow.
    void SetAllowed(bool value);
    THbPermissionActionOptions& PermissionOptions() { return *FPermissionOptions; }
    void SetPermissionOptions(const THbPermissionActionOptions& value) { FPermissionOptions->Assign(value); }

    QString EffectivePermissionName() const;
    bool EffectiveVisibleIfNotAllowed() const;
    void RefreshPermission();
    // Enabled and Visible follow Allowed and the effective visibility flag.
    void ApplyPermissionState();

    bool Update() override;
    void SetEnabled(bool value) override;
    void SetVisible(bool value) override;

protected:
    // The platform's update of THbCustomAction (for descendants).
    bool InheritedUpdate() { return THbCustomAction::Update(); }

private:
    friend class THbPermissionActionNotifier;
    void SetAllowedFromNotifier(bool value);
    bool FAllowed = true;
    int FEnabledBeginUpdateCount = 0;
    bool FEnabledUpdateValue = false;
    THbPermissionActionNotifier* FPermissionNotifier = nullptr;
    std::unique_ptr<THbPermissionActionOptions> FPermissionOptions;
    bool FPermissionSetting = false;
};

class THbPermissionAction : public THbCustomPermissionAction {
    Q_OBJECT
public:
    using THbCustomPermissionAction::THbCustomPermissionAction;
};

// Runs an owned process object by default.
class THbPermissionProcessAction : public THbPermissionAction {
    Q_OBJECT
public:
    explicit THbPermissionProcessAction(QObject* parent = nullptr);
    ~THbPermissionProcessAction() override;
    THbCustomProcess* Process() const { return FProcess; }
    // Takes the process (a different one frees the previous).
    void SetProcess(THbCustomProcess* process);
    bool Update() override;

protected:
    bool ExecuteDefault() override;

private:
    THbCustomProcess* FProcess = nullptr;
};

// Runs a process interface by default.
class THbPermissionProcessIntfAction : public THbPermissionAction {
    Q_OBJECT
public:
    explicit THbPermissionProcessIntfAction(QObject* parent = nullptr);
    const IPtr<IHbProcess>& Process() const { return FProcess; }
    void SetProcess(const IPtr<IHbProcess>& process) { FProcess = process; }
    bool Update() override;

protected:
    bool ExecuteDefault() override;

private:
    IPtr<IHbProcess> FProcess;
};

class THbCustomActionList : public TActionList {
    Q_OBJECT
public:
    explicit THbCustomActionList(QObject* parent = nullptr) : TActionList(parent) {}
    THbPermissionActionListOptions& PermissionOptions() { return FPermissionOptions; }
    void SetPermissionOptions(const THbPermissionActionListOptions& v) { FPermissionOptions.Assign(v); }
    bool ShortcutSuspend() const { return FShortcutSuspend; }
    void SetShortcutSuspend(bool v) { FShortcutSuspend = v; }
    bool UpdateAsNormal() const { return FUpdateAsNormal; }
    void SetUpdateAsNormal(bool v) { FUpdateAsNormal = v; }

    bool UpdateAction(THbCustomAction* action) override;
    // Every action from the last to the first.
    void UpdateActions();
    void SetActionsShortCutSuspend(bool value);

private:
    bool FShortcutSuspend = false;
    bool FUpdateAsNormal = true;
    THbPermissionActionListOptions FPermissionOptions;
};

class THbActionList : public THbCustomActionList {
    Q_OBJECT
public:
    using THbCustomActionList::THbCustomActionList;
};

// The program's one notifier (PermissionActionNotifier()). Creating a second
// raises "Obiekt klasy %s istnieje już w bieżącej instancji aplikacji.".
class THbPermissionActionNotifier {
public:
    THbPermissionActionNotifier();
    ~THbPermissionActionNotifier();
    THbPermissionActionNotifier(const THbPermissionActionNotifier&) = delete;
    THbPermissionActionNotifier& operator=(const THbPermissionActionNotifier&) = delete;

    const IPtr<IHbPermissionAppIntf>& PermissionAppIntf() const { return FPermissionAppIntf; }
    void SetPermissionAppIntf(const IPtr<IHbPermissionAppIntf>& value);
    bool DefaultPermissionValue() const { return FDefaultPermissionValue; }
    void SetDefaultPermissionValue(bool value);

    void AddAction(THbCustomPermissionAction* action);
    void RemoveAction(THbCustomPermissionAction* action);
    bool HasAppPermissions() const { return bool(FPermissionAppIntf); }
    bool HasPermission(const QString& permissionName) const;
    void RefreshPermissionActions();

private:
    QList<THbCustomPermissionAction*> FActionList;
    bool FDefaultPermissionValue = true;
    IPtr<IHbPermissionAppIntf> FPermissionAppIntf;
};

THbPermissionActionNotifier* PermissionActionNotifier();

// Unit start and end: the notifier is made and freed here.
void InitHbActnList();
void FinalizeHbActnList();

// ---------------------------------------------------------------- dialog and help actions

// Closes the first undocked form among the target's parents with ModalResult.
class TDialogAction : public THbCustomAction {
    Q_OBJECT
public:
    explicit TDialogAction(QObject* parent = nullptr);
    bool Cancel = false;
    bool Default = false;
    int ModalResult = 0;
    bool HandlesTarget(QObject* target) const { return qobject_cast<QWidget*>(target) != nullptr; }
    void ExecuteTarget(QWidget* target);
};

class TDialogActionOK : public TDialogAction {
    Q_OBJECT
public:
    explicit TDialogActionOK(QObject* parent = nullptr);
};

class TDialogActionCancel : public TDialogAction {
    Q_OBJECT
public:
    explicit TDialogActionCancel(QObject* parent = nullptr);
};

// Opens the help topic of the focused control.
class THbHelpContextAction : public THbCustomAction {
    Q_OBJECT
public:
    explicit THbHelpContextAction(QObject* parent = nullptr) : THbCustomAction(parent) { SetDisableIfNoHandler(false); }
    bool UpdateActionActive = false;
    void ExecuteTarget();
    void UpdateTarget();
};

// The application's help system (context command); none by default.
void SetHelpContextHandler(std::function<void(int helpContext)> handler);
