/*
 * Registers the NLCDC creator, notepads and prefixes once per container; a repeated call returns
 * an empty list, so the first result must be kept.
 */
#include "editor/printing/forms/uRvDocNLCDCFactories.h"

#include "editor/printing/forms/uRvDocNLCDCPrint.h"

TRvAppFormRegisters RegisterRvDocNLCDCFactories()
{
    if (!RvKatalogPierwszyRaz("NLCDC"))
        return {};
    TRvAppFormRegisters r;
    r.push_back(RvKatalogKreator(new TRvAppFormKreatorNLCDC, "NLCDC"));
    RvKatalogNotatniki(TRvDocRodzina::NLCDC);
    RvKatalogPrefiksy(TRvDocRodzina::NLCDC);
    return r;
}
