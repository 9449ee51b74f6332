/*
 * Binds two services in the global container; each dictionary that a script creates is resolved
 * through the transient binding, so scripts share none.
 */
#include "printprog/reports/functions/HbFrxUtilsFactories.h"

#include "framework/HbStrUtils.h"
#include "platform/di/Container.h"
#include "printprog/reports/functions/HbFRxIntf.h"

void RegisterHbFrxUtilsFactories(bool designMode)
{
    if (designMode)
        return;
    TContainer& c = GlobalContainer();
    c.RegisterType<IHbInLayoutsmith, THbInLayoutsmith>().AsSingleton();
    c.RegisterType<IHbLanguageResourcesDictionary, THbLanguageResourcesDictionary>().AsTransient();
}
