#pragma once
// SQL access over QtSql: a connection component and a query data set with
// named parameters. Parameter values are always bound, never pasted into the
// SQL text. Supported drivers: SQLite, Firebird (embedded or server),
// PostgreSQL, ODBC.

#include "platform/db/DB.h"
#include <QSqlDatabase>

// A database error of a driver, with the engine's status codes where the
// driver tells them (Firebird: the ISC codes of the status vector, e.g.
// 335544352 no permission, 335544345 lock conflict) and the driver's native
// error code (Firebird: the SQLCODE).
class ESqlNativeError : public EDatabaseError {
public:
    using EDatabaseError::EDatabaseError;
    ESqlNativeError() = default;
    const char* ClassName() const override { return "ESqlNativeError"; }
    bool InheritsFrom(const char* className) const override
    {
        return qstrcmp(className, "ESqlNativeError") == 0 || EDatabaseError::InheritsFrom(className);
    }
    [[noreturn]] void Raise() const override { throw *this; }
    std::shared_ptr<Exception> Clone() const override { return std::make_shared<ESqlNativeError>(*this); }

    QList<qint64> StatusCodes;
    QString NativeCode;
    bool HasStatus(qint64 code) const { return StatusCodes.contains(code); }
};

// The Firebird status codes named by the lines of an engine message (Qt's
// driver passes the interpreted texts of the status vector, joined by " - ",
// not the vector itself). Only the codes the programs decide on are known.
QList<qint64> FirebirdStatusCodes(const QString& message);

// ---------------------------------------------------------------- parameters

struct TParam {
    QString Name;
    TFieldType DataType = ftUnknown;
    Variant Value;

    bool IsNull() const { return Value.IsClear(); }
    QString AsString() const { return VarToStr(Value); }
    void SetAsString(const QString& v) { Value = Variant(v); DataType = ftWideString; }
    void SetAsInteger(int v) { Value = Variant(v); DataType = ftInteger; }
    void SetAsLargeInt(int64_t v) { Value = Variant::FromInteger(v, varInt64); DataType = ftLargeint; }
    void SetAsFloat(double v) { Value = Variant(v); DataType = ftFloat; }
    void SetAsCurrency(Currency v) { Value = Variant(v); DataType = ftCurrency; }
    void SetAsDateTime(TDateTime v) { Value = Variant(v); DataType = ftDateTime; }
    void SetAsDate(TDateTime v) { Value = Variant(DateOf(v)); DataType = ftDate; }
    void SetAsBoolean(bool v) { Value = Variant(v); DataType = ftBoolean; }
    void SetAsBlob(const QByteArray& v) { Value = Variant::FromAnsiString(v); DataType = ftBlob; }
    void Clear() { Value = Variant::Null(); }
};

class TParams {
public:
    int Count() const { return int(FItems.size()); }
    TParam& operator[](int i) { return FItems[i]; }
    const TParam& operator[](int i) const { return FItems[i]; }
    // Case-insensitive; nullptr when missing.
    TParam* FindParam(const QString& name);
    // Raises EDatabaseError "Parameter '%s' not found".
    TParam& ParamByName(const QString& name);
    TParam& Add(const QString& name);
    void Clear() { FItems.clear(); }

private:
    QList<TParam> FItems;
};

// The SQL with every ":name" outside quotes and comments replaced by "?",
// and the names in order of appearance ("::" is left alone).
struct TParsedSql {
    QString Sql;
    QStringList Names;
};
TParsedSql ParseSqlParams(const QString& sql);

// ---------------------------------------------------------------- connection

class TSqlConnection : public TComponent {
    HB_CLASS(TSqlConnection, TComponent)
public:
    explicit TSqlConnection(TComponent* owner = nullptr);
    ~TSqlConnection() override;

    // "SQLite", "FB" (Firebird), "PG" (PostgreSQL), "ODBC", or a QtSql driver name.
    QString DriverName;
    QString Database;
    QString UserName;
    QString Password;  // never logged or shown
    QString Server;
    int Port = 0;
    QString CharacterSet;
    QString ConnectOptions;  // driver options, as QSqlDatabase::setConnectOptions

    void Open();
    void Close();
    bool Connected() const;
    void StartTransaction();
    void Commit();
    void Rollback();
    bool InTransaction() const { return FInTransaction; }
    // Runs a statement with bound parameters; returns the rows affected.
    int ExecSQL(const QString& sql, const QList<Variant>& params = {});
    QSqlDatabase Db() const;
    QString QtDriver() const;

private:
    QString FConnectionName;
    bool FInTransaction = false;
};

// ---------------------------------------------------------------- query

class TSqlQuery : public TDataSet {
    HB_CLASS(TSqlQuery, TDataSet)
public:
    explicit TSqlQuery(TComponent* owner = nullptr);

    TSqlConnection* Connection() const { return FConnection; }
    void SetConnection(TSqlConnection* c);
    const QString& SQL() const { return FSQL; }
    // Sets the text and rebuilds the parameter list, keeping values of
    // parameters that keep their names.
    void SetSQL(const QString& sql);
    TParams& Params() { return FParams; }
    TParam& ParamByName(const QString& name) { return FParams.ParamByName(name); }

    // Runs a statement that returns no rows.
    void ExecSQL();
    int RowsAffected() const { return FRowsAffected; }

    // With a table name, edits are written back: INSERT, UPDATE and DELETE
    // by the key fields (";"-separated, or the fields flagged pfInKey).
    QString UpdateTableName;
    QString KeyFieldNames;

protected:
    void InternalOpen() override;
    void InternalClose() override;
    void InternalRefresh() override;
    void InternalPost(TRecordBuffer& record, bool inserting) override;
    void InternalDelete(TRecordBuffer& record) override;
    void Notification(TComponent* component, TOperation operation) override;

private:
    void Fetch(bool defineFields);
    QList<TField*> KeyFields() const;
    TSqlConnection* FConnection = nullptr;
    QString FSQL;
    TParams FParams;
    int FRowsAffected = -1;
};

// Conversions between the data layer's values and QtSql's.
Variant QVariantToVariant(const QVariant& v);
QVariant VariantToQVariant(const Variant& v);
