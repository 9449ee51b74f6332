#pragma once
// The text-mode wizard "Konwersja notatników...": page 1 lists the older
// notepads with every one ticked, page 2 runs "Konwertuj" of the process
// repository ("~W~ykonaj"), page 3 lists each notepad's result. The
// wizard's process puts the ticked rows into the custom data
// (IHbProcessDataDataSetRowsList) before the conversion runs.
//
// Ownership: the dialogs are built and freed per page; the list data set is
// the custom data's; the checked source is held by the process while the
// wizard runs.

#include "editor/model/uRvDocOperations.h"
#include "editor/model/uRvProgress.h"
#include "editor/processes/uRvAppDataSetProcesses.h"
#include "textui/ListBoxData.h"
#include "framework/HbAppFrameworkIntf.h"

#include <functional>

inline const QString RvKonwersjaSzablonyTytul = QStringLiteral("Konwersja notatników...");

class TRvProcesKreatorKonwersjaSzablony : public TRvProces {
    HB_CLASS(TRvProcesKreatorKonwersjaSzablony, TRvProces)
public:
    const QString& AdresSzablonyWidok() const { return FAdresSzablonyWidok; }
    void SetAdresSzablonyWidok(const QString& AValue) { FAdresSzablonyWidok = AValue; }
    const QString& AdresWynikiWidok() const { return FAdresWynikiWidok; }
    void SetAdresWynikiWidok(const QString& AValue) { FAdresWynikiWidok = AValue; }
    // Nothing shown when the list data set holds no rows.
    void Execute() override;

protected:
    void AssignTo(TPersistent* ADest) const override;

private:
    QString FAdresSzablonyWidok;
    QString FAdresWynikiWidok;
};

// The three pages of a notepad conversion wizard (75 x 22): the ticked
// list, the page that runs the conversion with its status text and bar,
// and the results list with the focused row's result. The data set holds
// one row per item with a text field "Wynik".
struct TRvKonwersjaKreatorStrony {
    QString Tytul;
    QString Naglowek;  // page 2
    int NaglowekSzerokosc = 0;  // its columns; 0: the text's own length
    TDataSet* DataSet = nullptr;
    IPtr<TListBoxCheckedDataSet> Zaznaczenia;
    IPtr<tv::IListBoxData> Pozycje;
    IPtr<tv::IListBoxData> Wyniki;
    QString PozycjeEtykieta;
    QString WynikiEtykieta;
    // Runs once as the wizard starts, before page 1 lists the data set.
    std::function<void()> Przygotuj;
    // Page 1's next button is enabled while this answers true.
    std::function<bool()> Wybrane;
    // "~W~ykonaj": runs while page 2 shows, over its status text and bar.
    std::function<void(const IPtr<IProgress>&)> Wykonaj;
};

// Runs the wizard on the desktop; EAbort when the user cancels.
void RvKonwersjaKreatorUruchom(const TRvKonwersjaKreatorStrony& AStrony);

// A wizard list's view: a copy of the list-view definition at APath (its
// data set replaced by ADataSet, its first title line as the label), or,
// when APath is empty or holds none, ADefault with ALabel. ARepo: the
// object repository to look in (nil: the service locator's, if any).
IPtr<tv::IListBoxData> RvKonwersjaWidok(const QString& APath, TDataSet* ADataSet, const IPtr<TListBoxDataSetData>& ADefault,
                                        QString& ALabel, IHbObjectRepository* ARepo = nullptr);

void RegisterRvAppSzablonyKonwersjaKreatorTypes();
