// The CTL note and its wagon list printed from rv in a tmux pane on the
// DezadaRira sheet with the port "~P~lik": "[Wydruk]" (command 156) writes
// the printer's bytes, which are the golden ones, and the render tool shows
// them as a page each.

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

// The default rv.dsk with the sheet `arkusz` in use, printed by the ESC/P
// driver into a file; the CTL list's tab asks for the tare and net sums.
QByteArray DskNaPlik(int arkusz)
{
    QFile f(QStringLiteral(RV_DSK_DEFAULT));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray b = f.readAll();
    const int off = BlokOpis(bdArkusze).Off;
    auto put16 = [&b](int at, uint16_t v) {
        b[at] = char(v & 0xFF);
        b[at + 1] = char(v >> 8);
    };
    put16(off + TBlokArkusze::Wpis(arkusz, TBlokArkusze::wSterownik), 1);
    put16(off + TBlokArkusze::Wpis(arkusz, 20), 3);
    b[off + TBlokArkusze::Aktywny.Off] = char(arkusz);
    put16(BlokOpis(bdWidokCTZalLp).Off + 60, (1 << 0) | (1 << 2));
    // the spacings of both CTL tabs (1/216 inch), as the appearance dialogs
    // store them: slot k of a table of three-digit texts
    auto odstepy = [&b](int off, std::initializer_list<int> wartosci) {
        for (int v : wartosci) {
            const QByteArray t = QByteArray::number(v);
            b[off] = char(t.size());
            for (int i = 0; i < 3; ++i)
                b[off + 1 + i] = i < t.size() ? t[i] : '\0';
            off += 4;
        }
    };
    // the note: feeds 1-10, then the wagon part's start and step spacings
    odstepy(BlokOpis(bdWidokCTLp).Off + 32, {36, 30, 30, 36, 30, 40, 30, 30, 30, 30, 60, 30, 170, 30, 40, 30, 40, 60,
                                            30, 40, 60, 30, 240, 30});
    odstepy(BlokOpis(bdWidokCTZalLp).Off + 24, {40, 30, 50, 30, 40, 50, 40, 40, 30});
    return b;
}

struct TPrzypadek {
    const char* Sht;
    const char* Naglowek;
    const char* Golden;
    std::vector<const char*> Kolejno;  // texts in print order
    int Arkusz = 0;                    // the sheet kind in use
};

class RvCtlForms : public ::testing::TestWithParam<TPrzypadek> {};

TEST_P(RvCtlForms, Command156PrintsTheFormIntoTheChosenFile)
{
    if (QStandardPaths::findExecutable("tmux").isEmpty())
        GTEST_SKIP() << "tmux is not installed";
    const TPrzypadek& c = GetParam();
    QTemporaryDir dir;
    const QString profile = dir.filePath(QStringLiteral("common/Velmora/Carvantis/Test"));
    ASSERT_TRUE(QDir().mkpath(profile));
    QFile ini(dir.filePath(QStringLiteral("common/Velmora/Carvantis/Carvantis.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Main]\nProfil=Test\n");
    ini.close();
    QFile dsk(profile + QStringLiteral("/rv.dsk"));
    ASSERT_TRUE(dsk.open(QIODevice::WriteOnly));
    dsk.write(DskNaPlik(c.Arkusz));
    dsk.close();
    const QString sht = dir.filePath(QStringLiteral("form.sht"));
    ASSERT_TRUE(QFile::copy(kForms + u'/' + QLatin1String(c.Sht), sht));
    QFile::setPermissions(sht, QFile::ReadOwner | QFile::WriteOwner);
    const QString out = dir.filePath(QStringLiteral("form.prn"));

    TTmuxSession t(QStringLiteral("carv-ctl"));
    const QString cmd = QStringLiteral("cd %1 && HB_COMMON_APPDATA=%2 %3 form.sht 2>%4; echo EXITED:$?; sleep 60")
                            .arg(Quote(dir.path()), Quote(dir.filePath(QStringLiteral("common"))),
                                 Quote(QStringLiteral(RV_EXE)), Quote(dir.filePath(QStringLiteral("err"))));
    t.Run({"new-session", "-d", "-s", "t", "-x", "100", "-y", "30", "sh", "-c", cmd});
    ASSERT_TRUE(t.WaitFor(QString::fromUtf8(c.Naglowek))) << t.Screen().toStdString();
    ASSERT_TRUE(t.WaitFor(QStringLiteral(" 1:1 "))) << t.Screen().toStdString();
    // "[Wydruk]" on the tools bar, clicked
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
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    EXPECT_EQ(bytes, g.readAll());
    qsizetype at = -1;
    for (const char* s : c.Kolejno) {
        const qsizetype next = bytes.indexOf(s, at + 1);
        EXPECT_GT(next, at) << s;
        at = std::max(at, next);
    }

    QProcess r;
    r.start(QStringLiteral(RVPRN_EXE), {QStringLiteral("render"), out, dir.filePath(QStringLiteral("form.png"))});
    ASSERT_TRUE(r.waitForFinished(60000));
    EXPECT_EQ(r.exitCode(), 0) << r.readAllStandardError().toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("form.png"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("form-2.png"))));
    if (const QByteArray keep = qgetenv("CARV_KEEP_RENDER"); !keep.isEmpty())
        QFile::copy(dir.filePath(QStringLiteral("form.png")),
                    QString::fromLocal8Bit(keep) + u'/' + QLatin1String(c.Golden) + QStringLiteral(".png"));

    t.Keys({"M-x"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Czy na pewno zakończyć pracę z programem?"))) << t.Screen().toStdString();
    t.Keys({"Enter"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("EXITED:0"))) << t.Screen().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Forms, RvCtlForms,
    ::testing::Values(
        // the head, the consignor, the wagon part top to bottom
        TPrzypadek{"ctl.sht", "LIST PRZEWOZOWY CTL", "ctl-bd.prn",
                   {"Katowice Szopienice", "CTL0012", "Huta Katowice S.A.", "Uwaga 1", "31-51-6650001-5",
                    "Uwaga 7", "Dokument 1", "Uwaga 16"}},
        // twelve rows, then the tare and net sums the tab asks for
        TPrzypadek{"ctlzal12.sht", "ZAŁĄCZNIK DO LISTU PRZEWOZOWEGO CTL", "ctlzal-bd-12rows.prn",
                   {"CTL0012", "6650001", "6650012", "252780", "703800", "Jan Kowalski"}},
        // on blank paper the templates filled from the documents
        TPrzypadek{"ctl.sht", "LIST PRZEWOZOWY CTL", "ctl-czysty.prn", {}, 2},
        TPrzypadek{"ctlzal12.sht", "ZAŁĄCZNIK DO LISTU PRZEWOZOWEGO CTL", "ctlzal-czysty-12rows.prn", {}, 2}),
    [](const ::testing::TestParamInfo<TPrzypadek>& i) {
        return std::string(i.index % 2 == 0 ? "Note" : "List") + (i.param.Arkusz == 2 ? "Clean" : "");
    });

}  // namespace
