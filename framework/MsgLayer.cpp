/*
 * Turns values into text with inline parameters and reads them back, carries exceptions as JSON,
 * and gives the log, records and REST classes their base behaviour. FormatUTF8Args writes the form
 * that ExtractInlineParameters splits again, so their quoting rules have to change together.
 * ExceptionFromJSON looks classes up in a registry guarded by one mutex. The base TSQLRest only
 * tracks which session holds its transaction and finds no rows; a class over a real store
 * overrides the reads. The rest covers keyed passwords, owner-only files and Unix time.
 */
#include "framework/MsgLayer.h"

#include "platform/rtl/Format.h"
#include "platform/rtl/Misc.h"
#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <nlohmann/json.hpp>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

using json = nlohmann::ordered_json;

RawUTF8 ValueText(const Variant& v)
{
    if (v.IsFloat() && v.VarType() != varCurrency)
        return FloatToStr(v.ToDouble(), TFormatSettings::Invariant()).toUtf8();
    if (v.VarType() == varBoolean)
        return v.ToBool() ? "1" : "0";
    if (v.IsClear())
        return RawUTF8();
    return v.ToString().toUtf8();
}

// Numbers and booleans go in bare, everything else quoted: 5 gives :(5):, true gives :(1):, and
// O'Neil gives :('O''Neil'):.
RawUTF8 InlineParameter(const Variant& v)
{
    RawUTF8 r = ":(";
    if (v.IsNumeric() || v.VarType() == varBoolean) {
        r += ValueText(v);
    } else {
        RawUTF8 text = ValueText(v);
        text.replace('\'', "''");
        r += '\'' + text + '\'';
    }
    return r + "):";
}

struct ExceptionRegistry {
    QMutex lock;
    QHash<QString, TExceptionFactory> byName;  // case-folded
};

ExceptionRegistry& Registry()
{
    // Built on the first call, so classes can register from static initialisers in other units
    // whatever order those run in.
    static ExceptionRegistry r;
    return r;
}

} // namespace

RawUTF8 FormatUTF8Args(const RawUTF8& format, const QList<Variant>& args, const QList<Variant>& bounds)
{
    RawUTF8 out;
    out.reserve(format.size() + 16 * (args.size() + bounds.size()));
    qsizetype arg = 0, bound = 0;
    // Only the format itself is scanned, so a % or ? inside an inserted value stays plain text.
    // Arguments beyond the last placeholder are ignored.
    for (char c : format) {
        if (c == '%') {
            if (arg < args.size())
                out += ValueText(args[arg++]);
        } else if (c == '?' && bound < bounds.size()) {
            out += InlineParameter(bounds[bound++]);
        } else {
            out += c;
        }
    }
    return out;
}

// Copies plain text through and swaps each parameter for a ?. Name=:('O''Neil'): AND ID=:(5):
// gives Name=? AND ID=? with the values O'Neil and 5. After a false result both outputs hold
// whatever was read up to the bad parameter, so callers have to discard them.
bool ExtractInlineParameters(const RawUTF8& sql, RawUTF8& outSql, QList<Variant>& values)
{
    outSql.clear();
    values.clear();
    qsizetype i = 0;
    const qsizetype n = sql.size();
    while (i < n) {
        if (sql[i] == ':' && i + 1 < n && sql[i + 1] == '(') {
            qsizetype j = i + 2;
            if (j < n && sql[j] == '\'') {
                RawUTF8 text;
                ++j;
                for (;;) {
                    if (j >= n)
                        return false;
                    if (sql[j] == '\'') {
                        // A doubled quote is one quote of the text; a single one ends it. Running
                        // out of input before that is malformed.
                        if (j + 1 < n && sql[j + 1] == '\'') {
                            text += '\'';
                            j += 2;
                            continue;
                        }
                        ++j;
                        break;
                    }
                    text += sql[j++];
                }
                values.append(Variant(QString::fromUtf8(text)));
            } else {
                qsizetype start = j;
                while (j < n && sql[j] != ')')
                    ++j;
                RawUTF8 num = sql.mid(start, j - start);
                bool ok = false;
                // Integers are tried first so that 64-bit ids keep every digit. 1.5, or a number
                // too large for 64 bits, falls to the double; an empty or non-numeric value fails
                // both and ends the scan.
                qlonglong iv = num.toLongLong(&ok);
                if (ok) {
                    values.append(Variant(iv));
                } else {
                    double dv = num.toDouble(&ok);
                    if (!ok)
                        return false;
                    values.append(Variant(dv));
                }
            }
            if (j + 1 >= n || sql[j] != ')' || sql[j + 1] != ':')
                return false;
            outSql += '?';
            i = j + 2;
        } else {
            outSql += sql[i++];
        }
    }
    return true;
}

// ---------------------------------------------------------------- exceptions as JSON

void RegisterExceptionClass(const QString& className, TExceptionFactory factory)
{
    auto& r = Registry();
    QMutexLocker l(&r.lock);
    r.byName.insert(className.toCaseFolded(), std::move(factory));
}

void UnregisterExceptionClass(const QString& className)
{
    auto& r = Registry();
    QMutexLocker l(&r.lock);
    r.byName.remove(className.toCaseFolded());
}

RawUTF8 ExceptionToJSON(const Exception& e)
{
    json j;
    j["ClassName"] = e.ClassName();
    j["Message"] = e.Message().toStdString();
    if (auto* p = dynamic_cast<const ISynPublishedProperties*>(&e))
        for (const auto& [name, value] : p->PublishedProperties())
            j[name.toStdString()] = value.toStdString();
    return RawUTF8::fromStdString(j.dump());
}

std::shared_ptr<Exception> ExceptionFromJSON(const RawUTF8& text)
{
    // With exceptions switched off the parser returns a discarded value for bad input, which the
    // next test turns into the layer's own exception.
    json j = json::parse(text.constBegin(), text.constEnd(), nullptr, false);
    if (j.is_discarded() || !j.is_object())
        throw ESynException(QStringLiteral("Invalid exception JSON"));
    // A member that is missing or not a string reads as empty text, so it is no error here.
    auto str = [&](const char* name) {
        auto it = j.find(name);
        return it != j.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
    };
    QString className = str("ClassName");
    QString message = str("Message");
    TExceptionFactory factory;
    {
        // The lock covers only the lookup. The factory is copied out and runs unlocked, so it may
        // itself register classes without waiting on this mutex for ever.
        auto& r = Registry();
        QMutexLocker l(&r.lock);
        factory = r.byName.value(className.toCaseFolded());
    }
    std::shared_ptr<Exception> e = factory ? factory() : std::make_shared<ESynException>();
    e->SetMessage(message);
    if (auto* p = dynamic_cast<ISynPublishedProperties*>(e.get()))
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key() == "ClassName" || it.key() == "Message" || !it->is_string())
                continue;
            p->SetPublishedProperty(QString::fromStdString(it.key()), RawUTF8::fromStdString(it->get<std::string>()));
        }
    return e;
}

// ---------------------------------------------------------------- log

void TSynLog::Log(TSynLogInfo level, const RawUTF8& text) const
{
    // The sink runs under the lock, so writes come one at a time and SetSink waits for a running
    // one. A sink must not log to the same family, because the mutex is not recursive.
    std::lock_guard l(FLock);
    if (FSink)
        FSink(level, text);
}

void TSynLog::SetSink(Sink sink)
{
    std::lock_guard l(FLock);
    FSink = std::move(sink);
}

TSynLog& TSynLog::Family()
{
    static TSynLog log;
    return log;
}

QString SynLogLevelName(TSynLogInfo level)
{
    switch (level) {
    case sllInfo: return QStringLiteral("info");
    case sllDebug: return QStringLiteral("debug");
    case sllWarning: return QStringLiteral("warning");
    case sllError: return QStringLiteral("error");
    case sllTrace: return QStringLiteral("trace");
    case sllEnter: return QStringLiteral("enter");
    case sllLeave: return QStringLiteral("leave");
    }
    return QString();
}

// ---------------------------------------------------------------- ORM records

void TSQLRecord::FillPrepare(std::vector<std::unique_ptr<TSQLRecord>> rows)
{
    // Replaces earlier rows and starts again at the first, so a record can be filled repeatedly.
    FFillRows = std::move(rows);
    FFillIndex = 0;
}

bool TSQLRecord::FillOne()
{
    if (FFillIndex >= FFillRows.size())
        return false;
    Assign(FFillRows[FFillIndex++].get());
    return true;
}

// Copies the ID and the properties both classes have by name, skipping those without a getter here
// or a setter there. The fill rows and index are left alone: in FillOne the destination owns the
// very row being copied.
void TSQLRecord::AssignTo(TPersistent* dest) const
{
    auto* d = dynamic_cast<TSQLRecord*>(dest);
    if (!d) {
        TPersistent::AssignTo(dest);
        return;
    }
    d->FID = FID;
    for (const PropertyInfo* p : ClassType()->Properties()) {
        const PropertyInfo* q = d->ClassType()->FindProperty(p->Name);
        if (q && p->Getter && q->Setter)
            q->SetValue(d, p->GetValue(this));
    }
}

// ---------------------------------------------------------------- REST

bool TSQLRest::TransactionBegin(TSQLRecordClass, uint32_t sessionId)
{
    // 0 means no transaction, and a second begin is refused even for the holder. If session 7
    // holds it, a begin by 9 returns false and a Commit or RollBack by 9 changes nothing.
    if (FTransactionActiveSession != 0)
        return false;
    FTransactionActiveSession = sessionId;
    return true;
}

void TSQLRest::Commit(uint32_t sessionId, bool)
{
    if (FTransactionActiveSession == sessionId)
        FTransactionActiveSession = 0;
}

void TSQLRest::RollBack(uint32_t sessionId)
{
    if (FTransactionActiveSession == sessionId)
        FTransactionActiveSession = 0;
}

bool TSQLRest::OneFieldValue(TSQLRecordClass, const RawUTF8&, const RawUTF8&, int64_t&)
{
    return false;
}

TSQLRecordList TSQLRest::RetrieveList(TSQLRecordClass, const RawUTF8&, const RawUTF8&)
{
    return {};
}

std::unique_ptr<TSQLRecord> TSQLRest::CreateAndFillPrepare(TSQLRecordClass table, const RawUTF8& whereClause)
{
    // The class is checked before Create because the static_cast below does not check it. A nil
    // class is reported by the same exception.
    if (!table || !table->InheritsFrom(TSQLRecord::StaticClass()) || !table->CanCreate())
        throw ESynException(QStringLiteral("Not a record class: %1").arg(table ? table->Name() : QStringLiteral("nil")));
    std::unique_ptr<TSQLRecord> r(static_cast<TSQLRecord*>(table->Create()));
    r->FillPrepare(RetrieveList(table, whereClause, RawUTF8()));
    return r;
}

void TSQLRestClientURI::SetLastError(int code, const RawUTF8& message, TExceptionFactory exception)
{
    FLastErrorCode = code;
    FLastErrorMessage = message;
    FLastErrorException = std::move(exception);
}

TSQLRest* TSQLRestServer::StaticVirtualTable(TSQLRecordClass)
{
    return nullptr;
}

bool TSQLRestServer::CreateSQLIndex(TSQLRecordClass, const QList<RawUTF8>&, bool, const RawUTF8&)
{
    return false;
}

uint32_t CurrentThreadId32()
{
    return uint32_t(::syscall(SYS_gettid));
}

// ---------------------------------------------------------------- passwords with a key

QByteArray KeyStreamXor(const QByteArray& data, uint32_t key)
{
    // xorshift32; a zero key would give a zero stream
    uint32_t x = key ? key : 0x9E3779B9u;
    QByteArray out(data.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < data.size(); ++i) {
        // The state's low byte masks one byte of data. With key 1 the state becomes 0x2001, stays
        // so, then becomes 0x42021, so the first byte is combined with 0x21. Other shifts or
        // another order would make stored passwords unreadable.
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        out[i] = char(uint8_t(data[i]) ^ uint8_t(x));
    }
    return out;
}

RawUTF8 ComputePassword(const RawUTF8& plain, uint32_t key)
{
    return KeyStreamXor(plain, key).toBase64();
}

RawUTF8 ComputePlainPassword(const RawUTF8& coded, uint32_t key)
{
    // Text that is not clean Base64 gives an empty result, which a caller cannot tell from an
    // empty password.
    auto decoded = QByteArray::fromBase64Encoding(coded, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return RawUTF8();
    return KeyStreamXor(*decoded, key);
}

void SaveSecretFile(const QString& fileName, const QByteArray& data)
{
    const QByteArray target = QFile::encodeName(fileName);
    QByteArray tmpl = target + ".XXXXXX";
    int fd = ::mkstemp(tmpl.data());  // mkstemp creates the file 0600
    // Reads errno when called, so errno has to hold the real cause at that moment.
    auto fail = [&]() {
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2")
                                .arg(QDir::toNativeSeparators(fileName), QString::fromLocal8Bit(strerror(errno))));
    };
    if (fd < 0)
        fail();
    const char* p = data.constData();
    qsizetype left = data.size();
    bool ok = ::fchmod(fd, 0600) == 0;
    // write may take only part of the data or be interrupted by a signal, so the loop moves on by
    // what was taken and retries after EINTR.
    while (ok && left > 0) {
        ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        p += n;
        left -= n;
    }
    // The data is forced to disk before the rename, so the target name does not come to point at
    // contents that were never written.
    ok = ok && ::fsync(fd) == 0;
    int savedErrno = errno;
    // close stands first so that it runs even after an earlier failure; the other way round the
    // descriptor would leak.
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(tmpl.constData(), target.constData()) != 0) {
        // If ok still holds, the rename failed and its errno is the one to report. It is saved
        // because unlink may overwrite it.
        if (ok)
            savedErrno = errno;
        ::unlink(tmpl.constData());
        errno = savedErrno;
        fail();
    }
}

// Day fractions are not exact in a double, hence the rounding: 25570.5 is 1.5 days after the epoch
// and gives 129600. No time zone is applied.
int64_t SynDateTimeToUnixTime(TDateTime dt)
{
    // 25569 = 1970-01-01 as a TDateTime
    return Round((dt.Value - 25569.0) * SecsPerDay);
}

TDateTime SynUnixTimeToDateTime(int64_t t)
{
    return TDateTime(double(t) / SecsPerDay + 25569.0);
}
