#pragma once
// The "go to" dialog of a document window: a document chosen by its number
// or, in a notepad-entry window, by the entry's name from a drop-down list.
//
// Ownership: the dialog owns its controls and its copy of the names; the
// caller runs and frees it.

#include "textui/Dialogs.h"

#include <QStringList>

namespace tv {
class TComboBox;
}

class TIdzDoDialog : public tv::TDialog {
public:
    // `biezacy` is the current document's number (from 1); with `nazwy`
    // (the entries of a notepad-entry window) the dialog is larger and
    // offers them by name, the current one preselected.
    TIdzDoDialog(const QString& tytul, int biezacy, int ilosc, const QStringList* nazwy = nullptr);
    void HandleEvent(tv::TEvent& event) override;

    // The 0-based index chosen, or -1: after a change of the name list the
    // first entry of that name (any letter case), else the number typed
    // less one.
    int Wynik() const;

    tv::TInputLine* Numer = nullptr;
    tv::TComboBox* Pozycja = nullptr;

private:
    QStringList FNazwy;
    bool FNazwaOstatnia = false;
};

// Runs the dialog on the desktop; the index chosen with OK, else -1.
int IdzDoWybierz(const QString& tytul, int biezacy, int ilosc, const QStringList* nazwy = nullptr);
