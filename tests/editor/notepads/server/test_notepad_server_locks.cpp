// Two workstations' notepads over the notepad database on a real Firebird
// server, their edits guarded by record locks on the lock server: an entry
// one of them edits is refused to the other with the lock message, and is
// free again after the save or the cancel, the other then seeing the saved
// text once the change is told through the lock server.
#include "NotepadServerEnv.h"

#include "framework/ui/lockclient/FakeLockServer.h"
#include "framework/ui/lockclient/LockTestApp.h"
#include "framework/ui/notepad/NotepadTestSupport.h"

using namespace fb_test;
using namespace lockclient;

namespace {

QString Message(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Exception& e) {
        return QString::fromLatin1(e.ClassName()) + ": " + e.Message();
    }
    return QString();
}

// One workstation: its own connection to the server, its lock manager and
// a notepad over the entries, locking them under "T_NOTATNIKI".
struct Workstation {
    std::unique_ptr<TSqlConnection> conn;
    TComponent owner;
    TDBLockManager* manager = nullptr;
    TSqlQuery q;
    THbNotepadDataOptionsExternalDataSet options;
    IPtr<TTestNotepadClient> client{new TTestNotepadClient()};
    IPtr<IHbNotepadData> intf;

    Workstation(const QString& db, int lockPort, const QString& login)
    {
        conn = OpenOnServer(db, false);
        manager = new TDBLockManager(&owner);
        manager->HostName = QStringLiteral("127.0.0.1");
        manager->PortNumber = lockPort;
        manager->SetUser(TUser{login, QStringLiteral("PC-") + login, login, login});
        manager->SetActive(true);
        q.SetConnection(conn.get());
        q.SetSQL(QStringLiteral("select n_id, n_nazwa, n_doc_id from v_notatniki order by n_id"));
        q.UpdateTableName = QStringLiteral("v_notatniki");
        q.KeyFieldNames = QStringLiteral("N_ID");
        client->KeyFields = {"N_ID"};
        options.SetClient(client);
        options.LockProperties()->SetManager(manager);
        options.LockProperties()->SetTableName(QStringLiteral("T_NOTATNIKI"));
        options.SetDataSet(&q);
        intf = options.DataIntf();
        intf->SetState(sBrowse);
        intf->Open();
    }
    ~Workstation()
    {
        intf = nullptr;
        q.Close();
    }
    QString Name() { return q.FieldByName(QStringLiteral("N_NAZWA"))->AsString(); }
};

class NotepadServerLocks : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureNotepadTypes();
        EnsureLockTestApp();
        if (!ServerStartError().isEmpty())
            GTEST_SKIP() << "no Firebird server: " << ServerStartError().toStdString();
        MakeServerNotepadDb(QStringLiteral("locks.fdb"));
        if (HasFatalFailure())
            return;
        auto c = OpenOnServer(QStringLiteral("locks.fdb"), false);
        c->ExecSQL(QStringLiteral("insert into v_notatniki (n_nazwa, n_doc_id) values ('Nadawca Łódź Kaliska', 'Not_Nadawcy')"));
        ASSERT_GT(Locks.Port(), 0);
    }
    FakeLockServer Locks;
};

}  // namespace

TEST_F(NotepadServerLocks, AnEntryEditedOnOneWorkstationIsRefusedOnTheOtherUntilSavedOrCancelled)
{
    Workstation a(QStringLiteral("locks.fdb"), Locks.Port(), QStringLiteral("anna"));
    Workstation b(QStringLiteral("locks.fdb"), Locks.Port(), QStringLiteral("jan"));
    ASSERT_TRUE(PumpUntil([&] { return Locks.ClientCount() >= 2; }));
    ASSERT_FALSE(a.q.IsEmpty());
    ASSERT_FALSE(b.q.IsEmpty());

    // cancelled: free again
    a.intf->StartOfEdit();
    EXPECT_EQ(Message([&] { b.intf->StartOfEdit(); }),
              "ELockException: Nie można wykonać żądanej operacji. Rekord jest zablokowany przez: anna");
    a.intf->EditCancel();
    EXPECT_EQ(Message([&] { b.intf->StartOfEdit(); }), QString());
    b.intf->EditCancel();

    // saved and the table's change told through the lock server: free
    // again, and the other workstation reads the saved text
    a.intf->StartOfEdit();
    EXPECT_TRUE(Message([&] { b.intf->StartOfEdit(); }).startsWith("ELockException")) << "held by anna";
    a.q.Edit();
    a.q.FieldByName(QStringLiteral("N_NAZWA"))->SetAsString(QStringLiteral("Nadawca Łódź Fabryczna"));
    a.intf->EditSave();
    a.manager->RefreshTable(nullptr, QStringLiteral("T_NOTATNIKI"));
    auto check = OpenOnServer(QStringLiteral("locks.fdb"), false);
    EXPECT_EQ(SqlValue(*check, QStringLiteral("select n_nazwa from v_notatniki")).toString(),
              QStringLiteral("Nadawca Łódź Fabryczna"));
    EXPECT_EQ(Message([&] { b.intf->StartOfEdit(); }), QString());
    EXPECT_TRUE(PumpUntil([&] { return b.Name() == QStringLiteral("Nadawca Łódź Fabryczna"); }))
        << "jan still sees " << b.Name().toStdString();
    b.intf->EditCancel();
}
