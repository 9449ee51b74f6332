// The LP note printed from rv in a tmux pane: a workbook of three notes on
// the DezadaRira sheet with the port "~P~lik", the tools bar's "[Wydruk]"
// (command 156) asks for the file and writes the printer's bytes, which are
// the golden ones and render as three pages.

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
    return b;
}

TEST(RvLpForm, Command156PrintsTheThreeNotesIntoTheChosenFile)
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
    const QString sht = dir.filePath(QStringLiteral("lp3.sht"));
    ASSERT_TRUE(QFile::copy(kForms + QStringLiteral("/lp3.sht"), sht));
    QFile::setPermissions(sht, QFile::ReadOwner | QFile::WriteOwner);
    const QString out = dir.filePath(QStringLiteral("lp.prn"));

    TTmuxSession t(QStringLiteral("carv-lp"));
    const QString cmd = QStringLiteral("cd %1 && HB_COMMON_APPDATA=%2 %3 lp3.sht 2>%4; echo EXITED:$?; sleep 60")
                            .arg(Quote(dir.path()), Quote(dir.filePath(QStringLiteral("common"))),
                                 Quote(QStringLiteral(RV_EXE)), Quote(dir.filePath(QStringLiteral("err"))));
    t.Run({"new-session", "-d", "-s", "t", "-x", "100", "-y", "30", "sh", "-c", cmd});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("LIST PRZEWOZOWY"))) << t.Screen().toStdString();
    ASSERT_TRUE(t.WaitFor(QStringLiteral(" 1:3 "))) << t.Screen().toStdString();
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
    const QString golden = kForms + QStringLiteral("/lp-bd-3docs.prn");
    if (qgetenv("CARV_UPDATE_FIXTURES") == "1") {
        QFile g(golden);
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
        g.write(bytes);
    }
    QFile g(golden);
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    EXPECT_EQ(bytes, g.readAll());
    // three form feeds: one page per note
    EXPECT_EQ(bytes.count('\f'), 3);

    // the render tool shows a page per note
    QProcess r;
    r.start(QStringLiteral(RVPRN_EXE), {QStringLiteral("render"), out, dir.filePath(QStringLiteral("lp.png"))});
    ASSERT_TRUE(r.waitForFinished(60000));
    EXPECT_EQ(r.exitCode(), 0) << r.readAllStandardError().toStdString();
    for (const char* page : {"lp.png", "lp-2.png", "lp-3.png"})
        EXPECT_TRUE(QFile::exists(dir.filePath(QLatin1String(page)))) << page;
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("lp-4.png"))));

    t.Keys({"M-x"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Czy na pewno zakończyć pracę z programem?"))) << t.Screen().toStdString();
    t.Keys({"Enter"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("EXITED:0"))) << t.Screen().toStdString();
}

}  // namespace
