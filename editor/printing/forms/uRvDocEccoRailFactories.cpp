/*
 * Adds this family's notepad command on the first call; its catalogue entry has no prefix.
 */
#include "editor/printing/forms/uRvDocEccoRailFactories.h"

#include "editor/printing/forms/uRvDocKatalog.h"

void RegisterRvDocEccoRailFactories()
{
    if (!RvKatalogPierwszyRaz("EccoRail"))
        return;
    RvKatalogNotatniki(TRvDocRodzina::EccoRail);
    RvKatalogPrefiksy(TRvDocRodzina::EccoRail);
}
