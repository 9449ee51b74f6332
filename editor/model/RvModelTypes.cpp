/*
 * Registers the model's types by calling each part's own registration function in turn; it keeps
 * no state itself.
 */
#include "editor/model/RvModelTypes.h"

#include "editor/model/HbCSVParser.h"
#include "editor/model/HbDataSetDictionaries.h"
#include "editor/model/HbDataSetsFactory.h"
#include "editor/model/HbProgramRun.h"

void RegisterEditorModelTypes()
{
    RegisterHbCSVParserTypes();
    RegisterHbDataSetDictionariesTypes();
    RegisterHbDataSetsFactoryTypes();
    RegisterHbProgramRunTypes();
}
