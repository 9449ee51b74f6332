#pragma once
// The print set-up dialog "Parametry wydruku": one page per printed sheet
// kind (driver, paper width, pages, copies, left margin, port, settings)
// and the sheet kind in use, over the print block of the program
// parameters. While the dialog runs each page's driver word holds the
// position of the driver's name in the sorted list of driver names; it is
// turned back into the driver's id afterwards, on OK and on cancel alike.
//
// Ownership: the dialog owns its sorted driver names (its list data); the
// parameters are the caller's.

#include "textui/Dialogs.h"
#include <QStringList>

class TParametryProgramu;

inline constexpr uint32_t hcParametryWydruku = 551;

// The dialog over these driver names (already sorted).
tv::TDialog* ParametryWydrukuDialog(const QStringList& ASterowniki);
// The dialog over the registry's driver names, sorted.
tv::TDialog* PrintSetupDialog();
// The driver names as the dialog lists them.
QStringList ParametryWydrukuSterowniki();

// Runs the dialog over the parameters' print block; true after OK (the
// record then holds the dialog's data and is marked changed). AUruchom runs
// a dialog over a data record of the given size and returns its command
// (the application's modal run when not given).
using TUruchomDialog = std::function<uint32_t(tv::TDialog*, void*, size_t)>;
bool ParametryWydrukuUruchom(TParametryProgramu& AParametry, const TUruchomDialog& AUruchom = {});
