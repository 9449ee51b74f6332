#pragma once
// The CIM 2000 wagon list ("WCIM_2000") on the Czech carrier's form "Vykaz
// vozů": two pages of 45 wagon lines; a page prints when one of its lines
// is filled (group 1406).
//
// Ownership: the page info lives through interface references.

#include "editor/printing/uRvDocPrinter.h"

class TRvCIM2000SheetPrintPageInfo : public TRvSheetPrintPageInfoBase {
    HB_CLASS(TRvCIM2000SheetPrintPageInfo, TRvSheetPrintPageInfoBase)
public:
    static constexpr int32_t WierszyNaStrone = 45;
    TRvCIM2000SheetPrintPageInfo() : TRvSheetPrintPageInfoBase(2) {}
    bool PrintPage(TRvDokDane* ADocument, int32_t APageIndex) override;
};

// The filled lines (group 1406) past the two pages: they are not printed.
QList<int32_t> RvCIM2000LiniePozaStronami(TRvDokDane* ADocument);
