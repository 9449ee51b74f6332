#pragma once
// The SAD form window: it prints the declaration on the DezadaRira and user
// sheets by its own 62-row layout over the SAD appearance section, and it
// builds SAD documents from the items of the SAD generation dialog, one SAD
// per run of items with the same goods, consignor and consignee, with their
// wagon numbers five to a line under the goods and the summed masses. The
// SAD notepad file of older versions gives the chosen entry's fields to
// every new SAD.
//
// Ownership: as TLeglN. The pattern documents live for one generation.

#include "editor/model/uRvWidoki.h"
#include "editor/printing/forms/uLeglN.h"

#include <memory>

class TDaneGenItem;

// The groups of the SAD the generation writes.
enum : int {
    sadNadawca1 = 2100,
    sadOdbiorca1 = 2102,
    sadNadawca = 2218,
    sadOdbiorca = 2219,
    sadTowar = 2157,
    sadBrutto = 2163,
    sadNetto = 2164
};

class TListN5 : public TLeglN {
public:
    using TLeglN::TLeglN;
    void GetCommands(tv::TCommandSet& commands) override;
    void GenerujSAD(TSADDial& dial) override;
    // The first line of the consignor (consignee) continues in the box of
    // its further lines.
    int32_t GrupaDalszychLinii(int32_t grupa) override { return grupa == 2100 ? 2218 : grupa == 2102 ? 2219 : grupa; }

    // ---- print
    uint16_t AtrybutyGrupy(int32_t grupa) override;
    int32_t CzcionkaGrupy(int32_t grupa) override;
    // With "Formularz domyślny do drukowania" the print uses the user sheet;
    // the sheet kind in use is given back afterwards, also on failure.
    void Drukuj(TRodzajDruku sposob) override;
    int32_t CzcionkaPola(int32_t grupa, int32_t nrWGr, int32_t dlugosc, TRvDokDane* dokument, int32_t& length) override;
    int32_t WartoscOdstepu(int32_t indeks) override;
    int32_t MarginesPrawy(int32_t) override { return (LewyMargines() + 135) % 256; }
    void DrukujNaFormularzu(TRodzajDruku sposob) override;
    bool MaDrukNaFormularzu() const override { return true; }
    // Through the blank-paper template (text 9064 in the masks folder);
    // text 3033 when it can't be read.
    void DrukujNaCzystym(TRodzajDruku sposob) override;
    bool MaDrukNaCzystym() const override { return true; }
    // The row group (1-12) of a field group.
    static int GrupaWierszy(int grupa);
    // The page of the section for the sheet kind in use: 1 DezadaRira, 2
    // clean sheet, 4 user sheet (also for PKP).
    int Zakladka() const;
    TWidokSAD Widok() const;
    QString TekstMarginesu() const;

    // A line of wagon numbers holds fewer characters than this.
    static constexpr int DlugoscLinii = 76;
    static constexpr int MaksLinii = 9;
    // "1234-5678901-2 " of a wagon number with or without its dashes.
    static QString NumerNaSAD(const QString& numer);
    // With thousands separators up to 9 digits (a no-break separator of the
    // format settings becomes a blank), else plain digits.
    static QString SumaNaSAD(int64_t suma);

private:
    // The chosen entry of the pattern file (1-based), or none.
    void WczytajWzor(int wpis);
    void NastSAD(const TDaneGenItem& item, TSADDial& dial);
    void WpiszNumeryWag();
    void WpiszMasy();
    // Another wagon-number line; false when none may be taken.
    bool SpytajOLinie();
    bool DopiszWagon(const QString& tekst);
    void Wpisz(int group, int nr, const QString& text);
    void DrukujKopie(TRvDokDane& dokument);

    std::unique_ptr<TAbstractDocumentsList> FWzor;
    int FWzorIndeks = -1;
    const TDaneGenItem* FTowarSAD = nullptr;
    bool FOtwarty = false;
    bool FZapytano = false;
    bool FPrzeniesTowar = false;
    int FL = 0;
    int FF = 0;
    QStringList FLinie;
    int64_t FSumaBrutto = 0;
    int64_t FSumaNetto = 0;
};

class TRvAppFormKreatorListSAD : public TRvAppFormKreator {
    HB_CLASS(TRvAppFormKreatorListSAD, TRvAppFormKreator)
public:
    TPrnLN* CreateForm(int formKind, std::unique_ptr<TRvDokSkoroszyt> workbook) override;
};

// The creators of the SAD and SAD Bis forms registered under "SAD" and
// "SADBis"; the caller keeps them.
std::vector<IPtr<TRvAppFormRegister>> RegisterRvListSAD();
