// The SMGS note, its wagon annex and the CMR note printed from rv in a tmux
// pane on each sheet kind: the sheet's entry prints with the port "~P~lik",
// the tools bar's "[Wydruk]" (command 156) asks for the file and writes the
// printer's bytes, which are the golden ones and render as a page per note.

#include "RvPrintTest.h"
#include "editor/model/uRvAppIntf.h"
#include "editor/model/uRvWidoki.h"

namespace {

struct Case {
    const char* Fixture;
    const char* Tytul;
    TRodzajWydruku Arkusz;
    const char* Golden;
    int Strony;
    // the note's form edition (1, 2: the later DezadaRira layouts)
    uint16_t Wydanie = 0;
};

class RvSmgsPrint : public RvPrintTest, public ::testing::WithParamInterface<Case> {};

TEST_P(RvSmgsPrint, Command156PrintsTheWorkbookIntoTheChosenFile)
{
    const Case& c = GetParam();
    // every entry prints into the file
    QByteArray b = DskNaPlik({0, 1, 2, 3}, int(c.Arkusz));
    TWidokSMGS(std::span<uint8_t>(reinterpret_cast<uint8_t*>(b.data()) + BlokOpis(bdWidokSMGS).Off, 996))
        .SetU16(TWidokSMGS::Inne, c.Wydanie);
    ASSERT_NO_FATAL_FAILURE(WriteDsk(b));
    ASSERT_NO_FATAL_FAILURE(StareFormularzeSMGS());

    TTmuxSession t(QStringLiteral("carv-smgs"));
    ASSERT_NO_FATAL_FAILURE(
        Open(t, kRvSheets + u'/' + QLatin1String(c.Fixture), QStringLiteral("w.sht"), QString::fromUtf8(c.Tytul), QString()));
    const QByteArray bytes = Print(t, QStringLiteral("w.prn"));
    ASSERT_NO_FATAL_FAILURE(Golden(bytes, QLatin1String(c.Golden)));
    // a form feed and the printer's reset end each sheet (12, the page
    // length, is no feed)
    EXPECT_EQ(bytes.count("\f\x1b@"), c.Strony);
    Render(QStringLiteral("w.prn"), QLatin1String(c.Golden) + QStringLiteral(".png"), 0);
    Quit(t);
}

INSTANTIATE_TEST_SUITE_P(
    Sheets, RvSmgsPrint,
    ::testing::Values(Case{"smgs-3-listy.sht", "LIST PRZEWOZOWY SMGS", raBD, "smgs-bd-3docs.prn", 3},
                      Case{"smgs-3-listy.sht", "LIST PRZEWOZOWY SMGS", raBD, "smgs-bd12-3docs.prn", 3, 2},
                      Case{"smgs-3-listy.sht", "LIST PRZEWOZOWY SMGS", raPKP, "smgs-pkp-3docs.prn", 0},
                      Case{"smgs-3-listy.sht", "LIST PRZEWOZOWY SMGS", raClean, "smgs-czysty-3docs.prn", 0},
                      Case{"smgs-3-listy.sht", "LIST PRZEWOZOWY SMGS", raUser, "smgs-user-3docs.prn", 3},
                      Case{"smgszal-3-wagony.sht", "WYKAZ WAGONÓW SMGS", raBD, "smgszal-bd.prn", 1},
                      Case{"smgszal-3-wagony.sht", "WYKAZ WAGONÓW SMGS", raPKP, "smgszal-pkp.prn", 0},
                      Case{"smgszal-3-wagony.sht", "WYKAZ WAGONÓW SMGS", raClean, "smgszal-czysty.prn", 0},
                      Case{"smgszal-3-wagony.sht", "WYKAZ WAGONÓW SMGS", raUser, "smgszal-user.prn", 1},
                      Case{"cmr-1-list.sht", "LIST PRZEWOZOWY CMR", raBD, "cmr-bd.prn", 1},
                      Case{"cmr-1-list.sht", "LIST PRZEWOZOWY CMR", raPKP, "cmr-pkp.prn", 0},
                      Case{"cmr-1-list.sht", "LIST PRZEWOZOWY CMR", raUser, "cmr-user.prn", 1}));

}  // namespace
