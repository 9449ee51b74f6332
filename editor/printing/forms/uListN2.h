#pragma once
// The wagon list annexed to an LP note, "LP_ZAL": 55 wagon rows a document
// printed over two pages of the pre-printed sheet with the sum text under
// the rows, and the mechanics the annex kinds share: the sheet number "XY"
// (X sheets in the set, Y this one), weighings taken over into rows with as
// many documents as they need, the sums and the margin text.
//
// Ownership: as TImpLN. The appearance section is the program parameters';
// views over it are made per use.

#include "editor/model/uRvWidoki.h"
#include "editor/printing/forms/uLeglN.h"

// Options of a pre-printed tab.
enum : uint16_t {
    zoJednaStrona = 1 << 0,
    zoLewaStrona = 1 << 1,
    zoSumaTary = 1 << 2,
    zoSumaOsi = 1 << 3,
    zoSumaNetto = 1 << 4,
    zoNumeryPozycji = 1 << 5,
    zoSumaLiczbyPrzyb = 1 << 6,
    zoSumaMasyPrzyb = 1 << 7,
    zoSumaGranicy = 1 << 8,
};

// The sheet number "XY" of an annex: X sheets of the set (0: no numbering),
// Y this sheet's ordinal.
struct TNumerArkusza {
    int X = 0;
    int Y = 1;
    bool Numerowany() const { return X > 0; }
    QString Tekst() const { return QString::number(X * 10 + Y); }
    static TNumerArkusza Czytaj(const QString& tekst);
};

// The sums of one printed document.
struct TSumyZal {
    int Wagony = 0;
    int64_t Tara = 0;
    int64_t Granica = 0;  // kg
    int64_t Osie = 0;
    int64_t Netto = 0;
    int64_t PrzyboryLiczba = 0;
    int64_t PrzyboryMasa = 0;
};

// "12345" -> "12 345": the ",0" number format of the sum texts.
QString RvTysiace(int64_t v);

// The weight import shared by the annexes: the form type names its groups
// and limits; the import asks (text 3091), fills rows, moves documents on
// and keeps the sheet number.
class TZalacznik : public TImpLN {
public:
    using TImpLN::TImpLN;
    void ImportWierszy(const TWynikWazenia& wynik) override;
    int PierwszyWolnyWiersz() override;

    // ---- what a form type gives
    // The sheet-number field, the group of the row presence and the wagon
    // number (first free row), and the row code remembered between imports.
    virtual int GrupaNumeruArkusza() const = 0;
    virtual int GrupaObecnosci() const = 0;
    virtual int GrupaNumeruWagonu() const = 0;
    virtual int GrupaKodu() const = 0;
    virtual std::vector<int> GrupyWierszy() const = 0;
    // How many rows one import may write into a document.
    virtual int LimitImportu() = 0;
    virtual void WpiszWiersz(int wiersz, const TWierszWazenia& w, const TWynikWazenia& wynik, const QString& kod) = 0;

    TNumerArkusza NumerArkusza();
    void WpiszNumerArkusza(const TNumerArkusza& n);
    void WyczyscWiersze();

    // The import question: the command it ended with (tests replace it).
    std::function<uint32_t()> PytanieImportu;

protected:
    QString Pole(const TRvDokDane& d, int grupa, int nr) const;
    bool JestPole(int grupa, int nr) const { return FindElem(grupa, nr) != nullptr; }
    // The text of the current tab's margin, or the information line in test
    // prints; at `kolumna` (or where the head stands when negative), cut to
    // end before the right margin of the sheet.
    void DrukujTekstMarginesu(const QString& tekst, int kolumna);
};

class TListN2 : public TZalacznik {
public:
    TListN2(bool reList, std::unique_ptr<TRvDokSkoroszyt> workbook, IPtr<IRvDocumentPrintStructures> printStructures);
    void Done() override;
    void GetCommands(tv::TCommandSet& commands) override;

    uint16_t AtrybutyGrupy(int32_t grupa) override;
    int32_t CzcionkaGrupy(int32_t grupa) override;
    int32_t WartoscOdstepu(int32_t indeks) override;
    int32_t MarginesPrawy(int32_t) override;
    int32_t CzcionkaPola(int32_t grupa, int32_t nrWGr, int32_t dlugosc, TRvDokDane* dokument, int32_t& length) override;
    bool PoleNaCzystym(int element) override;
    void DrukujNaFormularzu(TRodzajDruku sposob) override;
    bool MaDrukNaFormularzu() const override { return true; }
    // Template 9059 in the masks folder.
    void DrukujNaCzystym(TRodzajDruku sposob) override;
    bool MaDrukNaCzystym() const override { return true; }
    int WierszyNaDokument() override { return 55; }

    int GrupaNumeruArkusza() const override { return 1105; }
    int GrupaObecnosci() const override { return 1100; }
    int GrupaNumeruWagonu() const override { return 1121; }
    int GrupaKodu() const override { return 1125; }
    std::vector<int> GrupyWierszy() const override;
    int LimitImportu() override;
    void WpiszWiersz(int wiersz, const TWierszWazenia& w, const TWynikWazenia& wynik, const QString& kod) override;

    // The tab of the sheet kind in use: 1 DezadaRira, 2 PKP, 3 blank paper,
    // 4 user form.
    int Zakladka() const;
    TWidokZal Widok() const;
    uint16_t Opcje() const;
    // Rows on page 1 and 2 of the tab in use (blank paper: DezadaRira's).
    int LinieStrony(int strona) const;
    QString TekstMarginesu() const;

    // A row is filled when its presence box or its wagon number holds text.
    bool WierszWypelniony(const TRvDokDane& d, int wiersz) const;
    // The row counts into the sums (its wagon number qualifies).
    bool WierszLiczony(const TRvDokDane& d, int wiersz, bool zNumerami) const;
    void DodajDoSum(const TRvDokDane& d, int wiersz, bool zNumerami);
    // The sum text of the sums so far; empty when no sum is chosen.
    QString TekstSumy(bool strona1) const;
    const TSumyZal& Sumy() const { return FSumy; }

    void DrukujDokument(TRvDokDane& d, int numer, int razem, bool numery);
    void DrukujGlowe(TRvDokDane& d, int numer, int razem, bool numery);
    void DrukujWiersz(TRvDokDane& d, int wiersz);
    void DrukujWierszZNumerami(TRvDokDane& d, int wiersz);

private:
    bool PrawaCzesc();
    bool ZNumerami() const;
    void Na(TRvDokDane& d, int grupa, int nr, int bd, int pkp, int user, int rg);
    void NaSep(TRvDokDane& d, int grupa, int nr, int bd, int pkp, int user, int rg, int sepCzcionka);
    // Prints the sum text at its column; its column and length are kept.
    void DrukujSume(bool strona1, bool naKoncu);
    // The margin text's column after the sum text just printed, and without
    // one (-1: where the head stands).
    int MarginesPoSumie();
    int MarginesBezSumy();

    TSumyZal FSumy;
    int FKolumnaSumy = 16;
    int FDlugoscSumy = 0;
};

// The creator of the LP_ZAL form.
class TRvAppFormKreatorListPolskiZalacznik : public TRvAppFormKreator {
    HB_CLASS(TRvAppFormKreatorListPolskiZalacznik, TRvAppFormKreator)
public:
    TPrnLN* CreateForm(int formKind, std::unique_ptr<TRvDokSkoroszyt> workbook) override;
};
