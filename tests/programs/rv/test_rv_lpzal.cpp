// The LP annexes printed from rv in a tmux pane with the port "~P~lik":
// "[Wydruk]" (command 156) writes the printer's bytes. A document of 26 wagon
// rows on the DezadaRira sheet with the tare and net mass sums gives the
// golden bytes: page 1 ends with the sum of its 25 rows, page 2 with the sum
// of all 26, and they render as two pages.

#include "RvPrintTest.h"

#include <QRegularExpression>

namespace {

// The default rv.dsk whose sheet entries `wpisy` print into a file, with the
// sheet `arkusz` in use; the annex's DezadaRira tab asks for the tare and net
// mass sums.
QByteArray DskZal(std::initializer_list<int> wpisy = {0}, int arkusz = 0)
{
    QByteArray b = DskNaPlik(wpisy, arkusz);
    Put16(b, BlokOpis(bdWidokZal).Off + 46, (1 << 2) | (1 << 4));
    return b;
}

// The 26 rows on two pages: page 1 ends with the sum of its 25 rows before
// the first form feed, page 2 with the sum of the document.
void SumyStron(const QByteArray& bytes)
{
    const qsizetype ff = bytes.indexOf('\f');
    const qsizetype suma1 = bytes.indexOf("SUMA str.1: 25 Tara: 528 250 Masa: 1 455 000");
    const qsizetype razem = bytes.indexOf("RAZEM 26 Tara: 549 510 Masa: 1 513 100");
    EXPECT_GT(suma1, bytes.indexOf("6651025"));
    EXPECT_LT(suma1, ff);
    EXPECT_GT(razem, bytes.indexOf("6651026"));
    EXPECT_GT(razem, ff);
}

class RvLpZalForm : public RvPrintTest {};

TEST_F(RvLpZalForm, Command156PrintsTheTwoPagesOfTheAnnexIntoTheChosenFile)
{
    ASSERT_NO_FATAL_FAILURE(WriteDsk(DskZal()));
    TTmuxSession t(QStringLiteral("carv-lpzal"));
    ASSERT_NO_FATAL_FAILURE(
        Open(t, QStringLiteral("lpzal26.sht"), QStringLiteral("lpzal26.sht"), QStringLiteral("ZAŁĄCZNIK DO LISTU PRZEWOZOWEGO")));
    const QByteArray bytes = Print(t, QStringLiteral("lpzal.prn"));
    ASSERT_NO_FATAL_FAILURE(Golden(bytes, QStringLiteral("lpzal-bd-26rows.prn")));
    EXPECT_EQ(bytes.count('\f'), 2);
    SumyStron(bytes);

    // the render tool shows a page per note; the pictures are the golden
    // ones: "SUMA str.1: 25 ..." under row 25 on page 1, "RAZEM 26 ..." under
    // row 26 on page 2
    for (const QString& page : Render(QStringLiteral("lpzal.prn"), QStringLiteral("lpzal.png"), 2)) {
        QFile png(page);
        ASSERT_TRUE(png.open(QIODevice::ReadOnly)) << page.toStdString();
        Golden(png.readAll(), QStringLiteral("lpzal-bd-26rows-") + QFileInfo(page).fileName());
    }

    Quit(t);
}

// The 2002 annex of 40 rows on the DezadaRira sheet with the page choice on:
// page 2 unticked in "Wybór stron do druku", the file holds pages 1 and 3.
TEST_F(RvLpZalForm, ThePageChoiceOfThe2002AnnexLeavesOutTheUntickedPage)
{
    QByteArray b = DskZal();
    // the DezadaRira tab of the 2002 annex: the page choice and the tare sum
    const int status = BlokOpis(bdWidokZal2002).Off + 42;
    b[status] = char(1 | 2);
    b[status + 1] = 0;
    ASSERT_NO_FATAL_FAILURE(WriteDsk(b));
    TTmuxSession t(QStringLiteral("carv-lpzal2002"));
    ASSERT_NO_FATAL_FAILURE(Open(t, QStringLiteral("lpzal2002-40rows.sht"), QStringLiteral("zal2002.sht"), QStringLiteral("wzór 2002")));
    ClickPrint(t);
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Wybór stron do druku"))) << t.Screen().toStdString();
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Strony do drukowania:"))) << t.Screen().toStdString();
    t.Keys({"2"});
    t.Keys({"Enter"});
    const QByteArray bytes = PrintInto(t, QStringLiteral("zal2002.prn"));
    EXPECT_GE(bytes.indexOf("6652015"), 0) << "the last row of page 1";
    EXPECT_EQ(bytes.indexOf("6652016"), -1) << "page 2 not chosen";
    EXPECT_EQ(bytes.indexOf("SUMA str. 2"), -1);
    EXPECT_GE(bytes.indexOf("6652031"), 0) << "the first row of page 3";
    EXPECT_GE(bytes.indexOf("RAZEM 40"), 0);

    Quit(t);
}

// The annex for intermodal units with three wagons on the DezadaRira sheet
// and "Drukuj tylko wypełnione linie": the file holds the blank-paper layout
// (the golden bytes) with the blocks of the three wagons only.
TEST_F(RvLpZalForm, TheIntermodalAnnexPrintsItsBlankPaperLayoutOnTheDezadaRiraSheet)
{
    // the blank-paper entry the print switches to also prints into a file
    QByteArray b = DskZal({0, 2});
    // the clean tab's options: only filled lines
    b[BlokOpis(bdWidokZalKon).Off + 336] = 1;
    ASSERT_NO_FATAL_FAILURE(WriteDsk(b));
    TTmuxSession t(QStringLiteral("carv-lpzaluti"));
    ASSERT_NO_FATAL_FAILURE(
        Open(t, QStringLiteral("lpzaluti3.sht"), QStringLiteral("uti.sht"), QStringLiteral("ZAŁĄCZNIK UTI DO LISTU PRZEWOZOWEGO")));
    const QByteArray bytes = Print(t, QStringLiteral("uti.prn"));
    ASSERT_NO_FATAL_FAILURE(Golden(bytes, QStringLiteral("lpzaluti-bd-3wagons.prn")));
    for (const char* wagon : {"335149550011", "335149550022", "335149550033"})
        EXPECT_GE(bytes.indexOf(wagon), 0) << wagon;
    EXPECT_EQ(bytes.count("     4."), 3) << "the unit lines of three wagon blocks";
    EXPECT_GE(bytes.indexOf("Podpis nadawcy:"), 0) << "the lines after the blocks";

    Quit(t);
}

// The 26-row annex on the other sheet kinds, each the golden bytes: on the
// PKP and user sheets page 1 ends with the sum of its 25 rows and the second
// page with the sum of all 26; on blank paper the template holds every row.
struct ZalArkusz {
    int arkusz;
    const char* golden;
    int opcje;  // the offset of the options word of the sheet's tab
    uint16_t sumy;
};

class RvLpZalSheets : public RvPrintTest, public ::testing::WithParamInterface<ZalArkusz> {};

TEST_P(RvLpZalSheets, Command156PrintsTheAnnexOnTheSheetKind)
{
    const ZalArkusz& a = GetParam();
    QByteArray b = DskZal({0, a.arkusz}, a.arkusz);
    b[BlokOpis(bdWidokZal).Off + a.opcje] = char(a.sumy);
    ASSERT_NO_FATAL_FAILURE(WriteDsk(b));
    TTmuxSession t(QStringLiteral("carv-lpzal-%1").arg(a.arkusz));
    ASSERT_NO_FATAL_FAILURE(
        Open(t, QStringLiteral("lpzal26.sht"), QStringLiteral("lpzal26.sht"), QStringLiteral("ZAŁĄCZNIK DO LISTU PRZEWOZOWEGO")));
    const QByteArray bytes = Print(t, QStringLiteral("lpzal.prn"));
    ASSERT_NO_FATAL_FAILURE(Golden(bytes, QLatin1String(a.golden)));
    EXPECT_GE(bytes.indexOf("6651026"), 0);
    if (a.arkusz != 2) {
        SumyStron(bytes);
    } else {
        EXPECT_EQ(bytes.indexOf("SUMA str.1"), -1) << "blank paper has no page sums";
    }

    Quit(t);
}

INSTANTIATE_TEST_SUITE_P(Sheets, RvLpZalSheets,
                         ::testing::Values(ZalArkusz{1, "lpzal-pkp-26rows.prn", 204, (1 << 2) | (1 << 4)},
                                           ZalArkusz{3, "lpzal-user-26rows.prn", 373, (1 << 2) | (1 << 4)},
                                           ZalArkusz{2, "lpzal-czysty-26rows.prn", 276, (1 << 0) | (1 << 2)}),
                         [](const ::testing::TestParamInfo<ZalArkusz>& i) { return std::to_string(i.param.arkusz); });

// The 40-row 2002 annex on each sheet kind, each the golden bytes with the
// page sums of the sheet's pages (the user form takes 30 rows a document).
struct Zal2002Arkusz {
    int arkusz;
    const char* golden;
    int status;  // the offset of the status word of the sheet's tab
    std::vector<const char*> sumy;
};

class RvLpZal2002Sheets : public RvPrintTest, public ::testing::WithParamInterface<Zal2002Arkusz> {};

TEST_P(RvLpZal2002Sheets, Command156PrintsThe2002AnnexOnTheSheetKind)
{
    const Zal2002Arkusz& a = GetParam();
    QByteArray b = DskZal({0, a.arkusz}, a.arkusz);
    // the tare sum, no page choice
    b[BlokOpis(bdWidokZal2002).Off + a.status] = char(a.arkusz == 2 ? 1 : 2);
    b[BlokOpis(bdWidokZal2002).Off + a.status + 1] = 0;
    ASSERT_NO_FATAL_FAILURE(WriteDsk(b));
    TTmuxSession t(QStringLiteral("carv-lpzal2002-%1").arg(a.arkusz));
    ASSERT_NO_FATAL_FAILURE(Open(t, QStringLiteral("lpzal2002-40rows.sht"), QStringLiteral("zal2002.sht"), QStringLiteral("wzór 2002")));
    const QByteArray bytes = Print(t, QStringLiteral("zal2002.prn"));
    ASSERT_NO_FATAL_FAILURE(Golden(bytes, QLatin1String(a.golden)));
    QStringList sumy;
    static const QRegularExpression re(QStringLiteral("(SUMA str\\. \\d|RAZEM) \\d+"));
    for (auto it = re.globalMatch(QString::fromLatin1(bytes)); it.hasNext();)
        sumy << it.next().captured(0);
    QStringList expected;
    for (const char* s : a.sumy)
        expected << QLatin1String(s);
    EXPECT_EQ(sumy, expected);
    EXPECT_GE(bytes.indexOf(a.arkusz == 3 ? "6652030" : "6652040"), 0) << "the last row printed";

    Quit(t);
}

INSTANTIATE_TEST_SUITE_P(
    Sheets, RvLpZal2002Sheets,
    ::testing::Values(Zal2002Arkusz{0, "lpzal2002-bd-40rows.prn", 42, {"SUMA str. 1 15", "SUMA str. 2 30", "RAZEM 40"}},
                      Zal2002Arkusz{1, "lpzal2002-pkp-40rows.prn", 185, {"SUMA str. 1 14", "SUMA str. 2 30", "RAZEM 40"}},
                      Zal2002Arkusz{3, "lpzal2002-user-40rows.prn", 339, {"SUMA str. 1 12", "RAZEM 30"}},
                      Zal2002Arkusz{2, "lpzal2002-czysty-40rows.prn", 246, {}}),
    [](const ::testing::TestParamInfo<Zal2002Arkusz>& i) { return std::to_string(i.param.arkusz); });

}  // namespace
