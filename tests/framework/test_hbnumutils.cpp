/*
 * Checks the numeric, currency, variant and command-line helpers by their results alone. Many of
 * the tests walk a local table of inputs and expected outputs and stream the input after the
 * expectation, so that a failing row can be told from its neighbours. Numbers made of a prefix and
 * digits are tested from the small to the large: reading and stepping one number, finding the end
 * of a range from its start and count, then collapsing a list into ranges. The tests share no
 * variables.
 */
#include "framework/HbCurrUtils.h"
#include "framework/HbNumUtils.h"
#include "framework/HbSysUtils.h"
#include "framework/HbVariants.h"
#include "platform/rtl/RtlTestPrint.h"
#include <gtest/gtest.h>

TEST(HbNumUtils, NounForm)
{
    // Only 1 itself takes the first form: 21 and 101 take the third. 22 and 104 take the second,
    // while 12 to 14 do not. The sign counts too, as -2 takes the third form.
    struct Case { int n; const char* form; } cases[] = {
        {1, "wagon"},   {2, "wagony"},  {3, "wagony"},  {4, "wagony"},  {22, "wagony"}, {23, "wagony"},
        {104, "wagony"}, {112, "wagony"}, {0, "wagonów"}, {5, "wagonów"}, {11, "wagonów"}, {12, "wagonów"},
        {13, "wagonów"}, {14, "wagonów"}, {15, "wagonów"}, {21, "wagonów"}, {25, "wagonów"}, {101, "wagonów"},
        {111, "wagonów"}, {-2, "wagonów"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NounForm(c.n, "wagon", "wagony", "wagonów"), QString::fromUtf8(c.form)) << c.n;
    // empty forms fall back: many to few, few to one
    EXPECT_EQ(NounForm(5, "sztuka", "sztuki", ""), "sztuki");
    EXPECT_EQ(NounForm(3, "szt.", "", ""), "szt.");
    EXPECT_EQ(NounForm(7, "szt.", "", ""), "szt.");
    EXPECT_EQ(FormatInt(22, "wagon", "wagony", "wagonów", "%d %s"), "22 wagony");
    EXPECT_EQ(FormatInt(1, "wagon", "wagony", "wagonów"), "1 wagon");
}

TEST(HbNumUtils, FormatWithSeparators)
{
    // The pattern is written with "," and "." whatever the output uses. The two characters after
    // the value are the output separators, thousands first, so 1234.5 becomes "1.234,50".
    EXPECT_EQ(FormatFloat("#,##0.00", 1234.5, u'.', u','), "1.234,50");
    EXPECT_EQ(FormatFloat("0.00", 2.5, QChar(0), u'.'), "2.50");
    EXPECT_EQ(FormatCurr("#,##0.00", Currency::FromDouble(1234.5), u' ', u'.'), "1 234.50");
    EXPECT_EQ(CompareInteger(1, 2), -1);
    EXPECT_EQ(CompareInteger(2, 2), 0);
}

TEST(HbNumUtils, PrefixNumber)
{
    THbPrefixNumber n;
    EXPECT_TRUE(n.TryFromString("PL0099"));
    EXPECT_EQ(n.Prefix, "PL");
    EXPECT_EQ(n.Value, "0099");
    // Stepping keeps the zero padding, 0099 to 0100, and the number grows when the digits run out,
    // A99 to A100.
    EXPECT_EQ(n.NextNumber(1).ToString(), "PL0100");
    EXPECT_EQ(THbPrefixNumber("A99").NextNumber(1).ToString(), "A100");
    EXPECT_FALSE(n.TryFromString("ABC"));
    // Empty text is accepted although "ABC" is refused, so a true result does not prove that there
    // is a number.
    EXPECT_TRUE(n.TryFromString(""));
    EXPECT_THROW(THbPrefixNumber("ABC"), EConvertError);
    try {
        // The text has the right form, a prefix and digits, but eleven digits are refused. The
        // message quotes the whole input.
        THbPrefixNumber bad("X99999999999");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "Nieprawidłowa wartość: X99999999999");
    }
    // Plain text order would put "a5" after "A10", both by the case of the letter and by the digit
    // 5 against 1. The comparison ignores case and weighs the digits as a number.
    EXPECT_LT(THbPrefixNumber::Compare("a5", "A10"), 0);
    EXPECT_EQ(QString(THbPrefixNumber("B7")), "B7");

    THbPrefixNumberRange r{"A098", "A100"};
    EXPECT_TRUE(r.Valid());
    // Both ends count: 98, 99 and 100 make 3. A range whose end lies before its start counts 0,
    // not a negative number.
    EXPECT_EQ(r.Count(), 3);
    EXPECT_EQ(r.ToString(), "A098-A100");
    EXPECT_FALSE((THbPrefixNumberRange{"A5", "B6"}).Valid());
    EXPECT_EQ((THbPrefixNumberRange{"A5", "A4"}).Count(), 0);
    EXPECT_EQ((THbPrefixNumberRange{"A5", "A5"}).Count(), 1);
}

TEST(HbNumUtils, RangeTo)
{
    QString r;
    // The count includes the start, so the end is 98 + 3 - 1 = 100, and a count of 1 gives the
    // start back.
    EXPECT_TRUE(PrefixNumberRangeTo("A098", 3, r));
    EXPECT_EQ(r, "A100");
    EXPECT_TRUE(PrefixNumberRangeTo("A098", 5, r));
    EXPECT_EQ(r, "A102");
    EXPECT_TRUE(PrefixNumberRangeTo("A098", 1, r));
    EXPECT_EQ(r, "A098");
    EXPECT_TRUE(PrefixNumberRangeTo("A098", 0, r));
    EXPECT_EQ(r, "");
    // A count of 0 and an unreadable start both leave r empty; only the return value tells them
    // apart.
    EXPECT_FALSE(PrefixNumberRangeTo("ABC", 2, r));
    EXPECT_EQ(r, "");
}

TEST(HbNumUtils, Ranges)
{
    // The output is sorted by prefix, ignoring case, then by number. A1 and A01 have the same
    // value but different padding and stay apart, while 9 and 10 join because 10 is the next
    // number after 9. A repeated number is kept: the first A1 stands alone and the second starts
    // A1-A2. Spaces and commas both separate, and empty items are skipped.
    struct Case { const char* in; const char* out; } cases[] = {
        {"A003, A001, A002, A007", "A001-A003, A007"},
        {"A1, A01", "A1, A01"},
        {"9, 10", "9-10"},
        {"A5, B6", "A5, B6"},
        {"", ""},
        {"  B2 B1,,B3 a4", "a4, B1-B3"},
        {"A1, A1, A2", "A1, A1-A2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PrefixNumbersRanges(QString(c.in), ", "), c.out) << c.in;
    // One unreadable item fails the whole list; no partial result is returned.
    EXPECT_THROW(PrefixNumbersRanges(QString("A1, XYZ"), ", "), EConvertError);
    const auto ranges = PrefixNumberRangeArray({" A3", "A2 "});
    ASSERT_EQ(ranges.size(), 1);
    EXPECT_EQ(ranges[0].Count(), 2);
}

TEST(HbCurrUtils, RoundMoney)
{
    // Halves go away from zero on both sides: 1.005 to 1.01 and -1.005 to -1.01. Rounding is done
    // once, from the full value, so 1.0049 gives 1.00 and does not climb through 1.005.
    struct Case { double in; double out; } cases[] = {
        {1.005, 1.01}, {-1.005, -1.01}, {1.0049, 1.00}, {-1.0049, -1.00}, {2.995, 3.00},
        {0.0050, 0.01}, {-0.0050, -0.01}, {12.3456, 12.35}, {7, 7},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoundMoney(Currency::FromDouble(c.in)), Currency::FromDouble(c.out)) << c.in;
    EXPECT_EQ(CurrDecimalPlaces(Currency::FromDouble(1.5)), 1);
    EXPECT_EQ(CurrDecimalPlaces(Currency::FromDouble(2.25)), 2);
    EXPECT_EQ(CurrDecimalPlaces(Currency::FromDouble(3)), 0);
    EXPECT_EQ(CurrDecimalPlaces(Currency::FromDouble(0)), 0);
    EXPECT_EQ(CurrDecimalPlaces(Currency::FromDouble(0.0001)), 4);
}

TEST(HbVariants, Conversions)
{
    // Text that is not a number as a whole gives 0, not its leading 12.
    EXPECT_EQ(VarToInt(Variant("12a")), 0);
    EXPECT_EQ(VarToInt(Variant("12")), 12);
    EXPECT_EQ(VarToInt(Variant::Null()), 0);
    EXPECT_EQ(VarToInt(Variant(7.0)), 7);
    EXPECT_EQ(VarToInt64(Variant("12345678901")), 12345678901LL);
    // 4294967297 is 2^32 + 1, so only the low 32 bits, 1, remain.
    EXPECT_EQ(VarToCardinal(Variant("4294967297")), 1u);
    EXPECT_EQ(VarToCardinal(Variant()), 0u);
    EXPECT_DOUBLE_EQ(VarToFloat(Variant("1,5")), 1.5);  // the program's decimal comma
    EXPECT_DOUBLE_EQ(VarToFloat(Variant("1.5"), u'.'), 1.5);
    EXPECT_DOUBLE_EQ(VarToFloat(Variant("x"), QChar(0), 9), 9);
    EXPECT_DOUBLE_EQ(VarToFloat(Variant::Null(), QChar(0), 3), 3);
    // An array raises here, whereas VarToInt64Def answers the same kind of value with its default.
    EXPECT_THROW(VarToInt(Variant(VariantArray{1, 2})), Exception);
}

TEST(HbVariants, Int64DefNeverRaises)
{
    // Halves go to the even neighbour, for floats and currency alike: 2.5 to 2, 3.5 to 4. This
    // differs from RoundMoney. True is -1, and 1e300, far outside 64 bits, gives the default.
    struct Case { Variant v; int64_t out; } cases[] = {
        {Variant(), 99},
        {Variant::Null(), 99},
        {Variant(true), -1},
        {Variant(false), 0},
        {Variant(2.5), 2},
        {Variant(3.5), 4},
        {Variant(-2.5), -2},
        {Variant(Currency::FromDouble(2.5)), 2},
        {Variant(Currency::FromDouble(3.5)), 4},
        {Variant(Currency::FromDouble(-3.5)), -4},
        {Variant(Currency::FromDouble(1.4999)), 1},
        {Variant("123"), 123},
        {Variant("12a"), 99},
        {Variant(1e300), 99},
        {Variant(VariantArray{1}), 99},
        {Variant::FromInteger(200, varByte), 200},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VarToInt64Def(c.v, 99), c.out) << c.v.VarType();
}

TEST(HbSysUtils, IsSwitchArgumentFollowsTheSlashRule)
{
    // A leading "/" may start a switch or an absolute path, so the answer depends on the disk:
    // this file has to exist where the tests run.
    const QString existing = QStringLiteral(CARV_SOURCE_DIR "/CMakeLists.txt");
    const struct {
        QString word;
        bool isSwitch;
    } cases[] = {
        {"/DZ", true},
        {"-x", true},
        {"-", true},
        {"--nowait", true},
        {"/nowait", true},
        {"/mail:a/b", true},                  // the "/" after the ":" is the switch's value
        {"/media/usb/a.sht", false},          // a missing file, not the switch "m"
        {"/media/usb:x", false},
        {existing, false},                    // an existing file
        {QStringLiteral(CARV_SOURCE_DIR), false},  // an existing folder
        {"nowait", false},
        {"a.sht", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsSwitchArgument(c.word), c.isSwitch) << c.word.toStdString();
}

TEST(HbSysUtils, IsSwitch)
{
    QString rest;
    EXPECT_TRUE(IsSwitch("-PROFIL:abc", "profil:", rest));
    EXPECT_EQ(rest, "abc");
    EXPECT_TRUE(IsSwitch("/profil:x", "profil:", rest));
    EXPECT_EQ(rest, "x");
    EXPECT_FALSE(IsSwitch("profil:abc", "profil:", rest));
    // The marker and the seven characters of "profil:" make eight, and "profil:abc" without its
    // first eight is "bc". Use rest only after a true result.
    EXPECT_EQ(rest, "bc");  // counted past a marker position, also when it does not match
    EXPECT_FALSE(IsSwitch("", "v"));
    // The name need only start the word, so "/V2" matches "v".
    EXPECT_TRUE(IsSwitch("/V2", "v"));
    TGUID a, b;
    CreateGUID(a);
    CreateGUID(b);
    EXPECT_FALSE(a == b);
}

TEST(HbSysUtils, SoundAlertProcess)
{
    IPtr<IHbAsceticProcess> p(new THbSoundAlertProcess);
    EXPECT_EQ(dynamic_cast<THbSoundAlertProcess*>(p.get())->SoundId(), 0xFFFFFFFFu);
    EXPECT_NO_THROW(p->Execute());  // a console test: a bell to the terminal, if any
    EXPECT_EQ(THbSoundAlertProcess(0x30).SoundId(), 0x30u);
}
