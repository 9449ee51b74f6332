/*
 * Registers the notepads and prefixes of the Olavion rows once per container; later calls return
 * at once.
 */
#include "editor/printing/forms/uRvDocOlavionFactories.h"

#include "editor/printing/forms/uRvDocKatalog.h"

void RegisterRvDocOlavionFactories()
{
    if (!RvKatalogPierwszyRaz("Olavion"))
        return;
    RvKatalogNotatniki(TRvDocRodzina::Olavion);
    RvKatalogPrefiksy(TRvDocRodzina::Olavion);
}
