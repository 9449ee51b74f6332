#pragma once
// The older SMGS consignment note "SMGS" (one wagon per document) and its
// wagon annex "SMGS_ZAL" (up to 47 wagons per document): their prints on
// the DezadaRira, PKP and user sheets as fixed step sequences over the SMGS
// appearance sections, their prints on blank paper through a text template,
// the R5 direction choice into the station boxes and the take-over of wagon
// weighings (a note per weighed wagon, an annex row per weighed wagon).
//
// Ownership: as TImpLN.

#include "editor/printing/forms/uLeglN.h"
#include "editor/model/uRvWidoki.h"

class TListN4 : public TImpLN {
public:
    TListN4(bool reList, std::unique_ptr<TRvDokSkoroszyt> workbook, IPtr<IRvDocumentPrintStructures> printStructures);
    void Done() override;
    void HandleEvent(tv::TEvent& event) override;

    uint16_t AtrybutyGrupy(int32_t grupa) override;
    int32_t CzcionkaGrupy(int32_t grupa) override;
    int32_t WartoscOdstepu(int32_t indeks) override;
    int32_t MarginesPrawy(int32_t) override { return (LewyMargines() + 134) % 256; }
    int32_t CzcionkaPola(int32_t grupa, int32_t nrWGr, int32_t dlugosc, TRvDokDane* dokument, int32_t& length) override;
    void DrukujNaFormularzu(TRodzajDruku sposob) override;
    void DrukujNaCzystym(TRodzajDruku sposob) override;
    bool MaDrukNaFormularzu() const override { return true; }
    bool MaDrukNaCzystym() const override { return true; }
    void ImportWierszy(const TWynikWazenia& wynik) override;

    // The page of the section for the sheet kind in use: 0 DezadaRira,
    // 1 PKP, 2 blank paper, 3 user sheet.
    int Strona() const;
    TWidokSMGS Widok() const;
    // 0 CPP-8005/2/2000, 1 CHE 6-0152-31/2003, 2 5-152/09/2007.
    int Wydanie() const;
    // The DezadaRira sheet of the 2003 and 2007 editions.
    bool BD12() const;
    // The copies of one document: those of the print options, doubled on
    // the DezadaRira sheet with "Drukuj:" "1+~3~".
    int LiczbaKopii(int kopie) const;
    QString TekstMarginesu() const;

    // One document of the range: its copies (LiczbaKopii), each laid out,
    // ended by the margin text and the end of the copy, the buffer cleared.
    void PrintElem(TRvDokDane& dokument, int32_t kopie, TRodzajDruku sposob);
    // The steps of one copy (ordinal and total for the copy number).
    void DrukujKopie(TRvDokDane& dokument, int numer, int razem, TRodzajDruku sposob);
    void DrukujWagon(TRvDokDane& dokument, int wiersz);
    void DrukujStacje(TRvDokDane& dokument, int wiersz);
    void DrukujTowar(TRvDokDane& dokument, int wiersz);

private:
    bool Pole(int grupa, int nr) const { return FindElem(grupa, nr) != nullptr; }
    // The field at its column; nothing when the form has no such box or
    // the row-group rule leaves the line out.
    void Na(TRvDokDane& d, int grupa, int nr, int bd, int pkp, int user, int rg, bool zCR = true);
    void NaSep(TRvDokDane& d, int grupa, int nr, int bd, int pkp, int user, int rg, int jednostki);
    bool Drukowane(TRvDokDane& d, int grupa, int nr);
    int Wartosc(TRvDokDane& d, int grupa) const;
    void PierwszaLiniaAdresu(TRvDokDane& d, int grupa, int rg);
    void Wiersz1315(TRvDokDane& d);
    void Wiersz1316(TRvDokDane& d, int linia1316, int linia1333);
    void Margines();
    // Element counts of groups 1309 and 1310, taken when a print starts.
    int FWagony = 0;
    int FTowary = 0;
};

class TListN15 : public TImpLN {
public:
    using TImpLN::TImpLN;
    void Done() override;

    uint16_t AtrybutyGrupy(int32_t grupa) override;
    int32_t CzcionkaGrupy(int32_t grupa) override;
    int32_t WartoscOdstepu(int32_t indeks) override;
    int32_t MarginesPrawy(int32_t) override { return (LewyMargines() + 135) % 256; }
    int32_t CzcionkaPola(int32_t grupa, int32_t nrWGr, int32_t dlugosc, TRvDokDane* dokument, int32_t& length) override;
    void DrukujNaFormularzu(TRodzajDruku sposob) override;
    void DrukujNaCzystym(TRodzajDruku sposob) override;
    bool MaDrukNaFormularzu() const override { return true; }
    bool MaDrukNaCzystym() const override { return true; }
    void ImportWierszy(const TWynikWazenia& wynik) override;
    int WierszyNaDokument() override { return 47; }
    // The first wagon row whose line of group 2305 is empty; 48 when all
    // are used.
    int PierwszyWolnyWiersz() override;

    int Strona() const;
    TWidokZalSMGS Widok() const;
    // 0 the annex 13.1 edition, 1 the 2008 edition.
    int Wydanie() const;
    // The DezadaRira sheet of the 2008 edition.
    bool BD2008() const;
    QString TekstMarginesu() const;
    void DrukujKopie(TRvDokDane& dokument);
    void DrukujWiersz(TRvDokDane& dokument, int wiersz);

    // The question of text 3091 (yes, no or cancel); the information box
    // when not set.
    std::function<uint32_t()> PytanieImportu;

private:
    void Na(TRvDokDane& d, int grupa, int nr, int kolumna, int rg);
    void Masa(TRvDokDane& d, int grupa, int nr, int kolumna);
};

// Right-aligned in 7 places with "." between the thousands; the plain
// digits when the separators do not fit.
QString MasaZKropkami(qlonglong v);

// The "SMGS" and "SMGS_ZAL" creators.
class TRvAppFormKreatorListSMGS : public TRvAppFormKreator {
    HB_CLASS(TRvAppFormKreatorListSMGS, TRvAppFormKreator)
public:
    TPrnLN* CreateForm(int formKind, std::unique_ptr<TRvDokSkoroszyt> workbook) override;
};

class TRvAppFormKreatorListSMGSZalacznik : public TRvAppFormKreator {
    HB_CLASS(TRvAppFormKreatorListSMGSZalacznik, TRvAppFormKreator)
public:
    TPrnLN* CreateForm(int formKind, std::unique_ptr<TRvDokSkoroszyt> workbook) override;
};
