/*
 * Gathers the headers of the process modules and defines one function that calls their
 * registration functions one after another. A test or tool can thus include this header and make a
 * single call instead of repeating the list. The sequence of calls is the point of it, and it
 * differs from the sequence of the includes.
 */
#pragma once
// Every class of the document processes, registered in the programs'
// start-up order (for tests, tools and benchmarks).

#include "editor/processes/uRvOpcjeObj.h"
#include "textui/ViewsMediator.h"
#include "editor/processes/uRvAppDataSetProcesses.h"
#include "editor/processes/uRvDocEdycjaAuto.h"
#include "editor/processes/uRvDocProcesyModyfikacjeAuto.h"
#include "editor/processes/uRvAppGenerowanie.h"
#include "editor/processes/uRvDocDyspozycja.h"
#include "editor/processes/uRvDocGenerowanie.h"
#include "editor/processes/uRvDocProcesyImport.h"
#include "editor/processes/uRvDocProcesyModyfikacje.h"
#include "editor/processes/uRvDocToDataSet.h"
#include "editor/processes/uRvTemplateToDoc.h"
#include "editor/processes/uRvDocSchowek.h"
#include "editor/processes/fields/uRvDocProcesyWidok.h"
#include "editor/processes/uRvDokR2X.h"
#include "editor/processes/uRvDocProcesyMale.h"
#include "editor/processes/uRvDocDesignEditors.h"
#include "editor/processes/uRvDokImportSlownik.h"
#include "editor/processes/uRvDocProcesyPomocnicze.h"
#include "editor/processes/fields/uRvAppEditorsGroupMove.h"

// Takes its order from the calls below, not from the includes: RegisterRvDocSchowekTypes runs
// before RegisterRvTemplateToDocTypes although its header comes later. Sorting the calls would
// change the registration order. It is inline so that several source files can include the header
// without duplicate definitions.
inline void RegisterRvProcessTypesInOrder()
{
    // the keyboard languages and mappings, and the data-entry options
    RegisterKeyMappingTypes();
    RegisterRvOpcjeObjTypes();
    // the global and the kinds' event handling of the forms
    RegisterViewsMediatorTypes();
    RegisterRvDocDanePolaTypes();
    RegisterRvDocProcesyWarunkiTypes();
    RegisterRvDocProcesyTypes();
    RegisterRvDocEdycjaAutoTypes();
    RegisterRvDocProcesyModyfikacjeAutoTypes();
    RegisterRvDocProcesyWidokTypes();
    RegisterRvDocSchowekTypes();
    RegisterRvAppDataSetProcessesTypes();
    RegisterRvDocProcesyModyfikacjeTypes();
    RegisterRvDocProcesyImportTypes();
    RegisterRvDataToDocWriterTypes();
    RegisterRvDocToDataSetTypes();
    RegisterRvTemplateToDocTypes();
    RegisterRvDocDyspozycjaTypes();
    RegisterRvDocGenerowanieTypes();
    RegisterRvAppGenerowanieTypes();
    RegisterRvDokR2XTypes();
    RegisterRvDocProcesyMaleTypes();
    RegisterRvDokImportSlownikTypes();
    RegisterRvDocProcesyPomocniczeTypes();
    RegisterRvAppEditorsGroupMoveTypes();
    RegisterRvDocDesignTypes();
}
