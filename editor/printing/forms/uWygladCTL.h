#pragma once
// "Wygląd CTL Lp" and "Wygląd CTL Załącznik": the appearance dialogs of the
// CTL note and its wagon list, each with a " CTL " tab (the DezadaRira, PKP
// and user sheets share it) and a blank-paper tab. Their controls, in
// insertion order, are the sections TWidokCTL (the first 136 of its 144
// bytes) and TWidokCTLZal (70 bytes). The fonts of the CTL tab are shown but
// cannot be changed.
//
// Ownership: the dialogs own their controls; the parameters are the caller's.

#include "editor/printing/forms/uWygladDialog.h"
#include "editor/printing/forms/uWygladPl.h"

class TWygladCTLDialog : public TWygladDialog {
public:
    TWygladCTLDialog();
};

class TWygladCTLZalDialog : public TWygladDialog {
public:
    TWygladCTLZalDialog();
};

// The dialogs' tab for a sheet kind (0 DezadaRira, 1 PKP, 2 blank paper,
// 3 user; -1 the one shown last).
int RvStronaCTL(int arkusz);

bool RvWygladCTL(TParametryProgramu& parametry, int arkusz, const TUruchomWyglad& uruchom = {});
bool RvWygladCTLZal(TParametryProgramu& parametry, int arkusz, const TUruchomWyglad& uruchom = {});

// Registers them as the appearance dialogs of form ids 24 (command 3435) and
// 25 (command 3436).
void RegisterRvWygladCTL();
