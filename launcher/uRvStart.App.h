#pragma once
// The launcher's run, from the arguments to the started program: the
// arguments passed on, the choice of program, the terminal the editor
// needs, the start and the wait. The original's console settings of the
// editor's window are not written: a terminal has its own.
//
// rv and pressdeck lie in the launcher's program folder and start there.
// The editor needs a terminal: started from one (mode 0), it runs in it; from
// the desktop, or when "RvStart.ini" asks for the console (mode 2), it runs in
// a terminal emulator. Failures the original passed over in silence (a
// program that cannot be started, a candidate file that cannot be read, a
// registry that cannot be written) are reported on standard error and in the
// application log, and the launcher ends with exit code 1; otherwise it
// ends with the exit code of the program it waited for (0 without waiting).
//
// Ownership: TRvStartApp holds a reference to its file support and points at
// the registry its creator owns, which must outlive the run.

#include "launcher/uRvStart.FileSupport.h"
#include "platform/rtl/Exceptions.h"
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

enum TRvStartRunMode { rmRv = 0, rmPressdeck = 1, rmRvConsole = 2 };

inline const QString RvStartIniName = QStringLiteral("RvStart.ini");

// The launcher's own messages.
inline const QString RvStartCannotStart = QStringLiteral("Nie można uruchomić programu %1: %2");
inline const QString RvStartCannotReadFile = QStringLiteral("Nie można odczytać pliku %1: %2");
inline const QString RvStartNoTerminal = QStringLiteral(
    "Nie znaleziono emulatora terminala dla programu %1. Wskaż go w pliku %2 (sekcja [Main], klucz "
    "Terminal) albo w zmiennej środowiska TERMINAL.");

// A failure that stops the run, with its message.
HB_DECLARE_EXCEPTION(ERvStartError, Exception)

// One command-line argument: its bytes as given (passed on unchanged) and
// its text (for the decisions).
struct TRvStartArgument {
    QByteArray Raw;
    QString Text;
};
QList<TRvStartArgument> RvStartArguments(int argc, char** argv);

struct TRvStartCommandLine {
    QList<QByteArray> Passed;  // every argument but the no-wait switch, in order
    bool NoWait = false;
};
// "-nowait" and "/nowait" in any case are the no-wait switch; every other
// argument is passed on. A relative name of an existing file or folder is
// passed on absolute: the program starts in its own folder, not in ours.
TRvStartCommandLine CollectArguments(const QList<TRvStartArgument>& AArguments);

// Mode 1 when an argument naming an existing file (switches skipped by the
// "/" rule) is supported; the first such file decides. Otherwise "RvStart.ini"
// in the current folder: [Main] Mode "Console" (any case) is mode 2, else 0.
// Raises ERvStartError for a candidate or ini file that cannot be read.
TRvStartRunMode AppRunMode(const QList<TRvStartArgument>& AArguments, IRvStartFileSupport& AFileSupport);

// A value of [Main] in "RvStart.ini" of the current folder (its name in any
// case), ADefault when the file or the value is missing.
QString RvStartIniValue(const QString& AKey, const QString& ADefault);
// The same of the ini file named.
QString RvStartIniValue(const QString& AFileName, const QString& AKey, const QString& ADefault);
// The user's own "RvStart.ini" in the settings folder ($XDG_CONFIG_HOME),
// the only file that names a terminal emulator: what a file of the current
// folder says may come from anyone (a download) and never chooses a program.
QString RvStartUserIniName();

// The terminal emulator's command, found in this order: the user's ini's
// [Main] Terminal, $TERMINAL, x-terminal-emulator. Each is split into words
// as a shell would (blanks, '...', "...", \) but nothing else of a shell
// applies; its program is looked up in ASearchPath unless it holds a "/".
// Empty when none is found.
QStringList FindTerminalCommand(const QString& AIniTerminal, const QString& ATerminalEnv,
                                const QStringList& ASearchPath);

struct TRvStartEnvironment {
    QString ProgramFolder;       // where rv and pressdeck lie
    bool OnTerminal = false;     // standard input and output are a terminal
    QString TerminalEnv;         // $TERMINAL
    QStringList SearchPath;      // $PATH
    IPtr<IRvStartFileSupport> FileSupport;
    // Where reports go besides standard error (the application log).
    std::function<void(const QString&)> Log;
};

class TRvStartApp {
public:
    explicit TRvStartApp(TRvStartEnvironment AEnvironment);
    // The whole run; the process's exit code: the waited program's, 0
    // when not waiting, 1 when nothing could be started.
    int Run(const QList<TRvStartArgument>& AArguments);

private:
    int Report(const QString& AMessage);
    TRvStartEnvironment FEnv;
};

// The launcher's answer to --help.
QString RvStartUsage();
