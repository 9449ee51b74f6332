#pragma once
// The console the text-mode framework draws on and reads from: a screen buffer
// of character+attribute cells, an input queue of key, mouse and size records,
// a text cursor, a title and an output code page. The records and flag values
// follow the Windows console, because the framework's key translation is
// written against them; here the console runs over a POSIX terminal
// (TerminalConsole.h) or in memory for tests (MemoryConsole.h).
//
// Threads: input belongs to the thread that polls it (the main thread); every
// output operation (cells, text, cursor, title) is serialised by a lock, so a
// cursor thread may move the cursor while the main thread draws.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

// One screen cell: a UTF-16 code unit and an attribute whose low byte is used
// (low nibble foreground, high nibble background; bit 0 blue, 1 green, 2 red,
// 3 bright).
struct TConsoleCell {
    char16_t Char;
    uint16_t Attr;
    bool operator==(const TConsoleCell&) const = default;
};
static_assert(sizeof(TConsoleCell) == 4);

struct TConsoleSize {
    int Width;
    int Height;
    bool operator==(const TConsoleSize&) const = default;
};

// Control-key state bits of key and mouse records.
inline constexpr uint32_t RIGHT_ALT_PRESSED = 0x0001;
inline constexpr uint32_t LEFT_ALT_PRESSED = 0x0002;
inline constexpr uint32_t RIGHT_CTRL_PRESSED = 0x0004;
inline constexpr uint32_t LEFT_CTRL_PRESSED = 0x0008;
inline constexpr uint32_t SHIFT_PRESSED = 0x0010;
inline constexpr uint32_t NUMLOCK_ON = 0x0020;
inline constexpr uint32_t SCROLLLOCK_ON = 0x0040;
inline constexpr uint32_t CAPSLOCK_ON = 0x0080;
inline constexpr uint32_t ENHANCED_KEY = 0x0100;

// Mouse record button bits and event flags.
inline constexpr uint32_t FROM_LEFT_1ST_BUTTON_PRESSED = 0x0001;
inline constexpr uint32_t RIGHTMOST_BUTTON_PRESSED = 0x0002;
inline constexpr uint32_t FROM_LEFT_2ND_BUTTON_PRESSED = 0x0004;
inline constexpr uint32_t MOUSE_MOVED = 0x0001;
inline constexpr uint32_t DOUBLE_CLICK = 0x0002;
inline constexpr uint32_t MOUSE_WHEELED = 0x0004;
// One wheel notch; a turn away from the user is positive (high word of ButtonState).
inline constexpr int WHEEL_DELTA = 120;

// Input mode bits (SetInputMode).
inline constexpr uint32_t ENABLE_PROCESSED_INPUT = 0x0001;
inline constexpr uint32_t ENABLE_LINE_INPUT = 0x0002;
inline constexpr uint32_t ENABLE_ECHO_INPUT = 0x0004;
inline constexpr uint32_t ENABLE_WINDOW_INPUT = 0x0008;
inline constexpr uint32_t ENABLE_MOUSE_INPUT = 0x0010;

// Console control events handed to control handlers.
inline constexpr uint32_t CTRL_C_EVENT = 0;
inline constexpr uint32_t CTRL_BREAK_EVENT = 1;
inline constexpr uint32_t CTRL_CLOSE_EVENT = 2;
inline constexpr uint32_t CTRL_LOGOFF_EVENT = 5;
inline constexpr uint32_t CTRL_SHUTDOWN_EVENT = 6;

// Virtual-key codes the console produces (letters and digits are their
// upper-case ASCII codes).
inline constexpr uint16_t VK_BACK = 0x08;
inline constexpr uint16_t VK_TAB = 0x09;
inline constexpr uint16_t VK_CLEAR = 0x0C;
inline constexpr uint16_t VK_RETURN = 0x0D;
inline constexpr uint16_t VK_SHIFT = 0x10;
inline constexpr uint16_t VK_CONTROL = 0x11;
inline constexpr uint16_t VK_MENU = 0x12;
inline constexpr uint16_t VK_PAUSE = 0x13;
inline constexpr uint16_t VK_CAPITAL = 0x14;
inline constexpr uint16_t VK_ESCAPE = 0x1B;
inline constexpr uint16_t VK_SPACE = 0x20;
inline constexpr uint16_t VK_PRIOR = 0x21;
inline constexpr uint16_t VK_NEXT = 0x22;
inline constexpr uint16_t VK_END = 0x23;
inline constexpr uint16_t VK_HOME = 0x24;
inline constexpr uint16_t VK_LEFT = 0x25;
inline constexpr uint16_t VK_UP = 0x26;
inline constexpr uint16_t VK_RIGHT = 0x27;
inline constexpr uint16_t VK_DOWN = 0x28;
inline constexpr uint16_t VK_SNAPSHOT = 0x2C;
inline constexpr uint16_t VK_INSERT = 0x2D;
inline constexpr uint16_t VK_DELETE = 0x2E;
inline constexpr uint16_t VK_LWIN = 0x5B;
inline constexpr uint16_t VK_APPS = 0x5D;
inline constexpr uint16_t VK_NUMPAD0 = 0x60;
inline constexpr uint16_t VK_NUMPAD9 = 0x69;
inline constexpr uint16_t VK_MULTIPLY = 0x6A;
inline constexpr uint16_t VK_ADD = 0x6B;
inline constexpr uint16_t VK_SEPARATOR = 0x6C;
inline constexpr uint16_t VK_SUBTRACT = 0x6D;
inline constexpr uint16_t VK_DECIMAL = 0x6E;
inline constexpr uint16_t VK_DIVIDE = 0x6F;
inline constexpr uint16_t VK_F1 = 0x70;
inline constexpr uint16_t VK_F12 = 0x7B;
inline constexpr uint16_t VK_F24 = 0x87;
inline constexpr uint16_t VK_NUMLOCK = 0x90;
inline constexpr uint16_t VK_SCROLL = 0x91;
inline constexpr uint16_t VK_LSHIFT = 0xA0;
inline constexpr uint16_t VK_RSHIFT = 0xA1;
inline constexpr uint16_t VK_LCONTROL = 0xA2;
inline constexpr uint16_t VK_RCONTROL = 0xA3;
inline constexpr uint16_t VK_LMENU = 0xA4;
inline constexpr uint16_t VK_RMENU = 0xA5;
inline constexpr uint16_t VK_OEM_1 = 0xBA;
inline constexpr uint16_t VK_OEM_PLUS = 0xBB;
inline constexpr uint16_t VK_OEM_COMMA = 0xBC;
inline constexpr uint16_t VK_OEM_MINUS = 0xBD;
inline constexpr uint16_t VK_OEM_PERIOD = 0xBE;
inline constexpr uint16_t VK_OEM_2 = 0xBF;
inline constexpr uint16_t VK_OEM_3 = 0xC0;
inline constexpr uint16_t VK_OEM_4 = 0xDB;
inline constexpr uint16_t VK_OEM_5 = 0xDC;
inline constexpr uint16_t VK_OEM_6 = 0xDD;
inline constexpr uint16_t VK_OEM_7 = 0xDE;

struct TKeyEventRecord {
    bool KeyDown = false;
    uint16_t RepeatCount = 1;
    uint16_t VirtualKeyCode = 0;
    uint16_t VirtualScanCode = 0;
    char16_t UnicodeChar = 0;
    uint32_t ControlKeyState = 0;
    bool operator==(const TKeyEventRecord&) const = default;
};

struct TMouseEventRecord {
    int X = 0;
    int Y = 0;
    // Low bits: buttons held; high 16 bits: signed wheel delta on MOUSE_WHEELED.
    uint32_t ButtonState = 0;
    uint32_t ControlKeyState = 0;
    uint32_t EventFlags = 0;
    bool operator==(const TMouseEventRecord&) const = default;
};

inline constexpr uint16_t KEY_EVENT = 0x0001;
inline constexpr uint16_t MOUSE_EVENT = 0x0002;
inline constexpr uint16_t WINDOW_BUFFER_SIZE_EVENT = 0x0004;
inline constexpr uint16_t FOCUS_EVENT = 0x0010;

struct TInputRecord {
    uint16_t EventType = 0;
    TKeyEventRecord Key;      // KEY_EVENT
    TMouseEventRecord Mouse;  // MOUSE_EVENT
    TConsoleSize Size{0, 0};  // WINDOW_BUFFER_SIZE_EVENT: the new buffer size
    bool operator==(const TInputRecord&) const = default;

    static TInputRecord MakeKey(bool down, uint16_t vk, uint16_t scan, char16_t ch, uint32_t state);
    static TInputRecord MakeMouse(int x, int y, uint32_t buttons, uint32_t state, uint32_t flags);
};

// Code page numbers.
inline constexpr unsigned CP_UTF8 = 65001;

// Error codes returned by operations that can fail.
inline constexpr int ERROR_INVALID_PARAMETER = 87;

class TConsole {
public:
    TConsole(TConsoleSize size);
    virtual ~TConsole();
    TConsole(const TConsole&) = delete;
    TConsole& operator=(const TConsole&) = delete;

    // --- input (never blocks) ---
    // Number of records that can be read now; polls the device first.
    int PendingInput();
    // Takes the oldest record; false when there is none.
    bool ReadInput(TInputRecord& record);
    // Discards every pending record.
    void FlushInput();
    uint32_t InputMode() const { return FInputMode; }
    // ENABLE_MOUSE_INPUT switches mouse reporting on; the other bits are kept
    // for callers that read them back (input is always raw).
    virtual void SetInputMode(uint32_t mode);
    // Whether a key is held now, for the keys the device reports (modifiers:
    // VK_SHIFT, VK_CONTROL, VK_MENU and their left/right forms).
    bool KeyHeld(uint16_t vk) const;

    // --- screen buffer ---
    TConsoleSize BufferSize() const;
    // Sets the buffer size; 0 on success, else an error code. Cells inside
    // both sizes are kept, new cells are blanks in attribute 7.
    int SetBufferSize(TConsoleSize size);
    // The largest window the device can show (the terminal's size).
    virtual TConsoleSize LargestWindowSize() const;
    // Writes `count` cells of one row from column x; what lies outside the
    // buffer is dropped.
    void WriteCells(int x, int y, const TConsoleCell* cells, int count);
    // Reads cells of one row; cells outside the buffer read as blanks in 7.
    void ReadCells(int x, int y, TConsoleCell* cells, int count) const;
    // Writes text at the cursor like a console: bytes in the output code
    // page; CR, LF, BS, TAB and BEL act, the line wraps at the right edge and
    // the buffer scrolls up at the bottom; other control characters show as
    // glyphs. The cursor moves behind the text.
    void WriteText(const QByteArray& bytes);
    // Fills the whole buffer with blanks in the attribute.
    void Clear(uint16_t attr);

    // --- cursor ---
    void SetCursorPos(int x, int y);
    void GetCursorPos(int& x, int& y) const;
    // Size in percent of the cell (1..100) and visibility.
    void SetCursorInfo(int sizePercent, bool visible);
    void GetCursorInfo(int& sizePercent, bool& visible) const;

    // --- the rest ---
    void SetTitle(const QString& title);
    QString Title() const;
    // Offers the text to the device's clipboard (a terminal: OSC 52, which
    // terminals that allow it and tmux take; the others ignore it). Nothing
    // can be read back this way.
    void SetClipboardText(const QString& text);
    // The code page of WriteText's bytes; false for a code page the system
    // cannot convert (nothing changes then).
    bool SetOutputCP(unsigned codePage);
    unsigned OutputCP() const;
    // Code page of the keyboard's characters: the console always delivers
    // UTF-16 characters, so this is UTF-8.
    unsigned InputCP() const { return CP_UTF8; }
    // 0 minimised, 2 maximised, anything else normal.
    void SetWindowState(int state);
    void Beep();
    // Milliseconds of a monotonic clock (wraps at 2^32).
    virtual uint32_t TickCount() const;

    // --- handing the device to another program ---
    // Suspend gives the device its own state back (a terminal: the normal
    // screen, line editing and echo) while the buffer is kept; text written
    // meanwhile (WriteText) goes to the device as plain text at its own
    // cursor, cells and the cursor are not sent. Resume takes the device
    // again and sends the whole buffer.
    void Suspend();
    void Resume();
    bool Suspended() const;
    // Runs a program in the foreground on the device and waits for it (call
    // it while suspended). The exit status, 128 + the signal that ended it,
    // 127 when it could not be started, or -1 when the device runs no
    // programs.
    int RunProgram(const QString& program, const QStringList& args);

protected:
    // Device hooks. Called with the output lock held, except PollDevice.
    // Appends whatever input the device has now.
    virtual void PollDevice(std::deque<TInputRecord>& queue) = 0;
    virtual void DeviceDiscardInput() {}
    // A rectangle of one row changed (cells already in the buffer).
    virtual void DeviceCells(int x, int y, int count) = 0;
    // The whole buffer changed (size change, scroll, clear).
    virtual void DeviceRepaint() = 0;
    virtual void DeviceCursor() = 0;
    virtual void DeviceTitle() {}
    virtual void DeviceWindowState(int) {}
    virtual void DeviceBeep() {}
    virtual void DeviceMouseMode(bool) {}
    virtual void DeviceClipboard(const QString&) {}
    virtual void DeviceSuspend() {}
    virtual void DeviceResume() {}
    // Text written while suspended, with its control characters.
    virtual void DeviceText(const QString&) {}
    // Not called with the output lock held.
    virtual int DeviceRunProgram(const QString&, const QStringList&) { return -1; }
    // The device reports a new size of its own (the terminal was resized):
    // the buffer follows it and a WINDOW_BUFFER_SIZE_EVENT is queued.
    void DeviceResized(TConsoleSize size);

    // State for the device hooks (read them with the output lock held).
    const TConsoleCell* Cells() const { return FCells.data(); }
    TConsoleSize FSize;
    int FCursorX = 0, FCursorY = 0;
    int FCursorSize = 25;
    bool FCursorVisible = true;
    bool FSuspended = false;
    QString FTitle;
    mutable std::recursive_mutex FLock;
    std::deque<TInputRecord> FInput;
    // Modifier keys held, as the device reported them (VK_L/R* codes).
    std::vector<uint16_t> FHeldKeys;

private:
    void ResizeCells(TConsoleSize size);
    void PutTextChar(char16_t ch, bool& repaint, int& dirtyRow, int& dirtyFrom, int& dirtyTo);
    void Scroll();

    std::vector<TConsoleCell> FCells;
    uint32_t FInputMode = ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT;
    unsigned FOutputCP = CP_UTF8;
};

// The console of the process. OpenConsole creates a terminal console on the
// controlling terminal when none is set; tests set a memory console instead.
// A cursor thread may keep the console alive through its own reference.
TConsole& OpenConsole();
std::shared_ptr<TConsole> CurrentConsole();
void SetCurrentConsole(std::shared_ptr<TConsole> console);
// Closes the console of the process (a terminal gets its modes back).
void CloseConsole();

// Control handlers, called on a thread of their own when the process gets a
// console signal (SIGINT: CTRL_C_EVENT, SIGQUIT: CTRL_BREAK_EVENT, SIGHUP:
// CTRL_CLOSE_EVENT, SIGTERM: CTRL_SHUTDOWN_EVENT), the last added first; the
// first one that returns true handles it. Unhandled signals end the process
// after the terminal is restored; see TerminalConsole.h for close and shutdown.
using TConsoleCtrlHandler = bool (*)(uint32_t ctrlType);
void AddConsoleCtrlHandler(TConsoleCtrlHandler handler);
void RemoveConsoleCtrlHandler(TConsoleCtrlHandler handler);
// Runs the handlers for an event; true when one handled it.
bool DispatchConsoleCtrlEvent(uint32_t ctrlType);
