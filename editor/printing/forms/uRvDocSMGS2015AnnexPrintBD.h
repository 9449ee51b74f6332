#pragma once
// The wagon annex of the SMGS 2015 note ("SMGS2015_Zal") on the pre-printed
// sheets: sixteen wagon lines a page, each of two print lines, with the
// running totals of pieces and masses over the lines printed so far; the
// annex window prints its pages through this engine while they hold
// wagon lines.
//
// Ownership: the engine factory lives with the window's print structures;
// it refers to the window through its options info without holding it.

#include "editor/printing/forms/uPrnLN.h"
#include "editor/printing/forms/uRvDocPrintClasses.h"

// Copy numbers and the margin text of the annex window.
class TRvDocSMGS2015ZalOptionsInfo : public TRvDocPrintOptionsInfoBase {
    HB_CLASS(TRvDocSMGS2015ZalOptionsInfo, TRvDocPrintOptionsInfoBase)
public:
    using TRvDocPrintOptionsInfoBase::TRvDocPrintOptionsInfoBase;
    QString MarginesUwaga() override;
    // The document's place in its workbook (from 1) and the number of documents.
    void NumerDokumentu(TRvDokDane* ADane, int32_t& ANumer, int32_t& AIle);

protected:
    // The appearance's margin text of the DezadaRira sheet.
    virtual QString Zezwolenie();
};

// The wagon number as typed, or formatted when (1391, 1) is above 0.
class TRvDocSMGS2015ZalNrWagonuPrintItem : public TInterfacedObject, public virtual IRvSheetItemPrinter {
    HB_CLASS(TRvDocSMGS2015ZalNrWagonuPrintItem, TInterfacedObject)
public:
    RV_PRINT_OBJECT_METHODS
    TRvDocSMGS2015ZalNrWagonuPrintItem(IPtr<IRvSheetPrinter> APrinter, TRvDokDane* AItem, uint16_t ANrGr,
                                       uint16_t ANrWGr, int32_t AUstawienia)
        : FPrinter(std::move(APrinter)), FItem(AItem), FNrGr(ANrGr), FNrWGr(ANrWGr), FUstawienia(AUstawienia)
    {
    }
    void Print() override;

private:
    IPtr<IRvSheetPrinter> FPrinter;
    TRvDokDane* FItem;  // not held
    uint16_t FNrGr;
    uint16_t FNrWGr;
    int32_t FUstawienia;
};

class TRvDocPrintSMGS2015AnnexBellerFactory : public TInterfacedObject, public virtual IRvSheetPrintFactory {
    HB_CLASS(TRvDocPrintSMGS2015AnnexBellerFactory, TInterfacedObject)
public:
    RV_PRINT_OBJECT_METHODS
    static constexpr int32_t WierszyNaStrone = 16;
    TRvDocPrintSMGS2015AnnexBellerFactory(IPtr<IRvSheetPrinter> APrinter, IPtr<IRvDocPrintOptionsInfo> ADocOptions)
        : FDocOptions(std::move(ADocOptions)), FPrinter(std::move(APrinter))
    {
    }
    // Page APageIndex (from 0): wagon lines 16·p + 1 to 16·p + 16.
    IPtr<IRvSheetPrintEngine> CreateEngine(TRvDokDane* ADane, IPtr<IRvPrintQueue> APrintQueue,
                                           int32_t APageIndex) override;

private:
    IPtr<IRvDocPrintOptionsInfo> FDocOptions;
    IPtr<IRvSheetPrinter> FPrinter;
};

// The integer of a field's text without its blanks and thousands
// separators; 0 when it is not a number.
int64_t RvSMGS2015ZalLiczba(TRvDokDane* ADane, int32_t AGrupa, int32_t ANr);
