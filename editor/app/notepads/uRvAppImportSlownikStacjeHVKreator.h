#pragma once
// The HV station import wizard ("Import stacji HV"): the customer's
// stations file and border-stations file, read by a configured reading
// process ("Odczytaj dane" of the run's process repository), a station and
// a border station picked from their lists, and the fields to write; all
// of it handed back through the run's data for the writer that follows.
// The options are kept at "%Konfiguracja%\Opcje\Import - stacje HV" and
// saved after every accepted run.
//
// Ownership: the process owns its options; the dialog owns its dialog
// options object and holds the import options by pointer (the process's).
// The two data sets belong to the run data's data-set container. The
// process frees the dialog.

#include "editor/app/AplikIntf.h"
#include "editor/app/TvDialogCreator.h"
#include "editor/model/uRvDocOperations.h"
#include "framework/HbAppFrameworkIntf.h"
#include "platform/rtl/StringList.h"
#include "textui/Dialogs.h"
#include "textui/DialogsExt.h"

#include <functional>
#include <memory>

inline const QString RvImportStacjeHVOpcjePath = QStringLiteral("%Konfiguracja%\\Opcje\\Import - stacje HV");
inline const QString RvImportStacjeHVOdczytajDane = QStringLiteral("Odczytaj dane");
inline const QString RvImportStacjeHVStacje = QStringLiteral("Stacje");
inline const QString RvImportStacjeHVStacjeGraniczne = QStringLiteral("Stacje graniczne");
inline constexpr uint32_t cmPlikStacji = 3417;
inline constexpr uint32_t cmPlikStacjiGranicznych = 3418;

class TRvAppImportStacjeHVOpcje : public THbPersistent {
    HB_CLASS(TRvAppImportStacjeHVOpcje, THbPersistent)
public:
    // The file names start as their defaults.
    TRvAppImportStacjeHVOpcje();
    QString PlikStacje() const { return FPlikStacje; }
    void SetPlikStacje(const QString& AValue) { FPlikStacje = AValue; }
    QString PlikStacjeGraniczne() const { return FPlikStacjeGraniczne; }
    void SetPlikStacjeGraniczne(const QString& AValue) { FPlikStacjeGraniczne = AValue; }
    TStringList& PolaImportu() { return FPolaImportu; }
    const TStringList& PolaImportu() const { return FPolaImportu; }
    QString PolaImportuText() const { return FPolaImportu.Text(); }
    void SetPolaImportuText(const QString& AValue) { FPolaImportu.SetText(AValue); }
    int32_t StacjeGraniczneLastId() const { return FStacjeGraniczneLastId; }
    void SetStacjeGraniczneLastId(int32_t AValue) { FStacjeGraniczneLastId = AValue; }

    // The first database folder of the folder options with a final "\",
    // then "Stacje.adb" / "StacjeGraniczne.adb".
    static QString DomyslnyPlikStacje();
    static QString DomyslnyPlikStacjeGraniczne();
    // Stored only when they differ from their defaults (any letter case).
    bool PlikStacjeStored() const;
    bool PlikStacjeGraniczneStored() const;
    bool ImportStacjeGraniczne() const { return FPolaImportu.IndexOf(QStringLiteral("StacjeGraniczne")) >= 0; }

protected:
    void AssignTo(TPersistent* ADest) const override;

private:
    QString FPlikStacje;
    QString FPlikStacjeGraniczne;
    TStringList FPolaImportu;
    int32_t FStacjeGraniczneLastId = 0;
};

// (sender, file name in and out) -> accepted.
using TStacjeHVWyborPlikuEvent = std::function<bool(TObject* ASender, QString& AFileName)>;

class TRvDialogImportStacjeHVKreatorOpcje : public THbPersistent {
    HB_CLASS(TRvDialogImportStacjeHVKreatorOpcje, THbPersistent)
public:
    QString AdresWidokPolaImportu;
    QString AdresWidokStacje;
    QString AdresWidokStacjeGraniczne;
    TRvAppImportStacjeHVOpcje* OpcjeImportu = nullptr;  // not owned
    TDataSet* Stacje = nullptr;
    TDataSet* FStacjeGraniczne = nullptr;
    std::function<void()> OnDaneOdczytaj;
    TStacjeHVWyborPlikuEvent OnWyborPliku;

    bool ImportStacjeGraniczne() const { return OpcjeImportu && OpcjeImportu->ImportStacjeGraniczne(); }
    void OdczytajDane()
    {
        if (OnDaneOdczytaj)
            OnDaneOdczytaj();
    }
    bool WybierzPlik(QString& AFileName) { return OnWyborPliku ? OnWyborPliku(this, AFileName) : false; }
};

class TImportStacjiHVDialog;

class TRvProcesKreatorImportSlownikStacjeHV : public TRvProces {
    HB_CLASS(TRvProcesKreatorImportSlownikStacjeHV, TRvProces)
public:
    TRvProcesKreatorImportSlownikStacjeHV();
    ~TRvProcesKreatorImportSlownikStacjeHV() override;
    const QString& AdresWidokPolaImportu() const { return FAdresWidokPolaImportu; }
    void SetAdresWidokPolaImportu(const QString& AValue) { FAdresWidokPolaImportu = AValue; }
    const QString& AdresWidokStacje() const { return FAdresWidokStacje; }
    void SetAdresWidokStacje(const QString& AValue) { FAdresWidokStacje = AValue; }
    const QString& AdresWidokStacjeGraniczne() const { return FAdresWidokStacjeGraniczne; }
    void SetAdresWidokStacjeGraniczne(const QString& AValue) { FAdresWidokStacjeGraniczne = AValue; }
    const QString& AdresProcesWyborPliku() const { return FAdresProcesWyborPliku; }
    void SetAdresProcesWyborPliku(const QString& AValue) { FAdresProcesWyborPliku = AValue; }

    // The data must be an interface container; a data-set container is
    // added to it for the data sets the reading process makes.
    void SetCustomData(const IPtr<IInterface>& ACustomData) override;
    void Execute() override;
    TRvAppImportStacjeHVOpcje* Opcje() const { return FOpcje.get(); }

protected:
    void AssignTo(TPersistent* ADest) const override;

private:
    void OdczytajDane(TRvDialogImportStacjeHVKreatorOpcje* AOpcje);
    bool WyborPliku(QString& AFileName);
    QString FAdresWidokPolaImportu;
    QString FAdresWidokStacje;
    QString FAdresWidokStacjeGraniczne;
    QString FAdresProcesWyborPliku;
    std::unique_ptr<TRvAppImportStacjeHVOpcje> FOpcje;
    IPtr<IHbObjectRepository> FObjRepo;
};

class TImportStacjiHVDialog : public TCreatorDialog {
public:
    TImportStacjiHVDialog();
    // Pops the keyboard languages the lists pushed.
    ~TImportStacjiHVDialog() override;
    void HandleEvent(tv::TEvent& event) override;
    TRvDialogImportStacjeHVKreatorOpcje* Opcje() const { return FOpcje.get(); }
    // Page 1 from the options and the field list data (a copy).
    void Przygotuj(const IPtr<tv::IListBoxData>& APolaImportu);

    tv::TInputLine* PlikStacje = nullptr;
    tv::TInputLine* PlikStacjeGraniczne = nullptr;
    tv::TCheckListBox* PolaImportu = nullptr;
    tv::TStaticText* StacjeTytul = nullptr;
    tv::TListBoxIntf* Stacje = nullptr;
    tv::TValueText* StacjaWartosc = nullptr;
    tv::TStaticText* StacjeGraniczneTytul = nullptr;
    tv::TListBoxIntf* StacjeGraniczne = nullptr;
    tv::TButton* Wykonaj = nullptr;

private:
    void SprawdzPliki();
    void PrzygotujListy();
    void WybierzPlik(tv::TInputLine* AInput);
    void PokazWartosc();
    std::unique_ptr<TRvDialogImportStacjeHVKreatorOpcje> FOpcje;
    IPtr<tv::IListBoxData> FPolaWidok;
    IPtr<tv::IListBoxData> FStacjeWidok;
    IPtr<tv::IListBoxData> FStacjeGraniczneWidok;
    IPtr<IRvAppKeyboardController> FKlawiatura;
    int FNaKlawiaturze = 0;
};
