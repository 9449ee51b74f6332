// The embedded engine never lets a transaction wait for a lock without end:
// the driver's own statement transactions and explicit ones both give up
// after the lock time-out with the engine's update-conflict status. A
// SIGINT/SIGTERM does not shut the engine down behind the program's back
// (its shutdown thread unloaded the engine's plugins while the program's
// exit ran their destructors: a crash at exit now and then), and a program
// that left the signal at its default action still ends on it.
#include "platform/db/FirebirdEmbedded.h"
#include "platform/db/SqlQuery.h"
#include "platform/rtl/SharedLib.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <csignal>
#include <memory>
#include <thread>
#include <ibase.h>
#include <unistd.h>

namespace {

// what the engine reports when a wait for a record lock runs out
constexpr qint64 IscUpdateConflict = 335544451;

std::unique_ptr<TSqlConnection> Open(const QString& db)
{
    auto c = std::make_unique<TSqlConnection>();
    c->DriverName = QStringLiteral("FB");
    c->Database = db;
    c->UserName = FirebirdEmbedded::UserName();
    c->CharacterSet = QStringLiteral("UTF8");
    c->Open();
    return c;
}

struct LockTimeoutCase {
    const char* name;
    bool explicitTransaction;
};

class FirebirdLockTimeout : public ::testing::TestWithParam<LockTimeoutCase> {};

TEST_P(FirebirdLockTimeout, AWaitForAHeldRowEndsWithTheLockTimeOut)
{
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("lock.fdb"));
    FirebirdEmbedded::CreateDatabase(db);
    // the engine checks lock waits once a second, so a time-out of one second
    // may end at any moment of the first; two give a wait of at least one
    FirebirdEmbedded::SetLockTimeout(2);
    auto holder = Open(db);
    holder->ExecSQL(QStringLiteral("create table t (id integer not null primary key, v integer)"));
    holder->ExecSQL(QStringLiteral("insert into t (id, v) values (1, 0)"));
    holder->StartTransaction();
    holder->ExecSQL(QStringLiteral("update t set v = 1 where id = 1"));

    auto waiter = Open(db);
    if (GetParam().explicitTransaction)
        waiter->StartTransaction();
    QElapsedTimer t;
    t.start();
    try {
        waiter->ExecSQL(QStringLiteral("update t set v = 2 where id = 1"));
        FAIL() << "the held row was written";
    } catch (const ESqlNativeError& e) {
        EXPECT_TRUE(e.HasStatus(IscUpdateConflict)) << e.Message().toStdString();
    }
    // it waited for the holder (not a no-wait refusal), then gave up
    EXPECT_GE(t.elapsed(), 500);
    if (GetParam().explicitTransaction)
        waiter->Rollback();
    holder->Rollback();
    // once the holder is gone the row is free again
    waiter->ExecSQL(QStringLiteral("update t set v = 3 where id = 1"));
}

INSTANTIATE_TEST_SUITE_P(Transactions, FirebirdLockTimeout,
                         ::testing::Values(LockTimeoutCase{"StatementTransaction", false},
                                           LockTimeoutCase{"ExplicitTransaction", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// What the client's own thread does when its handler sees SIGINT or SIGTERM.
int ClientShutdownOnSignal()
{
    const TSharedLib so("libfbclient.so.2");
    decltype(&::fb_shutdown) shutdown = nullptr;
    so.Resolve("fb_shutdown", shutdown);
    return shutdown(5000, fb_shutrsn_signal);
}

TEST(FirebirdSignals, TheClientsShutdownOnASignalIsRefusedAndTheAttachmentGoesOn)
{
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("signal.fdb"));
    FirebirdEmbedded::CreateDatabase(db);
    auto c = Open(db);
    c->ExecSQL(QStringLiteral("create table t (id integer not null primary key)"));
    EXPECT_NE(ClientShutdownOnSignal(), 0) << "the engine was shut down";
    // the engine and its plugins are still there: the attachment works on
    c->ExecSQL(QStringLiteral("insert into t (id) values (1)"));
    auto again = Open(db);
    EXPECT_EQ(again->ExecSQL(QStringLiteral("update t set id = 2 where id = 1")), 1);
}

// Run in a child process of its own (the signal's disposition is the
// process's): attached, it is ended by SIGTERM's default action.
void AttachThenTerminate(const QString& db)
{
    FirebirdEmbedded::CreateDatabase(db);
    auto c = Open(db);
    c->ExecSQL(QStringLiteral("create table t (id integer)"));
    ::raise(SIGTERM);
    // the client's handler runs the default action on its own thread's turn
    for (int i = 0; i < 100; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::_Exit(0);
}

TEST(FirebirdSignalsDeathTest, AProgramLeftAtTheDefaultActionStillEndsOnSigterm)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("default.fdb"));
    EXPECT_EXIT(AttachThenTerminate(db), ::testing::KilledBySignal(SIGTERM), "");
}

} // namespace
