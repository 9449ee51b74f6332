// The command channel's transport: names, frames, the folder, the presence
// marker, the server and the client, each against what a peer may do.

#include "ChannelTestSupport.h"
#include "platform/os/CommandChannel.h"
#include <QDir>
#include <QFile>
#include <QThread>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <algorithm>
#include <vector>

namespace {

QByteArray Hex(const char* hex) { return QByteArray::fromHex(hex); }

QByteArray Path8(const QString& path) { return QFile::encodeName(path); }

// Uses lstat, so a link counts as present even when what it points to is gone.
bool Exists(const QString& path)
{
    struct stat st;
    return ::lstat(Path8(path).constData(), &st) == 0;
}

// True when another open file description can take the lock now.
bool LockFree(const QString& lockPath)
{
    // A flock belongs to the open file description, so this separate open competes with a holder
    // even inside the same process. The open creates a missing file, which is why the path is
    // unlinked before returning, whatever the answer was.
    const int fd = ::open(Path8(lockPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    const bool free = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (fd >= 0)
        ::close(fd);
    ::unlink(Path8(lockPath).constData());
    return free;
}

// A handler that records what it was given and answers "Ok".
struct TRecorder {
    QList<TCommandChannelRequest> requests;
    Qt::HANDLE thread = nullptr;
    // The handler keeps a pointer to this recorder, so the recorder must outlive the server that
    // was given it.
    TCommandChannelServer::THandler Handler()
    {
        return [this](const TCommandChannelRequest& r) {
            requests << r;
            thread = QThread::currentThreadId();
            return TCommandChannelAnswer{0, "Ok", QByteArray()};
        };
    }
};

const QString Name42 = QStringLiteral("PressdeckServerId42");

// The members are built before SetUp runs, so $XDG_RUNTIME_DIR already names the private folder
// when a test starts. Servers are locals of the test bodies and end before the recorder and the
// folder do.
class CommandChannelServing : public ::testing::Test {
protected:
    void SetUp() override { EnsureChannelTestApp(); }
    TChannelTestFolder folder;
    TRecorder recorder;
};

} // namespace

// ---------------------------------------------------------------- names

TEST(CommandChannelNames, HostIdsAreLettersAndDigitsUpTo64)
{
    struct Row {
        QString hostId;
        bool valid;
    };
    const Row rows[] = {
        {QString(), true},
        {QStringLiteral("42"), true},
        {QStringLiteral("abcXYZ09"), true},
        {QString(64, u'7'), true},
        {QString(65, u'7'), false},
        {QStringLiteral("../x"), false},
        {QStringLiteral("a/b"), false},
        {QStringLiteral("4 2"), false},
        {QStringLiteral("4\n2"), false},
        {QStringLiteral("x.lock"), false},
        {QStringLiteral("żółw"), false},
        {QStringLiteral("٤٢"), false}, // digits, but not ASCII
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.hostId.toStdString());
        EXPECT_EQ(IsValidCommandChannelHostId(row.hostId), row.valid);
        if (row.valid) {
            EXPECT_EQ(CommandChannelServerName(row.hostId), QStringLiteral("PressdeckServerId") + row.hostId);
            EXPECT_TRUE(IsValidCommandChannelName(CommandChannelServerName(row.hostId)));
        } else {
            EXPECT_THROW(CommandChannelServerName(row.hostId), ECommandChannelError);
            // The name check applies the same rule to what follows the prefix, so a name put
            // together by hand gets no further than a refused id.
            EXPECT_FALSE(IsValidCommandChannelName(QStringLiteral("PressdeckServerId") + row.hostId));
        }
    }
    EXPECT_EQ(CommandChannelServerName(QString()), "PressdeckServerId");
    EXPECT_FALSE(IsValidCommandChannelName(QStringLiteral("OtherServer42")));
}

// ---------------------------------------------------------------- frames

TEST(CommandChannelFrames, BytesAsDocumented)
{
    // The first four bytes are the length of the body, highest byte first. For the request that is
    // 1 kind byte and 5 of data, 6 in all; for the answer 1 status byte, 4 of length, 2 of "Ok"
    // and 4 of a zero length, which makes 11, or 0b.
    EXPECT_EQ(EncodeCommandChannelRequest({1, "a.sht"}), Hex("00000006" "01" "612e736874"));
    EXPECT_EQ(EncodeCommandChannelAnswer({0, "Ok", QByteArray()}), Hex("0000000b" "00" "00000002" "4f6b" "00000000"));

    const QByteArray cp1250("\xbf\xf3\xb3w.sht\r\nb.sht"); // "żółw.sht" in Windows-1250, CR LF, "b.sht"
    // The decoders take the body alone, so mid(4) cuts off the length the encoder put in front.
    // The data is not valid UTF-8, so any conversion to text on the way would show in the
    // comparison below.
    const TCommandChannelRequest r = DecodeCommandChannelRequest(EncodeCommandChannelRequest({1, cp1250}).mid(4));
    EXPECT_EQ(r.Kind, 1);
    EXPECT_EQ(r.Data, cp1250);

    const TCommandChannelAnswer a = DecodeCommandChannelAnswer(
        EncodeCommandChannelAnswer({10, QStringLiteral("Błąd zapisu").toUtf8(), "EInOutError"}).mid(4));
    EXPECT_EQ(a.Status, 10);
    EXPECT_FALSE(a.IsSuccess());
    EXPECT_EQ(QString::fromUtf8(a.ResultMessage), "Błąd zapisu");
    EXPECT_EQ(a.ResultData, "EInOutError");
    EXPECT_TRUE((TCommandChannelAnswer{1, "", ""}.IsSuccess())) << "a warning passes";
}

TEST(CommandChannelFrames, FrameOfOneMebibyteIsTheLimit)
{
    // The limit counts the body and not the four length bytes. One kind byte and this data fill it
    // exactly, hence a whole frame of the limit plus 4; one more byte is refused when encoding.
    const QByteArray fits(CommandChannelMaxFrame - 1, 'x'); // with the kind byte: exactly 1 MiB
    EXPECT_EQ(EncodeCommandChannelRequest({0, fits}).size(), CommandChannelMaxFrame + 4);
    EXPECT_THROW(EncodeCommandChannelRequest({0, fits + 'x'}), ECommandChannelError);
    // The message alone is as long as the limit, so the status byte and the two lengths push the
    // body over it.
    EXPECT_THROW(EncodeCommandChannelAnswer({0, QByteArray(CommandChannelMaxFrame, 'm'), ""}), ECommandChannelError);
}

TEST(CommandChannelFrames, MalformedBodiesRaiseTheirOwnError)
{
    struct Row {
        const char* what;
        QByteArray body;
    };
    // The lengths inside a body come from the peer and have to be checked against the bytes really
    // there. ffffffff is the case that would slip through if it were read as a signed number or
    // added to an offset in 32 bits. Bytes left over after the last field are an error too.
    const Row answers[] = {
        {"empty", QByteArray()},
        {"status only", Hex("00")},
        {"message length past the end", Hex("00" "00000005" "4f6b")},
        {"huge message length", Hex("00" "ffffffff" "4f6b")},
        {"data length missing", Hex("00" "00000002" "4f6b")},
        {"bytes after the end", Hex("00" "00000000" "00000000" "99")},
    };
    for (const Row& row : answers) {
        SCOPED_TRACE(row.what);
        EXPECT_THROW(DecodeCommandChannelAnswer(row.body), ECommandChannelError);
    }
    EXPECT_THROW(DecodeCommandChannelRequest(QByteArray()), ECommandChannelError);
}

// ---------------------------------------------------------------- folder

TEST(CommandChannelFolder, RuntimeFolderWhenSetElseCheckedPrivateFolder)
{
    QTemporaryDir temp(QDir::tempPath() + QStringLiteral("/chf-XXXXXX"));
    {
        // The trailing slash is dropped, so names can be joined to the folder with a slash of
        // their own.
        TEnvOverride runtime("XDG_RUNTIME_DIR", "/run/user/test/");
        EXPECT_EQ(CommandChannelFolder(false), "/run/user/test");
    }
    TEnvOverride tmp("TMPDIR", Path8(temp.path()));
    const QString own = temp.path() + QStringLiteral("/carvantis-%1").arg(::geteuid());
    // An unset variable, an empty one and a relative path all lead to the private folder under
    // $TMPDIR.
    for (const char* runtime : {static_cast<const char*>(nullptr), "", "relative/run"}) {
        SCOPED_TRACE(runtime ? runtime : "(unset)");
        TEnvOverride env("XDG_RUNTIME_DIR", runtime ? QByteArray(runtime) : QByteArray());
        // The folder made in the previous round has to go, or the check that a client makes
        // nothing would find it there.
        QDir(own).removeRecursively();
        EXPECT_EQ(CommandChannelFolder(false), "") << "a client makes nothing";
        EXPECT_FALSE(Exists(own));
        EXPECT_EQ(CommandChannelFolder(true), own);
        struct stat st;
        ASSERT_EQ(::lstat(Path8(own).constData(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        // The mask takes in the set-id and sticky bits too, so the mode must be 0700 exactly.
        EXPECT_EQ(st.st_mode & 07777, 0700u);
    }
}

TEST(CommandChannelFolder, UnsafePrivateFolderIsRefused)
{
    QTemporaryDir temp(QDir::tempPath() + QStringLiteral("/chf-XXXXXX"));
    TEnvOverride tmp("TMPDIR", Path8(temp.path()));
    TEnvOverride runtime("XDG_RUNTIME_DIR", QByteArray());
    const QString own = temp.path() + QStringLiteral("/carvantis-%1").arg(::geteuid());
    // The target of the link is itself a private folder, so that row fails for being a link and
    // not for its mode.
    const QString elsewhere = temp.path() + QStringLiteral("/elsewhere");
    QDir().mkpath(elsewhere);
    ::chmod(Path8(elsewhere).constData(), 0700);

    struct Row {
        const char* what;
        std::function<void()> make;
        bool rootOnly;
    };
    const Row rows[] = {
        {"readable by others", [&] { QDir().mkpath(own); ::chmod(Path8(own).constData(), 0755); }, false},
        {"writable by the group", [&] { QDir().mkpath(own); ::chmod(Path8(own).constData(), 0770); }, false},
        {"a link to a private folder", [&] { QFile::link(elsewhere, own); }, false},
        {"a file", [&] { QFile f(own); (void)f.open(QIODevice::WriteOnly); }, false},
        {"another user's", [&] {
             QDir().mkpath(own);
             ::chmod(Path8(own).constData(), 0700);
             (void)::chown(Path8(own).constData(), 65534, 65534);
         }, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.rootOnly && ::geteuid() != 0)
            continue;
        ::unlink(Path8(own).constData());
        // A link or a file has been unlinked by now, so this meets a real folder or nothing. With
        // the link still there it would empty the folder the link points to.
        QDir(own).removeRecursively();
        QFile::remove(own);
        row.make();
        EXPECT_THROW(CommandChannelFolder(true), ECommandChannelError);
        EXPECT_THROW(CommandChannelFolder(false), ECommandChannelError);
        // Client and server go through the same folder check, so neither may work in a folder that
        // was refused, and the server must not be left listening.
        EXPECT_THROW(CommandChannelCall(Name42, {0, "x"}), ECommandChannelError);
        TCommandChannelServer server([](const TCommandChannelRequest&) { return TCommandChannelAnswer{}; });
        EXPECT_THROW(server.Start(Name42), ECommandChannelError);
        EXPECT_FALSE(server.Listening());
    }
}

// ---------------------------------------------------------------- presence marker

TEST(CommandChannelMarker, OneHolderAtATimeAndTheFileGoesWithIt)
{
    TChannelTestFolder folder;
    const QString lock = folder.File(QStringLiteral("PressdeckServerId42.lock"));
    // Both markers live in one process, so the lock has to keep two objects apart and not just two
    // processes.
    TCommandChannelPresenceMarker first, second;
    ASSERT_TRUE(first.Acquire(lock));
    EXPECT_FALSE(second.Acquire(lock));
    EXPECT_FALSE(second.Held());
    first.Release();
    EXPECT_FALSE(Exists(lock));
    ASSERT_TRUE(second.Acquire(lock));
    EXPECT_FALSE(first.Acquire(lock));
    second.Release();
    // Releasing a marker that is no longer held does nothing, and the lock can still be taken
    // afterwards.
    second.Release();
    EXPECT_TRUE(first.Acquire(lock));
}

// ---------------------------------------------------------------- server and client

TEST_F(CommandChannelServing, CallIsAnsweredAndHandledOnTheServersThread)
{
    TCommandChannelServer server(recorder.Handler());
    ASSERT_TRUE(server.Start(Name42));
    const QString socket = folder.File(Name42);
    struct stat st;
    ASSERT_EQ(::lstat(Path8(socket).constData(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, 0600u) << "srw-------";
    EXPECT_EQ(st.st_uid, ::geteuid());
    // This probe comes after the checks on the socket and removes the lock file's name when it is
    // done, so a check that needs that file to exist would have to stand before it.
    EXPECT_FALSE(LockFree(folder.File(Name42 + QStringLiteral(".lock")))) << "the marker is held while serving";

    TCommandChannelAnswer answer;
    bool present = false;
    const QByteArray polish = QStringLiteral("Zażółć.sht").toUtf8();
    // The client blocks until its answer arrives, and the server can answer just while this thread
    // runs its event loop. Called directly from here, the two would wait for each other until the
    // time ran out.
    RunWhileServing([&] {
        present = CommandChannelServerPresent(Name42);
        answer = CommandChannelCall(Name42, {1, polish});
    });
    EXPECT_TRUE(present);
    EXPECT_EQ(answer.Status, 0);
    EXPECT_EQ(answer.ResultMessage, "Ok");
    ASSERT_EQ(recorder.requests.size(), 1) << "a presence probe is no request";
    EXPECT_EQ(recorder.requests[0].Kind, 1);
    EXPECT_EQ(recorder.requests[0].Data, polish);
    EXPECT_EQ(recorder.thread, QThread::currentThreadId());

    server.Stop();
    EXPECT_FALSE(Exists(socket));
    EXPECT_FALSE(Exists(socket + QStringLiteral(".lock")));
    // With no server left, this call can run on the test's own thread, as it has no event loop to
    // wait for.
    EXPECT_FALSE(CommandChannelServerPresent(Name42));
    server.Stop();
}

TEST_F(CommandChannelServing, SecondServerOfTheNameDoesNotServeUntilTheFirstStops)
{
    TRecorder other;
    TCommandChannelServer first(recorder.Handler()), second(other.Handler());
    ASSERT_TRUE(first.Start(Name42));
    // A name already served is an ordinary outcome and gives false; an exception is kept for a
    // folder or a socket that cannot be used.
    EXPECT_FALSE(second.Start(Name42));
    EXPECT_FALSE(second.Listening());
    RunWhileServing([&] { CommandChannelCall(Name42, {0, "ltELPDocCountry"}); });
    EXPECT_EQ(recorder.requests.size(), 1);
    EXPECT_EQ(other.requests.size(), 0);
    second.Stop(); // stopping the one that never served takes nothing from the first
    RunWhileServing([&] { CommandChannelCall(Name42, {0, "ltELPDocCIM"}); });
    EXPECT_EQ(recorder.requests.size(), 2);

    first.Stop();
    EXPECT_FALSE(CommandChannelServerPresent(Name42));
    // The refused object is not spoiled by its first attempt: the same one can start once the
    // marker is free.
    ASSERT_TRUE(second.Start(Name42));
    RunWhileServing([&] { CommandChannelCall(Name42, {0, "x"}); });
    EXPECT_EQ(other.requests.size(), 1);
}

TEST_F(CommandChannelServing, FailedListenReleasesTheMarkerAndRaises)
{
    struct Row {
        const char* what;
        std::function<QString()> make; // gives the folder to use
    };
    const Row rows[] = {
        {"a folder in the socket's place",
         [&] {
             // A folder under the socket's name makes listening fail after the marker was taken,
             // which is the state the checks below are about.
             QDir().mkpath(folder.File(Name42));
             return folder.Path();
         }},
        {"a path too long for a local socket",
         [&] {
             // A local socket's address holds about a hundred bytes of path. This folder name
             // alone has 100, and the 19 characters of the server's name still follow.
             const QString deep = folder.File(QString(100, u'd'));
             QDir().mkpath(deep);
             return deep;
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const QString where = row.make();
        TEnvOverride env("XDG_RUNTIME_DIR", Path8(where));
        TCommandChannelServer server(recorder.Handler());
        EXPECT_THROW(server.Start(Name42), ECommandChannelError);
        EXPECT_FALSE(server.Listening());
        const QString lock = where + QLatin1Char('/') + Name42 + QStringLiteral(".lock");
        // The order matters: LockFree creates the file and removes it again, so whether the server
        // left one must be asked first.
        EXPECT_FALSE(Exists(lock));
        EXPECT_TRUE(LockFree(lock));
    }
}

TEST_F(CommandChannelServing, StaleSocketOfADeadServerIsTakenOverByTheNextHolder)
{
    // A socket file nothing listens on, as a killed server leaves it.
    const QString socket = folder.File(Name42);
    {
        // Bind creates the socket file and close does not remove it, so the file stays with nobody
        // behind it and a connect is refused.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        qstrncpy(a.sun_path, Path8(socket).constData(), sizeof a.sun_path);
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        ::close(fd);
    }
    EXPECT_FALSE(CommandChannelServerPresent(Name42));
    EXPECT_THROW(CommandChannelCall(Name42, {0, "x"}), ECommandChannelNoServer);
    EXPECT_TRUE(Exists(socket)) << "a client never removes it";

    TCommandChannelServer server(recorder.Handler());
    // The stale file does not stop the start, because the marker and not the socket decides
    // whether a server lives. Nobody holds the marker here, so the new server may replace the
    // file.
    ASSERT_TRUE(server.Start(Name42));
    RunWhileServing([&] { CommandChannelCall(Name42, {0, "x"}); });
    EXPECT_EQ(recorder.requests.size(), 1);
}

TEST_F(CommandChannelServing, NoServerIsToldApartFromAFailedCall)
{
    // No server at all.
    EXPECT_THROW(CommandChannelCall(Name42, {0, "x"}), ECommandChannelNoServer);
    EXPECT_FALSE(CommandChannelServerPresent(Name42));
    {
        // A runtime folder that does not exist means that no server runs, not that the call
        // failed.
        TEnvOverride env("XDG_RUNTIME_DIR", Path8(folder.File(QStringLiteral("gone"))));
        EXPECT_THROW(CommandChannelCall(Name42, {0, "x"}), ECommandChannelNoServer);
    }

    // A server that takes the connection and never answers: a failed call.
    const QString socket = folder.File(Name42);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    qstrncpy(a.sun_path, Path8(socket).constData(), sizeof a.sun_path);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    // Nobody accepts, but the kernel completes a connect as long as the queue has room. So the
    // probe finds a server, and the call sends its request and waits in vain for 300 ms.
    ASSERT_EQ(::listen(fd, 4), 0);
    EXPECT_TRUE(CommandChannelServerPresent(Name42, 300));
    // The error for an absent server is a kind of the general channel error, so it must be caught
    // first, or the two could not be told apart.
    try {
        CommandChannelCall(Name42, {0, "x"}, 300);
        ADD_FAILURE() << "answered by nobody";
    } catch (const ECommandChannelNoServer&) {
        ADD_FAILURE() << "a silent server is still a server";
    } catch (const ECommandChannelError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("300 ms"))) << e.Message().toStdString();
    }
    ::close(fd);

    // The client refuses to send what no server would take.
    EXPECT_THROW(CommandChannelCall(Name42, {0, QByteArray(CommandChannelMaxFrame, 'x')}), ECommandChannelError);
}

TEST_F(CommandChannelServing, ClientRefusesASocketThatIsNotTheUsers)
{
    const QString socket = folder.File(Name42);
    {
        // A plain file in the socket's place is something wrong there, not a missing server, so
        // the client has to raise the general error.
        QFile f(socket);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    try {
        CommandChannelCall(Name42, {0, "x"});
        ADD_FAILURE() << "a plain file taken for a server";
    } catch (const ECommandChannelNoServer&) {
        ADD_FAILURE() << "refused, not absent";
    } catch (const ECommandChannelError&) {
    }
    QFile::remove(socket);

    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a socket to another user needs root";
    TCommandChannelServer server(recorder.Handler());
    ASSERT_TRUE(server.Start(Name42));
    // The owner changes after the start, so the server itself keeps running. Root may connect in
    // spite of the new owner, which leaves the client's own check as the one thing that can
    // refuse.
    ASSERT_EQ(::chown(Path8(socket).constData(), 65534, 65534), 0);
    bool refused = false;
    RunWhileServing([&] {
        try {
            CommandChannelCall(Name42, {0, "x"});
        } catch (const ECommandChannelNoServer&) {
        } catch (const ECommandChannelError&) {
            refused = true;
        }
    });
    EXPECT_TRUE(refused);
    EXPECT_TRUE(recorder.requests.isEmpty()) << "nothing was sent";
}

TEST_F(CommandChannelServing, ServerClosesWithoutAnswerWhatItRefuses)
{
    TCommandChannelServer server(recorder.Handler());
    // A short limit keeps the silent rows quick; RawExchange waits 20 seconds, so a close within
    // that time is the server's doing.
    server.SetSilenceTimeout(200);
    ASSERT_TRUE(server.Start(Name42));
    struct Row {
        const char* what;
        QByteArray bytes;
    };
    // 00100001 is 1048577, one byte above the limit, and just 100 bytes follow: the server must
    // refuse on the length alone without waiting for the rest. In the fourth row 16 bytes are
    // announced and 3 arrive, so there the silence limit ends the connection.
    const Row rows[] = {
        {"frame above 1 MiB", Hex("00100001") + QByteArray(100, 'x')},
        {"empty frame", Hex("00000000")},
        {"silent after a partial header", Hex("0000")},
        {"silent in the middle of a frame", Hex("00000010" "01" "6162")},
        {"silent from the start", QByteArray()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        QByteArray got;
        bool closed = false;
        RunWhileServing([&] { got = RawExchange(server.SocketPath(), row.bytes, &closed); });
        EXPECT_TRUE(closed);
        EXPECT_TRUE(got.isEmpty());
    }
    EXPECT_TRUE(recorder.requests.isEmpty());

    // Still serving afterwards; bytes after the request are ignored.
    QByteArray got;
    // The extra bytes must neither spoil the answer nor be taken for the start of a second
    // request.
    RunWhileServing([&] { got = RawExchange(server.SocketPath(), EncodeCommandChannelRequest({1, "a"}) + "junk"); });
    EXPECT_EQ(got, EncodeCommandChannelAnswer({0, "Ok", ""}));
    ASSERT_EQ(recorder.requests.size(), 1);
    EXPECT_EQ(recorder.requests[0].Data, "a");
}

TEST_F(CommandChannelServing, HandlerThatRaisesOrStopsTheServerLeavesNoAnswer)
{
    std::unique_ptr<TCommandChannelServer> server;
    int calls = 0;
    // After the reset the lambda uses none of its captures, since they may have gone with the
    // server that held it.
    server = std::make_unique<TCommandChannelServer>([&](const TCommandChannelRequest& r) -> TCommandChannelAnswer {
        ++calls;
        if (r.Data == "raise")
            throw Exception("boom");
        server.reset(); // the owner ends the server from inside a request
        return TCommandChannelAnswer{0, "Ok", ""};
    });
    ASSERT_TRUE(server->Start(Name42));
    // The order counts: "raise" comes first and shows that the server survives a handler that
    // throws, as the second call still reaches it. "stop" ends the server, so nothing could follow
    // it.
    for (const char* data : {"raise", "stop"}) {
        SCOPED_TRACE(data);
        EXPECT_THROW(RunWhileServing([&] { CommandChannelCall(Name42, {0, data}); }), ECommandChannelError);
    }
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(server);
    EXPECT_FALSE(CommandChannelServerPresent(Name42));
    // The predicate is never true, so this just runs the event loop for 50 ms and lets the pending
    // deletion happen inside the test.
    PumpUntil([] { return false; }, 50); // the connection in use is deleted later
}

TEST_F(CommandChannelServing, PeerOfAnotherUserIsClosedWithoutAnswer)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a peer of another user id needs root";
    // A folder the other user can reach; the socket opened to it for the test.
    char tmpl[] = "/tmp/chpeer-XXXXXX";
    // mkdtemp makes the folder for its owner alone. Mode 0711 then lets another user pass through
    // to a path he knows without listing what is inside.
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    const QString open = QString::fromLatin1(tmpl);
    ::chmod(tmpl, 0711);
    TEnvOverride env("XDG_RUNTIME_DIR", tmpl);
    TCommandChannelServer server(recorder.Handler());
    ASSERT_TRUE(server.Start(Name42));
    // The server makes its socket 0600, which would already stop the other user at the connect.
    // Opened to all, the connect succeeds and the server's check of the peer's user id is what
    // gets tested.
    ASSERT_EQ(::chmod(Path8(server.SocketPath()).constData(), 0666), 0);

    // Path and frame are built before the fork, so the child need not allocate memory or call Qt.
    const QByteArray path = Path8(server.SocketPath());
    const QByteArray frame = EncodeCommandChannelRequest({0, "ltELPDocCountry"});
    const pid_t child = ::fork();
    // The group is given up before the user, because setgid needs the rights that setuid takes
    // away. Exit code 3 means that this change failed, so it cannot pass for a refusal by the
    // server.
    if (child == 0) {
        // Only system calls from here on: 0 closed without answer, 1 answered, 2 could not connect.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(3);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        // The address was zeroed and the path is short, so the copied bytes are followed by a
        // terminating zero.
        std::memcpy(a.sun_path, path.constData(), size_t(path.size()));
        if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
            ::_exit(2);
        // The child gives up after 20 seconds and the parent after 30, so a silent server shows as
        // exit code 1 and not as a child still running.
        timeval tv{20, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        (void)::send(fd, frame.constData(), size_t(frame.size()), MSG_NOSIGNAL);
        char b;
        const ssize_t n = ::recv(fd, &b, 1, 0);
        ::_exit(n == 0 || (n < 0 && errno == ECONNRESET) ? 0 : 1);
    }
    ASSERT_GT(child, 0);
    // If the child has not ended in time, status keeps -1, which WIFEXITED does not take for a
    // normal exit.
    int status = -1;
    // The server runs on this thread, so a blocking waitpid would keep it from ever closing the
    // connection the child waits on. The child is polled from the event loop instead.
    PumpUntil([&] { return ::waitpid(child, &status, WNOHANG) == child; }, 30000);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(recorder.requests.isEmpty());
    server.Stop();
    QDir(open).removeRecursively();
}

namespace {

// A connected peer socket, made non-blocking after the connect.
int RawConnect(const QString& socketPath)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    qstrncpy(a.sun_path, Path8(socketPath).constData(), sizeof a.sun_path);
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        if (fd >= 0)
            ::close(fd);
        // On failure the descriptor is closed and -1 returned, so the caller owns a descriptor
        // just when the result is not negative.
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    return fd;
}

// Everything the peer has read once the server closed; null while it has not.
QByteArray ReadToClose(int fd, QByteArray& got)
{
    char buf[4096];
    // Bytes are gathered in `got` across calls, so a caller can poll with the same array until the
    // close is seen.
    for (;;) {
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n > 0) {
            got.append(buf, n);
            continue;
        }
        // A close without any bytes gives an empty array that is not null, as null is kept for a
        // connection still open. A reset counts as a close, since that is what a peer sees when
        // the server leaves bytes unread.
        if (n == 0 || errno == ECONNRESET)
            return got.isNull() ? QByteArray("") : got;
        return QByteArray();
    }
}

// User and system time of the whole process. Time spent asleep in the event loop does not count,
// which tells a resting server from a spinning one.
double CpuSeconds()
{
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Lowers the descriptor limit near what is open and takes every descriptor
// left; Release(n) gives n back. The old limit returns with the object.
class TDescriptorsExhausted {
public:
    TDescriptorsExhausted()
    {
        ::getrlimit(RLIMIT_NOFILE, &FOld);
        int highest = 0;
        // The entries are named after the open descriptors, so the largest name is the highest
        // number in use.
        for (const QString& name : QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::System))
            highest = std::max(highest, name.toInt());
        rlimit low = FOld;
        // The limit bounds descriptor numbers, not their count: with 20 as the highest in use it
        // becomes 36, and 35 is the last number that can be given out. A low limit also keeps the
        // loop below short.
        low.rlim_cur = rlim_t(highest + 16);
        ::setrlimit(RLIMIT_NOFILE, &low);
        // dup returns the lowest free number, so gaps below the highest are filled too, and the
        // loop ends when no descriptor is left.
        for (int fd; (fd = ::dup(0)) >= 0;)
            FTaken.push_back(fd);
    }
    ~TDescriptorsExhausted()
    {
        for (int fd : FTaken)
            ::close(fd);
        ::setrlimit(RLIMIT_NOFILE, &FOld);
    }
    void Release(size_t n)
    {
        for (; n > 0 && !FTaken.empty(); --n) {
            ::close(FTaken.back());
            FTaken.pop_back();
        }
    }

private:
    rlimit FOld{};
    std::vector<int> FTaken;
};

} // namespace

// At the descriptor limit a waiting connection stays queued: the server
// rests instead of trying to accept it again and again, answers the
// connections it holds, and takes the waiting one once a descriptor frees.
TEST_F(CommandChannelServing, OutOfDescriptorsItRestsServesWhatItHoldsAndAcceptsWhenOneFrees)
{
#if defined(__SANITIZE_ADDRESS__)
    // the sanitizers' type checks open files of their own: with no descriptor
    // left they report every virtual call as one on a broken object
    GTEST_SKIP() << "the sanitizers' runtime needs descriptors at the limit";
#endif
    TCommandChannelServer server(recorder.Handler());
    ASSERT_TRUE(server.Start(Name42));
    const QByteArray request = EncodeCommandChannelRequest({1, "a"});
    const QByteArray answer = EncodeCommandChannelAnswer({0, "Ok", ""});

    const int held = RawConnect(server.SocketPath());
    ASSERT_GE(held, 0);
    // Three of the four length bytes are sent, so the server has to keep this connection open and
    // wait for more.
    ASSERT_EQ(::send(held, request.constData(), 3, MSG_NOSIGNAL), 3);
    PumpUntil([] { return false; }, 50);  // accepted, waiting for the rest

    int waiting = -1;
    double spent = 0;
    {
        TDescriptorsExhausted exhausted;
        // Client and server share one process and so one limit. The single descriptor given back
        // goes to the peer's own socket, and the server has none left to accept with.
        exhausted.Release(1);
        waiting = RawConnect(server.SocketPath());  // takes the last descriptor
        ASSERT_GE(waiting, 0);
        // The kernel has queued the connection already, so the whole request can be sent before
        // anybody accepts it.
        ASSERT_EQ(::send(waiting, request.constData(), size_t(request.size()), MSG_NOSIGNAL), request.size());
        // The time is taken over 400 ms in which the connection waits and cannot be accepted. A
        // loop trying again without rest would use nearly all of that, well above the 0.2 seconds
        // allowed below.
        const double before = CpuSeconds();
        PumpUntil([] { return false; }, 400);
        spent = CpuSeconds() - before;

        ASSERT_EQ(::send(held, request.constData() + 3, size_t(request.size() - 3), MSG_NOSIGNAL), request.size() - 3);
        QByteArray got;
        // The answer is read inside the predicate, between turns of the event loop, because the
        // server needs this same thread to write it.
        EXPECT_TRUE(PumpUntil([&] { return !ReadToClose(held, got).isNull(); }, 5000));
        EXPECT_EQ(got, answer) << "a held connection is served at the limit";
    }
    EXPECT_LT(spent, 0.2) << "the server spun on a connection it could not accept";
    QByteArray got;
    // The descriptors came back at the end of the block, so the server can now accept. The request
    // has been lying in the socket since then and need not be sent again.
    EXPECT_TRUE(PumpUntil([&] { return !ReadToClose(waiting, got).isNull(); }, 5000));
    EXPECT_EQ(got, answer);
    EXPECT_EQ(recorder.requests.size(), 2);
    ::close(held);
    ::close(waiting);
}
