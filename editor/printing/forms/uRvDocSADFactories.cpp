/*
 * Enters the SAD notepads and prefixes in the catalogue; the "SAD" key stops repeats.
 */
#include "editor/printing/forms/uRvDocSADFactories.h"

#include "editor/printing/forms/uRvDocKatalog.h"

void RegisterRvDocSADFactories()
{
    if (!RvKatalogPierwszyRaz("SAD"))
        return;
    RvKatalogNotatniki(TRvDocRodzina::SAD);
    RvKatalogPrefiksy(TRvDocRodzina::SAD);
}
