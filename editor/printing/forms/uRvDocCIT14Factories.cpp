/*
 * Registers notepads and prefixes for the CIT14 family once the first-time check passes.
 */
#include "editor/printing/forms/uRvDocCIT14Factories.h"

#include "editor/printing/forms/uRvDocKatalog.h"

void RegisterRvDocCIT14Factories()
{
    if (!RvKatalogPierwszyRaz("CIT14"))
        return;
    RvKatalogNotatniki(TRvDocRodzina::CIT14);
    RvKatalogPrefiksy(TRvDocRodzina::CIT14);
}
