// The console layer: key translation, the update pass, screen size and the
// screen buffer transfer.

#include "TextuiFixture.h"

namespace {

// Short names for the console's control key flags. They are single bits, so the tests OR them to
// hold several modifiers at once, as in LC | LA | EN.
const uint32_t LA = LEFT_ALT_PRESSED, RA = RIGHT_ALT_PRESSED, LC = LEFT_CTRL_PRESSED, SH = SHIFT_PRESSED,
               EN = ENHANCED_KEY;

// One row: the scan code, character and modifier flags passed to TranslateKeyCode, and the code it
// must return. In the plain Enter row the result is simply the scan code in the high word and the
// character in the low word: 0x1C and 0x0D give 0x001C000D.
struct TTranslateCase {
    const char* Name;
    uint8_t Scan;
    char16_t Char;
    uint32_t State;
    uint32_t Code;
};

TEST(TranslateKeyCode, Table)
{
    // Several rows settle which modifier wins. Ctrl beats Alt, so Ctrl+Alt+Home gives 0x0077 and
    // not the 0x0097 of Alt+Home. Right Alt with Ctrl keeps its character (0x0105), while left Alt
    // with X drops it. A result of 0 means that the key yields no code at all.
    const TTranslateCase cases[] = {
        {"Shift+Tab", 0x0F, 9, SH, 0x000F0000},
        {"Alt+F1", 0x3B, 0, LA, 0x00680000},
        {"F11", 0x57, 0, 0, 0x00850000},
        {"Shift+F1", 0x3B, 0, SH, 0x00540000},
        {"Ctrl+F12", 0x58, 0, LC, 0x008A0000},
        {"keypad Enter", 0x1C, 0x0D, EN, 0x00E0000D},
        {"Enter", 0x1C, 0x0D, 0, 0x001C000D},
        {"Alt+Enter", 0x1C, 0x0D, LA, 0x00A60000},
        {"Ctrl+Q", 0x10, 0x11, LC, 0x00100011},
        {"Ctrl+Home with Alt held too", 0x47, 0, LC | LA | EN, 0x00770000},
        {"Alt+Home", 0x47, 0, LA | EN, 0x00970000},
        {"Ctrl+Ins", 0x52, 0, LC | EN, 0x00920000},
        {"Caps Lock", 0x3A, 0, 0, 0},
        {"Alt+1", 0x02, u'1', LA, 0x00780000},
        {"Alt+equals", 0x0D, u'=', LA, 0x00830000},
        {"Ctrl+1", 0x02, 0, LC, 0x00020000},
        {"Alt+X", 0x2D, u'x', LA, 0x002D0000},
        {"Alt+slash", 0x35, u'/', LA, 0x00A40000},
        {"Ctrl+keypad star", 0x37, 0, LC, 0x00960000},
        {"AltGr+a (right Alt and Ctrl)", 0x1E, 0x0105, RA | LC, 0x001E0105},
        {"character 0xF0 under right Alt", 0x1E, 0xF0, RA, 0x001E0000},
        {"gray key reported with 0xE0", 0x48, 0xE0, EN, 0x00480000},
        {"Ctrl+letter without character", 0x1E, 0, LC, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TranslateKeyCode(c.Scan, c.Char, c.State), c.Code) << c.Name;
}

TEST(ShiftState, FromControlKeyState)
{
    // The shift flag does not tell left from right, so both low bits are set. Ctrl and Alt have a
    // common bit (0x0004, 0x0008) for either side, and the left key adds a second one (0x0100,
    // 0x0200).
    EXPECT_EQ(ShiftStateOf(SH), 0x0003);
    EXPECT_EQ(ShiftStateOf(LC), 0x0104);
    EXPECT_EQ(ShiftStateOf(RIGHT_CTRL_PRESSED), 0x0004);
    EXPECT_EQ(ShiftStateOf(LA), 0x0208);
    EXPECT_EQ(ShiftStateOf(RA), 0x0008);
    EXPECT_EQ(ShiftStateOf(SCROLLLOCK_ON | NUMLOCK_ON | CAPSLOCK_ON), 0x0070);
}

class UpdatePass : public TextuiTest {};

TEST_F(UpdatePass, AltWithKeypadDigitsGivesOneCharacterOnRelease)
{
    // Digits typed while Alt is down build up a decimal number, 6 * 10 + 5 = 65, which is queued
    // as a character only when Alt is released.
    Key(VK_MENU, 0x38, 0, LA);
    Key(VK_NUMPAD0 + 6, 0x4D, 0, LA);
    Key(VK_NUMPAD0 + 5, 0x4C, 0, LA);
    EXPECT_TRUE(TakeKeys().empty()) << "the digits queue nothing";
    Key(VK_MENU, 0x38, 0, 0, false);
    auto keys = TakeKeys();
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].Code, 65u);
}

TEST_F(UpdatePass, AltCodeWrapsAt256)
{
    // 260 keeps only its low byte: 260 - 256 = 4. The three digits share one scan code here, so
    // the digit's value has to come from the virtual key.
    Key(VK_MENU, 0x38, 0, LA);
    for (int d : {2, 6, 0})
        Key(VK_NUMPAD0 + d, 0x50, 0, LA);
    Key(VK_MENU, 0x38, 0, 0, false);
    auto keys = TakeKeys();
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].Code, 4u);
}

TEST_F(UpdatePass, AnotherKeyClearsTheAltCode)
{
    // The pending 7 must be dropped when Alt+X arrives. Otherwise releasing Alt would queue a
    // second key, with code 7, after the X.
    Key(VK_NUMPAD0 + 7, 0x47, 0, LA);
    Key('X', 0x2D, u'x', LA);
    Key(VK_MENU, 0x38, 0, 0, false);
    auto keys = TakeKeys();
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].Code, 0x002D0000u);
}

TEST_F(UpdatePass, ShiftAloneQueuesNothingButSetsTheShiftState)
{
    Key(VK_SHIFT, 0x2A, 0, SH);
    EXPECT_TRUE(TakeKeys().empty());
    EXPECT_EQ(SysTVGetShiftState(), 0x0003);
}

TEST_F(UpdatePass, KeyTranslatingToZeroEndsThePass)
{
    // A false return does not prove that the console input is empty: a key that translates to zero
    // is consumed and stops the pass, leaving the A unread until the next call.
    Key(VK_CAPITAL, 0x3A, 0, 0);
    Key('A', 0x1E, u'a', 0);
    TSysKeyRec r;
    EXPECT_FALSE(SysTVGetKeyEvent(r)) << "Caps Lock ends the pass";
    ASSERT_TRUE(SysTVGetKeyEvent(r)) << "the key behind it comes on the next pass";
    EXPECT_EQ(r.Code, 0x001E0061u);
    EXPECT_EQ(r.VirtualKey, 'A');
}

TEST_F(UpdatePass, KeyQueueHoldsSixteenAndTheRestWaitsInTheConsole)
{
    // One update pass moves 16 of the 20 keys and leaves 4 in the console. Emptying the queue
    // makes room for them, so no key is lost.
    for (int i = 0; i < 20; ++i)
        Key('A', 0x1E, u'a', 0);
    KbdUpdateEventQueues();
    EXPECT_EQ(Con->PendingInput(), 4);
    EXPECT_EQ(TakeKeys().size(), 20u);
}

TEST_F(UpdatePass, WheelAndButtons)
{
    // A fixed tick count makes the record's Time predictable.
    Con->SetTickCount(1234);
    // The wheel delta travels in the high word of the button state. It comes out with its sign
    // reversed and with Buttons set to 3, the same value as left and right pressed together; a
    // reader has to look at Wheel to tell them apart.
    Mouse(3, 4, uint32_t(WHEEL_DELTA) << 16, MOUSE_WHEELED);  // away from the user
    Mouse(3, 4, FROM_LEFT_1ST_BUTTON_PRESSED | RIGHTMOST_BUTTON_PRESSED);
    Mouse(3, 4, FROM_LEFT_2ND_BUTTON_PRESSED);  // the middle button is not seen
    TSysMouseRec m;
    ASSERT_TRUE(SysTVGetMouseEvent(m));
    EXPECT_EQ(m.Buttons, 3);
    EXPECT_EQ(int(m.Wheel), -WHEEL_DELTA);  // a copy: the record is packed
    EXPECT_EQ(m.X, 3);
    EXPECT_EQ(m.Time, 1234u);
    ASSERT_TRUE(SysTVGetMouseEvent(m));
    EXPECT_EQ(m.Buttons, 3) << "both buttons are not told from a wheel";
    ASSERT_TRUE(SysTVGetMouseEvent(m));
    EXPECT_EQ(m.Buttons, 0);
}

TEST_F(UpdatePass, MouseQueueDropsRecordsBeyondSixteen)
{
    // Unlike keys, surplus mouse records are read from the console and thrown away. The oldest
    // survive: X runs from 0 to 15, and the moves to 16..19 are gone.
    for (int i = 0; i < 20; ++i)
        Mouse(i, 0, 0, MOUSE_MOVED);
    KbdUpdateEventQueues();
    TSysMouseRec m;
    int n = 0;
    int lastX = -1;
    // The limit of 40 ends the loop even if the queue never reports itself empty.
    while (SysTVGetMouseEvent(m) && n < 40) {
        ++n;
        lastX = m.X;
    }
    EXPECT_EQ(n, 16);
    EXPECT_EQ(lastX, 15);
}

TEST_F(UpdatePass, TerminalResizeIsReported)
{
    EXPECT_FALSE(SysTVScreenResized());
    Con->SimulateResize({100, 40});
    KbdUpdateEventQueues();
    // Asking also clears the report, so one resize is seen once and the second call returns false.
    EXPECT_TRUE(SysTVScreenResized());
    EXPECT_FALSE(SysTVScreenResized());
}

class Screen : public TextuiTest {};

TEST_F(Screen, ModesAndTheHeightCap)
{
    // 80x25 reports 0x0003, the 50 and 43 row sizes report 0x0103 whatever their width, and the
    // other sizes give 0x00FF. The reported size is capped at 1024 columns and 234 rows, each on
    // its own.
    struct { TConsoleSize Size; uint16_t Mode; int16_t W, H; } cases[] = {
        {{80, 25}, 0x0003, 80, 25}, {{80, 50}, 0x0103, 80, 50}, {{132, 43}, 0x0103, 132, 43},
        {{80, 24}, 0x00FF, 80, 24}, {{100, 300}, 0x00FF, 100, 234}, {{2000, 100}, 0x00FF, 1024, 100},
    };
    for (const auto& c : cases) {
        Reset(c.Size);
        TSysPoint p;
        EXPECT_EQ(SysTVGetScrMode(&p), c.Mode) << c.Size.Width << "x" << c.Size.Height;
        EXPECT_EQ(p.X, c.W);
        EXPECT_EQ(p.Y, c.H);
    }
}

TEST_F(Screen, SetModeAndExactSize)
{
    SysTVSetScrMode(smCO80 | smFont8x8, false);
    EXPECT_EQ(Con->BufferSize(), (TConsoleSize{80, 50}));
    // With true as the second argument the buffer takes the largest window size, here 120x40,
    // instead of the mode's own size.
    Con->SetLargestWindowSize({120, 40});
    SysTVSetScrMode(smCO80, true);
    EXPECT_EQ(Con->BufferSize(), (TConsoleSize{120, 40}));
    SysTVSetScrMode(TSysPoint{90, 30});
    EXPECT_EQ(Con->BufferSize(), (TConsoleSize{90, 30}));
    // A refused size must surface as an exception carrying the system error number; 87 is Windows'
    // invalid parameter code.
    try {
        SysTVSetScrMode(TSysPoint{0, 30});
        FAIL() << "a zero width was accepted";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("SetConsoleScreenBufferSize error: 87"));
    }
}

TEST_F(Screen, ShowBufCountsHalfCellsAndSplitsRows)
{
    Reset({10, 3});
    SysTVGetScrMode();
    TScreenCell* buf = SysTVGetSrcBuf();
    for (int i = 0; i < 30; ++i)
        buf[i] = {char16_t(u'a' + i % 26), 0x1E};
    // Forget earlier writes so that the count below covers SysTVShowBuf alone.
    Con->ClearWrites();
    // Position and length are both in half cells, so 16 and 10 mean five cells from cell 8. Rows
    // are 10 wide: two cells end row 0 and three begin row 1, where cell 10 holds 'a' + 10 = 'k'.
    SysTVShowBuf(2 * 8, 2 * 5);  // cells 8..12: end of row 0, start of row 1
    ASSERT_EQ(Con->Writes().size(), 2u);
    EXPECT_EQ(Con->Writes()[0].Y, 0);
    EXPECT_EQ(Con->Writes()[0].X, 8);
    EXPECT_EQ(Con->Writes()[0].Count, 2);
    EXPECT_EQ(Con->Writes()[1].Y, 1);
    EXPECT_EQ(Con->Writes()[1].Count, 3);
    EXPECT_EQ(Con->RowText(1, 0, 3), QStringLiteral("klm"));
    EXPECT_EQ(Con->CellAt(0, 1).Attr, 0x1E);
}

TEST_F(Screen, ClrScrBlanksInGreyAndHomesTheCursor)
{
    SysTVGetScrMode();
    Con->WriteText("hello");
    SysTVClrScr();
    // Settles the cursor's last position on the console, so the check below need not wait for the
    // cursor thread.
    SysTVDoneCursor();
    EXPECT_EQ(Con->RowText(0).trimmed(), QString());
    EXPECT_EQ(Con->CellAt(3, 0).Attr, 7);
    int x, y;
    Con->GetCursorPos(x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

TEST_F(Screen, CursorTypeRoundTrip)
{
    // The shape read back is not the pair that was set: 0 and 7 return as 7 and 1. What must hold
    // is that passing the returned pair back still gives a block, size 99.
    SysTVSetCurType(true, 0, 7);  // block
    bool visible;
    int first, second;
    SysTVGetCurType(visible, first, second);
    EXPECT_TRUE(visible);
    EXPECT_EQ(first, 7);
    EXPECT_EQ(second, 1);
    SysTVSetCurType(visible, first, second);
    int size;
    Con->GetCursorInfo(size, visible);
    EXPECT_EQ(size, 99);
    SysTVSetCurType(false, 6, 7);  // underline, hidden
    SysTVGetCurType(visible, first, second);
    EXPECT_FALSE(visible);
    EXPECT_EQ(second, 6);
}

TEST_F(Screen, CursorThreadMovesTheConsoleCursor)
{
    int x, y;
    SysGetCurPos(x, y);  // starts the thread
    SysTVSetCurPos(12, 7);
    // The thread moves the cursor in its own time, so poll for a limited number of tries instead
    // of checking at once.
    for (int i = 0; i < 200; ++i) {
        Con->GetCursorPos(x, y);
        if (x == 12 && y == 7)
            break;
        SysCtrlSleep(5);
    }
    EXPECT_EQ(x, 12);
    EXPECT_EQ(y, 7);
    SysTVSetCurPos(3, 2);
    SysTVDoneCursor();  // the exit routine sets the last position itself
    Con->GetCursorPos(x, y);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 2);
}

TEST(SysEvents, AutoResetEvent)
{
    // The last argument creates the event already signalled, so the first wait succeeds without a
    // post. That wait uses up the signal, and the next one times out until SemPostEvent.
    TSemEvent* e = SemCreateEvent(nullptr, false, true);
    EXPECT_TRUE(SemWaitEvent(e, 0));
    EXPECT_FALSE(SemWaitEvent(e, 10)) << "the event resets itself";
    SemPostEvent(e);
    EXPECT_TRUE(SemWaitEvent(e, 0));
    SemCloseEvent(e);
}

}  // namespace
