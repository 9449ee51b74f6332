// Terminal bytes through the decoder and the console layer to key codes.

#include "TextuiFixture.h"

#include "platform/console/TerminalInput.h"

namespace {

// Feeds raw terminal bytes to a fresh decoder, pushes the resulting records into the console layer
// and collects the key codes that come out. Codes is that whole path, and both tests compare only
// its result.
class TerminalKeys : public TextuiTest {
protected:
    std::vector<uint32_t> Codes(const QByteArray& bytes)
    {
        TTerminalInputDecoder d;
        std::deque<TInputRecord> records;
        d.Feed(bytes, 0);
        // The later time lets a lone Esc count as a key instead of the start of a sequence.
        d.Decode(1000, records);
        for (const auto& r : records)
            Con->PushInput(r);
        std::vector<uint32_t> codes;
        TEvent ev;
        for (GetKeyEvent(ev); ev.What == evKeyDown; GetKeyEvent(ev))
            codes.push_back(ev.KeyCode);
        return codes;
    }
};

// The digits give no codes of their own while Alt is held; 6 and 5 combine into the single code
// 65.
TEST_F(TerminalKeys, KittyAltWithKeypadDigits)
{
    // Left Alt down, keypad 6 and 5 (press and release), left Alt up.
    EXPECT_EQ(Codes("\x1b[57443;3u\x1b[57405;3u\x1b[57405;3:3u\x1b[57404;3u\x1b[57404;3:3u\x1b[57443;1:3u"),
              (std::vector<uint32_t>{65}));
}

TEST_F(TerminalKeys, PlainTerminalKeys)
{
    // The low half of a code holds the character: bytes C5 82 are U+0142, hence 0x00260142, while
    // Alt+letter has zero there.
    struct { const char* Name; QByteArray Bytes; uint32_t Code; } cases[] = {
        {"F11", "\x1b[23~", kbF11},
        {"Shift+Tab", "\x1b[Z", kbShiftTab},
        {"Ctrl+Q", "\x11", 0x00100011},
        {"Alt+F1", "\x1b[1;3P", kbAltF1},
        {"keypad Enter", "\x1bOM", kbEnter},
        {"Ctrl+Insert", "\x1b[2;5~", kbCtrlIns},
        {"Shift+Insert", "\x1b[2;2~", kbShiftIns},
        {"Ctrl+Home", "\x1b[1;5H", kbCtrlHome},
        {"Ctrl+Page Up", "\x1b[5;5~", kbCtrlPgUp},
        {"Alt+Backspace", "\x1b\x7f", kbAltBack},
        {"Alt+1", "\x1b" "1", kbAlt1},
        {"Alt+letter", "\x1bm", 0x00320000},
        {"Esc", "\x1b", kbEsc},
        {"Polish letter", "\xc5\x82", 0x00260142},
    };
    for (const auto& c : cases) {
        auto codes = Codes(c.Bytes);
        ASSERT_EQ(codes.size(), 1u) << c.Name;
        EXPECT_EQ(codes[0], c.Code) << c.Name;
    }
}

}  // namespace
