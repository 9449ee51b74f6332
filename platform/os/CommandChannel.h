#pragma once
// The command channel between the programs: a local stream socket of the
// user's own, one request per connection, and a presence marker that tells
// whether a server holds a name. The wire form is docs/formats/command-channel.md.
//
// Where it lives: "<folder>/<name>" for the socket and "<folder>/<name>.lock"
// for the marker, the folder being $XDG_RUNTIME_DIR or, without it, a folder
// of the user's own under the temporary folder (CommandChannelFolder).
//
// The server runs on the thread that owns it (the user-interface thread),
// driven by that thread's event loop; a request is handed to the handler in
// an event of its own, never inside the read. The client call blocks for at
// most its time-out and needs no event loop.

#include "platform/rtl/Exceptions.h"
#include <QByteArray>
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <set>

// A failed call, a refused socket or folder, a bad name, a failed listen.
HB_DECLARE_EXCEPTION(ECommandChannelError, Exception)
// Nothing listens under the name: no server runs.
HB_DECLARE_EXCEPTION(ECommandChannelNoServer, ECommandChannelError)

inline constexpr const char* CommandChannelNamePrefix = "PressdeckServerId";
inline constexpr int CommandChannelMaxHostIdLength = 64;
// Largest length a frame may announce (the bytes after its length field).
inline constexpr int CommandChannelMaxFrame = 1024 * 1024;
// A connection that sends nothing for this long is closed.
inline constexpr int CommandChannelSilenceMs = 10000;
// How long accepting rests when the process is out of descriptors.
inline constexpr int CommandChannelAcceptRetryMs = 200;
// How long a client waits for its answer, connecting included.
inline constexpr int CommandChannelCallTimeoutMs = 10000;

// True for up to 64 ASCII letters and digits (the empty id included).
bool IsValidCommandChannelHostId(const QString& hostId);
// "PressdeckServerId" + the host id; raises ECommandChannelError for a host
// id that is not up to 64 letters and digits (it becomes part of a path).
QString CommandChannelServerName(const QString& hostId);
// True for the prefix followed by a valid host id.
bool IsValidCommandChannelName(const QString& name);

// The folder of the sockets and markers. $XDG_RUNTIME_DIR when set to an
// absolute path; otherwise "<temp>/carvantis-<uid>", used only when it is a
// real folder (not a link) of the user with mode 0700. With create, a
// missing fallback folder is made (0700). Raises ECommandChannelError for a
// fallback folder that fails the checks; returns "" for a missing one when
// create is false.
QString CommandChannelFolder(bool create);

struct TCommandChannelRequest {
    uint8_t Kind = 0;
    QByteArray Data;
};

struct TCommandChannelAnswer {
    uint8_t Status = 0;       // the result status by its ordinal (0 = ok, 1 = ok with warning)
    QByteArray ResultMessage; // UTF-8
    QByteArray ResultData;    // UTF-8
    bool IsSuccess() const { return Status <= 1; }
};

// Frames as they travel (length field included). Encoding raises
// ECommandChannelError when the frame would exceed the limit; decoding takes
// the frame's body (without the length field) and raises ECommandChannelError
// for anything malformed.
QByteArray EncodeCommandChannelRequest(const TCommandChannelRequest& request);
QByteArray EncodeCommandChannelAnswer(const TCommandChannelAnswer& answer);
TCommandChannelRequest DecodeCommandChannelRequest(const QByteArray& body);
TCommandChannelAnswer DecodeCommandChannelAnswer(const QByteArray& body);

// One call: connect, send the request, read the answer, disconnect. Raises
// ECommandChannelNoServer when no server listens under the name, and
// ECommandChannelError for a refused socket (not the user's), a time-out, a
// broken or missing answer. The answer's status is not judged here.
TCommandChannelAnswer CommandChannelCall(const QString& serverName, const TCommandChannelRequest& request,
                                         int timeoutMs = CommandChannelCallTimeoutMs);
// True when a server of the user accepts a connection under the name (the
// connection is closed at once). Raises like CommandChannelCall for a refused
// socket or folder.
bool CommandChannelServerPresent(const QString& serverName, int timeoutMs = CommandChannelCallTimeoutMs);

// The presence marker: an exclusive lock on "<folder>/<name>.lock". The
// system drops the lock when its process ends, however it ends; a held
// marker's file is removed when it is released. Not copyable.
class TCommandChannelPresenceMarker {
public:
    TCommandChannelPresenceMarker() = default;
    ~TCommandChannelPresenceMarker();
    TCommandChannelPresenceMarker(const TCommandChannelPresenceMarker&) = delete;
    TCommandChannelPresenceMarker& operator=(const TCommandChannelPresenceMarker&) = delete;

    // False when another holder has the lock; raises ECommandChannelError
    // when the lock file cannot be made.
    bool Acquire(const QString& lockPath);
    void Release();
    bool Held() const { return FFd >= 0; }

private:
    int FFd = -1;
    QString FPath;
};

class TCommandChannelConnection;
class QSocketNotifier;
class QTimer;

// The server side. Owns its marker, listening socket and connections; its
// connections are deleted by it (later, when one is in use). The handler
// gets each complete request in an event of its own and gives the answer; an
// exception from it closes the connection without answer.
class TCommandChannelServer : public QObject {
public:
    using THandler = std::function<TCommandChannelAnswer(const TCommandChannelRequest&)>;

    explicit TCommandChannelServer(THandler handler, QObject* parent = nullptr);
    ~TCommandChannelServer() override;

    // Takes the marker and listens under the name. False, holding nothing,
    // when another server holds the name. A listen that fails releases the
    // marker and raises ECommandChannelError; so do an invalid name and an
    // unusable folder.
    bool Start(const QString& serverName);
    // Closes every connection, removes the socket file and releases the
    // marker. Again, or without Start, does nothing.
    void Stop();
    bool Listening() const { return FListenFd >= 0; }
    const QString& SocketPath() const { return FSocketPath; }

    // For tests: the silence after which a connection is closed.
    void SetSilenceTimeout(int ms) { FSilenceMs = ms; }

private:
    friend class TCommandChannelConnection;
    void Accept();
    void Forget(TCommandChannelConnection* connection);
    // Out of descriptors, the waiting connections stay queued and accepting
    // rests until a connection closes or a while has passed (another part of
    // the process may free one); the open connections are served meanwhile.
    void PauseAccepting();
    void ResumeAccepting();

    THandler FHandler;
    TCommandChannelPresenceMarker FMarker;
    int FListenFd = -1;
    QSocketNotifier* FListenNotifier = nullptr;
    QTimer* FAcceptRetry = nullptr;
    QString FSocketPath;
    int FSilenceMs = CommandChannelSilenceMs;
    std::set<TCommandChannelConnection*> FConnections; // owned
};
