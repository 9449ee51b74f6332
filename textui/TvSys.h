#pragma once
// The lowest layer of the text UI, over the console (platform/console): two
// small input queues filled by polling the console, translation of console
// key records into the framework's 32-bit key codes, the screen buffer and
// the cache of what the console shows, screen size and mode, the text cursor
// (moved by a background thread), the control handler and a few system
// helpers. The event manager (Drivers.h) is its regular client.
//
// Everything here runs on the main thread, except the cursor thread, which
// shares only the wanted cursor position and its state with it.

#include "platform/console/Console.h"

#include <QByteArray>
#include <cstdint>

namespace tv {

// A key code: scan code in bits 16-31, UTF-16 character in bits 0-15.
struct TSysKeyRec {
    uint32_t Code;
    uint16_t Shift;       // shift-state word at the moment of the key
    uint16_t VirtualKey;  // virtual-key code of the key
};
static_assert(sizeof(TSysKeyRec) == 8);

#pragma pack(push, 1)
struct TSysMouseRec {
    uint32_t Time;    // tick count in ms when the record was queued
    int16_t X;
    int16_t Y;
    uint8_t Buttons;  // bit 0 left, bit 1 right; 3 also marks a wheel record
    int16_t Wheel;    // wheel records: the console's delta, sign inverted
};
#pragma pack(pop)
static_assert(sizeof(TSysMouseRec) == 11);

struct TSysPoint {
    int16_t X;
    int16_t Y;
};

using TScreenCell = TConsoleCell;

inline constexpr int KeyQueueSize = 16;
inline constexpr int MouseQueueSize = 16;

// Shift-state word bits.
inline constexpr uint16_t kbShiftBits = 0x0003;
inline constexpr uint16_t kbCtrlShift = 0x0004;
inline constexpr uint16_t kbAltShift = 0x0008;
inline constexpr uint16_t kbScrollState = 0x0010;
inline constexpr uint16_t kbNumState = 0x0020;
inline constexpr uint16_t kbCapsState = 0x0040;
inline constexpr uint16_t kbLeftCtrl = 0x0100;
inline constexpr uint16_t kbLeftAlt = 0x0200;

// Screen buffer capacity (cells), widest row, and tallest screen.
inline constexpr int ScreenBufferCells = 131070;
inline constexpr int MaxScreenWidth = 1024;
inline constexpr int MaxScreenHeight = 234;

// Screen modes.
inline constexpr uint16_t smCO80 = 0x0003;
inline constexpr uint16_t smFont8x8 = 0x0100;
inline constexpr uint16_t smNonStandard = 0x00FF;

// Cursor shapes by kind.
inline constexpr int crHidden = 0;
inline constexpr int crBlock = 1;
inline constexpr int crUnderline = 2;

// --- keyboard and mouse ---

// Empties both queues, the shift state and the Alt-code accumulator.
void KbdInit();
// Moves pending console input into the queues (one update pass).
void KbdUpdateEventQueues();
// The framework's key code of a console key (scan, character, control-key
// state); 0 for keys the framework does not take.
uint32_t TranslateKeyCode(uint8_t scan, char16_t ch, uint32_t ctrlState);
// Shift-state word of a console control-key state.
uint16_t ShiftStateOf(uint32_t ctrlState);

// Sets the console input mode to mouse input, no line input, echo or processing.
void SysTVKbdInit();
bool SysTVGetKeyEvent(TSysKeyRec& rec);
bool SysTVGetMouseEvent(TSysMouseRec& rec);
uint16_t SysTVGetShiftState();
int SysTVDetectMouse();
void SysTVInitMouse(int& x, int& y);
void SysTVDoneMouse();
void SysTVShowMouse();
// True once after the console's buffer changed size on its own (the
// terminal was resized); the screen then needs DoneVideo/InitVideo and a redraw.
bool SysTVScreenResized();

// --- screen ---

// Reads the console's size into the layer's screen size and returns the mode
// (3: 25 rows, 0x103: 43 or 50 rows, 0xFF: other); fills `size` when given.
uint16_t SysTVGetScrMode(TSysPoint* size = nullptr);
// 80x25, 80x50 with bit 0x100, or the largest window; failures are ignored.
void SysTVSetScrMode(uint16_t mode, bool largest);
// Exact size; raises "SetConsoleScreenBufferSize error: %d" on failure.
void SysTVSetScrMode(const TSysPoint& size);
// 0 minimises, 2 maximises, other values show the window normally.
void SysTvSetWindowMode(int mode);
void SysTvConsoleWindowMinimize();
// Reads the console's contents into the screen buffer; returns it.
TScreenCell* SysTVGetSrcBuf();
// Zero-fills the cache and returns it.
TScreenCell* SysTVGetSrcBufCache();
// Position and length in half-cells (two per cell); rows one at a time.
void SysTVShowBuf(uint32_t pos, uint32_t len);
void SysTVClrScr();
// The layer's screen size (as last read by SysTVGetScrMode).
TSysPoint SysTVScreenSize();

// --- cursor ---

void SysTVSetCurPos(int x, int y);
void SysGetCurPos(int& x, int& y);
void SysTVSetCurType(bool visible, int first, int second);
void SysTVGetCurType(bool& visible, int& first, int& second);
// Cursor shape by kind (crHidden, crBlock, crUnderline).
void SysTVSetCursorKind(int kind);
void SysTVInitCursor();
// Stops the cursor thread (the exit routine); the cursor is set directly.
void SysTVDoneCursor();

// --- system helpers ---

using TSysHandle = intptr_t;
TSysHandle SysFileStdIn();
TSysHandle SysFileStdOut();
// 0 or an errno value.
int SysFileWrite(TSysHandle handle, const void* buffer, uint32_t count, uint32_t& written);
uint32_t SysSysMsCount();
void SysCtrlSleep(int ms);
unsigned SysGetCodePage();

// Auto-reset events.
struct TSemEvent;
TSemEvent* SemCreateEvent(const char* name, bool inheritable, bool initiallySet);
void SemPostEvent(TSemEvent* event);
bool SemWaitEvent(TSemEvent* event, int ms);
void SemCloseEvent(TSemEvent* event);

// The break hook the control handler calls; true when the signal is handled.
using TCtrlBreakHook = bool (*)(uint32_t ctrlType);
extern TCtrlBreakHook CtrlBreakHook;
void SysCtrlSetCBreakHandler();

}  // namespace tv
