/*
 * Gathers the type registration of the framework's units behind one call, so that a single
 * function covers them all.
 */
#include "framework/HbFrameworkTypes.h"

#include "framework/HbBoundObject.h"
#include "framework/HbClassLists.h"
#include "framework/HbClasses.h"
#include "framework/HbDateUtils.h"
#include "framework/HbFileProcesses.h"
#include "framework/HbFileUtils.h"
#include "framework/HbFreeNotification.h"
#include "framework/HbMacrosUtils.h"
#include "framework/HbObjectFactory.h"
#include "framework/HbObserver.h"
#include "framework/HbPackageManager.h"
#include "framework/HbProcesses.h"
#include "framework/HbProperties.h"
#include "framework/HbTrainUtils.h"
#include "framework/HbmORMotIntf.h"
#include "framework/HbmORMotModel.h"
#include "framework/HbmORMotUtils.h"

// Runs the units' own functions one after another in the order of the includes. A new unit needs
// both its include and its call here to take part. Nothing is caught between the calls, so an
// exception from one skips the units after it.
void RegisterFrameworkTypes()
{
    RegisterHbBoundObjectTypes();
    RegisterHbClassListsTypes();
    RegisterHbClassesTypes();
    RegisterHbDateUtilsTypes();
    RegisterHbFileProcessesTypes();
    RegisterHbFileUtilsTypes();
    RegisterHbFreeNotificationTypes();
    RegisterHbMacrosUtilsTypes();
    RegisterHbObjectFactoryTypes();
    RegisterHbObserverTypes();
    RegisterHbPackageManagerTypes();
    RegisterHbProcessesTypes();
    RegisterHbPropertiesTypes();
    RegisterHbTrainUtilsTypes();
    RegisterHbmORMotIntfTypes();
    RegisterHbmORMotModelTypes();
    RegisterHbmORMotUtilsTypes();
}
