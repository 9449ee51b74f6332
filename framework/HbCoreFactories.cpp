/*
 * Brings up the process-wide managers and registers the core services in two places: factories
 * through the preparator and, unless DesignMode is set, services in the global container.
 * HbCoreUnitsInitialize is the entry point and calls HbCoreFactoriesInitialize last, since the
 * registrations hand out managers prepared before it. GUnitsInitialized pairs the start with its
 * finalisation, so a repeated call of either returns at once.
 */
#include "framework/HbCoreFactories.h"

#include "framework/HbClassLists.h"
#include "framework/HbDateUtils.h"
#include "framework/HbFreeNotification.h"
#include "framework/HbObserver.h"
#include "framework/HbPackageManager.h"
#include "framework/HbProcesses.h"
#include "platform/di/Container.h"

namespace {

bool GUnitsInitialized = false;
// Set by HbCoreUnitsInitialize and kept so that HbCoreUnitsFinalize can release exactly this
// factory.
THbMethodFactory<IHbFreeNotifyManager>* GFreeNotifyFactory = nullptr;

} // namespace

void THbCoreOldFactoriesPreparator::Prepare()
{
    AddFactory(NewObjectFactory<IHbInterfaceContainer, THbInterfaceContainer>());
    AddFactory(NewObjectFactory<IHbProcessResult, THbProcessResult>());
    AddFactory(NewObjectFactory<IHbProcessDataCollection, THbProcessDataCollection>());
}

IPtr<IHbProgress> IHbProgressIntf(const QString& title)
{
    return ServiceLocator::GetService<IHbProgress>()->SetTitle(title);
}

void HbCoreFactoriesInitialize()
{
    // Runs before the DesignMode test, so these factories exist even when the container
    // registrations are skipped.
    THbFactoriesPreparator::PrepareFactories<THbCoreOldFactoriesPreparator>();
    if (DesignMode)
        return;
    TContainer& c = GlobalContainer();
    c.RegisterType<IHbCurrentDateTime, THbGenericCurrentDateTime>().AsSingleton();
    c.RegisterType<IHbInterfaceContainer, THbInterfaceContainer>();
    c.RegisterType<IHbProcessResult, THbProcessResult>();
    c.RegisterType<IHbProcessDataCollection, THbProcessDataCollection>();
    // The lambdas ask for the default manager when they run, not at registration.
    c.RegisterFactory<IHbObserverManager>([] { return THbObserverManager::DefaultManager(); });
    c.RegisterFactory<IHbFreeNotifyManager>(
        [] { return IPtr<IHbFreeNotifyManager>(THbFreeNotificationManager::DefaultManager()); });
}

void HbCoreFactoriesFinalize()
{
    THbFactoriesPreparator::UnprepareFactories<THbCoreOldFactoriesPreparator>();
}

void HbCoreUnitsInitialize()
{
    if (GUnitsInitialized)
        return;
    // HbPackageManager
    THbPackageManager::Prepare();
    // HbObjectFactory
    FMInitialize();
    // HbFreeNotification
    THbFreeNotificationManager::Initialize();
    FMInitialize();
    GFreeNotifyFactory = new THbMethodFactory<IHbFreeNotifyManager>(
        [](TComponent*) { return IPtr<IHbFreeNotifyManager>(THbFreeNotificationManager::DefaultManager()); });
    // HbObserver
    THbObserverManager::Initialize();
    // HbClasses: nothing
    // HbCoreFactories
    HbCoreFactoriesInitialize();
    GUnitsInitialized = true;
}

void HbCoreUnitsFinalize()
{
    if (!GUnitsInitialized)
        return;
    HbCoreFactoriesFinalize();
    FreeSelectableClassRegistry();
    THbObserverManager::Finalize();
    // The factory is released through the factory manager, so this must come before FMTerminate
    // and only while that manager is up.
    if (FMInitialized())
        FMReleaseFactory(GFreeNotifyFactory);
    GFreeNotifyFactory = nullptr;
    THbFreeNotificationManager::Finalize();
    FMTerminate();
    THbPackageManager::UnPrepare();
    GUnitsInitialized = false;
}
