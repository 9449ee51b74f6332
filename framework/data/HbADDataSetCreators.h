#pragma once
// Creators of the data-access layer's data sets, kept in the options
// repository (kind "Zbiory danych") and chosen by class name: the memory-table
// creator, which may carry the table's rows in its own stored form; the query
// creator with an optional update-statement creator; and the default memory
// data set handed out as IHbDefaultMemoryDataSet.
//
// The query's SQL and update statements are part of the stored settings, which
// come only from the program's own repository; parameter values are always
// bound, never pasted into the statements.

#include "framework/HbCoreIntf.h"
#include "framework/data/HbADMemTable.h"
#include "framework/data/HbDBUtils.h"
#include "platform/db/SqlQuery.h"
#include "platform/di/Container.h"
#include <memory>

inline const QString HbADUpdateObjectClassList = QStringLiteral("HbADUpdateObjectClassList");
inline const QString HbDataSetKindText = QStringLiteral("Zbiory danych");

// The record kinds a data set with cached updates shows.
enum TUpdateRecordType { rtModified, rtInserted, rtDeleted, rtUnmodified };
using TUpdateRecordTypes = TSet<TUpdateRecordType>;

// The resource options of the data sets the programs use: a memory table kept
// in a file of its own. The file name may hold the framework's path macros
// ("%APPDIR%\UIC_Przewoznicy.xml"); the creator keeps them, the table gets
// the name resolved.
class THbADResourceOptions : public THbPersistent {
    HB_CLASS(THbADResourceOptions, THbPersistent)
public:
    bool Persistent() const { return FPersistent; }
    void SetPersistent(bool v) { FPersistent = v; }
    const QString& PersistentFileName() const { return FPersistentFileName; }
    void SetPersistentFileName(const QString& v) { FPersistentFileName = v; }

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    bool FPersistent = false;
    QString FPersistentFileName;
};

// Of the data-access platform's four option groups only the resource
// options have a counterpart here (docs/data-sets.md says why the fetch,
// format and update options have none).
class THbCustomADDataSetCreator : public THbCustomStandardDataSetCreator {
    HB_CLASS(THbCustomADDataSetCreator, THbCustomStandardDataSetCreator)
public:
    // With a standard controller creator.
    THbCustomADDataSetCreator();
    ~THbCustomADDataSetCreator() override;
    const QString& IndexFieldNames() const { return FIndexFieldNames; }
    void SetIndexFieldNames(const QString& v) { FIndexFieldNames = v; }
    bool CachedUpdates() const { return FCachedUpdates; }
    void SetCachedUpdates(bool v) { FCachedUpdates = v; }
    TUpdateRecordTypes FilterChanges() const { return FFilterChanges; }
    void SetFilterChanges(TUpdateRecordTypes v) { FFilterChanges = v; }
    // Owned; setting copies the given options.
    THbADResourceOptions* ResourceOptions() const { return FResourceOptions.get(); }
    void SetResourceOptions(THbADResourceOptions* v);

protected:
    void AssignTo(TPersistent* dest) const override;
    // Field definitions, filter and the rest of the settings onto a new data set.
    void SetUp(TDataSet* dataSet) const;

    QString FIndexFieldNames;
    std::unique_ptr<THbADResourceOptions> FResourceOptions;
    TUpdateRecordTypes FFilterChanges{rtModified, rtInserted, rtUnmodified};
    bool FCachedUpdates = false;
};

class THbCustomADMemTableCreator : public THbCustomADDataSetCreator {
    HB_CLASS(THbCustomADMemTableCreator, THbCustomADDataSetCreator)
public:
    THbCustomADMemTableCreator() = default;
    ~THbCustomADMemTableCreator() override;
    // A table with the structure of FieldsInfo and, when HasData, the stored
    // rows (whatever Active says).
    TDataSet* CreateDataSet(TComponent* owner) override;

    bool HasData() const { return !FDataStream.isEmpty(); }
    // False empties the stored rows; true changes nothing.
    void SetHasData(bool v);
    // The stored rows and structure as written to the settings (Base64 of
    // the memory-table form); empty when there are none.
    QString DataStreamText() const { return QString::fromLatin1(FDataStream.toBase64()); }
    void SetDataStreamText(const QString& v);
    // The stored bytes from the stream's position to its end.
    void DataLoadFromStream(TStream& stream);
    void DataSaveToStream(TStream& stream) const;
    IPtr<IHbStreamStored> DataStore();

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    class Stored;
    QByteArray FDataStream;
    IPtr<IHbStreamStored> FDataStore;
};

class THbADMemTableCreator : public THbCustomADMemTableCreator {
    HB_CLASS(THbADMemTableCreator, THbCustomADMemTableCreator)
public:
    THbADMemTableCreator() = default;
};

class THbCustomADUpdateObjectCreator : public THbPersistent {
    HB_CLASS(THbCustomADUpdateObjectCreator, THbPersistent)
};
using THbCustomADUpdateObjectCreatorClass = TClass;

// Statements run when the query writes rows back: 0 delete, 1 fetch-row,
// 2 insert, 3 lock, 4 modify, 5 unlock. ":NAME" is the new value of a
// field, ":OLD_NAME" its value before the edit; both are bound.
class THbCustomADUpdateSQLCreator : public THbCustomADUpdateObjectCreator {
    HB_CLASS(THbCustomADUpdateSQLCreator, THbCustomADUpdateObjectCreator)
public:
    enum { sqlDelete, sqlFetchRow, sqlInsert, sqlLock, sqlModify, sqlUnlock, sqlCount };
    const QString& ConnectionName() const { return FConnectionName; }
    void SetConnectionName(const QString& v) { FConnectionName = v; }
    const QStringList& SQL(int index) const { return FSQL[index]; }
    void SetSQL(int index, const QStringList& v) { FSQL[index] = v; }

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    QString FConnectionName;
    QStringList FSQL[sqlCount];
};

class THbADUpdateSQLCreator : public THbCustomADUpdateSQLCreator {
    HB_CLASS(THbADUpdateSQLCreator, THbCustomADUpdateSQLCreator)
public:
    THbADUpdateSQLCreator() = default;
};

// A query that writes its rows back through the statements of an update-SQL
// creator (when it has one) instead of its table and key fields.
class THbADQuery : public TSqlQuery {
    HB_CLASS(THbADQuery, TSqlQuery)
public:
    explicit THbADQuery(TComponent* owner = nullptr);
    ~THbADQuery() override;
    THbCustomADUpdateSQLCreator* UpdateObject() const { return FUpdateObject; }
    // A copy of value (nil: none).
    void SetUpdateObject(const THbCustomADUpdateSQLCreator* value);

protected:
    // Writable when it has update statements.
    void InternalOpen() override;
    void InternalPost(TRecordBuffer& record, bool inserting) override;
    void InternalDelete(TRecordBuffer& record) override;

private:
    void Run(int statement, TRecordBuffer& record);
    THbCustomADUpdateSQLCreator* FUpdateObject = nullptr;
};

class THbCustomADQueryCreator : public THbCustomADDataSetCreator {
    HB_CLASS(THbCustomADQueryCreator, THbCustomADDataSetCreator)
public:
    THbCustomADQueryCreator() = default;
    // A query (connection not set) with the SQL and the update statements.
    TDataSet* CreateDataSet(TComponent* owner) override;
    const QStringList& SQL() const { return FSQL; }
    void SetSQL(const QStringList& v) { FSQL = v; }
    QString UpdateObjectClassName() const { return FUpdateObject.ClassName(); }
    void SetUpdateObjectClassName(const QString& v) { FUpdateObject.SetClassName(v); }
    TClass UpdateObjectClass() const { return FUpdateObject.Class(); }
    void SetUpdateObjectClass(TClass v) { FUpdateObject.SetClass(v); }
    THbCustomADUpdateObjectCreator* UpdateObject() const { return FUpdateObject.Object(); }
    void SetUpdateObject(const THbCustomADUpdateObjectCreator* v) { FUpdateObject.SetObject(v); }

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    QStringList FSQL;
    THbSelectablePart<THbCustomADUpdateObjectCreator> FUpdateObject;
};

class THbADQueryCreator : public THbCustomADQueryCreator {
    HB_CLASS(THbADQueryCreator, THbCustomADQueryCreator)
public:
    THbADQueryCreator() = default;
};

// A plain, empty, closed memory table for an owner.
class THbFDDefaultMemoryDataSetCreator : public TInterfacedObject,
                                         public virtual IHbDataSetFactory,
                                         public virtual IHbDefaultMemoryDataSet {
    HB_CLASS(THbFDDefaultMemoryDataSetCreator, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    TDataSet* CreateDataSet(TComponent* owner) override { return new TMemTable(owner); }
    // The implementation of IHbDefaultMemoryDataSet in the container.
    static void Register(TContainer& container = GlobalContainer());
};

void RegisterHbADDataSetCreatorsTypes();
