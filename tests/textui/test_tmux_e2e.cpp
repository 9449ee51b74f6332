// End to end in tmux: keys typed on a real terminal reach the driver program
// with the framework's codes, its screen shows Polish letters and box
// drawing, and the terminal is in its normal mode again after it ends.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include "TmuxSession.h"
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace {

using Tmux = TTmuxSession;

// Runs the driver in a new tmux session; after it ends the pane shows
// "EXITED:<status>" and whether the terminal's modes are those from before.
QString DriverScript(const QString& dir)
{
    return QStringLiteral(
               "stty -g > '%1/before'; '%2'; echo EXITED:$?; stty -g > '%1/after'; "
               "if cmp -s '%1/before' '%1/after'; then echo STTY-SAME; else echo STTY-DIFF; fi; sleep 60")
        .arg(dir, QStringLiteral(TEXTUI_DRIVER));
}

// The driver's process id, from its first screen.
qint64 DriverPid(Tmux& t)
{
    static const QRegularExpression re(QStringLiteral("READY PID=(\\d+)"));
    auto m = re.match(t.Screen());
    return m.hasMatch() ? m.captured(1).toLongLong() : 0;
}

// The process state letter from /proc (R, S, T for stopped…).
char ProcessState(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return '?';
    QByteArray stat = f.readAll();
    qsizetype close = stat.lastIndexOf(')');
    return close > 0 && close + 2 < stat.size() ? stat[close + 2] : '?';
}

// The terminal as the shell had it: normal screen, no mouse or keypad
// modes, cursor shown, auto-wrap on.
void ExpectTerminalRestored(Tmux& t)
{
    EXPECT_EQ(t.Flag("alternate_on"), "0");
    EXPECT_EQ(t.Flag("mouse_any_flag"), "0");
    EXPECT_EQ(t.Flag("keypad_flag"), "0");
    EXPECT_EQ(t.Flag("cursor_flag"), "1");
    EXPECT_EQ(t.Flag("wrap_flag"), "1");
}

bool HaveTmux()
{
    return !QStandardPaths::findExecutable("tmux").isEmpty();
}

TEST(TmuxEndToEnd, KeysScreenAndTerminalModes)
{
    if (!HaveTmux())
        GTEST_SKIP() << "tmux is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Tmux t(QStringLiteral("carv-textui"));
    t.Run({"new-session", "-d", "-s", "t", "-x", "80", "-y", "24", "sh", "-c", DriverScript(dir.path())});

    ASSERT_TRUE(t.WaitFor("READY")) << t.Screen().toStdString();
    const QString screen = t.Screen();
    EXPECT_TRUE(screen.contains(QStringLiteral("│Zażółć gęślą jaźń│"))) << screen.toStdString();
    EXPECT_TRUE(screen.contains(QStringLiteral("┌─────────────────┐")));
    EXPECT_TRUE(screen.contains(QStringLiteral("└─────────────────┘")));
    EXPECT_EQ(t.Flag("alternate_on"), "1");
    EXPECT_EQ(t.Flag("mouse_any_flag"), "1");

    struct { const char* Key; const char* Expect; } keys[] = {
        {"F11", "KEY 00850000 N=1"},
        {"BTab", "KEY 000F0000 N=2"},
        {"C-q", "KEY 00100011 N=3"},
        {"C-s", "KEY 001F0013 N=4"},
        {"C-c", "KEY 002E0003 N=5"},
        {"M-x", "KEY 002D0000 N=6"},
        {"Home", "KEY 00470000 N=7"},
        {"ą", "KEY 001E0105 N=8"},
    };
    for (const auto& k : keys) {
        t.Run({"send-keys", "-t", "t", k.Key});
        EXPECT_TRUE(t.WaitFor(k.Expect)) << k.Key << "\n" << t.Screen().toStdString();
    }

    // Mouse reports as the terminal sends them: a click, a double click on
    // another cell (both clicks in one write, so well within the delay) and
    // a wheel turn away from the user.
    const QString click = QStringLiteral("\x1b[<0;5;3M\x1b[<0;5;3m");
    t.Run({"send-keys", "-t", "t", "-l", QStringLiteral("\x1b[<0;7;3M\x1b[<0;7;3m")});
    EXPECT_TRUE(t.WaitFor("MOUSE 6 2 D=0 N=9")) << t.Screen().toStdString();
    t.Run({"send-keys", "-t", "t", "-l", click + click});
    EXPECT_TRUE(t.WaitFor("MOUSE 4 2 D=1 N=11")) << t.Screen().toStdString();
    t.Run({"send-keys", "-t", "t", "-l", QStringLiteral("\x1b[<64;5;3M")});
    EXPECT_TRUE(t.WaitFor("WHEEL -5 N=12")) << t.Screen().toStdString();

    t.Run({"send-keys", "-t", "t", "Escape"});
    ASSERT_TRUE(t.WaitFor("EXITED:0")) << t.Screen().toStdString();
    ASSERT_TRUE(t.WaitFor("STTY-")) << t.Screen().toStdString();
    EXPECT_TRUE(t.Screen().contains("STTY-SAME")) << t.Screen().toStdString();
    ExpectTerminalRestored(t);
}

// A signal whose default action ends the process ends it as by default, but
// only after the terminal has its modes back.
class TmuxFatalSignal : public testing::TestWithParam<int> {};

TEST_P(TmuxFatalSignal, RestoresTheTerminalThenEnds)
{
    if (!HaveTmux())
        GTEST_SKIP() << "tmux is not installed";
    const int sig = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Tmux t(QStringLiteral("carv-textui"));
    t.Run({"new-session", "-d", "-s", "t", "-x", "80", "-y", "24", "sh", "-c", DriverScript(dir.path())});
    ASSERT_TRUE(t.WaitFor("READY")) << t.Screen().toStdString();
    const qint64 pid = DriverPid(t);
    ASSERT_GT(pid, 0);
    EXPECT_EQ(t.Flag("mouse_any_flag"), "1");
    ASSERT_EQ(::kill(pid_t(pid), sig), 0);
    ASSERT_TRUE(t.WaitFor(QStringLiteral("EXITED:%1").arg(128 + sig))) << t.Screen().toStdString();
    ASSERT_TRUE(t.WaitFor("STTY-")) << t.Screen().toStdString();
    EXPECT_TRUE(t.Screen().contains("STTY-SAME")) << t.Screen().toStdString();
    ExpectTerminalRestored(t);
}

INSTANTIATE_TEST_SUITE_P(Signals, TmuxFatalSignal,
                         testing::Values(SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE, SIGSEGV, SIGRTMIN + 2),
                         [](const testing::TestParamInfo<int>& info) {
                             return info.param >= SIGRTMIN ? std::string("RealTime")
                                                           : std::string(sigabbrev_np(info.param));
                         });

// Suspend gives the shell its terminal and stops; `fg` takes raw mode back
// (keys arrive without Enter) and redraws the whole screen. An interactive
// shell with job control, as the user has it.
TEST(TmuxEndToEnd, SuspendAndContinue)
{
    if (!HaveTmux() || QStandardPaths::findExecutable("bash").isEmpty())
        GTEST_SKIP() << "tmux or bash is not installed";
    Tmux t(QStringLiteral("carv-textui"));
    t.Run({"new-session", "-d", "-s", "t", "-x", "80", "-y", "24", "env", "PS1=$ ", "bash", "--norc", "--noprofile",
           "-i"});
    ASSERT_TRUE(t.WaitFor("$")) << t.Screen().toStdString();
    // The driver alone is the job, as the editor started from the shell is.
    t.Run({"send-keys", "-t", "t", "-l", QStringLiteral("'%1'").arg(QStringLiteral(TEXTUI_DRIVER))});
    t.Run({"send-keys", "-t", "t", "Enter"});
    ASSERT_TRUE(t.WaitFor("READY")) << t.Screen().toStdString();
    const qint64 pid = DriverPid(t);
    ASSERT_GT(pid, 0);
    // As the terminal sends them: to the foreground job's process group.
    const pid_t group = ::getpgid(pid_t(pid));
    ASSERT_EQ(group, pid_t(pid));
    auto waitStopped = [&] {
        for (int i = 0; i < 100 && ProcessState(pid) != 'T'; ++i)
            QThread::msleep(50);
        return ProcessState(pid) == 'T';
    };

    ASSERT_EQ(::kill(-group, SIGTSTP), 0);
    ASSERT_TRUE(waitStopped());
    EXPECT_TRUE(t.WaitFor("Stopped")) << t.Screen().toStdString();
    ExpectTerminalRestored(t);

    t.Run({"send-keys", "-t", "t", "fg", "Enter"});
    EXPECT_TRUE(t.WaitFor(QStringLiteral("│Zażółć gęślą jaźń│"))) << t.Screen().toStdString();
    EXPECT_EQ(t.Flag("alternate_on"), "1");
    EXPECT_EQ(t.Flag("mouse_any_flag"), "1");
    t.Run({"send-keys", "-t", "t", "F11"});
    EXPECT_TRUE(t.WaitFor("KEY 00850000 N=1")) << t.Screen().toStdString();

    // A stop the program cannot see (SIGSTOP): the shell puts its own modes
    // on the terminal, continuing takes raw mode back all the same.
    ASSERT_EQ(::kill(-group, SIGSTOP), 0);
    ASSERT_TRUE(waitStopped());
    EXPECT_TRUE(t.WaitFor("Stopped")) << t.Screen().toStdString();
    t.Run({"send-keys", "-t", "t", "fg", "Enter"});
    // The old picture never left the screen (the program could not restore
    // it): only the full redraw, which wipes the shell's "Stopped" line,
    // shows that the program runs again in its own modes. A key sent before
    // that would meet the shell's modes.
    auto redrawn = [&] {
        for (int i = 0; i < 200; ++i) {
            const QString screen = t.Screen();
            if (screen.contains(QStringLiteral("│Zażółć gęślą jaźń│")) && !screen.contains(QStringLiteral("Stopped")))
                return true;
            QThread::msleep(50);
        }
        return false;
    };
    EXPECT_TRUE(redrawn()) << t.Screen().toStdString();
    t.Run({"send-keys", "-t", "t", "F11"});
    EXPECT_TRUE(t.WaitFor("KEY 00850000 N=2")) << t.Screen().toStdString();

    t.Run({"send-keys", "-t", "t", "Escape"});
    for (int i = 0; i < 100 && ::kill(pid_t(pid), 0) == 0 && ProcessState(pid) != 'Z'; ++i)
        QThread::msleep(50);
    t.Run({"send-keys", "-t", "t", "-l", "echo DONE:$?"});
    t.Run({"send-keys", "-t", "t", "Enter"});
    EXPECT_TRUE(t.WaitFor("DONE:0")) << t.Screen().toStdString();
    ExpectTerminalRestored(t);
}

// The child process of `parent` (the program the pane's shell runs).
qint64 ChildOf(qint64 parent)
{
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& e : entries) {
        bool ok = false;
        const qint64 pid = e.toLongLong(&ok);
        if (!ok)
            continue;
        QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray stat = f.readAll();
        const QList<QByteArray> rest = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
        if (rest.size() > 1 && rest[1].toLongLong() == parent)
            return pid;
    }
    return 0;
}

// The line of the screen that holds `text`.
QString LineWith(const QString& screen, const QString& text)
{
    for (const QString& line : screen.split(u'\n'))
        if (line.contains(text))
            return line;
    return QString();
}

// The demonstration program: menu bar and status line from the resource
// file, numbered windows, Alt+digit, tiling from the menu, and SIGHUP ends
// it through the quit command with the terminal restored.
TEST(TmuxEndToEnd, DemonstrationProgram)
{
    if (!HaveTmux())
        GTEST_SKIP() << "tmux is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString script = QStringLiteral(
        "stty -g > '%1/before'; '%2' '%3'; echo EXITED:$?; stty -g > '%1/after'; "
        "if cmp -s '%1/before' '%1/after'; then echo STTY-SAME; else echo STTY-DIFF; fi; sleep 60")
        .arg(dir.path(), QStringLiteral(TEXTUI_DEMO), QStringLiteral(TEXTUI_RESOURCE_FILE));
    Tmux t(QStringLiteral("carv-textui"));
    t.Run({"new-session", "-d", "-s", "t", "-x", "80", "-y", "25", "sh", "-c", script});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Plik  Okno  Opcje"))) << t.Screen().toStdString();
    EXPECT_TRUE(t.WaitFor(QStringLiteral("Alt+X Koniec F2 Nowy"))) << t.Screen().toStdString();
    for (int i = 0; i < 3; ++i)
        t.Run({"send-keys", "-t", "t", "F2"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral(" Okno 3 "))) << t.Screen().toStdString();
    QString top = LineWith(t.Screen(), QStringLiteral(" Okno 3 "));
    EXPECT_TRUE(top.contains(QStringLiteral("╔═[■]═"))) << top.toStdString();
    EXPECT_TRUE(top.contains(QStringLiteral("═3═[↑]═╗"))) << top.toStdString();

    t.Run({"send-keys", "-t", "t", "M-2"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("═ Okno 2 ═"))) << t.Screen().toStdString();
    EXPECT_TRUE(LineWith(t.Screen(), QStringLiteral(" Okno 2 ")).contains(QStringLiteral("[■]")));

    // Window menu, "Sąsiadująco": every window shows its title.
    t.Run({"send-keys", "-t", "t", "M-o"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Sąsiadująco"))) << t.Screen().toStdString();
    t.Run({"send-keys", "-t", "t", "s"});
    bool tiled = false;
    for (int i = 0; i < 100 && !tiled; ++i) {
        const QString screen = t.Screen();
        tiled = screen.contains(QStringLiteral(" Okno 1 ")) && screen.contains(QStringLiteral(" Okno 2 "))
             && screen.contains(QStringLiteral(" Okno 3 ")) && !screen.contains(QStringLiteral("Sąsiadująco"));
        if (!tiled)
            QThread::msleep(50);
    }
    EXPECT_TRUE(tiled) << t.Screen().toStdString();

    const qint64 pid = ChildOf(t.Flag("pane_pid").toLongLong());
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(pid_t(pid), SIGHUP), 0);
    ASSERT_TRUE(t.WaitFor("EXITED:0")) << t.Screen().toStdString();
    ASSERT_TRUE(t.WaitFor("STTY-")) << t.Screen().toStdString();
    EXPECT_TRUE(t.Screen().contains("STTY-SAME")) << t.Screen().toStdString();
    ExpectTerminalRestored(t);
}

// The shell command in the demonstration program: the terminal is handed
// to the user's shell (normal screen, line editing), the shell's output shows,
// and leaving the shell brings the whole screen back with the keys working.
TEST(TmuxEndToEnd, ShellCommandRunsTheUsersShell)
{
    if (!HaveTmux())
        GTEST_SKIP() << "tmux is not installed";
    const QString script = QStringLiteral("SHELL=/bin/sh PS1='powloka$ ' '%1' '%2'; echo EXITED:$?; sleep 60")
                               .arg(QStringLiteral(TEXTUI_DEMO), QStringLiteral(TEXTUI_RESOURCE_FILE));
    Tmux t(QStringLiteral("carv-textui"));
    t.Run({"new-session", "-d", "-s", "t", "-x", "80", "-y", "25", "sh", "-c", script});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Alt+X Koniec F2 Nowy"))) << t.Screen().toStdString();
    t.Keys({"M-d"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("powloka$"))) << t.Screen().toStdString();
    EXPECT_TRUE(t.Screen().contains(QStringLiteral("Type EXIT to return..."))) << t.Screen().toStdString();
    EXPECT_EQ(t.Flag("alternate_on"), "0") << "the shell has the normal screen";
    t.Keys({"-l", "echo WYNIK-$((6*7))"});
    t.Keys({"Enter"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("WYNIK-42"))) << t.Screen().toStdString();
    t.Keys({"-l", "exit"});
    t.Keys({"Enter"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Plik  Okno  Opcje"))) << t.Screen().toStdString();
    EXPECT_TRUE(t.WaitFor(QStringLiteral("Alt+X Koniec F2 Nowy"))) << t.Screen().toStdString();
    EXPECT_EQ(t.Flag("alternate_on"), "1");
    EXPECT_FALSE(t.Screen().contains(QStringLiteral("WYNIK-42"))) << "the program's screen, whole";
    t.Keys({"F2"});
    EXPECT_TRUE(t.WaitFor(QStringLiteral(" Okno 1 "))) << t.Screen().toStdString();
    t.Keys({"M-x"});
    EXPECT_TRUE(t.WaitFor(QStringLiteral("EXITED:0"))) << t.Screen().toStdString();
    ExpectTerminalRestored(t);
}

}  // namespace

namespace {

// Copying in an input line reaches the terminal's clipboard: tmux (with
// set-clipboard on) takes the OSC 52 text into its paste buffer with every
// Polish letter, and pasting in the program gives the text back.
TEST(TmuxEndToEnd, CopyReachesTheTerminalClipboard)
{
    if (!HaveTmux())
        GTEST_SKIP() << "tmux is not installed";
    Tmux t(QStringLiteral("carv-textui"));
    const QString script = QStringLiteral("'%1'; echo EXITED:$?; sleep 60").arg(QStringLiteral(TEXTUI_DIALOG_DEMO));
    t.Run({"new-session", "-d", "-s", "t", "-x", "80", "-y", "25", "sh", "-c", script});
    t.Run({"set-option", "-g", "set-clipboard", "on"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Nazwa:"))) << t.Screen().toStdString();
    const QString text = QStringLiteral("Karta 100% zł");
    t.Keys({"-l", text});
    ASSERT_TRUE(t.WaitFor(text)) << t.Screen().toStdString();
    t.Keys({"S-Home"});
    t.Keys({"C-c"});
    bool copied = false;
    for (int i = 0; i < 200 && !copied; ++i) {
        copied = t.Run({"show-buffer"}) == text;
        if (!copied)
            QThread::msleep(50);
    }
    EXPECT_TRUE(copied) << t.Run({"show-buffer"}).toStdString();
    // Paste after the text: it is there twice.
    t.Keys({"End"});
    t.Keys({"C-v"});
    EXPECT_TRUE(t.WaitFor(text + text)) << t.Screen().toStdString();
}

// The dialogs' demonstration: the four-page dialog opens, Tab moves the
// focus (the cursor follows it), Polish letters typed show in the input
// line, and OK prints the data record.
TEST(TmuxEndToEnd, DialogDemonstration)
{
    if (!HaveTmux())
        GTEST_SKIP() << "tmux is not installed";
    Tmux t(QStringLiteral("carv-textui"));
    const QString script = QStringLiteral("'%1'; echo EXITED:$?; sleep 60").arg(QStringLiteral(TEXTUI_DIALOG_DEMO));
    t.Run({"new-session", "-d", "-s", "t", "-x", "80", "-y", "25", "sh", "-c", script});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Demonstracja kontrolek"))) << t.Screen().toStdString();
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Nazwa:"))) << t.Screen().toStdString();
    auto cursor = [&] { return t.Flag("cursor_x") + "," + t.Flag("cursor_y"); };
    // Waits until the cursor stands somewhere else than `from` and stays
    // there: while a view redraws on a loaded machine the cursor passes by
    // the places it writes.
    auto cursorMoved = [&](const QString& from) {
        for (int i = 0; i < 200; ++i) {
            const QString now = cursor();
            if (now != from) {
                QThread::msleep(150);
                if (cursor() == now)
                    return now;
                continue;
            }
            QThread::msleep(50);
        }
        return from;
    };
    auto send = [&](const QStringList& keys) { t.Run(QStringList{"send-keys", "-t", "t"} + keys); };

    const QString nameAt = cursor();
    send({"-l", QStringLiteral("Zażółć")});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Zażółć"))) << t.Screen().toStdString();
    // the cursor stands after the sixth letter once every key was taken
    const QString typedAt = QStringLiteral("%1,%2").arg(nameAt.section(',', 0, 0).toInt() + 6).arg(nameAt.section(',', 1));
    for (int i = 0; i < 200 && cursor() != typedAt; ++i)
        QThread::msleep(50);
    ASSERT_EQ(cursor(), typedAt) << t.Screen().toStdString();
    send({"Tab"});
    const QString countAt = cursorMoved(typedAt);
    EXPECT_NE(countAt, typedAt) << "Tab moves to the count";
    EXPECT_EQ(countAt.section(',', 1).toInt(), typedAt.section(',', 1).toInt() + 2) << "two rows below the name";
    send({"-l", "42"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("42"))) << t.Screen().toStdString();

    // Page two: the radio buttons and check boxes.
    send({"C-Right"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Rodzaj:"))) << t.Screen().toStdString();
    EXPECT_FALSE(t.Screen().contains(QStringLiteral("Zażółć"))) << "the first page is hidden";
    const QString tabsAt = cursorMoved(countAt);
    send({"Tab"});
    const QString radioAt = cursorMoved(tabsAt);
    send({"Down"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("( ) LP"))) << t.Screen().toStdString();
    send({"Tab"});
    cursorMoved(radioAt);
    send({"Space"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("[X] Wydruk"))) << t.Screen().toStdString();

    // Page three: the list of stations.
    send({"C-Right"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Stacje:"))) << t.Screen().toStdString();
    const QString tabs2 = cursor();
    send({"Tab"});
    const QString listAt = cursorMoved(tabs2);
    send({"-l", QStringLiteral("ł")});
    cursorMoved(listAt);  // the search found "Łódź"
    // Page four: the combo box.
    send({"C-Right"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Język:"))) << t.Screen().toStdString();
    ASSERT_TRUE(t.WaitFor(QStringLiteral("polski"))) << t.Screen().toStdString();
    const QString tabs3 = cursor();
    send({"Tab"});
    const QString comboAt = cursorMoved(tabs3);
    send({"Down"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("rosyjski"))) << "the drop-down list\n" << t.Screen().toStdString();
    const QString dropAt = cursorMoved(comboAt);
    send({"Down"});
    cursorMoved(dropAt);
    send({"Enter"});
    bool chosen = false;
    for (int i = 0; i < 200 && !chosen; ++i) {
        const QString screen = t.Screen();
        chosen = screen.contains(QStringLiteral("niemiecki")) && !screen.contains(QStringLiteral("rosyjski"));
        if (!chosen)
            QThread::msleep(50);
    }
    ASSERT_TRUE(chosen) << t.Screen().toStdString();
    send({"Enter"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("END"))) << t.Screen().toStdString();

    QString hex;
    for (const QString& line : t.Run({"capture-pane", "-p", "-J", "-t", "t"}).split(u'\n'))
        if (line.startsWith(QStringLiteral("HEX ")))
            hex += line.mid(4).trimmed();
    const QString expected = QStringLiteral(
        "0300"                                                             // page control: the fourth page
        "06" "5a61bff3b3e6" "000000000000000000000000000000000000000000000000"  // name: cp1250
        "2a000000"                                                         // count 42
        "0100"                                                             // kind: CIM
        "0100"                                                             // options: Wydruk
        "0000000000000000" "02000000" "00000000"                           // stations: Łódź
        "0100"                                                             // language: niemiecki
        "03000000" "300030003500");                                        // marks "005"
    EXPECT_EQ(hex, expected) << t.Screen().toStdString();
    EXPECT_TRUE(t.WaitFor("EXITED:0")) << t.Screen().toStdString();
}

}  // namespace
