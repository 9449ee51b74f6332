// The CIM and SMGS 2015 forms printed from rv in a tmux pane with the port "~P~lik":
// "[Wydruk]" (command 156) writes the printer's bytes, which are the golden
// ones per form and sheet kind, and the render tool turns them into pages.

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

const QString kRv = QStringLiteral(CARV_FIXTURES_DIR "/programs/rv");
const QString kForms = QStringLiteral(CARV_FIXTURES_DIR "/editor/printing/forms");

// The default rv.dsk with the sheet kind in use printed by the ESC/P driver
// into a file; the wagon list's formats as given.
QByteArray Dsk(TRodzajWydruku arkusz, uint16_t formatBD, uint16_t formatCzysty)
{
    QFile f(QStringLiteral(RV_DSK_DEFAULT));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray b = f.readAll();
    const int off = BlokOpis(bdArkusze).Off;
    auto put16 = [&b](int at, uint16_t v) {
        b[at] = char(v & 0xFF);
        b[at + 1] = char(v >> 8);
    };
    put16(off + TBlokArkusze::Wpis(int(arkusz), TBlokArkusze::wSterownik), 1);
    put16(off + TBlokArkusze::Wpis(int(arkusz), 20), 3);
    b[off + TBlokArkusze::Aktywny.Off] = char(arkusz);
    const int wykaz = BlokOpis(bdWidokZalCIM2k6).Off;
    put16(wykaz + TWidokZalCIM2k6::Grupow1.Off, formatBD);
    put16(wykaz + TWidokZalCIM2k6::Grupow3.Off, formatCzysty);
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

class RvIntlForm : public ::testing::TestWithParam<Case> {};

TEST_P(RvIntlForm, Command156PrintsTheGoldenBytes)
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
    dsk.write(Dsk(c.Arkusz, c.FormatBD, c.FormatCzysty));
    dsk.close();
    const QString sht = dir.filePath(QStringLiteral("dok.sht"));
    ASSERT_TRUE(QFile::copy(kRv + u'/' + QLatin1String(c.Sheet), sht));
    QFile::setPermissions(sht, QFile::ReadOwner | QFile::WriteOwner);
    const QString out = dir.filePath(QStringLiteral("wydruk.prn"));

    TTmuxSession t(QStringLiteral("carv-intl-") + QLatin1String(c.Name));
    const QString cmd = QStringLiteral("cd %1 && HB_COMMON_APPDATA=%2 %3 dok.sht 2>%4; echo EXITED:$?; sleep 60")
                            .arg(Quote(dir.path()), Quote(dir.filePath(QStringLiteral("common"))),
                                 Quote(QStringLiteral(RV_EXE)), Quote(dir.filePath(QStringLiteral("err"))));
    t.Run({"new-session", "-d", "-s", "t", "-x", "100", "-y", "30", "sh", "-c", cmd});
    ASSERT_TRUE(t.WaitFor(QString::fromUtf8(c.Title))) << t.Screen().toStdString();
    ASSERT_TRUE(t.WaitFor(QStringLiteral(" 1:1 "))) << t.Screen().toStdString();
    // "[Wydruk]" on the tools bar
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
    const QString golden = kForms + QStringLiteral("/") + QLatin1String(c.Name) + QStringLiteral(".prn");
    if (qgetenv("CARV_UPDATE_FIXTURES") == "1") {
        QFile g(golden);
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
        g.write(bytes);
    }
    QFile g(golden);
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    EXPECT_EQ(bytes, g.readAll());
    for (const char* s : c.Shown)
        EXPECT_GE(bytes.indexOf(s), 0) << s;

    QProcess r;
    r.start(QStringLiteral(RVPRN_EXE), {QStringLiteral("render"), out, dir.filePath(QStringLiteral("strona.png"))});
    ASSERT_TRUE(r.waitForFinished(60000));
    EXPECT_EQ(r.exitCode(), 0) << r.readAllStandardError().toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("strona.png"))));
    EXPECT_EQ(QFile::exists(dir.filePath(QStringLiteral("strona-2.png"))), c.Pages > 1);
    if (const QByteArray keep = qgetenv("CARV_KEEP_RENDER"); !keep.isEmpty())
        QFile::copy(dir.filePath(QStringLiteral("strona.png")),
                    QString::fromLocal8Bit(keep) + u'/' + QLatin1String(c.Name) + QStringLiteral(".png"));

    t.Keys({"M-x"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Czy na pewno zakończyć pracę z programem?"))) << t.Screen().toStdString();
    t.Keys({"Enter"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("EXITED:0"))) << t.Screen().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Forms, RvIntlForm,
    ::testing::Values(
        Case{"cim2006-bd", "cim-1-list.sht", "LIST PRZEWOZOWY CIM", raBD, 0, 0,
             {"Huta ", "Brest Centralnyj", "315166500011", "58100"}, 1},
        // the DezadaRira sheet with the wagon number in parts 2-2-7-1
        Case{"wcim2006-bd", "wcim-3-wagony.sht", "WYKAZ WAGONÓW CIM", raBD, 0, 2,
             {"31", "6650001", "58100", "79110", "Blachy stalowe"}, 1},
        // blank paper with the number whole
        Case{"wcim2006-czysty", "wcim-3-wagony.sht", "WYKAZ WAGONÓW CIM", raClean, 0, 2,
             {"WYKAZ WAGON", "315166500011", "315166500033"}, 1},
        Case{"wcim2000-bd", "vykaz-3-wagony.sht", "VYKAZ VOZ", raBD, 0, 0,
             {"315166500022", "58200", "Brest Centralnyj"}, 1},
        Case{"smgs2015-bd", "smgs2015-1-list.sht", "LIST PRZEWOZOWY SMGS", raBD, 0, 0,
             {"315166500011", "21000011", "58100", "Blachy stalowe"}, 1},
        // 20 wagon rows: page 1 of 16 rows and page 2 of 4
        Case{"smgs2015zal-bd", "smgs2015zal-20-wagonow.sht", "WYKAZ WAGONÓW SMGS", raBD, 0, 0,
             {"SMGS 2015/0042", "315166500166", "315166500200", "58020"}, 2},
        Case{"smgs2015uti-bd", "smgs2015uti-2-wagony.sht", "WYKAZ JEDNOSTEK INTERMODALNYCH SMGS", raBD, 0, 0,
             {"MSCU1234561", "315166500022", "21002"}, 1}),
    [](const ::testing::TestParamInfo<Case>& i) {
        std::string n = i.param.Name;
        for (char& ch : n)
            if (ch == '-')
                ch = '_';
        return n;
    });

}  // namespace

namespace {

// The appearance dialogs of the CIM and SMGS 2015 forms from the menu
// "Wygląd formularzy": each opens over its section with its tabs; OK on the
// wagon list's dialog keeps the section.
TEST(RvIntlAppearance, TheDialogsOpenFromTheMenu)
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
    dsk.write(Dsk(raBD, 0, 0));
    dsk.close();
    const QString sht = dir.filePath(QStringLiteral("dok.sht"));
    ASSERT_TRUE(QFile::copy(kRv + QStringLiteral("/cim-1-list.sht"), sht));
    QFile::setPermissions(sht, QFile::ReadOwner | QFile::WriteOwner);
    TTmuxSession t(QStringLiteral("carv-intl-wyglad"));
    const QString cmd = QStringLiteral("cd %1 && HB_COMMON_APPDATA=%2 %3 dok.sht 2>%4; echo EXITED:$?; sleep 60")
                            .arg(Quote(dir.path()), Quote(dir.filePath(QStringLiteral("common"))),
                                 Quote(QStringLiteral(RV_EXE)), Quote(dir.filePath(QStringLiteral("err"))));
    t.Run({"new-session", "-d", "-s", "t", "-x", "100", "-y", "30", "sh", "-c", cmd});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("LIST PRZEWOZOWY CIM"))) << t.Screen().toStdString();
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
        t.Keys({"M-c"});
        ASSERT_TRUE(t.WaitFor(QStringLiteral("Wygląd formularzy"))) << t.Screen().toStdString();
        t.Keys({"w"});
        ASSERT_TRUE(t.WaitFor(QStringLiteral("Dyspozycje..."))) << t.Screen().toStdString();
        t.Keys({d.Key});
        ASSERT_TRUE(t.WaitFor(QString::fromUtf8(d.Title) + u' ')) << t.Screen().toStdString();
        ASSERT_TRUE(t.WaitFor(QString::fromUtf8(d.Shown))) << t.Screen().toStdString();
        if (const QByteArray keep = qgetenv("CARV_KEEP_RENDER"); !keep.isEmpty()) {
            QFile s(QString::fromLocal8Bit(keep) + QStringLiteral("/wyglad-") + QLatin1String(d.Key) + QStringLiteral(".txt"));
            if (s.open(QIODevice::WriteOnly))
                s.write(t.Screen().toUtf8());
        }
        t.Keys({"Escape"});
        ASSERT_TRUE(t.WaitUntil([&d](const QString& s) { return !s.contains(QString::fromUtf8(d.Title) + u' '); }))
            << t.Screen().toStdString();
    }
    t.Keys({"M-x"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Czy na pewno zakończyć pracę z programem?"))) << t.Screen().toStdString();
    t.Keys({"Enter"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("EXITED:0"))) << t.Screen().toStdString();
}

}  // namespace
