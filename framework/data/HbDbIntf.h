#pragma once
// The interfaces through which every part of the system reaches a data set
// without knowing its concrete class: the data-set wrapper, row enumerators,
// selection lists, the current-record store, factories and containers,
// preparators, conditions, local sorting, parameters and generic values.

#include "platform/db/DB.h"
#include "platform/rtl/DateTime.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

// What every row enumerator yields: the data set and the record number read
// when the item was asked for.
struct TDataSetItem {
    TDataSet* Db = nullptr;
    int RecNo = 0;
};

// How the current-record store finds its row again.
enum TMoveToRec : uint8_t { mtNone, mtName, mtNumber };

// Data-set states as a 16-bit set: only states with ordinals 0..15 can be
// members (DataSetStateIn answers false for any other).
using THbDataSetStates = TSet<TDataSetState>;

struct IHbDataSet : virtual IInterface {
    HB_INTERFACE_NAMED(IHbDataSet)
    virtual bool GetActive() = 0;
    virtual void SetActive(bool value) = 0;
    virtual void Close() = 0;
    virtual bool ControlsDisabled() = 0;
    virtual void DisableControls() = 0;
    virtual void DisableScrollEvents() = 0;
    virtual TDataSet* DataSet() = 0;
    virtual void EnableControls() = 0;
    virtual void EnableScrollEvents() = 0;
    virtual void Open() = 0;
    virtual void Refresh() = 0;
};

struct IHbDataSetEnumerator : virtual IInterface {
    HB_INTERFACE_NAMED(IHbDataSetEnumerator)
    virtual bool MoveNext() = 0;
    virtual TDataSetItem GetCurrent() = 0;
    TDataSetItem Current() { return GetCurrent(); }
};

struct IHbDataSetEnumeratorFactory : virtual IInterface {
    HB_INTERFACE_NAMED(IHbDataSetEnumeratorFactory)
    virtual IPtr<IHbDataSetEnumerator> GetEnumerator() = 0;
    virtual void SetEnumerator(const IPtr<IHbDataSetEnumerator>& enumerator) = 0;
};

// A grid's selected rows.
struct IHbBookmarkList : virtual IInterface {
    HB_INTERFACE_NAMED(IHbBookmarkList)
    virtual int GetCount() = 0;
    virtual bool GetCurrentRowSelected() = 0;
    // 0-based, in the list's order.
    virtual TBookmark GetItems(int index) = 0;
    virtual void SetCurrentRowSelected(bool value) = 0;
    // The number of bookmarks added.
    virtual int AddRange(const QList<TBookmark>& bookmarks) = 0;
    virtual void Clear() = 0;
    virtual TDataSet* GetDataSet() = 0;
    virtual void SelectAll() = 0;
    virtual IPtr<IHbDataSetEnumeratorFactory> SelectedRows(bool currentIfEmpty) = 0;
    virtual QList<TBookmark> ToArray() = 0;
};

struct IHbDataSetCurrRecStore : virtual IInterface {
    HB_INTERFACE_NAMED(IHbDataSetCurrRecStore)
    virtual bool RestoreCurRec(bool clearMove) = 0;
    virtual void SaveCurRec(TMoveToRec moveMode, const QString& keyFieldNames) = 0;
    virtual void SaveNextRecId(const QString& keyFieldNames) = 0;
};

struct IHbDataGenericValueRead : virtual IInterface {
    HB_INTERFACE_NAMED(IHbDataGenericValueRead)
    virtual TDateTime GetAsDate() = 0;
    virtual TDateTime GetAsDateTime() = 0;
    virtual double GetAsFloat() = 0;
    virtual int64_t GetAsID() = 0;
    virtual int64_t GetAsID(int64_t nullValue) = 0;
    virtual int GetAsInteger() = 0;
    virtual QString GetAsString() = 0;
};

struct IHbDataGenericValue : virtual IHbDataGenericValueRead {
    HB_INTERFACE_NAMED(IHbDataGenericValue)
    virtual void SetAsDate(TDateTime value) = 0;
    virtual void SetAsDateTime(TDateTime value) = 0;
    virtual void SetAsFloat(double value) = 0;
    virtual void SetAsID(int64_t value) = 0;
    virtual void SetAsInteger(int value) = 0;
    virtual void SetAsKeyInteger(int value) = 0;
    virtual void SetAsString(const QString& value) = 0;
};

struct IHbDataValue : virtual IHbDataGenericValue {
    HB_INTERFACE_NAMED(IHbDataValue)
    virtual Variant GetValue() = 0;
    virtual void SetValue(const Variant& value) = 0;
};

struct IHbDataSetParam : virtual IHbDataValue {
    HB_INTERFACE_NAMED(IHbDataSetParam)
};

struct IHbDataSetParameterizable : virtual IInterface {
    HB_INTERFACE_NAMED(IHbDataSetParameterizable)
    virtual int Count() = 0;
    virtual TDataSet* DataSet() = 0;
    virtual bool FindParam(const QString& name, IPtr<IHbDataSetParam>& param) = 0;
    virtual IPtr<IHbDataSetParam> Param(int index) = 0;
    virtual IPtr<IHbDataSetParam> ParamByName(const QString& name) = 0;
};

struct IHbFieldNotify : virtual IInterface {
    HB_INTERFACE_NAMED(IHbFieldNotify)
    virtual void Notify(TField* field) = 0;
};

struct IHbDataSetFactory : virtual IInterface {
    HB_INTERFACE_NAMED(IHbDataSetFactory)
    virtual TDataSet* CreateDataSet(TComponent* owner) = 0;
};

struct IHbDefaultMemoryDataSet : virtual IInterface {
    HB_INTERFACE_NAMED(IHbDefaultMemoryDataSet)
    virtual TDataSet* CreateDataSet(TComponent* owner) = 0;
};

// A container of named items (0-based indexes).
template <class T>
struct IHbContainer;

template <>
struct IHbContainer<TDataSet> : virtual IInterface {
    HB_INTERFACE(IHbContainer, "{EE093B99-B762-4F23-87E2-69B595853C4A}")
    virtual int GetCount() = 0;
    virtual TDataSet* GetItems(int index) = 0;
    virtual QString GetNames(int index) = 0;
    virtual void SetItems(int index, TDataSet* item) = 0;
    virtual void SetNames(int index, const QString& name) = 0;
    virtual void Add(const QString& name, TDataSet* item) = 0;
    virtual void AddOrUpdate(const QString& name, TDataSet* item) = 0;
    virtual void Clear() = 0;
    virtual void Delete(int index) = 0;
    virtual TDataSet* FindByName(const QString& name) = 0;
    // Raises when the name is unknown.
    virtual TDataSet* GetByName(const QString& name) = 0;
    virtual void Remove(const QString& name) = 0;
    virtual void Update(const QString& name, TDataSet* item) = 0;
};

struct IHbDataSetContainer : virtual IHbContainer<TDataSet> {
    HB_INTERFACE(IHbDataSetContainer, "{7CB3E4C1-0A2E-4D2B-89DA-E065F882F858}")
    virtual TComponent* GetDataSetOwner() = 0;
    virtual IPtr<IHbDataSetFactory> AsDataSetFactory(const QString& name, bool allowChangeOwner) = 0;
};

struct IHbDataSetContainerFactory : virtual IInterface {
    HB_INTERFACE(IHbDataSetContainerFactory, "{5362BF36-5A8E-456F-89D1-6DA290EE6DC7}")
    virtual void BuildContainer(const IPtr<IHbDataSetContainer>& container) = 0;
    virtual void CreateContainer(TComponent* owner, IPtr<IHbDataSetContainer>& container) = 0;
};

struct IHbDataSetPreparator : virtual IInterface {
    HB_INTERFACE_NAMED(IHbDataSetPreparator)
    virtual void Prepare(TDataSet* dataSet) = 0;
};

struct IHbDataSetCondition : virtual IInterface {
    HB_INTERFACE_NAMED(IHbDataSetCondition)
    virtual bool Check(TDataSet* dataSet) = 0;
};

struct IHbDataSetLocalSortAdapter : virtual IInterface {
    HB_INTERFACE_NAMED(IHbDataSetLocalSortAdapter)
    virtual QString GetIndexFieldNames() = 0;
    virtual void SetIndexFieldNames(const QString& value) = 0;
    virtual void Add(const QString& fieldName, bool descending, bool caseSensitive) = 0;
    virtual void Clear() = 0;
};

struct IHbDataSetLocalSortAdapterFactory : virtual IInterface {
    HB_INTERFACE_NAMED(IHbDataSetLocalSortAdapterFactory)
    virtual IPtr<IHbDataSetLocalSortAdapter> CreateSupport(TDataSet* dataSet) = 0;
};

struct IHbDataSetLocalSortAdaptersRegistry : virtual IInterface {
    HB_INTERFACE_NAMED(IHbDataSetLocalSortAdaptersRegistry)
    virtual void Add(TClass dataSetClass, const IPtr<IHbDataSetLocalSortAdapterFactory>& factory) = 0;
    // nil when no registered class covers the data set.
    virtual IPtr<IHbDataSetLocalSortAdapterFactory> Find(TDataSet* dataSet) = 0;
};

struct IHbQueryConditionExecutor : virtual IInterface {
    HB_INTERFACE_NAMED(IHbQueryConditionExecutor)
    virtual void GetWhereClause(QString& clause) = 0;
    virtual void SetQueryParams(TDataSet* dataSet) = 0;
};

struct IHbDataItemObjectPreparator : virtual IInterface {
    HB_INTERFACE_NAMED(IHbDataItemObjectPreparator)
    virtual void Prepare(TObject* item, TObject* object) = 0;
};

// SQL macros of the data sets that offer them (look-up by name).
struct IHbDataSetMacros : virtual IInterface {
    HB_INTERFACE_NAMED(IHbDataSetMacros)
    // False when the data set has no macro of that name.
    virtual bool FindMacro(const QString& name, QString& value) = 0;
    virtual void SetMacro(const QString& name, const QString& value) = 0;
};

// ---------------------------------------------------------------- process data

// Whatever hands out a data set to a process.
struct IHbDataSetSource : virtual IInterface {
    HB_INTERFACE_NAMED(IHbDataSetSource)
    virtual TDataSet* GetDataSet() = 0;
};

struct IHbProcessDataDataSet : virtual IInterface {
    HB_INTERFACE(IHbProcessDataDataSet, "{58DDF79B-EBCE-45D3-9391-B30B67D5D907}")
    virtual TDataSet* GetDataSet() = 0;
    virtual void SetDataSet(TDataSet* value) = 0;
};

// Marks the source data set of a copy of values.
struct IHbProcessDataSourceDataSet : virtual IHbProcessDataDataSet {
    HB_INTERFACE(IHbProcessDataSourceDataSet, "{55B19BF8-2B42-425C-9803-9D7ECA82C72A}")
};

// Marks the destination data set.
struct IHbProcessDataDestDataSet : virtual IHbProcessDataDataSet {
    HB_INTERFACE(IHbProcessDataDestDataSet, "{09ECC453-F939-425F-9675-73518782FA50}")
};

struct IHbProcessDataDataSetRowsList : virtual IHbProcessDataDataSet {
    HB_INTERFACE(IHbProcessDataDataSetRowsList, "{C59D8704-A218-4599-91FA-5EF37A28974B}")
    virtual IPtr<IHbBookmarkList> GetDataList() = 0;
    virtual void SetDataList(const IPtr<IHbBookmarkList>& value) = 0;
};

// A component bound to a data source (data-aware controls).
struct IHbDBAwareComponent : virtual IInterface {
    HB_INTERFACE(IHbDBAwareComponent, "{579ABD38-3225-4F0A-A7A3-E567A5457F87}")
    virtual TDataSource* GetDataSource() = 0;
};

// ---------------------------------------------------------------- database exception handlers

// Decides whether a database error may be swallowed.
struct IHbDbExceptionHandler : virtual IInterface {
    HB_INTERFACE_NAMED(IHbDbExceptionHandler)
    // Runs procedure; a database error that Handle accepts is swallowed,
    // anything else passes on unchanged.
    virtual void Execute(const std::function<void()>& procedure, TDataSet* dataSet) = 0;
    virtual bool Handle(TDataSet* dataSet, const EDatabaseError& error, TUpdateKind updateKind,
                        TUpdateAction& updateAction) = 0;
    // Handle with ukModify and an action that starts as uaFail.
    virtual bool Handle(const EDatabaseError& error, TDataSet* dataSet) = 0;
};

// Handlers asked from the last added to the first; the first that accepts
// the error decides.
struct IHbDbExceptionHandlerGroup : virtual IHbDbExceptionHandler {
    HB_INTERFACE_NAMED(IHbDbExceptionHandlerGroup)
    virtual int GetCount() = 0;
    virtual void Add(const IPtr<IHbDbExceptionHandler>& handler) = 0;
    virtual void Clear() = 0;
};

// ---------------------------------------------------------------- data changes and refreshing

struct IHbObserverListener;

enum THbDataChangeKind : uint8_t { dckUnknown, dckAdd, dckChange, dckDelete };
using THbDataChangeKinds = TSet<THbDataChangeKind>;
// Where a change came from.
enum THbDataChangeProcess : uint8_t { dcpUnknown, dcpOwn, dcpOther, dcpLocal };
using THbDataChangeProcesses = TSet<THbDataChangeProcess>;

// One changed record: the table (entity) name, its key (a value, or for a
// detail record an array of the master key values followed by its own), the
// kind of change and where it came from.
struct IHbDataChangeRecordInfo : virtual IInterface {
    HB_INTERFACE(IHbDataChangeRecordInfo, "{8462AD82-F8FA-4C20-9AF4-A750A9F87257}")
    virtual QString GetDataName() = 0;
    virtual Variant GetId() = 0;
    virtual THbDataChangeKind GetKind() = 0;
    virtual THbDataChangeProcess GetProcess() = 0;
    virtual void SetDataName(const QString& value) = 0;
    virtual void SetId(const Variant& value) = 0;
    virtual void SetKind(THbDataChangeKind value) = 0;
    virtual void SetProcess(THbDataChangeProcess value) = 0;
};

using THbDataChangeRecordInfoProc = std::function<void(const IPtr<IHbDataChangeRecordInfo>& info)>;

// A batch of changes, in the order added.
struct IHbDataChangeInfoMessage : virtual IInterface {
    HB_INTERFACE(IHbDataChangeInfoMessage, "{D57B9814-040A-4C9F-9BB6-B2F804AB2830}")
    virtual int GetCount() = 0;
    virtual IPtr<IInterface> GetItem(int index) = 0;
    virtual void Add(const IPtr<IInterface>& change) = 0;
    // The records of that data name (without regard to case), in order.
    virtual void ForEach(const QString& dataName, const THbDataChangeRecordInfoProc& proc) = 0;
    virtual bool Contains(const QString& dataName) = 0;
};

struct IHbDataSetRefreshNotifier : virtual IInterface {
    HB_INTERFACE(IHbDataSetRefreshNotifier, "{5996F4A1-4D2B-4D01-8932-DB795AA50478}")
    // Broadcasts "DATA_CHANGED" with the data to every linked listener.
    virtual void Notify(IInterface* refreshData) = 0;
    virtual void RefreshListenerAdd(IHbObserverListener* listener) = 0;
    virtual void RefreshListenerRemove(IHbObserverListener* listener) = 0;
};

// Run by a refresh controller after it refreshed its data set.
struct IHbDataSetRefreshedProcess : virtual IInterface {
    HB_INTERFACE(IHbDataSetRefreshedProcess, "{6CC0C7F7-7633-4393-BFB3-DBEB9D6218F8}")
    virtual void Execute(TDataSet* dataSet, int recordCount) = 0;
};
