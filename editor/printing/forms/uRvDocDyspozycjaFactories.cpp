/*
 * Adds this family's file name prefixes on the first call; its entries have no notepad.
 */
#include "editor/printing/forms/uRvDocDyspozycjaFactories.h"

#include "editor/printing/forms/uRvDocKatalog.h"

void RegisterRvDocDyspozycjaFactories()
{
    if (!RvKatalogPierwszyRaz("Dyspozycja"))
        return;
    RvKatalogNotatniki(TRvDocRodzina::Dyspozycja);
    RvKatalogPrefiksy(TRvDocRodzina::Dyspozycja);
}
