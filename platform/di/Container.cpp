/*
 * Keeps services as shared entries and turns a look-up into an object. Add files one entry under
 * its interface, its id or both, and the Registration it returns goes on changing that same entry,
 * so lifetime and further ids are set after the entry is already visible. ResolveById and
 * ResolveDefault find the entry under the lock and leave the making to Produce. The look-up tables
 * and singleton creation share one recursive lock.
 */
#include "platform/di/Container.h"

TContainer::TContainer() = default;
TContainer::~TContainer() { Clear(); }

TContainer::Registration& TContainer::Registration::AsSingleton()
{
    FEntry->lifetime = TLifetime::Singleton;
    return *this;
}

TContainer::Registration& TContainer::Registration::AsTransient()
{
    FEntry->lifetime = TLifetime::Transient;
    return *this;
}

TContainer::Registration& TContainer::Registration::Implements(const QString& serviceId)
{
    // FDefaults is left as Add set it. An id given earlier still finds the entry, while ServiceIds
    // reports the one set here.
    QMutexLocker lock(&FContainer->FLock);
    FEntry->serviceId = serviceId;
    FContainer->FById.insert(serviceId.toCaseFolded(), FEntry);
    return *this;
}

TContainer::Registration TContainer::Add(const TGUID& iid, const QString& name, const QString& serviceId, Factory factory)
{
    QMutexLocker lock(&FLock);
    auto e = std::make_shared<TContainerEntry>();
    e->iid = iid;
    e->interfaceName = name;
    e->serviceId = serviceId;
    e->factory = std::move(factory);
    // FAll also keeps entries that later registrations replace in the look-up tables.
    FAll.append(e);
    // the latest registration without an id is the interface's default
    if (serviceId.isEmpty() || !FDefaults.contains(iid))
        FDefaults.insert(iid, e);
    if (!serviceId.isEmpty())
        FById.insert(serviceId.toCaseFolded(), e);
    return Registration(this, e);
}

IPtr<IInterface> TContainer::Produce(const std::shared_ptr<TContainerEntry>& e)
{
    if (e->lifetime == TLifetime::Singleton) {
        // Held while the factory runs, so a second thread waits and gets the same instance. The
        // lock is recursive because a factory may resolve further services on its own thread.
        QMutexLocker lock(&FLock);
        if (e->instance)
            return e->instance;
        // If A needs B and B needs A, the inner request for A passes the recursive lock and finds
        // the flag set.
        if (e->creating)
            throw EResolveException(QStringLiteral("Circular dependency while creating %1").arg(e->interfaceName));
        e->creating = true;
        try {
            e->instance = e->factory();
        } catch (...) {
            // Cleared so that a later request can try again.
            e->creating = false;
            throw;
        }
        e->creating = false;
        return e->instance;
    }
    return e->factory();
}

IPtr<IInterface> TContainer::ResolveById(const QString& serviceId)
{
    std::shared_ptr<TContainerEntry> e;
    {
        QMutexLocker lock(&FLock);
        e = FById.value(serviceId.toCaseFolded());
    }
    if (!e)
        throw EResolveException(QStringLiteral("Service not registered: %1").arg(serviceId));
    return Produce(e);
}

IPtr<IInterface> TContainer::ResolveDefault(const TGUID& iid, const QString& name)
{
    std::shared_ptr<TContainerEntry> e;
    {
        QMutexLocker lock(&FLock);
        e = FDefaults.value(iid);
    }
    if (!e)
        throw EResolveException(QStringLiteral("Service not registered: %1").arg(name));
    return Produce(e);
}

bool TContainer::HasService(const TGUID& iid) const
{
    QMutexLocker lock(&FLock);
    return FDefaults.contains(iid);
}

bool TContainer::HasServiceId(const QString& serviceId) const
{
    QMutexLocker lock(&FLock);
    return FById.contains(serviceId.toCaseFolded());
}

QStringList TContainer::ServiceIds(const TGUID& iid) const
{
    QMutexLocker lock(&FLock);
    QStringList r;
    for (const auto& e : FAll)
        if (e->iid == iid && !e->serviceId.isEmpty())
            r << e->serviceId;
    return r;
}

void TContainer::Clear()
{
    // Look-ups fail from here on, before the first singleton goes.
    QList<std::shared_ptr<TContainerEntry>> all;
    {
        QMutexLocker lock(&FLock);
        FDefaults.clear();
        FById.clear();
        all.swap(FAll);
    }
    // singletons are released outside the lock: their destructors may resolve
    for (auto& e : all)
        e->instance.reset();
}

TContainer& GlobalContainer()
{
    static TContainer c;
    return c;
}
