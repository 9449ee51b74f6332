#pragma once
// The CIM 2006 note ("CIM2006") on the DezadaRira pre-printed sheets: the
// page engine of its layout, one positioned item per field line, the wagon
// number formatted and the margin text at the foot. The carriers' layouts
// (ČD Cargo, BRO-KAL) share the engine with their own tables and offsets.
//
// Ownership: factories live through interface references; engines live
// for one page and own their items.

#include "editor/printing/forms/uRvDocCIMPrintOptions.h"
#include "editor/printing/forms/uRvDocPrintClasses.h"

#include <span>

// The engine of one layout: its table, its offsets, the margin text.
class TRvSheetPrintCIM2006LayoutFactory : public TRvSheetPrintFactoryBase, public virtual IRvSheetPrintFactory {
    HB_CLASS(TRvSheetPrintCIM2006LayoutFactory, TRvSheetPrintFactoryBase)
public:
    RV_PRINT_OBJECT_METHODS
    using TRvSheetPrintFactoryBase::TRvSheetPrintFactoryBase;
    // One page: the index is not used.
    IPtr<IRvSheetPrintEngine> CreateEngine(TRvDokDane* ADane, IPtr<IRvPrintQueue> APrintQueue,
                                           int32_t APageIndex) override;
    virtual std::span<const TRvPozycjaUkladu> Uklad() = 0;
    virtual int32_t PrzesuniecieX() = 0;
    virtual int32_t PrzesuniecieY() = 0;
    // The margin text's place.
    virtual int32_t MarginesX() = 0;
    virtual int32_t MarginesY() = 0;
};

class TRvSheetPrintCIM2006BellerFactory : public TRvSheetPrintCIM2006LayoutFactory {
    HB_CLASS(TRvSheetPrintCIM2006BellerFactory, TRvSheetPrintCIM2006LayoutFactory)
public:
    using TRvSheetPrintCIM2006LayoutFactory::TRvSheetPrintCIM2006LayoutFactory;
    std::span<const TRvPozycjaUkladu> Uklad() override;
    int32_t PrzesuniecieX() override { return -55; }
    // Half a millimetre lower on the 24-inch form.
    int32_t PrzesuniecieY() override { return Options()->GetFormularz() == fk24cale ? -75 : -80; }
    int32_t MarginesX() override { return 550; }
    int32_t MarginesY() override { return 3020; }
    // From the service locator on first use.
    IPtr<IRvCIM2006BellerPrintOptions> Options();

private:
    IPtr<IRvCIM2006BellerPrintOptions> FOptions;
};
