#pragma once
// Data options of a notepad: which data set it browses and how that data set
// is opened, positioned, refreshed and changed, with edits guarded by record
// locks of a lock manager, and local conditions handed to SQL data sets
// through their "where_local" and "and_where_local" macros.
//
// Ownership: the notepad owns its options (reference counting off); the
// options own their lock properties and hold their data interface, which is
// reference counted (the lock wrapper outermost). Data sets and lock
// managers are only referenced, watched by free notification. The clients
// (the notepad's sides) are held by interface reference.

#include "framework/HbClassLists.h"
#include "framework/HbFreeNotification.h"
#include "framework/data/HbDbIntf.h"
#include "framework/ui/HbNotepadBase.h"
#include "framework/ui/lockclient/uCDBManager.h"
#include "platform/db/DB.h"
#include <QList>
#include <QPair>
#include <memory>



using lockclient::TDBLockManager;
using lockclient::TSessionInfo;

// The list of data-options classes a notepad may choose from.
inline const char* const HB_NOTEPAD_DATA_OPTIONS_ID = "HB_NOTEPAD_DATA_OPTIONS_ID";

struct IHbNotepadData : virtual IInterface {
    HB_INTERFACE(IHbNotepadData, "{0EE2C0F3-95D3-44FB-84A3-4023F6920E18}")
    virtual TDataSet* GetDataSet() = 0;
    virtual QString GetIniKeyFieldNames() = 0;
    virtual Variant GetIniKeyFieldValues() = 0;
    virtual TPersistent* GetOptions() = 0;
    virtual bool GetReadOnly() = 0;
    virtual bool GetSortLocal() = 0;
    virtual THbNotepadDataState GetState() = 0;
    virtual void SetDataSet(TDataSet* value) = 0;
    virtual void SetIniKeyFieldNames(const QString& value) = 0;
    virtual void SetIniKeyFieldValues(const Variant& value) = 0;
    virtual void SetState(THbNotepadDataState value) = 0;
    virtual void CheckRecordData() = 0;
    virtual void DeleteRecord() = 0;
    virtual void EditCancel() = 0;
    virtual void EditSave() = 0;
    virtual void Open() = 0;
    virtual void Prepare() = 0;
    virtual void Refresh() = 0;
    // Another session changed a record of a table.
    virtual void RefreshRecord(TSessionInfo sessionInfo, const QString& tableName, const Variant& recId) = 0;
    virtual Variant RowId() = 0;
    virtual void StartOfAdd() = 0;
    virtual void StartOfEdit() = 0;
};

struct IHbNotepadDataDecorator : virtual IInterface {
    HB_INTERFACE(IHbNotepadDataDecorator, "{57BE65A9-F9FB-4670-A5F8-E9A5C1F98D10}")
    virtual IPtr<IHbNotepadData> Decorate(const IPtr<IHbNotepadData>& dataIntf) = 0;
};

// The notepad's side of plain data sets.
struct IHbNotepadDataSetSupportClient : virtual IInterface {
    HB_INTERFACE(IHbNotepadDataSetSupportClient, "{64687677-39AC-425F-8F88-15416C7317AB}")
    virtual void ReadParams(const IPtr<IHbDataSetParameterizable>& params) = 0;
    virtual void SetDefaultValues(TDataSet* dataSet) = 0;
    virtual void SetFieldProperties(TDataSet* dataSet) = 0;
};

struct IHbNotepadDataSetSupport : virtual IInterface {
    HB_INTERFACE(IHbNotepadDataSetSupport, "{5FC7FD33-55CF-44E4-9515-EDDE52018459}")
    virtual IPtr<IHbNotepadDataSetSupportClient> GetClient() = 0;
    virtual void SetClient(const IPtr<IHbNotepadDataSetSupportClient>& value) = 0;
};

// The notepad's side of SQL data sets.
struct IHbNotepadSQLSupportClient : virtual IInterface {
    HB_INTERFACE(IHbNotepadSQLSupportClient, "{756B513F-8329-4B27-A1A4-2B4758614373}")
    virtual THbNotepadStatesInit GetInitState() = 0;
    virtual void DataSetAfterClose(TDataSet* dataSet) = 0;
    virtual void DataSetAfterOpen(TDataSet* dataSet) = 0;
    virtual void DataSetBeforeClose(TDataSet* dataSet) = 0;
    virtual void DataSetBeforeOpen(TDataSet* dataSet) = 0;
    virtual QString IdFieldName() = 0;
    virtual QString FieldNames(const QString& fieldTemplate, const QString& separator, HbNotepad::TFieldKinds kinds) = 0;
    virtual QString OrderBy() = 0;
    virtual void ReadParams(TDataSet* dataSet) = 0;
    virtual void ReadParams(const IPtr<IHbDataSetParameterizable>& params) = 0;
};

struct IHbNotepadSQLSupport : virtual IInterface {
    HB_INTERFACE(IHbNotepadSQLSupport, "{EDBD64C9-BDD6-4966-A391-5437BA5AAA0F}")
    virtual IPtr<IHbNotepadSQLSupportClient> GetClient() = 0;
    virtual QString GetSQLJoin() = 0;
    virtual QString GetSQLWhereSelect() = 0;
    virtual void SetClient(const IPtr<IHbNotepadSQLSupportClient>& value) = 0;
    virtual void SetSQLJoin(const QString& value) = 0;
    virtual QString SQLFieldAlias() = 0;
    virtual void SQLJoinLocalClear() = 0;
    virtual void SQLJoinLocalSet(const QString& joinClause, const QString& id) = 0;
    virtual void SQLLocalClear() = 0;
    virtual void SQLParamSetValue(const QString& paramName, const Variant& value) = 0;
    virtual void SQLPrepare() = 0;
    virtual void SQLWhereLocalClear() = 0;
    virtual void SQLWhereLocalSet(const QString& whereClause, const QString& id) = 0;
};

// ---------------------------------------------------------------- options

class THbCustomNotepadDataOptions : public THbInterfacedPersistent {
    HB_CLASS(THbCustomNotepadDataOptions, THbInterfacedPersistent)
public:
    // The notepad owns its options: releasing interfaces never frees them.
    THbCustomNotepadDataOptions() { RemoveReferenceCount(); }
    // A new options object of a class (which must inherit this one) owned by owner.
    static THbCustomNotepadDataOptions* Create(TClass cls, TComponent* owner);

    TComponent* Owner() const { return FOwner; }
    void SetOwner(TComponent* owner) { FOwner = owner; }
    virtual IPtr<IHbNotepadData> DataIntf() = 0;
    virtual void Notification(TComponent* component, TOperation operation)
    {
        (void)component;
        (void)operation;
    }

private:
    TComponent* FOwner = nullptr;
};
using THbCustomNotepadDataOptionsClass = TClass;

class THbCustomNotepadDataOptionsBase;
class THbNotepadLockManagerDataIntf;

// Which lock manager guards the records and under which table name.
class THbNotepadLockProperties : public THbInterfacedPersistent, public virtual IHbNotepadDataDecorator {
    HB_CLASS(THbNotepadLockProperties, THbInterfacedPersistent)
public:
    THbNotepadLockProperties();
    explicit THbNotepadLockProperties(THbCustomNotepadDataOptionsBase* dataOptions);
    ~THbNotepadLockProperties() override;

    THbCustomNotepadDataOptionsBase* DataOptions() const { return FDataOptions; }
    const QString& FieldIdName() const { return FFieldIdName; }
    void SetFieldIdName(const QString& v) { FFieldIdName = v; }
    TDBLockManager* Manager() const { return FManager; }
    // Also changes the manager of the lock wrapper already made.
    void SetManager(TDBLockManager* value);
    const QString& TableName() const { return FTable; }
    void SetTableName(const QString& v) { FTable = v; }

    IPtr<IHbNotepadData> Decorate(const IPtr<IHbNotepadData>& dataIntf) override;
    // The options are going: the wrapper made last leaves its manager.
    void ReleaseLockData();

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    void ManagerFreed();
    THbCustomNotepadDataOptionsBase* FDataOptions = nullptr;
    QString FFieldIdName;
    IPtr<IHbNotepadData> FLockData; // the wrapper made last
    TDBLockManager* FManager = nullptr;
    QString FTable;
    IPtr<IHbFreeNotified> FFreeNotified;
};

class THbCustomNotepadDataOptionsBase : public THbCustomNotepadDataOptions, public virtual IHbNotepadDataSetSupport {
    HB_CLASS(THbCustomNotepadDataOptionsBase, THbCustomNotepadDataOptions)
public:
    THbCustomNotepadDataOptionsBase();
    ~THbCustomNotepadDataOptionsBase() override;

    bool KeepActiveOnClose() const { return FKeepActiveOnClose; }
    void SetKeepActiveOnClose(bool v) { FKeepActiveOnClose = v; }
    // Kept and copied with the options; never applied by them.
    const QString& Filter() const { return FFilter; }
    void SetFilter(const QString& v) { FFilter = v; }
    bool Filtered() const { return FFiltered; }
    void SetFiltered(bool v) { FFiltered = v; }
    THbNotepadLockProperties* LockProperties() const { return FLockProperties.get(); }
    // Copies value into the own lock properties.
    void SetLockProperties(const THbNotepadLockProperties* value);
    // The effective value: set, or no lock manager, or a manager (not being
    // designed) in its read-only mode.
    bool ReadOnly() const;
    void SetReadOnly(bool v) { FReadOnly = v; }
    bool SortLocal() const { return FSortLocal; }
    void SetSortLocal(bool v) { FSortLocal = v; }

    IPtr<IHbNotepadDataSetSupportClient> GetClient() override { return FDataSetSupportClient; }
    void SetClient(const IPtr<IHbNotepadDataSetSupportClient>& value) override { FDataSetSupportClient = value; }

    // Made on first call (the lock wrapper around what CreateDataIntf made)
    // and kept; nil while no data set is bound.
    IPtr<IHbNotepadData> DataIntf() override;
    // The interface made so far, without making one.
    const IPtr<IHbNotepadData>& ExistingDataIntf() const { return FDataIntf; }

protected:
    void AssignTo(TPersistent* dest) const override;
    virtual IPtr<IHbNotepadData> CreateDataIntf() { return nullptr; }
    virtual void DataSetBeforePost(TDataSet* dataSet);
    virtual void DataSetBeforeScroll(TDataSet* dataSet);
    void ClearDataIntf() { FDataIntf.reset(); }
    // From the destructors of the final classes, while all is alive: an
    // interface someone still holds forgets these options and the manager.
    void DetachDataIntfs();

private:
    bool FKeepActiveOnClose = false;
    QString FFilter;
    bool FFiltered = false;
    std::unique_ptr<THbNotepadLockProperties> FLockProperties;
    bool FReadOnly = false;
    bool FSortLocal = true;
    IPtr<IHbNotepadDataSetSupportClient> FDataSetSupportClient;
    IPtr<IHbNotepadData> FDataIntf;
};

// Local conditions by id, in the order they were first set.
using THbNotepadLocalClauses = QList<QPair<QString, QString>>;

class THbCustomNotepadDataOptionsSQLBase : public THbCustomNotepadDataOptionsBase {
    HB_CLASS(THbCustomNotepadDataOptionsSQLBase, THbCustomNotepadDataOptionsBase)
public:
    THbCustomNotepadDataOptionsSQLBase() = default;

    QString GetSQLJoin() const { return FSQLJoin; }
    void SetSQLJoin(const QString& v) { FSQLJoin = v; }
    const QString& SQLTableAlias() const { return FSQLTableAlias; }
    void SetSQLTableAlias(const QString& v) { FSQLTableAlias = v; }
    const QString& SQLWhereSelect() const { return FSQLWhereSelect; }
    void SetSQLWhereSelect(const QString& v) { FSQLWhereSelect = v; }
    // The alias followed by "." when there is one.
    QString SQLFieldAlias() const;
    void SQLLocalClear();
    void SQLWhereLocalSetClause(const QString& whereClause, const QString& id);
    void SQLWhereLocalClearAll() { FSQLWhereCurrent.clear(); }
    // Join clauses are only kept: no query receives them from the options.
    void SQLJoinLocalSetClause(const QString& joinClause, const QString& id);
    void SQLJoinLocalClearAll() { FSQLJoinCurrent.clear(); }
    const THbNotepadLocalClauses& SQLJoinCurrent() const { return FSQLJoinCurrent; }
    // The non-blank local where clauses joined with " and ".
    QString SQLWhereCurrent() const;
    // The local where, or when it is blank SQLWhereDefault.
    QString SQLWhere();

    IPtr<IHbNotepadSQLSupportClient> SQLSupportClient() const { return FSQLSupportClient; }
    void SetSQLSupportClient(const IPtr<IHbNotepadSQLSupportClient>& v) { FSQLSupportClient = v; }

    virtual void DataSetAfterClose(TDataSet* dataSet);
    virtual void DataSetAfterOpen(TDataSet* dataSet);
    virtual void DataSetBeforeClose(TDataSet* dataSet);
    virtual void DataSetBeforeOpen(TDataSet* dataSet);
    // SQLWhereSelect when the notepad opens as a chooser, empty otherwise.
    virtual QString SQLWhereDefault();
    virtual void SQLParamSetValueOf(const QString& paramName, const Variant& value);
    virtual void SQLPrepareDataSet() {}

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    QString FSQLJoin;
    IPtr<IHbNotepadSQLSupportClient> FSQLSupportClient;
    QString FSQLTableAlias;
    THbNotepadLocalClauses FSQLWhereCurrent;
    THbNotepadLocalClauses FSQLJoinCurrent;
    QString FSQLWhereSelect;
};

// Saved event handlers of a bound data set.
struct THbDataSetHandlersBackup {
    TDataSetNotifyEvent AfterClose, AfterOpen, BeforeClose, BeforeOpen, BeforePost, BeforeScroll;
};

// Any data set the notepad's owner makes and assigns.
class THbNotepadDataOptionsExternalDataSet : public THbCustomNotepadDataOptionsBase {
    HB_CLASS(THbNotepadDataOptionsExternalDataSet, THbCustomNotepadDataOptionsBase)
public:
    THbNotepadDataOptionsExternalDataSet();
    ~THbNotepadDataOptionsExternalDataSet() override;

    TDataSet* DataSet() const { return FDataSet; }
    // Gives the previous data set its handlers back and takes over
    // BeforeScroll and BeforePost of the new one.
    void SetDataSet(TDataSet* value);
    void Notification(TComponent* component, TOperation operation) override;

protected:
    IPtr<IHbNotepadData> CreateDataIntf() override;
    void DataSetBeforePost(TDataSet* dataSet) override;
    void DataSetBeforeScroll(TDataSet* dataSet) override;

private:
    void DataSetFreed();
    TDataSet* FDataSet = nullptr;
    THbDataSetHandlersBackup FBackup;
    IPtr<IHbFreeNotified> FFreeNotified;
};

class THbNotepadSQLSupportAdapter;

// A data set that is an SQL query taking macros and parameters. Its
// IHbNotepadSQLSupport is answered by an adapter it owns (the data-set
// support and the SQL support each have a client of their own).
class THbNotepadDataOptionsExternalSQLDataSet : public THbCustomNotepadDataOptionsSQLBase {
    HB_CLASS(THbNotepadDataOptionsExternalSQLDataSet, THbCustomNotepadDataOptionsSQLBase)
public:
    THbNotepadDataOptionsExternalSQLDataSet();
    ~THbNotepadDataOptionsExternalSQLDataSet() override;

    HRESULT QueryInterface(const TGUID& iid, void** obj) override;

    TDataSet* DataSet() const { return FDataSet; }
    // Takes over AfterClose, AfterOpen, BeforeClose, BeforeOpen, BeforePost
    // and BeforeScroll of the new data set.
    void SetDataSet(TDataSet* value);
    void Notification(TComponent* component, TOperation operation) override;

    // Fills "where_local" and "and_where_local" of a data set offering
    // macros, then lets the SQL client read the parameters.
    void SQLPrepareDataSet() override;

protected:
    IPtr<IHbNotepadData> CreateDataIntf() override;
    void DataSetBeforePost(TDataSet* dataSet) override;
    void DataSetBeforeScroll(TDataSet* dataSet) override;

private:
    void DataSetFreed();
    TDataSet* FDataSet = nullptr;
    THbDataSetHandlersBackup FBackup;
    IPtr<IHbFreeNotified> FFreeNotified;
    std::unique_ptr<THbNotepadSQLSupportAdapter> FSQLSupport;
};

// ---------------------------------------------------------------- data interfaces

class THbNotepadDataSetIntfBase : public TInterfacedObject {
    HB_CLASS(THbNotepadDataSetIntfBase, TInterfacedObject)
public:
    THbNotepadDataSetIntfBase() = default;

    bool OwnDataSet() const { return FOwnDataSet; }
    void SetOwnDataSet(bool v) { FOwnDataSet = v; }
    THbCustomNotepadDataOptionsBase* DataOptions() const { return FDataOptions; }
    void SetDataOptions(THbCustomNotepadDataOptionsBase* value);
    TDataSet* DataSet() { return GetDataSet(); }

    virtual TDataSet* GetDataSet() = 0;
    virtual bool GetReadOnly();
    virtual void DataOptionsChanged();
    // Locates the values in the key fields (the data set's key fields when
    // blank); a failed locate leaves the data set on its first record.
    virtual void LocateKey(const QString& keyFieldNames, const Variant& keyValues);
    virtual void SetState(THbNotepadDataState value);
    // From the last field to the first: the first required field left empty
    // gets the focus and an error.
    virtual void CheckRecordData();
    virtual void StartOfAdd();
    virtual void StartOfEdit();

protected:
    bool FOwnDataSet = false;
    THbCustomNotepadDataOptionsBase* FDataOptions = nullptr;
    bool FSortLocal = true;
    THbNotepadDataState FState = sSelect;
};
using THbNotepadDataSetIntfBaseClass = TClass;

// The data interface of a plain data set (registered for TDataSet).
class THbNotepadDataSetIntf : public THbNotepadDataSetIntfBase, public virtual IHbNotepadData {
    HB_CLASS(THbNotepadDataSetIntf, THbNotepadDataSetIntfBase)
public:
    THbNotepadDataSetIntf() = default;
    ~THbNotepadDataSetIntf() override;

    TDataSet* GetDataSet() override { return FDataSet; }
    QString GetIniKeyFieldNames() override { return FIniKeyFieldNames; }
    Variant GetIniKeyFieldValues() override { return FIniKeyFieldValues; }
    TPersistent* GetOptions() override { return FDataOptions; }
    bool GetReadOnly() override { return THbNotepadDataSetIntfBase::GetReadOnly(); }
    bool GetSortLocal() override { return FSortLocal; }
    THbNotepadDataState GetState() override { return FState; }
    // No ownership is taken (see OwnDataSet).
    void SetDataSet(TDataSet* value) override { FDataSet = value; }
    void SetIniKeyFieldNames(const QString& value) override { FIniKeyFieldNames = value; }
    void SetIniKeyFieldValues(const Variant& value) override { FIniKeyFieldValues = value; }
    void SetState(THbNotepadDataState value) override { THbNotepadDataSetIntfBase::SetState(value); }
    void CheckRecordData() override { THbNotepadDataSetIntfBase::CheckRecordData(); }
    void DeleteRecord() override;
    void EditCancel() override;
    void EditSave() override;
    void Open() override;
    void Prepare() override;
    void Refresh() override;
    void RefreshRecord(TSessionInfo sessionInfo, const QString& tableName, const Variant& recId) override;
    // The key fields' values: Null for none, the value for one, an array
    // (from 0) for several.
    Variant RowId() override;
    void StartOfAdd() override { THbNotepadDataSetIntfBase::StartOfAdd(); }
    void StartOfEdit() override { THbNotepadDataSetIntfBase::StartOfEdit(); }

protected:
    TDataSet* FDataSet = nullptr;
    QString FIniKeyFieldNames;
    Variant FIniKeyFieldValues;
};

// The data interface of an SQL data set whose options give SQL support.
class THbNotepadSQLDataSetIntf : public THbNotepadDataSetIntf {
    HB_CLASS(THbNotepadSQLDataSetIntf, THbNotepadDataSetIntf)
public:
    THbNotepadSQLDataSetIntf() = default;
    void DataOptionsChanged() override;
    void Prepare() override;
    // Re-reads through SQLPrepare and comes back to the record it was on.
    void Refresh() override;

private:
    IPtr<IHbNotepadSQLSupport> FSQLSupport; // the options' adapter (not counted)
};

// Guards edits and deletions of the wrapped interface with record locks and
// passes the lock manager's table refreshes on.
class THbNotepadLockManagerDataIntf : public TInterfacedObject, public virtual IHbNotepadData {
    HB_CLASS(THbNotepadLockManagerDataIntf, TInterfacedObject)
public:
    THbNotepadLockManagerDataIntf() = default;
    ~THbNotepadLockManagerDataIntf() override;

    const IPtr<IHbNotepadData>& DataIntf() const { return FDataIntf; }
    void SetDataIntf(const IPtr<IHbNotepadData>& v) { FDataIntf = v; }
    const QString& LockFieldId() const { return FLockFieldId; }
    void SetLockFieldId(const QString& v) { FLockFieldId = v; }
    const QString& LockTableName() const { return FLockTableName; }
    void SetLockTableName(const QString& v) { FLockTableName = v; }
    TDBLockManager* LockManager() const { return FLockManager; }
    // Moves the refresh receiver from the previous manager to this one.
    void SetLockManager(TDBLockManager* value);
    // The manager is being destroyed: forget it without calling it.
    void ForgetLockManager();

    TDataSet* GetDataSet() override { return FDataIntf->GetDataSet(); }
    QString GetIniKeyFieldNames() override { return FDataIntf->GetIniKeyFieldNames(); }
    Variant GetIniKeyFieldValues() override { return FDataIntf->GetIniKeyFieldValues(); }
    TPersistent* GetOptions() override { return FDataIntf->GetOptions(); }
    bool GetReadOnly() override { return FDataIntf->GetReadOnly(); }
    bool GetSortLocal() override { return FDataIntf->GetSortLocal(); }
    THbNotepadDataState GetState() override { return FDataIntf->GetState(); }
    void SetDataSet(TDataSet* value) override { FDataIntf->SetDataSet(value); }
    void SetIniKeyFieldNames(const QString& value) override { FDataIntf->SetIniKeyFieldNames(value); }
    void SetIniKeyFieldValues(const Variant& value) override { FDataIntf->SetIniKeyFieldValues(value); }
    void SetState(THbNotepadDataState value) override { FDataIntf->SetState(value); }
    void CheckRecordData() override { FDataIntf->CheckRecordData(); }
    void DeleteRecord() override;
    void EditCancel() override;
    void EditSave() override;
    void Open() override { FDataIntf->Open(); }
    void Prepare() override { FDataIntf->Prepare(); }
    void Refresh() override { FDataIntf->Refresh(); }
    void RefreshRecord(TSessionInfo sessionInfo, const QString& tableName, const Variant& recId) override
    {
        FDataIntf->RefreshRecord(sessionInfo, tableName, recId);
    }
    Variant RowId() override { return FDataIntf->RowId(); }
    void StartOfAdd() override { FDataIntf->StartOfAdd(); }
    // Locks the current record; the data set itself enters edit state
    // through the grid's editor.
    void StartOfEdit() override;

private:
    void CheckLockManager() const;
    int LockRecId();
    void StopTransactionIfActive();
    void Register();
    void Unregister();
    void TableRefreshed(TSessionInfo session, const QString& tableName, const Variant& recId);

    IPtr<IHbNotepadData> FDataIntf;
    QString FLockFieldId;
    QString FLockTableName;
    TDBLockManager* FLockManager = nullptr;
    // The database manager the receiver is registered with (compared only).
    const void* FRegisteredDBM = nullptr;
};

// Data-set class -> data-interface class; the last registration of the data
// set's class or an ancestor wins.
class THbNotepadExternalDataIntfClasses {
public:
    void RegisterClass(TClass dataSetClass, TClass dataIntfClass);
    // Removes the last mapping of exactly that class.
    void UnRegisterClass(TClass dataSetClass);
    TClass FindClass(TClass dataSetClass) const;

private:
    THbClassToClassList FClasses;
};

// The program's registry (made by RegisterHbNotepadDataTypes).
THbNotepadExternalDataIntfClasses& NotepadExternalDataIntfClasses();

// Start-up: the class list "HB_NOTEPAD_DATA_OPTIONS_ID" with both option
// classes, and TDataSet mapped to THbNotepadDataSetIntf. Finalisation undoes it.
void RegisterHbNotepadDataTypes();
void UnregisterHbNotepadDataTypes();
