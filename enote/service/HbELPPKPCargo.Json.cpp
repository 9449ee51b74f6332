#include "enote/service/HbELPPKPCargo.Json.h"

#include <cmath>
#include <limits>

namespace ELPJson {

Json ToJson(TDateTime v)
{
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
    if (!dt.isValid()) {
        const QDate d = QDate::fromString(text, Qt::ISODate);
        if (!d.isValid())
            throw TypeError();
        v = QDateToDateTime(d);
        return;
    }
    v = QDateTimeToDateTime(dt);
}

bool Parse(const QByteArray& text, Json& out)
{
    bool tooDeep = false;
    const Json::parser_callback_t depthGuard = [&tooDeep](int depth, Json::parse_event_t event, Json&) {
        if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
            depth >= ELPJsonMaxDepth)
            tooDeep = true;
        return !tooDeep;
    };
    out = Json::parse(text.constData(), text.constData() + text.size(), depthGuard, false);
    if (tooDeep || out.is_discarded()) {
        out = Json();
        return false;
    }
    return true;
}

} // namespace ELPJson

void ELPRaiseDeserializationError(const QByteArray& body)
{
    throw ESynException(QStringLiteral("Error while deserializing data: %1").arg(QString::fromUtf8(body)));
}
