/*
 * Enters the R2X notepads and prefixes in the catalogue; the "R2X" key stops repeats.
 */
#include "editor/printing/forms/uRvDocR2XFactories.h"

#include "editor/printing/forms/uRvDocKatalog.h"

void RegisterRvDocR2XFactories()
{
    if (!RvKatalogPierwszyRaz("R2X"))
        return;
    RvKatalogNotatniki(TRvDocRodzina::R2X);
    RvKatalogPrefiksy(TRvDocRodzina::R2X);
}
