/*
 * Builds the appearance dialogs of the CIM and ČD Cargo forms and runs each over its section of
 * the parameters. A constructor fills one collection of controls per page, Zakladki turns the
 * collections into tabs, and the matching RvWyglad function passes the dialog to Uruchom with the
 * section's id and page count. Insertion order is the data layout, so adding, removing or moving a
 * control that carries data shifts the values of all controls after it. Only the CIM 2006 note
 * needs extra steps around the run, because its section stores a template key while the dialog
 * shows a list index.
 */
#include "editor/printing/forms/uWygladCIM.h"
#include "editor/printing/forms/uWygladPomoc.h"

#include "editor/app/AplikIntf.h"
#include "editor/model/uRvAppIntf.h"
#include "editor/model/uRvParametry.h"
#include "editor/printing/uRvDocPrintIntf.h"
#include "platform/di/Container.h"
#include "textui/App.h"
#include "textui/Controls.h"
#include "textui/NumInputLine.h"
#include "textui/RvResources.h"
#include "textui/Validate.h"

#include <algorithm>
#include <cstring>

using namespace tv;
using namespace wyglad;

namespace {

// Gives null when the service is not registered; the caller then works with an empty list of
// names. Asking first avoids resolving an unknown id.
IPtr<IRvDocPrintTemplates> SzablonyCIM2006()
{
    const QString id = QStringLiteral("IID_RV_DOC_PRINT_TEMPLATES_CIM2006");
    if (!GlobalContainer().HasServiceId(id))
        return nullptr;
    return GlobalContainer().Resolve<IRvDocPrintTemplates>(id);
}

}  // namespace

// ---------------------------------------------------------------- helpers

TBajtyUkryte::TBajtyUkryte(int rozmiar) : TView(R(0, 0, 1, 1)), FBajty(size_t(rozmiar), 0)
{
    // Never drawn and never focused: the view takes part in the dialog only through its data.
    SetState(sfVisible, false);
    Options &= ~ofSelectable;
}

// Gives back the bytes last set, or zeros if none were. The record needs room for the full size
// given to the constructor.
void TBajtyUkryte::GetData(void* rec)
{
    std::memcpy(rec, FBajty.data(), FBajty.size());
}

// The buffer keeps its size, so DataSize is constant and later controls stay at their offsets.
void TBajtyUkryte::SetData(const void* rec)
{
    std::memcpy(FBajty.data(), rec, FBajty.size());
}

TListaNazw::TListaNazw(const TRect& bounds, TScrollBar* bar) : TListViewer(bounds, 1, nullptr, bar) {}

// Call this before SetData or FocusItem, since both depend on the range set here.
void TListaNazw::UstawNazwy(const QStringList& nazwy)
{
    FNazwy = nazwy;
    SetRange(int32_t(FNazwy.size()));
    DrawView();
}

QString TListaNazw::GetText(int32_t item, int maxLen)
{
    // The viewer may ask for rows below the last name; those come out empty.
    return item >= 0 && item < FNazwy.size() ? FNazwy[item].left(maxLen) : QString();
}

void TListaNazw::GetData(void* rec)
{
    // An empty list reports -1, because Focused alone could not tell it from a list with its first
    // name chosen.
    const int16_t v = FNazwy.isEmpty() ? int16_t(-1) : int16_t(Focused);
    std::memcpy(rec, &v, 2);
}

void TListaNazw::SetData(const void* rec)
{
    int16_t v = 0;
    std::memcpy(&v, rec, 2);
    // An index past the end selects the last name: 7 in a list of three becomes 2. A negative
    // index, or any index while the list is empty, leaves the focus alone.
    if (Range > 0 && v >= 0)
        FocusItem(std::min<int32_t>(v, Range - 1));
    DrawView();
}

// With names A, B, C, no key name and default name B the result is 1; if B were not in the list
// either, it would be 0.
int RvIndeksSzablonu(const QStringList& nazwy, const QString& nazwaKlucza, const QString& nazwaDomyslna)
{
    if (nazwy.isEmpty())
        return -1;
    // The isEmpty test keeps a key without a name from matching an empty entry in the list.
    if (const int i = int(nazwy.indexOf(nazwaKlucza)); !nazwaKlucza.isEmpty() && i >= 0)
        return i;
    if (const int i = int(nazwy.indexOf(nazwaDomyslna)); !nazwaDomyslna.isEmpty() && i >= 0)
        return i;
    return 0;
}

// ---------------------------------------------------------------- CIM 2006

TWygladCIM2006Dialog::TWygladCIM2006Dialog() : TWygladDialog(R(0, 0, 78, 20), QStringLiteral("Wygląd CIM 2006"))
{
    Options |= ofCentered;
    std::vector<tv::TCollection*> strony;
    // The number is the highest page index, not the page count: strony[0] to strony[4] are filled
    // below, and Uruchom is told 5.
    NewPageCollections(strony, 4);
    static const std::vector<const char*> grupy = {"Nadawca",      "Odbiorca", "Cechy", "Oświadczenia", "Numer wagonu",
                                                   "",             "Pozostałe", "Rubryki drukowane wyłącznie Picą"};
    // Shared by the DezadaRira, PKP and user sheet pages, so a change here alters all three grids.
    const std::vector<int> bezCzcionki = {6, 8, 9, 10}, bezAtrybutow = {6, 9, 10};
    // DezadaRira
    {
        tv::TCollection* s = strony[0];
        Siatka(s, 1, 3, grupy, 10, bezCzcionki, bezAtrybutow);
        Przesuniecia(s, 1, 13, this, 0);
        s->Insert(new TBajtyUkryte(129));  // 31 spacings and five bytes
        Tekst(s, 1, 15, 76, 100, QStringLiteral("Tekst na marginesie:"));
        // Inserted after the margin text although it stands above it on the screen, because the
        // order follows the section and not the layout.
        auto* drukuj = new TRadioButtons(R(63, 4, 76, 6), Lista({"~1~", "1+~4~*"}));
        s->Insert(drukuj);
        s->Insert(new TPageLabel(R(63, 3, 76, 4), QStringLiteral("Drukuj:"), drukuj));
    }
    // PKP: the grid and three columns of eleven spacings
    {
        tv::TCollection* s = strony[1];
        Siatka(s, 1, 3, grupy, 10, bezCzcionki, bezAtrybutow);
        s->Insert(new TPageText(R(54, 2, 76, 3), RvTekst(3280)));
        // Runs down each column in turn: i = 24 is column 2, row 2, placed at x = 70, y = 5 and
        // labelled 3.
        for (int i = 0; i < 33; ++i) {
            const int kol = i / 11, wiersz = i % 11, x = 54 + kol * 8, y = 3 + wiersz;
            auto* in = new TInputLine(R(x + 2, y, x + 7, y + 1), 3);
            // Only the third column's rows labelled 3 and 5 accept values up to 999; the others
            // stop at 255.
            const bool szeroki = kol == 2 && (wiersz == 2 || wiersz == 4);
            in->SetValidatorChecked(new TRangeValidator(1, szeroki ? 999 : 255));
            // The last two inputs of the third column are disabled and get no default, but they
            // are still inserted so that their data keeps its place. That leaves 31 inputs with
            // defaults here, and DefaultsCountMismatch accepts a defaults text with more values
            // than inputs.
            if (kol == 2 && wiersz >= 9)
                in->SetState(sfDisabled, true);
            else
                AddDefault(1, in);
            s->Insert(in);
            s->Insert(new TPageLabel(R(x, y, x + 2, y + 1), QString::number(wiersz + 1), in));
        }
        s->Insert(new TBajtyUkryte(5));
        Tekst(s, 1, 15, 60, 50, QStringLiteral("Tekst na marginesie:"));
    }
    // blank paper
    {
        tv::TCollection* s = strony[2];
        CzcionkaIAtrybut(s, 4);
        AddDefault(2, Odstep(s, 2, 11, 255, QStringLiteral("Odstęp:")));
        Tekst(s, 2, 14, 75, 50, QStringLiteral("Tekst zezwolenia:"));
    }
    // user sheet
    {
        tv::TCollection* s = strony[3];
        Siatka(s, 1, 3, grupy, 10, bezCzcionki, bezAtrybutow);
        Przesuniecia(s, 1, 13, this, 3);
        s->Insert(new TBajtyUkryte(124));  // 31 spacings
        s->Insert(new TBajtyUkryte(3));    // the template's key, set from the list
        // The scroll bar has to exist before the list that takes it. The list's two-byte index
        // follows the hidden key directly in the data.
        auto* bar = new TScrollBar(R(75, 4, 76, 12));
        s->Insert(bar);
        // A plain pointer kept so that names can be set later; the list belongs to the dialog like
        // the other controls.
        Szablony = new TListaNazw(R(55, 4, 75, 12), bar);
        s->Insert(Szablony);
        s->Insert(new TPageLabel(R(55, 3, 76, 4), QStringLiteral("Formularz użytkownika:"), Szablony));
        Tekst(s, 1, 15, 60, 50, QStringLiteral("Tekst na marginesie:"));
    }
    // extras
    {
        tv::TCollection* s = strony[4];
        auto* o = new TRadioButtons(R(3, 4, 45, 7), Lista({"Nie drukuj danych wagonu", "Drukuj dane wagonu w rubryce 18",
                                                          "Drukuj dane wagonu w rubryce 21"}));
        s->Insert(o);
        s->Insert(new TPageLabel(R(2, 3, 30, 4), QStringLiteral("Dr~u~k danych wagonu:"), o));
    }
    Zakladki(this, strony, kArkuszeIDodatki, 77, 16);
    // Goes straight into the dialog after the pages, so its data comes after that of every page.
    Insert(new TCheckBoxes(R(2, 16, 40, 17), Lista({"Konwertuj ze starego CIM"})));
    Przyciski(this, 17);
    SelectNext(false);
}

// A negative index, as RvIndeksSzablonu returns for an empty list, leaves the focus unchanged.
void TWygladCIM2006Dialog::UstawSzablony(const QStringList& nazwy, int indeks)
{
    Szablony->UstawNazwy(nazwy);
    if (indeks >= 0)
        Szablony->FocusItem(indeks);
}

// The names are loaded before Uruchom, because the list can only focus an index within its range.
// The two lambdas convert between the stored key and the list index, and both use the same nazwy,
// so an index means the same name before and after the dialog.
bool RvWygladCIM2006(TParametryProgramu& parametry, int strona, const TUruchomWyglad& uruchom)
{
    auto* d = new TWygladCIM2006Dialog;
    IPtr<IRvDocPrintTemplates> szablony = SzablonyCIM2006();
    const QStringList nazwy = szablony ? szablony->Names() : QStringList();
    d->Szablony->UstawNazwy(nazwy);
    auto przed = [&](std::vector<uint8_t>& r) {
        TWidokCIM2006 w{std::span<uint8_t>(r)};
        // Both names start empty and stay so without the template service; RvIndeksSzablonu then
        // passes over them.
        QString klucz, domyslna;
        if (szablony) {
            szablony->FindNameByKey(w.Tekst(TWidokCIM2006::Formularz4Id), klucz);
            szablony->FindNameByKey(szablony->GetDefaultId(), domyslna);
        }
        // An index of -1 is stored as 65535 in the unsigned field; the cast to int16_t in po turns
        // it back into -1.
        w.SetU16(TWidokCIM2006::Formularz4Index, uint16_t(int16_t(RvIndeksSzablonu(nazwy, klucz, domyslna))));
    };
    // Writes the key of the chosen name back into the record. An index outside the list gives an
    // empty key.
    auto po = [&](std::vector<uint8_t>& r) {
        TWidokCIM2006 w{std::span<uint8_t>(r)};
        const int16_t i = int16_t(w.U16(TWidokCIM2006::Formularz4Index));
        const QString nazwa = i >= 0 && i < nazwy.size() ? nazwy[i] : QString();
        w.SetTekst(TWidokCIM2006::Formularz4Id, szablony && !nazwa.isEmpty() ? szablony->KeyByName(nazwa) : QString());
    };
    return Uruchom(parametry, bdWidokCIM2006, strona, 5, d, uruchom, przed, po);
}

// ---------------------------------------------------------------- CIM 2006 wagon list

TWygladWykazCIM2k6Dialog::TWygladWykazCIM2k6Dialog()
    : TWygladDialog(R(0, 0, 78, 21), QStringLiteral("Wygląd Wykaz wagonów CIM 2006"))
{
    Options |= ofCentered;
    std::vector<tv::TCollection*> strony;
    NewPageCollections(strony, 2);
    static const std::vector<const char*> grupy = {"Stacja nadania", "Stacja przezn.", "Nadawca",  "Odbiorca",
                                                   "Oznaczenie",     "Numer wagonu",   "Pozostałe", "Rubryki drukowane wyłącznie Picą"};
    // Makes a new radio group on each call, since a view can belong to only one owner and two
    // pages need one.
    auto format = [] {
        return new TRadioButtons(R(55, 8, 77, 11), Lista({"[aa-bb-ccccccc-d]", "[aabb-ccc-cccc-d] ", "[aabbcccccccd]"}));
    };
    // DezadaRira, with the PKP page kept as it is between its format and the
    // blank paper's font
    {
        tv::TCollection* s = strony[0];
        Siatka(s, 1, 3, grupy, 10, {8, 9, 10}, {9, 10});
        Przesuniecia(s, 1, 13, nullptr, 0);
        s->Insert(new TBajtyUkryte(76));  // 19 spacings
        s->Insert(new TCheckBoxes(R(54, 3, 77, 5), Lista({"Drukuj pod~s~umowanie", "Format 1+~4~*"})));
        Tekst(s, 1, 15, 76, 100, QStringLiteral("Tekst na marginesie:"));
        auto* f = format();
        s->Insert(f);
        s->Insert(new TPageLabel(R(55, 7, 77, 8), QStringLiteral("Numer wagonu:"), f));
        // The data runs on from page to page, so the bytes between two visible pages sit at the
        // end of the earlier one.
        s->Insert(new TBajtyUkryte(229));  // the PKP page
    }
    {
        // This page's own format group comes between the spacing and the permit text, matching the
        // order of the section.
        tv::TCollection* s = strony[1];
        CzcionkaIAtrybut(s, 4);
        Odstep(s, 2, 11, 255, QStringLiteral("Odstęp:"));
        auto* g = format();
        s->Insert(g);
        s->Insert(new TPageLabel(R(55, 7, 77, 8), QStringLiteral("Numer wagonu:"), g));
        Tekst(s, 2, 14, 76, 100, QStringLiteral("Tekst zezwolenia:"));
        s->Insert(new TBajtyUkryte(227));  // the user page but its format
        s->Insert(new TBajtyUkryte(2));    // the user page's format
    }
    {
        tv::TCollection* s = strony[2];
        auto* o = new TCheckBoxes(R(3, 4, 55, 8), Lista({"Obliczaj masę brutto dla wagonów",
                                                         "Obliczaj masę brutto dla wagonów próżnych",
                                                         "Drukuj masę przyborów w rubryce uwag",
                                                         "Drukuj liczbę porządkową"}));
        s->Insert(o);
        s->Insert(new TPageLabel(R(2, 3, 20, 4), QStringLiteral("Opcje:"), o));
    }
    Zakladki(this, strony, {" DezadaRira ", " Czyste ", " Dodatki "}, 77, 17);
    Insert(new TCheckBoxes(R(2, 17, 40, 18), Lista({"Konwertuj z CIM ~2~000"})));
    Przyciski(this, 18);
    SelectNext(false);
}

bool RvWygladWykazCIM2k6(TParametryProgramu& parametry, int strona, const TUruchomWyglad& uruchom)
{
    // No conversion steps are passed, as every control here shows its part of the section
    // directly.
    return Uruchom(parametry, bdWidokZalCIM2k6, strona, 3, new TWygladWykazCIM2k6Dialog, uruchom);
}

// ---------------------------------------------------------------- ČD Cargo

TWygladCIM2000AnnexDialog::TWygladCIM2000AnnexDialog()
    : TWygladDialog(R(0, 0, 76, 21), QStringLiteral("Wygląd Vykaz vozů CIM 2000"))
{
    Options |= ofCentered;
    std::vector<tv::TCollection*> strony;
    // Highest page index 0, so there is a single page.
    NewPageCollections(strony, 0);
    tv::TCollection* s = strony[0];
    // These bytes come before the visible page in the section, so this view has to be inserted
    // first; anywhere else, the grid would read the wrong values.
    s->Insert(new TBajtyUkryte(497));  // the pages no tab shows
    Siatka(s, 1, 3, {"Z", "Do", "Nadawca", "Odbiorca", "Oznacz towar", "Numer wagonu", "Pozostałe", "Rubryki drukowane Pica"},
           10, {8, 9, 10}, {9, 10});
    Przesuniecia(s, 1, 13, nullptr, 0);
    s->Insert(new TBajtyUkryte(42));  // spacings and options
    Tekst(s, 1, 15, 74, 100, QStringLiteral("Tekst na margin.:"));
    // Closes the section after the margin text; without it the dialog's data would end four bytes
    // short.
    s->Insert(new TBajtyUkryte(4));  // format and options
    Zakladki(this, strony, {" ČD Cargo "}, 75, 17);
    Przyciski(this, 18);
    SelectNext(false);
}

bool RvWygladCIM2000Annex(TParametryProgramu& parametry, int, const TUruchomWyglad& uruchom)
{
    // The requested page is ignored, because this dialog has only page 0.
    return Uruchom(parametry, bdWidokZalCIM2, 0, 1, new TWygladCIM2000AnnexDialog, uruchom);
}

TWygladListCDCargoDialog::TWygladListCDCargoDialog() : TWygladDialog(R(0, 0, 76, 21), RvResStr(QStringLiteral("Wygląd listu ČD Cargo")))
{
    Options |= ofCentered;
    std::vector<tv::TCollection*> strony;
    NewPageCollections(strony, 0);
    tv::TCollection* s = strony[0];
    // A shorter grid than in the other dialogs, and no hidden views: the grid and the offsets make
    // up the whole record.
    Siatka(s, 1, 3, {"Nr wagonu", "Masa netto", "Rubryki drukowane wyłącznie Pica"}, 5, {3, 4, 5}, {4, 5});
    Przesuniecia(s, 1, 10, nullptr, 0);
    Zakladki(this, strony, {" ČD Cargo "}, 75, 17);
    Przyciski(this, 18);
    SelectNext(false);
}

bool RvWygladListCDCargo(TParametryProgramu& parametry, int, const TUruchomWyglad& uruchom)
{
    return Uruchom(parametry, bdWidokListCDCargo, 0, 1, new TWygladListCDCargoDialog, uruchom);
}

// All four functions share one signature, which is why the single-page dialogs also take a page
// number that they do not use.
void RegisterRvWygladCIM()
{
    Zarejestruj(6, &RvWygladCIM2006);
    Zarejestruj(7, &RvWygladWykazCIM2k6);
    Zarejestruj(8, &RvWygladCIM2000Annex);
    Zarejestruj(40, &RvWygladListCDCargo);
}
