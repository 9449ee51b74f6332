#pragma once
// The notepad database module: the connection of the definition "LP", the
// notepad data set "adqNotatniki" (every entry of v_notatniki, held in
// memory) and the operations the service IDane publishes.
//
// Ownership: the module owns its connection, its data set and the refresh
// object; data sets it hands out (copies, queries) belong to the caller and
// must be freed before the module.

#include "editor/model/uRvDaneIntf.h"
#include "framework/HbExcept.h"
#include "platform/db/MemTable.h"
#include "platform/db/SqlQuery.h"

#include <memory>

class TDataRefreshBase;

// A notepad entry another workstation stored after this one read it: the
// store stops, nothing is written (RvNotatnikZmienionyError makes it).
HB_DECLARE_EXCEPTION(ERvNotatnikZmieniony, HbException)
ERvNotatnikZmieniony RvNotatnikZmienionyError(const QString& name);

class EConnectError : public HbException {
public:
    using HbException::HbException;
    EConnectError() = default;
    const char* ClassName() const override { return "EConnectError"; }
    bool InheritsFrom(const char* className) const override
    {
        return qstrcmp(className, "EConnectError") == 0 || HbException::InheritsFrom(className);
    }
    [[noreturn]] void Raise() const override { throw *this; }
    std::shared_ptr<Exception> Clone() const override { return std::make_shared<EConnectError>(*this); }
};

// Changes of one notepad table and its clones not yet written to the
// database (the cached updates), in the order they were made.
struct TRvNotepadCache;

// A memory table over rows of v_notatniki whose posts and deletes are
// cached until SaveToDataBase; clones share the rows and the cache.
class TRvNotepadTable : public TMemTable {
    HB_CLASS(TRvNotepadTable, TMemTable)
public:
    explicit TRvNotepadTable(TComponent* owner = nullptr);
    ~TRvNotepadTable() override;
    // Shares the rows and the cached changes of source.
    void CloneFrom(TRvNotepadTable* source);
    const std::shared_ptr<TRvNotepadCache>& Cache() const { return FCache; }
    // Number of cached changes (rows to write).
    int ChangeCount() const;
    // Writes the cached changes over the connection (the caller runs the
    // transaction); raises on the first failure, the cache then intact.
    void ApplyUpdates(TSqlConnection* connection);
    // Forgets the cached changes (after a commit).
    void CommitUpdates();
    // Puts the rows back as they were before the cached changes.
    void CancelUpdates();
    // Reads the entry with that id again from the view (not a cached
    // change): updated, removed when gone, added when missing and `add`.
    void RefreshRecord(TSqlConnection* connection, const Variant& id, bool add,
                       const QString& keyField = QStringLiteral("n_id"));
    // Fills the (closed) table from the view.
    void LoadFrom(TSqlConnection* connection);

protected:
    void InternalPost(TRecordBuffer& record, bool inserting) override;
    void InternalDelete(TRecordBuffer& record) override;

private:
    std::shared_ptr<TRvNotepadCache> FCache;
};

// The administrator password of a local notepad database: key
// "HasloAdministratora" of section [Rv] in Carvantis.ini beside the program;
// the engine's default administrator password "plumbrook" when not set.
QString RvAdminPassword();

// The administrator log-in "Zaloguj jako administrator" (items "Login" and
// "Hasło") for a database on a server: the programs register their own.
// False when the user gives up; the password is never kept by the dialog.
struct IRvDbAdminLogin : virtual IInterface {
    HB_INTERFACE_NAMED(IRvDbAdminLogin)
    virtual bool Execute(QString& AUserName, QString& APassword) = 0;
};
inline const QString RvDbAdminLoginCaption = QStringLiteral("Zaloguj jako administrator");

// "rv-v5.sql" beside the program.
QString RvNotatnikiSchemaScript();

class TdmDane : public TComponent {
    HB_CLASS(TdmDane, TComponent)
public:
    explicit TdmDane(TComponent* owner = nullptr);
    ~TdmDane() override;

    // The administrator password of a local database (an installation
    // setting, RvAdminPassword); never logged.
    QString AdminPassword = RvAdminPassword();
    // The script a new local database is made from (schema version 5) when
    // the definition names a file that does not exist yet.
    QString SchemaScript = RvNotatnikiSchemaScript();

    void Connect();
    void ConnectAsDBA();
    bool Connected() const;
    bool ConnectionLocal() const;
    QString DatabaseFileName() const;
    void Disconnect();
    void ExecuteInTransaction(const std::function<void()>& execute);
    void ExecuteSQL(const QString& sql);
    // Statement with bound values (positional ":name" parameters in order).
    void ExecuteSQL(const QString& sql, const QList<Variant>& params);
    TDataSet* GetDataSetCopy(const QString& name);
    int GetVersion();
    void LockVersion();
    void OffLine();
    void OnLine();
    bool IsOffLine() const { return FOffLine; }
    TDataSet* QueryData(const QString& sql);
    void SaveToDataBase(TDataSet* dataSet);
    void SetVersion(int version);
    void Idle();
    // Changes of other workstations served since the module was made.
    qint64 ChangesServed() const;

    TSqlConnection* adcDane() const { return FConnection.get(); }
    TRvNotepadTable* adqNotatniki() const { return FNotatniki; }
    bool SysDBAMode() const { return FSysDBAMode; }
    TDataRefreshBase* DataRefresh() const { return FDataRefresh.get(); }

private:
    void CreateLocalDatabase();
    void OpenConnection(bool asDba);
    // When the cause is a broken link to the server, the connection goes
    // off-line (true); nothing reconnects until the next use of the
    // database. Guarded runs the work and ends a broken link with the
    // connection error.
    bool LinkLost(const Exception& cause);
    template <class F>
    decltype(auto) Guarded(F&& work);
    void AfterConnect();
    void BeforeDisconnect();
    std::unique_ptr<TSqlConnection> FConnection;
    TRvNotepadTable* FNotatniki = nullptr;  // owned as a component
    std::unique_ptr<TDataRefreshBase> FDataRefresh;
    bool FSysDBAMode = false;
    bool FOffLine = false;
    qint64 FServedBefore = 0;  // by refresh objects replaced since
};

// IDane over a module it creates and frees.
class TDaneIntf : public TInterfacedObject,
                  public virtual IDane,
                  public virtual IIdleProcess,
                  public virtual IDataChangesServed {
    HB_CLASS(TDaneIntf, TInterfacedObject)
public:
    TDaneIntf();
    ~TDaneIntf() override;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    void ConnectAsDBA() override { FDane->ConnectAsDBA(); }
    bool ConnectionLocal() override { return FDane->ConnectionLocal(); }
    QString DatabaseFileName() override { return FDane->DatabaseFileName(); }
    void Disconnect() override { FDane->Disconnect(); }
    void ExecuteInTransaction(const std::function<void()>& execute) override { FDane->ExecuteInTransaction(execute); }
    void ExecuteSQL(const QString& sql) override { FDane->ExecuteSQL(sql); }
    void ExecuteSQLWithParams(const QString& sql, const QList<Variant>& params) override
    {
        FDane->ExecuteSQL(sql, params);
    }
    TDataSet* GetDataSetCopy(const QString& name) override { return FDane->GetDataSetCopy(name); }
    int GetVersion() override { return FDane->GetVersion(); }
    void LockVersion() override { FDane->LockVersion(); }
    void OffLine() override { FDane->OffLine(); }
    void OnLine() override { FDane->OnLine(); }
    TDataSet* QueryData(const QString& sql) override { return FDane->QueryData(sql); }
    void SaveToDataBase(TDataSet* dataSet) override { FDane->SaveToDataBase(dataSet); }
    void SetVersion(int version) override { FDane->SetVersion(version); }
    // The idle call of the editor's loop: serves pending refreshes.
    void Idle() override { FDane->Idle(); }
    qint64 ChangesServed() override { return FDane->ChangesServed(); }
    TdmDane* Dane() const { return FDane; }

private:
    TdmDane* FDane;
};

// The container registration of TDaneIntf as the singleton IDane.
void RegisterDaneIntf();
