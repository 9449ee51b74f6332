#pragma once
// The NHM goods chooser ("Wybór danych NHM"): the goods valid today in the
// language chosen in the combo box, the NHM number shown in groups of
// four, two and two digits, a search that types those blanks itself, and
// the goods language on the keyboard while the list has the focus.
//
// Ownership: the data sets belong to the NHM data manager (a container
// singleton) and outlive the chooser. The number's text handler is shared
// by the process and the field's handler, so it lives as long as either.
// The dialog owns its options object; the process frees the dialog.

#include "editor/app/AplikIntf.h"
#include "editor/model/uRvDocOperations.h"
#include "framework/HbRailIntf.h"
#include "framework/data/HbDBUtils.h"
#include "textui/Dialogs.h"
#include "textui/DialogsExt.h"

#include <memory>

inline const QString RvWidokImportNHM = QStringLiteral("\\Aplikacja\\Widoki\\Import\\NHM");
inline const QString RvWidokJezyki = QStringLiteral("\\Aplikacja\\Widoki\\Języki");

class TRvDialogImportSlownikNHMOpcje : public THbPersistent {
    HB_CLASS(TRvDialogImportSlownikNHMOpcje, THbPersistent)
public:
    IPtr<IHbDataManagerNHM> NHM() const { return FNHM; }
    void SetNHM(const IPtr<IHbDataManagerNHM>& AValue) { FNHM = AValue; }

protected:
    void AssignTo(TPersistent* ADest) const override;

private:
    IPtr<IHbDataManagerNHM> FNHM;
};

// Display text: blanks inserted at positions 7 and then 5 (1-based), so
// "01011000" shows as "0101 10 00"; the edit text is the value as it is.
class THbFieldNumerNHMGetText : public THbFieldGetTextDelegate {
    HB_CLASS(THbFieldNumerNHMGetText, THbFieldGetTextDelegate)
public:
    void GetText(TField* sender, QString& text, bool displayText) override;
};

// Puts the blanks of the displayed number into the typed search text
// while the list searches in its first column: at 5 characters the fifth
// is dropped when it is a blank, else a blank goes before it; then the
// same at 8 characters with the eighth.
class TRvListBoxTowarySearchPreparator : public TInterfacedObject, public virtual tv::ITvSearchListBoxTextPreparator {
    HB_CLASS(TRvListBoxTowarySearchPreparator, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    explicit TRvListBoxTowarySearchPreparator(tv::TListBoxIntf* AListBox) : FListBox(AListBox) {}
    void Prepare(QString& text) override;

private:
    tv::TListBoxIntf* FListBox;  // the list it belongs to (it holds us)
};

class TWyborDanychNHMDialog : public tv::TDialog {
public:
    // Sized to the desktop.
    TWyborDanychNHMDialog();
    ~TWyborDanychNHMDialog() override;
    void HandleEvent(tv::TEvent& event) override;

    TRvDialogImportSlownikNHMOpcje* Opcje() const { return FOpcje.get(); }
    // The lists, the title and the first language (row with "jzk_id" 1).
    void Przygotuj(TDataSet* ATowary, TDataSet* AJezyki, const IPtr<tv::IListBoxData>& ATowaryWidok,
                   const IPtr<tv::IListBoxData>& AJezykiWidok);
    // The language named in the combo box: the goods re-read in it, the
    // same NHM number focused again when it is there (else the first row),
    // the keyboard switched to it. "Nie znaleziono języka o nazwie: %s".
    void ZmienJezyk();

    tv::TComboBox* Jezyk = nullptr;
    tv::TStaticText* Tytul = nullptr;
    tv::TListBoxIntf* ListBox = nullptr;

private:
    QString IsoJezyka();
    std::unique_ptr<TRvDialogImportSlownikNHMOpcje> FOpcje;
    IPtr<tv::IListBoxData> FTowaryWidok;
    IPtr<tv::IListBoxData> FJezykiWidok;
    int FJezykPierwszy = 0;
    TDataSet* FTowary = nullptr;
    TDataSet* FJezyki = nullptr;
    IPtr<IRvAppKeyboardController> FKlawiatura;
    IPtr<IHbDataLanguageIdToISO> FJezykIso;
    int FNaKlawiaturze = 0;  // languages we pushed and have not popped
};

class TRvProcesKreatorImportSlownikNHM : public TRvProces {
    HB_CLASS(TRvProcesKreatorImportSlownikNHM, TRvProces)
public:
    TRvProcesKreatorImportSlownikNHM();
    void Execute() override;

private:
    TDataSet* FTowary = nullptr;
    std::shared_ptr<THbFieldNumerNHMGetText> FNumerNHM;
};
