// Plik - Drukuj wszystkie in a tmux pane: every form window prints its
// current document in turn, the same bytes its own "[Druk 1]" prints.

#include "RvPrintTest.h"

namespace {

class RvPrintAll : public RvPrintTest {};

TEST_F(RvPrintAll, EveryFormWindowPrintsItsCurrentDocument)
{
    ASSERT_NO_FATAL_FAILURE(WriteDsk(DskNaPlik()));
    TTmuxSession t(QStringLiteral("carv-printall"));
    ASSERT_NO_FATAL_FAILURE(Open(t, QStringLiteral("lp3.sht"), QStringLiteral("lp3.sht"), QStringLiteral("LIST PRZEWOZOWY"),
                                 QStringLiteral(" 1:3 ")));
    // "[Druk 1]" on the tools bar: the current note
    t.Keys({"-l", QStringLiteral("\x1b[<0;30;3M")});
    t.Keys({"-l", QStringLiteral("\x1b[<0;30;3m")});
    const QByteArray one = PrintInto(t, QStringLiteral("druk1.prn"));
    ASSERT_FALSE(one.isEmpty());
    EXPECT_EQ(one.count('\f'), 1);
    t.Keys({"M-p"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Drukuj wszystkie"))) << t.Screen().toStdString();
    t.Keys({"d"});
    const QByteArray all = PrintInto(t, QStringLiteral("wszystkie.prn"));
    EXPECT_EQ(all, one);
    Quit(t);
}

}  // namespace
