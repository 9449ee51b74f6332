#pragma once
// The dialog "Wpisz odległości" of the calibration: the distances measured
// between the paper's edges and the printed lines (KALIB.h).

#include "textui/Dialogs.h"

class TKalibOdlDialog : public tv::TDialog {
public:
    TKalibOdlDialog();
};
