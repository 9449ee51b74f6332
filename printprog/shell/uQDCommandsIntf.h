#pragma once
// The command channel as the print program serves it: the two commands the
// editor sends, the executor service they arrive at, the server, the queue
// between the server and the main window's idle turns, and the dispatcher
// that runs one queued command per turn. The transport and its wire form are
// platform/os/CommandChannel.h.
//
// Data of a command is text in the ANSI code page (Windows-1250): a document
// id for a new document, file names joined by CR LF for opening.

#include "framework/HbGenerics.Utils.h"
#include "framework/HbProcesses.h"
#include "framework/HbmORMotIntf.h"
#include "platform/rtti/Interfaces.h"
#include <QByteArray>
#include <QString>
#include <cstdint>

enum TQDCommandKind : uint8_t {
    ckNewDocument = 0,
    ckOpenDocument = 1,
};

struct IQDCommand : virtual IInterface {
    HB_INTERFACE(IQDCommand, "{A34AFE9B-802C-4208-870B-77841D125656}")
    virtual TQDCommandKind Command() = 0;
    virtual QByteArray Data() = 0;
};

class TQDCommand : public TInterfacedObject, public virtual IQDCommand {
    HB_CLASS(TQDCommand, TInterfacedObject)
public:
    TQDCommand(TQDCommandKind ACommand, const QByteArray& AData) : FCommand(ACommand), FData(AData) {}
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    TQDCommandKind Command() override { return FCommand; }
    QByteArray Data() override { return FData; }

private:
    TQDCommandKind FCommand;
    QByteArray FData;
};

// The only service of the channel: queues the command and answers at once.
struct IQDCommandExecutor : virtual IInterface {
    HB_INTERFACE(IQDCommandExecutor, "{92A8353A-42FE-4998-8E3F-77FD54BB9FFB}")
    virtual THbResult Execute(TQDCommandKind ACommand, const QByteArray& AData) = 0;
};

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
    // Called after a command was queued and answered; the owner schedules a
    // turn and never runs the command inside the call.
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

// One request over the channel to the server of the name: the answer as a
// result. A result that is not correct raises EHbResultException with its
// message; no server raises ECommandChannelNoServer, any other failure of
// the call ECommandChannelError (platform/os/CommandChannel.h).
THbResult QDCommandChannelExecute(const QString& AServerName, TQDCommandKind ACommand, const QByteArray& AData);
