// The event manager and screen drivers.

#include "TextuiFixture.h"

namespace {

// Console shift-state bits, combined with | in the key records below.
const uint32_t LA = LEFT_ALT_PRESSED, LC = LEFT_CTRL_PRESSED, SH = SHIFT_PRESSED, EN = ENHANCED_KEY;

class KeyEvents : public TextuiTest {
protected:
    // Queues one key record in the memory console and converts it. In the returned code the scan
    // code is normally the high 16 bits and the character the low 16; remapped keys get a code of
    // their own.
    uint32_t Code(uint16_t vk, uint16_t scan, char16_t ch, uint32_t state)
    {
        Key(vk, scan, ch, state);
        TEvent ev;
        GetKeyEvent(ev);
        EXPECT_EQ(ev.What, evKeyDown);
        EXPECT_EQ(ev.KeyReserved, 0u);
        return ev.KeyCode;
    }
};

TEST_F(KeyEvents, RemapsAndKeypadEnter)
{
    // Keypad Enter shows the plain rule: scan 0x1C and character 0x0D give 0x001C000D. The Ins,
    // Del and Alt+Backspace combinations, and Alt+F1, get a high half that differs from the scan
    // code of the key. Character 0x155 is dropped only when the scan code is 0; with scan 0x13 it
    // stays and gives 0x00130155.
    struct { const char* Name; uint16_t Vk, Scan; char16_t Ch; uint32_t State, Code; } cases[] = {
        {"keypad Enter", VK_RETURN, 0x1C, 0x0D, EN, 0x001C000D},
        {"Ctrl+Ins", VK_INSERT, 0x52, 0, LC | EN, 0x00040000},
        {"Shift+Ins", VK_INSERT, 0x52, 0, SH | EN, 0x00050000},
        {"Ctrl+Del", VK_DELETE, 0x53, 0, LC | EN, 0x00060000},
        {"Shift+Del", VK_DELETE, 0x53, 0, SH | EN, 0x00070000},
        {"Alt+Backspace", VK_BACK, 0x0E, 8, LA, 0x00080000},
        {"Alt+Shift+Backspace", VK_BACK, 0x0E, 8, LA | SH, 0x00090000},
        {"Alt+F1", VK_F1, 0x3B, 0, LA, 0x00680000},
        {"Esc", VK_ESCAPE, 0x01, 0x1B, 0, 0x0001001B},
        {"Ctrl+Q", 'Q', 0x10, 0x11, LC, 0x00100011},
        {"character 0x155 with scan 0 is cleared", 0, 0, 0x0155, 0, 0},
        {"character 0x155 with a letter's scan stays", 'R', 0x13, 0x0155, 0, 0x00130155},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Code(c.Vk, c.Scan, c.Ch, c.State), c.Code) << c.Name;
}

TEST_F(KeyEvents, FieldsOfTheRecord)
{
    Key('Q', 0x10, 0x11, LC);
    TEvent ev;
    GetKeyEvent(ev);
    EXPECT_EQ(ev.CharCode, 0x11);
    EXPECT_EQ(ev.ScanCode, 0x10);
    EXPECT_EQ(ev.ShiftState, 0x0104);
    EXPECT_EQ(ev.VirtualKey, 'Q');
    // One record gives one event, so the second read finds the queue empty.
    GetKeyEvent(ev);
    EXPECT_EQ(ev.What, evNothing);
}

// An Alt code has the key in its high half and zero in its low half. That is why 0x002D0000 gives
// X while 0x002D0078, which carries the character x, gives 0.
TEST(KeyHelpers, AltCtrlAndArrows)
{
    EXPECT_EQ(GetAltChar(0x002D0000), u'X');
    EXPECT_EQ(GetAltChar(0x00020000), 0x0111);
    // The digit row has codes of its own: 0x78 for 1, 0x81 for 0 and 0x83 for the equals sign.
    EXPECT_EQ(GetAltChar(0x00780000), u'1');
    EXPECT_EQ(GetAltChar(0x00830000), u'=');
    EXPECT_EQ(GetAltChar(0x001A0000), 0);
    EXPECT_EQ(GetAltChar(0x002D0078), 0) << "a code with a character";
    // Letters are accepted in either case. A character without an Alt code gives 0, so callers
    // must treat 0 as no key.
    EXPECT_EQ(GetAltCode(u'x'), 0x002D0000u);
    EXPECT_EQ(GetAltCode(u'M'), 0x00320000u);
    EXPECT_EQ(GetAltCode(u'0'), 0x00810000u);
    EXPECT_EQ(GetAltCode(0x0111), 0x00020000u);
    EXPECT_EQ(GetAltCode(u'['), 0u);
    EXPECT_EQ(GetAltCode(0), 0u);
    // The two functions must be exact inverses over the letters.
    for (char16_t c = u'A'; c <= u'Z'; ++c)
        EXPECT_EQ(GetAltChar(GetAltCode(c)), c);
    // Control characters 1 to 26 become letters by adding 0x40: 1 gives 0x41, A, and 26 gives
    // 0x5A, Z. 27 is already outside the range.
    EXPECT_EQ(GetCtrlChar(1), u'A');
    EXPECT_EQ(GetCtrlChar(26), u'Z');
    EXPECT_EQ(GetCtrlChar(27), 0);
    // 0x1F0013 is Ctrl+S, scan 0x1F with character 19, and 0x230008 is Ctrl+H. A code without a
    // mapping comes back unchanged.
    EXPECT_EQ(CtrlToArrow(0x1F0013), kbLeft);
    EXPECT_EQ(CtrlToArrow(0x230008), kbBack);
    EXPECT_EQ(CtrlToArrow(0x2D0018), 0x2D0018u) << "Ctrl+X is not mapped";
}

class MouseEvents : public TextuiTest {
protected:
    // The test sets the clock itself, in ticks turned into milliseconds, so the time limits below
    // are met exactly and without waiting.
    TEvent Poll(uint32_t ticks)
    {
        Con->SetTickCount(ticks * MsPerTick);
        TEvent ev;
        GetMouseEvent(ev);
        return ev;
    }
    // Press and release are polled at the same tick. The release has to be read before the next
    // press, or the button would still count as held.
    void Click(int x, int y, uint32_t ticks, TEvent& down)
    {
        Mouse(x, y, FROM_LEFT_1ST_BUTTON_PRESSED);
        down = Poll(ticks);
        Mouse(x, y, 0);
        TEvent up = Poll(ticks);
        EXPECT_EQ(up.What, evMouseUp);
    }
};

TEST_F(MouseEvents, DoubleClickWithinSevenTicks)
{
    // The first press is at tick 100, so the cases press again at 107, the last tick that counts,
    // at 108, one too late, and at 102 but in another cell.
    struct { const char* Name; uint32_t Gap; int Dx; bool Double; } cases[] = {
        {"7 ticks", 7, 0, true}, {"8 ticks", 8, 0, false}, {"one cell apart", 2, 1, false}};
    for (const auto& c : cases) {
        // Starts each case afresh, so that the last click of one case cannot pair with the first
        // click of the next.
        Reset({80, 25});
        TEvent first, second;
        Click(10, 5, 100, first);
        EXPECT_EQ(first.What, evMouseDown) << c.Name;
        EXPECT_FALSE(first.Double) << c.Name;
        Click(10 + c.Dx, 5, 100 + c.Gap, second);
        EXPECT_EQ(second.What, evMouseDown) << c.Name;
        EXPECT_EQ(bool(second.Double), c.Double) << c.Name;
        EXPECT_EQ(second.Where, (TPoint{10 + c.Dx, 5})) << c.Name;
        EXPECT_EQ(second.Buttons, mbLeftButton) << c.Name;
    }
}

// The press at tick 10 sets the first repeat to 10 + 8 = 18. After it one repeat comes per tick,
// so a second poll at 18 gives nothing and 19 gives the next.
TEST_F(MouseEvents, HeldButtonRepeatsAfterEightTicksThenEveryTick)
{
    Mouse(4, 4, FROM_LEFT_1ST_BUTTON_PRESSED);
    EXPECT_EQ(Poll(10).What, evMouseDown);
    EXPECT_EQ(Poll(17).What, evNothing);
    EXPECT_EQ(Poll(18).What, evMouseAuto);
    EXPECT_EQ(Poll(18).What, evNothing);
    EXPECT_EQ(Poll(19).What, evMouseAuto);
    // A move is reported at once, with the button still down and no tick passed.
    Mouse(5, 4, FROM_LEFT_1ST_BUTTON_PRESSED);
    TEvent move = Poll(19);
    EXPECT_EQ(move.What, evMouseMove);
    EXPECT_EQ(move.Where, (TPoint{5, 4}));
}

TEST_F(MouseEvents, OneWheelNotchIsOneEvent)
{
    const uint32_t away = uint32_t(WHEEL_DELTA) << 16;
    // The console keeps the wheel distance as a signed 16-bit number in the high half of the
    // button state. Going through uint16_t keeps only those 16 bits: -120 becomes 0xFF88 and then
    // 0xFF880000. The sign of Wheel is the opposite of the sign in the record.
    const uint32_t towards = uint32_t(uint16_t(-WHEEL_DELTA)) << 16;
    Mouse(7, 7, away, MOUSE_WHEELED);
    TEvent ev = Poll(1);
    EXPECT_EQ(ev.What, evMouseWheel);
    EXPECT_EQ(ev.Buttons, 3);
    EXPECT_EQ(ev.Wheel, -WheelStep);
    // A notch has no release record, so the poll after it clears the buttons and gives no event.
    EXPECT_EQ(Poll(1).What, evNothing) << "the next poll resets the buttons";
    Mouse(7, 7, towards, MOUSE_WHEELED);
    ev = Poll(2);
    EXPECT_EQ(ev.What, evMouseWheel);
    EXPECT_EQ(ev.Wheel, WheelStep);
    // This record arrives before any poll has cleared the buttons. It is used up as that reset,
    // and the record after it counts as a notch again.
    Mouse(7, 7, towards, MOUSE_WHEELED);
    EXPECT_EQ(Poll(2).What, evNothing) << "a second record at the same place only resets";
    Mouse(7, 7, towards, MOUSE_WHEELED);
    EXPECT_EQ(Poll(3).What, evMouseWheel) << "the one after that is a new press";
}

TEST_F(MouseEvents, DisabledGivesNothing)
{
    // With events shut down, the press stays unreported although it is in the queue.
    DoneEvents();
    Mouse(1, 1, FROM_LEFT_1ST_BUTTON_PRESSED);
    EXPECT_EQ(Poll(1).What, evNothing);
}

TEST(FormatStr, Table)
{
    // A width both pads and cuts: "%3s" keeps the first three characters of "abcdef", "%-3s" the
    // last three. "%1#s" selects a parameter, counted from 0, and the following ones go on from
    // there, so "%1#s %0#s %s" takes 1, 0 and then 1 again. A missing parameter gives an empty
    // text, and an unknown letter or a lone percent sign is copied as it stands.
    struct { const char* Format; std::vector<TFormatParam> Params; const char* Result; } cases[] = {
        {"%-5s|%05d", {"ab", 42}, "ab   |00042"},
        {"%3s", {"abcdef"}, "abc"},
        {"%-3s", {"abcdef"}, "def"},
        {"%d%%", {50}, "50%"},
        {"%x", {255}, "FF"},
        {"%x", {-255}, "-FF"},
        {"%d", {-2147483647 - 1}, "-2147483648"},
        {"[%c]", {QChar(u'ż')}, "[ż]"},
        {"%1#s %0#s %s", {"a", "b"}, "b a b"},
        {"%5d|", {-42}, "  -42|"},
        {"100%", {}, "100%"},
        {"%s and %s", {"one"}, "one and "},
        {"%q", {1}, "%q"},
    };
    // The table holds UTF-8 literals, so both sides are decoded before they are compared.
    for (const auto& c : cases)
        EXPECT_EQ(FormatStr(QString::fromUtf8(c.Format), c.Params), QString::fromUtf8(c.Result)) << c.Format;
}

TEST(FormatStr, LongToStr)
{
    QString s;
    // The sign goes in front of the digits of the absolute value: 26 = 1 * 16 + 10 gives "-1A",
    // not a two's complement number.
    LongToStr(-26, 16, s);
    EXPECT_EQ(s, QStringLiteral("-1A"));
    LongToStr(0, 10, s);
    EXPECT_EQ(s, QStringLiteral("0"));
}

TEST(DrawBuffer, MoveCStrSwapsAttributesAtTildes)
{
    TScreenCell b[8] = {};
    // The attribute word holds two attributes. Text starts with the low byte, 0x70, and each tilde
    // swaps the bytes, so F gets 0x1F and "ile" gets 0x70 again. Tildes take no cell, which leaves
    // 4 cells for 6 characters.
    MoveCStr(b, QStringLiteral("~F~ile"), 0x1F70, 100);
    EXPECT_EQ(b[0].Char, u'F');
    EXPECT_EQ(b[0].Attr, 0x1F);
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(b[i].Attr, 0x70);
    EXPECT_EQ(b[3].Char, u'e');
    EXPECT_EQ(b[4].Char, 0);
    EXPECT_EQ(CStrLen(QStringLiteral("~F~ile")), 4);
}

TEST(DrawBuffer, MoveCStrStopsAfterTheLimitCell)
{
    TScreenCell b[8] = {};
    // With a limit of 2, cells 0, 1 and 2 are written, so a buffer needs one cell more than the
    // limit.
    MoveCStr(b, QStringLiteral("abcdef"), 0x0007, 2);
    EXPECT_EQ(b[2].Char, u'c');
    EXPECT_EQ(b[3].Char, 0);
}

// A zero character or a zero attribute means "leave this half of the cell". The steps build on
// each other: the first call colours cells 0 and 1 with 0x4F, and the second puts # in cell 0,
// which keeps that 0x4F.
TEST(DrawBuffer, ZeroKeepsWhatIsThere)
{
    TScreenCell b[3] = {{u'x', 0x17}, {u'y', 0x17}, {u'z', 0x17}};
    MoveChar(b, 0, 0x4F, 2);
    EXPECT_EQ(b[1], (TScreenCell{u'y', 0x4F}));
    MoveChar(b, u'#', 0, 1);
    EXPECT_EQ(b[0], (TScreenCell{u'#', 0x4F}));
    SetAttr(b, 0, 3);
    EXPECT_EQ(b[2].Attr, 0x17);
    MoveStr(b + 1, QStringLiteral("ąę"), 0x10000);  // low 16 bits 0: attributes stay
    EXPECT_EQ(b[2], (TScreenCell{u'ę', 0x17}));
    const char16_t src[] = {u'1', u'2'};
    MoveBuf(b, src, 0x20, 2);
    EXPECT_EQ(b[1], (TScreenCell{u'2', 0x20}));
}

// The list remembers the address of the owner's pointer, not just the block. That is how
// FreeCache, which takes no argument, can set a to null, and why the pointer variable must live as
// long as its block.
TEST(CacheBuffers, ListOfBlocks)
{
    void* a = nullptr;
    void* b = nullptr;
    EXPECT_FALSE(FreeCache());
    NewCache(100, &a);
    ASSERT_NE(a, nullptr);
    DisposeCache(a);
    EXPECT_EQ(a, nullptr);
    EXPECT_FALSE(FreeCache()) << "disposing the only block empties the list";
    NewCache(10, &a);
    NewCache(20, &b);
    DisposeCache(reinterpret_cast<char*>(b) + 1);  // not a block: ignored
    EXPECT_NE(b, nullptr);
    // FreeCache gives up one block per call and returns whether there was one; DoneMemory then
    // releases the rest and clears their pointers too.
    EXPECT_TRUE(FreeCache());
    EXPECT_EQ(a, nullptr) << "the oldest goes first";
    EXPECT_NE(b, nullptr);
    DoneMemory();
    EXPECT_EQ(b, nullptr);
}

class Video : public TextuiTest {};

TEST_F(Video, InitVideoTakesTheConsoleSizeAndHidesTheCursor)
{
    // The size is set before InitVideo, which reads it from the console. 100 by 30 is reported as
    // a non-standard mode.
    Reset({100, 30});
    InitDrivers();
    InitVideo();
    EXPECT_EQ(ScreenWidth, 100);
    EXPECT_EQ(ScreenHeight, 30);
    EXPECT_EQ(ScreenMode, smNonStandard);
    EXPECT_EQ(Con->BufferSize(), (TConsoleSize{100, 30})) << "a terminal keeps its size";
    int size;
    bool visible;
    Con->GetCursorInfo(size, visible);
    EXPECT_FALSE(visible);
    DoneVideo();
    Con->GetCursorInfo(size, visible);
    EXPECT_TRUE(visible) << "the start-up cursor is back";
}

TEST_F(Video, ConsoleOutputSendsOnlyTheChangedCells)
{
    InitVideo();
    for (int x = 0; x < ScreenWidth; ++x)
        ScreenBuffer[x] = {u' ', 7};
    // The first transfer brings the console in line with the buffer. Clearing the write log after
    // it means that the writes seen later are differences only.
    ConsoleOutput(0, ScreenWidth, 0);
    Con->ClearWrites();
    ConsoleOutput(0, ScreenWidth, 0);
    EXPECT_TRUE(Con->Writes().empty()) << "nothing changed";
    MoveStr(ScreenBuffer + 10, QStringLiteral("Zażółć"), 0x1E);
    // Puts back what the console already shows at cell 12, between changed cells. The transfer
    // still sends one run from the first changed cell, 10, to the last, 15, which makes 6 cells
    // with the blank in the middle.
    ScreenBuffer[12] = {u' ', 7};  // unchanged cell inside the segment
    ConsoleOutput(0, ScreenWidth, 0);
    ASSERT_EQ(Con->Writes().size(), 1u);
    EXPECT_EQ(Con->Writes()[0].X, 10);
    EXPECT_EQ(Con->Writes()[0].Count, 6);
    EXPECT_EQ(Con->RowText(0, 10, 6), QStringLiteral("Za ółć"));
    EXPECT_EQ(Con->CellAt(11, 0).Attr, 0x1E);
}

// The drivers' line transfer is the console layer's: the first one starts
// the cursor thread, whose exit routine then puts the cursor where the
// program last wanted it, whatever moved it meanwhile.
TEST_F(Video, FirstLineTransferStartsTheCursorThread)
{
    InitVideo();
    // This is the position the layer remembers. The later move to (30, 10) goes straight to the
    // console, so the layer does not know of it.
    SysTVSetCurPos(4, 2);
    MoveStr(ScreenBuffer, QStringLiteral("Łódź"), 0x1E);
    ConsoleOutput(0, ScreenWidth, 0);
    Con->SetCursorPos(30, 10);  // not through the layer
    // The position is read right after this call, so the exit routine of the thread must have run
    // by the time it returns.
    SysTVDoneCursor();
    int x, y;
    Con->GetCursorPos(x, y);
    EXPECT_EQ(x, 4);
    EXPECT_EQ(y, 2);
    DoneVideo();
}

TEST_F(Video, BreakHookTakesEverySignal)
{
    InitDrivers();
    // True means that a handler took the signal. For Ctrl+C this keeps the default handling, which
    // ends the process, from running.
    EXPECT_TRUE(DispatchConsoleCtrlEvent(CTRL_C_EVENT));
    EXPECT_TRUE(DispatchConsoleCtrlEvent(CTRL_CLOSE_EVENT));
}

TEST_F(Video, PlainConsoleHelpers)
{
    InitPlainConsole();
    // GotoXY counts from 1 and the console from 0, so (5, 3) becomes (4, 2). RowText takes the row
    // first, then the column.
    GotoXY(5, 3);
    int x, y;
    Con->GetCursorPos(x, y);
    EXPECT_EQ(x, 4);
    EXPECT_EQ(y, 2);
    PrintStr(QStringLiteral("Łódź"));
    EXPECT_EQ(Con->RowText(2, 4, 4), QStringLiteral("Łódź"));
    // ClrScr fills with the current TextAttr, so it has to be set before. The cell checked is the
    // one that held the first printed letter.
    TextAttr = 0x1F;
    ClrScr();
    EXPECT_EQ(Con->CellAt(4, 2), (TScreenCell{u' ', 0x1F}));
    ErrorSound();
    EXPECT_EQ(Con->Beeps(), 1);
}

}  // namespace

namespace {

// A command's number and its pointer share one field: setting the number
// leaves no part of an earlier pointer behind.
TEST(EventRecord, InfoLongSetsTheWholePointer)
{
    // Events can be copied as plain bytes only while this holds, so a member with its own copy or
    // destruction code must not be added.
    static_assert(std::is_trivially_copyable_v<TEvent>);
    TEvent ev;
    ev.What = evCommand;
    ev.Command = 1;
    // All bits but the lowest four are set. If storing 7 changed only the low 32 bits of a 64-bit
    // pointer, the high half would stay and the comparison would fail.
    ev.InfoPtr = reinterpret_cast<void*>(~uintptr_t(0) - 0xF);
    ev.InfoLong = 7;
    EXPECT_EQ(ev.InfoPtr, reinterpret_cast<void*>(uintptr_t(7)));
    EXPECT_EQ(int32_t(ev.InfoLong), 7);
    ev.InfoLong = 0;
    EXPECT_EQ(ev.InfoPtr, nullptr);
    // A negative number must survive the trip through the pointer-sized field when it is narrowed
    // to 32 bits again.
    ev.InfoLong = -2;
    EXPECT_EQ(int32_t(ev.InfoLong), -2);
    int dummy = 0;
    ev.InfoPtr = &dummy;
    EXPECT_EQ(ev.InfoPtr, &dummy);
}

}  // namespace
