/*
 * Tests TDbfStream, its fields and the classes built on it, from recognising a file to creating
 * and editing one. Input comes from BuildDbf, or from the stream itself writing into a temporary
 * directory. A reading test opens a stream, calls ReadR to bring in a record and then asks the
 * fields, which show the record read last. A creating test defines the fields with WriteDefRec
 * before the first Insert, sets the values and calls Post; where the finished file is examined,
 * the stream is destroyed first.
 */
#include "TestPrint.h"
#include "documents/workbook/HbDbf.h"
#include "DbfBuilder.h"

#include "platform/rtl/Format.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cfloat>
#include <climits>
#include <gtest/gtest.h>

namespace {

QByteArray Hex(const char* hex) { return QByteArray::fromHex(hex); }

std::unique_ptr<TDbfStream> OpenBytes(const QByteArray& bytes, bool check = true)
{
    // The source stream dies when this function returns, so the returned object has to work from
    // its own copy of the bytes.
    TMemoryStream m(bytes);
    return TDbfStream::CreateRead(m, check);
}

// Reads every live record the way the import filter walks a file.
QList<QByteArray> ReadAll(TDbfStream& dbf, const char* field)
{
    QList<QByteArray> values;
    // After opening, RecNo already stands on the first live record, or Eof is true when there is
    // none; Next then passes over deleted ones. With the flags "*  " the loop therefore reads
    // records 2 and 3 only. The stream is left at its end, so a second call on it would collect
    // nothing.
    while (!dbf.Eof()) {
        dbf.ReadR(uint32_t(dbf.RecNo()));
        values << dbf.FieldByName(QString::fromLatin1(field))->AsString();
        dbf.Next();
    }
    return values;
}

// Many tests count on these sizes: a record has 5 + 8 = 13 data bytes, 14 with the flag, and the
// header has 32 + 64 + 1 = 97. With three records and the end byte the file takes 97 + 42 + 1 =
// 140 bytes. The third record has a blank date.
DbfSpec TwoFieldSpec()
{
    DbfSpec s;
    s.fields = {{"NAZWA", 'C', 5}, {"DATA", 'D', 8}};
    s.records = {{"ALA  20240229"}, {"OLA  19991231"}, {"EWA          "}};
    return s;
}

// Each test gets a directory of its own, which is removed with its files when the fixture is
// destroyed. Load and Save close the file on return, so the bytes are in place before a stream
// opens the same path.
class TempDir : public ::testing::Test {
protected:
    QString Path(const char* name) const { return FDir.filePath(QString::fromLatin1(name)); }
    static QByteArray Load(const QString& path)
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    static void Save(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QTemporaryDir FDir;
};

// --- recognition and opening -----------------------------------------------

TEST(HbDbfRecognition, VersionByteAndMinimumLength)
{
    struct Case { QByteArray bytes; int64_t pos; bool expected; };
    const QByteArray dbf32 = QByteArray(1, '\x03') + QByteArray(31, '\0');
    // At least 32 bytes are needed, counted from the current position and not from the start. In
    // the last two cases four other bytes stand in front: 36 - 4 = 32 is enough, while 35 - 4 = 31
    // is not, although the whole stream is longer than 32.
    const Case cases[] = {
        {QByteArray(1, '\x03') + QByteArray(19, '\0'), 0, false},        // 20 bytes
        {dbf32, 0, true},
        {QByteArray(1, '\x02') + QByteArray(31, '\0'), 0, false},
        {QByteArray(1, '\xF5') + QByteArray(31, '\0'), 0, true},
        {QByteArray(1, '\x8B') + QByteArray(31, '\0'), 0, true},
        {QByteArray(4, 'x') + dbf32, 4, true},                          // from the position
        {QByteArray(4, 'x') + dbf32.left(31), 4, false},
    };
    const uint8_t accepted[] = {0x03, 0x04, 0x05, 0x30, 0x83, 0x8B, 0x8E, 0xF5};
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(IsDbfVersionByte(uint8_t(b)), std::find(std::begin(accepted), std::end(accepted), b) != std::end(accepted)) << b;
    THbDbfDataFormatSupports recogniser;
    for (const Case& c : cases) {
        TMemoryStream m(c.bytes);
        m.SetPosition(c.pos);
        EXPECT_EQ(recogniser.Supports(m), c.expected) << c.bytes.toHex().constData();
        // Recognition is a probe: the position has to be the same afterwards, for a yes and for a
        // no.
        EXPECT_EQ(m.Position(), c.pos);
    }
}

TEST(HbDbfOpen, WrongVersionCarriesTheByte)
{
    DbfSpec s = TwoFieldSpec();
    s.version = 0x02;
    try {
        OpenBytes(BuildDbf(s));
        FAIL();
    } catch (const EInCorrectVersion& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Nieprawidłowa wersja pliku: 2"));
    }
    // too short to be a DBF even with a good first byte
    EXPECT_THROW(OpenBytes(BuildDbf(TwoFieldSpec()).left(20), false), EInCorrectVersion);
}

TEST(HbDbfOpen, LengthCheck)
{
    struct Case { const char* name; QByteArray tail; bool check; bool ok; };
    // The declared length is 97 + 3 * 14 = 139 bytes. The check accepts one or two bytes beyond
    // it, 140 or 141, and refuses 139 and 142. With the check off, 139 bytes open as well.
    const Case cases[] = {
        {"no end byte", "", true, false},
        {"end byte", "\x1A", true, true},
        {"two trailing bytes", "\x1A\x1A", true, true},
        {"three trailing bytes", "\x1A\x1A\x1A", true, false},
        {"no end byte unchecked", "", false, true},
    };
    for (const Case& c : cases) {
        DbfSpec s = TwoFieldSpec();
        s.tail = c.tail;
        if (c.ok) {
            auto dbf = OpenBytes(BuildDbf(s), c.check);
            EXPECT_EQ(ReadAll(*dbf, "NAZWA"), (QList<QByteArray>{"ALA  ", "OLA  ", "EWA  "})) << c.name;
        } else {
            try {
                OpenBytes(BuildDbf(s), c.check);
                // ADD_FAILURE records the failure and lets the loop go on to the next case, where
                // FAIL would leave the whole test.
                ADD_FAILURE() << c.name;
            } catch (const EBadSize& e) {
                EXPECT_EQ(e.Message(), QStringLiteral("Długość pliku jest niezgodna z zadeklarowaną."));
            }
        }
    }
}

TEST(HbDbfOpen, NoRecordsIsEofAtOnce)
{
    DbfSpec s = TwoFieldSpec();
    s.records.clear();
    auto dbf = OpenBytes(BuildDbf(s));
    // RecNo is 1 even though there is no record 1, so a caller has to ask Eof before it reads.
    EXPECT_TRUE(dbf->Eof());
    EXPECT_EQ(dbf->RecNo(), 1);
    EXPECT_EQ(dbf->Fields().Count(), 2);
    EXPECT_THROW(dbf->ReadR(1), EBadRecNumber);
}

// The dBase III header ends with 0D, this stream's with 0D 00, a FoxPro
// header with 0D and a 263-byte area; no terminator may read as a field.
TEST(HbDbfOpen, AllHeaderFormsGiveTheSameFields)
{
    // The terminator is 1 + 263 = 264 bytes here, which makes the header 32 + 64 + 264 = 360 bytes
    // long. The field count must come out as 2 for each form, not from the header size alone.
    const QByteArray foxPro = QByteArray("\x0D", 1) + QByteArray(263, '\0');
    for (const QByteArray& terminator : {QByteArray("\x0D", 1), QByteArray("\x0D\x00", 2), foxPro}) {
        DbfSpec s = TwoFieldSpec();
        s.version = terminator.size() > 2 ? 0x30 : 0x03;
        s.terminator = terminator;
        auto dbf = OpenBytes(BuildDbf(s));
        ASSERT_EQ(dbf->Fields().Count(), 2) << terminator.size();
        // Nazwa gives all 11 bytes of the stored name, including the zeros that fill it up.
        EXPECT_EQ(dbf->Fields().At(0)->Nazwa(), QByteArray("NAZWA\0\0\0\0\0\0", 11));
        // Positions count from the first data byte, without the deletion flag: DATA follows the
        // five bytes of NAZWA. RecSize leaves the flag out too, so it is 13 where the header says
        // 14.
        EXPECT_EQ(dbf->Fields().At(1)->Pozycja, 5);
        EXPECT_EQ(dbf->GetHeaderSize(), 32 + 64 + terminator.size());
        EXPECT_EQ(dbf->RecSize(), 13);
        EXPECT_EQ(ReadAll(*dbf, "DATA"), (QList<QByteArray>{"20240229", "19991231", "        "}));
    }
}

TEST(HbDbfOpen, MemoryCopyStartsAtTheBeginningOfTheStream)
{
    TMemoryStream m(BuildDbf(TwoFieldSpec()));
    m.SetPosition(40);
    TDbfStream dbf(m, true);
    // the source is read to its end, and what is written into it later is
    // not seen by the copy
    EXPECT_EQ(m.Position(), m.Size());
    const QByteArray blanks(int(m.Size()), ' ');
    m.SetPosition(0);
    m.WriteBuffer(blanks.constData(), blanks.size());
    dbf.ReadR(2);
    EXPECT_EQ(dbf.FieldByName("NAZWA")->AsString(), QByteArray("OLA  "));
}

// A header that lies about the sizes must fail clearly, never read past the data.
TEST(HbDbfOpen, LyingHeaders)
{
    struct Case { const char* name; DbfSpec spec; bool check; const char* error; };
    auto spec = [](auto change) { DbfSpec s = TwoFieldSpec(); change(s); return s; };
    // The first four cases must be caught with the length check off. Two fields of 5 and 200 bytes
    // need 205, but a record size of 14 leaves 13; the size is set by hand because BuildDbf would
    // otherwise compute a fitting one. The last two break the length sum: 1000 records would need
    // 97 + 14000 bytes, and the file has 140.
    const Case cases[] = {
        {"record size 0", spec([](DbfSpec& s) { s.recordSize = 0; }), false, "EBadHeader"},
        {"header below 32", spec([](DbfSpec& s) { s.headerSize = 20; }), false, "EBadHeader"},
        {"header beyond the file", spec([](DbfSpec& s) { s.headerSize = 4000; }), false, "EBadSize"},
        {"fields longer than the record", spec([](DbfSpec& s) { s.fields[1].length = 200; s.recordSize = 14; }),
         false, "EBadHeader"},
        {"more records than the file holds", spec([](DbfSpec& s) { s.recordCount = 1000; }), true, "EBadSize"},
        {"record size beyond the file", spec([](DbfSpec& s) { s.recordSize = 60000; }), true, "EBadSize"},
    };
    for (const Case& c : cases) {
        try {
            OpenBytes(BuildDbf(c.spec), c.check);
            ADD_FAILURE() << c.name;
        } catch (const Exception& e) {
            // The class name is compared because one handler serves both kinds of error, and a
            // plain catch would accept either for any case.
            EXPECT_STREQ(e.ClassName(), c.error) << c.name;
        }
    }
}

// Without the length check a file cut short opens; the records present read
// and the first missing one fails with EBadRecNumber, from memory and from a file.
class HbDbfTruncated : public TempDir {};

TEST_F(HbDbfTruncated, RecordsFailOneByOne)
{
    // The file ends at 97 + 42 - 1 = 138 bytes. Record 3 starts at 97 + 28 = 125 and should end at
    // 139, so a test of its start alone would let it through.
    DbfSpec s = TwoFieldSpec();
    s.recordCount = 1000;
    s.tail = "";
    QByteArray bytes = BuildDbf(s);
    // the third record loses its last byte: its start still lies within the
    // file, its end does not
    bytes.chop(1);
    const QString path = Path("cut.dbf");
    Save(path, bytes);
    // Both ways of opening go through the same steps, as a file and a memory copy must fail alike
    // apart from the name in the message.
    for (bool fromFile : {false, true}) {
        auto dbf = fromFile ? std::make_unique<TDbfStream>(path, fmOpenRead, false) : OpenBytes(bytes, false);
        dbf->ReadR(1);
        dbf->ReadR(2);
        EXPECT_EQ(dbf->FieldByName("NAZWA")->AsString(), QByteArray("OLA  "));
        try {
            dbf->ReadR(3);
            ADD_FAILURE() << fromFile;
        } catch (const EBadRecNumber& e) {
            // a file names itself, a memory copy has no name
            const QString prefix = fromFile ? QDir::toNativeSeparators(path) + QStringLiteral(": ") : QString();
            EXPECT_EQ(e.Message(), prefix + QStringLiteral("Nieprawidłowy numer rekordu."));
        }
        EXPECT_THROW(dbf->ReadR(1000), EBadRecNumber);
        EXPECT_THROW(dbf->ReadR(0), EBadRecNumber);  // 0 wraps to the largest index
        // the object stays usable
        dbf->ReadR(1);
        EXPECT_EQ(dbf->FieldByName("NAZWA")->AsString(), QByteArray("ALA  "));
    }
}

// --- deleted records -------------------------------------------------------

TEST(HbDbfDeleted, ReadersSkipRecordsMarkedDeleted)
{
    struct Case { const char* name; QByteArray flags; QList<QByteArray> live; };
    const Case cases[] = {
        {"middle", " * ", {"ALA  ", "EWA  "}},
        {"first", "*  ", {"OLA  ", "EWA  "}},
        {"last", "  *", {"ALA  ", "OLA  "}},
        {"all", "***", {}},
        {"none", "   ", {"ALA  ", "OLA  ", "EWA  "}},
    };
    for (const Case& c : cases) {
        DbfSpec s = TwoFieldSpec();
        for (int i = 0; i < 3; ++i)
            s.records[size_t(i)].flag = c.flags[i];
        auto dbf = OpenBytes(BuildDbf(s));
        EXPECT_EQ(ReadAll(*dbf, "NAZWA"), c.live) << c.name;
    }
}

TEST(HbDbfDeleted, ExplicitReadShowsTheMarkAndPrevSkipsBack)
{
    DbfSpec s = TwoFieldSpec();
    s.records[1].flag = '*';
    auto dbf = OpenBytes(BuildDbf(s));
    // ReadR takes a record by number and does not skip a deleted one, so a caller that reads this
    // way must ask Deleted itself. Only the stepping calls skip: Prev goes from record 3 past the
    // deleted 2 to 1.
    dbf->ReadR(2);
    EXPECT_TRUE(dbf->Deleted());
    EXPECT_EQ(dbf->FieldByName("NAZWA")->AsString(), QByteArray("OLA  "));
    dbf->ReadR(3);
    EXPECT_FALSE(dbf->Deleted());
    dbf->Prev();
    EXPECT_EQ(dbf->RecNo(), 1);
    dbf->Last();
    EXPECT_TRUE(dbf->Eof());
}

// --- fields ----------------------------------------------------------------

TEST(HbDbfFields, FindByNameWithoutCaseAndByFirstElevenCharacters)
{
    DbfSpec s;
    // A name field has room for 11 bytes, and "LANGS______" fills it completely, so a search
    // compares 11 characters at most and "langs______X" still matches. A shorter name is no prefix
    // search: "NAZW" must not find NAZWA.
    s.fields = {{"NAZWA", 'C', 5}, {"LANGS______", 'C', 2}, {"NR_POCIAG_", 'C', 1}};
    // The literal is split before the 1 because a hexadecimal escape takes in every following hex
    // digit; "\x051" would be one escape.
    s.records = {{"ALA  \x03\x05" "1"}};
    auto dbf = OpenBytes(BuildDbf(s));
    EXPECT_EQ(dbf->FindField("nazwa"), dbf->Fields().At(0));
    EXPECT_EQ(dbf->FindField("langs______X"), dbf->Fields().At(1));
    EXPECT_EQ(dbf->FindField("NAZW"), nullptr);
    // other writers keep 10 characters: an 11-character name finds that form
    EXPECT_EQ(dbf->FindField("nr_pociag__"), dbf->Fields().At(2));
    EXPECT_EQ(dbf->FindField("NR_POCIAG"), nullptr);
    EXPECT_EQ(dbf->Fields().IndexOf(dbf->FindField("LANGS______")), 1);
    try {
        dbf->FieldByName("NUMER");
        FAIL();
    } catch (const EFieldNotFound& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Nie znaleziono pola o nazwie: NUMER."));
    }
    EXPECT_THROW(dbf->Fields().At(3), EListError);
}

// The name look-up keeps the list's rules: the first of two equal names wins,
// Latin-1 letters match without regard to case, a character outside Latin-1
// stands for "?", and a list read again answers for its new fields only.
TEST(HbDbfFields, LookUpKeepsFirstMatchCaseFoldingAndFollowsTheList)
{
    // The list is used without a stream: adding and finding fields needs only their definitions,
    // not the data of a record.
    TListField list(nullptr);
    THbField* first = list.Add("WAGA", 'N', 5, 0);
    list.Add("waga", 'N', 5, 0);
    THbField* accented = list.Add("\xc9TAT", 'C', 2, 0);  // Latin-1 for "ÉTAT"
    THbField* question = list.Add("A?B", 'C', 2, 0);
    EXPECT_EQ(list.FindField("Waga"), first);
    EXPECT_EQ(list.FindField(QStringLiteral("état")), accented);
    EXPECT_EQ(list.FindField(QStringLiteral("AŁB")), question);
    EXPECT_EQ(list.FindField(QString()), nullptr);
    list.Clear();
    EXPECT_EQ(list.FindField("WAGA"), nullptr);
    THbField* again = list.Add("WAGA", 'C', 1, 0);
    EXPECT_EQ(list.FindField("waga"), again);
}

TEST(HbDbfFields, AsStringClearsAndCuts)
{
    DbfSpec s;
    s.fields = {{"A", 'C', 5}, {"B", 'C', 3}};
    s.records = {{"XXXXXYYY"}};
    auto dbf = OpenBytes(BuildDbf(s));
    dbf->ReadR(1);
    THbField* a = dbf->FieldByName("A");
    // A value shorter than the field is filled up with zero bytes, not blanks, and replaces all of
    // the old content. A longer one is cut at the field's length, so "ABCDEFG" leaves "ABCDE" and
    // B keeps its bytes.
    a->SetAsString("ABC");
    EXPECT_EQ(a->AsString().toHex(' '), QByteArray("41 42 43 00 00"));
    a->SetAsString("ABCDEFG");
    EXPECT_EQ(a->AsString(), QByteArray("ABCDE"));
    EXPECT_EQ(dbf->FieldByName("B")->AsString(), QByteArray("YYY"));  // neighbour untouched
    EXPECT_EQ(a->AsChar(), 'A');
    a->Clear();
    EXPECT_EQ(a->AsString(), QByteArray(5, '\0'));
}

TEST(HbDbfFields, Dates)
{
    DbfSpec s;
    s.fields = {{"D", 'D', 8}, {"C", 'C', 8}};
    // The first record holds the same date in a D and in a C field, since the field type decides:
    // the C field gives 0 and an empty string. A blank date reads as 0, but 29 February 2023, a
    // day that does not exist, throws.
    s.records = {{"20240229" "20240229"}, {"        " "        "}, {"20230229"}, {"2024 2 9"}};
    auto dbf = OpenBytes(BuildDbf(s));
    THbField* d = dbf->FieldByName("D");
    THbField* c = dbf->FieldByName("C");
    dbf->ReadR(1);
    EXPECT_EQ(d->AsDate(), EncodeDate(2024, 2, 29));
    const QChar sep = FormatSettings().DateSeparator;
    EXPECT_EQ(d->AsDateStr(), QStringLiteral("29") + sep + QStringLiteral("02") + sep + QStringLiteral("2024"));
    EXPECT_EQ(c->AsDate(), TDateTime(0));   // not a date field
    EXPECT_EQ(c->AsDateStr(), QString());
    dbf->ReadR(2);
    EXPECT_EQ(d->AsDate(), TDateTime(0));
    dbf->ReadR(3);
    EXPECT_THROW(d->AsDate(), EConvertError);
    dbf->ReadR(4);  // leading blanks in each part
    EXPECT_EQ(d->AsDate(), EncodeDate(2024, 2, 9));
    // The year is written with four digits, so 987 becomes "0987" and the month and day keep their
    // places.
    d->SetAsDate(EncodeDate(987, 3, 4));
    EXPECT_EQ(d->AsString(), QByteArray("09870304"));
}

TEST(HbDbfFields, NumbersOfOtherWriters)
{
    struct Case { const char* text; double f; int i; };
    // When both a comma and a point occur, the later one is the decimal mark, so "1.234,5" and
    // "1,234.5" both give 1234.5. AsInteger does not round or cut: text with a fraction gives 0,
    // as do blanks and letters, so "-3,25" is 0 and not -3.
    const Case cases[] = {
        {"      42", 42, 42},
        {"  -3,25 ", -3.25, 0},
        {"1.234,5 ", 1234.5, 0},
        {"1,234.5 ", 1234.5, 0},
        {"   12.50", 12.5, 0},
        {"        ", 0, 0},
        {"abc     ", 0, 0},
        {"  .5    ", 0.5, 0},
    };
    for (const Case& c : cases) {
        DbfSpec s;
        s.fields = {{"N", 'N', 8}};
        s.records = {{c.text}};
        auto dbf = OpenBytes(BuildDbf(s));
        dbf->ReadR(1);
        EXPECT_DOUBLE_EQ(dbf->FieldByName("N")->AsFloat(), c.f) << c.text;
        EXPECT_EQ(dbf->FieldByName("N")->AsInteger(), c.i) << c.text;
    }
}

// A number the stream writes must read back as the same number.
TEST(HbDbfFields, NumbersRoundTrip)
{
    DbfSpec s;
    s.fields = {{"N", 'N', 24}, {"S", 'N', 6}};
    s.records = {{""}};
    auto dbf = OpenBytes(BuildDbf(s));
    dbf->ReadR(1);
    THbField* n = dbf->FieldByName("N");
    // The field is 24 wide so that the digits of 0.1 + 0.2, which is 0.30000000000000004, fit.
    // Small values such as 1e-7 must be written out in full, as the check for "E" below demands.
    for (double v : {0.0, -1.5, 1e-7, 123456.789, 0.1 + 0.2, -0.25, 1e15, 2.5e-5, 1.0 / 3, 9007199254740993.0, -1e300 / 1e290}) {
        n->SetAsFloat(v);
        EXPECT_EQ(n->AsFloat(), v) << n->AsString().constData();
        EXPECT_EQ(n->AsString().indexOf('E'), -1);
    }
    for (int v : {0, 42, -7, INT_MAX, INT_MIN}) {
        n->SetAsInteger(v);
        EXPECT_EQ(n->AsInteger(), v) << n->AsString().constData();
        EXPECT_EQ(n->AsFloat(), double(v));
    }
    // a narrow field keeps the decimals that fit, and refuses what cannot fit
    THbField* small = dbf->FieldByName("S");
    // In six characters 1/3 keeps four decimals, "0.3333", because the leading zero and the point
    // take up room too.
    small->SetAsFloat(1.0 / 3);
    EXPECT_DOUBLE_EQ(small->AsFloat(), 0.3333);
    small->SetAsFloat(9.9999);
    EXPECT_DOUBLE_EQ(small->AsFloat(), 9.9999);
    // Three decimals would fit 99.9999 by its integer part, but rounding gives 100.000, which is
    // seven characters, so one more decimal has to go. The width must be checked after rounding,
    // not before.
    small->SetAsFloat(99.9999);  // rounding adds a digit
    EXPECT_DOUBLE_EQ(small->AsFloat(), 100.0);
    small->SetAsFloat(999.99999);
    EXPECT_DOUBLE_EQ(small->AsFloat(), 1000.0);
    EXPECT_THROW(small->SetAsFloat(12345678.0), EConvertError);
    EXPECT_THROW(small->SetAsInteger(1234567), EConvertError);
    EXPECT_THROW(small->SetAsFloat(std::numeric_limits<double>::quiet_NaN()), EConvertError);
    // The sign counts towards the width: -12345 takes exactly the six characters of the field.
    small->SetAsInteger(-12345);
    EXPECT_EQ(small->AsInteger(), -12345);
}

TEST(HbDbfFields, GrowFieldShiftsLaterFieldsAndStaysInsideTheRecord)
{
    DbfSpec s;
    s.fields = {{"A", 'C', 2}, {"B", 'C', 3}, {"C", 'C', 3}};
    s.records = {{"aabbbccc"}};
    auto dbf = OpenBytes(BuildDbf(s));
    dbf->ReadR(1);
    // Growing moves the field borders and not the bytes. A now covers 0 to 3 and reads "aabb", B
    // moves from 2 to 4 and C from 5 to 7. The record still has 8 data bytes, so of C's three only
    // the byte at 7 lies inside.
    dbf->Fields().GrowField("a", 2);
    EXPECT_EQ(dbf->FieldByName("A")->AsString(), QByteArray("aabb"));
    EXPECT_EQ(dbf->FieldByName("B")->Pozycja, 4);
    EXPECT_EQ(dbf->FieldByName("C")->Pozycja, 7);
    // C now reaches past the record: only what lies inside is seen or written
    EXPECT_EQ(dbf->FieldByName("C")->AsString(), QByteArray("c"));
    // the copy-free view sees exactly the bytes AsString copies
    for (const char* n : {"A", "B", "C"})
        EXPECT_EQ(dbf->FieldByName(n)->View(), dbf->FieldByName(n)->AsString()) << n;
    dbf->FieldByName("C")->SetAsString("XYZ");
    EXPECT_EQ(dbf->FieldByName("C")->AsString(), QByteArray("X"));
    EXPECT_THROW(dbf->Fields().GrowField("NONE", 1), EFieldNotFound);
}

// --- header bytes ----------------------------------------------------------

TEST(HbDbfHeader, CodePageBytes)
{
    // Each standard has its own code page byte, checked in both directions: from the standard to
    // the byte, and from a header with that byte back to the standard.
    const struct { TStandardyZnakow sz; uint8_t byte; } table[] = {
        {szBrak, 1}, {szMazovia, 105}, {szDHN, 209}, {szLatin2, 212}, {szIso, 210},
        {szDHN2, 211}, {szWindows1250, 200}, {szWindows852, 100}, {szWinCyryl, 213}, {szOKICyryl, 214}};
    for (const auto& row : table) {
        EXPECT_EQ(PlStandardToCodePage(row.sz), row.byte);
        DbfSpec s = TwoFieldSpec();
        s.codePage = row.byte;
        auto dbf = OpenBytes(BuildDbf(s));
        EXPECT_TRUE(dbf->HasPlStandard());
        EXPECT_EQ(dbf->PlStandard(), row.sz);
    }
    DbfSpec s = TwoFieldSpec();
    // 3 is not among the codes above. Such a file has no standard and reports szBrak, unless the
    // constructor is given a default. The default serves only this case: with 212 in the header,
    // szLatin2 wins over szWindows1250.
    s.codePage = 3;
    auto dbf = OpenBytes(BuildDbf(s));
    EXPECT_FALSE(dbf->HasPlStandard());
    EXPECT_EQ(dbf->PlStandard(), szBrak);

    TMemoryStream m(BuildDbf(s));
    TDbfStream withDefault(m, szWindows1250, true);
    EXPECT_EQ(withDefault.PlStandard(), szWindows1250);
    s.codePage = 212;
    TMemoryStream known(BuildDbf(s));
    EXPECT_EQ(TDbfStream(known, szWindows1250, true).PlStandard(), szLatin2);

    // the low 7 bits choose; beyond the table the byte is 0
    dbf->SetPlStandard(TStandardyZnakow(0x80 | szIso));
    EXPECT_EQ(dbf->PlStandard(), szIso);
    // The ten standards have the values 0 to 9, so 10 is the first one beyond them.
    dbf->SetPlStandard(TStandardyZnakow(10));
    EXPECT_FALSE(dbf->HasPlStandard());
}

TEST(HbDbfHeader, Languages)
{
    DbfSpec s = TwoFieldSpec();
    // The header keeps the language code plus one, so 4 means code 3, lgCzech, and 0 means no
    // language. Asking for the missing language gives 0 - 1, which is 255 in a byte, so HasLang2
    // has to be asked first.
    s.lang1 = 4;
    s.lang2 = 0;
    auto dbf = OpenBytes(BuildDbf(s));
    EXPECT_TRUE(dbf->HasLang1());
    EXPECT_EQ(dbf->UserLang1(), lgCzech);
    EXPECT_FALSE(dbf->HasLang2());
    EXPECT_EQ(int(dbf->UserLang2()), 255);
    s.lang2 = 20;  // code 19 is no language
    EXPECT_FALSE(OpenBytes(BuildDbf(s))->HasLang2());
    dbf->SetUserLang2(TLanguages(0x80 | lgDutch));
    EXPECT_EQ(dbf->UserLang2(), lgDutch);
}

TEST(HbDbfHeader, DocumentLanguagesFromTheRecordThenTheHeader)
{
    struct Case { const char* name; QByteArray langs; uint8_t h1, h2; int lang1, lang2; bool records; };
    // The record holds the plain code, without the one added in the header: 5 in a record is
    // lgHungarian, 5 in the header is lgSlovak. The two languages fall back separately. In the
    // second case the first code, 0x13 = 19, is no language and gives way to the header's 2,
    // lgGerman, while the second code stays. With nothing in the header either, the result is
    // lgPolish.
    const Case cases[] = {
        {"record", "\x03\x05", 2, 2, lgCzech, lgHungarian, true},
        {"record code 19 falls back", "\x13\x05", 2, 0, lgGerman, lgHungarian, true},
        {"no header languages", "\x13\x13", 0, 0, lgPolish, lgPolish, true},
        {"no records", "", 4, 5, lgCzech, lgSlovak, false},
    };
    for (const Case& c : cases) {
        DbfSpec s;
        s.fields = {{"NAZWA", 'C', 3}, {"LANGS______", 'C', 2}};
        if (c.records)
            s.records = {{"ABC" + c.langs}};
        s.lang1 = c.h1;
        s.lang2 = c.h2;
        auto dbf = OpenBytes(BuildDbf(s));
        if (c.records)
            dbf->ReadR(1);
        THbRvDocDbfLanguageInfo info(dbf.get(), "LANGS______");
        EXPECT_EQ(info.GetLang1(), c.lang1) << c.name;
        EXPECT_EQ(info.GetLang2(), c.lang2) << c.name;
    }
}

// --- creating files --------------------------------------------------------

class HbDbfCreate : public TempDir {};

TEST_F(HbDbfCreate, MatchesTheGoldenFile)
{
    const QString path = Path("out.dbf");
    // The date is taken before and after the writing, so a run that passes midnight does not fail.
    const QDate before = QDate::currentDate();
    {
        // The inner block ends the stream's life before Load reads the path, so the bytes compared
        // are those of a finished file.
        TDbfStream dbf(path, TDbfStream::CreateMode, szMazovia, lgCzech, lgGerman, false);
        dbf.WriteDefRec("NAZWA", 'C', 10);
        dbf.WriteDefRec("DATA", 'D', 8);
        dbf.Insert();
        dbf.FieldByName("NAZWA")->SetAsString("ABC");
        dbf.FieldByName("DATA")->SetAsDate(EncodeDate(2024, 2, 29));
        dbf.Post();
        dbf.Insert();
        dbf.FieldByName("NAZWA")->SetAsString(Hex("5A 61 A7 A2 92 8D"));  // Zażółć
        dbf.FieldByName("DATA")->SetAsString("19991231");
        dbf.Post();
    }
    const QDate after = QDate::currentDate();
    QByteArray actual = Load(path);
    QFile golden(QStringLiteral(CARV_FIXTURES_DIR "/documents/workbook/created-two-fields.dbf"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    QByteArray expected = golden.readAll();
    ASSERT_EQ(actual.size(), expected.size());
    // the header carries the day of writing
    const QDate written(1900 + uint8_t(actual[1]), actual[2], actual[3]);
    EXPECT_TRUE(written == before || written == after) << written.toString().toStdString();
    actual.replace(1, 3, QByteArray(3, '\0'));
    EXPECT_EQ(actual.toHex(' '), expected.toHex(' '));
}

TEST_F(HbDbfCreate, SizesOfOneRecordFile)
{
    const QString path = Path("one.dbf");
    {
        TDbfStream dbf(path, TDbfStream::CreateMode, szLatin2, lgPolish, lgGerman, false);
        dbf.WriteDefRec("A", 'C', 10);
        dbf.WriteDefRec("B", 'C', 8);
        dbf.Insert();
        dbf.Post();
        // Two fields give 32 + 2 * 32 + 2 = 98, since this stream ends its header with two bytes,
        // 0D 00. A record is 1 + 10 + 8 = 19 bytes, and one end byte closes the file.
        EXPECT_EQ(dbf.GetHeaderSize(), 98);
        // Another field would move the start of the data, so definitions are refused once a record
        // is written.
        EXPECT_THROW(dbf.WriteDefRec("C", 'C', 1), EBadRecNumber);
    }
    const QByteArray bytes = Load(path);
    EXPECT_EQ(bytes.size(), 98 + 19 + 1);
    EXPECT_EQ(uint8_t(bytes[8]) | uint8_t(bytes[9]) << 8, 98);
    EXPECT_EQ(uint8_t(bytes[10]) | uint8_t(bytes[11]) << 8, 19);
    // The header's two closing bytes stand at 96 and 97, and the 20 at 98 is the flag of the first
    // record, a blank for a live one.
    EXPECT_EQ(bytes.mid(96, 3).toHex(' '), QByteArray("0d 00 20"));
    EXPECT_EQ(bytes.back(), '\x1A');
}

TEST_F(HbDbfCreate, CreatedFileReadsBack)
{
    const QString path = Path("back.dbf");
    {
        TDbfStream dbf(path, TDbfStream::CreateMode, szWindows1250, lgFrench, lgDutch, false);
        dbf.WriteDefRec("NAZWA", 'C', 6);
        dbf.WriteDefRec("ILOSC", 'N', 12);
        dbf.WriteDefRec("MASA", 'N', 12);
        // The numbers cover a negative value, zero and a fraction: ILOSC gets -1, 999 and 1999,
        // MASA gets 0, -12.75 and -25.5.
        for (int i = 0; i < 3; ++i) {
            dbf.Insert();
            dbf.FieldByName("NAZWA")->SetAsString(QByteArray("WAG") + char('1' + i));
            dbf.FieldByName("ILOSC")->SetAsInteger(i * 1000 - 1);
            dbf.FieldByName("MASA")->SetAsFloat(-12.75 * i);
            dbf.Post();
        }
    }
    TDbfStream dbf(path, fmOpenRead, true);
    EXPECT_EQ(dbf.PlStandard(), szWindows1250);
    EXPECT_EQ(dbf.UserLang1(), lgFrench);
    EXPECT_EQ(dbf.UserLang2(), lgDutch);
    EXPECT_EQ(dbf.GetRecNum(), 3u);
    int i = 0;
    while (!dbf.Eof()) {
        dbf.ReadR(uint32_t(dbf.RecNo()));
        // "WAG1" has four characters in a field of six, so two zero bytes come back with it.
        EXPECT_EQ(dbf.FieldByName("NAZWA")->AsString(), QByteArray("WAG") + char('1' + i) + QByteArray(2, '\0'));
        EXPECT_EQ(dbf.FieldByName("ILOSC")->AsInteger(), i * 1000 - 1);
        EXPECT_EQ(dbf.FieldByName("MASA")->AsFloat(), -12.75 * i);
        dbf.Next();
        ++i;
    }
    // Without this count a loop that ended too early would pass.
    EXPECT_EQ(i, 3);
}

TEST_F(HbDbfCreate, FileWithoutRecordsReopens)
{
    const QString path = Path("empty.dbf");
    {
        TDbfStream dbf(path, TDbfStream::CreateMode, szLatin2, lgPolish, lgPolish, false);
        dbf.WriteDefRec("A", 'C', 4);
    }
    // One field and no record leave 32 + 32 + 1 = 65 bytes, and this short form must still pass
    // the length check when it is opened again.
    EXPECT_EQ(Load(path).size(), 32 + 32 + 1);
    TDbfStream dbf(path, fmOpenRead, true);
    EXPECT_TRUE(dbf.Eof());
    EXPECT_EQ(dbf.Fields().Count(), 1);
}

// Post without a record to write would land in the header.
TEST_F(HbDbfCreate, PostWithoutInsertIsRefused)
{
    const QString path = Path("refused.dbf");
    TDbfStream dbf(path, TDbfStream::CreateMode, szLatin2, lgPolish, lgPolish, false);
    dbf.WriteDefRec("A", 'C', 4);
    EXPECT_THROW(dbf.Post(), EBadRecNumber);
}

// --- editing opened files --------------------------------------------------

class HbDbfEdit : public TempDir {};

TEST_F(HbDbfEdit, PostWritesTheRecordThatWasRead)
{
    const QString path = Path("edit.dbf");
    Save(path, BuildDbf(TwoFieldSpec()));
    {
        TDbfStream dbf(path, fmOpenReadWrite, true);
        // Where Post writes depends on the call before it: after ReadR(2) it replaces record 2 in
        // place, and after Insert it adds a fourth record at the end. The expected list shows
        // both, with zeros after the names written here and blanks after the untouched ones.
        dbf.ReadR(2);
        dbf.FieldByName("NAZWA")->SetAsString("IZA");
        dbf.Post();
        dbf.Insert();
        dbf.FieldByName("NAZWA")->SetAsString("NOWA");
        dbf.Post();
    }
    auto dbf = std::make_unique<TDbfStream>(path, fmOpenRead, true);
    EXPECT_EQ(ReadAll(*dbf, "NAZWA"),
              (QList<QByteArray>{"ALA  ", QByteArray("IZA\0\0", 5), "EWA  ", QByteArray("NOWA\0", 5)}));
}

TEST_F(HbDbfEdit, ReadOnlyFilesStayUntouched)
{
    const QString path = Path("ro.dbf");
    const QByteArray bytes = BuildDbf(TwoFieldSpec());
    Save(path, bytes);
    // The mode may carry sharing bits as well, and the stream must still treat it as read-only.
    // Opening, reading and closing may not change a byte, not even the date in the header.
    for (uint16_t mode : {uint16_t(fmOpenRead), uint16_t(fmOpenRead | fmShareDenyNone)}) {
        {
            TDbfStream dbf(path, mode, true);
            dbf.ReadR(1);
        }
        EXPECT_EQ(Load(path), bytes) << mode;
    }
    EXPECT_THROW(TDbfStream(Path("missing.dbf"), fmOpenRead, true), EFOpenError);
}

// --- text-mode editor access -----------------------------------------------

class HbDbfBuf : public TempDir {};

TEST_F(HbDbfBuf, ConvertedReads)
{
    DbfSpec s;
    s.codePage = 212;  // Latin 2
    s.fields = {{"TEKST", 'C', 6}, {"ILE", 'N', 6}, {"KWOTA", 'N', 6}};
    // Both TEKST values fill their six bytes. The first holds 0xA5, which becomes 0x86 in Mazovia,
    // and two carriage returns, which ValueKonwString keeps and ValueLancuch turns into blanks.
    s.records = {{QByteArray("\xA5\x0D" "b\x0D" "cd") + "    42" + "  12.5"}, {QByteArray("xyzxyz") + "      " + " 12,5 "}};
    const QString path = Path("buf.dbf");
    Save(path, BuildDbf(s));

    // the own constructor translates into Mazovia
    TDbfBuf buf(path, fmOpenRead, szLatin2, lgPolish, lgGerman, true);
    buf.ReadR(1);
    EXPECT_EQ(buf.ValueKonwString("TEKST").toHex(' '), QByteArray("86 0d 62 0d 63 64"));
    EXPECT_EQ(buf.ValueLancuch("TEKST").toHex(' '), QByteArray("86 20 62 20 63 64"));
    EXPECT_EQ(buf.ValueInt("ILE"), 42);
    // The type of the second argument picks the overload. A char names the decimal mark, and '\0'
    // lets the comma of " 12,5 " count as one. A bool says what happens when the field is missing:
    // true throws, false gives 0.
    EXPECT_DOUBLE_EQ(buf.ValueFloat("KWOTA", '.'), 12.5);
    EXPECT_DOUBLE_EQ(buf.ValueFloat("KWOTA", true), 12.5);
    EXPECT_DOUBLE_EQ(buf.ValueFloat("BRAK", false), 0.0);
    EXPECT_THROW(buf.ValueFloat("BRAK", true), EFieldNotFound);
    // The file is open for reading only, so the new value is set in the current record's buffer
    // and read back from there; there is no Post.
    EXPECT_TRUE(buf.SetInt("ILE", 7));
    EXPECT_EQ(buf.ValueInt("ILE"), 7);
    buf.ReadR(2);
    EXPECT_DOUBLE_EQ(buf.ValueFloat("KWOTA", '.'), 0.0);  // a comma is no point
    EXPECT_DOUBLE_EQ(buf.ValueFloat("KWOTA", '\0'), 12.5);

    // an inherited constructor translates into plain letters
    TDbfBuf plain(path, fmOpenRead, true);
    plain.ReadR(1);
    EXPECT_EQ(plain.ValueKonwString("TEKST").left(1), QByteArray("a"));
}

} // namespace
