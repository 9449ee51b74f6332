// Bytes a terminal sends, decoded into console input records.

#include "platform/console/TerminalInput.h"

#include <gtest/gtest.h>

namespace {

// Feeds the bytes at time 0 and decodes at gapMs. The default of 1000 is past the escape timeout,
// so a lone ESC comes out as a key and does not wait for more. A new decoder per call means no
// held keys or partial bytes carry over.
std::deque<TInputRecord> Decode(const QByteArray& bytes, uint32_t gapMs = 1000)
{
    TTerminalInputDecoder d;
    std::deque<TInputRecord> out;
    d.Feed(bytes, 0);
    d.Decode(gapMs, out);
    return out;
}

// One key as the terminal sends it and the console record expected from it. Name goes into every
// failure message, since the test framework numbers the cases.
struct TKeyCase {
    const char* Name;
    QByteArray Bytes;
    uint16_t Vk;
    uint16_t Scan;
    char16_t Char;
    uint32_t State;
    // True unless a row says otherwise; the release rows of the Kitty table set it to false.
    bool Down = true;
};

class KeyDecoding : public ::testing::TestWithParam<TKeyCase> {};

TEST_P(KeyDecoding, GivesOneKeyRecord)
{
    const TKeyCase& c = GetParam();
    auto out = Decode(c.Bytes);
    // Stops here on a wrong count, as front() on an empty queue is undefined.
    ASSERT_EQ(out.size(), 1u) << c.Name;
    const TInputRecord& r = out.front();
    ASSERT_EQ(r.EventType, KEY_EVENT) << c.Name;
    EXPECT_EQ(r.Key.VirtualKeyCode, c.Vk) << c.Name;
    EXPECT_EQ(r.Key.VirtualScanCode, c.Scan) << c.Name;
    // Compared as int so that a failure prints the code numbers.
    EXPECT_EQ(int(r.Key.UnicodeChar), int(c.Char)) << c.Name;
    EXPECT_EQ(r.Key.ControlKeyState, c.State) << c.Name;
    EXPECT_EQ(r.Key.KeyDown, c.Down) << c.Name;
}

const uint32_t E = ENHANCED_KEY, S = SHIFT_PRESSED, C = LEFT_CTRL_PRESSED, A = LEFT_ALT_PRESSED;

// The modifier parameter is 1 plus a mask of Shift 1, Alt 2 and Ctrl 4, so "21;5~" is F10 with
// Ctrl and "27;6;97~" is Ctrl+Shift+a. A leading ESC also means Alt. National letters keep the key
// of their base letter: ą comes as A with character 0x0105. The cursor block and the keypad Enter
// carry ENHANCED_KEY, the main Enter does not. Ctrl+Space needs the explicit one-byte array
// because a "\0" literal would convert to an empty one.
INSTANTIATE_TEST_SUITE_P(Legacy, KeyDecoding, ::testing::Values(
    TKeyCase{"letter", "a", 'A', 0x1E, u'a', 0},
    TKeyCase{"capital", "A", 'A', 0x1E, u'A', S},
    TKeyCase{"shifted digit", "!", '1', 0x02, u'!', S},
    TKeyCase{"polish letter keeps its base key", "\xc4\x85", 'A', 0x1E, 0x0105, 0},
    TKeyCase{"polish capital", "\xc5\x81", 'L', 0x26, 0x0141, S},
    TKeyCase{"ctrl+q", "\x11", 'Q', 0x10, 0x11, C},
    TKeyCase{"ctrl+s", "\x13", 'S', 0x1F, 0x13, C},
    TKeyCase{"ctrl+c", "\x03", 'C', 0x2E, 0x03, C},
    TKeyCase{"tab", "\t", VK_TAB, 0x0F, 9, 0},
    TKeyCase{"enter", "\r", VK_RETURN, 0x1C, 0x0D, 0},
    TKeyCase{"backspace", "\x7f", VK_BACK, 0x0E, 8, 0},
    TKeyCase{"ctrl+space", QByteArray(1, '\0'), VK_SPACE, 0x39, 0x20, C},
    TKeyCase{"lone esc after the timeout", "\x1b", VK_ESCAPE, 0x01, 0x1B, 0},
    TKeyCase{"alt+x", "\x1bx", 'X', 0x2D, u'x', A},
    TKeyCase{"alt+backspace", "\x1b\x7f", VK_BACK, 0x0E, 8, A},
    TKeyCase{"alt+polish letter", "\x1b\xc5\xbc", 'Z', 0x2C, 0x017C, A},
    TKeyCase{"f1 ss3", "\x1bOP", VK_F1, 0x3B, 0, 0},
    TKeyCase{"f1 linux console", "\x1b[[A", VK_F1, 0x3B, 0, 0},
    TKeyCase{"f5", "\x1b[15~", VK_F1 + 4, 0x3F, 0, 0},
    TKeyCase{"f11", "\x1b[23~", VK_F1 + 10, 0x57, 0, 0},
    TKeyCase{"f12", "\x1b[24~", VK_F12, 0x58, 0, 0},
    TKeyCase{"shift+f1", "\x1b[1;2P", VK_F1, 0x3B, 0, S},
    TKeyCase{"alt+f1", "\x1b[1;3P", VK_F1, 0x3B, 0, A},
    TKeyCase{"ctrl+f10", "\x1b[21;5~", VK_F1 + 9, 0x44, 0, C},
    TKeyCase{"shift+tab", "\x1b[Z", VK_TAB, 0x0F, 9, S},
    TKeyCase{"up", "\x1b[A", VK_UP, 0x48, 0, E},
    TKeyCase{"up in cursor-key mode", "\x1bOA", VK_UP, 0x48, 0, E},
    TKeyCase{"ctrl+left", "\x1b[1;5D", VK_LEFT, 0x4B, 0, E | C},
    TKeyCase{"alt+up as esc prefix", "\x1b\x1b[A", VK_UP, 0x48, 0, E | A},
    TKeyCase{"home", "\x1b[1~", VK_HOME, 0x47, 0, E},
    TKeyCase{"end", "\x1b[F", VK_END, 0x4F, 0, E},
    TKeyCase{"insert", "\x1b[2~", VK_INSERT, 0x52, 0, E},
    TKeyCase{"ctrl+insert", "\x1b[2;5~", VK_INSERT, 0x52, 0, E | C},
    TKeyCase{"shift+delete", "\x1b[3;2~", VK_DELETE, 0x53, 0, E | S},
    TKeyCase{"keypad enter", "\x1bOM", VK_RETURN, 0x1C, 0x0D, E},
    TKeyCase{"keypad 6", "\x1bOv", VK_NUMPAD0 + 6, 0x4D, u'6', 0},
    TKeyCase{"keypad star", "\x1bOj", VK_MULTIPLY, 0x37, u'*', 0},
    TKeyCase{"modifyOtherKeys ctrl+1", "\x1b[27;5;49~", '1', 0x02, 0, C},
    TKeyCase{"modifyOtherKeys ctrl+shift+a", "\x1b[27;6;97~", 'A', 0x1E, 0x01, C | S}));

// The form is key:alternate;modifiers:event;text, closed by u. In "97;1;261u" key 97 gives A and
// text 261 gives 0x0105. Event 3 is a release, so "57443;1:3u" has Down false. Modifier 129 is 1 +
// 128, the Num Lock bit. Function keys can keep their older ending, as in the F3 release with "~".
INSTANTIATE_TEST_SUITE_P(Kitty, KeyDecoding, ::testing::Values(
    TKeyCase{"esc", "\x1b[27u", VK_ESCAPE, 0x01, 0x1B, 0},
    TKeyCase{"enter", "\x1b[13u", VK_RETURN, 0x1C, 0x0D, 0},
    TKeyCase{"ctrl+enter", "\x1b[13;5u", VK_RETURN, 0x1C, 0x0A, C},
    TKeyCase{"letter with text", "\x1b[97;;97u", 'A', 0x1E, u'a', 0},
    TKeyCase{"shift+a with alternate key", "\x1b[97:65;2;65u", 'A', 0x1E, u'A', S},
    TKeyCase{"ctrl+q", "\x1b[113;5u", 'Q', 0x10, 0x11, C},
    TKeyCase{"alt+1", "\x1b[49;3u", '1', 0x02, u'1', A},
    TKeyCase{"national letter from its text", "\x1b[97;1;261u", 'A', 0x1E, 0x0105, 0},
    TKeyCase{"left alt press", "\x1b[57443;3u", VK_MENU, 0x38, 0, A},
    TKeyCase{"left alt release", "\x1b[57443;1:3u", VK_MENU, 0x38, 0, 0, false},
    TKeyCase{"keypad 6 with num lock", "\x1b[57405;129u", VK_NUMPAD0 + 6, 0x4D, u'6', NUMLOCK_ON},
    TKeyCase{"keypad 6 with alt", "\x1b[57405;3u", VK_NUMPAD0 + 6, 0x4D, 0, A},
    TKeyCase{"keypad enter", "\x1b[57414u", VK_RETURN, 0x1C, 0x0D, E},
    TKeyCase{"caps lock", "\x1b[57358u", VK_CAPITAL, 0x3A, 0, 0},
    TKeyCase{"f3 release", "\x1b[13;1:3~", VK_F1 + 2, 0x3D, 0, 0, false}));

TEST(TerminalInput, IncompleteSequenceWaitsForTheRest)
{
    TTerminalInputDecoder d;
    std::deque<TInputRecord> out;
    d.Feed("\x1b[2", 100);
    // Ten milliseconds after the first half the decoder must hold it back and report it as
    // partial. Joined with the "3~" fed later it becomes "\x1b[23~", which is F11, and not an
    // Escape key followed by text.
    d.Decode(110, out);
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(d.HasPartial());
    d.Feed("3~", 120);
    d.Decode(121, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out.front().Key.VirtualKeyCode, VK_F1 + 10);
    EXPECT_FALSE(d.HasPartial());
}

TEST(TerminalInput, LoneEscWaitsForTheTimeout)
{
    TTerminalInputDecoder d;
    std::deque<TInputRecord> out;
    d.Feed("\x1b", 100);
    // One millisecond short of the limit ESC may still begin a sequence. At exactly the limit,
    // with no new bytes, a further Decode gives the key, so a caller has to keep calling Decode
    // even when nothing arrives.
    d.Decode(100 + TTerminalInputDecoder::EscapeTimeoutMs - 1, out);
    EXPECT_TRUE(out.empty());
    d.Decode(100 + TTerminalInputDecoder::EscapeTimeoutMs, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out.front().Key.VirtualKeyCode, VK_ESCAPE);
}

TEST(TerminalInput, TextAndKeysInOneReadKeepTheirOrder)
{
    // Seven bytes give five records, because the three bytes of the arrow sequence make one key.
    auto out = Decode("ab\x1b[Bc\r");
    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(out[0].Key.UnicodeChar, u'a');
    EXPECT_EQ(out[1].Key.UnicodeChar, u'b');
    EXPECT_EQ(out[2].Key.VirtualKeyCode, VK_DOWN);
    EXPECT_EQ(out[3].Key.UnicodeChar, u'c');
    EXPECT_EQ(out[4].Key.VirtualKeyCode, VK_RETURN);
}

TEST(TerminalInput, CharacterOutsideBmpGivesTwoSurrogates)
{
    // The bytes are U+1F600. Less 0x10000 that is 0xF600, whose upper ten bits 0x3D give 0xD83D
    // and lower ten bits 0x200 give 0xDE00.
    auto out = Decode("\xf0\x9f\x98\x80");
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].Key.UnicodeChar, 0xD83D);
    EXPECT_EQ(out[1].Key.UnicodeChar, 0xDE00);
}

TEST(TerminalInput, BrokenBytesAndRepliesAreDropped)
{
    // A stray continuation byte, a device-attributes reply and a kitty
    // protocol reply give no keys; the key after them still does.
    TTerminalInputDecoder d;
    std::deque<TInputRecord> out;
    d.Feed("\x80\x1b[?62;22c\x1b[?31uz", 0);
    d.Decode(1000, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].Key.UnicodeChar, u'z');
    // The protocol reply yields no key, yet it is not ignored: it tells the decoder that the
    // terminal speaks the kitty protocol.
    EXPECT_TRUE(d.KittyActive());
}

TEST(TerminalInput, OverlongSequenceIsDiscarded)
{
    // The parameter runs to 300 digits. What matters is that decoding recovers and the q after the
    // sequence still arrives, so the last record is checked and not the count.
    QByteArray junk = "\x1b[" + QByteArray(300, '1') + "~q";
    auto out = Decode(junk);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.back().Key.UnicodeChar, u'q');
}

TEST(TerminalInput, KittyModifierKeysAreTrackedAsHeld)
{
    TTerminalInputDecoder d;
    std::deque<TInputRecord> out;
    d.Feed("\x1b[57449;3u", 0);  // right Alt down
    d.Decode(1000, out);
    ASSERT_EQ(d.HeldKeys().size(), 1u);
    EXPECT_EQ(d.HeldKeys()[0], VK_RMENU);
    // Modifier 3 says that Alt is down but not which one. The decoder takes the side from the keys
    // it has seen pressed, hence RIGHT_ALT_PRESSED and not the left Alt that the tables above
    // expect.
    d.Feed("\x1b[120;3u", 1000);  // Alt+x while only the right Alt is held
    d.Decode(2000, out);
    // The queue was not emptied, so record 0 is the press of Alt itself and record 1 is the x.
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[1].Key.ControlKeyState, RIGHT_ALT_PRESSED);
    // The release must clear the held key, or later Alt combinations would still be credited to
    // the right side.
    d.Feed("\x1b[57449;1:3u", 2000);
    d.Decode(3000, out);
    EXPECT_TRUE(d.HeldKeys().empty());
}

struct TMouseCase {
    const char* Name;
    QByteArray Bytes;
    int X, Y;
    uint32_t Buttons;
    uint32_t Flags;
};

TEST(TerminalInput, SgrMouseReports)
{
    // Reports count columns and rows from 1, records from 0, so "5;3" becomes (4, 2). A final M is
    // a press and m a release; 32 added to the button means motion, 64 and 65 are the wheel. The
    // wheel step sits in the high word of the button state: 120 away from the user, and -120 as
    // 0xFF88 towards the user.
    const TMouseCase cases[] = {
        {"left press", "\x1b[<0;5;3M", 4, 2, FROM_LEFT_1ST_BUTTON_PRESSED, 0},
        {"drag", "\x1b[<32;6;3M", 5, 2, FROM_LEFT_1ST_BUTTON_PRESSED, MOUSE_MOVED},
        {"right press while left held", "\x1b[<2;6;3M", 5, 2, FROM_LEFT_1ST_BUTTON_PRESSED | RIGHTMOST_BUTTON_PRESSED, 0},
        {"left release", "\x1b[<0;6;3m", 5, 2, RIGHTMOST_BUTTON_PRESSED, 0},
        {"right release", "\x1b[<2;6;3m", 5, 2, 0, 0},
        {"wheel away from the user", "\x1b[<64;1;1M", 0, 0, uint32_t(WHEEL_DELTA) << 16, MOUSE_WHEELED},
        {"wheel towards the user", "\x1b[<65;1;1M", 0, 0, uint32_t(uint16_t(-WHEEL_DELTA)) << 16, MOUSE_WHEELED},
    };
    // One decoder runs through the rows, so their order matters. A report names one button, while
    // the record lists those held: the right press still shows the left button from the first row,
    // and the left release leaves the right one.
    TTerminalInputDecoder d;
    for (const auto& c : cases) {
        std::deque<TInputRecord> out;
        d.Feed(c.Bytes, 0);
        d.Decode(1000, out);
        ASSERT_EQ(out.size(), 1u) << c.Name;
        ASSERT_EQ(out[0].EventType, MOUSE_EVENT) << c.Name;
        EXPECT_EQ(out[0].Mouse.X, c.X) << c.Name;
        EXPECT_EQ(out[0].Mouse.Y, c.Y) << c.Name;
        EXPECT_EQ(out[0].Mouse.ButtonState, c.Buttons) << c.Name;
        EXPECT_EQ(out[0].Mouse.EventFlags, c.Flags) << c.Name;
    }
}

TEST(TerminalInput, UsKeyForChar)
{
    uint16_t vk, scan;
    bool shift;
    // On a US keyboard '?' is Shift with the slash key, scan code 0x35. A letter that layout
    // lacks, such as ą, returns false.
    ASSERT_TRUE(UsKeyForChar('?', vk, scan, shift));
    EXPECT_EQ(vk, VK_OEM_2);
    EXPECT_EQ(scan, 0x35);
    EXPECT_TRUE(shift);
    EXPECT_FALSE(UsKeyForChar(0x0105, vk, scan, shift));
}

}  // namespace
