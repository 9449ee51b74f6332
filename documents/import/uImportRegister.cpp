#include "documents/import/uImportRegister.h"

#include "documents/import/uPlikiImportFilterSht.h"
#include "documents/import/uPlikiObsluga.h"

void RegisterImportTypes()
{
    RegisterPlikiObslugaTypes();
    RegisterPlikiImportFilterShtTypes();
}
