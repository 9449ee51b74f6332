#pragma once
// The wagon list of the CIM 2006 note ("WCIM_2006") on the pre-printed
// sheets: up to three pages, each a third of the wagon lines under the same
// header, ordinal numbers, the wagon number in the appearance's format,
// running sums of axles and masses and the summary of each page.
//
// Ownership: the engine factory lives with the form's print structures and
// owns the sums; engines live for one page.

#include "editor/printing/forms/uRvDocCIMPrintOptions.h"
#include "editor/printing/forms/uRvDocPrintClasses.h"

enum TRvDocPrintCIM2006AnnexSum {
    pcasNrWagonu, pcasOsie, pcasOsieLadowne, pcasOsieProzne, pcasNetto, pcasTara, pcasBrutto
};

// A page prints when one of its third of the lines of 1406 holds text.
class TRvSheetPrintPageInfoListCIM2006Annex : public TRvSheetPrintPageInfoBase {
    HB_CLASS(TRvSheetPrintPageInfoListCIM2006Annex, TRvSheetPrintPageInfoBase)
public:
    TRvSheetPrintPageInfoListCIM2006Annex() : TRvSheetPrintPageInfoBase(3) {}
    bool PrintPage(TRvDokDane* ADocument, int32_t APageIndex) override;
};

// Whether a wagon line counts: its number (1460) holds a digit.
bool RvCIM2006AnnexLiniaWagonu(TRvDokDane* ADane, int32_t AIndex);

class TRVDocPrintCIM2006AnnexSums : public TRvDocPrintSumsBase<TRvDocPrintCIM2006AnnexSum> {
    HB_CLASS(TRVDocPrintCIM2006AnnexSums, TRvDocPrintSumsBase<TRvDocPrintCIM2006AnnexSum>)
public:
    using TRvDocPrintSumsBase<TRvDocPrintCIM2006AnnexSum>::TRvDocPrintSumsBase;
    void Update(TRvDokDane* ADane, int32_t AIndex) override;
};

class TRvDocPrintCIM2006AnnexBellerFactory : public TRvSheetPrintFactoryBase, public virtual IRvSheetPrintFactory {
    HB_CLASS(TRvDocPrintCIM2006AnnexBellerFactory, TRvSheetPrintFactoryBase)
public:
    RV_PRINT_OBJECT_METHODS
    TRvDocPrintCIM2006AnnexBellerFactory(IPtr<IRvSheetPrinter> APrinter, IPtr<IRvCIM2006AnnexBellerPrintOptions> AOptions,
                                         IPtr<IRvSheetPrintPageInfo> APagesInfo, IPtr<IRvDocPrintOptionsInfo> ADocOptions);
    // Page 1 clears the sums: each page's summary covers lines 1 to its end.
    IPtr<IRvSheetPrintEngine> CreateEngine(TRvDokDane* ADane, IPtr<IRvPrintQueue> APrintQueue,
                                           int32_t APageIndex) override;
    IPtr<IRvDocPrintSums<TRvDocPrintCIM2006AnnexSum>> Sums() const { return FSums; }
    IPtr<IRvCIM2006AnnexBellerPrintOptions> Options();

private:
    IPtr<IRvDocPrintSums<TRvDocPrintCIM2006AnnexSum>> FSums;
    IPtr<IRvCIM2006AnnexBellerPrintOptions> FOptions;
    IPtr<IRvSheetPrintPageInfo> FPagesInfo;
    int32_t FWagonNo = 0;
};
