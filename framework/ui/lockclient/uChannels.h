#pragma once
// One conversation of the lock-server connection: the typed values written
// into a frame and read back from the bytes received for the channel.

#include "framework/ui/lockclient/uUser.h"
#include <QByteArray>
#include <QList>
#include <mutex>

namespace lockclient {

class TSocketStream;

// Bounds on what the peer may announce; past them the connection is broken.
constexpr int MaxFramePayload = 16 * 1024 * 1024;
constexpr int MaxStringLength = MaxFramePayload;

// 80-bit x87 extended precision, little-endian, as the wire carries floats.
void DoubleToExtended(double value, unsigned char out[10]);
double ExtendedToDouble(const unsigned char in[10]);

// Owned by its connection's channel list; freed by CloseChannel or with the connection.
class TChannel {
public:
    TChannel(TSocketStream* stream, qint64 id) : FSocketStream(stream), FId(id) {}
    TChannel(const TChannel&) = delete;
    TChannel& operator=(const TChannel&) = delete;

    qint64 Id() const { return FId; }
    TSocketStream* SocketStream() const { return FSocketStream; }

    void WriteByte(quint8 value);
    void WriteBoolean(bool value);
    void WriteInteger(qint32 value);
    void WriteInt64(qint64 value);
    void WriteFloat(double value);
    void WriteString(const QString& value);
    void WriteUser(const TUser& user);
    void WriteBuffer(const void* buffer, int size);
    // Hands everything written since the last Send to the connection as one frame.
    void Send();

    // Each waits for the bytes it needs. After the connection failed (or a
    // reply did not come in time) they give 0, false, "" or an empty user
    // and the connection's ExitCode says why: they never raise.
    quint8 ReadByte();
    bool ReadBoolean();
    qint32 ReadInteger();
    qint64 ReadInt64();
    double ReadFloat();
    QString ReadString();
    TUser ReadUser();
    bool ReadBuffer(void* buffer, int size);

    // Used by the reader thread: appends received payload bytes.
    void WriteReadBuffer(const char* buffer, int size);
    // Bytes received and not yet read.
    int Available();

private:
    TSocketStream* FSocketStream;
    qint64 FId;
    QByteArray fSendData;
    QByteArray fReadData;
    int fReadPos = 0;
    std::mutex FReadLock;
    std::mutex FWriteLock;
};

// The connection's channels, owned; every access under the list lock.
class TChannels {
public:
    explicit TChannels(TSocketStream* stream) : FSocketStream(stream) {}
    ~TChannels() { Clear(); }
    TChannels(const TChannels&) = delete;
    TChannels& operator=(const TChannels&) = delete;

    // The channel with this id, created when there is none.
    TChannel* GetChannel(qint64 id);
    TChannel* AddChannel(qint64 id);
    void DeleteChannel(qint64 id);
    void Clear();
    int Count();

    // For the connection, which must change the list and its arrival list
    // together: the list lock, and the operations that expect it held.
    std::mutex& Lock() { return FLock; }
    TChannel* GetChannelLocked(qint64 id);
    void DeleteChannelLocked(TChannel* channel);

private:
    TSocketStream* FSocketStream;
    QList<TChannel*> FItems;
    std::mutex FLock;
};

} // namespace lockclient
