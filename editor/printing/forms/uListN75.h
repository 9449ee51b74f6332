#pragma once
// The R7 train list ("R7"): its rows are the lines of group 2800, each with
// the wagon number (2805), mass (2811), tare (2812), stations (2814, 2815)
// and direction number (2816) as parts. It prints through the generic print
// structures of its kind.
//
// Ownership: as TImpLN.

#include "editor/printing/forms/uLeglN.h"
#include "editor/printing/forms/uWykazWagonow.h"

class TListN75 : public TWykazWagonow {
public:
    using TWykazWagonow::TWykazWagonow;
    void Done() override;
    void HandleEvent(tv::TEvent& event) override;
    void GetCommands(tv::TCommandSet& commands) override;
    int32_t MarginesPrawy(int32_t) override { return (LewyMargines() + 136) % 256; }

    int GrupaWierszy() const override { return 2800; }
    std::vector<int> GrupyNaglowka() const override { return {2801, 2802, 2803, 2804, 2818, 2800}; }
    int TekstPlikuSzablonu() const override { return 9181; }
    void WpiszDateImportu(const QDateTime& teraz) override;
    void WpiszWierszImportu(int wiersz, const TWierszWazenia& w, const TWynikWazenia& wynik) override;
    int64_t MasaWiersza(int wiersz, const TRvDokDane& dokument) override { return MasaPola(dokument, 2811, wiersz); }

    // Command 166: the station of the chosen direction over the focused
    // station group, or, in a row, over the row's station part the cursor
    // stands in (and the direction number behind the destination).
    void WybierzKierunek();

private:
    // Writes the station from field `od` of the group to its last field and,
    // for the destination, the direction number over 2816 likewise.
    void WpiszStacje(int grupa, int od);
};

class TRvAppFormKreatorR7 : public TRvAppFormKreator {
    HB_CLASS(TRvAppFormKreatorR7, TRvAppFormKreator)
public:
    TPrnLN* CreateForm(int formKind, std::unique_ptr<TRvDokSkoroszyt> workbook) override;
};
