#pragma once
// The matrix-printing tests run against a real options repository (file
// stores in a temporary folder) with the printing classes registered, and
// drivers built in code or loaded from the installation's druk.xml.

#include "editor/printing/drivers/uPrintDriverChars.h"
#include "editor/printing/drivers/uPrintDriverGeneric.h"
#include "framework/HbAppFrameworkIntf.h"
#include "framework/HbAppOptions.h"
#include "framework/HbTestFolders.h"
#include "framework/HbTestRepository.h"
#include <gtest/gtest.h>
#include <memory>

class TPrintEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        Folders = std::make_unique<THbTestFolders>();
        HbAppOptionsFinalize();
        HbAppOptionsInitialize();
        RegisterPrintDriverBaseTypes();
        RegisterPrintDriverCharsTypes();
        RegisterPrintDriverGenericTypes();
        HbTestConfigureFileStores(QStringLiteral("print_root"));
    }
    void TearDown() override
    {
        HbAppOptionsFinalize();
        Folders.reset();
    }
    static IPtr<IHbObjectRepository> Repo() { return HbObjectRepositoryIntf(); }
    static inline std::unique_ptr<THbTestFolders> Folders;
};

// Stores an object at a repository path for the life of a test.
class TPrintRepoPath {
public:
    TPrintRepoPath(const QString& APath, TObject* AObject) : FPath(APath)
    {
        const int cut = APath.lastIndexOf(u'\\');
        if (cut > 0)
            TPrintEnvironment::Repo()->PreparePath(APath.left(cut));
        TPrintEnvironment::Repo()->OptionsSet(APath, AObject, {osoAllowCreate});
    }
    ~TPrintRepoPath() { TPrintEnvironment::Repo()->DeleteElement(FPath); }
    TPrintRepoPath(const TPrintRepoPath&) = delete;
    TPrintRepoPath& operator=(const TPrintRepoPath&) = delete;

private:
    QString FPath;
};

// Adds a code item with the simple generator (or the one named).
inline TPrintCodeItem* AddCode(TPrintDriverGeneric& ADriver, TPrintCodeKind AKind, const QString& ACode,
                               const QString& AGenerator = QStringLiteral("TPrintCodeGeneratorSimple"),
                               const QString& AName = QString())
{
    TPrintCodeItem* i = ADriver.PrintCodes()->Add();
    i->SetKind(AKind);
    i->SetName(AName);
    i->SetPrintCode(ACode);
    i->SetGeneratorClassName(AGenerator);
    return i;
}

// A generic driver writing into its own buffer, owned by the test.
struct TDriverUnderTest {
    TDriverUnderTest() : Driver(new TPrintDriverGeneric) { Driver->SetBuffer(&Out); }
    ~TDriverUnderTest() { delete Driver; }
    QByteArray Take()
    {
        QByteArray b = Out.Data();
        Out.Clear();
        return b;
    }
    TMemoryStream Out;
    TPrintDriverGeneric* Driver;
};

inline QByteArray Bytes(std::initializer_list<int> AValues)
{
    QByteArray b;
    for (int v : AValues)
        b.append(char(v));
    return b;
}
