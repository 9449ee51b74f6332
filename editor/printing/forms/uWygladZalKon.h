#pragma once
// "Wygląd załącznika dla kontenerów": the appearance dialog of the LP annex
// for intermodal units. Its controls, in insertion order, are exactly the
// LP_ZalUTI section of the program parameters (TWidokZalUTI, 521 bytes); the
// pre-printed tabs keep their font words in rows of no width that the
// dialog does not show.
//
// Ownership: the dialog owns its controls; the parameters are the caller's.

#include "editor/printing/forms/uWygladDialog.h"
#include "editor/printing/forms/uWygladPl.h"

class TWygladZalKonDialog : public TWygladDialog {
public:
    TWygladZalKonDialog();
    int DefaultsTextId(int page) override { return page >= 0 && page <= 3 ? 10040 + page : 0; }

};

bool RvWygladZalKon(TParametryProgramu& parametry, int strona, const TUruchomWyglad& uruchom = {});

// Registers the dialog as the appearance dialog of form id 5 (command 2416).
void RegisterRvWygladZalKon();
