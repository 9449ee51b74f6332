// The LP annex: the sheet number, the print of its rows over two pages with
// the sum texts, and the weighings taken over into rows and documents.

#include "PrnFixture.h"

#include "editor/printing/forms/uListN2.h"
#include "editor/printing/forms/uWygladZal.h"

namespace {

using namespace tv;

// The six sum options together, for the one test that wants every part of the sum text in a single
// line. Options that change the rows or pages, such as zoJednaStrona and zoNumeryPozycji, stay
// out, since they would alter more than the text.
constexpr uint16_t kOpcjeWszystkie = zoSumaTary | zoSumaOsi | zoSumaNetto | zoSumaLiczbyPrzyb | zoSumaMasyPrzyb | zoSumaGranicy;

// A test opens the annex window with OpenZal, writes items with Set or FillRows, then either
// prints and searches the recorded log or imports made-up weighings and reads the items back.
// Options go into the parameter block through Section(). The window's two questions to the user
// are answered by hooks, so no dialog waits for input.
class LpZalTest : public PrnTest {
protected:
    void SetUp() override
    {
        PrnTest::SetUp();
        // The id must stay the same as the one OpenZal hands to the struct factory and to the
        // workbook.
        DodajRodzaj(QStringLiteral("LP_ZAL"), QStringLiteral("rjZalacznik"), QStringLiteral("Załącznik do listu przewozowego"));
    }
    TListN2* OpenZal()
    {
        auto wb = std::make_unique<TRvDokSkoroszyt>();
        wb->SetDokumentyDane(ServiceLocator::GetService<IRvDocumentStructFactory>()->CreateStruct(QStringLiteral("LP_ZAL")));
        wb->SetDokumentyId(QStringLiteral("LP_ZAL"));
        IPtr<IRvDocumentPrintStructures> s(new TRvDocumentPrintStructures({}, {}, {}, Opcje.get()));
        auto* w = new TListN2(true, std::move(wb), s);
        // Messages are collected and answered with OK, so a test can compare the exact list of
        // texts shown.
        w->Komunikat = [this](const QString& t, uint32_t) {
            Messages << t;
            return uint32_t(cmOK);
        };
        // Answers are used up in order. With none left the import is cancelled, so an unexpected
        // question leaves the annex as it was and still shows up in Pytania.
        w->PytanieImportu = [this] {
            ++Pytania;
            return Answers.isEmpty() ? uint32_t(cmCancel) : Answers.takeFirst();
        };
        Okno = w;
        DeskTop->Insert(Okno);
        Okno->Select();
        return w;
    }
    // The cast is unchecked, so this may be called only while a window made by OpenZal stands in
    // Okno.
    TListN2* Zal() { return static_cast<TListN2*>(Okno); }
    TWidokZal Section() { return Params->Widok<TWidokZal>(bdWidokZal); }
    // Gives twelve digits with the running number in places 8 to 11: Wagon(25) is 315166500255. On
    // the printed sheet its middle part appears as a text of its own, '6650025', which is what the
    // tests look for. The closing 5 is fixed, not calculated.
    static QString Wagon(int i) { return QStringLiteral("3151665%1").arg(i, 4, 10, QLatin1Char('0')) + u'5'; }
    // Both ends are included. Every row gets the same tare, 21400, so an expected sum is simply
    // the row count times 21400. LoadDocument follows once after the loop; a test that sets more
    // items afterwards has to call it again before printing.
    void FillRows(int from, int to)
    {
        for (int i = from; i <= to; ++i) {
            Set(1121, i, Wagon(i));
            Set(1122, i, QStringLiteral("21400"));
        }
        Okno->LoadDocument();
    }
    QStringList PrintAll()
    {
        // What was logged before, for example while the window opened, must not be counted as part
        // of this print.
        Log().clear();
        Zal()->DrukujNaFormularzu(rdWszystkie);
        return Take();
    }
    // Builds a weighing record with fixed columns: wagon number from 5, code from 21, axles from
    // 42, net mass in tonnes from 45 and load limit from 52. Each replace puts in as many
    // characters as it takes out, so later columns do not shift. The net mass has room for seven
    // characters before the limit begins: 58.5 becomes "58.500" in columns 45 to 50.
    static QString Row(const QString& wagon, double netto)
    {
        QString t(60, u' ');
        t.replace(5, wagon.size(), wagon);
        t.replace(21, 6, QStringLiteral("KOD123"));
        t.replace(42, 2, QStringLiteral("04"));
        const QString m = QString::number(netto, 'f', 3);
        t.replace(45, m.size(), m);
        t.replace(52, 4, QStringLiteral("22.5"));
        return t;
    }
    static TWynikWazenia Weighings(int n)
    {
        TWynikWazenia w;
        // All field flags are set, so an item missing after the import cannot be explained by a
        // field that was not chosen.
        w.Pola.set();
        for (int i = 1; i <= n; ++i)
            w.Wiersze.push_back({Row(QStringLiteral("31-51-665-%1-5").arg(i, 4, 10, QLatin1Char('0')), 58.5), 21.4,
                                 QString(), QString(), QString()});
        return w;
    }
    // Counts over all 55 rows and does not stop at a gap, unlike the print, so rows left behind or
    // written too far down are found as well.
    int FilledRows(int doc)
    {
        int n = 0;
        for (int i = 1; i <= 55; ++i)
            n += !Text(1121, i, doc).trimmed().isEmpty();
        return n;
    }
    // Number of import questions asked. It is counted over the whole test, so a loop that opens
    // several windows has to reset it.
    int Pytania = 0;
};

TEST_F(LpZalTest, TheSectionIsOneTableOf437Bytes)
{
    EXPECT_EQ(BlokOpis(bdWidokZal).Rozmiar, TWidokZal::Rozmiar);
    int end = 0;
    // Walks the fields in their listed order and requires each to begin where the last one ended.
    // With the end check below this shows that the record has neither holes nor overlaps, which
    // matters because the dialog and the parameters exchange it as raw bytes.
    for (const TPoleWidoku& f : TWidokZal::Pola()) {
        EXPECT_EQ(f.Off, end) << f.Nazwa << " follows the field before it";
        end = f.Koniec();
    }
    EXPECT_EQ(end, 437);
    // the permit text the parameters' upgrade writes lies in the DezadaRira
    // margin text
    EXPECT_EQ(TWidokZal::Margines1.Off, 59);
}

TEST_F(LpZalTest, SheetNumberReadsSetSizeAndOrdinal)
{
    struct Case {
        const char* text;
        int x, y;
    };
    // The first character is the set size and the second the ordinal: " 52" is read without its
    // blank as sheet 2 of a set of 5. A missing or non-digit ordinal counts as 1, as in "3" and
    // "3A". A size that is zero, missing or not a digit makes the sheet unnumbered.
    for (const Case& c : std::vector<Case>{{"31", 3, 1}, {"3A", 3, 1}, {"3", 3, 1}, {" 52", 5, 2}, {"05", 0, 5},
                                           {"A1", 0, 1}, {"", 0, 1}}) {
        const TNumerArkusza n = TNumerArkusza::Czytaj(QString::fromUtf8(c.text));
        EXPECT_EQ(n.X, c.x) << c.text;
        // The ordinal is compared only where there is a set size; without one the sheet is not
        // numbered and the test asks nothing of Y.
        if (c.x > 0) {
            EXPECT_EQ(n.Y, c.y) << c.text;
        }
        EXPECT_EQ(n.Numerowany(), c.x > 0) << c.text;
    }
}

TEST_F(LpZalTest, TwentySixRowsEndPageOneWithItsSumAndTheDocumentWithRazem)
{
    SetSheet(raBD);
    Section().SetU16(TWidokZal::Opcje1, zoSumaTary);
    OpenZal();
    Set(1108, 1, QStringLiteral("Szczecin"));
    // Page 1 holds 25 rows, so 26 is the smallest count that needs a second page. The sums follow
    // from the tare: 25 x 21400 = 535 000 on page 1 and 26 x 21400 = 556 400 for the whole
    // document.
    FillRows(1, 26);
    const QStringList log = PrintAll();
    const int row25 = int(log.indexOf(QStringLiteral("'6650025'")));
    const int suma1 = int(log.indexOf(QStringLiteral("'SUMA str.1: 25 Tara: 535 000'")));
    const int ff = int(log.indexOf(QStringLiteral("FF")));
    const int row26 = int(log.indexOf(QStringLiteral("'6650026'")));
    const int razem = int(log.indexOf(QStringLiteral("'RAZEM 26 Tara: 556 400'")));
    // indexOf gives -1 for a text that was not printed. With row25 known to be present, every
    // later position must be greater than the one before, so a missing text fails the chain too.
    ASSERT_GE(row25, 0);
    EXPECT_LT(row25, suma1);
    EXPECT_LT(suma1, ff) << "page 1 ends after its sum";
    EXPECT_LT(ff, row26);
    EXPECT_LT(row26, razem);
    // the sum of page 1 stands at column 3 on its last row
    EXPECT_EQ(log[suma1 - 2], QStringLiteral("G3"));
    // A form feed follows each page, the last one included.
    EXPECT_EQ(log.count(QStringLiteral("FF")), 2);
    // the DezadaRira sheet repeats the page head on page 2
    EXPECT_EQ(log.count(QStringLiteral("'Szczecin'")), 2);
}

TEST_F(LpZalTest, AGapEndsTheRowsWithADashLineAndTheSumText)
{
    SetSheet(raBD);
    Section().SetU16(TWidokZal::Opcje1, zoSumaTary | zoSumaOsi);
    OpenZal();
    FillRows(1, 3);
    Set(1121, 5, Wagon(5));  // after the first empty row: not printed
    Okno->LoadDocument();
    const QStringList log = PrintAll();
    // Only rows 1 to 3 count: 3 x 21400 = 64 200. The axle items were never filled, and the option
    // still prints its part with 0.
    const QString sum = QStringLiteral("'RAZEM 3 Tara: 64 200 Osi: 0'");
    ASSERT_EQ(log.count(sum), 1) << log.join(u' ').toStdString();
    const int at = int(log.indexOf(sum));
    EXPECT_EQ(log[at - 2], QStringLiteral("G16")) << "inside the rows the sum stands at column 16";
    // The dash line is as long as the sum text. The two characters taken off are the quotes the
    // log puts around a printed text.
    EXPECT_TRUE(log.contains(QStringLiteral("'%1'").arg(QString(sum.size() - 2, u'-'))));
    EXPECT_FALSE(log.contains(QStringLiteral("'6650005'")));
    EXPECT_EQ(log.count(QStringLiteral("FF")), 1) << "one page only";
    // The document ends on page 1, so its total takes the place of a page sum.
    EXPECT_FALSE(log.join(u' ').contains(QStringLiteral("SUMA str.1")));
}

TEST_F(LpZalTest, NoSumOptionPrintsNoSumText)
{
    SetSheet(raBD);
    OpenZal();
    // With 26 rows there is both a page end and a document end, so either kind of sum text would
    // have had its place.
    FillRows(1, 26);
    const QString printed = PrintAll().join(u' ');
    EXPECT_FALSE(printed.contains(QStringLiteral("SUMA")));
    EXPECT_FALSE(printed.contains(QStringLiteral("RAZEM")));
}

TEST_F(LpZalTest, RowsWithPositionNumbersCountOnlyFullWagonNumbers)
{
    SetSheet(raBD);
    Section().SetU16(TWidokZal::Opcje1, zoNumeryPozycji);
    Section().SetU16(TWidokZal::Czcionki1, 0, 2);  // row group 3 in pica
    OpenZal();
    Set(1121, 1, Wagon(1));
    Set(1121, 2, QStringLiteral("3151665A2345"));  // a letter in the serial part
    Okno->LoadDocument();
    // The last argument asks for the strict check. Row 2 has a wagon number with a letter in it:
    // it counts as a row when the check is off and does not when it is on.
    EXPECT_TRUE(Zal()->WierszLiczony(*Okno->GetDokument(), 1, true));
    EXPECT_FALSE(Zal()->WierszLiczony(*Okno->GetDokument(), 2, true));
    EXPECT_TRUE(Zal()->WierszLiczony(*Okno->GetDokument(), 2, false));
    const QStringList log = PrintAll();
    // Both rows carry their position number, two characters wide, so the row that fails the strict
    // check is numbered as well.
    EXPECT_TRUE(log.contains(QStringLiteral("' 1'")) && log.contains(QStringLiteral("' 2'")));
}

TEST_F(LpZalTest, SixtyWeighingsFillFiftyFiveAndFiveRowsAndMoveToTheNextSheet)
{
    OpenZal();
    // Sheet 1 of a set of 3. The import has to carry this number on when it opens further
    // documents.
    Set(1105, 1, QStringLiteral("31"));
    Okno->LoadDocument();
    Zal()->ImportWierszy(Weighings(60));
    EXPECT_EQ(Pytania, 0) << "an empty annex is not asked about";
    // Two documents for the 60 rows and an empty third one. The filled documents both keep number
    // 31, while the third is already numbered 32 and is the current one, at index 2 counted from
    // zero.
    ASSERT_EQ(Okno->Documents()->GetCount(), 3);
    EXPECT_EQ(FilledRows(0), 55);
    EXPECT_EQ(FilledRows(1), 5);
    EXPECT_EQ(FilledRows(2), 0);
    EXPECT_EQ(Text(1105, 1, 0).trimmed(), QStringLiteral("31"));
    EXPECT_EQ(Text(1105, 1, 1).trimmed(), QStringLiteral("31"));
    EXPECT_EQ(Text(1105, 1, 2).trimmed(), QStringLiteral("32"));
    EXPECT_EQ(Zal()->Nawigator()->GetIndeks(), 2);
    // the rows of the second document are those after the 55th weighing
    EXPECT_EQ(Text(1121, 1, 1), QStringLiteral("31516650056"));
    // the items of a row
    EXPECT_EQ(Text(1122, 1, 0).trimmed(), QStringLiteral("21400"));
    // Units change on the way from the weighing to the row: the limit 22.5 is stored in tenths as
    // 225, the net mass 58.500 t as 58500 kg and the tare 21.4 t as 21400 kg.
    EXPECT_EQ(Text(1123, 1, 0), QStringLiteral("225"));
    EXPECT_EQ(Text(1124, 1, 0), QStringLiteral("04"));
    EXPECT_EQ(Text(1126, 1, 0).trimmed(), QStringLiteral("58500"));
    EXPECT_EQ(Text(1125, 1, 0), QStringLiteral("KOD123"));
}

TEST_F(LpZalTest, OnePageOptionLimitsTheRowsOfADocument)
{
    Section().SetU16(TWidokZal::Opcje1, zoJednaStrona);
    OpenZal();
    // The limit per document drops from 55 rows to the 25 of page 1, so 30 weighings give 25 and
    // 5. No sheet number was entered here, and no empty document is added behind the last one.
    Zal()->ImportWierszy(Weighings(30));
    ASSERT_EQ(Okno->Documents()->GetCount(), 2);
    EXPECT_EQ(FilledRows(0), 25);
    EXPECT_EQ(FilledRows(1), 5);
    // and only page 1 is printed
    SetSheet(raBD);
    // The one-page option is passed again together with the sum option, so the print still runs
    // under the same limit as the import.
    Section().SetU16(TWidokZal::Opcje1, zoJednaStrona | zoSumaTary);
    Zal()->UstawIndeksDokumentu(0);
    const QStringList log = PrintAll();
    // Each document is totalled by itself: 25 x 21400 = 535 000 and 5 x 21400 = 107 000.
    EXPECT_TRUE(log.contains(QStringLiteral("'RAZEM 25 Tara: 535 000'")));
    EXPECT_TRUE(log.contains(QStringLiteral("'RAZEM 5 Tara: 107 000'")));
}

TEST_F(LpZalTest, TheQuestionDecidesWhereWeighingsGoInAPartlyFilledAnnex)
{
    struct Case {
        uint32_t answer;
        int filled;       // rows filled afterwards
        QString row1;     // wagon number of row 1 afterwards
    };
    // Yes adds the two weighings below the three rows, No replaces the rows and Cancel changes
    // nothing. Row 1 tells them apart although both wagons have serial 0001: a typed number keeps
    // its 12 digits, while an imported one is stored with 11, without the check digit.
    for (const Case& c : std::vector<Case>{{cmYes, 5, Wagon(1)},
                                           {cmNo, 2, QStringLiteral("31516650001")},
                                           {cmCancel, 3, Wagon(1)}}) {
        SCOPED_TRACE(c.answer);
        OpenZal();
        FillRows(1, 3);
        // Row 3 is the last filled row. Its code differs from the KOD123 in the weighings, so row
        // 4 shows which of the two was used.
        Set(1125, 3, QStringLiteral("ABCDEF"));
        Okno->LoadDocument();
        Pytania = 0;
        Answers = {c.answer};
        Zal()->ImportWierszy(Weighings(2));
        EXPECT_EQ(Pytania, 1);
        EXPECT_EQ(Okno->Documents()->GetCount(), 1);
        EXPECT_EQ(FilledRows(0), c.filled);
        EXPECT_EQ(Text(1121, 1, 0), c.row1);
        if (c.answer == cmYes) {
            EXPECT_EQ(Text(1125, 4, 0), QStringLiteral("ABCDEF")) << "the last row's code goes on";
        }
        // The next round opens a new window, so Okno must not go on pointing at the freed one.
        Okno->Free();
        Okno = nullptr;
    }
}

TEST_F(LpZalTest, AFullAnnexIsKeptAndTheWeighingsGoIntoANewDocument)
{
    OpenZal();
    FillRows(1, 55);
    Zal()->ImportWierszy(Weighings(2));
    // No row is left to add to, so there is nothing to ask: the weighings go into a second
    // document and the first stays whole.
    EXPECT_EQ(Pytania, 0);
    ASSERT_EQ(Okno->Documents()->GetCount(), 2);
    EXPECT_EQ(FilledRows(0), 55);
    EXPECT_EQ(Text(1121, 1, 0), Wagon(1));
    EXPECT_EQ(FilledRows(1), 2);
}

TEST_F(LpZalTest, SumTextFormats)
{
    SetSheet(raBD);
    Section().SetU16(TWidokZal::Opcje1, kOpcjeWszystkie);
    OpenZal();
    // A single row, so every total equals the item entered. The expected text shows the formats:
    // thousands parted by blanks, and the limit 225, held in tenths, written as 22,5 t.
    Set(1121, 1, Wagon(1));
    Set(1122, 1, QStringLiteral("21400"));
    Set(1123, 1, QStringLiteral("225"));
    Set(1124, 1, QStringLiteral("4"));
    Set(1126, 1, QStringLiteral("1058500"));
    Set(1131, 1, QStringLiteral("2"));
    Set(1132, 1, QStringLiteral("1500"));
    Okno->LoadDocument();
    const QStringList log = PrintAll();
    EXPECT_TRUE(log.contains(QStringLiteral(
        "'RAZEM 1 Tara: 21 400 Gr. obc.: 22,5 t Osi: 4 Masa: 1 058 500 Przybory: Liczba: 2 Masa: 1 500'")))
        << log.filter(QStringLiteral("RAZEM")).join(u'|').toStdString();
}

// The margin text of the sheet's tab, asked for by the print options, in
// Pica condensed: 5 columns behind a sum text printed on the row before it,
// else at column 20 on DezadaRira and user sheets and where the head stands
// on PKP sheets.
TEST_F(LpZalTest, TheMarginTextStandsBehindTheSumTextOrAtItsColumn)
{
    struct Case {
        TRodzajWydruku sheet;
        int rows;
        uint16_t flags;            // of the sheet's print options
        std::vector<int> columns;  // of each margin text, -1 no column set
    };
    // "SUMA str.1: 25 Tara: 535 000" at 3, 28 long; "RAZEM 55 Tara: 1 177 000"
    // at 3, 24 long; the sum text after a gap leaves the margin at its column
    for (const Case& c : std::vector<Case>{{raBD, 26, 64, {36, 20}},
                                           {raUser, 26, 64, {36, 20}},
                                           {raBD, 55, 64, {36, 32}},
                                           {raBD, 3, 64, {20}},
                                           {raPKP, 3, 64, {-1}},
                                           {raBD, 26, 0, {}}}) {
        SCOPED_TRACE(std::to_string(int(c.sheet)) + " " + std::to_string(c.rows));
        SetSheet(c.sheet);
        SetEntry(c.sheet, TBlokArkusze::wOpcje, c.flags);
        // Each tab gets a different number in its text, so a text taken from the wrong tab is
        // noticed.
        const TPoleWidoku pola[] = {TWidokZal::Margines1, TWidokZal::Margines2, TWidokZal::Margines3, TWidokZal::Margines4};
        for (int z = 0; z < 4; ++z)
            Section().SetTekst(pola[z], QStringLiteral("Zezwolenie %1").arg(z + 1));
        for (const TPoleWidoku& o : {TWidokZal::Opcje1, TWidokZal::Opcje2, TWidokZal::Opcje4})
            Section().SetU16(o, zoSumaTary);
        OpenZal();
        FillRows(1, c.rows);
        const QStringList log = PrintAll();
        const int tab = c.sheet == raPKP ? 2 : c.sheet == raUser ? 4 : 1;
        const QString text = QStringLiteral("'Zezwolenie %1'").arg(tab);
        std::vector<int> columns;
        for (int at = 0; at < log.size(); ++at) {
            if (log[at].startsWith(QStringLiteral("'Zezwolenie"))) {
                EXPECT_EQ(log[at], text) << "the text of the sheet's tab";
                EXPECT_EQ(log[at - 1], QStringLiteral("C"));
                // Before a text the log has its font and before that, if the column was set, a G
                // entry with the column number.
                columns.push_back(log[at - 2].startsWith(u'G') ? log[at - 2].mid(1).toInt() : -1);
            }
        }
        EXPECT_EQ(columns, c.columns);
        Okno->Free();
        Okno = nullptr;
    }
}

}  // namespace

namespace {

using namespace tv;

using WygladZalTest = LpZalTest;

// The dialog works on the section's bytes directly. The test fills fields of several kinds, sends
// them through SetData and GetData into a second parameter object and compares the two field by
// field.
TEST_F(WygladZalTest, TheDialogIsTheSection)
{
    auto* d = new TWygladZalDialog;
    // Must equal the section's size, since SetData and GetData are given bare pointers to the
    // block and no length.
    EXPECT_EQ(d->DataSize(), 437);
    auto z = Section();
    z.SetU16(TWidokZal::Zakladka, 3);
    // The last argument is the place within a repeated field, counted from zero.
    z.SetU16(TWidokZal::Czcionki1, 1, 1);
    z.SetU16(TWidokZal::Atrybuty2, 2, 0);
    z.SetTekst(TWidokZal::Odstepy4, QStringLiteral("77"), 5);
    z.SetU16(TWidokZal::Opcje1, zoSumaTary | zoSumaGranicy);
    z.SetTekst(TWidokZal::Strona2Linie1, QStringLiteral("28"));
    z.SetTekst(TWidokZal::Margines1, QStringLiteral("Zezwolenie nr 1"));
    z.SetU16(TWidokZal::Opcje3, 5);
    z.SetTekst(TWidokZal::Margines4, QStringLiteral("Tekst użytkownika"));
    d->SetData(Params->Blok(bdWidokZal).data());
    EXPECT_EQ(d->CurrentPage(), 3);
    TParametryProgramu kopia;
    d->GetData(kopia.Blok(bdWidokZal).data());
    const auto k = kopia.Widok<TWidokZal>(bdWidokZal);
    for (const TPoleWidoku& f : TWidokZal::Pola())
        if (f.Rodzaj != TRodzajPola::Bajty) {
            EXPECT_EQ(k.Wartosc(f), z.Wartosc(f)) << f.Nazwa;
        }
    // "Domyślne" fills the page's spacings from its defaults text
    d->Strony->SetCurrentPage(1);
    // Has to follow the page change, because the defaults belong to the page that is now shown.
    // The hook then answers Yes to the question before the spacings are replaced.
    d->UpdateDefaultsCommand();
    d->Komunikat = [](const QString&, uint32_t) { return uint32_t(cmYes); };
    d->RestoreDefaults();
    QStringList v;
    for (TInputLine* in : d->Domyslne[1])
        v << in->Data;
    EXPECT_EQ(v.join(u' '), RvTekst(10021));
    d->Free();
}

TEST_F(WygladZalTest, TheDialogAsShown)
{
    // The function passed in stands where the dialog would be run: it reads the drawn screen,
    // hands the data back and ends with OK.
    ASSERT_TRUE(RvWygladZal(*Params, 0, [this](TDialog* d, void* rec, size_t) {
        const QString screen = EkranDialogu(d, rec);
        for (const char* t : {"Wygląd załącznika", " DezadaRira ", " Użytkownika ", "Numer wagonu", "Odstępy:",
                              "Ilość linii na stronie 1:", "Tylko jedna strona załącznika", "Tekst na margin.:",
                              "Domyślne"})
            EXPECT_TRUE(screen.contains(QString::fromUtf8(t))) << t;
        // The record must be filled before the dialog is deleted and freed, because the caller
        // goes on with it after cmOK.
        d->GetData(rec);
        DeskTop->Delete(d);
        d->Free();
        return uint32_t(cmOK);
    }));
    EXPECT_TRUE(Params->Zmieniony());
}

}  // namespace

namespace {

using namespace tv;

TEST_F(LpZalTest, BlankPaperFillsTheTemplateRowByRow)
{
    const QString app = QString::fromLocal8Bit(qgetenv("HB_APPDIR"));
    const QString wzor = app + QStringLiteral("/Maski/LPZAL.TXT");
    // A template left by an earlier run would hide the missing-template case, and QFile::copy
    // below does not overwrite an existing file.
    QFile::remove(wzor);
    SetSheet(raClean);
    OpenZal();
    Set(1108, 1, QStringLiteral("Szczecin"));
    FillRows(1, 2);
    // no template: text 3033 and nothing printed
    Manager->Steps.clear();
    Zal()->Drukuj(rdBiezacy);
    EXPECT_EQ(Messages, QStringList{RvTekst(3033)});
    EXPECT_TRUE(Take().filter(QStringLiteral("Szczecin")).isEmpty());

    Messages.clear();
    ASSERT_TRUE(QFile::copy(QStringLiteral(RV_BUILD_DATA "/Maski/LPZAL.TXT"), wzor));
    Zal()->Drukuj(rdBiezacy);
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'|').toStdString();
    const QStringList log = Take();
    // Finds the first printed line with the given start and returns it without the log's quotes,
    // or an empty string if there is none.
    auto line = [&log](const QString& start) {
        for (const QString& t : log)
            if (t.startsWith(u'\'' + start))
                return t.mid(1, t.size() - 2);
        return QString();
    };
    // The label is 21 characters long, so the value is read from after the blank that follows it.
    EXPECT_EQ(line(QStringLiteral("Stacja przeznaczenia:")).mid(22).trimmed(), QStringLiteral("Szczecin"));
    const QString r1 = line(QStringLiteral("  1."));
    EXPECT_EQ(r1.mid(5, 12), Wagon(1));
    EXPECT_EQ(r1.mid(19, 5), QStringLiteral("21400"));
    EXPECT_EQ(line(QStringLiteral("  2.")).mid(5, 12), Wagon(2));
    // A template row without data keeps its number and loses the blanks behind it.
    EXPECT_EQ(line(QStringLiteral("  3.")), QStringLiteral("  3."));
    EXPECT_EQ(log.count(QStringLiteral("FF")), 0) << "blank paper ejects only when asked";
}

}  // namespace
