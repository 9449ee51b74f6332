#pragma once
// The SAD form window: besides editing, it builds SAD documents from the
// items of the SAD generation dialog, one SAD per run of items with the
// same goods, consignor and consignee, with their wagon numbers five to a
// line under the goods and the summed masses. The SAD notepad file of older
// versions gives the chosen entry's fields to every new SAD.
//
// Ownership: as TListNotN. The pattern documents live for one generation.

#include "editor/app/notepads/uLNotN.h"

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

class TListN5 : public TListNotN {
public:
    using TListNotN::TListNotN;
    void GetCommands(tv::TCommandSet& commands) override;
    void GenerujSAD(TSADDial& dial) override;

    // A line of wagon numbers holds fewer characters than this.
    static constexpr int DlugoscLinii = 76;
    static constexpr int MaksLinii = 9;
    // "1234-5678901-2 " of a wagon number with or without its dashes.
    static QString NumerNaSAD(const QString& numer);
    // With thousands separators up to 9 digits, else plain digits.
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

// The SAD form for the document id "SAD".
void RegisterRvAppSAD();
