#pragma once
// "Wygląd załącznika 2002": the appearance dialog of the LP annex in its 2002
// layout. Its controls, in insertion order, are exactly the LP_ZAL2002
// section of the program parameters (TWidokZal2002, 394 bytes): the page
// control, the DezadaRira, PKP, blank-paper and user tabs, then the
// conversion check box under the pages.
//
// Ownership: the dialog owns its controls; the parameters are the caller's.

#include "editor/printing/forms/uWygladDialog.h"
#include "editor/printing/forms/uWygladPl.h"

class TWygladZal2002Dialog : public TWygladDialog {
public:
    TWygladZal2002Dialog();
    int DefaultsTextId(int page) override { return page >= 0 && page <= 3 ? 10030 + page : 0; }

};

// Runs the dialog over the LP_ZAL2002 section, opening on the page (-1: the
// one shown last); true after OK.
bool RvWygladZal2002(TParametryProgramu& parametry, int strona, const TUruchomWyglad& uruchom = {});

// Registers the dialog as the appearance dialog of form id 4 (command 2419).
void RegisterRvWygladZal2002();
