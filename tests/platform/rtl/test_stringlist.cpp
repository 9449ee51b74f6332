/*
 * Exercises the string list as a container, a sorted list, a name and value store, a delimited
 * text parser and a reader and writer of text files. Items are compared through Items(), which
 * turns a list into a QStringList, and the attached objects are made-up pointers from Obj().
 * Splitting and quoting rules sit in parameter tables that run one test body per row. Within a
 * test the steps build on the list left by the steps before, so an inserted step can shift later
 * indexes and counts.
 */
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/StringList.h"
#include "RtlTestPrint.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QStringList Items(const TStrings& l) { return l.ToStringList(); }

// Makes a distinct pointer out of a number. It points at no object, so it may be stored and
// compared but not dereferenced or deleted; a list that owns such pointers needs a deleter that
// leaves them alone.
TObject* Obj(intptr_t n) { return reinterpret_cast<TObject*>(n); }

TEST(StringList, AddInsertDeleteAndIndexErrors)
{
    TStringList l;
    EXPECT_EQ(l.Add("b"), 0);
    EXPECT_EQ(l.Add("c"), 1);
    l.Insert(0, "a");
    l.Insert(3, "d");
    EXPECT_EQ(Items(l), (QStringList{"a", "b", "c", "d"}));
    EXPECT_EQ(l.Count(), 4);
    EXPECT_EQ(l[2], "c");
    EXPECT_EQ(l.IndexOf("C"), 2);  // case-insensitive by default
    EXPECT_EQ(l.IndexOf("x"), -1);
    l.Delete(1);
    EXPECT_EQ(Items(l), (QStringList{"a", "c", "d"}));
    l.SetStrings(0, "A");
    EXPECT_EQ(l.Strings(0), "A");

    // Each row must leave the list at its three items, since the rows share it. Index 3 is the
    // first bad one for reading, while Insert still takes 3 and fails from 4. Exchange must name
    // the bad index of its two.
    struct { const char* what; std::function<void()> op; int index; } bad[] = {
        {"get", [&] { l.Get(3); }, 3},
        {"get negative", [&] { l.Get(-1); }, -1},
        {"put", [&] { l.Put(5, "x"); }, 5},
        {"delete", [&] { l.Delete(3); }, 3},
        {"insert", [&] { l.Insert(4, "x"); }, 4},
        {"object", [&] { l.Objects(3); }, 3},
        {"exchange", [&] { l.Exchange(0, 3); }, 3},
    };
    for (const auto& b : bad) {
        try {
            b.op();
            ADD_FAILURE() << b.what;
        } catch (const EStringListError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("List index out of bounds (%1)").arg(b.index)) << b.what;
        }
    }
}

TEST(StringList, ObjectsExchangeMoveAndOwnership)
{
    TStringList l;
    l.AddObject("one", Obj(1));
    l.AddObject("two", Obj(2));
    l.Add("three");
    EXPECT_EQ(l.Objects(1), Obj(2));
    EXPECT_EQ(l.Objects(2), nullptr);
    EXPECT_EQ(l.IndexOfObject(Obj(2)), 1);
    l.Exchange(0, 2);
    EXPECT_EQ(Items(l), (QStringList{"three", "two", "one"}));
    EXPECT_EQ(l.Objects(2), Obj(1));
    l.Move(2, 0);
    EXPECT_EQ(Items(l), (QStringList{"one", "three", "two"}));
    EXPECT_EQ(l.Objects(0), Obj(1));

    // Declared before the owning list, whose deleter still writes here when the list is destroyed
    // at the end of the block.
    QList<TObject*> deleted;
    {
        TStringList owner([&](TObject* o) { deleted << o; });
        owner.AddObject("a", Obj(10));
        owner.AddObject("b", Obj(11));
        owner.AddObject("c", Obj(12));
        owner.AddObject("d", Obj(13));
        owner.Move(0, 3);  // moving keeps the object alive
        EXPECT_TRUE(deleted.isEmpty());
        // After the move the order is b, c, d, a, so index 0 is b with object 11.
        owner.Delete(0);
        EXPECT_EQ(deleted, (QList<TObject*>{Obj(11)}));
        owner.Clear();
        EXPECT_EQ(deleted.size(), 4);
        owner.AddObject("e", Obj(14));
    }
    EXPECT_EQ(deleted.last(), Obj(14));
    EXPECT_THROW(l.SetOwnsObjects(true), EInvalidOperation);
}

TEST(StringList, NamesAndValues)
{
    TStringList l;
    l.SetText("Host=db.local\r\nport=3050\r\nPath=C:\\a=b\r\nplain\r\n=empty name\r\n");
    EXPECT_EQ(l.Names(0), "Host");
    EXPECT_EQ(l.Names(3), "");
    EXPECT_EQ(l.Values("HOST"), "db.local");
    EXPECT_EQ(l.Values("Port"), "3050");
    EXPECT_EQ(l.Values("path"), "C:\\a=b");  // only the first '=' separates
    EXPECT_EQ(l.Values("missing"), "");
    // An empty name matches the line that begins with the separator, not "plain", which has no
    // separator at all.
    EXPECT_EQ(l.Values(""), "empty name");
    EXPECT_EQ(l.ValueFromIndex(2), "C:\\a=b");
    EXPECT_EQ(l.ValueFromIndex(3), "");  // no separator: no value (not a clipped text)
    EXPECT_EQ(l.IndexOfName("PORT"), 1);
    EXPECT_EQ(l.IndexOfName("plain"), -1);
    l.SetValue("port", "3051");
    EXPECT_EQ(l[1], "port=3051");
    l.SetValue("New", "x");
    EXPECT_EQ(l[l.Count() - 1], "New=x");
    l.SetValue("host", "");  // an empty value deletes the pair
    EXPECT_EQ(l.IndexOfName("Host"), -1);
    l.SetValueFromIndex(0, "3052");
    EXPECT_EQ(l[0], "port=3052");
    l.SetNameValueSeparator(u':');
    l.Add("a:b");
    EXPECT_EQ(l.Values("A"), "b");
}

TEST(StringList, SortedDuplicatesAndFind)
{
    TStringList l;
    l.SetSorted(true);
    for (const char* s : {"pear", "Apple", "fig", "apple", "Zebra", "łoś"})
        l.Add(s);
    // dupIgnore: "apple" met "Apple" (case-insensitive) and was dropped
    EXPECT_EQ(Items(l), (QStringList{"Apple", "fig", "pear", "Zebra", "łoś"}));
    // A dropped duplicate returns the index of the item already there.
    EXPECT_EQ(l.Add("FIG"), 1);
    EXPECT_EQ(l.Count(), 5);
    int index = -1;
    EXPECT_TRUE(l.Find("PEAR", index));
    EXPECT_EQ(index, 2);
    EXPECT_FALSE(l.Find("grape", index));
    // When nothing is found, index is where the text would go: after fig at 1 and before pear.
    EXPECT_EQ(index, 2);
    EXPECT_EQ(l.IndexOf("zebra"), 3);
    // A position or text chosen by the caller could break the sort order, so both calls are
    // refused.
    EXPECT_THROW(l.Insert(0, "x"), EStringListError);
    EXPECT_THROW(l.Put(0, "x"), EStringListError);

    l.SetDuplicates(dupError);
    try {
        l.Add("pear");
        FAIL();
    } catch (const EStringListError& e) {
        EXPECT_EQ(e.Message(), "String list does not allow duplicates");
    }
    l.SetDuplicates(dupAccept);
    l.Add("PEAR");
    l.Add("pear");
    EXPECT_EQ(l.Count(), 7);
    EXPECT_TRUE(l.Find("Pear", index));
    EXPECT_EQ(index, 2);  // the first of the equal ones
    EXPECT_EQ(l[2].toLower(), "pear");
    EXPECT_EQ(l[4].toLower(), "pear");
}

TEST(StringList, CaseSensitiveAndCustomSort)
{
    TStringList l;
    l.SetCaseSensitive(true);
    l.AddStrings(QStringList{"b", "B", "a", "A"});
    EXPECT_EQ(l.IndexOf("a"), 2);
    l.SetSorted(true);
    EXPECT_EQ(Items(l), (QStringList{"A", "B", "a", "b"}));
    l.Add("b");  // duplicate only with the same case
    EXPECT_EQ(l.Count(), 4);
    l.SetCaseSensitive(false);  // re-sorts, equal items keep their order
    EXPECT_EQ(Items(l), (QStringList{"A", "a", "B", "b"}));

    TStringList n;
    n.AddStrings(QStringList{"10", "9", "100", "1"});
    // The callback gets indexes, not texts, and must read the items through the list it is handed.
    // The sign of its result orders them: as numbers 9 comes before 10, while the plain Sort below
    // puts it after 100.
    n.CustomSort([](TStringList& list, int a, int b) { return list[a].toInt() - list[b].toInt(); });
    EXPECT_EQ(Items(n), (QStringList{"1", "9", "10", "100"}));
    n.Sort();
    EXPECT_EQ(Items(n), (QStringList{"1", "10", "100", "9"}));
}

struct TextCase {
    const char* text;
    QStringList lines;
};

class StringListText : public ::testing::TestWithParam<TextCase> {};

TEST_P(StringListText, SplitsOnAnyLineBreak)
{
    TStringList l;
    l.SetText(QString::fromUtf8(GetParam().text));
    EXPECT_EQ(Items(l), GetParam().lines) << GetParam().text;
}

// A line break ends a line instead of separating two, so a final one adds no empty item. CR LF
// counts as one break; LF CR counts as two, hence the empty line in "a\n\rb".
INSTANTIATE_TEST_SUITE_P(Rtl, StringListText, ::testing::Values(
    TextCase{"", {}},
    TextCase{"a", {"a"}},
    TextCase{"a\r\n", {"a"}},
    TextCase{"a\r\nb", {"a", "b"}},
    TextCase{"a\nb\rc\r\nd", {"a", "b", "c", "d"}},
    TextCase{"a\r\n\r\nb\r\n", {"a", "", "b"}},
    TextCase{"\r\n", {""}},
    TextCase{"a\n\rb", {"a", "", "b"}},
    TextCase{"a\r\r\nb", {"a", "", "b"}},
    TextCase{" x \t", {" x \t"}}));

TEST(StringList, TextTerminatesEveryLine)
{
    TStringList l;
    EXPECT_EQ(l.Text(), "");
    l.AddStrings(QStringList{"a", "", "b"});
    EXPECT_EQ(l.Text(), "a\r\n\r\nb\r\n");
    l.SetLineBreak("\n");
    EXPECT_EQ(l.Text(), "a\n\nb\n");
}

struct DelimitedCase {
    QStringList items;
    const char* commaText;
};

class CommaTextTable : public ::testing::TestWithParam<DelimitedCase> {};

TEST_P(CommaTextTable, QuotesWhatNeedsIt)
{
    TStringList l;
    l.AddStrings(GetParam().items);
    EXPECT_EQ(l.CommaText(), QString::fromUtf8(GetParam().commaText));
    TStringList back;
    back.SetCommaText(l.CommaText());
    EXPECT_EQ(Items(back), GetParam().items);
}

// Blanks, tabs, commas and double quotes force quoting, and an inner quote is doubled. A single
// empty item is written as "" because an empty text would read back as no items.
INSTANTIATE_TEST_SUITE_P(Rtl, CommaTextTable, ::testing::Values(
    DelimitedCase{{"a", "b", "c"}, "a,b,c"},
    DelimitedCase{{"a b", "c"}, "\"a b\",c"},
    DelimitedCase{{"a,b", "c"}, "\"a,b\",c"},
    DelimitedCase{{"say \"hi\"", "x"}, "\"say \"\"hi\"\"\",x"},
    DelimitedCase{{"a", "", "b"}, "a,,b"},
    DelimitedCase{{""}, "\"\""},
    DelimitedCase{{"a", ""}, "a,"},
    DelimitedCase{{"tab\there"}, "\"tab\there\""},
    DelimitedCase{{"zażółć", "x=y"}, "zażółć,x=y"}));

struct ParseCase {
    const char* text;
    bool strict;
    QStringList items;
};

class DelimitedParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(DelimitedParse, AsTheOriginal)
{
    TStringList l;
    l.SetDelimiter(u';');
    l.SetStrictDelimiter(GetParam().strict);
    l.SetDelimitedText(QString::fromUtf8(GetParam().text));
    EXPECT_EQ(Items(l), GetParam().items) << GetParam().text;
}

// Without strict mode blanks end an item like the delimiter and are skipped around it. A delimiter
// at the very end adds an empty item, but "a; " does not. A closing quote also ends an item, so
// "a"b gives a and b; an unclosed quote takes the rest of the text.
INSTANTIATE_TEST_SUITE_P(Rtl, DelimitedParse, ::testing::Values(
    ParseCase{"a;b;c", false, {"a", "b", "c"}},
    ParseCase{"a b;c", false, {"a", "b", "c"}},     // blanks split when not strict
    ParseCase{"a b;c", true, {"a b", "c"}},
    ParseCase{"  a ;  b", false, {"a", "b"}},
    ParseCase{"  a ;  b", true, {"  a ", "  b"}},
    ParseCase{"\"a b\";c", false, {"a b", "c"}},
    ParseCase{"\"x\"\"y\";z", false, {"x\"y", "z"}},
    ParseCase{"\"a;b\";c", true, {"a;b", "c"}},
    ParseCase{"\"unclosed;b", false, {"unclosed;b"}},
    ParseCase{"\"a\"b;c", false, {"a", "b", "c"}},
    ParseCase{";a", false, {"", "a"}},
    ParseCase{"a;;b", false, {"a", "", "b"}},
    ParseCase{"a;", false, {"a", ""}},
    ParseCase{"a; ", false, {"a"}},
    ParseCase{"", false, {}},
    ParseCase{"   ", false, {}},
    ParseCase{"   ", true, {"   "}}));

TEST(StringList, DelimitedTextWithOwnDelimiterAndQuote)
{
    TStringList l;
    l.SetDelimiter(u'|');
    l.SetQuoteChar(u'\'');
    l.SetStrictDelimiter(true);
    l.AddStrings(QStringList{"a b", "c|d", "it's", ""});
    // Strict mode leaves the blank in "a b" unquoted; the delimiter and the quote character still
    // need quoting. The bare | at the end stands for the empty last item.
    EXPECT_EQ(l.DelimitedText(), "a b|'c|d'|'it''s'|");
    TStringList back;
    back.Assign(l);  // takes the delimiter settings too
    EXPECT_EQ(back.Delimiter(), u'|');
    back.SetDelimitedText(l.DelimitedText());
    EXPECT_EQ(Items(back), Items(l));
    // CommaText ignores the list's own settings
    EXPECT_EQ(l.CommaText(), "\"a b\",c|d,it's,");
}

TEST(StringList, ChangeEventsAndUpdates)
{
    TStringList l;
    QStringList log;
    // Counts taken inside the handlers show the order: OnChanging runs on the old contents,
    // OnChange on the new.
    l.OnChanging = [&](TStrings* s) { log << QStringLiteral("changing %1").arg(s->Count()); };
    l.OnChange = [&](TStrings* s) { log << QStringLiteral("change %1").arg(s->Count()); };
    l.Add("a");
    EXPECT_EQ(log, (QStringList{"changing 0", "change 1"}));
    log.clear();
    l.BeginUpdate();
    l.Add("b");
    l.BeginUpdate();
    l.Delete(0);
    // The inner end must stay silent; the outer one sends a single OnChange for both edits.
    l.EndUpdate();
    EXPECT_EQ(log, (QStringList{"changing 1"}));
    l.EndUpdate();
    EXPECT_EQ(log, (QStringList{"changing 1", "change 1"}));
    log.clear();
    l.SetText("x\ny\nz");  // one pair for the whole text
    EXPECT_EQ(log, (QStringList{"changing 1", "change 3"}));
    log.clear();
    // a saved handler can be chained and restored
    TStringsNotifyEvent saved = l.OnChange;
    int ours = 0;
    // saved is captured by reference, so it must outlive this handler, which is taken out again
    // below.
    l.OnChange = [&](TStrings* s) { saved(s); ++ours; };
    l.Add("w");
    EXPECT_EQ(ours, 1);
    EXPECT_EQ(log.last(), "change 4");
    l.OnChange = saved;
    l.Add("v");
    EXPECT_EQ(ours, 1);
    log.clear();
    l.Clear();
    l.Clear();  // clearing an empty list changes nothing
    EXPECT_EQ(log, (QStringList{"changing 5", "change 0"}));
}

TEST(StringList, AssignAndAddStrings)
{
    TStringList a;
    a.AddObject("x", Obj(1));
    a.Add("y");
    TStringList b;
    b.Add("old");
    b.Assign(a);
    EXPECT_EQ(Items(b), (QStringList{"x", "y"}));
    EXPECT_EQ(b.Objects(0), Obj(1));
    EXPECT_TRUE(b.Equals(a));
    b.AddStrings(a);
    EXPECT_EQ(b.Count(), 4);
    // Assigning a list to itself must not empty it before copying.
    b.Assign(b);
    EXPECT_EQ(b.Count(), 4);
}

// The code points of a text as units of the given size and byte order.
QByteArray Units(const QString& text, int size, bool bigEndian)
{
    QByteArray out;
    // Takes one byte per step: ż is U+017C, so size 2 gives 7C 01 in little endian and 01 7C in
    // big endian. With size 2 a character above U+FFFF would lose its upper bits, as no surrogate
    // pairs are made.
    for (char32_t c : text.toUcs4())
        for (int i = 0; i < size; ++i)
            out += char(c >> (8 * (bigEndian ? size - 1 - i : i)));
    return out;
}

TEST(StringList, FilesInUtf8Utf16Utf32OrWindows1250)
{
    QTemporaryDir dir;
    const QString pl = QStringLiteral("Zażółć gęślą jaźń");
    // ansi.txt has no mark and its bytes are not valid UTF-8, which leaves ANSI. The UTF-32LE mark
    // begins with the UTF-16LE one, so the two must be told apart by the longer; its zero bytes
    // need the explicit length 4.
    struct { const char* name; QByteArray bytes; TTextEncoding enc; } files[] = {
        {"bom.txt", QByteArray("\xEF\xBB\xBF") + (pl + "\r\nb\r\n").toUtf8(), teUTF8},
        {"utf8.txt", (pl + "\nb").toUtf8(), teUTF8NoBOM},
        {"ansi.txt", QByteArray("Za\xBF\xF3\xB3\xE6 g\xEA\x9Cl\xB9 ja\x9F\xF1\r\nb\r\n"), teAnsi},
        // "Unicode" files of Windows editors: the mark decides
        {"utf16le.txt", QByteArray("\xFF\xFE") + Units(pl + "\r\nb", 2, false), teUTF16LE},
        {"utf16be.txt", QByteArray("\xFE\xFF") + Units(pl + "\nb", 2, true), teUTF16BE},
        {"utf32le.txt", QByteArray("\xFF\xFE\x00\x00", 4) + Units(pl + "\nb", 4, false), teUTF32LE},
        {"utf32be.txt", QByteArray("\x00\x00\xFE\xFF", 4) + Units(pl + "\nb", 4, true), teUTF32BE},
    };
    for (const auto& f : files) {
        QString path = dir.filePath(f.name);
        SaveFileAtomic(path, f.bytes);
        TStringList l;
        l.LoadFromFile(path);
        EXPECT_EQ(Items(l), (QStringList{pl, "b"})) << f.name;
        EXPECT_EQ(l.Encoding(), f.enc) << f.name;
        // saved back in the encoding it came in (line ends become CR LF)
        l.SaveToFile(path);
        TTextEncoding again;
        // Files loaded with LF or without a final break also come back with CR LF after both
        // lines.
        EXPECT_EQ(DecodeText(LoadFileBytes(path), &again), pl + "\r\nb\r\n") << f.name;
        EXPECT_EQ(again, f.enc) << f.name;
    }
    // a new list writes ANSI, as the original
    TStringList fresh;
    fresh.Add(QStringLiteral("żółw"));
    fresh.SaveToFile(dir.filePath("new.txt"));
    EXPECT_EQ(LoadFileBytes(dir.filePath("new.txt")), QByteArray("\xBF\xF3\xB3w\r\n"));
    fresh.SaveToFile(dir.filePath("new8.txt"), teUTF8);
    EXPECT_EQ(LoadFileBytes(dir.filePath("new8.txt")), QByteArray("\xEF\xBB\xBF") + QStringLiteral("żółw\r\n").toUtf8());
    EXPECT_THROW(fresh.LoadFromFile(dir.filePath("missing.txt")), EFOpenError);

    TMemoryStream m;
    fresh.SetEncoding(teUTF8NoBOM);
    fresh.SaveToStream(m);
    m.SetPosition(0);
    TStringList fromStream;
    fromStream.LoadFromStream(m);
    // UTF-8 without a mark has to be recognised from the bytes alone.
    EXPECT_EQ(Items(fromStream), QStringList{QStringLiteral("żółw")});
}

} // namespace
