// The SMGS note, its wagon annex and the CMR note printed from rv in a tmux
// pane on each sheet kind: the sheet's entry prints with the port "~P~lik",
// the tools bar's "[Wydruk]" (command 156) asks for the file and writes the
// printer's bytes, which are the golden ones and render as a page per note.

#include "editor/model/uRvAppIntf.h"
#include "editor/model/uRvWidoki.h"
#include "textui/TmuxSession.h"

#include <QDir>
#include <QFile>
#include <QProcess>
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

// The default rv.dsk with the sheet kind in use, every entry printed by the
// ESC/P driver into a file.
QByteArray DskNaPlik(TRodzajWydruku arkusz)
{
    QFile f(QStringLiteral(RV_DSK_DEFAULT));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray b = f.readAll();
    const int off = BlokOpis(bdArkusze).Off;
    auto put16 = [&b](int at, uint16_t v) {
        b[at] = char(v & 0xFF);
        b[at + 1] = char(v >> 8);
    };
    for (int k = 0; k < 4; ++k) {
        put16(off + TBlokArkusze::Wpis(k, TBlokArkusze::wSterownik), 1);
        put16(off + TBlokArkusze::Wpis(k, 20), 3);
    }
    b[off + TBlokArkusze::Aktywny.Off] = char(arkusz);
    return b;
}

struct Case {
    const char* Fixture;
    const char* Tytul;
    TRodzajWydruku Arkusz;
    const char* Golden;
    int Strony;
    // the note's form edition (1, 2: the later DezadaRira layouts)
    uint16_t Wydanie = 0;
};

class RvSmgsPrint : public ::testing::TestWithParam<Case> {};

TEST_P(RvSmgsPrint, Command156PrintsTheWorkbookIntoTheChosenFile)
{
    if (QStandardPaths::findExecutable("tmux").isEmpty())
        GTEST_SKIP() << "tmux is not installed";
    const Case& c = GetParam();
    QTemporaryDir dir;
    const QString profile = dir.filePath(QStringLiteral("common/Velmora/Carvantis/Test"));
    ASSERT_TRUE(QDir().mkpath(profile));
    QFile ini(dir.filePath(QStringLiteral("common/Velmora/Carvantis/Carvantis.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Main]\nProfil=Test\n");
    ini.close();
    QFile dsk(profile + QStringLiteral("/rv.dsk"));
    ASSERT_TRUE(dsk.open(QIODevice::WriteOnly));
    QByteArray b = DskNaPlik(c.Arkusz);
    TWidokSMGS(std::span<uint8_t>(reinterpret_cast<uint8_t*>(b.data()) + BlokOpis(bdWidokSMGS).Off, 996))
        .SetU16(TWidokSMGS::Inne, c.Wydanie);
    dsk.write(b);
    dsk.close();
    const QString sht = dir.filePath(QStringLiteral("w.sht"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(CARV_FIXTURES_DIR "/programs/rv/") + QLatin1String(c.Fixture), sht));
    QFile::setPermissions(sht, QFile::ReadOwner | QFile::WriteOwner);
    const QString out = dir.filePath(QStringLiteral("w.prn"));

    TTmuxSession t(QStringLiteral("carv-smgs"));
    const QString cmd = QStringLiteral("cd %1 && HB_COMMON_APPDATA=%2 %3 w.sht 2>%4; echo EXITED:$?; sleep 60")
                            .arg(Quote(dir.path()), Quote(dir.filePath(QStringLiteral("common"))),
                                 Quote(QStringLiteral(RV_EXE)), Quote(dir.filePath(QStringLiteral("err"))));
    t.Run({"new-session", "-d", "-s", "t", "-x", "100", "-y", "30", "sh", "-c", cmd});
    ASSERT_TRUE(t.WaitFor(QString::fromUtf8(c.Tytul))) << t.Screen().toStdString();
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
    const QString golden = kForms + u'/' + QLatin1String(c.Golden);
    if (qgetenv("CARV_UPDATE_FIXTURES") == "1") {
        QFile g(golden);
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
        g.write(bytes);
    }
    QFile g(golden);
    ASSERT_TRUE(g.open(QIODevice::ReadOnly)) << c.Golden;
    EXPECT_EQ(bytes, g.readAll());
    // a form feed and the printer's reset end each sheet (12, the page
    // length, is no feed)
    EXPECT_EQ(bytes.count("\f\x1b@"), c.Strony);

    const QString png = dir.filePath(QStringLiteral("w.png"));
    QProcess r;
    r.start(QStringLiteral(RVPRN_EXE), {QStringLiteral("render"), out, png});
    ASSERT_TRUE(r.waitForFinished(60000));
    EXPECT_EQ(r.exitCode(), 0) << r.readAllStandardError().toStdString();
    EXPECT_TRUE(QFile::exists(png));
    if (!qEnvironmentVariableIsEmpty("CARV_KEEP_RENDER"))
        QFile::copy(png, qEnvironmentVariable("CARV_KEEP_RENDER") + u'/' + QLatin1String(c.Golden) + QStringLiteral(".png"));

    t.Keys({"M-x"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Czy na pewno zakończyć pracę z programem?"))) << t.Screen().toStdString();
    t.Keys({"Enter"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("EXITED:0"))) << t.Screen().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Sheets, RvSmgsPrint,
    ::testing::Values(Case{"smgs-3-listy.sht", "LIST PRZEWOZOWY SMGS", raBD, "smgs-bd-3docs.prn", 3},
                      Case{"smgs-3-listy.sht", "LIST PRZEWOZOWY SMGS", raBD, "smgs-bd12-3docs.prn", 3, 2},
                      Case{"smgs-3-listy.sht", "LIST PRZEWOZOWY SMGS", raPKP, "smgs-pkp-3docs.prn", 0},
                      Case{"smgs-3-listy.sht", "LIST PRZEWOZOWY SMGS", raClean, "smgs-czysty-3docs.prn", 0},
                      Case{"smgs-3-listy.sht", "LIST PRZEWOZOWY SMGS", raUser, "smgs-user-3docs.prn", 3},
                      Case{"smgszal-3-wagony.sht", "WYKAZ WAGONÓW SMGS", raBD, "smgszal-bd.prn", 1},
                      Case{"smgszal-3-wagony.sht", "WYKAZ WAGONÓW SMGS", raPKP, "smgszal-pkp.prn", 0},
                      Case{"smgszal-3-wagony.sht", "WYKAZ WAGONÓW SMGS", raClean, "smgszal-czysty.prn", 0},
                      Case{"smgszal-3-wagony.sht", "WYKAZ WAGONÓW SMGS", raUser, "smgszal-user.prn", 1},
                      Case{"cmr-1-list.sht", "LIST PRZEWOZOWY CMR", raBD, "cmr-bd.prn", 1},
                      Case{"cmr-1-list.sht", "LIST PRZEWOZOWY CMR", raPKP, "cmr-pkp.prn", 0},
                      Case{"cmr-1-list.sht", "LIST PRZEWOZOWY CMR", raUser, "cmr-user.prn", 1}));

}  // namespace
