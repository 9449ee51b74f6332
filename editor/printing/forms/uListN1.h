#pragma once
// The domestic consignment note "LP": its print on DezadaRira, PKP and user
// sheets as a fixed sequence of steps over the LP appearance section, its
// print on blank paper through a text template, the numbering of notes, the
// R5 direction choice into the station boxes and the take-over of wagon
// weighings (one note per weighed wagon).
//
// Ownership: as TImpLN.

#include "editor/printing/forms/uImpLN.h"
#include "editor/model/uRvWidoki.h"

inline constexpr uint32_t cmKierunekR5 = 166;
inline constexpr uint32_t cmNumerujListy = 173;

class TListN1 : public TImpLN {
public:
    TListN1(bool reList, std::unique_ptr<TRvDokSkoroszyt> workbook, IPtr<IRvDocumentPrintStructures> printStructures);
    void Done() override;
    void HandleEvent(tv::TEvent& event) override;
    void GetCommands(tv::TCommandSet& commands) override;
    // Blanks fields 1 to 3 of the group.
    void WyczyscGrupe(int group) override;
    bool DokumentNastepny(bool clear, bool beep) override;

    uint16_t AtrybutyGrupy(int32_t grupa) override;
    int32_t CzcionkaGrupy(int32_t grupa) override;
    int32_t WartoscOdstepu(int32_t indeks) override;
    int32_t MarginesPrawy(int32_t) override { return (LewyMargines() + 192) % 256; }
    int32_t CzcionkaPola(int32_t grupa, int32_t nrWGr, int32_t dlugosc, TRvDokDane* dokument, int32_t& length) override;
    void DrukujNaFormularzu(TRodzajDruku sposob) override;
    void DrukujNaCzystym(TRodzajDruku sposob) override;
    bool MaDrukNaFormularzu() const override { return true; }
    bool MaDrukNaCzystym() const override { return true; }
    void ImportWierszy(const TWynikWazenia& wynik) override;
    int WierszyNaDokument() override { return 4; }
    int PierwszyWolnyWiersz() override { return 1; }

    // The steps of one copy: ordinal and the copy-number total.
    void DrukujKopie(TRvDokDane& dokument, int numer, int razem, TRodzajDruku sposob);
    void DrukujRegon(TRvDokDane& dokument);
    void DrukujWagon(TRvDokDane& dokument, int wiersz);
    void DrukujTabele2(TRvDokDane& dokument, int wiersz);

    // Note numbering: the number in the last field of group 1012 (-1 none).
    int NumerListu(const TRvDokDane& dokument) const;
    void WpiszNumer(TRvDokDane& dokument, int numer);
    void NumerujOdBiezacego(int numer);
    void NumerujListy();
    void WybierzKierunek();
    // The numbering dialog: the number chosen, or -1 when cancelled.
    std::function<int(int biezacy)> NumerujDialog;

    // The tab of the LP section for the sheet kind in use: 1 DezadaRira,
    // 2 PKP, 3 blank paper, 4 user form.
    int Zakladka() const;
    TWidokLP Widok() const;
    QString TekstMarginesu() const;

private:
    bool Pole(int grupa, int nr) const { return FindElem(grupa, nr) != nullptr; }
    void Na(TRvDokDane& d, int grupa, int nr, int bd, int pkp, int user, int rg);
    void NaSep(TRvDokDane& d, int grupa, int nr, int bd, int pkp, int user, int rg, int sepCzcionka, int sepIlosc);
    int Wzor() const;
};

// The "Numeruj listy" dialog over a first number; -1 when cancelled.
int RvNumerujListy(int numer);

