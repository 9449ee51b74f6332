/*
 * Registers notepads and prefixes for the CTL family after passing the first-time check.
 */
#include "editor/printing/forms/uRvDocCTLFactories.h"

#include "editor/printing/forms/uRvDocKatalog.h"

void RegisterRvDocCTLFactories()
{
    if (!RvKatalogPierwszyRaz("CTL"))
        return;
    RvKatalogNotatniki(TRvDocRodzina::CTL);
    RvKatalogPrefiksy(TRvDocRodzina::CTL);
}
