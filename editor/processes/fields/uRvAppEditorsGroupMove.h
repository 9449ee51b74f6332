#pragma once
// "Przewijanie grup edytorów": when one field editor of a form scrolls
// horizontally, the views mediator runs this process, which moves every
// other field editor of the same group index to the same first position
// (held to each one's text), so the lines of a group scroll together.
//
// Ownership: the event data and the control list are the mediator's; the
// process only holds references to them for one run.

#include "editor/model/uRvDocOperations.h"
#include "textui/EventData.h"

class TRvAppEditorsGroupMoveProcess : public TRvProces {
    HB_CLASS(TRvAppEditorsGroupMoveProcess, TRvProces)
public:
    // Takes the first-position event and the control list, either optional.
    void SetCustomData(const IPtr<IInterface>& ACustomData) override;
    bool Available() override { return FZdarzenie && FKontrolki; }
    void Execute() override;

private:
    IPtr<IEventDataInputLineFirstPosChanged> FZdarzenie;
    IPtr<IEventDataMediatorControlsList> FKontrolki;
};

void RegisterRvAppEditorsGroupMoveTypes();
