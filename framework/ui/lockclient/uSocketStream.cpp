/*
 * Connects to the lock server and carries many channels over one TCP socket. A frame is a 12-byte
 * little-endian header, 8 bytes of channel id and 4 of payload length, followed by the payload.
 * Callers append frames to fWriteBuffer and wake the socket thread, which does the sending and
 * receiving; it hands each payload to its channel and queues that channel in fFIFOChannels.
 * Threads waiting for a reply sleep on FArrival, which is notified on deliveries, on failures and
 * when the thread ends. The first exit code recorded is kept and stops the loop.
 */
#include "framework/ui/lockclient/uSocketStream.h"
#include "framework/ui/lockclient/LockMainThread.h"
#include <QtEndian>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace lockclient {

namespace {
constexpr int BufferStep = 10240;
constexpr int MinFreeRead = 1024;
constexpr int FrameHeader = 12;
} // namespace

// Returns a connected, non-blocking descriptor that the caller must close, or throws ESocketError.
// timeoutMs covers the connect, not the name lookup before it.
int ConnectLockServer(const QString& hostName, int port, int timeoutMs)
{
    const auto noServer = [] { return ESocketError(QString::fromUtf8(SNoActiveServer), -6); };
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    addrinfo* res = nullptr;
    // The range test comes before the cast to quint16, which would turn port 65616 into 80.
    if (port <= 0 || port > 65535 || getaddrinfo(hostName.toLocal8Bit().constData(), nullptr, &hints, &res) != 0 || !res)
        throw noServer();
    // Copied out because freeaddrinfo releases the whole result list.
    sockaddr_in addr;
    std::memcpy(&addr, res->ai_addr, sizeof addr);
    freeaddrinfo(res);
    addr.sin_port = htons(quint16(port));

    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    if (fd < 0)
        throw noServer();
    // Non-blocking from the start so an unreachable host cannot hang the
    // program; the connect itself is bounded by timeoutMs.
    if (fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK) != 0) {
        // Saved first, since close may change errno.
        const int err = errno;
        ::close(fd);
        throw ESocketError(QString::fromUtf8(SNonBlockingError), {err}, -10);
    }
    int rc = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    // A writable socket means that the connect has finished, not that it succeeded; SO_ERROR holds
    // the outcome.
    if (rc != 0 && errno == EINPROGRESS) {
        pollfd p{fd, POLLOUT, 0};
        rc = ::poll(&p, 1, timeoutMs) == 1 ? 0 : -1;
        if (rc == 0) {
            int err = 0;
            socklen_t len = sizeof err;
            if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0 || err != 0)
                rc = -1;
        }
    }
    if (rc != 0) {
        ::close(fd);
        throw noServer();
    }
    int one = 1;
    // Lets small request frames leave at once instead of waiting for earlier data to be
    // acknowledged.
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

// ---------------------------------------------------------------- thread

TSocketThread::TSocketThread(TSocketStream* stream) : fSocketStream(stream)
{
    FThread = std::thread([this] { Execute(); });
}

TSocketThread::~TSocketThread()
{
    Terminate();
    WaitFor();
}

void TSocketThread::Terminate()
{
    // Set before the wake, so the woken thread sees it.
    FTerminated = true;
    fSocketStream->Wake();
}

void TSocketThread::WaitFor()
{
    if (FThread.joinable())
        FThread.join();
}

void TSocketThread::Execute()
{
    try {
        while (!FTerminated.load()) {
            pollfd fds[2];
            // POLLOUT is requested only while output is waiting; an idle socket is nearly always
            // writable and would make the loop spin.
            fds[0] = {fSocketStream->fSocket, short(POLLIN | (fSocketStream->HasPendingOutput() ? POLLOUT : 0)), 0};
            fds[1] = {fSocketStream->FWakeFd, POLLIN, 0};
            const int n = ::poll(fds, 2, 50);
            if (n < 0 && errno != EINTR)
                throw ESocketError(QString::fromUtf8(SConnectionLost), -10);
            // Reading resets the eventfd counter; otherwise every later poll would return
            // immediately.
            if (fds[1].revents & POLLIN) {
                eventfd_t v;
                eventfd_read(fSocketStream->FWakeFd, &v);
            }
            if (FTerminated.load())
                break;
            if (fSocketStream->ExitCode() != 0) // broken from the user's side
                break;
            // Also tries output queued after the poll set was built; a full socket just leaves it
            // in the buffer.
            if ((fds[0].revents & POLLOUT) || fSocketStream->HasPendingOutput())
                fSocketStream->SendPending();
            // Hang-ups and errors go to Receive as well, where recv turns them into a recorded
            // failure.
            if (fds[0].revents & (POLLIN | POLLHUP | POLLERR))
                fSocketStream->Receive();
        }
    } catch (const Exception& e) {
        std::lock_guard lock(fSocketStream->FErrorLock);
        if (fSocketStream->fErrorText.isEmpty())
            fSocketStream->fErrorText = e.Message();
    }
    fSocketStream->ThreadEnded();
    FFinished = true;
}

// ---------------------------------------------------------------- stream

TSocketStream::TSocketStream(int socket, std::function<void()> onConnectionLost)
    : fSocket(socket), fChannels(this), FOnConnectionLost(std::move(onConnectionLost)),
      FAlive(std::make_shared<std::atomic<bool>>(true))
{
    FWakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    FReadBuffer.resize(BufferStep);
    fWriteBuffer.reserve(BufferStep);
    // Started last, because the thread uses the socket, the wake descriptor and both buffers at
    // once.
    FSocketThread = std::make_unique<TSocketThread>(this);
}

TSocketStream::~TSocketStream()
{
    // The order matters: the handler and FAlive go first so that a queued notification does
    // nothing, the thread is joined before its descriptors are closed, and the queue drops its
    // pointers before the channels are cleared.
    SetOnConnectionLost(nullptr);
    FAlive->store(false);
    FSocketThread.reset(); // terminates and joins
    ::close(fSocket);
    if (FWakeFd >= 0)
        ::close(FWakeFd);
    {
        std::lock_guard lock(FFIFOLock);
        fFIFOChannels.clear();
    }
    fChannels.Clear();
}

void TSocketStream::Wake()
{
    if (FWakeFd >= 0)
        eventfd_write(FWakeFd, 1);
}

QString TSocketStream::ErrorText() const
{
    std::lock_guard lock(FErrorLock);
    return fErrorText;
}

void TSocketStream::SetOnConnectionLost(std::function<void()> handler)
{
    std::lock_guard lock(FEventLock);
    FOnConnectionLost = std::move(handler);
}

// The first code and the first text win, so follow-up errors do not hide the cause. The code is
// set before the notification because woken waiters test ExitCode().
void TSocketStream::Fail(int exitCode, const QString& text)
{
    int expected = 0;
    fExitCode.compare_exchange_strong(expected, exitCode);
    {
        std::lock_guard lock(FErrorLock);
        if (fErrorText.isEmpty())
            fErrorText = text;
    }
    {
        std::lock_guard lock(FArrivalMutex);
        ++FArrivalSeq;
    }
    FArrival.notify_all();
}

// Shuts the socket down without closing it: the socket thread may still be polling the descriptor,
// which stays open until the destructor has joined that thread.
void TSocketStream::BreakConnection(const QString& reason)
{
    Fail(-1, reason);
    ::shutdown(fSocket, SHUT_RDWR);
    Wake();
}

bool TSocketStream::HasPendingOutput()
{
    std::lock_guard lock(FWriteSocketLock);
    return !fWriteBuffer.isEmpty();
}

void TSocketStream::WriteBuffer(const char* buffer, int size, qint64 channelId)
{
    {
        // Header and payload are appended under one lock, so frames from different threads cannot
        // interleave.
        std::lock_guard lock(FWriteSocketLock);
        // Grows in whole steps: with capacity 10240, 10000 bytes used and a payload of 500, the
        // 512 needed exceed the 240 free, so capacity becomes 20480.
        if (fWriteBuffer.capacity() - fWriteBuffer.size() < size + FrameHeader) {
            qsizetype cap = fWriteBuffer.capacity();
            while (fWriteBuffer.size() + size + FrameHeader >= cap)
                cap += BufferStep;
            fWriteBuffer.reserve(cap);
        }
        char header[FrameHeader];
        qToLittleEndian<qint64>(channelId, header);
        qToLittleEndian<qint32>(qint32(size), header + 8);
        fWriteBuffer.append(header, FrameHeader);
        fWriteBuffer.append(buffer, size);
    }
    Wake();
}

void TSocketStream::SendPending()
{
    std::lock_guard lock(FWriteSocketLock);
    if (fWriteBuffer.isEmpty())
        return;
    // MSG_NOSIGNAL makes a closed peer an error here; SIGPIPE would end the process by default.
    const ssize_t k = ::send(fSocket, fWriteBuffer.constData(), size_t(fWriteBuffer.size()), MSG_NOSIGNAL);
    if (k < 0) {
        const int err = errno;
        if (err == EAGAIN || err == EWOULDBLOCK || err == EINTR)
            return;
        Fail(err, Exception(QString::fromUtf8(SSendError), {err}).Message());
        throw ESocketError(QString::fromUtf8(SSendError), {err}, -10);
    }
    // send may accept just part of the data; the rest stays at the front for the next round.
    fWriteBuffer.remove(0, k);
}

void TSocketStream::Receive()
{
    std::lock_guard lock(FReadSocketLock);
    if (FReadBuffer.size() - fReadSize < MinFreeRead)
        FReadBuffer.resize(FReadBuffer.size() + BufferStep);
    const ssize_t k = ::recv(fSocket, FReadBuffer.data() + fReadSize, size_t(FReadBuffer.size() - fReadSize), 0);
    if (k < 0) {
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
            return;
        Fail(-1, QString::fromUtf8(SConnectionLost));
        throw ESocketError(QString::fromUtf8(SConnectionLost), -10);
    }
    if (k == 0) {
        Fail(-5, QString::fromUtf8(SConnectionClosed));
        throw ESocketError(QString::fromUtf8(SConnectionClosed), -10);
    }
    fReadSize += int(k);

    int pos = 0;
    bool delivered = false;
    // Takes whole frames and keeps the remainder. With 30 bytes read and a first payload of 8, pos
    // moves to 20; the 10 bytes left are less than a header, so they move to the front and wait
    // for more.
    while (fReadSize - pos >= FrameHeader) {
        const char* p = FReadBuffer.constData() + pos;
        const qint64 id = qFromLittleEndian<qint64>(p);
        const qint32 len = qFromLittleEndian<qint32>(p + 8);
        // Checked before waiting for the payload, so a bad length cannot make the buffer grow
        // without limit.
        if (len < 0 || len > MaxFramePayload || id < INT_MIN || id > INT_MAX) {
            Fail(-1, QString::fromUtf8(SBadFrame));
            throw ESocketError(QString::fromUtf8(SBadFrame), -10);
        }
        if (fReadSize - pos - FrameHeader < len)
            break;
        {
            // Held until the channel is queued, so CloseChannel cannot remove it in between. Both
            // take the list lock before the FIFO lock; reversing one could deadlock.
            std::lock_guard listLock(fChannels.Lock());
            TChannel* c = fChannels.GetChannelLocked(id);
            c->WriteReadBuffer(p + FrameHeader, len);
            std::lock_guard fifo(FFIFOLock);
            // Queued once per frame, so a channel may appear several times.
            fFIFOChannels.append(c);
        }
        delivered = true;
        pos += FrameHeader + len;
    }
    if (pos > 0) {
        std::memmove(FReadBuffer.data(), FReadBuffer.constData() + pos, size_t(fReadSize - pos));
        fReadSize -= pos;
    }
    // A large frame grows the buffer; give the memory back once it is gone.
    if (fReadSize < BufferStep && FReadBuffer.size() > 4 * BufferStep)
        FReadBuffer.resize(BufferStep);
    if (delivered) {
        {
            std::lock_guard a(FArrivalMutex);
            ++FArrivalSeq;
        }
        FArrival.notify_all();
    }
}

// Runs however Execute ends, a requested Terminate included; the destructor avoids the
// notification by clearing the handler first.
void TSocketStream::ThreadEnded()
{
    {
        std::lock_guard lock(FArrivalMutex);
        ++FArrivalSeq;
    }
    FArrival.notify_all();
    std::function<void()> handler;
    {
        std::lock_guard lock(FEventLock);
        handler = FOnConnectionLost;
    }
    if (!handler || !FAlive->load())
        return;
    // The flag can outlive the stream, so the queued call tests it before touching this. That
    // relies on the stream being destroyed on the main thread, where the call runs.
    std::weak_ptr<std::atomic<bool>> alive = FAlive;
    QueueToMainThread([alive, this] {
        auto a = alive.lock();
        if (!a || !a->load())
            return;
        // Read again because the handler may have been replaced or cleared while the call was
        // queued.
        std::function<void()> h;
        {
            std::lock_guard lock(FEventLock);
            h = FOnConnectionLost;
        }
        if (!h)
            return;
        try {
            h();
        } catch (...) {
            ShowLockException(std::current_exception());
        }
    });
}

bool TSocketStream::WaitForBytes(TChannel* channel, int count)
{
    // Fixed on entry, so traffic on other channels does not extend the wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ReadTimeout());
    std::unique_lock lock(FArrivalMutex);
    for (;;) {
        // Tested before the exit code, so bytes that arrived before a failure can still be read.
        if (channel->Available() >= count)
            return true;
        if (ExitCode() != 0)
            return false;
        if (FSocketThread->Finished())
            return false;
        if (FArrival.wait_until(lock, deadline) == std::cv_status::timeout && channel->Available() < count) {
            // BreakConnection locks FArrivalMutex through Fail, so keeping it here would deadlock.
            lock.unlock();
            BreakConnection(Exception(QString::fromUtf8(SReplyTimeout), {ReadTimeout()}).Message());
            return false;
        }
    }
}

// Returns after ms or at the next arrival, failure or wake-up, without saying which; the caller
// must look again. Frames delivered before the call do not end the wait.
void TSocketStream::WaitForArrival(int ms)
{
    std::unique_lock lock(FArrivalMutex);
    const quint64 seq = FArrivalSeq;
    FArrival.wait_for(lock, std::chrono::milliseconds(ms), [&] { return FArrivalSeq != seq; });
}

void TSocketStream::WakeWaiters()
{
    {
        std::lock_guard lock(FArrivalMutex);
        ++FArrivalSeq;
    }
    FArrival.notify_all();
}

// Asks for a new channel on channel 1 and registers the id the server replies with. Returns
// nullptr if the connection has failed.
TChannel* TSocketStream::OpenChannel()
{
    TChannel* control = GetChannel(1);
    {
        // Open-channel replies on channel 1 come in order: one request at a time.
        control->WriteByte(201);
        control->Send();
    }
    const qint64 id = control->ReadInt64();
    if (ExitCode() != 0)
        return nullptr;
    // Ids 1 to 3 or outside the int range break the whole connection, not just this request.
    if (id < INT_MIN || id > INT_MAX || id == 1 || id == 2 || id == 3) {
        BreakConnection(QString::fromUtf8(SBadFrame));
        return nullptr;
    }
    return fChannels.AddChannel(id);
}

void TSocketStream::CloseChannel(TChannel* channel)
{
    if (!channel)
        return;
    std::lock_guard listLock(fChannels.Lock());
    {
        // Removes every queued entry, so GetFirstChannel cannot return a closed channel.
        std::lock_guard fifo(FFIFOLock);
        fFIFOChannels.removeAll(channel);
    }
    fChannels.DeleteChannelLocked(channel);
}

// Takes the oldest entry off the queue, or returns nullptr when it is empty.
TChannel* TSocketStream::GetFirstChannel()
{
    std::lock_guard fifo(FFIFOLock);
    return fFIFOChannels.isEmpty() ? nullptr : fFIFOChannels.takeFirst();
}

// Not a plain query: it removes the first queued entry with this id. nullptr means that no arrival
// is queued for it, not that the channel is closed.
TChannel* TSocketStream::IsChannelAlive(qint64 id)
{
    std::lock_guard fifo(FFIFOLock);
    for (int i = 0; i < fFIFOChannels.size(); ++i)
        if (fFIFOChannels[i]->Id() == id)
            return fFIFOChannels.takeAt(i);
    return nullptr;
}

} // namespace lockclient
