// Starting other programs: detached and waited for, in their folder, from an
// argument vector; skipping a wait and asking the child to quit.

#include "editor/model/HbProgramRun.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <future>
#include <gtest/gtest.h>

namespace {

QString ReadText(const QString& name)
{
    QFile f(name);
    // Trimming drops the line end that echo writes. A missing file reads as empty text, which
    // WaitForFile() takes as "not yet".
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
}

bool WaitForFile(const QString& name)
{
    // Waits for text and not for the file's existence, because the shell creates the file before
    // echo fills it. The limit is 500 * 10 ms, about five seconds.
    for (int i = 0; i < 500 && ReadText(name).isEmpty(); ++i)
        QThread::msleep(10);
    return !ReadText(name).isEmpty();
}

class ProgramRunTest : public ::testing::Test {
protected:
    void SetUp() override { Run.WaitOptions().SetSleep(20); }
    QTemporaryDir Dir;
    TProgramRun Run;
};

TEST_F(ProgramRunTest, AProgramThatCannotStartIsSilentOrReportsNotStarted)
{
    EXPECT_NO_THROW(Run.Run(Dir.filePath("brak"), Dir.path(), {}));
    struct TCase {
        QString Program, Folder;
    };
    // Four ways to fail: a missing path, a name not found by searching, a good program in a
    // missing folder, and a folder given as the program.
    for (const TCase& c : {TCase{Dir.filePath("brak"), Dir.path()}, TCase{"brak-takiego-programu", Dir.path()},
                           TCase{"/bin/sh", Dir.filePath("brak-folderu")}, TCase{Dir.path(), Dir.path()}}) {
        EXPECT_EQ(Run.RunAndWait(c.Program, c.Folder, {"-c", "exit 0"}), ProgramRunNotStarted)
            << c.Program.toStdString() << " in " << c.Folder.toStdString();
        EXPECT_FALSE(Run.Running());
    }
}

TEST_F(ProgramRunTest, WaitingGivesTheExitCode)
{
    EXPECT_EQ(Run.RunAndWait("sh", Dir.path(), {"-c", "exit 3"}), 3u);
    EXPECT_EQ(Run.RunAndWait("/bin/sh", Dir.path(), {"-c", "exit 0"}), 0u);
    // The shell kills itself with signal 9, which is reported as 128 + 9 = 137.
    EXPECT_EQ(Run.RunAndWait("/bin/sh", Dir.path(), {"-c", "kill -9 $$"}), 128u + 9) << "ended by a signal";
    // Even with no sleep between checks the wait must last until the child ends, here after 0.2
    // seconds.
    Run.WaitOptions().SetSleep(0);
    EXPECT_EQ(Run.RunAndWait("sh", Dir.path(), {"-c", "sleep 0.2; exit 7"}), 7u);
    EXPECT_EQ(TProgramRun::ExecuteAndWait("sh", Dir.path(), 10, {ewoLowPriority}, prwHide, {"-c", "exit 4"}), 4u);
}

TEST_F(ProgramRunTest, TheChildRunsInItsFolderWithItsArgumentsUntouched)
{
    // No shell sees the arguments: ";" and "$" reach the program as they are.
    ASSERT_EQ(Run.RunAndWait("/usr/bin/touch", Dir.path(), {"a;b $HOME"}), 0u);
    EXPECT_TRUE(QFile::exists(Dir.filePath("a;b $HOME")));
    ASSERT_EQ(Run.RunAndWait("sh", Dir.path(), {"-c", "pwd > gdzie; ls /proc/self/fd > fd"}), 0u);
    EXPECT_EQ(QDir(ReadText(Dir.filePath("gdzie"))).canonicalPath(), QDir(Dir.path()).canonicalPath());
    // The fourth descriptor is the one ls opens to read the folder. A longer list would mean that
    // the child inherited files of the caller.
    EXPECT_EQ(ReadText(Dir.filePath("fd")).split(u'\n').size(), 4) << "0, 1, 2 and the listing's own";

    TProgramRun::Execute("sh", Dir.path(), prwDefault, {"-c", "echo ok > detached"});
    EXPECT_TRUE(WaitForFile(Dir.filePath("detached")));
}

// With an output descriptor the child reads nothing and its output and
// errors go there (never on the editor's screen); without one it writes
// where the caller does.
TEST_F(ProgramRunTest, TheChildsOutputAndErrorsGoToTheOutputDescriptorGiven)
{
    QFile out(Dir.filePath("wyjscie"));
    ASSERT_TRUE(out.open(QIODevice::ReadWrite));
    Run.SetOutputFd(out.handle());
    ASSERT_EQ(Run.RunAndWait("sh", Dir.path(), {"-c", "echo wynik; echo błąd >&2; cat; echo koniec"}), 0u)
        << "its input is empty: cat ends at once";
    // Reset before the file is closed, so that the next child is not started with a closed
    // descriptor.
    Run.SetOutputFd(-1);
    out.close();
    EXPECT_EQ(ReadText(Dir.filePath("wyjscie")), QStringLiteral("wynik\nbłąd\nkoniec"));
    // the same program afterwards writes where the caller does
    ASSERT_EQ(Run.RunAndWait("sh", Dir.path(), {"-c", "readlink /proc/$$/fd/1 > gdzie"}), 0u);
    // $$ is the shell's process id, so readlink reports the shell's own output, not the redirected
    // output of readlink itself.
    EXPECT_NE(ReadText(Dir.filePath("gdzie")), QDir(Dir.path()).canonicalPath() + QStringLiteral("/wyjscie"));
}

TEST_F(ProgramRunTest, ASkippedWaitReturns128AndTheChildRunsOn)
{
    auto result = std::async(std::launch::async, [this] {
        // exec replaces the shell with sleep under the same process id, so the pid file names the
        // process that is really waited for.
        return Run.RunAndWait("sh", Dir.path(), {"-c", "echo $$ > pid; exec sleep 30"});
    });
    ASSERT_TRUE(WaitForFile(Dir.filePath("pid")));
    const pid_t pid = ReadText(Dir.filePath("pid")).toInt();
    EXPECT_TRUE(Run.Running());
    Run.SkipWaiting();
    // Five seconds are well below the child's 30, so a ready result shows that the wait was cut
    // short and not that the child ended.
    ASSERT_EQ(result.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(result.get(), ProgramRunSkipped);
    EXPECT_TRUE(Run.WaitingSkipped());
    EXPECT_FALSE(Run.Running());
    // Signal 0 is not delivered; it merely tests that the process exists. The child is then killed
    // so that it does not outlive the test.
    EXPECT_EQ(::kill(pid, 0), 0) << "the child still runs";
    ::kill(pid, SIGKILL);
    Run.SkipWaiting();  // nothing to skip any more
}

TEST_F(ProgramRunTest, AQuitRequestReachesTheChildAsSigterm)
{
    EXPECT_FALSE(Run.SendMessage(TProgramRun::WmClose)) << "nothing is waited for";
    auto result = std::async(std::launch::async, [this] {
        return Run.RunAndWait("sh", Dir.path(), {"-c", "echo $$ > pid; exec sleep 30"});
    });
    ASSERT_TRUE(WaitForFile(Dir.filePath("pid")));
    EXPECT_FALSE(Run.SendMessage(0x0100)) << "no other message is passed on";
    EXPECT_TRUE(Run.SendMessage(TProgramRun::WmClose));
    ASSERT_EQ(result.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    // SIGTERM is 15, so the result is 143, by the same rule as for the shell that killed itself.
    EXPECT_EQ(result.get(), 128u + SIGTERM);
}

}  // namespace
