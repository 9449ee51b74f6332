/*
 * Builds the appearance dialog of the container annex and registers it under form id 5. Calls
 * arrive through TWygladZalKon, go on to RvWygladZalKon and end in Uruchom, which gets a new
 * dialog, the bdWidokZalKon section and the count of four pages. The three looped tabs offer bold
 * and underline for ten rows but no font choice, though the record still has font words, which
 * hidden controls carry. Blank paper has its own tab with four spacings.
 */
#include "editor/printing/forms/uWygladZalKon.h"

#include "editor/app/AplikIntf.h"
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

const char* const kOdstepy[7] = {"0", "1", "2", "3", "4", "7", "27"};

// Thin adapter created by the registered factory. The dialog itself is made only when Execute
// runs, so the object holds no settings between calls.
class TWygladZalKon : public TInterfacedObject, public virtual IRvAppWygladDialog {
    HB_CLASS(TWygladZalKon, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    bool Execute(TParametryProgramu& parametry, uint16_t, int strona) override
    {
        return RvWygladZalKon(parametry, strona);
    }
};

}  // namespace

TWygladZalKonDialog::TWygladZalKonDialog()
    : TWygladDialog(R(0, 0, 77, 22), QStringLiteral("Wygląd załącznika dla kontenerów"))
{
    Options |= ofCentered;
    HelpCtx = 565;
    std::vector<tv::TCollection*> strony;
    NewPageCollections(strony, 3);
    for (int page : {0, 1, 3}) {
        tv::TCollection* s = strony[size_t(page)];
        // the font words are kept, never shown
        for (int r = 0; r < 10; ++r) {
            // Left and right edges are both 1, so the control has no width and cannot be seen. It
            // still takes part in the data exchange, so the stored font words come back unchanged
            // after OK.
            auto* f = new TRadioButtons(R(1, 3 + r % 5, 1, 4 + r % 5), Puste(3));
            f->SetState(sfDisabled, true);
            // Keeps the keyboard from stopping on a control that the user cannot see.
            f->Options &= ~ofSelectable;
            s->Insert(f);
        }
        s->Insert(new TPageText(R(2, 2, 20, 3), QStringLiteral("UTI")));
        s->Insert(new TPageText(R(21, 2, 34, 3), QStringLiteral("Pogr.  Podkr.")));
        s->Insert(new TPageText(R(38, 2, 56, 3), QStringLiteral("Wagon")));
        s->Insert(new TPageText(R(57, 2, 70, 3), QStringLiteral("Pogr.  Podkr.")));
        static const char* const wiersze[10] = {"Numer", "Masa własna", "Poz. tar.", "Poz. towaru", "Masa towaru",
                                                " Numer", " Masa własna", " Gr ob. osie", "Pozostałe", ""};
        for (int r = 0; r < 10; ++r) {
            // Rows 0 to 4 describe the UTI on the left and rows 5 to 9 the wagon on the right. For
            // r = 7 this gives x = 57 and y = 5, with the label in columns 38 to 56.
            const int x = r < 5 ? 21 : 57, y = 3 + r % 5;
            auto* a = new TCheckBoxes(R(x, y, x + 12, y + 1), Puste(2));
            // The tenth row has no name and cannot be edited; it is inserted only to keep its word
            // in the record.
            if (r == 9)
                a->SetState(sfDisabled, true);
            s->Insert(a);
            // Tests for an empty caption, so the unnamed row gets no label.
            if (*wiersze[r])
                s->Insert(new TPageLabel(R(x - 19, y, x - 1, y + 1), QString::fromUtf8(wiersze[r]), a));
        }
        s->Insert(new TPageText(R(2, 9, 11, 10), QStringLiteral("Odstępy:")));
        for (int i = 0; i < 7; ++i) {
            // Left to right, then down: i = 5, the spacing "7", gives x = 20 and y = 11.
            const int x = 10 + (i % 2) * 10, y = 9 + i / 2;
            auto* in = new TInputLine(R(x + 3, y, x + 8, y + 1), 3);
            in->SetValidatorChecked(new TRangeValidator(1, 255));
            s->Insert(in);
            s->Insert(new TPageLabel(R(x, y, x + 3, y + 1), QString::fromUtf8(kOdstepy[i]), in));
            AddDefault(page, in);
        }
        s->Insert(new TCheckBoxes(
            R(31, 9, 75, 16),
            Lista({"Tylko ~j~edna strona załącznika", "Tylko ~l~ewa strona załącznika", "Drukuj podsumowanie tary",
                   "Drukuj podsumowanie liczby osi", "Drukuj podsumowanie masy netto", "Drukuj numery pozycji",
                   "Kopiuj do ~w~ybranej linii"})));
        // five reserved bytes: no control shows them
        wyglad::Ukryte(s, 4);
        // Two digits and a range of 1 to 30 for each of the two line counts. They follow the
        // hidden bytes in the record, so they must be inserted after them.
        auto* p1 = new TInputLine(R(27, 14, 31, 15), 2);
        p1->SetValidatorChecked(new TRangeValidator(1, 30));
        s->Insert(p1);
        s->Insert(new TPageLabel(R(2, 14, 27, 15), QStringLiteral("Ilość linii na stronie 1"), p1));
        auto* p2 = new TInputLine(R(27, 15, 31, 16), 2);
        p2->SetValidatorChecked(new TRangeValidator(1, 30));
        s->Insert(p2);
        s->Insert(new TPageLabel(R(23, 15, 27, 16), QStringLiteral("2"), p2));
        auto* margines = new TInputLine(R(19, 17, 75, 18), page == 0 ? 100 : 50);
        s->Insert(margines);
        s->Insert(new TPageLabel(R(1, 17, 19, 18), QStringLiteral("Tekst na margin.:"), margines));
    }
    // blank paper
    {
        tv::TCollection* s = strony[2];
        // Adds only the font and attribute controls. The spacings are made below because this tab
        // has four of them, one for each kind of line.
        wyglad::CzcionkaIAtrybut(s, 4);
        static const char* const odstepy[4] = {"Linia wagonu:", "Linia dzieląca:", "Linia konten.:", "Pozostałe:"};
        for (int i = 0; i < 4; ++i) {
            auto* in = new TInputLine(R(52, 4 + i, 57, 5 + i), 3);
            in->SetValidatorChecked(new TRangeValidator(1, 255));
            s->Insert(in);
            s->Insert(new TPageLabel(R(36, 4 + i, 52, 5 + i), QString::fromUtf8(odstepy[i]), in));
            // Registered in the order shown on the screen, all under page 2, whose defaults are
            // separate from those of the looped pages.
            AddDefault(2, in);
        }
        // Just two options here, so bit 1 means copying to the chosen line, while on the other
        // tabs the same caption is bit 6.
        s->Insert(new TCheckBoxes(R(36, 10, 75, 12),
                                  Lista({"Drukuj tylko wypełnione linie", "Kopiuj do ~w~ybranej linii"})));
        auto* margines = new TInputLine(R(20, 14, 75, 15), 50);
        s->Insert(margines);
        s->Insert(new TPageLabel(R(2, 14, 20, 15), QStringLiteral("Tekst na margin.:"), margines));
    }
    wyglad::Zakladki(this, strony, wyglad::kArkusze, 76, 19);
    wyglad::Przyciski(this, 19);
    SelectNext(false);
}

bool RvWygladZalKon(TParametryProgramu& parametry, int strona, const TUruchomWyglad& uruchom)
{
    // The count of 4 must agree with the collections made in the constructor. A strona of -1 opens
    // the page shown last.
    return wyglad::Uruchom(parametry, bdWidokZalKon, strona, 4, new TWygladZalKonDialog, uruchom);
}

void RegisterRvWygladZalKon()
{
    // The id passed here is the key under which callers find the dialog, so it must differ from
    // those of the other forms.
    GlobalContainer().RegisterFactory<IRvAppWygladDialog>(
        [] { return IPtr<IRvAppWygladDialog>(new TWygladZalKon); }, RvWygladDialogId(5));
}
