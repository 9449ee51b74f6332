/*
 * Converts single values to and from JSON for the record templates and bounds the parse that comes
 * before reading. Parse scans the nesting, builds the tree and reports failure as false; the
 * record reader then picks a FromJson overload by each field's type. The overloads here share one
 * contract: null leaves the target as it was, and an unsuitable value throws TypeError, which
 * ELPRecordLoadJSON turns into false. The last two functions build the error raised after such a
 * failure.
 */
#include "enote/service/HbELPPKPCargo.Json.h"

#include <cmath>
#include <limits>

namespace ELPJson {

Json ToJson(TDateTime v)
{
    // Zero goes out as empty text, which FromJson reads back as TDateTime(0), so the value
    // survives a round trip.
    if (v.Value == 0)
        return Json("");
    return ToJson(DateTimeToQDateTime(v).toString(Qt::ISODateWithMs).toUtf8());
}

void FromJson(const Json& j, QByteArray& v)
{
    if (j.is_null())
        return;
    if (!j.is_string())
        throw TypeError();
    const std::string& s = j.get_ref<const std::string&>();
    v = QByteArray(s.data(), qsizetype(s.size()));
}

void FromJson(const Json& j, QString& v)
{
    QByteArray bytes;
    FromJson(j, bytes);
    // The byte overload accepts null without touching bytes, so null is tested again here;
    // otherwise it would overwrite v with empty text.
    if (!j.is_null())
        v = QString::fromUtf8(bytes);
}

void FromJson(const Json& j, bool& v)
{
    if (j.is_null())
        return;
    if (!j.is_boolean())
        throw TypeError();
    v = j.get<bool>();
}

namespace {

template <class I>
void IntegerFrom(const Json& j, I& v)
{
    if (j.is_null())
        return;
    // The parser stores non-negative integers as unsigned, and is_number_integer is true for those
    // too, so this test comes first. 3000000000 is refused for int32_t (above 2147483647) but fits
    // uint32_t; -1 is refused for uint32_t. 5.0 is a float and ends in TypeError.
    if (j.is_number_unsigned()) {
        const auto u = j.get<uint64_t>();
        if (u > uint64_t(std::numeric_limits<I>::max()))
            throw TypeError();
        v = I(u);
    } else if (j.is_number_integer()) {
        const auto s = j.get<int64_t>();
        if (s < int64_t(std::numeric_limits<I>::min()) || s > int64_t(std::numeric_limits<I>::max()))
            throw TypeError();
        v = I(s);
    } else {
        throw TypeError();
    }
}

} // namespace

void FromJson(const Json& j, int32_t& v) { IntegerFrom(j, v); }
void FromJson(const Json& j, uint32_t& v) { IntegerFrom(j, v); }

void FromJson(const Json& j, double& v)
{
    if (j.is_null())
        return;
    if (!j.is_number())
        throw TypeError();
    v = j.get<double>();
    if (!std::isfinite(v))
        throw TypeError();
}

void FromJson(const Json& j, TDateTime& v)
{
    if (j.is_null())
        return;
    // A number is taken as the raw TDateTime value, after the finiteness check of the double
    // overload.
    if (j.is_number()) {
        double d = 0;
        FromJson(j, d);
        v = TDateTime(d);
        return;
    }
    QString text;
    FromJson(j, text);
    text = text.trimmed();
    if (text.isEmpty()) {
        v = TDateTime(0);
        return;
    }
    QDateTime dt = QDateTime::fromString(text, Qt::ISODateWithMs);
    // Text that does not read as a date-time gets a second try as a date; TypeError follows when
    // both fail.
    if (!dt.isValid()) {
        const QDate d = QDate::fromString(text, Qt::ISODate);
        if (!d.isValid())
            throw TypeError();
        v = QDateToDateTime(d);
        return;
    }
    v = QDateTimeToDateTime(dt);
}

bool NestingWithin(const QByteArray& text, int maxDepth)
{
    int depth = 0;
    bool inString = false;
    const char* p = text.constData();
    const char* const end = p + text.size();
    for (; p < end; ++p) {
        const char c = *p;
        if (inString) {
            if (c == '\\')
                ++p;  // the escaped character cannot end the string
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // The level is counted before the test: with maxDepth 64, the 64th open bracket passes
            // and the 65th stops the scan.
            if (++depth > maxDepth)
                return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

bool Parse(const QByteArray& text, Json& out)
{
    // Depth is checked by a scan before the parse: the parser's callback
    // hook costs time quadratic in an array's length.
    out = NestingWithin(text, ELPJsonMaxDepth)
              ? Json::parse(text.constData(), text.constData() + text.size(), nullptr, false)
              : Json(Json::value_t::discarded);
    if (out.is_discarded()) {
        out = Json();
        return false;
    }
    return true;
}

} // namespace ELPJson

QString ELPQuoteBody(const QByteArray& body)
{
    if (body.size() <= ELPQuotedBodyMax)
        return QString::fromUtf8(body);
    // If a three-byte character starts at byte 2047, byte 2048 is a continuation byte, so cut
    // moves back to 2047 and the whole character is left out.
    qsizetype cut = ELPQuotedBodyMax;
    // never split a UTF-8 sequence: back up over its continuation bytes
    while (cut > 0 && (uchar(body[cut]) & 0xC0) == 0x80)
        --cut;
    return QString::fromUtf8(body.constData(), cut) + QStringLiteral("…(%1 bytes)").arg(body.size());
}

void ELPRaiseDeserializationError(const QByteArray& body)
{
    throw ESynException(QStringLiteral("Error while deserializing data: %1").arg(ELPQuoteBody(body)));
}
