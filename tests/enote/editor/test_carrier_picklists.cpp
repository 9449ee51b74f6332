// Every carrier pick-list opened as the user sees it, offscreen, over a
// small fixture of the dictionaries, the rail reference databases and the
// rail-data service's file: the window's caption, the column captions, the
// sidings' check box and the first row. Pictures go to
// $CARRIER_PICKLISTS_PNG_DIR when it is set.
#include "../service/FakeRailData.h"
#include "../service/ProfileFolders.h"
#include "enote/editor/HbELPPKPCargoUI.Factories.h"
#include "enote/editor/HbELPPKPCargoUI.Notepads.h"
#include "enote/service/HbELPPKPCargo.Api.Intf.h"
#include "enote/service/HbELPPKPCargo.Registrations.h"
#include "framework/ui/grid/HbDBGridEH.h"
#include "enote/editor/uELPCommon.DataSets.h"
#include "framework/HbADConnManagerIniFile.h"
#include "framework/HbFrameworkTypes.h"
#include "framework/ui/notepad/HbNotepadData.h"
#include "framework/data/HbFrameworkDataTypes.h"
#include "framework/ui/HbFrameworkUiTypes.h"
#include "framework/ui/grid/HbGridTypes.h"
#include "framework/ui/notepad/HbNotepadFolderTypes.h"
#include "framework/ui/stores/HbStoresTypes.h"
#include "platform/db/DB.h"
#include "framework/ui/notepad/HbNotepadForm.h"
#include "platform/di/Container.h"
#include "platform/rtl/DateTime.h"
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// One code serves every form and one name every language, so the item has something to show in a
// domestic, CIM or SMGS list alike. The long validity keeps it current on the day of the run.
TELPDictionaryGeneralItem General(const char* code, const char* name)
{
    TELPDictionaryGeneralItem g;
    g.code = code;
    g.codeCountry = code;
    g.codeCIM = code;
    g.codeSMGS = code;
    g.name = name;
    g.nameDe = name;
    g.nameRu = name;
    g.validityDateBegin = "2000-01-01";
    g.validityDateEnd = "2999-12-31";
    return g;
}

class CarrierPickLists : public ::testing::Test {
protected:
    void SetUp() override
    {
        // QApplication keeps a reference to argc and uses argv for as long as it lives, and it
        // outlives this call, so both are static.
        static int argc = 1;
        static char name[] = "test_enote_editor";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance())
            new QApplication(argc, argv);  // lives to the end of the test program
        // A static initialiser runs these registrations once per process, although SetUp runs for
        // each test. The carrier registrations further down are repeated each time because
        // TearDown clears the container.
        static const bool notepadTypes = [] {
            // the framework's part of the programs' common registrations
            RegisterFrameworkTypes();
            RegisterFrameworkDataTypes();
            RegisterFrameworkUiTypes();
            RegisterFrameworkUiGridTypes();
            RegisterFrameworkUiStoresTypes();
            RegisterFrameworkUiNotepadTypes();
            RegisterDBTypes();
            return true;
        }();
        (void)notepadTypes;
        ASSERT_TRUE(dir.isValid());
        // the stations and goods of the rail reference data, the DIUM stations
        const QString rail = dir.filePath(QStringLiteral("rail.sqlite"));
        // An empty string from the builders counts as success; any other text appears in the
        // failed assertion. The second call adds the NHM goods to the same file, which is why WOT
        // and NHM both name rail.sqlite below.
        ASSERT_EQ(BuildRailReferenceDb(rail), QString());
        ASSERT_EQ(BuildRailReferenceDb(rail, QStringLiteral(RAIL_NHM_SQL)), QString());
        ASSERT_EQ(BuildDIUMDb(dir.filePath(QStringLiteral("dium.sqlite"))), QString());
        QFile ini(dir.filePath(QStringLiteral("dbparams.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[WOT]\nDriverId=SQLite\nDatabase=rail.sqlite\n[NHM]\nDriverId=SQLite\nDatabase=rail.sqlite\n"
                  "[DIUM]\nProtocol=local\nDatabase=dium.sqlite\n");
        ini.close();
        // The connection definitions sit in a singleton outside the container. Those left by an
        // earlier test would point into its temporary folder, already deleted, so they are dropped
        // before the new ones are registered.
        for (const char* n : {"WOT", "NHM"})
            THbConnectionDefs::Instance().Remove(QString::fromLatin1(n));
        TContainer& c = GlobalContainer();
        // Must come before the store is resolved, since these folders send the dictionary files to
        // the temporary directory.
        c.RegisterInstance<ICommonParametryPliki>(IPtr<ICommonParametryPliki>(new TProfileFolders(dir.path())));
        RegisterHbADConnManagerIniFile();
        RegisterHbELPPKPCargoTypes();
        RegisterHbELPPKPCargoUITypes();
        auto store = c.Resolve<IELPDictionariesDataUpdate>();
        const TDateTime today = Date();
        // Every general dictionary gets one row, so no list built on them opens empty.
        for (int kind = 0; kind < ELPDictionaryGeneralCount; ++kind)
            store->GeneralUpdate(TELPDictionaryGeneral(kind), {General("AB", "Pierwsza pozycja")}, today);
        // An update replaces the whole dictionary, so the AB row put in by the loop goes away
        // here. The countries need a name with letters in brackets to split.
        store->GeneralUpdate(dgCountries, {General("PL", "Polska (PL)")}, today);
        TELPDictionaryBorderPointItem medyka;
        medyka.administrationOut = 51;
        medyka.code = "P-12";
        medyka.administrationIn = 22;
        medyka.name = "Medyka";
        TELPDictionaryBorderPointItem zebrzydowice = medyka;
        zebrzydowice.administrationOut = 54;
        zebrzydowice.administrationIn = 51;
        zebrzydowice.name = "Zebrzydowice";
        // first by its name, last but one by its entry country
        TELPDictionaryBorderPointItem chalupki = zebrzydowice;
        chalupki.code = "Z-7";
        chalupki.name = "Chałupki";
        // The stored order differs from the expected one. Medyka (51) has to come first, and of
        // the two with 54 Chałupki has to precede Zebrzydowice by name, although its code Z-7 is
        // later than P-12 and it is stored last.
        store->BorderPointsUpdate({zebrzydowice, medyka, chalupki}, today);
        TELPDictionarySidingItem siding;
        siding.administrationCode = 51;
        siding.stationCode = "012345";
        siding.code = "B1";
        siding.name = "Bocznica Żerań";
        siding.dateFrom = "2000-01-01";
        siding.dateTo = "2999-12-31";
        store->SidingsUpdate({siding}, today);
        TELPDictionaryRIDCommodityItem rid;
        rid.rid = "1978";
        rid.ridId = "2F";
        rid.nhmName = "Propan";
        rid.validityDateBegin = "2000-01-01";
        store->RIDCommodityUpdate({rid}, today);
        TELPDictionaryFrighterItem pkp;
        pkp.code = "2151";
        pkp.name = "PKP Cargo";
        store->FrightersUpdate({pkp}, today);
        TELPDictionaryAdditionalChargeItem charge;
        charge.code = "01";
        charge.name = "Opłata";
        charge.issueDate = "2000-01-01";
        store->AdditionalChargesUpdate({charge}, today);
        TELPDictionarySMGSCommodityItem goods;
        goods.tosmId = "7";
        goods.tosmNrId = "0101";
        goods.nhmName = "Konie";
        store->SMGSCommodityUpdate({goods}, today);
        // Only one side of crossing K1 is stored. Such a side still makes a row, with the crossing
        // code in place of the partner's station number.
        TELPDictionarySMGSBorderPointItem side;
        side.administrationOut = 51;
        side.administrationIn = 21;
        side.borderPointCode = "K1";
        side.stationCode = "111111";
        side.name = "Terespol";
        store->BorderPointsSMGSUpdate({side}, today);
        TELPDictionaryWagonOwnerItem owner;
        owner.id = "1";
        owner.code = "PKPC";
        owner.name = "PKP Cargo";
        store->WagonOwnersUpdate({owner}, today);
    }
    void TearDown() override
    {
        // The notepads are reached through the container, so they are released while it can still
        // resolve them.
        GlobalContainer().Resolve<IHbNotepads>()->Release();
        GlobalContainer().Clear();
    }
    QTemporaryDir dir;
};

struct TSeen {
    QString caption;
    QStringList headers;
    QStringList firstRow;
    QStringList rows;  // every row, its cells joined by "|"
    bool checkBox = false;
};

TSeen Open(const QString& name)
{
    // The country parameter has to be set before Execute opens the window; the DIUM rows expected
    // below all have codes starting with 80.
    THbNotepad* notepad = GlobalContainer().Resolve<IHbNotepads>()->GetNotatnik(name);
    // the CIM note's station section gives its country
    if (auto* data = dynamic_cast<THbNotepadDataOptionsExternalDataSet*>(notepad->DataOptions()))
        if (auto* dium = dynamic_cast<TDIUMStacjeDataSet*>(data->DataSet()))
            dium->Params().ParamByName(QStringLiteral("p_KrajNumer")).Value = Variant("80");
    // Without a window an empty TSeen goes back, so the caption check fails for that list instead
    // of the test crashing.
    TFNotatnik* w = notepad->Execute();
    TSeen seen;
    if (!w)
        return seen;
    // Waits at most about a second, 100 turns of 10 ms, for page 1 of the wait panel. qWait keeps
    // the event loop running, so work that depends on events can go on; after the last turn the
    // window is read as it is.
    for (int i = 0; i < 100 && w->nWaitWork()->currentIndex() != 1; ++i)
        QTest::qWait(10);
    seen.caption = w->windowTitle();
    QAbstractItemModel* m = w->DBG()->model();
    for (int col = 0; col < m->columnCount(); ++col) {
        // without the sort marks the grid adds to a sorted column
        seen.headers << m->headerData(col, Qt::Horizontal).toString().remove(QChar(0x25B2)).remove(QChar(0x25BC)).trimmed();
        // One cell is added per column even when there is no row, so the length of firstRow proves
        // nothing; the test joins the cells and looks for text.
        seen.firstRow << m->data(m->index(0, col)).toString();
    }
    for (int row = 0; row < m->rowCount(); ++row) {
        QStringList cells;
        for (int col = 0; col < m->columnCount(); ++col)
            cells << m->data(m->index(row, col)).toString();
        seen.rows << cells.join(u'|');
    }
    // isVisible() is true only while the window itself is shown, so this has to be read before
    // close(). One visible box is enough.
    for (QCheckBox* box : w->findChildren<QCheckBox*>(QStringLiteral("chkFilter")))
        seen.checkBox = seen.checkBox || box->isVisible();
    const QString pictures = QString::fromUtf8(qgetenv("CARRIER_PICKLISTS_PNG_DIR"));
    if (!pictures.isEmpty())
        w->grab().save(QDir(pictures).filePath(name + QStringLiteral(".png")));
    w->close();
    QApplication::processEvents();
    return seen;
}

TEST_F(CarrierPickLists, EveryPickListOpensAsTheUserSeesIt)
{
    // Counted so that an empty or shortened list of definitions cannot pass with too few checks.
    int opened = 0;
    for (const auto& def : ELPNotepads()) {
        const QString name = QString::fromLatin1(def.Name);
        const TSeen seen = Open(name);
        ++opened;
        EXPECT_EQ(seen.caption, QStringLiteral("Notatnik: ") + QCoreApplication::translate("ELP", def.Layout.Title))
            << def.Name;
        QStringList captions;
        for (const auto& c : def.Layout.Columns)
            captions << QString::fromUtf8(c.Caption);
        EXPECT_EQ(seen.headers, captions) << def.Name;
        EXPECT_EQ(seen.checkBox, def.Layout.SidingsCheckBox) << def.Name;
        EXPECT_FALSE(seen.firstRow.join(QString()).isEmpty()) << def.Name << " shows no row";
    }
    EXPECT_EQ(opened, 27);
}

// Uses fixed texts, where the test above compares the windows with their own definitions and would
// not notice a wrong title there.
TEST_F(CarrierPickLists, WhatTheUserReadsInThem)
{
    // Stored texts come out changed: "Polska (PL)" is split and shows as PL and Polska. The NHM
    // code is grouped with non-breaking spaces, U+00A0, so ordinary spaces in the expected text
    // would not match.
    const struct {
        const char* name;
        const char* caption;
        QStringList firstRow;
    } cases[] = {
        {"nELPKraje", "Notatnik: Kraje", {"PL", "Polska"}},
        {"nELPCIM_PrzejsciaGraniczne", "Notatnik: Przejścia graniczne", {"P-12", "51", "Medyka"}},
        {"nELPKrajBocznice", "Notatnik: Punkty nadania/bocznice", {"B1", "Bocznica Żerań", "51", "012345"}},
        {"nStacjeWOT", "Notatnik: Stacje WOT", {"01234-5", "Gdynia Port"}},
        {"nTowaryNHM", "Notatnik: Spis towarów NHM", {"2701\u00A011\u00A000", "Antracyt"}},
        {"nStacjeDIUM", "Notatnik: Stacje DIUM", {"80010-5", "Berlin Hbf"}},
    };
    for (const auto& c : cases) {
        const TSeen seen = Open(QString::fromLatin1(c.name));
        EXPECT_EQ(seen.caption, QString::fromUtf8(c.caption)) << c.name;
        EXPECT_EQ(seen.firstRow, c.firstRow) << c.name;
    }
    // the border stations are never offered
    EXPECT_EQ(Open(QStringLiteral("nStacjeDIUM")).rows,
              QStringList({"80010-5|Berlin Hbf", "80023-4|Hamburg-Billwerder", "80120-9|Leipzig Hbf"}));
    // the border points by the entry country
    EXPECT_EQ(Open(QStringLiteral("nELPCIM_PrzejsciaGraniczne")).rows,
              QStringList({"P-12|51|Medyka", "Z-7|54|Chałupki", "P-12|54|Zebrzydowice"}));
}

} // namespace
