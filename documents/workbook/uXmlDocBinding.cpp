/*
 * Maps the text of form sections to named fields in a sheet's data and back. A section structure
 * holds the rules (field names, row count, lengths) but no sheet values, so one structure can
 * serve many sheets. An accessor pairs a structure with one sheet's data and passes calls on, so a
 * write goes from accessor to structure, through FieldName, into the data. Structures must be in
 * the shared table before a sheet binds to them, because Bind fails on an unknown section.
 */
#include "documents/workbook/uXmlDocBinding.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Misc.h"
#include <algorithm>

// ================================================================ helpers

QStringList ShtSplitLines(const QString& AText)
{
    // Empty lines in the middle are kept so that later lines hold their row positions; an empty
    // text gives an empty list.
    QStringList lines;
    qsizetype start = 0, n = AText.size();
    for (qsizetype i = 0; i < n; ++i) {
        QChar c = AText[i];
        if (c == u'\r' || c == u'\n') {
            lines.append(AText.mid(start, i - start));
            // The LF of a CR LF pair is skipped here; otherwise it would count as a second break
            // and add an empty line.
            if (c == u'\r' && i + 1 < n && AText[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines.append(AText.mid(start));
    return lines;
}

QString ShtEncodeBase64Text(const QString& AText)
{
    const QByteArray b64 = AText.toUtf8().toBase64();
    // 76 characters carry 57 bytes. A text of 58 bytes encodes to 80 characters: a line of 76, CR
    // LF, then 4.
    constexpr qsizetype kLine = 76;
    QString r;
    r.reserve(b64.size() + (b64.size() / kLine) * 2);
    for (qsizetype i = 0; i < b64.size(); i += kLine) {
        if (i > 0)
            r += QLatin1String("\r\n");
        r += QLatin1String(b64.constData() + i, std::min(kLine, b64.size() - i));
    }
    return r;
}

QString ShtDecodeBase64Text(const QString& AText)
{
    QByteArray raw = AText.toLatin1();
    raw.removeIf([](char c) { return c == '\r' || c == '\n' || c == ' ' || c == '\t'; });
    return QString::fromUtf8(QByteArray::fromBase64(raw));
}

void ShtRaiseListIndexError()
{
    throw EArgumentOutOfRangeException(QStringLiteral("Argument out of range"));
}

void ShtRaiseIndexArgumentError()
{
    throw EArgumentOutOfRangeException(QStringLiteral("Specified argument was out of the range of valid values: value"));
}

// ================================================================ section structure

TShtBindingDocumentSectionStruct::TShtBindingDocumentSectionStruct(const QString& ADefaultFieldName,
                                                                   uint16_t ADefaultLength, uint16_t AMaxCount)
    : FDefaultFieldName(NormalizeFieldName(ADefaultFieldName)), FDefaultLength(ADefaultLength), FMaxCount(AMaxCount)
{
}

// The "#." mark shields a precision while bare percent signs become "%d"; without it "%.2d" would
// turn into "%d.2d". So "RUB_19A%D__" passes through "RUB_19A#.2d__" to "RUB_19A%.2d__". Normalize
// a name once only: a bare "%" gives "%d", which a second pass would change to "%.2d".
QString TShtBindingDocumentSectionStruct::NormalizeFieldName(const QString& AFieldName)
{
    const TReplaceFlags f = rfReplaceAll | rfIgnoreCase;
    QString s = StringReplace(AFieldName, QStringLiteral("%."), QStringLiteral("#."), f);
    s = StringReplace(s, QStringLiteral("%D"), QStringLiteral("#.2d"), f);
    s = StringReplace(s, QStringLiteral("%"), QStringLiteral("%d"), f);
    return StringReplace(s, QStringLiteral("#."), QStringLiteral("%."), f);
}

QString TShtBindingDocumentSectionStruct::ResolveFieldName(int ANumber) const
{
    QString tpl = FDefaultFieldName;
    if (FInfoFieldName) {
        auto it = FInfoFieldName->constFind(ANumber);
        if (it != FInfoFieldName->constEnd())
            tpl = *it;
    }
    // A name without "%" is returned as it stands, so rows that fall back on such a template share
    // one field.
    return tpl.contains(u'%') ? Format(tpl, {Variant(ANumber)}) : tpl;
}

QString TShtBindingDocumentSectionStruct::FieldName(int ANumber)
{
    // the rows of a section are named again and again: resolve them once
    if (FNameCache.empty()) {
        // With a row count of 0 nothing is cached, and the call ends in ResolveFieldName.
        const int count = MaxCount();
        FNameCache.reserve(size_t(count));
        for (int n = 1; n <= count; ++n)
            FNameCache.push_back(ResolveFieldName(n));
    }
    // Rows count from 1, the cache from 0. A row outside the cached range is still resolved, not
    // refused.
    if (ANumber >= 1 && size_t(ANumber) <= FNameCache.size())
        return FNameCache[size_t(ANumber - 1)];
    return ResolveFieldName(ANumber);
}

QString TShtBindingDocumentSectionStruct::GetItems(const TShtSheetData& AData, int ANumber)
{
    return AData.Value(FieldName(ANumber));
}

void TShtBindingDocumentSectionStruct::SetItems(TShtSheetData& AData, int ANumber, const QString& AValue)
{
    // An empty value is stored as well, whereas SetText removes the field of an empty line.
    AData.AddOrSetValue(FieldName(ANumber), AValue);
}

QString TShtBindingDocumentSectionStruct::GetText(const TShtSheetData& AData)
{
    // Blank rows are joined too: a section of 3 rows gets 2 line breaks even when the last rows
    // are blank, so SetText can put each line back in its row.
    const int count = MaxCount();
    if (count == 0)
        return QString();
    QString r = GetItems(AData, 1);
    for (int n = 2; n <= count; ++n) {
        r += QLatin1String("\r\n");
        r += GetItems(AData, n);
    }
    return r;
}

void TShtBindingDocumentSectionStruct::SetText(TShtSheetData& AData, const QString& AValue)
{
    const QStringList lines = ShtSplitLines(AValue);
    const int count = MaxCount();
    // Rows beyond the new text are cleared before any line is written. Rows can share one field
    // name, and clearing afterwards would then delete a line just stored.
    for (int n = int(lines.size()) + 1; n <= count; ++n)
        AData.Remove(FieldName(n));
    // Lines past the last row are dropped: 5 lines in a section of 3 rows fill rows 1 to 3.
    const int last = std::min<int>(count, int(lines.size()));
    for (int n = 1; n <= last; ++n) {
        const QString& line = lines[n - 1];
        if (line.isEmpty())
            AData.Remove(FieldName(n));
        else
            AData.AddOrSetValue(FieldName(n), line);
    }
}

uint16_t TShtBindingDocumentSectionStruct::MaxCount()
{
    // A fixed count wins; the maps matter only when it is 0. They are sorted by row, so lastKey is
    // the highest row: entries for rows 1 and 4 alone give a count of 4.
    if (FMaxCount != 0)
        return FMaxCount;
    int m = 0;
    if (FInfoFieldName && !FInfoFieldName->isEmpty())
        m = std::max(m, FInfoFieldName->lastKey());
    if (FInfoMaxLength && !FInfoMaxLength->isEmpty())
        m = std::max(m, FInfoMaxLength->lastKey());
    return uint16_t(m);
}

uint16_t TShtBindingDocumentSectionStruct::MaxLength(uint16_t ANumber)
{
    if (FInfoMaxLength) {
        auto it = FInfoMaxLength->constFind(ANumber);
        if (it != FInfoMaxLength->constEnd())
            return *it;
    }
    return FDefaultLength;
}

TShtBindingDocumentSectionStruct* TShtBindingDocumentSectionStruct::SetFieldInfo(uint16_t ANumber,
                                                                                 const QString& AFieldName,
                                                                                 uint16_t AMaxLength)
{
    SetFieldName(ANumber, AFieldName);
    return SetMaxLength(ANumber, AMaxLength);
}

TShtBindingDocumentSectionStruct* TShtBindingDocumentSectionStruct::SetFieldName(uint16_t ANumber,
                                                                                 const QString& AFieldName)
{
    if (!FInfoFieldName)
        FInfoFieldName = std::make_unique<QMap<int, QString>>();
    FInfoFieldName->insert(ANumber, NormalizeFieldName(AFieldName));
    // The cache may still hold this row's earlier name.
    FNameCache.clear();
    return this;
}

TShtBindingDocumentSectionStruct* TShtBindingDocumentSectionStruct::SetMaxLength(uint16_t ANumber, uint16_t AMaxLength)
{
    if (!FInfoMaxLength)
        FInfoMaxLength = std::make_unique<QMap<int, uint16_t>>();
    FInfoMaxLength->insert(ANumber, AMaxLength);
    FNameCache.clear();  // the row count may have changed
    return this;
}

// ---------------------------------------------------------------- Base64

QString TShtBindingDocumentSectionBase64Struct::GetText(const TShtSheetData& AData)
{
    // The whole text sits in row 1, whatever the row count says.
    return ShtDecodeBase64Text(GetItems(AData, 1));
}

void TShtBindingDocumentSectionBase64Struct::SetText(TShtSheetData& AData, const QString& AValue)
{
    if (AValue.isEmpty())
        AData.Remove(FieldName(1));
    else
        SetItems(AData, 1, ShtEncodeBase64Text(AValue));
}

// ================================================================ accessor

TShtBindingDocumentSection::TShtBindingDocumentSection(const TShtSheetDataPtr& AData,
                                                       const IPtr<IShtBindingDocumentSectionStruct>& AStruct)
    : FData(AData), FStruct(AStruct)
{
}

TWordDynArray TShtBindingDocumentSection::MaxLengths(int AFrom)
{
    const int count = FStruct->MaxCount();
    // With 3 rows, AFrom 2 returns two lengths, 4 returns an empty array and 5 raises. AFrom 0
    // also asks for row 0, which gets the default length unless one was set for it.
    if (AFrom < 0 || AFrom > count + 1)
        throw ERangeError(QStringLiteral("Range check error"));
    TWordDynArray r;
    r.reserve(count - AFrom + 1);
    for (int n = AFrom; n <= count; ++n)
        r.append(FStruct->MaxLength(uint16_t(n)));
    return r;
}

// ================================================================ attachments

IPtr<IDocumentAttachment> TDocumentAttachments::GetItems(int AIndex)
{
    if (AIndex < 0 || AIndex >= FList.size())
        ShtRaiseListIndexError();
    return FList[AIndex];
}

void TDocumentAttachments::Add(const QString& AFileName, const QString& AName)
{
    FList.append(IPtr<IDocumentAttachment>(new TDocumentAttachment(AFileName, AName)));
}

// ================================================================ sheet base

TShtBindingDocumentSheetBase::TShtBindingDocumentSheetBase(const TShtSectionStructsPtr& AStruct)
    : FAttachments(new TDocumentAttachments), FSheetData(std::make_shared<TShtSheetData>()), FStruct(AStruct)
{
}

// Each call makes a new accessor over the same data pointer, so a value written through one
// accessor is seen through the others.
IPtr<IShtBindingDocumentSection> TShtBindingDocumentSheetBase::Bind(int ASectionId) const
{
    auto it = FStruct->constFind(ASectionId);
    if (it == FStruct->constEnd())
        throw EListError(QStringLiteral("Item not found"));
    return IPtr<IShtBindingDocumentSection>(new TShtBindingDocumentSection(FSheetData, *it));
}
