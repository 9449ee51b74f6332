// Bands over the column titles: runs of neighbouring columns, the header's
// band row painted over the band's columns, and the coupled widths of a
// record drawn on two lines.

#include "GridTestSupport.h"
#include "framework/ui/grid/DBGridEhBands.h"
#include <gtest/gtest.h>

namespace {

// Each expected span reads band, first column, last column, both ends inclusive. An empty
// visibility list counts every column as shown. In the hidden-column case bands 0, 1, 0 with the
// middle column hidden give one span 0 to 2, so a span's range may include hidden columns.
TEST(GridBands, RunsOfNeighbouringColumnsOfOneBand)
{
    struct Case {
        const char* name;
        QList<int> bands;
        QList<bool> visible;
        QList<TGridBandSpan> spans;
    };
    const Case cases[] = {
        {"three bands", {0, 0, 1, 2, 2}, {}, {{0, 0, 1}, {1, 2, 2}, {2, 3, 4}}},
        {"a hidden column does not break a run", {0, 1, 0}, {true, false, true}, {{0, 0, 2}}},
        {"a column without band breaks it", {0, -1, 0}, {}, {{0, 0, 0}, {0, 2, 2}}},
        {"no bands", {-1, -1}, {}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GridBandSpans(c.bands, c.visible), c.spans) << c.name;
}

// The second line's widths are scaled in proportion until their sum equals the first line's: 50
// and 50 under a total of 200 become 100 and 100. Pixels that do not divide evenly must not get
// lost: 101 over three equal columns gives 34, 34, 33. With an empty first line there is no end to
// meet, so the second line keeps its own widths.
TEST(GridBands, TheSecondLineEndsWhereTheFirstEnds)
{
    struct Case {
        QList<int> first, second, widths;
    };
    const Case cases[] = {
        {{100, 100}, {50, 50}, {100, 100}},
        {{90, 60, 50}, {100, 100}, {100, 100}},
        {{101}, {1, 1, 1}, {34, 34, 33}},
        {{40}, {10, 10, 10, 10, 10}, {8, 8, 8, 8, 8}},  // the least width wins over the end
        {{}, {30, 40}, {30, 40}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GridCoupledLineWidths(c.first, c.second), c.widths) << c.first.size() << "/" << c.second.size();
    }
}

// The order of the field definitions matters: the header test addresses Numer, Osi and NHM as
// columns 0, 1 and 2. Plomby, column 3, is given no band there.
std::unique_ptr<TMemTable> WagonTable()
{
    auto t = std::make_unique<TMemTable>();
    t->FieldDefs().Add("Numer", ftString, 20);
    t->FieldDefs().Add("Osi", ftInteger);
    t->FieldDefs().Add("NHM", ftString, 10);
    t->FieldDefs().Add("Plomby", ftInteger);
    t->CreateDataSet();
    t->AppendRecord({Variant(QStringLiteral("31-51-5500001-3")), Variant(4), Variant(QStringLiteral("2701")), Variant(2)});
    t->First();
    return t;
}

TEST(GridBands, TheHeaderShowsTheBandRowOverItsColumns)
{
    auto t = WagonTable();
    GridFixture f(t.get(), QSize(420, 160));
    // Measured before any band exists, so that the later difference in height is the band row
    // alone.
    const int plain = f.grid->horizontalHeader()->sizeHint().height();
    auto* bands = new TDBGridEhBands(f.grid.get());
    EXPECT_EQ(TDBGridEhBands::Of(f.grid.get()), bands);
    const int wagon = bands->Add(QStringLiteral("Wagon"));
    const int goods = bands->Add(QStringLiteral("Towary"));
    // The field is defined as "Numer"; the lower-case spelling checks that the lookup ignores
    // case.
    EXPECT_TRUE(bands->SetFieldBand("numer", wagon));
    EXPECT_TRUE(bands->SetFieldBand("Osi", wagon));
    EXPECT_TRUE(bands->SetFieldBand("NHM", goods));
    // No field of this name exists, so the call reports false, and the spans checked below stay
    // unaffected.
    EXPECT_FALSE(bands->SetFieldBand("Brak", goods));
    f.grid->doItemsLayout();
    f.grid->updateGeometry();
    // One pixel wider than the fixture's 420, so the grid really gets a resize before the header
    // is measured.
    f.grid->resize(421, 160);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.grid->horizontalHeader()->sizeHint().height(), plain + bands->BandHeight());
    EXPECT_EQ(bands->Spans(), (QList<TGridBandSpan>{{wagon, 0, 1}, {goods, 2, 2}}));

    // Hiding the last column of a band pulls the span's end back to the last visible one, here
    // from 1 to 0.
    f.grid->setColumnHidden(1, true);
    EXPECT_EQ(bands->Spans(), (QList<TGridBandSpan>{{wagon, 0, 0}, {goods, 2, 2}}));
    f.grid->setColumnHidden(1, false);
    QCoreApplication::processEvents();

    // the band's caption is drawn in the band row over its first column's left edge onwards
    const QImage img = f.grid->grab().toImage();
    // The image covers the whole grid while section positions are relative to the header, hence
    // the header's own offset is added.
    const QHeaderView* h = f.grid->horizontalHeader();
    const int top = h->geometry().top();
    const int x0 = h->geometry().left() + h->sectionViewportPosition(0);
    const int x1 = h->geometry().left() + h->sectionViewportPosition(1) + h->sectionSize(1);
    // Counts dark pixels strictly inside the band row; the outermost pixel on each side is left
    // out so that border lines cannot pass for text.
    int dark = 0;
    for (int y = top + 1; y < top + bands->BandHeight() - 1; ++y)
        for (int x = x0 + 1; x < x1 - 1; ++x)
            dark += qGray(img.pixel(x, y)) < 100;
    EXPECT_GT(dark, 10) << "the text \"Wagon\" in the band row";
    const QString dir = qEnvironmentVariable("CARV_GRAB_DIR");
    if (!dir.isEmpty())
        img.save(dir + QStringLiteral("/grid_bands.png"));
}

} // namespace
