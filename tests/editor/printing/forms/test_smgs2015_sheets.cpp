// The SMGS 2015 annex's pages below its window: sixteen wagon lines a page
// of two print lines, the row numbers, the running totals over the lines
// printed so far and the gross total with the second line's masses.
// Expected places by hand: X − 50 tenths of a millimetre, Y as laid out.

#include "SheetFixture.h"

#include "editor/model/uRvDocDaneSMGS.h"
#include "editor/printing/forms/uRvDocSMGS2015AnnexPrintBD.h"
#include "editor/printing/forms/uRvDocSMGS2015PrintBD.h"

namespace {

class Smgs2015Annex : public SheetTest {
protected:
    void SetUp() override
    {
        SheetTest::SetUp();
        std::vector<TFieldSpec> s;
        Grupa(s, 1359, 2);
        Grupa(s, 1391, 1);
        Grupa(s, 2336, 1);
        for (int g : {1321, 1346, 1347, 2335})
            Grupa(s, g, 99, 12);
        Zal = Dokument(s);
        Drukarka = IPtr<TDrukarkaArkusza>(new TDrukarkaArkusza(Queue.get(), nullptr));
        Fabryka = IPtr<TRvDocPrintSMGS2015AnnexBellerFactory>(
            new TRvDocPrintSMGS2015AnnexBellerFactory(IPtr<IRvSheetPrinter>(Drukarka.get()), nullptr));
    }
    // Lines 1..n: wagon k, 2 pieces, mass 1000 + k, second-line mass `m2`.
    void Wagony(int n, int m2 = 0)
    {
        for (int k = 1; k <= n; ++k) {
            Zal->SetStr(1321, k, 0, QStringLiteral("3151665%1").arg(k, 5, 10, QChar(u'0')));
            Zal->SetStr(1346, k, 0, QStringLiteral("2"));
            Zal->SetStr(1347, k, 0, QString::number(1000 + k));
            if (m2)
                Zal->SetStr(2335, k, 0, QString::number(m2));
        }
    }
    // The texts of the page at (x, y).
    QStringList Przy(int strona, int x, int y)
    {
        IPtr<IRvSheetPrintEngine> e = Fabryka->CreateEngine(Zal, IPtr<IRvPrintQueue>(Queue.get()), strona);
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
    TRvDokDane* Zal = nullptr;
    IPtr<TDrukarkaArkusza> Drukarka;
    IPtr<TRvDocPrintSMGS2015AnnexBellerFactory> Fabryka;
};

// Page 4 of a list of 60: lines 49-64, the totals over lines 1-60.
TEST_F(Smgs2015Annex, ThePagesRunTheirTotalsFromTheFirstLine)
{
    Wagony(60);
    // line 49 on page 4's first row: Y 90 + 110
    EXPECT_EQ(Przy(3, 120, 200), QStringList{"'L3:49|'"});
    EXPECT_EQ(Przy(3, 190, 200), QStringList{"'R1321.49:2|'"});
    EXPECT_EQ(Przy(3, 120, 90 * 16 + 110), QStringList{"'L3:64|'"});
    // 60 × 2 pieces; 60 000 + 1 + ... + 60 = 61 830
    EXPECT_EQ(Przy(3, 1140, 1640), QStringList{"'L3:     120|'"});
    EXPECT_EQ(Przy(3, 1280, 1640), QStringList{"'L3:   61830|'"});
    // page 1: lines 1-16 and their totals
    EXPECT_EQ(Przy(0, 120, 200), QStringList{"'L3: 1|'"});
    EXPECT_EQ(Przy(0, 1280, 1640), QStringList{"'L3:   16136|'"});
    EXPECT_TRUE(Przy(0, 1280, 1705).isEmpty()) << "no second-line masses";
}

// The second-line total with S2 > 0; the gross total with it only when
// (2336, 1) is above 0.
TEST_F(Smgs2015Annex, TheSecondLineTotalsAndTheGrossTotalWithThem)
{
    Wagony(2, 50);
    EXPECT_EQ(Przy(0, 1280, 1705), QStringList{"'L3:     100|'"});
    for (const char* f : {"", "0"}) {
        Zal->SetStr(2336, 1, 0, QLatin1String(f));
        EXPECT_TRUE(Przy(0, 1280, 1740).isEmpty()) << f;
    }
    Zal->SetStr(2336, 1, 0, QStringLiteral("1"));
    EXPECT_EQ(Przy(0, 1280, 1740), QStringList{"'L3:    2103|'"});
}

// Wagon numbers through the formatter when (1391, 1) is above 0.
TEST_F(Smgs2015Annex, WagonNumbersFormattedOnlyWhenAsked)
{
    Wagony(1);
    EXPECT_EQ(Przy(0, 190, 200), QStringList{"'R1321.1:2|'"});
    Zal->SetStr(1391, 1, 0, QStringLiteral("1"));
    EXPECT_EQ(Przy(0, 190, 200), QStringList{"'L2:31-51-6650000-1|'"});
}

// ---------------------------------------------------------------- the note

class Smgs2015Note : public SheetTest {
protected:
    void SetUp() override
    {
        SheetTest::SetUp();
        // the program's SMGS 2015 options over the test's parameters
        TRvDocSMGS2015FactoriesPreparator::PrepareTypes(&Params);
        std::vector<TFieldSpec> s;
        Grupa(s, 1351, 1);
        Grupa(s, 1391, 1);
        for (int g : {1309, 1321, 1378})
            Grupa(s, g, 8, 12);
        for (int g : {1325, 1381})
            Grupa(s, g, 6, 12);
        List = Dokument(s);
        Opcje2015 = IPtr<TRvDocSMGS2015PrintOptions>(new TRvDocSMGS2015PrintOptions(QStringLiteral("SMGS2015"), P.get()));
        Drukarka = IPtr<TDrukarkaArkusza>(new TDrukarkaArkusza(Queue.get(), Opcje2015.get()));
        Fabryka = IPtr<TRvDocPrintSMGS2015BellerFactory>(
            new TRvDocPrintSMGS2015BellerFactory(IPtr<IRvSheetPrinter>(Drukarka.get()), nullptr));
        for (int i = 1; i <= 8; ++i) {
            List->SetStr(1321, i, 0, QStringLiteral("3151665%1").arg(i, 5, 10, QChar(u'0')));
            List->SetStr(1309, i, 0, QStringLiteral("tekst %1").arg(i));
            List->SetStr(1378, i, 0, QStringLiteral("W%1").arg(i));
        }
    }
    TWidokSMGS_2015 Widok() { return Params.Widok<TWidokSMGS_2015>(bdWidokSMGS2015); }
    QStringList Przy(int x, int y)
    {
        IPtr<IRvSheetPrintEngine> e = Fabryka->CreateEngine(List, IPtr<IRvPrintQueue>(Queue.get()), 0);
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
    TRvDokDane* List = nullptr;
    IPtr<TRvDocSMGS2015PrintOptions> Opcje2015;
    IPtr<TDrukarkaArkusza> Drukarka;
    IPtr<TRvDocPrintSMGS2015BellerFactory> Fabryka;
};

// Row i at Y 760 + 40·i: with F = 0 every row a wagon row; with F = 2 rows
// 7 and 8 print the free text and no wagon data.
TEST_F(Smgs2015Note, TheWagonBoxRowsAreWagonRowsOrFreeText)
{
    for (int f : {0, 2}) {
        SCOPED_TRACE(f);
        List->SetStr(1351, 1, 0, f ? QString::number(f) : QString());
        for (int i = 1; i <= 8; ++i) {
            const bool wolny = 8 - f < i;
            const QStringList at = Przy(750, 760 + 40 * i);
            EXPECT_EQ(at, QStringList{wolny ? QStringLiteral("'R1309.%1:14|'").arg(i) : QStringLiteral("'R1321.%1:6|'").arg(i)}) << i;
            EXPECT_EQ(Przy(1145, 760 + 40 * i).isEmpty(), wolny) << i;
        }
    }
}

// Rows 1 and 2 never print 1325 and 1381; row 3 prints their line 1.
TEST_F(Smgs2015Note, TheLastTwoColumnsStartOnRowThree)
{
    for (int x : {1660, 1900}) {
        EXPECT_TRUE(Przy(x, 800).isEmpty());
        EXPECT_TRUE(Przy(x, 840).isEmpty());
    }
    EXPECT_EQ(Przy(1660, 880), QStringList{"'R1325.1:14|'"});
    EXPECT_EQ(Przy(1900, 880), QStringList{"'R1381.1:14|'"});
}

// "1+4" moves the page 0.9 mm down and prints two specimens a copy; the
// offsets of the appearance count on DezadaRira only; (1391, 1) above 0
// formats the wagon numbers.
TEST_F(Smgs2015Note, TheFormVariantOffsetsAndNumberFormat)
{
    IPtr<TRvDocSMGS2015PrinterFactoryOptions> o(new TRvDocSMGS2015PrinterFactoryOptions(P.get()));
    for (uint16_t v : {0, 1}) {
        Widok().SetU16(TWidokSMGS_2015::Opcje1, v);
        EXPECT_EQ(Fabryka->CreateEngine(List, IPtr<IRvPrintQueue>(Queue.get()), 0)->GetOffsetY(), v ? 59 : 50);
        EXPECT_EQ(o->SpecimenCopies(), v ? 2 : 1);
    }
    Widok().SetI32(TWidokSMGS_2015::OffsetX1, 30);
    EXPECT_EQ(o->OffsetX(raBD), 30);
    EXPECT_EQ(o->OffsetX(raPKP), 0);
    List->SetStr(1391, 1, 0, QStringLiteral("1"));
    EXPECT_EQ(Przy(750, 800), QStringList{"'L6:31-51-6650000-1|'"});
}

}  // namespace
