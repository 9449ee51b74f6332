// The DIUM stations of one country as the CIM note's pick-list shows them:
// sorted by name, numbers with their check digit apart, border stations
// left out, the service read once per country and day, its errors in the
// system's words.
#include "../service/FakeRailData.h"
#include "../service/ProfileFolders.h"
#include "enote/editor/HbELPPKPCargoUI.Factories.h"
#include "enote/editor/uELPCommon.DataSets.h"
#include "enote/service/HbELPPKPCargo.Registrations.h"
#include "framework/HbExcept.h"
#include "framework/ui/notepad/HbNotepadData.h"
#include "framework/ui/notepad/HbNotepadFilter.h"
#include "framework/ui/notepad/HbNotepadRepository.h"
#include "platform/di/Container.h"
#include "platform/rtl/DateTime.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Holds what the tests share: a temporary folder with the station database, and the notepad
// repository. SetUp leaves the container empty, so each test must call Register with its own ini
// section before it resolves anything.
class DIUMStations : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        db = dir.filePath(QStringLiteral("dium.sqlite"));
        // BuildDIUMDb reports failure as text, so an empty string means the database was built.
        ASSERT_EQ(BuildDIUMDb(db), QString());
    }
    void TearDown() override
    {
        // The arrow calls the repository's own Release, not a reset of the IPtr, and it runs while
        // the container still has its registrations. Clearing the container afterwards lets the
        // next test register afresh.
        notepads->Release();
        GlobalContainer().Clear();
    }
    // Writes dbparams.ini into the temporary folder and points the folder service there, so the
    // code under test reads this section. A failed ASSERT leaves only this helper, not the calling
    // test.
    void Register(const QByteArray& section)
    {
        ASSERT_TRUE(WriteDIUMParams(dir.filePath(QStringLiteral("dbparams.ini")), section));
        TContainer& c = GlobalContainer();
        c.RegisterInstance<ICommonParametryPliki>(IPtr<ICommonParametryPliki>(new TProfileFolders(dir.path())));
        c.RegisterInstance<IHbNotepads>(notepads);
        RegisterHbELPPKPCargoTypes();
        RegisterHbELPPKPCargoUITypes();
    }
    // Reopens the data set for one country and gives its rows as "number|name". The cast is
    // unchecked, so ds must be a TDIUMStacjeDataSet. The number is taken as DisplayText, because
    // the dash before the check digit belongs to the displayed form.
    static QStringList Shown(TDataSet* ds, const QString& country)
    {
        // The set is still open from an earlier call; closing it first makes the Open below work
        // with the new country.
        ds->Close();
        static_cast<TDIUMStacjeDataSet*>(ds)->Params().ParamByName(QStringLiteral("p_KrajNumer")).Value = Variant(country);
        ds->Open();
        QStringList rows;
        for (ds->First(); !ds->Eof(); ds->Next())
            rows << ds->FieldByName(QStringLiteral("Numer"))->DisplayText() + u'|' +
                        ds->FieldByName(QStringLiteral("Nazwa"))->AsString();
        return rows;
    }
    // Declared first and so destroyed last: the folder is removed only after the other members are
    // gone.
    QTemporaryDir dir;
    QString db;
    IPtr<IHbNotepads> notepads{new THbNotepadRepository};
};

// Expected order is by name. Here the numbers happen to rise as well, so this list alone would not
// tell the two orders apart.
const QStringList Germany{"80010-5|Berlin Hbf", "80023-4|Hamburg-Billwerder", "80120-9|Leipzig Hbf"};

TEST_F(DIUMStations, OneCountryByNameWithoutBorderStations)
{
    Register("Database=dium.sqlite\n");
    TComponent owner;
    TDataSet* ds = GlobalContainer().Resolve<IHbDataSetFactory>(QStringLiteral("DSF_STATIONS_DIUM"))->CreateDataSet(&owner);
    EXPECT_FALSE(ds->Active());
    EXPECT_EQ(Shown(ds, QStringLiteral("80")), Germany);
    // Brno comes before Ostrava although 54340 is greater than 54130, which proves the sort goes
    // by name and not by number.
    EXPECT_EQ(Shown(ds, QStringLiteral("54")), QStringList({"54340-0|Brno-Maloměřice", "54130-0|Ostrava hlavní nádraží"}));
    // A country without stations gives an empty list, not an exception.
    EXPECT_EQ(Shown(ds, QStringLiteral("99")), QStringList());
}

// Builds the factory by hand rather than resolving it, in order to pass a clock. The lambda
// captures today by reference, so moving the variable moves the day the data set sees.
TEST_F(DIUMStations, ReadOncePerCountryAndDay)
{
    Register("Database=dium.sqlite\n");
    // One minute before midnight, so a single hour is enough to reach the next date.
    TDateTime today(EncodeDate(2026, 12, 28) + EncodeTime(23, 59, 0, 0));
    TRvDataSetFactoryStacjeDIUM factory(GlobalContainer().Resolve<IHbRESTInternalClientFactory>(), [&] { return today; });
    TComponent owner;
    auto* ds = static_cast<TDIUMStacjeDataSet*>(factory.CreateDataSet(&owner));
    const TDIUMDaneOdczytProcess* reading = ds->ReadingProcess();
    ASSERT_TRUE(reading);
    // The reads are a running total. Going back to 80 after 54 costs a third read, so only the
    // latest country is kept. The time shift adds up too: only the fifth row moves the clock, from
    // 23:59 to 00:59.
    const struct {
        const char* country;
        int hoursLater;
        int reads;  // after this open
    } steps[] = {
        {"80", 0, 1}, {"80", 0, 1},  // the same country on the same day
        {"54", 0, 2}, {"80", 0, 3},  // another country, and back
        {"80", 1, 4},                // after midnight
        {"99", 0, 5}, {"99", 0, 6},  // an unknown country is asked again
    };
    for (const auto& s : steps) {
        // A TDateTime counts in days, so one hour is 1/24.
        today = TDateTime(today + s.hoursLater / 24.0);
        // The rows are not needed here; the call is made for the reading it may cause.
        Shown(ds, QString::fromLatin1(s.country));
        EXPECT_EQ(reading->Reads(), s.reads) << s.country;
    }
}

TEST_F(DIUMStations, TheServiceErrorInTheSystemsWords)
{
    // The fake service must run before Register, since its port goes into the ini. Its third
    // argument is the error to answer with: the number before the colon and the text after it turn
    // up separately in the message expected below.
    TFakeRailData fake(db, dir.filePath(QStringLiteral("log")), QStringLiteral("503:Baza danych niedostępna"));
    ASSERT_GT(fake.Port(), 0);
    Register(QStringLiteral("Protocol=http\nServer=127.0.0.1\nPort=%1\n").arg(fake.Port()).toUtf8());
    TComponent owner;
    TDataSet* ds = GlobalContainer().Resolve<IHbDataSetFactory>(QStringLiteral("DSF_STATIONS_DIUM"))->CreateDataSet(&owner);
    try {
        Shown(ds, QStringLiteral("80"));
        FAIL() << "no error";
    } catch (const HbException& e) {
        EXPECT_EQ(e.Message(),
                  QStringLiteral("Podczas połączenia z usługą RWD wystąpił błąd: 503 komunikat:\r\rBaza danych niedostępna"));
    }
}

TEST_F(DIUMStations, OverTheServiceTheSameStations)
{
    TFakeRailData fake(db, dir.filePath(QStringLiteral("log")));
    ASSERT_GT(fake.Port(), 0);
    Register(QStringLiteral("Protocol=http\nServer=127.0.0.1\nPort=%1\n").arg(fake.Port()).toUtf8());
    TComponent owner;
    TDataSet* ds = GlobalContainer().Resolve<IHbDataSetFactory>(QStringLiteral("DSF_STATIONS_DIUM"))->CreateDataSet(&owner);
    EXPECT_EQ(Shown(ds, QStringLiteral("80")), Germany);
}

TEST_F(DIUMStations, WithoutDatabaseTheUserIsTold)
{
    // The section lacks the Database key. Registering and creating the data set still succeed; the
    // error comes from opening it inside Shown.
    Register("Protocol=local\n");
    TComponent owner;
    TDataSet* ds = GlobalContainer().Resolve<IHbDataSetFactory>(QStringLiteral("DSF_STATIONS_DIUM"))->CreateDataSet(&owner);
    try {
        Shown(ds, QStringLiteral("80"));
        FAIL() << "no error";
    } catch (const HbException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("W pliku dbparams.ini nie wskazano bazy danych usługi RWD (sekcja DIUM, "
                                              "klucz Database)."));
    }
}

TEST_F(DIUMStations, ThePickListAndItsEditPreparator)
{
    Register("Database=dium.sqlite\n");
    // This is the repository object that Register put into the container, so the pick-list can be
    // looked up here directly.
    THbNotepad* n = notepads->GetNotatnik(QStringLiteral("nStacjeDIUM"));
    ASSERT_TRUE(n);
    EXPECT_EQ(n->WindowTitle(), QStringLiteral("Stacje DIUM"));
    auto* data = dynamic_cast<THbNotepadDataOptionsExternalDataSet*>(n->DataOptions());
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->ReadOnly());
    EXPECT_TRUE(data->KeepActiveOnClose());
    EXPECT_NE(dynamic_cast<TDIUMStacjeDataSet*>(data->DataSet()), nullptr);
    // Guards the Items calls below, which need both columns to exist.
    ASSERT_EQ(n->Columns()->Count(), 2);
    EXPECT_EQ(n->Columns()->Items(0)->FieldName(), QStringLiteral("Numer"));
    EXPECT_EQ(n->Columns()->Items(0)->Width(), 60);
    EXPECT_FALSE(n->Columns()->Items(0)->AutoFitColWidth);
    EXPECT_EQ(n->Columns()->Items(1)->Width(), 400);
    EXPECT_EQ(n->Columns()->Items(1)->SortOrder, nsoAscending);
    auto* filter = dynamic_cast<THbNotepadTextFilterTextInAnyField*>(n->FilterOptions());
    ASSERT_TRUE(filter);
    EXPECT_EQ(filter->FieldNames, QStringList({"Numer", "Nazwa"}));
    // Checks only that the name is registered; the preparator itself is not created.
    EXPECT_TRUE(GlobalContainer().HasServiceId(QStringLiteral("NCP_STACJE_DIUM")));
}

} // namespace
