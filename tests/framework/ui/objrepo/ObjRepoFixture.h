#pragma once
// A two-level options repository (Aplikacja below Instancja) over file stores
// in a temporary folder, for the tree views and editors.

#include "framework/HbAppOptions.h"
#include "framework/HbRepoTestTypes.h"
#include "framework/HbTestFolders.h"
#include "framework/HbTestRepository.h"
#include "framework/ui/objrepo/HbAFObjRepoTreeDataSource.h"
#include "platform/di/Container.h"
#include <QCoreApplication>
#include <QDir>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

class ObjRepoFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        HbAppOptionsFinalize();
        HbAppOptionsInitialize();
        RegisterRepoTestTypes();
        RegisterHbAFObjRepoTreeDataSourceTypes();
        HbTestConfigureFileStores(QStringLiteral("objrepo_root"));
        Repo = ServiceLocator::GetService<IHbObjectRepository>();
    }
    void TearDown() override
    {
        Repo.reset();
        HbAppOptionsFinalize();
    }
    // Drops the tree and reads it again from the files.
    void Reopen()
    {
        Repo.reset();
        HbAppOptionsFinalize();
        HbAppOptionsInitialize();
        HbTestConfigureFileStores(QStringLiteral("objrepo_root"));
        Repo = ServiceLocator::GetService<IHbObjectRepository>();
    }
    void Put(const QString& path, const QString& text, int count = 0)
    {
        TTestOptions o;
        o.Text = text;
        o.Count = count;
        Repo->OptionsSet(path, &o, {osoAllowCreate});
    }
    TTestOptions* Get(const QString& path)
    {
        return dynamic_cast<TTestOptions*>(Repo->GetObject(path));
    }
    bool Has(const QString& path) { return Repo->HasOptions(path); }
    QString ParamDir() const { return Folders.Path("app/Parametry"); }

    THbTestFolders Folders;
    IPtr<IHbObjectRepository> Repo;
};

// Texts of column 0 of a data source's tree, indented by two spaces per level.
inline QStringList TreeTexts(TcxTreeListCustomDataSource& ds)
{
    QStringList out;
    std::function<void(TcxDataRecordHandle, int)> walk = [&](TcxDataRecordHandle h, int depth) {
        const int n = ds.GetChildCount(h);
        for (int i = 0; i < n; ++i) {
            TcxDataRecordHandle c = ds.GetChildRecordHandle(h, i);
            out << QString(depth * 2, u' ') + ds.GetValue(c, 0).ToString();
            walk(c, depth + 1);
        }
    };
    walk(ds.GetRootRecordHandle(), 0);
    return out;
}

// Pictures of what the user sees, for a look by eye: saved only when
// CARV_SCREENSHOTS names a folder.
inline void SaveShot(QWidget* w, const QString& name)
{
    const QString dir = qEnvironmentVariable("CARV_SCREENSHOTS");
    if (dir.isEmpty())
        return;
    QCoreApplication::processEvents();
    w->grab().save(dir + u'/' + name + QStringLiteral(".png"));
}
