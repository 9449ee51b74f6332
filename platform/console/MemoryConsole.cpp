/*
 * Queued key and input records wait in FPending until PollDevice moves them, oldest first, to the
 * caller's queue, updating FHeldKeys on the way. Output is checked by reading cells back or
 * through the log of transferred segments.
 */
#include "platform/console/MemoryConsole.h"

TMemoryConsole::TMemoryConsole(TConsoleSize size) : TConsole(size) {}

void TMemoryConsole::PushInput(const TInputRecord& record)
{
    FPending.push_back(record);
}

void TMemoryConsole::PushKey(uint16_t vk, uint16_t scan, char16_t ch, uint32_t state, bool down)
{
    PushInput(TInputRecord::MakeKey(down, vk, scan, ch, state));
}

QString TMemoryConsole::RowText(int y, int x, int count) const
{
    TConsoleSize size = BufferSize();
    // A negative count means the rest of the row: x = 70 in an 80-wide buffer gives 10 cells.
    if (count < 0)
        count = size.Width - x;
    std::vector<TConsoleCell> cells(size_t(std::max(count, 0)));
    ReadCells(x, y, cells.data(), count);
    QString text;
    for (const auto& c : cells)
        text += QChar(c.Char);
    return text;
}

TConsoleCell TMemoryConsole::CellAt(int x, int y) const
{
    TConsoleCell c;
    ReadCells(x, y, &c, 1);
    return c;
}

TConsoleSize TMemoryConsole::LargestWindowSize() const
{
    // FLargest starts as 0 by 0, which stands for "not set".
    return FLargest.Width > 0 ? FLargest : BufferSize();
}

void TMemoryConsole::PollDevice(std::deque<TInputRecord>& queue)
{
    while (!FPending.empty()) {
        const TInputRecord& r = FPending.front();
        if (r.EventType == KEY_EVENT) {
            // Keep the held-modifier state as a terminal with key releases would.
            uint16_t vk = r.Key.VirtualKeyCode;
            // Stays 0 for keys that are not modifiers; Shift is always recorded as the left one.
            uint16_t side = 0;
            if (vk == VK_MENU) side = (r.Key.ControlKeyState & ENHANCED_KEY) ? VK_RMENU : VK_LMENU;
            else if (vk == VK_CONTROL) side = (r.Key.ControlKeyState & ENHANCED_KEY) ? VK_RCONTROL : VK_LCONTROL;
            else if (vk == VK_SHIFT) side = VK_LSHIFT;
            if (side) {
                // Erasing first keeps one entry per key when key-downs repeat.
                std::erase(FHeldKeys, side);
                if (r.Key.KeyDown)
                    FHeldKeys.push_back(side);
            }
        }
        // r refers into FPending, so it is copied before the pop.
        queue.push_back(r);
        FPending.pop_front();
    }
}

void TMemoryConsole::DeviceCells(int x, int y, int count)
{
    FWrites.push_back({x, y, count});
}
