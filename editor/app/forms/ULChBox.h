#pragma once
// Check boxes and radio buttons of document fields: they carry the group
// (their group index) and the number in group of the field they edit, and
// after every key or command they take (but the keys that move between
// fields) they ask the form to keep them in view (broadcast 3412 to the
// application).

#include "textui/DialogsExt.h"

// Broadcast to the application: the form shows its focused control.
inline constexpr uint32_t cmRvPokazKontrolke = 3412;

class TOknoCheckBoxes : public tv::TCheckBoxesExt {
public:
    TOknoCheckBoxes(const tv::TRect& bounds, tv::TSItem* items, int32_t nrWGr, int16_t digits);
    int32_t GetGroupIndex() override { return Numer; }
    void SetGroupIndex(int32_t value) override { Numer = value; }
    void HandleEvent(tv::TEvent& event) override;

    int32_t Numer = 0;
    int32_t NrWGr = 0;
};

class TOknoRadioButtons : public tv::TRadioButtonsExt {
public:
    TOknoRadioButtons(const tv::TRect& bounds, tv::TSItem* items, int32_t nrWGr);
    int32_t GetGroupIndex() override { return Numer; }
    void SetGroupIndex(int32_t value) override { Numer = value; }
    void HandleEvent(tv::TEvent& event) override;

    int32_t Numer = 0;
    int32_t NrWGr = 0;
};

// True when the key press or command asks the form to show the control:
// every key but Up, PgUp, Down, PgDn, Ctrl+Left, Ctrl+Right, Alt+Up and
// Alt+Down, and every command.
bool RvPokazPoZdarzeniu(const tv::TEvent& event);
