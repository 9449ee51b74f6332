/*
 * Resolves class names to registered classes and makes objects of them, settling who owns each.
 * FindClass splits off the package part and looks up the rest; MakeObject then picks the way of
 * construction by base class. The load functions do nothing but report failure, so the code here
 * only clears or prunes the package list. Several static functions work on a shared instance made
 * by the first call that needs it and deleted by UnPrepare. GlobalLock guards the instance count,
 * while the shared pointer is atomic and has its own creation lock.
 */
#include "framework/HbPackageManager.h"
#include <QMutex>
#include <atomic>

namespace {

const QString LibSuffix = QStringLiteral("18");

QMutex& GlobalLock()
{
    static QMutex m;
    return m;
}
int GCount = 0;
std::atomic<THbPackageManager*> GManager{nullptr};

} // namespace

THbPackageManager::THbPackageManager(TComponent* owner) : TComponent(owner)
{
    QMutexLocker lock(&GlobalLock());
    ++GCount;
}

THbPackageManager::~THbPackageManager()
{
    FLoadedPackages.clear();
    QMutexLocker lock(&GlobalLock());
    --GCount;
    THbPackageManager* self = this;
    // Clears the shared pointer only if it still points at this object, so destroying a separately
    // made manager leaves the shared one in place. The local copy is needed because a failed
    // exchange overwrites it.
    GManager.compare_exchange_strong(self, nullptr);
}

int THbPackageManager::InstanceCount()
{
    QMutexLocker lock(&GlobalLock());
    return GCount;
}

THbPackageManager* THbPackageManager::Instance()
{
    if (THbPackageManager* m = GManager.load())
        return m;
    // Not GlobalLock: the constructor takes that one, and it is not recursive, so holding it here
    // would deadlock.
    static QMutex creation;
    QMutexLocker lock(&creation);
    // Another thread may have made the manager while this one waited.
    if (!GManager.load())
        GManager.store(new THbPackageManager(nullptr));
    return GManager.load();
}

void THbPackageManager::Prepare() { Instance(); }

// The pointer is emptied before the delete, so Instance cannot hand out a manager under
// destruction. Pointers obtained earlier are dead afterwards, and a later Instance call makes a
// new manager.
void THbPackageManager::UnPrepare() { delete GManager.exchange(nullptr); }

QString THbPackageManager::NormalizePackageName(const QString& name, const QString& defaultPackageExt)
{
    QString r = name;
    r.replace(QStringLiteral("%LibSuffix%"), LibSuffix, Qt::CaseSensitive);
    // Only a dot after the last separator counts as an extension: with ".bpl", "lib.d/core"
    // becomes "lib.d/core.bpl" and "core.dcp" stays. Without a separator the index is -1 and the
    // search starts at 0.
    const qsizetype slash = std::max(r.lastIndexOf(u'/'), r.lastIndexOf(u'\\'));
    if (r.indexOf(u'.', slash + 1) < 0)
        r += defaultPackageExt;
    return r;
}

HMODULE THbPackageManager::LoadPackage(const QString&, const QString&) { return nullptr; }

HMODULE THbPackageManager::LoadPackage(const QString&, bool, const QString&) { return nullptr; }

bool THbPackageManager::PackageLoaded(const QString&, bool, const QString&) { return false; }

TClass THbPackageManager::FindClass(const QString& className, bool required)
{
    THbPackageManager* m = Instance();
    // CreateObject calls this with its own FPackageInfoLock held, which is the same lock when it
    // runs on the shared instance, so the mutex has to be recursive.
    QMutexLocker lock(&m->FPackageInfoLock);
    QString package, name;
    ClassNameParse(className, package, name);
    // The package part does not affect the result: "A::TFoo" and "B::TFoo" find the same class.
    LoadPackage(package, QStringLiteral(".bpl"));
    // The full name has precedence over the short one: "pkg::Unit.TFoo" is looked up as
    // "Unit.TFoo", then as "TFoo".
    TClass c = ::FindClass(name);
    // a unit-qualified name ("Unit.TClass") names the same registered class
    if (!c && name.contains(u'.'))
        c = ::FindClass(name.mid(name.lastIndexOf(u'.') + 1));
    if (!c && required)
        throw EClassNotFound(QStringLiteral("Class %1 not found").arg(name));
    return c;
}

TClass THbPackageManager::FindPersistentClass(const QString& className)
{
    // An unknown name throws here, while a known class of the wrong kind gives nil, so callers
    // must handle both.
    TClass c = FindClass(className, true);
    return c && c->InheritsFrom(TPersistent::StaticClass()) ? c : nullptr;
}

TObject* THbPackageManager::MakeObject(TClass cls, TPersistent* owner, bool defaultOwner, TPersistent* managerDefault)
{
    // An explicit owner wins; the manager's default applies only when defaultOwner is set and
    // owner is null.
    TPersistent* persistentOwner = defaultOwner && !owner ? managerDefault : owner;
    if (cls->InheritsFrom(TComponent::StaticClass())) {
        // Stays null when the chosen owner is not a component; the new component then has no owner
        // and the caller must free it.
        TComponent* componentOwner = nullptr;
        if (defaultOwner && !owner && managerDefault && managerDefault->InheritsFrom(TComponent::StaticClass()))
            componentOwner = static_cast<TComponent*>(managerDefault);
        else if (owner && owner->InheritsFrom(TComponent::StaticClass()))
            componentOwner = static_cast<TComponent*>(owner);
        auto* c = static_cast<TComponent*>(cls->Create());
        if (componentOwner)
            componentOwner->InsertComponent(c);
        return c;
    }
    if (cls->InheritsFrom(THbOwnedPersistent::StaticClass()))
        return THbOwnedPersistent::Create(cls, persistentOwner);
    if (cls->InheritsFrom(THbOwnedInterfacedPersistent::StaticClass()))
        return THbOwnedInterfacedPersistent::Create(cls, persistentOwner);
    if (!cls->CanCreate())
        throw Exception(QStringLiteral("Nie znaleziono metody: %1 dla klasy: %2").arg(QStringLiteral("Create"), cls->Name()));
    return cls->Create();
}

TObject* THbPackageManager::CreateObject(TClass classType, TPersistent* owner, bool defaultOwner)
{
    // Takes the default owner of the shared instance, whereas the overload by name takes that of
    // the manager it is called on.
    return MakeObject(classType, owner, defaultOwner, Instance()->FDefaultOwner);
}

TObject* THbPackageManager::CreateObject(const QString& className, TPersistent* owner, bool defaultOwner)
{
    QMutexLocker lock(&FPackageInfoLock);
    TClass c = FindClass(className, true);
    return MakeObject(c, owner, defaultOwner, FDefaultOwner);
}

TComponent* THbPackageManager::CreateComponent(const QString& className, TPersistent* owner, bool defaultOwner)
{
    TObject* o = CreateObject(className, owner, defaultOwner);
    if (auto* c = dynamic_cast<TComponent*>(o))
        return c;
    // The name is read before the delete because the message needs it; the object is freed so that
    // the exception does not leak it.
    QString name = o->ClassName();
    delete o;
    throw EInvalidCast(QStringLiteral("Class %1 is not inherited after: %2").arg(name, QStringLiteral("TComponent")));
}

THbInterfacedPersistent* THbPackageManager::CreatePersistent(const QString& className)
{
    TObject* o = CreateObject(className, nullptr, true);
    if (auto* p = dynamic_cast<THbInterfacedPersistent*>(o))
        return p;
    QString name = o->ClassName();
    delete o;
    throw EInvalidCast(
        QStringLiteral("Class %1 is not inherited after: %2").arg(name, QStringLiteral("THbInterfacedPersistent")));
}

QString THbPackageManager::ClassToClassName(TClass cls) { return cls ? cls->Name() : QString(); }

QString THbPackageManager::ObjectToClassName(const TObject* object)
{
    return object ? ClassToClassName(object->ClassType()) : QString();
}

QString THbPackageManager::ObjectToClassName(const TObject* object, const QString& moduleName)
{
    QString name = object ? object->ClassName() : QString();
    // Joins with the separator ClassNameParse splits at: module "Core" and a TFoo object give
    // "Core::TFoo".
    return moduleName.isEmpty() ? name : moduleName + QStringLiteral("::") + name;
}

void THbPackageManager::UnLoadPackages()
{
    THbPackageManager* m = Instance();
    QMutexLocker lock(&m->FPackageInfoLock);
    m->FLoadedPackages.clear();
}

void THbPackageManager::UnLoadPackage(const QString&) {}

void THbPackageManager::UnLoadPackage(HMODULE module)
{
    THbPackageManager* m = Instance();
    QMutexLocker lock(&m->FPackageInfoLock);
    m->FLoadedPackages.removeAll(module);
}

void RegisterHbPackageManagerTypes()
{
    ClassRegistrar<THbDcpFileName>().Field(QStringLiteral("FileName"), &THbDcpFileName::FileName);
    ClassRegistrar<THbPackageManager>();
}
