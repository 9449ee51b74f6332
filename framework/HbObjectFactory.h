#pragma once
// The factory manager: factories keyed by interface id, each able to make an
// object or an interface for that id. The latest registration wins; older
// ones are reached by starting the search below a found position. The list is
// guarded by a multi-reader single-writer lock; objects are made outside it.
// Factories register themselves when made and unregister when freed; they
// are made and freed while the program initialises and finalises.

#include "framework/HbClasses.h"
#include "platform/di/Container.h"
#include <QHash>
#include <QReadWriteLock>
#include <functional>
#include <memory>
#include <vector>

HB_DECLARE_EXCEPTION(EFactoryNotFound, Exception)

class THbAbstractFactory : public TObject {
    HB_CLASS(THbAbstractFactory, TObject)
public:
    THbAbstractFactory();
    ~THbAbstractFactory() override;

    virtual TObject* CreateObject(TComponent* owner) = 0;
    // An IInterface reference of an object that implements ClassID.
    // EIntfNotSupported "Class [%s] does not implement interface [%s]"
    // otherwise; the object made here is freed on failure.
    virtual void CreateInterface(IPtr<IInterface>& obj, TComponent* owner);
    virtual void FactoryRemoved(THbAbstractFactory* factory);
    virtual void ObjectCreated(TObject* object);
    virtual TGUID GetClassID() const = 0;

    TGUID ClassID() const { return GetClassID(); }
    int FactoryIndex() const;

protected:
    // Concrete factories call it first in their destructors, so the manager
    // never looks at a half-destroyed factory.
    void Unregister();

private:
    bool FRegistered = false;
};

class THbBaseFactory : public THbAbstractFactory {
    HB_CLASS(THbBaseFactory, THbAbstractFactory)
public:
    explicit THbBaseFactory(const TGUID& classID) : FClassID(classID) {}
    TGUID GetClassID() const override { return FClassID; }

private:
    TGUID FClassID;
};

class THbObjectFactory : public THbBaseFactory {
    HB_CLASS(THbObjectFactory, THbBaseFactory)
public:
    THbObjectFactory(const TGUID& classID, TClass cls);
    ~THbObjectFactory() override { Unregister(); }
    TObject* CreateObject(TComponent* owner) override;

private:
    TClass FClass;
};

template <class I, class Impl>
THbObjectFactory* NewObjectFactory()
{
    InterfaceTable::Ensure<I>();
    return new THbObjectFactory(I::IID, Impl::StaticClass());
}

class THbPackageManagerFactory : public THbBaseFactory {
    HB_CLASS(THbPackageManagerFactory, THbBaseFactory)
public:
    THbPackageManagerFactory(const TGUID& classID, const QString& className, bool defaultOwner);
    ~THbPackageManagerFactory() override { Unregister(); }
    TObject* CreateObject(TComponent* owner) override;

private:
    QString FClassName;
    bool FDefaultOwner;
};

class THbSingletonFactoryDecorator : public THbAbstractFactory {
    HB_CLASS(THbSingletonFactoryDecorator, THbAbstractFactory)
public:
    // Takes over `factory`; stands before it in look-ups of its id.
    THbSingletonFactoryDecorator(THbAbstractFactory* factory, bool ownObject);
    ~THbSingletonFactoryDecorator() override;

    TObject* CreateObject(TComponent* owner) override;
    void FactoryRemoved(THbAbstractFactory* factory) override;
    TGUID GetClassID() const override;
    void ReleaseObject();

    THbAbstractFactory* Factory() const { return FFactory; }
    TObject* Object() const { return FObject; }

private:
    THbAbstractFactory* FFactory;
    bool FOwnObject;
    TObject* FObject = nullptr;
    IPtr<IInterface> FObjectIntf;
};

// Makes interfaces through a function; makes no objects.
template <class T>
class THbMethodFactory : public THbBaseFactory {
    HB_CLASS_NAMED(QStringLiteral("THbMethodFactory<%1>").arg(QString::fromLatin1(T::InterfaceName)), THbMethodFactory,
                   THbBaseFactory)
public:
    using CreateFunction = std::function<IPtr<T>(TComponent* owner)>;
    using CreateFunction2 = std::function<IPtr<T>(THbAbstractFactory* factory, TComponent* owner)>;

    explicit THbMethodFactory(CreateFunction f) : THbBaseFactory(EnsuredIID()), FCreateFunction(std::move(f)) {}
    explicit THbMethodFactory(CreateFunction2 f) : THbBaseFactory(EnsuredIID()), FCreateFunction2(std::move(f)) {}
    ~THbMethodFactory() override { Unregister(); }

    TObject* CreateObject(TComponent*) override { return nullptr; }
    void CreateInterface(IPtr<IInterface>& obj, TComponent* owner) override
    {
        IPtr<T> r;
        if (FCreateFunction)
            r = FCreateFunction(owner);
        else if (FCreateFunction2)
            r = FCreateFunction2(this, owner);
        obj = IPtr<IInterface>(static_cast<IInterface*>(r.get()));
    }

private:
    static TGUID EnsuredIID()
    {
        InterfaceTable::Ensure<T>();
        return T::IID;
    }
    CreateFunction FCreateFunction;
    CreateFunction2 FCreateFunction2;
};

// Hands out the container's service for T.
template <class T>
class THbSpringFactory : public THbBaseFactory {
    HB_CLASS_NAMED(QStringLiteral("THbSpringFactory<%1>").arg(QString::fromLatin1(T::InterfaceName)), THbSpringFactory,
                   THbBaseFactory)
public:
    THbSpringFactory() : THbBaseFactory((InterfaceTable::Ensure<T>(), T::IID)) {}
    ~THbSpringFactory() override { Unregister(); }
    TObject* CreateObject(TComponent*) override { return nullptr; }
    void CreateInterface(IPtr<IInterface>& obj, TComponent*) override
    {
        IPtr<T> r = ServiceLocator::GetService<T>();
        obj = IPtr<IInterface>(static_cast<IInterface*>(r.get()));
    }
};

// A list of factories; an owning list frees them (the last first).
class THbFactoriesList {
public:
    explicit THbFactoriesList(bool ownsObjects) : FOwnsObjects(ownsObjects) {}
    ~THbFactoriesList() { Clear(); }
    THbFactoriesList(const THbFactoriesList&) = delete;
    THbFactoriesList& operator=(const THbFactoriesList&) = delete;
    void Add(THbAbstractFactory* f) { FItems.push_back(f); }
    int Count() const { return int(FItems.size()); }
    THbAbstractFactory* Items(int i) const { return FItems[size_t(i)]; }
    void Clear();

private:
    bool FOwnsObjects;
    std::vector<THbAbstractFactory*> FItems;
};

class THbFactoryManager : public TObject {
    HB_CLASS(THbFactoryManager, TObject)
public:
    THbFactoryManager() = default;
    // Frees the factories still registered, the last first.
    ~THbFactoryManager() override;

    void AddFactory(THbAbstractFactory* factory);
    // Removes it, then tells every remaining factory (outside the lock).
    void RemoveFactory(THbAbstractFactory* factory);
    int Find(const THbAbstractFactory* factory) const;
    // From min(startIndex, last) (startIndex < 0: the last) down to 0; -1 when none.
    int Find(const TGUID& iid, int startIndex = -1) const;
    void Prioritize(THbAbstractFactory* aThis, THbAbstractFactory* afterThat);
    int Count() const;

    // EFactoryNotFound "Factory for interface [%s] not found" when required;
    // else a nil result.
    void CreateInterface(const TGUID& iid, IPtr<IInterface>& intf, TComponent* owner, bool required = true,
                         int startIndex = -1);
    // The object must implement iid ("Class [%s] does not implement interface
    // [%s]" otherwise, the object freed). Factories that make no object give nil.
    void CreateObject(const TGUID& iid, TObject*& object, TComponent* owner, bool required = true, int startIndex = -1);

private:
    THbAbstractFactory* FindFactory(const TGUID& iid, bool required, int startIndex) const;
    mutable QReadWriteLock FLock{QReadWriteLock::Recursive};
    std::vector<THbAbstractFactory*> FFactories;
};

// ---------------------------------------------------------------- global operations

void FMInitialize();
// Once only: unprepares the preparators still prepared, then frees the manager.
void FMTerminate();
bool FMInitialized();
// The process-wide manager: made on first use unless terminated (then nil).
THbFactoryManager* FactoryManager();
void FMCreateInterface(const TGUID& iid, IPtr<IInterface>& intf, TComponent* owner, bool required = true,
                       int startIndex = -1);
void FMCreateInterface(const TGUID& iid, IPtr<IInterface>& intf, bool required = true, int startIndex = -1);
template <class I>
IPtr<I> FMCreateInterface(TComponent* owner = nullptr, bool required = true, int startIndex = -1)
{
    InterfaceTable::Ensure<I>();
    IPtr<IInterface> p;
    FMCreateInterface(I::IID, p, owner, required, startIndex);
    IPtr<I> r;
    if (p)
        Supports<I>(p, &r);
    return r;
}
template <class F>
void FMReleaseFactory(F*& factory)
{
    delete factory;
    factory = nullptr;
}

// ---------------------------------------------------------------- preparators

struct IHbFactoriesPreparator : virtual IInterface {
    HB_INTERFACE_NAMED(IHbFactoriesPreparator)
    virtual void Prepare() = 0;
    virtual void UnPrepare() = 0;
};

// Makes a group of factories once (PrepareFactories) and frees them again
// (UnprepareFactories). Descendants make their factories in Prepare and hand
// them to AddFactory.
class THbFactoriesPreparator : public TInterfacedObject, public virtual IHbFactoriesPreparator {
    HB_CLASS(THbFactoriesPreparator, TInterfacedObject)
public:
    THbFactoriesPreparator() = default;
    ~THbFactoriesPreparator() override;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    void Prepare() override = 0;
    void UnPrepare() override {}

    const THbFactoriesList& Factories() const { return FFactories; }

    template <class T>
    static void PrepareFactories()
    {
        if (IsPrepared(T::StaticClass()))
            return;
        auto* p = new T();
        IPtr<IHbFactoriesPreparator> keep(p);
        p->Prepare();
        Keep(T::StaticClass(), keep);
    }
    template <class T>
    static void UnprepareFactories()
    {
        UnprepareFactories(T::StaticClass());
    }
    static void UnprepareFactories(TClass cls);
    static bool IsPrepared(TClass cls);
    // Every preparator still prepared, the last prepared first.
    static void UnprepareAll();

protected:
    void AddFactory(THbAbstractFactory* factory) { FFactories.Add(factory); }

private:
    static void Keep(TClass cls, const IPtr<IHbFactoriesPreparator>& p);
    THbFactoriesList FFactories{true};
};

void RegisterHbObjectFactoryTypes();
