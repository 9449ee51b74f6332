#pragma once
// The SAD generation from consignment-note data: the general-data item a
// note form gives per wagon (masses, station, consignor, consignee and the
// goods description word-wrapped into its lines), and the dialog
// "Generowanie formularza SAD" in which the user picks the wagons, what is
// carried over and how the gross mass is formed.
//
// Ownership: the dialog owns its items (added with DodajPozycje) and its
// views; the items live as long as the dialog. The item list's data object
// is reference counted and held by the list box and the dialog.

#include "textui/Dialogs.h"

#include <QString>
#include <memory>
#include <vector>

namespace tv {
class TCheckBoxes;
class TRadioButtons;
class TNumInputLine;
class TCheckMarkListBox;
class TListBoxIntf;
}  // namespace tv

inline constexpr uint32_t cmSADZaznacz = 3414;
inline constexpr uint32_t cmSADOdznacz = 3413;
inline constexpr uint32_t cmSADPomoc = 9;
inline constexpr uint16_t hcSADDial = 7029;

// The gross-mass rule of an item.
enum : uint16_t { sadBruttoTaraNetto = 0, sadBruttoNettoOpak = 1 };

// The general data of one wagon. Masses are whole numbers right-aligned in
// 7 characters.
class TSADGenerateRec {
public:
    static constexpr int LiniiAdresu = 5;

    TSADGenerateRec();
    virtual ~TSADGenerateRec() = default;

    QString NumerWagonu;
    QString Tara;
    QString Netto;
    QString MasaOpakowania;
    QString Brutto;
    QString Stacja;
    QString Stacja2;
    QString Nadawca;
    QString Odbiorca;

    // Address lines 2-6 of consignor and consignee (index 1-5); an index
    // outside reads empty and is ignored on write.
    QString OdbiorcaLinia(int n) const;
    QString NadawcaLinia(int n) const;
    int LiczbaLiniiNadawcy() const { return LiniiAdresu; }
    int LiczbaLiniiOdbiorcy() const { return LiniiAdresu; }
    void UstawOdbiorcaLinia(int n, const QString& text);
    void UstawNadawcaLinia(int n, const QString& text);

    uint16_t TrybBrutto() const { return FTrybBrutto; }
    // Stores the rule and recomputes the gross mass.
    void UstawTrybBrutto(uint16_t tryb);
    void SetMasaOpakowania(int masa);
    // Rule 1: net + packaging, rule 0: net + tare (a text that is no number
    // counts 0).
    void PrzeliczBrutto();

protected:
    uint16_t FTrybBrutto = sadBruttoTaraNetto;
    QString FNadawcaLinie[LiniiAdresu];
    QString FOdbiorcaLinie[LiniiAdresu];
};

// An item with its goods description: 11 lines, the first two of at most
// 66 characters, the others of at most 75.
class TDaneGenItem : public TSADGenerateRec {
public:
    static constexpr int LiniiTowaru = 11;

    // Word-wraps the text (runs of blanks collapsed) into the lines from the
    // last one in use on; what does not fit in the eleven lines is dropped.
    void DodajTowar(const QString& text);
    // Line 1-11; empty outside.
    QString TowarLinia(int n) const;
    int LiczbaLinii() const { return LiniiTowaru; }
    // The lines in use: the first lines while not empty (at most 2), then
    // the non-empty ones of lines 3-11.
    int LiczbaLiniiTowaru() const;
    static int SzerokoscLinii(int n) { return n <= 2 ? 66 : 75; }

private:
    QString FTowar[LiniiTowaru];
};

// A whole number of a mass text: its leading number, 0 when it has none.
int64_t SADLiczba(const QString& text);
// A mass in 7 characters, right-aligned.
QString SADMasa(int64_t masa);

class TSADDial : public tv::TDialog {
public:
    // The check boxes and the gross mode of new items start from what the
    // caller read: the saved check-box word and the last confirmed mode.
    TSADDial(uint16_t przenies, uint16_t trybBrutto);
    void Done() override;
    void HandleEvent(tv::TEvent& event) override;

    // Takes the item (the dialog owns it); it gets the dialog's gross mode.
    void DodajPozycje(std::unique_ptr<TDaneGenItem> item);
    int LiczbaPozycji() const { return int(FPozycje.size()); }
    TDaneGenItem* DaneGenAt(int n) const;
    // Shows the items, recomputes their gross masses and selects all.
    void PokazPozycje();
    bool Zaznaczona(int n) const;
    void ZaznaczWszystkie(bool zaznacz);
    // Check box n: 0 consignor, 1 consignee, 2 goods, 3 packaging.
    bool Przenies(int n) const;
    uint16_t PrzeniesSlowo() const;
    uint16_t WybranyTrybBrutto() const;
    // The focused entry of the notepad list: 0 "< Brak >", else the entry's
    // place (1-based).
    int Notatnik() const;
    void UstawNotatnik(const QStringList& nazwy);
    // Whether item n differs from item n - 1 (false for n < 1).
    bool DaneGenNadawcaZmieniony(int n) const;
    bool DaneGenOdbiorcaZmieniony(int n) const;
    bool DaneGenTowarZmieniony(int n) const;
    // The line of item n as the list shows it.
    QString TekstPozycji(int n) const;

    // The mode or packaging mass of the controls given to every selected
    // item (what leaving those controls does; OK does it for the one that
    // has the focus).
    void ZastosujTrybBrutto();
    void ZastosujMaseOpakowania();

    tv::TCheckMarkListBox* Lista() const { return FLista; }
    tv::TCheckBoxes* PolaPrzenies() const { return FPrzenies; }
    tv::TRadioButtons* PolaBrutto() const { return FBrutto; }
    tv::TNumInputLine* PoleOpakowania() const { return FOpakowanie; }
    tv::TListBoxIntf* ListaNotatnika() const { return FNotatnik; }

private:
    void PokazPozycjeFokus();
    std::vector<std::unique_ptr<TDaneGenItem>> FPozycje;
    std::vector<bool> FZaznaczone;
    QStringList FNazwyNotatnika;
    uint16_t FTrybNowych = 0;
    tv::TCheckMarkListBox* FLista = nullptr;
    tv::TCheckBoxes* FPrzenies = nullptr;
    tv::TRadioButtons* FBrutto = nullptr;
    tv::TNumInputLine* FOpakowanie = nullptr;
    tv::TListBoxIntf* FNotatnik = nullptr;
    IPtr<IInterface> FDanePozycji;
    IPtr<IInterface> FDaneNotatnika;
};

// The check-box word saved in the settings list under text 9320 (all four
// set when nothing is saved); saving writes it back.
uint16_t SADPrzeniesWczytaj();
void SADPrzeniesZapisz(uint16_t slowo);
// The names of the old notepad index (text 9029 in the masks folder).
QStringList SADNotatnikNazwy();
