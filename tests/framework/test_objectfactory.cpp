/*
 * Tests how objects are made from an interface id or a class name. A factory enters itself in the
 * global FactoryManager when constructed and leaves it when freed, and FMCreateInterface asks the
 * factory added last for that interface. Because the manager is shared, the tests measure its
 * count against a base taken in SetUp and free what they add; a leftover factory would win in
 * later tests of the same process. The package tests need no factories: they parse qualified
 * names, resolve classes from the registry and check who owns a created object.
 */
#include "framework/HbClassLists.h"
#include "framework/HbObjectFactory.h"
#include "framework/HbPackageManager.h"
#include <gtest/gtest.h>

namespace {

struct IGreeter : virtual IInterface {
    HB_INTERFACE_NAMED(IGreeter)
    virtual QString Greet() = 0;
};
struct IUnknownService : virtual IInterface {
    HB_INTERFACE_NAMED(IUnknownService)
};

// The three forwarded methods send counting to TInterfacedObject, so references held as IGreeter
// and as the object share one count.
class TGreeterA : public TInterfacedObject, public virtual IGreeter {
    HB_CLASS(TGreeterA, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    QString Greet() override { return "A"; }
};
class TGreeterB : public TGreeterA {
    HB_CLASS(TGreeterB, TGreeterA)
public:
    QString Greet() override { return "B"; }
};
// Lacks IGreeter on purpose; the live count shows whether a failed creation leaves an object
// behind.
class TNotAGreeter : public TInterfacedObject {
    HB_CLASS(TNotAGreeter, TInterfacedObject)
public:
    static inline int alive = 0;
    TNotAGreeter() { ++alive; }
    ~TNotAGreeter() override { --alive; }
};

class TGreeterPreparator : public THbFactoriesPreparator {
    HB_CLASS(TGreeterPreparator, THbFactoriesPreparator)
public:
    void Prepare() override { AddFactory(NewObjectFactory<IGreeter, TGreeterB>()); }
};

class TOwnedThing : public THbOwnedInterfacedPersistent {
    HB_CLASS(TOwnedThing, THbOwnedInterfacedPersistent)
};

// Lookup by name finds registered classes, so this runs before it. Fixture and package tests both
// call it, as either may run alone, and the flag makes repeats harmless.
void Register()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterHbClassesTypes();
    ClassRegistrar<TGreeterA>();
    ClassRegistrar<TGreeterB>();
    ClassRegistrar<TOwnedThing>();
    ClassRegistrar<TComponent>();
}

class Factories : public ::testing::Test {
protected:
    void SetUp() override
    {
        Register();
        FMInitialize();
        // Initialisation may already have added factories, so tests compare with this count and
        // not with zero.
        base = FactoryManager()->Count();
    }
    int base = 0;
};

TEST_F(Factories, LaterFactoryWinsAndStartIndexReachesTheEarlier)
{
    auto* a = NewObjectFactory<IGreeter, TGreeterA>();
    auto* b = NewObjectFactory<IGreeter, TGreeterB>();
    EXPECT_EQ(FMCreateInterface<IGreeter>()->Greet(), "B");
    int pos = FactoryManager()->Find(IGreeter::IID);
    EXPECT_EQ(pos, b->FactoryIndex());
    // The search runs from the start index towards 0, so starting one below B's factory skips it
    // and reaches A's.
    EXPECT_EQ(FMCreateInterface<IGreeter>(nullptr, true, pos - 1)->Greet(), "A");
    // Frees the factory and also clears the caller's pointer.
    FMReleaseFactory(b);
    EXPECT_EQ(b, nullptr);
    EXPECT_EQ(FMCreateInterface<IGreeter>()->Greet(), "A");
    FMReleaseFactory(a);
    EXPECT_EQ(FactoryManager()->Count(), base);
}

TEST_F(Factories, UnknownInterface)
{
    // With false as the second argument a missing factory gives an empty reference; by default it
    // raises.
    EXPECT_FALSE(FMCreateInterface<IUnknownService>(nullptr, false));
    try {
        FMCreateInterface<IUnknownService>();
        FAIL();
    } catch (const EFactoryNotFound& e) {
        EXPECT_EQ(e.Message(),
                  QStringLiteral("Factory for interface [%1] not found").arg(GUIDToString(IUnknownService::IID)));
    }
}

TEST_F(Factories, ClassWithoutTheInterfaceLeavesNoObject)
{
    // The factory below is built from a bare IID and not through NewObjectFactory, so the
    // interface table is given IGreeter first.
    InterfaceTable::Ensure<IGreeter>();
    auto* f = new THbObjectFactory(IGreeter::IID, TNotAGreeter::StaticClass());
    try {
        FMCreateInterface<IGreeter>();
        FAIL();
    } catch (const EIntfNotSupported& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Class [TNotAGreeter] does not implement interface [%1]")
                                   .arg(GUIDToString(IGreeter::IID)));
    }
    TObject* o = nullptr;
    EXPECT_THROW(FactoryManager()->CreateObject(IGreeter::IID, o, nullptr), Exception);
    // Both attempts made an object before the interface was found missing; each must have been
    // freed.
    EXPECT_EQ(TNotAGreeter::alive, 0);
    delete f;
}

TEST_F(Factories, SingletonDecorator)
{
    auto* inner = NewObjectFactory<IGreeter, TGreeterA>();
    // Added after the inner factory, so the decorator answers the requests. The true flag hands it
    // ownership of the inner one.
    auto* single = new THbSingletonFactoryDecorator(inner, true);
    IPtr<IGreeter> g1 = FMCreateInterface<IGreeter>();
    IPtr<IGreeter> g2 = FMCreateInterface<IGreeter>();
    EXPECT_EQ(g1.get(), g2.get());
    delete single;  // frees the decorated factory too
    EXPECT_EQ(FactoryManager()->Count(), base);
}

TEST_F(Factories, SingletonWhoseFactoryWasFreedRaises)
{
    auto* inner = NewObjectFactory<IGreeter, TGreeterA>();
    auto* single = new THbSingletonFactoryDecorator(inner, true);
    delete inner;
    // The decorator notices that its factory is gone. It must drop the pointer, or deleting the
    // decorator would free the inner factory twice.
    EXPECT_TRUE(single->ClassID().IsEmpty());
    try {
        single->CreateObject(nullptr);
        FAIL();
    } catch (const EFactoryNotFound& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Factory not exists for singleton."));
    }
    delete single;
}

TEST_F(Factories, MethodFactoryAndPreparatorPrepareOnce)
{
    auto* m = new THbMethodFactory<IGreeter>([](TComponent*) { return IPtr<IGreeter>(new TGreeterA); });
    EXPECT_EQ(FMCreateInterface<IGreeter>()->Greet(), "A");
    THbFactoriesPreparator::PrepareFactories<TGreeterPreparator>();
    THbFactoriesPreparator::PrepareFactories<TGreeterPreparator>();
    // The method factory and one from the preparator: the second PrepareFactories call adds
    // nothing.
    EXPECT_EQ(FactoryManager()->Count(), base + 2);
    EXPECT_EQ(FMCreateInterface<IGreeter>()->Greet(), "B");
    THbFactoriesPreparator::UnprepareFactories<TGreeterPreparator>();
    EXPECT_EQ(FactoryManager()->Count(), base + 1);
    delete m;
}

TEST_F(Factories, PackageManagerFactoryCreatesByQualifiedName)
{
    InterfaceTable::Ensure<IGreeter>();
    // The class is found by name in the registry, so TGreeterB has to be registered; Register in
    // SetUp does that.
    auto* f = new THbPackageManagerFactory(IGreeter::IID, "HbCore%LibSuffix%::TGreeterB", false);
    EXPECT_EQ(FMCreateInterface<IGreeter>()->Greet(), "B");
    delete f;
}

// ---------------------------------------------------------------- packages

TEST(Packages, ClassNameParse)
{
    struct Row {
        QString text, package, cls;
    } rows[] = {
        {"pkg::TFoo", "pkg", "TFoo"},
        {"TFoo", "", "TFoo"},
        {"a::b::c", "a", "b::c"},
        {"::TFoo", "", "TFoo"},
    };
    for (const Row& r : rows) {
        // Filled beforehand, so an empty part must really be written. The split is at the first
        // double colon.
        QString p = "x", c = "x";
        ClassNameParse(r.text, p, c);
        EXPECT_EQ(p, r.package) << r.text.toStdString();
        EXPECT_EQ(c, r.cls) << r.text.toStdString();
    }
}

TEST(Packages, LibrarySuffixAndNames)
{
    EXPECT_EQ(PackageLibrarySuffix("HbCore18", "HbCore"), "18");
    EXPECT_EQ(PackageLibrarySuffix("HbCore", "HbCore"), "");
    EXPECT_EQ(PackageLibrarySuffix("Other", "HbCore"), "");
    EXPECT_EQ(THbPackageManager::NormalizePackageName("HbCore%LibSuffix%", ".bpl"), "HbCore18.bpl");
    // The extension is added just when the name has none.
    EXPECT_EQ(THbPackageManager::NormalizePackageName("x.dll", ".bpl"), "x.dll");
}

TEST(Packages, FindClassResolvesOnlyRegisteredClasses)
{
    Register();
    EXPECT_EQ(THbPackageManager::FindClass("SomePackage::TGreeterA"), TGreeterA::StaticClass());
    // A unit prefix with a dot is dropped like a package prefix.
    EXPECT_EQ(THbPackageManager::FindClass("Unit.TGreeterA"), TGreeterA::StaticClass());
    EXPECT_EQ(THbPackageManager::FindClass("pkg::TNoSuchClass", false), nullptr);
    try {
        THbPackageManager::FindClass("pkg::TNoSuchClass", true);
        FAIL();
    } catch (const EClassNotFound& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Class TNoSuchClass not found"));
    }
    // No package is loaded here, yet the lookups above succeed, as they rest on the registry
    // alone.
    EXPECT_EQ(THbPackageManager::LoadPackage("pkg"), nullptr);
    EXPECT_FALSE(THbPackageManager::PackageLoaded("pkg"));
    EXPECT_EQ(THbPackageManager::ClassToClassName(TGreeterA::StaticClass()), "TGreeterA");
}

TEST(Packages, CreateObjectOwners)
{
    Register();
    THbPackageManager* pm = THbPackageManager::Instance();
    TComponent owner;
    pm->SetDefaultOwner(&owner);
    // No owner is passed, so the default owner takes the component and frees it with itself.
    TObject* c = pm->CreateObject("TComponent", nullptr, true);
    EXPECT_EQ(static_cast<TComponent*>(c)->Owner(), &owner);
    // The manager is shared and owner is a local, so the pointer is cleared before owner goes out
    // of scope.
    pm->SetDefaultOwner(nullptr);

    THbPersistent holder;
    auto* t = static_cast<TOwnedThing*>(pm->CreateObject("TOwnedThing", &holder, false));
    EXPECT_EQ(t->GetOwner(), &holder);
    // Reference counting is off while the object has an owner, hence the explicit delete.
    EXPECT_FALSE(t->RefCountOn());
    delete t;
}

} // namespace
