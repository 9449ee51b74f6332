#pragma once
// The base of the print-appearance dialogs (pages of sheet kinds whose
// spacing inputs can be reset to the form's defaults with "Domyślne") and
// the send-by-mail dialog of a printed document.
//
// Ownership: the dialogs own their controls as subviews; the defaults
// lists only refer to inputs the dialog owns.

#include "textui/Dialogs.h"
#include "textui/PageCtrl.h"

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

// The appearance dialogs' item lists: n empty items, and items of the texts.
tv::TSItem* Puste(int n);
tv::TSItem* Lista(std::initializer_list<const char*> teksty);

inline constexpr uint32_t cmDomyslne = 189;
inline constexpr uint32_t cmZmianaStrony = 59;

// How an appearance dialog is run over its record: the application's
// modal run, or a test's.
using TUruchomWyglad = std::function<uint32_t(tv::TDialog*, void*, size_t)>;

class TWygladDialog : public tv::TDialog {
public:
    TWygladDialog(const tv::TRect& bounds, const QString& title);
    void HandleEvent(tv::TEvent& event) override;
    // The subviews go one by one, and the broadcasts of their going reach the
    // dialog: from here on it handles no event and keeps no view of its own.
    void Done() override;
    bool Zamykany() const { return FZamykany; }

    // Virtual operations, in order.
    virtual int DefaultsTextId(int page) { (void)page; return 0; }
    virtual bool PageHasDefaults(int page);
    virtual bool DefaultsCountMismatch(int inputs, int values) { return inputs != values; }

    void RestoreDefaults();
    // False when the text's count does not fit (text 3290 shown).
    bool ApplyDefaults(const std::vector<tv::TInputLine*>& inputs, int textId);
    void UpdateDefaultsCommand();
    // Inserts a spacing input into the page's defaults list (not into the
    // dialog).
    void AddDefault(int page, tv::TInputLine* input);
    int CurrentPage() const;

    tv::TPageControl* Strony = nullptr;
    std::array<std::vector<tv::TInputLine*>, 4> Domyslne;
    // Messages and the question (flags as MessageBox); tests replace it.
    std::function<uint32_t(const QString& text, uint32_t flags)> Komunikat;

protected:
    uint32_t Powiadom(const QString& text, uint32_t flags);

private:
    bool FZamykany = false;
    // The page "Domyślne" was last set for: a page changed by any way (the
    // tabs, the keyboard, a dialog's own code) sets it again.
    int FStrona = -1;
};

// The record of the send-by-mail dialog.
struct TWysylkaEmailemDane {
    uint16_t Opcje = 0;  // bit 0 graphic image, bit 1 document file
    QString Adresat;
    QString Tytul;
};

class TWysylkaEmailemDialog : public tv::TDialog {
public:
    TWysylkaEmailemDialog();
    bool Valid(uint32_t command) override;
    void Wczytaj(const TWysylkaEmailemDane& dane);
    TWysylkaEmailemDane Dane() const;

    tv::TCheckBoxes* Opcje = nullptr;
    tv::TInputLine* Adresat = nullptr;
    tv::TInputLine* Tytul = nullptr;
    std::function<uint32_t(const QString& text, uint32_t flags)> Komunikat;
};

// Runs the dialog on the desktop over the values; the command it ended with.
uint32_t RvWysylkaEmailem(uint16_t& opcje, QString& adresat, QString& tytul);
