// The R27 list's page below its window: the counts text of the footer, the
// planned-handling box with and without extended handling, the wagon
// lines' places, and the options of its appearance per tab.

#include "SheetFixture.h"

#include "editor/printing/forms/uRvDocWykazR2xPrintBD.h"
#include "editor/processes/uRvDokR2X.h"

namespace {

class R27Sheet : public SheetTest {
protected:
    void SetUp() override
    {
        SheetTest::SetUp();
        // the program's row-count service (31 on the dot-matrix sheets)
        GlobalContainer().RegisterType<IDokR27WagonyMaksIlosc, TRvDokR27WagonyMaksIlosc>().AsSingleton();
        std::vector<TFieldSpec> s;
        for (int g : {369, 370, 431})
            Grupa(s, g, 1);
        Grupa(s, 362, 8);
        Grupa(s, 368, 40);
        Lista = Dokument(s);
        Opcje27 = IPtr<TRvDocWykazR27PrintOptions>(new TRvDocWykazR27PrintOptions(QStringLiteral("R27"), P.get()));
        Drukarka = IPtr<TDrukarkaArkusza>(new TDrukarkaArkusza(Queue.get(), Opcje27.get()));
        Fabryka = IPtr<TRvDocPrintWykazR27BellerFactory>(new TRvDocPrintWykazR27BellerFactory(
            IPtr<IRvSheetPrinter>(Drukarka.get()),
            IPtr<IRvWydrukR27BellerPrintOptions>(new TRvDocWykazR27BellerPrintOptions), nullptr));
    }
    TWidokR274 Widok() { return Params.Widok<TWidokR274>(bdWidokR274); }
    // The texts the page places at (x, y).
    QStringList Przy(int x, int y)
    {
        IPtr<IRvSheetPrintEngine> e = Fabryka->CreateEngine(Lista, IPtr<IRvPrintQueue>(Queue.get()), 0);
        auto* engine = dynamic_cast<TRvDocPrintEngine*>(e.get());
        QStringList out;
        for (int i = 0; engine && i < engine->PrintInfoList().Count(); ++i) {
            const TRvDocItemPrintInfo* it = engine->PrintInfoList().Items(i);
            if (it->PositionX() == x && it->PositionY() == y) {
                Queue->Log.clear();
                it->PrintItem()->Print();
                out << Queue->Log;
            }
        }
        return out;
    }
    TRvDokDane* Lista = nullptr;
    IPtr<TRvDocWykazR27PrintOptions> Opcje27;
    IPtr<TDrukarkaArkusza> Drukarka;
    IPtr<TRvDocPrintWykazR27BellerFactory> Fabryka;
};

// 12 wagons, 5 empty, 7 loaded; bits 0, 1, 2 of the DezadaRira options.
TEST_F(R27Sheet, TheCountsTextJoinsTheChosenCountsWithSlashes)
{
    Lista->SetStr(369, 1, 0, QStringLiteral("12"));
    Lista->SetStr(370, 1, 0, QStringLiteral("5"));
    Lista->SetStr(431, 1, 0, QStringLiteral("7"));
    const std::pair<uint16_t, const char*> rows[] = {
        {0, ""}, {1, "12"}, {4, "7"}, {2, "5"}, {5, "12/7"}, {3, "12/5"}, {7, "12/5/7"}};
    for (auto [opcje, want] : rows) {
        Widok().SetU16(TWidokR274::Opcje1, opcje);
        // an empty text is placed too
        EXPECT_EQ(Przy(510, 2750), QStringList{QStringLiteral("'L9:%1|'").arg(QLatin1String(want))}) << opcje;
    }
}

// Without extended handling lines 5-8 go under their Roman numerals, each
// only when filled; with it the lines take both columns.
TEST_F(R27Sheet, ThePlannedHandlingBox)
{
    Lista->SetStr(362, 7, 0, QStringLiteral("12:30"));
    EXPECT_EQ(Przy(340, 475), QStringList{"'L9:VII.g.|'"});
    EXPECT_EQ(Przy(440, 475), QStringList{"'R362.7:1|'"});
    EXPECT_TRUE(Przy(60, 510).isEmpty()) << "line 6 is empty";
    EXPECT_TRUE(Przy(60, 475).isEmpty());
    Widok().SetBitAt(TWidokR274::OpcjeOgolne.Off, 2, true);
    EXPECT_EQ(Przy(160, 510), QStringList{"'R362.7:1|'"});
    EXPECT_TRUE(Przy(340, 475).isEmpty());
}

// 63 and 64 tenths of a millimetre by turns; 31 lines.
TEST_F(R27Sheet, WagonLinesStepByTurns)
{
    const int want[] = {780, 843, 907, 970, 1034};
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(TRvDocPrintWykazR27BellerFactory::WierszY(n), want[n - 1]) << n;
    EXPECT_EQ(TRvDocPrintWykazR27BellerFactory::WierszY(31), 780 + 63 * 30 + 15);
}

// Fonts, attributes and spacings per tab: the blank-paper tab's single
// values for every row; a spacing that is not a number is 200.
TEST_F(R27Sheet, TheTabsOfTheAppearance)
{
    Widok().SetU16(TWidokR274::Czcionki1, 1, 3);
    Widok().SetU16(TWidokR274::Atrybuty1, 2, 3);
    Widok().SetTekst(TWidokR274::Odstepy1, QStringLiteral("abc"), 3);
    Widok().SetTekst(TWidokR274::Odstepy1, QStringLiteral("45"), 4);
    P->Arkusz = raBD;
    EXPECT_EQ(Opcje27->Czcionki(4), 1);
    EXPECT_EQ(Opcje27->Atrybuty(4), 2);
    EXPECT_EQ(Opcje27->OdstepDrukowania(4), 200);
    EXPECT_EQ(Opcje27->OdstepDrukowania(5), 45);
    EXPECT_EQ(Opcje27->Czcionki(9), 2) << "fixed Pica condensed";
    Widok().SetU16(TWidokR274::Czcionki3, 0);
    Widok().SetU16(TWidokR274::Atrybuty3, 1);
    Widok().SetTekst(TWidokR274::Odstepy3, QStringLiteral("30"));
    P->Arkusz = raClean;
    for (int n : {1, 4, 8}) {
        EXPECT_EQ(Opcje27->Czcionki(n), 0) << n;
        EXPECT_EQ(Opcje27->Atrybuty(n), 1) << n;
        EXPECT_EQ(Opcje27->OdstepDrukowania(uint16_t(n)), 30) << n;
    }
}

// Planned-handling lines 5-8 print nothing on the carrier's sheet; wagon
// lines past the 31 of the dot-matrix sheets print nothing.
TEST_F(R27Sheet, WhatTheSheetKindLeavesOut)
{
    Widok().SetU16(TWidokR274::Czcionki1, 2, 0);
    P->Arkusz = raPKP;
    EXPECT_EQ(Opcje27->GetLength(Lista, 362, 5), 0);
    P->Arkusz = raBD;
    EXPECT_EQ(Opcje27->GetLength(Lista, 362, 5), 10) << "row 1 in Pica condensed: 10 characters";
    EXPECT_EQ(Opcje27->GetLength(Lista, 368, 32), 0);
    EXPECT_NE(Opcje27->GetLength(Lista, 368, 31), 0);
}

}  // namespace
