/*
 * Tells listeners that an object they refer to is going away, so that they can drop their
 * pointers. The manager keeps two registries under FLock: FNotifiers holds the links from a
 * watched object to its listeners, FListeners the way back, and a change to one must be matched in
 * the other. FreeNotify first delivers to the object's listeners, then removes the object as a
 * listener itself. The free functions work on one shared manager, made on demand until Finalize.
 * The holders at the end build on TComponent's own notifications instead.
 */
#include "framework/HbFreeNotification.h"
#include "framework/HbObserver.h"
#include <QMutex>
#include <QtGlobal>
#include <algorithm>
#include <atomic>
#include <functional>

namespace {

const QString NoFreeNotifiedText = QStringLiteral("Obiekt nie obsługuje interfejsu: IHbFreeNotified");

// Read without a lock by Existing, hence atomic; it is changed only under ManagerCreationLock.
std::atomic<THbFreeNotificationManager*> GManager{nullptr};
// Set by Finalize so that a late DefaultManager call returns null instead of making a new manager;
// Initialize clears it.
std::atomic<bool> GFinalized{false};

QMutex& ManagerCreationLock()
{
    static QMutex* m = new QMutex;  // never destroyed: static destructors may still come here
    return *m;
}

// std::less orders pointers to unrelated objects consistently, which the built-in comparison does
// not promise; the binary searches depend on it.
bool Less(const TObject* a, const TObject* b) { return std::less<const TObject*>()(a, b); }

// A null object throws as well, because the cast of null gives null, so the result is never null.
IHbFreeNotified* RequireFreeNotified(TObject* object)
{
    auto* f = dynamic_cast<IHbFreeNotified*>(object);
    if (!f)
        throw EIntfNotSupported(NoFreeNotifiedText);
    return f;
}

// Null passes through as null; only an interface whose object is no TObject throws.
TObject* ObjectOf(IHbFreeNotified* intf)
{
    auto* o = dynamic_cast<TObject*>(intf);
    if (intf && !o)
        throw EIntfNotSupported(NoFreeNotifiedText);
    return o;
}

} // namespace

// ---------------------------------------------------------------- manager

THbFreeNotificationManager::THbFreeNotificationManager(TComponent* owner) : TComponent(owner) {}

THbFreeNotificationManager::~THbFreeNotificationManager()
{
    QMutexLocker lock(&FLock);
    // cancel the platform requests; the registries go with the manager
    for (Registry* r : {&FNotifiers, &FListeners})
        for (auto& e : *r)
            if (e->Component)
                e->Component->RemoveFreeNotification(this);
    FNotifiers.clear();
    FListeners.clear();
}

// The caller must hold FLock, as for Ensure, Delete and Unlink, which take no lock themselves. The
// object is only compared by address and never dereferenced, so it may already be partly
// destroyed.
THbFreeNotificationManager::Entry* THbFreeNotificationManager::Find(const Registry& r, const TObject* object)
{
    auto it = std::lower_bound(r.begin(), r.end(), object,
                               [](const std::unique_ptr<Entry>& e, const TObject* o) { return Less(e->Object, o); });
    return it != r.end() && (*it)->Object == object ? it->get() : nullptr;
}

// Returns the object's entry, making it when missing. The entry is held by pointer, so it keeps
// its address when later inserts shift the registry, and links may store it.
THbFreeNotificationManager::Entry* THbFreeNotificationManager::Ensure(Registry& r, TObject* object, const Registry& other)
{
    auto it = std::lower_bound(r.begin(), r.end(), object,
                               [](const std::unique_ptr<Entry>& e, const TObject* o) { return Less(e->Object, o); });
    if (it != r.end() && (*it)->Object == object)
        return it->get();
    auto e = std::make_unique<Entry>();
    e->Object = object;
    // the object is alive here: the only moment its class may be asked
    e->Component = dynamic_cast<TComponent*>(object);
    Entry* p = e.get();
    // Inserting at the lower bound keeps the registry sorted for Find.
    r.insert(it, std::move(e));
    // An object may stand in both registries but needs one platform request, so it is made only
    // when the other registry does not have the object yet. Delete cancels it under the same
    // condition.
    if (p->Component && p->Component != this && !Find(other, object))
        p->Component->FreeNotification(this);
    return p;
}

void THbFreeNotificationManager::Delete(Registry& r, Entry* e, const Registry& other)
{
    auto it = std::find_if(r.begin(), r.end(), [e](const std::unique_ptr<Entry>& x) { return x.get() == e; });
    if (it == r.end())
        return;
    // Copied first, because the erase below destroys the entry.
    TComponent* c = e->Component;
    TObject* o = e->Object;
    r.erase(it);
    if (c && c != this && !Find(other, o))
        c->RemoveFreeNotification(this);
}

void THbFreeNotificationManager::Unlink(Entry* listenerEntry, Entry* notifierEntry)
{
    if (!listenerEntry)
        return;
    // Takes out one occurrence only: a pair registered twice has two links and two back
    // references, and each removal drops one of both.
    listenerEntry->Notifiers.removeOne(notifierEntry);
    if (listenerEntry->Notifiers.isEmpty())
        Delete(FListeners, listenerEntry, FNotifiers);
}

// A null notifier is ignored, while a null listener throws. Repeated calls are not merged: adding
// the same pair twice makes the listener hear twice and needs two removals.
void THbFreeNotificationManager::AddFreeNotification(TObject* notifier, TObject* notifiedObject)
{
    if (!notifier)
        return;
    // Checked before the registries are touched, so a refused listener leaves no half-made link.
    RequireFreeNotified(notifiedObject);
    QMutexLocker lock(&FLock);
    Entry* n = Ensure(FNotifiers, notifier, FListeners);
    n->Links.append(Link{notifiedObject, true});
    Entry* l = Ensure(FListeners, notifiedObject, FNotifiers);
    l->Notifiers.append(n);
}

void THbFreeNotificationManager::AddFreeNotification(TObject* notifier, IHbFreeNotified* notifiedObject)
{
    if (!notifier)
        return;
    TObject* o = ObjectOf(notifiedObject);
    if (!o)
        throw EIntfNotSupported(NoFreeNotifiedText);
    AddFreeNotification(notifier, o);
}

void THbFreeNotificationManager::RemoveFreeNotification(TObject* notifier, TObject* notifiedObject)
{
    if (!notifier)
        return;
    QMutexLocker lock(&FLock);
    Entry* n = Find(FNotifiers, notifier);
    // During a delivery the links must not shrink, since NotifyPart walks them by index; it drops
    // them all itself at the end.
    if (!n || n->Notifying)
        return;
    for (int i = 0; i < n->Links.size(); ++i)
        if (n->Links[i].Object == notifiedObject) {
            n->Links.removeAt(i);
            Unlink(Find(FListeners, notifiedObject), n);
            break;
        }
    if (n->Links.isEmpty())
        Delete(FNotifiers, n, FListeners);
}

void THbFreeNotificationManager::RemoveFreeNotification(TObject* notifier, IHbFreeNotified* notifiedObject)
{
    // An interface that gives no TObject becomes null here and matches no link, as null listeners
    // are refused when added.
    RemoveFreeNotification(notifier, dynamic_cast<TObject*>(notifiedObject));
}

bool THbFreeNotificationManager::FreeListenerRequest(TObject* listener) { return ListenerPart(listener); }

// Removes the object as a listener from every notifier it waits on; false when it waited on none.
bool THbFreeNotificationManager::ListenerPart(TObject* listener)
{
    QMutexLocker lock(&FLock);
    Entry* l = Find(FListeners, listener);
    if (!l)
        return false;
    // A copy that holds a notifier once per link, so with a pair registered twice each pass of the
    // loop takes out one of the two links.
    const QList<Entry*> notifiers = l->Notifiers;
    for (Entry* n : notifiers) {
        for (int i = 0; i < n->Links.size(); ++i) {
            Link& link = n->Links[i];
            if (link.Object != listener || !link.Alive)
                continue;
            if (n->Notifying)
                link.Alive = false;  // the delivery in progress skips it; the entry goes afterwards
            else
                n->Links.removeAt(i);
            break;
        }
        if (!n->Notifying && n->Links.isEmpty())
            Delete(FNotifiers, n, FListeners);
    }
    Delete(FListeners, l, FNotifiers);
    return true;
}

// Tells the listeners from the last registered to the first. With links A, B, C, C is told first;
// if C's handler makes B leave through ListenerPart, B's link is only marked dead, the indexes
// stay valid, and A comes next.
void THbFreeNotificationManager::NotifyPart(TObject* object)
{
    QMutexLocker lock(&FLock);
    Entry* n = Find(FNotifiers, object);
    if (!n || n->Notifying)
        return;  // a second FreeNotify during the first tells nobody
    // While this is set, the other methods neither delete the entry nor shorten its links, so `n`
    // stays valid when the lock is released.
    n->Notifying = true;
    std::exception_ptr failure;
    // listeners registered during the delivery stand after `count` and are not told
    for (int i = int(n->Links.size()) - 1; i >= 0; --i) {
        if (!n->Links[i].Alive)
            continue;
        TObject* listener = n->Links[i].Object;
        auto* f = dynamic_cast<IHbFreeNotified*>(listener);
        if (!f)
            continue;
        // Released during the call so that the listener, or another thread, can use the manager
        // meanwhile.
        lock.unlock();
        try {
            f->FreeNotify(object);
        } catch (...) {
            // Kept instead of passed on at once, so that the links are cleaned up first. The
            // listeners not yet reached are not told.
            failure = std::current_exception();
        }
        lock.relock();
        if (failure)
            break;
    }
    n->Notifying = false;
    // the object is going away either way: drop every link it has as notifier
    for (const Link& link : n->Links)
        if (link.Alive)
            Unlink(Find(FListeners, link.Object), n);
    Delete(FNotifiers, n, FListeners);
    if (failure) {
        lock.unlock();
        std::rethrow_exception(failure);
    }
}

// The object is removed as a listener even when a delivery failed; otherwise its notifiers would
// keep a pointer to a freed object.
void THbFreeNotificationManager::FreeNotify(TObject* object)
{
    if (!object)
        return;
    try {
        NotifyPart(object);
    } catch (...) {
        ListenerPart(object);
        throw;
    }
    ListenerPart(object);
}

// The requests made in Ensure arrive here when a watched component is removed. A later FreeNotify
// for it finds no entry unless it was registered again.
void THbFreeNotificationManager::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    if (operation == opRemove && component)
        FreeNotify(component);
}

// Counts distinct objects, not links: one notifier with three listeners gives 1.
int THbFreeNotificationManager::NotifierCount() const
{
    QMutexLocker lock(&FLock);
    return int(FNotifiers.size());
}

int THbFreeNotificationManager::ListenerCount() const
{
    QMutexLocker lock(&FLock);
    return int(FListeners.size());
}

bool THbFreeNotificationManager::IsNotifier(const TObject* object) const
{
    QMutexLocker lock(&FLock);
    return Find(FNotifiers, object) != nullptr;
}

bool THbFreeNotificationManager::IsListener(const TObject* object) const
{
    QMutexLocker lock(&FLock);
    return Find(FListeners, object) != nullptr;
}

// The first test avoids the lock once the manager exists. Returns null after Finalize, so callers
// must check the result.
THbFreeNotificationManager* THbFreeNotificationManager::DefaultManager()
{
    if (THbFreeNotificationManager* m = GManager.load())
        return m;
    QMutexLocker lock(&ManagerCreationLock());
    if (GFinalized.load())
        return nullptr;
    // Tested again under the lock, as another thread may have made the manager since the first
    // look.
    if (!GManager.load())
        GManager.store(new THbFreeNotificationManager(nullptr));
    return GManager.load();
}

THbFreeNotificationManager* THbFreeNotificationManager::Existing() { return GManager.load(); }

bool THbFreeNotificationManager::FreeListener(TObject* object)
{
    THbFreeNotificationManager* m = Existing();
    return m && m->FreeListenerRequest(object);
}

void THbFreeNotificationManager::Initialize()
{
    {
        // The inner block ends the lock before DefaultManager, which takes the same non-recursive
        // mutex and would otherwise block forever.
        QMutexLocker lock(&ManagerCreationLock());
        GFinalized.store(false);
    }
    DefaultManager();
}

void THbFreeNotificationManager::Finalize()
{
    QMutexLocker lock(&ManagerCreationLock());
    GFinalized.store(true);
    // The pointer is cleared before the deletion starts, so Existing gives null while the
    // destructor runs.
    delete GManager.exchange(nullptr);
}

// ---------------------------------------------------------------- object hooks and helpers

void HbObjectFreed(TObject* object) noexcept
{
    // a destructor cannot pass an exception on: a failing listener is reported
    try {
        // Existing rather than DefaultManager: freeing an object never needs a new manager, since
        // without one nobody is registered.
        if (THbFreeNotificationManager* m = THbFreeNotificationManager::Existing())
            m->FreeNotify(object);
    } catch (const std::exception& e) {
        qWarning("Free notification of a destroyed object failed: %s", e.what());
    } catch (...) {
        qWarning("Free notification of a destroyed object failed");
    }
    // Stands after the handlers, so it is reached also when a listener failed.
    HbObserverObjectFreed(object);
}

void FreeNotify(TObject* self, bool)
{
    if (THbFreeNotificationManager* m = THbFreeNotificationManager::Existing())
        m->FreeNotify(self);
}

// After Finalize there is no manager and the request is dropped silently.
void FreeNotifyListenerAdd(TObject* self, IHbFreeNotified* listener)
{
    if (THbFreeNotificationManager* m = THbFreeNotificationManager::DefaultManager())
        m->AddFreeNotification(self, listener);
}

void FreeNotifyListenerAdd(TObject* self, TObject* listener)
{
    if (THbFreeNotificationManager* m = THbFreeNotificationManager::DefaultManager())
        m->AddFreeNotification(self, listener);
}

// Here self is the listener and leaves all its notifiers; in the overload below self is the
// notifier and loses one link to the given listener.
void FreeNotifyListenerRemove(TObject* self) { THbFreeNotificationManager::FreeListener(self); }

void FreeNotifyListenerRemove(TObject* self, IHbFreeNotified* listener)
{
    if (THbFreeNotificationManager* m = THbFreeNotificationManager::Existing())
        m->RemoveFreeNotification(self, listener);
}

// Moves the listener's link from the old object to the new one along with the variable. Returns
// false, with nothing changed, when the value is the same or there is no listener; without a
// manager the variable is still set.
bool ReplaceObjectReference(TObject*& current, TObject* newValue, IHbFreeNotified* listener)
{
    if (newValue == current || !listener)
        return false;
    THbFreeNotificationManager* m = THbFreeNotificationManager::DefaultManager();
    if (current && m)
        m->RemoveFreeNotification(current, listener);
    current = newValue;
    if (newValue && m)
        m->AddFreeNotification(newValue, listener);
    return true;
}

void FreeNotificationAdd(TPersistent* self, TObject* listener) { FreeNotifyListenerAdd(self, listener); }
void FreeNotificationAdd(TPersistent* self, IHbFreeNotified* listener) { FreeNotifyListenerAdd(self, listener); }

void FreeNotificationRemove(TPersistent* self, TObject* listener)
{
    if (THbFreeNotificationManager* m = THbFreeNotificationManager::Existing())
        m->RemoveFreeNotification(self, listener);
}

void FreeNotificationRemove(TPersistent* self, IHbFreeNotified* listener) { FreeNotifyListenerRemove(self, listener); }

IHbFreeNotified* FreeNotifiedOf(TObject* self) { return RequireFreeNotified(self); }

// Uses TComponent's own requests, not the manager, so self hears of the removal through its
// Notification method.
bool ReplaceComponentObjectReference(TComponent* self, TComponent*& current, TComponent* newValue)
{
    if (!self || newValue == current)
        return false;
    if (current)
        current->RemoveFreeNotification(self);
    current = newValue;
    if (newValue)
        newValue->FreeNotification(self);
    return true;
}

// ---------------------------------------------------------------- holders

THbFreeNotifiedImplementor::~THbFreeNotifiedImplementor() { THbFreeNotificationManager::FreeListener(this); }

void THbFreeNotifiedImplementor::FreeNotify(TObject* object)
{
    if (FOnFreeNotify)
        FOnFreeNotify(this, object);
}

void THbComponentFreeNotifyEvent::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    // Not filtered by component: the callback gets every removal that reaches this object and must
    // pick out its own.
    if (operation == opRemove && FFreeNotifyEvent)
        FFreeNotifyEvent(this, component);
}

THbComponentFreeNotifyPointers::THbComponentFreeNotifyPointers() : FComponent(new THbComponentFreeNotifyEvent(nullptr))
{
    // The callback captures this, so FComponent must not outlive the holder; the destructor
    // deletes it.
    FComponent->SetOnFreeNotify([this](TObject*, TComponent* c) { ComponentFreed(c); });
}

THbComponentFreeNotifyPointers::~THbComponentFreeNotifyPointers() { delete FComponent; }

// Registers the variable's address, which must stay valid until it is removed here, as
// ComponentFreed reads through it. The request covers the component held now; one assigned later
// needs another call.
void THbComponentFreeNotifyPointers::FreeNotification(TComponent** component)
{
    if (!component)
        return;
    if (*component)
        (*component)->FreeNotification(FComponent);
    FPointers.insert(component);
}

// Cancels the request only; variables that hold the component stay registered.
void THbComponentFreeNotifyPointers::RemoveFreeNotification(TComponent* component)
{
    if (component)
        component->RemoveFreeNotification(FComponent);
}

void THbComponentFreeNotifyPointers::RemoveFreeNotification(TComponent** component)
{
    if (!component)
        return;
    // another registered variable may still hold the same component
    bool shared = false;
    for (TComponent** p : FPointers)
        if (p != component && *p == *component)
            shared = true;
    // If variables a and b hold the same component, removing a keeps the request, because b must
    // still be cleared when the component goes.
    if (*component && !shared)
        (*component)->RemoveFreeNotification(FComponent);
    FPointers.remove(component);
}

// Clears every registered variable that holds the component; a removal that concerns none of them
// changes nothing.
void THbComponentFreeNotifyPointers::ComponentFreed(TComponent* component)
{
    for (TComponent** p : FPointers)
        if (*p == component)
            *p = nullptr;
}

void RegisterHbFreeNotificationTypes()
{
    ClassRegistrar<THbFreeNotificationManager>();
    ClassRegistrar<THbFreeNotifiedImplementor>();
    ClassRegistrar<THbComponentFreeNotifyEvent>();
}
