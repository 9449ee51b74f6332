// Notes printed as a dispatcher prints them and read back as paper: rvprint
// runs rv on the profile "Test" with the shipped rv.dsk (a fresh profile:
// its sheet in use, its driver, its spacings), "[Wydruk]" writes the
// printer's bytes, and a reader of ESC/P of the tests' own lays them on
// pages, lines and columns. The boxes of several lines, the wagon, the
// national letters through the code page the printer is told to use, the
// page length of the CTL note, the paper never pulled back at a page top.

#include "EscpPage.h"
#include "RvPrintTest.h"

namespace {

class RvPaper : public RvPrintTest {
protected:
    void SetUp() override
    {
        PrepareProfile();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(QDir().mkpath(Dir.filePath(QStringLiteral("config"))));
    }
    // rvprint with the arguments in the test's installation; its exit code
    // and error output.
    int RvPrint(const QStringList& args, QString* err = nullptr)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HB_COMMON_APPDATA"), Dir.filePath(QStringLiteral("common")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), Dir.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("RVPRINT_RV"), QStringLiteral(RV_EXE));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(RVPRINT_EXE), args);
        EXPECT_TRUE(p.waitForFinished(120000));
        if (err)
            *err = QString::fromUtf8(p.readAllStandardError());
        return p.exitCode();
    }
    // The workbook printed into the folder's file `prn`: its bytes.
    QByteArray Wydruk(const QString& sht, const QString& prn, const QStringList& more = {})
    {
        QString err;
        const int rc = RvPrint(QStringList{sht} + more + QStringList{QStringLiteral("--out"), Dir.filePath(prn)}, &err);
        EXPECT_EQ(rc, 0) << err.toStdString();
        QFile f(Dir.filePath(prn));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << err.toStdString();
        return f.readAll();
    }
};

// Where a text of a box line stands.
struct TLinia {
    const char* Tekst;
    int Kolumna;
};

struct TSkrzynka {
    const char* Name;
    const char* Sht;   // of the forms' fixtures, or rv's own
    const char* Arkusz;
    std::vector<TLinia> Linie;  // top to bottom
    int OstatniaKolumna;  // the box ends before it
};

class RvPaperBoxes : public RvPaper, public ::testing::WithParamInterface<TSkrzynka> {};

// Every line of a multi-line field goes on its own line of its box, at the
// box's column and within its width, each below the one before and no
// further than two lines of 1/6 inch.
TEST_P(RvPaperBoxes, EachLineOfAFieldPrintsOnItsOwnLineOfTheBox)
{
    const TSkrzynka& c = GetParam();
    // the old SMGS note prints in its own form on a profile that keeps it
    if (QLatin1String(c.Name) == QLatin1String("smgs")) {
        ASSERT_NO_FATAL_FAILURE(StareFormularzeSMGS());
    }
    const QString src = QFileInfo::exists(kForms + u'/' + QLatin1String(c.Sht)) ? kForms + u'/' + QLatin1String(c.Sht)
                                                                                : kRvSheets + u'/' + QLatin1String(c.Sht);
    const TEscpPage p =
        CzytajEscp(Wydruk(src, QStringLiteral("box.prn"), {QStringLiteral("--sheet"), QLatin1String(c.Arkusz)}));
    ASSERT_TRUE(p.Bledy.isEmpty()) << p.Bledy.join(u'\n').toStdString();
    int y = -1;
    for (const TLinia& l : c.Linie) {
        const auto m = p.Znajdz(QString::fromUtf8(l.Tekst));
        ASSERT_EQ(m.Strona, 0) << l.Tekst << "\n" << p.Tekst(0).toStdString();
        EXPECT_EQ(m.Kolumna, l.Kolumna) << l.Tekst << "\n" << p.Tekst(0).toStdString();
        if (y >= 0) {
            EXPECT_GT(m.Y, y) << l.Tekst << "\n" << p.Tekst(0).toStdString();
            EXPECT_LE(m.Y - y, 72) << l.Tekst << "\n" << p.Tekst(0).toStdString();
        }
        y = m.Y;
        EXPECT_LT(m.Kolumna + QString::fromUtf8(l.Tekst).size() - 1, c.OstatniaKolumna) << l.Tekst;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Forms, RvPaperBoxes,
    ::testing::Values(
        // the LP consignor of two lines (steps 12 and 13), the consignee's
        // box beginning at column 83 on the second
        TSkrzynka{"lp", "lp3.sht", "bd",
                  {{"Zakłady Chemiczne \"Włókniarz\" S.A.", 40}, {"ul. Źródłowa 12, 90-001 Łódź", 40}}, 83},
        TSkrzynka{"lp-consignee", "lp3.sht", "bd", {{"Port Handlowy Świnoujście Sp. z o.o.", 83}}, 200},
        // on blank paper the template's lines of the box
        TSkrzynka{"lp-czyste", "lp3.sht", "czyste",
                  {{"Zakłady Chemiczne \"Włókniarz\" S.A.", 11}, {"ul. Źródłowa 12, 90-001 Łódź", 11}}, 200},
        // the CMR consignor of two lines in its first field, the next
        // field's text below them
        TSkrzynka{"cmr", "cmr-wiersze.sht", "bd",
                  {{"Huta Nordhafen S.A.", 7}, {"ul. Stalowa 1", 7}, {"40-001 Katowice, PL", 7}}, 200},
        // the consignor's third line at 210 tenths of a millimetre, less 55: column 10
        // in Pica condensed
        TSkrzynka{"cim2006", "cim-wiersze.sht", "bd", {{"Huta Łabędy S.A.", 10}, {"ul. Zawadzkiego 1, Gliwice", 10}}, 200},
        TSkrzynka{"smgs", "smgs-wiersze.sht", "bd",
                  {{"Huta Nordhafen S.A.", 42}, {"ul. Stalowa 1", 10}, {"40-001 Katowice", 10}}, 200},
        // the SAD's first consignor line and its further lines are boxes
        // of two groups
        TSkrzynka{"sad", "sad-wiersze.sht", "bd",
                  {{"Huta Nordhafen S.A.", 40}, {"ul. Stalowa 1", 13}, {"40-001 Katowice", 13}, {"PL", 13}}, 200}),
    TNazwaPrzypadku());

TEST_F(RvPaper, TheLpNoteOfAFreshProfileCarriesItsWagonAndItsLettersInTheAssignedTable)
{
    // the shipped sheet in use (PKP) and its driver
    const QByteArray bytes = Wydruk(kForms + QStringLiteral("/lp3.sht"), QStringLiteral("lp.prn"));
    const TEscpPage p = CzytajEscp(bytes);
    ASSERT_TRUE(p.Bledy.isEmpty()) << p.Bledy.join(u'\n').toStdString();
    // the consignor on two lines of its box, at the PKP column 39
    const auto n1 = p.Znajdz(QStringLiteral("Zakłady Chemiczne \"Włókniarz\" S.A."));
    const auto n2 = p.Znajdz(QStringLiteral("ul. Źródłowa 12, 90-001 Łódź"));
    ASSERT_EQ(n1.Strona, 0) << p.Tekst(0).toStdString();
    EXPECT_EQ(n1.Kolumna, 39);
    EXPECT_EQ(n2.Kolumna, 39);
    EXPECT_GT(n2.Y, n1.Y);
    // the wagon number 31 54 7812003 4 in its boxes on one line
    const auto w = p.Znajdz(QStringLiteral("7812003"));
    ASSERT_EQ(w.Strona, 0) << p.Tekst(0).toStdString();
    EXPECT_EQ(w.Kolumna, 17);
    EXPECT_EQ(p.TekstOd(0, w.Y, 2, 2), QStringLiteral("31")) << p.Tekst(0).toStdString();
    EXPECT_EQ(p.TekstOd(0, w.Y, 8, 2), QStringLiteral("54")) << p.Tekst(0).toStdString();
    EXPECT_EQ(p.TekstOd(0, w.Y, 35, 1), QStringLiteral("4")) << p.Tekst(0).toStdString();
    // every national letter after the table assignment, read through it
    ASSERT_GE(p.PierwszePrzypisanie, 0);
    for (const TEscpZnak& z : p.Znaki) {
        if (z.Bajt >= 128) {
            EXPECT_GT(qsizetype(z.Pozycja), p.PierwszePrzypisanie);
            EXPECT_EQ(z.KodTablicy, 852) << int(z.Bajt);
        }
    }
    EXPECT_EQ(p.Znajdz(QStringLiteral("Łódź Olechów")).Strona, 0) << p.Tekst(0).toStdString();
    // the picture a dispatcher checks: a page per note
    QString err;
    EXPECT_EQ(RvPrint({QStringLiteral("--render"), Dir.filePath(QStringLiteral("lp.prn")), Dir.filePath(QStringLiteral("lp.png"))}, &err), 0)
        << err.toStdString();
    EXPECT_TRUE(QFile::exists(Dir.filePath(QStringLiteral("lp.png"))));
}

TEST_F(RvPaper, TheCtlNoteOfTheShippedSpacingsFitsItsEightInchForm)
{
    const TEscpPage p = CzytajEscp(Wydruk(kForms + QStringLiteral("/ctl.sht"), QStringLiteral("ctl.prn"), {QStringLiteral("--sheet"), QStringLiteral("bd")}));
    ASSERT_TRUE(p.Bledy.isEmpty()) << p.Bledy.join(u'\n').toStdString();
    // one form feed: the note and nothing after it
    EXPECT_EQ(p.Strony, 2);
    EXPECT_LE(p.DolStrony.at(0), 8 * 216) << p.Tekst(0).toStdString();
    EXPECT_EQ(p.Znajdz(QStringLiteral("Uwaga 16")).Strona, 0) << p.Tekst(0).toStdString();
    EXPECT_EQ(p.NajwiekszyWsteczny, 0);
}

// The CIM 2006 wagon list positions its page 300/216 inch above where the
// printer starts less the calibrated margin: on the shipped profile (no
// margin) that is above the sheet's edge. The paper stays where it is: no
// reverse feed at any page top, the list's first line on its own sheet.
TEST_F(RvPaper, TheWagonListNeverPullsThePaperBackAcrossThePerforation)
{
    for (const char* arkusz : {"bd", "user"}) {
        SCOPED_TRACE(arkusz);
        const TEscpPage p = CzytajEscp(Wydruk(kRvSheets + QStringLiteral("/wcim-3-wagony.sht"),
                                              QStringLiteral("wcim-%1.prn").arg(QLatin1String(arkusz)),
                                              {QStringLiteral("--sheet"), QLatin1String(arkusz)}));
        ASSERT_TRUE(p.Bledy.isEmpty()) << p.Bledy.join(u'\n').toStdString();
        // the list's own sheet printer: its top offset of the shipped
        // profile (-4/216 inch) is the only back feed, never the inch the
        // form's top positioning would ask for
        EXPECT_LE(p.NajwiekszyWsteczny, 4) << p.Tekst(0).toStdString();
        for (const TEscpZnak& z : p.Znaki)
            ASSERT_GE(z.Y, 0) << "above the top of page " << z.Strona << "\n" << p.Tekst(z.Strona).toStdString();
        EXPECT_EQ(p.Znajdz(QStringLiteral("6650001")).Strona, 0) << p.Tekst(0).toStdString();
        ASSERT_FALSE(p.Wiersze(0).empty());
    }
}

// A letter of every table goes out as the byte of code page 852, one the
// printer's table lacks as "#", never as a byte of another table.
TEST_F(RvPaper, CmrLettersBeyondPolishGoOutAsCodePage852)
{
    const QByteArray bytes =
        Wydruk(kRvSheets + QStringLiteral("/cmr-wiersze.sht"), QStringLiteral("cmr.prn"), {QStringLiteral("--sheet"), QStringLiteral("bd")});
    const TEscpPage p = CzytajEscp(bytes);
    ASSERT_TRUE(p.Bledy.isEmpty()) << p.Bledy.join(u'\n').toStdString();
    struct {
        const char* Tekst;
        QByteArray Bajty;
    } const przypadki[] = {
        {"Hafenstraße 3", QByteArray("Hafenstra\xE1" "e 3")},
        {"Příšť", QByteArray("P\xFD\xA1\xE7\x9C")},
        {"Žďár nad Sázavou", QByteArray("\xA6\xD4\xA0r nad S\xA0zavou")},
        {"Müller & Söhne", QByteArray("M\x81ller & S\x94hne")},
        // the euro sign has no place in 852
        {"Cena 5 #", QByteArray("Cena 5 #")},
    };
    for (const auto& c : przypadki) {
        const auto m = p.Znajdz(QString::fromUtf8(c.Tekst));
        EXPECT_EQ(m.Strona, 0) << c.Tekst << "\n" << p.Tekst(0).toStdString();
        EXPECT_EQ(p.BajtyOd(m.Strona, m.Y, m.Kolumna, int(c.Bajty.size())), c.Bajty) << c.Tekst;
    }
    ASSERT_GE(p.PierwszePrzypisanie, 0);
    for (const TEscpZnak& z : p.Znaki) {
        if (z.Bajt >= 128) {
            EXPECT_EQ(z.KodTablicy, 852) << int(z.Bajt);
        }
    }
}

// [Druk 1] on the sample of a fresh profile: the shipped parameters name a
// driver that exists (only the port is the test's: a file), and the page
// holds the sample's wagon on its line.
TEST_F(RvPaper, Druk1OnTheSampleOfAFreshProfilePrintsTheWagon)
{
    {
        QFile dsk(Profile() + QStringLiteral("/rv.dsk"));
        ASSERT_TRUE(dsk.open(QIODevice::ReadOnly));
        QByteArray b = dsk.readAll();
        dsk.close();
        const int off = BlokOpis(bdArkusze).Off;
        for (int arkusz = 0; arkusz < 4; ++arkusz)
            EXPECT_EQ(uint8_t(b[off + TBlokArkusze::Wpis(arkusz, TBlokArkusze::wSterownik)]), 1) << arkusz;
        // the pre-printed sheet: the sample's boxes on their columns
        b[off + TBlokArkusze::Aktywny.Off] = 0;
        Put16(b, off + TBlokArkusze::Wpis(0, 20), 3);
        ASSERT_NO_FATAL_FAILURE(WriteDsk(b));
    }
    ASSERT_NO_FATAL_FAILURE(UseSheet(QStringLiteral(RV_SAMPLES "/lp-przyklad.sht"), QStringLiteral("lp.sht")));
    TTmuxSession t(QStringLiteral("carv-druk1"));
    StartRv(t);
    ASSERT_TRUE(t.WaitFor(QStringLiteral("[Druk 1]"))) << t.Screen().toStdString() << Err().toStdString();
    ASSERT_TRUE(t.WaitFor(QStringLiteral(" 1:3 "))) << t.Screen().toStdString();
    const QStringList rows = t.Screen().split(u'\n');
    int r = 0;
    while (r < rows.size() && !rows[r].contains(QStringLiteral("[Druk 1]")))
        ++r;
    ASSERT_LT(r, rows.size());
    const QString at = QStringLiteral("%1;%2").arg(rows[r].indexOf(QStringLiteral("[Druk 1]")) + 2).arg(r + 1);
    t.Keys({"-l", QStringLiteral("\x1b[<0;") + at + u'M'});
    t.Keys({"-l", QStringLiteral("\x1b[<0;") + at + u'm'});
    const TEscpPage p = CzytajEscp(PrintInto(t, QStringLiteral("druk1.prn")));
    ASSERT_TRUE(p.Bledy.isEmpty()) << p.Bledy.join(u'\n').toStdString();
    EXPECT_EQ(p.Strony, 2) << "the current note only";
    const auto w = p.Znajdz(QStringLiteral("7812003"));
    ASSERT_EQ(w.Strona, 0) << p.Tekst(0).toStdString();
    EXPECT_EQ(w.Kolumna, 17);
    EXPECT_EQ(p.TekstOd(0, w.Y, 2, 2), QStringLiteral("31")) << p.Tekst(0).toStdString();
    Quit(t);
}

// rvprint tells why a print did not happen: rv's own message, or its own.
TEST_F(RvPaper, RvprintFailsWithTheReasonAndWritesNothing)
{
    const QString lp = kForms + QStringLiteral("/lp3.sht");
    const QString out = Dir.filePath(QStringLiteral("nic.prn"));
    struct {
        QStringList Args;
        const char* Powod;
    } const przypadki[] = {
        {{lp, QStringLiteral("--driver"), QStringLiteral("0"), QStringLiteral("--out"), out},
         "Nie znaleziono sterownika drukarki o"},
        {{Dir.filePath(QStringLiteral("brak.sht")), QStringLiteral("--out"), out}, "no such file"},
        {{lp, QStringLiteral("--sheet"), QStringLiteral("graficzny"), QStringLiteral("--out"), out}, "--sheet takes"},
    };
    for (const auto& c : przypadki) {
        QString err;
        EXPECT_EQ(RvPrint(c.Args, &err), 1) << c.Powod;
        EXPECT_TRUE(err.contains(QString::fromUtf8(c.Powod))) << err.toStdString();
        EXPECT_FALSE(QFile::exists(out)) << c.Powod;
    }
}

}  // namespace
