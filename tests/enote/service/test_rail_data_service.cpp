// The rail-data service client: its settings from dbparams.ini, the local
// SQLite file (tables made when missing), the HTTP interface against the
// loopback fake, the where clauses it accepts, the DIUM station name
// finder and the rewording of the service's errors.
#include "FakeRailData.h"
#include "ProfileFolders.h"
#include "enote/service/HbELPPKPCargo.Registrations.h"
#include "enote/service/HbRailWayDataStationsModel.h"
#include "enote/service/uCommonRWD.h"
#include "enote/service/uDocument.Dictionaries.h"
#include "framework/HbExcept.h"
#include "platform/di/Container.h"
#include "platform/rtl/DateTime.h"
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

namespace {

TEST(RailDataSettings, SectionDIUMChoosesTheClient)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("dbparams.ini"));
    // A missing file and an empty section give the same defaults: the local client, port 911 and
    // no database. The protocol is matched without regard to case, as LOCAL shows.
    const struct {
        const char* section;  // nullptr: no file
        bool local;
        const char* server;
        const char* port;
        const char* database;
    } cases[] = {
        {nullptr, true, "", "911", ""},
        {"", true, "", "911", ""},
        {"Protocol=LOCAL\nDatabase=dium.sqlite\n", true, "", "911", "dium.sqlite"},
        {"Protocol=http\nServer=rwd.example\n", false, "rwd.example", "911", ""},
        {"Protocol=https\nServer=rwd\nPort=8443\n", false, "rwd", "8443", ""},
    };
    for (const auto& c : cases) {
        // Each case starts without the file of the case before, so a null section really means
        // that there is none.
        QFile::remove(ini);
        if (c.section) {
            ASSERT_TRUE(WriteDIUMParams(ini, c.section));
        }
        const TRWDClientSettings s = ReadRWDClientSettings(ini);
        EXPECT_EQ(s.Local(), c.local) << (c.section ? c.section : "no file");
        EXPECT_EQ(s.Server, QString::fromLatin1(c.server));
        EXPECT_EQ(s.Port, QString::fromLatin1(c.port));
        // A relative database name is resolved against the folder of the ini file, while an absent
        // one stays empty and isn't turned into the folder's path.
        EXPECT_EQ(s.Database, *c.database ? dir.filePath(QString::fromLatin1(c.database)) : QString());
        TProfileFolders profile(dir.path());
        // The client is made from the profile's folders, where the same dbparams.ini lies. The
        // profile is declared first, so it outlives the client in each round.
        IPtr<IHbRESTInternalClient> client = TRWDClientForSpring::Instance(&profile);
        // Which client was chosen shows only in the concrete class behind the interface, hence the
        // casts.
        if (c.local)
            EXPECT_NE(dynamic_cast<TRWDDataBaseClient*>(client.get()), nullptr);
        else if (auto* http = dynamic_cast<TRWDHttpClient*>(client.get()))
            EXPECT_EQ(http->ServerPort(), QString::fromLatin1(c.port));
        else
            ADD_FAILURE() << "not the HTTP client: " << c.section;
    }
}

TEST(RailDataClient, LocalClientWithoutDatabaseSaysSo)
{
    // An empty file name is accepted by the constructor; the error comes when the client is first
    // asked for.
    TRWDDataBaseClient client{QString()};
    try {
        client.GetClient();
        FAIL() << "no error";
    } catch (const HbException& e) {
        EXPECT_EQ(e.Message(), SRWDNoDatabase);
    }
}

// Returns the first column of every row, read over a connection of its own, so the tests see what
// is in the file and not what the client under test believes.
QStringList Names(const QString& file, const char* sql)
{
    QStringList out;
    // Qt keeps connections in one table by name; a unique name keeps this one from replacing a
    // connection already open.
    const QString name = QUuid::createUuid().toString();
    {
        // The inner block ends the life of the database handle and the query before
        // removeDatabase, which would otherwise complain that the connection is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        db.open();
        QSqlQuery q(db);
        q.exec(QString::fromLatin1(sql));
        while (q.next())
            out << q.value(0).toString();
    }
    QSqlDatabase::removeDatabase(name);
    return out;
}

TEST(RailDataClient, AMissingFileGetsTheTwoTablesAndTheirIndexes)
{
    RegisterHbRailWayDataStationsModelTypes();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("new.sqlite"));
    TRWDDataBaseClient client(file);
    int64_t id = -1;
    // This first use of the client creates the file and its tables. The lookup finds nothing
    // because the new country table has no rows.
    EXPECT_FALSE(client.GetClient()->OneFieldValue(TRWDKraj::StaticClass(), "Id",
                                                   FormatUTF8Args("%=?", {Variant("SymbolCyfr")}, {Variant("51")}), id));
    EXPECT_EQ(Names(file, "select name from sqlite_master where type='table' order by name"),
              QStringList({"DIUMStacja", "RWDKraj"}));
    EXPECT_EQ(Names(file, "select name from sqlite_master where type='index' order by name"),
              QStringList({"i_dst_data_od_do", "i_dst_numer_kraj_data_od_do", "i_dst_obj_id_data_od_do",
                           "i_kr_data_od_do", "i_kr_obj_id_data_od_do"}));
    // There is no sorting here: the columns come back in the order of the table's definition, so
    // the order is checked as well as the names.
    EXPECT_EQ(Names(file, "select name from pragma_table_info('DIUMStacja')"),
              QStringList({"ID", "DateFrom", "DateTo", "DateFromUT", "DateToUT", "ObjectId", "Aktywna", "Graniczna",
                           "GranicznaPotwierdzona", "GrupaRuchu", "KrajId", "Nazwa", "Numer", "ObliczeniaStacjaId",
                           "Strefa"}));
    // the shipped data file has the same columns as the client makes
    const QString shipped = dir.filePath(QStringLiteral("dium.sqlite"));
    // BuildDIUMDb returns an error text, so an empty string means that the database was built.
    ASSERT_EQ(BuildDIUMDb(shipped), QString());
    for (const char* table : {"RWDKraj", "DIUMStacja"}) {
        const QString sql = QStringLiteral("select name from pragma_table_info('%1')").arg(QLatin1String(table));
        EXPECT_EQ(Names(shipped, sql.toLatin1().constData()), Names(file, sql.toLatin1().constData())) << table;
    }
}

TEST(RailDataClient, WhereClausesAreTermsOverTheTableColumns)
{
    RegisterHbRailWayDataStationsModelTypes();
    const auto stations = TDIUMStacja::StaticClass();
    // The % marks are filled from the first list with column names and ready clause text, the ?
    // mark from the second list with a value. The date condition adds two terms, which with KrajId
    // and Graniczna makes the four counted below.
    const QList<TRWDCondition> ok = RWDParseWhere(
        stations, FormatUTF8Args("%=? and %=0 %", {Variant("krajid"), Variant("Graniczna"), Variant(QString::fromUtf8(RWDTemporalCondition(EncodeDate(2026, 1, 2))))},
                                 {Variant(qlonglong(7))}));
    ASSERT_EQ(ok.size(), 4);
    // The clause said krajid; the parser matches without regard to case and returns the column's
    // own spelling.
    EXPECT_EQ(ok[0].Field, QStringLiteral("KrajId"));
    EXPECT_EQ(ok[0].Value.ToInt64(), 7);
    EXPECT_EQ(ok[1].Value.ToInt64(), 0);
    // The period check takes two terms: a row counts when it begins on or before the day and ends
    // on or after it.
    EXPECT_EQ(ok[2].Field + ok[2].Op, QStringLiteral("DateFromUT<="));
    EXPECT_EQ(ok[3].Field + ok[3].Op, QStringLiteral("DateToUT>="));
    // 2 January 2026 at midnight in Unix seconds: 1767225600 for 1 January plus 86400 for one day.
    EXPECT_EQ(ok[3].Value.ToInt64(), 1767312000);
    // In turn: a second statement, a column the table doesn't have, an operator outside the
    // grammar, an or after a complete value, a missing value and a value that is never closed.
    for (const char* bad : {"Nazwa=1; drop table RWDKraj", "Haslo=1", "Nazwa like 'a%'", "Nazwa=:('x'):or 1=1",
                            "Nazwa=", "Nazwa=:(1 and KrajId=1"}) {
        EXPECT_THROW(RWDParseWhere(stations, bad), ESynException) << bad;
    }
    // An empty clause is valid and stands for no conditions, unlike the incomplete ones above.
    EXPECT_TRUE(RWDParseWhere(stations, "").isEmpty());
}

class DIUMNames : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        db = dir.filePath(QStringLiteral("dium.sqlite"));
        ASSERT_EQ(BuildDIUMDb(db), QString());
    }
    // Finder fills the global container, so it is emptied after each test lest the next one
    // resolve this test's profile.
    void TearDown() override { GlobalContainer().Clear(); }
    // The program's registrations over the profile's dbparams.ini.
    IPtr<IDIUMStationNameFinder> Finder(const QByteArray& section)
    {
        // A fatal assertion can't be used in a function that returns a value, so a failed write is
        // only recorded here. The file is written before the finder is resolved because its
        // settings decide which client is used.
        EXPECT_TRUE(WriteDIUMParams(dir.filePath(QStringLiteral("dbparams.ini")), section));
        TContainer& c = GlobalContainer();
        c.RegisterInstance<ICommonParametryPliki>(IPtr<ICommonParametryPliki>(new TProfileFolders(dir.path())));
        RegisterHbELPPKPCargoTypes();
        return c.Resolve<IDIUMStationNameFinder>();
    }
    QTemporaryDir dir;
    QString db;
};

struct TNameCase {
    const char* country;
    const char* number;
    bool found;
    const char* name;
};
// Both the local and the HTTP client must give these answers. The number with a quote inside has
// to reach the query as a plain value, so that it ends as no match and not as an error.
const TNameCase NameCases[] = {
    {"80", "800105", true, "Berlin Hbf"},
    {"80", "803155", true, "Frankfurt (Oder) Grenze"},  // a border station is named
    {"54", "541300", true, "Ostrava hlavní nádraží"},
    {"80", "800971", false, ""},  // its period ended in 2000
    {"80", "541300", false, ""},  // another country's number
    {"99", "800105", false, ""},  // no such country
    {"80", "80010'5", false, ""},
};

void ExpectNames(IDIUMStationNameFinder* finder)
{
    for (const auto& c : NameCases) {
        // The name is filled beforehand to show that a failed search empties it and doesn't leave
        // the caller with the previous text.
        QString name = QStringLiteral("stale");
        EXPECT_EQ(finder->FindNameByNumber(QString::fromLatin1(c.country), QString::fromLatin1(c.number), name, Date()),
                  c.found)
            << c.country << ' ' << c.number;
        EXPECT_EQ(name, QString::fromUtf8(c.name));
    }
}

TEST_F(DIUMNames, FromTheLocalDatabase)
{
    IPtr<IDIUMStationNameFinder> finder = Finder("Protocol=Local\nDatabase=dium.sqlite\n");
    ExpectNames(finder.get());
    // valid from tomorrow: not yet today
    {
        const QString name = QUuid::createUuid().toString();
        QSqlDatabase sql = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        sql.setDatabaseName(db);
        ASSERT_TRUE(sql.open());
        QSqlQuery q(sql);
        // KrajId 2 is the row that country number 80 leads to in this database, as the search by
        // 80 below confirms. The period starts tomorrow and ends far ahead, so only its start can
        // exclude the station today.
        ASSERT_TRUE(q.exec(QStringLiteral("insert into DIUMStacja (KrajId, Nazwa, Numer, Graniczna, DateFromUT, DateToUT) "
                                          "values (2, 'Jutro', '899999', 0, %1, 32503680000)")
                               .arg(SynDateTimeToUnixTime(TDateTime(Date() + 1)))));
        sql.close();
        // The handle still refers to the connection after close(), so it is replaced by an empty
        // one before the connection is removed.
        sql = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }
    QString found;
    EXPECT_FALSE(finder->FindNameByNumber(QStringLiteral("80"), QStringLiteral("899999"), found, Date()));
    // The same search one day later succeeds: the date passed in decides, not the current day.
    EXPECT_TRUE(finder->FindNameByNumber(QStringLiteral("80"), QStringLiteral("899999"), found, TDateTime(Date() + 1)));
    EXPECT_EQ(found, QStringLiteral("Jutro"));
}

TEST_F(DIUMNames, WithoutDatabaseNothingIsFound)
{
    IPtr<IDIUMStationNameFinder> finder = Finder("Protocol=local\n");
    QString name;
    // The client raises an error when no database is set; the finder must turn that into a plain
    // not found, since an exception here would fail the test.
    EXPECT_FALSE(finder->FindNameByNumber(QStringLiteral("80"), QStringLiteral("800105"), name, Date()));
}

TEST_F(DIUMNames, OverTheServiceHttpInterface)
{
    const QString log = dir.filePath(QStringLiteral("requests.log"));
    // The fake has to be running before Finder is called, because its port goes into the settings.
    // It serves the same database that the local test reads, which is why the same table of names
    // applies.
    TFakeRailData fake(db, log);
    ASSERT_GT(fake.Port(), 0);
    IPtr<IDIUMStationNameFinder> finder =
        Finder(QStringLiteral("Protocol=http\nServer=127.0.0.1\nPort=%1\n").arg(fake.Port()).toUtf8());
    ExpectNames(finder.get());
    // what went over the wire: read-only GETs under the root, values apart
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The log holds one JSON object per line, in the order of the requests. The first name case
    // makes the first two: the country number is turned into an ID, then the station is looked up.
    const QList<QByteArray> lines = f.readAll().split('\n');
    const QJsonObject first = QJsonDocument::fromJson(lines.at(0)).object();
    EXPECT_EQ(first.value("path").toString(), QStringLiteral("/root/RWDKraj"));
    EXPECT_EQ(first.value("query").toObject().value("select").toString(), QStringLiteral("ID"));
    // The condition travels as a list of column, operator and value, so 80 is never part of a
    // piece of SQL text.
    EXPECT_EQ(first.value("query").toObject().value("where").toString(), QStringLiteral("[[\"SymbolCyfr\",\"=\",\"80\"]]"));
    const QJsonObject second = QJsonDocument::fromJson(lines.at(1)).object();
    EXPECT_EQ(second.value("path").toString(), QStringLiteral("/root/DIUMStacja"));
    EXPECT_EQ(second.value("query").toObject().value("select").toString(), QStringLiteral("ID,Nazwa"));
}

TEST_F(DIUMNames, AnUnreachableServiceFindsNothing)
{
    IPtr<IDIUMStationNameFinder> finder = Finder("Protocol=http\nServer=127.0.0.1\nPort=1\n");
    QString name;
    // The failed connection ends as not found too, without an exception reaching the caller.
    EXPECT_FALSE(finder->FindNameByNumber(QStringLiteral("80"), QStringLiteral("800105"), name, Date()));
}

TEST(RailDataErrors, TheServiceJsonErrorIsReworded)
{
    // In the second case the key is in lower case, the text before the number differs and the
    // description keeps its inner brackets, so it runs to the last closing one. Another key, a
    // number that is missing or zero, no description in brackets or a second member leaves the
    // error alone.
    const struct {
        const char* cls;
        const char* message;
        const char* reworded;  // nullptr: passes unchanged
    } cases[] = {
        {"EWinHTTP", "Server not available {\"EWinHTTP\":\"error 503 (Baza danych niedostępna)\"}",
         "Podczas połączenia z usługą RWD wystąpił błąd: 503 komunikat:\r\rBaza danych niedostępna"},
        {"EWinHTTP", "{\"ewinhttp\":\"HTTP error 404 (Nie ma (takiej) tabeli)\"}",
         "Podczas połączenia z usługą RWD wystąpił błąd: 404 komunikat:\r\rNie ma (takiej) tabeli"},
        {"EWinHTTP", "Server not available {\"EOther\":\"error 503 (x)\"}", nullptr},
        {"EWinHTTP", "Server not available {\"EWinHTTP\":\"error x (x)\"}", nullptr},
        {"EWinHTTP", "Server not available {\"EWinHTTP\":\"error 0 (x)\"}", nullptr},
        {"EWinHTTP", "Server not available {\"EWinHTTP\":\"error 503 without description\"}", nullptr},
        {"EWinHTTP", "Server not available {\"EWinHTTP\":\"error 503 (x)\",\"b\":1}", nullptr},
        {"EWinHTTP", "Server not available (HTTP 502)", nullptr},
        {"EWinHTTP", "libcurl error 7 (Couldn't connect to server)", nullptr},
        {"ESynException", "{\"ESynException\":\"error 503 (x)\"}", nullptr},
    };
    for (const auto& c : cases) {
        // The pointer is to the base class but the object keeps its own type, which the rewriting
        // looks at: the last case has a fitting text in another exception class and must pass
        // unchanged.
        std::shared_ptr<Exception> e = qstrcmp(c.cls, "EWinHTTP") == 0
                                           ? std::shared_ptr<Exception>(new EWinHTTP(QString::fromUtf8(c.message)))
                                           : std::shared_ptr<Exception>(new ESynException(QString::fromUtf8(c.message)));
        // A null result means that the original error stands.
        std::shared_ptr<Exception> r = RWDServiceErrorRewrite(*e);
        if (!c.reworded)
            EXPECT_EQ(r, nullptr) << c.message;
        else if (!r)
            ADD_FAILURE() << "not reworded: " << c.message;
        else
            EXPECT_EQ(r->Message(), QString::fromUtf8(c.reworded));
    }
}

} // namespace

namespace {

// Answers the client refuses: each fails with its own error, never a crash.
TEST(RailDataHttp, AnswersOutOfTheProtocolAreRefused)
{
    RegisterHbRailWayDataStationsModelTypes();
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("dium.sqlite"));
    // The database itself is good, so a failure in the cases below can come only from the answer's
    // body.
    ASSERT_EQ(BuildDIUMDb(db), QString());
    const struct {
        const char* name;
        QByteArray body;
    } cases[] = {
        {"not JSON", "<html>"},
        {"an object", "{\"ID\":1}"},
        {"a row that is no object", "[1]"},
        {"nested deeper than rows", QByteArray(5000, '[') + QByteArray(5000, ']')},
        {"a name that is a list", "[{\"ID\":1,\"Nazwa\":[\"a\"]}]"},
        {"an id that is text", "[{\"ID\":\"jeden\",\"Nazwa\":\"a\"}]"},
    };
    for (const auto& c : cases) {
        const QString raw = dir.filePath(QStringLiteral("raw.json"));
        QFile f(raw);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.body);
        // Closing writes the buffered body to disk before the fake that will send it is started.
        f.close();
        TFakeRailData fake(db, dir.filePath(QStringLiteral("log")), QString(), raw);
        ASSERT_GT(fake.Port(), 0);
        // A new server and a new client for each case, so that nothing from a refused answer
        // carries over to the next.
        TRWDHttpClient client(QStringLiteral("127.0.0.1"), QString::number(fake.Port()));
        try {
            client.GetClient()->RetrieveList(TDIUMStacja::StaticClass(), "", "ID,Nazwa");
            // This records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const ESynException& e) {
            // Just ESynException is caught: an error of an unrelated type would escape the loop
            // and fail the test. The common beginning of the message is compared, since the rest
            // may differ from case to case.
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Niepoprawna odpowiedź usługi RWD"))) << c.name;
        }
    }
}

} // namespace
