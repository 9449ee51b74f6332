/*
 * Prints a consignment note and its wagon annex, on pre-printed sheets and on blank paper, and
 * fills both from weighings. Printing queues margins, fields and paper movements for the chosen
 * documents, and ProcessData runs once at the end. On a pre-printed sheet the fields go out in one
 * pass down the page, so the order of the calls is part of the layout. Fonts, attributes and
 * spacings come from views over the program parameters, picked by the kind of print, and a field
 * font of 0 keeps a field off the paper. An import writes into the current document and moves to
 * the next when it needs more room.
 */
#include "editor/printing/forms/uListN4.h"

#include "editor/app/forms/uListN.h"
#include "editor/model/uRvParametry.h"
#include "editor/model/uRvTekstUtils.h"
#include "editor/printing/uRvDocPrintStructs.h"
#include "editor/printing/drivers/uPrintDriverBase.h"
#include "framework/HbExcept.h"
#include "framework/HbFileUtils.h"
#include "platform/os/KnownFolders.h"
#include "textui/Controls.h"
#include "textui/MsgBox.h"

#include <QFile>
#include <cmath>

using namespace tv;

namespace {

inline constexpr uint32_t kbCtrlF10 = 0x00670000;
inline constexpr uint32_t cmKierunekR5Wybrany = 166;
inline constexpr uint32_t cmKlastrNacisniety = 63;
inline constexpr uint32_t cmZmianaKlawiatury = 3433;

// Blank or non-integer text gives the fallback, so an unfilled spacing of the view reads as 200,
// while " 180 " reads as 180.
int Num(const QString& t, int domyslna)
{
    bool ok = false;
    const int v = t.trimmed().toInt(&ok);
    return ok ? v : domyslna;
}

// A number read tolerantly: blanks around, a comma for the point.
bool Liczba(const QString& t, double& v)
{
    bool ok = false;
    v = t.trimmed().replace(u',', u'.').toDouble(&ok);
    return ok;
}

// Positions count from 1: Fragment(t, 6, 15) takes characters 6 to 20. A row too short for the
// range gives a shorter or an empty text.
QString Fragment(const QString& t, int od, int ile)
{
    return t.mid(od - 1, ile);
}

// Blanks around the number do not count, but a blank or hyphen inside it makes the test fail.
// DrukujWagon adds its own hyphens only when this holds.
bool DwanascieCyfr(const QString& t)
{
    const QString s = t.trimmed();
    return s.size() == 12 && std::all_of(s.begin(), s.end(), [](QChar c) { return c.isDigit(); });
}

// Without program parameters the view is laid over the caller's zeroed buffer, so its numbers read
// as 0 and no caller has to test for null. The block's size must not exceed the 1024 bytes of that
// buffer, which the callers keep static so that it outlives the view.
template <class W>
W WidokParametrow(const TParametryProgramu* p, TBlokDsk blok, std::array<uint8_t, 1024>& pusty)
{
    auto* pp = const_cast<TParametryProgramu*>(p);
    return pp ? pp->Widok<W>(blok) : W(std::span<uint8_t>(pusty.data(), BlokOpis(blok).Rozmiar));
}

// The blank-paper template of the text in the masks folder; the error of
// the file operation when it cannot be read.
QString WczytajWzor(int tekst)
{
    const QString nazwa = RvTekst(tekst);
    // An empty name gives an empty template, which the blank-paper prints report to the user; a
    // file that cannot be opened throws instead.
    if (nazwa.isEmpty())
        return QString();
    const QString plik =
        FindFileCaseInsensitive(NativePath(THbFileNameMacroResolver::ResolveFileName(QStringLiteral("%APPDIR%\\Maski\\") + nazwa)));
    QFile f(plik);
    if (!f.open(QIODevice::ReadOnly))
        throw HbException(QStringLiteral("Nie można otworzyć pliku %1: %2").arg(plik, f.errorString()));
    return QString::fromUtf8(f.readAll());
}

// A blank field passes as well as a number in the range; the base class is asked only about text
// that is not blank.
class TZakres : public TRangeValidator {
public:
    using TRangeValidator::TRangeValidator;
    bool IsValid(const QString& text) override { return text.trimmed().isEmpty() || TRangeValidator::IsValid(text); }
};

}  // namespace

// Gives a whole mass grouped in thousands and right-justified to seven places: 23450 becomes "
// 23.450". 1234567 would need nine places as "1.234.567", so it comes back without points. A
// number of more than seven digits is not cut and comes back longer than seven.
QString MasaZKropkami(qlonglong v)
{
    const QString cyfry = QString::number(v < 0 ? -v : v);
    QString s;
    for (int i = 0; i < cyfry.size(); ++i) {
        // A point goes where the digits left are a multiple of three: in 23450 that is at i = 2,
        // before the 4. The test for i > 0 keeps 450 from starting with a point.
        if (i > 0 && (cyfry.size() - i) % 3 == 0)
            s += u'.';
        s += cyfry[i];
    }
    if (v < 0)
        s.prepend(u'-');
    // without the separators when they do not fit the seven places
    if (s.size() > 7)
        s = QString::number(v);
    return s.rightJustified(7, u' ');
}

// ================================================================ the note

TListN4::TListN4(bool reList, std::unique_ptr<TRvDokSkoroszyt> workbook, IPtr<IRvDocumentPrintStructures> printStructures)
    : TImpLN(reList, std::move(workbook), std::move(printStructures))
{
    // how many last goods and wagon lines print as full-width lines
    if (auto* v = dynamic_cast<TInputLine*>(ElemViewAt(1349, 1)))
        v->SetValidatorChecked(new TZakres(0, GroupElemCount(1310)));
    // The bound is the number of 1309 rows, because DrukujWagon subtracts the value of 1351 from
    // that number. A view that is no input line gets no validator.
    if (auto* v = dynamic_cast<TInputLine*>(ElemViewAt(1351, 1)))
        v->SetValidatorChecked(new TZakres(0, GroupElemCount(1309)));
}

void TListN4::Done()
{
    TLeglNZamknij(*this);
    TImpLN::Done();
}

// Index into the tables of view fields below: 1, 2 and 3 for raPKP, raClean and raUser, 0 for raBD
// and the remaining kinds. Tables with per-group or per-index entries hold a null pointer at 2, so
// their users must deal with 2 before they index.
int TListN4::Strona() const
{
    switch (RodzajWydruku()) {
    case raPKP: return 1;
    case raClean: return 2;
    case raUser: return 3;
    default: return 0;
    }
}

// Makes a new view at each call, so a change of the parameters shows at the next call and nothing
// has to be refreshed.
TWidokSMGS TListN4::Widok() const
{
    static std::array<uint8_t, 1024> pusty{};
    return WidokParametrow<TWidokSMGS>(Parametry(), bdWidokSMGS, pusty);
}

int TListN4::Wydanie() const
{
    // Values above 2 count as 2, so the rest of the code has just three editions to tell apart.
    return std::clamp<int>(Widok().U16(TWidokSMGS::Inne), 0, 2);
}

// True for raBD in editions 1 and 2, which share a layout with more rows than edition 0. Where
// these two differ, the code asks Wydanie() itself.
bool TListN4::BD12() const
{
    return RodzajWydruku() == raBD && Wydanie() != 0;
}

// At least one copy is printed. For raBD with the option at 1 the number doubles: 3 gives 6, and 0
// gives 2.
int TListN4::LiczbaKopii(int kopie) const
{
    kopie = std::max(kopie, 1);
    return RodzajWydruku() == raBD && Widok().U16(TWidokSMGS::DrukujOpcja) == 1 ? 2 * kopie : kopie;
}

uint16_t TListN4::AtrybutyGrupy(int32_t grupa)
{
    if (grupa <= 0)
        return 0;
    const TWidokSMGS w = Widok();
    // Blank paper has one value for all groups, so this test comes before the limit of 14 and
    // before the table, whose entry for it is null.
    if (Strona() == 2)
        return w.U16(TWidokSMGS::Atrybuty3);
    if (grupa > 14)
        return 0;
    static const TPoleWidoku* const tab[] = {&TWidokSMGS::Atrybuty1, &TWidokSMGS::Atrybuty2, nullptr, &TWidokSMGS::Atrybuty4};
    return w.U16(*tab[Strona()], grupa - 1);
}

// The stored value carries the font in its low seven bits, so 0x82 reads as font 2. Groups 1 to 14
// have entries of their own on pre-printed sheets; higher ones get font 2, and numbers below 1 are
// left to the base class.
int32_t TListN4::CzcionkaGrupy(int32_t grupa)
{
    if (grupa <= 0)
        return TImpLN::CzcionkaGrupy(grupa);
    const TWidokSMGS w = Widok();
    if (Strona() == 2)
        return w.U16(TWidokSMGS::Czcionki3) & 0x7F;
    if (grupa > 14)
        return 2;
    static const TPoleWidoku* const tab[] = {&TWidokSMGS::Czcionki1, &TWidokSMGS::Czcionki2, nullptr, &TWidokSMGS::Czcionki4};
    return w.U16(*tab[Strona()], grupa - 1) & 0x7F;
}

// Spacings are kept as text, 33 for each pre-printed layout and a single one for blank paper. An
// index outside 1 to 33 or unreadable text gives 200 rather than stopping the print.
int32_t TListN4::WartoscOdstepu(int32_t indeks)
{
    const TWidokSMGS w = Widok();
    if (Strona() == 2)
        return Num(w.Tekst(TWidokSMGS::Odstepy3), 200);
    if (indeks < 1 || indeks > 33)
        return 200;
    static const TPoleWidoku* const tab[] = {&TWidokSMGS::Odstepy1, &TWidokSMGS::Odstepy2, nullptr, &TWidokSMGS::Odstepy4};
    return Num(w.Tekst(*tab[Strona()], indeks - 1), 200);
}

QString TListN4::TekstMarginesu() const
{
    const TWidokSMGS w = Widok();
    // Unlike the other tables this one has an entry for blank paper too, so Strona() can index it
    // without a test.
    static const TPoleWidoku* const tab[] = {&TWidokSMGS::Zezwolenie1, &TWidokSMGS::Zezwolenie2, &TWidokSMGS::Zezwolenie3,
                                             &TWidokSMGS::Zezwolenie4};
    return w.Tekst(*tab[Strona()]);
}

int TListN4::Wartosc(TRvDokDane& d, int grupa) const
{
    if (!Pole(grupa, 1))
        return 0;
    // Limited while still 64 bits wide, so that a huge number typed into the field cannot wrap
    // when it is narrowed to int.
    return int(std::clamp<int64_t>(WartoscPolaZaokr(d, grupa, 1), 0, 1000));
}

// The result is 0 for a field that must not print in this layout, which Drukowane relies on. Group
// fonts are therefore raised by one: stored font 0 gives 1 and stays printable. The edition
// decides most of the zeros, so a field added to one layout needs its exception here as well as
// its column in DrukujKopie.
int32_t TListN4::CzcionkaPola(int32_t grupa, int32_t n, int32_t, TRvDokDane* dokument, int32_t&)
{
    if (RodzajWydruku() == raGraphic)
        return 4;
    const bool bd = RodzajWydruku() == raBD;
    const bool bd2000 = bd && Wydanie() == 0;
    auto klasa = [this](int rg) { return CzcionkaGrupy(rg) + 1; };
    switch (grupa) {
    case 1300: return klasa(10);
    case 1302: return klasa(2);
    case 1303: return klasa(3);
    case 1308: return klasa(1);
    case 1310: return klasa(5);
    // Lines of 1316 above 6 exist on the raBD sheet only; DrukujKopie prints a seventh there and
    // stops at six elsewhere.
    case 1316: return !bd && n > 6 ? 0 : klasa(7);
    case 1322: case 1323: case 1325: return klasa(4);
    case 1324: return klasa(9);
    case 1304: return bd2000 && n > 6 ? 0 : klasa(6);
    case 1311:
        if (bd2000)
            return n % 2 == 0 ? 0 : klasa(11);
        {
            // The other layouts want Elite condensed, font 4, and fall back to 3 when the driver
            // lacks it or there is no print manager to ask.
            IPtr<IRvAppPrintDriverSupports> s = PrintManager() ? PrintManager()->GetPrintDriver() : nullptr;
            return s && s->SupportsCodeSelectEliteCondensed() ? 4 : 3;
        }
    case 1315:
        // Element 3 belongs to edition 2 alone; Wiersz1315 moves element 2 to the left there to
        // make room for it.
        if (n == 3 && Wydanie() != 2)
            return 0;
        return klasa(11);
    case 1321: {
        const int v = dokument ? Wartosc(*dokument, 1351) : 0;
        return n < GroupElemCount(1309) - v ? 1 : 3;
    }
    case 1343: case 1344: case 1345: {
        const int v = dokument ? Wartosc(*dokument, 1349) : 0;
        return n < GroupElemCount(1310) - v ? klasa(5) : 3;
    }
    case 1358: return Wydanie() != 0 ? klasa(12) : 0;
    case 1366: return bd2000 ? 0 : klasa(14);
    case 1374: case 1376: return 0;
    case 1317:
        if (bd2000 && n > 1)
            return 0;
        return klasa(11);
    case 1314:
        if (bd2000 && n > 4)
            return 0;
        return klasa(11);
    case 1356:
        if (bd2000 && n == 2)
            return 0;
        return klasa(11);
    default: return klasa(11);
    }
}

// ---------------------------------------------------------------- the print on a pre-printed sheet

bool TListN4::Drukowane(TRvDokDane& d, int grupa, int nr)
{
    // The existence test comes first, since the length and font are then asked for that very
    // field. The length CzcionkaPola may hand back is not used here.
    if (!Pole(grupa, nr))
        return false;
    int32_t dlugosc = -1;
    return CzcionkaPola(grupa, nr, ElemLen(grupa, nr), &d, dlugosc) != 0;
}

// The three columns are those of the raBD, PKP and user sheets. The column is set only once the
// field is known to print, so a suppressed field leaves the print position alone.
void TListN4::Na(TRvDokDane& d, int grupa, int nr, int bd, int pkp, int user, int rg, bool zCR)
{
    if (!Drukowane(d, grupa, nr))
        return;
    UstawKolumne(bd, pkp, user);
    DrukujPole(&d, grupa, nr, rg, zCR);
}

void TListN4::NaSep(TRvDokDane& d, int grupa, int nr, int bd, int pkp, int user, int rg, int jednostki)
{
    if (!Drukowane(d, grupa, nr))
        return;
    UstawKolumne(bd, pkp, user);
    DrukujPoleSep(&d, grupa, nr, rg, 2, jednostki);
}

void TListN4::DrukujNaFormularzu(TRodzajDruku sposob)
{
    // Both counts must be set before the first copy: DrukujWagon and DrukujTowar use them to skip
    // rows, find the full-width ones and recognise the last.
    FWagony = GroupElemCount(1309);
    FTowary = GroupElemCount(1310);
    IPtr<IRvPrintQueue> q = Kolejka();
    const int lewy = LewyMargines();
    q->InsertClearBuffer();
    DlugoscStrony(12, ltCale);
    q->InsertMarginLeft(uint8_t(lewy));
    // The margin is one byte in the queue, so the sum wraps: a left margin of 10 gives 144, one of
    // 130 gives 8.
    q->InsertMarginRight(uint8_t((lewy + 134) % 256));
    WybraneDokumenty(sposob, [&](TRvDokDane& d, int, int32_t kopie) { PrintElem(d, kopie, sposob); });
    PrintManager()->ProcessData();
}

void TListN4::PrintElem(TRvDokDane& d, int32_t kopie, TRodzajDruku sposob)
{
    IPtr<IRvPrintQueue> q = Kolejka();
    // The doubled number is used for the loop and for the copy numbers alike, so 3 ordered copies
    // with the doubling print as 1 to 6 of 6.
    const int razem = LiczbaKopii(kopie);
    for (int k = 0; k < razem; ++k) {
        DrukujKopie(d, k + 1, razem, sposob);
        Margines();
        KoniecKopii(false);
        q->InsertClearBuffer();
    }
}

void TListN4::PierwszaLiniaAdresu(TRvDokDane& d, int grupa, int rg)
{
    // a short code in line 1 prints letter-spaced without its blanks
    const QString bez = TekstPola(d, grupa, 1).remove(u' ');
    UstawKolumne(42, 42, 41);
    if (Pole(grupa, 1) && !bez.isEmpty() && bez.size() <= 11)
        DrukujTekst(bez, 14, 2);
    else if (Drukowane(d, grupa, 1))
        DrukujPole(&d, grupa, 1, rg);
    // The line feed does not depend on anything having been printed; without it an empty first
    // line would pull the rest of the sheet up.
    LF1();
}

// Prints one copy from top to bottom without ever moving back. Fields on one line must all be
// printed before the Odstep that leaves it, and an Odstep added or dropped shifts everything
// below. Many columns vary with the font of the group, because the same box falls on another
// column when the characters have another width.
void TListN4::DrukujKopie(TRvDokDane& d, int numer, int razem, TRodzajDruku sposob)
{
    const TRodzajWydruku rodzaj = RodzajWydruku();
    const bool bd = rodzaj == raBD;
    const bool pkp = rodzaj == raPKP;
    const bool bd12 = BD12();
    const int f10 = CzcionkaGrupy(10), f11 = CzcionkaGrupy(11), f5 = CzcionkaGrupy(5);
    // 1
    UstawGore(bd12 ? 165 : 50);
    Odstep(1);
    // 2
    if (bd12) {
        Na(d, 1365, 1, 67, 67, 67, 14);
        NaSep(d, 1360, 1, 70, 70, 70, 12, 2);
        NaSep(d, 1361, 1, 76, 76, 76, 12, 1);
    }
    Odstep(2);
    // 3, 4
    PierwszaLiniaAdresu(d, 1302, 2);
    if (f10 == 2)
        Na(d, 1300, 1, 96, 96, 96, 10);
    else
        Na(d, 1300, 1, 95, 94, 94, 10);
    Odstep(3);
    // 5
    if (bd12) {
        // A 1362 of fewer than seven characters gives way to 1363 and 1364, printed separately. A
        // longer one prints whole, with blanks put in at the listed places, so the two forms never
        // overprint each other.
        if (TekstPola(d, 1362, 1).trimmed().size() < 7) {
            NaSep(d, 1363, 1, 71, 71, 71, 12, 2);
            Na(d, 1364, 1, 91, 91, 91, 12);
        } else if (Drukowane(d, 1362, 1)) {
            UstawKolumne(71, 71, 71);
            DrukujPoleZnaki(&d, 1362, 1, 13, 2, {2, 4, 6, 8, 10}, u' ');
        }
    }
    // 6
    if (f10 == 2)
        Na(d, 1300, 2, 96, 96, 96, 10);
    else
        Na(d, 1300, 2, 95, 94, 94, 10);
    Odstep(4);
    // 7
    Na(d, 1302, 2, 10, 10, 10, 2);
    Odstep(5);
    Na(d, 1302, 3, 10, 10, 10, 2);
    if (f11 == 2)
        UstawKolumne(90, 90, 90);
    else
        UstawKolumne(89, 88, 88);
    Odstep(5);
    Na(d, 1302, 4, 10, 10, 10, 2);
    Odstep(6);
    Na(d, 1302, 5, 10, 10, 10, 2);
    Odstep(7);
    Na(d, 1302, 6, 10, 10, 10, 2);
    Odstep(8);
    // 8
    Odstep(9);
    PierwszaLiniaAdresu(d, 1303, 3);
    // 9
    auto odbiorca = [&](int n) { Na(d, 1303, n, 10, 10, 10, 3); };
    // The copy number shares its line with a line of the recipient's address, so it is called
    // between two spacings and must not move the paper. It appears only when everything is printed
    // and numbering is switched on.
    auto numerKopii = [&] {
        if (sposob == rdWszystkie && DrukujNumeryEgzemplarzy()) {
            UstawKolumne(110, 110, 110);
            DrukujTekstCaly(TekstNumeruEgzemplarza(numer, razem), 11, true);
        }
    };
    if (!bd) {
        Odstep(10);
        odbiorca(2);
        Odstep(11);
        odbiorca(3);
        Odstep(12);
        odbiorca(4);
        Odstep(12);
        odbiorca(5);
        Odstep(12);
        numerKopii();
        odbiorca(6);
        Odstep(13);
    } else {
        Odstep(10);
        Odstep(11);
        odbiorca(2);
        Odstep(12);
        odbiorca(3);
        Odstep(12);
        odbiorca(4);
        Odstep(12);
        numerKopii();
        odbiorca(5);
        if (Wydanie() == 0)
            Odstep(13);
        if (bd12) {
            Odstep(12);
            odbiorca(6);
            Odstep(13);
        }
    }
    // 10
    Odstep(14);
    // Four equal rows share spacing 15, so a change of that one value moves the paper four times.
    for (int i = 0; i < 4; ++i)
        Odstep(15);
    Odstep(16);
    Odstep(17);
    DrukujWagon(d, 1);
    DrukujWagon(d, 2);
    // DrukujStacje does not advance the paper, so its place among the wagon rows decides on which
    // line a station lands. On raPKP station 1 comes one wagon row above station 2; in the other
    // layouts both stand on the same line, after wagon 3.
    if (bd12) {
        DrukujWagon(d, 3);
        DrukujStacje(d, 1);
        DrukujStacje(d, 2);
    } else if (pkp) {
        DrukujStacje(d, 1);
        DrukujWagon(d, 3);
        DrukujStacje(d, 2);
    } else {
        DrukujWagon(d, 3);
        DrukujStacje(d, 2);
        DrukujStacje(d, 1);
    }
    DrukujWagon(d, 4);
    DrukujStacje(d, 3);
    DrukujWagon(d, 5);
    // 11
    if (rodzaj == raUser && f5 == 1)
        Na(d, 1319, 1, 81, 81, 81, 5);
    else
        Na(d, 1319, 1, 83, 81, 80, 5);
    Odstep(bd12 ? 19 : 20);
    // 12
    if (bd) {
        // Edition 1 draws a bar on each side of the text: the first in column 47, the field from
        // 48, the second right behind it because the field is printed without a carriage return. A
        // blank field prints no bars. Edition 2 prints the field spaced out and without bars.
        if (Wydanie() == 1 && !TekstPola(d, 1358, 1).trimmed().isEmpty()) {
            IdzDoKolumny(47);
            DrukujTekstCaly(QStringLiteral("|"), 12, false);
            Na(d, 1358, 1, 48, 48, 48, 12, false);
            DrukujTekstCaly(QStringLiteral("|"), 12, true);
        } else if (Wydanie() == 2) {
            NaSep(d, 1358, 1, 48, 48, 48, 12, 1);
        }
        Odstep(20);
    }
    // 13
    for (int n = 1; n <= FTowary; ++n)
        DrukujTowar(d, n);
    // 14: the two-column box in the fixed Elite condensed
    auto box1311 = [&](int n, int bdk, int inne) {
        if (!Drukowane(d, 1311, n))
            return;
        UstawKolumne(bdk, inne, inne);
        DrukujPole(&d, 1311, n, -4);
    };
    // Elements 1 and 3 are the left and right column of the first row, 2 and 4 those of the
    // second, which is printed only where BD12() holds.
    box1311(1, 0, 1);
    box1311(3, 51, 52);
    Na(d, 1356, 1, 103, 103, 103, 11);
    Odstep(bd12 ? 22 : 23);
    if (bd12) {
        box1311(2, 0, 1);
        box1311(4, 51, 52);
        Na(d, 1356, 2, 103, 103, 103, 11);
        Odstep(23);
    }
    // 15
    Na(d, 1312, 1, 36, 36, 36, 11);
    Odstep(24);
    Na(d, 1312, 2, 17, 17, 17, 11);
    Na(d, 1312, 3, 35, 35, 35, 11);
    if (bd && f11 != 1)
        Na(d, 1313, 1, 70, 70, 70, 11);
    else
        Na(d, 1313, 1, 69, 70, 70, 11);
    if (f11 == 2)
        Na(d, 1313, 2, 106, 106, 106, 11);
    else
        Na(d, 1313, 2, 105, 105, 105, 11);
    Odstep(25);
    // 16
    auto linia1314 = [&](int n) { Na(d, 1314, n, 0, 1, 1, 11); };
    // This helper also leaves the line, so whatever shares the row with 1317 has to be printed
    // before it.
    auto linia1317 = [&](int n) {
        if (f11 == 2)
            Na(d, 1317, n, 64, 64, 64, 11);
        else
            Na(d, 1317, n, 63, 64, 64, 11);
        Odstep(bd12 ? 26 : 28);
    };
    // 1314 goes first because Wiersz1315 ends by moving the paper; the other way round it would
    // land one row too low.
    linia1314(1);
    Wiersz1315(d);
    linia1314(2);
    if (bd12) {
        Wiersz1315(d);
        linia1314(3);
        Odstep(26);
        linia1314(4);
        Odstep(26);
        linia1314(5);
        Odstep(26);
        linia1314(6);
        linia1317(1);
        linia1314(7);
        linia1317(2);
        linia1314(8);
        // Five one-element groups, six columns apart, on the same line as row 8 of 1314; the index
        // g - 1367 picks the column.
        const int kolumny[] = {33, 39, 45, 51, 57};
        for (int g = 1367; g <= 1371; ++g)
            NaSep(d, g, 1, kolumny[g - 1367], kolumny[g - 1367], kolumny[g - 1367], 11, 1);
        Odstep(27);
    } else {
        Odstep(26);
        linia1314(3);
        Odstep(26);
        linia1314(4);
        Odstep(27);
        linia1317(1);
    }
    // 18
    if (!bd) {
        for (int n = 1; n <= 4; ++n) {
            Na(d, 1316, n, 0, 1, 1, 7);
            if (n < 4)
                Odstep(29);
        }
        Wiersz1316(d, 0, 1);
        Wiersz1316(d, 5, 2);
        Wiersz1316(d, 6, 3);
    } else {
        for (int n = 1; n <= 4; ++n) {
            Na(d, 1316, n, 0, 1, 1, 7);
            Odstep(28);
        }
        Wiersz1316(d, 5, 1);
        Wiersz1316(d, 6, 2);
        Wiersz1316(d, 7, 3);
    }
    // 19
    for (int n = 1; n <= 4; ++n) {
        if (pkp && f11 == 1)
            Na(d, 1320, n, 68, 68, 68, 11);
        else
            Na(d, 1320, n, 68, 69, 68, 11);
        // The fourth row takes the next spacing index, so the gap below the block can be set apart
        // from the gaps inside it.
        if (bd12)
            Odstep(n < 4 ? 31 : 32);
        else
            Odstep(n < 4 ? 32 : 33);
    }
}

// Prints one row of 1315 and leaves the line by spacing 26. DrukujKopie calls it twice where
// BD12() holds, and both times the same elements are printed.
void TListN4::Wiersz1315(TRvDokDane& d)
{
    const int f11 = CzcionkaGrupy(11);
    const bool bd = RodzajWydruku() == raBD;
    const bool c = f11 == 2;
    if (c)
        Na(d, 1315, 1, 64, 64, 64, 11);
    else
        Na(d, 1315, 1, 62, 63, 63, 11);
    if (bd)
        Na(d, 1315, 2, Wydanie() == 2 ? 71 : 77, 77, 77, 11);
    else
        Na(d, 1315, 2, 77, c ? 78 : 77, c ? 78 : 77, 11);
    if (bd && Wydanie() == 2)
        Na(d, 1315, 3, 80, 80, 80, 11);
    if (c)
        Na(d, 1315, 4, 92, 92, 92, 11);
    else
        Na(d, 1315, 4, 90, 91, 91, 11);
    Na(d, 1315, 5, 104, 105, 105, 11);
    Odstep(26);
}

// Prints line linia1316 of 1316 together with row linia1333 of 1333 and 1334, then moves down. A
// linia1316 of 0 leaves out the left part. Row 3 is taken as the last and uses the closing
// spacing, so linia1333 should run from 1 to 3.
void TListN4::Wiersz1316(TRvDokDane& d, int linia1316, int linia1333)
{
    const bool bd12 = BD12();
    const int f11 = CzcionkaGrupy(11);
    if (linia1316 > 0)
        Na(d, 1316, linia1316, 0, 1, 1, 7);
    switch (f11) {
    case 0: Na(d, 1333, linia1333, 63, 63, 63, 11); break;
    case 1: Na(d, 1333, linia1333, 63, 64, 62, 11); break;
    default: Na(d, 1333, linia1333, 64, 64, 64, 11); break;
    }
    if (f11 == 1)
        Na(d, 1334, linia1333, 75, 76, 76, 11);
    else
        Na(d, 1334, linia1333, 76, 76, 76, 11);
    if (bd12)
        Odstep(linia1333 < 3 ? 29 : 30);
    else
        Odstep(linia1333 < 3 ? 30 : 31);
}

// Prints one wagon on two lines: the number on the upper one, its other fields on the lower one,
// then the spacing to the next wagon. A row beyond FWagony returns at once and does not move the
// paper.
void TListN4::DrukujWagon(TRvDokDane& d, int n)
{
    if (n > FWagony)
        return;
    const bool bd12 = BD12();
    const int f8 = CzcionkaGrupy(8), f4 = CzcionkaGrupy(4), f9 = CzcionkaGrupy(9);
    const int pelne = Wartosc(d, 1351);
    UstawKolumne(f8 == 2 ? 72 : 70, f8 == 2 ? 72 : 70, f8 == 2 ? 72 : 70);
    // The last rows, as many as 1351 says, print 1321 as one text. With five wagons and 1351 at 2
    // these are rows 4 and 5.
    if (n > FWagony - pelne) {
        if (Pole(1321, n))
            DrukujPole(&d, 1321, n, 8, false);
    } else {
        // The parts 1352 to 1355 are printed one after another on the same line. When 1321 holds
        // twelve digits a hyphen follows each of the first three; any other number gets no
        // hyphens.
        const bool cyfry = DwanascieCyfr(TekstPola(d, 1321, n));
        for (int g : {1352, 1353, 1354}) {
            if (Pole(g, n))
                DrukujPole(&d, g, n, 8, false);
            if (cyfry)
                DrukujZnakCzcionka(2, u'-', 1);
        }
        if (Pole(1355, n)) {
            // With twelve digits and font 0 only the first character of the last part is printed.
            if (cyfry && f8 == 0)
                DrukujTekstCaly(TekstPola(d, 1355, n).left(1), 8, false);
            else
                DrukujPole(&d, 1355, n, 8, false);
        }
    }
    // The number was printed without a carriage return; this line feed ends it and takes the
    // remaining fields one line down.
    LF1();
    if (f4 == 2)
        Na(d, 1322, n, 95, 96, 95, 13);
    else
        Na(d, 1322, n, 95, 94, 94, 13);
    if (f4 == 1)
        Na(d, 1323, n, 103, 104, 103, 13);
    else if (f4 == 2)
        Na(d, 1323, n, 104, 105, 104, 13);
    else
        Na(d, 1323, n, 103, 104, 104, 13);
    Na(d, 1324, n, 111, 114, 111, 9);
    if (f9 != 0)
        Na(d, 1325, n, 123, 124, 122, 4);
    else
        Na(d, 1325, n, 121, 123, 122, 4);
    if (bd12)
        Odstep(n == 5 ? 18 : 17);
    else
        Odstep(n == 5 ? 19 : 18);
}

void TListN4::DrukujStacje(TRvDokDane& d, int n)
{
    const TRodzajWydruku rodzaj = RodzajWydruku();
    // Stations from 2 on are plain text; only station 1 is a code that has to be spread over the
    // cells of its box.
    if (n >= 2) {
        Na(d, 1308, n, BD12() ? 0 : 1, 1, 1, 1);
        return;
    }
    if (!Drukowane(d, 1308, 1))
        return;
    if (BD12()) {
        UstawKolumne(49, 49, 49);
        DrukujPoleZnaki(&d, 1308, 1, 1, 2, {2, 3, 4, 5, 6, 7}, u' ');
        return;
    }
    // the station code, a character to each of the eight cells of the box
    static const int komorki[3][8] = {{2, 4, 7, 9, 12, 15, 17, 19}, {2, 4, 8, 10, 13, 15, 18, 20}, {3, 5, 8, 10, 12, 15, 18, 20}};
    // The table has three rows, while a font taken from the view can be as high as 127, so it is
    // limited before it is used as an index.
    const int f1 = std::clamp(CzcionkaGrupy(1), 0, 2);
    const QString kod = TekstPola(d, 1308, 1).trimmed();
    for (int i = 0; i < 8 && i < kod.size(); ++i) {
        // For font 0 the first character stands at offset 2: column 49 on raBD, 48 on raPKP and 51
        // on the user sheet. Characters after the eighth are dropped, and a shorter code leaves
        // the last cells empty.
        const int o = komorki[f1][i];
        UstawKolumne(47 + o, (f1 == 1 ? 48 : 46) + o, 49 + o);
        DrukujTekstCaly(QString(kod[i]), 1, false);
    }
    (void)rodzaj;
    // The characters were printed without carriage returns, so one is added after the last; wagon
    // fields on the same line follow.
    Kolejka()->InsertCR();
}

void TListN4::DrukujTowar(TRvDokDane& d, int n)
{
    const int f5 = CzcionkaGrupy(5);
    const bool c = f5 == 2;
    const bool bd12 = BD12();
    const int pelne = Wartosc(d, 1349);
    int k9[3] = {9, 10, 9};
    if (f5 == 1)
        k9[0] = 8, k9[1] = 9, k9[2] = 9;
    else if (c)
        k9[0] = 9, k9[1] = 9, k9[2] = 9;
    // Full-width lines come last: with ten rows and 1349 at 3, rows 8 to 10 print 1310 whole, and
    // rows 1 to 7 print its place as the three fields 1343 to 1345.
    if (n <= FTowary - pelne) {
        Na(d, 1343, n, k9[0], k9[1], k9[2], 5);
        if (c)
            Na(d, 1344, n, 28, 28, 28, 5);
        else
            Na(d, 1344, n, 27, 28, 28, 5);
        if (c)
            Na(d, 1345, n, 47, 48, 48, 5);
        else
            Na(d, 1345, n, 46, 47, 47, 5);
    } else {
        Na(d, 1310, n, k9[0], k9[1], k9[2], 5);
    }
    // These columns begin beside the second goods line, so their elements run one behind: row 2
    // prints element 1, and row 1 has none.
    if (n > 1) {
        if (c) {
            Na(d, 1346, n - 1, 90, 91, 91, 5);
            Na(d, 1347, n - 1, 102, 102, 102, 5);
            Na(d, 1348, n - 1, 118, 118, 118, 5);
        } else {
            Na(d, 1346, n - 1, 89, 89, 89, 5);
            Na(d, 1347, n - 1, 101, 100, 100, 5);
            Na(d, 1348, n - 1, 116, 116, 116, 5);
        }
    }
    // The last goods line takes the spacing to the next box, so a wrong FTowary would shift
    // everything below the goods.
    if (bd12)
        Odstep(n == FTowary ? 21 : 20);
    else
        Odstep(n == FTowary ? 22 : 21);
}

void TListN4::Margines()
{
    if (!DrukujMargines())
        return;
    QString t = TekstMarginesu();
    if (WydrukiTestoweProgramu())
        LiniaInformacyjna(t);
    // Pre-printed sheets other than raPKP start this text at the column already reached.
    switch (Strona()) {
    case 1: IdzDoKolumny(70); break;
    case 2: IdzDoKolumny(3); break;
    default: break;
    }
    Kolejka()->InsertPicaCondensed();
    DrukujLancuch(t);
    Kolejka()->InsertCR();
}

// ---------------------------------------------------------------- blank paper

void TListN4::DrukujNaCzystym(TRodzajDruku sposob)
{
    // The template is read before anything is queued, so a file that cannot be opened throws with
    // the queue still untouched.
    const QString wzor = WczytajWzor(9063);
    if (wzor.isEmpty() || !UtworzCzysty()) {
        // Also called when UtworzCzysty failed or was never reached, so each way out after the
        // template is read releases the blank form.
        ZwolnijCzysty();
        Powiadomienie(RvTekst(3033), mfError | mfOKButton);
        return;
    }
    // Edits still on the screen are stored first, because the copies are printed from the
    // documents.
    StoreDocument();
    IPtr<IRvPrintQueue> q = Kolejka();
    const int lewy = LewyMargines();
    q->InsertClearBuffer();
    q->InsertMarginLeft(uint8_t(lewy));
    q->InsertMarginRight(uint8_t((lewy + 134) % 256));
    LF(30);
    q->InsertPicaCondensed();
    DrukujWybrane(sposob, [&](TRvDokDane& d, int) {
        // the buffer cleared after a copy forgets the font
        q->InsertPicaCondensed();
        DrukujCzysty(wzor, d);
        Margines();
        KoniecKopii(false);
        q->InsertClearBuffer();
    });
    ZwolnijCzysty();
    PrintManager()->ProcessData();
}

// ---------------------------------------------------------------- commands

void TListN4::HandleEvent(TEvent& event)
{
    if (event.What == evCommand && event.Command == cmKierunekR5Wybrany) {
        const int g = FocusedGroup();
        if (g == 1301) {
            WpiszKierunek(1, 1301, 1, ElemLen(1301, 1), 1, 0, false, true);
        } else if (g == 1308) {
            if (WpiszKierunek(1, 1308, 2, ElemLen(1308, 2), 1, 0, false, true))
                WpiszKierunek(0, 1308, 1, ElemLen(1308, 1), 1, 0, false, false);
        }
        // The command ends here even when the focus is in neither group; the base class does not
        // get to see it.
        ClearEvent(event);
        return;
    }
    TImpLN::HandleEvent(event);
    // The base class may have used up the event, and then automatic editing must be left as it is.
    if (event.What == evNothing)
        return;
    const bool klawisz = event.What == evKeyDown &&
                         (event.KeyCode == kbF10 || event.KeyCode == kbCtrlF10 || event.KeyCode == kbAltF10);
    const bool rozgloszenie =
        event.What == evBroadcast && (event.Command == cmKlastrNacisniety || event.Command == cmZmianaKlawiatury);
    if (klawisz || rozgloszenie) {
        AutoEdycja(0);
        // A key is used up here, but a broadcast stays alive for the other views that listen to
        // it.
        if (klawisz)
            ClearEvent(event);
    }
}

// ---------------------------------------------------------------- weight import

void TListN4::ImportWierszy(const TWynikWazenia& wynik)
{
    bool pierwszy = true;
    for (const TWierszWazenia& w : wynik.Wiersze) {
        // The first weighing goes into the current document, and each further one opens the next,
        // so the last document is not followed by an empty one.
        if (!pierwszy) {
            AutoEdycja(1);
            DokumentNastepny(false, false);
        }
        pierwszy = false;
        WstawSzablonImportu();
        // The flags in Pola choose which values are taken over; a box whose flag is off keeps what
        // the import template put there.
        if (wynik.Pola[0])
            WpiszTekst(Fragment(w.Tekst, 6, 15).remove(u'-'), 1321, 1);
        double v = 0;
        // a tare that was no number writes nothing
        if (wynik.Pola[2] && w.TaraJest)
            WpiszTekst(QString::number(std::llround(w.Tara * 1000)).rightJustified(5, u' '), 1324, 1);
        if (wynik.Pola[3])
            WpiszTekst(Fragment(w.Tekst, 53, 6).trimmed(), 1322, 1);
        // The two leading blanks place the two characters at positions 3 and 4 of the box.
        if (wynik.Pola[1])
            WpiszTekst(QStringLiteral("  ") + Fragment(w.Tekst, 43, 2), 1323, 1);
        if (wynik.Pola[7] && !w.Wartosc.isEmpty())
            WpiszTekst(w.Wartosc, 1345, 1);
        if (wynik.Pola[6]) {
            const QString kod = Fragment(w.Tekst, 22, 6);
            // A code of blanks only writes nothing, so the label is not printed without a code
            // behind it.
            if (!QString(kod).remove(u' ').isEmpty())
                WpiszTekstEx(QStringLiteral("Poz. NHM: ") + kod, 1345, 3, ElemLen(1345, 3), 1, 0, 1, 0);
        }
        if (wynik.Pola[4]) {
            if (!Liczba(Fragment(w.Tekst, 46, 6), v))
                v = 0;
            // 46.5 is written as 46500, right-justified to seven places. Unreadable text counts as
            // 0, and magnitudes up to 1 empty the box instead of writing a mass.
            WpiszTekst(std::fabs(v) > 1 ? QString::number(std::llround(v * 1000)).rightJustified(7, u' ') : QString(), 1347, 1);
        }
    }
    StoreDocument();
    AutoEdycja(1);
}

// ================================================================ the annex

void TListN15::Done()
{
    TLeglNZamknij(*this);
    TImpLN::Done();
}

// Same numbering as in the note, here for the tables of the annex; their entry 2 is null again,
// except for the margin texts.
int TListN15::Strona() const
{
    switch (RodzajWydruku()) {
    case raPKP: return 1;
    case raClean: return 2;
    case raUser: return 3;
    default: return 0;
    }
}

TWidokZalSMGS TListN15::Widok() const
{
    static std::array<uint8_t, 1024> pusty{};
    return WidokParametrow<TWidokZalSMGS>(Parametry(), bdWidokZalSMGS, pusty);
}

int TListN15::Wydanie() const
{
    // Only the value 1 selects the newer layout; any other value falls back to 0 and is not
    // limited to the nearest edition as in the note.
    return Widok().U16(TWidokZalSMGS::Formularz) == 1 ? 1 : 0;
}

bool TListN15::BD2008() const
{
    return RodzajWydruku() == raBD && Wydanie() == 1;
}

uint16_t TListN15::AtrybutyGrupy(int32_t grupa)
{
    // Blank paper has no attributes here, where the note keeps one value for all its groups.
    if (grupa <= 0 || grupa > 3 || Strona() == 2)
        return 0;
    static const TPoleWidoku* const tab[] = {&TWidokZalSMGS::Atrybuty1, &TWidokZalSMGS::Atrybuty2, nullptr,
                                             &TWidokZalSMGS::Atrybuty4};
    return Widok().U16(*tab[Strona()], grupa - 1);
}

// Works as in the note but with three font groups; a higher group number gives font 2.
int32_t TListN15::CzcionkaGrupy(int32_t grupa)
{
    if (grupa <= 0)
        return TImpLN::CzcionkaGrupy(grupa);
    const TWidokZalSMGS w = Widok();
    if (Strona() == 2)
        return w.U16(TWidokZalSMGS::Czcionki3) & 0x7F;
    if (grupa > 3)
        return 2;
    static const TPoleWidoku* const tab[] = {&TWidokZalSMGS::Czcionki1, &TWidokZalSMGS::Czcionki2, nullptr,
                                             &TWidokZalSMGS::Czcionki4};
    return w.U16(*tab[Strona()], grupa - 1) & 0x7F;
}

// Eleven spacings for each pre-printed sheet, the last of them below the totals; outside that
// range, or when the text is no number, the result is 200.
int32_t TListN15::WartoscOdstepu(int32_t indeks)
{
    const TWidokZalSMGS w = Widok();
    if (Strona() == 2)
        return Num(w.Tekst(TWidokZalSMGS::Odstepy3), 200);
    if (indeks < 1 || indeks > 11)
        return 200;
    static const TPoleWidoku* const tab[] = {&TWidokZalSMGS::Odstepy1, &TWidokZalSMGS::Odstepy2, nullptr,
                                             &TWidokZalSMGS::Odstepy4};
    return Num(w.Tekst(*tab[Strona()], indeks - 1), 200);
}

QString TListN15::TekstMarginesu() const
{
    static const TPoleWidoku* const tab[] = {&TWidokZalSMGS::Margines1, &TWidokZalSMGS::Margines2,
                                             &TWidokZalSMGS::Margines3, &TWidokZalSMGS::Margines4};
    return Widok().Tekst(*tab[Strona()]);
}

int32_t TListN15::CzcionkaPola(int32_t grupa, int32_t, int32_t, TRvDokDane*, int32_t&)
{
    if (RodzajWydruku() == raGraphic)
        return 4;
    // Column 2324 exists only on the layout BD2008() tells apart. The 0 makes Na skip it, so
    // DrukujWiersz can call it without a test of its own.
    if (grupa == 2324 && !BD2008())
        return 0;
    return CzcionkaGrupy(3) + 1;
}

// Gives the first blank row of 2305, from 1 to 47, or 48 when there is none. A gap counts: with
// rows 1 to 3 and 5 filled the answer is 4. The screen is stored first, because the rows are read
// from the document.
int TListN15::PierwszyWolnyWiersz()
{
    StoreDocument();
    TRvDokDane* d = GetDokument();
    const int n = std::min(GroupElemCount(2305), 47);
    for (int k = 1; k <= n; ++k)
        if (d && TekstPola(*d, 2305, k).trimmed().isEmpty())
            return k;
    return 48;
}

void TListN15::Na(TRvDokDane& d, int grupa, int nr, int kolumna, int rg)
{
    if (!FindElem(grupa, nr))
        return;
    int32_t dlugosc = -1;
    if (CzcionkaPola(grupa, nr, ElemLen(grupa, nr), &d, dlugosc) == 0)
        return;
    IdzDoKolumny(kolumna);
    DrukujPole(&d, grupa, nr, rg);
}

// Whole numbers print with points, so "23450" gives " 23.450". Blank or other text, such as
// "23,4", goes through Na and prints as it was entered.
void TListN15::Masa(TRvDokDane& d, int grupa, int nr, int kolumna)
{
    if (!FindElem(grupa, nr))
        return;
    const QString t = TekstPola(d, grupa, nr).trimmed();
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok);
    if (!ok || t.isEmpty()) {
        Na(d, grupa, nr, kolumna, 2);
        return;
    }
    IdzDoKolumny(kolumna);
    DrukujTekstCaly(MasaZKropkami(v), 2, true);
}

void TListN15::DrukujNaFormularzu(TRodzajDruku sposob)
{
    DrukujNaArkuszu12(sposob, [this](TRvDokDane& d) { DrukujKopie(d); });
}

// Goes down the sheet like the copy of the note. The columns shift with BD2008(), while the order
// of rows and spacings is the same for all layouts.
void TListN15::DrukujKopie(TRvDokDane& d)
{
    const bool b8 = BD2008();
    UstawGore(195);
    Odstep(1);
    auto rozstrzelone = [&](int grupa, int kolumna) {
        if (!FindElem(grupa, 1))
            return;
        IdzDoKolumny(kolumna);
        DrukujPoleSep(&d, grupa, 1, 2, 2, 1);
    };
    rozstrzelone(2300, b8 ? 85 : 81);
    Odstep(2);
    rozstrzelone(2301, b8 ? 85 : 81);
    Odstep(3);
    Na(d, 2302, 1, 34, 2);
    rozstrzelone(2303, b8 ? 85 : 81);
    Odstep(4);
    Na(d, 2302, 2, 8, 2);
    Odstep(5);
    Na(d, 2304, 1, 29, 2);
    Odstep(6);
    Na(d, 2304, 2, 29, 2);
    Odstep(6);
    Odstep(7);
    for (int n = 1; n <= 47; ++n) {
        DrukujWiersz(d, n);
        // Every fifth row is followed by spacing 9, the last by 10, the rest by 8: row 45 takes 9,
        // row 46 takes 8 and row 47 takes 10. The spacing stands outside DrukujWiersz so that a
        // blank row still keeps its place.
        Odstep(n == 47 ? 10 : (n % 5 == 0 ? 9 : 8));
    }
    Na(d, 2306, 1, b8 ? 89 : 87, 2);
    Na(d, 2307, 1, b8 ? 99 : 97, 2);
    Na(d, 2308, 1, b8 ? 109 : 106, 2);
    Odstep(11);
    QString t = TekstMarginesu();
    if (DrukujMargines()) {
        if (WydrukiTestoweProgramu())
            LiniaInformacyjna(t);
        if (Strona() != 2)
            IdzDoKolumny(30);
        Kolejka()->InsertPicaCondensed();
        DrukujLancuch(t);
        // When this flag is set the line feed after the margin text is left out.
        if (!(OpcjeWydruku().Flagi & 2))
            LF1();
    }
}

void TListN15::DrukujWiersz(TRvDokDane& d, int n)
{
    // 2305 alone decides whether a row prints; other fields filled in beside a blank number stay
    // off the paper. PierwszyWolnyWiersz uses the same test.
    if (TekstPola(d, 2305, n).trimmed().isEmpty())
        return;
    const bool b8 = BD2008();
    // The number is printed in four parts, groups 2318 to 2321, each with its own column, so that
    // the digits meet the cells of the form.
    const int numer[4] = {b8 ? 7 : 12, b8 ? 13 : 18, b8 ? 18 : 23, b8 ? 32 : 38};
    for (int g = 2318; g <= 2321; ++g)
        Na(d, g, n, numer[g - 2318], 1);
    Na(d, 2310, n, b8 ? 36 : 43, 2);
    Na(d, 2311, n, b8 ? 49 : 57, 2);
    Masa(d, 2312, n, b8 ? 54 : 62);
    Masa(d, 2313, n, b8 ? 67 : 76);
    // One column is enough here, because CzcionkaPola lets this group print in one layout only.
    Na(d, 2324, n, 80, 2);
    Na(d, 2314, n, b8 ? 94 : 91, 2);
    Na(d, 2315, n, b8 ? 104 : 100, 2);
    Na(d, 2316, n, b8 ? 113 : 110, 2);
    Na(d, 2317, n, b8 ? 122 : 118, 2);
}

void TListN15::DrukujNaCzystym(TRodzajDruku sposob)
{
    const QString wzor = WczytajWzor(9082);
    if (wzor.isEmpty() || !UtworzCzysty()) {
        ZwolnijCzysty();
        Powiadomienie(RvTekst(3033), mfError | mfOKButton);
        return;
    }
    StoreDocument();
    IPtr<IRvPrintQueue> q = Kolejka();
    const int lewy = LewyMargines();
    q->InsertClearBuffer();
    q->InsertBiDirectional();
    q->InsertMarginLeft(uint8_t(lewy));
    q->InsertMarginRight(uint8_t((lewy + 135) % 256));
    q->InsertPicaCondensed();
    // The paper advance before the first copy comes from the view, where the note uses a fixed 30.
    LF(WartoscOdstepu(1));
    DrukujWybrane(sposob, [&](TRvDokDane& d, int) {
        // the buffer cleared after a copy forgets the font
        q->InsertPicaCondensed();
        DrukujCzysty(wzor, d);
        if (DrukujMargines()) {
            QString t = TekstMarginesu();
            if (WydrukiTestoweProgramu())
                LiniaInformacyjna(t);
            DrukujLancuch(t);
        }
        q->InsertCRLF();
        KoniecKopii(false);
        q->InsertClearBuffer();
    });
    ZwolnijCzysty();
    PrintManager()->ProcessData();
}

void TListN15::ImportWierszy(const TWynikWazenia& wynik)
{
    const int wolny = PierwszyWolnyWiersz();
    int wiersz = 0;
    // Only a partly filled sheet, with its first free row from 2 to 47, leads to the question
    // whether to go on in it.
    if (wolny < 2 || wolny > 47) {
        WstawSzablonImportu();
    } else {
        const uint32_t odp =
            PytanieImportu ? PytanieImportu() : GetAction(RvTekst(3091), {}, mfInformation | mfYesNoCancel);
        if (odp == cmYes) {
            // wiersz holds the last row used and is raised before writing: with row 4 free it
            // starts at 3, and the first weighing lands in row 4.
            wiersz = wolny - 1;
        } else if (odp == cmNo) {
            WstawSzablonImportu();
            WyczyscGrupe(2305);
        } else {
            // Cancelling leaves before the template or any weighing is written.
            return;
        }
    }
    for (const TWierszWazenia& w : wynik.Wiersze) {
        // Tested before the row is raised, so a new document opens only when a weighing is left
        // for it. Starting after row 45, five weighings fill rows 46 and 47 and then rows 1 to 3
        // of the next document.
        if (wiersz == 47) {
            AutoEdycja(1);
            DokumentNastepny(false, false);
            WstawSzablonImportu();
            // Cleared after the template is put in, so that wagon numbers it may bring do not stay
            // in rows the import never reaches.
            WyczyscGrupe(2305);
            wiersz = 0;
        }
        ++wiersz;
        if (wynik.Pola[0])
            WpiszTekst(Fragment(w.Tekst, 6, 15).remove(u'-'), 2309, wiersz);
        if (wynik.Pola[2])
            WpiszTekst(QString::number(std::llround(w.Tara * 1000)).rightJustified(5, u' '), 2312, wiersz);
        if (wynik.Pola[3]) {
            const QString granica = Fragment(w.Tekst, 53, 6).trimmed();
            // The end of the text is kept when it is too long: "123.45" in a field of four becomes
            // "3.45". A negative length is raised to 0, since right() would return the whole text
            // for it.
            WpiszTekst(granica.right(std::max(ElemLen(2310, wiersz), 0)), 2310, wiersz);
        }
        if (wynik.Pola[1])
            WpiszTekst(Fragment(w.Tekst, 43, 2), 2311, wiersz);
        if (wynik.Pola[4]) {
            double v = 0;
            if (!Liczba(Fragment(w.Tekst, 46, 6), v))
                v = 0;
            // Same rule as in the note but in six places: 46.5 gives " 46500", and magnitudes up
            // to 1 empty the field.
            WpiszTekst(std::fabs(v) > 1 ? QString::number(std::llround(v * 1000)).rightJustified(6, u' ') : QString(), 2313,
                       wiersz);
        }
        StoreDocument();
    }
    AutoEdycja(1);
}

// ================================================================ creators

TPrnLN* TRvAppFormKreatorListSMGS::CreateForm(int formKind, std::unique_ptr<TRvDokSkoroszyt> workbook)
{
    // The print structures are fetched in a statement of their own, because the workbook pointer
    // is null once it has been moved into the form.
    IPtr<IRvDocumentPrintStructures> s = GenericDocumentPrintStructs(workbook->GetDokumentyId());
    return new TListN4(formKind != RvFormaNotatnik, std::move(workbook), s);
}

TPrnLN* TRvAppFormKreatorListSMGSZalacznik::CreateForm(int formKind, std::unique_ptr<TRvDokSkoroszyt> workbook)
{
    // Needed before the move for the same reason as in the note's creator; the new form takes over
    // the workbook.
    IPtr<IRvDocumentPrintStructures> s = GenericDocumentPrintStructs(workbook->GetDokumentyId());
    return new TListN15(formKind != RvFormaNotatnik, std::move(workbook), s);
}
