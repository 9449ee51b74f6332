#pragma once
// The appearance dialogs of the SMGS 2015 forms: "Wygląd listu SMGS 2015"
// and "Wygląd Załącznika do listu SMGS 2015". The controls of each, in
// insertion order, are exactly its section of the program parameters.
//
// Ownership: the dialogs own their controls; the parameters are the
// caller's.

#include "editor/printing/forms/uWygladDialog.h"
#include "editor/printing/forms/uWygladPl.h"

class TParametryProgramu;

// An input of up to 80 characters whose data is a 32-bit length and 80
// UTF-16 characters (the default carrier).
class TTekstUtf16Input : public tv::TInputLine {
public:
    TTekstUtf16Input(const tv::TRect& bounds, int znaki) : tv::TInputLine(bounds, znaki), FZnaki(znaki) {}
    int32_t DataSize() override { return 4 + 2 * FZnaki; }
    void GetData(void* rec) override;
    void SetData(const void* rec) override;

private:
    int FZnaki;
};

class TWygladSMGS2015Dialog : public TWygladDialog {
public:
    TWygladSMGS2015Dialog();
    int DefaultsTextId(int page) override { return page == 0 ? 10190 : 0; }
};

class TWygladSMGS2015AnnexDialog : public TWygladDialog {
public:
    TWygladSMGS2015AnnexDialog();
    int DefaultsTextId(int page) override { return page == 0 ? 10180 : 0; }
};

bool RvWygladSMGS2015(TParametryProgramu& parametry, int strona, const TUruchomWyglad& uruchom = {});
bool RvWygladSMGS2015Annex(TParametryProgramu& parametry, int strona, const TUruchomWyglad& uruchom = {});

// Registers the dialogs as the appearance dialogs of form ids 9 and 10
// (commands 2406 and 2408).
void RegisterRvWygladSMGS2015();
