#pragma once
// Report-script procedures (category "Kontrolki") that change the look of
// report controls while a report runs.

#include "printprog/reports/frxFunkcje.h"

class THbFunkcjeKontrolkiFR : public TfrxFunctionsGroup {
public:
    using TfrxFunctionsGroup::TfrxFunctionsGroup;

protected:
    void FunctionsCreate() override;
};

// The walks the procedures make, starting at a component (a page or a band:
// the views among its children; children that are not views, as bands
// under a page, are not entered) or at a view. Styles: bits 0-3 bold,
// italic, underline, strike-out.
void HbControlsSetFontStyle(TfrxComponent* AComponent, TfrxView* AView, int AStyle, int ATag, bool AIgnoreTag);
void HbControlsChangeColor(TfrxComponent* AComponent, TfrxView* AView, TColor AFrom, TColor ATo, int ATag,
                           bool AIgnoreTag);

void RegisterHbFrxFunkcjeKontrolki();
void UnregisterHbFrxFunkcjeKontrolki();
