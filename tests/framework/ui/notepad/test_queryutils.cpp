// Query-condition executors and value parameters.

#include "NotepadTestSupport.h"
#include "framework/ui/notepad/HbDbQueryUtils.h"
#include "platform/db/MemTable.h"

namespace {

// The switch a decorator consults. The test keeps its own pointer and flips On between calls, so
// the answer has to be read at each call, not once when the decorator is made.
class TSwitch : public TInterfacedObject, public virtual IHbGetBoolean {
    HB_CLASS(TSwitch, TInterfacedObject)
public:
    bool On = false;
    bool GetValue() override { return On; }
};

// Counts what the executor asks of the data set it is given.
class TParamsExecutor : public THbDataSetConditionExecutorStatic {
public:
    using THbDataSetConditionExecutorStatic::THbDataSetConditionExecutorStatic;
    // Only records the data set and sets no parameters, so a null Seen proves that the call never
    // got past the decorator.
    void SetQueryParams(TDataSet* ds) override { Seen = ds; }
    TDataSet* Seen = nullptr;
};

} // namespace

TEST(ConditionExecutors, AStaticConditionIsJoinedToTheClause)
{
    struct Case {
        QString clause;
        QString condition;
        QString expected;
    };
    // AddWhereClause brackets both sides so that an "or" keeps its meaning
    const Case cases[] = {
        {"", "kraj = 'PL'", "kraj = 'PL'"},
        {"id > 3", "kraj = 'PL'", "(id > 3) and (kraj = 'PL')"},
        {"id > 3", "", "id > 3"},
    };
    for (const Case& c : cases) {
        IPtr<THbDataSetConditionExecutorStatic> e(new THbDataSetConditionExecutorStatic(c.condition));
        // GetWhereClause edits its argument in place, so each case works on a copy of its const
        // clause.
        QString clause = c.clause;
        e->GetWhereClause(clause);
        EXPECT_EQ(clause, c.expected);
    }
}

TEST(ConditionExecutors, ASwitchedOffDecoratorChangesNothing)
{
    // The raw pointer gives access to Seen, which the interface lacks; keep holds the reference
    // that makes inner valid to the end of the test.
    auto* inner = new TParamsExecutor("kraj = 'PL'");
    IPtr<IHbQueryConditionExecutor> keep(inner);
    IPtr<TSwitch> sw(new TSwitch());
    IPtr<IHbQueryConditionExecutor> decorated = inner->DecorateSwitchOnOff(sw);
    TDataSet ds;

    QString clause = "id > 3";
    decorated->GetWhereClause(clause);
    decorated->SetQueryParams(&ds);
    EXPECT_EQ(clause, "id > 3");
    EXPECT_EQ(inner->Seen, nullptr);

    // The clause still reads "id > 3" after the first pass, so the brackets expected below come
    // from this pass alone.
    sw->On = true;
    decorated->GetWhereClause(clause);
    decorated->SetQueryParams(&ds);
    EXPECT_EQ(clause, "(id > 3) and (kraj = 'PL')");
    EXPECT_EQ(inner->Seen, &ds);
}

TEST(ValueParams, AnEventOnlyForARealChange)
{
    int events = 0;
    IPtr<THbValueParam> p(new THbValueParam([&](IHbDataSetParam*) { ++events; }));
    // The argument is the default handed back when there is no value. GetAsInteger takes no
    // default and gives 0, while the stored variant is Empty, which differs from the Null written
    // further down.
    EXPECT_EQ(p->GetAsID(-1), -1) << "never written";
    EXPECT_EQ(p->GetAsInteger(), 0);
    EXPECT_TRUE(p->GetValue().IsEmpty());

    // The first write raises event 1, the repeat raises none, and the lower-case text counts as a
    // new value, giving event 2.
    p->SetAsString("KRK");
    p->SetAsString("KRK");
    EXPECT_EQ(events, 1);
    p->SetAsString("krk");
    EXPECT_EQ(events, 2) << "texts compare with case";
    // Replacing "krk" with 7 is event 3. The next two writes compare equal to the stored 7 in
    // their own types and raise nothing.
    p->SetAsInteger(7);
    p->SetAsID(7);
    p->SetAsFloat(7.0);
    EXPECT_EQ(events, 3) << "7 read as each written type is still 7";
    EXPECT_EQ(p->GetAsID(-1), 7);
    // The whole part of a TDateTime is the day and the fraction is the time, so 46000.75 is 18:00
    // on day 46000 and GetAsDate drops the .75. Storing it is event 4; the plain number written
    // next equals it.
    p->SetAsDateTime(TDateTime(46000.75));
    EXPECT_EQ(p->GetAsDate(), TDateTime(46000.0));
    EXPECT_EQ(p->GetAsDateTime(), TDateTime(46000.75));
    p->SetValue(Variant(46000.75));
    EXPECT_EQ(events, 4) << "variants compare by value";
    // Going from a date to Null is event 5; Null over Null is no change.
    p->SetValue(Variant::Null());
    p->SetValue(Variant::Null());
    EXPECT_EQ(events, 5);
}

TEST(ValueParams, AKeyZeroIsNullAndStaysNull)
{
    int events = 0;
    IPtr<THbValueParam> p(new THbValueParam([&](IHbDataSetParam*) { ++events; }));
    // A key of 0 means "no key" and is stored as Null, so GetAsID falls back to its default.
    // Writing integer 0 afterwards is no change either: the Null stays and the count stays at 1.
    p->SetAsKeyInteger(0);
    EXPECT_TRUE(p->ValueNull());
    EXPECT_EQ(p->GetAsID(-1), -1);
    EXPECT_TRUE(p->GetValue().IsNull());
    p->SetAsInteger(0);
    EXPECT_TRUE(p->ValueNull()) << "the value did not change";
    EXPECT_EQ(events, 1);
    // A key other than 0 is stored as the number itself, which ends the Null state and raises the
    // second event.
    p->SetAsKeyInteger(12);
    EXPECT_FALSE(p->ValueNull());
    EXPECT_EQ(p->GetValue(), Variant(12));
    EXPECT_EQ(events, 2);
}

TEST(ValueParams, AConversionThatFailsRaises)
{
    IPtr<THbValueParam> p(new THbValueParam());
    // Storing the text succeeds; the conversion is tried, and fails, only when the value is read
    // as an integer.
    p->SetAsString("Łódź");
    EXPECT_THROW(p->GetAsInteger(), Exception);
}

TEST(ValueParameterizable, NamesIgnoreCaseAndAChangeClosesTheDataSet)
{
    EnsureNotepadTypes();
    auto* ds = new TMemTable();
    ds->FieldDefs().Add("ID", ftInteger);
    ds->Open();
    // Names keep the order of their first appearance: KOD_STACJI is parameter 0 and Data is
    // parameter 1, with the third name folded into the first. The set does not own ds, which the
    // test deletes itself.
    IPtr<THbValueParameterizable> set(new THbValueParameterizable(ds, {"KOD_STACJI", "Data", "kod_stacji"}));
    EXPECT_EQ(set->Count(), 2) << "a repeated name gives one parameter";
    IPtr<IHbDataSetParam> p;
    EXPECT_TRUE(set->FindParam("kod_stacji", p));
    EXPECT_EQ(set->ParamByName("DATA").get(), set->Param(1).get());
    EXPECT_EQ(set->DataSet(), ds);

    p->SetAsString("KRK");
    EXPECT_FALSE(ds->Active()) << "reopened with the new value by whoever opens it next";
    // Opened again so that the repeated value has an open data set it could close.
    ds->Open();
    p->SetAsString("KRK");
    EXPECT_TRUE(ds->Active()) << "the same value closes nothing";

    try {
        set->ParamByName("stacja");
        FAIL();
    } catch (const EItemNotFound& e) {
        EXPECT_EQ(e.Message(), "Nie znaleziono parametru o nazwie: stacja");
    }

    // The data set goes first, then the set, while p is still held. Each survivor must have let go
    // of what was freed, or the two writes below would reach dead objects.
    delete ds;
    EXPECT_EQ(set->DataSet(), nullptr);
    p->SetAsString("WAW"); // nothing to close any more
    set.reset();
    p->SetAsString("BRN"); // a parameter kept after its set is gone
}
