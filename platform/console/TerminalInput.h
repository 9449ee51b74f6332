#pragma once
// Turns the bytes a terminal sends into console input records: UTF-8 text,
// control characters, xterm/VT escape sequences for the special keys (with
// their modifier parameter), Alt as an ESC prefix, xterm's modifyOtherKeys
// forms, the kitty keyboard protocol (key releases, modifier keys, keypad
// keys) and SGR (and X10) mouse reports. Keys get the virtual key, scan code
// and character a PC keyboard with the US layout gives them.
//
// A lone ESC cannot be told from the start of a sequence until more bytes
// come or EscapeTimeoutMs passes without any; only then it is the Esc key.

#include "platform/console/Console.h"

#include <QByteArray>
#include <deque>
#include <vector>

class TTerminalInputDecoder {
public:
    static constexpr uint32_t EscapeTimeoutMs = 50;

    // Adds bytes read at `now` (milliseconds).
    void Feed(const QByteArray& bytes, uint32_t now);
    // Appends the records of every complete sequence; an incomplete tail older
    // than EscapeTimeoutMs is taken as typed keys.
    void Decode(uint32_t now, std::deque<TInputRecord>& out);
    // True while bytes wait for the rest of a sequence.
    bool HasPartial() const { return !FBuf.isEmpty(); }
    // The terminal answered the kitty keyboard protocol query.
    bool KittyActive() const { return FKitty; }
    // Modifier keys held as the kitty protocol reported them (VK_L/R* codes).
    const std::vector<uint16_t>& HeldKeys() const { return FHeld; }

private:
    // Bytes used from FBuf at pos, 0 when incomplete (force: take what is there).
    int ParseOne(int pos, bool force, std::deque<TInputRecord>& out);
    int ParseCsi(int pos, bool force, uint32_t extraState, std::deque<TInputRecord>& out);
    int ParseSs3(int pos, bool force, uint32_t extraState, std::deque<TInputRecord>& out);
    int ParseText(int pos, bool force, uint32_t extraState, std::deque<TInputRecord>& out);
    void EmitChar(char32_t ch, uint32_t state, bool down, std::deque<TInputRecord>& out);
    void EmitKittyKey(uint32_t code, uint32_t shifted, uint32_t base, int mods, int event,
                      char32_t text, std::deque<TInputRecord>& out);
    void EmitMouse(int b, int x, int y, bool release, std::deque<TInputRecord>& out);
    uint32_t ModsToState(int mods) const;

    QByteArray FBuf;
    uint32_t FLastFeed = 0;
    uint32_t FButtons = 0;
    bool FKitty = false;
    std::vector<uint16_t> FHeld;
};

// The PC key (US layout) that types an ASCII character: virtual key, scan
// code and whether Shift is needed. False for characters no key types alone.
bool UsKeyForChar(char32_t ch, uint16_t& vk, uint16_t& scan, bool& shift);
