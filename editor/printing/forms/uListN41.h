#pragma once
// The SMGS consignment note of the 2015 edition, "SMGS2015" (TListN41), its
// wagon annex "SMGS2015_Zal" (TListN17: 16 wagon rows a printed page, pages
// while they hold rows, up to the seven that 99 rows fill) and its annex of
// intermodal units "SMGS2015_ZalUTI" (TListN18). The note takes the R5
// direction into its station boxes, runs its automatic edit after F10 and
// gives SAD items like the older SMGS note; each takes weighings.
//
// Ownership: as TImpLN. The appearance sections are the program
// parameters'; views over them are made per use.

#include "editor/model/uRvWidoki.h"
#include "editor/printing/forms/uLeglN.h"
#include "editor/printing/forms/uRvInterimSheets.h"

class TListN41 : public TImpLN {
public:
    using TImpLN::TImpLN;
    void Done() override;
    void HandleEvent(tv::TEvent& event) override;
    void PobierzDaneSAD(TSADDial& dial, int rodzaj) override;
    int32_t MarginesPrawy(int32_t) override { return (LewyMargines() + 136) % 256; }
    void ImportWierszy(const TWynikWazenia& wynik) override;
};

// The weighing import of both annexes: rows of group `GrupaWierszy`, the
// groups cleared when the import starts over, the columns written.
class TZalacznikSMGS2015 : public TImpLN {
public:
    using TImpLN::TImpLN;
    void Done() override;
    void GetCommands(tv::TCommandSet& commands) override;
    int32_t MarginesPrawy(int32_t) override { return (LewyMargines() + 184) % 256; }
    void ImportWierszy(const TWynikWazenia& wynik) override;
    int WierszyNaDokument() override { return GroupElemCount(GrupaWierszy()); }
    int PierwszyWolnyWiersz() override { return PierwszaWolnaLinia(GrupaWierszy()); }

    virtual int GrupaWierszy() const = 0;
    virtual std::vector<int> GrupyCzyszczone() const = 0;
    // Column 4 (the net mass) is taken.
    virtual bool ZMasa() const = 0;
    // The import question (text 3091): the command it ended with (tests
    // replace it).
    std::function<uint32_t()> PytanieImportu;

private:
    void WpiszWiersz(int wiersz, const TWierszWazenia& w, const TWynikWazenia& wynik);
    void Wyczysc();
};

class TListN17 : public TZalacznikSMGS2015 {
public:
    using TZalacznikSMGS2015::TZalacznikSMGS2015;
    static constexpr int WierszyNaStrone = 16;
    static constexpr int Strony = 7;
    uint16_t AtrybutyGrupy(int32_t grupa) override;
    int32_t CzcionkaGrupy(int32_t grupa) override;
    int32_t CzcionkaPola(int32_t grupa, int32_t nrWGr, int32_t dlugosc, TRvDokDane* dokument, int32_t& length) override;
    int32_t WartoscOdstepu(int32_t indeks) override;
    void DrukujNaFormularzu(TRodzajDruku sposob) override;
    bool MaDrukNaFormularzu() const override { return true; }
    int GrupaWierszy() const override { return 2310; }
    std::vector<int> GrupyCzyszczone() const override { return {2310, 2311}; }
    bool ZMasa() const override { return true; }

    TWidokSMGS2015Annex Widok() const;
    // Page p (from 0) of the document: rows 16p+1 to 16p+16 of 2310 or 2311 hold text.
    bool StronaWypelniona(TRvDokDane& dokument, int strona);
};

class TListN18 : public TZalacznikSMGS2015 {
public:
    using TZalacznikSMGS2015::TZalacznikSMGS2015;
    int GrupaWierszy() const override { return 2353; }
    std::vector<int> GrupyCzyszczone() const override { return {2353}; }
    bool ZMasa() const override { return false; }
};

class TRvAppFormKreatorListSMGS2015 : public TRvAppFormKreator {
    HB_CLASS(TRvAppFormKreatorListSMGS2015, TRvAppFormKreator)
public:
    TPrnLN* CreateForm(int formKind, std::unique_ptr<TRvDokSkoroszyt> workbook) override;
    // The number of full wagon-box lines, field (1351, 1), takes 0 up to
    // the number of the box's lines (group 1309).
    void PrepareControls(TPrnLN* form, TRvDokSkoroszyt* workbook) override;
};

class TRvAppFormKreatorListSMGS2015Zalacznik : public TRvAppFormKreator {
    HB_CLASS(TRvAppFormKreatorListSMGS2015Zalacznik, TRvAppFormKreator)
public:
    TPrnLN* CreateForm(int formKind, std::unique_ptr<TRvDokSkoroszyt> workbook) override;
    // A wagon line moves its second line (group 2311) with it.
    void PrepareControls(TPrnLN* form, TRvDokSkoroszyt* workbook) override;
};

class TRvAppFormKreatorListSMGS2015ZalacznikUTI : public TRvAppFormKreator {
    HB_CLASS(TRvAppFormKreatorListSMGS2015ZalacznikUTI, TRvAppFormKreator)
public:
    TPrnLN* CreateForm(int formKind, std::unique_ptr<TRvDokSkoroszyt> workbook) override;
};
