/*
 * Turns a start request into a running child, waits for that child, or replaces the launcher
 * itself. Both ways of starting build the argument vector first and then go through ExecIn, in a
 * forked child or in the calling process. A close-on-exec pipe brings the child's errno back, so
 * the caller learns of a failed start before it gets a pid to wait for.
 */
#include "launcher/uRvStart.Process.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <linux/close_range.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// The argument vector; the byte arrays outlive it.
std::vector<char*> Argv(const TRvStartProcess& AProcess)
{
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(AProcess.Program.constData()));
    for (const QByteArray& a : AProcess.Arguments)
        argv.push_back(const_cast<char*>(a.constData()));
    // execv finds the end by this null pointer.
    argv.push_back(nullptr);
    return argv;
}

QString Reason(int AErrno)
{
    return QString::fromLocal8Bit(strerror(AErrno));
}

// Prepares the calling process and runs the program; returns the errno of
// the step that failed. Only async-signal-safe calls: it also runs in the
// child between fork and exec.
int ExecIn(const TRvStartProcess& AProcess, char* const* AArgv, bool ADetach)
{
    if (::chdir(AProcess.WorkingFolder.constData()) != 0)
        return errno;
    if (ADetach) {
        ::setsid();
        // If standard input was closed, open can return 0 itself; the descriptor is then in place
        // already and must stay open.
        const int null = ::open("/dev/null", O_RDONLY);
        if (null >= 0 && null != STDIN_FILENO) {
            ::dup2(null, STDIN_FILENO);
            ::close(null);
        }
    }
    // descriptors above the standard ones stay with the launcher
    ::syscall(SYS_close_range, 3u, ~0u, CLOSE_RANGE_CLOEXEC);
    ::execv(AArgv[0], AArgv);
    return errno;
}

} // namespace

bool StartRvStartProcess(const TRvStartProcess& AProcess, pid_t& APid, QString& AError)
{
    // Built before the fork, because allocating memory in the child is not async-signal-safe.
    std::vector<char*> argv = Argv(AProcess);
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) {
        AError = Reason(errno);
        return false;
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
        AError = Reason(errno);
        ::close(report[0]);
        ::close(report[1]);
        return false;
    }
    // An ignored SIGPIPE would survive the exec, so the child restores the default first.
    if (pid == 0) {
        ::close(report[0]);
        ::signal(SIGPIPE, SIG_DFL);
        int err = ExecIn(AProcess, argv.data(), AProcess.Detached);
        [[maybe_unused]] ssize_t n = ::write(report[1], &err, sizeof err);
        ::_exit(127);
    }
    ::close(report[1]);
    // the pipe closes on a successful exec; an error number comes otherwise
    int err = 0;
    ssize_t n;
    do
        n = ::read(report[0], &err, sizeof err);
    while (n < 0 && errno == EINTR);
    ::close(report[0]);
    // End of file (0 bytes) means the exec worked. A whole int means it failed; the child is then
    // reaped here so that no zombie stays.
    if (n == ssize_t(sizeof err)) {
        int status;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
        AError = Reason(err);
        return false;
    }
    APid = pid;
    return true;
}

int WaitForRvStartProcess(pid_t APid, bool ASharesTerminal)
{
    struct sigaction ignore {}, oldInt {}, oldQuit {};
    ignore.sa_handler = SIG_IGN;
    // Set only after the start, so the program does not inherit the ignored signals.
    if (ASharesTerminal) {
        ::sigaction(SIGINT, &ignore, &oldInt);
        ::sigaction(SIGQUIT, &ignore, &oldQuit);
    }
    int status = 0;
    pid_t ended;
    while ((ended = ::waitpid(APid, &status, 0)) < 0 && errno == EINTR) {}
    if (ASharesTerminal) {
        ::sigaction(SIGINT, &oldInt, nullptr);
        ::sigaction(SIGQUIT, &oldQuit, nullptr);
    }
    if (ended != APid)
        return 1;
    // Exit code 3 gives 3; an end by SIGINT (2) gives 128 + 2 = 130.
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : 1;
}

QString ExecRvStartProcess(const TRvStartProcess& AProcess)
{
    std::vector<char*> argv = Argv(AProcess);
    // The preparation acts on the launcher itself, and a failed exec does not undo it: the working
    // folder stays changed.
    return Reason(ExecIn(AProcess, argv.data(), AProcess.Detached));
}
