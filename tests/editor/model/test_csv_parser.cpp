// The CSV parser: how lines split, records and their numbers, typed values
// with the parser's own separators, and the loader into a data set.

#include "editor/model/HbCSVParser.h"
#include "platform/db/MemTable.h"
#include "platform/rtl/Streams.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each call uses a fresh parser, so nothing carries over between cases. A header is loaded as a
// text of its own, which gives the parser field names to count; the tested line goes straight to
// SplitLine and never becomes a record. The header is joined with the parser's default separator,
// the semicolon.
QStringList Split(const QString& line, const QStringList& header = {}, bool quotes = true)
{
    THbCSVParser p;
    p.Options()->SetUseDoubleQuotes(quotes);
    if (!header.isEmpty()) {
        p.Options()->SetFieldNamesInFirstLine(true);
        p.LoadFromText(header.join(u';'));
    }
    QStringList values;
    p.SplitLine(line, values);
    return values;
}

TEST(CSVParser, SplitsLines)
{
    const QStringList three{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    // Quotes comes last with a default, so a case names it just to switch quoting off. The header
    // matters for an ending separator: "a;b;" splits into two values, and against three header
    // fields an empty third is added, while "a;b;c;" already has its three and gains nothing.
    struct {
        const char* Name;
        QString Line;
        QStringList Header;
        QStringList Values;
        bool Quotes = true;
    } cases[] = {
        {"a quoted separator", QStringLiteral("a;\"b;c\";d"), {}, {"a", "b;c", "d"}},
        {"a quote inside a value is text", QStringLiteral("a;b\"c;d"), {}, {"a", "b\"c", "d"}},
        {"text after the closing quote takes the whole value", QStringLiteral("a;\"b;c\"x;d"), {},
         {"a", "\"b;c\"x", "d"}},
        {"a doubled quote is no escape", QStringLiteral("\"a\"\"b\";c"), {}, {"\"a\"\"b\"", "c"}},
        {"a quoted last value", QStringLiteral("a;\"b\""), {}, {"a", "b"}},
        {"no closing quote drops the last character", QStringLiteral("a;\"bcd"), {}, {"a", "bc"}},
        {"quotes switched off", QStringLiteral("a;\"b;c\""), {}, {"a", "\"b", "c\""}, false},
        {"empty values between separators", QStringLiteral(";;x"), {}, {"", "", "x"}},
        {"an ending separator without a header", QStringLiteral("a;b;"), {}, {"a", "b"}},
        {"an ending separator with more header fields", QStringLiteral("a;b;"), three, {"a", "b", ""}},
        {"an ending separator with as many header fields", QStringLiteral("a;b;c;"), three, {"a", "b", "c"}},
        {"a quoted value at the end with more header fields", QStringLiteral("a;\"b\""), three, {"a", "b", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Split(c.Line, c.Header, c.Quotes), c.Values);
    }
}

TEST(CSVParser, OnlyAOneCharacterSeparatorMatches)
{
    THbCSVParser p;
    QStringList values;
    // With the tab as separator the semicolon becomes plain text, so "b;c" stays one value.
    p.Options()->SetSeparator(QStringLiteral("\t"));
    p.SplitLine(QStringLiteral("a\tb;c"), values);
    EXPECT_EQ(values, (QStringList{"a", "b;c"}));
    p.Options()->SetSeparator(QStringLiteral(";;"));
    // The same list is passed again and ends up with one item, so SplitLine replaces what the list
    // held instead of adding to it. The two-character separator matches nowhere and the whole line
    // is one value.
    p.SplitLine(QStringLiteral("a;;b"), values);
    EXPECT_EQ(values, QStringList{"a;;b"});
}

TEST(CSVParser, RecordsAndTheirNumbers)
{
    // Both kinds of line end are mixed on purpose. After the header come two filled lines and two
    // empty ones, and the count below is 2.
    const QString text = QStringLiteral("Nazwa;Ilosc\r\nalfa;1\nbeta;2\r\n\r\n\n");
    THbCSVParser p;
    p.LoadFromText(text);
    EXPECT_EQ(p.RecordCount(), 2) << "empty lines at the end are dropped";
    EXPECT_EQ(p.FieldNames(), (QStringList{"Nazwa", "Ilosc"}));
    // Records are numbered from 1 while field indexes start at 0. Loading already stands on the
    // first record, so no call to Next is needed before reading.
    EXPECT_EQ(p.RecNo(), 1);
    // Field names are matched without regard to letter case, here and with ILOSC below.
    EXPECT_EQ(p.GetValueAsString(QStringLiteral("nazwa")), QStringLiteral("alfa"));
    p.Next();
    EXPECT_EQ(p.GetValueAsInt(QStringLiteral("ILOSC")), 2);
    // Past the end: the index error, and the record stays.
    EXPECT_THROW(p.Next(), EStringListError);
    EXPECT_EQ(p.RecNo(), 2);
    EXPECT_EQ(p.GetValueAsString(0), QStringLiteral("beta"));
    // FAIL is reached when the call does not throw. A plain EXPECT_THROW could not check the
    // message, which has to carry the rejected number.
    try {
        p.SetRecNo(0);
        FAIL() << "record 0";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Nieprawidłowy numer rekordu: 0"));
    }
    // An unknown name and an index out of range are told apart: the name raises the parser's own
    // exception with the name in its text, the index raises the string list's error.
    try {
        p.GetValueAsString(QStringLiteral("Cena"));
        FAIL() << "a missing field";
    } catch (const ECSVParserException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Nie znaleziono pola: Cena"));
    }
    EXPECT_THROW(p.GetValueAsString(5), EStringListError);

    // Without a header line the first line is a record too.
    THbCSVParser all;
    // The option is set before loading because the header line is taken off, or kept as a record,
    // when the text is read. The same text now gives 3 records instead of 2.
    all.Options()->SetFieldNamesInFirstLine(false);
    all.LoadFromText(text);
    EXPECT_EQ(all.RecordCount(), 3);
    QStringList firsts{all.GetValueAsString(0)};
    all.Next();
    firsts << all.GetValueAsString(0);
    all.Next();
    firsts << all.GetValueAsString(0);
    EXPECT_EQ(firsts, (QStringList{"Nazwa", "alfa", "beta"}));
    all.Prior();
    EXPECT_EQ(all.RecNo(), 2);

    // A header with no lines below it leaves the parser at record 0, the one state where RecNo is
    // not a valid record. Prior then asks for 0 - 1 = -1 and gets the record number error, not the
    // index error that Next raises past the end.
    THbCSVParser empty;
    empty.LoadFromText(QStringLiteral("Naglowek\n"));
    EXPECT_EQ(empty.RecordCount(), 0);
    EXPECT_EQ(empty.RecNo(), 0);
    try {
        empty.Prior();
        FAIL() << "prior at record 0";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Nieprawidłowy numer rekordu: -1"));
    }
}

TEST(CSVParser, RecordNumbersGoPast65535)
{
    QString text = QStringLiteral("N\n");
    // Each record holds its own number, so the value read later proves which record was reached.
    for (int i = 1; i <= 70000; ++i)
        text += QString::number(i) + u'\n';
    THbCSVParser p;
    p.LoadFromText(text);
    ASSERT_EQ(p.RecordCount(), 70000);
    // A 16-bit record number would wrap 66000 to 464; checking both RecNo and the value catches a
    // cut in either the counter or the lookup.
    p.SetRecNo(66000);
    EXPECT_EQ(p.RecNo(), 66000);
    EXPECT_EQ(p.GetValueAsInt(0), 66000);
}

TEST(CSVParser, TypedValuesUseTheParsersFormat)
{
    THbCSVParser p;
    // The first character is the decimal separator and the second an additional one, so "1,5" and
    // "2.25" can stand in the same file.
    p.Options()->Format()->SetDecimalSeparator(QStringLiteral(",."));
    p.Options()->Format()->SetDateFormat(QStringLiteral("yyyy/mm/dd"));
    p.Options()->Format()->SetDateSeparator(QStringLiteral("/"));
    p.LoadFromText(QStringLiteral("A;B;C;D;E\n1,5;2.25;2026/12/18;x;007"));
    EXPECT_DOUBLE_EQ(p.GetValueAsFloat(0), 1.5);
    EXPECT_DOUBLE_EQ(p.GetValueAsFloat(1), 2.25) << "the additional separator is accepted";
    // The date is written back in another pattern than the one it was read with, so the check
    // covers the parsed value and not its text.
    EXPECT_EQ(FormatDateTime(QStringLiteral("yyyy-mm-dd"), p.GetValueAsDateTime(2)), QStringLiteral("2026-12-18"));
    // The column holding "x" is a string no typed getter can read; each raises a conversion error
    // instead of returning zero.
    EXPECT_THROW(p.GetValueAsFloat(3), EConvertError);
    EXPECT_THROW(p.GetValueAsDateTime(3), EConvertError);
    EXPECT_THROW(p.GetValueAsInt(3), EConvertError);
    EXPECT_EQ(p.GetValueAsInt(4), 7);
}

TEST(CSVParser, FilesInTheNamedEncoding)
{
    QTemporaryDir dir;
    // The UTF-16 bytes need an explicit length because they contain zeros, where a plain C string
    // would end: 2 for the mark plus 12 characters of 2 bytes make 26. In the other two, the
    // letter d is written as an escape, since a hex escape just before it would swallow it as one
    // more digit.
    struct {
        const char* Name;
        QByteArray Bytes;
        TTextEncoding Encoding;
    } cases[] = {
        {"ANSI", QByteArray("Miasto\n\xa3\xf3\x64\x9f\n"), teAnsi},
        {"UTF-8 with a mark", QByteArray("\xef\xbb\xbfMiasto\n\xc5\x81\xc3\xb3\x64\xc5\xba\n"), teUTF8},
        {"UTF-16 LE with a mark", QByteArray("\xff\xfeM\0i\0a\0s\0t\0o\0\n\0\x41\x01\xf3\0d\0z\x01\n\0", 26),
         teUTF16LE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString file = dir.filePath(QStringLiteral("m.csv"));
        TMemoryStream(c.Bytes).SaveToFile(file);
        THbCSVParser p;
        p.LoadFromFile(file, c.Encoding);
        // An exact match also shows that the byte order mark did not stay at the front of the
        // first field name.
        EXPECT_EQ(p.FieldNames(), QStringList{"Miasto"});
        EXPECT_EQ(p.GetValueAsString(0), u"Łódź"_qs);
    }
    THbCSVParser p;
    EXPECT_THROW(p.LoadFromFile(dir.filePath(QStringLiteral("brak.csv")), teAnsi), EFOpenError);
}

// A table, a parser and a loader joined by pointers. The loader is declared last, so it is
// destroyed before the two objects it points to.
class CSVToDataSetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Table.FieldDefs().Add(QStringLiteral("Nazwa"), ftString, 20);
        Table.FieldDefs().Add(QStringLiteral("Ilosc"), ftInteger);
        Table.FieldDefs().Add(QStringLiteral("Cena"), ftFloat);
        Table.FieldDefs().Add(QStringLiteral("Data"), ftDateTime);
        // The table is built from the field definitions, so they have to be complete before this
        // call.
        Table.CreateDataSet();
        Parser.Options()->Format()->SetDecimalSeparator(QStringLiteral(",."));
        Loader.SetCSV(&Parser);
        Loader.SetDataSet(&Table);
    }
    // Gives one text per record and spells out null, which would otherwise look like an empty
    // string. It moves the table's position and leaves it at the end.
    QStringList Rows()
    {
        QStringList out;
        for (Table.First(); !Table.Eof(); Table.Next()) {
            QStringList cells;
            for (TField* f : Table.FieldList())
                cells << (f->IsNull() ? QStringLiteral("null") : f->AsString());
            out << cells.join(u'|');
        }
        return out;
    }
    TMemTable Table;
    THbCSVParser Parser;
    THbCSVToDataSet Loader;
};

TEST_F(CSVToDataSetTest, FieldsOfEqualNamesTakeTypedValues)
{
    // The columns stand in another order than the table's fields and differ in letter case. Inne
    // has no field of that name and is passed over; Data has no column and stays null.
    Parser.LoadFromText(QStringLiteral("CENA;nazwa;Inne;Ilosc\n2.5;alfa;x;3\n1,25;beta;y;4"));
    Loader.AppendData();
    EXPECT_EQ(Rows(), (QStringList{"alfa|3|2,5|null", "beta|4|1,25|null"}));
}

TEST_F(CSVToDataSetTest, TheMappingNamesTheSource)
{
    Parser.LoadFromText(QStringLiteral("Kto;Ile\nalfa;3"));
    // Each entry reads table field = CSV field, and the CSV name may differ in letter case. Fields
    // left out of the mapping stay null.
    Loader.Options()->SetMapping({QStringLiteral("Nazwa=kto"), QStringLiteral("Ilosc=Ile")});
    Loader.AppendData();
    EXPECT_EQ(Rows(), QStringList{"alfa|3|null|null"});

    // The new mapping replaces the old one. The missing name is found after a record has been
    // appended, so the loader must cancel that record before the error leaves it; the count stays
    // at the 1 loaded earlier.
    Loader.Options()->SetMapping({QStringLiteral("Nazwa=Brak")});
    try {
        Loader.AppendData();
        FAIL() << "a missing CSV field";
    } catch (const ECSVParserException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Nie znaleziono pola: Brak"));
    }
    EXPECT_EQ(Table.State(), dsBrowse) << "the appended record is cancelled";
    EXPECT_EQ(Table.RecordCount(), 1);
}

TEST_F(CSVToDataSetTest, EmptyTextsAndTheirFields)
{
    // Off: an empty integer is a conversion error and cancels its record;
    // the records before it stay.
    Parser.LoadFromText(QStringLiteral("Nazwa;Ilosc\nalfa;1\nbeta;\ngamma;3"));
    // Loading stops at beta, so gamma is not reached although its values are good.
    EXPECT_THROW(Loader.AppendData(), EConvertError);
    EXPECT_EQ(Table.State(), dsBrowse);
    EXPECT_EQ(Rows(), QStringList{"alfa|1|null|null"});

    // On: the empty text clears the field.
    Loader.Options()->SetEmptyAsNull(true);
    // Removes the one record left from the failed run, so the next result holds just the new load.
    Table.First();
    Table.Delete();
    // The failed run had stopped at the second CSV record, yet alfa is loaded again: AppendData
    // starts from the first record each time.
    Loader.AppendData();
    EXPECT_EQ(Rows(), (QStringList{"alfa|1|null|null", "beta|null|null|null", "gamma|3|null|null"}));
}

TEST_F(CSVToDataSetTest, UseTextGoesThroughTheFieldsOwnConversion)
{
    Parser.LoadFromText(QStringLiteral("Ilosc;Data\n12;2026-12-18"));
    // The text is handed to the field as it is. The parser's date format is not set here, so the
    // date depends on what the field itself accepts.
    Loader.Options()->SetUseText(true);
    Loader.AppendData();
    Table.First();
    EXPECT_EQ(Table.FieldByName(QStringLiteral("Ilosc"))->AsInteger(), 12);
    EXPECT_EQ(FormatDateTime(QStringLiteral("yyyy-mm-dd"), Table.FieldByName(QStringLiteral("Data"))->AsDateTime()),
              QStringLiteral("2026-12-18"));
}

}  // namespace
