// The rvstart program with stub rv, pressdeck and terminal programs (shell
// scripts logging their arguments, folder and terminal), once without a
// terminal and once with a pseudo-terminal as its terminal.
#include "LauncherTestSupport.h"
#include "platform/rtl/Streams.h"
#include <QProcess>
#include <chrono>
#include <csignal>
#include <functional>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Logs to "<STUB_LOG_DIR>/<own name>.log"; sleeps $STUB_SLEEP seconds before
// its last line. Only shell built-ins and absolute paths: PATH is the test's.
const QByteArray StubScript = R"SH(#!/bin/sh
log="$STUB_LOG_DIR/${0##*/}.log"
{
  echo "pid=$$"
  echo "cwd=$(pwd)"
  if [ -t 0 ]; then echo "tty=yes"; else echo "tty=no"; fi
  for a in "$@"; do echo "arg=[$a]"; done
  echo "start"
} >> "$log"
if [ -n "$STUB_SLEEP" ]; then /bin/sleep "$STUB_SLEEP"; fi
echo "end" >> "$log"
exit "${STUB_EXIT:-0}"
)SH";

// The outcome of one launcher run. An exitCode of -1 means that it did not start, ran out of time
// or was ended by a signal. The field errors holds standard error, or everything shown on the
// pseudo-terminal, where the streams cannot be told apart; pid is filled in only for runs on a
// terminal.
struct TRun {
    int exitCode = -1;
    pid_t pid = 0;
    QString errors;
};

// Each test gets a folder tree of its own, with stubs in place of the programs and an environment
// pointing into it. A test changes files or env first, then runs the launcher through one of the
// two Run methods, and reads what the stubs logged.
class RvStart : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        // "state" is left out although XDG_STATE_HOME names it, so the launcher has to create that
        // folder itself to write its log.
        for (const char* sub : {"apps", "bin", "logs", "work", "config", "data"})
            ASSERT_TRUE(QDir(root.path()).mkdir(QString::fromLatin1(sub)));
        AddStub("apps/rv");
        AddStub("apps/pressdeck");
        AddStub("bin/myterm");
        env.insert("HB_APPDIR", Path("apps"));
        // The only folder searched for programs. A terminal emulator installed on the machine
        // therefore stays out of reach, and myterm is the only one to be found.
        env.insert("PATH", Path("bin"));
        env.insert("STUB_LOG_DIR", Path("logs"));
        env.insert("XDG_CONFIG_HOME", Path("config"));
        env.insert("XDG_DATA_HOME", Path("data"));
        env.insert("XDG_STATE_HOME", Path("state"));
        env.insert("LANG", "C.UTF-8");
        env.insert("HOME", root.path());
    }

    QString Path(const QString& rel) const { return root.filePath(rel); }
    void AddStub(const QString& rel)
    {
        // All stubs share one script, which takes the name of its log from the name it is started
        // under.
        WriteFile(Path(rel), StubScript);
        QFile::setPermissions(Path(rel), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // The stub's log as lines; empty when it did not run.
    QStringList Log(const char* program) const
    {
        QFile f(root.filePath(QStringLiteral("logs/") + program + ".log"));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        // Dropping empty lines loses no empty argument, since that is logged as "arg=[]".
        return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
    QStringList ArgsOf(const char* program) const
    {
        QStringList args;
        for (const QString& line : Log(program))
            if (line.startsWith("arg=["))
                args << line.mid(5).chopped(1);
        return args;
    }
    QString Field(const char* program, const char* name) const
    {
        // Returns the first match. Stubs append to their logs, so after two runs this is the value
        // of the earlier one unless the log was removed in between.
        for (const QString& line : Log(program))
            if (line.startsWith(QString::fromLatin1(name) + u'='))
                return line.section(u'=', 1);
        return {};
    }
    // Polls up to 200 times with 50 ms between tries, about ten seconds, and returns false if the
    // line has not appeared by then.
    bool WaitForLine(const char* program, const char* line)
    {
        for (int i = 0; i < 200; ++i) {
            if (Log(program).contains(QString::fromLatin1(line)))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    // Standard input from /dev/null, output to files: no terminal at all.
    TRun RunWithoutTerminal(const QStringList& args, const QString& cwd = QString())
    {
        QProcess p;
        p.setProgram(QStringLiteral(RVSTART_PATH));
        p.setArguments(args);
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(cwd.isEmpty() ? Path("work") : cwd);
        p.setStandardInputFile(QProcess::nullDevice());
        p.setStandardOutputFile(Path("stdout.txt"));
        p.setStandardErrorFile(Path("stderr.txt"));
        p.start();
        TRun run;
        // Also false when the program could not be started. The result then keeps its exitCode of
        // -1, and the second wait lets the killed process be collected.
        if (!p.waitForFinished(30000)) {
            p.kill();
            p.waitForFinished();
            return run;
        }
        run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        run.errors = QString::fromLocal8Bit(LoadFileBytes(Path("stderr.txt")));
        return run;
    }

    // The launcher's standard streams are a pseudo-terminal.
    // AWhileRunning gets the terminal's master side once the launcher runs.
    TRun RunOnTerminal(const QStringList& args, const QString& cwd = QString(),
                       const std::function<void(int)>& AWhileRunning = {})
    {
        // store and envStore own the bytes that argv and envp point to. Both are filled before the
        // first pointer is taken and stay unchanged until execve has used them.
        std::vector<QByteArray> store{QByteArray(RVSTART_PATH)};
        for (const QString& a : args)
            store.push_back(a.toUtf8());
        std::vector<QByteArray> envStore;
        for (const QString& e : env.toStringList())
            envStore.push_back(e.toUtf8());
        std::vector<char*> argv, envp;
        for (QByteArray& s : store)
            argv.push_back(s.data());
        // execve finds the end of both arrays by a null pointer.
        argv.push_back(nullptr);
        for (QByteArray& s : envStore)
            envp.push_back(s.data());
        envp.push_back(nullptr);
        // Encoded before the fork, which leaves the child only chdir, execve and _exit to call.
        // Allocating there could hang if another thread held the heap's lock at the fork.
        const QByteArray dirBytes = QFile::encodeName(cwd.isEmpty() ? Path("work") : cwd);

        TRun run;
        int master = -1;
        // The child gets the slave side as its standard streams and as its controlling terminal.
        // The latter lets a control character written to master become a signal.
        const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
        if (pid < 0)
            return run;
        if (pid == 0) {
            // If the folder cannot be entered or the program cannot be started, the child ends
            // with 127 and does not run on as a second copy of the tests.
            if (::chdir(dirBytes.constData()) == 0)
                ::execve(argv[0], argv.data(), envp.data());
            ::_exit(127);
        }
        run.pid = pid;
        // Runs before output is read and before the deadline is set, so the time spent here is not
        // taken from the 30 seconds.
        if (AWhileRunning)
            AWhileRunning(master);
        QByteArray output;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (;;) {
            // The wait is cut into steps of 100 ms, so the deadline is checked even while the
            // terminal is silent.
            pollfd pfd{master, POLLIN, 0};
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(pid, SIGKILL);
                // The killed launcher is still collected by waitpid below, and its signal status
                // gives an exitCode of -1.
                break;
            }
            if (::poll(&pfd, 1, 100) <= 0)
                continue;
            char buf[512];
            const ssize_t n = ::read(master, buf, sizeof buf);
            // The loop ends when the terminal closes and not when the launcher exits, so a program
            // left running on the terminal is waited for as well.
            if (n <= 0)
                break;  // EIO: every holder of the terminal is gone
            output.append(buf, n);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        ::close(master);
        // Death by a signal is mapped to -1, which keeps it apart from an ordinary exit with 128
        // plus the signal's number.
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.errors = QString::fromUtf8(output);
        return run;
    }

    QTemporaryDir root;
    // Starts empty and not as a copy of the test's environment, so a TERMINAL or DISPLAY set there
    // does not reach the launcher.
    QProcessEnvironment env = QProcessEnvironment();
};

// Relative to the source folder, which the test using it passes as the current folder.
const QString NoteFixture = QStringLiteral("tests/fixtures/enote/model/intake/cim_note.xml");
const QString LPWorkbook = QStringLiteral(CARV_FIXTURES_DIR "/documents/workbook/lp.sht");

TEST_F(RvStart, ENoteWithASwitchGoesToPressdeckWithBothArguments)
{
    const TRun run = RunWithoutTerminal({NoteFixture, "/DZ"}, QStringLiteral(CARV_SOURCE_DIR));
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    // the program starts in its own folder, so the relative name arrives absolute
    EXPECT_EQ(ArgsOf("pressdeck"), QStringList({QStringLiteral(CARV_SOURCE_DIR "/") + NoteFixture, "/DZ"}));
    EXPECT_EQ(Field("pressdeck", "cwd"), Path("apps"));
    EXPECT_TRUE(Log("pressdeck").contains("end"));  // waited for it
    EXPECT_TRUE(Log("rv").isEmpty());
    EXPECT_TRUE(Log("myterm").isEmpty());
}

TEST_F(RvStart, ENoteBeatsTheConsoleModeAndPressdeckGetsEverySwitch)
{
    WriteFile(Path("work/note.xml"), CarrierNote("CIM"));
    // Both keys would lead to myterm for a workbook; the note has to win over them.
    WriteFile(Path("work/RvStart.ini"), "[Main]\r\nMode=Console\r\nTerminal=myterm\r\n");
    // Of the two spellings only -NoWait is the launcher's switch. It is left out below, while
    // "--nowait" and the empty argument reach the program.
    const TRun run = RunWithoutTerminal({"/V2", "", "note.xml", "-x", "--nowait", "-NoWait"});
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    // The launcher does not wait here, so it may end before the stub has logged its arguments. A
    // time-out needs no check of its own, as the comparison below would fail.
    WaitForLine("pressdeck", "end");
    EXPECT_EQ(ArgsOf("pressdeck"), QStringList({"/V2", "", Path("work/note.xml"), "-x", "--nowait"}));
    EXPECT_TRUE(Log("myterm").isEmpty());
}

TEST_F(RvStart, WorkbookWithoutATerminalOpensTheEditorInATerminalEmulator)
{
    env.insert("TERMINAL", "myterm --hold");
    const TRun run = RunWithoutTerminal({LPWorkbook});
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    // The emulator's own options come first, then "-e", the editor's path and the editor's
    // arguments.
    EXPECT_EQ(ArgsOf("myterm"), QStringList({"--hold", "-e", Path("apps/rv"), LPWorkbook}));
    EXPECT_EQ(Field("myterm", "cwd"), Path("apps"));
    // The stub only logs its arguments and does not run the command after "-e", so an entry for rv
    // would mean that the launcher had started it directly.
    EXPECT_TRUE(Log("rv").isEmpty());
    EXPECT_TRUE(Log("pressdeck").isEmpty());
}

TEST_F(RvStart, OnATerminalTheEditorRunsInItAndTheLauncherWaits)
{
    const TRun run = RunOnTerminal({LPWorkbook, "/DZ"});
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(ArgsOf("rv"), QStringList({LPWorkbook, "/DZ"}));
    EXPECT_EQ(Field("rv", "tty"), "yes");
    EXPECT_EQ(Field("rv", "cwd"), Path("apps"));
    // Different process numbers show that the editor is a child and that the launcher has not
    // turned into it.
    EXPECT_NE(Field("rv", "pid"), QString::number(run.pid));
    EXPECT_TRUE(Log("rv").contains("end"));
    EXPECT_TRUE(Log("myterm").isEmpty());
}

TEST_F(RvStart, TheTerminalsInterruptKeyIsTheEditorsAlone)
{
    // Keeps the editor running well past the key press, so its "end" line can be missing only
    // because it was interrupted.
    env.insert("STUB_SLEEP", "30");
    // An exit code of 130, 128 plus SIGINT's 2, needs a launcher that ended normally. Had the key
    // killed the launcher too, RunOnTerminal would report -1.
    const TRun run = RunOnTerminal({LPWorkbook}, QString(), [this](int master) {
        // The key may be sent only once the editor is running; earlier it would hit the launcher
        // during its own start.
        ASSERT_TRUE(WaitForLine("rv", "start"));
        // Byte 3 is the terminal's usual interrupt character, which the terminal turns into SIGINT
        // for its foreground process group.
        [[maybe_unused]] ssize_t n = ::write(master, "\x03", 1);  // Ctrl+C
    });
    // the launcher outlived the key, waited for the editor and ends as it did
    EXPECT_EQ(run.exitCode, 128 + SIGINT);
    EXPECT_FALSE(Log("rv").contains("end"));  // the editor did not
}

TEST_F(RvStart, OnATerminalWithNoWaitTheLauncherBecomesTheEditor)
{
    const TRun run = RunOnTerminal({"/nowait", LPWorkbook});
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(ArgsOf("rv"), QStringList{LPWorkbook});
    EXPECT_EQ(Field("rv", "pid"), QString::number(run.pid));  // the same process: nobody shares the terminal
    EXPECT_EQ(Field("rv", "tty"), "yes");
}

TEST_F(RvStart, ConsoleModeUsesTheTerminalEmulatorEvenOnATerminal)
{
    // The two settings come from different files: Mode from the current folder's ini, Terminal
    // from the one in the user's configuration folder.
    WriteFile(Path("work/RvStart.ini"), "[Main]\nMode=console\n");
    QDir().mkpath(Path("config/Velmora/Rv"));
    WriteFile(Path("config/Velmora/Rv/RvStart.ini"), "[Main]\nTerminal=myterm -T 'Rv Carvantis'\n");
    const TRun run = RunOnTerminal({LPWorkbook});
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(ArgsOf("myterm"), QStringList({"-T", "Rv Carvantis", "-e", Path("apps/rv"), LPWorkbook}));
    EXPECT_TRUE(Log("rv").isEmpty());
}

TEST_F(RvStart, ModesOtherThanConsoleStartTheEditorDirectly)
{
    for (const char* ini : {"[Main]\nMode=Consola\n", "[Main]\nMode=\n"}) {
        // The stub appends to its log, so without this the second round would find the arguments
        // of both runs.
        QFile::remove(Path("logs/rv.log"));
        WriteFile(Path("work/RvStart.ini"), ini);
        const TRun run = RunOnTerminal({LPWorkbook});
        EXPECT_EQ(run.exitCode, 0) << ini;
        EXPECT_EQ(ArgsOf("rv"), QStringList{LPWorkbook}) << ini;
    }
    EXPECT_TRUE(Log("myterm").isEmpty());
}

TEST_F(RvStart, NoWaitEndsRightAfterTheStartOtherwiseAfterTheProgram)
{
    // The two seconds leave room to look at the log after the launcher has ended and before the
    // stub writes "end".
    env.insert("STUB_SLEEP", "2");
    WriteFile(Path("work/note.xml"), CarrierNote("country"));
    TRun run = RunWithoutTerminal({"note.xml", "-nowait"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_FALSE(Log("pressdeck").contains("end"));
    // Waits for the first stub to finish before its log is removed. Otherwise its late "end" could
    // land in the new log and satisfy the last check even if the launcher had not waited.
    ASSERT_TRUE(WaitForLine("pressdeck", "end"));

    QFile::remove(Path("logs/pressdeck.log"));
    run = RunWithoutTerminal({"note.xml"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(Log("pressdeck").contains("end"));
}

// The console settings of the original's console window mean nothing to a
// terminal: nothing is written for them.
TEST_F(RvStart, WritesNoConsoleSettings)
{
    env.insert("TERMINAL", "myterm");
    // The run has to succeed first, since a launcher that failed early would leave no settings
    // file either.
    ASSERT_EQ(RunWithoutTerminal({LPWorkbook}).exitCode, 0);
    EXPECT_FALSE(QFileInfo::exists(Path("config/Velmora/registry.ini")));
}

// The launcher ends as the program it waited for did, so a script or the
// desktop sees the editor's failure; without waiting it cannot know.
TEST_F(RvStart, EndsWithTheExitCodeOfTheProgramItWaitedFor)
{
    // Every stub started in this test ends with 3, so a 0 can come only from the launcher itself.
    env.insert("STUB_EXIT", "3");
    WriteFile(Path("work/note.xml"), CarrierNote("country"));
    const struct {
        QStringList Args;
        bool OnTerminal;
        int Expected;
    } cases[] = {
        {{LPWorkbook}, true, 3},              // the editor in the launcher's terminal
        {{"note.xml"}, false, 3},             // the print program
        {{"note.xml", "-nowait"}, false, 0},  // not waited for
    };
    for (const auto& c : cases) {
        const TRun run = c.OnTerminal ? RunOnTerminal(c.Args) : RunWithoutTerminal(c.Args);
        EXPECT_EQ(run.exitCode, c.Expected) << c.Args.join(u' ').toStdString() << run.errors.toStdString();
    }
}

TEST_F(RvStart, AnswersHelpAndVersionItself)
{
    const TRun help = RunWithoutTerminal({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    // Read before the next run, because each run writes stdout.txt anew.
    const QString out = QString::fromUtf8(LoadFileBytes(Path("stdout.txt")));
    EXPECT_TRUE(out.startsWith(QStringLiteral("Użycie: rvstart"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("-nowait"))) << out.toStdString();
    const TRun version = RunWithoutTerminal({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(LoadFileBytes(Path("stdout.txt")), QByteArray("rvstart " CARVANTIS_VERSION_TEXT "\n"));
    EXPECT_TRUE(Log("rv").isEmpty() && Log("pressdeck").isEmpty()) << "neither is started";
}

// ---------------------------------------------------------------- failures

TEST_F(RvStart, AProgramThatCannotStartIsReportedAndTheExitCodeSaysSo)
{
    QFile::remove(Path("apps/pressdeck"));
    WriteFile(Path("work/note.xml"), CarrierNote("CIM"));
    const TRun run = RunWithoutTerminal({"note.xml"});
    EXPECT_EQ(run.exitCode, 1);
    // The reason given by the system follows the colon and is not compared, as its wording can
    // vary.
    const QString message = "Nie można uruchomić programu " + Path("apps/pressdeck") + ": ";
    EXPECT_TRUE(run.errors.contains(message)) << run.errors.toStdString();
    // the log in the state folder, UTF-8
    const QString log = QString::fromUtf8(LoadFileBytes(Path("state/Velmora/Carvantis/rvstart.log")));
    EXPECT_TRUE(log.contains(message)) << log.toStdString();
}

TEST_F(RvStart, NoTerminalEmulatorMeansAMessageAndNoStart)
{
    // Removes the one emulator on the PATH; TERMINAL is not set either, so none of the sources
    // yields a program.
    QFile::remove(Path("bin/myterm"));
    const TRun run = RunWithoutTerminal({LPWorkbook});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.contains("Nie znaleziono emulatora terminala dla programu " + Path("apps/rv")))
        << run.errors.toStdString();
    EXPECT_TRUE(Log("rv").isEmpty());
}

// A downloads folder holding a planted "RvStart.ini": its Mode is read, its
// Terminal never runs; the terminal comes from the user's own settings,
// $TERMINAL or x-terminal-emulator, or the launcher says where to name one.
TEST_F(RvStart, AnIniFileOfTheCurrentFolderNeverChoosesTheTerminal)
{
    // A working stub, so if the launcher did run it there would be a log to show it.
    AddStub("work/planted");
    // The absolute path means that the stub would be found without the PATH, so its absence from
    // there cannot be why it does not run.
    WriteFile(Path("work/RvStart.ini"), ("[Main]\nMode=Console\nTerminal=" + Path("work/planted") + "\n").toUtf8());
    struct TCase {
        const char* name;
        QByteArray userIni;    // the user's own RvStart.ini (empty: none)
        const char* terminalEnv;
        const char* started;   // the stub that runs (nullptr: none)
    } cases[] = {
        {"user settings", "[Main]\nTerminal=myterm --user\n", "", "myterm"},
        {"$TERMINAL", "", "myterm --env", "myterm"},
        {"nothing named", "", "", nullptr},
    };
    // Missing at first and written only for the case that needs it. The launcher's message has to
    // name this very path.
    const QString userIni = Path("config/Velmora/Rv/RvStart.ini");
    QDir().mkpath(Path("config/Velmora/Rv"));
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(userIni);
        // Clears the previous case's entries, so the arguments below belong to this run alone.
        QFile::remove(Path("logs/myterm.log"));
        if (!c.userIni.isEmpty())
            WriteFile(userIni, c.userIni);
        // In two cases the variable is set but empty, which has to count as naming no terminal.
        env.insert("TERMINAL", c.terminalEnv);
        // The stub is not put back afterwards, so the case without a terminal has to stay last.
        if (!c.started)
            QFile::remove(Path("bin/myterm"));
        const TRun run = RunWithoutTerminal({LPWorkbook});
        EXPECT_TRUE(Log("planted").isEmpty());
        if (c.started) {
            EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
            // Skips the emulator's own option, --user or --env, and compares the part that both
            // cases share.
            EXPECT_EQ(ArgsOf(c.started).mid(1), QStringList({"-e", Path("apps/rv"), LPWorkbook}));
        } else {
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_TRUE(run.errors.contains("Wskaż go w pliku " + userIni + " (sekcja [Main], klucz Terminal)"))
                << run.errors.toStdString();
        }
    }
}

TEST_F(RvStart, AnUnreadableCandidateIsReportedAndStartsNothing)
{
    // Root may read a file whatever its permissions, so the failure could not be brought about.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    WriteFile(Path("work/locked.xml"), CarrierNote("CIM"));
    // Leaves the owner write permission only, so the file exists and can be named but opening it
    // for reading fails.
    QFile::setPermissions(Path("work/locked.xml"), QFile::WriteOwner);
    // With a usable terminal named, a launcher that took the file for an ordinary one and went on
    // to the editor would leave a log for myterm.
    env.insert("TERMINAL", "myterm");
    const TRun run = RunWithoutTerminal({"locked.xml"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.contains("Nie można odczytać pliku locked.xml")) << run.errors.toStdString();
    EXPECT_TRUE(Log("myterm").isEmpty());
    EXPECT_TRUE(Log("pressdeck").isEmpty());
}

} // namespace
