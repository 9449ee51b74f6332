#pragma once
// Starts another program, detached or waiting for its end. The program is
// started with posix_spawn from an argument vector (never through a shell),
// in its program folder, with no descriptors but the standard three and, when
// the caller hands one over, that one as descriptor 3 (ProgramRunInheritedFd). A
// waiting caller polls the child every Sleep milliseconds; another thread
// may tell it to stop waiting (the child then runs on) or ask the child to
// quit (SIGTERM).
//
// Ownership: the runner owns its options and, while waiting, shares its wait
// object with the waiting thread; a skipped wait object lives on with that
// thread until its wait returns, then goes.
//
// On this system the window option has nothing to act on, LowPriority does
// nothing (an unprivileged process could not raise its priority back after
// the wait), and exit codes are 0 to 255 (a signal gives 128 + its number).
// GUID creation with its error message is CreateGUID of HbSysUtils.

#include "framework/HbClasses.h"
#include <QMutex>
#include <QStringList>
#include <atomic>
#include <memory>

enum TProgramRunWindow { prwDefault, prwHide, prwShowNormal, prwShowMaximized };
enum TExecuteWaitOption { ewoLowPriority, ewoEventProcessMessages, ewoEventMainFormUpdate };
using TExecuteWaitOptions = TSet<TExecuteWaitOption>;

// The result of a wait for a program that could not be started.
inline constexpr uint32_t ProgramRunNotStarted = 0xC0000025;
// The result of a wait that was skipped.
inline constexpr uint32_t ProgramRunSkipped = 128;
// The number a descriptor handed to the child has there.
inline constexpr int ProgramRunInheritedFd = 3;

class TProgramRunStartOptions : public THbPersistent {
    HB_CLASS(TProgramRunStartOptions, THbPersistent)
public:
    TProgramRunWindow Window() const { return FWindow; }
    void SetWindow(TProgramRunWindow value) { FWindow = value; }

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    TProgramRunWindow FWindow = prwDefault;
};

class TProgramRunWaitOptions : public THbPersistent {
    HB_CLASS(TProgramRunWaitOptions, THbPersistent)
public:
    bool LowPriority() const { return FLowPriority; }
    void SetLowPriority(bool value) { FLowPriority = value; }
    uint16_t Sleep() const { return FSleep; }
    void SetSleep(uint16_t value) { FSleep = value; }
    TExecuteWaitOptions WaitEvents() const { return FWaitEvents; }
    void SetWaitEvents(TExecuteWaitOptions value) { FWaitEvents = value * TExecuteWaitOptions{ewoEventProcessMessages, ewoEventMainFormUpdate}; }

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    bool FLowPriority = true;
    uint16_t FSleep = 1000;
    TExecuteWaitOptions FWaitEvents;
};

// Waits for one child. A variant with another wait step derives from it and
// is installed with TProgramRun::SetWaitProcessFactory.
class THbProgramRunWaitProcess {
public:
    virtual ~THbProgramRunWaitProcess() = default;
    // The child's exit code, or ProgramRunSkipped once SkipWaiting was asked.
    uint32_t WaitForEnd(int64_t pid, bool lowPriority, uint16_t sleepMs, TExecuteWaitOptions waitEvents);
    void SkipWaiting() { FSkip.store(true); }
    // True when the child was asked to quit (a wait is running).
    bool SendMessage(uint32_t message, uintptr_t wParam, intptr_t lParam);

protected:
    // One check: true with the exit code when the child has ended.
    virtual bool Step(int64_t pid, uint32_t& exitCode);

private:
    std::atomic<bool> FSkip{false};
    std::atomic<int64_t> FPid{0};
    uint16_t FSleep = 1000;
};

class TProgramRun {
public:
    TProgramRun();
    ~TProgramRun();
    TProgramRun(const TProgramRun&) = delete;
    TProgramRun& operator=(const TProgramRun&) = delete;

    TProgramRunStartOptions& StartOptions() { return FStartOptions; }
    void SetStartOptions(const TProgramRunStartOptions& value) { FStartOptions.Assign(&value); }
    TProgramRunWaitOptions& WaitOptions() { return FWaitOptions; }
    void SetWaitOptions(const TProgramRunWaitOptions& value) { FWaitOptions.Assign(&value); }
    // The descriptor the child's output and errors go to (see SpawnProgram),
    // -1 for the caller's own; the caller keeps and closes it.
    void SetOutputFd(int fd) { FOutputFd = fd; }
    bool Running() const { return FRunning.load(); }
    bool WaitingSkipped() const { return FSkipped.load(); }

    // Starts the program detached; a failure to start is silent. A
    // descriptor given (>= 0) reaches the child as ProgramRunInheritedFd; the
    // caller keeps and closes its own.
    void Run(const QString& program, const QString& folder, const QStringList& params, int inheritFd = -1);
    // Starts the program and waits: its exit code, ProgramRunNotStarted when
    // it could not start, ProgramRunSkipped when the wait was skipped.
    uint32_t RunAndWait(const QString& program, const QString& folder, const QStringList& params,
                        int inheritFd = -1);
    // From another thread: the running wait returns at its next check.
    void SkipWaiting();
    // The quit requests a caller sends the child (the window messages' numbers).
    static constexpr uint32_t WmClose = 0x0010;
    static constexpr uint32_t WmQuit = 0x0012;
    // From another thread: WmClose and WmQuit reach the waited-for child
    // as SIGTERM; false for other messages and when nothing is waited for.
    bool SendMessage(uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0);

    static void Execute(const QString& program, const QString& folder, TProgramRunWindow window,
                        const QStringList& params);
    static uint32_t ExecuteAndWait(const QString& program, const QString& folder, uint16_t sleepMs,
                                   TExecuteWaitOptions options, TProgramRunWindow window, const QStringList& params);

    using TWaitProcessFactory = std::shared_ptr<THbProgramRunWaitProcess> (*)();
    static void SetWaitProcessFactory(TWaitProcessFactory factory);

private:
    TProgramRunStartOptions FStartOptions;
    TProgramRunWaitOptions FWaitOptions;
    std::atomic<bool> FRunning{false};
    std::atomic<bool> FSkipped{false};
    int FOutputFd = -1;
    QMutex FLock;
    std::shared_ptr<THbProgramRunWaitProcess> FWait;  // guarded by FLock
};

// Starts the program: its process id, or -1 with errno when it could not
// start (also when the program file cannot be run). inheritFd (>= 0) becomes
// the child's descriptor ProgramRunInheritedFd. With outputFd (>= 0) the
// child reads nothing (/dev/null) and writes its output and errors there:
// a program started from the full-screen editor never writes on its screen.
int64_t SpawnProgram(const QString& program, const QString& folder, const QStringList& params, int inheritFd = -1,
                     int outputFd = -1);

void RegisterHbProgramRunTypes();
