#pragma once
// The program's parameter dialogs: "Parametry programu" (mouse icons,
// program options, the two scale imports) and "Parametry edytora"
// (conversion, keyboard driver, keyboard layouts, correctness control,
// additions). Each edits a section of the program parameters: the
// controls' values in the order they were inserted, one 16-bit word each.
// The conversion and keyboard-driver choices are kept for older parameter
// files and change nothing in this program.
//
// Ownership: new dialogs, not inserted; the caller runs and frees them.

#include "textui/ColorSel.h"
#include "textui/Dialogs.h"

#include <cstdint>
#include <functional>

class TParametryProgramu;

inline constexpr uint32_t cmParametryPomoc = 9;

// The program parameters dialog (63 x 24, help 524).
tv::TDialog* PProgramuDialog();

class TParametryEdytoraDialog : public tv::TDialog {
public:
    // 63 x 19, help 523.
    TParametryEdytoraDialog();
};

// Runs the dialog on a copy of the section; on anything but cancel the
// section takes its data and the parameters are marked changed. True then.
// `run` (tests) stands in for the modal run.
using TUruchomDialogParametrow = std::function<uint32_t(tv::TDialog*, void*, size_t)>;
bool ParametryProgramuUruchom(TParametryProgramu& parametry, const TUruchomDialogParametrow& run = nullptr);
bool ParametryEdytoraUruchom(TParametryProgramu& parametry, const TUruchomDialogParametrow& run = nullptr);

// The colour groups of the colour dialog: the desktop (text 3051), "Menu",
// "Okna dialogowe" (with the page tabs) and "Kalendarz" (with today's
// item, text 3052).
tv::TColorGroup* KoloryGrupy();
// The colour dialog over `palette` (the current screen mode's); unless it
// is cancelled the palette is stored for that mode in the parameters,
// which are marked changed, and `palette` holds the new colours. True then.
bool KoloryUruchom(TParametryProgramu& parametry, int screenMode, QByteArray& palette,
                   const TUruchomDialogParametrow& run = nullptr);
