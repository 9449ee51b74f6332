#pragma once
// What the appearance dialogs of the international forms build their pages
// from: the row-group grid, the two shifts, a text and a spacing input with
// their labels, the buttons, the modal run over a section of the program
// parameters, and a registration by function.
//
// Ownership: the views go into the page collections given (the page
// control owns them); the run frees the dialog.

#include "editor/app/AplikIntf.h"
#include "editor/model/uRvWidoki.h"
#include "editor/printing/forms/uWygladDialog.h"
#include "textui/DialogBuild.h"

#include <functional>
#include <initializer_list>
#include <vector>

class TParametryProgramu;

namespace wyglad {

// A font cluster per row, then an attribute cluster per row (the data order
// of the sections), labelled; rows whose font or attributes are fixed are
// disabled.
void Siatka(tv::TCollection* s, int x, int y, const std::vector<const char*>& etykiety, int wiersze,
            const std::vector<int>& bezCzcionki, const std::vector<int>& bezAtrybutow);
// "Przesunięcie poziome:" and "Przesunięcie pionowe:" (32-bit, 1/10 mm),
// in the page's defaults when a dialog is given.
void Przesuniecia(tv::TCollection* s, int x, int y, TWygladDialog* d, int strona);
tv::TInputLine* Tekst(tv::TCollection* s, int x, int y, int szer, int dlugosc, const QString& etykieta);
tv::TInputLine* Odstep(tv::TCollection* s, int x, int y, int max, const QString& etykieta);
void Przyciski(tv::TDialog* d, int y);
// The page control of the named pages over the collections (one a page),
// as wide as the dialog up to column `prawa`, its panel down to row
// `dolPanelu`, and the pages' views, into the dialog.
void Zakladki(TWygladDialog* d, const std::vector<tv::TCollection*>& strony, std::initializer_list<const char*> nazwy,
              int prawa, int dolPanelu);
// The page names of the forms printed on the sheet kinds, with or without
// the page of additions.
inline constexpr std::initializer_list<const char*> kArkusze = {" DezadaRira ", " PKP ", " Czyste ", " Użytkownika "};
inline constexpr std::initializer_list<const char*> kArkuszeIDodatki = {" DezadaRira ", " PKP ", " Czyste ",
                                                                      " Użytkownika ", " Dodatki "};
// An input that carries `dlugosc` bytes through the record without being
// shown.
tv::TInputLine* Ukryte(tv::TCollection* s, int dlugosc);
// The blank-paper page's "Czcionka:" and "Atrybut:" from row `y`, and with
// Czysta its "Odstęp:" below them.
void CzcionkaIAtrybut(tv::TCollection* s, int y);
tv::TInputLine* Czysta(tv::TCollection* s, int y);
// Runs the dialog over the section's bytes (opening on `strona` when it is
// one of its `stron` pages); the section takes the record on OK.
bool Uruchom(TParametryProgramu& parametry, TBlokDsk blok, int strona, int stron, TWygladDialog* d,
             const TUruchomWyglad& uruchom, const std::function<void(std::vector<uint8_t>&)>& przed = {},
             const std::function<void(std::vector<uint8_t>&)>& po = {});

// An appearance dialog service over a run function.
class TWygladFunkcja : public TInterfacedObject, public virtual IRvAppWygladDialog {
    HB_CLASS(TWygladFunkcja, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    using TFun = bool (*)(TParametryProgramu&, int, const TUruchomWyglad&);
    explicit TWygladFunkcja(TFun f) : F(f) {}
    bool Execute(TParametryProgramu& parametry, uint16_t, int strona) override { return F(parametry, strona, {}); }
    TFun F;
};
void Zarejestruj(int formId, TWygladFunkcja::TFun f);

}  // namespace wyglad
