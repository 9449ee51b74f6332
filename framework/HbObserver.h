#pragma once
// Observer notification: notifiers send text messages with optional
// interface data to linked listeners through the manager, neither keeping a
// reference to the other. A delivery works on a snapshot of the links and
// skips listeners unlinked meanwhile, so links changed by a listener (or a
// listener freed by another) cannot break it.

#include "framework/HbClasses.h"
#include <QHash>
#include <QList>
#include <QRecursiveMutex>

struct IHbObserverManager : virtual IInterface {
    HB_INTERFACE_NAMED(IHbObserverManager)
    virtual bool ObserverIsListener(TObject* object) = 0;
    virtual bool ObserverIsNotifier(TObject* object) = 0;
    virtual void ObserverLinkRegister(TObject* notifier, TObject* listener) = 0;
    virtual void ObserverLinkUnRegister(TObject* notifier, TObject* listener) = 0;
    virtual void ObserverListenerUnRegister(TObject* listener) = 0;
    virtual void ObserverNotifierUnRegister(TObject* notifier) = 0;
    // The data is borrowed: the caller keeps it alive for the call.
    virtual void ObserverNotify(TObject* notifier, const QString& message, IInterface* data) = 0;
};

struct IHbObserverListener : virtual IInterface {
    HB_INTERFACE_NAMED(IHbObserverListener)
    virtual void ObserverNotification(TObject* notifier, const QString& message, IInterface* data) = 0;
};

// Notifiers that keep their own listener lists.
struct IHbObserverNotifier : virtual IInterface {
    HB_INTERFACE_NAMED(IHbObserverNotifier)
    virtual void ListenerAdd(TObject* listener) = 0;
    virtual void ListenerRemove(TObject* listener) = 0;
};

// Messages of the framework's notifiers.
inline const QString HB_DATA_CHANGED = QStringLiteral("DATA_CHANGED");
inline const QString HB_RECORD_POS_UPDATE_BEGIN = QStringLiteral("RECORD_POS_UPDATE_BEGIN");
inline const QString HB_RECORD_POS_UPDATE_END = QStringLiteral("RECORD_POS_UPDATE_END");
inline const QString HB_DATA_SOURCE_UNPREPARE = QStringLiteral("DataSourceUnprepare");

class THbObserverManager : public TInterfacedObject, public virtual IHbObserverManager {
    HB_CLASS(THbObserverManager, TInterfacedObject)
public:
    THbObserverManager() = default;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    bool ObserverIsListener(TObject* object) override;
    bool ObserverIsNotifier(TObject* object) override;
    void ObserverLinkRegister(TObject* notifier, TObject* listener) override;
    void ObserverLinkUnRegister(TObject* notifier, TObject* listener) override;
    void ObserverListenerUnRegister(TObject* listener) override;
    void ObserverNotifierUnRegister(TObject* notifier) override;
    void ObserverNotify(TObject* notifier, const QString& message, IInterface* data) override;

    // The process-wide manager, made on first use; nil after Finalize.
    static IPtr<IHbObserverManager> DefaultManager();
    // Never makes one.
    static IPtr<IHbObserverManager> Existing();
    static void Initialize();
    static void Finalize();

private:
    mutable QRecursiveMutex FLock;
    QHash<TObject*, QList<TObject*>> FNotifiers;
    QHash<TObject*, QList<TObject*>> FListeners;
};

using THbObserverNotifyEvent =
    std::function<void(TObject* sender, TObject* notifier, const QString& message, IInterface* data)>;

class THbCustomObserverNotifierImplementor : public TInterfacedObject, public virtual IHbObserverListener {
    HB_CLASS(THbCustomObserverNotifierImplementor, TInterfacedObject)
public:
    THbCustomObserverNotifierImplementor() = default;
    // A freed implementor is never notified.
    ~THbCustomObserverNotifierImplementor() override;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
};

class THbObserverNotifierImplementor : public THbCustomObserverNotifierImplementor {
    HB_CLASS(THbObserverNotifierImplementor, THbCustomObserverNotifierImplementor)
public:
    THbObserverNotifierImplementor() = default;
    explicit THbObserverNotifierImplementor(THbObserverNotifyEvent onNotify) : FOnNotify(std::move(onNotify)) {}
    void ObserverNotification(TObject* notifier, const QString& message, IInterface* data) override;
    const THbObserverNotifyEvent& OnNotify() const { return FOnNotify; }
    void SetOnNotify(THbObserverNotifyEvent h) { FOnNotify = std::move(h); }

private:
    THbObserverNotifyEvent FOnNotify;
};

// Owned by a component: unlinks its owner from the observer manager when the
// owner is destroyed.
class THbObserverFreeRemover : public TComponent {
    HB_CLASS(THbObserverFreeRemover, TComponent)
public:
    explicit THbObserverFreeRemover(TComponent* owner = nullptr);

protected:
    void Notification(TComponent* component, TOperation operation) override;
};

// Drops a dying object's links (called from the framework's destructor hook).
void HbObserverObjectFreed(TObject* object) noexcept;

void RegisterHbObserverTypes();
