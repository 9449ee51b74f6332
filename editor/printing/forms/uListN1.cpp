/*
 * Prints domestic consignment notes on pre-printed sheets or on blank paper, numbers them and
 * fills them from wagon weighings. On a sheet, DrukujKopie works down the form: Na and NaSep put
 * single fields at a column picked by sheet kind, and Odstep and LF1 move on between them, so the
 * order of the calls is the layout. Fonts, spacings and columns hang on shared settings: the sheet
 * kind, the section behind Widok() and the layout number from Wzor(). Blank paper takes another
 * path, filling a text template afresh for every note. Numbering works on the last field of group
 * 1012, which NumerListu reads and WpiszNumer writes.
 */
#include "editor/printing/forms/uListN1.h"

#include "editor/model/uRvParametry.h"
#include "editor/model/uRvTekstUtils.h"
#include "editor/printing/forms/uLeglN.h"
#include "framework/HbExcept.h"
#include "framework/HbFileUtils.h"
#include "platform/os/KnownFolders.h"
#include "platform/di/Container.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Misc.h"
#include "textui/App.h"
#include "textui/Controls.h"
#include "textui/DialogBuild.h"
#include "textui/MsgBox.h"
#include "textui/NumInputLine.h"

#include <QFile>
#include <cmath>

using namespace tv;

namespace {

// Reads the whole trimmed text as a number: " 12 " gives 12, while an empty text or "12a" gives
// domyslna. Callers choose the fallback that suits them, 200 for a spacing and 0 for a count.
int Num(const QString& t, int domyslna)
{
    bool ok = false;
    const int v = t.trimmed().toInt(&ok);
    return ok ? v : domyslna;
}

// Removes every occurrence of each character in znaki; t is taken by value, so the caller's text
// stays as it was.
QString BezZnakow(QString t, const QString& znaki)
{
    for (QChar c : znaki)
        t.remove(c);
    return t;
}

// A range that also accepts an empty box (no unit rows).
class TZakresLubPuste : public TRangeValidator {
public:
    using TRangeValidator::TRangeValidator;
    // The empty text is let through before the range test; DrukujWagon later reads it as 0 unit
    // rows.
    bool IsValid(const QString& text) override { return text.trimmed().isEmpty() || TRangeValidator::IsValid(text); }
};

}  // namespace

// Inside the constructor WierszyNaDokument() resolves to this class's own version, so the box
// accepts 0 to 4. The cast leaves the box alone when the element has no view or one of another
// type.
TListN1::TListN1(bool reList, std::unique_ptr<TRvDokSkoroszyt> workbook, IPtr<IRvDocumentPrintStructures> printStructures)
    : TImpLN(reList, std::move(workbook), std::move(printStructures))
{
    // field 1049 holds how many of the last wagon rows are unit rows
    if (auto* v = dynamic_cast<TInputLine*>(ElemViewAt(1049, 1)))
        v->SetValidatorChecked(new TZakresLubPuste(0, WierszyNaDokument()));
}

void TListN1::Done()
{
    TLeglNZamknij(*this);
    TImpLN::Done();
}

// ---------------------------------------------------------------- section

int TListN1::Zakladka() const
{
    // The section getters below switch on this number. Kinds without a case of their own,
    // raGraphic among them, share tab 1 with raBD.
    switch (RodzajWydruku()) {
    case raPKP: return 2;
    case raClean: return 3;
    case raUser: return 4;
    default: return 1;
    }
}

TWidokLP TListN1::Widok() const
{
    // Without program parameters the view lies over a zeroed buffer. The buffer is static because
    // the view is built on a span of it and is used after this method has returned.
    static std::array<uint8_t, 775> pusty{};
    auto* p = const_cast<TParametryProgramu*>(Parametry());
    return p ? p->WidokLP() : TWidokLP(std::span<uint8_t>(pusty));
}

// Groups count from 1 and table entries from 0, so group 12 reads entry 11. Tab 3 holds one value
// for all groups; on the other tabs a group above 12 has no attributes.
uint16_t TListN1::AtrybutyGrupy(int32_t grupa)
{
    if (grupa <= 0)
        return 0;
    const TWidokLP w = Widok();
    switch (Zakladka()) {
    case 2: return grupa <= 12 ? w.U16(TWidokLP::Atrybuty2, grupa - 1) : 0;
    case 3: return w.U16(TWidokLP::Atrybuty3);
    case 4: return grupa <= 12 ? w.U16(TWidokLP::Atrybuty4, grupa - 1) : 0;
    default: return grupa <= 12 ? w.U16(TWidokLP::Atrybuty1, grupa - 1) : 0;
    }
}

// Gives the font as stored, counted from 0, whereas CzcionkaPola returns it plus 1. Groups above
// 12 get font 2, except on tab 3, where one font serves all groups.
int32_t TListN1::CzcionkaGrupy(int32_t grupa)
{
    if (grupa <= 0)
        return TImpLN::CzcionkaGrupy(grupa);
    const TWidokLP w = Widok();
    uint16_t f = 2;
    switch (Zakladka()) {
    case 2: f = grupa <= 12 ? w.U16(TWidokLP::Czcionki2, grupa - 1) : 2; break;
    case 3: f = w.U16(TWidokLP::Czcionki3); break;
    case 4: f = grupa <= 12 ? w.U16(TWidokLP::Czcionki4, grupa - 1) : 2; break;
    default: f = grupa <= 12 ? w.U16(TWidokLP::Czcionki1, grupa - 1) : 2; break;
    }
    // Only the low seven bits are the font number: a stored 0x82 gives font 2.
    return f & 0x7F;
}

// Spacing indices run from 1 to 27. An index outside them leaves t empty, and Num turns that, like
// any text that is no number, into 200. Tab 3 has a single spacing, returned whatever the index.
int32_t TListN1::WartoscOdstepu(int32_t indeks)
{
    const TWidokLP w = Widok();
    QString t;
    switch (Zakladka()) {
    case 2: t = indeks >= 1 && indeks <= 27 ? w.Tekst(TWidokLP::Odstepy2, indeks - 1) : QString(); break;
    case 3: t = w.Tekst(TWidokLP::Odstepy3); break;
    case 4: t = indeks >= 1 && indeks <= 27 ? w.Tekst(TWidokLP::Odstepy4, indeks - 1) : QString(); break;
    default: t = indeks >= 1 && indeks <= 27 ? w.Tekst(TWidokLP::Odstepy1, indeks - 1) : QString(); break;
    }
    return Num(t, 200);
}

QString TListN1::TekstMarginesu() const
{
    const TWidokLP w = Widok();
    switch (Zakladka()) {
    case 2: return w.Tekst(TWidokLP::Zezwolenie2);
    case 3: return w.Tekst(TWidokLP::Zezwolenie3);
    case 4: return w.Tekst(TWidokLP::Zezwolenie4);
    default: return w.Tekst(TWidokLP::Zezwolenie1);
    }
}

int TListN1::Wzor() const
{
    // Layout 3 has its own columns in the wagon rows and in the lower table; layout 0 matters in
    // DrukujRegon.
    return Widok().U16(TWidokLP::Formularz);
}

// Returns the field's font code, which is the group's font plus 1. The length is written just in
// the cases that limit it and otherwise keeps the caller's value.
int32_t TListN1::CzcionkaPola(int32_t grupa, int32_t nrWGr, int32_t, TRvDokDane*, int32_t& length)
{
    if (RodzajWydruku() == raGraphic)
        return 4;
    auto klasa = [this](int rg) { return CzcionkaGrupy(rg) + 1; };
    switch (grupa) {
    case 1000: return klasa(nrWGr <= 3 ? 1 : 4);
    case 1006: return klasa(4);
    case 1003: {
        // the consignor's lines end before the consignee's box (column 83):
        // its columns (pica condensed) in characters of the group's font
        const TRodzajWydruku r = RodzajWydruku();
        // The box is 43 columns wide on the default sheet, 44 on PKP and 42 on the user form. The
        // factors convert condensed columns to characters of the chosen font: for 43 columns, code
        // 1 gives 43 * 7 / 12 = 25 characters, code 2 gives 30, code 4 gives 50 and any other code
        // the full 43.
        const int kolumny = 83 - (r == raPKP ? 39 : r == raUser ? 41 : 40);
        const int k = klasa(2);
        length = k == 1 ? kolumny * 7 / 12 : k == 2 ? kolumny * 7 / 10 : k == 4 ? kolumny * 7 / 6 : kolumny;
        return k;
    }
    case 1004: return klasa(3);
    case 1007: return klasa(5);
    case 1008: return klasa(6);
    // The same split as in DrukujKopie, which prints fields 2, 3 and 6 with group 10 and the rest
    // with group 7.
    case 1009: return klasa(nrWGr == 2 || nrWGr == 3 || nrWGr == 6 ? 10 : 7);
    case 1018:
        if (Wzor() == 3)
            return klasa(12);
        // Outside layout 3 the text starts at column 65, so 27 condensed characters end at column
        // 91, ahead of field 1019 at 95 or 94.
        length = 27;
        return 3;
    case 1024:
        if (Wzor() == 3)
            return klasa(12);
        length = 20;
        return 3;
    case 1043: case 1044: case 1045: case 1046: case 1047: return klasa(12);
    case 1021: case 1051: return WalekSzeroki() ? klasa(10) : 0;
    case 1002: case 1010: case 1019: case 1020: case 1027: case 1028: case 1029: return klasa(10);
    default: return klasa(9);
    }
}

// ---------------------------------------------------------------- the print on a pre-printed sheet

void TListN1::Na(TRvDokDane& d, int grupa, int nr, int bd, int pkp, int user, int rg)
{
    // the layout of the kind decides which boxes a note has; a box line
    // without a field of its own may still carry a line of a multi-line one
    if (!Pole(grupa, nr)) {
        // A position that has neither a field nor a further line prints nothing. The vertical
        // steps are separate calls, so the rest of the note keeps its place.
        if (MaDalszaLinie(&d, grupa, nr)) {
            UstawKolumne(bd, pkp, user);
            DrukujDalszaLinie(&d, grupa, nr, rg);
        }
        return;
    }
    UstawKolumne(bd, pkp, user);
    DrukujPole(&d, grupa, nr, rg);
}

void TListN1::NaSep(TRvDokDane& d, int grupa, int nr, int bd, int pkp, int user, int rg, int sepCzcionka, int sepIlosc)
{
    // Unlike Na, this makes no attempt at a further line of a multi-line field: a missing field is
    // simply skipped.
    if (!Pole(grupa, nr))
        return;
    UstawKolumne(bd, pkp, user);
    DrukujPoleSep(&d, grupa, nr, rg, sepCzcionka, sepIlosc);
}

void TListN1::DrukujNaFormularzu(TRodzajDruku sposob)
{
    IPtr<IRvPrintQueue> q = Kolejka();
    const int lewy = LewyMargines();
    q->InsertClearBuffer();
    q->InsertBiDirectional();
    q->InsertPicaCondensed();
    DlugoscStrony(8, ltCale);
    q->InsertMarginLeft(uint8_t(lewy));
    // The margin is a byte and wraps at 256: a left margin of 70 gives 262, stored as 6.
    // MarginesPrawy uses the same formula and has to change along with this one.
    q->InsertMarginRight(uint8_t((lewy + 192) % 256));
    q->InsertPicaCondensed();
    const int ilosc = Documents()->GetCount();
    DrukujWybrane(sposob, [&](TRvDokDane& d, int i) {
        DlugoscStrony(8, ltCale);
        UstawGore(100);
        // Printing just the current note numbers it 1; otherwise the number follows the position
        // in the run. The total passed on is the document count plus one.
        DrukujKopie(d, sposob == rdBiezacy ? 1 : i + 1, ilosc + 1, sposob);
        KoniecKopii(false);
        q->InsertClearBuffer();
    });
    // The copies above are only gathered in the queue; it is processed once, after the last of
    // them.
    PrintManager()->ProcessData();
}

void TListN1::DrukujKopie(TRvDokDane& d, int numer, int razem, TRodzajDruku sposob)
{
    const TRodzajWydruku rodzaj = RodzajWydruku();
    const bool bd = rodzaj == raBD;
    const bool pkp = rodzaj == raPKP;
    const int f9 = CzcionkaGrupy(9);
    // When group 9 has font 0, the station fields are printed with group 11 instead. On the
    // default sheet their column also depends on that font: 57 for font 0, 59 for font 1 and 61
    // for the others.
    const int rg9 = f9 == 0 ? 11 : 9;
    auto stacjaNadania = [&](int nr) {
        if (f9 == 0)
            Na(d, 1012, nr, 57, 58, 56, rg9);
        else if (f9 == 1)
            Na(d, 1012, nr, 59, 58, 56, rg9);
        else
            Na(d, 1012, nr, 61, 58, 56, rg9);
    };
    // 1
    Na(d, 1011, 1, 60, 62, 60, 9);
    Odstep(2);
    // 2
    if (sposob == rdWszystkie && DrukujNumeryEgzemplarzy()) {
        UstawKolumne(5, 5, 5);
        DrukujTekstCaly(TekstNumeruEgzemplarza(numer, razem), 10, true);
    }
    // 3
    stacjaNadania(1);
    Na(d, 1000, 1, 103, 105, 103, 1);
    Odstep(3);
    // 4, 5
    Na(d, 1010, 1, 97, 97, 97, 10);
    Odstep(4);
    Na(d, 1013, 1, 5, 5, 5, 9);
    LF1();
    // 6, 7
    stacjaNadania(2);
    Na(d, 1000, 2, 103, 105, 103, 1);
    Odstep(5);
    stacjaNadania(3);
    Na(d, 1000, 3, 103, 105, 103, 1);
    Odstep(6);
    // 8, 9
    Na(d, 1013, 2, 5, 5, 5, 9);
    LF1();
    Na(d, 1010, 2, 88, 88, 88, 10);
    Odstep(7);
    // 10, 11
    Na(d, 1012, 4, 67, 67, 65, rg9);
    Odstep(8);
    Na(d, 1000, 4, 98, 98, 103, 4);
    Odstep(9);
    // 12, 13
    Na(d, 1003, 1, 40, 39, 41, 2);
    Odstep(10);
    Na(d, 1003, 2, 40, 39, 41, 2);
    Na(d, 1004, 1, 83, 83, 83, 3);
    Odstep(10);
    // 14
    NaSep(d, 1002, 3, 2, 2, 2, 10, 1, 2);
    LF1();
    // 15-18
    for (int i = 0; i < 4; ++i) {
        Na(d, 1003, 3 + i, 40, 39, 41, 2);
        Na(d, 1004, 2 + i, 83, 83, 83, 3);
        Odstep(11 + i);
    }
    // 19
    if (!pkp) {
        NaSep(d, 1002, 1, 4, 3, 4, 10, 2, 1);
        NaSep(d, 1002, 2, 29, 27, 26, 10, 2, 1);
        Na(d, 1004, 6, 83, 83, 83, 3);
        Odstep(15);
    } else {
        Na(d, 1004, 6, 83, 83, 83, 3);
        Odstep(15);
        NaSep(d, 1002, 1, 4, 3, 4, 10, 2, 1);
        NaSep(d, 1002, 2, 29, 27, 26, 10, 2, 1);
    }
    // 20
    DrukujRegon(d);
    Odstep(16);
    // 21
    Na(d, 1053, 1, 40, 40, 40, 9);
    Na(d, 1054, 1, 45, 45, 45, 9);
    if (Wzor() == 3)
        Na(d, 1005, 1, 97, 97, 97, 10);
    else
        Na(d, 1005, 1, 90, 90, 92, 10);
    Odstep(17);
    // 22-25
    for (int j = 1; j <= 4; ++j) {
        DrukujWagon(d, j);
        Odstep(j < 4 ? 18 : 19);
    }
    // 26, 27
    Na(d, 1009, 1, 12, 14, 13, 7);
    Na(d, 1009, 2, 46, 46, 47, 10);
    Odstep(20);
    // DrukujTabele2 ends with a spacing of its own, so no Odstep follows these calls. Adding one
    // would shift everything below.
    DrukujTabele2(d, 1);
    // 28, 29
    Na(d, 1009, 3, 7, 7, 8, 10);
    Na(d, 1009, 4, 30, 33, 30, 7);
    LF1();
    DrukujTabele2(d, 2);
    // 30, 31
    if (bd) {
        Na(d, 1009, 5, 9, 10, 10, 7);
        Na(d, 1009, 6, 46, 46, 47, 10);
        Odstep(23);
        DrukujTabele2(d, 3);
    } else {
        DrukujTabele2(d, 3);
        Na(d, 1009, 5, 9, 10, 10, 7);
        Na(d, 1009, 6, 46, 46, 47, 10);
        Odstep(23);
    }
    DrukujTabele2(d, 4);
    // 32-40
    Na(d, 1008, 1, 56, 56, 56, 6);
    Odstep(26);
    for (int n = 2; n <= 9; ++n) {
        Na(d, 1008, n, 1, 4, 3, 6);
        Odstep(n < 9 ? 26 : 27);
    }
    // 41
    if (DrukujMargines()) {
        QString t = TekstMarginesu();
        if (WydrukiTestoweProgramu())
            LiniaInformacyjna(t);
        UstawKolumne(58, 70, 70);
        Kolejka()->InsertPicaCondensed();
        DrukujLancuch(t);
        // Just the carriage goes back here; the paper feed at the end of the copy is left to
        // KoniecKopii.
        Kolejka()->InsertCR();
    }
}

void TListN1::DrukujRegon(TRvDokDane& d)
{
    if (!Pole(1003, 7))
        return;
    // The separators are removed so that the length below counts just the number's own characters.
    // The field is printed as it stands in the branches that use DrukujPole or DrukujPoleSep.
    const QString regon = BezZnakow(TekstPola(d, 1003, 7), QStringLiteral(" -./"));
    const bool bd = RodzajWydruku() == raBD;
    const bool czternascie = Widok().U16(TWidokLP::Regon) == 1;
    // A short number on PKP and user sheets is printed from the stripped text. A longer one falls
    // to the next branch, as does any number on the default sheet unless the Regon setting is 1.
    if (!bd && regon.size() <= 9) {
        UstawKolumne(55, 57, 57);
        DrukujTekst(regon, 10, 1);
    } else if (!bd || !czternascie) {
        UstawKolumne(56, 57, 57);
        DrukujPole(&d, 1003, 7, 10);
    } else if (Wzor() == 0) {
        UstawKolumne(48, 48, 48);
        DrukujPoleSep(&d, 1003, 7, 11, 2, 1);
    } else {
        UstawKolumne(39, 39, 39);
        QString t = regon;
        // Up to nine characters are filled with zeros on the right to fourteen: "123456789"
        // becomes "12345678900000". An empty number stays empty, and one of ten or more characters
        // is left as it is.
        if (!t.isEmpty() && t.size() <= 9)
            t = t.leftJustified(14, u'0');
        DrukujTekst(t, 10, 1);
    }
}

void TListN1::DrukujWagon(TRvDokDane& d, int j)
{
    // The clamp keeps a stored count outside 0 to 4 from upsetting the row test below; an empty or
    // unreadable field counts as 0.
    const int n = std::clamp(Num(TekstPola(d, 1049, 1), 0), 0, 4);
    const bool wzor3 = Wzor() == 3;
    UstawKolumne(2, 2, 2);
    // Unit rows take the last places: with n = 1 only row 4 is one, with n = 4 all four are. A
    // positive number in 1048 selects the five separate columns 1043 to 1047; otherwise the row is
    // the single text 1042. Either way the wagon columns are skipped.
    if (j > 4 - n) {
        if (Num(TekstPola(d, 1048, 1), 0) > 0) {
            Na(d, 1043, j, 3, 3, 1, 12);
            Na(d, 1044, j, 8, 8, 6, 12);
            Na(d, 1045, j, 19, 19, 17, 12);
            Na(d, 1046, j, 43, 43, 41, 12);
            Na(d, 1047, j, 52, 52, 50, 12);
        } else {
            Na(d, 1042, j, 2, 2, 2, 4);
        }
        return;
    }
    // With font 0 in group 4 some starting columns move one to the left, here and for the middle
    // digit of the load limit.
    const bool pica4 = CzcionkaGrupy(4) == 0;
    Na(d, 1030, j, 2, 2, 2, 8);
    if (pica4)
        Na(d, 1031, j, 7, 8, 7, 8);
    else
        Na(d, 1031, j, 8, 8, 7, 8);
    Na(d, 1032, j, 17, 17, 17, 8);
    Na(d, 1033, j, 35, 35, 35, 8);
    if (pica4)
        Na(d, 1015, j, 39, 39, 39, 4);
    else
        Na(d, 1015, j, 40, 40, 40, 4);
    // the load limit character by character, a comma after the second of
    // three digits
    const QString granica = TekstPola(d, 1016, j);
    // Three digits stand for a value with one decimal: "205" prints as 20,5. Texts of another
    // length, or with a character that is no digit, get no comma, and characters after the third
    // are not printed.
    const bool przecinek = granica.size() == 3 && std::all_of(granica.begin(), granica.end(), [](QChar c) { return c.isDigit(); });
    const int kolumny[3] = {51, pica4 ? 53 : 54, 57};
    for (int c = 0; c < 3 && c < granica.size(); ++c) {
        UstawKolumne(kolumny[c], kolumny[c], kolumny[c]);
        const bool tutaj = c == 1 && przecinek;
        // The last argument is false for the digit that takes the comma, because the comma must
        // follow it directly; the carriage return then comes after the comma.
        DrukujTekstCaly(QString(granica[c]), 4, !tutaj);
        if (tutaj) {
            WybierzCzcionke(2);
            DrukujLancuch(QStringLiteral(","));
            Kolejka()->InsertCR();
        }
    }
    Na(d, 1017, j, 61, 61, 61, 12);
    if (wzor3)
        Na(d, 1018, j, 64, 64, 64, 12);
    else
        Na(d, 1018, j, 65, 65, 65, 12);
    if (Pole(1019, j)) {
        const QString t = TekstPola(d, 1019, j).trimmed();
        if (wzor3)
            UstawKolumne(102, 102, 100);
        else
            UstawKolumne(95, 95, 94);
        // More than six characters are printed as a plain field; a shorter text goes through
        // DrukujTekst with a last argument of 2. The column is set beforehand for both.
        if (t.size() > 6)
            DrukujPole(&d, 1019, j, 10);
        else if (!t.isEmpty())
            DrukujTekst(t, 10, 2);
    }
    if (Pole(1020, j)) {
        const QString t = TekstPola(d, 1020, j);
        // Counting digits alone lets blanks and separators in the field play no part in the choice
        // of format.
        QString cyfry;
        for (QChar c : t)
            if (c.isDigit())
                cyfry += c;
        if (cyfry.size() > 5) {
            if (wzor3)
                Na(d, 1020, j, 121, 122, 122, 10);
            else
                Na(d, 1020, j, 114, 115, 115, 10);
        } else if (!cyfry.isEmpty()) {
            // Going through a number drops leading zeros, and the padding keeps the units in the
            // same column: "00420" becomes "  420".
            QString liczba = QString::number(cyfry.toLongLong()).rightJustified(5, u' ');
            if (liczba.size() > 5)
                liczba = u'?' + liczba.right(4);
            const int k = wzor3 ? 120 : 113;
            UstawKolumne(k, k, k);
            DrukujTekst(liczba, 10, 2);
        }
    }
    // These two fields lie beyond column 128, so they are printed only when WalekSzeroki() holds;
    // CzcionkaPola likewise returns 0 for them when it does not.
    if (WalekSzeroki()) {
        if (Pole(1021, j) && !TekstPola(d, 1021, j).isEmpty()) {
            if (wzor3)
                UstawKolumne(136, 137, 137);
            else
                UstawKolumne(129, 130, 130);
            DrukujPoleSep(&d, 1021, j, 10, 2, 1);
        }
        const int k = wzor3 ? 171 : 164;
        NaSep(d, 1051, j, k, k, k, 10, 1, 1);
    }
}

void TListN1::DrukujTabele2(TRvDokDane& d, int k)
{
    const int f5 = CzcionkaGrupy(5);
    const bool wzor3 = Wzor() == 3;
    Na(d, 1022, k, 51, 52, 51, f5 == 0 ? 11 : 5);
    Na(d, 1023, k, 60, 58, 57, 12);
    // Picks a row of columns by the font of group 5; fonts above 2 use the third row, so each list
    // needs three entries. Within a row the order is default sheet, PKP, user. With font 1 outside
    // layout 3, field 1025 starts at column 97 on the default sheet.
    auto wgCzcionki = [&](int grupa, std::initializer_list<std::array<int, 3>> kolumny) {
        const auto& k3 = *(kolumny.begin() + std::clamp(f5, 0, 2));
        Na(d, grupa, k, k3[0], k3[1], k3[2], 5);
    };
    if (wzor3) {
        Na(d, 1024, k, 71, 76, 71, 12);
        wgCzcionki(1025, {{102, 98, 98}, {103, 98, 98}, {104, 100, 98}});
        wgCzcionki(1026, {{112, 107, 109}, {113, 107, 109}, {114, 109, 109}});
        Na(d, 1027, k, 126, 121, 119, 10);
    } else {
        Na(d, 1024, k, 73, 76, 71, 12);
        wgCzcionki(1025, {{96, 98, 98}, {97, 98, 98}, {98, 100, 98}});
        wgCzcionki(1026, {{106, 107, 109}, {107, 107, 109}, {108, 109, 109}});
        Na(d, 1027, k, 120, 121, 119, 10);
    }
    if (Pole(1028, k)) {
        // Null characters are taken out first because trimmed() does not treat them as white
        // space, and a field holding nothing else would count as filled.
        const QString t = BezZnakow(TekstPola(d, 1028, k), QString(QChar(0))).trimmed();
        if (!t.isEmpty()) {
            if (wzor3)
                UstawKolumne(131, 126, 126);
            else
                UstawKolumne(126, 126, 126);
            // On layout 3 a text of three or more characters changes to the font of group 12.
            DrukujTekstCaly(t, wzor3 && t.size() >= 3 ? 12 : 10, true);
        }
    }
    if (WalekSzeroki() && Pole(1029, k)) {
        const QString t = TekstPola(d, 1029, k).trimmed();
        if (!t.isEmpty()) {
            if (wzor3)
                UstawKolumne(136, 132, 132);
            else
                UstawKolumne(131, 132, 132);
            // On layout 3 a text of five or more characters is printed in one piece, without the
            // argument 2 used for shorter ones.
            if (!wzor3 || t.size() < 5)
                DrukujTekst(t, 10, 2);
            else
                DrukujTekstCaly(t, 10, true);
        }
    }
    // Spacing 23 is absent from the list because DrukujKopie uses it itself, around row 3.
    static const int odstepy[] = {21, 22, 24, 25};
    Odstep(odstepy[std::clamp(k, 1, 4) - 1]);
}

// ---------------------------------------------------------------- blank paper

void TListN1::DrukujNaCzystym(TRodzajDruku sposob)
{
    const QString plik = NativePath(THbFileNameMacroResolver::ResolveFileName(QStringLiteral("%APPDIR%\\Maski\\") + RvTekst(9058)));
    QString wzor;
    QFile f(plik);
    // The tests run in this order, so UtworzCzysty is called only once the template is open. If
    // any of them fails, the user gets a message and nothing has been queued.
    if (RvTekst(9058).isEmpty() || !f.open(QIODevice::ReadOnly) || !UtworzCzysty()) {
        ZwolnijCzysty();
        Powiadomienie(RvTekst(3033), mfError | mfOKButton);
        return;
    }
    wzor = QString::fromUtf8(f.readAll());
    IPtr<IRvPrintQueue> q = Kolejka();
    q->InsertClearBuffer();
    q->InsertBiDirectional();
    q->InsertPicaCondensed();
    q->InsertMarginRight(uint8_t((LewyMargines() + 134) % 256));
    DrukujWybrane(sposob, [&](TRvDokDane& d, int) {
        Odstep(1);
        // The template is loaded again for each note, because filling it in changes the lines and
        // the previous note's data would otherwise remain.
        WczytajCzysty(wzor);
        WypelnijCzysty(d);
        QStringList& linie = *Czysty();
        if (linie.size() >= 20 && linie[19].size() >= 53) {
            const bool sprawdz = !TekstPola(d, 1053, 1).isEmpty();
            const bool belka = !TekstPola(d, 1054, 1).isEmpty();
            QString znak = QStringLiteral("       ");
            // Field 1053 alone gives "sprawdz". An empty 1053 gives "z belki" even if 1054 is
            // empty too, and with both filled the place is blanked.
            if (sprawdz && !belka)
                znak = QStringLiteral("sprawdz");
            else if (!sprawdz)
                znak = QStringLiteral("z belki");
            linie[19].replace(46, 7, znak);
        }
        for (const QString& l : linie) {
            DrukujLancuch(RvTrimRight(l));
            q->InsertCRLF();
        }
        if (DrukujMargines()) {
            QString t = TekstMarginesu();
            if (WydrukiTestoweProgramu())
                LiniaInformacyjna(t);
            IdzDoKolumny(2);
            q->InsertPicaCondensed();
            DrukujLancuch(t);
            q->InsertCR();
        }
        KoniecKopii(false);
        q->InsertClearBuffer();
    });
    ZwolnijCzysty();
    PrintManager()->ProcessData();
}

// ---------------------------------------------------------------- commands

void TListN1::HandleEvent(TEvent& event)
{
    if (event.What == evCommand) {
        if (event.Command == cmKierunekR5) {
            WybierzKierunek();
            // Clearing the event before returning marks the command as handled; other events go on
            // to the base class.
            ClearEvent(event);
            return;
        }
        if (event.Command == cmNumerujListy) {
            NumerujListy();
            ClearEvent(event);
            return;
        }
    }
    TImpLN::HandleEvent(event);
}

void TListN1::GetCommands(TCommandSet& commands)
{
    // The base class fills the set first, so that the changes below have the last word.
    TImpLN::GetCommands(commands);
    commands.EnableCmd(cmNumerujListy);
    commands.DisableCmd(168);
    commands.DisableCmd(169);
    commands.DisableCmd(174);
}

void TListN1::WyczyscGrupe(int group)
{
    // Storing first puts what is on screen into the document, so the reload at the end brings back
    // the other edits and shows the blanked fields.
    StoreDocument();
    TRvDokDane* d = GetDokument();
    for (int k = std::min(3, GroupElemCount(group)); k >= 1; --k) {
        int index = 0;
        // The blanks fill the field's whole length. A group of fewer than three fields is cleared
        // as far as it goes, and fields after the third are kept.
        if (const TBuforElemInfo* e = FindElem(group, k, &index))
            d->SetStr(index, QString(e->Len, QLatin1Char(' ')));
    }
    LoadDocument();
}

void TListN1::WybierzKierunek()
{
    // The focused group decides which boxes are filled; with the focus elsewhere nothing happens.
    // The second box is offered only after the first call succeeds, and for group 1000 it also
    // needs bit 2 of the Inne setting.
    const int g = FocusedGroup();
    if (g == 1000) {
        if (WpiszKierunek(1, 1000, 1, 15, 3, 0, false, true) && (Widok().U16(TWidokLP::Inne) & 2))
            WpiszKierunek(2, 1011, 1, ElemLen(1011, 1), 1, 0, true, false);
    } else if (g == 1012) {
        if (WpiszKierunek(1, 1012, 2, ElemLen(1012, 2), 3, 0, false, true))
            WpiszKierunek(0, 1012, 1, ElemLen(1012, 1), 1, 0, true, false);
    }
}

// ---------------------------------------------------------------- numbering

int TListN1::NumerListu(const TRvDokDane& dokument) const
{
    const int n = GroupElemCount(1012);
    if (n <= 0)
        return -1;
    QString t;
    PobierzTekst(dokument, 1012, n, t);
    // Padding blanks and nulls go before the mask test, so the text WpiszNumer writes, such as "
    // 00042", reads back as 42. A text that fails the mask gives -1, which keeps it apart from the
    // valid number 0.
    t.remove(u' ');
    t.remove(QChar(0));
    if (!CheckMask(QStringLiteral("00000"), t))
        return -1;
    QString cyfry;
    for (QChar c : t)
        if (c.isDigit())
            cyfry += c;
    bool ok = false;
    const int v = cyfry.toInt(&ok);
    return ok ? v : -1;
}

void TListN1::WpiszNumer(TRvDokDane& dokument, int numer)
{
    const int n = GroupElemCount(1012);
    int index = 0;
    TBuforElemInfo* e = n > 0 ? FindElem(1012, n, &index) : nullptr;
    if (!e)
        return;
    // The number gets leading zeros to five digits and stands at the right end of the field: 42 in
    // a field of eight is "   00042". A field shorter than five gets no padding.
    const QString t = QString(std::max(e->Len - 5, 0), u' ') + Format(QStringLiteral("%.5d"), {numer});
    PutElemText(dokument, t, index);
}

void TListN1::NumerujOdBiezacego(int numer)
{
    StoreDocument();
    UndoSaveField(1012, GroupElemCount(1012));
    const int pole = GroupElemCount(1012);
    // Notes before the current one keep their numbers. The counter moves on only when a number is
    // written: starting at 50 over the boxes "00010", a station name and an empty one gives 50,
    // the name unchanged, and 51.
    for (int i = Nawigator()->GetIndeks(); i < Documents()->GetCount(); ++i) {
        TRvDokDane& d = *Documents()->GetItems(i);
        // a note whose number box holds another text (a layout whose group
        // ends with the station name) keeps it
        if (NumerListu(d) < 0 && !TekstPola(d, 1012, pole).trimmed().isEmpty())
            continue;
        WpiszNumer(d, numer++);
    }
    LoadDocument();
    DrawView();
}

void TListN1::NumerujListy()
{
    StoreDocument();
    // A note without a number proposes 0 instead of the -1 of NumerListu, which would lie outside
    // the dialog's range.
    const int biezacy = std::max(NumerListu(*GetDokument()), 0);
    const int n = NumerujDialog ? NumerujDialog(biezacy) : RvNumerujListy(biezacy);
    // Zero is a valid first number; only a negative result means the dialog was cancelled.
    if (n >= 0)
        NumerujOdBiezacego(n);
}

bool TListN1::DokumentNastepny(bool clear, bool beep)
{
    const TParametryProgramu* p = Parametry();
    const bool auto_ = p && p->AutoEditOn();
    // The number has to be read before the base class moves on, since GetDokument() then gives the
    // new note.
    const int numer = auto_ ? NumerListu(*GetDokument()) : -1;
    const bool nowy = TImpLN::DokumentNastepny(clear, beep);
    // Numbering continues only on a new note, with automatic editing on and clearing of notes off:
    // after 00041 comes 00042. A previous number of 0 or none starts no sequence. p needs no test
    // here, as auto_ is true only when it is set.
    if (nowy && auto_ && numer > 0 && !p->ClearNoteOn()) {
        WpiszNumer(*GetDokument(), numer + 1);
        LoadDocument();
    }
    return nowy;
}

int RvNumerujListy(int numer)
{
    // Without a desktop there is nothing to run the dialog on, and the answer is the same as for a
    // cancel.
    if (!DeskTop)
        return -1;
    auto* d = new TDialog(R(0, 0, 41, 8), QStringLiteral("Numeruj listy"));
    d->Options |= ofCentered;
    auto* in = new TNumInputLine(R(32, 2, 39, 3), 5, 0, 99999);
    d->Insert(in);
    d->Insert(new TLabel(R(2, 2, 31, 3), QStringLiteral("Numer pierwszego ~f~ormularza:"), in));
    d->Insert(new TButton(R(7, 5, 19, 7), QStringLiteral("O~K~"), cmOK, bfDefault));
    d->Insert(new TButton(R(21, 5, 33, 7), QStringLiteral("An~u~luj"), cmCancel, bfNormal));
    in->SetValue(numer);
    d->SelectNext(false);
    const uint32_t wynik = DeskTop->ExecView(d);
    // The value is read before Free(), because the input line belongs to the dialog and goes with
    // it.
    const int v = in->GetValue();
    d->Free();
    return wynik == cmOK ? v : -1;
}

// ---------------------------------------------------------------- weight import

void TListN1::ImportWierszy(const TWynikWazenia& wynik)
{
    // Positions in a weighing line count from 1: fragment(t, 6, 15) takes characters 6 to 20. A
    // line that is too short gives a shorter or empty piece.
    auto fragment = [](const QString& t, int od, int ile) { return t.mid(od - 1, ile); };
    bool pierwszy = true;
    for (const TWierszWazenia& w : wynik.Wiersze) {
        // The first weighing goes into the current note and each later one into the next. That
        // step runs through DokumentNastepny above, so note numbers can continue during an import.
        if (!pierwszy) {
            AutoEdycja(1);
            DokumentNastepny(false, false);
        }
        pierwszy = false;
        // The template goes in first and the weighing's own fields are then emptied, so that a
        // value from the template does not pass for a measured one when the weighing lacks it.
        WstawSzablonImportu();
        for (int g : {1014, 1015, 1016, 1017, 1020})
            WyczyscPola(g, 1, GroupElemCount(g));
        if (wynik.Pola[0])
            WpiszTekst(fragment(w.Tekst, 6, 15).remove(u'-'), 1014, 1);
        WpiszTekst(QStringLiteral("01"), 1002, 1);
        if (wynik.Pola[2]) {
            bool ok = false;
            const double belka = w.TaraZBelki.trimmed().replace(u',', u'.').toDouble(&ok);
            // A weighed tare comes first unless the result asks for the one in TaraZBelki, which
            // is also the fallback. Values are multiplied by 1000 and rounded: 24.35 becomes "
            // 24350". The mark goes into 1053 or 1054 and the other is blanked, as DrukujNaCzystym
            // picks its word from this pair. With neither tare, all three fields are left alone.
            if (w.Tara > 0 && !wynik.TaraZBelki) {
                WpiszTekst(QString::number(std::llround(w.Tara * 1000)).rightJustified(6, u' '), 1015, 1);
                WpiszTekst(QStringLiteral("XXXX"), 1053, 1);
                WpiszTekst(QStringLiteral("    "), 1054, 1);
            } else if (ok) {
                WpiszTekst(QString::number(std::llround(belka * 1000)), 1015, 1);
                WpiszTekst(QStringLiteral("XXXX"), 1054, 1);
                WpiszTekst(QStringLiteral("    "), 1053, 1);
            }
        }
        if (wynik.Pola[3])
            WpiszTekst(BezZnakow(fragment(w.Tekst, 53, 6), QStringLiteral(" ,.")), 1016, 1);
        if (wynik.Pola[1])
            WpiszTekst(fragment(w.Tekst, 43, 2), 1017, 1);
        if (wynik.Pola[7] && !w.Wartosc.isEmpty() && Pole(1018, 1)) {
            // One filled field anywhere in the group is enough to keep the group as it is, so text
            // already in the note wins over the weighing. Group 1047 below follows the same rule.
            bool pelny = false;
            for (int i = 1; i <= GroupElemCount(1018); ++i)
                pelny = pelny || !TekstPola(*GetDokument(), 1018, i).isEmpty();
            if (!pelny)
                WpiszTekst(w.Wartosc, 1018, 1);
        }
        if (wynik.Pola[6] && !fragment(w.Tekst, 22, 6).trimmed().isEmpty() && Pole(1047, 1)) {
            bool pelny = false;
            for (int i = 1; i <= GroupElemCount(1047); ++i)
                pelny = pelny || !TekstPola(*GetDokument(), 1047, i).isEmpty();
            if (!pelny)
                WpiszTekst(fragment(w.Tekst, 22, 6), 1047, 1);
        }
        if (wynik.Pola[4]) {
            const double masa = fragment(w.Tekst, 46, 6).trimmed().replace(u',', u'.').toDouble();
            // A mass of 1 or less either way, or a text that is no number and so reads as 0,
            // leaves the field empty. Otherwise "46,75" becomes 46750, right-aligned in seven
            // characters.
            WpiszTekst(std::fabs(masa) > 1 ? QString::number(std::llround(masa * 1000)).rightJustified(7, u' ') : QString(),
                       1020, 1);
        }
        if (wynik.Pola[5] && !w.Odbiorca.isEmpty())
            WpiszTekst(w.Odbiorca, 1004, 1);
    }
    // Inside the loop a note is left through DokumentNastepny; the last one has no such step and
    // is stored here.
    StoreDocument();
    AutoEdycja(1);
}
