/*
 * Checks the registry of selectable classes, the interface containers and a set of small
 * collection helpers. The registry keeps lists of lines, either a class name or Name=caption, and
 * finds them by id, by class or by an object property, where a descendant falls back on what was
 * registered for its parent. The container tests settle which member answers an interface query
 * and in what order owned objects are freed. The registry from SelectableClassRegistry is shared
 * by the process, so tests that use it work under ids of their own.
 */
#include "framework/HbClassLists.h"
#include "framework/HbCore.Spring.Collections.h"
#include "framework/HbGenerics.Utils.h"
#include <gtest/gtest.h>

namespace {

struct IAlpha : virtual IInterface {
    HB_INTERFACE_NAMED(IAlpha)
    virtual int Which() = 0;
};
struct IBeta : virtual IInterface {
    HB_INTERFACE_NAMED(IBeta)
};

// The number tells instances apart when a query could be answered by more than one. IAlpha brings
// in the IInterface methods too, and the overrides send them to the reference counting of
// TInterfacedObject.
class TAlpha : public TInterfacedObject, public virtual IAlpha {
public:
    explicit TAlpha(int w) : FWhich(w) {}
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    int Which() override { return FWhich; }

private:
    int FWhich;
};

class TPart : public THbPersistent {
    HB_CLASS(TPart, THbPersistent)
};
// Part is an object property, and PartClassName is the string property linked to it by
// RegisterClassPropertyName to hold the name of a class for it.
class THolder : public THbPersistent {
    HB_CLASS(THolder, THbPersistent)
public:
    TPart* Part = nullptr;
    QString PartClassName;
    int Plain = 0;
};
// Adds nothing of its own, so whatever a lookup finds for it must come from THolder.
class THolderChild : public THolder {
    HB_CLASS(THolderChild, THolder)
};

// Publishes the members that property lookups can find; a name not listed here, such as Missing,
// raises an exception. The flag keeps repeated calls from registering twice.
void Register()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    ClassRegistrar<TPart>();
    ClassRegistrar<THolder>()
        .Field("Part", &THolder::Part)
        .Field("PartClassName", &THolder::PartClassName)
        .Field("Plain", &THolder::Plain);
    ClassRegistrar<THolderChild>();
}

TEST(ClassLists, RegisterWithAndWithoutDisplayName)
{
    THbClassList l("id", nullptr);
    // With a caption, a second registration replaces the line TFoo=Foo. Without one, a line is
    // appended on each call, duplicates included.
    l.RegisterClass("TFoo", "Foo");
    l.RegisterClass("TFoo", "Foo again");
    EXPECT_EQ(l.SelectClassList(), QStringList{"TFoo=Foo again"});
    l.RegisterClass("TFoo", "");
    l.RegisterClass("TFoo", "");
    EXPECT_EQ(l.SelectClassList(), (QStringList{"TFoo=Foo again", "TFoo", "TFoo"}));
    // One call removes the captioned line and one of the two plain lines, so a single TFoo
    // remains.
    l.UnregisterClass("TFoo");
    EXPECT_EQ(l.SelectClassList(), QStringList{"TFoo"});
}

TEST(ClassLists, ListByIdIgnoresCaseAndRaisesWhenMissing)
{
    // Registering a class under an id that is not there yet creates the list.
    RegisterSelectedClass("TEST_LIST_ID", "TFoo", "Foo");
    QStringList* l = SelectableClassRegistry().SelectedClass().ClassList().ListById("test_list_id");
    EXPECT_EQ(*l, QStringList{"TFoo=Foo"});
    try {
        SelectableClassRegistry().SelectedClass().ClassList().ListById("NO_SUCH_ID");
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Nie znaleziono klas do wyboru dla identyfikatora: NO_SUCH_ID"));
    }
    // The registry outlives the test, so the list is removed again. IndexOfId answers a missing id
    // with -1, where ListById raises.
    UnregisterClassList("TEST_LIST_ID");
    EXPECT_EQ(SelectableClassRegistry().SelectedClass().ClassList().IndexOfId("TEST_LIST_ID"), -1);
}

TEST(ClassLists, RegisterByClassAndIdCreatesOneList)
{
    Register();
    // A registry of its own, so that entries in the shared one cannot disturb the count of 1.
    THbSelectedClassRegistry r;
    THbClassList* l = r.RegisterClassList(TPart::StaticClass(), "PARTS");
    // The id in other case and the class on its own both lead to the list made above, so three
    // calls leave one list.
    EXPECT_EQ(r.RegisterClassList("parts"), l);
    EXPECT_EQ(r.RegisterClassList(TPart::StaticClass()), l);
    EXPECT_EQ(r.ClassList().Count(), 1);
    EXPECT_EQ(r.ClassList().ListByClass(TPart::StaticClass(), true), &l->SelectClassList());
    EXPECT_EQ(r.ClassList().ListByClass(nullptr, false), nullptr);
}

TEST(ClassLists, PropertyClassNamesAreFoundForDescendants)
{
    Register();
    RegisterClassList(TPart::StaticClass()->Name());
    // Part is declared as TPart, so the names offered for it come from the list registered for
    // that class. The list and its entry are in place before the property is linked.
    SelectableClassRegistry().SelectedClass().RegisterClassList(TPart::StaticClass(), "PARTS_SEL");
    RegisterSelectedClass("PARTS_SEL", TPart::StaticClass(), "Część");
    RegisterClassPropertyName(THolder::StaticClass(), "Part", "PartClassName");
    // The link was made for THolder; asking with THolderChild has to find it through the parent.
    QStringList* names = SelectableClassRegistry().FindClassNames(THolderChild::StaticClass(), "Part");
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(*names, QStringList{"TPart=Część"});
    EXPECT_EQ(SelectableClassRegistry().FindPropClassName(THolderChild::StaticClass(), "Part"), "PartClassName");
    try {
        RegisterClassPropertyName(THolder::StaticClass(), "Missing", "PartClassName");
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Nie znaleziono własności publikowanej: Missing dla klasy THolder"));
    }
    // The link is removed by the pointer to its name list, as returned by FindClassNames, and not
    // by class and property name.
    SelectableClassRegistry().UnRegisterClassPropertyName(names);
    EXPECT_EQ(SelectableClassRegistry().FindClassNames(THolder::StaticClass(), "Part"), nullptr);
}

TEST(Containers, CustomDataSupportsAnswersWithTheLastMember)
{
    IPtr<IHbInterfaceContainer> c(new THbInterfaceContainer);
    // Both members implement IAlpha, and the one added last, numbered 2, gives the answer.
    c->Add(IPtr<IInterface>(new TAlpha(1)));
    c->Add(IPtr<IInterface>(new TAlpha(2)));
    IPtr<IAlpha> a;
    ASSERT_TRUE(CustomDataSupports<IAlpha>(c, &a));
    EXPECT_EQ(a->Which(), 2);
    // the container's own QueryInterface answers only for itself
    EXPECT_FALSE(Supports<IAlpha>(c));
    EXPECT_TRUE(CustomDataSupports<IHbInterfaceContainer>(c));
    EXPECT_FALSE(CustomDataSupports<IBeta>(c));
    try {
        // This form returns the interface itself and raises when there is none; the form with an
        // output pointer returns false.
        CustomDataSupports<IBeta>(static_cast<IInterface*>(c.get()), true);
        FAIL();
    } catch (const EIntfNotSupported& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Interfejs nie obsługuje interfejsu: %1 w trybie MultiData.")
                                   .arg(GUIDToString(IBeta::IID)));
    }
    // a plain instance answers by itself
    IPtr<IInterface> single(new TAlpha(7));
    EXPECT_EQ(CustomDataSupports<IAlpha>(single.get(), false)->Which(), 7);
}

TEST(Containers, AutoFreeFreesLastFirst)
{
    // Static because a local class cannot use the automatic variables of the function around it.
    static std::vector<int> order;
    struct TTracked : TObject {
        int n;
        explicit TTracked(int v) : n(v) {}
        ~TTracked() override { order.push_back(n); }
    };
    {
        // The enclosing block ends the life of h, and releasing it frees the objects in reverse
        // order. The one given to the constructor counts as the first added, so it goes last.
        IPtr<IHbAutoFree> h(new THbAutoFree(new TTracked(1)));
        h->Add(new TTracked(2));
        h->Add(new TTracked(3));
    }
    EXPECT_EQ(order, (std::vector<int>{3, 2, 1}));
}

TEST(Containers, IntegerList)
{
    TIntegerList l;
    // Parts that are not numbers, here the letter and the empty one, are dropped, leaving 1, 3 and
    // 4.
    l.SetValuesList("1,a,3,,4");
    EXPECT_EQ(l.Count(), 3);
    EXPECT_EQ(l.ValuesList(), "1, 3, 4");
    // A value already present is not added again, and -1 says so.
    EXPECT_EQ(l.AddMissing(3), -1);
    EXPECT_EQ(l.Count(), 3);
    // Add does accept a duplicate. The list is now 1, 3, 4, 1: IndexOf gives the first position,
    // 0, while Find gives 3.
    l.Add(1);
    EXPECT_EQ(l.IndexOf(1), 0);
    EXPECT_EQ(l.Find(1), 3);
    EXPECT_EQ(l.CountOf(1), 2);
    l.SetValuesList("");
    EXPECT_EQ(l.ValuesList(), "");
}

TEST(Containers, ClassToClassList)
{
    Register();
    THbClassToClassList l;
    l.Add(THbPersistent::StaticClass(), TPart::StaticClass());
    l.Add(THolder::StaticClass(), TPart::StaticClass());
    EXPECT_EQ(l.IndexOfClass(THolderChild::StaticClass()), -1);
    // Both entries are ancestors of THolderChild. The nearer one, THolder at index 1, wins over
    // THbPersistent at index 0.
    EXPECT_EQ(l.IndexOfInheritedClass(THolderChild::StaticClass()), 1);
    EXPECT_EQ(l.IndexOfInheritedClass(TPart::StaticClass()), 0);
}

// The whole part of a TDateTime counts days and the fraction is the time, so 45000.75 is 18:00 on
// day 45000. GetDate drops the fraction, while the getter keeps it; both draw on the overridden
// GetDateTime.
TEST(Containers, DateTimeGetterTruncatesToTheDate)
{
    class TFixedClock : public THbGetDateTimeBase {
    public:
        TDateTime GetDateTime() override { return TDateTime(45000.75); }
    };
    IPtr<IHbGetDateTime> clock(new TFixedClock);
    EXPECT_EQ(clock->GetDate().Value, 45000.0);
    EXPECT_EQ(clock->Getter()->GetValue().Value, 45000.75);
}

// ---------------------------------------------------------------- generics and collections

TEST(Generics, HashString)
{
    // The second argument is the starting value: an empty string returns it unchanged, and the
    // same text started from 0 and from 1 must give different results.
    EXPECT_EQ(HashString("", 77), 77);
    EXPECT_NE(HashString("ab"), HashString("ba"));
    EXPECT_NE(HashString("abc", 0), HashString("abc", 1));
    EXPECT_EQ(HashString("Zażółć"), HashString("Zażółć"));
}

TEST(Generics, RefreshableGroupRefreshesInOrder)
{
    std::vector<int> order;
    class TRef : public TInterfacedObject, public virtual IHbRefreshable {
    public:
        // Keeps a plain pointer to the test's vector, which therefore has to outlive the group.
        TRef(std::vector<int>* o, int n) : FOrder(o), FN(n) {}
        HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
        int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
        int32_t _Release() override { return TInterfacedObject::_Release(); }
        void Refresh() override { FOrder->push_back(FN); }

    private:
        std::vector<int>* FOrder;
        int FN;
    };
    // The raw pointer g is kept to call Add; the reference held by group keeps the object alive,
    // so g is valid only as long as that lasts.
    auto* g = new THbRefreshableGroup({IPtr<IHbRefreshable>(new TRef(&order, 1)), IPtr<IHbRefreshable>(new TRef(&order, 2))});
    IPtr<IHbRefreshable> group(g);
    g->Add(IPtr<IHbRefreshable>(new TRef(&order, 3)));
    group->Refresh();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(Generics, StateValue)
{
    IPtr<IHbStateValue<QString>> v(new THbStateValueBasic<QString>("start"));
    EXPECT_EQ(v->GetValue(), "start");
    v->SetValue("next");
    EXPECT_EQ(v->GetValue(), "next");
    // Each value type needs an IID of its own, or a query for one kind of state could be answered
    // by another.
    EXPECT_NE(IHbStateValue<QString>::IID, IHbStateValue<int>::IID);
}

TEST(Generics, StringCollections)
{
    // With scToUpper both letters are stored as A and fall together; scNone keeps them apart.
    EXPECT_EQ(THbCollectionsString::CreateSet({"a", "A"}, scToUpper)->size(), 1);
    EXPECT_TRUE(THbCollectionsString::CreateSet({"a", "A"}, scToUpper)->contains("A"));
    EXPECT_EQ(THbCollectionsString::CreateSet({"a", "A"}, scNone)->size(), 2);
    auto d = THbCollectionsString::CreateDictionaryIntf(4, true);
    d->AddOrSetValue("key", IPtr<IInterface>(new TAlpha(1)));
    EXPECT_TRUE(d->ContainsKey("KEY"));
    auto s = THbCollectionsString::CreateSortedList();
    s->Add("c");
    s->Add("a");
    s->Add("b");
    EXPECT_EQ(s->ToStringList(), (QStringList{"a", "b", "c"}));
    auto o = THbCollectionsString::CreateDictionaryClass(doOwnsValues);
    static int freed = 0;
    struct TCounted : TObject {
        ~TCounted() override { ++freed; }
    };
    o->AddOrSetValue("x", new TCounted);
    // The dictionary owns its values: replacing the one under x frees the first object, and
    // dropping the dictionary frees the second.
    o->AddOrSetValue("x", new TCounted);
    EXPECT_EQ(freed, 1);
    o.reset();
    EXPECT_EQ(freed, 2);
}

} // namespace
