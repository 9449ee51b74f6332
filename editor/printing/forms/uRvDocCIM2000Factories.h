#pragma once
// The CIM 2000 wagon list ("WCIM_2000") tied to the editor: its form
// creator, whose print structures lay the ČD Cargo form out, and what the
// unit registers at start. A list holding filled lines past the form's two
// pages of 45 is printed after the user is told which lines stay off paper.
//
// Ownership: as the CIM 2006 units (uRvDocCIM2006Factories).

#include "editor/printing/forms/uListN66.h"
#include "editor/printing/forms/uRvDocPrinterFactories.h"

// The printer factory of the list: tells the lines past page 2 first.
class TRvDocumentPrinterCIM2000Factory : public TRvDocumentPrinterDskFactory {
    HB_CLASS(TRvDocumentPrinterCIM2000Factory, TRvDocumentPrinterDskFactory)
public:
    using TRvDocumentPrinterDskFactory::TRvDocumentPrinterDskFactory;
    IPtr<IRvDocumentPrinter> CreatePrinter(IPtr<IRvPrintQueue> APrintQueue,
                                           IPtr<IRvSheetPrintFactory> APrintSheetEngineFactory) override;
};

class TRvAppFormKreatorListCIM2000Annex : public TRvAppFormKreator {
    HB_CLASS(TRvAppFormKreatorListCIM2000Annex, TRvAppFormKreator)
public:
    TPrnLN* CreateForm(int formKind, std::unique_ptr<TRvDokSkoroszyt> workbook) override;
};

std::vector<IPtr<TRvAppFormRegister>> RegisterRvDocCIM2000Factories();
