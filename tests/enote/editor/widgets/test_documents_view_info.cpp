// The document views' fonts and colours by kind of data, on a font, on a
// cell style, and on a grid's column as the user sees it.

#include "enote/editor/widgets/uDocumentUI.Settings.h"
#include "framework/ui/HbColors.h"
#include "framework/ui/grid/HbDBGridEH.h"
#include "platform/db/MemTable.h"
#include <QApplication>
#include <QFontDatabase>
#include <QImage>
#include <gtest/gtest.h>

namespace {

// Checks which font, text colour and back colour the document views' settings give to a kind of
// data. The fixture makes a new settings object for each test and calls it through its interface,
// while one QApplication and one registration of the grid types serve the whole program. The first
// two tests hand plain style and font values to PrepareStyle and PrepareFont and read them back.
// The last one puts the prepared font on a grid column fed from a memory table and counts the
// coloured pixels of the painted cell.
class DocumentsViewInfo : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // QApplication keeps a reference to argc and uses argv for as long as it lives, so both
        // have to be static and outlive this function.
        static int argc = 1;
        static char name[] = "test";
        static char* argv[] = {name, nullptr};
        // Qt allows one application object per process, so one made earlier by another suite is
        // reused.
        if (!QApplication::instance())
            new QApplication(argc, argv);
        static bool grid = false;
        if (!grid) {
            RegisterHbDBGridEHTypes();
            grid = true;
        }
    }
    IPtr<IDocumentsViewSettings> Info{new TDocumentsViewInfo};
};

TEST_F(DocumentsViewInfo, EachKindGivesItsFontAndColours)
{
    // The text colour (1, 2, 3) is one that no expected result uses by itself, so finding it after
    // the call shows that the kind left the text alone.
    const QColor untouchedText(1, 2, 3), untouchedBack(Qt::white);
    const QColor red(255, 0, 0), face = DocumentViewColor(clBtnFace), wagons(0xDD, 0xEB, 0xF7);
    // An error turns the text red. Where a kind is both read-only and in error, the back stays
    // untouched instead of taking the button face. For the odd wagon rows the channels 221, 235
    // and 247 become 229, 243 and 255.
    const struct {
        TDataKind kind;
        const char* font;
        int size;
        bool bold;
        QColor text, back;
    } cases[] = {
        {dkWagonData, "Verdana", 11, false, untouchedText, untouchedBack},
        {dkWagonDataReadOnly, "Verdana", 11, false, untouchedText, face},
        {dkWagonDataError, "Verdana", 11, false, red, untouchedBack},
        {dkWagonDataReadOnlyError, "Verdana", 11, false, red, untouchedBack},
        {dkTableContent, "Tahoma", 10, false, untouchedText, untouchedBack},
        {dkTableContentReadOnly, "Tahoma", 10, false, untouchedText, face},
        {dkTableContentError, "Tahoma", 10, false, red, untouchedBack},
        {dkTableSummary, "Verdana", 10, true, untouchedText, untouchedBack},
        {dkTableWagonyContent, "Tahoma", 10, false, untouchedText, wagons},
        // each channel 3 per cent of 255 brighter (8), at most 255
        {dkTableWagonyContentOdd, "Tahoma", 10, false, untouchedText, QColor(0xDD + 8, 0xEB + 8, 0xFF)},
        {dkUTINumber, "Consolas", 11, false, untouchedText, untouchedBack},
        {dkUTINumberError, "Consolas", 11, false, red, untouchedBack},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        TDocumentCellStyle style;
        // The start font differs from the expected ones in family and size, so a kind that set
        // nothing would fail here.
        style.Font = QFont(QStringLiteral("DejaVu Sans"), 8);
        style.TextColor = untouchedText;
        style.Color = untouchedBack;
        Info->PrepareStyle(style, c.kind);
        EXPECT_EQ(style.Font.family(), QString::fromLatin1(c.font));
        EXPECT_EQ(style.Font.pointSize(), c.size);
        EXPECT_EQ(style.Font.bold(), c.bold);
        EXPECT_EQ(style.TextColor, c.text);
        EXPECT_EQ(style.Color, c.back);
    }
}

TEST_F(DocumentsViewInfo, APlatformFontTakesTheTextColourAndAnUnknownKindNothing)
{
    vcl::TFont font;
    font.Color = clWindowText;
    Info->PrepareFont(font, dkUTINumberError);
    EXPECT_EQ(font.Font.family(), QStringLiteral("Consolas"));
    EXPECT_EQ(font.Font.pointSize(), 11);
    // TColor keeps red in its lowest byte, so 255 is pure red, the same colour as QColor(255, 0,
    // 0).
    EXPECT_EQ(font.Color, TColor(255));
    Info->PrepareFont(font, dkTableContentReadOnly);  // no text colour: it stays
    EXPECT_EQ(font.Color, TColor(255));
    EXPECT_EQ(font.Font.family(), QStringLiteral("Tahoma"));

    TDocumentCellStyle style;
    style.Font = QFont(QStringLiteral("DejaVu Sans"), 8);
    Info->PrepareStyle(style, TDataKind(99));
    EXPECT_EQ(style.Font.family(), QStringLiteral("DejaVu Sans"));
    // A default-made style has an invalid colour, and it stays invalid when no back colour is set.
    EXPECT_FALSE(style.Color.isValid());
}

// A UTI number column styled as an error shows red in a real grid; the
// picture lands beside the test program.
TEST_F(DocumentsViewInfo, AGridColumnOfUTINumbersInErrorIsRedConsolas)
{
    // The table, the source and the grid are declared in this order so that they are destroyed in
    // reverse, the grid before the data it points to.
    TMemTable table;
    table.FieldDefs().Add("Number", ftString, 11);
    table.CreateDataSet();
    table.AppendRecord({Variant(QStringLiteral("ABCU1234560"))});
    table.AppendRecord({Variant(QStringLiteral("ABCU1234561"))});
    table.Last();  // the first row is drawn as any other, not as the current one
    TDataSource source;
    source.SetDataSet(&table);
    THbDBGridEh grid;
    grid.resize(240, 80);
    grid.SetDataSource(&source);
    TColumnEh* column = grid.ColumnByFieldName(QStringLiteral("Number"));
    ASSERT_TRUE(column);
    Info->PrepareFont(column->Font, dkUTINumberError);
    column->Width = 200;
    grid.Columns().BeginUpdate();
    grid.Columns().EndUpdate();
    // Selection and focus colours would otherwise mix into the pixel counts below.
    grid.SetShowRowSelection(false);
    grid.SetShowColSelection(false);
    grid.show();
    grid.clearFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(column->Font.Font.family(), QStringLiteral("Consolas"));
    EXPECT_EQ(column->Font.Font.pointSize(), 11);

    // The viewport is grabbed, not the whole grid, because visualRect gives viewport coordinates
    // and these then address the picture directly.
    const QImage shot = grid.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    shot.save(QStringLiteral(ELP_PROGRESS_PNG_DIR "/uti-number-error.png"));
    const QRect cell = grid.visualRect(grid.model()->index(0, 0));
    int red = 0, other = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x) {
            const QColor p = shot.pixelColor(x, y);
            // The limits leave a gap for smoothed glyph edges: a half-blend of red on white, about
            // (255, 128, 128), counts as neither red nor dark.
            if (p.red() > 150 && p.green() < 110 && p.blue() < 110)
                ++red;
            else if (p.red() < 100 && p.green() < 100 && p.blue() < 100)
                ++other;
        }
    EXPECT_GT(red, 20) << "the number is drawn in red";
    // The limit grows with the red count: with 40 red pixels, fewer than 10 dark ones are allowed.
    EXPECT_LT(other, red / 4) << "no dark text beside it";
}

}  // namespace
