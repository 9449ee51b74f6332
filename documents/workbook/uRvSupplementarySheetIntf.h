#pragma once
// The collector of texts that do not fit their box and go to the
// supplementary sheet, by rubric number. Implemented with the e-note sheets.

#include "platform/rtl/StringList.h"
#include "platform/rtti/Interfaces.h"
#include <QString>

struct IRvSupplementarySheetData : virtual IInterface {
    HB_INTERFACE_NAMED(IRvSupplementarySheetData)
    // Appends a text under rubric ARubNumber, with an optional rubric annex text.
    virtual void Add(int ARubNumber, const QString& AText, const QString& ARubAnnex) = 0;
    virtual void Add(int ARubNumber, const TStrings& AData, const QString& ARubAnnex) = 0;
    virtual void Clear() = 0;
    // The collected supplementary-sheet text.
    virtual QString Text() = 0;
};
