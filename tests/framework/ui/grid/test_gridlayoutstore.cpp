// The grid's layout store: chosen by class name, class or a copied object,
// asked by the grid to load and save the layout.
#include "GridTestSupport.h"
#include "framework/HbPackageManager.h"
#include <gtest/gtest.h>

namespace {

// What the test stores did, in order (stores die with their grid).
QStringList& Log()
{
    static QStringList log;
    return log;
}

class TestLayoutStore : public THbDbGridEhLayoutStoreBase {
    HB_CLASS(TestLayoutStore, THbDbGridEhLayoutStoreBase)
public:
    TestLayoutStore() = default;
    ~TestLayoutStore() override { Log() << QStringLiteral("free ") + Section; }
    void LayoutLoad() override { Log() << QStringLiteral("load ") + Section; }
    void LayoutSave() override { Log() << QStringLiteral("save ") + Section; }
    QString Section;
    bool HadGridWhenCreated = false;

protected:
    void Created() override
    {
        THbDbGridEhLayoutStoreBase::Created();
        HadGridWhenCreated = Grid() != nullptr;
        Section = Grid() ? Grid()->objectName() : QString();
    }
    void AssignTo(TPersistent* dest) const override
    {
        auto* d = dynamic_cast<TestLayoutStore*>(dest);
        if (!d || Section == QStringLiteral("zepsuty"))
            return THbDbGridEhLayoutStoreBase::AssignTo(dest);
        d->Section = Section;
    }
};

class OtherLayoutStore : public TestLayoutStore {
    HB_CLASS(OtherLayoutStore, TestLayoutStore)
public:
    OtherLayoutStore() = default;
};

class NotALayoutStore : public THbPersistent {
    HB_CLASS(NotALayoutStore, THbPersistent)
public:
    NotALayoutStore() = default;
};

void RegisterTestStores()
{
    static ClassRegistrar<TestLayoutStore> a;
    static ClassRegistrar<OtherLayoutStore> b;
    static ClassRegistrar<NotALayoutStore> c;
}

TEST(GridLayoutStore, ByClassNameAndClass)
{
    RegisterTestStores();
    auto t = NumberedTable(1);
    GridFixture f(t.get());
    THbDBGridEh& g = *f.grid;
    g.setObjectName(QStringLiteral("DBG"));
    EXPECT_EQ(g.LayoutStoreClassName(), QString());
    g.LoadColumns();  // no store: nothing
    g.SaveColumns();
    Log().clear();

    // through the published property, as a form reader sets it
    SetPropValue(&g, QStringLiteral("LayoutStoreClassName"), Variant(QStringLiteral("TestLayoutStore")));
    auto* store = dynamic_cast<TestLayoutStore*>(g.LayoutStore());
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->Grid(), &g);
    EXPECT_TRUE(store->HadGridWhenCreated);
    EXPECT_EQ(store->Section, QStringLiteral("DBG"));
    EXPECT_FALSE(store->RefCountOn());  // the grid owns it
    EXPECT_EQ(g.LayoutStoreClass(), TestLayoutStore::StaticClass());
    EXPECT_EQ(GetPropValue(&g, QStringLiteral("LayoutStoreClassName")).ToString(), QStringLiteral("TestLayoutStore"));
    const PropertyInfo* p = GetPropInfo(&g, QStringLiteral("LayoutStore"));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetObject(&g), store);

    // the same name or class again keeps the store
    g.SetLayoutStoreClassName(QStringLiteral("TestLayoutStore"));
    g.SetLayoutStoreClass(TestLayoutStore::StaticClass());
    EXPECT_EQ(g.LayoutStore(), store);

    // an unknown name raises the package manager's error and keeps the store;
    // so does a class that is no layout store
    EXPECT_THROW(g.SetLayoutStoreClassName(QStringLiteral("BrakTakiegoMagazynu")), EClassNotFound);
    EXPECT_THROW(g.SetLayoutStoreClassName(QStringLiteral("NotALayoutStore")), Exception);
    EXPECT_EQ(g.LayoutStore(), store);
    EXPECT_EQ(g.LayoutStoreClassName(), QStringLiteral("TestLayoutStore"));
    EXPECT_TRUE(Log().isEmpty());

    // a new class frees the store and makes one of that class
    g.SetLayoutStoreClass(OtherLayoutStore::StaticClass());
    EXPECT_EQ(Log(), QStringList{QStringLiteral("free DBG")});
    EXPECT_EQ(g.LayoutStore()->ClassType(), OtherLayoutStore::StaticClass());
    EXPECT_EQ(g.LayoutStoreClassName(), QStringLiteral("OtherLayoutStore"));

    // an empty name removes it
    Log().clear();
    g.SetLayoutStoreClassName(QString());
    EXPECT_EQ(g.LayoutStore(), nullptr);
    EXPECT_EQ(g.LayoutStoreClass(), nullptr);
    EXPECT_EQ(Log(), QStringList{QStringLiteral("free DBG")});
}

TEST(GridLayoutStore, WritingAStoreCopiesItIntoTheGridsOwn)
{
    RegisterTestStores();
    auto t = NumberedTable(1);
    GridFixture f(t.get());
    THbDBGridEh& g = *f.grid;
    g.SetLayoutStoreClass(TestLayoutStore::StaticClass());

    OtherLayoutStore given;
    given.Section = QStringLiteral("FNotatnik_DBG");
    g.SetLayoutStore(&given);
    auto* own = dynamic_cast<OtherLayoutStore*>(g.LayoutStore());
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, &given);
    EXPECT_EQ(own->Grid(), &g);
    EXPECT_EQ(own->Section, QStringLiteral("FNotatnik_DBG"));
    EXPECT_EQ(g.LayoutStoreClass(), OtherLayoutStore::StaticClass());

    // a copy that fails keeps the store the grid has
    TestLayoutStore broken;
    broken.Section = QStringLiteral("zepsuty");
    EXPECT_THROW(g.SetLayoutStore(&broken), EConvertError);
    EXPECT_EQ(g.LayoutStore(), own);
    EXPECT_EQ(g.LayoutStoreClass(), OtherLayoutStore::StaticClass());

    g.SetLayoutStore(nullptr);
    EXPECT_EQ(g.LayoutStore(), nullptr);
    EXPECT_EQ(g.LayoutStoreClassName(), QString());
}

TEST(GridLayoutStore, LoadAndSaveReachTheStoreAndTheGridSavesWhenItGoes)
{
    RegisterTestStores();
    auto t = NumberedTable(1);
    {
        GridFixture f(t.get());
        f.grid->setObjectName(QStringLiteral("DBG"));
        f.grid->SetLayoutStoreClassName(QStringLiteral("TestLayoutStore"));
        Log().clear();
        f.grid->LoadColumns();
        f.grid->SaveColumns();
        EXPECT_EQ(Log(), (QStringList{QStringLiteral("load DBG"), QStringLiteral("save DBG")}));
        Log().clear();
    }
    EXPECT_EQ(Log(), (QStringList{QStringLiteral("save DBG"), QStringLiteral("free DBG")}));

    // the base store does nothing and names the panel width the dialog keeps
    TStringList props;
    THbDbGridEhLayoutStoreBase::ColumnsDefineFormStoredProps(props);
    EXPECT_EQ(props.ToStringList(), QStringList{QStringLiteral("PWybrane.Width")});
}

} // namespace
