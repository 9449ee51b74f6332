/*
 * Takes weighings over into wagon rows, adds up their columns and prints the annex on pre-printed
 * sheets of up to five pages or on blank paper. Drukuj settles the page choice in FStrony around
 * the inherited print. On pre-printed sheets DrukujDokument walks the rows: DodajDoSum adds a row
 * to FSumy, DrukujWiersz prints it, and DrukujSume writes the text TekstSumy builds from the sums
 * so far. Output gathers in the print queue until ZakonczStrone sends or discards it, so a page
 * must be closed before the next one is queued. Settings come from the tab that belongs to the
 * sheet kind in use.
 */
#include "editor/printing/forms/uListN23.h"

#include "editor/model/uRvParametry.h"
#include "editor/model/uRvTekstUtils.h"
#include "editor/printing/uRvDocPrintStructs.h"
#include "framework/HbFileUtils.h"
#include "platform/os/KnownFolders.h"
#include "textui/DialogBuild.h"
#include "textui/MsgBox.h"
#include "textui/App.h"
#include "textui/Controls.h"
#include "textui/Dialogs.h"

#include <QFile>
#include <QRegularExpression>
#include <cmath>

using namespace tv;

namespace {

int Num(const QString& t, int domyslna)
{
    bool ok = false;
    const int v = t.trimmed().toInt(&ok);
    return ok ? v : domyslna;
}

// Dots and spaces count as thousands separators, so "12.345" gives 12345. A decimal comma makes
// the text no number, and that gives 0, as an empty text does.
int64_t Liczba(const QString& t)
{
    QString s = t;
    s.remove(u' ').remove(QChar(0)).remove(u'.');
    bool ok = false;
    const qlonglong v = s.toLongLong(&ok);
    return ok ? v : 0;
}

// Rows on pages 1-5: DezadaRira, PKP, user form.
constexpr int kStrony[3][5] = {{15, 15, 15, 15, 10}, {14, 16, 14, 16, 0}, {12, 18, 0, 0, 0}};

// One of these bits is enough for a sum text; with none set TekstSumy returns an empty one.
constexpr uint16_t kOpcjeSumy = z2SumaTary | z2SumaOsi | z2SumaNetto | z2SumaLiczbyPrzyb | z2SumaMasyPrzyb | z2SumaGranicy;

}  // namespace

TListN23::TListN23(bool reList, std::unique_ptr<TRvDokSkoroszyt> workbook, IPtr<IRvDocumentPrintStructures> printStructures)
    : TZalacznik(reList, std::move(workbook), std::move(printStructures))
{
}

void TListN23::Done()
{
    TLeglNZamknij(*this);
    TZalacznik::Done();
}

void TListN23::GetCommands(TCommandSet& commands)
{
    TZalacznik::GetCommands(commands);
    commands.DisableCmd(168);
    commands.DisableCmd(169);
    commands.DisableCmd(174);
}

// Kinds without a case here, raGraphic among them, share the first tab.
int TListN23::Zakladka() const
{
    switch (RodzajWydruku()) {
    case raPKP: return 2;
    case raClean: return 3;
    case raUser: return 4;
    default: return 1;
    }
}

// Without program parameters the view lies over zeros: no sums, no page question and default
// spacings. The buffer is static and shared, so it must stay unwritten.
TWidokZal2002 TListN23::Widok() const
{
    static std::array<uint8_t, TWidokZal2002::Rozmiar> pusty{};
    auto* p = const_cast<TParametryProgramu*>(Parametry());
    return p ? p->Widok<TWidokZal2002>(bdWidokZal2002) : TWidokZal2002(std::span<uint8_t>(pusty));
}

uint16_t TListN23::Status() const
{
    const TWidokZal2002 w = Widok();
    switch (Zakladka()) {
    case 2: return w.U16(TWidokZal2002::Status2);
    case 3: return w.U16(TWidokZal2002::Status3);
    case 4: return w.U16(TWidokZal2002::Status4);
    default: return w.U16(TWidokZal2002::Status1);
    }
}

QString TListN23::TekstMarginesu() const
{
    const TWidokZal2002 w = Widok();
    switch (Zakladka()) {
    case 2: return w.Tekst(TWidokZal2002::Zezwolenie2);
    case 3: return w.Tekst(TWidokZal2002::Zezwolenie3);
    case 4: return w.Tekst(TWidokZal2002::Zezwolenie4);
    default: return w.Tekst(TWidokZal2002::Zezwolenie1);
    }
}

// Three groups have attributes of their own on the pre-printed tabs, and higher groups get none.
// The blank-paper tab keeps one value for whatever group is asked.
uint16_t TListN23::AtrybutyGrupy(int32_t grupa)
{
    if (grupa <= 0)
        return 0;
    const TWidokZal2002 w = Widok();
    switch (Zakladka()) {
    case 2: return grupa <= 3 ? w.U16(TWidokZal2002::Atrybuty2, grupa - 1) : 0;
    case 3: return w.U16(TWidokZal2002::Atrybuty3);
    case 4: return grupa <= 3 ? w.U16(TWidokZal2002::Atrybuty4, grupa - 1) : 0;
    default: return grupa <= 3 ? w.U16(TWidokZal2002::Atrybuty1, grupa - 1) : 0;
    }
}

// Groups above 3 fall back to font 2, except on blank paper with its single font. The mask drops
// bit 7 and above from the stored word.
int32_t TListN23::CzcionkaGrupy(int32_t grupa)
{
    if (grupa <= 0)
        return TZalacznik::CzcionkaGrupy(grupa);
    const TWidokZal2002 w = Widok();
    uint16_t f = 2;
    switch (Zakladka()) {
    case 2: f = grupa <= 3 ? w.U16(TWidokZal2002::Czcionki2, grupa - 1) : 2; break;
    case 3: f = w.U16(TWidokZal2002::Czcionki3); break;
    case 4: f = grupa <= 3 ? w.U16(TWidokZal2002::Czcionki4, grupa - 1) : 2; break;
    default: f = grupa <= 3 ? w.U16(TWidokZal2002::Czcionki1, grupa - 1) : 2; break;
    }
    return f & 0x7F;
}

// A typed spacing wins; one that is filled but no number gives 30, not the tab's default. An empty
// one takes its default from the tab's own text, 10030 for tab 1 to 10033 for tab 4, at the place
// of the index. Blank paper has a single spacing, so its index is ignored.
int32_t TListN23::WartoscOdstepu(int32_t indeks)
{
    const TWidokZal2002 w = Widok();
    const int z = Zakladka();
    QString t;
    if (z == 3)
        t = w.Tekst(TWidokZal2002::Odstepy3);
    else if (indeks >= 1 && indeks <= 7)
        t = w.Tekst(z == 2 ? TWidokZal2002::Odstepy2 : z == 4 ? TWidokZal2002::Odstepy4 : TWidokZal2002::Odstepy1,
                    indeks - 1);
    if (!t.trimmed().isEmpty())
        return Num(t, 30);
    const QStringList d = RvTekst(10030 + z - 1).split(u' ', Qt::SkipEmptyParts);
    const int k = z == 3 ? 0 : indeks - 1;
    return k >= 0 && k < d.size() ? Num(d[k], 30) : 30;
}

bool TListN23::PoleNaCzystym(int element)
{
    const TBuforElemInfo* e = Elem(element);
    if (!e || e->Numer < 2408 || e->Numer > 2412)
        return true;
    // Elements 2408 to 2412 map to bits 0 to 4 of the active tab's status: 2410 asks bit 2.
    return Status() & (1 << (e->Numer - 2408));
}

// The pages add up to 70 rows on the default sheet, 60 on PKP, 30 on the user form and 70 on blank
// paper, which counts as one page. A page the sheet lacks has 0 rows, and callers rely on that to
// skip it.
int TListN23::LiniePage(int k) const
{
    if (k < 1 || k > 5)
        return 0;
    switch (RodzajWydruku()) {
    case raPKP: return kStrony[1][k - 1];
    case raUser: return kStrony[2][k - 1];
    case raClean: return k == 1 ? 70 : 0;
    default: return kStrony[0][k - 1];
    }
}

// Gives the page whose last row this is, or 0 inside a page. On PKP row 14 gives 1, row 15 gives 0
// and row 30 (14 + 16) gives 2.
int TListN23::KoniecStrony(int wiersz) const
{
    int koniec = 0;
    for (int k = 1; k <= 5; ++k) {
        if (LiniePage(k) == 0)
            continue;
        koniec += LiniePage(k);
        if (wiersz == koniec)
            return k;
    }
    return 0;
}

// ---------------------------------------------------------------- import

int TListN23::PierwszyWolnyWiersz()
{
    const TRvDokDane& d = *GetDokument();
    // Searched from the end, so a gap is not offered: with rows 3 and 7 filled the answer is 8. A
    // full document gives one more than its row count, and 0 tells that no wagon is entered.
    for (int i = WierszyNaDokument(); i >= 1; --i)
        if (Wypelniony(d, i))
            return i + 1;
    return 0;
}

std::vector<int> TListN23::GrupyWierszy() const
{
    // the goods lines, and the wagon rows a new document copies from the one
    // before
    return {2403, 2404, 2426, 2431, 2432, 2433, 2434, 2435, 2436, 2457, 2437, 2438, 2439, 2440, 2441, 2442, 2443, 2481};
}

void TListN23::WpiszWiersz(int wiersz, const TWierszWazenia& w, const TWynikWazenia& wynik, const QString& kod)
{
    auto fragment = [&w](int od, int ile) { return w.Tekst.mid(od - 1, ile); };
    if (wynik.Pola[0])
        WpiszTekst(fragment(6, 15).remove(u'-').trimmed(), 2426, wiersz);
    // Tonnes to whole kilograms: 23.45 is written as 23450, padded on the left to the field's
    // length.
    if (wynik.Pola[2])
        WpiszTekst(QString::number(std::llround(w.Tara * 1000)).rightJustified(ElemLen(2431, wiersz), u' '), 2431,
                   wiersz);
    if (wynik.Pola[3])
        WpiszTekst(fragment(53, 6), 2432, wiersz);
    if (wynik.Pola[1])
        WpiszTekst(fragment(43, 2), 2433, wiersz);
    if (wynik.Pola[4]) {
        const double masa = fragment(46, 6).trimmed().replace(u',', u'.').toDouble();
        WpiszTekst(std::fabs(masa) > 1 ? QString::number(std::llround(masa * 1000)).rightJustified(6, u' ') : QString(),
                   2435, wiersz);
    }
    // A code handed in wins even when the code column was not chosen for import. With neither
    // source the field keeps what it holds.
    const QString k = !kod.trimmed().isEmpty() ? kod : wynik.Pola[6] ? fragment(22, 6) : QString();
    if (!k.trimmed().isEmpty())
        WpiszTekst(k, 2434, wiersz);
}

// ---------------------------------------------------------------- sums

bool TListN23::Wypelniony(const TRvDokDane& d, int wiersz) const
{
    return !Pole(d, 2426, wiersz).trimmed().isEmpty();
}

// Values below 1000 are read as tonnes and the rest as kilograms, so "52,5", "52.500" and "52500"
// all give 52500. A text that is no number adds 0.
int64_t TListN23::GranicaKg(const QString& tekst)
{
    QString t = tekst.trimmed();
    t.remove(QChar(0)).remove(u' ');
    t.replace(u',', u'.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok)
        return 0;
    return v < 1000 ? std::llround(v * 1000) : std::llround(v);
}

void TListN23::DodajDoSum(const TRvDokDane& d, int wiersz)
{
    // the serial part of the wagon number (characters 5-11) holds a digit
    const QString serial = Pole(d, 2426, wiersz).mid(4, 7);
    // A row with other text in the wagon field still prints, but neither its count nor its weights
    // enter the sums.
    if (!std::any_of(serial.begin(), serial.end(), [](QChar c) { return c.isDigit(); }))
        return;
    ++FSumy.Wagony;
    FSumy.Tara += Liczba(Pole(d, 2431, wiersz));
    FSumy.Granica += GranicaKg(Pole(d, 2432, wiersz));
    FSumy.Osie += Liczba(Pole(d, 2433, wiersz));
    FSumy.Netto += Liczba(Pole(d, 2435, wiersz));
    FSumy.PrzyboryLiczba += Liczba(Pole(d, 2441, wiersz));
    FSumy.PrzyboryMasa += Liczba(Pole(d, 2442, wiersz));
    // With goods lines in use a row has a second set of accessories on the line below it, and both
    // sets belong to the totals.
    if (LinieTowarow(&d) && JestPole(2452, wiersz)) {
        FSumy.PrzyboryLiczba += Liczba(Pole(d, 2452, wiersz));
        FSumy.PrzyboryMasa += Liczba(Pole(d, 2453, wiersz));
    }
}

// Builds the text from the sums at this moment, so a call halfway through a document gives a
// running total. The limit is turned back into tonnes with one decimal: 52500 shows as "52,5 t".
QString TListN23::TekstSumy(const QString& etykieta) const
{
    const uint16_t o = Status();
    if (!(o & kOpcjeSumy))
        return {};
    QString t = etykieta + u' ' + QString::number(FSumy.Wagony).rightJustified(2, u' ');
    if (o & z2SumaTary)
        t += QStringLiteral(" Tara: ") + RvTysiace(FSumy.Tara);
    if (o & z2SumaGranicy)
        t += QStringLiteral("  Gr. obc.: ") +
             QString::number(double(FSumy.Granica) / 1000.0, 'f', 1).replace(u'.', u',').rightJustified(6, u' ') +
             QStringLiteral(" t");
    if (o & z2SumaOsi) {
        const int len = JestPole(2409, 1) ? ElemLen(2409, 1) : 5;
        t += QStringLiteral(" Osi: ") + QString::number(FSumy.Osie).rightJustified(len, u' ');
    }
    if (o & z2SumaNetto)
        t += QStringLiteral(" Masa: ") + RvTysiace(FSumy.Netto);
    if (o & (z2SumaLiczbyPrzyb | z2SumaMasyPrzyb)) {
        t += QStringLiteral(" Przybory:");
        if (o & z2SumaLiczbyPrzyb)
            t += QStringLiteral(" Liczba: ") + RvTysiace(FSumy.PrzyboryLiczba);
        if (o & z2SumaMasyPrzyb)
            t += QStringLiteral(" Masa: ") + RvTysiace(FSumy.PrzyboryMasa);
    }
    // The paddings above leave runs of blanks; they shrink to one, so "RAZEM" with 5 wagons starts
    // "RAZEM 5". Callers use the length of the result for the hyphen line and the margin column,
    // so it must be final here.
    static const QRegularExpression blanks(QStringLiteral(" {2,}"));
    t.replace(blanks, QStringLiteral(" "));
    return t;
}

// ---------------------------------------------------------------- print

void TListN23::Drukuj(TRodzajDruku sposob)
{
    // Cleared before the question as well as after the print: a print that ended in an exception
    // would leave its page choice to the next one.
    FStrony.reset();
    const bool jeden = sposob == rdBiezacy || Documents()->GetCount() == 1;
    const TRodzajWydruku r = RodzajWydruku();
    // The question makes sense for a single document on sheets with separate pages; with several
    // documents they all print whole.
    if (jeden && (Status() & z2WyborStron) && r != raClean && r != raGraphic) {
        FStrony = WyborStronDialog ? WyborStronDialog() : RvWyborStron();
        // A cancelled choice ends the print before anything is queued; it is not the same as a
        // choice with no page ticked.
        if (!FStrony)
            return;
    }
    TZalacznik::Drukuj(sposob);
    FStrony.reset();
}

// True when the number in the first 2455 field is above 0. It switches on the second line under
// each wagon, with its widths, its columns and its share in the sums.
bool TListN23::LinieTowarow(const TRvDokDane* d) const
{
    if (!d || !JestPole(2455, 1))
        return false;
    return Liczba(Pole(*d, 2455, 1)) > 0;
}

int32_t TListN23::CzcionkaPola(int32_t grupa, int32_t nrWGr, int32_t dlugosc, TRvDokDane* dokument, int32_t& length)
{
    // The inherited call comes first because it may set `length`; the widths below then override
    // it.
    const int32_t rodzaj = TZalacznik::CzcionkaPola(grupa, nrWGr, dlugosc, dokument, length);
    const TRodzajWydruku r = RodzajWydruku();
    const bool pkp = r == raPKP;
    if (pkp && (grupa == 2401))
        length = 5;
    if (LinieTowarow(dokument ? dokument : GetDokument())) {
        if (grupa == 2456)
            return 0;
        if (grupa == 2447 && pkp)
            length = 103;
        // On PKP the 27 given to 2454 here is cut to 20 further down, so that test must stay last.
        if (r != raGraphic) {
            if (grupa == 2449)
                length = 7;
            else if (grupa == 2450)
                length = 6;
            else if (grupa == 2454)
                length = 27;
        }
    }
    // the PKP sheet's last column leaves room for 20 characters only
    if (pkp && (grupa == 2443 || grupa == 2454))
        length = 20;
    return rodzaj;
}

// Prints a field at the column of the sheet in use: `bd`, `pkp` or `user`. A field the form lacks
// is passed over before the column is set. NaSep works alike through DrukujPoleSep.
void TListN23::Na(TRvDokDane& d, int grupa, int nr, int bd, int pkp, int user, int rg)
{
    if (!JestPole(grupa, nr))
        return;
    UstawKolumne(bd, pkp, user);
    DrukujPole(&d, grupa, nr, rg);
}

void TListN23::NaSep(TRvDokDane& d, int grupa, int nr, int bd, int pkp, int user, int rg)
{
    if (!JestPole(grupa, nr))
        return;
    UstawKolumne(bd, pkp, user);
    DrukujPoleSep(&d, grupa, nr, rg, 2, 1);
}

void TListN23::ZakonczStrone(int strona)
{
    // Page k is bit k - 1 of the choice. Clear throws away what is queued since the last
    // ProcessData, so the queue must hold just this one page; with no choice made every page is
    // sent.
    if (FStrony && strona >= 1 && strona <= 5 && !FStrony->test(size_t(strona - 1)))
        Kolejka()->Clear();
    else
        PrintManager()->ProcessData();
}

void TListN23::DrukujNaFormularzu(TRodzajDruku sposob)
{
    // the printer's set-up goes whatever pages are chosen
    PoczatekWydruku(8);
    // Sent at once, for otherwise ZakonczStrone would throw the set-up away together with an
    // unchosen first page.
    PrintManager()->ProcessData();
    const int ilosc = Documents()->GetCount();
    DrukujWybrane(sposob, [&](TRvDokDane& d, int i) {
        // The current document printed alone is number 1 wherever it stands; otherwise the number
        // follows its place. With three documents the second gets 2 and a total of 4.
        DrukujDokument(d, sposob == rdBiezacy ? 1 : i + 1, ilosc + 1);
    });
    PrintManager()->ProcessData();
}

// Fields go out from top to bottom, with spacings 1 to 4 between their lines, so a field moved
// past an Odstep lands on another line of the sheet.
void TListN23::DrukujGlowe(TRvDokDane& d, int numer, int razem)
{
    const TRodzajWydruku r = RodzajWydruku();
    UstawGore(r == raPKP ? 220 : 160);
    Odstep(1);
    Na(d, 2444, 1, 47, 47, 47, 3);
    Na(d, 2445, 1, 125, 125, 125, 3);
    Odstep(2);
    NaSep(d, 2400, 1, 97, 124, 97, 1);
    NaSep(d, 2402, 1, 161, 170, 161, 1);
    if (r == raPKP && JestPole(2401, 1)) {
        UstawKolumne(125, 144, 125);
        DrukujTekstSep(Pole(d, 2401, 1).left(5), 1, 2, {}, u' ');
    } else {
        NaSep(d, 2401, 1, 125, 144, 125, 1);
    }
    Odstep(3);
    if (r == raBD) {
        UstawKolumne(5, 5, 5);
        DrukujTekstCaly(TekstNumeruEgzemplarza(numer, razem), 3, true);
    }
    Odstep(4);
}

// Column and length are kept even for an empty text: length 0 tells the margin text that no sum
// stands before it. The closing CR stays on the line, so the margin text can follow beside the
// sum.
void TListN23::DrukujSume(const QString& etykieta, int kolumna)
{
    const QString t = TekstSumy(etykieta);
    FKolumnaSumy = kolumna;
    FDlugoscSumy = int(t.size());
    if (t.isEmpty())
        return;
    IdzDoKolumny(kolumna);
    Kolejka()->InsertPicaCondensed();
    DrukujLancuch(t);
    Kolejka()->InsertCR();
}

// Prints rows until the first empty one, then the total. `stan` is 0 while wagons run, 1 at the
// first empty row (hyphens), 2 at the next (the sum) and then 3. Wagons after a gap are neither
// printed nor summed, as `stan` does not return to 0.
void TListN23::DrukujDokument(TRvDokDane& d, int numer, int razem)
{
    const TRodzajWydruku r = RodzajWydruku();
    const bool pkp = r == raPKP;
    const int stron = r == raUser || r == raClean ? 2 : 5;
    int n = 0;
    for (int k = 1; k <= stron; ++k)
        n += LiniePage(k);
    // The sheet may have more rows than the document, or fewer; the smaller number bounds the
    // walk.
    n = std::min(n, WierszyNaDokument());
    FSumy = {};
    FDlugoscSumy = 0;
    int stan = 0;
    int strona = 1;
    int poczatek = 1;  // first row of the page
    bool urwany = false;
    int kolumnaKonca = 10;
    auto margines = [&](bool poSumie) {
        int kol = -1;
        // A sum of 40 characters at column 3 puts the margin text at 3 + 40 + 5 = 48.
        if (poSumie && FDlugoscSumy > 0)
            kol = FKolumnaSumy + FDlugoscSumy + 5;
        else if (r == raBD || r == raUser)
            kol = 20;
        DrukujTekstMarginesu(TekstMarginesu(), kol);
    };
    for (int i = 1; i <= n; ++i) {
        if (i == poczatek) {
            const bool glowa = i == 1 || r == raBD || (pkp && (strona == 3));
            const bool wysuw7 = pkp && (strona == 2 || strona == 4);
            // The page before was closed because some later row is filled, but here the new page's
            // first row is empty. With 14 wagons on PKP, row 15 empty and row 20 filled, the print
            // stops after "SUMA str. 1", without a head or a total on page 2.
            if (i > 1 && (glowa || wysuw7) && !Wypelniony(d, i)) {
                urwany = true;
                break;
            }
            // The finished page leaves the queue only now, before the new page's first output. Any
            // later, an unchosen page would take the new head with it.
            if (i > 1)
                ZakonczStrone(strona - 1);
            if (glowa)
                DrukujGlowe(d, numer, razem);
            else if (wysuw7)
                Odstep(7);
        }
        const int koniec = KoniecStrony(i);
        if (stan == 0 && Wypelniony(d, i)) {
            DodajDoSum(d, i);
            DrukujWiersz(d, i);
        } else {
            stan = std::min(stan + 1, 3);
            // At a page's last row the hyphens are left out, as the total follows directly
            // beneath. Nothing is added after a gap, so this length equals that of the total
            // printed next.
            if (stan == 1 && koniec == 0) {
                const int len = int(TekstSumy(QStringLiteral("RAZEM")).size());
                if (len > 0) {
                    IdzDoKolumny(10);
                    Kolejka()->InsertPicaCondensed();
                    DrukujLancuch(QString(len, u'-'));
                    Kolejka()->InsertCR();
                }
            } else if (stan == 2) {
                DrukujSume(QStringLiteral("RAZEM"), koniec > 0 && koniec < 5 ? 3 : 10);
                stan = 3;
            }
            // Matches the Odstep(5) inside DrukujWiersz: an empty row takes the same height as a
            // printed one and the lines below stay in place.
            Odstep(5);
        }
        Odstep(koniec > 0 ? 6 : 5);
        kolumnaKonca = koniec > 0 && koniec < 5 ? 3 : 10;
        if (koniec > 0 && koniec < 5 && i < n) {
            bool dalej = false;
            for (int j = i + 1; j <= n && !dalej; ++j)
                dalej = Wypelniony(d, j);
            // Ends the walk when the list is over or no later row is filled; the total then goes
            // under this page. Otherwise the page gets its own sum, which is a running one, for
            // FSumy is not reset between pages.
            if (stan != 0 || !dalej)
                break;
            DrukujSume(QStringLiteral("SUMA str. %1").arg(koniec), pkp ? 90 : 3);
            margines(true);
            KoniecKopii(true);
            strona = koniec + 1;
            // Passes over pages without rows, so that `strona` names the page the next row really
            // falls on.
            while (strona <= 5 && LiniePage(strona) == 0)
                ++strona;
            poczatek = i + 1;
        }
    }
    if (!urwany) {
        // Below 3 the total is still due: the wagons ran to the last row walked, or the first
        // empty row closed the page. At 3 it stands already and only the margin text is missing.
        if (stan < 3) {
            DrukujSume(QStringLiteral("RAZEM"), kolumnaKonca);
            margines(true);
        } else {
            margines(true);
        }
        KoniecKopii(false);
    }
    Kolejka()->InsertClearBuffer();
    // After a cut `strona` is already the page that was never begun, so the one waiting in the
    // queue is the page before it.
    ZakonczStrone(urwany ? strona - 1 : strona);
}

void TListN23::DrukujWiersz(TRvDokDane& d, int i)
{
    const TRodzajWydruku r = RodzajWydruku();
    const bool pkp = r == raPKP;
    const QString wagon = Pole(d, 2426, i);
    // Prints a slice of the wagon number in its own box, and nothing when it is blank.
    // "318045671234" goes out as "31", "80", "4567123" and "4".
    auto czesc = [&](int od, int ile, int bd, int pk, int us, int rg) {
        const QString t = wagon.mid(od, ile).trimmed();
        if (t.isEmpty())
            return;
        UstawKolumne(bd, pk, us);
        DrukujTekstCaly(t, rg, true);
    };
    if (r == raBD) {
        IdzDoKolumny(0);
        Kolejka()->InsertPicaCondensed();
        DrukujLancuch(QString::number(i).rightJustified(2, u' '));
        Kolejka()->InsertCR();
    }
    czesc(0, 2, 4, 7, 4, pkp ? 2 : 1);
    czesc(2, 2, 9, 10, 9, pkp ? 2 : 1);
    czesc(4, 7, 14, 14, 14, 1);
    czesc(11, 1, 27, 27, 27, 1);
    const QString prefiks = Pole(d, 2481, i).trimmed();
    // A text in 2481 goes before the tare with a hyphen, and the tare then prints as its plain
    // field. Without it the tare gets dots, 23450 as "23.450", and a tare of 0 leaves the box
    // empty.
    if (!prefiks.isEmpty()) {
        UstawKolumne(29, 29, 30);
        DrukujTekstCaly(prefiks + u'-', 3, true);
        Na(d, 2431, i, 31, 30, 31, 3);
    } else if (const int64_t tara = Liczba(Pole(d, 2431, i)); tara > 0) {
        QString t = QString::number(tara);
        for (int p = int(t.size()) - 3; p > 0; p -= 3)
            t.insert(p, u'.');
        UstawKolumne(30, 29, 30);
        DrukujTekstCaly(t.rightJustified(7, u' '), 3, true);
    }
    if (const QString g = Pole(d, 2432, i).trimmed(); !g.isEmpty()) {
        UstawKolumne(38, 39, 38);
        DrukujTekstCaly(g.rightJustified(ElemLen(2432, i), u' '), 3, true);
    }
    Na(d, 2433, i, 45, 47, 45, 1);
    if (const QString kod = Pole(d, 2434, i).trimmed(); !kod.isEmpty()) {
        UstawKolumne(50, 51, 50);
        // Codes up to six characters are split after the fourth, "123456" as "1234-56"; four or
        // fewer stay whole. Longer ones go through the field print with its own font and width.
        if (kod.size() > 6)
            DrukujPole(&d, 2434, i, 1);
        else
            DrukujTekstCaly(kod.size() > 4 ? kod.left(4) + u'-' + kod.mid(4) : kod, 1, true);
    }
    if (const QString m = Pole(d, 2435, i).trimmed(); !m.isEmpty()) {
        UstawKolumne(67, 62, 67);
        DrukujTekstCaly(QString::number(Liczba(m)).rightJustified(7, u' '), pkp ? 2 : 1, true);
    }
    if (const QString m = Pole(d, 2436, i).trimmed(); !m.isEmpty()) {
        UstawKolumne(80, 74, 80);
        DrukujTekstCaly(QString::number(Liczba(m)).rightJustified(7, u' '), 3, true);
    }
    Na(d, 2457, i, 90, 82, 80, 3);
    Na(d, 2437, i, 112, 114, 112, 3);
    Na(d, 2438, i, 120, 128, 121, 3);
    Na(d, 2439, i, 128, 138, 128, 3);
    if (pkp) {
        Na(d, 2440, i, 136, 149, 136, 3);
        Na(d, 2441, i, 142, 151, 142, 3);
    } else {
        NaSep(d, 2440, i, 136, 149, 136, 3);
        NaSep(d, 2441, i, 142, 151, 142, 3);
    }
    NaSep(d, 2442, i, 150, 155, 150, 3);
    Na(d, 2443, i, 162, 165, 162, 3);
    Odstep(5);
    // the goods line under the wagon: its goods name cut to its printable
    // width, with status bit 7 moved to start at the width's 77th place
    const bool linie = LinieTowarow(&d);
    const int grupaNazwy = linie ? 2447 : 2404;
    int indeks = 0;
    if (TBuforElemInfo* e = FindElem(grupaNazwy, i, &indeks)) {
        QString towar = Pole(d, grupaNazwy, i);
        int szerokosc = DlugoscPola(e, indeks, &d);
        // A negative answer means no special width, so the element's own length applies.
        if (szerokosc < 0)
            szerokosc = e->Len;
        if (Status() & z2PozycjaTowaru) {
            int od = 0;
            while (od < towar.size() && (towar[od] == u' ' || towar[od] == u'\t' || towar[od] == QChar(0)))
                ++od;
            towar = RvTrimRight(towar.mid(od));
            // With width 103 a name of 20 characters gets 76 blanks, while one of 40 gets 63 so
            // that its end still fits. A name wider than the field starts at 0 and is cut below.
            const int start = std::max(0, std::min(76, szerokosc - int(towar.size())));
            towar = QString(start, u' ') + towar;
        }
        towar = RvTrimRight(towar.left(szerokosc));
        if (!towar.isEmpty()) {
            UstawKolumne(4, 7, 4);
            DrukujTekstCaly(towar, 3, true);
        }
    }
    if (linie) {
        // These fields stand in the same columns as 2437 to 2443 of the wagon line above, so a
        // column changed there must change here too.
        Na(d, 2448, i, 112, 114, 112, 3);
        Na(d, 2449, i, 120, 128, 121, 3);
        Na(d, 2450, i, 128, 138, 128, 3);
        if (pkp) {
            Na(d, 2451, i, 136, 149, 136, 3);
            Na(d, 2452, i, 142, 151, 142, 3);
        } else {
            NaSep(d, 2451, i, 136, 149, 136, 3);
            NaSep(d, 2452, i, 142, 151, 142, 3);
        }
        NaSep(d, 2453, i, 150, 155, 150, 3);
        Na(d, 2454, i, 162, 165, 162, 3);
    }
}

// ---------------------------------------------------------------- blank paper

void TListN23::DrukujNaCzystym(TRodzajDruku sposob)
{
    QString wzor;
    if (!WzorCzystego(9087, wzor))
        return;
    StoreDocument();
    IPtr<IRvPrintQueue> q = Kolejka();
    q->InsertClearBuffer();
    q->InsertBiDirectional();
    LF(WartoscOdstepu(1));
    q->InsertMarginLeft(uint8_t(LewyMargines()));
    q->InsertMarginRight(uint8_t(MarginesPrawy(0)));
    Obrot(1);
    DrukujWybrane(sposob, [&](TRvDokDane& d, int) {
        q->InsertPicaCondensed();
        // Loaded anew for each document, so that filling starts from the bare template and not
        // from the previous document's lines.
        WczytajCzysty(wzor);
        WypelnijCzysty(d);
        const QStringList& linie = *Czysty();
        for (int n = 1; n <= int(linie.size()); ++n) {
            DrukujLancuch(RvTrimRight(linie[n - 1]));
            q->InsertCRLF();
            // Pages break after 52 lines and then after every 48. The second condition keeps a
            // template that ends on such a line from adding an empty page.
            if ((n == 52 || n == 100 || n == 148) && n < int(linie.size()))
                KoniecKopii(true);
        }
        DrukujTekstMarginesu(TekstMarginesu(), -1);
        KoniecKopii(false);
        q->InsertClearBuffer();
    });
    ZwolnijCzysty();
    PrintManager()->ProcessData();
}

// ---------------------------------------------------------------- page choice

std::optional<std::bitset<5>> RvWyborStron()
{
    // With no desktop to show a dialog on, all five pages are chosen.
    if (!DeskTop)
        return std::bitset<5>().set();
    auto* d = new TDialog(R(0, 0, 40, 13), QStringLiteral("Wybór stron do druku"));
    d->Options |= ofCentered;
    TSItem* s = nullptr;
    // Each new item goes before the list built so far, so counting down gives the order 1 to 5,
    // and page k becomes bit k - 1 as ZakonczStrone expects.
    for (int k = 5; k >= 1; --k)
        s = NewSItem(QStringLiteral("Strona ~%1~").arg(k), s);
    auto* strony = new TCheckBoxes(R(3, 3, 20, 8), s);
    d->Insert(strony);
    d->Insert(new TLabel(R(2, 2, 25, 3), QStringLiteral("Strony do drukowania:"), strony));
    d->Insert(new TButton(R(2, 10, 13, 12), QStringLiteral("O~K~"), cmOK, bfDefault));
    d->Insert(new TButton(R(14, 10, 25, 12), QStringLiteral("Anulu~j~"), cmCancel, bfNormal));
    d->Insert(new TButton(R(26, 10, 37, 12), QStringLiteral("Po~m~oc"), 9, bfNormal));
    uint16_t v = 0x1F;
    strony->SetData(&v);
    d->SelectNext(false);
    const uint32_t wynik = DeskTop->ExecView(d);
    // Read before Free, which destroys the check boxes along with the dialog.
    strony->GetData(&v);
    d->Free();
    if (wynik != cmOK)
        return std::nullopt;
    // OK with nothing ticked gives an empty set, which discards every page, while other ways out
    // give nullopt and stop the print.
    return std::bitset<5>(v & 0x1F);
}

// ---------------------------------------------------------------- creator

TPrnLN* TRvAppFormKreatorListPolskiZalacznik2002::CreateForm(int formKind, std::unique_ptr<TRvDokSkoroszyt> workbook)
{
    // Taken before the workbook is moved into the form, after which this pointer is empty.
    IPtr<IRvDocumentPrintStructures> s = GenericDocumentPrintStructs(workbook->GetDokumentyId());
    return new TListN23(formKind != RvFormaNotatnik, std::move(workbook), s);
}

void TRvAppFormKreatorListPolskiZalacznik2002::PrepareControls(TPrnLN* form, TRvDokSkoroszyt* workbook)
{
    TRvAppFormKreator::PrepareControls(form, workbook);
    // A wagon row that is moved takes its one goods line (group 2404) along.
    PrepareWagonSwap(form, 2404, 1);
}
