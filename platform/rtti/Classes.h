#pragma once
// The persistent, component and collection classes the framework stands on,
// with the original's ownership rules: a component frees the components it
// owns; components told of each other's removal through Notification.

#include "platform/rtti/Rtti.h"
#include <QList>
#include <QString>
#include <functional>

using TNotifyEvent = std::function<void(TObject* sender)>;

// ---------------------------------------------------------------- TPersistent

class TFiler;

class TPersistent : public TObject {
    HB_CLASS(TPersistent, TObject)
public:
    // Names the properties the object streams itself (platform/rtti/Filer.h);
    // none by default.
    virtual void DefineProperties(TFiler& filer) { (void)filer; }
    // Copies Source into this object: Source->AssignTo(this); raises
    // EConvertError "Cannot assign a %s to a %s" when neither side knows how.
    virtual void Assign(const TPersistent* source);
    virtual TPersistent* GetOwner() const { return nullptr; }
    // "Owner.Name" path used in messages.
    virtual QString GetNamePath() const;

protected:
    virtual void AssignTo(TPersistent* dest) const;
    [[noreturn]] void AssignError(const TPersistent* source) const;
};

// ---------------------------------------------------------------- TComponent

enum TOperation { opInsert, opRemove };

enum TComponentStateFlag {
    csLoading = 0x0001,
    csReading = 0x0002,
    csWriting = 0x0004,
    csDestroying = 0x0008,
    csDesigning = 0x0010,
    csAncestor = 0x0020,
    csUpdating = 0x0040,
    csFixups = 0x0080,
    csInline = 0x0100,
    csDesignInstance = 0x0200,
};

class TComponent : public TPersistent {
    HB_CLASS(TComponent, TPersistent)
public:
    explicit TComponent(TComponent* owner = nullptr);
    ~TComponent() override;

    TComponent* Owner() const { return FOwner; }
    TPersistent* GetOwner() const override { return FOwner; }
    int ComponentCount() const { return int(FComponents.size()); }
    TComponent* Components(int index) const { return FComponents.at(index); }
    int ComponentIndex() const { return FOwner ? int(FOwner->FComponents.indexOf(const_cast<TComponent*>(this))) : -1; }
    // Case-insensitive search among owned components; nullptr when absent.
    TComponent* FindComponent(const QString& name) const;

    const QString& Name() const { return FName; }
    // Raises EComponentError "A component named %s already exists" on a clash.
    void SetName(const QString& name);
    intptr_t Tag() const { return FTag; }
    void SetTag(intptr_t tag) { FTag = tag; }

    int ComponentState() const { return FState; }
    bool HasState(TComponentStateFlag f) const { return (FState & f) != 0; }
    void SetDesigning(bool value);
    void SetLoading(bool value);

    void InsertComponent(TComponent* component);
    void RemoveComponent(TComponent* component);
    void DestroyComponents();

    // Asks to be told (Notification opRemove) when `component` is destroyed.
    void FreeNotification(TComponent* component);
    void RemoveFreeNotification(TComponent* component);

    QString GetNamePath() const override { return FName; }

    // Reparents: removes from the old owner, inserts into the new one.
    void ChangeOwner(TComponent* newOwner);

protected:
    virtual void Notification(TComponent* component, TOperation operation);
    friend class TComponentAccess;

private:
    void SetOwner(TComponent* owner);
    void RemoveNotification(TComponent* component);

    TComponent* FOwner = nullptr;
    QList<TComponent*> FComponents;
    QList<TComponent*> FFreeNotifies;
    QString FName;
    intptr_t FTag = 0;
    int FState = 0;
};

// ---------------------------------------------------------------- collections

class TCollection;

class TCollectionItem : public TPersistent {
    HB_CLASS(TCollectionItem, TPersistent)
public:
    TCollectionItem() = default;
    ~TCollectionItem() override;

    TCollection* Collection() const { return FCollection; }
    // Moves the item into another collection (nullptr removes it).
    virtual void SetCollection(TCollection* value);
    int Index() const;
    void SetIndex(int value);
    int ID() const { return FID; }
    virtual QString DisplayName() const { return ClassName(); }
    TPersistent* GetOwner() const override;
    QString GetNamePath() const override;

protected:
    // Tells the collection the item changed (all items when allItems).
    void Changed(bool allItems);

private:
    friend class TCollection;
    TCollection* FCollection = nullptr;
    int FID = 0;
};

using TCollectionItemClass = TClass;

enum TCollectionNotification { cnAdded, cnExtracting, cnDeleting };

class TCollection : public TPersistent {
    HB_CLASS(TCollection, TPersistent)
public:
    explicit TCollection(TCollectionItemClass itemClass = TCollectionItem::StaticClass());
    ~TCollection() override;

    TCollectionItemClass ItemClass() const { return FItemClass; }
    int Count() const { return int(FItems.size()); }
    TCollectionItem* GetItem(int index) const;
    // New item of ItemClass through its parameterless constructor.
    TCollectionItem* Add();
    TCollectionItem* Insert(int index);
    void Delete(int index);
    void Clear();
    TCollectionItem* FindItemID(int id) const;
    int IndexOf(const TCollectionItem* item) const { return int(FItems.indexOf(const_cast<TCollectionItem*>(item))); }
    void Exchange(int index1, int index2);
    void Move(int from, int to);

    virtual void BeginUpdate();
    virtual void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }

    void Assign(const TPersistent* source) override;
    TPersistent* GetOwner() const override { return nullptr; }
    // Whether a writer of stored data writes the item (items made at run time may say no).
    virtual bool IsItemStored(const TCollectionItem* item) const { (void)item; return true; }

protected:
    // Called with the changed item (nullptr: all) when not updating.
    virtual void Update(TCollectionItem* item);
    virtual void Notify(TCollectionItem* item, TCollectionNotification action);
    void Changed();

private:
    friend class TCollectionItem;
    void InsertItem(TCollectionItem* item);
    void RemoveItem(TCollectionItem* item);
    TCollectionItemClass FItemClass;
    QList<TCollectionItem*> FItems;
    int FUpdateCount = 0;
    int FNextID = 0;
};

// A collection with an owner (GetOwner answers it).
class TOwnedCollection : public TCollection {
    HB_CLASS(TOwnedCollection, TCollection)
public:
    explicit TOwnedCollection(TPersistent* owner = nullptr,
                              TCollectionItemClass itemClass = TCollectionItem::StaticClass())
        : TCollection(itemClass), FOwner(owner)
    {
    }
    TPersistent* GetOwner() const override { return FOwner; }

private:
    TPersistent* FOwner;
};
