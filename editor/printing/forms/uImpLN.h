#pragma once
// The legacy form with weight import: command 164, when the main scale's
// kind has a reader, shows the import settings and the weighing list of the
// document kind and hands the rows the user marked to the form's writer.
// Forms without a writer of their own use the weight-import process of
// their document id.
//
// Ownership: as TPrnLN. The weighing service is the program's (service
// locator); the rows live for one import.

#include "editor/printing/forms/uPrnLN.h"

#include <bitset>
#include <memory>

class TSchenckCol;

inline constexpr uint32_t cmImportWazen = 164;

// One weighed wagon: a fixed-position row text (6-20 wagon number with "-",
// 22-27 a six-character code, 43-44 axles, 46-51 net mass in tonnes, 53-58
// load limit), the tare, the tare from the inscription, a text value and
// the consignee.
struct TWierszWazenia {
    QString Tekst;
    double Tara = 0;
    QString TaraZBelki;
    QString Wartosc;
    QString Odbiorca;
    // False when the weighed tare text was no number (Tara is 0 then).
    bool TaraJest = true;
};

// What the weighing dialog gave: the selected rows, the items to take over
// (0 wagon number, 1 axles, 2 tare, 3 load limit, 4 net mass, 5 consignee,
// 6 six-character code, 7 text value), whether the tare comes from the
// inscription, and the import template chosen (0 none).
struct TWynikWazenia {
    std::vector<TWierszWazenia> Wiersze;
    std::bitset<8> Pola;
    bool TaraZBelki = false;
    int SzablonImportu = 0;
    // The weighing list with its marks, for the document's import process
    // (shared with the dialog that read it).
    std::shared_ptr<TSchenckCol> Lista;
};

// The weighing dialog of a document kind: true when confirmed.
struct IRvWazeniaDialog : virtual IInterface {
    HB_INTERFACE_NAMED(IRvWazeniaDialog)
    virtual bool Wybierz(const QString& dokumentId, TWynikWazenia& wynik) = 0;
};

class TImpLN : public TPrnLN {
public:
    using TPrnLN::TPrnLN;
    void HandleEvent(tv::TEvent& event) override;

    // Virtual operations, in order.
    // The writer: by default the weight-import process of the document id
    // over the weighing list; "Dla formularza nie znaleziono obsługi
    // importu danych z ważenia." when the id has none.
    virtual void ImportWierszy(const TWynikWazenia& wynik);
    virtual int WierszyNaDokument() { return 1; }
    virtual int PierwszyWolnyWiersz() { return 1; }

    // The import run: the dialogs, the form's document stored, the
    // clear-note option suspended and undo steps around the writer.
    void ImportWazen();
    // The import template chosen in the dialog over the current document.
    void WstawSzablonImportu();
    int SzablonImportu() const { return FSzablonImportu; }

protected:
    // The text of the document's box, NULs as blanks, without its trailing
    // blanks; empty when the form has no such box.
    QString TekstPola(TRvDokDane& d, int grupa, int nr) const;
    // The print on a sheet 12 inches long, from the left margin of the print
    // options to 135 columns on: `kopia` prints each chosen copy, the sheet
    // fed out after it.
    void DrukujNaArkuszu12(TRodzajDruku sposob, const std::function<void(TRvDokDane& dokument)>& kopia);

private:
    int FSzablonImportu = 0;
};
