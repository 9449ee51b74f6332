/*
 * Turns the program's arguments into lists of files to open, print and send, a set of option
 * fields and a login whose password is held encoded, and reports how a batch run ended. Parsing is
 * lazy: the getters that call Prepare start it, and a flag makes it happen once. Prepare walks the
 * words in order and passes the index by reference to TakeFiles and TakeSend, which move it past
 * the extra words they use. QDReportMissingFiles then checks the collected names on disk, and
 * TQDAppResult sends the outcome to the exit code and to the result file or standard error.
 */
#include "printprog/shell/uQDCommandLineParams.h"
#include "framework/HbSynCommons.h"
#include "framework/HbSysUtils.h"
#include "framework/MsgLayer.h"
#include "platform/rtl/AnsiCodePage.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Misc.h"
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Shared by the whole process, because each TQDAppResult is a short-lived object and the code must
// outlast it.
std::atomic<int> gExitCode{0};
const char* const SUnknownParam = "Nie rozpoznano parametru: %1";
const char* const SFileNotFound = "Nie znaleziono pliku: %1";
const char* const SCredentialsNotPrivate =
    "Dane logowania ELP odrzucone: plik musi należeć do użytkownika i być dostępny tylko dla niego: %1";
const char* const SCredentialsUnreadable = "Nie można odczytać danych logowania ELP: %1";
constexpr qint64 MaxCredentialsSize = 64 * 1024;

bool StartsWithNoCase(const QString& s, const QString& prefix)
{
    return s.size() >= prefix.size() && QStringView(s).left(prefix.size()).compare(prefix, Qt::CaseInsensitive) == 0;
}

// One pair of enclosing quotes (both ' or both ") removed.
QString Unquote(const QString& s)
{
    // A lone quote character has size 1 and stays as it is; without the size test it would count
    // as both its own opening and closing quote.
    if (s.size() >= 2 && (s.front() == u'\'' || s.front() == u'"') && s.back() == s.front())
        return s.mid(1, s.size() - 2);
    return s;
}

// A word beginning with "/" is a path, not a switch, when it names something
// on disk or when the text before its first ":" holds another "/"
// ("/media/usb/a.sht" with the stick not mounted is a missing file, never the
// mail switch with "edia/usb/a.sht"; "/result:/tmp/r.txt" is a switch).
bool IsSwitchWord(const QString& arg)
{
    if (arg.isEmpty())
        return false;
    // A leading "-" decides at once, without a look at the disk, so a file whose name starts with
    // "-" has to be given with a folder, as in "./-a.sht".
    if (arg.front() == u'-')
        return true;
    if (arg.front() != u'/')
        return false;
    // For "/result:/tmp/r.txt" the colon is at 7, so only "/result" is searched and no second "/"
    // is found. "/media/usb/a.sht" has no colon, so the whole word is searched and the "/" at 6
    // makes it a path.
    const qsizetype colon = arg.indexOf(u':');
    if (QStringView(arg).left(colon < 0 ? arg.size() : colon).indexOf(u'/', 1) >= 0)
        return false;
    return !QFileInfo::exists(arg);
}

// Reads what the descriptor holds (bounded) and closes it. The buffer is
// reserved once, so no copy of the secret is left behind in freed memory.
QByteArray ReadSecret(int fd)
{
    // The full 65536 bytes are allocated up front, so the loop never grows the array; longer input
    // is cut at that size.
    QByteArray data(MaxCredentialsSize, '\0');
    qsizetype size = 0;
    while (size < data.size()) {
        const ssize_t k = ::read(fd, data.data() + size, size_t(data.size() - size));
        // End of input (0) and a read error (-1) both stop the loop, and what arrived before is
        // kept.
        if (k <= 0)
            break;
        size += k;
    }
    ::close(fd);
    data.truncate(size);
    return data;
}

// Puts the path test ahead of IsSwitch, so a word judged to be a path is never matched against a
// switch name.
bool Switch(const QString& arg, const char* name, QString& value)
{
    return IsSwitchWord(arg) && IsSwitch(arg, QString::fromLatin1(name), value);
}
} // namespace

int QDProcessExitCode() { return gExitCode.load(); }
void SetQDProcessExitCode(int code) { gExitCode = code; }

// The array should be the only holder of its data: data() detaches a shared QByteArray, and then
// the zeros go into the new copy while the other holder keeps the old bytes. The zeroing must come
// before clear(), which gives the buffer up.
void WipeBytes(QByteArray& bytes)
{
    if (!bytes.isEmpty())
        explicit_bzero(bytes.data(), size_t(bytes.size()));
    bytes.clear();
}

void WipeString(QString& text)
{
    if (!text.isEmpty())
        explicit_bzero(text.data(), size_t(text.size()) * sizeof(QChar));
    text.clear();
}

// Without an application object the list is empty, and Prepare then finds nothing to parse.
TQDCommandLineParams::TQDCommandLineParams()
    : TQDCommandLineParams(QCoreApplication::instance() ? QCoreApplication::arguments() : QStringList())
{
}

TQDCommandLineParams::TQDCommandLineParams(const QStringList& args) : FArgs(args) {}

TQDCommandLineParams::~TQDCommandLineParams()
{
    WipeBytes(FELPPasswordCoded);
}

// Later calls return at once, even after a list file made the first one throw; the fields then
// keep what was parsed before the failure, and FParamsPrepareMessage stays empty.
void TQDCommandLineParams::Prepare()
{
    if (FParamsPrepared)
        return;
    FParamsPrepared = true; // a failing list file must not be read twice
    for (int i = 1; i < FArgs.size(); ++i) {
        const QString& arg = FArgs[i];
        QString value;
        // The first match wins, so the order of this chain matters: a one-letter name such as "m"
        // accepts any text after it, and longer names sharing that letter belong ahead of it.
        if (Switch(arg, "Mode:Admin", value)) {
            FModeAdmin = true;
        } else if (Switch(arg, "e2PDF", value)) {
            // Text up to the first colon is dropped: the value ":/tmp/a.pdf" gives "/tmp/a.pdf".
            // With no colon the export name is empty, and BatchMode does not count it.
            const int colon = value.indexOf(u':');
            FExportFileName = colon >= 0 ? value.mid(colon + 1) : QString();
        } else if (Switch(arg, "p", value)) {
            FFilesToPrint << value;
        } else if (Switch(arg, "m", value)) {
            TakeSend(FArgs, i, value);
        } else if (Switch(arg, "t:", value)) {
            FTemplateName = value;
        } else if (Switch(arg, "result:", value)) {
            FResultFileName = value;
        } else if (Switch(arg, "dz", value)) {
            FSaveAfterPrint = true;
        } else if (Switch(arg, "n:", value)) {
            FDocumentNewId = value;
        } else if (Switch(arg, "HostId:", value)) {
            FHostId = value;
        } else if (Switch(arg, "view", value)) {
            FFilesOpenMode = omPreview;
        } else if (Switch(arg, "ELPCredentials:", value)) {
            ReadCredentials(value);
        } else if (!IsSwitchWord(arg) && !arg.isEmpty()) {
            TakeFiles(FArgs, i);
        } else {
            // Unknown switches and empty arguments both end here. FUnknown takes only these, while
            // FRefused also collects refused credentials, so a bad credentials source is reported
            // but is not an unknown switch.
            FRefused << QString::fromUtf8(SUnknownParam).arg(arg);
            FUnknown << arg;
        }
    }
    FParamsPrepareMessage = FRefused.join(QStringLiteral("\r\n"));
}

// A ".txt" argument is a list with one file per line; any other name is itself the file to open. A
// list that can't be opened throws, which ends the parsing.
bool TQDCommandLineParams::TakeFiles(const QStringList& args, int& index)
{
    const QString& arg = args[index];
    if (ExtractFileExt(arg).compare(QLatin1String(".txt"), Qt::CaseInsensitive) == 0) {
        QFile f(arg);
        if (!f.open(QIODevice::ReadOnly))
            throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(arg, f.errorString()));
        const QString text = DecodeText(f.readAll());
        for (QString line : text.split(u'\n')) {
            if (line.endsWith(u'\r'))
                line.chop(1);
            if (line.isEmpty())
                continue;
            // "a.sht=Copy" gives the file a.sht with the alias "Copy" only if a.sht exists.
            // Otherwise the whole line is the name, so a file called "x=1.sht" still works when
            // there is no file "x".
            const int eq = line.indexOf(u'=');
            if (eq >= 0 && QFileInfo::exists(line.left(eq)))
                FFilesToOpen << IPtr<IQDFileToOpenParams>(new TQDFileToOpenParams(line.left(eq), line.mid(eq + 1)));
            else
                FFilesToOpen << IPtr<IQDFileToOpenParams>(new TQDFileToOpenParams(line, QString()));
        }
        return true;
    }
    QString alias;
    if (index + 1 < args.size() && StartsWithNoCase(args[index + 1], QStringLiteral("as:"))) {
        alias = args[index + 1].mid(3);
        // Steps over the alias word; otherwise Prepare would take "as:Copy" for another file to
        // open.
        ++index;
    }
    FFilesToOpen << IPtr<IQDFileToOpenParams>(new TQDFileToOpenParams(arg, alias));
    return true;
}

// Collects the words after a send switch until one is not a known option; that one is left for
// Prepare. After the file name, "to:x graph dbf b.sht" gives recipient "x" and formats 1 | 2 = 3,
// and b.sht becomes a file to open. A repeated alias, recipient or title replaces the earlier one,
// while formats add up.
bool TQDCommandLineParams::TakeSend(const QStringList& args, int& index, const QString& fileName)
{
    QString alias, recipient, subject;
    TFileSendFormats formats = 0;
    while (index + 1 < args.size()) {
        const QString& sub = args[index + 1];
        if (StartsWithNoCase(sub, QStringLiteral("as:")))
            alias = Unquote(sub.mid(3));
        else if (StartsWithNoCase(sub, QStringLiteral("to:")))
            recipient = Unquote(sub.mid(3));
        else if (StartsWithNoCase(sub, QStringLiteral("title:")))
            subject = Unquote(sub.mid(6));
        else if (sub.compare(QLatin1String("graph"), Qt::CaseInsensitive) == 0)
            formats |= FileSendFormat(fsfGraphic);
        else if (sub.compare(QLatin1String("dbf"), Qt::CaseInsensitive) == 0
                 || sub.compare(QLatin1String("native"), Qt::CaseInsensitive) == 0)
            formats |= FileSendFormat(fsfNative);
        else
            break;
        ++index;
    }
    if (formats == 0)
        formats = FileSendFormat(fsfGraphic);
    FFilesToSend << IPtr<IQDFileToSendParams>(new TQDFileToSendParams(fileName, alias, formats, recipient, subject));
    return true;
}

void TQDCommandLineParams::ReadCredentials(const QString& source)
{
    QByteArray data;
    if (StartsWithNoCase(source, QStringLiteral("fd:"))) {
        bool ok = false;
        const int fd = source.mid(3).toInt(&ok);
        // Descriptors 0 to 2 are the standard streams, so an inherited pipe must have number 3 or
        // higher.
        if (!ok || fd < 3) {
            Refuse(QString::fromUtf8(SCredentialsUnreadable).arg(source));
            return;
        }
        data = ReadSecret(fd);
    } else {
        const QByteArray path = QFile::encodeName(source);
        // O_NOFOLLOW makes the open fail when the last path component is a symbolic link. The
        // checks below use fstat on the open descriptor, so they apply to the very file that is
        // then read, even if the path changes meanwhile.
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        struct stat st {};
        if (fd < 0 || fstat(fd, &st) != 0) {
            if (fd >= 0)
                ::close(fd);
            Refuse(QString::fromUtf8(SCredentialsUnreadable).arg(source));
            return;
        }
        // The mask 077 covers all group and other bits: mode 0600 leaves 0 and passes, 0640 leaves
        // 040 and is refused. A refused file is not removed.
        if (!S_ISREG(st.st_mode) || st.st_uid != geteuid() || (st.st_mode & 077) != 0) {
            ::close(fd);
            Refuse(QString::fromUtf8(SCredentialsNotPrivate).arg(source));
            return;
        }
        data = ReadSecret(fd);
        ::unlink(path.constData()); // handed over once
    }
    // "user1\nabc\r\n" gives the name "user1" and the password "abc". Without a line break
    // everything is the name and the password is empty. Spaces around the name are trimmed, but
    // those in the password are kept as part of it.
    const int nl = data.indexOf('\n');
    QString user = QString::fromUtf8(nl >= 0 ? data.left(nl) : data).trimmed();
    QByteArray password = nl >= 0 ? data.mid(nl + 1) : QByteArray();
    while (password.endsWith('\n') || password.endsWith('\r'))
        password.chop(1);
    WipeBytes(data);
    SetELPCredentials(user, password);
}

void TQDCommandLineParams::Refuse(const QString& line)
{
    FRefused << line;
}

void TQDCommandLineParams::SetELPCredentials(const QString& userName, QByteArray& password)
{
    // The name is stored first because the password's key is made from it; GetELPPassword builds
    // the key from the same field, so changing the name alone would make the coded password
    // undecodable.
    FELPUserName = userName.toUtf8();
    WipeBytes(FELPPasswordCoded);
    if (!password.isEmpty())
        FELPPasswordCoded = ComputePassword(password, PasswordKeyCoder(FELPUserName));
    WipeBytes(password);
}

bool TQDCommandLineParams::GetModeAdmin()
{
    Prepare();
    return FModeAdmin;
}

QString TQDCommandLineParams::GetELPUserName() { return QString::fromUtf8(FELPUserName); }

QString TQDCommandLineParams::GetELPPassword()
{
    if (FELPPasswordCoded.isEmpty())
        return QString();
    QByteArray plain = ComputePlainPassword(FELPPasswordCoded, PasswordKeyCoder(FELPUserName));
    const QString result = QString::fromUtf8(plain);
    WipeBytes(plain);
    return result;
}

QString TQDCommandLineParams::GetExportToFileName()
{
    Prepare();
    return FExportFileName;
}

QList<IPtr<IQDFileToOpenParams>> TQDCommandLineParams::GetFilesToOpen()
{
    Prepare();
    return FFilesToOpen;
}

const QStringList& TQDCommandLineParams::GetFilesToPrint()
{
    Prepare();
    return FFilesToPrint;
}

const QList<IPtr<IQDFileToSendParams>>& TQDCommandLineParams::GetFilesToSend()
{
    Prepare();
    return FFilesToSend;
}

QString TQDCommandLineParams::GetResultFileName()
{
    Prepare();
    return FResultFileName;
}

QString TQDCommandLineParams::GetTemplateName()
{
    Prepare();
    return FTemplateName;
}

// Looks at the fields as they stand and does not start parsing, so it answers false until a getter
// that calls Prepare has run. The same holds for the credential getters, HasFilesToShow, HostId
// and SaveAfterPrint.
bool TQDCommandLineParams::BatchMode() { return !FResultFileName.isEmpty() || !FExportFileName.isEmpty(); }

QString TQDCommandLineParams::DocumentNewId()
{
    Prepare();
    return FDocumentNewId;
}

// The user name stays, but HasELPCredentials turns false because it needs both parts.
void TQDCommandLineParams::ELPCredentialsPasswordClear() { WipeBytes(FELPPasswordCoded); }

TQDOpenMode TQDCommandLineParams::FilesOpenMode()
{
    Prepare();
    return FFilesOpenMode;
}

bool TQDCommandLineParams::HasELPCredentials() { return !FELPUserName.isEmpty() && !FELPPasswordCoded.isEmpty(); }
bool TQDCommandLineParams::HasFilesToShow() { return !FFilesToOpen.isEmpty(); }
QString TQDCommandLineParams::HostId() { return FHostId; }
bool TQDCommandLineParams::SaveAfterPrint() { return FSaveAfterPrint; }

QString QDFileNotFoundMessage(const QString& AFileName)
{
    return QString::fromUtf8(SFileNotFound).arg(AFileName);
}

QString QDReportMissingFiles(IQDCommandLineParams& AParams, IQDAppResult& AResult)
{
    QStringList names;
    // This first getter also triggers the parsing, which BatchMode below relies on.
    for (const IPtr<IQDFileToOpenParams>& f : AParams.GetFilesToOpen())
        names << f->GetFileName();
    names << AParams.GetFilesToPrint();
    for (const IPtr<IQDFileToSendParams>& f : AParams.GetFilesToSend())
        names << f->GetFileName();
    for (const QString& name : names)
        if (!QFileInfo::exists(name)) {
            const QString message = QDFileNotFoundMessage(name);
            if (AParams.BatchMode())
                AResult.SaveResult(QDExitFileNotFound, message);
            return message;
        }
    return QString();
}

void TQDAppResult::SaveResult(int AExitCode, const QString& AMessage)
{
    // Set before any file work, so the code stands even if writing the result throws.
    SetQDProcessExitCode(AExitCode);
    const QString name = FParams ? FParams->GetResultFileName() : QString();
    if (name.isEmpty()) {
        // nobody reads a result file: the reason is told where a shell sees it
        if (AExitCode != 0 && !AMessage.isEmpty()) {
            std::fprintf(stderr, "pressdeck: %s\n", AMessage.toUtf8().constData());
            std::fflush(stderr);
        }
        return;
    }
    QSaveFile f(name);
    if (!f.open(QIODevice::WriteOnly))
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(name, f.errorString()));
    f.write(StringToAnsi(AMessage) + "\r\n");
    // QSaveFile writes to a temporary file and renames it here. An earlier failed write also makes
    // commit return false, so this one test covers both, and an existing result file is left
    // untouched on failure.
    if (!f.commit())
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(name, f.errorString()));
}
