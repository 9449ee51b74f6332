// The multi-column list with its incremental search, the speed bar and the
// clock, on a memory console.

#include "textui/App.h"
#include "textui/Menus.h"
#include "textui/MultiLineList.h"
#include "textui/SpeedBar.h"

#include "ProgramFixture.h"

#include <algorithm>

namespace {

using tv::TEvent;

// Covers a list whose rows hold cells of several text lines, then the speed bar and the clock. A
// cell breaks its text to its width, a row's cells are joined by a divider into screen lines, and
// the list box searches one column at a time for the typed prefix. Keys are passed straight to the
// list's HandleEvent, and an event that comes back cleared was used by the list. The bar and clock
// tests compare view state with cells in the screen buffer, and the clock runs on a replaceable
// time source.
TEST(MultiLineCell, BreaksAtTheLastBlankOrHyphen)
{
    struct {
        const char* Text;
        std::vector<const char*> Lines;
    } cases[] = {
        {"abcdefghijk", {"abcdefghij", "k"}},
        {"abc defghijk", {"abc ", "defghijk"}},
        {"ab-cdefghij-kl", {"ab-", "cdefghij-", "kl"}},
        {"", {""}},
    };
    for (const auto& c : cases) {
        TMultiLineCell cell;
        // The width must be set before the text, since SetText breaks at the width it finds.
        cell.Width = 10;
        cell.SetText(QString::fromUtf8(c.Text));
        QStringList expected;
        for (const char* l : c.Lines)
            expected << QString::fromUtf8(l);
        // With 10 cells, "ab-cdefghij-kl" first breaks after the hyphen at 3, then after the one
        // that ends the 9 characters "cdefghij-". Text with no break point is cut at exactly 10.
        EXPECT_EQ(cell.Lines, expected) << c.Text;
        // The blank or hyphen stays at the end of its line, so joining the lines gives back the
        // original text.
        EXPECT_EQ(cell.GetText(), QString::fromUtf8(c.Text));
    }
    TMultiLineCell cell;
    cell.Width = 10;
    cell.SetText(QStringLiteral("abc defghijk"));
    // Changing the width breaks the existing text anew: its 12 characters now fit on one line.
    cell.SetWidth(20);
    EXPECT_EQ(cell.Lines, QStringList{QStringLiteral("abc defghijk")});
    EXPECT_EQ(cell.Line(5), QString());
}

TEST(MultiLineCollection, LineTextsJoinCellsByTheDivider)
{
    TMultiLineCollection rows;
    auto* r = new TMultiLineRow;
    r->AddCell(4, QStringLiteral("PL"));
    r->AddCell(6, QStringLiteral("Warszawa Główna"));
    rows.Insert(r);
    EXPECT_EQ(rows.ColumnCount(), 2);
    // 4 + 6; the divider between the cells is not counted.
    EXPECT_EQ(rows.TotalWidth(), 10);
    EXPECT_EQ(rows.GetRowText(0), QStringLiteral("PL"));
    EXPECT_EQ(rows.GetLineText(0, 0), QStringLiteral("PL  │Warsza"));
    // The town breaks after "Warsza" at width 6. On the next line the shorter first cell has no
    // text left and is filled with 4 blanks to keep the columns aligned.
    EXPECT_EQ(rows.GetLineText(0, 1), QStringLiteral("    │wa    "));
}

TEST(ReplaceBackground, OnlyTheMatchingBackground)
{
    // The high digit is the background: 0x1E and 0x17 share background 1, so it becomes 7 while
    // the foreground E stays. 0x2E has background 2 and is left alone.
    EXPECT_EQ(ReplaceBackground(0x1E, 0x17, 0x70), 0x7E);
    EXPECT_EQ(ReplaceBackground(0x2E, 0x17, 0x70), 0x2E);
}

class MultiLineListTest : public ProgramTest {
protected:
    void SetUp() override
    {
        RegisterMenusTypes();
        ProgramTest::SetUp();
        Dlg = new TWindow(TRect{{0, 0}, {40, 12}}, QStringLiteral("Wybór"), wnNoNumber);
        List = new TMultiLineListBox(TRect{{1, 1}, {39, 11}}, 1, nullptr);
        Dlg->Insert(List);
        DeskTop->Insert(Dlg);
        // Sorted by the code column; towns in the second.
        auto* rows = new TMultiLineCollection;
        // Two codes share the digit 2, so a second keystroke has something to narrow down.
        const char* data[][2] = {{"10", "Kraków"}, {"20", "Poznań"}, {"21", "Gdańsk"}, {"30", "Wrocław"}};
        for (const auto& d : data) {
            auto* r = new TMultiLineRow;
            r->AddCell(4, QString::fromUtf8(d[0]));
            r->AddCell(12, QString::fromUtf8(d[1]));
            rows->Insert(r);
        }
        List->NewList(rows);
        List->Select();
    }
    // Returns true when the list used the key, that is, when HandleEvent cleared the event.
    bool Press(uint32_t code)
    {
        TEvent e{};
        e.What = evKeyDown;
        e.KeyCode = code;
        List->HandleEvent(e);
        return e.What == evNothing;
    }
    TWindow* Dlg = nullptr;
    TMultiLineListBox* List = nullptr;
};

TEST_F(MultiLineListTest, TypedPrefixFindsTheRowInTheSearchedColumn)
{
    EXPECT_TRUE(Press('2'));
    EXPECT_EQ(List->Focused, 1);
    EXPECT_TRUE(Press('1'));
    EXPECT_EQ(List->Focused, 2);
    EXPECT_EQ(List->SearchLen, 2);
    // The search column starts at cell 1 and two characters have been typed: 1 + 2 = 3.
    EXPECT_EQ(List->Cursor.X, 3) << "after the typed text";
    EXPECT_TRUE(Press(kbBack));
    EXPECT_EQ(List->Focused, 1) << "back to the first row of \"2\"";
    EXPECT_EQ(List->SearchLen, 1);
    // Right moves the search to the towns; "wr" finds Wrocław.
    EXPECT_TRUE(Press(kbRight));
    // Start 1, plus the code column's 4 cells and its divider, gives 6.
    EXPECT_EQ(List->SearchPos, 6);
    EXPECT_TRUE(Press('w'));
    // Upper and lower case match alike, so "wR" finds "Wrocław"; the length of 2 checked below
    // shows that the earlier "2" was dropped on changing column.
    EXPECT_TRUE(Press('R'));
    EXPECT_EQ(List->Focused, 3);
    EXPECT_TRUE(Press('g')) << "a letter that matches nothing is swallowed";
    EXPECT_EQ(List->Focused, 3);
    // The refused letter is not added to the prefix, so the search can go on from "wr".
    EXPECT_EQ(List->SearchLen, 2);
    EXPECT_TRUE(Press(kbLeft));
    EXPECT_EQ(List->SearchPos, 1);
    EXPECT_EQ(List->SearchLen, 0);
}

TEST_F(MultiLineListTest, UnmatchedDigitAndEmptyBackspacePassOn)
{
    EXPECT_FALSE(Press('9')) << "a digit that matches nothing reaches the list viewer";
    EXPECT_EQ(List->Focused, 0);
    TEvent e{};
    e.What = evKeyDown;
    e.KeyCode = kbBack;
    List->HandleEvent(e);
    EXPECT_EQ(e.What, evKeyDown) << "left to the owner";
    // Moving the focus by hand starts a new search.
    Press('3');
    EXPECT_EQ(List->Focused, 3);
    Press(kbUp);
    EXPECT_EQ(List->SearchLen, 0);
}

TEST_F(MultiLineListTest, DataRecordAndDrawing)
{
    TMultiLineListRec rec{};
    List->GetData(&rec);
    // The record carries the list's own collection pointer, not a copy of the rows.
    EXPECT_EQ(rec.Rows, List->Rows);
    auto* rows = new TMultiLineCollection;
    auto* r = new TMultiLineRow;
    r->AddCell(3, QStringLiteral("A"));
    r->AddCell(3, QStringLiteral("B"));
    rows->Insert(r);
    // A row without cells must be accepted too, and it is the one focused by the record below.
    rows->Insert(new TMultiLineRow);
    rec = {rows, 1};
    List->SetData(&rec);
    EXPECT_EQ(List->Range, 2);
    EXPECT_EQ(List->Focused, 1);
    QString row;
    // Reading starts at column 2 because the list begins at column 1 and its text one cell further
    // in.
    for (int x = 2; x < 12; ++x)
        row += QChar(ScreenBuffer[2 * ScreenWidth + x].Char);
    EXPECT_TRUE(row.startsWith(QStringLiteral("A  │B"))) << row.toStdString();
}

// --- speed bar and clock ---

class BarsTest : public ProgramTest {
protected:
    void SetUp() override
    {
        RegisterMenusTypes();
        ProgramTest::SetUp();
    }
    void TearDown() override
    {
        // The clock test installs a function that refers to its own local variable, so the static
        // must be reset before another clock uses it.
        TClockView::Now = [] { return ::Now(); };
        ProgramTest::TearDown();
    }
};

TEST_F(BarsTest, SpeedBarLayoutAndDisabledButtons)
{
    auto* bar = new TSpeedBar(1, NewButton(QStringLiteral("Nowy"), 200,
                                           NewButton(QStringLiteral("Zapisz"), 201,
                                                     NewButton(QStringLiteral("Druk"), 202, nullptr))));
    App->Insert(bar);
    std::vector<TView*> parts;
    bar->ForEach([&](TView* v) { parts.push_back(v); });
    ASSERT_EQ(parts.size(), 5u) << "three buttons, two separators";
    // ForEach promises no left-to-right order here, so the parts are sorted by position. Buttons
    // are then at 0, 2 and 4, separators at 1 and 3.
    std::sort(parts.begin(), parts.end(), [](TView* a, TView* b) { return a->Origin.X < b->Origin.X; });
    auto* third = dynamic_cast<TSpeedButton*>(parts[4]);
    ASSERT_TRUE(third);
    // "Nowy" (4), a separator, "Zapisz" (6) and another separator fill the 12 cells before it.
    EXPECT_EQ(third->Origin.X, 12);
    EXPECT_EQ(third->Origin.X + third->Size.X, 80) << "the last reaches the right edge";
    EXPECT_TRUE(ScreenRow(1).startsWith(QStringLiteral("Nowy Zapisz Druk "))) << ScreenRow(1).toStdString();
    EXPECT_FALSE(bar->GetOption(ofSelectable));

    TView::DisableCommand(201);
    bar->Redraw();
    // A disabled button keeps its place but shows blanks: 1 + 6 + 1 = 8 between the two visible
    // names.
    EXPECT_TRUE(ScreenRow(1).startsWith(QStringLiteral("Nowy        Druk"))) << ScreenRow(1).toStdString();
    // A click on a disabled button puts nothing in the queue; on an enabled one its command.
    TEvent click{};
    click.What = evMouseDown;
    click.Buttons = mbLeftButton;
    // Column 6 lies within the disabled button, which covers columns 5 to 10. The click is still
    // consumed.
    click.Where = {6, 1};
    parts[2]->HandleEvent(click);
    EXPECT_EQ(click.What, evNothing);
    TEvent got{};
    App->GetEvent(got);
    EXPECT_NE(got.What, evCommand);
    click.What = evMouseDown;
    click.Where = {1, 1};
    parts[0]->HandleEvent(click);
    App->GetEvent(got);
    EXPECT_EQ(got.What, evCommand);
    EXPECT_EQ(got.Command, 200u);
    // Command states are shared by all views, so the command is enabled again for later tests.
    TView::EnableCommand(201);
}

TEST_F(BarsTest, ClockRedrawsOncePerMinute)
{
    auto* clock = new TClockView(TRect{{70, 0}, {75, 1}});
    App->Insert(clock);
    double now = EncodeDateTime(2026, 12, 18, 9, 5, 10, 0).Value;
    // The variable is captured by reference, so adding to it below moves the clock's time.
    TClockView::Now = [&] { return TDateTime(now); };
    clock->Update();
    EXPECT_EQ(ScreenRow(0).mid(70, 5), QStringLiteral("09:05"));
    // Within the minute: no redraw (the screen cell is overwritten to see it).
    ScreenBuffer[70].Char = u'X';
    // Time is counted in days, hence the division by 86400 seconds. 09:05:10 becomes 09:05:50, and
    // the next 20 seconds lead to 09:06:10.
    now += 40.0 / 86400;
    clock->Update();
    EXPECT_EQ(ScreenBuffer[70].Char, u'X');
    now += 20.0 / 86400;
    clock->Update();
    EXPECT_EQ(ScreenRow(0).mid(70, 5), QStringLiteral("09:06"));
}

}  // namespace
