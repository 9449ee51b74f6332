/*
 * Keeps the lists that map a report's or export's display name to its id, and fetches the stored
 * lists from the options repository. RvRaportyInfo and RvEksportyDanychInfo both go through
 * Zapisany with their own path and interface, and callers must expect an empty pointer.
 */
#include "editor/app/wizards/uRvRaporty.h"

#include "framework/HbAppFrameworkIntf.h"
#include "framework/HbAppOptions.h"
#include "platform/di/Container.h"

TRaportyInfo::TRaportyInfo() : FRaporty(new TElementObjRepoInfoColl(this))
{
    // Interface pointers to the registry come and go with its callers; with counting on, releasing
    // the last one would free it.
    SetRefCountOn(false);
}

TRaportyInfo::~TRaportyInfo()
{
    delete FRaporty;
}

QString TRaportyInfo::OpcjeWgNazwy(const QString& ANazwa)
{
    const int i = FRaporty->IndexWgNazwy(ANazwa);
    if (i < 0)
        throw HbException(QStringLiteral("Nie znaleziono informacji o raporcie o nazwie: %s"), {ANazwa});
    return FRaporty->Items(i)->Struktura();
}

void TRaportyInfo::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TRaportyInfo*>(ADest)) {
        // Copies the items into the target's own collection; sharing the pointer would make both
        // destructors delete it.
        d->FRaporty->Assign(FRaporty);
        return;
    }
    THbInterfacedPersistent::AssignTo(ADest);
}

namespace {

// The stored registry; none when the repository lacks it (any other error
// of the repository passes on).
template <class I>
IPtr<I> Zapisany(const QString& ASciezka)
{
    IPtr<I> out;
    IPtr<IHbObjectRepository> repo = ServiceLocator::TryGetService<IHbObjectRepository>();
    // Without a repository service the result is empty, just as for a missing entry.
    if (!repo)
        return out;
    InterfaceTable::Ensure<I>();
    IPtr<IInterface> intf;
    try {
        if (repo->FindInterface(ASciezka, I::IID, intf) && intf)
            Supports<I>(intf, &out);
    } catch (const EAppOptionsNotFound&) {
    }
    return out;
}

}  // namespace

void RegisterRvRaporty()
{
    RegisterRvAppBaseTypes();
    ClassRegistrar<TRaportyInfo>().Property<TElementObjRepoInfoColl*>(QStringLiteral("Raporty"), &TRaportyInfo::Raporty,
                                                                      &TRaportyInfo::SetRaporty);
    // No property is listed because TEksportyInfo adds no data of its own; it forwards its lookups
    // to TElementObjRepoInfo.
    ClassRegistrar<TEksportyInfo>();
    RegisterClass(TRaportyInfo::StaticClass());
    RegisterClass(TEksportyInfo::StaticClass());
}

IPtr<IRvAppRaportyInfo> RvRaportyInfo()
{
    return Zapisany<IRvAppRaportyInfo>(RvRaportyListaSciezka);
}

IPtr<IRvAppEksportyDanychInfo> RvEksportyDanychInfo()
{
    return Zapisany<IRvAppEksportyDanychInfo>(RvEksportyListaSciezka);
}
