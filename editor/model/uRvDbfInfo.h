#pragma once
// Small information services of the editor: the dialog that describes a
// legacy DBF document file, the size, date and time of the program file for
// the program information box, the program's version text and the console
// window title. The print set-up dialog is the matrix printing's
// PrintSetupDialog (editor/printing), which the application calls directly.
//
// Ownership: PDbfInfoDialog hands the new dialog to the caller, who runs it
// modally and frees it.

#include "editor/model/uRvDocumentDbfData.h"
#include <QString>

namespace tv {
class TDialog;
}

inline constexpr uint32_t hcDbfInfo = 562;

// The kind's text ("List CIM 11.0 (2006)"); empty for a code without one.
QString DbfKindText(int AKod);

// The 50x11 dialog "Informacje o pliku dbf".
tv::TDialog* PDbfInfoDialog(int AKod, const QString& AFileName, uint16_t ANoteCount, int64_t AFileSize,
                            uint16_t ANoteSize);

// "Wielkość: %s Data: %s Czas: %s" of the program file (the running
// program's own when none is named): the size with thousands separators
// and no decimals, the modification date and time in local time, in the
// program's format settings; runs of blanks collapsed.
QString GetProgramInfo(const QString& AProgramFile = QString());

// The program file's version, set by the build.
QString WersjaOpis();

// "Carvantis <version> [Profil: <profile description>]".
QString ApplicationTitle();
