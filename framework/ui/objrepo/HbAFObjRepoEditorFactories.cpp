/*
 * Makes the repository editor classes known at start-up and publishes one shared editor registry.
 * The class registrations run in design mode too; only the registry service and its factory are
 * left out there. Container and factory manager both lead to the same singleton.
 */
#include "framework/ui/objrepo/HbAFObjRepoEditorFactories.h"

#include "framework/ui/objrepo/HbAFObjRepoEditorPersistent.h"
#include "framework/ui/objrepo/HbAFObjRepoEditorRegistry.h"
#include "framework/ui/objrepo/HbAFObjRepoTreeDataSource.h"
#include "framework/ui/objrepo/HbRTTICollectionEditor.h"
#include "platform/di/Container.h"

void THbAFObjRepoEditorOldFactoriesPreparator::Prepare()
{
    // The owner is ignored and nothing is made here: a caller gets the shared registry, not a
    // private one.
    AddFactory(new THbMethodFactory<IHbObjRepoEditorsRegistry>(
        [](TComponent*) { return ServiceLocator::GetService<IHbObjRepoEditorsRegistry>(); }));
}

void HbAFObjRepoEditorFactoriesInitialize()
{
    RegisterHbAFObjRepoTreeDataSourceTypes();
    RegisterHbAFObjRepoEditorRegistryTypes();
    RegisterHbAFObjRepoEditorPersistentTypes();
    RegisterHbRTTIEditorsTypes();
    if (DesignMode)
        return;
    GlobalContainer().RegisterType<IHbObjRepoEditorsRegistry, THbObjRepoEditorsRegistry>().AsSingleton();
    THbFactoriesPreparator::PrepareFactories<THbAFObjRepoEditorOldFactoriesPreparator>();
}

void HbAFObjRepoEditorFactoriesFinalize()
{
    THbFactoriesPreparator::UnprepareFactories<THbAFObjRepoEditorOldFactoriesPreparator>();
    UnregisterHbRTTIEditorsTypes();
}
