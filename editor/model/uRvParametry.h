#pragma once
// The program parameters of the text-mode editor: every setting and every
// print appearance of the legacy form kinds in one fixed record, stored as
// the parameters file "rv.dsk" of the profile (14976 bytes: a 108-byte header
// and 37 blocks back to back, see uRvWidoki.h). The record is kept as the
// file's bytes in file order; fields are read through the views.
//
// A file is told by its size alone. The current size is read block by block;
// older sizes go to their converters; after every read the fixed rows of the
// appearances are forced and the upgrades of the file's version run.
//
// Ownership: the program owns one object for its whole run; views and
// accessors borrow its bytes. Services (texts, version, print parameters,
// program files, dialog processes) come from the service locator.

#include "editor/model/uRvWidoki.h"
#include "platform/rtti/Interfaces.h"
#include "textui/Validate.h"
#include <QByteArray>
#include <array>
#include <functional>
#include <span>

class TParametryProgramu;

// A converter of an older file size: fills the record from the whole file.
using TKonwerterParametrow = void (*)(TParametryProgramu& parametry, const QByteArray& plik);
struct TKonwerterRozmiaru {
    int64_t Rozmiar;
    TKonwerterParametrow Konwerter;
};
// The converters of the older sizes (uRvParametryKonwersja.cpp).
std::span<const TKonwerterRozmiaru> KonwerteryParametrow();
// The size the blocks of one of the six newest older sizes (14328 to 14928)
// add up to, as their converter reads them.
int RozmiarStaregoPliku(int64_t ARozmiar);

class TParametryProgramu {
public:
    static constexpr int RozmiarPliku = 14976;
    static constexpr uint16_t PrzedOstatniaWersjaCIM2006 = 398;

    // Init: zeroed, then the default palettes and appearances.
    TParametryProgramu();
    TParametryProgramu(const TParametryProgramu&) = delete;
    TParametryProgramu& operator=(const TParametryProgramu&) = delete;

    std::span<uint8_t> Blok(TBlokDsk blok);
    std::span<const uint8_t> Blok(TBlokDsk blok) const;
    template <class V>
    V Widok(TBlokDsk blok)
    {
        return V(Blok(blok));
    }
    // The blocks by name. A const record gives views that must not be
    // written through.
    TWidokLP WidokLP() { return Widok<TWidokLP>(bdWidokLP); }
    TWidokZal WidokZal() { return Widok<TWidokZal>(bdWidokZal); }
    TWidokCIM2006 WidokCIM2006() { return Widok<TWidokCIM2006>(bdWidokCIM2006); }
    TWidokZalCIM2 WidokZalCIM2() { return Widok<TWidokZalCIM2>(bdWidokZalCIM2); }
    TWidokZalKon WidokZalKon() { return Widok<TWidokZalKon>(bdWidokZalKon); }
    TWidokSAD WidokSAD() { return Widok<TWidokSAD>(bdWidokSAD); }
    // The top offsets of page 1 and page 2 in 1/216 inch.
    TBlokMarginesyStron MarginesyStron() { return Widok<TBlokMarginesyStron>(bdMarginesyStron); }
    const TWidokLP WidokLP() const { return CWidok<TWidokLP>(bdWidokLP); }
    const TWidokZal WidokZal() const { return CWidok<TWidokZal>(bdWidokZal); }
    const TWidokCIM2006 WidokCIM2006() const { return CWidok<TWidokCIM2006>(bdWidokCIM2006); }
    const TWidokZalCIM2 WidokZalCIM2() const { return CWidok<TWidokZalCIM2>(bdWidokZalCIM2); }
    const TWidokZalKon WidokZalKon() const { return CWidok<TWidokZalKon>(bdWidokZalKon); }
    const TWidokSAD WidokSAD() const { return CWidok<TWidokSAD>(bdWidokSAD); }
    const TBlokMarginesyStron MarginesyStron() const { return CWidok<TBlokMarginesyStron>(bdMarginesyStron); }

    // The whole record as the file holds it.
    std::span<const uint8_t> Dane() const { return FDane; }

    uint16_t Wersja() const;
    bool Zmieniony() const { return FZmieniony; }
    void SetZmieniony(bool value) { FZmieniony = value; }

    // ---- file
    // Writes to a temporary file beside the target and renames it over the
    // target, so a failed write leaves the old file whole. Raises an
    // HbException "Podczas zapisu pliku konfiguracji wystąpił błąd:\r" around
    // the file system's error; the modified flag then stays as it was.
    void SaveToFile(const QString& fileName);
    void Save();
    // The save-file dialog process; writes when it reports execution.
    void SaveAs();
    // The open-file dialog process; reads the chosen file strictly and marks
    // the record modified.
    bool Open();
    // cmYes at once when unchanged; else asks and saves on Yes.
    uint32_t QuerySaveAsDefault();
    bool Load(bool strict);
    // True when the file was read in the current or an older format. A file
    // that cannot be opened raises the open error; a strict read of another
    // size raises "Nieprawidłowa wersja pliku z parametrami programu: %s" and
    // changes nothing.
    bool LoadFromFile(const QString& fileName, bool strict);

    // After every read.
    void ApplyConstants();
    void Upgrade();
    // Names each upgrade step as it runs ("v<430").
    std::function<void(const QString&)> OnUpgradeStep;

    // ---- accessors
    uint8_t GetArkusz() const;
    uint16_t GetPageMargin(int page) const;
    void GetPageMarginMm(int page, uint16_t& milimetry, uint16_t& setne) const;
    void SetPageMargin(int page, uint16_t milimetry, uint16_t setne);
    bool ClearNoteOn() const;
    bool AutoEditOn() const;
    void ClearNoteSuspend();
    void ClearNoteRestore();
    bool PrintFieldCheckOn() const;
    // The document saving makes its ".bak" copy first.
    bool BackupOn() const;
    uint8_t GetKeyboardSet() const;
    // Refused with the error sound while the menu bar is selected.
    void SetKeyboardSet(uint8_t set);
    void KeyboardSetSuspend();
    void KeyboardSetRestore();
    // Palette n (0 colour, 1 black and white, 2 monochrome): attribute bytes.
    QByteArray GetPalette(int n);
    void SetPalette(int n, const QByteArray& palette);
    void SetDefaultPalettes();
    void PalettesUpdateV500();
    void PalettesUpdateV520();
    void PalettesUpdateV590();
    QString GetFolderDanych() const;
    QString Sciezka(int n) const;
    void SetSciezka(int n, const QString& path);
    uint16_t LPRegon() const;
    uint16_t LPFormularz() const;
    bool CIM2006DaneWagonuRub18() const;
    bool CIM2006DaneWagonuRub21() const;
    bool SMGSDrukujOpcja() const;
    // Bits 0 goods totals, 1 amounts in words, 2 amounts in words in Russian.
    bool SMGSOpcja(int bit) const;
    bool DyspozycjaPodsumowanie(int n) const;
    // The dispatch note's wagon mask (the view's grouping word).
    uint16_t DyspozycjaGrupowanie() const;
    bool ZalKontOpcjaRubryki(int rubryka) const;
    bool ZalKontTylkoWypelnione() const;
    bool SADOpcja() const;
    uint8_t ZalSMGSFormularz() const;
    bool Zal2002Import() const;
    bool R27ObliczajDlugoscSkladu() const;
    bool R27ObslugiRozszerzone() const;
    bool R28DrukujIloscLadownych() const;
    static bool UndoEnabled() { return false; }
    // The code-page standard of Polish characters a DBF file without one is
    // assumed to use; also copied into every print job.
    uint8_t ZestawZnakow() const;
    uint16_t RangeValidKind() const;

private:
    template <class V>
    const V CWidok(TBlokDsk blok) const
    {
        std::span<const uint8_t> b = Blok(blok);
        return V(std::span<uint8_t>(const_cast<uint8_t*>(b.data()), b.size()));
    }
    bool ReadCurrent(const QByteArray& plik, bool obokProgramu);
    void UnknownSize();
    void Step(const char* nazwa);
    QString Tekst(int32_t numer) const;

    std::array<uint8_t, RozmiarPliku> FDane{};
    bool FZmieniony = false;
    uint8_t FKlawiaturaZapamietana = 0;
    int32_t FDodatkiZapamietane = -1;
    std::array<QByteArray, 3> FPalety;  // cache, built on first request
    std::array<bool, 3> FPaletyGotowe{};
};

// The running program's parameters: set once by the program at its start,
// which owns them and outlives every reader; nil in tools and tests that set
// none.
void SetRvParametryProgramu(const TParametryProgramu* AParametry);
const TParametryProgramu* RvParametryProgramu();

// Accessors of the print sheets and tools.
bool PrintParamsIsGraphic(const TParametryProgramu& p);
// The left margin of sheet entry 0 to 3 as a number, 1 when not a number.
int PrintSheetLeftMargin(const TParametryProgramu& p, int arkusz);
// Driver ids to positions in the sorted driver names (0 when absent), and back.
void PrintSheetsDriversToIndexes(TParametryProgramu& p);
void PrintSheetsIndexesToDrivers(TParametryProgramu& p);
// The weighbridge kind of the extra scale when asked, else of the main one.
uint16_t GetWeightImportKind(const TParametryProgramu& p, bool extra);
int LPToolsValue(const TParametryProgramu& p, uint8_t aktywnyArkusz);
bool LPToolsFlag(const TParametryProgramu& p, uint8_t aktywnyArkusz);
int SMGSToolsValue(const TParametryProgramu& p, uint8_t aktywnyArkusz);

// Adds "Użytkownik" to the levels of the options repository and stores its
// root under "rv_root_config" (after PrepareObjRepoOptions).
void PrepareObjRepoAppOptions();

// The validation kind of the editor: the range-validation word of the
// parameters. The parameters outlive it.
class TRvRangeValidKind : public TInterfacedObject, public tv::ITvRangeValidKind {
    HB_CLASS(TRvRangeValidKind, TInterfacedObject)
public:
    explicit TRvRangeValidKind(const TParametryProgramu* parametry) : FParametry(parametry) {}
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    uint8_t GetKind() override { return uint8_t(FParametry->RangeValidKind()); }

private:
    const TParametryProgramu* FParametry;
};

// Registers TRvRangeValidKind over the parameters as the default singleton
// of ITvRangeValidKind, under "RV_RANGE_VALID_KIND".
void RegisterRvRangeValidKind(const TParametryProgramu* parametry);
