#pragma once
// The R28 notice ("R28"): the station choice into group 351 and the
// weighings through the import handler of its kind. Until the R28 sheet
// printer is built, the form prints through the generic print structures.
//
// Ownership: as TImpLN.

#include "editor/printing/forms/uLeglN.h"

class TListN8 : public TImpLN {
public:
    using TImpLN::TImpLN;
    void Done() override;
    void HandleEvent(tv::TEvent& event) override;
    void GetCommands(tv::TCommandSet& commands) override;
    int32_t MarginesPrawy(int32_t) override { return (LewyMargines() + 136) % 256; }
    // Every row counts 7 kg.
    int64_t MasaWiersza(int, const TRvDokDane&) { return 7; }
};

// Interim creator of the R28 form over the generic print structures.
class TRvAppFormKreatorR28 : public TRvAppFormKreator {
    HB_CLASS(TRvAppFormKreatorR28, TRvAppFormKreator)
public:
    TPrnLN* CreateForm(int formKind, std::unique_ptr<TRvDokSkoroszyt> workbook) override;
};
