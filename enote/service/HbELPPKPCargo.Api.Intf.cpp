/*
 * Turns the dates, enumerations, parties and dictionary items of the carrier's API into its wire
 * texts, and reads its date texts back. One set of format settings serves both writing and
 * reading, so a date written here reads back as the same day. ELPDateWithin rests on the lenient
 * reader, and most of the items' date predicates rest on ELPDateWithin. The behalf-of texts pass
 * through BehalfOfText, which pads the identifier, and their query form then goes through
 * ELPUrlEncode.
 */
#include "enote/service/HbELPPKPCargo.Api.Intf.h"

#include <cstring>

// ---------------------------------------------------------------- dates

const TFormatSettings& ELPFormatSettings()
{
    // The lambda lets the settings be const from the start; the language runs it once, even when
    // several threads arrive together.
    static const TFormatSettings settings = [] {
        TFormatSettings fs = TFormatSettings::Polish();
        // In a format the "/" stands for DateSeparator, so 5 March 2024 is written "2024-03-05".
        fs.ShortDateFormat = QStringLiteral("yyyy/mm/dd");
        fs.DateSeparator = u'-';
        // Minutes are "nn"; "mm" means the month in this notation.
        fs.ShortTimeFormat = QStringLiteral("hh:nn");
        fs.TimeSeparator = u':';
        return fs;
    }();
    return settings;
}

TELPDate ELPDateToStr(TDateTime date)
{
    return DateToStr(date, ELPFormatSettings());
}

TELPDateTime ELPDateTimeToStr(TDateTime dateTime)
{
    int y, mo, d, h, mi, s, ms;
    DecodeDateTime(dateTime, y, mo, d, h, mi, s, ms);
    // Encoding again with zero seconds leaves the formatter nothing to round: 10:59:59.900 becomes
    // 10:59, not 11:00.
    const TDateTime cut = EncodeDateTime(y, mo, d, h, mi, 0, 0);
    return FormatDateTime(QStringLiteral("yyyy/mm/dd hh:nn"), cut, ELPFormatSettings());
}

TDateTime ELPStrToDate(const TELPDate& text)
{
    TDateTime value;
    if (!TryStrToDate(text, value, ELPFormatSettings()))
        throw EConvertError(QStringLiteral("'%1' is not a valid date").arg(text));
    return value;
}

TDateTime ELPStrToDateDef(const TELPDate& text, TDateTime def)
{
    TDateTime value;
    // Empty text skips the parser; malformed text ends in the same default.
    if (text.isEmpty() || !TryStrToDate(text, value, ELPFormatSettings()))
        return def;
    return value;
}

TDateTime ELPDictionaryBaseDate()
{
    return EncodeDate(1950, 1, 1);
}

// ---------------------------------------------------------------- secrets and URLs

void ELPWipe(QString& secret)
{
    // static (literal) data has no header and may be read-only
    if (secret.data_ptr().d_ptr() && !secret.isEmpty())
        std::memset(static_cast<void*>(const_cast<QChar*>(secret.constData())), 0, size_t(secret.size()) * sizeof(QChar));
    // Lets go of this reference only. Another string sharing the buffer keeps its length but now
    // reads as NUL characters.
    secret = QString();
}

void ELPWipe(QByteArray& secret)
{
    // The write goes through constData because data() would detach a shared buffer first, and the
    // zeros would land in the new copy while the old characters stayed.
    if (secret.data_ptr().d_ptr() && !secret.isEmpty())
        std::memset(const_cast<char*>(secret.constData()), 0, size_t(secret.size()));
    secret = QByteArray();
}

RawUTF8 ELPUrlEncode(const RawUTF8& value)
{
    // sized once: values may be secrets, and a grown buffer would leave a copy behind
    static const char hex[] = "0123456789ABCDEF";
    RawUTF8 out;
    // A byte grows to three characters at most, so the buffer never has to move.
    out.reserve(value.size() * 3 + 1);
    for (const char ch : value) {
        // Without the cast a byte above 127 could be negative, and the shift below would index
        // before the table.
        const auto c = uchar(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            out.append(char(c));
        } else {
            // High half first: a comma, 0x2C, becomes "%2C".
            out.append('%').append(hex[c >> 4]).append(hex[c & 15]);
        }
    }
    return out;
}

// ---------------------------------------------------------------- enumerations

RawUTF8 ELPDomainText(TELPDomain domain)
{
    return domain == edLOC ? RawUTF8("LOC2") : RawUTF8("CLT2");
}

RawUTF8 ELPPrintTypeText(TELPPrintType printType)
{
    static const char* const texts[] = {"WP", "W", "WB", "O", "D"};
    // An out-of-range value is sent as the first text, "WP", instead of reading past the table.
    return texts[int(printType) >= 0 && int(printType) < 5 ? int(printType) : 0];
}

RawUTF8 ELPDataTypeText(TELPDataType dataType)
{
    static const char* const texts[] = {"xml", "json", "xls"};
    return texts[int(dataType) >= 0 && int(dataType) < 3 ? int(dataType) : 0];
}

RawUTF8 ELPDictionaryGeneralCode(TELPDictionaryGeneral dictionary)
{
    static const char* const codes[ELPDictionaryGeneralCount] = {"02", "06", "07", "19", "21", "23", "49",
                                                                 "82", "93", "94", "96", "97", "98", "99"};
    const int i = int(dictionary);
    // Here an out-of-range value gives an empty code, not the first one. As an example, dgPackages
    // is 3 and gives "19".
    return i >= 0 && i < ELPDictionaryGeneralCount ? RawUTF8(codes[i]) : RawUTF8();
}

// ---------------------------------------------------------------- call result

void TELPCallResult::Clear()
{
    correlationId.clear();
    errors.clear();
    warnings.clear();
    resultCode = 0;
}

QString TELPCallResult::ErrorMessage() const
{
    QStringList lines;
    for (const TELPInfoRec& e : errors)
        lines << QString::fromUtf8(e.message);
    return lines.join(QStringLiteral("\r\n"));
}

TELPCallResultStatus TELPCallResult::Status() const
{
    // Errors outrank warnings, and resultCode plays no part: a result with a code but two empty
    // lists is crsOk.
    if (!errors.isEmpty())
        return crsError;
    if (!warnings.isEmpty())
        return crsOkWithWarning;
    return crsOk;
}

// ---------------------------------------------------------------- behalf-of

QString BehalfOfText(const QString& countryCode, const QString& identifier, int32_t organizationalUnit)
{
    QString id = identifier;
    // Nine digits get five zeros: "PL", "123456789" and 0 give "PL,12345678900000,0". A longer
    // identifier is passed on uncut.
    if (id.size() < 14)
        id += QString(14 - id.size(), u'0');
    return countryCode + u',' + id + u',' + QString::number(organizationalUnit);
}

RawUTF8 BehalfOfTextUTF8(const RawUTF8& countryCode, const RawUTF8& identifier, int32_t organizationalUnit)
{
    // padded to 14 characters, not bytes
    return BehalfOfText(QString::fromUtf8(countryCode), QString::fromUtf8(identifier), organizationalUnit).toUtf8();
}

RawUTF8 TELPBehalfOf::AsText() const
{
    return BehalfOfTextUTF8(countryCode, identifier, organizationalUnit);
}

RawUTF8 TELPBehalfOf::AsTextEncoded() const
{
    return ELPUrlEncode(AsText());
}

void TELPBehalfOf::Clear()
{
    countryCode.clear();
    identifier.clear();
    organizationalUnit = 0;
}

// ---------------------------------------------------------------- dictionary items

bool ELPDateWithin(const TELPDate& begin, const TELPDate& end, TDateTime date)
{
    // A missing bound is replaced by date itself, so its comparison holds by equality. A time of
    // day in date counts: with the end 2024-06-15, midnight of that day passes and 10:00 does not.
    return ELPStrToDateDef(begin, date) <= date && ELPStrToDateDef(end, date) >= date;
}

// The bounds are macro arguments because the items name them differently. The lambda copies date,
// so the predicate may outlive the call.
#define ELP_PREDICATE_FOR_DATE(T, BEGIN, END)                                                            \
    TELPItemPredicate<T> T::PredicateForDate(TDateTime date)                                             \
    {                                                                                                    \
        return [date](const T& item) { return ELPDateWithin(item.BEGIN, item.END, date); };              \
    }

ELP_PREDICATE_FOR_DATE(TELPDictionaryGeneralItem, validityDateBegin, validityDateEnd)
ELP_PREDICATE_FOR_DATE(TELPDictionaryRIDCommodityItem, validityDateBegin, validityDateEnd)
ELP_PREDICATE_FOR_DATE(TELPDictionarySMGSCommodityItem, validityDateBegin, validityDateEnd)
ELP_PREDICATE_FOR_DATE(TELPDictionaryTariffItem, date, dateTo)
ELP_PREDICATE_FOR_DATE(TELPDictionaryUTILengthCodeItem, dateFrom, dateTo)
ELP_PREDICATE_FOR_DATE(TELPDictionarySidingItem, dateFrom, dateTo)
ELP_PREDICATE_FOR_DATE(TELPDictionaryBorderPointItem, dateFrom, dateTo)
ELP_PREDICATE_FOR_DATE(TELPDictionaryFrighterItem, dateFrom, dateTo)
ELP_PREDICATE_FOR_DATE(TELPDictionarySMGSBorderPointItem, dateFrom, dateTo)
ELP_PREDICATE_FOR_DATE(TELPDictionaryWagonOwnerItem, dateFrom, dateTo)
ELP_PREDICATE_FOR_DATE(TELPDictionaryWagonAdministrationItem, dateFrom, dateTo)
ELP_PREDICATE_FOR_DATE(TELPDictionaryCIMSMGSBorderStationItem, dateFrom, dateTo)

TELPItemPredicate<TELPDictionaryAdditionalChargeItem> TELPDictionaryAdditionalChargeItem::PredicateForDate(
    TDateTime date)
{
    return [date](const TELPDictionaryAdditionalChargeItem& item) {
        return ELPStrToDateDef(item.dateTo, date) >= date;
    };
}

TELPDictionaryGeneralCountryItem TELPDictionaryGeneralCountryItem::From(const TELPDictionaryGeneralItem& item)
{
    return {item.ValueCodeCountry(), item.name};
}

TELPDictionaryGeneralCIMItem TELPDictionaryGeneralCIMItem::From(const TELPDictionaryGeneralItem& item)
{
    // Keeps code and codeCIM apart instead of merging them through ValueCodeCIM. The values go in
    // by position and share one type, so reordering the fields would still compile.
    return {item.code, item.name, item.nameDe, item.codeCIM};
}

TELPDictionaryGeneralSMGSItem TELPDictionaryGeneralSMGSItem::From(const TELPDictionaryGeneralItem& item)
{
    return {item.ValueCodeSMGS(), item.name, item.nameRu};
}
