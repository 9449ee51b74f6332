/*
 * Supplies file helpers for a program: log files, installation of shipped default files,
 * shortening and resolving of file names, unique temporary folders and expansion of macros such as
 * %APPDIR% inside paths. The file-based log functions end in one append routine, and a
 * process-wide verbosity level, usually set from the command line, decides which levelled messages
 * reach it. The macro resolver fills its table on first use; folders are fixed at that moment,
 * while time, tick and thread values are produced at each read. Most functions pass names through
 * NativePath before they touch the disk.
 */
#include "framework/HbFileUtils.h"

#include "platform/os/KnownFolders.h"
#include "platform/rtl/AnsiCodePage.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Misc.h"
#include "platform/rtl/Streams.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Shared by all threads, hence atomic. At the initial 0, messages of level 0 are logged and those
// of level 1 or more are not.
std::atomic<int> GVerboseLevel{0};

const QString Ellipsis = QString(QChar(0x2026));

QString TimeStampText(TDateTime now)
{
    // Invariant settings keep the stamp the same under every regional setting; "nn" stands for
    // minutes, as "mm" is the month.
    return FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss:zzz"), now, TFormatSettings::Invariant());
}

QByteArray LogEntry(const QString& text, bool sameLine, bool timeStamp)
{
    QString s;
    // sameLine only places the text after the stamp or on the line below it; without a time stamp
    // it has no effect. The entry ends with a line feed in either case.
    if (timeStamp)
        s = TimeStampText(Now()) + (sameLine ? QStringLiteral(" ") : QStringLiteral("\n"));
    s += text;
    s += u'\n';
    return s.toUtf8();
}

[[noreturn]] void RaiseOS(const QString& what, const QString& fileName)
{
    // Reads errno, so it has to be called straight after the failed system call, before anything
    // else can change the value.
    throw EOSError(QStringLiteral("%s: %s (%s)"), {what, fileName, QString::fromLocal8Bit(strerror(errno))});
}

// Opens for appending (created when missing, readable and writable by
// others meanwhile) and writes the bytes in one write.
void AppendToFile(const QString& fileName, const QByteArray& bytes)
{
    const QString native = NativePath(fileName);
    const QString dir = QFileInfo(native).absolutePath();
    // Missing parent folders are created too, so a first log entry works on a fresh account.
    if (!QDir().mkpath(dir))
        throw EFCreateError(QStringLiteral("Cannot create file \"%s\". %s"), {native, QStringLiteral("Folder cannot be created")});
    const QByteArray path = QFile::encodeName(native);
    // O_APPEND moves to the end of the file for each write, so programs sharing a log do not
    // overwrite each other's entries.
    int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        throw EFOpenError(QStringLiteral("Cannot open file \"%s\". %s"), {native, QString::fromLocal8Bit(strerror(errno))});
    // Empty bytes write nothing, but the open above has already created the file.
    ssize_t written = bytes.isEmpty() ? 0 : ::write(fd, bytes.constData(), size_t(bytes.size()));
    // Kept because close may change errno; it is put back before the exception for a caller that
    // looks at it.
    int err = errno;
    ::close(fd);
    // A short write counts as an error as well; the part already written stays in the file.
    if (written < 0 || written != bytes.size()) {
        errno = err;
        throw EWriteError(QStringLiteral("Stream write error"));
    }
}

QString DriveOf(const QString& name)
{
    // "C:\x" gives "C:".
    if (name.size() >= 2 && name[1] == u':' && name[0].isLetter())
        return name.left(2);
    // A network name keeps server and share: "\\srv\share\dir" gives "\\srv\share". Without a
    // further backslash after the share the whole name is the prefix.
    if (name.startsWith(QStringLiteral("\\\\"))) {
        int a = name.indexOf(u'\\', 2);
        int b = a < 0 ? -1 : name.indexOf(u'\\', a + 1);
        return b < 0 ? name : name.left(b);
    }
    // Paths in the style of "/home/x" have no drive part.
    return QString();
}

} // namespace

// ---------------------------------------------------------------- program and log

QString AppDir()
{
    return SpecialFolderPath(THbSpecialFolder::AppDir);
}

QString AppFileName()
{
    QString exe = ProgramFilePath();
    // Only the last extension is dropped, so "tool.v2.exe" gives "tool.v2". The fixed name serves
    // when the program's path is unknown.
    QString base = exe.isEmpty() ? QStringLiteral("program") : QFileInfo(exe).completeBaseName();
    return AppDir() + u'/' + base;
}

QString AppLogFolder()
{
    return SpecialFolderPath(THbSpecialFolder::State) + u'/' + HbVendorFolder + QStringLiteral("/Carvantis");
}

QString AppLogFileName(const QString& folder)
{
    QString name = AppFileName() + QStringLiteral(".log");
    // Only the name part of AppFileName is used, so the log goes to the given folder or, when that
    // is blank, to the log folder and not beside the program.
    return IncludeTrailingPathDelimiter(Trim(folder).isEmpty() ? AppLogFolder() : folder) + ExtractFileName(name);
}

bool CopyShippedDefault(const QString& AFileName)
{
    const QString target = FindFileCaseInsensitive(NativePath(AFileName));
    // An existing file is never overwritten, so a user's changes survive; true means the file is
    // there, not that it was copied just now.
    if (QFileInfo::exists(target))
        return true;
    const QString shipped = FindFileCaseInsensitive(AppDir() + u'/' + QFileInfo(target).fileName());
    if (!QFileInfo(shipped).isFile() || !QDir().mkpath(QFileInfo(target).absolutePath()))
        return false;
    // through a temporary name, so a second program starting meanwhile never
    // reads half a file
    const QString part = target + QStringLiteral(".part");
    // QFile::copy refuses to overwrite, so a part file left by an interrupted run would block
    // every later attempt.
    QFile::remove(part);
    if (!QFile::copy(shipped, part))
        return false;
    // The copy takes over the permissions of the shipped file, which may be read-only; the owner
    // must be able to change the new one.
    QFile::setPermissions(part, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    // QFile::rename does not replace an existing target. If another program has put the file there
    // meanwhile, the part file is dropped and the call still succeeds.
    if (!QFile::rename(part, target)) {
        QFile::remove(part);
        return QFileInfo::exists(target);
    }
    return true;
}

void AddToAppLog(const QString& text, const QString& folder, bool sameLine, bool timeStamp)
{
    // Empty text adds no entry, not even a time stamp, but still makes sure that the log file
    // exists.
    AppendToFile(AppLogFileName(folder), text.isEmpty() ? QByteArray() : LogEntry(text, sameLine, timeStamp));
}

void AddToAppLog(const QString& text, int level, const QString& folder, bool sameLine, bool timeStamp)
{
    // A message passes when its level is at most the verbosity: at 2, levels 0 to 2 are written
    // and 3 is dropped without touching the file.
    if (GVerboseLevel.load() >= level)
        AddToAppLog(text, folder, sameLine, timeStamp);
}

void AddToAppLog(TStream& stream, const QString& text, bool sameLine, bool timeStamp)
{
    // Writes at the stream's present position and leaves the stream open; empty text does nothing.
    if (!text.isEmpty())
        stream.WriteBytes(LogEntry(text, sameLine, timeStamp));
}

void AddToLog(const QString& fileName, const QString& text)
{
    // The text goes out exactly as given, without time stamp or line end, and in the ANSI code
    // page, whereas the application log is UTF-8.
    AppendToFile(fileName, StringToAnsi(text));
}

int VerboseLevel()
{
    return GVerboseLevel.load();
}

void SetVerboseLevel(int level)
{
    GVerboseLevel.store(level);
}

int VerboseModeRead(const QStringList& arguments)
{
    for (const QString& a : arguments) {
        // Accepts "-V3" or "/v3"; a bare "-V" has no number and is passed over.
        if (a.size() <= 2 || (a[0] != u'-' && a[0] != u'/') || (a[1] != u'V' && a[1] != u'v'))
            continue;
        // A slash also begins an absolute path, so an argument that names an existing file is not
        // taken as a switch.
        if (a[0] == u'/' && QFileInfo::exists(a))
            continue;
        bool ok = false;
        int n = a.mid(2).toInt(&ok);
        // The first switch with a valid number wins; something like "-verbose" fails the
        // conversion and the search goes on.
        if (ok)
            return n;
    }
    return -1;
}

int VerboseModeRead()
{
    // Without an application object there are no arguments to read, and the result is -1. The
    // first argument is the program itself and is dropped.
    QStringList args = QCoreApplication::instance() ? QCoreApplication::arguments() : QStringList();
    return VerboseModeRead(args.mid(1));
}

bool VerboseModeSet(const QStringList& arguments)
{
    int n = VerboseModeRead(arguments);
    // Negative covers both "no switch found" and a switch such as "-V-2"; in both cases the
    // present level stays.
    if (n < 0)
        return false;
    SetVerboseLevel(n);
    return true;
}

bool VerboseModeSet()
{
    int n = VerboseModeRead();
    if (n < 0)
        return false;
    SetVerboseLevel(n);
    return true;
}

// ---------------------------------------------------------------- file names

QString ExtractFileOnlyName(const QString& path)
{
    // Removes the folder and the last extension only: "a/b.tar.gz" gives "b.tar".
    return ChangeFileExt(ExtractFileName(path), QString());
}

QString FileNameMinimize(const QString& fileName, int maxLength)
{
    if (maxLength <= 0)
        return QString();
    if (fileName.size() <= maxLength)
        return fileName;
    const QString name = ExtractFileName(fileName);
    if (name.size() == maxLength)
        return name;
    // There is room for the ellipsis and at least one more character beside the name, so part of
    // the folder can be shown.
    if (name.size() < maxLength - 1) {
        const QString drive = DriveOf(fileName);
        const QChar sep = fileName.contains(u'\\') ? u'\\' : u'/';
        // The 2 stands for the separator and the ellipsis. "C:\Projects\Reports\a.txt" at 20
        // leaves 16 characters and gives "C:\…ts\Reports\a.txt". If the drive would squeeze the
        // name itself, it is left out.
        const int rest = maxLength - int(drive.size()) - 2;
        if (rest >= name.size())
            return drive + sep + Ellipsis + fileName.right(rest);
        return Ellipsis + fileName.right(maxLength - 1);
    }
    // The end of a long name is kept, so the extension stays visible. A name exactly one character
    // shorter than the limit also lands here and appears whole after the ellipsis.
    return Ellipsis + name.right(maxLength - 1);
}

int64_t FileSize(const QString& fileName)
{
    QFileInfo fi(NativePath(fileName));
    // -1 tells a missing file or a folder from an empty file, which gives 0.
    if (!fi.exists() || fi.isDir())
        return -1;
    return fi.size();
}

bool FolderIsEmpty(const QString& folder)
{
    QDir d(NativePath(folder));
    // A missing folder is reported as not empty, so false does not prove that there is content.
    if (!d.exists())
        return false;
    // Hidden and system entries count as content; only "." and ".." are left out.
    return d.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty();
}

QString RelativeToAbsolutePath(const QString& base, const QString& path)
{
    const QString p = NativePath(path);
    // Names with a drive or share prefix count as absolute even where QDir would see them as
    // relative. Absolute paths come back as given, without cleaning.
    if (QDir::isAbsolutePath(p) || !DriveOf(path).isEmpty())
        return path;
    // Base "/a/b" and path "../c" give "/a/c"; neither has to exist.
    return QDir::cleanPath(QDir(NativePath(base)).absoluteFilePath(p));
}

// ---------------------------------------------------------------- temporary folders

QString GetUniqueSubDir(const QString& folder, bool create, const QString& prefix)
{
    // Tick count and process id give programs different starting points, and the atomic increment
    // gives threads different numbers. A clash is still possible, so the file system decides
    // below.
    static std::atomic<uint32_t> counter{uint32_t(SystemTickCount() ^ (uint64_t(::getpid()) << 7))};
    const QString dir = IncludeTrailingPathDelimiter(NativePath(folder));
    const QString pre = prefix.left(3);
    // At most one full round through the 65,536 values of the 16-bit number; 0 is skipped.
    for (int attempt = 0; attempt < 0x10000; ++attempt) {
        uint32_t n = (counter.fetch_add(1) & 0xFFFF);
        if (n == 0)
            continue;
        // Prefix "~Hb" and number 44 give "~Hb2C.tmp". The returned name does not include the
        // folder.
        const QString name = pre + QString::number(n, 16).toUpper() + QStringLiteral(".tmp");
        const QString full = dir + name;
        const QByteArray path = QFile::encodeName(full);
        if (create) {
            // mkdir either makes the folder or fails: no other caller gets it
            if (::mkdir(path.constData(), 0700) == 0)
                return name;
            if (errno == EEXIST)
                continue;
            throw Exception(QStringLiteral("Wystąpił błąd podczas tworzenia katalogu tymczasowego: %s"), {full});
        }
        // Without create, an exclusively created file proves the name free and is removed again.
        // The name is then not reserved: someone else may take it before the caller does.
        int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST || (errno == EISDIR))
                continue;
            RaiseOS(QStringLiteral("GetTempFileName"), full);
        }
        ::close(fd);
        if (::unlink(path.constData()) != 0)
            throw Exception(QStringLiteral("Wystąpił błąd podczas usuwania tymczasowego pliku unikalnego: %s"), {full});
        return name;
    }
    // RaiseOS builds its message from errno, which must state the reason after all names were
    // found taken.
    errno = EEXIST;
    RaiseOS(QStringLiteral("GetTempFileName"), dir + pre);
}

QString GetTempSubDir(bool create, bool withPath)
{
    const QString temp = IncludeTrailingPathDelimiter(SpecialFolderPath(THbSpecialFolder::Temp));
    // The name comes without its folder, so a caller that passes withPath false has to know the
    // temporary folder itself.
    QString name = GetUniqueSubDir(temp, create, QStringLiteral("~Hb"));
    return withPath ? temp + name : name;
}

// ---------------------------------------------------------------- path macros

THbFileNameMacroResolver::THbFileNameMacroResolver() = default;
THbFileNameMacroResolver::~THbFileNameMacroResolver() = default;

void THbFileNameMacroResolver::Prepare()
{
    // FMacros is set last, so a failure while the table is filled leaves the object unprepared and
    // the next call starts again.
    if (FMacros)
        return;
    auto values = std::make_unique<THbProperties>();
    auto add = [&](const QString& name, const QString& value) {
        int i = values->Add(name, QString(), pkString);
        values->Items(i)->SetAsString(value);
        return values->Items(i);
    };
    // The callback replaces the stored empty text at each read, so one resolver used for hours
    // still gives the present time.
    auto produced = [&](const QString& name, std::function<QString()> f) {
        add(name, QString())->SetOnGetText([f](THbProperty*, QString& text) { text = f(); });
    };
    add(QStringLiteral("%APPDIR%"), AppDir());
    add(QStringLiteral("%APPDATA%"), SpecialFolderPath(THbSpecialFolder::AppData));
    add(QStringLiteral("%LOCAL_APPDATA%"), SpecialFolderPath(THbSpecialFolder::LocalAppData));
    add(QStringLiteral("%COMMON_APPDATA%"), SpecialFolderPath(THbSpecialFolder::CommonAppData));
    add(QStringLiteral("%COMMON_DOCUMENTS%"), SpecialFolderPath(THbSpecialFolder::CommonDocuments));
    add(QStringLiteral("%DESKTOP%"), SpecialFolderPath(THbSpecialFolder::Desktop));
    add(QStringLiteral("%PERSONAL_FOLDER%"), SpecialFolderPath(THbSpecialFolder::Personal));
    // Only this folder is given a trailing delimiter here, so a name can follow %TEMP% directly.
    add(QStringLiteral("%TEMP%"), IncludeTrailingPathDelimiter(SpecialFolderPath(THbSpecialFolder::Temp)));
    add(QStringLiteral("%SystemRoot%"), SpecialFolderPath(THbSpecialFolder::SystemRoot));
    const TFormatSettings inv = TFormatSettings::Invariant();
    produced(QStringLiteral("%TIMESTAMP%"), [inv] { return FormatDateTime(QStringLiteral("yyyymmddhhnnsszzz"), Now(), inv); });
    produced(QStringLiteral("%DATESTAMP%"), [inv] { return FormatDateTime(QStringLiteral("yyyymmdd"), Date(), inv); });
    produced(QStringLiteral("%DATE%"), [] { return DateToStr(Date()); });
    produced(QStringLiteral("%DATEYMD%"), [inv] { return FormatDateTime(QStringLiteral("yyyy\"-\"mm\"-\"dd"), Date(), inv); });
    produced(QStringLiteral("%TICK_COUNT%"), [] { return QString::number(SystemTickCount()); });
    produced(QStringLiteral("%THREAD_ID%"), [] { return QString::number(CurrentThreadId()); });
    // Defined as empty so that the macro is known even before DefineDefaultFolder is called.
    add(QStringLiteral("%DEFAULT_FOLDER%"), QString());
    // Kept as a plain pointer for DefineMacro. It does not own the bag and is valid only as long
    // as FMacros lives.
    THbProperties* bag = values.get();
    // the data source frees the bag with the resolver
    auto resolver = std::make_unique<THbMacrosResolver>(HbPropertiesMacroDataSource(values.release(), true));
    FMacrosValues = bag;
    FMacros = std::move(resolver);
}

void THbFileNameMacroResolver::DefineMacro(const QString& macro, const QString& value)
{
    // The built-in macros must exist first, so that a definition of the same name replaces one of
    // them.
    Prepare();
    int i = FMacrosValues->IndexOf(macro);
    if (i < 0)
        i = FMacrosValues->Add(macro, QString(), pkString);
    THbProperty* p = FMacrosValues->Items(i);
    // A built-in such as %DATE% has a callback that would supply its own text in place of the new
    // value.
    p->SetOnGetText(nullptr);
    p->SetAsString(value);
}

void THbFileNameMacroResolver::DefineDefaultFolder(const QString& value)
{
    DefineMacro(QStringLiteral("%DEFAULT_FOLDER%"), value);
}

QString THbFileNameMacroResolver::ExpandFileNameValue(const QString& fileName)
{
    Prepare();
    return FMacros->ResolveFromText(fileName);
}

THbMacroEnumNames THbFileNameMacroResolver::EnumNames(THbMacroValues skip)
{
    struct Row {
        const char* Name;
        const char* Description;
        // Otherwise the THbMacroValue that removes the row when the caller's skip set contains it.
        int Skip;  // -1: always listed
    };
    // This list is separate from the table in Prepare: a macro added there is offered to users
    // only once it has a row here.
    static const Row rows[] = {
        {"%APPDIR%", "Ścieżka do folderu aplikacji", -1},
        {"%APPDATA%", "Ścieżka do folderu danych aplikacji", -1},
        {"%LOCAL_APPDATA%", "Ścieżka do folderu lokalnych danych aplikacji", -1},
        {"%COMMON_APPDATA%", "Ścieżka do folderu współdzielonych danych aplikacji", -1},
        {"%DESKTOP%", "Ścieżka do folderu pulpitu", -1},
        {"%DEFAULT_FOLDER%", "Folder domyślny", mvDefault},
        {"%COMMON_DOCUMENTS%", "Ścieżka do folderu dokumentów współdzielonych", -1},
        {"%PERSONAL_FOLDER%", "Ścieżka do folderu profilu użytkownika", -1},
        {"%TEMP%", "Ścieżka do folderu plików tymczasowych", -1},
        {"%SystemRoot%", "Ścieżka do folderu systemu operacyjnego", -1},
        {"%TIMESTAMP%", "Znacznik bieżącej daty i czasu", mvTimeStamp},
        {"%TICK_COUNT%", "Znacznik liczbowy czasu", mvThickCount},
        {"%THREAD_ID%", "Identyfikator bieżącego wątku", mvThreadId},
    };
    THbMacroEnumNames r(new THbEnumerationNames<QString>());
    for (const Row& row : rows)
        if (row.Skip < 0 || !skip.Contains(THbMacroValue(row.Skip)))
            r->AddOrUpdate(QString::fromUtf8(row.Name), QString::fromUtf8(row.Description));
    return r;
}

QString THbFileNameMacroResolver::ResolveFileName(const QString& fileName, const QString& defaultFolder)
{
    IPtr<THbFileNameMacroResolver> r(new THbFileNameMacroResolver);
    // An empty folder leaves %DEFAULT_FOLDER% at its prepared empty value. The resolver lives for
    // this call only, so each call reads the folders anew.
    if (!defaultFolder.isEmpty())
        r->DefineDefaultFolder(defaultFolder);
    return r->ExpandFileNameValue(fileName);
}

void RegisterHbFileUtilsTypes()
{
    // The names carry no numbers, so their order has to follow the values of THbMacroValue.
    RegisterEnumType<THbMacroValue>(QStringLiteral("THbMacroValue"),
                                    {QStringLiteral("mvDefault"), QStringLiteral("mvTimeStamp"),
                                     QStringLiteral("mvDateStamp"), QStringLiteral("mvDate"),
                                     QStringLiteral("mvDateYMD"), QStringLiteral("mvThickCount"),
                                     QStringLiteral("mvThreadId")});
}
