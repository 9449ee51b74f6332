/*
 * Exercises the text helpers of HbStrUtils by comparing results with literal values, mostly
 * through small case tables whose failure output names the input. ErrorOf turns a thrown exception
 * into a "Class:message" string, so one comparison checks both the type and the wording of an
 * error. The last tests load a dictionary from a file and from raw bytes, then run conversion
 * groups, for which TAppend supplies steps that leave a visible trace of their order. The tests
 * share no state and can run in any order.
 */
#include "framework/HbStrUtils.h"
#include "platform/rtl/Misc.h"
#include "platform/rtl/RtlTestPrint.h"
#include <QTemporaryDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Runs f and discards its result. The handlers are tried in the order written, so HbConvertError
// must stay ahead of the general Exception. Any other exception type passes through to the test
// framework.
template <class F>
QString ErrorOf(F&& f)
{
    try {
        f();
    } catch (const HbConvertError& e) {
        return QStringLiteral("HbConvertError:") + e.Message();
    } catch (const Exception& e) {
        return QString::fromLatin1(e.ClassName()) + u':' + e.Message();
    }
    // A call that fails to throw gives this text, so the comparison fails with a readable reason.
    return QStringLiteral("<no error>");
}

} // namespace

// ---------------------------------------------------------------- code strings

TEST(HbStrUtilsCodeStr, ToCodeStr)
{
    // The flag picks the notation: 'A' is 65 in decimal, written #65, and 41 in hexadecimal,
    // written $41. Codes are not padded, as the cases for character 0 show.
    EXPECT_EQ(StringToCodeStr("AB", false), "#65#66");
    EXPECT_EQ(StringToCodeStr("AB", true), "$41$42");
    EXPECT_EQ(StringToCodeStr(QString(QChar(0)), false), "#0");
    EXPECT_EQ(StringToCodeStr(QString(QChar(0)), true), "$0");
    EXPECT_EQ(StringToCodeStr(QString(QChar(0xABCD)), true), "$ABCD");
    EXPECT_EQ(StringToCodeStr("", true), "");
}

TEST(HbStrUtilsCodeStr, WithCodesReadsBack)
{
    // A code takes at most five decimal or four hexadecimal digits and ends sooner at a character
    // that is no digit. So "#000658" reads 00065, which is 'A', and leaves '8' as plain text,
    // while "$4142" is one character and not "AB". A marker followed by either marker stands for
    // the first one itself.
    struct Case { QString in; QString out; } cases[] = {
        {"a#35b", "a#b"},
        {"a##b", "a#b"},
        {"a$$b", "a$b"},
        {"#$", "#"},
        {"$#", "$"},
        {"#000658", "A8"},
        {"$41", "A"},
        {"$4142", QString(QChar(0x4142))},
        {"$414", QString(QChar(0x414))},
        {"$41$42x", "ABx"},
        {"#65#66", "AB"},
        {"#0", QString(QChar(0))},
        {"plain", "plain"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringWithCodeStrToString(c.in), c.out) << c.in.toStdString();
    EXPECT_EQ(StringWithCodeStrToString("$FFFF"), QString(QChar(0xFFFF)));
    EXPECT_EQ(StringWithCodeStrToString("$ffff"), QString(QChar(0xFFFF)));
    // round trip through both notations
    const QString sample = QStringLiteral("Zażółć #$ gęślą\r\n");
    // The sample contains both markers, letters with codes above 255 and a line break, so it would
    // not survive if any of them were passed through wrongly.
    EXPECT_EQ(StringWithCodeStrToString(StringToCodeStr(sample, false)), sample);
    EXPECT_EQ(StringWithCodeStrToString(StringToCodeStr(sample, true)), sample);
}

TEST(HbStrUtilsCodeStr, WithCodesErrors)
{
    // 65536 still fits in five digits, so it is read whole and then refused for being one over the
    // 16-bit limit.
    EXPECT_EQ(ErrorOf([] { StringWithCodeStrToString("#65536"); }),
              "HbConvertError:Wartość kodu znaku: 65536 przekracza dopuszczalny zakres (0-65535)");
    // A marker at the very end has no digits to show, which is why the message ends after the
    // colon and space.
    EXPECT_EQ(ErrorOf([] { StringWithCodeStrToString("ab#"); }), "HbConvertError:Nieprawidłowa wartość kodu znaku: ");
    EXPECT_EQ(ErrorOf([] { StringWithCodeStrToString("$"); }), "HbConvertError:Nieprawidłowa wartość kodu znaku: ");
    // A wrong character directly after the marker is an error; after at least one digit it would
    // just end the code, as in "$41$42x" above.
    EXPECT_EQ(ErrorOf([] { StringWithCodeStrToString("a#x"); }),
              "HbConvertError:Nieprawidłowy znak: x w łańcuchu: a#x");
    EXPECT_EQ(ErrorOf([] { StringWithCodeStrToString("$G1"); }),
              "HbConvertError:Nieprawidłowy znak: G w łańcuchu: $G1");
}

TEST(HbStrUtilsCodeStr, RawString)
{
    EXPECT_EQ(CodeStrToRawString("#27#64"), QByteArray("\x1b\x40"));
    EXPECT_EQ(CodeStrToRawString("$1B$40"), QByteArray("\x1b\x40"));
    // The explicit length keeps the zero byte, at which the constructor would otherwise stop.
    EXPECT_EQ(CodeStrToRawString("#255#0"), QByteArray("\xff\x00", 2));
    EXPECT_EQ(CodeStrToRawString("#0000027"), QByteArray("\x1b"));  // no length limit
    EXPECT_EQ(CodeStrToRawString(""), QByteArray());
    EXPECT_EQ(ErrorOf([] { CodeStrToRawString("#256"); }),
              "HbConvertError:Wartość kodu znaku: 256 przekracza dopuszczalny zakres (0-255)");
    // Raw strings are stricter than the mixed text above: plain characters are refused, a doubled
    // marker is no escape, and a stray character after digits is an error and not the end of the
    // code.
    EXPECT_EQ(ErrorOf([] { CodeStrToRawString("A#27"); }), "HbConvertError:Nieprawidłowy znak formatujący: A");
    EXPECT_EQ(ErrorOf([] { CodeStrToRawString("##"); }), "HbConvertError:Nieprawidłowa wartość kodu znaku: ");
    EXPECT_EQ(ErrorOf([] { CodeStrToRawString("#2x"); }), "HbConvertError:Nieprawidłowy znak: x w łańcuchu: #2x");
    // This number overflows 32 bits and is reported as invalid, not as out of range. Only the
    // first 51 characters are compared, up to the leading "99", so the rest of the message is left
    // open.
    EXPECT_EQ(ErrorOf([] { CodeStrToRawString("#99999999999"); }).left(51),
              "HbConvertError:Nieprawidłowa wartość kodu znaku: 99");
}

// ---------------------------------------------------------------- FormatText

TEST(HbStrUtils, FormatTextMask)
{
    // The mask has 2 + 2 + 7 + 1 = 12 places. Fixed characters are copied until the next place
    // finds no digit left, hence the trailing dash in "12-34-"; a 13th digit is appended after the
    // mask ends.
    const QString mask = "##-##-#######-#";
    struct Case { QString value; QString mask; QString out; } cases[] = {
        {"315153551231", mask, "31-51-5355123-1"},
        {"1234", mask, "12-34-"},
        {"3151535512319", mask, "31-51-5355123-19"},
        {"12", "## ##", "12"},  // the separator before the stop is written, then trimmed
        {"", mask, ""},
        {"abc", "", "abc"},
        {"12", "(##)", "(12)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatText(c.value, c.mask), c.out) << c.value.toStdString() << " " << c.mask.toStdString();
}

// ---------------------------------------------------------------- character sets and small routines

TEST(HbStrUtils, CharacterFilters)
{
    EXPECT_EQ(StrRange09(), "0123456789");
    EXPECT_EQ(StrRange('c', 'a'), "");
    EXPECT_EQ(StrRangeBigAZ().size(), 26);
    EXPECT_EQ(StrKeepChars("31-51 5355", StrRange09()), "31515355");
    EXPECT_EQ(StrRemoveChars("a-b/c", "-/"), "abc");
    EXPECT_EQ(StrReplaceChars("a-b/c", "-/", u'_'), "a_b_c");
    EXPECT_EQ(StrCipherCount("a1b22"), 3);
    EXPECT_EQ(StrCharsCount("a-b-c", "-"), 2);
    // One character of the set is enough: 'c' is found although 'x' is not.
    EXPECT_TRUE(StrContainsChars("abc", "xc"));
    EXPECT_EQ(TrimCharsRight("x--", "-"), "x");
    int removed = 0;
    // The third argument receives the number of characters cut from the left; the dash on the
    // right stays.
    EXPECT_EQ(TrimCharsLeft("--x-", "-", removed), "x-");
    EXPECT_EQ(removed, 2);
    EXPECT_EQ(TrimChars("-x-", "-"), "x");
    EXPECT_TRUE(TrimIsEmpty(" \t"));
}

TEST(HbStrUtils, RemoveCharsLimited)
{
    // An opening character without its closing one removes everything to the end, so "(d"
    // disappears too.
    EXPECT_EQ(StrRemoveCharsLimited("a(b)c(d", u'(', u')', ""), "ac");
    // With QChar(0) as the closing character, the opening one also closes, which suits quotes.
    EXPECT_EQ(StrRemoveCharsLimited("a'x'b'y'c", u'\'', QChar(0), ""), "abc");
    EXPECT_EQ(StrRemoveCharsLimited("a[x]b", u'[', u']', "_"), "a_b");
    // a replacement holding the opening character would be found for ever
    EXPECT_THROW(StrRemoveCharsLimited("a(b)c", u'(', u')', "(x)"), EArgumentException);
}

TEST(HbStrUtils, Numbers)
{
    EXPECT_TRUE(ValidInt("-12"));
    // One above the largest 32-bit int, so it passes only the 64-bit check below.
    EXPECT_FALSE(ValidInt("2147483648"));
    EXPECT_TRUE(ValidInt64("2147483648"));
    EXPECT_EQ(HbStrToInt("$1F"), 31);
    EXPECT_EQ(ErrorOf([] { HbStrToInt("1x"); }), "HbConvertError:'1x' is not a valid integer value");
    int v = 0;
    EXPECT_TRUE(StrFindInt("ab123cd", v));
    EXPECT_EQ(v, 123);
    EXPECT_TRUE(StrFindInt("ab42", v));
    EXPECT_EQ(v, 42);
    // The digits are found but do not fit an int, so the search fails instead of giving a wrapped
    // value.
    EXPECT_FALSE(StrFindInt("ab99999999999", v));
    EXPECT_FALSE(StrFindInt("abc", v));
    // A failed search overwrites the variable with -1; the earlier 42 does not survive.
    EXPECT_EQ(v, -1);
}

TEST(HbStrUtils, StripNumberThousandSep)
{
    TFormatSettings fs = TFormatSettings::Polish();
    fs.DecimalSeparator = u',';
    // Separators are dropped only when the groups after the first have three digits; otherwise the
    // text comes back unchanged, as with "12 34" and "1 23 456". A leading minus also leaves the
    // text as it was.
    struct Case { QString in, out; } cases[] = {
        {"1 234 567,5", "1234567,5"},
        {"12 34", "12 34"},
        {"1 23 456", "1 23 456"},
        {"-1 234", "-1 234"},
        {"1 234", "1234"},
        {"123", "123"},
        {"1.234 567", "1.234 567"},  // mixed separators
    };
    for (const auto& c : cases)
        EXPECT_EQ(StripNumberThousandSep(c.in, fs, " "), c.out) << c.in.toStdString();
}

TEST(HbStrUtils, JoiningAndLines)
{
    EXPECT_EQ(StrJoin("a", ", ", "b"), "a, b");
    EXPECT_EQ(StrJoin("a", ", ", ""), "a");
    EXPECT_EQ(StrJoin(", ", QStringList{"x"}), "x");
    EXPECT_EQ(StrJoin(", ", QStringList{}), "");
    // Groups are counted from the right, so the short one comes first.
    EXPECT_EQ(StrGroupRight("1234567", "-", 3), "1-234-567");
    EXPECT_EQ(StrCutOrPadRight("abc", 5, u'.'), "abc..");
    EXPECT_EQ(StrCutOrPadRight("abcdef", 3, u'.'), "abc");
    EXPECT_EQ(FindTextPos({"Ala", "KOT"}, "kot"), 1);
    EXPECT_EQ(FindTextPos({"Ala"}, "pies"), -1);
    // Missing lines are added as line breaks, here three for three lines. Text that already has
    // enough lines is not cut; the flag only adds a closing break to it.
    EXPECT_EQ(MinLines("a", 3, false), "a\r\n\r\n\r\n");
    EXPECT_EQ(MinLines("a\r\nb\r\nc", 2, false), "a\r\nb\r\nc");
    EXPECT_EQ(MinLines("a\r\nb\r\nc", 2, true), "a\r\nb\r\nc\r\n");
    EXPECT_EQ(RemoveEmptyLines("a\r\n  \r\n\r\nb\r\n", " "), "a\r\nb");
    EXPECT_EQ(InitCapsWords("jAN kOWALSKI-nowak", " -"), "Jan Kowalski-Nowak");
    EXPECT_EQ(UpperCaseFirstLetters("łódź", 1), "Łódź");
}

TEST(HbStrUtils, EmailAddress)
{
    EXPECT_TRUE(StrIsEmailAddress("jan.kowalski@example.pl"));
    // A single dot at the end of the domain is accepted, while an empty part in its middle is not.
    EXPECT_TRUE(StrIsEmailAddress("jan@example.pl."));
    EXPECT_FALSE(StrIsEmailAddress("a@b@c.pl"));
    EXPECT_FALSE(StrIsEmailAddress("@example.pl"));
    EXPECT_FALSE(StrIsEmailAddress("jan@"));
    EXPECT_FALSE(StrIsEmailAddress("jan@example..pl"));
    EXPECT_FALSE(StrIsEmailAddress("jań@example.pl"));
}

TEST(HbStrUtils, GuidHex)
{
    const TGUID g = TGUID::Parse("{CAFC2E4E-C0A6-41C5-9BD0-68FCB7B571F2}");
    EXPECT_EQ(GUIDToHex(g), "CAFC2E4EC0A641C59BD068FCB7B571F2");
    EXPECT_TRUE(HexToGUID("CAFC2E4EC0A641C59BD068FCB7B571F2") == g);
    // The length is right at 32 characters; only the final X is no hexadecimal digit.
    EXPECT_THROW(HexToGUID("CAFC2E4EC0A641C59BD068FCB7B571FX"), EConvertError);
}

TEST(HbStrUtils, LineLengthHelpers)
{
    EXPECT_EQ(CompMaxLineLength("abc def", 10, " ", false), 7);
    EXPECT_EQ(CompMaxLineLength("abc def", 3, " ", false), 3);
    // The separator counts towards the line: "abc " is 4 characters, and "defgh" no longer fits in
    // 5.
    EXPECT_EQ(CompMaxLineLength("abc defgh", 5, " ", false), 4);
    EXPECT_EQ(CompMaxLineLength("abcdefgh", 5, " ", false), 0);
    EXPECT_EQ(CompMaxLineLength("abcdefgh", 5, " ", true), 5);
    // Without a separator and with hard cuts off, no line can be filled, and the largest int
    // reports that no number of lines is enough. With cuts allowed, 8 characters at 5 per line
    // need 2.
    EXPECT_EQ(CompMinLinesCount("abcdefgh", 5, " ", false), 2147483647);
    EXPECT_EQ(CompMinLinesCount("abcdefgh", 5, " ", true), 2);
    EXPECT_EQ(CompMinLinesCount("abc", 0, " ", true), 0);
}

TEST(HbStrUtils, Replace)
{
    EXPECT_EQ(HbStrReplace("aXa", "x", "b", {srfIgnoreCase, srfReplaceAll}), "aba");
    // Repeating runs the replacement until nothing matches: four spaces become two, then one.
    EXPECT_EQ(HbStrReplace("a    b", "  ", " ", {srfReplaceAll, srfRepeat}), "a b");
    EXPECT_EQ(HbStrReplace("a-b-c", "-", "+", {}), "a+b-c");
    // A replacement containing the searched text would match again on each pass and never end, so
    // it is refused. With case ignored, "xA" contains "a" as well.
    EXPECT_THROW(HbStrReplace("ab", "a", "aa", {srfRepeat}), EArgumentException);
    EXPECT_THROW(HbStrReplace("ab", "a", "xA", {srfRepeat, srfIgnoreCase}), EArgumentException);
    // without repeat the same replacement is harmless
    EXPECT_EQ(HbStrReplace("ab", "a", "aa", {srfReplaceAll}), "aab");
}

// ---------------------------------------------------------------- words

TEST(HbStrUtilsWords, CountsPositionsAndExtracts)
{
    // Keeping empty words gives "", "a", "", "b"; skipping them leaves two. A separator at the end
    // opens no further word, so "a,b," counts 2.
    EXPECT_EQ(WordCount(",a,,b", ",", false), 4);
    EXPECT_EQ(WordCount(",a,,b", ",", true), 2);
    EXPECT_EQ(WordCount("a,b,", ",", false), 2);
    EXPECT_EQ(WordCount("", ",", false), 0);
    // Positions start at 1, so 0 is free to mean that there is no position to give, here for an
    // empty word and below for a word number past the last.
    EXPECT_EQ(WordPosition(1, ",a,,b", ",", false), 0);
    EXPECT_EQ(WordPosition(2, ",a,,b", ",", false), 2);
    EXPECT_EQ(WordPosition(4, ",a,,b", ",", false), 5);
    EXPECT_EQ(WordPosition(2, ",a,,b", ",", true), 5);
    EXPECT_EQ(WordPosition(3, ",a,,b", ",", true), 0);
    EXPECT_EQ(ExtractWord(2, "ala ma  kota", " ", true), "ma");
    EXPECT_EQ(ExtractWord(3, "ala ma  kota", " ", false), "");
    EXPECT_EQ(ExtractWord(4, "ala ma  kota", " ", false), "kota");
    EXPECT_EQ(FindWord("KOTA", "ala ma kota", " ", 1), 8);
    EXPECT_EQ(FindWord("KOTA", "ala ma kota", " ", 3), 0);
    EXPECT_EQ(FindNextWordStartPos(1, "ala ma kota", " "), 5);
    // With no later word the result is one past the end of the 11 characters; starting from the
    // last character itself gives 11 back.
    EXPECT_EQ(FindNextWordStartPos(8, "ala ma kota", " "), 12);
    EXPECT_EQ(FindNextWordStartPos(11, "ala ma kota", " "), 11);
    EXPECT_EQ(FindPriorWordStartPos(8, "ala ma kota", " "), 5);
    // From inside a word, the search stops at that word's own start.
    EXPECT_EQ(FindPriorWordStartPos(3, "ala ma kota", " "), 1);
}

// ---------------------------------------------------------------- dictionary and conversions

TEST(HbStrUtilsDictionary, LoadFromFileDecodesValues)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("pl.lng");
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The bytes begin with a UTF-8 byte order mark, which must not become part of the first key.
    // One value mixes both code notations, and Title occurs twice.
    f.write("\xEF\xBB\xBFTitle=Wagon#32nr\r\nEsc=#27$40\nplain line\r\nTitle= again\r\n");
    // Closing flushes the buffered bytes, so the dictionary reads the complete file.
    f.close();
    IPtr<IHbLanguageResourcesDictionary> d(new THbLanguageResourcesDictionary);
    d->LoadFromFile(name);
    // The later of two equal keys wins, and the space after '=' is kept.
    EXPECT_EQ(d->Find("Title"), " again");
    EXPECT_EQ(d->Find("Esc"), QString("\x1b@"));
    EXPECT_EQ(d->Find(""), "plain line");
    EXPECT_EQ(d->Find("title", "none"), "none");  // keys are case-sensitive
    d->SetItems("New", "x");
    EXPECT_EQ(d->GetItems("New"), "x");
    EXPECT_THROW(d->LoadFromFile(dir.filePath("missing.lng")), EFOpenError);
}

TEST(HbStrUtilsDictionary, AnsiAndUtf16Files)
{
    THbLanguageResourcesDictionary d;
    // These bytes have no byte order mark and are not valid UTF-8. The 'd' is written as \x64
    // because a plain d after \xf3 would be read as another digit of that escape.
    d.LoadFromBytes(QByteArray("K=\xb3\xf3\x64\x9f"));  // "łódź" in Windows-1250
    EXPECT_EQ(d.Find("K"), QStringLiteral("łódź"));
    QByteArray utf16("\xFF\xFE", 2);
    const QString text = QStringLiteral("A=żółw");
    // utf16() gives the units in the machine's byte order, which agrees with the FF FE mark on
    // little-endian machines; each unit takes two bytes.
    utf16.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    d.LoadFromBytes(utf16);
    EXPECT_EQ(d.Find("A"), QStringLiteral("żółw"));
}

namespace {
// Appends its own suffix, so the result of a group spells out which steps ran and in what order.
class TAppend : public TInterfacedObject, public IHbStringConversion {
public:
    explicit TAppend(QString s) : FS(std::move(s)) {}
    QString Execute(const QString& AText) override { return AText + FS; }
    QString FS;
};
} // namespace

TEST(HbStrUtilsDictionary, ConversionGroupRunsInOrder)
{
    IPtr<IHbStringConversion> empty(new THbStringConversionGroup);
    EXPECT_EQ(empty->Execute("x"), "x");
    IPtr<IHbStringConversion> g(new THbStringConversionGroup(
        {IPtr<IHbStringConversion>(new TAppend("1")), IPtr<IHbStringConversion>(new TAppend("2"))}));
    EXPECT_EQ(g->Execute("x"), "x12");
}

namespace {
// Counts the calls of the protected ItemAdded hook, so the test can tell that Add reports each
// item.
class TWatchedGroup : public THbStringConversionGroup {
public:
    int added = 0;

protected:
    void ItemAdded(const IPtr<IHbStringConversion>&) override { ++added; }
};
} // namespace

TEST(HbStrUtilsDictionary, ConversionGroupAddCallsTheHook)
{
    auto* g = new TWatchedGroup;
    // keep takes ownership, so g must not be deleted by hand and is valid only while keep holds
    // the object. The raw pointer is there to reach the counter, which the interface does not
    // offer.
    IPtr<IHbStringConversion> keep(g);
    g->Add(IPtr<IHbStringConversion>(new TAppend("a")));
    g->Add(IPtr<IHbStringConversion>(new TAppend("b")));
    EXPECT_EQ(g->added, 2);
    EXPECT_EQ(g->Count(), 2);
    EXPECT_EQ(keep->Execute(""), "ab");
}
