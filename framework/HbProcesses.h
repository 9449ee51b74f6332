#pragma once
// Processes: the unit of every user command. A process is asked Available
// before Execute; groups and decorators combine availability and run their
// members in order; failures are exceptions. Persistent processes keep their
// parameters in published properties and are chosen by class name from the
// class list HB_PERSISTENT_PROCESS_ID.

#include "framework/HbBoundObject.h"
#include "framework/HbClassLists.h"
#include "framework/HbGenerics.Utils.h"
#include <QReadWriteLock>
#include <functional>

inline const QString HB_PERSISTENT_PROCESS_ID = QStringLiteral("HB_PERSISTENT_PROCESS_ID");

HB_DECLARE_EXCEPTION(EProcessNotSet, Exception)

struct IHbAsceticProcess : virtual IInterface {
    HB_INTERFACE_NAMED(IHbAsceticProcess)
    virtual void Execute() = 0;
};

struct IHbProcess : virtual IHbAsceticProcess {
    HB_INTERFACE_NAMED(IHbProcess)
    virtual IPtr<IInterface> GetCustomData() = 0;
    virtual bool Available() = 0;
    virtual void PrepareProcessData(TInterfaceList& list) = 0;
};

struct IHbProcessSetCustomData : virtual IInterface {
    HB_INTERFACE_NAMED(IHbProcessSetCustomData)
    virtual void SetCustomData(const IPtr<IInterface>& customData) = 0;
};

using TProc = std::function<void()>;

struct IHbAsceticProcessGroup : virtual IHbAsceticProcess {
    HB_INTERFACE_NAMED(IHbAsceticProcessGroup)
    virtual void Add(const IPtr<IHbAsceticProcess>& process) = 0;
    virtual void AddProc(TProc proc) = 0;
    virtual void Clear() = 0;
};

struct IHbProcessResult : virtual IInterface {
    HB_INTERFACE_NAMED(IHbProcessResult)
    virtual bool GetResult() = 0;
    virtual void SetResult(bool value) = 0;
};

struct IHbProcessDataCollection : virtual IInterface {
    HB_INTERFACE_NAMED(IHbProcessDataCollection)
    virtual TCollection* GetCollection() = 0;
    virtual void SetCollection(TCollection* value) = 0;
};

struct IHbProgress : virtual IInterface {
    HB_INTERFACE_NAMED(IHbProgress)
    virtual void Error() = 0;
    virtual uint32_t GetPosition() = 0;
    virtual uint32_t GetStep() = 0;
    virtual uint32_t GetTotal() = 0;
    virtual void SetInfo(const QString& text) = 0;
    // The progress object itself, so calls can be chained.
    virtual IPtr<IHbProgress> SetTitle(const QString& text) = 0;
    virtual void SetPosition(uint32_t value) = 0;
    virtual void SetStep(uint32_t value) = 0;
    virtual void SetTotal(uint32_t value) = 0;
    virtual void NextStep() = 0;
    virtual void Start() = 0;
    virtual void Stop() = 0;
};

struct IHbProgressGroup : virtual IHbProgress {
    HB_INTERFACE_NAMED(IHbProgressGroup)
    virtual void Add(const IPtr<IHbProgress>& item) = 0;
};

// ---------------------------------------------------------------- persistent processes

class THbPersistentProcess : public THbOwnedInterfacedPersistent, public virtual IHbProcess {
    HB_CLASS(THbPersistentProcess, THbOwnedInterfacedPersistent)
public:
    // Counted: handed out as IHbProcess it is freed by its last release.
    THbPersistentProcess() { RestoreReferenceCount(); }
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return THbInterfacedPersistent::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return THbInterfacedPersistent::_AddRef(); }
    int32_t _Release() override { return THbInterfacedPersistent::_Release(); }

    // The parameter object, made by CreateCustomData on first use (a
    // constructor cannot reach the descendant's override).
    IPtr<IInterface> GetCustomData() override;
    const IPtr<IInterface>& CustomData();
    bool Available() override { return true; }
    void Execute() override = 0;
    // From a process of the same class: its published properties.
    void Assign(const TPersistent* source) override;
    void PrepareProcessData(TInterfaceList& list) override;
    virtual void PrepareProcessData(IHbInterfaceContainer* list);

protected:
    virtual void CreateCustomData() = 0;
    // A parameter object given from outside: CreateCustomData no longer runs.
    void AssignCustomData(const IPtr<IInterface>& customData)
    {
        FCustomDataMade = true;
        FCustomData = customData;
    }
    IPtr<IInterface> FCustomData;

private:
    void EnsureCustomData();
    bool FCustomDataMade = false;
};
using THbPersistentProcessClass = TClass;

class THbCustomProcess : public THbPersistentProcess, public virtual IHbProcessSetCustomData {
    HB_CLASS(THbCustomProcess, THbPersistentProcess)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return THbInterfacedPersistent::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return THbInterfacedPersistent::_AddRef(); }
    int32_t _Release() override { return THbInterfacedPersistent::_Release(); }
    void SetCustomData(const IPtr<IInterface>& customData) override { AssignCustomData(customData); }

protected:
    void CreateCustomData() override {}
};

class THbCustomProcessDecoratorBase : public THbCustomProcess {
    HB_CLASS(THbCustomProcessDecoratorBase, THbCustomProcess)
public:
    explicit THbCustomProcessDecoratorBase(const IPtr<IHbProcess>& process = nullptr) : FInternalProcess(process) {}
    bool Available() override { return FInternalProcess && FInternalProcess->Available(); }
    void Execute() override
    {
        if (FInternalProcess)
            FInternalProcess->Execute();
    }
    const IPtr<IHbProcess>& InternalProcess() const { return FInternalProcess; }

protected:
    IPtr<IHbProcess> FInternalProcess;
};

class THbMethodsProcessDecorator : public THbCustomProcessDecoratorBase {
    HB_CLASS(THbMethodsProcessDecorator, THbCustomProcessDecoratorBase)
public:
    using ExecuteProc = std::function<void(const IPtr<IHbProcess>&)>;
    using AvailableFunc = std::function<bool()>;
    THbMethodsProcessDecorator(const IPtr<IHbProcess>& process = nullptr, ExecuteProc executeProc = nullptr,
                               AvailableFunc availableFunc = nullptr)
        : THbCustomProcessDecoratorBase(process), FExecuteProc(std::move(executeProc)),
          FAvailableFunc(std::move(availableFunc))
    {
    }
    // The inner process first; the function only when it said yes.
    bool Available() override;
    // The procedure decides whether the inner process runs.
    void Execute() override;

private:
    ExecuteProc FExecuteProc;
    AvailableFunc FAvailableFunc;
};

// Lifts an ascetic process to a full IHbProcess.
class THbAsceticProcessExecutor : public THbCustomProcess {
    HB_CLASS(THbAsceticProcessExecutor, THbCustomProcess)
public:
    explicit THbAsceticProcessExecutor(const IPtr<IHbAsceticProcess>& process = nullptr) : FInternalProcess(process) {}
    bool Available() override { return bool(FInternalProcess); }
    void Execute() override
    {
        if (FInternalProcess)
            FInternalProcess->Execute();
    }
    const IPtr<IHbAsceticProcess>& InternalProcess() const { return FInternalProcess; }

private:
    IPtr<IHbAsceticProcess> FInternalProcess;
};

class THbProcessMethodExecutor : public THbCustomProcess {
    HB_CLASS(THbProcessMethodExecutor, THbCustomProcess)
public:
    THbProcessMethodExecutor(TProc execProc = nullptr, std::function<bool()> availableFunc = nullptr)
        : FExecProc(std::move(execProc)), FAvailableFunc(std::move(availableFunc))
    {
    }
    bool Available() override { return !FAvailableFunc || FAvailableFunc(); }
    void Execute() override
    {
        if (FExecProc)
            FExecProc();
    }

private:
    TProc FExecProc;
    std::function<bool()> FAvailableFunc;
};

// ---------------------------------------------------------------- selector

using THbProcessEvent = std::function<void(THbPersistentProcess* function)>;

// Holds one persistent process chosen by class name.
// Ownership, one rule for every operation it holds (created from a class or
// adopted through SetOperationRef): the selector owns it and frees it with
// delete; while held, the process's interface reference counting is off, so
// handing Operation() to an IPtr<IHbProcess> never frees it. ExtractOperation
// gives it back with counting still off: the caller deletes it, or calls
// RestoreReferenceCount before handing it to interface references.
class THbProcessSelector : public THbOwnedPersistent {
    HB_CLASS(THbProcessSelector, THbOwnedPersistent)
public:
    THbProcessSelector() = default;
    ~THbProcessSelector() override;

    QString OperationClassName() const;
    // Looks the class up (EClassNotFound before anything changes).
    void SetOperationClassName(const QString& value);
    TClass OperationClass() const { return FOperationClass; }
    void SetOperationClass(TClass value);
    THbPersistentProcess* Operation() const { return FOperation; }
    // Copies the value into the selector's own instance.
    void SetOperation(THbPersistentProcess* value);
    THbPersistentProcess* OperationRef() const { return FOperation; }
    // Takes the object itself and owns it from now on (counting off).
    void SetOperationRef(THbPersistentProcess* value);
    // The caller owns the result (counting still off).
    THbPersistentProcess* ExtractOperation();

    bool Available();
    // EProcessNotSet "Process is not defined." without an operation when RaiseIfEmpty.
    void Execute();

    const THbProcessEvent& OnPrepare() const { return FOnPrepare; }
    void SetOnPrepare(THbProcessEvent h) { FOnPrepare = std::move(h); }
    bool RaiseIfEmpty() const { return FRaiseIfEmpty; }
    void SetRaiseIfEmpty(bool v) { FRaiseIfEmpty = v; }

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    void FreeOperation();
    THbPersistentProcess* FOperation = nullptr;
    TClass FOperationClass = nullptr;
    QString FOperationClassName;
    THbProcessEvent FOnPrepare;
    bool FRaiseIfEmpty = false;
};

// ---------------------------------------------------------------- small processes

class THbProcessResult : public TInterfacedObject, public virtual IHbProcessResult {
    HB_CLASS(THbProcessResult, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    bool GetResult() override { return FResult; }
    void SetResult(bool value) override { FResult = value; }

private:
    bool FResult = false;
};

class THbProcessDataCollection : public TInterfacedObject, public virtual IHbProcessDataCollection {
    HB_CLASS(THbProcessDataCollection, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    TCollection* GetCollection() override { return FCollection; }
    void SetCollection(TCollection* value) override { FCollection = value; }

private:
    TCollection* FCollection = nullptr;
};

class THbNilProcess : public TInterfacedObject, public virtual IHbProcess {
    HB_CLASS(THbNilProcess, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    void Execute() override {}
    IPtr<IInterface> GetCustomData() override { return nullptr; }
    bool Available() override { return true; }
    void PrepareProcessData(TInterfaceList&) override {}
};

class THbGroupProcess : public TInterfacedObject, public virtual IHbProcess {
    HB_CLASS(THbGroupProcess, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit THbGroupProcess(const QList<IPtr<IHbProcess>>& processes = {}) : FList(processes) {}
    bool Available() override { return !FList.isEmpty(); }
    // Runs each available member in order; unavailable ones are skipped.
    void Execute() override;
    IPtr<IInterface> GetCustomData() override { return nullptr; }
    void PrepareProcessData(TInterfaceList&) override {}

private:
    QList<IPtr<IHbProcess>> FList;
};

class THbProcedureExecuteAsceticProcess : public TInterfacedObject, public virtual IHbAsceticProcess {
    HB_CLASS(THbProcedureExecuteAsceticProcess, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit THbProcedureExecuteAsceticProcess(TProc proc = nullptr) : FProc(std::move(proc)) {}
    void Execute() override
    {
        if (FProc)
            FProc();
    }

private:
    TProc FProc;
};

class THbAsceticProcessGroup : public TInterfacedObject, public virtual IHbAsceticProcessGroup {
    HB_CLASS(THbAsceticProcessGroup, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit THbAsceticProcessGroup(const QList<IPtr<IHbAsceticProcess>>& processes = {}) : FList(processes) {}
    void Add(const IPtr<IHbAsceticProcess>& process) override { FList.append(process); }
    void AddProc(TProc proc) override;
    // The first element that is the same reference.
    void Remove(const IPtr<IHbAsceticProcess>& process);
    void Clear() override { FList.clear(); }
    // Every element in order, without an availability test.
    void Execute() override;
    int Count() const { return int(FList.size()); }

    // Nil host: the process itself; a group: added to it; else a new group
    // of the old host and the process.
    static void AddProcessToGroup(IPtr<IHbAsceticProcess>& host, const IPtr<IHbAsceticProcess>& assigned);

private:
    QList<IPtr<IHbAsceticProcess>> FList;
};

using THbChangedNotifiedProcedure = std::function<void(TObject* sender, const THbNameSet& names)>;

// Hands each change report to a procedure.
class THbChangedNotifiedProc : public THbChangedNotifiedToggle {
    HB_CLASS(THbChangedNotifiedProc, THbChangedNotifiedToggle)
public:
    explicit THbChangedNotifiedProc(THbChangedNotifiedProcedure proc = nullptr) : FProc(std::move(proc)) {}
    explicit THbChangedNotifiedProc(TProc proc)
        : FProc([proc](TObject*, const THbNameSet&) {
              if (proc)
                  proc();
          })
    {
    }

protected:
    void InternalNotify(TObject* sender, const THbNameSet& names) override
    {
        if (FProc)
            FProc(sender, names);
    }

private:
    THbChangedNotifiedProcedure FProc;
};

// Observer processes run in attach order on Notify. Attach and Detach take
// the write lock; Notify only copies the list under the read lock and runs
// the processes after releasing it, so a process may attach or detach.
class THbAsceticProcessObservable {
public:
    void Attach(const IPtr<IHbAsceticProcess>& observer);
    void Detach(const IPtr<IHbAsceticProcess>& observer);
    void Notify();
    int Count() const;

protected:
    virtual void DoNotify(const IPtr<IHbAsceticProcess>& observer) { observer->Execute(); }

private:
    mutable QReadWriteLock FLock;
    QList<IPtr<IHbAsceticProcess>> FObservers;
};

// ---------------------------------------------------------------- progress

class THbProgressGroup : public THbGroupBase<IPtr<IHbProgress>>, public virtual IHbProgressGroup {
    HB_CLASS(THbProgressGroup, TInterfacedObject)
public:
    explicit THbProgressGroup(const QList<IPtr<IHbProgress>>& items = {}) { AddItems(items); }
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    void Add(const IPtr<IHbProgress>& item) override { THbGroupBase<IPtr<IHbProgress>>::Add(item); }
    void Error() override;
    // The first member's values (0, 1, 0 when empty).
    uint32_t GetPosition() override;
    uint32_t GetStep() override;
    uint32_t GetTotal() override;
    void SetInfo(const QString& text) override;
    // Every member's, then the group itself.
    IPtr<IHbProgress> SetTitle(const QString& text) override;
    void SetPosition(uint32_t value) override;
    void SetStep(uint32_t value) override;
    void SetTotal(uint32_t value) override;
    void NextStep() override;
    void Start() override;
    void Stop() override;

private:
    template <class F>
    void ForAll(F f)
    {
        const QList<IPtr<IHbProgress>> items = FList;
        for (const auto& i : items)
            f(i);
    }
};

// Registers the selector and makes the class list HB_PERSISTENT_PROCESS_ID.
void RegisterHbProcessesTypes();
void UnregisterHbProcessesTypes();
