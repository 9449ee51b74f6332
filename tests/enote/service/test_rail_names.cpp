// Names of the rail reference data through the program's registrations:
// the databases built from the SQL under data/, their definitions read from
// the profile's connection parameters by the preparation processes; NHM
// goods by their first 8 characters per language and day, WOT stations by
// their six-digit number, valid today.
#include "ProfileFolders.h"
#include "RailReferenceFixture.h"
#include "enote/service/HbELPPKPCargo.Registrations.h"
#include "enote/service/uDocument.Dictionaries.h"
#include "framework/HbADConnManagerIniFile.h"
#include "framework/HbRailDataWOT.h"
#include "platform/db/SqlQuery.h"
#include "platform/di/Container.h"
#include <QDate>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {


// Each test gets its own temporary folder, database file and container registrations, because
// gtest builds a new fixture object per test; rows deleted or tables renamed in one test do not
// reach the next. The services find the database through the dbparams.ini in that folder, while
// Exec opens the same file directly, which lets a test change rows behind a finder that has
// already cached them.
class RailNames : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal assertion in SetUp makes gtest skip the test body, so the tests may rely on the
        // folder, the database and the ini file being there.
        ASSERT_TRUE(dir.isValid());
        db = dir.filePath(QStringLiteral("rail.sqlite"));
        // An empty string back means success. The second call adds the NHM script to the same
        // file, so the goods and the stations share rail.sqlite.
        ASSERT_EQ(BuildRailReferenceDb(db), QString());
        ASSERT_EQ(BuildRailReferenceDb(db, QStringLiteral(RAIL_NHM_SQL)), QString());
        QFile ini(dir.filePath(QStringLiteral("dbparams.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[WOT]\nDriverId=SQLite\nDatabase=rail.sqlite\n[NHM]\nDriverId=SQLite\nDatabase=rail.sqlite\n");
        // Closing flushes the buffered text, so the definitions are on disk before a preparation
        // process looks for them.
        ini.close();
        // The definitions are held process-wide and outlive the fixture; one left by an earlier
        // test could still lead to that test's deleted folder.
        for (const char* n : {"WOT", "NHM"})
            THbConnectionDefs::Instance().Remove(QString::fromLatin1(n));
        // what the print program registers before these services
        GlobalContainer().RegisterInstance<ICommonParametryPliki>(IPtr<ICommonParametryPliki>(new TProfileFolders(dir.path())));
        RegisterHbADConnManagerIniFile();
        RegisterHbELPPKPCargoTypes();
    }
    // Runs before the fixture's members are destroyed, so the registered services are dropped
    // while dir still exists, and the next SetUp registers into an empty container.
    void TearDown() override { GlobalContainer().Clear(); }
    // Works over a short-lived connection of its own, by path and not by the names WOT or NHM, so
    // it does not depend on the definitions having been prepared.
    void Exec(const QString& sql, const QList<Variant>& params = {})
    {
        TSqlConnection c;
        c.DriverName = QStringLiteral("SQLite");
        c.Database = db;
        c.ExecSQL(sql, params);
    }
    QTemporaryDir dir;
    QString db;
};

// ISO text has the same form as the literal dates in the inserts, and such text sorts in date
// order. On 2024-03-07, Day(-1) gives 2024-03-06.
QString Day(int fromToday) { return QDate::currentDate().addDays(fromToday).toString(Qt::ISODate); }

} // namespace

TEST_F(RailNames, NhmGoodsByTheirFirstEightCharactersPerLanguageAndDay)
{
    IPtr<INHMNameFinder> finder = GlobalContainer().Resolve<INHMNameFinder>();
    // SetClock is called through the class behind the interface, so the registration has to yield
    // a TNHMNameFinder. The raw pointer only borrows; finder keeps the object alive.
    auto* concrete = dynamic_cast<TNHMNameFinder*>(finder.get());
    ASSERT_NE(concrete, nullptr);
    TDateTime today = EncodeDate(2024, 3, 7);
    // The lambda captures today by reference: assigning a later date to the variable moves the
    // finder's clock, and the variable must stay alive while lookups are made.
    concrete->SetClock([&today] { return today; });
    const struct {
        const char* number;
        int language;
        bool found;
        const char* name;
    } cases[] = {
        {"0101100099", 1, true, "Konie"},   // a longer code: its first 8
        {"01011000", 2, true, "Pferde"},    // the same code in another language
        {"01011000", 5, true, "Лошади"},
        {"10011100", 5, false, ""},
        {"990500", 1, true, "Kontener pusty"},  // six characters: unchanged
        {"44011000", 1, false, ""},             // no longer valid
        {"0101", 1, false, ""},
    };
    for (const auto& c : cases) {
        // Starting from a question mark proves that a miss empties the name and does not leave it
        // as it was.
        QString name = QStringLiteral("?");
        EXPECT_EQ(finder->FindNameByNumber(QString::fromLatin1(c.number), name, c.language), c.found) << c.number;
        EXPECT_EQ(name, QString::fromUtf8(c.name)) << c.number << " " << c.language;
    }
    // cached per code and language for the day: both languages answer from
    // the cache after the rows are gone, a new day reads again
    Exec(QStringLiteral("delete from t_dane_nhm where nhm_numer = '01011000'"));
    QString name;
    // The table asked for language 1 only through 0101100099, so the answer kept for that longer
    // code has to serve its first eight characters too.
    EXPECT_TRUE(finder->FindNameByNumber(QStringLiteral("01011000"), name, 1));
    EXPECT_TRUE(finder->FindNameByNumber(QStringLiteral("01011000"), name, 2));
    EXPECT_EQ(name, QStringLiteral("Pferde"));
    today = EncodeDate(2024, 3, 8);
    // The name still holds Pferde from the previous call; the fresh read finds no row and has to
    // empty it.
    EXPECT_FALSE(finder->FindNameByNumber(QStringLiteral("01011000"), name, 1));
    EXPECT_TRUE(name.isEmpty());
}

TEST_F(RailNames, WotStationsBySixDigitsValidToday)
{
    // The three rows must be in place before the first lookup, since the finder keeps what it has
    // loaded. Their limits follow the real current date, as this finder is given no clock.
    Exec(QStringLiteral("insert into T_STACJE values (7, '80010', 'Do dziś', '2000-01-01', :do, 1)"), {Variant(Day(0))});
    Exec(QStringLiteral("insert into T_STACJE values (8, '80020', 'Do wczoraj', '2000-01-01', :do, 1)"),
         {Variant(Day(-1))});
    Exec(QStringLiteral("insert into T_STACJE values (9, '80030', 'Od jutra', :od, '2999-12-31', 1)"), {Variant(Day(1))});
    IPtr<IWOTStationNameFinder> finder = GlobalContainer().Resolve<IWOTStationNameFinder>();
    const struct {
        const char* number;
        bool found;
        const char* name;
    } cases[] = {
        {"12345", true, "Gdynia Port"},   // five digits: found under 012345
        {"012345", true, "Gdynia Port"},
        {"10017", true, "Warszawa Zachodnia"},
        {"80010", true, "Do dziś"},
        {"80020", false, ""},              // valid until yesterday
        {"80030", false, ""},              // valid from tomorrow
        {"60020", false, ""},              // not active
        {"70011", false, ""},              // ended long ago
        {"", false, ""},
    };
    for (const auto& c : cases) {
        QString name = QStringLiteral("?");
        EXPECT_EQ(finder->FindNameByNumber(QString::fromLatin1(c.number), name), c.found) << c.number;
        EXPECT_EQ(name, QString::fromUtf8(c.name)) << c.number;
    }
    // kept until Clear
    Exec(QStringLiteral("update T_STACJE set st_nazwa = 'Gdynia' where st_numer = '12345'"));
    QString name;
    finder->FindNameByNumber(QStringLiteral("12345"), name);
    EXPECT_EQ(name, QStringLiteral("Gdynia Port"));
    finder->Clear();
    finder->FindNameByNumber(QStringLiteral("12345"), name);
    EXPECT_EQ(name, QStringLiteral("Gdynia"));
}

TEST_F(RailNames, JunctionStationsOfTheDayFromTheView)
{
    IPtr<IHbDataManagerWOT> wot = GlobalContainer().Resolve<IHbDataManagerWOT>();
    // SetUp removed the WOT definition, so the preparation has to run before the data set is
    // opened. The connection name and the date are likewise set before Open.
    GlobalContainer().Resolve<IHbAsceticProcess>(HbDbConnectionManagerPrepareWot)->Execute();
    wot->SetConnectionName(QStringLiteral("WOT"));
    wot->SetGlobalDateTime(Date());
    TDataSet* ds = wot->StationsDistances()->DataSet();
    ds->Open();
    QStringList names;
    for (ds->First(); !ds->Eof(); ds->Next())
        names << ds->FieldByName(QStringLiteral("st_nazwa"))->AsString();
    // Sorting frees the comparison from the order in which the view returns its rows.
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("Kraków Główny"), QStringLiteral("Warszawa Zachodnia")}));
}

TEST_F(RailNames, AFailedLoadIsTriedAgain)
{
    // Renaming the table makes the load fail but keeps its rows, so the same finder can succeed
    // once the name is back. A failure remembered as an empty list would break the second lookup.
    Exec(QStringLiteral("alter table T_STACJE rename to T_STACJE_X"));
    IPtr<IWOTStationNameFinder> finder = GlobalContainer().Resolve<IWOTStationNameFinder>();
    QString name;
    EXPECT_THROW(finder->FindNameByNumber(QStringLiteral("10017"), name), Exception);
    Exec(QStringLiteral("alter table T_STACJE_X rename to T_STACJE"));
    EXPECT_TRUE(finder->FindNameByNumber(QStringLiteral("10017"), name));
    EXPECT_EQ(name, QStringLiteral("Warszawa Zachodnia"));
}
