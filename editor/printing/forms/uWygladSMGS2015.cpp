/*
 * Builds the two SMGS 2015 appearance dialogs and runs each over its own section of the program
 * parameters. A constructor fills one collection per tab, joins them through Zakladki and then
 * adds what sits outside the tabs. The Rv functions pass a new dialog to Uruchom with the
 * section's identifier, the opening page and the page count. Since the section is read and written
 * through the controls in insertion order, adding, moving or resizing a control changes how stored
 * settings are read.
 */
#include "editor/printing/forms/uWygladSMGS2015.h"

#include "editor/model/uRvParametry.h"
#include "editor/printing/forms/uWygladCIM.h"
#include "editor/printing/forms/uWygladPomoc.h"
#include "textui/Controls.h"
#include "textui/PageCtrl.h"

#include <algorithm>
#include <cstring>

using namespace tv;
using namespace wyglad;

// Clears the whole field first, so a short text leaves no remains of a longer one. With a limit of
// 80 that is 4 + 2 * 80 = 164 bytes, which the caller's buffer must hold whatever the text's
// length.
void TTekstUtf16Input::GetData(void* rec)
{
    auto* b = static_cast<uint8_t*>(rec);
    std::memset(b, 0, size_t(DataSize()));
    const QString t = Data.left(FZnaki);
    const uint32_t n = uint32_t(t.size());
    std::memcpy(b, &n, 4);
    for (int i = 0; i < int(n); ++i) {
        const char16_t c = t[i].unicode();
        // Low byte first: "ł" (U+0142) is stored as 42 01.
        b[4 + 2 * i] = uint8_t(c & 0xFF);
        b[5 + 2 * i] = uint8_t(c >> 8);
    }
}

void TTekstUtf16Input::SetData(const void* rec)
{
    const auto* b = static_cast<const uint8_t*>(rec);
    uint32_t n = 0;
    std::memcpy(&n, b, 4);
    // Capping the stored length keeps the loop inside the field: 200 becomes 80, and the last byte
    // read is at offset 163.
    n = std::min<uint32_t>(n, uint32_t(FZnaki));
    QString t;
    for (uint32_t i = 0; i < n; ++i)
        t += QChar(char16_t(b[4 + 2 * i] | (b[5 + 2 * i] << 8)));
    Data = t;
    SelectAll(true);
    DrawView();
}

TWygladSMGS2015Dialog::TWygladSMGS2015Dialog() : TWygladDialog(R(0, 0, 81, 22), QStringLiteral("Wygląd listu SMGS 2015"))
{
    Options |= ofCentered;
    std::vector<tv::TCollection*> strony;
    NewPageCollections(strony, 1);
    {
        tv::TCollection* s = strony[0];
        Siatka(s, 1, 3,
               {"1. Nadawca", "2. Stacja nadania", "3. Oświadczenia", "4. Odbiorca", "5. Stacja przeznacz.",
                "7. Numer wagonu", "15. Towar", "21. Spos. ust. masy", "23. Opłacanie należ.", "24. Dokum. załączone",
                "Pozostałe"},
               14, {12, 13, 14}, {12, 13, 14});
        // the shifts' defaults: text 10190
        Przesuniecia(s, 1, 17, this, 0);
        Tekst(s, 42, 17, 78, 100, QStringLiteral("Tekst na margin.:"));
        // Drawn near the top but inserted after the margin text, because the record follows
        // insertion and not screen position.
        auto* drukuj = new TRadioButtons(R(64, 4, 78, 6), Lista({"~1~", "1+~4~"}));
        s->Insert(drukuj);
        s->Insert(new TPageLabel(R(64, 3, 78, 4), QStringLiteral("Drukuj:"), drukuj));
    }
    {
        tv::TCollection* s = strony[1];
        auto* o = new TCheckBoxes(R(3, 4, 45, 6), Lista({"Sumowanie dla rubryk 17 i 18", "Formatowanie numerów wagonów"}));
        s->Insert(o);
        s->Insert(new TPageLabel(R(2, 3, 30, 4), QStringLiteral("Au~t~omatyczna edycja"), o));
        // Holds its place in the record between the check boxes and the carrier; without it the
        // carrier's length would be read from the wrong offset.
        s->Insert(new TBajtyUkryte(2));
        auto* p = new TTekstUtf16Input(R(24, 8, 78, 9), 80);
        s->Insert(p);
        s->Insert(new TPageLabel(R(2, 8, 23, 9), QStringLiteral("Domyślny przewoźnik:"), p));
    }
    Zakladki(this, strony, {" DezadaRira ", " Dodatki "}, 80, 19);
    // Belongs to the dialog and not to a tab, so its data comes after that of both pages.
    Insert(new TCheckBoxes(R(42, 18, 79, 19), Lista({"Konwertuj ze starego SMGS"})));
    Przyciski(this, 19);
    SelectNext(false);
}

TWygladSMGS2015AnnexDialog::TWygladSMGS2015AnnexDialog()
    : TWygladDialog(R(0, 0, 62, 18), QStringLiteral("Wygląd Załącznika do listu SMGS 2015"))
{
    Options |= ofCentered;
    std::vector<tv::TCollection*> strony;
    NewPageCollections(strony, 1);
    {
        tv::TCollection* s = strony[0];
        Siatka(s, 1, 3, {"Numer wagonu", "Rubryki picą", ""}, 3, {1, 2, 3}, {3});
        s->Insert(new TPageText(R(2, 7, 12, 8), QStringLiteral("Odstępy:")));
        // the spacing's default: text 10180
        AddDefault(0, Odstep(s, 12, 7, 255, QStringLiteral("0:")));
        Tekst(s, 1, 10, 60, 100, QStringLiteral("Tekst na margin.:"));
    }
    {
        tv::TCollection* s = strony[1];
        auto* o = new TCheckBoxes(R(3, 4, 58, 5), Lista({"Dolicz masę z 2. linii rubryki 18. do sumy brutto"}));
        s->Insert(o);
        s->Insert(new TPageLabel(R(2, 3, 30, 4), QStringLiteral("Au~t~omatyczna edycja"), o));
    }
    Zakladki(this, strony, {" DezadaRira ", " Dodatki "}, 61, 14);
    Przyciski(this, 15);
    SelectNext(false);
}

bool RvWygladSMGS2015(TParametryProgramu& parametry, int strona, const TUruchomWyglad& uruchom)
{
    return Uruchom(parametry, bdWidokSMGS2015, strona, 2, new TWygladSMGS2015Dialog, uruchom);
}

bool RvWygladSMGS2015Annex(TParametryProgramu& parametry, int strona, const TUruchomWyglad& uruchom)
{
    return Uruchom(parametry, bdWidokSMGS2015Annex, strona, 2, new TWygladSMGS2015AnnexDialog, uruchom);
}

void RegisterRvWygladSMGS2015()
{
    // A function pointer carries no default arguments, so whoever calls through it must pass
    // uruchom too.
    Zarejestruj(9, &RvWygladSMGS2015);
    Zarejestruj(10, &RvWygladSMGS2015Annex);
}
