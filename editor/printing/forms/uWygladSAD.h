#pragma once
// "Wygląd SAD" and "Wygląd SAD Bis": the appearance dialogs of the SAD and
// its continuation sheet. Each dialog's controls, in insertion order, are
// exactly its section of the program parameters (TWidokSAD, 667 bytes;
// TWidokSADBis, 391 bytes): the dialog's data record is the section. Pages:
// DezadaRira, clean sheet, user sheet (the PKP sheet uses the user page).
//
// Ownership: the dialogs own their controls; the parameters are the caller's.

#include "editor/printing/forms/uWygladDialog.h"
#include "editor/printing/forms/uWygladPl.h"

class TWygladSADDialog : public TWygladDialog {
public:
    TWygladSADDialog();
};

class TWygladSADBisDialog : public TWygladDialog {
public:
    TWygladSADBisDialog();
};

// Run the dialog over its section, opening on the page (0 DezadaRira, 1
// clean, 2 user; -1: the one shown last); true after OK (the section then
// holds the dialog's data).
bool RvWygladSAD(TParametryProgramu& parametry, int strona, const TUruchomWyglad& uruchom = {});
bool RvWygladSADBis(TParametryProgramu& parametry, int strona, const TUruchomWyglad& uruchom = {});

// Registers the two as the appearance dialogs of form ids 42 (command 2417)
// and 43 (3439).
void RegisterRvWygladSAD();
