#pragma once
// Every class and kind of the editor's document model, registered the way a
// program start-up does it; shared by the tests and the benchmarks.

#include "editor/model/HbProcessFactory.h"
#include "editor/model/uRvDocumentShtData.h"
#include "editor/model/uRvDocumentStructFactory.h"
#include "editor/model/uRvDokSkoroszyt.h"

inline void RegisterRvModelTypesForTests()
{
    RegisterRvDocIntfTypes();
    RegisterRvDocOperationsTypes();
    RegisterRvDokDaneTypes();
    RegisterRvDocumentsListTypes();
    RegisterRvDocumentStructFactoryTypes();
    RegisterRvDocumentShtDataTypes();
    RegisterRvDokSkoroszytTypes();
    RegisterHbProcessFactoryTypes();
}
