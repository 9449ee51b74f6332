// The LP note printed from rv in a tmux pane: a workbook of three notes on
// the DezadaRira sheet with the port "~P~lik", the tools bar's "[Wydruk]"
// (command 156) asks for the file and writes the printer's bytes, which are
// the golden ones and render as three pages.

#include "RvPrintTest.h"

namespace {

class RvLpForm : public RvPrintTest {};

TEST_F(RvLpForm, Command156PrintsTheThreeNotesIntoTheChosenFile)
{
    ASSERT_NO_FATAL_FAILURE(WriteDsk(DskNaPlik()));
    TTmuxSession t(QStringLiteral("carv-lp"));
    ASSERT_NO_FATAL_FAILURE(Open(t, QStringLiteral("lp3.sht"), QStringLiteral("lp3.sht"), QStringLiteral("LIST PRZEWOZOWY"),
                                 QStringLiteral(" 1:3 ")));
    const QByteArray bytes = Print(t, QStringLiteral("lp.prn"));
    ASSERT_NO_FATAL_FAILURE(Golden(bytes, QStringLiteral("lp-bd-3docs.prn")));
    // three form feeds: one page per note
    EXPECT_EQ(bytes.count('\f'), 3);
    // the render tool shows a page per note
    Render(QStringLiteral("lp.prn"), QStringLiteral("lp.png"), 3);
    Quit(t);
}

}  // namespace
