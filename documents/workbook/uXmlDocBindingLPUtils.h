#pragma once
// Writing helper of the LP converters: the consignor's statements fitted into
// the statements box, with a warning and the supplementary sheet when they
// do not fit.

#include "documents/workbook/uXmlDocBindingLPIntf.h"
#include "documents/workbook/uXmlDocBindingUtils.h"

class TShtBindingDocumentSheetLPUtils : public TInterfacedObject {
    HB_CLASS(TShtBindingDocumentSheetLPUtils, TInterfacedObject)
public:
    TShtBindingDocumentSheetLPUtils(const IPtr<IShtBindingDocumentSectionUtils>& AShtSectionUtils,
                                    const TELPConverterWarnings& AWarnings,
                                    const IPtr<IRvSupplementarySheetData>& ASupplementarySheet);

    // One string per statement.
    void WpiszOswiadczenia(const IPtr<IShtBindingDocumentSheetLP>& ASheet, const QStringList& ATextList);
    void WpiszOswiadczenia(const IPtr<IShtBindingDocumentSheetLP>& ASheet, const QString& AText);

    const TELPConverterWarnings& Warnings() const { return FWarnings; }

    // ACount widths AWidth, the last two ALastWidth, and the first one too when
    // more than eight lines are asked for.
    static TWordDynArray PrepareStatementWidths(int ACount, uint16_t AWidth, uint16_t ALastWidth);

private:
    IPtr<IShtBindingDocumentSectionUtils> FShtSectionUtils;
    TELPConverterWarnings FWarnings;
    IPtr<IRvSupplementarySheetData> FSupplementarySheet;
};

// The rubric number of the consignor's statements.
constexpr int kLPStatementsRubric = 21;
