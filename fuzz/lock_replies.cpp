// Replies of a lock server to the notepads' lock client. The harness is the
// server on 127.0.0.1, answering as a server does, each request once it has
// come: the input is the list of its replies (a 16-bit little-endian length
// and that many bytes each, raw bytes of the connection: frames of any
// channel, notifications included), one sent for each frame the client
// sends. After the last reply, or when the client sends nothing for a few
// milliseconds (it waits for bytes that are not coming), the server closes
// the connection. The client meanwhile runs every request it has, as the
// notepads and the monitor do.
#include "FuzzSupport.h"
#include "framework/ui/lockclient/uDBMan.h"
#include "framework/ui/lockclient/uLogList.h"
#include "framework/ui/lockclient/uTables.h"
#include <QCoreApplication>
#include <QtEndian>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace lockclient;

namespace {

int gListen = -1;
int gPort = 0;

void Listen()
{
    gListen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (gListen < 0 || ::bind(gListen, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(gListen, 4) != 0 ||
        ::getsockname(gListen, reinterpret_cast<sockaddr*>(&a), &len) != 0)
        fuzz::Finding("no port to listen on", __FILE__, __LINE__);
    gPort = ntohs(a.sin_port);
}

std::vector<QByteArray> Replies(const QByteArray& bytes)
{
    std::vector<QByteArray> replies;
    qsizetype pos = 0;
    while (pos + 2 <= bytes.size()) {
        const int len = uint8_t(bytes[pos]) | uint8_t(bytes[pos + 1]) << 8;
        pos += 2;
        replies.push_back(bytes.mid(pos, len));
        pos += len;
    }
    return replies;
}

// Waits up to `ms` for one whole frame of the client; false when none came
// (or the client is gone).
bool ClientFrame(int fd, QByteArray& in, int ms)
{
    for (;;) {
        if (in.size() >= 12) {
            const qint32 len = qFromLittleEndian<qint32>(in.constData() + 8);
            if (len >= 0 && in.size() >= 12 + len) {
                in.remove(0, 12 + len);
                return true;
            }
        }
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, ms) != 1)
            return false;
        char buf[4096];
        const ssize_t k = ::recv(fd, buf, sizeof buf, 0);
        if (k <= 0)
            return false;
        in.append(buf, k);
    }
}

void Serve(const std::vector<QByteArray>& replies)
{
    pollfd p{gListen, POLLIN, 0};
    if (::poll(&p, 1, 5000) != 1)
        return;
    const int fd = ::accept4(gListen, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0)
        return;
    // the first request comes once the client has started its threads; the
    // others follow at once unless the client waits for bytes
    QByteArray in;
    int wait = 2000;
    for (const QByteArray& reply : replies) {
        if (!ClientFrame(fd, in, wait))
            break;
        wait = 5;
        if (::send(fd, reply.constData(), size_t(reply.size()), MSG_NOSIGNAL) < 0)
            break;
    }
    ::shutdown(fd, SHUT_WR);
    // until the client lets go
    while (ClientFrame(fd, in, 2000)) {
    }
    ::close(fd);
}

void Client()
{
    TNetworkDBManager m(gPort, QStringLiteral("127.0.0.1"), nullptr, 1000);
    const TUser user{QStringLiteral("jan"), QStringLiteral("stacja"), QStringLiteral("Jan"), QStringLiteral("Kowalski")};
    const QString table = QStringLiteral("NOTATNIK");
    TUser holder;
    const auto events = [] { QCoreApplication::processEvents(); };
    m.LoginUser(user);
    QString system;
    quint16 major = 0, minor = 0, release = 0, build = 0;
    m.GetVersion(system, major, minor, release, build);
    m.IsUserLoggedIn(user.Login);
    m.LockTable(table, user, holder);
    events();
    m.LockRecord(table, 7, user, true, holder);
    m.UnlockRecord(table, 7, user, true);
    m.DeleteRecord(table, 8, user, holder);
    m.UndeleteRecord(table, 8, user, holder);
    m.UnlockTable(table, user);
    events();
    int port = 0, max = 0;
    bool verbose = false;
    m.GetServerParameters(port, verbose, max);
    double up = 0;
    m.GetUpTime(up);
    m.DoRefreshTables();
    TClientTables tables;
    TUsers users;
    TLogList logs;
    m.RegisterAsMonitor(tables, users, logs, [](TChannel* c) { (void)c->ReadInteger(); });
    events();
    TAtom* atom = m.StartAtom(user);
    atom->LockRecord(table, 9, false);
    atom->DeleteRecord(table, 10);
    m.CommitAtom(atom, holder);
    events();
    m.LogoutUser();
    events();
}

} // namespace

CARV_FUZZ_TARGET(Listen())
{
    const std::vector<QByteArray> replies = Replies(bytes);
    std::thread server([&] { Serve(replies); });
    struct TJoin {
        std::thread& T;
        ~TJoin() { T.join(); }
    } join{server};
    Client();
    QCoreApplication::processEvents();
}
