/*
 * Runs groups of processes, a repository of named processes and an executor over recording steps,
 * and checks what ran, in which order and on which data. AddRecorder makes items whose process
 * writes its tag to the global gLog, cleared before each test. ContainerWith supplies the data,
 * given by SetCustomData before Execute, with a TTestProgress inside where progress matters. The
 * last test takes a group through XML and Assign and checks that the results have working
 * processes of their own.
 */
#include "RvProcessTestEnv.h"
#include "framework/HbXMLSerializerOXml.h"

namespace {

// Global, because the recorders are created by class name inside the items and the order across
// all of them is what counts.
QStringList gLog;

// Notes its tag in the log when run; the tag "boom" raises.
class TTestRecorder : public TRvProces {
    HB_CLASS(TTestRecorder, TRvProces)
public:
    QString Tag() const { return FTag; }
    void SetTag(const QString& AValue) { FTag = AValue; }
    QString GetDisplayName() const override { return QStringLiteral("Rejestrator"); }
    void Execute() override
    {
        gLog << FTag;
        // A reference of its own, so a test can still compare the data after the process has had
        // it taken back.
        SeenData = GetCustomData();
        // The tag is already logged at this point, so a failing step shows up as having run.
        if (FTag == u"boom")
            throw Exception(QStringLiteral("boom"));
        // Adds one result to the container; the executor's test counts these to see whether the
        // data was cleared.
        IPtr<IHbInterfaceContainer> c;
        if (Supports<IHbInterfaceContainer>(GetCustomData(), &c))
            c->Add(IPtr<IInterface>(new THbProcessResult));
    }
    IPtr<IInterface> SeenData;

private:
    QString FTag;
};

void RegisterRecorder()
{
    static const bool once = [] {
        ClassRegistrar<TTestRecorder>().Property<QString>("Tag", &TTestRecorder::Tag, &TTestRecorder::SetTag);
        return true;
    }();
    (void)once;
}

// The class name must be set before the cast, since it determines the instance Proces() returns.
// The item stays owned by the collection.
TRvDokProcesyGrupaItem* AddRecorder(TRvDokProcesyGrupaColl* AColl, const QString& ANazwa, const QString& ATag,
                                   bool AAktywny = true)
{
    RegisterRecorder();
    TRvDokProcesyGrupaItem* i = AColl->Add();
    i->SetNazwa(ANazwa);
    i->SetAktywny(AAktywny);
    i->SetProcesClassName(QStringLiteral("TTestRecorder"));
    static_cast<TTestRecorder*>(i->Proces())->SetTag(ATag);
    return i;
}

// Records what the group reports.
class TTestProgress : public TNullProgress {
public:
    int GetCurr() override { return Curr; }
    void SetCurr(int AValue) override
    {
        Curr = AValue;
        Calls << QStringLiteral("curr %1").arg(AValue);
    }
    void SetMax(int AValue) override { Calls << QStringLiteral("max %1").arg(AValue); }
    void SetInfoText(const QString& AValue) override { Calls << QStringLiteral("info ") + AValue; }
    int Curr = 0;
    QStringList Calls;
};

// A null member gives an empty container, as adding it is skipped.
IPtr<IInterface> ContainerWith(const IPtr<IInterface>& AMember = nullptr)
{
    IPtr<IHbInterfaceContainer> c(new THbInterfaceContainer);
    if (AMember)
        c->Add(AMember);
    return IPtr<IInterface>(static_cast<IInterface*>(c.get()));
}

class Groups : public ::testing::Test {
protected:
    void SetUp() override { gLog.clear(); }
};

}  // namespace

// Of four items only A and C run: B is inactive and the third has no process.
TEST_F(Groups, RunInOrderSkippingInactiveAndReportingProgress)
{
    TRvDokProcesyGrupa g;
    AddRecorder(g.Procesy(), QStringLiteral("A"), QStringLiteral("a"));
    AddRecorder(g.Procesy(), QStringLiteral("B"), QStringLiteral("b"), false);
    g.Procesy()->Add()->SetNazwa(QStringLiteral("empty"));
    AddRecorder(g.Procesy(), QStringLiteral("C"), QStringLiteral("c"));
    g.SetPokazPostep(true);
    g.SetPokazStatus(true);
    auto* progress = new TTestProgress;
    IPtr<IInterface> data = ContainerWith(IPtr<IInterface>(static_cast<IInterface*>(static_cast<IProgress*>(progress))));
    g.SetCustomData(data);
    g.Execute();
    EXPECT_EQ(gLog, (QStringList{"a", "c"}));
    // The maximum counts all four items, and the current value is the item's position rather than
    // the number of runs, so it goes from 1 to 4. The last "max 4" sets the maximum to the current
    // value.
    EXPECT_EQ(progress->Calls, (QStringList{"info A", "max 4", "curr 1", "info C", "max 4", "curr 4", "max 4"}));
    // The process gets the very object given to the group, not a copy.
    EXPECT_EQ(static_cast<TTestRecorder*>(g.Procesy()->GetItems(0)->Proces())->SeenData.get(), data.get());
}

// With nothing run, the current value is not touched, and the closing step sets the maximum to it:
// 7 gives "max 7".
TEST_F(Groups, AllInactiveLeaveTheBarAtItsValue)
{
    TRvDokProcesyGrupa g;
    AddRecorder(g.Procesy(), QStringLiteral("A"), QStringLiteral("a"), false);
    g.SetPokazPostep(true);
    auto* progress = new TTestProgress;
    progress->Curr = 7;
    g.SetCustomData(ContainerWith(IPtr<IInterface>(static_cast<IInterface*>(static_cast<IProgress*>(progress)))));
    g.Execute();
    EXPECT_TRUE(gLog.isEmpty());
    EXPECT_EQ(progress->Calls, (QStringList{"max 7"}));
}

// The exception leaves Execute, and the second item is not reached.
TEST_F(Groups, FailureEndsTheRun)
{
    TRvDokProcesyGrupa g;
    AddRecorder(g.Procesy(), QStringLiteral("A"), QStringLiteral("boom"));
    AddRecorder(g.Procesy(), QStringLiteral("B"), QStringLiteral("b"));
    g.SetCustomData(ContainerWith());
    EXPECT_THROW(g.Execute(), Exception);
    EXPECT_EQ(gLog, (QStringList{"boom"}));
}

// Names are compared without regard to case. The inactive item is passed over although it comes
// first, and the third is hidden by the second.
TEST_F(Groups, RepositoryRunsTheFirstActiveOfAName)
{
    TRvDokProcesyRepozytorium r;
    AddRecorder(r.Procesy(), QStringLiteral("Licz"), QStringLiteral("inactive"), false);
    AddRecorder(r.Procesy(), QStringLiteral("Licz"), QStringLiteral("first"));
    AddRecorder(r.Procesy(), QStringLiteral("Licz"), QStringLiteral("second"));
    IPtr<IInterface> data = ContainerWith();
    r.Execute(QStringLiteral("lICZ"), data, true);
    EXPECT_EQ(gLog, (QStringList{"first"}));
    auto* first = static_cast<TTestRecorder*>(r.Procesy()->GetItems(1)->Proces());
    EXPECT_EQ(first->SeenData.get(), data.get());
    EXPECT_NE(first->GetCustomData().get(), data.get());  // nil data afterwards
    // The last argument decides about an unknown name: false ignores it, true raises
    // EProcessNotFound.
    r.Execute(QStringLiteral("brak"), data, false);
    try {
        r.Execute(QStringLiteral("brak"), data, true);
        FAIL() << "no error";
    } catch (const EProcessNotFound& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Nie znaleziono procesu o nazwie: brak"));
    }
    // a failing process also gets its data taken back
    AddRecorder(r.Procesy(), QStringLiteral("Zle"), QStringLiteral("boom"));
    EXPECT_THROW(r.Execute(QStringLiteral("zle"), data, true), Exception);
    EXPECT_NE(r.Procesy()->GetItems(3)->Proces()->GetCustomData().get(), data.get());
}

// Executing the repository without a name runs none of its items; it only adds itself to the data.
// The log therefore holds a single "x", from the call made through the interface found there.
TEST_F(Groups, RepositoryPublishesItselfForLaterProcesses)
{
    TRvDokProcesyRepozytorium r;
    r.RemoveReferenceCount();  // owned here, as a group item owns it
    AddRecorder(r.Procesy(), QStringLiteral("X"), QStringLiteral("x"));
    IPtr<IInterface> data = ContainerWith();
    r.SetCustomData(data);
    r.Execute();
    IPtr<IProcesyRepozytorium> found;
    ASSERT_TRUE(CustomDataSupports<IProcesyRepozytorium>(data, &found));
    found->Execute(QStringLiteral("x"), data, true);
    EXPECT_EQ(gLog, (QStringList{"x"}));
}

// Only %s is replaced, by the process's display name; "%d %n" stays as written. Without a process
// %s remains too, and an empty name falls back to the item's class name.
TEST_F(Groups, ItemNamesShowTheProcessName)
{
    TRvDokProcesyGrupa g;
    EXPECT_EQ(AddRecorder(g.Procesy(), QStringLiteral("Krok: %s"), QString())->DisplayName(),
              QStringLiteral("Krok: Rejestrator"));
    EXPECT_EQ(AddRecorder(g.Procesy(), QStringLiteral("Krok %d %n"), QString())->DisplayName(),
              QStringLiteral("Krok %d %n"));
    TRvDokProcesyGrupaItem* bare = g.Procesy()->Add();
    bare->SetNazwa(QStringLiteral("Bez %s"));
    EXPECT_EQ(bare->DisplayName(), QStringLiteral("Bez %s"));
    bare->SetNazwa(QString());
    EXPECT_EQ(bare->DisplayName(), QStringLiteral("TRvDokProcesyGrupaItem"));
}

// The recorder leaves one result in the container, so the count afterwards is 1, or 0 when
// clearing is on.
TEST_F(Groups, ExecutorClearsItsInnerDataOnlyWhenAsked)
{
    RegisterRecorder();
    for (bool clear : {true, false}) {
        TRvDokProcesWykonawca e;
        e.SetClearData(clear);
        e.SetProcesClassName(QStringLiteral("TTestRecorder"));
        IPtr<IInterface> data = ContainerWith();
        e.SetCustomData(data);
        e.Execute();
        IPtr<IHbInterfaceContainer> c;
        ASSERT_TRUE(Supports<IHbInterfaceContainer>(data, &c));
        EXPECT_EQ(c->GetCount(), clear ? 0 : 1) << clear;
    }
}

TEST_F(Groups, StoredTreeReadsBackAndRefusesForeignClasses)
{
    TRvDokProcesyGrupa g;
    AddRecorder(g.Procesy(), QStringLiteral("A"), QStringLiteral("a"));
    g.SetPokazStatus(true);
    const QString xml = THbXMLSerializerCore::ObjectSerializeToString(&g);
    // The progress option was left at its default and is not written, while the status option set
    // above is read back.
    EXPECT_FALSE(xml.contains(QLatin1String("PokazPostep"))) << xml.toStdString();
    TRvDokProcesyGrupa back;
    THbXMLSerializerCore::ObjectDeserializeFromString(&back, xml);
    ASSERT_EQ(back.Procesy()->Count(), 1);
    EXPECT_TRUE(back.PokazStatus());
    back.SetCustomData(ContainerWith());
    back.Execute();
    EXPECT_EQ(gLog, (QStringList{"a"}));
    for (const char* foreign : {"TRvDokProcesWarunekCheckBox", "THbOptionsGroup", "TNieMa"}) {
        QString wrong = xml;
        // The angle brackets make the class name match only as the whole text of an element.
        wrong.replace(QLatin1String(">TTestRecorder<"), QStringLiteral(">%1<").arg(QLatin1String(foreign)));
        TRvDokProcesyGrupa refused;
        EXPECT_THROW(THbXMLSerializerCore::ObjectDeserializeFromString(&refused, wrong), Exception) << foreign;
    }
    // copies are deep: the copy runs its own process
    TRvDokProcesyGrupa copy;
    copy.Assign(&g);
    ASSERT_EQ(copy.Procesy()->Count(), 1);
    EXPECT_NE(copy.Procesy()->GetItems(0)->Proces(), g.Procesy()->GetItems(0)->Proces());
    EXPECT_EQ(static_cast<TTestRecorder*>(copy.Procesy()->GetItems(0)->Proces())->Tag(), QStringLiteral("a"));
}
