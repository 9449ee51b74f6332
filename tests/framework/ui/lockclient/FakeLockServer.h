#pragma once
// A lock server for the tests: speaks the lock-server protocol on 127.0.0.1
// (a free port), decides with the lock tables' own rules, records what it is
// asked, and can misbehave on demand. It stops by itself after a minute.

#include "framework/ui/lockclient/uDBMan.h"
#include <QByteArray>
#include <QStringList>
#include <atomic>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

class FakeLockServer {
public:
    // port 0: a free one.
    explicit FakeLockServer(int port = 0);
    ~FakeLockServer();

    int Port() const { return FPort; }
    // Stops listening and drops every client.
    void Stop();
    // Drops every client connection and the locks they held; keeps listening.
    void DropClients();
    // Sends a table-refresh notification (channel 2) to every client.
    void NotifyRefresh(const QStringList& tables);
    // Sends raw bytes to every client.
    void SendRaw(const QByteArray& bytes);
    int ClientCount();
    // Requests received so far (request codes; 201 included).
    std::vector<int> Requests();
    QStringList LockedTables();

    // Replies go out in frames of one byte each, all in one send.
    std::atomic<bool> SplitReplies{false};
    // Requests get no reply at all.
    std::atomic<bool> Silent{false};
    // Status answered to a table-changed request.
    std::atomic<int> TableChangedStatus{0};
    // When set (before a client connects), the reply to a monitor's
    // registration instead of the server's own tables.
    QByteArray MonitorReply;

private:
    struct Client {
        int fd;
        QByteArray in;
        QByteArray out;
    };
    void Run();
    void HandleFrame(Client& c, qint64 channel, const QByteArray& payload);
    void Queue(Client& c, qint64 channel, const QByteArray& payload);
    void CloseClient(size_t i);

    int FListen = -1;
    int FPort = 0;
    int FWake[2] = {-1, -1};
    std::atomic<bool> FStop{false};
    std::thread FThread;
    std::mutex FLock; // clients, brain, records
    std::vector<Client> FClients;
    lockclient::TLocalDBManager FBrain;
    std::map<qint64, lockclient::TAtom*> FAtoms;
    qint64 FNextChannel = 100;
    qint64 FNextAtom = 1;
    std::vector<int> FRequests;
    QStringList FLockedTables;
};
