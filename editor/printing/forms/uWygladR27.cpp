/*
 * Builds two tabbed appearance dialogs and runs each over a copy of its section of the program
 * parameters, writing the section back only when the dialog ends with OK. The constructors fill
 * one collection per page, and a control's place in the record follows from its place in that
 * order, so moving, adding or dropping one that carries data shifts everything behind it. The
 * pre-printed pages share the row, shift and margin helpers, while the blank-paper page is put
 * together on its own. Small service classes let the container hand out the same run functions by
 * form id.
 */
#include "editor/printing/forms/uWygladR27.h"

#include "editor/app/AplikIntf.h"
#include "editor/model/uRvParametry.h"
#include "editor/model/uRvWidoki.h"
#include "editor/printing/forms/uWygladPomoc.h"
#include "platform/di/Container.h"
#include "textui/App.h"
#include "textui/DialogBuild.h"
#include "textui/Validate.h"

#include <cstring>

using namespace tv;

namespace {

// Font and attribute rows of a pre-printed tab: `opisane` labelled rows,
// the rest fixed.
void Wiersze(tv::TCollection* s, const std::vector<const char*>& opisy, int wierszy, int y0)
{
    s->Insert(new TPageText(R(16, y0 - 1, 34, y0), QStringLiteral("Pica  Elite Cond.")));
    s->Insert(new TPageText(R(34, y0 - 1, 46, y0), QStringLiteral("Pogr. Podkr.")));
    // The font clusters of all rows go in before the first attribute cluster, so the two loops
    // must not be merged. A row without a label is disabled but still inserted, because it still
    // takes its two bytes: with 9 rows and 8 labels, row index 8 only passes its stored value
    // through.
    for (int r = 0; r < wierszy; ++r) {
        auto* f = new TRadioButtons(R(15, y0 + r, 33, y0 + 1 + r), Puste(3));
        if (r >= int(opisy.size()))
            f->SetState(sfDisabled, true);
        s->Insert(f);
        if (r < int(opisy.size()))
            s->Insert(new TPageLabel(R(1, y0 + r, 15, y0 + 1 + r), QString::fromUtf8(opisy[size_t(r)]), f));
    }
    for (int r = 0; r < wierszy; ++r) {
        auto* a = new TCheckBoxes(R(34, y0 + r, 44, y0 + 1 + r), Puste(2));
        if (r >= int(opisy.size()))
            a->SetState(sfDisabled, true);
        s->Insert(a);
    }
}

void Przesuniecia(tv::TCollection* s, int y)
{
    for (int k = 0; k < 2; ++k) {
        // Six characters hold the longest value the validator allows, "-99999". The record size
        // stays four bytes whatever the text length.
        auto* in = new TWartoscLiczbowa(R(24, y + k, 33, y + k + 1), 6);
        in->SetValidatorChecked(new TRangeValidator(-99999, 99999));
        s->Insert(in);
        s->Insert(new TPageLabel(R(1, y + k, 24, y + k + 1),
                                 k == 0 ? QStringLiteral("Przesunięcie poziome:") : QStringLiteral("Przesunięcie pionowe:"),
                                 in));
        s->Insert(new TPageText(R(34, y + k, 44, y + k + 1), QStringLiteral("[1/10 mm]")));
    }
}

// `dlugosc` fixes the record size as well: an input line stores a length byte and then its
// characters, so 100 takes 101 bytes and 50 takes 51.
TInputLine* Margines(tv::TCollection* s, int y, int dlugosc)
{
    auto* m = new TInputLine(R(19, y, 73, y + 1), dlugosc);
    s->Insert(m);
    s->Insert(new TPageLabel(R(1, y, 19, y + 1), QStringLiteral("Tekst na margin.:"), m));
    return m;
}

template <class F>
bool Uruchom(TParametryProgramu& parametry, TBlokDsk blok, int strona, const TUruchomWyglad& uruchom, F utworz)
{
    std::span<uint8_t> b = parametry.Blok(blok);
    std::vector<uint8_t> rekord(b.begin(), b.end());
    // The record opens with the page control's 16-bit index, low byte first, so these two bytes
    // pick the opening tab. Any other value, such as -1 or 4, keeps the index stored in the
    // section.
    if (strona >= 0 && strona <= 3) {
        rekord[0] = uint8_t(strona);
        rekord[1] = 0;
    }
    TDialog* d = utworz();
    d->SetData(rekord.data());
    // Stays cmCancel when there is neither a runner nor an Application; the dialog is then freed
    // here and the caller gets false.
    uint32_t wynik = cmCancel;
    if (uruchom)
        wynik = uruchom(d, rekord.data(), rekord.size());
    else if (Application)
        wynik = Application->ExecuteDialog(d, rekord.data(), rekord.size());
    else
        d->Free();
    if (wynik != cmOK)
        return false;
    // The span was taken before the dialog ran, so the section must not be moved or resized in the
    // meantime. The copy includes the tab index, which is how the last page shown is remembered.
    std::memcpy(b.data(), rekord.data(), rekord.size());
    parametry.SetZmieniony(true);
    return true;
}

class TWygladR274 : public TInterfacedObject, public virtual IRvAppWygladDialog {
    HB_CLASS(TWygladR274, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    bool Execute(TParametryProgramu& parametry, uint16_t, int strona) override { return RvWygladR274(parametry, strona); }
};

class TWygladR28 : public TInterfacedObject, public virtual IRvAppWygladDialog {
    HB_CLASS(TWygladR28, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    bool Execute(TParametryProgramu& parametry, uint16_t, int strona) override { return RvWygladR28(parametry, strona); }
};

}  // namespace

// Empty text, text that is not a number and a number beyond 32 bits are all stored as 0. Writing
// byte by byte keeps the order independent of the machine: 300 becomes 2C 01 00 00 and -5 becomes
// FB FF FF FF.
void TWartoscLiczbowa::GetData(void* rec)
{
    bool ok = false;
    const int32_t v = Data.trimmed().toInt(&ok);
    const int32_t w = ok ? v : 0;
    auto* p = static_cast<uint8_t*>(rec);
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(uint32_t(w) >> (8 * i));
}

// Reassembles the bytes unsigned and converts to signed only at the end, so FB FF FF FF reads back
// as -5.
void TWartoscLiczbowa::SetData(const void* rec)
{
    const auto* p = static_cast<const uint8_t*>(rec);
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= uint32_t(p[i]) << (8 * i);
    Data = QString::number(int32_t(v));
    SelectAll(true);
}

void TOpcjeWykluczajace::Press(int item)
{
    TCheckBoxes::Press(item);
    const uint32_t a = 1u << FA, b = 1u << FB;
    // The base class has already toggled the item, so both bits set means a conflict. With FA = 1
    // and FB = 2, pressing item 2 on value 3 gives 7, and clearing bit 1 leaves 5. Both items may
    // be off together.
    if ((Value & a) && (Value & b))
        Value &= ~(item == FA ? b : a);
    DrawView();
}

// ---------------------------------------------------------------- R27

TWygladR274Dialog::TWygladR274Dialog() : TWygladDialog(R(0, 0, 75, 20), QStringLiteral("Wygląd R27(4)"))
{
    Options |= ofCentered;
    HelpCtx = 571;
    std::vector<tv::TCollection*> strony;
    // The number is the highest page index, so 4 gives the five collections used below.
    NewPageCollections(strony, 4);
    static const std::vector<const char*> wiersze = {"Obsługa plan.", "Tabela 1",     "Kol:2 4 5 i 6",
                                                     "Numer wagonu",  "Stanowisko",   "Nr zawiadom.",
                                                     "Punkt ładun.",  "Stacja"};
    for (int page : {0, 1, 3}) {
        tv::TCollection* s = strony[size_t(page)];
        Wiersze(s, wiersze, 9, 3);
        Przesuniecia(s, 12);
        // Seventeen hidden inputs of 4 bytes and one of 5 carry 73 bytes of the section; they must
        // stay between the shifts and the margin text.
        for (int i = 0; i < 17; ++i)
            wyglad::Ukryte(s, 3);
        wyglad::Ukryte(s, 4);
        Margines(s, 14, page == 0 ? 100 : 50);
        // Items 1 and 2 exclude each other; item 0 is independent of them.
        s->Insert(new TOpcjeWykluczajace(R(48, 3, 73, 6), Lista({"Drukuj ilość wagonów", "próżnych", "ładownych"}), 1, 2));
    }
    {
        tv::TCollection* s = strony[2];
        wyglad::Czysta(s, 3);
        wyglad::Ukryte(s, 4);
        s->Insert(new TCheckBoxes(R(36, 3, 73, 5), Lista({"Drukuj ilość wagonów", "Drukuj ilość próżnych"})));
        Margines(s, 13, 50);
    }
    {
        tv::TCollection* s = strony[4];
        s->Insert(new TCheckBoxes(R(2, 3, 60, 8),
                                  Lista({"Za~p~isuj numer R27 podczas wydruku", "~O~bliczaj długość składu",
                                         "Obsługi ~r~ozszerzone", "Drukuj sygnaturę PKP (tylko druk graficzny)",
                                         "Nadruk: Rejestr BDO"})));
        auto* f = new TRadioButtons(R(14, 10, 50, 11), Lista({"Wzór PKP S.A. 2728-051-11"}));
        s->Insert(f);
        s->Insert(new TPageLabel(R(2, 10, 14, 11), QStringLiteral("~F~ormularz:"), f));
    }
    // The pages add up to 220, 170, 66, 170 and 4 bytes; with the 2 bytes of the tab index that
    // makes the 632 of the section.
    wyglad::Zakladki(this, strony, wyglad::kArkuszeIDodatki, 74, 16);
    wyglad::Przyciski(this, 17);
    SelectNext(false);
}

// ---------------------------------------------------------------- R28

TWygladR28Dialog::TWygladR28Dialog() : TWygladDialog(R(0, 0, 75, 22), QStringLiteral("Wygląd R28(1)"))
{
    Options |= ofCentered;
    HelpCtx = 571;
    std::vector<tv::TCollection*> strony;
    NewPageCollections(strony, 3);
    static const std::vector<const char*> wiersze = {"Obsługa plan.", "Tabela 1",    "Stanowisko", "Tabela 2",
                                                     "Numer wagonu",  "Masa towaru", "Pozostałe"};
    for (int page : {0, 1, 3}) {
        tv::TCollection* s = strony[size_t(page)];
        // Seven labels for ten rows leave the last three rows disabled.
        Wiersze(s, wiersze, 10, 3);
        Przesuniecia(s, 14);
        for (int i = 0; i < 11; ++i) {
            TInputLine* in = wyglad::Ukryte(s, 3);
            // Registered so that the page's defaults can fill these inputs although the user never
            // sees them.
            AddDefault(page, in);
        }
        wyglad::Ukryte(s, 4);
        Margines(s, 16, page == 0 ? 100 : 50);
        s->Insert(new TCheckBoxes(R(48, 3, 73, 8), Lista({"Drukuj ilość wagonów", "próżnych", "ładownych",
                                                          "Obsługi rozszerzone", "Nadruk: Rejestr BDO"})));
    }
    {
        tv::TCollection* s = strony[2];
        AddDefault(2, wyglad::Czysta(s, 3));
        wyglad::Ukryte(s, 4);
        s->Insert(new TCheckBoxes(R(36, 3, 73, 6), Lista({"Drukuj ilość wagonów", "Drukuj ilość próżnych",
                                                          "Drukuj ilość ładownych"})));
        Margines(s, 13, 50);
    }
    wyglad::Zakladki(this, strony, wyglad::kArkusze, 74, 18);
    wyglad::Przyciski(this, 19);
    SelectNext(false);
}

bool RvWygladR274(TParametryProgramu& parametry, int strona, const TUruchomWyglad& uruchom)
{
    return Uruchom(parametry, bdWidokR274, strona, uruchom, [] { return new TWygladR274Dialog; });
}

bool RvWygladR28(TParametryProgramu& parametry, int strona, const TUruchomWyglad& uruchom)
{
    return Uruchom(parametry, bdWidokR28, strona, uruchom, [] { return new TWygladR28Dialog; });
}

// Each request to the container creates a new service object, which holds no state of its own.
void RegisterRvWygladR27()
{
    GlobalContainer().RegisterFactory<IRvAppWygladDialog>([] { return IPtr<IRvAppWygladDialog>(new TWygladR274); },
                                                          RvWygladDialogId(17));
    GlobalContainer().RegisterFactory<IRvAppWygladDialog>([] { return IPtr<IRvAppWygladDialog>(new TWygladR28); },
                                                          RvWygladDialogId(18));
}
