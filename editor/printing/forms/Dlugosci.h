#pragma once
// The wagon-lengths table: ranges of the seven-digit key of a wagon number
// (digits 5 to 11) with the wagon's length and a type description, read
// from the installation's scrambled file.
//
// Ownership: TDlugosci owns its entries unless made as a view (Owns false),
// which lists entries of another table that outlives it.

#include "framework/HbClasses.h"

#include <QString>
#include <memory>
#include <vector>

struct TDlugosc {
    QString ZakresOd;  // 7 characters, the first key of the range
    QString ZakresDo;  // 7 characters, the last key
    int Dlugosc = 0;   // as stored in the file
    QString Typ;

    // Character-code comparison of the key with both ends.
    bool Pasuje(const QString& AKlucz) const { return ZakresOd <= AKlucz && AKlucz <= ZakresDo; }
    bool JedenNumer() const { return ZakresOd == ZakresDo; }
};

class TDlugosci {
public:
    explicit TDlugosci(bool AOwns = true) : FOwns(AOwns) {}
    ~TDlugosci() { Clear(); }
    TDlugosci(const TDlugosci&) = delete;
    TDlugosci& operator=(const TDlugosci&) = delete;

    int Count() const { return int(FItems.size()); }
    TDlugosc* Items(int AIndex) const { return FItems.at(size_t(AIndex)); }
    // Takes AItem when the list owns its entries.
    void Add(TDlugosc* AItem) { FItems.push_back(AItem); }
    void Clear();

private:
    bool FOwns;
    std::vector<TDlugosc*> FItems;
};

// The lenient reading of a stored length: everything but digits and the
// decimal separator dropped, a leading minus kept, no digits 0, truncated.
int DlugoscZTekstu(const QString& AText);

class TWagonyDlugosci : public THbPersistent {
    HB_CLASS(TWagonyDlugosci, THbPersistent)
public:
    explicit TWagonyDlugosci(bool AOwns = true) : FLista(AOwns) {}
    TDlugosci& Lista() { return FLista; }
    const TDlugosci& Lista() const { return FLista; }
    // Records of a length byte N, N scrambled bytes (ANSI code page) and two
    // skipped bytes, until the end of the file. A missing file raises
    // EFOpenError; a record cut short raises EReadError and ends the load.
    void LoadFromFile(const QString& AFileName);

private:
    TDlugosci FLista;
};
