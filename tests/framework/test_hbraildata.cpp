// The rail reference data managers over a small SQLite reference database:
// the rows valid on a date, a language switch re-reading the goods, the
// same date not re-reading, the CIS query made once, and a statement used
// without a connection refused.
#include "RailReferenceFixture.h"

#include "framework/HbRailDataNHM.h"
#include "framework/HbRailDataStationsCIS.h"
#include "framework/HbRailDataWOT.h"
#include "platform/di/Container.h"

#include <QDate>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Reads one field from the first row to the last, in the order of the set's current index. It
// leaves the cursor at the end, so a caller that needs a certain row must move to it afterwards.
QStringList Column(TDataSet* ds, const QString& field)
{
    QStringList out;
    for (ds->First(); !ds->Eof(); ds->Next())
        out << ds->FieldByName(field)->AsString();
    return out;
}

// Gives each test a database of its own in a temporary folder, so rows added by one test are not
// seen by another. The managers are locals of the test bodies and go before the folder is removed.
class RailData : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        Db = Dir.filePath(QStringLiteral("ref.sqlite"));
        // Empty text stands for success; comparing with it prints whatever else was returned. A
        // fatal failure here keeps the test body from running.
        ASSERT_EQ(BuildRailReferenceDb(Db), QString());
        DefineRailReferenceConnections(Db);
    }
    QTemporaryDir Dir;
    QString Db;
};

TEST_F(RailData, WotStationsAndActivitiesAreThoseValidOnTheDate)
{
    IPtr<IHbDataManagerWOT> m(new THbDataManagerWOT);
    m->SetConnectionName(QStringLiteral("WOT"));
    m->SetGlobalDateTime(Date());
    TDataSet* st = m->Stations()->DataSet();
    // The index fixes the order that the list below relies on. It follows the alphabet, not the
    // character codes: by code "Ł" would come after "W".
    st->SetIndexFieldNames(QStringLiteral("st_nazwa"));
    st->Open();
    // not the inactive station nor the one that ended long ago
    EXPECT_EQ(Column(st, QStringLiteral("st_nazwa")),
              (QStringList{QStringLiteral("Kraków Główny"), QStringLiteral("Łódź Kaliska"),
                           QStringLiteral("Warszawa Zachodnia")}));
    // Column left the cursor at the end, so the row has to be found again before its field is
    // read.
    st->Locate(QStringLiteral("st_numer"), Variant(QStringLiteral("10017")));
    EXPECT_EQ(st->FieldByName(QStringLiteral("od_id"))->AsString(), QStringLiteral("1"));
    TDataSet* sc = m->StationsActivities()->DataSet();
    sc->Open();
    EXPECT_EQ(sc->RecordCount(), 3);

    // a day the fixture's stations were not yet valid
    int refreshed = 0;
    st->AfterRefresh = [&](TDataSet*) { ++refreshed; };
    // The same day again must not refresh the open set; a different day must do so exactly once.
    // The set then shows the new rows without another Open, here none.
    m->SetGlobalDateTime(Date());
    EXPECT_EQ(refreshed, 0);
    m->SetGlobalDateTime(EncodeDate(1999, 6, 1));
    EXPECT_EQ(refreshed, 1);
    EXPECT_TRUE(st->IsEmpty());
}

TEST_F(RailData, AStationValidUntilTodayIsListedOneUntilYesterdayIsNot)
{
    // The end dates are written as ISO text at midnight. The last day itself still counts as
    // valid, so an end equal to today is listed and one a day earlier is not.
    const QString today = QDate::currentDate().toString(Qt::ISODate) + QStringLiteral("T00:00:00.000");
    const QString yesterday = QDate::currentDate().addDays(-1).toString(Qt::ISODate) + QStringLiteral("T00:00:00.000");
    {
        // This connection lives only inside the block, so both rows are written and it is gone
        // before the manager reads.
        TSqlConnection c;
        c.DriverName = QStringLiteral("SQLite");
        c.Database = Db;
        c.ExecSQL(QStringLiteral("insert into T_STACJE values (6, '80010', 'Do dziś', '2000-01-01T00:00:00.000', :do, 1)"),
                  {Variant(today)});
        c.ExecSQL(QStringLiteral("insert into T_STACJE values (7, '80020', 'Do wczoraj', '2000-01-01T00:00:00.000', :do, 1)"),
                  {Variant(yesterday)});
    }
    IPtr<IHbDataManagerWOT> m(new THbDataManagerWOT);
    m->SetConnectionName(QStringLiteral("WOT"));
    m->SetGlobalDateTime(Date());
    TDataSet* st = m->Stations()->DataSet();
    st->Open();
    const QStringList names = Column(st, QStringLiteral("st_nazwa"));
    EXPECT_TRUE(names.contains(QStringLiteral("Do dziś")));
    EXPECT_FALSE(names.contains(QStringLiteral("Do wczoraj")));
}

TEST_F(RailData, NhmGoodsFollowTheLanguage)
{
    IPtr<IHbDataManagerNHM> m(new THbDataManagerNHM);
    m->SetConnectionName(QStringLiteral("NHM"));
    IPtr<IHbDataLangTemporal> a = m->Articles();
    // Language and date are both set before the set is first opened, since the rows depend on
    // both.
    a->SetLanguageId(Variant(1));
    a->SetDateTime(Date());
    TDataSet* ds = a->DataSet();
    ds->SetIndexFieldNames(QStringLiteral("nhm_numer"));
    ds->Open();
    EXPECT_EQ(Column(ds, QStringLiteral("nhm_nazwa")),
              (QStringList{QStringLiteral("Konie"), QStringLiteral("Pszenica twarda"), QStringLiteral("Antracyt")}));
    // The open set follows the new language with no second Open: two names now instead of three,
    // still in the order of nhm_numer.
    a->SetLanguageId(Variant(2));
    EXPECT_EQ(Column(ds, QStringLiteral("nhm_nazwa")), (QStringList{QStringLiteral("Pferde"), QStringLiteral("Hartweizen")}));
    TDataSet* j = m->Languages();
    j->Open();
    EXPECT_EQ(j->RecordCount(), 3);  // not the inactive one
    // A second call returns the same set, so its open state and cursor are shared by all who ask
    // for it.
    EXPECT_EQ(m->Languages(), j);
}

TEST_F(RailData, CisStationsQueryIsMadeOnce)
{
    IPtr<IHbDataManagerStationsCIS> m(new THbDataManagerStationsCIS);
    m->SetConnectionName(QStringLiteral("StacjeWNP"));
    TDataSet* s = m->GetStations();
    EXPECT_EQ(m->GetStations(), s);
    s->Open();
    EXPECT_EQ(s->RecordCount(), 3);
    // the program's manager is one for all its users
    RegisterHbRailDataStationsCISTypes();
    // The types must be registered before the locator is asked. Holding the first reference keeps
    // that object alive, so equal addresses really mean one manager.
    IPtr<IHbDataManagerStationsCIS> a = ServiceLocator::GetService<IHbDataManagerStationsCIS>();
    ASSERT_TRUE(a);
    EXPECT_EQ(ServiceLocator::GetService<IHbDataManagerStationsCIS>().get(), a.get());
}

TEST_F(RailData, ErrorsOfTheConnectionAndAStatementWithoutOne)
{
    IPtr<IHbDataManagerWOT> m(new THbDataManagerWOT);
    m->SetConnectionName(QStringLiteral("BrakTakiejDefinicji"));
    // An unknown connection name is accepted when set; the error comes with the first request for
    // data.
    EXPECT_THROW(m->Stations(), EDatabaseError);
    THbTemporalData d;
    d.SetSQL(QStringLiteral("select 1"));
    EXPECT_THROW(d.DataSet(), EAssertionFailed);
    // The caller owns what CreateDataSet returns. The delete matters only if no exception comes:
    // the set is then freed and the expectation still fails.
    EXPECT_THROW(delete d.CreateDataSet(nullptr), EAssertionFailed);
}

}  // namespace
