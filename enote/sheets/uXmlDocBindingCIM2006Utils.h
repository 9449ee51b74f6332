#pragma once
// Writing helper of the CIM 2006 converters: the consignor and consignee
// address blocks, the consignor's statements and the place and date of
// issue. What does not fit goes to the supplementary sheet under the box
// number; the statements box adds a warning too.
//
// Ownership: the helper shares the section utilities, the collector and the
// warning list of its converter; it never creates or clears them.

#include "documents/workbook/uXmlDocBindingCIM2006Intf.h"
#include "documents/workbook/uXmlDocBindingUtils.h"

inline const QString kCIM2006StatementsCut =
    QStringLiteral("Treść dla rubryki Oświadczenia nadawcy przekracza dostępne miejsce. Tekst został skrócony.");
constexpr int kCIM2006ConsignorRubric = 1;
constexpr int kCIM2006ConsigneeRubric = 4;
constexpr int kCIM2006StatementsRubric = 7;

class TShtBindingDocumentSheetCIM2006Utils : public TShtBindingDocumentSheetUtils {
    HB_CLASS(TShtBindingDocumentSheetCIM2006Utils, TShtBindingDocumentSheetUtils)
public:
    using TShtBindingDocumentSheetUtils::TShtBindingDocumentSheetUtils;
    using TSheet = IPtr<IShtBindingDocumentSheetCIM2006>;
    using TSection = IPtr<IShtBindingDocumentSection>;

    void WpiszNadawce(const TSheet& ASheet, const QString& ANazwa, const QString& AAdres, const QString& ATel,
                      const QString& AFax, const QString& AEmail, const QString& AVAT, const QString& AInfo);
    void WpiszOdbiorce(const TSheet& ASheet, const QString& ANazwa, const QString& AAdres, const QString& ATel,
                       const QString& AFax, const QString& AEmail, const QString& AVAT, const QString& AInfo);
    // One text per statement, each from a new line.
    void WpiszOswiadczenia(const TSheet& ASheet, const QStringList& ATextList);
    void WpiszOswiadczenia(const TSheet& ASheet, const QString& AText);
    // Place and date side by side in the section's one field.
    void WpiszWystawienieMiejsceData(const TSection& ASection, const QString& AMiejsce, const QString& AData);

    // An address block: ALines laid into AWidthCount widths (34, 34, then
    // row 4's width three times and row 7's width three times), the first
    // two side by side in row 3 and the rest one per row from row 4; a line
    // the section has no row for and the layout's rest go to the
    // supplementary sheet under ARubric. ALastRow, when not empty, then
    // takes the section's last row.
    void WpiszBlok(const TSection& ASection, int ARubric, const QStringList& ALines, int AWidthCount,
                   const QString& ALastRow);

private:
    void WpiszAdres(const TSection& ASection, int ARubric, const QString& ANazwa, const QString& AAdres,
                    const QString& ATel, const QString& AFax, const QString& AEmail, const QString& AVAT,
                    const QString& AInfo);
};
