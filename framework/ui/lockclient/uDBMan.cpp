/*
 * Implements record and table locking for a client in two forms: a local manager that keeps the
 * lock tables in its own memory, and a network manager that sends each operation to the lock
 * server on a channel of its own. Both share the base class, which owns the atoms (groups of lock
 * actions committed or rolled back together) and tells registered receivers when a table changed.
 * In the network form a background thread watches a fixed channel for change notices and has them
 * handled on the main thread. Network failures mostly come back as result codes, because channel
 * reads do not raise.
 */
#include "framework/ui/lockclient/uDBMan.h"
#include "framework/ui/lockclient/LockMainThread.h"
#include <QThread>
#include <atomic>

namespace lockclient {

namespace {
const char* const SAtomDoesNotExist = "Atom does not exist.";
const char* const SRegisterAtomError = "Error while registering atom.";
const char* const SRefreshTablesError = "Wystąpił błąd: %d podczas odświeżania tabel.";
// Shared by all managers of the process, hence atomic.
std::atomic<int> gConnectAttempts{0};

// The first byte of each request. The numbers are part of the protocol, so changing one breaks the
// exchange with the server.
enum : quint8 {
    rqVersion = 1, rqUpTime = 2, rqTableChanged = 11, rqChangedTables = 12,
    rqLockRecord = 21, rqUnlockRecord = 22, rqLockTable = 23, rqUnlockTable = 24,
    rqDeleteRecord = 25, rqUndeleteRecord = 26,
    rqRegisterAtom = 41, rqCommitAtom = 42, rqRollbackAtom = 43, rqCloseAtom = 44,
    rqLogin = 51, rqLogout = 52, rqRegisterMonitor = 61, rqGetParams = 71, rqSetParams = 72,
};
} // namespace

// ---------------------------------------------------------------- receivers

void TRefreshEvent::Execute(TSessionInfo session, const QString& table, const Variant& recId) const
{
    // At most one handler runs, the one that takes the most detail first; the simpler forms just
    // drop the session or the record id.
    if (FOnRefreshSessionRecId)
        FOnRefreshSessionRecId(session, table, recId);
    else if (FOnRefreshSession)
        FOnRefreshSession(session, table);
    else if (FOnRefresh)
        FOnRefresh(table);
}

int TRefreshList::AddEvent(TReceiver receiver, TOnRefresh h)
{
    FItems.emplace_back(receiver, std::move(h));
    return Count() - 1;
}

int TRefreshList::AddEvent(TReceiver receiver, TOnRefreshSession h)
{
    FItems.emplace_back(receiver, std::move(h));
    return Count() - 1;
}

int TRefreshList::AddEvent(TReceiver receiver, TOnRefreshRecId h)
{
    FItems.emplace_back(receiver, std::move(h));
    return Count() - 1;
}

void TRefreshList::DeleteEvent(TReceiver receiver)
{
    const int i = IndexOf(receiver);
    // Later entries move down by one, so indexes handed out earlier by AddEvent no longer fit
    // them.
    if (i >= 0)
        FItems.erase(FItems.begin() + i);
}

int TRefreshList::IndexOf(TReceiver receiver) const
{
    for (int i = 0; i < Count(); ++i)
        if (FItems[size_t(i)].Receiver == receiver)
            return i;
    return -1;
}

const TRefreshEvent& TRefreshList::Items(int index) const
{
    CheckListIndex(index, Count());
    return FItems[size_t(index)];
}

// ---------------------------------------------------------------- base manager

TCustomDBManager::~TCustomDBManager() = default;

void TCustomDBManager::RefreshTable(TReceiver sender, const QString& tableName)
{
    RefreshTableLocal(sender, siNone, tableName, Variant::Null());
}

TAtom* TCustomDBManager::StartAtom(const TUser& user)
{
    // The manager owns the atom. Callers keep the bare pointer, which stays valid while the list
    // grows because only the unique_ptr moves, and ends when RemoveAtom erases the entry.
    FAtoms.push_back(std::make_unique<TClientAtom>(user));
    return FAtoms.back().get();
}

TAtom* TCustomDBManager::Items(int index) const
{
    CheckListIndex(index, Count());
    return FAtoms[size_t(index)].get();
}

int TCustomDBManager::IndexOfAtom(const TAtom* atom) const
{
    // Compares addresses only and does not look into the atom, so CheckAtom can reject a pointer
    // whose atom has already been removed.
    for (int i = 0; i < Count(); ++i)
        if (FAtoms[size_t(i)].get() == atom)
            return i;
    return -1;
}

bool TCustomDBManager::RemoveAtom(TAtom* atom)
{
    const int i = IndexOfAtom(atom);
    if (i < 0)
        return false;
    FAtoms.erase(FAtoms.begin() + i);
    return true;
}

// Guards the commit, rollback and close methods: it throws for an atom this manager does not hold,
// for example one already committed.
void TCustomDBManager::CheckAtom(const TAtom* atom) const
{
    if (IndexOfAtom(atom) < 0)
        throw Exception(QString::fromUtf8(SAtomDoesNotExist));
}

template <class H>
int TCustomDBManager::AddReceiver(TReceiver receiver, H h)
{
    // Search and insertion share one lock, otherwise two threads could both miss the receiver and
    // add it twice. One receiver has one entry, so DeleteCustomReceiver needs to remove only one.
    std::lock_guard lock(FCustomReceivers);
    const int i = FRefreshList.IndexOf(receiver);
    if (i >= 0)
        return i; // the first handler stays
    return FRefreshList.AddEvent(receiver, std::move(h));
}

int TCustomDBManager::AddCustomReceiver(TReceiver receiver, TOnRefresh h) { return AddReceiver(receiver, std::move(h)); }
int TCustomDBManager::AddCustomReceiver(TReceiver receiver, TOnRefreshSession h) { return AddReceiver(receiver, std::move(h)); }
int TCustomDBManager::AddCustomReceiver(TReceiver receiver, TOnRefreshRecId h) { return AddReceiver(receiver, std::move(h)); }

void TCustomDBManager::DeleteCustomReceiver(TReceiver receiver)
{
    std::lock_guard lock(FCustomReceivers);
    FRefreshList.DeleteEvent(receiver);
}

void TCustomDBManager::RefreshTableLocal(TReceiver sender, TSessionInfo session, const QString& tableName)
{
    RefreshTableLocal(sender, session, tableName, Variant::Null());
}

void TCustomDBManager::RefreshTableLocal(TReceiver sender, TSessionInfo session, const QString& tableName,
                                         const Variant& recId)
{
    // Stays locked while the handlers run, so another thread that adds or deletes a receiver waits
    // until this round is over.
    std::lock_guard lock(FCustomReceivers);
    if (OnRefreshTable)
        OnRefreshTable(session, tableName, recId);
    // A receiver may register or leave while it is told: work on a copy.
    std::vector<TRefreshEvent> entries;
    for (int i = 0; i < FRefreshList.Count(); ++i)
        entries.push_back(FRefreshList.Items(i));
    for (const TRefreshEvent& e : entries) {
        // The sender already knows of its own change. Callers with no sender to leave out pass
        // nullptr.
        if (e.Receiver == sender)
            continue;
        // If A's handler removes C, C is still in the copy but no longer in the list, and its
        // handler may refer to an object that is gone. Receivers added during the round are first
        // told in the next one.
        if (FRefreshList.IndexOf(e.Receiver) < 0)
            continue; // left meanwhile
        e.Execute(session, tableName, recId);
    }
}

// ---------------------------------------------------------------- local manager

TTable& TLocalDBManager::TableFor(const QString& name)
{
    // Creates the table on first use, so callers that must tell a new table from a known one look
    // it up before calling this.
    int i = fTables.IndexOfTable(name);
    if (i < 0)
        i = fTables.AddTable(name);
    return fTables.Items(i);
}

void TLocalDBManager::CloseAtom(TAtom* atom)
{
    // Only the atom is dropped. Records it has already committed keep their effect; undoing them
    // is the work of RollbackAtom.
    CheckAtom(atom);
    RemoveAtom(atom);
}

int TLocalDBManager::Apply(TAtomAction action, const TAtomRecord& r, const TUser& user, TUser& lockUser)
{
    // Only locking, deleting and undeleting can report a holder; unlocking leaves lockUser as it
    // was.
    switch (action) {
    case taLock: return LockRecord(r.Table(), r.Id(), user, r.Share(), lockUser);
    case taUnlock: return UnlockRecord(r.Table(), r.Id(), user, r.Share());
    case taDelete: return DeleteRecord(r.Table(), r.Id(), user, lockUser);
    case taUndelete: return UndeleteRecord(r.Table(), r.Id(), user, lockUser);
    }
    return lrOk;
}

int TLocalDBManager::CommitAtom(TAtom* atom, TUser& lockUser)
{
    CheckAtom(atom);
    for (int i = 0; i < atom->Count(); ++i) {
        TAtomRecord& r = atom->Items(i);
        // Lets a repeated call resume. If the second of three records is locked by someone else,
        // the first stays committed and the atom is kept; the next call starts at the second,
        // while RollbackAtom would undo just the first.
        if (r.Commited())
            continue;
        const int result = Apply(r.Action(), r, atom->User(), lockUser);
        if (result != lrOk)
            return result;
        r.SetCommited(true);
    }
    // Frees the atom, so the caller must not use its pointer after lrOk. After any other result
    // the pointer is still good.
    CloseAtom(atom);
    return lrOk;
}

int TLocalDBManager::RollbackAtom(TAtom* atom, TUser& lockUser)
{
    CheckAtom(atom);
    // Undone last to first, since later actions can depend on earlier ones. If an atom unlocked
    // record 5 and then marked it deleted, the mark has to go before the lock can return, because
    // LockRecord refuses marked records.
    for (int i = atom->Count() - 1; i >= 0; --i) {
        TAtomRecord& r = atom->Items(i);
        if (!r.Commited())
            continue;
        const int result = Apply(InverseAtomAction(r.Action()), r, atom->User(), lockUser);
        if (result != lrOk)
            return result;
        // Clearing the flag as each step succeeds lets a rollback that stopped halfway be called
        // again without undoing anything twice.
        r.SetCommited(false);
    }
    RemoveAtom(atom);
    return lrOk;
}

int TLocalDBManager::LockTable(const QString& table, const TUser& user, TUser& lockUser)
{
    return TableFor(table).LockTable(user, lockUser);
}

int TLocalDBManager::UnlockTable(const QString& table, const TUser& user)
{
    return TableFor(table).UnlockTable(user);
}

int TLocalDBManager::LockRecord(const QString& table, int recId, const TUser& user, bool share, TUser& lockUser)
{
    // Has to be asked before TableFor, which adds a missing table. A table just created has no
    // deletion marks to search.
    const bool known = fTables.IndexOfTable(table) >= 0;
    TTable& t = TableFor(table);
    if (known) {
        // A marked record cannot be locked by anyone, not even the user who marked it; lockUser
        // then names that user.
        const int marked = t.Deleted().IndexOfRecord(recId);
        if (marked >= 0) {
            lockUser = t.Deleted().Items(marked).User();
            return lrMarkedDeleted;
        }
    }
    int index = -1;
    const int result = t.LockRecord(recId, user, share, index);
    // On success lockUser is the caller, on refusal the user in the way. The index filled in by
    // the table points at the blocking entry of its locked list and is used only when set. Other
    // results leave lockUser unchanged.
    if (result == lrOk)
        lockUser = user;
    else if (result == lrRecordLocked && index >= 0)
        lockUser = t.Locked().Items(index).User();
    else if (result == lrTableLocked)
        lockUser = t.LockUser();
    return result;
}

int TLocalDBManager::UnlockRecord(const QString& table, int recId, const TUser& user, bool share)
{
    // An unknown table cannot hold a lock, so it is reported as such and not created just to be
    // searched.
    const int i = fTables.IndexOfTable(table);
    if (i < 0)
        return lrNothingToUnlock;
    int index = -1;
    return fTables.Items(i).UnlockRecord(recId, user, share, index);
}

int TLocalDBManager::DeleteRecord(const QString& table, int recId, const TUser& user, TUser& lockUser)
{
    // The counterpart of the check in LockRecord: a locked record cannot be marked, and a marked
    // one cannot be locked. As there, the lookup must precede TableFor.
    const bool known = fTables.IndexOfTable(table) >= 0;
    TTable& t = TableFor(table);
    if (known) {
        const int first = t.Locked().IndexOfRecord(recId);
        if (first >= 0) {
            // Locked by anyone, the caller included: the record is in use.
            lockUser = t.Locked().Items(first).User();
            return lrRecordLocked;
        }
    }
    return t.DeleteRecord(recId, user, lockUser);
}

int TLocalDBManager::UndeleteRecord(const QString& table, int recId, const TUser& user, TUser& lockUser)
{
    // Without the table there can be no mark, so nothing is created here either.
    const int i = fTables.IndexOfTable(table);
    if (i < 0)
        return lrNotMarkedDeleted;
    return fTables.Items(i).UndeleteRecord(recId, user, lockUser);
}

int TLocalDBManager::LoginUser(const TUser& user)
{
    // There is one user slot: a second login replaces the first without complaint, and logging out
    // clears only the flag, not the stored user.
    User = user;
    UserLoggedIn = true;
    return lrOk;
}

int TLocalDBManager::LogoutUser()
{
    UserLoggedIn = false;
    return lrOk;
}

bool TLocalDBManager::IsUserLoggedIn(const QString& login)
{
    return UserLoggedIn && User.Login == login;
}

bool TLocalDBManager::GetVersion(QString& system, quint16& major, quint16& minor, quint16& release, quint16& build)
{
    system = QStringLiteral("C");
    major = 2;
    minor = release = build = 0;
    return true;
}

// ---------------------------------------------------------------- notification thread

TWaitForNotificationThread::TWaitForNotificationThread(TSocketStream* stream, qint64 channelId,
                                                       TNotificationHandler onData)
    : fChannelId(channelId), fOnData(std::move(onData)), fSocketStream(stream)
{
    // Started in the body, once the members set in the initializer list are ready, because Execute
    // uses them at once.
    FThread = std::thread([this] { Execute(); });
}

TWaitForNotificationThread::~TWaitForNotificationThread()
{
    // The thread must be joined before its members go; destroying a std::thread that is still
    // joinable ends the program.
    Terminate();
    WaitFor();
}

void TWaitForNotificationThread::Terminate()
{
    // The flag is set before the wake-up, so a thread that wakes finds it already true and leaves
    // its loop.
    FTerminated = true;
    fSocketStream->WakeWaiters();
}

void TWaitForNotificationThread::WaitFor()
{
    if (FThread.joinable())
        FThread.join();
}

void TWaitForNotificationThread::Execute()
{
    while (!FTerminated.load()) {
        TChannel* channel = fSocketStream->IsChannelAlive(fChannelId);
        if (!channel) {
            // No channel yet: wait briefly and look again, so that the terminate flag is tested
            // even if nothing arrives.
            fSocketStream->WaitForArrival(50);
            continue;
        }
        // The handler runs on the main thread, while this one only watches for the channel. Its
        // exception comes back as a value; the first one is shown and ends the loop, after which
        // this object delivers no more notifications.
        std::exception_ptr error = RunOnMainThread([this, channel] { fOnData(this, channel); }, FTerminated);
        if (error) {
            HandleException(error);
            break;
        }
    }
}

void TWaitForNotificationThread::HandleException(std::exception_ptr e)
{
    // Captured by value: the exception_ptr keeps the exception alive even if this thread has ended
    // before the message is shown.
    QueueToMainThread([e] { ShowLockException(e); });
}

// ---------------------------------------------------------------- network manager

TNetworkDBManager::TNetworkDBManager(int port, const QString& hostName, std::function<void()> onConnectionLost,
                                     int readTimeout)
    : FConnectionLostEvent(std::move(onConnectionLost)), FHostName(hostName), FPort(port), FReadTimeout(readTimeout)
{
    TNetworkDBManager::ServerConnect();
}

TNetworkDBManager::~TNetworkDBManager()
{
    Disconnect();
}

int TNetworkDBManager::ConnectAttempts()
{
    return gConnectAttempts.load();
}

void TNetworkDBManager::ServerConnect()
{
    // Counted before connecting, so failed attempts are included.
    ++gConnectAttempts;
    const int fd = ConnectLockServer(FHostName, FPort);
    // The stream must exist before the thread, which holds a bare pointer to it. Only the refresh
    // thread is started here; after a reconnect, RegisterAsMonitor has to be called again for
    // monitor notices.
    fStream = std::make_unique<TSocketStream>(fd, FConnectionLostEvent);
    fStream->SetReadTimeout(FReadTimeout);
    fRefreshThread = std::make_unique<TWaitForNotificationThread>(
        fStream.get(), 2, [this](TWaitForNotificationThread*, TChannel* c) { ReadRefreshNotification(c); });
}

void TNetworkDBManager::SetReadTimeout(int ms)
{
    // Kept as well as applied, so the next ServerConnect uses the same limit.
    FReadTimeout = ms;
    if (fStream)
        fStream->SetReadTimeout(ms);
}

void TNetworkDBManager::ServerDisconnect()
{
    Disconnect();
}

void TNetworkDBManager::Disconnect()
{
    // Both threads hold bare pointers to the stream, and resetting them joins them, so the stream
    // goes last. Resetting an empty pointer does nothing, which lets the destructor follow an
    // explicit ServerDisconnect.
    fRefreshThread.reset();
    fMonitorThread.reset();
    fStream.reset();
}

bool TNetworkDBManager::Healthy() const
{
    return fStream && fStream->ExitCode() == 0;
}

TManagerStatus TNetworkDBManager::GetStatus()
{
    return Healthy() ? sOK : sFailure;
}

// Runs one exchange on a fresh channel: code byte, arguments from write, Send, then the reply
// through read. Either callback may be null. False means there was no connection or it failed on
// the way.
bool TNetworkDBManager::Request(quint8 code, const std::function<void(TChannel*)>& write,
                                const std::function<void(TChannel*)>& read)
{
    if (!Healthy())
        return false;
    TChannel* ch = fStream->OpenChannel();
    if (!ch)
        return false;
    // Closes the channel on each way out, including an exception thrown by a callback.
    struct Closer {
        TSocketStream* s;
        TChannel* c;
        ~Closer() { s->CloseChannel(c); }
    } closer{fStream.get(), ch};
    ch->WriteByte(code);
    if (write)
        write(ch);
    ch->Send();
    if (read)
        read(ch);
    // Asked after reading, because failed reads deliver zeros instead of raising. When this is
    // false, whatever read stored may be such zeros and must not be used.
    return fStream->ExitCode() == 0;
}

int TNetworkDBManager::LockRequest(quint8 code, const std::function<void(TChannel*)>& write, bool readsUser,
                                   TUser& lockUser)
{
    // Read into a local first, so that lockUser keeps its old value if the connection fails during
    // the reply.
    TUser holder;
    int result = lrOk;
    const bool ok = Request(code, write, [&](TChannel* c) {
        // The holder, when the reply has one, comes before the result code. readsUser must match
        // the kind of request, or the bytes of the user would be taken for the result.
        if (readsUser)
            holder = c->ReadUser();
        result = c->ReadInteger();
    });
    if (!ok)
        return lrConnectionFailed;
    if (readsUser)
        lockUser = holder;
    return result;
}

int TNetworkDBManager::LockTable(const QString& table, const TUser& user, TUser& lockUser)
{
    return LockRequest(rqLockTable, [&](TChannel* c) { c->WriteString(table); c->WriteUser(user); }, true, lockUser);
}

int TNetworkDBManager::UnlockTable(const QString& table, const TUser& user)
{
    TUser unused;
    // The reply to an unlock is a bare result code, hence false and a user that is never filled.
    return LockRequest(rqUnlockTable, [&](TChannel* c) { c->WriteString(table); c->WriteUser(user); }, false, unused);
}

int TNetworkDBManager::LockRecord(const QString& table, int recId, const TUser& user, bool share, TUser& lockUser)
{
    // The order is fixed by the protocol: table, record id, user, share flag. UnlockRecord sends
    // the same four, while deleting and undeleting leave out the flag.
    return LockRequest(rqLockRecord, [&](TChannel* c) {
        c->WriteString(table);
        c->WriteInteger(recId);
        c->WriteUser(user);
        c->WriteBoolean(share);
    }, true, lockUser);
}

int TNetworkDBManager::UnlockRecord(const QString& table, int recId, const TUser& user, bool share)
{
    TUser unused;
    return LockRequest(rqUnlockRecord, [&](TChannel* c) {
        c->WriteString(table);
        c->WriteInteger(recId);
        c->WriteUser(user);
        c->WriteBoolean(share);
    }, false, unused);
}

int TNetworkDBManager::DeleteRecord(const QString& table, int recId, const TUser& user, TUser& lockUser)
{
    return LockRequest(rqDeleteRecord, [&](TChannel* c) {
        c->WriteString(table);
        c->WriteInteger(recId);
        c->WriteUser(user);
    }, true, lockUser);
}

int TNetworkDBManager::UndeleteRecord(const QString& table, int recId, const TUser& user, TUser& lockUser)
{
    return LockRequest(rqUndeleteRecord, [&](TChannel* c) {
        c->WriteString(table);
        c->WriteInteger(recId);
        c->WriteUser(user);
    }, true, lockUser);
}

int TNetworkDBManager::LoginUser(const TUser& user)
{
    TUser unused;
    return LockRequest(rqLogin, [&](TChannel* c) { c->WriteUser(user); }, false, unused);
}

int TNetworkDBManager::LogoutUser()
{
    TUser unused;
    // With no arguments to write, the request is just its code byte.
    return LockRequest(rqLogout, nullptr, false, unused);
}

bool TNetworkDBManager::IsUserLoggedIn(const QString& login)
{
    bool loggedIn = false;
    const bool ok = Request(rqLogout, [&](TChannel* c) { c->WriteString(login); },
                            [&](TChannel* c) { loggedIn = c->ReadBoolean(); });
    return ok && loggedIn;
}

bool TNetworkDBManager::GetVersion(QString& system, quint16& major, quint16& minor, quint16& release, quint16& build)
{
    return Request(rqVersion, nullptr, [&](TChannel* c) {
        // Each field is read by its own statement, which fixes the order; the four numbers arrive
        // as 32-bit integers and are cut to 16 bits.
        system = c->ReadString();
        major = quint16(c->ReadInteger());
        minor = quint16(c->ReadInteger());
        release = quint16(c->ReadInteger());
        build = quint16(c->ReadInteger());
    });
}

bool TNetworkDBManager::GetUpTime(double& upTime)
{
    return Request(rqUpTime, nullptr, [&](TChannel* c) { upTime = c->ReadFloat(); });
}

bool TNetworkDBManager::GetServerParameters(int& port, bool& verbose, int& maxConnections)
{
    return Request(rqGetParams, nullptr, [&](TChannel* c) {
        port = c->ReadInteger();
        verbose = c->ReadBoolean();
        maxConnections = c->ReadInteger();
    });
}

bool TNetworkDBManager::SetServerParameters(int port, bool verbose, int maxConnections)
{
    // The result tells whether the exchange went through; the boolean in the reply is read but not
    // passed on.
    return Request(rqSetParams, [&](TChannel* c) {
        c->WriteInteger(port);
        c->WriteBoolean(verbose);
        c->WriteInteger(maxConnections);
    }, [&](TChannel* c) { c->ReadBoolean(); });
}

void TNetworkDBManager::CloseAtom(TAtom* atom)
{
    CheckAtom(atom);
    // An id above 0 means the server has registered the atom and must be told. An unregistered
    // atom exists only here. The local atom is removed whether or not the request succeeds.
    if (atom->Id() > 0)
        Request(rqCloseAtom, [&](TChannel* c) { c->WriteInt64(atom->Id()); }, [&](TChannel* c) { c->ReadInteger(); });
    RemoveAtom(atom);
}

int TNetworkDBManager::RollbackAtom(TAtom* atom, TUser& lockUser)
{
    CheckAtom(atom);
    // An atom without a server id has nothing to undo there, so it counts as rolled back and is
    // dropped. After a refusal or a lost connection it is kept and the call can be repeated.
    int result = lrOk;
    if (atom->Id() > 0)
        result = LockRequest(rqRollbackAtom, [&](TChannel* c) { c->WriteInt64(atom->Id()); }, true, lockUser);
    if (result == lrOk)
        RemoveAtom(atom);
    return result;
}

// Registers the atom if the server does not know it yet, then commits it, both on the same
// channel. A refused registration throws; a refused commit is returned as a code with the holder
// in lockUser.
int TNetworkDBManager::CommitAtom(TAtom* atom, TUser& lockUser)
{
    CheckAtom(atom);
    if (!Healthy())
        return lrConnectionFailed;
    TChannel* ch = fStream->OpenChannel();
    if (!ch)
        return lrConnectionFailed;
    TSocketStream* stream = fStream.get();
    struct Closer {
        TSocketStream* s;
        TChannel* c;
        ~Closer() { s->CloseChannel(c); }
    } closer{stream, ch};
    if (atom->Id() == 0) {
        ch->WriteByte(rqRegisterAtom);
        ch->WriteUser(atom->User());
        ch->WriteInteger(atom->Count());
        for (int i = 0; i < atom->Count(); ++i) {
            const TAtomRecord& r = atom->Items(i);
            // Actions go out one higher than their enum value, so value 0 is sent as 1.
            ch->WriteByte(quint8(int(r.Action()) + 1));
            ch->WriteString(r.Table());
            ch->WriteInteger(r.Id());
            // Only lock and unlock entries carry the share flag; writing it for the others would
            // shift all that follows in the frame.
            if (r.Action() == taLock || r.Action() == taUnlock)
                ch->WriteBoolean(r.Share());
        }
        ch->Send();
        const qint64 id = ch->ReadInt64();
        const int result = ch->ReadInteger();
        // Tested before the values are used, since a broken connection also yields an id and a
        // result of 0.
        if (stream->ExitCode() != 0)
            return lrConnectionFailed;
        if (result != lrOk)
            throw Exception(QString::fromUtf8(SRegisterAtomError));
        // Remembered so that a commit which fails later can be retried without registering the
        // atom a second time.
        atom->SetId(id);
    }
    ch->WriteByte(rqCommitAtom);
    ch->WriteInt64(atom->Id());
    ch->Send();
    const TUser holder = ch->ReadUser();
    const int result = ch->ReadInteger();
    if (stream->ExitCode() != 0)
        return lrConnectionFailed;
    lockUser = holder;
    if (result == lrOk) {
        // With the id back at 0, CloseAtom sends no rqCloseAtom for an atom already committed and
        // only frees the local one. The pointer is dead after this.
        atom->SetId(0);
        CloseAtom(atom);
    }
    return result;
}

void TNetworkDBManager::RefreshTable(TReceiver sender, const QString& tableName)
{
    // Stays 0 or is read as 0 when the connection fails, so only a status sent by the server
    // raises. The local receivers are told in either case.
    int status = 0;
    Request(rqTableChanged, [&](TChannel* c) { c->WriteString(tableName); },
            [&](TChannel* c) { status = c->ReadInteger(); });
    if (status != 0)
        throw Exception(QString::fromUtf8(SRefreshTablesError), {status});
    // Fetches the tables the server lists as changed and tells all receivers; the call after it
    // announces the caller's own table to everyone but the sender.
    DoRefreshTables();
    RefreshTableLocal(sender, siNone, tableName, Variant::Null());
}

void TNetworkDBManager::DoRefreshTables()
{
    QStringList names;
    Request(rqChangedTables, nullptr, [&](TChannel* c) {
        const int count = c->ReadInteger();
        if (count < 0 || count > MaxAnnouncedCount) {
            fStream->BreakConnection(QString::fromUtf8(SBadFrame));
            return;
        }
        // After a failure ReadString returns empty at once, so without the ExitCode test the loop
        // would fill the list with empty names.
        for (int i = 0; i < count && fStream->ExitCode() == 0; ++i)
            names << c->ReadString();
    });
    // The names are collected first and announced only if the whole reply arrived, so a partial
    // list is never acted on.
    if (!Healthy())
        return;
    for (const QString& name : names)
        RefreshTableLocal(nullptr, siNone, name, Variant::Null());
}

// Handles one notice from channel 2: a count, then that many table names. The refresh thread has
// it run on the main thread, so the receivers are called there too.
void TNetworkDBManager::ReadRefreshNotification(TChannel* channel)
{
    TSocketStream* stream = channel->SocketStream();
    const int count = channel->ReadInteger();
    if (count < 0 || count > MaxAnnouncedCount) {
        stream->BreakConnection(QString::fromUtf8(SBadFrame));
        return;
    }
    QStringList names;
    for (int i = 0; i < count && stream->ExitCode() == 0; ++i)
        names << channel->ReadString();
    // As in DoRefreshTables, an incomplete list is dropped whole.
    if (stream->ExitCode() != 0)
        return;
    for (const QString& name : names)
        RefreshTableLocal(nullptr, siNone, name, Variant::Null());
}

int TNetworkDBManager::RegisterAsMonitor(TClientTables& tables, TUsers& users, TLogList& logs,
                                         TChannelReadEvent onNotify)
{
    fOnMonitorNotify = std::move(onNotify);
    if (!Healthy())
        return lrMonitorFailed;
    // The old thread is stopped and joined before the new one starts; otherwise two threads would
    // watch channel 3 at once.
    fMonitorThread.reset();
    fMonitorThread = std::make_unique<TWaitForNotificationThread>(
        fStream.get(), 3, [this](TWaitForNotificationThread*, TChannel* c) {
            if (fOnMonitorNotify)
                fOnMonitorNotify(c);
        });
    tables.Clear();
    users.Clear();
    bool bad = false;
    // Reads a count and turns one out of range into 0 with bad set, so the loops that depend on it
    // do not run.
    const auto count = [&](TChannel* c) {
        const int n = c->ReadInteger();
        if (n < 0 || n > MaxAnnouncedCount) {
            bad = true;
            return 0;
        }
        return n;
    };
    const bool ok = Request(rqRegisterMonitor, nullptr, [&](TChannel* c) {
        TSocketStream* s = c->SocketStream();
        const int tableCount = count(c);
        const int userCount = count(c);
        int64_t claimed = 0;
        for (int t = 0; t < tableCount && !bad && s->ExitCode() == 0; ++t) {
            TTable& table = tables.Items(tables.AddTable(c->ReadString()));
            const bool locked = c->ReadBoolean();
            // The holder is in the reply even for a table that is not locked, so it must be read
            // before locked is tested.
            const TUser lockHolder = c->ReadUser();
            if (locked) {
                TUser unused;
                table.LockTable(lockHolder, unused);
            }
            const int recordLocks = count(c);
            const int marks = count(c);
            // The whole reply claims at most MaxAnnouncedCount records.
            claimed += int64_t(recordLocks) + marks;
            if (claimed > MaxAnnouncedCount)
                bad = true;
            // The reply is the server's own bookkeeping: its records are taken
            // as they stand, each once with its count (a shared lock counts its
            // holders), so the time is linear in the reply.
            for (int r = 0; r < recordLocks && !bad && s->ExitCode() == 0; ++r) {
                const int id = c->ReadInteger();
                const int n = count(c);
                const TUser user = c->ReadUser();
                const bool shared = c->ReadBoolean();
                // Entries with a count of 0 are skipped only after all their fields are read,
                // which keeps the reading in step. A shared lock with count 3 is stored with 3, an
                // exclusive one with 1 whatever was sent.
                if (n > 0)
                    table.Locked().Items(table.Locked().AddRecord(id, user, shared)).SetCount(shared ? n : 1);
            }
            for (int d = 0; d < marks && !bad && s->ExitCode() == 0; ++d) {
                const int id = c->ReadInteger();
                const TUser user = c->ReadUser();
                table.Deleted().AddRecord(id, user);
            }
        }
        if (bad || s->ExitCode() != 0)
            return;
        for (int u = 0; u < userCount && s->ExitCode() == 0; ++u)
            users.AddUser(c->ReadUser());
        if (s->ExitCode() != 0)
            return;
        // Cleared only now, so a reply that fails among the tables or users leaves the old log in
        // place. Tables and users were emptied beforehand and may be left partly filled.
        logs.Clear();
        const int logCount = count(c);
        for (int l = 0; l < logCount && !bad && s->ExitCode() == 0; ++l) {
            // Read into a variable first: C++ does not fix the order in which arguments are
            // evaluated, so two reads in one call could swap name and text.
            const QString name = c->ReadString();
            logs.AddLog(name, c->ReadString());
        }
    });
    // The rest of a rejected reply is not read, so the connection is given up, unless it has
    // already failed by itself.
    if (bad && Healthy())
        fStream->BreakConnection(QString::fromUtf8(SBadFrame));
    return ok && !bad ? lrOk : lrMonitorFailed;
}

} // namespace lockclient
