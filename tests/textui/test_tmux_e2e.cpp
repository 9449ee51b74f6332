// End to end in tmux: keys typed on a real terminal reach the driver program
// with the framework's codes, its screen shows Polish letters and box
// drawing, and the terminal is in its normal mode again after it ends.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

class Tmux {
public:
    Tmux() : FSocket(QStringLiteral("carv-textui-%1").arg(QCoreApplication_pid())) {}
    ~Tmux()
    {
        Run({"kill-server"});
        // tmux may leave its socket file behind.
        const QString tmp = qEnvironmentVariable("TMUX_TMPDIR", QStringLiteral("/tmp"));
        QFile::remove(QStringLiteral("%1/tmux-%2/%3").arg(tmp).arg(::getuid()).arg(FSocket));
    }

    QString Run(const QStringList& args)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("LANG", "C.UTF-8");
        env.insert("LC_ALL", "C.UTF-8");
        env.remove("TMUX");
        p.setProcessEnvironment(env);
        p.start("tmux", QStringList{"-L", FSocket, "-f", "/dev/null"} + args);
        p.waitForFinished(10000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    QString Screen() { return Run({"capture-pane", "-p", "-t", "t"}); }
    bool WaitFor(const QString& text)
    {
        for (int i = 0; i < 200; ++i) {
            if (Screen().contains(text))
                return true;
            QThread::msleep(50);
        }
        return false;
    }
    QString Flag(const char* name) { return Run({"display-message", "-p", "-t", "t", QStringLiteral("#{%1}").arg(name)}).trimmed(); }

private:
    static qint64 QCoreApplication_pid() { return qint64(::getpid()); }
    QString FSocket;
};

TEST(TmuxEndToEnd, KeysScreenAndTerminalModes)
{
    if (QStandardPaths::findExecutable("tmux").isEmpty())
        GTEST_SKIP() << "tmux is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString d = dir.path();
    const QString script = QStringLiteral(
        "stty -g > '%1/before'; '%2'; echo EXITED:$?; stty -g > '%1/after'; "
        "if cmp -s '%1/before' '%1/after'; then echo STTY-SAME; else echo STTY-DIFF; fi; sleep 60")
        .arg(d, QStringLiteral(TEXTUI_DRIVER));
    Tmux t;
    t.Run({"new-session", "-d", "-s", "t", "-x", "80", "-y", "24", "sh", "-c", script});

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
    EXPECT_EQ(t.Flag("alternate_on"), "0");
    EXPECT_EQ(t.Flag("mouse_any_flag"), "0");
    EXPECT_EQ(t.Flag("keypad_flag"), "0");
    EXPECT_EQ(t.Flag("cursor_flag"), "1");
    EXPECT_EQ(t.Flag("wrap_flag"), "1");
}

}  // namespace
