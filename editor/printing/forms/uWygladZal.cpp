/*
 * Builds the four-tab appearance dialog of the LP annex and makes it available through the
 * container. A request for form id 3 yields a TWygladZal, whose Execute calls RvWygladZal, which
 * runs a new dialog over the bdWidokZal section. Three tabs share one layout and are built in a
 * loop, while the blank-paper tab is built on its own. The controls double as the description of
 * the stored record, so even those the user cannot change have to stay in place.
 */
#include "editor/printing/forms/uWygladZal.h"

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

// The spacing inputs in dialog order (two columns) and their ranges.
const char* const kOdstepy[6] = {"0", "4", "1", "25", "2", "3"};

// Adapter from the application's dialog interface to RvWygladZal. It ignores the middle argument
// and leaves uruchom at its default.
class TWygladZal : public TInterfacedObject, public virtual IRvAppWygladDialog {
    HB_CLASS(TWygladZal, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    bool Execute(TParametryProgramu& parametry, uint16_t, int strona) override { return RvWygladZal(parametry, strona); }
};

}  // namespace

TWygladZalDialog::TWygladZalDialog() : TWygladDialog(R(0, 0, 77, 22), QStringLiteral("Wygląd załącznika"))
{
    Options |= ofCentered;
    HelpCtx = 565;
    std::vector<tv::TCollection*> strony;
    // The argument is the last page index, so 3 gives pages 0 to 3.
    NewPageCollections(strony, 3);
    // Page 2 is left for the blank-paper block below. Filling page 3 before it is harmless, since
    // each page has its own collection and the tab order comes from strony.
    for (int page : {0, 1, 3}) {
        tv::TCollection* s = strony[size_t(page)];
        s->Insert(new TPageText(R(37, 2, 73, 3), QStringLiteral("Pica  Elite  Cond. Pogr.  Podkr.")));
        static const char* const wiersze[5] = {"Numer wagonu", "Masa przesyłki", "Pozostałe",
                                               "Tylko pica (rub. 4, 5, 6, 14, 15)", ""};
        // All five font choices go in before the five attribute sets, so the record groups them by
        // kind and not by row. The fonts of rows 3 and 4 are disabled but still inserted, because
        // leaving them out would shift every later field.
        for (int r = 0; r < 5; ++r) {
            auto* f = new TRadioButtons(R(36, 3 + r, 55, 4 + r), Puste(3));
            if (r >= 3)
                f->SetState(sfDisabled, true);
            s->Insert(f);
            if (r < 4)
                s->Insert(new TPageLabel(R(1, 3 + r, 36, 4 + r), QString::fromUtf8(wiersze[r]), f));
        }
        for (int r = 0; r < 5; ++r) {
            // Row 3 has a fixed font yet keeps its attributes editable; only the unnamed row 4 is
            // disabled here as well.
            auto* a = new TCheckBoxes(R(55, 3 + r, 67, 4 + r), Puste(2));
            if (r == 4)
                a->SetState(sfDisabled, true);
            s->Insert(a);
        }
        s->Insert(new TPageText(R(1, 9, 10, 10), QStringLiteral("Odstępy:")));
        for (int i = 0; i < 6; ++i) {
            // Fills two columns row by row: i = 3, the spacing "25", gives x = 20 and y = 10, so
            // its input covers columns 23 to 28.
            const int x = 10 + (i % 2) * 10, y = 9 + i / 2;
            auto* in = new TInputLine(R(x + 3, y, x + 8, y + 1), 3);
            // The string_view compares the text itself; a plain == on the char pointers would
            // compare addresses. Both upper bounds fit the three-character input.
            in->SetValidatorChecked(new TRangeValidator(1, std::string_view(kOdstepy[i]) == "25" ? 999 : 255));
            s->Insert(in);
            s->Insert(new TPageLabel(R(x, y, x + 3, y + 1), QString::fromUtf8(kOdstepy[i]), in));
            AddDefault(page, in);
        }
        // A caption's position in the list is its bit in the stored value, so new options belong
        // at the end.
        s->Insert(new TCheckBoxes(
            R(31, 9, 75, 18),
            Lista({"Tylko ~j~edna strona załącznika", "Tylko le~w~a strona załącznika", "Drukuj podsumowanie ~t~ary",
                   "Drukuj podsumowanie l~i~czby osi", "Drukuj podsumowanie mas~y~ netto", "Drukuj numery ~p~ozycji",
                   "Drukuj podsumowanie liczby p~r~z.", "Drukuj podsumowanie masy przy~b~.",
                   "Drukuj podsumowanie ~g~r. obciąż."})));
        // five reserved bytes: no control shows them
        wyglad::Ukryte(s, 4);
        auto* p1 = new TInputLine(R(27, 13, 31, 14), 2);
        p1->SetValidatorChecked(new TRangeValidator(1, 30));
        s->Insert(p1);
        s->Insert(new TPageLabel(R(1, 13, 27, 14), QStringLiteral("Ilość linii na stronie 1:"), p1));
        auto* p2 = new TInputLine(R(27, 14, 31, 15), 2);
        p2->SetValidatorChecked(new TRangeValidator(1, 30));
        s->Insert(p2);
        s->Insert(new TPageLabel(R(23, 14, 27, 15), QStringLiteral("2:"), p2));
        // The limit also sets the size of the field in the record, so 100 and 50 must match the
        // section's layout for the page.
        auto* margines = new TInputLine(R(19, 18, 75, 19), page == 0 ? 100 : 50);
        s->Insert(margines);
        s->Insert(new TPageLabel(R(1, 18, 19, 19), QStringLiteral("Tekst na margin.:"), margines));
    }
    // blank paper
    {
        tv::TCollection* s = strony[2];
        AddDefault(2, wyglad::Czysta(s, 4));
        s->Insert(new TCheckBoxes(R(36, 4, 75, 9),
                                  Lista({"Drukuj podsumowanie ~t~ary", "Drukuj podsumowanie l~i~czby osi",
                                         "Drukuj podsumowanie mas~y~ netto", "Drukuj podsumowanie liczby ~p~rzyborów",
                                         "Drukuj podsumowanie masy przy~b~orów"})));
        auto* margines = new TInputLine(R(20, 14, 75, 15), 50);
        s->Insert(margines);
        s->Insert(new TPageLabel(R(2, 14, 20, 15), QStringLiteral("Tekst na margin.:"), margines));
    }
    wyglad::Zakladki(this, strony, wyglad::kArkusze, 76, 19);
    wyglad::Przyciski(this, 19);
    SelectNext(false);
}

bool RvWygladZal(TParametryProgramu& parametry, int strona, const TUruchomWyglad& uruchom)
{
    return wyglad::Uruchom(parametry, bdWidokZal, strona, 4, new TWygladZalDialog, uruchom);
}

void RegisterRvWygladZal()
{
    // The factory makes a new adapter whenever it is called, and the IPtr takes ownership of it.
    GlobalContainer().RegisterFactory<IRvAppWygladDialog>([] { return IPtr<IRvAppWygladDialog>(new TWygladZal); },
                                                          RvWygladDialogId(3));
}
