// Script classes: constructors, methods, properties and default indexed
// properties told apart by their upper-cased names; the objects a script
// makes belong to it, objects it is lent are gone when their owner frees
// them; non-visual components of a template are kept, saved and told of
// views that go.

#include "platform/report/ReportEngine.h"

#include <gtest/gtest.h>

namespace {

// The script deletes what it creates out of the test's sight, so alive, counted up and down by
// constructor and destructor, is how a test sees when that happens.
struct Counter : TObject {
    static inline int alive = 0;
    QHash<QString, QString> items;
    int size = 3;
    Counter() { ++alive; }
    ~Counter() override { --alive; }
};

struct Calls {
    QStringList names;
};

// A module declaring a class the way the program's modules do.
class CounterModule : public TfrxScriptModule {
public:
    using TfrxScriptModule::TfrxScriptModule;
    // Static because the factory makes the modules and a test never holds one. The handlers below
    // use it without a null check, so it must be set before a script calls any of them.
    static inline Calls* calls = nullptr;
    void Initialize() override
    {
        TfrxScriptClass& base = FScript->AddClass(QStringLiteral("TLicznikBazowy"), QStringLiteral("TObject"));
        // Declared on the base class only, so a call on a TLicznik must go through the ancestor.
        // The handler reads p[1] unchecked and relies on the default being filled in: Razy(4)
        // arrives as 4 and 2 and gives 8.
        base.AddMethod(QStringLiteral("function Razy(const A: Integer; const B: Integer = 2): Integer"),
                       [](const TfrxScriptInstance&, const QString&, const QString& m, const VariantArray& p) {
                           calls->names << m;
                           return Variant(p[0].ToInt() * p[1].ToInt());
                       });
        TfrxScriptClass& c = FScript->AddClass(QStringLiteral("TLicznik"), QStringLiteral("TLicznikBazowy"));
        // The handler gets the class name as declared but the method name in upper case, hence
        // "TLicznik:CREATE". Returning a unique_ptr hands the object over to the script.
        c.AddConstructor(QStringLiteral("constructor Create(const ASize: Integer = 3)"),
                         [](const QString& cls, const QString& m, const VariantArray& p) -> std::unique_ptr<TObject> {
                             calls->names << cls + u':' + m;
                             auto o = std::make_unique<Counter>();
                             o->size = p[0].ToInt();
                             return o;
                         });
        // Getter and setter both get the plain name SIZE, with no suffix as Items has. The
        // static_cast checks nothing; it holds because the constructor above makes only Counter
        // objects.
        c.AddProperty(
            QStringLiteral("Size"), QStringLiteral("Integer"),
            [](const TfrxScriptInstance& i, const QString&, const QString& name) {
                calls->names << name;
                return Variant(static_cast<Counter*>(i.Object)->size);
            },
            [](const TfrxScriptInstance& i, const QString&, const QString& name, const Variant& v) {
                calls->names << name;
                static_cast<Counter*>(i.Object)->size = v.ToInt();
            });
        // No setter is given, which makes the property read only.
        c.AddProperty(QStringLiteral("Stala"), QStringLiteral("Integer"),
                      [](const TfrxScriptInstance&, const QString&, const QString&) { return Variant(7); });
        // One handler serves both directions and tells them apart by the name. For ITEMS.SET p
        // holds index and value, for ITEMS.GET the index alone, so p[1] may be read only in the
        // first case. An index never stored reads as an empty string.
        c.AddDefaultProperty(QStringLiteral("Items"), QStringLiteral("String"), QStringLiteral("String"),
                             [](const TfrxScriptInstance& i, const QString&, const QString& m, const VariantArray& p) {
                                 calls->names << m;
                                 auto* o = static_cast<Counter*>(i.Object);
                                 if (m == QLatin1String("ITEMS.SET"))
                                     o->items.insert(p[0].ToString(), p[1].ToString());
                                 return Variant(o->items.value(p[0].ToString()));
                             });
    }
};

class ScriptClassesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CounterModule::calls = &calls;
        frxAddModuleClass(QStringLiteral("CounterModule"), frxModuleFactory<CounterModule>());
    }
    void TearDown() override
    {
        // The registration outlives the fixture while calls does not, so both the class and the
        // pointer are withdrawn before the next test.
        frxRemoveModuleClass(QStringLiteral("CounterModule"));
        CounterModule::calls = nullptr;
    }
    Calls calls;
};

TEST_F(ScriptClassesTest, MembersAreCalledByTheirUpperCasedNames)
{
    {
        TfrxReportEngine e;
        e.LoadFromString(R"(<report version="1"><page Name="Page1"/></report>)");
        // Create(5) sets size to 5, and the last statement reads it and writes back 6. L['a'] and
        // L.Items['b'] reach the same handler, one through the default property and one by name.
        e.RunStatements(QStringLiteral("L := TLicznik.Create(5); L['a'] := 'x'; L.Items['b'] := 'y'; L.Size := L.Size + 1"));
        EXPECT_EQ(e.Calc(QStringLiteral("L.Size")), Variant(6));
        EXPECT_EQ(e.Calc(QStringLiteral("L['a'] + L.Items['b']")), Variant(QStringLiteral("xy")));
        // The outer brackets mark an expression in the text, the inner ones an index. The
        // lower-case l.razy must find the same variable and method.
        EXPECT_EQ(e.ExpandText(QStringLiteral("[L['a']]-[L.Razy(4)]-[l.razy(4, 3)]")), QStringLiteral("x-8-12"));
        EXPECT_EQ(calls.names.first(), QStringLiteral("TLicznik:CREATE"));
        EXPECT_TRUE(calls.names.contains(QStringLiteral("ITEMS.SET")));
        EXPECT_TRUE(calls.names.contains(QStringLiteral("ITEMS.GET")));
        EXPECT_TRUE(calls.names.contains(QStringLiteral("SIZE")));
        EXPECT_TRUE(calls.names.contains(QStringLiteral("RAZY")));   // declared by the ancestor
        e.RunStatements(QStringLiteral("M := TLicznik.Create"));
        EXPECT_EQ(e.Calc(QStringLiteral("M.Size")), Variant(3));
        EXPECT_EQ(Counter::alive, 2);
        // Free ends it at once; its value is no object afterwards
        e.RunStatements(QStringLiteral("M.Free"));
        EXPECT_EQ(Counter::alive, 1);
        EXPECT_THROW(e.Calc(QStringLiteral("M.Size")), Exception);
    }
    // the script owned them
    EXPECT_EQ(Counter::alive, 0);
}

TEST_F(ScriptClassesTest, WrongUsesAreScriptErrors)
{
    TfrxReportEngine e;
    // L and N exist beforehand, so the statements below fail for the reason noted beside each and
    // not for an unknown variable.
    e.RunStatements(QStringLiteral("L := TLicznik.Create; N := 5"));
    const char* bad[] = {
        "L.Stala := 1",          // read only
        "X := L.Brak",           // no such member
        "X := L.Razy",           // an argument without default
        "X := L.Razy(1, 2, 3)",  // too many
        "X := TLicznik.Size",    // a class is no object
        "X := N.Size",           // a number is no object
        "N[1] := 2",             // no default property
        "X := TLicznik.Create(1, 2)",
    };
    for (const char* statement : bad)
        EXPECT_THROW(e.RunStatements(QLatin1String(statement)), Exception) << statement;
}

struct Owned : TObject {
    // A token for the object's lifetime: the object holds it, and it expires when the object is
    // destroyed, whatever the int's value.
    std::shared_ptr<const void> life = std::make_shared<int>(0);
};

TEST_F(ScriptClassesTest, LentObjectsDieWithTheirOwner)
{
    TfrxScript script;
    auto obj = std::make_unique<Owned>();
    const Variant v = script.LendObject(obj.get(), obj->life, QStringLiteral("TObject"));
    EXPECT_EQ(script.LendObject(obj.get(), obj->life, QStringLiteral("TObject")), v);   // one value per object
    TObject* found = nullptr;
    QString cls;
    EXPECT_TRUE(script.FindObject(v, found, cls));
    EXPECT_EQ(found, obj.get());
    obj.reset();
    // The script value v outlives the object, so a caller must check the result before using the
    // pointer.
    EXPECT_FALSE(script.FindObject(v, found, cls));
    EXPECT_FALSE(script.FindObject(Variant(5), found, cls));
    EXPECT_FALSE(script.FindObject(Variant(QStringLiteral("x")), found, cls));
}

// A non-visual component that remembers a view by name.
class Watcher : public TfrxDialogComponent {
public:
    QString ComponentClassName() const override { return QStringLiteral("TWatcher"); }
    QString viewName;
    // Not owned. Loaded sets it and ViewRemoved clears it; without the latter, WriteData would
    // read a deleted view.
    TfrxView* view = nullptr;
    int removed = 0;
    void WriteData(TfrxStoreNode& node) const override
    {
        // A live view gives its current name; once it is gone, the name read at load is written,
        // so the reference survives saving.
        node.SetAttribute(QStringLiteral("View"), view ? view->Name : viewName);
        // ReadData demands this child, so a saved template could not be loaded without it. The
        // non-ASCII text also puts the encoding to the test.
        node.AddChild(QStringLiteral("Note")).SetAttribute(QStringLiteral("Text"), QStringLiteral("ąę"));
    }
    void ReadData(const TfrxStoreNode& node) override
    {
        // Only the name is taken here; the pointer waits for Loaded, when the template's views can
        // be looked up.
        viewName = node.Attribute(QStringLiteral("View"));
        if (!node.Child(QStringLiteral("Note")))
            throw EfrxReportError(QStringLiteral("no note"));
    }
    void Loaded(TfrxReportTemplate& t) override { view = t.FindView(viewName); }
    void ViewRemoved(TfrxView* v) override
    {
        // Counts every notice, also those for views this component doesn't watch.
        ++removed;
        if (v == view)
            view = nullptr;
    }
};

TEST(TemplateComponents, KeptSavedAndToldOfViewsThatGo)
{
    // Registration is global and must come before the first load; the end of the test takes it
    // back.
    frxRegisterComponentClass(QStringLiteral("TWatcher"), [] { return std::make_unique<Watcher>(); });
    const QByteArray xml = R"(<report version="1">
  <component class="TWatcher" Name="W1" View="Memo1"><Note Text="x"/></component>
  <component class="TWatcher" Name="W2" View="Memo2"><Note Text="y"/></component>
  <page Name="Page1"><band type="Data" Name="B" RowCount="1" Height="20">
    <view class="TfrxMemoView" Name="Memo1" Width="10" Height="10"/>
    <view class="TfrxMemoView" Name="Memo2" Width="10" Height="10"/>
  </band></page></report>)";
    TfrxReportEngine e;
    e.LoadFromString(xml);
    ASSERT_EQ(e.Template().Components.size(), 2u);
    // Asked for in lower case, though the template says W1.
    auto* w1 = dynamic_cast<Watcher*>(e.Template().FindComponent(QStringLiteral("w1")));
    auto* w2 = dynamic_cast<Watcher*>(e.Template().FindComponent(QStringLiteral("W2")));
    ASSERT_TRUE(w1 && w2);
    EXPECT_EQ(w1->view, e.Template().FindView(QStringLiteral("Memo1")));
    EXPECT_TRUE(e.IsComponentName(QStringLiteral("W1")));
    EXPECT_EQ(e.Calc(QStringLiteral("W1")), Variant(QStringLiteral("W1")));

    ASSERT_TRUE(e.Template().DeleteView(w1->view));
    EXPECT_EQ(w1->view, nullptr);
    // W2 watches Memo2, yet it is told of Memo1 going as well.
    EXPECT_EQ(w2->removed, 1);
    EXPECT_FALSE(e.Template().FindView(QStringLiteral("Memo1")));
    EXPECT_FALSE(e.Template().DeleteView(nullptr));

    // Saved after the deletion, so W1 names a view that no longer exists; the copy must still load
    // and save to the same bytes.
    const QByteArray saved = e.Template().SaveToString();
    EXPECT_TRUE(saved.contains("<component class=\"TWatcher\" Name=\"W1\" View=\"Memo1\">"));
    TfrxReportEngine again;
    again.LoadFromString(saved);
    EXPECT_EQ(again.Template().SaveToString(), saved);

    EXPECT_TRUE(e.Template().DeleteComponent(w2));
    EXPECT_EQ(e.Template().Components.size(), 1u);

    // an unknown class, and a component that refuses its data, fail the whole template
    TfrxReportEngine bad;
    EXPECT_THROW(bad.LoadFromString(R"(<report version="1"><component class="TNieznany"/></report>)"), EfrxReportError);
    // The class is known here, but there is no Note child, so ReadData throws.
    EXPECT_THROW(bad.LoadFromString(R"(<report version="1"><component class="TWatcher" Name="W"/></report>)"),
                 EfrxReportError);
    frxUnregisterComponentClass(QStringLiteral("TWatcher"));
    // The same text loaded at the start; only the missing registration makes it fail now.
    EXPECT_THROW(bad.LoadFromString(xml), EfrxReportError);
}

} // namespace
