// The ČD Cargo note's page: right-aligned and spaced boxes, the box of two
// lines at two places, the fonts of its print settings and the appearance's
// offsets on every sheet kind.

#include "SheetFixture.h"

#include "editor/printing/forms/uRvDocNLCDCPrint.h"

namespace {

// The fixture builds a note out of groups 4001, 4027 and 4047 and chains the objects that print
// it: the options read the settings in P, the printer takes the options and the fixture's Queue,
// and the factory takes the printer. Tests fill List or the appearance first and then ask Przy
// what prints at a point, so a box is checked by its coordinates and its queue log.
class NlcdcSheet : public SheetTest {
protected:
    void SetUp() override
    {
        SheetTest::SetUp();
        std::vector<TFieldSpec> s;
        Grupa(s, 4001, 7, 14);
        Grupa(s, 4027, 1, 6);
        Grupa(s, 4047, 2);
        List = Dokument(s);
        Opcje = IPtr<TRvDocNLCDCPrintOptions>(new TRvDocNLCDCPrintOptions(QStringLiteral("NLCDC"), P.get()));
        Drukarka = IPtr<TDrukarkaArkusza>(new TDrukarkaArkusza(Queue.get(), Opcje.get()));
        Fabryka = IPtr<TRvSheetPrintNLCDCargoFactory>(new TRvSheetPrintNLCDCargoFactory(IPtr<IRvSheetPrinter>(Drukarka.get()), nullptr));
    }
    TWygladListCDCargo Widok() { return Params.Widok<TWygladListCDCargo>(bdWidokListCDCargo); }
    // The items placed at (x, y), printed.
    QStringList Przy(int x, int y)
    {
        // A new engine is built on each call, so two calls in one comparison do not share an item
        // list.
        IPtr<IRvSheetPrintEngine> e = Fabryka->CreateEngine(List, IPtr<IRvPrintQueue>(Queue.get()), 0);
        auto* engine = dynamic_cast<TRvDocPrintEngine*>(e.get());
        QStringList out;
        // With another engine type the cast gives null and the list stays empty, so a test sees a
        // wrong count instead of a crash.
        for (int i = 0; engine && i < engine->PrintInfoList().Count(); ++i) {
            const TRvDocItemPrintInfo* it = engine->PrintInfoList().Items(i);
            if (it->PositionX() == x && it->PositionY() == y) {
                // The log is cleared before each item, so each string holds the output of one
                // item. An item that logs nothing still adds an empty string: the size counts
                // items, not text.
                Queue->Log.clear();
                it->PrintItem()->Print();
                out << Queue->Log.join(u' ');
            }
        }
        return out;
    }
    TRvDokDane* List = nullptr;
    IPtr<TRvDocNLCDCPrintOptions> Opcje;
    IPtr<TDrukarkaArkusza> Drukarka;
    IPtr<TRvSheetPrintNLCDCargoFactory> Fabryka;
};

TEST_F(NlcdcSheet, TheBoxesLieWhereTheFormHasThem)
{
    List->SetStr(4001, 1, 0, QStringLiteral("12345"));
    List->SetStr(4001, 3, 0, QStringLiteral("Huta"));
    List->SetStr(4047, 1, 0, QStringLiteral("pierwsza"));
    List->SetStr(4047, 2, 0, QStringLiteral("druga"));
    // line 1 of 4001 right-aligned, lines 3-7 from Y 290 by 35
    ASSERT_EQ(Przy(830, 290).size(), 1);
    EXPECT_EQ(Przy(270, 290).size(), 1);
    EXPECT_EQ(Przy(270, 430).size(), 1) << "line 7";
    EXPECT_EQ(Przy(1715, 2780).size(), 0) << "4055 is not in this structure";
    // The test puts no text in 4027, so this counts the item placed there, not its contents.
    EXPECT_EQ(Przy(875, 1200).size(), 1) << "4027 spaced";
    // The logs are compared, not the counts, so the same line printed at both places would fail.
    EXPECT_NE(Przy(90, 1755), Przy(90, 1795)) << "4047 prints its second line at the second place";
}

TEST_F(NlcdcSheet, ThePrintSettingsAndTheOffsets)
{
    // The settings count from 0 and the options from 1, so entry 0 is read as Czcionki(1): 0x0102
    // gives 2, its low byte.
    Widok().SetU16(TWygladListCDCargo::Czcionki, 0x0102, 0);  // the low byte counts
    Widok().SetU16(TWygladListCDCargo::Czcionki, 3, 1);
    Widok().SetU16(TWygladListCDCargo::Atrybuty, 1, 1);
    Widok().SetI32(TWygladListCDCargo::OffsetX, 25);
    Widok().SetI32(TWygladListCDCargo::OffsetY, -40);
    EXPECT_EQ(Opcje->Czcionki(1), 2);
    EXPECT_EQ(Opcje->Czcionki(2), 3);
    // Entry 2 is not set here and reads as 0, while 4 and 5 below give 1 and 2 without being set
    // by this test.
    EXPECT_EQ(Opcje->Czcionki(3), 0);
    EXPECT_EQ(Opcje->Czcionki(4), 1);
    EXPECT_EQ(Opcje->Czcionki(5), 2);
    EXPECT_EQ(Opcje->Atrybuty(2), 1);
    // An index below the first entry gives 0 instead of reading outside the settings.
    EXPECT_EQ(Opcje->Atrybuty(-1), 0);
    EXPECT_EQ(Opcje->OdstepDrukowania(1), 200);
    // The offsets written through Params must come back through P, the negative one with its sign.
    TRvDocNLCDCPrinterFactoryOptions f{IPtr<IRvEffectiveDocPrintParams>(P.get())};
    for (TRodzajWydruku r : {raBD, raPKP, raClean, raUser, raGraphic}) {
        EXPECT_EQ(f.OffsetX(r), 25) << int(r);
        EXPECT_EQ(f.OffsetY(r), -40) << int(r);
    }
    EXPECT_EQ(f.SpecimenCopies(), 1);
}

}  // namespace
