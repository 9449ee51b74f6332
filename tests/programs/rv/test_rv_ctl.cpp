// The CTL note and its wagon list printed from rv in a tmux pane on the
// DezadaRira sheet with the port "~P~lik": "[Wydruk]" (command 156) writes
// the printer's bytes, which are the golden ones, and the render tool shows
// them as a page each.

#include "RvPrintTest.h"

namespace {

struct TPrzypadek {
    const char* Sht;
    const char* Naglowek;
    const char* Golden;
    std::vector<const char*> Kolejno;  // texts in print order
    int Arkusz = 0;                    // the sheet kind in use
};

class RvCtlForms : public RvPrintTest, public ::testing::WithParamInterface<TPrzypadek> {};

TEST_P(RvCtlForms, Command156PrintsTheFormIntoTheChosenFile)
{
    const TPrzypadek& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(WriteDsk(DskCtl(c.Arkusz)));
    TTmuxSession t(QStringLiteral("carv-ctl"));
    ASSERT_NO_FATAL_FAILURE(Open(t, QLatin1String(c.Sht), QStringLiteral("form.sht"), QString::fromUtf8(c.Naglowek)));
    const QByteArray bytes = Print(t, QStringLiteral("form.prn"));
    ASSERT_NO_FATAL_FAILURE(Golden(bytes, QLatin1String(c.Golden)));
    qsizetype at = -1;
    for (const char* s : c.Kolejno) {
        const qsizetype next = bytes.indexOf(s, at + 1);
        EXPECT_GT(next, at) << s;
        at = std::max(at, next);
    }
    Render(QStringLiteral("form.prn"), QLatin1String(c.Golden) + QStringLiteral(".png"), 1);
    Quit(t);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, RvCtlForms,
    ::testing::Values(
        // the head, the consignor, the wagon part top to bottom
        TPrzypadek{"ctl.sht", "LIST PRZEWOZOWY CTL", "ctl-bd.prn",
                   {"Katowice Szopienice", "CTL0012", "Huta Katowice S.A.", "Uwaga 1", "31-51-6650001-5",
                    "Uwaga 7", "Dokument 1", "Uwaga 16"}},
        // twelve rows, then the tare and net sums the tab asks for
        TPrzypadek{"ctlzal12.sht", "ZAŁĄCZNIK DO LISTU PRZEWOZOWEGO CTL", "ctlzal-bd-12rows.prn",
                   {"CTL0012", "6650001", "6650012", "252780", "703800", "Jan Kowalski"}},
        // on blank paper the templates filled from the documents
        TPrzypadek{"ctl.sht", "LIST PRZEWOZOWY CTL", "ctl-czysty.prn", {}, 2},
        TPrzypadek{"ctlzal12.sht", "ZAŁĄCZNIK DO LISTU PRZEWOZOWEGO CTL", "ctlzal-czysty-12rows.prn", {}, 2}),
    [](const ::testing::TestParamInfo<TPrzypadek>& i) {
        return std::string(i.index % 2 == 0 ? "Note" : "List") + (i.param.Arkusz == 2 ? "Clean" : "");
    });

}  // namespace
