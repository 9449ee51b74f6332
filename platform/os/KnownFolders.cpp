/*
 * Turns folder kinds into Linux paths, looking at environment variables first and then at XDG or
 * fixed defaults, and adds a few helpers for file names, time and thread id. SpecialFolderPath
 * chooses the rule for each kind; its results pass through Clean, so they are absolute and
 * normalised. Nothing is cached and no folder is created: a changed variable shows at the next
 * call, and a returned folder may not exist.
 */
#include "platform/os/KnownFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <ctime>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Unset, empty and blank variables all come back as "", which the callers take as not set.
QString EnvPath(const char* name)
{
    return qEnvironmentVariable(name).trimmed();
}

QString Clean(const QString& path)
{
    // A relative path is resolved against the current folder; "/srv/x/../data/" becomes
    // "/srv/data".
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

QString ConfigHome()
{
    return OrDefault("XDG_CONFIG_HOME", Home() + QStringLiteral("/.config"));
}

// A desktop folder of the user: its variable, else the user's
// user-dirs.dirs, else the English default under the home folder.
QString UserDir(const char* env, const QString& fallback)
{
    const QString v = EnvPath(env);
    if (!v.isEmpty())
        return Clean(v);
    QFile file(ConfigHome() + QStringLiteral("/user-dirs.dirs"));
    // Files of 65536 bytes or more are ignored. A missing file has size 0 and passes that test, so
    // it is open() that rejects it.
    if (file.size() < (1 << 16) && file.open(QIODevice::ReadOnly)) {
        const QString dir = UserDirsValue(file.readAll(), QString::fromLatin1(env), Home());
        if (!dir.isEmpty())
            return Clean(dir);
    }
    return Clean(Home() + u'/' + fallback);
}

bool Writable(const QString& folder)
{
    // Making an entry in a folder needs both write and search permission on it.
    return ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
}

} // namespace

QString ProgramFilePath()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    // Without an application object the kernel's link to the running program is resolved instead.
    QFileInfo fi(QStringLiteral("/proc/self/exe"));
    return fi.exists() ? fi.canonicalFilePath() : QString();
}

QString CommonAppDataFolder(const QString& ASystem, const QString& AUserFallback)
{
    const QString vendor = ASystem + u'/' + HbVendorFolder;
    const QFileInfo v(vendor);
    // An existing vendor folder decides alone: if it is not writable the fallback is used, even
    // when its parent is writable. Only when it is missing does the parent count, since it would
    // have to be created there. The result is the base folder, without the vendor part.
    const bool ours = v.exists() ? v.isDir() && Writable(vendor) : QFileInfo(ASystem).isDir() && Writable(ASystem);
    return Clean(ours ? ASystem : AUserFallback);
}

QString UserDirsValue(const QByteArray& AText, const QString& AKey, const QString& AHome)
{
    // Lines KEY="value" with "$HOME/" at the start of the value; '#' comments.
    for (const QByteArray& raw : AText.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        // The "=" belongs to the test, so a longer key with the same beginning does not match. The
        // first matching line decides; later ones are not read.
        if (line.startsWith(u'#') || !line.startsWith(AKey + u'='))
            continue;
        QString value = line.mid(AKey.size() + 1).trimmed();
        if (value.size() >= 2 && value.front() == u'"' && value.back() == u'"')
            value = value.mid(1, value.size() - 2);
        value.replace(QStringLiteral("\\\""), QStringLiteral("\""));
        // The home folder itself counts as no folder set, and UserDir then takes its default.
        if (value == QLatin1String("$HOME") || value == QLatin1String("$HOME/"))
            return QString();
        // Drops the five characters of "$HOME" and keeps the slash: with home "/home/u",
        // "$HOME/Desk" gives "/home/u/Desk".
        if (value.startsWith(QLatin1String("$HOME/")))
            value = AHome + value.mid(5);
        if (!value.startsWith(u'/'))
            return QString();
        return value;
    }
    return QString();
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
        return ConfigHome();
    case THbSpecialFolder::LocalAppData:
        return OrDefault("XDG_DATA_HOME", Home() + QStringLiteral("/.local/share"));
    case THbSpecialFolder::CommonAppData:
    {
        const QString v = EnvPath("HB_COMMON_APPDATA");
        if (!v.isEmpty())
            return Clean(v);
        return CommonAppDataFolder(QStringLiteral("/var/lib"), SpecialFolderPath(THbSpecialFolder::LocalAppData));
    }
    case THbSpecialFolder::CommonDocuments:
        return OrDefault("HB_COMMON_DOCUMENTS", QStringLiteral("/srv"));
    case THbSpecialFolder::Desktop:
        return UserDir("XDG_DESKTOP_DIR", QStringLiteral("Desktop"));
    case THbSpecialFolder::Personal:
        return UserDir("XDG_DOCUMENTS_DIR", QStringLiteral("Documents"));
    case THbSpecialFolder::Temp:
        return OrDefault("TMPDIR", QStringLiteral("/tmp"));
    case THbSpecialFolder::SystemRoot:
        return OrDefault("HB_SYSTEMROOT", QStringLiteral("/"));
    case THbSpecialFolder::State:
        return OrDefault("XDG_STATE_HOME", Home() + QStringLiteral("/.local/state"));
    }
    return QString();
}

QString NativePath(const QString& path)
{
    QString p = path;
    // Every backslash is taken as a separator, although Linux allows it in a file name.
    p.replace(u'\\', u'/');
    return p;
}

// Walks the path part by part, preferring the exact name and otherwise taking an entry that
// differs only in case. With "data/img.png" on disk, "Data\IMG.png" gives "data/img.png". When a
// part has no match the whole name comes back with only its slashes changed, never half corrected.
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
        // Sorted by name, so the choice among several matching entries does not depend on the
        // order in the file system.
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
    // Removes the "./" that came from starting a relative walk at ".".
    if (!absolute && current.startsWith(QStringLiteral("./")))
        current = current.mid(2);
    return current;
}

uint64_t SystemTickCount()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Whole milliseconds of a clock that setting the system time does not move: 12 s and 345678901
    // ns give 12345. Widening before the multiplication keeps it in 64 bits.
    return uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec) / 1000000u;
}

uint64_t CurrentThreadId()
{
    // The kernel's thread id, which in the main thread equals the process id; it may be reused
    // after the thread ends.
    return uint64_t(::syscall(SYS_gettid));
}
