// The terminal console on a pseudo-terminal: modes, output bytes, input,
// and the terminal's modes coming back on close and on SIGTERM.

#include "platform/console/TerminalConsole.h"
#include "platform/rtl/Exceptions.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <atomic>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {

// A terminal made for one test. The console gets Slave, while the test sits at Master and plays
// the terminal: it reads what the console sends and types what the user would.
class Pty {
public:
    Pty(int cols = 80, int rows = 24)
    {
        // O_NOCTTY keeps the pair from becoming the controlling terminal of the test process, so
        // the tests send the terminal's signals themselves.
        Master = ::posix_openpt(O_RDWR | O_NOCTTY);
        ::grantpt(Master);
        ::unlockpt(Master);
        // The slave stays open for the life of the object, so Modes() still works after a console
        // on it has been destroyed.
        Slave = ::open(::ptsname(Master), O_RDWR | O_NOCTTY);
        struct winsize ws{};
        ws.ws_col = uint16_t(cols);
        ws.ws_row = uint16_t(rows);
        ::ioctl(Slave, TIOCSWINSZ, &ws);
    }
    ~Pty()
    {
        ::close(Slave);
        ::close(Master);
    }
    // Collects output until the master has been silent for waitMs or a read fails. It also empties
    // the queue: tests call it and ignore the result to drop earlier output before the step they
    // check. With nothing pending it costs the full waitMs.
    QByteArray ReadAll(int waitMs = 50)
    {
        QByteArray out;
        char buf[4096];
        for (;;) {
            struct pollfd p{Master, POLLIN, 0};
            if (::poll(&p, 1, waitMs) <= 0)
                break;
            ssize_t n = ::read(Master, buf, sizeof buf);
            if (n <= 0)
                break;
            out.append(buf, int(n));
        }
        return out;
    }
    // Bytes written to the master arrive as input on the slave, as if typed.
    void Type(const QByteArray& bytes) { (void)!::write(Master, bytes.constData(), size_t(bytes.size())); }
    struct termios Modes() const
    {
        struct termios t;
        ::tcgetattr(Slave, &t);
        return t;
    }
    int Master = -1;
    int Slave = -1;
};

// Compares the four flag words and leaves out the control characters and line speeds.
bool SameModes(const struct termios& a, const struct termios& b)
{
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag && a.c_cflag == b.c_cflag;
}

TEST(TerminalConsole, RawModeWhileOpenAndRestoredOnClose)
{
    Pty pty;
    // Must be read before the console is built, since the constructor changes the modes.
    const struct termios before = pty.Modes();
    {
        // The inner scope runs the destructor before the checks below it. The same descriptor
        // serves as input and output.
        TTerminalConsole con(pty.Slave, pty.Slave);
        struct termios raw = pty.Modes();
        EXPECT_FALSE(raw.c_lflag & ICANON);
        EXPECT_FALSE(raw.c_lflag & ECHO);
        EXPECT_FALSE(raw.c_lflag & ISIG) << "Ctrl+C must arrive as a key";
        EXPECT_FALSE(raw.c_iflag & IXON) << "Ctrl+Q and Ctrl+S must arrive as keys";
        EXPECT_FALSE(raw.c_iflag & ICRNL);
        QByteArray out = pty.ReadAll();
        // In these sequences h sets a mode and l resets it: 1049 is the alternate screen, 7
        // automatic wrapping and 25 the visible cursor. The checks after the scope expect the
        // opposite of what opening sent.
        EXPECT_TRUE(out.contains("\x1b[?1049h"));
        EXPECT_TRUE(out.contains("\x1b[?7l"));
        EXPECT_EQ(con.BufferSize(), (TConsoleSize{80, 24}));
    }
    EXPECT_TRUE(SameModes(pty.Modes(), before));
    QByteArray out = pty.ReadAll();
    EXPECT_TRUE(out.contains("\x1b[?1049l"));
    EXPECT_TRUE(out.contains("\x1b[?25h"));
    EXPECT_TRUE(out.contains("\x1b[?7h"));
}

TEST(TerminalConsole, CellsGoOutAsUtf8WithColoursAndTheCursorComesBack)
{
    Pty pty;
    TTerminalConsole con(pty.Slave, pty.Slave);
    // Positions are zero-based with the column first, while the terminal counts from 1 with the
    // row first: (3, 4) comes back as "5;4H".
    con.SetCursorPos(3, 4);
    pty.ReadAll();
    // The low four bits of the attribute are the foreground and the high four the background. PC
    // colours swap red and blue against ANSI numbering, so background 1 becomes 44 and background
    // 4 becomes 41. The second cell repeats 0x1F, so no colour sequence stands between the first
    // two characters.
    const TConsoleCell cells[] = {{u'\x017C', 0x1F}, {u'\x2500', 0x1F}, {u'x', 0x4E}};
    con.WriteCells(10, 2, cells, 3);
    QByteArray out = pty.ReadAll();
    // Row 3, column 11; white on blue; "ż─"; yellow on red; "x"; the cursor back.
    EXPECT_TRUE(out.startsWith("\x1b[3;11H\x1b[97;44m\xc5\xbc\xe2\x94\x80\x1b[93;41mx")) << out.toStdString();
    EXPECT_TRUE(out.contains("\x1b[5;4H"));
}

TEST(TerminalConsole, WritesOutsideTheTerminalAreClipped)
{
    Pty pty(20, 5);
    TTerminalConsole con(pty.Slave, pty.Slave);
    // The buffer may be larger than the 20 by 5 terminal; the writes below use cells that exist in
    // the buffer but not on the screen.
    ASSERT_EQ(con.SetBufferSize({40, 10}), 0);
    pty.ReadAll();
    std::vector<TConsoleCell> row(40, TConsoleCell{u'#', 7});
    con.WriteCells(0, 7, row.data(), 40);  // below the terminal
    EXPECT_FALSE(pty.ReadAll().contains('#'));
    // Columns 15 to 24 are written and the terminal ends at 19, so five characters go out. Column
    // 24, the last one written, is read back from the buffer below.
    con.WriteCells(15, 1, row.data(), 10);  // past the right edge
    EXPECT_EQ(pty.ReadAll().count('#'), 5);
    TConsoleCell c;
    con.ReadCells(24, 1, &c, 1);
    EXPECT_EQ(c.Char, u'#') << "the buffer keeps what the terminal cannot show";
}

TEST(TerminalConsole, ResizeMakesTheBufferFollowAndQueuesASizeRecord)
{
    Pty pty(80, 24);
    TTerminalConsole con(pty.Slave, pty.Slave);
    const TConsoleCell c{u'@', 0x1F};
    // Drawn before the resize, so that finding it in the later output proves a redraw from the
    // buffer.
    con.WriteCells(2, 1, &c, 1);
    pty.ReadAll();
    struct winsize ws{};
    ws.ws_col = 100;
    ws.ws_row = 30;
    ::ioctl(pty.Slave, TIOCSWINSZ, &ws);
    ::raise(SIGWINCH);  // the pty is not our controlling terminal: no signal of its own
    TInputRecord r;
    bool got = false;
    // Tries up to 200 times, sleeping a millisecond after each miss, and stops at the first
    // record.
    for (int i = 0; i < 200 && !got; ++i) {
        got = con.ReadInput(r);
        if (!got)
            ::usleep(1000);
    }
    ASSERT_TRUE(got);
    EXPECT_EQ(r.EventType, WINDOW_BUFFER_SIZE_EVENT);
    EXPECT_EQ(r.Size, (TConsoleSize{100, 30}));
    EXPECT_EQ(con.BufferSize(), (TConsoleSize{100, 30}));
    EXPECT_EQ(con.LargestWindowSize(), (TConsoleSize{100, 30}));
    const QByteArray out = pty.ReadAll();
    EXPECT_TRUE(out.contains("\x1b[2J") && out.contains("\x1b[97;44m@")) << "the screen is drawn again";
}

TEST(TerminalConsole, KeysTypedOnTheTerminalArriveAsRecords)
{
    Pty pty;
    TTerminalConsole con(pty.Slave, pty.Slave);
    // 0x11 is Ctrl+Q, which the terminal driver would swallow as flow control if IXON were still
    // on. The rest is the sequence for F11.
    pty.Type("\x11\x1b[23~");
    std::vector<TInputRecord> got;
    // The two keys may arrive in separate reads, so each round empties the queue before sleeping
    // and the loop ends once both are there.
    for (int i = 0; i < 200 && got.size() < 2; ++i) {
        TInputRecord r;
        while (con.ReadInput(r))
            got.push_back(r);
        ::usleep(2000);
    }
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].Key.UnicodeChar, 0x11);
    EXPECT_EQ(got[0].Key.VirtualScanCode, 0x10);
    EXPECT_EQ(got[1].Key.VirtualKeyCode, VK_F1 + 10);
}

TEST(TerminalConsole, MouseReportingFollowsTheInputMode)
{
    Pty pty;
    TTerminalConsole con(pty.Slave, pty.Slave);
    pty.ReadAll();
    // 1006 selects the SGR form of mouse reports. Clearing the flag has to switch it off again, or
    // the terminal would go on sending reports.
    con.SetInputMode(ENABLE_MOUSE_INPUT);
    EXPECT_TRUE(pty.ReadAll().contains("\x1b[?1006h"));
    con.SetInputMode(0);
    EXPECT_TRUE(pty.ReadAll().contains("\x1b[?1006l"));
}

TEST(TerminalConsole, TitleIsSentWithoutControlCharacters)
{
    Pty pty;
    TTerminalConsole con(pty.Slave, pty.Slave);
    pty.ReadAll();
    // The title itself travels in an OSC sequence ended by BEL. An embedded BEL would end it early
    // and an embedded ESC could start another sequence, so both are removed and "]0;evil" stays as
    // harmless text.
    con.SetTitle(QStringLiteral("Rv \x1b]0;evil\x07 ż"));
    QByteArray out = pty.ReadAll();
    EXPECT_TRUE(out.contains("\x1b]2;Rv ]0;evil \xc5\xbc\x07")) << out.toStdString();
}

// Copying offers the text to the terminal's clipboard as OSC 52 (UTF-8 in
// base64): Polish letters survive; nothing is sent while suspended.
TEST(TerminalConsole, ClipboardTextGoesOutAsOsc52)
{
    const QString text = QStringLiteral("Karta 100% zł");
    const QByteArray seq = TTerminalConsole::ClipboardSequence(text);
    ASSERT_TRUE(seq.startsWith("\x1b]52;c;"));
    ASSERT_TRUE(seq.endsWith('\x07'));
    // The prefix is 7 bytes and the closing BEL one more, which leaves size - 8 bytes of base64
    // from offset 7.
    EXPECT_EQ(QString::fromUtf8(QByteArray::fromBase64(seq.mid(7, seq.size() - 8))), text);
    Pty pty;
    TTerminalConsole con(pty.Slave, pty.Slave);
    pty.ReadAll();
    con.SetClipboardText(text);
    EXPECT_TRUE(pty.ReadAll().contains(seq));
    con.Suspend();
    pty.ReadAll();
    con.SetClipboardText(text);
    EXPECT_FALSE(pty.ReadAll().contains("\x1b]52")) << "the terminal belongs to another program";
    con.Resume();
}

// Another program on the terminal: suspending gives the terminal its modes
// and the normal screen back, text written meanwhile arrives as plain text,
// the program runs with the terminal and its exit status comes back; resuming
// takes raw mode and the alternate screen again.
TEST(TerminalConsole, SuspendRunAProgramAndResume)
{
    Pty pty;
    const struct termios before = pty.Modes();
    TTerminalConsole con(pty.Slave, pty.Slave);
    pty.ReadAll();
    con.Suspend();
    EXPECT_TRUE(con.Suspended());
    EXPECT_TRUE(SameModes(pty.Modes(), before));
    EXPECT_TRUE(pty.ReadAll().contains("\x1b[?1049l"));
    // Written while suspended, this text carries a clear-screen sequence. Its ESC must not get
    // through, since the normal screen now belongs to the user's shell session.
    con.WriteText("\r\nType EXIT to return...\x1b[2J\r\n");
    const QByteArray text = pty.ReadAll();
    EXPECT_TRUE(text.contains("Type EXIT to return...")) << text.toStdString();
    EXPECT_FALSE(text.contains('\x1b')) << "no control sequence from the text";
    // Status follows the shell's convention: the program's own exit code, 128 plus the signal
    // number when a signal killed it (143 for SIGTERM), and 127 when it could not be started.
    struct TRun {
        const char* Name;
        QString Program;
        QStringList Args;
        int Status;
        QByteArray Output;
    };
    // The shell computes 6*7, so "dziecko-42" can come from a program that really ran and not from
    // an echo of its arguments. Rows with an empty Output test the status alone, because an empty
    // string is contained in anything.
    for (const TRun& r : {TRun{"output", QStringLiteral("/bin/sh"), {"-c", "echo dziecko-$((6*7))"}, 0, "dziecko-42"},
                          TRun{"status", QStringLiteral("/bin/sh"), {"-c", "exit 3"}, 3, ""},
                          TRun{"signal", QStringLiteral("/bin/sh"), {"-c", "kill -TERM $$"}, 128 + SIGTERM, ""},
                          TRun{"missing", QStringLiteral("/nonexistent/program"), {}, 127, ""}}) {
        EXPECT_EQ(con.RunProgram(r.Program, r.Args), r.Status) << r.Name;
        const QByteArray out = pty.ReadAll();
        EXPECT_TRUE(out.contains(r.Output)) << r.Name << ": " << out.toStdString();
    }
    con.Resume();
    EXPECT_FALSE(con.Suspended());
    EXPECT_FALSE(SameModes(pty.Modes(), before)) << "raw mode again";
    EXPECT_TRUE(pty.ReadAll().contains("\x1b[?1049h"));
}

TEST(TerminalConsole, DisplayCharacters)
{
    // A cell takes exactly one column. Control codes with a PC glyph get that glyph; a C1 control,
    // a double-width ideograph, a combining accent and a lone surrogate become '?', as they would
    // act on the terminal or shift the rest of the row.
    struct { char16_t In; char32_t Out; } cases[] = {
        {u'A', u'A'}, {0x0105, 0x0105}, {0x2554, 0x2554},  // letters and box drawing as they are
        {0x0000, u' '}, {0x0010, 0x25BA}, {0x001E, 0x25B2}, {0x007F, 0x2302},  // PC glyphs
        {0x001B, 0x2190},  // ESC never reaches the terminal
        {0x0085, u'?'}, {0x4E00, u'?'}, {0x0301, u'?'}, {0xD800, u'?'},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TTerminalConsole::DisplayChar(c.In), c.Out) << int(c.In);
}

TEST(TerminalConsole, NotATerminalIsRefused)
{
    // A pipe has no terminal modes, so the constructor must throw instead of starting. The
    // descriptors remain the test's to close.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    EXPECT_THROW({ TTerminalConsole con(fds[0], fds[1]); }, EOSError);
    ::close(fds[0]);
    ::close(fds[1]);
}

TEST(TerminalConsole, SigtermRestoresTheTerminal)
{
    Pty pty;
    const struct termios before = pty.Modes();
    // The child owns the console and gets the signal; the parent keeps the same pty and can
    // inspect it after the child has died.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // READY is written after the constructor returns, so once the parent sees it raw mode is
        // on and the signal can be sent.
        TTerminalConsole con(pty.Slave, pty.Slave);
        (void)!::write(pty.Slave, "READY", 5);
        for (;;)
            ::pause();
    }
    QByteArray out;
    for (int i = 0; i < 200 && !out.contains("READY"); ++i)
        out += pty.ReadAll(10);
    ASSERT_TRUE(out.contains("READY"));
    EXPECT_FALSE(pty.Modes().c_lflag & ICANON);
    ::kill(child, SIGTERM);
    int status = 0;
    ::waitpid(child, &status, 0);
    // The child must die of the signal itself, so that its parent sees the true cause and not an
    // ordinary exit code.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
    // The console in the child never goes out of scope, so the modes were put back on the signal's
    // path and not by the destructor.
    EXPECT_TRUE(SameModes(pty.Modes(), before));
    EXPECT_TRUE(pty.ReadAll().contains("\x1b[?1049l"));
}

bool g_handled = false;
// Claims the close event alone. Returning true reports the event as handled; false leaves it to
// the other handlers.
bool QuitHandler(uint32_t type)
{
    g_handled = type == CTRL_CLOSE_EVENT;
    return g_handled;
}

TEST(TerminalConsole, CtrlHandlersRunLastAddedFirst)
{
    AddConsoleCtrlHandler([](uint32_t) { return false; });
    AddConsoleCtrlHandler(QuitHandler);
    EXPECT_TRUE(DispatchConsoleCtrlEvent(CTRL_CLOSE_EVENT));
    EXPECT_TRUE(g_handled);
    RemoveConsoleCtrlHandler(QuitHandler);
    // The lambda is still registered but declines, so the dispatch reports the event as unhandled.
    EXPECT_FALSE(DispatchConsoleCtrlEvent(CTRL_CLOSE_EVENT));
}

}  // namespace

namespace {

TEST(TerminalConsole, TerminalGoingAwayEndsTheProgramLikeAClosedWindow)
{
    auto* pty = new Pty;
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child inherits a copy of the master and must close it first: the slave sees a hangup
    // when the last master descriptor is gone.
    if (child == 0) {
        ::close(pty->Master);
        TTerminalConsole con(pty->Slave, pty->Slave);
        // Polling for input lets the console notice the hangup. The loop is bounded at roughly
        // five seconds, so a missed hangup ends in exit code 0 and a failed check instead of a
        // hang.
        for (int i = 0; i < 5000; ++i) {
            con.PendingInput();
            ::usleep(1000);
        }
        ::_exit(0);  // not reached: the close event ends the process
    }
    ::usleep(100000);
    ::close(pty->Master);
    // The destructor closes Master again; a fresh descriptor there avoids closing a number that is
    // no longer ours.
    pty->Master = ::open("/dev/null", O_RDONLY);  // keeps the destructor simple
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGHUP) << status;
    delete pty;
}

}  // namespace

namespace {

// Atomic because the handler may run outside the normal flow of the loop that reads it.
std::atomic<bool> g_closeSeen{false};
// Returns true for whatever event comes, so SIGTERM counts as handled and the process is not ended
// at once.
bool TakeShutdown(uint32_t type)
{
    g_closeSeen = type == CTRL_SHUTDOWN_EVENT;
    return true;
}

TEST(TerminalConsole, HandledSigtermGivesTheProgramTimeThenRestores)
{
    Pty pty;
    const struct termios before = pty.Modes();
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Registered after the fork, so the handler list of the test process stays unchanged.
        AddConsoleCtrlHandler(TakeShutdown);
        TTerminalConsole con(pty.Slave, pty.Slave);
        (void)!::write(pty.Slave, "READY", 5);
        // A program that does not end by itself.
        for (;;) {
            // The exchange clears the flag as it reads it, so one event writes SEEN once.
            if (g_closeSeen.exchange(false))
                (void)!::write(pty.Slave, "SEEN", 4);
            ::usleep(1000);
        }
    }
    QByteArray out;
    for (int i = 0; i < 200 && !out.contains("READY"); ++i)
        out += pty.ReadAll(10);
    ASSERT_TRUE(out.contains("READY"));
    ::kill(child, SIGTERM);
    for (int i = 0; i < 200 && !out.contains("SEEN"); ++i)
        out += pty.ReadAll(10);
    EXPECT_TRUE(out.contains("SEEN")) << "the handler got the shutdown event";
    // Has to be checked right after SEEN, before the grace time runs out and the modes are
    // restored.
    EXPECT_FALSE(pty.Modes().c_lflag & ICANON) << "still running in raw mode during the grace time";
    int status = 0;
    ::waitpid(child, &status, 0);
    // The child's loop never ends, so the exit comes from the console once the grace time is over.
    // Unlike the unhandled case this is a normal exit, with code 128 + 15 = 143.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGTERM) << status;
    EXPECT_TRUE(SameModes(pty.Modes(), before));
}

}  // namespace
