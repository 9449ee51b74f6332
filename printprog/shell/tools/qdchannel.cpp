// qdchannel: the command channel by hand.
//
//   qdchannel serve <host id>              serve like the print program; print each command it runs
//   qdchannel probe <host id>              is a server running?
//   qdchannel new <host id> <document id>  ask for a new document
//   qdchannel open <host id> <file>...     ask to open files
//
// Exit codes: 0 done, 1 failed, 2 no server runs, 3 another server already
// serves the host id. "serve" ends on SIGINT or SIGTERM.

#include "platform/di/Container.h"
#include "platform/os/CommandChannel.h"
#include "platform/rtl/AnsiCodePage.h"
#include "printprog/shell/uQDServer.h"
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QStringList>
#include <QTimer>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <cstdio>
#include <unistd.h>

namespace {

// The flush sends each line out at once. Without it, stdout going to a pipe or a file is buffered,
// and a reader following "serve" would see the commands late.
void Print(const QString& line)
{
    std::fputs((line + QLatin1Char('\n')).toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
}

void PrintError(const QString& line)
{
    std::fputs((QStringLiteral("qdchannel: ") + line + QLatin1Char('\n')).toLocal8Bit().constData(), stderr);
}

int Usage()
{
    std::fputs("usage: qdchannel serve <host id>\n"
               "       qdchannel probe <host id>\n"
               "       qdchannel new <host id> <document id>\n"
               "       qdchannel open <host id> <file>...\n"
               "exit codes: 0 done, 1 failed, 2 no server runs, 3 another server serves the host id\n",
               stderr);
    return 1;
}

// Prints the commands the server runs: "new <id>", "open <file>" per file.
class TPrintingProcess : public TInterfacedObject, public virtual IQDCommandProcess {
public:
    // These three overrides hand interface lookup and reference counting to TInterfacedObject, so
    // every IPtr to this object shares one count.
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    void Execute(const IPtr<IQDCommand>& command) override
    {
        const QString text = AnsiToString(command->Data());
        if (command->Command() == ckNewDocument) {
            Print(QStringLiteral("new ") + text);
            return;
        }
        // An open command carries its files in one text with CRLF between them: "a.xml\r\nb.xml"
        // prints two lines. Empty parts are dropped, so a trailing CRLF prints nothing.
        for (const QString& file : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            Print(QStringLiteral("open ") + file);
    }
};

int SignalPipe[2] = {-1, -1};

// Runs in signal context, where Qt calls are not allowed but write() is. It only puts a byte into
// the pipe; the notifier in Serve does the rest inside the event loop.
void OnSignal(int)
{
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(SignalPipe[1], &c, 1);
}

int Serve(const QString& name)
{
    // Must come before the two Resolve calls below, which look these types up in the container.
    RegisterQDServerTypes();
    IPtr<IQDServer> server = GlobalContainer().Resolve<IQDServer>();
    IPtr<IQDCommandServiceProcess> dispatcher = GlobalContainer().Resolve<IQDCommandServiceProcess>();
    dispatcher->RegisterCommandProcess(ckNewDocument, IPtr<IQDCommandProcess>(new TPrintingProcess));
    dispatcher->RegisterCommandProcess(ckOpenDocument, IPtr<IQDCommandProcess>(new TPrintingProcess));

    // One queued command per turn of the event loop, as the main window's
    // idle handler runs them.
    int waiting = 0;
    // True while a timer is pending, so there is at most one. If three commands arrive before a
    // turn, waiting is 3 with one timer; the turn runs one command, leaves 2 and schedules the
    // next.
    bool scheduled = false;
    // Declared ahead of its body because turn and schedule call each other.
    std::function<void()> schedule;
    auto turn = [&] {
        // Cleared before the command runs, so that one arriving during Execute can schedule its
        // own turn; the call at the end then finds the flag set and adds no second timer.
        scheduled = false;
        if (waiting == 0)
            return;
        // Counted off before Execute, so a command that throws is still used up and the ones
        // behind it keep their turns.
        --waiting;
        try {
            dispatcher->Execute();
        } catch (const Exception& e) {
            PrintError(e.Message());
        }
        if (waiting > 0)
            schedule();
    };
    schedule = [&] {
        if (!scheduled) {
            scheduled = true;
            QTimer::singleShot(0, QCoreApplication::instance(), turn);
        }
    };
    // Set before Start, so that no command can arrive without being counted. The lambda refers to
    // locals of Serve, which stay alive while exec() runs below.
    server->SetOnCommandWaiting([&] {
        ++waiting;
        schedule();
    });

    if (!server->Start(name)) {
        PrintError(QStringLiteral("another server already serves %1").arg(name));
        return 3;
    }
    Print(QStringLiteral("serving %1").arg(name));

    if (::pipe2(SignalPipe, O_CLOEXEC) != 0)
        return 1;
    QSocketNotifier stop(SignalPipe[0], QSocketNotifier::Read);
    QObject::connect(&stop, &QSocketNotifier::activated, QCoreApplication::instance(), &QCoreApplication::quit);
    // The handlers go in only after the pipe exists; earlier, OnSignal would write to descriptor
    // -1 and the signal would be lost.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    // Blocks until the notifier calls quit. Because a signal ends the loop and not the process,
    // Stop still runs.
    QCoreApplication::exec();
    server->Stop();
    return 0;
}

int Call(const QString& name, TQDCommandKind kind, const QByteArray& data)
{
    // Failures leave as exceptions, which main turns into exit code 1 or 2.
    Print(QDCommandChannelExecute(name, kind, data).ResultMessageStr());
    return 0;
}

int Run(const QStringList& args)
{
    if (args.size() < 2)
        return Usage();
    const QString& verb = args.at(0);
    // Both the serving and the calling verbs derive the channel name here, so the same host id
    // leads to the same channel.
    const QString name = CommandChannelServerName(args.at(1));
    if (verb == QLatin1String("serve") && args.size() == 2)
        return Serve(name);
    if (verb == QLatin1String("probe") && args.size() == 2) {
        if (!CommandChannelServerPresent(name)) {
            PrintError(QStringLiteral("no server runs under %1").arg(name));
            return 2;
        }
        Print(QStringLiteral("a server runs under %1").arg(name));
        return 0;
    }
    if (verb == QLatin1String("new") && args.size() == 3)
        return Call(name, ckNewDocument, StringToAnsi(args.at(2)));
    // "open H a.xml b.xml" sends "a.xml\r\nb.xml", the form TPrintingProcess splits again.
    if (verb == QLatin1String("open") && args.size() >= 3)
        return Call(name, ckOpenDocument, StringToAnsi(args.mid(2).join(QStringLiteral("\r\n"))));
    return Usage();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int code = 1;
    try {
        code = Run(app.arguments().mid(1));
    } catch (const ECommandChannelNoServer& e) {
        PrintError(e.Message());
        code = 2;
    } catch (const Exception& e) {
        PrintError(e.Message());
        code = 1;
    }
    // Releases the container's services while the QCoreApplication still exists.
    GlobalContainer().Clear();
    return code;
}
