/*
 * Writes address, statement and place-and-date boxes into the sections of a CIM sheet. Consignor
 * and consignee both run through WpiszAdres, which composes the lines, and WpiszBlok, which wraps
 * and places them. Wrapping is done by FShtSectionUtils, which also holds the text left over from
 * the last wrap; address and statement boxes pass that remainder to FSupplementarySheet under
 * their box number.
 */
#include "enote/sheets/uXmlDocBindingCIM2006Utils.h"

void TShtBindingDocumentSheetCIM2006Utils::WpiszBlok(const TSection& ASection, int ARubric, const QStringList& ALines,
                                                     int AWidthCount, const QString& ALastRow)
{
    // The first two lines share field 3, so each gets half its length; an odd length rounds down,
    // 61 giving 30.
    const uint16_t half = uint16_t(ASection->MaxLength(3) / 2);
    TWordDynArray widths{half, half};
    for (int i = 0; i < 3; ++i)
        widths << ASection->MaxLength(4);
    for (int i = 0; i < 3; ++i)
        widths << ASection->MaxLength(7);
    // Eight widths are built: two halves, three of field 4 and three of field 7. AWidthCount keeps
    // the first ones and so limits how many lines the wrap has widths for.
    widths = widths.mid(0, AWidthCount);

    QStringList lines = FShtSectionUtils->TextAdjust(ALines, widths, {})->ToStringList();
    if (FShtSectionUtils->HasRestOfText())
        FSupplementarySheet->Add(ARubric, FShtSectionUtils->RestOfText(), QString());

    FShtSectionUtils->MultiLineSetText(ASection, lines.mid(0, 2), 2, half, 3);
    lines = lines.mid(2);
    const int rows = ASection->MaxCount();
    // Fields 4 to rows can take a line, which is rows - 3 of them: 8 rows leave room for 5. The
    // max keeps the count at zero for a section with fewer than three rows.
    const int fit = std::min<int>(lines.size(), std::max(0, rows - 3));
    FShtSectionUtils->SetTextByLine(ASection, lines.mid(0, fit), 0, 4);
    // a line below the section's last row has no field: it is kept on the
    // supplementary sheet
    if (fit < lines.size())
        FSupplementarySheet->Add(ARubric, lines.mid(fit).join(u' '), QString());
    if (!ALastRow.isEmpty())
        ASection->SetItems(rows, ALastRow);
}

void TShtBindingDocumentSheetCIM2006Utils::WpiszAdres(const TSection& ASection, int ARubric, const QString& ANazwa,
                                                      const QString& AAdres, const QString& ATel, const QString& AFax,
                                                      const QString& AEmail, const QString& AVAT, const QString& AInfo)
{
    // The name is the first line even when empty; the other parts add a line only when filled, so
    // absent data leaves no gap.
    QStringList lines{ANazwa};
    if (!AAdres.isEmpty())
        lines << AAdres;
    if (!AInfo.isEmpty())
        lines << AInfo;
    if (!ATel.isEmpty())
        lines << QStringLiteral("Tel.: %1").arg(ATel);
    // The dash is the minus sign U+2212, not the ASCII hyphen, so comparing or searching for plain
    // "e-mail" does not match.
    if (!AEmail.isEmpty())
        lines << QStringLiteral("e\u2212mail: %1").arg(AEmail);
    // VAT and fax share the last row and stay out of the wrapped lines. With both empty, WpiszBlok
    // gets an empty string and does not write that row separately.
    QString last = AVAT;
    if (!AFax.isEmpty())
        last = QStringLiteral("%1  Fax: %2").arg(AVAT, AFax);
    WpiszBlok(ASection, ARubric, lines, 8, last);
}

void TShtBindingDocumentSheetCIM2006Utils::WpiszNadawce(const TSheet& ASheet, const QString& ANazwa,
                                                        const QString& AAdres, const QString& ATel,
                                                        const QString& AFax, const QString& AEmail,
                                                        const QString& AVAT, const QString& AInfo)
{
    WpiszAdres(ASheet->GetNadawca(), kCIM2006ConsignorRubric, ANazwa, AAdres, ATel, AFax, AEmail, AVAT, AInfo);
}

void TShtBindingDocumentSheetCIM2006Utils::WpiszOdbiorce(const TSheet& ASheet, const QString& ANazwa,
                                                         const QString& AAdres, const QString& ATel,
                                                         const QString& AFax, const QString& AEmail,
                                                         const QString& AVAT, const QString& AInfo)
{
    WpiszAdres(ASheet->GetOdbiorca(), kCIM2006ConsigneeRubric, ANazwa, AAdres, ATel, AFax, AEmail, AVAT, AInfo);
}

void TShtBindingDocumentSheetCIM2006Utils::WpiszOswiadczenia(const TSheet& ASheet, const QString& AText)
{
    // The explicit list selects the other overload; passing AText itself would call this method
    // again without end.
    WpiszOswiadczenia(ASheet, QStringList{AText});
}

void TShtBindingDocumentSheetCIM2006Utils::WpiszOswiadczenia(const TSheet& ASheet, const QStringList& ATextList)
{
    TSection box = ASheet->GetOswiadczeniaNadawcy();
    // Parentheses matter: they make one entry per row, each as wide as field 1, so 4 rows of 90
    // give {90, 90, 90, 90}. Braces would make a list of just the two numbers.
    const TWordDynArray widths(box->MaxCount(), box->MaxLength(1));
    const QStringList lines =
        FShtSectionUtils->TextAdjust(ATextList, widths, TTextAdjustOptions{taoSkipJoinLines})->ToStringList();
    // The remainder is copied before FShtSectionUtils is used again, so the code below does not
    // depend on the helper keeping it.
    const bool rest = FShtSectionUtils->HasRestOfText();
    const QString restText = rest ? FShtSectionUtils->RestOfText() : QString();
    FShtSectionUtils->SetTextByLine(box, lines.mid(0, box->MaxCount()), 0, 1);
    if (rest) {
        // The warning list is optional; without it the remainder still reaches the supplementary
        // sheet.
        if (FWarnings)
            FWarnings->append(TELPConverterWarning::Create(kCIM2006StatementsCut, kCIM2006StatementsRubric));
        FSupplementarySheet->Add(kCIM2006StatementsRubric, restText, QString());
    }
}

void TShtBindingDocumentSheetCIM2006Utils::WpiszWystawienieMiejsceData(const TSection& ASection,
                                                                       const QString& AMiejsce, const QString& AData)
{
    const uint16_t width = ASection->MaxLength(1);
    FShtSectionUtils->MultiLineAdjustAndSetText(ASection, QStringList{AMiejsce, AData}, ASection->MaxCount(), width,
                                                1);
}
