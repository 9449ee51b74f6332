/*
 * Checks FormatFloat, which lays out a number by a picture of digit places, optional sections and
 * literal text, first in a table with invariant settings and then with Polish separators.
 */
#include "platform/rtl/Format.h"
#include "RtlTestPrint.h"
#include <gtest/gtest.h>

namespace {

struct PictureCase {
    const char* picture;
    double value;
    const char* expected;
};

class FormatFloatTable : public ::testing::TestWithParam<PictureCase> {};

TEST_P(FormatFloatTable, PicturesAsTheOriginal)
{
    const PictureCase& c = GetParam();
    EXPECT_EQ(FormatFloat(QString::fromUtf8(c.picture), c.value, TFormatSettings::Invariant()),
              QString::fromUtf8(c.expected))
        << c.picture << " " << c.value;
}

// A picture may hold sections for positive, negative and zero values. The zero section is chosen
// after rounding: 0.001 in two decimals is 0.00, so it prints "zero". An empty negative section
// falls back to the first one with a minus. In exponent pictures E+ writes the sign of a positive
// exponent and E- omits it, and a rounding carry moves the exponent: 9.999 gives 1.00E+01.
INSTANTIATE_TEST_SUITE_P(Rtl, FormatFloatTable, ::testing::Values(
    PictureCase{"0.00", 1234.567, "1234.57"},
    PictureCase{"0.00", 0.5, "0.50"},
    PictureCase{"0.00", -1.5, "-1.50"},
    PictureCase{"0.00", 0.0, "0.00"},
    PictureCase{"0.00", 2.675, "2.68"},
    PictureCase{"0.00", 1.005, "1.01"},
    PictureCase{"#,##0.00", 1234567.891, "1,234,567.89"},
    PictureCase{"#,##0.00", 12.5, "12.50"},
    PictureCase{"#,##0.00", -1234.5, "-1,234.50"},
    PictureCase{"#,##0", 999.5, "1,000"},
    PictureCase{"0.###", 1.5, "1.5"},
    PictureCase{"0.###", 1.0, "1"},
    PictureCase{"0.###", 1.23456, "1.235"},
    PictureCase{"#.##", 0.5, ".5"},
    PictureCase{"00", 5.0, "05"},
    PictureCase{"00", 123.0, "123"},
    PictureCase{"000000", 42.0, "000042"},
    PictureCase{"0", 2.5, "3"},
    PictureCase{"0", -2.5, "-3"},
    PictureCase{"#", 0.0, ""},
    PictureCase{"#", 123.0, "123"},
    PictureCase{"0.00;(0.00)", -5.0, "(5.00)"},
    PictureCase{"0.00;(0.00);\"zero\"", 0.0, "zero"},
    PictureCase{"0.00;(0.00);\"zero\"", 0.001, "zero"},
    PictureCase{"0.00;;\"zero\"", -2.0, "-2.00"},
    PictureCase{"0.00;-0.00;-", 0.0, "-"},
    PictureCase{"0.00E+00", 1234.5, "1.23E+03"},
    PictureCase{"0.00E+00", 0.00012345, "1.23E-04"},
    PictureCase{"0.0E-00", 1234.0, "1.2E03"},
    PictureCase{"0.0E-00", 0.00012, "1.2E-04"},
    PictureCase{"0.00E+00", 9.999, "1.00E+01"},
    PictureCase{"0.00 \"zł\"", 5.0, "5.00 zł"},
    PictureCase{"'#'0", 7.0, "#7"},
    PictureCase{"\"Nr \"000", 7.0, "Nr 007"},
    PictureCase{"", 1.5, "1.5"}));

TEST(FormatFloat, SeparatorsComeFromTheSettings)
{
    TFormatSettings pl = TFormatSettings::Polish();
    // The comma in the picture only asks for grouping; the character written is the no-break space
    // from the settings.
    EXPECT_EQ(FormatFloat("#,##0.00", 1234567.891, pl), QStringLiteral("1\u00A0234\u00A0567,89"));
    EXPECT_EQ(FormatCurr("0.00", Currency::FromRaw(12345), pl), "1,23");
}

} // namespace
