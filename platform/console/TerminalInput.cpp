/*
 * Buffers raw terminal bytes and cuts them into key and mouse records. Feed appends to the buffer
 * and notes the time; Decode then calls ParseOne from the front, which hands plain bytes to
 * ParseText and escape sequences to ParseCsi or ParseSs3, and these look keys up in the tables and
 * append the records. An incomplete tail stays buffered until more bytes come or the timeout sets
 * force. Held modifiers and pressed mouse buttons persist between calls, because a single report
 * tells only part of that state. Bytes must therefore be fed in arrival order, and Decode must run
 * again after the timeout even when nothing new was read.
 */
#include "platform/console/TerminalInput.h"

#include <QChar>
#include <QString>
#include <algorithm>
#include <cstring>

namespace {

// One key as a PC keyboard reports it. Enhanced separates keys that share a scan code: Home on the
// navigation block is 0x47 with the flag, Home on the keypad is 0x47 without it. Char 0 means the
// key types nothing.
struct TKeyDef {
    uint16_t Vk;
    uint16_t Scan;
    char16_t Char;
    bool Enhanced;
};

const TKeyDef KeyEsc{VK_ESCAPE, 0x01, 0x1B, false};
const TKeyDef KeyEnter{VK_RETURN, 0x1C, 0x0D, false};
const TKeyDef KeyTab{VK_TAB, 0x0F, 0x09, false};
const TKeyDef KeyBack{VK_BACK, 0x0E, 0x08, false};
const TKeyDef KeyIns{VK_INSERT, 0x52, 0, true};
const TKeyDef KeyDel{VK_DELETE, 0x53, 0, true};
const TKeyDef KeyHome{VK_HOME, 0x47, 0, true};
const TKeyDef KeyEnd{VK_END, 0x4F, 0, true};
const TKeyDef KeyPgUp{VK_PRIOR, 0x49, 0, true};
const TKeyDef KeyPgDn{VK_NEXT, 0x51, 0, true};
const TKeyDef KeyUp{VK_UP, 0x48, 0, true};
const TKeyDef KeyDown{VK_DOWN, 0x50, 0, true};
const TKeyDef KeyLeft{VK_LEFT, 0x4B, 0, true};
const TKeyDef KeyRight{VK_RIGHT, 0x4D, 0, true};
const TKeyDef KeyClear{VK_CLEAR, 0x4C, 0, false};
// Vk 0 is the mark for "no such key"; the parsers test it and swallow the sequence without a
// record.
const TKeyDef KeyNone{0, 0, 0, false};

// F1 to F10 have consecutive scan codes from 0x3B (F5 is 0x3F), while F11 and F12 sit apart at
// 0x57 and 0x58. Any other number gives KeyNone.
TKeyDef FKey(int n)  // F1..F12
{
    if (n >= 1 && n <= 10)
        return {uint16_t(VK_F1 + n - 1), uint16_t(0x3B + n - 1), 0, false};
    if (n == 11 || n == 12)
        return {uint16_t(VK_F1 + n - 1), uint16_t(0x57 + n - 11), 0, false};
    return KeyNone;
}

// Indexed by digit. The keypad's scan codes follow its rows, not the digits: 7, 8, 9 are 0x47 to
// 0x49 and 0 is 0x52, so they cannot be computed from the digit.
const uint16_t KeypadDigitScan[10] = {0x52, 0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49};

// d must be 0 to 9, since it indexes the table unchecked; both callers test the range first.
TKeyDef KeypadDigit(int d)
{
    return {uint16_t(VK_NUMPAD0 + d), KeypadDigitScan[d], char16_t(u'0' + d), false};
}

// Keys of the kitty protocol's private-use range.
bool KittyFunctional(uint32_t code, TKeyDef& def)
{
    // The ten keypad digits are consecutive: 57404 gives digit 5, scan code 0x4C.
    if (code >= 57399 && code <= 57408) {
        def = KeypadDigit(int(code - 57399));
        return true;
    }
    switch (code) {
    case 57358: def = {VK_CAPITAL, 0x3A, 0, false}; return true;
    case 57359: def = {VK_SCROLL, 0x46, 0, false}; return true;
    case 57360: def = {VK_NUMLOCK, 0x45, 0, true}; return true;
    case 57361: def = {VK_SNAPSHOT, 0x37, 0, true}; return true;
    case 57362: def = {VK_PAUSE, 0x45, 0, false}; return true;
    case 57363: def = {VK_APPS, 0x5D, 0, true}; return true;
    case 57409: def = {VK_DECIMAL, 0x53, u'.', false}; return true;
    case 57410: def = {VK_DIVIDE, 0x35, u'/', true}; return true;
    case 57411: def = {VK_MULTIPLY, 0x37, u'*', false}; return true;
    case 57412: def = {VK_SUBTRACT, 0x4A, u'-', false}; return true;
    case 57413: def = {VK_ADD, 0x4E, u'+', false}; return true;
    case 57414: def = {VK_RETURN, 0x1C, 0x0D, true}; return true;
    case 57415: def = {VK_OEM_PLUS, 0x0D, u'=', false}; return true;
    case 57416: def = {VK_SEPARATOR, 0x53, u',', false}; return true;
    // The keypad's navigation keys repeat the virtual keys and scan codes of KeyLeft, KeyHome and
    // the rest, but without Enhanced, so a program can tell the two blocks apart.
    case 57417: def = {VK_LEFT, 0x4B, 0, false}; return true;
    case 57418: def = {VK_RIGHT, 0x4D, 0, false}; return true;
    case 57419: def = {VK_UP, 0x48, 0, false}; return true;
    case 57420: def = {VK_DOWN, 0x50, 0, false}; return true;
    case 57421: def = {VK_PRIOR, 0x49, 0, false}; return true;
    case 57422: def = {VK_NEXT, 0x51, 0, false}; return true;
    case 57423: def = {VK_HOME, 0x47, 0, false}; return true;
    case 57424: def = {VK_END, 0x4F, 0, false}; return true;
    case 57425: def = {VK_INSERT, 0x52, 0, false}; return true;
    case 57426: def = {VK_DELETE, 0x53, 0, false}; return true;
    case 57427: def = KeyClear; return true;
    // Left and right Shift differ by scan code (0x2A and 0x36); left and right Ctrl and Alt share
    // one and differ only by Enhanced.
    case 57441: def = {VK_SHIFT, 0x2A, 0, false}; return true;
    case 57442: def = {VK_CONTROL, 0x1D, 0, false}; return true;
    case 57443: def = {VK_MENU, 0x38, 0, false}; return true;
    case 57447: def = {VK_SHIFT, 0x36, 0, false}; return true;
    case 57448: def = {VK_CONTROL, 0x1D, 0, true}; return true;
    case 57449: def = {VK_MENU, 0x38, 0, true}; return true;
    default: return false;
    }
}

// Held-key code of a modifier key of the kitty range, 0 for other keys.
uint16_t KittyModifierKey(uint32_t code)
{
    // Each code here must also be a case of KittyFunctional, because EmitKittyKey builds the
    // modifier's own record inside the branch that function opens.
    switch (code) {
    case 57441: return VK_LSHIFT;
    case 57442: return VK_LCONTROL;
    case 57443: return VK_LMENU;
    case 57447: return VK_RSHIFT;
    case 57448: return VK_RCONTROL;
    case 57449: return VK_RMENU;
    default: return 0;
    }
}

// Keys of the CSI ... ~ form.
TKeyDef TildeKey(int n)
{
    switch (n) {
    case 1: case 7: return KeyHome;
    case 2: return KeyIns;
    case 3: return KeyDel;
    case 4: case 8: return KeyEnd;
    case 5: return KeyPgUp;
    case 6: return KeyPgDn;
    // The numbering skips 16 and 22, so each run has its own offset: 15 is F5, 17 is F6, 23 is
    // F11.
    case 11: case 12: case 13: case 14: case 15: return FKey(n - 10);
    case 17: case 18: case 19: case 20: case 21: return FKey(n - 11);
    case 23: case 24: return FKey(n - 12);
    default: return KeyNone;
    }
}

// Keys of the CSI 1;m X and SS3 X forms.
TKeyDef LetterKey(char c)
{
    switch (c) {
    case 'A': return KeyUp;
    case 'B': return KeyDown;
    case 'C': return KeyRight;
    case 'D': return KeyLeft;
    case 'H': return KeyHome;
    case 'F': return KeyEnd;
    case 'E': return KeyClear;
    case 'P': return FKey(1);
    case 'Q': return FKey(2);
    case 'R': return FKey(3);
    case 'S': return FKey(4);
    default: return KeyNone;
    }
}

// Application-keypad keys (SS3 form).
TKeyDef KeypadSs3(char c)
{
    if (c >= 'p' && c <= 'y')
        return KeypadDigit(c - 'p');
    switch (c) {
    case 'M': return {VK_RETURN, 0x1C, 0x0D, true};
    case 'j': return {VK_MULTIPLY, 0x37, u'*', false};
    case 'k': return {VK_ADD, 0x4E, u'+', false};
    case 'l': return {VK_SEPARATOR, 0x53, u',', false};
    case 'm': return {VK_SUBTRACT, 0x4A, u'-', false};
    case 'n': return {VK_DECIMAL, 0x53, u'.', false};
    case 'o': return {VK_DIVIDE, 0x35, u'/', true};
    case 'X': return {VK_OEM_PLUS, 0x0D, u'=', false};
    default: return KeyNone;
    }
}

// xterm modifier parameter (1 + bits: 1 Shift, 2 Alt, 4 Ctrl, 8 Meta).
uint32_t LegacyModsToState(int param)
{
    // An absent parameter arrives as 0 and a plain key as 1; both mean no modifiers. For 5 the
    // bits are 4, which is Ctrl.
    if (param < 2)
        return 0;
    int m = param - 1;
    uint32_t s = 0;
    if (m & 1) s |= SHIFT_PRESSED;
    if (m & 2) s |= LEFT_ALT_PRESSED;
    if (m & 4) s |= LEFT_CTRL_PRESSED;
    if (m & 8) s |= LEFT_ALT_PRESSED;
    return s;
}

// The character a console gives a key with Ctrl held: letters and a few
// punctuation keys give control characters, the rest none.
char16_t CtrlChar(char32_t base)
{
    // Both cases give the same code, so Ctrl+C and Ctrl+Shift+C are both 3.
    if (base >= 'a' && base <= 'z')
        return char16_t(base - 'a' + 1);
    if (base >= 'A' && base <= 'Z')
        return char16_t(base - 'A' + 1);
    switch (base) {
    case '[': return 0x1B;
    case '\\': return 0x1C;
    case ']': return 0x1D;
    case ' ': return 0x20;
    // With 0 the key still gets its record, known by virtual key and scan code alone, as for
    // Ctrl+1.
    default: return 0;
    }
}

// The character is passed apart from def because callers may replace def.Char: Ctrl+Enter sends
// 0x0A instead of 0x0D, for example.
TInputRecord KeyRecord(const TKeyDef& def, uint32_t state, bool down, char16_t ch)
{
    if (def.Enhanced)
        state |= ENHANCED_KEY;
    return TInputRecord::MakeKey(down, def.Vk, def.Scan, ch, state);
}

// Parameters of a CSI sequence: groups separated by ';', sub-values by ':'.
struct TCsiParams {
    // A value left out is stored as -1, so Get can tell it from a typed 0 and return the caller's
    // default.
    std::vector<std::vector<long>> Groups;
    long Get(size_t group, size_t sub = 0, long def = 0) const
    {
        if (group >= Groups.size() || sub >= Groups[group].size() || Groups[group][sub] < 0)
            return def;
        return Groups[group][sub];
    }
};

// Splits "97::99;5" into {97, -1, 99} and {5}. Empty text gives one group holding -1, so Groups is
// never empty. Characters other than digits and the two separators are skipped.
TCsiParams ParseParams(const QByteArray& text)
{
    TCsiParams p;
    p.Groups.emplace_back();
    long value = -1;
    auto push = [&] {
        p.Groups.back().push_back(value);
        value = -1;
    };
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            value = (value < 0 ? 0 : value) * 10 + (c - '0');
            // Clamped at the highest Unicode code point after each digit, so a long run of digits
            // cannot overflow.
            if (value > 0x10FFFF)
                value = 0x10FFFF;
        } else if (c == ':') {
            push();
        } else if (c == ';') {
            push();
            p.Groups.emplace_back();
        }
    }
    push();
    return p;
}

// Longest parameter part ParseCsi scans for a final byte; past it the bytes are dropped instead of
// being held for an end that may not come.
constexpr int MaxSequence = 128;

}  // namespace

// On false, vk and scan are left as they were, so callers set them to 0 first. 'S' is lowered to
// 's', found at offset 1 of the second row, and gives virtual key 'S', scan code 0x1F and shift
// true.
bool UsKeyForChar(char32_t ch, uint16_t& vk, uint16_t& scan, bool& shift)
{
    static const char* const rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    static const uint16_t rowScan[] = {0x10, 0x1E, 0x2C};
    shift = false;
    char32_t lower = ch;
    if (ch >= 'A' && ch <= 'Z') {
        lower = ch - 'A' + 'a';
        shift = true;
    }
    // The a to z test is needed besides strchr, which narrows its argument to char and also
    // matches the terminating zero: U+0161 would otherwise be found as 'a'.
    for (int r = 0; r < 3; ++r)
        if (const char* p = std::strchr(rows[r], int(lower)); p && lower >= 'a' && lower <= 'z') {
            vk = uint16_t(lower - 'a' + 'A');
            scan = uint16_t(rowScan[r] + (p - rows[r]));
            return true;
        }
    struct TPunct { char Plain, Shifted; uint16_t Vk, Scan; };
    static const TPunct punct[] = {
        {'1', '!', '1', 0x02}, {'2', '@', '2', 0x03}, {'3', '#', '3', 0x04}, {'4', '$', '4', 0x05},
        {'5', '%', '5', 0x06}, {'6', '^', '6', 0x07}, {'7', '&', '7', 0x08}, {'8', '*', '8', 0x09},
        {'9', '(', '9', 0x0A}, {'0', ')', '0', 0x0B}, {'-', '_', VK_OEM_MINUS, 0x0C},
        {'=', '+', VK_OEM_PLUS, 0x0D}, {'[', '{', VK_OEM_4, 0x1A}, {']', '}', VK_OEM_6, 0x1B},
        {';', ':', VK_OEM_1, 0x27}, {'\'', '"', VK_OEM_7, 0x28}, {'`', '~', VK_OEM_3, 0x29},
        {'\\', '|', VK_OEM_5, 0x2B}, {',', '<', VK_OEM_COMMA, 0x33}, {'.', '>', VK_OEM_PERIOD, 0x34},
        {'/', '?', VK_OEM_2, 0x35}, {' ', 0, VK_SPACE, 0x39},
    };
    for (const auto& k : punct) {
        // Space has no shifted character, and the test for a nonzero Shifted keeps character 0
        // from matching its row. '&' matches as the shifted form of '7', so vk is '7' and shift is
        // true.
        if (char32_t(k.Plain) == ch || (k.Shifted && char32_t(k.Shifted) == ch)) {
            vk = k.Vk;
            scan = k.Scan;
            shift = char32_t(k.Plain) != ch;
            return true;
        }
    }
    return false;
}

void TTerminalInputDecoder::Feed(const QByteArray& bytes, uint32_t now)
{
    // An empty read must not renew FLastFeed, or regular polling would keep postponing the escape
    // timeout and a lone Esc would not come through.
    if (bytes.isEmpty())
        return;
    FBuf += bytes;
    FLastFeed = now;
}

void TTerminalInputDecoder::Decode(uint32_t now, std::deque<TInputRecord>& out)
{
    // Unsigned subtraction stays right when the millisecond counter wraps: now 10 and last feed
    // 0xFFFFFFF0 are 26 ms apart.
    bool force = uint32_t(now - FLastFeed) >= EscapeTimeoutMs;
    int pos = 0;
    while (pos < FBuf.size()) {
        int used = ParseOne(pos, force, out);
        // Zero means an incomplete sequence, which stays at the front of the buffer for the next
        // call. With force set ParseOne uses at least one byte each time, so the buffer empties.
        if (used == 0)
            break;
        pos += used;
    }
    FBuf.remove(0, pos);
}

// Takes 1 plus the modifier bits, so 5 is Ctrl and 69 is Ctrl with Caps Lock. The parameter does
// not name the side: the right-hand flag is set only when FHeld has the right key and not the
// left, otherwise the left one is used.
uint32_t TTerminalInputDecoder::ModsToState(int mods) const
{
    uint32_t s = 0;
    if (mods < 1)
        return s;
    int m = mods - 1;
    auto held = [this](uint16_t k) { return std::find(FHeld.begin(), FHeld.end(), k) != FHeld.end(); };
    if (m & 1) s |= SHIFT_PRESSED;
    if (m & 2) s |= (held(VK_RMENU) && !held(VK_LMENU)) ? RIGHT_ALT_PRESSED : LEFT_ALT_PRESSED;
    if (m & 4) s |= (held(VK_RCONTROL) && !held(VK_LCONTROL)) ? RIGHT_CTRL_PRESSED : LEFT_CTRL_PRESSED;
    if (m & 64) s |= CAPSLOCK_ON;
    if (m & 128) s |= NUMLOCK_ON;
    return s;
}

// Finds the US key for a character and appends its record, or two records for characters above
// U+FFFF. When no key is found, virtual key and scan code stay 0 and the character alone is
// reported.
void TTerminalInputDecoder::EmitChar(char32_t ch, uint32_t state, bool down, std::deque<TInputRecord>& out)
{
    uint16_t vk = 0, scan = 0;
    bool shift = false;
    if (ch < 0x80) {
        UsKeyForChar(ch, vk, scan, shift);
    } else if (ch < 0x10000) {
        // National letters take the key of their base letter (as AltGr+letter).
        QChar qc{char16_t(ch)};
        QChar base = qc;
        QString dec = qc.decomposition();
        if (!dec.isEmpty())
            base = dec.at(0);
        else if (ch == 0x0142 || ch == 0x0141)
            base = QChar(ch == 0x0142 ? u'l' : u'L');
        // U+0105 decomposes into 'a' and an ogonek, so it gets virtual key 'A' and scan code 0x1E.
        // The lookup is done in lower case, and Shift is then taken from the case of the original
        // letter.
        if (base.unicode() < 0x80 && base.isLetter())
            UsKeyForChar(base.toLower().unicode(), vk, scan, shift);
        shift = qc.isUpper();
    }
    if (shift)
        state |= SHIFT_PRESSED;
    // Records hold one UTF-16 unit, so the character goes out as a surrogate pair: U+1F600 becomes
    // 0xD83D, then 0xDE00.
    if (ch >= 0x10000) {
        char16_t hi = char16_t(0xD800 + ((ch - 0x10000) >> 10));
        char16_t lo = char16_t(0xDC00 + ((ch - 0x10000) & 0x3FF));
        out.push_back(TInputRecord::MakeKey(down, 0, 0, hi, state));
        out.push_back(TInputRecord::MakeKey(down, 0, 0, lo, state));
        return;
    }
    out.push_back(TInputRecord::MakeKey(down, vk, scan, char16_t(ch), state));
}

// Parses one item at pos and returns the bytes used. ParseCsi and ParseSs3 count from after the
// introducer and return -1 for incomplete, because 0 is a valid result there (a bare introducer
// taken as a typed key); here that is turned into 0, and otherwise the introducer's length is
// added.
int TTerminalInputDecoder::ParseOne(int pos, bool force, std::deque<TInputRecord>& out)
{
    const unsigned char c = uchar(FBuf[pos]);
    const int left = int(FBuf.size()) - pos;
    if (c != 0x1B)
        return ParseText(pos, force, 0, out);
    if (left == 1) {
        if (!force)
            return 0;
        out.push_back(KeyRecord(KeyEsc, 0, true, 0x1B));
        return 1;
    }
    const unsigned char n = uchar(FBuf[pos + 1]);
    if (n == '[') {
        int used = ParseCsi(pos + 2, force, 0, out);
        return used < 0 ? 0 : used + 2;
    }
    if (n == 'O') {
        int used = ParseSs3(pos + 2, force, 0, out);
        return used < 0 ? 0 : used + 2;
    }
    if (n == 0x1B) {
        // ESC ESC [ ... : Alt with a special key; a lone pair is two Esc presses.
        if (left >= 3 && (FBuf[pos + 2] == '[' || FBuf[pos + 2] == 'O')) {
            int used = FBuf[pos + 2] == '['
                           ? ParseCsi(pos + 3, force, LEFT_ALT_PRESSED, out)
                           : ParseSs3(pos + 3, force, LEFT_ALT_PRESSED, out);
            return used < 0 ? 0 : used + 3;
        }
        // The third byte decides whether the second ESC opens a sequence, so two alone must wait.
        // If it does not, only the first is used: ESC ESC a gives Esc, then Alt+A.
        if (left == 2 && !force)
            return 0;
        out.push_back(KeyRecord(KeyEsc, 0, true, 0x1B));
        return 1;
    }
    // ESC and a character: Alt with that key.
    int used = ParseText(pos + 1, force, LEFT_ALT_PRESSED, out);
    return used == 0 ? 0 : used + 1;
}

// Handles one control byte, ASCII character or UTF-8 sequence. The state in extra carries Alt when
// ParseOne has already seen an ESC prefix.
int TTerminalInputDecoder::ParseText(int pos, bool force, uint32_t extra, std::deque<TInputRecord>& out)
{
    const unsigned char c = uchar(FBuf[pos]);
    if (c < 0x20 || c == 0x7F) {
        switch (c) {
        case 0x0D: out.push_back(KeyRecord(KeyEnter, extra, true, 0x0D)); break;
        case 0x09: out.push_back(KeyRecord(KeyTab, extra, true, 0x09)); break;
        case 0x7F: out.push_back(KeyRecord(KeyBack, extra, true, 0x08)); break;
        case 0x0A:  // Ctrl+Enter (Ctrl+J sends the same byte)
            out.push_back(KeyRecord(KeyEnter, extra | LEFT_CTRL_PRESSED, true, 0x0A));
            break;
        case 0x00:  // Ctrl+Space (Ctrl+@ sends the same byte)
            out.push_back(TInputRecord::MakeKey(true, VK_SPACE, 0x39, 0x20, extra | LEFT_CTRL_PRESSED));
            break;
        case 0x1B:
            out.push_back(KeyRecord(KeyEsc, extra, true, 0x1B));
            break;
        default: {
            // Recovers the key from the control code: 0x03 is 'c'. 0x1E and 0x1F are Ctrl with ^
            // and _, so they map to '6' and '-' and get Shift below. The record's character stays
            // the control code.
            char32_t base = c <= 0x1A ? char32_t('a' + c - 1)
                          : c == 0x1C ? char32_t('\\')
                          : c == 0x1D ? char32_t(']')
                          : c == 0x1E ? char32_t('6')
                                      : char32_t('-');
            uint16_t vk = 0, scan = 0;
            bool shift = false;
            UsKeyForChar(base, vk, scan, shift);
            uint32_t state = extra | LEFT_CTRL_PRESSED | (c >= 0x1E ? SHIFT_PRESSED : 0);
            out.push_back(TInputRecord::MakeKey(true, vk, scan, char16_t(c), state));
            break;
        }
        }
        return 1;
    }
    if (c < 0x80) {
        EmitChar(c, extra, true, out);
        return 1;
    }
    // UTF-8 sequence.
    int len = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
    // The length expression gives 3 for bytes above 0xF4 too, so they need their own test. Stray
    // continuation bytes and 0xC0, 0xC1 have length 0.
    if (len == 0 || c > 0xF4)
        return 1;  // not a lead byte: dropped
    int left = int(FBuf.size()) - pos;
    // The bytes already here are checked even when the sequence is short, so a broken one does not
    // wait. For C3 41 only the C3 is dropped, and 'A' is parsed next.
    for (int i = 1; i < std::min(len, left); ++i)
        if ((uchar(FBuf[pos + i]) & 0xC0) != 0x80)
            return i;  // broken sequence: dropped
    if (left < len)
        return force ? left : 0;
    QString s = QString::fromUtf8(FBuf.constData() + pos, len);
    // Bytes that decode to the replacement character, or to anything but a single character, give
    // no record but are still used up.
    if (s.size() == 1 && !s.at(0).isSurrogate() && s.at(0) != QChar::ReplacementCharacter)
        EmitChar(s.at(0).unicode(), extra, true, out);
    else if (s.size() == 2 && s.at(0).isHighSurrogate())
        EmitChar(QChar::surrogateToUcs4(s.at(0), s.at(1)), extra, true, out);
    return len;
}

int TTerminalInputDecoder::ParseSs3(int pos, bool force, uint32_t extra, std::deque<TInputRecord>& out)
{
    // ESC O [modifier digits] final
    int i = pos;
    // At most three digits are taken as the modifier: ESC O 5 P is Ctrl+F1.
    while (i < FBuf.size() && FBuf[i] >= '0' && FBuf[i] <= '9' && i - pos < 3)
        ++i;
    if (i >= FBuf.size()) {
        if (!force)
            return -1;
        // ESC O alone: Alt+Shift+O.
        if (i == pos) {
            EmitChar('O', extra | LEFT_ALT_PRESSED, true, out);
            return 0;
        }
        // Digits without a final byte are dropped when the timeout has passed.
        return i - pos;
    }
    int mod = i > pos ? FBuf.mid(pos, i - pos).toInt() : 0;
    char f = FBuf[i];
    TKeyDef def = LetterKey(f);
    if (def.Vk == 0)
        def = KeypadSs3(f);
    uint32_t state = extra | LegacyModsToState(mod);
    if (def.Vk != 0)
        out.push_back(KeyRecord(def, state, true, def.Char));
    // An unknown final byte is used up as well, so it does not show up as typed text.
    return i + 1 - pos;
}

// pos is just after the introducer. The parameters are collected up to the final byte, and that
// byte, together with any private prefix, selects the meaning.
int TTerminalInputDecoder::ParseCsi(int pos, bool force, uint32_t extra, std::deque<TInputRecord>& out)
{
    const int size = int(FBuf.size());
    // Linux console F1..F5: ESC [ [ A..E
    if (pos < size && FBuf[pos] == '[') {
        if (pos + 1 >= size)
            return force ? 1 : -1;
        char f = FBuf[pos + 1];
        if (f >= 'A' && f <= 'E') {
            TKeyDef def = FKey(f - 'A' + 1);
            out.push_back(KeyRecord(def, extra, true, 0));
        }
        return 2;
    }
    // X10 mouse: ESC [ M b x y
    if (pos < size && FBuf[pos] == 'M' && (pos + 1 >= size || uchar(FBuf[pos + 1]) >= 0x20)) {
        if (pos + 4 > size)
            return force ? size - pos : -1;
        // X10 adds 32 to each value to keep it printable, and its coordinates start at 1, hence
        // 33: a byte of 0x21 is column 0.
        int b = uchar(FBuf[pos + 1]) - 32, x = uchar(FBuf[pos + 2]) - 33, y = uchar(FBuf[pos + 3]) - 33;
        EmitMouse((b & 3) == 3 ? (b & ~3) : b, x, y, (b & 3) == 3 && !(b & 64), out);
        return 4;
    }
    int i = pos;
    while (i < size && i - pos < MaxSequence) {
        unsigned char ch = uchar(FBuf[i]);
        if (ch >= 0x40 && ch <= 0x7E)
            break;
        // The offending byte is left in the buffer and parsed afresh, so an ESC that interrupts a
        // cut sequence still starts its own.
        if (ch < 0x20 || ch > 0x7E) {
            // Not a sequence after all: drop the introducer.
            return i - pos;
        }
        ++i;
    }
    if (i - pos >= MaxSequence)
        return i - pos;
    if (i >= size) {
        if (!force)
            return -1;
        if (i == pos) {
            // ESC [ alone: Alt+[.
            EmitChar('[', extra | LEFT_ALT_PRESSED, true, out);
            return 0;
        }
        return i - pos;  // a cut sequence: dropped
    }
    const char final = FBuf[i];
    QByteArray params = FBuf.mid(pos, i - pos);
    const int used = i + 1 - pos;
    char prefix = 0;
    if (!params.isEmpty() && (params[0] == '<' || params[0] == '?' || params[0] == '>' || params[0] == '=')) {
        // The prefix is taken off before the numbers are parsed and kept to tell private reports
        // from keys with the same final byte.
        prefix = params[0];
        params.remove(0, 1);
    }
    TCsiParams p = ParseParams(params);

    if (prefix == '<' && (final == 'M' || final == 'm')) {
        // Coordinates come 1-based and go on 0-based: <0;10;5M is the left button at x 9, y 4. A
        // lower-case m marks a release.
        EmitMouse(int(p.Get(0)), int(p.Get(1, 0, 1)) - 1, int(p.Get(2, 0, 1)) - 1, final == 'm', out);
        return used;
    }
    if (prefix == '?') {
        if (final == 'u')
            FKitty = true;  // answer to the keyboard protocol query
        return used;        // device attributes and other reports
    }
    if (prefix)
        return used;

    // The form is code:shifted:base ; mods:event ; text. Modifiers and event default to 1, meaning
    // no modifiers and a press. An Alt from an ESC prefix travels as bit 0x1000 of the modifiers,
    // which EmitKittyKey takes out again. Only the first text character is used.
    if (final == 'u') {
        EmitKittyKey(uint32_t(p.Get(0, 0)), uint32_t(p.Get(0, 1)), uint32_t(p.Get(0, 2)),
                     int(p.Get(1, 0, 1)) | (extra & LEFT_ALT_PRESSED ? 0x1000 : 0), int(p.Get(1, 1, 1)),
                     char32_t(p.Get(2, 0)), out);
        return used;
    }
    if (final == '~') {
        long n = p.Get(0);
        // CSI 27;5;9~ is thus Ctrl+Tab, handled as a press of code 9.
        if (n == 27) {  // modifyOtherKeys: CSI 27 ; mods ; code ~
            EmitKittyKey(uint32_t(p.Get(2)), 0, 0, int(p.Get(1, 0, 1)), 1, 0, out);
            return used;
        }
        // Only the marks are dropped; the pasted text between them is decoded like typed keys.
        if (n == 200 || n == 201)
            return used;  // bracketed paste marks
        TKeyDef def = TildeKey(int(n));
        if (def.Vk == 0)
            return used;
        // Event 3 is a release; presses and repeats both count as key down. CSI 3;5:3~ is the
        // release of Ctrl+Del.
        int event = int(p.Get(1, 1, 1));
        uint32_t state = extra | ModsToState(int(p.Get(1, 0, 1)));
        out.push_back(KeyRecord(def, state, event != 3, 0));
        return used;
    }
    if (final == 'Z') {  // back tab
        // The sequence itself means Shift+Tab and often has no modifier parameter, so Shift is
        // added here.
        uint32_t state = extra | SHIFT_PRESSED | ModsToState(int(p.Get(1, 0, 1)));
        out.push_back(KeyRecord(KeyTab, state, true, 0x09));
        return used;
    }
    if (final == 'I' || final == 'O')
        return used;  // focus reports
    TKeyDef def = LetterKey(final);
    if (def.Vk != 0) {
        int event = int(p.Get(1, 1, 1));
        uint32_t state = extra | ModsToState(int(p.Get(1, 0, 1)));
        out.push_back(KeyRecord(def, state, event != 3, 0));
    }
    return used;
}

void TTerminalInputDecoder::EmitKittyKey(uint32_t code, uint32_t shifted, uint32_t base, int mods,
                                         int event, char32_t text, std::deque<TInputRecord>& out)
{
    const bool escAlt = mods & 0x1000;
    mods &= 0xFFF;
    const bool down = event != 3;
    // Modifier keys: keep the held set, then report the key itself.
    if (uint16_t held = KittyModifierKey(code)) {
        // Removed before it is added, so a repeated press does not store the key twice. This must
        // come before ModsToState, which reads FHeld to choose left or right.
        std::erase(FHeld, held);
        if (down)
            FHeld.push_back(held);
    }
    uint32_t state = ModsToState(mods) | (escAlt ? LEFT_ALT_PRESSED : 0);
    TKeyDef def;
    if (KittyFunctional(code, def)) {
        if (KittyModifierKey(code)) {
            // The state after the event, from the keys held now.
            state &= ~(SHIFT_PRESSED | LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED | LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED);
            // A Shift press thus carries SHIFT_PRESSED and the release of the last held Shift does
            // not, whatever the parameter said. Lock states are kept. FHeld holds only the six
            // modifier codes, so the last branch is right Ctrl.
            for (uint16_t k : FHeld)
                state |= k == VK_LSHIFT || k == VK_RSHIFT ? SHIFT_PRESSED
                       : k == VK_LMENU ? LEFT_ALT_PRESSED
                       : k == VK_RMENU ? RIGHT_ALT_PRESSED
                       : k == VK_LCONTROL ? LEFT_CTRL_PRESSED
                                          : RIGHT_CTRL_PRESSED;
        }
        char16_t ch = def.Char;
        if (def.Vk >= VK_NUMPAD0 && def.Vk <= VK_NUMPAD9 && (state & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED)))
            ch = 0;  // Alt with a keypad digit types nothing by itself
        out.push_back(KeyRecord(def, state, down, ch));
        return;
    }
    switch (code) {
    case 27: out.push_back(KeyRecord(KeyEsc, state, down, 0x1B)); return;
    case 13: out.push_back(KeyRecord(KeyEnter, state, down, (state & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED)) ? 0x0A : 0x0D)); return;
    case 9: out.push_back(KeyRecord(KeyTab, state, down, 0x09)); return;
    case 127: case 8: out.push_back(KeyRecord(KeyBack, state, down, (state & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED)) ? 0x7F : 0x08)); return;
    default: break;
    }
    // Control codes, surrogates and codes from 57344 up that KittyFunctional did not claim give no
    // record.
    if (code < 0x20 || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000) || code >= 57344)
        return;
    // A text key: the physical key from the base-layout key when given.
    char32_t keyChar = base ? base : code;
    uint16_t vk = 0, scan = 0;
    bool needShift = false;
    // With code 1089 (Cyrillic es) and base 99 the key is 'C', scan code 0x2E, and Ctrl with it
    // gives character 3. Without a base key a non-ASCII code leaves vk 0, and EmitChar looks for
    // the key below.
    if (keyChar < 0x80)
        UsKeyForChar(keyChar, vk, scan, needShift);
    // Text sent by the terminal wins, then the control character for Ctrl, then the shifted code
    // the terminal gave; the US layout is the fallback when Shift is held without one.
    char32_t ch;
    if (text)
        ch = text;
    else if (state & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED))
        ch = CtrlChar(keyChar == ' ' ? ' ' : (shifted && (state & SHIFT_PRESSED)) ? shifted : keyChar);
    else if ((state & SHIFT_PRESSED) && shifted)
        ch = shifted;
    else if ((state & SHIFT_PRESSED) && code >= 'a' && code <= 'z')
        ch = code - 'a' + 'A';
    else if ((state & SHIFT_PRESSED) && code < 0x80) {
        // Shifted punctuation of the US layout.
        static const char plain[] = "1234567890-=[];'`\\,./";
        static const char shiftedChars[] = "!@#$%^&*()_+{}:\"~|<>?";
        // Both strings are matched by position: '7' is at index 6, and so is '&'. The code is at
        // least 0x20 here, so strchr cannot match the terminating zero; a character not listed,
        // such as space, stays itself.
        const char* p = std::strchr(plain, int(code));
        ch = p ? char32_t(shiftedChars[p - plain]) : code;
    } else
        ch = code;
    if ((state & CAPSLOCK_ON) && !text && ch >= 'a' && ch <= 'z' && !(state & SHIFT_PRESSED))
        ch = ch - 'a' + 'A';
    // Non-ASCII characters and keys not found above go through EmitChar, which derives the key
    // from the character and splits surrogate pairs.
    if (ch >= 0x80 || vk == 0) {
        EmitChar(ch, state, down, out);
        return;
    }
    out.push_back(TInputRecord::MakeKey(down, vk, scan, char16_t(ch), state));
}

// In b the low two bits are the button, 4, 8 and 16 are Shift, Alt and Ctrl, 32 marks motion and
// 64 the wheel. A report names one button at most, so FButtons accumulates those held, and each
// record carries the whole set.
void TTerminalInputDecoder::EmitMouse(int b, int x, int y, bool release, std::deque<TInputRecord>& out)
{
    uint32_t state = 0;
    if (b & 4) state |= SHIFT_PRESSED;
    if (b & 8) state |= LEFT_ALT_PRESSED;
    if (b & 16) state |= LEFT_CTRL_PRESSED;
    // A coordinate sent as 0 becomes -1 after the callers' conversion and is brought back to the
    // first cell.
    x = std::max(x, 0);
    y = std::max(y, 0);
    auto bit = [](int button) -> uint32_t {
        return button == 0 ? FROM_LEFT_1ST_BUTTON_PRESSED
             : button == 1 ? FROM_LEFT_2ND_BUTTON_PRESSED
             : button == 2 ? RIGHTMOST_BUTTON_PRESSED
                           : 0;
    };
    if (b & 64) {
        int dir = b & 3;
        if (dir > 1)
            return;  // sideways wheel
        int16_t delta = int16_t(dir == 0 ? WHEEL_DELTA : -WHEEL_DELTA);
        // The signed wheel step goes in the high 16 bits and the held buttons in the low ones.
        // Direction 0 is positive, 1 negative; FButtons does not change.
        out.push_back(TInputRecord::MakeMouse(x, y, (uint32_t(uint16_t(delta)) << 16) | FButtons, state, MOUSE_WHEELED));
        return;
    }
    if (b & 32) {
        if ((b & 3) == 3)
            FButtons = 0;  // move with no button
        out.push_back(TInputRecord::MakeMouse(x, y, FButtons, state, MOUSE_MOVED));
        return;
    }
    if (release) {
        uint32_t bitv = bit(b & 3);
        // A release that names no button (value 3) clears all of them, so none stays stuck.
        FButtons = bitv ? (FButtons & ~bitv) : 0;
    } else {
        FButtons |= bit(b & 3);
    }
    out.push_back(TInputRecord::MakeMouse(x, y, FButtons, state, 0));
}
