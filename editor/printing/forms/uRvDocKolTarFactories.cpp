/*
 * Registers the creator of the KolTarZalacz window, then the family's notepads and prefixes, and
 * returns the register object that the caller must keep, since the creator stays registered only
 * while it lives.
 */
#include "editor/printing/forms/uRvDocKolTarFactories.h"

#include "editor/printing/uRvDocPrintStructs.h"

TPrnLN* TRvAppFormKreatorKolTarZalacznik::CreateForm(int formKind, std::unique_ptr<TRvDokSkoroszyt> workbook)
{
    // The id is read before std::move empties the workbook pointer; inside the constructor call
    // the order of arguments would not be fixed.
    IPtr<IRvDocumentPrintStructures> s = GenericDocumentPrintStructs(workbook->GetDokumentyId());
    return new TLeglN(formKind != RvFormaNotatnik, std::move(workbook), s);
}

void TRvAppFormKreatorKolTarZalacznik::PrepareControls(TPrnLN* form, TRvDokSkoroszyt* workbook)
{
    TRvAppFormKreator::PrepareControls(form, workbook);
    PrepareWagonSwap(form, 3328, 1);
}

TRvAppFormRegisters RegisterRvDocKolTarFactories()
{
    if (!RvKatalogPierwszyRaz("KolTar"))
        return {};
    TRvAppFormRegisters r;
    r.push_back(RvKatalogKreator(new TRvAppFormKreatorKolTarZalacznik, "KolTarZalacz"));
    RvKatalogNotatniki(TRvDocRodzina::KolTar);
    RvKatalogPrefiksy(TRvDocRodzina::KolTar);
    return r;
}
