// The editor as a user starts it: in a tmux pane (screens compared as text),
// and without a terminal. Every wait has a wide margin.

#include "PrivateCupsd.h"
#include "RvProfileTest.h"
#include "XvfbDisplay.h"
#include "editor/app/pressdeck/FakePressdeck.h"
#include "editor/model/uRvWidoki.h"
#include "printprog/reports/mail/MailTestSupport.h"
#include "textui/TmuxSession.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>

namespace {

bool HaveTmux()
{
    return !QStandardPaths::findExecutable("tmux").isEmpty();
}

// A profile of its own: "Carvantis.ini" naming the profile "Test" in the
// common folder, and the default rv.dsk in the profile's folder.
class TProfil {
public:
    TProfil()
    {
        QDir().mkpath(Folder());
        QFile ini(Dir.filePath(QStringLiteral("common/Velmora/Carvantis/Carvantis.ini")));
        EXPECT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Main]\nProfil=Test\n");
        EXPECT_TRUE(QFile::copy(QStringLiteral(RV_DSK_DEFAULT), Dsk()));
        QFile::setPermissions(Dsk(), QFile::ReadOwner | QFile::WriteOwner);
    }
    QString Folder() const { return Dir.filePath(QStringLiteral("common/Velmora/Carvantis/Test")); }
    QString Dsk() const { return Folder() + QStringLiteral("/rv.dsk"); }
    QString Ini() const { return Folder() + QStringLiteral("/rv.ini"); }
    // the documents folder too: a signal's rescue of a new note goes there
    QString Env() const
    {
        return QStringLiteral("HB_COMMON_APPDATA=%1 XDG_DOCUMENTS_DIR=%2")
            .arg(Quote(Dir.filePath(QStringLiteral("common"))), Quote(Dir.filePath(QStringLiteral("Dokumenty"))));
    }

    QTemporaryDir Dir;
};

// rv in a 100x30 pane; after it ends the pane shows "EXITED:<status>" and
// whether the terminal's modes are those from before.
const QString kQuitQuestion = QStringLiteral("Czy na pewno zakończyć pracę z programem?");

class RvPane {
public:
    explicit RvPane(const QString& args = QString(), const QString& env = QString(), const TProfil* profil = nullptr)
        : T(QStringLiteral("carv-rv"))
    {
        Start(args, env, profil);
    }
    // The LP sample copied into the pane's folder as File ("lp.sht",
    // writable by its owner) and named on the command line.
    struct TPrzyklad {};
    explicit RvPane(TPrzyklad) : T(QStringLiteral("carv-rv"))
    {
        File = Dir.filePath(QStringLiteral("lp.sht"));
        EXPECT_TRUE(QFile::copy(QStringLiteral(CARV_SOURCE_DIR "/data/samples/lp-przyklad.sht"), File));
        QFile::setPermissions(File, QFile::ReadOwner | QFile::WriteOwner);
        Start(Quote(File), QString(), nullptr);
    }

private:
    void Start(const QString& args, const QString& env, const TProfil* profil)
    {
        const QString d = Dir.path();
        const QString script =
            QStringLiteral("stty -g > %1/before; echo $$ > %1/pid; %2 %3 exec %4 %5; ")
                .arg(Quote(d), (profil ? profil : &OwnProfil)->Env(), env, Quote(QStringLiteral(RV_EXE)), args);
        // exec keeps the pid: the shell becomes rv; a wrapper reports its end.
        const QString outer =
            QStringLiteral("sh -c %1; echo EXITED:$?; stty -g > %2/after; "
                           "if cmp -s %2/before %2/after; then echo STTY-SAME; else echo STTY-DIFF; fi; sleep 60")
                .arg(Quote(script), Quote(d));
        T.Run({"new-session", "-d", "-s", "t", "-x", "100", "-y", "30", "sh", "-c", outer});
    }

public:
    qint64 Pid()
    {
        QFile f(Dir.filePath("pid"));
        return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toLongLong() : 0;
    }
    void ExpectEndedWith(int status)
    {
        ASSERT_TRUE(T.WaitFor(QStringLiteral("EXITED:"))) << T.Screen().toStdString();
        ASSERT_TRUE(T.WaitFor(QStringLiteral("STTY-"))) << T.Screen().toStdString();
        const QString s = T.Screen();
        EXPECT_TRUE(s.contains(QStringLiteral("EXITED:%1").arg(status))) << s.toStdString();
        EXPECT_TRUE(s.contains(QStringLiteral("STTY-SAME"))) << s.toStdString();
        EXPECT_EQ(T.Flag("alternate_on"), "0");
        EXPECT_EQ(T.Flag("mouse_any_flag"), "0");
        EXPECT_EQ(T.Flag("keypad_flag"), "0");
        EXPECT_EQ(T.Flag("cursor_flag"), "1");
    }

    // Alt+X, the quit question answered yes, and a clean end.
    void Quit()
    {
        T.Keys({"M-x"});
        ASSERT_TRUE(T.WaitFor(kQuitQuestion)) << T.Screen().toStdString();
        T.Keys({"Enter"});
        ExpectEndedWith(0);
    }

    TProfil OwnProfil;
    QTemporaryDir Dir;
    TTmuxSession T;
    QString File;
};


TEST(RvProgram, FirstScreenHasMenuBarClockToolBarsAndStatusLineAndQuitAsks)
{
    if (!HaveTmux())
        GTEST_SKIP() << "tmux is not installed";
    RvPane p;
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("Alt+X Koniec"))) << p.T.Screen().toStdString();
    const QStringList rows = p.T.Screen().split(QLatin1Char('\n'));
    ASSERT_GE(rows.size(), 30);
    EXPECT_TRUE(rows[0].startsWith(QStringLiteral("  Plik  Okno  Opcje"))) << rows[0].toStdString();
    // The clock in the rightmost columns of the menu line.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("\\d\\d:\\d\\d\\s*$")).match(rows[0]).hasMatch())
        << rows[0].toStdString();
    // Both bars (buttons of disabled commands are left blank).
    EXPECT_TRUE(rows[1].contains(QStringLiteral("[ ? Edycja ]"))) << rows[1].toStdString();
    EXPECT_TRUE(rows[2].startsWith(QStringLiteral("[Otwórz] [Rodzaj]"))) << rows[2].toStdString();
    EXPECT_TRUE(rows[2].contains(QStringLiteral("[PProg]")));
    EXPECT_TRUE(rows[29].startsWith(QStringLiteral("Alt+X Koniec"))) << rows[29].toStdString();

    // No keeps the program running; Yes ends it.
    p.T.Keys({"M-x"});
    ASSERT_TRUE(p.T.WaitFor(kQuitQuestion)) << p.T.Screen().toStdString();
    p.T.Keys({"Escape"});
    ASSERT_TRUE(p.T.WaitUntil([](const QString& s) { return !s.contains(kQuitQuestion); }));
    EXPECT_FALSE(p.T.Screen().contains(QStringLiteral("EXITED")));
    p.Quit();
}

TEST(RvProgram, WithoutArgumentsTheIntroShowsTheVersionThenTheDesktopAndWithASwitchItDoesNot)
{
    if (!HaveTmux())
        GTEST_SKIP() << "tmux is not installed";
    {
        RvPane p;
        ASSERT_TRUE(p.T.WaitFor(QStringLiteral("Wersja: 7."))) << p.T.Screen().toStdString();
        const QString intro = p.T.Screen();
        EXPECT_TRUE(intro.contains(QStringLiteral("Carvantis"))) << intro.toStdString();
        EXPECT_TRUE(intro.contains(QStringLiteral("Uruchamianie programu..."))) << intro.toStdString();
        // then the desktop alone
        ASSERT_TRUE(p.T.WaitUntil([](const QString& s) {
            return !s.contains(QStringLiteral("Wersja: 7.")) && s.contains(QStringLiteral("Alt+X Koniec"));
        })) << p.T.Screen().toStdString();
        p.Quit();
    }
    // with only a switch there are arguments: no intro
    RvPane p(QStringLiteral("/PDN"));
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("Alt+X Koniec"))) << p.T.Screen().toStdString();
    EXPECT_FALSE(p.T.Screen().contains(QStringLiteral("Uruchamianie programu...")));
    p.Quit();
}

TEST(RvProgram, TheTerminalIsTitledWithTheVersionAndTheProfile)
{
    if (!HaveTmux())
        GTEST_SKIP() << "tmux is not installed";
    RvPane p;
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("Alt+X Koniec"))) << p.T.Screen().toStdString();
    ASSERT_TRUE(p.T.WaitUntil([&](const QString&) { return p.T.Flag("pane_title").startsWith("Carvantis "); }))
        << p.T.Flag("pane_title").toStdString();
    EXPECT_TRUE(p.T.Flag("pane_title").startsWith(QStringLiteral("Carvantis 7.0.1.10 [Profil: ")))
        << p.T.Flag("pane_title").toStdString();
    p.Quit();
}

TEST(RvProgram, ANewTerminalSizeIsAppliedOnceItHasBeenQuietForASecond)
{
    if (!HaveTmux())
        GTEST_SKIP() << "tmux is not installed";
    RvPane p;
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("Alt+X Koniec"))) << p.T.Screen().toStdString();
    p.T.Run({"resize-window", "-t", "t", "-x", "90", "-y", "24"});
    // The status line moves to the new last line and the clock to the new
    // right edge.
    ASSERT_TRUE(p.T.WaitUntil([](const QString& s) {
        const QStringList rows = s.split(QLatin1Char('\n'));
        return rows.size() >= 24 && rows[23].startsWith(QStringLiteral("Alt+X Koniec"))
               && QRegularExpression(QStringLiteral("\\d\\d:\\d\\d$")).match(rows[0].left(90)).hasMatch();
    })) << p.T.Screen().toStdString();
    p.Quit();
}

// Ctrl+Z in rv started from an interactive shell: rv stops with the
// shell's screen back ("Stopped"), and "fg" brings rv's whole screen again.
// Without job control (nothing can continue it) rv goes on at once.
TEST(RvProgram, CtrlZSuspendsToTheShellAndFgRepaints)
{
    if (!HaveTmux() || QStandardPaths::findExecutable("bash").isEmpty())
        GTEST_SKIP() << "tmux or bash is not installed";
    TProfil profil;
    TTmuxSession t(QStringLiteral("carv-rvctrlz"));
    t.Run({"new-session", "-d", "-s", "t", "-x", "100", "-y", "30", "env", "PS1=$ ", "bash", "--norc", "--noprofile"});
    t.Keys({"-l", QStringLiteral("%1 %2").arg(profil.Env(), Quote(QStringLiteral(RV_EXE)))});
    t.Keys({"Enter"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Alt+X Koniec"))) << t.Screen().toStdString();
    t.Keys({"C-z"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Stopped"))) << t.Screen().toStdString();
    EXPECT_EQ(t.Flag("alternate_on"), "0");
    EXPECT_FALSE(t.Screen().contains(QStringLiteral("Alt+X Koniec"))) << t.Screen().toStdString();
    t.Keys({"-l", "fg"});
    t.Keys({"Enter"});
    ASSERT_TRUE(t.WaitUntil([&](const QString& s) {
        return t.Flag("alternate_on") == "1" && s.contains(QStringLiteral("Alt+X Koniec"))
               && s.startsWith(QStringLiteral("  Plik  Okno  Opcje"));
    })) << t.Screen().toStdString();
    t.Keys({"M-x"});
    ASSERT_TRUE(t.WaitFor(kQuitQuestion)) << t.Screen().toStdString();
    t.Keys({"Enter"});
    ASSERT_TRUE(t.WaitUntil([&](const QString&) { return t.Flag("alternate_on") == "0"; })) << t.Screen().toStdString();
    t.Keys({"-l", "echo EXITED:$?"});
    t.Keys({"Enter"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("EXITED:0"))) << t.Screen().toStdString();

    // the pane's own shell runs rv without job control: Ctrl+Z changes nothing
    RvPane p;
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("Alt+X Koniec"))) << p.T.Screen().toStdString();
    p.T.Keys({"C-z"});
    QThread::msleep(300);
    ASSERT_TRUE(p.T.WaitUntil([&](const QString& s) {
        return p.T.Flag("alternate_on") == "1" && s.contains(QStringLiteral("Alt+X Koniec"));
    })) << p.T.Screen().toStdString();
    p.Quit();
}

// SIGTERM and SIGHUP end the program without questions, the terminal as found.
class RvSignal : public testing::TestWithParam<int> {};

TEST_P(RvSignal, EndsWithTerminalRestored)
{
    if (!HaveTmux())
        GTEST_SKIP() << "tmux is not installed";
    RvPane p;
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("Alt+X Koniec"))) << p.T.Screen().toStdString();
    const qint64 pid = p.Pid();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(pid_t(pid), GetParam()), 0);
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("STTY-"))) << p.T.Screen().toStdString();
    EXPECT_TRUE(p.T.Screen().contains(QStringLiteral("STTY-SAME"))) << p.T.Screen().toStdString();
    EXPECT_EQ(p.T.Flag("alternate_on"), "0");
    EXPECT_EQ(p.T.Flag("mouse_any_flag"), "0");
}

INSTANTIATE_TEST_SUITE_P(Signals, RvSignal, testing::Values(SIGTERM, SIGHUP),
                         [](const auto& info) { return info.param == SIGTERM ? "SIGTERM" : "SIGHUP"; });

TEST(RvProgram, MissingResourceFileEndsWithBladOnStandardError)
{
    if (!HaveTmux())
        GTEST_SKIP() << "tmux is not installed";
    QTemporaryDir empty;
    RvPane p(QString(), QStringLiteral("HB_APPDIR=%1").arg(Quote(empty.path())));
    p.ExpectEndedWith(1);
    // The pane wraps long lines.
    EXPECT_TRUE(p.T.Screen().remove(QLatin1Char('\n')).contains(QStringLiteral("Błąd: Nie można odnaleźć pliku %1/zasoby.res. "
                                                     "Programu nie można uruchomić.")
                                          .arg(empty.path())))
        << p.T.Screen().toStdString();
}

// The bars word of the profile's rv.dsk: 1 the edit bar, 2 the tools bar.
struct TPaskiCase {
    int Paski;
    bool Edycja;
    bool Narzedzia;
};

class RvPaski : public testing::TestWithParam<TPaskiCase> {};

TEST_P(RvPaski, TheBarsFollowTheBarsWordOfTheProfilesParametersFile)
{
    if (!HaveTmux())
        GTEST_SKIP() << "tmux is not installed";
    const TPaskiCase c = GetParam();
    TProfil profil;
    QTemporaryDir src;
    const QString zrodlo = src.filePath(QStringLiteral("rv-dsk.txt"));
    {
        QFile f(zrodlo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // old SMGS notes in the new forms, as a new profile has it: the
        // start asks nothing
        f.write(QStringLiteral("Program.Paski = %1\nWidokSMGS2015.Konwertuj = 1\n").arg(c.Paski).toUtf8());
    }
    ASSERT_TRUE(QFile::remove(profil.Dsk()));
    ASSERT_EQ(QProcess::execute(QStringLiteral(RVDSK_EXE), {QStringLiteral("build"), zrodlo, profil.Dsk()}), 0);

    RvPane p(QString(), QString(), &profil);
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("Alt+X Koniec"))) << p.T.Screen().toStdString();
    const QStringList rows = p.T.Screen().split(QLatin1Char('\n'));
    ASSERT_GE(rows.size(), 30);
    const QString bary = rows[1] + QLatin1Char('\n') + rows[2];
    EXPECT_EQ(bary.contains(QStringLiteral("[ ? Edycja ]")), c.Edycja) << bary.toStdString();
    EXPECT_EQ(bary.contains(QStringLiteral("[Otwórz] [Rodzaj]")), c.Narzedzia) << bary.toStdString();
    // The first bar shown sits right under the menu line.
    if (c.Edycja) {
        EXPECT_TRUE(rows[1].contains(QStringLiteral("[ ? Edycja ]"))) << rows[1].toStdString();
    } else if (c.Narzedzia) {
        EXPECT_TRUE(rows[1].startsWith(QStringLiteral("[Otwórz] [Rodzaj]"))) << rows[1].toStdString();
    }
    p.Quit();
}

INSTANTIATE_TEST_SUITE_P(Words, RvPaski,
                         testing::Values(TPaskiCase{0, false, false}, TPaskiCase{1, true, false},
                                         TPaskiCase{2, false, true}, TPaskiCase{3, true, true}),
                         [](const auto& info) { return "Paski" + std::to_string(info.param.Paski); });

// A profile whose rv.dsk is missing or of another size: "Błąd: " with the
// message on stderr, status 1, and the profile's rv.ini left as it was.
struct TDskCase {
    const char* Name;
    bool Usun;
    const char* Komunikat;
};

class RvZlyDsk : public testing::TestWithParam<TDskCase> {};

TEST_P(RvZlyDsk, EndsTheStartWithBladAndLeavesRvIniAlone)
{
    if (!HaveTmux())
        GTEST_SKIP() << "tmux is not installed";
    const TDskCase c = GetParam();
    TProfil profil;
    if (c.Usun) {
        ASSERT_TRUE(QFile::remove(profil.Dsk()));
    } else {
        QFile f(profil.Dsk());
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("x");
    }
    {
        QFile ini(profil.Ini());
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("Klucz=1");
    }
    RvPane p(QString(), QString(), &profil);
    p.ExpectEndedWith(1);
    const QString s = p.T.Screen().remove(QLatin1Char('\n'));
    EXPECT_TRUE(s.contains(QStringLiteral("Błąd: ") + QString::fromUtf8(c.Komunikat))) << s.toStdString();
    EXPECT_TRUE(s.contains(profil.Dsk())) << s.toStdString();
    QFile ini(profil.Ini());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_EQ(ini.readAll(), QByteArray("Klucz=1"));
}

INSTANTIATE_TEST_SUITE_P(Files, RvZlyDsk,
                         testing::Values(TDskCase{"WrongSize", false, "Nieprawidłowa wersja pliku z parametrami programu: "},
                                         TDskCase{"Missing", true, ""}),
                         [](const auto& info) { return std::string(info.param.Name); });

// rv.ini is read at the start and written back at the end: a key in it
// survives a run, and a profile without one has one after the first run.
TEST(RvProgram, RvIniIsReadAtTheStartAndWrittenBackAtTheEnd)
{
    if (!HaveTmux())
        GTEST_SKIP() << "tmux is not installed";
    TProfil profil;
    auto run = [&profil] {
        RvPane p(QString(), QString(), &profil);
        ASSERT_TRUE(p.T.WaitFor(QStringLiteral("Alt+X Koniec"))) << p.T.Screen().toStdString();
        p.Quit();
    };
    ASSERT_FALSE(QFileInfo::exists(profil.Ini()));
    run();
    EXPECT_TRUE(QFileInfo::exists(profil.Ini()));

    {
        QFile ini(profil.Ini());
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("Waga.Zakres=Klucz z poprzedniej pracy");  // no line end: rewritten, it gets one
    }
    run();
    QFile ini(profil.Ini());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(ini.readAll());
    EXPECT_TRUE(text.startsWith(QStringLiteral("Waga.Zakres=Klucz z poprzedniej pracy"))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QLatin1Char('\n'))) << text.toStdString();
}

// Ctrl+F2 in the pane: the workbook saved, once its file holds `tekst`.
void Zapisz(RvPane& p, const QString& file, const char* tekst)
{
    p.T.Keys({"C-F2"});
    ASSERT_TRUE(p.T.WaitUntil([&](const QString&) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) && f.readAll().contains(tekst);
    })) << p.T.Screen().toStdString();
}

// The domestic note opens in its form window: the form picture with the
// note's values in their boxes, titled by the file. A text typed into a box
// and saved with Ctrl+F2 is in the workbook file under the box's name.
TEST(RvProgram, AWorkbookNamedOnTheCommandLineOpensInItsFormAndATypedBoxIsSaved)
{
    if (!HaveTmux())
        GTEST_SKIP() << "tmux is not installed";
    RvPane p(RvPane::TPrzyklad{});
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("LIST PRZEWOZOWY"))) << p.T.Screen().toStdString();
    const QString s = p.T.Screen();
    EXPECT_TRUE(s.contains(p.File)) << s.toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral(" 1:3 "))) << s.toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral("Nadawca:     Zakłady Chemiczne"))) << s.toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral("Odbiorca:    Port Handlowy Świnoujście"))) << s.toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral("Alt+X Koniec")));
    // The supplement sheet is the first box; Enter moves to the route.
    p.T.Keys({"Enter"});
    p.T.Keys({"-l", "Kutno - Łowicz"});
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("Droga przewozu:    Kutno - Łowicz"))) << p.T.Screen().toStdString();
    ASSERT_NO_FATAL_FAILURE(Zapisz(p, p.File, "Kutno - Łowicz"));
    QFile f(p.File);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(xml.contains(QStringLiteral("DROGA_PRZEW=\"Kutno - Łowicz\""))) << xml.left(2000).toStdString();
    p.Quit();
}

// The keyboard sets of the data-entry options: Ctrl+F10 types Russian over
// the keys of the native keyboard, Alt+F10 Polish letters with Alt, and
// what they type is what the workbook keeps.
TEST(RvProgram, TheKeyboardSetsTypeRussianAndPolishLettersIntoABox)
{
    if (!HaveTmux())
        GTEST_SKIP() << "tmux is not installed";
    RvPane p(RvPane::TPrzyklad{});
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("LIST PRZEWOZOWY"))) << p.T.Screen().toStdString();
    p.T.Keys({"Enter"});
    p.T.Keys({"C-F10"});
    p.T.Keys({"-l", "ghbdtn "});
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("Droga przewozu:    привет"))) << p.T.Screen().toStdString();
    // Alt with a letter is the Polish letter now, not a menu's hot key
    p.T.Keys({"M-F10"});
    p.T.Keys({"M-z", "M-o", "M-l", "w", "M-e"});
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("Droga przewozu:    привет żółwę"))) << p.T.Screen().toStdString();
    // the native keyboard types the key's own letter again
    p.T.Keys({"F10"});
    p.T.Keys({"-l", "x"});
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("Droga przewozu:    привет żółwęx"))) << p.T.Screen().toStdString();
    ASSERT_NO_FATAL_FAILURE(Zapisz(p, p.File, "DROGA_PRZEW=\"привет żółwęx\""));
    p.Quit();
}

// The lines of one group scroll sideways together: the goods names are
// wider than their boxes, and taking the second line back to its start
// takes the first one there too.
TEST(RvProgram, TheLinesOfAGroupScrollSidewaysTogether)
{
    if (!HaveTmux())
        GTEST_SKIP() << "tmux is not installed";
    RvPane p(RvPane::TPrzyklad{});
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("LIST PRZEWOZOWY"))) << p.T.Screen().toStdString();
    // Ctrl+K moves box by box: the first goods name is the sixteenth
    for (int i = 0; i < 15; ++i)
        p.T.Keys({"C-k"});
    p.T.Keys({"End"});
    p.T.Keys({"-l", " w workach po 50 kg, na paletach"});
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("czne w workach po 50 kg, na paletach"))) << p.T.Screen().toStdString();
    p.T.Keys({"Down", "End"});
    p.T.Keys({"-l", " i kartonach, razem czterdziesci sztuk"});
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("kartonach, razem czterdziesci sztuk"))) << p.T.Screen().toStdString();
    EXPECT_FALSE(p.T.Screen().contains(QStringLiteral("Nawozy sztuczne"))) << p.T.Screen().toStdString();
    p.T.Keys({"Home"});
    ASSERT_TRUE(p.T.WaitUntil([](const QString& s) {
        return s.contains(QStringLiteral("w workach i kartonach, razem czterdz"))
            && s.contains(QStringLiteral("Nawozy sztuczne w workach po 50 kg,"));
    })) << p.T.Screen().toStdString();
    ASSERT_NO_FATAL_FAILURE(Zapisz(p, p.File, "czterdziesci sztuk"));
    p.Quit();
}

// The kind's automatic edit runs as the user types: the sender's masses of
// the note's first goods lines add up in the last one, and the form shows it.
TEST(RvProgram, TheSendersMassesTypedInTheFirstLinesAddUpInTheLast)
{
    if (!HaveTmux())
        GTEST_SKIP() << "tmux is not installed";
    RvPane p(RvPane::TPrzyklad{});
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("LIST PRZEWOZOWY"))) << p.T.Screen().toStdString();
    // Ctrl+K moves box by box: the sender's masses are the fifteenth
    for (int i = 0; i < 14; ++i)
        p.T.Keys({"C-k"});
    p.T.Keys({"-l", "100"});
    p.T.Keys({"Enter"});
    p.T.Keys({"-l", "200"});
    p.T.Keys({"Enter", "Enter"});
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("║  4               300 "))) << p.T.Screen().toStdString();
    ASSERT_NO_FATAL_FAILURE(Zapisz(p, p.File, "MASA_NADAW4=\"    300\""));
    p.Quit();
}

// The wagon number's check digit is checked as the user types: a wrong one
// shows the number in the error colour, the right one does not; saving with
// the backup setting on (the default) keeps the previous file as ".bak".
TEST(RvProgram, AWagonNumberWithAWrongCheckDigitShowsInTheErrorColourAndSavingKeepsABackup)
{
    if (!HaveTmux())
        GTEST_SKIP() << "tmux is not installed";
    QTemporaryDir dok;
    const QString file = dok.filePath(QStringLiteral("x.sht"));
    const QString sample = QStringLiteral(CARV_SOURCE_DIR "/data/samples/lp-przyklad.sht");
    ASSERT_TRUE(QFile::copy(sample, file));
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    RvPane p(Quote(file));
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("LIST PRZEWOZOWY"))) << p.T.Screen().toStdString();
    // the wagon number of the first wagon line is the 21st box
    for (int i = 0; i < 21; ++i)
        p.T.Keys({"C-k"});
    p.T.Keys({"-l", "218124712174"});  // check digit 3
    p.T.Keys({"Enter"});
    p.T.Keys({"-l", "218124712173"});
    p.T.Keys({"Enter"});
    // the row of a number as the pane shows it, with its colours
    auto row = [&](const QString& number) {
        for (const QString& r : p.T.Run({"capture-pane", "-e", "-p", "-t", "t"}).split(QLatin1Char('\n')))
            if (QString(r).remove(QRegularExpression(QStringLiteral("\x1b\\[[0-9;]*m"))).contains(number))
                return r;
        return QString();
    };
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("21·81·2471·217-3"))) << p.T.Screen().toStdString();
    const QString wrong = row(QStringLiteral("21·81·2471·217-4"));
    const QString right = row(QStringLiteral("21·81·2471·217-3"));
    // the error colour (bright red) over the digits of the wrong one only
    const QString red = QStringLiteral("\x1b[91m");
    EXPECT_TRUE(wrong.contains(red + QStringLiteral("21"))) << wrong.toStdString();
    EXPECT_TRUE(wrong.contains(red + QStringLiteral("4"))) << wrong.toStdString();
    EXPECT_FALSE(right.contains(red)) << right.toStdString();

    ASSERT_NO_FATAL_FAILURE(Zapisz(p, file, "218124712173"));
    QFile bak(dok.filePath(QStringLiteral("x.bak"))), old(sample);
    ASSERT_TRUE(bak.open(QIODevice::ReadOnly));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(bak.readAll(), old.readAll());
    p.Quit();
}

TEST(RvProgram, AFileThatCannotBeOpenedAtStartShowsBladThenEnds)
{
    if (!HaveTmux())
        GTEST_SKIP() << "tmux is not installed";
    RvPane p(Quote(QStringLiteral("/nonexistent-folder/brak.sht")));
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("Wystąpił błąd podczas odczytu pliku:"))) << p.T.Screen().toStdString();
    EXPECT_TRUE(p.T.Screen().contains(QStringLiteral(" Błąd "))) << p.T.Screen().toStdString();
    p.T.Keys({"Enter"});
    p.ExpectEndedWith(1);
    EXPECT_TRUE(p.T.Screen().contains(QStringLiteral("Błąd: Wystąpił błąd podczas odczytu pliku:")))
        << p.T.Screen().toStdString();
}

struct TRunResult {
    int Status;
    QString Out;
    QString Err;
};

// rv without a terminal: a new session has no controlling terminal.
TRunResult RunDetached(const QStringList& args)
{
    QProcess p;
    p.setProgram(QStringLiteral("setsid"));
    p.setArguments(QStringList{QStringLiteral("-w"), QStringLiteral(RV_EXE)} + args);
    p.start();
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(30000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// The program's folder of its own: the resource file and the repository's
// default folder as the build makes them.
class TAppDir {
public:
    // Into a folder of its own, or into the one given.
    explicit TAppDir(const QString& folder = QString()) : FFolder(folder.isEmpty() ? Dir.path() : folder)
    {
        EXPECT_TRUE(QFile::copy(QStringLiteral(RV_RESOURCE_FILE), FFolder + QStringLiteral("/zasoby.res")));
        // the repository, the structure files and the masks folder
        for (const auto& [from, to] : {std::pair{QStringLiteral(RV_REPOSITORY), QStringLiteral("/Parametry")},
                                       std::pair{QStringLiteral(RV_STRUCTURES), QStringLiteral("/Struktury")},
                                       std::pair{QStringLiteral(RV_MASKS), QStringLiteral("/Maski")}}) {
            const QDir src(from);
            QDir().mkpath(FFolder + to);
            for (const QString& f : src.entryList(QDir::Files))
                EXPECT_TRUE(QFile::copy(src.filePath(f), FFolder + to + u'/' + f));
        }
    }
    QString Env() const { return QStringLiteral("HB_APPDIR=%1").arg(Quote(FFolder)); }
    QTemporaryDir Dir;

private:
    QString FFolder;
};

TEST(RvProgram, OpenListsTheFolderUnderTheStoredFilterAndTheOpenedFileTopsTheRecentFiles)
{
    if (!HaveTmux())
        GTEST_SKIP() << "tmux is not installed";
    TAppDir app;
    QTemporaryDir dok;
    const QString sample = QStringLiteral(CARV_SOURCE_DIR "/data/samples/lp-przyklad.sht");
    ASSERT_TRUE(QFile::copy(sample, dok.filePath(QStringLiteral("a.sht"))));
    ASSERT_TRUE(QFile::copy(sample, dok.filePath(QStringLiteral("B.SHT"))));
    QFile txt(dok.filePath(QStringLiteral("c.txt")));
    ASSERT_TRUE(txt.open(QIODevice::WriteOnly));
    txt.close();
    QDir(dok.path()).mkdir(QStringLiteral("sub"));

    RvPane p(QString(), app.Env());
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("Alt+X Koniec"))) << p.T.Screen().toStdString();
    p.T.Keys({"F3"});
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("Otwórz pliki"))) << p.T.Screen().toStdString();
    // A folder typed in the name line is opened.
    p.T.Keys({"-l", dok.path()});
    p.T.Keys({"Enter"});
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("Folder: ") + dok.path())) << p.T.Screen().toStdString();
    QString s = p.T.Screen();
    EXPECT_TRUE(s.contains(QStringLiteral("Typ: Dokumenty (*.sht;*.dbf;*.xml)"))) << s.toStdString();
    const qsizetype sub = s.indexOf(QStringLiteral("sub/"));
    const qsizetype a = s.indexOf(QStringLiteral("a.sht"));
    const qsizetype b = s.indexOf(QStringLiteral("B.SHT"));
    EXPECT_TRUE(sub > 0 && a > sub && b > a) << "folders first, then the files in order\n" << s.toStdString();
    EXPECT_FALSE(s.contains(QStringLiteral("c.txt"))) << "not under the stored filter";

    // In the list: "..", "sub/", then a.sht.
    p.T.Keys({"Tab", "Down", "Down", "Enter"});
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("Zakłady Chemiczne"))) << p.T.Screen().toStdString();
    EXPECT_FALSE(p.T.Screen().contains(QStringLiteral("Otwórz pliki")));

    p.T.Keys({"M-p"});
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("Ostatnie pliki"))) << p.T.Screen().toStdString();
    p.T.Keys({"s"});
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("0. ") + dok.filePath(QStringLiteral("a.sht")))) << p.T.Screen().toStdString();
    p.T.Keys({"Escape", "Escape", "Escape"});
    p.Quit();
}

// Plik -> Informacje o pliku dbf: the chosen dBase file described by its
// kind, name, number of notes and sizes.
TEST(RvProgram, DbfInformationDescribesTheChosenFile)
{
    if (!HaveTmux())
        GTEST_SKIP() << "tmux is not installed";
    TAppDir app;
    QTemporaryDir dok;
    ASSERT_TRUE(QFile::copy(QStringLiteral(CARV_FIXTURES_DIR "/editor/model/cim.dbf"), dok.filePath("cim.dbf")));
    RvPane p(QString(), app.Env());
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("Alt+X Koniec"))) << p.T.Screen().toStdString();
    p.T.Keys({"M-p"});
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("Informacje o pliku dbf..."))) << p.T.Screen().toStdString();
    p.T.Keys({"i"});
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("Wybierz plik dBase"))) << p.T.Screen().toStdString();
    p.T.Keys({"-l", dok.filePath("cim.dbf")});
    p.T.Keys({"Enter"});
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("Informacje o pliku dbf"))) << p.T.Screen().toStdString();
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("List CIM 11.0 (2006)"))) << p.T.Screen().toStdString();
    const QString s = p.T.Screen();
    for (const QString& row : {QStringLiteral("Rodzaj listu:      List CIM 11.0 (2006)"),
                               QStringLiteral("Ilość listów:      2"), QStringLiteral("Wielkość listu:    4092"),
                               QStringLiteral("Wielkość pliku:    8922")})
        EXPECT_TRUE(s.contains(row)) << row.toStdString() << "\n" << s.toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral("Nazwa pliku:"))) << s.toStdString();
    p.T.Keys({"Enter"});
    ASSERT_TRUE(p.T.WaitUntil([](const QString& x) { return !x.contains(QStringLiteral("Rodzaj listu:")); }))
        << p.T.Screen().toStdString();
    p.Quit();
}

TEST(RvProgram, FilesMarkedWithSpaceOpenTogetherAndACancelOpensNothing)
{
    if (!HaveTmux())
        GTEST_SKIP() << "tmux is not installed";
    TAppDir app;
    QTemporaryDir dok;
    const QString sample = QStringLiteral(CARV_SOURCE_DIR "/data/samples/lp-przyklad.sht");
    for (const char* n : {"a.sht", "b.sht", "c.sht"})
        ASSERT_TRUE(QFile::copy(sample, dok.filePath(QString::fromLatin1(n))));

    RvPane p(QString(), app.Env());
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("Alt+X Koniec"))) << p.T.Screen().toStdString();
    // Escape leaves the dialog and opens nothing.
    p.T.Keys({"F3"});
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("Otwórz pliki"))) << p.T.Screen().toStdString();
    p.T.Keys({"Escape"});
    ASSERT_TRUE(p.T.WaitUntil([](const QString& s) { return !s.contains(QStringLiteral("Otwórz pliki")); }));
    EXPECT_FALSE(p.T.Screen().contains(QStringLiteral("╔═[■]")));

    p.T.Keys({"F3"});
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("Otwórz pliki"))) << p.T.Screen().toStdString();
    p.T.Keys({"-l", dok.path()});
    p.T.Keys({"Enter"});
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("Folder: ") + dok.path())) << p.T.Screen().toStdString();
    // "..", then a.sht marked, b.sht left, c.sht marked.
    p.T.Keys({"Tab", "Down", "Space", "Down", "Down", "Space"});
    ASSERT_TRUE(p.T.WaitUntil([](const QString& s) { return s.count(QStringLiteral("√ ")) == 2; }))
        << p.T.Screen().toStdString();
    p.T.Keys({"Enter"});
    // Both open, c.sht on top; the next window is a.sht, and then c.sht again.
    ASSERT_TRUE(p.T.WaitFor(dok.filePath(QStringLiteral("c.sht")))) << p.T.Screen().toStdString();
    p.T.Keys({"F6"});
    ASSERT_TRUE(p.T.WaitFor(dok.filePath(QStringLiteral("a.sht")))) << p.T.Screen().toStdString();
    p.T.Keys({"F6"});
    ASSERT_TRUE(p.T.WaitFor(dok.filePath(QStringLiteral("c.sht")))) << p.T.Screen().toStdString();
    EXPECT_FALSE(p.T.Screen().contains(dok.filePath(QStringLiteral("b.sht")))) << "b.sht was not marked";

    p.T.Keys({"M-p"});
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("Ostatnie pliki"))) << p.T.Screen().toStdString();
    p.T.Keys({"s"});
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("1. ") + dok.filePath(QStringLiteral("a.sht")))) << p.T.Screen().toStdString();
    EXPECT_TRUE(p.T.Screen().contains(QStringLiteral("0. ") + dok.filePath(QStringLiteral("c.sht"))))
        << "the last opened on top\n" << p.T.Screen().toStdString();
    p.T.Keys({"Escape", "Escape", "Escape"});
    p.Quit();
}

// An electronic consignment note chosen in "Otwórz" goes to the print
// program: with none serving this editor, the "pressdeck" beside rv is
// started with the file and rv's host id (its process id), and rv opens no
// window of its own.
TEST(RvHandover, AnENoteChosenInOpenStartsPressdeckWithTheFileAndRvsHostId)
{
    if (!HaveTmux())
        GTEST_SKIP() << "tmux is not installed";
    TFakePressdeck fake;
    TAppDir app(fake.Folder());
    QTemporaryDir dok;
    const QString enote = dok.filePath(QStringLiteral("list przewozowy ż.xml"));
    QFile f(enote);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<tns:shipment xmlns:tns=\"urn:carvantis:carrier:elp:shipment\">"
            "<shipmentBaseInfo><kind>ELPDocCountry</kind></shipmentBaseInfo></tns:shipment>");
    f.close();

    RvPane p(QString(), app.Env());
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("Alt+X Koniec"))) << p.T.Screen().toStdString();
    const qint64 pid = p.Pid();
    ASSERT_GT(pid, 0);
    p.T.Keys({"F3"});
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("Otwórz pliki"))) << p.T.Screen().toStdString();
    p.T.Keys({"-l", enote});
    p.T.Keys({"Enter"});
    ASSERT_TRUE(fake.WaitForCall(0)) << p.T.Screen().toStdString();
    EXPECT_EQ(fake.Args(0), (QStringList{enote, QStringLiteral("-HostId:%1").arg(pid)}));
    EXPECT_EQ(fake.Read(0, "cwd").trimmed(), QFile::encodeName(fake.Folder()));
    EXPECT_EQ(fake.Read(0, "fds"), QByteArray()) << "no credentials set, no pipe";
    ASSERT_TRUE(p.T.WaitUntil([](const QString& s) { return !s.contains(QStringLiteral("Otwórz pliki")); }));
    EXPECT_FALSE(p.T.Screen().contains(QStringLiteral("╔═[■]"))) << "no window in the editor\n"
                                                                   << p.T.Screen().toStdString();
    p.Quit();
}

// The active note handed to the print program from the Plik menu: its
// preview and its mail start "pressdeck" beside rv with the note written to
// a work file.
TEST(RvHandover, PreviewAndMailOfTheActiveNoteStartPressdeckWithTheNote)
{
    if (!HaveTmux())
        GTEST_SKIP() << "tmux is not installed";
    TFakePressdeck fake;
    TAppDir app(fake.Folder());
    QTemporaryDir dok;
    const QString lp = dok.filePath(QStringLiteral("lp.sht"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(CARV_SOURCE_DIR "/data/samples/lp-przyklad.sht"), lp));
    QFile::setPermissions(lp, QFile::ReadOwner | QFile::WriteOwner);
    RvPane p(Quote(lp), app.Env());
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("LIST PRZEWOZOWY"))) << p.T.Screen().toStdString();
    p.T.Keys({"M-p"});
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("Podgląd wydruku (Pressdeck)"))) << p.T.Screen().toStdString();
    p.T.Keys({"l"});
    ASSERT_TRUE(fake.WaitForCall(0)) << p.T.Screen().toStdString();
    const QStringList view = fake.Args(0);
    ASSERT_GE(view.size(), 2) << view.join(u' ').toStdString();
    EXPECT_EQ(view[0], QStringLiteral("-view")) << view.join(u' ').toStdString();
    EXPECT_FALSE(view[1].isEmpty()) << "the work file the note was written to";
    ASSERT_TRUE(p.T.WaitUntil([](const QString& s) { return !s.contains(QStringLiteral("Masz otwarty program Pressdeck")); }))
        << p.T.Screen().toStdString();

    p.T.Keys({"M-p"});
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("Wyślij pocztą (Pressdeck)..."))) << p.T.Screen().toStdString();
    p.T.Keys({"c"});
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("Wysyłka e-mailem"))) << p.T.Screen().toStdString();
    // both attachments, to nobody yet: the print program asks the rest
    p.T.Keys({"Space"});
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("[X] Obraz graficzny"))) << p.T.Screen().toStdString();
    p.T.Keys({"Enter"});
    ASSERT_TRUE(fake.WaitForCall(1)) << p.T.Screen().toStdString();
    const QStringList mail = fake.Args(1);
    ASSERT_FALSE(mail.isEmpty());
    EXPECT_TRUE(mail[0].startsWith(QStringLiteral("-m"))) << mail.join(u' ').toStdString();
    EXPECT_TRUE(mail.contains(QStringLiteral("as:lp"))) << mail.join(u' ').toStdString();
    EXPECT_TRUE(mail.contains(QStringLiteral("graph"))) << mail.join(u' ').toStdString();
    // the note went with it: the work file is a workbook holding the sender
    const QString plik = mail[0].mid(2);
    QFile f(plik);
    if (f.open(QIODevice::ReadOnly)) {
        EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains(QStringLiteral("Zakłady Chemiczne"))) << plik.toStdString();
    }
    ASSERT_TRUE(p.T.WaitUntil([](const QString& s) { return !s.contains(QStringLiteral("Wysyłka e-mailem")); }))
        << p.T.Screen().toStdString();
    p.Quit();
}

// The real print program beside rv, as the installation has them side by
// side: rv's folder (TAppDir) with pressdeck linked into it, its templates,
// dictionaries, icons and help pages, and its option objects in the one
// options store both programs share. A private CUPS server with a default
// queue that keeps each job's PDF, an SMTP sink and the print program's
// user options sending to it.
class TPressdeckObok {
public:
    TPressdeckObok() : App(Made(Dir.filePath(QStringLiteral("prog"))))
    {
        const QDir pd = QFileInfo(QStringLiteral(PRESSDECK_EXE)).absoluteDir();
        EXPECT_TRUE(QFile::link(QStringLiteral(PRESSDECK_EXE), Folder() + QStringLiteral("/pressdeck")));
        for (const char* d : {"MetaDane", "Raporty", "Ikony", "Pomoc"})
            EXPECT_TRUE(QFile::link(pd.filePath(QLatin1String(d)), Folder() + u'/' + QLatin1String(d))) << d;
        const QDir opcje(pd.filePath(QStringLiteral("Parametry")));
        for (const QString& f : opcje.entryList({QStringLiteral("*.xml")}, QDir::Files))
            EXPECT_TRUE(QFile::copy(opcje.filePath(f), Folder() + QStringLiteral("/Parametry/") + f)) << f.toStdString();
        QDir().mkpath(Dir.filePath(QStringLiteral("cfg/Velmora/Rv")));
        QFile q(Dir.filePath(QStringLiteral("cfg/Velmora/Rv/qdconfig.xml")));
        EXPECT_TRUE(q.open(QIODevice::WriteOnly));
        q.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TQDOpcje>\n  <Mail>\n    <Rodzaj>mkSMTP</Rodzaj>\n"
                               "    <OpcjeSMTP>\n      <AuthType>smtpAuthNone</AuthType>\n"
                               "      <HdrFrom>ekspedycja@example.com</HdrFrom>\n      <Host>127.0.0.1</Host>\n"
                               "      <Port>%1</Port>\n      <Security>smtpSecNone</Security>\n    </OpcjeSMTP>\n"
                               "  </Mail>\n</TQDOpcje>\n")
                    .arg(Sink.Port())
                    .toUtf8());
    }
    QString Folder() const { return Dir.filePath(QStringLiteral("prog")); }
    static QString Made(const QString& folder)
    {
        QDir().mkpath(folder);
        return folder;
    }
    // Empty when CUPS runs with the default queue "test"; else why not.
    QString StartCups()
    {
        const QString why = Cups.Start();
        if (!why.isEmpty())
            return why;
        QString err;
        if (cups_test::Client(Cups.Env, Cups.Tools.value(QStringLiteral("lpadmin")),
                              {QStringLiteral("-p"), QStringLiteral("test"), QStringLiteral("-E"), QStringLiteral("-v"),
                               QStringLiteral("testfile:") + Job()},
                              &err) != 0
            || cups_test::Client(Cups.Env, Cups.Tools.value(QStringLiteral("lpadmin")), {QStringLiteral("-d"), QStringLiteral("test")},
                                 &err) != 0)
            return QStringLiteral("lpadmin: ") + err;
        return QString();
    }
    QString Job() const { return Cups.Dir.path() + QStringLiteral("/out/job"); }
    // The job's PDF as text once the queue wrote it (up to 60 s).
    QString JobText() const
    {
        for (int i = 0; i < 600 && !QFileInfo::exists(Job()); ++i)
            QThread::msleep(100);
        return PdfText(Job());
    }
    static QString PdfText(const QString& pdf)
    {
        QProcess t;
        t.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        t.waitForFinished(60000);
        return QString::fromUtf8(t.readAllStandardOutput());
    }
    // The pane's environment: rv's folder, the user options, the printer
    // server, and the display (none: the variables emptied).
    QString Env(const QString& display) const
    {
        return App.Env()
            + QStringLiteral(" XDG_CONFIG_HOME=%1 CUPS_SERVER=%2 HOME=%3 DISPLAY=%4 QT_QPA_PLATFORM=%5 WAYLAND_DISPLAY=")
                  .arg(Quote(Dir.filePath(QStringLiteral("cfg"))), Quote(Cups.Socket), Quote(Cups.Dir.path()), display,
                       display.isEmpty() ? QString() : QStringLiteral("xcb"));
    }

    QTemporaryDir Dir;
    TAppDir App;
    cups_test::TPrivateCupsd Cups;
    mailtest::TSmtpSink Sink;
};

bool HavePdfTools()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()
        && !QStandardPaths::findExecutable(QStringLiteral("qpdf")).isEmpty();
}

// The sample note copied beside the test as lp.sht, opened in rv.
QString Przyklad(const QTemporaryDir& dir)
{
    const QString lp = dir.filePath(QStringLiteral("lp.sht"));
    EXPECT_TRUE(QFile::copy(QStringLiteral(CARV_SOURCE_DIR "/data/samples/lp-przyklad.sht"), lp));
    QFile::setPermissions(lp, QFile::ReadOwner | QFile::WriteOwner);
    return lp;
}

// Plik, "Druk graficzny (Pressdeck)": the print program prints the note on
// the default printer and ends; rv waits for it and goes on.
void DrukGraficzny(RvPane& p, TPressdeckObok& pd)
{
    p.T.Keys({"M-p"});
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("Druk graficzny (Pressdeck)"))) << p.T.Screen().toStdString();
    p.T.Keys({"g"});
    const QString text = pd.JobText();
    EXPECT_TRUE(text.contains(QStringLiteral("Zakłady Chemiczne"))) << text.toStdString() << pd.Cups.Log().toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Port Handlowy Świnoujście"))) << text.toStdString();
    QProcess check;
    check.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), pd.Job()});
    check.waitForFinished(60000);
    EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().constData();
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("LIST PRZEWOZOWY"))) << p.T.Screen().toStdString();
}

// Plik, "Wyślij pocztą (Pressdeck)...": the picture of the note to the
// address typed in rv's dialog; the print program sends it as the PDF of
// the note's name.
void Mail(RvPane& p, TPressdeckObok& pd)
{
    p.T.Keys({"M-p"});
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("Wyślij pocztą (Pressdeck)..."))) << p.T.Screen().toStdString();
    p.T.Keys({"c"});
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("Wysyłka e-mailem"))) << p.T.Screen().toStdString();
    p.T.Keys({"Space"});
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("[X] Obraz graficzny"))) << p.T.Screen().toStdString();
    p.T.Keys({"M-a"});
    p.T.Keys({"-l", QStringLiteral("odbiorca@example.com")});
    p.T.Keys({"M-t"});
    p.T.Keys({"-l", QStringLiteral("List przewozowy Łódź")});
    p.T.Keys({"Enter"});
    for (int i = 0; i < 600 && pd.Sink.MessageCount() < 1; ++i)
        QThread::msleep(100);
    ASSERT_EQ(pd.Sink.MessageCount(), 1) << p.T.Screen().toStdString();
    const QJsonObject m = mailtest::ParseWithPython(pd.Sink.Message(1));
    EXPECT_EQ(m.value(QStringLiteral("to")).toString(), QStringLiteral("odbiorca@example.com"));
    EXPECT_EQ(m.value(QStringLiteral("subject")).toString(), QStringLiteral("List przewozowy Łódź"));
    const QJsonArray a = m.value(QStringLiteral("attachments")).toArray();
    ASSERT_EQ(a.size(), 1) << QJsonDocument(m).toJson().constData();
    EXPECT_EQ(a[0].toObject().value(QStringLiteral("filename")).toString(), QStringLiteral("lp.pdf"));
    const QString pdf = pd.Dir.filePath(QStringLiteral("lp.pdf"));
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::fromBase64(a[0].toObject().value(QStringLiteral("data")).toString().toLatin1()));
    f.close();
    EXPECT_TRUE(TPressdeckObok::PdfText(pdf).contains(QStringLiteral("Zakłady Chemiczne")));
    ASSERT_TRUE(p.T.WaitUntil([](const QString& s) { return !s.contains(QStringLiteral("Wysyłka e-mailem")); }))
        << p.T.Screen().toStdString();
}

// Without a display (a terminal over ssh): the print and the mail of the
// note run the print program in batch; its preview, which needs a window,
// is refused by it and rv goes on.
TEST(RvHandover, WithoutADisplayTheRealPressdeckPrintsAndMailsTheNote)
{
    if (!HaveTmux() || !HavePdfTools())
        GTEST_SKIP() << "tmux, pdftotext or qpdf is missing";
    TPressdeckObok pd;
    const QString why = pd.StartCups();
    if (!why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    QTemporaryDir dok;
    RvPane p(Quote(Przyklad(dok)), pd.Env(QString()));
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("LIST PRZEWOZOWY"))) << p.T.Screen().toStdString();
    ASSERT_NO_FATAL_FAILURE(DrukGraficzny(p, pd));
    ASSERT_NO_FATAL_FAILURE(Mail(p, pd));
    p.T.Keys({"M-p"});
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("Podgląd wydruku (Pressdeck)"))) << p.T.Screen().toStdString();
    p.T.Keys({"l"});
    // its words in rv's error box, on rv's screen as it was: nothing the
    // print program wrote reached the terminal
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("brak ekranu (DISPLAY i WAYLAND_DISPLAY nie są"))) << p.T.Screen().toStdString();
    const QStringList rows = p.T.Screen().split(u'\n');
    ASSERT_GE(rows.size(), 30);
    EXPECT_TRUE(rows[0].startsWith(QStringLiteral("  Plik  Okno  Opcje"))) << p.T.Screen().toStdString();
    EXPECT_TRUE(rows[29].startsWith(QStringLiteral("Alt+X Koniec"))) << p.T.Screen().toStdString();
    EXPECT_TRUE(p.T.Screen().contains(QStringLiteral("Błąd"))) << p.T.Screen().toStdString();
    p.T.Keys({"Enter"});
    ASSERT_TRUE(p.T.WaitUntil([](const QString& s) {
        return !s.contains(QStringLiteral("brak ekranu")) && !s.contains(QStringLiteral("Masz otwarty program Pressdeck"));
    })) << p.T.Screen().toStdString();
    p.Quit();
}

// On a display: the preview of the note shows in the print program's
// window (the screen grabbed to pressdeck-z-rv.png beside the test), rv
// says the print program is open while it waits, and once that window
// closes rv is the user's again; the print goes out as without a display.
TEST(RvHandover, OnADisplayTheRealPressdeckShowsThePreviewOfTheNote)
{
    if (!HaveTmux() || !HavePdfTools() || !xvfb_test::TXvfbDisplay::Missing().isEmpty())
        GTEST_SKIP() << "tmux, pdftotext, qpdf, Xvfb, xdotool or import is missing";
    xvfb_test::TXvfbDisplay x;
    ASSERT_TRUE(x.Start(QStringLiteral("1024x768x24")));
    TPressdeckObok pd;
    const QString why = pd.StartCups();
    if (!why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    QTemporaryDir dok;
    RvPane p(Quote(Przyklad(dok)), pd.Env(x.Display()));
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("LIST PRZEWOZOWY"))) << p.T.Screen().toStdString();
    p.T.Keys({"M-p"});
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("Podgląd wydruku (Pressdeck)"))) << p.T.Screen().toStdString();
    p.T.Keys({"l"});
    const QString window = x.WaitForWindow(QStringLiteral("Pressdeck.*"));
    ASSERT_FALSE(window.isEmpty()) << x.Tool(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")}).toStdString();
    EXPECT_TRUE(p.T.WaitFor(QStringLiteral("Masz otwarty program Pressdeck"))) << p.T.Screen().toStdString();
    // the page of the note: white paper over most of the document area
    const QString png = QStringLiteral(CARV_BINARY_DIR "/tests/programs/rv/pressdeck-z-rv.png");
    QImage shot;
    double white = 0;
    for (int i = 0; i < 150 && white < 0.4; ++i) {
        QThread::msleep(200);
        shot = x.Screen(png);
        int w = 0, all = 0;
        for (int yy = 150; yy < 650 && yy < shot.height(); yy += 4)
            for (int xx = 100; xx < 900 && xx < shot.width(); xx += 4, ++all)
                w += shot.pixel(xx, yy) == qRgb(255, 255, 255);
        white = all ? double(w) / all : 0;
    }
    EXPECT_GE(white, 0.4) << png.toStdString();
    const QString tree = x.Tool(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")});
    EXPECT_TRUE(tree.contains(QStringLiteral("\"Pressdeck " CARVANTIS_VERSION_TEXT))) << tree.toStdString();
    // the user closes the window (the program takes SIGTERM as that): the
    // print program is the child rv waits for
    qint64 pid = 0;
    for (const QString& task : QDir(QStringLiteral("/proc/%1/task").arg(p.Pid())).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile children(QStringLiteral("/proc/%1/task/%2/children").arg(p.Pid()).arg(task));
        if (children.open(QIODevice::ReadOnly))
            if (const QByteArray c = children.readAll().trimmed(); !c.isEmpty())
                pid = c.split(' ').front().toLongLong();
    }
    ASSERT_GT(pid, 0);
    QFile exe(QStringLiteral("/proc/%1/cmdline").arg(pid));
    ASSERT_TRUE(exe.open(QIODevice::ReadOnly));
    EXPECT_TRUE(exe.readAll().contains("-view")) << "the preview's print program";
    ::kill(pid_t(pid), SIGTERM);
    ASSERT_TRUE(p.T.WaitUntil([](const QString& s) { return !s.contains(QStringLiteral("Masz otwarty program Pressdeck")); }))
        << p.T.Screen().toStdString();
    ASSERT_NO_FATAL_FAILURE(DrukGraficzny(p, pd));
    p.Quit();
}

TEST(RvProgram, HelpAndVersionPrintAndEndBeforeAnythingStarts)
{
    const TRunResult help = RunDetached({QStringLiteral("--help")});
    EXPECT_EQ(help.Status, 0);
    for (const char* s : {"/PDE:", "/PDA:", "/PDN", "/DZ", "/PU:", "/profil:", "/Mode:Admin", "UT:"})
        EXPECT_TRUE(help.Out.contains(QString::fromLatin1(s))) << s << "\n" << help.Out.toStdString();
    EXPECT_TRUE(help.Err.isEmpty());

    const TRunResult version = RunDetached({QStringLiteral("--version")});
    EXPECT_EQ(version.Status, 0);
    EXPECT_EQ(version.Out, QStringLiteral("rv " CARVANTIS_VERSION_TEXT "\n")) << "the suite's one version";
}

TEST(RvProgram, WithoutTerminalOneLineOnStandardErrorAndStatus1)
{
    const TRunResult r = RunDetached({});
    EXPECT_EQ(r.Status, 1);
    EXPECT_TRUE(r.Out.isEmpty());
    EXPECT_EQ(r.Err.count(QLatin1Char('\n')), 1) << r.Err.toStdString();
    EXPECT_TRUE(r.Err.startsWith(QStringLiteral("rv: "))) << r.Err.toStdString();
}

}  // namespace

// The administrator's repository editor on a display (rv /Mode:Admin,
// "Repozytorium obiektów..."): the window with the options tree, grabbed
// to rv-repozytorium.png beside the test, walked to the ESC/P driver, its
// font of downloadable letters and the dot editor of one letter
// (rv-repozytorium-znak.png).
TEST(RvProgram, OnADisplayTheAdministratorOpensTheRepositoryEditorAtAPrinterDriverAndTheDotEditorOfItsFont)
{
    if (!HaveTmux() || !xvfb_test::TXvfbDisplay::Missing().isEmpty())
        GTEST_SKIP() << "tmux, Xvfb, xdotool or import is missing";
    xvfb_test::TXvfbDisplay x;
    ASSERT_TRUE(x.Start(QStringLiteral("1280x900x24")));
    RvPane p(QStringLiteral("/Mode:Admin"), QStringLiteral("DISPLAY=%1 QT_QPA_PLATFORM=xcb").arg(x.Display()));
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("Alt+X Koniec"))) << p.T.Screen().toStdString();
    p.T.Keys({"M-c"});
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("Repozytorium obiektów..."))) << p.T.Screen().toStdString();
    p.T.Keys({"r"});
    const QString okno = x.WaitForWindow(QStringLiteral("Edytor repozytorium"));
    ASSERT_FALSE(okno.isEmpty()) << x.Tool(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")}).toStdString();
    QThread::msleep(800);
    // down the tree: \Aplikacja, "Druk", past "Tabele znaków" to
    // "Sterowniki", opened, and its first driver (ESCP, with its character
    // tables in CharsTableDefinition)
    x.Keys(okno, {"Down", "Right"});
    QThread::msleep(300);
    x.Type(QStringLiteral("Druk"));
    QThread::msleep(900);
    x.Keys(okno, {"Right"});
    QThread::msleep(300);
    x.Keys(okno, {"Down", "Down", "Right"});
    QThread::msleep(500);
    x.Keys(okno, {"Down"});
    QThread::msleep(1500);
    const QString png = QStringLiteral(CARV_BINARY_DIR "/tests/programs/rv/rv-repozytorium.png");
    const QImage shot = x.Screen(png);
    ASSERT_FALSE(shot.isNull());
    // the inspector beside the tree shows the driver's rows: not one colour
    QSet<QRgb> kolory;
    for (int yy = 120; yy < 200 && yy < shot.height(); yy += 2)
        for (int xx = 450; xx < 900 && xx < shot.width(); xx += 3)
            kolory.insert(shot.pixel(xx, yy));
    EXPECT_GT(kolory.size(), 2) << png.toStdString();
    // No window manager runs, so the editor stands where it opened and its
    // parts are clicked where the picture shows them.
    auto klik = [&](int xx, int yy) {
        x.Tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(xx), QString::number(yy),
                                           QStringLiteral("click"), QStringLiteral("1")});
        QThread::msleep(1200);
    };
    // the driver's downloadable characters ("..." of CharsTableDefinition):
    // one font, shown by the last part of its path
    klik(1137, 186);
    x.Screen(QStringLiteral(CARV_BINARY_DIR "/tests/programs/rv/rv-repozytorium-definicje.png"));
    // that font in the tree (Druk, "Znaki definiowane"), its characters
    // ("..." of CharInfoCollection), the letter Ł and the "..." of its
    // CharDefinition: the dot editor
    klik(203, 371);
    klik(260, 385);
    klik(781, 143);
    klik(870, 189);
    klik(781, 157);
    const QString edytor = x.WaitForWindow(QStringLiteral("TCharDefinition24x9 edytor znaku: 321: Ł"));
    ASSERT_FALSE(edytor.isEmpty()) << x.Tool(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")}).toStdString();
    QThread::msleep(800);
    const QRegularExpressionMatch gdzie = QRegularExpression(QStringLiteral("Position: (\\d+),(\\d+)"))
                                              .match(x.Tool(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), edytor}));
    ASSERT_TRUE(gdzie.hasMatch());
    // the grid of 16-pixel dots starts 12 pixels into the dialog; the
    // preview (one pixel a dot) stands 10 pixels right of it, 16 down
    const int siatkaX = gdzie.captured(1).toInt() + 12, siatkaY = gdzie.captured(2).toInt() + 12;
    const int podgladX = siatkaX + 9 * 16 + 10, podgladY = siatkaY + 16;
    const QString znakPng = QStringLiteral(CARV_BINARY_DIR "/tests/programs/rv/rv-repozytorium-znak.png");
    const QImage znak = x.Screen(znakPng);
    ASSERT_FALSE(znak.isNull());
    // Ł of the shipped font, as a printer's 24 pins lay it down
    const char* const litera[24] = {
        ".........", ".........", "##.......", "##.......", "##.......", "##.......", "##.......", "##..##...",
        "######...", "####.....", "##.......", "##.......", "##.......", "##.......", "##.......", "##.......",
        "#########", "#########", ".........", ".........", ".........", ".........", ".........", "........."};
    auto czarny = [](QRgb c) { return qGray(c) < 80; };
    QString podglad, siatka;
    for (int r = 0; r < 24; ++r) {
        for (int c = 0; c < 9; ++c) {
            podglad += czarny(znak.pixel(podgladX + c, podgladY + r)) ? u'#' : u'.';
            // the dots of the rows the scroll box shows (20 of 24)
            if (r < 20)
                siatka += czarny(znak.pixel(siatkaX + c * 16 + 8, siatkaY + r * 16 + 8)) ? u'#' : u'.';
        }
        podglad += u'\n';
        if (r < 20)
            siatka += u'\n';
    }
    QString oczekiwany, oczekiwanaSiatka;
    for (int r = 0; r < 24; ++r) {
        oczekiwany += QLatin1String(litera[r]) + u'\n';
        if (r < 20)
            oczekiwanaSiatka += QLatin1String(litera[r]) + u'\n';
    }
    EXPECT_EQ(podglad, oczekiwany) << znakPng.toStdString();
    EXPECT_EQ(siatka, oczekiwanaSiatka) << znakPng.toStdString();
    // a click sets the dot top right and the preview follows; Anuluj
    // leaves the font as it was
    klik(siatkaX + 8 * 16 + 8, siatkaY + 8);
    EXPECT_TRUE(czarny(x.Screen(znakPng).pixel(podgladX + 8, podgladY)));
    x.Keys(edytor, {"Escape"});
    bool anulowane = false;
    for (int i = 0; i < 100 && !anulowane; ++i) {
        QThread::msleep(100);
        anulowane = x.Tool(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                       QStringLiteral("--name"), QStringLiteral("edytor znaku")})
                        .trimmed()
                        .isEmpty();
    }
    ASSERT_TRUE(anulowane);
    klik(781, 157);
    ASSERT_FALSE(x.WaitForWindow(QStringLiteral("TCharDefinition24x9 edytor znaku: 321: Ł")).isEmpty());
    QThread::msleep(800);
    EXPECT_FALSE(czarny(x.Screen(znakPng).pixel(podgladX + 8, podgladY)));
    x.Keys(x.WaitForWindow(QStringLiteral("TCharDefinition24x9 edytor znaku: 321: Ł")), {"Escape"});
    QThread::msleep(800);
    // the editor closes and rv is the user's again
    x.Keys(okno, {"Escape"});
    bool zamkniete = false;
    for (int i = 0; i < 100 && !zamkniete; ++i) {
        QThread::msleep(100);
        zamkniete = x.Tool(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                       QStringLiteral("--name"), QStringLiteral("^Edytor repozytorium$")})
                        .trimmed()
                        .isEmpty();
    }
    ASSERT_TRUE(zamkniete) << png.toStdString();
    p.Quit();
}

// The calibration as a user runs it: the test page goes to the profile's
// LPT1 (a file here) through the installation's ESC/P driver, the second
// dialog starts from the margins typed in the first, and OK stores them.
TEST(RvProgram, PrinterCalibrationPrintsTheTestPageAndStoresTheTypedMargins)
{
    if (!HaveTmux())
        GTEST_SKIP() << "tmux is not installed";
    TAppDir app;
    ASSERT_TRUE(QFile::copy(QStringLiteral(RV_DRUK_DATA), app.Dir.filePath(QStringLiteral("druk.xml"))));
    TProfil profil;
    {
        // every print sheet on driver 1 and port LPT1 (words, little-endian)
        QFile dsk(profil.Dsk());
        ASSERT_TRUE(dsk.open(QIODevice::ReadWrite));
        for (int a = 0; a < 4; ++a) {
            const qint64 entry = BlokOpis(bdArkusze).Off + TBlokArkusze::Wpis(a, 0);
            dsk.seek(entry);
            dsk.write(QByteArray("\x01\x00", 2));
            dsk.seek(entry + 20);
            dsk.write(QByteArray("\x00\x00", 2));
        }
    }
    QTemporaryDir out;
    const QString lpt1 = out.filePath(QStringLiteral("lp0"));
    {
        QFile ini(profil.Ini());
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(QStringLiteral("[Druk]\nLPT1=%1\n").arg(lpt1).toUtf8());
    }
    RvPane p(QString(), app.Env(), &profil);
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("Alt+X Koniec"))) << p.T.Screen().toStdString();
    p.T.Keys({"M-p"});
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("Ustawienie drukarki..."))) << p.T.Screen().toStdString();
    p.T.Keys({"t"});
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("Test drukarki dla ustalenia górnego marginesu"))) << p.T.Screen().toStdString();
    // first page 25,50 mm, following pages 30,00 mm; then print
    p.T.Keys({"-l", "25"});
    p.T.Keys({"Tab"});
    p.T.Keys({"-l", "50"});
    p.T.Keys({"Tab"});
    p.T.Keys({"-l", "30"});
    p.T.Keys({"M-r"});
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("Wpisz odległości"))) << p.T.Screen().toStdString();
    QString s = p.T.Screen();
    EXPECT_TRUE(s.contains(QRegularExpression(QStringLiteral("Milimetry:\\s+25\\b")))) << s.toStdString();
    EXPECT_TRUE(s.contains(QRegularExpression(QStringLiteral("Setne milimetra:\\s+50\\b")))) << s.toStdString();
    QFile page(lpt1);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    QFile golden(QStringLiteral(CARV_FIXTURES_DIR "/editor/printing/testpage.prn"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    EXPECT_EQ(page.readAll(), golden.readAll());
    p.T.Keys({"Enter"});
    ASSERT_TRUE(p.T.WaitUntil([](const QString& x) { return !x.contains(QStringLiteral("Wpisz odległości")); }));
    // the stored margins come back in the first dialog (25,50 mm is 217/216 inch: 25,52 mm)
    p.T.Keys({"M-p"});
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("Ustawienie drukarki..."))) << p.T.Screen().toStdString();
    p.T.Keys({"t"});
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("Marginesy dla stron:"))) << p.T.Screen().toStdString();
    s = p.T.Screen();
    EXPECT_TRUE(s.contains(QRegularExpression(QStringLiteral("Milimetry:\\s+25\\b")))) << s.toStdString();
    EXPECT_TRUE(s.contains(QRegularExpression(QStringLiteral("Setne milimetra:\\s+52\\b")))) << s.toStdString();
    EXPECT_TRUE(s.contains(QRegularExpression(QStringLiteral("Milimetry:\\s+29\\b")))) << s.toStdString();
    p.T.Keys({"Escape"});
    ASSERT_TRUE(p.T.WaitUntil([](const QString& x) { return !x.contains(QStringLiteral("Marginesy dla stron:")); }));
    p.T.Keys({"M-x"});
    ASSERT_TRUE(p.T.WaitFor(kQuitQuestion)) << p.T.Screen().toStdString();
    p.T.Keys({"Enter"});
    // the changed parameters: saved as the standard
    ASSERT_TRUE(p.T.WaitUntil([](const QString& x) { return x.contains(QStringLiteral("EXITED")) || x.contains(QStringLiteral("standard")); }))
        << p.T.Screen().toStdString();
    if (!p.T.Screen().contains(QStringLiteral("EXITED")))
        p.T.Keys({"Enter"});
    p.ExpectEndedWith(0);
    QFile dsk(profil.Dsk());
    ASSERT_TRUE(dsk.open(QIODevice::ReadOnly));
    const QByteArray saved = dsk.readAll();
    const int margin = BlokOpis(bdMarginesyStron).Off;
    EXPECT_EQ(uint8_t(saved[margin]) | uint8_t(saved[margin + 1]) << 8, 217);
}

// With every print sheet going to a file the test page is refused: one
// message and no second dialog.
TEST(RvProgram, PrinterCalibrationRefusesTheTestPageWhenPrintsGoToAFile)
{
    if (!HaveTmux())
        GTEST_SKIP() << "tmux is not installed";
    TAppDir app;
    ASSERT_TRUE(QFile::copy(QStringLiteral(RV_DRUK_DATA), app.Dir.filePath(QStringLiteral("druk.xml"))));
    TProfil profil;
    {
        QFile dsk(profil.Dsk());
        ASSERT_TRUE(dsk.open(QIODevice::ReadWrite));
        for (int a = 0; a < 4; ++a) {
            const qint64 entry = BlokOpis(bdArkusze).Off + TBlokArkusze::Wpis(a, 0);
            dsk.seek(entry);
            dsk.write(QByteArray("\x01\x00", 2));
            dsk.seek(entry + 20);  // the port: 3 is the file
            dsk.write(QByteArray("\x03\x00", 2));
        }
    }
    RvPane p(QString(), app.Env(), &profil);
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("Alt+X Koniec"))) << p.T.Screen().toStdString();
    p.T.Keys({"M-p"});
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("Ustawienie drukarki..."))) << p.T.Screen().toStdString();
    p.T.Keys({"t"});
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("Test drukarki dla ustalenia górnego marginesu"))) << p.T.Screen().toStdString();
    p.T.Keys({"M-r"});
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("ponieważ wydruki są kierowane do pliku."))) << p.T.Screen().toStdString();
    p.T.Keys({"Enter"});
    ASSERT_TRUE(p.T.WaitUntil([](const QString& x) { return !x.contains(QStringLiteral("kierowane do pliku")); }))
        << p.T.Screen().toStdString();
    EXPECT_FALSE(p.T.Screen().contains(QStringLiteral("Wpisz odległości"))) << p.T.Screen().toStdString();
    EXPECT_FALSE(p.T.Screen().contains(QStringLiteral("Marginesy dla stron:"))) << p.T.Screen().toStdString();
    p.T.Keys({"M-x"});
    ASSERT_TRUE(p.T.WaitFor(kQuitQuestion)) << p.T.Screen().toStdString();
    p.T.Keys({"Enter"});
    ASSERT_TRUE(p.T.WaitUntil([](const QString& x) { return x.contains(QStringLiteral("EXITED")) || x.contains(QStringLiteral("standard")); }))
        << p.T.Screen().toStdString();
    if (!p.T.Screen().contains(QStringLiteral("EXITED")))
        p.T.Keys({"Enter"});
    p.ExpectEndedWith(0);
}

// "Parametry wydruku" as a user runs it: the page of the sheet kind in use
// first, the drivers' names sorted in the drop-down list, another driver
// chosen on the PKP page, OK, and "Zapisz parametry" stores its id.
TEST(RvProgram, PrintSetupShowsTheSheetPagesAndStoresTheChosenDriver)
{
    if (!HaveTmux())
        GTEST_SKIP() << "tmux is not installed";
    TAppDir app;
    ASSERT_TRUE(QFile::copy(QStringLiteral(RV_DRUK_DATA), app.Dir.filePath(QStringLiteral("druk.xml"))));
    TProfil profil;
    {
        // PKP on driver 2, the others on 1, but the last on an id the registry does not know
        QFile dsk(profil.Dsk());
        ASSERT_TRUE(dsk.open(QIODevice::ReadWrite));
        const char* ids[] = {"\x01\x00", "\x02\x00", "\x01\x00", "\x63\x00"};
        for (int a = 0; a < 4; ++a) {
            dsk.seek(BlokOpis(bdArkusze).Off + TBlokArkusze::Wpis(a, 0));
            dsk.write(QByteArray(ids[a], 2));
        }
        dsk.seek(BlokOpis(bdArkusze).Off + TBlokArkusze::Aktywny.Off);
        dsk.write(QByteArray("\x01", 1));  // PKP in use
    }
    auto driver = [&profil](int sheet) {
        QProcess get;
        get.start(QStringLiteral(RVDSK_EXE), {QStringLiteral("get"), profil.Dsk(), QStringLiteral("Arkusze.Sterownik%1").arg(sheet)});
        get.waitForFinished(30000);
        return QString::fromUtf8(get.readAllStandardOutput()).trimmed();
    };
    RvPane p(QString(), app.Env(), &profil);
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("Alt+X Koniec"))) << p.T.Screen().toStdString();
    p.T.Keys({"M-p"});
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("Ustawienia wydruku..."))) << p.T.Screen().toStdString();
    p.T.Keys({"u"});
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("Parametry wydruku"))) << p.T.Screen().toStdString();
    QString s = p.T.Screen();
    for (const char* page : {" DezadaRira ", " PKP ", " Czyste ", " Użytkownika "})
        EXPECT_TRUE(s.contains(QString::fromUtf8(page))) << page << s.toStdString();
    // the page of the sheet kind in use is shown: PKP's driver, no other page's
    EXPECT_TRUE(s.contains(QStringLiteral("Tekst bez kodów"))) << s.toStdString();
    EXPECT_FALSE(s.contains(QStringLiteral("Epson ESC/P"))) << s.toStdString();
    // the driver's drop-down list of the PKP page: the names sorted
    p.T.Keys({"Tab"});
    p.T.Keys({"Down"});
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("Epson ESC/P 2 (24 igły"))) << p.T.Screen().toStdString();
    s = p.T.Screen();
    const qsizetype epson9 = s.indexOf(QStringLiteral("Epson ESC/P (9 igieł"));
    const qsizetype epson = s.indexOf(QStringLiteral("Epson ESC/P 2 (24 igły"), epson9);
    const qsizetype tekst = s.indexOf(QStringLiteral("Tekst bez kodów"), epson);
    EXPECT_TRUE(epson9 >= 0 && epson > epson9 && tekst > epson) << s.toStdString();
    p.T.Keys({"Up"});
    p.T.Keys({"Enter"});
    ASSERT_TRUE(p.T.WaitUntil([](const QString& x) { return x.contains(QStringLiteral("Epson ESC/P 2 (24 ig")) && !x.contains(QStringLiteral("Tekst bez kodów")); }))
        << p.T.Screen().toStdString();
    p.T.Keys({"M-k"});
    ASSERT_TRUE(p.T.WaitUntil([](const QString& x) { return !x.contains(QStringLiteral("Parametry wydruku")); }))
        << p.T.Screen().toStdString();
    p.T.Keys({"M-c"});
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("Zapisz parametry"))) << p.T.Screen().toStdString();
    p.T.Keys({"z"});
    QElapsedTimer t;
    t.start();
    while (driver(2) != u"1" && t.elapsed() < 10000)
        QThread::msleep(100);
    EXPECT_EQ(driver(2), QStringLiteral("1"));
    EXPECT_EQ(driver(1), QStringLiteral("1"));
    EXPECT_EQ(driver(3), QStringLiteral("1"));
    // the unknown id showed as the first name (the 9-pin driver) and OK
    // stored that driver's id
    EXPECT_EQ(driver(4), QStringLiteral("3"));
    p.T.Keys({"M-x"});
    ASSERT_TRUE(p.T.WaitFor(kQuitQuestion)) << p.T.Screen().toStdString();
    p.T.Keys({"Enter"});
    ASSERT_TRUE(p.T.WaitUntil([](const QString& x) { return x.contains(QStringLiteral("EXITED")) || x.contains(QStringLiteral("standard")); }))
        << p.T.Screen().toStdString();
    if (!p.T.Screen().contains(QStringLiteral("EXITED")))
        p.T.Keys({"Enter"});
    p.ExpectEndedWith(0);
}

// The raw port's settings as a user edits them: a profile added, renamed
// (not added a second time), a binding refused without printers, OK writes
// rawport.ini; a profile added and then cancelled is gone.
TEST(RvProgram, RawPortSettingsRenameProfilesAndCancelDropsTheWindowsChanges)
{
    if (!HaveTmux())
        GTEST_SKIP() << "tmux is not installed";
    TAppDir app;
    {
        QFile forms(app.Dir.filePath(QStringLiteral("Rawport.dat")));
        ASSERT_TRUE(forms.open(QIODevice::WriteOnly));
        forms.write("LP\nLP*.prn\nZAL\nZal*.prn\n");
    }
    TProfil profil;
    // no CUPS server: the printer list is empty
    RvPane p(QString(), app.Env() + QStringLiteral(" CUPS_SERVER=%1").arg(Quote(profil.Folder() + QStringLiteral("/none.sock"))),
             &profil);
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("Alt+X Koniec"))) << p.T.Screen().toStdString();
    auto open = [&p] {
        p.T.Keys({"M-p"});
        ASSERT_TRUE(p.T.WaitFor(QStringLiteral("Raw Port - ustawienia..."))) << p.T.Screen().toStdString();
        p.T.Keys({"r"});
        ASSERT_TRUE(p.T.WaitFor(QStringLiteral("Tryb logowania:"))) << p.T.Screen().toStdString();
    };
    open();
    EXPECT_TRUE(p.T.Screen().contains(QStringLiteral("< Podstawowy >")));
    p.T.Keys({"M-d"});
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("Nowy profil"))) << p.T.Screen().toStdString();
    p.T.Keys({"-l", "Biuro"});
    p.T.Keys({"Enter"});
    ASSERT_TRUE(p.T.WaitUntil([](const QString& s) { return !s.contains(QStringLiteral("Nowy profil")) && s.contains(QStringLiteral("Biuro")); }))
        << p.T.Screen().toStdString();
    p.T.Keys({"M-z"});
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("Zmiana profilu"))) << p.T.Screen().toStdString();
    p.T.Keys({"-l", "Magazyn"});
    p.T.Keys({"Enter"});
    ASSERT_TRUE(p.T.WaitUntil([](const QString& s) { return !s.contains(QStringLiteral("Zmiana profilu")) && s.contains(QStringLiteral("Magazyn")); }))
        << p.T.Screen().toStdString();
    EXPECT_FALSE(p.T.Screen().contains(QStringLiteral("Biuro"))) << p.T.Screen().toStdString();
    p.T.Keys({"M-a"});
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("Dodaj powiązanie drukarki z formularzem"))) << p.T.Screen().toStdString();
    p.T.Keys({"M-k"});
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("Nie wybrano drukarki dla powiązania."))) << p.T.Screen().toStdString();
    p.T.Keys({"Enter"});
    ASSERT_TRUE(p.T.WaitUntil([](const QString& s) { return !s.contains(QStringLiteral("Nie wybrano drukarki")); }));
    p.T.Keys({"Escape"});
    ASSERT_TRUE(p.T.WaitUntil([](const QString& s) { return !s.contains(QStringLiteral("Dodaj powiązanie")); }));
    p.T.Keys({"M-k"});
    ASSERT_TRUE(p.T.WaitUntil([](const QString& s) { return !s.contains(QStringLiteral("Tryb logowania:")); }))
        << p.T.Screen().toStdString();
    QFile ini(profil.Folder() + QStringLiteral("/rawport.ini"));
    // the file is written after the window has gone from the screen
    for (int i = 0; i < 100 && !ini.exists(); ++i)
        QThread::msleep(50);
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly)) << ini.fileName().toStdString();
    const QString text = QString::fromUtf8(ini.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("Count=2"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Profil1=Magazyn"))) << text.toStdString();

    open();
    p.T.Keys({"M-d"});
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("Nowy profil"))) << p.T.Screen().toStdString();
    p.T.Keys({"-l", "Chwilowy"});
    p.T.Keys({"Enter"});
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("Chwilowy"))) << p.T.Screen().toStdString();
    p.T.Keys({"Escape"});
    ASSERT_TRUE(p.T.WaitUntil([](const QString& s) { return !s.contains(QStringLiteral("Tryb logowania:")); }));
    open();
    EXPECT_TRUE(p.T.Screen().contains(QStringLiteral("Magazyn"))) << p.T.Screen().toStdString();
    EXPECT_FALSE(p.T.Screen().contains(QStringLiteral("Chwilowy"))) << p.T.Screen().toStdString();
    p.T.Keys({"Escape"});
    ASSERT_TRUE(p.T.WaitUntil([](const QString& s) { return !s.contains(QStringLiteral("Tryb logowania:")); }));
    p.Quit();
}
