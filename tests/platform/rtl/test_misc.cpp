/*
 * Checks the string, path, number and code page helpers of the runtime layer by feeding them
 * literals and comparing the results. The larger groups run as tables of input and expected
 * output, with the input streamed into the failure message so that a broken row can be told apart.
 * The tests share no state. Non-ASCII expectations depend on the source being saved as UTF-8.
 */
#include "platform/rtl/AnsiCodePage.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Misc.h"
#include "RtlTestPrint.h"
#include <gtest/gtest.h>
#include <cmath>

namespace {

TEST(Misc, PosAndCopyAreOneBased)
{
    EXPECT_EQ(Pos1("b", "abc"), 2);
    EXPECT_EQ(Pos1("a", "abc"), 1);
    EXPECT_EQ(Pos1("x", "abc"), 0);
    EXPECT_EQ(Pos1("", "abc"), 0);
    // The optional third argument is a one-based start, yet the result still counts from the
    // beginning of the text: searching from 2 skips the first a and finds the one at 4.
    EXPECT_EQ(Pos1("a", "abca", 2), 4);
    EXPECT_EQ(Pos1("a", "abca", 5), 0);
    // An index below 1 counts as 1 without shortening the count, so {0, 2} gives "ab" and not "a".
    // A count past the end is clipped, and a negative one gives an empty text.
    struct { int index, count; const char* out; } copies[] = {
        {1, 2, "ab"}, {2, 100, "bcd"}, {4, 1, "d"}, {5, 1, ""}, {0, 2, "ab"}, {-3, 1, "a"}, {2, -1, ""}, {2, 0, ""},
    };
    for (const auto& c : copies)
        EXPECT_EQ(Copy1("abcd", c.index, c.count), QString::fromUtf8(c.out)) << c.index << "," << c.count;
    EXPECT_EQ(Copy1("abcd", 3), "cd");
}

TEST(Misc, CaseHelpers)
{
    EXPECT_TRUE(SameText("ŻÓŁW", "żółw"));
    EXPECT_FALSE(SameText("a", "b"));
    EXPECT_LT(CompareText("abc", "ABD"), 0);
    EXPECT_EQ(CompareText("Łódź", "łÓDŹ"), 0);
    // UpperCase and LowerCase touch ASCII letters alone, which is why the w of żółw changes while
    // ż, ó and ł stay; the Ansi pair below converts those as well.
    EXPECT_EQ(UpperCase("abc-żółw"), "ABC-żółW");
    EXPECT_EQ(LowerCase("ABC-ŻÓŁW"), "abc-ŻÓŁw");
    EXPECT_EQ(AnsiUpperCase("abc-żółw"), "ABC-ŻÓŁW");
    EXPECT_EQ(AnsiLowerCase("ABC-ŻÓŁW"), "abc-żółw");
}

TEST(Misc, TrimRemovesControlsAndBlanks)
{
    QString s = QStringLiteral("\t\r\n a b \x01 ");
    EXPECT_EQ(Trim(s), "a b");
    EXPECT_EQ(TrimLeft(s), QStringLiteral("a b \x01 "));
    EXPECT_EQ(TrimRight(s), "\t\r\n a b");
    // a no-break space is not trimmed, as in the original
    EXPECT_EQ(Trim(QStringLiteral("\u00A0x")), QStringLiteral("\u00A0x"));
    EXPECT_EQ(Trim("   "), "");
}

TEST(Misc, StringReplace)
{
    // Replaced text is not searched again, or "aaa" with a turned into aa would never end. Matches
    // are taken left to right without overlap, so "aaaa" holds two "aa". An empty search text
    // leaves the input as it is.
    struct { const char* s; const char* from; const char* to; TReplaceFlags f; const char* out; } cases[] = {
        {"aXbXc", "X", "-", 0, "a-bXc"},
        {"aXbXc", "X", "-", rfReplaceAll, "a-b-c"},
        {"axbXc", "X", "-", rfReplaceAll, "axb-c"},
        {"axbXc", "X", "-", rfReplaceAll | rfIgnoreCase, "a-b-c"},
        {"aaa", "a", "aa", rfReplaceAll, "aaaaaa"},
        {"aaaa", "aa", "b", rfReplaceAll, "bb"},
        {"abc", "", "x", rfReplaceAll, "abc"},
        {"żółw", "ÓŁ", "ol", rfIgnoreCase, "żolw"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringReplace(QString::fromUtf8(c.s), QString::fromUtf8(c.from), QString::fromUtf8(c.to), c.f),
                  QString::fromUtf8(c.out))
            << c.s;
}

TEST(Misc, Quoting)
{
    EXPECT_EQ(QuotedStr("it's"), "'it''s'");
    EXPECT_EQ(QuotedStr(""), "''");
    EXPECT_EQ(QuotedStr("a\"b", u'"'), "\"a\"\"b\"");
    // Reading stops at the closing quote, so 'a'b gives a. Text that does not begin with the
    // quote, or begins with it and has no other, comes back unchanged.
    struct { const char* in; const char* out; } cases[] = {
        {"'abc'", "abc"}, {"'it''s'", "it's"}, {"abc", "abc"}, {"'abc", "'abc"}, {"'a'b", "a"},
        {"''", ""}, {"", ""}, {"'ab''", "ab'"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AnsiDequotedStr(QString::fromUtf8(c.in), u'\''), QString::fromUtf8(c.out)) << c.in;
}

TEST(Misc, FileNamesWithBothSeparators)
{
    // The directory keeps its last separator, so directory plus name gives the path back. A dot
    // counts as an extension only after the last separator: dir.x/file has none.
    struct { const char* path; const char* name; const char* dir; const char* ext; } cases[] = {
        {"/home/u/a.txt", "a.txt", "/home/u/", ".txt"},
        {"C:\\Dane\\Raport.PDF", "Raport.PDF", "C:\\Dane\\", ".PDF"},
        {"dir.x/file", "file", "dir.x/", ""},
        {"a.b.c", "a.b.c", "", ".c"},
        {"mixed\\sub/x.tar.gz", "x.tar.gz", "mixed\\sub/", ".gz"},
        {"noext", "noext", "", ""},
        {"/trailing/", "", "/trailing/", ""},
    };
    for (const auto& c : cases) {
        QString p = QString::fromUtf8(c.path);
        EXPECT_EQ(ExtractFileName(p), QString::fromUtf8(c.name)) << c.path;
        EXPECT_EQ(ExtractFilePath(p), QString::fromUtf8(c.dir)) << c.path;
        EXPECT_EQ(ExtractFileExt(p), QString::fromUtf8(c.ext)) << c.path;
    }
    EXPECT_EQ(ChangeFileExt("C:\\a\\b.txt", ".bak"), "C:\\a\\b.bak");
    EXPECT_EQ(ChangeFileExt("dir.x/file", ".ini"), "dir.x/file.ini");
    EXPECT_EQ(ChangeFileExt("a.txt", ""), "a");
    EXPECT_EQ(IncludeTrailingPathDelimiter("/a"), "/a/");
    EXPECT_EQ(IncludeTrailingPathDelimiter("/a/"), "/a/");
    // The added separator follows the kind already in the path; an empty path gets a slash.
    EXPECT_EQ(IncludeTrailingPathDelimiter("C:\\a"), "C:\\a\\");
    EXPECT_EQ(IncludeTrailingPathDelimiter("C:\\a\\"), "C:\\a\\");
    EXPECT_EQ(IncludeTrailingPathDelimiter(""), "/");
}

TEST(Misc, RoundTruncFrac)
{
    // Halves go to the even neighbour: 0.5 to 0, 1.5 to 2, 2.5 to 2. 1e15 + 0.5 is still exact in
    // a double, so it is a true half as well.
    struct { double in; int64_t round, trunc; } cases[] = {
        {0.5, 0, 0}, {1.5, 2, 1}, {2.5, 2, 2}, {3.5, 4, 3}, {-0.5, 0, 0}, {-1.5, -2, -1}, {-2.5, -2, -2},
        {2.4999, 2, 2}, {2.5001, 3, 2}, {-2.7, -3, -2}, {1e15 + 0.5, 1000000000000000LL, 1000000000000000LL},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Round(c.in), c.round) << c.in;
        EXPECT_EQ(Trunc(c.in), c.trunc) << c.in;
    }
    EXPECT_DOUBLE_EQ(Frac(2.25), 0.25);
    EXPECT_DOUBLE_EQ(Frac(-2.25), -0.25);
    // 1e19 is above the int64_t maximum of about 9.22e18, so there is no result to return.
    EXPECT_THROW(Round(1e19), EInvalidOp);
    EXPECT_THROW(Trunc(std::nan("")), EInvalidOp);
    // the language's own operators already truncate toward zero like div and mod
    EXPECT_EQ(-7 / 2, -3);
    EXPECT_EQ(-7 % 2, -1);
}

TEST(AnsiCodePage, Windows1250BothWays)
{
    QString pl = QStringLiteral("Zażółć gęślą jaźń ĄĆĘŁŃÓŚŹŻ €");
    QByteArray bytes = StringToAnsi(pl);
    EXPECT_EQ(bytes.size(), pl.size());
    EXPECT_EQ(bytes.left(3), QByteArray("Za\xBF"));
    EXPECT_EQ(bytes.right(1), QByteArray("\x80"));
    EXPECT_EQ(AnsiToString(bytes), pl);
    // characters without a place in CP1250 become '?'
    EXPECT_EQ(StringToAnsi(QStringLiteral("a€中b😀c")), QByteArray("a\x80?b?c"));
    // bytes CP1250 leaves undefined become '?' too
    EXPECT_EQ(AnsiToString(QByteArray("a\x81" "b")), "a?b");
}

TEST(AnsiCodePage, OtherCodePagesByName)
{
    // CP852 (DOS Latin 2): ą = A5, ł = 88, Ż = BD
    EXPECT_EQ(ConvertToCodePage(QStringLiteral("ąłŻ"), "CP852"), QByteArray("\xA5\x88\xBD"));
    EXPECT_EQ(ConvertFromCodePage(QByteArray("\xA5\x88\xBD"), "CP852"), QStringLiteral("ąłŻ"));
    EXPECT_EQ(ConvertFromCodePage(QByteArray(), "CP852"), "");
    EXPECT_THROW(ConvertFromCodePage("x", "NO-SUCH-CODEPAGE"), EConvertError);
    EXPECT_THROW(ConvertToCodePage("x", "NO-SUCH-CODEPAGE"), EConvertError);
}

TEST(AnsiCodePage, Utf8Validation)
{
    EXPECT_TRUE(IsValidUtf8(QStringLiteral("zażółć €😀").toUtf8()));
    EXPECT_TRUE(IsValidUtf8(""));
    EXPECT_FALSE(IsValidUtf8("\xBF"));              // CP1250 ż
    EXPECT_FALSE(IsValidUtf8("za\xBF\xF3\xB3\xE6")); // CP1250 text
    // C0 AF would spell '/' in two bytes; ED A0 80 below would be U+D800, and E2 82 lacks the last
    // byte of the euro sign, E2 82 AC.
    EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));          // overlong
    EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));      // surrogate
    EXPECT_FALSE(IsValidUtf8("\xE2\x82"));          // cut short
}

} // namespace
