/*
 * Turns polled console input into key and mouse records, keeps the screen cells, and moves the
 * text cursor. A request for an event first polls the console into two fixed queues, then takes
 * the oldest record; the same poll updates the shift state and the resize flag. SysTVGetScrMode
 * sets the width and height by which the cell buffer is laid out, so it has to run after a size
 * change before rows are read or shown. Writing a row or asking for the cursor position starts the
 * cursor thread; cursor moves are then posted to it until SysTVDoneCursor stops and joins it.
 */
#include "textui/TvSys.h"

#include "platform/rtl/Exceptions.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace tv {

namespace {

// Queues and keyboard state (main thread).
std::array<TSysKeyRec, KeyQueueSize> g_keyQueue;
int32_t g_keyCount = 0;
std::array<TSysMouseRec, MouseQueueSize> g_mouseQueue;
int32_t g_mouseCount = 0;
uint16_t g_shiftState = 0;
uint8_t g_altCode = 0;
bool g_resized = false;

// Screen buffer and cache.
std::array<TScreenCell, ScreenBufferCells> g_screen;
std::array<TScreenCell, ScreenBufferCells> g_cache;
int16_t g_width = 80;
int16_t g_height = 25;

TConsole& Con()
{
    return OpenConsole();
}

// Cursor thread state shared with the main thread, without a lock: a torn
// pair is put right on the next wake-up.
std::atomic<int32_t> g_curX{-1};
std::atomic<int32_t> g_curY{-1};
std::atomic<int32_t> g_curState{-1};  // -1 no thread, -2 stop requested
TSemEvent* g_curEvent = nullptr;
std::thread g_curThread;

}  // namespace

struct TSemEvent {
    std::mutex Lock;
    std::condition_variable Cond;
    // Posts do not add up: several of them before a wait leave one true here, and a single wait
    // takes it.
    bool Set = false;
};

TCtrlBreakHook CtrlBreakHook = nullptr;

// --- keyboard ---

uint16_t ShiftStateOf(uint32_t s)
{
    uint16_t w = 0;
    if (s & SHIFT_PRESSED) w |= kbShiftBits;
    if (s & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED)) w |= kbCtrlShift;
    if (s & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED)) w |= kbAltShift;
    if (s & SCROLLLOCK_ON) w |= kbScrollState;
    if (s & NUMLOCK_ON) w |= kbNumState;
    if (s & CAPSLOCK_ON) w |= kbCapsState;
    if (s & LEFT_CTRL_PRESSED) w |= kbLeftCtrl;
    if (s & LEFT_ALT_PRESSED) w |= kbLeftAlt;
    return w;
}

// A key with a character normally gives scan and character; the rest go by scan code and
// modifiers. Scan 30 with 'a' gives 0x001E0061; scan 59 with Ctrl gives 0x3B + 0x23 = 0x5E, so
// 0x005E0000. Where several modifiers are held, Alt wins over Ctrl and Ctrl over Shift, except for
// scans 71 to 83, where Ctrl is tested first.
uint32_t TranslateKeyCode(uint8_t scan, char16_t ch, uint32_t state)
{
    const bool alt = state & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED);
    const bool ctrl = state & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED);
    const bool shift = state & SHIFT_PRESSED;
    // Left Alt alone sends a character key on to the scan rules. With right Alt the character is
    // kept, since national layouts type letters that way.
    if (ch != 0 && !(state & LEFT_ALT_PRESSED)) {
        if (ch == 9 && shift)
            return 0x000F0000;
        if (ch != 0xE0) {
            // An enhanced key carries 0xE0 in place of its own scan code: character 13 from such a
            // key gives 0x00E0000D.
            uint32_t s = (state & ENHANCED_KEY) ? 0xE0 : scan;
            if (ch == 0xF0 && (state & RIGHT_ALT_PRESSED))
                ch = 0;
            return s << 16 | ch;
        }
    }
    const uint32_t sc = scan;
    // With Alt, scan 2 becomes 0x02 + 0x76 = 0x78, so the code is 0x00780000 and the character is
    // dropped.
    if (sc >= 2 && sc <= 13)
        return alt ? (sc + 0x76) << 16 : sc << 16 | ch;
    if (sc == 14 || (sc >= 16 && sc <= 27) || (sc >= 29 && sc <= 52))
        return alt ? sc << 16 : 0;
    if (sc == 28)
        return alt ? 0xA6u << 16 : 0;
    if (sc == 53)
        return alt ? 0xA4u << 16 : ctrl ? 0x95u << 16 : sc << 16;
    if (sc == 55)
        return alt ? 0x37u << 16 : ctrl ? 0x96u << 16 : sc << 16;
    if (sc >= 59 && sc <= 68)
        return (alt ? sc + 0x2D : ctrl ? sc + 0x23 : shift ? sc + 0x19 : sc) << 16;
    if (sc >= 71 && sc <= 83) {
        static const uint8_t ctrlTable[13] = {0x77, 0x8D, 0x84, 0x8E, 0x73, 0x8F, 0x74, 0x90, 0x75, 0x91, 0x76, 0x92, 0x93};
        static const uint8_t altTable[13] = {0x97, 0x98, 0x99, 0x4A, 0x9B, 0x4C, 0x9D, 0x4E, 0x9F, 0xA0, 0xA1, 0xA2, 0xA3};
        // Both tables start at scan 71, so scan 72 with Ctrl reads entry 1, 0x8D. The range test
        // above keeps the index within 0 to 12.
        if (ctrl)
            return uint32_t(ctrlTable[sc - 71]) << 16;
        if (alt)
            return uint32_t(altTable[sc - 71]) << 16;
        return sc << 16;
    }
    if (sc == 87 || sc == 88)
        return (alt ? sc + 0x34 : ctrl ? sc + 0x32 : shift ? sc + 0x30 : sc + 0x2E) << 16;
    return 0;
}

void KbdInit()
{
    g_keyCount = 0;
    g_mouseCount = 0;
    g_shiftState = 0;
    g_altCode = 0;
    g_resized = false;
}

void KbdUpdateEventQueues()
{
    TConsole& con = Con();
    // With the key queue full, unread records stay in the console for a later poll. One record
    // adds at most one key, so this test covers both places that append.
    while (g_keyCount < KeyQueueSize && con.PendingInput() > 0) {
        TInputRecord r;
        if (!con.ReadInput(r))
            break;
        if (r.EventType == KEY_EVENT) {
            const TKeyEventRecord& k = r.Key;
            if (k.KeyDown) {
                uint16_t shift = ShiftStateOf(k.ControlKeyState);
                g_shiftState = shift;
                if (k.VirtualKeyCode == VK_SHIFT || k.VirtualKeyCode == VK_CONTROL || k.VirtualKeyCode == VK_MENU)
                    continue;
                if ((shift & kbAltShift) && !(k.ControlKeyState & ENHANCED_KEY)
                    && k.VirtualKeyCode >= VK_NUMPAD0 && k.VirtualKeyCode <= VK_NUMPAD9) {
                    // The digits build a decimal number modulo 256: 6 then 5 gives 65, and 3, 2, 1
                    // gives 321 - 256 = 65 as well.
                    g_altCode = uint8_t(g_altCode * 10 + (k.VirtualKeyCode - VK_NUMPAD0));
                    continue;
                }
                uint32_t code = TranslateKeyCode(uint8_t(k.VirtualScanCode), k.UnicodeChar, k.ControlKeyState);
                if (code == 0)
                    return;
                // A real key press drops a half-typed Alt number, so it cannot come out when Alt
                // is released.
                g_altCode = 0;
                g_keyQueue[size_t(g_keyCount++)] = {code, shift, k.VirtualKeyCode};
            } else if (k.VirtualKeyCode == VK_MENU && g_altCode != 0) {
                // Releasing Alt delivers the typed number as a character with scan code 0. Zero
                // means that no number was typed, so it is not queued.
                g_keyQueue[size_t(g_keyCount++)] = {g_altCode, g_shiftState, 0};
                g_altCode = 0;
            }
        } else if (r.EventType == MOUSE_EVENT) {
            // The record has already been read, so a full mouse queue drops it. Unlike a full key
            // queue, this does not stop the loop, and keys behind the mouse records still get
            // through.
            if (g_mouseCount >= MouseQueueSize)
                continue;
            TSysMouseRec m{};
            m.X = int16_t(r.Mouse.X);
            m.Y = int16_t(r.Mouse.Y);
            if (r.Mouse.EventFlags & MOUSE_WHEELED) {
                m.Buttons = 3;
                // The high word holds the signed wheel delta, so the cast to int16_t has to come
                // before the minus: 120 is stored as -120.
                m.Wheel = int16_t(-int16_t(uint16_t(r.Mouse.ButtonState >> 16)));
            } else {
                m.Buttons = uint8_t(r.Mouse.ButtonState & 3);
            }
            m.Time = SysSysMsCount();
            g_mouseQueue[size_t(g_mouseCount++)] = m;
        } else if (r.EventType == WINDOW_BUFFER_SIZE_EVENT) {
            g_resized = true;
        }
    }
}

void SysTVKbdInit()
{
    Con().SetInputMode(ENABLE_MOUSE_INPUT);
}

bool SysTVGetKeyEvent(TSysKeyRec& rec)
{
    KbdUpdateEventQueues();
    if (g_keyCount == 0)
        return false;
    rec = g_keyQueue[0];
    // Moves the remaining records one place down. The target lies before the source, which
    // std::copy allows for overlapping ranges.
    std::copy(g_keyQueue.begin() + 1, g_keyQueue.begin() + g_keyCount, g_keyQueue.begin());
    --g_keyCount;
    return true;
}

bool SysTVGetMouseEvent(TSysMouseRec& rec)
{
    KbdUpdateEventQueues();
    if (g_mouseCount == 0)
        return false;
    rec = g_mouseQueue[0];
    std::copy(g_mouseQueue.begin() + 1, g_mouseQueue.begin() + g_mouseCount, g_mouseQueue.begin());
    --g_mouseCount;
    return true;
}

uint16_t SysTVGetShiftState()
{
    return g_shiftState;
}

int SysTVDetectMouse()
{
    return 2;
}

void SysTVInitMouse(int& x, int& y)
{
    x = 0;
    y = 0;
}

void SysTVDoneMouse() {}
void SysTVShowMouse() {}

bool SysTVScreenResized()
{
    return std::exchange(g_resized, false);
}

// --- screen ---

uint16_t SysTVGetScrMode(TSysPoint* size)
{
    TConsoleSize s = Con().BufferSize();
    int w = std::clamp(s.Width, 1, MaxScreenWidth);
    // The row limit depends on the width, so that width times height fits the cell buffers: 1024
    // columns allow 131070 / 1024 = 127 rows, while 80 columns allow the full 234.
    int h = std::clamp(s.Height, 1, std::min(MaxScreenHeight, ScreenBufferCells / w));
    g_width = int16_t(w);
    g_height = int16_t(h);
    if (size)
        *size = {g_width, g_height};
    if (h == 25)
        return smCO80;
    if (h == 43 || h == 50)
        return smCO80 | smFont8x8;
    return smNonStandard;
}

void SysTVSetScrMode(uint16_t mode, bool largest)
{
    TConsole& con = Con();
    TConsoleSize size = largest ? con.LargestWindowSize()
                                : TConsoleSize{80, (mode & smFont8x8) ? 50 : 25};
    // This changes the console only; g_width and g_height keep their old values until
    // SysTVGetScrMode is called.
    con.SetBufferSize(size);
}

void SysTVSetScrMode(const TSysPoint& size)
{
    TConsole& con = Con();
    int err = 0;
    // Each side can be in range while the product is not: 1024 x 128 is 131072 cells and is
    // refused, 1024 x 127 is 130048 and passes.
    if (size.X < 1 || size.Y < 1 || size.X > MaxScreenWidth || size.Y > MaxScreenHeight
        || int(size.X) * size.Y > ScreenBufferCells)
        err = ERROR_INVALID_PARAMETER;
    else
        err = con.SetBufferSize({size.X, size.Y});
    if (err != 0)
        throw Exception(QStringLiteral("SetConsoleScreenBufferSize error: %1").arg(err));
}

void SysTvSetWindowMode(int mode)
{
    Con().SetWindowState(mode == 0 ? 0 : mode == 2 ? 2 : 1);
}

void SysTvConsoleWindowMinimize()
{
    Con().SetWindowState(0);
}

TSysPoint SysTVScreenSize()
{
    return {g_width, g_height};
}

TScreenCell* SysTVGetSrcBuf()
{
    TConsole& con = Con();
    for (int y = 0; y < g_height; ++y)
        con.ReadCells(0, y, g_screen.data() + size_t(y) * g_width, g_width);
    return g_screen.data();
}

TScreenCell* SysTVGetSrcBufCache()
{
    std::memset(g_cache.data(), 0, sizeof(g_cache));
    return g_cache.data();
}

namespace {

void StartCursorThread();

// One row segment of the screen buffer to the console.
void WriteConsoleLine(int x, int y, int count)
{
    // Started before the write, so that the thread's wanted position begins with where the cursor
    // stands now.
    StartCursorThread();
    count = std::min(count, MaxScreenWidth);
    Con().WriteCells(x, y, g_screen.data() + size_t(y) * g_width + x, count);
}

}  // namespace

void SysTVShowBuf(uint32_t pos, uint32_t len)
{
    // Half-cells become cells, and the end is cut to the screen. At width 80, position 150 and
    // length 40 mean cells 75 to 94: 5 cells at the end of row 0, then 15 at the start of row 1.
    int64_t cell = pos / 2;
    int64_t end = std::min<int64_t>(cell + len / 2, int64_t(g_width) * g_height);
    while (cell < end) {
        int y = int(cell / g_width), x = int(cell % g_width);
        int n = int(std::min<int64_t>(end - cell, g_width - x));
        WriteConsoleLine(x, y, n);
        cell += n;
    }
}

void SysTVClrScr()
{
    std::fill_n(g_screen.begin(), size_t(g_width) * g_height, TScreenCell{u' ', 7});
    SysTVShowBuf(0, uint32_t(g_width) * g_height * 2);
    SysTVSetCurPos(0, 0);
}

// --- cursor ---

namespace {

// Holds its own shared pointer, so the console object outlives the loop. Only a changed position
// reaches the console, and the 300 ms limit makes the loop look again even without a post.
void CursorThreadMain(std::shared_ptr<TConsole> console)
{
    int32_t lastX = -1, lastY = -1;
    while (g_curState.load() != -2) {
        SemWaitEvent(g_curEvent, 300);
        int32_t x = g_curX.load(), y = g_curY.load();
        if (x != lastX || y != lastY) {
            console->SetCursorPos(x, y);
            lastX = x;
            lastY = y;
        }
    }
    g_curState = -1;
}

void StartCursorThread()
{
    if (g_curState.load() != -1)
        return;
    std::shared_ptr<TConsole> console = CurrentConsole();
    if (!console) {
        OpenConsole();
        console = CurrentConsole();
    }
    int x, y;
    // Without this the wanted position would still be -1, -1 when the thread first looks.
    console->GetCursorPos(x, y);
    g_curX = x;
    g_curY = y;
    if (!g_curEvent)
        g_curEvent = SemCreateEvent(nullptr, false, false);
    // Set before the thread exists, so a further call returns at the top and does not assign over
    // a running std::thread, which would end the program.
    g_curState = 0;
    g_curThread = std::thread(CursorThreadMain, console);
    SemPostEvent(g_curEvent);
    static std::once_flag exitOnce;
    // Registered after g_curThread was constructed, so it runs before that object is destroyed;
    // destroying a thread not yet joined would end the program.
    std::call_once(exitOnce, [] { std::atexit(SysTVDoneCursor); });
}

}  // namespace

void SysTVDoneCursor()
{
    if (g_curState.load() == -1 || !g_curThread.joinable())
        return;
    g_curState = -2;
    SemPostEvent(g_curEvent);
    // After the join the state is -1 again and no other thread moves the cursor, so the last
    // wanted position can be set directly below.
    g_curThread.join();
    if (auto console = CurrentConsole(); console && g_curX >= 0)
        console->SetCursorPos(g_curX, g_curY);
}

void SysTVSetCurPos(int x, int y)
{
    // Both values are stored before the post, so the woken thread finds the new position.
    g_curX = x;
    g_curY = y;
    if (g_curState.load() != -1)
        SemPostEvent(g_curEvent);
    else
        Con().SetCursorPos(x, y);
}

void SysGetCurPos(int& x, int& y)
{
    StartCursorThread();
    x = g_curX;
    y = g_curY;
}

void SysTVSetCurType(bool visible, int first, int second)
{
    Con().SetCursorInfo(std::abs(first - second) > 1 ? 99 : 15, visible);
}

void SysTVGetCurType(bool& visible, int& first, int& second)
{
    int size;
    Con().GetCursorInfo(size, visible);
    first = 7;
    // Chosen to survive a round trip through SysTVSetCurType: 7 and 1 differ by 6 and give size
    // 99, 7 and 6 differ by 1 and give 15.
    second = size > 25 ? 1 : 6;
}

void SysTVSetCursorKind(int kind)
{
    switch (kind) {
    case crBlock: Con().SetCursorInfo(100, true); break;
    case crUnderline: Con().SetCursorInfo(15, true); break;
    default: Con().SetCursorInfo(1, false); break;
    }
}

void SysTVInitCursor()
{
    OpenConsole();
}

// --- system helpers ---

TSysHandle SysFileStdIn()
{
    return 0;
}

TSysHandle SysFileStdOut()
{
    return 1;
}

int SysFileWrite(TSysHandle handle, const void* buffer, uint32_t count, uint32_t& written)
{
    written = 0;
    if (handle == SysFileStdOut()) {
        if (auto console = CurrentConsole()) {
            console->WriteText(QByteArray(static_cast<const char*>(buffer), int(count)));
            written = count;
            // The text has moved the cursor, so the wanted position must follow, or SysGetCurPos
            // would report the old place.
            if (g_curState.load() != -1) {
                int x, y;
                console->GetCursorPos(x, y);
                g_curX = x;
                g_curY = y;
            }
            return 0;
        }
    }
    const char* p = static_cast<const char*>(buffer);
    while (written < count) {
        // A write may take only part of the buffer, so the loop goes on from what is done. After
        // an error, written still tells how many bytes went out.
        ssize_t n = ::write(int(handle), p + written, count - written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        written += uint32_t(n);
    }
    return 0;
}

uint32_t SysSysMsCount()
{
    if (auto console = CurrentConsole())
        return console->TickCount();
    using namespace std::chrono;
    // The steady clock does not jump when the system time is set. The 32-bit value wraps after
    // about 49.7 days, so compare times by unsigned difference.
    return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void SysCtrlSleep(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

unsigned SysGetCodePage()
{
    auto console = CurrentConsole();
    return console ? console->InputCP() : CP_UTF8;
}

TSemEvent* SemCreateEvent(const char*, bool, bool initiallySet)
{
    auto* e = new TSemEvent;
    e->Set = initiallySet;
    return e;
}

void SemPostEvent(TSemEvent* event)
{
    {
        // Set under the lock, so a waiter that has just tested the flag and is about to sleep
        // cannot miss the post.
        std::lock_guard lock(event->Lock);
        event->Set = true;
    }
    event->Cond.notify_one();
}

bool SemWaitEvent(TSemEvent* event, int ms)
{
    std::unique_lock lock(event->Lock);
    bool got = event->Cond.wait_for(lock, std::chrono::milliseconds(ms), [event] { return event->Set; });
    event->Set = false;  // auto-reset
    return got;
}

// No thread may still wait on or post to the event, as its mutex and condition go with it.
void SemCloseEvent(TSemEvent* event)
{
    delete event;
}

namespace {

bool ConsoleCtrlHandler(uint32_t ctrlType)
{
    return CtrlBreakHook && CtrlBreakHook(ctrlType);
}

}  // namespace

void SysCtrlSetCBreakHandler()
{
    // The removal comes first, so a repeated call takes the earlier registration off before adding
    // it again.
    RemoveConsoleCtrlHandler(ConsoleCtrlHandler);
    AddConsoleCtrlHandler(ConsoleCtrlHandler);
}

}  // namespace tv
