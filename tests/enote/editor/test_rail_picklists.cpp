// The domestic note's station and goods pick-lists over the rail reference
// databases built from the SQL under data/: stations valid today by name,
// numbers shown with their check digit, goods in language 1 only.
#include "../service/ProfileFolders.h"
#include "RailReferenceFixture.h"
#include "enote/editor/HbELPPKPCargoUI.Factories.h"
#include "enote/editor/HbELPPKPCargoUI.Notepads.h"
#include "enote/editor/uELPCountry.Notepads.h"
#include "framework/data/HbDbIntf.h"
#include "platform/db/MemTable.h"
#include "enote/service/HbELPPKPCargo.Registrations.h"
#include "framework/HbADConnManagerIniFile.h"
#include "framework/ui/notepad/HbNotepadData.h"
#include "framework/ui/notepad/HbNotepadRepository.h"
#include "platform/di/Container.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs the station and goods lists against a real SQLite file made in a temporary folder. SetUp
// builds the database, writes an ini file that points both the WOT and the NHM connection at it,
// and only then registers the connection manager, the services and the editor types. Two tests
// read the rows through the data set behind the notepad, while the last one puts counting
// factories in place of the views to see when and how often a list is prepared. Container and
// connection definitions are shared by the program, so SetUp and TearDown clear what would carry
// over.
class RailPickLists : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const QString db = dir.filePath(QStringLiteral("rail.sqlite"));
        ASSERT_EQ(BuildRailReferenceDb(db), QString());
        // Both scripts go into the same file, so this second call has to add its tables and keep
        // those of the first: the station test reads them afterwards.
        ASSERT_EQ(BuildRailReferenceDb(db, QStringLiteral(RAIL_NHM_SQL)), QString());
        QFile ini(dir.filePath(QStringLiteral("dbparams.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[WOT]\nDriverId=SQLite\nDatabase=rail.sqlite\n[NHM]\nDriverId=SQLite\nDatabase=rail.sqlite\n");
        // QFile buffers its writes, so the file is closed to get the text onto the disk before
        // anything reads the connection settings.
        ini.close();
        // The definitions live in a program-wide object. One left by an earlier test would still
        // lead to that test's temporary folder, so both names are dropped first.
        for (const char* n : {"WOT", "NHM"})
            THbConnectionDefs::Instance().Remove(QString::fromLatin1(n));
        TContainer& c = GlobalContainer();
        c.RegisterInstance<ICommonParametryPliki>(IPtr<ICommonParametryPliki>(new TProfileFolders(dir.path())));
        c.RegisterInstance<IHbNotepads>(notepads);
        RegisterHbADConnManagerIniFile();
        RegisterHbELPPKPCargoTypes();
        RegisterHbELPPKPCargoUITypes();
    }
    void TearDown() override
    {
        notepads->Release();
        GlobalContainer().Clear();
    }
    // The rows in the data set's order, as the grid shows them.
    static QStringList Shown(TDataSet* ds, const char* number, const char* name)
    {
        QStringList rows;
        // The notepad may already have opened its data set, so it is opened only when it is not
        // active.
        if (!ds->Active())
            ds->Open();
        // First() makes the result independent of where an earlier reader left the cursor. The
        // number is taken as DisplayText, which includes the display formatting, while the name is
        // taken as its stored value.
        for (ds->First(); !ds->Eof(); ds->Next())
            rows << ds->FieldByName(QString::fromLatin1(number))->DisplayText() + u'|' +
                        ds->FieldByName(QString::fromLatin1(name))->AsString();
        return rows;
    }
    QTemporaryDir dir;
    IPtr<IHbNotepads> notepads{new THbNotepadRepository};
};

TEST_F(RailPickLists, StationsValidTodayByNameWithTheirCheckDigit)
{
    THbNotepad* n = notepads->GetNotatnik(QStringLiteral("nStacjeWOT"));
    EXPECT_EQ(n->WindowTitle(), QStringLiteral("Stacje WOT"));
    auto* data = dynamic_cast<THbNotepadDataOptionsExternalDataSet*>(n->DataOptions());
    ASSERT_TRUE(data);
    // Łódź is expected between Kraków and Warszawa. A sort by character code would put Ł after W,
    // so the order has to follow the Polish alphabet.
    EXPECT_EQ(Shown(data->DataSet(), "st_numer", "st_nazwa"),
              QStringList({"01234-5|Gdynia Port", "03360-5|Kraków Główny", "05100-3|Łódź Kaliska",
                           "01001-7|Warszawa Zachodnia"}));
}

TEST_F(RailPickLists, GoodsInTheFirstLanguageValidToday)
{
    THbNotepad* n = notepads->GetNotatnik(QStringLiteral("nTowaryNHM"));
    EXPECT_EQ(n->WindowTitle(), QStringLiteral("Spis towarów NHM"));
    auto* data = dynamic_cast<THbNotepadDataOptionsExternalDataSet*>(n->DataOptions());
    ASSERT_TRUE(data);
    // The data set itself comes in name order, which is why 2701 stands before 0101. The digit
    // groups are joined by no-break spaces, and a six-digit number simply has one group fewer, as
    // in 9905 and 00.
    EXPECT_EQ(Shown(data->DataSet(), "nhm_numer", "nhm_nazwa"),
              QStringList({"2701\u00A011\u00A000|Antracyt", "0101\u00A010\u00A000|Konie", "9905\u00A000|Kontener pusty",
                           "1001\u00A011\u00A000|Pszenica twarda"}));
}


// Counts the data sets it makes: one per preparation of its notepad.
class TCountingFactory : public TInterfacedObject, public virtual IHbDataSetFactory {
public:
    HB_INTERFACED_OBJECT_METHODS
    int Made = 0;
    // The table carries the fields of both rail lists, so one factory class can serve either view.
    // It stays empty, since the test looks at the layout and the count, not at rows.
    TDataSet* CreateDataSet(TComponent* AOwner) override
    {
        ++Made;
        auto* t = new TMemTable(AOwner);
        t->FieldDefs().Add("st_numer", ftString, 6);
        t->FieldDefs().Add("st_nazwa", ftString, 40);
        t->FieldDefs().Add("nhm_numer", ftString, 10);
        t->FieldDefs().Add("nhm_nazwa", ftString, 40);
        t->CreateDataSet();
        return t;
    }
};

// The two rail lists are prepared when first asked for, once, by their own
// preparators, with the columns the user sorts and filters by.
TEST_F(RailPickLists, TheRailListsArePreparedLazilyOnce)
{
    for (const char* view : {"DSF_STATIONS_WOT", "DSF_ARTICLES_NHM"}) {
        // The raw pointer is kept to read Made later; the IPtr on the next line holds the object,
        // so the pointer is good for this pass of the loop.
        auto* counting = new TCountingFactory;
        IPtr<IHbDataSetFactory> factory(counting);
        GlobalContainer().RegisterInstance<IHbDataSetFactory>(factory, QString::fromLatin1(view));
        // Each pass uses a registry of its own, so nothing prepared through the fixture's registry
        // or in the previous pass can affect the count.
        IPtr<IHbNotepads> fresh{new THbNotepadRepository};
        PrepareELPNotepads(fresh);
        EXPECT_EQ(counting->Made, 0) << view << ": nothing before the list is wanted";
        // qstrcmp compares the text; comparing the two char pointers with == would compare
        // addresses.
        const bool wot = qstrcmp(view, "DSF_STATIONS_WOT") == 0;
        THbNotepad* n = fresh->GetNotatnik(wot ? QStringLiteral("nStacjeWOT") : QStringLiteral("nTowaryNHM"));
        // The repeated request is what tests "once": if it prepared the list again, Made would be
        // 2.
        fresh->GetNotatnik(wot ? QStringLiteral("nStacjeWOT") : QStringLiteral("nTowaryNHM"));
        EXPECT_EQ(counting->Made, 1) << view;
        ASSERT_EQ(n->Columns()->Count(), 2) << view;
        EXPECT_EQ(n->Columns()->Items(0)->FieldName(), wot ? QStringLiteral("st_numer") : QStringLiteral("nhm_numer"));
        EXPECT_EQ(n->Columns()->Items(0)->Width(), wot ? 70 : 80);
        EXPECT_EQ(n->Columns()->Items(1)->Width(), wot ? 400 : 500);
        EXPECT_EQ(n->Columns()->Items(wot ? 1 : 0)->SortOrder, nsoAscending) << "sorted by name, goods by number";
        // TearDown releases only the fixture's registry, so this one is released here.
        fresh->Release();
    }
    // Wrapping the expected title in std::string makes this a comparison of text, whatever kind of
    // string Title is.
    EXPECT_EQ(ELPNotepadLayout("nStacjeWOT").Title, std::string("Stacje WOT"));
    EXPECT_ANY_THROW(ELPNotepadLayout("nNieMa"));
}

} // namespace
