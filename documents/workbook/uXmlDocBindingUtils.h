/*
 * Declares one class that fits text into sections and another that carries what the writing
 * helpers of a form need. The first wraps a THbTextFormater and holds state between calls: the
 * overflow of the last layout and the saved suffix. A caller therefore writes a text first and
 * asks for its rest straight afterwards. The second class keeps the section utilities, the
 * supplementary sheet and the warnings for its descendants.
 */
#pragma once
// The section text utilities (laying free text into the fixed rows of a
// sheet's sections with its overflow reported) and the base of the per-form
// writing helpers of the converters.

#include "documents/workbook/uRvSupplementarySheetIntf.h"
#include "documents/workbook/uXmlDocBindingIntf.h"
#include "framework/HbStrUtils.h"

class TShtBindingDocumentSectionStdUtils : public TInterfacedObject, public virtual IShtBindingDocumentSectionUtils {
    HB_CLASS(TShtBindingDocumentSectionStdUtils, TInterfacedObject)
public:
    TShtBindingDocumentSectionStdUtils();

    QString GetRestOfTextSuffix() override { return FFormater->RestOfTextSuffix(); }
    // Set the suffix while no RestOfTextOff is pending, because the last RestOfTextOn puts back
    // the one saved earlier.
    void SetRestOfTextSuffix(const QString& AValue) override { FFormater->SetRestOfTextSuffix(AValue); }
    // Answers from the stored flag and not from the formatter, since the overflow may sit in
    // FRestLines, or may come from SetTextToSections, which does not use the formatter.
    bool HasRestOfText() override { return FHasRestOfText; }
    int LineLength(const QString& AText, int AMaxLength) override { return FFormater->LineLength(AText, AMaxLength); }
    void MultiLineAdjustAndSetText(const SectionPtr& ASection, const QStringList& AStrings, uint16_t AMaxCount,
                                   uint16_t AMaxLength, uint16_t ANumber) override;
    void MultiLineAdjustAndSetText(const SectionPtr& ASection, const QString& AText, uint16_t AMaxCount,
                                   uint16_t AMaxLength, uint16_t ANumber) override;
    void MultiLineSetText(const SectionPtr& ASection, const QStringList& AStrings, uint16_t AMaxCount,
                          uint16_t AMaxLength, uint16_t ANumber) override;
    // The only MultiLineSetText that lays the text out itself. The overloads for ready lines
    // return nothing and leave the overflow flag as it was.
    bool MultiLineSetText(const SectionPtr& ASection, const QString& AText, uint16_t AMaxCount, uint16_t AMaxLength,
                          uint16_t ANumber) override;
    void MultiLineSetText(const SectionPtr& ASection, const TStrings& AText, uint16_t AMaxCount, uint16_t AMaxLength,
                          uint16_t ANumber) override;
    QString RestOfText() override;
    void RestOfTextOff() override;
    void RestOfTextOn() override;
    uint16_t SetTextByLine(const SectionPtr& ASection, const TStrings& AText, uint16_t AMaxCount,
                           uint16_t AFromNumber) override;
    void SetTextToRight(const SectionPtr& ASection, int AIndex, const QString& AText, uint16_t ASkip) override;
    uint16_t SetTextByLine(const SectionPtr& ASection, const QStringList& AText, uint16_t AMaxCount,
                           uint16_t AFromNumber) override;
    // Returns the lines that found no row, not a row number as the two list overloads do.
    QString SetTextByLine(const SectionPtr& ASection, const QString& AString, uint16_t AMaxCount,
                          uint16_t AFromNumber) override;
    uint16_t SetTextToSections(const QList<SectionPtr>& ASections, const QString& AString, uint16_t ALine,
                               uint16_t AMaxCount) override;
    std::unique_ptr<TStringList> TextAdjust(const QString& AText, uint16_t AMaxLength, uint16_t AMaxCount) override;
    std::unique_ptr<TStringList> TextAdjust(const QString& AText, const TWordDynArray& AMaxLengths) override;
    std::unique_ptr<TStringList> TextAdjust(const QStringList& AText, const TWordDynArray& AMaxLengths,
                                            TTextAdjustOptions AOptions) override;
    std::unique_ptr<TStringList> TextAdjust(const QStringList& AText, uint16_t AMaxLength, uint16_t AMaxCount,
                                            TTextAdjustOptions AOptions) override;
    QStringList TextAdjustI(const QStringList& AText, uint16_t AMaxLength, uint16_t AMaxCount) override;
    QStringList TextAdjustI(const QString& AText, uint16_t AMaxLength, uint16_t AMaxCount) override;
    QStringList TextAdjustI(const QString& AText, const TWordDynArray& AMaxLengths) override;
    std::unique_ptr<TStringList> TextFormat(const QString& AText, uint16_t AMaxLength) override;

    // The pointer stays owned by this object, so do not delete it or keep it longer than the
    // object lives. Widths set through it last only until the next Adjust or MultiLineSetText that
    // lays out text.
    THbTextFormater* Formater() const { return FFormater; }

    static TWordDynArray PrepareLineLengths(uint16_t AWidth, uint16_t ACount);

private:
    // Common path of the TextAdjust and TextAdjustI overloads. A single string is passed as a list
    // of one, for which joining changes nothing.
    QStringList Adjust(const QStringList& AText, const TWordDynArray& AMaxLengths, TTextAdjustOptions AOptions);
    // Lays AText out in the formatter's current widths and notes what did not fit.
    QStringList LayOut(const QString& AText, int ACount);

    // Raw pointer for direct access to the concrete class. It must stay declared ahead of
    // FFormaterRef, which is initialised from it.
    THbTextFormater* FFormater;
    IPtr<IHbTextFormater> FFormaterRef;  // owns FFormater
    // Set anew by LayOut and by SetTextToSections. TextFormat leaves it untouched, because it
    // calls the formatter directly.
    bool FHasRestOfText = false;
    // Counts the RestOfTextOff calls still open, so 0 means that the suffix is in force.
    int FRestOfTextEnabled = 0;
    // Holds the suffix while the counter above is greater than 0.
    QString FRestOfTextSave;
    QStringList FRestLines;  // lines beyond the count of a layout without a fixed count
};

// Has no writing methods of its own. Descendants reach the three protected members directly, and
// outside callers can only read the warnings.
class TShtBindingDocumentSheetUtils : public TInterfacedObject {
    HB_CLASS(TShtBindingDocumentSheetUtils, TInterfacedObject)
public:
    TShtBindingDocumentSheetUtils(const IPtr<IShtBindingDocumentSectionUtils>& AShtSectionUtils,
                                  const TELPConverterWarnings& AWarnings,
                                  const IPtr<IRvSupplementarySheetData>& ASupplementarySheet);
    const TELPConverterWarnings& Warnings() const { return FWarnings; }

protected:
    IPtr<IShtBindingDocumentSectionUtils> FShtSectionUtils;
    IPtr<IRvSupplementarySheetData> FSupplementarySheet;
    TELPConverterWarnings FWarnings;
};
