/*
 * Breaks free text into lines of given widths, writes them into section rows or into one padded
 * field, and keeps track of what did not fit. Text goes through Adjust or straight to LayOut,
 * which share one THbTextFormater, and the writers pass the lines on to SetItems. Adjust and one
 * MultiLineSetText set the formatter's widths for their own layout and empty them afterwards. The
 * overflow state describes the latest layout, so read HasRestOfText and RestOfText before laying
 * out the next text.
 */
#include "documents/workbook/uXmlDocBindingUtils.h"
#include <algorithm>

namespace {
const QString kCrLf = QStringLiteral("\r\n");

// Splitting an empty string would give a list with one empty line, and LayOut would then report a
// rest where there is none. The check keeps the list empty in that case.
QStringList SplitRest(const QString& rest)
{
    return rest.isEmpty() ? QStringList() : rest.split(kCrLf);
}

QList<int> ToIntList(const TWordDynArray& a)
{
    QList<int> r;
    r.reserve(a.size());
    for (uint16_t v : a)
        r << int(v);
    return r;
}

std::unique_ptr<TStringList> ToStringList(const QStringList& lines)
{
    auto r = std::make_unique<TStringList>();
    r->Assign(lines);
    return r;
}
} // namespace

// FFormater must be declared before FFormaterRef in the class: members are initialised in
// declaration order, and the reference is built from the raw pointer.
TShtBindingDocumentSectionStdUtils::TShtBindingDocumentSectionStdUtils()
    : FFormater(new THbTextFormater), FFormaterRef(FFormater)
{
    FFormater->SetRestOfTextSizeExceedsAction(seaTrim);
}

// Width 35 and count 3 give {35, 35, 35}. The constructor takes the count first, the reverse of
// this method's parameters. A count of 0 gives an empty array.
TWordDynArray TShtBindingDocumentSectionStdUtils::PrepareLineLengths(uint16_t AWidth, uint16_t ACount)
{
    return TWordDynArray(ACount, AWidth);
}

// The result can hold more than ACount lines: it is the full first layout, and callers cut it
// themselves. With ACount 2 and a text that needs four lines, all four come back while FRestLines
// holds the text left after the second.
QStringList TShtBindingDocumentSectionStdUtils::LayOut(const QString& AText, int ACount)
{
    QStringList lines = FFormater->FormatTextToArray(AText);
    // The text did not fit when the formatter kept a rest (a fixed count or a
    // suffix) or when it needed more lines than there are. In the second case
    // the rest is what the first ACount lines leave of the text, with the
    // text's own line breaks (it goes on to the supplementary sheet, whose
    // lines are wider than the box's), so that it is not lost either.
    FRestLines.clear();
    if (lines.size() > ACount && !FFormater->HasRestOfText()) {
        // The second pass below replaces the formatter's widths and its fixed-count setting, so
        // both are saved here and put back at the end.
        const QList<int> widths = FFormater->MaxLengths();
        const bool fixed = FFormater->MaxCountDefined();
        // With the count fixed, the formatter stops after ACount lines and keeps the remainder,
        // which the first pass did not do. The lines of this second pass are not needed.
        FFormater->SetMaxLengths(widths.mid(0, ACount), true);
        FFormater->FormatTextToArray(AText);
        FRestLines = SplitRest(FFormater->RestOfText());
        // The rest has already been copied to FRestLines. Without this call RestOfText, which asks
        // the formatter first, would not get to that copy.
        FFormater->ClearRestOfText();
        FFormater->SetMaxLengths(widths, fixed);
    }
    FHasRestOfText = FFormater->HasRestOfText() || !FRestLines.isEmpty();
    return lines;
}

// Lays the strings out one under another, and if they overflow tries them again as one running
// text. An empty AOptions allows the second attempt; taoSkipJoinLines forbids it. As in LayOut,
// the result may have more lines than AMaxLengths has entries.
QStringList TShtBindingDocumentSectionStdUtils::Adjust(const QStringList& AText, const TWordDynArray& AMaxLengths,
                                                       TTextAdjustOptions AOptions)
{
    const int count = int(AMaxLengths.size());
    FFormater->SetMaxLengths(ToIntList(AMaxLengths), false);
    const QString byLines = AText.join(kCrLf);
    QStringList lines = LayOut(byLines, count);
    // Three strings "A", "B" and "C" need three lines, but joined as "A B C" they fit in one of
    // width 10, so two rows are then enough. If the joined text overflows too, the first layout
    // has to be run again, because the attempt has overwritten the rest and its flag.
    if (FHasRestOfText && !AOptions.Contains(taoSkipJoinLines)) {
        QStringList joined = LayOut(AText.join(u' '), count);
        if (!FHasRestOfText)
            lines = joined;
        else
            lines = LayOut(byLines, count);  // the line-by-line layout stays, with its rest
    }
    FFormater->SetMaxLengths(QList<int>(), false);
    return lines;
}

// The TextAdjust overloads return a new TStringList that the caller owns, while the TextAdjustI
// ones return the lines by value. Both kinds go through Adjust, so they leave the same overflow
// state behind.
std::unique_ptr<TStringList> TShtBindingDocumentSectionStdUtils::TextAdjust(const QString& AText, uint16_t AMaxLength,
                                                                            uint16_t AMaxCount)
{
    return ToStringList(Adjust({AText}, PrepareLineLengths(AMaxLength, AMaxCount), {}));
}

std::unique_ptr<TStringList> TShtBindingDocumentSectionStdUtils::TextAdjust(const QString& AText,
                                                                            const TWordDynArray& AMaxLengths)
{
    return ToStringList(Adjust({AText}, AMaxLengths, {}));
}

std::unique_ptr<TStringList> TShtBindingDocumentSectionStdUtils::TextAdjust(const QStringList& AText,
                                                                            const TWordDynArray& AMaxLengths,
                                                                            TTextAdjustOptions AOptions)
{
    return ToStringList(Adjust(AText, AMaxLengths, AOptions));
}

std::unique_ptr<TStringList> TShtBindingDocumentSectionStdUtils::TextAdjust(const QStringList& AText,
                                                                            uint16_t AMaxLength, uint16_t AMaxCount,
                                                                            TTextAdjustOptions AOptions)
{
    return ToStringList(Adjust(AText, PrepareLineLengths(AMaxLength, AMaxCount), AOptions));
}

QStringList TShtBindingDocumentSectionStdUtils::TextAdjustI(const QStringList& AText, uint16_t AMaxLength,
                                                           uint16_t AMaxCount)
{
    return Adjust(AText, PrepareLineLengths(AMaxLength, AMaxCount), {});
}

QStringList TShtBindingDocumentSectionStdUtils::TextAdjustI(const QString& AText, uint16_t AMaxLength,
                                                           uint16_t AMaxCount)
{
    return Adjust({AText}, PrepareLineLengths(AMaxLength, AMaxCount), {});
}

QStringList TShtBindingDocumentSectionStdUtils::TextAdjustI(const QString& AText, const TWordDynArray& AMaxLengths)
{
    return Adjust({AText}, AMaxLengths, {});
}

std::unique_ptr<TStringList> TShtBindingDocumentSectionStdUtils::TextFormat(const QString& AText, uint16_t AMaxLength)
{
    // As many lines as the text needs: with no last line there is nothing
    // for the rest-of-text suffix to close, so it stays out of this layout.
    RestOfTextOff();
    // The destructor restores the suffix on every way out, including an exception from the
    // formatter. The return value is built before it runs.
    struct On {
        TShtBindingDocumentSectionStdUtils* self;
        ~On() { self->RestOfTextOn(); }
    } on{this};
    return ToStringList(FFormater->FormatTextToArray(AText, AMaxLength, false));
}

// ---------------------------------------------------------------- one field of several lines

bool TShtBindingDocumentSectionStdUtils::MultiLineSetText(const SectionPtr& ASection, const QString& AText,
                                                          uint16_t AMaxCount, uint16_t AMaxLength, uint16_t ANumber)
{
    // The count is fixed here, so the formatter itself keeps the overflow. Unlike Adjust, this
    // overload makes no attempt to join lines. The result is true when some text did not fit; the
    // overload called to write the lines leaves that flag alone.
    FFormater->SetMaxLengths(QList<int>(AMaxCount, int(AMaxLength)), true);
    const QStringList lines = LayOut(AText, AMaxCount);
    FFormater->SetMaxLengths(QList<int>(), false);
    MultiLineSetText(ASection, lines, AMaxCount, AMaxLength, ANumber);
    return FHasRestOfText;
}

// Puts all lines into the single item ANumber. Padding makes line i start at position i *
// AMaxLength: with width 5, "AB" and "CDE" become "AB   CDE  ". Lines past AMaxCount are dropped,
// and an empty list still writes an empty value.
void TShtBindingDocumentSectionStdUtils::MultiLineSetText(const SectionPtr& ASection, const QStringList& AStrings,
                                                          uint16_t AMaxCount, uint16_t AMaxLength, uint16_t ANumber)
{
    const qsizetype n = std::min<qsizetype>(AMaxCount, AStrings.size());
    QString value;
    value.reserve(n * AMaxLength);
    for (qsizetype i = 0; i < n; ++i)
        value += AStrings[i].leftJustified(AMaxLength, u' ');  // a longer line stays whole
    ASection->SetItems(ANumber, value);
}

void TShtBindingDocumentSectionStdUtils::MultiLineSetText(const SectionPtr& ASection, const TStrings& AText,
                                                          uint16_t AMaxCount, uint16_t AMaxLength, uint16_t ANumber)
{
    MultiLineSetText(ASection, AText.ToStringList(), AMaxCount, AMaxLength, ANumber);
}

// TextAdjustI takes the width before the count and MultiLineSetText the count before the width.
// Both are uint16_t, so the compiler does not catch a swap. Overflow is reported through
// HasRestOfText.
void TShtBindingDocumentSectionStdUtils::MultiLineAdjustAndSetText(const SectionPtr& ASection,
                                                                   const QStringList& AStrings, uint16_t AMaxCount,
                                                                   uint16_t AMaxLength, uint16_t ANumber)
{
    MultiLineSetText(ASection, TextAdjustI(AStrings, AMaxLength, AMaxCount), AMaxCount, AMaxLength, ANumber);
}

void TShtBindingDocumentSectionStdUtils::MultiLineAdjustAndSetText(const SectionPtr& ASection, const QString& AText,
                                                                   uint16_t AMaxCount, uint16_t AMaxLength,
                                                                   uint16_t ANumber)
{
    MultiLineSetText(ASection, TextAdjustI(AText, AMaxLength, AMaxCount), AMaxCount, AMaxLength, ANumber);
}

// ---------------------------------------------------------------- rows

uint16_t TShtBindingDocumentSectionStdUtils::SetTextByLine(const SectionPtr& ASection, const QStringList& AText,
                                                           uint16_t AMaxCount, uint16_t AFromNumber)
{
    // A count of 0 means all lines. The result is the last row written: four lines from row 3 fill
    // rows 3 to 6 and return 6. With no lines the result is AFromNumber, the same as for one line.
    const qsizetype n = AMaxCount == 0 ? AText.size() : std::min<qsizetype>(AMaxCount, AText.size());
    for (qsizetype i = 0; i < n; ++i)
        ASection->SetItems(int(AFromNumber + i), AText[i]);
    return n == 0 ? AFromNumber : uint16_t(AFromNumber + n - 1);
}

uint16_t TShtBindingDocumentSectionStdUtils::SetTextByLine(const SectionPtr& ASection, const TStrings& AText,
                                                           uint16_t AMaxCount, uint16_t AFromNumber)
{
    return SetTextByLine(ASection, AText.ToStringList(), AMaxCount, AFromNumber);
}

QString TShtBindingDocumentSectionStdUtils::SetTextByLine(const SectionPtr& ASection, const QString& AString,
                                                          uint16_t AMaxCount, uint16_t AFromNumber)
{
    // The widths are taken from row AFromNumber on, since rows of one section may differ in width.
    const QStringList lines = TextAdjustI(AString, ASection->MaxLengths(AFromNumber));
    // With 5 rows in the section and AFromNumber 3, at most rows 3, 4 and 5 remain, so a larger
    // request is cut to 3. Lines past that number are returned, joined by spaces, for the caller
    // to place elsewhere.
    int count = AMaxCount == 0 ? ASection->MaxCount() : AMaxCount;
    // only the rows the section has from AFromNumber on
    count = std::max(0, std::min(count, int(ASection->MaxCount()) - int(AFromNumber) + 1));
    SetTextByLine(ASection, lines, uint16_t(count), AFromNumber);
    return lines.mid(count).join(u' ');
}

// Pads on the left so that the text ends ASkip columns before the right edge. With a width of 10
// and ASkip 2, "123" gets five spaces in front and takes 8 columns. An empty text stays empty, and
// one that fills or exceeds the width is written unchanged.
void TShtBindingDocumentSectionStdUtils::SetTextToRight(const SectionPtr& ASection, int AIndex, const QString& AText,
                                                        uint16_t ASkip)
{
    const int width = int(ASection->MaxLength(AIndex)) - int(ASkip);
    QString value = AText;
    if (!AText.isEmpty() && AText.size() < width)
        value = QString(width - AText.size(), u' ') + AText;
    ASection->SetItems(AIndex, value);
}

// Lets the text run across the sections of one line before it goes on to the next, cutting by
// character count and not at words. With widths 10 and 5, a text of 18 characters puts 10 and 5 on
// the first line and 3 on the second, and the result is 2.
uint16_t TShtBindingDocumentSectionStdUtils::SetTextToSections(const QList<SectionPtr>& ASections,
                                                               const QString& AString, uint16_t ALine,
                                                               uint16_t AMaxCount)
{
    FHasRestOfText = false;
    if (ASections.isEmpty())
        return 0;
    // This is the number of the last line, not a number of lines: ALine 2 with AMaxCount 3 allows
    // two lines. For 0 the first section's row count sets the limit for all sections.
    const int last = AMaxCount == 0 ? ASections.first()->MaxCount() : AMaxCount;
    QString text = AString;
    uint16_t used = 0;
    for (int line = ALine; line <= last && !text.isEmpty(); ++line) {
        ++used;
        for (const SectionPtr& s : ASections) {
            if (text.isEmpty())
                break;
            const int width = s->MaxLength(ALine);  // every line measured with line ALine's width
            s->SetItems(line, text.left(width));
            text.remove(0, width);
        }
    }
    FHasRestOfText = !text.isEmpty();
    return used;
}

// ---------------------------------------------------------------- rest of text

QString TShtBindingDocumentSectionStdUtils::RestOfText()
{
    // LayOut clears the formatter's rest whenever it fills FRestLines, so after a layout just one
    // of the two sources holds text. With no overflow the result is empty.
    if (FFormater->HasRestOfText())
        return FFormater->RestOfText();
    return FRestLines.join(kCrLf);
}

void TShtBindingDocumentSectionStdUtils::RestOfTextOff()
{
    // Calls may nest, so only the outermost one saves the suffix. A second save would store the
    // empty string set here and lose the real suffix.
    if (FRestOfTextEnabled == 0) {
        FRestOfTextSave = FFormater->RestOfTextSuffix();
        FFormater->SetRestOfTextSuffix(QString());
    }
    ++FRestOfTextEnabled;
}

void TShtBindingDocumentSectionStdUtils::RestOfTextOn()
{
    // A call without a matching RestOfTextOff does nothing. After two RestOfTextOff calls the
    // suffix comes back at the second RestOfTextOn.
    if (FRestOfTextEnabled == 0)
        return;
    if (--FRestOfTextEnabled == 0)
        FFormater->SetRestOfTextSuffix(FRestOfTextSave);
}

// ---------------------------------------------------------------- sheet writing helpers

TShtBindingDocumentSheetUtils::TShtBindingDocumentSheetUtils(const IPtr<IShtBindingDocumentSectionUtils>& AShtSectionUtils,
                                                             const TELPConverterWarnings& AWarnings,
                                                             const IPtr<IRvSupplementarySheetData>& ASupplementarySheet)
    : FShtSectionUtils(AShtSectionUtils), FSupplementarySheet(ASupplementarySheet), FWarnings(AWarnings)
{
}
