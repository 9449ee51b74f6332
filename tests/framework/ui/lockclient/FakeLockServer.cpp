/*
 * Runs a small lock server on a loopback socket, driven by one background thread. Run polls the
 * sockets, gathers bytes per client, cuts them into frames of a 12-byte header and a payload, and
 * passes them to HandleFrame, which decodes with Reader, asks the shared FBrain and encodes the
 * answer with Writer. Queue and the notification methods merely append to a client's out buffer;
 * Run does the sending. FLock keeps the test's thread and the server thread apart when they touch
 * the clients, and Run lets go of it while it waits in poll.
 */
#include "FakeLockServer.h"
#include "framework/ui/lockclient/uChannels.h"
#include "platform/rtl/AnsiCodePage.h"
#include <QtEndian>
#include <arpa/inet.h>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace lockclient;

namespace {

// Reads the typed values of a request payload.
struct Reader {
    // Held by reference, so the payload must outlive the reader.
    const QByteArray& d;
    int pos = 0;
    bool ok = true;
    // A failure is sticky: once ok is false, later reads give zero or empty values and pos stays
    // put, so a caller may read a whole request and check ok once at the end.
    bool Need(int n)
    {
        if (pos + n > d.size())
            ok = false;
        return ok;
    }
    quint8 Byte() { return Need(1) ? quint8(d[pos++]) : 0; }
    bool Bool() { return Byte() != 0; }
    qint32 Int()
    {
        if (!Need(4))
            return 0;
        const qint32 v = qFromLittleEndian<qint32>(d.constData() + pos);
        pos += 4;
        return v;
    }
    qint64 Int64()
    {
        if (!Need(8))
            return 0;
        const qint64 v = qFromLittleEndian<qint64>(d.constData() + pos);
        pos += 8;
        return v;
    }
    // A string is a 4-byte length and then that many ANSI bytes. A zero or negative length gives
    // an empty string and leaves ok as it was.
    QString Str()
    {
        const qint32 n = Int();
        if (n <= 0 || !Need(n))
            return QString();
        const QString s = AnsiToString(d.mid(pos, n));
        pos += n;
        return s;
    }
    TUser User()
    {
        TUser u;
        u.Login = Str();
        u.Machine = Str();
        u.FirstName = Str();
        u.LastName = Str();
        return u;
    }
};

// Builds a payload in the same little-endian layout that Reader takes apart; a change to one needs
// the same change in the other.
struct Writer {
    QByteArray d;
    void Byte(quint8 v) { d.append(char(v)); }
    void Bool(bool v) { Byte(v ? 1 : 0); }
    void Int(qint32 v)
    {
        char b[4];
        qToLittleEndian(v, b);
        d.append(b, 4);
    }
    void Int64(qint64 v)
    {
        char b[8];
        qToLittleEndian(v, b);
        d.append(b, 8);
    }
    // Floating-point values travel as 10-byte extended numbers, not as 8-byte doubles.
    void Float(double v)
    {
        unsigned char b[10];
        DoubleToExtended(v, b);
        d.append(reinterpret_cast<char*>(b), 10);
    }
    void Str(const QString& s)
    {
        const QByteArray b = StringToAnsi(s);
        // The length counts encoded bytes rather than QString characters, so the encoding has to
        // come first.
        Int(qint32(b.size()));
        d.append(b);
    }
    void User(const TUser& u)
    {
        Str(u.Login);
        Str(u.Machine);
        Str(u.FirstName);
        Str(u.LastName);
    }
};

// The header is the channel in 8 bytes and the payload length in 4, both little-endian. A 5-byte
// payload thus makes a 17-byte frame, and the length field says 5, not 17.
QByteArray Frame(qint64 channel, const QByteArray& payload)
{
    QByteArray f(12, 0);
    qToLittleEndian(channel, f.data());
    qToLittleEndian(qint32(payload.size()), f.data() + 8);
    return f + payload;
}

} // namespace

// If bind or listen fails, FPort stays 0 and no thread starts; callers detect this through Port().
FakeLockServer::FakeLockServer(int port)
{
    FListen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    setsockopt(FListen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(quint16(port));
    if (::bind(FListen, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(FListen, 16) != 0) {
        ::close(FListen);
        FListen = -1;
        return;
    }
    // With port 0 the system picks the port during bind, so the real number has to be read back
    // from the socket.
    socklen_t len = sizeof a;
    getsockname(FListen, reinterpret_cast<sockaddr*>(&a), &len);
    FPort = ntohs(a.sin_port);
    // Non-blocking at both ends: Run drains the pipe until read fails, and a full pipe must not
    // hold up a writer. Without the pipe the server still works, because poll skips negative
    // descriptors and times out after 20 ms.
    if (::pipe2(FWake, O_CLOEXEC | O_NONBLOCK) != 0)
        FWake[0] = FWake[1] = -1;
    // Started last, since Run uses the listening socket and the pipe at once.
    FThread = std::thread([this] { Run(); });
}

FakeLockServer::~FakeLockServer()
{
    FStop = true;
    if (FWake[1] >= 0)
        (void)!::write(FWake[1], "x", 1);
    // After the join no other server code runs, so the clients can be closed without FLock, and
    // the pipe can be closed without Run still reading from it.
    if (FThread.joinable())
        FThread.join();
    for (size_t i = FClients.size(); i-- > 0;)
        CloseClient(i);
    if (FListen >= 0)
        ::close(FListen);
    for (int fd : FWake)
        if (fd >= 0)
            ::close(fd);
}

void FakeLockServer::Stop()
{
    std::lock_guard lock(FLock);
    if (FListen >= 0) {
        // The poll of the server thread keeps a closed socket alive for a
        // moment: shut it down first so no connection is accepted any more.
        ::shutdown(FListen, SHUT_RDWR);
        ::close(FListen);
        // The value -1 tells Run to stop accepting and keeps the destructor from closing the
        // descriptor a second time. The thread itself goes on running.
        FListen = -1;
    }
    // Goes from the last client to the first because CloseClient erases the element.
    for (size_t i = FClients.size(); i-- > 0;)
        CloseClient(i);
}

void FakeLockServer::DropClients()
{
    std::lock_guard lock(FLock);
    // A server that loses its clients loses their locks with them.
    FBrain.GetLockData().Clear();
    for (size_t i = FClients.size(); i-- > 0;)
        CloseClient(i);
}

// The caller holds FLock, or the thread has already ended. Erasing moves later clients down one
// place, so references and indexes from i onwards are stale afterwards.
void FakeLockServer::CloseClient(size_t i)
{
    ::shutdown(FClients[i].fd, SHUT_RDWR);
    ::close(FClients[i].fd);
    FClients.erase(FClients.begin() + long(i));
}

int FakeLockServer::ClientCount()
{
    std::lock_guard lock(FLock);
    return int(FClients.size());
}

std::vector<int> FakeLockServer::Requests()
{
    std::lock_guard lock(FLock);
    return FRequests;
}

QStringList FakeLockServer::LockedTables()
{
    std::lock_guard lock(FLock);
    return FLockedTables;
}

// The payload is a count followed by the names: for "A" and an empty name it is 4 + 5 + 4 = 13
// bytes. These frames go out whole even when SplitReplies is set.
void FakeLockServer::NotifyRefresh(const QStringList& tables)
{
    Writer w;
    w.Int(qint32(tables.size()));
    for (const QString& t : tables)
        w.Str(t);
    std::lock_guard lock(FLock);
    for (Client& c : FClients)
        c.out += Frame(2, w.d);
    // Wakes the poll, which was set up before this output existed and may not be watching for
    // POLLOUT.
    if (FWake[1] >= 0)
        (void)!::write(FWake[1], "x", 1);
}

// Adds no header, so a test can send a malformed frame.
void FakeLockServer::SendRaw(const QByteArray& bytes)
{
    std::lock_guard lock(FLock);
    for (Client& c : FClients)
        c.out += bytes;
    if (FWake[1] >= 0)
        (void)!::write(FWake[1], "x", 1);
}

void FakeLockServer::Queue(Client& c, qint64 channel, const QByteArray& payload)
{
    if (SplitReplies.load()) {
        // A 5-byte payload becomes five frames of 13 bytes, 65 bytes in total. An empty payload
        // produces no frame here.
        for (char b : payload)
            c.out += Frame(channel, QByteArray(1, b));
    } else {
        c.out += Frame(channel, payload);
    }
}

void FakeLockServer::Run()
{
    // The deadline ends the thread even if the owner never gets to the destructor.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!FStop.load() && std::chrono::steady_clock::now() < deadline) {
        std::vector<pollfd> fds;
        {
            // Slot 0 is the listener and slot 1 the wake pipe; the code after the poll relies on
            // this order. POLLOUT is requested just for clients with pending output, as an idle
            // writable socket would make poll return at once and spin the loop.
            std::lock_guard lock(FLock);
            fds.push_back({FListen, POLLIN, 0});
            fds.push_back({FWake[0], POLLIN, 0});
            for (Client& c : FClients)
                fds.push_back({c.fd, short(POLLIN | (c.out.isEmpty() ? 0 : POLLOUT)), 0});
        }
        ::poll(fds.data(), fds.size(), 20);
        if (fds[1].revents & POLLIN) {
            char buf[64];
            while (::read(FWake[0], buf, sizeof buf) > 0) {
            }
        }
        std::lock_guard lock(FLock);
        // Stop may have closed the listener while the lock was free, so the polled descriptor must
        // still be the current one.
        if (FListen >= 0 && fds[0].fd == FListen && (fds[0].revents & POLLIN)) {
            const int fd = ::accept4(FListen, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (fd >= 0)
                FClients.push_back({fd, {}, {}});
        }
        // Tries each client instead of using its poll result, because the list may have changed
        // during the poll and the slots need not match any more. The sockets do not block, so a
        // client with nothing to say costs one call.
        for (size_t i = 0; i < FClients.size(); ++i) {
            Client& c = FClients[i];
            char buf[65536];
            const ssize_t k = ::recv(c.fd, buf, sizeof buf, MSG_DONTWAIT);
            if (k == 0 || (k < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) {
                // Stepping back makes the loop visit the client that moved into this place. At i =
                // 0 the unsigned index wraps round and ++i brings it back to 0.
                CloseClient(i--);
                continue;
            }
            if (k > 0)
                c.in.append(buf, int(k));
            // One read may hold several frames or part of one. An incomplete frame stays in c.in
            // until more bytes arrive.
            while (c.in.size() >= 12) {
                const qint64 ch = qFromLittleEndian<qint64>(c.in.constData());
                const qint32 len = qFromLittleEndian<qint32>(c.in.constData() + 8);
                if (len < 0 || c.in.size() - 12 < len)
                    break;
                const QByteArray payload = c.in.mid(12, len);
                c.in.remove(0, 12 + len);
                // HandleFrame may append to other clients' output but must not add or remove
                // clients, or the reference c would dangle.
                HandleFrame(c, ch, payload);
            }
            if (!c.out.isEmpty()) {
                // A send can be partial, so just the accepted bytes are removed and the rest waits
                // for the next pass. MSG_NOSIGNAL keeps a vanished peer from ending the test
                // process with SIGPIPE.
                const ssize_t s = ::send(c.fd, c.out.constData(), size_t(c.out.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
                if (s > 0)
                    c.out.remove(0, s);
            }
        }
    }
}

// Runs with FLock held by Run. One frame is taken as one complete request whose first byte is the
// code; the fields must be read in exactly the order they were sent.
void FakeLockServer::HandleFrame(Client& c, qint64 channel, const QByteArray& payload)
{
    Reader r{payload};
    const quint8 code = r.Byte();
    // Recorded before the Silent check, so Requests() also shows requests that got no answer.
    FRequests.push_back(code);
    if (Silent.load())
        return;
    Writer w;
    TUser holder;
    // Channel 1 hands out channel numbers, from 100 upwards. Requests on other channels are
    // answered on the channel they came in on.
    if (channel == 1) {
        if (code == 201) {
            w.Int64(FNextChannel++);
            Queue(c, 1, w.d);
        }
        return;
    }
    switch (code) {
    case 1:
        w.Str(QStringLiteral("FakeLock"));
        w.Int(3); w.Int(1); w.Int(4); w.Int(1);
        break;
    case 2:
        w.Float(12.5);
        break;
    case 11: {
        const QString table = r.Str();
        w.Int(TableChangedStatus.load());
        Writer n;
        n.Int(1);
        n.Str(table);
        // The sender is left out; the others are told whatever status the sender gets.
        for (Client& other : FClients)
            if (&other != &c)
                other.out += Frame(2, n.d);
        break;
    }
    case 12:
        w.Int(0);
        break;
    case 21: case 22: case 25: case 26: {
        const QString table = r.Str();
        const int id = r.Int();
        const TUser user = r.User();
        // Just the two lock codes carry the shared flag; reading it for the delete codes would run
        // past their fields.
        const bool shared = (code == 21 || code == 22) ? r.Bool() : false;
        int result = 0;
        if (code == 21) result = FBrain.LockRecord(table, id, user, shared, holder);
        if (code == 22) result = FBrain.UnlockRecord(table, id, user, shared);
        if (code == 25) result = FBrain.DeleteRecord(table, id, user, holder);
        if (code == 26) result = FBrain.UndeleteRecord(table, id, user, holder);
        // Unlocking replies with the result alone; the other three put the holder before it.
        if (code != 22)
            w.User(holder);
        w.Int(result);
        if (code == 21 && result == 0)
            FLockedTables << table;
        break;
    }
    case 23: case 24: {
        const QString table = r.Str();
        const TUser user = r.User();
        if (code == 23) {
            const int result = FBrain.LockTable(table, user, holder);
            w.User(holder);
            w.Int(result);
        } else {
            w.Int(FBrain.UnlockTable(table, user));
        }
        break;
    }
    case 41: {
        const TUser user = r.User();
        const int count = r.Int();
        TAtom* atom = FBrain.StartAtom(user);
        // Stops at the first short read, so a huge count in a small payload ends quickly. The atom
        // is still registered, but the reply's status is then 1.
        for (int i = 0; i < count && r.ok; ++i) {
            const quint8 kind = r.Byte();
            const QString table = r.Str();
            const int id = r.Int();
            // Kinds 1 and 2 have a shared byte after the id. Kind 3 deletes and any other kind
            // undeletes, both without that byte.
            if (kind == 1 || kind == 2) {
                const bool shared = r.Bool();
                kind == 1 ? atom->LockRecord(table, id, shared) : atom->UnlockRecord(table, id, shared);
            } else {
                kind == 3 ? atom->DeleteRecord(table, id) : atom->UndeleteRecord(table, id);
            }
        }
        const qint64 id = FNextAtom++;
        FAtoms[id] = atom;
        w.Int64(id);
        w.Int(r.ok ? 0 : 1);
        break;
    }
    case 42: case 43: {
        const qint64 id = r.Int64();
        // An unknown id answers 2. After another non-zero result the atom stays in FAtoms, so the
        // client can still refer to it.
        int result = 2;
        auto it = FAtoms.find(id);
        if (it != FAtoms.end()) {
            result = code == 42 ? FBrain.CommitAtom(it->second, holder) : FBrain.RollbackAtom(it->second, holder);
            if (result == 0)
                FAtoms.erase(it); // the brain freed it
        }
        w.User(holder);
        w.Int(result);
        break;
    }
    case 44: {
        auto it = FAtoms.find(r.Int64());
        if (it != FAtoms.end()) {
            FBrain.CloseAtom(it->second);
            FAtoms.erase(it);
        }
        w.Int(0);
        break;
    }
    case 51:
        FBrain.LoginUser(r.User());
        w.Int(0);
        break;
    case 52:
        // One code serves two requests: with bytes left after the code it asks whether that login
        // is logged in, and with none it logs out.
        if (r.pos < payload.size())
            w.Bool(FBrain.IsUserLoggedIn(r.Str()));
        else
            w.Int(FBrain.LogoutUser());
        break;
    case 61: {
        // The bytes replace the whole payload unchecked, which lets a test supply a damaged
        // snapshot.
        if (!MonitorReply.isEmpty()) {
            w.d = MonitorReply;
            break;
        }
        TClientTables& tables = FBrain.GetLockData();
        w.Int(tables.Count());
        // The number of users stands here, ahead of the tables, but the user itself follows after
        // them. Likewise both record counts of a table come before its records.
        w.Int(FBrain.UserLoggedIn ? 1 : 0);
        for (int t = 0; t < tables.Count(); ++t) {
            const TTable& table = tables.Items(t);
            w.Str(table.Name());
            w.Bool(table.Lock());
            w.User(table.LockUser());
            w.Int(table.Locked().Count());
            w.Int(table.Deleted().Count());
            for (int i = 0; i < table.Locked().Count(); ++i) {
                const TLockRecord& l = table.Locked().Items(i);
                w.Int(l.Id());
                w.Int(l.Count());
                w.User(l.User());
                w.Bool(l.Share());
            }
            for (int i = 0; i < table.Deleted().Count(); ++i) {
                w.Int(table.Deleted().Items(i).Id());
                w.User(table.Deleted().Items(i).User());
            }
        }
        if (FBrain.UserLoggedIn)
            w.User(FBrain.User);
        w.Int(1);
        w.Str(QStringLiteral("main"));
        w.Str(QStringLiteral("started\r\nlistening"));
        break;
    }
    case 71:
        w.Int(FPort);
        w.Bool(true);
        w.Int(64);
        break;
    case 72:
        // Acknowledges without reading or applying the new parameters.
        w.Bool(true);
        break;
    default:
        // Leaves before Queue, so an unknown code gets no reply at all.
        return;
    }
    Queue(c, channel, w.d);
}
