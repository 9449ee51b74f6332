/*
 * Reads whole tables of an Access file through ODBC functions that are looked up at run time, and
 * turns the driver's values into QVariants. Open has to succeed before a read; the connection and
 * environment handles then stay in FDbc and FEnv until Close. ReadRows checks the names, runs one
 * select, sorts the columns into a few kinds and hands over row after row, and ReadTable merely
 * gathers those rows. Errors are raised while the failing handle still exists, because the
 * driver's message is read from it; unwinding then frees the statement.
 */
#include "platform/db/AccessDb.h"
#include "platform/rtl/SharedLib.h"
#include <QRegularExpression>
#include <sql.h>
#include <sqlext.h>

namespace {

// unixODBC on first use: only the weighbridge's Access files need it.
struct TOdbcLib {
    // The types come from the ODBC headers by decltype, so a pointer cannot differ from its
    // declaration. The leading :: is needed because each member has the name of the function it
    // stands for.
    decltype(&::SQLAllocHandle) SQLAllocHandle;
    decltype(&::SQLDescribeCol) SQLDescribeCol;
    decltype(&::SQLDisconnect) SQLDisconnect;
    decltype(&::SQLDriverConnect) SQLDriverConnect;
    decltype(&::SQLExecDirect) SQLExecDirect;
    decltype(&::SQLFetch) SQLFetch;
    decltype(&::SQLFreeHandle) SQLFreeHandle;
    decltype(&::SQLGetData) SQLGetData;
    decltype(&::SQLGetDiagRec) SQLGetDiagRec;
    decltype(&::SQLNumResultCols) SQLNumResultCols;
    decltype(&::SQLSetEnvAttr) SQLSetEnvAttr;
};

// A member added to TOdbcLib needs its own Resolve line here before it may be called.
const TOdbcLib& OdbcLib()
{
    return SharedLibTable<TOdbcLib>("libodbc.so.2", [](const TSharedLib& so, TOdbcLib& l) {
        so.Resolve("SQLAllocHandle", l.SQLAllocHandle);
        so.Resolve("SQLDescribeCol", l.SQLDescribeCol);
        so.Resolve("SQLDisconnect", l.SQLDisconnect);
        so.Resolve("SQLDriverConnect", l.SQLDriverConnect);
        so.Resolve("SQLExecDirect", l.SQLExecDirect);
        so.Resolve("SQLFetch", l.SQLFetch);
        so.Resolve("SQLFreeHandle", l.SQLFreeHandle);
        so.Resolve("SQLGetData", l.SQLGetData);
        so.Resolve("SQLGetDiagRec", l.SQLGetDiagRec);
        so.Resolve("SQLNumResultCols", l.SQLNumResultCols);
        so.Resolve("SQLSetEnvAttr", l.SQLSetEnvAttr);
    });
}

// The first diagnostic record of a handle: "[state] message".
QString Diagnostic(SQLSMALLINT AType, SQLHANDLE AHandle)
{
    // An ODBC state has five characters; the sixth place is for the closing zero.
    SQLCHAR state[6] = {0};
    SQLCHAR message[1024] = {0};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    // With no handle or no record the result is empty, which the callers take as "the driver said
    // nothing" and leave out of their message.
    if (!AHandle || !SQL_SUCCEEDED(OdbcLib().SQLGetDiagRec(AType, AHandle, 1, state, &native, message, sizeof message, &length)))
        return QString();
    // The driver reports the full length of its message even when it had to cut it. A message of
    // 3000 bytes gives n = 1023, so the conversion stays inside the buffer.
    const int n = std::clamp<int>(length, 0, int(sizeof message) - 1);
    return QStringLiteral("[%1] %2")
        .arg(QString::fromLatin1(reinterpret_cast<const char*>(state)))
        .arg(QString::fromUtf8(reinterpret_cast<const char*>(message), n).trimmed());
}

// Builds "what: [state] message", or just the first part when there is no diagnostic. AType must
// be the type of AHandle, as ODBC keeps separate records for each handle.
[[noreturn]] void Fail(const QString& AWhat, SQLSMALLINT AType, SQLHANDLE AHandle)
{
    const QString d = Diagnostic(AType, AHandle);
    throw EDatabaseError(d.isEmpty() ? AWhat : AWhat + QStringLiteral(": ") + d);
}

// Names of tables and columns cannot be bound as parameters, so ReadRows writes them into the SQL
// text and asks this first. An empty name, a leading digit or a space inside is refused.
bool PlainIdentifier(const QString& AName)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(AName).hasMatch();
}

// Frees the statement however ReadRows ends, including an exception thrown by the caller's row
// callback.
struct TStatement {
    SQLHSTMT H = SQL_NULL_HSTMT;
    ~TStatement()
    {
        if (H)
            OdbcLib().SQLFreeHandle(SQL_HANDLE_STMT, H);
    }
};

// Decides how ReadRows fetches a column: Stamp as a timestamp structure, the other three as text,
// from which Integer and Number are then parsed.
enum class TKind { Integer, Number, Stamp, Text };

// An SQL type that is not listed is read as Text, so an unusual column still yields the driver's
// own wording. A bit column counts as Integer and gives a qint64, not a bool.
TKind KindOf(SQLSMALLINT ASqlType)
{
    switch (ASqlType) {
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT:
    case SQL_BIT:
        return TKind::Integer;
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_NUMERIC:
    case SQL_DECIMAL:
        return TKind::Number;
    case SQL_TYPE_TIMESTAMP:
    case SQL_TIMESTAMP:
    case SQL_TYPE_DATE:
    case SQL_DATE:
        return TKind::Stamp;
    default:
        return TKind::Text;
    }
}

} // namespace

// When two columns have the same name, the first one is found.
int TAccessTable::IndexOf(const QString& AName) const
{
    for (int i = 0; i < Columns.size(); ++i)
        if (Columns.at(i).compare(AName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

TAccessDatabase::TAccessDatabase() = default;

TAccessDatabase::~TAccessDatabase()
{
    Close();
}

QString TAccessDatabase::FileConnectionString(const QString& AFile)
{
    return QStringLiteral("DRIVER={MDBTools};DBQ=%1;").arg(AFile);
}

// The earlier connection is closed first, so a failed Open leaves the object disconnected instead
// of on the old file.
void TAccessDatabase::Open(const QString& AConnection)
{
    Close();
    // "/data/a.mdb" holds neither sign and becomes "DRIVER={MDBTools};DBQ=/data/a.mdb;". A path
    // that itself contains "=" or ";" has to be given inside a full connection string.
    const QString text = AConnection.contains(u'=') || AConnection.contains(u';') ? AConnection
                                                                                    : FileConnectionString(AConnection);
    // The library is loaded here on its own so that its absence reaches the caller as
    // EDatabaseError, like the other failures of Open.
    try {
        OdbcLib();
    } catch (const Exception& e) {
        throw EDatabaseError(e.Message());
    }
    SQLHENV env = SQL_NULL_HENV;
    if (!SQL_SUCCEEDED(OdbcLib().SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)))
        throw EDatabaseError(QStringLiteral("Nie można przygotować sterownika ODBC."));
    // Stored at once so that Close can free it if a later step fails. The connection handle stays
    // local until it is connected, since Close would also disconnect it.
    FEnv = env;
    // ODBC wants the version set before a connection is allocated on the environment. The number
    // travels in the pointer argument itself.
    OdbcLib().SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLHDBC dbc = SQL_NULL_HDBC;
    if (!SQL_SUCCEEDED(OdbcLib().SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc))) {
        Close();
        throw EDatabaseError(QStringLiteral("Nie można przygotować połączenia ODBC."));
    }
    const QByteArray cs = text.toUtf8();
    // SQL_DRIVER_NOPROMPT makes the driver use only what the string says and show no dialog.
    const SQLRETURN r = OdbcLib().SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR*>(const_cast<char*>(cs.constData())),
                                         SQLSMALLINT(cs.size()), nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(r)) {
        // Read before the handle is freed, as the diagnostic goes with it.
        const QString d = Diagnostic(SQL_HANDLE_DBC, dbc);
        OdbcLib().SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        Close();
        throw EDatabaseError(d.isEmpty() ? QStringLiteral("Nie można otworzyć bazy danych MS Access.")
                                         : QStringLiteral("Nie można otworzyć bazy danych MS Access: ") + d);
    }
    FDbc = dbc;
}

void TAccessDatabase::Close()
{
    // ODBC requires this order: disconnect, free the connection, then the environment. Clearing
    // the members lets Open and the destructor call Close again, and an object that was never
    // opened does not load the library here.
    if (FDbc) {
        OdbcLib().SQLDisconnect(static_cast<SQLHDBC>(FDbc));
        OdbcLib().SQLFreeHandle(SQL_HANDLE_DBC, static_cast<SQLHDBC>(FDbc));
        FDbc = nullptr;
    }
    if (FEnv) {
        OdbcLib().SQLFreeHandle(SQL_HANDLE_ENV, static_cast<SQLHENV>(FEnv));
        FEnv = nullptr;
    }
}

TAccessTable TAccessDatabase::ReadTable(const QString& ATable, const QStringList& AColumns, qsizetype AValueLimit)
{
    TAccessTable out;
    out.Columns = AColumns;
    // If the read fails midway the exception discards the rows gathered so far; no partial table
    // is returned.
    ReadRows(ATable, AColumns, [&out](QVector<QVariant>& row) { out.Rows << std::move(row); }, AValueLimit);
    return out;
}

// AOnRow runs while the statement is open, and an exception from it ends the read. Rows handed
// over before a later row fails are not taken back.
void TAccessDatabase::ReadRows(const QString& ATable, const QStringList& AColumns,
                               const std::function<void(QVector<QVariant>& ARow)>& AOnRow, qsizetype AValueLimit)
{
    if (!FDbc)
        throw EDatabaseError(QStringLiteral("Brak połączenia z bazą danych MS Access."));
    if (!PlainIdentifier(ATable) || AColumns.isEmpty())
        throw EDatabaseError(QStringLiteral("Nieprawidłowa nazwa tabeli: %1").arg(ATable));
    for (const QString& c : AColumns)
        if (!PlainIdentifier(c))
            throw EDatabaseError(QStringLiteral("Nieprawidłowa nazwa kolumny: %1").arg(c));

    TStatement st;
    // There is no statement to ask yet, so the diagnostic comes from the connection.
    if (!SQL_SUCCEEDED(OdbcLib().SQLAllocHandle(SQL_HANDLE_STMT, static_cast<SQLHDBC>(FDbc), &st.H)))
        Fail(QStringLiteral("Nie można przygotować zapytania"), SQL_HANDLE_DBC, FDbc);
    const QByteArray sql = QStringLiteral("select %1 from %2").arg(AColumns.join(QStringLiteral(", ")), ATable).toUtf8();
    if (!SQL_SUCCEEDED(OdbcLib().SQLExecDirect(st.H, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.constData())),
                                     SQLINTEGER(sql.size()))))
        Fail(QStringLiteral("Błąd odczytu tabeli %1").arg(ATable), SQL_HANDLE_STMT, st.H);

    SQLSMALLINT count = 0;
    OdbcLib().SQLNumResultCols(st.H, &count);
    // The kinds, the row and the column name in the error below share one index, so both counts
    // have to agree.
    if (count != AColumns.size())
        throw EDatabaseError(QStringLiteral("Błąd odczytu tabeli %1: oczekiwano %2 kolumn, odczytano %3")
                                 .arg(ATable)
                                 .arg(AColumns.size())
                                 .arg(count));
    QVector<TKind> kinds(count);
    // ODBC numbers columns from 1, the vectors from 0.
    for (SQLSMALLINT c = 1; c <= count; ++c) {
        SQLCHAR name[256] = {0};
        SQLSMALLINT nameLength = 0, type = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        if (!SQL_SUCCEEDED(OdbcLib().SQLDescribeCol(st.H, c, name, sizeof name, &nameLength, &type, &size, &digits, &nullable)))
            Fail(QStringLiteral("Błąd odczytu tabeli %1").arg(ATable), SQL_HANDLE_STMT, st.H);
        kinds[c - 1] = KindOf(type);
    }

    QByteArray chunk(4096, '\0');
    for (;;) {
        const SQLRETURN f = OdbcLib().SQLFetch(st.H);
        if (f == SQL_NO_DATA)
            break;
        if (!SQL_SUCCEEDED(f))
            Fail(QStringLiteral("Błąd odczytu tabeli %1").arg(ATable), SQL_HANDLE_STMT, st.H);
        QVector<QVariant> row(count);
        for (SQLSMALLINT c = 1; c <= count; ++c) {
            const TKind kind = kinds[c - 1];
            SQLLEN indicator = 0;
            if (kind == TKind::Stamp) {
                SQL_TIMESTAMP_STRUCT ts{};
                if (!SQL_SUCCEEDED(OdbcLib().SQLGetData(st.H, c, SQL_C_TYPE_TIMESTAMP, &ts, sizeof ts, &indicator)))
                    Fail(QStringLiteral("Błąd odczytu tabeli %1").arg(ATable), SQL_HANDLE_STMT, st.H);
                // A NULL leaves the row's QVariant invalid.
                if (indicator != SQL_NULL_DATA) {
                    // An impossible time part becomes midnight, so the date is kept. Fractions of
                    // a second are not carried over.
                    const QDate d(ts.year, ts.month, ts.day);
                    const QTime t(ts.hour, ts.minute, ts.second);
                    row[c - 1] = QDateTime(d, t.isValid() ? t : QTime(0, 0));
                }
                continue;
            }
            // texts (and the driver's text of numbers) in pieces, bounded
            QByteArray value;
            // Repeated calls for one column give its next piece, and SQL_NO_DATA once it is used
            // up.
            for (;;) {
                const SQLRETURN g = OdbcLib().SQLGetData(st.H, c, SQL_C_CHAR, chunk.data(), SQLLEN(chunk.size()), &indicator);
                if (g == SQL_NO_DATA)
                    break;
                if (!SQL_SUCCEEDED(g))
                    Fail(QStringLiteral("Błąd odczytu tabeli %1").arg(ATable), SQL_HANDLE_STMT, st.H);
                if (indicator == SQL_NULL_DATA)
                    break;
                // The indicator tells how many bytes were left before this call, or SQL_NO_TOTAL.
                // A value of 10000 bytes shows 10000, 5905 and 1810: two pieces of 4095 bytes,
                // then the last.
                const bool more = g == SQL_SUCCESS_WITH_INFO &&
                                  (indicator == SQL_NO_TOTAL || indicator >= SQLLEN(chunk.size()));
                // A full chunk ends with a zero byte that is not part of the value, hence one less
                // than its size.
                const qsizetype got = more ? chunk.size() - 1 : std::clamp<qsizetype>(indicator, 0, chunk.size() - 1);
                // Checked before appending, so the value held never exceeds the limit; one of
                // exactly AValueLimit bytes passes.
                if (value.size() + got > AValueLimit)
                    throw EDatabaseError(QStringLiteral("Błąd odczytu tabeli %1: wartość kolumny %2 jest za długa")
                                             .arg(ATable, AColumns.at(c - 1)));
                value.append(chunk.constData(), got);
                if (!more)
                    break;
            }
            if (indicator == SQL_NULL_DATA)
                continue;
            // Decoded only when complete, because a UTF-8 character may be split between two
            // pieces.
            const QString text = QString::fromUtf8(value);
            bool ok = false;
            if (kind == TKind::Integer) {
                // A text that does not parse is kept as it is: "12.0" in an integer column arrives
                // as a QString, so callers must not count on a qint64.
                const qint64 v = text.trimmed().toLongLong(&ok);
                row[c - 1] = ok ? QVariant(v) : QVariant(text);
            } else if (kind == TKind::Number) {
                const double v = text.trimmed().toDouble(&ok);
                row[c - 1] = ok ? QVariant(v) : QVariant(text);
            } else {
                row[c - 1] = text;
            }
        }
        AOnRow(row);
    }
}
