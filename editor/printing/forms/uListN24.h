#pragma once
// The CTL wagon list ("CTL_ZAL"): its rows are the fields of group 3006
// (3007 the wagon number with its parts 3008-3011), printed in blocks of
// five on one pre-printed layout for the DezadaRira, PKP and user sheets,
// with the summary boxes the CTL tab's options choose; template 9148 on
// blank paper; weighings taken into rows as the annexes take them.
//
// Ownership: as TImpLN. The appearance section is the program parameters';
// views over it are made per use.

#include "editor/model/uRvWidoki.h"
#include "editor/printing/forms/uListN2.h"

// Options of the CTL tab: the summary boxes printed.
enum : uint16_t {
    czoSumaTary = 1 << 0,
    czoSumaOsi = 1 << 1,
    czoSumaNetto = 1 << 2,
    czoSumaBrutto = 1 << 3,
};

class TListN24 : public TZalacznik {
public:
    using TZalacznik::TZalacznik;
    void Done() override;
    void GetCommands(tv::TCommandSet& commands) override;

    uint16_t AtrybutyGrupy(int32_t grupa) override;
    int32_t CzcionkaGrupy(int32_t grupa) override;
    int32_t WartoscOdstepu(int32_t indeks) override;
    int32_t MarginesPrawy(int32_t) override;
    void DrukujNaFormularzu(TRodzajDruku sposob) override;
    bool MaDrukNaFormularzu() const override { return true; }
    // Template 9148 in the masks folder.
    void DrukujNaCzystym(TRodzajDruku sposob) override;
    bool MaDrukNaCzystym() const override { return true; }

    int WierszyNaDokument() override { return GroupElemCount(3006); }
    // The row after the last filled wagon number, 0 when none is.
    int PierwszyWolnyWiersz() override;
    int GrupaNumeruArkusza() const override { return 0; }
    int GrupaObecnosci() const override { return 3006; }
    int GrupaNumeruWagonu() const override { return 3007; }
    int GrupaKodu() const override { return 3015; }
    std::vector<int> GrupyWierszy() const override;
    int LimitImportu() override { return WierszyNaDokument(); }
    void WpiszWiersz(int wiersz, const TWierszWazenia& w, const TWynikWazenia& wynik, const QString& kod) override;

    TWidokCTLZal Widok() const;
    void DrukujDokument(TRvDokDane& d);

private:
    void Na(TRvDokDane& d, int grupa, int nr, int kolumna, int rg);
    void NaSep(TRvDokDane& d, int grupa, int nr, int kolumna, int rg, int sepCzcionka);
};

class TRvAppFormKreatorListCTLZalacznik : public TRvAppFormKreator {
    HB_CLASS(TRvAppFormKreatorListCTLZalacznik, TRvAppFormKreator)
public:
    TPrnLN* CreateForm(int formKind, std::unique_ptr<TRvDokSkoroszyt> workbook) override;
};
