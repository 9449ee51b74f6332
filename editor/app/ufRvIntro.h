#pragma once
// The intro window of the editor started without arguments: the program's
// sign, version and commit in the middle of the desktop while the start
// runs. A key or a click closes it at once (and still reaches the program);
// otherwise it closes when the start-up tasks have ended.
//
// Ownership: the desktop owns the window; the one program-wide pointer to
// it is cleared when the window is freed.

#include "textui/Views.h"

class TfRvIntro : public tv::TWindow {
public:
    TfRvIntro();
    void Done() override;
    void HandleEvent(tv::TEvent& event) override;

    // Inserts the intro into the desktop and keeps it in view for up to
    // `czekajMs` milliseconds, or until the user presses a key or a
    // mouse button (that event is put back for the program).
    static void ShowIntro(int czekajMs = 1000);
    // Closes the intro when it is still shown.
    static void CloseIntro();
    // The intro on the desktop, or nullptr.
    static TfRvIntro* Shown();
};
