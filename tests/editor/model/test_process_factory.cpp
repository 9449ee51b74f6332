/*
 * Checks how a process factory finds stored processes by name or by absolute path, and who owns
 * what it hands out. The tests store small processes whose text tells where they were put, let the
 * factory look one up and read the text back. A lookup by name goes through the installation's
 * folder before the application's, and the clone flag chooses between a private copy and the
 * repository's own object. The stored paths are held in locals so that they last through the
 * lookups.
 */
#include "RvModelTestEnv.h"
#include "editor/model/HbProcessFactory.h"

namespace {

// A stored process that says where it was stored.
class TTestFactoryProcess : public THbCustomProcess {
    HB_CLASS(TTestFactoryProcess, THbCustomProcess)
public:
    QString Where() const { return FWhere; }
    void SetWhere(const QString& AValue) { FWhere = AValue; }
    void Execute() override {}

private:
    QString FWhere;
};

class ProcessFactory : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The static initialiser runs once per program, so the class is not registered again when
        // the suite is set up a second time.
        static const bool once = [] {
            ClassRegistrar<TTestFactoryProcess>().Property<QString>("Where", &TTestFactoryProcess::Where,
                                                                    &TTestFactoryProcess::SetWhere);
            return true;
        }();
        (void)once;
    }
    static QString WhereOf(const IPtr<IHbProcess>& AProcess)
    {
        // The cast gives null both for an empty pointer and for a process of another class, so
        // either one reads as "nil".
        auto* p = dynamic_cast<TTestFactoryProcess*>(AProcess.get());
        return p ? p->Where() : QStringLiteral("nil");
    }
    std::unique_ptr<TRvRepoPath> Store(const QString& APath, const QString& AWhere)
    {
        // This process is a local that dies on return, so nothing may keep a pointer to it; the
        // lookups must find what the repository holds.
        TTestFactoryProcess p;
        p.SetWhere(AWhere);
        return std::make_unique<TRvRepoPath>(APath, &p);
    }
    THbProcessFactory Factory;
};

}  // namespace

TEST_F(ProcessFactory, InstallationOverridesTheApplication)
{
    auto app = Store(QStringLiteral("\\Aplikacja\\Procesy\\Drukuj"), QStringLiteral("app"));
    auto only = Store(QStringLiteral("\\Aplikacja\\Procesy\\Tylko"), QStringLiteral("app only"));
    auto inst = Store(QStringLiteral("\\Instancja\\Procesy\\Drukuj"), QStringLiteral("inst"));
    for (bool clone : {true, false}) {
        IPtr<IHbProcess> p;
        Factory.CreateProcess(QStringLiteral("Drukuj"), p, clone);
        EXPECT_EQ(WhereOf(p), QStringLiteral("inst")) << clone;
        Factory.CreateProcess(QStringLiteral("Tylko"), p, clone);
        EXPECT_EQ(WhereOf(p), QStringLiteral("app only")) << clone;
        // p still holds the process found before, so a failed lookup has to clear it and not just
        // leave it alone.
        Factory.CreateProcess(QStringLiteral("Brak"), p, clone);
        EXPECT_EQ(p, nullptr);
    }
    // The list describes the latest lookup, in the order of the search. For a missing name both
    // levels have been tried.
    EXPECT_EQ(Factory.SearchPaths(), (QStringList{QStringLiteral("\\Instancja\\Procesy\\Brak"),
                                                  QStringLiteral("\\Aplikacja\\Procesy\\Brak")}));
}

TEST_F(ProcessFactory, PlaceholderInAnyCaseExpandsPerLevel)
{
    auto app = Store(QStringLiteral("\\Aplikacja\\Moje\\Procesy\\X"), QStringLiteral("app"));
    Factory.Options().SetFactoryPath(QStringLiteral("\\%KONFIGURACJA%\\Moje\\Procesy"));
    IPtr<IHbProcess> p;
    Factory.CreateProcess(QStringLiteral("X"), p, true);
    EXPECT_EQ(WhereOf(p), QStringLiteral("app"));
    EXPECT_EQ(Factory.SearchPaths().first(), QStringLiteral("\\Instancja\\Moje\\Procesy\\X"));
    // Without the placeholder there is one folder to search, hence a single path in the list.
    Factory.Options().SetFactoryPath(QStringLiteral("\\Aplikacja\\Moje\\Procesy"));
    Factory.CreateProcess(QStringLiteral("X"), p, false);
    EXPECT_EQ(WhereOf(p), QStringLiteral("app"));
    EXPECT_EQ(Factory.SearchPaths(), QStringList{QStringLiteral("\\Aplikacja\\Moje\\Procesy\\X")});
}

TEST_F(ProcessFactory, CopiesBelongToTheCallerAndSharedObjectsToTheRepository)
{
    const QString path = QStringLiteral("\\Aplikacja\\Procesy\\Wspolny");
    auto stored = Store(path, QStringLiteral("shared"));
    TObject* shared = TRvModelEnvironment::Repo()->FindObject(path);
    {
        IPtr<IHbProcess> copy;
        Factory.CreateProcessAbsolute(path, copy, true);
        ASSERT_NE(copy, nullptr);
        // Both sides are compared as TObject, since an interface pointer may have another address
        // than the object it belongs to.
        EXPECT_NE(dynamic_cast<TObject*>(copy.get()), shared);
        dynamic_cast<TTestFactoryProcess*>(copy.get())->SetWhere(QStringLiteral("changed copy"));
        IPtr<IHbProcess> same;
        Factory.CreateProcessAbsolute(path, same, false);
        EXPECT_EQ(dynamic_cast<TObject*>(same.get()), shared);
    }
    // both references are gone: the shared object lives on, unchanged
    EXPECT_EQ(TRvModelEnvironment::Repo()->FindObject(path), shared);
    EXPECT_EQ(static_cast<TTestFactoryProcess*>(shared)->Where(), QStringLiteral("shared"));
}

TEST_F(ProcessFactory, NonProcessObjectGivesNil)
{
    const QString path = QStringLiteral("\\Aplikacja\\Procesy\\Dane");
    TRvDokDane plain;
    TRvRepoPath stored(path, &plain);
    TObject* before = TRvModelEnvironment::Repo()->FindObject(path);
    for (bool clone : {true, false}) {
        // Starting from a process that is not null shows that the factory itself sets the result
        // to null.
        IPtr<IHbProcess> p(new THbNilProcess);
        Factory.CreateProcess(QStringLiteral("Dane"), p, clone);
        EXPECT_EQ(p, nullptr) << clone;
    }
    EXPECT_EQ(TRvModelEnvironment::Repo()->FindObject(path), before);
}

TEST_F(ProcessFactory, ContainerHoldsOneFactory)
{
    IPtr<IHbProcessFactory> a = ServiceLocator::GetService<IHbProcessFactory>();
    IPtr<IHbProcessFactory> b = ServiceLocator::GetService<IHbProcessFactory>();
    EXPECT_EQ(a.get(), b.get());
}
