/*
 * Registers the repository kinds for document readers and writers, and removes them in the reverse
 * order.
 */
#include "editor/model/uRvDocIntf.h"
#include "editor/model/HbAppOptionsRegistry.h"

void RegisterRvDocIntfTypes()
{
    RegisterKind(RV_KIND_DOKUMENTY_ODCZYT, QString());
    RegisterKind(RV_KIND_DOKUMENTY_ZAPIS, QString());
}

void UnregisterRvDocIntfTypes()
{
    UnregisterKind(RV_KIND_DOKUMENTY_ZAPIS);
    UnregisterKind(RV_KIND_DOKUMENTY_ODCZYT);
}
