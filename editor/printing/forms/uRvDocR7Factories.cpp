/*
 * Enters the R7 notepads and prefixes in the catalogue; the "R7" key stops repeats.
 */
#include "editor/printing/forms/uRvDocR7Factories.h"

#include "editor/printing/forms/uRvDocKatalog.h"

void RegisterRvDocR7Factories()
{
    if (!RvKatalogPierwszyRaz("R7"))
        return;
    RvKatalogNotatniki(TRvDocRodzina::R7);
    RvKatalogPrefiksy(TRvDocRodzina::R7);
}
