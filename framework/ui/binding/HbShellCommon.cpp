/*
 * Hands a file to xdg-open by its absolute path and turns the outcome into a result code, with
 * values above 32 for success. ShellOpen tests the path first, then starts the program through
 * RunProgram, which prefers a runner set with SetShellRunner to a real process. Show joins the two
 * halves: it opens the file and passes a result up to 32 to RaiseShellError, which throws for
 * whatever code it gets.
 */
#include "framework/ui/binding/HbShellCommon.h"
#include "framework/HbExcept.h"
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace {
THbShellRunner& Runner()
{
    // Built on the first call, so a runner can be set even while other static objects are still
    // being initialised.
    static THbShellRunner runner;
    return runner;
}

int RunProgram(const QString& program, const QStringList& args)
{
    if (Runner())
        return Runner()(program, args);
    QProcess p;
    p.start(program, args);
    // Blocks the calling thread: up to 10 seconds for the start, then up to 60 for the end. A
    // program still running after that is killed and answers -1, which ShellOpen reports as 0.
    if (!p.waitForStarted(10000))
        return -1;
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished(1000);
        return -1;
    }
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}
}  // namespace

void THbShellOpenFileView::SetShellRunner(THbShellRunner runner)
{
    Runner() = std::move(runner);
}

int THbShellOpenFileView::ShellOpen(const QString& fileName)
{
    const QFileInfo fi(fileName);
    // The directory is tested before the file, because a missing directory makes the file missing
    // too and would otherwise be reported as 2 instead of 3.
    if (!fi.dir().exists())
        return 3;
    if (!fi.exists())
        return 2;
    if (!fi.isReadable())
        return 5;
    // The file goes as one argument; it never passes through a shell.
    const int rc = RunProgram(QStringLiteral("xdg-open"), {fi.absoluteFilePath()});
    switch (rc) {
    case 0: return 42;   // success
    case 2: return 2;    // the file does not exist
    case 3: return 31;   // no program for this kind of file
    case 4: return 27;   // a program is named but failed to open it
    case -1: return 0;   // xdg-open itself could not run
    // An exit code above 32 would read as success in Show, so it becomes 0: 127 gives 0, while 1
    // stays 1.
    default: return rc < 0 || rc > 32 ? 0 : rc;
    }
}

void THbShellOpenFileView::RaiseShellError(int result, const QString& fileName)
{
    const QString ext = QFileInfo(fileName).suffix().isEmpty() ? QString() : u'.' + QFileInfo(fileName).suffix();
    switch (result) {
    case 0:
        throw HbException(QStringLiteral("Brak pamięci lub zasobów do otworzenia pliku: %1").arg(fileName));
    case 2:
        throw Exception(QStringLiteral("Nie znaleziono pliku: %1").arg(fileName));
    case 3:
        throw Exception(QStringLiteral("Podczas odczytu pliku: %1 wystąpił błąd: Nieprawidłowa ścieżka.").arg(fileName));
    case 5:
        throw HbException(QStringLiteral("Podczas odczytu pliku: %1 wystąpił błąd: Brak uprawnień do odczytu pliku lub wykonania operacji.").arg(fileName));
    case 27:
        throw HbException(QStringLiteral("Podczas odczytu pliku: %1 wystąpił błąd: W systemie znaleziono nieprawidłowe przypisanie dla obsługi plików o rozszerzeniu: %2").arg(fileName, ext));
    case 31:
        throw HbException(QStringLiteral("Podczas odczytu pliku: %1 wystąpił błąd: W systemie nie znaleziono aplikacji do obsługi plików o rozszerzeniu: %2").arg(fileName, ext));
    default:
        throw Exception(QStringLiteral("Podczas odczytu pliku: %1 wystąpił błąd: %2").arg(fileName, QString::number(result)));  // one step: a "%2" in the name stays
    }
}

void THbShellOpenFileView::Show(const QString& fileName)
{
    const int rc = ShellOpen(fileName);
    if (rc <= 32)
        RaiseShellError(rc, fileName);
}
