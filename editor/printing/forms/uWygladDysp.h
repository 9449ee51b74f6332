#pragma once
// "Wygląd dyspozycji": the appearance dialog the disposition and the
// disposition set share. Its controls, in insertion order, are exactly the
// disposition section of the program parameters (TWidokDyspozycja, 22
// bytes): the dialog's data record is the section.
//
// Ownership: the dialog owns its controls; the parameters are the caller's.

#include "editor/printing/forms/uWygladPl.h"
#include "textui/Dialogs.h"

class TWygladDyspozycjiDialog : public tv::TDialog {
public:
    TWygladDyspozycjiDialog();
};

// Runs the dialog over the disposition section; true after OK (the section
// then holds the dialog's data).
bool RvWygladDysp(TParametryProgramu& parametry, const TUruchomWyglad& uruchom = {});

// Registers the dialog as the appearance dialog of form id 44 (command 2414).
void RegisterRvWygladDysp();
