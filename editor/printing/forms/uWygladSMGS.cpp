/*
 * Builds the appearance dialogs of the SMGS, its annex and the CMR, and runs them over their
 * sections of the program parameters through a shared modal helper. The annex and CMR dialogs only
 * lay out controls, whose insertion order is the layout of the record. The SMGS dialog does more:
 * its first page shows one of two sets of 33 spacings, depending on the form edition chosen on its
 * last page. The hidden set lives in a string list, is exchanged with the inputs when the edition
 * changes, and is stored behind the bytes of the controls.
 */
#include "editor/printing/forms/uWygladSMGS.h"

#include "editor/app/AplikIntf.h"
#include "editor/model/uRvAppIntf.h"
#include "editor/model/uRvParametry.h"
#include "editor/printing/forms/uWygladPomoc.h"
#include "platform/di/Container.h"
#include "textui/App.h"
#include "textui/Controls.h"
#include "textui/DialogBuild.h"
#include "textui/Validate.h"

#include <cstring>

using namespace tv;

namespace {

// Where the controls' data ends and the second set of spacings begins: 2 bytes of tab index, then
// pages of 299, 249, 61, 249 and 4 bytes. Any change to the SMGS controls that alters their total
// size must change this number too.
constexpr int kDrugieOff = 864;

TInputLine* Odstep(tv::TCollection* s, int x, int y, int numer)
{
    auto* in = new TInputLine(R(x + 3, y, x + 8, y + 1), 3);
    in->SetValidatorChecked(new TRangeValidator(1, 255));
    s->Insert(in);
    s->Insert(new TPageLabel(R(x, y, x + 3, y + 1), QString::number(numer), in));
    return in;
}

// The font and attribute grid of the row groups: a cluster of three fonts
// and one of the two attributes per row, rows from `wylaczone` on disabled.
void Siatka(tv::TCollection* s, const std::vector<const char*>& etykiety, int wiersze, int wylaczone, int y0,
            bool czcionkiWylaczone = false, int atrybutyWylaczone = 99)
{
    s->Insert(new TPageText(R(17, y0 - 1, 48, y0), QStringLiteral("Pica Elite Cond.  Pogr. Podkr.")));
    // Every row gets a cluster even when it is disabled or has no label, because the record has a
    // place for it. The default of 99 for `atrybutyWylaczone` lies beyond the row counts used
    // here, so it disables nothing extra.
    for (int r = 0; r < wiersze; ++r) {
        auto* f = new TRadioButtons(R(16, y0 + r, 35, y0 + r + 1), Puste(3));
        if (r >= wylaczone || czcionkiWylaczone)
            f->SetState(sfDisabled, true);
        s->Insert(f);
        if (r < int(etykiety.size()))
            s->Insert(new TPageLabel(R(1, y0 + r, 16, y0 + r + 1), QString::fromUtf8(etykiety[size_t(r)]), f));
    }
    // A separate loop, since the record holds all fonts before the first attribute.
    for (int r = 0; r < wiersze; ++r) {
        auto* a = new TCheckBoxes(R(35, y0 + r, 47, y0 + r + 1), Puste(2));
        if (r >= wylaczone || r >= atrybutyWylaczone)
            a->SetState(sfDisabled, true);
        s->Insert(a);
    }
}

class TWygladSMGSUslugi : public TInterfacedObject, public virtual IRvAppWygladDialog {
    HB_CLASS(TWygladSMGSUslugi, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TWygladSMGSUslugi(int formId) : FFormId(formId) {}
    // Form id 1 reaches the CMR through the default branch, which drops `strona` because that
    // dialog has a single page.
    bool Execute(TParametryProgramu& parametry, uint16_t, int strona) override
    {
        switch (FFormId) {
        case 15: return RvWygladSMGS(parametry, strona);
        case 16: return RvWygladZalSMGS(parametry, strona);
        default: return RvWygladCMR(parametry);
        }
    }

private:
    int FFormId;
};

const std::vector<const char*> kGrupySMGS = {"Stacja przez.", "Nadawca",      "Odbiorca",     "Osie, ładow.",
                                             "Tabela 2",      "Oświadczenia", "Dokumenty zał.", "Numer wagonu",
                                             "Masa własna",   "Umowa numer",  "Pozostałe"};

}  // namespace

// ================================================================ SMGS

TWygladSMGSDialog::TWygladSMGSDialog() : TWygladDialog(R(0, 0, 78, 22), QStringLiteral("Wygląd SMGS"))
{
    Options |= ofCentered;
    std::vector<tv::TCollection*> strony;
    NewPageCollections(strony, 4);
    for (int page : {0, 1, 3}) {
        tv::TCollection* s = strony[size_t(page)];
        // Eleven labels for 14 rows; the last three rows are disabled and only carry their bytes.
        Siatka(s, kGrupySMGS, 14, 11, 3);
        auto* etykieta = new TPageText(R(48, 14, 77, 16), RvTekst(3224));
        s->Insert(etykieta);
        // Only the first page's text and spacings are remembered, since they alone depend on the
        // edition; pages 1 and 3 hold a single set.
        if (page == 0)
            EtykietaBD = etykieta;
        // Three columns of eleven, filled downwards: i = 32, labelled 33, lands at x = 66, y = 13.
        for (int i = 0; i < 33; ++i) {
            TInputLine* in = Odstep(s, 48 + (i / 11) * 9, 3 + i % 11, i + 1);
            AddDefault(page, in);
            if (page == 0)
                OdstepyBD[i] = in;
        }
        auto* linie = new TInputLine(R(27, 17, 31, 18), 2);
        linie->SetValidatorChecked(new TRangeValidator(0, 10));
        s->Insert(linie);
        s->Insert(new TPageLabel(R(1, 17, 27, 18), QStringLiteral("Drukuj wierszem ostatnie"), linie));
        s->Insert(new TPageText(R(32, 17, 57, 18), QStringLiteral("linii rubryk 9, 10 i 11.")));
        // five bytes the print does not read
        wyglad::Ukryte(s, 4);
        auto* margines = new TInputLine(R(20, 18, 76, 19), page == 0 ? 100 : 50);
        s->Insert(margines);
        s->Insert(new TPageLabel(R(1, 18, 20, 19), QStringLiteral("Tekst na margin.:"), margines));
        auto* drukuj = new TRadioButtons(R(66, 16, 76, 18), Lista({"~1~", "1+~3~"}));
        // The choice can be made on the first page only. On the others the control stays in the
        // record, disabled, so that all three pages share one layout.
        if (page != 0)
            drukuj->SetState(sfDisabled, true);
        s->Insert(drukuj);
        s->Insert(new TPageLabel(R(58, 16, 66, 17), QStringLiteral("Drukuj:"), drukuj));
    }
    {
        tv::TCollection* s = strony[2];
        AddDefault(2, wyglad::Czysta(s, 3));
        // Cannot be changed by the user, but takes two bytes between the spacing and the margin
        // text.
        auto* wylaczony = new TRadioButtons(R(40, 3, 56, 5), Lista({"~1~", "1+~3~"}));
        wylaczony->SetState(sfDisabled, true);
        s->Insert(wylaczony);
        auto* margines = new TInputLine(R(22, 13, 76, 14), 50);
        s->Insert(margines);
        s->Insert(new TPageLabel(R(2, 13, 22, 14), QStringLiteral("Tekst na margin.:"), margines));
    }
    {
        tv::TCollection* s = strony[4];
        auto* opcje = new TCheckBoxes(R(3, 3, 60, 7),
                                      Lista({"Sumowanie dla rubryk 12 i 13",
                                             "Generuj wartości słowne w języku bieżącym (linia 1)",
                                             "Generuj wartości słowne w języku rosyjskim (linia 2)",
                                             "Obliczanie masy przyborów"}));
        s->Insert(opcje);
        s->Insert(new TPageLabel(R(2, 2, 25, 3), QStringLiteral("Au~t~omatyczna edycja"), opcje));
        // Kept in a member because the first page's spacings, their note and the default texts all
        // depend on its value.
        Formularz = new TRadioButtons(R(3, 10, 60, 13), Lista({"Wzór CPP-8005/2/2000", "Wzór CHE 6-0152-31/2003",
                                                               "Wzór 5-152/09/2007 lub CHEN2d-0152/03/2012"}));
        s->Insert(Formularz);
        s->Insert(new TPageLabel(R(2, 9, 15, 10), QStringLiteral("~F~ormularz:"), Formularz));
    }
    wyglad::Zakladki(this, strony, wyglad::kArkuszeIDodatki, 77, 19);
    wyglad::Przyciski(this, 19);
    SelectNext(false);
    // Gives the hidden set its 33 entries at once, so that indexing it is valid even if the record
    // is read or the edition changes before SetData.
    for (int i = 0; i < 33; ++i)
        Drugie << QString();
}

int TWygladSMGSDialog::DefaultsTextId(int page)
{
    switch (page) {
    // The first page has separate default texts for the first edition (10074) and the later ones
    // (10070); 0 stands for a page without defaults.
    case 0: return Formularz && Formularz->Value != 0 ? 10070 : 10074;
    case 1: return 10071;
    case 2: return 10072;
    case 3: return 10073;
    default: return 0;
    }
}

bool TWygladSMGSDialog::DefaultsCountMismatch(int inputs, int values)
{
    // the later editions' text may leave out the spacing they do not use
    if (CurrentPage() == 0 && Formularz && Formularz->Value != 0)
        return values > inputs;
    return TWygladDialog::DefaultsCountMismatch(inputs, values);
}

void TWygladSMGSDialog::ZastosujEtykiete()
{
    const bool pozniejsze = Formularz->Value != 0;
    if (EtykietaBD)
        EtykietaBD->SetText(RvTekst(pozniejsze ? 3225 : 3224));
    // Disabling affects editing only; the last spacing keeps its text and is still written to the
    // record.
    OdstepyBD[32]->SetState(sfDisabled, pozniejsze);
}

void TWygladSMGSDialog::ZmianaWydania()
{
    const uint32_t teraz = Formularz->Value;
    // The sets change places only when the choice crosses between the first edition and the later
    // ones, which share a set. Going from 0 to 2 swaps, 1 to 2 does not, and 2 to 0 swaps back, so
    // values typed for either side survive.
    if ((teraz == 0) != (FWydanie == 0)) {
        for (int i = 0; i < 33; ++i) {
            const QString t = OdstepyBD[i]->Data;
            OdstepyBD[i]->Data = Drugie[i];
            Drugie[i] = t;
            OdstepyBD[i]->DrawView();
        }
    }
    // Updated even without a swap; otherwise HandleEvent would find a difference after every
    // event.
    FWydanie = teraz;
    ZastosujEtykiete();
}

void TWygladSMGSDialog::HandleEvent(TEvent& event)
{
    if (Zamykany())
        return;
    // The base class goes first so that a key or click has already changed the radio buttons when
    // their value is compared. Comparing values rather than looking for a particular event catches
    // every way of changing the edition.
    TWygladDialog::HandleEvent(event);
    if (Formularz && Formularz->Value != FWydanie)
        ZmianaWydania();
}

void TWygladSMGSDialog::SetData(const void* rec)
{
    // The inputs receive the set of the edition stored in the record, and the block behind the
    // controls holds the other one. Which edition each block belongs to therefore depends on the
    // stored choice.
    TWygladDialog::SetData(rec);
    const auto* b = static_cast<const uint8_t*>(rec) + kDrugieOff;
    for (int i = 0; i < 33; ++i) {
        // Each entry is a length byte and three characters, so entry 1 starts at offset 868. The
        // length is capped at 3 to keep a bad one from reading into the next entry.
        const int n = std::min<int>(b[i * 4], 3);
        Drugie[i] = QString::fromLatin1(reinterpret_cast<const char*>(b + i * 4 + 1), n);
    }
    // Set directly, without a swap, because the loaded sets already match the choice. A stale
    // value here would make the next event exchange them.
    FWydanie = Formularz->Value;
    ZastosujEtykiete();
}

// The record must reach 132 bytes past the controls' data, 996 in all.
void TWygladSMGSDialog::GetData(void* rec)
{
    TWygladDialog::GetData(rec);
    auto* b = static_cast<uint8_t*>(rec) + kDrugieOff;
    for (int i = 0; i < 33; ++i) {
        const QByteArray t = Drugie[i].left(3).toLatin1();
        b[i * 4] = uint8_t(t.size());
        // Only the characters in use are written: "12" stores the length 2 and two digits, and the
        // fourth byte keeps what the caller's record held.
        std::memcpy(b + i * 4 + 1, t.constData(), size_t(t.size()));
    }
}

// ================================================================ SMGS annex

TWygladZalSMGSDialog::TWygladZalSMGSDialog()
    : TWygladDialog(R(0, 0, 62, 18), QStringLiteral("Wygląd Załącznika SMGS"))
{
    Options |= ofCentered;
    std::vector<tv::TCollection*> strony;
    NewPageCollections(strony, 4);
    static const char* const znaki[11] = {"0", "1", "2", "3", "4", "5", "6", "7", "7+5", "53", "54"};
    for (int page : {0, 1, 3}) {
        tv::TCollection* s = strony[size_t(page)];
        // All three font clusters are disabled, and so is the third attribute row; only the first
        // two rows of attributes can be edited.
        Siatka(s, {"Numer wagonu", "Rubryki picą", ""}, 3, 3, 3, true, 2);
        s->Insert(new TPageText(R(2, 7, 12, 8), QStringLiteral("Odstępy:")));
        for (int i = 0; i < 11; ++i) {
            // Six spacings in the first column and five in the second: i = 8, labelled "7+5",
            // lands at x = 26, y = 9.
            const int x = i < 6 ? 12 : 26, y = 7 + (i < 6 ? i : i - 6);
            auto* in = new TInputLine(R(x + 4, y, x + 9, y + 1), 3);
            in->SetValidatorChecked(new TRangeValidator(1, 255));
            s->Insert(in);
            s->Insert(new TPageLabel(R(x, y, x + 4, y + 1), QString::fromLatin1(znaki[i]), in));
            AddDefault(page, in);
        }
        auto* margines = new TInputLine(R(20, 14, 60, 15), 100);
        s->Insert(margines);
        s->Insert(new TPageLabel(R(1, 14, 20, 15), QStringLiteral("Tekst na margin.:"), margines));
    }
    {
        tv::TCollection* s = strony[2];
        // Built here rather than with the shared blank-page helper, as this page has no attribute
        // cluster. Its spacing is not registered for defaults, in line with DefaultsTextId giving
        // 0 for page 2.
        auto* f = new TRadioButtons(R(14, 3, 30, 6), Lista({"Pica", "Elite", "Condensed"}));
        s->Insert(f);
        s->Insert(new TPageLabel(R(2, 3, 13, 4), QStringLiteral("Czcionka:"), f));
        auto* odstep = new TInputLine(R(14, 8, 19, 9), 3);
        odstep->SetValidatorChecked(new TRangeValidator(1, 255));
        s->Insert(odstep);
        s->Insert(new TPageLabel(R(2, 8, 13, 9), QStringLiteral("Odstęp:"), odstep));
        auto* margines = new TInputLine(R(22, 11, 60, 12), 100);
        s->Insert(margines);
        s->Insert(new TPageLabel(R(2, 11, 22, 12), QStringLiteral("Tekst na margin.:"), margines));
    }
    {
        tv::TCollection* s = strony[4];
        auto* f = new TRadioButtons(R(3, 4, 58, 6), Lista({"Wzór: Załącznik 13.1 do SMGS",
                                                           "Wzór: CHEN2d-0152-21/2008 z dnia 29.09.2008 r."}));
        s->Insert(f);
        s->Insert(new TPageLabel(R(2, 3, 15, 4), QStringLiteral("~F~ormularz:"), f));
    }
    wyglad::Zakladki(this, strony, wyglad::kArkuszeIDodatki, 61, 15);
    wyglad::Przyciski(this, 15);
    SelectNext(false);
}

int TWygladZalSMGSDialog::DefaultsTextId(int page)
{
    switch (page) {
    case 0: return 10080;
    case 1: return 10081;
    case 3: return 10083;
    default: return 0;
    }
}

// ================================================================ CMR

TWygladCMRDialog::TWygladCMRDialog() : TWygladDialog(R(0, 0, 70, 20), QStringLiteral("Wygląd List CMR"))
{
    Options |= ofCentered;
    std::vector<tv::TCollection*> strony;
    // The highest page index is 0, so there is one collection.
    NewPageCollections(strony, 0);
    tv::TCollection* s = strony[0];
    Siatka(s, {"Nadawca", "Odbiorca", "Miejsce przez.", "Miejsce załad.", "Przewoźnik"}, 5, 5, 3);
    s->Insert(new TPageText(R(50, 2, 60, 3), QStringLiteral("Odstępy:")));
    s->Insert(new TPageText(R(1, 9, 48, 16), RvTekst(3603)));
    // Two columns of eleven, with the last spacing at x = 59, y = 13. All are registered as
    // defaults of the only page.
    for (int i = 0; i < 22; ++i)
        AddDefault(0, Odstep(s, 50 + (i / 11) * 9, 3 + i % 11, i + 1));
    wyglad::Zakladki(this, strony, {" DezadaRira "}, 69, 17);
    wyglad::Przyciski(this, 17);
    SelectNext(false);
}

// ================================================================ running them

bool RvWygladSMGS(TParametryProgramu& parametry, int strona, const TUruchomWyglad& uruchom)
{
    // Four is the number of pages a caller may open on, not the number of tabs: the fifth, with
    // the additions, appears first only when the section has it stored.
    return wyglad::Uruchom(parametry, bdWidokSMGS, strona, 4, new TWygladSMGSDialog, uruchom);
}

bool RvWygladZalSMGS(TParametryProgramu& parametry, int strona, const TUruchomWyglad& uruchom)
{
    return wyglad::Uruchom(parametry, bdWidokZalSMGS, strona, 4, new TWygladZalSMGSDialog, uruchom);
}

bool RvWygladCMR(TParametryProgramu& parametry, const TUruchomWyglad& uruchom)
{
    return wyglad::Uruchom(parametry, bdWidokCMR, 0, 1, new TWygladCMRDialog, uruchom);
}

void RegisterRvWygladSMGS()
{
    // The id is captured by value and serves twice, as the key of the registration and as the
    // service's choice of dialog.
    for (int id : {15, 16, 1})
        GlobalContainer().RegisterFactory<IRvAppWygladDialog>(
            [id] { return IPtr<IRvAppWygladDialog>(new TWygladSMGSUslugi(id)); }, RvWygladDialogId(id));
}
