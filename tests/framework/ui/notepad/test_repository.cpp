// The notepad repository: ids, eager and lazy preparation, release.

#include "NotepadTestSupport.h"
#include "framework/ui/notepad/HbNotepadRepository.h"
#include "platform/di/Container.h"

namespace {

// A process that counts its runs.
class TCountingProcess : public TInterfacedObject, public virtual IHbNotepadsPrepareProcess {
    HB_CLASS(TCountingProcess, TInterfacedObject)
public:
    TCountingProcess(const QString& name, bool keep) : FName(name), FKeep(keep) {}
    // True keeps the process registered after it has run, so it can run again; false lets the
    // repository drop it.
    bool KeepAfterPreparation() override { return FKeep; }
    QString NotepadName() override { return FName; }
    // Runs goes up before the possible throw, so failed runs count too. The throw comes after
    // FindOrAdd, so a failing run leaves behind a notepad that the repository has to discard. The
    // title carries the run number, which shows which run filled the notepad.
    void Prepare(IHbNotepads* notepads) override
    {
        ++Runs;
        THbNotepad* n = notepads->FindOrAdd(FName);
        n->SetWindowTitle(QStringLiteral("Stacje (%1)").arg(Runs));
        if (Fail)
            throw Exception("preparation failed");
    }
    int Runs = 0;
    // Read at each run, so a test can set it after registering the process and clear it before a
    // retry.
    bool Fail = false;

private:
    QString FName;
    bool FKeep;
};

struct NotepadRepository : ::testing::Test {
    IPtr<THbNotepadRepository> repo{new THbNotepadRepository()};
    void SetUp() override { EnsureNotepadTypes(); }
    // The returned pointer keeps the process alive for the test, so Runs can still be read after
    // the repository has dropped it.
    IPtr<TCountingProcess> Add(const QString& name, bool keep, bool lazy = true)
    {
        IPtr<TCountingProcess> p(new TCountingProcess(name, keep));
        repo->PrepareProcessAdd(p, lazy);
        return p;
    }
};

} // namespace

TEST_F(NotepadRepository, IdsDifferingInCaseAreOneNotepad)
{
    // The first spelling creates the notepad; the others must find that same object, not make a
    // second one.
    THbNotepad* a = repo->FindOrAdd("stacje_pl");
    EXPECT_EQ(repo->FindOrAdd("STACJE_PL"), a);
    EXPECT_EQ(repo->GetNotatnik("Stacje_Pl"), a);
    EXPECT_TRUE(repo->HasNotepad("stacje_PL"));
    EXPECT_FALSE(a->DefaultData());
    EXPECT_EQ(a->StoreSection(), "stacje_pl") << "the id as first given";
    THbNotepad* polish = repo->FindOrAdd("łódź");
    EXPECT_EQ(repo->FindNotatnik("ŁÓDŹ"), polish) << "upper-cased by the locale, not ASCII";
}

TEST_F(NotepadRepository, ALazyProcessRunsOnceOnTheFirstRequest)
{
    IPtr<TCountingProcess> p = Add("STACJE", false);
    // HasNotepad only reports what has already been made; it is FindNotatnik that triggers the
    // preparation.
    EXPECT_FALSE(repo->HasNotepad("stacje")) << "a lazy process alone makes no notepad";
    THbNotepad* n = nullptr;
    EXPECT_TRUE(repo->FindNotatnik("stacje", n));
    ASSERT_TRUE(n);
    EXPECT_EQ(n->WindowTitle(), "Stacje (1)");
    EXPECT_EQ(repo->FindNotatnik("Stacje"), n);
    // Unpreparing makes the next request run the processes registered for the id. This one did not
    // keep itself and is gone, so the count stays at 1.
    repo->UnprepareNotepad("stacje");
    repo->FindNotatnik("stacje");
    EXPECT_EQ(p->Runs, 1) << "dropped after running";
}

TEST_F(NotepadRepository, AKeepingProcessRunsAgainWhenItsIdIsUnprepared)
{
    IPtr<TCountingProcess> keep = Add("TOWARY", true);
    // The first request runs the process; the second finds the id prepared and runs nothing.
    THbNotepad* n = repo->GetNotatnik("towary");
    repo->FindNotatnik("towary");
    EXPECT_EQ(keep->Runs, 1);
    repo->UnprepareNotepad("TOWARY");
    // The same pointer comes back: unpreparing leaves the notepad in place, and run 2 fills it
    // again.
    EXPECT_EQ(repo->FindNotatnik("towary"), n);
    EXPECT_EQ(keep->Runs, 2);

    // Adding a process marks the id as unprepared, so the next request runs both: the kept one for
    // the third time, the new one for the first.
    IPtr<TCountingProcess> another = Add("towary", false);
    repo->FindNotatnik("towary");
    EXPECT_EQ(keep->Runs, 3) << "registering another process re-arms the id";
    EXPECT_EQ(another->Runs, 1);
    repo->PrepareNotepad("towary");
    EXPECT_EQ(keep->Runs, 3) << "already prepared";
}

TEST_F(NotepadRepository, ReleaseKeepsOnlyWhatKeepingProcessesMakeAgain)
{
    Add("STACJE", false);
    IPtr<TCountingProcess> keep = Add("TOWARY", true);
    repo->FindNotatnik("stacje");
    repo->FindNotatnik("towary");
    // Both notepads go, but the registered processes stay. Only TOWARY still has one, so it alone
    // can be made again, with run 2.
    repo->Release();
    EXPECT_FALSE(repo->HasNotepad("stacje"));
    EXPECT_EQ(repo->FindNotatnik("stacje"), nullptr) << "its process did not keep itself";
    EXPECT_TRUE(repo->FindNotatnik("towary"));
    EXPECT_EQ(keep->Runs, 2);

    // Releases a single id and clears its prepared mark as well; otherwise the request below would
    // not lead to run 3.
    repo->ReleaseNotepad("towary");
    EXPECT_FALSE(repo->HasNotepad("towary"));
    EXPECT_TRUE(repo->FindNotatnik("towary")) << "released and unmarked: made and prepared again";
    EXPECT_EQ(keep->Runs, 3);
}

TEST_F(NotepadRepository, UnknownIdsAndFailedPreparation)
{
    // GetNotatnik raises for an unknown id where FindNotatnik returns null. The message repeats
    // the id as the caller wrote it.
    try {
        repo->GetNotatnik("Kraje");
        FAIL();
    } catch (const EObjectNotFound& e) {
        EXPECT_EQ(e.Message(), "Nie znaleziono notatnika o identyfikatorze: Kraje");
    }
    EXPECT_EQ(repo->FindNotatnik("kraje"), nullptr);

    IPtr<TCountingProcess> p = Add("WAGONY", false);
    // The error reaches whoever asked for the notepad. The process stays registered although it is
    // not a keeping one, since it never finished, and so the second request can succeed.
    p->Fail = true;
    EXPECT_THROW(repo->FindNotatnik("wagony"), Exception);
    EXPECT_FALSE(repo->HasNotepad("wagony")) << "a notepad whose preparation failed is not kept";
    p->Fail = false;
    EXPECT_TRUE(repo->FindNotatnik("wagony"));
}

TEST_F(NotepadRepository, EagerProcessesRunOnPrepareOnce)
{
    int runs = 0;
    // This overload takes an id and a callback that receives the notepad to fill. The last
    // argument, false, makes it eager: registering runs nothing and makes no notepad until Prepare
    // is called.
    repo->PrepareProcessAdd("kraje", [&](THbNotepad* n) {
        ++runs;
        n->SetWindowTitle("Kraje");
    }, false);
    EXPECT_FALSE(repo->HasNotepad("kraje"));
    repo->Prepare();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(repo->GetNotatnik("KRAJE")->WindowTitle(), "Kraje");
    repo->Prepare();
    EXPECT_EQ(runs, 1) << "the eager list is dropped after running";
}

TEST_F(NotepadRepository, TheServiceIsReachedThroughTheContainer)
{
    // The container shares the fixture's repository through a second reference. Clear at the end
    // is needed because the container is global and would otherwise carry this repository into
    // later tests.
    GlobalContainer().RegisterInstance<IHbNotepads>(IPtr<IHbNotepads>(repo.get()));
    // The service comes back as an interface pointer, so the repository is cast to the same
    // interface before the addresses are compared.
    EXPECT_EQ(HbNotepadsIntf().get(), static_cast<IHbNotepads*>(repo.get()));
    GlobalContainer().Clear();
}
