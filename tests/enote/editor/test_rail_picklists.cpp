// The domestic note's station and goods pick-lists over the rail reference
// databases built from the SQL under data/: stations valid today by name,
// numbers shown with their check digit, goods in language 1 only.
#include "../service/ProfileFolders.h"
#include "RailReferenceFixture.h"
#include "enote/editor/HbELPPKPCargoUI.Factories.h"
#include "enote/service/HbELPPKPCargo.Registrations.h"
#include "framework/HbADConnManagerIniFile.h"
#include "framework/ui/notepad/HbNotepadData.h"
#include "framework/ui/notepad/HbNotepadRepository.h"
#include "platform/di/Container.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class RailPickLists : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const QString db = dir.filePath(QStringLiteral("rail.sqlite"));
        ASSERT_EQ(BuildRailReferenceDb(db), QString());
        ASSERT_EQ(BuildRailReferenceDb(db, QStringLiteral(RAIL_NHM_SQL)), QString());
        QFile ini(dir.filePath(QStringLiteral("dbparams.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[WOT]\nDriverId=SQLite\nDatabase=rail.sqlite\n[NHM]\nDriverId=SQLite\nDatabase=rail.sqlite\n");
        ini.close();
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
        if (!ds->Active())
            ds->Open();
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
    EXPECT_EQ(Shown(data->DataSet(), "nhm_numer", "nhm_nazwa"),
              QStringList({"2701\u00A011\u00A000|Antracyt", "0101\u00A010\u00A000|Konie", "9905\u00A000|Kontener pusty",
                           "1001\u00A011\u00A000|Pszenica twarda"}));
}

} // namespace
