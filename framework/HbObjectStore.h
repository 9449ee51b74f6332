#pragma once
// Object stores: the XML documents of repository nodes kept under string ids,
// either one file per node in a folder (id + ".xml") or rows of a database
// table reached through a named connection definition. Per node a small
// parameters object carries the id (and, for files, the name of the store
// parameters to use); per store a named item of the repository parameters
// carries the folder or the connection and statements. Deletions wait for
// the next save; a save is bracketed by start, commit and failure calls so
// the database store runs it in one transaction.

#include "framework/HbXMLSerializerOXml.h"
#include "platform/db/SqlQuery.h"
#include <QStringList>
#include <memory>

class THbObjectStore;

HB_DECLARE_EXCEPTION(EObjectStoreError, Exception)

using THbStoreParamsName = QString;

// Answered by the node that owns a node's store parameters.
struct IHbParentStoreParamsName : virtual IInterface {
    HB_INTERFACE_NAMED(IHbParentStoreParamsName)
    // Names of the store items whose per-store class is `storeParamsClass`.
    virtual void ParamsNamesList(TClass storeParamsClass, QStringList& list) = 0;
    // The effective params name of the owner's parent ("" at the root).
    virtual QString GetParentParamsName() = 0;
};

// ---------------------------------------------------------------- per node

class TCustomHbOptionsStoreParams : public THbOwnedPersistent {
    HB_CLASS(TCustomHbOptionsStoreParams, THbOwnedPersistent)
public:
    const QString& ID() const { return FID; }
    void SetID(const QString& value);
    // The own name, else the owner's parent's effective one.
    QString ParamsName() const;
    // Kept only when it differs from the inherited name.
    void SetParamsName(const QString& value);
    const QString& OwnParamsName() const { return FParamsName; }
    bool ChangedEnabled() const { return FChangedEnabled; }
    void SetChangedEnabled(bool v) { FChangedEnabled = v; }
    TNotifyEvent OnChange;

    virtual void ClearId() { SetID(QString()); }
    virtual bool Prepared() const { return !FID.isEmpty(); }
    // The per-store parameters class these per-node parameters work with.
    virtual TClass StoreObjectParamsClass() const { return nullptr; }

    // Stored only when it differs from the inherited name.
    bool ParamsNameStored() const;

protected:
    void AssignTo(TPersistent* dest) const override;
    void DoChange();
    QString InheritedParamsName() const;

private:
    QString FID;
    bool FChangedEnabled = true;
    QString FParamsName;
};
using TCustomHbOptionsStoreParamsClass = TClass;

class THbObjectStoreToFileObjectParams : public TCustomHbOptionsStoreParams {
    HB_CLASS(THbObjectStoreToFileObjectParams, TCustomHbOptionsStoreParams)
public:
    TClass StoreObjectParamsClass() const override;
};

class THbObjectStoreADObjectParams : public TCustomHbOptionsStoreParams {
    HB_CLASS(THbObjectStoreADObjectParams, TCustomHbOptionsStoreParams)
public:
    TClass StoreObjectParamsClass() const override;
};

// ---------------------------------------------------------------- per store

class THbStoreObjectParams : public THbInterfacedPersistent {
    HB_CLASS(THbStoreObjectParams, THbInterfacedPersistent)
public:
    THbStoreObjectParams();
    ~THbStoreObjectParams() override;
    // Made on first use, reused for every node of this store.
    THbObjectStore* StoreObject();

protected:
    virtual THbObjectStore* CreateStoreObject() = 0;

private:
    std::unique_ptr<THbObjectStore> FStoreObject;
};

class THbStoreObjectToFileParams : public THbStoreObjectParams {
    HB_CLASS(THbStoreObjectToFileParams, THbStoreObjectParams)
public:
    const QString& DefaultFolder() const { return FDefaultFolder; }
    void SetDefaultFolder(const QString& v) { FDefaultFolder = v; }

protected:
    THbObjectStore* CreateStoreObject() override;
    void AssignTo(TPersistent* dest) const override;

private:
    QString FDefaultFolder;
};

// The statements are texts (one statement, lines joined). The connection is
// made from the named definition when first needed.
class THbStoreObjectADParams : public THbStoreObjectParams {
    HB_CLASS(THbStoreObjectADParams, THbStoreObjectParams)
public:
    ~THbStoreObjectADParams() override;
    const QString& ConnectionName() const { return FConnectionName; }
    void SetConnectionName(const QString& v) { FConnectionName = v; }
    const QString& FieldNameValue() const { return FFieldNameValue; }
    void SetFieldNameValue(const QString& v) { FFieldNameValue = v; }
    const QString& SQLDelete() const { return FSQLDelete; }
    void SetSQLDelete(const QString& v) { FSQLDelete = v; }
    const QString& SQLLoad() const { return FSQLLoad; }
    void SetSQLLoad(const QString& v) { FSQLLoad = v; }
    const QString& SQLSave() const { return FSQLSave; }
    void SetSQLSave(const QString& v) { FSQLSave = v; }
    // The connection of ConnectionName (opened, table ensured).
    TSqlConnection* Connection();
    void ReleaseConnection();

protected:
    THbObjectStore* CreateStoreObject() override;
    void AssignTo(TPersistent* dest) const override;

private:
    std::unique_ptr<TSqlConnection> FConnection;
    QString FConnectionName, FFieldNameValue, FSQLDelete, FSQLLoad, FSQLSave;
};

class THbStoreObjectParamsItem : public TCollectionItem {
    HB_CLASS(THbStoreObjectParamsItem, TCollectionItem)
public:
    ~THbStoreObjectParamsItem() override;
    const QString& Name() const { return FName; }
    void SetName(const QString& v) { FName = v; }
    QString ParamsClassName() const { return FParamsClass ? FParamsClass->Name() : QString(); }
    // Only registered per-store parameter classes.
    void SetParamsClassName(const QString& v);
    TClass ParamsClass() const { return FParamsClass; }
    void SetParamsClass(TClass cls);
    THbStoreObjectParams* Params() const { return FParams; }
    void SetParams(THbStoreObjectParams* v);
    QString DisplayName() const override;

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    QString FName;
    THbStoreObjectParams* FParams = nullptr;
    TClass FParamsClass = nullptr;
};

class THbObjectStoreParamsCollection : public THbCollectionGeneric<THbStoreObjectParamsItem> {
    HB_CLASS(THbObjectStoreParamsCollection, THbCollectionGeneric<THbStoreObjectParamsItem>)
public:
    explicit THbObjectStoreParamsCollection(TPersistent* owner = nullptr)
        : THbCollectionGeneric<THbStoreObjectParamsItem>(owner)
    {
    }
    THbStoreObjectParams* FindParams(TClass cls, const QString& name) const;
    void ParamsNamesList(TClass cls, QStringList& list) const;
    void SaveStart();
    void SaveCommit();
    void SaveException(const Exception* e);
};

// ---------------------------------------------------------------- stores

class THbObjectStore : public THbPersistent {
    HB_CLASS(THbObjectStore, THbPersistent)
public:
    TCustomHbOptionsStoreParams* ObjectParams = nullptr;
    THbStoreObjectParams* StoreParams = nullptr;
    pugi::xml_document* XML = nullptr;

    virtual void ExecuteDeletes() = 0;
    virtual void Delete() = 0;
    virtual void Load() = 0;
    virtual void Save() = 0;
    virtual void SaveCommit() {}
    virtual void SaveException(const Exception*) {}
    virtual void SaveStart() {}
};

class THbObjectStoreToFile : public THbObjectStore {
    HB_CLASS(THbObjectStoreToFile, THbObjectStore)
public:
    void ExecuteDeletes() override;
    void Delete() override;
    void Load() override;
    void Save() override;
    void SaveStart() override { ExecuteDeletes(); }
    // The node's file (a new GUID id when it has none). An id holding a path
    // delimiter or ".." is refused: ids never reach outside the folder.
    QString FileName();
    const QStringList& PendingDeletes() const { return FDeleteInfo; }

private:
    QStringList FDeleteInfo;
};

class THbObjectStoreAD : public THbObjectStore {
    HB_CLASS(THbObjectStoreAD, THbObjectStore)
public:
    void ExecuteDeletes() override;
    void Delete() override;
    void Load() override;
    void Save() override;
    void SaveCommit() override;
    void SaveException(const Exception* e) override;
    void SaveStart() override;

private:
    THbStoreObjectADParams* Params() const;
    QList<int64_t> FDeleteInfo;
};

// The save statement in the form our layer runs: the data-access library's
// "{into :id}" escape dropped (the returned row gives the id).
QString HbStoreSqlForExecution(const QString& sql);

inline const QString HbStoreParamsClassListId = QStringLiteral("HbStoreParamsClassListId");
inline const QString HbObjectStoreParamsClassListId = QStringLiteral("HbObjectStoreParamsClassListId");

void RegisterHbObjectStoreTypes();
