/*
 * Fills in-memory tables, shows them in a real grid widget and checks what comes out: cell
 * colours, a rendered picture, the geometry of the last row, the number of field reads and the
 * model's signals. The colour tests hang a decorator on the grid and ask the fixture for the
 * colour of a cell by row and column, both counted from 0, while the tables' record numbers count
 * from 1. Changes reach the screen through the event loop, so the geometry and picture checks
 * process pending events before they measure.
 */
#include "GridTestSupport.h"
#include <QScrollBar>
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// A decorator of the test: heavy wagons (MASA above 40) get a pale red
// background and a bold font in the MASA column.
class HeavyWagonDecorator : public THbCustomDBGridEhDecorator {
public:
    // Counts the calls, so a test can tell that painting really went through the decorator.
    int asked = 0;
    // Returning true tells the grid that font and background were changed; false leaves the cell
    // as it was. A mass of 40 is not yet heavy: 47 is decorated, 39 is not.
    bool GetCellParams(TColumnEh* column, vcl::TFont& font, TColor& background, TGridDrawState) override
    {
        ++asked;
        // The field is checked before it is read, because a column may have none.
        if (column->FieldName != QStringLiteral("MASA") || !column->Field)
            return false;
        // the data set reads the record being drawn
        if (column->Field->AsInteger() <= 40)
            return false;
        background = 0x00C0C0FF;  // $00BBGGRR: pale red
        font.Font.setBold(true);
        return true;
    }
};

// The heavy masses 58, 64 and 47 sit in rows 0, 2 and 4, which carry the plain colour, while 22,
// 31 and 12 fall on the shaded rows. Changing the list also breaks the footer sum and the picture
// used below.
std::unique_ptr<TMemTable> Wagons()
{
    auto t = std::make_unique<TMemTable>();
    t->FieldDefs().Add("NR", ftString, 12);
    t->FieldDefs().Add("MASA", ftInteger);
    t->CreateDataSet();
    const int masses[] = {58, 22, 64, 31, 47, 12, 39};
    int i = 1;
    for (int m : masses)
        t->AppendRecord({Variant(QStringLiteral("31 51 %1").arg(i++)), Variant(m)});
    // Appending leaves the data set on the last record; the first decorator test expects record 1
    // to be current.
    t->First();
    return t;
}

TEST(GridPaint, DecoratorSeesTheRecordBeingDrawn)
{
    auto t = Wagons();
    GridFixture f(t.get());
    auto* deco = new HeavyWagonDecorator;
    f.grid->SetDecoratorRef(deco);
    // Row 0 is the current record and its colour is checked, so selection and focus are switched
    // off to keep their colours out of the cell.
    f.grid->SetShowRowSelection(false);
    f.grid->SetShowColSelection(false);
    f.grid->clearFocus();
    EXPECT_EQ(f.CellColor(0, 1), QColorOf(0x00C0C0FF));  // 58
    EXPECT_EQ(f.CellColor(2, 1), QColorOf(0x00C0C0FF));  // 64
    EXPECT_NE(f.CellColor(1, 1), QColorOf(0x00C0C0FF));  // 22
    EXPECT_NE(f.CellColor(0, 0), QColorOf(0x00C0C0FF));  // another column
    EXPECT_GT(deco->asked, 0);
    EXPECT_EQ(t->RecNo(), 1);  // painting never moves the data set
    // switched off: nothing decorated
    f.grid->SetDecoratorActive(false);
    EXPECT_NE(f.CellColor(0, 1), QColorOf(0x00C0C0FF));
}

TEST(GridPaint, ColumnColourWinsOverTheDecoratorByDefault)
{
    auto t = Wagons();
    GridFixture f(t.get());
    f.grid->SetDecoratorRef(new HeavyWagonDecorator);
    f.grid->SetShowRowSelection(false);
    f.grid->SetShowColSelection(false);
    f.grid->ColumnByFieldName(QStringLiteral("MASA"))->Color = 0x00FFE0E0;
    f.grid->viewport()->update();
    EXPECT_EQ(f.CellColor(2, 1), QColorOf(0x00FFE0E0));  // decorated, the column's colour stays
    // Row 1 holds 22 and is not decorated. The expected shade is computed from the column's own
    // colour, so two-tone shading works on top of it.
    EXPECT_EQ(f.CellColor(1, 1), QColorOf(ChangeColor(0x00FFE0E0, 3)));  // even row, two-tone
    // With the options emptied the column's colour no longer takes precedence, and row 2 with its
    // 64 shows the decorator's red.
    f.grid->SetDecoratorOptions({});
    EXPECT_EQ(f.CellColor(2, 1), QColorOf(0x00C0C0FF));
}

// Rendered grid against the checked-in picture; CARV_UPDATE_GOLDEN=1 writes it.
TEST(GridPaint, TwoToneRowsAndADecoratedColumnMatchThePicture)
{
    auto t = Wagons();
    GridFixture f(t.get(), QSize(260, 190));
    f.grid->SetDecoratorRef(new HeavyWagonDecorator);
    f.grid->SetFooterRowCount(1);
    auto* masa = f.grid->ColumnByFieldName(QStringLiteral("MASA"));
    masa->SetStatisticKind(skSum);
    // The footer text is set by hand and matches the table: 58 + 22 + 64 + 31 + 47 + 12 + 39 =
    // 273.
    masa->Footer.Value = QStringLiteral("273");
    masa->Alignment = taRightJustify;
    masa->Footer.Alignment = taRightJustify;
    f.grid->ColumnByFieldName(QStringLiteral("NR"))->Width = 110;
    masa->Width = 70;
    // Nothing changes inside this pair; closing the update has the collection report the
    // alignments and widths set above before the picture is taken.
    f.grid->Columns().BeginUpdate();
    f.grid->Columns().EndUpdate();
    // Selection stays switched on here, so the current record is part of the picture and must be
    // the same in every run.
    t->SetRecNo(3);
    f.grid->clearFocus();
    QCoreApplication::processEvents();
    QImage shot = f.grid->grab().toImage().convertToFormat(QImage::Format_RGB32);

    const QString path = QStringLiteral(CARV_FIXTURES_DIR "/framework/ui/grid/twotone_decorated.png");
    // In update mode the fresh picture is saved and then read back below, so that run compares the
    // grid with itself. The directory is made first because saving an image does not create it.
    if (qEnvironmentVariableIntValue("CARV_UPDATE_GOLDEN") == 1) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        ASSERT_TRUE(shot.save(path));
    }
    QImage golden(path);
    ASSERT_FALSE(golden.isNull()) << path.toStdString();
    golden = golden.convertToFormat(QImage::Format_RGB32);
    // Stops the test on a different size, since the loop below uses the same coordinates in both
    // images.
    ASSERT_EQ(shot.size(), golden.size());
    // small differences of font rendering are allowed
    int differing = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            QColor a = shot.pixelColor(x, y), b = golden.pixelColor(x, y);
            // The largest difference among the three channels decides. Channels of 200, 200, 200
            // against 200, 150, 190 give 50, which is above 40 and counts as one differing pixel.
            int d = std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                              std::abs(a.blue() - b.blue())});
            if (d > 40)
                ++differing;
        }
    // Integer division sets the limit: 260 by 190 is 49400 pixels, so 493 may differ and 494 fail.
    EXPECT_LT(differing, shot.width() * shot.height() / 100) << differing << " pixels differ";
}

TEST(GridPaint, ReadsOnlyTheRowsItShowsOverALargeTable)
{
    EnsureGridUnit();
    const int rows = 200000;
    auto t = std::make_unique<TMemTable>();
    t->FieldDefs().Add("NR", ftInteger);
    t->CreateDataSet();
    t->DisableControls();
    for (int i = 1; i <= rows; ++i)
        t->AppendRecord({Variant(i)});
    t->EnableControls();
    t->First();
    int reads = 0;
    // The handler counts each request for the field's display text. It has to supply the text
    // itself, and it does so through AsInteger, which does not call the handler again.
    t->FieldByName("NR")->OnGetText = [&](TField* f, QString& text, bool) {
        ++reads;
        text = QString::number(f->AsInteger());
    };
    GridFixture f(t.get(), QSize(300, 400));
    QCoreApplication::processEvents();
    EXPECT_GT(reads, 0);
    // A loose bound that leaves room for repaints and column sizing, yet a single walk over the
    // 200000 records would exceed it.
    EXPECT_LT(reads, 1000);
    // Counting starts again, so the next two checks measure the jump to the last record without
    // the first painting.
    reads = 0;
    t->Last();
    QCoreApplication::processEvents();
    f.grid->viewport()->repaint();
    EXPECT_GT(reads, 0);
    EXPECT_LT(reads, 1000);
    EXPECT_EQ(t->RecNo(), rows);
    // rowAt gives -1 when no row lies under the bottom pixel, so the second condition accepts the
    // end of the table by the first visible row plus the visible count.
    EXPECT_EQ(f.grid->rowAt(f.grid->viewport()->height() - 1) >= rows - 2 ||
                  f.grid->FirstVisibleDataRow() + f.grid->VisibleRowCount() >= rows - 1,
              true);
}

} // namespace

namespace {

// The framework's cell decorator in the grid: a field condition read for the
// record being drawn, a column range, and the view parameters of the cell state.
TEST(GridPaint, FrameworkDecoratorColoursTheCellsOfItsRangeAndCondition)
{
    auto t = std::make_unique<TMemTable>();
    t->FieldDefs().Add("NR", ftString, 12);
    t->FieldDefs().Add("MASA", ftInteger);
    t->FieldDefs().Add("CIEZKI", ftInteger);
    t->CreateDataSet();
    const int heavy[] = {1, 0, 1, 0, 1};
    for (int i = 0; i < 5; ++i)
        t->AppendRecord({Variant(QStringLiteral("W%1").arg(i + 1)), Variant(20 + i), Variant(heavy[i])});
    // Record 4 is row 3, where no colour is checked, so the marking of the current row cannot
    // disturb the results.
    t->SetRecNo(4);
    GridFixture f(t.get());
    auto* deco = new THbDBGridEhDecorator;
    deco->SetConditionRef(new THbDbGridEhBoolIntFieldCondition(QStringLiteral("CIEZKI"), false));
    // The name is given in lower case while the field is MASA; the coloured cells below show that
    // the range ignores case.
    deco->Range()->Init(gdrkColumn, {QStringLiteral("masa")}, false);
    // SetNormal belongs to the cell variant of the view parameters, hence the cast and the stop if
    // the decorator holds another kind.
    auto* params = dynamic_cast<THbDbGridEhCellViewParamsBase*>(deco->ViewParams());
    ASSERT_NE(params, nullptr);
    THbTextDecorator normal;
    normal.SetColor(0x00C0C0FF);
    params->SetNormal(&normal);
    f.grid->SetDecoratorRef(deco);
    f.grid->SetSelectedIndex(0);
    f.grid->SetShowColSelection(false);
    f.grid->clearFocus();
    EXPECT_EQ(f.CellColor(0, 1), QColorOf(0x00C0C0FF));  // heavy, odd row
    EXPECT_EQ(f.CellColor(4, 1), QColorOf(0x00C0C0FF));
    EXPECT_EQ(f.CellColor(2, 1), QColorOf(0x00C0C0FF));
    // CIEZKI is 0 in this record, so the cell keeps the shade of an even row instead of the
    // decorator's colour.
    EXPECT_EQ(f.CellColor(1, 1), QColorOf(ChangeColor(clWindow, 3)));  // not heavy
    EXPECT_EQ(f.CellColor(0, 0), QColorOf(clWindow));  // outside the range
    EXPECT_EQ(t->RecNo(), 4);
}

} // namespace

namespace {

// With footer rows under the data the last record still scrolls into view.
TEST(GridFooter, TheLastRecordIsShownAboveTheFooter)
{
    for (int footers : {0, 1, 2}) {
        // Names the footer count in a failure message, since the same checks run for 0, 1 and 2
        // rows.
        SCOPED_TRACE(footers);
        auto t = NumberedTable(500);
        GridFixture f(t.get(), QSize(300, 200));
        f.grid->SetFooterRowCount(footers);
        // Lets the footer take its space first, so Last() scrolls within the final viewport
        // height.
        QCoreApplication::processEvents();
        t->Last();
        QCoreApplication::processEvents();
        const QRect viewport = f.grid->viewport()->rect();
        // Row 499 is record 500. QRect::contains needs the whole cell inside, so a last row cut
        // off by the footer fails.
        const QRect cell = f.grid->visualRect(f.grid->model()->index(499, 0));
        EXPECT_TRUE(viewport.contains(cell)) << "cell " << cell.top() << ".." << cell.bottom() << " viewport "
                                             << viewport.height();
        // the footer sits under the viewport, not over it
        EXPECT_LE(f.grid->viewport()->geometry().bottom() + footers * 18, f.grid->height())
            << f.grid->viewport()->geometry().top() << " " << f.grid->viewport()->geometry().height();
        // the scroll range ends where the last row is whole
        f.grid->verticalScrollBar()->setValue(f.grid->verticalScrollBar()->maximum());
        QCoreApplication::processEvents();
        // The same row is now reached through the scroll bar alone, which proves the scroll range
        // and not just the data set's own scrolling.
        const QRect last = f.grid->visualRect(f.grid->model()->index(499, 0));
        EXPECT_TRUE(viewport.contains(last)) << f.grid->verticalScrollBar()->maximum() << " top " << f.grid->rowAt(0);
    }
}

} // namespace

namespace {

// A user's grid over a million wagons: default columns show whole wagon
// numbers, masses to the right, long texts ending in "…", and the last
// record above a two-row footer.
TEST(GridColumns, AMillionWagonsReadableToTheLastRecord)
{
    EnsureGridUnit();
    const int rows = 1000000;
    auto t = std::make_unique<TMemTable>();
    t->FieldDefs().Add("NR", ftString, 12);
    t->FieldDefs().Add("MASA", ftInteger);
    t->CreateDataSet();
    t->DisableControls();
    // The numbers run from 315153000000 to 315153999999 and fill the 12 characters of NR exactly.
    // The LL suffix keeps the sum in 64 bits, as the value does not fit in 32.
    for (int i = 0; i < rows; ++i)
        t->AppendRecord({QString::number(315153000000LL + i), Variant(20000 + i % 50000)});
    t->EnableControls();
    t->First();
    EXPECT_EQ(t->FieldByName("MASA")->Alignment(), taRightJustify) << "numbers are right-aligned in the data layer";
    EXPECT_EQ(t->FieldByName("NR")->Alignment(), taLeftJustify);

    GridFixture f(t.get(), QSize(400, 300));
    f.grid->SetFooterRowCount(2);
    TColumnEh* nr = f.grid->ColumnByFieldName("NR");
    TColumnEh* masa = f.grid->ColumnByFieldName("MASA");
    ASSERT_TRUE(nr && masa);
    // The test sets no alignment on the column, so this one must have come from the field.
    EXPECT_EQ(masa->Alignment, taRightJustify);
    const QFontMetrics fm = f.grid->fontMetrics();
    const QString wagon = QStringLiteral("315153999999");
    // FittedCellText returns the text unchanged when it fits, so equality means that the default
    // width shows all 12 digits.
    EXPECT_EQ(TDBGridEh::FittedCellText(fm, wagon, f.grid->columnWidth(0)), wagon) << "the check digit shows";
    EXPECT_GE(f.grid->columnWidth(0), 12 * fm.horizontalAdvance(QLatin1Char('0')) + TDBGridEh::CellTextPadding);

    t->Last();
    QCoreApplication::processEvents();
    const QRect cell = f.grid->visualRect(f.grid->model()->index(rows - 1, 0));
    EXPECT_TRUE(f.grid->viewport()->rect().contains(cell));
    EXPECT_EQ(f.grid->model()->data(f.grid->model()->index(rows - 1, 0)).toString(), QStringLiteral("315153999999"));

    // a text wider than its cell ends in "…"; one that fits stays whole
    const QString station = QStringLiteral("Łódź Kaliska Towarowa");
    // The width of 60 is that of the whole cell; the padding comes off it, and the shortened text
    // with its "…" must fit in what remains.
    const QString fitted = TDBGridEh::FittedCellText(fm, station, 60);
    EXPECT_TRUE(fitted.endsWith(QChar(0x2026))) << fitted.toStdString();
    EXPECT_LE(fm.horizontalAdvance(fitted), 60 - TDBGridEh::CellTextPadding);
    // Boundary case: a cell exactly as wide as text plus padding must not shorten the text.
    EXPECT_EQ(TDBGridEh::FittedCellText(fm, station, fm.horizontalAdvance(station) + TDBGridEh::CellTextPadding), station);
}

} // namespace

namespace {

// Opening a grid over a table lays its rows out once; later column changes
// reach the view through column and header signals, not a reset of the rows.
TEST(GridModel, OneResetPerOpenAndColumnChangesWithoutReset)
{
    EnsureGridUnit();
    auto t = NumberedTable(1000);
    TDataSource source;
    source.SetDataSet(t.get());
    // Built without the fixture so that the counters can be connected before the data source is
    // set; otherwise the opening reset would be missed.
    THbDBGridEh grid;
    grid.resize(320, 240);
    int resets = 0, inserted = 0, removed = 0;
    QObject::connect(grid.model(), &QAbstractItemModel::modelAboutToBeReset, [&] { ++resets; });
    QObject::connect(grid.model(), &QAbstractItemModel::columnsInserted, [&] { ++inserted; });
    QObject::connect(grid.model(), &QAbstractItemModel::columnsRemoved, [&] { ++removed; });
    grid.SetDataSource(&source);
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(grid.model()->columnCount(), 2);
    EXPECT_EQ(grid.model()->rowCount(), 1000);
    EXPECT_EQ(grid.model()->data(grid.model()->index(999, 1)).toString(), QStringLiteral("W1000"));

    // The count stays at zero through the column changes, so the single reset expected at the end
    // belongs to the data set change alone.
    resets = 0;
    TColumnEh* extra = grid.Columns().Add();
    extra->FieldName = QStringLiteral("NR");
    extra->Field = t->FieldByName("NR");
    // The field was assigned after Add(), and closing the update reports it. One columnsInserted
    // is expected for the whole sequence, not one for each step.
    grid.Columns().BeginUpdate();
    grid.Columns().EndUpdate();
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(inserted, 1);
    EXPECT_EQ(grid.model()->columnCount(), 3);
    EXPECT_EQ(grid.model()->data(grid.model()->index(4, 2)).toString(), QStringLiteral("5"));
    grid.Columns().Delete(2);
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(grid.model()->columnCount(), 2);

    // a changed data set is still one reset
    t->DisableControls();
    // The move happens while notifications are held back, so the grid learns of it in one go from
    // EnableControls.
    t->Last();
    t->EnableControls();
    EXPECT_EQ(resets, 1);
    // Without a source the model must drop its rows at once, not keep the 1000 of the table it has
    // left.
    grid.SetDataSource(nullptr);
    EXPECT_EQ(grid.model()->rowCount(), 0);
}

} // namespace
