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
#include "framework/data/HbDelegates.h"
#include "platform/di/Container.h"
#include <QHash>
#include <QSet>
#include <QStringList>
#include <initializer_list>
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

// ================================================================ delegates and field information

class THbDataSetRefreshService;

// Class lists of the delegates, controllers and creators.
inline const QString HB_GET_FIELD_TEXT_DELEGATE_ID = QStringLiteral("HB_GET_FIELD_TEXT_DELEGATE_ID");
inline const QString HB_SET_FIELD_TEXT_DELEGATE_ID = QStringLiteral("HB_SET_FIELD_TEXT_DELEGATE_ID");
inline const QString HB_CHANGE_FIELD_DELEGATE_ID = QStringLiteral("HB_CHANGE_FIELD_DELEGATE_ID");
inline const QString HB_VALIDATE_FIELD_DELEGATE_ID = QStringLiteral("HB_VALIDATE_FIELD_DELEGATE_ID");
inline const QString HB_FIELD_DEFAULT_VALUE_DELEGATE_ID = QStringLiteral("HB_FIELD_DEFAULT_VALUE_DELEGATE_ID");
inline const QString HB_DATASET_NOTIFY_DELEGATE_ID = QStringLiteral("HB_DATASET_NOTIFY_DELEGATE_ID");
inline const QString HB_DATASET_CREATOR_ID = QStringLiteral("HB_DATASET_CREATOR_ID");
inline const QString HB_DATASET_CONTROLER_CREATOR_ID = QStringLiteral("HB_DATASET_CONTROLER_CREATOR_ID");

// ---------------------------------------------------------------- abstract delegate kinds

class THbDataSetNotifyDelegate : public THbDelegate {
    HB_CLASS(THbDataSetNotifyDelegate, THbDelegate)
public:
    virtual void Execute(TDataSet* dataSet) = 0;
};
using THbDataSetNotifyDelegateClass = TClass;

class THbDataSetFilterRecordDelegate : public THbDelegate {
    HB_CLASS(THbDataSetFilterRecordDelegate, THbDelegate)
public:
    virtual void Execute(TDataSet* dataSet, bool& accept) = 0;
};
using THbDataSetFilterRecordDelegateClass = TClass;

class THbFieldGetTextDelegate : public THbDelegate {
    HB_CLASS(THbFieldGetTextDelegate, THbDelegate)
public:
    virtual void GetText(TField* sender, QString& text, bool displayText) = 0;
};
using THbFieldGetTextDelegateClass = TClass;

class THbFieldSetTextDelegate : public THbDelegate {
    HB_CLASS(THbFieldSetTextDelegate, THbDelegate)
public:
    virtual void SetText(TField* sender, const QString& text) = 0;
};
using THbFieldSetTextDelegateClass = TClass;

class THbFieldNotifyDelegate : public THbDelegate {
    HB_CLASS(THbFieldNotifyDelegate, THbDelegate)
public:
    virtual void Notify(TField* sender) = 0;
};
using THbFieldNotifyDelegateClass = TClass;

// Marks the delegates run after a field changed.
class THbFieldChangeDelegate : public THbFieldNotifyDelegate {
    HB_CLASS(THbFieldChangeDelegate, THbFieldNotifyDelegate)
};
using THbFieldChangeDelegateClass = TClass;

// Marks the delegates that validate a field's new value.
class THbFieldValidateDelegate : public THbFieldNotifyDelegate {
    HB_CLASS(THbFieldValidateDelegate, THbFieldNotifyDelegate)
};
using THbFieldValidateDelegateClass = TClass;

class THbFieldDefaultValueDelegate : public THbDelegate {
    HB_CLASS(THbFieldDefaultValueDelegate, THbDelegate)
public:
    virtual void Execute(TField* field) = 0;
};
using THbFieldDefaultValueDelegateClass = TClass;

// ---------------------------------------------------------------- delegate items and collections

class THbDataSetNotifyDelegateItem : public THbDelegateItem<THbDataSetNotifyDelegate> {
    HB_CLASS(THbDataSetNotifyDelegateItem, THbDelegateItem<THbDataSetNotifyDelegate>)
public:
    // Nothing when inactive or without a delegate.
    void Execute(TDataSet* dataSet);
};

class THbDataSetNotifyDelegateCollection : public THbCollectionGeneric<THbDataSetNotifyDelegateItem> {
    HB_CLASS(THbDataSetNotifyDelegateCollection, THbCollectionGeneric<THbDataSetNotifyDelegateItem>)
public:
    using THbCollectionGeneric<THbDataSetNotifyDelegateItem>::THbCollectionGeneric;
    void Execute(TDataSet* dataSet);
};

class THbFieldNotifyDelegateItem : public THbDelegateItem<THbFieldNotifyDelegate> {
    HB_CLASS(THbFieldNotifyDelegateItem, THbDelegateItem<THbFieldNotifyDelegate>)
public:
    void Execute(TField* field);
};

class THbFieldNotifyDelegateCollection : public THbCollectionGeneric<THbFieldNotifyDelegateItem> {
    HB_CLASS(THbFieldNotifyDelegateCollection, THbCollectionGeneric<THbFieldNotifyDelegateItem>)
public:
    using THbCollectionGeneric<THbFieldNotifyDelegateItem>::THbCollectionGeneric;
    void Execute(TField* field);
    using THbCollectionGeneric<THbFieldNotifyDelegateItem>::Add;
    // An item that takes the delegate over.
    THbFieldNotifyDelegateItem* Add(THbFieldNotifyDelegate* delegate);
    // An item holding a new adapter of the interface.
    THbFieldNotifyDelegateItem* Add(const IPtr<IHbFieldNotify>& notify);
};

// ---------------------------------------------------------------- framework delegates

using THbDataSetNotifyProc = std::function<void(TDataSet* dataSet)>;

class THbDataSetNotifyEventDelegate : public THbDataSetNotifyDelegate {
    HB_CLASS(THbDataSetNotifyEventDelegate, THbDataSetNotifyDelegate)
public:
    THbDataSetNotifyEventDelegate() = default;
    explicit THbDataSetNotifyEventDelegate(TDataSetNotifyEvent event) : FEvent(std::move(event)) {}
    void Execute(TDataSet* dataSet) override
    {
        if (FEvent) FEvent(dataSet);
    }

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    TDataSetNotifyEvent FEvent;
};

class THbDataSetNotifyProcDelegate : public THbDataSetNotifyDelegate {
    HB_CLASS(THbDataSetNotifyProcDelegate, THbDataSetNotifyDelegate)
public:
    THbDataSetNotifyProcDelegate() = default;
    explicit THbDataSetNotifyProcDelegate(THbDataSetNotifyProc proc) : FProc(std::move(proc)) {}
    void Execute(TDataSet* dataSet) override
    {
        if (FProc) FProc(dataSet);
    }

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    THbDataSetNotifyProc FProc;
};

// Runs its group; EHbDelegateGroupAbort raised inside ends the run silently.
class THbDataSetNotifyGroupDelegate : public THbDataSetNotifyDelegate {
    HB_CLASS(THbDataSetNotifyGroupDelegate, THbDataSetNotifyDelegate)
public:
    THbDataSetNotifyGroupDelegate();
    ~THbDataSetNotifyGroupDelegate() override;
    void Execute(TDataSet* dataSet) override;
    THbDataSetNotifyDelegateCollection* Group() const { return FGroup; }
    void SetGroup(const THbDataSetNotifyDelegateCollection* value);

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    THbDataSetNotifyDelegateCollection* FGroup;
};

class THbFieldNotifyGroupDelegate : public THbFieldNotifyDelegate {
    HB_CLASS(THbFieldNotifyGroupDelegate, THbFieldNotifyDelegate)
public:
    THbFieldNotifyGroupDelegate();
    // One item per delegate, in order; the items take them over.
    explicit THbFieldNotifyGroupDelegate(const QList<THbFieldNotifyDelegate*>& items);
    // Each interface wrapped in an adapter.
    explicit THbFieldNotifyGroupDelegate(const QList<IPtr<IHbFieldNotify>>& items);
    ~THbFieldNotifyGroupDelegate() override;
    void Notify(TField* sender) override;
    THbFieldNotifyDelegateCollection* Group() const { return FGroup; }
    void SetGroup(const THbFieldNotifyDelegateCollection* value);

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    THbFieldNotifyDelegateCollection* FGroup;
};

class THbFieldNotifyIntfAdapter : public THbFieldNotifyDelegate {
    HB_CLASS(THbFieldNotifyIntfAdapter, THbFieldNotifyDelegate)
public:
    THbFieldNotifyIntfAdapter() = default;
    explicit THbFieldNotifyIntfAdapter(const IPtr<IHbFieldNotify>& notify) : FNotifyIntf(notify) {}
    void Notify(TField* sender) override
    {
        if (FNotifyIntf) FNotifyIntf->Notify(sender);
    }

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    IPtr<IHbFieldNotify> FNotifyIntf;
};

// ---------------------------------------------------------------- field information

class THbFieldInfoItem;
class THbFieldInfoFieldLink;

// What a hooked field's handlers reach: the item while it is hooked to that
// field, and the handlers the field had before. Shared with the handlers, so
// a field the item no longer hooks (or an item that is gone) falls back to
// the field's own handlers instead of calling a freed item.
struct THbFieldInfoHook {
    THbFieldInfoItem* Item = nullptr;
    TField::TFieldNotifyEvent OldOnChange;
    TField::TFieldGetTextEvent OldOnGetText;
    TField::TFieldSetTextEvent OldOnSetText;
    TField::TFieldNotifyEvent OldOnValidate;
};

class THbFieldInfoItem : public THbCollectionItem {
    HB_CLASS(THbFieldInfoItem, THbCollectionItem)
public:
    THbFieldInfoItem();
    ~THbFieldInfoItem() override;

    const QString& Name() const { return FName; }
    // Also renames DisplayLabel while it equals the old name.
    void SetName(const QString& v);
    TFieldType DataType() const { return FDataType; }
    void SetDataType(TFieldType v) { FDataType = v; }
    TFieldKind FieldKind() const { return FFieldKind; }
    // fkAggregate is refused.
    void SetFieldKind(TFieldKind v);
    int32_t Size() const { return FSize; }
    void SetSize(int32_t v) { FSize = v; }
    int32_t Precision() const { return FPrecision; }
    void SetPrecision(int32_t v) { FPrecision = v; }
    bool Required() const { return FRequired; }
    void SetRequired(bool v) { FRequired = v; }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool v) { FReadOnly = v; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool v) { FVisible = v; }
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment v) { FAlignment = v; }
    const QString& DisplayLabel() const { return FDisplayLabel; }
    void SetDisplayLabel(const QString& v) { FDisplayLabel = v; }
    int32_t DisplayWidth() const { return FDisplayWidth; }
    void SetDisplayWidth(int32_t v) { FDisplayWidth = v; }
    const QString& DisplayFormat() const { return FDisplayFormat; }
    void SetDisplayFormat(const QString& v) { FDisplayFormat = v; }
    const QString& EditFormat() const { return FEditFormat; }
    void SetEditFormat(const QString& v) { FEditFormat = v; }
    const QString& LookupDataSetName() const { return FLookupDataSetName; }
    void SetLookupDataSetName(const QString& v) { FLookupDataSetName = v; }
    const QString& LookupKeyFields() const { return FLookupKeyFields; }
    void SetLookupKeyFields(const QString& v) { FLookupKeyFields = v; }
    const QString& LookupLocalKeyFields() const { return FLookupLocalKeyFields; }
    void SetLookupLocalKeyFields(const QString& v) { FLookupLocalKeyFields = v; }
    const QString& LookupResultField() const { return FLookupResultField; }
    void SetLookupResultField(const QString& v) { FLookupResultField = v; }

    // The five delegates (selectable owned parts).
    QString DefaultValueClassName() const { return FDefaultValue.ClassName(); }
    void SetDefaultValueClassName(const QString& v) { FDefaultValue.SetClassName(v); }
    TClass DefaultValueClass() const { return FDefaultValue.Class(); }
    void SetDefaultValueClass(TClass v) { FDefaultValue.SetClass(v); }
    THbFieldDefaultValueDelegate* DefaultValue() const { return FDefaultValue.Object(); }
    void SetDefaultValue(const THbFieldDefaultValueDelegate* v) { FDefaultValue.SetObject(v); }
    void SetDefaultValueRef(THbFieldDefaultValueDelegate* v) { FDefaultValue.SetRef(v); }

    QString DelegateChangeClassName() const { return FDelegateChange.ClassName(); }
    void SetDelegateChangeClassName(const QString& v) { FDelegateChange.SetClassName(v); }
    TClass DelegateChangeClass() const { return FDelegateChange.Class(); }
    void SetDelegateChangeClass(TClass v) { FDelegateChange.SetClass(v); }
    THbFieldChangeDelegate* DelegateChange() const { return FDelegateChange.Object(); }
    void SetDelegateChange(const THbFieldChangeDelegate* v) { FDelegateChange.SetObject(v); }
    void SetDelegateChangeRef(THbFieldChangeDelegate* v) { FDelegateChange.SetRef(v); }

    QString DelegateGetTextClassName() const { return FDelegateGetText.ClassName(); }
    void SetDelegateGetTextClassName(const QString& v) { FDelegateGetText.SetClassName(v); }
    TClass DelegateGetTextClass() const { return FDelegateGetText.Class(); }
    void SetDelegateGetTextClass(TClass v) { FDelegateGetText.SetClass(v); }
    THbFieldGetTextDelegate* DelegateGetText() const { return FDelegateGetText.Object(); }
    void SetDelegateGetText(const THbFieldGetTextDelegate* v) { FDelegateGetText.SetObject(v); }
    void SetDelegateGetTextRef(THbFieldGetTextDelegate* v) { FDelegateGetText.SetRef(v); }

    QString DelegateSetTextClassName() const { return FDelegateSetText.ClassName(); }
    void SetDelegateSetTextClassName(const QString& v) { FDelegateSetText.SetClassName(v); }
    TClass DelegateSetTextClass() const { return FDelegateSetText.Class(); }
    void SetDelegateSetTextClass(TClass v) { FDelegateSetText.SetClass(v); }
    THbFieldSetTextDelegate* DelegateSetText() const { return FDelegateSetText.Object(); }
    void SetDelegateSetText(const THbFieldSetTextDelegate* v) { FDelegateSetText.SetObject(v); }
    void SetDelegateSetTextRef(THbFieldSetTextDelegate* v) { FDelegateSetText.SetRef(v); }

    QString DelegateValidateClassName() const { return FDelegateValidate.ClassName(); }
    void SetDelegateValidateClassName(const QString& v) { FDelegateValidate.SetClassName(v); }
    TClass DelegateValidateClass() const { return FDelegateValidate.Class(); }
    void SetDelegateValidateClass(TClass v) { FDelegateValidate.SetClass(v); }
    THbFieldValidateDelegate* DelegateValidate() const { return FDelegateValidate.Object(); }
    void SetDelegateValidate(const THbFieldValidateDelegate* v) { FDelegateValidate.SetObject(v); }
    void SetDelegateValidateRef(THbFieldValidateDelegate* v) { FDelegateValidate.SetRef(v); }

    // Data items only: the definition named Name (added when missing; left
    // alone when it exists and skipIfFieldDefExist).
    void FieldDefsApply(TFieldDefs& fieldDefs, bool skipIfFieldDefExist);
    // Alignment, label, width, read-only, required, visible and formats of the field.
    void FieldPropApply(TDataSet* dataSet);
    void FieldEventsRegister(TDataSet* dataSet);
    void FieldEventsUnRegister();
    void FieldSetDefaultValue(TDataSet* dataSet);
    bool HasNoDataFields() const { return FFieldKind != fkData; }
    // Creates the calculated or lookup field (nothing for data items).
    void PrepareNoDataField(TDataSet* dataSet);
    // Adds a change delegate without dropping the present one (takes it over).
    void DelegateChangeAdd(THbFieldChangeDelegate* delegate);
    // Data type, name, size and precision of a field definition.
    void AssignToFieldDef(TFieldDef& def) const;
    // The field whose events are hooked; nil when none.
    TField* CurrentField() const { return FCurrentField; }

    QString DisplayName() const override { return FName.isEmpty() ? THbCollectionItem::DisplayName() : FName; }

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    friend class THbFieldInfoFieldLink;
    void ApplyProps(TField* field) const;
    void ForgetField();
    void FieldFreed(TComponent* field);

    QString FName, FDisplayLabel, FDisplayFormat, FEditFormat;
    QString FLookupDataSetName, FLookupKeyFields, FLookupLocalKeyFields, FLookupResultField;
    TFieldType FDataType = ftUnknown;
    TFieldKind FFieldKind = fkData;
    int32_t FSize = 0, FPrecision = 0, FDisplayWidth = 0;
    bool FRequired = false, FReadOnly = false, FVisible = true;
    TAlignment FAlignment = taLeftJustify;
    THbSelectablePart<THbFieldDefaultValueDelegate> FDefaultValue;
    THbSelectablePart<THbFieldChangeDelegate> FDelegateChange;
    THbSelectablePart<THbFieldGetTextDelegate> FDelegateGetText;
    THbSelectablePart<THbFieldSetTextDelegate> FDelegateSetText;
    THbSelectablePart<THbFieldValidateDelegate> FDelegateValidate;
    TField* FCurrentField = nullptr;
    std::shared_ptr<THbFieldInfoHook> FHook;
    THbFieldInfoFieldLink* FFieldLink = nullptr;  // owned; told when the hooked field dies
};

class THbFieldInfoCollection : public THbCollectionGeneric<THbFieldInfoItem> {
    HB_CLASS(THbFieldInfoCollection, THbCollectionGeneric<THbFieldInfoItem>)
public:
    using THbCollectionGeneric<THbFieldInfoItem>::THbCollectionGeneric;
    using THbCollectionGeneric<THbFieldInfoItem>::Add;
    THbFieldInfoItem* Add(const QString& name);
    // Case-insensitive; nil when none.
    THbFieldInfoItem* Find(const QString& name) const;
    THbFieldInfoItem* FindOrAdd(const QString& name);
    bool HasNoDataFields() const;
    void FieldDefsApply(TFieldDefs& fieldDefs, bool skipIfFieldDefExist);
    void FieldsPropApply(TDataSet* dataSet);
    void FieldsEventsRegister(TDataSet* dataSet);
    void FieldsEventsUnregister();
    void FieldsSetDefaultValues(TDataSet* dataSet);
    void PrepareNoDataFields(TDataSet* dataSet);
};

// ================================================================ controllers

enum THbStandardDataSetEvents {
    sdeAfterCancel, sdeAfterClose, sdeAfterDelete, sdeAfterEdit, sdeAfterInsert, sdeAfterOpen, sdeAfterPost,
    sdeAfterRefresh, sdeAfterScroll, sdeBeforeCancel, sdeBeforeClose, sdeBeforeDelete, sdeBeforeEdit,
    sdeBeforeInsert, sdeBeforeOpen, sdeBeforePost, sdeBeforeRefresh, sdeBeforeScroll, sdeCalcFields, sdeNewRecord
};
constexpr int HbStandardDataSetEventCount = 20;
// "AfterCancel" ... "OnNewRecord": the data set's event property of each event.
QString StandardDataSetEventPropertyName(THbStandardDataSetEvents event);

enum THbFieldsOption { foSetEvents, foSetProperties, foSetDefaultValues };
using THbFieldsOptions = TSet<THbFieldsOption>;

class THbCustomDataSetControler;
class THbDataSetControlerLink;

// The controller attached to a data set; nil when none.
THbCustomDataSetControler* FindDataSetControler(TDataSet* dataSet);

// Attached to at most one data set; the controller lives as long as its data
// set (the data set's death frees it). Freeing it by hand detaches it.
class THbCustomDataSetControler : public THbPersistent {
    HB_CLASS(THbCustomDataSetControler, THbPersistent)
public:
    THbCustomDataSetControler();
    ~THbCustomDataSetControler() override;

    TDataSet* DataSet() const { return FDataSet; }
    virtual void SetDataSet(TDataSet* value);
    THbDataSetRefreshService* RefreshService() const { return GetRefreshService(); }

    virtual THbDataSetRefreshService* GetRefreshService() const = 0;
    virtual void SetRefreshService(const THbDataSetRefreshService* value) = 0;

protected:
    virtual void ConnectDataSet() = 0;
    virtual void DisconnectDataSet() = 0;
    // The data set is being destroyed: its events must not be touched.
    bool DataSetDestroying() const;

    TDataSet* FDataSet = nullptr;

private:
    friend class THbDataSetControlerLink;
    THbDataSetControlerLink* FLink;
};
using THbCustomDataSetControlerClass = TClass;

// Registers its controller for the data set and frees it when the data set dies.
class THbDataSetControlerLink : public TComponent {
    HB_CLASS(THbDataSetControlerLink, TComponent)
public:
    explicit THbDataSetControlerLink(THbCustomDataSetControler* controler = nullptr) : FControler(controler) {}
    ~THbDataSetControlerLink() override;
    virtual void SetDataSet(TDataSet* newValue);
    TDataSet* DataSet() const { return FDataSet; }

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    TDataSet* FDataSet = nullptr;
    THbCustomDataSetControler* FControler;
};

using THbDataSetDelegateDecorateProc = std::function<THbDataSetNotifyDelegate*(THbDataSetNotifyDelegate* delegate)>;

class THbCustomStandardDataSetControler : public THbCustomDataSetControler {
    HB_CLASS(THbCustomStandardDataSetControler, THbCustomDataSetControler)
public:
    THbCustomStandardDataSetControler();
    ~THbCustomStandardDataSetControler() override;

    // The delegate of an event (owned).
    THbDataSetNotifyDelegate* EventDelegate(THbStandardDataSetEvents event) const { return FEventsDelegates[event]; }
    // A copy of value (nil frees the present one).
    void SetEventDelegate(THbStandardDataSetEvents event, const THbDataSetNotifyDelegate* value);
    // Takes value over.
    void SetEventDelegateRef(THbStandardDataSetEvents event, THbDataSetNotifyDelegate* value);

#define HB_CONTROLER_DELEGATE(NAME, EVENT)                                                          \
    THbDataSetNotifyDelegate* Delegate##NAME() const { return FEventsDelegates[EVENT]; }          \
    void SetDelegate##NAME(const THbDataSetNotifyDelegate* v) { SetEventDelegate(EVENT, v); }    \
    void SetDelegate##NAME##Ref(THbDataSetNotifyDelegate* v) { SetEventDelegateRef(EVENT, v); }
    HB_CONTROLER_DELEGATE(AfterCancel, sdeAfterCancel)
    HB_CONTROLER_DELEGATE(AfterClose, sdeAfterClose)
    HB_CONTROLER_DELEGATE(AfterDelete, sdeAfterDelete)
    HB_CONTROLER_DELEGATE(AfterEdit, sdeAfterEdit)
    HB_CONTROLER_DELEGATE(AfterInsert, sdeAfterInsert)
    HB_CONTROLER_DELEGATE(AfterOpen, sdeAfterOpen)
    HB_CONTROLER_DELEGATE(AfterPost, sdeAfterPost)
    HB_CONTROLER_DELEGATE(AfterRefresh, sdeAfterRefresh)
    HB_CONTROLER_DELEGATE(AfterScroll, sdeAfterScroll)
    HB_CONTROLER_DELEGATE(BeforeCancel, sdeBeforeCancel)
    HB_CONTROLER_DELEGATE(BeforeClose, sdeBeforeClose)
    HB_CONTROLER_DELEGATE(BeforeDelete, sdeBeforeDelete)
    HB_CONTROLER_DELEGATE(BeforeEdit, sdeBeforeEdit)
    HB_CONTROLER_DELEGATE(BeforeInsert, sdeBeforeInsert)
    HB_CONTROLER_DELEGATE(BeforeOpen, sdeBeforeOpen)
    HB_CONTROLER_DELEGATE(BeforePost, sdeBeforePost)
    HB_CONTROLER_DELEGATE(BeforeRefresh, sdeBeforeRefresh)
    HB_CONTROLER_DELEGATE(BeforeScroll, sdeBeforeScroll)
    HB_CONTROLER_DELEGATE(CalcFields, sdeCalcFields)
    HB_CONTROLER_DELEGATE(NewRecord, sdeNewRecord)
#undef HB_CONTROLER_DELEGATE

    THbDataSetFilterRecordDelegate* DelegateFilterRecord() const { return FDelegateFilterRecord; }
    // Takes the delegate over (the previous one is freed).
    void SetDelegateFilterRecordRef(THbDataSetFilterRecordDelegate* value);

    // Adds a delegate to an event without losing the present one (takes it
    // over); index < 0 appends, else inserts at index in the event's group.
    void DataSetEventDelegateAdd(THbDataSetNotifyDelegate* delegate, THbStandardDataSetEvents event, int index = -1);
    void DataSetEventDelegateAddEvent(TDataSetNotifyEvent event, THbStandardDataSetEvents kind, int index = -1);
    void DataSetEventDelegateAddProc(THbDataSetNotifyProc proc, THbStandardDataSetEvents kind, int index = -1);
    // The present delegate (maybe nil) goes through decorate; the result is
    // installed. When decorate raises, the present delegate stays.
    void DataSetEventDelegateAddDecorator(const THbDataSetDelegateDecorateProc& decorate, THbStandardDataSetEvents kind);

    // Created on first access; owned.
    THbFieldInfoCollection* FieldsInfo();
    bool HasFieldsInfo() const { return FFieldsInfo != nullptr; }
    bool FieldsSetProperties() const { return FFieldsSetProperties; }
    void SetFieldsSetProperties(bool v) { FFieldsSetProperties = v; }
    bool FieldsSetEvents() const { return FFieldsSetEvents; }
    void SetFieldsSetEvents(bool v) { FFieldsSetEvents = v; }
    bool FieldsSetDefaultValues() const { return FFieldsSetDefaultValues; }
    void SetFieldsSetDefaultValues(bool v) { FFieldsSetDefaultValues = v; }

    void FieldDefsApply(bool skipIfFieldDefExist);
    // Definitions from the field information, the missing data fields, then
    // the calculated and lookup fields.
    void FieldsCreate(bool skipIfFieldDefExist);
    virtual QString KeyFields();
    virtual QString GetIndexFieldNames() { return QString(); }
    virtual void SetIndexFieldNames(const QString&) {}
    QString IndexFieldNames() { return GetIndexFieldNames(); }

    THbDataSetRefreshService* GetRefreshService() const override { return FRefreshService; }
    // Holds a clone of value, given the data set.
    void SetRefreshService(const THbDataSetRefreshService* value) override;
    // Takes value over.
    void SetRefreshServiceRef(THbDataSetRefreshService* value);

protected:
    void ConnectDataSet() override;
    void DisconnectDataSet() override;
    void AssignTo(TPersistent* dest) const override;

private:
    void DoDisconnect();
    void RunEvent(int index, TDataSet* dataSet);
    void RunFilterRecord(TDataSet* dataSet, bool& accept);

    THbDataSetNotifyDelegate* FEventsDelegates[HbStandardDataSetEventCount] = {};
    TDataSetNotifyEvent FEventsOld[HbStandardDataSetEventCount];
    bool FEventsTaken = false;
    THbDataSetFilterRecordDelegate* FDelegateFilterRecord = nullptr;
    TFilterRecordEvent FEventFilterRecord;
    THbFieldInfoCollection* FFieldsInfo = nullptr;
    bool FFieldsSetProperties = true, FFieldsSetEvents = true, FFieldsSetDefaultValues = true;
    THbDataSetRefreshService* FRefreshService = nullptr;
};

class THbStandardDataSetControler : public THbCustomStandardDataSetControler {
    HB_CLASS(THbStandardDataSetControler, THbCustomStandardDataSetControler)
public:
    THbStandardDataSetControler() = default;
};

// ================================================================ data-set creators

class THbCustomDataSetCreator;

// Makes controllers for the data sets of a creator.
class THbCustomDataSetControlerCreator : public THbPersistent {
    HB_CLASS(THbCustomDataSetControlerCreator, THbPersistent)
public:
    TClass ControlerClass() const { return FControlerClass; }
    // A new controller of ControlerClass, prepared; freed again when a step fails.
    THbCustomDataSetControler* CreateControler(THbCustomDataSetCreator* dataSetCreator);
    virtual void PrepareControler(THbCustomDataSetControler* controler) = 0;
    virtual void PrepareControlerForCreator(THbCustomDataSetControler*, THbCustomDataSetCreator*) {}

protected:
    TClass FControlerClass = nullptr;
};
using THbCustomDataSetControlerCreatorClass = TClass;

// Builds a data set from a stored description.
class THbCustomDataSetCreator : public THbPersistent {
    HB_CLASS(THbCustomDataSetCreator, THbPersistent)
public:
    virtual TDataSet* CreateDataSet(TComponent* owner) = 0;
};

class THbCustomControledDataSetCreator : public THbCustomDataSetCreator {
    HB_CLASS(THbCustomControledDataSetCreator, THbCustomDataSetCreator)
public:
    THbCustomControledDataSetCreator();
    ~THbCustomControledDataSetCreator() override;
    QString ControlerClassName() const;
    void SetControlerClassName(const QString& v);
    TClass ControlerClass() const;
    void SetControlerClass(TClass v);
    THbCustomDataSetControlerCreator* Controler() const;
    void SetControler(const THbCustomDataSetControlerCreator* v);
    // Attaches a new controller to the (still closed) data set; nil without a
    // controller creator. A controller that cannot attach is freed.
    THbCustomDataSetControler* CreateDataSetControler(TDataSet* dataSet);

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    std::unique_ptr<THbSelectablePart<THbCustomDataSetControlerCreator>> FControler;
};

class THbCustomStandardDataSetCreator : public THbCustomControledDataSetCreator {
    HB_CLASS(THbCustomStandardDataSetCreator, THbCustomControledDataSetCreator)
public:
    THbCustomStandardDataSetCreator();
    ~THbCustomStandardDataSetCreator() override;
    bool Active() const { return FActive; }
    void SetActive(bool v) { FActive = v; }
    bool AutoCalcFields() const { return FAutoCalcFields; }
    void SetAutoCalcFields(bool v) { FAutoCalcFields = v; }
    THbFieldInfoCollection* FieldsInfo() const { return FFieldsInfo; }
    void SetFieldsInfo(const THbFieldInfoCollection* v) { FFieldsInfo->Assign(v); }
    THbFieldsOptions FieldsOptions() const { return FFieldsOptions; }
    void SetFieldsOptions(THbFieldsOptions v) { FFieldsOptions = v; }
    const QString& Filter() const { return FFilter; }
    void SetFilter(const QString& v) { FFilter = v; }
    bool Filtered() const { return FFiltered; }
    void SetFiltered(bool v) { FFiltered = v; }
    TFilterOptions FilterOptions() const { return FFilterOptions; }
    void SetFilterOptions(TFilterOptions v) { FFilterOptions = v; }

protected:
    void AssignTo(TPersistent* dest) const override;
    // Filter text, options and flag onto a data set.
    void ApplyFilter(TDataSet* dataSet) const;

private:
    bool FActive = false;
    bool FAutoCalcFields = true;
    THbFieldInfoCollection* FFieldsInfo;
    THbFieldsOptions FFieldsOptions = {foSetEvents, foSetProperties, foSetDefaultValues};
    QString FFilter;
    bool FFiltered = false;
    TFilterOptions FFilterOptions;
};

class THbCustomStandardDataSetControlerCreator : public THbCustomDataSetControlerCreator {
    HB_CLASS(THbCustomStandardDataSetControlerCreator, THbCustomDataSetControlerCreator)
public:
    THbCustomStandardDataSetControlerCreator();
    ~THbCustomStandardDataSetControlerCreator() override;
    QString EventClassName(THbStandardDataSetEvents event) const;
    void SetEventClassName(THbStandardDataSetEvents event, const QString& v);
    THbDataSetNotifyDelegate* EventDelegate(THbStandardDataSetEvents event) const;
    void SetEventDelegate(THbStandardDataSetEvents event, const THbDataSetNotifyDelegate* v);
    QString RefreshServiceClassName() const;
    void SetRefreshServiceClassName(const QString& v);
    THbDataSetRefreshService* RefreshService() const;
    void SetRefreshService(const THbDataSetRefreshService* v);

    void PrepareControler(THbCustomDataSetControler* controler) override;
    // The creator's field information and options; EInvalidCast unless both
    // the creator and the controller are standard ones.
    void PrepareControlerForCreator(THbCustomDataSetControler* controler, THbCustomDataSetCreator* creator) override;

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    struct Parts;
    std::unique_ptr<Parts> FParts;
};

class THbStandardDataSetControlerCreator : public THbCustomStandardDataSetControlerCreator {
    HB_CLASS(THbStandardDataSetControlerCreator, THbCustomStandardDataSetControlerCreator)
public:
    THbStandardDataSetControlerCreator() = default;
};

// Class lists and published properties of the delegates, field information
// and controllers (the unit's initialisation); the finalisation undoes the lists.
void RegisterHbDBUtilsTypes();

// The value names of an enumeration, for RegisterEnumType.
inline QStringList HbEnumNames(std::initializer_list<const char*> names)
{
    QStringList r;
    for (const char* n : names)
        r << QString::fromLatin1(n);
    return r;
}
void UnregisterHbDBUtilsTypes();
// Published properties of the standard controller creator (its twenty events).
void RegisterHbDataSetCreatorTypes();

// ================================================================ data-set factories

// A factory that makes a data set of class T for an owner and prepares it;
// a data set whose preparation fails is freed again.
template <class T>
class THbDataSetFactoryBase : public TInterfacedObject,
                              public virtual IHbDataSetPreparator,
                              public virtual IHbDataSetFactory {
    HB_CLASS_NAMED(QStringLiteral("THbDataSetFactoryBase<%1>").arg(T::StaticClass()->Name()), THbDataSetFactoryBase,
                   TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    TDataSet* CreateDataSet(TComponent* owner) override
    {
        T* dataSet = NewDataSet(owner);
        try {
            PrepareDataSet(dataSet);
        } catch (...) {
            delete dataSet;
            throw;
        }
        return dataSet;
    }
    // EInvalidCast for a data set of another class.
    void Prepare(TDataSet* dataSet) override
    {
        auto* typed = dynamic_cast<T*>(dataSet);
        if (!typed)
            throw EInvalidCast(QStringLiteral("Invalid class typecast"));
        PrepareDataSet(typed);
    }

protected:
    virtual T* NewDataSet(TComponent* owner) { return new T(owner); }
    virtual void PrepareDataSet(T* dataSet) = 0;
};
