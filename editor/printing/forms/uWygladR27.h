#pragma once
// "Wygląd R27(4)" and "Wygląd R28(1)": the appearance dialogs of the R27 and
// R28 lists. Their controls, in insertion order, are exactly the sections
// TWidokR274 (632 bytes) and TWidokR28 (568 bytes): the dialog's data record
// is the section. The spacings and skip fields of the pre-printed tabs ride
// along in hidden inputs; the offsets are 32-bit numbers in 1/10 mm.
//
// Ownership: the dialogs own their controls; the parameters are the caller's.

#include "editor/printing/forms/uWygladDialog.h"
#include "editor/printing/forms/uWygladPl.h"
#include "textui/Controls.h"

// A 32-bit signed number typed as text (data: 4 bytes, little-endian).
class TWartoscLiczbowa : public tv::TInputLine {
public:
    TWartoscLiczbowa(const tv::TRect& bounds, int32_t maxLen) : tv::TInputLine(bounds, maxLen) {}
    int32_t DataSize() override { return 4; }
    void GetData(void* rec) override;
    void SetData(const void* rec) override;
};

// Check boxes in which two items exclude each other: pressing one of them
// while both are set clears the other.
class TOpcjeWykluczajace : public tv::TCheckBoxes {
public:
    TOpcjeWykluczajace(const tv::TRect& bounds, tv::TSItem* strings, int a, int b)
        : tv::TCheckBoxes(bounds, strings), FA(a), FB(b)
    {
    }
    void Press(int item) override;

private:
    int FA, FB;
};

class TWygladR274Dialog : public TWygladDialog {
public:
    TWygladR274Dialog();
};

class TWygladR28Dialog : public TWygladDialog {
public:
    TWygladR28Dialog();
    int DefaultsTextId(int page) override { return page >= 0 && page <= 3 ? 10100 + page : 0; }

};

// Run the dialogs over their sections, opening on the page (-1: the one
// shown last); true after OK (the section then holds the dialog's data).
bool RvWygladR274(TParametryProgramu& parametry, int strona, const TUruchomWyglad& uruchom = {});
bool RvWygladR28(TParametryProgramu& parametry, int strona, const TUruchomWyglad& uruchom = {});

// Registers them as the appearance dialogs of form ids 17 (command 2410)
// and 18 (command 2409).
void RegisterRvWygladR27();
