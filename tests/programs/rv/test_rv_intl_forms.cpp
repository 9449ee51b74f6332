// The CIM and SMGS 2015 forms printed from rv in a tmux pane with the port "~P~lik":
// "[Wydruk]" (command 156) writes the printer's bytes, which are the golden
// ones per form and sheet kind, and the render tool turns them into pages.

#include "RvPrintTest.h"
#include "editor/model/uRvAppIntf.h"
#include "editor/model/uRvWidoki.h"

#include <algorithm>

namespace {

// The default rv.dsk with the sheet kind in use printed by the ESC/P driver
// into a file; the wagon list's formats as given.
QByteArray Dsk(TRodzajWydruku arkusz, uint16_t formatBD, uint16_t formatCzysty)
{
    QByteArray b = DskNaPlik({int(arkusz)}, int(arkusz));
    const int wykaz = BlokOpis(bdWidokZalCIM2k6).Off;
    Put16(b, wykaz + TWidokZalCIM2k6::Grupow1.Off, formatBD);
    Put16(b, wykaz + TWidokZalCIM2k6::Grupow3.Off, formatCzysty);
    return b;
}

struct Case {
    const char* Name;
    const char* Sheet;
    const char* Title;
    TRodzajWydruku Arkusz;
    uint16_t FormatBD, FormatCzysty;
    std::vector<const char*> Shown;
    int Pages;
};

class RvIntlForm : public RvPrintTest, public ::testing::WithParamInterface<Case> {};

TEST_P(RvIntlForm, Command156PrintsTheGoldenBytes)
{
    const Case& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(WriteDsk(Dsk(c.Arkusz, c.FormatBD, c.FormatCzysty)));

    TTmuxSession t(QStringLiteral("carv-intl-") + QLatin1String(c.Name));
    ASSERT_NO_FATAL_FAILURE(
        Open(t, kRvSheets + u'/' + QLatin1String(c.Sheet), QStringLiteral("dok.sht"), QString::fromUtf8(c.Title)));
    const QByteArray bytes = Print(t, QStringLiteral("wydruk.prn"));
    ASSERT_NO_FATAL_FAILURE(Golden(bytes, QLatin1String(c.Name) + QStringLiteral(".prn")));
    for (const char* s : c.Shown)
        EXPECT_GE(bytes.indexOf(s), 0) << s;
    Render(QStringLiteral("wydruk.prn"), QLatin1String(c.Name) + QStringLiteral(".png"), c.Pages);
    Quit(t);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, RvIntlForm,
    ::testing::Values(
        Case{"cim2006-bd", "cim-1-list.sht", "LIST PRZEWOZOWY CIM", raBD, 0, 0,
             {"Huta ", "Brest Centralnyj", "31-51-6650001-1", "58100"}, 1},
        // the DezadaRira sheet with the wagon number in parts 2-2-7-1
        Case{"wcim2006-bd", "wcim-3-wagony.sht", "WYKAZ WAGONÓW CIM", raBD, 0, 2,
             {"31", "6650001", "58100", "79110", "Blachy stalowe"}, 1},
        // blank paper with the number whole
        Case{"wcim2006-czysty", "wcim-3-wagony.sht", "WYKAZ WAGONÓW CIM", raClean, 0, 2,
             {"WYKAZ WAGON", "315166500011", "315166500033"}, 1},
        Case{"wcim2000-bd", "vykaz-3-wagony.sht", "VYKAZ VOZ", raBD, 0, 0,
             {"6650002", "58200", "Brest Centralnyj", "Page 1/1"}, 1},
        Case{"smgs2015-bd", "smgs2015-1-list.sht", "LIST PRZEWOZOWY SMGS", raBD, 0, 0,
             {"315166500011", "21000011", "58100", "Blachy stalowe"}, 1},
        // 20 wagon rows: page 1 of 16 rows and page 2 of 4
        Case{"smgs2015zal-bd", "smgs2015zal-20-wagonow.sht", "WYKAZ WAGONÓW SMGS", raBD, 0, 0,
             {"SMGS 2015/0042", "315166500166", "315166500200", "58020"}, 2},
        Case{"smgs2015uti-bd", "smgs2015uti-2-wagony.sht", "WYKAZ JEDNOSTEK INTERMODALNYCH SMGS", raBD, 0, 0,
             {"MSCU1234561", "315166500022", "21002"}, 1}),
    TNazwaPrzypadku());

}  // namespace

namespace {

// The appearance dialogs of the CIM and SMGS 2015 forms from the menu
// "Wygląd formularzy": each opens over its section with its tabs; OK on the
// wagon list's dialog keeps the section.
class RvIntlAppearance : public RvPrintTest {};

TEST_F(RvIntlAppearance, TheDialogsOpenFromTheMenu)
{
    ASSERT_NO_FATAL_FAILURE(WriteDsk(Dsk(raBD, 0, 0)));
    TTmuxSession t(QStringLiteral("carv-intl-wyglad"));
    ASSERT_NO_FATAL_FAILURE(
        Open(t, kRvSheets + QStringLiteral("/cim-1-list.sht"), QStringLiteral("dok.sht"), QStringLiteral("LIST PRZEWOZOWY CIM"), QString()));
    struct Dialog {
        const char* Key;
        const char* Title;
        const char* Shown;
    };
    for (const Dialog& d : {Dialog{"0", "Wygląd CIM 2006", " Dodatki "}, Dialog{"i", "Wygląd Wykaz wagonów CIM 2006", "Konwertuj z CIM 2000"},
                            Dialog{"v", "Wygląd Vykaz vozů CIM 2000", "Tekst na margin.:"},
                            Dialog{"a", "Wygląd listu ČD Cargo", "Masa netto"},
                            Dialog{"s", "Wygląd listu SMGS 2015", "24. Dokum. załączone"},
                            Dialog{"1", "Wygląd Załącznika do listu SMGS 2015", "Rubryki picą"}}) {
        SCOPED_TRACE(d.Title);
        ASSERT_NO_FATAL_FAILURE(OpenAppearance(t, QLatin1String(d.Key), QString::fromUtf8(d.Title)));
        ASSERT_TRUE(t.WaitFor(QString::fromUtf8(d.Shown))) << t.Screen().toStdString();
        if (const QByteArray keep = qgetenv("CARV_KEEP_RENDER"); !keep.isEmpty()) {
            QFile s(QString::fromLocal8Bit(keep) + QStringLiteral("/wyglad-") + QLatin1String(d.Key) + QStringLiteral(".txt"));
            if (s.open(QIODevice::WriteOnly))
                s.write(t.Screen().toUtf8());
        }
        ASSERT_NO_FATAL_FAILURE(CloseAppearance(t, QString::fromUtf8(d.Title)));
    }
    Quit(t);
}

}  // namespace

namespace {

// The CIM 2006 note of two documents printed from rv: on the DezadaRira
// sheet by its layout, and as the ČD Cargo user form (the appearance's
// template "CD"); each print is its golden, each page drawn.
struct CimCase {
    const char* Name;
    TRodzajWydruku Arkusz;
    const char* Szablon;
    std::vector<const char*> Shown;
    std::vector<const char*> Hidden;
};

class RvCim2006Print : public RvPrintTest, public ::testing::WithParamInterface<CimCase> {};

TEST_P(RvCim2006Print, BothDocumentsPrintOnTheirLayout)
{
    const CimCase& c = GetParam();
    QByteArray dsk = DskNaPlik({int(c.Arkusz)}, int(c.Arkusz));
    const int cim = BlokOpis(bdWidokCIM2006).Off + TWidokCIM2006::Formularz4Id.Off;
    const QByteArray id(c.Szablon);
    dsk[cim] = char(id.size());
    for (int i = 0; i < id.size(); ++i)
        dsk[cim + 1 + i] = id[i];
    ASSERT_NO_FATAL_FAILURE(WriteDsk(dsk));

    TTmuxSession t(QStringLiteral("carv-cim2006-") + QLatin1String(c.Name));
    ASSERT_NO_FATAL_FAILURE(Open(t, QStringLiteral("cim2006-2docs.sht"), QStringLiteral("dok.sht"),
                                 QStringLiteral("LIST PRZEWOZOWY CIM"), QStringLiteral(" 1:2 ")));
    const QByteArray bytes = Print(t, QStringLiteral("wydruk.prn"));
    ASSERT_NO_FATAL_FAILURE(Golden(bytes, QLatin1String(c.Name) + QStringLiteral(".prn")));
    for (const char* s : c.Shown)
        EXPECT_GE(bytes.indexOf(s), 0) << s;
    for (const char* s : c.Hidden)
        EXPECT_LT(bytes.indexOf(s), 0) << s;
    Render(QStringLiteral("wydruk.prn"), QLatin1String(c.Name) + QStringLiteral(".png"), 2);
    Quit(t);
}

INSTANTIATE_TEST_SUITE_P(
    Sheets, RvCim2006Print,
    ::testing::Values(
        // twelve digits formatted, letters with two digits as typed; the
        // ninth declaration line never prints
        CimCase{"cim2006-2docs-bd", raBD, "", {"31-51-6650001-1", "SGGRSS12", "Koksownia", "w gotowych numer 7\r", "0102030405", "KOD57XY"},
                {"DZIEWIATY"}},
        // the fifth consignor line cut to 560 tenths of a millimetre: 37
        // characters in Pica condensed ("ó" is a code-page escape)
        CimCase{"cim2006-2docs-cd", raUser, "CD", {"31-51-6650001-1", "SGGRSS12", "w gotow\r"},
                {"DZIEWIATY", "w gotowy"}}),
    TNazwaPrzypadku());

}  // namespace

namespace {

// The SMGS 2015 annex of 60 wagons printed from rv: pages follow while a
// page holds a wagon line, so lines 49-60 print on page 4, and the last page
// carries the totals of the whole list (pieces 60, masses 58001..58060,
// second-line masses 6 x 100, their gross total with field 2336 set).
class RvSmgs2015Annex : public RvPrintTest {};

TEST_F(RvSmgs2015Annex, SixtyWagonsPrintOnFourPagesWithTheWholeListsTotalsOnTheLast)
{
    ASSERT_NO_FATAL_FAILURE(WriteDsk(Dsk(raBD, 0, 0)));
    TTmuxSession t(QStringLiteral("carv-smgs2015-annex-60"));
    ASSERT_NO_FATAL_FAILURE(Open(t, QStringLiteral("smgs2015-annex-60.sht"), QStringLiteral("dok.sht"),
                                 QStringLiteral("WYKAZ WAGONÓW SMGS")));
    const QByteArray bytes = Print(t, QStringLiteral("wydruk.prn"));
    ASSERT_NO_FATAL_FAILURE(Golden(bytes, QStringLiteral("smgs2015-annex-60.prn")));
    const QList<QByteArray> strony = bytes.split('\f');
    ASSERT_GE(strony.size(), 4);
    const QByteArray& ostatnia = strony[3];
    for (const char* s : {"49", "315166500539", "315166500660", "      60", " 3481830", "     600", " 3482430"})
        EXPECT_GE(ostatnia.indexOf(s), 0) << s;
    // page 3 carries the running totals over lines 1-48 only
    EXPECT_GE(strony[2].indexOf(" 2785176"), 0);
    EXPECT_LT(strony[2].indexOf(" 3481830"), 0);
    Render(QStringLiteral("wydruk.prn"), QStringLiteral("smgs2015-annex-60.png"), 4);
    Quit(t);
}

}  // namespace

namespace {

// The R27 list printed from rv on the DezadaRira sheet with the three count
// options on: the wagon numbers in their four parts, and the counts text
// "3/1/2" as the list's last item.
class RvR27Print : public RvPrintTest {};

TEST_F(RvR27Print, TheListEndsWithItsCountsText)
{
    QByteArray dsk = DskNaPlik({int(raBD)}, int(raBD));
    Put16(dsk, BlokOpis(bdWidokR274).Off + TWidokR274::Opcje1.Off, 0x7);
    ASSERT_NO_FATAL_FAILURE(WriteDsk(dsk));
    TTmuxSession t(QStringLiteral("carv-r27-3-wagony"));
    ASSERT_NO_FATAL_FAILURE(Open(t, QStringLiteral("r27-3-wagony.sht"), QStringLiteral("dok.sht"),
                                 QStringLiteral("WYKAZ ZDAWCZY R-27")));
    const QByteArray bytes = Print(t, QStringLiteral("wydruk.prn"));
    ASSERT_NO_FATAL_FAILURE(Golden(bytes, QStringLiteral("r27-bd.prn")));
    for (const char* s : {"R27/0017", "Gliwice Port", "podstawienie", "tor 4", "6650001", "6650003", "58.5"})
        EXPECT_GE(bytes.indexOf(s), 0) << s;
    // nothing but printer commands after the counts text
    const int ilosci = bytes.lastIndexOf("3/1/2");
    ASSERT_GE(ilosci, 0);
    const QByteArray reszta = bytes.mid(ilosci + 5);
    QByteArray tekst;
    for (int i = 0; i < reszta.size(); ++i) {
        const char ch = reszta[i];
        if (ch == '\x1b' && i + 1 < reszta.size()) {
            const char k = reszta[++i];
            if (k == '(' && i + 3 < reszta.size())  // ESC ( c nL nH data
                i += 3 + (uint8_t(reszta[i + 2]) | uint8_t(reszta[i + 3]) << 8);
            else if (k == '$')
                i += 2;
            else if (QByteArrayView("3lQJ!-xW").contains(k))
                i += 1;
        } else if (uint8_t(ch) >= 0x20) {
            tekst += ch;
        }
    }
    EXPECT_TRUE(tekst.isEmpty()) << tekst.toStdString() << " in " << reszta.toHex().toStdString();
    Render(QStringLiteral("wydruk.prn"), QStringLiteral("r27-bd.png"), 1);
    Quit(t);
}

}  // namespace

namespace {

// The ČD Cargo note printed from rv on the PKP sheet: the appearance's
// offsets count on every sheet kind (the whole page 10 mm lower), lines 1
// and 2 of box 4001 end at their field's right edge, box 4027 prints its
// characters apart, box 4047 its two lines; one specimen.
class RvNlcdcPrint : public RvPrintTest {};

TEST_F(RvNlcdcPrint, TheNotePrintsOnItsLayoutWithTheAppearancesOffsets)
{
    QByteArray dsk = DskNaPlik({int(raPKP)}, int(raPKP));
    const int wyglad = BlokOpis(bdWidokListCDCargo).Off + TWygladListCDCargo::OffsetY.Off;
    for (int i = 0; i < 4; ++i)
        dsk[wyglad + i] = char((100 >> (8 * i)) & 0xFF);
    ASSERT_NO_FATAL_FAILURE(WriteDsk(dsk));
    TTmuxSession t(QStringLiteral("carv-nlcdc-1-list"));
    ASSERT_NO_FATAL_FAILURE(Open(t, QStringLiteral("nlcdc-1-list.sht"), QStringLiteral("dok.sht"),
                                 QStringLiteral("LIST PRZEWOZOWY ČD CARGO")));
    const QByteArray bytes = Print(t, QStringLiteral("wydruk.prn"));
    ASSERT_NO_FATAL_FAILURE(Golden(bytes, QStringLiteral("nlcdc-pkp.prn")));
    for (const char* s : {"         12345", "         CZ 77", "ZS 0042", "315166500011", "58100", "Pierwsza linia 4047",
                          "Druga linia 4047", "Ostrava"})
        EXPECT_GE(bytes.indexOf(s), 0) << s;
    EXPECT_LT(bytes.indexOf("5432"), 0) << "box 4027 prints its characters apart";
    EXPECT_EQ(bytes.count("Ostrava"), 1);
    Render(QStringLiteral("wydruk.prn"), QStringLiteral("nlcdc-pkp.png"), 1);
    Quit(t);
}

}  // namespace

namespace {

// The CIM 2000 wagon list of 95 wagons printed from rv: once the file is
// chosen the rows past the two pages of 45 are named, then pages 1/2 and
// 2/2 print with their continuation notes, and row 91 never reaches paper.
class RvVykazPrint : public RvPrintTest {};

TEST_F(RvVykazPrint, NinetyFiveWagonsPrintTwoPagesAndNameTheRowsPastNinety)
{
    ASSERT_NO_FATAL_FAILURE(WriteDsk(Dsk(raBD, 0, 0)));
    TTmuxSession t(QStringLiteral("carv-vykaz-95"));
    ASSERT_NO_FATAL_FAILURE(
        Open(t, kRvSheets + QStringLiteral("/vykaz-95-wagonow.sht"), QStringLiteral("dok.sht"), QStringLiteral("VYKAZ VOZ")));
    ClickPrint(t);
    const QString out = Dir.filePath(QStringLiteral("wydruk.prn"));
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Drukuj do pliku"))) << t.Screen().toStdString() << Log();
    t.Keys({"-l", out});
    t.Keys({"Enter"});
    // the print of all documents names each row as document/row
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Formularz mieści 90 wagonów"))) << t.Screen().toStdString() << Log();
    ASSERT_TRUE(t.WaitFor(QStringLiteral("1/95."))) << t.Screen().toStdString();
    for (const char* w : {"wydrukowane wiersze 1/91, 1/92, 1/93, 1/94,", "Ostrzeżenie"})
        EXPECT_TRUE(t.Screen().contains(QString::fromUtf8(w))) << w << t.Screen().toStdString();
    t.Keys({"Enter"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Drukowanie zakończono"))) << t.Screen().toStdString() << Log();
    t.Keys({"Enter"});
    QFile made(out);
    ASSERT_TRUE(made.open(QIODevice::ReadOnly)) << out.toStdString();
    const QByteArray bytes = made.readAll();
    ASSERT_NO_FATAL_FAILURE(Golden(bytes, QStringLiteral("wcim2000-95-bd.prn")));
    for (const char* s : {"CONTINUING ON THE NEXT PAGE...", "...CONTINUING FROM THE PREVIOUS PAGE", "Page 1/2",
                          "Page 2/2", "6650090", "79090", "72085120", "Gliwice"})
        EXPECT_GE(bytes.indexOf(s), 0) << s;
    EXPECT_LT(bytes.indexOf("6650091"), 0);
    Render(QStringLiteral("wydruk.prn"), QStringLiteral("wcim2000-95-bd.png"), 2);
    Quit(t);
}

}  // namespace

namespace {

// The text runs of an ESC/P stream, in order: printer commands and their
// parameters (ESC ( c with its length, ESC $ with two bytes, the one-byte
// ESC commands) are skipped; a control byte ends a run.
QList<QByteArray> TekstyEscP(const QByteArray& b)
{
    QList<QByteArray> out;
    QByteArray run;
    auto koniec = [&] {
        if (!run.isEmpty())
            out << run;
        run.clear();
    };
    for (int i = 0; i < b.size(); ++i) {
        const char ch = b[i];
        if (ch == '\x1b' && i + 1 < b.size()) {
            koniec();
            const char k = b[++i];
            if (k == '(' && i + 3 < b.size())  // ESC ( c nL nH data
                i += 3 + (uint8_t(b[i + 2]) | uint8_t(b[i + 3]) << 8);
            else if (k == '$')
                i += 2;
            else if (k == 'C')  // ESC C n, or ESC C NUL n in inches
                i += b[i + 1] == '\0' ? 2 : 1;
            else if (QByteArrayView("3lQJ!-xWtRkM").contains(k))
                i += 1;
        } else if (uint8_t(ch) >= 0x20) {
            run += ch;
        } else {
            koniec();
        }
    }
    koniec();
    return out;
}

// The R28 notice printed from rv on the DezadaRira sheet with the three
// count options on: the header, the handling and the stand, the wagon
// numbers in their four parts, the goods and masses, and the counts text
// "3/1/2" as the page's last text.
class RvR28Print : public RvPrintTest {};

TEST_F(RvR28Print, TheNoticePrintsOnItsSixInchFormAndEndsWithItsCountsText)
{
    QByteArray dsk = DskNaPlik({int(raBD)}, int(raBD));
    Put16(dsk, BlokOpis(bdWidokR28).Off + TWidokR28::Opcje1.Off, 0x7);
    ASSERT_NO_FATAL_FAILURE(WriteDsk(dsk));
    TTmuxSession t(QStringLiteral("carv-r28-3-wagony"));
    ASSERT_NO_FATAL_FAILURE(Open(t, QStringLiteral("r28-3-wagony.sht"), QStringLiteral("dok.sht"),
                                 QStringLiteral("ZAWIADOMIENIE R-28")));
    const QByteArray bytes = Print(t, QStringLiteral("wydruk.prn"));
    ASSERT_NO_FATAL_FAILURE(Golden(bytes, QStringLiteral("r28-bd.prn")));
    const QList<QByteArray> teksty = TekstyEscP(bytes);
    auto jest = [&teksty](const char* s) {
        return std::any_of(teksty.begin(), teksty.end(), [s](const QByteArray& x) { return x.trimmed() == s; });
    };
    for (const char* s : {"R28/0042", "2026-12-28", "Gliwice Port", "podstawienie", "tor 12", "33", "51", "2976001",
                          "2976002", "2976003", "60001", "60002"})
        EXPECT_TRUE(jest(s)) << s;
    ASSERT_FALSE(teksty.isEmpty());
    EXPECT_EQ(teksty.last().trimmed(), QByteArray("3/1/2"));
    // the form's length in inches
    EXPECT_GE(bytes.indexOf(QByteArray("\x1b" "C\0\x06", 4)), 0);
    Render(QStringLiteral("wydruk.prn"), QStringLiteral("r28-bd.png"), 1);
    Quit(t);
}

}  // namespace
