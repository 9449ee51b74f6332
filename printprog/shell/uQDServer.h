#pragma once
// The print program's command server: requests of the editor arrive over the
// command channel, are queued and answered at once, and run later, one per
// idle turn of the main window, by the command service process.
//
// Ownership: the three are singletons of the program's container (one queue
// shared by the service and the dispatcher). The server owns its channel (the
// presence marker, the socket and its connections) and the service object
// all its calls share. Everything runs on the user-interface thread.

#include "platform/os/CommandChannel.h"
#include "framework/HbSyncObjs.h"
#include "printprog/shell/uQDCommandsIntf.h"
#include <QHash>
#include <QQueue>
#include <memory>

class TQDCommandQueue : public TInterfacedObject, public virtual IQDCommandQueue {
    HB_CLASS(TQDCommandQueue, TInterfacedObject)
public:
    TQDCommandQueue();
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    void Clear() override;
    bool Enqueue(const IPtr<IQDCommand>& ACommand) override;
    IPtr<IQDCommand> Dequeue() override;

private:
    IPtr<IHbCriticalSection> FSection;
    QQueue<IPtr<IQDCommand>> FQueue;
};

class TQDCommandServiceProcess : public TInterfacedObject, public virtual IQDCommandServiceProcess {
    HB_CLASS(TQDCommandServiceProcess, TInterfacedObject)
public:
    explicit TQDCommandServiceProcess(const IPtr<IQDCommandQueue>& AQueue) : FQueue(AQueue) {}
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    void Execute() override;
    void RegisterCommandProcess(TQDCommandKind ACommand, const IPtr<IQDCommandProcess>& AProcess) override;

private:
    IPtr<IQDCommandQueue> FQueue;
    QHash<int, IPtr<IQDCommandProcess>> FCommandProcesses; // by kind
    bool FExecuting = false;
};

// The service behind the channel: queues and answers "Ok" at once, or an
// error when the queue is full; then tells its owner a command waits.
class TQDCommandService : public TInterfacedObject, public virtual IQDCommandExecutor {
    HB_CLASS(TQDCommandService, TInterfacedObject)
public:
    explicit TQDCommandService(TProc AOnCommandWaiting = nullptr) : FOnCommandWaiting(std::move(AOnCommandWaiting)) {}
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    THbResult Execute(TQDCommandKind ACommand, const QByteArray& AData) override;

private:
    IPtr<IQDCommandQueue> FQueue; // resolved at the first call and kept
    TProc FOnCommandWaiting;
};

// The server needs the event loop of the thread that starts it.
class TQDServer : public TInterfacedObject, public virtual IQDServer {
    HB_CLASS(TQDServer, TInterfacedObject)
public:
    TQDServer() = default;
    ~TQDServer() override;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    QString Name() override { return FName; }
    bool Start(const QString& AName) override;
    void Stop() override;
    void SetOnCommandWaiting(TProc AOnCommandWaiting) override { FOnCommandWaiting = std::move(AOnCommandWaiting); }

private:
    TCommandChannelAnswer Answer(const TCommandChannelRequest& request);

    QString FName;
    std::unique_ptr<TCommandChannelServer> FServer; // holds the presence marker while it serves
    IPtr<IQDCommandExecutor> FService;
    TProc FOnCommandWaiting;
};

// The error text of a full queue.
inline constexpr const char* SQDCommandQueueFull = "Kolejka poleceń jest pełna: czeka już %d poleceń.";
inline constexpr const char* SQDCommandKindUnknown = "Nieznany rodzaj polecenia: %d.";

// IQDServer, IQDCommandQueue and IQDCommandServiceProcess as singletons of the
// global container (the dispatcher made with the queue).
void RegisterQDServerTypes();
