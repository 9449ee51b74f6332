#pragma once
// The ČD Cargo consignment note ("NLCDC") on the carrier's pre-printed form:
// one page; the appearance "Wygląd listu ČD Cargo" gives the fonts of its two
// rows and the offsets, which count on every sheet kind; one specimen a copy.
//
// Ownership: the engine factory lives with the window's print structures;
// engines live for one page and own their items. The options info holds the
// window without owning it.

#include "editor/printing/forms/uLeglN.h"
#include "editor/printing/forms/uRvDocCIMPrintOptions.h"
#include "editor/printing/forms/uRvDocPrintClasses.h"

TWygladListCDCargo RvWygladListCDCargo();

// Row groups 1 and 2 from the appearance, 3-5 fixed Pica, Elite, Pica condensed.
class TRvDocNLCDCPrintOptions : public TRvSheetGenericPrintOptions {
    HB_CLASS(TRvDocNLCDCPrintOptions, TRvSheetGenericPrintOptions)
public:
    using TRvSheetGenericPrintOptions::TRvSheetGenericPrintOptions;
    uint16_t Atrybuty(int32_t AIndex) override;
    int32_t Czcionki(int32_t ACzc) override;
    int32_t OdstepDrukowania(uint16_t) override { return 200; }
};

class TRvDocNLCDCPrinterFactoryOptions : public TRvDocPrinterFactoryOptionsBase {
    HB_CLASS(TRvDocNLCDCPrinterFactoryOptions, TRvDocPrinterFactoryOptionsBase)
public:
    using TRvDocPrinterFactoryOptionsBase::TRvDocPrinterFactoryOptionsBase;
    int32_t OffsetX(TRodzajWydruku AFormular) override;
    int32_t OffsetY(TRodzajWydruku AFormular) override;
    uint16_t SpecimenCopies() override { return 1; }
};

// Only the diagnostic line (the layout prints no margin note).
class TRvDocNLCDCargoOptionsInfo : public TRvDocPrintOptionsInfoBase {
    HB_CLASS(TRvDocNLCDCargoOptionsInfo, TRvDocPrintOptionsInfoBase)
public:
    using TRvDocPrintOptionsInfoBase::TRvDocPrintOptionsInfoBase;
    QString MarginesUwaga() override;
};

class TRvSheetPrintNLCDCargoFactory : public TRvSheetPrintFactoryBase, public virtual IRvSheetPrintFactory {
    HB_CLASS(TRvSheetPrintNLCDCargoFactory, TRvSheetPrintFactoryBase)
public:
    RV_PRINT_OBJECT_METHODS
    using TRvSheetPrintFactoryBase::TRvSheetPrintFactoryBase;
    IPtr<IRvSheetPrintEngine> CreateEngine(TRvDokDane* ADane, IPtr<IRvPrintQueue> APrintQueue,
                                           int32_t APageIndex) override;
};

class TRvAppFormKreatorNLCDC : public TRvAppFormKreator {
    HB_CLASS(TRvAppFormKreatorNLCDC, TRvAppFormKreator)
public:
    TPrnLN* CreateForm(int formKind, std::unique_ptr<TRvDokSkoroszyt> workbook) override;
};
