/*
 * Gathers the start-up registration of the framework's data units in one call, so that a program
 * need not know each unit.
 */
#include "framework/data/HbFrameworkDataTypes.h"

#include "framework/data/HbADMemTable.h"
#include "framework/data/HbDBUtils.h"
#include "framework/data/HbDaneKryt.h"
#include "framework/data/HbDataSetDaneKryt.h"
#include "framework/data/HbDataSetDelegates.h"
#include "framework/data/HbDataSetPersistent.h"
#include "framework/data/HbDataSetRefresh.h"
#include "framework/data/HbDbProcesses.h"
#include "framework/data/HbRailDbDelegates.h"

#include "platform/di/Container.h"

void RegisterFrameworkDataTypes()
{
    RegisterHbADMemTableTypes();
    RegisterHbDaneKrytTypes();
    RegisterHbDataSetDaneKrytTypes();
    RegisterHbDataSetDelegatesTypes();
    RegisterHbDataSetPersistentTypes();
    RegisterHbDataSetRefreshTypes();
    RegisterHbDbProcessesTypes();
    RegisterHbRailDbDelegatesTypes();
    // These two units also provide services, which go into the global container rather than the
    // type registry, once the type registrations above have run.
    RegisterHbDBUtilsServices(GlobalContainer());
    RegisterHbDataSetRefreshServices(GlobalContainer());
}
