/*
 * Builds the result record that service calls return and moves it to and from JSON. The Init
 * overloads reduce to one that stores status, message and data, and differ in text type and
 * placeholder style; the Create forms run them on a fresh record. In JSON the status travels as
 * its name, so one name table serves writing, reading and type registration. Reading is strict
 * about the status and lenient about absent texts.
 */
#include "framework/HbmORMotIntf.h"

#include "platform/rtl/Format.h"
#include "platform/rtti/Rtti.h"
#include <nlohmann/json.hpp>

namespace {

using json = nlohmann::ordered_json;

// Indexed by the numeric status, so the order must follow THbResultStatus: rsNotFound is 11 and
// its name stands at index 11. A new status needs its name at the same position and a higher
// HbResultStatusCount.
const char* const StatusNames[HbResultStatusCount] = {
    "rsOk",           "rsOkWithWarning",     "rsDuplicateError",        "rsValidateError", "rsNotNullViolation",
    "rsCheckViolation", "rsParentKeyFound",  "rsParentKeyNotFound",     "rsApplicationLogicError",
    "rsTimeOut",      "rsInternalError",     "rsNotFound",              "rsLockError",     "rsExternalError",
};

[[noreturn]] void InvalidJSON(const QString& reason)
{
    throw ESynException(QStringLiteral("Niepoprawny wynik JSON: %1").arg(reason));
}

} // namespace

QString HbResultStatusName(THbResultStatus status)
{
    int i = int(status);
    return i >= 0 && i < HbResultStatusCount ? QString::fromLatin1(StatusNames[i]) : QString();
}

// Searches the table in order; on false, status keeps its previous value.
bool HbResultStatusFromName(const QString& name, THbResultStatus& status)
{
    for (int i = 0; i < HbResultStatusCount; ++i)
        if (name == QLatin1String(StatusNames[i])) {
            status = THbResultStatus(i);
            return true;
        }
    return false;
}

THbResult THbResult::Init(THbResultStatus status, const RawUTF8& message, const RawUTF8& data)
{
    Status = status;
    ResultMessage = message;
    ResultData = data;
    return *this;
}

// A string literal matches this overload exactly, which spares the choice between converting it to
// RawUTF8 or to QString.
THbResult THbResult::Init(THbResultStatus status, const char* message, const RawUTF8& data)
{
    return Init(status, RawUTF8(message), data);
}

THbResult THbResult::Init(THbResultStatus status, const RawUTF8& message, std::initializer_list<Variant> args,
                          const RawUTF8& data)
{
    // The message type picks the placeholder style: UTF-8 text takes "%", while the QString form
    // goes through Format with %s and %d.
    return Init(status, FormatUTF8Args(message, QList<Variant>(args)), data);
}

THbResult THbResult::Init(THbResultStatus status, const char* message, std::initializer_list<Variant> args,
                          const RawUTF8& data)
{
    return Init(status, RawUTF8(message), args, data);
}

THbResult THbResult::Init(THbResultStatus status, const QString& message, const RawUTF8& data)
{
    return Init(status, message.toUtf8(), data);
}

THbResult THbResult::Init(THbResultStatus status, const QString& message, std::initializer_list<Variant> args,
                          const RawUTF8& data)
{
    return Init(status, Format(message, args).toUtf8(), data);
}

THbResult THbResult::InitOK()
{
    return Init(rsOk, RawUTF8("Ok"), RawUTF8());
}

THbResult THbResult::Create(THbResultStatus status, const RawUTF8& message, const RawUTF8& data)
{
    THbResult r;
    return r.Init(status, message, data);
}

THbResult THbResult::Create(THbResultStatus status, const char* message, const RawUTF8& data)
{
    THbResult r;
    return r.Init(status, message, data);
}

THbResult THbResult::Create(THbResultStatus status, const QString& message, const RawUTF8& data)
{
    THbResult r;
    return r.Init(status, message, data);
}

THbResult THbResult::CreateOk()
{
    THbResult r;
    return r.InitOK();
}

THbResultStatusKind THbResult::StatusKind() const
{
    // Statuses not named here, later additions included, count as errors.
    switch (Status) {
    case rsOk: return rskOk;
    case rsOkWithWarning: return rskWarning;
    default: return rskError;
    }
}

RawUTF8 THbResult::LogMessage(bool withData) const
{
    RawUTF8 word = Status == rsOk ? RawUTF8("sukces") : Status == rsOkWithWarning ? RawUTF8("ostrzeżenie") : RawUTF8("błąd");
    if (withData)
        return FormatUTF8Args("%: %: %", {Variant(QString::fromUtf8(word)), Variant(ResultMessageStr()),
                                          Variant(QString::fromUtf8(ResultData))});
    return FormatUTF8Args("%: %", {Variant(QString::fromUtf8(word)), Variant(ResultMessageStr())});
}

RawUTF8 THbResult::ToJSON() const
{
    json j;
    // ordered_json keeps insertion order, so Status comes first. An out-of-range status is written
    // as "", which FromJSON rejects.
    j["Status"] = HbResultStatusName(Status).toStdString();
    j["ResultMessage"] = ResultMessage.toStdString();
    j["ResultData"] = ResultData.toStdString();
    // invalid UTF-8 is replaced rather than failing the whole answer
    return RawUTF8::fromStdString(j.dump(-1, ' ', false, json::error_handler_t::replace));
}

THbResult THbResult::FromJSON(const RawUTF8& text)
{
    // The last argument turns parse exceptions off: bad syntax gives a discarded value, which
    // becomes the ESynException below.
    json j = json::parse(text.constBegin(), text.constEnd(), nullptr, false);
    if (j.is_discarded())
        InvalidJSON(QStringLiteral("składnia"));
    if (!j.is_object())
        InvalidJSON(QStringLiteral("oczekiwano obiektu"));
    THbResult r;
    auto st = j.find("Status");
    if (st == j.end() || !st->is_string())
        InvalidJSON(QStringLiteral("brak Status"));
    QString name = QString::fromStdString(st->get<std::string>());
    if (!HbResultStatusFromName(name, r.Status))
        InvalidJSON(QStringLiteral("nieznany Status"));
    // A missing or null member leaves the text empty; any other non-string value raises with the
    // member's name.
    auto text_of = [&](const char* member, RawUTF8& out) {
        auto it = j.find(member);
        if (it == j.end() || it->is_null())
            return;
        if (!it->is_string())
            InvalidJSON(QString::fromLatin1(member));
        out = RawUTF8::fromStdString(it->get<std::string>());
    };
    text_of("ResultMessage", r.ResultMessage);
    text_of("ResultData", r.ResultData);
    return r;
}

void RegisterHbmORMotIntfTypes()
{
    // Taken from the same table as the JSON form, so reflection and JSON use identical names.
    QStringList names;
    for (const char* n : StatusNames)
        names << QString::fromLatin1(n);
    RegisterEnumType<THbResultStatus>(QStringLiteral("THbResultStatus"), names);
    RegisterEnumType<THbResultStatusKind>(QStringLiteral("THbResultStatusKind"),
                                          {QStringLiteral("rskOk"), QStringLiteral("rskWarning"),
                                           QStringLiteral("rskError")});
}
