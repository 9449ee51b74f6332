/*
 * Checks classes and properties found by name, reference-counted interfaces, component ownership,
 * collections and events. The property cases share a fixture that registers the sample classes
 * before the first of them runs; the later cases do without it and build their objects locally.
 * Interface cases that read the global g_destroyed set it to zero first, since TGreeter objects of
 * other cases raise it too. Much of the rest is about lifetime: who frees an object, and who must
 * be told when it goes.
 */
#include "platform/rtti/Classes.h"
#include "platform/rtti/Events.h"
#include "platform/rtti/Interfaces.h"
#include <gtest/gtest.h>

namespace {

enum class TColour { clRed, clGreen, clBlue };

class TShape : public TPersistent {
    HB_CLASS(TShape, TPersistent)
public:
    QString Name;
    int Width = 0;
    TColour Colour = TColour::clRed;
    TSet<TColour> Colours;
    Currency Price;
    TDateTime Made;
    QString GetName() const { return Name; }
    void SetName(const QString& v) { Name = v; }
};

class TCircle : public TShape {
    HB_CLASS(TCircle, TShape)
public:
    double Radius = 0;
};

class TUnrelated : public TObject {
    HB_CLASS(TUnrelated, TObject)
};

// Has class information but no registrar call, which is what lets the creation case expect
// EClassNotFound for it.
class TNotRegistered : public TShape {
    HB_CLASS(TNotRegistered, TShape)
};

void RegisterTestTypes()
{
    // SetUp() calls this before each test of the fixture, so the flag keeps the registration to
    // one run per process.
    static bool done = false;
    if (done) return;
    done = true;
    // Names pair with the enumerators by position, clRed with 0 up to clBlue with 2; a change in
    // the enum's order must be made here too.
    RegisterEnumType<TColour>("TColour", {"clRed", "clGreen", "clBlue"});
    // Name is reached through its getter and setter, the others directly as members. The order of
    // this chain is the order Properties() is expected to report.
    ClassRegistrar<TShape>()
        .Property<QString>("Name", &TShape::GetName, &TShape::SetName)
        .Field("Width", &TShape::Width).Default(0)
        .Field("Colour", &TShape::Colour)
        .Field("Colours", &TShape::Colours)
        .Field("Price", &TShape::Price)
        .Field("Made", &TShape::Made);
    ClassRegistrar<TCircle>().Field("Radius", &TCircle::Radius);
    // Registered without properties, so that creating it as a TShape fails on the base class and
    // not on an unknown name.
    ClassRegistrar<TUnrelated>();
}

class Rtti : public ::testing::Test {
protected:
    void SetUp() override { RegisterTestTypes(); }
};

} // namespace

TEST_F(Rtti, ClassNamesAndInheritance)
{
    TCircle c;
    EXPECT_EQ(c.ClassName(), "TCircle");
    EXPECT_TRUE(c.InheritsFrom(TShape::StaticClass()));
    EXPECT_TRUE(c.InheritsFrom(TObject::StaticClass()));
    EXPECT_FALSE(c.InheritsFrom(TUnrelated::StaticClass()));
    EXPECT_EQ(TCircle::StaticClass()->Parent(), TShape::StaticClass());
}

TEST_F(Rtti, PropertiesInheritedFirstInDeclarationOrder)
{
    QStringList names;
    // TShape's six properties come before TCircle's own Radius, although TCircle's registration
    // names Radius alone.
    for (const PropertyInfo* p : TCircle::StaticClass()->Properties())
        names << p->Name;
    EXPECT_EQ(names, QStringList({"Name", "Width", "Colour", "Colours", "Price", "Made", "Radius"}));
    EXPECT_EQ(TCircle::StaticClass()->FindProperty("radius")->Type->Name, "Double");
    EXPECT_EQ(TShape::StaticClass()->FindProperty("Price")->Type->FloatType, TFloatType::ftCurr);
    EXPECT_EQ(TShape::StaticClass()->FindProperty("Width")->Type->Name, "Integer");
    EXPECT_EQ(TShape::StaticClass()->FindProperty("Made")->Type->Name, "TDateTime");
}

TEST_F(Rtti, EnumsAndSetsByName)
{
    TShape s;
    const PropertyInfo* colour = GetPropInfo(&s, "Colour");
    // Case is ignored when a name is written, but reading gives the registered spelling, clBlue.
    SetPropText(&s, colour, "clblue");
    EXPECT_EQ(s.Colour, TColour::clBlue);
    EXPECT_EQ(GetPropText(&s, colour), "clBlue");
    EXPECT_THROW(SetPropText(&s, colour, "clPink"), EPropertyConvertError);

    const PropertyInfo* colours = GetPropInfo(&s, "Colours");
    SetPropText(&s, colours, "[clRed,clBlue]");
    EXPECT_TRUE(s.Colours.Contains(TColour::clRed));
    EXPECT_FALSE(s.Colours.Contains(TColour::clGreen));
    EXPECT_EQ(GetPropText(&s, colours), "[clRed,clBlue]");
    // Writing a set replaces its contents: the empty brackets remove the clRed and clBlue set
    // above.
    SetPropText(&s, colours, "[]");
    EXPECT_TRUE(s.Colours.IsEmpty());
}

TEST_F(Rtti, ValuesThroughVariants)
{
    TShape s;
    SetPropValue(&s, "name", "Koło");
    SetPropValue(&s, "Price", Currency::FromRaw(12345));
    EXPECT_EQ(s.Name, "Koło");
    EXPECT_EQ(GetPropValue(&s, "Price").VarType(), varCurrency);
    EXPECT_EQ(GetPropValue(&s, "Price").ToCurrency().Raw(), 12345);
    EXPECT_THROW(GetPropValue(&s, "Missing"), EPropertyError);
}

TEST_F(Rtti, CreationByNameOnlyForRegisteredClassesOfTheBase)
{
    std::unique_ptr<TObject> o(TClassRegistry::Instance().CreateObject("tcircle", TShape::StaticClass()));
    ASSERT_TRUE(o);
    EXPECT_EQ(o->ClassName(), "TCircle");

    // Two different failures: a name the registry does not hold raises EClassNotFound, while a
    // registered class outside the wanted base raises EInvalidCast.
    EXPECT_THROW(TClassRegistry::Instance().CreateObject("TNotRegistered", TShape::StaticClass()), EClassNotFound);
    EXPECT_THROW(TClassRegistry::Instance().CreateObject("TUnrelated", TShape::StaticClass()), EInvalidCast);
    EXPECT_THROW(TClassRegistry::Instance().CreateObject("", nullptr), EClassNotFound);
}

TEST_F(Rtti, AssignPublishedPropertiesCopiesValues)
{
    TCircle a, b;
    a.Name = "A";
    a.Width = 7;
    a.Colour = TColour::clGreen;
    a.Radius = 2.5;
    AssignPublishedProperties(&a, &b);
    EXPECT_EQ(b.Name, "A");
    EXPECT_EQ(b.Width, 7);
    EXPECT_EQ(b.Colour, TColour::clGreen);
    EXPECT_EQ(b.Radius, 2.5);
}

// ---------------------------------------------------------------- interfaces

namespace {
// The virtual base gives a class that implements several such interfaces a single IInterface part
// among them.
struct IGreeter : virtual IInterface {
    HB_INTERFACE(IGreeter, "{1B0A6B6E-2D7C-4C1E-9B7A-0F6C2C7D8E91}")
    virtual QString Greet() = 0;
};
struct ICounter : virtual IInterface {
    HB_INTERFACE_NAMED(ICounter)
    virtual int Next() = 0;
};

int g_destroyed = 0;

class TGreeter : public TInterfacedObject, public IGreeter {
    HB_CLASS(TGreeter, TInterfacedObject)
public:
    ~TGreeter() override { ++g_destroyed; }
    QString Greet() override { return "cześć"; }
};

// Answers ICounter for a member it owns.
class TCounter : public TNoRefCountObject, public ICounter {
    // Lives inside TAggregate, so it must not be freed by a count of its own: a deleting Release
    // would free memory in the middle of another object.
    HB_CLASS(TCounter, TNoRefCountObject)
public:
    int Next() override { return ++n; }
    int n = 0;
};
class TAggregate : public TInterfacedObject, public IGreeter {
    HB_CLASS(TAggregate, TInterfacedObject)
public:
    QString Greet() override { return "agg"; }
    // ICounter requests go to the member, which hands out its own interface; all others take the
    // usual path of the base class.
    HRESULT QueryInterface(const TGUID& iid, void** obj) override
    {
        if (iid == ICounter::IID)
            return member.QueryInterface(iid, obj);
        return TInterfacedObject::QueryInterface(iid, obj);
    }
    TCounter member;
};
} // namespace

TEST(Interfaces, LastReleaseFreesCountedObject)
{
    g_destroyed = 0;
    {
        IPtr<IGreeter> g(new TGreeter);
        IPtr<IGreeter> copy = g;
        EXPECT_EQ(g->Greet(), "cześć");
        // Both handles count on the same object. The end of the block drops them, and the
        // destructor must have run exactly once.
        EXPECT_EQ(static_cast<TGreeter*>(g.get())->RefCount(), 2);
    }
    EXPECT_EQ(g_destroyed, 1);
}

TEST(Interfaces, SupportsAndAggregates)
{
    // Declared before counter and therefore destroyed after it, which matters because counter
    // points into this object's member.
    IPtr<IGreeter> agg(new TAggregate);
    IPtr<ICounter> counter;
    ASSERT_TRUE(Supports<ICounter>(agg, &counter));
    EXPECT_EQ(counter->Next(), 1);
    IPtr<ICounter> none;
    IPtr<IGreeter> plain(new TGreeter);
    // Supports reports a missing interface by returning false and leaves the handle empty, while
    // As raises.
    EXPECT_FALSE(Supports<ICounter>(plain, &none));
    EXPECT_FALSE(none);
    EXPECT_THROW(As<ICounter>(plain), EIntfCastError);

    // an object that is not counted by anyone survives a query without out
    TGreeter* fresh = new TGreeter;
    g_destroyed = 0;
    EXPECT_TRUE(Supports<IGreeter>(static_cast<TObject*>(fresh)));
    EXPECT_EQ(g_destroyed, 0);
    delete fresh;
}

TEST(Interfaces, GuidText)
{
    TGUID g = IGreeter::IID;
    EXPECT_EQ(GUIDToString(g), "{1B0A6B6E-2D7C-4C1E-9B7A-0F6C2C7D8E91}");
    // Lower-case digits are accepted on reading, though the text form is written in capitals.
    EXPECT_EQ(StringToGUID("{1b0a6b6e-2d7c-4c1e-9b7a-0f6c2c7d8e91}"), g);
    EXPECT_THROW(StringToGUID("1B0A6B6E"), EConvertError);
    EXPECT_NE(ICounter::IID, IGreeter::IID);
}

// ---------------------------------------------------------------- components

namespace {
class TWatcher : public TComponent {
    HB_CLASS(TWatcher, TComponent)
public:
    using TComponent::TComponent;
    QStringList seen;
    TComponent* ref = nullptr;

protected:
    // Runs while the leaving component's name can still be read. Clearing ref here keeps it from
    // pointing at a freed object.
    void Notification(TComponent* c, TOperation op) override
    {
        TComponent::Notification(c, op);
        if (op == opRemove) {
            seen << c->Name();
            if (c == ref) ref = nullptr;
        }
    }
};
} // namespace

TEST(Components, OwnerFreesOwnedAndFreeNotificationDropsReference)
{
    auto* owner = new TComponent;
    auto* a = new TComponent(owner);
    a->SetName("a");
    TWatcher watcher;
    watcher.ref = a;
    // The watcher is outside the owner's tree, so it has to ask to be told of a's end.
    watcher.FreeNotification(a);
    EXPECT_EQ(owner->ComponentCount(), 1);
    // "A" clashes with "a" because names are compared without case. The new component already
    // belongs to owner and goes with it; it is missing from seen because the watcher never asked
    // about it.
    EXPECT_THROW((new TComponent(owner))->SetName("A"), EComponentError);
    delete owner;
    EXPECT_EQ(watcher.ref, nullptr);
    EXPECT_EQ(watcher.seen, QStringList({"a"}));
}

TEST(Components, WatcherDestroyedFirstIsForgotten)
{
    // Outlives the watcher in the inner block, so the watcher's end has to take it off this
    // component's list.
    TComponent a;
    {
        TWatcher w;
        w.FreeNotification(&a);
    }
    // a's destructor must not reach the destroyed watcher (checked by ASan/valgrind runs)
    SUCCEED();
}

// ---------------------------------------------------------------- collections

namespace {
class TItem : public TCollectionItem {
    HB_CLASS(TItem, TCollectionItem)
public:
    int Value = 0;
    // Copies the value only from another TItem; any other source, null included, is left to the
    // base class.
    void Assign(const TPersistent* s) override
    {
        if (auto* i = dynamic_cast<const TItem*>(s)) Value = i->Value;
        else TCollectionItem::Assign(s);
    }
};
} // namespace

TEST(Collections, AddDeleteAssignAndIds)
{
    // Add() creates items of the class given here, which is what makes the casts to TItem* valid.
    TCollection c(TItem::StaticClass());
    auto* i0 = static_cast<TItem*>(c.Add());
    auto* i1 = static_cast<TItem*>(c.Add());
    i0->Value = 1;
    i1->Value = 2;
    EXPECT_EQ(i1->Index(), 1);
    EXPECT_EQ(c.FindItemID(i1->ID()), i1);
    // Removing the first item moves i1 from index 1 to 0.
    c.Delete(0);
    EXPECT_EQ(c.Count(), 1);
    EXPECT_EQ(i1->Index(), 0);
    EXPECT_THROW(c.GetItem(5), EListError);

    TCollection d(TItem::StaticClass());
    d.Assign(&c);
    ASSERT_EQ(d.Count(), 1);
    EXPECT_EQ(static_cast<TItem*>(d.GetItem(0))->Value, 2);
    delete i1;  // an item freed on its own leaves its collection
    EXPECT_EQ(c.Count(), 0);
}

TEST(Collections, AssignOfUnrelatedRaisesConvertError)
{
    TCollection c;
    TComponent comp;
    try {
        c.Assign(&comp);
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "Cannot assign a TComponent to a TCollection");
    }
}

// ---------------------------------------------------------------- events

TEST(Events, ConnectionOrderRemoveByHandleAndRemovalDuringInvoke)
{
    TEvent<int> ev;
    QStringList log;
    // Declared ahead of the handlers because the first captures it by reference and reads it at
    // the call, when the second Add has already filled it in.
    int h2 = 0;
    ev.Add([&](int v) { log << QString("a%1").arg(v); ev.Remove(h2); });
    h2 = ev.Add([&](int v) { log << QString("b%1").arg(v); });
    int h3 = ev.Add([&](int v) { log << QString("c%1").arg(v); });
    // The first handler removes the second in mid-call: the removed one must be skipped and the
    // third still reached, giving a1 and c1.
    ev.Invoke(1);
    EXPECT_EQ(log, QStringList({"a1", "c1"}));
    ev.Remove(h3);
    log.clear();
    // The first handler now removes a handle that is already gone, which must do no harm.
    ev(2);
    EXPECT_EQ(log, QStringList({"a2"}));
}
