#pragma once
// The character table "Tablica znaków": a text-mode window with a grid of
// characters filtered by a set ("Wszystkie", "Łaciński", "Grecki",
// "Cyrylica"), the chosen character's codes on a status line, and an edit
// line collecting characters that "Kopiuj" hands to the support (the
// clipboard unless the caller gave another).
//
// Ownership: one window in the program at a time, kept in TablicaZnakow()
// while it lives; the desktop owns it once inserted, and closing only hides
// it. Its Done clears the program-wide reference.

#include "editor/processes/fields/uRvFieldEditors.h"
#include "framework/HbBoundObject.h"
#include "textui/Dialogs.h"

#include <vector>

namespace tv {
class TComboBox;
class TStaticText;
class TScrollBar;
}

class TTablicaZnakowSupportCopyToClipboard : public TInterfacedObject, public virtual ITablicaZnakowSupport {
    HB_CLASS(TTablicaZnakowSupportCopyToClipboard, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    void Kopiuj(const QString& text) override;
};

// A set of the table: its name and code range.
struct TZestawZnakow {
    const char16_t* Nazwa;
    char16_t Od, Do;
};
const std::vector<TZestawZnakow>& ZestawyZnakow();

// The grid of characters: arrows move, Enter or a double click picks.
class TMapaZnakow : public tv::TView {
public:
    TMapaZnakow(const tv::TRect& bounds, tv::TScrollBar* bar);
    void Draw() override;
    const tv::TPalette* GetPalette() const override;
    void HandleEvent(tv::TEvent& event) override;
    // Shows the range; the first character becomes current.
    void UstawZakres(char16_t od, char16_t doZnaku);
    char16_t Biezacy() const { return char16_t(FOd + FBiezacy); }
    // Columns: the width divided by a column's width (1) + 1.
    int Kolumny() const { return std::max(1, Size.X / 2); }
    int Ilosc() const { return FDo - FOd + 1; }
    void UstawBiezacy(int index);

private:
    void Przewin();
    tv::TScrollBar* FBar;
    int FOd = 32, FDo = 64000;
    int FBiezacy = 0;
    int FGora = 0;  // first row shown
};

class TfTablicaZnakow : public tv::TDialog {
public:
    TfTablicaZnakow();
    void Done() override;
    void HandleEvent(tv::TEvent& event) override;
    // Closing hides the window; it stays for the next call.
    void Close() override;

    // "Wybierz": the edit line's selection goes and the map's character is
    // appended. "Kopiuj": the edit line's text to the support.
    void Wybierz();
    void Kopiuj();
    void UstawZestaw(int index);
    // The whole text of the edit line selected.
    void ZaznaczTekst();
    QString Status() const { return FStatus; }

    IPtr<ITablicaZnakowSupport> Support;
    TMapaZnakow* Mapa = nullptr;
    tv::TComboBox* Zestawy = nullptr;
    tv::TInputLine* Znaki = nullptr;

private:
    void PokazStatus();
    tv::TStaticText* FPasek = nullptr;
    QString FStatus;
};

// The window while it lives, else nil.
TfTablicaZnakow* TablicaZnakow();
