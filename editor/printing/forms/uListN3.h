#pragma once
// The CIM 2006 consignment note "CIM2006": selection lists on its boxes
// (currencies, declarations, commercial conditions, franking, the codes of
// box 57 with a list of their own in 2016), the R5 direction into the
// station boxes and the take-over of wagon weighings (one note per weighed
// wagon). Its general-data items for the SAD come from the list window.
//
// Ownership: as TImpLN.

#include "editor/printing/forms/uLeglN.h"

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

// The note's selection lists on its boxes; the creator with its print
// structures is TRvAppFormKreatorListCIM2006 (uRvDocCIM2006Factories).
class TRvAppFormKreatorCIM2006 : public TRvAppFormKreator {
    HB_CLASS(TRvAppFormKreatorCIM2006, TRvAppFormKreator)
public:
    void PrepareControls(TPrnLN* form, TRvDokSkoroszyt* workbook) override;
};
