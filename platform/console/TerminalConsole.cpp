#include "platform/console/TerminalConsole.h"

#include "platform/rtl/Exceptions.h"

#include <QChar>
#include <QString>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <vector>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {

// What the terminal gets on entry and, in reverse, on exit.
constexpr char EnterSequence[] =
    "\x1b[22;0t"     // save the title
    "\x1b[?1049h"    // alternate screen
    "\x1b[?7l"       // no auto-wrap: the last column never scrolls
    "\x1b="          // application keypad
    "\x1b[>4;2m"     // xterm modifyOtherKeys
    "\x1b[>31u"      // kitty keyboard protocol: all keys, releases, alternates, text
    "\x1b[?u";       // ask whether it took
constexpr char ExitSequence[] =
    "\x1b[0m"
    "\x1b[<u"
    "\x1b[>4m"
    "\x1b[?1006l\x1b[?1002l\x1b[?1000l"
    "\x1b>"
    "\x1b[0 q"
    "\x1b[?25h"
    "\x1b[?7h"
    "\x1b[?1049l"
    "\x1b[23;0t";
constexpr char MouseOn[] = "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
constexpr char MouseOff[] = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";

// State the signal handlers may touch: plain values, set before g_active.
struct termios g_saved;
struct termios g_raw;
int g_in = -1;
int g_out = -1;
std::atomic<bool> g_active{false};
std::atomic<bool> g_winch{false};
std::atomic<bool> g_mouse{false};      // mouse reports are on
std::atomic<bool> g_suspended{false};  // restored by a stop signal, to be entered again
std::atomic<bool> g_resumed{false};    // entered again: the title goes back too
std::atomic<unsigned> g_continued{0};  // SIGCONTs so far
int g_pipe[2] = {-1, -1};

void WriteAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN) {
                struct pollfd p{fd, POLLOUT, 0};
                ::poll(&p, 1, 100);
                continue;
            }
            return;
        }
        data += n;
        size -= size_t(n);
    }
}

// Async-signal-safe: write() and tcsetattr() only.
void RestoreTerminal()
{
    if (!g_active.exchange(false))
        return;
    WriteAll(g_out, ExitSequence, sizeof ExitSequence - 1);
    ::tcsetattr(g_in, TCSAFLUSH, &g_saved);
}

// Async-signal-safe: raw mode and the terminal's modes again after a stop;
// the next poll redraws the whole screen (the terminal's contents and size
// are unknown by then).
void ReenterTerminal()
{
    ::tcsetattr(g_in, TCSAFLUSH, &g_raw);
    WriteAll(g_out, EnterSequence, sizeof EnterSequence - 1);
    if (g_mouse)
        WriteAll(g_out, MouseOn, sizeof MouseOn - 1);
    g_active = true;
    g_resumed = true;
    g_winch = true;
}

void AtExitRestore()
{
    RestoreTerminal();
}

std::terminate_handler g_prevTerminate = nullptr;

void TerminateRestore()
{
    RestoreTerminal();
    if (g_prevTerminate)
        g_prevTerminate();
    std::abort();
}

void CrashHandler(int sig)
{
    RestoreTerminal();
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

// SIGTSTP: the terminal as the shell expects it, then stop as by default;
// SIGCONT brings the program's modes back.
void SuspendHandler(int sig)
{
    const int savedErrno = errno;
    const unsigned seq = g_continued;
    // The shell takes the terminal back as soon as the rest of the job has
    // stopped: restoring must not be stopped by SIGTTOU (nor leave the shell
    // a screen in our modes until the job goes on).
    sigset_t tty, before;
    sigemptyset(&tty);
    sigaddset(&tty, SIGTTOU);
    sigaddset(&tty, SIGTTIN);
    ::pthread_sigmask(SIG_BLOCK, &tty, &before);
    if (g_active) {
        RestoreTerminal();
        g_suspended = true;
    }
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    struct sigaction dfl, mine;
    std::memset(&dfl, 0, sizeof dfl);
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    ::sigaction(sig, &dfl, &mine);
    sigset_t set, old;
    sigemptyset(&set);
    sigaddset(&set, sig);
    ::pthread_sigmask(SIG_UNBLOCK, &set, &old);
    if (g_continued == seq)
        ::raise(sig);  // stops here until continued
    // continued already, or never stopped: the system drops a stop signal
    // for a process group no shell controls (no job control)
    if (g_suspended.exchange(false))
        ReenterTerminal();
    ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
    ::sigaction(sig, &mine, nullptr);
    errno = savedErrno;
}

// SIGCONT: after our own suspend, and after a stop we could not see
// (SIGSTOP), the shell may have put its own modes on the terminal.
void ContinueHandler(int)
{
    const int savedErrno = errno;
    ++g_continued;
    if (g_suspended.exchange(false) || g_active)
        ReenterTerminal();
    errno = savedErrno;
}

// Signals whose default action ends the process and that nothing else here
// handles: the terminal is restored before the default action runs.
std::vector<int> OtherFatalSignals()
{
    std::vector<int> sigs = {SIGUSR1, SIGUSR2, SIGPIPE, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ,
                             SIGSYS,  SIGTRAP, SIGIO,   SIGPWR};
#ifdef SIGSTKFLT
    sigs.push_back(SIGSTKFLT);
#endif
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig)
        sigs.push_back(sig);
    return sigs;
}

void ForwardSignal(int sig)
{
    int saved = errno;
    if (sig == SIGWINCH)
        g_winch = true;
    unsigned char b = uchar(sig);
    if (g_pipe[1] >= 0)
        (void)!::write(g_pipe[1], &b, 1);
    errno = saved;
}

uint32_t CtrlEventOf(int sig)
{
    switch (sig) {
    case SIGINT: return CTRL_C_EVENT;
    case SIGQUIT: return CTRL_BREAK_EVENT;
    case SIGHUP: return CTRL_CLOSE_EVENT;
    default: return CTRL_SHUTDOWN_EVENT;
    }
}

// The thread on which control handlers run.
void SignalThread()
{
    for (;;) {
        unsigned char b;
        ssize_t n = ::read(g_pipe[0], &b, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        int sig = b;
        if (sig == SIGWINCH)
            continue;
        uint32_t ctrl = CtrlEventOf(sig);
        if (!DispatchConsoleCtrlEvent(ctrl)) {
            RestoreTerminal();
            ::signal(sig, SIG_DFL);
            ::raise(sig);
            continue;
        }
        if (ctrl == CTRL_CLOSE_EVENT || ctrl == CTRL_SHUTDOWN_EVENT) {
            // The program was told to end; it gets a while to do so.
            std::this_thread::sleep_for(std::chrono::milliseconds(TTerminalConsole::CloseGraceMs));
            RestoreTerminal();
            ::_exit(128 + sig);
        }
    }
}

void InstallProcessHooks()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (::pipe2(g_pipe, O_CLOEXEC) != 0)
            throw EOSError(QStringLiteral("Cannot create the console signal pipe: %1").arg(QString::fromLocal8Bit(strerror(errno))));
        std::atexit(AtExitRestore);
        g_prevTerminate = std::set_terminate(TerminateRestore);
        struct sigaction sa;
        std::memset(&sa, 0, sizeof sa);
        sigemptyset(&sa.sa_mask);
        sa.sa_handler = ForwardSignal;
        sa.sa_flags = SA_RESTART;
        for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGWINCH})
            ::sigaction(sig, &sa, nullptr);
        sa.sa_handler = CrashHandler;
        sa.sa_flags = SA_RESETHAND;
        for (int sig : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT})
            ::sigaction(sig, &sa, nullptr);
        // The rest only where the program left the default action.
        for (int sig : OtherFatalSignals()) {
            struct sigaction current;
            if (::sigaction(sig, nullptr, &current) == 0 && current.sa_handler == SIG_DFL
                && !(current.sa_flags & SA_SIGINFO))
                ::sigaction(sig, &sa, nullptr);
        }
        sa.sa_handler = SuspendHandler;
        sa.sa_flags = SA_RESTART;
        ::sigaction(SIGTSTP, &sa, nullptr);
        sa.sa_handler = ContinueHandler;
        ::sigaction(SIGCONT, &sa, nullptr);
        std::thread(SignalThread).detach();
    });
    // A forked child has no signal thread of its own yet.
    // A forked child gets a pipe and a thread of its own: the parent's thread
    // must not take the child's signals.
    static pid_t threadPid = ::getpid();
    if (threadPid != ::getpid()) {
        threadPid = ::getpid();
        int fresh[2];
        if (::pipe2(fresh, O_CLOEXEC) == 0) {
            int oldRead = g_pipe[0], oldWrite = g_pipe[1];
            g_pipe[0] = fresh[0];
            g_pipe[1] = fresh[1];
            ::close(oldRead);
            ::close(oldWrite);
        }
        std::thread(SignalThread).detach();
    }
}

char32_t Cp437Control(char16_t ch)
{
    static const char16_t glyphs[32] = {
        u' ', 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
        0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
        0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};
    return glyphs[ch];
}

bool IsWide(char16_t c)
{
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3041 && c <= 0x33FF)
        || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF)
        || (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F)
        || (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6);
}

int AnsiColour(int c)
{
    return ((c & 1) << 2) | (c & 2) | ((c & 4) >> 2);
}

void AppendUtf8(QByteArray& out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

QByteArray Cup(int x, int y)
{
    return "\x1b[" + QByteArray::number(y + 1) + ';' + QByteArray::number(x + 1) + 'H';
}

TConsoleSize QueryTerminalSize(int fd1, int fd2)
{
    struct winsize ws;
    for (int fd : {fd1, fd2})
        if (fd >= 0 && ::ioctl(fd, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0)
            return {ws.ws_col, ws.ws_row};
    return {80, 25};
}

}  // namespace

char32_t TTerminalConsole::DisplayChar(char16_t ch)
{
    if (ch < 0x20)
        return Cp437Control(ch);
    if (ch == 0x7F)
        return 0x2302;
    if (ch < 0x7F)
        return ch;
    if ((ch >= 0x80 && ch < 0xA0) || QChar::isSurrogate(ch) || ch >= 0xFFF0 || IsWide(ch))
        return u'?';
    switch (QChar::category(char32_t(ch))) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Other_Format:
    case QChar::Other_Control:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return u'?';
    default:
        return ch;
    }
}

QByteArray TTerminalConsole::RenderCells(int x, int y, const TConsoleCell* cells, int count, int& lastAttr)
{
    QByteArray out = Cup(x, y);
    out.reserve(out.size() + count * 3 + 16);
    for (int i = 0; i < count; ++i) {
        int attr = cells[i].Attr & 0xFF;
        if (attr != lastAttr) {
            int fg = attr & 0x0F, bg = attr >> 4;
            out += "\x1b[" + QByteArray::number((fg & 8 ? 90 : 30) + AnsiColour(fg & 7)) + ';'
                 + QByteArray::number((bg & 8 ? 100 : 40) + AnsiColour(bg & 7)) + 'm';
            lastAttr = attr;
        }
        AppendUtf8(out, DisplayChar(cells[i].Char));
    }
    return out;
}

TTerminalConsole::TTerminalConsole(int inFd, int outFd)
    : TConsole(QueryTerminalSize(outFd, inFd)), FIn(inFd), FOut(outFd), FTermSize(QueryTerminalSize(outFd, inFd))
{
    struct termios saved;
    if (!::isatty(inFd) || ::tcgetattr(inFd, &saved) != 0)
        throw EOSError("The console needs a terminal");
    InstallProcessHooks();
    RestoreTerminal();  // a console opened before gives its terminal back first
    g_saved = saved;
    g_in = inFd;
    g_out = outFd;
    g_winch = false;
    g_active = true;

    struct termios raw = saved;
    raw.c_iflag &= ~tcflag_t(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY);
    raw.c_oflag &= ~tcflag_t(OPOST);
    raw.c_lflag &= ~tcflag_t(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw.c_cflag &= ~tcflag_t(CSIZE | PARENB);
    raw.c_cflag |= CS8;
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    g_raw = raw;
    g_mouse = false;
    ::tcsetattr(inFd, TCSAFLUSH, &raw);

    std::lock_guard lock(FLock);
    Send(QByteArray(EnterSequence));
    DeviceRepaint();
}

TTerminalConsole::~TTerminalConsole()
{
    Restore();
}

std::shared_ptr<TTerminalConsole> TTerminalConsole::OpenControllingTerminal()
{
    if (::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO))
        return std::make_shared<TTerminalConsole>(STDIN_FILENO, STDOUT_FILENO);
    int fd = ::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        throw EOSError("The console needs a terminal");
    // The descriptor stays open for the life of the process, like the console.
    return std::make_shared<TTerminalConsole>(fd, fd);
}

void TTerminalConsole::Restore()
{
    std::lock_guard lock(FLock);
    if (FRestored)
        return;
    FRestored = true;
    if (g_in == FIn && g_out == FOut)
        RestoreTerminal();
}

TConsoleSize TTerminalConsole::TerminalSize() const
{
    std::lock_guard lock(FLock);
    return FTermSize;
}

TConsoleSize TTerminalConsole::LargestWindowSize() const
{
    return TerminalSize();
}

void TTerminalConsole::Send(const QByteArray& bytes)
{
    if (FRestored || FHungUp || FSuspended)
        return;
    WriteAll(FOut, bytes.constData(), size_t(bytes.size()));
}

void TTerminalConsole::PollDevice(std::deque<TInputRecord>& queue)
{
    if (FRestored)
        return;
    if (g_winch.exchange(false)) {
        TConsoleSize size = QueryTerminalSize(FOut, FIn);
        {
            // What the terminal shows after a resize is unknown: draw it all.
            std::lock_guard lock(FLock);
            FTermSize = size;
            DeviceRepaint();
            if (g_resumed.exchange(false))
                DeviceTitle();
        }
        DeviceResized(size);
    }
    char buf[4096];
    for (;;) {
        struct pollfd p{FIn, POLLIN, 0};
        int r = ::poll(&p, 1, 0);
        if (r <= 0)
            break;
        if (p.revents & POLLIN) {
            ssize_t n = ::read(FIn, buf, sizeof buf);
            if (n > 0) {
                FDecoder.Feed(QByteArray(buf, int(n)), TickCount());
                continue;
            }
            if (n < 0 && (errno == EINTR || errno == EAGAIN))
                continue;
        }
        if (p.revents & (POLLHUP | POLLERR | POLLNVAL) || (p.revents & POLLIN)) {
            // The terminal is gone: the same as closing the console window.
            if (!FHungUp) {
                FHungUp = true;
                unsigned char b = SIGHUP;
                (void)!::write(g_pipe[1], &b, 1);
            }
        }
        break;
    }
    FDecoder.Decode(TickCount(), queue);
    FHeldKeys = FDecoder.HeldKeys();
}

void TTerminalConsole::DeviceDiscardInput()
{
    if (!FRestored)
        ::tcflush(FIn, TCIFLUSH);
}

QByteArray TTerminalConsole::CursorBytes() const
{
    TConsoleSize term = TerminalSize();
    if (!FCursorVisible || FCursorX >= term.Width || FCursorY >= term.Height)
        return "\x1b[?25l";
    // Blinking block for big cursors, blinking underline for small ones.
    return Cup(FCursorX, FCursorY) + (FCursorSize > 50 ? "\x1b[1 q" : "\x1b[3 q") + "\x1b[?25h";
}

void TTerminalConsole::DeviceCells(int x, int y, int count)
{
    TConsoleSize term = TerminalSize();
    if (y >= term.Height || x >= term.Width)
        return;
    count = std::min(count, term.Width - x);
    QByteArray out = RenderCells(x, y, Cells() + size_t(y) * FSize.Width + x, count, FLastAttr);
    out += CursorBytes();
    Send(out);
}

void TTerminalConsole::DeviceRepaint()
{
    TConsoleSize term = TerminalSize();
    QByteArray out = "\x1b[0m\x1b[2J";
    FLastAttr = -1;
    int w = std::min(term.Width, FSize.Width), h = std::min(term.Height, FSize.Height);
    for (int y = 0; y < h; ++y)
        out += RenderCells(0, y, Cells() + size_t(y) * FSize.Width, w, FLastAttr);
    out += CursorBytes();
    Send(out);
}

void TTerminalConsole::DeviceCursor()
{
    Send(CursorBytes());
}

void TTerminalConsole::DeviceTitle()
{
    QByteArray out = "\x1b]2;";
    for (QChar c : FTitle)
        if (c.unicode() >= 0x20 && !(c.unicode() >= 0x7F && c.unicode() < 0xA0))
            out += QString(c).toUtf8();
    out += '\x07';
    Send(out);
}

void TTerminalConsole::DeviceWindowState(int state)
{
    Send(state == 0 ? "\x1b[2t" : state == 2 ? "\x1b[9;1t" : "\x1b[1t");
}

void TTerminalConsole::DeviceBeep()
{
    Send("\x07");
}

void TTerminalConsole::DeviceMouseMode(bool on)
{
    g_mouse = on;
    Send(on ? MouseOn : MouseOff);
}

QByteArray TTerminalConsole::ClipboardSequence(const QString& text)
{
    return "\x1b]52;c;" + text.toUtf8().toBase64() + "\x07";
}

void TTerminalConsole::DeviceClipboard(const QString& text)
{
    Send(ClipboardSequence(text));
}

void TTerminalConsole::DeviceSuspend()
{
    if (!FRestored && g_in == FIn && g_out == FOut)
        RestoreTerminal();
}

void TTerminalConsole::DeviceResume()
{
    if (FRestored || FHungUp || g_in != FIn || g_out != FOut || g_active)
        return;
    // The terminal's size may have changed meanwhile: the next poll reads it.
    ReenterTerminal();
}

void TTerminalConsole::DeviceText(const QString& text)
{
    if (FRestored || FHungUp)
        return;
    // Line ends, tabs, backspace and the bell act; no other control
    // character reaches the terminal.
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x20 ? !(u >= 0x7F && u < 0xA0) : (u == u'\r' || u == u'\n' || u == u'\t' || u == 0x08 || u == 0x07))
            out += c;
    }
    const QByteArray bytes = out.toUtf8();
    WriteAll(FOut, bytes.constData(), size_t(bytes.size()));
}

int TTerminalConsole::DeviceRunProgram(const QString& program, const QStringList& args)
{
    // Everything the child needs is made before fork: after it only
    // async-signal-safe calls run.
    std::vector<QByteArray> argBytes;
    argBytes.push_back(program.toLocal8Bit());
    for (const QString& a : args)
        argBytes.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& a : argBytes)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const int in = FIn, out = FOut;
    const bool jobControl = ::tcgetpgrp(in) == ::getpgrp();

    sigset_t ttou, before;
    sigemptyset(&ttou);
    sigaddset(&ttou, SIGTTOU);
    sigaddset(&ttou, SIGTTIN);
    ::pthread_sigmask(SIG_BLOCK, &ttou, &before);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (jobControl) {
            ::setpgid(0, 0);
            ::tcsetpgrp(in, ::getpgrp());
        }
        if (in != STDIN_FILENO)
            ::dup2(in, STDIN_FILENO);
        if (out != STDOUT_FILENO)
            ::dup2(out, STDOUT_FILENO);
        if (out != STDERR_FILENO)
            ::dup2(out, STDERR_FILENO);
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    int result = 127;
    if (pid > 0) {
        if (jobControl) {
            ::setpgid(pid, pid);
            ::tcsetpgrp(in, pid);
        }
        int status = 0;
        for (;;) {
            const pid_t r = ::waitpid(pid, &status, WUNTRACED);
            if (r < 0 && errno == EINTR)
                continue;
            if (r < 0)
                break;
            if (WIFSTOPPED(status)) {
                if (jobControl)
                    ::tcsetpgrp(in, pid);
                ::kill(jobControl ? -pid : pid, SIGCONT);
                continue;
            }
            result = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            break;
        }
        if (jobControl)
            ::tcsetpgrp(in, ::getpgrp());
    }
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return result;
}
