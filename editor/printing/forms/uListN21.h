#pragma once
// The LP annex for wagons carrying intermodal units, "LP_ZalUTI": whatever
// sheet kind is chosen it prints its blank-paper layout, a template in which
// every wagon takes a block of seven lines (the wagon line, dividing lines
// and four unit lines) with the line spacing chosen per template line.
//
// Ownership: as TImpLN.

#include "editor/printing/forms/uListN2.h"

// The LP_ZalUTI appearance section (521 bytes): the fields the print reads.
class TWidokZalUTI : public TBlokWidok {
public:
    explicit TWidokZalUTI(std::span<uint8_t> d) : TBlokWidok(d) {}
    static constexpr int Rozmiar = 521;
    static constexpr TPoleWidoku Opcje1 = pole::U16("Opcje1", 70);
    static constexpr TPoleWidoku Opcje2 = pole::U16("Opcje2", 252);
    static constexpr TPoleWidoku Czcionka3 = pole::U16("Czcionka3", 316);
    static constexpr TPoleWidoku Atrybut3 = pole::U16("Atrybut3", 318);
    // "Linia wagonu:", "Linia dzieląca:", "Linia konten.:", "Pozostałe:"
    static constexpr TPoleWidoku Odstepy3 = pole::Odstepy("Odstepy3", 320, 4);
    static constexpr TPoleWidoku Opcje3 = pole::U16("Opcje3", 336);
    static constexpr TPoleWidoku Margines3 = pole::Tekst("Margines3", 338, 50);
    static constexpr TPoleWidoku Opcje4 = pole::U16("Opcje4", 457);
};

class TListN21 : public TZalacznik {
public:
    using TZalacznik::TZalacznik;
    void Done() override;
    void GetCommands(tv::TCommandSet& commands) override;

    uint16_t AtrybutyGrupy(int32_t grupa) override;
    int32_t CzcionkaGrupy(int32_t grupa) override;
    // 1 wagon line, 2 dividing line, 3 unit line, 4 other lines.
    int32_t WartoscOdstepu(int32_t indeks) override;
    bool PozycjonujGore() override { return RodzajWydruku() != raPKP; }
    int32_t MarginesPrawy(int32_t) override { return (LewyMargines() + (WalekSzeroki() ? 142 : 134)) % 256; }
    bool PoleNaCzystym(int element) override;
    // The blank-paper layout on every sheet kind.
    void DrukujNaFormularzu(TRodzajDruku sposob) override;
    void DrukujNaCzystym(TRodzajDruku sposob) override;
    bool MaDrukNaFormularzu() const override { return true; }
    bool MaDrukNaCzystym() const override { return true; }
    int WierszyNaDokument() override { return GroupElemCount(1121); }

    // Wagon rows are told by their wagon number: the kind has no presence
    // group of its own.
    int GrupaNumeruArkusza() const override { return 0; }
    int GrupaObecnosci() const override { return 1121; }
    int GrupaNumeruWagonu() const override { return 1121; }
    int GrupaKodu() const override { return 0; }
    std::vector<int> GrupyWierszy() const override { return {1121, 1122, 1123, 1124}; }
    int LimitImportu() override;
    void WpiszWiersz(int wiersz, const TWierszWazenia& w, const TWynikWazenia& wynik, const QString& kod) override;

    // "Kopiuj do wybranej linii" on the tab of the active sheet: a change of
    // a goods line (group 1101) reaches only every fourth line of that name
    // after it, the same unit line of the following wagons.
    void UpdateSameNameFields(const TMessageRecord& record, uint32_t command) override;
    bool SameNameFieldAllowed(const TMessageRecord& record) override;
    bool KopiujDoWybranejLinii() const;

    TWidokZalUTI Widok() const;
    // The spacing index of template line n (1-based).
    static int OdstepLinii(int linia);

private:
    int FLicznikNazw = 0;
};

class TRvAppFormKreatorListPolskiZalacznikUTI : public TRvAppFormKreator {
    HB_CLASS(TRvAppFormKreatorListPolskiZalacznikUTI, TRvAppFormKreator)
public:
    TPrnLN* CreateForm(int formKind, std::unique_ptr<TRvDokSkoroszyt> workbook) override;
    // A wagon line moves its four unit lines (group 1101) with it.
    void PrepareControls(TPrnLN* form, TRvDokSkoroszyt* workbook) override;
};
