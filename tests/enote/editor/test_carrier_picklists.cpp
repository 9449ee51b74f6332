// Every carrier pick-list opened as the user sees it, offscreen, over a
// small fixture of the dictionaries: the window's caption, the column
// captions, the sidings' check box and the first row. Pictures go to
// $CARRIER_PICKLISTS_PNG_DIR when it is set.
#include "../service/ProfileFolders.h"
#include "enote/editor/HbELPPKPCargoUI.Factories.h"
#include "enote/editor/HbELPPKPCargoUI.Notepads.h"
#include "enote/service/HbELPPKPCargo.Api.Intf.h"
#include "enote/service/HbELPPKPCargo.Registrations.h"
#include "framework/ui/grid/HbDBGridEH.h"
#include "framework/HbFrameworkTypes.h"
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
        static int argc = 1;
        static char name[] = "test_enote_editor";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance())
            new QApplication(argc, argv);  // lives to the end of the test program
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
        TContainer& c = GlobalContainer();
        c.RegisterInstance<ICommonParametryPliki>(IPtr<ICommonParametryPliki>(new TProfileFolders(dir.path())));
        RegisterHbELPPKPCargoTypes();
        RegisterHbELPPKPCargoUITypes();
        auto store = c.Resolve<IELPDictionariesDataUpdate>();
        const TDateTime today = Date();
        for (int kind = 0; kind < ELPDictionaryGeneralCount; ++kind)
            store->GeneralUpdate(TELPDictionaryGeneral(kind), {General("AB", "Pierwsza pozycja")}, today);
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
        store->BorderPointsUpdate({zebrzydowice, medyka}, today);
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
        GlobalContainer().Resolve<IHbNotepads>()->Release();
        GlobalContainer().Clear();
    }
    QTemporaryDir dir;
};

struct TSeen {
    QString caption;
    QStringList headers;
    QStringList firstRow;
    bool checkBox = false;
};

TSeen Open(const QString& name)
{
    THbNotepad* notepad = GlobalContainer().Resolve<IHbNotepads>()->GetNotatnik(name);
    TFNotatnik* w = notepad->Execute();
    TSeen seen;
    if (!w)
        return seen;
    for (int i = 0; i < 100 && w->nWaitWork()->currentIndex() != 1; ++i)
        QTest::qWait(10);
    seen.caption = w->windowTitle();
    QAbstractItemModel* m = w->DBG()->model();
    for (int col = 0; col < m->columnCount(); ++col) {
        // without the sort marks the grid adds to a sorted column
        seen.headers << m->headerData(col, Qt::Horizontal).toString().remove(QChar(0x25B2)).remove(QChar(0x25BC)).trimmed();
        seen.firstRow << m->data(m->index(0, col)).toString();
    }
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
    for (const auto& def : ELPNotepads()) {
        const QString name = QString::fromLatin1(def.Name);
        if (name == QLatin1String("nStacjeWOT") || name == QLatin1String("nTowaryNHM"))
            continue;  // the rail reference data: their own test
        const TSeen seen = Open(name);
        EXPECT_EQ(seen.caption, QStringLiteral("Notatnik: ") + QCoreApplication::translate("ELP", def.Layout.Title))
            << def.Name;
        QStringList captions;
        for (const auto& c : def.Layout.Columns)
            captions << QString::fromUtf8(c.Caption);
        EXPECT_EQ(seen.headers, captions) << def.Name;
        EXPECT_EQ(seen.checkBox, def.Layout.SidingsCheckBox) << def.Name;
        EXPECT_FALSE(seen.firstRow.join(QString()).isEmpty()) << def.Name << " shows no row";
    }
}

TEST_F(CarrierPickLists, WhatTheUserReadsInThem)
{
    const struct {
        const char* name;
        const char* caption;
        QStringList firstRow;
    } cases[] = {
        {"nELPKraje", "Notatnik: Kraje", {"PL", "Polska"}},
        {"nELPCIM_PrzejsciaGraniczne", "Notatnik: Przejścia graniczne", {"P-12", "51", "Medyka"}},
        {"nELPKrajBocznice", "Notatnik: Punkty nadania/bocznice", {"B1", "Bocznica Żerań", "51", "012345"}},
    };
    for (const auto& c : cases) {
        const TSeen seen = Open(QString::fromLatin1(c.name));
        EXPECT_EQ(seen.caption, QString::fromUtf8(c.caption)) << c.name;
        EXPECT_EQ(seen.firstRow, c.firstRow) << c.name;
    }
}

} // namespace
