/*
 * Keeps a process-wide list of factories and makes objects or interfaces for a requested interface
 * id. A factory adds itself to the manager when constructed and takes itself off when destroyed;
 * searches run from the end of the list, so a later registration overrides an earlier one. A
 * decorator turns another factory into a singleton by standing after it in the list and keeping
 * the object made. Preparators are held in a separate list and released before the manager at
 * shutdown, after which new factories stay unregistered until FMInitialize is called.
 */
#include "framework/HbObjectFactory.h"
#include "framework/HbPackageManager.h"
#include <QMutex>
#include <QPair>
#include <algorithm>
#include <atomic>

namespace {

std::atomic<THbFactoryManager*> GManager{nullptr};
std::atomic<bool> GTerminated{false};

QMutex& ManagerLock()
{
    static QMutex m;
    return m;
}

QList<QPair<TClass, IPtr<IHbFactoriesPreparator>>>& Preparators()
{
    static QList<QPair<TClass, IPtr<IHbFactoriesPreparator>>> list;
    return list;
}

// What the object's class implements, without taking a reference.
bool ClassImplements(TObject* o, const TGUID& iid)
{
    if (!o)
        return false;
    if (iid == IInterface::IID)
        return dynamic_cast<IInterface*>(o) != nullptr;
    // An id absent from the table counts as not implemented, even if the class has the interface.
    InterfaceTable::Caster c = InterfaceTable::Find(iid);
    return c && c(o) != nullptr;
}

// Tells whether dropping the last interface reference frees the object. For
// THbInterfacedPersistent that holds only while its counting is on.
bool Counted(TObject* o)
{
    if (dynamic_cast<TInterfacedObject*>(o))
        return true;
    auto* p = dynamic_cast<THbInterfacedPersistent*>(o);
    return p && p->RefCountOn();
}

// Frees an object made by a factory that `held` may reference.
void FreeMade(TObject* o, IPtr<IInterface>& held)
{
    if (held && Counted(o)) {
        held.reset();  // the last reference frees it
        return;
    }
    // Without counting, the reference is dropped first, as releasing it after delete would touch
    // freed memory.
    held.reset();
    delete o;
}

QString NotImplementedText(TObject* o, const TGUID& iid)
{
    return QStringLiteral("Class [%1] does not implement interface [%2]").arg(o->ClassName(), GUIDToString(iid));
}

bool IsSingleton(const THbAbstractFactory* f) { return dynamic_cast<const THbSingletonFactoryDecorator*>(f) != nullptr; }

} // namespace

// ---------------------------------------------------------------- factories

THbAbstractFactory::THbAbstractFactory()
{
    // After shutdown there is no manager: the factory can still be called directly, but
    // FRegistered stays false and Unregister does nothing.
    if (THbFactoryManager* m = FactoryManager()) {
        m->AddFactory(this);
        FRegistered = true;
    }
}

THbAbstractFactory::~THbAbstractFactory() { Unregister(); }

void THbAbstractFactory::Unregister()
{
    // May run twice: the decorator's destructor calls it, then the base destructor does. GManager
    // is read directly because FactoryManager could create a manager just to remove from it.
    if (!FRegistered)
        return;
    FRegistered = false;
    if (THbFactoryManager* m = GManager.load())
        m->RemoveFactory(this);
}

void THbAbstractFactory::CreateInterface(IPtr<IInterface>& obj, TComponent* owner)
{
    obj = nullptr;
    TObject* o = CreateObject(owner);
    if (!o)
        return;
    const bool keep = IsSingleton(this);  // the single object stays with its decorator
    const TGUID iid = GetClassID();
    if (!ClassImplements(o, iid)) {
        QString text = NotImplementedText(o, iid);
        if (!keep)
            delete o;
        throw EIntfNotSupported(text);
    }
    // Held across ObjectCreated, so a reference taken and dropped there cannot bring the count to
    // zero. For a singleton the hook runs at each request, not only when the object is made.
    IPtr<IInterface> made(dynamic_cast<IInterface*>(o));
    try {
        ObjectCreated(o);
    } catch (...) {
        if (keep)
            made.reset();
        else
            FreeMade(o, made);
        throw;
    }
    obj = std::move(made);
}

void THbAbstractFactory::FactoryRemoved(THbAbstractFactory*) {}

void THbAbstractFactory::ObjectCreated(TObject*) {}

int THbAbstractFactory::FactoryIndex() const
{
    THbFactoryManager* m = GManager.load();
    return m ? m->Find(this) : -1;
}

THbObjectFactory::THbObjectFactory(const TGUID& classID, TClass cls) : THbBaseFactory(classID), FClass(cls) {}

TObject* THbObjectFactory::CreateObject(TComponent* owner)
{
    if (FClass->InheritsFrom(TComponent::StaticClass())) {
        auto* c = static_cast<TComponent*>(FClass->Create());
        if (owner)
            owner->InsertComponent(c);
        return c;
    }
    return FClass->Create();
}

THbPackageManagerFactory::THbPackageManagerFactory(const TGUID& classID, const QString& className, bool defaultOwner)
    : THbBaseFactory(classID), FClassName(className), FDefaultOwner(defaultOwner)
{
}

TObject* THbPackageManagerFactory::CreateObject(TComponent* owner)
{
    return THbPackageManager::Instance()->CreateObject(FClassName, owner, FDefaultOwner);
}

THbSingletonFactoryDecorator::THbSingletonFactoryDecorator(THbAbstractFactory* factory, bool ownObject)
    : FFactory(factory), FOwnObject(ownObject)
{
    // The base constructor has already tried to add the decorator at the end of the list, normally
    // after the wrapped factory, so searches meet it first; this call corrects the order if not.
    if (THbFactoryManager* m = GManager.load())
        m->Prioritize(factory, this);
}

THbSingletonFactoryDecorator::~THbSingletonFactoryDecorator()
{
    THbAbstractFactory* f = FFactory;
    // Cleared first, so the FactoryRemoved notification set off by deleting the factory finds
    // nothing to match.
    FFactory = nullptr;
    delete f;
    ReleaseObject();
    Unregister();
}

TObject* THbSingletonFactoryDecorator::CreateObject(TComponent* owner)
{
    // The owner passed when the object is made is the one that counts; later owners are ignored.
    if (FObject)
        return FObject;
    if (!FFactory)
        throw EFactoryNotFound(QStringLiteral("Factory not exists for singleton."));
    TObject* o = FFactory->CreateObject(owner);
    // Null means a factory that makes interfaces only, so the object is reached through its
    // interface.
    if (!o) {
        FFactory->CreateInterface(FObjectIntf, owner);
        FObject = dynamic_cast<TObject*>(FObjectIntf.get());
    } else {
        FObject = o;
        if (auto* i = dynamic_cast<IInterface*>(o))
            FObjectIntf = IPtr<IInterface>(i);
    }
    return FObject;
}

void THbSingletonFactoryDecorator::FactoryRemoved(THbAbstractFactory* factory)
{
    // The wrapped factory is being destroyed elsewhere; forgetting it prevents a second delete in
    // the destructor. An object already made is kept.
    if (factory == FFactory)
        FFactory = nullptr;
}

TGUID THbSingletonFactoryDecorator::GetClassID() const { return FFactory ? FFactory->GetClassID() : TGUID{}; }

void THbSingletonFactoryDecorator::ReleaseObject()
{
    TObject* o = std::exchange(FObject, nullptr);
    if (!FOwnObject || !o) {
        FObjectIntf = nullptr;
        return;
    }
    if (FObjectIntf) {
        // Asked before the reference goes, because that may free the object. A counted object that
        // others still reference lives on after this.
        const bool counted = Counted(o);
        FObjectIntf = nullptr;
        if (!counted)
            delete o;
    } else {
        delete o;
    }
}

void THbFactoriesList::Clear()
{
    while (!FItems.empty()) {
        THbAbstractFactory* f = FItems.back();
        FItems.pop_back();
        if (FOwnsObjects)
            delete f;
    }
}

// ---------------------------------------------------------------- manager

THbFactoryManager::~THbFactoryManager()
{
    // One factory per pass, deleted outside the lock because its destructor calls RemoveFactory,
    // which locks the list for writing. Deleting a decorator also deletes its wrapped factory,
    // which takes itself off the list and so is not deleted twice.
    for (;;) {
        THbAbstractFactory* f;
        {
            QWriteLocker lock(&FLock);
            if (FFactories.empty())
                break;
            f = FFactories.back();
            FFactories.pop_back();
        }
        delete f;
    }
}

void THbFactoryManager::AddFactory(THbAbstractFactory* factory)
{
    QWriteLocker lock(&FLock);
    FFactories.push_back(factory);
}

void THbFactoryManager::RemoveFactory(THbAbstractFactory* factory)
{
    std::vector<THbAbstractFactory*> remaining;
    {
        QWriteLocker lock(&FLock);
        auto it = std::find(FFactories.begin(), FFactories.end(), factory);
        if (it != FFactories.end())
            FFactories.erase(it);
        // The rest are told from a copy and outside the lock, so a FactoryRemoved override may
        // call the manager. The pointer passed can belong to a factory in destruction, so it
        // serves for comparison only.
        remaining = FFactories;
    }
    for (THbAbstractFactory* f : remaining)
        f->FactoryRemoved(factory);
}

int THbFactoryManager::Find(const THbAbstractFactory* factory) const
{
    QReadLocker lock(&FLock);
    for (int i = int(FFactories.size()) - 1; i >= 0; --i)
        if (FFactories[size_t(i)] == factory)
            return i;
    return -1;
}

int THbFactoryManager::Find(const TGUID& iid, int startIndex) const
{
    QReadLocker lock(&FLock);
    const int last = int(FFactories.size()) - 1;
    // With five factories, a start of 3 checks 3, 2, 1 and 0. Passing the found index minus 1
    // looks for an earlier match, but after a hit at 0 that gives -1, which starts at the end
    // again, so a caller must stop there.
    for (int i = startIndex < 0 ? last : std::min(startIndex, last); i >= 0; --i)
        if (FFactories[size_t(i)]->GetClassID() == iid)
            return i;
    return -1;
}

void THbFactoryManager::Prioritize(THbAbstractFactory* aThis, THbAbstractFactory* afterThat)
{
    QWriteLocker lock(&FLock);
    auto t = std::find(FFactories.begin(), FFactories.end(), aThis);
    auto a = std::find(FFactories.begin(), FFactories.end(), afterThat);
    // Searches run backwards, so the higher index wins. With the decorator at 2 and its factory at
    // 5 the two change places; with the decorator already the higher one, nothing moves.
    if (t != FFactories.end() && a != FFactories.end() && a < t)
        std::iter_swap(t, a);
}

int THbFactoryManager::Count() const
{
    QReadLocker lock(&FLock);
    return int(FFactories.size());
}

THbAbstractFactory* THbFactoryManager::FindFactory(const TGUID& iid, bool required, int startIndex) const
{
    QReadLocker lock(&FLock);
    int i = Find(iid, startIndex);
    if (i < 0) {
        if (required)
            throw EFactoryNotFound(QStringLiteral("Factory for interface [%1] not found").arg(GUIDToString(iid)));
        return nullptr;
    }
    return FFactories[size_t(i)];
}

void THbFactoryManager::CreateInterface(const TGUID& iid, IPtr<IInterface>& intf, TComponent* owner, bool required,
                                        int startIndex)
{
    intf = nullptr;
    THbAbstractFactory* f = FindFactory(iid, required, startIndex);
    if (f)
        f->CreateInterface(intf, owner);
}

void THbFactoryManager::CreateObject(const TGUID& iid, TObject*& object, TComponent* owner, bool required,
                                     int startIndex)
{
    object = nullptr;
    THbAbstractFactory* f = FindFactory(iid, required, startIndex);
    if (!f)
        return;
    TObject* o = f->CreateObject(owner);
    if (!o)
        return;  // method and container factories make interfaces only
    // A singleton's object belongs to its decorator, so neither failure path below may delete it.
    const bool keep = IsSingleton(f);
    if (!ClassImplements(o, iid)) {
        QString text = NotImplementedText(o, iid);
        if (!keep)
            delete o;
        throw Exception(text);
    }
    try {
        f->ObjectCreated(o);
    } catch (...) {
        if (!keep)
            delete o;
        throw;
    }
    object = o;
}

// ---------------------------------------------------------------- global operations

void FMInitialize()
{
    QMutexLocker lock(&ManagerLock());
    if (!GManager.load())
        GManager.store(new THbFactoryManager);
    GTerminated.store(false);
}

void FMTerminate()
{
    {
        QMutexLocker lock(&ManagerLock());
        // A second call ends here. The lock is let go before the cleanup because FactoryManager
        // takes the same non-recursive mutex when no manager exists.
        if (GTerminated.exchange(true))
            return;
    }
    // the preparators own their factories: they go first
    THbFactoriesPreparator::UnprepareAll();
    THbFactoryManager* m = GManager.load();
    delete m;  // factories freed here still find it and unregister
    GManager.store(nullptr);
}

bool FMInitialized() { return GManager.load() != nullptr; }

THbFactoryManager* FactoryManager()
{
    if (THbFactoryManager* m = GManager.load())
        return m;
    QMutexLocker lock(&ManagerLock());
    if (GTerminated.load())
        return nullptr;
    // Checked again under the lock, since another thread may have built it after the first look.
    if (!GManager.load())
        GManager.store(new THbFactoryManager);
    return GManager.load();
}

void FMCreateInterface(const TGUID& iid, IPtr<IInterface>& intf, TComponent* owner, bool required, int startIndex)
{
    THbFactoryManager* m = FactoryManager();
    if (!m) {
        intf = nullptr;
        if (required)
            throw EFactoryNotFound(QStringLiteral("Factory for interface [%1] not found").arg(GUIDToString(iid)));
        return;
    }
    m->CreateInterface(iid, intf, owner, required, startIndex);
}

void FMCreateInterface(const TGUID& iid, IPtr<IInterface>& intf, bool required, int startIndex)
{
    FMCreateInterface(iid, intf, nullptr, required, startIndex);
}

// ---------------------------------------------------------------- preparators

THbFactoriesPreparator::~THbFactoriesPreparator() = default;

bool THbFactoriesPreparator::IsPrepared(TClass cls)
{
    for (const auto& p : Preparators())
        if (p.first == cls)
            return true;
    return false;
}

void THbFactoriesPreparator::Keep(TClass cls, const IPtr<IHbFactoriesPreparator>& p) { Preparators().append({cls, p}); }

void THbFactoriesPreparator::UnprepareFactories(TClass cls)
{
    auto& list = Preparators();
    for (int i = 0; i < list.size(); ++i)
        if (list[i].first == cls) {
            // Taken off the list before UnPrepare runs, while p keeps the preparator alive through
            // that call. Only the first entry for the class goes, so a class kept twice needs two
            // calls.
            IPtr<IHbFactoriesPreparator> p = list.takeAt(i).second;
            p->UnPrepare();
            return;  // released here: its factories are freed
        }
}

void THbFactoriesPreparator::UnprepareAll()
{
    // One entry goes per pass until the list is empty, so entries added by an UnPrepare are
    // released too.
    while (!Preparators().isEmpty())
        UnprepareFactories(Preparators().last().first);
}

void RegisterHbObjectFactoryTypes()
{
    ClassRegistrar<THbFactoryManager>();
}
