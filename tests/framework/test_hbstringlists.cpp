/*
 * Checks the string lists, the line operations on them, the stream helpers and the reading of a
 * column's source format. Ownership is made visible by a counter that every destroyed test object
 * raises; the tests that use it share it, so they set it to zero before counting. The line
 * operations work on ordinary lists in place, and the stream tests compare exact bytes and
 * positions. The last test runs a table of formats through the column and reads back the settings
 * it changed.
 */
#include "framework/HbDataTable.h"
#include "framework/HbStringLists.h"
#include "platform/rtl/RtlTestPrint.h"
#include "platform/rtti/Rtti.h"
#include <gtest/gtest.h>

namespace {
int g_freed = 0;
// Raises the counter when it is destroyed, which is the only sign the tests have that a list freed
// its object.
class TCounted : public TObject {
public:
    ~TCounted() override { ++g_freed; }
};
} // namespace

TEST(HbStringList, OwnsTheObjectsOfItsLines)
{
    g_freed = 0;
    {
        THbStringList list;
        list.AddObject("a", new TCounted);
        list.AddObject("b", new TCounted);
        list.AddObject("c", nullptr);
        list.Delete(0);
        EXPECT_EQ(g_freed, 1);
        EXPECT_EQ(list.Count(), 2);
        QStringList seen;
        list.OnChanging = [&](TStrings* s) { seen << QString::number(s->Count()) + "/" + QString::number(g_freed); };
        list.Clear();
        // "2/1" means two lines still present and one object freed, the one from Delete. A single
        // entry also shows that Clear announces itself once.
        EXPECT_EQ(seen, QStringList{"2/1"});  // the old handler first, before the objects go
        EXPECT_EQ(g_freed, 2);
        EXPECT_TRUE(list.OnChanging);  // put back
        list.AddObject("d", new TCounted);
    }
    EXPECT_EQ(g_freed, 3);  // freed with the list
}

TEST(HbStringList, NilObjectsAndUpdates)
{
    g_freed = 0;
    TCounted* kept = new TCounted;
    {
        THbStringList list;
        list.AddObject("a", kept);
        // Lets go of the objects without freeing them, so neither Clear nor the list's end touches
        // kept and the test must delete it.
        list.NilObjects();
        list.Clear();
    }
    EXPECT_EQ(g_freed, 0);
    delete kept;
    g_freed = 0;
    THbStringList list;
    list.AddObject("a", new TCounted);
    list.BeginUpdate();
    list.Clear();  // no announcement while updating, the object still goes
    list.EndUpdate();
    EXPECT_EQ(g_freed, 1);
}

TEST(HbStringList, Lookups)
{
    THbStringList list;
    list.SetText("Alfa\r\nk=Beta\r\nGamma\r\nx=beta");
    EXPECT_EQ(list.IndexOfText("ALFA"), 0);
    EXPECT_EQ(list.IndexOfText("none"), -1);
    EXPECT_EQ(list.IndexOfValue("BETA"), 1);  // the list compares ignoring case
    list.SetCaseSensitive(true);
    EXPECT_EQ(list.IndexOfValue("beta"), 3);
    EXPECT_EQ(list.LengthOf(2), 5);
    try {
        // The list has four lines, so 4 is the first index past the end.
        list.LengthOf(4);
        FAIL();
    } catch (const EStringListError& e) {
        EXPECT_EQ(e.Message(), "List index out of bounds (4)");
    }
}

TEST(HbStringLists, Operations)
{
    TStringList l;
    StringsAddArray(l, {"a", "", "b", "", ""});
    // Only the empty lines at the end go; the one between "a" and "b" stays and gives the double
    // separator below.
    StringsDeleteTrailingEmpty(l);
    EXPECT_EQ(l.ToStringList(), (QStringList{"a", "", "b"}));
    EXPECT_EQ(StringsJoinLines(l, ", "), "a, , b");
    TStringList one;
    one.Add("x");
    EXPECT_EQ(StringsJoinLines(one, ", "), "x");
    TStringList none;
    EXPECT_EQ(StringsJoinLines(none, ", "), "");

    TStringList two;
    two.SetText("a\r\nb");
    StringsSetLine(two, two.Count() + 2, "z");
    EXPECT_EQ(two.ToStringList(), (QStringList{"a", "b", "", "", "z"}));
    StringsSetLine(two, 1, "B");
    EXPECT_EQ(two.Get(1), "B");
    EXPECT_THROW(StringsSetLine(two, -1, "q"), EStringListError);

    TStringList names;
    names.SetText("k=1\r\nk=2\r\nv\r\nv");
    EXPECT_EQ(StringsDeleteName(names, "k", false), 1);
    EXPECT_EQ(names.Get(0), "k=2");
    // With the same last argument, removing by name stopped after one line, while removing by
    // value takes both.
    EXPECT_EQ(StringsDeleteValue(names, "v", false), 2);
    EXPECT_EQ(names.Count(), 1);

    TStringList range;
    range.SetText("1\r\n2\r\n3");
    // The 5 reaches past the end and is cut there: two lines go, with no error.
    EXPECT_EQ(StringsDeleteRange(range, 1, 5), 2);
    EXPECT_EQ(range.Count(), 1);

    TStringList chars;
    chars.SetText("---\r\na-b\r\n\r\n==");
    // A line goes when it holds nothing but the given characters, which includes an empty line;
    // "a-b" has others and stays.
    StringsDeleteLinesOfChars(chars, "-=");
    EXPECT_EQ(chars.ToStringList(), QStringList{"a-b"});

    TStringList trim;
    trim.SetText("  a  \r\n b");
    // Mode 1 cuts the spaces at the end only; mode 2 then removes those in front.
    StringsTrim(trim, 1);
    EXPECT_EQ(trim.ToStringList(), (QStringList{"  a", " b"}));
    StringsTrim(trim, 2);
    EXPECT_EQ(trim.ToStringList(), (QStringList{"a", "b"}));
    EXPECT_EQ(StringsTextNoLastBreak(trim), "a\r\nb");

    // A null source empties the target.
    StringsAssign(&trim, nullptr);
    EXPECT_EQ(trim.Count(), 0);
    StringsAssign(&trim, &one);
    EXPECT_EQ(trim.Get(0), "x");

    QList<Variant> args;
    EXPECT_EQ(StringArrayToVarRecArray({"a", "b"}, args), 2);
    EXPECT_EQ(args[1].ToString(), "b");
}

TEST(HbStringLists, Streams)
{
    TMemoryStream ms;
    StreamWriteText(ms, "");
    EXPECT_EQ(ms.Size(), 0);
    // Without an encoding name each Polish letter takes one byte, B9 and B3; as UTF-8 "ą" takes
    // two, C4 85. That makes four bytes in all.
    StreamWriteText(ms, QStringLiteral("ął"));
    StreamWriteText(ms, QStringLiteral("ą"), "UTF-8");
    ms.SetPosition(0);
    QByteArray data;
    // A size of 0 reads everything from the position to the end. Asking for too much gives what is
    // left, 3 of 100, and at the end the buffer is emptied rather than left with old bytes.
    StreamReadRawBytes(ms, 0, data);
    EXPECT_EQ(data, QByteArray("\xb9\xb3\xc4\x85"));
    ms.SetPosition(1);
    StreamReadRawBytes(ms, 100, data);
    EXPECT_EQ(data.size(), 3);
    StreamReadRawBytes(ms, 1, data);
    EXPECT_TRUE(data.isEmpty());

    TMemoryStream out;
    // An empty line writes nothing at all, not even the line break.
    THbStreamHelper{out}.WriteTextLine("");
    EXPECT_EQ(out.Size(), 0);
    THbStreamHelper{out}.WriteTextLine("Aż");
    out.SetPosition(0);
    // Two bytes for each character, low byte first: "ż" is 017C, written as 7C ("|") and 01. The
    // length 8 is given because the zero bytes would otherwise end the literal.
    EXPECT_EQ(out.ReadBytes(out.Size()), QByteArray("A\0|\x01\r\0\n\0", 8));
}

TEST(HbDataTable, SourceFormatSettings)
{
    // The parts of a date format are split by ";": date and separator, or for date and time the
    // two formats and then their two separators. For a float the first character is the decimal
    // separator and the second the thousands one; three characters are ignored. Empty or missing
    // parts change nothing.
    struct Case { TTableDataType type; QString format; QString expected; } cases[] = {
        {tdtFloat, ",.", "dec=, th=. date=yyyy-mm-dd ds=- time=hh:nn ts=:"},
        {tdtFloat, ".", "dec=. th=? date=yyyy-mm-dd ds=- time=hh:nn ts=:"},
        {tdtFloat, "abc", "dec=? th=? date=yyyy-mm-dd ds=- time=hh:nn ts=:"},
        {tdtInteger, " ", "dec=? th=  date=yyyy-mm-dd ds=- time=hh:nn ts=:"},
        {tdtDate, "dd.mm.yyyy;.", "dec=? th=? date=dd.mm.yyyy ds=. time=hh:nn ts=:"},
        {tdtDate, "dd/mm/yyyy", "dec=? th=? date=dd/mm/yyyy ds=- time=hh:nn ts=:"},
        {tdtDateTime, "dd.mm.yyyy;hh.nn;.;.", "dec=? th=? date=dd.mm.yyyy ds=. time=hh.nn ts=."},
        {tdtDateTime, ";hh-nn", "dec=? th=? date=yyyy-mm-dd ds=- time=hh-nn ts=:"},
        {tdtString, ",.", "dec=? th=? date=yyyy-mm-dd ds=- time=hh:nn ts=:"},
    };
    for (const auto& c : cases) {
        TFormatSettings fs = TFormatSettings::Polish();
        // The question marks show which separators were left alone; the date and time values not
        // set by a row are those of the Polish settings.
        fs.DecimalSeparator = u'?';
        fs.ThousandSeparator = u'?';
        THbDataColumnItem col;
        col.DataType = c.type;
        col.SourceFormat = c.format;
        col.PrepareSourceFormatSettings(fs);
        const QString got = QStringLiteral("dec=%1 th=%2 date=%3 ds=%4 time=%5 ts=%6")
                                .arg(fs.DecimalSeparator)
                                .arg(fs.ThousandSeparator)
                                .arg(fs.ShortDateFormat)
                                .arg(fs.DateSeparator)
                                .arg(fs.ShortTimeFormat)
                                .arg(fs.TimeSeparator);
        EXPECT_EQ(got, c.expected) << c.format.toStdString();
    }
}
