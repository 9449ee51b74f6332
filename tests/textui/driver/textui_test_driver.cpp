// Drives the text UI's console layer for the end-to-end test: draws a box
// with Polish letters, shows each key event's code, ends on Esc.

#include "textui/Drivers.h"

#include <unistd.h>

using namespace tv;

namespace {

// Blanks the whole row first, so a shorter text leaves nothing of a longer one, and cuts the text
// at the screen width, so it cannot run on into the next row of the buffer.
void ShowRow(int row, const QString& text, uint16_t attr)
{
    TScreenCell* line = ScreenBuffer + row * ScreenWidth;
    MoveChar(line, u' ', attr, ScreenWidth);
    MoveStr(line, text.left(ScreenWidth), attr);
    ConsoleOutput(0, ScreenWidth, row);
}

}  // namespace

int main()
{
    InitDrivers();
    InitMemory();
    InitVideo();
    InitEvents();
    OpenConsole().SetTitle(QStringLiteral("Sterownik testowy"));
    for (int row = 0; row < ScreenHeight; ++row)
        ShowRow(row, QString(), 0x17);
    ShowRow(1, QStringLiteral("  ┌─────────────────┐"), 0x1F);
    ShowRow(2, QStringLiteral("  │Zażółć gęślą jaźń│"), 0x1F);
    ShowRow(3, QStringLiteral("  └─────────────────┘"), 0x1F);
    // Drawn after the box, so once READY is on the screen the box has been sent too.
    ShowRow(5, QStringLiteral("READY PID=%1").arg(::getpid()), 0x1E);
    // One counter serves keys, clicks and the wheel, so even a repeated event changes its row.
    int n = 0;
    for (;;) {
        TEvent ev;
        // The mouse goes first and keys are asked for when it has nothing. The loop sleeps only
        // when both are empty, which keeps it from spinning.
        GetMouseEvent(ev);
        if (ev.What == evNothing)
            GetKeyEvent(ev);
        if (ev.What == evKeyDown) {
            if (ev.KeyCode == kbEsc)
                break;
            ShowRow(6, FormatStr(QStringLiteral("KEY %08x N=%d"), {int(ev.KeyCode), ++n}), 0x1E);
        } else if (ev.What == evMouseDown) {
            ShowRow(7, FormatStr(QStringLiteral("MOUSE %d %d D=%d N=%d"), {ev.Where.X, ev.Where.Y, int(ev.Double), ++n}), 0x1E);
        } else if (ev.What == evMouseWheel) {
            ShowRow(7, FormatStr(QStringLiteral("WHEEL %d N=%d"), {ev.Wheel, ++n}), 0x1E);
        } else if (ev.What == evNothing) {
            SysCtrlSleep(1);
        }
    }
    // Shuts down in the reverse order of the start.
    DoneEvents();
    DoneVideo();
    DoneMemory();
    CloseConsole();
    return 0;
}
