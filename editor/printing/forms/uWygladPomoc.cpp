/*
 * Supplies the building blocks of the appearance dialogs: font and attribute grids, labelled
 * inputs, tabs, buttons, and the run over a parameter section. The builders add controls to a page
 * collection, and Zakladki later moves the collections into the dialog behind its tab control.
 * Since the record follows insertion order, the order in which a dialog calls the builders decides
 * its data layout. Uruchom takes a finished dialog and carries the section through it, and
 * Zarejestruj makes a run function available under a form id.
 */
#include "editor/printing/forms/uWygladPomoc.h"

#include "editor/model/uRvParametry.h"
#include "platform/di/Container.h"
#include "textui/App.h"
#include "textui/Controls.h"
#include "textui/DialogBuild.h"
#include "textui/NumInputLine.h"
#include "textui/PageCtrl.h"
#include "textui/Validate.h"

#include <algorithm>
#include <cstring>

using namespace tv;

namespace wyglad {

void Siatka(tv::TCollection* s, int x, int y, const std::vector<const char*>& etykiety, int wiersze,
            const std::vector<int>& bezCzcionki, const std::vector<int>& bezAtrybutow)
{
    // Both exclusion lists hold row numbers counted from 1, like r, while the labels are indexed
    // from 0.
    auto jest = [](const std::vector<int>& v, int r) { return std::find(v.begin(), v.end(), r) != v.end(); };
    s->Insert(new TPageText(R(x + 22, y - 1, x + 56, y), QStringLiteral("Pica Elite Cond. Pogr. Podkr.")));
    for (int r = 1; r <= wiersze; ++r) {
        auto* f = new TRadioButtons(R(x + 21, y + r - 1, x + 40, y + r), Puste(3));
        if (jest(bezCzcionki, r))
            f->SetState(sfDisabled, true);
        s->Insert(f);
        // There may be fewer labels than rows: with four rows and three labels the fourth row
        // still gets its controls, but no label.
        const char* e = size_t(r - 1) < etykiety.size() ? etykiety[size_t(r - 1)] : "";
        if (*e)
            s->Insert(new TPageLabel(R(x, y + r - 1, x + 21, y + r), QString::fromUtf8(e), f));
    }
    // A second pass, so that all font words come before all attribute words in the record.
    // Disabled rows are inserted too and keep their place.
    for (int r = 1; r <= wiersze; ++r) {
        auto* a = new TCheckBoxes(R(x + 40, y + r - 1, x + 52, y + r), Puste(2));
        if (jest(bezAtrybutow, r))
            a->SetState(sfDisabled, true);
        s->Insert(a);
    }
}

// "Przesunięcie poziome:" and "Przesunięcie pionowe:" (32-bit, 1/10 mm).
void Przesuniecia(tv::TCollection* s, int x, int y, TWygladDialog* d, int strona)
{
    for (int i = 0; i < 2; ++i) {
        // Five characters are just enough for "-1000". The range is 100 mm either way.
        auto* in = new TNumInputLine(R(x + 22, y + i, x + 29, y + i + 1), 5, -1000, 1000);
        s->Insert(in);
        s->Insert(new TPageLabel(R(x, y + i, x + 22, y + i + 1),
                                 i == 0 ? QStringLiteral("Przesunięcie poziome:") : QStringLiteral("Przesunięcie pionowe:"),
                                 in));
        s->Insert(new TPageText(R(x + 30, y + i, x + 40, y + i + 1), QStringLiteral("[1/10 mm]")));
        // Without a dialog the inputs are still built but take no part in the restoring of
        // defaults.
        if (d)
            d->AddDefault(strona, in);
    }
}

TInputLine* Tekst(tv::TCollection* s, int x, int y, int szer, int dlugosc, const QString& etykieta)
{
    // szer covers label and input together: a label of 10 characters with szer 40 leaves 29
    // columns for the input. dlugosc limits the text, not the visible width, and also sets the
    // size of the field in the record.
    auto* in = new TInputLine(R(x + int(etykieta.size()) + 1, y, x + szer, y + 1), dlugosc);
    s->Insert(in);
    s->Insert(new TPageLabel(R(x, y, x + int(etykieta.size()) + 1, y + 1), etykieta, in));
    return in;
}

TInputLine* Odstep(tv::TCollection* s, int x, int y, int max, const QString& etykieta)
{
    // Five columns for three characters leave one at each end for the scroll arrows.
    auto* in = new TInputLine(R(x + int(etykieta.size()) + 1, y, x + int(etykieta.size()) + 6, y + 1), 3);
    in->SetValidatorChecked(new TRangeValidator(1, max));
    s->Insert(in);
    s->Insert(new TPageLabel(R(x, y, x + int(etykieta.size()) + 1, y + 1), etykieta, in));
    return in;
}

void Przyciski(TDialog* d, int y)
{
    d->Insert(new TButton(R(3, y, 15, y + 2), QStringLiteral("O~K~"), cmOK, bfDefault));
    d->Insert(new TButton(R(17, y, 29, y + 2), QStringLiteral("An~u~luj"), cmCancel, bfNormal));
    d->Insert(new TButton(R(31, y, 43, y + 2), QStringLiteral("Po~m~oc"), 9, bfNormal));
    d->Insert(new TButton(R(45, y, 59, y + 2), QStringLiteral("Domyślne"), cmDomyslne, bfNormal));
}

void Zakladki(TWygladDialog* d, const std::vector<tv::TCollection*>& strony, std::initializer_list<const char*> nazwy,
              int prawa, int dolPanelu)
{
    const int n = int(nazwy.size());
    TGItem* lista = nullptr;
    // Each new item goes in front of the list, so building from the last name keeps the tabs in
    // the order of nazwy. Every name needs its collection at the same index in strony.
    for (int i = n - 1; i >= 0; --i)
        lista = NewGItem(QString::fromUtf8(nazwy.begin()[i]), strony[size_t(i)], lista);
    d->Strony = new TPageControl(R(1, 1, prawa, 2), lista);
    // Must be the first control with data in the dialog, because Uruchom writes the page into the
    // first two bytes of the record.
    d->Insert(d->Strony);
    d->Insert(new TPagePanel(R(1, 2, prawa, dolPanelu)));
    InsertPageViews(d, strony, n - 1);
}

TInputLine* Ukryte(tv::TCollection* s, int dlugosc)
{
    auto* in = new TInputLine(R(0, 0, 1, 1), dlugosc);
    in->SetState(sfVisible, false);
    // Invisible and out of the focus order, yet inserted like any other input, so its field in the
    // record is loaded and stored unchanged.
    in->Options &= ~ofSelectable;
    s->Insert(in);
    return in;
}

void CzcionkaIAtrybut(tv::TCollection* s, int y)
{
    auto* f = new TRadioButtons(R(14, y, 30, y + 3), Lista({"Pica", "Elite", "Condensed"}));
    s->Insert(f);
    s->Insert(new TPageLabel(R(2, y, 13, y + 1), QStringLiteral("Czcionka:"), f));
    auto* a = new TCheckBoxes(R(14, y + 4, 32, y + 6), Lista({"Pogrubiony", "Podkreślony"}));
    s->Insert(a);
    s->Insert(new TPageLabel(R(2, y + 4, 13, y + 5), QStringLiteral("Atrybut:"), a));
}

// With y 3 the fonts take rows 3 to 5, the attributes 7 and 8, and the spacing row 10. The input
// is returned because registering it for the defaults is left to the caller.
TInputLine* Czysta(tv::TCollection* s, int y)
{
    CzcionkaIAtrybut(s, y);
    auto* odstep = new TInputLine(R(14, y + 7, 19, y + 8), 3);
    odstep->SetValidatorChecked(new TRangeValidator(1, 255));
    s->Insert(odstep);
    s->Insert(new TPageLabel(R(2, y + 7, 13, y + 8), QStringLiteral("Odstęp:"), odstep));
    return odstep;
}

// Runs a dialog over the section's bytes; the section takes the record on OK.
bool Uruchom(TParametryProgramu& parametry, TBlokDsk blok, int strona, int stron, TWygladDialog* d,
             const TUruchomWyglad& uruchom, const std::function<void(std::vector<uint8_t>&)>& przed, const std::function<void(std::vector<uint8_t>&)>& po)
{
    std::span<uint8_t> b = parametry.Blok(blok);
    std::vector<uint8_t> rekord(b.begin(), b.end());
    // stron is the number of tabs: with 5, pages 0 to 4 are written and 5 or -1 keeps the stored
    // tab.
    if (strona >= 0 && strona < stron) {
        rekord[0] = uint8_t(strona);
        rekord[1] = 0;
    }
    // Runs before SetData so that the dialog loads the adjusted record. Its counterpart po is
    // called only after cmOK, before the copy back.
    if (przed)
        przed(rekord);
    d->SetData(rekord.data());
    // Needs the tab that SetData has just loaded.
    d->UpdateDefaultsCommand();
    uint32_t wynik = cmCancel;
    if (uruchom)
        wynik = uruchom(d, rekord.data(), rekord.size());
    else if (Application)
        wynik = Application->ExecuteDialog(d, rekord.data(), rekord.size());
    else
        d->Free();
    if (wynik != cmOK)
        return false;
    if (po)
        po(rekord);
    // The hooks receive the vector itself and could resize it, so the copy is limited to the
    // shorter of the two.
    std::memcpy(b.data(), rekord.data(), std::min(rekord.size(), b.size()));
    parametry.SetZmieniony(true);
    return true;
}

void Zarejestruj(int formId, TWygladFunkcja::TFun f)
{
    // The function is captured by value, so each adapter the factory makes carries its own copy.
    GlobalContainer().RegisterFactory<IRvAppWygladDialog>([f] { return IPtr<IRvAppWygladDialog>(new TWygladFunkcja(f)); },
                                                          RvWygladDialogId(formId));
}

}  // namespace wyglad
