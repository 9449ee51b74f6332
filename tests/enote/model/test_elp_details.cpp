/*
 * Tests how a detail is tied to its master and how statement rows keep up with their statements. A
 * detail does not change its master field alone: it passes the field by reference to the container
 * its master names, and TRecordingDetails logs those requests so the tests can see what was asked.
 * Rows are kept in step by a watcher attached to each statement's notifier. There is no fixture
 * here, so every test calls Register itself before creating objects.
 */
#include "ELPTestSupport.h"
#include <gtest/gtest.h>
#include <memory>

using namespace elptest;

namespace {

class TDetailTestWagon;

// A container that records what its details ask of it.
class TRecordingDetails : public TInterfacedObject, public virtual IDetailToMaster<TDetailTestWagon> {
public:
    // Both bases declare these three methods, so they are forwarded by hand; the interface's own
    // versions would otherwise stay abstract and the class could not be created.
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    QList<bool> Calls;
    QList<TStructPointerIdData*> Added;
    void SetMaster(TDetailTestWagon*& AInstance, TDetailTestWagon* AValue, TStructPointerIdData* ADetail,
                   bool AAssign) override
    {
        Calls.append(AAssign);
        // Checked after the call is recorded, so setting the current master again shows up in
        // Calls but leaves Added as it was.
        if (AInstance == AValue)
            return;
        if (AInstance)
            Added.removeAll(ADetail);
        AInstance = AValue;
        // With AAssign false the detail gets its master but stays out of the list, which is the
        // case when the master is set by id.
        if (AValue && AAssign)
            Added.append(ADetail);
    }
};

class TDetailTestWagon : public TTestWagon {
    HB_CLASS(TDetailTestWagon, TTestWagon)
public:
    IPtr<TRecordingDetails> Details{new TRecordingDetails};
};

class TTestSeal : public TELPDetailData<TDetailTestWagon> {
    HB_CLASS(TTestSeal, TELPDetailData<TDetailTestWagon>)
public:
    IDetailToMaster<TDetailTestWagon>* MasterDetails(TDetailTestWagon* AMaster) const override
    {
        return AMaster->Details.get();
    }
    uint32_t CalcCheckSum(IHbCheckSum32*, uint32_t ASumValue) override { return ASumValue; }
};

TEST(ELPDetails, MasterByReferenceAndByIdentity)
{
    Register();
    TDetailTestWagon w1, w2;
    TTestSeal seal;
    seal.SetMaster(&w1);
    EXPECT_EQ(seal.MasterId(), w1.Id());
    EXPECT_EQ(w1.Details->Added.size(), 1);
    seal.SetMaster(&w1);  // the current master: nothing changes
    EXPECT_EQ(w1.Details->Added.size(), 1);

    // An id of 0 is ignored and the master stays; detaching takes SetMaster(nullptr), as further
    // down.
    seal.SetMasterId(0);
    EXPECT_EQ(seal.Master(), &w1);
    TELPStatementForeign statement;
    EXPECT_THROW(seal.SetMasterId(statement.Id()), Exception);
    // The message needs a caught exception to read from. If nothing were thrown this block would
    // pass in silence, which is why EXPECT_THROW comes first.
    try {
        seal.SetMasterId(statement.Id());
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Wrong Master reference.");
    }
    EXPECT_EQ(seal.Master(), &w1);
    EXPECT_THROW(seal.SetMasterId(uintptr_t(-5)), Exception);  // no live object

    seal.SetMasterId(w2.Id());  // attached without being added to the container's list
    EXPECT_EQ(seal.Master(), &w2);
    EXPECT_EQ(w2.Details->Calls, QList<bool>{false});
    EXPECT_TRUE(w2.Details->Added.isEmpty());

    seal.SetMaster(nullptr);  // detaching goes through the old master's container
    EXPECT_EQ(seal.Master(), nullptr);
    EXPECT_EQ(seal.MasterId(), 0u);
    EXPECT_EQ(w2.Details->Calls.size(), 2);
}

TEST(ELPDetails, SortCompareByMasterThenOrder)
{
    Register();
    TDetailTestWagon w1, w2;
    TTestSeal a, b, c;
    a.SetMaster(&w2);
    a.SetOrderId(1);
    b.SetMaster(&w1);
    b.SetOrderId(2);
    c.SetMaster(&w1);
    c.SetOrderId(1);
    // The list must not own its items, hence false: a, b and c live on the stack. a comes last
    // despite its order id 1, because its master w2 ranks after w1.
    TObjectList<TTestSeal> list(false, &TELPDetailDataHelper::SortCompare<TTestSeal>);
    list.Add(&a);
    list.Add(&b);
    list.Add(&c);
    EXPECT_EQ(list.ToArray(), (QList<TTestSeal*>{&c, &b, &a}));
    EXPECT_EQ(TELPDetailDataHelper::SortCompare(&b, &b), 0);
}

TEST(ELPDetails, StatementRowsFollowTheStatements)
{
    Register();
    using TRow = TELPStatementData<TELPStatementForeign>;
    TObjectList<TRow> rows(true, [](const TRow* l, const TRow* r) { return TELPStatementDataAbstract::SortCompare(l, r); });
    IPtr<TELPStatementDataNotified<TELPStatementForeign>> watcher(
        new TELPStatementDataNotified<TELPStatementForeign>(&rows));

    TELPStatementForeign s1, s2;
    s1.Notifier()->Attach(watcher.get());
    s2.Notifier()->Attach(watcher.get());
    s2.SetStatementContent(QStringLiteral("[dane1] [dane2]"));
    s1.SetStatementContent(QStringLiteral("[dane1]"));
    ASSERT_EQ(rows.Count(), 3);
    EXPECT_EQ(rows[0]->Statement(), &s1);  // grouped by statement identity, then index
    EXPECT_EQ(rows[1]->Statement(), &s2);
    EXPECT_EQ(rows[1]->DataIndex(), 0);
    EXPECT_EQ(rows[2]->DataIndex(), 1);

    // s1 goes from 1 row to 3 while the 2 rows of s2 stay, so 5 in all.
    s1.SetStatementContent(QStringLiteral("[dane1] [dane2] [dane3]"));
    EXPECT_EQ(rows.Count(), 5);
    QList<int> indexes;
    for (TRow* r : rows)
        if (r->Statement() == &s1)
            indexes.append(r->DataIndex());
    EXPECT_EQ(indexes, (QList<int>{0, 1, 2}));

    // writing a row's value reports on the row, not on the statement: the rows stay
    TRow* kept = rows[0];
    kept->SetData(QStringLiteral("wartość"));
    EXPECT_EQ(rows[0], kept);
    EXPECT_EQ(s1.Data()[0], "wartość");

    // a row beyond the statement's data reads empty
    TRow loose(&s1, 9);
    EXPECT_EQ(loose.Data(), "");

    TELPForeignStatementData copy;
    copy.Assign(rows[2]);
    EXPECT_EQ(copy.Statement(), rows[2]->Statement());
    EXPECT_EQ(copy.DataIndex(), rows[2]->DataIndex());
}

TEST(ELPDetails, ForeignRowFallsBackWithinTheForeignArrayOnly)
{
    Register();
    TELPStatementForeign s;
    s.SetData({"a", "b", "c"});
    s.SetDataForeign({"A", ""});
    TELPForeignStatementData r1(&s, 1), r2(&s, 2);
    // Place 1 exists in the foreign data but is empty, so the Polish b is read. Place 2 lies
    // beyond the two foreign values, so it reads empty although the Polish data has c there.
    EXPECT_EQ(r1.DataForeign(), "b");
    EXPECT_EQ(r2.DataForeign(), "");
    r1.SetDataForeign(QStringLiteral("B"));
    EXPECT_EQ(s.DataForeign()[1], "B");
}

} // namespace
