#pragma once
// The catalogue unit of the BalticRail note and its list of intermodal units: the creator of its wagon list's window
// (generic print structures, wagon lines moving their partner lines), then
// the notepads of its rows. Registers once per container.

#include "editor/printing/forms/uRvDocKatalog.h"

class TRvAppFormKreatorBalticRailZalacznikUTI : public TRvAppFormKreator {
    HB_CLASS(TRvAppFormKreatorBalticRailZalacznikUTI, TRvAppFormKreator)
public:
    TPrnLN* CreateForm(int formKind, std::unique_ptr<TRvDokSkoroszyt> workbook) override;
    // A wagon line moves its four unit lines of group 3805 with it.
    void PrepareControls(TPrnLN* form, TRvDokSkoroszyt* workbook) override;
};

TRvAppFormRegisters RegisterRvDocBalticRailFactories();
