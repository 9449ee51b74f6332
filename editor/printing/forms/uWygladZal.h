#pragma once
// "Wygląd załącznika": the appearance dialog of the LP annex. Its controls,
// in insertion order, are exactly the LP_ZAL section of the program
// parameters (TWidokZal, 437 bytes): the dialog's data record is the section.
//
// Ownership: the dialog owns its controls; the parameters are the caller's.

#include "editor/printing/forms/uWygladDialog.h"
#include "editor/printing/forms/uWygladPl.h"

class TWygladZalDialog : public TWygladDialog {
public:
    TWygladZalDialog();
    int DefaultsTextId(int page) override { return page >= 0 && page <= 3 ? 10020 + page : 0; }
};

// Runs the dialog over the LP_ZAL section, opening on the page (-1: the one
// shown last); true after OK (the section then holds the dialog's data).
bool RvWygladZal(TParametryProgramu& parametry, int strona, const TUruchomWyglad& uruchom = {});

// Registers the dialog as the appearance dialog of form id 3 (command 2042).
void RegisterRvWygladZal();
