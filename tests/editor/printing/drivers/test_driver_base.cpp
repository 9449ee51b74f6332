// The driver base: carriage bookkeeping, going to a column by spaces, the
// font kinds.
#include "editor/printing/PrintTestEnv.h"

namespace {

// Records what the base makes of the operations.
class TRecordingDriver : public TPrintDriverBase {
public:
    // Logs a whole text as one entry with the font current at that moment, then hands each
    // character to the base so that the carriage position still moves on.
    void Print(const QString& AText) override
    {
        Log << QStringLiteral("spaces %1 font %2").arg(AText.size()).arg(int(CurrFontKind()));
        for (QChar c : AText)
            TPrintDriverBase::Print(c.unicode());
    }
    void PrintCodeCR() override
    {
        Log << QStringLiteral("CR");
        TPrintDriverBase::PrintCodeCR();
    }
    // The logged numbers are the font kinds: 1 for pica, 2 for elite, 3 for condensed pica.
    void CurrFontKindChanged(TFontKind AKind) override
    {
        Log << QStringLiteral("font %1").arg(int(AKind));
        TPrintDriverBase::CurrFontKindChanged(AKind);
    }
    // Lets a test start from a carriage position that is not on a column.
    void Carriage(int32_t v) { SetCarriagePos(v); }
    QStringList Log;
};

}  // namespace

TEST(PrintDriverBase, GoingToAColumnPrintsTheSpacesThatAreMissing)
{
    TRecordingDriver d;
    d.PrintCodeGotoPos(fkPica, 10, false);
    // Ten pica columns of 2540 units each.
    EXPECT_EQ(d.CarriagePos(), 25400);
    d.PrintCodeGotoPos(fkPica, 10, false);  // already there
    d.PrintCodeGotoPos(fkPica, 10, true);   // forced: the whole count again
    EXPECT_EQ(d.Log, QStringList({QStringLiteral("font 1"), QStringLiteral("spaces 10 font 1"),
                                  QStringLiteral("spaces 10 font 1")}));

    TRecordingDriver e;
    e.Carriage(5000);
    // The 1058 is half an elite width and rounds to the nearest column: the 5585 units still
    // missing would give only 2 spaces by plain division, but 6643 div 2117 gives 3.
    e.PrintCodeGotoPos(fkElite, 5, false);  // (2117·5 + 1058 − 5000) div 2117 = 3
    EXPECT_EQ(e.Log.last(), QStringLiteral("spaces 3 font 2"));
}

TEST(PrintDriverBase, EliteCondensedKeepsTheFontAndOtherKindsAreRefused)
{
    TRecordingDriver d;
    d.PrintCodeSelectPica();
    // Drops the entry for selecting pica, so a font change made by the move would show.
    d.Log.clear();
    d.PrintCodeGotoPos(fkEliteCondensed, 4, false);
    EXPECT_EQ(d.Log, QStringList({QStringLiteral("spaces 4 font 1")}));
    try {
        // Kind 5 raises an exception that names the number.
        d.PrintCodeGotoPos(5, 1, false);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("GotoPos: Nieobsługiwany rodzaj czcionki: 5."));
    }
}

TEST(PrintDriverBase, SelectingTheCurrentFontAgainChangesNothing)
{
    TRecordingDriver d;
    d.PrintCodeSelectElite();
    d.PrintCodeSelectElite();
    EXPECT_EQ(d.Log, QStringList({QStringLiteral("font 2")}));
    EXPECT_EQ(d.CurrFontWidth(), 2117);
}

TEST(PrintDriverBase, MetricPositionZeroIsOnlyACarriageReturn)
{
    TRecordingDriver d;
    d.PrintCodeGotoPosMetric(0);
    EXPECT_EQ(d.Log, QStringList({QStringLiteral("CR")}));
    d.Log.clear();
    // The move starts with a carriage return, then takes the pica space before the condensed one,
    // so the log ends in font 3.
    d.PrintCodeGotoPosMetric(40);  // one condensed and one pica character
    EXPECT_EQ(d.Log, QStringList({QStringLiteral("CR"), QStringLiteral("font 1"), QStringLiteral("spaces 1 font 1"),
                                  QStringLiteral("font 3"), QStringLiteral("spaces 1 font 3")}));
}
