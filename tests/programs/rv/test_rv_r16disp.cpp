// The R16 label and the dispositions printed from rv in a tmux pane: each
// workbook opened, "[Wydruk]" (command 156) clicked, the port "~P~lik"
// writing the printer's bytes into the file chosen, which are the golden
// ones; the render tool shows them as pages. The shared appearance dialog is
// reached from the menu and changes what the next print leaves out.

#include "RvPrintTest.h"

namespace {

// The DezadaRira and the blank-paper entries print through the ESC/P driver
// into a file.
class RvR16Disp : public RvPrintTest {
protected:
    TTmuxSession T{QStringLiteral("carv-r16disp")};
};

TEST_F(RvR16Disp, TheLabelPrintsOnBlankPaperWithTheLargeDirectionNumber)
{
    WriteDsk(DskNaPlik({0, 2}, 2));
    Open(T, QStringLiteral("r16.sht"), QStringLiteral("r16.sht"), QStringLiteral("NALEPKA KIERUNKOWA R-16"));
    const QByteArray bytes = Print(T, QStringLiteral("r16.prn"));
    Golden(bytes, QStringLiteral("r16-clean.prn"));
    // "12-34": the digits drawn in places 0, 1, 3 and 4 of the top rows,
    // place 2 as the template has it
    EXPECT_GE(bytes.indexOf("|      #      ###                    ####    #  #          |"), 0) << "the top rows";
    EXPECT_GE(bytes.indexOf("|     ###    #####                   ####       #          |"), 0) << "the bottom rows";
    EXPECT_GE(bytes.indexOf("33-80-4550123-4"), 0);
    EXPECT_GE(bytes.indexOf("19.12.2026"), 0);
    Render(QStringLiteral("r16.prn"), QStringLiteral("r16.prn.png"), 1);
    Quit(T);
}

TEST_F(RvR16Disp, TheDispositionLeavesOutEmptyRowsAndSplitsWagonNumbers)
{
    WriteDsk(DskDysp());
    Open(T, QStringLiteral("dysp3.sht"), QStringLiteral("dysp3.sht"), QStringLiteral("DYSPOZYCJA"));
    const QByteArray bytes = Print(T, QStringLiteral("dysp.prn"));
    Golden(bytes, QStringLiteral("dysp-rows125.prn"));
    for (const char* row : {" 1.", " 2.", " 5."})
        EXPECT_GE(bytes.indexOf(QByteArray("\x0f") + row), 0) << row;
    for (const char* row : {" 3.", " 4.", " 6.", " 7.", " 8.", " 9.", "10."})
        EXPECT_EQ(bytes.indexOf(QByteArray("\x0f") + row), -1) << row;
    EXPECT_GE(bytes.indexOf("3380"), 0);
    EXPECT_GE(bytes.indexOf("001/002"), 0);
    EXPECT_GE(bytes.indexOf("12 450,00"), 0) << "the price summary chosen";
    EXPECT_EQ(bytes.indexOf("168,5"), -1) << "the loaded mass not chosen";
    Render(QStringLiteral("dysp.prn"), QStringLiteral("dysp.prn.png"), 1);

    // "Wygląd dyspozycji" from the menu: all rows
    T.Keys({"M-c"});
    ASSERT_TRUE(T.WaitFor(QStringLiteral("Wygląd formularzy"))) << T.Screen().toStdString();
    T.Keys({"w"});
    ASSERT_TRUE(T.WaitFor(QStringLiteral("Dyspozycje..."))) << T.Screen().toStdString();
    T.Keys({"d"});
    ASSERT_TRUE(T.WaitFor(QStringLiteral("Wydruk tylko na czystych kartkach."))) << T.Screen().toStdString();
    // a click on "Drukuj wszystkie wiersze" (the dialog centred on 100 x 30)
    T.Keys({"-l", QStringLiteral("\x1b[<0;25;21M")});
    T.Keys({"-l", QStringLiteral("\x1b[<0;25;21m")});
    ASSERT_TRUE(T.WaitFor(QStringLiteral("(\u2219) Drukuj wszystkie wiersze"))) << T.Screen().toStdString();
    T.Keys({"M-k"});
    ASSERT_TRUE(T.WaitUntil([](const QString& s) { return !s.contains(QStringLiteral("Wygląd dyspozycji")); })) << T.Screen().toStdString();
    const QByteArray all = Print(T, QStringLiteral("dysp-all.prn"));
    for (const char* row : {" 3.", "10."})
        EXPECT_GE(all.indexOf(QByteArray("\x0f") + row), 0) << row;
    Quit(T, TPytanie::ParametryOdrzuc);
}

TEST_F(RvR16Disp, TheDispositionSetPrintsOnBlankPaper)
{
    WriteDsk(DskNaPlik({0, 2}, 0));
    Open(T, QStringLiteral("dyspzest.sht"), QStringLiteral("dyspzest.sht"), QStringLiteral("ZESTAWIENIE DYSPOZYCJI"));
    const QByteArray bytes = Print(T, QStringLiteral("zest.prn"));
    Golden(bytes, QStringLiteral("dyspzest-clean.prn"));
    EXPECT_GE(bytes.indexOf("ZESTAWIENIE DYSPOZYCJI WAGONOWYCH"), 0);
    EXPECT_GE(bytes.indexOf("Szczecin Port Centralny"), 0);
    Render(QStringLiteral("zest.prn"), QStringLiteral("zest.prn.png"), 1);
    Quit(T);
}

// The appearance dialogs of the annexes, the lists, CTL and the dispositions
// from the menu "Wygląd formularzy" (commands 2042, 2419, 2416, 2410, 2409,
// 3435, 3436, 2414): each opens with a text of its own pages.
TEST_F(RvR16Disp, TheFormAppearanceDialogsOpenFromTheMenu)
{
    WriteDsk(DskNaPlik({0, 2}, 0));
    Open(T, QStringLiteral("lpzal26.sht"), QStringLiteral("lpzal26.sht"), QStringLiteral("ZAŁĄCZNIK DO LISTU PRZEWOZOWEGO"));
    struct Case {
        const char* key;
        const char* title;
        const char* shown;
    };
    for (const Case& c : {Case{"z", "Wygląd załącznika", "Masa przesyłki"},
                          Case{"2", "Wygląd załącznika 2002", "Rubryki drukowane Picą"},
                          Case{"k", "Wygląd załącznika dla kontenerów", "Masa towaru"},
                          Case{"r", "Wygląd R27(4)", " Dodatki "},
                          Case{"8", "Wygląd R28(1)", "Tabela 2"},
                          Case{"c", "Wygląd CTL Lp", "Licz. wagon."},
                          Case{"ą", "Wygląd CTL Załącznik", "Masa nadawcy"},
                          Case{"d", "Wygląd dyspozycji", "Wydruk tylko na czystych kartkach."}}) {
        SCOPED_TRACE(c.title);
        ASSERT_NO_FATAL_FAILURE(OpenAppearance(T, QString::fromUtf8(c.key), QString::fromUtf8(c.title)));
        EXPECT_TRUE(T.WaitFor(QString::fromUtf8(c.shown))) << T.Screen().toStdString();
        ASSERT_NO_FATAL_FAILURE(CloseAppearance(T, QString::fromUtf8(c.title)));
    }
    Quit(T);
}

}  // namespace
