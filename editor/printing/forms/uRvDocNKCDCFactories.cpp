/*
 * Registers the notepads and prefixes of the NKCDC rows, once per container.
 */
#include "editor/printing/forms/uRvDocNKCDCFactories.h"

#include "editor/printing/forms/uRvDocKatalog.h"

void RegisterRvDocNKCDCFactories()
{
    if (!RvKatalogPierwszyRaz("NKCDC"))
        return;
    RvKatalogNotatniki(TRvDocRodzina::NKCDC);
    RvKatalogPrefiksy(TRvDocRodzina::NKCDC);
}
