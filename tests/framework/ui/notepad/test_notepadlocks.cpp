// Edits and deletions of notepad records guarded by record locks: the local
// lock manager, and the fake lock server on 127.0.0.1 for other users and
// table-refresh notices.

#include "NotepadTestSupport.h"
#include "framework/ui/lockclient/FakeLockServer.h"
#include "framework/ui/lockclient/LockTestApp.h"

using namespace lockclient;

namespace {

// Turns a thrown exception into \"ClassName: text\", so one comparison checks both its type and
// its message. An empty result means nothing was thrown; exceptions of other families pass
// through.
QString Message(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Exception& e) {
        return QString::fromLatin1(e.ClassName()) + ": " + e.Message();
    }
    return QString();
}

// The login makes two users differ: \"anna\" works at \"PC-anna\", and the two remaining fields
// are the same for everyone. The login is also what the refusal messages quote.
TUser U(const QString& login)
{
    return TUser{login, QStringLiteral("PC-") + login, QStringLiteral("Zażółć"), QStringLiteral("Gęślą")};
}

// One notepad's data side: a query over the stations and options locking
// them under "STACJE".
struct Side {
    // Members are destroyed in reverse order, so the interface, the client and the options go
    // before the query they work on.
    TMacroQuery q;
    THbNotepadDataOptionsExternalDataSet options;
    IPtr<TTestNotepadClient> client{new TTestNotepadClient()};
    IPtr<IHbNotepadData> intf;

    Side(StationsDb& db, TDBLockManager* manager, const QString& fieldIdName = QString())
    {
        db.Point(q);
        // Names the row's key, which supplies the lock id when no lock field is given.
        client->KeyFields = {"ID"};
        options.SetClient(client);
        options.LockProperties()->SetManager(manager);
        options.LockProperties()->SetTableName("STACJE");
        options.LockProperties()->SetFieldIdName(fieldIdName);
        // The lock settings and the data set are in place before the interface is asked for, and
        // the state is set before it is opened.
        options.SetDataSet(&q);
        intf = options.DataIntf();
        intf->SetState(sBrowse);
        intf->Open();
    }
    int Rows()
    {
        TSqlQuery c;
        c.SetConnection(q.Connection());
        c.SetSQL("select count(*) as n from stacje");
        c.Open();
        return c.FieldByName("N")->AsInteger();
    }
};

struct LocalLocks : StationsDb {
    TComponent owner;
    TDBLockManager* manager = nullptr;
    void SetUp() override
    {
        StationsDb::SetUp();
        manager = new TDBLockManager(&owner);
        // A local manager keeps the locks itself, so these tests need no server.
        manager->Local = true;
        manager->SetUser(U("anna"));
        manager->SetActive(true);
    }
};

} // namespace

TEST_F(LocalLocks, EditLocksTheRecordUntilSavedOrCancelled)
{
    Side side(*this, manager);
    side.q.Locate("ID", 2);
    EXPECT_FALSE(side.intf->GetReadOnly());
    // Only the lock is taken here; the data set stays in browse state until Edit() is called
    // below, the part the grid plays in the window.
    side.intf->StartOfEdit();
    EXPECT_TRUE(manager->ActiveTransaction());
    EXPECT_EQ(side.q.State(), dsBrowse) << "the grid's editor puts the data set into edit state";
    side.q.Edit();
    side.q.FieldByName("NAZWA")->SetAsString("Warszawa Centralna");
    side.intf->EditSave();
    EXPECT_FALSE(manager->ActiveTransaction()) << "saving ends the lock transaction";
    // Taking the lock directly is the probe: it succeeds only if the record is free. It must be
    // given back at once, since the probe's own lock would refuse the next edit.
    EXPECT_EQ(manager->LockRecord("STACJE", 2, false), lrOk) << "and frees the record";
    ASSERT_EQ(manager->UnlockRecord("STACJE", 2, false), lrOk);
    side.intf->StartOfEdit();
    side.intf->EditCancel();
    EXPECT_FALSE(manager->ActiveTransaction());

    // a record held outside the notepad (locks are exclusive, even for their holder)
    ASSERT_EQ(manager->LockRecord("STACJE", 2, false), lrOk);
    EXPECT_EQ(Message([&] { side.intf->StartOfEdit(); }),
              "ELockException: Nie można wykonać żądanej operacji. Rekord jest zablokowany przez: anna");
    EXPECT_FALSE(manager->ActiveTransaction()) << "a refused lock leaves no transaction behind";
    // Deleting a locked record is refused with another exception class than editing it, although
    // both messages name the holder.
    EXPECT_EQ(Message([&] { side.intf->DeleteRecord(); }),
              "HbException: Rekordu nie można usunąć, gdyż jest zablokowany przez anna.");
    EXPECT_EQ(side.Rows(), 4);
    EXPECT_FALSE(manager->ActiveTransaction());
}

TEST_F(LocalLocks, TheLockIdComesFromTheLockFieldOrTheRowId)
{
    // the lock field names another record than the row id would
    conn.ExecSQL("UPDATE stacje SET kod = '3' WHERE id = 1");
    ASSERT_EQ(manager->LockRecord("STACJE", 3, false), lrOk);
    // Both sides stand on record 1, whose KOD is now '3'. The first takes its lock id from KOD and
    // meets the lock held on 3; the second takes the row's ID, 1, which is free.
    Side byField(*this, manager, "KOD"), byRow(*this, manager);
    EXPECT_TRUE(Message([&] { byField.intf->StartOfEdit(); }).startsWith("ELockException")) << "locks 3";
    byRow.intf->StartOfEdit(); // locks 1
    byRow.intf->EditCancel();
}

TEST_F(LocalLocks, DeleteResults)
{
    Side side(*this, manager);
    side.q.Locate("ID", 4);
    side.intf->DeleteRecord();
    EXPECT_EQ(side.Rows(), 3) << "granted: deleted";
    EXPECT_FALSE(manager->ActiveTransaction());

    // a record another session marked deleted: result 3, nothing deleted
    side.q.Locate("ID", 3);
    // Marks the record only in the lock manager; its row is still in the table. The 3 in the
    // message below is the manager's result code and matches the record's ID by chance.
    ASSERT_EQ(manager->DeleteRecord("STACJE", 3), lrOk);
    const QString m = Message([&] { side.intf->DeleteRecord(); });
    EXPECT_EQ(m, "ELockException: Rekordu nie można usunąć: serwer blokowania zwrócił kod: 3.");
    EXPECT_EQ(side.Rows(), 3);
    EXPECT_EQ(side.q.FieldByName("ID")->AsInteger(), 3);
    EXPECT_FALSE(manager->ActiveTransaction());
}

TEST_F(LocalLocks, WithoutAManagerNothingCanBeChanged)
{
    Side side(*this, nullptr);
    EXPECT_TRUE(side.intf->GetReadOnly());
    // Runs the same check through both member functions, so editing and deleting must refuse with
    // the same words.
    for (auto op : {&IHbNotepadData::StartOfEdit, &IHbNotepadData::DeleteRecord}) {
        EXPECT_EQ(Message([&] { (side.intf.get()->*op)(); }),
                  "HbException: Program pracuje w trybie: Tylko do odczytu.");
    }
    EXPECT_EQ(side.Rows(), 4);
}

TEST_F(LocalLocks, TableRefreshesReachOnlyTheSameTableAndNotWhileEditing)
{
    Side side(*this, manager);
    struct Case {
        const char* name;
        QString table;
        THbNotepadDataState state;
        bool refreshed;
    };
    const Case cases[] = {
        {"another table", "WAGONY", sBrowse, false},
        {"the same table, any case", "stacje", sBrowse, true},
        {"the same table while editing", "STACJE", sEdit, false},
        {"the same table while adding", "STACJE", sInsert, false},
        {"the same table, chooser", "STACJE", sSelect, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        side.intf->SetState(c.state);
        // All the cases share one side, so the number of openings is compared with its value just
        // before the notice.
        const int opens = side.q.Opens;
        manager->RefreshTableLocal(nullptr, siForeign, c.table, 2);
        EXPECT_EQ(side.q.Opens - opens, c.refreshed ? 1 : 0);
    }
}

TEST_F(LocalLocks, ChangingTheManagerMovesTheReceiverAndAFreedManagerIsForgotten)
{
    Side side(*this, manager);
    auto* second = new TDBLockManager(&owner);
    second->Local = true;
    second->SetActive(true);
    // The data interface was obtained with the first manager, so the change has to reach an
    // interface already in use.
    side.options.LockProperties()->SetManager(second);
    auto* wrapper = dynamic_cast<THbNotepadLockManagerDataIntf*>(side.intf.get());
    EXPECT_EQ(wrapper->LockManager(), second);
    int opens = side.q.Opens;
    manager->RefreshTableLocal(nullptr, siForeign, "STACJE", 1);
    EXPECT_EQ(side.q.Opens, opens) << "the old manager no longer reaches it";
    second->RefreshTableLocal(nullptr, siForeign, "STACJE", 1);
    EXPECT_EQ(side.q.Opens, opens + 1);

    // Deleted while still assigned. The properties and the interface must both drop their
    // pointers, after which the data count as read-only, just as if no manager had been set.
    delete second;
    EXPECT_EQ(side.options.LockProperties()->Manager(), nullptr);
    EXPECT_EQ(wrapper->LockManager(), nullptr);
    EXPECT_TRUE(side.options.ReadOnly());
    EXPECT_TRUE(Message([&] { side.intf->StartOfEdit(); }).contains("Tylko do odczytu"));
}

// ---------------------------------------------------------------- lock server

struct ServerLocks : StationsDb {
    // Declared before the owner, so it is destroyed after it and outlives any manager the owner
    // still holds.
    FakeLockServer server;
    TComponent owner;
    TDBLockManager* Connect(const QString& login)
    {
        // Each call makes its own connection, so two logins act as two users. Address and user are
        // set before the manager is activated.
        auto* m = new TDBLockManager(&owner);
        m->HostName = QStringLiteral("127.0.0.1");
        m->PortNumber = server.Port();
        m->SetUser(U(login));
        m->SetActive(true);
        return m;
    }
    void SetUp() override
    {
        StationsDb::SetUp();
        EnsureLockTestApp();
        // A failed assertion in SetUp keeps the test body from running, so no test tries to
        // connect without a port.
        ASSERT_GT(server.Port(), 0);
    }
};

TEST_F(ServerLocks, ARecordHeldByAnotherUserCannotBeEditedOrDeleted)
{
    TDBLockManager* anna = Connect("anna");
    TDBLockManager* jan = Connect("jan");
    Side a(*this, anna), j(*this, jan);
    a.q.Locate("ID", 1);
    j.q.Locate("ID", 1);
    a.intf->StartOfEdit();
    EXPECT_EQ(Message([&] { j.intf->StartOfEdit(); }),
              "ELockException: Nie można wykonać żądanej operacji. Rekord jest zablokowany przez: anna");
    EXPECT_FALSE(jan->ActiveTransaction()) << "a refused lock leaves no transaction behind";
    EXPECT_EQ(Message([&] { j.intf->DeleteRecord(); }),
              "HbException: Rekordu nie można usunąć, gdyż jest zablokowany przez anna.");
    EXPECT_EQ(j.Rows(), 4);
    // Once anna cancels, jan can lock the same record, which shows that the lock is freed on the
    // server and not only in her manager.
    a.intf->EditCancel();
    j.intf->StartOfEdit();
    j.intf->EditCancel();
}

TEST_F(ServerLocks, ATableRefreshNoticeRefreshesTheNotepadOfThatTable)
{
    TDBLockManager* anna = Connect("anna");
    Side side(*this, anna);
    // The notice goes to connected clients, so the test first waits until the server has counted
    // this one.
    ASSERT_TRUE(PumpUntil([&] { return server.ClientCount() >= 1; }));
    const int opens = side.q.Opens;
    server.NotifyRefresh({QStringLiteral("WAGONY"), QStringLiteral("STACJE")});
    EXPECT_TRUE(PumpUntil([&] { return side.q.Opens == opens + 1; }));
    // The condition is never true, so this simply handles events for 100 ms and gives a second,
    // unwanted refresh time to show up.
    PumpUntil([] { return false; }, 100);
    EXPECT_EQ(side.q.Opens, opens + 1) << "the other table's notice refreshed nothing";
}
