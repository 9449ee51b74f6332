#pragma once
// The R27 handover list ("R27"): a row holds the wagon number (372), the
// loading mark (379), the net mass in tonnes (380) and the row mark (368).
// The rows a document takes come from the R27 row-count service (31 on
// matrix sheets).
//
// The form prints through its sheet layout (uRvDocWykazR2xPrintBD) on the
// pre-printed sheets.
//
// Ownership: as TImpLN; the row-count service reference is held from the
// first use until the form closes.

#include "editor/printing/forms/uLeglN.h"
#include "editor/printing/forms/uWykazWagonow.h"

struct IDokR27WagonyMaksIlosc;

inline constexpr uint32_t cmEdycjaAutomatyczna = 187;

class TListN74 : public TWykazWagonow {
public:
    using TWykazWagonow::TWykazWagonow;
    void Done() override;
    void HandleEvent(tv::TEvent& event) override;
    void GetCommands(tv::TCommandSet& commands) override;
    int32_t MarginesPrawy(int32_t) override { return (LewyMargines() + 136) % 256; }

    // The row-count service's value, else (negative) every line of 368.
    int WierszyNaDokument() override;
    int GrupaWierszy() const override { return 368; }
    // An imported row has its wagon number but no row mark: either makes
    // the row filled, and a blanked row loses all four.
    bool WierszPusty(const TRvDokDane& d, int wiersz) const override;
    void WyczyscWiersze(int od, int doWiersza) override;
    std::vector<int> GrupyNaglowka() const override
    {
        return {360, 361, 362, 425, 373, 374, 375, 376, 377, 378, 383, 426};
    }
    int TekstPlikuSzablonu() const override { return 9079; }
    void WpiszDateImportu(const QDateTime& teraz) override;
    void WpiszWierszImportu(int wiersz, const TWierszWazenia& w, const TWynikWazenia& wynik) override;
    int64_t MasaWiersza(int wiersz, const TRvDokDane& dokument) override { return MasaPola(dokument, 380, wiersz); }

    // The net mass of a weighing as the row shows it: right-aligned in 5
    // places with 2 decimals up to 99 t, 1 above 99 t, none above 999 t,
    // 5 blanks when not above 1 t in magnitude; and the loading mark.
    static QString TekstMasy(double tony);
    static QString ZnakLadunku(double tony);

private:
    IPtr<IDokR27WagonyMaksIlosc> FLiczbaWierszy;
};

// The R27 form with its print structures (also the CS-27 list's).
class TRvAppFormKreatorR27 : public TRvAppFormKreator {
    HB_CLASS(TRvAppFormKreatorR27, TRvAppFormKreator)
public:
    TPrnLN* CreateForm(int formKind, std::unique_ptr<TRvDokSkoroszyt> workbook) override;
};
