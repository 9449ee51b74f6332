#include "printprog/shell/uQDProgram.h"
#include "documents/contract/uQDCommandsIntf.h"
#include "documents/contract/udmSlowniki.h"
#include "framework/FileVersionReader.h"
#include "framework/HbProcesses.h"
#include "framework/ui/HbDialogs.h"
#include "framework/ui/HbPlatformTexts.h"
#include "framework/uCommonIntf.h"
#include "framework/uCommonObjRepoParams.h"
#include "platform/di/Container.h"
#include "platform/os/CommandChannel.h"
#include "platform/rtl/AnsiCodePage.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFiles.h"
#include "platform/os/KnownFolders.h"
#include "framework/HbFileUtils.h"
#include "printprog/shell/options/uQDOpcje.h"
#include "printprog/shell/uDMMain.h"
#include "printprog/shell/uMainForm.h"
#include "printprog/shell/uQDServer.h"
#include "printprog/shell/uQDStyle.h"
#include "framework/ui/HbApplication.h"
#include <QApplication>
#include <QPrinterInfo>
#include <QFileInfo>
#include <QPointer>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

void PrintErr(const QString& text)
{
    std::fprintf(stderr, "pressdeck: %s\n", text.toUtf8().constData());
    std::fflush(stderr);
}

bool NoDisplay()
{
    return qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// Ends the run when the exception escapes the start-up: the message to the
// user (a box with a display, standard error without) and exit code 1.
int StartupFailed(const QString& message)
{
    QDShowError(Format(QString::fromUtf8(SQDStartupException), {Variant(message)}));
    return 1;
}

// Step 3: the options repository with the program's stores, the database's
// and the user profile's, its root kept as "qd_root_config". Without a
// profile (reported by the main data module) the profile's store is left
// out: batch runs still work on a machine nobody has set up.
void PrepareObjRepoAppOptions()
{
    HbAppOptionsInitialize();
    bool profile = true;
    try {
        ServiceLocator::GetService<ICommonParametryPliki>()->GetFolderProfilUzytkownika();
    } catch (const Exception&) {
        profile = false;
    }
    if (profile) {
        PrepareObjRepoOptions();
        GlobalOptions()->StoreParams()->SetID(QString::fromLatin1(SQDRootConfigId));
    } else {
        GlobalApplicationOptions() = new THbApplicationOptions();
        PrepareObjRepoFileOptions(QStringLiteral("%APPDIR%\\Parametry"), QString::fromLatin1(SQDRootConfigId));
    }
}

void FreeApplicationOptions()
{
    delete GlobalApplicationOptions();
    GlobalApplicationOptions() = nullptr;
}

void PrepareConnectionParams()
{
    ServiceLocator::GetService<IHbAsceticProcess>(QString::fromLatin1(SQDConnectionPrepareService))->Execute();
}

// SIGTERM, SIGINT and SIGHUP close the main window as the user would: the
// server stops and the program ends normally.
int gSignalPipe[2] = {-1, -1};

void OnSignal(int)
{
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(gSignalPipe[1], &c, 1);
}

void CloseOnSignals(QWidget* form)
{
    if (::pipe2(gSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto* notifier = new QSocketNotifier(gSignalPipe[0], QSocketNotifier::Read, form);
    QObject::connect(notifier, &QSocketNotifier::activated, form, [form] {
        char buffer[16];
        while (::read(gSignalPipe[0], buffer, sizeof buffer) > 0) {
        }
        form->close();
    });
    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(sig, &sa, nullptr);
}

void StopServer()
{
    if (IPtr<IQDServer> server = ServiceLocator::TryGetService<IQDServer>())
        server->Stop();
}

} // namespace

IPtr<TQDCommandLineParams> QDRegisterCommandLine(const QStringList& AArgs)
{
    IPtr<TQDCommandLineParams> object(new TQDCommandLineParams(AArgs));
    IPtr<IQDCommandLineParams> params(object.get());
    GlobalContainer().RegisterInstance<IQDCommandLineParams>(params);
    GlobalContainer().RegisterInstance<IQDParams>(IPtr<IQDParams>(params.get()));
    return object;
}

TFMainForm* QDCreateMainWindow(std::unique_ptr<TDMMain>& AModule, const TQDProgramSteps& ASteps)
{
    PrepareObjRepoAppOptions();
    // Step 5.
    PrepareConnectionParams();
    // Step 6.
    QGuiApplication::setApplicationDisplayName(QString::fromUtf8(SQDApplicationTitle));
    qApp->setProperty("helpFile", QString::fromLatin1(SQDHelpFile));
    // Step 8: the dictionaries module first, then the main
    // data module with the options read from their files (a file error
    // leaves the options read so far and is reported, the program goes
    // on); the printers the options choose from are the system's (CUPS).
    dmSlowniki();
    AModule = std::make_unique<TDMMain>();
    AModule->Opcje()->SetPrinterListFunc([] { return QPrinterInfo::availablePrinterNames(); });
    if (!AModule->CreateError().isEmpty())
        PrintErr(AModule->CreateError());
    // The main window last.
    QPointer<TFMainForm> form = new TFMainForm(ASteps.MainFormStorage ? ASteps.MainFormStorage() : QString());
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    form->BuildCommit = ASteps.BuildCommit;
    form->AboutAddress = QDMakerAddress();
    // the document windows' services find their siblings through it
    // (while it lives: the container keeps no pointer to it)
    GlobalContainer().RegisterFactory<IQDMainWindowChildren>(
        [window = form] { return IPtr<IQDMainWindowChildren>(window.data()); });
    return form;
}

void QDFreeApplicationOptions()
{
    FreeApplicationOptions();
}

QString QDMakerAddress()
{
    const QString ini = FindFileCaseInsensitive(AppDir() + QStringLiteral("/Carvantis.ini"));
    if (!QFileInfo(ini).isFile())
        return QString();
    return TMemIniFile(ini).ReadString(QStringLiteral("Pressdeck"), QStringLiteral("AdresProducenta"), QString()).trimmed();
}

QString QDUsage()
{
    return QStringLiteral(
        "Użycie: pressdeck [przełączniki] [plik.sht [as:tytuł]] [lista.txt] ...\n"
        "Drukowanie, podgląd, eksport do PDF i wysyłanie listów przewozowych.\n"
        "\n"
        "Przełączniki zaczynają się od \"-\" albo \"/\"; wielkość liter nie ma znaczenia:\n"
        "  -e2PDF:plik.pdf      eksport dokumentów z plików do otwarcia do jednego pliku PDF\n"
        "                       (bez okna)\n"
        "  -pPLIK               drukowanie pliku (można powtarzać)\n"
        "  -mPLIK [as:nazwa] [to:adresat] [title:temat] [graph] [dbf|native]\n"
        "                       wysłanie pliku pocztą\n"
        "  -t:SZABLON           szablon wydruku otwieranych plików\n"
        "  -view                pliki otwierane tylko do podglądu\n"
        "  -n:ID                nowy dokument o podanym identyfikatorze\n"
        "  -result:PLIK         plik wyniku: przy błędzie jeden wiersz z komunikatem\n"
        "  -HostId:ID           identyfikator programu, który uruchomił Pressdeck\n"
        "  -Mode:Admin          tryb administratora\n"
        "  -dz                  zapis po wydruku\n"
        "  --help, --version    ten opis, wersja programu\n"
        "\n"
        "Słowo zaczynające się od \"/\" jest plikiem, gdy taki plik lub katalog istnieje albo\n"
        "gdy tekst przed pierwszym \":\" zawiera drugi \"/\" (np. /media/usb/a.sht); inaczej\n"
        "jest przełącznikiem. Plik z rozszerzeniem .txt jest listą plików (wiersz: plik\n"
        "albo plik=tytuł).\n"
        "\n"
        "Gdy działa już Pressdeck o tym samym HostId, pliki do otwarcia i nowy dokument\n"
        "są mu przekazywane. Bez ekranu program działa tylko w trybie wsadowym.\n"
        "\n"
        "Kod wyjścia: 0 gdy wszystko się udało, 1 przy błędzie, 2 gdy brak pliku, 64 przy\n"
        "nieznanym przełączniku. Komunikat błędu trafia do pliku -result: (jeden wiersz,\n"
        "w kodowaniu Windows-1250), a bez niego na standardowe wyjście błędów.\n");
}

bool QDHandOver(IQDCommandLineParams& AParams)
{
    if (AParams.BatchMode() || !AParams.GetFilesToPrint().isEmpty() || !AParams.GetFilesToSend().isEmpty())
        return false;
    if (!AParams.GetTemplateName().isEmpty() || AParams.FilesOpenMode() != omEdit)
        return false;
    const QList<IPtr<IQDFileToOpenParams>> files = AParams.GetFilesToOpen();
    const QString newId = AParams.DocumentNewId();
    if (files.isEmpty() && newId.isEmpty())
        return false;
    QStringList names;
    for (const IPtr<IQDFileToOpenParams>& f : files) {
        if (!f->GetFileAlias().isEmpty())
            return false;
        // the running program is elsewhere: it gets absolute names
        const QString name = QFileInfo(f->GetFileName()).absoluteFilePath();
        if (AnsiToString(StringToAnsi(name)) != name)
            return false;
        names << name;
    }
    if (AnsiToString(StringToAnsi(newId)) != newId)
        return false;
    try {
        const QString server = CommandChannelServerName(AParams.HostId());
        if (!CommandChannelServerPresent(server))
            return false;
        if (!names.isEmpty())
            QDCommandChannelExecute(server, ckOpenDocument, StringToAnsi(names.join(QStringLiteral("\r\n"))));
        if (!newId.isEmpty())
            QDCommandChannelExecute(server, ckNewDocument, StringToAnsi(newId));
        return true;
    } catch (const Exception& e) {
        PrintErr(e.Message());
        return false;
    }
}

int QDProgram(int argc, char** argv, const TQDProgramSteps& ASteps)
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--help")) {
            std::fputs(QDUsage().toUtf8().constData(), stdout);
            return 0;
        }
        if (args[i] == QLatin1String("--version")) {
            std::printf("pressdeck %s\n", HbProgramVersion().toUtf8().constData());
            return 0;
        }
    }

    // Step 1: the unit initialisations (service registrations).
    if (ASteps.Register)
        ASteps.Register();
    IPtr<TQDCommandLineParams> paramsObject = QDRegisterCommandLine(args);
    IPtr<IQDCommandLineParams> params(paramsObject.get());

    bool willShow = true;
    try {
        willShow = QDMainFormWillShow(*params);
    } catch (const Exception& e) {
        // a list file that cannot be read: the first idle reports it
        willShow = !params->BatchMode();
    }
    if (!paramsObject->ParamsPrepareMessage().isEmpty())
        for (const QString& line : paramsObject->ParamsPrepareMessage().split(QStringLiteral("\r\n")))
            PrintErr(line);
    if (!paramsObject->UnknownSwitches().isEmpty()) {
        PrintErr(QStringLiteral("Opis przełączników: pressdeck --help"));
        return QDExitUsage;
    }

    if (QDHandOver(*params))
        return 0;

    if (NoDisplay()) {
        if (willShow) {
            PrintErr(QString::fromUtf8(SQDNoDisplay));
            return 1;
        }
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }

    // No exception crosses the event loop: one a handler lets out goes to
    // the exception control of the main data module where there is a screen,
    // else it is shown as the program shows errors, and the loop goes on.
    THbApplication app(argc, argv);
    app.SetOnException([](QObject*, const std::exception& e) {
        if (dynamic_cast<const EAbort*>(&e))
            return;
        QDShowError(THbApplication::ExceptionMessage(e));
    });
    // nobody sees the dialogs of a platform without a screen: a question
    // fails its step, nothing waits
    if (QDHeadless())
        SetDialogsUnattended(true);
    // the style the platform or the user chose (uQDStyle.h)
    app.setStyle(new TQDStyle(QApplication::style()->name()));
    QCoreApplication::setApplicationName(QStringLiteral("pressdeck"));
    InstallPlatformTexts(); // "Error" becomes "Błąd" among others
    app.setQuitOnLastWindowClosed(false);
    QPointer<TFMainForm> form;
    // Lives until the main window is gone: the window and the services read
    // its options.
    std::unique_ptr<TDMMain> module;
    try {
        form = QDCreateMainWindow(module, ASteps);
        app.SetMainForm(form);
        QObject::connect(form, &TFMainForm::Closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
        CloseOnSignals(form);
        // Steps 9 and 10: hidden until the first idle decides.
        form->StartIdle();
        app.exec();
        // Step 11.
        StopServer();
    } catch (const Exception& e) {
        StopServer();
        delete form;
        FreeApplicationOptions();
        return StartupFailed(e.Message());
    } catch (const std::exception& e) {
        StopServer();
        delete form;
        FreeApplicationOptions();
        return StartupFailed(QString::fromLocal8Bit(e.what()));
    }
    app.SetMainForm(nullptr);
    delete form;
    FreeApplicationOptions();
    return QDProcessExitCode();
}
