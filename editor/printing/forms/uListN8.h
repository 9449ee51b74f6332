#pragma once
// The R28 notice ("R28"): the station choice into group 351 and the
// weighings through the import handler of its kind; it prints through the
// R28 sheet layout.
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

// Creator of the R28 form over its sheet layout and the R28 appearance.
class TRvAppFormKreatorR28 : public TRvAppFormKreator {
    HB_CLASS(TRvAppFormKreatorR28, TRvAppFormKreator)
public:
    TPrnLN* CreateForm(int formKind, std::unique_ptr<TRvDokSkoroszyt> workbook) override;
};
