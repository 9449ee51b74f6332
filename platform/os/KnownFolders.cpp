#include "platform/os/KnownFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <ctime>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

QString EnvPath(const char* name)
{
    return qEnvironmentVariable(name).trimmed();
}

QString Clean(const QString& path)
{
    QString p = QDir::cleanPath(QDir(path).absolutePath());
    return p;
}

QString Home()
{
    QString h = EnvPath("HOME");
    return h.isEmpty() ? QDir::homePath() : h;
}

QString OrDefault(const char* env, const QString& fallback)
{
    QString v = EnvPath(env);
    return Clean(v.isEmpty() ? fallback : v);
}

} // namespace

QString ProgramFilePath()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    QFileInfo fi(QStringLiteral("/proc/self/exe"));
    return fi.exists() ? fi.canonicalFilePath() : QString();
}

QString SpecialFolderPath(THbSpecialFolder folder)
{
    switch (folder) {
    case THbSpecialFolder::AppDir: {
        QString v = EnvPath("HB_APPDIR");
        if (!v.isEmpty())
            return Clean(v);
        QString exe = ProgramFilePath();
        return exe.isEmpty() ? Clean(QDir::currentPath()) : Clean(QFileInfo(exe).absolutePath());
    }
    case THbSpecialFolder::AppData:
        return OrDefault("XDG_CONFIG_HOME", Home() + QStringLiteral("/.config"));
    case THbSpecialFolder::LocalAppData:
        return OrDefault("XDG_DATA_HOME", Home() + QStringLiteral("/.local/share"));
    case THbSpecialFolder::CommonAppData:
        return OrDefault("HB_COMMON_APPDATA", QStringLiteral("/var/lib"));
    case THbSpecialFolder::CommonDocuments:
        return OrDefault("HB_COMMON_DOCUMENTS", QStringLiteral("/srv"));
    case THbSpecialFolder::Desktop:
        return OrDefault("XDG_DESKTOP_DIR", Home() + QStringLiteral("/Desktop"));
    case THbSpecialFolder::Personal:
        return OrDefault("XDG_DOCUMENTS_DIR", Home() + QStringLiteral("/Documents"));
    case THbSpecialFolder::Temp:
        return OrDefault("TMPDIR", QStringLiteral("/tmp"));
    case THbSpecialFolder::SystemRoot:
        return OrDefault("HB_SYSTEMROOT", QStringLiteral("/"));
    }
    return QString();
}

QString NativePath(const QString& path)
{
    QString p = path;
    p.replace(u'\\', u'/');
    return p;
}

QString FindFileCaseInsensitive(const QString& fileName)
{
    QString native = NativePath(fileName);
    if (native.isEmpty() || QFileInfo::exists(native))
        return native;
    QString path = QDir::cleanPath(native);
    const bool absolute = path.startsWith(u'/');
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    QString current = absolute ? QStringLiteral("/") : QStringLiteral(".");
    for (int i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        QString exact = QDir(current).filePath(part);
        if (QFileInfo::exists(exact)) {
            current = exact;
            continue;
        }
        QDir dir(current);
        const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                                  QDir::Name);
        QString match;
        for (const QString& e : entries)
            if (e.compare(part, Qt::CaseInsensitive) == 0 || e.toCaseFolded() == part.toCaseFolded()) {
                match = e;
                break;
            }
        if (match.isEmpty())
            return native;
        current = dir.filePath(match);
    }
    if (!absolute && current.startsWith(QStringLiteral("./")))
        current = current.mid(2);
    return current;
}

uint64_t SystemTickCount()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec) / 1000000u;
}

uint64_t CurrentThreadId()
{
    return uint64_t(::syscall(SYS_gettid));
}
