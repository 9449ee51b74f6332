/*
 * Lets the user pick a goods row from the NHM data in a chosen language. Execute prepares the
 * connection, opens the goods and language data sets, hands them to the dialog and reports the
 * focused row when it ends. In the dialog a new choice in the combo box goes through ZmienJezyk,
 * which changes the language of the goods in the data manager and finds the same number again.
 * Focus changes of the list push and pop the keyboard language, with FNaKlawiaturze counting what
 * is still pushed.
 */
#include "editor/app/notepads/uRvAppImportSlownikNHM.h"

#include "editor/app/notepads/uRvAppImportSlownik.h"
#include "framework/HbClassLists.h"
#include "framework/HbProcesses.h"
#include "framework/HbRailDataNHM.h"
#include "platform/di/Container.h"
#include "platform/rtl/Format.h"
#include "textui/App.h"
#include "textui/Controls.h"
#include "textui/DialogBuild.h"

using namespace tv;

namespace {

TPoint Pulpit()
{
    // The fallback size lets the dialog be built when no desktop exists.
    return DeskTop ? DeskTop->Size : TPoint{80, 25};
}

const QString kNumer = QStringLiteral("nhm_numer");

// At ALength characters the last typed one gets the group's blank.
void Grupa(QString& AText, int ALength)
{
    // Only the exact length acts. "01011" becomes "0101 1", and "0101 100" becomes "0101 10 0". A
    // text ending in the blank, as "0101 " after the fifth digit is deleted, loses it, so the
    // blank never stands in the way of deleting.
    if (AText.size() != ALength)
        return;
    if (AText[ALength - 1] == u' ')
        AText.chop(1);
    else
        AText.insert(ALength - 1, u' ');
}

}  // namespace

void TRvDialogImportSlownikNHMOpcje::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TRvDialogImportSlownikNHMOpcje*>(ADest)) {
        // The copy shares the data manager; the manager itself is not duplicated.
        d->FNHM = FNHM;
        return;
    }
    THbPersistent::AssignTo(ADest);
}

void THbFieldNumerNHMGetText::GetText(TField* sender, QString& text, bool displayText)
{
    text = sender->IsNull() ? QString() : VarToStr(sender->Value());
    if (!displayText)
        return;
    // The later blank goes in first; put in second, it would have to allow for the shift. The
    // lengths include the bare group, so "0101" shows with a blank at its end. A null value is
    // empty and gets none.
    if (text.size() >= 6)
        text.insert(6, u' ');
    if (text.size() >= 4)
        text.insert(4, u' ');
}

void TRvListBoxTowarySearchPreparator::Prepare(QString& text)
{
    // Other columns hold no grouped number, so their search text must stay as typed. Without a
    // list the text is always grouped.
    if (FListBox && FListBox->SearchCol != 1)
        return;
    // At most one of the two calls changes anything: the first turns 5 characters into 4 or 6,
    // never into 8.
    Grupa(text, 5);
    Grupa(text, 8);
}

// ---------------------------------------------------------------- dialog

TWyborDanychNHMDialog::TWyborDanychNHMDialog()
    : TDialog(R(1, 1, Pulpit().X - 3, Pulpit().Y - 2), QStringLiteral("Wybór danych NHM")),
      FOpcje(std::make_unique<TRvDialogImportSlownikNHMOpcje>())
{
    Options |= ofCentered;
    HelpCtx = 903;
    // Children are placed by the desktop size, not the dialog's. At 80 by 25 the dialog is 76 by
    // 22 and the list 71 wide with 13 rows; a change to the dialog's margins must be repeated in
    // these offsets.
    const int w = Pulpit().X, h = Pulpit().Y;
    Jezyk = new TComboBox(R(11, 2, 34, 3), 20, 10);
    Insert(Jezyk);
    Insert(new TComboButton(R(33, 2, 37, 3), Jezyk));
    Insert(new TLabel(R(2, 2, 10, 3), QStringLiteral("~J~ęzyk:"), Jezyk));
    Tytul = new TStaticText(R(2, 4, w - 7, 5), QString());
    Insert(Tytul);
    auto* bar = new TScrollBar(R(w - 7, 5, w - 6, h - 7));
    Insert(bar);
    ListBox = new TListBoxIntf(R(2, 5, w - 7, h - 7), 1, bar);
    Insert(ListBox);
    Insert(new TButton(R(15, h - 6, 25, h - 4), QStringLiteral("O~K~"), cmOK, bfDefault));
    Insert(new TButton(R(30, h - 6, 40, h - 4), QStringLiteral("An~u~luj"), cmCancel, bfNormal));
    Insert(new TButton(R(45, h - 6, 54, h - 4), QStringLiteral("Po~m~oc"), cmPomocImportu, bfNormal));
    // Both services are optional. Without either of them the keyboard language is left alone.
    FKlawiatura = ServiceLocator::TryGetService<IRvAppKeyboardController>();
    FJezykIso = ServiceLocator::TryGetService<IHbDataLanguageIdToISO>();
    // Selected last, so the dialog opens on the goods although the combo box was inserted first.
    ListBox->Select();
}

TWyborDanychNHMDialog::~TWyborDanychNHMDialog()
{
    // the keyboard is left as it was found
    for (; FNaKlawiaturze > 0; --FNaKlawiaturze)
        if (FKlawiatura)
            FKlawiatura->PopLanguage();
}

void TWyborDanychNHMDialog::Przygotuj(TDataSet* ATowary, TDataSet* AJezyki, const IPtr<IListBoxData>& ATowaryWidok,
                                      const IPtr<IListBoxData>& AJezykiWidok)
{
    FTowary = ATowary;
    FJezyki = AJezyki;
    FTowaryWidok = ATowaryWidok;
    FJezykiWidok = AJezykiWidok;
    // Called only to bind the data set; the languages have no title line here, so the returned
    // text is dropped.
    RvImportSlownikPrzygotujWidok(FJezykiWidok, FJezyki, -1);
    // Row 0 stands in when no language has id 1. Otherwise record 3, for example, is list item 2.
    FJezykPierwszy = 0;
    if (FJezyki && FJezyki->Locate(QStringLiteral("jzk_id"), Variant(1)))
        FJezykPierwszy = FJezyki->RecNo() - 1;
    // The data set is bound here, before SetList, so the list box receives list data that already
    // has its rows.
    Tytul->SetText(RvImportSlownikPrzygotujWidok(FTowaryWidok, FTowary, ListBox->Size.X));
    if (FTowaryWidok)
        ListBox->SetList(FTowaryWidok);
    if (FJezykiWidok) {
        Jezyk->SetList(FJezykiWidok);
        Jezyk->SelectItem(FJezykPierwszy);
    }
    ListBox->SearchAdapter = IPtr<ITvSearchListBoxTextPreparator>(new TRvListBoxTowarySearchPreparator(ListBox));
}

QString TWyborDanychNHMDialog::IsoJezyka()
{
    // An empty result tells the callers to push nothing.
    IPtr<IHbDataLangTemporal> a = FOpcje->NHM() ? FOpcje->NHM()->Articles() : nullptr;
    if (!a || !FJezykIso)
        return QString();
    return FJezykIso->IdToIsoId(a->GetLanguageId());
}

void TWyborDanychNHMDialog::ZmienJezyk()
{
    // The combo box can broadcast before the data sets and the manager have been set.
    if (!FTowary || !FJezyki || !FOpcje->NHM())
        return;
    // The number is kept because the row is no use after the change: the goods are ordered by
    // name, and names differ between languages.
    Variant numer;
    if (!FTowary->IsEmpty() && ListBox->Focused >= 0 && ListBox->Focused < FTowary->RecordCount()) {
        FTowary->SetRecNo(ListBox->Focused + 1);
        numer = FTowary->FieldByName(kNumer)->Value();
    }
    const QString nazwa = Jezyk->Data.trimmed();
    // Locate also moves to the language's row, from which the id is read next. An unknown name
    // throws before the goods are touched.
    if (!FJezyki->Locate(QStringLiteral("jzk_nazwa"), Variant(nazwa)))
        throw Exception(Format(QStringLiteral("Nie znaleziono języka o nazwie: %s"), {Variant(nazwa)}));
    const Variant id = FJezyki->FieldByName(QStringLiteral("jzk_id"))->Value();
    FOpcje->NHM()->Articles()->SetLanguageId(id);
    if (!FTowary->IsEmpty()) {
        // With no number remembered the search is skipped and the first row gets the focus.
        const bool jest = !numer.IsClear() && FTowary->Locate(kNumer, numer);
        ListBox->FocusItem(jest ? FTowary->RecNo() - 1 : 0);
    }
    ListBox->UpdateRange();
    ListBox->DrawView();
    if (FKlawiatura) {
        // The new language replaces the one pushed last instead of piling up: a count of 1 goes to
        // 0 and back to 1. From 0 it ends at 1, and the destructor pops what remains.
        if (FNaKlawiaturze > 0) {
            FKlawiatura->PopLanguage();
            --FNaKlawiaturze;
        }
        const QString iso = IsoJezyka();
        if (!iso.isEmpty()) {
            FKlawiatura->PushLanguage(iso);
            ++FNaKlawiaturze;
        }
    }
}

void TWyborDanychNHMDialog::HandleEvent(TEvent& event)
{
    // The inherited handler goes first and may use up the event, which then no longer is a
    // broadcast.
    TDialog::HandleEvent(event);
    if (event.What != evBroadcast)
        return;
    if (event.InfoPtr == ListBox && event.Command == cmReceivedFocus) {
        const QString iso = IsoJezyka();
        if (FKlawiatura && !iso.isEmpty()) {
            FKlawiatura->PushLanguage(iso);
            ++FNaKlawiaturze;
        }
    } else if (event.InfoPtr == ListBox && event.Command == cmReleasedFocus) {
        // The count is checked because the matching push is skipped when there is no ISO code;
        // popping then would take a language somebody else pushed.
        if (FKlawiatura && FNaKlawiaturze > 0) {
            FKlawiatura->PopLanguage();
            --FNaKlawiaturze;
        }
    } else if (event.InfoPtr == Jezyk && event.Command == cmListItemFocused) {
        ZmienJezyk();
    } else {
        RvImportSlownikPodwojneKlikniecie(this, event, ListBox);
    }
}

// ---------------------------------------------------------------- process

TRvProcesKreatorImportSlownikNHM::TRvProcesKreatorImportSlownikNHM()
    : FNumerNHM(std::make_shared<THbFieldNumerNHMGetText>())
{
}

void TRvProcesKreatorImportSlownikNHM::Execute()
{
    const IPtr<IInterface> dane = GetCustomData();
    IPtr<IHbProcessDataDataSet> zbior = CustomDataSupports<IHbProcessDataDataSet>(dane.get(), true);
    // The pointer is dropped, as RvImportSlownikWynik asks again at the end. Asking now lets a
    // failure show before there is a dialog to free.
    CustomDataSupports<IHbProcessResult>(dane.get(), true);

    auto* d = new TWyborDanychNHMDialog;
    uint32_t wynik = cmCancel;
    try {
        // The connection is prepared before the manager that reads through it is fetched.
        ServiceLocator::GetService<IHbAsceticProcess>(HbDbConnectionManagerPrepareNhm)->Execute();
        IPtr<IHbDataManagerNHM> nhm = ServiceLocator::GetService<IHbDataManagerNHM>();
        d->Opcje()->SetNHM(nhm);
        nhm->SetConnectionName(QStringLiteral("NHM"));
        IPtr<IHbDataLangTemporal> towary = nhm->Articles();
        // Language and date are set before the data set is opened. The 1 has to agree with the
        // "jzk_id" that Przygotuj selects in the combo box, or the list and the box would show
        // different languages.
        towary->SetLanguageId(Variant(1));
        towary->SetDateTime(Date());
        FTowary = towary->DataSet();
        FTowary->SetIndexFieldNames(QStringLiteral("nhm_nazwa"));
        FTowary->Open();
        // the field outlives this process: its handler shares the delegate
        std::shared_ptr<THbFieldNumerNHMGetText> numer = FNumerNHM;
        FTowary->FieldByName(kNumer)->OnGetText = [numer](TField* f, QString& t, bool disp) { numer->GetText(f, t, disp); };
        TDataSet* jezyki = nhm->Languages();
        jezyki->SetIndexFieldNames(QStringLiteral("jzk_nazwa"));
        jezyki->Open();
        // Handed over before the dialog runs, so the caller has the data set after a cancel too.
        zbior->SetDataSet(FTowary);

        d->Przygotuj(FTowary, jezyki, RvImportSlownikWidok(RvWidokImportNHM), RvImportSlownikWidok(RvWidokJezyki));
        wynik = RvImportSlownikUruchom()(d);
    } catch (...) {
        // The dialog is held by a plain pointer, so the error path has to free it before passing
        // the exception on.
        d->Free();
        throw;
    }
    // Read before Free, because the list box goes with the dialog. The data set does not, so it
    // can still be moved afterwards.
    const int focused = d->ListBox->Focused;
    d->Free();
    RvImportSlownikWynik(dane, wynik, FTowary, focused);
}
