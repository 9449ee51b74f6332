/*
 * Runs SQL through QtSql and brings the results into the data set's own record store. Statement
 * text is first parsed into positional marks plus a list of names, then prepared, given its values
 * in that order and executed; a failing driver call along the way becomes an ESqlNativeError. A
 * connection keeps a QtSql connection name rather than a handle and looks the handle up when
 * needed, while a query borrows a connection and opens it on demand. Opening or refreshing a query
 * reads its rows into memory in one go, and later edits go back as separate INSERT, UPDATE or
 * DELETE statements built from field names and bound values.
 */
#include "platform/db/SqlQuery.h"
#include "platform/db/FirebirdEmbedded.h"
#include <QAtomicInt>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QRegularExpression>
#include <functional>

// ---------------------------------------------------------------- errors

QList<qint64> FirebirdStatusCodes(const QString& message)
{
    // the engine's message texts (firebird.msg) of the codes the programs use
    static const struct {
        qint64 code;
        const char* text;
        // True where the engine's text goes on with a variable part, such as a host or object
        // name, so only the start is compared. The other texts must match the whole line.
        bool prefix;
    } known[] = {
        {335544352, "no permission for ", true},
        {335544345, "lock conflict on no wait transaction", false},
        {335544336, "deadlock", false},
        {335544451, "update conflicts with concurrent update", false},
        {335544510, "lock time-out on wait transaction", false},
        // the link to a server broken
        {335544721, "Unable to complete network request to host", true},
        {335544726, "Error reading data from the connection.", false},
        {335544727, "Error writing data to the connection.", false},
        {335544741, "Connection lost to database", false},
        {335544856, "connection shutdown", false},
    };
    QList<qint64> codes;
    // An example: "deadlock - update conflicts with concurrent update" splits into two lines and
    // gives 335544336 and 335544451, in that order. A line not in the table adds nothing, so an
    // unknown message gives an empty list.
    const QStringList lines = message.split(QStringLiteral(" - "));
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        for (const auto& k : known) {
            const QString t = QLatin1String(k.text);
            if (k.prefix ? line.startsWith(t, Qt::CaseInsensitive) : line.compare(t, Qt::CaseInsensitive) == 0) {
                if (!codes.contains(k.code))
                    codes << k.code;
            }
        }
    }
    return codes;
}

// ---------------------------------------------------------------- parameters

TParam* TParams::FindParam(const QString& name)
{
    for (TParam& p : FItems)
        if (p.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

TParam& TParams::ParamByName(const QString& name)
{
    TParam* p = FindParam(name);
    if (!p)
        throw EDatabaseError(QStringLiteral("Parameter '%1' not found").arg(name));
    return *p;
}

TParam& TParams::Add(const QString& name)
{
    TParam p;
    p.Name = name;
    p.Value = Variant::Null();
    // No check for a duplicate name is made here; SetSQL looks the name up first. The returned
    // reference points into the list, so use it before the next Add, which may move the items.
    FItems.append(p);
    return FItems.last();
}

// One pass that copies the text piece by piece. Quoted text and comments are copied whole, so a
// colon inside them never starts a parameter. For "a = :x OR b = :x" the result is "a = ? OR b =
// ?" with the names x, x: a repeated name is listed once per mark, because values are bound by
// position.
TParsedSql ParseSqlParams(const QString& sql)
{
    TParsedSql r;
    const int n = sql.size();
    int i = 0;
    while (i < n) {
        QChar c = sql[i];
        if (c == u'\'' || c == u'"') {
            int j = i + 1;
            while (j < n) {
                if (sql[j] == c) {
                    // A doubled quote is an escaped one and does not end the literal: in 'it''s
                    // :x' the scan runs on to the last quote and :x stays text. With no closing
                    // quote, j reaches n and the rest of the SQL is copied as it is.
                    if (j + 1 < n && sql[j + 1] == c) { j += 2; continue; }
                    break;
                }
                ++j;
            }
            r.Sql += sql.mid(i, j - i + 1);
            i = j + 1;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            // The line break is left out here and copied by the next pass as a plain character, so
            // the comment still ends where it did.
            int j = sql.indexOf(u'\n', i);
            if (j < 0) j = n;
            r.Sql += sql.mid(i, j - i);
            i = j;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            int j = sql.indexOf(QLatin1String("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            r.Sql += sql.mid(i, j - i);
            i = j;
        } else if (c == u':' && i + 1 < n && sql[i + 1] == u':') {
            // Both colons are taken together. Otherwise the second one in a PostgreSQL cast such
            // as "x::int" would start a parameter named int.
            r.Sql += QLatin1String("::");
            i += 2;
        } else if (c == u':' && i + 1 < n && (sql[i + 1].isLetter() || sql[i + 1] == u'_')) {
            // The first character must be a letter or underscore, so ":1" stays as text, but
            // digits may follow: ":id1+2" gives the name id1 and leaves "?+2".
            int j = i + 1;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == u'_')) ++j;
            r.Names << sql.mid(i + 1, j - i - 1);
            r.Sql += u'?';
            i = j;
        } else {
            r.Sql += c;
            ++i;
        }
    }
    return r;
}

// ---------------------------------------------------------------- values

Variant QVariantToVariant(const QVariant& v)
{
    // Drivers may return a typed null, for example an integer column holding NULL. It must be
    // caught before the switch, or it would turn into 0 or an empty text.
    if (!v.isValid() || v.isNull())
        return Variant::Null();
    switch (v.typeId()) {
    case QMetaType::Bool: return Variant(v.toBool());
    case QMetaType::Int: case QMetaType::Short: case QMetaType::SChar: return Variant(v.toInt());
    // An unsigned 32-bit value can exceed a signed int (up to 4294967295), so these types are
    // widened to 64 bits.
    case QMetaType::UInt: case QMetaType::UShort: case QMetaType::UChar:
        return Variant::FromInteger(v.toLongLong(), varInt64);
    case QMetaType::LongLong: case QMetaType::Long: return Variant::FromInteger(v.toLongLong(), varInt64);
    case QMetaType::ULongLong: case QMetaType::ULong: return Variant::FromInteger(qint64(v.toULongLong()), varInt64);
    case QMetaType::Double: case QMetaType::Float: return Variant(v.toDouble());
    case QMetaType::QDate: return Variant(QDateToDateTime(v.toDate()));
    // A time becomes a fraction of a day: 06:00 is 21600000 ms of 86400000, which is 0.25.
    case QMetaType::QTime: return Variant(TDateTime(double(v.toTime().msecsSinceStartOfDay()) / double(MSecsPerDay)));
    case QMetaType::QDateTime: return Variant(QDateTimeToDateTime(v.toDateTime()));
    case QMetaType::QByteArray: return Variant::FromAnsiString(v.toByteArray());
    default: return Variant(v.toString());
    }
}

QVariant VariantToQVariant(const Variant& v)
{
    switch (v.VarType()) {
    // An invalid QVariant is bound as SQL NULL, so unset and null values both reach the database
    // as NULL.
    case varEmpty: case varNull: return QVariant();
    case varBoolean: return QVariant(v.ToBool());
    case varSingle: case varDouble: return QVariant(v.ToDouble());
    case varCurrency: return QVariant(v.ToCurrency().ToDouble());
    case varDate: return QVariant(DateTimeToQDateTime(v.ToDateTime()));
    case varString: return QVariant(v.ToAnsiString());
    case varOleStr: case varUString: return QVariant(v.ToString());
    default:
        // Integer kinds not listed above go out as 64-bit whatever their width; anything else left
        // is sent as its text.
        if (v.IsOrdinal()) return QVariant(qlonglong(v.ToInt64()));
        return QVariant(v.ToString());
    }
}

namespace {
TFieldType FieldTypeOf(const QSqlField& f)
{
    switch (f.metaType().id()) {
    case QMetaType::Bool: return ftBoolean;
    case QMetaType::Int: case QMetaType::Short: case QMetaType::UShort: case QMetaType::SChar: case QMetaType::UChar:
        return ftInteger;
    // Unsigned 32-bit columns count as large integers, in step with QVariantToVariant, which gives
    // their values as varInt64.
    case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong: case QMetaType::Long: case QMetaType::ULong:
        return ftLargeint;
    case QMetaType::Double: case QMetaType::Float: return ftFloat;
    case QMetaType::QDate: return ftDate;
    case QMetaType::QTime: return ftTime;
    case QMetaType::QDateTime: return ftDateTime;
    case QMetaType::QByteArray: return ftBlob;
    // Text with a known length from 1 to 32767 is a string field; an unknown length (zero or
    // below) or a longer one makes it a memo.
    default: return f.length() > 0 && f.length() < 32768 ? ftWideString : ftWideMemo;
    }
}

// Table and column names cannot be bound as values, so they are checked here before they go into
// the SQL text. "ORDER_1" passes; an empty name, "my table", "a.b" or a name starting with a digit
// raises.
void CheckIdentifier(const QString& id)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*$"));
    if (!re.match(id).hasMatch())
        throw EDatabaseError(QStringLiteral("Invalid identifier: %1").arg(id));
}

// Does not return. The engine's own text is preferred over QtSql's combined one, and a fixed text
// stands in when both are empty. Status codes are read from the engine text for Firebird alone;
// for other databases the list stays empty and callers have just NativeCode. The driver may be
// null.
[[noreturn]] void SqlError(const QSqlError& e, const QSqlDriver* driver)
{
    QString text = e.databaseText().isEmpty() ? e.text() : e.databaseText();
    ESqlNativeError error(text.isEmpty() ? QStringLiteral("SQL error") : text);
    error.NativeCode = e.nativeErrorCode();
    if (driver && driver->dbmsType() == QSqlDriver::Interbase)
        error.StatusCodes = FirebirdStatusCodes(e.databaseText());
    throw error;
}

// Adds one value per listed name, in order, asking the callback again for a repeated name, so the
// number of values equals the number of marks. Must run after prepare and before exec.
void Bind(QSqlQuery& q, const TParsedSql& parsed, const std::function<Variant(const QString&)>& value)
{
    for (const QString& n : parsed.Names)
        q.addBindValue(VariantToQVariant(value(n)));
}

// Numbers the connections so that each gets its own name in QtSql's global list. Relaxed ordering
// is enough, as only the uniqueness of the number matters.
QAtomicInt g_connectionSerial;
} // namespace

// ---------------------------------------------------------------- connection

TSqlConnection::TSqlConnection(TComponent* owner) : TComponent(owner)
{
    FConnectionName = QStringLiteral("carv-sql-%1").arg(g_connectionSerial.fetchAndAddRelaxed(1));
}

TSqlConnection::~TSqlConnection()
{
    // Close comes first, and its local handle is gone when it returns: QtSql wants no handle of a
    // connection still in use when removeDatabase is called.
    Close();
    if (QSqlDatabase::contains(FConnectionName))
        QSqlDatabase::removeDatabase(FConnectionName);
}

QString TSqlConnection::QtDriver() const
{
    QString d = DriverName.toUpper();
    if (d == QLatin1String("SQLITE")) return QStringLiteral("QSQLITE");
    if (d == QLatin1String("FB") || d == QLatin1String("IB") || d == QLatin1String("FIREBIRD")) return QStringLiteral("QIBASE");
    if (d == QLatin1String("PG") || d == QLatin1String("POSTGRESQL")) return QStringLiteral("QPSQL");
    if (d == QLatin1String("ODBC") || d == QLatin1String("MSACC")) return QStringLiteral("QODBC");
    // An unknown name is passed on unchanged, in its own case, so a QtSql driver name can be given
    // directly.
    return DriverName;
}

// The false stops QtSql from opening the connection as a side effect of the lookup; opening is
// left to Open, which applies the settings first.
QSqlDatabase TSqlConnection::Db() const { return QSqlDatabase::database(FConnectionName, false); }

bool TSqlConnection::Connected() const
{
    return QSqlDatabase::contains(FConnectionName) && Db().isOpen();
}

void TSqlConnection::Open()
{
    if (Connected())
        return;
    // Close leaves the name registered, so a reopening reuses that entry. The driver is chosen
    // when the entry is first added, while the settings below are applied on each opening.
    QSqlDatabase db = QSqlDatabase::contains(FConnectionName) ? Db()
                                                               : QSqlDatabase::addDatabase(QtDriver(), FConnectionName);
    if (!db.isValid())
        throw EDatabaseError(QStringLiteral("Database driver not available: %1").arg(DriverName));
    db.setDatabaseName(Database);
    db.setUserName(UserName);
    db.setPassword(Password);
    db.setHostName(Server);
    if (Port > 0) db.setPort(Port);
    QString opts = ConnectOptions;
    // Added after the caller's own options with a semicolon: "A=1" with the character set UTF8
    // gives "A=1;ISC_DPB_LC_CTYPE=UTF8".
    if (!CharacterSet.isEmpty() && QtDriver() == QLatin1String("QIBASE"))
        opts = (opts.isEmpty() ? QString() : opts + u';') + QStringLiteral("ISC_DPB_LC_CTYPE=") + CharacterSet;
    db.setConnectOptions(opts);
    if (QtDriver() == QLatin1String("QIBASE"))
        FirebirdEmbedded::KeepSignalsToTheProgram();
    if (!db.open()) {
        // The error is copied before the handle is touched again. Handles of one connection share
        // their data, so this also clears the password from the registered entry; the next Open
        // sets it again from Password.
        QSqlError e = db.lastError();
        db.setPassword(QString());
        SqlError(e, db.driver());
    }
}

void TSqlConnection::Close()
{
    if (QSqlDatabase::contains(FConnectionName)) {
        QSqlDatabase db = Db();
        db.close();
    }
    // Cleared even when nothing was open, since no transaction outlives its connection.
    FInTransaction = false;
}

void TSqlConnection::StartTransaction()
{
    Open();
    if (!Db().transaction())
        SqlError(Db().lastError(), Db().driver());
    // Reached only once the driver has accepted the transaction, so a failed start leaves the flag
    // as it was.
    FInTransaction = true;
}

void TSqlConnection::Commit()
{
    if (!Db().commit())
        SqlError(Db().lastError(), Db().driver());
    // A failed commit raises before this line, so InTransaction stays true and the caller can
    // still roll back.
    FInTransaction = false;
}

void TSqlConnection::Rollback()
{
    // Cleared before the driver is asked, so InTransaction is false afterwards even when the
    // rollback itself fails.
    FInTransaction = false;
    if (!Db().rollback())
        SqlError(Db().lastError(), Db().driver());
}

int TSqlConnection::ExecSQL(const QString& sql, const QList<Variant>& params)
{
    Open();
    TParsedSql parsed = ParseSqlParams(sql);
    QSqlQuery q(Db());
    if (!q.prepare(parsed.Sql))
        SqlError(q.lastError(), q.driver());
    // Values are matched by position, not by name: "a = :x OR b = :x" needs two values here,
    // unlike a TSqlQuery, where x is one parameter.
    if (params.size() != parsed.Names.size() && !(params.isEmpty() && parsed.Names.isEmpty()))
        throw EDatabaseError(QStringLiteral("Wrong number of parameters: %1 expected").arg(parsed.Names.size()));
    for (const Variant& v : params)
        q.addBindValue(VariantToQVariant(v));
    if (!q.exec())
        SqlError(q.lastError(), q.driver());
    // Qt's Firebird driver has no count for other statements (DDL, procedure
    // calls) and prints a warning to the terminal when asked for one.
    if (QtDriver() == QLatin1String("QIBASE")) {
        static const QRegularExpression dml(QStringLiteral("^\\s*(insert|update|delete|merge|update\\s+or)\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
        if (!dml.match(parsed.Sql).hasMatch())
            return -1;
    }
    return q.numRowsAffected();
}

// ---------------------------------------------------------------- query

TSqlQuery::TSqlQuery(TComponent* owner) : TDataSet(owner) {}

void TSqlQuery::SetConnection(TSqlConnection* c)
{
    // The notification is moved along with the pointer, so that Notification hears when the
    // current connection goes away. Passing null just detaches the query.
    if (FConnection) RemoveFreeNotification(FConnection);
    FConnection = c;
    if (FConnection) FreeNotification(FConnection);
}

void TSqlQuery::Notification(TComponent* component, TOperation operation)
{
    TDataSet::Notification(component, operation);
    // Without this the query would keep a dangling pointer. With null, Fetch and ExecSQL raise
    // "Connection not assigned" instead.
    if (operation == opRemove && component == FConnection)
        FConnection = nullptr;
}

void TSqlQuery::SetSQL(const QString& sql)
{
    // The rows held belong to the old text, so the data set is closed before the text changes.
    if (Active())
        Close();
    FSQL = sql;
    TParams old = FParams;
    FParams.Clear();
    for (const QString& n : ParseSqlParams(sql).Names) {
        // One parameter per distinct name, compared without case, although the parsed list repeats
        // names.
        if (FParams.FindParam(n))
            continue;
        TParam& p = FParams.Add(n);
        // Copies the whole old parameter, with its type and its spelling: if ":ID" held 5 and the
        // new text says ":id", the parameter is still named ID and holds 5.
        if (TParam* o = old.FindParam(n))
            p = *o;
    }
}

// Runs the query and reads its rows into a new store that replaces the current one in the last
// step, so an error on the way leaves the old rows in place. Field definitions are rebuilt only
// when asked: on opening, not on refreshing.
void TSqlQuery::Fetch(bool defineFields)
{
    if (!FConnection)
        DatabaseError(QStringLiteral("Connection not assigned"));
    FConnection->Open();
    TParsedSql parsed = ParseSqlParams(FSQL);
    QSqlQuery q(FConnection->Db());
    // The rows are read once from first to last, so the driver need not keep them for scrolling
    // back. It has to be set before the statement is executed.
    q.setForwardOnly(true);
    if (!q.prepare(parsed.Sql))
        SqlError(q.lastError(), q.driver());
    Bind(q, parsed, [this](const QString& n) { return FParams.ParamByName(n).Value; });
    if (!q.exec())
        SqlError(q.lastError(), q.driver());
    QSqlRecord rec = q.record();
    if (defineFields) {
        FieldDefs().Clear();
        for (int i = 0; i < rec.count(); ++i) {
            QSqlField f = rec.field(i);
            TFieldType t = FieldTypeOf(f);
            // SQLite declares no text lengths: its texts are strings, not memos
            if (t == ftWideMemo && f.length() <= 0 && q.driver()->dbmsType() == QSqlDriver::SQLite)
                t = ftWideString;
            FieldDefs().Add(f.name(), t, t == ftWideString ? f.length() : 0);
        }
    }
    auto store = std::make_shared<TRowStore>();
    const int n = rec.count();
    // a statement that is not a query (INSERT ... RETURNING, EXECUTE
    // PROCEDURE) gives one row; some drivers would hand it out for ever
    QString head = parsed.Sql.trimmed().section(QRegularExpression(QStringLiteral("\\s+")), 0, 0).toUpper();
    const bool singleton = head != QLatin1String("SELECT") && head != QLatin1String("WITH");
    // The row check stands before next(), so for a statement other than SELECT or WITH the driver
    // is not asked again after the first row.
    while ((!singleton || store->Rows.isEmpty()) && q.next()) {
        TRecordPtr r = NewRecord(n);
        // Ids are counted per store, so a refresh numbers the rows anew.
        r->Id = store->NextId++;
        for (int i = 0; i < n; ++i)
            r->Values[i] = QVariantToVariant(q.value(i));
        store->Rows.append(r);
    }
    SetStore(store);
}

void TSqlQuery::InternalOpen()
{
    Fetch(true);
    // Without a table name there is nowhere to write edits to, so the data set is read-only.
    SetReadOnly(UpdateTableName.isEmpty());
}

void TSqlQuery::InternalClose() { SetStore(nullptr); }

void TSqlQuery::InternalRefresh()
{
    Fetch(false);
    // Fetch gives each record one value per query column. This brings the records to the data
    // set's slot count, adding default values where it is larger.
    for (const TRecordPtr& r : Store()->Rows)
        r->Values.resize(SlotCount());
}

void TSqlQuery::ExecSQL()
{
    if (!FConnection)
        DatabaseError(QStringLiteral("Connection not assigned"));
    FConnection->Open();
    TParsedSql parsed = ParseSqlParams(FSQL);
    QSqlQuery q(FConnection->Db());
    if (!q.prepare(parsed.Sql))
        SqlError(q.lastError(), q.driver());
    Bind(q, parsed, [this](const QString& n) { return FParams.ParamByName(n).Value; });
    if (!q.exec())
        SqlError(q.lastError(), q.driver());
    // Set only after a successful run, so a failed one leaves the earlier count. It is -1 when the
    // driver cannot tell.
    FRowsAffected = q.numRowsAffected();
}

// Explicit names win over the fields flagged pfInKey; the flags are looked at only when
// KeyFieldNames is empty.
QList<TField*> TSqlQuery::KeyFields() const
{
    if (!KeyFieldNames.isEmpty())
        return GetFieldList(KeyFieldNames);
    QList<TField*> r;
    for (TField* f : FieldList())
        if (f->ProviderFlags().Contains(pfInKey))
            r << f;
    // Raising here keeps the callers from building an UPDATE or DELETE with an empty WHERE.
    if (r.isEmpty())
        DatabaseError(QStringLiteral("Unable to find record. No key specified"));
    return r;
}

// Writes one edited or new record. Column names and values are gathered in parallel lists, whose
// order the marks and the bindings must follow.
void TSqlQuery::InternalPost(TRecordBuffer& record, bool inserting)
{
    CheckIdentifier(UpdateTableName);
    QStringList cols;
    QList<Variant> vals;
    for (TField* f : FieldList()) {
        // Fields that are not plain data, or not flagged for update, stay out of the statement.
        if (f->FieldKind() != fkData || !f->ProviderFlags().Contains(pfInUpdate))
            continue;
        CheckIdentifier(f->FieldName());
        cols << f->FieldName();
        vals << RecordValue(record, f);
    }
    if (inserting) {
        QStringList marks;
        for (int i = 0; i < cols.size(); ++i) marks << QStringLiteral("?");
        // With the columns ID and NAME of table T this gives "INSERT INTO T (ID,NAME) VALUES
        // (?,?)".
        QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(UpdateTableName, cols.join(u','), marks.join(u','));
        QSqlQuery q(FConnection->Db());
        if (!q.prepare(sql)) SqlError(q.lastError(), q.driver());
        for (const Variant& v : vals) q.addBindValue(VariantToQVariant(v));
        if (!q.exec()) SqlError(q.lastError(), q.driver());
        return;
    }
    QStringList sets, where;
    for (const QString& c : cols) sets << c + QStringLiteral(" = ?");
    QList<Variant> keys;
    // The key values come from the current record, not from the edited buffer, so a changed key
    // still finds its row: 5 edited to 6 gives SET ID = 6 WHERE ID = 5.
    TRecordPtr old = CurrentRecord();
    for (TField* k : KeyFields()) {
        CheckIdentifier(k->FieldName());
        where << k->FieldName() + QStringLiteral(" = ?");
        keys << RecordValue(*old, k);
    }
    QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(UpdateTableName, sets.join(QStringLiteral(", ")),
                                                                  where.join(QStringLiteral(" AND ")));
    QSqlQuery q(FConnection->Db());
    if (!q.prepare(sql)) SqlError(q.lastError(), q.driver());
    // New values first, then keys, because the marks of SET stand before those of WHERE.
    for (const Variant& v : vals) q.addBindValue(VariantToQVariant(v));
    for (const Variant& v : keys) q.addBindValue(VariantToQVariant(v));
    if (!q.exec()) SqlError(q.lastError(), q.driver());
    // No row matched the old key: it was deleted or its key changed meanwhile, or a key value is
    // null, which "= ?" never matches. A count of -1, from a driver that cannot tell, passes.
    if (q.numRowsAffected() == 0)
        DatabaseError(QStringLiteral("Record not found or changed by another user"));
}

void TSqlQuery::InternalDelete(TRecordBuffer& record)
{
    CheckIdentifier(UpdateTableName);
    QStringList where;
    QList<Variant> keys;
    for (TField* k : KeyFields()) {
        CheckIdentifier(k->FieldName());
        where << k->FieldName() + QStringLiteral(" = ?");
        // Here the keys are taken from the record passed in, in the order of the conditions, since
        // the marks are filled by position.
        keys << RecordValue(record, k);
    }
    QSqlQuery q(FConnection->Db());
    if (!q.prepare(QStringLiteral("DELETE FROM %1 WHERE %2").arg(UpdateTableName, where.join(QStringLiteral(" AND ")))))
        SqlError(q.lastError(), q.driver());
    for (const Variant& v : keys) q.addBindValue(VariantToQVariant(v));
    if (!q.exec()) SqlError(q.lastError(), q.driver());
}
