#pragma once
// "Wygląd SMGS", "Wygląd Załącznika SMGS" and "Wygląd List CMR": the
// appearance dialogs of the SMGS note, its annex and the CMR note. Each
// dialog's controls, in insertion order, are exactly its section of the
// program parameters (TWidokSMGS up to its second DezadaRira spacing set,
// TWidokZalSMGS, TWidokCMR); the note's second spacing set travels through
// the dialog's own data exchange.
//
// Ownership: the dialogs own their controls; the parameters are the caller's.

#include "editor/printing/forms/uWygladDialog.h"
#include "editor/printing/forms/uWygladPl.h"

#include <QStringList>

class TWygladSMGSDialog : public TWygladDialog {
public:
    TWygladSMGSDialog();
    void HandleEvent(tv::TEvent& event) override;
    void GetData(void* rec) override;
    void SetData(const void* rec) override;
    int32_t DataSize() override { return 996; }
    int DefaultsTextId(int page) override;
    bool DefaultsCountMismatch(int inputs, int values) override;

    // The edition cluster's change between edition 0 and editions 1-2
    // swaps the DezadaRira spacings with the second set.
    void ZmianaWydania();

    tv::TRadioButtons* Formularz = nullptr;
    tv::TInputLine* OdstepyBD[33] = {};
    tv::TStaticText* EtykietaBD = nullptr;
    // The second DezadaRira spacing set (that of the other edition group).
    QStringList Drugie;

private:
    void ZastosujEtykiete();
    uint32_t FWydanie = 0;
};

class TWygladZalSMGSDialog : public TWygladDialog {
public:
    TWygladZalSMGSDialog();
    int DefaultsTextId(int page) override;
};

class TWygladCMRDialog : public TWygladDialog {
public:
    TWygladCMRDialog();
    int DefaultsTextId(int page) override { return page == 0 ? 10170 : 0; }
};

// Run the dialog over its section, opening on the page (-1: the one shown
// last); true after OK (the section then holds the dialog's data).
bool RvWygladSMGS(TParametryProgramu& parametry, int strona, const TUruchomWyglad& uruchom = {});
bool RvWygladZalSMGS(TParametryProgramu& parametry, int strona, const TUruchomWyglad& uruchom = {});
bool RvWygladCMR(TParametryProgramu& parametry, const TUruchomWyglad& uruchom = {});

// Registers the three as the appearance dialogs of form ids 15 (command
// 2404), 16 (2418) and 1 (3445).
void RegisterRvWygladSMGS();
