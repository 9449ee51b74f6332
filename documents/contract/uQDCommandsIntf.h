#pragma once
// The command channel's contract between the editor and the print program:
// the two commands, the executor service they arrive at and the client call.
// The transport and its wire form are platform/os/CommandChannel.h; the print
// program's server is printprog/shell/uQDServer.h.
//
// Data of a command is text in the ANSI code page (Windows-1250): a document
// id for a new document, file names joined by CR LF for opening.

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

// One request over the channel to the server of the name: the answer as a
// result. A result that is not correct raises EHbResultException with its
// message; no server raises ECommandChannelNoServer, any other failure of
// the call ECommandChannelError (platform/os/CommandChannel.h).
THbResult QDCommandChannelExecute(const QString& AServerName, TQDCommandKind ACommand, const QByteArray& AData);
