// The shipped templates of the CTL note, the R16 label, the wagon
// disposition and the SMGS 2015 annex of intermodal units as a user gets
// them: rptdoc exports a workbook into a PDF that passes qpdf, shows the form
// as the reviewed page pictures do and holds each key field's text where the
// form's table of box positions (data/raporty/<Form>.pozycje.txt) puts it.

#include "FormsTestSupport.h"

namespace {

using namespace formtest;
using LabelAndListForms = ShippedForms;

const QString kCtl = QStringLiteral("printprog/reports/forms/ctl.sht");
const QString kR16 = QStringLiteral("printprog/reports/forms/r16.sht");
const QString kDyspozycja = QStringLiteral("printprog/reports/forms/dyspozycja.sht");
const QString kUti = QStringLiteral("printprog/reports/forms/smgs2015zaluti.sht");
const QString kCtlAnnex = QStringLiteral("printprog/reports/forms/ctlzal.sht");
const QString kDispositionSet = QStringLiteral("printprog/reports/forms/dyspzest.sht");
const QString kSmgsAnnex = QStringLiteral("printprog/reports/forms/smgszal.sht");
const QString kCim2000List = QStringLiteral("printprog/reports/forms/wcim2000.sht");
const QString kLpAnnex = QStringLiteral("printprog/reports/forms/lpzal.sht");
const QString kCs27 = QStringLiteral("printprog/reports/forms/cs27.sht");
const QString kSmgsNote = QStringLiteral("printprog/reports/forms/smgs.sht");

// Page N's size in millimetres (pdfinfo).
QSizeF PageSizeMm(const QString& pdf, int page)
{
    const QString info = RunTool(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                                             QString::number(page), pdf});
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Page +%1 size: +([0-9.]+) x ([0-9.]+) pts").arg(page)).match(info);
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble() / kPtPerMm, m.captured(2).toDouble() / kPtPerMm) : QSizeF();
}

QList<TWord> WordsNamed(const QList<TWord>& words, const QString& text)
{
    QList<TWord> found;
    for (const TWord& w : words)
        if (w.text == text)
            found << w;
    return found;
}

// The CTL note: its four copies (one with the option off), the fields of
// every section in their boxes.
TEST_F(LabelAndListForms, CtlNotePrintsItsCopiesWithEveryKeyFieldInItsBox)
{
    const QString pdf = Export(kCtl, QStringLiteral("ctl.pdf"));
    ASSERT_EQ(PageCount(pdf), 4);
    const QStringList pages = rptest::PdfPages(pdf);
    ASSERT_EQ(pages.size(), 4);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("1. Oryginał listu przewozowego – dla odbiorcy")));
    EXPECT_TRUE(pages[3].contains(QStringLiteral("4. Wtórnik listu przewozowego – dla nadawcy")));
    for (const QString& page : pages)
        EXPECT_TRUE(page.contains(QStringLiteral("Uwaga nadawcy 16: łódź")) && page.contains(QStringLiteral("Dokument załączony nr 10")));
    ExpectPageLikeGolden(pdf, 1, QStringLiteral("ctl-1.png"), Dir.path());
    ExpectFieldsInBoxes(pdf, QStringLiteral("CTLLp"),
                        {{"NumerListu", "004711"}, {"NumerNadania", "PL51-00471"}, {"StacjaNadania1", "Płock"},
                         {"StacjaPrzeznaczenia1", "Gdańsk"}, {"Przewoznik1", "CTL"}, {"Umowa1", "UM/CTL/2026/09"},
                         {"Nadawca1", "Rafineria"}, {"Odbiorca1", "Naftoport"}, {"Platnik1", "nadawca"},
                         {"Wagon1", "33-51-7841234-5"}, {"Wagon2", "33-51-7841235-2"}, {"MasaBrutto", "1234560"},
                         {"MasaNetto", "0954200"}, {"LiczbaOsi", "08"}, {"Nhm1", "271019"}, {"Rid", "UN"},
                         {"Towar1", "Olej"}, {"Uwagi16", "Uwaga"}, {"Dokument10", "Dokument"}});

    WriteOptions([](TQDOpcje& o) { o.CTL()->DrukWszystkieKopie = false; });
    const QString one = Export(kCtl, QStringLiteral("ctl1.pdf"));
    EXPECT_EQ(PageCount(one), 1);
    EXPECT_TRUE(rptest::PdfPages(one).value(0).contains(QStringLiteral("1. Oryginał listu przewozowego")));
}

// Six R16 labels: by default one to an A5 sheet; on A4 the label takes the
// sheet's top half, with two copies both halves. Every label is whole: its
// first and last lines on its own sheet half.
TEST_F(LabelAndListForms, R16LabelsPrintWholeOnTheSheetTheOptionsName)
{
    const struct {
        TR16PrintType kind;
        bool twoCopies;
        double width, height;
        int labelsASheet;
    } cases[] = {{r16A5, false, 148, 210, 1}, {r16A4, false, 210, 297, 1}, {r16A4, true, 210, 297, 2}};
    const char* stations[] = {"Północny", "Olechów", "Franowo", "Brochów", "Huta", "Karsznice"};
    for (const auto& c : cases) {
        WriteOptions([&c](TQDOpcje& o) {
            o.R16DrukRodzaj = c.kind;
            o.R16DrukDwieKopieNaA4 = c.twoCopies;
        });
        const QString pdf = Export(kR16, QStringLiteral("r16.pdf"));
        ASSERT_EQ(PageCount(pdf), 6) << c.kind << c.twoCopies;
        for (int page = 1; page <= 6; ++page) {
            const QSizeF size = PageSizeMm(pdf, page);
            EXPECT_NEAR(size.width(), c.width, 0.5) << page;
            EXPECT_NEAR(size.height(), c.height, 0.5) << page;
            const QList<TWord> words = PageWords(pdf, page);
            const QList<TWord> titles = WordsNamed(words, QStringLiteral("NALEPKA"));
            const QList<TWord> lasts = WordsNamed(words, QStringLiteral("pełny"));   // the label's last remark line
            const QList<TWord> station = WordsNamed(words, QString::fromUtf8(stations[page - 1]));
            ASSERT_EQ(titles.size(), c.labelsASheet) << page;
            ASSERT_EQ(lasts.size(), c.labelsASheet) << page;
            EXPECT_EQ(station.size(), c.labelsASheet) << page;
            const double half = c.labelsASheet == 2 ? c.height / 2 : c.height;
            for (int k = 0; k < c.labelsASheet; ++k) {
                EXPECT_GE(titles[k].yMin, k * half) << page;
                EXPECT_LE(lasts[k].yMax, (k + 1) * half) << page;
            }
        }
        if (c.kind == r16A5)
            ExpectPageLikeGolden(pdf, 1, QStringLiteral("r16-1.png"), Dir.path());
        if (c.twoCopies)
            ExpectPageLikeGolden(pdf, 1, QStringLiteral("r16a4x2-1.png"), Dir.path());
    }
}

// The label's fields in their template places; the direction number's
// characters in large digits, a "-" leaving its place empty.
TEST_F(LabelAndListForms, R16LabelHoldsEveryFieldInItsPlace)
{
    const QString pdf = Export(kR16, QStringLiteral("r16.pdf"));
    ExpectFieldsInBoxes(pdf, QStringLiteral("R16"),
                        {{"Wagon1", "31"}, {"Pociag1", "14"}, {"Pociag2", "521"}, {"Grupa2", "311"},
                         {"LiczbaWagonow1", "12"}, {"StacjaPrzeznaczenia", "Gdańsk"}, {"StacjaKierunkowa", "Tczew"},
                         {"Odbiorca2", "ul."}, {"KodStacji", "51/123451"}, {"DataNadania3", "2026"}, {"Uwagi1", "Uwaga"}});
    // "12-34": the digits in places 0 and 1 (columns 6 and 14 of the label) and 3 and 4 (columns 38
    // and 46), none in place 2; the text reader joins the neighbouring digits of a pair into one word
    const QHash<QString, TBox> table = PositionsTable(QStringLiteral("R16"));
    const double left = table.value(QStringLiteral("Kierunek1")).x - 5 * 2.1;   // column 1
    QStringList digits;
    for (const TWord& w : PageWords(pdf, 1))
        if (w.yMax < table.value(QStringLiteral("Wagon1")).y - 5 && !w.text.isEmpty() && w.text[0].isDigit())
            digits << QStringLiteral("%1@%2").arg(w.text).arg(int(std::floor((w.xMin - left) / 2.1)) + 1);
    EXPECT_EQ(digits, (QStringList{QStringLiteral("12@6"), QStringLiteral("34@38")}));
}

// A disposition with rows 1, 2 and 5 filled: every row's block of the form,
// the filled ones with their data, the wagon number in its groups.
TEST_F(LabelAndListForms, DispositionPrintsItsRowsWithTheWagonNumbersInGroups)
{
    const QString pdf = Export(kDyspozycja, QStringLiteral("d.pdf"));
    ASSERT_EQ(PageCount(pdf), 1);
    ExpectPageLikeGolden(pdf, 1, QStringLiteral("dyspozycja-1.png"), Dir.path());
    ExpectFieldsInBoxes(pdf, QStringLiteral("Dyspozycja"),
                        {{"NumerDyspozycji", "D/2026/0117"}, {"Zamawiajacy", "Cementownia"}, {"StacjaZaladunku", "Ożarów"},
                         {"DataPodstawienia1", "21.12.2026"}, {"LiczbaWagonow2", "6"}, {"StacjaPrzeznaczenia5", "Bydgoszcz"},
                         {"Towar2", "Cement"}, {"Uwagi5", "pilne"}, {"WagonOpis1", "Uacns"}, {"Wagon1", "33-51-7840123-1"},
                         {"Wagon5", "33-51-7840123-5"}, {"Cena", "12500,00"}, {"Nosnosc", "540"}, {"Zaladunek", "486"}});
    const QString text = rptest::PdfPages(pdf).value(0);
    EXPECT_TRUE(text.contains(QStringLiteral("001/002"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("10.")));
    EXPECT_FALSE(text.contains(QStringLiteral("33-51-7840123-3")));
}

// The SMGS 2015 annex of intermodal units: its forty lines, the filled ones
// with the wagon, the unit, seals, goods and masses in their columns.
TEST_F(LabelAndListForms, SmgsUnitAnnexPrintsItsLinesInTheirColumns)
{
    const QString pdf = Export(kUti, QStringLiteral("u.pdf"));
    ASSERT_EQ(PageCount(pdf), 1);
    ExpectPageLikeGolden(pdf, 1, QStringLiteral("smgs2015zaluti-1.png"), Dir.path());
    ExpectFieldsInBoxes(pdf, QStringLiteral("SMGS2015AddUTI"),
                        {{"NumerPrzesylki", "PL"}, {"NumerWagonu", "315145700011"}, {"NumerUTI", "MSCU1234501"},
                         {"MasaUTI", "2201"}, {"PlombyIlosc", "2"}, {"PlombyZnaki", "PL-Małaszewicze"}, {"Towar", "Części"},
                         {"MasaTowaru", "9100"}, {"Ladownosc", "60,0"}, {"Osie", "4"}, {"Tara", "22001"},
                         {"SumaNetto1", "112400"}});
    const QList<TWord> words = PageWords(pdf, 1);
    // the twelfth line lies eleven line pitches below the first
    const QList<TWord> last = WordsNamed(words, QStringLiteral("MSCU1234512"));
    ASSERT_EQ(last.size(), 1);
    const TBox first = PositionsTable(QStringLiteral("SMGS2015AddUTI")).value(QStringLiteral("NumerUTI"));
    TBox twelfth = first;
    twelfth.y += 11 * 3.8;
    EXPECT_TRUE(InBox(last[0], twelfth)) << last[0].yMin;
    EXPECT_EQ(WordsNamed(words, QStringLiteral("40")).size(), 1);   // the last line's number
    EXPECT_TRUE(rptest::PdfPages(pdf).value(0).contains(QStringLiteral("Jan Żółkiewski, spedytor")));
}

// A CTL annex of 30 wagons is three sheets of twelve rows (12, 12, 6): a
// page for each sheet and copy, each with its own sums: counted from its
// rows, or as typed when the sheet holds them.
TEST_F(LabelAndListForms, CtlAnnexOfThirtyWagonsPrintsThreeSheetsWithTheirSums)
{
    WriteOptions([](TQDOpcje& o) { o.CTL()->DrukWszystkieKopie = false; });
    const QString pdf = Export(kCtlAnnex, QStringLiteral("cz.pdf"));
    ASSERT_EQ(PageCount(pdf), 3);
    ExpectPageLikeGolden(pdf, 1, QStringLiteral("ctlzal-1.png"), Dir.path());
    ExpectFieldsInBoxes(pdf, QStringLiteral("CTLZal"),
                        {{"NumerListu", "004711"}, {"Data", "281226"}, {"Arkusz", "1/3"}, {"StacjaNadania", "Płock"},
                         {"Wagon1", "33"}, {"Wagon3", "7840001"}, {"Tara", "22010"}, {"Osie", "4"}, {"Nhm", "271019"},
                         {"MasaTowaru", "60100"}, {"MasaNadawcy", "40100"}, {"Dokumenty", "WZ"}, {"Uwagi", "zaplombowany"},
                         {"Nadawca", "Józef"}, {"Przewoznik", "Żaneta"}});
    const QStringList pages = rptest::PdfPages(pdf);
    ASSERT_EQ(pages.size(), 3);
    const struct {
        int wagons, first;
        const char *tare, *axles, *net, *gross;
    } sheets[] = {{12, 1, "264780", "48", "487800", "752580"},
                  {12, 13, "266220", "48", "502200", "768420"},
                  {6, 25, "133500", "24", "256500", "390150"}};   // the third sheet's tare as typed
    for (int s = 0; s < 3; ++s) {
        const QString page = pages[s].simplified();
        for (const char* sum : {sheets[s].tare, sheets[s].axles, sheets[s].net, sheets[s].gross})
            EXPECT_TRUE(page.contains(QLatin1String(sum))) << s << " " << sum << ": " << page.toStdString();
        EXPECT_TRUE(page.contains(QStringLiteral("zaplombowany – ż%1").arg(sheets[s].first + sheets[s].wagons - 1))) << s;
        EXPECT_FALSE(page.contains(QStringLiteral("zaplombowany – ż%1").arg(sheets[s].first + sheets[s].wagons))) << s;
    }

    WriteOptions([](TQDOpcje& o) { o.CTL()->DrukWszystkieKopie = true; });
    EXPECT_EQ(PageCount(Export(kCtlAnnex, QStringLiteral("cz4.pdf"))), 12);
}

// The set of dispositions: its twenty rows on one page.
TEST_F(LabelAndListForms, DispositionSetPrintsItsTwentyRows)
{
    const QString pdf = Export(kDispositionSet, QStringLiteral("dz.pdf"));
    ASSERT_EQ(PageCount(pdf), 1);
    ExpectPageLikeGolden(pdf, 1, QStringLiteral("dyspzest-1.png"), Dir.path());
    ExpectFieldsInBoxes(pdf, QStringLiteral("DyspozycjaZestaw"),
                        {{"Uzytkownik", "Zbigniew"}, {"Okres", "01.12.2026–28.12.2026"}, {"DataPodstawienia", "01.12.2026"},
                         {"LiczbaWagonow", "3"}, {"StacjaPrzeznaczenia", "Łódź"}, {"Towar", "Węgiel"}, {"Wagon", "Eaos"},
                         {"Uwagi", "uwaga"}, {"Cena", "125000,00"}, {"Nosnosc", "5400"}, {"Zaladunek", "4860"}});
    const QString text = rptest::PdfPages(pdf).value(0);
    EXPECT_TRUE(text.contains(QStringLiteral("Eaos 335153400144")));
    EXPECT_TRUE(text.contains(QStringLiteral("20.")));
}

// The older SMGS annex: 47 wagon lines sixteen a page, each line's parts
// cut from its wagon line; a page with no filled line is left out and the
// pages after it print, still with their own lines.
TEST_F(LabelAndListForms, OlderSmgsAnnexLeavesOutAnEmptyPageButNotThePagesAfterIt)
{
    const QString pdf = Export(kSmgsAnnex, QStringLiteral("s.pdf"));
    ASSERT_EQ(PageCount(pdf), 3);
    ExpectPageLikeGolden(pdf, 1, QStringLiteral("smgszal-1.png"), Dir.path());
    ExpectFieldsInBoxes(pdf, QStringLiteral("SMGSAdd"),
                        {{"NumerPrzesylki", "PL"}, {"NumerWykazu", "W/2026/31"}, {"StacjaPrzeznaczenia1", "Brześć"},
                         {"Towar1", "Węgiel"}, {"NumerWagonu1", "33"}, {"NumerWagonu3", "5950001"}, {"NumerWagonu4", "1"},
                         {"Ladownosc", "65,0"}, {"Osie", "4"}, {"Tara", "23001"}, {"MasaNetto", "60010"},
                         {"Kolumna2314", "1"}, {"Kolumna2316", "PL1"}, {"Kolumna2317", "uw.1"}});
    EXPECT_TRUE(rptest::PdfPages(pdf).value(2).contains(QStringLiteral("2640000")));

    const QString gap = Export(QStringLiteral("printprog/reports/forms/smgszal-luka.sht"), QStringLiteral("l.pdf"));
    const QStringList pages = rptest::PdfPages(gap);
    ASSERT_EQ(pages.size(), 2);
    // the second page is the sheet's third: lines 33-47 with the totals
    EXPECT_TRUE(pages[1].contains(QStringLiteral("uw.33")) && pages[1].contains(QStringLiteral("uw.47")));
    EXPECT_FALSE(pages[0].contains(QStringLiteral("uw.33")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("2640000")));
    EXPECT_FALSE(pages[0].contains(QStringLiteral("2640000")));
}

// The CIM 2000 wagon list: the header's lines cut from their fields, the
// 45 rows with the wagon numbers in their groups.
TEST_F(LabelAndListForms, Cim2000WagonListPrintsItsRowsInTheirColumns)
{
    const QString pdf = Export(kCim2000List, QStringLiteral("w.pdf"));
    ASSERT_EQ(PageCount(pdf), 1);
    ExpectPageLikeGolden(pdf, 1, QStringLiteral("wcim2000-1.png"), Dir.path());
    ExpectFieldsInBoxes(pdf, QStringLiteral("CIMAdd"),
                        {{"StacjaNadania1", "Bohumín"}, {"StacjaNadania2", "ČD"}, {"StacjaPrzeznaczenia1", "Katowice"},
                         {"StacjaPrzeznaczenia2", "przez"}, {"Nadawca1", "Třinecké"}, {"Nadawca3", "739"},
                         {"Odbiorca1", "Huta"}, {"Odbiorca3", "43-170"}, {"Oznaczenia1", "Ocelové"}, {"Oznaczenia2", "NHM"},
                         {"NumerWagonu", "31-54-3970001-1"}, {"MasaTowaru", "50010"}, {"Tara", "24001"}, {"Brutto", "74011"}});
    const QString text = rptest::PdfPages(pdf).value(0);
    EXPECT_TRUE(text.contains(QStringLiteral("31-54-3970030-0")));
    EXPECT_TRUE(text.contains(QStringLiteral("45")));
}

// The older LP annex: 25 rows on page 1 and 30 on page 2; page 1 of a
// two-page sheet ends with its sums, the last page with the totals; rows
// print up to the first empty one.
TEST_F(LabelAndListForms, LpAnnexPrintsTwoPagesWithThePageSumsAndTheTotals)
{
    const QString pdf = Export(kLpAnnex, QStringLiteral("lz.pdf"));
    ASSERT_EQ(PageCount(pdf), 3);
    ExpectPageLikeGolden(pdf, 1, QStringLiteral("lpzalacz-1.png"), Dir.path());
    ExpectFieldsInBoxes(pdf, QStringLiteral("LpZalacz"),
                        {{"StacjaPrzeznaczenia", "Gdynia"}, {"Arkusz", "1"}, {"Odbiorca", "Bałtycki"}, {"StacjaNadania", "Zduńska"},
                         {"NumerNadania", "051234"}, {"Wagon1", "31"}, {"Wagon3", "6650001"}, {"Wagon4", "1"}, {"Tara", "23001"},
                         {"GranicaObciazenia", "635"}, {"Osie", "4"}, {"Kod", "100200"}, {"MasaNadawcy", "58005"},
                         {"Uwagi", "pszenica"}, {"Nhm", "100190"}, {"Prawa1", "zł"}});
    const QStringList pages = rptest::PdfPages(pdf);
    ASSERT_EQ(pages.size(), 3);
    const struct {
        const char* sums;
        int last;   // the page's last row
    } cases[] = {{"SUMA str.1: 25 Tara: 575325 Gr. obc.: 1587,5 t Osi: 100 Masa: 1451625 Przybory: Liczba: 8 Masa: 1200", 25},
                 {"RAZEM 30 Tara: 690465 Gr. obc.: 1905,0 t Osi: 120 Masa: 1742325 Przybory: Liczba: 10 Masa: 1500", 30},
                 {"RAZEM 10 Tara: 230055 Gr. obc.: 635,0 t Osi: 40 Masa: 580275 Przybory: Liczba: 3 Masa: 450", 10}};
    for (int p = 0; p < 3; ++p) {
        EXPECT_TRUE(pages[p].simplified().contains(QLatin1String(cases[p].sums))) << p << ": " << pages[p].toStdString();
        EXPECT_TRUE(pages[p].contains(QStringLiteral("łuska %1").arg(cases[p].last))) << p;
        EXPECT_FALSE(pages[p].contains(QStringLiteral("łuska %1").arg(cases[p].last + 1))) << p;
    }
    // the second sheet's row 12 follows an empty row: it is not printed
    EXPECT_FALSE(pages[2].contains(QStringLiteral("łuska 12")));
}

// The CS-27 list: its header and 40 rows, and under them the counts and
// sums its options ask for (none by default; the empty and loaded counts
// only with the count of wagons).
TEST_F(LabelAndListForms, Cs27ListPrintsTheSumsItsOptionsAskFor)
{
    const QString pdf = Export(kCs27, QStringLiteral("cs.pdf"));
    ASSERT_EQ(PageCount(pdf), 1);
    ExpectPageLikeGolden(pdf, 1, QStringLiteral("cs27-1.png"), Dir.path());
    ExpectFieldsInBoxes(pdf, QStringLiteral("CS27"),
                        {{"Numer", "CS27/2026/44"}, {"Pociag", "64218"}, {"NumerZawiadomienia", "ZAW/117"},
                         {"StacjaNadania", "Częstochowa"}, {"StacjaOdbiorcza", "Herby"}, {"Data", "2026-12-28"},
                         {"GodzinaPodstawienia", "06:10"}, {"Bocznica", "Bocznica"}, {"PunktLadunkowy", "rampa"},
                         {"Obsluga", "obsługa"}, {"Stanowisko", "tor"}, {"Uwagi", "wagony"}, {"NumerWagonu", "31-51-2970001-1"},
                         {"Ladunek", "100"}, {"Masa", "50010"}, {"Obecnosc", "T"}, {"Zdajacy", "Jan"}, {"Przyjmujacy", "Zofia"}});
    const struct {
        bool wagons, empty, loaded, load, goods;
        QStringList shown, hidden;
    } cases[] = {
        {false, false, false, false, false, {}, {"Ilość wagonów:", "próżnych:", "ładownych:", "Suma masy"}},
        {true, true, true, true, true,
         {"Ilość wagonów: 20", "w tym próżnych: 5", "w tym ładownych: 15", "Suma masy tara (ładunku): 15000",
          "Suma masy netto (towaru): 751500"}, {}},
        // the empty and loaded counts go with the count of wagons
        {false, true, true, false, true, {"Suma masy netto (towaru): 751500"}, {"próżnych:", "ładownych:", "tara"}},
    };
    for (const auto& c : cases) {
        WriteOptions([&c](TQDOpcje& o) {
            o.WykazCS27()->SumaIloscWagony = c.wagons;
            o.WykazCS27()->SumaIloscWagonyProzne = c.empty;
            o.WykazCS27()->SumaIloscWagonyLadowne = c.loaded;
            o.WykazCS27()->SumaMasaLadunku = c.load;
            o.WykazCS27()->SumaMasaTowaru = c.goods;
        });
        const QString text = rptest::PdfPages(Export(kCs27, QStringLiteral("cs.pdf"))).value(0).simplified();
        for (const QString& s : c.shown)
            EXPECT_TRUE(text.contains(s)) << s.toStdString() << ": " << text.toStdString();
        for (const QString& s : c.hidden)
            EXPECT_FALSE(text.contains(s)) << s.toStdString();
    }
}

// The older SMGS note: its four sheets, each with its supplementary page,
// and every field of the note's structure in its box on one of them; one
// sheet without its supplementary page when the options say so.
TEST_F(LabelAndListForms, OlderSmgsNotePrintsEveryFieldOnItsSheets)
{
    const QString pdf = Export(kSmgsNote, QStringLiteral("sm.pdf"));
    ASSERT_EQ(PageCount(pdf), 8);
    ExpectPageLikeGolden(pdf, 1, QStringLiteral("smgs-1.png"), Dir.path());
    ExpectPageLikeGolden(pdf, 2, QStringLiteral("smgs-2.png"), Dir.path());
    const QStringList pages = rptest::PdfPages(pdf);
    ASSERT_EQ(pages.size(), 8);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("1. Оригинал накладной / Oryginał listu przewozowego")));
    EXPECT_TRUE(pages[6].contains(QStringLiteral("4. Лист уведомления / Zawiadomienie o przybyciu")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("arkusz uzupełniający")));
    // every row of the positions table: its value's first word in its box on page 1 or 2
    QFile sheet(QStringLiteral(CARV_FIXTURES_DIR "/") + kSmgsNote);
    ASSERT_TRUE(sheet.open(QIODevice::ReadOnly));
    QXmlStreamReader r(sheet.readAll());
    QHash<QString, QString> values;
    while (!r.atEnd())
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == u"Dokument")
            for (const auto& a : r.attributes())
                values.insert(a.name().toString(), a.value().toString());
    const QHash<QString, TBox> table = PositionsTable(QStringLiteral("SMGS"));
    const QList<TWord> words = PageWords(pdf, 1) + PageWords(pdf, 2);
    QFile t(QStringLiteral(CARV_SOURCE_DIR "/data/raporty/SMGS.pozycje.txt"));
    ASSERT_TRUE(t.open(QIODevice::ReadOnly));
    int checked = 0;
    for (const QString& line : QString::fromUtf8(t.readAll()).split(u'\n')) {
        const QStringList c = line.split(u'\t');
        if (line.startsWith(u'#') || c.size() < 8 || c[0] == u"widok")
            continue;
        const QString field = c[7].mid(6).chopped(1);   // [Dane.FIELD]
        const QString word = values.value(field).section(u' ', 0, 0);
        ASSERT_FALSE(word.isEmpty()) << field.toStdString();
        const TBox b = table.value(c[0]);
        bool found = false;
        for (const TWord& w : words)
            found = found || (w.text == word && InBox(w, b));
        EXPECT_TRUE(found) << field.toStdString() << " \"" << word.toStdString() << "\"";
        ++checked;
    }
    EXPECT_GT(checked, 250);

    WriteOptions([](TQDOpcje& o) {
        o.SMGS()->DrukWszystkieKopie = false;
        o.SMGS()->DrukTylyStron = false;
    });
    EXPECT_EQ(PageCount(Export(kSmgsNote, QStringLiteral("sm1.pdf"))), 1);
}

} // namespace
