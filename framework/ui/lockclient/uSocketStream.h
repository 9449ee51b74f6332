#pragma once
// One TCP connection to the lock server: a reader thread splits the byte
// stream into frames (channel id, length, payload) and files each payload
// under its channel; writers queue whole frames that the thread sends.

#include "framework/ui/lockclient/uChannels.h"
#include "framework/ui/lockclient/uLockCommon.h"
#include <QList>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace lockclient {

// Opens a TCP connection to host:port and makes it non-blocking. Raises
// ESocketError "There is no active server" (-6) when it cannot connect.
int ConnectLockServer(const QString& hostName, int port, int timeoutMs = 10000);

class TSocketStream;

// The reader thread of a connection; owned and freed by the connection.
class TSocketThread {
public:
    explicit TSocketThread(TSocketStream* stream);
    ~TSocketThread();
    void Terminate();
    bool Terminated() const { return FTerminated.load(); }
    bool Finished() const { return FFinished.load(); }
    void WaitFor();

private:
    void Execute();
    TSocketStream* fSocketStream;
    std::atomic<bool> FTerminated{false};
    std::atomic<bool> FFinished{false};
    std::thread FThread;
};

// Owns the socket, the reader thread and every channel. Destroying it from
// this side never reports a lost connection.
class TSocketStream {
public:
    TSocketStream(int socket, std::function<void()> onConnectionLost);
    ~TSocketStream();
    TSocketStream(const TSocketStream&) = delete;
    TSocketStream& operator=(const TSocketStream&) = delete;

    // A new request channel: asks the server for an id on channel 1.
    // Returns nullptr when the connection failed meanwhile.
    TChannel* OpenChannel();
    void CloseChannel(TChannel* channel);
    void FlushChannel(TChannel* channel) { channel->Send(); }
    TChannel* GetChannel(qint64 id) { return fChannels.GetChannel(id); }
    // Removes and returns the first channel of the arrival list, or nullptr.
    TChannel* GetFirstChannel();
    // When a frame arrived for channel `id`, removes that arrival and returns
    // the channel; otherwise nullptr.
    TChannel* IsChannelAlive(qint64 id);
    // Waits up to `ms` for any arrival or the end of the connection.
    void WaitForArrival(int ms);
    // Ends every WaitForArrival now (a watcher told to stop).
    void WakeWaiters();

    // Queues one frame.
    void WriteBuffer(const char* buffer, int size, qint64 channelId);

    int ExitCode() const { return fExitCode.load(); }
    QString ErrorText() const;
    void SetOnConnectionLost(std::function<void()> handler);

    // How long a read waits for a reply while the connection is healthy.
    int ReadTimeout() const { return FReadTimeout.load(); }
    void SetReadTimeout(int ms) { FReadTimeout = ms; }

    // For channels: wait until `channel` holds `count` unread bytes; false
    // when the connection failed or the reply did not come in time.
    bool WaitForBytes(TChannel* channel, int count);
    // Ends the connection as failed (a peer that breaks the protocol or does
    // not answer): the reader thread stops and reports the lost connection.
    void BreakConnection(const QString& reason);

private:
    friend class TSocketThread;
    void Fail(int exitCode, const QString& text);
    void SendPending();
    void Receive();
    void ThreadEnded();
    bool HasPendingOutput();
    void Wake();

    int fSocket;
    int FWakeFd = -1;
    QByteArray FReadBuffer;
    int fReadSize = 0;
    QByteArray fWriteBuffer;
    std::atomic<int> fExitCode{0};
    QString fErrorText;
    mutable std::mutex FErrorLock;
    std::unique_ptr<TSocketThread> FSocketThread;
    TChannels fChannels;
    QList<TChannel*> fFIFOChannels;
    std::mutex FFIFOLock;
    std::mutex FReadSocketLock;
    std::mutex FWriteSocketLock;
    std::function<void()> FOnConnectionLost;
    std::mutex FEventLock;
    std::atomic<int> FReadTimeout{30000};
    // Readers wait here for arrivals; the reader thread signals.
    std::mutex FArrivalMutex;
    std::condition_variable FArrival;
    quint64 FArrivalSeq = 0;
    // Tells a queued connection-lost call whether the stream still lives.
    std::shared_ptr<std::atomic<bool>> FAlive;
};

} // namespace lockclient
