/*
 * Tests a data set that shows a list of bound objects as rows and their registered properties as
 * fields. The fixture registers the class, fills a list with three objects and hands it to the
 * data set, which each test configures and opens itself. Edits are checked in both directions:
 * posted rows must reach the objects and the list, and changes to the objects or the list must
 * reach the rows when tracking or a refresh allows it.
 */
#include "framework/HbBoundObject.h"
#include "framework/data/HbDBUtils.h"
#include "framework/data/HbSpring.Data.ObjectDataSet.h"
#include <gtest/gtest.h>

namespace {

// Marks the properties a data set with a column attribute class shows.
class TTestColumn : public TCustomAttribute {
public:
    QString AttributeName() const override { return QStringLiteral("TTestColumn"); }
};

// Row object with plain fields, one property with a setter and one without. Assigning Sign
// directly skips both the trimming and the change report; only SetSign does them, and the tracking
// test relies on that difference.
class TSeal : public THbBoundObject {
    HB_CLASS(TSeal, THbBoundObject)
public:
    int MasterId = 0;
    int OrderId = 0;
    QString Sign;
    int Count = 0;
    double Mass = 0;
    bool Checked = false;
    // written by no one: a read-only column
    QString Caption() const { return QStringLiteral("%1/%2").arg(MasterId).arg(OrderId); }
    void SetSign(const QString& v)
    {
        Sign = v.trimmed();  // the object adjusts what it is given
        Changed("Sign");
    }
    const QString& GetSign() const { return Sign; }
};

void Register()
{
    // SetUp runs before each test, so the flag keeps the class from being registered more than
    // once per process.
    static bool done = false;
    if (done)
        return;
    done = true;
    // Each Attr applies to the property registered just before it, and the order of registration
    // is the field order the tests expect. Count, Checked and Caption carry no TTestColumn, so
    // they drop out when columns are limited to that attribute. Count has a maximum length
    // although it is an integer, which the sizing test needs.
    ClassRegistrar<TSeal>()
        .Field("MasterId", &TSeal::MasterId)
        .Attr<TTestColumn>()
        .Field("OrderId", &TSeal::OrderId)
        .Attr<TTestColumn>()
        .Property<QString>("Sign", &TSeal::GetSign, &TSeal::SetSign)
        .Attr<MaxLengthInfoAttribute>(10)
        .Attr<TTestColumn>()
        .Field("Count", &TSeal::Count)
        .Attr<MaxLengthInfoAttribute>(10)
        .Field("Mass", &TSeal::Mass)
        .Attr<TTestColumn>()
        .Field("Checked", &TSeal::Checked)
        .Property<QString>("Caption", &TSeal::Caption);
    THbBoundObject::RegisterFactory<TSeal>();
}

// Fills the members directly, so no change is reported and the sign is stored untrimmed.
TSeal* Seal(int master, int order, const QString& sign)
{
    auto* s = THbBoundObject::Create<TSeal>();
    s->MasterId = master;
    s->OrderId = order;
    s->Sign = sign;
    return s;
}

class ObjectDataSet : public ::testing::Test {
protected:
    void SetUp() override
    {
        Register();
        // List order is C, B, A, the reverse of the order by MasterId and OrderId, so a sorted
        // result cannot be mistaken for an unsorted one.
        list.Add(Seal(2, 1, "C"));
        list.Add(Seal(1, 2, "B"));
        list.Add(Seal(1, 1, "A"));
        ds.SetDataList(&list);
    }
    // Reads the signs in row order, after filter and sort. It moves the cursor and leaves it past
    // the last row, so a test has to position the data set again before it reads or edits a
    // current row.
    QStringList Signs()
    {
        QStringList r;
        for (ds.First(); !ds.Eof(); ds.Next())
            r << ds.FieldByName("Sign")->AsString();
        return r;
    }
    // Declared before the data set, so it is destroyed after it and the data set never outlives
    // its list.
    TObjectList<TSeal> list;
    THbObjectDataSet ds;
};

TEST_F(ObjectDataSet, RowsAndFieldsFollowTheListAndItsProperties)
{
    ds.Open();
    QStringList names;
    for (TField* f : ds.FieldList())
        names << f->FieldName();
    EXPECT_EQ(names, (QStringList{"MasterId", "OrderId", "Sign", "Count", "Mass", "Checked", "Caption"}));
    EXPECT_EQ(ds.FieldByName("Mass")->DataType(), ftFloat);
    EXPECT_EQ(ds.FieldByName("Checked")->DataType(), ftBoolean);
    EXPECT_EQ(ds.FieldByName("Sign")->DataType(), ftWideString);
    EXPECT_TRUE(ds.FieldByName("Caption")->ReadOnly());
    EXPECT_EQ(Signs(), (QStringList{"C", "B", "A"}));
    ds.First();
    EXPECT_EQ(ds.CurrentObject(), list[0]);
    EXPECT_EQ(ds.FieldByName("Caption")->AsString(), "2/1");
}

TEST_F(ObjectDataSet, ColumnAttributeClassKeepsOnlyMarkedProperties)
{
    ds.SetColumnAttributeClass<TTestColumn>();
    ds.Open();
    QStringList names;
    for (TField* f : ds.FieldList())
        names << f->FieldName();
    EXPECT_EQ(names, (QStringList{"MasterId", "OrderId", "Sign", "Mass"}));
}

TEST_F(ObjectDataSet, SortTextOrdersTheRows)
{
    // With "MasterId DESC,OrderId", C comes first with master 2, then A (1,1) and B (1,2). The
    // empty sort goes back to list order. The sort is changed while the data set is open.
    struct Case {
        const char* sort;
        QStringList signs;
    } cases[] = {
        {"MasterId,OrderId", {"A", "B", "C"}},
        {"MasterId DESC,OrderId", {"C", "A", "B"}},
        {"", {"C", "B", "A"}},
    };
    ds.Open();
    for (const Case& c : cases) {
        ds.SetSort(QString::fromLatin1(c.sort));
        EXPECT_EQ(Signs(), c.signs) << c.sort;
    }
}

TEST_F(ObjectDataSet, EditingInsertingAndDeletingChangeObjectsAndList)
{
    ds.SetSort("MasterId,OrderId");
    ds.Open();
    ds.First();  // A
    // Sorting orders only the rows: A is the first row but still list[2]. The pointer is kept
    // because the delete further down shifts the list indexes.
    TSeal* a = list[2];
    ds.Edit();
    ds.FieldByName("Sign")->SetAsString("  AA ");
    ds.FieldByName("Count")->SetAsInteger(7);
    EXPECT_EQ(a->Sign, "A");  // nothing written before the post
    ds.Post();
    EXPECT_EQ(a->Sign, "AA");
    EXPECT_EQ(a->Count, 7);
    // the row shows what the object made of the value
    EXPECT_EQ(ds.FieldByName("Sign")->AsString(), "AA");

    // The new object goes to the end of the list, and the data set stays on it after the post.
    ds.Append();
    ds.FieldByName("MasterId")->SetAsInteger(3);
    ds.FieldByName("Sign")->SetAsString("D");
    ds.Post();
    ASSERT_EQ(list.Count(), 4);
    EXPECT_EQ(list[3]->Sign, "D");
    EXPECT_EQ(list[3]->MasterId, 3);
    EXPECT_EQ(ds.CurrentObject(), list[3]);

    ASSERT_TRUE(ds.LocateObject(list[0]));  // C
    ds.Delete();
    EXPECT_EQ(list.Count(), 3);
    // The sort still holds after the edits: AA is (1,1), B is (1,2) and D has master 3.
    EXPECT_EQ(Signs(), (QStringList{"AA", "B", "D"}));

    // a cleared field writes the type's empty value
    ds.First();
    ds.Edit();
    ds.FieldByName("Count")->Clear();
    ds.Post();
    EXPECT_EQ(a->Count, 0);
}

TEST_F(ObjectDataSet, TrackingFollowsListChangesAndRefreshCatchesUp)
{
    ds.SetTrackChanges(true);
    ds.Open();
    ds.Last();  // A
    list.Add(Seal(5, 5, "E"));
    EXPECT_EQ(Signs(), (QStringList{"C", "B", "A", "E"}));

    // an object's own report of a change shows in its row
    ASSERT_TRUE(ds.LocateObject(list[2]));
    list[2]->SetSign(QStringLiteral("a"));
    EXPECT_EQ(ds.FieldByName("Sign")->AsString(), "a");

    // With tracking off the setter's report is ignored, so the row keeps "a" while the object
    // already holds "A".
    ds.SetTrackChanges(false);
    list[2]->SetSign(QStringLiteral("A"));
    EXPECT_EQ(ds.FieldByName("Sign")->AsString(), "a");
    ASSERT_TRUE(ds.LocateObject(list[1]));  // B
    // The list goes from C, B, A, E to B, A, E, F, so from here on list[0] is B and list[3] is F.
    list.Add(Seal(6, 6, "F"));
    list.Delete(0);
    EXPECT_EQ(ds.RecordCount(), 4);  // not seen while tracking is off
    list[0]->Sign = "b";             // changed behind the data set's back
    ds.SetTrackChanges(true);
    ds.Refresh();
    // The current row is found again by its object, not by its position: B moved from index 1 to
    // 0.
    EXPECT_EQ(ds.CurrentObject(), list[0]);  // still on B
    EXPECT_EQ(ds.FieldByName("Sign")->AsString(), "b");
    EXPECT_EQ(Signs(), (QStringList{"b", "A", "E", "F"}));
    // the objects added while tracking was off are heard now too
    list[3]->SetSign(QStringLiteral("f"));
    EXPECT_EQ(Signs(), (QStringList{"b", "A", "E", "f"}));
}

TEST_F(ObjectDataSet, AttributesDelegateSizesTextFieldsAfterTheEarlierHandler)
{
    QStringList calls;
    // Records the size each definition has when the handler is called. It is set before the
    // delegate is attached, so the test shows that the delegate keeps an existing handler working.
    ds.OnAddFieldDef = [&calls](TObjectDataSet*, const PropertyInfo* p, TFieldDef& def) {
        calls << QStringLiteral("old:%1:%2").arg(p->Name).arg(def.Size);
    };
    new THbObjectDataSetFieldAttributesDelegate(&ds);
    ds.Open();
    // The 10 comes from the maximum-length attribute on Sign, replacing the default of 255.
    EXPECT_EQ(ds.FieldDefs()[ds.FieldDefs().IndexOf("Sign")].Size, 10);
    EXPECT_EQ(ds.FieldByName("Sign")->Size(), 10);
    // an integer with a maximum-length attribute is not touched
    EXPECT_EQ(ds.FieldDefs()[ds.FieldDefs().IndexOf("Count")].Size, 0);
    // a string without the attribute keeps the default size
    EXPECT_EQ(ds.FieldDefs()[ds.FieldDefs().IndexOf("Caption")].Size, 255);
    // the earlier handler saw every definition before the delegate changed it
    EXPECT_TRUE(calls.contains("old:Sign:255"));
    EXPECT_EQ(calls.size(), ds.FieldDefs().Count());
}

TEST_F(ObjectDataSet, AfterCreateFieldsRunsOnEveryOpenWithTheFieldsMade)
{
    int calls = 0;
    ds.AfterCreateFields = [&](TObject* sender) {
        ++calls;
        // The fields already exist when the handler runs, so they can be looked up by name.
        auto* d = static_cast<TDataSet*>(sender);
        d->FieldByName("Sign")->SetDisplayLabel("Znak");
        d->FieldByName("Checked")->SetVisible(false);
    };
    ds.Open();
    EXPECT_EQ(ds.FieldByName("Sign")->DisplayLabel(), "Znak");
    EXPECT_FALSE(ds.FieldByName("Checked")->Visible());
    // Reopening runs the handler a second time, so the label is in place again for the second
    // open.
    ds.Close();
    ds.Open();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(ds.FieldByName("Sign")->DisplayLabel(), "Znak");
}

// Accepts a row unless its MasterId is 2, reading the value through the data set's field for the
// row being tested.
class TNoMasterTwo : public THbDataSetFilterRecordDelegate {
    HB_CLASS(TNoMasterTwo, THbDataSetFilterRecordDelegate)
public:
    void Execute(TDataSet* d, bool& accept) override { accept = d->FieldByName("MasterId")->AsInteger() != 2; }
};

TEST_F(ObjectDataSet, StandardControllerRecordFilterHidesRows)
{
    THbStandardDataSetControler c;
    c.SetDelegateFilterRecordRef(new TNoMasterTwo);
    c.SetDataSet(&ds);
    ds.SetTrackChanges(true);
    ds.Open();
    ds.SetFiltered(true);
    EXPECT_EQ(Signs(), (QStringList{"B", "A"}));
    // Objects added while tracking is on pass through the filter too: X has master 2 and stays
    // hidden, Y has 4 and appears.
    list.Add(Seal(2, 9, "X"));
    list.Add(Seal(4, 9, "Y"));
    EXPECT_EQ(Signs(), (QStringList{"B", "A", "Y"}));
    // The controller is a local and is destroyed before the fixture's data set, so the link is cut
    // while both still exist.
    c.SetDataSet(nullptr);
}

TEST_F(ObjectDataSet, OpeningWithoutListFails)
{
    THbObjectDataSet none;
    // A failed open must leave the data set inactive.
    EXPECT_THROW(none.Open(), EDatabaseError);
    EXPECT_FALSE(none.Active());
    ds.Open();
    // Once the data set is open, its list cannot be taken away.
    EXPECT_THROW(ds.SetDataList(nullptr), EDatabaseError);
}

} // namespace
