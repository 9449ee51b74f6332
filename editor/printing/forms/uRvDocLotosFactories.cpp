/*
 * Registers the notepads and prefixes of the Lotos rows, once per container.
 */
#include "editor/printing/forms/uRvDocLotosFactories.h"

#include "editor/printing/forms/uRvDocKatalog.h"

void RegisterRvDocLotosFactories()
{
    if (!RvKatalogPierwszyRaz("Lotos"))
        return;
    RvKatalogNotatniki(TRvDocRodzina::Lotos);
    RvKatalogPrefiksy(TRvDocRodzina::Lotos);
}
