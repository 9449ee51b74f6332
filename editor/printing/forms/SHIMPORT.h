#pragma once
// The weighing list of an import ("Wykaz wagonów"): the rows a weighbridge
// reader read, their filter, the marks, the counters and the import
// template ("Wzór:"); SchenckDialog, which asks the settings, reads the
// chosen scale and prepares the list; and the weighing service of the form
// windows over both.
//
// Ownership: the dialogs are views (freed with Free()). The import dialog
// holds its weighing list through a shared pointer so that the form's
// writer may keep the rows after the dialog is gone.

#include "editor/printing/forms/SHZAKR.h"
#include "editor/printing/forms/uImpLN.h"
#include "editor/printing/forms/uRvWeightDataCore.h"
#include "textui/DialogsExt.h"
#include "textui/SearchLists.h"

#include <memory>

inline constexpr uint32_t cmSchenckFiltruj = 3410;
inline constexpr uint32_t cmSchenckCzysc = 3411;
inline constexpr uint32_t cmSchenckOdznacz = 3413;
inline constexpr uint32_t cmSchenckZaznacz = 3414;
inline constexpr uint32_t hcWykazWagonow = 911;
// The import's active templates in the user's object store.
inline const QString RV_SZABLONY_AKTYWNE_IMPORT_PATH =
    QStringLiteral("\\Użytkownik\\Szablony\\Pozycje aktywne - import");

class TRvTemplatesData;

// The list of weighing rows: their row texts, the marks of the list. Unlike
// other list boxes it never owns its list (the dialog's caller does).
class TSchenckListBox : public tv::TFilterListBox {
public:
    using tv::TFilterListBox::TFilterListBox;
    ~TSchenckListBox() override { List = nullptr; }
    void Done() override;
    QString GetText(int32_t item, int maxLen) override;
};

class TSchenckListDialog : public tv::TDialog {
public:
    // As high as the desktop less 6 lines, at least 22.
    explicit TSchenckListDialog(TSchenckCol* AList);
    void HandleEvent(tv::TEvent& event) override;
    // OK with no marked row asks text 3088: Yes keeps the dialog open.
    bool Valid(uint32_t command) override;

    // The filter of the controls (a year below 100 in the current century).
    TFiltrSchenck Filtr();
    void RefreshCounters();
    // The question of text 3088; by default a confirmation box.
    std::function<uint32_t()> PytanieBrakZaznaczenia;

    TSchenckListBox* Lista = nullptr;
    tv::TStaticText* Wybrano = nullptr;
    tv::TStaticText* WybranoZ = nullptr;
    tv::TStaticText* Odfiltrowano = nullptr;
    tv::TStaticText* OdfiltrowanoZ = nullptr;
    tv::TInputLine* NrWagonu = nullptr;
    tv::TComboBox* Wzor = nullptr;
    tv::TCheckBoxes* Ogranicz = nullptr;
    tv::TInputLine* Sklad = nullptr;
    tv::TInputLine* Odbiorca = nullptr;
    tv::TNumInputLine* Dzien = nullptr;
    tv::TNumInputLine* Miesiac = nullptr;
    tv::TNumInputLine* Rok = nullptr;
    tv::TNumInputLine* Godzina = nullptr;
    tv::TInputLine* Towar = nullptr;

protected:
    TSchenckCol* FList;
    // Current year for two-digit years; replaceable by tests.
    int FRokBiezacy;
};

class TSchenckImportDialog : public TSchenckListDialog {
public:
    // A weighing list of 1000 rows growing by 500, both wagon kinds shown.
    explicit TSchenckImportDialog(const QString& ADocumentId);
    bool Valid(uint32_t command) override;

    std::shared_ptr<TSchenckCol> List() const { return FOwnList; }
    // "Wzór:": the notepad templates of the document id (an empty choice
    // first), the one stored as active selected.
    void FillTemplates();
    // The id of the chosen template; 0 for the first entry or none.
    int TemplateId() const;

private:
    TSchenckImportDialog(std::shared_ptr<TSchenckCol> AList, const QString& ADocumentId);
    std::shared_ptr<TSchenckCol> FOwnList;
    QString FDocumentId;
    std::shared_ptr<TRvTemplatesData> FTemplates;
};

// The settings, then the read of the chosen scale into a new list dialog
// (not yet shown), its rows numbered and its counters set; nothing when the
// settings were cancelled. A read error frees the dialog and passes on.
TSchenckImportDialog* SchenckDialog(const QString& ADocumentId, const QString& ADocumentName);

// Realigns a row whose ordinal took more than four places so that the
// separator stands in column 5 again.
void SchenckWyrownajWiersz(TRvWeightDataRec& ARow);

// The weighing service of the form windows: SchenckDialog and the list
// shown modally; the marked rows, realigned, with the columns, the tare
// option and the template. Registered by RegisterRvWeightImport.
class TRvWazeniaDialog : public TInterfacedObject, public virtual IRvWazeniaDialog {
    HB_CLASS(TRvWazeniaDialog, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    bool Wybierz(const QString& dokumentId, TWynikWazenia& wynik) override;
};

// The weighing service, the weight-import factory, and the CIM wagon lists'
// line information, writers and conditions; called once by the program.
void RegisterRvWeightImport();
