/*
 * Carries a command from a channel request to the code that performs it, in two halves joined by a
 * queue. Answer passes the request to the service, which queues it and returns; a posted Qt event
 * then tells the owner, who is expected to call the dispatcher's Execute to take out one command
 * and run the process registered for its kind. The service looks its queue up in the container,
 * where it is a singleton, and so shares it with the dispatcher.
 */
#include "printprog/shell/uQDServer.h"
#include "framework/HbmORMotUtils.h"
#include "platform/di/Container.h"
#include "platform/rtl/Guard.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Variant.h"
#include <QCoreApplication>

// ---------------------------------------------------------------- queue

TQDCommandQueue::TQDCommandQueue() : FSection(new THbInterfacedCriticalSection) {}

void TQDCommandQueue::Clear()
{
    FSection->Enter();
    FQueue.clear();
    FSection->Leave();
}

bool TQDCommandQueue::Enqueue(const IPtr<IQDCommand>& ACommand)
{
    // Checked before the section is entered, since an exception after Enter would skip Leave and
    // keep the section held.
    Guard::CheckNotNull(bool(ACommand), QStringLiteral("ACommand"));
    FSection->Enter();
    // With 255 waiting the command becomes the 256th; with 256 waiting it is refused.
    const bool taken = FQueue.size() < QDCommandQueueCapacity;
    if (taken)
        FQueue.enqueue(ACommand);
    FSection->Leave();
    return taken;
}

IPtr<IQDCommand> TQDCommandQueue::Dequeue()
{
    FSection->Enter();
    // The emptiness test sits in the same section as the removal, because QQueue must not be
    // dequeued when empty.
    IPtr<IQDCommand> command = FQueue.isEmpty() ? IPtr<IQDCommand>() : FQueue.dequeue();
    FSection->Leave();
    return command;
}

// ---------------------------------------------------------------- dispatcher

void TQDCommandServiceProcess::Execute()
{
    if (FExecuting) // a turn from inside a running command: the command waits for the next one
        return;
    IPtr<IQDCommand> command = FQueue->Dequeue();
    if (!command)
        return;
    IPtr<IQDCommandProcess> process = FCommandProcesses.value(int(command->Command()));
    if (!process)
        return;
    FExecuting = true;
    try {
        process->Execute(command);
    } catch (...) {
        // Lowered before the error goes on; left up, it would make later calls return at the first
        // test and the queue would stop draining.
        FExecuting = false;
        throw;
    }
    FExecuting = false;
}

void TQDCommandServiceProcess::RegisterCommandProcess(TQDCommandKind ACommand, const IPtr<IQDCommandProcess>& AProcess)
{
    Guard::CheckNotNull(bool(AProcess), QStringLiteral("AProcess"));
    FCommandProcesses.insert(int(ACommand), AProcess);
}

// ---------------------------------------------------------------- service

THbResult TQDCommandService::Execute(TQDCommandKind ACommand, const QByteArray& AData)
{
    if (!FQueue)
        FQueue = ServiceLocator::GetService<IQDCommandQueue>();
    if (!FQueue->Enqueue(IPtr<IQDCommand>(new TQDCommand(ACommand, AData))))
        return THbResult::Create(rsApplicationLogicError,
                                 Format(QString::fromUtf8(SQDCommandQueueFull), {QDCommandQueueCapacity}).toUtf8());
    // Called after the command is queued, so an owner that reacts finds it there; a refused
    // command gives no notice.
    if (FOnCommandWaiting)
        FOnCommandWaiting();
    return THbResult::CreateOk();
}

// ---------------------------------------------------------------- server

TQDServer::~TQDServer() { Stop(); }

bool TQDServer::Start(const QString& AName)
{
    // The former channel goes first, so a false result leaves no server running even if one ran
    // before.
    Stop();
    FName = AName;
    // The owner hears of the command in an event of its own, once the request
    // has been answered, so nothing it does runs inside the request.
    FService = IPtr<IQDCommandExecutor>(new TQDCommandService([this, alive = std::weak_ptr<bool>(FAlive)] {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [this, alive] {
                // The event is posted to the application object and can outlive the server. The
                // weak pointer has then expired, and testing it first keeps the members from being
                // touched.
                if (alive.lock() && FOnCommandWaiting)
                    FOnCommandWaiting();
            },
            Qt::QueuedConnection);
    }));
    auto server = std::make_unique<TCommandChannelServer>(
        [this](const TCommandChannelRequest& request) { return Answer(request); });
    if (!server->Start(AName)) // another server serves this name
        return false;
    FServer = std::move(server);
    return true;
}

void TQDServer::Stop()
{
    // FServer is emptied before the channel's Stop runs, so a nested call finds nothing left to
    // stop.
    if (FServer)
        std::exchange(FServer, nullptr)->Stop();
    FService.reset();
}

TCommandChannelAnswer TQDServer::Answer(const TCommandChannelRequest& request)
{
    IPtr<IQDCommandExecutor> service = FService; // kept while it runs, even if the server stops
    const THbResult result = THbResultUtils::Execute(THbResultUtils::DefaultErrorHandler(), [&](THbResult& r) {
        // Tested before the cast to TQDCommandKind; a kind numbered above ckOpenDocument is
        // refused until this bound is moved.
        if (request.Kind > ckOpenDocument)
            r = THbResult::Create(rsValidateError,
                                  Format(QString::fromUtf8(SQDCommandKindUnknown), {int(request.Kind)}).toUtf8());
        else
            r = service->Execute(TQDCommandKind(request.Kind), request.Data);
    });
    return TCommandChannelAnswer{uint8_t(result.Status), result.ResultMessage, result.ResultData};
}

// ---------------------------------------------------------------- registration

void RegisterQDServerTypes()
{
    TContainer& c = GlobalContainer();
    c.RegisterType<IQDServer, TQDServer>().AsSingleton();
    c.RegisterType<IQDCommandQueue, TQDCommandQueue>().AsSingleton();
    c.RegisterFactory<IQDCommandServiceProcess>([] {
         return IPtr<IQDCommandServiceProcess>(
             new TQDCommandServiceProcess(GlobalContainer().Resolve<IQDCommandQueue>()));
     }).AsSingleton();
}
