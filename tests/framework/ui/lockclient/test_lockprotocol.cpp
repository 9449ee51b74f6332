// The lock client against a fake lock server on 127.0.0.1.

#include "FakeLockServer.h"
#include "LockTestApp.h"
#include "framework/HbExcept.h"
#include "framework/ui/lockclient/LockMainThread.h"
#include "framework/ui/lockclient/uCDBManager.h"
#include <QElapsedTimer>
#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace lockclient;

namespace {

// Two users made here differ by login alone. The Polish letters make a wrong code page show up in
// the comparisons.
TUser U(const QString& login)
{
    return TUser{login, QStringLiteral("PC"), QStringLiteral("Zażółć"), QStringLiteral("Gęślą")};
}

// Each test gets a fresh fixture and so its own server and empty lock tables. Locals of a test
// body are destroyed before TearDown and before the server member, so clients close while the
// server still exists.
class LockProtocol : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureLockTestApp();
        // Collects the exceptions that would be displayed, so tests can check both that one was
        // reported and that none was.
        SetLockExceptionDisplay([this](const Exception& e) { shown << e.Message(); });
        // The port is 0 when the server could not bind or listen; going on would make the tests
        // fail for the wrong reason.
        ASSERT_GT(server.Port(), 0);
    }
    // The handler captures this fixture, so it has to go before the fixture does.
    void TearDown() override { SetLockExceptionDisplay(nullptr); }

    // A lock manager for the fake server, not yet active.
    void Point(TDBLockManager& lm, const QString& login = QStringLiteral("anna"))
    {
        lm.HostName = QStringLiteral("127.0.0.1");
        lm.PortNumber = server.Port();
        lm.SetUser(U(login));
    }

    // The constructor itself connects and throws when it cannot, so a returned manager has had a
    // connection. The callback is told when that connection is lost.
    std::unique_ptr<TNetworkDBManager> Connect(std::function<void()> lost = nullptr)
    {
        return std::make_unique<TNetworkDBManager>(server.Port(), QStringLiteral("127.0.0.1"), std::move(lost));
    }

    FakeLockServer server;
    QStringList shown;
};

} // namespace

TEST_F(LockProtocol, NoServerMeansNoActiveServer)
{
    const int port = server.Port();
    server.Stop();
    try {
        // The constructor is expected to throw, so m never comes into being and FAIL is reached
        // just when a connection was made.
        TNetworkDBManager m(port, QStringLiteral("127.0.0.1"), nullptr);
        FAIL() << "connected to nothing";
    } catch (const ESocketError& e) {
        EXPECT_EQ(e.Message(), "There is no active server");
        EXPECT_EQ(e.ErrorCode(), -6);
    }
    EXPECT_THROW(TNetworkDBManager(1, QString(), nullptr), ESocketError); // a name that resolves to nothing
}

TEST_F(LockProtocol, LoginLockUnlockAndVersion)
{
    // Two connections to one server share its lock tables, which is what lets one client be
    // refused because of the other.
    auto m = Connect();
    auto other = Connect();
    TUser holder;
    EXPECT_EQ(m->LoginUser(U("anna")), lrOk);
    EXPECT_EQ(m->LockRecord(QStringLiteral(".T"), 5, U("anna"), false, holder), lrOk);
    EXPECT_EQ(other->LockRecord(QStringLiteral(".T"), 5, U("piotr"), false, holder), lrRecordLocked);
    // A refusal fills holder with the user in the way, here anna and not the requester piotr.
    EXPECT_EQ(holder.Login, "anna");
    EXPECT_EQ(holder.FirstName, "Zażółć") << "names travel in the ANSI code page and back";
    EXPECT_EQ(m->UnlockRecord(QStringLiteral(".T"), 5, U("anna"), false), lrOk);
    EXPECT_EQ(other->LockRecord(QStringLiteral(".T"), 5, U("piotr"), false, holder), lrOk);
    // piotr still holds record 5 from the line before, and one record held by someone else is
    // enough to refuse the whole table.
    EXPECT_EQ(m->LockTable(QStringLiteral(".T"), U("anna"), holder), lrRecordLocked);
    EXPECT_EQ(m->DeleteRecord(QStringLiteral(".T"), 6, U("anna"), holder), lrOk);
    EXPECT_EQ(m->UndeleteRecord(QStringLiteral(".T"), 6, U("anna"), holder), lrOk);

    QString sys;
    quint16 a = 0, b = 0, c = 0, d = 0;
    EXPECT_TRUE(m->GetVersion(sys, a, b, c, d));
    EXPECT_EQ(sys, "FakeLock");
    // The four numbers are the constants the fake server sends for code 2, in the same order.
    EXPECT_EQ(QList<int>({a, b, c, d}), QList<int>({3, 1, 4, 1}));
    double up = 0;
    EXPECT_TRUE(m->GetUpTime(up));
    // An exact comparison works because 12.5 has an exact binary form and survives the trip
    // through the 10-byte format.
    EXPECT_EQ(up, 12.5);
    int port = 0, maxConn = 0;
    bool verbose = false;
    EXPECT_TRUE(m->GetServerParameters(port, verbose, maxConn));
    EXPECT_EQ(port, server.Port());
    // The fake server acknowledges without applying the values, so this checks the round trip and
    // not a changed setting.
    EXPECT_TRUE(m->SetServerParameters(1, false, 2));
    EXPECT_EQ(m->GetStatus(), sOK);
}

TEST_F(LockProtocol, RepliesSplitIntoOneByteFramesAreReassembled)
{
    // Set before connecting, so no reply to this client goes out whole.
    server.SplitReplies = true;
    auto m = Connect();
    TUser holder;
    EXPECT_EQ(m->LockRecord(QStringLiteral(".T"), 1, U("anna"), true, holder), lrOk);
    EXPECT_EQ(holder.Login, "anna") << "a granted lock reports the requester";
    QString sys;
    quint16 a, b, c, d;
    // This reply is 28 bytes, 4 + 8 for the name and 16 for four numbers, and so arrives as 28
    // frames. The client has to join numbers and strings across frame borders.
    EXPECT_TRUE(m->GetVersion(sys, a, b, c, d));
    EXPECT_EQ(sys, "FakeLock");
}

TEST_F(LockProtocol, TransactionThroughAtomsOnTheServer)
{
    TDBLockManager lm;
    Point(lm);
    lm.SetActive(true);
    lm.StartTransaction(false);
    EXPECT_EQ(lm.LockRecord(QStringLiteral("T"), 1, false), lrOk);
    EXPECT_EQ(lm.LockRecord(QStringLiteral("T"), 2, true), lrOk);
    EXPECT_EQ(lm.DeleteRecord(QStringLiteral("T"), 3), lrOk);
    lm.StopTransaction();
    // Everything is released: another user gets all three at once.
    auto other = Connect();
    TUser holder;
    // The manager's table T is known to the server as .T, so the direct connection has to use the
    // name with the dot.
    EXPECT_EQ(other->LockRecord(QStringLiteral(".T"), 1, U("piotr"), false, holder), lrOk);
    EXPECT_EQ(other->LockRecord(QStringLiteral(".T"), 2, U("piotr"), false, holder), lrOk);
    EXPECT_EQ(other->DeleteRecord(QStringLiteral(".T"), 3, U("piotr"), holder), lrOk);
    // A copy taken under the server's lock, so the searches below are not disturbed by the server
    // thread.
    const std::vector<int> r = server.Requests();
    EXPECT_NE(std::find(r.begin(), r.end(), 41), r.end()) << "the atom was registered";
    EXPECT_NE(std::find(r.begin(), r.end(), 42), r.end()) << "and committed";
    EXPECT_EQ(lm.DBM()->Count(), 0) << "no atom is left behind";
}

TEST_F(LockProtocol, MonitorSnapshot)
{
    auto m = Connect();
    TUser holder;
    m->LoginUser(U("anna"));
    m->LockRecord(QStringLiteral(".T"), 4, U("anna"), true, holder);
    // The same user takes the same shared lock twice; the snapshot must show one record with a
    // count of 2, not two records.
    m->LockRecord(QStringLiteral(".T"), 4, U("anna"), true, holder);
    m->DeleteRecord(QStringLiteral(".U"), 9, U("anna"), holder);
    TClientTables tables;
    TUsers users;
    TLogList logs;
    // An old entry is put in first to show that registering replaces the log list: a count of 1
    // afterwards leaves no room for both.
    logs.AddLog(QStringLiteral("old"), QStringLiteral("x"));
    ASSERT_EQ(m->RegisterAsMonitor(tables, users, logs, nullptr), lrOk);
    ASSERT_EQ(tables.Count(), 2);
    // Looked up by name, so the test does not depend on the order of tables in the snapshot.
    const TTable& t = tables.Items(tables.IndexOfTable(".T"));
    ASSERT_EQ(t.Locked().Count(), 1);
    EXPECT_EQ(t.Locked().Items(0).Count(), 2);
    EXPECT_EQ(tables.Items(tables.IndexOfTable(".U")).Deleted().Count(), 1);
    ASSERT_EQ(users.Count(), 1);
    EXPECT_EQ(users.Items(0).Login, "anna");
    ASSERT_EQ(logs.Count(), 1);
    // The server sends the log as one string with a CR LF between the lines; the client splits it.
    EXPECT_EQ(logs.Items(0).Lines(), QStringList({"started", "listening"}));
}

// Damaged monitor replies kept as fixtures: a record's lock count is taken
// once (a 1 KB reply of 40 records claiming a million holders each took
// minutes when every holder was replayed), and a reply claiming more records
// than the bound fails at once.
TEST_F(LockProtocol, MonitorReplyCountsAreTakenOnceAndBounded)
{
    const auto fixture = [](const char* name) {
        QFile f(QStringLiteral(CARV_FIXTURES_DIR "/framework/ui/lockclient/") + QLatin1String(name));
        // EXPECT is used since ASSERT returns without a value and would not compile in a lambda
        // that returns bytes. A file that cannot be read gives empty bytes, and the server would
        // then send its own tables instead.
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        return f.readAll();
    };
    {
        // Must be set before the client connects, because the server thread reads it without this
        // thread taking the lock.
        server.MonitorReply = fixture("monitor-reply-million-holders.bin");
        auto m = Connect();
        TClientTables tables;
        TUsers users;
        TLogList logs;
        ASSERT_EQ(m->RegisterAsMonitor(tables, users, logs, nullptr), lrOk);
        ASSERT_EQ(tables.Count(), 1);
        const TTable& t = tables.Items(0);
        ASSERT_EQ(t.Locked().Count(), 40);
        for (int i = 0; i < 40; ++i) {
            EXPECT_EQ(t.Locked().Items(i).Id(), i + 1);
            EXPECT_EQ(t.Locked().Items(i).Count(), 1000000);
            EXPECT_TRUE(t.Locked().Items(i).Share());
        }
    }
    {
        // The first client went away with its block, so no request is using the old bytes while
        // they are replaced.
        server.MonitorReply = fixture("monitor-reply-claims-too-many.bin");
        auto m = Connect();
        TClientTables tables;
        TUsers users;
        TLogList logs;
        EXPECT_EQ(m->RegisterAsMonitor(tables, users, logs, nullptr), lrMonitorFailed);
    }
}

TEST_F(LockProtocol, RefreshNotificationsReachReceiversOnTheMainThread)
{
    auto m = Connect();
    QStringList seen;
    int receiver = 0;
    m->AddCustomReceiver(&receiver, TOnRefresh([&](const QString& t) {
        EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
        seen << t;
    }));
    // A connection can succeed on the client's side before the server has accepted it.
    // NotifyRefresh reaches accepted clients alone, so without this wait the first notification
    // could be missed.
    ASSERT_TRUE(PumpUntil([&] { return server.ClientCount() == 1; }));
    server.NotifyRefresh({QStringLiteral("A"), QString()});
    server.NotifyRefresh({QStringLiteral("B")});
    // Three calls are expected from two notifications: two names in the first and one in the
    // second, in the order sent.
    EXPECT_TRUE(PumpUntil([&] { return seen.size() == 3; }));
    EXPECT_EQ(seen, QStringList({"A", "", "B"})) << "a string of length 0 takes only its length";

    // A table changed by one client is announced to the others.
    auto other = Connect();
    seen.clear();
    // The server leaves out the sender, so m can hear of this table just because other sent the
    // request. No wait for other is needed, as its request is read after it has been accepted.
    other->RefreshTable(nullptr, QStringLiteral("KLIENCI"));
    EXPECT_TRUE(PumpUntil([&] { return seen.contains("KLIENCI"); }));
    // A non-zero status has to surface as an exception that carries the number.
    server.TableChangedStatus = 7;
    try {
        other->RefreshTable(nullptr, QStringLiteral("X"));
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Wystąpił błąd: 7 podczas odświeżania tabel.");
    }
}

TEST_F(LockProtocol, ServerGoneMeansFailureNeverGranted)
{
    int lost = 0;
    auto m = Connect([&] { ++lost; });
    TUser holder;
    ASSERT_EQ(m->LockRecord(QStringLiteral(".T"), 1, U("anna"), false, holder), lrOk);
    // Closes the listener as well as the client, so the manager cannot find the server again.
    server.Stop();
    QElapsedTimer t;
    t.start();
    // Which failure code comes back is left open; what matters is that a lost connection is never
    // taken for a granted lock.
    EXPECT_NE(m->LockRecord(QStringLiteral(".T"), 2, U("anna"), false, holder), lrOk);
    EXPECT_LT(t.elapsed(), 5000) << "a pending read returns once the connection is gone";
    // The loss is reported through this thread's event loop, so the events have to be pumped
    // before the counter changes.
    EXPECT_TRUE(PumpUntil([&] { return lost == 1; }));
    EXPECT_EQ(m->GetStatus(), sFailure);
    EXPECT_EQ(m->Stream()->ExitCode(), -5);
    EXPECT_EQ(m->Stream()->ErrorText(), "Connection closed.");
    // Reads on a dead stream return at once with default values, 0 and an empty user, instead of
    // waiting.
    EXPECT_EQ(m->Stream()->GetChannel(77)->ReadInteger(), 0);
    EXPECT_TRUE(m->Stream()->GetChannel(77)->ReadUser().IsEmpty());
}

TEST_F(LockProtocol, ClosingFromOurSideReportsNothing)
{
    // Declared outside the block because the callback refers to it and the manager is destroyed at
    // the block's end.
    int lost = 0;
    {
        auto m = Connect([&] { ++lost; });
        TUser holder;
        m->LockRecord(QStringLiteral(".T"), 1, U("anna"), false, holder);
    }
    QCoreApplication::processEvents();
    // The condition is never true, so this pumps for the full 200 ms and gives a late callback
    // time to show itself.
    PumpUntil([] { return false; }, 200);
    EXPECT_EQ(lost, 0);
}

TEST_F(LockProtocol, GarbageDisconnectsWithAClearError)
{
    int lost = 0;
    auto m = Connect([&] { ++lost; });
    // SendRaw writes to accepted clients alone, so the connection must be in the server's list
    // first.
    ASSERT_TRUE(PumpUntil([&] { return server.ClientCount() == 1; }));
    // Just a header with no payload: channel 5 and a length of -20.
    QByteArray bad(12, 0);
    qToLittleEndian<qint64>(5, bad.data());
    qToLittleEndian<qint32>(-20, bad.data() + 8); // a negative length
    server.SendRaw(bad);
    EXPECT_TRUE(PumpUntil([&] { return lost == 1; }));
    EXPECT_EQ(m->Stream()->ErrorText(), QString::fromUtf8(SBadFrame));
    TUser holder;
    // Bad data ends the connection for good; later requests fail instead of trying to find the
    // next frame.
    EXPECT_EQ(m->LockRecord(QStringLiteral(".T"), 1, U("anna"), false, holder), lrConnectionFailed);

    // A frame announcing more than any message may hold is refused at once.
    FakeLockServer second;
    TNetworkDBManager m2(second.Port(), QStringLiteral("127.0.0.1"), nullptr);
    ASSERT_TRUE(PumpUntil([&] { return second.ClientCount() == 1; }));
    // Reuses the header and replaces the length with one byte above the limit. No payload follows,
    // so the client has to refuse on the header alone rather than wait for the rest.
    qToLittleEndian<qint32>(MaxFramePayload + 1, bad.data() + 8);
    second.SendRaw(bad);
    EXPECT_TRUE(PumpUntil([&] { return m2.Stream()->ExitCode() != 0; }));
}

TEST_F(LockProtocol, AReplyThatNeverComesEndsTheWait)
{
    auto m = Connect();
    m->Stream()->SetReadTimeout(300);
    // Set once connected, so the failure below comes from a missing reply and not from a missing
    // server.
    server.Silent = true;
    TUser holder;
    EXPECT_EQ(m->LockRecord(QStringLiteral(".T"), 1, U("anna"), false, holder), lrConnectionFailed);
    EXPECT_EQ(m->GetStatus(), sFailure);
    // The message names the time-out in milliseconds, which ties the failure to the value set
    // above.
    EXPECT_TRUE(m->Stream()->ErrorText().contains("300"));
}

TEST_F(LockProtocol, ForcedDisconnectReconnectsAndRetakesTransactionLocks)
{
    TDBLockManager lm;
    Point(lm);
    int lostEvents = 0;
    lm.OnConnectionLost = [&](TObject*) { ++lostEvents; };
    lm.SetActive(true);
    lm.StartTransaction(false);
    ASSERT_EQ(lm.LockRecord(QStringLiteral("T"), 1, false), lrOk);
    // The listener stays open, so the manager can connect again to the same port.
    server.DropClients(); // the server forgets this client and its locks are gone with it
    // Waits for the loss first: the old connection would otherwise be hard to tell from the new
    // one by the client count.
    ASSERT_TRUE(PumpUntil([&] { return lostEvents == 1; }));
    ASSERT_TRUE(PumpUntil([&] { return server.ClientCount() == 1; }));
    EXPECT_EQ(lm.DBM()->GetStatus(), sOK) << "a new connection";
    EXPECT_FALSE(lm.ReadOnly());
    EXPECT_TRUE(shown.isEmpty()) << shown.join("|").toStdString();
    // The lock of the open transaction is held again: another user is refused.
    auto other = Connect();
    TUser holder;
    // DropClients emptied the lock tables, so this refusal can come about just because the manager
    // took its lock again.
    EXPECT_EQ(other->LockRecord(QStringLiteral(".T"), 1, U("piotr"), false, holder), lrRecordLocked);
    const std::vector<int> r = server.Requests();
    // The first login comes from SetActive and the second from the reconnection; other does not
    // log in here.
    EXPECT_GE(std::count(r.begin(), r.end(), 51), 2) << "logged in again";
}

TEST_F(LockProtocol, ReconnectGivesUpAfterTheConfiguredTries)
{
    TDBLockManager lm;
    Point(lm);
    lm.SetActive(true);
    // The arithmetic below rests on these defaults, so a changed default stops the test here.
    ASSERT_EQ(lm.ConnectionLostOptions()->ReconnectTryCount, 4);
    ASSERT_EQ(lm.ConnectionLostOptions()->ReconnectDelay, 500);
    // The counter belongs to the class and not to one manager, so tests compare differences.
    const int attemptsBefore = TNetworkDBManager::ConnectAttempts();
    QElapsedTimer t;
    t.start();
    server.Stop();
    ASSERT_TRUE(PumpUntil([&] { return !shown.isEmpty(); }, 10000));
    // One first attempt and four further tries make 5. The four pauses between them last 4 * 500 =
    // 2000 ms, and 50 ms are allowed for timer inaccuracy.
    EXPECT_EQ(TNetworkDBManager::ConnectAttempts() - attemptsBefore, 5);
    EXPECT_GE(t.elapsed(), 4 * 500 - 50) << "four pauses between five attempts";
    EXPECT_TRUE(lm.ReadOnly());
    EXPECT_EQ(shown.first(),
              "Podczas wznawiania połączenia z serwerem blokowania wystąpił błąd:\rThere is no active server\r\r"
              "Połączenie z serwerem blokowania jest w trybie: tylko do odczytu.");
    // In read-only mode a lock request throws instead of returning a result code.
    EXPECT_THROW(lm.LockRecord(QStringLiteral("T"), 1, false), HbException);
}

TEST_F(LockProtocol, AServerThatAcceptsButNeverAnswersEndsReadOnly)
{
    TDBLockManager lm;
    Point(lm);
    EXPECT_EQ(lm.ReadTimeout, DefaultLockReadTimeout);
    EXPECT_LE(DefaultLockReadTimeout, 10000) << "a few seconds, not half a minute";
    // Set before SetActive so that the new connection takes it over, which is checked on the
    // stream below.
    lm.ReadTimeout = 300;
    lm.ConnectionLostOptions()->ReconnectDelay = 10;
    lm.SetActive(true);
    auto* net = dynamic_cast<TNetworkDBManager*>(lm.DBM());
    ASSERT_NE(net, nullptr);
    EXPECT_EQ(net->Stream()->ReadTimeout(), 300) << "the setting reaches the stream";
    const int attemptsBefore = TNetworkDBManager::ConnectAttempts();
    // Has to come before DropClients; otherwise the reconnection could still get its answers and
    // succeed.
    server.Silent = true;  // connections are accepted, nothing is answered
    server.DropClients();
    QElapsedTimer t;
    t.start();
    ASSERT_TRUE(PumpUntil([&] { return !shown.isEmpty(); }, 10000));
    // One wait of 300 ms fits well within this limit, while the default time-out or a series of
    // retries could exceed it.
    EXPECT_LT(t.elapsed(), 3000);
    EXPECT_TRUE(lm.ReadOnly());
    EXPECT_TRUE(shown.first().startsWith("Podczas wznawiania połączenia z serwerem blokowania wystąpił błąd:\r"))
        << shown.first().toStdString();
    EXPECT_TRUE(shown.first().endsWith("Połączenie z serwerem blokowania jest w trybie: tylko do odczytu."));
    EXPECT_TRUE(shown.first().contains("300")) << "the reply time-out is the reason";
    // and it stays read-only: no reconnection loop
    const int attempts = TNetworkDBManager::ConnectAttempts() - attemptsBefore;
    // The connection itself succeeds and the reply fails, so this case is not repeated like a
    // refused connection, which takes five attempts.
    EXPECT_EQ(attempts, 1);
    // Pumps a full second, a hundred times the 10 ms delay, so a hidden reconnection loop would
    // raise the counter or display a second message.
    PumpUntil([] { return false; }, 1000);
    EXPECT_EQ(TNetworkDBManager::ConnectAttempts() - attemptsBefore, attempts);
    EXPECT_EQ(shown.size(), 1);
    EXPECT_THROW(lm.LockRecord(QStringLiteral("T"), 1, false), HbException);
}

TEST_F(LockProtocol, ToReadOnlyWhenSoConfigured)
{
    TDBLockManager lm;
    Point(lm);
    // Chosen before the manager is activated; the loss then leads straight to read-only mode.
    lm.ConnectionLostOptions()->Action = claToReadOnly;
    lm.SetActive(true);
    server.DropClients();
    EXPECT_TRUE(PumpUntil([&] { return lm.ReadOnly(); }));
    // The server is still listening here, so a count of 0 shows that the manager chose not to
    // reconnect, not that it could not.
    EXPECT_EQ(server.ClientCount(), 0) << "no reconnection";
}
