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

void RegisterRvAppSzablonyKonwersjaKreatorTypes();
