#pragma once
// The data-set side of HbDbIntf: the data-set wrapper, the row enumerators
// and their factory, the current-record store, the registry of local-sort
// adapters and small data-set functions (state tests, edit and post, key
// fields, field copying, row deletion, record-position notifications).
//
// Every enumerator disables the data set's controls from its creation until
// it is done, and then puts the data set back on the row that was current at
// creation. "Done" is the end of the rows or the enumerator's destruction,
// whichever comes first, so a loop left by break or an exception restores too:
//
//     for (const TDataSetItem& row : DataSetRows(ds)) ...
//     for (const TDataSetItem& row : DataSetSelectedRows(ds, list, true)) ...

#include "framework/HbClasses.h"
#include "framework/HbFreeNotification.h"
#include "framework/data/HbDbIntf.h"
#include "platform/di/Container.h"
#include <QHash>
#include <QSet>
#include <typeindex>

HB_DECLARE_EXCEPTION(EContainerNotFound, Exception)

inline const QString HbNoKeyFieldNamesText = QStringLiteral("Brak nazw pól z kluczami");
inline const QString HbContainerNotFoundText = QStringLiteral("Nie znaleziono kontenera zbiorów danych.");
inline const QString HbLocalSortNotFoundText =
    QStringLiteral("Nie znaleziono serwisu obsługującego sortowanie lokalne dla zbioru danych klasy: %s");

// ---------------------------------------------------------------- instance reference

// Holds one object without owning it; the reference is cleared (and
// InstanceChanged called) when the object is freed elsewhere.
template <class T>
class THbInstanceReferenceBase : public TInterfacedObject {
    HB_CLASS_NAMED(QStringLiteral("THbInstanceReferenceBase<%1>").arg(T::StaticClass()->Name()),
                   THbInstanceReferenceBase, TInterfacedObject)
public:
    explicit THbInstanceReferenceBase(T* instance = nullptr)
        : FFreeNotified(new THbFreeNotifiedImplementor([this](TObject*, TObject* object) { FreeNotification(object); }))
    {
        ReplaceReference(FInstance, instance, FFreeNotified.get());
    }
    ~THbInstanceReferenceBase() override { ReplaceReference(FInstance, static_cast<T*>(nullptr), FFreeNotified.get()); }

    bool TryGetInstance(T*& instance) const
    {
        instance = FInstance;
        return instance != nullptr;
    }
    T* Instance() const { return FInstance; }
    // Moves the free notification to the new object; InstanceChanged runs when
    // an object had been held before.
    void SetInstance(T* instance)
    {
        bool hadOne = FInstance != nullptr;
        if (ReplaceReference(FInstance, instance, FFreeNotified.get()) && hadOne)
            InstanceChanged();
    }
    // Frees the held object.
    void DestroyInstance()
    {
        T* old = FInstance;
        ReplaceReference(FInstance, static_cast<T*>(nullptr), FFreeNotified.get());
        delete old;
        InstanceChanged();
    }

protected:
    virtual void FreeNotification(TObject* object)
    {
        if (object && object == static_cast<TObject*>(FInstance)) {
            FInstance = nullptr;
            InstanceChanged();
        }
    }
    virtual void InstanceChanged() {}

    T* FInstance = nullptr;
    IPtr<IHbFreeNotified> FFreeNotified;
};

using THbDataSetInstanceReferenceBase = THbInstanceReferenceBase<TDataSet>;

// ---------------------------------------------------------------- data-set wrapper

struct TDataSetNotifyEventsBeforeAfter {
    TDataSetNotifyEvent Before;
    TDataSetNotifyEvent After;
};

// IHbDataSet over a data set; every operation is a no-op (false, nil) once
// the data set is gone. Scroll-event disabling nests: the outermost disable
// saves and clears the before/after-scroll handlers, the outermost enable
// puts them back.
template <class T = TDataSet>
class THbDataSetIntfBase : public THbInstanceReferenceBase<T>, public virtual IHbDataSet {
    HB_CLASS_NAMED(QStringLiteral("THbDataSetIntfBase<%1>").arg(T::StaticClass()->Name()), THbDataSetIntfBase,
                   THbInstanceReferenceBase<T>)
public:
    THbDataSetIntfBase(T* dataSet, bool ownDataSet) : THbInstanceReferenceBase<T>(dataSet), FOwnDataSet(ownDataSet) {}
    ~THbDataSetIntfBase() override
    {
        if (FOwnDataSet && this->FInstance) {
            T* old = this->FInstance;
            ReplaceReference(this->FInstance, static_cast<T*>(nullptr), this->FFreeNotified.get());
            delete old;
        }
    }
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    bool OwnDataSet() const { return FOwnDataSet; }

    bool GetActive() override { return this->FInstance && this->FInstance->Active(); }
    void SetActive(bool value) override
    {
        if (this->FInstance) this->FInstance->SetActive(value);
    }
    void Close() override
    {
        if (this->FInstance) this->FInstance->Close();
    }
    bool ControlsDisabled() override { return this->FInstance && this->FInstance->ControlsDisabled(); }
    void DisableControls() override
    {
        if (this->FInstance) this->FInstance->DisableControls();
    }
    void EnableControls() override
    {
        if (this->FInstance) this->FInstance->EnableControls();
    }
    TDataSet* DataSet() override { return this->FInstance; }
    void Open() override
    {
        if (this->FInstance) this->FInstance->Open();
    }
    void Refresh() override
    {
        if (this->FInstance) this->FInstance->Refresh();
    }

    void DisableScrollEvents() override
    {
        if (!this->FInstance)
            return;
        if (!FScrollEvents)
            FScrollEvents = IPtr<IHbLockCounter>(new THbLockCounter);
        if (FScrollEvents->Enabled()) {
            FScrollEventsSave.Before = std::exchange(this->FInstance->BeforeScroll, nullptr);
            FScrollEventsSave.After = std::exchange(this->FInstance->AfterScroll, nullptr);
        }
        FScrollEvents->Disable();
    }
    void EnableScrollEvents() override
    {
        if (!FScrollEvents)
            return;
        FScrollEvents->Enable();
        if (FScrollEvents->Enabled()) {
            if (this->FInstance) {
                this->FInstance->BeforeScroll = FScrollEventsSave.Before;
                this->FInstance->AfterScroll = FScrollEventsSave.After;
            }
            FScrollEventsSave = {};
            FScrollEvents.reset();
        }
    }

private:
    bool FOwnDataSet;
    IPtr<IHbLockCounter> FScrollEvents;
    TDataSetNotifyEventsBeforeAfter FScrollEventsSave;
};

class THbDataSetIntf : public THbDataSetIntfBase<TDataSet> {
    HB_CLASS(THbDataSetIntf, THbDataSetIntfBase<TDataSet>)
public:
    explicit THbDataSetIntf(TDataSet* dataSet, bool ownDataSet = false) : THbDataSetIntfBase<TDataSet>(dataSet, ownDataSet) {}
};

// ---------------------------------------------------------------- row enumerators

class THbCustomDataSetEnumerator : public TInterfacedObject, public virtual IHbDataSetEnumerator {
    HB_CLASS(THbCustomDataSetEnumerator, TInterfacedObject)
public:
    explicit THbCustomDataSetEnumerator(TDataSet* dataSet);
    // Restores the data set when the rows were not walked to the end.
    ~THbCustomDataSetEnumerator() override;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    bool MoveNext() override;
    TDataSetItem GetCurrent() override;
    bool DataSetRestored() const { return FDataSetRestored; }

protected:
    virtual void RestoreDataSet();
    virtual bool DoMoveNext();
    // Runs RestoreDataSet once; a destructor's form that reports instead of raising.
    void Restore();
    void RestoreFromDestructor() noexcept;

    TBookmark FCurrentRow;
    TDataSetItem FDataSetItem;
    bool FDataSetRestored = false;
    bool FFirst = true;
};

// All rows from the first.
class THbDataSetEnumerator : public THbCustomDataSetEnumerator {
    HB_CLASS(THbDataSetEnumerator, THbCustomDataSetEnumerator)
public:
    explicit THbDataSetEnumerator(TDataSet* dataSet);
};

// The rows that pass a filter text (the data set's own filter when empty).
class THbDataSetFilterEnumerator : public THbCustomDataSetEnumerator {
    HB_CLASS(THbDataSetFilterEnumerator, THbCustomDataSetEnumerator)
public:
    THbDataSetFilterEnumerator(TDataSet* dataSet, const QString& filter);
    ~THbDataSetFilterEnumerator() override;

protected:
    void RestoreDataSet() override;

private:
    QString FCurrentFilter;
    bool FCurrentFiltered = false;
};

// The rows of a selection list, in list order; bookmarks no longer valid are skipped.
class THbDataSetBookmarkListEhEnumerator : public THbCustomDataSetEnumerator {
    HB_CLASS(THbDataSetBookmarkListEhEnumerator, THbCustomDataSetEnumerator)
public:
    THbDataSetBookmarkListEhEnumerator(TDataSet* dataSet, const IPtr<IHbBookmarkList>& bookmarkList);

protected:
    bool DoMoveNext() override;

private:
    IPtr<IHbBookmarkList> FBookmarkList;
    int FCurrent = -1;
};

// Only the current row (none for an empty data set); the data set is not moved.
class THbDataCurrentRecEnumerator : public THbCustomDataSetEnumerator {
    HB_CLASS(THbDataCurrentRecEnumerator, THbCustomDataSetEnumerator)
public:
    explicit THbDataCurrentRecEnumerator(TDataSet* dataSet);

protected:
    bool DoMoveNext() override;

private:
    bool FReturned = false;
};

class THbDataSetEnumeratorFactory : public TInterfacedObject, public virtual IHbDataSetEnumeratorFactory {
    HB_CLASS(THbDataSetEnumeratorFactory, TInterfacedObject)
public:
    explicit THbDataSetEnumeratorFactory(const IPtr<IHbDataSetEnumerator>& enumerator = nullptr) : FEnumerator(enumerator) {}
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    IPtr<IHbDataSetEnumerator> GetEnumerator() override { return FEnumerator; }
    void SetEnumerator(const IPtr<IHbDataSetEnumerator>& enumerator) override { FEnumerator = enumerator; }

private:
    IPtr<IHbDataSetEnumerator> FEnumerator;
};

// Range-for over an enumerator: begin() takes the first step.
class THbDataSetRowIterator {
public:
    struct Sentinel {};
    explicit THbDataSetRowIterator(IPtr<IHbDataSetEnumerator> enumerator);
    const TDataSetItem& operator*() const { return FItem; }
    const TDataSetItem* operator->() const { return &FItem; }
    THbDataSetRowIterator& operator++();
    bool operator!=(Sentinel) const { return !FAtEnd; }
    bool operator==(Sentinel) const { return FAtEnd; }

private:
    void Step();
    IPtr<IHbDataSetEnumerator> FEnumerator;
    TDataSetItem FItem;
    bool FAtEnd = true;
};

// What DataSetRows gives: the enumerator itself (MoveNext/GetCurrent), usable
// in a range-for. The data set is restored when it goes out of scope.
class THbDataSetRows {
public:
    explicit THbDataSetRows(IPtr<IHbDataSetEnumerator> enumerator) : FEnumerator(std::move(enumerator)) {}
    bool MoveNext() { return FEnumerator->MoveNext(); }
    TDataSetItem GetCurrent() { return FEnumerator->GetCurrent(); }
    TDataSetItem Current() { return FEnumerator->GetCurrent(); }
    const IPtr<IHbDataSetEnumerator>& Enumerator() const { return FEnumerator; }
    THbDataSetRowIterator begin() const { return THbDataSetRowIterator(FEnumerator); }
    THbDataSetRowIterator::Sentinel end() const { return {}; }

private:
    IPtr<IHbDataSetEnumerator> FEnumerator;
};

// Range-for over a factory (DataSetSelectedRows, DataSetFilteredRows).
THbDataSetRowIterator begin(const IPtr<IHbDataSetEnumeratorFactory>& factory);
THbDataSetRowIterator::Sentinel end(const IPtr<IHbDataSetEnumeratorFactory>& factory);

// ---------------------------------------------------------------- current-record store

class THbDataSetStoreCurrRec : public TInterfacedObject,
                               public virtual IHbProcessDataDataSet,
                               public virtual IHbDataSetCurrRecStore {
    HB_CLASS(THbDataSetStoreCurrRec, TInterfacedObject)
public:
    THbDataSetStoreCurrRec() = default;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    TDataSet* GetDataSet() override { return FDataSet; }
    void SetDataSet(TDataSet* value) override { FDataSet = value; }

    bool RestoreCurRec(bool clearMove) override;
    void SaveCurRec(TMoveToRec moveMode, const QString& keyFieldNames) override;
    void SaveNextRecId(const QString& keyFieldNames) override;

    TMoveToRec MoveMode() const { return FMoveMode; }
    const Variant& CurrRec() const { return FCurrRec; }
    const QString& CurrKeyFieldNames() const { return FCurrKeyFieldNames; }

private:
    TDataSet* FDataSet = nullptr;
    Variant FCurrRec;
    QString FCurrKeyFieldNames;
    TMoveToRec FMoveMode = mtNone;
};

// ---------------------------------------------------------------- local-sort registry

class THbDataSetLocalSortAdaptersRegistry : public TInterfacedObject, public virtual IHbDataSetLocalSortAdaptersRegistry {
    HB_CLASS(THbDataSetLocalSortAdaptersRegistry, TInterfacedObject)
public:
    THbDataSetLocalSortAdaptersRegistry() = default;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    // A second factory for the same class replaces the first and counts as
    // the latest registration.
    void Add(TClass dataSetClass, const IPtr<IHbDataSetLocalSortAdapterFactory>& factory) override;
    // The latest registration whose class the data set is (or descends from).
    IPtr<IHbDataSetLocalSortAdapterFactory> Find(TDataSet* dataSet) override;

private:
    struct Item {
        TClass DataSetClass;
        IPtr<IHbDataSetLocalSortAdapterFactory> Factory;
    };
    QList<Item> FRegistryItems;
};

// ---------------------------------------------------------------- database exception handlers

class THbDbExceptionHandlerBase : public TInterfacedObject, public virtual IHbDbExceptionHandler {
    HB_CLASS(THbDbExceptionHandlerBase, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    void Execute(const std::function<void()>& procedure, TDataSet* dataSet) override;
    bool Handle(TDataSet* dataSet, const EDatabaseError& error, TUpdateKind updateKind,
                TUpdateAction& updateAction) override = 0;
    bool Handle(const EDatabaseError& error, TDataSet* dataSet) override;
};

// Holds its handlers by reference count, in the order added.
class THbDbExceptionHandlerGroup : public THbDbExceptionHandlerBase, public virtual IHbDbExceptionHandlerGroup {
    HB_CLASS(THbDbExceptionHandlerGroup, THbDbExceptionHandlerBase)
public:
    THbDbExceptionHandlerGroup() = default;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    using THbDbExceptionHandlerBase::Handle;
    bool Handle(TDataSet* dataSet, const EDatabaseError& error, TUpdateKind updateKind,
                TUpdateAction& updateAction) override;
    int GetCount() override { return int(FList.size()); }
    void Add(const IPtr<IHbDbExceptionHandler>& handler) override { FList.append(handler); }
    void Clear() override { FList.clear(); }

private:
    QList<IPtr<IHbDbExceptionHandler>> FList;
};

// ---------------------------------------------------------------- functions

// The update-state data event of a memory table, in place of the data-access
// layer's own handling: not sent while controls are disabled or in block
// read, except that a state change seen while disabled goes out once as
// deDisabledStateChange (info 1 when active, else 0) and makes the pending
// enable-event deLayoutChange. Sent to every data source in order.
void DataSetNotifyUpdateState(TDataSet* dataSet, TDataEvent event, intptr_t info);

// A new enumerator over all rows (restores the data set when it goes).
THbDataSetRows DataSetRows(TDataSet* dataSet);
// Without a list: all rows; an empty list with currentIfEmpty: the current
// row only; otherwise the rows of the list. The enumerator is made (and the
// controls disabled) now, not when the loop starts.
IPtr<IHbDataSetEnumeratorFactory> DataSetSelectedRows(TDataSet* dataSet, const IPtr<IHbBookmarkList>& bookmarkList,
                                                      bool currentIfEmpty);
// The rows that pass filter (all rows when it is empty).
IPtr<IHbDataSetEnumeratorFactory> DataSetFilteredRows(TDataSet* dataSet, const QString& filter);
// Deletes the rows that pass filter (all rows when it is empty).
void DataSetDeleteRows(TDataSet* dataSet, const QString& filter);
// For each line "Dest=Source" (or "Name" for both) the destination field takes
// the source field's value; the destination is in edit or insert state.
void DataSetCopyFieldValues(TDataSet* dest, TDataSet* source, const QStringList& mapping);
// A field for every field definition that has none.
void DataSetCreateMissingFields(TDataSet* dataSet);
// Edit, set, Post; on failure Cancel and raise again.
void DataSetPostFieldValue(TDataSet* dataSet, TField* field, const Variant& value);
bool DataSetSetGetTextEvent(TDataSet* dataSet, const QString& fieldName, const TField::TFieldGetTextEvent& event);
TDataSource* CreateDataSource(TDataSet* dataSet, TComponent* owner);
bool DataSetIsEditing(TDataSet* dataSet);
bool DataSetStateIn(TDataSet* dataSet, THbDataSetStates states);
void DataSetCancelIfEditing(TDataSet* dataSet);
void DataSetPostIfEditing(TDataSet* dataSet);
void DataSetEditIfNotEditing(TDataSet* dataSet);
// Names of the fields whose provider flags contain pfInKey, in field order.
void DataSetKeyFieldsList(TDataSet* dataSet, QStringList& list);
QString DataSetKeyFieldNames(TDataSet* dataSet);
void DataSetFieldsDisplayTextArgs(TDataSet* dataSet, const QStringList& fieldNames, QStringList& texts,
                                  QList<Variant>& args);
// Active, and one of its data sources has an active link that is a visual
// control or of a class registered with RegisterVisualDataLinkClass.
bool DataSetHasVisualControls(TDataSet* dataSet);
// Exact class, no descendants.
void RegisterVisualDataLinkClass(std::type_index linkClass);
template <class T>
void RegisterVisualDataLinkClass()
{
    RegisterVisualDataLinkClass(std::type_index(typeid(T)));
}
bool DataSourceIsEmpty(TDataSource* dataSource);
bool FieldAsIntegerPositive(TField* field);
TDateTime FieldAsDateOnly(TField* field);
bool FieldIsInteger(TField* field);
// Observer notifications around bulk changes (the grids keep their current
// row in place between them). The offset travels as an IHbIDGetter, none for 0.
void DataSetRecordPosUpdateBegin(TDataSet* dataSet, int rowOffset = 0);
void DataSetRecordPosUpdateEnd(TDataSet* dataSet);
// The container offered by the data set's owner; nil when none.
IPtr<IHbDataSetContainer> FindDataSetContainer(TDataSet* dataSet);
// The same; EContainerNotFound when none.
IPtr<IHbDataSetContainer> GetDataSetContainer(TDataSet* dataSet);
bool SupportsDataSetParameterizable(TObject* object, IPtr<IHbDataSetParameterizable>& params);
bool SupportsDataSetMacros(TDataSet* dataSet, IPtr<IHbDataSetMacros>& macros);
// EItemNotFound when no factory covers the data set's class.
IPtr<IHbDataSetLocalSortAdapter> GetDataSetLocalSortAdapter(TDataSet* dataSet);
// The factory registered under name in the service locator.
IPtr<IHbDataSetFactory> HbDataSetFactoryIntf(const QString& name);

// Container services of this unit (skipped in DesignMode): the local-sort
// registry (one for the program), the database exception handler group and
// the current-record store (new per request).
void RegisterHbDBUtilsServices(TContainer& container = GlobalContainer());
