/*
 * Builds the appearance dialog of the 2002 annex layout and registers it under form id 4. The
 * container's factory creates a TWygladZal2002, which forwards to RvWygladZal2002, and that runs a
 * new dialog over the bdWidokZal2002 section. Pages 0, 1 and 3 come from one loop and differ only
 * in the length of the margin text; page 2 is for blank paper. The conversion check box is added
 * after the tabs, and this order is part of the record's layout.
 */
#include "editor/printing/forms/uWygladZal2002.h"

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

const char* const kOdstepy[7] = {"0", "1", "2", "3", "4", "30", "31"};

// Lets callers open the dialog through IRvAppWygladDialog without knowing its class. Only the
// parameters and the page are passed on.
class TWygladZal2002 : public TInterfacedObject, public virtual IRvAppWygladDialog {
    HB_CLASS(TWygladZal2002, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    bool Execute(TParametryProgramu& parametry, uint16_t, int strona) override
    {
        return RvWygladZal2002(parametry, strona);
    }
};

}  // namespace

TWygladZal2002Dialog::TWygladZal2002Dialog() : TWygladDialog(R(0, 0, 77, 21), QStringLiteral("Wygląd załącznika 2002"))
{
    Options |= ofCentered;
    HelpCtx = 619;
    std::vector<tv::TCollection*> strony;
    NewPageCollections(strony, 3);
    // The page number picks the collection and also goes to AddDefault, which ties each spacing to
    // the defaults text of its page: page 3 uses text 10033.
    for (int page : {0, 1, 3}) {
        tv::TCollection* s = strony[size_t(page)];
        s->Insert(new TPageText(R(2, 2, 25, 3), QStringLiteral("Rubryki drukowane Picą")));
        s->Insert(new TPageText(R(26, 2, 60, 3), QStringLiteral("Pica  Elite  Cond. Pogr.  Podkr.")));
        static const char* const wiersze[3] = {"Numer wagonu", "Masa netto", "Pozostałe"};
        for (int r = 0; r < 3; ++r) {
            auto* f = new TRadioButtons(R(25, 3 + r, 44, 4 + r), Puste(3));
            s->Insert(f);
            s->Insert(new TPageLabel(R(2, 3 + r, 24, 4 + r), QString::fromUtf8(wiersze[r]), f));
        }
        for (int r = 0; r < 3; ++r) {
            auto* a = new TCheckBoxes(R(44, 3 + r, 56, 4 + r), Puste(2));
            // Only the wagon number can be set bold or underlined. The other two rows are shown
            // disabled and keep their words in the record.
            if (r >= 1)
                a->SetState(sfDisabled, true);
            s->Insert(a);
        }
        s->Insert(new TPageText(R(2, 7, 11, 8), QStringLiteral("Odstępy:")));
        for (int i = 0; i < 7; ++i) {
            // Seven spacings in two columns leave the last one alone: i = 6, the spacing "31",
            // lands at x = 10, y = 10.
            const int x = 10 + (i % 2) * 10, y = 7 + i / 2;
            auto* in = new TInputLine(R(x + 3, y, x + 8, y + 1), 3);
            in->SetValidatorChecked(new TRangeValidator(1, 255));
            s->Insert(in);
            s->Insert(new TPageLabel(R(x, y, x + 3, y + 1), QString::fromUtf8(kOdstepy[i]), in));
            AddDefault(page, in);
        }
        // Eight captions fill the eight rows of the rectangle, and each one's position is its bit
        // number. A new option needs a taller rectangle as well as a free bit.
        s->Insert(new TCheckBoxes(
            R(31, 7, 75, 15),
            Lista({"Wybór ~s~tron do wydruku", "Drukuj podsumowanie ~t~ary", "Drukuj podsumowanie l~i~czby osi",
                   "Drukuj podsumowanie mas~y~ netto", "Drukuj podsumowanie liczby p~r~z.",
                   "Drukuj podsumowanie masy przy~b~.", "Drukuj podsumowanie ~g~r. obciąż.",
                   "Ustawiaj ~p~ozycję nazwy towaru"})));
        // Page 0 accepts twice as long a margin text as the others. Changing either limit resizes
        // the stored field and moves all that follows it.
        auto* margines = new TInputLine(R(19, 16, 75, 17), page == 0 ? 100 : 50);
        s->Insert(margines);
        s->Insert(new TPageLabel(R(1, 16, 19, 17), QStringLiteral("Tekst na margin.:"), margines));
    }
    // blank paper
    {
        tv::TCollection* s = strony[2];
        // Czysta adds the tab's first controls and returns the spacing input, which is registered
        // here so that page 2 has a default too.
        AddDefault(2, wyglad::Czysta(s, 4));
        s->Insert(new TCheckBoxes(R(34, 4, 75, 10),
                                  Lista({"Drukuj podsumowanie ~t~ary", "Drukuj podsumowanie l~i~czby osi",
                                         "Drukuj podsumowanie mas~y~ netto", "Drukuj podsumowanie liczby ~p~rzyborów",
                                         "Drukuj podsumowanie masy przy~b~orów", "Ustawiaj ~p~ozycję nazwy towaru"})));
        auto* margines = new TInputLine(R(20, 14, 75, 15), 50);
        s->Insert(margines);
        s->Insert(new TPageLabel(R(2, 14, 20, 15), QStringLiteral("Tekst na margin.:"), margines));
    }
    wyglad::Zakladki(this, strony, wyglad::kArkusze, 76, 18);
    // Must stay after Zakladki: its value is the last one in the section, behind the data of all
    // four pages.
    Insert(new TCheckBoxes(R(47, 18, 75, 19), Lista({"Kon~w~ertuj z załącznika"})));
    // The buttons are placed by hand because they share row 18 with the check box: they end at
    // column 46 and it starts at 47.
    Insert(new TButton(R(1, 18, 12, 20), QStringLiteral("O~K~"), cmOK, bfDefault));
    Insert(new TButton(R(12, 18, 23, 20), QStringLiteral("An~u~luj"), cmCancel, bfNormal));
    Insert(new TButton(R(23, 18, 34, 20), QStringLiteral("Po~m~oc"), 9, bfNormal));
    Insert(new TButton(R(34, 18, 46, 20), QStringLiteral("Domyślne"), cmDomyslne, bfNormal));
    // Comes last so that the focus moves from the controls just inserted to the start of the
    // dialog.
    SelectNext(false);
}

bool RvWygladZal2002(TParametryProgramu& parametry, int strona, const TUruchomWyglad& uruchom)
{
    return wyglad::Uruchom(parametry, bdWidokZal2002, strona, 4, new TWygladZal2002Dialog, uruchom);
}

void RegisterRvWygladZal2002()
{
    GlobalContainer().RegisterFactory<IRvAppWygladDialog>(
        [] { return IPtr<IRvAppWygladDialog>(new TWygladZal2002); }, RvWygladDialogId(4));
}
