/*
 * Gives an application one component for record locks, table locks and refresh messages.
 * Connection properties are set first, then SetActive builds the database manager from them; lock
 * calls follow, optionally between StartTransaction and StopTransaction, or collected between
 * AtomCreate and AtomApply. FActive and FReadOnly decide whether a call may reach the manager.
 * Lock methods report a refusal through their result code, while wrong state and lost connections
 * raise exceptions.
 */
#pragma once
// The lock-manager component: one database manager (local or the lock
// server) plus what an application needs around it: activation, the user,
// a table-name prefix, atoms, transactions, read-only mode and reconnection.

#include "framework/HbClasses.h"
#include "framework/ui/lockclient/uDBMan.h"
#include "platform/rtti/Classes.h"

namespace lockclient {

// What follows a lost connection: stay read-only, or try to reconnect and retake the locks of the
// internal transaction.
enum TConnectionLostAction { claToReadOnly, claReconnect };
// What a call does when it finds the component read-only: raise an error, or deactivate and
// activate again, which loses open atoms and transactions.
enum TCheckReadOnlyMode { cromError, cromReconnect };

// Raised when an atom already exists in AtomCreate or is missing in AtomApply. The methods that
// add or withdraw single records raise ELockException for a missing atom, so a caller may need to
// catch both.
HB_DECLARE_EXCEPTION(EAtomLockException, Exception)
HB_DECLARE_EXCEPTION(ETransLockException, Exception)

class ELockException : public Exception {
public:
    ELockException() = default;
    ELockException(const QString& message, int userId, const QString& lockUserLogin = QString())
        : Exception(message), FLockUserLogin(lockUserLogin), FUserId(userId) {}
    ELockException(const QString& format, std::initializer_list<Variant> args, int userId,
                   const QString& lockUserLogin = QString())
        : Exception(format, args), FLockUserLogin(lockUserLogin), FUserId(userId) {}
    const QString& LockUserLogin() const { return FLockUserLogin; }
    int UserId() const { return FUserId; }
    const char* ClassName() const override { return "ELockException"; }
    bool InheritsFrom(const char* className) const override
    {
        return qstrcmp(className, "ELockException") == 0 || Exception::InheritsFrom(className);
    }
    // Throws by the exact class, so an error held as a plain Exception keeps its login and user
    // id. A subclass must override this and Clone, or its own part is cut off.
    [[noreturn]] void Raise() const override { throw *this; }
    std::shared_ptr<Exception> Clone() const override { return std::make_shared<ELockException>(*this); }

private:
    QString FLockUserLogin;
    int FUserId = 0;
};

class TConnectionLostOptions : public THbPersistent {
    HB_CLASS(TConnectionLostOptions, THbPersistent)
public:
    TConnectionLostOptions() = default;
    void Assign(const TPersistent* source) override;

    TConnectionLostAction Action = claReconnect;
    int32_t ReconnectDelay = 500; // milliseconds
    int32_t ReconnectTryCount = 4;
};

// Owns its database manager (and with it every atom and transaction) and its
// connection-lost options. Receivers registered as components are told
// through free notification when they die.
class TDBLockManager : public TComponent {
    HB_CLASS(TDBLockManager, TComponent)
public:
    explicit TDBLockManager(TComponent* owner = nullptr);
    ~TDBLockManager() override;

    bool Active() const { return FActive; }
    void SetActive(bool value);
    // After the component was loaded: activates when Active was stored true.
    void Loaded();
    // Null except between AtomCreate and a successful AtomApply or AtomFree; deactivation clears
    // it too.
    TAtom* Atom() const { return FAtom; }
    bool ActivateOnCheck = true;
    TCheckReadOnlyMode CheckReadOnlyMode = cromError;
    TConnectionLostOptions* ConnectionLostOptions() const { return FConnectionLostOptions.get(); }
    void SetConnectionLostOptions(TConnectionLostOptions* value);
    // Null before the first activation and after deactivation. Each activation creates a new
    // object, so the pointer must not be kept across one.
    TCustomDBManager* DBM() const { return FDBM.get(); }
    QString HostName;
    // When true, the host name, port and read timeout are not used. All four are read during
    // activation, so a change takes effect at the next one.
    bool Local = false;
    const TUser& LockUser() const { return FLockUser; }
    std::function<void(TObject* sender)> OnConnectionLost;
    TOnRefreshRecId OnRefreshTable;
    int32_t PortNumber = 0;
    // How long a request waits for the server's reply (milliseconds), on
    // every connection the manager makes.
    int32_t ReadTimeout = DefaultLockReadTimeout;
    bool ReadOnly() const { return FReadOnly; }
    QString TablePrefix;
    TAtom* Transaction() const { return FTransaction; }
    const TUser& User() const { return FUser; }
    void SetUser(const TUser& user);

    void SetUserData(const QString& login, const QString& machine, const QString& firstName, const QString& lastName);
    bool ActiveAtom() const { return FAtom != nullptr; }
    bool ActiveTransaction() const { return FTransaction != nullptr; }

    void AtomCreate();
    void AtomLockRec(const QString& table, int recId, bool share);
    void AtomUnLockRec(const QString& table, int recId, bool share);
    void AtomDeleteRec(const QString& table, int recId);
    void AtomUndeletRec(const QString& table, int recId);
    // Returns lrOk or the manager's result code; after a failure the atom is still open.
    int AtomApply();
    void AtomFree();

    int LockTable(const QString& table);
    int UnlockTable(const QString& table);
    int LockRecord(const QString& table, int recId, bool share, TAtom* transaction = nullptr);
    int UnlockRecord(const QString& table, int recId, bool share, TAtom* transaction = nullptr);
    int DeleteRecord(const QString& table, int recId, TAtom* transaction = nullptr);
    int UndeleteRecord(const QString& table, int recId, TAtom* transaction = nullptr);

    TAtom* StartTransaction(bool external);
    // Without an argument it ends the internal transaction; an external one must be passed in.
    void StopTransaction(TAtom* transaction = nullptr);

    void RefreshTable(TReceiver sender, const QString& tableName);
    void RefreshTableLocal(TReceiver sender, const QString& tableName);
    void RefreshTableLocal(TReceiver sender, TSessionInfo session, const QString& tableName);
    void RefreshTableLocal(TReceiver sender, TSessionInfo session, const QString& tableName, const Variant& recId);

    int CustomReceiverAdd(TReceiver receiver, TOnRefresh h);
    int CustomReceiverAdd(TReceiver receiver, TOnRefreshSession h);
    int CustomReceiverAdd(TReceiver receiver, TOnRefreshRecId h);
    // A component receiver is also dropped when it is destroyed.
    int CustomReceiverAdd(TComponent* receiver, TOnRefreshRecId h);
    void CustomReceiverDelete(TReceiver receiver);

    // The table name as the manager sees it: prefix, point, name.
    QString QualifiedName(const QString& table) const;

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    void Activate();
    void Deactivate();
    void CheckActive();
    void CheckReadOnly();
    void ConnectionLost();
    void RestoreConnection();
    void StopTransactionAtom(TAtom* atom);
    // Null when no transaction is given and none is open; the callers then record nothing.
    TAtom* TransactionFor(TAtom* given) const { return given ? given : FTransaction; }

    bool FActive = false;
    // The value of Active received while designing or loading, kept until Loaded.
    bool FStoredActive = false;
    // Owned by FDBM, like FTransaction and the entries of FTransactionList; never deleted here.
    TAtom* FAtom = nullptr;
    std::unique_ptr<TConnectionLostOptions> FConnectionLostOptions;
    std::unique_ptr<TCustomDBManager> FDBM;
    TUser FLockUser;
    // Starts true, so a component that was never activated refuses lock calls. It becomes false
    // only while FDBM exists, which the lock methods rely on when they use FDBM without a null
    // test.
    bool FReadOnly = true;
    TAtom* FTransaction = nullptr;
    // Holds the internal transaction and the external ones, so StopTransaction can recognise a
    // pointer it is given.
    TAtomsList FTransactionList;
    TUser FUser;
    // Components with a free notification on this object, each listed once.
    QList<TComponent*> FReceiverComponents;
};

void RegisterLockClientTypes();

} // namespace lockclient
