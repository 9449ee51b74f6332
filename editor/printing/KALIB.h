#pragma once
// Margin calibration: the test page with a ruled line at the top of each
// page, the dialog "Ustawienie drukarki" that prints it or stores the
// margins typed, and (after the print) "Wpisz odległości" (KALIBODL) for the
// distances measured on the paper. The margins are the program parameters'
// top margins of the first and the following pages.
//
// Ownership: the dialogs are made and freed by Kalibruj; the parameters are
// the caller's.

#include "editor/printing/uRvPrintManager.h"
#include "editor/printing/KALIBODL.h"
#include "textui/Dialogs.h"

class TParametryProgramu;

inline constexpr uint32_t cmKalibDrukuj = 10;
inline constexpr uint32_t cmKalibZapisz = 13;

// The dialog data: millimetres and hundredths of the first and of the
// following pages, in input order.
struct TKalibDane {
    int32_t Milimetry1 = 0;
    int32_t Setne1 = 0;
    int32_t Milimetry2 = 0;
    int32_t Setne2 = 0;
};

class TKalibDialog : public tv::TDialog {
public:
    TKalibDialog();
};

// The stored margins as dialog data, and the data stored as margins (the
// parameters are marked changed).
TKalibDane KalibDaneWczytaj(const TParametryProgramu& AParametry);
void KalibDaneZapisz(TParametryProgramu& AParametry, const TKalibDane& ADane);

// The port (0-2 LPT1-LPT3, 3 file, 4 raw printer) and driver id of the
// print-sheet entry of the default sheet kind.
void KalibPortISterownik(const TParametryProgramu& AParametry, int& APort, uint32_t& ADriverId);

// Prints the test page to the port (1-based: 1-3 LPT1-LPT3, 5 the raw
// printer) with the driver; true when it was sent. Errors of the print
// manager pass on after PrintDone.
bool PrintTest(int APort, uint32_t ADriverId);

// The calibration of command 3408.
void Kalibruj(TParametryProgramu& AParametry);

inline const QString KalibTestDoPliku =
    QStringLiteral("\003Test drukarki nie może być ukończony, ponieważ wydruki są kierowane do pliku.");
