#pragma once
// The page engine of the CIM 2000 wagon list on the ČD Cargo form: the
// header, 45 wagon lines a page with their ordinal numbers, the notes in
// English where the list goes on, the page counter and the margin text.
//
// Ownership: items hold the sheet printer and the page info through
// interface references and refer to the document without holding it.

#include "editor/printing/forms/uRvDocCIMPrintOptions.h"
#include "editor/printing/forms/uRvDocPrintClasses.h"

// The ordinal of a wagon line among the lines whose number has more than
// seven digits; nothing for another line.
class TRvDocPrintWagonNumber : public TInterfacedObject, public virtual IRvSheetItemPrinter {
    HB_CLASS(TRvDocPrintWagonNumber, TInterfacedObject)
public:
    RV_PRINT_OBJECT_METHODS
    TRvDocPrintWagonNumber(IPtr<IRvSheetPrinter> APrinter, TRvDokDane* AItem, uint16_t ANrWGr, int32_t AUstawienia)
        : FPrinter(std::move(APrinter)), FItem(AItem), FNrWGr(ANrWGr), FUstawienia(AUstawienia)
    {
    }
    void Print() override;
    static bool Liczy(TRvDokDane* AItem, int32_t ALinia);

private:
    IPtr<IRvSheetPrinter> FPrinter;
    TRvDokDane* FItem;  // not held
    uint16_t FNrWGr;
    int32_t FUstawienia;
};

// "Page %d/%d".
class TRvDocPrintPageCountInfo : public TInterfacedObject, public virtual IRvSheetItemPrinter {
    HB_CLASS(TRvDocPrintPageCountInfo, TInterfacedObject)
public:
    RV_PRINT_OBJECT_METHODS
    TRvDocPrintPageCountInfo(IPtr<IRvSheetPrinter> APrinter, TRvDokDane* AItem, int32_t APageNumber,
                             IPtr<IRvSheetPrintPageInfo> ASheetPrintPageInfo, int32_t AUstawienia)
        : FPrinter(std::move(APrinter)), FItem(AItem), FPageNumber(APageNumber),
          FSheetPrintPageInfo(std::move(ASheetPrintPageInfo)), FUstawienia(AUstawienia)
    {
    }
    void Print() override;

private:
    IPtr<IRvSheetPrinter> FPrinter;
    TRvDokDane* FItem;  // not held
    int32_t FPageNumber;
    IPtr<IRvSheetPrintPageInfo> FSheetPrintPageInfo;
    int32_t FUstawienia;
};

class TRvSheetPrintCIM2000AnnexCDCargoFactory : public TRvSheetPrintFactoryBase, public virtual IRvSheetPrintFactory {
    HB_CLASS(TRvSheetPrintCIM2000AnnexCDCargoFactory, TRvSheetPrintFactoryBase)
public:
    RV_PRINT_OBJECT_METHODS
    TRvSheetPrintCIM2000AnnexCDCargoFactory(IPtr<IRvSheetPrinter> APrinter, IPtr<IRvDocPrintOptionsInfo> ADocOptions,
                                            IPtr<IRvSheetPrintPageInfo> ASheetPrintPageInfo)
        : TRvSheetPrintFactoryBase(std::move(APrinter), std::move(ADocOptions)),
          FSheetPrintPageInfo(std::move(ASheetPrintPageInfo))
    {
    }
    IPtr<IRvSheetPrintEngine> CreateEngine(TRvDokDane* ADane, IPtr<IRvPrintQueue> APrintQueue,
                                           int32_t APageIndex) override;

private:
    IPtr<IRvSheetPrintPageInfo> FSheetPrintPageInfo;
};

struct TRvCIM2000AnnexCDCargoSectionsFontInfoFactory {
    static IPtr<IRvSectionsFontInfo> CreateInfo();
};
struct TRvCIM2000AnnexCDCargoSectionsLengthInfoFactory {
    static IPtr<IRvSectionsLengthInfo> CreateInfo();
};
