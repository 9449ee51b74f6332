#pragma once
// The console over a POSIX terminal.
//
// Opening puts the terminal in raw mode (no echo, no line editing, no flow
// control, no signal keys: Ctrl+C, Ctrl+Q, Ctrl+S, Ctrl+Z arrive as keys),
// switches to the alternate screen, turns auto-wrap off, asks for the
// application keypad, xterm's modifyOtherKeys and the kitty keyboard protocol
// (terminals that know neither ignore the requests) and saves the title.
// SetInputMode(ENABLE_MOUSE_INPUT) turns on mouse reports (button, drag and
// wheel, SGR coordinates). Output is UTF-8 with 16 colours.
//
// The terminal gets its modes back when the console is closed, when the
// process exits (atexit), on std::terminate, on SIGTERM and SIGHUP, on the
// crash signals and on every other signal whose default action ends the
// process (SIGUSR1, SIGPIPE, SIGALRM, real-time signals…; those the program
// left at the default). SIGTERM and SIGHUP first go to the control handlers
// (see Console.h) as shutdown and close events; when one handles the event,
// the program has CloseGraceMs to end by itself before the process is ended.
// SIGTSTP restores the terminal and stops the process; SIGCONT (also after a
// SIGSTOP) puts the terminal back in raw mode and redraws the whole screen.
// SIGWINCH makes the buffer follow the terminal's size and queues a
// WINDOW_BUFFER_SIZE_EVENT. Suspend gives the terminal its modes back for
// another program (RunProgram); Resume enters raw mode again and redraws.

#include "platform/console/Console.h"
#include "platform/console/TerminalInput.h"

#include <QByteArray>
#include <atomic>
#include <memory>
#include <thread>

class TTerminalConsole : public TConsole {
public:
    static constexpr int CloseGraceMs = 5000;

    // A console on the given terminal descriptors (not closed by the
    // console). Raises EOSError when inFd is not a terminal.
    TTerminalConsole(int inFd, int outFd);
    ~TTerminalConsole() override;

    // The console on the process's terminal: standard input and output when
    // they are terminals, else /dev/tty. Raises EOSError without a terminal.
    static std::shared_ptr<TTerminalConsole> OpenControllingTerminal();

    // Gives the terminal its modes back now (also done by the destructor).
    void Restore();

    TConsoleSize LargestWindowSize() const override;
    bool KittyActive() const { return FDecoder.KittyActive(); }

    // The bytes that draw a row of cells at (x, y), starting from the
    // attribute `lastAttr` the terminal has (-1: unknown); updates it.
    static QByteArray RenderCells(int x, int y, const TConsoleCell* cells, int count, int& lastAttr);
    // The glyph shown for a cell's character (control characters as the PC
    // character set draws them, characters a terminal cell cannot hold as '?').
    static char32_t DisplayChar(char16_t ch);
    // The OSC 52 sequence that puts the text (as UTF-8, base64) on the
    // terminal's clipboard.
    static QByteArray ClipboardSequence(const QString& text);

protected:
    void PollDevice(std::deque<TInputRecord>& queue) override;
    void DeviceDiscardInput() override;
    void DeviceCells(int x, int y, int count) override;
    void DeviceRepaint() override;
    void DeviceCursor() override;
    void DeviceTitle() override;
    void DeviceWindowState(int state) override;
    void DeviceBeep() override;
    void DeviceMouseMode(bool on) override;
    void DeviceClipboard(const QString& text) override;
    void DeviceSuspend() override;
    void DeviceResume() override;
    void DeviceText(const QString& text) override;
    // In its own process group, made the terminal's foreground group (when
    // the console's terminal is the controlling one), with the terminal as
    // standard input, output and error; the console takes the terminal back
    // when it ends. A stopped program is continued: nothing can be left
    // behind stopped while the console waits.
    int DeviceRunProgram(const QString& program, const QStringList& args) override;

private:
    void Send(const QByteArray& bytes);
    QByteArray CursorBytes() const;
    TConsoleSize TerminalSize() const;

    int FIn;
    int FOut;
    TConsoleSize FTermSize;  // the terminal's size, as of the last SIGWINCH
    int FLastAttr = -1;
    bool FRestored = false;
    bool FHungUp = false;
    TTerminalInputDecoder FDecoder;
};
