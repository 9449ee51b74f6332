// The SAD generation as a user meets it in rv: from an SMGS workbook of
// three notes, command 174 (Edycja, "Generowanie SA~D~...") shows the
// dialog with one line per wagon; OK opens a SAD window listing the three
// wagon numbers under the goods and the summed masses; "[Wydruk]" prints
// the SAD into a file, the golden bytes of the DezadaRira sheet. Driven in
// a tmux pane.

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

const QString kTitle = QStringLiteral("Generowanie formularza SAD");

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

class RvSad : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable("tmux").isEmpty())
            GTEST_SKIP() << "tmux is not installed";
        QDir().mkpath(Profile());
        QFile ini(Dir.filePath(QStringLiteral("common/Velmora/Carvantis/Carvantis.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Main]\nProfil=Test\n");
        ini.close();
        QFile dsk(Profile() + QStringLiteral("/rv.dsk"));
        ASSERT_TRUE(dsk.open(QIODevice::WriteOnly));
        dsk.write(DskNaPlik());
        dsk.close();
        ASSERT_TRUE(QFile::copy(QStringLiteral(CARV_FIXTURES_DIR "/programs/rv/smgs-3-listy.sht"), File()));
        QFile::setPermissions(File(), QFile::ReadOwner | QFile::WriteOwner);
    }
    QString Profile() const { return Dir.filePath(QStringLiteral("common/Velmora/Carvantis/Test")); }
    QString File() const { return Dir.filePath(QStringLiteral("smgs.sht")); }

    void Start(TTmuxSession& t)
    {
        const QString env = QStringLiteral("HB_COMMON_APPDATA=%1 XDG_CONFIG_HOME=%2")
                                .arg(Quote(Dir.filePath(QStringLiteral("common"))), Quote(Dir.filePath(QStringLiteral("config"))));
        const QString script = QStringLiteral("%1 %2 %3 2>%4; echo EXITED:$?; sleep 60")
                                   .arg(env, Quote(QStringLiteral(RV_EXE)), Quote(File()),
                                        Quote(Dir.filePath(QStringLiteral("err"))));
        t.Run({"new-session", "-d", "-s", "t", "-x", "100", "-y", "30", "sh", "-c", script});
        ASSERT_TRUE(t.WaitFor(QStringLiteral("LIST PRZEWOZOWY SMGS"))) << t.Screen().toStdString();
    }
    void Quit(TTmuxSession& t)
    {
        t.Keys({"M-x"});
        ASSERT_TRUE(t.WaitFor(QStringLiteral("Czy na pewno zakończyć pracę z programem?"))) << t.Screen().toStdString();
        t.Keys({"Enter"});
        ASSERT_TRUE(t.WaitUntil([](const QString& s) {
            return s.contains(QStringLiteral("EXITED:")) || s.contains(QStringLiteral("Dokumenty zostały zmienione"));
        })) << t.Screen().toStdString();
        if (t.Screen().contains(QStringLiteral("Dokumenty zostały zmienione")))
            t.Keys({"Tab", "Enter"});
        ASSERT_TRUE(t.WaitFor(QStringLiteral("EXITED:0"))) << t.Screen().toStdString();
    }
    // What rv wrote to its error output.
    std::string Err() const
    {
        QFile f(Dir.filePath(QStringLiteral("err")));
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
    }
    std::string Log() const
    {
        QFile f(Dir.filePath(QStringLiteral("common/Velmora/Carvantis/Log/Rv.log")));
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
    }

    QTemporaryDir Dir;
};

TEST_F(RvSad, TheThreeWagonsOfTheNotesBecomeOneSadWithTheirSums)
{
    TTmuxSession t(QStringLiteral("carv-rv-sad"));
    Start(t);
    t.Keys({"M-e"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Generowanie SAD..."))) << t.Screen().toStdString();
    t.Keys({"d"});
    ASSERT_TRUE(t.WaitFor(kTitle)) << t.Screen().toStdString() << Log();
    ASSERT_TRUE(t.WaitFor(QStringLiteral("  3│31-51-2974003-3│  23030│  61000│      0│  84030│Brest")))
        << t.Screen().toStdString();
    QString s = t.Screen();
    EXPECT_TRUE(s.contains(QStringLiteral("  1│31-51-2974001-7│  23010│  60000│      0│  83010│Brest"))) << s.toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral("  2│31-51-2974002-5│  23020│  58000│      0│  81020│Brest"))) << s.toStdString();
    EXPECT_FALSE(s.contains(QStringLiteral("  4│"))) << s.toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral("[X] Nadawca  [X] Odbiorca  [X] Towar  [X] Opakowanie"))) << s.toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral("< Brak >"))) << s.toStdString();
    t.Keys({"M-k"});
    ASSERT_TRUE(t.WaitUntil([](const QString& s) { return !s.contains(kTitle) && s.contains(QStringLiteral(" SAD 2 ")); }))
        << t.Screen().toStdString() << Log();
    s = t.Screen();
    EXPECT_TRUE(s.contains(QStringLiteral("Nadawca/eksporter:"))) << s.toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral("Huta Nordhafen S.A."))) << s.toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral("Zavod Metallurg"))) << s.toStdString();
    // the goods, the wagon numbers and the sums further down the form
    t.Keys({"PageDown"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("3151-2974001-7 3151-2974002-5 3151-2974003-3"))) << t.Screen().toStdString();
    s = t.Screen();
    EXPECT_TRUE(s.contains(QStringLiteral("Blachy stalowe walcowane na gorąco"))) << s.toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral("Masa brutto:  248 060"))) << s.toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral("Masa netto:  179 000"))) << s.toStdString();

    // "[Wydruk]" on the tools bar (third row, from column 19), clicked
    const QString out = Dir.filePath(QStringLiteral("sad.prn"));
    t.Keys({"-l", QStringLiteral("\x1b[<0;21;3M")});
    t.Keys({"-l", QStringLiteral("\x1b[<0;21;3m")});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Drukuj do pliku"))) << t.Screen().toStdString() << Log();
    t.Keys({"-l", out});
    t.Keys({"Enter"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Drukowanie zakończono"))) << t.Screen().toStdString() << Log();
    t.Keys({"Enter"});
    QFile made(out);
    ASSERT_TRUE(made.open(QIODevice::ReadOnly));
    const QByteArray bytes = made.readAll();
    const QString golden = QStringLiteral(CARV_FIXTURES_DIR "/editor/printing/forms/sad-bd-smgs3.prn");
    if (qgetenv("CARV_UPDATE_FIXTURES") == "1") {
        QFile g(golden);
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
        g.write(bytes);
    }
    QFile g(golden);
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    EXPECT_EQ(bytes, g.readAll());
    // one page: the form feed after the copy
    EXPECT_TRUE(bytes.endsWith("\f\x1b@"));
    EXPECT_TRUE(bytes.contains("248 060"));
    EXPECT_TRUE(bytes.contains("3151-2974001-7 3151-2974002-5 3151-2974003-3"));
    // the render tool shows one page
    QProcess r;
    r.start(QStringLiteral(RVPRN_EXE), {QStringLiteral("render"), out, Dir.filePath(QStringLiteral("sad.png"))});
    ASSERT_TRUE(r.waitForFinished(60000));
    EXPECT_EQ(r.exitCode(), 0) << r.readAllStandardError().toStdString();
    EXPECT_TRUE(QFile::exists(Dir.filePath(QStringLiteral("sad.png"))));
    if (!qEnvironmentVariableIsEmpty("CARV_KEEP_RENDER"))
        QFile::copy(Dir.filePath(QStringLiteral("sad.png")), QString::fromLocal8Bit(qgetenv("CARV_KEEP_RENDER")));
    Quit(t);
}

// "Wygląd formularzy" offers the appearance dialogs of the SMGS note, its
// annex, the CMR note, the SAD and the SAD Bis: each opens with its tabs and
// row groups.
TEST_F(RvSad, TheAppearanceDialogsOfTheseFormsOpenFromTheMenu)
{
    TTmuxSession t(QStringLiteral("carv-rv-sad-wyglad"));
    Start(t);
    struct Dialog {
        const char* Key;
        const char* Title;
        std::vector<const char*> Shown;
    };
    for (const Dialog& d : {Dialog{"g", "Wygląd SMGS", {" Dodatki ", "Stacja przez.", "Drukuj wierszem ostatnie"}},
                            Dialog{"n", "Wygląd Załącznika SMGS", {"Rubryki picą", "7+5"}},
                            Dialog{"m", "Wygląd List CMR", {"Przewoźnik", "Miejsce załad."}},
                            Dialog{"f", "Wygląd SAD", {" Użytkownika ", "Urz. wyj. D", "Tekst na margin.:"}},
                            Dialog{"b", "Wygląd SAD Bis", {"Elita", "22+3", "Tekst na marginesie:"}}}) {
        SCOPED_TRACE(d.Title);
        t.Keys({"M-c"});
        ASSERT_TRUE(t.WaitFor(QStringLiteral("Wygląd formularzy"))) << t.Screen().toStdString() << Err();
        t.Keys({"w"});
        ASSERT_TRUE(t.WaitFor(QStringLiteral("Formularz SAD Bis..."))) << t.Screen().toStdString();
        t.Keys({d.Key});
        const QString title = u' ' + QString::fromUtf8(d.Title) + u' ';
        ASSERT_TRUE(t.WaitFor(title)) << t.Screen().toStdString() << Log();
        for (const char* s : d.Shown)
            EXPECT_TRUE(t.WaitFor(QString::fromUtf8(s))) << s << "\n" << t.Screen().toStdString();
        t.Keys({"Escape"});
        ASSERT_TRUE(t.WaitUntil([&title](const QString& s) { return !s.contains(title); })) << t.Screen().toStdString();
    }
    Quit(t);
}

// A SAD and a SAD Bis workbook printed from rv with "[Wydruk]" on the
// sheet kinds they print on, by the shipped parameters file's sections (30/216
// inch a row): the golden bytes of each.
struct SheetCase {
    const char* Name;
    const char* Sheet;
    const char* Shown;
    TRodzajWydruku Arkusz;
    std::vector<const char*> Printed;
    // typed into "Tekst na margin." of "Wygląd SAD" before the print
    const char* Margines = nullptr;
};

class RvSadSheet : public ::testing::TestWithParam<SheetCase> {};

TEST_P(RvSadSheet, Command156PrintsTheGoldenBytes)
{
    if (QStandardPaths::findExecutable("tmux").isEmpty())
        GTEST_SKIP() << "tmux is not installed";
    const SheetCase& c = GetParam();
    QTemporaryDir dir;
    const QString profile = dir.filePath(QStringLiteral("common/Velmora/Carvantis/Test"));
    ASSERT_TRUE(QDir().mkpath(profile));
    QFile ini(dir.filePath(QStringLiteral("common/Velmora/Carvantis/Carvantis.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Main]\nProfil=Test\n");
    ini.close();
    QByteArray b = DskNaPlik();
    const int off = BlokOpis(bdArkusze).Off;
    auto put16 = [&b](int at, uint16_t v) {
        b[at] = char(v & 0xFF);
        b[at + 1] = char(v >> 8);
    };
    put16(off + TBlokArkusze::Wpis(int(c.Arkusz), TBlokArkusze::wSterownik), 1);
    put16(off + TBlokArkusze::Wpis(int(c.Arkusz), 20), 3);
    b[off + TBlokArkusze::Aktywny.Off] = char(c.Arkusz);
    if (c.Margines)
        put16(off + TBlokArkusze::Wpis(int(c.Arkusz), TBlokArkusze::wOpcje), 1 << 6);
    QFile dsk(profile + QStringLiteral("/rv.dsk"));
    ASSERT_TRUE(dsk.open(QIODevice::WriteOnly));
    dsk.write(b);
    dsk.close();
    const QString sht = dir.filePath(QStringLiteral("dok.sht"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(CARV_FIXTURES_DIR "/programs/rv/") + QLatin1String(c.Sheet), sht));
    QFile::setPermissions(sht, QFile::ReadOwner | QFile::WriteOwner);
    const QString out = dir.filePath(QStringLiteral("wydruk.prn"));

    TTmuxSession t(QStringLiteral("carv-sad-") + QLatin1String(c.Name));
    const QString cmd = QStringLiteral("cd %1 && HB_COMMON_APPDATA=%2 %3 dok.sht 2>%4; echo EXITED:$?; sleep 60")
                            .arg(Quote(dir.path()), Quote(dir.filePath(QStringLiteral("common"))),
                                 Quote(QStringLiteral(RV_EXE)), Quote(dir.filePath(QStringLiteral("err"))));
    t.Run({"new-session", "-d", "-s", "t", "-x", "100", "-y", "30", "sh", "-c", cmd});
    ASSERT_TRUE(t.WaitFor(QString::fromUtf8(c.Shown))) << t.Screen().toStdString();
    ASSERT_TRUE(t.WaitFor(QStringLiteral(" 1:1 "))) << t.Screen().toStdString();
    if (c.Margines) {
        t.Keys({"M-c"});
        ASSERT_TRUE(t.WaitFor(QStringLiteral("Wygląd formularzy"))) << t.Screen().toStdString();
        t.Keys({"w"});
        ASSERT_TRUE(t.WaitFor(QStringLiteral("Formularz SAD Bis..."))) << t.Screen().toStdString();
        t.Keys({"f"});
        ASSERT_TRUE(t.WaitFor(QStringLiteral(" Wygląd SAD "))) << t.Screen().toStdString();
        // a click into the input after its label
        const QString etykieta = QStringLiteral("Tekst na margin.:");
        const QStringList rows = t.Screen().split(u'\n');
        int y = 0, x = -1;
        for (; y < rows.size() && x < 0; ++y)
            x = int(rows[y].indexOf(etykieta));
        ASSERT_GE(x, 0) << t.Screen().toStdString();
        const QString at = QStringLiteral("%1;%2").arg(x + etykieta.size() + 3).arg(y);
        t.Keys({"-l", QStringLiteral("\x1b[<0;") + at + u'M'});
        t.Keys({"-l", QStringLiteral("\x1b[<0;") + at + u'm'});
        t.Keys({"-l", QString::fromUtf8(c.Margines)});
        ASSERT_TRUE(t.WaitFor(QString::fromUtf8(c.Margines))) << t.Screen().toStdString();
        t.Keys({"M-k"});
        ASSERT_TRUE(t.WaitUntil([](const QString& s) { return !s.contains(QStringLiteral(" Wygląd SAD ")); }))
            << t.Screen().toStdString();
    }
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
    const QString golden = QStringLiteral(CARV_FIXTURES_DIR "/editor/printing/forms/") + QLatin1String(c.Name) +
                           QStringLiteral(".prn");
    if (qgetenv("CARV_UPDATE_FIXTURES") == "1") {
        QFile g(golden);
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
        g.write(bytes);
    }
    QFile g(golden);
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    EXPECT_EQ(bytes, g.readAll());
    for (const char* p : c.Printed)
        EXPECT_GE(bytes.indexOf(p), 0) << p;

    t.Keys({"M-x"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Czy na pewno zakończyć pracę z programem?"))) << t.Screen().toStdString();
    t.Keys({"Enter"});
    if (c.Margines) {
        // the changed appearance is kept in the parameters file
        ASSERT_TRUE(t.WaitFor(QStringLiteral("Zapisać zmienione parametry programu"))) << t.Screen().toStdString();
        t.Keys({"Enter"});
    }
    ASSERT_TRUE(t.WaitFor(QStringLiteral("EXITED:0"))) << t.Screen().toStdString();
    if (c.Margines) {
        QFile saved(profile + QStringLiteral("/rv.dsk"));
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        QByteArray p = saved.readAll();
        ASSERT_GE(p.size(), BlokOpis(bdWidokSAD).Off + TWidokSAD::Rozmiar);
        TWidokSAD zapisany(std::span<uint8_t>(reinterpret_cast<uint8_t*>(p.data()) + BlokOpis(bdWidokSAD).Off,
                                              TWidokSAD::Rozmiar));
        EXPECT_EQ(zapisany.Tekst(TWidokSAD::Margines1), QString::fromUtf8(c.Margines));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sheets, RvSadSheet,
    ::testing::Values(
        SheetCase{"sad-user", "sad-1.sht", "Krata nadawcy:", raUser, {"Huta Nordhafen S.A.", "3151-2974002-5", "164 030"}},
        // the margin text typed into "Wygląd SAD" closes the print
        SheetCase{"sad-bd-margines", "sad-1.sht", "Krata nadawcy:", raBD, {"Zezwolenie 12/2026"}, "Zezwolenie 12/2026"},
        SheetCase{"sad-czysty", "sad-1.sht", "Krata nadawcy:", raClean,
                  {"2 Nadawca/Eksporter: Huta Nordhafen S.A.", "35 Masa brutto (kg): 164 030"}},
        SheetCase{"sadbis-bd", "sadbis-1.sht", "Towar 1 - opis:", raBD, {"ty stalowe", "72163100", "81 050"}},
        SheetCase{"sadbis-czysty", "sadbis-1.sht", "Towar 1 - opis:", raClean,
                  {"FORMULARZ UZUPE", "38 Masa netto (kg): 58 000", "33 Kod towaru: 72163100"}}),
    [](const ::testing::TestParamInfo<SheetCase>& i) {
        std::string n = i.param.Name;
        for (char& ch : n)
            if (ch == '-')
                ch = '_';
        return n;
    });

}  // namespace
