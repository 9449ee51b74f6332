#pragma once
// "Wygląd listu polskiego": the appearance dialog of the LP note. Its
// controls, in insertion order, are exactly the LP section of the program
// parameters (TWidokLP, 775 bytes): the dialog's data record is the section.
//
// Ownership: the dialog owns its controls; the parameters are the caller's.

#include "editor/printing/forms/uWygladDialog.h"

class TParametryProgramu;

class TWygladPlDialog : public TWygladDialog {
public:
    TWygladPlDialog();
    void HandleEvent(tv::TEvent& event) override;
    int DefaultsTextId(int page) override { return page >= 0 && page <= 3 ? 10010 + page : 0; }

    tv::TRadioButtons* Regon = nullptr;
    tv::TRadioButtons* Formularz = nullptr;

    // The forced choices: nine REGON characters go with the standard form,
    // the 2002 form with fourteen; a forced change beeps.
    void Wymus();

private:
    uint32_t FRegon = 0;
    uint32_t FFormularz = 0;
};

// Runs the dialog over the LP section of the parameters, opening on the
// page (-1: the one shown last); true after OK (the section then holds the
// dialog's data). `uruchom` runs a dialog over a record (the application's
// modal run when not given).
bool RvWygladPl(TParametryProgramu& parametry, int strona, const TUruchomWyglad& uruchom = {});

// Registers the dialog as the appearance dialog of form id 2 (command 2401).
void RegisterRvWygladPl();
