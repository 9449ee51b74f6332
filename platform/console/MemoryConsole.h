#pragma once
// A console held in memory: input comes from records the caller queues, the
// screen is the cell buffer, and the clock is set by hand. Views and drivers
// are tested on it as cell grids, with no terminal.

#include "platform/console/Console.h"

#include <QStringList>
#include <functional>

class TMemoryConsole : public TConsole {
public:
    explicit TMemoryConsole(TConsoleSize size = {80, 25});

    // Queues records to be read as console input.
    void PushInput(const TInputRecord& record);
    void PushKey(uint16_t vk, uint16_t scan, char16_t ch, uint32_t state, bool down = true);

    // The characters of a row (all of it, or `count` cells from x).
    QString RowText(int y, int x = 0, int count = -1) const;
    TConsoleCell CellAt(int x, int y) const;

    // Row segments the console was asked to transfer, oldest first.
    struct TWrite { int X, Y, Count; };
    const std::vector<TWrite>& Writes() const { return FWrites; }
    void ClearWrites() { FWrites.clear(); }
    int Repaints() const { return FRepaints; }
    int Beeps() const { return FBeeps; }
    int WindowState() const { return FWindowState; }
    bool MouseReporting() const { return FMouse; }
    // What the program last offered to the device's clipboard, and how often.
    QString ClipboardText() const { return FClipboard; }
    int ClipboardSets() const { return FClipboardSets; }

    void SetTickCount(uint32_t ms) { FTicks = ms; }
    void AdvanceTicks(uint32_t ms) { FTicks += ms; }
    uint32_t TickCount() const override { return FTicks; }

    // Called in place of running a program (RunProgram); without it
    // RunProgram gives -1.
    std::function<int(const QString& program, const QStringList& args)> OnRunProgram;

    void SetLargestWindowSize(TConsoleSize size) { FLargest = size; }
    TConsoleSize LargestWindowSize() const override;
    // As if the device had been resized by the user.
    void SimulateResize(TConsoleSize size) { DeviceResized(size); }

protected:
    void PollDevice(std::deque<TInputRecord>& queue) override;
    void DeviceCells(int x, int y, int count) override;
    void DeviceRepaint() override { ++FRepaints; }
    void DeviceCursor() override {}
    void DeviceWindowState(int state) override { FWindowState = state; }
    void DeviceBeep() override { ++FBeeps; }
    void DeviceMouseMode(bool on) override { FMouse = on; }
    void DeviceClipboard(const QString& text) override
    {
        FClipboard = text;
        ++FClipboardSets;
    }
    int DeviceRunProgram(const QString& program, const QStringList& args) override
    {
        return OnRunProgram ? OnRunProgram(program, args) : -1;
    }

private:
    std::deque<TInputRecord> FPending;
    std::vector<TWrite> FWrites;
    int FRepaints = 0;
    int FBeeps = 0;
    int FWindowState = 1;
    bool FMouse = false;
    QString FClipboard;
    int FClipboardSets = 0;
    uint32_t FTicks = 0;
    TConsoleSize FLargest{0, 0};
};
