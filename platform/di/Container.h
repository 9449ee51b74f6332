#pragma once
// The dependency-injection container and its service locator. Services are
// registered by interface (and optionally a string service id) with a
// lifetime: transient (new each time), singleton (one for the container's
// life) or a factory. One composition root per program registers everything
// at start; later registrations of the same key replace earlier ones.

#include "platform/rtti/Interfaces.h"
#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>
#include <functional>
#include <memory>

HB_DECLARE_EXCEPTION(EResolveException, Exception)
HB_DECLARE_EXCEPTION(ERegistrationException, Exception)

enum class TLifetime { Transient, Singleton };

struct TContainerEntry;

class TContainer {
public:
    using Factory = std::function<IPtr<IInterface>()>;

    class Registration {
    public:
        Registration& AsSingleton();
        Registration& AsTransient();
        // Also reachable by this service id (case-insensitive).
        Registration& Implements(const QString& serviceId);

    private:
        friend class TContainer;
        Registration(TContainer* c, std::shared_ptr<TContainerEntry> e) : FContainer(c), FEntry(std::move(e)) {}
        TContainer* FContainer;
        std::shared_ptr<TContainerEntry> FEntry;
    };

    TContainer();
    ~TContainer();
    TContainer(const TContainer&) = delete;
    TContainer& operator=(const TContainer&) = delete;

    // Impl is made with its parameterless constructor.
    template <class I, class Impl>
    Registration RegisterType(const QString& serviceId = QString())
    {
        InterfaceTable::Ensure<I>();
        return Add(I::IID, QString::fromLatin1(I::InterfaceName), serviceId,
                   [] { return IPtr<IInterface>(static_cast<IInterface*>(static_cast<I*>(new Impl()))); });
    }

    template <class I>
    Registration RegisterFactory(std::function<IPtr<I>()> factory, const QString& serviceId = QString())
    {
        InterfaceTable::Ensure<I>();
        return Add(I::IID, QString::fromLatin1(I::InterfaceName), serviceId,
                   [factory] { IPtr<I> p = factory(); return IPtr<IInterface>(static_cast<IInterface*>(p.get())); });
    }

    // An existing instance, held by the container (a singleton).
    template <class I>
    Registration RegisterInstance(IPtr<I> instance, const QString& serviceId = QString())
    {
        InterfaceTable::Ensure<I>();
        IPtr<IInterface> held(static_cast<IInterface*>(instance.get()));
        Registration r = Add(I::IID, QString::fromLatin1(I::InterfaceName), serviceId, [held] { return held; });
        r.AsSingleton();
        return r;
    }

    template <class I>
    IPtr<I> Resolve(const QString& serviceId = QString())
    {
        IPtr<IInterface> p = serviceId.isEmpty() ? ResolveDefault(I::IID, QString::fromLatin1(I::InterfaceName))
                                                 : ResolveById(serviceId);
        IPtr<I> r;
        if (!Supports<I>(p, &r))
            throw EResolveException(QStringLiteral("Service %1 does not implement %2")
                                        .arg(serviceId, QString::fromLatin1(I::InterfaceName)));
        return r;
    }

    template <class I>
    IPtr<I> TryResolve(const QString& serviceId = QString())
    {
        if (serviceId.isEmpty() ? !HasService(I::IID) : !HasServiceId(serviceId))
            return nullptr;
        return Resolve<I>(serviceId);
    }

    // Raises EResolveException "Service not registered: %s".
    IPtr<IInterface> ResolveById(const QString& serviceId);
    IPtr<IInterface> ResolveDefault(const TGUID& iid, const QString& name);
    bool HasService(const TGUID& iid) const;
    template <class I> bool HasService() const { return HasService(I::IID); }
    bool HasServiceId(const QString& serviceId) const;
    // Every service id registered for the interface, in registration order.
    QStringList ServiceIds(const TGUID& iid) const;

    // Drops all registrations and singletons (program end).
    void Clear();

private:
    Registration Add(const TGUID& iid, const QString& name, const QString& serviceId, Factory factory);
    IPtr<IInterface> Produce(const std::shared_ptr<TContainerEntry>& e);
    friend class Registration;

    mutable QRecursiveMutex FLock;
    QHash<TGUID, std::shared_ptr<TContainerEntry>> FDefaults;
    QHash<QString, std::shared_ptr<TContainerEntry>> FById;  // case-folded id
    QList<std::shared_ptr<TContainerEntry>> FAll;
};

struct TContainerEntry {
    TGUID iid;
    QString interfaceName;
    QString serviceId;
    TContainer::Factory factory;
    TLifetime lifetime = TLifetime::Transient;
    IPtr<IInterface> instance;
    bool creating = false;
};

// The program's container (the composition root fills it at start).
TContainer& GlobalContainer();

// Look-ups by interface or service id.
namespace ServiceLocator {
template <class I>
IPtr<I> GetService(const QString& serviceId = QString())
{
    return GlobalContainer().Resolve<I>(serviceId);
}
template <class I>
IPtr<I> TryGetService(const QString& serviceId = QString())
{
    return GlobalContainer().TryResolve<I>(serviceId);
}
} // namespace ServiceLocator
