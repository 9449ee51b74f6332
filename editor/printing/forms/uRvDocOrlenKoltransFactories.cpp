/*
 * Registers the notepads and prefixes of the OrlenKoltrans rows once per container; later calls
 * return at once.
 */
#include "editor/printing/forms/uRvDocOrlenKoltransFactories.h"

#include "editor/printing/forms/uRvDocKatalog.h"

void RegisterRvDocOrlenKoltransFactories()
{
    if (!RvKatalogPierwszyRaz("OrlenKoltrans"))
        return;
    RvKatalogNotatniki(TRvDocRodzina::OrlenKoltrans);
    RvKatalogPrefiksy(TRvDocRodzina::OrlenKoltrans);
}
