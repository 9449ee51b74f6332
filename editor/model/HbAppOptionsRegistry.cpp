/*
 * Passes kinds and classes on to the repository registry, which is fetched afresh for each call,
 * so one that appears or goes away later is noticed.
 */
#include "editor/model/HbAppOptionsRegistry.h"
#include "framework/HbAppFrameworkIntf.h"
#include "platform/di/Container.h"

namespace {

IPtr<IHbObjectRepositoryRegistry> Registry()
{
    return ServiceLocator::TryGetService<IHbObjectRepositoryRegistry>();
}

}  // namespace

void RegisterKind(const QString& AKind, const QString& ADescription)
{
    if (auto r = Registry())
        r->RegisterKind(AKind, ADescription);
}

void RegisterKindClass(const QString& AKind, const QString& AClassName, const QString& ADescription)
{
    if (auto r = Registry())
        r->RegisterKindClass(AKind, AClassName, ADescription);
}

void RegisterKindClass(const QString& AKind, TClass AClass, const QString& ADescription)
{
    // Done with or without a repository registry; the registry itself then receives only the class
    // name.
    RegisterClass(AClass);
    RegisterKindClass(AKind, AClass->Name(), ADescription);
}

void UnregisterKind(const QString& AKind)
{
    if (auto r = Registry())
        r->UnregisterKind(AKind);
}

void UnregisterKindClass(const QString& AKind, TClass AClass, bool AUnregisterStreaming)
{
    if (auto r = Registry())
        r->UnregisterKindClass(AKind, AClass);
    // Not tied to the registry either: the streaming entry is removed even when no registry was
    // found.
    if (AUnregisterStreaming)
        TClassRegistry::Instance().Unregister(AClass);
}
