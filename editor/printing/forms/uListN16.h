#pragma once
// The road consignment note "CMR": its print on the DezadaRira sheet as a
// fixed sequence of steps over the CMR appearance section (every spacing
// 200/216 inch on other sheet kinds), with the margin text of the SMGS
// annex section's page of the sheet kind. No blank-paper print of its own.
//
// Ownership: as TImpLN.

#include "editor/printing/forms/uLeglN.h"
#include "editor/model/uRvWidoki.h"

class TListN16 : public TImpLN {
public:
    using TImpLN::TImpLN;
    void Done() override;

    uint16_t AtrybutyGrupy(int32_t grupa) override;
    int32_t CzcionkaGrupy(int32_t grupa) override;
    int32_t WartoscOdstepu(int32_t indeks) override;
    int32_t MarginesPrawy(int32_t) override { return (LewyMargines() + 135) % 256; }
    int32_t CzcionkaPola(int32_t grupa, int32_t nrWGr, int32_t dlugosc, TRvDokDane* dokument, int32_t& length) override;
    void DrukujNaFormularzu(TRodzajDruku sposob) override;
    bool MaDrukNaFormularzu() const override { return true; }

    TWidokCMR Widok() const;
    // The row group of a field's group: 1-5 the address boxes, 7 the rest.
    static int GrupaWiersza(int grupa);
    // The margin text: the SMGS annex section's page of the sheet kind,
    // none on the PKP sheet.
    QString TekstMarginesu() const;
    void DrukujKopie(TRvDokDane& dokument);

private:
    void Na(TRvDokDane& d, int grupa, int nr, int kolumna, int rg);
};

class TRvAppFormKreatorListCMR : public TRvAppFormKreator {
    HB_CLASS(TRvAppFormKreatorListCMR, TRvAppFormKreator)
public:
    TPrnLN* CreateForm(int formKind, std::unique_ptr<TRvDokSkoroszyt> workbook) override;
};
