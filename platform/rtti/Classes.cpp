/*
 * Copies objects into each other, ties components into an ownership tree and keeps ordered
 * collections of items. Assign asks the target first, then the source's AssignTo, and raises an
 * error when neither can do it. InsertComponent and RemoveComponent keep the owner's list and the
 * child's FOwner in step and announce the change through Notification, while FFreeNotifies links
 * components in both directions whatever their owners. Collections work alike through InsertItem
 * and RemoveItem, and report changes through Update, which is held back while FUpdateCount is
 * above zero.
 */
#include "platform/rtti/Classes.h"

// ---------------------------------------------------------------- TPersistent

void TPersistent::Assign(const TPersistent* source)
{
    // The source may know how to write itself into this object; its default AssignTo calls back
    // AssignError here, naming both classes.
    if (source) {
        source->AssignTo(this);
        return;
    }
    AssignError(nullptr);
}

void TPersistent::AssignTo(TPersistent* dest) const
{
    dest->AssignError(this);
}

void TPersistent::AssignError(const TPersistent* source) const
{
    QString sourceName = source ? source->ClassName() : QStringLiteral("nil");
    throw EConvertError(QStringLiteral("Cannot assign a %1 to a %2").arg(sourceName, ClassName()));
}

QString TPersistent::GetNamePath() const { return ClassName(); }

// ---------------------------------------------------------------- TComponent

TComponent::TComponent(TComponent* owner)
{
    if (owner)
        owner->InsertComponent(this);
}

TComponent::~TComponent()
{
    FState |= csDestroying;
    // tell everyone who asked, then the owned components go
    while (!FFreeNotifies.isEmpty()) {
        // Each pass unlinks both sides before the call and reads the list afresh, so a handler may
        // drop further links without upsetting the loop.
        TComponent* c = FFreeNotifies.takeLast();
        c->FFreeNotifies.removeAll(this);
        c->Notification(this, opRemove);
    }
    // Derived destructors have already run, so the Notification calls made on this object from
    // here reach TComponent's version, not an override.
    DestroyComponents();
    if (FOwner)
        FOwner->RemoveComponent(this);
}

TComponent* TComponent::FindComponent(const QString& name) const
{
    if (name.isEmpty())
        return nullptr;
    for (TComponent* c : FComponents)
        if (c->FName.compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}

void TComponent::SetName(const QString& name)
{
    if (name == FName)
        return;
    if (FOwner && !name.isEmpty()) {
        TComponent* other = FOwner->FindComponent(name);
        // The search ignores case, so renaming edit1 to Edit1 finds this component itself, which
        // is no clash.
        if (other && other != this)
            throw EComponentError(QStringLiteral("A component named %1 already exists").arg(name));
    }
    FName = name;
}

void TComponent::SetDesigning(bool value)
{
    FState = value ? (FState | csDesigning) : (FState & ~csDesigning);
    for (TComponent* c : FComponents)
        c->SetDesigning(value);
}

void TComponent::SetLoading(bool value) { FState = value ? (FState | csLoading) : (FState & ~csLoading); }

void TComponent::InsertComponent(TComponent* component)
{
    if (component->FOwner)
        component->FOwner->RemoveComponent(component);
    FComponents.append(component);
    component->FOwner = this;
    Notification(component, opInsert);
}

void TComponent::RemoveComponent(TComponent* component)
{
    Notification(component, opRemove);
    FComponents.removeOne(component);
    component->FOwner = nullptr;
}

void TComponent::DestroyComponents()
{
    while (!FComponents.isEmpty()) {
        TComponent* c = FComponents.last();
        // Clears the child's FOwner, so its destructor does not call RemoveComponent a second
        // time, and shortens the list so the loop ends.
        RemoveComponent(c);
        delete c;
    }
}

void TComponent::ChangeOwner(TComponent* newOwner)
{
    if (FOwner == newOwner)
        return;
    if (FOwner)
        FOwner->RemoveComponent(this);
    if (newOwner)
        newOwner->InsertComponent(this);
}

void TComponent::FreeNotification(TComponent* component)
{
    if (!component || component == this)
        return;
    // both sides know each other, so whichever dies first tells the other
    if (!FFreeNotifies.contains(component))
        FFreeNotifies.append(component);
    if (!component->FFreeNotifies.contains(this))
        component->FFreeNotifies.append(this);
}

void TComponent::RemoveFreeNotification(TComponent* component)
{
    RemoveNotification(component);
    component->RemoveNotification(this);
}

void TComponent::RemoveNotification(TComponent* component) { FFreeNotifies.removeAll(component); }

void TComponent::Notification(TComponent* component, TOperation operation)
{
    if (operation == opRemove && component)
        RemoveFreeNotification(component);
    // Goes backwards and checks the size again, because a handler may remove components during the
    // walk. If three of five go at i = 4, indexes 3 and 2 are passed over and the walk resumes at
    // 1.
    for (int i = FComponents.size() - 1; i >= 0; --i) {
        if (i >= FComponents.size())
            continue;
        TComponent* c = FComponents[i];
        if (c != component)
            c->Notification(component, operation);
    }
}

void TComponent::SetOwner(TComponent* owner) { FOwner = owner; }

// ---------------------------------------------------------------- TCollectionItem

TCollectionItem::~TCollectionItem()
{
    if (FCollection)
        FCollection->RemoveItem(this);
}

void TCollectionItem::SetCollection(TCollection* value)
{
    if (FCollection == value)
        return;
    if (FCollection)
        FCollection->RemoveItem(this);
    if (value)
        value->InsertItem(this);
}

int TCollectionItem::Index() const { return FCollection ? FCollection->IndexOf(this) : -1; }

void TCollectionItem::SetIndex(int value)
{
    // Without a collection the index is -1 and nothing happens. Move puts an out-of-range value
    // last: with 4 items, SetIndex(9) gives index 3.
    int cur = Index();
    if (cur >= 0 && cur != value) {
        FCollection->Move(cur, value);
        Changed(true);
    }
}

TPersistent* TCollectionItem::GetOwner() const { return FCollection; }

QString TCollectionItem::GetNamePath() const
{
    if (FCollection)
        return QStringLiteral("%1[%2]").arg(FCollection->GetNamePath()).arg(Index());
    return ClassName();
}

void TCollectionItem::Changed(bool allItems)
{
    if (FCollection && FCollection->UpdateCount() == 0)
        FCollection->Update(allItems ? nullptr : this);
}

// ---------------------------------------------------------------- TCollection

TCollection::TCollection(TCollectionItemClass itemClass) : FItemClass(itemClass) {}

TCollection::~TCollection()
{
    FUpdateCount = 1;  // no updates while tearing down
    // Each item's destructor calls RemoveItem, which shortens the list until the loop ends.
    while (!FItems.isEmpty())
        delete FItems.last();
}

TCollectionItem* TCollection::GetItem(int index) const
{
    if (index < 0 || index >= FItems.size())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return FItems[index];
}

TCollectionItem* TCollection::Add()
{
    TObject* o = FItemClass->Create();
    auto* item = dynamic_cast<TCollectionItem*>(o);
    if (!item) {
        delete o;
        throw EInvalidCast(QStringLiteral("Class %1 is not inherited after: TCollectionItem").arg(FItemClass->Name()));
    }
    item->SetCollection(this);
    return item;
}

TCollectionItem* TCollection::Insert(int index)
{
    // Appended first, then moved: with 3 items, Insert(0) adds the new one at index 3 and SetIndex
    // takes it to 0.
    TCollectionItem* item = Add();
    item->SetIndex(index);
    return item;
}

void TCollection::Delete(int index)
{
    TCollectionItem* item = GetItem(index);
    // The item's destructor then goes through RemoveItem, so Notify gets cnDeleting first and
    // cnExtracting after it; Clear sends only cnExtracting.
    Notify(item, cnDeleting);
    delete item;
}

void TCollection::Clear()
{
    if (FItems.isEmpty())
        return;
    BeginUpdate();
    try {
        while (!FItems.isEmpty())
            delete FItems.last();
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

TCollectionItem* TCollection::FindItemID(int id) const
{
    for (TCollectionItem* i : FItems)
        if (i->FID == id)
            return i;
    return nullptr;
}

void TCollection::Exchange(int index1, int index2)
{
    GetItem(index1);
    GetItem(index2);
    FItems.swapItemsAt(index1, index2);
    Changed();
}

void TCollection::Move(int from, int to)
{
    GetItem(from);
    if (to < 0 || to >= FItems.size())
        to = FItems.size() - 1;
    FItems.move(from, to);
}

void TCollection::BeginUpdate() { ++FUpdateCount; }

void TCollection::EndUpdate()
{
    // Only the outermost call reports: after two BeginUpdate calls the count goes 2, 1, 0 and
    // Changed runs at 0. A call without a matching BeginUpdate does nothing.
    if (FUpdateCount > 0 && --FUpdateCount == 0)
        Changed();
}

void TCollection::Assign(const TPersistent* source)
{
    auto* src = dynamic_cast<const TCollection*>(source);
    if (!src) {
        TPersistent::Assign(source);
        return;
    }
    BeginUpdate();
    try {
        // The count stays above zero through the nested Clear, so Update waits for EndUpdate. The
        // copies are new items of this collection's own item class, with new IDs.
        Clear();
        for (TCollectionItem* i : src->FItems)
            Add()->Assign(i);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TCollection::Update(TCollectionItem*) {}

void TCollection::Notify(TCollectionItem*, TCollectionNotification) {}

void TCollection::Changed()
{
    if (FUpdateCount == 0)
        Update(nullptr);
}

void TCollection::InsertItem(TCollectionItem* item)
{
    FItems.append(item);
    item->FCollection = this;
    // IDs count up and are not reused, so an item that leaves and comes back gets a new one,
    // unlike an index.
    item->FID = FNextID++;
    Notify(item, cnAdded);
    Changed();
}

void TCollection::RemoveItem(TCollectionItem* item)
{
    // Sent while the item is still listed and still knows its collection, so a handler can ask for
    // its Index.
    Notify(item, cnExtracting);
    FItems.removeOne(item);
    item->FCollection = nullptr;
    Changed();
}
