/*
 * Keeps pairs of a text id and a number in one object of the options repository and answers
 * lookups by text id. The service finds that object by its path on every call and passes the
 * request on to it; after a write it marks the path changed and saves the repository. A reading
 * creates nothing, so a missing object and an unknown id both give 0. The registration at the end
 * describes the classes by name and binds the service in the container.
 */
#include "editor/app/notepads/uRvSzablonyAktywne.h"

#include "framework/HbAppFrameworkIntf.h"
#include "platform/di/Container.h"
#include "platform/rtti/Rtti.h"

#include <mutex>

void TRvSzablonAktywnyItem::SetId(int32_t value)
{
    if (value == FId)
        return;
    FId = value;
    Changed(false);
}

void TRvSzablonAktywnyItem::SetSzablonId(const QString& value)
{
    if (value == FSzablonId)
        return;
    FSzablonId = value;
    Changed(false);
}

QString TRvSzablonAktywnyItem::DisplayName() const
{
    if (FSzablonId.isEmpty() && FId == 0)
        return TCollectionItem::DisplayName();
    return QStringLiteral("%1: %2").arg(FSzablonId).arg(FId);
}

// Copies through the setters, so a destination that already holds the same values is not marked
// changed.
void TRvSzablonAktywnyItem::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<TRvSzablonAktywnyItem*>(dest)) {
        d->SetId(FId);
        d->SetSzablonId(FSzablonId);
        return;
    }
    TCollectionItem::AssignTo(dest);
}

int TRvSzablonyAktywneColl::IndexOfSzablonId(const QString& id) const
{
    return IndexOfItem(
        [&id](TRvSzablonAktywnyItem* i) { return i->SzablonId().compare(id, Qt::CaseInsensitive) == 0; });
}

TRvSzablonyAktywne::TRvSzablonyAktywne() : FKolekcja(new TRvSzablonyAktywneColl(this))
{
    // owned by the options repository, not by interface references
    RemoveReferenceCount();
}

TRvSzablonyAktywne::~TRvSzablonyAktywne()
{
    delete FKolekcja;
}

int TRvSzablonyAktywne::GetId(const QString& AId)
{
    const int i = FKolekcja->IndexOfSzablonId(AId);
    // 0 stands both for an id without an item and for an item that holds 0.
    return i < 0 ? 0 : FKolekcja->GetItems(i)->Id();
}

// Updates the first item that matches without regard to case, or adds one. An existing item keeps
// its spelling: writing 7 under "ABC" over an item "abc" changes only the number.
void TRvSzablonyAktywne::SetId(const QString& AId, int AValue)
{
    const int i = FKolekcja->IndexOfSzablonId(AId);
    TRvSzablonAktywnyItem* item = nullptr;
    if (i >= 0)
        item = FKolekcja->GetItems(i);
    else {
        item = FKolekcja->Add();
        item->SetSzablonId(AId);
    }
    item->SetId(AValue);
}

void TRvSzablonyAktywne::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<TRvSzablonyAktywne*>(dest)) {
        d->FKolekcja->Assign(FKolekcja);
        return;
    }
    THbInterfacedPersistent::AssignTo(dest);
}

TRvSzablonyAktywne* TRvSzablonyAktywneKreator::Stored(bool create)
{
    IPtr<IHbObjectRepository> repo = ServiceLocator::GetService<IHbObjectRepository>();
    // An object of another type under the path counts as missing, because the cast then gives
    // null.
    TObject* found = repo->HasOptions(FObjRepoPath) ? repo->FindObject(FObjRepoPath) : nullptr;
    if (auto* stored = dynamic_cast<TRvSzablonyAktywne*>(found))
        return stored;
    if (!create)
        return nullptr;
    auto* made = new TRvSzablonyAktywne;
    try {
        repo->OptionsSet(FObjRepoPath, made, {osoAllowCreate, osoSetObject});
    } catch (...) {
        // The caller never gets the pointer when storing throws, so the new object is freed here.
        delete made;
        throw;
    }
    return made;
}

int TRvSzablonyAktywneKreator::GetId(const QString& AId)
{
    TRvSzablonyAktywne* stored = Stored(false);
    return stored ? stored->GetId(AId) : 0;
}

void TRvSzablonyAktywneKreator::SetId(const QString& AId, int AValue)
{
    // The value is set before the path is marked changed, and Save comes last so that it runs on
    // the new state.
    Stored(true)->SetId(AId, AValue);
    IPtr<IHbObjectRepository> repo = ServiceLocator::GetService<IHbObjectRepository>();
    repo->OptionsChanged(FObjRepoPath);
    repo->Save();
}

void TRvSzablonyAktywneKreator::SetObjRepoPath(const QString& AValue)
{
    // Only later lookups use the new path; entries stored under the old one are not moved.
    FObjRepoPath = AValue;
}

void RegisterRvSzablonyAktywneTypes()
{
    static std::once_flag once;
    std::call_once(once, [] {
        ClassRegistrar<TRvSzablonAktywnyItem>()
            .Property<int32_t>("Id", &TRvSzablonAktywnyItem::Id, &TRvSzablonAktywnyItem::SetId)
            .Property<QString>("SzablonId", &TRvSzablonAktywnyItem::SzablonId, &TRvSzablonAktywnyItem::SetSzablonId);
        ClassRegistrar<TRvSzablonyAktywneColl>();
        ClassRegistrar<TRvSzablonyAktywne>().Property<TRvSzablonyAktywneColl*>(
            "Kolekcja", &TRvSzablonyAktywne::Kolekcja, &TRvSzablonyAktywne::SetKolekcja);
    });
    RegisterClass(TRvSzablonyAktywne::StaticClass());
    InterfaceTable::Ensure<ITemplatesActiveIdsParams>();
    GlobalContainer().RegisterType<ITemplatesActiveIds, TRvSzablonyAktywneKreator>().AsTransient();
}
