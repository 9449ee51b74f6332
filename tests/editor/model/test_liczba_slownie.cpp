// Numbers in words in the three languages.

#include "editor/model/uRvLiczbaSlownie.h"

#include <gtest/gtest.h>

namespace {

struct TCase {
    int32_t Value;
    int Language;
    const char* Words;
};

class LiczbaSlownieTest : public ::testing::TestWithParam<TCase> {};

TEST_P(LiczbaSlownieTest, Words)
{
    const TCase& c = GetParam();
    EXPECT_EQ(LiczbaSlownie(c.Value, c.Language), QString::fromUtf8(c.Words));
}

INSTANTIATE_TEST_SUITE_P(
    Table, LiczbaSlownieTest,
    ::testing::Values(TCase{0, 0, ""}, TCase{0, 1, ""}, TCase{-5, 0, ""}, TCase{5, 3, ""},
                      TCase{1, 0, "jeden"}, TCase{1, 1, "eins"}, TCase{1, 2, "один"},
                      TCase{21, 1, "einundzwanzig"}, TCase{1000000, 1, "eine Million"},
                      TCase{2000, 2, "две тысячи"}, TCase{1000, 2, "одна тысяча"}, TCase{5000, 2, "пять тысяч"},
                      TCase{21000, 0, "dwadzieściajeden tysięcy"}, TCase{22000, 0, "dwadzieściadwa tysiące"},
                      TCase{105000, 0, "stopięć tysięcy"}, TCase{121, 0, "stodwadzieściajeden"},
                      TCase{1000, 0, "jeden tysiąc"}, TCase{12000000, 0, "dwanaście milionów"},
                      TCase{2147483647, 0,
                            "dwa miliardy stoczterdzieścisiedem milionów czterysta"
                            "osiemdziesiąttrzy tysiące sześćsetczterdzieścisiedem"},
                      TCase{2300, 1, "zweitausenddreihundert"}, TCase{115, 2, "сто пятнадцать"},
                      TCase{342, 2, "триста сорок два"}));

}  // namespace
