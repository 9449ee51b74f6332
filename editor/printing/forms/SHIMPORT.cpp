/*
 * Runs the import of weighed wagons into a document. SchenckDialog first asks for the range and
 * columns, then reads the matching rows and returns a list dialog in which the user filters and
 * marks wagons and picks a template. Wybierz executes that dialog and copies the marked rows into
 * the result. The range settings live in one shared object that SchenckDialog writes and Wybierz
 * reads afterwards, so the two must run in that order. The rows are held by a shared pointer and
 * outlive the dialog.
 */
#include "editor/printing/forms/SHIMPORT.h"

#include "editor/app/notepads/WyborLst.h"
#include "editor/model/uRvAppIntf.h"
#include "editor/model/uRvDocumentsList.h"
#include "editor/model/uRvParametry.h"
#include "editor/model/uRvTemplatesActiveIntf.h"
#include "editor/notepads/uRvTemplatesData.h"
#include "editor/printing/forms/uRvDocCIM2006Zal.h"
#include "editor/printing/forms/uRvDocDaneImportWag.h"
#include "editor/printing/forms/uRvWeightDataFactory.h"
#include "platform/di/Container.h"
#include "platform/rtl/DateTime.h"
#include "editor/printing/forms/ShenckLb.h"
#include "textui/App.h"
#include "textui/MsgBox.h"
#include "textui/Validate.h"

#include <QDate>

using namespace tv;

namespace {

TRect R(int ax, int ay, int bx, int by)
{
    return TRect{{ax, ay}, {bx, by}};
}

int Wysokosc()
{
    // The height is the desktop less 6 rows but at least 22: a desktop of 50 gives 44, one of 25
    // gives 22 instead of 19.
    const int dostepne = DeskTop ? DeskTop->Size.Y - 6 : 22;
    return std::max(dostepne, 22);
}

QString Licznik(int n)
{
    // Six characters fill the six-column counter fields, so a shorter number overwrites a longer
    // one completely.
    return QString::asprintf("%6d", n);
}

// The templates of the "Wzór:" list.
class TWzorDane : public TInterfacedObject, public virtual IListBoxData {
    HB_CLASS(TWzorDane, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TWzorDane(std::shared_ptr<TRvTemplatesData> ADane) : FDane(std::move(ADane)) {}
    // Without templates the list still has one row, with empty text, so row 0 can be selected in
    // either case.
    int32_t GetCount() override { return FDane ? FDane->GetCount() : 1; }
    QString GetText(int32_t index, int32_t maxLen) override
    {
        return FDane ? FDane->GetText(index, maxLen > 0 ? maxLen : -1) : QString();
    }

private:
    // Shared with the dialog, so the combo box keeps valid data while FillTemplates replaces the
    // dialog's own pointer.
    std::shared_ptr<TRvTemplatesData> FDane;
};

IPtr<ITemplatesActiveIds> AktywneImportu()
{
    // The result is null when no such service is registered; callers then neither restore nor
    // store a choice.
    IPtr<ITemplatesActiveIds> a = ServiceLocator::TryGetService<ITemplatesActiveIds>();
    if (!a)
        return nullptr;
    IPtr<ITemplatesActiveIdsParams> p;
    // The path is set on each request, before an id is read or written, so the choice goes under
    // the import's own path.
    if (Supports<ITemplatesActiveIdsParams>(a, &p) && p)
        p->SetObjRepoPath(RV_SZABLONY_AKTYWNE_IMPORT_PATH);
    return a;
}

}  // namespace

void TSchenckListBox::Done()
{
    // Detached before the base clean-up, so that the base does not touch a collection this box
    // does not own.
    List = nullptr;
    tv::TFilterListBox::Done();
}

QString TSchenckListBox::GetText(int32_t item, int maxLen)
{
    // The cast is unchecked: only a TSchenckCol may be given to this box through NewList.
    auto* c = static_cast<TSchenckCol*>(GetList());
    if (!c || item < 0 || item >= c->GetCount())
        return QString();
    const TRvWeightDataRec* r = c->Row(item);
    // QString::left returns the whole text for a negative length, hence the lower limit of 0.
    return r ? r->Napis.left(std::max(maxLen, 0)) : QString();
}

// ---------------------------------------------------------------- list dialog

TSchenckListDialog::TSchenckListDialog(TSchenckCol* AList)
    : TDialog(R(0, 0, 80, Wysokosc()), QStringLiteral("Wykaz wagonów")), FList(AList),
      FRokBiezacy(QDate::currentDate().year())
{
    Options |= ofCentered;
    HelpCtx = hcWykazWagonow;
    const int h = Size.Y;
    // The lowest ten rows hold the counters, the input fields, the buttons and the frame. At the
    // minimum height of 22 the list covers rows 2 to 11.
    const int y0 = h - 10;
    auto* pasek = new TScrollBar(R(78, 2, 79, y0));
    Insert(pasek);
    Lista = new TSchenckListBox(R(1, 2, 78, y0), 1, pasek);
    Insert(Lista);
    Insert(new TLabel(R(1, 1, 79, 2), RvWeightListHeader, Lista));

    Insert(new TStaticText(R(1, y0, 10, y0 + 1), QStringLiteral("Wybrano:")));
    Wybrano = new TStaticText(R(10, y0, 16, y0 + 1), Licznik(0));
    Insert(Wybrano);
    Insert(new TStaticText(R(17, y0, 20, y0 + 1), QStringLiteral("z:")));
    WybranoZ = new TStaticText(R(20, y0, 26, y0 + 1), Licznik(0));
    Insert(WybranoZ);
    Insert(new TStaticText(R(30, y0, 44, y0 + 1), QStringLiteral("Odfiltrowano:")));
    Odfiltrowano = new TStaticText(R(44, y0, 50, y0 + 1), Licznik(0));
    Insert(Odfiltrowano);
    Insert(new TStaticText(R(51, y0, 54, y0 + 1), QStringLiteral("z:")));
    OdfiltrowanoZ = new TStaticText(R(54, y0, 60, y0 + 1), Licznik(0));
    Insert(OdfiltrowanoZ);

    int y = y0 + 1;
    NrWagonu = new TInputLine(R(13, y, 23, y + 1), 8);
    NrWagonu->SetValidatorChecked(new TFilterValidator(QStringLiteral("0123456789")));
    Insert(NrWagonu);
    Insert(new TLabel(R(1, y, 13, y + 1), QStringLiteral("Nr wagon~u~:"), NrWagonu));
    Wzor = new TComboBox(R(31, y, 78, y + 1), 60, 8);
    Insert(Wzor);
    Insert(new TLabel(R(25, y, 31, y + 1), QStringLiteral("Wzór:"), Wzor));

    ++y;
    Ogranicz = new TCheckBoxes(R(22, y, 46, y + 1),
                               NewSItem(QStringLiteral("Ładowne"), NewSItem(QStringLiteral("Próżne"))));
    // Both bits set, so loaded and empty wagons are both shown at first. Filtr reads bit 0 as
    // loaded and bit 1 as empty, in the order of the two items above.
    Ogranicz->Value = 3;
    Insert(Ogranicz);
    Insert(new TLabel(R(1, y, 22, y + 1), QStringLiteral("Ogranicz ~w~agony do:"), Ogranicz));
    Sklad = new TInputLine(R(53, y, 60, y + 1), 5);
    Insert(Sklad);
    Insert(new TLabel(R(46, y, 53, y + 1), QStringLiteral("S~k~ład:"), Sklad));
    Odbiorca = new TInputLine(R(66, y, 78, y + 1), 10);
    Insert(Odbiorca);
    Insert(new TLabel(R(60, y, 66, y + 1), QStringLiteral("Od~b~.:"), Odbiorca));

    ++y;
    // The date and hour fields accept a blank entry, which Filtr turns into 0.
    Dzien = new TNumInputLine(R(15, y, 19, y + 1), 2, 1, 31, nfEmptyValid);
    Insert(Dzien);
    Insert(new TLabel(R(1, y, 15, y + 1), QStringLiteral("Ważony dn~i~a:"), Dzien));
    Miesiac = new TNumInputLine(R(25, y, 29, y + 1), 2, 1, 12, nfEmptyValid);
    Insert(Miesiac);
    Insert(new TLabel(R(20, y, 25, y + 1), QStringLiteral("~m~-c:"), Miesiac));
    Rok = new TNumInputLine(R(35, y, 41, y + 1), 4, 0, 3000, nfEmptyValid);
    Insert(Rok);
    Insert(new TLabel(R(30, y, 35, y + 1), QStringLiteral("~r~ok:"), Rok));
    Godzina = new TNumInputLine(R(49, y, 53, y + 1), 2, 0, 24, nfEmptyValid);
    Insert(Godzina);
    Insert(new TLabel(R(42, y, 49, y + 1), QStringLiteral("~g~odz.:"), Godzina));
    Towar = new TInputLine(R(66, y, 78, y + 1), 10);
    Insert(Towar);
    Insert(new TLabel(R(58, y, 66, y + 1), QStringLiteral("~T~owar:"), Towar));

    y += 2;
    struct TPrzycisk {
        const char* Text;
        uint32_t Command;
        uint8_t Flags;
    };
    const TPrzycisk przyciski[] = {{"OK", cmOK, bfDefault},          {"Anulu~j~", cmCancel, bfNormal},
                                   {"~F~iltruj", cmSchenckFiltruj, bfNormal}, {"Cz~y~ść", cmSchenckCzysc, bfNormal},
                                   {"O~d~znacz", cmSchenckOdznacz, bfNormal}, {"~Z~aznacz", cmSchenckZaznacz, bfNormal}};
    // Six buttons, 12 wide with a gap of 1, start at 1, 14 and so on up to 66; the last one ends
    // at 78, inside the frame.
    int x = 1;
    for (const TPrzycisk& p : przyciski) {
        Insert(new TButton(R(x, y, x + 12, y + 2), QString::fromUtf8(p.Text), p.Command, p.Flags));
        x += 13;
    }
    // Comes after all controls are inserted, because RefreshCounters writes to the static texts
    // made above.
    Lista->NewList(FList);
    Lista->Select();
    RefreshCounters();
}

TFiltrSchenck TSchenckListDialog::Filtr()
{
    TFiltrSchenck f;
    f.ALadow = (Ogranicz->Value & 1) != 0;
    f.AProzny = (Ogranicz->Value & 2) != 0;
    auto liczba = [](TInputLine* l) {
        const QString t = l->Data.trimmed();
        // Text that is not a number also gives 0, like a blank field.
        return t.isEmpty() ? 0 : t.toInt();
    };
    f.Dzien = liczba(Dzien);
    f.Miesiac = liczba(Miesiac);
    f.Godz = liczba(Godzina);
    QString rok = Rok->Data;
    rok.remove(u' ');
    f.Rok = rok.isEmpty() ? 0 : rok.toInt();
    // A year below 100 is put into the century of the year in which the dialog was opened: with
    // 2024, an entry of 23 becomes 2023. A typed 0 becomes 2000, while a blank field stays 0.
    if (!rok.isEmpty() && f.Rok < 100)
        f.Rok += FRokBiezacy / 100 * 100;
    f.NrOdb = Odbiorca->Data;
    f.NrTow = Towar->Data;
    f.NrWag = NrWagonu->Data;
    f.Sklad = Sklad->Data;
    return f;
}

void TSchenckListDialog::RefreshCounters()
{
    if (!FList)
        return;
    Wybrano->SetText(Licznik(FList->SelectedCount()));
    // GetCount serves twice: as the total for the marked rows and, below, as the filtered figure
    // that is set against Count.
    WybranoZ->SetText(Licznik(FList->GetCount()));
    Odfiltrowano->SetText(Licznik(FList->GetCount()));
    OdfiltrowanoZ->SetText(Licznik(FList->Count));
    for (TView* v : {static_cast<TView*>(Wybrano), static_cast<TView*>(WybranoZ), static_cast<TView*>(Odfiltrowano),
                     static_cast<TView*>(OdfiltrowanoZ)})
        v->DrawView();
}

void TSchenckListDialog::HandleEvent(TEvent& event)
{
    // The base class goes first and clears the events it handles, so only commands it left over
    // reach the switch.
    TDialog::HandleEvent(event);
    if (event.What == evCommand) {
        bool odswiez = true;
        switch (event.Command) {
        case cmSchenckFiltruj: FList->SetFilter(Filtr()); break;
        case cmSchenckCzysc: FList->ClearFilter(); break;
        case cmSchenckZaznacz: Lista->SelectAll(true); break;
        case cmSchenckOdznacz: Lista->SelectAll(false); break;
        default: odswiez = false; break;
        }
        if (odswiez) {
            // A filter changes the number of rows, so the scroll range is updated before the list
            // is drawn.
            Lista->UpdateRange();
            Lista->DrawView();
            RefreshCounters();
            ClearEvent(event);
        }
    } else if (event.What == evBroadcast && (event.Command == cmListItemFocused || event.Command == cmListItemSelected)
               && event.InfoPtr == Lista) {
        // Moving through the list or selecting in it can change the marks without any command, so
        // the counters follow its broadcasts. The InfoPtr test leaves out other lists, such as the
        // one of the combo box.
        RefreshCounters();
    }
}

bool TSchenckListDialog::Valid(uint32_t command)
{
    if (!TDialog::Valid(command))
        return false;
    // Only OK with nothing marked leads to the question; cancelling is not held up.
    if (command != cmOK || !FList || !FList->NoneSelected())
        return true;
    // A set PytanieBrakZaznaczenia answers in place of the message box.
    const uint32_t odpowiedz = PytanieBrakZaznaczenia
        ? PytanieBrakZaznaczenia()
        : MessageBoxZAktKlaw(RvTekst(3088), {}, mfConfirmation | mfYesButton | mfNoButton, mfYesButton);
    // Yes keeps the dialog open so that wagons can still be marked. Any other answer lets OK
    // through with nothing marked, and Wybierz then returns false.
    return odpowiedz != cmYes;
}

// ---------------------------------------------------------------- import dialog

namespace {

std::shared_ptr<TSchenckCol> NowaLista()
{
    return std::make_shared<TSchenckCol>(1000, 500);
}

}  // namespace

TSchenckImportDialog::TSchenckImportDialog(const QString& ADocumentId)
    : TSchenckImportDialog(NowaLista(), ADocumentId)
{
}

// The base is constructed before the member takes over the pointer, so AList.get() is still valid
// there. The base keeps only the raw pointer; FOwnList keeps the rows alive.
TSchenckImportDialog::TSchenckImportDialog(std::shared_ptr<TSchenckCol> AList, const QString& ADocumentId)
    : TSchenckListDialog(AList.get()), FOwnList(std::move(AList)), FDocumentId(ADocumentId)
{
}

void TSchenckImportDialog::FillTemplates()
{
    FTemplates.reset();
    const QString rodzaj = RvSzablonyIdRodzaju(FDocumentId);
    IPtr<IDane> dane = ServiceLocator::TryGetService<IDane>();
    if (dane && !rodzaj.isEmpty())
        FTemplates = std::make_shared<TRvTemplatesData>(dane.get(), rodzaj, true);
    // Set even without templates, when the adapter supplies its single empty row.
    Wzor->SetList(IPtr<IListBoxData>(new TWzorDane(FTemplates)));
    int wybrany = 0;
    if (FTemplates)
        if (IPtr<ITemplatesActiveIds> aktywne = AktywneImportu()) {
            const int i = FTemplates->IndexOfId(aktywne->GetId(FDocumentId));
            // A remembered id that is no longer in the list falls back to row 0.
            wybrany = i >= 0 ? i : 0;
        }
    Wzor->SelectItem(wybrany);
}

int TSchenckImportDialog::TemplateId() const
{
    // Row 0 stands for no template and gives 0, as does a missing list or an index outside it.
    if (!FTemplates || Wzor->SelIndex <= 0 || Wzor->SelIndex >= FTemplates->GetCount())
        return 0;
    return int(FTemplates->GetId(Wzor->SelIndex));
}

bool TSchenckImportDialog::Valid(uint32_t command)
{
    if (!TSchenckListDialog::Valid(command))
        return false;
    // The choice is stored only once the base has accepted OK, including the question about
    // missing marks. Picking row 0 stores 0.
    if (command == cmOK && FTemplates)
        if (IPtr<ITemplatesActiveIds> aktywne = AktywneImportu())
            aktywne->SetId(FDocumentId, TemplateId());
    return true;
}

// ---------------------------------------------------------------- SchenckDialog

void SchenckWyrownajWiersz(TRvWeightDataRec& ARow)
{
    const qsizetype p = ARow.Napis.indexOf(RvWeightColSep);
    // Leaves at most four characters before the first separator: one at position 6 loses the first
    // two characters. A row with no separator, or with one at position 4 or earlier, stays as it
    // is.
    if (p > 4)
        ARow.Napis.remove(0, p - 4);
}

TSchenckImportDialog* SchenckDialog(const QString& ADocumentId, const QString& ADocumentName)
{
    const QString nazwaKolumn = SchenckNazwaKolumn(ADocumentName);
    const QString nazwaTary = SchenckNazwaTary(ADocumentName);
    // A reference to the shared settings, so what is set here is what Wybierz sees later. The
    // column mask and the tare choice come from the stored settings of this document, with all 16
    // bits and 1 as the defaults.
    TSchenckZakres& zakres = SchenckZakres();
    zakres.Kolumny = uint16_t(OdczytajUstIni(nazwaKolumn, 65535));
    zakres.TaraZBelki = uint16_t(OdczytajUstIni(nazwaTary, 1));
    {
        auto* ustawienia = new TSchenckSettingsDialog;
        ustawienia->SetZakres(zakres);
        uint32_t wynik;
        try {
            wynik = DeskTop->ExecView(ustawienia);
        } catch (...) {
            // The settings dialog is freed on each way out: after an exception, on cancel, and
            // after its values are copied.
            ustawienia->Free();
            throw;
        }
        if (wynik != cmOK) {
            ustawienia->Free();
            return nullptr;
        }
        zakres = ustawienia->GetZakres();
        ustawienia->Free();
    }
    // Reached only after OK, so a cancelled dialog leaves the stored settings unchanged.
    ZapiszUstIni(nazwaKolumn, zakres.Kolumny);
    ZapiszUstIni(nazwaTary, zakres.TaraZBelki);

    // Until it is returned, the dialog is freed here on any exception; after that the caller must
    // call Free.
    auto* lista = new TSchenckImportDialog(ADocumentId);
    try {
        TDateTime od, doo;
        TryEncodeDate(zakres.OdRok, zakres.OdMiesiac, zakres.OdDzien, od);
        TryEncodeDate(zakres.DoRok, zakres.DoMiesiac, zakres.DoDzien, doo);
        // The end date is passed before the start date.
        IPtr<IRvWeightDataReadOptions> opcje(
            new TRvWeightDataReadOptions((zakres.TaraZBelki & 1) != 0, zakres.Waga, doo, od));
        const TParametryProgramu* p = RvParametryProgramu();
        // Without program parameters the kind is -1.
        const int rodzaj = p ? int(GetWeightImportKind(*p, zakres.Waga == 1)) : -1;
        // A borrowed pointer; the dialog goes on owning the rows.
        TSchenckCol* wiersze = lista->List().get();
        RvReadWeightData(wiersze, opcje, rodzaj);
        for (int32_t i = wiersze->GetCount() - 1; i >= 0; --i)
            if (TRvWeightDataRec* r = wiersze->Row(i))
                r->Napis.replace(0, 4, QString::asprintf("%4d", i + 1));
        // The constructor attached the collection while it was still empty, so it is attached
        // again to take in the rows just read.
        lista->Lista->NewList(wiersze);
        lista->FillTemplates();
        lista->RefreshCounters();
    } catch (...) {
        lista->Free();
        throw;
    }
    return lista;
}

// ---------------------------------------------------------------- the service

bool TRvWazeniaDialog::Wybierz(const QString& dokumentId, TWynikWazenia& wynik)
{
    // The id stands in for the name when there is no catalogue or the document is not in it. The
    // name selects which stored settings are used.
    QString nazwa = dokumentId;
    if (TRvDokumentyInfo* katalog = RvDokumentyInfo()) {
        const int i = katalog->Dokumenty().IndexOfDokumentId(dokumentId);
        if (i >= 0)
            nazwa = katalog->Dokumenty().Items(i)->Nazwa;
    }
    TSchenckImportDialog* d = SchenckDialog(dokumentId, nazwa);
    if (!d)
        return false;
    // The dialog goes once, whatever happens below.
    struct TZwolnij {
        TSchenckImportDialog* D;
        ~TZwolnij() { D->Free(); }
    } zwolnij{d};
    if (DeskTop->ExecView(d) != cmOK)
        return false;
    // This copy of the shared pointer keeps the rows alive when the guard frees the dialog on
    // return.
    std::shared_ptr<TSchenckCol> lista = d->List();
    // OK can be confirmed with nothing marked, and that counts as no import. wynik is still
    // untouched at this point.
    if (lista->NoneSelected())
        return false;
    const TSchenckZakres& z = SchenckZakres();
    wynik = TWynikWazenia();
    // Only the low 8 bits of the column mask are passed on: 65535 sets all eight.
    wynik.Pola = std::bitset<8>(z.Kolumny & 0xFF);
    wynik.TaraZBelki = (z.TaraZBelki & 1) != 0;
    wynik.SzablonImportu = d->TemplateId();
    for (int32_t i = 0; i < lista->GetCount(); ++i) {
        if (!lista->Selected(i))
            continue;
        TRvWeightDataRec* r = lista->Row(i);
        // Changes the row itself, so the list handed over below carries the same aligned text as
        // Tekst.
        SchenckWyrownajWiersz(*r);
        TWierszWazenia w;
        w.Tekst = r->Napis;
        double tara = 0;
        // TaraJest tells an unreadable or missing tare from a real 0, since Tara is 0 in both
        // cases.
        w.TaraJest = RvTryStrToFloat(r->TaraSp, tara);
        w.Tara = w.TaraJest ? tara : 0;
        w.TaraZBelki = r->TaraZB;
        w.Wartosc = r->NazwaT;
        w.Odbiorca = r->NazwaOdb;
        wynik.Wiersze.push_back(std::move(w));
    }
    // Moved last, because the loop above still reads from lista.
    wynik.Lista = std::move(lista);
    return true;
}

void RegisterRvWeightImport()
{
    // One instance of each service is registered and shared by everyone who asks for it, so
    // neither should keep data from one import to the next.
    GlobalContainer().RegisterInstance<IRvWazeniaDialog>(IPtr<IRvWazeniaDialog>(new TRvWazeniaDialog));
    GlobalContainer().RegisterInstance<IDocumentImportWeightDataFactory>(
        IPtr<IDocumentImportWeightDataFactory>(new TRvDocumentImportWeightDataFactory));
    RegisterRvDocCIM2006ZalTypes();
}
