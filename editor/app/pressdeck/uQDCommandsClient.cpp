/*
 * Passes the editor's new-document and open requests to the Pressdeck that serves it, or starts
 * Pressdeck with them. The decorator checks that the text can be encoded and that a server
 * answers, and calls the plain client only when both hold. Otherwise it hands the request to
 * IPressdeck.
 */
#include "editor/app/pressdeck/uQDCommandsClient.h"

#include "documents/contract/uQDCommandsIntf.h"
#include "platform/os/CommandChannel.h"
#include "platform/rtl/AnsiCodePage.h"
#include "platform/rtl/Exceptions.h"

#include <unistd.h>

QString QDEditorHostId()
{
    return QString::number(qulonglong(::getpid()));
}

bool QDCommandsServerPresent(const QString& hostId)
{
    return CommandChannelServerPresent(CommandChannelServerName(hostId));
}

bool QDCommandData(const QString& text, QByteArray& data)
{
    // The round trip is the test: a character without an ANSI form comes back different. The bytes
    // are filled in even then, so use them only after true.
    data = StringToAnsi(text);
    return AnsiToString(data) == text;
}

namespace {

void Send(const QString& hostId, TQDCommandKind kind, const QString& text)
{
    QByteArray data;
    if (!QDCommandData(text, data))
        throw ECommandChannelError(
            QStringLiteral("Nazwy nie da się przekazać w stronie kodowej Windows-1250: %1").arg(text));
    QDCommandChannelExecute(CommandChannelServerName(hostId), kind, data);
}

}  // namespace

bool TQDCommandsClient::Present()
{
    return QDCommandsServerPresent(HostId());
}

void TQDCommandsClient::DocumentNew(const QString& documentId)
{
    Send(HostId(), ckNewDocument, documentId);
}

void TQDCommandsClient::DocumentsOpen(const QStringList& fileNames)
{
    if (fileNames.isEmpty())
        return;
    Send(HostId(), ckOpenDocument, fileNames.join(QStringLiteral("\r\n")));
}

bool TQDCommandsClientHostDecorator::Present()
{
    return QDCommandsServerPresent(HostId());
}

void TQDCommandsClientHostDecorator::PrepareStart()
{
    // Must come before the start, because IPressdeck applies the host id to later starts only.
    FPressdeck->SetHostId(HostId());
}

void TQDCommandsClientHostDecorator::DocumentNew(const QString& documentId)
{
    QByteArray data;
    if (QDCommandData(documentId, data) && Present()) {
        FDecorated->DocumentNew(documentId);
        return;
    }
    PrepareStart();
    FPressdeck->DocumentEditNew(documentId, false);
}

void TQDCommandsClientHostDecorator::DocumentsOpen(const QStringList& fileNames)
{
    QByteArray data;
    // Joined exactly as the client joins them, so the test covers the same text that would be
    // sent.
    if (QDCommandData(fileNames.join(QStringLiteral("\r\n")), data) && Present()) {
        FDecorated->DocumentsOpen(fileNames);
        return;
    }
    PrepareStart();
    FPressdeck->DocumentsEdit(fileNames, false);
}
