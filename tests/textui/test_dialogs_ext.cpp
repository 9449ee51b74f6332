// The extended controls: the 16-bit text field of the data record.

#include "textui/DialogsExt.h"

#include <gtest/gtest.h>
#include <cstring>

using namespace tv;

namespace {

TEST(TextField, CountThenCharactersCutToTheField)
{
    unsigned char field[10];
    std::memset(field, 0xAA, sizeof field);
    EXPECT_EQ(StringToBuf(QStringLiteral("Łódź"), field, 10), 10);
    int32_t count = 0;
    std::memcpy(&count, field, 4);
    EXPECT_EQ(count, 3) << "four characters do not fit a 10-byte field with its count";
    EXPECT_EQ(StrFromBuf(field, 10), QStringLiteral("Łód"));

    std::memset(field, 0xAA, sizeof field);
    StringToBuf(QString(), field, 10);
    for (unsigned char b : field)
        EXPECT_EQ(b, 0) << "an empty text zero-fills the field";

    unsigned char wide[16];
    std::memset(wide, 0xAA, sizeof wide);
    EXPECT_EQ(StringToBuf(QStringLiteral("ab"), wide, 16), 8);
    for (size_t i = 8; i < sizeof wide; ++i)
        EXPECT_EQ(wide[i], 0) << "the rest of the field is zero";
    EXPECT_EQ(StrFromBuf(wide), QStringLiteral("ab"));
}

TEST(TextField, DamagedCountsStayInsideTheField)
{
    unsigned char field[12] = {};
    int32_t count = 1000000;
    std::memcpy(field, &count, 4);
    EXPECT_EQ(StrFromBuf(field, sizeof field).size(), 4) << "held to the four characters the field holds";
    count = -3;
    std::memcpy(field, &count, 4);
    EXPECT_TRUE(StrFromBuf(field, sizeof field).isEmpty());
}

TEST(TextField, WithoutCountAndUnlimited)
{
    char16_t chars[4] = {};
    EXPECT_EQ(StringToBuf(QStringLiteral("xyz"), chars, 6, false), 6);
    EXPECT_EQ(StrFromBuf_2(chars, 3), QStringLiteral("xyz"));
    unsigned char big[64] = {};
    EXPECT_EQ(StringToBuf(QStringLiteral("0123456789"), big, 0), 24);
    EXPECT_EQ(StrFromBuf(big), QStringLiteral("0123456789"));
}

}  // namespace
