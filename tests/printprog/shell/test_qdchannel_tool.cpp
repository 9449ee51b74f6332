// The qdchannel tool as a developer uses it: real server processes, killed
// or stopped, and clients that find them or not.

#include "platform/os/ChannelTestSupport.h"
#include <QProcess>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// The result of one finished run. The code keeps its -1 when the tool timed out, could not be
// started or was ended by a signal, so such a run can't pass for one of the exit codes 0 to 3 that
// the tests expect.
struct TRun {
    int code = -1;
    QString out;
    QString err;
};

// Runs the tool to its end and blocks meanwhile, so it suits commands that finish by themselves. A
// serve that is accepted keeps running and belongs in TServer.
TRun Tool(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(QDCHANNEL_PATH), args);
    TRun r;
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// "qdchannel serve <host id>" running in the background.
class TServer {
public:
    // Returns before the server is ready. Call WaitFor with its "serving" line before running a
    // client, or the client may find no server yet.
    explicit TServer(const QString& hostId)
    {
        FProcess.start(QStringLiteral(QDCHANNEL_PATH), {QStringLiteral("serve"), hostId});
    }
    // Ends a server that is still running when its test leaves, be it after a failed ASSERT or by
    // plan, like the third one below.
    ~TServer()
    {
        if (FProcess.state() != QProcess::NotRunning) {
            FProcess.kill();
            FProcess.waitForFinished();
        }
    }
    // Waits until the server has printed the line; false when it never did.
    bool WaitFor(const QString& line)
    {
        QElapsedTimer clock;
        clock.start();
        while (!Lines().contains(line) && clock.elapsed() < 20000) {
            // A process that has ended prints nothing more, so one last look at its output decides
            // and the 20 seconds are not waited out.
            if (FProcess.state() == QProcess::NotRunning)
                return Lines().contains(line);
            FProcess.waitForReadyRead(100);
        }
        return Lines().contains(line);
    }
    // Reading takes the text out of the QProcess, so it is gathered in FOut and split anew. The
    // list thus holds the lines since the start, not just the latest ones.
    QStringList Lines()
    {
        FOut += QString::fromUtf8(FProcess.readAllStandardOutput());
        return FOut.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // Sends the signal and returns the exit code (-1 when it did not exit normally).
    int End(int signal)
    {
        ::kill(pid_t(FProcess.processId()), signal);
        // The exit status is known once this wait is over. A process ended by SIGKILL counts as
        // crashed and gives -1; a server that handles SIGTERM gives its own code.
        FProcess.waitForFinished(20000);
        return FProcess.exitStatus() == QProcess::NormalExit ? FProcess.exitCode() : -1;
    }
    int WaitForExit()
    {
        FProcess.waitForFinished(20000);
        return FProcess.exitStatus() == QProcess::NormalExit ? FProcess.exitCode() : -1;
    }
    QString Errors() { return QString::fromUtf8(FProcess.readAllStandardError()); }

private:
    QProcess FProcess;
    QString FOut;
};

bool Exists(const QString& path)
{
    // lstat looks at the name itself and follows no link, so a dangling link still counts as
    // present.
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

} // namespace

TEST(QDChannelTool, ServeOpenKillProbe)
{
    TChannelTestFolder folder;
    const QString socket = folder.File(QStringLiteral("PressdeckServerId42"));
    {
        TServer server(QStringLiteral("42"));
        ASSERT_TRUE(server.WaitFor(QStringLiteral("serving PressdeckServerId42"))) << server.Errors().toStdString();

        const TRun open = Tool({QStringLiteral("open"), QStringLiteral("42"), QStringLiteral("a.sht"), QStringLiteral("b.sht")});
        EXPECT_EQ(open.code, 0) << open.err.toStdString();
        EXPECT_EQ(open.out, "Ok\n");
        ASSERT_TRUE(server.WaitFor(QStringLiteral("open b.sht")));
        // The wait for the last file's line makes sure that both lines are in; mid(1) drops the
        // "serving" line before them.
        EXPECT_EQ(server.Lines().mid(1), QStringList({"open a.sht", "open b.sht"}));

        struct stat st;
        ASSERT_EQ(::lstat(QFile::encodeName(socket).constData(), &st), 0);
        EXPECT_TRUE(S_ISSOCK(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, 0600u) << "ls -l shows srw-------";

        EXPECT_EQ(Tool({QStringLiteral("probe"), QStringLiteral("42")}).code, 0);
        // SIGKILL can't be caught, so the server gets no chance to tidy up. The probe below must
        // still answer 2, the code for no server.
        EXPECT_EQ(server.End(SIGKILL), -1);
    }
    EXPECT_EQ(Tool({QStringLiteral("probe"), QStringLiteral("42")}).code, 2);
    const TRun lost = Tool({QStringLiteral("new"), QStringLiteral("42"), QStringLiteral("ltELPDocCountry")});
    EXPECT_EQ(lost.code, 2) << "no server, not a failed call: " << lost.err.toStdString();

    // The killed server's marker went with it: a new one serves at once.
    TServer next(QStringLiteral("42"));
    ASSERT_TRUE(next.WaitFor(QStringLiteral("serving PressdeckServerId42"))) << next.Errors().toStdString();
    const TRun created = Tool({QStringLiteral("new"), QStringLiteral("42"), QStringLiteral("ltELPDocCountry")});
    EXPECT_EQ(created.code, 0) << created.err.toStdString();
    EXPECT_TRUE(next.WaitFor(QStringLiteral("new ltELPDocCountry")));
    EXPECT_EQ(next.End(SIGTERM), 0);
    EXPECT_FALSE(Exists(socket)) << "a server that stops removes its socket";
    EXPECT_FALSE(Exists(socket + QStringLiteral(".lock")));
    EXPECT_EQ(Tool({QStringLiteral("probe"), QStringLiteral("42")}).code, 2);
}

TEST(QDChannelTool, SecondServerOfTheHostIdLeavesTheFirstServing)
{
    TChannelTestFolder folder;
    TServer first(QStringLiteral("7"));
    // The first server must hold the host id before the second one starts, otherwise either of
    // them could win it.
    ASSERT_TRUE(first.WaitFor(QStringLiteral("serving PressdeckServerId7")));
    TServer second(QStringLiteral("7"));
    EXPECT_EQ(second.WaitForExit(), 3);
    EXPECT_TRUE(second.Errors().contains(QStringLiteral("another server already serves PressdeckServerId7")));

    const QString polish = QStringLiteral("Zażółć gęślą jaźń.sht");
    const TRun open = Tool({QStringLiteral("open"), QStringLiteral("7"), polish});
    EXPECT_EQ(open.code, 0) << open.err.toStdString();
    EXPECT_TRUE(first.WaitFor(QStringLiteral("open ") + polish)) << "Polish letters through the ANSI code page";

    EXPECT_EQ(first.End(SIGTERM), 0);
    EXPECT_EQ(Tool({QStringLiteral("probe"), QStringLiteral("7")}).code, 2);
    TServer third(QStringLiteral("7"));
    EXPECT_TRUE(third.WaitFor(QStringLiteral("serving PressdeckServerId7")));
}

TEST(QDChannelTool, BadArgumentsAndNoServer)
{
    TChannelTestFolder folder;
    struct Row {
        QStringList args;
        int code;
        const char* message;
    };
    // Code 1 means refused arguments, 2 good arguments with no server to talk to. No server runs
    // here, so the rows with bad ids also show that a bad argument outranks a missing server. An
    // id of 65 characters is refused, while an empty one passes and gives the bare name
    // PressdeckServerId.
    const Row rows[] = {
        {{}, 1, "usage"},
        {{"frob", "42"}, 1, "usage"},
        {{"open", "42"}, 1, "usage"},
        {{"new", "42"}, 1, "usage"},
        {{"probe", "../x"}, 1, "Invalid host id \"../x\""},
        {{"serve", QString(65, u'1')}, 1, "Invalid host id"},
        {{"open", "4 2", "a.sht"}, 1, "Invalid host id"},
        {{"probe", "42"}, 2, "no server runs under PressdeckServerId42"},
        {{"open", "42", "a.sht"}, 2, "PressdeckServerId42"},
        {{"new", "", "ltELPDocCountry"}, 2, "PressdeckServerId"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.args.join(QLatin1Char(' ')).toStdString());
        const TRun r = Tool(row.args);
        EXPECT_EQ(r.code, row.code);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(row.message))) << r.err.toStdString();
    }
}
