// The embedded engine never lets a transaction wait for a lock without end:
// the driver's own statement transactions and explicit ones both give up
// after the lock time-out with the engine's update-conflict status.
#include "platform/db/FirebirdEmbedded.h"
#include "platform/db/SqlQuery.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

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

} // namespace
