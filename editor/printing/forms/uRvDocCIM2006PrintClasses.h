#pragma once
// The wagon number of the CIM 2006 note (box 18, group 3631): a number of
// seven or more digits on line 1 prints formatted, anything else as typed;
// and the printable length of that box on the carriers' forms.
//
// Ownership: the item holds its printer through an interface reference and
// refers to the document without holding it.

#include "editor/printing/uRvDocPrinter.h"

// Whether the appearance asks for the wagon data in box 18 ("Drukuj dane
// wagonu w rubryce 18").
bool RvCIM2006DaneWagonuRub18();

class TRvDocCIMNrWagonuPrintItem : public TInterfacedObject, public virtual IRvSheetItemPrinter {
    HB_CLASS(TRvDocCIMNrWagonuPrintItem, TInterfacedObject)
public:
    RV_PRINT_OBJECT_METHODS
    TRvDocCIMNrWagonuPrintItem(IPtr<IRvSheetPrinter> APrinter, TRvDokDane* AItem, uint16_t ANrGr, uint16_t ANrWGr)
        : FPrinter(std::move(APrinter)), FItem(AItem), FNrGr(ANrGr), FNrWGr(ANrWGr)
    {
    }
    void Print() override;

private:
    IPtr<IRvSheetPrinter> FPrinter;
    TRvDokDane* FItem;  // not held
    uint16_t FNrGr;
    uint16_t FNrWGr;
};

// Group 3631 in Pica condensed where it prints as typed.
class TRvCIM2006WagonNumPrintInfo : public TRvSectionsPrintInfoDecoratorBase {
    HB_CLASS(TRvCIM2006WagonNumPrintInfo, TRvSectionsPrintInfoDecoratorBase)
public:
    using TRvSectionsPrintInfoDecoratorBase::TRvSectionsPrintInfoDecoratorBase;
    int32_t GetLength(TRvDokDane* ASheet, int32_t AGrNum, int32_t ANumInGr) override;
    // As the one without a font (the font is not passed on).
    int32_t GetLength(TRvDokDane* ASheet, int32_t AGrNum, int32_t ANumInGr, int32_t AFont) override;
};
