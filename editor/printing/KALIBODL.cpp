/*
 * Builds the second calibration dialog, whose four number inputs edit the TKalibDane record handed
 * over by Kalibruj; its default button ends with cmOK, the one result on which the measured
 * distances are stored.
 */
#include "editor/printing/KALIBODL.h"
#include "textui/Controls.h"
#include "textui/DialogBuild.h"
#include "textui/NumInputLine.h"

using namespace tv;

TKalibOdlDialog::TKalibOdlDialog() : TDialog(R(6, 4, 73, 19), QStringLiteral("Wpisz odległości"))
{
    Options |= ofCentered;
    HelpCtx = hcKalibracja;
    Insert(new TStaticText(R(7, 6, 28, 7), QStringLiteral("Marginesy dla stron:")));
    // Rows 7 and 9. Millimetres go in before hundredths and page 1 before page 2, the field order
    // of TKalibDane on which the raw transfer depends.
    for (int strona = 0; strona < 2; ++strona) {
        const int y = 7 + 2 * strona;
        Insert(new TStaticText(R(9, y, 12, y + 1), strona == 0 ? QStringLiteral("1:") : QStringLiteral("2:")));
        auto* mm = new TNumInputLine(R(26, y, 30, y + 1), 2, 0, 99, 2);
        Insert(mm);
        Insert(new TLabel(R(14, y, 25, y + 1), QStringLiteral("Milimetry:"), mm));
        auto* setne = new TNumInputLine(R(55, y, 59, y + 1), 2, 0, 99, 2);
        Insert(setne);
        Insert(new TLabel(R(37, y, 54, y + 1), QStringLiteral("Setne milimetra:"), setne));
    }
    Insert(new TButton(R(39, 12, 49, 14), QStringLiteral("Anu~l~uj"), cmCancel, bfNormal));
    Insert(new TButton(R(20, 12, 30, 14), QStringLiteral("O~K~"), cmOK, bfDefault));
    Insert(new TStaticText(R(4, 2, 63, 5), QStringLiteral("Wpisz odległości między brzegami kartek a\r\n"
                                                          "wydrukowanymi liniami.\r\n") +
                                               QString(54, QChar(0x2500))));
    SelectNext(false);
}
