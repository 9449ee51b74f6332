/*
 * Keeps links between notifier and listener objects in two mirrored maps and delivers messages
 * along them. The free functions near the end are the way in: they fetch the process-wide manager
 * and forward to it, some making it on demand, others using it only if it exists. Linking and
 * unlinking change both maps under the manager's own lock, so links can be looked up from either
 * end. The maps hold bare pointers, so an object must be unlinked before its memory goes; the
 * destructor hook, the implementor's destructor and the free remover each do this.
 */
#include "framework/HbObserver.h"
#include <QMutex>
#include <QtGlobal>

namespace {

// Both live to the very end of the process (never destroyed): destructors of
// static objects may still reach them through the destructor hook.
QMutex& ManagerLock()
{
    static QMutex* m = new QMutex;
    return *m;
}
// The process-wide manager, guarded by ManagerLock.
IPtr<IHbObserverManager>& GManager()
{
    static auto* m = new IPtr<IHbObserverManager>;
    return *m;
}
// Guarded by ManagerLock. While true, DefaultManager returns nil instead of making a new manager,
// so a late call during shutdown does not bring one back.
bool GFinalized = false;

// Drops one direction of a link; the caller holds FLock and treats the other map itself. An
// emptied entry is erased because ObserverIsListener and ObserverIsNotifier only test whether the
// key exists.
void RemoveFrom(QHash<TObject*, QList<TObject*>>& map, TObject* key, TObject* value)
{
    auto it = map.find(key);
    if (it == map.end())
        return;
    it->removeAll(value);
    if (it->isEmpty())
        map.erase(it);
}

[[noreturn]] void ManagerNotFound() { throw EItemNotFound(QStringLiteral("ObserverManager not found.")); }

// DefaultManager makes a missing manager, so raise only matters once Finalize has run.
IPtr<IHbObserverManager> ManagerFor(bool raise)
{
    IPtr<IHbObserverManager> m = THbObserverManager::DefaultManager();
    if (!m && raise)
        ManagerNotFound();
    return m;
}

} // namespace

bool THbObserverManager::ObserverIsListener(TObject* object)
{
    QMutexLocker lock(&FLock);
    return FListeners.contains(object);
}

bool THbObserverManager::ObserverIsNotifier(TObject* object)
{
    QMutexLocker lock(&FLock);
    return FNotifiers.contains(object);
}

void THbObserverManager::ObserverLinkRegister(TObject* notifier, TObject* listener)
{
    QMutexLocker lock(&FLock);
    // Registering the same pair twice leaves one link, so a message arrives once and one
    // unregistering is enough.
    QList<TObject*>& listeners = FNotifiers[notifier];
    if (!listeners.contains(listener))
        listeners.append(listener);
    QList<TObject*>& notifiers = FListeners[listener];
    if (!notifiers.contains(notifier))
        notifiers.append(notifier);
}

void THbObserverManager::ObserverLinkUnRegister(TObject* notifier, TObject* listener)
{
    QMutexLocker lock(&FLock);
    RemoveFrom(FNotifiers, notifier, listener);
    RemoveFrom(FListeners, listener, notifier);
}

void THbObserverManager::ObserverListenerUnRegister(TObject* listener)
{
    QMutexLocker lock(&FLock);
    auto it = FListeners.find(listener);
    if (it == FListeners.end())
        return;
    // Copied because the erase destroys the stored list. With L linked to A and B, and M linked to
    // A, removing L leaves A with M and drops the entry of B.
    const QList<TObject*> notifiers = *it;
    FListeners.erase(it);
    for (TObject* n : notifiers)
        RemoveFrom(FNotifiers, n, listener);
}

void THbObserverManager::ObserverNotifierUnRegister(TObject* notifier)
{
    QMutexLocker lock(&FLock);
    auto it = FNotifiers.find(notifier);
    if (it == FNotifiers.end())
        return;
    const QList<TObject*> listeners = *it;
    FNotifiers.erase(it);
    for (TObject* l : listeners)
        RemoveFrom(FListeners, l, notifier);
}

void THbObserverManager::ObserverNotify(TObject* notifier, const QString& message, IInterface* data)
{
    QMutexLocker lock(&FLock);
    auto it = FNotifiers.constFind(notifier);
    if (it == FNotifiers.constEnd())
        return;
    // Fixes who can be told, in linking order: a listener added during the delivery first hears
    // the next message.
    const QList<TObject*> snapshot = *it;
    for (TObject* listener : snapshot) {
        // a listener unlinked (or freed) by an earlier one is not told
        auto cur = FNotifiers.constFind(notifier);
        // RemoveFrom erases a notifier's entry with its last listener, so a missing entry means
        // nobody is left to tell.
        if (cur == FNotifiers.constEnd())
            break;
        if (!cur->contains(listener))
            continue;
        // The cast reads the listener object, so it comes after the check that the link still
        // exists. A linked object without the interface is passed over.
        auto* l = dynamic_cast<IHbObserverListener*>(listener);
        if (!l)
            continue;
        // Listeners run without the lock, so other threads can change links while a slow one
        // works.
        lock.unlock();
        try {
            l->ObserverNotification(notifier, message, data);
        } catch (...) {
            // An exception ends the delivery: the listeners after this one are not told, and the
            // caller gets the exception.
            lock.relock();
            throw;
        }
        lock.relock();
    }
}

IPtr<IHbObserverManager> THbObserverManager::DefaultManager()
{
    QMutexLocker lock(&ManagerLock());
    // Test and creation share one lock, so two threads cannot make two managers.
    if (!GManager() && !GFinalized)
        GManager() = IPtr<IHbObserverManager>(new THbObserverManager);
    return GManager();
}

IPtr<IHbObserverManager> THbObserverManager::Existing()
{
    QMutexLocker lock(&ManagerLock());
    return GManager();
}

void THbObserverManager::Initialize()
{
    {
        QMutexLocker lock(&ManagerLock());
        GFinalized = false;
    }
    // ManagerLock is not recursive and DefaultManager takes it again, so the block above has to
    // end first.
    DefaultManager();
}

void THbObserverManager::Finalize()
{
    // Declared outside the block so that the reference is dropped after the lock is released;
    // destroying the manager may reach the destructor hook, which takes ManagerLock through
    // Existing.
    IPtr<IHbObserverManager> old;
    {
        QMutexLocker lock(&ManagerLock());
        GFinalized = true;
        old = std::move(GManager());
        GManager() = nullptr;
    }
}

// ---------------------------------------------------------------- implementors

THbCustomObserverNotifierImplementor::~THbCustomObserverNotifierImplementor() { ObserverListenerRemove(this, false); }

void THbObserverNotifierImplementor::ObserverNotification(TObject* notifier, const QString& message, IInterface* data)
{
    if (FOnNotify)
        FOnNotify(this, notifier, message, data);
}

THbObserverFreeRemover::THbObserverFreeRemover(TComponent* owner) : TComponent(owner)
{
    // the owner tells its free-notification list before it frees its components
    if (owner)
        owner->FreeNotification(this);
}

void THbObserverFreeRemover::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    // Only the owner's own removal counts. Passing false keeps a missing manager from throwing
    // while the owner is being destroyed.
    if (operation == opRemove && component && component == Owner())
        ObserverObservableRemove(component, false);
}

// ---------------------------------------------------------------- hooks and helpers

void HbObserverObjectFreed(TObject* object) noexcept
{
    // An exception leaving a noexcept function would end the process, so a failure is only logged.
    try {
        // Existing is used so that destroying an object never makes a manager.
        if (IPtr<IHbObserverManager> m = THbObserverManager::Existing()) {
            m->ObserverListenerUnRegister(object);
            m->ObserverNotifierUnRegister(object);
        }
    } catch (...) {
        qWarning("Observer unlinking of a destroyed object failed");
    }
}

void ObserverListenerAdd(TObject* self, IHbObserverListener* listener)
{
    // Links are keyed by the TObject address, which an interface pointer need not equal, hence the
    // cast.
    ObserverListenerAdd(self, dynamic_cast<TObject*>(listener));
}

void ObserverListenerAdd(TObject* self, TObject* listener)
{
    if (IPtr<IHbObserverManager> m = THbObserverManager::DefaultManager())
        m->ObserverLinkRegister(self, listener);
}

// Here self is the listener and loses all its notifiers; in the overloads that take a listener,
// self is the notifier and one link goes.
void ObserverListenerRemove(TObject* self, bool raiseIfObserverManagerNotFound)
{
    if (IPtr<IHbObserverManager> m = ManagerFor(raiseIfObserverManagerNotFound))
        m->ObserverListenerUnRegister(self);
}

void ObserverListenerRemove(TObject* self, IHbObserverListener* listener)
{
    ObserverListenerRemove(self, dynamic_cast<TObject*>(listener));
}

void ObserverListenerRemove(TObject* self, TObject* listener)
{
    if (IPtr<IHbObserverManager> m = THbObserverManager::Existing())
        m->ObserverLinkUnRegister(self, listener);
}

void ObserverNotifierRemove(TObject* self, bool raiseIfObserverManagerNotFound)
{
    if (IPtr<IHbObserverManager> m = ManagerFor(raiseIfObserverManagerNotFound))
        m->ObserverNotifierUnRegister(self);
}

void ObserverNotify(TObject* self, const QString& message, IInterface* data)
{
    if (IPtr<IHbObserverManager> m = THbObserverManager::Existing())
        m->ObserverNotify(self, message, data);
}

void ObserverObservableRemove(TObject* self, bool raiseIfObserverManagerNotFound)
{
    if (IPtr<IHbObserverManager> m = ManagerFor(raiseIfObserverManagerNotFound)) {
        m->ObserverListenerUnRegister(self);
        m->ObserverNotifierUnRegister(self);
    }
}

void RemoveFromObserverOnFree(TComponent* self)
{
    // The search keeps repeated calls from adding a second remover. The new one belongs to self,
    // so nobody else frees it.
    if (self && !FindComponentByClass(self, THbObserverFreeRemover::StaticClass()))
        new THbObserverFreeRemover(self);
}

void RegisterHbObserverTypes()
{
    ClassRegistrar<THbObserverManager>();
    ClassRegistrar<THbObserverFreeRemover>();
}
