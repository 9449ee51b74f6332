#pragma once
// The editor's client of the command channel to the Pressdeck that serves it
// (docs/formats/command-channel.md), and the decorator that starts Pressdeck
// with the request on its command line when none serves the editor.
//
// The host id that names the editor towards Pressdeck is the editor's process
// id in decimal. Each request checks presence anew, connects, makes one call
// and disconnects; nothing is kept between requests and nothing is retried.
//
// Ownership: reference counted; the decorator holds the client it wraps and
// the IPressdeck it starts Pressdeck with.

#include "editor/app/pressdeck/HbPressdeckIntf.h"
#include "framework/HbBoundObject.h"

#include <QStringList>

struct IQDCommandsClient : virtual IInterface {
    HB_INTERFACE_NAMED(IQDCommandsClient)
    virtual void DocumentNew(const QString& documentId) = 0;
    virtual void DocumentsOpen(const QStringList& fileNames) = 0;
    virtual QString HostId() = 0;
};

// The editor's host id: its process id in decimal.
QString QDEditorHostId();

class TQDCommandsClient : public TInterfacedObject, public virtual IQDCommandsClient {
    HB_CLASS(TQDCommandsClient, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    // One ckNewDocument request with the id. An answer that is not a success
    // raises EHbResultException with its message; no server or a failed call
    // raises the channel's error.
    void DocumentNew(const QString& documentId) override;
    // Nothing for no names; else one ckOpenDocument request with the names
    // joined by CR LF, in the ANSI code page.
    void DocumentsOpen(const QStringList& fileNames) override;
    QString HostId() override { return QDEditorHostId(); }
    // True when a Pressdeck serves this editor's host id.
    bool Present();
};

class TQDCommandsClientHostDecorator : public TInterfacedObject, public virtual IQDCommandsClient {
    HB_CLASS(TQDCommandsClientHostDecorator, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    TQDCommandsClientHostDecorator(IPtr<IQDCommandsClient> decorated, IPtr<IPressdeck> pressdeck)
        : FDecorated(std::move(decorated)), FPressdeck(std::move(pressdeck))
    {
    }
    // Through the channel when Pressdeck serves this editor; else Pressdeck is
    // started, without waiting, with "-n:" and the id or the quoted names,
    // and the host id. Names the ANSI code page cannot hold are given on
    // the command line as well.
    void DocumentNew(const QString& documentId) override;
    void DocumentsOpen(const QStringList& fileNames) override;
    QString HostId() override { return FDecorated->HostId(); }

private:
    bool Present();
    void PrepareStart();

    IPtr<IQDCommandsClient> FDecorated;
    IPtr<IPressdeck> FPressdeck;
};

// True when a server of the user answers for the host id.
bool QDCommandsServerPresent(const QString& hostId);
// The text in the ANSI code page; false when a character has no form there.
bool QDCommandData(const QString& text, QByteArray& data);
