#pragma once
// The event manager and screen drivers: the event record, mouse events with
// double click, auto-repeat and wheel, key events with the framework's key
// codes, the screen variables with the minimal line transfer to the console,
// FormatStr, the draw-buffer routines, keyboard helpers for hot keys, the
// cache buffers of groups and the plain console helpers.

#include "textui/Objects.h"
#include "textui/TvSys.h"

#include <QString>
#include <initializer_list>
#include <vector>

namespace tv {

// Event kinds.
inline constexpr uint32_t evNothing = 0x0000;
inline constexpr uint32_t evMouseDown = 0x0001;
inline constexpr uint32_t evMouseUp = 0x0002;
inline constexpr uint32_t evMouseMove = 0x0004;
inline constexpr uint32_t evMouseAuto = 0x0008;
inline constexpr uint32_t evKeyDown = 0x0010;
inline constexpr uint32_t evMouseWheel = 0x0020;
inline constexpr uint32_t evCommand = 0x0100;
inline constexpr uint32_t evBroadcast = 0x0200;
inline constexpr uint32_t positionalEvents = 0x000F;
inline constexpr uint32_t focusedEvents = 0x0110;

// Mouse buttons.
inline constexpr uint8_t mbLeftButton = 0x01;
inline constexpr uint8_t mbRightButton = 0x02;

// Key codes the framework tests.
inline constexpr uint32_t kbEnter = 0x001C000D;
inline constexpr uint32_t kbEsc = 0x0001001B;
inline constexpr uint32_t kbTab = 0x000F0009;
inline constexpr uint32_t kbShiftTab = 0x000F0000;
inline constexpr uint32_t kbBack = 0x000E0008;
inline constexpr uint32_t kbAltBack = 0x00080000;
inline constexpr uint32_t kbAltShiftBack = 0x00090000;
inline constexpr uint32_t kbAltSpace = 0x00020000;
inline constexpr uint32_t kbHome = 0x00470000;
inline constexpr uint32_t kbUp = 0x00480000;
inline constexpr uint32_t kbPgUp = 0x00490000;
inline constexpr uint32_t kbLeft = 0x004B0000;
inline constexpr uint32_t kbRight = 0x004D0000;
inline constexpr uint32_t kbEnd = 0x004F0000;
inline constexpr uint32_t kbDown = 0x00500000;
inline constexpr uint32_t kbPgDn = 0x00510000;
inline constexpr uint32_t kbIns = 0x00520000;
inline constexpr uint32_t kbDel = 0x00530000;
inline constexpr uint32_t kbCtrlIns = 0x00040000;
inline constexpr uint32_t kbShiftIns = 0x00050000;
inline constexpr uint32_t kbCtrlDel = 0x00060000;
inline constexpr uint32_t kbShiftDel = 0x00070000;
inline constexpr uint32_t kbCtrlLeft = 0x00730000;
inline constexpr uint32_t kbCtrlRight = 0x00740000;
inline constexpr uint32_t kbCtrlPgUp = 0x00840000;
inline constexpr uint32_t kbCtrlPgDn = 0x00760000;
inline constexpr uint32_t kbCtrlHome = 0x00770000;
inline constexpr uint32_t kbCtrlEnd = 0x00750000;
inline constexpr uint32_t kbCtrlUp = 0x008D0000;
inline constexpr uint32_t kbCtrlDown = 0x00910000;
inline constexpr uint32_t kbF1 = 0x003B0000;
inline constexpr uint32_t kbF10 = 0x00440000;
inline constexpr uint32_t kbF11 = 0x00850000;
inline constexpr uint32_t kbF12 = 0x00860000;
inline constexpr uint32_t kbAltF1 = 0x00680000;
inline constexpr uint32_t kbAltF10 = 0x00710000;
inline constexpr uint32_t kbAlt1 = 0x00780000;
inline constexpr uint32_t kbAltMinus = 0x00820000;
inline constexpr uint32_t kbAltEqual = 0x00830000;

// The 32-bit number a command carries in place of its pointer. Setting it
// sets the whole pointer-sized field (sign-extended), so InfoPtr never keeps
// a stale upper half on 64-bit.
struct TInfoLong {
    intptr_t Value;
    TInfoLong& operator=(int32_t v)
    {
        Value = v;
        return *this;
    }
    operator int32_t() const { return int32_t(Value); }
};
static_assert(sizeof(TInfoLong) == sizeof(void*));

// The event record. ClearEvent-style zero-filling is valid: the record is
// trivially copyable.
struct TEvent {
    uint32_t What;
    union {
        struct {
            uint8_t Buttons;
            bool Double;
            TPoint Where;
            int32_t Wheel;
        };
        struct {
            union {
                uint32_t KeyCode;
                struct {
                    char16_t CharCode;
                    uint16_t ScanCode;
                };
            };
            uint16_t ShiftState;
            uint16_t VirtualKey;
            uint32_t KeyReserved;
        };
        struct {
            uint32_t Command;
            union {
                void* InfoPtr;
                TInfoLong InfoLong;
            };
        };
    };
};

// --- screen variables (main thread) ---
extern uint16_t ScreenWidth;
extern uint16_t ScreenHeight;
extern uint16_t ScreenMode;
extern int32_t StartupMode;
extern bool StartupCursorVisible;
extern int StartupCursorFirst;
extern int StartupCursorSecond;
extern TScreenCell* ScreenBuffer;
extern TScreenCell* ScreenCache;
extern int WindowMode;

// --- mouse state ---
extern uint8_t MouseButtons;
extern TPoint MouseWhere;
extern bool MouseEvents;
inline constexpr uint32_t DoubleDelay = 8;
inline constexpr uint32_t RepeatDelay = 8;
inline constexpr int32_t WheelStep = 5;
inline constexpr uint32_t MsPerTick = 55;

// --- events ---
void InitEvents();
void DoneEvents();
void GetMouseEvent(TEvent& event);
void InitKeyboard();
void GetKeyEvent(TEvent& event);
uint16_t GetShiftState();
char16_t GetAltChar(uint32_t keyCode);
uint32_t GetAltCode(char16_t ch);
char16_t GetCtrlChar(uint8_t b);
uint32_t CtrlToArrow(uint32_t keyCode);
bool RightAltPressed();

// --- video ---
uint16_t FixCrtMode(uint16_t mode);
void DetectVideo();
void InitVideo();
void DoneVideo();
void SetCrtData();
void ClearScreen();
// Sends the changed part of one row segment [first, end) to the console.
void ConsoleOutput(int first, int end, int row);
void InitSysError();
void DoneSysError();
// The break hook: every console signal that reaches it is handled.
bool TVCtrlBreak(uint32_t ctrlType);
// Run once at start: code page, console, keyboard, mouse, video detection,
// exit routine and break handler.
void InitDrivers();
void ExitDrivers();
unsigned DriversCodePage();

// --- strings ---

// A FormatStr parameter: a number (d, x), a text (s) or a character (c).
struct TFormatParam {
    int32_t Long = 0;
    QString Str;
    TFormatParam(int v) : Long(v) {}
    TFormatParam(long v) : Long(int32_t(v)) {}
    TFormatParam(unsigned v) : Long(int32_t(v)) {}
    TFormatParam(QChar c) : Long(c.unicode()) {}
    TFormatParam(char16_t c) : Long(c) {}
    TFormatParam(const QString& s) : Str(s) {}
    TFormatParam(const char* s) : Str(QString::fromUtf8(s)) {}
};

// "%[0][-][width][#]c" with c one of d, x, s, c, %; see the notes in Drivers.cpp.
void FormatStr(QString& result, const QString& format, const std::vector<TFormatParam>& params);
QString FormatStr(const QString& format, const std::vector<TFormatParam>& params);
void LongToStr(int32_t value, int base, QString& text);
void PrintStr(const QString& text);

// --- draw buffers ---
void MoveChar(TScreenCell* dest, char16_t ch, uint16_t attr, int count);
void MoveBuf(TScreenCell* dest, const char16_t* source, uint16_t attr, int count);
void SetAttr(TScreenCell* dest, uint16_t attr, int count);
void MoveStr(TScreenCell* dest, const QString& text, uint32_t attr);
void MoveCStr(TScreenCell* dest, const QString& text, uint16_t attrs, int limit);
int CStrLen(const QString& text);

// --- cache buffers ---
void NewCache(uint32_t size, void** owner);
void DisposeCache(void* address);
bool FreeCache();
void InitMemory();
void DoneMemory();
bool LowMemory();
void InitDosMem();
void DoneDosMem();
void* MemAlloc(size_t size);

// --- plain console ---
extern uint16_t TextAttr;
void InitPlainConsole();
// One-based column and row.
void GotoXY(int column, int row);
void ClrScr();
void ErrorSound();

}  // namespace tv
