#pragma once
// The dialog "Wpisz odległości" of the calibration: the distances measured
// between the paper's edges and the printed lines (KALIB.h).

#include "textui/Dialogs.h"

// The help context of both calibration dialogs.
inline constexpr uint32_t hcKalibracja = 7003;

class TKalibOdlDialog : public tv::TDialog {
public:
    TKalibOdlDialog();
};
