#pragma once
// The SMGS 2015 note ("SMGS2015") on the pre-printed sheet: the page
// engine of its layout with the wagon box (wagon rows, or the box's free
// text from the bottom up), the wagon-number item, and the note's option
// objects over its appearance.
//
// The note's window keeps its interim print structures until its structure
// holds the box's free-text lines (group 1309): without them every row of
// the box would be a free-text row and no wagon would print.
//
// Ownership: as the CIM sheet units (uRvDocCIM2006PrintBD): engines own
// their items, items hold the printer and refer to the document.

#include "editor/printing/forms/uRvDocCIMPrintOptions.h"
#include "editor/printing/forms/uRvDocPrintClasses.h"
#include "editor/printing/forms/uRvDocSMGS2015AnnexPrintBD.h"

struct IRvDocSMGS2015Options;

TWidokSMGS_2015 RvWidokSMGS2015();

// Prints on a wagon row: as typed, or formatted when (1391, 1) is above 0.
class TRvDocSMGSNrWagonuPrintItem : public TInterfacedObject, public virtual IRvSheetItemPrinter {
    HB_CLASS(TRvDocSMGSNrWagonuPrintItem, TInterfacedObject)
public:
    RV_PRINT_OBJECT_METHODS
    TRvDocSMGSNrWagonuPrintItem(IPtr<IRvSheetPrinter> APrinter, TRvDokDane* AItem, uint16_t ANrGr, uint16_t ANrWGr)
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

// Row groups 1-11 from the appearance, 12-14 fixed Pica, Elite, Pica condensed.
class TRvDocSMGS2015PrintOptions : public TRvDocCIM2006PrintOptions {
    HB_CLASS(TRvDocSMGS2015PrintOptions, TRvDocCIM2006PrintOptions)
public:
    using TRvDocCIM2006PrintOptions::TRvDocCIM2006PrintOptions;
    uint16_t Atrybuty(int32_t AIndex) override;
    int32_t Czcionki(int32_t ACzc) override;
    // The value stored where the appearance keeps OffsetY1 (no spacing of its own).
    int32_t OdstepDrukowania(uint16_t AIndex) override;
    int32_t FieldFontKind(int32_t AGrNum, int32_t ANumInGr, TRvDokDane* ASheet, int32_t& ALength) override;
};

class TRvDocSMGS2015PrinterFactoryOptions : public TRvDocPrinterFactoryOptionsBase {
    HB_CLASS(TRvDocSMGS2015PrinterFactoryOptions, TRvDocPrinterFactoryOptionsBase)
public:
    using TRvDocPrinterFactoryOptionsBase::TRvDocPrinterFactoryOptionsBase;
    int32_t OffsetX(TRodzajWydruku AFormular) override;
    int32_t OffsetY(TRodzajWydruku AFormular) override;
    // Two with "1+4" chosen under "Drukuj:".
    uint16_t SpecimenCopies() override;
};

class TRvDocSMGS2015OptionsInfo : public TRvDocSMGS2015ZalOptionsInfo {
    HB_CLASS(TRvDocSMGS2015OptionsInfo, TRvDocSMGS2015ZalOptionsInfo)
public:
    using TRvDocSMGS2015ZalOptionsInfo::TRvDocSMGS2015ZalOptionsInfo;

protected:
    QString Zezwolenie() override { return RvWidokSMGS2015().Tekst(TWidokSMGS_2015::Zezwolenie1); }
};

class TRvDocPrintSMGS2015BellerFactory : public TRvSheetPrintFactoryBase, public virtual IRvSheetPrintFactory {
    HB_CLASS(TRvDocPrintSMGS2015BellerFactory, TRvSheetPrintFactoryBase)
public:
    RV_PRINT_OBJECT_METHODS
    using TRvSheetPrintFactoryBase::TRvSheetPrintFactoryBase;
    // One page; 0.9 mm lower with "1+4".
    IPtr<IRvSheetPrintEngine> CreateEngine(TRvDokDane* ADane, IPtr<IRvPrintQueue> APrintQueue,
                                           int32_t APageIndex) override;
    IPtr<IRvDocSMGS2015Options> Options();

private:
    IPtr<IRvDocSMGS2015Options> FOptions;
};
