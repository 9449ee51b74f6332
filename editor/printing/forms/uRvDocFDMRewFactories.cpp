/*
 * Adds this family's notepad command once; later calls stop at the container's marker.
 */
#include "editor/printing/forms/uRvDocFDMRewFactories.h"

#include "editor/printing/forms/uRvDocKatalog.h"

void RegisterRvDocFDMRewFactories()
{
    if (!RvKatalogPierwszyRaz("FDMRew"))
        return;
    RvKatalogNotatniki(TRvDocRodzina::FDMRew);
    RvKatalogPrefiksy(TRvDocRodzina::FDMRew);
}
