#pragma once
// Database managers: answer lock requests locally (in-process, with the lock
// tables) or through the lock server, and deliver table-refresh
// notifications to registered receivers on the user-interface thread.

#include "framework/ui/lockclient/uAtoms.h"
#include "framework/ui/lockclient/uLogList.h"
#include "framework/ui/lockclient/uSocketStream.h"
#include "framework/ui/lockclient/uTables.h"
#include "platform/rtl/Variant.h"
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace lockclient {

enum TManagerStatus { sOK, sFailure };
enum TSessionInfo { siNone, siOwn, siForeign };

// A request that could not be answered because the connection failed: never
// reported as done.
constexpr int lrConnectionFailed = -1;

using TOnRefresh = std::function<void(const QString& tableName)>;
using TOnRefreshSession = std::function<void(TSessionInfo sessionInfo, const QString& tableName)>;
using TOnRefreshRecId = std::function<void(TSessionInfo sessionInfo, const QString& tableName, const Variant& rec)>;
using TChannelReadEvent = std::function<void(TChannel* channel)>;

// A receiver is identified by its address; the manager never dereferences it.
using TReceiver = const void*;

class TRefreshEvent {
public:
    TRefreshEvent(TReceiver receiver, TOnRefresh h) : Receiver(receiver), FOnRefresh(std::move(h)) {}
    TRefreshEvent(TReceiver receiver, TOnRefreshSession h) : Receiver(receiver), FOnRefreshSession(std::move(h)) {}
    TRefreshEvent(TReceiver receiver, TOnRefreshRecId h) : Receiver(receiver), FOnRefreshSessionRecId(std::move(h)) {}
    void Execute(TSessionInfo session, const QString& table, const Variant& recId) const;
    TReceiver Receiver;

private:
    TOnRefresh FOnRefresh;
    TOnRefreshSession FOnRefreshSession;
    TOnRefreshRecId FOnRefreshSessionRecId;
};

// Owns its entries.
class TRefreshList {
public:
    int Count() const { return int(FItems.size()); }
    int AddEvent(TReceiver receiver, TOnRefresh h);
    int AddEvent(TReceiver receiver, TOnRefreshSession h);
    int AddEvent(TReceiver receiver, TOnRefreshRecId h);
    void DeleteEvent(TReceiver receiver);
    int IndexOf(TReceiver receiver) const;
    const TRefreshEvent& Items(int index) const;

private:
    std::vector<TRefreshEvent> FItems;
};

// Owns its open atoms: removing one frees it.
class TCustomDBManager {
public:
    TCustomDBManager() = default;
    virtual ~TCustomDBManager();
    TCustomDBManager(const TCustomDBManager&) = delete;
    TCustomDBManager& operator=(const TCustomDBManager&) = delete;

    virtual TManagerStatus GetStatus() = 0;
    TManagerStatus Status() { return GetStatus(); }
    virtual void RefreshTable(TReceiver sender, const QString& tableName);
    virtual void ServerConnect() {}
    virtual void ServerDisconnect() {}
    virtual void CloseAtom(TAtom* atom) = 0;
    virtual int RollbackAtom(TAtom* atom, TUser& lockUser) = 0;
    virtual int CommitAtom(TAtom* atom, TUser& lockUser) = 0;
    virtual int LockTable(const QString& table, const TUser& user, TUser& lockUser) = 0;
    virtual int UnlockTable(const QString& table, const TUser& user) = 0;
    virtual int LockRecord(const QString& table, int recId, const TUser& user, bool share, TUser& lockUser) = 0;
    virtual int UnlockRecord(const QString& table, int recId, const TUser& user, bool share) = 0;
    virtual int DeleteRecord(const QString& table, int recId, const TUser& user, TUser& lockUser) = 0;
    virtual int UndeleteRecord(const QString& table, int recId, const TUser& user, TUser& lockUser) = 0;
    virtual int LoginUser(const TUser& user) = 0;
    virtual int LogoutUser() = 0;
    virtual bool IsUserLoggedIn(const QString& login) = 0;
    virtual bool GetVersion(QString& system, quint16& major, quint16& minor, quint16& release, quint16& build) = 0;

    // A new client atom for a copy of `user`, owned by this manager.
    TAtom* StartAtom(const TUser& user);
    int Count() const { return int(FAtoms.size()); }
    TAtom* Items(int index) const;
    int IndexOfAtom(const TAtom* atom) const;

    int AddCustomReceiver(TReceiver receiver, TOnRefresh h);
    int AddCustomReceiver(TReceiver receiver, TOnRefreshSession h);
    int AddCustomReceiver(TReceiver receiver, TOnRefreshRecId h);
    void DeleteCustomReceiver(TReceiver receiver);
    void RefreshTableLocal(TReceiver sender, TSessionInfo session, const QString& tableName);
    void RefreshTableLocal(TReceiver sender, TSessionInfo session, const QString& tableName, const Variant& recId);

    TOnRefreshRecId OnRefreshTable;

protected:
    // Removes and frees the atom; false when it is not this manager's.
    bool RemoveAtom(TAtom* atom);
    // Raises "Atom does not exist." for an atom that is not this manager's.
    void CheckAtom(const TAtom* atom) const;

private:
    template <class H>
    int AddReceiver(TReceiver receiver, H h);
    std::vector<std::unique_ptr<TAtom>> FAtoms;
    std::recursive_mutex FCustomReceivers;
    TRefreshList FRefreshList;
};

// Decides every request in-process with the lock tables (one workstation).
class TLocalDBManager : public TCustomDBManager {
public:
    TManagerStatus GetStatus() override { return sOK; }
    void CloseAtom(TAtom* atom) override;
    int RollbackAtom(TAtom* atom, TUser& lockUser) override;
    int CommitAtom(TAtom* atom, TUser& lockUser) override;
    int LockTable(const QString& table, const TUser& user, TUser& lockUser) override;
    int UnlockTable(const QString& table, const TUser& user) override;
    int LockRecord(const QString& table, int recId, const TUser& user, bool share, TUser& lockUser) override;
    int UnlockRecord(const QString& table, int recId, const TUser& user, bool share) override;
    int DeleteRecord(const QString& table, int recId, const TUser& user, TUser& lockUser) override;
    int UndeleteRecord(const QString& table, int recId, const TUser& user, TUser& lockUser) override;
    int LoginUser(const TUser& user) override;
    int LogoutUser() override;
    bool IsUserLoggedIn(const QString& login) override;
    bool GetVersion(QString& system, quint16& major, quint16& minor, quint16& release, quint16& build) override;

    TClientTables& GetLockData() { return fTables; }
    bool UserLoggedIn = false;
    TUser User;

private:
    int Apply(TAtomAction action, const TAtomRecord& r, const TUser& user, TUser& lockUser);
    TTable& TableFor(const QString& name);
    TClientTables fTables;
};

class TWaitForNotificationThread;
using TNotificationHandler = std::function<void(TWaitForNotificationThread* thread, TChannel* channel)>;

// Watches one notification channel and runs its handler on the
// user-interface thread for every frame that arrives. Owned by its manager.
class TWaitForNotificationThread {
public:
    TWaitForNotificationThread(TSocketStream* stream, qint64 channelId, TNotificationHandler onData);
    ~TWaitForNotificationThread();
    // Stops the watch without waiting for its next look at the channel.
    void Terminate();
    void WaitFor();
    TSocketStream* SocketStream() const { return fSocketStream; }

private:
    void Execute();
    void HandleException(std::exception_ptr e);
    qint64 fChannelId;
    TNotificationHandler fOnData;
    TSocketStream* fSocketStream;
    std::atomic<bool> FTerminated{false};
    std::thread FThread;
};

// Answers through the lock server.
class TNetworkDBManager : public TCustomDBManager {
public:
    // Connects at once; raises ESocketError when there is no server. Every
    // connection it makes waits readTimeout ms at most for a reply.
    TNetworkDBManager(int port, const QString& hostName, std::function<void()> onConnectionLost,
                      int readTimeout = DefaultLockReadTimeout);
    ~TNetworkDBManager() override;

    TManagerStatus GetStatus() override;
    void RefreshTable(TReceiver sender, const QString& tableName) override;
    void ServerConnect() override;
    void ServerDisconnect() override;
    void CloseAtom(TAtom* atom) override;
    int RollbackAtom(TAtom* atom, TUser& lockUser) override;
    int CommitAtom(TAtom* atom, TUser& lockUser) override;
    int LockTable(const QString& table, const TUser& user, TUser& lockUser) override;
    int UnlockTable(const QString& table, const TUser& user) override;
    int LockRecord(const QString& table, int recId, const TUser& user, bool share, TUser& lockUser) override;
    int UnlockRecord(const QString& table, int recId, const TUser& user, bool share) override;
    int DeleteRecord(const QString& table, int recId, const TUser& user, TUser& lockUser) override;
    int UndeleteRecord(const QString& table, int recId, const TUser& user, TUser& lockUser) override;
    int LoginUser(const TUser& user) override;
    int LogoutUser() override;
    bool IsUserLoggedIn(const QString& login) override;
    bool GetVersion(QString& system, quint16& major, quint16& minor, quint16& release, quint16& build) override;

    bool GetServerParameters(int& port, bool& verbose, int& maxConnections);
    bool SetServerParameters(int port, bool verbose, int maxConnections);
    bool GetUpTime(double& upTime);
    int RegisterAsMonitor(TClientTables& tables, TUsers& users, TLogList& logs, TChannelReadEvent onNotify);
    void DoRefreshTables();

    // The connection, or nullptr while disconnected.
    TSocketStream* Stream() const { return fStream.get(); }
    int ReadTimeout() const { return FReadTimeout; }
    // For the connection and every later one.
    void SetReadTimeout(int ms);
    // How often ServerConnect was tried in this process (for diagnostics).
    static int ConnectAttempts();

private:
    void Disconnect();
    bool Healthy() const;
    // Opens a request channel, lets `write` fill it, sends, lets `read` take
    // the reply and closes the channel. False when the connection failed.
    bool Request(quint8 code, const std::function<void(TChannel*)>& write, const std::function<void(TChannel*)>& read);
    int LockRequest(quint8 code, const std::function<void(TChannel*)>& write, bool readsUser, TUser& lockUser);
    void ReadRefreshNotification(TChannel* channel);

    std::function<void()> FConnectionLostEvent;
    QString FHostName;
    std::unique_ptr<TSocketStream> fStream;
    std::unique_ptr<TWaitForNotificationThread> fRefreshThread;
    std::unique_ptr<TWaitForNotificationThread> fMonitorThread;
    TChannelReadEvent fOnMonitorNotify;
    int FPort;
    int FReadTimeout = DefaultLockReadTimeout;
};

// Bound on counts the server announces (tables, users, logs, records).
constexpr int MaxAnnouncedCount = 1000000;

} // namespace lockclient
