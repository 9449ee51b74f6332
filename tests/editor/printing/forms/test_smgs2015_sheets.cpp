// The SMGS 2015 annex's pages below its window: sixteen wagon lines a page
// of two print lines, the row numbers, the running totals over the lines
// printed so far and the gross total with the second line's masses.
// Expected places by hand: X − 50 tenths of a millimetre, Y as laid out.

#include "SheetFixture.h"

#include "editor/printing/forms/uRvDocSMGS2015AnnexPrintBD.h"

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

}  // namespace
