#pragma once
// The print program's command server: requests of the editor arrive over the
// command channel, are queued and answered at once, and run later, one per
// idle turn of the main window, by the command service process.
//
// Ownership: the three are singletons of the program's container (one queue
// shared by the service and the dispatcher). The server owns its channel (the
// presence marker, the socket and its connections) and the service object
// all its calls share. Everything runs on the user-interface thread.

#include "documents/contract/uQDCommandsIntf.h"
#include "framework/HbGenerics.Utils.h"
#include "framework/HbProcesses.h"
#include "framework/HbSyncObjs.h"
#include "platform/os/CommandChannel.h"
#include <QHash>
#include <QQueue>
#include <memory>

// What a queued command of one kind does.
struct IQDCommandProcess : virtual IHbAsceticDataProcess<IPtr<IQDCommand>> {
    HB_INTERFACE(IQDCommandProcess, "{A2DAA3A0-39B3-4DAC-87AF-690D32635ACB}")
};

struct IQDServer : virtual IInterface {
    HB_INTERFACE(IQDServer, "{A66D64D0-E059-4565-B92C-A8682EA27041}")
    virtual QString Name() = 0;
    // Serves under the name ("PressdeckServerId" + host id). False when
    // another server already serves that name. Raises when the name is not
    // valid or listening fails (the marker is then released).
    virtual bool Start(const QString& AName) = 0;
    // Again, or without Start, does nothing.
    virtual void Stop() = 0;
    // Called for each command queued, in an event of its own after its
    // request was answered; the owner runs it at its next turn.
    virtual void SetOnCommandWaiting(TProc AOnCommandWaiting) = 0;
};

// At most QDCommandQueueCapacity commands wait; a further one is refused.
inline constexpr int QDCommandQueueCapacity = 256;

struct IQDCommandQueue : virtual IInterface {
    HB_INTERFACE(IQDCommandQueue, "{5F9BF4E1-716D-423B-880B-91157CB11E9D}")
    virtual void Clear() = 0;
    // False when the queue is full; raises EArgumentNilException naming
    // "ACommand" for no command.
    virtual bool Enqueue(const IPtr<IQDCommand>& ACommand) = 0;
    // The oldest command, or none.
    virtual IPtr<IQDCommand> Dequeue() = 0;
};

struct IQDCommandServiceProcess : virtual IInterface {
    HB_INTERFACE(IQDCommandServiceProcess, "{0C1AAB18-87E4-4F04-9CE3-E7E2F4F28A4C}")
    // Runs at most one queued command: the oldest, by the process of its kind;
    // a command of a kind without a process is dropped. Does nothing when
    // called while a command of it runs (a turn inside a running command).
    virtual void Execute() = 0;
    // One process per kind; a later one replaces the earlier.
    virtual void RegisterCommandProcess(TQDCommandKind ACommand, const IPtr<IQDCommandProcess>& AProcess) = 0;
};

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
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true); // ends the notices still on their way
};

// The error text of a full queue.
inline constexpr const char* SQDCommandQueueFull = "Kolejka poleceń jest pełna: czeka już %d poleceń.";
inline constexpr const char* SQDCommandKindUnknown = "Nieznany rodzaj polecenia: %d.";

// IQDServer, IQDCommandQueue and IQDCommandServiceProcess as singletons of the
// global container (the dispatcher made with the queue).
void RegisterQDServerTypes();
