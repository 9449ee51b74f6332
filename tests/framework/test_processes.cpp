/*
 * Checks how processes are run one by one, in groups, through decorators, through an observable
 * and through a selector that creates them by class name. The processes defined here write to a
 * string list or to static counters, so a test can tell what ran, how often and in which order.
 * The selector tests call Register first, because the selector finds the command class by its
 * registered name. Ownership is checked by counting destructor calls, so those counters are reset
 * before each measured step.
 */
#include "framework/HbProcesses.h"
#include "framework/HbPackageManager.h"
#include <gtest/gtest.h>

namespace {

// Execute does not look at FAvailable, so a name in the log shows that the caller decided to run
// the step. The log is borrowed and must outlive the process.
class TStepProcess : public TInterfacedObject, public virtual IHbProcess {
public:
    TStepProcess(QStringList* log, QString name, bool available) : FLog(log), FName(std::move(name)), FAvailable(available) {}
    HB_INTERFACED_OBJECT_METHODS
    void Execute() override { FLog->append(FName); }
    IPtr<IInterface> GetCustomData() override { return nullptr; }
    bool Available() override { return FAvailable; }
    void PrepareProcessData(TInterfaceList&) override {}

private:
    QStringList* FLog;
    QString FName;
    bool FAvailable;
};

// The counters are static because the selector creates and frees instances itself, and a test must
// still read the result after an instance is gone. Execute adds Copies rather than 1, so one run
// with Copies = 3 gives runs = 3.
class TPrintCommand : public THbCustomProcess {
    HB_CLASS(TPrintCommand, THbCustomProcess)
public:
    ~TPrintCommand() override { ++destroyed; }
    int Copies = 1;
    static inline int runs = 0;
    static inline int destroyed = 0;
    void Execute() override { runs += Copies; }
};

// A function of the kind that takes a process by interface reference.
void RunThroughInterface(IPtr<IHbProcess> process)
{
    if (process->Available())
        process->Execute();
}

// Every selector test calls this, so each can run alone or in any order; the static flag keeps the
// registration to one per program run.
void Register()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterHbProcessesTypes();
    // The last argument is the caption: the class list then holds the entry
    // "TPrintCommand=Drukuj", which the selector test looks for.
    RegisterSelectedClass(HB_PERSISTENT_PROCESS_ID, TPrintCommand::StaticClass(), "Drukuj");
    ClassRegistrar<TPrintCommand>().Field("Copies", &TPrintCommand::Copies);
}

IPtr<IHbProcess> Step(QStringList* log, const QString& name, bool available)
{
    return IPtr<IHbProcess>(new TStepProcess(log, name, available));
}

// A process that makes its own parameter object when asked first.
class TOwnDataProcess : public THbCustomProcess {
    HB_CLASS(TOwnDataProcess, THbCustomProcess)
public:
    void Execute() override {}

protected:
    void CreateCustomData() override { FCustomData = IPtr<IInterface>(new TInterfacedObject); }
};

TEST(Processes, GivenCustomDataIsNotReplacedByTheProcessOwn)
{
    IPtr<TOwnDataProcess> p(new TOwnDataProcess);
    IPtr<IInterface> given(new TInterfacedObject);
    // The object is given before the first GetCustomData, so the getter must find it and leave
    // CreateCustomData uncalled. The second instance below gets nothing and takes the other path.
    p->SetCustomData(given);
    EXPECT_EQ(p->GetCustomData().get(), given.get());
    IPtr<TOwnDataProcess> fresh(new TOwnDataProcess);
    EXPECT_TRUE(fresh->GetCustomData()) << "made on first use without one given";
}

TEST(Processes, GroupRunsOnlyAvailableMembers)
{
    QStringList log;
    // One available member is enough to make the group available, yet Execute still asks each one:
    // A is skipped and only B reaches the log. A group without members is unavailable.
    IPtr<IHbProcess> g(new THbGroupProcess({Step(&log, "A", false), Step(&log, "B", true)}));
    ASSERT_TRUE(g->Available());
    g->Execute();
    EXPECT_EQ(log, QStringList{"B"});
    EXPECT_FALSE(IPtr<IHbProcess>(new THbGroupProcess)->Available());
}

TEST(Processes, AddProcessToGroup)
{
    QStringList log;
    IPtr<IHbAsceticProcess> a(new THbProcedureExecuteAsceticProcess([&] { log << "a"; }));
    IPtr<IHbAsceticProcess> b(new THbProcedureExecuteAsceticProcess([&] { log << "b"; }));
    IPtr<IHbAsceticProcess> c(new THbProcedureExecuteAsceticProcess([&] { log << "c"; }));
    IPtr<IHbAsceticProcess> host;
    // The host is passed by reference and may be replaced. While it is empty it simply becomes the
    // added process, with no group around it.
    THbAsceticProcessGroup::AddProcessToGroup(host, a);
    EXPECT_EQ(host.get(), a.get());
    // A host that is a single process is now replaced by a group holding a and b. The third call
    // finds that group and extends it, so g stays valid and its count goes from 2 to 3.
    THbAsceticProcessGroup::AddProcessToGroup(host, b);
    IPtr<IHbAsceticProcessGroup> group;
    ASSERT_TRUE(Supports<IHbAsceticProcessGroup>(host, &group));
    auto* g = dynamic_cast<THbAsceticProcessGroup*>(group.get());
    EXPECT_EQ(g->Count(), 2);
    THbAsceticProcessGroup::AddProcessToGroup(host, c);
    EXPECT_EQ(g->Count(), 3);
    // The members are now a, b, c, a. Removing the first a leaves b, c, a, which is the order
    // expected in the log.
    g->Add(a);
    g->Remove(a);  // the first occurrence only
    host->Execute();
    EXPECT_EQ(log, (QStringList{"b", "c", "a"}));
}

TEST(Processes, Decorators)
{
    QStringList log;
    bool asked = false;
    // The wrapped step is unavailable, so the decorator must answer false without calling its own
    // availability function; asked staying false proves it.
    IPtr<IHbProcess> d(new THbMethodsProcessDecorator(
        Step(&log, "inner", false), [&](const IPtr<IHbProcess>& p) { p->Execute(); },
        [&] {
            asked = true;
            return true;
        }));
    EXPECT_FALSE(d->Available());
    EXPECT_FALSE(asked);
    IPtr<IHbProcess> m(new THbProcessMethodExecutor([&] { log << "m"; }));
    EXPECT_TRUE(m->Available());
    IPtr<IHbProcess> ascetic(new THbAsceticProcessExecutor(nullptr));
    EXPECT_FALSE(ascetic->Available());
}

TEST(Processes, ProgressGroupFansOut)
{
    // Keeps the values it is given, so the test can see what the group passed on to each bar
    // separately.
    class TBar : public TInterfacedObject, public virtual IHbProgress {
    public:
        HB_INTERFACED_OBJECT_METHODS
        uint32_t total = 0, position = 0;
        QString title;
        void Error() override {}
        uint32_t GetPosition() override { return position; }
        uint32_t GetStep() override { return 5; }
        uint32_t GetTotal() override { return total; }
        void SetInfo(const QString&) override {}
        IPtr<IHbProgress> SetTitle(const QString& t) override
        {
            title = t;
            return IPtr<IHbProgress>(this);
        }
        void SetPosition(uint32_t v) override { position = v; }
        void SetStep(uint32_t) override {}
        void SetTotal(uint32_t v) override { total = v; }
        void NextStep() override { ++position; }
        void Start() override {}
        void Stop() override {}
    };
    IPtr<IHbProgressGroup> empty(new THbProgressGroup);
    EXPECT_EQ(empty->GetPosition(), 0u);
    EXPECT_EQ(empty->GetStep(), 1u);
    EXPECT_EQ(empty->GetTotal(), 0u);
    auto* a = new TBar;
    auto* b = new TBar;
    // These references keep both bars alive for the whole test, which is why the raw pointers a
    // and b can still be read after the group has used them.
    IPtr<IHbProgress> ra(a), rb(b);
    IPtr<IHbProgressGroup> g(new THbProgressGroup({ra}));
    g->Add(rb);
    g->SetTitle("Druk")->SetTotal(10);
    EXPECT_EQ(a->total, 10u);
    EXPECT_EQ(b->total, 10u);
    EXPECT_EQ(b->title, "Druk");
    // Setters reach both bars, but a getter has one answer to give: the group reads its first
    // member, so the 99 set on the second bar does not show and the total stays 10.
    b->total = 99;
    EXPECT_EQ(g->GetTotal(), 10u);
}

TEST(Processes, ObservableRunsWithoutHoldingItsLock)
{
    THbAsceticProcessObservable o;
    int runs = 0;
    IPtr<IHbAsceticProcess> second(new THbProcedureExecuteAsceticProcess([&] { ++runs; }));
    // Changes the list of observers from inside a notification. Although second is detached and
    // attached again during the walk, it must run once, giving 1 + 1 = 2 runs and two observers at
    // the end.
    IPtr<IHbAsceticProcess> first(new THbProcedureExecuteAsceticProcess([&] {
        ++runs;
        o.Detach(second);  // would deadlock if Notify held the lock
        o.Attach(second);
    }));
    o.Attach(first);
    o.Attach(second);
    o.Notify();
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(o.Count(), 2);
}

TEST(ProcessSelector, ByClassNameFromTheProcessList)
{
    Register();
    QStringList* list = SelectableClassRegistry().SelectedClass().ClassList().ListById(HB_PERSISTENT_PROCESS_ID);
    EXPECT_TRUE(list->contains("TPrintCommand=Drukuj"));

    THbProcessSelector s;
    EXPECT_FALSE(s.Available());
    s.Execute();  // empty, no raise
    s.SetRaiseIfEmpty(true);
    EXPECT_THROW(s.Execute(), EProcessNotSet);

    // Setting the name creates an instance owned by the selector, which makes the cast below
    // valid. One Execute with Copies = 3 then adds 3 to runs.
    s.SetOperationClassName("TPrintCommand");
    ASSERT_NE(s.Operation(), nullptr);
    EXPECT_EQ(s.Operation()->GetOwner(), &s);
    static_cast<TPrintCommand*>(s.Operation())->Copies = 3;
    TPrintCommand::runs = 0;
    EXPECT_TRUE(s.Available());
    s.Execute();
    EXPECT_EQ(TPrintCommand::runs, 3);

    // A failed lookup must leave the current operation in place, so the name has to be resolved
    // before the old instance is given up. A registered class that cannot serve as an operation
    // raises a different error from an unknown name.
    THbPersistentProcess* before = s.Operation();
    EXPECT_THROW(s.SetOperationClassName("TNoSuchProcess"), EClassNotFound);
    EXPECT_EQ(s.Operation(), before);
    EXPECT_THROW(s.SetOperationClassName("THbProcessSelector"), EInvalidCast);
}

TEST(ProcessSelector, AssignGivesOwnInstance)
{
    Register();
    THbProcessSelector a, b;
    auto* op = new TPrintCommand;
    // SetOperation copies its argument, so op still belongs to this reference and is freed by it.
    IPtr<IHbProcess> keep(op);
    op->Copies = 5;
    a.SetOperation(op);
    EXPECT_NE(a.Operation(), op);
    EXPECT_EQ(a.OperationClassName(), "TPrintCommand");
    b.Assign(&a);
    ASSERT_NE(b.Operation(), nullptr);
    EXPECT_NE(b.Operation(), a.Operation());
    EXPECT_EQ(static_cast<TPrintCommand*>(b.Operation())->Copies, 5);
    // Changing the source after Assign shows that the two selectors share no instance: b keeps 5
    // while a goes to 1.
    static_cast<TPrintCommand*>(a.Operation())->Copies = 1;
    EXPECT_EQ(static_cast<TPrintCommand*>(b.Operation())->Copies, 5);
    // Extraction empties the selector and hands the instance to the caller, hence the explicit
    // delete.
    THbPersistentProcess* taken = a.ExtractOperation();
    EXPECT_EQ(a.Operation(), nullptr);
    delete taken;
}

// Adopted and class-created operations follow one rule: the selector frees
// them, exactly once, and an interface reference taken meanwhile does not.
TEST(ProcessSelector, HeldOperationSurvivesInterfaceReferences)
{
    Register();
    const struct {
        const char* name;
        bool adopt;
    } cases[] = {{"adopted by reference", true}, {"created from the class", false}};
    for (const auto& c : cases) {
        TPrintCommand::destroyed = 0;
        TPrintCommand::runs = 0;
        {
            THbProcessSelector s;
            if (c.adopt)
                s.SetOperationRef(new TPrintCommand);
            else
                s.SetOperationClass(TPrintCommand::StaticClass());
            // Each call builds and drops a counted reference, which would free an ordinary counted
            // object on return. The held operation must survive both calls. With Copies = 1, these
            // two runs and the Execute below give 3.
            RunThroughInterface(IPtr<IHbProcess>(s.Operation()));
            RunThroughInterface(IPtr<IHbProcess>(s.OperationRef()));
            EXPECT_EQ(TPrintCommand::destroyed, 0) << c.name;
            s.Execute();
            EXPECT_EQ(TPrintCommand::runs, 3) << c.name;
        }
        // The selector has left its scope, and its destructor is the one place where the operation
        // was freed.
        EXPECT_EQ(TPrintCommand::destroyed, 1) << c.name;

        // extracted, the caller owns it; counting on again, its last
        // interface reference frees it
        TPrintCommand::destroyed = 0;
        THbProcessSelector s;
        if (c.adopt)
            s.SetOperationRef(new TPrintCommand);
        else
            s.SetOperationClass(TPrintCommand::StaticClass());
        // Extraction alone does not switch counting back on, so the interface call that follows
        // must still leave the object alive.
        THbPersistentProcess* taken = s.ExtractOperation();
        RunThroughInterface(IPtr<IHbProcess>(taken));
        EXPECT_EQ(TPrintCommand::destroyed, 0) << c.name;
        // From here the reference count decides the lifetime: the temporary reference in the next
        // call is the last one, and taken must not be used after it.
        taken->RestoreReferenceCount();
        RunThroughInterface(IPtr<IHbProcess>(taken));
        EXPECT_EQ(TPrintCommand::destroyed, 1) << c.name;
    }
}

} // namespace
