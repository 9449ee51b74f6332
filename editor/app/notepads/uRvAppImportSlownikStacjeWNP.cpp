/*
 * Shows the stations of the CIS railways in a list and returns the chosen one through the run's
 * data. Execute first prepares the database connection, then has the data manager open its
 * stations query, binds it to the dialog's list and runs the dialog. The order matters: the query
 * can open only once the connection is prepared and its name is set on the manager. The data set
 * handed to the run data is the same one the list shows.
 */
#include "editor/app/notepads/uRvAppImportSlownikStacjeWNP.h"

#include "editor/app/notepads/uRvAppImportSlownik.h"
#include "framework/HbADConnManagerIniFile.h"
#include "framework/HbClassLists.h"
#include "framework/HbProcesses.h"
#include "platform/di/Container.h"
#include "textui/App.h"
#include "textui/Controls.h"
#include "textui/DialogBuild.h"

using namespace tv;

// The copy refers to the same data manager; no second one is made.
void TRvDialogImportSlownikStacjeWNPOpcje::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TRvDialogImportSlownikStacjeWNPOpcje*>(ADest)) {
        d->FStations = FStations;
        return;
    }
    THbPersistent::AssignTo(ADest);
}

TWyborStacjiWNPDialog::TWyborStacjiWNPDialog()
    : TDialog(R(1, 1, 77, 21), QStringLiteral("Wybór stacji")),
      FOpcje(std::make_unique<TRvDialogImportSlownikStacjeWNPOpcje>())
{
    Options |= ofCentered;
    HelpCtx = 7015;
    Tytul = new TStaticText(R(2, 1, 73, 2), QString());
    Insert(Tytul);
    auto* bar = new TScrollBar(R(73, 2, 74, 16));
    Insert(bar);
    ListBox = new TListBoxIntf(R(2, 2, 73, 16), 1, bar);
    Insert(ListBox);
    Insert(new TButton(R(15, 17, 25, 19), QStringLiteral("O~K~"), cmOK, bfDefault));
    Insert(new TButton(R(30, 17, 40, 19), QStringLiteral("An~u~luj"), cmCancel, bfNormal));
    Insert(new TButton(R(45, 17, 54, 19), QStringLiteral("Po~m~oc"), cmPomocImportu, bfNormal));
    ListBox->Select();
}

// The title line above the list is built from the view and the data set to fit the width of the
// text. The view is kept as a member for as long as the dialog lives.
void TWyborStacjiWNPDialog::SetListData(const IPtr<IListBoxData>& AData, TDataSet* AStacje)
{
    FListData = AData;
    Tytul->SetText(RvImportSlownikPrzygotujWidok(AData, AStacje, Tytul->Size.X));
    if (AData)
        ListBox->SetList(AData);
}

// The base class goes first so that the list has already moved its focus when the double click is
// examined.
void TWyborStacjiWNPDialog::HandleEvent(TEvent& event)
{
    TDialog::HandleEvent(event);
    RvImportSlownikPodwojneKlikniecie(this, event, ListBox);
}

void RvPrzygotujPolaczenieStacjeWNP()
{
    // This step is optional, but it has to run before the lookup below, which reads the password
    // from the "LP" definition. If that definition is absent, the password stays empty.
    if (auto p = ServiceLocator::TryGetService<IHbAsceticProcess>(HbDbConnectionManagerPrepareRv))
        p->Execute();
    QString haslo;
    if (const THbConnectionDef* lp = THbConnectionDefs::Instance().Find(QStringLiteral("LP")))
        haslo = lp->Value(QStringLiteral("Password"));
    try {
        ServiceLocator::GetService<IHbDbConnectionManager>()->Prepare(RvPolaczenieStacjeWNP, RvUzytkownikStacjeWNP, haslo);
    } catch (...) {
        haslo.fill(u'\0');
        throw;
    }
    haslo.fill(u'\0');
}

void TRvProcesKreatorImportSlownikStacjeWNP::Execute()
{
    const IPtr<IInterface> dane = GetCustomData();
    IPtr<IHbProcessDataDataSet> zbior = CustomDataSupports<IHbProcessDataDataSet>(dane.get(), true);
    // The returned interface is not needed yet; asking for it here checks the run data before a
    // dialog exists.
    CustomDataSupports<IHbProcessResult>(dane.get(), true);

    auto* d = new TWyborStacjiWNPDialog;
    uint32_t wynik = cmCancel;
    try {
        RvPrzygotujPolaczenieStacjeWNP();
        FStacjeWNP = ServiceLocator::GetService<IHbDataManagerStationsCIS>();
        d->Opcje()->SetStations(FStacjeWNP);
        FStacjeWNP->SetConnectionName(RvPolaczenieStacjeWNP);
        FStacje = FStacjeWNP->GetStations();
        // The index is chosen before opening, so the list is in name order from the start.
        FStacje->SetIndexFieldNames(QStringLiteral("wnp_nazwa"));
        FStacje->Open();
        zbior->SetDataSet(FStacje);
        d->SetListData(RvImportSlownikWidok(RvWidokImportStacjeWNP), FStacje);
        wynik = RvImportSlownikUruchom()(d);
    } catch (...) {
        d->Free();
        throw;
    }
    // The focused row is copied out because the dialog is gone by the time the result is passed
    // on.
    const int focused = d->ListBox->Focused;
    d->Free();
    RvImportSlownikWynik(dane, wynik, FStacje, focused);
}
