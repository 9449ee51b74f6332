/*
 * Splits delimited text into records and copies them into a data set. Loading decodes the bytes,
 * cuts the text into lines, takes field names from the first line if so set, prepares the number
 * and date formats and moves to record 1. Records are split one at a time: moving to another
 * replaces the value list that the typed getters read. The loader walks the records in order,
 * appends a row for each and fills its fields by name or by a mapping. The options are persistent
 * objects whose streamed properties are registered at the end.
 */
#include "editor/model/HbCSVParser.h"

#include "platform/rtl/Streams.h"

#include <QFile>
#include <QStringDecoder>

// ---------------------------------------------------------------- options

THbCSVParserFormatOptions::THbCSVParserFormatOptions()
{
    const TFormatSettings& fs = FormatSettings();
    FDateFormat = fs.ShortDateFormat;
    FDateSeparator = QString(fs.DateSeparator);
    FTimeSeparator = QString(fs.TimeSeparator);
    FDecimalSeparator = QString(fs.DecimalSeparator);
}

void THbCSVParserFormatOptions::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<THbCSVParserFormatOptions*>(dest)) {
        d->FDateFormat = FDateFormat;
        d->FDateSeparator = FDateSeparator;
        d->FTimeSeparator = FTimeSeparator;
        d->FDecimalSeparator = FDecimalSeparator;
        return;
    }
    THbPersistent::AssignTo(dest);
}

THbCSVParserOptions::THbCSVParserOptions() : FFormat(new THbCSVParserFormatOptions) {}

THbCSVParserOptions::~THbCSVParserOptions()
{
    delete FFormat;
}

void THbCSVParserOptions::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<THbCSVParserOptions*>(dest)) {
        d->FFieldNamesInFirstLine = FFieldNamesInFirstLine;
        // Copies into the target's own format object. Each options object deletes the one it
        // holds, so a shared pointer would be freed twice.
        d->FFormat->Assign(FFormat);
        d->FSeparator = FSeparator;
        d->FUseDoubleQuotes = FUseDoubleQuotes;
        return;
    }
    THbPersistent::AssignTo(dest);
}

void THbCSVToDataSetOptions::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<THbCSVToDataSetOptions*>(dest)) {
        d->FEmptyAsNull = FEmptyAsNull;
        d->FMapping = FMapping;
        d->FUseText = FUseText;
        return;
    }
    THbPersistent::AssignTo(dest);
}

// ---------------------------------------------------------------- the parser

namespace {

QString RecNoError(int32_t n)
{
    return QStringLiteral("Nieprawidłowy numer rekordu: %1").arg(n);
}

// The text of a file in the encoding the caller names; a byte-order mark of
// that encoding is not part of the text.
QString DecodeAs(const QByteArray& bytes, TTextEncoding encoding)
{
    // The mark's length is passed in because the UTF-32 marks contain zero bytes, where a plain C
    // string would end.
    auto decode = [&](QStringConverter::Encoding e, const char* mark, int markSize) {
        const QByteArray body = bytes.startsWith(QByteArray(mark, markSize)) ? bytes.mid(markSize) : bytes;
        QStringDecoder d(e, QStringDecoder::Flag::Stateless);
        return QString(d.decode(body));
    };
    switch (encoding) {
    case teAnsi:
        return AnsiToString(bytes);
    case teUTF8:
    case teUTF8NoBOM:
        return decode(QStringConverter::Utf8, "\xEF\xBB\xBF", 3);
    case teUTF16LE:
        return decode(QStringConverter::Utf16LE, "\xFF\xFE", 2);
    case teUTF16BE:
        return decode(QStringConverter::Utf16BE, "\xFE\xFF", 2);
    case teUTF32LE:
        return decode(QStringConverter::Utf32LE, "\xFF\xFE\x00\x00", 4);
    case teUTF32BE:
        return decode(QStringConverter::Utf32BE, "\x00\x00\xFE\xFF", 4);
    }
    return AnsiToString(bytes);
}

}  // namespace

THbCSVParser::THbCSVParser() : FOptions(new THbCSVParserOptions) {}

THbCSVParser::~THbCSVParser()
{
    delete FOptions;
}

void THbCSVParser::LoadFromFile(const QString& fileName, TTextEncoding encoding)
{
    TFileStream f(fileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(f, encoding);
}

void THbCSVParser::LoadFromStream(TStream& stream, TTextEncoding encoding)
{
    // Loading starts at the stream's current position, so anything the caller has already read is
    // left out.
    const int64_t size = stream.Size() - stream.Position();
    QByteArray bytes;
    if (size > 0) {
        bytes.resize(qsizetype(size));
        const int64_t got = stream.Read(bytes.data(), size);
        bytes.truncate(qsizetype(std::max<int64_t>(got, 0)));
    }
    LoadFromText(DecodeAs(bytes, encoding));
}

void THbCSVParser::LoadFromText(const QString& text)
{
    FLines.clear();
    FFieldNames.clear();
    FValues.clear();
    FCurrentLine = 0;
    FRecNo = 0;
    // CR, LF or CR LF end a line; a quoted value cannot span lines.
    FLines.reserve(text.count(u'\n') + 1);
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != u'\n' && c != u'\r')
            continue;
        FLines.append(text.mid(start, i - start));
        // CR LF is one line end: in a, CR, LF, b the CR at 1 closes the first line, the LF is
        // skipped and the next line starts at 3.
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        FLines.append(text.mid(start));
    // Trailing empty lines are no records, but empty lines in between stay and are counted.
    while (!FLines.isEmpty() && FLines.back().isEmpty())
        FLines.removeLast();
    // FFieldNames is both the target and the list SplitLine compares with for padding, so no empty
    // name is added: with a semicolon as separator "a;b;" gives two names.
    if (!FLines.isEmpty() && FOptions->FieldNamesInFirstLine())
        SplitLine(FLines.front(), FFieldNames);
    // Must run before values are read as floats or dates, since those getters use FFormat and not
    // the options.
    PrepareFormat();
    if (RecordCount() > 0)
        SetRecNo(1);
}

void THbCSVParser::PrepareFormat()
{
    const THbCSVParserFormatOptions* f = FOptions->Format();
    FFormat = FormatSettings();
    FFormat.ShortDateFormat = f->DateFormat();
    if (!f->DateSeparator().isEmpty())
        FFormat.DateSeparator = f->DateSeparator()[0];
    if (!f->TimeSeparator().isEmpty())
        FFormat.TimeSeparator = f->TimeSeparator()[0];
    FExtraDecimalSeparators.clear();
    if (!f->DecimalSeparator().isEmpty()) {
        FFormat.DecimalSeparator = f->DecimalSeparator()[0];
        // With ",." the comma becomes the decimal separator and the point an extra one, which
        // GetValueAsFloat turns into a comma, so "1.5" is read as "1,5".
        FExtraDecimalSeparators = f->DecimalSeparator().mid(1);
    }
}

int32_t THbCSVParser::RecordCount() const
{
    // An empty text with a header expected gives 0 - 1 = -1, which the clamp raises to 0.
    const qsizetype n = FLines.size() - (FOptions->FieldNamesInFirstLine() ? 1 : 0);
    return int32_t(std::clamp<qsizetype>(n, 0, INT32_MAX));
}

void THbCSVParser::SetRecNo(int32_t n)
{
    if (n == 0)
        throw Exception(RecNoError(0));
    if (n == FRecNo)
        return;
    const int64_t line = FOptions->FieldNamesInFirstLine() ? int64_t(n) : int64_t(n) - 1;
    // SplitLine empties its target first, so the old values are kept aside. A failed move restores
    // them, and FRecNo and FCurrentLine change only after success.
    FValuesBackup = FValues;
    try {
        if (line < 0 || line >= FLines.size())
            throw EStringListError(QStringLiteral("List index out of bounds (%1)").arg(line));
        SplitLine(FLines[qsizetype(line)], FValues);
    } catch (...) {
        FValues = FValuesBackup;
        throw;
    }
    FRecNo = n;
    FCurrentLine = int32_t(line);
}

void THbCSVParser::Prior()
{
    // Record 0 means none is current. From record 1 the call below asks for record 0, which throws
    // and leaves record 1 current.
    if (FRecNo == 0)
        throw Exception(RecNoError(-1));
    SetRecNo(FRecNo - 1);
}

void THbCSVParser::SplitLine(const QString& line, QStringList& values) const
{
    values.clear();
    const QString& sepText = FOptions->Separator();
    // Only a one-character separator matches.
    const bool hasSep = sepText.size() == 1;
    const QChar sep = hasSep ? sepText[0] : QChar();
    const bool quotes = FOptions->UseDoubleQuotes();
    auto isSep = [&](qsizetype i) { return hasSep && line[i] == sep; };
    const qsizetype len = line.size();
    // 0-based here: p scans, s starts the current value.
    qsizetype p = 0, s = 0;
    while (p < len) {
        // A quote opens a quoted value only at the start of the line or right after a separator;
        // elsewhere, as in a"b, it is ordinary text.
        if (quotes && line[p] == u'"' && (p == 0 || isSep(p - 1))) {
            const qsizetype open = p;
            qsizetype q = line.indexOf(u'"', open + 1);
            if (q < 0)
                q = len - 1;
            if (q == len - 1 || isSep(q + 1)) {
                // With no closing quote the last character is dropped.
                values.append(line.mid(open + 1, std::max<qsizetype>(q - open - 1, 0)));
                // Steps over the closing quote and the separator: in "a;b";c the quotes are at 0
                // and 4, so c starts at 6. After a last value s lies beyond len and the loop ends.
                s = q + 2;
                p = q + 2;
                continue;
            }
            // Not a quoted value: the quotes are text of a plain value.
            s = open;
            // Scanning resumes behind the second quote, so separators between the two do not cut:
            // "a;b"c stays one value with its quotes.
            p = q + 1;
            continue;
        }
        if (isSep(p)) {
            values.append(line.mid(s, p - s));
            s = p + 1;
        }
        ++p;
    }
    if (s < len)
        values.append(line.mid(s));
    else if (!FFieldNames.isEmpty() && values.size() < FFieldNames.size())
        values.append(QString());
}

int THbCSVParser::FieldIndex(const QString& name) const
{
    for (qsizetype i = 0; i < FFieldNames.size(); ++i)
        if (FFieldNames[i].compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    throw ECSVParserException(QStringLiteral("Nie znaleziono pola: %1").arg(name));
}

QString THbCSVParser::GetValueAsString(int index) const
{
    // A record can have fewer values than there are names, so an index from FieldIndex may still
    // be out of range here.
    if (index < 0 || index >= FValues.size())
        throw EStringListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return FValues[index];
}

int THbCSVParser::GetValueAsInt(int index) const
{
    return StrToInt(GetValueAsString(index));
}

double THbCSVParser::GetValueAsFloat(int index) const
{
    QString text = GetValueAsString(index);
    for (QChar extra : FExtraDecimalSeparators)
        text.replace(extra, FFormat.DecimalSeparator);
    return StrToFloat(text, FFormat);
}

TDateTime THbCSVParser::GetValueAsDateTime(int index) const
{
    const QString text = GetValueAsString(index);
    TDateTime value;
    if (!TryStrToDateTime(text, value, FFormat))
        throw EConvertError(QStringLiteral("'%1' is not a valid date and time").arg(text));
    return value;
}

// ---------------------------------------------------------------- the loader

THbCSVToDataSet::THbCSVToDataSet() : FOptions(new THbCSVToDataSetOptions) {}

THbCSVToDataSet::~THbCSVToDataSet()
{
    delete FOptions;
}

void THbCSVToDataSet::AppendData()
{
    if (!FCSV || !FDataSet)
        return;
    const int32_t count = FCSV->RecordCount();
    for (int32_t rec = 1; rec <= count; ++rec) {
        // The record is split before Append, so a failure here leaves no half-made row.
        FCSV->SetRecNo(rec);
        FDataSet->Append();
        try {
            SetFieldValues();
            FDataSet->Post();
        } catch (...) {
            // Drops the unfinished row before the error goes on; rows posted earlier are not
            // undone here.
            FDataSet->Cancel();
            throw;
        }
    }
}

void THbCSVToDataSet::SetFieldValues()
{
    const QStringList& mapping = FOptions->Mapping();
    if (mapping.isEmpty()) {
        // Without a mapping, fields and columns pair up by name regardless of case. A field with
        // no matching column is not touched, and without field names nothing is set.
        const QStringList& names = FCSV->FieldNames();
        for (TField* field : FDataSet->FieldList())
            for (qsizetype i = 0; i < names.size(); ++i)
                if (names[i].compare(field->FieldName(), Qt::CaseInsensitive) == 0) {
                    SetFieldValue(field, int(i));
                    break;
                }
        return;
    }
    for (const QString& line : mapping) {
        // The field stands left of the first equals sign and the CSV column right of it: ID=Numer
        // fills field ID from column Numer. A line without the sign is skipped; an unknown column
        // throws.
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        TField* field = FDataSet->FieldByName(line.left(eq));
        SetFieldValue(field, FCSV->FieldIndex(line.mid(eq + 1)));
    }
}

void THbCSVToDataSet::SetFieldValue(TField* field, int csvIndex)
{
    const QString text = FCSV->GetValueAsString(csvIndex);
    // Tested first, so with UseText an empty value goes to SetText and EmptyAsNull has no effect.
    if (FOptions->UseText()) {
        field->SetText(text);
        return;
    }
    if (FOptions->EmptyAsNull() && text.isEmpty()) {
        field->Clear();
        return;
    }
    // Numeric and date types go through the parser's getters, so its separators apply to floats
    // and dates; the remaining types take the raw text.
    switch (field->DataType()) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftLargeint:
    case ftLongWord:
    case ftShortint:
    case ftByte:
        field->SetAsInteger(FCSV->GetValueAsInt(csvIndex));
        break;
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftFMTBcd:
    case ftExtended:
    case ftSingle:
        field->SetAsFloat(FCSV->GetValueAsFloat(csvIndex));
        break;
    case ftDate:
    case ftTime:
    case ftDateTime:
    case ftTimeStamp:
        field->SetAsDateTime(FCSV->GetValueAsDateTime(csvIndex));
        break;
    default:
        field->SetAsString(text);
        break;
    }
}

// ---------------------------------------------------------------- registration

void RegisterHbCSVParserTypes()
{
    // Lets the registration run once however often it is called; otherwise the Mapping property
    // would be added again.
    static bool done = false;
    if (done)
        return;
    done = true;
    using F = THbCSVParserFormatOptions;
    ClassRegistrar<F>()
        .Property<QString>(QStringLiteral("DateFormat"), &F::DateFormat, &F::SetDateFormat)
        .Property<QString>(QStringLiteral("DateSeparator"), &F::DateSeparator, &F::SetDateSeparator)
        .Property<QString>(QStringLiteral("DecimalSeparator"), &F::DecimalSeparator, &F::SetDecimalSeparator)
        .Property<QString>(QStringLiteral("TimeSeparator"), &F::TimeSeparator, &F::SetTimeSeparator);
    using O = THbCSVParserOptions;
    ClassRegistrar<O>()
        .Property<bool>(QStringLiteral("FieldNamesInFirstLine"), &O::FieldNamesInFirstLine, &O::SetFieldNamesInFirstLine)
        .Default(Variant(true))
        .Property<THbCSVParserFormatOptions*>(QStringLiteral("Format"), &O::Format, &O::SetFormat)
        .Property<QString>(QStringLiteral("Separator"), &O::Separator, &O::SetSeparator)
        .StoredIf([](const O* o) { return o->Separator() != u";"; })
        .Property<bool>(QStringLiteral("UseDoubleQuotes"), &O::UseDoubleQuotes, &O::SetUseDoubleQuotes)
        .Default(Variant(true));
    ClassRegistrar<THbCSVParser>().Property<THbCSVParserOptions*>(QStringLiteral("Options"), &THbCSVParser::Options,
                                                                  &THbCSVParser::SetOptions);
    using D = THbCSVToDataSetOptions;
    PropertyInfo* mapping = nullptr;
    ClassRegistrar<D>()
        .Property<bool>(QStringLiteral("EmptyAsNull"), &D::EmptyAsNull, &D::SetEmptyAsNull)
        .Default(Variant(false))
        .Property<bool>(QStringLiteral("UseText"), &D::UseText, &D::SetUseText)
        .Default(Variant(false));
    // The mapping streams as its lines joined by line feeds.
    mapping = &D::StaticClass()->AddProperty(QStringLiteral("Mapping"), TypeInfoOf<QString>::Get());
    mapping->Getter = [](const TObject* o) { return Variant(static_cast<const D*>(o)->Mapping().join(u'\n')); };
    mapping->Setter = [](TObject* o, const Variant& v) {
        const QString t = v.ToString();
        // Splitting an empty string would give a list with one empty line; that would count as a
        // mapping and turn off the matching by name in SetFieldValues.
        static_cast<D*>(o)->SetMapping(t.isEmpty() ? QStringList() : t.split(u'\n'));
    };
    ClassRegistrar<THbCSVToDataSet>().Property<THbCSVToDataSetOptions*>(
        QStringLiteral("Options"), &THbCSVToDataSet::Options, &THbCSVToDataSet::SetOptions);
}
