/*
 * Handles events for check boxes and radio buttons in a form, then broadcasts a request to show
 * the control. The broadcast goes to the application or, without one, to the topmost owner of the
 * view.
 */
#include "editor/app/forms/ULChBox.h"

#include "textui/App.h"

using namespace tv;

bool RvPokazPoZdarzeniu(const TEvent& event)
{
    if (event.What == evCommand)
        return true;
    if (event.What != evKeyDown)
        return false;
    switch (event.KeyCode) {
    case 0x480000:
    case 0x490000:
    case 0x500000:
    case 0x510000:
    case 0x730000:
    case 0x740000:
    case 0x980000:
    case 0xA00000:
        return false;
    default:
        return true;
    }
}

namespace {

void PokazKontrolke(TView* view)
{
    TView* app = Application;
    if (!app) {
        app = view;
        while (app->Owner)
            app = app->Owner;
    }
    Message(app, evBroadcast, cmRvPokazKontrolke, view);
}

}  // namespace

TOknoCheckBoxes::TOknoCheckBoxes(const TRect& bounds, TSItem* items, int32_t nrWGr, int16_t digits)
    : TCheckBoxesExt(bounds, items, digits), NrWGr(nrWGr)
{
    // With these options off, the control gets no key events while another control has the focus.
    Options &= ~(ofPreProcess | ofPostProcess);
}

void TOknoCheckBoxes::HandleEvent(TEvent& event)
{
    // The decision is taken before the base class runs, because handling may clear the event and
    // its type would be lost.
    const bool pokaz = RvPokazPoZdarzeniu(event);
    TCheckBoxesExt::HandleEvent(event);
    if (pokaz)
        PokazKontrolke(this);
}

TOknoRadioButtons::TOknoRadioButtons(const TRect& bounds, TSItem* items, int32_t nrWGr)
    : TRadioButtonsExt(bounds, items), NrWGr(nrWGr)
{
    Options &= ~(ofPreProcess | ofPostProcess);
}

void TOknoRadioButtons::HandleEvent(TEvent& event)
{
    const bool pokaz = RvPokazPoZdarzeniu(event);
    TRadioButtonsExt::HandleEvent(event);
    if (pokaz)
        PokazKontrolke(this);
}
