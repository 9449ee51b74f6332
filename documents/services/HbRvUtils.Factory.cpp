/*
 * Registers two services in the global container, a string conversion under a named id and a
 * workbook id reader, both transient: each resolution makes a new object.
 */
#include "documents/services/HbRvUtils.Factory.h"

#include "documents/import/HbShtFile.h"
#include "framework/HbLanguagesUtils.h"
#include "platform/di/Container.h"

void THbRvUtilsPreparator::Prepare()
{
    TContainer& c = GlobalContainer();
    c.RegisterFactory<IHbStringConversion>(CreateRussianTextConversion, TRANSPORTATION_PL_TO_RU_TRANSLITERATION)
        .AsTransient();
    c.RegisterType<IHbSHTDocumentELPId, THbSHTDocumentELPId>().AsTransient();
}
