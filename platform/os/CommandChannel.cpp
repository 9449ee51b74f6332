/*
 * Carries one request and one answer between processes of the same user over a Unix stream socket,
 * each as a 4-byte big-endian length and a body. The client blocks, with one deadline covering
 * connection, sending and receiving. The server runs on Qt socket notifiers: Start takes the
 * presence marker before it touches the socket file, Accept makes one object per connection, and
 * that object reads, runs the handler from a queued event, writes and closes. Stop gives the
 * marker up last, so a server changes the socket file only while it holds the marker.
 */
#include "platform/os/CommandChannel.h"
#include "platform/os/KnownFolders.h"
#include <QFile>
#include <QSocketNotifier>
#include <QTimer>
#include <QtEndian>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

QString ErrnoText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

[[noreturn]] void Fail(const QString& message) { throw ECommandChannelError(message); }

// Most significant byte first: 300 is appended as 00 00 01 2C.
void AppendBE32(QByteArray& out, uint32_t value)
{
    char b[4];
    qToBigEndian(value, b);
    out.append(b, 4);
}

uint32_t ReadBE32(const char* p) { return qFromBigEndian<uint32_t>(p); }

// Closes a descriptor when it goes out of scope, unless taken.
class TFd {
public:
    explicit TFd(int fd = -1) : FFd(fd) {}
    ~TFd()
    {
        if (FFd >= 0)
            ::close(FFd);
    }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    int get() const { return FFd; }
    // Hands the descriptor to the caller, who must close it; the destructor then finds -1 and does
    // nothing.
    int take()
    {
        const int fd = FFd;
        FFd = -1;
        return fd;
    }

private:
    int FFd;
};

// False when the encoded path and its terminating zero do not fit sun_path. The length is counted
// in bytes, so a name with non-ASCII letters fills it sooner. The zero comes from the memset, and
// the callers rely on it when they pass sun_path to lstat, unlink and chmod.
bool FillAddress(const QString& path, sockaddr_un& address)
{
    const QByteArray encoded = QFile::encodeName(path);
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (encoded.size() + 1 > int(sizeof address.sun_path))
        return false;
    std::memcpy(address.sun_path, encoded.constData(), size_t(encoded.size()));
    return true;
}

// The kernel supplies the user id of the other end, so the answer does not depend on anything the
// peer sends. Client and server both use it. A failed query counts as a foreign peer.
bool PeerIsUser(int fd)
{
    ucred cred{};
    socklen_t size = sizeof cred;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &size) == 0 && size == sizeof cred
           && cred.uid == ::geteuid();
}

using TClock = std::chrono::steady_clock;

int RemainingMs(TClock::time_point deadline)
{
    // Rounded down, so 0.9 ms left gives 0. A passed deadline also gives 0 and not a negative
    // number, which poll would take as waiting without limit.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - TClock::now()).count();
    return left > 0 ? int(left) : 0;
}

[[noreturn]] void FailTimeout(int timeoutMs)
{
    Fail(QStringLiteral("The command channel gave no answer within %1 ms").arg(timeoutMs));
}

// Waits until the descriptor is ready for `events` or the deadline passes.
void WaitFor(int fd, short events, TClock::time_point deadline, int timeoutMs)
{
    // The remaining time is worked out anew on each round, so signals that interrupt poll do not
    // lengthen the wait.
    for (;;) {
        pollfd p{fd, events, 0};
        const int n = ::poll(&p, 1, RemainingMs(deadline));
        // An error or hang-up on the descriptor also ends the wait here; the send or recv that
        // follows reports it.
        if (n > 0)
            return;
        if (n == 0)
            FailTimeout(timeoutMs);
        if (errno != EINTR)
            Fail(QStringLiteral("The command channel failed: %1").arg(ErrnoText(errno)));
    }
}

// A connected socket of the user's own server under the name, or a raise.
TFd ConnectToServer(const QString& serverName, TClock::time_point deadline, int timeoutMs)
{
    // After the fixed prefix a valid name has only ASCII letters and digits, so no slash in it can
    // lead out of the folder.
    if (!IsValidCommandChannelName(serverName))
        Fail(QStringLiteral("Invalid command channel name \"%1\"").arg(serverName));
    // A client does not make the folder. If it is missing, no server has made its socket there.
    const QString folder = CommandChannelFolder(false);
    if (folder.isEmpty())
        throw ECommandChannelNoServer(QStringLiteral("No server runs under the name %1").arg(serverName));
    const QString path = folder + QLatin1Char('/') + serverName;
    sockaddr_un address;
    if (!FillAddress(path, address))
        Fail(QStringLiteral("The path of the command channel is too long: %1").arg(path));

    // lstat looks at the entry itself, so a symbolic link is refused below even if it leads to a
    // socket.
    struct stat st;
    if (::lstat(address.sun_path, &st) != 0) {
        // A missing server has its own exception type because CommandChannelServerPresent turns
        // that one into false and lets the others through.
        if (errno == ENOENT || errno == ENOTDIR)
            throw ECommandChannelNoServer(QStringLiteral("No server runs under the name %1").arg(serverName));
        Fail(QStringLiteral("The command channel %1 cannot be used: %2").arg(path, ErrnoText(errno)));
    }
    if (!S_ISSOCK(st.st_mode) || st.st_uid != ::geteuid())
        Fail(QStringLiteral("Refused the command channel %1: it is not a socket of this user").arg(path));

    // Non-blocking, so that connect, send and recv return at once and the waiting is done where
    // the deadline is checked.
    TFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (fd.get() < 0)
        Fail(QStringLiteral("The command channel failed: %1").arg(ErrnoText(errno)));
    for (;;) {
        if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
            break;
        const int e = errno;
        if (e == EINTR)
            continue;
        // The file can vanish after lstat, or it can be left from a server that no longer listens;
        // both mean that no server runs.
        if (e == ENOENT || e == ECONNREFUSED)
            throw ECommandChannelNoServer(QStringLiteral("No server runs under the name %1").arg(serverName));
        if (e == EAGAIN) { // the server's backlog is full: try again until the deadline
            if (RemainingMs(deadline) == 0)
                FailTimeout(timeoutMs);
            // With the backlog full no connection is under way that poll could wait for, hence the
            // short sleep between attempts.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        Fail(QStringLiteral("The command channel failed: %1").arg(ErrnoText(e)));
    }
    // The file was checked above; the process behind it is checked here.
    if (!PeerIsUser(fd.get()))
        Fail(QStringLiteral("Refused the command channel %1: its server is not run by this user").arg(path));
    // A TFd can be neither copied nor moved, so the descriptor passes to a new one built directly
    // in the caller's variable.
    return TFd(fd.take());
}

void SendAll(int fd, const QByteArray& bytes, TClock::time_point deadline, int timeoutMs)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        // Without MSG_NOSIGNAL, writing to a closed peer would raise SIGPIPE, which ends the
        // process by default. The call may also take just a part of the bytes, so `done` marks
        // where the next one starts.
        const ssize_t n = ::send(fd, bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL);
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            WaitFor(fd, POLLOUT, deadline, timeoutMs);
            continue;
        }
        Fail(QStringLiteral("The command channel closed without an answer"));
    }
}

QByteArray ReceiveExactly(int fd, int count, TClock::time_point deadline, int timeoutMs)
{
    // The whole buffer is allocated at once, so the caller checks an announced length against the
    // frame limit before asking for it.
    QByteArray out;
    out.resize(count);
    int done = 0;
    while (done < count) {
        const ssize_t n = ::recv(fd, out.data() + done, size_t(count - done), 0);
        if (n > 0) {
            done += int(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            WaitFor(fd, POLLIN, deadline, timeoutMs);
            continue;
        }
        // Reached when recv returns 0, meaning the peer closed early, and on errors other than an
        // interruption or an empty socket.
        Fail(QStringLiteral("The command channel closed without an answer"));
    }
    return out;
}

// Takes `count` bytes at `pos` of the body or raises.
QByteArray TakeBytes(const QByteArray& body, qsizetype& pos, qsizetype count)
{
    // Compared by subtraction, since pos + count could overflow for a huge count. pos must not be
    // beyond the end of the body.
    if (count < 0 || count > body.size() - pos)
        Fail(QStringLiteral("Malformed command channel frame: a length runs past its end"));
    QByteArray out = body.mid(pos, count);
    pos += count;
    return out;
}

QByteArray TakeLengthPrefixed(const QByteArray& body, qsizetype& pos)
{
    if (body.size() - pos < 4)
        Fail(QStringLiteral("Malformed command channel frame: a length runs past its end"));
    const uint32_t length = ReadBE32(body.constData() + pos);
    pos += 4;
    return TakeBytes(body, pos, qsizetype(length));  // TakeBytes checks it against what remains
}

QByteArray Framed(const QByteArray& body)
{
    // The limit applies to the body alone; the frame is 4 bytes longer. A body of 10 bytes becomes
    // 14, starting with 00 00 00 0A.
    if (body.size() > CommandChannelMaxFrame)
        Fail(QStringLiteral("A command channel frame of %1 bytes exceeds the limit of %2")
                 .arg(body.size())
                 .arg(CommandChannelMaxFrame));
    QByteArray out;
    out.reserve(body.size() + 4);
    AppendBE32(out, uint32_t(body.size()));
    out.append(body);
    return out;
}

bool IsAsciiLetterOrDigit(QChar c)
{
    // Plain ranges are used because QChar's own letter test also accepts letters outside ASCII.
    // Each accepted character takes one byte in the socket path.
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
}

} // namespace

// ---------------------------------------------------------------- names and folder

bool IsValidCommandChannelHostId(const QString& hostId)
{
    // An empty id passes both tests and gives a server name that is just the prefix.
    if (hostId.size() > CommandChannelMaxHostIdLength)
        return false;
    for (QChar c : hostId)
        if (!IsAsciiLetterOrDigit(c))
            return false;
    return true;
}

QString CommandChannelServerName(const QString& hostId)
{
    if (!IsValidCommandChannelHostId(hostId))
        Fail(QStringLiteral("Invalid host id \"%1\": up to %2 letters and digits are allowed")
                 .arg(hostId)
                 .arg(CommandChannelMaxHostIdLength));
    return QString::fromLatin1(CommandChannelNamePrefix) + hostId;
}

bool IsValidCommandChannelName(const QString& name)
{
    const QString prefix = QString::fromLatin1(CommandChannelNamePrefix);
    return name.startsWith(prefix) && IsValidCommandChannelHostId(name.mid(prefix.size()));
}

// Picks the folder by the same rule for client and server, so that both arrive at the same path.
// An empty result means that the fallback folder does not exist and `create` was false.
QString CommandChannelFolder(bool create)
{
    const QString runtime = QFile::decodeName(qgetenv("XDG_RUNTIME_DIR"));
    // An unset or relative value leads to the fallback below.
    if (runtime.startsWith(QLatin1Char('/'))) {
        QString folder = runtime;
        // "/run/user/1000//" becomes "/run/user/1000", while "/" alone is kept.
        while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
            folder.chop(1);
        return folder;
    }
    // The user id in the name keeps users who share a temporary folder apart.
    const QString folder = SpecialFolderPath(THbSpecialFolder::Temp) + QStringLiteral("/carvantis-%1").arg(::geteuid());
    const QByteArray encoded = QFile::encodeName(folder);
    struct stat st;
    if (::lstat(encoded.constData(), &st) != 0) {
        if (errno != ENOENT)
            Fail(QStringLiteral("The folder %1 of the command channel cannot be used: %2").arg(folder, ErrnoText(errno)));
        if (!create)
            return QString();
        // EEXIST means another process made the entry after the lstat above. It is not taken on
        // trust: the second lstat and the checks below judge it like one that was there before.
        if (::mkdir(encoded.constData(), 0700) != 0 && errno != EEXIST)
            Fail(QStringLiteral("The folder %1 of the command channel cannot be made: %2").arg(folder, ErrnoText(errno)));
        if (::lstat(encoded.constData(), &st) != 0)
            Fail(QStringLiteral("The folder %1 of the command channel cannot be used: %2").arg(folder, ErrnoText(errno)));
    }
    // The mode must match exactly, special bits included: 0755 and 02700 are both refused. A
    // folder just made passes the same test, since the umask may have taken bits from the mode
    // given to mkdir.
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 07777) != 0700)
        Fail(QStringLiteral("Refused the folder %1 of the command channel: it must be a folder of this user "
                            "with mode 0700, not a link")
                 .arg(folder));
    return folder;
}

// ---------------------------------------------------------------- frames

QByteArray EncodeCommandChannelRequest(const TCommandChannelRequest& request)
{
    QByteArray body;
    body.reserve(request.Data.size() + 1);
    // The data needs no length of its own because it runs to the end of the frame. Kind 2 with the
    // data "ab" is sent as 00 00 00 03 02 61 62.
    body.append(char(request.Kind));
    body.append(request.Data);
    return Framed(body);
}

QByteArray EncodeCommandChannelAnswer(const TCommandChannelAnswer& answer)
{
    // Each part is checked before its size is narrowed to 32 bits; Framed then checks the sum.
    if (answer.ResultMessage.size() > CommandChannelMaxFrame || answer.ResultData.size() > CommandChannelMaxFrame)
        Fail(QStringLiteral("A command channel answer exceeds the limit of %1 bytes").arg(CommandChannelMaxFrame));
    QByteArray body;
    // The 9 is one status byte and two 4-byte lengths, so an answer with both parts empty is 9
    // bytes long, or 13 with the frame's length.
    body.reserve(9 + answer.ResultMessage.size() + answer.ResultData.size());
    body.append(char(answer.Status));
    AppendBE32(body, uint32_t(answer.ResultMessage.size()));
    body.append(answer.ResultMessage);
    AppendBE32(body, uint32_t(answer.ResultData.size()));
    body.append(answer.ResultData);
    return Framed(body);
}

TCommandChannelRequest DecodeCommandChannelRequest(const QByteArray& body)
{
    // One byte is enough: it is the kind, and the data is then empty.
    if (body.isEmpty() || body.size() > CommandChannelMaxFrame)
        Fail(QStringLiteral("Malformed command channel request of %1 bytes").arg(body.size()));
    TCommandChannelRequest r;
    r.Kind = uint8_t(body.at(0));
    r.Data = body.mid(1);
    return r;
}

TCommandChannelAnswer DecodeCommandChannelAnswer(const QByteArray& body)
{
    if (body.isEmpty() || body.size() > CommandChannelMaxFrame)
        Fail(QStringLiteral("Malformed command channel answer of %1 bytes").arg(body.size()));
    TCommandChannelAnswer a;
    a.Status = uint8_t(body.at(0));
    // Each call moves pos past what it took. With a message of 3 bytes and data of 5, pos goes
    // from 1 to 8 to 17, and the body must be exactly 17 bytes long.
    qsizetype pos = 1;
    a.ResultMessage = TakeLengthPrefixed(body, pos);
    a.ResultData = TakeLengthPrefixed(body, pos);
    if (pos != body.size())
        Fail(QStringLiteral("Malformed command channel answer: %1 bytes after its end").arg(body.size() - pos));
    return a;
}

// ---------------------------------------------------------------- client

TCommandChannelAnswer CommandChannelCall(const QString& serverName, const TCommandChannelRequest& request,
                                         int timeoutMs)
{
    // Encoded before connecting, so a request that is too large raises without reaching the
    // server.
    const QByteArray frame = EncodeCommandChannelRequest(request);
    const auto deadline = TClock::now() + std::chrono::milliseconds(timeoutMs);
    TFd fd = ConnectToServer(serverName, deadline, timeoutMs);
    SendAll(fd.get(), frame, deadline, timeoutMs);
    const QByteArray header = ReceiveExactly(fd.get(), 4, deadline, timeoutMs);
    const uint32_t length = ReadBE32(header.constData());
    // Zero is refused because an answer has at least its status byte. The upper limit is checked
    // before the length is cast to int and a buffer of that size is made.
    if (length == 0 || length > uint32_t(CommandChannelMaxFrame))
        Fail(QStringLiteral("Malformed command channel answer of %1 bytes").arg(length));
    return DecodeCommandChannelAnswer(ReceiveExactly(fd.get(), int(length), deadline, timeoutMs));
}

bool CommandChannelServerPresent(const QString& serverName, int timeoutMs)
{
    const auto deadline = TClock::now() + std::chrono::milliseconds(timeoutMs);
    try {
        // The temporary TFd closes the connection at the end of this statement. No request is
        // sent, so the server sees the peer close and drops the connection without calling its
        // handler.
        ConnectToServer(serverName, deadline, timeoutMs);
        return true;
    } catch (const ECommandChannelNoServer&) {
        return false;
    }
}

// ---------------------------------------------------------------- presence marker

TCommandChannelPresenceMarker::~TCommandChannelPresenceMarker() { Release(); }

// False means that another holder has the lock; other failures raise. The lock belongs to the open
// file and not to its name, so a file left by a process that ended does not block the next holder.
bool TCommandChannelPresenceMarker::Acquire(const QString& lockPath)
{
    Release();
    const QByteArray encoded = QFile::encodeName(lockPath);
    // A holder removes its file when it lets go; a file opened just before
    // that is no longer the marker, so the lock is taken again on the new one.
    for (int attempt = 0; attempt < 16; ++attempt) {
        // O_NOFOLLOW makes a symbolic link fail to open. O_CLOEXEC keeps a program started from
        // this process from inheriting the descriptor and holding the lock on.
        TFd fd(::open(encoded.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
        if (fd.get() < 0)
            Fail(QStringLiteral("The presence marker %1 cannot be made: %2").arg(lockPath, ErrnoText(errno)));
        struct stat held;
        if (::fstat(fd.get(), &held) != 0 || !S_ISREG(held.st_mode) || held.st_uid != ::geteuid())
            Fail(QStringLiteral("Refused the presence marker %1: it is not a file of this user").arg(lockPath));
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
            if (errno == EWOULDBLOCK)
                return false;
            Fail(QStringLiteral("The presence marker %1 cannot be locked: %2").arg(lockPath, ErrnoText(errno)));
        }
        struct stat named;
        // Say this file is inode 10 and its old holder removed it between our open and our lock.
        // The path then names nothing, or perhaps inode 12, so the comparison fails, fd is closed
        // and the next attempt opens whatever the path names now.
        if (::lstat(encoded.constData(), &named) == 0 && named.st_dev == held.st_dev && named.st_ino == held.st_ino) {
            FFd = fd.take();
            FPath = lockPath;
            return true;
        }
    }
    Fail(QStringLiteral("The presence marker %1 keeps changing").arg(lockPath));
}

void TCommandChannelPresenceMarker::Release()
{
    // Nothing is held, so a repeated call does nothing and does not remove another holder's file.
    if (FFd < 0)
        return;
    // Removed while still locked, so no later holder's file is removed.
    ::unlink(QFile::encodeName(FPath).constData());
    ::close(FFd);
    FFd = -1;
    FPath.clear();
}

// ---------------------------------------------------------------- server connections

// One accepted connection: reads one request, hands it to the server's
// handler in an event of its own, writes the answer and closes. Deleted by
// itself (later) or by its server.
class TCommandChannelConnection : public QObject {
public:
    // Takes ownership of fd. The notifiers and the timer are children of this object and go with
    // it.
    TCommandChannelConnection(TCommandChannelServer* server, int fd, int silenceMs)
        : FServer(server), FFd(fd), FRead(new QSocketNotifier(fd, QSocketNotifier::Read, this)),
          FWrite(new QSocketNotifier(fd, QSocketNotifier::Write, this)), FSilence(new QTimer(this))
    {
        // A socket can be written to nearly all the time, so this notifier would fire without
        // pause. Write enables it when the send buffer is full.
        FWrite->setEnabled(false);
        // Restarted whenever bytes move, so it limits the silence between them and not the length
        // of the whole exchange.
        FSilence->setSingleShot(true);
        FSilence->setInterval(silenceMs);
        QObject::connect(FRead, &QSocketNotifier::activated, this, [this] { Read(); });
        QObject::connect(FWrite, &QSocketNotifier::activated, this, [this] { Write(); });
        QObject::connect(FSilence, &QTimer::timeout, this, [this] { CloseSelf(); });
        FSilence->start();
    }
    ~TCommandChannelConnection() override { Close(); }

    bool Busy() const { return FBusy; }

    // Closes the socket; the object stays until deleted.
    void Close()
    {
        if (FFd < 0)
            return;
        // The notifiers are switched off before the descriptor is closed, because the system may
        // give its number to another file at once.
        FRead->setEnabled(false);
        FWrite->setEnabled(false);
        FSilence->stop();
        ::close(FFd);
        FFd = -1;
    }

private:
    void CloseSelf()
    {
        // The order matters: Close frees the descriptor that Forget may need to resume accepting,
        // and Forget takes this object out of the server's set so that Stop does not delete it as
        // well. Deletion waits for the event loop because the caller can be a signal of this
        // object's own notifier or timer.
        Close();
        FServer->Forget(this);
        deleteLater();
    }

    void Read()
    {
        char chunk[65536];
        for (;;) {
            // Asks for no more than the current part still lacks, so header and body do not mix.
            // After 2 header bytes it wants 2 more; a body of 100000 bytes takes at least two
            // calls, 65536 and then 34464.
            const qsizetype want = FHaveLength ? FLength - FBody.size() : 4 - FHeader.size();
            const ssize_t n = ::recv(FFd, chunk, size_t(qMin<qsizetype>(want, sizeof chunk)), 0);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return;
            if (n <= 0) { // closed or failed before a whole request came
                CloseSelf();
                return;
            }
            // Also restarted for a part of the header or body, so a slow sender is kept as long as
            // it goes on sending.
            FSilence->start();
            if (!FHaveLength) {
                FHeader.append(chunk, n);
                if (FHeader.size() < 4)
                    continue;
                FLength = qsizetype(ReadBE32(FHeader.constData()));
                if (FLength == 0 || FLength > CommandChannelMaxFrame) { // refused without answer
                    CloseSelf();
                    return;
                }
                FHaveLength = true;  // the body grows as it arrives, not by the announced length
                continue;
            }
            FBody.append(chunk, n);
            if (FBody.size() == FLength) {
                // The request is complete, so further input is ignored. The timer stops too, since
                // the time the handler takes does not count as silence.
                FRead->setEnabled(false);
                FSilence->stop();
                // Queued so that the notifier's signal has returned before the handler runs, which
                // may stop or destroy the server. If this object is deleted first, the call is
                // dropped with it.
                QMetaObject::invokeMethod(this, [this] { Handle(); }, Qt::QueuedConnection);
                return;
            }
        }
    }

    void Handle()
    {
        if (FFd < 0)
            return;
        const TCommandChannelServer::THandler handler = FServer->FHandler; // the server may go inside
        TCommandChannelAnswer answer;
        bool answered = true;
        // Tells Stop, if the handler calls it, that this object is still in use and must be
        // deleted later.
        FBusy = true;
        try {
            answer = handler(DecodeCommandChannelRequest(FBody));
            // Encoded inside the try, so an answer over the limit is treated like a handler that
            // raised: the connection closes without an answer. No exception leaves into Qt's event
            // loop.
            FOut = EncodeCommandChannelAnswer(answer);
        } catch (...) {
            answered = false;
        }
        FBusy = false;
        // This test must come before CloseSelf, which uses FServer: the handler may have destroyed
        // the server.
        if (FFd < 0) // stopped meanwhile; the server has scheduled the deletion
            return;
        if (!answered) {
            CloseSelf();
            return;
        }
        FBody.clear();
        FSilence->start();
        // Tried directly, as a short answer usually fits the send buffer and needs no notifier.
        Write();
    }

    void Write()
    {
        // FSent outlasts the call, so when the notifier calls again, sending goes on where the
        // full buffer stopped it.
        while (FSent < FOut.size()) {
            const ssize_t n = ::send(FFd, FOut.constData() + FSent, size_t(FOut.size() - FSent), MSG_NOSIGNAL);
            if (n > 0) {
                FSent += n;
                FSilence->start();
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                FWrite->setEnabled(true);
                return;
            }
            break;
        }
        CloseSelf(); // answered, or the peer went
    }

    TCommandChannelServer* FServer;
    int FFd;
    QSocketNotifier* FRead;
    QSocketNotifier* FWrite;
    QTimer* FSilence;
    QByteArray FHeader;
    bool FHaveLength = false;
    qsizetype FLength = 0;
    QByteArray FBody;
    QByteArray FOut;
    qsizetype FSent = 0;
    bool FBusy = false;
};

// ---------------------------------------------------------------- server

TCommandChannelServer::TCommandChannelServer(THandler handler, QObject* parent)
    : QObject(parent), FHandler(std::move(handler))
{
}

TCommandChannelServer::~TCommandChannelServer() { Stop(); }

// Returns false when another server holds the marker for this name, and raises when the name,
// folder or socket cannot be used. A server that is already running is stopped first, even if the
// new start then fails.
bool TCommandChannelServer::Start(const QString& serverName)
{
    Stop();
    if (!IsValidCommandChannelName(serverName))
        Fail(QStringLiteral("Invalid command channel name \"%1\"").arg(serverName));
    const QString path = CommandChannelFolder(true) + QLatin1Char('/') + serverName;
    if (!FMarker.Acquire(path + QStringLiteral(".lock")))
        return false;

    // Undoes what Start has done so far and raises, so it does not return. The reason arrives as
    // finished text because closing the descriptor could change errno.
    auto failListen = [&](const QString& reason, int fd) {
        if (fd >= 0)
            ::close(fd);
        FMarker.Release();
        Fail(QStringLiteral("The command server cannot listen on %1: %2").arg(path, reason));
    };
    sockaddr_un address;
    if (!FillAddress(path, address))
        failListen(QStringLiteral("the path is too long for a local socket"), -1);
    // Holding the marker, any socket left here is a dead server's.
    struct stat st;
    // bind fails if the path exists, so a leftover socket is removed first. Anything else found
    // there is left untouched and reported.
    if (::lstat(address.sun_path, &st) == 0) {
        if (!S_ISSOCK(st.st_mode))
            failListen(QStringLiteral("something that is not a socket is in the way"), -1);
        if (::unlink(address.sun_path) != 0)
            failListen(ErrnoText(errno), -1);
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        failListen(ErrnoText(errno), -1);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        failListen(ErrnoText(errno), fd);
    // Owner-only before anyone can connect: connections wait for listen().
    if (::chmod(address.sun_path, 0600) != 0 || ::listen(fd, 64) != 0) {
        // Saved because the unlink below may overwrite errno.
        const int e = errno;
        ::unlink(address.sun_path);
        failListen(ErrnoText(e), fd);
    }
    // From here on Stop does the cleaning up; until now failListen did.
    FListenFd = fd;
    FSocketPath = path;
    FListenNotifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    QObject::connect(FListenNotifier, &QSocketNotifier::activated, this, [this] { Accept(); });
    return true;
}

void TCommandChannelServer::Stop()
{
    // The set is emptied before the walk, so the loop works on a copy that nothing called from it
    // can change.
    const std::set<TCommandChannelConnection*> connections = std::move(FConnections);
    FConnections.clear();
    for (TCommandChannelConnection* c : connections) {
        // Closed even when busy: Handle sees the closed descriptor after its handler returns and
        // leaves without touching the server.
        c->Close();
        if (c->Busy())
            c->deleteLater(); // its handler is running further up the stack
        else
            delete c;
    }
    if (FAcceptRetry)
        FAcceptRetry->stop();
    if (FListenFd >= 0) {
        // The notifier goes before the descriptor it watches is closed.
        delete FListenNotifier;
        FListenNotifier = nullptr;
        ::close(FListenFd);
        FListenFd = -1;
        ::unlink(QFile::encodeName(FSocketPath).constData());
        FSocketPath.clear();
    }
    // Released after the socket file is gone. Otherwise a new server could take the marker and
    // bind, and the unlink above would remove its socket.
    FMarker.Release();
}

void TCommandChannelServer::Accept()
{
    // Takes every waiting connection in one go; an empty queue ends the loop through EAGAIN.
    for (;;) {
        // The flags are set here because an accepted socket does not take them over from the
        // listener on Linux.
        const int fd = ::accept4(FListenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            // the listener stays readable while the queue holds the
            // connection: accepting again at once would spin
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
                PauseAccepting();
            return;
        }
        if (!PeerIsUser(fd)) { // another user's process: no answer at all
            ::close(fd);
            continue;
        }
        // The connection has no QObject parent: this set keeps track of it until it calls Forget
        // or Stop deletes it.
        FConnections.insert(new TCommandChannelConnection(this, fd, FSilenceMs));
    }
}

void TCommandChannelServer::Forget(TCommandChannelConnection* connection)
{
    FConnections.erase(connection);
    if (FAcceptRetry && FAcceptRetry->isActive()) // its descriptor is free now
        ResumeAccepting();
}

void TCommandChannelServer::PauseAccepting()
{
    // Without a notifier the server is not listening, so there is nothing to pause.
    if (!FListenNotifier)
        return;
    // Connections stay queued in the kernel meanwhile. The timer is needed besides Forget because
    // descriptors or memory may also be freed elsewhere in the process.
    FListenNotifier->setEnabled(false);
    if (!FAcceptRetry) {
        FAcceptRetry = new QTimer(this);
        FAcceptRetry->setSingleShot(true);
        FAcceptRetry->setInterval(CommandChannelAcceptRetryMs);
        QObject::connect(FAcceptRetry, &QTimer::timeout, this, [this] { ResumeAccepting(); });
    }
    FAcceptRetry->start();
}

void TCommandChannelServer::ResumeAccepting()
{
    // Forget can get here before the timer fires, and the pending retry is then no longer needed.
    // Once enabled, the notifier fires again if connections are still waiting.
    if (FAcceptRetry)
        FAcceptRetry->stop();
    if (FListenNotifier)
        FListenNotifier->setEnabled(true);
}
