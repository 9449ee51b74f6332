/*
 * Builds an empty documents list for a kind and fills in its catalogue item and its layout, read
 * from the structure file the catalogue names. Beside it stands a map between field names and
 * numeric ids, whose name look-up uses a lazily built hash that changes to the collection discard.
 * The last part finds the document kind of an object by climbing its chain of owners. Registration
 * makes the map streamable and puts the factory into the container.
 */
#include "editor/model/uRvDocumentStructFactory.h"
#include "framework/HbAppFrameworkIntf.h"
#include "framework/HbAppOptions.h"
#include "editor/model/HbAppOptionsRegistry.h"
#include "framework/HbFileUtils.h"
#include "platform/rtti/Rtti.h"
#include "platform/di/Container.h"
#include "platform/os/KnownFolders.h"
#include "platform/rtl/Variant.h"

std::unique_ptr<TAbstractDocumentsList> TRvDocumentStructFactoryBase::CreateStruct(const QString& ADocumentId)
{
    std::unique_ptr<TAbstractDocumentsList> list = NewList();
    // The identifier must be in place first, because PrepareStruct uses it to find the catalogue
    // item. If that raises, the unique_ptr frees the half-made list.
    list->SetDocumentId(ADocumentId);
    PrepareStruct(*list);
    return list;
}

void TRvDocumentStructFactoryBase::PrepareStruct(TAbstractDocumentsList& AList)
{
    TRvDokumentInfoItem* item = RvDokumentyInfo()->Dokumenty().ItemByDokumentId(AList.DocumentId());
    AList.SetDocumentInfo(item);
    const QString file = FindFileCaseInsensitive(NativePath(THbFileNameMacroResolver::ResolveFileName(item->PlikWSP)));
    auto layout = std::make_unique<TBufElemList>();
    // The layout stays in a local owner until it is loaded and its virtual binds are found, so a
    // failed load frees it and the list never sees a partial layout.
    layout->LoadFromFile(file);
    layout->FindVirtualBinds();
    AList.SetStructInfoOwn(true);
    AList.SetStructInfo(layout.release());
}

// ---------------------------------------------------------------- field-name map

void TRvPoleInfoItem::SetNazwa(const QString& AValue)
{
    // An equal name triggers no notification and so leaves the collection's cache standing. The
    // comparison is exact: a change of letter case counts as a change.
    if (AValue == FNazwa)
        return;
    FNazwa = AValue;
    Changed(false);
}

QString TRvPoleInfoItem::DisplayName() const
{
    // A name "Waga" with PoleId 12 shows as "Waga => 12".
    return FNazwa.isEmpty() ? TCollectionItem::DisplayName() : QStringLiteral("%1 => %2").arg(FNazwa).arg(PoleId);
}

void TRvPoleInfoItem::AssignTo(TPersistent* ADest) const
{
    auto* d = dynamic_cast<TRvPoleInfoItem*>(ADest);
    if (!d) {
        TCollectionItem::AssignTo(ADest);
        return;
    }
    // The name goes through the setter so that the target's collection drops its cache. PoleId can
    // be written directly, since the cache holds items and not their ids.
    d->SetNazwa(FNazwa);
    d->PoleId = PoleId;
}

void TRvPolaInfoColl::Update(TCollectionItem* AItem)
{
    CacheUnPrepare();
    THbCollectionGeneric<TRvPoleInfoItem>::Update(AItem);
}

void TRvPolaInfoColl::Notify(TCollectionItem* AItem, TCollectionNotification AAction)
{
    // The cache holds bare pointers to items, so it must go before a removed item could be reached
    // through it.
    CacheUnPrepare();
    THbCollectionGeneric<TRvPoleInfoItem>::Notify(AItem, AAction);
}

void TRvPolaInfoColl::CachePrepare() const
{
    if (FCache)
        return;
    FCache = std::make_unique<QHash<QString, TRvPoleInfoItem*>>();
    // the first item of a name wins, as a scan in order would find it
    for (int i = 0; i < Count(); ++i) {
        TRvPoleInfoItem* item = GetItems(i);
        // IdByName folds its argument in the same way. With "Waga" as 3 followed by "WAGA" as 7, a
        // search for "waga" gives 3.
        const QString key = item->Nazwa().toCaseFolded();
        if (!FCache->contains(key))
            FCache->insert(key, item);
    }
}

int TRvPolaInfoColl::IdByName(const QString& AName) const
{
    CachePrepare();
    auto it = FCache->constFind(AName.toCaseFolded());
    if (it == FCache->constEnd())
        throw EPoleNieZnalezione(QStringLiteral("Nie znaleziono pola o nazwie: %s"), {AName});
    return (*it)->PoleId;
}

QString TRvPolaInfoColl::NameById(int AId) const
{
    // Scans in order without a cache, because PoleId is a plain field whose change notifies
    // nobody. For a repeated id the first item's name is returned.
    for (int i = 0; i < Count(); ++i)
        if (GetItems(i)->PoleId == AId)
            return GetItems(i)->Nazwa();
    throw EPoleNieZnalezione(QStringLiteral("Nie znaleziono pola o identyfikatorze: %d"), {AId});
}

TRvPolaInfo::TRvPolaInfo() : FPolaInfo(new TRvPolaInfoColl(this)) {}

TRvPolaInfo::~TRvPolaInfo()
{
    // The collection is created by the constructor and SetPolaInfo only copies into it, so this
    // object frees the same one it made.
    delete FPolaInfo;
}

void TRvPolaInfo::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TRvPolaInfo*>(ADest)) {
        d->FPolaInfo->Assign(FPolaInfo);
        return;
    }
    THbPersistent::AssignTo(ADest);
}

// ---------------------------------------------------------------- document-id look-up

bool FindDocumentId(const TPersistent* APersistent, QString& ADocId)
{
    ADocId.clear();
    if (!APersistent)
        return false;
    // Fetched at the first options node met and then reused for the rest of the climb; a walk
    // without such nodes never asks for it.
    IPtr<IHbObjectRepository> repo;
    bool repoAsked = false;
    // a settings tree is shallow; a loop of owners must not hang the look-up
    int depth = 0;
    // Starts at the owner, so the object's own kind, if it has one, is not considered.
    for (const TPersistent* o = APersistent->GetOwner(); o && depth < 256; o = o->GetOwner(), ++depth) {
        if (auto* id = dynamic_cast<IDocumentId*>(const_cast<TPersistent*>(o))) {
            const QString v = id->GetDocId();
            if (!v.isEmpty()) {
                ADocId = v;
                return true;
            }
        }
        // An owner that implements IDocumentId but returned an empty kind is still tried as an
        // options node.
        if (const auto* node = dynamic_cast<const THbCustomOptions*>(o)) {
            if (!repoAsked) {
                repoAsked = true;
                if (HbObjectRepositoryIntf)
                    repo = HbObjectRepositoryIntf();
            }
            if (repo && !node->Name().isEmpty() &&
                repo->HasOptions(QStringLiteral("\\Aplikacja\\Dokumenty\\Ustawienia\\%1\\Struktura").arg(node->Name()))) {
                ADocId = node->Name();
                return true;
            }
        }
    }
    return false;
}

IPtr<IDocumentId> CreateDocumentIdImplementor(const TPersistent* AObject)
{
    // The implementor keeps a bare pointer and climbs anew at each GetDocId, so the object must
    // outlive it. An unsuccessful climb gives an empty string.
    return IPtr<IDocumentId>(new TDocumentIdFromOwnerImplementor(AObject));
}

void RegisterRvDocumentStructFactoryTypes()
{
    ClassRegistrar<TRvPoleInfoItem>()
        .Property<QString>("Nazwa", &TRvPoleInfoItem::Nazwa, &TRvPoleInfoItem::SetNazwa)
        .Field("PoleId", &TRvPoleInfoItem::PoleId);
    ClassRegistrar<TRvPolaInfoColl>();
    ClassRegistrar<TRvPolaInfo>().Property<TRvPolaInfoColl*>("PolaInfo", &TRvPolaInfo::GetPolaInfo,
                                                            &TRvPolaInfo::SetPolaInfo);
    RegisterKind(RV_KIND_RAILVANTIS, QString());
    RegisterKindClass(RV_KIND_RAILVANTIS, TRvPolaInfo::StaticClass(), QString());
    GlobalContainer().RegisterType<IRvDocumentStructFactory, TRvDocumentStructFactory>();
}

void UnregisterRvDocumentStructFactoryTypes()
{
    UnregisterKindClass(RV_KIND_RAILVANTIS, TRvPolaInfo::StaticClass(), true);
}
