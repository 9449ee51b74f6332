#pragma once
// The editor model's tests run against a real options repository: file
// stores in a temporary folder, the model's classes and kinds registered,
// and a plain document at "\Aplikacja\Dokumenty\Dane" that new documents
// are cloned from. One repository for the whole test program; a test that
// stores more removes it again (TRvRepoPath).

#include "framework/HbTestRepository.h"
#include "tests/editor/model/RvModelTypes.h"
#include "editor/model/uRvDocumentShtData.h"
#include "editor/model/uRvDokSkoroszyt.h"
#include "editor/model/uRvDocumentStructFactory.h"
#include "framework/HbAppFrameworkIntf.h"
#include "framework/HbAppOptions.h"
#include "framework/HbTestFolders.h"
#include "platform/di/Container.h"
#include <gtest/gtest.h>
#include <memory>

class TRvModelEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        Folders = std::make_unique<THbTestFolders>();
        HbAppOptionsFinalize();
        HbAppOptionsInitialize();
        RegisterRvModelTypesForTests();
        HbTestConfigureFileStores(QStringLiteral("rv_root_config"));
        TRvDokDane plain;
        Repo()->OptionsSet(RV_DOKUMENTY_DANE_PATH, &plain, {osoAllowCreate});
    }
    void TearDown() override
    {
        HbAppOptionsFinalize();
        Folders.reset();
    }
    static IPtr<IHbObjectRepository> Repo() { return ServiceLocator::GetService<IHbObjectRepository>(); }
    static inline std::unique_ptr<THbTestFolders> Folders;
};

// Stores an object at a repository path for the life of a test.
class TRvRepoPath {
public:
    TRvRepoPath(const QString& APath, TObject* AObject) : FPath(APath)
    {
        TRvModelEnvironment::Repo()->OptionsSet(APath, AObject, {osoAllowCreate});
    }
    // The general document path gets its plain document back.
    ~TRvRepoPath()
    {
        if (FPath.compare(RV_DOKUMENTY_DANE_PATH, Qt::CaseInsensitive) == 0) {
            TRvDokDane plain;
            TRvModelEnvironment::Repo()->OptionsSet(FPath, &plain, {});
        } else {
            TRvModelEnvironment::Repo()->DeleteElement(FPath);
        }
    }
    TRvRepoPath(const TRvRepoPath&) = delete;
    TRvRepoPath& operator=(const TRvRepoPath&) = delete;

private:
    QString FPath;
};
