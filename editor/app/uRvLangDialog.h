#pragma once
// The keyboard languages dialog ("Parametry domyślne języków"): the active
// set (native or sets 1 to 3) and the language of each set, chosen by name
// from the repository's keyboard languages; and the status-line indicator
// that shows the three sets' short names, picks the active set and opens the
// dialog.
//
// Ownership: the dialog and the indicator each hold their own copy of the
// language list; the edited options object is the caller's.

#include "editor/processes/uRvOpcjeObj.h"
#include "platform/rtl/StringList.h"
#include "textui/Dialogs.h"
#include "textui/Indicators.h"
#include <functional>
#include <memory>

namespace tv {
class TListBoxIntf;
class TRadioButtons;
}

inline const QString RV_KLAWIATURA_JEZYKI_PATH = QStringLiteral("\\Aplikacja\\Klawiatura\\Języki");

// The repository's keyboard languages, a copy (nil without a repository).
IPtr<IRvAppLanguagesInfo> RvJezykiKlawiatury();

class TLangDialog : public tv::TDialog {
public:
    explicit TLangDialog(IPtr<IRvAppLanguagesInfo> jezyki = RvJezykiKlawiatury());
    void HandleEvent(tv::TEvent& event) override;
    // Shows the object's active set and the languages of its sets.
    void SetOpcjeJezyki(TRvOpcjeJezyki* opcje);
    TRvOpcjeJezyki* GetOpcjeJezyki() const { return FOpcje; }
    // Writes the dialog's choice into the object; "Nieprawidłowa nazwa
    // języka: %s" for a name the list does not know (the object unchanged).
    void ZapiszOpcje();

    tv::TRadioButtons* Zestaw = nullptr;
    tv::TListBoxIntf* Listy[3] = {};

private:
    IPtr<IRvAppLanguagesInfo> FJezyki;
    std::unique_ptr<TStringList> FNazwy;
    TRvOpcjeJezyki* FOpcje = nullptr;
};

class TAppLangIndicator : public tv::TLangIndicator {
public:
    explicit TAppLangIndicator(const tv::TRect& bounds, IPtr<IRvAppLanguagesInfo> jezyki = RvJezykiKlawiatury());
    void SetOpcjeJezyki(TRvOpcjeJezyki* opcje);
    // The active cell and the three short names.
    void Update();
    void HandleEvent(tv::TEvent& event) override;
    void BroadcastChange() override;
    // Runs the dialog over the shown object modally; the command it ended
    // with. Tests replace it.
    std::function<uint32_t(TLangDialog& dialog)> ExecDialog;

private:
    IPtr<IRvAppLanguagesInfo> FJezyki;
    TRvOpcjeJezyki* FOpcje = nullptr;
};
