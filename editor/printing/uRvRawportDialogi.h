#pragma once
// The raw port's text-mode dialogs: the printer choice before a print
// ("Wybierz drukarkę") and the settings window ("Raw Port - ustawienia")
// with its profile-name and binding dialogs.
//
// Ownership: each function makes, runs and frees its dialog; the data
// module is the service's.

#include <QString>
#include <QStringList>

class TRvAppWinPrint;

// False when cancelled (or without a program to run it); APrinter comes in
// as the printer to choose first and goes out as the choice.
bool RawportWybierzDrukarke(const QStringList& APrinters, QString& APrinter);

// The settings window over the service's data module. OK stores the options
// and writes rawport.ini; Anuluj leaves the data module as it was before.
void RawportUstawienia(TRvAppWinPrint& AService);
