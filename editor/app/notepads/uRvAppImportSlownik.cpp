/*
 * Gives the dictionary choosers their common steps and registers their classes. A chooser fetches
 * its list data with RvImportSlownikWidok, binds a data set to it with
 * RvImportSlownikPrzygotujWidok, runs its dialog through the replaceable function of
 * RvImportSlownikUruchom and reports with RvImportSlownikWynik. While the dialog runs, its event
 * handler can pass broadcasts to RvImportSlownikPodwojneKlikniecie. The only state kept here is
 * that replaceable function.
 */
#include "editor/app/notepads/uRvAppImportSlownik.h"

#include "framework/HbAppFrameworkIntf.h"
#include "framework/HbClassLists.h"
#include "framework/HbProcesses.h"
#include "textui/App.h"
#include "editor/app/notepads/uRvAppImportSlownikNHM.h"
#include "editor/app/notepads/uRvAppImportSlownikStacjeHVKreator.h"
#include "editor/app/notepads/uRvAppImportSlownikStacjeWNP.h"
#include "editor/app/notepads/uRvAppImportSlownikWOT.h"
#include "editor/model/uRvDocOperations.h"
#include "framework/HbRailDataNHM.h"
#include "framework/HbRailDataStationsCIS.h"
#include "framework/HbRailDataWOT.h"

using namespace tv;

std::function<uint32_t(TView*)>& RvImportSlownikUruchom()
{
    // One function object for the whole program, returned by reference so that an assignment to it
    // changes what later choosers run. Without a desktop the dialog is not shown and counts as
    // cancelled. The dialog is not freed here; that stays with the caller.
    static std::function<uint32_t(TView*)> f = [](TView* d) { return DeskTop ? DeskTop->ExecView(d) : cmCancel; };
    return f;
}

IPtr<IListBoxData> RvImportSlownikWidok(const QString& APath)
{
    IPtr<IHbObjectRepository> repo = HbObjectRepositoryIntf();
    InterfaceTable::Ensure<IListBoxData>();
    IPtr<IInterface> intf;
    // A clone, because the caller puts its own data set into it and the stored object must not
    // carry that along. It arrives as a plain interface and is queried once more for the typed
    // pointer.
    repo->GetInterfaceClone(APath, IListBoxData::IID, intf);
    IPtr<IListBoxData> out;
    Supports<IListBoxData>(intf, &out);
    return out;
}

QString RvImportSlownikPrzygotujWidok(const IPtr<IListBoxData>& AWidok, TDataSet* ADataSet, int AWidth)
{
    if (!AWidok)
        return QString();
    // The data set goes in before the title is asked for, so a title that depends on the data can
    // be built. List data without this interface is left as it is.
    if (IPtr<IHbProcessDataDataSet> d; Supports<IHbProcessDataDataSet>(AWidok, &d) && d)
        d->SetDataSet(ADataSet);
    if (IPtr<IListBoxDataTitle> t; Supports<IListBoxDataTitle>(AWidok, &t) && t)
        return t->GetTitleLine(0, AWidth).left(AWidth);
    return QString();
}

void RvImportSlownikWynik(const IPtr<IInterface>& ACustomData, uint32_t ACommand, TDataSet* ADataSet, int AFocused)
{
    // Set on every ending, so a cancelled run overwrites a result left from before.
    CustomDataSupports<IHbProcessResult>(ACustomData.get(), true)->SetResult(ACommand == cmOK);
    // A closed or empty data set has no row to go to, and ADataSet may be null.
    if (ADataSet && ADataSet->Active() && !ADataSet->IsEmpty())
        ADataSet->SetRecNo(AFocused + 1);
}

bool RvImportSlownikPodwojneKlikniecie(TView* AOwner, TEvent& AEvent, TView* AList)
{
    // The list is compared too, so a double click in another list of the same dialog, such as that
    // of a combo box, does not end it.
    if (AEvent.What != evBroadcast || AEvent.Command != cmListItemDoubleClick || AEvent.InfoPtr != AList)
        return false;
    AOwner->ClearEvent(AEvent);
    // Queued as a new command instead of ending the dialog here: it then takes the same way as the
    // OK button, with the dialog's own checks.
    TEvent e{};
    e.What = evCommand;
    e.Command = cmOK;
    e.InfoPtr = AOwner;
    AOwner->PutEvent(e);
    return true;
}

// ---------------------------------------------------------------- registration


void RegisterRvAppImportSlownikTypes()
{
    // The classes are registered before their processes enter the selection list below.
    ClassRegistrar<TRvDialogImportSlownikWOTOpcje>();
    ClassRegistrar<TRvDialogImportSlownikNHMOpcje>();
    ClassRegistrar<TRvDialogImportSlownikStacjeWNPOpcje>();
    ClassRegistrar<THbFieldNumerNHMGetText>();
    ClassRegistrar<TRvProcesKreatorImportSlownikWOT>();
    ClassRegistrar<TRvProcesKreatorImportSlownikNHM>();
    ClassRegistrar<TRvProcesKreatorImportSlownikStacjeWNP>();
    RegisterSelectedClass(RV_PROCESY_LIST_ID, TRvProcesKreatorImportSlownikWOT::StaticClass(),
                          QStringLiteral("Kreator importu danych WOT"));
    RegisterSelectedClass(RV_PROCESY_LIST_ID, TRvProcesKreatorImportSlownikNHM::StaticClass(),
                          QStringLiteral("Kreator importu danych NHM"));
    RegisterSelectedClass(RV_PROCESY_LIST_ID, TRvProcesKreatorImportSlownikStacjeWNP::StaticClass(),
                          QStringLiteral("Kreator importu danych stacji WNP"));
    using O = TRvAppImportStacjeHVOpcje;
    // Each StoredIf belongs to the property just before it. The import fields are stored only when
    // there is at least one; StacjeGraniczneLastId has no condition.
    ClassRegistrar<O>()
        .Property<QString>(QStringLiteral("PlikStacje"), &O::PlikStacje, &O::SetPlikStacje)
        .StoredIf([](const O* o) { return o->PlikStacjeStored(); })
        .Property<QString>(QStringLiteral("PlikStacjeGraniczne"), &O::PlikStacjeGraniczne, &O::SetPlikStacjeGraniczne)
        .StoredIf([](const O* o) { return o->PlikStacjeGraniczneStored(); })
        .Property<QString>(QStringLiteral("PolaImportu"), &O::PolaImportuText, &O::SetPolaImportuText)
        .StoredIf([](const O* o) { return o->PolaImportu().Count() > 0; })
        .Property<int32_t>(QStringLiteral("StacjeGraniczneLastId"), &O::StacjeGraniczneLastId, &O::SetStacjeGraniczneLastId);
    ClassRegistrar<TRvDialogImportStacjeHVKreatorOpcje>();
    using H = TRvProcesKreatorImportSlownikStacjeHV;
    ClassRegistrar<H>()
        .Property<QString>(QStringLiteral("AdresWidokPolaImportu"), &H::AdresWidokPolaImportu, &H::SetAdresWidokPolaImportu)
        .Property<QString>(QStringLiteral("AdresWidokStacje"), &H::AdresWidokStacje, &H::SetAdresWidokStacje)
        .Property<QString>(QStringLiteral("AdresWidokStacjeGraniczne"), &H::AdresWidokStacjeGraniczne,
                           &H::SetAdresWidokStacjeGraniczne)
        .Property<QString>(QStringLiteral("AdresProcesWyborPliku"), &H::AdresProcesWyborPliku, &H::SetAdresProcesWyborPliku);
    RegisterSelectedClass(RV_PROCESY_LIST_ID, H::StaticClass(), QStringLiteral("Kreator importu danych stacji HV"));
    RegisterHbRailDataWOTTypes();
    RegisterHbRailDataNHMTypes();
    RegisterHbRailDataStationsCISTypes();
}

void UnregisterRvAppImportSlownikTypes()
{
    // Only the four list entries are taken back, in reverse order of registration; the class
    // registrations stay.
    UnRegisterSelectedClass(RV_PROCESY_LIST_ID, TRvProcesKreatorImportSlownikStacjeHV::StaticClass());
    UnRegisterSelectedClass(RV_PROCESY_LIST_ID, TRvProcesKreatorImportSlownikStacjeWNP::StaticClass());
    UnRegisterSelectedClass(RV_PROCESY_LIST_ID, TRvProcesKreatorImportSlownikNHM::StaticClass());
    UnRegisterSelectedClass(RV_PROCESY_LIST_ID, TRvProcesKreatorImportSlownikWOT::StaticClass());
}
