// The SoftProTrain reader against a PostgreSQL 15 server of its own: made
// in a temporary folder (initdb and pg_ctl as the postgres user), on
// 127.0.0.1 and a free port, with the schema the reader's query reads, and
// stopped at the end. Skipped where there is no such server or user.

#include "editor/printing/forms/uRvWeightDataFactory.h"
#include "editor/printing/forms/uRvWeightDataSoftProTrain.h"
#include "platform/db/SqlQuery.h"
#include "platform/di/Container.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The trailing slash matters, because tool names such as initdb and pg_ctl are appended to this
// text directly.
const QString PgBin = QStringLiteral("/usr/lib/postgresql/15/bin/");
// initdb makes this user the superuser of the new server, and the tests write the same name into
// the credentials files that the reader logs in with.
const QString PgUser = QStringLiteral("wagowy");
const QString PgPassword = QStringLiteral("Haslo-Wagi-15");

// Hands the reader its database locations where the program would give folders. The other three
// folders stay empty.
class TPgFolders : public TInterfacedObject, public virtual IRvOpcjeSciezki {
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TPgFolders(const QString& main, const QString& extra) : Main(main), Extra(extra) {}
    // The main scale's location, which the reader takes for waga 0; waga 1 takes
    // FolderBazaDanych2.
    QString FolderBazaDanych1() override { return Main; }
    QString FolderBazaDanych2() override { return Extra; }
    QString FolderDokumenty() override { return QString(); }
    QString FolderEksporty() override { return QString(); }
    QString FolderWydruki() override { return QString(); }
    QString Main, Extra;
};

// A port of 127.0.0.1 nothing listens on now.
int FreePort()
{
    // The address keeps port 0, so bind lets the system choose a free port and getsockname reads
    // back which one it was.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    int port = 0;
    if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0
        && getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    // The socket has to be released before the server starts, since the server binds the same port
    // itself.
    if (fd >= 0)
        close(fd);
    // Still 0 when the socket, the bind or the name lookup failed.
    return port;
}

// Runs one command to its end and returns its exit code, or -1 when it could not be started or
// took longer than 60 seconds.
int RunAs(const QStringList& command)
{
    QProcess p;
    // Error output joins normal output, so the single readAll below reports both.
    p.setProcessChannelMode(QProcess::MergedChannels);
    // The postgres user may not enter the test's own folder.
    p.setWorkingDirectory(QDir::rootPath());
    // initdb and pg_ctl refuse to work as root, so root switches to the postgres user; any other
    // user runs the command as itself.
    if (getuid() == 0)
        p.start(QStringLiteral("runuser"), QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--")} + command);
    else
        p.start(command.first(), command.mid(1));
    if (!p.waitForFinished(60000))
        return -1;
    if (p.exitCode() != 0)
        std::fprintf(stderr, "%s: %s\n", qPrintable(command.first()), p.readAll().constData());
    return p.exitCode();
}

// One server serves the whole suite through the static members, while the profile folder and the
// collection are new for each test. SetUp skips a test when Started was not reached.
class weigh_pg : public ::testing::Test {
protected:
    // Starting a cluster is slow, so it is done once. Each early return leaves Started false,
    // which turns the tests into skips instead of failures.
    static void SetUpTestSuite()
    {
        if (!QFile::exists(PgBin + QStringLiteral("initdb")))
            return;
        // The short path counts, because the folder also holds the server's Unix socket and such
        // socket paths are limited to about a hundred characters.
        Dir = new QTemporaryDir(QStringLiteral("/tmp/weigh_pg-XXXXXX"));
        // QTemporaryDir gives access to the owner alone. When the test runs as root, the postgres
        // user must also enter the folder and create the data directory in it.
        QFile::setPermissions(Dir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                               | QFile::WriteOther | QFile::ExeOther);
        const QString pw = Dir->filePath(QStringLiteral("pw"));
        QFile f(pw);
        f.open(QIODevice::WriteOnly);
        f.write(PgPassword.toUtf8());
        f.close();
        // initdb reads this file, possibly as the postgres user, hence the read right for others.
        f.setPermissions(QFile::ReadOwner | QFile::ReadOther);
        Port = FreePort();
        const QString data = Dir->filePath(QStringLiteral("data"));
        // The scram-sha-256 method makes the server check passwords on local connections too; with
        // trust the wrong password in EachScaleTakesItsOwnCredentials would be accepted. UTF8 is
        // needed for the Polish letters in the rows.
        if (RunAs({PgBin + QStringLiteral("initdb"), QStringLiteral("-D"), data, QStringLiteral("-U"), PgUser,
                   QStringLiteral("--pwfile=") + pw, QStringLiteral("-A"), QStringLiteral("scram-sha-256"),
                   QStringLiteral("-E"), QStringLiteral("UTF8")})
            != 0)
            return;
        // With -w the call returns once the server accepts connections, so the connection below
        // needs no retry. The -k option puts the Unix socket into the temporary folder, as the
        // default directory may not be writable for this user.
        if (RunAs({PgBin + QStringLiteral("pg_ctl"), QStringLiteral("-D"), data, QStringLiteral("-w"), QStringLiteral("-l"),
                   Dir->filePath(QStringLiteral("log")), QStringLiteral("-o"),
                   QStringLiteral("-p %1 -k %2 -c listen_addresses=127.0.0.1").arg(Port).arg(Dir->path()),
                   QStringLiteral("start")})
            != 0)
            return;
        // Set before the schema is made, so TearDownTestSuite stops the server whatever happens to
        // the statements below.
        Started = true;
        // The spt database does not exist yet, so the first connection goes to postgres, which
        // initdb creates.
        TSqlConnection admin;
        admin.DriverName = QStringLiteral("PG");
        admin.Server = QStringLiteral("127.0.0.1");
        admin.Port = Port;
        admin.Database = QStringLiteral("postgres");
        admin.UserName = PgUser;
        admin.Password = PgPassword;
        admin.Open();
        // The query is a temporary and is gone at the end of the statement, before the connection
        // it uses is closed.
        QSqlQuery(admin.Db()).exec(QStringLiteral("create database spt"));
        admin.Close();
        // A PostgreSQL session cannot change its database, so the tables need a second connection.
        TSqlConnection c;
        c.DriverName = QStringLiteral("PG");
        c.Server = QStringLiteral("127.0.0.1");
        c.Port = Port;
        c.Database = QStringLiteral("spt");
        c.UserName = PgUser;
        c.Password = PgPassword;
        c.Open();
        // The four trains lie around the period of 1 to 6 March: 1 and 2 fall inside it, 3 is one
        // second too late and 4 one minute too early. Train 2 has two wagons, which makes three
        // rows in the period, and its wagon with waz_lpsklad 1 is inserted last so that insertion
        // order cannot pass for the right order.
        for (const char* sql : {
                 "create table sklad (id_skl int primary key, skl_datazak timestamp, skl_kwitnr text, skl_nazwa text)",
                 "create table wagon (id_wag int primary key, wag_nr text, wag_tarabel numeric, wag_grobc numeric)",
                 "create table towar (id_tow int primary key, tow_nazwa text)",
                 "create table odbiorca (id_odb int primary key, odb_nazwa text)",
                 "create table wazkol (id_skl int, id_wag int, id_tow int, id_odb int, tara_belka numeric, "
                 "waz_brutto numeric, waz_tarafak numeric, waz_data1 timestamp, waz_data2 timestamp, waz_error int, "
                 "waz_netto numeric, waz_lpsklad int, waz_typ int, waz_status int)",
                 "insert into sklad values (1, '2024-03-01 08:00', 'K1', 'SKLAD1'), (2, '2024-03-06 23:30', 'K2', "
                 "'SKLAD2'), (3, '2024-03-07 00:00:01', 'K3', 'SKLAD3'), (4, '2024-02-29 23:59', 'K4', 'SKLAD4')",
                 "insert into wagon values (1, '315153501234', 23.5, 60.0), (2, '215153504567', 21.0, 40.0)",
                 "insert into towar values (1, 'Węgiel kamienny')",
                 "insert into odbiorca values (1, 'Huta')",
                 "insert into wazkol values (2, 2, 1, null, 0, 21, 0, '2024-03-06 23:35', null, 0, 0, 2, 1, 0),"
                 " (2, 1, 1, 1, 0, 80, 24.0004, '2024-03-06 23:31', '2024-03-06 23:40', 0, 55.9996, 1, 1, 0),"
                 " (1, 1, 1, 1, 0, 80, 24.1, '2024-03-01 08:10', null, 0, 55.9, 1, 1, 0),"
                 " (3, 1, 1, 1, 0, 80, 24.1, '2024-03-07 00:10', null, 0, 55.9, 1, 1, 0),"
                 " (4, 1, 1, 1, 0, 80, 24.1, '2024-02-29 23:59', null, 0, 55.9, 1, 1, 0)"})
        {
            QSqlQuery q(c.Db());
            // A failed statement is printed and the loop goes on; the tests then fail on the rows
            // they miss.
            if (!q.exec(QString::fromUtf8(sql)))
                std::fprintf(stderr, "%s: %s\n", sql, qPrintable(q.lastError().text()));
        }
        c.Close();
    }
    static void TearDownTestSuite()
    {
        // A reader may have left its connection open. The fast mode cuts such sessions off instead
        // of waiting for them, and -w holds the folder's removal back until the server has ended.
        if (Started)
            RunAs({PgBin + QStringLiteral("pg_ctl"), QStringLiteral("-D"), Dir->filePath(QStringLiteral("data")),
                   QStringLiteral("-m"), QStringLiteral("fast"), QStringLiteral("-w"), QStringLiteral("stop")});
        delete Dir;
        Dir = nullptr;
    }
    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp, so no profile exists in a skipped test.
        if (!Started)
            GTEST_SKIP() << "no PostgreSQL 15 server could be started";
        Profile = std::make_unique<QTemporaryDir>();
    }
    // Scale n's credentials file in the profile folder.
    void Credentials(int n, const QString& user, const QString& password)
    {
        // File numbers start at 1 and waga at 0, so the reader for waga 0 looks for file 1.
        QFile f(QDir(Profile->path()).filePath(SWeightCredentialsFile.arg(n)));
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("{\"UserName\": \"%1\", \"PasswordPlain\": \"%2\"}").arg(user, password).toUtf8());
    }
    // Builds a reader that puts its rows into Col. The period is passed with its last day first: 6
    // March, then 1 March.
    IPtr<TRvWeightDataReadSoftTrainPro> Reader(int waga, const QString& main, const QString& extra)
    {
        IPtr<IRvWeightDataReadOptions> opt(
            new TRvWeightDataReadOptions(false, waga, EncodeDate(2024, 3, 6), EncodeDate(2024, 3, 1)));
        // The lambda keeps a copy of the path, so it does not depend on the fixture when the
        // reader asks for credentials.
        const QString profile = Profile->path();
        return IPtr<TRvWeightDataReadSoftTrainPro>(new TRvWeightDataReadSoftTrainPro(
            IPtr<IRvWeightData>(new TRvWeightData(&Col)), opt, nullptr, IPtr<IRvOpcjeSciezki>(new TPgFolders(main, extra)),
            [profile] { return IPtr<IRvWeightDataCredentials>(new TRvWeightDataCredentials(profile)); }));
    }
    // Server, port and database in one text, ended by a backslash as a folder would be.
    QString Location() const { return QStringLiteral("127.0.0.1:%1/spt\\").arg(Port); }

    static inline QTemporaryDir* Dir = nullptr;
    static inline int Port = 0;
    static inline bool Started = false;
    std::unique_ptr<QTemporaryDir> Profile;
    // The reader gets this by address, so it has to outlive the readers, which are locals of the
    // tests.
    TSchenckCol Col;
};

TEST_F(weigh_pg, ThePeriodsCompositionsNewestFirst)
{
    Credentials(1, PgUser, PgPassword);
    IPtr<TRvWeightDataReadSoftTrainPro> reader = Reader(0, Location(), QString());
    reader->Execute();
    // 23:30 on the last day is in; the next day's first second and the day before the period are not.
    ASSERT_EQ(Col.GetCount(), 3);
    const TRvWeightDataRec* a = Col.Row(0);
    EXPECT_EQ(a->Sklad, QStringLiteral("SKLAD2"));
    EXPECT_EQ(a->WagonNumer(), QStringLiteral("315153501234"));
    // The weighed tare 24.0004 is shown with two decimals; the wagon's own 23.5 would show if the
    // beam's tare were taken.
    EXPECT_EQ(a->Tara, QStringLiteral(" 24,00"));
    // The net mass is stored as 55.9996 tonnes, which is 55999.6 kg and is rounded, not cut, to
    // 56000.
    EXPECT_EQ(a->MasaNetto(), 56000);
    EXPECT_EQ(a->DataWaz, QStringLiteral("2024-03-06"));
    // The second weighing's time, 23:40, wins over the first one's 23:31. The next row has no
    // second time and shows the first.
    EXPECT_EQ(a->CzasWaz, QStringLiteral("23:40:00"));
    EXPECT_EQ(a->GranicaObc(), QStringLiteral("  60,0"));
    EXPECT_EQ(a->NHMNumer(), QStringLiteral("Węgiel"));
    EXPECT_EQ(a->Napis.mid(59, 6), QStringLiteral("Huta  "));
    EXPECT_TRUE(a->Ladow);
    // No weighed tare: the beam's; net 0: empty.
    const TRvWeightDataRec* b = Col.Row(1);
    EXPECT_EQ(b->Tara, QStringLiteral(" 21,00"));
    EXPECT_TRUE(b->Prozny);
    EXPECT_EQ(b->CzasWaz, QStringLiteral("23:35:00"));
    EXPECT_EQ(b->WagonOsie(), QStringLiteral(" 2"));
    EXPECT_EQ(Col.Row(2)->Sklad, QStringLiteral("SKLAD1"));
    // The connection stays open for the next read.
    Col.FreeAll();
    reader->Execute();
    EXPECT_EQ(Col.GetCount(), 3);
}

TEST_F(weigh_pg, EachScaleTakesItsOwnCredentials)
{
    // Only scale 2 has a file: the main scale has no login and fails.
    Credentials(2, PgUser, PgPassword);
    // Both locations are valid here, so the failure can come from the missing login alone.
    EXPECT_THROW(Reader(0, Location(), Location())->Execute(), EDatabaseError);
    EXPECT_EQ(Col.GetCount(), 0);
    // The main location is empty, which shows that waga 1 uses the second folder together with
    // credentials file 2.
    Reader(1, QString(), Location())->Execute();
    EXPECT_EQ(Col.GetCount(), 3);
    // A wrong password: the driver's error.
    Credentials(1, PgUser, QStringLiteral("zle"));
    EXPECT_THROW(Reader(0, Location(), QString())->Execute(), EDatabaseError);
}

// The program's registration enters the reader under its kind.
TEST_F(weigh_pg, TheRegistryKnowsTheKind)
{
    RegisterRvWeightDataReaders();
    EXPECT_TRUE(ServiceLocator::GetService<IRvAppWeightDataReadersRegistry>()->Supports(wkSoftProTrain));
}

}  // namespace
