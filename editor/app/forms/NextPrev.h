#pragma once
// The bracketed buttons of a form window's bottom frame line ("[← P]",
// "[N →]"): a press puts the button's command into the event queue.

#include "textui/Views.h"

class TNextPrevButton : public tv::TView {
public:
    TNextPrevButton(const tv::TRect& bounds, const QString& text, uint16_t command);
    void Draw() override;
    // 1 normal, 2 brackets of an active window, 3 the text of an active
    // window (and its brackets while dragged).
    const tv::TPalette* GetPalette() const override;
    void HandleEvent(tv::TEvent& event) override;
    void SetState(uint32_t aState, bool enable) override;

    QString Text;
    uint16_t Command = 0;
};
