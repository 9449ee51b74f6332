/*
 * Checks the colours the process-wide grid style gives to cells and titles, and the shared menu
 * behind the indicator title. The colour tests read a cell through the fixture and compare it with
 * a value taken from the style itself, so they depend on the style holding its default colours. A
 * test that changes the style or the menu center therefore puts the earlier state back before it
 * ends. Record numbers count from 1 while the row arguments of CellColor and RowBookmark count
 * from 0, so an odd row index is an even record.
 */
#include "GridTestSupport.h"
#include <QAbstractButton>
#include <QDir>
#include <QMenu>
#include <gtest/gtest.h>

namespace {

THbDBGridEhStyle* SharedStyle()
{
    // The grid unit is set up before the shared style is asked for, so a test may call this helper
    // first.
    EnsureGridUnit();
    THbDBGridEhStyle* s = THbDBGridEhStyle::Shared();
    return s;
}

TEST(GridStyle, DefaultColoursOfTheSharedStyle)
{
    auto t = NumberedTable(2);
    GridFixture f(t.get());
    THbDBGridEhStyle* s = SharedStyle();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(DBGridEhDefaultStyle(), s);
    // TColor keeps red in the lowest byte, so red 10, green 36 and blue 106 make 0x006A240A. The
    // selection colours below are derived from this one value.
    const TColor high = TColor(10 | (36 << 8) | (106 << 16));
    ASSERT_NE(s->ColorsNormal(), nullptr);
    EXPECT_EQ(s->ColorsNormal()->Color(), TColor(0x00FFFFFF));
    EXPECT_EQ(s->ColorsNormal()->ColorHigh(), high);
    EXPECT_EQ(s->ColorsNormal()->ColorSel(), ChangeColor(high, 65));
    EXPECT_EQ(s->ColorsSelected()->Color(), ChangeColor(high, 80));
    EXPECT_EQ(s->ColorsSelected()->ColorFont(), ChangeColor(0x00FFFFFF, 80));
    EXPECT_EQ(s->ColorFixCurrBack(), ChangeColor(clBtnFace, 20));
    EXPECT_EQ(s->ColorFactor(), 3);
    EXPECT_TRUE(s->Dichromatic());
}

// A grid of five rows, current record on the fourth row, current column NR.
struct StyledGrid : GridFixture {
    std::unique_ptr<TMemTable> table;
    // The base is built before the member, so it takes the raw pointer while the parameter still
    // owns the table. The later move changes the owner and not the address, so the grid's pointer
    // stays valid.
    StyledGrid(std::unique_ptr<TMemTable> t) : GridFixture(t.get()), table(std::move(t))
    {
        // Record 4 is row index 3 for CellColor, an even record, which is why the current row is
        // expected in the "Even" variants.
        table->SetRecNo(4);
        grid->SetSelectedIndex(0);
        // The colours expected below are those of a grid without focus, so the focus is dropped
        // explicitly.
        grid->clearFocus();
    }
};

TEST(GridStyle, TwoToneRowsOutsideTheCurrentRowAndColumn)
{
    StyledGrid g(NumberedTable(5));
    THbDBGridEhStyle* s = SharedStyle();
    // NAZWA of rows 1 and 2 (record numbers odd and even)
    EXPECT_EQ(g.CellColor(0, 1), QColorOf(s->ColorsNormal()->Color()));
    // Row index 1 is record 2. Even records take the window colour shifted by the style's factor,
    // odd ones the plain normal colour.
    EXPECT_EQ(g.CellColor(1, 1), QColorOf(ChangeColor(clWindow, s->ColorFactor())));
    // the current column and row (not focused, no block selection)
    EXPECT_EQ(g.CellColor(0, 0), QColorOf(s->ColorsNormal()->ColorSel()));
    // Both cells belong to even records: row 1 lies in the current column, row 3 is the current
    // row. Each gives the same even selection colour.
    EXPECT_EQ(g.CellColor(1, 0), QColorOf(s->ColorsNormal()->ColorSelEven()));
    EXPECT_EQ(g.CellColor(3, 1), QColorOf(s->ColorsNormal()->ColorSelEven()));
}

TEST(GridStyle, BlockSelectedCellOfAnEvenRowTakesTheSelectedEvenColour)
{
    StyledGrid g(NumberedTable(5));
    THbDBGridEhStyle* s = SharedStyle();
    // Bookmarks 1 to 3 are records 2 to 4, which gives one even row, one odd row and the current
    // row inside the selection.
    g.grid->SelectedRows().Add(g.table->RowBookmark(1));
    g.grid->SelectedRows().Add(g.table->RowBookmark(2));
    g.grid->SelectedRows().Add(g.table->RowBookmark(3));
    EXPECT_EQ(g.CellColor(1, 1), QColorOf(s->ColorsSelected()->ColorEven()));
    EXPECT_EQ(g.CellColor(2, 1), QColorOf(s->ColorsSelected()->Color()));
    // in the current row with ShowRowSelection: the selected set's current-row colour
    EXPECT_EQ(g.CellColor(3, 1), QColorOf(s->ColorsSelected()->ColorSelEven()));
    // outside the selection nothing changes
    EXPECT_EQ(g.CellColor(4, 1), QColorOf(s->ColorsNormal()->Color()));
}

TEST(GridStyle, AlwaysShowSelectionGivesTheWholeCurrentRowTheHighColour)
{
    StyledGrid g(NumberedTable(5));
    THbDBGridEhStyle* s = SharedStyle();
    TDBGridOptions o = g.grid->Options();
    o.Include(dgAlwaysShowSelection);
    g.grid->SetOptions(o);
    // Column 0 is the current cell and column 1 is not. Both are read because the option must
    // colour the whole row alike.
    for (int c = 0; c < 2; ++c)
        EXPECT_EQ(g.CellColor(3, c), QColorOf(s->ColorsNormal()->ColorHigh())) << c;
    EXPECT_EQ(g.CellColor(2, 1), QColorOf(s->ColorsNormal()->Color()));
}

TEST(GridStyle, SwitchesOfTheGridTurnCurrentRowAndColumnOff)
{
    StyledGrid g(NumberedTable(5));
    THbDBGridEhStyle* s = SharedStyle();
    g.grid->SetShowRowSelection(false);
    g.grid->SetShowColSelection(false);
    // With both switches off, record 4 falls back to the ordinary even colour and the cell in
    // column 0 of record 1 to the ordinary odd one.
    EXPECT_EQ(g.CellColor(3, 1), QColorOf(ChangeColor(clWindow, s->ColorFactor())));
    EXPECT_EQ(g.CellColor(0, 0), QColorOf(s->ColorsNormal()->Color()));
}

TEST(GridStyle, GridWithItsOwnRowColoursKeepsThem)
{
    StyledGrid g(NumberedTable(5));
    // Row and column highlighting go off first, so that only the grid's own row colours can decide
    // the result.
    g.grid->SetShowRowSelection(false);
    g.grid->SetShowColSelection(false);
    g.grid->SetEvenRowColor(0x00E0FFFF);
    g.grid->SetOddRowColor(0x00FFFFFF);
    EXPECT_EQ(g.CellColor(1, 1), QColorOf(0x00E0FFFF));
    EXPECT_EQ(g.CellColor(2, 1), QColorOf(0x00FFFFFF));
}

TEST(GridStyle, AfterColorsClearThePlatformColoursStay)
{
    StyledGrid g(NumberedTable(5));
    THbDBGridEhStyle* s = SharedStyle();
    // This empties the style that the other tests share. The checks up to the restoring call are
    // EXPECT and not ASSERT, so a mismatch cannot leave the test before the colours are back.
    s->ColorsClear();
    EXPECT_EQ(g.CellColor(1, 1), QColorOf(clWindow));
    EXPECT_EQ(g.CellColor(3, 1), QColorOf(clWindow));
    const THbDBGridEhStyleColors& c = HbDBGridEhDefaultColors();
    s->ColorsPrepare(c.Color, c.ColorCurr, c.ColorHigh, c.ColorSel, c.ColorFixSel, c.ColorFont, c.ColorFontCurr,
                     c.ColorFontHigh, c.ColorFontSel, c.ColorFontFixSel, c.Factor);
    // An even row shows its shifted colour again, which proves that the defaults were restored for
    // the tests that follow.
    EXPECT_EQ(g.CellColor(1, 1), QColorOf(ChangeColor(clWindow, s->ColorFactor())));
}

TEST(IndicatorMenu, SharedActionActsOnTheGridThatWasClicked)
{
    auto t1 = NumberedTable(3);
    auto t2 = NumberedTable(3);
    GridFixture a(t1.get());
    GridFixture b(t2.get());
    THbDbGridEhCenter* center = THbDbGridEhCenter::Instance();
    ASSERT_NE(center, nullptr);
    EXPECT_EQ(DBGridEhCenter(), center);
    QMenu menu;
    auto* action = new THbCustomDBGridEhAction(&menu);
    action->setText(QStringLiteral("Zaznacz wszystko"));
    menu.addAction(action);
    QAction* plain = menu.addAction(QStringLiteral("Inne"));
    center->SetIndicatorMenu(&menu);

    // Asking a grid for its menu also binds the shared action to that grid, as the check of Grid()
    // shows.
    QMenu* popup = a.grid->IndicatorTitleMenu();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->objectName(), QStringLiteral("DBGridEhIndicatorTitlePopupMenu"));
    EXPECT_EQ(popup->actions(), (QList<QAction*>{action, plain}));
    EXPECT_EQ(action->Grid(), a.grid.get());

    // a click on the indicator title of the second grid
    auto* corner = b.grid->findChild<QAbstractButton*>();
    ASSERT_NE(corner, nullptr);
    QTest::mouseClick(corner, Qt::LeftButton);
    EXPECT_EQ(action->Grid(), b.grid.get());
    EXPECT_EQ(b.grid->IndicatorTitleMenu(), popup);  // one shared menu
    popup->hide();

    // the grid's own drop-down items follow a separator
    QMenu own;
    QAction* ownItem = own.addAction(QStringLiteral("Własna"));
    a.grid->IndicatorTitle().DropdownMenu = &own;
    popup = a.grid->IndicatorTitleMenu();
    // Two global actions, one separator and one own item make four. The ASSERT guards the indexes
    // 2 and 3 read next.
    ASSERT_EQ(popup->actions().size(), 4);
    EXPECT_TRUE(popup->actions()[2]->isSeparator());
    EXPECT_EQ(popup->actions()[3], ownItem);
    EXPECT_EQ(action->Grid(), a.grid.get());

    // without the global menu: the library's own menu (the drop-down items)
    a.grid->IndicatorTitle().UseGlobalMenu = false;
    popup = a.grid->IndicatorTitleMenu();
    EXPECT_EQ(popup->actions(), (QList<QAction*>{ownItem}));
    a.grid->IndicatorTitle().DropdownMenu = nullptr;
    // The center outlives this test while the menu is a local object, so the pointer is taken back
    // before the menu is destroyed.
    center->SetIndicatorMenu(nullptr);
    // The second grid still uses the global menu, but there is none now and it has no items of its
    // own. It returns an empty menu, not null.
    EXPECT_TRUE(b.grid->IndicatorTitleMenu()->actions().isEmpty());
}

TEST(GridStyle, TitleOfTheCurrentColumnTakesTheFixedSelectionColour)
{
    StyledGrid g(NumberedTable(3));
    THbDBGridEhStyle* s = SharedStyle();
    TGridDrawState st;
    TColor color = clBtnFace;
    vcl::TFont font;
    // Colour and font are passed in and changed in place, so the colour is set to the button face
    // before a call whose result is checked.
    s->HighlightNoDataCellColor(g.grid.get(), g.grid->Col(), 0, 0, -1, QString(), st, color, font);
    EXPECT_EQ(color, s->ColorFixCurrBack());
    EXPECT_EQ(font.Color, s->ColorFixCurrFont());
    color = clBtnFace;
    s->HighlightNoDataCellColor(g.grid.get(), g.grid->Col() + 1, 0, 1, -1, QString(), st, color, font);
    EXPECT_EQ(color, clBtnFace);
    // With the switch off the current column's title is left as passed in. The colour is still the
    // button face here because the call before did not touch it.
    g.grid->SetShowFixedSelection(false);
    s->HighlightNoDataCellColor(g.grid.get(), g.grid->Col(), 0, 0, -1, QString(), st, color, font);
    EXPECT_EQ(color, clBtnFace);
}

} // namespace
