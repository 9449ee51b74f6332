/*
 * Offers the WOT stations in a list, each with a text of its activity symbols, and returns the
 * chosen one through the run's data. Execute prepares the connection, opens the activities, adds
 * two calculated fields to the stations data set and installs the function that fills them, then
 * runs the dialog. The activities must be open and sorted by station before the stations are read,
 * because each station row collects its symbols from them. Both data sets belong to the data
 * manager, so fields and handler remain for later runs.
 */
#include "editor/app/notepads/uRvAppImportSlownikWOT.h"

#include "editor/app/notepads/uRvAppImportSlownik.h"
#include "framework/HbClassLists.h"
#include "framework/HbProcesses.h"
#include "framework/HbRailDataWOT.h"
#include "platform/di/Container.h"
#include "textui/App.h"
#include "textui/Controls.h"
#include "textui/DialogBuild.h"

using namespace tv;

namespace {

// Without a desktop the height of a standard 25-line text screen is assumed.
int WysokoscPulpitu()
{
    return DeskTop ? DeskTop->Size.Y : 25;
}

// Execute creates the fields under these names and the calculation looks them up again, so both
// must use the same constants.
const QString kCzynnosci = QStringLiteral("st_czynnosci");
const QString kCzynnosciWpisane = QStringLiteral("st_czynnosci_wpisane");

}  // namespace

void TRvDialogImportSlownikWOTOpcje::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TRvDialogImportSlownikWOTOpcje*>(ADest)) {
        d->FWOT = FWOT;
        return;
    }
    THbPersistent::AssignTo(ADest);
}

TWyborStacjiWOTDialog::TWyborStacjiWOTDialog()
    : TDialog(R(1, 1, 77, WysokoscPulpitu() - 2), QStringLiteral("Wybór stacji")),
      FOpcje(std::make_unique<TRvDialogImportSlownikWOTOpcje>())
{
    Options |= ofCentered;
    HelpCtx = 903;
    // This is the height of the desktop, not of the dialog, which is 3 rows lower. With 25 rows
    // the dialog has 22, the list fills rows 2 to 17 and the buttons start at row 19.
    const int h = WysokoscPulpitu();
    Tytul = new TStaticText(R(2, 1, 73, 2), QString());
    Insert(Tytul);
    auto* bar = new TScrollBar(R(73, 2, 74, h - 7));
    Insert(bar);
    ListBox = new TListBoxIntf(R(2, 2, 73, h - 7), 1, bar);
    Insert(ListBox);
    Insert(new TButton(R(15, h - 6, 25, h - 4), QStringLiteral("O~K~"), cmOK, bfDefault));
    Insert(new TButton(R(30, h - 6, 40, h - 4), QStringLiteral("An~u~luj"), cmCancel, bfNormal));
    Insert(new TButton(R(45, h - 6, 54, h - 4), QStringLiteral("Po~m~oc"), cmPomocImportu, bfNormal));
    SelectNext(false);
    ListBox->Select();
}

void TWyborStacjiWOTDialog::SetListData(const IPtr<IListBoxData>& AData, TDataSet* AStacje)
{
    FListData = AData;
    const int w = Tytul->Size.X;
    Tytul->SetText(RvImportSlownikPrzygotujWidok(AData, AStacje, w));
    if (AData)
        ListBox->SetList(AData);
}

void TWyborStacjiWOTDialog::HandleEvent(TEvent& event)
{
    TDialog::HandleEvent(event);
    RvImportSlownikPodwojneKlikniecie(this, event, ListBox);
}

// Joins the symbols of one station's activities into a single text. With activity rows (7, A), (7,
// B) and (8, C), station 7 gets "A B".
void RvStacjeWOTObliczCzynnosci(TDataSet* AStacje, TDataSet* ACzynnosci)
{
    TField* wpisane = AStacje->FieldByName(kCzynnosciWpisane);
    // The flag is stored with the row, so the search through the activities is done once and later
    // recalculations of the same row end here.
    if (!wpisane->IsNull() && wpisane->AsBoolean())
        return;
    const Variant id = AStacje->FieldByName(QStringLiteral("st_st_id"))->Value();
    QStringList symbole;
    if (!id.IsClear() && ACzynnosci->Active()) {
        // the rows of one station lie together in the index order
        const TBookmark keep = ACzynnosci->Bookmark();
        if (ACzynnosci->Locate(QStringLiteral("sc_st_st_id"), id)) {
            TField* st = ACzynnosci->FieldByName(QStringLiteral("sc_st_st_id"));
            TField* sym = ACzynnosci->FieldByName(QStringLiteral("cz_symbol"));
            // The loop can stop at the first row of another station only because the index starts
            // with the station id; under another order it would miss symbols.
            for (; !ACzynnosci->Eof() && CompareFieldValues(st->Value(), id, false) == 0; ACzynnosci->Next())
                symbole << sym->DisplayText();
        }
        // The activities data set is shared, so its position is put back after the search.
        if (ACzynnosci->BookmarkValid(keep))
            ACzynnosci->GotoBookmark(keep);
    }
    AStacje->FieldByName(kCzynnosci)->SetValue(Variant(symbole.join(u' ').trimmed()));
    // Set even when no activity was found, so stations without any are not searched again.
    wpisane->SetValue(Variant(true));
}

void TRvProcesKreatorImportSlownikWOT::Execute()
{
    const IPtr<IInterface> dane = GetCustomData();
    IPtr<IHbProcessDataDataSet> zbior = CustomDataSupports<IHbProcessDataDataSet>(dane.get(), true);
    CustomDataSupports<IHbProcessResult>(dane.get(), true);

    auto* d = new TWyborStacjiWOTDialog;
    uint32_t wynik = cmCancel;
    try {
        ServiceLocator::GetService<IHbAsceticProcess>(HbDbConnectionManagerPrepareWot)->Execute();
        IPtr<IHbDataManagerWOT> wot = ServiceLocator::GetService<IHbDataManagerWOT>();
        d->Opcje()->SetWOT(wot);
        wot->SetConnectionName(QStringLiteral("WOT"));
        // The date is set before either data set is opened.
        wot->SetGlobalDateTime(Date());

        FStacjeCzynnosci = wot->StationsActivities()->DataSet();
        FStacjeCzynnosci->SetIndexFieldNames(QStringLiteral("sc_st_st_id;sc_id"));
        FStacjeCzynnosci->Open();

        FStacje = wot->Stations()->DataSet();
        // The data set outlives this process, so on a later run the fields are already there and
        // must not be added twice.
        if (!FStacje->FindField(kCzynnosci)) {
            // the field definitions come with an opening; the fields made
            // from them stay with the data set, the two calculated ones added
            const bool otwarty = FStacje->Active();
            if (!otwarty)
                FStacje->Open();
            // The definitions are copied while the set is open; it is then closed because fields
            // cannot be added to an open data set.
            const TFieldDefs defs = FStacje->FieldDefs();
            FStacje->Close();
            for (int i = 0; i < defs.Count(); ++i)
                if (!FStacje->FindField(defs[i].Name))
                    FStacje->CreateField(defs[i]);
            auto* czynnosci = new TWideStringField(FStacje);
            czynnosci->SetFieldName(kCzynnosci);
            czynnosci->SetSize(50);
            // An internally calculated field keeps its value in the record, which the "already
            // filled" flag relies on.
            czynnosci->SetFieldKind(fkInternalCalc);
            czynnosci->SetDataSet(FStacje);
            auto* wpisane = new TBooleanField(FStacje);
            wpisane->SetFieldName(kCzynnosciWpisane);
            wpisane->SetFieldKind(fkInternalCalc);
            wpisane->SetDataSet(FStacje);
        }
        // the handler outlives this process: it holds only the manager's data sets
        TDataSet* czynnosci = FStacjeCzynnosci;
        // Installed before the set is opened or refreshed, so the rows are calculated as they are
        // read.
        FStacje->OnCalcFields = [czynnosci](TDataSet* s) { RvStacjeWOTObliczCzynnosci(s, czynnosci); };
        FStacje->SetIndexFieldNames(QStringLiteral("st_nazwa"));
        // The set may still be open from an earlier run and is then read again. After the fields
        // were added above it is closed, so that run takes the other branch.
        if (FStacje->Active())
            FStacje->Refresh();
        else
            FStacje->Open();
        zbior->SetDataSet(FStacje);

        d->SetListData(RvImportSlownikWidok(RvWidokImportWOT), FStacje);
        wynik = RvImportSlownikUruchom()(d);
    } catch (...) {
        d->Free();
        throw;
    }
    // Taken before the dialog is freed, since the list box goes with it.
    const int focused = d->ListBox->Focused;
    d->Free();
    RvImportSlownikWynik(dane, wynik, FStacje, focused);
}
