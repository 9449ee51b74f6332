/*
 * Registers notepads and prefixes for the CMR family unless the first-time check fails.
 */
#include "editor/printing/forms/uRvDocCMRFactories.h"

#include "editor/printing/forms/uRvDocKatalog.h"

void RegisterRvDocCMRFactories()
{
    if (!RvKatalogPierwszyRaz("CMR"))
        return;
    RvKatalogNotatniki(TRvDocRodzina::CMR);
    RvKatalogPrefiksy(TRvDocRodzina::CMR);
}
