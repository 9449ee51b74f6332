/*
 * Checks the framework's base classes through GoogleTest: cloning, reference counting, component
 * searches, collections, a lock counter, exceptions, chained events and replaceable texts. Small
 * classes declared with HB_CLASS stand in for application types, and Register() publishes the
 * fields of those that are copied by property. The fixture calls it before each test, and a static
 * flag turns the later calls into no-ops. Lifetimes are observed through static counters, so that
 * a test need not touch an object that may already be gone. Where an error text matters, the test
 * catches the exception and compares the whole message.
 */
#include "framework/HbClasses.h"
#include "framework/HbSpring.h"
#include <gtest/gtest.h>

namespace {

class TSettings : public THbPersistent {
    HB_CLASS(TSettings, THbPersistent)
public:
    QString Title = "default";
    int Copies = 1;
    // A source of this class or a descendant is copied by published properties; anything else goes
    // to the base. TPrintSettings has no Assign of its own, yet its Duplex is expected in the
    // clone, so the copy must go by the object's real class and not stop at TSettings.
    void Assign(const TPersistent* source) override
    {
        if (auto* s = dynamic_cast<const TSettings*>(source)) {
            AssignPublishedProperties(s, this);
            return;
        }
        THbPersistent::Assign(source);
    }
};

class TPrintSettings : public TSettings {
    HB_CLASS(TPrintSettings, TSettings)
public:
    bool Duplex = false;
};

class TFailingClone : public THbPersistent {
    HB_CLASS(TFailingClone, THbPersistent)
public:
    // Counts living instances, which shows whether a clone whose Assign threw was destroyed.
    static inline int alive = 0;
    TFailingClone() { ++alive; }
    ~TFailingClone() override { --alive; }
    void Assign(const TPersistent*) override { throw Exception("assign failed"); }
};

void Register()
{
    // Registration fills tables shared by the whole process, so it is done once however many tests
    // run.
    static bool done = false;
    if (done) return;
    done = true;
    RegisterHbClassesTypes();
    ClassRegistrar<TSettings>().Field("Title", &TSettings::Title).Field("Copies", &TSettings::Copies);
    // Lists the added field alone. Title and Copies are expected to come from the registration of
    // TSettings.
    ClassRegistrar<TPrintSettings>().Field("Duplex", &TPrintSettings::Duplex);
    ClassRegistrar<TFailingClone>();
}

class Framework : public ::testing::Test {
protected:
    void SetUp() override { Register(); }
};

} // namespace

TEST_F(Framework, CreateCloneKeepsDescendantClassAndValues)
{
    TPrintSettings s;
    s.Title = "CIM";
    s.Copies = 3;
    s.Duplex = true;
    // The caller owns the clone, hence the unique_ptr.
    std::unique_ptr<THbPersistent> clone(s.CreateClone());
    ASSERT_EQ(clone->ClassName(), "TPrintSettings");
    auto* c = static_cast<TPrintSettings*>(clone.get());
    EXPECT_EQ(c->Title, "CIM");
    EXPECT_EQ(c->Copies, 3);
    EXPECT_TRUE(c->Duplex);
}

TEST_F(Framework, FailingAssignFreesTheHalfMadeClone)
{
    TFailingClone f;
    EXPECT_THROW(f.CreateClone(), Exception);
    // f itself accounts for the 1. A result of 2 would mean that the clone leaked when Assign
    // threw.
    EXPECT_EQ(TFailingClone::alive, 1);
}

namespace {
struct IThing : virtual IInterface {
    HB_INTERFACE_NAMED(IThing)
    virtual int Value() = 0;
};
class TThing : public THbInterfacedPersistent, public IThing {
    HB_CLASS(TThing, THbInterfacedPersistent)
public:
    static inline int destroyed = 0;
    ~TThing() override { ++destroyed; }
    int Value() override { return 5; }
};
class TOwnedThing : public THbOwnedInterfacedPersistent, public IThing {
    HB_CLASS(TOwnedThing, THbOwnedInterfacedPersistent)
public:
    static inline int destroyed = 0;
    ~TOwnedThing() override { ++destroyed; }
    int Value() override { return 6; }
};
} // namespace

TEST_F(Framework, CountedObjectDiesAfterReleaseEventSawZero)
{
    // The counter is static and other tests change it too, so it starts from zero here.
    TThing::destroyed = 0;
    auto* t = new TThing;
    QList<int> counts;
    // Stores a pair per release: the count after it, and how many objects had been destroyed by
    // then.
    t->SetOnReleaseExecute([&](TObject*, int32_t n) { counts << n << TThing::destroyed; });
    {
        IPtr<IThing> a(t);
        IPtr<IThing> b(a);
    }
    // b is released first and leaves 1, then a leaves 0, which gives the pairs (1, 0) and (0, 0).
    // The second pair shows that the event runs before the destructor.
    EXPECT_EQ(counts, QList<int>({1, 0, 0, 0}));
    EXPECT_EQ(TThing::destroyed, 1);
}

TEST_F(Framework, OwnedObjectSurvivesLastReleaseAndCountingCanBeRestored)
{
    TOwnedThing::destroyed = 0;
    auto* t = new TOwnedThing;
    EXPECT_FALSE(t->RefCountOn());
    { IPtr<IThing> a(t); }
    EXPECT_EQ(TOwnedThing::destroyed, 0);
    EXPECT_EQ(t->RefCount(), 0);
    // switching counting back on frees at the next release reaching 0, not at once
    IPtr<IHbInterfaceReferences> refs(t);
    // refs holds the one reference, so the count is 1 when counting is switched on. The reset
    // takes it to 0 and frees t, which must not be deleted by hand afterwards.
    refs->SetCounted(true);
    EXPECT_EQ(TOwnedThing::destroyed, 0);
    refs.reset();
    EXPECT_EQ(TOwnedThing::destroyed, 1);
}

TEST_F(Framework, IsAs)
{
    // Starts from a junk non-null value to prove that a failed call writes null instead of leaving
    // the variable alone.
    TObject* ref = reinterpret_cast<TObject*>(0x1);
    EXPECT_FALSE(IsAs(nullptr, TSettings::StaticClass(), ref));
    EXPECT_EQ(ref, nullptr);
    TPrintSettings p;
    TSettings* s = nullptr;
    EXPECT_TRUE(IsAs(&p, s));
    EXPECT_EQ(s, &p);
    TComponent c;
    // s still points to p from the successful call, so this checks that a mismatch clears an old
    // result as well.
    EXPECT_FALSE(IsAs(&c, s));
    EXPECT_EQ(s, nullptr);
}

namespace {
class TButton : public TComponent {
    HB_CLASS(TButton, TComponent)
public:
    using TComponent::TComponent;
};
class TBigButton : public TButton {
    HB_CLASS(TBigButton, TButton)
public:
    using TButton::TButton;
};
} // namespace

TEST_F(Framework, FindComponentByClassVisitsEveryMatchOnceInOrder)
{
    TComponent form;
    auto* b0 = new TButton(&form);
    new TComponent(&form);
    auto* b2 = new TBigButton(&form);
    auto* b3 = new TButton(&form);
    EXPECT_EQ(FindComponentByClass(&form, TButton::StaticClass()), b0);

    QList<TComponent*> seen;
    int index = -1;
    // index is both input and output. The search starts after it and stores the position found, so
    // it goes from -1 to 0, 2 and 3, skipping the plain component at 1. When nothing is left it
    // returns to -1, ready for a new walk.
    while (TComponent* c = FindComponentByClass(&form, TButton::StaticClass(), index))
        seen << c;
    EXPECT_EQ(seen, QList<TComponent*>({b0, b2, b3}));
    EXPECT_EQ(index, -1);

    // The last position is 3, so the search would begin past the end: it finds nothing and resets
    // the index.
    int last = form.ComponentCount() - 1;
    EXPECT_EQ(FindComponentByClass(&form, TButton::StaticClass(), last), nullptr);
    EXPECT_EQ(last, -1);
}

TEST_F(Framework, RemoveComponentsTakesDescendantsAndLeavesOthers)
{
    TComponent form;
    new TButton(&form);
    auto* other = new TComponent(&form);
    new TBigButton(&form);
    // Of three children the button and its descendant go. The plain component moves from position
    // 1 to 0.
    RemoveComponents(&form, TButton::StaticClass());
    ASSERT_EQ(form.ComponentCount(), 1);
    EXPECT_EQ(form.Components(0), other);
}

TEST_F(Framework, OwnerSearchAndDesigning)
{
    TComponent form;
    THbCollectionGeneric<THbCollectionItem> coll(&form);
    THbCollectionItem* item = coll.Add();
    // The item has no direct link to the form; the search climbs from the item to its collection
    // and on to the collection's owner. Designing(item) takes its answer from the same form.
    EXPECT_EQ(FindOwnerComponent(item), &form);
    EXPECT_FALSE(Designing(item));
    form.SetDesigning(true);
    EXPECT_TRUE(Designing(item));
    EXPECT_EQ(item->OwnerComponent(), &form);

    // With no owner the climb ends without a component, and OwnerComponent() throws instead of
    // returning null.
    THbCollectionGeneric<THbCollectionItem> orphan;
    try {
        orphan.Add()->OwnerComponent();
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Właściciel kolekcji nie dziedziczy po klasie TComponent.");
    }
}

TEST_F(Framework, InterfaceOwnerKeepsReferencesUntilOwnerDies)
{
    TThing::destroyed = 0;
    auto* form = new TComponent;
    // The form owns the holder, and the holder keeps the one reference to the TThing. Deleting the
    // form therefore frees the holder, which releases the thing and destroys it.
    new THbInterfaceOwner(form, IPtr<IInterface>(static_cast<IThing*>(new TThing)));
    EXPECT_TRUE(FindInterfaceOwner(form));
    EXPECT_EQ(TThing::destroyed, 0);
    delete form;
    EXPECT_EQ(TThing::destroyed, 1);
}

// ---------------------------------------------------------------- collections

namespace {
class TRow : public THbCollectionItemID {
    HB_CLASS(TRow, THbCollectionItemID)
public:
    QString Text;
    // A source of another class leaves Text alone but is still passed on, so the base class
    // decides what to do with it.
    void Assign(const TPersistent* s) override
    {
        if (auto* r = dynamic_cast<const TRow*>(s)) Text = r->Text;
        THbCollectionItemID::Assign(s);
    }
};
class TOtherItem : public TCollectionItem {
    HB_CLASS(TOtherItem, TCollectionItem)
};
} // namespace

TEST_F(Framework, GenericCollectionSearchEnumerationAndItemClassCheck)
{
    THbCollectionGeneric<TRow> rows;
    int changes = 0;
    rows.SetOnChanged([&](auto*, TRow*) { ++changes; });
    rows.Add()->Text = "a";
    rows.Add()->Text = "b";
    // Checks that changes are reported at all, without fixing how many events one Add() raises.
    EXPECT_GT(changes, 0);
    EXPECT_EQ(rows.IndexOfItem([](TRow* r) { return r->Text == "b"; }), 1);
    EXPECT_EQ(rows.FindItem([](TRow* r) { return r->Text == "x"; }), nullptr);
    try {
        // FindItem returned null for this same condition; GetItem treats a missing element as an
        // error.
        rows.GetItem([](TRow* r) { return r->Text == "x"; });
        FAIL();
    } catch (const EItemNotFound& e) {
        EXPECT_EQ(e.Message(), "Nie znaleziono poszukiwanego elementu kolekcji.");
    }
    // the walk visits items added during it
    QStringList seen;
    for (TRow* r : rows) {
        seen << r->Text;
        // "c" is added while the walk stands on "a", with "b" still ahead. The end of the walk
        // must therefore be tested afresh at each step, not fixed at the start. "c" adds nothing
        // itself, so the loop ends.
        if (r->Text == "a") rows.Add()->Text = "c";
    }
    EXPECT_EQ(seen, QStringList({"a", "b", "c"}));

    try {
        // TOtherItem shares just the TCollectionItem base with TRow, so the constructor must
        // refuse it before any item could be handed out as a TRow.
        THbCollectionGeneric<TRow> bad(nullptr, TOtherItem::StaticClass());
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Class TOtherItem is not inherited after: TRow");
    }
}

TEST_F(Framework, ItemIdentifierSurvivesStoreAndLoad)
{
    THbCollectionID<TRow> rows;
    TRow* r = rows.Add();
    QString stored = GetPropValue(r, "ItemID").ToString();
    // A GUID has 16 bytes, and two hex digits for each make 32 characters, which leaves no room
    // for braces or dashes.
    EXPECT_EQ(stored.size(), 32);
    THbCollectionID<TRow> loaded;
    TRow* l = loaded.Add();
    SetPropValue(l, "ItemID", stored);
    EXPECT_EQ(l->ItemId(), r->ItemId());
}

TEST_F(Framework, AssignUpdateMergesByIdentifierAtLevel)
{
    THbCollectionID<TRow> base;
    base.SetCurrentLevel(0);
    TRow* shared = base.Add();
    shared->Text = "base";
    TGUID sharedId = shared->ItemId();

    THbCollectionID<TRow> update;
    update.SetCurrentLevel(2);
    TRow* u1 = update.Add();
    // Sharing the identifier makes u1 an update of the existing row. u2 keeps its own identifier,
    // finds no match in base and is added as a new row.
    u1->SetItemId(sharedId);
    u1->Text = "changed";
    TRow* u2 = update.Add();
    u2->Text = "new";

    // Neither row ends up at the level 1 passed here: the matched row stays at 0 and the added one
    // brings 2 from its source.
    base.AssignUpdate(&update, 1);
    ASSERT_EQ(base.Count(), 2);
    EXPECT_EQ(base[0]->Text, "changed");
    EXPECT_EQ(base[0]->ItemLevel(), 0);  // kept its own level
    EXPECT_FALSE(base[0]->ItemUpdating());
    EXPECT_EQ(base[1]->Text, "new");
    EXPECT_EQ(base[1]->ItemId(), u2->ItemId());
    EXPECT_EQ(base[1]->ItemLevel(), 2);  // copied from the source item
}

// ---------------------------------------------------------------- lock counter

TEST_F(Framework, LockCounter)
{
    IPtr<THbLockCounter> keep(new THbLockCounter);
    THbLockCounter& c = *keep;
    // Enable() at count 0 must throw, or the counter would go negative and a later Disable() would
    // not lock.
    try {
        c.Enable();
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Blokada THbLockCounter nie może zostać zdjęta, ponieważ nie została wcześniej założona");
    }
    QStringList log;
    c.SetOnDisable([&](TObject*) { log << "off"; });
    c.SetOnEnable([&](TObject*) { log << "on"; });
    // The events mark the edges of the lock. The count runs 0, 1, 2, 1, 0, with "off" logged on
    // leaving 0 and "on" on returning to it, so the nested steps log nothing.
    c.Disable();
    c.Disable();
    EXPECT_TRUE(c.Disabled());
    try {
        c.SetOneStepOnly(true);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Nie można ustawić własności OneStepOnly. Licznik blokad ma wartość: 2");
    }
    c.Enable();
    c.SetOneStepOnly(true);  // accepted at count 1
    try {
        c.Disable();
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Blokada jest już założona.");
    }
    // The refused Disable() must not have raised the count, otherwise the single Enable() below
    // would leave the lock on.
    EXPECT_EQ(c.Count(), 1);
    c.Enable();
    EXPECT_TRUE(c.Enabled());
    EXPECT_EQ(log, QStringList({"off", "on"}));
}

// ---------------------------------------------------------------- exceptions

TEST_F(Framework, HbExceptionCreateWithAndWithoutField)
{
    auto plain = HbException::Create("Błąd", "");
    EXPECT_STREQ(plain->ClassName(), "HbException");
    EXPECT_EQ(plain->Message(), "Błąd");

    // With a field name the result is a wrapper: its message is the field, and the real error with
    // its own class and text sits in InnerException().
    auto field = HbException::Create<HbConvertError>("Zła wartość", "Masa");
    EXPECT_STREQ(field->ClassName(), "HbFieldExceptionDecorator");
    EXPECT_EQ(field->Message(), "Masa");
    ASSERT_TRUE(field->InnerException());
    EXPECT_STREQ(field->InnerException()->ClassName(), "HbConvertError");
    EXPECT_EQ(field->InnerException()->Message(), "Zła wartość");

    try {
        // The handler below names the wrapper class, so Raise() has to throw the object as its
        // real type.
        field->Raise();
    } catch (const HbFieldExceptionDecorator& e) {
        EXPECT_EQ(e.FieldName(), "Masa");
    }
    auto fmt = HbException::CreateFmt("Pole %s: %d", {"Masa", 5});
    EXPECT_EQ(fmt->Message(), "Pole Masa: 5");
}

// ---------------------------------------------------------------- event delegates

TEST_F(Framework, EventDelegateRunsOldThenNewOnceAndDiesWithControl)
{
    auto* control = new TComponent;
    TNotifyEvent onEnter;
    QStringList log;
    // onEnter is empty, so the chain has no old handler to call and runs just the new one.
    HbChainEvent(control, onEnter, [&](TObject*) { log << "new"; });
    onEnter(control);
    EXPECT_EQ(log, QStringList({"new"}));

    log.clear();
    TNotifyEvent onExit = [&](TObject*) { log << "old"; };
    HbChainEvent(control, onExit, [&](TObject*) { log << "new"; });
    onExit(control);
    EXPECT_EQ(log, QStringList({"old", "new"}));
    // Each chained event added one delegate as a child of the control. The event variables depend
    // on those children, so they must not be called once the control is deleted.
    EXPECT_EQ(control->ComponentCount(), 2);
    delete control;  // frees its delegates (checked under valgrind)
}

namespace {
class TLayoutSwitch : public THbEventComponentNotifyEventDelegateBase {
public:
    using THbEventComponentNotifyEventDelegateBase::THbEventComponentNotifyEventDelegateBase;
    int calls = 0;

protected:
    void DoNotify(TObject*) override { ++calls; }
};
} // namespace

TEST_F(Framework, NotifyDelegateBaseCallsItsOwnHandler)
{
    TComponent control;
    int old = 0;
    // The delegate is owned by control and must not be deleted here.
    auto* d = new TLayoutSwitch(&control, [&](TObject*) { ++old; });
    // Notify() returns the event to assign to a control. Calling it runs both the old handler
    // passed to the constructor and the DoNotify() override.
    d->Notify()(&control);
    EXPECT_EQ(old, 1);
    EXPECT_EQ(d->calls, 1);
}

TEST_F(Framework, ReplacedTexts)
{
    // The second argument is the text to fall back on while no replacement exists for the name.
    // Once one is set, the same call returns the replacement, and nothing here puts the old text
    // back.
    EXPECT_EQ(LoadResString("SAssignError", "Cannot assign"), "Cannot assign");
    EXPECT_TRUE(ReplaceStrRes("SAssignError", "Nie można przypisać"));
    EXPECT_EQ(LoadResString("SAssignError", "Cannot assign"), "Nie można przypisać");
}
