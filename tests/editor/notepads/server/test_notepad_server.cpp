// Workstations sharing one notepad database on a real Firebird server: a
// change made on one reaches the others' open notepads at their next idle,
// the own change is not served back, a server that goes away is reported
// once and caught up with when it returns.
#include "NotepadServerEnv.h"
#include "programs/rv/RvProfileTest.h"

#include "editor/notepads/uDaneOdswiezanie.h"
#include "editor/notepads/udmDane.h"
#include "platform/db/FirebirdEmbedded.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlError>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>

using namespace fb_test;

namespace {

class NotepadServer : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "test_notepad_server";
        static char* argv[] = {name, nullptr};
        // made before the server, so it outlives it
        static QCoreApplication app(argc, argv);
    }
    void SetUp() override
    {
        if (!ServerStartError().isEmpty())
            GTEST_SKIP() << "no Firebird server: " << ServerStartError().toStdString();
        if (!Server().Running()) {
            const QString why = Server().Start();
            ASSERT_TRUE(why.isEmpty()) << why.toStdString();
        }
        Db = QStringLiteral("%1.fdb").arg(::testing::UnitTest::GetInstance()->current_test_info()->name());
        MakeServerNotepadDb(Db);
        if (HasFatalFailure())
            return;
        DefineServerLP(Db);
        WriteDbParams(Dir.filePath(QStringLiteral("DbParams.ini")), Db);
    }
    void TearDown() override
    {
        Other.reset();
        Data.reset();
        Dm.reset();
    }
    void OpenWorkstation()
    {
        Dm = std::make_unique<TdmDane>();
        Data.reset(Dm->GetDataSetCopy(QStringLiteral("adqNotatniki")));
        ASSERT_NE(Refresh(), nullptr) << "a server's database is not local";
        Refresh()->OnDataChanged = [this](const QString&, qint64 id, QChar) { Seen << id; };
    }
    TDataRefreshRemote* Refresh() { return dynamic_cast<TDataRefreshRemote*>(Dm->DataRefresh()); }
    bool Holds(const QString& name) { return Data->Locate(QStringLiteral("n_nazwa"), Variant(name)); }
    // Turns of the event loop and of the workstation's idle until the test holds.
    bool IdleUntil(const std::function<bool()>& done, int ms = 20000)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            Dm->Idle();
            if (done())
                return true;
        }
        return false;
    }
    // rvnotes as another workstation, over the same parameters file.
    QString Notes(const QStringList& args, int* rc = nullptr)
    {
        QProcess p;
        p.start(QStringLiteral(RVNOTES_EXE), QStringList{QStringLiteral("--params"), Dir.filePath(QStringLiteral("DbParams.ini"))} + args);
        EXPECT_TRUE(p.waitForFinished(60000));
        if (rc)
            *rc = p.exitCode();
        else
            EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    QString StoreElsewhere(const QString& name)
    {
        QFile sht(Dir.filePath(QStringLiteral("a.sht")));
        EXPECT_TRUE(sht.open(QIODevice::WriteOnly));
        sht.write("<Dokument/>");
        sht.close();
        return Notes({QStringLiteral("store"), QStringLiteral("--kind"), QStringLiteral("LP"), QStringLiteral("--name"),
                      name, sht.fileName()})
            .trimmed();
    }
    QTemporaryDir Dir;
    QString Db;
    std::unique_ptr<TdmDane> Dm;
    std::unique_ptr<TDataSet> Data;
    std::unique_ptr<TSqlConnection> Other;
    QList<qint64> Seen;
};

}  // namespace

TEST_F(NotepadServer, AnEntryStoredOnAnotherWorkstationReachesTheOpenNotepadAndTheOwnIsPassedOver)
{
    OpenWorkstation();
    ASSERT_FALSE(HasFatalFailure());
    // the own entry: logged, not served back
    Data->Append();
    Data->FieldByName(QStringLiteral("n_nazwa"))->SetAsString(QStringLiteral("Własny"));
    Data->FieldByName(QStringLiteral("n_doc_id"))->SetAsString(QStringLiteral("LP"));
    Data->Post();
    Dm->SaveToDataBase(Data.get());
    const qint64 id = StoreElsewhere(QStringLiteral("Nadawca Łódź Kaliska")).toLongLong();
    ASSERT_GT(id, 0);
    EXPECT_TRUE(IdleUntil([&] { return Holds(QStringLiteral("Nadawca Łódź Kaliska")); }))
        << "served: " << Seen.size();
    EXPECT_EQ(Seen, QList<qint64>({id}));
    EXPECT_EQ(Data->RecordCount(), 2);
    // the server and its event channel on the loopback address only
    const QStringList listening = Server().Listening();
    std::printf("firebird listens on %s\n", qPrintable(listening.join(QStringLiteral(", "))));
    for (const QString& l : listening)
        EXPECT_TRUE(l == QStringLiteral("127.0.0.1:%1").arg(Server().Port) ||
                    l == QStringLiteral("127.0.0.1:%1").arg(Server().AuxPort))
            << l.toStdString();
    EXPECT_TRUE(listening.contains(QStringLiteral("127.0.0.1:%1").arg(Server().Port)));
}

TEST_F(NotepadServer, AServerThatGoesAwayIsReportedOnceAndCaughtUpWithWhenItReturns)
{
    OpenWorkstation();
    ASSERT_FALSE(HasFatalFailure());
    const qint64 before = StoreElsewhere(QStringLiteral("Przed przerwą")).toLongLong();
    ASSERT_TRUE(IdleUntil([&] { return Holds(QStringLiteral("Przed przerwą")); }));
    Server().Stop();
    // the next idle finds the link gone
    Refresh()->Alert();
    int errors = 0;
    QString message;
    for (int i = 0; i < 5; ++i) {
        try {
            Dm->Idle();
        } catch (const Exception& e) {
            ++errors;
            message = e.Message();
        }
    }
    EXPECT_EQ(errors, 1) << message.toStdString();
    EXPECT_TRUE(message.startsWith(QStringLiteral("Podczas łączenia z bazą danych wystąpił błąd:\r"))) << message.toStdString();
    EXPECT_FALSE(Dm->Connected());
    EXPECT_TRUE(Holds(QStringLiteral("Przed przerwą")));  // what was read stays
    // back again; another workstation writes meanwhile
    ASSERT_TRUE(Server().Start().isEmpty());
    const qint64 during = StoreElsewhere(QStringLiteral("W czasie przerwy")).toLongLong();
    // the next use of the notepad connects again and catches up
    std::unique_ptr<TDataSet> again(Dm->GetDataSetCopy(QStringLiteral("adqNotatniki")));
    EXPECT_TRUE(Dm->Connected());
    EXPECT_TRUE(Holds(QStringLiteral("W czasie przerwy")));
    EXPECT_EQ(Seen, QList<qint64>({before, during}));
}

// ---------------------------------------------------------------- rv

namespace {

// rv as a workstation of the office: its profile's DbParams.ini names the
// database on the server (owner-only, with the account's password).
class RvNotepadServer : public RvProfileTest {
protected:
    void SetUp() override
    {
        if (!ServerStartError().isEmpty())
            GTEST_SKIP() << "no Firebird server: " << ServerStartError().toStdString();
        if (!Server().Running()) {
            ASSERT_TRUE(Server().Start().isEmpty());
        }
        PrepareProfile(QString(), true);
        if (IsSkipped() || HasFatalFailure())
            return;
        DbName = QStringLiteral("rv-%1.fdb").arg(::testing::UnitTest::GetInstance()->current_test_info()->name());
        MakeServerNotepadDb(DbName);
        WriteDbParams(Profile() + QStringLiteral("/DbParams.ini"), DbName);
    }
    QString Store(const QString& name)
    {
        QFile sht(Dir.filePath(QStringLiteral("wpis.sht")));
        EXPECT_TRUE(sht.open(QIODevice::WriteOnly));
        sht.write("<Dokument/>");
        sht.close();
        QProcess p;
        p.start(QStringLiteral(RVNOTES_EXE), {QStringLiteral("--params"), Profile() + QStringLiteral("/DbParams.ini"),
                                              QStringLiteral("store"), QStringLiteral("--kind"), QStringLiteral("LP"),
                                              QStringLiteral("--name"), name, sht.fileName()});
        EXPECT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }
    // Edycja > Wzór dokumentu... in the sample note's window: the notepad
    // of LP notes.
    void OpenTemplates(TTmuxSession& t)
    {
        t.Keys({"M-e"});
        ASSERT_TRUE(t.WaitFor(QStringLiteral("Wzór dokumentu..."))) << t.Screen().toStdString();
        t.Keys({"r"});
        ASSERT_TRUE(t.WaitFor(QStringLiteral("Wybór listu z notatnika"))) << t.Screen().toStdString() << Err().toStdString();
    }
    QString DbName;
};

}  // namespace

TEST_F(RvNotepadServer, AnEntryStoredElsewhereAppearsInTheOpenNotepadAndAServerGoneIsToldOnce)
{
    Store(QStringLiteral("Kowalski"));
    TTmuxSession t(QStringLiteral("carv-rvfbsrv"));
    StartRv(t);
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Alt+X Koniec"))) << t.Screen().toStdString() << Err().toStdString();
    OpenTemplates(t);
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Kowalski"))) << t.Screen().toStdString();
    // another workstation stores a note: it shows at rv's next idle turns
    Store(QStringLiteral("Nadawca Łódź Kaliska"));
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Nadawca Łódź Kaliska"))) << t.Screen().toStdString() << Err().toStdString();
    EXPECT_TRUE(t.Screen().contains(QStringLiteral("Kowalski")));
    t.Keys({"Escape"});
    ASSERT_TRUE(t.WaitUntil([](const QString& s) { return !s.contains(QStringLiteral("Wybór listu z notatnika")); }));

    // the server goes away while rv is open; a station typed into its
    // notepad cannot be stored
    Server().Stop();
    t.Keys({"M-t"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Stacje..."))) << t.Screen().toStdString();
    t.Keys({"s"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Edycja notatnika stacji"))) << t.Screen().toStdString() << Err().toStdString();
    t.Keys({"M-y"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("<Nowa pozycja>"))) << t.Screen().toStdString();
    t.Keys({"-l", "KAT"});
    t.Keys({"Enter"});
    t.Keys({"-l", "Katowice"});
    t.Keys({"M-k"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Notatnik został zmieniony. Czy zapisać"))) << t.Screen().toStdString();
    t.Keys({"Enter"});
    const QString lost = QStringLiteral("Podczas łączenia z bazą danych wystąpił błąd:");
    ASSERT_TRUE(t.WaitFor(lost)) << t.Screen().toStdString() << Err().toStdString();
    t.Keys({"Enter"});
    ASSERT_TRUE(t.WaitUntil([&](const QString& s) { return !s.contains(lost); })) << t.Screen().toStdString();
    // told once: the idle turns that follow stay quiet, the typed entry is kept
    QThread::msleep(1500);
    EXPECT_FALSE(t.Screen().contains(lost)) << t.Screen().toStdString();
    EXPECT_TRUE(t.Screen().contains(QStringLiteral("Edycja notatnika stacji"))) << t.Screen().toStdString();
    EXPECT_TRUE(t.Screen().contains(QStringLiteral("KAT"))) << t.Screen().toStdString();

    // the server back, another workstation wrote meanwhile: the next save
    // connects again, stores the station and catches up
    ASSERT_TRUE(Server().Start().isEmpty());
    Store(QStringLiteral("W czasie przerwy"));
    t.Keys({"M-k"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Notatnik został zmieniony. Czy zapisać"))) << t.Screen().toStdString();
    t.Keys({"Enter"});
    ASSERT_TRUE(t.WaitUntil([](const QString& s) { return !s.contains(QStringLiteral("Edycja notatnika stacji")); }))
        << t.Screen().toStdString() << Err().toStdString();
    EXPECT_FALSE(t.Screen().contains(lost)) << t.Screen().toStdString();
    OpenTemplates(t);
    ASSERT_TRUE(t.WaitFor(QStringLiteral("W czasie przerwy"))) << t.Screen().toStdString();
    t.Keys({"Escape"});
    ASSERT_TRUE(t.WaitUntil([](const QString& s) { return !s.contains(QStringLiteral("Wybór listu z notatnika")); }));
    auto server = OpenOnServer(DbName, true);
    EXPECT_EQ(SqlValue(*server, QStringLiteral("select count(*) from v_notatniki where n_doc_id = 'Not_Stacje'")).toInt(), 1);
    Quit(t);
}

// A workstation whose program also keeps local databases on the embedded
// engine (set up first) still reaches the server, and so do the programs
// it starts, which inherit the engine's settings.
TEST_F(NotepadServer, TheEmbeddedEngineSetUpFirstLeavesTheServerReachable)
{
    QTemporaryDir local;
    FirebirdEmbedded::CreateDatabase(local.filePath(QStringLiteral("lokalna.fdb")));
    OpenWorkstation();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(Dm->Connected());
    const QString id = StoreElsewhere(QStringLiteral("Z programu potomnego"));
    EXPECT_GT(id.toLongLong(), 0);
    EXPECT_TRUE(Notes({QStringLiteral("list"), QStringLiteral("--kind"), QStringLiteral("LP")})
                    .contains(id + QStringLiteral("\tZ programu potomnego")));
}
