// End to end in tmux at 80x25: the fixture form of field editors takes
// typed digits into a masked table line and swaps the line with the next
// one on Shift+Alt+Down (an xterm modifier key through the console layer).

#include "textui/TmuxSession.h"

#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

// The text cells of a table line of the fixture form: the desktop from row
// 1, the dialog at (2,1) in it, lines
// at (2,2+i) inside it, text from the line's second cell.
QString LineCells(const QString& screen, int line)
{
    return screen.section(u'\n', 4 + line, 4 + line).mid(5, 12);
}

TEST(TmuxFields, TypedDigitsShowTheMaskAndShiftAltDownSwapsTheLine)
{
    if (QStandardPaths::findExecutable("tmux").isEmpty())
        GTEST_SKIP() << "tmux is not installed";
    TTmuxSession t(QStringLiteral("carv-fields"));
    const QString fixture = QStringLiteral(CARV_FIXTURES_DIR "/editor/processes/fields/formularz.txt");
    t.Run({"new-session", "-d", "-s", "t", "-x", "80", "-y", "25", "sh", "-c",
           QStringLiteral("'%1' '%2'; echo EXITED:$?; sleep 60").arg(QStringLiteral(RV_FIELDS_DEMO), fixture)});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Wagony w składzie"))) << t.Screen().toStdString();
    ASSERT_TRUE(t.WaitUntil([](const QString& s) { return LineCells(s, 0) == QStringLiteral("    -  -    "); }))
        << t.Screen().toStdString();

    t.Keys({"-l", QStringLiteral("123456")});
    ASSERT_TRUE(t.WaitUntil([](const QString& s) { return LineCells(s, 0) == QStringLiteral("1234-56-    "); }))
        << t.Screen().toStdString();

    t.Keys({"S-M-Down"});
    ASSERT_TRUE(t.WaitUntil([](const QString& s) { return LineCells(s, 1) == QStringLiteral("1234-56-    "); }))
        << t.Screen().toStdString();
    EXPECT_EQ(LineCells(t.Screen(), 0), QStringLiteral("    -  -    "));
    // The focus went with the text: typing goes on in the second line.
    t.Keys({"-l", QStringLiteral("78")});
    EXPECT_TRUE(t.WaitUntil([](const QString& s) { return LineCells(s, 1) == QStringLiteral("1234-56-78  "); }))
        << t.Screen().toStdString();

    t.Keys({"M-x"});
    EXPECT_TRUE(t.WaitFor(QStringLiteral("EXITED:0"))) << t.Screen().toStdString();
}

}  // namespace
