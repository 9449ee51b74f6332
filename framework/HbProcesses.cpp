/*
 * Runs processes singly, by selection or in groups, and passes notifications and progress on to
 * lists of receivers. A selector turns a class or class name into an operation it owns, then
 * prepares it and forwards Available and Execute to it. The process groups and the observable work
 * from a copy of their list, so a member may change the list while it runs. The progress group
 * hands commands to its members but answers queries from the first one.
 */
#include "framework/HbProcesses.h"
#include "framework/HbPackageManager.h"

// ---------------------------------------------------------------- persistent processes

void THbPersistentProcess::EnsureCustomData()
{
    if (FCustomDataMade)
        return;
    // Set before the call, so that a CreateCustomData which asks for the custom data does not
    // recurse, and one that makes nothing is not called again.
    FCustomDataMade = true;
    CreateCustomData();
}

IPtr<IInterface> THbPersistentProcess::GetCustomData()
{
    EnsureCustomData();
    return FCustomData;
}

const IPtr<IInterface>& THbPersistentProcess::CustomData()
{
    EnsureCustomData();
    return FCustomData;
}

void THbPersistentProcess::Assign(const TPersistent* source)
{
    // Needs exactly the same class; a null source or even a descendant's object goes to the
    // inherited Assign.
    if (source && source->ClassType() == ClassType()) {
        AssignPublishedProperties(source, this);
        return;
    }
    THbOwnedInterfacedPersistent::Assign(source);
}

void THbPersistentProcess::PrepareProcessData(TInterfaceList& list)
{
    // A process without custom data adds nothing, so no null entry comes from here.
    if (IPtr<IInterface> d = GetCustomData())
        list.append(d);
}

void THbPersistentProcess::PrepareProcessData(IHbInterfaceContainer* list)
{
    if (IPtr<IInterface> d = GetCustomData())
        list->Add(d);
}

bool THbMethodsProcessDecorator::Available()
{
    if (!THbCustomProcessDecoratorBase::Available())
        return false;
    // A missing function counts as yes; the inherited check has already had its chance to refuse.
    return !FAvailableFunc || FAvailableFunc();
}

void THbMethodsProcessDecorator::Execute()
{
    // The procedure receives the inner process and decides whether to run it. Without a procedure
    // nothing runs, the inner process included.
    if (FExecuteProc)
        FExecuteProc(FInternalProcess);
}

// ---------------------------------------------------------------- selector

THbProcessSelector::~THbProcessSelector()
{
    FreeOperation();
    FOperationClassName.clear();
}

void THbProcessSelector::FreeOperation()
{
    // The field is emptied before the delete, so code reached from the operation's destructor no
    // longer finds it here. FOperationClass is left for the caller to update.
    if (THbPersistentProcess* op = std::exchange(FOperation, nullptr))
        delete op;
}

QString THbProcessSelector::OperationClassName() const
{
    // The stored name keeps the text as it was set, package part included; after a plain
    // SetOperationClass it is empty and the operation's own class name serves.
    if (!FOperationClassName.isEmpty() || !FOperation)
        return FOperationClassName;
    return FOperation->ClassName();
}

void THbProcessSelector::SetOperationClassName(const QString& value)
{
    if (value.isEmpty()) {
        SetOperationClass(nullptr);
        FOperationClassName.clear();
        return;
    }
    // Both checks come before any change, so an unknown or unsuitable class throws and leaves the
    // current operation in place.
    TClass c = THbPackageManager::FindClass(value, true);
    if (!c->InheritsFrom(THbPersistentProcess::StaticClass()))
        throw EInvalidCast(
            QStringLiteral("Class %1 is not inherited after: %2").arg(c->Name(), THbPersistentProcess::StaticClass()->Name()));
    SetOperationClass(c);
    // Stored last because SetOperationClass clears the name. Going from "TFoo" to "pkg::TFoo"
    // resolves to the same class, so the operation stays and only the name changes.
    FOperationClassName = value;
}

void THbProcessSelector::SetOperationClass(TClass value)
{
    if (value == FOperationClass)
        return;
    FreeOperation();
    FOperationClassName.clear();
    FOperationClass = value;
    if (value) {
        auto* op = static_cast<THbPersistentProcess*>(THbOwnedInterfacedPersistent::Create(value, this));
        // owned by the selector: a released interface reference must not free it
        op->RemoveReferenceCount();
        FOperation = op;
    }
}

void THbProcessSelector::SetOperation(THbPersistentProcess* value)
{
    if (value == FOperation)
        return;
    if (!value) {
        SetOperationClass(nullptr);
        return;
    }
    // Copies instead of taking over: the selector gets its own operation of that class, or reuses
    // the one it has, and the caller keeps value.
    SetOperationClass(value->ClassType());
    FOperation->Assign(value);
}

void THbProcessSelector::SetOperationRef(THbPersistentProcess* value)
{
    // Beyond saving work, this keeps FreeOperation from deleting the very object being set. Unlike
    // SetOperation, this method takes the object itself, which the selector later deletes.
    if (value == FOperation)
        return;
    FreeOperation();
    // same rule as a class-created operation: a released interface reference
    // must not free what the selector frees
    if (value)
        value->RemoveReferenceCount();
    FOperation = value;
    FOperationClass = value ? value->ClassType() : nullptr;
    FOperationClassName = value ? value->ClassName() : QString();
}

THbPersistentProcess* THbProcessSelector::ExtractOperation()
{
    // Ownership passes to the caller. The reference counting switched off when the operation was
    // set is not restored here, so the caller must delete the object.
    THbPersistentProcess* op = std::exchange(FOperation, nullptr);
    FOperationClass = nullptr;
    FOperationClassName.clear();
    return op;
}

bool THbProcessSelector::Available()
{
    if (!FOperation)
        return false;
    // The handler runs for each Available and again for each Execute, so it must bear being
    // repeated on the same operation.
    if (FOnPrepare)
        FOnPrepare(FOperation);
    return FOperation->Available();
}

void THbProcessSelector::Execute()
{
    // Execute does not ask Available; that is up to the caller. An empty selector does nothing
    // unless FRaiseIfEmpty is set.
    if (FOperation) {
        if (FOnPrepare)
            FOnPrepare(FOperation);
        FOperation->Execute();
    } else if (FRaiseIfEmpty) {
        throw EProcessNotSet(QStringLiteral("Process is not defined."));
    }
}

void THbProcessSelector::AssignTo(TPersistent* dest) const
{
    auto* d = dynamic_cast<THbProcessSelector*>(dest);
    if (!d) {
        THbOwnedPersistent::AssignTo(dest);
        return;
    }
    // The name goes first, so the target keeps its package part: SetOperation then meets the same
    // class, leaves the name alone and only copies the operation's settings.
    d->SetOperationClassName(OperationClassName());
    d->SetOperation(FOperation);
    d->FRaiseIfEmpty = FRaiseIfEmpty;
    d->FOnPrepare = FOnPrepare;
}

// ---------------------------------------------------------------- groups

void THbGroupProcess::Execute()
{
    // The copy holds references, so a process removed by an earlier one stays alive and still gets
    // its turn. Availability is asked right before each run, so earlier processes can influence
    // later ones.
    const QList<IPtr<IHbProcess>> list = FList;
    for (const auto& p : list)
        if (p->Available())
            p->Execute();
}

void THbAsceticProcessGroup::AddProc(TProc proc)
{
    FList.append(IPtr<IHbAsceticProcess>(new THbProcedureExecuteAsceticProcess(std::move(proc))));
}

void THbAsceticProcessGroup::Remove(const IPtr<IHbAsceticProcess>& process)
{
    // Compares by identity and removes the first match only; a process added twice stays in once.
    for (int i = 0; i < FList.size(); ++i)
        if (FList[i].get() == process.get()) {
            FList.removeAt(i);
            return;
        }
}

void THbAsceticProcessGroup::Execute()
{
    // Runs from a copy as THbGroupProcess does, but without an availability check. An exception
    // skips the remaining processes.
    const QList<IPtr<IHbAsceticProcess>> list = FList;
    for (const auto& p : list)
        p->Execute();
}

// Changes the caller's host variable as needed. Adding A, B and C to an empty host gives A, then a
// new group of A and B, then the same group with C appended.
void THbAsceticProcessGroup::AddProcessToGroup(IPtr<IHbAsceticProcess>& host, const IPtr<IHbAsceticProcess>& assigned)
{
    if (!host) {
        host = assigned;
        return;
    }
    IPtr<IHbAsceticProcessGroup> group;
    if (Supports<IHbAsceticProcessGroup>(host, &group)) {
        group->Add(assigned);
        return;
    }
    host = IPtr<IHbAsceticProcess>(new THbAsceticProcessGroup({host, assigned}));
}

// ---------------------------------------------------------------- observable

void THbAsceticProcessObservable::Attach(const IPtr<IHbAsceticProcess>& observer)
{
    QWriteLocker lock(&FLock);
    // Duplicates are kept: an observer attached twice is told twice and needs two Detach calls.
    FObservers.append(observer);
}

void THbAsceticProcessObservable::Detach(const IPtr<IHbAsceticProcess>& observer)
{
    IPtr<IHbAsceticProcess> released;  // dropped after the lock
    // Declared after released, so the lock goes first; an observer whose destructor comes back to
    // this object then finds it free.
    QWriteLocker lock(&FLock);
    for (int i = 0; i < FObservers.size(); ++i)
        if (FObservers[i].get() == observer.get()) {
            released = FObservers.takeAt(i);
            break;
        }
}

void THbAsceticProcessObservable::Notify()
{
    // The lock covers only the copying, so observers may attach or detach while being told. One
    // detached during the loop is still told this time.
    QList<IPtr<IHbAsceticProcess>> snapshot;
    {
        QReadLocker lock(&FLock);
        snapshot = FObservers;
    }
    for (const auto& o : snapshot)
        DoNotify(o);
}

int THbAsceticProcessObservable::Count() const
{
    QReadLocker lock(&FLock);
    return int(FObservers.size());
}

// ---------------------------------------------------------------- progress group

void THbProgressGroup::Error()
{
    ForAll([](const IPtr<IHbProgress>& p) { p->Error(); });
}

uint32_t THbProgressGroup::GetPosition() { return FList.isEmpty() ? 0 : FList.first()->GetPosition(); }

// An empty group reports step 1, while position and total are 0.
uint32_t THbProgressGroup::GetStep() { return FList.isEmpty() ? 1 : FList.first()->GetStep(); }

uint32_t THbProgressGroup::GetTotal() { return FList.isEmpty() ? 0 : FList.first()->GetTotal(); }

void THbProgressGroup::SetInfo(const QString& text)
{
    ForAll([&](const IPtr<IHbProgress>& p) { p->SetInfo(text); });
}

IPtr<IHbProgress> THbProgressGroup::SetTitle(const QString& text)
{
    ForAll([&](const IPtr<IHbProgress>& p) { p->SetTitle(text); });
    // Returns the group and not a member's result, so chained calls still go to all members.
    return IPtr<IHbProgress>(static_cast<IHbProgressGroup*>(this));
}

void THbProgressGroup::SetPosition(uint32_t value)
{
    ForAll([&](const IPtr<IHbProgress>& p) { p->SetPosition(value); });
}

void THbProgressGroup::SetStep(uint32_t value)
{
    ForAll([&](const IPtr<IHbProgress>& p) { p->SetStep(value); });
}

void THbProgressGroup::SetTotal(uint32_t value)
{
    ForAll([&](const IPtr<IHbProgress>& p) { p->SetTotal(value); });
}

void THbProgressGroup::NextStep()
{
    ForAll([](const IPtr<IHbProgress>& p) { p->NextStep(); });
}

void THbProgressGroup::Start()
{
    ForAll([](const IPtr<IHbProgress>& p) { p->Start(); });
}

void THbProgressGroup::Stop()
{
    ForAll([](const IPtr<IHbProgress>& p) { p->Stop(); });
}

// ---------------------------------------------------------------- registration

void RegisterHbProcessesTypes()
{
    ClassRegistrar<THbPersistentProcess>();
    ClassRegistrar<THbCustomProcess>();
    // Writing the Operation property goes through SetOperation, which copies, so the object passed
    // in stays with the writer.
    ClassRegistrar<THbProcessSelector>()
        .Property<QString>(QStringLiteral("OperationClassName"), &THbProcessSelector::OperationClassName,
                           &THbProcessSelector::SetOperationClassName)
        .Property<THbPersistentProcess*>(QStringLiteral("Operation"), &THbProcessSelector::Operation,
                                         &THbProcessSelector::SetOperation);
    ClassRegistrar<THbProcessResult>();
    ClassRegistrar<THbProcessDataCollection>();
    RegisterClassList(HB_PERSISTENT_PROCESS_ID);
}

void UnregisterHbProcessesTypes()
{
    UnregisterClassList(HB_PERSISTENT_PROCESS_ID);
    TClassRegistry::Instance().Unregister(THbProcessSelector::StaticClass());
}
