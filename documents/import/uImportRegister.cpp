/*
 * Gathers the registration calls of the import units into one function, so that a single call
 * makes their types available by name in the container.
 */
#include "documents/import/uImportRegister.h"

#include "documents/import/uLpZalacznikUTIFiltrImportu.h"
#include "documents/import/uPlikiImportFilterDbf.h"
#include "documents/import/uPlikiImportFilterSht.h"
#include "documents/import/uPlikiObsluga.h"
#include "documents/import/uWykazR7FiltrImportu.h"

void RegisterImportTypes()
{
    RegisterPlikiObslugaTypes();
    RegisterPlikiImportFilterShtTypes();
    RegisterPlikiImportFilterDbfTypes();
    RegisterWykazR7FiltrImportuTypes();
    RegisterLpZalacznikUTIFiltrImportuTypes();
}
