#pragma once
// Exceptions of the REST layer, decoding of a REST client's last error,
// checked ORM reads, the result utilities and the session-to-table registry
// of server-side transactions.

#include "framework/HbmORMotIntf.h"
#include "framework/MsgLayer.h"
#include "platform/rtl/Exceptions.h"
#include <functional>
#include <initializer_list>

// A failed REST call; ErrorCode keeps the call's HTTP-like status.
class ERestClientException : public Exception {
public:
    ERestClientException() = default;
    ERestClientException(const QString& message, int errorCode) : Exception(message), FErrorCode(errorCode) {}
    static ERestClientException CreateFmt(const QString& message, std::initializer_list<Variant> args, int errorCode);
    int ErrorCode() const { return FErrorCode; }
    const char* ClassName() const override { return "ERestClientException"; }
    bool InheritsFrom(const char* className) const override
    {
        return qstrcmp(className, "ERestClientException") == 0 || Exception::InheritsFrom(className);
    }
    [[noreturn]] void Raise() const override { throw *this; }
    std::shared_ptr<Exception> Clone() const override { return std::make_shared<ERestClientException>(*this); }

private:
    int FErrorCode = 0;
};

// Errors that travel over a REST interface with their identifier.
class EHbRESTException : public ESynException, public ISynPublishedProperties {
public:
    EHbRESTException() = default;
    EHbRESTException(const QString& message, const QString& id) : ESynException(message), FID(id.toUtf8()) {}
    EHbRESTException(const QString& message, const RawUTF8& id) : ESynException(message), FID(id) {}
    const RawUTF8& ID() const { return FID; }
    void SetID(const RawUTF8& id) { FID = id; }

    const char* ClassName() const override { return "EHbRESTException"; }
    bool InheritsFrom(const char* className) const override
    {
        return qstrcmp(className, "EHbRESTException") == 0 || ESynException::InheritsFrom(className);
    }
    [[noreturn]] void Raise() const override { throw *this; }
    std::shared_ptr<Exception> Clone() const override { return std::make_shared<EHbRESTException>(*this); }
    QList<std::pair<QString, RawUTF8>> PublishedProperties() const override;
    void SetPublishedProperty(const QString& name, const RawUTF8& value) override;

private:
    RawUTF8 FID;
};

class EHbRESTExceptionInfo : public EHbRESTException {
public:
    EHbRESTExceptionInfo() = default;
    EHbRESTExceptionInfo(const QString& message, const QString& id, const QString& info)
        : EHbRESTException(message, id), FInfo(info.toUtf8())
    {
    }
    EHbRESTExceptionInfo(const QString& message, const RawUTF8& id, const RawUTF8& info)
        : EHbRESTException(message, id), FInfo(info)
    {
    }
    const RawUTF8& Info() const { return FInfo; }
    void SetInfo(const RawUTF8& info) { FInfo = info; }

    const char* ClassName() const override { return "EHbRESTExceptionInfo"; }
    bool InheritsFrom(const char* className) const override
    {
        return qstrcmp(className, "EHbRESTExceptionInfo") == 0 || EHbRESTException::InheritsFrom(className);
    }
    [[noreturn]] void Raise() const override { throw *this; }
    std::shared_ptr<Exception> Clone() const override { return std::make_shared<EHbRESTExceptionInfo>(*this); }
    QList<std::pair<QString, RawUTF8>> PublishedProperties() const override;
    void SetPublishedProperty(const QString& name, const RawUTF8& value) override;

private:
    RawUTF8 FInfo;
};

// A result that was not correct, raised as an exception.
class EHbResultException : public Exception {
public:
    EHbResultException() = default;
    explicit EHbResultException(const THbResult& result);
    EHbResultException(THbResultStatus kind, const QString& message, const RawUTF8& data = RawUTF8());
    static EHbResultException CreateFmt(THbResultStatus kind, const QString& message,
                                        std::initializer_list<Variant> args, const RawUTF8& data = RawUTF8());
    THbResultStatus Kind() const { return FKind; }
    const RawUTF8& ResultData() const { return FResultData; }
    THbResult ToResult() const;

    const char* ClassName() const override { return "EHbResultException"; }
    bool InheritsFrom(const char* className) const override
    {
        return qstrcmp(className, "EHbResultException") == 0 || Exception::InheritsFrom(className);
    }
    [[noreturn]] void Raise() const override { throw *this; }
    std::shared_ptr<Exception> Clone() const override { return std::make_shared<EHbResultException>(*this); }

private:
    THbResultStatus FKind = rsInternalError;
    RawUTF8 FResultData;
};

// ---------------------------------------------------------------- error decoding

// The text of the last database exception (the IHbSynDbLastExceptionInfo
// service when one is registered), else "".
QString LastDBErrorText();

// Raises when the client's last call failed: nothing for codes 0, 200, 201
// without an exception class; otherwise the client's exception class or
// ERestClientException (with the code). With a database error text the
// message becomes {"errorCode":..,"errorText":..,"DBErrorText":..}
// (errorText only when the client's message is a JSON object having it).
void CheckLastError(TSQLRestClientURI* client);

// ---------------------------------------------------------------- checked ORM calls

// The where clause is whereFormat with "%" taking args and "?" taking bounds
// (bound as parameters by the REST layer). Each call checks the client's last
// error afterwards.
bool OneFieldValueChecked(TSQLRestClientURI* client, TSQLRecordClass table, const RawUTF8& fieldName,
                          const RawUTF8& whereFormat, const QList<Variant>& args, const QList<Variant>& bounds,
                          int64_t& value);
TSQLRecordList RetrieveListChecked(TSQLRestClientURI* client, TSQLRecordClass table, const RawUTF8& whereFormat,
                                   const QList<Variant>& args, const QList<Variant>& bounds,
                                   const RawUTF8& customFields = RawUTF8());
// A record of `table` prepared with the matching rows; the check runs only
// for URI clients.
std::unique_ptr<TSQLRecord> CreateAndFillPrepareChecked(TSQLRecordClass table, TSQLRest* client,
                                                        const RawUTF8& whereFormat, const QList<Variant>& params,
                                                        const QList<Variant>& bounds);

// "[ and ]DateFromUT<=? and DateToUT>=?" with the Unix time of `date` bound twice.
RawUTF8 SQLConditionTemporalDateUT(bool andPrefix, TDateTime date);

// ---------------------------------------------------------------- result utilities

enum THbCheckResultOption { croSkipLogOk, croOverrideWarning };
using THbCheckResultOptions = unsigned;  // bit mask of 1u << THbCheckResultOption
constexpr THbCheckResultOptions CheckResultOption(THbCheckResultOption o) { return 1u << unsigned(o); }

using THbResultAction = std::function<void(THbResult& result)>;

// Turns any exception into a result: EHbResultException into its own result,
// others into rsInternalError with the message and the class name as data.
class THbInternalErrorHandler : public TInterfacedObject, public IHbResultExceptionHandler {
    HB_CLASS(THbInternalErrorHandler, TInterfacedObject)
public:
    THbInternalErrorHandler() = default;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    bool Handle(const Exception& exception, THbResult& result) override;
};

class THbResultUtils {
public:
    // The result; with raise an incorrect one raises EHbResultException.
    static THbResult CheckResult(const THbResult& result, bool raise);

    // Combines a local result into a global one and logs it; False for errors.
    static bool CheckResult(THbResult& globalResult, const THbResult& localResult, const RawUTF8& okLogMsg,
                            const QList<Variant>& msgArgs, THbCheckResultOptions options);
    static bool CheckResult(THbResult& globalResult, const THbResult& localResult,
                            THbCheckResultOptions options = 0);
    static bool CheckResult(THbResult& globalResult, const THbResult& localResult, const RawUTF8& okLogMsg,
                            THbCheckResultOptions options = 0);
    static bool CheckResult(THbResult& globalResult, const THbResult& localResult, const RawUTF8& okLogMsg,
                            bool overrideWarning);
    static bool CheckResult(THbResult& globalResult, const THbResult& localResult, const RawUTF8& okLogMsg,
                            const QList<Variant>& msgArgs, bool overrideWarning);
    // Per-item variant: the item result restarts as Ok for each item.
    static bool CheckResult(THbResult& globalResult, THbResult& itemResult, const THbResult& localResult);

    // Runs action on a result that starts Ok; exceptions go to the handler
    // (no handler: re-raised).
    static THbResult Execute(const IPtr<IHbResultExceptionHandler>& handler, const THbResultAction& action);
    static IPtr<IHbResultExceptionHandler> DefaultErrorHandler();

    // Runs action in a transaction of the client, committed only when the
    // result is correct. With allowInTransaction and a transaction already
    // open, action runs inside it and the caller's transaction is left to it.
    static void ExecuteInTransaction(THbResult& result, TSQLRestClientURI* client, TSQLRecordClass table,
                                     const THbResultAction& action, uint32_t session, bool allowInTransaction = false);
    // The same on the store that holds the table (a separate virtual-table
    // store is handled server-side, registered per session).
    static void ExecuteInDbTransaction(THbResult& result, TSQLRestClientURI* client, TSQLRecordClass table,
                                       const THbResultAction& action,
                                       uint32_t sessionId = CONST_AUTHENTICATION_NOT_USED);

    // prefix + LogMessage(withData) at info, warning or error level.
    static void Log(const THbResult& result, const RawUTF8& prefix, TSynLog* log = nullptr, bool withData = false);
    // "prefix:id" when id > 0, else prefix.
    static RawUTF8 PrepareData(const RawUTF8& prefix, int64_t id);
    // Ok when nothing to report; the first error when the array holds one;
    // else a warning listing the distinct warning messages under the prefix.
    static THbResult WarningsArrayToResult(const QList<THbResult>& results, const QString& prefix = QString());
};

// Which record class's table is inside a server-side transaction per session.
class THbSQLRestServerTransactions {
public:
    static bool HasTable(uint32_t sessionId);
    static TSQLRecordClass TableGet(uint32_t sessionId);
    // Raises Exception "Table for session: %d already set (%s)" when
    // another class is set for the session.
    static void TableSet(uint32_t sessionId, TSQLRecordClass table);
    static void TableClear(uint32_t sessionId);
};

// The log the utilities write to (the layer's standard family by default).
TSynLog& HbmORMotLog();

// Registers the REST exceptions for their JSON form.
void RegisterHbmORMotUtilsTypes();
