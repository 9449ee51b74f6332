// Numbers in the DBF files this stream writes, as another program reads
// them: shapelib, the reference DBF library.

#include "documents/workbook/HbDbf.h"
#include "platform/rtl/Format.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <shapefil.h>

namespace {

// The user's settings for the length of a test (Polish: a decimal comma).
class PolishDecimalComma {
public:
    // FormatSettings() gives access to shared settings. The initializer copies them before the
    // body sets the comma, so FSaved holds the earlier state.
    PolishDecimalComma() : FSaved(FormatSettings()) { FormatSettings().DecimalSeparator = u','; }
    // Restoring in the destructor also covers a test that a failed ASSERT leaves early.
    ~PolishDecimalComma() { FormatSettings() = FSaved; }

private:
    TFormatSettings FSaved;
};

} // namespace

TEST(HbDbfOtherReaders, NumbersReadTheSameInShapelib)
{
    PolishDecimalComma polish;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("liczby.dbf"));
    struct Field { const char* name; char type; uint8_t width, decimals; };
    // The order matters, since the position here is the field index passed to shapelib. WSP has no
    // decimals declared, yet its rows expect fractions such as 0.25 to survive.
    const Field fields[] = {{"MASA", 'N', 10, 2}, {"ILOSC", 'N', 6, 0}, {"WSP", 'N', 12, 0}, {"KURS", 'F', 10, 4}};
    struct Row {
        double masa;
        int ilosc;
        double wsp, kurs;
        // what a reader sees: the values as the decimal counts keep them
        double readMasa, readWsp, readKurs;
        const char* masaText;
    };
    // KURS keeps four decimals, so 1.23456 reads back as 1.2346. MASA keeps two, so 9999999.994
    // becomes 9999999.99, which fills all ten places of the field.
    const Row rows[] = {
        {0.25, 42, 0.25, -3.5, 0.25, 0.25, -3.5, "      0.25"},
        {-1234.5, -7, 1e-7, 1.23456, -1234.5, 1e-7, 1.2346, "  -1234.50"},
        {0, 0, 123456.789, 0, 0, 123456.789, 0, "      0.00"},
        {9999999.994, 99999, -0.5, 99999.99994, 9999999.99, -0.5, 99999.9999, "9999999.99"},
    };
    {
        // The stream lives in its own block because the file appears under its path only once the
        // stream is destroyed, and shapelib opens it right after.
        TDbfStream dbf(path, TDbfStream::CreateMode, szLatin2, lgPolish, lgGerman, false);
        for (const Field& f : fields)
            dbf.WriteDefRec(QString::fromLatin1(f.name), f.type, f.width, f.decimals);
        for (const Row& r : rows) {
            dbf.Insert();
            dbf.FieldByName("MASA")->SetAsFloat(r.masa);
            dbf.FieldByName("ILOSC")->SetAsInteger(r.ilosc);
            dbf.FieldByName("WSP")->SetAsFloat(r.wsp);
            dbf.FieldByName("KURS")->SetAsFloat(r.kurs);
            // right-aligned, blank-padded, "." despite the user's comma
            EXPECT_EQ(dbf.FieldByName("MASA")->AsString(), QByteArray(r.masaText));
            dbf.Post();
        }
    }

    DBFHandle h = DBFOpen(path.toLocal8Bit().constData(), "rb");
    // Fatal, as the handle is used by the calls that follow.
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(DBFGetFieldCount(h), 4);
    ASSERT_EQ(DBFGetRecordCount(h), int(std::size(rows)));
    for (int i = 0; i < 4; ++i) {
        char name[12] = {};
        int width = 0, decimals = 0;
        DBFGetFieldInfo(h, i, name, &width, &decimals);
        EXPECT_STREQ(name, fields[i].name);
        EXPECT_EQ(width, fields[i].width) << name;
        EXPECT_EQ(decimals, fields[i].decimals) << name;
        // The native type is the letter stored in the file, which tells N from F; the width and
        // decimals alone would not.
        EXPECT_EQ(DBFGetNativeFieldType(h, i), fields[i].type) << name;
    }
    for (int r = 0; r < int(std::size(rows)); ++r) {
        SCOPED_TRACE(r);
        // Shapelib counts records and fields from 0, while ReadR counts records from 1, so r = 1
        // here is ReadR(2) below.
        EXPECT_DOUBLE_EQ(DBFReadDoubleAttribute(h, r, 0), rows[r].readMasa);
        EXPECT_EQ(DBFReadIntegerAttribute(h, r, 1), rows[r].ilosc);
        EXPECT_DOUBLE_EQ(DBFReadDoubleAttribute(h, r, 2), rows[r].readWsp);
        EXPECT_DOUBLE_EQ(DBFReadDoubleAttribute(h, r, 3), rows[r].readKurs);
        // Shapelib takes a numeric field full of blanks for NULL. The row of zeros shows that 0 is
        // written as a digit and not left blank.
        for (int f = 0; f < 4; ++f)
            EXPECT_FALSE(DBFIsAttributeNULL(h, r, f)) << f;
    }
    DBFClose(h);

    // and this stream reads back what it wrote
    TDbfStream back(path, fmOpenRead, true);
    // The decimal comma is still in force here, so this also checks that AsFloat parses the stored
    // point whatever the user's setting.
    back.ReadR(2);
    EXPECT_DOUBLE_EQ(back.FieldByName("MASA")->AsFloat(), -1234.5);
    EXPECT_EQ(back.FieldByName("ILOSC")->AsInteger(), -7);
    // AsString keeps the padding: four blanks and "-7" make up the width of 6.
    EXPECT_EQ(back.FieldByName("ILOSC")->AsString(), QByteArray("    -7"));
    // Precyzja gives the decimal count from the field definition, 0 here and 4 for KURS, whatever
    // value is stored.
    EXPECT_EQ(back.FieldByName("ILOSC")->Precyzja(), 0);
    EXPECT_EQ(back.FieldByName("KURS")->Precyzja(), 4);
}
