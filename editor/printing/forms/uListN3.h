#pragma once
// The CIM 2006 consignment note "CIM2006": selection lists on its boxes
// (currencies, declarations, commercial conditions, franking, the codes of
// box 57 with a list of their own in 2016), the R5 direction into the
// station boxes and the take-over of wagon weighings (one note per weighed
// wagon). Its general-data items for the SAD come from the list window.
//
// Ownership: as TImpLN.

#include "editor/printing/forms/uLeglN.h"
#include "editor/printing/forms/uRvInterimSheets.h"

class TListN3 : public TImpLN {
public:
    using TImpLN::TImpLN;
    void Done() override;
    void HandleEvent(tv::TEvent& event) override;
    void GetCommands(tv::TCommandSet& commands) override;
    int32_t MarginesPrawy(int32_t) override { return (LewyMargines() + 136) % 256; }
    void ImportWierszy(const TWynikWazenia& wynik) override;

    // Attaches the selection lists to the boxes; the list of box 57 (3651
    // line 2) by the year of the window's clock.
    void DodajListyWyboru();
    // The file of list n in the masks folder for that year.
    static QString PlikListy(int n, int rok);
    void WybierzKierunek();
};

class TRvAppFormKreatorCIM2006 : public TRvAppFormKreator {
    HB_CLASS(TRvAppFormKreatorCIM2006, TRvAppFormKreator)
public:
    TPrnLN* CreateForm(int formKind, std::unique_ptr<TRvDokSkoroszyt> workbook) override;
    void PrepareControls(TPrnLN* form, TRvDokSkoroszyt* workbook) override;
};
