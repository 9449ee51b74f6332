#pragma once
// Base classes of every framework object: persistent objects with a virtual
// constructor, cloning, an owner and switchable reference counting; helper
// operations on objects, components and collections; the interface owner;
// the nestable lock counter; collections with typed items and identifiers.

#include "framework/HbCoreIntf.h"
#include "framework/HbExcept.h"
#include "platform/rtti/Classes.h"
#include "platform/rtti/Interfaces.h"
#include <QList>
#include <atomic>
#include <functional>

HB_DECLARE_EXCEPTION(EIntfNotSupported, Exception)
HB_DECLARE_EXCEPTION(EItemNotFound, Exception)
HB_DECLARE_EXCEPTION(EObjectNotFound, Exception)

// True only inside a visual design environment; never set by the programs.
extern bool DesignMode;

// ---------------------------------------------------------------- persistent bases

class THbPersistent : public TPersistent {
    HB_CLASS(THbPersistent, TPersistent)
public:
    THbPersistent() = default;
    // Tells the free-notification and observer managers, so no link of a dead
    // object outlives it (a new object at the same address must not inherit it).
    ~THbPersistent() override;
    // A new object of the same run-time class (made through its registered
    // parameterless constructor) into which Assign(this) copied the state.
    // A failing Assign frees the copy and lets the exception go on.
    THbPersistent* CreateClone() const;
    template <class T>
    T* CreateCloneAs() const
    {
        return static_cast<T*>(CreateClone());
    }
};
using THbPersistentClass = TClass;

class THbOwnedPersistent : public THbPersistent {
    HB_CLASS(THbOwnedPersistent, THbPersistent)
public:
    THbOwnedPersistent() = default;
    // The class's parameterless constructor, then SetOwner(owner).
    static THbOwnedPersistent* Create(TClass cls, TPersistent* owner);
    THbOwnedPersistent* CreateClone(TPersistent* owner) const;
    using THbPersistent::CreateClone;

    TPersistent* Owner() const { return FOwner; }
    TPersistent* GetOwner() const override { return FOwner; }
    virtual void SetOwner(TPersistent* owner) { FOwner = owner; }

private:
    TPersistent* FOwner = nullptr;
};

using TReleaseExecuteNotify = std::function<void(TObject* sender, int32_t refCount)>;

class THbInterfacedPersistent : public THbPersistent, public virtual IHbInterfaceReferences {
    HB_CLASS(THbInterfacedPersistent, THbPersistent)
public:
    THbInterfacedPersistent() = default;

    HRESULT QueryInterface(const TGUID& iid, void** obj) override;
    int32_t _AddRef() override;
    // Decrements, fires OnReleaseExecute with the new count, then frees the
    // object when the count reached 0 and counting is on. The handler of an
    // object whose counting is off may free it.
    int32_t _Release() override;

    bool GetCounted() override { return FRefCountOn; }
    void SetCounted(bool value) override { SetRefCountOn(value); }

    int32_t RefCount() const { return FRefCount; }
    bool RefCountOn() const { return FRefCountOn; }
    void SetRefCountOn(bool value);
    void RemoveReferenceCount() { FRefCountOn = false; }
    void RestoreReferenceCount() { FRefCountOn = true; }

    const TReleaseExecuteNotify& OnReleaseExecute() const { return FOnReleaseExecute; }
    void SetOnReleaseExecute(TReleaseExecuteNotify h) { FOnReleaseExecute = std::move(h); }

protected:
    virtual void DoReleaseExecute();

private:
    std::atomic<int32_t> FRefCount{0};
    bool FRefCountOn = true;
    TReleaseExecuteNotify FOnReleaseExecute;
};

class THbOwnedInterfacedPersistent : public THbInterfacedPersistent {
    HB_CLASS(THbOwnedInterfacedPersistent, THbInterfacedPersistent)
public:
    // Owned objects are freed by their owner, not by their last reference.
    THbOwnedInterfacedPersistent() { RemoveReferenceCount(); }
    static THbOwnedInterfacedPersistent* Create(TClass cls, TPersistent* owner);
    THbOwnedInterfacedPersistent* CreateClone(TPersistent* owner) const;
    using THbPersistent::CreateClone;

    TPersistent* Owner() const { return FOwner; }
    TPersistent* GetOwner() const override { return FOwner; }
    virtual void SetOwner(TPersistent* owner) { FOwner = owner; }

private:
    TPersistent* FOwner = nullptr;
};
using THbOwnedInterfacedPersistentClass = TClass;

// ---------------------------------------------------------------- helpers

class THbInterfaceOwner;

// True and ref = self when self is not null and of cls (or a descendant);
// else false and ref = nullptr.
bool IsAs(const TObject* self, TClass cls, TObject*& ref);
template <class T>
bool IsAs(const TObject* self, T*& ref)
{
    TObject* r = nullptr;
    bool ok = IsAs(self, T::StaticClass(), r);
    ref = static_cast<T*>(r);
    return ok;
}

// Persistent helpers.
void AssignValues(TPersistent* self, const TPersistent* value);
TComponent* FindOwnerComponent(const TPersistent* self);
bool Designing(const TPersistent* self);

// Component helpers.
TComponent* FindComponentByClass(const TComponent* self, TClass cls);
// Searches from index + 1 (index -1 starts at the first); index becomes the
// found position, or -1 with a null result.
TComponent* FindComponentByClass(const TComponent* self, TClass cls, int& index);
THbInterfaceOwner* FindInterfaceOwner(const TComponent* self);
bool Loading(const TComponent* self);
// Frees owned components of cls (or descendants), searching again from the
// first each time, until none is left.
void RemoveComponents(TComponent* self, TClass cls);

// Collection helpers.
int GetUpdateCount(const TCollection* self);
bool IndexValid(const TCollection* self, int index);
// Passes the notification to every THbCollectionItem, in item order.
void CollectionNotification(TCollection* self, TComponent* component, TOperation operation);

// ---------------------------------------------------------------- interface owner

// Keeps interface references alive as long as its owner component lives.
class THbInterfaceOwner : public TComponent {
    HB_CLASS(THbInterfaceOwner, TComponent)
public:
    explicit THbInterfaceOwner(TComponent* owner = nullptr) : TComponent(owner) {}
    THbInterfaceOwner(TComponent* owner, const IPtr<IInterface>& intf) : TComponent(owner) { Add(intf); }
    void Add(const IPtr<IInterface>& intf) { FList.append(intf); }
    int Count() const { return int(FList.size()); }

private:
    QList<IPtr<IInterface>> FList;
};

// ---------------------------------------------------------------- collection items

class THbCollectionItem : public TCollectionItem {
    HB_CLASS(THbCollectionItem, TCollectionItem)
public:
    THbCollectionItem() = default;
    ~THbCollectionItem() override;
    // Items that keep component references drop them on opRemove.
    virtual void Notification(TComponent* component, TOperation operation);
    // The component owning the item's collection; raises "Właściciel kolekcji
    // nie dziedziczy po klasie TComponent." when the owner is not a component.
    TComponent* OwnerComponent() const;
};

class THbCollectionItemID : public TCollectionItem {
    HB_CLASS(THbCollectionItemID, TCollectionItem)
public:
    THbCollectionItemID();
    ~THbCollectionItemID() override;
    const TGUID& ItemId() const { return FItemId; }
    void SetItemId(const TGUID& id) { FItemId = id; }
    int32_t ItemLevel() const { return FItemLevel; }
    void SetItemLevel(int32_t level) { FItemLevel = level; }
    bool ItemUpdating() const { return FItemUpdating; }
    void SetItemUpdating(bool value) { FItemUpdating = value; }
    // The identifier as stored: 32 hexadecimal digits without separators.
    QString ItemIDText() const;
    void SetItemIDText(const QString& text);

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    TGUID FItemId;
    int32_t FItemLevel = 0;
    bool FItemUpdating = false;
};

// Raises the collection-class error for an item class outside T.
[[noreturn]] void RaiseItemClassError(TClass itemClass, TClass expected);

template <class T>
class THbCollectionGeneric : public TOwnedCollection {
    HB_CLASS_NAMED(QStringLiteral("THbCollectionGeneric<%1>").arg(T::StaticClass()->Name()), THbCollectionGeneric,
                   TOwnedCollection)
public:
    using THbCollectionItemsNotify = std::function<void(THbCollectionGeneric* collection, T* item)>;

    explicit THbCollectionGeneric(TPersistent* owner = nullptr) : TOwnedCollection(owner, T::StaticClass()) {}
    THbCollectionGeneric(TPersistent* owner, TClass itemClass) : TOwnedCollection(owner, Checked(itemClass)) {}

    T* Add() { return static_cast<T*>(TCollection::Add()); }
    T* Insert(int index) { return static_cast<T*>(TCollection::Insert(index)); }
    T* FindItemID(int id) const { return static_cast<T*>(TCollection::FindItemID(id)); }
    T* GetItems(int index) const { return static_cast<T*>(GetItem(index)); }
    void SetItems(int index, const T* value) { GetItem(index)->Assign(value); }
    T* operator[](int index) const { return GetItems(index); }

    int IndexOfItem(const std::function<bool(T*)>& predicate) const
    {
        for (int i = 0; i < Count(); ++i)
            if (predicate(GetItems(i)))
                return i;
        return -1;
    }
    T* FindItem(const std::function<bool(T*)>& predicate) const
    {
        int i = IndexOfItem(predicate);
        return i < 0 ? nullptr : GetItems(i);
    }
    T* GetItem(const std::function<bool(T*)>& predicate) const
    {
        T* r = FindItem(predicate);
        if (!r)
            throw EItemNotFound(QStringLiteral("Nie znaleziono poszukiwanego elementu kolekcji."));
        return r;
    }
    using TCollection::GetItem;

    const THbCollectionItemsNotify& OnChanged() const { return FOnChanged; }
    void SetOnChanged(THbCollectionItemsNotify h) { FOnChanged = std::move(h); }

    // Walks by index while below the current count: items added during the
    // walk are visited.
    class Enumerator {
    public:
        Enumerator(const THbCollectionGeneric* c, int i) : FCollection(c), FIndex(i) {}
        T* operator*() const { return FCollection->GetItems(FIndex); }
        Enumerator& operator++()
        {
            ++FIndex;
            return *this;
        }
        bool operator!=(const Enumerator&) const { return FIndex < FCollection->Count(); }

    private:
        const THbCollectionGeneric* FCollection;
        int FIndex;
    };
    Enumerator begin() const { return Enumerator(this, 0); }
    Enumerator end() const { return Enumerator(this, -1); }

protected:
    void Update(TCollectionItem* item) override
    {
        TOwnedCollection::Update(item);
        if (FOnChanged)
            FOnChanged(this, static_cast<T*>(item));
    }

private:
    static TClass Checked(TClass itemClass)
    {
        if (!itemClass || !itemClass->InheritsFrom(T::StaticClass()))
            RaiseItemClassError(itemClass, T::StaticClass());
        return itemClass;
    }
    THbCollectionItemsNotify FOnChanged;
};

template <class T>
class THbCollectionID : public THbCollectionGeneric<T> {
    HB_CLASS_NAMED(QStringLiteral("THbCollectionID<%1>").arg(T::StaticClass()->Name()), THbCollectionID,
                   THbCollectionGeneric<T>)
public:
    using THbCollectionGeneric<T>::THbCollectionGeneric;

    int32_t CurrentLevel() const { return FCurrentLevel; }
    void SetCurrentLevel(int32_t level) { FCurrentLevel = level; }

    T* FindByItemId(const TGUID& id) const
    {
        for (int i = 0; i < this->Count(); ++i)
            if (this->GetItems(i)->ItemId() == id)
                return this->GetItems(i);
        return nullptr;
    }

    // Merges another collection at a level: items with a known id take the
    // other item's values but keep their id and level; unknown ones are added
    // with the other item's id and level.
    void AssignUpdate(const THbCollectionID* update, int32_t level)
    {
        FCurrentLevel = level;
        for (int i = 0; i < update->Count(); ++i) {
            T* src = update->GetItems(i);
            if (T* own = FindByItemId(src->ItemId())) {
                own->SetItemUpdating(true);
                try {
                    own->Assign(src);
                } catch (...) {
                    own->SetItemUpdating(false);
                    throw;
                }
                own->SetItemUpdating(false);
            } else {
                this->Add()->Assign(src);
            }
        }
    }

protected:
    void Notify(TCollectionItem* item, TCollectionNotification action) override
    {
        THbCollectionGeneric<T>::Notify(item, action);
        if (action == cnAdded)
            static_cast<THbCollectionItemID*>(item)->SetItemLevel(FCurrentLevel);
    }

private:
    int32_t FCurrentLevel = 0;
};

// ---------------------------------------------------------------- lock counter

class THbLockCounter : public TInterfacedObject, public virtual IHbLockCounter {
    HB_CLASS(THbLockCounter, TInterfacedObject)
public:
    THbLockCounter() = default;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    int32_t GetCount() override { return FCount; }
    int32_t Count() const { return FCount; }
    // Raises "Blokada jest już założona." when engaged and OneStepOnly.
    void Disable() override;
    bool Disabled() override { return FCount > 0; }
    // Raises "Blokada %s nie może zostać zdjęta, ponieważ nie została
    // wcześniej założona" with the class name when not engaged.
    void Enable() override;
    bool Enabled() override { return FCount == 0; }

    bool OneStepOnly() const { return FOneStepOnly; }
    void SetOneStepOnly(bool value);
    void SetOnDisable(TNotifyEvent h) { FOnDisable = std::move(h); }
    void SetOnEnable(TNotifyEvent h) { FOnEnable = std::move(h); }
    const TNotifyEvent& OnDisable() const { return FOnDisable; }
    const TNotifyEvent& OnEnable() const { return FOnEnable; }

private:
    int32_t FCount = 0;
    bool FOneStepOnly = false;
    TNotifyEvent FOnDisable;
    TNotifyEvent FOnEnable;
};

// Engages a lock counter for one scope.
class THbLockScope {
public:
    explicit THbLockScope(THbLockCounter& c) : FCounter(c) { FCounter.Disable(); }
    ~THbLockScope() { FCounter.Enable(); }
    THbLockScope(const THbLockScope&) = delete;
    THbLockScope& operator=(const THbLockScope&) = delete;

private:
    THbLockCounter& FCounter;
};

// ---------------------------------------------------------------- texts

// Platform message texts that the program may replace (the Polish texts put
// in place at start). ReplaceStrRes answers whether the text was replaced.
bool ReplaceStrRes(const QString& resId, const QString& text);
// The replacement of resId, or defaultText when none was set.
QString LoadResString(const QString& resId, const QString& defaultText);

// ---------------------------------------------------------------- free notification and observers

struct IHbFreeNotified;
struct IHbObserverListener;

// Called by the destructors of the framework's base classes: the object is
// dropped from the free-notification manager (its listeners are told) and
// from the observer manager. Managers that were never created are not made.
void HbObjectFreed(TObject* object) noexcept;

// Object helpers (the listener registry of HbFreeNotification). Self is the
// notifier unless said otherwise. The flag is kept for callers: the manager is
// made on first use, so it is only missing after finalisation.
void FreeNotify(TObject* self, bool raiseIfFreeNotifyManagerNotFound = true);
void FreeNotifyListenerAdd(TObject* self, IHbFreeNotified* listener);
void FreeNotifyListenerAdd(TObject* self, TObject* listener);
// Self stops listening to anything.
void FreeNotifyListenerRemove(TObject* self);
void FreeNotifyListenerRemove(TObject* self, IHbFreeNotified* listener);
// Moves the listener's registration from the current object to the new one
// and stores it; false (nothing changed) when the value is the same or there
// is no listener.
bool ReplaceObjectReference(TObject*& current, TObject* newValue, IHbFreeNotified* listener);
template <class T>
bool ReplaceReference(T*& current, T* newValue, IHbFreeNotified* listener)
{
    TObject* c = current;
    bool r = ReplaceObjectReference(c, newValue, listener);
    current = static_cast<T*>(c);
    return r;
}

// Persistent helpers.
void FreeNotificationAdd(TPersistent* self, TObject* listener);
void FreeNotificationAdd(TPersistent* self, IHbFreeNotified* listener);
void FreeNotificationRemove(TPersistent* self, TObject* listener);
void FreeNotificationRemove(TPersistent* self, IHbFreeNotified* listener);
// Self must implement IHbFreeNotified (EIntfNotSupported otherwise).
IHbFreeNotified* FreeNotifiedOf(TObject* self);
template <class T>
bool ReplacePersistentReference(TPersistent* self, T*& current, T* newValue)
{
    if (!self)
        return false;
    return ReplaceReference(current, newValue, FreeNotifiedOf(self));
}
template <class T>
bool ReplacePersistentReference(TPersistent*, T*& current, T* newValue, IHbFreeNotified* listener)
{
    return ReplaceReference(current, newValue, listener);
}

// Component helper: the platform's component free notification between self
// and the referenced component instead of the manager.
bool ReplaceComponentObjectReference(TComponent* self, TComponent*& current, TComponent* newValue);
template <class T>
bool ReplaceComponentReference(TComponent* self, T*& current, T* newValue)
{
    TComponent* c = current;
    bool r = ReplaceComponentObjectReference(self, c, newValue);
    current = static_cast<T*>(c);
    return r;
}

// Observer helpers (HbObserver). Self is the notifier where a listener is given.
void ObserverListenerAdd(TObject* self, IHbObserverListener* listener);
void ObserverListenerAdd(TObject* self, TObject* listener);
// Self stops listening; EItemNotFound "ObserverManager not found." with the
// flag when there is no manager.
void ObserverListenerRemove(TObject* self, bool raiseIfObserverManagerNotFound);
void ObserverListenerRemove(TObject* self, IHbObserverListener* listener);
void ObserverListenerRemove(TObject* self, TObject* listener);
void ObserverNotifierRemove(TObject* self, bool raiseIfObserverManagerNotFound);
void ObserverNotify(TObject* self, const QString& message, IInterface* data = nullptr);
void ObserverObservableRemove(TObject* self, bool raiseIfObserverManagerNotFound);
// Makes a THbObserverFreeRemover owned by self (once), so self's links go with it.
void RemoveFromObserverOnFree(TComponent* self);

// Registers the classes of this unit by name.
void RegisterHbClassesTypes();
