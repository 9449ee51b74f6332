#include "framework/HbStrUtils.h"
#include "platform/rtl/RtlTestPrint.h"
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {
QString NoWhites(QString s)
{
    s.remove(u' ');
    s.remove(u'\r');
    s.remove(u'\n');
    return s;
}
} // namespace

TEST(HbTextDivide, HardCut)
{
    EXPECT_EQ(TextDivide("abcdef", 4), "abcd\r\nef");
    EXPECT_EQ(TextDivide("abc", 4), "abc");
    EXPECT_EQ(TextDivide("abcdefghij", 4), "abcd\r\nefgh\r\nij");
    // only the first line is examined
    EXPECT_EQ(TextDivide("abcdef\r\nghijkl", 4, 1), "abcd\r\nef\r\nghijkl");
    // a zero width leaves the text as it is
    EXPECT_EQ(TextDivide("abcdef", 0), "abcdef");
}

TEST(HbTextDivide, Aprox)
{
    EXPECT_EQ(THbTextDivide::DivideAprox("short", 10), "short");
    EXPECT_EQ(THbTextDivide::DivideAprox("", 10), "");
    EXPECT_EQ(THbTextDivide::DivideAprox("ab-cd", 3), "ab-\r\ncd");
    EXPECT_EQ(THbTextDivide::DivideAprox("ala ma kota i psa", 6), "ala ma\r\nkota i\r\npsa");
    // a run of one separator stays on the line
    EXPECT_EQ(THbTextDivide::DivideAprox("ab--cd", 3), "ab--\r\ncd");
    // two lines with a budget of one: the first needs no division
    EXPECT_EQ(THbTextDivide::DivideAprox("abc\r\ndefghijkl mno", 5, 0, 0, 1), "abc\r\ndefghijkl mno");
    // the budget reached inside a line: the rest of it is one piece
    EXPECT_EQ(THbTextDivide::DivideAproxToArray("aaa bbb ccc ddd", 3, 0, 0, 2),
              (QStringList{"aaa", "bbb", "ccc ddd"}));
    // own separators for one call
    EXPECT_EQ(THbTextDivide::DivideAprox("ab;cd", 3, QStringList{";"}), "ab;\r\ncd");
    // without a break the rest of a short line goes whole
    EXPECT_EQ(THbTextDivide::DivideAprox("ab-cd", 3, QStringList{";"}), "ab-cd");
}

TEST(HbTextDivide, LongWordsAlwaysMakeProgress)
{
    // no break anywhere: cut at the line length
    EXPECT_EQ(THbTextDivide::DivideAproxToArray("abcdefghij", 3), (QStringList{"abc", "def", "ghij"}));
    // a break only after the long word, within the margin at the end
    EXPECT_EQ(THbTextDivide::DivideAproxToArray("abcdefghijklmnop q", 4, 0, 2),
              (QStringList{"abcd", "efgh", "ijkl", "mnop", "q"}));
    // a break within the margin but too far for the balance: still taken
    EXPECT_EQ(THbTextDivide::DivideAproxToArray("abcdefgh ijklmnopqrstuvwxyz", 2, 0, 7),
              (QStringList{"abcdefgh", "ij", "kl", "mn", "op", "qr", "st", "uv", "wxyz"}));
    // every character exactly once, whatever the input
    QRandomGenerator rng(20240531);
    const QString alphabet = QStringLiteral("abcdefgh    --//xyz");
    for (int round = 0; round < 500; ++round) {
        QString text;
        const int len = rng.bounded(1, 80);
        for (int i = 0; i < len; ++i)
            text += alphabet[rng.bounded(int(alphabet.size()))];
        const int lineLength = rng.bounded(1, 12);
        const int balance = rng.bounded(-3, 6);
        const int margin = rng.bounded(0, 8);
        const QStringList pieces = THbTextDivide::DivideAproxToArray(text, lineLength, balance, margin);
        ASSERT_EQ(NoWhites(pieces.join(QString())), NoWhites(text))
            << text.toStdString() << " " << lineLength << " " << balance << " " << margin;
        ASSERT_LE(pieces.size(), text.size() + 1);
    }
}

// ---------------------------------------------------------------- THbTextFormater

TEST(HbTextFormater, LineLength)
{
    THbTextFormater f;
    EXPECT_EQ(f.LineLength("abc def", 5), 3);
    EXPECT_EQ(f.LineLength("abc def", 3), 3);
    EXPECT_EQ(f.LineLength("abcdefgh", 5), 5);
    EXPECT_EQ(f.LineLength("ab-cdefg", 5), 3);
    EXPECT_EQ(f.LineLength("abcdefgh", -1), 8);
    f.SetWordWrap(false);
    EXPECT_EQ(f.LineLength("abc def", 5), 5);
}

TEST(HbTextFormater, WrapsWithLengthsPerLine)
{
    IPtr<IHbTextFormater> intf(new THbTextFormater);
    auto* f = dynamic_cast<THbTextFormater*>(intf.get());
    EXPECT_EQ(f->FormatText("", 10), "");
    EXPECT_TRUE(f->FormatTextToArray("").isEmpty());
    EXPECT_EQ(f->FormatText("ala ma kota i psa", 6), "ala ma\r\nkota i\r\npsa");
    f->SetMaxLengths({3, 8}, false);
    EXPECT_EQ(f->FormatTextToArray("ala ma kota i psa"), (QStringList{"ala", "ma kota", "i psa"}));
    EXPECT_FALSE(f->HasRestOfText());
    // input lines stay lines
    EXPECT_EQ(f->FormatText("ab\r\ncd", 10), "ab\r\ncd");
}

TEST(HbTextFormater, MaxCountKeepsTheRest)
{
    THbTextFormater f;
    f.SetMaxLengths({5, 5}, true);
    EXPECT_EQ(f.FormatTextToArray("one two three four five"), (QStringList{"one", "two"}));
    EXPECT_TRUE(f.HasRestOfText());
    EXPECT_EQ(f.RestOfText(), "three four five");
    EXPECT_EQ(f.LinesCount("one two three four five", true), 3);
    EXPECT_EQ(f.LinesCount("one two three four five", false), 2);
    f.ClearRestOfText();
    EXPECT_FALSE(f.HasRestOfText());
}

TEST(HbTextFormater, ClearCrLfAndEmptyLastLines)
{
    THbTextFormater f;
    EXPECT_EQ(f.FormatText("ab\r\ncd\nef", 20, THbFormatTextFlags{ftfClearCRLF}), "ab cd ef");
    EXPECT_FALSE(f.ClearCrLf());  // for that call only
    // a space next to a line break does not double
    EXPECT_EQ(f.FormatText("ab \r\ncd", 20, THbFormatTextFlags{ftfClearCRLF}), "ab cd");
    f.SetClearEmptyLastLines(true);
    EXPECT_EQ(f.FormatTextToArray("ab\r\n\r\n\r\n", 20, false), (QStringList{"ab"}));
}

TEST(HbTextFormater, SuffixClosesTheLastLine)
{
    THbTextFormater f;
    f.SetRestOfTextSuffix("(c.d.)");
    f.SetMaxLengths({10, 10}, false);
    const QStringList lines = f.FormatTextToArray("alfa beta gamma delta epsilon");
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], "alfa beta");
    EXPECT_EQ(lines[1], "gam (c.d.)");  // 10 - 6 - 1 characters of text, a space, the suffix
    EXPECT_TRUE(lines[1].endsWith(" (c.d.)"));
    EXPECT_TRUE(f.HasRestOfText());
    EXPECT_EQ(f.RestOfText(), "ma delta epsilon");

    // text that fits gets no suffix
    EXPECT_EQ(f.FormatTextToArray("alfa beta"), (QStringList{"alfa beta"}));
}

TEST(HbTextFormater, SuffixOverTwoLines)
{
    THbTextFormater f;
    f.SetRestOfTextSuffix("ciąg dalszy na odwrocie");
    f.SetMaxLengths({12, 12, 12}, false);
    const QStringList lines = f.FormatTextToArray("aaa bbb ccc ddd eee fff ggg hhh iii jjj kkk");
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], "aaa bbb ccc");
    EXPECT_EQ(lines[1], "ciąg dalszy");  // no room left beside the suffix's first line
    EXPECT_EQ(lines[2], "na odwrocie");
}

TEST(HbTextFormater, SuffixTooLong)
{
    THbTextFormater f;
    f.SetRestOfTextSuffix("abcdefghijklmnopqrstuvwxy");  // 25 characters, no break
    f.SetMaxLengths({10, 10}, false);
    try {
        f.FormatTextToArray("alfa beta gamma delta epsilon");
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Text: abcdefghijklmnopqrstuvwxy exceeds all free space.");
    }
    f.SetRestOfTextSizeExceedsAction(seaTrim);
    const QStringList lines = f.FormatTextToArray("alfa beta gamma delta epsilon");
    EXPECT_EQ(lines, (QStringList{"abcdefghij", "klmnopqrst"}));
}

TEST(HbTextFormater, ZeroWidthDoesNotHang)
{
    THbTextFormater f;
    EXPECT_EQ(f.FormatTextToArray("abc", 0, false), QStringList());
    EXPECT_TRUE(f.HasRestOfText());
}

// Every line gets its own width in turn: a width of 0 among them leaves that
// line empty and the text goes on in the lines after it.
TEST(HbTextFormater, ZeroWidthInTheMiddleLeavesAnEmptyLine)
{
    THbTextFormater f;
    f.SetMaxLengths({4, 0, 4}, true);
    EXPECT_EQ(f.FormatTextToArray("ala ma kota"), (QStringList{"ala", "", "ma"}));
    EXPECT_EQ(f.RestOfText(), "kota");
    f.SetMaxLengths({4, 0, 4}, false);  // the last width repeats
    EXPECT_EQ(f.FormatTextToArray("ala ma kota"), (QStringList{"ala", "", "ma", "kota"}));
    EXPECT_FALSE(f.HasRestOfText());
    f.SetMaxLengths({4, 0}, false);  // only widths of 0 remain: the rest is kept
    EXPECT_EQ(f.FormatTextToArray("ala ma kota"), (QStringList{"ala"}));
    EXPECT_EQ(f.RestOfText(), "ma kota");
    f.SetRestOfTextSuffix("+");
    f.SetMaxLengths({4, 0, 4}, false);
    EXPECT_EQ(f.FormatTextToArray("ala ma kota i psa"), (QStringList{"ala", "", "ma +"}));
}

TEST(HbTextFormater, StringListInput)
{
    TStringList lines;
    lines.SetText("ala ma kota\r\ni psa");
    THbTextFormater f;
    f.SetMaxLength(6);
    EXPECT_EQ(f.FormatText(lines), "ala ma\r\nkota\r\ni psa");
}
