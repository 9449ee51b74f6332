#pragma once
// The SAD Bis continuation sheet for three further goods items: its print on
// the DezadaRira and user sheets by its own layout over the SAD Bis
// appearance section. A group of the items holds their lines one item after
// the other: line n of item j of a group of c lines is n + (c / 3) (j - 1).
//
// Ownership: as TLeglN.

#include "editor/model/uRvWidoki.h"
#include "editor/printing/forms/uLeglN.h"

class TListN56 : public TLeglN {
public:
    using TLeglN::TLeglN;
    void GetCommands(tv::TCommandSet& commands) override;
    uint16_t AtrybutyGrupy(int32_t grupa) override;
    // Fixed: row group 1 pica, 2 elite, the others pica condensed.
    int32_t CzcionkaGrupy(int32_t grupa) override;
    void Drukuj(TRodzajDruku sposob) override;
    int32_t WartoscOdstepu(int32_t indeks) override;
    int32_t MarginesPrawy(int32_t) override { return (LewyMargines() + 135) % 256; }
    void DrukujNaFormularzu(TRodzajDruku sposob) override;
    bool MaDrukNaFormularzu() const override { return true; }
    // Blank paper: the template of text 9160 with the fields at their places.
    void DrukujNaCzystym(TRodzajDruku sposob) override;
    bool MaDrukNaCzystym() const override { return true; }

    // The line of item j (1-3) of a group: n + (c / 3) (j - 1).
    int LiniaPozycji(int grupa, int n, int pozycja) const;
    int Zakladka() const;
    TWidokSADBis Widok() const;
    QString TekstMarginesu() const;

private:
    void DrukujKopie(TRvDokDane& dokument);
    void Na(TRvDokDane& d, int grupa, int nr, int kolumna, int kategoria, int user = 0);
};

class TRvAppFormKreatorListSADBis : public TRvAppFormKreator {
    HB_CLASS(TRvAppFormKreatorListSADBis, TRvAppFormKreator)
public:
    TPrnLN* CreateForm(int formKind, std::unique_ptr<TRvDokSkoroszyt> workbook) override;
};
