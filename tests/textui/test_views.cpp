// Views, groups, windows, scroll bars, list viewers, the desktop and menus,
// on a memory console.

// The text-mode framework beside the platform's object model, as in the
// editor: the framework's names come from namespace tv.
#include "framework/HbExcept.h"
#include "platform/di/Container.h"
#include "textui/App.h"
#include "textui/Menus.h"

#include "ProgramFixture.h"

#include <QStringList>
#include <stdexcept>

namespace {

using tv::TEvent;
using tv::TObject;

// A program object over an 80x25 memory console.
class ViewsTest : public ProgramTest {
protected:
    void SetUp() override
    {
        RegisterMenusTypes();
        ProgramTest::SetUp();
    }
    void PushKey(uint16_t vk, uint16_t scan, char16_t ch = 0, uint32_t state = 0) { Key(vk, scan, ch, state); }
    // The window goes into the desktop in front of the earlier ones and becomes current. The
    // desktop holds it from then on, so tests do not free it. ofTileable lets Tile and Cascade
    // arrange it.
    TWindow* NewWindow(TRect r, int number)
    {
        auto* w = new TWindow(r, QStringLiteral("Okno %1").arg(number), number);
        w->Options |= ofTileable;
        DeskTop->Insert(w);
        return w;
    }
};

TEST_F(ViewsTest, WindowMovedFromTheKeyboard)
{
    TWindow* w = NewWindow(TRect{{10, 5}, {40, 15}}, 1);
    // DragView runs its own event loop until Enter or Esc, so the keys must already be queued when
    // this is called; without a closing key it would keep waiting.
    auto drag = [&] {
        TEvent e{};
        e.What = evCommand;
        e.Command = cmResize;
        w->DragView(e, w->DragMode | dmDragMove, DeskTop->GetExtent(), MinWinSize, DeskTop->Size);
    };
    for (int i = 0; i < 3; ++i)
        PushKey(VK_RIGHT, 0x4D, 0, ENHANCED_KEY);
    // Enter accepts the move: three steps right take the left edge from 10 to 13.
    PushKey(VK_RETURN, 0x1C, 0x0D);
    drag();
    EXPECT_EQ(w->Origin, (TPoint{13, 5}));
    EXPECT_FALSE(w->GetState(sfDragging));
    // Esc after moves puts the window back.
    PushKey(VK_RIGHT, 0x4D, 0, ENHANCED_KEY);
    // The two keys bring the window to 14,6 before Esc returns it to 13,5, the place where this
    // second drag began and not the one where the window was created.
    PushKey(VK_DOWN, 0x50, 0, ENHANCED_KEY);
    PushKey(VK_ESCAPE, 0x01, 0x1B);
    drag();
    EXPECT_EQ(w->Origin, (TPoint{13, 5}));
    EXPECT_EQ(w->Size, (TPoint{30, 10}));
}

TEST_F(ViewsTest, ActiveWindowFrameNumberAndShadow)
{
    // The window covers desktop rows 2 to 9, which are screen rows 3 to 10, and columns 10 to 39.
    // The positions checked below follow from that.
    NewWindow(TRect{{10, 2}, {40, 10}}, 3);
    const QString top = ScreenRow(3);  // the desktop starts on row 1
    EXPECT_TRUE(top.contains(QStringLiteral("╔═[■]"))) << top.toStdString();
    EXPECT_TRUE(top.contains(QStringLiteral(" Okno 3 "))) << top.toStdString();
    EXPECT_TRUE(top.contains(QStringLiteral("3═[↑]═╗"))) << top.toStdString();
    EXPECT_TRUE(ScreenRow(10).contains(QStringLiteral("╚"))) << ScreenRow(10).toStdString();
    // The shadow: two columns right of the window from its second row, and
    // the row under it shifted two columns; the pattern stays readable.
    const uint16_t desk = AttrAt(0, 5);
    // The shadow masks the attribute of what lies beneath and does not replace it. Columns 40 and
    // 41 are the first two right of the window, so 42 must be unchanged; below the window the
    // shadow begins at column 12, so 11 must be unchanged.
    EXPECT_EQ(AttrAt(40, 5), desk & ShadowAttr);
    EXPECT_EQ(AttrAt(41, 5), desk & ShadowAttr);
    EXPECT_EQ(AttrAt(42, 5), desk);
    EXPECT_EQ(AttrAt(40, 3), desk) << "not on the first row";
    EXPECT_EQ(AttrAt(12, 11), desk & ShadowAttr);
    EXPECT_EQ(AttrAt(11, 11), desk);
    // The screen buffer is one array in row order, so a cell is found at row times width plus
    // column.
    EXPECT_EQ(ScreenBuffer[11 * ScreenWidth + 12].Char, u'░');
}

TEST_F(ViewsTest, AltDigitSelectsTheNumberedWindow)
{
    TWindow* w1 = NewWindow(TRect{{0, 0}, {30, 10}}, 1);
    TWindow* w2 = NewWindow(TRect{{5, 2}, {35, 12}}, 2);
    TWindow* w3 = NewWindow(TRect{{10, 4}, {40, 14}}, 3);
    // The window inserted last is the current one, so the key below has to bring a different
    // window to the front.
    EXPECT_EQ(DeskTop->Current, w3);
    TEvent e{};
    e.What = evKeyDown;
    e.KeyCode = GetAltCode(u'2');
    App->HandleEvent(e);
    // A cleared event is the sign that the key was used; the unused Alt+7 below keeps its
    // evKeyDown.
    EXPECT_EQ(e.What, evNothing);
    EXPECT_EQ(DeskTop->Current, w2);
    EXPECT_TRUE(w2->GetState(sfActive));
    EXPECT_FALSE(w3->GetState(sfActive));
    // No window 7: the key stays for other handlers.
    e = TEvent{};
    e.What = evKeyDown;
    e.KeyCode = GetAltCode(u'7');
    App->HandleEvent(e);
    EXPECT_EQ(e.What, evKeyDown);
    (void)w1;
}

TEST(ScrollBar, IndicatorPosition)
{
    TScrollBar sb(TRect{{0, 0}, {1, 10}});
    // Adding 50, half the range, rounds to the nearest cell: 350 plus 50 gives 4, and the 1 skips
    // the arrow at the top. The maximum of 100 would give 7 plus 1, the last cell before the
    // bottom arrow.
    sb.SetParams(50, 0, 100, 9, 1);
    EXPECT_EQ(sb.GetPos(), 5);  // (50 * 7 + 50) div 100 + 1
    // An empty range would make the position formula divide by zero; the indicator stays on the
    // first cell after the arrow.
    sb.SetParams(0, 0, 0, 9, 1);
    EXPECT_EQ(sb.GetPos(), 1);
    sb.SetParams(150, 0, 100, 9, 1);
    EXPECT_EQ(sb.Value, 100);
    // The maximum is raised to 10 and the value must then fit the corrected range, so 5 becomes 10
    // as well.
    sb.SetParams(5, 10, 3, 9, 1);
    EXPECT_EQ(sb.Max, 10) << "a maximum below the minimum becomes the minimum";
    EXPECT_EQ(sb.Value, 10);
}

class TTextList : public TListViewer {
public:
    using TListViewer::TListViewer;
    QString GetText(int32_t item, int) override { return QStringLiteral("pozycja %1").arg(item); }
};

TEST(ListViewer, TopItemFollowsTheFocus)
{
    TTextList list(TRect{{0, 0}, {20, 10}}, 1, nullptr, nullptr);
    list.SetRange(25);
    // Ten rows are visible, so the list scrolls just far enough to show item 24 on the last row:
    // 24 - 10 + 1 = 15.
    list.FocusItem(24);
    EXPECT_EQ(list.TopItem, 15);
    // Item 3 lies above the visible part, so it becomes the top row.
    list.FocusItem(3);
    EXPECT_EQ(list.TopItem, 3);
    // FocusItemNum limits the number to the range: with 25 items, 99 ends on the last one, 24.
    list.FocusItemNum(99);
    EXPECT_EQ(list.Focused, 24);
    // Several columns shift whole columns.
    TTextList cols(TRect{{0, 0}, {40, 10}}, 2, nullptr, nullptr);
    cols.SetRange(45);
    // A column holds ten items, so item 25 lies in the column 20 to 29. That becomes the
    // right-hand column of the two, and the top item is the start of the column before it, 10.
    cols.FocusItem(25);
    EXPECT_EQ(cols.TopItem, 10);
}

// An owner that hands its views a fixed list of events, then a mouse-up.
class TScriptedGroup : public TGroup {
public:
    using TGroup::TGroup;
    // A view that tracks the mouse asks its owner for further events. The mouse-up after the last
    // scripted event ends that tracking; without it the loop would never finish.
    void GetEvent(TEvent& event) override
    {
        event = TEvent{};
        if (Script.empty()) {
            event.What = evMouseUp;
            return;
        }
        event = Script.front();
        Script.erase(Script.begin());
    }
    std::vector<TEvent> Script;
};

// Positions are relative to the list, so -1 and values at or beyond its width or height lie
// outside it.
struct TOutsideCase {
    const char* Name;
    int Columns;
    TPoint Down;     // where the button goes down (list co-ordinates)
    TPoint Outside;  // where the mouse is held afterwards
    int Moves;       // plain moves there before the auto-repeats
    int Autos;       // auto-repeat events there
    int Focused;     // the focused item at the end
};

class ListViewerOutside : public ::testing::TestWithParam<TOutsideCase> {};

// The mouse held outside a list of height 5 (20 items): only every fourth
// auto-repeat moves the focus one item, or one column, towards the mouse.
TEST_P(ListViewerOutside, OnlyEveryFourthAutoRepeatMoves)
{
    const TOutsideCase& c = GetParam();
    TScriptedGroup owner(TRect{{0, 0}, {60, 20}});
    // The list is 40 cells wide and 5 high. Its origin 10,5 is repeated in the lambda below, which
    // turns list positions into screen positions, so the two must change together.
    auto* list = new TTextList(TRect{{10, 5}, {50, 10}}, c.Columns, nullptr, nullptr);
    owner.Insert(list);
    list->SetRange(20);
    auto at = [](uint32_t what, TPoint local) {
        TEvent e{};
        e.What = what;
        e.Buttons = mbLeftButton;
        e.Where = {local.X + 10, local.Y + 5};
        return e;
    };
    for (int i = 0; i < c.Moves; ++i)
        owner.Script.push_back(at(evMouseMove, c.Outside));
    for (int i = 0; i < c.Autos; ++i)
        owner.Script.push_back(at(evMouseAuto, c.Outside));
    TEvent down = at(evMouseDown, c.Down);
    // The call returns only after the list has used up the script and received the mouse-up, so
    // the focus checked next is the final one.
    list->HandleEvent(down);
    EXPECT_EQ(list->Focused, c.Focused);
    EXPECT_EQ(down.What, evNothing);
}

// The press on row 2 focuses item 2, or item 7 in the second column (5 + 2). Eight auto-repeats
// make two steps: 2 to 4 below the list, 2 to 0 above it, 2 to 12 to the right, where a step is a
// column of 5. Seven make only one step and three make none. Plain moves do not count towards the
// four.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListViewerOutside,
    ::testing::Values(
        // One column: above and below scroll, beside does nothing.
        TOutsideCase{"BelowMovesOnly", 1, {3, 2}, {3, 5}, 6, 0, 2},
        TOutsideCase{"BelowEightAutos", 1, {3, 2}, {3, 7}, 3, 8, 4},
        TOutsideCase{"BelowSevenAutos", 1, {3, 2}, {3, 5}, 0, 7, 3},
        TOutsideCase{"AboveEightAutos", 1, {3, 2}, {3, -1}, 3, 8, 0},
        TOutsideCase{"RightOfOneColumn", 1, {3, 2}, {41, 2}, 0, 8, 2},
        TOutsideCase{"LeftOfOneColumn", 1, {3, 2}, {-1, 2}, 0, 8, 2},
        // Two columns of 20 cells: left and right move by a column, above and
        // below to the first and last item of the column.
        TOutsideCase{"RightMovesOnly", 2, {3, 2}, {41, 2}, 5, 0, 2},
        TOutsideCase{"RightEightAutos", 2, {3, 2}, {41, 2}, 2, 8, 12},
        TOutsideCase{"LeftFourAutos", 2, {23, 2}, {-1, 2}, 2, 4, 2},
        TOutsideCase{"BelowFourAutos", 2, {3, 2}, {3, 5}, 2, 4, 4},
        TOutsideCase{"AboveFourAutos", 2, {23, 2}, {23, -1}, 2, 4, 5},
        TOutsideCase{"AboveThreeAutos", 2, {23, 2}, {23, -1}, 0, 3, 7}),
    [](const ::testing::TestParamInfo<TOutsideCase>& info) { return std::string(info.param.Name); });

TEST_F(ViewsTest, TilingFiveWindows)
{
    // A desktop of its own, apart from the program's, so that only these five windows take part in
    // the tiling. The test frees it with its windows.
    auto* desk = new TDeskTop(TRect{{0, 0}, {80, 23}});
    std::vector<TWindow*> wins;
    for (int i = 1; i <= 5; ++i) {
        auto* w = new TWindow(TRect{{0, 0}, {20, 8}}, QString(), i);
        w->Options |= ofTileable;
        desk->Insert(w);
        wins.push_back(w);
    }
    desk->Tile(desk->GetExtent());
    // Two columns: the first of two rows, the second of three; the first
    // view in the list takes the last place.
    QStringList placed;
    for (TWindow* w : wins) {
        TRect r = w->GetBounds();
        placed << QStringLiteral("%1:%2,%3-%4,%5").arg(w->Number).arg(r.A.X).arg(r.A.Y).arg(r.B.X).arg(r.B.Y);
    }
    // Both columns are 40 wide. The 23 rows do not divide evenly, so each edge is rounded down:
    // 23/2 gives 11 in the first column, 23/3 and 46/3 give 7 and 15 in the second. Neighbours
    // share their edges, which leaves no gap and no overlap.
    EXPECT_EQ(placed.join(u' ').toStdString(),
              "1:0,0-40,11 2:0,11-40,23 3:40,0-80,7 4:40,7-80,15 5:40,15-80,23");
    desk->Free();
}

TEST_F(ViewsTest, CascadeAndZoom)
{
    TWindow* a = NewWindow(TRect{{0, 0}, {20, 8}}, 1);
    TWindow* b = NewWindow(TRect{{0, 0}, {20, 8}}, 2);
    DeskTop->Cascade(DeskTop->GetExtent());
    // Each window is set one cell further right and down than the one behind it; the window
    // inserted first is at the back and stays at 0,0.
    EXPECT_EQ(b->Origin, (TPoint{1, 1})) << "the front window moves furthest";
    EXPECT_EQ(a->Origin, (TPoint{0, 0}));
    // The first Zoom fills the desktop and the next one goes back to ZoomRect, so changing
    // ZoomRect in between decides where the window lands.
    b->Zoom();
    EXPECT_EQ(b->Size, DeskTop->Size);
    b->ZoomRect = TRect{{70, 20}, {100, 40}};  // partly outside the desktop
    b->Zoom();
    // The size of 30 by 20 is kept and the window is pushed back inside the 80 by 23 desktop: 80 -
    // 30 = 50 and 23 - 20 = 3.
    EXPECT_EQ(b->GetBounds(), (TRect{{50, 3}, {80, 23}}));
}

TEST(Menu, StoredAndLoadedAgain)
{
    RegisterMenusTypes();
    // The calls nest from the inside out, as each item takes its successor as the last argument.
    // The result is a submenu of three entries, one of them a separator, followed by a plain item.
    TMenu* menu = NewMenu(NewSubMenu(QStringLiteral("~P~lik"), 7,
                                     NewMenu(NewItem(QStringLiteral("~O~twórz"), QStringLiteral("F3"), kbF10 - 0x70000, 1101, 12,
                                                     NewLine(NewItem(QStringLiteral("~K~oniec"), QStringLiteral("Alt+X"), 0, cmQuit, 0)))),
                                     NewItem(QStringLiteral("~T~ile"), QString(), 0, cmTile, 25)));
    auto* bar = new TMenuBar(TRect{{0, 0}, {80, 1}}, menu);
    TMemoryStream s;
    StreamPutObject(s, bar);
    // Freeing the bar leaves the menu alive: it is still compared below and disposed of at the end
    // by the test.
    bar->Free();
    s.SetPosition(0);
    auto* back = dynamic_cast<TMenuBar*>(StreamGetObject(s));
    ASSERT_NE(back, nullptr);
    auto dump = [](TMenu* m) {
        QStringList out;
        std::function<void(TMenu*, int)> walk = [&](TMenu* mm, int level) {
            for (TMenuItem* p = mm->Items; p; p = p->Next) {
                out << QStringLiteral("%1%2|%3|%4|%5|%6|%7").arg(QString(level, u'>'), p->Name).arg(p->Command)
                           .arg(p->KeyCode, 0, 16).arg(p->HelpCtx).arg(p->Param).arg(p->ShortCut, 0, 16);
                // A separator also has command 0, so the submenu pointer must be checked as well
                // before descending.
                if (p->Command == 0 && p->SubMenu)
                    walk(p->SubMenu, level + 1);
            }
        };
        walk(m, 0);
        return out.join(u'\n').toStdString();
    };
    // The comparison with the original shows that nothing was lost on the way; the literal text
    // after it also fixes the values themselves, which two equally wrong menus would not reveal.
    // The fields are name, command, key, help context, parameter and shortcut, with a > for each
    // level.
    EXPECT_EQ(dump(back->Menu), dump(menu));
    EXPECT_EQ(dump(back->Menu),
              "~P~lik|0|0|7||0\n"
              ">~O~twórz|1101|3d0000|12|F3|0\n"
              ">|0|0|0||0\n"
              ">~K~oniec|1|0|0|Alt+X|8058\n"
              "~T~ile|25|0|25||0");
    // This item was created with key code 0, so only the shortcut derived from "Alt+X" can match;
    // it is the 8058 in the dump, whose low byte 0x58 is the letter X.
    EXPECT_EQ(back->HotKey(0, 'X', kbLeftAlt)->Command, cmQuit) << "shortcut from the parameter text";
    back->Free();
    DisposeMenu(menu);
}

TEST(Menu, FindItemHotKeyAndDelete)
{
    TMenu* menu = NewMenu(NewItem(QStringLiteral("~N~owy"), QString(), kbF10, 100, 0,
                                  NewItem(QStringLiteral("Bez litery"), QString(), 0, 101, 0)));
    TMenuBar bar(TRect{{0, 0}, {80, 1}}, menu);
    // The hot letter is found whatever its case: a small n matches the capital in "~N~owy".
    EXPECT_EQ(bar.FindItem(u'n'), menu->Items);
    EXPECT_EQ(bar.FindItem(u'b'), nullptr) << "no ~ no hot letter";
    EXPECT_EQ(bar.HotKey(kbF10), menu->Items);
    // An item without a hot letter can still be reached by its command.
    EXPECT_EQ(bar.FindItemByCommand(101)->Name, QStringLiteral("Bez litery"));
    TMenuItem stray;
    // Deleting an item that is not in the menu raises an error and does not pass silently.
    EXPECT_THROW(bar.DeleteItem(&stray), EListError);
    // Removing the first item has to move the head of the list, so command 101 is first
    // afterwards.
    bar.DeleteItem(menu->Items);
    EXPECT_EQ(menu->Items->Command, 101u);
    DisposeMenu(menu);
}

// An item of the bar is drawn and can be hit only when its start plus its
// name plus the two blanks lies before the bar's right edge: "Okno" starts at
// column 15 and needs a bar of 22 columns.
TEST_F(ViewsTest, MenuBarItemsThatDoNotFitAreNeitherDrawnNorHit)
{
    // Items start at column 1 and each takes its name plus two blanks: Plik 1 to 6, Edycja 7 to
    // 14, Okno 15 to 20. Okno thus ends at 15 + 6 = 21, which is not before an edge of 21 but is
    // before one of 22.
    for (const auto& [width, fits] : {std::pair{21, false}, std::pair{22, true}, std::pair{40, true}}) {
        TMenu* menu = NewMenu(NewItem(QStringLiteral("~P~lik"), QString(), 0, 100, 0,
                                      NewItem(QStringLiteral("~E~dycja"), QString(), 0, 101, 0,
                                              NewItem(QStringLiteral("~O~kno"), QString(), 0, 102, 0))));
        auto* bar = new TMenuBar(TRect{{0, 0}, {width, 1}}, menu);
        App->Insert(bar);
        bar->DrawView();
        // The screen row is wider than the bar, so the cells beyond it are cut off before
        // searching for the name.
        const QString row = ScreenRow(0).left(width);
        EXPECT_EQ(row.contains(QStringLiteral("Okno")), fits) << width << ": " << row.toStdString();
        EXPECT_TRUE(row.startsWith(QStringLiteral("  Plik  Edycja "))) << row.toStdString();
        TMenuItem* okno = menu->Items->Next->Next;
        // Drawing and hit testing must agree, or a click could choose an item nobody sees. Column
        // 16 is the first letter of Okno, after its leading blank, and column 8 that of Edycja.
        EXPECT_EQ(bar->GetItemRect(okno).Contains({16, 0}), fits) << width;
        EXPECT_TRUE(bar->GetItemRect(menu->Items->Next).Contains({8, 0}));
        // The bar refers to the menu, so it goes first. Removing it also clears the top row of the
        // program for the next width.
        bar->Free();
        DisposeMenu(menu);
    }
}

TEST_F(ViewsTest, StatusLineKeysBecomeCommands)
{
    // The definition covers the help contexts 0 to 0xFFFF, so these keys apply wherever the
    // program happens to be.
    auto* line = new TStatusLine(TRect{{0, 24}, {80, 25}},
                                 NewStatusDef(0, 0xFFFF, NewStatusKey(QStringLiteral("~Alt+X~ Koniec"), GetAltCode(u'X'), cmQuit,
                                                                      NewStatusKey(QStringLiteral("~F5~ Zoom"), 0x003F0000, cmZoom))));
    App->Insert(line);
    line->DrawView();
    EXPECT_TRUE(ScreenRow(24).startsWith(QStringLiteral("Alt+X Koniec F5 Zoom"))) << ScreenRow(24).toStdString();
    TEvent e{};
    e.What = evKeyDown;
    e.KeyCode = GetAltCode(u'X');
    line->HandleEvent(e);
    // The key event is rewritten in place into a command event and not cleared, so whoever handles
    // the event next sees the command.
    EXPECT_EQ(e.What, evCommand);
    EXPECT_EQ(e.Command, cmQuit);
    // A disabled command: drawn in the disabled colour, the key does nothing.
    EXPECT_FALSE(TView::CommandEnabled(cmZoom));
    // Column 6 is the K of Koniec, the first character after the highlighted "Alt+X" and a blank.
    // The array counts from 0, so palette entry 2 has index 1.
    EXPECT_EQ(AttrAt(6, 24), uint8_t(DefaultAppPalette(apColor)[1])) << "normal: application entry 2";
    // Column 13 is the F of "F5". It is marked as a highlight, but the disabled colour takes
    // precedence.
    EXPECT_EQ(AttrAt(13, 24), uint8_t(DefaultAppPalette(apColor)[2])) << "disabled: application entry 3";
    e = TEvent{};
    e.What = evKeyDown;
    e.KeyCode = 0x003F0000;
    line->HandleEvent(e);
    EXPECT_EQ(e.What, evKeyDown);
    line->Free();
}

// A view that raises inside its modal loop.
class TFailing : public TView {
public:
    using TView::TView;
    // The command is disabled before the throw, so the caller has something to undo: ExecView must
    // restore the command set on the exception path as well.
    uint32_t Execute() override
    {
        DisableCommand(cmQuit);
        throw std::runtime_error("w pętli");
    }
};

TEST_F(ViewsTest, ExecViewRestoresAfterAnExceptionAndMessage)
{
    TWindow* w = NewWindow(TRect{{0, 0}, {30, 10}}, 1);
    TCommandSet before;
    TView::GetCommands(before);
    auto* v = new TFailing(TRect{{0, 0}, {5, 5}});
    EXPECT_THROW(DeskTop->ExecView(v), std::runtime_error);
    TCommandSet after;
    TView::GetCommands(after);
    EXPECT_TRUE(after == before);
    EXPECT_TRUE(TView::CommandEnabled(cmQuit));
    EXPECT_EQ(DeskTop->Current, w);
    // ExecView takes the view out of the desktop again but does not delete it, so the test can
    // still read it here and has to free it.
    EXPECT_EQ(v->Owner, nullptr);
    EXPECT_EQ(TheTopView, nullptr);
    v->Free();

    // Message: nil when nobody handles it, the handler when one does.
    TView plain(TRect{{0, 0}, {1, 1}});
    EXPECT_EQ(Message(&plain, evBroadcast, 999, nullptr), nullptr);
    // A missing receiver counts as nobody having handled the message.
    EXPECT_EQ(Message(nullptr, evCommand, cmClose, nullptr), nullptr);
    // The window number travels as the pointer value itself, not as an address to read from.
    // Window 1 recognises it, handles the event and is returned as the handler.
    EXPECT_EQ(Message(DeskTop, evBroadcast, cmSelectWindowNum, reinterpret_cast<void*>(intptr_t(1))), w);
}

TEST_F(ViewsTest, ExceptionsInsideTheLoopAreReportedAndTheLoopGoesOn)
{
    class TThrowing : public TView {
    public:
        // The view asks for broadcasts through its event mask, so that the group passes them on to
        // it.
        explicit TThrowing(const TRect& r) : TView(r) { EventMask |= evBroadcast; }
        void HandleEvent(TEvent& event) override
        {
            if (event.What == evBroadcast && event.Command == 2000)
                throw EConvertError(QStringLiteral("zła wartość"));
        }
    };
    std::vector<std::string> shown;
    // The lambda refers to the local vector, so the hook must be reset before this test returns.
    ExceptionDisplay = [&](const std::exception& e) { shown.push_back(e.what()); };
    DeskTop->Insert(new TThrowing(TRect{{0, 0}, {1, 1}}));
    TEvent e{};
    e.What = evBroadcast;
    e.Command = 2000;
    App->PutEvent(e);
    e.What = evCommand;
    e.Command = cmQuit;
    TEvent quit = e;
    // The quit command follows once the failing event is done.
    class TQuitAfter : public TView {
    public:
        // The event is copied into the view, so it does not depend on the local variable while the
        // loop runs.
        TQuitAfter(TEvent q) : TView(TRect{{0, 0}, {0, 0}}), Q(q) { EventMask = evBroadcast; }
        void HandleEvent(TEvent& ev) override
        {
            // The broadcast about a changed command set comes from the idle step, which is reached
            // only after the failing event has been dealt with. So quitting at this point proves
            // that the loop survived the exception.
            if (ev.What == evBroadcast && ev.Command == cmCommandSetChanged)
                PutEvent(Q);
        }
        TEvent Q;
    };
    App->Insert(new TQuitAfter(quit));
    TView::DisableCommand(250);  // raises the changed flag: the idle step broadcasts
    // Had the exception left the loop, Execute would not have returned cmQuit; the single report
    // shows that the event was not delivered again.
    EXPECT_EQ(App->Execute(), cmQuit);
    EXPECT_EQ(shown.size(), 1u);
    ExceptionDisplay = nullptr;
    // The command set is shared by all views and outlives the test, so the command disabled above
    // is enabled again.
    TView::EnableCommand(250);
}

TEST_F(ViewsTest, GetColorOutsideThePaletteIsTheErrorAttribute)
{
    class TBare : public TView {
    public:
        using TView::TView;
        const TPalette* GetPalette() const override
        {
            static const TPalette p("\x01\x02", 2);
            return &p;
        }
    };
    auto* g = new TGroup(TRect{{0, 0}, {10, 10}});
    App->Insert(g);
    class TShort : public TView {
    public:
        using TView::TView;
    };
    auto* v = new TShort(TRect{{0, 0}, {1, 1}});
    g->Insert(v);
    // Neither the view nor its group overrides the palette, so the index reaches the application
    // palette unchanged. Entries count from 1: index 0 is therefore an error too, and index 1
    // reads the first byte.
    EXPECT_EQ(v->GetColor(200), ErrorAttr) << "beyond the application palette";
    EXPECT_EQ(v->GetColor(0), ErrorAttr);
    EXPECT_EQ(v->GetColor(1), DefaultAppPalette(apColor)[0]);
    g->Free();
}

TEST_F(ViewsTest, MouseDownOnANonSelectableViewIsNotConsumed)
{
    TView v(TRect{{0, 0}, {5, 5}});
    TEvent e{};
    e.What = evMouseDown;
    // A plain TView is not selectable, so the press does not select it and the event stays
    // available to others.
    v.HandleEvent(e);
    EXPECT_EQ(e.What, evMouseDown);
    // Makes sure the command is disabled beforehand, whatever its state was. The flag is cleared
    // after that, so only the second call could set it.
    TView::DisableCommand(cmZoom);
    const bool before = CommandSetChanged;
    CommandSetChanged = false;
    TView::DisableCommand(cmZoom);
    EXPECT_FALSE(CommandSetChanged) << "disabling a disabled command changes nothing";
    // The flag is global, so a change still waiting to be broadcast must not get lost here.
    CommandSetChanged = before;
}

TEST_F(ViewsTest, GroupStoredAndLoadedWithPeerPointers)
{
    auto* w = new TWindow(TRect{{1, 1}, {41, 13}}, QStringLiteral("Lista"), 4);
    // The bar is created inside the window, and the list below only points to it. This is the link
    // between neighbours that storage has to rebuild.
    TScrollBar* sb = w->StandardScrollBar(sbVertical | sbHandleKeyboard);
    auto* list = new TListViewer(TRect{{1, 1}, {39, 11}}, 1, nullptr, sb);
    w->Insert(list);
    TMemoryStream s;
    StreamPutObject(s, w);
    // The original is gone before loading, so the restored pointers cannot be taken from it.
    w->Free();
    s.SetPosition(0);
    auto* back = dynamic_cast<TWindow*>(StreamGetObject(s));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Title, QStringLiteral("Lista"));
    EXPECT_EQ(back->Number, 4);
    ASSERT_NE(back->Frame, nullptr);
    // The list was inserted last and is therefore the front view; loading must keep that order.
    auto* l2 = dynamic_cast<TListViewer*>(back->First());
    ASSERT_NE(l2, nullptr);
    ASSERT_NE(l2->VScrollBar, nullptr);
    // The loaded list must point to the scroll bar inside the loaded window, not to a detached
    // second copy.
    EXPECT_EQ(l2->VScrollBar->Owner, back);
    EXPECT_EQ(back->Current, l2);
    back->Free();
}

// Focused events: pre-processing views, then the current view, then
// post-processing views, front to back; a handled event stops there.
TEST_F(ViewsTest, FocusedEventsInThreePhases)
{
    class TRecorder : public TView {
    public:
        TRecorder(const TRect& r, QString name, QStringList& log, bool handle)
            : TView(r), Name(std::move(name)), Log(log), Handle(handle)
        {
        }
        void HandleEvent(TEvent& event) override
        {
            // Other events, such as those caused by inserting and selecting views, are kept out of
            // the log.
            if (event.What != evKeyDown)
                return;
            Log << Name;
            if (Handle)
                ClearEvent(event);
        }
        QString Name;
        QStringList& Log;
        bool Handle;
    };
    QStringList log;
    auto* g = new TGroup(TRect{{0, 0}, {40, 10}});
    auto* post = new TRecorder(TRect{{0, 0}, {1, 1}}, "post", log, false);
    post->Options |= ofPostProcess;
    auto* focused = new TRecorder(TRect{{0, 1}, {1, 2}}, "focused", log, false);
    focused->Options |= ofSelectable;
    auto* pre = new TRecorder(TRect{{0, 2}, {1, 3}}, "pre", log, false);
    pre->Options |= ofPreProcess;
    g->Insert(post);
    g->Insert(focused);
    g->Insert(pre);
    // Only a selectable view can become current. The other two receive keys solely because of
    // their pre-process and post-process options.
    focused->Select();
    DeskTop->Insert(g);
    TEvent e{};
    e.What = evKeyDown;
    e.KeyCode = kbEnter;
    g->HandleEvent(e);
    EXPECT_EQ(log.join(u' ').toStdString(), "pre focused post");
    log.clear();
    pre->Handle = true;
    e.What = evKeyDown;
    g->HandleEvent(e);
    EXPECT_EQ(log.join(u' ').toStdString(), "pre") << "a handled key is not seen by later views";

    // Valid(cmReleasedFocus) asks only a current view with ofValidate.
    class TRefusing : public TView {
    public:
        using TView::TView;
        bool Valid(uint32_t) override { return false; }
    };
    auto* refusing = new TRefusing(TRect{{5, 5}, {6, 6}});
    refusing->Options |= ofSelectable;
    g->Insert(refusing);
    refusing->Select();
    // The view refuses everything, but without ofValidate it is not asked when the focus leaves.
    // cmClose does ask it, so the group refuses to close.
    EXPECT_TRUE(g->Valid(cmReleasedFocus));
    EXPECT_FALSE(g->Valid(cmClose));
    refusing->Options |= ofValidate;
    EXPECT_FALSE(g->Valid(cmReleasedFocus));
}

TEST_F(ViewsTest, MouseDownOnAPassiveViewGoesToTheViewBehind)
{
    class TClicked : public TView {
    public:
        using TView::TView;
        void HandleEvent(TEvent& event) override
        {
            if (event.What == evMouseDown) {
                ++Clicks;
                ClearEvent(event);
            }
        }
        int Clicks = 0;
    };
    auto* g = new TGroup(TRect{{0, 0}, {20, 10}});
    auto* behind = new TClicked(TRect{{0, 0}, {10, 5}});
    // Covers exactly the same area and is inserted later, so it lies in front and would normally
    // get the click.
    auto* front = new TClicked(TRect{{0, 0}, {10, 5}});
    g->Insert(behind);
    g->Insert(front);
    DeskTop->Insert(g);
    front->SetState(sfPassive, true);
    TEvent e{};
    e.What = evMouseDown;
    // The group expects screen co-ordinates, so the local point 2,2, which both views cover, is
    // converted first.
    e.Where = g->MakeGlobal(TPoint{2, 2});
    g->HandleEvent(e);
    EXPECT_EQ(front->Clicks, 0);
    EXPECT_EQ(behind->Clicks, 1);
}

TEST_F(ViewsTest, ExecuteDialogCancelledLeavesTheData)
{
    class TDataDialog : public TGroup {
    public:
        TDataDialog(uint32_t result) : TGroup(TRect{{0, 0}, {20, 5}}), Result(result) {}
        // Returns the prepared result at once without a modal loop, so no events need to be
        // queued.
        uint32_t Execute() override { return Result; }
        // Must match the size of the record: the four bytes are copied with no terminator, which
        // is why the checks pass an explicit length.
        int32_t DataSize() override { return 4; }
        void GetData(void* rec) override { std::memcpy(rec, "nowe", 4); }
        void SetData(const void* rec) override { std::memcpy(Seen, rec, 4); }
        uint32_t Result;
        char Seen[4] = {};
    };
    char data[4] = {'s', 't', 'a', 'r'};
    // GetData would write "nowe" into the record; after cmCancel it must not be called, so "star"
    // remains. With cmOK the same dialog overwrites it.
    EXPECT_EQ(App->ExecuteDialog(new TDataDialog(cmCancel), data), cmCancel);
    EXPECT_EQ(QByteArray(data, 4), QByteArray("star"));
    EXPECT_EQ(App->ExecuteDialog(new TDataDialog(cmOK), data), cmOK);
    EXPECT_EQ(QByteArray(data, 4), QByteArray("nowe"));
    EXPECT_EQ(DeskTop->IndexOf(DeskTop->Current), DeskTop->Current ? 1 : 0);
}

TEST_F(ViewsTest, ConsoleCloseEndsTheLoopThroughQuit)
{
    // The close event counts as handled and leaves a quit request behind, which lets the following
    // Execute end although no key or command was queued.
    EXPECT_TRUE(DispatchConsoleCtrlEvent(CTRL_CLOSE_EVENT));
    EXPECT_EQ(App->Execute(), cmQuit);
}

// Framework exceptions and out-of-memory are shown; any other goes to the
// registered exception controller.
TEST_F(ViewsTest, ExceptionControllerTakesForeignExceptions)
{
    class TControler : public TInterfacedObject, public ITvExceptionControler {
        HB_CLASS(TControler, TInterfacedObject)
    public:
        HB_INTERFACED_OBJECT_METHODS
        explicit TControler(QStringList& log) : Log(log) {}
        void HandleException(const std::exception& e) override { Log << QStringLiteral("controler: %1").arg(e.what()); }
        QStringList& Log;
    };
    QStringList log;
    GlobalContainer().RegisterInstance<ITvExceptionControler>(IPtr<ITvExceptionControler>(new TControler(log)));
    ExceptionDisplay = [&](const std::exception& e) { log << QStringLiteral("box: %1").arg(e.what()); };
    // With a controller registered, EConvertError goes there and not to the display. Without one
    // it reaches ExceptionDisplay, as in ExceptionsInsideTheLoopAreReportedAndTheLoopGoesOn.
    DeskTop->HandleException(EConvertError(QStringLiteral("obca")));
    DeskTop->HandleException(HbException(QStringLiteral("nasza")));
    DeskTop->HandleException(std::bad_alloc());
    // EAbort ends an operation silently: it appears in neither channel, so the log has three
    // entries for four exceptions.
    DeskTop->HandleException(EAbort(QStringLiteral("cicho")));
    EXPECT_EQ(log.join(u'|').toStdString(), "controler: obca|box: nasza|box: Out of memory");
    ExceptionDisplay = nullptr;
    // The controller holds a reference to the local log, so it must leave the global container
    // before this test returns.
    GlobalContainer().Clear();
}

TEST(CommandExecutor, RunsTheRegisteredProcess)
{
    class TCount : public TInterfacedObject, public IHbAsceticProcess {
        HB_CLASS(TCount, TInterfacedObject)
    public:
        HB_INTERFACED_OBJECT_METHODS
        void Execute() override { ++Runs; }
        int Runs = 0;
    };
    IPtr<ITvCommandExecutor> ex(new TTvCommandExecutor);
    // The plain pointer is kept to read the counter, which the interface does not offer. The smart
    // pointer made from it keeps the object alive until the end.
    auto* count = new TCount;
    IPtr<IHbAsceticProcess> p(count);
    // An unregistered command gives false and raises no error, so a caller can pass the command on
    // elsewhere.
    EXPECT_FALSE(ex->Execute(2001));
    ex->Add(2001, p);
    EXPECT_TRUE(ex->Execute(2001));
    EXPECT_EQ(count->Runs, 1);
}

TEST(ViewGeometry, GrowingWidthIsCapped)
{
    TGroup owner(TRect{{0, 0}, {2000, 10}});
    auto* v = new TView(TRect{{0, 0}, {500, 5}});
    owner.Insert(v);
    v->GrowMode = gfGrowHiX;
    TRect r;
    // The right edge follows the owner's growth: 500 + 1500 would make the view 2000 wide, and the
    // cap reduces that to 1024. The result goes into r only; the view itself keeps its bounds.
    v->CalcBounds(r, TPoint{1500, 0});
    EXPECT_EQ(r.B.X - r.A.X, 1024);
    TGroup empty(TRect{{0, 0}, {0, 5}});
    // A group without any width has no cell to show, so it is not exposed even though its height
    // is 5.
    EXPECT_FALSE(empty.Exposed());
    owner.Done();
}

}  // namespace
