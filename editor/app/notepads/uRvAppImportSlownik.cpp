#include "editor/app/notepads/uRvAppImportSlownik.h"

#include "framework/HbAppFrameworkIntf.h"
#include "framework/HbClassLists.h"
#include "framework/HbProcesses.h"
#include "textui/App.h"
#include "editor/app/notepads/uRvAppImportSlownikNHM.h"
#include "editor/app/notepads/uRvAppImportSlownikStacjeWNP.h"
#include "editor/app/notepads/uRvAppImportSlownikWOT.h"
#include "editor/model/uRvDocOperations.h"
#include "framework/HbRailDataNHM.h"
#include "framework/HbRailDataStationsCIS.h"
#include "framework/HbRailDataWOT.h"

using namespace tv;

std::function<uint32_t(TView*)>& RvImportSlownikUruchom()
{
    static std::function<uint32_t(TView*)> f = [](TView* d) { return DeskTop ? DeskTop->ExecView(d) : cmCancel; };
    return f;
}

IPtr<IListBoxData> RvImportSlownikWidok(const QString& APath)
{
    IPtr<IHbObjectRepository> repo = HbObjectRepositoryIntf();
    InterfaceTable::Ensure<IListBoxData>();
    IPtr<IInterface> intf;
    repo->GetInterfaceClone(APath, IListBoxData::IID, intf);
    IPtr<IListBoxData> out;
    Supports<IListBoxData>(intf, &out);
    return out;
}

QString RvImportSlownikPrzygotujWidok(const IPtr<IListBoxData>& AWidok, TDataSet* ADataSet, int AWidth)
{
    if (!AWidok)
        return QString();
    if (IPtr<IHbProcessDataDataSet> d; Supports<IHbProcessDataDataSet>(AWidok, &d) && d)
        d->SetDataSet(ADataSet);
    if (IPtr<IListBoxDataTitle> t; Supports<IListBoxDataTitle>(AWidok, &t) && t)
        return t->GetTitleLine(0, AWidth).left(AWidth);
    return QString();
}

void RvImportSlownikWynik(const IPtr<IInterface>& ACustomData, uint32_t ACommand, TDataSet* ADataSet, int AFocused)
{
    CustomDataSupports<IHbProcessResult>(ACustomData.get(), true)->SetResult(ACommand == cmOK);
    if (ADataSet && ADataSet->Active() && !ADataSet->IsEmpty())
        ADataSet->SetRecNo(AFocused + 1);
}

bool RvImportSlownikPodwojneKlikniecie(TView* AOwner, TEvent& AEvent, TView* AList)
{
    if (AEvent.What != evBroadcast || AEvent.Command != cmListItemDoubleClick || AEvent.InfoPtr != AList)
        return false;
    AOwner->ClearEvent(AEvent);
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
    RegisterHbRailDataWOTTypes();
    RegisterHbRailDataNHMTypes();
    RegisterHbRailDataStationsCISTypes();
}

void UnregisterRvAppImportSlownikTypes()
{
    UnRegisterSelectedClass(RV_PROCESY_LIST_ID, TRvProcesKreatorImportSlownikStacjeWNP::StaticClass());
    UnRegisterSelectedClass(RV_PROCESY_LIST_ID, TRvProcesKreatorImportSlownikNHM::StaticClass());
    UnRegisterSelectedClass(RV_PROCESY_LIST_ID, TRvProcesKreatorImportSlownikWOT::StaticClass());
}
