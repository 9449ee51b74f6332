#pragma once
// JSON form of the carrier API records: every record lists its fields once
// (ELP_FIELDS, in wire order); writing keeps that order, reading takes the
// listed keys by name, leaves missing ones at their defaults and ignores keys
// it does not know. A value of the wrong type, broken JSON or nesting deeper
// than ELPJsonMaxDepth makes the read fail as a whole.

#include "framework/MsgLayer.h"
#include "platform/rtl/DateTime.h"
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>
#include <cstdint>
#include <type_traits>

// ---------------------------------------------------------------- field lists

#define ELP_PARENS ()
#define ELP_EXPAND(...) ELP_EXPAND4(ELP_EXPAND4(ELP_EXPAND4(ELP_EXPAND4(__VA_ARGS__))))
#define ELP_EXPAND4(...) ELP_EXPAND3(ELP_EXPAND3(ELP_EXPAND3(ELP_EXPAND3(__VA_ARGS__))))
#define ELP_EXPAND3(...) ELP_EXPAND2(ELP_EXPAND2(ELP_EXPAND2(ELP_EXPAND2(__VA_ARGS__))))
#define ELP_EXPAND2(...) ELP_EXPAND1(ELP_EXPAND1(ELP_EXPAND1(ELP_EXPAND1(__VA_ARGS__))))
#define ELP_EXPAND1(...) __VA_ARGS__
#define ELP_FOR_EACH(macro, ...) __VA_OPT__(ELP_EXPAND(ELP_FOR_EACH_HELPER(macro, __VA_ARGS__)))
#define ELP_FOR_EACH_HELPER(macro, a1, ...) macro(a1) __VA_OPT__(ELP_FOR_EACH_AGAIN ELP_PARENS(macro, __VA_ARGS__))
#define ELP_FOR_EACH_AGAIN() ELP_FOR_EACH_HELPER
#define ELP_FIELD_VISIT(name) v(#name, name);

// Declares the record's fields, in wire order, for the JSON reader and writer.
#define ELP_FIELDS(...)                                                                              \
    template <class V>                                                                               \
    void Fields(V&& v)                                                                               \
    {                                                                                                \
        ELP_FOR_EACH(ELP_FIELD_VISIT, __VA_ARGS__)                                                   \
    }                                                                                                \
    template <class V>                                                                               \
    void Fields(V&& v) const                                                                         \
    {                                                                                                \
        ELP_FOR_EACH(ELP_FIELD_VISIT, __VA_ARGS__)                                                   \
    }

namespace ELPJson {

using Json = nlohmann::ordered_json;

// Deeper answers are refused (records nest at most a few levels).
constexpr int ELPJsonMaxDepth = 64;

struct TypeError {};

template <class T>
concept Record = requires(T& t) { t.Fields([](const char*, auto&) {}); };

template <class T>
struct IsList : std::false_type {};
template <class T>
struct IsList<QList<T>> : std::true_type {};

// ---------------------------------------------------------------- writing

inline Json ToJson(const QByteArray& v) { return Json(std::string(v.constData(), size_t(v.size()))); }
inline Json ToJson(const QString& v) { return ToJson(v.toUtf8()); }
inline Json ToJson(bool v) { return Json(v); }
inline Json ToJson(int32_t v) { return Json(v); }
inline Json ToJson(uint32_t v) { return Json(v); }
inline Json ToJson(double v) { return Json(v); }
// A native date-time goes as ISO 8601 text (empty for 0).
Json ToJson(TDateTime v);

template <Record T>
Json ToJson(const T& r);

template <class T>
Json ToJson(const QList<T>& list)
{
    Json a = Json::array();
    for (const T& item : list)
        a.push_back(ToJson(item));
    return a;
}

template <Record T>
Json ToJson(const T& r)
{
    Json o = Json::object();
    r.Fields([&o](const char* key, const auto& value) { o[key] = ToJson(value); });
    return o;
}

// ---------------------------------------------------------------- reading

// null leaves the default (as an absent key does).
void FromJson(const Json& j, QByteArray& v);
void FromJson(const Json& j, QString& v);
void FromJson(const Json& j, bool& v);
void FromJson(const Json& j, int32_t& v);
void FromJson(const Json& j, uint32_t& v);
void FromJson(const Json& j, double& v);
void FromJson(const Json& j, TDateTime& v);

template <Record T>
void FromJson(const Json& j, T& r);

template <class T>
void FromJson(const Json& j, QList<T>& list)
{
    list.clear();
    if (j.is_null())
        return;
    if (!j.is_array())
        throw TypeError();
    list.reserve(qsizetype(j.size()));
    for (const Json& item : j) {
        T v{};
        FromJson(item, v);
        list.append(std::move(v));
    }
}

template <Record T>
void FromJson(const Json& j, T& r)
{
    if (j.is_null())
        return;
    if (!j.is_object())
        throw TypeError();
    r.Fields([&j](const char* key, auto& value) {
        auto it = j.find(key);
        if (it != j.end())
            FromJson(*it, value);
    });
}

// False when arrays and objects nest deeper than maxDepth (outside strings);
// one linear scan, which never fails on broken JSON (the parse does).
bool NestingWithin(const QByteArray& text, int maxDepth);

// Parses text (bounded depth, in time linear in its length); false on broken
// JSON or nesting deeper than ELPJsonMaxDepth.
bool Parse(const QByteArray& text, Json& out);

} // namespace ELPJson

// The record's JSON text, keys in the listed order.
template <class T>
QByteArray ELPRecordSaveJSON(const T& record)
{
    return QByteArray::fromStdString(
        ELPJson::ToJson(record).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

// Reads JSON text into a record (starting from a fresh record); false when the
// text is not JSON or a listed key has a value of the wrong type.
template <class T>
bool ELPRecordLoadJSON(T& record, const QByteArray& text)
{
    record = T{};
    ELPJson::Json j;
    if (!ELPJson::Parse(text, j))
        return false;
    try {
        ELPJson::FromJson(j, record);
    } catch (const ELPJson::TypeError&) {
        record = T{};
        return false;
    }
    return true;
}

// Error texts quote at most this many bytes of an answer body.
constexpr qsizetype ELPQuotedBodyMax = 2048;

// An answer body as error texts quote it: whole up to ELPQuotedBodyMax bytes,
// else that much (never splitting a character) and "…(N bytes)" with the
// body's full length.
QString ELPQuoteBody(const QByteArray& body);

// The answer body into a record, or ESynException
// "Error while deserializing data: %s" with the body quoted by ELPQuoteBody.
[[noreturn]] void ELPRaiseDeserializationError(const QByteArray& body);

template <class T>
void ELPRecordLoadJSONOrRaise(T& record, const QByteArray& text)
{
    if (!ELPRecordLoadJSON(record, text))
        ELPRaiseDeserializationError(text);
}
