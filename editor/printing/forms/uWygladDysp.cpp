/*
 * Builds the disposition dialog and runs it over its section of the program parameters. It has one
 * page and no tabs, so the record starts directly with the first font group and no page number is
 * written into it. The run works on a copy of the section, which replaces the original only after
 * cmOK. The adapter class drops the form id and page it is given and starts that same run for the
 * container.
 */
#include "editor/printing/forms/uWygladDysp.h"

#include "editor/app/AplikIntf.h"
#include "editor/model/uRvParametry.h"
#include "platform/di/Container.h"
#include "textui/App.h"
#include "textui/Controls.h"
#include "textui/DialogBuild.h"
#include "textui/Validate.h"

#include <cstring>

using namespace tv;

namespace {

class TWygladDysp : public TInterfacedObject, public virtual IRvAppWygladDialog {
    HB_CLASS(TWygladDysp, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    bool Execute(TParametryProgramu& parametry, uint16_t, int) override { return RvWygladDysp(parametry); }
};

}  // namespace

TWygladDyspozycjiDialog::TWygladDyspozycjiDialog() : TDialog(R(0, 0, 66, 22), QStringLiteral("Wygląd dyspozycji"))
{
    Options |= ofCentered;
    HelpCtx = 572;
    Insert(new TStaticText(R(22, 2, 56, 3), QStringLiteral("Pica  Elite  Cond. Pogr.  Podkr.")));
    static const char* const wiersze[3] = {"Numer wagonu", "Załad", "Pozostałe"};
    // Fonts and attributes need separate loops: the record holds the three font words at bytes 0
    // to 5 and the three attribute words at 6 to 11. A single loop would interleave them.
    for (int r = 0; r < 3; ++r) {
        auto* f = new TRadioButtons(R(21, 3 + r, 40, 4 + r), Puste(3));
        Insert(f);
        Insert(new TLabel(R(2, 3 + r, 20, 4 + r), QString::fromUtf8(wiersze[r]), f));
    }
    for (int r = 0; r < 3; ++r)
        Insert(new TCheckBoxes(R(40, 3 + r, 52, 4 + r), Puste(2)));
    // The spacing takes bytes 12 to 15, a length byte and three characters. The summary boxes, the
    // row choice and the number grouping follow at 16, 18 and 20, which makes 22 bytes. Labels,
    // static texts and buttons add none.
    auto* odstep = new TInputLine(R(12, 7, 17, 8), 3);
    odstep->SetValidatorChecked(new TRangeValidator(1, 255));
    Insert(odstep);
    Insert(new TLabel(R(2, 7, 11, 8), QStringLiteral("Odstęp:"), odstep));
    Insert(new TCheckBoxes(R(2, 9, 44, 13),
                           Lista({"Drukuj podsumowanie Ceny", "Drukuj podsumowanie Nośn.", "Drukuj podsumowanie Załad.",
                                  "Generuj zestawienie dyspozycji"})));
    Insert(new TRadioButtons(R(2, 14, 38, 16), Lista({"Drukuj tylko wiersze wypełnione", "Drukuj wszystkie wiersze"})));
    auto* uklad = new TRadioButtons(R(40, 14, 63, 17), Lista({"[aa-bb-ccccccc-d]", "[aabb-ccc-cccc-d] ", "[aabbcccccccd]"}));
    Insert(uklad);
    Insert(new TLabel(R(40, 13, 63, 14), QStringLiteral("~G~rupuj nr wagonu wg:"), uklad));
    Insert(new TStaticText(R(2, 17, 38, 18), QStringLiteral("Wydruk tylko na czystych kartkach.")));
    Insert(new TButton(R(6, 19, 18, 21), QStringLiteral("O~K~"), cmOK, bfDefault));
    Insert(new TButton(R(22, 19, 34, 21), QStringLiteral("An~u~luj"), cmCancel, bfNormal));
    Insert(new TButton(R(38, 19, 50, 21), QStringLiteral("Po~m~oc"), 9, bfNormal));
    SelectNext(false);
}

bool RvWygladDysp(TParametryProgramu& parametry, const TUruchomWyglad& uruchom)
{
    std::span<uint8_t> blok = parametry.Blok(bdWidokDyspozycja);
    std::vector<uint8_t> rekord(blok.begin(), blok.end());
    auto* d = new TWygladDyspozycjiDialog;
    d->SetData(rekord.data());
    uint32_t wynik = cmCancel;
    // The dialog is freed here only when nothing can run it; the result then stays cmCancel and
    // the section is not touched.
    if (uruchom)
        wynik = uruchom(d, rekord.data(), rekord.size());
    else if (Application)
        wynik = Application->ExecuteDialog(d, rekord.data(), rekord.size());
    else
        d->Free();
    if (wynik != cmOK)
        return false;
    std::memcpy(blok.data(), rekord.data(), rekord.size());
    // Set after every OK, even if no value differs from before.
    parametry.SetZmieniony(true);
    return true;
}

void RegisterRvWygladDysp()
{
    GlobalContainer().RegisterFactory<IRvAppWygladDialog>([] { return IPtr<IRvAppWygladDialog>(new TWygladDysp); },
                                                          RvWygladDialogId(44));
}
