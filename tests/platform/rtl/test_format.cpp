/*
 * Checks the conversions between numbers, booleans, currency amounts and text. Tables run format
 * strings with their argument lists through Format, one for results and one for the error raised
 * when a string and its arguments do not fit. The remaining tests pair each writer with its parser
 * and probe the limits of the types, where a value must be refused and not wrap around. Separators
 * come from the settings passed in: the invariant ones use a dot and commas, the Polish ones a
 * comma and no-break spaces.
 */
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Variant.h"
#include "RtlTestPrint.h"
#include <gtest/gtest.h>

namespace {

TFormatSettings Inv() { return TFormatSettings::Invariant(); }
const QString Nbsp = QString(QChar(0x00A0));

// Shared by the result table and the error table; the latter leaves expected empty and does not
// read it.
struct FormatCase {
    const char* format;
    QList<Variant> args;
    const char* expected;
};

class FormatTable : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatTable, FormatsAsTheOriginal)
{
    const FormatCase& c = GetParam();
    EXPECT_EQ(Format(QString::fromUtf8(c.format), c.args, Inv()), QString::fromUtf8(c.expected)) << c.format;
}

// Precision means different things by type: minimum digits for d and x, with the sign extra (-5
// gives -005), maximum length for s, decimals for f, significant digits for e. A star takes width
// or precision from the argument list before the value. An index such as %1:s also moves the
// position, so the next plain %s takes argument 2. The smallest int is written as a subtraction
// because 2147483648 itself does not fit an int.
INSTANTIATE_TEST_SUITE_P(Rtl, FormatTable, ::testing::Values(
    FormatCase{"%.2d", {5}, "05"},
    FormatCase{"%.3d", {-5}, "-005"},
    FormatCase{"%d", {-2147483647 - 1}, "-2147483648"},
    FormatCase{"%d", {Variant(9000000000LL)}, "9000000000"},
    FormatCase{"%5d|%-5d|", {42, 42}, "   42|42   |"},
    FormatCase{"%*d", {5, 42}, "   42"},
    FormatCase{"%-*d|", {4, 7}, "7   |"},
    FormatCase{"%.*f", {1, 2.25}, "2.3"},
    FormatCase{"%*.*f|%s", {7, 2, 3.14159, "x"}, "   3.14|x"},
    FormatCase{"%0:s-%1:s-%0:s", {"a", "b"}, "a-b-a"},
    FormatCase{"%1:s %s", {"a", "b", "c"}, "b c"},
    FormatCase{"%-5s|", {"ab"}, "ab   |"},
    FormatCase{"%5s|", {"ab"}, "   ab|"},
    FormatCase{"%.3s", {"abcdef"}, "abc"},
    FormatCase{"%s", {QChar(u'z')}, "z"},
    FormatCase{"%5.1f", {3.14159}, "  3.1"},
    FormatCase{"%f", {2.0}, "2.00"},
    FormatCase{"%.0f", {2.5}, "3"},
    FormatCase{"%.2f", {-0.001}, "0.00"},
    FormatCase{"%.2f", {Currency::FromRaw(12345)}, "1.23"},
    FormatCase{"%n", {1234567.891}, "1,234,567.89"},
    FormatCase{"%e", {1234.5}, "1.23450000000000E+003"},
    FormatCase{"%.3e", {-0.00012345}, "-1.23E-004"},
    FormatCase{"%g", {123.456}, "123.456"},
    FormatCase{"%g", {0.0001}, "0.0001"},
    FormatCase{"%x", {255}, "FF"},
    FormatCase{"%.4x", {255}, "00FF"},
    FormatCase{"%x", {-1}, "FFFFFFFF"},
    FormatCase{"%u", {-1}, "4294967295"},
    FormatCase{"%%", {}, "%"},
    FormatCase{"100%% %s", {"ok"}, "100% ok"},
    FormatCase{"%D %S", {1, "a"}, "1 a"},
    FormatCase{"zażółć %s", {"gęślą"}, "zażółć gęślą"}));

class FormatErrors : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatErrors, RaiseConvertError)
{
    const FormatCase& c = GetParam();
    QString f = QString::fromUtf8(c.format);
    try {
        Format(f, c.args, Inv());
        FAIL() << "no exception for " << c.format;
    } catch (const EConvertError& e) {
        // The message quotes the whole format string; the single arg call fills only the marker in
        // the literal, so percent signs within f stay as they are.
        EXPECT_EQ(e.Message(), QStringLiteral("Format '%1' invalid or incompatible with argument").arg(f));
    }
}

// Argument types are not converted: an integer is refused for %f, and a double or a bool for %d.
// Also refused are too few arguments, an index past the list, an unknown letter and a specifier
// that ends before its letter.
INSTANTIATE_TEST_SUITE_P(Rtl, FormatErrors, ::testing::Values(
    FormatCase{"%d", {"x"}, ""},
    FormatCase{"%d", {1.5}, ""},
    FormatCase{"%d", {true}, ""},
    FormatCase{"%s", {5}, ""},
    FormatCase{"%f", {5}, ""},
    FormatCase{"%x", {1.0}, ""},
    FormatCase{"%d %d", {1}, ""},
    FormatCase{"%", {}, ""},
    FormatCase{"abc %", {1}, ""},
    FormatCase{"%y", {1}, ""},
    FormatCase{"%5", {1}, ""},
    FormatCase{"%3:d", {1, 2}, ""}));

TEST(Format, UsesGivenSettingsNotTheHostLocale)
{
    TFormatSettings pl = TFormatSettings::Polish();
    EXPECT_EQ(Format("%.2f", {1234.5}, pl), "1234,50");
    EXPECT_EQ(Format("%n", {1234.5}, pl), "1" + Nbsp + "234,50");
    EXPECT_EQ(Format("%m", {-1234.5}, pl), "-1" + Nbsp + "234,50 zł");
    EXPECT_EQ(Format("%m", {12.5}, pl), "12,50 zł");
}

struct FloatCase {
    double value;
    const char* expected;
};

class FloatToStrTable : public ::testing::TestWithParam<FloatCase> {};

TEST_P(FloatToStrTable, FifteenDigitsGeneral)
{
    EXPECT_EQ(FloatToStr(GetParam().value, Inv()), QString::fromUtf8(GetParam().expected));
}

// Fifteen significant digits hide binary noise, so 0.1 + 0.2 prints as 0.3. Exponent form starts
// when the integer part needs a sixteenth digit (1e15) or the value drops to 0.00001.
INSTANTIATE_TEST_SUITE_P(Rtl, FloatToStrTable, ::testing::Values(
    FloatCase{0.0, "0"},
    FloatCase{1.5, "1.5"},
    FloatCase{-1.5, "-1.5"},
    FloatCase{0.1 + 0.2, "0.3"},
    FloatCase{1.0 / 3.0, "0.333333333333333"},
    FloatCase{2.0 / 3.0, "0.666666666666667"},
    FloatCase{100.0, "100"},
    FloatCase{0.0001, "0.0001"},
    FloatCase{0.00001, "1E-5"},
    FloatCase{-0.000012345, "-1.2345E-5"},
    FloatCase{123456789012345.0, "123456789012345"},
    FloatCase{1e15, "1E15"},
    FloatCase{1.5e300, "1.5E300"}));

TEST(FloatToStrF, Formats)
{
    TFormatSettings pl = TFormatSettings::Polish();
    EXPECT_EQ(FloatToStrF(1234.5678, ffFixed, 15, 2, Inv()), "1234.57");
    EXPECT_EQ(FloatToStrF(1234.5678, ffNumber, 15, 2, Inv()), "1,234.57");
    EXPECT_EQ(FloatToStrF(-1234567.0, ffNumber, 15, 0, Inv()), "-1,234,567");
    // Precision 4 counts significant digits, so 1.2345 becomes 1.235; the last number is the least
    // count of exponent digits.
    EXPECT_EQ(FloatToStrF(1234.5, ffExponent, 4, 2, Inv()), "1.235E+03");
    EXPECT_EQ(FloatToStrF(1234.5, ffGeneral, 3, 0, Inv()), "1.23E3");
    EXPECT_EQ(FloatToStrF(-1234.5, ffCurrency, 15, 2, pl), "-1" + Nbsp + "234,50 zł");
    // The double nearest to 1.005 lies slightly below it, so the expected 1.01 requires rounding
    // the decimal digits, not the exact binary value.
    EXPECT_EQ(FloatToStrF(1.005, ffFixed, 15, 2, Inv()), "1.01");
    EXPECT_EQ(FloatToStr(1.5, pl), "1,5");
}

TEST(IntConversions, StrToIntAcceptsWhatValAccepts)
{
    // Blanks are accepted before the number but not after it, and both $ and 0x introduce hex.
    // 2147483648 is one above the int range and must fail, not wrap to a negative.
    struct { const char* text; bool ok; int64_t value; } cases[] = {
        {"12", true, 12}, {"+5", true, 5}, {"-7", true, -7}, {"  12", true, 12},
        {"$FF", true, 255}, {"0x10", true, 16}, {"-2147483648", true, -2147483648LL},
        {"12 ", false, 0}, {"", false, 0}, {" ", false, 0}, {"1.0", false, 0}, {"1,0", false, 0},
        {"abc", false, 0}, {"--1", false, 0}, {"2147483648", false, 0},
    };
    for (const auto& c : cases) {
        // No row expects -99, so a successful call that forgot to store its result would show.
        int v = -99;
        EXPECT_EQ(TryStrToInt(QString::fromUtf8(c.text), v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
    int64_t big;
    EXPECT_TRUE(TryStrToInt64("9223372036854775807", big));
    EXPECT_EQ(big, std::numeric_limits<int64_t>::max());
    EXPECT_FALSE(TryStrToInt64("9223372036854775808", big));
    EXPECT_EQ(StrToIntDef("x", 7), 7);
    try {
        StrToInt("abc");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'abc' is not a valid integer value");
    }
    EXPECT_EQ(IntToStr(-42), "-42");
    EXPECT_EQ(IntToHex(255, 4), "00FF");
    EXPECT_EQ(IntToHex(-1, 4), "FFFFFFFF");
    // The digit count is a minimum and the argument's type sets the width: -1 gives 8 digits as an
    // int and 16 as a 64-bit value.
    EXPECT_EQ(IntToHex(int64_t(-1), 4), "FFFFFFFFFFFFFFFF");
    EXPECT_EQ(IntToHex(0xABCDu, 8), "0000ABCD");
    EXPECT_EQ(IntToHex(qint64(0x1F), 1), "1F");
    EXPECT_EQ(IntToHex(size_t(16), 2), "10");
}

TEST(FloatConversions, StrToFloatUsesTheDecimalSeparator)
{
    TFormatSettings pl = TFormatSettings::Polish();
    // Outer blanks are accepted on both sides here, but thousands separators are not, not even the
    // no-break space that the settings write. That literal is split because the zeros after \xa0
    // would otherwise be read as part of the hex escape.
    struct { const char* text; bool ok; double value; } cases[] = {
        {"1,5", true, 1.5}, {" -1,5 ", true, -1.5}, {"1e3", true, 1000.0}, {"1,5E-2", true, 0.015},
        {"12", true, 12.0}, {"1.5", false, 0}, {"1,5,0", false, 0}, {"", false, 0}, {"abc", false, 0},
        {"1" "\xc2\xa0" "000", false, 0}, {"inf", false, 0}, {"nan", false, 0},
    };
    for (const auto& c : cases) {
        double v = 0;
        EXPECT_EQ(TryStrToFloat(QString::fromUtf8(c.text), v, pl), c.ok) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        }
    }
    EXPECT_THROW(StrToFloat("x", pl), EConvertError);
    EXPECT_DOUBLE_EQ(StrToFloatDef("x", 2.5, pl), 2.5);
}

TEST(CurrencyText, RoundTripsFourDecimals)
{
    TFormatSettings pl = TFormatSettings::Polish();
    EXPECT_EQ(CurrToStr(Currency::FromRaw(12345), pl), "1,2345");
    EXPECT_EQ(CurrToStr(Currency::FromRaw(-5000), pl), "-0,5");
    EXPECT_EQ(CurrToStr(Currency(12), pl), "12");
    // The magnitude of the smallest raw value does not fit an int64_t, so the text cannot be built
    // by negating it first.
    EXPECT_EQ(CurrToStr(Currency::FromRaw(std::numeric_limits<int64_t>::min()), Inv()), "-922337203685477.5808");
    // Raw counts ten-thousandths, and an exact half goes to the even neighbour: 1,23455 is 12345.5
    // and becomes 12346, 1,23445 is 12344.5 and becomes 12344. Anything past the half goes up, so
    // 1,234451 gives 12345.
    struct { const char* text; int64_t raw; } cases[] = {
        {"1,2345", 12345}, {"-0,5", -5000}, {"12", 120000}, {"1,23455", 12346}, {"1,23445", 12344},
        {"1,234451", 12345}, {"0,00015", 2}, {"0,00005", 0}, {"1,5E2", 1500000},
    };
    for (const auto& c : cases) {
        Currency v;
        ASSERT_TRUE(TryStrToCurr(QString::fromUtf8(c.text), v, pl)) << c.text;
        EXPECT_EQ(v.Raw(), c.raw) << c.text;
    }
    Currency v;
    EXPECT_FALSE(TryStrToCurr("1.5", v, pl));
    EXPECT_FALSE(TryStrToCurr("", v, pl));
    EXPECT_FALSE(TryStrToCurr("99999999999999999", v, pl));
    EXPECT_THROW(StrToCurr("x", pl), EConvertError);
}

// The top and bottom of the range: the largest amounts read back exactly,
// one ten-thousandth more is out of range, never a negative amount.
TEST(CurrencyText, EdgesOfTheRange)
{
    const int64_t max = std::numeric_limits<int64_t>::max(), min = std::numeric_limits<int64_t>::min();
    // The third row is raw 9223372036854775806.9 and rounds to the maximum, so the range check has
    // to follow the rounding. The negative side reaches one ten-thousandth further.
    struct { const char* text; bool ok; int64_t raw; } cases[] = {
        {"922337203685477.5807", true, max},
        {"-922337203685477.5808", true, min},
        {"922337203685477.58069", true, max},
        {"922337203685477.5808", false, 0},
        {"922337203685477.9999", false, 0},
        {"922337203685477.58075", false, 0},  // the half rounds up past the top
        {"-922337203685477.5809", false, 0},
        {"922337203685477", true, 922337203685477 * 10000LL},
    };
    for (const auto& c : cases) {
        Currency v = Currency::FromRaw(1);
        EXPECT_EQ(TryStrToCurr(QString::fromLatin1(c.text), v, Inv()), c.ok) << c.text;
        if (c.ok)
            EXPECT_EQ(v.Raw(), c.raw) << c.text;
        else
            EXPECT_THROW(StrToCurr(QString::fromLatin1(c.text), Inv()), EConvertError) << c.text;
    }
}

TEST(BoolText, AsTheOriginal)
{
    EXPECT_EQ(BoolToStr(true), "-1");
    EXPECT_EQ(BoolToStr(false), "0");
    EXPECT_EQ(BoolToStr(true, true), "True");
    // Words match in any case, and a number is true unless it is zero, so 2 counts as well as -1.
    struct { const char* text; bool ok; bool value; } cases[] = {
        {"true", true, true}, {"FALSE", true, false}, {"0", true, false}, {"-1", true, true},
        {"2", true, true}, {"yes", false, false}, {"", false, false},
    };
    for (const auto& c : cases) {
        bool v = false;
        EXPECT_EQ(TryStrToBool(QString::fromUtf8(c.text), v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
    EXPECT_THROW(StrToBool("yes"), EConvertError);
}

} // namespace
