/*
 * Turns console input into key and mouse events, sends changed screen cells to the console, and
 * supplies text formatting, cell filling and cache blocks. InitDrivers comes first because it
 * settles ScreenMode; InitVideo then applies that mode and fetches the screen buffers, and until
 * they are there ConsoleOutput does nothing. Mouse events stay off until InitEvents finds a mouse.
 * Screen, mouse and cache state is global and shared by these functions.
 */
#include "textui/Drivers.h"

#include "platform/rtl/AnsiCodePage.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace tv {

uint16_t ScreenWidth = 0;
uint16_t ScreenHeight = 0;
uint16_t ScreenMode = 0;
// -1 means the mode has not been read yet: InitVideo fills it in once, and DoneVideo restores no
// mode while it is still -1.
int32_t StartupMode = -1;
bool StartupCursorVisible = true;
int StartupCursorFirst = 7;
int StartupCursorSecond = 6;
TScreenCell* ScreenBuffer = nullptr;
// The cells as last sent to the console. ConsoleOutput compares ScreenBuffer with it, so a cell
// that is equal in both is taken as already shown.
TScreenCell* ScreenCache = nullptr;
int WindowMode = 0;

uint8_t MouseButtons = 0;
TPoint MouseWhere{0, 0};
bool MouseEvents = false;

uint16_t TextAttr = 7;

namespace {

// The buttons at the end of the previous GetMouseEvent call; their difference from MouseButtons
// tells a press, a release and a held button apart.
uint8_t g_lastButtons = 0;
// Button, place and tick of the latest press, kept to recognise a double click.
uint8_t g_downButtons = 0;
TPoint g_downWhere{0, 0};
uint32_t g_downTicks = 0;
bool g_double = false;
// Tick of the last press or repeat; g_autoDelay is the number of ticks to wait from there until
// the next evMouseAuto.
uint32_t g_autoTicks = 0;
uint32_t g_autoDelay = 0;
unsigned g_codePage = CP_UTF8;

}  // namespace

// --- events ---

void InitEvents()
{
    if (SysTVDetectMouse() == 0)
        return;
    // With g_downButtons at 0 the first press after this cannot count as a double click, because a
    // press has a nonzero button value.
    g_lastButtons = 0;
    g_downButtons = 0;
    g_double = false;
    MouseWhere = {0, 0};
    MouseEvents = true;
}

void DoneEvents()
{
    MouseEvents = false;
}

// Works out at most one event per call by comparing the new state with the state of the call
// before. While the mouse is off only event.What is set and the other fields keep their old
// contents.
void GetMouseEvent(TEvent& event)
{
    if (!MouseEvents) {
        event.What = evNothing;
        return;
    }
    TSysMouseRec rec;
    if (SysTVGetMouseEvent(rec)) {
        MouseButtons = rec.Buttons;
    } else {
        // With nothing waiting, a record is made up from the current time and the last known
        // state, so that a button held still can produce evMouseAuto.
        rec.Time = SysSysMsCount();
        rec.X = int16_t(MouseWhere.X);
        rec.Y = int16_t(MouseWhere.Y);
        rec.Buttons = MouseButtons;
        rec.Wheel = 0;
    }
    const uint32_t ticks = rec.Time / MsPerTick;
    const TPoint where{rec.X, rec.Y};
    // Button values 3 and 4 stand for wheel turns, which have no release of their own.
    const bool wheelButtons = MouseButtons == 3 || MouseButtons == 4;
    uint32_t what = evNothing;
    if (g_lastButtons != 0 && MouseButtons == 0) {
        // The end of a wheel turn is reported as a move, so that no evMouseUp arrives without an
        // evMouseDown before it.
        what = (g_lastButtons == 3 || g_lastButtons == 4) ? evMouseMove : evMouseUp;
    } else if (MouseButtons == g_lastButtons) {
        if (!(where == MouseWhere)) {
            what = evMouseMove;
        } else if (wheelButtons) {
            // Drops the wheel value at once, which also clears g_lastButtons below; otherwise the
            // next turn in the same direction would look like a held button and give no event.
            MouseButtons = 0;
        } else if (MouseButtons != 0 && uint32_t(ticks - g_autoTicks) >= g_autoDelay) {
            g_autoTicks = ticks;
            // The first repeat waits RepeatDelay ticks after the press; from then on one tick is
            // enough.
            g_autoDelay = 1;
            what = evMouseAuto;
        }
    } else {
        // Double needs the same button in the same cell, less than DoubleDelay ticks after the
        // previous press. The flag stays set for the moves, repeats and release that follow, until
        // the next press.
        g_double = MouseButtons == g_downButtons && where == g_downWhere
                && uint32_t(ticks - g_downTicks) < DoubleDelay;
        g_downButtons = MouseButtons;
        g_downWhere = where;
        g_downTicks = ticks;
        g_autoTicks = ticks;
        g_autoDelay = RepeatDelay;
        what = wheelButtons ? evMouseWheel : evMouseDown;
    }
    g_lastButtons = MouseButtons;
    MouseWhere = where;
    std::memset(&event, 0, sizeof event);
    event.What = what;
    event.Buttons = MouseButtons;
    event.Double = g_double;
    event.Where = where;
    // Filled in for other events too, where a zero rec.Wheel gives -WheelStep, so the field means
    // something only with evMouseWheel.
    event.Wheel = rec.Wheel > 0 ? WheelStep : -WheelStep;
}

void InitKeyboard()
{
    SysTVKbdInit();
}

void GetKeyEvent(TEvent& event)
{
    TSysKeyRec rec;
    std::memset(&event, 0, sizeof event);
    if (!SysTVGetKeyEvent(rec)) {
        event.What = evNothing;
        return;
    }
    event.What = evKeyDown;
    event.KeyCode = rec.Code;
    event.ShiftState = rec.Shift;
    event.VirtualKey = rec.VirtualKey;
    struct TRemap { uint16_t Scan; uint16_t Shift; uint32_t Code; };
    // The first matching row wins and extra shift bits do not prevent a match. That is why the
    // Alt+Shift rows for scan 0x0E stand before the plain Alt row, and why Ctrl+Shift with scan
    // 0x52 gives kbCtrlIns.
    static const TRemap remaps[] = {
        {0x39, kbAltShift, kbAltSpace},
        {0x52, kbCtrlShift, kbCtrlIns}, {0x92, kbCtrlShift, kbCtrlIns},
        {0x52, 0x0001, kbShiftIns}, {0x52, 0x0002, kbShiftIns},
        {0x53, kbCtrlShift, kbCtrlDel}, {0x93, kbCtrlShift, kbCtrlDel},
        {0x53, 0x0001, kbShiftDel}, {0x53, 0x0002, kbShiftDel},
        {0x0E, kbAltShift | 0x0001, kbAltShiftBack}, {0x0E, kbAltShift | 0x0002, kbAltShiftBack},
        {0x0E, kbAltShift, kbAltBack},
    };
    for (const auto& r : remaps)
        if (event.ScanCode == r.Scan && (event.ShiftState & r.Shift) == r.Shift) {
            event.KeyCode = r.Code;
            break;
        }
    // For the scan codes listed here the character 0x0155 is removed, so the key arrives without
    // text; with another scan code it remains a typed letter.
    if (event.CharCode == 0x0155) {
        const uint16_t s = event.ScanCode;
        if (s == 0 || (s >= 0x47 && s <= 0x49) || s == 0x4B || s == 0x4D || (s >= 0x4F && s <= 0x53)
            || s == 0x8D || s == 0x91)
            event.CharCode = 0;
    }
    if (event.KeyCode == 0x00E0000D)
        event.KeyCode = kbEnter;
    event.KeyReserved = 0;
}

uint16_t GetShiftState()
{
    return SysTVGetShiftState();
}

namespace {

const char AltLetters[] = "QWERTYUIOP\0\0\0\0ASDFGHJKL\0\0\0\0\0ZXCVBNM";  // scans 0x10..0x32
const char AltDigits[] = "1234567890-=";                                // scans 0x78..0x83

}  // namespace

// Takes only codes whose low 16 bits, the character, are 0, and looks the scan code up in the
// tables. For 0x001E0000 the scan is 0x1E, index 14, which gives 'A'. Gaps in the letter table
// give 0.
char16_t GetAltChar(uint32_t keyCode)
{
    if ((keyCode & 0xFFFF) != 0)
        return 0;
    uint32_t scan = keyCode >> 16;
    if (scan == 0x02)
        return 0x0111;
    if (scan >= 0x10 && scan <= 0x32)
        return char16_t(uint8_t(AltLetters[scan - 0x10]));
    if (scan >= 0x78 && scan <= 0x83)
        return char16_t(AltDigits[scan - 0x78]);
    return 0;
}

// The reverse of GetAltChar, with a to z folded to capitals first: 'a' becomes 'A', index 14, and
// so 0x1E shifted left by 16, 0x001E0000. A character in neither table gives 0.
uint32_t GetAltCode(char16_t ch)
{
    if (ch == 0)
        return 0;
    if (ch >= u'a' && ch <= u'z')
        ch = char16_t(ch - u'a' + u'A');
    if (ch == 0x0111)
        return kbAltSpace;
    for (uint32_t i = 0; i < 0x23; ++i)
        if (AltLetters[i] != 0 && char16_t(AltLetters[i]) == ch)
            return (0x10 + i) << 16;
    for (uint32_t i = 0; i < 12; ++i)
        if (char16_t(AltDigits[i]) == ch)
            return (0x78 + i) << 16;
    return 0;
}

// Control codes 1 to 26 become 'A' to 'Z': 19 + 64 is 83, 'S'.
char16_t GetCtrlChar(uint8_t b)
{
    return b >= 1 && b <= 26 ? char16_t(b + 64) : 0;
}

// Looks only at the low 16 bits, so the scan code does not matter: Ctrl+S, 0x13, becomes kbLeft.
// An unlisted code comes back whole, scan code included.
uint32_t CtrlToArrow(uint32_t keyCode)
{
    switch (keyCode & 0xFFFF) {
    case 0x13: return kbLeft;
    case 0x04: return kbRight;
    case 0x05: return kbUp;
    case 0x01: return kbHome;
    case 0x06: return kbEnd;
    case 0x07: return kbDel;
    case 0x12: return kbPgUp;
    case 0x08: return kbBack;
    default: return keyCode;
    }
}

bool RightAltPressed()
{
    auto console = CurrentConsole();
    return console && console->KeyHeld(VK_RMENU);
}

// --- video ---

uint16_t FixCrtMode(uint16_t mode)
{
    // Only the low byte decides; an accepted mode keeps its high byte, so 0x0103 passes unchanged.
    uint8_t low = uint8_t(mode);
    return (low == 2 || low == 3 || low == 7 || low == 0xFF) ? mode : smCO80;
}

void DetectVideo()
{
    ScreenMode = FixCrtMode(SysTVGetScrMode());
}

// Must follow a mode change, since size and buffer pointers are read afresh here. The cursor is
// hidden with its shape passed back as it was read.
void SetCrtData()
{
    TSysPoint size;
    ScreenMode = SysTVGetScrMode(&size);
    ScreenWidth = uint16_t(size.X);
    ScreenHeight = uint16_t(size.Y);
    ScreenBuffer = SysTVGetSrcBuf();
    ScreenCache = SysTVGetSrcBufCache();
    bool visible;
    int first, second;
    SysTVGetCurType(visible, first, second);
    SysTVSetCurType(false, first, second);
}

void InitVideo()
{
    // Read before SetCrtData hides the cursor, so that DoneVideo can bring back the cursor the
    // program started with.
    SysTVGetCurType(StartupCursorVisible, StartupCursorFirst, StartupCursorSecond);
    if (StartupMode == -1)
        StartupMode = SysTVGetScrMode();
    if (StartupMode != ScreenMode) {
        SysTVSetScrMode(ScreenMode, WindowMode == 2);
        SysTvSetWindowMode(WindowMode);
    }
    SetCrtData();
}

void DoneVideo()
{
    if (StartupMode != -1 && StartupMode != ScreenMode)
        SysTVSetScrMode(uint16_t(StartupMode), false);
    ClearScreen();
    SysTVSetCurType(StartupCursorVisible, StartupCursorFirst, StartupCursorSecond);
}

void ClearScreen()
{
    SysTVClrScr();
}

// Sends the cells from first up to but not including end, narrowed at both ends to the changed
// ones; equal cells between two changes go along. Columns are clipped to the screen, and a row
// outside it is ignored.
void ConsoleOutput(int first, int end, int row)
{
    if (!ScreenBuffer || !ScreenCache || row < 0 || row >= ScreenHeight)
        return;
    first = std::max(first, 0);
    end = std::min(end, int(ScreenWidth));
    TScreenCell* buf = ScreenBuffer + size_t(row) * ScreenWidth;
    TScreenCell* cache = ScreenCache + size_t(row) * ScreenWidth;
    while (first < end && buf[first] == cache[first])
        ++first;
    if (first >= end)
        return;
    while (end > first && buf[end - 1] == cache[end - 1])
        --end;
    // The cache takes the new cells before the transfer. For row 2 of an 80-column screen with
    // cells 10 to 14 changed, the start is (160 + 10) * 2 = 340 and the length 5 * 2 = 10.
    std::copy(buf + first, buf + end, cache + first);
    // The console layer's line transfer (positions in half-cells); the
    // first one starts the cursor thread.
    SysTVShowBuf(uint32_t((row * ScreenWidth + first) * 2), uint32_t((end - first) * 2));
}

void InitSysError() {}
void DoneSysError() {}

bool TVCtrlBreak(uint32_t)
{
    return true;
}

void ExitDrivers()
{
    DoneSysError();
    DoneEvents();
    SysTVDoneMouse();
}

unsigned DriversCodePage()
{
    return g_codePage;
}

void InitDrivers()
{
    KbdInit();
    g_codePage = SysGetCodePage();
    SysTVInitCursor();
    g_codePage = SysGetCodePage();
    InitKeyboard();
    SysTVDetectMouse();
    WindowMode = 2;
    DetectVideo();
    static std::once_flag once;
    // Registered once however often InitDrivers runs, so the exit handler is not queued twice.
    std::call_once(once, [] { std::atexit(ExitDrivers); });
    CtrlBreakHook = TVCtrlBreak;
    SysCtrlSetCBreakHandler();
}

// --- strings ---

void LongToStr(int32_t value, int base, QString& text)
{
    // Widened to 64 bits because -2147483648 has no positive counterpart in 32 bits. Hexadecimal
    // keeps the minus sign as well: -255 gives "-FF".
    int64_t v = value;
    bool negative = v < 0;
    if (negative)
        v = -v;
    text = QString::number(v, base == 16 ? 16 : 10).toUpper();
    if (negative)
        text.prepend(u'-');
}

// Each "%" starts a parameter: "0" sets the fill to zeros, "-" puts the text
// on the other side, digits give a width, and digits followed by "#" select
// the parameter used from there on (numbered from 0, advancing after each
// conversion). Conversions: d decimal, x hex, s text, c character, % a
// percent sign. A longer text is cut to the width keeping its first
// characters (its last ones with "-"). Any other letter is copied with its
// "%" and flags as it stands, using no parameter.
void FormatStr(QString& result, const QString& format, const std::vector<TFormatParam>& params)
{
    result.clear();
    size_t arg = 0;
    const qsizetype n = format.size();
    qsizetype i = 0;
    while (i < n) {
        QChar c = format.at(i);
        if (c != u'%' || i + 1 >= n) {
            result += c;
            ++i;
            continue;
        }
        // Remembers where the "%" stands, so that an unfinished or unknown specification can be
        // copied unchanged.
        const qsizetype start = i++;
        QChar fill = u' ';
        bool left = false;
        int width = 0;
        if (i < n && format.at(i) == u'0') {
            fill = u'0';
            ++i;
        }
        if (i < n && format.at(i) == u'-') {
            left = true;
            ++i;
        }
        auto digits = [&] {
            int v = 0;
            while (i < n && format.at(i).isDigit() && format.at(i).unicode() < 0x80) {
                // The cap keeps a long run of digits from overflowing the int.
                v = std::min(v * 10 + (format.at(i).unicode() - u'0'), 100000);
                ++i;
            }
            return v;
        };
        width = digits();
        if (i < n && format.at(i) == u'#') {
            // The number just read was a parameter index, not a width: "%1#4d" prints parameter 1
            // in 4 places.
            arg = size_t(width);
            width = 0;
            ++i;
            width = digits();
        }
        if (i >= n) {
            result += format.mid(start);
            break;
        }
        const QChar conv = format.at(i++);
        QString text;
        // An index past the end is no error: numbers print as 0, text as empty and a character as
        // NUL.
        const TFormatParam* p = arg < params.size() ? &params[arg] : nullptr;
        switch (conv.unicode()) {
        case u'd': LongToStr(p ? p->Long : 0, 10, text); break;
        case u'x': LongToStr(p ? p->Long : 0, 16, text); break;
        case u's': text = p ? p->Str : QString(); break;
        case u'c': text = QChar(char16_t(p ? p->Long & 0xFFFF : 0)); break;
        // Continues the outer loop, passing over ++arg, so "%%" uses up no parameter.
        case u'%': result += u'%'; continue;
        default: result += format.mid(start, i - start); continue;
        }
        ++arg;
        // The fill goes in front of a minus sign: -5 with "%04d" gives "00-5". When cutting,
        // "%-5s" turns "abcdefgh" into "defgh".
        if (width > 0) {
            if (text.size() > width)
                text = left ? text.right(width) : text.left(width);
            else if (text.size() < width)
                text = left ? text + QString(width - text.size(), fill) : QString(width - text.size(), fill) + text;
        }
        result += text;
    }
}

QString FormatStr(const QString& format, const std::vector<TFormatParam>& params)
{
    QString result;
    FormatStr(result, format, params);
    return result;
}

void PrintStr(const QString& text)
{
    auto console = CurrentConsole();
    // Without a console the text goes out as UTF-8; otherwise it is converted to the console's
    // output code page.
    unsigned cp = console ? console->OutputCP() : CP_UTF8;
    QByteArray bytes = cp == CP_UTF8 ? text.toUtf8() : ConvertToCodePage(text, ("CP" + QByteArray::number(cp)).constData());
    uint32_t written;
    SysFileWrite(SysFileStdOut(), bytes.constData(), uint32_t(bytes.size()), written);
}

// --- draw buffers ---

void MoveChar(TScreenCell* dest, char16_t ch, uint16_t attr, int count)
{
    for (int i = 0; i < count; ++i) {
        if (attr != 0)
            dest[i].Attr = attr;
        if (ch != 0)
            dest[i].Char = ch;
    }
}

void MoveBuf(TScreenCell* dest, const char16_t* source, uint16_t attr, int count)
{
    for (int i = 0; i < count; ++i) {
        if (attr != 0)
            dest[i].Attr = attr;
        dest[i].Char = source[i];
    }
}

void SetAttr(TScreenCell* dest, uint16_t attr, int count)
{
    if (attr == 0)
        return;
    for (int i = 0; i < count; ++i)
        dest[i].Attr = attr;
}

// Only the low 16 bits of attr count, and 0 keeps the colours. There is no length limit: dest
// needs room for the whole text.
void MoveStr(TScreenCell* dest, const QString& text, uint32_t attr)
{
    const uint16_t a = uint16_t(attr & 0xFFFF);
    for (qsizetype i = 0; i < text.size(); ++i) {
        dest[i].Char = text.at(i).unicode();
        if (a != 0)
            dest[i].Attr = a;
    }
}

// Each "~" swaps the two bytes of attrs and takes no cell. With 0x1F07 the text starts in 0x07 and
// a part between tildes gets 0x1F; a zero byte keeps the cell's colour.
void MoveCStr(TScreenCell* dest, const QString& text, uint16_t attrs, int limit)
{
    uint16_t a = attrs;
    int cell = 0;
    for (QChar c : text) {
        if (c == u'~') {
            a = uint16_t((a >> 8) | (a << 8));
            continue;
        }
        dest[cell].Char = c.unicode();
        if (a & 0xFF)
            dest[cell].Attr = a & 0xFF;
        // Tested after the write, so cell number limit is still filled: a limit of 10 allows 11
        // cells. A negative limit is not reached.
        if (cell == limit)
            break;
        ++cell;
    }
}

int CStrLen(const QString& text)
{
    return int(text.size() - text.count(u'~'));
}

// --- cache buffers ---

namespace {

// Header placed directly before the bytes handed out. The blocks form a ring through Next, and
// Owner is the caller's pointer that is cleared when the block is freed.
struct TCacheBlock {
    TCacheBlock* Next;
    uint32_t Size;
    void** Owner;
};

// The newest block's Next is the oldest block, so one pointer gives both ends of the ring; null
// means no blocks.
TCacheBlock* g_newest = nullptr;

void* BytesOf(TCacheBlock* b)
{
    return reinterpret_cast<char*>(b) + sizeof(TCacheBlock);
}

}  // namespace

// Stores the new block's address in *owner, or null when allocation fails. The owner variable must
// stay in place as long as the block lives, because DisposeCache writes to it.
void NewCache(uint32_t size, void** owner)
{
    auto* block = static_cast<TCacheBlock*>(std::malloc(sizeof(TCacheBlock) + size));
    if (!block) {
        *owner = nullptr;
        return;
    }
    block->Size = uint32_t(sizeof(TCacheBlock) + size);
    block->Owner = owner;
    if (!g_newest) {
        block->Next = block;
    } else {
        block->Next = g_newest->Next;
        g_newest->Next = block;
    }
    g_newest = block;
    *owner = BytesOf(block);
}

void DisposeCache(void* address)
{
    if (!g_newest || !address)
        return;
    // The walk begins at the oldest block with prev on the newest, so prev->Next is b throughout
    // and unlinking needs no special case for the oldest.
    TCacheBlock* prev = g_newest;
    TCacheBlock* b = g_newest->Next;
    for (;;) {
        if (BytesOf(b) == address)
            break;
        if (b == g_newest)
            return;  // not ours
        prev = b;
        b = b->Next;
    }
    if (b->Next == b) {
        g_newest = nullptr;
    } else {
        prev->Next = b->Next;
        // When the newest block goes, the one before it takes its place, which keeps the ring's
        // order of age.
        if (b == g_newest)
            g_newest = prev;
    }
    *b->Owner = nullptr;
    std::free(b);
}

// Frees the oldest block and clears its owner's pointer; false once no block is left, which ends
// the loop in DoneMemory.
bool FreeCache()
{
    if (!g_newest)
        return false;
    DisposeCache(BytesOf(g_newest->Next));
    return true;
}

void InitMemory() {}

void DoneMemory()
{
    while (FreeCache()) {
    }
}

bool LowMemory()
{
    return false;
}

void InitDosMem() {}
void DoneDosMem() {}

void* MemAlloc(size_t size)
{
    return std::malloc(size);
}

// --- plain console ---

void InitPlainConsole()
{
    TConsole& con = OpenConsole();
    TextAttr = 7;
    con.FlushInput();
}

// Column and row count from 1 here but from 0 in the console, so (1, 1) is the top left cell.
void GotoXY(int column, int row)
{
    OpenConsole().SetCursorPos(column - 1, row - 1);
}

void ClrScr()
{
    TConsole& con = OpenConsole();
    con.Clear(TextAttr);
    con.SetCursorPos(0, 0);
}

void ErrorSound()
{
    OpenConsole().Beep();
}

}  // namespace tv
