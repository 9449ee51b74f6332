// The R16 label and the dispositions printed from rv in a tmux pane: each
// workbook opened, "[Wydruk]" (command 156) clicked, the port "~P~lik"
// writing the printer's bytes into the file chosen, which are the golden
// ones; the render tool shows them as pages. The shared appearance dialog is
// reached from the menu and changes what the next print leaves out.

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

// The default rv.dsk with the sheet `arkusz` in use; the DezadaRira and the
// blank-paper entries print through the ESC/P driver into a file.
QByteArray Dsk(int arkusz)
{
    QFile f(QStringLiteral(RV_DSK_DEFAULT));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray b = f.readAll();
    const int off = BlokOpis(bdArkusze).Off;
    auto put16 = [&b](int at, uint16_t v) {
        b[at] = char(v & 0xFF);
        b[at + 1] = char(v >> 8);
    };
    for (int wpis : {0, 2}) {
        put16(off + TBlokArkusze::Wpis(wpis, TBlokArkusze::wSterownik), 1);
        put16(off + TBlokArkusze::Wpis(wpis, 20), 3);
    }
    b[off + TBlokArkusze::Aktywny.Off] = char(arkusz);
    return b;
}

class RvR16Disp : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable("tmux").isEmpty())
            GTEST_SKIP() << "tmux is not installed";
        const QString profile = Dir.filePath(QStringLiteral("common/Velmora/Carvantis/Test"));
        ASSERT_TRUE(QDir().mkpath(profile));
        QFile ini(Dir.filePath(QStringLiteral("common/Velmora/Carvantis/Carvantis.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Main]\nProfil=Test\n");
        Profile = profile;
    }
    void WriteDsk(const QByteArray& b)
    {
        QFile dsk(Profile + QStringLiteral("/rv.dsk"));
        ASSERT_TRUE(dsk.open(QIODevice::WriteOnly));
        dsk.write(b);
    }
    void Start(const QString& fixture, const QString& title)
    {
        const QString sht = Dir.filePath(fixture);
        ASSERT_TRUE(QFile::copy(kForms + u'/' + fixture, sht));
        QFile::setPermissions(sht, QFile::ReadOwner | QFile::WriteOwner);
        const QString cmd = QStringLiteral("cd %1 && HB_COMMON_APPDATA=%2 %3 %4 2>%5; echo EXITED:$?; sleep 60")
                                .arg(Quote(Dir.path()), Quote(Dir.filePath(QStringLiteral("common"))),
                                     Quote(QStringLiteral(RV_EXE)), Quote(fixture), Quote(Dir.filePath(QStringLiteral("err"))));
        T.Run({"new-session", "-d", "-s", "t", "-x", "100", "-y", "30", "sh", "-c", cmd});
        ASSERT_TRUE(T.WaitFor(title)) << T.Screen().toStdString();
        ASSERT_TRUE(T.WaitFor(QStringLiteral(" 1:1 "))) << T.Screen().toStdString();
    }
    // "[Wydruk]" on the tools bar, the file chosen: the bytes written.
    QByteArray Print(const QString& name)
    {
        const QString out = Dir.filePath(name);
        QFile::remove(out);
        T.Keys({"-l", QStringLiteral("\x1b[<0;21;3M")});
        T.Keys({"-l", QStringLiteral("\x1b[<0;21;3m")});
        EXPECT_TRUE(T.WaitFor(QStringLiteral("Drukuj do pliku"))) << T.Screen().toStdString();
        T.Keys({"-l", out});
        T.Keys({"Enter"});
        EXPECT_TRUE(T.WaitFor(QStringLiteral("Drukowanie zakończono"))) << T.Screen().toStdString();
        T.Keys({"Enter"});
        QFile made(out);
        EXPECT_TRUE(made.open(QIODevice::ReadOnly)) << out.toStdString();
        return made.readAll();
    }
    void Golden(const QByteArray& bytes, const QString& name)
    {
        const QString golden = kForms + u'/' + name;
        if (qgetenv("CARV_UPDATE_FIXTURES") == "1") {
            QFile g(golden);
            ASSERT_TRUE(g.open(QIODevice::WriteOnly));
            g.write(bytes);
        }
        QFile g(golden);
        ASSERT_TRUE(g.open(QIODevice::ReadOnly)) << name.toStdString();
        EXPECT_EQ(bytes, g.readAll()) << name.toStdString();
    }
    // The render tool draws the file as `pages` pictures.
    void Render(const QString& prn, int pages)
    {
        const QString png = Dir.filePath(prn + QStringLiteral(".png"));
        QProcess r;
        r.start(QStringLiteral(RVPRN_EXE), {QStringLiteral("render"), Dir.filePath(prn), png});
        ASSERT_TRUE(r.waitForFinished(60000));
        EXPECT_EQ(r.exitCode(), 0) << r.readAllStandardError().toStdString();
        QStringList made;
        for (int p = 1; p <= pages + 1; ++p) {
            const QString f = p == 1 ? png : Dir.filePath(prn + QStringLiteral("-%1.png").arg(p));
            EXPECT_EQ(QFile::exists(f), p <= pages) << f.toStdString();
            if (p <= pages)
                made << f;
        }
        if (const QByteArray keep = qgetenv("CARV_KEEP_RENDER"); !keep.isEmpty())
            for (const QString& f : made)
                QFile::copy(f, QString::fromLocal8Bit(keep) + u'/' + QFileInfo(f).fileName());
    }
    void Quit(bool zmienione = false)
    {
        T.Keys({"M-x"});
        ASSERT_TRUE(T.WaitFor(QStringLiteral("Czy na pewno zakończyć pracę z programem?"))) << T.Screen().toStdString();
        T.Keys({"Enter"});
        if (zmienione) {
            // the changed parameters are not kept
            ASSERT_TRUE(T.WaitFor(QStringLiteral("Zapisać zmienione parametry programu"))) << T.Screen().toStdString();
            T.Keys({"Right", "Enter"});
        }
        ASSERT_TRUE(T.WaitFor(QStringLiteral("EXITED:0"))) << T.Screen().toStdString();
    }

    QTemporaryDir Dir;
    QString Profile;
    TTmuxSession T{QStringLiteral("carv-r16disp")};
};

TEST_F(RvR16Disp, TheLabelPrintsOnBlankPaperWithTheLargeDirectionNumber)
{
    WriteDsk(Dsk(2));
    Start(QStringLiteral("r16.sht"), QStringLiteral("NALEPKA KIERUNKOWA R-16"));
    const QByteArray bytes = Print(QStringLiteral("r16.prn"));
    Golden(bytes, QStringLiteral("r16-clean.prn"));
    // "12-34": the digits drawn in places 0, 1, 3 and 4 of the top rows,
    // place 2 as the template has it
    EXPECT_GE(bytes.indexOf("|      #      ###                    ####    #  #          |"), 0) << "the top rows";
    EXPECT_GE(bytes.indexOf("|     ###    #####                   ####       #          |"), 0) << "the bottom rows";
    EXPECT_GE(bytes.indexOf("33-80-4550123-4"), 0);
    EXPECT_GE(bytes.indexOf("19.12.2026"), 0);
    Render(QStringLiteral("r16.prn"), 1);
    Quit();
}

TEST_F(RvR16Disp, TheDispositionLeavesOutEmptyRowsAndSplitsWagonNumbers)
{
    QByteArray b = Dsk(0);
    // "[aabb-ccc-cccc-d] ", only filled rows, the price summary
    const int sekcja = BlokOpis(bdWidokDyspozycja).Off;
    b[sekcja + TWidokDyspozycja::Grupowanie.Off] = 1;
    b[sekcja + TWidokDyspozycja::Podsumowania.Off] = 1;
    b[sekcja + TWidokDyspozycja::Odstep.Off] = 2;
    b[sekcja + TWidokDyspozycja::Odstep.Off + 1] = '3';
    b[sekcja + TWidokDyspozycja::Odstep.Off + 2] = '0';
    WriteDsk(b);
    Start(QStringLiteral("dysp3.sht"), QStringLiteral("DYSPOZYCJA"));
    const QByteArray bytes = Print(QStringLiteral("dysp.prn"));
    Golden(bytes, QStringLiteral("dysp-rows125.prn"));
    for (const char* row : {" 1.", " 2.", " 5."})
        EXPECT_GE(bytes.indexOf(QByteArray("\x0f") + row), 0) << row;
    for (const char* row : {" 3.", " 4.", " 6.", " 7.", " 8.", " 9.", "10."})
        EXPECT_EQ(bytes.indexOf(QByteArray("\x0f") + row), -1) << row;
    EXPECT_GE(bytes.indexOf("3380"), 0);
    EXPECT_GE(bytes.indexOf("001/002"), 0);
    EXPECT_GE(bytes.indexOf("12 450,00"), 0) << "the price summary chosen";
    EXPECT_EQ(bytes.indexOf("168,5"), -1) << "the loaded mass not chosen";
    Render(QStringLiteral("dysp.prn"), 1);

    // "Wygląd dyspozycji" from the menu: all rows
    T.Keys({"M-c"});
    ASSERT_TRUE(T.WaitFor(QStringLiteral("Wygląd formularzy"))) << T.Screen().toStdString();
    T.Keys({"w"});
    ASSERT_TRUE(T.WaitFor(QStringLiteral("Dyspozycje..."))) << T.Screen().toStdString();
    T.Keys({"d"});
    ASSERT_TRUE(T.WaitFor(QStringLiteral("Wydruk tylko na czystych kartkach."))) << T.Screen().toStdString();
    // a click on "Drukuj wszystkie wiersze" (the dialog centred on 100 x 30)
    T.Keys({"-l", QStringLiteral("\x1b[<0;25;21M")});
    T.Keys({"-l", QStringLiteral("\x1b[<0;25;21m")});
    ASSERT_TRUE(T.WaitFor(QStringLiteral("(\u2219) Drukuj wszystkie wiersze"))) << T.Screen().toStdString();
    T.Keys({"M-k"});
    ASSERT_TRUE(T.WaitUntil([](const QString& s) { return !s.contains(QStringLiteral("Wygląd dyspozycji")); })) << T.Screen().toStdString();
    const QByteArray all = Print(QStringLiteral("dysp-all.prn"));
    for (const char* row : {" 3.", "10."})
        EXPECT_GE(all.indexOf(QByteArray("\x0f") + row), 0) << row;
    Quit(true);
}

TEST_F(RvR16Disp, TheDispositionSetPrintsOnBlankPaper)
{
    WriteDsk(Dsk(0));
    Start(QStringLiteral("dyspzest.sht"), QStringLiteral("ZESTAWIENIE DYSPOZYCJI"));
    const QByteArray bytes = Print(QStringLiteral("zest.prn"));
    Golden(bytes, QStringLiteral("dyspzest-clean.prn"));
    EXPECT_GE(bytes.indexOf("ZESTAWIENIE DYSPOZYCJI WAGONOWYCH"), 0);
    EXPECT_GE(bytes.indexOf("Szczecin Port Centralny"), 0);
    Render(QStringLiteral("zest.prn"), 1);
    Quit();
}

// The appearance dialogs of the annexes, the lists, CTL and the dispositions
// from the menu "Wygląd formularzy" (commands 2042, 2419, 2416, 2410, 2409,
// 3435, 3436, 2414): each opens with a text of its own pages.
TEST_F(RvR16Disp, TheFormAppearanceDialogsOpenFromTheMenu)
{
    WriteDsk(Dsk(0));
    Start(QStringLiteral("lpzal26.sht"), QStringLiteral("ZAŁĄCZNIK DO LISTU PRZEWOZOWEGO"));
    struct Case {
        const char* key;
        const char* title;
        const char* shown;
    };
    for (const Case& c : {Case{"z", "Wygląd załącznika", "Masa przesyłki"},
                          Case{"2", "Wygląd załącznika 2002", "Rubryki drukowane Picą"},
                          Case{"k", "Wygląd załącznika dla kontenerów", "Masa towaru"},
                          Case{"r", "Wygląd R27(4)", " Dodatki "},
                          Case{"8", "Wygląd R28(1)", "Tabela 2"},
                          Case{"c", "Wygląd CTL Lp", "Licz. wagon."},
                          Case{"ą", "Wygląd CTL Załącznik", "Masa nadawcy"},
                          Case{"d", "Wygląd dyspozycji", "Wydruk tylko na czystych kartkach."}}) {
        SCOPED_TRACE(c.title);
        T.Keys({"M-c"});
        ASSERT_TRUE(T.WaitFor(QStringLiteral("Wygląd formularzy"))) << T.Screen().toStdString();
        T.Keys({"w"});
        ASSERT_TRUE(T.WaitFor(QStringLiteral("Dyspozycje..."))) << T.Screen().toStdString();
        T.Keys({"-l", QString::fromUtf8(c.key)});
        ASSERT_TRUE(T.WaitFor(QString::fromUtf8(c.title) + u' ')) << T.Screen().toStdString();
        EXPECT_TRUE(T.WaitFor(QString::fromUtf8(c.shown))) << T.Screen().toStdString();
        T.Keys({"Escape"});
        ASSERT_TRUE(T.WaitUntil([&c](const QString& s) { return !s.contains(QString::fromUtf8(c.title) + u' '); }))
            << T.Screen().toStdString();
    }
    Quit();
}

}  // namespace
