#pragma once
// The CIM 2006 note on the user form of the carrier BRO-KAL (template
// "BK", the default template): its layout, field widths, bundle and template registration.
//
// Ownership: as the other CIM 2006 bundles (uRvDocCIM2006Factories).

#include "editor/printing/forms/uRvDocCIM2006Factories.h"
#include "editor/printing/forms/uRvDocCIM2006PrintBD.h"

class TRvSheetPrintCIM2006BroKalFactory : public TRvSheetPrintCIM2006LayoutFactory {
    HB_CLASS(TRvSheetPrintCIM2006BroKalFactory, TRvSheetPrintCIM2006LayoutFactory)
public:
    using TRvSheetPrintCIM2006LayoutFactory::TRvSheetPrintCIM2006LayoutFactory;
    std::span<const TRvPozycjaUkladu> Uklad() override;
    int32_t PrzesuniecieX() override { return -45; }
    int32_t PrzesuniecieY() override { return -250; }
    int32_t MarginesX() override { return 120; }
    int32_t MarginesY() override { return 2990; }
};

struct TRvCIM2006BroKalSectionsFontInfoFactory {
    static IPtr<IRvSectionsFontInfo> CreateInfo();
};
struct TRvCIM2006BroKalSectionsLengthInfoFactory {
    static IPtr<IRvSectionsLengthInfo> CreateInfo();
};

class TRvDocCIM2006BroKalPrintStructures : public TRvDocCIM2006DrukPrintStructuresPrnlBaseFactory {
    HB_CLASS(TRvDocCIM2006BroKalPrintStructures, TRvDocCIM2006DrukPrintStructuresPrnlBaseFactory)
public:
    using TRvDocCIM2006DrukPrintStructuresPrnlBaseFactory::TRvDocCIM2006DrukPrintStructuresPrnlBaseFactory;
    IPtr<IRvSectionsPrintInfo> GetSectionsPrintInfo() override;
    int32_t OffsetYFormularza() override { return 0; }

protected:
    IPtr<IRvSheetPrintFactory> MakeEngineFactory(IPtr<IRvSheetPrinter> APrinter,
                                                 IPtr<IRvDocPrintOptionsInfo> AOptions) override;
};

// The template service and the list entry "BK" "BRO-KAL", made the list's default; after the
// CIM 2006 start-up (the list exists then).
void RegisterRvDocCIM2006PrintBroKal();
