#include "platform/db/FirebirdEmbedded.h"

#include "platform/db/DB.h"
#include "platform/rtl/SharedLib.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <atomic>
#include <csignal>
#include <cstdarg>
#include <dlfcn.h>
#include <ibase.h>
#include <unistd.h>

namespace {

// The Firebird client on first use: a program run that opens no database
// (pressdeck's batch export) does not load it, and the driver plugin that
// opens one loads it in any case. Calls go through this table; Qt's driver
// links it itself.
struct TFbClientLib {
    decltype(&::fb_interpret) fb_interpret;
    decltype(&::isc_create_database) isc_create_database;
    decltype(&::isc_detach_database) isc_detach_database;
    decltype(&::isc_start_multiple) isc_start_multiple;
    decltype(&::fb_shutdown_callback) fb_shutdown_callback;
};

const TFbClientLib& FbClientLib()
{
    return SharedLibTable<TFbClientLib>("libfbclient.so.2", [](const TSharedLib& so, TFbClientLib& l) {
        so.Resolve("fb_interpret", l.fb_interpret);
        so.Resolve("isc_create_database", l.isc_create_database);
        so.Resolve("isc_detach_database", l.isc_detach_database);
        so.Resolve("isc_start_multiple", l.isc_start_multiple);
        so.Resolve("fb_shutdown_callback", l.fb_shutdown_callback);
    });
}

QMutex& PrepareLock()
{
    static QMutex m;
    return m;
}

bool GPrepared = false;
QString GRoot, GLock;  // chosen once: the engine keeps what it read first

QString TempBase()
{
    QString t = qEnvironmentVariable("TMPDIR");
    return t.isEmpty() ? QStringLiteral("/tmp") : t;
}

void EnsureLink(const QString& target, const QString& link)
{
    QFileInfo fi(link);
    if (fi.isSymLink() && fi.symLinkTarget() == target)
        return;
    // made under a name of its own and renamed over the old one: a program
    // of the user starting at the same moment never finds the link missing
    const QByteArray tmp = QFile::encodeName(link + QStringLiteral(".tmp%1").arg(::getpid()));
    ::unlink(tmp.constData());
    if (::symlink(QFile::encodeName(target).constData(), tmp.constData()) != 0
        || ::rename(tmp.constData(), QFile::encodeName(link).constData()) != 0) {
        ::unlink(tmp.constData());
        throw EDatabaseError(QStringLiteral("Cannot prepare the embedded database engine: %s"), {link});
    }
}

void WriteIfDifferent(const QString& fileName, const QByteArray& data)
{
    QFile f(fileName);
    if (f.open(QIODevice::ReadOnly) && f.readAll() == data)
        return;
    f.close();
    QString tmp = fileName + QStringLiteral(".tmp%1").arg(::getpid());
    QFile t(tmp);
    if (!t.open(QIODevice::WriteOnly | QIODevice::Truncate) || t.write(data) != data.size())
        throw EDatabaseError(QStringLiteral("Cannot prepare the embedded database engine: %s"), {fileName});
    t.close();
    if (::rename(QFile::encodeName(tmp).constData(), QFile::encodeName(fileName).constData()) != 0)
        throw EDatabaseError(QStringLiteral("Cannot prepare the embedded database engine: %s"), {fileName});
}

QString StatusText(const ISC_STATUS* status)
{
    QString text;
    char buf[512];
    const ISC_STATUS* p = status;
    while (FbClientLib().fb_interpret(buf, sizeof buf, &p) > 0) {
        if (!text.isEmpty())
            text += QStringLiteral("\n");
        text += QString::fromUtf8(buf);
    }
    return text;
}

// The client's shutdown on SIGINT/SIGTERM is refused; every other shutdown
// (exit, the library unloaded, one the program asks for) goes on.
int RefuseShutdownOnSignal(const int reason, const int, void*)
{
    return reason == fb_shutrsn_signal ? 1 : 0;
}

// The client's signal handler calls the handler it found before it, but not
// the default action: a program that left SIGINT/SIGTERM at the default
// would no longer end on them. This handler is the default action, put
// where the client can call it (async-signal-safe).
void EndAsByDefault(int sig)
{
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

} // namespace

namespace FirebirdEmbedded {

void KeepSignalsToTheProgram()
{
    static const bool done = [] {
        try {
            FbClientLib();
        } catch (const Exception& e) {
            throw EDatabaseError(e.Message());
        }
        for (int sig : {SIGINT, SIGTERM}) {
            struct sigaction current;
            if (::sigaction(sig, nullptr, &current) == 0 && !(current.sa_flags & SA_SIGINFO)
                && current.sa_handler == SIG_DFL)
                ::signal(sig, EndAsByDefault);
        }
        ISC_STATUS_ARRAY status{};
        if (FbClientLib().fb_shutdown_callback(status, RefuseShutdownOnSignal, fb_shut_confirmation, nullptr))
            throw EDatabaseError(QStringLiteral("Cannot keep the database engine from ending on a signal: %s"),
                                 {StatusText(status)});
        return true;
    }();
    (void)done;
}

QString EngineDir()
{
    QString e = qEnvironmentVariable("HB_FIREBIRD_ENGINE_DIR");
    return e.isEmpty() ? QStringLiteral("/usr/lib/x86_64-linux-gnu/firebird/3.0") : e;
}

QString RootDir()
{
    QString r = qEnvironmentVariable("HB_FIREBIRD_ROOT");
    if (!r.isEmpty())
        return QDir::cleanPath(r);
    return QDir::cleanPath(TempBase() + QStringLiteral("/carvantis-fb-%1/root").arg(::getuid()));
}

QString LockDir()
{
    return QDir::cleanPath(RootDir() + QStringLiteral("/../lock"));
}

void Prepare()
{
    QMutexLocker lock(&PrepareLock());
    if (!GPrepared) {
        GRoot = RootDir();
        GLock = LockDir();
    }
    const QString engine = EngineDir();
    const QString root = GRoot;
    const QString lockDir = GLock;
    // the folders are made again when something removed them meanwhile
    if (GPrepared && QFileInfo(root + QStringLiteral("/firebird.conf")).isFile() && QFileInfo(lockDir).isDir())
        return;
    if (!QFileInfo(engine + QStringLiteral("/plugins")).isDir())
        throw EDatabaseError(QStringLiteral("Embedded database engine not found in %s"), {engine});
    for (const QString& d : {root, root + QStringLiteral("/intl"), lockDir}) {
        if (!QDir().mkpath(d))
            throw EDatabaseError(QStringLiteral("Cannot prepare the embedded database engine: %s"), {d});
    }
    QFile::setPermissions(QFileInfo(root).absolutePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile::setPermissions(lockDir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    WriteIfDifferent(root + QStringLiteral("/firebird.conf"),
                     // Remote first: a database named "host/port:path" is a server's, also in a
                     // process (or its children) that keeps local databases too
                     QByteArrayLiteral("ServerMode = SuperClassic\nProviders = Remote, Engine12\n"));
    EnsureLink(engine + QStringLiteral("/plugins"), root + QStringLiteral("/plugins"));
    EnsureLink(engine + QStringLiteral("/firebird.msg"), root + QStringLiteral("/firebird.msg"));
    // the character-set library must be a real file under the root
    const QString intl = engine + QStringLiteral("/intl/libfbintl.so");
    const QString intlCopy = root + QStringLiteral("/intl/libfbintl.so");
    if (QFileInfo(intl).exists() && QFileInfo(intlCopy).size() != QFileInfo(intl).size()) {
        QFile src(intl);
        if (src.open(QIODevice::ReadOnly))
            WriteIfDifferent(intlCopy, src.readAll());
    }
    if (QFileInfo(engine + QStringLiteral("/intl/fbintl.conf")).exists())
        EnsureLink(engine + QStringLiteral("/intl/fbintl.conf"), root + QStringLiteral("/intl/fbintl.conf"));
    if (!GPrepared) {
        // programs started from here use the same root and lock folder
        qputenv("HB_FIREBIRD_ROOT", QFile::encodeName(root));
        qputenv("FIREBIRD", QFile::encodeName(root));
        qputenv("FIREBIRD_LOCK", QFile::encodeName(lockDir));
    }
    GPrepared = true;
}

namespace {
std::atomic<int> GLockTimeout{-1};
}

int LockTimeout()
{
    int t = GLockTimeout.load();
    if (t >= 0)
        return t;
    bool ok = false;
    t = qEnvironmentVariableIntValue("HB_FIREBIRD_LOCK_TIMEOUT", &ok);
    // zero would be "no wait": a lock is always given a moment
    t = ok && t > 0 ? qMin(t, 3600) : 10;
    GLockTimeout.store(t);
    return t;
}

void SetLockTimeout(int seconds) { GLockTimeout.store(qBound(1, seconds, 3600)); }

QByteArray DefaultTransactionParams()
{
    const quint32 t = quint32(LockTimeout());
    QByteArray tpb;
    tpb.append(char(isc_tpb_version3)).append(char(isc_tpb_concurrency)).append(char(isc_tpb_write));
    tpb.append(char(isc_tpb_wait));
    tpb.append(char(isc_tpb_lock_timeout)).append(char(4));
    for (int i = 0; i < 4; ++i)
        tpb.append(char((t >> (8 * i)) & 0xFF));
    return tpb;
}

bool CreateDatabase(const QString& fileName)
{
    Prepare();
    if (QFileInfo::exists(fileName))
        return false;
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    const QByteArray path = QFile::encodeName(fileName);
    const QByteArray user = UserName().toLatin1();
    const QByteArray charset("UTF8");
    QByteArray dpb;
    dpb.append(char(isc_dpb_version1));
    dpb.append(char(isc_dpb_user_name)).append(char(user.size())).append(user);
    dpb.append(char(isc_dpb_set_db_charset)).append(char(charset.size())).append(charset);
    dpb.append(char(isc_dpb_sql_dialect)).append(char(4)).append(QByteArray("\x03\x00\x00\x00", 4));
    KeepSignalsToTheProgram();
    ISC_STATUS_ARRAY status{};
    isc_db_handle db = 0;
    if (FbClientLib().isc_create_database(status, short(path.size()), path.constData(), &db, short(dpb.size()), dpb.constData(), 0)) {
        throw EDatabaseError(QStringLiteral("Cannot create database %s: %s"), {fileName, StatusText(status)});
    }
    FbClientLib().isc_detach_database(status, &db);
    return true;
}

} // namespace FirebirdEmbedded

// Qt's Firebird driver starts every transaction (its own and each statement's)
// with an empty parameter block, which makes a transaction wait for a lock
// without end. The programs export this definition (see platform/db's link
// options), so the driver's call lands here: an empty block becomes the one
// with the lock time-out, any other is passed on as given.
extern "C" ISC_STATUS ISC_EXPORT_VARARG isc_start_transaction(ISC_STATUS* status, isc_tr_handle* transaction,
                                                             short count, ...)
{
    struct Teb {
        isc_db_handle* db;
        ISC_LONG tpbLength;
        const ISC_SCHAR* tpb;
    };
    static const QByteArray params = FirebirdEmbedded::DefaultTransactionParams();
    constexpr int maxDatabases = 16;
    if (count < 1 || count > maxDatabases) {
        status[0] = isc_arg_gds;
        status[1] = isc_bad_teb_form;
        status[2] = isc_arg_end;
        return status[1];
    }
    Teb teb[maxDatabases];
    va_list args;
    va_start(args, count);
    for (int i = 0; i < count; ++i) {
        teb[i].db = va_arg(args, isc_db_handle*);
        teb[i].tpbLength = va_arg(args, int);
        teb[i].tpb = va_arg(args, const ISC_SCHAR*);
        if (teb[i].tpbLength <= 0 || !teb[i].tpb) {
            teb[i].tpbLength = ISC_LONG(params.size());
            teb[i].tpb = params.constData();
        }
    }
    va_end(args);
    return FbClientLib().isc_start_multiple(status, transaction, count, teb);
}
