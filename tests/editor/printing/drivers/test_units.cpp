// The units of matrix printing and their conversions.
#include "editor/printing/drivers/uRvPrintUnits.h"
#include <gtest/gtest.h>

TEST(PrintUnits, MillimetresToFeedRoundsAnExactHalfDown)
{
    // Hundredths come first, as in the arguments of CmIToPkt: Case{0, 20, 170} is 20 mm. The t of
    // the notes is (100 * millimetres + hundredths) * 216, and it is divided by 2540.
    struct Case {
        int Hundredths, Millimetres, Pkt;
    };
    for (const Case& c : {Case{0, 20, 170},   // t = 432000: 170 rest 200
                          Case{50, 0, 4},     // t = 10800: 4 rest 640
                          Case{99, 99, 850},  // the largest entry
                          Case{0, 0, 0}})
        EXPECT_EQ(CmIToPkt(c.Hundredths, c.Millimetres), c.Pkt) << c.Millimetres << "," << c.Hundredths;
    // the real-number form splits into millimetres and hundredths
    EXPECT_EQ(CmRToPkt(20.0), 170);
    EXPECT_EQ(CmRToPkt(0.5), 4);
}

TEST(PrintUnits, FeedToMillimetresRoundsToHundredths)
{
    EXPECT_DOUBLE_EQ(PktToCmR(216), 25.4);
    EXPECT_DOUBLE_EQ(PktToCmR(1), 0.12);  // 2540 div 216 = 11 rest 164 → 12 hundredths
    // 170 * 2540 div 216 is 1999 rest 16, so 20 mm turned into feed and back comes out as 19.99.
    EXPECT_DOUBLE_EQ(PktToCmR(170), 19.99);
}

TEST(PrintUnits, LengthToCharactersTakesTheNearerCount)
{
    struct Case {
        int Value, Cpi, Count, Rest;
    };
    // Values are tenths of a millimetre, 254 to the inch, so a character at 10 per inch is 25.4
    // wide. 13 lies nearer to one character than to none and the rest is the distance of 12.4 cut
    // to 12; 12 stays at zero characters.
    for (const Case& c : {Case{254, 10, 10, 0}, Case{13, 10, 1, 12}, Case{12, 10, 0, 12}, Case{0, 20, 0, 0}}) {
        // No case expects -1, so an output left unset fails the test.
        int32_t count = -1, rest = -1;
        ValueToChars(c.Value, c.Cpi, count, rest);
        EXPECT_EQ(count, c.Count) << c.Value << "/" << c.Cpi;
        EXPECT_EQ(rest, c.Rest) << c.Value << "/" << c.Cpi;
    }
}

TEST(PrintUnits, OnePitchForAPositionKeepsTheFinerOnATie)
{
    struct Case {
        int Value;
        bool Restricted;
        int Count, Index;
    };
    // At 127 both 5 characters of 10 per inch and 6 of 12 fit exactly, and the finer pitch wins
    // with index 1. Restricted leaves out index 3, so 254 gives 17 characters instead of 20.
    for (const Case& c : {Case{254, true, 17, 2}, Case{254, false, 20, 3}, Case{0, false, 0, 3},
                          Case{0, true, 0, 2}, Case{127, true, 6, 1}}) {
        int32_t count = -1, index = -1;
        PositionXToPrintChars(c.Value, count, index, c.Restricted);
        EXPECT_EQ(count, c.Count) << c.Value;
        EXPECT_EQ(index, c.Index) << c.Value;
    }
}

TEST(PrintUnits, MixedPitchesReachAPositionMoreExactly)
{
    int32_t pica = -1, elite = -1, cond = -1;
    PositionXToPrintMultiChars(254, pica, elite, cond);  // 17 condensed exactly: no mixing
    EXPECT_EQ(pica, 0);
    EXPECT_EQ(elite, 0);
    EXPECT_EQ(cond, 17);
    // 40: elite 2 misses by 2; one condensed (15) and one pica (25) hit it
    PositionXToPrintMultiChars(40, pica, elite, cond);
    EXPECT_EQ(pica, 1);
    EXPECT_EQ(elite, 0);
    EXPECT_EQ(cond, 1);
}
