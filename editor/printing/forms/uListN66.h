#pragma once
// The wagon lists of the CIM notes: "WCIM_2006", the wagon list of the CIM
// 2006 note (TListN66), printed through its sheet engine on the pre-printed
// sheets and through a text template on blank paper, the wagon number in
// the format the sheet kind's page chooses; and "WCIM_2000", the CIM 2000
// wagon list of the carrier ČD Cargo (TListN61), laid out wholly by its
// print structures. Both give one SAD item per used wagon row and take the
// R5 direction into their station boxes.
//
// Ownership: as TImpLN. The appearance sections are the program
// parameters'; views over them are made per use.

#include "editor/model/uRvWidoki.h"
#include "editor/printing/forms/uLeglN.h"

// What the two wagon lists share (45 wagon rows a document; the CIM 2000
// list takes as many as its structure holds).
class TWykazWagonowCIM : public TImpLN {
public:
    using TImpLN::TImpLN;
    static constexpr int Wiersze = 45;
    void Done() override;
    void HandleEvent(tv::TEvent& event) override;
    void GetCommands(tv::TCommandSet& commands) override;
    void PobierzDaneSAD(TSADDial& dial, int rodzaj) override;
    int32_t MarginesPrawy(int32_t) override { return (LewyMargines() + 136) % 256; }
    int WierszyNaDokument() override { return Wiersze; }
    // The first row whose field in 1406 is empty (one past the last row when
    // all are used).
    int PierwszyWolnyWiersz() override;

    QString Pole(const TRvDokDane& d, int grupa, int nr) const;
};

class TListN66 : public TWykazWagonowCIM {
public:
    using TWykazWagonowCIM::TWykazWagonowCIM;
    bool PozycjonujGore() override { return true; }
    // The wagon number in the fields of the sheet kind's format only.
    bool PoleNaCzystym(int element) override;
    int32_t WartoscOdstepu(int32_t indeks) override;
    void DrukujNaFormularzu(TRodzajDruku sposob) override;
    bool MaDrukNaFormularzu() const override { return true; }
    // Through the template of text 9174 in the masks folder.
    void DrukujNaCzystym(TRodzajDruku sposob) override;
    bool MaDrukNaCzystym() const override { return true; }

    TWidokZalCIM2k6 Widok() const;
    // The wagon-number format of the sheet kind in use: 0 parts 2-2-7-1,
    // 1 parts 4-3-4-1, 2 the number whole.
    int FormatNumeru() const;
    // Whether a field group prints with that format.
    static bool GrupaWFormacie(int grupa, int format);
    // Copies of one print: doubled on DezadaRira with "Format 1+4*".
    int Kopie(int kopie) const;
    QString TekstMarginesu() const;

private:
    void DrukujMarginesCIM();
};

class TListN61 : public TWykazWagonowCIM {
public:
    using TWykazWagonowCIM::TWykazWagonowCIM;
    // Every row of the structure: its print names the rows past two pages.
    int WierszyNaDokument() override { return GroupElemCount(1406); }
};

// The creators with their print structures: TRvAppFormKreatorListCIM2006Annex
// (uRvDocCIM2006Factories) and TRvAppFormKreatorListCIM2000Annex
// (uRvDocCIM2000Factories).
