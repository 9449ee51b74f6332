// End to end in tmux at 80x25: a memo window takes typed Polish letters, its
// bottom frame shows the cursor's position, and the speed bar's clock moves.

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>
#include <functional>
#include <unistd.h>

namespace {

class MemoTmux {
public:
    MemoTmux() : FSocket(QStringLiteral("carv-memo-%1").arg(qint64(::getpid()))) {}
    ~MemoTmux() { Run({"kill-server"}); }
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
    // Polls the screen until the condition holds (up to 20 s).
    bool WaitUntil(const std::function<bool(const QString&)>& ok)
    {
        for (int i = 0; i < 400; ++i) {
            if (ok(Screen()))
                return true;
            QThread::msleep(50);
        }
        return false;
    }
    bool WaitFor(const QString& text)
    {
        return WaitUntil([&](const QString& s) { return s.contains(text); });
    }
    void Keys(const QStringList& keys) { Run(QStringList{"send-keys", "-t", "t"} + keys); }

private:
    QString FSocket;
};

QString Clock(const QString& screen)
{
    static const QRegularExpression re(QStringLiteral("(\\d\\d:\\d\\d)\\s*$"));
    const QString first = screen.section(u'\n', 0, 0);
    const auto m = re.match(first);
    return m.hasMatch() ? m.captured(1) : QString();
}

TEST(TmuxMemo, TypingPositionAndClock)
{
    if (QStandardPaths::findExecutable("tmux").isEmpty())
        GTEST_SKIP() << "tmux is not installed";
    MemoTmux t;
    t.Run({"new-session", "-d", "-s", "t", "-x", "80", "-y", "25", "sh", "-c",
           QStringLiteral("'%1'; echo EXITED:$?; sleep 60").arg(QStringLiteral(TEXTUI_MEMO_DEMO))});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Koniec Notatka"))) << t.Screen().toStdString();
    ASSERT_TRUE(t.WaitFor(QStringLiteral(" 1:1 "))) << t.Screen().toStdString();

    t.Keys({"-l", QStringLiteral("Zażółć gęślą")});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Zażółć gęślą"))) << t.Screen().toStdString();
    EXPECT_TRUE(t.WaitFor(QStringLiteral(" 1:13 "))) << t.Screen().toStdString();
    t.Keys({"Enter"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral(" 2:1 "))) << t.Screen().toStdString();
    t.Keys({"-l", QStringLiteral("jaźń")});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("jaźń"))) << t.Screen().toStdString();
    const QString screen = t.Screen();
    EXPECT_TRUE(screen.contains(QStringLiteral("═ 2:5 ═"))) << screen.toStdString();
    // Ctrl+Q S: back to the line start.
    t.Keys({"C-q"});
    t.Keys({"s"});
    EXPECT_TRUE(t.WaitFor(QStringLiteral(" 2:1 "))) << t.Screen().toStdString();

    // The clock (one minute per second here) shows another time soon.
    const QString first = Clock(t.Screen());
    ASSERT_FALSE(first.isEmpty()) << t.Screen().toStdString();
    EXPECT_TRUE(t.WaitUntil([&](const QString& s) {
        const QString now = Clock(s);
        return !now.isEmpty() && now != first;
    })) << t.Screen().toStdString();

    t.Keys({"M-x"});
    EXPECT_TRUE(t.WaitFor(QStringLiteral("EXITED:0"))) << t.Screen().toStdString();
}

}  // namespace
