#pragma once
// Report-script functions of the group "ctConv": conversions between
// variant values, numbers and texts.

#include "printprog/reports/frxFunkcje.h"

class THbFunkcjeKonwersja : public TfrxFunctionsGroup {
public:
    using TfrxFunctionsGroup::TfrxFunctionsGroup;

protected:
    void FunctionsCreate() override;
};

// The tolerant text-to-number conversion: leading blanks, "(" and "+"
// skipped, each leading "-" flips the sign, separators used the other way
// round exchanged, other characters dropped; 0 when nothing is left or the
// rest is no number.
double HbStrToFloatSafe(const QString& text);
