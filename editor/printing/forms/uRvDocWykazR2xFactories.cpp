#include "editor/printing/forms/uRvDocWykazR2xFactories.h"

#include "editor/printing/forms/uListN74.h"
#include "editor/printing/forms/uListN8.h"

TRvAppFormRegisters RegisterRvDocWykazR2xFactories()
{
    if (!RvKatalogPierwszyRaz("WykazR2x"))
        return {};
    TRvAppFormRegisters r;
    r.push_back(RvKatalogKreator(new TRvAppFormKreatorR27, "R27"));
    r.push_back(RvKatalogKreator(new TRvAppFormKreatorR28, "R28"));
    // the CS-27 list is laid out, edited and printed as the R-27 list
    r.push_back(RvKatalogKreator(new TRvAppFormKreatorR27, "CS27"));
    RvKatalogNotatniki(TRvDocRodzina::WykazR2x);
    RvKatalogPrefiksy(TRvDocRodzina::WykazR2x);
    return r;
}
