/*
 * Builds the tabbed appearance dialogs of the SAD and SAD Bis and runs them through the shared
 * modal helper, which works on a section of the program parameters. Each constructor fills three
 * page collections, then inserts the page control, the panel, the page views and the buttons, in
 * that order. The first and third pages are built by one loop and differ by a single check box;
 * the middle page is the plain-paper one. The order of insertion is the layout of the record, so
 * screen positions may change freely but the order may not.
 */
#include "editor/printing/forms/uWygladSAD.h"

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

// A spacing input (3 digits) with its label to the left.
TInputLine* Odstep(tv::TCollection* s, int x, int y, int szerEtykiety, const char* etykieta, int max)
{
    // Three characters allow up to 999, so it is the validator that holds most spacings to 255.
    // The lower bound of 1 rules out a zero spacing.
    auto* in = new TInputLine(R(x + szerEtykiety, y, x + szerEtykiety + 5, y + 1), 3);
    in->SetValidatorChecked(new TRangeValidator(1, max));
    s->Insert(in);
    s->Insert(new TPageLabel(R(x, y, x + szerEtykiety, y + 1), QString::fromLatin1(etykieta), in));
    return in;
}

void Margines(tv::TCollection* s, int y, int szer, const char* etykieta)
{
    // The input starts two columns after the label's length, counted in characters after decoding,
    // so a Polish letter counts once. "Tekst na margin.:" has 17 characters, so the input starts
    // at column 19 and, for a width of 78, ends at 75.
    const int x = int(QString::fromUtf8(etykieta).size()) + 2;
    auto* in = new TInputLine(R(x, y, szer - 3, y + 1), 100);
    s->Insert(in);
    s->Insert(new TPageLabel(R(1, y, x, y + 1), QString::fromUtf8(etykieta), in));
}

void Domyslny(tv::TCollection* s, int y)
{
    s->Insert(new TCheckBoxes(R(1, y, 40, y + 1), Lista({"Formularz domyślny do drukowania"})));
}

// The clean page: font, attributes, spacing and margin text.
void Czysta(tv::TCollection* s, int szer, const char* margines)
{
    // Qualified because the function in this namespace has the same name but other parameters; it
    // inserts the font, attribute and spacing controls ahead of the margin text.
    wyglad::Czysta(s, 3);
    Margines(s, 12, szer, margines);
}

void Przyciski(TDialog* d, int y)
{
    d->Insert(new TButton(R(3, y, 15, y + 2), QStringLiteral("O~K~"), cmOK, bfDefault));
    d->Insert(new TButton(R(17, y, 29, y + 2), QStringLiteral("An~u~luj"), cmCancel, bfNormal));
    d->Insert(new TButton(R(31, y, 43, y + 2), QStringLiteral("Po~m~oc"), 9, bfNormal));
}

// The list is nested, with the last page innermost, so that the tabs run in the order of the
// collections and the control's index equals the index into `strony`.
TPageControl* Zakladki(int szer, const std::vector<tv::TCollection*>& strony)
{
    return new TPageControl(R(1, 1, szer - 1, 2),
                            NewGItem(QStringLiteral(" DezadaRira "), strony[0],
                                     NewGItem(QStringLiteral(" Czyste "), strony[1],
                                              NewGItem(QStringLiteral(" Użytkownika "), strony[2]))));
}

class TWygladSADUslugi : public TInterfacedObject, public virtual IRvAppWygladDialog {
    HB_CLASS(TWygladSADUslugi, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TWygladSADUslugi(bool bis) : FBis(bis) {}
    // The second argument is ignored and no runner is passed on, so the run function uses its
    // default.
    bool Execute(TParametryProgramu& parametry, uint16_t, int strona) override
    {
        return FBis ? RvWygladSADBis(parametry, strona) : RvWygladSAD(parametry, strona);
    }

private:
    bool FBis;
};

const char* const kGrupySAD[] = {"Nadawca",      "Odbiorca",  "Masy",        "Znaki i num.", "Dod. inform.",
                                 "Główny zobow", "Gwarancje", "Urz. wyj. D", "Pozostałe"};

// The SAD boxes after which the 32 spacings apply.
const char* const kPoRubrykach[32] = {"0",  "1",  "2",  "5",  "6",  "7",  "8",  "12", "13", "16", "17",
                                      "18", "20", "21", "22", "23", "24", "31", "32", "34", "35", "39",
                                      "40", "48", "49", "50", "54", "55", "56", "57", "58", "62"};

}  // namespace

// ================================================================ SAD

TWygladSADDialog::TWygladSADDialog() : TWygladDialog(R(0, 0, 78, 22), QStringLiteral("Wygląd SAD"))
{
    Options |= ofCentered;
    std::vector<tv::TCollection*> strony;
    NewPageCollections(strony, 2);
    // Page 1 is left out here and filled after the loop; collections may be filled in any order
    // because their views reach the dialog later, page by page.
    for (int page : {0, 2}) {
        tv::TCollection* s = strony[size_t(page)];
        s->Insert(new TPageText(R(17, 2, 48, 3), QStringLiteral("Pica Elite Cond.  Pogr. Podkr.")));
        // twelve font rows, rows 10-12 disabled; the label of row group 10
        // takes two lines (rows 11 and 12 have none)
        for (int r = 0; r < 12; ++r) {
            auto* f = new TRadioButtons(R(16, 3 + r, 35, 4 + r), Puste(3));
            // Fonts are fixed from row index 9 but attributes only from index 10, so row index 9,
            // at y = 12 beside the "Rubryki druk." text, has a fixed font and editable attributes.
            if (r >= 9)
                f->SetState(sfDisabled, true);
            s->Insert(f);
            if (r < 9)
                s->Insert(new TPageLabel(R(1, 3 + r, 16, 4 + r), QString::fromUtf8(kGrupySAD[r]), f));
        }
        s->Insert(new TPageText(R(1, 12, 16, 13), QStringLiteral("Rubryki druk.")));
        s->Insert(new TPageText(R(1, 13, 16, 14), QStringLiteral("wyłącznie Picą")));
        for (int r = 0; r < 12; ++r) {
            auto* a = new TCheckBoxes(R(35, 3 + r, 47, 4 + r), Puste(2));
            if (r >= 10)
                a->SetState(sfDisabled, true);
            s->Insert(a);
        }
        s->Insert(new TPageText(R(49, 2, 60, 3), QStringLiteral("Odstępy:")));
        // Three columns of eleven, filled downwards: i = 12 lands at x = 58, y = 4 and i = 31 at x
        // = 68, y = 12. Only the first spacing, labelled "0", may go up to 999.
        for (int i = 0; i < 32; ++i)
            Odstep(s, 48 + (i / 11) * 10, 3 + i % 11, 3, kPoRubrykach[i], i == 0 ? 999 : 255);
        // Inserted before the margin text although it is drawn one row below it, because the
        // record holds it first.
        if (page == 2)
            Domyslny(s, 17);
        Margines(s, 16, 78, "Tekst na margin.:");
    }
    Czysta(strony[1], 78, "Tekst na margin.:");
    Strony = Zakladki(78, strony);
    // The page control goes in first so that its 2-byte index opens the record. The pages then
    // take 277, 109 and 279 bytes, which with the index makes 667.
    Insert(Strony);
    Insert(new TPagePanel(R(1, 2, 77, 19)));
    InsertPageViews(this, strony, 2);
    Przyciski(this, 19);
    SelectNext(false);
}

// ================================================================ SAD Bis

TWygladSADBisDialog::TWygladSADBisDialog() : TWygladDialog(R(0, 0, 54, 18), QStringLiteral("Wygląd SAD Bis"))
{
    Options |= ofCentered;
    std::vector<tv::TCollection*> strony;
    NewPageCollections(strony, 2);
    static const char* const znaki[8] = {"0", "1", "2", "5", "19", "20", "22", "22+3"};
    static const char* const wiersze[3] = {"Pica", "Elita", "Condensed"};
    for (int page : {0, 2}) {
        tv::TCollection* s = strony[size_t(page)];
        s->Insert(new TPageText(R(14, 2, 27, 3), QStringLiteral("Pogr. Podkr.")));
        // Here the three fonts are row labels, each with its own pair of attributes, so there are
        // no font clusters in the record.
        for (int r = 0; r < 3; ++r) {
            auto* a = new TCheckBoxes(R(13, 3 + r, 25, 4 + r), Puste(2));
            s->Insert(a);
            s->Insert(new TPageLabel(R(1, 3 + r, 13, 4 + r), QString::fromLatin1(wiersze[r]), a));
        }
        s->Insert(new TPageText(R(2, 7, 11, 8), QStringLiteral("Odstępy:")));
        // Two columns of four; the last spacing, "22+3", is the one that may reach 999.
        for (int i = 0; i < 8; ++i)
            Odstep(s, i < 4 ? 12 : 26, 7 + i % 4, 5, znaki[i], i == 7 ? 999 : 255);
        if (page == 2)
            Domyslny(s, 13);
        Margines(s, 12, 54, "Tekst na marginesie:");
    }
    Czysta(strony[1], 54, "Tekst na marginesie:");
    Strony = Zakladki(54, strony);
    Insert(Strony);
    Insert(new TPagePanel(R(1, 2, 53, 15)));
    InsertPageViews(this, strony, 2);
    Przyciski(this, 15);
    SelectNext(false);
}

// ================================================================ running them

bool RvWygladSAD(TParametryProgramu& parametry, int strona, const TUruchomWyglad& uruchom)
{
    // The helper takes over the new dialog and frees it. With three pages, a `strona` outside 0 to
    // 2 leaves the stored page in place.
    return wyglad::Uruchom(parametry, bdWidokSAD, strona, 3, new TWygladSADDialog, uruchom);
}

bool RvWygladSADBis(TParametryProgramu& parametry, int strona, const TUruchomWyglad& uruchom)
{
    return wyglad::Uruchom(parametry, bdWidokSADBis, strona, 3, new TWygladSADBisDialog, uruchom);
}

void RegisterRvWygladSAD()
{
    // `bis` is captured by value, since the factory is called long after the loop variable is
    // gone.
    for (bool bis : {false, true})
        GlobalContainer().RegisterFactory<IRvAppWygladDialog>(
            [bis] { return IPtr<IRvAppWygladDialog>(new TWygladSADUslugi(bis)); }, RvWygladDialogId(bis ? 43 : 42));
}
