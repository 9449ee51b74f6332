#pragma once
// The dialog "Ścieżki dostępu": the five folders of the folder options, each
// in an input line with a "↓" button that opens the folder-choice dialog
// process ("\Aplikacja\Procesy\Dialog - wybór folderu"). OK writes the lines
// back into the options as typed; Cancel leaves them alone.
//
// Ownership: the dialog owns its views (a group); the options object is the
// caller's and must outlive the dialog.

#include "editor/processes/uRvOpcjeObj.h"
#include "textui/Dialogs.h"

#include <array>

inline constexpr uint32_t cmSciezkaDokumenty = 3417;
inline constexpr uint32_t cmSciezkaBazaDanych1 = 3418;
inline constexpr uint32_t cmSciezkaBazaDanych2 = 3419;
inline constexpr uint32_t cmSciezkaEksporty = 3420;
inline constexpr uint32_t cmSciezkaWydruki = 3421;
inline constexpr uint32_t hcSciezkiDialog = 553;
// The help command of the dialogs.
inline constexpr uint32_t cmPomoc = 9;
inline const QString RvProcesWyborFolderu = QStringLiteral("\\Aplikacja\\Procesy\\Dialog - wybór folderu");

class TSciezkiDialog : public tv::TDialog {
public:
    TSciezkiDialog();
    // Keeps the object and shows its resolved folders.
    void SetOpcjeSciezki(TRvOpcjeSciezki* opcje);
    void HandleEvent(tv::TEvent& event) override;

    // Lines in the order of the rows: Dokumenty, BazaDanych1, BazaDanych2,
    // Eksporty, Wydruki.
    std::array<tv::TInputLine*, 5> Linie{};

private:
    void WybierzFolder(tv::TInputLine* linia);
    TRvOpcjeSciezki* FOpcje = nullptr;
};
