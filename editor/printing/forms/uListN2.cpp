/*
 * Fills annex documents from weighing results and prints them with running sums. TZalacznik
 * spreads the imported rows over documents and counts sheet numbers, while TListN2 maps one
 * weighing to fields, reads the settings of the tab that belongs to the sheet kind, and prints. On
 * a pre-printed sheet DrukujDokument goes row by row, adds each printed row to FSumy and lets
 * DrukujSume and the margin text close a side. FKolumnaSumy and FDlugoscSumy carry the place of
 * the last sum to the margin text, so the sum has to be printed first. Blank paper takes a shorter
 * way through a template.
 */
#include "editor/printing/forms/uListN2.h"

#include "editor/app/forms/uListN.h"
#include "editor/model/uRvParametry.h"
#include "editor/model/uRvTekstUtils.h"
#include "editor/printing/uRvDocPrintStructs.h"
#include "framework/HbFileUtils.h"
#include "platform/os/KnownFolders.h"
#include "platform/rtl/Format.h"
#include "textui/MsgBox.h"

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

QString BezZnakow(QString t, const QString& znaki)
{
    for (QChar c : znaki)
        t.remove(c);
    return t;
}

// A field's number: digits only (blanks and NULs around are allowed), else 0.
int64_t Liczba(const QString& t)
{
    // Blanks inside the number go as well, so "12 345" reads as 12345, while "12,5" gives 0.
    const QString s = BezZnakow(t, QStringLiteral(" ")).remove(QChar(0));
    bool ok = false;
    const qlonglong v = s.toLongLong(&ok);
    return ok ? v : 0;
}

constexpr uint32_t kFlagiPytaniaImportu = 2818;  // "Informacja", "~D~odaj", "~N~adpisz", "Anuluj"
// When none of these bits is set, TekstSumy returns an empty text and no sum line is printed.
constexpr uint16_t kOpcjeSumy = zoSumaTary | zoSumaOsi | zoSumaNetto | zoSumaLiczbyPrzyb | zoSumaMasyPrzyb | zoSumaGranicy;

}  // namespace

QString RvTysiace(int64_t v)
{
    // The sign is put back last so that it does not count as a digit. For 1234567 blanks go in at
    // 4 and then at 1, which gives "1 234 567"; working from the right keeps the remaining
    // positions valid.
    QString cyfry = QString::number(v < 0 ? -v : v);
    for (int i = int(cyfry.size()) - 3; i > 0; i -= 3)
        cyfry.insert(i, u' ');
    return v < 0 ? u'-' + cyfry : cyfry;
}

TNumerArkusza TNumerArkusza::Czytaj(const QString& tekst)
{
    const QString t = tekst.trimmed();
    TNumerArkusza n;
    // The two digits must stand side by side: "32" gives X 3 and Y 2, "3" gives X 3 and Y 1. A
    // text that does not start with a digit gives X 0. The import treats X as the last sheet and Y
    // as the current one.
    if (t.isEmpty() || !t[0].isDigit())
        return {0, 1};
    n.X = t[0].digitValue();
    n.Y = t.size() > 1 && t[1].isDigit() ? t[1].digitValue() : 1;
    return n;
}

// ---------------------------------------------------------------- the annexes' import

QString TZalacznik::Pole(const TRvDokDane& d, int grupa, int nr) const
{
    QString t;
    // A missing field reads as empty. NULs become blanks so that the trimming can remove them at
    // the end; leading blanks stay.
    if (JestPole(grupa, nr))
        PobierzTekst(d, grupa, nr, t);
    t.replace(QChar(0), u' ');
    return RvTrimRight(t);
}

int TZalacznik::PierwszyWolnyWiersz()
{
    const TRvDokDane& d = *GetDokument();
    const int n = WierszyNaDokument();
    // The first gap counts, even with filled rows after it; a result of one more than the row
    // count means the document is full.
    for (int i = 1; i <= n; ++i)
        if (Pole(d, GrupaNumeruWagonu(), i).trimmed().isEmpty())
            return i;
    return n + 1;
}

TNumerArkusza TZalacznik::NumerArkusza()
{
    return TNumerArkusza::Czytaj(Pole(*GetDokument(), GrupaNumeruArkusza(), 1));
}

void TZalacznik::WpiszNumerArkusza(const TNumerArkusza& n)
{
    // An unnumbered annex, or a form without the field, is left as it is.
    if (n.Numerowany() && JestPole(GrupaNumeruArkusza(), 1))
        WpiszTekst(n.Tekst(), GrupaNumeruArkusza(), 1);
}

void TZalacznik::WyczyscWiersze()
{
    for (int g : GrupyWierszy())
        WyczyscPola(g, 1, GroupElemCount(g));
}

// Writes the weighings from the first usable row on and opens further documents as rows run out.
// The start depends on the first free row: 1 means an empty annex, a later one asks the user, and
// one past the end means a full annex.
void TZalacznik::ImportWierszy(const TWynikWazenia& wynik)
{
    StoreDocument();
    const int naDokument = WierszyNaDokument();
    const int wolny = PierwszyWolnyWiersz();
    QString kod;
    // The code of the row before the gap is taken before anything is cleared, because WpiszWiersz
    // prefers it to the weighing's own code, also when the old rows are replaced.
    if (wolny > 1)
        kod = Pole(*GetDokument(), GrupaKodu(), wolny - 1);
    int wiersz = 1;
    if (wolny > 1 && wolny <= naDokument) {
        const uint32_t odp = PytanieImportu ? PytanieImportu() : GetAction(RvTekst(3091), {}, kFlagiPytaniaImportu);
        // Yes appends at the free row, No replaces all rows, and any other answer leaves without
        // changing a row.
        if (odp == cmYes) {
            wiersz = wolny;
        } else if (odp == cmNo) {
            WstawSzablonImportu();
            WyczyscWiersze();
        } else {
            return;
        }
    } else if (wolny > naDokument) {
        // a full annex is kept: the weighings go into a new document after
        // the last one
        AutoEdycja(1);
        StoreDocument();
        // Moving to the last document first makes the new one follow the whole set and not the
        // document on screen.
        Nawigator()->SetIndeks(Nawigator()->GetIlosc() - 1);
        LoadDocument();
        DokumentNastepny(false, false);
        WstawSzablonImportu();
        WyczyscWiersze();
    } else {
        WstawSzablonImportu();
    }
    // The sheet number is read only after the target document is settled and its template
    // inserted, so counting goes on from what that document holds.
    TNumerArkusza numer = NumerArkusza();
    WpiszNumerArkusza(numer);
    // The limit can be lower than the rows a document has, since it follows the lines printed per
    // side.
    const int limit = std::min(LimitImportu(), naDokument);
    int zmiany = 0;
    for (const TWierszWazenia& w : wynik.Wiersze) {
        // The check comes before writing, so a new document is opened only when a weighing is left
        // for it. An append that starts beyond the limit moves on at once.
        if (wiersz > limit) {
            AutoEdycja(1);
            DokumentNastepny(false, false);
            WstawSzablonImportu();
            WyczyscWiersze();
            // The sheet number rises with every second new document. With a limit of 30 and 70
            // weighings from row 1, documents open before the 31st and the 61st, and only the
            // second raises Y.
            if (++zmiany % 2 == 0)
                ++numer.Y;
            WpiszNumerArkusza(numer);
            wiersz = 1;
        }
        WpiszWiersz(wiersz++, w, wynik, kod);
        StoreDocument();
    }
    AutoEdycja(1);
    // When the numbering has not reached its last sheet, one more document with the next number is
    // prepared; once it has, the view goes back to the first document. An unnumbered annex stays
    // where the import ended.
    if (numer.Numerowany() && numer.Y < numer.X) {
        ++numer.Y;
        // a new document starts as a copy of the one before: its rows are
        // not this sheet's
        if (DokumentNastepny(false, false))
            WyczyscWiersze();
        WpiszNumerArkusza(numer);
        StoreDocument();
    } else if (numer.Numerowany()) {
        UstawIndeksDokumentu(0);
    }
}

void TZalacznik::DrukujTekstMarginesu(const QString& tekst, int kolumna)
{
    if (!DrukujMargines())
        return;
    QString t = tekst;
    if (WydrukiTestoweProgramu())
        LiniaInformacyjna(t);
    // A negative column means the current position and no shortening. Otherwise the text is cut to
    // end at column 190, so column 20 leaves room for 170 characters.
    if (kolumna >= 0) {
        t = t.left(std::max(0, 190 - kolumna));
        IdzDoKolumny(kolumna);
    }
    if (t.isEmpty())
        return;
    Kolejka()->InsertPicaCondensed();
    DrukujLancuch(t);
    Kolejka()->InsertCR();
}

// ---------------------------------------------------------------- LP_ZAL

TListN2::TListN2(bool reList, std::unique_ptr<TRvDokSkoroszyt> workbook, IPtr<IRvDocumentPrintStructures> printStructures)
    : TZalacznik(reList, std::move(workbook), std::move(printStructures))
{
}

void TListN2::Done()
{
    TLeglNZamknij(*this);
    TZalacznik::Done();
}

void TListN2::GetCommands(TCommandSet& commands)
{
    TZalacznik::GetCommands(commands);
    commands.DisableCmd(168);
    commands.DisableCmd(169);
    commands.DisableCmd(174);
}

int TListN2::Zakladka() const
{
    // Both raBD and raGraphic fall to tab 1, as does any kind not listed.
    switch (RodzajWydruku()) {
    case raPKP: return 2;
    case raClean: return 3;
    case raUser: return 4;
    default: return 1;
    }
}

TWidokZal TListN2::Widok() const
{
    // The returned view points into this buffer, which is why it is static; without parameters
    // every caller shares it, so it is for reading only.
    static std::array<uint8_t, TWidokZal::Rozmiar> pusty{};
    auto* p = const_cast<TParametryProgramu*>(Parametry());
    return p ? p->WidokZal() : TWidokZal(std::span<uint8_t>(pusty));
}

uint16_t TListN2::Opcje() const
{
    const TWidokZal w = Widok();
    switch (Zakladka()) {
    case 2: return w.U16(TWidokZal::Opcje2);
    case 3: return w.U16(TWidokZal::Opcje3);
    case 4: return w.U16(TWidokZal::Opcje4);
    default: return w.U16(TWidokZal::Opcje1);
    }
}

int TListN2::LinieStrony(int strona) const
{
    const TWidokZal w = Widok();
    const TPoleWidoku* pola[2][3] = {{&TWidokZal::Strona1Linie1, &TWidokZal::Strona1Linie2, &TWidokZal::Strona1Linie4},
                                     {&TWidokZal::Strona2Linie1, &TWidokZal::Strona2Linie2, &TWidokZal::Strona2Linie4}};
    // The table has no column for tab 3, so blank paper uses the line counts of tab 1.
    const int z = Zakladka() == 2 ? 1 : Zakladka() == 4 ? 2 : 0;
    // Side 1 falls back to 25 lines and the other side to 30 when the text is no number; the clamp
    // then turns 45 into 30 and 0 into 1.
    const int n = Num(w.Tekst(*pola[strona == 1 ? 0 : 1][z]), strona == 1 ? 25 : 30);
    return std::clamp(n, 1, 30);
}

int TListN2::LimitImportu()
{
    const bool jedna = Widok().U16(TWidokZal::Opcje1) & zoJednaStrona;
    // With both counts at their fallbacks the limit is 25 + 30 = 55 rows, or 25 when only one side
    // is used.
    return jedna ? LinieStrony(1) : LinieStrony(1) + LinieStrony(2);
}

QString TListN2::TekstMarginesu() const
{
    const TWidokZal w = Widok();
    switch (Zakladka()) {
    case 2: return w.Tekst(TWidokZal::Margines2);
    case 3: return w.Tekst(TWidokZal::Margines3);
    case 4: return w.Tekst(TWidokZal::Margines4);
    default: return w.Tekst(TWidokZal::Margines1);
    }
}

uint16_t TListN2::AtrybutyGrupy(int32_t grupa)
{
    if (grupa <= 0)
        return 0;
    const TWidokZal w = Widok();
    switch (Zakladka()) {
    case 2: return grupa <= 5 ? w.U16(TWidokZal::Atrybuty2, grupa - 1) : 0;
    // Blank paper has one attribute for all groups, so the group number is not checked against 5
    // here.
    case 3: return w.U16(TWidokZal::Atrybut3);
    case 4: return grupa <= 5 ? w.U16(TWidokZal::Atrybuty4, grupa - 1) : 0;
    default: return grupa <= 5 ? w.U16(TWidokZal::Atrybuty1, grupa - 1) : 0;
    }
}

int32_t TListN2::CzcionkaGrupy(int32_t grupa)
{
    if (grupa <= 0)
        return TZalacznik::CzcionkaGrupy(grupa);
    const TWidokZal w = Widok();
    uint16_t f = 2;
    switch (Zakladka()) {
    case 2: f = grupa <= 5 ? w.U16(TWidokZal::Czcionki2, grupa - 1) : 2; break;
    case 3: f = w.U16(TWidokZal::Czcionka3); break;
    case 4: f = grupa <= 5 ? w.U16(TWidokZal::Czcionki4, grupa - 1) : 2; break;
    default: f = grupa <= 5 ? w.U16(TWidokZal::Czcionki1, grupa - 1) : 2; break;
    }
    // Only the low seven bits are the font; groups above 5 have no stored value on tabs 1, 2 and 4
    // and get font 2.
    return f & 0x7F;
}

int32_t TListN2::WartoscOdstepu(int32_t indeks)
{
    const TWidokZal w = Widok();
    const int z = Zakladka();
    QString t;
    if (z == 3)
        t = w.Tekst(TWidokZal::Odstep3);
    else if (indeks >= 1 && indeks <= 6)
        t = w.Tekst(z == 2 ? TWidokZal::Odstepy2 : z == 4 ? TWidokZal::Odstepy4 : TWidokZal::Odstepy1, indeks - 1);
    // A filled but unreadable spacing gives 30 at once; only an empty one goes on to the tab's
    // defaults.
    if (!t.trimmed().isEmpty())
        return Num(t, 30);
    // an unset spacing takes the defaults of the tab
    const QStringList d = RvTekst(10020 + z - 1).split(u' ', Qt::SkipEmptyParts);
    // The default list counts from 0: spacing 3 takes entry 2, and tab 3 takes its first entry. An
    // index outside the list gives 30, so index 0 does too.
    const int k = z == 3 ? 0 : indeks - 1;
    return k >= 0 && k < d.size() ? Num(d[k], 30) : 30;
}

int32_t TListN2::MarginesPrawy(int32_t)
{
    const int lewy = LewyMargines();
    // Only blank paper depends on the carriage: 190 columns past the left margin on a wide one,
    // 148 on a narrow one.
    if (RodzajWydruku() == raClean)
        return (lewy + (WalekSzeroki() ? 190 : 148)) % 256;
    return (lewy + 190) % 256;
}

int32_t TListN2::CzcionkaPola(int32_t grupa, int32_t nrWGr, int32_t, TRvDokDane*, int32_t& length)
{
    if (RodzajWydruku() == raGraphic)
        return 4;
    auto klasa = [this](int rg) { return CzcionkaGrupy(rg) + 1; };
    switch (grupa) {
    case 1100:
        // Rows beyond the first side get 0 when the print is limited to one side.
        if ((Opcje() & zoJednaStrona) && nrWGr > LinieStrony(1))
            return 0;
        // Without the right part the row is shortened by the widths of fields 1127 to 1132, with
        // 1127 counted twice, and widened by 6. In all other cases length stays as the caller set
        // it.
        if (!PrawaCzesc())
            length = ElemLen(1100, nrWGr) + 6 -
                     (2 * ElemLen(1127, nrWGr) + ElemLen(1128, nrWGr) + ElemLen(1129, nrWGr) + ElemLen(1130, nrWGr) +
                      ElemLen(1131, nrWGr) + ElemLen(1132, nrWGr));
        return klasa(5);
    case 1121: case 1140: case 1141: case 1142: case 1143: return klasa(1);
    case 1126: return klasa(2);
    case 1123: case 1125: return klasa(3);
    case 1105: case 1106: case 1107: case 1133: case 1134: return klasa(4);
    default: return klasa(5);
    }
}

bool TListN2::PoleNaCzystym(int element)
{
    const TBuforElemInfo* e = Elem(element);
    if (!e || e->Numer < 1110 || e->Numer > 1114)
        return true;
    // Fields 1110 to 1114 answer to bits 0 to 4, for example 1112 to bit 2, value 4. Other fields
    // are printed regardless of the options.
    return Widok().U16(TWidokZal::Opcje3) & (1 << (e->Numer - 1110));
}

std::vector<int> TListN2::GrupyWierszy() const
{
    // These are the groups that WyczyscWiersze empties; a row group missing here would keep its
    // old text after a replacing import.
    std::vector<int> g{1100};
    for (int i = 1121; i <= 1134; ++i)
        g.push_back(i);
    return g;
}

void TListN2::WpiszWiersz(int wiersz, const TWierszWazenia& w, const TWynikWazenia& wynik, const QString& kod)
{
    // Positions in the weighing line count from 1, hence the step back by one. Each flag in
    // wynik.Pola says whether its part is written; a field without its flag keeps what it has.
    auto fragment = [&w](int od, int ile) { return w.Tekst.mid(od - 1, ile); };
    if (wynik.Pola[0])
        WpiszTekst(fragment(6, 15).remove(u'-').trimmed(), 1121, wiersz);
    // The value is scaled by 1000 and rounded, so 23.45 becomes "23450" in five places.
    if (wynik.Pola[2])
        WpiszTekst(QString::number(std::llround(w.Tara * 1000)).rightJustified(5, u' '), 1122, wiersz);
    // Dropping the separator stores tenths: "52,0" becomes "520". DodajDoSum relies on this when
    // it multiplies by 100.
    if (wynik.Pola[3])
        WpiszTekst(BezZnakow(fragment(53, 6), QStringLiteral(" .,")), 1123, wiersz);
    if (wynik.Pola[1])
        WpiszTekst(fragment(43, 2), 1124, wiersz);
    if (wynik.Pola[4]) {
        const double masa = fragment(46, 6).trimmed().replace(u',', u'.').toDouble();
        // right-aligned in 8 places where the box is that wide, else in the box
        const int szer = std::min(8, std::max(ElemLen(1126, wiersz), 1));
        WpiszTekst(std::fabs(masa) > 1 ? QString::number(std::llround(masa * 1000)).rightJustified(szer, u' ') : QString(),
                   1126, wiersz);
    }
    // The code carried over from the existing rows wins; the weighing's own code is used only
    // without one, and a blank code leaves the field alone.
    const QString k = !kod.trimmed().isEmpty() ? kod : wynik.Pola[6] ? fragment(22, 6) : QString();
    if (!k.trimmed().isEmpty())
        WpiszTekst(k, 1125, wiersz);
}

// ---------------------------------------------------------------- sums

bool TListN2::WierszWypelniony(const TRvDokDane& d, int wiersz) const
{
    // an imported row has its wagon number but no presence mark
    return !Pole(d, 1100, wiersz).trimmed().isEmpty() || !Pole(d, 1121, wiersz).trimmed().isEmpty();
}

bool TListN2::WierszLiczony(const TRvDokDane& d, int wiersz, bool zNumerami) const
{
    QString t;
    if (JestPole(1142, wiersz))
        PobierzTekst(d, 1142, wiersz, t);
    // Without position numbers one digit in field 1142 is enough. With them the field must be full
    // of digits: "12" in a box of four is padded with blanks and does not count, nor does a field
    // of no width.
    if (!zNumerami)
        return std::any_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); });
    const int len = ElemLen(1142, wiersz);
    t = t.leftJustified(len, u' ').left(len);
    return len > 0 && std::all_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); });
}

void TListN2::DodajDoSum(const TRvDokDane& d, int wiersz, bool zNumerami)
{
    if (!WierszLiczony(d, wiersz, zNumerami))
        return;
    // A counted row raises the wagon count even when its numbers are unreadable, as Liczba then
    // adds 0.
    ++FSumy.Wagony;
    FSumy.Tara += Liczba(Pole(d, 1122, wiersz));
    // The field holds tenths, so "520" adds 52000; TekstSumy divides by 1000 and shows "52,0".
    FSumy.Granica += Liczba(Pole(d, 1123, wiersz)) * 100;
    FSumy.Osie += Liczba(Pole(d, 1124, wiersz));
    FSumy.Netto += Liczba(Pole(d, 1126, wiersz));
    FSumy.PrzyboryLiczba += Liczba(Pole(d, 1131, wiersz));
    FSumy.PrzyboryMasa += Liczba(Pole(d, 1132, wiersz));
}

QString TListN2::TekstSumy(bool strona1) const
{
    const uint16_t o = Opcje();
    if (!(o & kOpcjeSumy))
        return {};
    QString t = (strona1 ? QStringLiteral("SUMA str.1: ") : QStringLiteral("RAZEM")) + u' ' +
                QString::number(FSumy.Wagony).rightJustified(2, u' ');
    if (o & zoSumaTary)
        t += QStringLiteral(" Tara: ") + RvTysiace(FSumy.Tara);
    if (o & zoSumaGranicy)
        t += QStringLiteral(" Gr. obc.: ") +
             QString::number(double(FSumy.Granica) / 1000.0, 'f', 1).replace(u'.', u',').rightJustified(6, u' ') +
             QStringLiteral(" t");
    if (o & zoSumaOsi) {
        const int len = std::max(ElemLen(1111, 1), 1);
        t += QStringLiteral(" Osi: ") + QString::number(FSumy.Osie).rightJustified(len, u' ');
    }
    if (o & zoSumaNetto)
        t += QStringLiteral(" Masa: ") + RvTysiace(FSumy.Netto);
    if (o & (zoSumaLiczbyPrzyb | zoSumaMasyPrzyb)) {
        t += QStringLiteral(" Przybory:");
        if (o & zoSumaLiczbyPrzyb)
            t += QStringLiteral(" Liczba: ") + RvTysiace(FSumy.PrzyboryLiczba);
        if (o & zoSumaMasyPrzyb)
            t += QStringLiteral("  Masa: ") + RvTysiace(FSumy.PrzyboryMasa);
    }
    static const QRegularExpression blanks(QStringLiteral(" {2,}"));
    // Runs of blanks left by the alignment shrink to one, so the length of the result is the
    // printed length that the dash line and the margin column are based on.
    t.replace(blanks, QStringLiteral(" "));
    return t;
}

// ---------------------------------------------------------------- the print on a pre-printed sheet

bool TListN2::PrawaCzesc()
{
    // The right part needs a wide carriage or the graphic print, and the left-side option switches
    // it off in both cases.
    return !(Opcje() & zoLewaStrona) && (WalekSzeroki() || RodzajWydruku() == raGraphic);
}

bool TListN2::ZNumerami() const
{
    // The PKP sheet uses the numbered row layout whatever the option says.
    return (Opcje() & zoNumeryPozycji) || RodzajWydruku() == raPKP;
}

void TListN2::Na(TRvDokDane& d, int grupa, int nr, int bd, int pkp, int user, int rg)
{
    if (!JestPole(grupa, nr))
        return;
    // The three columns are alternatives, and the sheet kind decides which applies. The check
    // above keeps the print position unmoved when the form lacks the field.
    UstawKolumne(bd, pkp, user);
    DrukujPole(&d, grupa, nr, rg);
}

void TListN2::NaSep(TRvDokDane& d, int grupa, int nr, int bd, int pkp, int user, int rg, int sepCzcionka)
{
    if (!JestPole(grupa, nr))
        return;
    UstawKolumne(bd, pkp, user);
    DrukujPoleSep(&d, grupa, nr, rg, sepCzcionka, 1);
}

void TListN2::DrukujNaFormularzu(TRodzajDruku sposob)
{
    PoczatekWydruku(8);
    const int ilosc = Documents()->GetCount();
    DrukujWybrane(sposob, [&](TRvDokDane& d, int i) {
        // A print of the current document alone is numbered 1; otherwise the number follows the
        // document's index, which starts at 0.
        DrukujDokument(d, sposob == rdBiezacy ? 1 : i + 1, ilosc + 1, DrukujNumeryEgzemplarzy());
    });
    PrintManager()->ProcessData();
}

void TListN2::DrukujGlowe(TRvDokDane& d, int numer, int razem, bool numery)
{
    const bool prawa = PrawaCzesc();
    UstawGore(160);
    Odstep(1);
    Na(d, 1108, 1, 45, 45, 45, 5);
    if (prawa)
        Na(d, 1109, 1, 123, 123, 123, 5);
    Odstep(2);
    NaSep(d, 1105, 1, 96, 98, 97, 4, 2);
    if (prawa) {
        NaSep(d, 1106, 1, 124, 135, 124, 4, 2);
        NaSep(d, 1107, 1, 160, 173, 161, 4, 2);
    }
    Odstep(3);
    if (numery) {
        // The copy number goes on its own line between spacings 3 and 4; the spacings are made
        // without it too, so the rows start at the same height.
        UstawKolumne(5, 5, 5);
        DrukujTekstCaly(TekstNumeruEgzemplarza(numer, razem), 3, true);
    }
    Odstep(4);
}

void TListN2::DrukujSume(bool strona1, bool naKoncu)
{
    const QString t = TekstSumy(strona1);
    // Column and length are stored even for an empty sum, because MarginesPoSumie reads the length
    // 0 as "no sum printed".
    FKolumnaSumy = naKoncu || ZNumerami() ? 3 : 16;
    FDlugoscSumy = int(t.size());
    if (t.isEmpty())
        return;
    IdzDoKolumny(FKolumnaSumy);
    Kolejka()->InsertPicaCondensed();
    DrukujLancuch(t);
    Kolejka()->InsertCR();
}

// Prints one copy over one or two sides. The state stan is 0 while rows are filled, 1 at the first
// empty row, 2 at the second and 3 once the sum is out. With rows 1 to 10 filled and 25 lines a
// side, row 11 gets dashes, row 12 the sum, and the rest only spacing. Rows after a gap are
// neither printed nor summed.
void TListN2::DrukujDokument(TRvDokDane& d, int numer, int razem, bool numery)
{
    const bool bd = RodzajWydruku() == raBD;
    const bool zNumerami = ZNumerami();
    const int p1 = LinieStrony(1);
    const int p2 = LinieStrony(2);
    const bool jedna = Opcje() & zoJednaStrona;
    const int n = std::min(jedna ? p1 : p1 + p2, WierszyNaDokument());
    const bool dwieStrony = n > p1;
    // The sums start anew for each copy but not for side 2, so the closing total covers both
    // sides.
    FSumy = {};
    FDlugoscSumy = 0;
    int stan = 0;
    bool przerwano = false;
    for (int i = 1; i <= n; ++i) {
        // Only the raBD sheet repeats the head on the second side.
        if (i == 1 || (i == p1 + 1 && bd))
            DrukujGlowe(d, numer, razem, numery);
        // The last row of a side has its own spacing, 6, because the sum and margin text follow it
        // instead of another row.
        const int wysuw = i == p1 || i == n ? 6 : 5;
        if (stan == 0 && WierszWypelniony(d, i)) {
            DodajDoSum(d, i, zNumerami);
            if (zNumerami)
                DrukujWierszZNumerami(d, i);
            else
                DrukujWiersz(d, i);
        } else {
            stan = std::min(stan + 1, 3);
            // The last line of a side can take the sum but no dashes: with the first empty row
            // there, stan stays 1 and the sum comes after the loop.
            const bool drukuj = i < p1 || (i == p1 && stan == 2) || (p1 < i && i < n) || (i == n && stan == 2);
            if (drukuj && stan == 1) {
                const int len = int(TekstSumy(false).size());
                if (len > 0) {
                    IdzDoKolumny(zNumerami ? 3 : 16);
                    Kolejka()->InsertPicaCondensed();
                    DrukujLancuch(QString(len, u'-'));
                    Kolejka()->InsertCR();
                }
            } else if (drukuj && stan == 2) {
                DrukujSume(false, false);
                stan = 3;
            }
        }
        Odstep(wysuw);
        if (i == p1 && dwieStrony) {
            bool dalej = false;
            // The second side is started only if side 1 had no gap and a filled row follows;
            // otherwise the copy ends here with the total.
            for (int j = p1 + 1; j <= n && !dalej; ++j)
                dalej = WierszWypelniony(d, j);
            if (stan != 0 || !dalej) {
                przerwano = true;
                break;
            }
            // The subtotal and margin text must go out before KoniecKopii ends the side.
            DrukujSume(true, true);
            DrukujTekstMarginesu(TekstMarginesu(), MarginesPoSumie());
            KoniecKopii(true);
        }
    }
    (void)przerwano;
    // State 3 means the total already stands among the rows, so only the margin text is left,
    // placed without regard to the sum.
    if (stan != 3) {
        DrukujSume(false, true);
        DrukujTekstMarginesu(TekstMarginesu(), MarginesPoSumie());
    } else {
        DrukujTekstMarginesu(TekstMarginesu(), MarginesBezSumy());
    }
    KoniecKopii(false);
    Kolejka()->InsertClearBuffer();
}

int TListN2::MarginesPoSumie()
{
    if (FDlugoscSumy == 0)
        return MarginesBezSumy();
    // The text starts five columns after the sum: a sum of 40 characters from column 3 puts it at
    // 48.
    return FKolumnaSumy + FDlugoscSumy + 5;
}

int TListN2::MarginesBezSumy()
{
    const TRodzajWydruku r = RodzajWydruku();
    // The -1 tells DrukujTekstMarginesu to print at the current position without cutting the text.
    return r == raBD || r == raUser ? 20 : -1;
}

void TListN2::DrukujWiersz(TRvDokDane& d, int i)
{
    const TRodzajWydruku r = RodzajWydruku();
    const int f1 = CzcionkaGrupy(1);
    if (f1 == 2)
        Na(d, 1140, i, 6, 6, 6, 1);
    else
        Na(d, 1140, i, 5, 5, 6, 1);
    Na(d, 1141, i, 9, 9, 9, 1);
    Na(d, 1142, i, 16, 16, 16, 1);
    Na(d, 1143, i, 30, 30, 31, 1);
    Na(d, 1122, i, 33, 33, 33, 5);
    const QString granica = Pole(d, 1123, i);
    // Characters go one by one into boxes two columns apart, the third at 40 + 4 = 44. A blank is
    // skipped but keeps its box.
    for (int k = 0; k < granica.size(); ++k) {
        if (granica[k] == u' ')
            continue;
        UstawKolumne(40 + 2 * k, 40 + 2 * k, 40 + 2 * k);
        DrukujTekstCaly(QString(granica[k]), 3, true);
    }
    Na(d, 1124, i, 48, 48, 50, 5);
    // The cut to six characters keeps the index within the tables below.
    const QString kod = Pole(d, 1125, i).left(6);
    const int f3 = CzcionkaGrupy(3);
    static const int rowne[6] = {0, 3, 6, 9, 12, 15};
    static const int bdPica[6] = {0, 2, 5, 8, 12, 15};
    static const int bdElite[6] = {0, 3, 6, 9, 13, 15};
    for (int k = 0; k < kod.size(); ++k) {
        if (kod[k] == u' ')
            continue;
        int c = 52;
        // The offsets follow the sheet and the font of group 3. The fourth character (k = 3) lands
        // at 52 + 8 + 1 = 61 on raBD with font 0, and at 52 + 9 + 1 = 62 on other sheets.
        if (r == raBD) {
            c += f3 == 0 ? bdPica[k] + (k < 4 ? 1 : 0) : f3 == 1 ? bdElite[k] : rowne[k];
        } else {
            c += rowne[k] + (k < 4 ? 1 : 0);
        }
        UstawKolumne(c, c, c);
        DrukujTekstCaly(QString(kod[k]), 3, true);
    }
    Kolejka()->InsertCR();
    const int f2 = CzcionkaGrupy(2);
    // The start column moves right as the font number rises, so this has to follow the font set
    // for group 2.
    const int k2 = f2 == 0 ? 70 : f2 == 1 ? 72 : 74;
    Na(d, 1126, i, k2, k2, k2, 2);
    if (PrawaCzesc()) {
        Na(d, 1127, i, 128, 131, 130, 5);
        Na(d, 1128, i, 137, 142, 141, 5);
        Na(d, 1129, i, 145, 149, 149, 5);
        NaSep(d, 1130, i, 154, 160, 160, 5, 2);
        NaSep(d, 1131, i, 159, 165, 166, 5, 2);
        NaSep(d, 1132, i, 164, 171, 171, 5, 2);
    }
}

void TListN2::DrukujWierszZNumerami(TRvDokDane& d, int i)
{
    // The number itself appears only on raBD with the option set; a PKP sheet uses this layout
    // without printing one.
    if (RodzajWydruku() == raBD && (Opcje() & zoNumeryPozycji)) {
        IdzDoKolumny(2);
        Kolejka()->InsertPicaCondensed();
        DrukujLancuch(QString::number(i).rightJustified(2, u' '));
        Kolejka()->InsertCR();
    }
    const int f1 = CzcionkaGrupy(1);
    if (f1 == 2) {
        Na(d, 1140, i, 6, 5, 5, 1);
        Na(d, 1141, i, 10, 10, 10, 1);
    } else {
        Na(d, 1140, i, 5, 5, 5, 1);
        Na(d, 1141, i, 9, 10, 10, 1);
    }
    Na(d, 1142, i, 16, 16, 16, 1);
    // This field depends on font 0 against the others, unlike the two above, which single out font
    // 2.
    if (f1 != 0)
        Na(d, 1143, i, 31, 30, 31, 1);
    else
        Na(d, 1143, i, 30, 30, 31, 1);
    Na(d, 1122, i, 34, 34, 34, 5);
    Na(d, 1123, i, 41, 41, 41, 4);
    Na(d, 1124, i, 47, 48, 49, 4);
    NaSep(d, 1133, i, 53, 52, 52, 4, 2);
    NaSep(d, 1134, i, 67, 66, 67, 4, 2);
    const int f2 = CzcionkaGrupy(2);
    if (f2 == 0)
        Na(d, 1126, i, 72, 72, 73, 2);
    else if (f2 == 1)
        Na(d, 1126, i, 75, 73, 73, 2);
    else
        Na(d, 1126, i, 77, 75, 75, 2);
    if (PrawaCzesc()) {
        Na(d, 1127, i, 131, 130, 130, 5);
        Na(d, 1128, i, 141, 141, 141, 5);
        Na(d, 1129, i, 149, 149, 149, 5);
        Na(d, 1130, i, 158, 160, 160, 4);
        Na(d, 1131, i, 163, 165, 166, 4);
        NaSep(d, 1132, i, 169, 171, 171, 5, 1);
    }
}

// ---------------------------------------------------------------- blank paper

void TListN2::DrukujNaCzystym(TRodzajDruku sposob)
{
    QString wzor;
    // Without a template nothing reaches the queue.
    if (!WzorCzystego(9059, wzor))
        return;
    IPtr<IRvPrintQueue> q = Kolejka();
    q->InsertClearBuffer();
    q->InsertBiDirectional();
    LF(WartoscOdstepu(1));
    q->InsertMarginLeft(uint8_t(LewyMargines()));
    q->InsertMarginRight(uint8_t(MarginesPrawy(0)));
    DrukujWybrane(sposob, [&](TRvDokDane& d, int) {
        q->InsertPicaCondensed();
        DrukujCzysty(wzor, d);
        // The -1 lets the margin text follow the filled template at the current position and at
        // full length.
        DrukujTekstMarginesu(TekstMarginesu(), -1);
        KoniecKopii(false);
        q->InsertClearBuffer();
    });
    ZwolnijCzysty();
    PrintManager()->ProcessData();
}

// ---------------------------------------------------------------- creator

TPrnLN* TRvAppFormKreatorListPolskiZalacznik::CreateForm(int formKind, std::unique_ptr<TRvDokSkoroszyt> workbook)
{
    // The id is read while the workbook is still held here; the next line moves it into the form.
    IPtr<IRvDocumentPrintStructures> s = GenericDocumentPrintStructs(workbook->GetDokumentyId());
    return new TListN2(formKind != RvFormaNotatnik, std::move(workbook), s);
}
