// The wagons grid's rules without a display: the goods tab (commodities or
// UTI, never both), the shipment-type switch, expanding details of a kind,
// the saved grid state, columns by shipment type and the enabled actions.

#include "enote/editor/uELPWagonsGrid.Rules.h"
#include <gtest/gtest.h>

namespace {

// A note as the rules read it: the shipment type and each wagon's UTI flag.
struct Note {
    // This is the type of the whole shipment. The wagon flags below matter only while it is true.
    bool uti = false;
    // One entry per wagon, so the list's size is also the number of wagons.
    QList<bool> wagonUTI;
    bool cuv = false;
    // The callbacks capture this and read the fields at each call, so the rules see a changed note
    // without being rebuilt. The Note must therefore stay at its address for as long as the rules
    // use the facts.
    TELPWagonsGridFacts Facts()
    {
        // The range check lets the rules ask about a row that does not exist; the answer is then
        // "no UTI".
        return {[this] { return uti; }, [this] { return int(wagonUTI.size()); },
                [this](int i) { return i >= 0 && i < wagonUTI.size() && wagonUTI[i]; }, [this] { return cuv; }};
    }
};

struct Fixture {
    // The comma expression fills the note before the rules are built from its facts. It relies on
    // note being declared before rules, since members are initialised in declaration order;
    // swapped, the note would be written before its own construction.
    explicit Fixture(bool uti, QList<bool> wagons) : rules((note.uti = uti, note.wagonUTI = wagons, note.Facts()))
    {
        rules.OnChanged = [this] { ++changes; };
    }
    Note note;
    TELPWagonsGridRules rules;
    int changes = 0;
    // RowExpanding takes the level by reference and may change it. The result is the tab the row
    // really opened on, or -1 when it was refused: asking for the UTI tab in a wagon shipment
    // gives wglCommodity.
    int Open(int row, int level = wglCommodity)
    {
        int l = level;
        return rules.RowExpanding(row, l) ? l : -1;
    }
};

TEST(WagonsGridRules, AWagonShowsTheUTITabOrTheCommodityTabNeverBoth)
{
    Fixture f(true, {true, false, true});
    EXPECT_EQ(f.Open(0), wglUTI) << "a UTI wagon of a UTI shipment opens on the UTI tab";
    EXPECT_EQ(f.rules.GoodsLevel(), wglUTI);
    EXPECT_TRUE(f.rules.LevelVisible(wglUTI));
    EXPECT_FALSE(f.rules.LevelVisible(wglCommodity));
    EXPECT_EQ(f.Open(2), wglUTI);

    EXPECT_EQ(f.Open(1), wglCommodity) << "a wagon without UTI switches the goods tab";
    EXPECT_EQ(f.rules.GoodsLevel(), wglCommodity);
    // The goods tab is one setting for the whole grid, so rows 0 and 2, which carry UTI, cannot
    // stay open once row 1 has turned it to commodities.
    EXPECT_EQ(f.rules.ExpandedRows(), (QList<int>{1})) << "the UTI rows close";

    // a tab other than the goods ones is kept as asked; the row's sort still decides the goods tab
    EXPECT_EQ(f.Open(0, wglSeal), wglSeal);
    // Row 0 opened on seals, yet it is a UTI wagon, so the goods tab returns to UTI and row 1
    // closes.
    EXPECT_EQ(f.rules.GoodsLevel(), wglUTI);
    EXPECT_EQ(f.rules.ExpandedRows(), (QList<int>{0}));
}

TEST(WagonsGridRules, AWagonShipmentShowsCommoditiesForEveryRow)
{
    // Both wagons are flagged as UTI, but the shipment is not, so the flags have no effect and the
    // two rows can be open together.
    Fixture f(false, {true, true});
    EXPECT_EQ(f.Open(0, wglUTI), wglCommodity) << "the hidden UTI tab is never shown";
    EXPECT_EQ(f.Open(1), wglCommodity);
    EXPECT_EQ(f.rules.ExpandedRows(), (QList<int>{0, 1}));
    EXPECT_FALSE(f.rules.LevelVisible(wglUTI));
}

TEST(WagonsGridRules, SwitchingTheShipmentTypeMovesRowsToTheShownGoodsTab)
{
    Fixture f(true, {true, true, false});
    f.Open(0);
    f.Open(1);
    int seal = wglSeal;
    // Row 1 is already open; expanding it again with another level moves it to the seals tab.
    f.rules.RowExpanding(1, seal);
    ASSERT_EQ(f.rules.RowLevel(0), wglUTI);

    f.note.uti = false;
    // Changing the note notifies nobody, so the rules have to be told through LetterChanged before
    // their open rows and tabs are right again.
    f.rules.LetterChanged();
    EXPECT_EQ(f.rules.GoodsLevel(), wglCommodity);
    EXPECT_EQ(f.rules.RowLevel(0), wglCommodity) << "the row on the UTI tab turns to commodities";
    EXPECT_EQ(f.rules.RowLevel(1), wglSeal) << "a row on another tab keeps it";
    EXPECT_FALSE(f.rules.ColumnVisible(wgcUTI));
    EXPECT_FALSE(f.rules.ColumnVisible(wgcUTICount));
    EXPECT_TRUE(f.rules.ColumnVisible(wgcCommodityCount));

    // back to UTI with rows of both sorts open: the others close
    f.Open(2);
    f.note.uti = true;
    f.rules.LetterChanged();
    EXPECT_EQ(f.rules.GoodsLevel(), wglUTI);
    // Three rows were open: 0 on commodities, 1 on seals and 2 on commodities. Rows 0 and 1 carry
    // UTI, so they stay and the goods tab becomes UTI, while row 2 closes.
    EXPECT_EQ(f.rules.ExpandedRows(), (QList<int>{0, 1}));
    EXPECT_EQ(f.rules.RowLevel(0), wglUTI);
    EXPECT_TRUE(f.rules.ColumnVisible(wgcUTI));
    EXPECT_TRUE(f.rules.ColumnVisible(wgcUTICount));
    EXPECT_FALSE(f.rules.ColumnVisible(wgcCommodityCount));
}

TEST(WagonsGridRules, LetterChangedWithOnlyCommodityRowsOpenShowsCommodities)
{
    Fixture f(false, {true, false});
    f.Open(1);
    f.note.uti = true;
    f.rules.LetterChanged();
    // The only open row has no UTI, so the grid keeps commodities although the shipment is now
    // UTI. The open rows settle the choice, not the shipment type alone.
    EXPECT_EQ(f.rules.GoodsLevel(), wglCommodity);
    EXPECT_EQ(f.rules.ExpandedRows(), (QList<int>{1}));
}

TEST(WagonsGridRules, ExpandAllOfAKindOpensItsRowsFromTheStart)
{
    struct Case {
        TELPWagonDetailKind kind;
        // The first row to expand; earlier rows stay out. With UTI on wagons 0 and 2, starting
        // from 1 leaves only row 2.
        int from;
        QList<int> rows;
        int level;
    };
    // wagons 0 and 2 carry UTI in a UTI shipment
    const Case cases[] = {
        {wdkCommodity, 0, {1, 3}, wglCommodity},
        {wdkUTI, 0, {0, 2}, wglUTI},
        {wdkTechnicalProtection, 0, {0, 1, 2, 3}, wglTechnicalProtection},
        {wdkSeal, 1, {1, 2, 3}, wglSeal},
        {wdkUTI, 1, {2}, wglUTI},
    };
    for (const Case& c : cases) {
        Fixture f(true, {true, false, true, false});
        // Row 3 starts open on seals to show that the expansion also deals with what was open: it
        // moves to commodities for that kind and closes for UTI, which it does not carry.
        f.Open(3, wglSeal);
        f.rules.ExpandAll(c.kind, c.from);
        EXPECT_EQ(f.rules.ExpandedRows(), c.rows) << "kind " << int(c.kind) << " from " << c.from;
        for (int r : c.rows)
            EXPECT_EQ(f.rules.RowLevel(r), c.level);
        // Open gave the first notice and ExpandAll the second, however many rows it opened or
        // closed.
        EXPECT_EQ(f.changes, 2) << "one notice for the whole expansion";
    }
}

TEST(WagonsGridRules, AWagonShipmentExpandsCommoditiesOfEveryWagon)
{
    Fixture f(false, {true, true, false});
    f.rules.ExpandAll(wdkCommodity);
    EXPECT_EQ(f.rules.ExpandedRows(), (QList<int>{0, 1, 2}));
    // There is nothing to open, but the request still closes the three commodity rows opened just
    // before.
    f.rules.ExpandAll(wdkUTI);
    EXPECT_TRUE(f.rules.ExpandedRows().isEmpty()) << "no UTI rows outside a UTI shipment";
}

TEST(WagonsGridRules, WithASavedStateOnlyRowsOpenInItMayOpen)
{
    Fixture f(false, {false, false});
    int level = wglSeal;
    // The last two arguments say that a saved state applies and whether this row is open in it.
    // With true and false the row is refused and stays closed.
    EXPECT_FALSE(f.rules.RowExpanding(0, level, true, false));
    EXPECT_FALSE(f.rules.RowExpanded(0));
    EXPECT_TRUE(f.rules.RowExpanding(1, level, true, true));
    EXPECT_EQ(f.rules.RowLevel(1), wglSeal);
    EXPECT_FALSE(f.rules.RowExpanding(5, level)) << "no such wagon";
}

TEST(WagonsGridRules, APostedRowThatTurnedUTISwitchesTheGoodsTab)
{
    Fixture f(true, {false, false});
    f.Open(0);
    f.Open(1);
    // The flag changes while both rows are open on commodities. RowPosted(1) then finds a UTI
    // wagon, turns the goods tab to UTI, moves row 1 there and closes row 0, which has none.
    f.note.wagonUTI[1] = true;
    f.rules.RowPosted(1);
    EXPECT_EQ(f.rules.GoodsLevel(), wglUTI);
    EXPECT_EQ(f.rules.ExpandedRows(), (QList<int>{1}));
    EXPECT_EQ(f.rules.RowLevel(1), wglUTI);
    f.rules.RowPosted(0);  // closed: nothing
    EXPECT_EQ(f.rules.GoodsLevel(), wglUTI);
}

TEST(WagonsGridRules, TabChangesAndClosingAreKept)
{
    Fixture f(false, {false});
    f.Open(0);
    f.rules.RowLevelChanged(0, wglTechnicalProtection);
    EXPECT_EQ(f.rules.RowLevel(0), wglTechnicalProtection);
    // The shipment is not UTI, so a change to that tab is ignored and the row keeps its previous
    // level.
    f.rules.RowLevelChanged(0, wglUTI);  // hidden tab
    EXPECT_EQ(f.rules.RowLevel(0), wglTechnicalProtection);
    f.rules.RowCollapsed(0);
    // A closed row reports -1 as its level. It was the only open row, so collapsing all is then
    // disabled.
    EXPECT_EQ(f.rules.RowLevel(0), -1);
    EXPECT_FALSE(f.rules.ActionEnabled(wgaCollapseAll));
}

TEST(WagonsGridRules, EnabledActions)
{
    struct Case {
        const char* name;
        bool uti;
        QList<bool> wagons;
        TELPWagonsGridAction action;
        // Holds the focused wagon's row and whether the focused column can be edited. Copying a
        // column needs both an editable column and a wagon below the focus: with two wagons {0,
        // true} is enabled and {1, true} is not. Copying details looks at the row alone, so {0,
        // false} is enabled.
        TELPWagonsGridFocus focus;
        bool enabled;
    };
    const Case cases[] = {
        {"all wagons UTI: no commodities", true, {true, true}, wgaExpandCommodity, {}, false},
        {"all wagons UTI: UTI", true, {true, true}, wgaExpandUTI, {}, true},
        {"one wagon without UTI", true, {true, false}, wgaExpandCommodity, {}, true},
        {"UTI shipment without UTI wagons", true, {false}, wgaExpandUTI, {}, false},
        {"wagon shipment: commodities", false, {true}, wgaExpandCommodity, {}, true},
        {"wagon shipment: no UTI", false, {true}, wgaExpandUTI, {}, false},
        {"seals with wagons", false, {false}, wgaSealsGenerate, {}, true},
        {"seals without wagons", false, {}, wgaSealsClear, {}, false},
        {"copy column on the last wagon", false, {false, false}, wgaCopyColumn, {1, true}, false},
        {"copy column before the last", false, {false, false}, wgaCopyColumn, {0, true}, true},
        {"copy column of a read-only column", false, {false, false}, wgaCopyColumn, {0, false}, false},
        {"copy column of one wagon", false, {false}, wgaCopyColumn, {0, true}, false},
        {"copy details before the last", false, {false, false}, wgaCopyDetails, {0, false}, true},
        {"copy details on the last", false, {false, false}, wgaCopyDetails, {1, false}, false},
        {"nothing open to collapse", false, {false}, wgaCollapseAll, {}, false},
    };
    for (const Case& c : cases) {
        // A new fixture has no row open, which is what the case for collapsing relies on.
        Fixture f(c.uti, c.wagons);
        EXPECT_EQ(f.rules.ActionEnabled(c.action, c.focus), c.enabled) << c.name;
    }
}

TEST(WagonsGridRules, SealActionsWorkOnTheSelectionOfTwoOrMoreElseTheFocusedWagon)
{
    EXPECT_EQ(TELPWagonsGridRules::SealTargets({0, 2}, 1), (QList<int>{0, 2}));
    // A single selected row does not count as a selection, so the focused wagon 1 is used and not
    // the selected 2. With no selection and a focus of -1 the result is empty.
    EXPECT_EQ(TELPWagonsGridRules::SealTargets({2}, 1), (QList<int>{1}));
    EXPECT_EQ(TELPWagonsGridRules::SealTargets({}, -1), (QList<int>{}));
}

// The columns of a CIM note: customs gone when every wagon of a UTI
// shipment carries UTI and read-only on a UTI wagon's row; the CUV note's
// own columns.
TEST(WagonsGridRules, CustomsAndCUVColumnsFollowTheNote)
{
    struct Case {
        bool uti;
        QList<bool> wagons;
        bool cuv;
        bool customs, notCUV, cuvOnly;
        // One expected value per wagon, from row 0; the case without wagons leaves it empty and
        // checks no customs cell.
        QList<bool> customsEditable;
    };
    const Case cases[] = {
        {false, {true, false}, false, true, true, false, {true, true}},   // not UTI: a UTI flag means nothing
        {true, {true, false}, false, true, true, false, {false, true}},   // mixed: shown, read-only on the UTI wagon
        {true, {true, true}, false, false, true, false, {false, false}},  // every wagon UTI: gone
        {true, {}, false, false, true, false, {}},                         // no wagon: every (none) is UTI
        {false, {false}, true, true, false, true, {true}},                 // CUV
    };
    for (const Case& c : cases) {
        Fixture f(c.uti, c.wagons);
        // Setting the flag after the rules are built is enough, because column visibility is
        // worked out from the facts when asked.
        f.note.cuv = c.cuv;
        SCOPED_TRACE(testing::Message() << c.uti << "/" << c.wagons.size() << "/" << c.cuv);
        EXPECT_EQ(f.rules.ColumnVisible(wgcCustoms), c.customs);
        EXPECT_EQ(f.rules.ColumnVisible(wgcNotCUV), c.notCUV);
        EXPECT_EQ(f.rules.ColumnVisible(wgcCUVOnly), c.cuvOnly);
        for (int row = 0; row < c.customsEditable.size(); ++row)
            EXPECT_EQ(f.rules.CellEditable(wgcCustoms, row), c.customsEditable[row]) << row;
        // The UTI column is editable in every case, even for row 0 of the note that has no wagons,
        // so CellEditable does not check here that the row exists.
        EXPECT_TRUE(f.rules.CellEditable(wgcUTI, 0));
    }
}

} // namespace
