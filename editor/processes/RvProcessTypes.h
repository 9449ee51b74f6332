#pragma once
// Every class of the document processes, registered in the programs'
// start-up order (for tests, tools and benchmarks).

#include "editor/processes/uRvAppDataSetProcesses.h"
#include "editor/processes/uRvDocEdycjaAuto.h"
#include "editor/processes/uRvDocProcesyModyfikacjeAuto.h"

inline void RegisterRvProcessTypesInOrder()
{
    RegisterRvDocDanePolaTypes();
    RegisterRvDocProcesyWarunkiTypes();
    RegisterRvDocProcesyTypes();
    RegisterRvDocEdycjaAutoTypes();
    RegisterRvDocProcesyModyfikacjeAutoTypes();
    RegisterRvAppDataSetProcessesTypes();
}
