/*
 * Builds the five-tab appearance dialog of the LP note and runs it over its section of the
 * parameters. Three tabs for pre-printed sheets share one layout, while blank paper and the
 * additions have their own. Controls load and store in insertion order, so that order is the
 * layout of the stored section. While the dialog runs, each event goes through the base class and
 * then Wymus, which keeps the REGON length and the form choice in step. The section is rewritten
 * only after cmOK.
 */
#include "editor/printing/forms/uWygladPl.h"

#include "editor/app/AplikIntf.h"
#include "editor/model/uRvParametry.h"
#include "editor/printing/forms/uWygladPomoc.h"
#include "platform/di/Container.h"
#include "textui/App.h"
#include "textui/Controls.h"
#include "textui/DialogBuild.h"
#include "textui/Drivers.h"
#include "textui/Validate.h"

#include <cstring>

using namespace tv;

namespace {

// One label for each row. The last three form a single phrase spread over three lines, which is
// why the constructor disables the fonts of all three rows but leaves the attributes of the first
// one usable.
const char* const kWiersze[12] = {"Stacja prz.", "Nadawca", "Odbiorca", "Tabela 1", "Tabela 2", "Oświadczenia",
                                  "Należności", "Numer wagonu", "Pozostałe", "Rubryki", "drukowane", "wyłącznie Picą"};
const char* const kOdstepy[27] = {"0",  "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10", "11", "12", "13",
                                  "14", "16", "17", "18", "21", "22", "23", "24", "25", "26", "27", "28", "36"};

class TWygladPl : public TInterfacedObject, public virtual IRvAppWygladDialog {
    HB_CLASS(TWygladPl, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    bool Execute(TParametryProgramu& parametry, uint16_t, int strona) override { return RvWygladPl(parametry, strona); }
};

}  // namespace

TWygladPlDialog::TWygladPlDialog() : TWygladDialog(R(0, 0, 75, 22), QStringLiteral("Wygląd listu polskiego"))
{
    Options |= ofCentered;
    HelpCtx = 564;
    std::vector<tv::TCollection*> strony;
    // The argument is the last page index, not the count: 4 gives the collections 0 to 4 used
    // below.
    NewPageCollections(strony, 4);
    // the pre-printed tabs: fonts, attributes, spacings, box 12, margin text
    for (int page : {0, 1, 3}) {
        tv::TCollection* s = strony[size_t(page)];
        s->Insert(new TPageText(R(16, 2, 34, 3), QStringLiteral("Pica  Elite Cond.")));
        s->Insert(new TPageText(R(34, 2, 46, 4), QStringLiteral("Pogru Podkre\rbione ślone")));
        for (int r = 0; r < 12; ++r) {
            auto* f = new TRadioButtons(R(15, 4 + r, 33, 5 + r), Puste(3));
            // Disabled groups are still inserted. Each tab needs its twelve font words and then
            // twelve attribute words, or the fields after them would shift.
            if (r >= 9)
                f->SetState(sfDisabled, true);
            s->Insert(f);
            s->Insert(new TPageLabel(R(1, 4 + r, 15, 5 + r), QString::fromUtf8(kWiersze[r]), f));
        }
        for (int r = 0; r < 12; ++r) {
            auto* a = new TCheckBoxes(R(33, 4 + r, 45, 5 + r), Puste(2));
            if (r >= 10)
                a->SetState(sfDisabled, true);
            s->Insert(a);
        }
        s->Insert(new TPageText(R(47, 2, 57, 3), QStringLiteral("Odstępy:")));
        for (int i = 0; i < 27; ++i) {
            // Three columns of nine. Index 20, labelled "23", gets x = 46 + 2 * 9 = 64 and y = 3 +
            // 2 = 5.
            const int x = 46 + (i / 9) * 9, y = 3 + i % 9;
            auto* in = new TInputLine(R(x + 3, y, x + 8, y + 1), 3);
            // The last two inputs, labelled "28" and "36", take values up to 500.
            in->SetValidatorChecked(new TRangeValidator(1, i >= 25 ? 500 : 255));
            s->Insert(in);
            s->Insert(new TPageLabel(R(x, y, x + 3, y + 1), QString::fromUtf8(kOdstepy[i]), in));
            // Registration order is the order in which the words of the defaults text are handed
            // out, so it must follow kOdstepy. Tabs 0, 1 and 3 each expect 27 numbers.
            AddDefault(page, in);
        }
        s->Insert(new TPageText(R(1, 16, 60, 17), QStringLiteral("Zmiana edytora w rubryce 12 dla ostatnich     wierszy, UTI")));
        auto* numer = new TInputLine(R(43, 16, 46, 17), 1);
        numer->SetValidatorChecked(new TRangeValidator(0, 4));
        s->Insert(numer);
        s->Insert(new TCheckBoxes(R(60, 16, 66, 17), Puste(1)));
        // The length is part of the record layout: with its length byte the text takes 126 bytes
        // on tab 0 and 51 on tabs 1 and 3. That makes 286 and 211 bytes for the whole tabs.
        auto* margines = new TInputLine(R(19, 17, 72, 18), page == 0 ? 125 : 50);
        s->Insert(margines);
        s->Insert(new TPageLabel(R(1, 17, 19, 18), QStringLiteral("Tekst na margin.:"), margines));
    }
    // blank paper
    {
        tv::TCollection* s = strony[2];
        auto* f = new TRadioButtons(R(14, 4, 30, 7), NewSItem(QStringLiteral("Pica"), NewSItem(QStringLiteral("Elite"),
                                                                                              NewSItem(QStringLiteral("Condensed")))));
        s->Insert(f);
        s->Insert(new TPageLabel(R(2, 4, 13, 5), QStringLiteral("Czcionka:"), f));
        auto* a = new TCheckBoxes(R(14, 8, 32, 10),
                                  NewSItem(QStringLiteral("Pogrubiony"), NewSItem(QStringLiteral("Podkreślony"))));
        s->Insert(a);
        s->Insert(new TPageLabel(R(2, 8, 13, 9), QStringLiteral("Atrybut:"), a));
        auto* odstep = new TInputLine(R(14, 11, 19, 12), 3);
        odstep->SetValidatorChecked(new TRangeValidator(1, 255));
        s->Insert(odstep);
        s->Insert(new TPageLabel(R(2, 11, 13, 12), QStringLiteral("Odstęp:"), odstep));
        // The only default on this tab, so its text, number 10012, must hold exactly one number.
        AddDefault(2, odstep);
        auto* zezwolenie = new TInputLine(R(20, 13, 72, 14), 50);
        s->Insert(zezwolenie);
        s->Insert(new TPageLabel(R(2, 13, 20, 14), QStringLiteral("Tekst zezwolenia:"), zezwolenie));
    }
    // additions
    {
        tv::TCollection* s = strony[4];
        auto* o = new TCheckBoxes(R(14, 3, 44, 5), NewSItem(QStringLiteral("Przecinek w gr. obc."),
                                                            NewSItem(QStringLiteral("Nr kierunkowy z R5"))));
        s->Insert(o);
        s->Insert(new TPageLabel(R(2, 3, 13, 4), QStringLiteral("O~p~cje:"), o));
        // Value 0 stands for nine characters and 1 for fourteen; Wymus relies on this order and on
        // that of the form list below, where 0 is the standard form and 1 the 2002 one.
        Regon = new TRadioButtons(R(14, 6, 34, 8), NewSItem(QStringLiteral(" ~9~ znaków"), NewSItem(QStringLiteral("1~4~ znaków"))));
        s->Insert(Regon);
        s->Insert(new TPageLabel(R(2, 6, 13, 7), QStringLiteral("~R~egon:"), Regon));
        Formularz = new TRadioButtons(
            R(14, 9, 73, 13),
            NewSItem(QStringLiteral("Standardowy-CPP 8006/41/2000"),
                     NewSItem(QStringLiteral("Wzór 2002-CHE 6-0152/18/2002"),
                              NewSItem(QStringLiteral("Wzór 2003-CHE 6-0152-30/03 lub 2007-CHE 5-0152/18/2007"),
                                       NewSItem(QStringLiteral("Wzór CHEN2d-0152/09/2011"))))));
        s->Insert(Formularz);
        s->Insert(new TPageLabel(R(2, 9, 13, 10), QStringLiteral("~F~ormularz:"), Formularz));
    }
    // Comes before the buttons and the focus call, since it puts the tab control and then the
    // pages into the dialog. The tab word, tabs of 286, 211, 59 and 211 bytes and 6 bytes of
    // additions make 775.
    wyglad::Zakladki(this, strony, wyglad::kArkuszeIDodatki, 74, 19);
    wyglad::Przyciski(this, 19);
    SelectNext(false);
}

void TWygladPlDialog::HandleEvent(TEvent& event)
{
    // Regon and Formularz may already be destroyed while the dialog closes, so Wymus must not be
    // reached then.
    if (Zamykany())
        return;
    // The base goes first so that Wymus sees the values as the event left them.
    TWygladDialog::HandleEvent(event);
    Wymus();
}

void TWygladPlDialog::Wymus()
{
    // nine REGON characters go with the standard form only; the 2002 form
    // needs fourteen
    if (Regon->Value != FRegon && Regon->Value == 0 && Formularz->Value != 0) {
        Formularz->Value = 0;
        Formularz->DrawView();
        ErrorSound();
    } else if (Formularz->Value != FFormularz && Formularz->Value == 1 && Regon->Value != 1) {
        Regon->Value = 1;
        Regon->DrawView();
        ErrorSound();
    }
    // Remembered after the forcing, so a value set by Wymus does not count as a new change at the
    // next event.
    FRegon = Regon->Value;
    FFormularz = Formularz->Value;
}

bool RvWygladPl(TParametryProgramu& parametry, int strona, const TUruchomWyglad& uruchom)
{
    std::span<uint8_t> blok = parametry.Blok(bdWidokLP);
    std::vector<uint8_t> rekord(blok.begin(), blok.end());
    if (strona >= 0 && strona <= 4) {
        // Only pages 0 to 4 replace the stored tab word, written low byte first; any other number
        // leaves it as it was.
        rekord[0] = uint8_t(strona);
        rekord[1] = 0;
    }
    auto* d = new TWygladPlDialog;
    // the choices as stored count as made: only a change forces the other
    d->SetData(rekord.data());
    // Must follow SetData, because it takes the loaded values as the ones last seen. A stored
    // Regon 0 with Formularz 2 fits neither rule and stays.
    d->Wymus();
    uint32_t wynik = cmCancel;
    if (uruchom)
        wynik = uruchom(d, rekord.data(), rekord.size());
    else if (Application)
        wynik = Application->ExecuteDialog(d, rekord.data(), rekord.size());
    else
        d->Free();
    if (wynik != cmOK)
        return false;
    std::memcpy(blok.data(), rekord.data(), rekord.size());
    parametry.SetZmieniony(true);
    return true;
}

void RegisterRvWygladPl()
{
    GlobalContainer().RegisterFactory<IRvAppWygladDialog>([] { return IPtr<IRvAppWygladDialog>(new TWygladPl); },
                                                          RvWygladDialogId(2));
}
