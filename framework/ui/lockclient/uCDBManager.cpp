/*
 * Puts application-level locking on top of one database manager, which is created on activation
 * and destroyed on deactivation. A record call qualifies the table name, passes it to the manager
 * and, on lrOk, writes the inverse operation into the open transaction. Stopping the transaction
 * commits those inverses, which undoes its locks and marks; after a reconnection they are inverted
 * once more to take the locks again. Atoms and transactions are raw pointers into the manager, so
 * they are cleared whenever it is replaced.
 */
#include "framework/ui/lockclient/uCDBManager.h"
#include "framework/HbExcept.h"
#include "platform/rtti/Rtti.h"
#include <QThread>

namespace lockclient {

namespace {
const char* const SInactive = "Połączenie z serwerem blokowania jest nieaktywne.";
const char* const SReadOnly = "Połączenie z serwerem blokowania jest w trybie: tylko do odczytu.";
const char* const SAtomExists = "Atom blokowania jest już utworzony.";
const char* const SNoAtom = "Atom blokowania nie jest utworzony.";
const char* const STransExists = "Transakcja blokowania jest już utworzona.";
const char* const SNoOpenTrans = "Nie znaleziono otwartej transakcji blokowania.";
const char* const STransNotFound = "Nie znaleziono transakcji.";
const char* const SStopTransError = "Wystąpił błąd: %d podczas zatrzymywania transakcji.";
const char* const SRestoreLocksError =
    "Wystąpił błąd przywracania blokad po przywróceniu połączenia z serwerem blokowania.";
const char* const SReconnectError =
    "Podczas wznawiania połączenia z serwerem blokowania wystąpił błąd:\r%s\r\r"
    "Połączenie z serwerem blokowania jest w trybie: tylko do odczytu.";

QString Cut(const QString& s)
{
    return s.size() > UserTextMax ? s.left(UserTextMax) : s;
}
} // namespace

void TConnectionLostOptions::Assign(const TPersistent* source)
{
    // A null source or one of another class fails the cast and is left to the base class.
    if (auto* o = dynamic_cast<const TConnectionLostOptions*>(source)) {
        Action = o->Action;
        ReconnectDelay = o->ReconnectDelay;
        ReconnectTryCount = o->ReconnectTryCount;
        return;
    }
    THbPersistent::Assign(source);
}

TDBLockManager::TDBLockManager(TComponent* owner)
    : TComponent(owner), FConnectionLostOptions(std::make_unique<TConnectionLostOptions>())
{
}

TDBLockManager::~TDBLockManager()
{
    // These pointers refer to atoms that FDBM owns, so they are dropped before it is destroyed.
    FAtom = nullptr;
    FTransaction = nullptr;
    FTransactionList.Clear();
    FDBM.reset();
    // Receivers may outlive this component; without this they would later notify a destroyed
    // object.
    for (TComponent* c : std::as_const(FReceiverComponents))
        RemoveFreeNotification(c);
}

void TDBLockManager::SetConnectionLostOptions(TConnectionLostOptions* value)
{
    if (value)
        FConnectionLostOptions->Assign(value);
}

void TDBLockManager::SetUser(const TUser& user)
{
    FUser = user;
    FUser.Truncate();
}

QString TDBLockManager::QualifiedName(const QString& table) const
{
    QString prefix = TablePrefix.trimmed();
    // With the prefix "db", the table "t" becomes "db.t", while "db.t" stays as it is, so
    // qualifying a name twice does no harm. The comparison is case-sensitive. An empty prefix
    // still yields the point: "t" becomes ".t".
    if (!prefix.endsWith(QLatin1Char('.')))
        prefix += QLatin1Char('.');
    return table.startsWith(prefix) ? table : prefix + table;
}

// ---------------------------------------------------------------- activation

void TDBLockManager::SetActive(bool value)
{
    // While the component is designed or loaded, the value is only remembered, because the other
    // properties may not be set yet; Loaded acts on it.
    if (HasState(csDesigning) || HasState(csLoading)) {
        FStoredActive = value;
        return;
    }
    if (value == FActive)
        return;
    if (value)
        Activate();
    else
        Deactivate();
}

void TDBLockManager::Loaded()
{
    if (FStoredActive && !HasState(csDesigning) && !FActive)
        Activate();
}

void TDBLockManager::Activate()
{
    // The manager is built in a local variable, so if its construction or login throws, FDBM and
    // the two state flags keep their old values.
    std::unique_ptr<TCustomDBManager> dbm;
    if (Local) {
        dbm = std::make_unique<TLocalDBManager>();
    } else {
        auto net = std::make_unique<TNetworkDBManager>(PortNumber, HostName, [this] { ConnectionLost(); }, ReadTimeout);
        net->LoginUser(FUser);
        dbm = std::move(net);
    }
    // The component passes on its refresh handler here, so OnRefreshTable has to be set before
    // activation.
    dbm->OnRefreshTable = OnRefreshTable;
    FDBM = std::move(dbm);
    FActive = true;
    FReadOnly = false;
}

void TDBLockManager::Deactivate()
{
    FActive = false;
    // An inactive component also counts as read-only. This lets the lock methods test
    // CheckReadOnly alone, and makes a ConnectionLost call that arrives during the teardown return
    // at once.
    FReadOnly = true;
    FAtom = nullptr;
    FTransaction = nullptr;
    FTransactionList.Clear();
    FDBM.reset();
}

void TDBLockManager::CheckActive()
{
    if (!FActive && ActivateOnCheck)
        SetActive(true);
    // Tested again because SetActive only stores the value while the component is being designed
    // or loaded.
    if (!FActive)
        throw Exception(QString::fromUtf8(SInactive));
}

void TDBLockManager::CheckReadOnly()
{
    if (!FReadOnly)
        return;
    if (CheckReadOnlyMode == cromError)
        throw HbException(QString::fromUtf8(SReadOnly));
    // In cromReconnect mode a new manager replaces the old one. The open atom and all transactions
    // are dropped here, not restored, so callers must look at FAtom or FTransactionList after this
    // check, not before it. An inactive component is activated by the same path.
    Deactivate();
    Activate();
}

void TDBLockManager::SetUserData(const QString& login, const QString& machine, const QString& firstName,
                                 const QString& lastName)
{
    CheckActive();
    // The texts travel in the ANSI code page: keep what survives it.
    FUser.Login = Cut(login);
    FUser.Machine = Cut(machine);
    FUser.FirstName = Cut(firstName);
    FUser.LastName = Cut(lastName);
}

// ---------------------------------------------------------------- locks

int TDBLockManager::LockTable(const QString& table)
{
    CheckReadOnly();
    // Table locks are not written into a transaction: stopping one does not release them, and a
    // reconnection does not take them again.
    return FDBM->LockTable(QualifiedName(table), FUser, FLockUser);
}

int TDBLockManager::UnlockTable(const QString& table)
{
    CheckReadOnly();
    return FDBM->UnlockTable(QualifiedName(table), FUser);
}

int TDBLockManager::LockRecord(const QString& table, int recId, bool share, TAtom* transaction)
{
    CheckReadOnly();
    const QString name = QualifiedName(table);
    const int result = FDBM->LockRecord(name, recId, FUser, share, FLockUser);
    if (result != lrOk)
        return result;
    // The transaction stores what will undo this call. Locking "t", id 7 with the prefix "db"
    // appends taUnlock for "db.t", id 7. A refused lock has returned above, so the transaction
    // never unlocks something this call did not obtain. With no transaction given or open, nothing
    // is recorded.
    if (TAtom* t = TransactionFor(transaction))
        t->UnlockRecord(name, recId, share);
    return result;
}

int TDBLockManager::UnlockRecord(const QString& table, int recId, bool share, TAtom* transaction)
{
    CheckReadOnly();
    const QString name = QualifiedName(table);
    const int result = FDBM->UnlockRecord(name, recId, FUser, share);
    if (result == lrOk)
        if (TAtom* t = TransactionFor(transaction))
            t->RemoveRecords(taUnlock, name, recId);
    return result;
}

int TDBLockManager::DeleteRecord(const QString& table, int recId, TAtom* transaction)
{
    CheckReadOnly();
    const QString name = QualifiedName(table);
    const int result = FDBM->DeleteRecord(name, recId, FUser, FLockUser);
    if (result != lrOk)
        return result;
    if (TAtom* t = TransactionFor(transaction))
        t->UndeleteRecord(name, recId);
    return result;
}

int TDBLockManager::UndeleteRecord(const QString& table, int recId, TAtom* transaction)
{
    CheckReadOnly();
    const QString name = QualifiedName(table);
    const int result = FDBM->UndeleteRecord(name, recId, FUser, FLockUser);
    if (result == lrOk)
        if (TAtom* t = TransactionFor(transaction))
            t->RemoveRecords(taUndelete, name, recId);
    return result;
}

// ---------------------------------------------------------------- atoms

void TDBLockManager::AtomCreate()
{
    CheckReadOnly();
    if (FAtom)
        throw EAtomLockException(QString::fromUtf8(SAtomExists));
    FAtom = FDBM->StartAtom(FUser);
}

void TDBLockManager::AtomLockRec(const QString& table, int recId, bool share)
{
    if (!FAtom)
        throw ELockException(QString::fromUtf8(SNoAtom), 0);
    // Only collects the operation; nothing reaches the database manager before AtomApply. Unlike a
    // transaction, this atom holds the operations themselves, not their inverses.
    FAtom->LockRecord(QualifiedName(table), recId, share);
}

void TDBLockManager::AtomUnLockRec(const QString& table, int recId, bool)
{
    if (!FAtom)
        throw ELockException(QString::fromUtf8(SNoAtom), 0);
    // Withdraws a planned lock instead of planning an unlock. The share flag is ignored because
    // RemoveRecords does not compare it.
    FAtom->RemoveRecords(taLock, QualifiedName(table), recId);
}

void TDBLockManager::AtomDeleteRec(const QString& table, int recId)
{
    if (!FAtom)
        throw ELockException(QString::fromUtf8(SNoAtom), 0);
    FAtom->DeleteRecord(QualifiedName(table), recId);
}

void TDBLockManager::AtomUndeletRec(const QString& table, int recId)
{
    if (!FAtom)
        throw ELockException(QString::fromUtf8(SNoAtom), 0);
    FAtom->RemoveRecords(taDelete, QualifiedName(table), recId);
}

int TDBLockManager::AtomApply()
{
    CheckReadOnly();
    if (!FAtom)
        throw EAtomLockException(QString::fromUtf8(SNoAtom));
    TAtom* copy = nullptr;
    if (FTransaction) {
        // The transaction needs the records after the commit, when FAtom has been given up, so
        // they are copied first. The copy is itself an atom of the manager and is closed below
        // whatever the commit returned.
        copy = FDBM->StartAtom(FUser);
        copy->CopyFrom(*FAtom);
    }
    const int result = FDBM->CommitAtom(FAtom, FLockUser);
    if (result == lrOk) {
        // Only success ends the atom. After any other result it stays open, so the caller can
        // change it and apply again, or call AtomFree.
        FAtom = nullptr;
        if (FTransaction)
            FTransaction->AddAtomReverse(*copy);
    }
    if (copy)
        FDBM->CloseAtom(copy);
    return result;
}

void TDBLockManager::AtomFree()
{
    CheckReadOnly();
    if (!FAtom)
        return;
    TAtom* atom = FAtom;
    // Cleared before the rollback, so the component no longer refers to the atom even if the call
    // throws.
    FAtom = nullptr;
    // After a failed rollback the atom may or may not still be in the manager's list; it is closed
    // only if it is found there.
    if (FDBM->RollbackAtom(atom, FLockUser) != lrOk && FDBM->IndexOfAtom(atom) >= 0)
        FDBM->CloseAtom(atom);
}

// ---------------------------------------------------------------- transactions

TAtom* TDBLockManager::StartTransaction(bool external)
{
    CheckActive();
    CheckReadOnly();
    if (external) {
        // An external transaction belongs to no default: the caller keeps the pointer and passes
        // it to each lock call that should be recorded in it. Several can be open at once, beside
        // the single internal one.
        TAtom* atom = FDBM->StartAtom(FUser);
        FTransactionList.Add(atom);
        return atom;
    }
    if (FTransaction)
        throw ETransLockException(QString::fromUtf8(STransExists));
    FTransaction = FDBM->StartAtom(FUser);
    FTransactionList.Add(FTransaction);
    return FTransaction;
}

void TDBLockManager::StopTransactionAtom(TAtom* atom)
{
    // The atom holds inverse operations, so committing it is what releases the locks; an empty one
    // has nothing to carry out and is rolled back. On an error the exception leaves before the
    // caller removes the transaction from the list, so it stays registered.
    const int result = atom->Count() == 0 ? FDBM->RollbackAtom(atom, FLockUser) : FDBM->CommitAtom(atom, FLockUser);
    if (result != lrOk)
        throw ETransLockException(QString::fromUtf8(SStopTransError), {result});
}

void TDBLockManager::StopTransaction(TAtom* transaction)
{
    CheckActive();
    CheckReadOnly();
    if (transaction) {
        // Compares pointers without dereferencing them, so a transaction dropped by a reactivation
        // in CheckReadOnly is reported as not found.
        if (FTransactionList.IndexOf(transaction) < 0)
            throw ETransLockException(QString::fromUtf8(STransNotFound));
        StopTransactionAtom(transaction);
        FTransactionList.Remove(transaction);
        // The internal transaction may also be passed explicitly; its pointer must then be cleared
        // as well.
        if (transaction == FTransaction)
            FTransaction = nullptr;
        return;
    }
    if (!FTransaction)
        throw ETransLockException(QString::fromUtf8(SNoOpenTrans));
    if (FTransactionList.IndexOf(FTransaction) < 0)
        throw ETransLockException(QString::fromUtf8(STransNotFound));
    StopTransactionAtom(FTransaction);
    FTransactionList.Remove(FTransaction);
    FTransaction = nullptr;
}

// ---------------------------------------------------------------- refresh

void TDBLockManager::RefreshTable(TReceiver sender, const QString& tableName)
{
    CheckActive();
    CheckReadOnly();
    // The table name goes on as given; the refresh methods do not add the prefix.
    FDBM->RefreshTable(sender, tableName);
}

void TDBLockManager::RefreshTableLocal(TReceiver sender, const QString& tableName)
{
    // Local refreshes skip the read-only check, so they still work after the connection was lost,
    // and do nothing while no manager exists.
    if (FDBM)
        FDBM->RefreshTableLocal(sender, siNone, tableName);
}

void TDBLockManager::RefreshTableLocal(TReceiver sender, TSessionInfo session, const QString& tableName)
{
    if (FDBM)
        FDBM->RefreshTableLocal(sender, session, tableName);
}

void TDBLockManager::RefreshTableLocal(TReceiver sender, TSessionInfo session, const QString& tableName,
                                       const Variant& recId)
{
    if (FDBM)
        FDBM->RefreshTableLocal(sender, session, tableName, recId);
}

int TDBLockManager::CustomReceiverAdd(TReceiver receiver, TOnRefresh h)
{
    // Handlers are kept by the database manager, so before activation there is nowhere to register
    // one and -1 is returned.
    return FDBM ? FDBM->AddCustomReceiver(receiver, std::move(h)) : -1;
}

int TDBLockManager::CustomReceiverAdd(TReceiver receiver, TOnRefreshSession h)
{
    return FDBM ? FDBM->AddCustomReceiver(receiver, std::move(h)) : -1;
}

int TDBLockManager::CustomReceiverAdd(TReceiver receiver, TOnRefreshRecId h)
{
    return FDBM ? FDBM->AddCustomReceiver(receiver, std::move(h)) : -1;
}

int TDBLockManager::CustomReceiverAdd(TComponent* receiver, TOnRefreshRecId h)
{
    if (!FDBM)
        return -1;
    const int index = FDBM->AddCustomReceiver(static_cast<TReceiver>(receiver), std::move(h));
    // A component with several handlers is listed once, so that a single removal undoes its free
    // notification.
    if (receiver && !FReceiverComponents.contains(receiver)) {
        FReceiverComponents.append(receiver);
        FreeNotification(receiver);
    }
    return index;
}

void TDBLockManager::CustomReceiverDelete(TReceiver receiver)
{
    if (FDBM)
        FDBM->DeleteCustomReceiver(receiver);
    for (int i = 0; i < FReceiverComponents.size(); ++i)
        if (static_cast<TReceiver>(FReceiverComponents[i]) == receiver) {
            RemoveFreeNotification(FReceiverComponents.takeAt(i));
            break;
        }
}

void TDBLockManager::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    // removeOne stands before the FDBM test so that a dying component leaves the list even while
    // the manager is inactive.
    if (operation == opRemove && FReceiverComponents.removeOne(component) && FDBM)
        FDBM->DeleteCustomReceiver(static_cast<TReceiver>(component));
}

// ---------------------------------------------------------------- lost connection

void TDBLockManager::ConnectionLost()
{
    // already read-only (a failed reconnection, or by choice): it stays so
    // until activated again, without trying the server over and over
    if (FReadOnly)
        return;
    // The handler runs before the state changes, so it still sees ReadOnly() as false.
    if (OnConnectionLost)
        OnConnectionLost(this);
    if (FConnectionLostOptions->Action == claToReadOnly) {
        FReadOnly = true;
        return;
    }
    // A local manager has no server to reconnect to.
    if (!FDBM || dynamic_cast<TLocalDBManager*>(FDBM.get())) {
        FReadOnly = true;
        return;
    }
    try {
        RestoreConnection();
    } catch (const ESocketError& e) {
        // Giving up leaves the component read-only, which also stops further losses from starting
        // another round of attempts.
        FReadOnly = true;
        throw HbException(QString::fromUtf8(SReconnectError), {e.Message()});
    } catch (...) {
        FReadOnly = true;
        throw;
    }
}

void TDBLockManager::RestoreConnection()
{
    FDBM->ServerDisconnect();
    int failures = 0;
    for (;;) {
        try {
            FDBM->ServerConnect();
            break;
        } catch (const ESocketError&) {
            // The count limits the retries, not the attempts: with 4, failures one to four each
            // wait and the fifth is rethrown. At a delay of 500 ms that is five attempts and two
            // seconds of waiting, during which the calling thread is blocked.
            if (++failures > FConnectionLostOptions->ReconnectTryCount) {
                FDBM->ServerDisconnect();
                throw;
            }
            QThread::msleep(ulong(std::max(0, int(FConnectionLostOptions->ReconnectDelay))));
        }
    }
    // a server that accepts but does not answer the login is no server
    FDBM->LoginUser(FUser);
    if (FDBM->GetStatus() != sOK) {
        auto* net = dynamic_cast<TNetworkDBManager*>(FDBM.get());
        const QString reason = net && net->Stream() ? net->Stream()->ErrorText() : QString();
        FDBM->ServerDisconnect();
        // Thrown as a socket error so that ConnectionLost reports it like a failed connection. It
        // lies outside the loop, so a failed login is not retried.
        throw ESocketError(reason.isEmpty() ? QString::fromUtf8(SConnectionLost) : reason, -10);
    }
    FReadOnly = false;
    if (!FTransaction)
        return;
    TAtom* atom = FDBM->StartAtom(FUser);
    try {
        // The transaction holds inverses, so inverting them gives back the original operations:
        // taUnlock for id 7 becomes taLock for id 7. Only the internal transaction is replayed,
        // not the external ones.
        atom->AddAtomReverse(*FTransaction);
        const int result = FDBM->CommitAtom(atom, FLockUser);
        if (result != lrOk) {
            if (FDBM->IndexOfAtom(atom) >= 0)
                FDBM->CloseAtom(atom);
            // The locks the application relied on could not be taken again, so the component shuts
            // down rather than go on without them. This destroys FDBM, which is why the atom is
            // closed first and the handler below only rethrows.
            Deactivate();
            throw ELockException(QString::fromUtf8(SRestoreLocksError), 0);
        }
    } catch (const ELockException&) {
        throw;
    } catch (...) {
        if (FDBM && FDBM->IndexOfAtom(atom) >= 0)
            FDBM->CloseAtom(atom);
        throw;
    }
}

void RegisterLockClientTypes()
{
    // The names stand in the order of the enum values.
    RegisterEnumType<TConnectionLostAction>("TConnectionLostAction", {"claToReadOnly", "claReconnect"});
    RegisterEnumType<TCheckReadOnlyMode>("TCheckReadOnlyMode", {"cromError", "cromReconnect"});
    // The defaults here repeat the member initialisers in the header; change both together.
    ClassRegistrar<TConnectionLostOptions>()
        .Field("Action", &TConnectionLostOptions::Action).Default(int(claReconnect))
        .Field("ReconnectDelay", &TConnectionLostOptions::ReconnectDelay).Default(500)
        .Field("ReconnectTryCount", &TConnectionLostOptions::ReconnectTryCount).Default(4);
    ClassRegistrar<TDBLockManager>()
        .Property<bool>("Active", &TDBLockManager::Active, &TDBLockManager::SetActive)
        .Field("ActivateOnCheck", &TDBLockManager::ActivateOnCheck).Default(true)
        .Field("CheckReadOnlyMode", &TDBLockManager::CheckReadOnlyMode).Default(int(cromError))
        .Property<TConnectionLostOptions*>("ConnectionLostOptions", &TDBLockManager::ConnectionLostOptions,
                                           &TDBLockManager::SetConnectionLostOptions)
        .Field("HostName", &TDBLockManager::HostName)
        .Field("Local", &TDBLockManager::Local)
        .Field("PortNumber", &TDBLockManager::PortNumber)
        .Field("ReadTimeout", &TDBLockManager::ReadTimeout).Default(DefaultLockReadTimeout)
        .Field("TablePrefix", &TDBLockManager::TablePrefix);
}

} // namespace lockclient
