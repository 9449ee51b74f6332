/*
 * Pins down how Variant converts and compares, how Currency rounds and overflows, and how
 * exceptions keep their class when copied or captured. Each case builds its own values and
 * compares them with literals, with no common fixture. The one state that outlives a case is what
 * FormatSettings() returns: the conversion case sets it to Polish and does not put it back.
 * Currency is checked through Raw(), its count of ten-thousandths, so a rounding shows exactly.
 */
#include "platform/rtl/Currency.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Variant.h"
#include "RtlTestPrint.h"
#include <gtest/gtest.h>
#include <cmath>

namespace {

TEST(Variant, NullIsNotEmpty)
{
    Variant empty, null = Variant::Null();
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_FALSE(empty.IsNull());
    EXPECT_TRUE(null.IsNull());
    EXPECT_FALSE(null.IsEmpty());
    EXPECT_EQ(null.VarType(), varNull);
    EXPECT_EQ(empty.VarType(), varEmpty);
    EXPECT_TRUE(VarIsClear(null) && VarIsClear(empty));
    EXPECT_TRUE(null == Variant::Null());
    EXPECT_TRUE(empty == Variant());
    EXPECT_FALSE(null == empty);
    // Null differs from zero and from an unassigned variant, and an unassigned variant differs
    // from an empty text, so == does not work as a general test for "no value".
    EXPECT_FALSE(null == Variant(0));
    EXPECT_FALSE(empty == Variant(""));
}

TEST(Variant, NullConversionsRaiseButVarToStrGivesEmptyText)
{
    Variant null = Variant::Null();
    EXPECT_THROW(null.ToString(), EVariantTypeCastError);
    EXPECT_THROW(null.ToDouble(), EVariantTypeCastError);
    EXPECT_THROW(null.ToBool(), EVariantTypeCastError);
    EXPECT_THROW(null.ToCurrency(), EVariantTypeCastError);
    // Caught by hand because the message, which names both types, and the base class are checked
    // too; FAIL() is reached only when ToInt() returns.
    try {
        null.ToInt();
        FAIL();
    } catch (const EVariantTypeCastError& e) {
        EXPECT_EQ(e.Message(), "Could not convert variant of type (Null) into type (Integer)");
        EXPECT_TRUE(e.InheritsFrom("EVariantError"));
    }
    // VarToStr gives empty text for the Null that ToString() refuses. An unassigned variant
    // converts quietly either way, to 0 or to empty text.
    EXPECT_EQ(VarToStr(null), "");
    EXPECT_EQ(VarToStr(Variant()), "");
    EXPECT_EQ(Variant().ToInt(), 0);
    EXPECT_EQ(Variant().ToString(), "");
    EXPECT_TRUE(VarIsNullOrBlank(Variant(" ")));
    EXPECT_FALSE(VarIsNullOrBlank(Variant("x")));
}

TEST(Variant, ConversionsAsTheOriginal)
{
    // Must come before the text conversions: "1,5" and "1,2345" below rely on the decimal comma.
    FormatSettings() = TFormatSettings::Polish();
    // True counts as -1 in numbers, yet any nonzero number, such as the 2 below, converts back to
    // true.
    EXPECT_EQ(Variant(true).ToInt(), -1);
    EXPECT_EQ(Variant(false).ToInt(), 0);
    EXPECT_EQ(Variant(true).ToString(), "True");
    EXPECT_DOUBLE_EQ(Variant(true).ToDouble(), -1.0);
    // doubles round halves to even
    struct { double in; int out; } rounds[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {2.4999, 2}, {-0.5, 0}, {1.5, 2}};
    for (const auto& r : rounds)
        EXPECT_EQ(Variant(r.in).ToInt(), r.out) << r.in;
    // Raw 25000 is 2.5, a half that goes to the even 2 just as a double does.
    EXPECT_EQ(Variant(Currency::FromRaw(25000)).ToInt(), 2);
    EXPECT_EQ(Variant("12").ToInt(), 12);
    EXPECT_EQ(Variant(" 12 ").ToInt(), 12);
    EXPECT_THROW(Variant("abc").ToInt(), EVariantTypeCastError);
    EXPECT_DOUBLE_EQ(Variant("1,5").ToDouble(), 1.5);
    EXPECT_EQ(Variant(1.5).ToString(), "1,5");
    EXPECT_EQ(Variant(Currency::FromRaw(12345)).ToString(), "1,2345");
    EXPECT_EQ(Variant(EncodeDate(2024, 3, 5)).ToString(), "2024-03-05");
    EXPECT_TRUE(Variant("True").ToBool());
    EXPECT_TRUE(Variant(2).ToBool());
    EXPECT_FALSE(Variant(0.0).ToBool());
    EXPECT_THROW(Variant("maybe").ToBool(), EVariantTypeCastError);
    // Five decimals are rounded, not cut: 1.23456 is 12345.6 ten-thousandths, so 12346.
    EXPECT_EQ(Variant("1,23456").ToCurrency().Raw(), 12346);
    EXPECT_EQ(Variant(3).ToCurrency().Raw(), 30000);
    EXPECT_EQ(Variant("2024-03-05").ToDateTime(), EncodeDate(2024, 3, 5));
    // Above the 32-bit limit of 2147483647 the conversion raises instead of dropping the high
    // bits.
    EXPECT_THROW(Variant(5000000000LL).ToInt(), EVariantError);
}

TEST(Variant, AsTypeAndComparison)
{
    EXPECT_EQ(Variant(1.7).AsType(varInteger).VarType(), varInteger);
    EXPECT_EQ(Variant(1.7).AsType(varInteger).ToInt(), 2);
    EXPECT_EQ(Variant("7").AsType(varSmallint).VarType(), varSmallint);
    EXPECT_EQ(Variant(1).AsType(varUString).ToString(), "1");
    EXPECT_TRUE(Variant(1) == Variant(1.0));
    EXPECT_TRUE(Variant(1) == Variant(Currency(1)));
    EXPECT_FALSE(Variant("a") == Variant("A"));
    EXPECT_TRUE(Variant("a") == Variant("a"));
    EXPECT_TRUE(Variant(VariantArray{1, "x"}) == Variant(VariantArray{1, "x"}));
    EXPECT_EQ(Variant::TypeName(varUString), "UnicodeString");
}

TEST(Variant, AnsiStringsAreWindows1250)
{
    QByteArray cp1250("\xB9\xE6\xEA", 3);  // ą ć ę
    Variant v = Variant::FromAnsiString(cp1250);
    EXPECT_EQ(v.VarType(), varString);
    EXPECT_EQ(v.ToString(), QStringLiteral("ąćę"));
    EXPECT_EQ(Variant(QStringLiteral("ąćę")).ToAnsiString(), cp1250);
}

struct CurrencyDoubleCase {
    double value;
    int64_t raw;
};

class CurrencyFromDouble : public ::testing::TestWithParam<CurrencyDoubleCase> {};

TEST_P(CurrencyFromDouble, RoundsHalvesToEven)
{
    EXPECT_EQ(Currency::FromDouble(GetParam().value).Raw(), GetParam().raw) << GetParam().value;
}

// 0.03125 is 312.5 ten-thousandths and goes down to the even 312, while 0.09375 is 937.5 and goes
// up to 938. The last case lies just under the 64-bit limit of 9223372036854775807.
INSTANTIATE_TEST_SUITE_P(Rtl, CurrencyFromDouble, ::testing::Values(
    // n/32 are exact in binary, so these are true halves of a ten-thousandth
    CurrencyDoubleCase{0.03125, 312},
    CurrencyDoubleCase{0.09375, 938},
    CurrencyDoubleCase{-0.03125, -312},
    CurrencyDoubleCase{-0.09375, -938},
    CurrencyDoubleCase{1.23456, 12346},
    CurrencyDoubleCase{0.1, 1000},
    CurrencyDoubleCase{19.99, 199900},
    CurrencyDoubleCase{-7.5, -75000},
    CurrencyDoubleCase{922337203685477.0, 9223372036854770000LL}));

TEST(Currency, ArithmeticKeepsFourDecimals)
{
    Currency a = Currency::FromRaw(15000), b = Currency(2);
    // The raw product carries the scale twice: 15000 * 20000 = 300000000, divided by 10000 gives
    // 30000, that is 3.0000.
    EXPECT_EQ((a * b).Raw(), 30000);
    EXPECT_EQ((a + b).Raw(), 35000);
    EXPECT_EQ((a - b).Raw(), -5000);
    EXPECT_EQ((Currency(1) / Currency(3)).Raw(), 3333);
    EXPECT_EQ((Currency(2) / Currency(3)).Raw(), 6667);
    EXPECT_EQ((Currency::FromRaw(1) * Currency::FromRaw(5000)).Raw(), 0);  // 0.5 -> even
    EXPECT_EQ((Currency::FromRaw(3) * Currency::FromRaw(5000)).Raw(), 2);  // 1.5 -> even
    EXPECT_EQ(Currency::FromRaw(12345).ToDouble(), 1.2345);
    EXPECT_TRUE(Currency(1) < Currency::FromRaw(10001));
    // Scaled by 10000 this would be 1e20, beyond the roughly 9.22e18 a 64-bit raw value holds.
    EXPECT_THROW(Currency::FromDouble(1e16), EOverflow);
    EXPECT_THROW(Currency::FromDouble(std::nan("")), EOverflow);
    EXPECT_THROW(Currency::FromRaw(std::numeric_limits<int64_t>::max()) + Currency::FromRaw(1), EOverflow);
    EXPECT_THROW(Currency(1) / Currency(0), EZeroDivide);
    EXPECT_THROW(Currency::FromInt64(1000000000000000LL), EOverflow);
}

TEST(Exceptions, ClassNamesAndRaiseKeepTheDynamicType)
{
    EConvertError e("bad");
    EXPECT_STREQ(e.ClassName(), "EConvertError");
    EXPECT_TRUE(e.InheritsFrom("Exception"));
    EXPECT_FALSE(e.InheritsFrom("EStreamError"));
    // The copy is held through the base class, where a plain throw of *copy would slice it to
    // Exception; Raise() has to throw the real class.
    std::shared_ptr<Exception> copy = e.Clone();
    EXPECT_THROW(copy->Raise(), EConvertError);
    EXPECT_EQ(Exception("%d items", {3}).Message(), "3 items");
    auto captured = CaptureException(std::make_exception_ptr(EReadError("r")));
    EXPECT_STREQ(captured->ClassName(), "EReadError");
    EXPECT_TRUE(captured->InheritsFrom("EStreamError"));
    // A standard exception is not an Exception, so the capture wraps it and carries its what()
    // text over as the message.
    EXPECT_EQ(CaptureException(std::make_exception_ptr(std::runtime_error("x")))->Message(), "x");
}

} // namespace
