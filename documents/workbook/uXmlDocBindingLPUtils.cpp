/*
 * Fits the consignor's statements into the statements box of a sheet, using nine lines only when
 * eight are not enough. Nine are laid out first: if text is still left over, it is reported to the
 * warning list and copied to the supplementary sheet, where these were given; otherwise eight are
 * tried. The section utilities keep only the state of their latest layout, so the remainder must
 * be read before the next TextAdjust.
 */
#include "documents/workbook/uXmlDocBindingLPUtils.h"

namespace {
const QString kStatementsCut =
    QStringLiteral("Treść dla rubryki Oświadczenia nadawcy przekracza dostępne miejsce. Tekst został skrócony.");
}

TShtBindingDocumentSheetLPUtils::TShtBindingDocumentSheetLPUtils(
    const IPtr<IShtBindingDocumentSectionUtils>& AShtSectionUtils, const TELPConverterWarnings& AWarnings,
    const IPtr<IRvSupplementarySheetData>& ASupplementarySheet)
    : FShtSectionUtils(AShtSectionUtils), FWarnings(AWarnings), FSupplementarySheet(ASupplementarySheet)
{
}

TWordDynArray TShtBindingDocumentSheetLPUtils::PrepareStatementWidths(int ACount, uint16_t AWidth, uint16_t ALastWidth)
{
    TWordDynArray w(ACount, AWidth);
    // The max keeps the start at 0 when ACount is 1, where ACount - 2 would give index -1.
    for (int i = std::max(0, ACount - 2); i < ACount; ++i)
        w[i] = ALastWidth;
    if (ACount > 8)
        w[0] = ALastWidth;
    return w;
}

void TShtBindingDocumentSheetLPUtils::WpiszOswiadczenia(const IPtr<IShtBindingDocumentSheetLP>& ASheet,
                                                        const QString& AText)
{
    WpiszOswiadczenia(ASheet, QStringList{AText});
}

void TShtBindingDocumentSheetLPUtils::WpiszOswiadczenia(const IPtr<IShtBindingDocumentSheetLP>& ASheet,
                                                        const QStringList& ATextList)
{
    IPtr<IShtBindingDocumentSection> box = ASheet->GetOswiadczeniaNadawcy();
    const uint16_t w = box->MaxLength(4);
    const uint16_t n = box->MaxCount();
    const uint16_t l = box->MaxLength(n);

    QStringList lines = FShtSectionUtils->TextAdjust(ATextList, PrepareStatementWidths(9, w, l), {})->ToStringList();
    bool nineLines = true;
    if (FShtSectionUtils->HasRestOfText()) {
        if (FWarnings)
            FWarnings->append(TELPConverterWarning::Create(kStatementsCut, kLPStatementsRubric));
        if (FSupplementarySheet)
            FSupplementarySheet->Add(kLPStatementsRubric, FShtSectionUtils->RestOfText(), QString());
    } else {
        // Eight widths equal the nine without their first entry. With w 90 and l 70, nine gives
        // 70, six times 90, 70, 70, and eight gives six times 90, 70, 70. Both layouts therefore
        // share the call at the end, which passes 2 as the starting row.
        QStringList eight =
            FShtSectionUtils->TextAdjust(ATextList, PrepareStatementWidths(8, w, l), {})->ToStringList();
        if (!FShtSectionUtils->HasRestOfText()) {
            lines = eight;
            nineLines = false;
        }
    }

    // Only the nine-line layout has text for row 1. The empty check matters because first() and
    // removeFirst() need a non-empty list.
    if (nineLines && !lines.isEmpty()) {
        box->SetItems(1, lines.first());
        lines.removeFirst();
    }
    FShtSectionUtils->SetTextByLine(box, lines, uint16_t(n - 1), 2);
}
