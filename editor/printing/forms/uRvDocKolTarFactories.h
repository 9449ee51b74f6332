#pragma once
// The catalogue unit of the Koltar note and its wagon list: the creator of its wagon list's window
// (generic print structures, wagon lines moving their partner lines), then
// the notepads of its rows. Registers once per container.

#include "editor/printing/forms/uRvDocKatalog.h"

class TRvAppFormKreatorKolTarZalacznik : public TRvAppFormKreator {
    HB_CLASS(TRvAppFormKreatorKolTarZalacznik, TRvAppFormKreator)
public:
    TPrnLN* CreateForm(int formKind, std::unique_ptr<TRvDokSkoroszyt> workbook) override;
    // A wagon line moves its line of group 3328 with it.
    void PrepareControls(TPrnLN* form, TRvDokSkoroszyt* workbook) override;
};

TRvAppFormRegisters RegisterRvDocKolTarFactories();
