#pragma once
// The wagon lists R7 and R27: weighings taken over into the rows of the
// list, a document's header copied from the import template chosen in the
// weighing dialog (through a hidden form of the same kind), today's date
// and time written into the header, the rows behind the last one written
// blanked. Each list type names its groups.
//
// Ownership: as TImpLN. The hidden template form lives for one import and
// is freed by it.

#include "editor/printing/forms/uImpLN.h"

#include <QDateTime>

class TListN;

class TWykazWagonow : public TImpLN {
public:
    using TImpLN::TImpLN;
    void ImportWierszy(const TWynikWazenia& wynik) override;
    int WierszyNaDokument() override;
    // The first empty row (rows + 1 when all are filled).
    int PierwszyWolnyWiersz() override;

    // ---- what a list type gives
    // The row group: one field per row.
    virtual int GrupaWierszy() const = 0;
    // A row is empty when its field of the row group is.
    virtual bool WierszPusty(const TRvDokDane& d, int wiersz) const;
    // Blanks rows od..do (the row group's fields).
    virtual void WyczyscWiersze(int od, int doWiersza);
    // The header groups copied from the import template at row 1.
    virtual std::vector<int> GrupyNaglowka() const = 0;
    // The resource text naming the import template file in the masks folder.
    virtual int TekstPlikuSzablonu() const = 0;
    virtual void WpiszDateImportu(const QDateTime& teraz) = 0;
    virtual void WpiszWierszImportu(int wiersz, const TWierszWazenia& w, const TWynikWazenia& wynik) = 0;
    // The mass of a row in kg.
    virtual int64_t MasaWiersza(int wiersz, const TRvDokDane& dokument) = 0;

    // Tests replace these: the import question (the command it ended
    // with), the current time and the making of the hidden form that holds
    // the import template (the caller frees it).
    std::function<uint32_t()> PytanieImportu;
    std::function<QDateTime()> Teraz;
    std::function<TListN*()> FormaSzablonu;

protected:
    QString Pole(const TRvDokDane& d, int grupa, int nr) const;
    bool JestPole(int grupa, int nr) const { return FindElem(grupa, nr) != nullptr; }
    // Characters od.. (1-based) of the weighing's row text.
    static QString Fragment(const TWierszWazenia& w, int od, int ile) { return w.Tekst.mid(od - 1, ile); }
    // A row's mass: the field's number in tonnes × 1000, rounded (an empty
    // field gives -2000, a text that is no number -1000).
    int64_t MasaPola(const TRvDokDane& d, int grupa, int wiersz) const;

private:
    // The hidden form holding the chosen import template, or none when no
    // template was chosen or its file is missing.
    TListN* FormaZSzablonem();
    void KopiujNaglowek(TListN& szablon);
};
