// What the weighbridge readers share: the systems registry the settings list
// and the base that hands the read weighings over with one change report.

#include "documents/contract/uQDWeightDataImport.Core.h"
#include "framework/data/HbADCompDataSet.h"
#include "framework/data/HbADDataSetCreators.h"
#include "framework/data/HbDBUtils.h"
#include "platform/di/Container.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

TEST(WeightDataSystemsRegistry, OneEntryPerIdListedByCaption)
{
    TWeightDataSystemsRegistry registry;
    registry.RegisterSystem(QStringLiteral("Scalex WK (pliki txt)"), QStringLiteral("IID_WEIGHT_DATA_SCALEX_WK_TXT"));
    registry.RegisterSystem(QStringLiteral("Schenck"), QStringLiteral("IID_WEIGHT_DATA_SCHENCK_WAGMASTER"));
    registry.RegisterSystem(QStringLiteral("ProcelWag (MS Access)"), QStringLiteral("IID_WEIGHT_DATA_PROCELWAG_ACCESS"));
    // the second registration of an id only changes its caption
    registry.RegisterSystem(QStringLiteral("Schenck WagMaster"), QStringLiteral("IID_WEIGHT_DATA_SCHENCK_WAGMASTER"));
    // Four registrations with three different ids give a count of 3.
    IPtr<IHbDbEnumerationNames<QString>> list = registry.EnumList();
    EXPECT_EQ(list->Count(), 3);
    EXPECT_EQ(list->NameOf(QStringLiteral("IID_WEIGHT_DATA_SCHENCK_WAGMASTER")), QStringLiteral("Schenck WagMaster"));

    // the settings look-up: a memory data set, as the program makes them
    THbFDDefaultMemoryDataSetCreator::Register();
    RegisterHbDBUtilsServices(GlobalContainer());
    THbFDDataSetLocalSortAdapterFactory::Register();
    // The data set creator, the helper services and the sort adapter are registered before this
    // call, as the list is turned into a data set here and read back in order.
    std::unique_ptr<TDataSet> ds(list->CreateDataSet(nullptr));
    QStringList rows;
    for (ds->First(); !ds->Eof(); ds->Next())
        rows << ds->FieldByName(QStringLiteral("Name"))->AsString() + u'=' +
                    ds->FieldByName(QStringLiteral("IdValue"))->AsString();
    // The rows come in caption order, not in the order of registration, which began with Scalex.
    // Schenck is listed under its second caption.
    EXPECT_EQ(rows, (QStringList{"ProcelWag (MS Access)=IID_WEIGHT_DATA_PROCELWAG_ACCESS",
                                 "Scalex WK (pliki txt)=IID_WEIGHT_DATA_SCALEX_WK_TXT",
                                 "Schenck WagMaster=IID_WEIGHT_DATA_SCHENCK_WAGMASTER"}));
    // The data set goes before the container is cleared, so it does not outlive the services
    // registered for it.
    ds.reset();
    GlobalContainer().Clear();
}

// Counts its living instances in a static shared by the tests, so each test must bring Alive back
// to 0 or the next one starts with a wrong count.
class TWeighing : public TObject {
public:
    explicit TWeighing(QString ANumber) : Number(std::move(ANumber)) { ++Alive; }
    ~TWeighing() override { --Alive; }
    QString Number;
    static inline int Alive = 0;
};

QStringList Numbers(const TObjectList<TWeighing>& AList)
{
    QStringList r;
    for (TWeighing* w : AList)
        r << w->Number;
    return r;
}

// Numbers run from 1: prefix "new" with a count of 2 adds new1 and new2. The list takes over the
// new objects, and a count of 0 adds nothing.
void Fill(TObjectList<TWeighing>& AList, const QString& APrefix, int ACount)
{
    for (int i = 1; i <= ACount; ++i)
        AList.Add(new TWeighing(APrefix + QString::number(i)));
}

TEST(WeightDataReadProcessBase, TheReadWeighingsReplaceTheListWithOneChangeReport)
{
    // The report depends on how many weighings were read, not on what the list held before. None
    // read gives caReseted, even for a list that was already empty; one or more gives a single
    // caAdded.
    const struct {
        int before, read;
        TCollectionChangedAction report;
    } cases[] = {
        {0, 0, caReseted}, {3, 0, caReseted}, {0, 1, caAdded}, {2, 1, caAdded}, {0, 5, caAdded}, {4, 5, caAdded},
    };
    for (const auto& c : cases) {
        {
            TObjectList<TWeighing> list;
            Fill(list, QStringLiteral("old"), c.before);
            // Declared after the list, so it is destroyed first. This works because a list runs no
            // handlers when it is destroyed.
            QList<TCollectionChangedAction> reports;
            list.OnChanged.Add([&](TObjectList<TWeighing>& AList, TWeighing*, TCollectionChangedAction AAction) {
                reports << AAction;
                // the list is complete when it is reported
                EXPECT_EQ(AList.Count(), c.read);
            });
            TObjectList<TWeighing> read;
            Fill(read, QStringLiteral("new"), c.read);
            TQDWeightDataReadProcessBase::WeightListReplace(read, list);
            // Comparing the whole list of reports also checks their number. For 4 old and 5 read
            // weighings, four removals and five additions must still give one entry.
            EXPECT_EQ(reports, QList<TCollectionChangedAction>{c.report}) << c.before << "/" << c.read;
            QStringList expected;
            for (int i = 1; i <= c.read; ++i)
                expected << QStringLiteral("new%1").arg(i);
            EXPECT_EQ(Numbers(list), expected);
            EXPECT_TRUE(read.IsEmpty());
            // The count equals the weighings read, so the old ones were freed and the new ones
            // were moved, not copied.
            EXPECT_EQ(TWeighing::Alive, c.read);
        }
        EXPECT_EQ(TWeighing::Alive, 0);
    }
}

// Makes the replacement fail halfway to check three things: no report goes out, each weighing read
// stays in one of the two lists, and later changes are reported again.
TEST(WeightDataReadProcessBase, AnErrorOnTheWaySwitchesTheReportsOnAgain)
{
    {
        // a list kept in order whose order fails on one weighing
        TObjectList<TWeighing> list(true, [](const TWeighing* a, const TWeighing* b) {
            // The error comes from comparing, so "bad" fails on being added to a list that already
            // holds something to compare it with.
            if (a->Number == QLatin1String("bad") || b->Number == QLatin1String("bad"))
                throw Exception(QStringLiteral("bad weighing"));
            return a->Number.compare(b->Number);
        });
        // Filled before the handler is attached, so adding old1 is not counted in reports.
        Fill(list, QStringLiteral("old"), 1);
        int reports = 0;
        list.OnChanged.Add([&](TObjectList<TWeighing>&, TWeighing*, TCollectionChangedAction) { ++reports; });
        TObjectList<TWeighing> read;
        Fill(read, QStringLiteral("new"), 2);
        // Placed between good weighings on purpose: new1 and new2 are moved before the error,
        // while bad and new9 are still waiting in read.
        read.Add(new TWeighing(QStringLiteral("bad")));
        read.Add(new TWeighing(QStringLiteral("new9")));
        EXPECT_THROW(TQDWeightDataReadProcessBase::WeightListReplace(read, list), Exception);
        // The list did change, as old1 was replaced by new1 and new2, but a failed replacement
        // makes no report.
        EXPECT_EQ(reports, 0);
        // what did not arrive stays with the reader's list; nothing is lost
        EXPECT_EQ(Numbers(list), (QStringList{"new1", "new2"}));
        EXPECT_EQ(Numbers(read), (QStringList{"bad", "new9"}));
        // An ordinary Add after the failure must raise the count from 0 to 1; it would stay at 0
        // if the reports were still switched off.
        list.Add(new TWeighing(QStringLiteral("later")));
        EXPECT_EQ(reports, 1);
    }
    EXPECT_EQ(TWeighing::Alive, 0);
}

// A progress observer that counts the calls it gets.
class TCountingProgress : public TInterfacedObject, public virtual IHbProgress {
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    void Error() override {}
    uint32_t GetPosition() override { return Position; }
    uint32_t GetStep() override { return 1; }
    uint32_t GetTotal() override { return Total; }
    void SetInfo(const QString&) override {}
    // Returns this same object for chained calls. Making a new IPtr from this relies on the
    // reference count being kept inside the object.
    IPtr<IHbProgress> SetTitle(const QString&) override { return IPtr<IHbProgress>(this); }
    void SetPosition(uint32_t v) override { Position = v; }
    void SetStep(uint32_t) override {}
    void SetTotal(uint32_t v) override { Total = v; }
    // Moves on by one whatever was given to SetStep, which this observer ignores, so Position
    // equals the number of NextStep calls unless SetPosition is used.
    void NextStep() override { ++Position; }
    void Start() override { ++Starts; }
    void Stop() override { ++Stops; }
    uint32_t Position = 0, Total = 0;
    int Starts = 0, Stops = 0;
};

TEST(WeightDataReadProcessBase, EveryProgressCallReachesEachObserver)
{
    TQDWeightDataReadProcessBase process;
    auto* a = new TCountingProgress;
    auto* b = new TCountingProgress;
    // These references keep both observers alive while the test reads their counters through the
    // raw pointers a and b.
    IPtr<IHbProgress> ia(a), ib(b);
    process.ProgressAdd(ia);
    process.ProgressAdd(ib);
    // The calls go to the one object given by Progress(), which must pass them on to both
    // observers.
    process.Progress()->Start();
    process.Progress()->SetTotal(5);
    process.Progress()->NextStep();
    process.Progress()->NextStep();
    process.Progress()->Stop();
    for (TCountingProgress* p : {a, b}) {
        EXPECT_EQ(p->Starts, 1);
        EXPECT_EQ(p->Total, 5u);
        // Two NextStep calls give position 2 in both observers. A call passed on twice would show
        // 4, and one that stopped at the first observer would leave the second at 0.
        EXPECT_EQ(p->Position, 2u);
        EXPECT_EQ(p->Stops, 1);
    }
}

} // namespace
