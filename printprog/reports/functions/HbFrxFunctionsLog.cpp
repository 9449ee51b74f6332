/*
 * Lets report scripts append to log files and keeps the files they name inside one log folder.
 * HbFrxAddToLog shapes the text, then has HbFrxLogFileName turn the name into a full path or
 * raise. The folder is the one set for the whole process, guarded by a mutex, or a default worked
 * out at each call while none is set. AddToAppLog bypasses these steps and goes to the application
 * log.
 */
#include "printprog/reports/functions/HbFrxFunctionsLog.h"

#include "framework/HbFileUtils.h"
#include "framework/uCommonIntf.h"
#include "platform/di/Container.h"
#include "platform/os/KnownFolders.h"
#include "platform/rtl/Format.h"
#include "printprog/reports/functions/HbFrxArgs.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>

using namespace hbfrx;

namespace {
QMutex GLogFolderLock;
QString GLogFolder;

QString DefaultLogFolder()
{
    QString user;
    if (IPtr<ICommonParametryPliki> p = ServiceLocator::TryGetService<ICommonParametryPliki>()) {
        try {
            user = p->GetFolderProfilUzytkownika();
        } catch (const Exception&) {
            user.clear();   // no profile: the same folder without it
        }
    }
    if (user.trimmed().isEmpty())
        user = SpecialFolderPath(THbSpecialFolder::AppData) + QStringLiteral("/Velmora/Rv");
    return QDir(NativePath(user)).filePath(QStringLiteral("Log"));
}

// The path with every existing part's links resolved (the missing rest kept).
QString ResolvedPath(const QString& path)
{
    QString existing = QDir::cleanPath(path), rest;
    // Climbs to the nearest existing parent and gathers the missing tail in rest. With only /a/log
    // present, /a/log/x/y.txt ends as existing "/a/log" and rest "/x/y.txt".
    while (!existing.isEmpty() && !QFileInfo::exists(existing)) {
        const qsizetype slash = existing.lastIndexOf(u'/');
        // No parent is left to try, so the path goes back cleaned but unresolved.
        if (slash <= 0)
            return QDir::cleanPath(path);
        rest = existing.mid(slash) + rest;
        existing = existing.left(slash);
    }
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    return QDir::cleanPath((canonical.isEmpty() ? existing : canonical) + rest);
}
} // namespace

QString HbFrxLogFolder()
{
    {
        // The inner block frees the lock before DefaultLogFolder calls a service; the mutex is not
        // recursive, so a service coming back here would otherwise block.
        QMutexLocker lock(&GLogFolderLock);
        if (!GLogFolder.isEmpty())
            return GLogFolder;
    }
    return DefaultLogFolder();
}

void SetHbFrxLogFolder(const QString& AFolder)
{
    QMutexLocker lock(&GLogFolderLock);
    // An empty folder clears the setting and brings back the default.
    GLogFolder = AFolder.isEmpty() ? QString() : QDir::cleanPath(NativePath(AFolder));
}

QString HbFrxLogFileName(const QString& AFileName)
{
    const QString folder = QDir::cleanPath(QFileInfo(HbFrxLogFolder()).absoluteFilePath());
    const QString name = NativePath(AFileName.trimmed());
    // cleanPath folds ".." before the check: in /a/log the name "../x.txt" becomes /a/x.txt and is
    // refused.
    const QString target = QDir::cleanPath(QDir::isAbsolutePath(name) ? name : folder + u'/' + name);
    // the folder and the file with their links resolved: a link inside the
    // folder that points out of it leads elsewhere too
    const QString realFolder = ResolvedPath(folder);
    const QString realTarget = ResolvedPath(target);
    // The added slash matters: a bare prefix "/a/log" would also accept /a/log2/x.txt.
    if (name.isEmpty() || !realTarget.startsWith(realFolder + u'/') || QFileInfo(target).isDir())
        throw EInOutError(QStringLiteral("Plik \"%1\" leży poza folderem logów programu \"%2\"; skrypt raportu "
                                         "może dopisywać tylko do plików w tym folderze.")
                              .arg(AFileName, folder));
    return target;
}

void HbFrxAddToLog(const QString& AFileName, const QString& AText, bool ATimeStamp)
{
    if (AText.isEmpty())
        return;
    QString text = AText;
    // A text ending in a lone LF still gets the full CR LF.
    if (!text.endsWith(QLatin1String("\r\n")))
        text += QStringLiteral("\r\n");
    if (ATimeStamp)
        text = QStringLiteral("\r\n") + DateTimeToStr(Now()) + QStringLiteral("\r\n") + text;
    const QString file = HbFrxLogFileName(AFileName);
    // Folders are created after the name check, so a refused name leaves nothing behind.
    QDir().mkpath(QFileInfo(file).absolutePath());
    AddToLog(file, text);
}

void THbFrxFunctionsLog::FunctionsCreate()
{
    const QString cat = QStringLiteral("ctOther");
    FFunctions.AddFunction(
        QStringLiteral("AddToLog"),
        QStringLiteral("procedure AddToLog(const AFileName: String; const AText: String; const ATimeStamp: Boolean = True)"),
        QStringLiteral("Procedura umożliwia dopisanie tekstu do pliku logowania."), cat, [](const Variant& p) {
            HbFrxAddToLog(Text(Arg(p, 0)), Text(Arg(p, 1)), Bool(Arg(p, 2)));
            return Variant::Null();
        });
    FFunctions.AddFunction(
        QStringLiteral("AddToAppLog"),
        QStringLiteral("procedure AddToAppLog(const AText: String; const ATimeStamp: Boolean = True);"),
        QStringLiteral("Procedura umożliwia dopisanie tekstu do pliku logowania aplikacji."), cat, [](const Variant& p) {
            AddToAppLog(Text(Arg(p, 0)), QString(), false, Bool(Arg(p, 1)));
            return Variant::Null();
        });
}

void RegisterHbFrxFunctionsLog()
{
    frxRegisterFunctionsGroup<THbFrxFunctionsLog>(QStringLiteral("THbFrxFunctionsLog"));
}

void UnregisterHbFrxFunctionsLog()
{
    frxRemoveModuleClass(QStringLiteral("THbFrxFunctionsLog"));
}
