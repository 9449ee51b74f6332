/*
 * Builds the window for the BalticRail list of intermodal units and registers its creator,
 * followed by the family's notepads and prefixes.
 */
#include "editor/printing/forms/uRvDocBalticRailFactories.h"

#include "editor/printing/uRvDocPrintStructs.h"

TPrnLN* TRvAppFormKreatorBalticRailZalacznikUTI::CreateForm(int formKind, std::unique_ptr<TRvDokSkoroszyt> workbook)
{
    // The id has to be read before the workbook moves into the form, since the pointer is empty
    // afterwards.
    IPtr<IRvDocumentPrintStructures> s = GenericDocumentPrintStructs(workbook->GetDokumentyId());
    return new TLeglN(formKind != RvFormaNotatnik, std::move(workbook), s);
}

void TRvAppFormKreatorBalticRailZalacznikUTI::PrepareControls(TPrnLN* form, TRvDokSkoroszyt* workbook)
{
    TRvAppFormKreator::PrepareControls(form, workbook);
    PrepareWagonSwap(form, 3805, 4);
}

TRvAppFormRegisters RegisterRvDocBalticRailFactories()
{
    // A repeated call registers nothing and returns an empty list.
    if (!RvKatalogPierwszyRaz("BalticRail"))
        return {};
    TRvAppFormRegisters r;
    r.push_back(RvKatalogKreator(new TRvAppFormKreatorBalticRailZalacznikUTI, "BalticRailZalaczUTI"));
    RvKatalogNotatniki(TRvDocRodzina::BalticRail);
    RvKatalogPrefiksy(TRvDocRodzina::BalticRail);
    return r;
}
