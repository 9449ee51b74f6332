#pragma once
// The message layer the framework's REST and result utilities stand on: UTF-8
// texts, the "%" formatter with inline bound parameters, the layer's exception
// and its JSON form, the layer's log, ORM records and the REST client and
// server abstractions. Concrete clients and servers (the carrier's web API,
// the reference database) implement the abstract operations.

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Variant.h"
#include "platform/rtti/Classes.h"
#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// UTF-8 text, as the layer's records and messages carry it.
using RawUTF8 = QByteArray;

// Unix time in seconds of a date-time and back (whole seconds).
int64_t SynDateTimeToUnixTime(TDateTime dt);
TDateTime SynUnixTimeToDateTime(int64_t t);

// The layer's "%" formatter: every "%" takes the next argument (numbers in
// invariant form, texts as they are; a missing argument leaves nothing), every
// "?" takes the next bound value written as an inline parameter ":(value):"
// (texts quoted with ' and inner quotes doubled). A "?" without a bound value
// stays a "?". The REST layer binds inline parameters, it never pastes them
// into SQL text (see ExtractInlineParameters).
RawUTF8 FormatUTF8Args(const RawUTF8& format, const QList<Variant>& args, const QList<Variant>& bounds = {});

// Replaces each inline parameter ":(value):" of `sql` by "?" and returns the
// values in order (integers, floats, texts). False on a malformed parameter.
bool ExtractInlineParameters(const RawUTF8& sql, RawUTF8& outSql, QList<Variant>& values);

// The layer's own exception class.
HB_DECLARE_EXCEPTION(ESynException, Exception)

// ---------------------------------------------------------------- exceptions as JSON

// Exceptions that travel over a REST interface with their published
// properties (besides the message) implement this.
class ISynPublishedProperties {
public:
    virtual ~ISynPublishedProperties() = default;
    // Name/value pairs in declaration order.
    virtual QList<std::pair<QString, RawUTF8>> PublishedProperties() const = 0;
    virtual void SetPublishedProperty(const QString& name, const RawUTF8& value) = 0;
};

// Registry of exception classes that may be re-created from JSON by name.
using TExceptionFactory = std::function<std::shared_ptr<Exception>()>;
void RegisterExceptionClass(const QString& className, TExceptionFactory factory);
void UnregisterExceptionClass(const QString& className);

// {"ClassName":"E...","Message":"...", published properties...}
RawUTF8 ExceptionToJSON(const Exception& e);
// The registered class named by "ClassName" with message and published
// properties; an unregistered or missing class name gives ESynException with
// the message (stored data never chooses an unregistered class). Malformed
// JSON raises ESynException.
std::shared_ptr<Exception> ExceptionFromJSON(const RawUTF8& json);

// ---------------------------------------------------------------- log

// sllTrace, sllEnter and sllLeave serve the method log (framework/HbLoggedObject.h).
enum TSynLogInfo { sllInfo, sllDebug, sllWarning, sllError, sllTrace, sllEnter, sllLeave };

// A log family: writes go to its sink; without a sink nothing is written
// (the layer logs nothing unless a program switches a log on).
class TSynLog {
public:
    using Sink = std::function<void(TSynLogInfo level, const RawUTF8& text)>;
    void Log(TSynLogInfo level, const RawUTF8& text) const;
    void SetSink(Sink sink);

    // The layer's standard log family.
    static TSynLog& Family();

private:
    mutable std::mutex FLock;
    Sink FSink;
};

QString SynLogLevelName(TSynLogInfo level);

// ---------------------------------------------------------------- ORM records

class TSQLRecord : public TPersistent {
    HB_CLASS(TSQLRecord, TPersistent)
public:
    TSQLRecord() = default;
    int64_t ID() const { return FID; }
    void SetID(int64_t id) { FID = id; }

    // Rows prepared by a fill (TSQLRest::CreateAndFillPrepare): FillOne
    // copies the next row's ID and published properties into this record.
    void FillPrepare(std::vector<std::unique_ptr<TSQLRecord>> rows);
    bool FillOne();
    int FillCount() const { return int(FFillRows.size()); }

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    int64_t FID = 0;
    std::vector<std::unique_ptr<TSQLRecord>> FFillRows;
    size_t FFillIndex = 0;
};
using TSQLRecordClass = TClass;
using TSQLRecordList = std::vector<std::unique_ptr<TSQLRecord>>;

// The record classes a REST client or server knows.
class TSQLModel : public TObject {
    HB_CLASS(TSQLModel, TObject)
public:
    TSQLModel() = default;
    explicit TSQLModel(const QList<TSQLRecordClass>& tables) : FTables(tables) {}
    const QList<TSQLRecordClass>& Tables() const { return FTables; }

private:
    QList<TSQLRecordClass> FTables;
};

// ---------------------------------------------------------------- REST

// The "none" session id.
constexpr uint32_t CONST_AUTHENTICATION_NOT_USED = 0xFFFFFFFFu;

class TSQLRest : public TObject {
    HB_CLASS(TSQLRest, TObject)
public:
    TSQLRest() = default;
    // Begins a transaction over `table` for the session; false when refused
    // (another session holds one).
    virtual bool TransactionBegin(TSQLRecordClass table, uint32_t sessionId);
    // Ends the session's transaction; with raiseException a failed commit raises.
    virtual void Commit(uint32_t sessionId, bool raiseException);
    virtual void RollBack(uint32_t sessionId);
    // The session holding a transaction, 0 when none.
    uint32_t TransactionActiveSession() const { return FTransactionActiveSession; }

    // Reads one 64-bit field of the first row matching whereClause (with
    // inline parameters); false when no row or on failure.
    virtual bool OneFieldValue(TSQLRecordClass table, const RawUTF8& fieldName, const RawUTF8& whereClause,
                               int64_t& value);
    // The rows matching whereClause; customFields limits the fields read ("" all).
    virtual TSQLRecordList RetrieveList(TSQLRecordClass table, const RawUTF8& whereClause,
                                        const RawUTF8& customFields);
    // A new record of `table` prepared with the rows of whereClause.
    virtual std::unique_ptr<TSQLRecord> CreateAndFillPrepare(TSQLRecordClass table, const RawUTF8& whereClause);

protected:
    uint32_t FTransactionActiveSession = 0;
};

// A client reached by URI: keeps the outcome of its last call.
class TSQLRestClientURI : public TSQLRest {
    HB_CLASS(TSQLRestClientURI, TSQLRest)
public:
    TSQLRestClientURI() = default;
    int LastErrorCode() const { return FLastErrorCode; }
    const RawUTF8& LastErrorMessage() const { return FLastErrorMessage; }
    // The exception class the server reported for the last call (empty: none).
    const TExceptionFactory& LastErrorException() const { return FLastErrorException; }
    void SetLastError(int code, const RawUTF8& message = RawUTF8(), TExceptionFactory exception = {});

protected:
    int FLastErrorCode = 0;
    RawUTF8 FLastErrorMessage;
    TExceptionFactory FLastErrorException;
};

class TSQLRestServer : public TSQLRest {
    HB_CLASS(TSQLRestServer, TSQLRest)
public:
    TSQLRestServer() = default;
    // The separate store that keeps the class's table (a virtual table), or
    // nullptr when the table is in the server's main store.
    virtual TSQLRest* StaticVirtualTable(TSQLRecordClass table);
    virtual bool CreateSQLIndex(TSQLRecordClass table, const QList<RawUTF8>& fieldNames, bool unique,
                                const RawUTF8& indexName);
};

// A client running its server in the same process.
class TSQLRestClientDB : public TSQLRestClientURI {
    HB_CLASS(TSQLRestClientDB, TSQLRestClientURI)
public:
    explicit TSQLRestClientDB(TSQLRestServer* server = nullptr) : FServer(server) {}
    TSQLRestServer* Server() const { return FServer; }

private:
    TSQLRestServer* FServer;
};

// The calling thread's id as the layer's sessions use it.
uint32_t CurrentThreadId32();

// ---------------------------------------------------------------- passwords with a key

// The layer's password-with-key form: the password's UTF-8 bytes combined by
// exclusive or with a stream derived from a 32-bit key, in Base64. It only
// obfuscates: anyone with the key (derived from the user name) reads the
// password. Never log the coded text; files holding it are written with
// SaveSecretFile.
RawUTF8 ComputePassword(const RawUTF8& plain, uint32_t key);
// The symmetric scrambler beneath it: each byte combined by exclusive or with
// a xorshift32 stream from the key; applying it twice restores the bytes.
QByteArray KeyStreamXor(const QByteArray& data, uint32_t key);
RawUTF8 ComputePlainPassword(const RawUTF8& coded, uint32_t key);

// Writes data through a temporary file created owner-only (0600) in the same
// folder and a rename; the result is owner-only also when it replaces a file
// that was readable by others. Raises EFCreateError on failure.
void SaveSecretFile(const QString& fileName, const QByteArray& data);
