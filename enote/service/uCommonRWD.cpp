/*
 * Serves reads of rail-data tables from either a SQLite file or an HTTP service that answers in
 * JSON, behind the same REST interface. Both back ends replace requested field names with the
 * model's own column names and pass the where text through RWDParseWhere, so values travel apart
 * from column names and operators. They then fill new records property by property. A
 * reference-counted client object owns the model and creates its back end on the first GetClient,
 * from settings read in the ini file. The error text built by the HTTP side has a fixed shape that
 * RWDServiceErrorRewrite later takes apart, so the two must change together.
 */
#include "enote/service/uCommonRWD.h"

#include "enote/service/HbRailWayDataStationsModel.h"
#include "framework/HbExcept.h"
#include "platform/db/SqlQuery.h"
#include "platform/di/Container.h"
#include "platform/rtl/IniFiles.h"
#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <nlohmann/json.hpp>

namespace {

const QString SBadWhere = QStringLiteral("Niepoprawny warunek zapytania usługi RWD: %s");
const QString SBadAnswer = QStringLiteral("Niepoprawna odpowiedź usługi RWD: %s");
// An answer larger than this is refused before it is parsed.
constexpr qsizetype MaxAnswerBytes = 64 * 1024 * 1024;

// Decides what counts as a column for creating tables, selecting and parsing alike. A setter is
// required because RetrieveList writes through it, and properties of other kinds, such as objects,
// are left out.
bool IsValueColumn(const PropertyInfo* p)
{
    if (!p->Published || !p->Getter || !p->Setter || !p->Type)
        return false;
    return p->Type->IsOrdinal() || p->Type->IsString() || p->Type->Kind == tkFloat;
}

QList<const PropertyInfo*> ColumnProperties(TSQLRecordClass table)
{
    QList<const PropertyInfo*> props;
    for (const PropertyInfo* p : table->Properties())
        if (IsValueColumn(p))
            props << p;
    return props;
}

// The canonical column of a field name (case-insensitive), nullptr when none.
const PropertyInfo* Column(TSQLRecordClass table, const QString& name)
{
    for (const PropertyInfo* p : ColumnProperties(table))
        if (p->Name.compare(name, Qt::CaseInsensitive) == 0)
            return p;
    return nullptr;
}

// A blank list means every column; otherwise each comma-separated name is trimmed and replaced by
// the column's own spelling. An empty part, as in "Id,,Nazwa", matches no column and raises.
// Callers may therefore look the results up again with Column and get no nullptr.
QStringList Fields(TSQLRecordClass table, const RawUTF8& customFields)
{
    if (customFields.trimmed().isEmpty())
        return RWDTableColumns(table);
    QStringList out;
    for (const QByteArray& part : customFields.split(',')) {
        const QString name = QString::fromUtf8(part.trimmed());
        const PropertyInfo* p = Column(table, name);
        if (!p)
            throw ESynException(SBadWhere, {name});
        out << p->Name;
    }
    return out;
}

// Expects a name without a double quote in it; the callers pass names from the table model, not
// text from a where clause.
QString Quoted(const QString& identifier)
{
    return u'"' + identifier + u'"';
}

// The caller owns the result. An object of another class is deleted before the exception, so it
// does not leak.
TSQLRecord* NewRecord(TSQLRecordClass table)
{
    TObject* o = table->Create();
    auto* r = dynamic_cast<TSQLRecord*>(o);
    if (!r) {
        delete o;
        throw ESynException(QStringLiteral("%s nie jest rekordem"), {table->Name()});
    }
    return r;
}

// ---------------------------------------------------------------- SQLite

class TRWDSQLiteRest : public TSQLRestClientURI {
public:
    // Creates the model's tables before any query runs, so a select on a fresh file finds no rows
    // instead of failing on a missing table. If anything here raises, GetClient stores nothing and
    // the next call opens the file again.
    TRWDSQLiteRest(const QString& fileName, TSQLModel* model)
    {
        FConn.DriverName = QStringLiteral("SQLite");
        FConn.Database = fileName;
        FConn.Open();
        // SQLite reads a positive cache_size as a number of pages and keeps it for this connection
        // only, hence the setting at each open.
        Exec(QStringLiteral("PRAGMA cache_size=10000"));
        for (TSQLRecordClass table : model->Tables())
            CreateMissing(table);
    }
    ~TRWDSQLiteRest() override { FConn.Close(); }

    bool OneFieldValue(TSQLRecordClass table, const RawUTF8& fieldName, const RawUTF8& whereClause,
                       int64_t& value) override
    {
        // More than one field may be named, but only the first is read. When no row matches, value
        // keeps what the caller put in it.
        const QStringList field = Fields(table, fieldName);
        QSqlQuery q = Select(table, field, whereClause, true);
        if (!q.next())
            return false;
        value = q.value(0).toLongLong();
        return true;
    }

    TSQLRecordList RetrieveList(TSQLRecordClass table, const RawUTF8& whereClause,
                                const RawUTF8& customFields) override
    {
        const QStringList fields = Fields(table, customFields);
        QSqlQuery q = Select(table, fields, whereClause, false);
        // Runs parallel to fields, so index i names both the result column and the property it
        // fills.
        QList<const PropertyInfo*> props;
        for (const QString& f : fields)
            props << Column(table, f);
        TSQLRecordList rows;
        while (q.next()) {
            std::unique_ptr<TSQLRecord> r(NewRecord(table));
            for (int i = 0; i < fields.size(); ++i) {
                const PropertyInfo* p = props[i];
                const QVariant v = q.value(i);
                // A NULL leaves the property as the new record had it; the HTTP client treats a
                // null or absent member the same way.
                if (v.isNull())
                    continue;
                // The property's type picks the conversion, not the type SQLite stored. Booleans
                // live in INTEGER columns, so they are tested before the integer fallback and any
                // non-zero value reads as true.
                if (p->Type->IsString())
                    p->SetValue(r.get(), Variant(v.toString()));
                else if (p->Type->Kind == tkFloat)
                    p->SetValue(r.get(), Variant(v.toDouble()));
                else if (p->Type->IsBoolean())
                    p->SetValue(r.get(), Variant(v.toLongLong() != 0));
                else
                    p->SetValue(r.get(), Variant(qlonglong(v.toLongLong())));
            }
            rows.push_back(std::move(r));
        }
        return rows;
    }

private:
    void Exec(const QString& sql)
    {
        QSqlQuery q(FConn.Db());
        if (!q.exec(sql))
            throw ESynException(QStringLiteral("%s: %s"), {FConn.Database, q.lastError().text()});
    }

    // IF NOT EXISTS compares names only: a table already in the file keeps its columns, so a
    // property newly added to the class does not appear there by itself.
    void CreateMissing(TSQLRecordClass table)
    {
        // ID is declared here as the primary key and skipped in the loop, since SQLite refuses a
        // table that names a column twice.
        QStringList columns{QStringLiteral("\"ID\" INTEGER PRIMARY KEY")};
        for (const PropertyInfo* p : ColumnProperties(table)) {
            if (p->Name == QLatin1String("ID"))
                continue;
            const char* type = p->Type->IsString() ? "TEXT" : p->Type->Kind == tkFloat ? "REAL" : "INTEGER";
            columns << Quoted(p->Name) + u' ' + QLatin1String(type);
        }
        const QString name = RWDTableName(table);
        Exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)").arg(Quoted(name), columns.join(QStringLiteral(", "))));
        // Indexes come after the table because CREATE INDEX needs it to exist.
        for (const TRWDIndex& index : RWDTableIndexes(table)) {
            QStringList fields;
            for (const QString& f : index.Fields)
                fields << Quoted(f);
            Exec(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                     .arg(Quoted(index.Name), Quoted(name), fields.join(QStringLiteral(", "))));
        }
    }

    // Builds and runs one prepared select. For the fields ID and Nazwa with the condition KrajId=7
    // it prepares SELECT "ID", "Nazwa" FROM the table WHERE "KrajId"=? and binds 7. No conditions
    // means no WHERE, hence all rows. The query comes back positioned before its first row, so
    // callers begin with next().
    QSqlQuery Select(TSQLRecordClass table, const QStringList& fields, const RawUTF8& where, bool one)
    {
        QStringList quoted;
        for (const QString& f : fields)
            quoted << Quoted(f);
        QString sql = QStringLiteral("SELECT %1 FROM %2").arg(quoted.join(QStringLiteral(", ")), Quoted(RWDTableName(table)));
        const QList<TRWDCondition> conditions = RWDParseWhere(table, where);
        QStringList terms;
        for (const TRWDCondition& c : conditions)
            terms << Quoted(c.Field) + c.Op + u'?';
        if (!terms.isEmpty())
            sql += QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" AND "));
        if (one)
            sql += QStringLiteral(" LIMIT 1");
        QSqlQuery q(FConn.Db());
        // Must be set before exec. It spares Qt from caching rows, and allows callers to move only
        // with next().
        q.setForwardOnly(true);
        if (!q.prepare(sql))
            throw ESynException(QStringLiteral("%s: %s"), {FConn.Database, q.lastError().text()});
        // Placeholders are bound by position, so this loop must walk the conditions in the same
        // order as the one that wrote the terms.
        for (const TRWDCondition& c : conditions) {
            if (c.Value.IsString())
                q.addBindValue(c.Value.ToString());
            else if (c.Value.IsFloat())
                q.addBindValue(c.Value.ToDouble());
            else
                q.addBindValue(qlonglong(c.Value.ToInt64()));
        }
        if (!q.exec())
            throw ESynException(QStringLiteral("%s: %s"), {FConn.Database, q.lastError().text()});
        return q;
    }

    TSqlConnection FConn;
};

// ---------------------------------------------------------------- HTTP

Variant JsonValue(const nlohmann::json& j)
{
    if (j.is_boolean())
        return Variant(j.get<bool>());
    // Tested before is_number, which is also true for integers: going through double would lose
    // digits above 2^53.
    if (j.is_number_integer())
        return Variant(qlonglong(j.get<int64_t>()));
    if (j.is_number())
        return Variant(j.get<double>());
    if (j.is_string())
        return Variant(QString::fromStdString(j.get<std::string>()));
    // Null, arrays and objects all end here. RetrieveList filters them out beforehand, while
    // OneFieldValue gets the null and checks it.
    return Variant::Null();
}

// Keeps text and number apart in the request, so "7" is sent quoted and 7 is not. A value that is
// neither string nor float goes as an integer, as in the SQLite binding.
nlohmann::json ToJson(const Variant& v)
{
    if (v.IsString())
        return v.ToString().toStdString();
    if (v.IsFloat())
        return v.ToDouble();
    return v.ToInt64();
}

class TRWDHttpRest : public TSQLRestClientURI {
public:
    TRWDHttpRest(const QString& server, int port) : FHttp(server.toUtf8(), port, false) {}

    bool OneFieldValue(TSQLRecordClass table, const RawUTF8& fieldName, const RawUTF8& whereClause,
                       int64_t& value) override
    {
        const QStringList field = Fields(table, fieldName);
        const nlohmann::json rows = Get(table, field, whereClause, true);
        if (rows.empty())
            return false;
        const Variant v = Value(rows.front(), field.front());
        // False is kept for "no row"; a row whose field is absent or not a number raises instead.
        if (!v.IsNumeric())
            throw ESynException(SBadAnswer, {field.front()});
        value = v.ToInt64();
        return true;
    }

    TSQLRecordList RetrieveList(TSQLRecordClass table, const RawUTF8& whereClause,
                                const RawUTF8& customFields) override
    {
        const QStringList fields = Fields(table, customFields);
        const nlohmann::json rows = Get(table, fields, whereClause, false);
        QList<std::pair<std::string, const PropertyInfo*>> props;
        for (const QString& f : fields)
            props.append({f.toStdString(), Column(table, f)});
        TSQLRecordList out;
        out.reserve(rows.size());
        for (const auto& row : rows) {
            std::unique_ptr<TSQLRecord> r(NewRecord(table));
            for (const auto& [name, p] : props) {
                // JSON keys are matched by exact case, which is why Fields supplies the column's
                // own spelling. Members that were not asked for are ignored.
                const auto member = row.find(name);
                if (member == row.end() || member->is_null())
                    continue;
                // JsonValue would turn an array or object into a null, hiding a malformed answer,
                // so it is refused first.
                if (member->is_structured())
                    throw ESynException(SBadAnswer, {p->Name});
                // A failure while converting or setting the value is reported as a bad answer
                // naming the column.
                try {
                    p->SetValue(r.get(), JsonValue(*member));
                } catch (const Exception&) {
                    throw ESynException(SBadAnswer, {p->Name});
                }
            }
            out.push_back(std::move(r));
        }
        return out;
    }

private:
    static Variant Value(const nlohmann::json& row, const QString& field)
    {
        const auto it = row.find(field.toStdString());
        return it == row.end() ? Variant::Null() : JsonValue(*it);
    }

    // Sends the parsed conditions as a JSON array of triples, so KrajId=7 travels as
    // [["KrajId","=",7]], and returns an array holding only objects, or raises.
    nlohmann::json Get(TSQLRecordClass table, const QStringList& fields, const RawUTF8& where, bool one)
    {
        // Starting as an array makes an empty clause send [] where a default json would send null.
        nlohmann::json conditions = nlohmann::json::array();
        for (const TRWDCondition& c : RWDParseWhere(table, where))
            conditions.push_back({c.Field.toStdString(), c.Op.toStdString(), ToJson(c.Value)});
        // Percent-encoding keeps characters such as & or = inside a value from ending the
        // parameter.
        RawUTF8 url = "/" + RWDModelRoot.toUtf8() + "/" + RWDTableName(table).toUtf8() + "?select=" +
                      QUrl::toPercentEncoding(fields.join(u',')) + "&where=" +
                      QUrl::toPercentEncoding(QByteArray::fromStdString(conditions.dump()));
        if (one)
            url += "&limit=1";
        RawUTF8 header, body;
        const int status = FHttp.Request(url, "GET", "Accept: application/json", RawUTF8(), RawUTF8(), header, body);
        // Tested before the status, so an oversized error body is reported as a bad answer too.
        if (body.size() > MaxAnswerBytes)
            throw ESynException(SBadAnswer, {QStringLiteral("%1 B").arg(body.size())});
        // no more nesting than rows of values
        auto shallow = [](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
            // In [{"ID":7}] the outer array starts at depth 0, the object at 1 and its member sits
            // at 2. The exception stops the parse at once and is caught below.
            if (depth > 3)
                throw std::runtime_error("too deep");
            return true;
        };
        nlohmann::json answer;
        try {
            answer = nlohmann::json::parse(body.constData(), body.constData() + body.size(), shallow);
        } catch (const std::exception&) {
            // An unreadable body becomes a null json: with status 200 it fails the array check,
            // otherwise only the HTTP status is reported.
            answer = nlohmann::json();
        }
        if (status != 200) {
            // the service's error, as the message layer's HTTP client reports one
            if (answer.is_object() && answer.contains("errorCode") && answer["errorCode"].is_number_integer() &&
                answer.contains("errorText") && answer["errorText"].is_string()) {
                // Code 5 with text "Brak danych" gives Server not available {"EWinHTTP":"error 5
                // (Brak danych)"}. RWDServiceErrorRewrite depends on the prefix, the key, the word
                // "error" and the parentheses.
                const nlohmann::json error{
                    {"EWinHTTP", "error " + std::to_string(answer["errorCode"].get<int64_t>()) + " (" +
                                     answer["errorText"].get<std::string>() + ")"}};
                throw EWinHTTP(QStringLiteral("Server not available ") + QString::fromStdString(error.dump()));
            }
            throw EWinHTTP(QStringLiteral("Server not available (HTTP %1)").arg(status));
        }
        if (!answer.is_array())
            throw ESynException(SBadAnswer, {QStringLiteral("[]")});
        // find on a json that is not an object just finds nothing, so without this check a row
        // such as [1,2] would pass as a record with no values.
        for (const auto& row : answer)
            if (!row.is_object())
                throw ESynException(SBadAnswer, {QStringLiteral("{}")});
        return answer;
    }

    TWinHTTP FHttp;
};

} // namespace

// ---------------------------------------------------------------- where clauses

QStringList RWDTableColumns(TSQLRecordClass table)
{
    QStringList out;
    for (const PropertyInfo* p : ColumnProperties(table))
        out << p->Name;
    return out;
}

// Reads the clause from left to right, one term per turn of the loop. KrajId=:(7): and Numer<>5 is
// first split into KrajId=? and Numer<>5 with the value list [7], then yields (KrajId, =, 7) and
// (Numer, <>, 5). A blank clause yields an empty list, which selects every row.
QList<TRWDCondition> RWDParseWhere(TSQLRecordClass table, const RawUTF8& where)
{
    RawUTF8 sql;
    QList<Variant> values;
    if (!ExtractInlineParameters(where, sql, values))
        throw ESynException(SBadWhere, {QString::fromUtf8(where)});
    const QString text = QString::fromUtf8(sql);
    QList<TRWDCondition> out;
    int i = 0, value = 0;
    const int n = int(text.size());
    auto skip = [&] {
        while (i < n && text[i].isSpace())
            ++i;
    };
    // Quotes the clause as the caller wrote it, not the extracted text. The return type only lets
    // "return fail()" fit the function, since the lambda always raises.
    auto fail = [&]() -> QList<TRWDCondition> { throw ESynException(SBadWhere, {QString::fromUtf8(where)}); };
    skip();
    while (i < n) {
        if (!out.isEmpty()) {
            // The length is tested before the character after "and" is read. A dangling "and"
            // fails here, or at the empty field name when a space follows it.
            if (text.mid(i, 3).compare(QLatin1String("and"), Qt::CaseInsensitive) != 0 || i + 3 >= n ||
                !text[i + 3].isSpace())
                return fail();
            i += 3;
            skip();
        }
        const int start = i;
        while (i < n && (text[i].isLetterOrNumber() || text[i] == u'_'))
            ++i;
        // The scan stops at the first character outside letters, digits and underscore, so an
        // empty, quoted or table-qualified name finds no column or no operator and fails.
        const PropertyInfo* p = Column(table, text.mid(start, i - start));
        if (!p)
            return fail();
        skip();
        QString op;
        // Takes the whole run of operator characters, so >= is not read as > followed by a stray
        // =. Runs such as == or =< are not in the list, and != gives an empty operator; all of
        // them fail.
        while (i < n && QStringLiteral("<>=").contains(text[i]))
            op += text[i++];
        if (!QStringList{"=", "<>", "<", "<=", ">", ">="}.contains(op))
            return fail();
        skip();
        TRWDCondition c{p->Name, op, Variant()};
        if (i < n && text[i] == u'?') {
            // Placeholders take the extracted values in order; a "?" with no value left is
            // refused.
            if (value >= values.size())
                return fail();
            c.Value = values[value++];
            ++i;
        } else {
            // Only whole numbers may stand unbound. A lone "-", a missing value or one beyond 64
            // bits fails the conversion; 1.5 is read as 1 and then fails because ".5" is not
            // "and".
            const int s = i;
            if (i < n && text[i] == u'-')
                ++i;
            while (i < n && text[i].isDigit())
                ++i;
            bool ok = false;
            const qlonglong literal = text.mid(s, i - s).toLongLong(&ok);
            if (!ok)
                return fail();
            c.Value = Variant(literal);
        }
        out << c;
        skip();
    }
    return out;
}

// Text to append after at least one term: the parser would take a leading "and" for a field name.
// Both bounds are inclusive and compare with the same moment.
RawUTF8 RWDTemporalCondition(TDateTime ADate)
{
    const qlonglong t = SynDateTimeToUnixTime(ADate);
    return " and " + FormatUTF8Args("%DateFromUT<=? and DateToUT>=?", {Variant(QString())}, {Variant(t), Variant(t)});
}

// ---------------------------------------------------------------- errors

std::shared_ptr<Exception> RWDServiceErrorRewrite(const Exception& e)
{
    // Here nullptr means "not the service's error", so every mismatch below returns it instead of
    // raising. Server not available {"EWinHTTP":"error 5 (Brak danych)"} passes all the steps and
    // gives code 5 and description "Brak danych".
    if (qstrcmp(e.ClassName(), "EWinHTTP") != 0)
        return nullptr;
    const QString message = e.Message();
    if (!message.startsWith(QLatin1String("Server not available ")) && !message.startsWith(u'{'))
        return nullptr;
    // The plain "(HTTP 404)" form has no brace and so is left alone.
    const qsizetype brace = message.indexOf(u'{');
    if (brace < 0)
        return nullptr;
    nlohmann::json j;
    try {
        // Everything from the brace on must be one JSON value; text trailing after it makes the
        // parse fail.
        j = nlohmann::json::parse(message.mid(brace).toStdString());
    } catch (const std::exception&) {
        return nullptr;
    }
    if (!j.is_object() || j.size() != 1 || !j.begin().value().is_string())
        return nullptr;
    if (QString::fromStdString(j.begin().key()).compare(QLatin1String(e.ClassName()), Qt::CaseInsensitive) != 0)
        return nullptr;
    const QString text = QString::fromStdString(j.begin().value().get<std::string>());
    const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
    // Matches "error" as a whole, lower-case word; the next word must be a non-zero number.
    const qsizetype at = words.indexOf(QStringLiteral("error"));
    if (at < 0 || at + 1 >= words.size())
        return nullptr;
    bool ok = false;
    const int code = words[at + 1].toInt(&ok);
    if (!ok || code == 0)
        return nullptr;
    const qsizetype paren = text.indexOf(u'(');
    if (paren < 0)
        return nullptr;
    // Runs from the first "(" and drops one closing ")", so parentheses inside the description
    // survive: "error 5 (Brak (x))" gives "Brak (x)".
    QString description = text.mid(paren + 1);
    if (description.endsWith(u')'))
        description.chop(1);
    if (description.isEmpty())
        return nullptr;
    return std::make_shared<HbException>(SRWDServiceError, std::initializer_list<Variant>{Variant(code), Variant(description)});
}

// ---------------------------------------------------------------- clients

TRWDClient::TRWDClient() : FModel(CreateRWDModel()) {}

TRWDClient::~TRWDClient() = default;

// The pointer stays owned by this object, so a caller must hold a reference to the client for as
// long as it uses it.
TSQLRestClientURI* TRWDClient::GetClient()
{
    if (!FClient)
        FClient = CreateClient();
    return FClient.get();
}

std::unique_ptr<TSQLRestClientURI> TRWDDataBaseClient::CreateClient()
{
    // Checked on first use, so a client can be built without a configured database. SQLite would
    // take an empty name as a temporary database, and lookups would quietly find nothing.
    if (FFileName.trimmed().isEmpty())
        throw HbException(SRWDNoDatabase);
    return std::make_unique<TRWDSQLiteRest>(FFileName, FModel.get());
}

std::unique_ptr<TSQLRestClientURI> TRWDHttpClient::CreateClient()
{
    // Text that is not a number and ports outside 1 to 65535 are refused before an HTTP client is
    // made.
    bool ok = false;
    const int port = FServerPort.toInt(&ok);
    if (!ok || port <= 0 || port > 65535)
        throw ESynException(QStringLiteral("Niepoprawny port usługi RWD: %s"), {FServerPort});
    return std::make_unique<TRWDHttpRest>(FServerName, port);
}

bool TRWDClientSettings::Local() const
{
    // Any other word, a misspelt "local" included, selects the HTTP client.
    return Protocol.isEmpty() || Protocol.compare(QLatin1String("local"), Qt::CaseInsensitive) == 0;
}

TRWDClientSettings ReadRWDClientSettings(const QString& AIniFileName)
{
    TRWDClientSettings s;
    // The defaults have an empty protocol, so a missing file leads to the local client with no
    // database name, which raises at its first GetClient.
    if (AIniFileName.isEmpty() || !QFileInfo::exists(AIniFileName))
        return s;
    TMemIniFile ini(AIniFileName);
    const QString section = QStringLiteral("DIUM");
    s.Protocol = ini.ReadString(section, QStringLiteral("Protocol"), QString());
    s.Server = ini.ReadString(section, QStringLiteral("Server"), QString());
    s.Port = ini.ReadString(section, QStringLiteral("Port"), RWDDefaultPort);
    s.Database = ini.ReadString(section, QStringLiteral("Database"), QString()).trimmed();
    // With the ini file in /cfg, "dane/rwd.db" becomes /cfg/dane/rwd.db, and an absolute path
    // stays as it is. An empty name is skipped because it would resolve to the folder itself and
    // get past the check in CreateClient.
    if (!s.Database.isEmpty())
        s.Database = QFileInfo(AIniFileName).absoluteDir().absoluteFilePath(QDir::fromNativeSeparators(s.Database));
    return s;
}

IPtr<IHbRESTInternalClient> TRWDClientForSpring::Instance(ICommonParametryPliki* AProfile)
{
    const TRWDClientSettings s = ReadRWDClientSettings(AProfile ? AProfile->GetPlikNazwaDbParamsIni() : QString());
    if (s.Local())
        return IPtr<IHbRESTInternalClient>(new TRWDDataBaseClient(s.Database));
    return IPtr<IHbRESTInternalClient>(new TRWDHttpClient(s.Server, s.Port));
}

IPtr<IHbRESTInternalClient> TRWDClientFactory::Produce()
{
    return GlobalContainer().Resolve<IHbRESTInternalClient>();
}

void RegisterCommonRWDTypes()
{
    RegisterHbRailWayDataStationsModelTypes();
    TContainer& c = GlobalContainer();
    c.RegisterFactory<IHbRESTInternalClient>([] {
         // Runs at the first resolve, not at registration, so the ini file is read then and later
         // edits do not reach the singleton. The temporary profile reference lives until Instance
         // returns, which uses the raw pointer only during the call.
         return TRWDClientForSpring::Instance(GlobalContainer().TryResolve<ICommonParametryPliki>().get());
     }).AsSingleton();
    // Each resolve makes a new factory object, but all of them hand out the same client.
    c.RegisterFactory<IHbRESTInternalClientFactory>(
        [] { return IPtr<IHbRESTInternalClientFactory>(new TRWDClientFactory); });
}
