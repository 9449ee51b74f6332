/*
 * Implements the named list of element descriptions with its look-up by name, builds the paths of
 * the program's files, and registers these types and the option kinds. Paths come by two routes:
 * fixed names are joined to the program folder, while mask and help names are numbered texts in a
 * folder expanded by the parameters service, which must be in the service locator by then.
 */
#include "editor/processes/uRvAppBase.h"

#include "editor/model/HbAppOptionsRegistry.h"
#include "framework/HbExcept.h"
#include "framework/HbFileUtils.h"
#include "platform/di/Container.h"
#include "platform/os/KnownFolders.h"

void TElementObjRepoInfoItem::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<TElementObjRepoInfoItem*>(dest)) {
        d->FAktywny = FAktywny;
        d->FNazwa = FNazwa;
        d->FStruktura = FStruktura;
        return;
    }
    TCollectionItem::AssignTo(dest);
}

// Inactive items are found too, while ListaNazw leaves them out.
int TElementObjRepoInfoColl::IndexWgNazwy(const QString& nazwa) const
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Nazwa().compare(nazwa, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void TElementObjRepoInfoColl::ListaNazw(QStringList& lista) const
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Aktywny())
            lista << Items(i)->Nazwa();
}

TElementObjRepoInfo::TElementObjRepoInfo() : FLista(new TElementObjRepoInfoColl(this))
{
    // With counting off, interface references do not decide how long the object lives.
    SetRefCountOn(false);
}

TElementObjRepoInfo::~TElementObjRepoInfo()
{
    delete FLista;
}

QString TElementObjRepoInfo::OpcjeWgNazwy(const QString& nazwa) const
{
    const int i = FLista->IndexWgNazwy(nazwa);
    if (i < 0)
        throw HbException(QStringLiteral("Nie znaleziono informacji o elemencie o nazwie: %s"), {nazwa});
    return FLista->Items(i)->Struktura();
}

void TElementObjRepoInfo::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<TElementObjRepoInfo*>(dest)) {
        // Copies the items into the target's own collection; sharing the pointer would make both
        // destructors delete it.
        d->FLista->Assign(FLista);
        return;
    }
    THbInterfacedPersistent::AssignTo(dest);
}

QString AppDirPlik()
{
    QString dir = AppDir().trimmed();
    // Adds the slash only when it is missing: "/opt/rv" and "/opt/rv/" both give "/opt/rv/".
    if (!dir.endsWith(u'/'))
        dir += u'/';
    return dir;
}

QString Plik(uint8_t n)
{
    // Plik(73) takes text 9073 as the file name. The folder is written with backslashes, so the
    // joined path goes through NativePath before the look-up on disk.
    const QString folder = ResolveParametryPliki()->Rozwin(QStringLiteral("%APPDIR%\\Maski\\"));
    return FindFileCaseInsensitive(NativePath(folder + RvTekst(9000 + n)));
}

QString PlikPomocy(uint8_t flag)
{
    return Plik(flag == 1 ? 73 : 72);
}

QString PlikLNA()
{
    return AppDirPlik() + QStringLiteral("rv.lna");
}

QString PlikNM()
{
    return AppDirPlik() + QStringLiteral("rv.nm");
}

QString PlikZasoby()
{
    return AppDirPlik() + QStringLiteral("zasoby.res");
}

IPtr<IRvAppParametryPliki> ResolveParametryPliki()
{
    return ServiceLocator::GetService<IRvAppParametryPliki>();
}

void RegisterRvAppBaseTypes()
{
    // The default of Aktywny equals the field's initial value; the two must change together.
    ClassRegistrar<TElementObjRepoInfoItem>()
        .Property<bool>("Aktywny", &TElementObjRepoInfoItem::Aktywny, &TElementObjRepoInfoItem::SetAktywny)
        .Default(Variant(true))
        .Property<QString>("Nazwa", &TElementObjRepoInfoItem::Nazwa, &TElementObjRepoInfoItem::SetNazwa)
        .Property<QString>("Struktura", &TElementObjRepoInfoItem::Struktura, &TElementObjRepoInfoItem::SetStruktura);
    ClassRegistrar<TElementObjRepoInfoColl>();
    ClassRegistrar<TElementObjRepoInfo>().Property<TElementObjRepoInfoColl*>(
        "Lista", &TElementObjRepoInfo::Lista, &TElementObjRepoInfo::SetLista);
    RegisterClass(TElementObjRepoInfo::StaticClass());
    RegisterKind(RvKindProcesy, RvKindProcesy);
    RegisterKind(RvKindWidoki, RvKindWidoki);
}

// Takes back the two kinds only; the class registrations stay.
void UnregisterRvAppBaseKinds()
{
    UnregisterKind(RvKindProcesy);
    UnregisterKind(RvKindWidoki);
}
