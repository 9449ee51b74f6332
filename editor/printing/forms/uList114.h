#pragma once
// The CTL consignment note ("CTL"): one pre-printed layout for the
// DezadaRira, PKP and user sheets (every column the same for the three),
// the wagon part placed by its spacings (the positioned items: each line at
// its start spacing plus its number times its step spacing, printed top to
// bottom), template 9143 on blank paper, one document per weighing.
//
// Ownership: as TImpLN. The appearance section is the program parameters';
// views over it are made per use.

#include "editor/model/uRvWidoki.h"
#include "editor/printing/forms/uLeglN.h"

// The spacing k (from 1) of a spacing table; 200 when it is no number or
// there is no such entry.
int32_t RvOdstepTabeli(const TBlokWidok& w, const TPoleWidoku& tabela, int32_t k);

class TList114 : public TImpLN {
public:
    using TImpLN::TImpLN;
    void Done() override;
    void GetCommands(tv::TCommandSet& commands) override;

    uint16_t AtrybutyGrupy(int32_t) override { return 0; }
    int32_t CzcionkaGrupy(int32_t grupa) override;
    int32_t WartoscOdstepu(int32_t indeks) override;
    int32_t MarginesPrawy(int32_t) override;
    int32_t CzcionkaPola(int32_t grupa, int32_t nrWGr, int32_t dlugosc, TRvDokDane* dokument, int32_t& length) override;
    void DrukujNaFormularzu(TRodzajDruku sposob) override;
    bool MaDrukNaFormularzu() const override { return true; }
    // Template 9143 in the masks folder.
    void DrukujNaCzystym(TRodzajDruku sposob) override;
    bool MaDrukNaCzystym() const override { return true; }
    // One document per weighing.
    void ImportWierszy(const TWynikWazenia& wynik) override;

    TWidokCTL Widok() const;
    // The wagon part's items in the order they print (computed once a print).
    void TablicaPozycji(TPrintColl& tablica);
    void DrukujDokument(TRvDokDane& d);

private:
    void Na(TRvDokDane& d, int grupa, int nr, int kolumna, int rg);
    void DrukujPozycje(TRvDokDane& d, const TPrintCollItem& item);
    TPrintColl FPozycje;
};

class TRvAppFormKreatorListCTL : public TRvAppFormKreator {
    HB_CLASS(TRvAppFormKreatorListCTL, TRvAppFormKreator)
public:
    TPrnLN* CreateForm(int formKind, std::unique_ptr<TRvDokSkoroszyt> workbook) override;
};
