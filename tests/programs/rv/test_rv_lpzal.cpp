// The LP annexes printed from rv in a tmux pane with the port "~P~lik":
// "[Wydruk]" (command 156) writes the printer's bytes. A document of 26 wagon
// rows on the DezadaRira sheet with the tare and net mass sums gives the
// golden bytes: page 1 ends with the sum of its 25 rows, page 2 with the sum
// of all 26, and they render as two pages.

#include "editor/model/uRvWidoki.h"
#include "textui/TmuxSession.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString Quote(const QString& s)
{
    QString q = s;
    q.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + q + QLatin1Char('\'');
}

const QString kForms = QStringLiteral(CARV_FIXTURES_DIR "/editor/printing/forms");

// The default rv.dsk with the DezadaRira sheet in use, printed by the ESC/P
// driver into a file.
QByteArray DskNaPlik()
{
    QFile f(QStringLiteral(RV_DSK_DEFAULT));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray b = f.readAll();
    const int off = BlokOpis(bdArkusze).Off;
    auto put16 = [&b](int at, uint16_t v) {
        b[at] = char(v & 0xFF);
        b[at + 1] = char(v >> 8);
    };
    put16(off + TBlokArkusze::Wpis(0, TBlokArkusze::wSterownik), 1);
    put16(off + TBlokArkusze::Wpis(0, 20), 3);
    b[off + TBlokArkusze::Aktywny.Off] = 0;
    // the annex's DezadaRira tab: the tare and net mass sums
    put16(BlokOpis(bdWidokZal).Off + 46, (1 << 2) | (1 << 4));
    return b;
}

TEST(RvLpZalForm, Command156PrintsTheTwoPagesOfTheAnnexIntoTheChosenFile)
{
    if (QStandardPaths::findExecutable("tmux").isEmpty())
        GTEST_SKIP() << "tmux is not installed";
    QTemporaryDir dir;
    const QString profile = dir.filePath(QStringLiteral("common/Velmora/Carvantis/Test"));
    ASSERT_TRUE(QDir().mkpath(profile));
    QFile ini(dir.filePath(QStringLiteral("common/Velmora/Carvantis/Carvantis.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Main]\nProfil=Test\n");
    ini.close();
    QFile dsk(profile + QStringLiteral("/rv.dsk"));
    ASSERT_TRUE(dsk.open(QIODevice::WriteOnly));
    dsk.write(DskNaPlik());
    dsk.close();
    const QString sht = dir.filePath(QStringLiteral("lpzal26.sht"));
    ASSERT_TRUE(QFile::copy(kForms + QStringLiteral("/lpzal26.sht"), sht));
    QFile::setPermissions(sht, QFile::ReadOwner | QFile::WriteOwner);
    const QString out = dir.filePath(QStringLiteral("lpzal.prn"));

    TTmuxSession t(QStringLiteral("carv-lpzal"));
    const QString cmd = QStringLiteral("cd %1 && HB_COMMON_APPDATA=%2 %3 lpzal26.sht 2>%4; echo EXITED:$?; sleep 60")
                            .arg(Quote(dir.path()), Quote(dir.filePath(QStringLiteral("common"))),
                                 Quote(QStringLiteral(RV_EXE)), Quote(dir.filePath(QStringLiteral("err"))));
    t.Run({"new-session", "-d", "-s", "t", "-x", "100", "-y", "30", "sh", "-c", cmd});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("ZAŁĄCZNIK DO LISTU PRZEWOZOWEGO"))) << t.Screen().toStdString();
    ASSERT_TRUE(t.WaitFor(QStringLiteral(" 1:1 "))) << t.Screen().toStdString();
    // "[Wydruk]" on the tools bar (third row, from column 19), clicked
    t.Keys({"-l", QStringLiteral("\x1b[<0;21;3M")});
    t.Keys({"-l", QStringLiteral("\x1b[<0;21;3m")});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Drukuj do pliku"))) << t.Screen().toStdString();
    t.Keys({"-l", out});
    t.Keys({"Enter"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Drukowanie zakończono"))) << t.Screen().toStdString();
    t.Keys({"Enter"});

    QFile made(out);
    ASSERT_TRUE(made.open(QIODevice::ReadOnly));
    const QByteArray bytes = made.readAll();
    const QString golden = kForms + QStringLiteral("/lpzal-bd-26rows.prn");
    if (qgetenv("CARV_UPDATE_FIXTURES") == "1") {
        QFile g(golden);
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
        g.write(bytes);
    }
    QFile g(golden);
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    EXPECT_EQ(bytes, g.readAll());
    // two pages: the sum of page 1 before the first form feed, the sum of
    // the document on page 2
    EXPECT_EQ(bytes.count('\f'), 2);
    const qsizetype ff = bytes.indexOf('\f');
    const qsizetype suma1 = bytes.indexOf("SUMA str.1: 25 Tara: 528 250 Masa: 1 455 000");
    const qsizetype razem = bytes.indexOf("RAZEM 26 Tara: 549 510 Masa: 1 513 100");
    EXPECT_GT(suma1, bytes.indexOf("6651025"));
    EXPECT_LT(suma1, ff);
    EXPECT_GT(razem, bytes.indexOf("6651026"));
    EXPECT_GT(razem, ff);

    // the render tool shows a page per note
    QProcess r;
    r.start(QStringLiteral(RVPRN_EXE), {QStringLiteral("render"), out, dir.filePath(QStringLiteral("lpzal.png"))});
    ASSERT_TRUE(r.waitForFinished(60000));
    EXPECT_EQ(r.exitCode(), 0) << r.readAllStandardError().toStdString();
    // the pictures are the golden ones: "SUMA str.1: 25 ..." under row 25 on
    // page 1, "RAZEM 26 ..." under row 26 on page 2
    for (const char* page : {"lpzal.png", "lpzal-2.png"}) {
        QFile png(dir.filePath(QLatin1String(page)));
        ASSERT_TRUE(png.open(QIODevice::ReadOnly)) << page;
        const QByteArray picture = png.readAll();
        const QString golden = kForms + QStringLiteral("/lpzal-bd-26rows-") + QLatin1String(page);
        if (qgetenv("CARV_UPDATE_FIXTURES") == "1") {
            QFile g(golden);
            ASSERT_TRUE(g.open(QIODevice::WriteOnly));
            g.write(picture);
        }
        QFile g(golden);
        ASSERT_TRUE(g.open(QIODevice::ReadOnly)) << page;
        EXPECT_TRUE(picture == g.readAll()) << page;
    }
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("lpzal-3.png"))));
    if (const QByteArray keep = qgetenv("CARV_KEEP_RENDER"); !keep.isEmpty())
        for (const char* page : {"lpzal.png", "lpzal-2.png"})
            QFile::copy(dir.filePath(QLatin1String(page)), QString::fromLocal8Bit(keep) + u'/' + QLatin1String(page));

    t.Keys({"M-x"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Czy na pewno zakończyć pracę z programem?"))) << t.Screen().toStdString();
    t.Keys({"Enter"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("EXITED:0"))) << t.Screen().toStdString();
}

// The 2002 annex of 40 rows on the DezadaRira sheet with the page choice on:
// page 2 unticked in "Wybór stron do druku", the file holds pages 1 and 3.
TEST(RvLpZalForm, ThePageChoiceOfThe2002AnnexLeavesOutTheUntickedPage)
{
    if (QStandardPaths::findExecutable("tmux").isEmpty())
        GTEST_SKIP() << "tmux is not installed";
    QTemporaryDir dir;
    const QString profile = dir.filePath(QStringLiteral("common/Velmora/Carvantis/Test"));
    ASSERT_TRUE(QDir().mkpath(profile));
    QFile ini(dir.filePath(QStringLiteral("common/Velmora/Carvantis/Carvantis.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Main]\nProfil=Test\n");
    ini.close();
    QByteArray b = DskNaPlik();
    // the DezadaRira tab of the 2002 annex: the page choice and the tare sum
    const int status = BlokOpis(bdWidokZal2002).Off + 42;
    b[status] = char(1 | 2);
    b[status + 1] = 0;
    QFile dsk(profile + QStringLiteral("/rv.dsk"));
    ASSERT_TRUE(dsk.open(QIODevice::WriteOnly));
    dsk.write(b);
    dsk.close();
    const QString sht = dir.filePath(QStringLiteral("zal2002.sht"));
    ASSERT_TRUE(QFile::copy(kForms + QStringLiteral("/lpzal2002-40rows.sht"), sht));
    QFile::setPermissions(sht, QFile::ReadOwner | QFile::WriteOwner);
    const QString out = dir.filePath(QStringLiteral("zal2002.prn"));

    TTmuxSession t(QStringLiteral("carv-lpzal2002"));
    const QString cmd = QStringLiteral("cd %1 && HB_COMMON_APPDATA=%2 %3 zal2002.sht 2>%4; echo EXITED:$?; sleep 60")
                            .arg(Quote(dir.path()), Quote(dir.filePath(QStringLiteral("common"))),
                                 Quote(QStringLiteral(RV_EXE)), Quote(dir.filePath(QStringLiteral("err"))));
    t.Run({"new-session", "-d", "-s", "t", "-x", "100", "-y", "30", "sh", "-c", cmd});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("wzór 2002"))) << t.Screen().toStdString();
    ASSERT_TRUE(t.WaitFor(QStringLiteral(" 1:1 "))) << t.Screen().toStdString();
    t.Keys({"-l", QStringLiteral("\x1b[<0;21;3M")});
    t.Keys({"-l", QStringLiteral("\x1b[<0;21;3m")});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Wybór stron do druku"))) << t.Screen().toStdString();
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Strony do drukowania:"))) << t.Screen().toStdString();
    t.Keys({"2"});
    t.Keys({"Enter"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Drukuj do pliku"))) << t.Screen().toStdString();
    t.Keys({"-l", out});
    t.Keys({"Enter"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Drukowanie zakończono"))) << t.Screen().toStdString();
    t.Keys({"Enter"});

    QFile made(out);
    ASSERT_TRUE(made.open(QIODevice::ReadOnly));
    const QByteArray bytes = made.readAll();
    EXPECT_GE(bytes.indexOf("6652015"), 0) << "the last row of page 1";
    EXPECT_EQ(bytes.indexOf("6652016"), -1) << "page 2 not chosen";
    EXPECT_EQ(bytes.indexOf("SUMA str. 2"), -1);
    EXPECT_GE(bytes.indexOf("6652031"), 0) << "the first row of page 3";
    EXPECT_GE(bytes.indexOf("RAZEM 40"), 0);

    t.Keys({"M-x"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Czy na pewno zakończyć pracę z programem?"))) << t.Screen().toStdString();
    t.Keys({"Enter"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("EXITED:0"))) << t.Screen().toStdString();
}

// The annex for intermodal units with three wagons on the DezadaRira sheet
// and "Drukuj tylko wypełnione linie": the file holds the blank-paper layout
// (the golden bytes) with the blocks of the three wagons only.
TEST(RvLpZalForm, TheIntermodalAnnexPrintsItsBlankPaperLayoutOnTheDezadaRiraSheet)
{
    if (QStandardPaths::findExecutable("tmux").isEmpty())
        GTEST_SKIP() << "tmux is not installed";
    QTemporaryDir dir;
    const QString profile = dir.filePath(QStringLiteral("common/Velmora/Carvantis/Test"));
    ASSERT_TRUE(QDir().mkpath(profile));
    QFile ini(dir.filePath(QStringLiteral("common/Velmora/Carvantis/Carvantis.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Main]\nProfil=Test\n");
    ini.close();
    QByteArray b = DskNaPlik();
    const int off = BlokOpis(bdArkusze).Off;
    // the blank-paper entry the print switches to also prints into a file
    b[off + TBlokArkusze::Wpis(2, TBlokArkusze::wSterownik)] = 1;
    b[off + TBlokArkusze::Wpis(2, 20)] = 3;
    // the clean tab's options: only filled lines
    b[BlokOpis(bdWidokZalKon).Off + 336] = 1;
    QFile dsk(profile + QStringLiteral("/rv.dsk"));
    ASSERT_TRUE(dsk.open(QIODevice::WriteOnly));
    dsk.write(b);
    dsk.close();
    const QString sht = dir.filePath(QStringLiteral("uti.sht"));
    ASSERT_TRUE(QFile::copy(kForms + QStringLiteral("/lpzaluti3.sht"), sht));
    QFile::setPermissions(sht, QFile::ReadOwner | QFile::WriteOwner);
    const QString out = dir.filePath(QStringLiteral("uti.prn"));

    TTmuxSession t(QStringLiteral("carv-lpzaluti"));
    const QString cmd = QStringLiteral("cd %1 && HB_COMMON_APPDATA=%2 %3 uti.sht 2>%4; echo EXITED:$?; sleep 60")
                            .arg(Quote(dir.path()), Quote(dir.filePath(QStringLiteral("common"))),
                                 Quote(QStringLiteral(RV_EXE)), Quote(dir.filePath(QStringLiteral("err"))));
    t.Run({"new-session", "-d", "-s", "t", "-x", "100", "-y", "30", "sh", "-c", cmd});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("ZAŁĄCZNIK UTI DO LISTU PRZEWOZOWEGO"))) << t.Screen().toStdString();
    ASSERT_TRUE(t.WaitFor(QStringLiteral(" 1:1 "))) << t.Screen().toStdString();
    t.Keys({"-l", QStringLiteral("\x1b[<0;21;3M")});
    t.Keys({"-l", QStringLiteral("\x1b[<0;21;3m")});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Drukuj do pliku"))) << t.Screen().toStdString();
    t.Keys({"-l", out});
    t.Keys({"Enter"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Drukowanie zakończono"))) << t.Screen().toStdString();
    t.Keys({"Enter"});

    QFile made(out);
    ASSERT_TRUE(made.open(QIODevice::ReadOnly));
    const QByteArray bytes = made.readAll();
    const QString golden = kForms + QStringLiteral("/lpzaluti-bd-3wagons.prn");
    if (qgetenv("CARV_UPDATE_FIXTURES") == "1") {
        QFile g(golden);
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
        g.write(bytes);
    }
    QFile g(golden);
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    EXPECT_EQ(bytes, g.readAll());
    for (const char* wagon : {"335149550011", "335149550022", "335149550033"})
        EXPECT_GE(bytes.indexOf(wagon), 0) << wagon;
    EXPECT_EQ(bytes.count("     4."), 3) << "the unit lines of three wagon blocks";
    EXPECT_GE(bytes.indexOf("Podpis nadawcy:"), 0) << "the lines after the blocks";

    t.Keys({"M-x"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Czy na pewno zakończyć pracę z programem?"))) << t.Screen().toStdString();
    t.Keys({"Enter"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("EXITED:0"))) << t.Screen().toStdString();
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

class RvLpZalSheets : public ::testing::TestWithParam<ZalArkusz> {};

TEST_P(RvLpZalSheets, Command156PrintsTheAnnexOnTheSheetKind)
{
    if (QStandardPaths::findExecutable("tmux").isEmpty())
        GTEST_SKIP() << "tmux is not installed";
    const ZalArkusz& a = GetParam();
    QTemporaryDir dir;
    const QString profile = dir.filePath(QStringLiteral("common/Velmora/Carvantis/Test"));
    ASSERT_TRUE(QDir().mkpath(profile));
    QFile ini(dir.filePath(QStringLiteral("common/Velmora/Carvantis/Carvantis.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Main]\nProfil=Test\n");
    ini.close();
    QByteArray b = DskNaPlik();
    const int off = BlokOpis(bdArkusze).Off;
    b[off + TBlokArkusze::Wpis(a.arkusz, TBlokArkusze::wSterownik)] = 1;
    b[off + TBlokArkusze::Wpis(a.arkusz, 20)] = 3;
    b[off + TBlokArkusze::Aktywny.Off] = char(a.arkusz);
    b[BlokOpis(bdWidokZal).Off + a.opcje] = char(a.sumy);
    QFile dsk(profile + QStringLiteral("/rv.dsk"));
    ASSERT_TRUE(dsk.open(QIODevice::WriteOnly));
    dsk.write(b);
    dsk.close();
    const QString sht = dir.filePath(QStringLiteral("lpzal26.sht"));
    ASSERT_TRUE(QFile::copy(kForms + QStringLiteral("/lpzal26.sht"), sht));
    QFile::setPermissions(sht, QFile::ReadOwner | QFile::WriteOwner);
    const QString out = dir.filePath(QStringLiteral("lpzal.prn"));

    TTmuxSession t(QStringLiteral("carv-lpzal-%1").arg(a.arkusz));
    const QString cmd = QStringLiteral("cd %1 && HB_COMMON_APPDATA=%2 %3 lpzal26.sht 2>%4; echo EXITED:$?; sleep 60")
                            .arg(Quote(dir.path()), Quote(dir.filePath(QStringLiteral("common"))),
                                 Quote(QStringLiteral(RV_EXE)), Quote(dir.filePath(QStringLiteral("err"))));
    t.Run({"new-session", "-d", "-s", "t", "-x", "100", "-y", "30", "sh", "-c", cmd});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("ZAŁĄCZNIK DO LISTU PRZEWOZOWEGO"))) << t.Screen().toStdString();
    ASSERT_TRUE(t.WaitFor(QStringLiteral(" 1:1 "))) << t.Screen().toStdString();
    t.Keys({"-l", QStringLiteral("\x1b[<0;21;3M")});
    t.Keys({"-l", QStringLiteral("\x1b[<0;21;3m")});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Drukuj do pliku"))) << t.Screen().toStdString();
    t.Keys({"-l", out});
    t.Keys({"Enter"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Drukowanie zakończono"))) << t.Screen().toStdString();
    t.Keys({"Enter"});

    QFile made(out);
    ASSERT_TRUE(made.open(QIODevice::ReadOnly));
    const QByteArray bytes = made.readAll();
    const QString golden = kForms + u'/' + QLatin1String(a.golden);
    if (qgetenv("CARV_UPDATE_FIXTURES") == "1") {
        QFile g(golden);
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
        g.write(bytes);
    }
    QFile g(golden);
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    EXPECT_EQ(bytes, g.readAll());
    EXPECT_GE(bytes.indexOf("6651026"), 0);
    if (a.arkusz != 2) {
        const qsizetype ff = bytes.indexOf('\f');
        const qsizetype suma1 = bytes.indexOf("SUMA str.1: 25 Tara: 528 250 Masa: 1 455 000");
        const qsizetype razem = bytes.indexOf("RAZEM 26 Tara: 549 510 Masa: 1 513 100");
        EXPECT_GT(suma1, bytes.indexOf("6651025"));
        EXPECT_LT(suma1, ff);
        EXPECT_GT(razem, bytes.indexOf("6651026"));
        EXPECT_GT(razem, ff);
    } else {
        EXPECT_EQ(bytes.indexOf("SUMA str.1"), -1) << "blank paper has no page sums";
    }

    t.Keys({"M-x"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Czy na pewno zakończyć pracę z programem?"))) << t.Screen().toStdString();
    t.Keys({"Enter"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("EXITED:0"))) << t.Screen().toStdString();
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

class RvLpZal2002Sheets : public ::testing::TestWithParam<Zal2002Arkusz> {};

TEST_P(RvLpZal2002Sheets, Command156PrintsThe2002AnnexOnTheSheetKind)
{
    if (QStandardPaths::findExecutable("tmux").isEmpty())
        GTEST_SKIP() << "tmux is not installed";
    const Zal2002Arkusz& a = GetParam();
    QTemporaryDir dir;
    const QString profile = dir.filePath(QStringLiteral("common/Velmora/Carvantis/Test"));
    ASSERT_TRUE(QDir().mkpath(profile));
    QFile ini(dir.filePath(QStringLiteral("common/Velmora/Carvantis/Carvantis.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Main]\nProfil=Test\n");
    ini.close();
    QByteArray b = DskNaPlik();
    const int off = BlokOpis(bdArkusze).Off;
    b[off + TBlokArkusze::Wpis(a.arkusz, TBlokArkusze::wSterownik)] = 1;
    b[off + TBlokArkusze::Wpis(a.arkusz, 20)] = 3;
    b[off + TBlokArkusze::Aktywny.Off] = char(a.arkusz);
    // the tare sum, no page choice
    b[BlokOpis(bdWidokZal2002).Off + a.status] = char(a.arkusz == 2 ? 1 : 2);
    b[BlokOpis(bdWidokZal2002).Off + a.status + 1] = 0;
    QFile dsk(profile + QStringLiteral("/rv.dsk"));
    ASSERT_TRUE(dsk.open(QIODevice::WriteOnly));
    dsk.write(b);
    dsk.close();
    const QString sht = dir.filePath(QStringLiteral("zal2002.sht"));
    ASSERT_TRUE(QFile::copy(kForms + QStringLiteral("/lpzal2002-40rows.sht"), sht));
    QFile::setPermissions(sht, QFile::ReadOwner | QFile::WriteOwner);
    const QString out = dir.filePath(QStringLiteral("zal2002.prn"));

    TTmuxSession t(QStringLiteral("carv-lpzal2002-%1").arg(a.arkusz));
    const QString cmd = QStringLiteral("cd %1 && HB_COMMON_APPDATA=%2 %3 zal2002.sht 2>%4; echo EXITED:$?; sleep 60")
                            .arg(Quote(dir.path()), Quote(dir.filePath(QStringLiteral("common"))),
                                 Quote(QStringLiteral(RV_EXE)), Quote(dir.filePath(QStringLiteral("err"))));
    t.Run({"new-session", "-d", "-s", "t", "-x", "100", "-y", "30", "sh", "-c", cmd});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("wzór 2002"))) << t.Screen().toStdString();
    ASSERT_TRUE(t.WaitFor(QStringLiteral(" 1:1 "))) << t.Screen().toStdString();
    t.Keys({"-l", QStringLiteral("\x1b[<0;21;3M")});
    t.Keys({"-l", QStringLiteral("\x1b[<0;21;3m")});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Drukuj do pliku"))) << t.Screen().toStdString();
    t.Keys({"-l", out});
    t.Keys({"Enter"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Drukowanie zakończono"))) << t.Screen().toStdString();
    t.Keys({"Enter"});

    QFile made(out);
    ASSERT_TRUE(made.open(QIODevice::ReadOnly));
    const QByteArray bytes = made.readAll();
    const QString golden = kForms + u'/' + QLatin1String(a.golden);
    if (qgetenv("CARV_UPDATE_FIXTURES") == "1") {
        QFile g(golden);
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
        g.write(bytes);
    }
    QFile g(golden);
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    EXPECT_EQ(bytes, g.readAll());
    QStringList sumy;
    static const QRegularExpression re(QStringLiteral("(SUMA str\\. \\d|RAZEM) \\d+"));
    for (auto it = re.globalMatch(QString::fromLatin1(bytes)); it.hasNext();)
        sumy << it.next().captured(0);
    QStringList expected;
    for (const char* s : a.sumy)
        expected << QLatin1String(s);
    EXPECT_EQ(sumy, expected);
    EXPECT_GE(bytes.indexOf(a.arkusz == 3 ? "6652030" : "6652040"), 0) << "the last row printed";

    t.Keys({"M-x"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Czy na pewno zakończyć pracę z programem?"))) << t.Screen().toStdString();
    t.Keys({"Enter"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("EXITED:0"))) << t.Screen().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Sheets, RvLpZal2002Sheets,
    ::testing::Values(Zal2002Arkusz{0, "lpzal2002-bd-40rows.prn", 42, {"SUMA str. 1 15", "SUMA str. 2 30", "RAZEM 40"}},
                      Zal2002Arkusz{1, "lpzal2002-pkp-40rows.prn", 185, {"SUMA str. 1 14", "SUMA str. 2 30", "RAZEM 40"}},
                      Zal2002Arkusz{3, "lpzal2002-user-40rows.prn", 339, {"SUMA str. 1 12", "RAZEM 30"}},
                      Zal2002Arkusz{2, "lpzal2002-czysty-40rows.prn", 246, {}}),
    [](const ::testing::TestParamInfo<Zal2002Arkusz>& i) { return std::to_string(i.param.arkusz); });

}  // namespace
