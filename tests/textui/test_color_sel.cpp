// The colour selection dialog's parts: the item tables, the colour
// selectors' keys, the sample and the group and item lists.

#include "textui/App.h"
#include "platform/rtl/ResStrings.h"
#include "textui/ColorSel.h"
#include "textui/MsgBox.h"
#include "textui/PageCtrl.h"
#include "textui/TvTexts.h"

#include "ProgramFixture.h"

namespace {

// Copies each name and index and then frees the chain, so the caller hands over the items and must
// not use the pointer afterwards. A null chain gives an empty list.
std::vector<std::pair<QString, int>> Rows(TColorItem* items)
{
    std::vector<std::pair<QString, int>> rows;
    for (TColorItem* i = items; i; i = i->Next)
        rows.emplace_back(i->Name, i->Index);
    FreeItems(items);
    return rows;
}

TEST(ColorItems, TablesAndTheirBases)
{
    // The argument picks one of three dialog palettes, whose first entries are 33, 65 and 97 for
    // 2, 0 and 1. The items do not run in index order: the last of the 58 has index 61, while
    // "Input macro value" has 89.
    auto dialog = Rows(DialogColorItems(2));
    ASSERT_EQ(dialog.size(), 58u);
    EXPECT_EQ(dialog.front(), (std::pair<QString, int>{QStringLiteral("Frame/background"), 33}));
    EXPECT_EQ(dialog.back(), (std::pair<QString, int>{QStringLiteral("Information panel"), 61}));
    auto indexOf = [&](const char* name) {
        for (auto& r : dialog)
            if (r.first == QString::fromUtf8(name))
                return r.second;
        return -1;
    };
    EXPECT_EQ(indexOf("Button disabled"), indexOf("Page slant normal")) << "two names of one entry";
    EXPECT_EQ(indexOf("Input macro value"), 32 + 57);
    EXPECT_EQ(Rows(DialogColorItems(0)).front().second, 65);
    EXPECT_EQ(Rows(DialogColorItems(1)).front().second, 97);

    auto window = Rows(WindowColorItems(1));
    ASSERT_EQ(window.size(), 6u);
    EXPECT_EQ(window.front().second, 16);
    EXPECT_EQ(window.back(), (std::pair<QString, int>{QStringLiteral("Normal text"), 21}));

    // The argument is the chain to put behind the new items: one desktop item followed by seven
    // menu items makes eight.
    auto chained = Rows(DesktopColorItems(MenuColorItems()));
    ASSERT_EQ(chained.size(), 8u);
    EXPECT_EQ(chained[0].first, QStringLiteral("Color"));
    EXPECT_EQ(chained[7], (std::pair<QString, int>{QStringLiteral("Speed bar"), 27}));
}

TEST(ColorItems, NamesFollowTheInstalledTexts)
{
    // The second argument is a base added to each index: 32 + 12 = 44 for the first item and 32 +
    // 24 = 56 for the last.
    auto page = Rows(PageControlColors(nullptr, 32));
    ASSERT_EQ(page.size(), 7u);
    EXPECT_EQ(page.front(), (std::pair<QString, int>{QStringLiteral("Page control indicator normal"), 44}));
    EXPECT_EQ(page.back(), (std::pair<QString, int>{QStringLiteral("Page control indicator selected"), 56}));
    // The texts are switched for the whole process, and a table takes its names when it is built,
    // so each check below builds a new one.
    TvResourcesPreparePol();
    EXPECT_EQ(Rows(DialogColorItems(2)).front().first, QStringLiteral("Ramka/tło"));
    EXPECT_EQ(Rows(WindowColorItems(0)).front().first, TvFrameworkText(113));
    EXPECT_EQ(Rows(DesktopColorItems()).front().first, QStringLiteral("Kolor"));
    // Without this reset later tests in the same process would find Polish names.
    RtlResetResStrings();
    MessagesPrepareTexts();  // the message boxes took the Polish texts as well
    EXPECT_EQ(Rows(DialogColorItems(2)).front().first, QStringLiteral("Frame/background"));
}

TEvent KeyDown(uint32_t code)
{
    TEvent e{};
    e.What = evKeyDown;
    e.KeyCode = code;
    return e;
}

// One key press with the colour before it and the colour expected after it.
struct TSelectorMove {
    uint32_t Key;
    uint8_t From;
    uint8_t To;
};

class ColorSelectorKeys : public testing::TestWithParam<TSelectorMove> {};

TEST_P(ColorSelectorKeys, WrapAroundTheGrid)
{
    const TSelectorMove m = GetParam();
    // The selector stands alone here, with no owner and no console, as the key handling is all
    // that is tested.
    TColorSelector s(TRect{{0, 0}, {12, 4}}, TColorSelector::csForeground);
    s.Color = m.From;
    TEvent e = KeyDown(m.Key);
    s.HandleEvent(e);
    EXPECT_EQ(s.Color, m.To);
    EXPECT_EQ(e.What, evNothing);
}

// Sixteen colours lie four to a row, so Up from 5 gives 1. Past the edge the move goes on in the
// neighbouring column: Up from 1 lands at the bottom of the column to the left, 12, and Down from
// 12 comes back to 1. Up from 0 and Down from 15 join the two corners. Left and Right run through
// the numbers and wrap between 0 and 15.
INSTANTIATE_TEST_SUITE_P(
    Moves, ColorSelectorKeys,
    testing::Values(TSelectorMove{kbUp, 5, 1}, TSelectorMove{kbUp, 0, 15}, TSelectorMove{kbUp, 1, 12},
                    TSelectorMove{kbUp, 3, 14}, TSelectorMove{kbDown, 4, 8}, TSelectorMove{kbDown, 15, 0},
                    TSelectorMove{kbDown, 12, 1}, TSelectorMove{kbDown, 14, 3}, TSelectorMove{kbLeft, 0, 15},
                    TSelectorMove{kbLeft, 7, 6}, TSelectorMove{kbRight, 15, 0}, TSelectorMove{kbRight, 9, 10}));

// A group holding the sample, both selectors and the two lists.
class ColorPartsTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        Box = new TGroup(TRect{{0, 0}, {60, 12}});
        Fore = new TColorSelector(TRect{{40, 0}, {52, 4}}, TColorSelector::csForeground);
        Back = new TColorSelector(TRect{{40, 5}, {52, 9}}, TColorSelector::csBackground);
        Display = new TColorDisplay(TRect{{40, 10}, {54, 12}}, QStringLiteral("Text "));
        Groups = new TColorGroupList(TRect{{0, 0}, {15, 8}}, nullptr,
                                     ColorGroup(QStringLiteral("Pulpit"), DesktopColorItems(),
                                                ColorGroup(QStringLiteral("Menu"), MenuColorItems())));
        // the item list shows items it does not own: the fixture keeps them
        FirstItems = DesktopColorItems();
        Items = new TColorItemList(TRect{{16, 0}, {36, 8}}, nullptr, FirstItems);
        // All five views share one group so that the broadcasts of one reach the others; the tests
        // rely on this and never pass a colour along by hand.
        for (TView* v : std::initializer_list<TView*>{Fore, Back, Display, Groups, Items})
            Box->Insert(v);
        App->Insert(Box);
        // Entries count from 1 while bytes count from 0, so Pal[1] is entry 2. All other entries
        // stay zero, which one test needs.
        Pal = QByteArray(139, '\0');
        Pal[1] = char(0x1F);
    }
    // The views go first, because the item list still points at FirstItems until the program and
    // its views are freed.
    void TearDown() override
    {
        ProgramTest::TearDown();
        FreeItems(FirstItems);
    }
    // What the colour dialog does with cmNewColorIndex.
    void PointSampleAt(int entry) { Display->SetColor(reinterpret_cast<uint8_t*>(Pal.data()) + entry - 1); }

    TGroup* Box = nullptr;
    TColorSelector* Fore = nullptr;
    TColorSelector* Back = nullptr;
    TColorDisplay* Display = nullptr;
    TColorGroupList* Groups = nullptr;
    TColorItemList* Items = nullptr;
    TColorItem* FirstItems = nullptr;
    // The sample keeps a pointer into these bytes and changes them in place, so the array must not
    // be resized while the views live.
    QByteArray Pal;
};

TEST_F(ColorPartsTest, SelectorsFollowTheSampleAndChangeIt)
{
    // Entry 2 holds 0x1F, which splits into foreground 0x0F and background 0x01.
    PointSampleAt(2);
    EXPECT_EQ(Fore->Color, 0x0F) << "cmColorSet gives the foreground the low four bits";
    EXPECT_EQ(Back->Color, 0x01);
    Fore->Select();
    // Sets the starting colour directly; the key press then moves it from 13 to 14, and the
    // sample's byte goes from 0x1F to 0x1E.
    Fore->Color = 13;
    TEvent e = KeyDown(kbRight);
    Fore->HandleEvent(e);
    EXPECT_EQ(uint8_t(Pal[1]), 0x1E) << "foreground 14 on 0x1F";
    // The same for the background: 3 becomes 4 in the high four bits, and the foreground 14 set
    // before must survive, hence 0x4E.
    Back->Color = 3;
    e = KeyDown(kbRight);
    Back->HandleEvent(e);
    EXPECT_EQ(uint8_t(Pal[1]), 0x4E) << "then background 4";
}

TEST_F(ColorPartsTest, SampleOfAZeroByteIsWhiteOnRed)
{
    // Entry 5 is one of the zero bytes. The sample draws it as 0xCF, as black on black could not
    // be seen.
    PointSampleAt(5);
    App->Redraw();
    const TScreenCell& cell = ScreenBuffer[10 * ScreenWidth + 40];
    EXPECT_EQ(cell.Char, u'T');
    EXPECT_EQ(cell.Attr, 0xCF);
    // "Text " is five characters long, so column 45 starts the second copy in a sample that begins
    // at column 40; row 11 is its second row.
    EXPECT_EQ(ScreenBuffer[11 * ScreenWidth + 45].Char, u'T') << "the text repeats along every row";
}

TEST_F(ColorPartsTest, GroupFocusFeedsTheItemListAndKeepsItsItem)
{
    Groups->FocusItem(1);
    EXPECT_EQ(Items->Range, 7) << "the menu group's items";
    EXPECT_EQ(Items->GetText(6, 40), QStringLiteral("Speed bar"));
    // The item list reports its focus back to the group list, which stores it for the focused
    // group, here group 1.
    Items->FocusItem(3);
    EXPECT_EQ(Groups->GetGroupIndex(1), 3) << "the group remembers its focused item";
    EXPECT_EQ(Fore->Color, 0) << "the sample pointed nowhere yet";
    Groups->FocusItem(0);
    EXPECT_EQ(Items->Range, 1);
    // Going back to the menu group restores item 3, although the desktop group in between has a
    // single item.
    Groups->FocusItem(1);
    EXPECT_EQ(Items->Focused, 3);
    EXPECT_EQ(Groups->GetNumGroups(), 2);
}

}  // namespace

namespace {

class ColorDialogTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        // The remembered positions are global and outlive a dialog, so they are cleared on both
        // sides of a test.
        ColorIndexes.reset();
        Pal = DefaultAppPalette(apColor);
    }
    void TearDown() override
    {
        // Cleared here and not in the test that sets it, so a failed assertion cannot leave the
        // monochrome mode on for later tests.
        ShowMarkers = false;
        ColorIndexes.reset();
        ProgramTest::TearDown();
    }
    // Builds a new chain of groups for each dialog and inserts the dialog without running it
    // modally; the test drives it directly and frees it.
    TColorDialog* NewDialog()
    {
        auto* d = new TColorDialog(ColorGroup(QStringLiteral("Pulpit"), DesktopColorItems(),
                                              ColorGroup(QStringLiteral("Menu"), MenuColorItems(),
                                                         ColorGroup(QStringLiteral("Dialog"), DialogColorItems(2)))));
        DeskTop->Insert(d);
        return d;
    }
    TPalette Pal;
};

TEST_F(ColorDialogTest, EditsThePaletteEntryOfTheFocusedItem)
{
    TColorDialog* d = NewDialog();
    EXPECT_EQ(d->DataSize(), int32_t(sizeof(TPalette*)));
    // The dialog's record is a pointer to a palette, not the palette itself, so SetData and
    // GetData get the address of that pointer.
    TPalette* rec = &Pal;
    d->SetData(&rec);
    EXPECT_EQ(d->Groups->Focused, 0);
    EXPECT_EQ(d->Display->Color, d->Pal.data()) << "the sample shows entry 1 (desktop colour)";
    d->Groups->FocusItem(1);
    d->Items->FocusItem(2);  // "Shortcut", entry 4
    EXPECT_EQ(d->Display->Color, d->Pal.data() + 3);
    EXPECT_EQ(d->ForSel->Color, uint8_t(Pal[3]) & 0x0F);
    d->ForSel->Select();
    TEvent e{};
    e.What = evKeyDown;
    e.KeyCode = kbRight;
    d->ForSel->HandleEvent(e);
    // Just the low four bits step on and wrap, so 0x2F would become 0x20. Pal still has the old
    // value, because the dialog edits its own copy.
    const uint8_t expected = uint8_t((uint8_t(Pal[3]) & 0xF0) | ((uint8_t(Pal[3]) + 1) & 0x0F));

    TPalette out;
    TPalette* outRec = &out;
    // Besides filling the palette this stores the focused group and items in ColorIndexes, so it
    // has to come before the dialog is freed.
    d->GetData(&outRec);
    ASSERT_EQ(out.size(), Pal.size());
    EXPECT_EQ(uint8_t(out[3]), expected);
    EXPECT_EQ(ColorIndexes->GroupIndex, 1) << "the positions are kept for the next use";
    EXPECT_EQ(ColorIndexes->ColorIndex[1], 2);
    d->Free();

    TColorDialog* again = NewDialog();
    // The record is the unedited palette again; the restored focus comes from ColorIndexes alone.
    again->SetData(&rec);
    EXPECT_EQ(again->Groups->Focused, 1);
    EXPECT_EQ(again->Items->Focused, 2);
    again->Free();
}

TEST_F(ColorDialogTest, OtherGroupCountResetsThePositions)
{
    // Positions saved for two groups cannot fit a dialog with three, so they are dropped: the
    // focus starts at zero and the stored size becomes 3.
    ColorIndexes = std::make_unique<TColorIndex>();
    ColorIndexes->GroupIndex = 1;
    ColorIndexes->ColorSize = 2;
    ColorIndexes->ColorIndex = {3, 4};
    TColorDialog* d = NewDialog();
    TPalette* rec = &Pal;
    d->SetData(&rec);
    EXPECT_EQ(d->Groups->Focused, 0);
    EXPECT_EQ(d->Items->Focused, 0);
    EXPECT_EQ(ColorIndexes->ColorSize, 3);
    d->Free();
}

TEST_F(ColorDialogTest, MonochromeScreenShowsTheMonoChoices)
{
    // Set before the dialog is built. The colour selectors are then hidden and the list of mono
    // choices takes their place.
    ShowMarkers = true;
    TColorDialog* d = NewDialog();
    TPalette* rec = &Pal;
    d->SetData(&rec);
    EXPECT_TRUE(d->MonoSel->GetState(sfVisible));
    EXPECT_TRUE(d->MonoLabel->GetState(sfVisible));
    EXPECT_FALSE(d->ForSel->GetState(sfVisible));
    EXPECT_FALSE(d->BakLabel->GetState(sfVisible));
    // Choices count from 0, so this is the fourth. It writes 0x70 to the entry in focus, and the
    // mark then has to agree with that byte.
    d->MonoSel->Press(3);
    EXPECT_EQ(*d->Display->Color, 0x70) << "inverse";
    EXPECT_TRUE(d->MonoSel->Mark(3));
    d->Free();
}

}  // namespace
