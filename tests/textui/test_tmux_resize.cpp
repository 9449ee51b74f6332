// Each demonstration program in tmux, its terminal resized smaller and
// larger: the whole screen is drawn again for the new size.

#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>
#include <gtest/gtest.h>

#include "TmuxSession.h"

namespace {

struct TResizeCase {
    const char* Name;
    QStringList Command;
    QString Ready;            // shown once the program is up
    QStringList KeysFirst;    // typed before the resizes
    QString MenuRow;          // expected at the start of row 0 (empty: none)
    QString StatusRow;        // expected at the start of the last row
    bool BackgroundRow1;      // row 1 is the desktop pattern, all of it
    QString Title;            // a framed window showing this title
    bool ClockAtRight = false;  // row 0 ends with the clock and one blank
};

// The framed window with the title: its top line, its bottom line at the
// same columns and a side line on every row between.
bool FrameWhole(const QStringList& rows, const QString& title)
{
    for (int top = 0; top < rows.size(); ++top) {
        if (!rows[top].contains(title))
            continue;
        const qsizetype left = rows[top].indexOf(u'╔');
        const qsizetype right = rows[top].indexOf(u'╗');
        if (left < 0 || right < left)
            continue;
        for (int y = top + 1; y < rows.size(); ++y) {
            const QString& r = rows[y];
            if (r.size() <= right)
                return false;
            if (r[left] == u'╚')
                return r[right] == u'╝' || r[right] == u'┘';  // or the resize corner
            if (r[left] != u'║')
                return false;
        }
    }
    return false;
}

class TmuxResize : public ::testing::TestWithParam<TResizeCase> {};

TEST_P(TmuxResize, WholeScreenAfterEachResize)
{
    if (QStandardPaths::findExecutable("tmux").isEmpty())
        GTEST_SKIP() << "tmux is not installed";
    const TResizeCase& c = GetParam();
    TTmuxSession t(QStringLiteral("carv-resize"));
    QStringList quoted;
    for (const QString& a : c.Command)
        quoted << QStringLiteral("'%1'").arg(a);
    t.Run({"new-session", "-d", "-s", "t", "-x", "80", "-y", "25", "sh", "-c",
           quoted.join(u' ') + QStringLiteral("; echo EXITED; sleep 60")});
    ASSERT_TRUE(t.WaitFor(c.Ready)) << t.Screen().toStdString();
    if (!c.KeysFirst.isEmpty()) {
        t.Keys(c.KeysFirst);
        ASSERT_TRUE(t.WaitFor(c.Title)) << t.Screen().toStdString();
    }
    for (const auto& [w, h] : {std::pair{60, 20}, std::pair{100, 30}, std::pair{80, 25}}) {
        t.Run({"resize-window", "-t", "t", "-x", QString::number(w), "-y", QString::number(h)});
        auto whole = [&](const QString& screen) {
            QStringList rows = screen.split(u'\n');
            if (rows.size() < h)
                return false;
            rows = rows.mid(0, h);
            if (!c.MenuRow.isEmpty() && !rows[0].startsWith(c.MenuRow))
                return false;
            if (!c.StatusRow.isEmpty() && !rows[h - 1].startsWith(c.StatusRow))
                return false;
            // (capture-pane drops the trailing blank)
            static const QRegularExpression clock(QStringLiteral("\\d\\d:\\d\\d$"));
            if (c.ClockAtRight && (rows[0].size() != w - 1 || !clock.match(rows[0]).hasMatch()))
                return false;
            if (c.BackgroundRow1 && rows[1] != QString(w, u'░'))
                return false;
            return FrameWhole(rows, c.Title);
        };
        EXPECT_TRUE(t.WaitUntil(whole)) << w << "x" << h << "\n" << t.Screen().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Demos, TmuxResize,
    ::testing::Values(
        TResizeCase{"menus", {TEXTUI_DEMO, TEXTUI_RESOURCE_FILE}, QStringLiteral("Alt+X Koniec F2 Nowy"),
                    {"F2"}, QStringLiteral("  Plik  Okno  Opcje"), QStringLiteral("Alt+X Koniec F2 Nowy"), true,
                    QStringLiteral(" Okno 1 ")},
        TResizeCase{"memo", {TEXTUI_MEMO_DEMO}, QStringLiteral("Notatka"), {}, QString(), QString(), true,
                    QStringLiteral(" Notatka "), true},
        TResizeCase{"dialog", {TEXTUI_DIALOG_DEMO}, QStringLiteral("Nazwa:"), {}, QString(), QString(), false,
                    QStringLiteral(" Demonstracja kontrolek ")}),
    [](const ::testing::TestParamInfo<TResizeCase>& info) { return std::string(info.param.Name); });

}  // namespace
