#pragma once
// The result record of every service call and the interfaces of the message-
// layer utilities.

#include "framework/MsgLayer.h"
#include "platform/rtti/Interfaces.h"
#include <any>
#include <cstdint>
#include <initializer_list>

enum THbResultStatus : uint8_t {
    rsOk,
    rsOkWithWarning,
    rsDuplicateError,
    rsValidateError,
    rsNotNullViolation,
    rsCheckViolation,
    rsParentKeyFound,
    rsParentKeyNotFound,
    rsApplicationLogicError,
    rsTimeOut,
    rsInternalError,
    rsNotFound,
    rsLockError,
    rsExternalError,
};
constexpr int HbResultStatusCount = 14;

enum THbResultStatusKind { rskOk, rskWarning, rskError };

// "rsOk" ... "rsExternalError"; "" out of range.
QString HbResultStatusName(THbResultStatus status);
// The status of a name (exact spelling); false when unknown.
bool HbResultStatusFromName(const QString& name, THbResultStatus& status);

// The outcome of a service call: a value, copied on assignment. Init fills the
// record and returns a copy. Texts are UTF-8. Its JSON form is
// docs/formats/result-json.md; the command channel carries it as
// docs/formats/command-channel.md says.
struct THbResult {
    THbResultStatus Status = rsOk;
    RawUTF8 ResultMessage;
    RawUTF8 ResultData;

    THbResult Init(THbResultStatus status, const RawUTF8& message, const RawUTF8& data = RawUTF8());
    THbResult Init(THbResultStatus status, const char* message, const RawUTF8& data = RawUTF8());
    // Message formatted by the message layer's "%" formatter.
    THbResult Init(THbResultStatus status, const RawUTF8& message, std::initializer_list<Variant> args, const RawUTF8& data);
    THbResult Init(THbResultStatus status, const char* message, std::initializer_list<Variant> args, const RawUTF8& data);
    THbResult Init(THbResultStatus status, const QString& message, const RawUTF8& data = RawUTF8());
    // Message formatted by Format (%s, %d ...).
    THbResult Init(THbResultStatus status, const QString& message, std::initializer_list<Variant> args,
                   const RawUTF8& data);
    // rsOk, "Ok", no data.
    THbResult InitOK();

    static THbResult Create(THbResultStatus status, const RawUTF8& message, const RawUTF8& data = RawUTF8());
    static THbResult Create(THbResultStatus status, const char* message, const RawUTF8& data = RawUTF8());
    static THbResult Create(THbResultStatus status, const QString& message, const RawUTF8& data = RawUTF8());
    static THbResult CreateOk();

    bool IsCorrect() const { return Status == rsOk || Status == rsOkWithWarning; }
    THbResultStatusKind StatusKind() const;
    QString StatusName() const { return HbResultStatusName(Status); }
    QString ResultMessageStr() const { return QString::fromUtf8(ResultMessage); }
    std::any AsValue() const { return *this; }
    // "<word>: <message>" or "<word>: <message>: <data>"; the word is "sukces",
    // "ostrzeżenie" or "błąd".
    RawUTF8 LogMessage(bool withData) const;

    // {"Status":"rsOk","ResultMessage":"Ok","ResultData":""}
    RawUTF8 ToJSON() const;
    // Raises ESynException "Niepoprawny wynik JSON: %s" on anything but that form
    // (unknown status names included).
    static THbResult FromJSON(const RawUTF8& json);

    bool operator==(const THbResult&) const = default;
};

class Exception;

struct IHbResultExceptionHandler : virtual IInterface {
    HB_INTERFACE_NAMED(IHbResultExceptionHandler)
    // True: the exception is swallowed and `result` holds its conversion.
    virtual bool Handle(const Exception& exception, THbResult& result) = 0;
};

// Keeps the text of the last database exception.
struct IHbSynDbLastExceptionInfo : virtual IInterface {
    HB_INTERFACE_NAMED(IHbSynDbLastExceptionInfo)
    virtual void Clear() = 0;
    virtual QString GetMessage() = 0;
    virtual void SetMessage(const QString& message) = 0;
    virtual uintptr_t ThreadId() = 0;
};

// Implemented by subsystems that embed a REST server.
struct IHbRESTInternalClient : virtual IInterface {
    HB_INTERFACE_NAMED(IHbRESTInternalClient)
    virtual TSQLRestClientURI* GetClient() = 0;
    virtual TSQLModel* GetModel() = 0;
};

// Registers the result status names with the reflection registry.
void RegisterHbmORMotIntfTypes();
