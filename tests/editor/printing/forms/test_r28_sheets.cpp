// The R28 list's page below its window: the counts text of the footer, the
// planned-handling box with and without extended handling, the wagon lines
// (as many as the structure gives the wagon number, seven a form), and the
// options of its appearance per tab.

#include "SheetFixture.h"

#include "editor/printing/forms/uRvDocWykazR2xPrintBD.h"

namespace {

class R28Sheet : public SheetTest {
protected:
    void SetUp() override
    {
        SheetTest::SetUp();
        std::vector<TFieldSpec> s;
        for (int g : {469, 470, 472})
            Grupa(s, g, 1);
        Grupa(s, 352, 8);
        Grupa(s, 450, 5, 12);
        // a column longer than the wagon-number group
        Grupa(s, 461, 8);
        Lista = Dokument(s);
        Opcje28 = IPtr<TRvDocWykazR28PrintOptions>(new TRvDocWykazR28PrintOptions(QStringLiteral("R28"), P.get()));
        Drukarka = IPtr<TDrukarkaArkusza>(new TDrukarkaArkusza(Queue.get(), Opcje28.get()));
        Fabryka = IPtr<TRvDocPrintWykazR28BellerFactory>(new TRvDocPrintWykazR28BellerFactory(
            IPtr<IRvSheetPrinter>(Drukarka.get()),
            IPtr<IRvWydrukR28BellerPrintOptions>(new TRvDocWykazR28BellerPrintOptions), nullptr));
    }
    TWidokR28 Widok() { return Params.Widok<TWidokR28>(bdWidokR28); }
    // The texts the page places at (x, y).
    QStringList Przy(int x, int y, int strona = 0)
    {
        IPtr<IRvSheetPrintEngine> e = Fabryka->CreateEngine(Lista, IPtr<IRvPrintQueue>(Queue.get()), strona);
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
    IPtr<TRvDocWykazR28PrintOptions> Opcje28;
    IPtr<TDrukarkaArkusza> Drukarka;
    IPtr<TRvDocPrintWykazR28BellerFactory> Fabryka;
};

// 12 wagons, 5 empty, 7 loaded; bits 0, 1, 2 of the DezadaRira options; the
// extended-handling and BDO bits leave the counts alone.
TEST_F(R28Sheet, TheCountsTextJoinsTheChosenCountsWithSlashes)
{
    Lista->SetStr(469, 1, 0, QStringLiteral("12"));
    Lista->SetStr(470, 1, 0, QStringLiteral("5"));
    Lista->SetStr(472, 1, 0, QStringLiteral("7"));
    const std::pair<uint16_t, const char*> rows[] = {{0, ""},     {1, "12"},     {4, "7"},  {2, "5"},
                                                     {5, "12/7"}, {3, "12/5"}, {7, "12/5/7"}, {0x18 | 4, "7"}};
    for (auto [opcje, want] : rows) {
        Widok().SetU16(TWidokR28::Opcje1, opcje);
        // an empty text is placed too
        EXPECT_EQ(Przy(480, 1220), QStringList{QStringLiteral("'L10:%1|'").arg(QLatin1String(want))}) << opcje;
    }
}

// Without extended handling lines 5-8 go under their Roman numerals, each
// only when filled; "Obsługi rozszerzone" (bit 3) puts the lines in both
// columns; "Nadruk: Rejestr BDO" (bit 4) adds its label.
TEST_F(R28Sheet, ThePlannedHandlingBoxAndTheRegisterLabel)
{
    Lista->SetStr(352, 7, 0, QStringLiteral("12:30"));
    EXPECT_EQ(Przy(330, 475), QStringList{"'L10:VII.g.|'"});
    EXPECT_EQ(Przy(430, 475), QStringList{"'R352.7:1|'"});
    EXPECT_TRUE(Przy(70, 510).isEmpty()) << "line 6 is empty";
    EXPECT_TRUE(Przy(70, 475).isEmpty());
    EXPECT_TRUE(Przy(150, 250).isEmpty());
    Widok().SetU16(TWidokR28::Opcje1, 0x18);
    EXPECT_EQ(Przy(170, 510), QStringList{"'R352.7:1|'"});
    EXPECT_TRUE(Przy(330, 475).isEmpty());
    EXPECT_EQ(Przy(150, 250), QStringList{"'L10:Rejestr BDO:|'"});
}

// Lines step 64 tenths of a millimetre; the wagon-number group has five
// lines, so line 6 of a longer column is not placed.
TEST_F(R28Sheet, WagonLinesFollowTheWagonNumberGroup)
{
    for (int n = 1; n <= 8; ++n)
        Lista->SetStr(461, n, 0, QStringLiteral("w%1").arg(n));
    EXPECT_EQ(TRvDocPrintWykazR28BellerFactory::WierszY(2), 844);
    EXPECT_EQ(Przy(1265, 780), QStringList{"'R461.1:10|'"});
    EXPECT_EQ(Przy(1265, 780 + 4 * 64), QStringList{"'R461.5:10|'"});
    EXPECT_TRUE(Przy(1265, 780 + 5 * 64).isEmpty());
}

// The six-inch form holds seven wagon lines above its counts (line 8 would
// stand at Y 1228). With 20 rows, rows 8-20 go on further forms, seven a
// form from Y 780 again; a form prints while it or a later one holds a row,
// so a filled row 16 behind empty rows 8-14 still reaches paper.
TEST_F(R28Sheet, RowsPastTheSeventhGoOnFurtherFormsNeverBelowTheCounts)
{
    std::vector<TFieldSpec> s;
    Grupa(s, 450, 20, 12);
    Grupa(s, 461, 20);
    Grupa(s, 473, 20);
    Lista = Dokument(s);
    TRvSheetPrintPageInfoR28 formy;
    for (int n = 1; n <= 7; ++n)
        Lista->SetStr(461, n, 0, QStringLiteral("w%1").arg(n));
    EXPECT_TRUE(formy.PrintPage(Lista, 1));
    EXPECT_FALSE(formy.PrintPage(Lista, 2)) << "empty rows 8-20 make no second form";
    EXPECT_EQ(formy.LastPrintedPage(Lista), 1);
    EXPECT_EQ(Przy(1265, 780 + 6 * 64), QStringList{"'R461.7:10|'"});
    EXPECT_TRUE(Przy(1265, 780 + 7 * 64).isEmpty()) << "no line at or below the counts";
    EXPECT_TRUE(Przy(1710, 780 + 7 * 64 + 18).isEmpty());

    Lista->SetStr(473, 16, 0, QStringLiteral("uwaga"));
    EXPECT_TRUE(formy.PrintPage(Lista, 2)) << "form 2 prints so that form 3 is reached";
    EXPECT_TRUE(formy.PrintPage(Lista, 3));
    EXPECT_FALSE(formy.PrintPage(Lista, 4));
    // row 16 is the second line of form 3; form 3 ends with row 20
    EXPECT_EQ(Przy(1710, 844 + 18, 2), QStringList{"'R473.16:10|'"});
    EXPECT_EQ(Przy(1265, 780, 1), QStringList{"'R461.8:10|'"});
    EXPECT_EQ(Przy(1265, 780 + 5 * 64, 2), QStringList{"'R461.20:10|'"});
    EXPECT_TRUE(Przy(1265, 780 + 6 * 64, 2).isEmpty());
    // every form is a whole notice: header and counts again
    EXPECT_EQ(Przy(480, 1220, 2).size(), 1);
}

// Fonts, attributes and spacings per tab; rows 8-10 fixed; the blank-paper
// tab's single values for every row; offsets only on the DezadaRira sheet.
TEST_F(R28Sheet, TheTabsOfTheAppearance)
{
    Widok().SetU16(TWidokR28::Czcionki1, 1, 4);
    Widok().SetU16(TWidokR28::Atrybuty1, 2, 4);
    Widok().SetTekst(TWidokR28::Odstepy1, QStringLiteral("abc"), 4);
    Widok().SetTekst(TWidokR28::Odstepy1, QStringLiteral("45"), 5);
    P->Arkusz = raBD;
    EXPECT_EQ(Opcje28->Czcionki(5), 1);
    EXPECT_EQ(Opcje28->Atrybuty(5), 2);
    EXPECT_EQ(Opcje28->OdstepDrukowania(5), 200);
    EXPECT_EQ(Opcje28->OdstepDrukowania(6), 45);
    EXPECT_EQ(Opcje28->Czcionki(8), 0) << "fixed Pica";
    EXPECT_EQ(Opcje28->Czcionki(9), 1) << "fixed Elite";
    EXPECT_EQ(Opcje28->Czcionki(10), 2) << "fixed Pica condensed";
    Widok().SetU16(TWidokR28::Czcionki3, 0);
    Widok().SetU16(TWidokR28::Atrybuty3, 1);
    Widok().SetTekst(TWidokR28::Odstepy3, QStringLiteral("30"));
    P->Arkusz = raClean;
    for (int n : {1, 5, 7}) {
        EXPECT_EQ(Opcje28->Czcionki(n), 0) << n;
        EXPECT_EQ(Opcje28->Atrybuty(n), 1) << n;
        EXPECT_EQ(Opcje28->OdstepDrukowania(uint16_t(n)), 30) << n;
    }
    Widok().SetI32(TWidokR28::OffsetX1, 25);
    Widok().SetI32(TWidokR28::OffsetY1, -40);
    TRvDocWykazR28PrinterFactoryOptions f{IPtr<IRvEffectiveDocPrintParams>(P.get())};
    for (TRodzajWydruku r : {raBD, raPKP, raClean, raUser, raGraphic}) {
        EXPECT_EQ(f.OffsetX(r), r == raBD ? 25 : 0) << int(r);
        EXPECT_EQ(f.OffsetY(r), r == raBD ? -40 : 0) << int(r);
    }
    EXPECT_EQ(f.SpecimenCopies(), 1);
}

// Planned-handling lines 5-8 print nothing on the carrier's sheet; in Pica
// condensed row 1 limits them to 10 characters; the graphic print has no limit.
TEST_F(R28Sheet, WhatTheSheetKindLeavesOut)
{
    Widok().SetU16(TWidokR28::Czcionki1, 2, 0);
    P->Arkusz = raPKP;
    EXPECT_EQ(Opcje28->GetLength(Lista, 352, 5), 0);
    P->Arkusz = raBD;
    EXPECT_EQ(Opcje28->GetLength(Lista, 352, 5), 10) << "row 1 in Pica condensed: 10 characters";
    int32_t len = -1;
    P->Arkusz = raGraphic;
    EXPECT_EQ(Opcje28->FieldFontKind(352, 5, Lista, len), 4);
}

}  // namespace
