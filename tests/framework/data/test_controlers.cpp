/*
 * Checks how field information, delegate groups, data set controllers and the refresh service hook
 * into a live TMemTable and let go of it again. Recording delegates and handlers append to the
 * shared gLog, so a test drives the table through an edit, post, append or filter and compares the
 * exact order of entries. The fixture registers the test classes and clears the log before each
 * test, which lookups by class name depend on. The refresh tests send messages through the global
 * notifier to a service whose recording controller keeps its own call list. Controllers on the
 * stack are declared after their table, because a data set frees a controller still attached to
 * it.
 */
#include "framework/HbClassLists.h"
#include "framework/data/HbDBUtils.h"
#include "framework/data/HbDataSetDelegates.h"
#include "framework/data/HbDataSetRefresh.h"
#include "framework/HbObjectFactory.h"
#include "platform/db/MemTable.h"
#include "DataTestTables.h"
#include <gtest/gtest.h>
#include <memory>

namespace {

// Shared trace of handler and delegate calls, in call order. SetUp empties it, but a test with
// several phases has to clear it between them, or the later comparison also sees the earlier
// entries.
QStringList gLog;

// A get-text delegate with a published prefix, chosen by class name in tests.
class TTestPrefixText : public THbFieldGetTextDelegate {
    HB_CLASS(TTestPrefixText, THbFieldGetTextDelegate)
public:
    // Has a visible default so that a delegate created from its class name alone already changes
    // the text.
    QString Prefix = QStringLiteral("<");
    // Logs the text as received, before changing it, so a test can tell what the field's own
    // handler passed on. Empty text falls back to the field's value: with a handler "N1!" becomes
    // "<N1!", without one the value "a" becomes "<a".
    void GetText(TField* field, QString& text, bool) override
    {
        gLog << QStringLiteral("delegate:") + text;
        text = Prefix + (text.isEmpty() ? field->AsString() : text);
    }
};

// Records its name when run; raises when asked to.
class TTestNotify : public THbDataSetNotifyDelegate {
    HB_CLASS(TTestNotify, THbDataSetNotifyDelegate)
public:
    TTestNotify() = default;
    // Only Name is registered as a published field below, so tests that copy this delegate check
    // Name and make no claim about Abort.
    explicit TTestNotify(const QString& name, bool abort = false) : Name(name), Abort(abort) {}
    QString Name;
    bool Abort = false;
    // The name is logged before the raise, so an aborting delegate still shows up in the trace as
    // the last one that ran.
    void Execute(TDataSet*) override
    {
        gLog << Name;
        if (Abort)
            throw EHbDelegateGroupAbort(QStringLiteral("stop"));
    }
};

class TTestChange : public THbFieldChangeDelegate {
    HB_CLASS(TTestChange, THbFieldChangeDelegate)
public:
    TTestChange() = default;
    explicit TTestChange(const QString& name) : Name(name) {}
    QString Name;
    // Leaves the field alone, so one assignment to the field gives exactly one log entry for each
    // change delegate.
    void Notify(TField*) override { gLog << Name; }
};

class TTestDefault : public THbFieldDefaultValueDelegate {
    HB_CLASS(TTestDefault, THbFieldDefaultValueDelegate)
public:
    // Writes a recognisable value, which lets a later new-record handler prove through the field
    // that the default was already in place.
    void Execute(TField* field) override
    {
        gLog << QStringLiteral("default");
        field->SetAsString(QStringLiteral("dflt"));
    }
};

class TTestFilter : public THbDataSetFilterRecordDelegate {
    HB_CLASS(TTestFilter, THbDataSetFilterRecordDelegate)
public:
    // Rejects the row with ID 2 and logs once for each row it is asked about. The number of
    // entries therefore shows how many rows got as far as the delegate.
    void Execute(TDataSet* ds, bool& accept) override
    {
        gLog << QStringLiteral("filter-delegate");
        accept = ds->FieldByName(QStringLiteral("ID"))->AsInteger() != 2;
    }
};

// SetUp does not reset this counter; a test that uses it must zero it first.
int gControlersFreed = 0;
class TCountedControler : public THbStandardDataSetControler {
    HB_CLASS(TCountedControler, THbStandardDataSetControler)
public:
    ~TCountedControler() override { ++gControlersFreed; }
};

void RegisterTestTypes()
{
    // Class registration outlives a single test while SetUp runs before each one, so this flag
    // keeps the registrations from being repeated.
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterHbDBUtilsTypes();
    RegisterHbDataSetDelegatesTypes();
    RegisterHbDataSetRefreshTypes();
    // Registration under the class name is what lets tests select this delegate with a plain
    // string.
    ClassRegistrar<TTestPrefixText>().Field(QStringLiteral("Prefix"), &TTestPrefixText::Prefix);
    ClassRegistrar<TTestNotify>().Field(QStringLiteral("Name"), &TTestNotify::Name);
    ClassRegistrar<TTestChange>();
    ClassRegistrar<TTestDefault>();
}

class Controlers : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must come before the test body, since the bodies set delegates by class name and an
        // unregistered name raises EClassNotFound.
        RegisterTestTypes();
        gLog.clear();
    }
};

} // namespace

// ---------------------------------------------------------------- field information

TEST_F(Controlers, GetTextHandlerRunsFirstAndTheDelegateHasTheLastWord)
{
    auto t = MakeIdNameTable({1});
    TField* name = t->FieldByName(QStringLiteral("NAME"));
    // The field gets its own handler before the collection hooks it, so there is something to
    // chain to and later to restore.
    name->OnGetText = [](TField* f, QString& text, bool) {
        gLog << QStringLiteral("handler");
        text = f->AsString() + QStringLiteral("!");
    };
    THbFieldInfoCollection info;
    // The item is named in lower case while the field is NAME: matching an item to its field
    // ignores case.
    THbFieldInfoItem* item = info.Add(QStringLiteral("name"));
    item->SetDelegateGetTextClassName(QStringLiteral("TTestPrefixText"));
    // From here the field's text passes through the item: the original handler turns N1 into
    // "N1!", then the delegate receives that and returns "<N1!".
    info.FieldsEventsRegister(t.get());
    EXPECT_EQ(name->DisplayText(), QStringLiteral("<N1!"));
    EXPECT_EQ(gLog, (QStringList{QStringLiteral("handler"), QStringLiteral("delegate:N1!")}));

    // unhooking gives the field its own handler back
    info.FieldsEventsUnregister();
    EXPECT_EQ(name->DisplayText(), QStringLiteral("N1!"));
}

// A hooked item without delegates must be transparent: display, text entry and clearing have to
// work as on an unhooked field.
TEST_F(Controlers, WithoutDelegatesTheFieldBehavesAsItsOwn)
{
    auto t = MakeIdNameTable({1});
    // The new definition only takes effect when the table is created again, hence the Close and
    // CreateDataSet before the three-value row is appended.
    t->FieldDefs().Add(QStringLiteral("N"), ftInteger);
    t->Close();
    t->CreateDataSet();
    t->AppendRecord({Variant(1), Variant(QStringLiteral("a")), Variant(7)});
    THbFieldInfoCollection info;
    info.Add(QStringLiteral("N"));
    info.FieldsEventsRegister(t.get());
    TField* n = t->FieldByName(QStringLiteral("N"));
    EXPECT_EQ(n->DisplayText(), QStringLiteral("7"));
    t->Edit();
    n->SetText(QStringLiteral("12"));
    EXPECT_EQ(n->AsInteger(), 12);
    // Entering empty text in an integer field must give null, neither zero nor a conversion error,
    // even though the text now goes through the item's hook.
    n->SetText(QString());
    EXPECT_TRUE(n->IsNull());
    t->Cancel();
}

// Covers the rules of a single item: the label follows the name until it is set explicitly, lookup
// ignores case, and a failed change of delegate class leaves the old delegate in place.
TEST_F(Controlers, ClassNamePropertiesAndRenaming)
{
    THbFieldInfoCollection info;
    THbFieldInfoItem* item = info.Add(QStringLiteral("A"));
    EXPECT_EQ(item->DisplayLabel(), QStringLiteral("A"));
    item->SetName(QStringLiteral("B"));
    EXPECT_EQ(item->DisplayLabel(), QStringLiteral("B"));
    item->SetDisplayLabel(QStringLiteral("Etykieta"));
    // The label was set by hand just before, so this rename must not overwrite it, unlike the
    // rename from A to B above.
    item->SetName(QStringLiteral("C"));
    EXPECT_EQ(item->DisplayLabel(), QStringLiteral("Etykieta"));
    EXPECT_EQ(info.Find(QStringLiteral("c")), item);
    EXPECT_EQ(info.Find(QStringLiteral("x")), nullptr);

    item->SetDelegateGetTextClassName(QStringLiteral("TTestPrefixText"));
    // Kept to compare identity later: after the failed assignment the item must hold this same
    // object, not a new one of the same class.
    THbFieldGetTextDelegate* held = item->DelegateGetText();
    ASSERT_NE(held, nullptr);
    try {
        item->SetDelegateGetTextClassName(QStringLiteral("TNoSuchDelegate"));
        FAIL() << "no exception";
    } catch (const EClassNotFound& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Class TNoSuchDelegate not found"));
    }
    EXPECT_EQ(item->DelegateGetText(), held);
    // An empty class name is the way to remove a delegate; it is not looked up as a class and
    // raises nothing.
    item->SetDelegateGetTextClassName(QString());
    EXPECT_EQ(item->DelegateGetText(), nullptr);
    EXPECT_EQ(item->DelegateGetTextClassName(), QString());

    // aggregate kind is refused
    EXPECT_THROW(item->SetFieldKind(fkAggregate), Exception);
}

// The class named here is registered, so the lookup succeeds and the refusal comes from the kind
// check. The message names the required base class first and the offered class second.
TEST_F(Controlers, DelegateItemRefusesAClassOfAnotherKind)
{
    THbDataSetNotifyDelegateCollection coll;
    THbDataSetNotifyDelegateItem* item = coll.Add();
    try {
        item->SetDelegateClassName(QStringLiteral("TTestPrefixText"));
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Wrong class name (THbDataSetNotifyDelegate<>TTestPrefixText)"));
    }
    item->SetDelegateClassName(QStringLiteral("TTestNotify"));
    ASSERT_NE(item->Delegate(), nullptr);
    // The delegate points back to the item that holds it, also when it was created from a class
    // name.
    EXPECT_EQ(item->Delegate()->Owner(), item);
    // Without a description the item shows its delegate's class name; a description then takes its
    // place.
    EXPECT_EQ(item->DisplayName(), QStringLiteral("TTestNotify"));
    item->SetDescription(QStringLiteral("Opis"));
    EXPECT_EQ(item->DisplayName(), QStringLiteral("Opis"));
}

// Adding is lazy about groups: the first delegate is stored directly, and a second one makes the
// item switch to a group that holds both. The third joins that same group, so the count is 3 and
// not a group nested in a group.
TEST_F(Controlers, DelegateChangeAddBuildsOneGroupInCallOrder)
{
    auto t = MakeIdNameTable({1});
    THbFieldInfoCollection info;
    THbFieldInfoItem* item = info.Add(QStringLiteral("NAME"));
    item->DelegateChangeAdd(new TTestChange(QStringLiteral("c1")));
    EXPECT_EQ(item->DelegateChange()->ClassName(), QStringLiteral("TTestChange"));
    item->DelegateChangeAdd(new TTestChange(QStringLiteral("c2")));
    item->DelegateChangeAdd(new TTestChange(QStringLiteral("c3")));
    auto* group = dynamic_cast<THbFieldChangeGroupDelegate*>(item->DelegateChange());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->Group()->Count(), 3);
    info.FieldsEventsRegister(t.get());
    t->Edit();
    // One assignment runs the whole group. The Edit before it is needed because a field can be
    // written only while the row is being edited or inserted.
    t->FieldByName(QStringLiteral("NAME"))->SetAsString(QStringLiteral("x"));
    t->Cancel();
    EXPECT_EQ(gLog, (QStringList{QStringLiteral("c1"), QStringLiteral("c2"), QStringLiteral("c3")}));
}

// EHbDelegateGroupAbort is a stop signal the group swallows, while other exceptions leave it. The
// test also checks that inactive items are skipped and that copying keeps order and flags.
TEST_F(Controlers, NotifyGroupAbortEndsTheRunSilently)
{
    THbDataSetNotifyGroupDelegate group;
    for (auto [name, abort] : {std::pair{"d1", false}, std::pair{"d2", true}, std::pair{"d3", false}})
        group.Group()->Add()->SetDelegateRef(new TTestNotify(QString::fromLatin1(name), abort));
    TMemTable ds;
    // d1 runs, d2 logs itself and raises, and the group ends there: d3 is not reached and the
    // caller sees no exception.
    EXPECT_NO_THROW(group.Execute(&ds));
    EXPECT_EQ(gLog, (QStringList{QStringLiteral("d1"), QStringLiteral("d2")}));

    // an inactive item is skipped; other errors pass on
    gLog.clear();
    // Index 1 is d2, the one that aborts. With it switched off the run goes on to d3 and then to
    // the procedure added next, whose EAbort must reach the caller.
    group.Group()->GetItems(1)->SetActive(false);
    group.Group()->Add()->SetDelegateRef(new THbDataSetNotifyProcDelegate([](TDataSet*) { throw EAbort("x"); }));
    EXPECT_THROW(group.Execute(&ds), EAbort);
    EXPECT_EQ(gLog, (QStringList{QStringLiteral("d1"), QStringLiteral("d3")}));

    // a copy copies the group item by item
    THbDataSetNotifyGroupDelegate copy;
    // The source has four items by now: d1, the inactive d2, d3 and the throwing procedure. The
    // copy must keep their positions, which is why index 2 is expected to be d3.
    copy.Assign(&group);
    ASSERT_EQ(copy.Group()->Count(), 4);
    EXPECT_FALSE(copy.Group()->GetItems(1)->Active());
    EXPECT_EQ(static_cast<TTestNotify*>(copy.Group()->GetItems(2)->Delegate())->Name, QStringLiteral("d3"));
}

// Old fields must not keep handlers that reach a freed field-information item.
TEST_F(Controlers, RecreatedFieldsKeepNoHandlerOfAFreedItem)
{
    TMemTable ds;
    ds.FieldDefs().Add(QStringLiteral("NAME"), ftString, 10);
    auto* first = new TStringField(&ds);  // persistent field, outlives the re-creation
    first->SetFieldName(QStringLiteral("NAME"));
    first->SetDataSet(&ds);
    ds.CreateDataSet();
    ds.AppendRecord({Variant(QStringLiteral("a"))});

    // Held by pointer so that the collection can be destroyed in mid-test, while the data set and
    // its fields are still alive.
    auto info = std::make_unique<THbFieldInfoCollection>();
    info->Add(QStringLiteral("NAME"))->SetDelegateGetTextClassName(QStringLiteral("TTestPrefixText"));
    info->FieldsEventsRegister(&ds);
    EXPECT_EQ(first->DisplayText(), QStringLiteral("<a"));

    // the data set gets a new field of that name; the old one stays alive
    ds.Close();
    // The old field is detached first so that the new one can take over the name NAME in this data
    // set. It stays alive and could still carry the item's handler, which is the situation under
    // test.
    first->SetDataSet(nullptr);
    auto* second = new TStringField(&ds);
    second->SetFieldName(QStringLiteral("NAME"));
    second->SetDataSet(&ds);
    ds.Open();
    ds.AppendRecord({Variant(QStringLiteral("b"))});
    // Registering again moves the item from the old field to the new one: the old field must get
    // its own handler back in the same step.
    info->FieldsEventsRegister(&ds);
    EXPECT_EQ(info->GetItems(0)->CurrentField(), second);
    EXPECT_EQ(second->DisplayText(), QStringLiteral("<b"));
    EXPECT_FALSE(bool(first->OnGetText));  // its own (empty) handler is back

    // the item goes while its field lives: the field falls back to its own text
    info.reset();
    // No unregister call was made, so destroying the item has to unhook the field by itself.
    // Otherwise this call would run a handler that reaches a freed item.
    EXPECT_EQ(second->DisplayText(), QStringLiteral("b"));
    delete first;
}

// The opposite lifetime from the test above: here the field dies first, so the item must drop its
// pointer instead of restoring a handler on a freed object.
TEST_F(Controlers, FieldFreedWhileHookedIsForgotten)
{
    TMemTable ds;
    ds.FieldDefs().Add(QStringLiteral("NAME"), ftString, 10);
    ds.CreateDataSet();  // default fields: freed at close
    THbFieldInfoCollection info;
    info.Add(QStringLiteral("NAME"))->SetDelegateGetTextClassName(QStringLiteral("TTestPrefixText"));
    info.FieldsEventsRegister(&ds);
    // Closing frees the default fields while the item is still hooked to one of them.
    ds.Close();
    EXPECT_EQ(info.GetItems(0)->CurrentField(), nullptr);
    info.FieldsEventsUnregister();  // nothing to touch
    ds.Open();
    // The reopened table has new field objects, and the same item must be able to hook one of them
    // after having lost its first.
    info.FieldsEventsRegister(&ds);
    EXPECT_NE(info.GetItems(0)->CurrentField(), nullptr);
}

// Fields described only by field information must come into being in the data set, with their
// type, size and label. Descriptions that cannot be turned into a field must fail without leaving
// a half-made one behind.
TEST_F(Controlers, CalculatedAndLookupFieldsAreCreated)
{
    TMemTable ds;
    ds.FieldDefs().Add(QStringLiteral("ID"), ftInteger);
    THbStandardDataSetControler c;
    THbFieldInfoItem* calc = c.FieldsInfo()->Add(QStringLiteral("DOUBLE"));
    calc->SetFieldKind(fkCalculated);
    calc->SetDataType(ftInteger);
    calc->SetDisplayLabel(QStringLiteral("Podwójne"));
    // Only ID is in the table's own definitions, so NAME, with its type and size, comes from this
    // item.
    THbFieldInfoItem* name = c.FieldsInfo()->Add(QStringLiteral("NAME"));
    name->SetDataType(ftString);
    name->SetSize(15);
    c.SetDataSet(&ds);
    // The fields are created while the table is still closed, so CreateDataSet below finds them
    // already there.
    c.FieldsCreate(false);
    c.DataSetEventDelegateAddProc(
        [](TDataSet* d) {
            // Runs when calculated fields are worked out: for the appended ID 21 it stores 2 * 21
            // = 42 in DOUBLE.
            d->FieldByName(QStringLiteral("DOUBLE"))->SetAsInteger(2 * d->FieldByName(QStringLiteral("ID"))->AsInteger());
        },
        sdeCalcFields);
    ds.CreateDataSet();
    ds.AppendRecord({Variant(21), Variant(QStringLiteral("x"))});
    EXPECT_EQ(ds.FieldByName(QStringLiteral("DOUBLE"))->AsInteger(), 42);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("DOUBLE"))->DisplayLabel(), QStringLiteral("Podwójne"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("NAME"))->Size(), 15);

    THbFieldInfoCollection bad;
    THbFieldInfoItem* odd = bad.Add(QStringLiteral("ODD"));
    odd->SetFieldKind(fkCalculated);
    // A data type for which there is no field class; the message must name it, and the data set
    // must still have no fields afterwards.
    odd->SetDataType(ftADT);
    TMemTable other;
    try {
        bad.PrepareNoDataFields(&other);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Field class for data type: ftADT not found."));
    }
    EXPECT_EQ(other.FieldCount(), 0);
    // a lookup without a container fails and leaves no field behind
    odd->SetDataType(ftString);
    // The same item now has a usable data type, so it gets past the field class check and fails on
    // the missing container instead.
    odd->SetFieldKind(fkLookup);
    EXPECT_THROW(bad.PrepareNoDataFields(&other), EContainerNotFound);
    EXPECT_EQ(other.FieldCount(), 0);
}

// ---------------------------------------------------------------- controllers

TEST_F(Controlers, DelegateRunsBeforeTheSavedHandlerAndDetachRestores)
{
    auto t = MakeIdNameTable({1});
    t->BeforePost = [](TDataSet*) { gLog << QStringLiteral("handler"); };
    // Created on the heap and deleted at the end by the test, which is allowed because it is
    // detached by then. Had it stayed attached, the table would free it too.
    auto* c = new THbStandardDataSetControler;
    c->SetDelegateBeforePostRef(new TTestNotify(QStringLiteral("delegate")));
    c->SetDataSet(t.get());
    EXPECT_EQ(FindDataSetControler(t.get()), c);
    t->Edit();
    t->Post();
    // One Post gives both entries: the controller runs its own delegate first and then the handler
    // it found when it was attached.
    EXPECT_EQ(gLog, (QStringList{QStringLiteral("delegate"), QStringLiteral("handler")}));

    gLog.clear();
    // Detaching puts the saved handler back in the event, so the next Post logs the handler alone.
    c->SetDataSet(nullptr);
    EXPECT_EQ(FindDataSetControler(t.get()), nullptr);
    t->Edit();
    t->Post();
    EXPECT_EQ(gLog, QStringList{QStringLiteral("handler")});
    delete c;
}

// A data set has at most one controller. Attaching a second pushes out the first, and the data set
// frees the one that is attached when it dies.
TEST_F(Controlers, SecondControlerDetachesTheFirstAndDataSetFreesItsControler)
{
    gControlersFreed = 0;
    auto t = MakeIdNameTable({1});
    t->AfterPost = [](TDataSet*) { gLog << QStringLiteral("handler"); };
    auto* first = new TCountedControler;
    first->SetDelegateAfterPostRef(new TTestNotify(QStringLiteral("first")));
    first->SetDataSet(t.get());
    auto* second = new TCountedControler;
    second->SetDelegateAfterPostRef(new TTestNotify(QStringLiteral("second")));
    second->SetDataSet(t.get());
    EXPECT_EQ(first->DataSet(), nullptr);
    EXPECT_EQ(FindDataSetControler(t.get()), second);
    t->Edit();
    t->Post();
    // The handler appears once and "first" not at all: the first controller restored the event
    // before the second saved it, so the two are not chained.
    EXPECT_EQ(gLog, (QStringList{QStringLiteral("second"), QStringLiteral("handler")}));

    // The detached controller belongs to the test again. Deleting it must not disturb the entry
    // that now leads to the second one.
    delete first;
    EXPECT_EQ(gControlersFreed, 1);
    EXPECT_EQ(FindDataSetControler(t.get()), second);
    // Kept purely as a lookup key for after the table is gone; the test does not dereference it.
    TDataSet* raw = t.get();
    // Destroying the table frees the second controller, which takes the counter from 1 to 2. The
    // test must not delete that one itself.
    t.reset();
    EXPECT_EQ(gControlersFreed, 2);
    EXPECT_EQ(FindDataSetControler(raw), nullptr);
}

TEST_F(Controlers, EventDelegateAddGroupsInOrderAndAtAnIndex)
{
    struct Case {
        // Position of the third delegate in the group: -1 appends it, giving a, b, c; 0 puts it in
        // front, giving c, a, b.
        int thirdIndex;
        QStringList expected;
    } cases[] = {
        {-1, {"a", "b", "c"}},
        {0, {"c", "a", "b"}},
    };
    for (const Case& k : cases) {
        gLog.clear();
        auto t = MakeIdNameTable({1});
        THbStandardDataSetControler c;
        c.SetDataSet(t.get());
        c.DataSetEventDelegateAdd(new TTestNotify(QStringLiteral("a")), sdeAfterEdit);
        c.DataSetEventDelegateAdd(new TTestNotify(QStringLiteral("b")), sdeAfterEdit);
        c.DataSetEventDelegateAdd(new TTestNotify(QStringLiteral("c")), sdeAfterEdit, k.thirdIndex);
        auto* group = dynamic_cast<THbDataSetNotifyGroupDelegate*>(c.DelegateAfterEdit());
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->Group()->Count(), 3);
        t->Edit();
        t->Cancel();
        EXPECT_EQ(gLog, k.expected);
    }
    // an index past the group's end raises and leaves the group as it was
    THbStandardDataSetControler c;
    c.DataSetEventDelegateAdd(new TTestNotify(QStringLiteral("a")), sdeAfterEdit);
    auto* extra = new TTestNotify(QStringLiteral("z"));
    // Only one delegate is present, so index 5 is out of range. The class name checked next shows
    // that the lone delegate was not left wrapped in a new group.
    EXPECT_THROW(c.DataSetEventDelegateAdd(extra, sdeAfterEdit, 5), EListError);
    EXPECT_EQ(c.DelegateAfterEdit()->ClassName(), QStringLiteral("TTestNotify"));
    // A failed add does not take ownership, so the caller still has to free the delegate.
    delete extra;
}

// A decorator function receives the present delegate and returns the one to use in its place. If
// it raises, the controller must still hold the original, neither freed nor lost.
TEST_F(Controlers, DecoratorKeepsThePresentDelegateWhenItFails)
{
    THbStandardDataSetControler c;
    auto* present = new TTestNotify(QStringLiteral("p"));
    c.SetDelegateAfterOpenRef(present);
    EXPECT_THROW(c.DataSetEventDelegateAddDecorator(
                     [](THbDataSetNotifyDelegate*) -> THbDataSetNotifyDelegate* { throw EAbort("no"); }, sdeAfterOpen),
                 EAbort);
    EXPECT_EQ(c.DelegateAfterOpen(), present);
    c.DataSetEventDelegateAddDecorator(
        [](THbDataSetNotifyDelegate* d) {
            auto* g = new THbDataSetNotifyGroupDelegate;
            // The wrapper takes the delegate over, so the controller must let go of it without
            // freeing it. The final check compares pointers to show that it is the same object.
            g->Group()->Add()->SetDelegateRef(d);
            return static_cast<THbDataSetNotifyDelegate*>(g);
        },
        sdeAfterOpen);
    auto* g = dynamic_cast<THbDataSetNotifyGroupDelegate*>(c.DelegateAfterOpen());
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->Group()->GetItems(0)->Delegate(), present);
}

// The order on a new record is default values, then the controller's delegate, then the data set's
// own handler, so both of the latter can rely on the defaults.
TEST_F(Controlers, DefaultsComeBeforeTheNewRecordDelegateAndHandler)
{
    auto t = MakeIdNameTable({1});
    // Logs the value of NAME as well as the call, so the entry shows whether the default was
    // already written at that point.
    t->OnNewRecord = [](TDataSet* ds) { gLog << QStringLiteral("handler:") + ds->FieldByName(QStringLiteral("NAME"))->AsString(); };
    THbStandardDataSetControler c;
    c.FieldsInfo()->Add(QStringLiteral("NAME"))->SetDefaultValueClassName(QStringLiteral("TTestDefault"));
    c.SetDelegateNewRecordRef(new TTestNotify(QStringLiteral("delegate")));
    c.SetDataSet(t.get());
    t->Append();
    EXPECT_EQ(gLog, (QStringList{QStringLiteral("default"), QStringLiteral("delegate"), QStringLiteral("handler:dflt")}));
    t->Cancel();

    gLog.clear();
    // Switches off just the default values; the delegate and the handler still run, and the
    // handler now finds NAME empty.
    c.SetFieldsSetDefaultValues(false);
    t->Append();
    EXPECT_EQ(gLog, (QStringList{QStringLiteral("delegate"), QStringLiteral("handler:")}));
    t->Cancel();
}

// The order for filtering is the reverse of the notify events: the data set's handler decides
// first, and the delegate is asked only about rows the handler accepted.
TEST_F(Controlers, RejectingFilterHandlerKeepsTheDelegateOut)
{
    auto t = MakeIdNameTable({1, 2, 3});
    t->SetOnFilterRecord([](TDataSet* ds, bool& accept) {
        gLog << QStringLiteral("handler");
        accept = ds->FieldByName(QStringLiteral("ID"))->AsInteger() != 1;
    });
    THbStandardDataSetControler c;
    c.SetDelegateFilterRecordRef(new TTestFilter);
    c.SetDataSet(t.get());
    t->SetFiltered(true);
    // Of rows 1, 2 and 3 the handler drops 1 and the delegate drops 2, so 3 is left. That makes
    // three handler calls and two delegate calls.
    EXPECT_EQ(t->RecordCount(), 1);
    EXPECT_EQ(t->FieldByName(QStringLiteral("ID"))->AsInteger(), 3);
    // row 1: the handler rejects it, the delegate is not asked
    EXPECT_EQ(gLog.count(QStringLiteral("handler")), 3);
    EXPECT_EQ(gLog.count(QStringLiteral("filter-delegate")), 2);
    // Detaching must also filter again: with the handler alone, rows 2 and 3 are visible.
    c.SetDataSet(nullptr);
    EXPECT_EQ(t->RecordCount(), 2);
}

// Attaching to a table that is already open applies the field properties whatever the switch says.
// On later opens the switch decides.
TEST_F(Controlers, ConnectingToAnOpenDataSetAppliesPropertiesOnce)
{
    auto t = MakeIdNameTable({1});
    THbStandardDataSetControler c;
    // Off before attaching, so the label seen right after SetDataSet can come only from the act of
    // connecting.
    c.SetFieldsSetProperties(false);
    c.FieldsInfo()->Add(QStringLiteral("NAME"))->SetDisplayLabel(QStringLiteral("Nazwa"));
    c.SetDataSet(t.get());
    EXPECT_EQ(t->FieldByName(QStringLiteral("NAME"))->DisplayLabel(), QStringLiteral("Nazwa"));
    t->Close();
    t->Open();  // default fields made again: the switch is honoured now
    EXPECT_EQ(t->FieldByName(QStringLiteral("NAME"))->DisplayLabel(), QStringLiteral("NAME"));
    // Setting the switch does not have to change the open table; the test closes and reopens it
    // before it expects the label.
    c.SetFieldsSetProperties(true);
    t->Close();
    t->Open();
    EXPECT_EQ(t->FieldByName(QStringLiteral("NAME"))->DisplayLabel(), QStringLiteral("Nazwa"));
}

// Assign makes a deep copy: the delegate and the service in the copy are different objects with
// the same settings, so that each controller can free its own.
TEST_F(Controlers, CopyCarriesDelegatesFieldInformationAndService)
{
    THbStandardDataSetControler a;
    auto* n = new TTestNotify(QStringLiteral("x"));
    a.SetDelegateAfterScrollRef(n);
    a.FieldsInfo()->Add(QStringLiteral("NAME"))->SetDelegateGetTextClassName(QStringLiteral("TTestPrefixText"));
    // Set to a value the copy is later checked for, which shows that the switches travel along
    // with the delegates.
    a.SetFieldsSetEvents(false);
    THbDataSetRefreshServiceStandard service;
    service.SetControlerClassName(QStringLiteral("THbDataSetRefreshControler"));
    a.SetRefreshService(&service);
    THbStandardDataSetControler b;
    b.Assign(&a);
    ASSERT_NE(b.DelegateAfterScroll(), nullptr);
    EXPECT_NE(b.DelegateAfterScroll(), n);
    EXPECT_EQ(static_cast<TTestNotify*>(b.DelegateAfterScroll())->Name, QStringLiteral("x"));
    EXPECT_EQ(b.FieldsInfo()->Count(), 1);
    EXPECT_EQ(b.FieldsInfo()->GetItems(0)->DelegateGetTextClassName(), QStringLiteral("TTestPrefixText"));
    EXPECT_FALSE(b.FieldsSetEvents());
    ASSERT_NE(b.RefreshService(), nullptr);
    EXPECT_NE(b.RefreshService(), a.RefreshService());
    EXPECT_EQ(static_cast<THbDataSetRefreshServiceStandard*>(b.RefreshService())->ControlerClassName(),
              QStringLiteral("THbDataSetRefreshControler"));
}

// ---------------------------------------------------------------- refresh service

namespace {

// Records what the processors ask of it.
class TRecordingRefreshControler : public THbCustomDataSetRefreshControler {
    HB_CLASS(TRecordingRefreshControler, THbCustomDataSetRefreshControler)
public:
    // Filled through SetRefreshDataSet by the service. It must be set before RefreshCurrentRecord
    // is called, which reads the ID from it.
    TDataSet* DataSet = nullptr;
    QStringList Calls;
    TDataSet* GetRefreshDataSet() const override { return DataSet; }
    void SetRefreshDataSet(TDataSet* v) override { DataSet = v; }
    void DataChangeInfoProcessBegin() override { Calls << QStringLiteral("begin"); }
    void DataChangeInfoProcessEnd() override { Calls << QStringLiteral("end"); }
    void RefreshAll() override { Calls << QStringLiteral("all"); }
    void RefreshCurrentRecord(THbDataChangeKind kind) override
    {
        // Entries have the form current:ID:kind, with the kind as its number. The expectations
        // below show 2 for dckChange and 3 for dckDelete.
        Calls << QStringLiteral("current:%1:%2").arg(DataSet->FieldByName(QStringLiteral("ID"))->AsInteger()).arg(int(kind));
    }
    void RefreshRecordById(const Variant& id, THbDataChangeKind kind) override
    {
        QStringList parts;
        // A compound id arrives as an array and is written as one list: the parts 5 and 6 with
        // dckChange give "id:5, 6:2".
        if (id.IsArray())
            for (const Variant& v : id.ToArray())
                parts << VarToStr(v);
        else
            parts << VarToStr(id);
        Calls << QStringLiteral("id:%1:%2").arg(parts.join(QStringLiteral(", "))).arg(int(kind));
    }
};

class TTaggedProcessor : public THbDataChangeInfoProcessor {
    HB_CLASS(TTaggedProcessor, THbDataChangeInfoProcessor)
public:
    TTaggedProcessor() = default;
    explicit TTaggedProcessor(const QString& tag) : Tag(tag) {}
    QString Tag;
    void Execute(IInterface*, THbCustomDataSetRefreshControler* c) override
    {
        // The cast is unchecked, so this processor may be used only with a service whose
        // controller is a TRecordingRefreshControler, as in RefreshFixture.
        static_cast<TRecordingRefreshControler*>(c)->Calls << Tag;
    }
};

// Packs the records into one message in the given order. Callers pass the raw pointer of the
// returned temporary to Notify, which works because the temporary lives until the end of that
// statement.
IPtr<IHbDataChangeInfoMessage> Message(const QList<IPtr<IHbDataChangeRecordInfo>>& records)
{
    IPtr<IHbDataChangeInfoMessage> m(new THbDataChangeInfoMessage);
    for (const auto& r : records)
        m->Add(IPtr<IInterface>(static_cast<IInterface*>(r.get())));
    return m;
}

// The defaults, a change made under the dcpOwn process, are what the recognisers in these tests
// accept, so a test spells out just the part that differs.
IPtr<IHbDataChangeRecordInfo> Change(const QString& name, const Variant& id, THbDataChangeKind kind = dckChange,
                                     THbDataChangeProcess process = dcpOwn)
{
    return IPtr<IHbDataChangeRecordInfo>(new THbDataChangeRecordInfo(name, id, kind, process));
}

// A service with a recording controller on a table with IDs 1, 2 and 3. The table is declared
// before the service and so is destroyed after it. The controller is handed over to the service
// and not deleted here.
struct RefreshFixture {
    std::unique_ptr<TMemTable> table = MakeIdNameTable({1, 2, 3});
    THbDataSetRefreshServiceStandard service;
    TRecordingRefreshControler* controler = new TRecordingRefreshControler;
    RefreshFixture()
    {
        service.SetControlerRef(controler);
        service.SetDataSet(table.get());
    }
    void Send(const QList<IPtr<IHbDataChangeRecordInfo>>& records)
    {
        // Goes through the global notifier and not straight to the service, so the tests also
        // cover whether the service is listening at that moment.
        GlobalRefreshNotifier()->Notify(Message(records).get());
    }
};

} // namespace

TEST_F(Controlers, RecogniserComparesNamesWithoutCaseAndKeepsLocalOut)
{
    RefreshFixture f;
    f.service.DataChangeProcessor()->DataChangeInfo()->Add(new THbDataChangeRecordIdProcessor, QStringLiteral("t_Wagony"));
    // Three records, one match: the first differs from t_Wagony only in case, the second has the
    // right name but is marked dcpLocal, and the third has another name. Just id 5 gets through,
    // between one begin and one end.
    f.Send({Change(QStringLiteral("T_WAGONY"), Variant(5)), Change(QStringLiteral("t_wagony"), Variant(6), dckAdd, dcpLocal),
            Change(QStringLiteral("t_inne"), Variant(7))});
    EXPECT_EQ(f.controler->Calls,
              (QStringList{QStringLiteral("begin"), QStringLiteral("id:5:2"), QStringLiteral("end")}));

    IPtr<IHbDataChangeInfoMessage> m = Message({Change(QStringLiteral("Ab"), Variant(1)), Change(QStringLiteral("x"), Variant(2))});
    EXPECT_TRUE(m->Contains(QStringLiteral("aB")));
    QList<int> seen;
    // ForEach filters by name in the same way, ignoring case, so the record named x is not
    // visited.
    m->ForEach(QStringLiteral("AB"), [&](const IPtr<IHbDataChangeRecordInfo>& i) { seen << i->GetId().ToInt(); });
    EXPECT_EQ(seen, QList<int>{1});
}

// Collection items are tried in order for each record. When a recogniser that matches is marked as
// handling the record, the items after it are not asked.
TEST_F(Controlers, HandledRecordStopsTheWalk)
{
    for (bool handled : {true, false}) {
        RefreshFixture f;
        auto* coll = f.service.DataChangeProcessor()->DataChangeInfo();
        // Comes first and matches the record, so "off" would open the trace if inactive items were
        // not skipped.
        auto* inactive = coll->Add(new TTaggedProcessor(QStringLiteral("off")), QStringLiteral("t"));
        inactive->SetActive(false);
        coll->Add(new TTaggedProcessor(QStringLiteral("p1")),
                  new THbDataChangeRecordInfoRecognizer(QStringLiteral("t"),
                                                        THbDataChangeRecordInfoRecognizer::DefaultProcesses(), handled));
        // An item with a recogniser but no processor: it must do no harm, and since it does not
        // mark the record as handled, p2 behind it still runs.
        coll->Add()->SetRecognizerRef(new THbDataChangeRecordInfoRecognizer(QStringLiteral("t"), {dcpOwn}, false));
        coll->Add(new TTaggedProcessor(QStringLiteral("p2")), QStringLiteral("t"));
        f.Send({Change(QStringLiteral("t"), Variant(1))});
        QStringList expected{QStringLiteral("begin"), QStringLiteral("p1")};
        if (!handled)
            expected << QStringLiteral("p2");
        expected << QStringLiteral("end");
        EXPECT_EQ(f.controler->Calls, expected) << handled;
    }
}

// The service must be active and have an open data set before it takes messages. Each condition is
// broken in turn, and not even a begin may be recorded.
TEST_F(Controlers, ServiceListensOnlyWhileItHasAnOpenDataSet)
{
    RefreshFixture f;
    f.service.DataChangeProcessor()->DataChangeInfo()->Add(new THbDataChangeRecordIdProcessor, QStringLiteral("t"));
    f.table->Close();
    f.Send({Change(QStringLiteral("t"), Variant(1))});
    EXPECT_TRUE(f.controler->Calls.isEmpty());
    f.table->Open();
    f.service.SetActive(false);
    f.Send({Change(QStringLiteral("t"), Variant(1))});
    EXPECT_TRUE(f.controler->Calls.isEmpty());
    f.service.SetActive(true);
    f.service.SetDataSet(nullptr);
    f.Send({Change(QStringLiteral("t"), Variant(1))});
    EXPECT_TRUE(f.controler->Calls.isEmpty());
    auto other = MakeIdNameTable({9});
    f.service.SetDataSet(other.get());
    f.Send({Change(QStringLiteral("t"), Variant(1))});
    // The new table holds only ID 9, yet id 1 is passed on: this processor hands over the id
    // without looking for the row.
    EXPECT_EQ(f.controler->Calls.count(QStringLiteral("id:1:2")), 1);
    // a message without the change-message interface reaches the sender
    IPtr<IHbDataChangeRecordInfo> lone = Change(QStringLiteral("t"), Variant(1));
    EXPECT_THROW(GlobalRefreshNotifier()->Notify(lone.get()), EIntfNotSupported);
    // Even after the failed message the last entry is an end, so the controller is not left inside
    // an unfinished begin.
    EXPECT_EQ(f.controler->Calls.last(), QStringLiteral("end"));
}

// Disabling is counted: two Disable calls need two Enable calls, and the controller follows the
// state of the service. The Enable that raises at the start must not change the count, or the
// later checks would be off by one.
TEST_F(Controlers, EnableWithoutDisableRaisesAndDisablesNest)
{
    RefreshFixture f;
    EXPECT_THROW(f.service.Enable(), Exception);
    f.service.Disable();
    f.service.Disable();
    f.service.Enable();
    EXPECT_FALSE(f.service.Enabled());
    EXPECT_FALSE(f.controler->Enabled());
    f.service.Enable();
    EXPECT_TRUE(f.controler->Enabled());
}

// These processors look up the id in the table, make each row they find current and refresh it
// there. One visits all matches, the other a single one.
TEST_F(Controlers, FindProcessorsVisitTheRowsOfTheId)
{
    RefreshFixture f;
    // A second row with ID 2, so that finding all matches differs from finding the first. The
    // cursor is then put on row 1 to check that it is brought back.
    f.table->AppendRecord({Variant(2), Variant(QStringLiteral("again"))});
    f.table->First();
    auto* coll = f.service.DataChangeProcessor()->DataChangeInfo();
    coll->Add(new THbDataChangeFindAllIdProcessor(QStringLiteral("ID")), QStringLiteral("t"));
    f.Send({Change(QStringLiteral("t"), Variant(2), dckDelete)});
    // ID 2 occurs twice, so there are two entries, and the final 3 is the number of dckDelete.
    EXPECT_EQ(f.controler->Calls, (QStringList{QStringLiteral("begin"), QStringLiteral("current:2:3"),
                                                QStringLiteral("current:2:3"), QStringLiteral("end")}));
    EXPECT_EQ(f.table->RecNo(), 1);

    f.controler->Calls.clear();
    coll->Clear();
    coll->Add(new THbDataChangeFindSingleIdProcessor(QStringLiteral("ID")), QStringLiteral("t"));
    // Id 99 is in no row, so it adds no entry and raises no error; id 3 from the same message is
    // still handled.
    f.Send({Change(QStringLiteral("t"), Variant(3)), Change(QStringLiteral("t"), Variant(99))});
    EXPECT_EQ(f.controler->Calls,
              (QStringList{QStringLiteral("begin"), QStringLiteral("current:3:2"), QStringLiteral("end")}));
}

// A detail id starts with the master's key: its leading parts are compared with the listed fields,
// and the rest is the detail's own key. For ID;NAME the id {1, N1, 4} finds master row 1 and
// refreshes detail 4.
TEST_F(Controlers, DetailKeysRefreshOnlyUnderTheirMaster)
{
    struct Case {
        const char* detailFields;
        VariantArray id;
        const char* expected;  // "" = nothing refreshed
    } cases[] = {
        {"ID", {Variant(2), Variant(70)}, "id:70:2"},               // master 2 shown
        {"ID", {Variant(8), Variant(70)}, ""},                      // master 8 not shown
        {"ID", {Variant(2)}, ""},                                   // no detail part
        {"", {Variant(5), Variant(6)}, "id:5, 6:2"},                // no master check
        {"ID;NAME", {Variant(1), Variant(QStringLiteral("N1")), Variant(4)}, "id:4:2"},
    };
    for (const Case& k : cases) {
        RefreshFixture f;
        f.service.DataChangeProcessor()->DataChangeInfo()->Add(
            new THbDataChangeDetailRecordIdProcessor(QString::fromLatin1(k.detailFields)), QStringLiteral("d"));
        // Puts the cursor on row 3, which is not the master row of a matching case. Master 2 must
        // be found anywhere in the table, and RecNo must be 3 again afterwards.
        f.table->Last();
        f.Send({Change(QStringLiteral("d"), Variant(k.id))});
        QStringList expected{QStringLiteral("begin")};
        if (*k.expected)
            expected << QString::fromUtf8(k.expected);
        expected << QStringLiteral("end");
        EXPECT_EQ(f.controler->Calls, expected) << k.detailFields;
        EXPECT_EQ(f.table->RecNo(), 3);
    }
}

// Runs the real refresh controller: it reads the table again at most once per message, only when
// the rows shown can be affected, and not while a row is being edited.
TEST_F(Controlers, RefreshControlerRereadsWhenTheChangeConcernsItsRows)
{
    auto t = MakeIdNameTable({1, 2, 3});
    THbStandardDataSetControler c;
    THbDataSetRefreshServiceStandard proto;
    proto.SetControlerClassName(QStringLiteral("THbDataSetRefreshControler"));
    proto.DataChangeProcessor()->DataChangeInfo()->Add(new THbDataChangeRecordIdProcessor, QStringLiteral("t"));
    c.SetRefreshService(&proto);
    c.SetDataSet(t.get());
    // Fetched from the controller's own service and not from proto, since the messages are to be
    // handled by the service that the controller attached to the table.
    auto* rc = static_cast<THbDataSetRefreshControler*>(
        static_cast<THbDataSetRefreshServiceStandard*>(c.RefreshService())->Controler());
    ASSERT_NE(rc, nullptr);
    EXPECT_EQ(rc->RefreshDataSet(), t.get());
    int refreshes = 0;
    t->AfterRefresh = [&](TDataSet*) { ++refreshes; };
    // Moves away from the first row, so that a re-read which loses the position is noticed: the
    // current ID has to stay 2 in each case.
    t->Locate(QStringLiteral("ID"), Variant(2));

    struct Case {
        QList<IPtr<IHbDataChangeRecordInfo>> records;
        int rereads;
    } cases[] = {
        {{Change(QStringLiteral("t"), Variant(42), dckChange)}, 0},  // not shown here
        {{Change(QStringLiteral("t"), Variant(3), dckChange)}, 1},
        {{Change(QStringLiteral("t"), Variant(3), dckChange), Change(QStringLiteral("t"), Variant(1), dckDelete),
          Change(QStringLiteral("t"), Variant(50), dckAdd)},
         1},  // one message, one re-read
        {{Change(QStringLiteral("T"), Variant(77), dckAdd)}, 1},
    };
    for (const Case& k : cases) {
        int before = rc->RefreshCount();
        GlobalRefreshNotifier()->Notify(Message(k.records).get());
        EXPECT_EQ(rc->RefreshCount() - before, k.rereads);
        EXPECT_EQ(t->FieldByName(QStringLiteral("ID"))->AsInteger(), 2);  // current row kept
    }
    // Cross-check through the table's own event: the cases ask for 0, 1, 1 and 1 re-reads, which
    // makes 3 real refreshes.
    EXPECT_EQ(refreshes, 3);

    // a row being edited is never re-read away: the refresh waits for Post or Cancel
    for (const bool post : {true, false}) {
        SCOPED_TRACE(post ? "post" : "cancel");
        t->Locate(QStringLiteral("ID"), Variant(2));
        t->Edit();
        t->FieldByName(QStringLiteral("NAME"))->SetAsString(post ? QStringLiteral("typed") : QStringLiteral("dropped"));
        int before = rc->RefreshCount();
        // Two messages arrive during one edit, the first about the very row being edited. They
        // must merge into a single pending refresh, so the count rises by 1 after the edit and not
        // by 2.
        GlobalRefreshNotifier()->Notify(Message({Change(QStringLiteral("t"), Variant(2))}).get());
        GlobalRefreshNotifier()->Notify(Message({Change(QStringLiteral("t"), Variant(99), dckAdd)}).get());
        EXPECT_EQ(rc->RefreshCount(), before);
        EXPECT_TRUE(DataSetIsEditing(t.get()));
        EXPECT_NE(t->FieldByName(QStringLiteral("NAME"))->AsString(), QStringLiteral("N2"));  // still the typed text
        if (post)
            t->Post();
        else
            t->Cancel();
        EXPECT_EQ(rc->RefreshCount(), before + 1);  // once, after the edit
        EXPECT_EQ(t->FieldByName(QStringLiteral("ID"))->AsInteger(), 2);
        // The same text holds for both passes: the first posts "typed", and the second cancels
        // "dropped", which brings back what the first pass stored.
        EXPECT_EQ(t->FieldByName(QStringLiteral("NAME"))->AsString(), QStringLiteral("typed"));
        t->Edit();  // a later edit with nothing pending refreshes nothing
        t->Cancel();
        EXPECT_EQ(rc->RefreshCount(), before + 1);
    }
    // a table closed while a refresh waits forgets it
    t->Edit();
    int before = rc->RefreshCount();
    GlobalRefreshNotifier()->Notify(Message({Change(QStringLiteral("t"), Variant(2))}).get());
    t->Close();
    t->Open();
    t->Edit();
    t->Cancel();
    EXPECT_EQ(rc->RefreshCount(), before);

    // the container's registries reach the one notifier
    RegisterHbDataSetRefreshServices(GlobalContainer());
    // Services and senders must meet at the same notifier object. If the container or the factory
    // made another one, messages sent through it would reach no service listening on the global
    // one.
    EXPECT_EQ(GlobalContainer().Resolve<IHbDataSetRefreshNotifier>(), GlobalRefreshNotifier());
    IPtr<IHbDataSetRefreshNotifier> viaFactory = FMCreateInterface<IHbDataSetRefreshNotifier>();
    EXPECT_EQ(viaFactory, GlobalRefreshNotifier());
    EXPECT_NE(FMCreateInterface<IHbDataChangeInfoMessage>().get(), nullptr);
}
