#pragma once
// The wagon label "R16": it prints on blank paper from its template (text
// 9066), the label's fields copied into the template lines at their columns
// and the five characters of the direction number drawn as large 5 × 5
// patterns over the top of the label. Command 166 takes the chosen direction
// into the station fields.
//
// Ownership: as TImpLN.

#include "editor/printing/forms/uLeglN.h"

#include <functional>

// Fills the label template: the fields (group, number -> text at its full
// length) at their placements, then the large digits of 1605/2. Only the
// digits 0-9 are drawn (patterns of texts 3300-3309); any other character
// leaves its place as the template has it.
void RvWypelnijNalepkeR16(QStringList& linie, const std::function<QString(int grupa, int nr)>& pole);

class TListN9 : public TImpLN {
public:
    using TImpLN::TImpLN;
    void Done() override;
    void HandleEvent(tv::TEvent& event) override;
    void GetCommands(tv::TCommandSet& commands) override;

    int32_t MarginesPrawy(int32_t) override { return (LewyMargines() + 100) % 256; }
    void DrukujNaCzystym(TRodzajDruku sposob) override;
    bool MaDrukNaCzystym() const override { return true; }

    // Command 166: the station name into 1604/1 and "51/<station number>"
    // into 1607/1, or the station name into 1605/1 and the direction number
    // into 1605/2, after the focused group.
    void WybierzKierunek();
};

class TRvAppFormKreatorR16 : public TRvAppFormKreator {
    HB_CLASS(TRvAppFormKreatorR16, TRvAppFormKreator)
public:
    TPrnLN* CreateForm(int formKind, std::unique_ptr<TRvDokSkoroszyt> workbook) override;
};
