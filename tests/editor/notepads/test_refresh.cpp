// Refresh between workstations: log rows of other connections reach the
// open notepad data sets at idle, own rows are passed over, notifications
// are counted and served once, a reconnect catches up.
#include "NotepadDbEnv.h"

#include "editor/notepads/uDaneOdswiezanie.h"
#include "editor/notepads/uDataRefreshProcess.h"
#include "framework/HbAppFrameworkIntf.h"
#include "platform/di/Container.h"
#include "editor/notepads/udmDane.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlError>

namespace {

// Two connections share one database: dm is the workstation under test and other plays a second
// one. A test writes through other, calls Alert in place of a database notification and then Idle,
// which serves it; seen and data show what arrived.
struct TRefreshFixture : ::testing::Test {
    QTemporaryDir dir;
    QString db;
    std::unique_ptr<TdmDane> dm;
    std::unique_ptr<TDataSet> data;
    std::unique_ptr<TSqlConnection> other;
    QList<qint64> seen;
    void SetUp() override
    {
        db = MakeNotepadDb(dir, "rv-v5.sql");
        DefineLP(db, {QStringLiteral("Protocol=TCPIP")});
        dm = std::make_unique<TdmDane>();
        data.reset(dm->GetDataSetCopy(QStringLiteral("adqNotatniki")));
        // Collects the ids in the order they are served; the tests compare the whole list, so an
        // extra or repeated id fails them.
        Refresh()->OnDataChanged = [this](const QString&, qint64 id, QChar) { seen << id; };
        other = OpenSysdba(db);
    }
    void TearDown() override
    {
        // The copied data set goes before the data module it came from.
        data.reset();
        dm.reset();
    }
    // Gives null if the module's refresh service is of another class; the first test checks for
    // that.
    TDataRefreshRemote* Refresh() { return dynamic_cast<TDataRefreshRemote*>(dm->DataRefresh()); }
    qint64 OtherInsert(const QString& name)
    {
        QSqlQuery q(other->Db());
        EXPECT_TRUE(q.prepare(QStringLiteral("insert into v_notatniki (n_nazwa, n_dane, n_doc_id) values (?, ?, 'LP')")));
        q.addBindValue(name);
        q.addBindValue(QByteArray("<d/>"));
        EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
        // The highest id is the new row's as long as nobody else inserts in between, which holds
        // because the tests insert one row at a time.
        return SqlValue(*other, QStringLiteral("select max(n_id) from t_notatniki")).toLongLong();
    }
    // Asks the open data set and not the database, so a stored row that the refresh has not
    // brought in gives false. Locate may move the cursor.
    bool Holds(const QString& name) { return data->Locate(QStringLiteral("n_nazwa"), Variant(name)); }
};

}  // namespace

TEST_F(TRefreshFixture, OwnRowsArePassedOverButAdvanceTheLastServedId)
{
    ASSERT_NE(Refresh(), nullptr);
    data->Append();
    data->FieldByName(QStringLiteral("n_nazwa"))->SetAsString(QStringLiteral("Własny"));
    data->FieldByName(QStringLiteral("n_doc_id"))->SetAsString(QStringLiteral("LP"));
    data->Post();
    // Saved through the module's own connection, so the log row of this insert counts as its own.
    dm->SaveToDataBase(data.get());
    const qint64 other1 = OtherInsert(QStringLiteral("Obcy"));
    Refresh()->Alert();
    dm->Idle();
    EXPECT_EQ(seen, QList<qint64>({other1}));
    // The last id moves past the own row too, although it was not reported, so the next run does
    // not read it again.
    EXPECT_EQ(Refresh()->LastLogId(), SqlValue(*other, QStringLiteral("select max(l_id) from t_log")).toLongLong());
    EXPECT_TRUE(Holds(QStringLiteral("Obcy")));
    // The own row was there from Append and the other came by the refresh; 2 means the own row was
    // not added twice.
    EXPECT_EQ(data->RecordCount(), 2);
}

TEST_F(TRefreshFixture, ThreeNotificationsAreServedByOneRunAndAnUpdateOfAnUnheldRowChangesNothing)
{
    const qint64 a = OtherInsert(QStringLiteral("A"));
    const qint64 b = OtherInsert(QStringLiteral("B"));
    for (int i = 0; i < 3; ++i)
        Refresh()->Alert();
    dm->Idle();
    dm->Idle();  // nothing new notified: no second run
    // Three alerts make one run, and the second Idle finds the counter at 0.
    EXPECT_EQ(Refresh()->ServedRuns(), 1);
    EXPECT_EQ(seen, QList<qint64>({a, b}));
    EXPECT_EQ(Refresh()->ChangeAlerted(), 0);

    // a rename elsewhere reaches the held row; a deleted row leaves
    QSqlQuery q(other->Db());
    ASSERT_TRUE(q.exec(QStringLiteral("update v_notatniki set n_nazwa = 'A2' where n_id = %1").arg(a)));
    ASSERT_TRUE(q.exec(QStringLiteral("update t_notatniki set n_skasowany = 1 where n_id = %1").arg(b)));
    ASSERT_TRUE(q.exec(QStringLiteral("update v_notatniki set n_nazwa = 'A3' where n_id = %1").arg(a)));
    // Announces b as updated after it was marked as deleted. Serving this row must not bring B
    // back, so one record is left at the end.
    ASSERT_TRUE(q.exec(QStringLiteral("insert into t_log (l_connection_id, l_tabela, l_tabela_id, l_operacja) "
                                      "values (0, 'T_NOTATNIKI', %1, 'U')").arg(b)));
    Refresh()->Alert();
    dm->Idle();
    // The row a was renamed twice before the refresh; the data set ends with the latest name.
    EXPECT_TRUE(Holds(QStringLiteral("A3")));
    EXPECT_FALSE(Holds(QStringLiteral("B")));
    EXPECT_EQ(data->RecordCount(), 1);
}

TEST_F(TRefreshFixture, AReconnectServesTheRowsWrittenMeanwhile)
{
    dm->OffLine();
    const qint64 a = OtherInsert(QStringLiteral("Przerwa"));
    dm->OnLine();
    // No Alert or Idle is called here: OnLine itself serves what was logged during the break.
    EXPECT_EQ(seen, QList<qint64>({a}));
    EXPECT_TRUE(Holds(QStringLiteral("Przerwa")));
}

TEST_F(TRefreshFixture, AnEntryStoredByAnotherProcessAppearsInTheOpenDataSet)
{
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name};
    // Qt keeps references to argc and argv, so both are declared before the application and
    // outlive it.
    QCoreApplication app(argc, argv);
    // the listener is registered again with the event loop present
    Refresh()->Register();
    QFile sht(dir.filePath(QStringLiteral("a.sht")));
    ASSERT_TRUE(sht.open(QIODevice::WriteOnly));
    sht.write("<d/>");
    // Closed so that the content is on disk before the other program reads it.
    sht.close();
    QProcess store;
    store.start(QStringLiteral(RVNOTES_EXE), {QStringLiteral("store"), QStringLiteral("--kind"), QStringLiteral("LP"),
                                              QStringLiteral("--name"), QStringLiteral("Kowalski"), sht.fileName(), db});
    ASSERT_TRUE(store.waitForFinished(30000));
    ASSERT_EQ(store.exitCode(), 0) << store.readAllStandardError().toStdString();
    // The program prints the id of the stored entry, which is compared with the id served below.
    const qint64 id = store.readAllStandardOutput().trimmed().toLongLong();
    QElapsedTimer t;
    t.start();
    // The notification arrives through the event loop, so events have to be pumped while waiting,
    // for 20 seconds at most.
    while (Refresh()->ChangeAlerted() == 0 && t.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_GT(Refresh()->ChangeAlerted(), 0);
    // The notification has just raised the counter; the rows are read in Idle.
    dm->Idle();
    EXPECT_EQ(seen, QList<qint64>({id}));
    EXPECT_TRUE(Holds(QStringLiteral("Kowalski")));
    // Released here because app is a local and is gone before TearDown runs; the resets there then
    // find nothing to do.
    data.reset();
    dm.reset();
}

TEST_F(TRefreshFixture, TheRefreshProcessFollowsItsActiveItems)
{
    RegisterDataRefreshProcessTypes();
    // Each case inserts a real row and then tells the process about it with the given table and
    // operation. In the first case 'I' on T_NOTATNIKI matches the item, so the row is held; with
    // 'U' the same row is not added.
    const struct {
        const char* name;
        const char* table;   // logged table
        const char* dataSet; // the item's data set
        bool active;
        char op;
        bool held;
    } cases[] = {
        {"an insert reaches the data set", "T_NOTATNIKI", "adqNotatniki", true, 'I', true},
        {"the table in another case", "t_notatniki", "ADQNOTATNIKI", true, 'I', true},
        {"an update of a row not held adds nothing", "T_NOTATNIKI", "adqNotatniki", true, 'U', false},
        {"a table no item names", "T_INNE", "adqNotatniki", true, 'I', false},
        {"an item naming a missing data set", "T_NOTATNIKI", "adqInne", true, 'I', false},
        {"an inactive item", "T_NOTATNIKI", "adqNotatniki", false, 'I', false},
        {"an unknown operation", "T_NOTATNIKI", "adqNotatniki", true, 'X', false},
    };
    int n = 0;
    for (const auto& c : cases) {
        // A new process for each case, so no item is carried over from the one before.
        IPtr<THbADDataRefreshProcess> p(new THbADDataRefreshProcess());
        THbDataRefreshItem* item = p->Options()->RefreshInfo()->Add();
        item->SetDataName(QStringLiteral("T_NOTATNIKI"));
        item->SetDataSetName(QString::fromLatin1(c.dataSet));
        item->SetDataIdFieldName(QStringLiteral("n_id"));
        item->SetActive(c.active);
        // A name of its own for each case, "Wiersz 1" to "Wiersz 7", so a row brought in earlier
        // cannot pass for this one.
        const QString name = QStringLiteral("Wiersz %1").arg(++n);
        const qint64 id = OtherInsert(name);
        IPtr<IConnectionInfo> info;
        ASSERT_TRUE(Supports<IConnectionInfo>(p->GetCustomData().get(), &info));
        info->SetConnection(dm->adcDane());
        // The process gets the module's data set while Holds looks in its copy, so a row added to
        // the one has to show in the other.
        info->SetDataSets({dm->adqNotatniki()});
        IPtr<IDataChangedInfo> changed;
        ASSERT_TRUE(Supports<IDataChangedInfo>(p->GetCustomData().get(), &changed));
        changed->SetDataName(QString::fromLatin1(c.table));
        changed->SetDataId(id);
        changed->SetOperation(QChar::fromLatin1(c.op));
        // Run directly, without Alert or Idle, so a row can reach the data set just through this
        // process.
        p->Execute();
        EXPECT_EQ(Holds(name), c.held) << c.name;
    }
}

TEST_F(TRefreshFixture, TheRepositoryConfigurationDecidesWhatIsRefreshed)
{
    RegisterDataRefreshProcessTypes();
    IPtr<THbADDataRefreshProcess> p = THbADDataRefreshProcess::Standard();
    EXPECT_EQ(p->Options()->RefreshInfo()->GetItems(0)->DisplayName(), QStringLiteral("T_NOTATNIKI=>adqNotatniki:n_id"));
    // Switched off before OptionsSet stores the options; the refresh reads its items from the
    // repository and not from p.
    p->Options()->RefreshInfo()->GetItems(0)->SetActive(false);
    IPtr<IHbObjectRepository> repo = ServiceLocator::GetService<IHbObjectRepository>();
    repo->OptionsSet(RvDataRefreshProcessPath, p.get(), {osoAllowCreate});
    const qint64 a = OtherInsert(QStringLiteral("Wyłączony"));
    Refresh()->Alert();
    dm->Idle();
    // Takes the switched-off item out again as soon as the refresh has run.
    repo->DeleteElement(RvDataRefreshProcessPath);
    EXPECT_EQ(seen, QList<qint64>({a}));  // served, but the item is off
    EXPECT_FALSE(Holds(QStringLiteral("Wyłączony")));
}
