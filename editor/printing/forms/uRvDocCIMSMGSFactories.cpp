/*
 * Registers the CIMSMGS family's notepads and prefixes, returning early when the first-time check
 * fails.
 */
#include "editor/printing/forms/uRvDocCIMSMGSFactories.h"

#include "editor/printing/forms/uRvDocKatalog.h"

void RegisterRvDocCIMSMGSFactories()
{
    if (!RvKatalogPierwszyRaz("CIMSMGS"))
        return;
    RvKatalogNotatniki(TRvDocRodzina::CIMSMGS);
    RvKatalogPrefiksy(TRvDocRodzina::CIMSMGS);
}
