// The LP note printed from rv in a tmux pane: a workbook of three notes on
// the DezadaRira sheet with the port "~P~lik", the tools bar's "[Wydruk]"
// (command 156) asks for the file and writes the printer's bytes, which are
// the golden ones, read back as paper by the tests' own ESC/P reader, and
// render as three pages.

#include "EscpPage.h"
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
    // the golden read as paper: the consignor of two lines in its box (from
    // column 40, before the consignee's 83), the wagon number in its parts
    const TEscpPage p = CzytajEscp(bytes);
    ASSERT_TRUE(p.Bledy.isEmpty()) << p.Bledy.join(u'\n').toStdString();
    const auto n1 = p.Znajdz(QStringLiteral("Zakłady Chemiczne \"Włókniarz\" S.A."));
    const auto n2 = p.Znajdz(QStringLiteral("ul. Źródłowa 12, 90-001 Łódź"));
    EXPECT_EQ(n1.Kolumna, 40) << p.Tekst(0).toStdString();
    EXPECT_EQ(n2.Kolumna, 40) << p.Tekst(0).toStdString();
    EXPECT_GT(n2.Y, n1.Y);
    EXPECT_EQ(p.Znajdz(QStringLiteral("Port Handlowy Świnoujście Sp. z o.o.")).Y, n2.Y);
    const auto w = p.Znajdz(QStringLiteral("7812003"));
    EXPECT_EQ(w.Kolumna, 17) << p.Tekst(0).toStdString();
    EXPECT_EQ(p.TekstOd(0, w.Y, 2, 2), QStringLiteral("31"));
    // the render tool shows a page per note
    Render(QStringLiteral("lp.prn"), QStringLiteral("lp.png"), 3);
    Quit(t);
}

// A note with every line of its boxes: the consignor's sixth line, the REGON (box 1003's seventh field) on its own line at column
// 56 as typed (the nine-character option on the DezadaRira sheet), the
// consignee's sixth line at 83 and the siding (the destination's fourth
// line) at 98 in the table area; nothing of them runs into another box.
TEST_F(RvLpForm, TheRegonTheSixthLinesAndTheSidingPrintInTheirBoxes)
{
    ASSERT_NO_FATAL_FAILURE(WriteDsk(DskNaPlik()));
    TTmuxSession t(QStringLiteral("carv-lp-regon"));
    ASSERT_NO_FATAL_FAILURE(
        Open(t, QStringLiteral("lp-regon.sht"), QStringLiteral("lp.sht"), QStringLiteral("LIST PRZEWOZOWY")));
    const QByteArray bytes = Print(t, QStringLiteral("lp.prn"));
    ASSERT_NO_FATAL_FAILURE(Golden(bytes, QStringLiteral("lp-bd-regon.prn")));
    const TEscpPage p = CzytajEscp(bytes);
    ASSERT_TRUE(p.Bledy.isEmpty()) << p.Bledy.join(u'\n').toStdString();
    const std::string strona = p.Tekst(0).toStdString();
    const auto regon = p.Znajdz(QStringLiteral("471-23-45-67"));
    EXPECT_EQ(regon.Kolumna, 56) << strona;
    const auto nadawca2 = p.Znajdz(QStringLiteral("ul. Źródłowa 12, 90-001 Łódź"));
    const auto nadawca6 = p.Znajdz(QStringLiteral("Dział Wysyłek"));
    const auto odbiorca6 = p.Znajdz(QStringLiteral("Magazyn nr 6"));
    const auto bocznica = p.Znajdz(QStringLiteral("Bocznica Elewator Ewa"));
    EXPECT_EQ(nadawca6.Kolumna, 40) << strona;
    EXPECT_EQ(odbiorca6.Kolumna, 83) << strona;
    EXPECT_EQ(bocznica.Kolumna, 98) << strona;
    // top to bottom: the siding above the consignor's box, its sixth line
    // with the consignee's fifth, the consignee's sixth, then the REGON
    EXPECT_LT(bocznica.Y, nadawca2.Y) << strona;
    EXPECT_GT(nadawca6.Y, nadawca2.Y) << strona;
    EXPECT_GT(odbiorca6.Y, nadawca6.Y) << strona;
    EXPECT_GT(regon.Y, odbiorca6.Y) << strona;
    // the destination's name stays in its box, the siding not after it
    const auto stacja = p.Znajdz(QStringLiteral("Szczecin Port"));
    EXPECT_EQ(stacja.Kolumna, 103) << strona;
    EXPECT_LT(stacja.Y, bocznica.Y) << strona;
    Render(QStringLiteral("lp.prn"), QStringLiteral("lp-regon.png"), 1);
    Quit(t);
}

}  // namespace
