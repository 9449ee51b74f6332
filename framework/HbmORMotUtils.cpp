/*
 * Turns failures of ORM calls into exceptions and results, and runs work in transactions whose
 * outcome follows a THbResult. Checked calls run the client method, then CheckLastError raises
 * what the client recorded. Execute converts exceptions to results through a handler, and
 * CheckResult merges a step's result into an overall one while logging it. The transaction runners
 * commit on a correct result and roll back on an error or exception; a session registry lets
 * nested calls on a table's own store join the open transaction.
 */
#include "framework/HbmORMotUtils.h"

#include "framework/HbSynCommons.h"
#include "platform/di/Container.h"
#include "platform/rtl/Format.h"
#include <QHash>
#include <QReadWriteLock>
#include <nlohmann/json.hpp>

namespace {

using json = nlohmann::ordered_json;

// Maps a session to the table its transaction was begun for; the lock guards each access to the
// map.
struct SessionTables {
    QReadWriteLock lock;
    QHash<uint32_t, TSQLRecordClass> tables;
};

SessionTables& Sessions()
{
    static SessionTables s;
    return s;
}

void LogTo(TSynLog* log, TSynLogInfo level, const RawUTF8& text)
{
    (log ? *log : HbmORMotLog()).Log(level, text);
}

// A transaction start the store refused: the caller must not go on as if
// its work were inside a transaction.
[[noreturn]] void RaiseTransactionRefused(TSQLRecordClass table)
{
    throw ERestClientException(QStringLiteral("Nie można rozpocząć transakcji dla tabeli: %1")
                                   .arg(table ? table->Name() : QStringLiteral("nil")),
                               0);
}

} // namespace

// ---------------------------------------------------------------- exceptions

ERestClientException ERestClientException::CreateFmt(const QString& message, std::initializer_list<Variant> args,
                                                     int errorCode)
{
    return ERestClientException(Format(message, args), errorCode);
}

QList<std::pair<QString, RawUTF8>> EHbRESTException::PublishedProperties() const
{
    return {{QStringLiteral("ID"), FID}};
}

void EHbRESTException::SetPublishedProperty(const QString& name, const RawUTF8& value)
{
    if (name.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0)
        FID = value;
}

QList<std::pair<QString, RawUTF8>> EHbRESTExceptionInfo::PublishedProperties() const
{
    auto r = EHbRESTException::PublishedProperties();
    r.append({QStringLiteral("Info"), FInfo});
    return r;
}

void EHbRESTExceptionInfo::SetPublishedProperty(const QString& name, const RawUTF8& value)
{
    // Other names go to the base, which handles ID and silently ignores the rest.
    if (name.compare(QLatin1String("Info"), Qt::CaseInsensitive) == 0)
        FInfo = value;
    else
        EHbRESTException::SetPublishedProperty(name, value);
}

// Keeps status, message and data, so for valid UTF-8 text ToResult gives back an equal result.
EHbResultException::EHbResultException(const THbResult& result)
    : Exception(result.ResultMessageStr()), FKind(result.Status), FResultData(result.ResultData)
{
}

EHbResultException::EHbResultException(THbResultStatus kind, const QString& message, const RawUTF8& data)
    : Exception(message), FKind(kind), FResultData(data)
{
}

EHbResultException EHbResultException::CreateFmt(THbResultStatus kind, const QString& message,
                                                 std::initializer_list<Variant> args, const RawUTF8& data)
{
    return EHbResultException(kind, Format(message, args), data);
}

THbResult EHbResultException::ToResult() const
{
    return THbResult::Create(FKind, Message(), FResultData);
}

// ---------------------------------------------------------------- error decoding

QString LastDBErrorText()
{
    // Without a registered service the text is empty, and CheckLastError then passes the client's
    // message on unchanged.
    if (!GlobalContainer().HasService<IHbSynDbLastExceptionInfo>())
        return QString();
    IPtr<IHbSynDbLastExceptionInfo> info = ServiceLocator::TryGetService<IHbSynDbLastExceptionInfo>();
    return info ? info->GetMessage() : QString();
}

// Reads the client's record of its last error, so it must directly follow the call it checks. It
// raises the exception class the client recorded if there is one, otherwise ERestClientException
// with the code.
void CheckLastError(TSQLRestClientURI* client)
{
    const int code = client->LastErrorCode();
    const TExceptionFactory& exceptionClass = client->LastErrorException();
    // A recorded exception counts as failure even with code 200. The database text is read only
    // after this test, so an old text cannot turn a success into an error.
    if ((code == 0 || code == 200 || code == 201) && !exceptionClass)
        return;
    const QString dbText = LastDBErrorText();
    RawUTF8 message = client->LastErrorMessage();
    if (!dbText.isEmpty()) {
        // With code 500, client text {"errorText":"x"} and database text "y", the message becomes
        // {"errorCode":500,"errorText":"x","DBErrorText":"y"}. If the client text is no such
        // object, errorText is left out.
        json client_json = json::parse(message.constBegin(), message.constEnd(), nullptr, false);
        json j;
        j["errorCode"] = code;
        if (!client_json.is_discarded() && client_json.is_object() && client_json.contains("errorText")) {
            const json& t = client_json["errorText"];
            // A non-string errorText is kept as its JSON text: the number 12 becomes "12".
            j["errorText"] = t.is_string() ? t : json(t.dump());
        }
        j["DBErrorText"] = dbText.toStdString();
        message = RawUTF8::fromStdString(j.dump(-1, ' ', false, json::error_handler_t::replace));
    }
    const QString text = QString::fromUtf8(message);
    if (exceptionClass) {
        std::shared_ptr<Exception> e = exceptionClass();
        if (e) {
            e->SetMessage(text);
            e->Raise();
        }
    }
    throw ERestClientException(text, code);
}

// ---------------------------------------------------------------- checked ORM calls

bool OneFieldValueChecked(TSQLRestClientURI* client, TSQLRecordClass table, const RawUTF8& fieldName,
                          const RawUTF8& whereFormat, const QList<Variant>& args, const QList<Variant>& bounds,
                          int64_t& value)
{
    // args fill the % marks and bounds the ? marks. After the check, false means the call gave no
    // value although the client recorded no error.
    bool r = client->OneFieldValue(table, fieldName, FormatUTF8Args(whereFormat, args, bounds), value);
    CheckLastError(client);
    return r;
}

TSQLRecordList RetrieveListChecked(TSQLRestClientURI* client, TSQLRecordClass table, const RawUTF8& whereFormat,
                                   const QList<Variant>& args, const QList<Variant>& bounds,
                                   const RawUTF8& customFields)
{
    // the list is freed by its owner when the check raises
    TSQLRecordList list = client->RetrieveList(table, FormatUTF8Args(whereFormat, args, bounds), customFields);
    CheckLastError(client);
    return list;
}

std::unique_ptr<TSQLRecord> CreateAndFillPrepareChecked(TSQLRecordClass table, TSQLRest* client,
                                                        const RawUTF8& whereFormat, const QList<Variant>& params,
                                                        const QList<Variant>& bounds)
{
    std::unique_ptr<TSQLRecord> r = client->CreateAndFillPrepare(table, FormatUTF8Args(whereFormat, params, bounds));
    // CheckLastError needs a TSQLRestClientURI; with another kind of TSQLRest the record is
    // returned unchecked.
    if (auto* uri = dynamic_cast<TSQLRestClientURI*>(client))
        CheckLastError(uri);
    return r;
}

RawUTF8 SQLConditionTemporalDateUT(bool andPrefix, TDateTime date)
{
    // Both ends are inclusive and get the same time: a record from 100 to 200 matches at 100 and
    // at 200. With andPrefix the text starts with " and ", ready to append to another condition.
    const int64_t ut = SynDateTimeToUnixTime(date);
    return FormatUTF8Args("%DateFromUT<=? and DateToUT>=?", {Variant(andPrefix ? " and " : "")},
                          {Variant(ut), Variant(ut)});
}

// ---------------------------------------------------------------- result utilities

bool THbInternalErrorHandler::Handle(const Exception& exception, THbResult& result)
{
    // A result carried by the exception keeps its status; another exception becomes
    // rsInternalError with its class name as data. True is returned in both cases, so Execute
    // swallows the exception.
    if (auto* e = dynamic_cast<const EHbResultException*>(&exception))
        result = e->ToResult();
    else
        result.Init(rsInternalError, exception.Message(), RawUTF8(exception.ClassName()));
    return true;
}

THbResult THbResultUtils::CheckResult(const THbResult& result, bool raise)
{
    if (raise && !result.IsCorrect())
        throw EHbResultException(result);
    return result;
}

// Merges one step into globalResult; false means the step failed. Success leaves globalResult
// alone, so an earlier warning survives. A warning is taken only over rsOk unless
// croOverrideWarning is set. An error replaces what is there, so of two errors the later one is
// kept.
bool THbResultUtils::CheckResult(THbResult& globalResult, const THbResult& localResult, const RawUTF8& okLogMsg,
                                 const QList<Variant>& msgArgs, THbCheckResultOptions options)
{
    switch (localResult.Status) {
    case rsOk:
        if (!(options & CheckResultOption(croSkipLogOk)))
            HbmORMotLog().Log(sllDebug, okLogMsg.isEmpty() ? RawUTF8("Wszystko Ok.") : FormatUTF8Args(okLogMsg, msgArgs));
        return true;
    case rsOkWithWarning:
        if (globalResult.Status == rsOk || (options & CheckResultOption(croOverrideWarning)))
            globalResult = localResult;
        HbmORMotLog().Log(sllWarning, FormatUTF8Args("Napotkano ostrzeżenie: %",
                                                     {Variant(QString::fromUtf8(localResult.LogMessage(false)))}));
        return true;
    default:
        globalResult = localResult;
        HbmORMotLog().Log(sllError, FormatUTF8Args("Napotkano błąd: %",
                                                   {Variant(QString::fromUtf8(localResult.LogMessage(false)))}));
        return false;
    }
}

bool THbResultUtils::CheckResult(THbResult& globalResult, const THbResult& localResult, THbCheckResultOptions options)
{
    return CheckResult(globalResult, localResult, RawUTF8(), {}, options);
}

bool THbResultUtils::CheckResult(THbResult& globalResult, const THbResult& localResult, const RawUTF8& okLogMsg,
                                 THbCheckResultOptions options)
{
    return CheckResult(globalResult, localResult, okLogMsg, {}, options);
}

bool THbResultUtils::CheckResult(THbResult& globalResult, const THbResult& localResult, const RawUTF8& okLogMsg,
                                 bool overrideWarning)
{
    return CheckResult(globalResult, localResult, okLogMsg, {},
                       overrideWarning ? CheckResultOption(croOverrideWarning) : 0);
}

bool THbResultUtils::CheckResult(THbResult& globalResult, const THbResult& localResult, const RawUTF8& okLogMsg,
                                 const QList<Variant>& msgArgs, bool overrideWarning)
{
    return CheckResult(globalResult, localResult, okLogMsg, msgArgs,
                       overrideWarning ? CheckResultOption(croOverrideWarning) : 0);
}

// Tracks one item and the whole batch at once. Success resets itemResult but not globalResult, a
// warning fills only those still at rsOk, and an error overwrites both. A warning followed by a
// success on fresh results leaves the item at rsOk and the batch with the warning.
bool THbResultUtils::CheckResult(THbResult& globalResult, THbResult& itemResult, const THbResult& localResult)
{
    switch (localResult.Status) {
    case rsOk:
        itemResult.InitOK();
        HbmORMotLog().Log(sllDebug, "Zapisano poprawnie.");
        return true;
    case rsOkWithWarning:
        if (itemResult.Status == rsOk)
            itemResult = localResult;
        if (globalResult.Status == rsOk)
            globalResult = localResult;
        HbmORMotLog().Log(sllInfo, FormatUTF8Args("Napotkano ostrzeżenie: %", {Variant(localResult.ResultMessageStr())}));
        return true;
    default:
        itemResult = localResult;
        globalResult = localResult;
        HbmORMotLog().Log(sllError, FormatUTF8Args("Napotkano błąd: %: %", {Variant(localResult.StatusName()),
                                                                          Variant(localResult.ResultMessageStr())}));
        return false;
    }
}

THbResult THbResultUtils::Execute(const IPtr<IHbResultExceptionHandler>& handler, const THbResultAction& action)
{
    THbResult result;
    result.InitOK();
    try {
        action(result);
    } catch (...) {
        if (!handler)
            throw;
        std::shared_ptr<Exception> e = CaptureException(std::current_exception());
        // Drops what the action had written before it failed, so the handler starts from an empty
        // record. If the handler declines, the original exception goes on to the caller.
        result = THbResult();
        if (!handler->Handle(*e, result))
            throw;
    }
    return result;
}

IPtr<IHbResultExceptionHandler> THbResultUtils::DefaultErrorHandler()
{
    return IPtr<IHbResultExceptionHandler>(new THbInternalErrorHandler);
}

// The incoming result is not reset: if it already holds an error and the action leaves it, a
// transaction begun here is rolled back.
void THbResultUtils::ExecuteInTransaction(THbResult& result, TSQLRestClientURI* client, TSQLRecordClass table,
                                          const THbResultAction& action, uint32_t session, bool allowInTransaction)
{
    // Only a transaction begun here is committed or rolled back here: one the
    // caller holds is the caller's to end.
    const bool began = !(allowInTransaction && client->TransactionActiveSession() != 0);
    // began is false only when joining is allowed and a session is active, for example
    // allowInTransaction true and active session 7. With joining not allowed, a begin is attempted
    // even then.
    if (began && !client->TransactionBegin(table, session)) {
        // Raises the client's own error when one is recorded; the next call covers a refusal
        // without one, so the action does not run outside a transaction.
        CheckLastError(client);
        RaiseTransactionRefused(table);
    }
    try {
        action(result);
    } catch (...) {
        if (began)
            client->RollBack(session);
        throw;
    }
    if (!began)
        return;
    if (result.IsCorrect())
        client->Commit(session, true);
    else
        client->RollBack(session);
}

// Uses the table's own store when the server gives one, otherwise the client's ordinary
// transaction. The result is reset first, so an earlier error does not cause a rollback here.
void THbResultUtils::ExecuteInDbTransaction(THbResult& result, TSQLRestClientURI* client, TSQLRecordClass table,
                                            const THbResultAction& action, uint32_t sessionId)
{
    result = THbResult();
    auto* db = dynamic_cast<TSQLRestClientDB*>(client);
    TSQLRest* store = db && db->Server() && table ? db->Server()->StaticVirtualTable(table) : nullptr;
    if (!store) {
        // CONST_AUTHENTICATION_NOT_USED becomes session 1 on this path, but the current thread's
        // id on the store path below.
        ExecuteInTransaction(result, client, table, action, sessionId == CONST_AUTHENTICATION_NOT_USED ? 1 : sessionId,
                             false);
        return;
    }
    const uint32_t session = sessionId == CONST_AUTHENTICATION_NOT_USED ? CurrentThreadId32() : sessionId;
    // A session already in the registry belongs to an outer call, so this one only runs the action
    // and leaves the commit or rollback and the registry entry to that call.
    const bool began = !THbSQLRestServerTransactions::HasTable(session);
    if (began) {
        // Registered before the transaction starts, so the session already counts as taken during
        // the start. If the start fails the entry is removed, or later calls would join a
        // transaction that does not exist.
        THbSQLRestServerTransactions::TableSet(session, table);
        bool started = false;
        try {
            started = store->TransactionBegin(table, session);
        } catch (...) {
            THbSQLRestServerTransactions::TableClear(session);
            throw;
        }
        if (!started) {
            THbSQLRestServerTransactions::TableClear(session);
            RaiseTransactionRefused(table);
        }
    }
    try {
        action(result);
    } catch (...) {
        if (began) {
            // Cleared before the rollback, so the session is free again even if RollBack raises;
            // the normal path below clears it before Commit for the same effect.
            THbSQLRestServerTransactions::TableClear(session);
            store->RollBack(session);
        }
        throw;
    }
    if (!began)
        return;
    THbSQLRestServerTransactions::TableClear(session);
    if (result.IsCorrect())
        store->Commit(session, true);
    else
        store->RollBack(session);
}

void THbResultUtils::Log(const THbResult& result, const RawUTF8& prefix, TSynLog* log, bool withData)
{
    const TSynLogInfo level = result.Status == rsOk ? sllInfo : result.Status == rsOkWithWarning ? sllWarning : sllError;
    LogTo(log, level, prefix + result.LogMessage(withData));
}

RawUTF8 THbResultUtils::PrepareData(const RawUTF8& prefix, int64_t id)
{
    // A prefix of "Order" with id 15 gives "Order:15"; an id of 0 or below leaves the prefix
    // alone.
    if (id > 0)
        return FormatUTF8Args("%:%", {Variant(QString::fromUtf8(prefix)), Variant(qlonglong(id))});
    return prefix;
}

THbResult THbResultUtils::WarningsArrayToResult(const QList<THbResult>& results, const QString& prefix)
{
    // an error must never come out as "ok with warning"
    for (const THbResult& r : results)
        if (!r.IsCorrect())
            return r;
    // Equal texts are kept once, in order of first appearance: warnings A, B, A give the heading,
    // then A, then B, each on its own line. An empty list, or one with only rsOk, gives Ok.
    QList<RawUTF8> messages;
    for (const THbResult& r : results)
        if (r.Status == rsOkWithWarning && !messages.contains(r.ResultMessage))
            messages.append(r.ResultMessage);
    if (messages.isEmpty())
        return THbResult::CreateOk();
    RawUTF8 text = prefix.isEmpty() ? RawUTF8("Podczas operacji zgłoszono uwagi:") : prefix.toUtf8();
    for (const RawUTF8& m : messages)
        text += "\r\n" + m;
    return THbResult::Create(rsOkWithWarning, text, RawUTF8());
}

// ---------------------------------------------------------------- session registry

bool THbSQLRestServerTransactions::HasTable(uint32_t sessionId)
{
    auto& s = Sessions();
    QReadLocker l(&s.lock);
    // A missing session and a stored null table both answer false.
    return s.tables.value(sessionId, nullptr) != nullptr;
}

TSQLRecordClass THbSQLRestServerTransactions::TableGet(uint32_t sessionId)
{
    auto& s = Sessions();
    QReadLocker l(&s.lock);
    return s.tables.value(sessionId, nullptr);
}

void THbSQLRestServerTransactions::TableSet(uint32_t sessionId, TSQLRecordClass table)
{
    auto& s = Sessions();
    QWriteLocker l(&s.lock);
    // Checked and stored under one write lock, so two threads cannot both claim a session for
    // different tables. Setting the same table again is accepted.
    TSQLRecordClass current = s.tables.value(sessionId, nullptr);
    if (current && current != table)
        throw Exception(QStringLiteral("Table for session: %1 already set (%2)").arg(sessionId).arg(current->Name()));
    s.tables.insert(sessionId, table);
}

void THbSQLRestServerTransactions::TableClear(uint32_t sessionId)
{
    auto& s = Sessions();
    QWriteLocker l(&s.lock);
    // Removing an unknown session does nothing, so a repeated clear is harmless.
    s.tables.remove(sessionId);
}

TSynLog& HbmORMotLog()
{
    return TSynLog::Family();
}

void RegisterHbmORMotUtilsTypes()
{
    RegisterExceptionClass(QStringLiteral("EHbRESTException"), [] { return std::make_shared<EHbRESTException>(); });
    RegisterExceptionClass(QStringLiteral("EHbRESTExceptionInfo"),
                           [] { return std::make_shared<EHbRESTExceptionInfo>(); });
}
