/*
 * Enters the R16 notepads and prefixes in the catalogue; the "R16" key stops repeats.
 */
#include "editor/printing/forms/uRvDocR16Factories.h"

#include "editor/printing/forms/uRvDocKatalog.h"

void RegisterRvDocR16Factories()
{
    if (!RvKatalogPierwszyRaz("R16"))
        return;
    RvKatalogNotatniki(TRvDocRodzina::R16);
    RvKatalogPrefiksy(TRvDocRodzina::R16);
}
