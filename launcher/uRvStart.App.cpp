/*
 * Works out from the command line which program to start, starts it and turns the outcome into an
 * exit code. Each argument is held twice: its decoded text decides what it is, while its raw bytes
 * are what the started program receives. Run first collects the arguments to pass on, then asks
 * AppRunMode for the program, and where a terminal has to be opened FindTerminalCommand supplies
 * the emulator to wrap the editor in. Failures raised as ERvStartError along the way end in
 * Report, whose result becomes the exit code.
 */
#include "launcher/uRvStart.App.h"

#include "framework/HbSysUtils.h"
#include "launcher/uRvStart.Process.h"
#include "platform/os/KnownFolders.h"
#include "platform/rtl/IniFiles.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cstdio>
#include <unistd.h>

namespace {

bool IsNoWaitSwitch(const QString& AText)
{
    // The name after the first character is compared without case, so -NoWait and /NOWAIT both
    // match. IsSwitchArgument must agree as well, which keeps this in step with PassedOn and
    // AppRunMode, where the same test tells switches from files.
    return AText.size() > 1 && (AText.front() == u'-' || AText.front() == u'/')
           && AText.mid(1).compare(QLatin1String("nowait"), Qt::CaseInsensitive) == 0 && IsSwitchArgument(AText);
}

QByteArray CurrentFolderBytes()
{
    // The folder is read as bytes, so a path that does not decode cleanly still reaches the
    // program unaltered. While getcwd reports ERANGE the buffer doubles, 4096 to 8192 and so on;
    // another error, or a buffer already above 1 MiB, falls back to Qt's path.
    QByteArray buffer(4096, '\0');
    while (!::getcwd(buffer.data(), size_t(buffer.size()))) {
        if (errno != ERANGE || buffer.size() > (1 << 20))
            return QFile::encodeName(QDir::currentPath());
        buffer.resize(buffer.size() * 2);
    }
    // Building from the pointer stops at the terminating zero and drops the unused rest of the
    // buffer.
    return QByteArray(buffer.constData());
}

// Relative names of existing files and folders, made absolute.
QByteArray PassedOn(const TRvStartArgument& AArgument)
{
    const QString& text = AArgument.Text;
    // Existence is tested on the text, relative to the current folder, but the result is joined
    // from bytes. In /home/u an existing a.txt becomes /home/u/a.txt; a name that does not exist
    // goes on as given.
    if (text.isEmpty() || text.front() == u'/' || IsSwitchArgument(text) || !QFileInfo::exists(text))
        return AArgument.Raw;
    return CurrentFolderBytes() + '/' + AArgument.Raw;
}

// Words as a shell splits them, without anything else a shell does: blanks
// separate, '...' is literal, "..." groups (\" and \\ inside), \ outside quotes
// takes the next character as it is.
QStringList SplitWords(const QString& AText)
{
    QStringList words;
    QString word;
    // inWord is kept apart from the word's contents so that a pair of quotes with nothing inside
    // still yields an empty word. An unclosed quote runs to the end of the text, and a backslash
    // as the last character is kept.
    bool inWord = false;
    QChar quote;
    for (qsizetype i = 0; i < AText.size(); ++i) {
        const QChar c = AText[i];
        if (quote == u'\'') {
            if (c == u'\'')
                quote = QChar();
            else
                word += c;
        } else if (quote == u'"') {
            if (c == u'"')
                quote = QChar();
            else if (c == u'\\' && i + 1 < AText.size() && (AText[i + 1] == u'"' || AText[i + 1] == u'\\'))
                word += AText[++i];
            else
                word += c;
        } else if (c == u' ' || c == u'\t') {
            if (inWord)
                words << std::exchange(word, QString());
            inWord = false;
        } else {
            inWord = true;
            if (c == u'\'' || c == u'"')
                quote = c;
            else if (c == u'\\' && i + 1 < AText.size())
                word += AText[++i];
            else
                word += c;
        }
    }
    if (inWord)
        words << word;
    return words;
}

QString IniFileName()
{
    return FindFileCaseInsensitive(QDir::currentPath() + u'/' + RvStartIniName);
}

} // namespace

QList<TRvStartArgument> RvStartArguments(int argc, char** argv)
{
    QList<TRvStartArgument> args;
    for (int i = 1; i < argc; ++i)
        args.append({QByteArray(argv[i]), QFile::decodeName(argv[i])});
    return args;
}

TRvStartCommandLine CollectArguments(const QList<TRvStartArgument>& AArguments)
{
    TRvStartCommandLine cmd;
    for (const TRvStartArgument& a : AArguments) {
        if (IsNoWaitSwitch(a.Text))
            cmd.NoWait = true;
        else
            cmd.Passed.append(PassedOn(a));
    }
    return cmd;
}

QString RvStartUserIniName()
{
    return SpecialFolderPath(THbSpecialFolder::AppData) + QStringLiteral("/Velmora/Rv/") + RvStartIniName;
}

QString RvStartIniValue(const QString& AKey, const QString& ADefault)
{
    return RvStartIniValue(IniFileName(), AKey, ADefault);
}

QString RvStartIniValue(const QString& AFileName, const QString& AKey, const QString& ADefault)
{
    const QString& name = AFileName;
    if (!QFileInfo(name).isFile())
        return ADefault;
    try {
        return TMemIniFile(name).ReadString(QStringLiteral("Main"), AKey, ADefault);
    } catch (const Exception& e) {
        throw ERvStartError(RvStartCannotReadFile.arg(name, e.Message()));
    }
}

TRvStartRunMode AppRunMode(const QList<TRvStartArgument>& AArguments, IRvStartFileSupport& AFileSupport)
{
    // Files are tried in order and the first supported one ends the search before the ini file is
    // looked at. An unsupported file is passed over, but one whose check raises stops the run.
    for (const TRvStartArgument& a : AArguments) {
        if (a.Text.isEmpty() || IsSwitchArgument(a.Text) || !QFileInfo(a.Text).isFile())
            continue;
        bool supported = false;
        try {
            supported = AFileSupport.Supported(a.Text);
        } catch (const Exception& e) {
            throw ERvStartError(RvStartCannotReadFile.arg(a.Text, e.Message()));
        }
        if (supported)
            return rmPressdeck;
    }
    const QString mode = RvStartIniValue(QStringLiteral("Mode"), QStringLiteral("Application"));
    return mode.compare(QLatin1String("Console"), Qt::CaseInsensitive) == 0 ? rmRvConsole : rmRv;
}

QStringList FindTerminalCommand(const QString& AIniTerminal, const QString& ATerminalEnv,
                                const QStringList& ASearchPath)
{
    // A candidate that is empty or whose program is not found gives way to the next one. Only the
    // first word is looked up and replaced by the path found, so xterm -fa Mono keeps its two
    // further words.
    for (const QString& candidate : {AIniTerminal, ATerminalEnv, QStringLiteral("x-terminal-emulator")}) {
        QStringList words = SplitWords(candidate);
        if (words.isEmpty())
            continue;
        QString program;
        if (words.front().contains(u'/')) {
            const QFileInfo fi(words.front());
            if (fi.isFile() && fi.isExecutable())
                program = fi.absoluteFilePath();
        } else if (!ASearchPath.isEmpty()) {
            // findExecutable searches the process's own PATH when its list is empty, so an empty
            // ASearchPath has to be caught first to mean that nothing is searched.
            program = QStandardPaths::findExecutable(words.front(), ASearchPath);
        }
        if (!program.isEmpty()) {
            words.front() = program;
            return words;
        }
    }
    return {};
}

QString RvStartUsage()
{
    return QStringLiteral(
        "Użycie: rvstart [-nowait] [plik...] [przełączniki programu...]\n"
        "Otwiera pliki w programie, do którego należą: elektroniczne listy przewozowe\n"
        "przewoźnika i ich skoroszyty w programie pressdeck, wszystko inne w edytorze rv\n"
        "(w tym terminalu albo, uruchomiony z pulpitu, w emulatorze terminala).\n"
        "Plik .txt jest listą plików. Pozostałe argumenty przechodzą do programu bez zmian.\n"
        "\n"
        "  -nowait, /nowait     nie czekać na zakończenie uruchomionego programu\n"
        "  --help, --version    ten opis, wersja programu\n"
        "\n"
        "RvStart.ini w bieżącym katalogu: [Main] Mode=Console uruchamia edytor zawsze\n"
        "w emulatorze terminala; Terminal=polecenie wskazuje ten emulator.\n"
        "\n"
        "Kod wyjścia: kod uruchomionego programu, gdy launcher na niego czekał; 0 z -nowait;\n"
        "1 gdy nie dało się uruchomić programu.\n");
}

TRvStartApp::TRvStartApp(TRvStartEnvironment AEnvironment) : FEnv(std::move(AEnvironment)) {}

// Returns 1 so that a caller can report and leave with the failure code in one statement.
int TRvStartApp::Report(const QString& AMessage)
{
    std::fprintf(stderr, "rvstart: %s\n", AMessage.toLocal8Bit().constData());
    if (FEnv.Log) {
        try {
            FEnv.Log(AMessage);
        } catch (const Exception&) {
            // standard error has it; a log that cannot be written changes nothing
        }
    }
    return 1;
}

int TRvStartApp::Run(const QList<TRvStartArgument>& AArguments)
{
    const QString rv = FEnv.ProgramFolder + QStringLiteral("/rv");

    const TRvStartCommandLine cmd = CollectArguments(AArguments);
    TRvStartProcess process;
    process.WorkingFolder = QFile::encodeName(FEnv.ProgramFolder);
    process.Arguments = cmd.Passed;
    try {
        const TRvStartRunMode mode = AppRunMode(AArguments, *FEnv.FileSupport);
        if (mode == rmPressdeck) {
            process.Program = QFile::encodeName(FEnv.ProgramFolder + QStringLiteral("/pressdeck"));
            process.Detached = true;
        } else if (mode == rmRv && FEnv.OnTerminal) {
            // With no-wait the exec replaces the launcher, so it returns only on failure and its
            // result is the error text. Otherwise the editor is started further down like the
            // other programs and waited for.
            process.Program = QFile::encodeName(rv);
            // the launcher gives its terminal up to the editor instead of sharing it
            if (cmd.NoWait)
                return Report(RvStartCannotStart.arg(rv, ExecRvStartProcess(process)));
        } else {
            // never from the current folder: a file planted there must not choose a program
            const QString userIni = RvStartUserIniName();
            const QStringList terminal = FindTerminalCommand(
                RvStartIniValue(userIni, QStringLiteral("Terminal"), QString()), FEnv.TerminalEnv, FEnv.SearchPath);
            if (terminal.isEmpty())
                return Report(RvStartNoTerminal.arg(rv, userIni));
            process.Program = QFile::encodeName(terminal.front());
            // The list is rebuilt because the emulator's own options must come before -e and the
            // editor's command after it. With xterm -fa Mono and /tmp/a.txt it becomes -fa, Mono,
            // -e, the path of rv, /tmp/a.txt.
            process.Arguments.clear();
            for (const QString& word : terminal.mid(1))
                process.Arguments.append(word.toLocal8Bit());
            process.Arguments << QByteArray("-e") << QFile::encodeName(rv) << cmd.Passed;
            process.Detached = true;
        }
    } catch (const ERvStartError& e) {
        return Report(e.Message());
    }

    pid_t pid = 0;
    QString error;
    if (!StartRvStartProcess(process, pid, error))
        return Report(RvStartCannotStart.arg(QFile::decodeName(process.Program), error));
    return cmd.NoWait ? 0 : WaitForRvStartProcess(pid, !process.Detached);
}
