#pragma once
// Free notification: a holder of a plain reference to an object it does not
// own (the listener) is told when that object (the notifier) is freed.
// Listeners are told in reverse order of registration; registrations are
// counted (the same pair twice is told twice). Components are watched through
// the platform's component free notification too, and the framework's base
// classes tell the manager from their destructors, so a dead object never
// leaves links that a new object at the same address would inherit.
// THbPersistent, THbCollectionItem, THbCollectionItemID and components are
// covered by themselves; any other class whose objects take part (as
// notifier or listener) calls HbObjectFreed(this) from its destructor.

#include "framework/HbClasses.h"
#include "framework/HbGenericIntf.h"
#include <QRecursiveMutex>
#include <QSet>
#include <memory>
#include <vector>

struct IHbFreeNotified : virtual IInterface {
    HB_INTERFACE_NAMED(IHbFreeNotified)
    // `object` is being freed.
    virtual void FreeNotify(TObject* object) = 0;
};

struct IHbFreeNotifyManager : virtual IInterface {
    HB_INTERFACE_NAMED(IHbFreeNotifyManager)
    // EIntfNotSupported "Obiekt nie obsługuje interfejsu: IHbFreeNotified"
    // when the listener lacks the interface; a nil notifier does nothing.
    virtual void AddFreeNotification(TObject* notifier, TObject* notifiedObject) = 0;
    virtual void AddFreeNotification(TObject* notifier, IHbFreeNotified* notifiedObject) = 0;
    // Drops the listener from every notifier; true when it was a listener.
    virtual bool FreeListenerRequest(TObject* listener) = 0;
    virtual void RemoveFreeNotification(TObject* notifier, TObject* notifiedObject) = 0;
    virtual void RemoveFreeNotification(TObject* notifier, IHbFreeNotified* notifiedObject) = 0;
    // `object` is being freed: its listeners are told, all its links dropped.
    virtual void FreeNotify(TObject* object) = 0;
};

struct IHbComponentFreeNotifyPointers : virtual IInterface {
    HB_INTERFACE_NAMED(IHbComponentFreeNotifyPointers)
    virtual void FreeNotification(TComponent** component) = 0;
    virtual void RemoveFreeNotification(TComponent* component) = 0;
    virtual void RemoveFreeNotification(TComponent** component) = 0;
};

// ---------------------------------------------------------------- manager

class THbFreeNotificationManager : public TComponent, public virtual IHbFreeNotifyManager {
    HB_CLASS(THbFreeNotificationManager, TComponent)
public:
    explicit THbFreeNotificationManager(TComponent* owner = nullptr);
    ~THbFreeNotificationManager() override;

    // Not reference counted: the process keeps it until finalisation.
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return QueryInterfaceOf(this, iid, obj); }
    int32_t _AddRef() override { return -1; }
    int32_t _Release() override { return -1; }

    void AddFreeNotification(TObject* notifier, TObject* notifiedObject) override;
    void AddFreeNotification(TObject* notifier, IHbFreeNotified* notifiedObject) override;
    bool FreeListenerRequest(TObject* listener) override;
    void RemoveFreeNotification(TObject* notifier, TObject* notifiedObject) override;
    void RemoveFreeNotification(TObject* notifier, IHbFreeNotified* notifiedObject) override;
    void FreeNotify(TObject* object) override;

    // Entries for diagnostics and tests.
    int NotifierCount() const;
    int ListenerCount() const;
    bool IsNotifier(const TObject* object) const;
    bool IsListener(const TObject* object) const;

    // The process-wide manager, made on first use; nil after Finalize.
    static THbFreeNotificationManager* DefaultManager();
    // The process-wide manager when it exists (never makes one).
    static THbFreeNotificationManager* Existing();
    // FreeListenerRequest on the process-wide manager; false when none.
    static bool FreeListener(TObject* object);
    // Start-up (makes the manager now) and finalisation (frees it).
    static void Initialize();
    static void Finalize();

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    struct Link {
        TObject* Object;
        bool Alive;  // false: the listener left while the notifier was notifying
    };
    struct Entry {
        TObject* Object = nullptr;
        TComponent* Component = nullptr;  // the object as a component, kept from registration
        QList<Link> Links;                // notifier entry: its listeners
        QList<Entry*> Notifiers;          // listener entry: the notifier entries it listens to
        bool Notifying = false;
    };
    using Registry = std::vector<std::unique_ptr<Entry>>;

    static Entry* Find(const Registry& r, const TObject* object);
    Entry* Ensure(Registry& r, TObject* object, const Registry& other);
    void Delete(Registry& r, Entry* e, const Registry& other);
    void Unlink(Entry* listenerEntry, Entry* notifierEntry);
    void NotifyPart(TObject* object);
    bool ListenerPart(TObject* listener);

    mutable QRecursiveMutex FLock;
    Registry FNotifiers;
    Registry FListeners;
};

// ---------------------------------------------------------------- holders

using TOnFreeNotify = std::function<void(TObject* sender, TObject* freeNotifiedObject)>;

class THbFreeNotifiedImplementor : public THbInterfacedPersistent, public virtual IHbFreeNotified {
    HB_CLASS(THbFreeNotifiedImplementor, THbInterfacedPersistent)
public:
    THbFreeNotifiedImplementor() = default;
    explicit THbFreeNotifiedImplementor(TOnFreeNotify onFreeNotify) : FOnFreeNotify(std::move(onFreeNotify)) {}
    ~THbFreeNotifiedImplementor() override;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return THbInterfacedPersistent::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return THbInterfacedPersistent::_AddRef(); }
    int32_t _Release() override { return THbInterfacedPersistent::_Release(); }

    void FreeNotify(TObject* object) override;
    const TOnFreeNotify& OnFreeNotify() const { return FOnFreeNotify; }
    void SetOnFreeNotify(TOnFreeNotify h) { FOnFreeNotify = std::move(h); }

private:
    TOnFreeNotify FOnFreeNotify;
};

using TNotifyComponentEvent = std::function<void(TObject* sender, TComponent* component)>;

class THbComponentFreeNotifyEvent : public TComponent {
    HB_CLASS(THbComponentFreeNotifyEvent, TComponent)
public:
    explicit THbComponentFreeNotifyEvent(TComponent* owner = nullptr) : TComponent(owner) {}
    const TNotifyComponentEvent& OnFreeNotify() const { return FFreeNotifyEvent; }
    void SetOnFreeNotify(TNotifyComponentEvent h) { FFreeNotifyEvent = std::move(h); }

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    TNotifyComponentEvent FFreeNotifyEvent;
};

// Sets registered component variables to nil when their component dies.
class THbComponentFreeNotifyPointers : public TInterfacedObject, public virtual IHbComponentFreeNotifyPointers {
    HB_CLASS(THbComponentFreeNotifyPointers, TInterfacedObject)
public:
    THbComponentFreeNotifyPointers();
    ~THbComponentFreeNotifyPointers() override;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    void FreeNotification(TComponent** component) override;
    void RemoveFreeNotification(TComponent* component) override;
    void RemoveFreeNotification(TComponent** component) override;

private:
    void ComponentFreed(TComponent* component);
    THbComponentFreeNotifyEvent* FComponent;
    QSet<TComponent**> FPointers;
};

template <class T>
struct IHbFreeNotifiedInstance : virtual IInterface {
    HB_GENERIC_INTERFACE(IHbFreeNotifiedInstance, T)
    virtual bool Assigned() = 0;
    virtual bool FindInstance(T*& value) = 0;
    virtual T* GetInstance() = 0;
    virtual void SetInstance(T* value) = 0;
};

// A weak reference kept valid by free notification.
template <class T>
class THbFreeNotifiedInstance : public TInterfacedObject,
                                public virtual IHbFreeNotifiedInstance<T>,
                                public virtual IHbFreeNotified {
    HB_CLASS_NAMED(QStringLiteral("THbFreeNotifiedInstance<%1>").arg(T::StaticClass()->Name()),
                   THbFreeNotifiedInstance, TInterfacedObject)
public:
    explicit THbFreeNotifiedInstance(T* instance = nullptr) { SetInstance(instance); }
    ~THbFreeNotifiedInstance() override { HbObjectFreed(this); }
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    bool Assigned() override { return FInstance != nullptr; }
    bool FindInstance(T*& value) override
    {
        value = FInstance;
        return value != nullptr;
    }
    T* GetInstance() override { return FInstance; }
    void SetInstance(T* value) override { ReplaceReference(FInstance, value, static_cast<IHbFreeNotified*>(this)); }
    void FreeNotify(TObject* object) override
    {
        if (object && object == static_cast<TObject*>(FInstance))
            FInstance = nullptr;
    }

private:
    T* FInstance = nullptr;
};

void RegisterHbFreeNotificationTypes();
