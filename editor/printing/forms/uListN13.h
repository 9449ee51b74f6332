#pragma once
// The disposition "Dyspozycja": ten wagon rows of four template lines each,
// printed on blank paper from its template (text 9067) whatever sheet kind
// is chosen; empty rows can be left out, the wagon number of a row is
// printed split after the layout "Wygląd dyspozycji" chooses. The
// appearance section (22 bytes, TWidokDyspozycja) is shared with the
// disposition set.
//
// Ownership: as TPrnLN. The section is the program parameters'; views over
// it are made per use.

#include "editor/model/uRvWidoki.h"
#include "editor/printing/forms/uLeglN.h"

// The disposition section as the prints read it.
struct TDyspozycjaWyglad {
    // Row groups 1 "Numer wagonu", 2 "Załad", 3 "Pozostałe".
    int32_t Czcionka(int32_t grupa) const;
    uint16_t Atrybuty(int32_t grupa) const;
    // The one spacing; 200 when it is not a number.
    int32_t Odstep() const;
    // Bits 0 price, 1 capacity, 2 loaded mass summaries, 3 the set.
    uint16_t Opcje() const;
    bool TylkoWypelnione() const;
    // 0 "[aa-bb-ccccccc-d]", 1 "[aabb-ccc-cccc-d] ", 2 "[aabbcccccccd]".
    int32_t UkladNumeru() const;

    const TParametryProgramu* Parametry = nullptr;
};

class TListN13 : public TPrnLN {
public:
    using TPrnLN::TPrnLN;
    void HandleEvent(tv::TEvent& event) override;
    void GetCommands(tv::TCommandSet& commands) override;

    uint16_t AtrybutyGrupy(int32_t grupa) override { return Wyglad().Atrybuty(grupa); }
    int32_t CzcionkaGrupy(int32_t grupa) override { return Wyglad().Czcionka(grupa); }
    int32_t WartoscOdstepu(int32_t) override { return Wyglad().Odstep(); }
    int32_t MarginesPrawy(int32_t) override { return (LewyMargines() + 196) % 256; }
    // The summaries 1909, 1911 and 1912 only when chosen.
    bool PoleNaCzystym(int element) override;
    void DrukujNaFormularzu(TRodzajDruku sposob) override { DrukujNaCzystym(sposob); }
    bool MaDrukNaFormularzu() const override { return true; }
    // With the active sheet switched to blank paper for its duration.
    void DrukujNaCzystym(TRodzajDruku sposob) override;
    bool MaDrukNaCzystym() const override { return true; }

    // Command 166 in group 1905: the station name into the focused field.
    void WybierzKierunek();
    // A row counts as filled when any of its groups 1903-1908 holds text.
    bool WierszWypelniony(const TRvDokDane& d, int wiersz) const;
    TDyspozycjaWyglad Wyglad() const { return {Parametry()}; }

private:
    void DrukujDyspozycje(TRodzajDruku sposob);
};

class TRvAppFormKreatorDyspozycja : public TRvAppFormKreator {
    HB_CLASS(TRvAppFormKreatorDyspozycja, TRvAppFormKreator)
public:
    TPrnLN* CreateForm(int formKind, std::unique_ptr<TRvDokSkoroszyt> workbook) override;
};
