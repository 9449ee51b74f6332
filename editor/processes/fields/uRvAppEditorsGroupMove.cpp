/*
 * Hands the scroll position of one field editor on to the others in its group. SetCustomData has
 * to run before Execute, which does nothing unless both the event and the control list were
 * supplied. Only editors whose position really changes are moved and redrawn.
 */
#include "editor/processes/fields/uRvAppEditorsGroupMove.h"

#include "editor/processes/fields/uRvFieldEditors.h"
#include "framework/HbClassLists.h"
#include "textui/Dialogs.h"

#include <algorithm>

namespace {

bool EdytorPola(tv::TView* AView)
{
    return AView && AView->IsKindOf(vkOknoInput);
}

}  // namespace

void TRvAppEditorsGroupMoveProcess::SetCustomData(const IPtr<IInterface>& ACustomData)
{
    TRvProces::SetCustomData(ACustomData);
    // Cleared first, so that a reference from an earlier run is not taken for part of the new
    // data.
    FZdarzenie = nullptr;
    FKontrolki = nullptr;
    CustomDataSupports<IEventDataInputLineFirstPosChanged>(ACustomData, &FZdarzenie);
    CustomDataSupports<IEventDataMediatorControlsList>(ACustomData, &FKontrolki);
}

void TRvAppEditorsGroupMoveProcess::Execute()
{
    if (!Available())
        return;
    tv::TInputLine* zrodlo = FZdarzenie->GetInputLine();
    // the event carries no group of its own: the scrolled editor's group decides
    const int grupa = EdytorPola(zrodlo) ? zrodlo->GetGroupIndex() : 0;
    // Group 0 means "no group", and also stands for a source that is null or not a field editor.
    if (grupa == 0)
        return;
    const int pozycja = FZdarzenie->GetFirstPos();
    for (tv::TView* v : FKontrolki->GetList()) {
        if (v == zrodlo || !EdytorPola(v) || v->GetGroupIndex() != grupa)
            continue;
        auto* linia = static_cast<tv::TInputLine*>(v);
        const int szerokosc = std::max(0, int(linia->Size.X) - 2);
        const int dlugosc = int(linia->Data.size());
        int p = pozycja;
        // Keeps the text's end at the right edge: with length 30 and width 10, a requested 25
        // becomes 20. A text of 5 gives -5, which the next step raises to 0.
        if (p + szerokosc >= dlugosc)
            p = dlugosc - szerokosc;
        p = std::max(0, p);
        if (linia->GetFirstPos() == p)
            continue;
        // moved without telling the mediator, so the move does not come back
        linia->DisableFirstPosNotify();
        linia->SetFirstPos(p);
        linia->EnableFirstPosNotify();
        linia->DrawView();
    }
}

void RegisterRvAppEditorsGroupMoveTypes()
{
    ClassRegistrar<TRvAppEditorsGroupMoveProcess>();
    RegisterSelectedClass(RV_PROCESY_LIST_ID, TRvAppEditorsGroupMoveProcess::StaticClass(),
                          QStringLiteral("Przewijanie grup edytorów"));
}
