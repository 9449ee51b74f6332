/*
 * Checks the value converters that RegisterHbBindOutputs puts into TValueRefConverterFactory,
 * where a pair of source and target type names selects one converter. The factory is shared state,
 * so the fixture registers the set before each test and removes it afterwards. Conversions cover
 * identifiers, integers, variants and dates, including what becomes of empty or unreadable input.
 */
#include "framework/ui/HbBindOutputs.h"
#include "platform/rtl/Exceptions.h"
#include <gtest/gtest.h>

namespace {

class BindOutputs : public ::testing::Test {
protected:
    void SetUp() override { RegisterHbBindOutputs(); }
    void TearDown() override { UnregisterHbBindOutputs(); }
    static Variant Conv(const char* from, const char* to, const Variant& v)
    {
        return TValueRefConverterFactory::Convert(QString::fromLatin1(from), QString::fromLatin1(to), v);
    }
};

TEST_F(BindOutputs, IdentifiersBothWays)
{
    EXPECT_EQ(Conv("TID", "string", Variant(int64_t(0))).ToString(), QStringLiteral("0"));
    // This is 2^53 + 1, which a double cannot hold, so an exact result shows that the number did
    // not pass through floating point.
    EXPECT_EQ(Conv("TID", "string", Variant(int64_t(9007199254740993))).ToString(), QStringLiteral("9007199254740993"));
    struct Case {
        const char* text;
        // The whole text has to be a number: "12x" gives 0, not 12. A result of 0 therefore stands
        // for empty and unreadable text as well as for a real zero.
        int64_t id;
    } cases[] = {{"", 0}, {"abc", 0}, {"12", 12}, {"12x", 0}, {"-5", -5}};
    for (const Case& c : cases)
        EXPECT_EQ(Conv("string", "TID", Variant(QString::fromLatin1(c.text))).ToInt64(), c.id) << c.text;
}

TEST_F(BindOutputs, VariantsToIdentifiersAndIntegers)
{
    EXPECT_EQ(Conv("Variant", "TID", Variant(QStringLiteral("12"))).ToInt64(), 12);
    EXPECT_EQ(Conv("Variant", "TID", Variant::Null()).ToInt64(), 0);
    // An unassigned variant is treated like Null and does not raise.
    EXPECT_EQ(Conv("Variant", "TID", Variant()).ToInt64(), 0);
    EXPECT_EQ(Conv("Variant", "TID", Variant(QStringLiteral("x"))).ToInt64(), 0);
    EXPECT_EQ(Conv("Variant", "Integer", Variant::Null()).ToInt64(), 0);
    EXPECT_EQ(Conv("Variant", "Integer", Variant(int64_t(0x100000005))).ToInt64(), 5); // kept to 32 bits
    EXPECT_EQ(Conv("Integer", "Variant", Variant(7)).ToInt64(), 7);
}

TEST_F(BindOutputs, ZeroDateBecomesNull)
{
    // Only the zero date turns into Null; the next value, 1, keeps its date type and its number.
    EXPECT_TRUE(Conv("TDateTime", "Variant", Variant(TDateTime(0))).IsNull());
    const Variant one = Conv("TDateTime", "Variant", Variant(TDateTime(1)));
    EXPECT_EQ(one.VarType(), varDate);
    EXPECT_EQ(one.ToDouble(), 1.0);
    try {
        // Text that is no date raises instead of quietly becoming Null.
        Conv("TDateTime", "Variant", Variant(QStringLiteral("jutro")));
        FAIL();
    } catch (const EInvalidCast& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Invalid class typecast"));
    }
}

TEST_F(BindOutputs, DescriptionsReplaceEarlierConvertersAndGoAtTheEnd)
{
    const TConverterDescription* d = TValueRefConverterFactory::Find(QStringLiteral("Variant"), QStringLiteral("TID"));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->ID, QStringLiteral("VariantToID"));
    EXPECT_EQ(d->Name, d->ID);
    EXPECT_EQ(d->Group, QStringLiteral("HbBind.Outputs"));
    EXPECT_EQ(d->Description, QStringLiteral("Convert Variant value to mORMot TID type"));
    TConverterDescription other;
    other.ID = QStringLiteral("Obcy");
    // Takes over the string to TID pair with a foreign converter, so the registration that follows
    // has to replace an existing entry.
    TValueRefConverterFactory::RegisterConversion(QStringLiteral("string"), QStringLiteral("TID"), other);
    RegisterHbBindOutputs();
    EXPECT_EQ(TValueRefConverterFactory::Find(QStringLiteral("string"), QStringLiteral("TID"))->ID,
              QStringLiteral("StrToID"));
    // The pair is now empty: the foreign converter replaced earlier does not come back. TearDown
    // unregisters once more, so removal must also cope with entries already gone.
    UnregisterHbBindOutputs();
    EXPECT_EQ(TValueRefConverterFactory::Find(QStringLiteral("string"), QStringLiteral("TID")), nullptr);
}

} // namespace
