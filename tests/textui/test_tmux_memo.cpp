// End to end in tmux at 80x25: a memo window takes typed Polish letters, its
// bottom frame shows the cursor's position, and the speed bar's clock moves.

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>

#include "TmuxSession.h"
#include <functional>
#include <unistd.h>

namespace {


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
    TTmuxSession t(QStringLiteral("carv-memo"));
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
