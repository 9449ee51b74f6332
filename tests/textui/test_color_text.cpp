// The coloured text markup of static texts.

#include "textui/ColorText.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace tv;

namespace {

// Writes each range in the notation of the table below, separated by blanks, so a whole list is
// compared as one string. No ranges give an empty string.
QString Ranges(const TTvDrawColorInfo& info)
{
    QStringList out;
    for (int i = 0; i < info.FList.Count(); ++i) {
        const TTvDrawColorInfoItem* it = info.FList.Items(i);
        out << QStringLiteral("c%1:%2,%3-%4,%5")
                   .arg(it->FColor)
                   .arg(it->FRect.Left)
                   .arg(it->FRect.Top)
                   .arg(it->FRect.Right)
                   .arg(it->FRect.Bottom);
    }
    return out.join(u' ');
}

// In the expected ranges columns count from 1 and lines from 0, and the right column still belongs
// to the range.
struct TMarkupCase {
    const char* Name;
    const char16_t* Input;
    const char16_t* Text;
    const char* Ranges;  // cColour:left,top-right,bottom
};

const TMarkupCase MarkupCases[] = {
    {"one range on the first line", u"ab<c1>XY</c>cd\r\nplain", u"abXYcd\r\nplain", "c1:3,0-4,0"},
    {"centring mark counts as position 1", u"\x03<c6>Uwaga</c>", u"\x03Uwaga", "c6:2,0-6,0"},
    {"upper-case tags", u"<C2>x</C>", u"x", "c2:1,0-1,0"},
    {"two ranges on one line", u"<c1>a</c>b<c2>c</c>", u"abc", "c1:1,0-1,0 c2:3,0-3,0"},
    {"range over three lines", u"a<c1>b\r\nc\r\nd</c>e", u"ab\r\nc\r\nde", "c1:2,0-1,2"},
    {"after a range over lines the closing line is done", u"<c1>a\r\nb</c><c2>c</c>", u"a\r\nb<c2>c</c>",
     "c1:1,0-1,1"},
    {"empty range removed, rest of the line kept", u"<c1></c>x<c2>y</c>\r\n<c3>z</c>", u"x<c2>y</c>\r\nz",
     "c3:1,1-1,1"},
    {"tag at the end of a line stays text", u"ab<c1>\r\ncd</c>", u"ab<c1>\r\ncd</c>", ""},
    {"no digit: text", u"<cx>a</c>", u"<cx>a</c>", ""},
    {"no closing bracket: text", u"<c12a</c>", u"<c12a</c>", ""},
    {"unbalanced tag stays, earlier ranges kept", u"<c1>a</c>\r\nb<c2>c", u"a\r\nb<c2>c", "c1:1,0-1,0"},
    {"lone opening mark at the very end", u"abc<c", u"abc<c", ""},
    {"final line break kept", u"a<c9>b</c>\r\n", u"ab\r\n", "c9:2,0-2,0"},
    {"line feeds become CR LF", u"a\nb", u"a\r\nb", ""},
    {"empty text", u"", u"", ""},
};

class MarkupTest : public ::testing::TestWithParam<TMarkupCase> {};

TEST_P(MarkupTest, PrepareText)
{
    const TMarkupCase& c = GetParam();
    TTvDrawColorInfo info;
    QString text = QString::fromUtf16(c.Input);
    // Works in place: the text loses the tags that were understood, and the ranges go to FList.
    info.PrepareText(text);
    EXPECT_EQ(text, QString::fromUtf16(c.Text)) << c.Name;
    EXPECT_EQ(Ranges(info).toStdString(), std::string(c.Ranges)) << c.Name;
}

INSTANTIATE_TEST_SUITE_P(Cases, MarkupTest, ::testing::ValuesIn(MarkupCases));

TEST(Markup, RangesOverSeveralLinesAndTheLookup)
{
    TTvDrawColorInfo info;
    QString text = QStringLiteral("xx<c4>ab\r\nmiddle\r\ncd</c>yy<c5>q</c>");
    info.PrepareText(text);
    EXPECT_EQ(text, QStringLiteral("xxab\r\nmiddle\r\ncdyy<c5>q</c>"));
    int32_t index = -1;
    // The line comes first and the column second; column 2 is the last one before the range.
    EXPECT_FALSE(info.AttributeIndex(0, 2, index));
    EXPECT_TRUE(info.AttributeIndex(0, 3, index));
    // The lookup returns the number from the tag, not the place in the list, which would be 0.
    EXPECT_EQ(index, 4);
    EXPECT_TRUE(info.AttributeIndex(0, 99, index)) << "the first line from Left on";
    EXPECT_TRUE(info.AttributeIndex(1, 1, index)) << "lines between are whole";
    EXPECT_TRUE(info.AttributeIndex(2, 2, index));
    // Column 3 is one past the right end on the closing line, and the next check asks for a line
    // below it.
    EXPECT_FALSE(info.AttributeIndex(2, 3, index));
    EXPECT_FALSE(info.AttributeIndex(3, 1, index));
    // A new text forgets the old ranges.
    text = QStringLiteral("plain");
    info.PrepareText(text);
    EXPECT_EQ(info.FList.Count(), 0);
    EXPECT_EQ(info.FList.FindByPos(1, 0), nullptr);
}

}  // namespace
