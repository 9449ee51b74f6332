#include "editor/model/uRvDocumentStructFactory.h"
#include "framework/HbAppFrameworkIntf.h"
#include "framework/HbAppOptions.h"
#include "platform/rtl/Variant.h"

namespace {

TRvDocumentStructSetup& Setup()
{
    static TRvDocumentStructSetup s;
    return s;
}

}  // namespace

void SetRvDocumentStructSetup(TRvDocumentStructSetup ASetup)
{
    Setup() = std::move(ASetup);
}

std::unique_ptr<TAbstractDocumentsList> TRvDocumentStructFactoryBase::CreateStruct(const QString& ADocumentId)
{
    std::unique_ptr<TAbstractDocumentsList> list = NewList();
    list->SetDocumentId(ADocumentId);
    PrepareStruct(*list);
    return list;
}

void TRvDocumentStructFactoryBase::PrepareStruct(TAbstractDocumentsList& AList)
{
    const TRvDokumentyInfo* info = Setup().Catalogue ? Setup().Catalogue() : nullptr;
    if (!info)
        throw Exception(QStringLiteral("DocumentsInfo is not assigned."));
    TRvDokumentInfoItem* item = info->Dokumenty().ItemByDokumentId(AList.DocumentId());
    AList.SetDocumentInfo(item);
    const QString file = Setup().ResolvePath ? Setup().ResolvePath(item->PlikWSP) : item->PlikWSP;
    auto layout = std::make_unique<TBufElemList>();
    layout->LoadFromFile(file);
    layout->FindVirtualBinds();
    AList.SetStructInfoOwn(true);
    AList.SetStructInfo(layout.release());
}

// ---------------------------------------------------------------- field-name map

void TRvPoleInfoItem::SetNazwa(const QString& AValue)
{
    FNazwa = AValue;
    if (FCollection)
        FCollection->Changed();
}

QString TRvPoleInfoItem::DisplayName(const QString& ADefault) const
{
    return FNazwa.isEmpty() ? ADefault : QStringLiteral("%1 => %2").arg(FNazwa).arg(PoleId);
}

TRvPoleInfoItem* TRvPolaInfoColl::Add()
{
    CacheUnPrepare();
    FItems.push_back(std::make_unique<TRvPoleInfoItem>(this));
    return FItems.back().get();
}

void TRvPolaInfoColl::Delete(int AIndex)
{
    CacheUnPrepare();
    FItems.erase(FItems.begin() + AIndex);
}

void TRvPolaInfoColl::Clear()
{
    CacheUnPrepare();
    FItems.clear();
}

void TRvPolaInfoColl::Assign(const TRvPolaInfoColl& ASource)
{
    if (&ASource == this)
        return;
    Clear();
    for (const auto& s : ASource.FItems)
        Add()->Assign(*s);
}

void TRvPolaInfoColl::CachePrepare() const
{
    if (FCache)
        return;
    FCache = std::make_unique<QHash<QString, TRvPoleInfoItem*>>();
    // the first item of a name wins, as a scan in order would find it
    for (const auto& i : FItems) {
        const QString key = i->Nazwa().toCaseFolded();
        if (!FCache->contains(key))
            FCache->insert(key, i.get());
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
    for (const auto& i : FItems)
        if (i->PoleId == AId)
            return i->Nazwa();
    throw EPoleNieZnalezione(QStringLiteral("Nie znaleziono pola o identyfikatorze: %d"), {AId});
}

// ---------------------------------------------------------------- document-id look-up

bool FindDocumentId(const TPersistent* APersistent, QString& ADocId)
{
    ADocId.clear();
    if (!APersistent)
        return false;
    IPtr<IHbObjectRepository> repo;
    bool repoAsked = false;
    // a settings tree is shallow; a loop of owners must not hang the look-up
    int depth = 0;
    for (const TPersistent* o = APersistent->GetOwner(); o && depth < 256; o = o->GetOwner(), ++depth) {
        if (const auto* id = dynamic_cast<const IDocumentId*>(o)) {
            const QString v = id->GetDocId();
            if (!v.isEmpty()) {
                ADocId = v;
                return true;
            }
        }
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

std::unique_ptr<IDocumentId> CreateDocumentIdImplementor(const TPersistent* AObject)
{
    return std::make_unique<TDocumentIdFromOwnerImplementor>(AObject);
}
