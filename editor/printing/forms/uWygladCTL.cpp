/*
 * Builds the two CTL appearance dialogs and runs either of them over its own section of the
 * program parameters. The constructors fill two page collections and pass them to Koniec, which
 * inserts the tab control first and the pages after it. The data record follows that insertion
 * order, so moving a control moves its bytes. A run loads the dialog from a copy of the section
 * and writes the copy back only after cmOK. A small adapter class lets the container start either
 * dialog by form id.
 */
#include "editor/printing/forms/uWygladCTL.h"

#include "editor/app/AplikIntf.h"
#include "editor/model/uRvParametry.h"
#include "editor/model/uRvWidoki.h"
#include "editor/printing/forms/uWygladPomoc.h"
#include "platform/di/Container.h"
#include "textui/App.h"
#include "textui/Controls.h"
#include "textui/DialogBuild.h"
#include "textui/Validate.h"

#include <cstring>

using namespace tv;

namespace {

// Fonts (shown, not changeable) and the attribute rows of the CTL tab: the
// row labels end at column `x`, where the fonts begin; the two attribute
// boxes stand under "Pogru" and "Podkre".
void Czcionki(tv::TCollection* s, int czcionek, const std::vector<const char*>& wiersze, int x)
{
    s->Insert(new TPageText(R(x, 3, x + 16, 4), QStringLiteral("Pica Elite Cond.")));
    for (int r = 0; r < czcionek; ++r) {
        auto* f = new TRadioButtons(R(x, 4 + r, x + 16, 5 + r), Puste(3));
        // The group must stay in the page although it is only shown: a disabled control still
        // holds its two bytes of the record, and without it everything after would load from the
        // wrong place.
        f->SetState(sfDisabled, true);
        s->Insert(f);
    }
    s->Insert(new TPageText(R(x + 17, 2, x + 29, 4), QStringLiteral("Pogru Podkre\rbione ślone")));
    // Attribute rows are counted apart from the fonts: the Lp tab has nine fonts and six attribute
    // rows, the attachment seven and four.
    for (int r = 0; r < int(wiersze.size()); ++r) {
        auto* a = new TCheckBoxes(R(x + 16, 4 + r, x + 26, 5 + r), Puste(2));
        s->Insert(a);
        s->Insert(new TPageLabel(R(1, 4 + r, x, 5 + r), QString::fromUtf8(wiersze[size_t(r)]), a));
    }
}

// Spacing inputs in columns of `wKolumnie`, each behind its label of
// `etykieta` columns.
void Odstepy(TWygladDialog* d, tv::TCollection* s, const std::vector<const char*>& etykiety, int wKolumnie, int x0,
             int y0, int dlugiIndeks, int etykieta = 3)
{
    for (int i = 0; i < int(etykiety.size()); ++i) {
        // Fills each column downwards, then moves right by the label width plus five. With eight
        // to a column, x0 40 and y0 4, index 10 lands at x 48, y 6.
        const int x = x0 + (i / wKolumnie) * (etykieta + 5), y = y0 + i % wKolumnie;
        auto* in = new TInputLine(R(x + etykieta, y, x + etykieta + 5, y + 1), 3);
        // A dlugiIndeks of -1 matches no input. In the Lp dialog it is 22, the input labelled
        // "31", which alone takes up to 999.
        in->SetValidatorChecked(new TRangeValidator(1, i == dlugiIndeks ? 999 : 255));
        s->Insert(in);
        s->Insert(new TPageLabel(R(x, y, x + etykieta, y + 1), QString::fromUtf8(etykiety[size_t(i)]), in));
        d->AddDefault(0, in);
    }
}

void Czysty(TWygladDialog* d, tv::TCollection* s)
{
    d->AddDefault(1, wyglad::Czysta(s, 3));
}

void Koniec(TWygladDialog* d, std::vector<tv::TCollection*>& strony, int szer, int y)
{
    // The tabs go in before the buttons and pages, because the tab control's two bytes must head
    // the record, where Uruchom stores the tab to open.
    wyglad::Zakladki(d, strony, {" CTL ", " Czyste "}, szer - 1, y - 1);
    d->Insert(new TButton(R(3, y, 15, y + 2), QStringLiteral("O~K~"), cmOK, bfDefault));
    d->Insert(new TButton(R(17, y, 29, y + 2), QStringLiteral("An~u~luj"), cmCancel, bfNormal));
    d->Insert(new TButton(R(31, y, 43, y + 2), QStringLiteral("Po~m~oc"), 9, bfNormal));
    d->SelectNext(false);
}

template <class F>
bool Uruchom(TParametryProgramu& parametry, TBlokDsk blok, int arkusz, const TUruchomWyglad& uruchom, F utworz)
{
    std::span<uint8_t> b = parametry.Blok(blok);
    // The copy has the section's full length. The Lp controls fill 136 bytes of it: 2 for the tab,
    // 30 for fonts and attributes, 96 for 24 spacings and 8 for the blank-paper tab. Bytes beyond
    // those go back unchanged.
    std::vector<uint8_t> rekord(b.begin(), b.end());
    if (const int strona = RvStronaCTL(arkusz); strona >= 0) {
        // The tab is a 16-bit word, low byte first. With a negative page the stored word stays and
        // the dialog opens on the tab saved in it.
        rekord[0] = uint8_t(strona);
        rekord[1] = 0;
    }
    TDialog* d = utworz();
    d->SetData(rekord.data());
    uint32_t wynik = cmCancel;
    // Nothing here frees the dialog after a run. Only the last branch, with neither a runner nor
    // an application, frees it itself and leaves the result at cmCancel.
    if (uruchom)
        wynik = uruchom(d, rekord.data(), rekord.size());
    else if (Application)
        wynik = Application->ExecuteDialog(d, rekord.data(), rekord.size());
    else
        d->Free();
    if (wynik != cmOK)
        return false;
    std::memcpy(b.data(), rekord.data(), rekord.size());
    parametry.SetZmieniony(true);
    return true;
}

class TWygladCTL : public TInterfacedObject, public virtual IRvAppWygladDialog {
    HB_CLASS(TWygladCTL, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TWygladCTL(bool zal) : FZal(zal) {}
    bool Execute(TParametryProgramu& parametry, uint16_t, int strona) override
    {
        return FZal ? RvWygladCTLZal(parametry, strona) : RvWygladCTL(parametry, strona);
    }

private:
    bool FZal;
};

}  // namespace

// Sheet 2 gives tab 1 and sheets 0, 1, 3 and 4 share tab 0. Any other number gives -1, which
// Uruchom takes as "keep the stored tab".
int RvStronaCTL(int arkusz)
{
    if (arkusz < 0 || arkusz > 4)
        return -1;
    return arkusz == 2 ? 1 : 0;
}

TWygladCTLDialog::TWygladCTLDialog() : TWygladDialog(R(0, 0, 65, 17), QStringLiteral("Wygląd CTL Lp"))
{
    Options |= ofCentered;
    HelpCtx = 638;
    std::vector<tv::TCollection*> strony;
    NewPageCollections(strony, 1);
    Czcionki(strony[0], 9, {"RID", "Nr NHM", "Licz. wagon.", "Licz. osi", "Masa brutto", "Masa netto"}, 14);
    Odstepy(this, strony[0],
            {"0", "1", "2", "3", "4", "9", "10", "14", "15", "18", "19", "20", "21", "22", "23", "24", "25", "26",
             "27", "28", "29", "30", "31", "32"},
            8, 40, 4, 22);
    Czysty(this, strony[1]);
    Koniec(this, strony, 65, 14);
}

TWygladCTLZalDialog::TWygladCTLZalDialog() : TWygladDialog(R(0, 0, 65, 19), QStringLiteral("Wygląd CTL Załącznik"))
{
    Options |= ofCentered;
    HelpCtx = 638;
    std::vector<tv::TCollection*> strony;
    NewPageCollections(strony, 1);
    Czcionki(strony[0], 7, {"Nr wagonu", "Liczba osi", "Nr NHM", "Masa nadawcy"}, 14);
    Odstepy(this, strony[0], {"0", "1", "2", "3", "3+5", "32", "33", "34", "35"}, 5, 40, 4, -1, 4);
    // These boxes follow the nine spacings in the record as bytes 60 and 61, after 2 for the tab,
    // 14 for fonts, 8 for attributes and 36 for spacings.
    strony[0]->Insert(new TCheckBoxes(R(2, 12, 45, 16),
                                      Lista({"Drukuj podsumowanie ~t~ary", "Drukuj podsumowanie l~i~czby osi",
                                             "Drukuj podsumowanie mas~y~ netto", "Drukuj podsumowanie mas~y~ brutto"})));
    Czysty(this, strony[1]);
    Koniec(this, strony, 65, 16);
}

bool RvWygladCTL(TParametryProgramu& parametry, int arkusz, const TUruchomWyglad& uruchom)
{
    return Uruchom(parametry, bdWidokCTLp, arkusz, uruchom, [] { return new TWygladCTLDialog; });
}

bool RvWygladCTLZal(TParametryProgramu& parametry, int arkusz, const TUruchomWyglad& uruchom)
{
    return Uruchom(parametry, bdWidokCTZalLp, arkusz, uruchom, [] { return new TWygladCTLZalDialog; });
}

void RegisterRvWygladCTL()
{
    GlobalContainer().RegisterFactory<IRvAppWygladDialog>([] { return IPtr<IRvAppWygladDialog>(new TWygladCTL(false)); },
                                                          RvWygladDialogId(24));
    GlobalContainer().RegisterFactory<IRvAppWygladDialog>([] { return IPtr<IRvAppWygladDialog>(new TWygladCTL(true)); },
                                                          RvWygladDialogId(25));
}
