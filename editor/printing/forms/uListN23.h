#pragma once
// The LP wagon list in its 2002 layout, "LP_ZAL2002": up to 70 wagon rows
// over up to five pages of the pre-printed sheet with a goods line under
// each wagon, page sums, and the choice of the pages to print. Shares the
// annex mechanics of LP_ZAL (sheet number, weight import, sum text, margin
// text).
//
// Ownership: as TImpLN.

#include "editor/printing/forms/uListN2.h"

#include <bitset>

// Status bits of a pre-printed tab.
enum : uint16_t {
    z2WyborStron = 1 << 0,
    z2SumaTary = 1 << 1,
    z2SumaOsi = 1 << 2,
    z2SumaNetto = 1 << 3,
    z2SumaLiczbyPrzyb = 1 << 4,
    z2SumaMasyPrzyb = 1 << 5,
    z2SumaGranicy = 1 << 6,
    z2PozycjaTowaru = 1 << 7,
};

class TListN23 : public TZalacznik {
public:
    TListN23(bool reList, std::unique_ptr<TRvDokSkoroszyt> workbook, IPtr<IRvDocumentPrintStructures> printStructures);
    void Done() override;
    void GetCommands(tv::TCommandSet& commands) override;

    uint16_t AtrybutyGrupy(int32_t grupa) override;
    int32_t CzcionkaGrupy(int32_t grupa) override;
    int32_t WartoscOdstepu(int32_t indeks) override;
    int32_t MarginesPrawy(int32_t) override { return (LewyMargines() + 189) % 256; }
    // Printable widths: on PKP 2401 5, 2443 and 2454 20 characters; with
    // goods lines 2447 103 on PKP, 2449 7, 2450 6 and 2454 27 (not on the
    // graphic sheet), 2456 not printed.
    int32_t CzcionkaPola(int32_t grupa, int32_t nrWGr, int32_t dlugosc, TRvDokDane* dokument, int32_t& length) override;
    // The document's rows carry goods lines (2447-2454) in place of 2404
    // when 2455 holds a number above 0.
    bool LinieTowarow(const TRvDokDane* d) const;
    bool PoleNaCzystym(int element) override;
    // The page choice first (when asked for), then the common print.
    void Drukuj(TRodzajDruku sposob) override;
    void DrukujNaFormularzu(TRodzajDruku sposob) override;
    bool MaDrukNaFormularzu() const override { return true; }
    // Template 9087; a sheet ends after template lines 52, 100 and 148.
    void DrukujNaCzystym(TRodzajDruku sposob) override;
    bool MaDrukNaCzystym() const override { return true; }
    int WierszyNaDokument() override { return RodzajWydruku() == raUser ? 30 : 70; }
    int PierwszyWolnyWiersz() override;

    int GrupaNumeruArkusza() const override { return 2400; }
    int GrupaObecnosci() const override { return 2426; }
    int GrupaNumeruWagonu() const override { return 2426; }
    int GrupaKodu() const override { return 2434; }
    std::vector<int> GrupyWierszy() const override;
    int LimitImportu() override { return WierszyNaDokument(); }
    void WpiszWiersz(int wiersz, const TWierszWazenia& w, const TWynikWazenia& wynik, const QString& kod) override;

    int Zakladka() const;
    TWidokZal2002 Widok() const;
    uint16_t Status() const;
    QString TekstMarginesu() const;
    // Rows on page k (1..5) of the sheet kind in use.
    int LiniePage(int k) const;
    // The page (1..5) whose last row is `wiersz`, else 0.
    int KoniecStrony(int wiersz) const;

    // The load limit in kg: below 1000 the value is tonnes.
    static int64_t GranicaKg(const QString& tekst);
    QString TekstSumy(const QString& etykieta) const;
    const TSumyZal& Sumy() const { return FSumy; }

    // The page choice: the pages chosen (bit k-1 page k), or none when
    // cancelled (tests replace it).
    std::function<std::optional<std::bitset<5>>()> WyborStronDialog;

private:
    bool Wypelniony(const TRvDokDane& d, int wiersz) const;
    void Na(TRvDokDane& d, int grupa, int nr, int bd, int pkp, int user, int rg);
    void NaSep(TRvDokDane& d, int grupa, int nr, int bd, int pkp, int user, int rg);
    void DrukujDokument(TRvDokDane& d, int numer, int razem);
    void DrukujGlowe(TRvDokDane& d, int numer, int razem);
    void DrukujWiersz(TRvDokDane& d, int wiersz);
    void DodajDoSum(const TRvDokDane& d, int wiersz);
    // Sends the queued page to the print manager, or drops it when the page
    // was not chosen.
    void ZakonczStrone(int strona);
    void DrukujSume(const QString& etykieta, int kolumna);

    TSumyZal FSumy;
    int FKolumnaSumy = 10;
    int FDlugoscSumy = 0;
    std::optional<std::bitset<5>> FStrony;
};

// "Wybór stron do druku": pages 1-5, all chosen at the start; none when
// cancelled.
std::optional<std::bitset<5>> RvWyborStron();

// The creator of the LP_ZAL2002 form (over the generic print structures).
class TRvAppFormKreatorListPolskiZalacznik2002 : public TRvAppFormKreator {
    HB_CLASS(TRvAppFormKreatorListPolskiZalacznik2002, TRvAppFormKreator)
public:
    TPrnLN* CreateForm(int formKind, std::unique_ptr<TRvDokSkoroszyt> workbook) override;
    // A wagon line moves its line of group 2404 with it.
    void PrepareControls(TPrnLN* form, TRvDokSkoroszyt* workbook) override;
};
