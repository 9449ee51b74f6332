/*
 * Registers the CIECH family's notepads and prefixes, skipping both on a repeated call.
 */
#include "editor/printing/forms/uRvDocCIECHFactories.h"

#include "editor/printing/forms/uRvDocKatalog.h"

void RegisterRvDocCIECHFactories()
{
    if (!RvKatalogPierwszyRaz("CIECH"))
        return;
    RvKatalogNotatniki(TRvDocRodzina::CIECH);
    RvKatalogPrefiksy(TRvDocRodzina::CIECH);
}
