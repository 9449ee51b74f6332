// Note files: the reader and the selection dialog's geometry and data.

#include "FieldsFixture.h"

#include "editor/processes/fields/uRvNotatFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Feeds byte strings and a temporary file to the note reader and the selection dialog, then checks
// the parsed title, columns and rows, the dialog's size and the row lookup. The reader tests pass
// bytes or a path directly, while the dialog test writes a file first and lets the dialog load it.
// RowTexts flattens a row collection into one string per row, cells joined by a bar, so a whole
// result compares in one step.
QStringList RowTexts(TMultiLineCollection* rows)
{
    QStringList out;
    for (int32_t r = 0; r < rows->Count; ++r) {
        QStringList cells;
        for (int32_t c = 0; c < rows->Row(r)->Count; ++c)
            cells << rows->Row(r)->Cell(c)->GetText();
        out << cells.join(u'|');
    }
    return out;
}

TEST(NotatFile, ReadsTitleColumnsAndRows)
{
    // The bytes run title, column count, all headings, all widths, then cells row by row. With two
    // columns the cells x, y, z give "x|y" and "z|": the missing cell reads as empty.
    struct {
        const char* Name;
        QByteArray Bytes;
        QString Title;
        int32_t Cols;
        QStringList Rows;
    } cases[] = {
        {"two columns", "Makra\r\n2\r\nMakro\r\nOpis\r\n12\r\n50\r\n%DATA%\r\nData\r\n%ROK%\r\nRok\r\n", "Makra", 2,
         {"%DATA%|Data", "%ROK%|Rok"}},
        {"short last row", "T\n2\nA\nB\n5\n5\nx\ny\nz\n", "T", 2, {"x|y", "z|"}},
        {"lenient count", "T\nkolumn: 1.\nA\n3 zn\nq\n", "T", 1, {"q"}},
        {"zero columns", "T\n0\nA\nB\nC\n", "T", 0, {}},
        {"count without digits", "T\nbrak\nA\n", "T", 0, {}},
        {"no title line", "", "", 0, {}},
        {"Windows-1250", "\xa3\xf3\x64\x9f\n1\nK\n4\n\xb3\xf3\x64\x9f\n", u"Łódź"_qs, 1, {u"łódź"_qs}},
        {"UTF-8 mark", "\xef\xbb\xbf\xc5\x81\xc3\xb3\x64\xc5\xba\n0\n", u"Łódź"_qs, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TRvNotatDataReadFromFile data;
        data.ReadFromBytes(c.Bytes);
        EXPECT_EQ(data.Title(), c.Title);
        EXPECT_EQ(data.ColCount(), c.Cols);
        EXPECT_EQ(RowTexts(data.Items()), c.Rows);
    }
}

TEST(NotatFile, AMissingFileIsTheReadersError)
{
    TRvNotatDataReadFromFile data;
    EXPECT_THROW(data.ReadFromFile(QStringLiteral("/nonexistent/notat.txt")), EFOpenError);
}

TEST(NotatFile, HugeCountsStayWithinTheFile)
{
    TRvNotatDataReadFromFile data;
    data.ReadFromBytes("T\n999999999\nA\n");
    // These are ceilings, not exact values: the input has three lines in all, so a count of
    // 999999999 must not reach the column list.
    EXPECT_LE(data.ColCount(), 3);
    EXPECT_LE(data.Items()->Count, 1);
}

TEST(NotatDialog, Geometry)
{
    struct {
        int32_t Width, Rows, Desk;
        int W, H;
    } cases[] = {
        {-1, 0, 25, 36, 18},   // no rows: the smallest dialog
        {20, 3, 25, 36, 18},   // a narrow list: width 36, at least 18 rows
        {40, 30, 25, 43, 23},  // a wide list: w + 3; rows held to the desktop
        {33, 16, 40, 36, 20},
    };
    for (const auto& c : cases) {
        // The width is w + 3 but at least 36, so 33 is the widest list that still gets the
        // minimum. 16 rows give height 20, while 30 rows on a desktop of 25 stop at 23.
        const TRect r = NotatDialogBounds(c.Width, c.Rows, c.Desk);
        EXPECT_EQ(r.B.X - r.A.X, c.W) << c.Width;
        EXPECT_EQ(r.B.Y - r.A.Y, c.H) << c.Width;
    }
}

class NotatDialogTest : public FieldsTest {};

TEST_F(NotatDialogTest, DataIsTheFirstCellOfTheFocusedRow)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("stacje.txt"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Stacje\n2\nKod\nNazwa\n6\n30\n100000\nWarszawa\n200000\nKrak\xf3w\n300000\nGda\xf1sk\n");
    // Closing flushes the buffered bytes, so the dialog finds the complete file when it opens it
    // by name.
    f.close();
    auto* d = new TRvNotatSelectDialog(QStringLiteral("Stacje"), file);
    // Both column widths plus one cell between them make 37, and the dialog adds 3 to reach 40.
    EXPECT_EQ(d->ListWidth, 6 + 30 + 1);
    EXPECT_EQ(d->Size.X, 40);
    EXPECT_EQ(d->Text(), QStringLiteral("100000"));
    d->SetText(QStringLiteral("2000"));
    // "2000" is a prefix of the second row's first cell, and that is enough to move the focus
    // there.
    EXPECT_EQ(d->Text(), QStringLiteral("200000"));
    d->SetText(QStringLiteral("999"));
    EXPECT_EQ(d->Text(), QStringLiteral("200000")) << "no match: the focus stays";
    d->Free();

    // A file with no rows: an empty list, the smallest dialog.
    auto* empty = new TRvNotatSelectDialog(QStringLiteral("Nic"), new TMultiLineCollection);
    // With no columns there is no width to add and one gap fewer than none, hence -1.
    EXPECT_EQ(empty->ListWidth, -1);
    EXPECT_EQ(empty->Size.X, 36);
    EXPECT_EQ(empty->Text(), QString());
    empty->SetText(QStringLiteral("x"));
    empty->Free();
}

}  // namespace
