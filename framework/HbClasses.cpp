/*
 * Implements creation and cloning of persistent objects by run-time class, switchable reference
 * counting, searches through owners and components, collection items identified by a GUID, and a
 * nested lock counter. An owned clone is created from the source's class, given its owner and only
 * then filled by Assign, so descendants take part through their constructor and their assignment.
 * Errors are raised as exceptions, and an object that can't be handed to the caller is deleted
 * first.
 */
#include "framework/HbClasses.h"
#include "platform/rtl/ResStrings.h"
#include "platform/rtl/Format.h"
#include <QHash>
#include <QMutex>

// Designing() doesn't read this flag; it asks the state of the owning component.
bool DesignMode = false;

// ---------------------------------------------------------------- persistent bases

THbPersistent::~THbPersistent() { HbObjectFreed(this); }

namespace {
// The class's parameterless constructor, checked against the required base,
// then the owner.
template <class T>
T* CreateOwned(TClass cls, TPersistent* owner)
{
    TObject* o = cls->Create();
    auto* p = dynamic_cast<T*>(o);
    if (!p) {
        // RaiseItemClassError throws and nobody else has the pointer, so the object must go first.
        delete o;
        RaiseItemClassError(cls, T::StaticClass());
    }
    // The owner arrives after construction, so a constructor can't rely on it.
    p->SetOwner(owner);
    return p;
}

// Assign(source) into a fresh copy; a failing Assign frees the copy.
template <class T>
T* AssignedCopy(T* copy, const TPersistent* source)
{
    // The caller has no pointer to the copy yet, so this is the last place that can free it. The
    // bare throw passes the original exception on unchanged.
    try {
        copy->Assign(source);
    } catch (...) {
        delete copy;
        throw;
    }
    return copy;
}
} // namespace

THbPersistent* THbPersistent::CreateClone() const
{
    return AssignedCopy(static_cast<THbPersistent*>(ClassType()->Create()), this);
}

THbOwnedPersistent* THbOwnedPersistent::Create(TClass cls, TPersistent* owner)
{
    return CreateOwned<THbOwnedPersistent>(cls, owner);
}

THbOwnedPersistent* THbOwnedPersistent::CreateClone(TPersistent* owner) const
{
    return AssignedCopy(Create(ClassType(), owner), this);
}

HRESULT THbInterfacedPersistent::QueryInterface(const TGUID& iid, void** obj)
{
    return QueryInterfaceOf(this, iid, obj);
}

int32_t THbInterfacedPersistent::_AddRef() { return ++FRefCount; }

int32_t THbInterfacedPersistent::_Release()
{
    // read first: a handler of an uncounted object may free it
    const bool counted = FRefCountOn;
    // The count also moves while counting is off; the flag decides only whether zero deletes the
    // object. After the handler only the locals n and counted are read, since the members may be
    // gone.
    int32_t n = --FRefCount;
    DoReleaseExecute();
    if (n == 0 && counted)
        delete this;
    return n;
}

void THbInterfacedPersistent::SetRefCountOn(bool value)
{
    // Setting the same value again does nothing, so the restore and remove steps can't run twice
    // in a row.
    if (value == FRefCountOn)
        return;
    if (value)
        RestoreReferenceCount();
    else
        RemoveReferenceCount();
}

void THbInterfacedPersistent::DoReleaseExecute()
{
    if (FOnReleaseExecute) {
        // a copy runs: the handler may free the object and its handler with it
        const TReleaseExecuteNotify handler = FOnReleaseExecute;
        // The handler receives the count after the decrement. On the last release of a counted
        // object it sees 0 while the object still exists.
        handler(this, FRefCount);
    }
}

THbOwnedInterfacedPersistent* THbOwnedInterfacedPersistent::Create(TClass cls, TPersistent* owner)
{
    return CreateOwned<THbOwnedInterfacedPersistent>(cls, owner);
}

THbOwnedInterfacedPersistent* THbOwnedInterfacedPersistent::CreateClone(TPersistent* owner) const
{
    return AssignedCopy(Create(ClassType(), owner), this);
}

// ---------------------------------------------------------------- helpers

bool IsAs(const TObject* self, TClass cls, TObject*& ref)
{
    // A null object gives false and a null ref, so ref is set on both paths.
    if (self && self->InheritsFrom(cls)) {
        ref = const_cast<TObject*>(self);
        return true;
    }
    ref = nullptr;
    return false;
}

void AssignValues(TPersistent* self, const TPersistent* value)
{
    if (value != self)
        self->Assign(value);
}

TComponent* FindOwnerComponent(const TPersistent* self)
{
    // The search starts at the owner, so a component passed in is never its own result. For an
    // item in a collection owned by a form, it passes the collection and returns the form.
    TPersistent* candidate = self ? self->GetOwner() : nullptr;
    while (candidate && !candidate->InheritsFrom(TComponent::StaticClass()))
        candidate = candidate->GetOwner();
    return static_cast<TComponent*>(candidate);
}

bool Designing(const TPersistent* self)
{
    TComponent* c = FindOwnerComponent(self);
    return c && c->HasState(csDesigning);
}

TComponent* FindComponentByClass(const TComponent* self, TClass cls)
{
    int index = -1;
    // Starting from -1 makes component 0 the first one tested.
    return FindComponentByClass(self, cls, index);
}

TComponent* FindComponentByClass(const TComponent* self, TClass cls, int& index)
{
    // index holds the previous hit and the search resumes after it. With matches at 1 and 4,
    // repeated calls from -1 give 1, 4 and then null with -1, so one more call would start over.
    for (int i = index + 1; i < self->ComponentCount(); ++i)
        if (self->Components(i)->InheritsFrom(cls)) {
            index = i;
            return self->Components(i);
        }
    index = -1;
    return nullptr;
}

THbInterfaceOwner* FindInterfaceOwner(const TComponent* self)
{
    return static_cast<THbInterfaceOwner*>(FindComponentByClass(self, THbInterfaceOwner::StaticClass()));
}

bool Loading(const TComponent* self) { return self->HasState(csLoading); }

void RemoveComponents(TComponent* self, TClass cls)
{
    // Each round searches from the start, because a deleted component leaves its owner's list and
    // shifts the positions. That departure is also what ends the loop.
    while (TComponent* c = FindComponentByClass(self, cls))
        delete c;
}

int GetUpdateCount(const TCollection* self) { return self->UpdateCount(); }

bool IndexValid(const TCollection* self, int index) { return index >= 0 && index < self->Count(); }

void CollectionNotification(TCollection* self, TComponent* component, TOperation operation)
{
    for (int i = 0; i < self->Count(); ++i)
        if (auto* item = dynamic_cast<THbCollectionItem*>(self->GetItem(i)))
            item->Notification(component, operation);
}

// ---------------------------------------------------------------- collection items

THbCollectionItem::~THbCollectionItem() { HbObjectFreed(this); }

void THbCollectionItem::Notification(TComponent*, TOperation) {}

TComponent* THbCollectionItem::OwnerComponent() const
{
    // Only the collection's direct owner counts here, unlike FindOwnerComponent, which climbs
    // further. An item outside a collection raises the same exception.
    TPersistent* owner = Collection() ? Collection()->GetOwner() : nullptr;
    if (!owner || !owner->InheritsFrom(TComponent::StaticClass()))
        throw Exception(QStringLiteral("Właściciel kolekcji nie dziedziczy po klasie TComponent."));
    return static_cast<TComponent*>(owner);
}

// A new item gets a fresh identifier, but assigning from another item normally replaces it with
// the source's.
THbCollectionItemID::THbCollectionItemID() : FItemId(CreateGUID()) {}

THbCollectionItemID::~THbCollectionItemID() { HbObjectFreed(this); }

void THbCollectionItemID::AssignTo(TPersistent* dest) const
{
    auto* d = dynamic_cast<THbCollectionItemID*>(dest);
    if (!d) {
        TCollectionItem::AssignTo(dest);
        return;
    }
    // A destination marked as updating keeps its own identifier and level.
    if (!d->FItemUpdating) {
        d->FItemId = FItemId;
        d->FItemLevel = FItemLevel;
    }
}

QString THbCollectionItemID::ItemIDText() const
{
    QString s = GUIDToString(FItemId);
    // Without the braces and dashes, the 38 characters become the 32 digits that SetItemIDText
    // expects.
    s.remove(u'{').remove(u'}').remove(u'-');
    return s;
}

void THbCollectionItemID::SetItemIDText(const QString& text)
{
    QString t = text.trimmed();
    // Surrounding blanks are allowed, but only the length is checked here; the digits are left to
    // StringToGUID.
    if (t.size() != 32)
        throw EConvertError(QStringLiteral("'%1' is not a valid GUID value").arg(text));
    // Puts the dashes back in groups of 8, 4, 4, 4 and 12: "00112233445566778899aabbccddeeff"
    // becomes "{00112233-4455-6677-8899-aabbccddeeff}".
    FItemId = StringToGUID(QStringLiteral("{%1-%2-%3-%4-%5}")
                               .arg(t.mid(0, 8), t.mid(8, 4), t.mid(12, 4), t.mid(16, 4), t.mid(20, 12)));
}

void RaiseItemClassError(TClass itemClass, TClass expected)
{
    // itemClass may be null and is then shown as "nil"; expected must be a real class.
    throw Exception(QStringLiteral("Class %1 is not inherited after: %2")
                        .arg(itemClass ? itemClass->Name() : QStringLiteral("nil"), expected->Name()));
}

// ---------------------------------------------------------------- lock counter

void THbLockCounter::Disable()
{
    // In one-step mode a nested lock is refused before the count changes, so the existing lock
    // stays intact.
    if (FCount > 0 && FOneStepOnly)
        throw Exception(QStringLiteral("Blokada jest już założona."));
    ++FCount;
    // Only the step from 0 to 1 is announced. Two Disable calls followed by two Enable calls fire
    // one event at the first call and one at the last.
    if (FCount == 1 && FOnDisable)
        FOnDisable(this);
}

void THbLockCounter::Enable()
{
    // Tested before the decrement, so an unmatched call throws and the count can't go below zero.
    if (FCount <= 0)
        throw Exception(QStringLiteral("Blokada %s nie może zostać zdjęta, ponieważ nie została wcześniej założona"),
                        {ClassName()});
    --FCount;
    // The count is already 0 when the handler runs, so the handler may lock again.
    if (FCount == 0 && FOnEnable)
        FOnEnable(this);
}

void THbLockCounter::SetOneStepOnly(bool value)
{
    if (value == FOneStepOnly)
        return;
    // One existing lock is compatible with one-step mode; two or more would already break its
    // limit.
    if (value && FCount > 1)
        throw Exception(QStringLiteral("Nie można ustawić własności OneStepOnly. Licznik blokad ma wartość: %d"),
                        {FCount});
    FOneStepOnly = value;
}

// ---------------------------------------------------------------- texts

// One table with the run-time library's own texts, so a replacement reaches
// the library's conversion messages too.
bool ReplaceStrRes(const QString& resId, const QString& text)
{
    RtlReplaceResString(resId, text);
    return true;
}

QString LoadResString(const QString& resId, const QString& defaultText)
{
    return RtlResString(resId, defaultText);
}

// ---------------------------------------------------------------- registration

void RegisterHbClassesTypes()
{
    ClassRegistrar<THbPersistent>();
    ClassRegistrar<THbOwnedPersistent>();
    ClassRegistrar<THbInterfacedPersistent>();
    ClassRegistrar<THbOwnedInterfacedPersistent>();
    ClassRegistrar<THbInterfaceOwner>();
    ClassRegistrar<THbCollectionItem>();
    // ItemID is exposed as text, so values written through the property pass the length check in
    // SetItemIDText.
    ClassRegistrar<THbCollectionItemID>().Property<QString>(QStringLiteral("ItemID"), &THbCollectionItemID::ItemIDText,
                                                             &THbCollectionItemID::SetItemIDText);
    ClassRegistrar<THbLockCounter>();
}
