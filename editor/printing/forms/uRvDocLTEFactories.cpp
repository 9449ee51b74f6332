/*
 * Registers the notepads and prefixes of the LTE rows, once per container.
 */
#include "editor/printing/forms/uRvDocLTEFactories.h"

#include "editor/printing/forms/uRvDocKatalog.h"

void RegisterRvDocLTEFactories()
{
    if (!RvKatalogPierwszyRaz("LTE"))
        return;
    RvKatalogNotatniki(TRvDocRodzina::LTE);
    RvKatalogPrefiksy(TRvDocRodzina::LTE);
}
