#include "framework/HbADIntf.h"
#include "framework/HbAppOptions.h"
#include "framework/uCommonObjRepoParams.h"

#include "HbRepoTestTypes.h"
#include "HbTestFolders.h"
#include "platform/di/Container.h"
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

// The database store on embedded Firebird: the file is made on first use,
// and a document one process saved is read by another while the first
// still has the database open.
TEST(ObjRepoFirebird, SavedByOneProcessReadByAnother)
{
    THbTestFolders folders;
    HbAppOptionsFinalize();
    HbAppOptionsInitialize();
    RegisterRepoTestTypes();
    const QString db = folders.Path("db/obiekty.fdb");
    THbConnectionDefs::Instance().Remove(QStringLiteral("LP"));
    THbConnectionDefs::Instance().Add(QStringLiteral("LP"), {QStringLiteral("DriverId=FB"), QStringLiteral("Database=") + db});

    AddProgramAndDatabaseStores(GlobalOptionsParams());
    auto* ad = static_cast<THbStoreObjectADParams*>(GlobalOptionsParams()->StoreParams()->GetItems(1)->Params());
    GlobalOptions()->SetName(QStringLiteral("\\"));
    GlobalOptions()->StoreParams()->SetID(QStringLiteral("root"));

    IPtr<IHbObjectRepository> repo = ServiceLocator::GetService<IHbObjectRepository>();
    repo->PreparePath(QStringLiteral("\\Baza"));
    auto* group = dynamic_cast<THbOptionsGroup*>(repo->GetContainer(QStringLiteral("\\Baza")));
    THbOptionsItem* item = group->Group()->Add();
    item->SetOptionClass(THbOptionObject::StaticClass());
    THbCustomOptions* node = item->Option();
    node->SetName(QStringLiteral("W bazie"));
    node->SetStoreParamsClass(THbObjectStoreADObjectParams::StaticClass());
    TTestOptions o;
    o.Text = QStringLiteral("Zażółć gęślą jaźń");
    repo->OptionsSet(QStringLiteral("\\Baza\\W bazie"), &o, {});
    try {
        repo->Save();
    } catch (const Exception& e) {
        FAIL() << e.Message().toStdString();
    }
    EXPECT_TRUE(QFileInfo(db).isFile());
    const QString id = node->StoreParams()->ID();
    ASSERT_FALSE(id.isEmpty());

    // a second save of the unchanged tree stores nothing and keeps the id
    repo->Save();
    EXPECT_EQ(node->StoreParams()->ID(), id);

    QProcess reader;
    reader.start(QStringLiteral(OBJREPO_FB_READER), {db, id});
    ASSERT_TRUE(reader.waitForFinished(60000));
    EXPECT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(reader.readAllStandardOutput()), o.Text);

    // a deletion is carried out in the next save's transaction
    repo->DeleteElement(QStringLiteral("\\Baza\\W bazie"));
    repo->Save();
    QProcess again;
    again.start(QStringLiteral(OBJREPO_FB_READER), {db, id});
    ASSERT_TRUE(again.waitForFinished(60000));
    EXPECT_EQ(again.exitCode(), 3);  // no document any more

    ad->ReleaseConnection();
    HbAppOptionsFinalize();
    THbConnectionDefs::Instance().Remove(QStringLiteral("LP"));
}
