/*
 * Spawns programs and then either lets them go or polls them until they end. Run hands the process
 * id to a detached thread that reaps it, while RunAndWait polls through a wait object that it
 * shares under FLock, so that another thread can skip the wait or signal the child. A skipped
 * child passes to the same kind of reaping thread.
 */
#include "editor/model/HbProgramRun.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

std::shared_ptr<THbProgramRunWaitProcess> DefaultWaitProcess()
{
    return std::make_shared<THbProgramRunWaitProcess>();
}

// Shared by all runners and read at each RunAndWait; a wait already under way keeps the object it
// got.
TProgramRun::TWaitProcessFactory g_waitFactory = &DefaultWaitProcess;

// A child that exits with 3 gives 3, one ended by SIGTERM (15) gives 128 + 15 = 143.
uint32_t ExitCodeOf(int status)
{
    if (WIFEXITED(status))
        return uint32_t(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return 128u + uint32_t(WTERMSIG(status));
    return 0;
}

// A child nobody waits for any more is reaped when it ends.
void ReapLater(pid_t pid)
{
    // The thread blocks for as long as the child lives and holds nothing but the process id, so
    // the runner may be gone by then. Without this waitpid the ended child would stay a zombie; an
    // interrupted call is repeated.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

}  // namespace

// ---------------------------------------------------------------- options

void TProgramRunStartOptions::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<TProgramRunStartOptions*>(dest)) {
        d->FWindow = FWindow;
        return;
    }
    THbPersistent::AssignTo(dest);
}

void TProgramRunWaitOptions::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<TProgramRunWaitOptions*>(dest)) {
        d->FLowPriority = FLowPriority;
        d->FSleep = FSleep;
        // Copied without masking, since SetWaitEvents has already removed ewoLowPriority from the
        // set.
        d->FWaitEvents = FWaitEvents;
        return;
    }
    THbPersistent::AssignTo(dest);
}

// ---------------------------------------------------------------- spawning

int64_t SpawnProgram(const QString& program, const QString& folder, const QStringList& params, int inheritFd,
                     int outputFd)
{
    // A name with a folder part is taken from the caller's current folder,
    // before the child moves to its own; a bare name is looked up in PATH.
    QString file = program;
    // With /home/x as the current folder, "bin/tool" becomes "/home/x/bin/tool", while "tool" is
    // left for the PATH search.
    const bool bare = !program.contains(u'/');
    if (!bare)
        file = QFileInfo(program).absoluteFilePath();
    QList<QByteArray> args;
    args << QFile::encodeName(file);
    for (const QString& p : params)
        args << p.toLocal8Bit();
    // These pointers lead into the buffers of args, so args must stay alive and unchanged until
    // the spawn call has returned.
    std::vector<char*> argv;
    for (QByteArray& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    // The child carries out these actions in the order they are added: change folder, redirect
    // output, place the inherited descriptor, close the rest. Closing earlier would lose the
    // descriptors still to be duplicated.
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    const QByteArray dir = QFile::encodeName(folder);
    if (!folder.isEmpty())
        posix_spawn_file_actions_addchdir_np(&fa, dir.constData());
    // This comes before descriptor 3 is filled, because outputFd may itself be 3 and would
    // otherwise be overwritten before it is copied to 1 and 2.
    if (outputFd >= 0) {
        posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&fa, outputFd, 1);
        posix_spawn_file_actions_adddup2(&fa, outputFd, 2);
    }
    if (inheritFd >= 0) {
        // dup2 onto itself would keep close-on-exec: go through a spare number.
        if (inheritFd == ProgramRunInheritedFd) {
            // For descriptor 3 the way is 3 to 4 and back to 3; the copy left at 4 falls to the
            // closefrom below.
            posix_spawn_file_actions_adddup2(&fa, inheritFd, ProgramRunInheritedFd + 1);
            posix_spawn_file_actions_adddup2(&fa, ProgramRunInheritedFd + 1, ProgramRunInheritedFd);
        } else {
            posix_spawn_file_actions_adddup2(&fa, inheritFd, ProgramRunInheritedFd);
        }
        posix_spawn_file_actions_addclosefrom_np(&fa, ProgramRunInheritedFd + 1);
    } else {
        posix_spawn_file_actions_addclosefrom_np(&fa, 3);
    }
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // The child starts with the default signal handling and an empty mask.
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setsigmask(&attr, &none);
    // The signal settings take effect only with these flags. Ignored and blocked signals are
    // otherwise inherited across exec, so a SIGTERM blocked in the calling thread would stay
    // blocked in the child and SendMessage would not reach it.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    pid_t pid = -1;
    // glibc reports a failed exec (missing or not runnable program, missing
    // folder) as the result, so no child exits with 127 for it.
    const int rc = bare ? posix_spawnp(&pid, argv[0], &fa, &attr, argv.data(), environ)
                        : posix_spawn(&pid, argv[0], &fa, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&fa);
    // posix_spawn returns its error instead of setting errno. It is stored after the cleanup
    // calls, so they cannot overwrite it for the caller.
    if (rc != 0) {
        errno = rc;
        return -1;
    }
    return pid;
}

// ---------------------------------------------------------------- waiting

bool THbProgramRunWaitProcess::Step(int64_t pid, uint32_t& exitCode)
{
    // Up to 100 ms for the child to end, checked in short slices.
    for (int i = 0; i < 10; ++i) {
        int status = 0;
        const pid_t r = waitpid(pid_t(pid), &status, WNOHANG);
        // A result of 0 means the child is still running. As this test precedes the one for a
        // skip, a child that has already ended still delivers its exit code.
        if (r == pid_t(pid)) {
            exitCode = ExitCodeOf(status);
            return true;
        }
        // An error such as ECHILD means there is no child left to wait for, so the wait ends with
        // code 0 instead of polling forever.
        if (r < 0 && errno != EINTR) {
            exitCode = 0;
            return true;
        }
        if (FSkip.load())
            return false;
        usleep(10000);
    }
    return false;
}

uint32_t THbProgramRunWaitProcess::WaitForEnd(int64_t pid, bool lowPriority, uint16_t sleepMs,
                                              TExecuteWaitOptions waitEvents)
{
    // Lowering the priority is left out: an unprivileged process could not
    // raise it back when the wait ends.
    (void)lowPriority;
    (void)waitEvents;
    FSleep = sleepMs;
    FSkip.store(false);
    // Publishing the process id is what lets SendMessage, called from another thread, find the
    // child.
    FPid.store(pid);
    uint32_t code = 0;
    // A round is one Step of about 100 ms at most plus the sleep, so with Sleep at 1000 the end is
    // noticed within roughly 1.1 s. A Sleep of 120 is slept as 50, 50 and 20 ms.
    for (;;) {
        if (Step(pid, code))
            break;
        if (FSkip.load()) {
            FPid.store(0);
            ReapLater(pid_t(pid));
            return ProgramRunSkipped;
        }
        // Sleep in slices so that a skip is seen within one of them.
        for (int left = FSleep; left > 0 && !FSkip.load(); left -= 50)
            usleep(useconds_t(std::min(left, 50)) * 1000);
    }
    // The child has been reaped and its number may go to a new process, so SendMessage must no
    // longer find it.
    FPid.store(0);
    return code;
}

bool THbProgramRunWaitProcess::SendMessage(uint32_t message, uintptr_t, intptr_t)
{
    const int64_t pid = FPid.load();
    // The test for a positive id matters beyond "no wait running": kill with 0 or a negative
    // number addresses whole process groups.
    if (pid <= 0 || (message != TProgramRun::WmClose && message != TProgramRun::WmQuit))
        return false;
    // True says only that the signal was sent; the child may handle it and run on, and the wait
    // continues until it ends.
    return ::kill(pid_t(pid), SIGTERM) == 0;
}

// ---------------------------------------------------------------- runner

TProgramRun::TProgramRun() = default;
TProgramRun::~TProgramRun() = default;

void TProgramRun::SetWaitProcessFactory(TWaitProcessFactory factory)
{
    // A null factory brings back the default one.
    g_waitFactory = factory ? factory : &DefaultWaitProcess;
}

void TProgramRun::Run(const QString& program, const QString& folder, const QStringList& params, int inheritFd)
{
    const int64_t pid = SpawnProgram(program, folder, params, inheritFd, FOutputFd);
    if (pid > 0)
        ReapLater(pid_t(pid));
}

uint32_t TProgramRun::RunAndWait(const QString& program, const QString& folder, const QStringList& params,
                                 int inheritFd)
{
    const int64_t pid = SpawnProgram(program, folder, params, inheritFd, FOutputFd);
    if (pid <= 0)
        return ProgramRunNotStarted;
    // This local reference keeps the wait object alive when SkipWaiting drops the one in FWait
    // during the wait.
    std::shared_ptr<THbProgramRunWaitProcess> wait = g_waitFactory();
    {
        QMutexLocker lock(&FLock);
        FWait = wait;
        FSkipped.store(false);
        FRunning.store(true);
    }
    uint32_t code = 0;
    try {
        // FLock is not held here; otherwise SkipWaiting and SendMessage would block until the
        // child had ended.
        code = wait->WaitForEnd(pid, FWaitOptions.LowPriority(), FWaitOptions.Sleep(), FWaitOptions.WaitEvents());
    } catch (...) {
        // A Step of a derived class may throw, and the runner must not go on reporting a running
        // wait after that.
        QMutexLocker lock(&FLock);
        FWait.reset();
        FRunning.store(false);
        throw;
    }
    QMutexLocker lock(&FLock);
    FWait.reset();
    FRunning.store(false);
    return code;
}

void TProgramRun::SkipWaiting()
{
    QMutexLocker lock(&FLock);
    if (!FRunning.load() || !FWait)
        return;
    // Only the flag is set here; FRunning stays true until the waiting thread returns. With FWait
    // dropped, a second skip does nothing and SendMessage gives false.
    FWait->SkipWaiting();
    FWait.reset();
    FSkipped.store(true);
}

bool TProgramRun::SendMessage(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    QMutexLocker lock(&FLock);
    return FRunning.load() && FWait && FWait->SendMessage(message, wParam, lParam);
}

void TProgramRun::Execute(const QString& program, const QString& folder, TProgramRunWindow window,
                          const QStringList& params)
{
    // The runner may go at once on return, because the reaping thread does not refer to it.
    TProgramRun run;
    run.StartOptions().SetWindow(window);
    run.Run(program, folder, params);
}

uint32_t TProgramRun::ExecuteAndWait(const QString& program, const QString& folder, uint16_t sleepMs,
                                     TExecuteWaitOptions options, TProgramRunWindow window, const QStringList& params)
{
    // The runner is local, so other threads cannot call its SkipWaiting; a caller who needs that
    // keeps a TProgramRun and uses RunAndWait.
    TProgramRun run;
    run.StartOptions().SetWindow(window);
    run.WaitOptions().SetSleep(sleepMs);
    run.WaitOptions().SetLowPriority(options.Contains(ewoLowPriority));
    // The whole set is passed: ewoLowPriority was taken out as a flag above, and the setter keeps
    // just the two event options.
    run.WaitOptions().SetWaitEvents(options);
    return run.RunAndWait(program, folder, params);
}

void RegisterHbProgramRunTypes()
{
    RegisterEnumType<TProgramRunWindow>(QStringLiteral("TProgramRunWindow"),
                                        {"prwDefault", "prwHide", "prwShowNormal", "prwShowMaximized"});
    RegisterEnumType<TExecuteWaitOption>(QStringLiteral("TExecuteWaitOption"),
                                         {"ewoLowPriority", "ewoEventProcessMessages", "ewoEventMainFormUpdate"},
                                         QStringLiteral("TExecuteWaitOptions"));
    // The defaults given here repeat the member initialisers in the header (prwDefault, true,
    // 1000), so change both together.
    ClassRegistrar<TProgramRunStartOptions>()
        .Property<TProgramRunWindow>("Window", &TProgramRunStartOptions::Window, &TProgramRunStartOptions::SetWindow)
        .Default(Variant(int(prwDefault)));
    ClassRegistrar<TProgramRunWaitOptions>()
        .Property<bool>("LowPriority", &TProgramRunWaitOptions::LowPriority, &TProgramRunWaitOptions::SetLowPriority)
        .Default(Variant(true))
        .Property<uint16_t>("Sleep", &TProgramRunWaitOptions::Sleep, &TProgramRunWaitOptions::SetSleep)
        .Default(Variant(1000))
        .Property<TExecuteWaitOptions>("WaitEvents", &TProgramRunWaitOptions::WaitEvents,
                                       &TProgramRunWaitOptions::SetWaitEvents);
}
