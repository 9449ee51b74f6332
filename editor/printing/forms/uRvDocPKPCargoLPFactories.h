#pragma once
// The catalogue unit of the PKP Cargo note's family (LP, its annexes of
// 2002 and for intermodal units, the PMT list): first the recognise
// converter that opens an old LP annex as the 2002 annex, then the creators
// of the new annex windows, then the 2002 annex's options and its windows'
// store operation, then the notepads and prefixes. Registers once per
// container.

#include "editor/printing/forms/uListN23.h"
#include "editor/printing/forms/uRvDocKatalog.h"

class TParametryProgramu;

// The PMT wagon list: the LP 2002 annex window with the wagon-number line
// of field (2402, 1) on its first edit mask, three columns narrower.
class TRvAppFormKreatorListPMTZalacznik : public TRvAppFormKreatorListPolskiZalacznik2002 {
    HB_CLASS(TRvAppFormKreatorListPMTZalacznik, TRvAppFormKreatorListPolskiZalacznik2002)
public:
    TPrnLN* CreateForm(int formKind, std::unique_ptr<TRvDokSkoroszyt> workbook) override;
};

TRvAppFormRegisters RegisterRvDocPKPCargoLPFactories(TParametryProgramu* AParametry);
