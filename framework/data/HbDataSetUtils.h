/*
 * Turns work on a data set's rows into process objects that can be configured, offered to the user
 * and run. Small interface holders carry the data set, the selected rows and a source or
 * destination into a function through PrepareFromProcessData. The function keeps them as run
 * state: the data set in the common base, the bookmark list in the rows base. CheckAvailable then
 * narrows whether the function may run, and DoExecute holds the work of the simple functions.
 * Settings live in separate options objects, copied by Assign and not shared. Two functions wrap
 * others through process selectors: one guards a single inner function, the other holds a
 * collection of them.
 */
#pragma once
// The everyday operations on the rows of a data set as persistent processes:
// move the selected rows up or down in an order field, select all, clear or
// invert the selection, set or collect field values of the selected rows,
// delete or copy them, run a group of such functions, and run a function with
// the data set's controls and position saved. The process data objects hand a
// data set, its selected rows and a source or destination to any process.
//
// Ownership: a function owns its options; options only reference data sets
// and data sources (cleared when those are freed).

#include "framework/HbClassLists.h"
#include "framework/HbProcesses.h"
#include "framework/data/HbDBUtils.h"

// ---------------------------------------------------------------- process data

class THbCustomProcessDataDataSet : public TInterfacedObject {
    HB_CLASS(THbCustomProcessDataDataSet, TInterfacedObject)
public:
    // The default argument allows a holder without a data set, so whoever reads GetDataSet must be
    // ready for null. The explicit keyword stops a plain TDataSet pointer from turning into a
    // holder unnoticed.
    explicit THbCustomProcessDataDataSet(TDataSet* dataSet = nullptr) : FDataSet(dataSet) {}
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

protected:
    // A plain pointer that is neither owned nor counted: the holder's reference count says nothing
    // about the data set's life, so the data set must outlive its use through the holder.
    TDataSet* FDataSet;
};

// The holders below inherit from TInterfacedObject and from interface classes. Defining the three
// interface methods again in the final class sends calls through either side to the one reference
// count in TInterfacedObject. SetDataSet only stores the pointer. The macro is undefined after the
// last holder, so a new holder has to be declared before that point.
#define HB_PROCESS_DATA_DATASET                                                 \
    TDataSet* GetDataSet() override { return FDataSet; }                      \
    void SetDataSet(TDataSet* value) override { FDataSet = value; }            \
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); } \
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }        \
    int32_t _Release() override { return TInterfacedObject::_Release(); }

class THbProcessDataDataSet : public THbCustomProcessDataDataSet,
                              public virtual IHbDataSetSource,
                              public virtual IHbProcessDataDataSet {
    HB_CLASS(THbProcessDataDataSet, THbCustomProcessDataDataSet)
public:
    using THbCustomProcessDataDataSet::THbCustomProcessDataDataSet;
    HB_PROCESS_DATA_DATASET
};

// Holds the same state as the other data set holders. The interface it implements is what marks
// the data set as a source, so the choice of holder class decides the role.
class THbProcessDataSourceDataSet : public THbCustomProcessDataDataSet, public virtual IHbProcessDataSourceDataSet {
    HB_CLASS(THbProcessDataSourceDataSet, THbCustomProcessDataDataSet)
public:
    using THbCustomProcessDataDataSet::THbCustomProcessDataDataSet;
    HB_PROCESS_DATA_DATASET
};

class THbProcessDataDestDataSet : public THbCustomProcessDataDataSet, public virtual IHbProcessDataDestDataSet {
    HB_CLASS(THbProcessDataDestDataSet, THbCustomProcessDataDataSet)
public:
    using THbCustomProcessDataDataSet::THbCustomProcessDataDataSet;
    HB_PROCESS_DATA_DATASET
};

// Pairs a data set with bookmarks of its rows. The inherited constructors set just the data set,
// so the list stays unset until SetDataList is called.
class THbProcessDataDataSetRowsList : public THbCustomProcessDataDataSet,
                                      public virtual IHbProcessDataDataSetRowsList {
    HB_CLASS(THbProcessDataDataSetRowsList, THbCustomProcessDataDataSet)
public:
    using THbCustomProcessDataDataSet::THbCustomProcessDataDataSet;
    HB_PROCESS_DATA_DATASET
    IPtr<IHbBookmarkList> GetDataList() override { return FDataList; }
    // Stores the interface pointer and not a copy of the bookmarks, so the holder and the giver
    // work on the same list and a change by one is seen by the other.
    void SetDataList(const IPtr<IHbBookmarkList>& value) override { FDataList = value; }

private:
    IPtr<IHbBookmarkList> FDataList;
};
#undef HB_PROCESS_DATA_DATASET

IPtr<IHbProcessDataDataSet> CreateProcessDataDataSet(TDataSet* dataSet);

// ---------------------------------------------------------------- functions

class THbCustomDataSetFunction : public THbPersistentProcess {
    HB_CLASS(THbCustomDataSetFunction, THbPersistentProcess)
public:
    THbCustomDataSetFunction();
    ~THbCustomDataSetFunction() override;
    bool Available() override;
    void Execute() override;
    TDataSet* DataSet() const { return FDataSet; }
    virtual void SetDataSet(TDataSet* value);
    // From a function of the same class: its published values and its options.
    void Assign(const TPersistent* source) override;
    // The handler the functions with inner processes give their selectors.
    virtual void InnerProcessPrepare(THbPersistentProcess*) {}

protected:
    void CreateCustomData() override;
    // Takes the answer so far by reference. The base leaves it as it is, and an override should
    // only narrow it, as the inline ones below do with "available && ...", so that an earlier
    // refusal is not turned back into true.
    virtual void CheckAvailable(bool&) {}
    // Pure virtual, so each function that is to be created needs a body, even one that does its
    // work elsewhere, as the group does.
    virtual void DoExecute() = 0;
    // Gets an untyped interface, from which each level takes the part it knows. An override that
    // leaves out the inherited call loses whatever its parent class reads from the same data.
    virtual void PrepareFromProcessData(IInterface* data);
    // Copies what the published values do not carry (options, inner functions).
    virtual void CopyOptionsTo(THbCustomDataSetFunction*) const {}
    void PrepareCustomData();

    // Null until a data set is given, and not owned. HasRows tests it for null first, so the
    // availability checks built on it work before any data set is set.
    TDataSet* FDataSet = nullptr;

private:
    TComponent* FWatch;
};

// Adds the selection to the data set. Bookmarks are valid only for the data set that made them, so
// FDataList must belong to the same data set as FDataSet; changing one without the other leaves
// bookmarks that lead nowhere.
class THbCustomDataSetRowsFunction : public THbCustomDataSetFunction {
    HB_CLASS(THbCustomDataSetRowsFunction, THbCustomDataSetFunction)
public:
    // Returns a reference to the member, which may hold no list. Copy the IPtr when the list must
    // outlast this function or a later change of its process data.
    const IPtr<IHbBookmarkList>& DataList() const { return FDataList; }

protected:
    void CreateCustomData() override;
    void PrepareFromProcessData(IInterface* data) override;
    // The data set holds rows.
    bool HasRows() const { return FDataSet && FDataSet->Active() && !FDataSet->IsEmpty(); }

    // An unset list and an empty one are different cases: for deletion, no list means every row,
    // while a list with nothing selected means the current row. Test the pointer before counting
    // its entries.
    IPtr<IHbBookmarkList> FDataList;
};

// Its AssignTo handles published properties, which is enough for options made of simple values.
// Options that also hold a collection, a data source, a data set or a mapping override AssignTo.
class THbCustomDataSetFunctionOptions : public THbOwnedInterfacedPersistent {
    HB_CLASS(THbCustomDataSetFunctionOptions, THbOwnedInterfacedPersistent)
protected:
    // Same class: the published properties.
    void AssignTo(TPersistent* dest) const override;
};

class THbRecordsMoveByOptions : public THbCustomDataSetFunctionOptions {
    HB_CLASS(THbRecordsMoveByOptions, THbCustomDataSetFunctionOptions)
public:
    QString FieldName;
    // With the default false, the rows move down.
    bool MoveUp = false;
};

// Moves the selected rows (or the current one) one place up or down in the
// order kept by the field Options.FieldName.
class THbDataSetFunctionMoveBy : public THbCustomDataSetRowsFunction {
    HB_CLASS(THbDataSetFunctionMoveBy, THbCustomDataSetRowsFunction)
public:
    THbDataSetFunctionMoveBy();
    ~THbDataSetFunctionMoveBy() override;
    // The function owns the object; the caller may change its properties but must not delete it or
    // keep the pointer after the function is gone.
    THbRecordsMoveByOptions* Options() const { return FOptions; }

protected:
    void CheckAvailable(bool& available) override;
    void DoExecute() override;

private:
    Variant Swap(const Variant& value, TField* field);
    THbRecordsMoveByOptions* FOptions;
};

class THbDataSetFunctionSelectAll : public THbCustomDataSetRowsFunction {
    HB_CLASS(THbDataSetFunctionSelectAll, THbCustomDataSetRowsFunction)
protected:
    // When available is already false, HasRows is not called. Otherwise it tests for null, then
    // Active, then IsEmpty, and stops at the first failure: a closed data set is never asked
    // whether it is empty, and an open one with 0 rows gives false.
    void CheckAvailable(bool& available) override { available = available && HasRows(); }
    void DoExecute() override;
};

class THbDataSetFunctionUnSelectAll : public THbCustomDataSetRowsFunction {
    HB_CLASS(THbDataSetFunctionUnSelectAll, THbCustomDataSetRowsFunction)
protected:
    // Looks at the rows and not at the selection, so this check passes even when nothing is
    // selected.
    void CheckAvailable(bool& available) override { available = available && HasRows(); }
    void DoExecute() override;
};

class THbDataSetFunctionInverSelect : public THbCustomDataSetRowsFunction {
    HB_CLASS(THbDataSetFunctionInverSelect, THbCustomDataSetRowsFunction)
protected:
    void CheckAvailable(bool& available) override { available = available && HasRows(); }
    void DoExecute() override;
};

// Deletes the selected rows (the current one when none is selected, every
// row without a selection list) and clears the selection.
class THbDataSetFunctionDelete : public THbCustomDataSetRowsFunction {
    HB_CLASS(THbDataSetFunctionDelete, THbCustomDataSetRowsFunction)
protected:
    // With one row in the data set the check passes; once that row is deleted IsEmpty is true, and
    // the check fails until a row is added.
    void CheckAvailable(bool& available) override { available = available && HasRows(); }
    void DoExecute() override;
};

class THbDataSetSetValuesItem : public TCollectionItem {
    HB_CLASS(THbDataSetSetValuesItem, TCollectionItem)
public:
    QString DestFieldName, SourceFieldName;
    bool UseValue = false;
    Variant Value;
    // Shows the source field, so an item that has only a destination and a fixed value appears
    // with an empty name.
    QString DisplayName() const override { return SourceFieldName; }

protected:
    // A field added to the item must also be copied here, or it is lost whenever items are copied
    // with Assign.
    void AssignTo(TPersistent* dest) const override;
};

class THbDataSetSetValuesColl : public THbCollectionGeneric<THbDataSetSetValuesItem> {
    HB_CLASS(THbDataSetSetValuesColl, THbCollectionGeneric<THbDataSetSetValuesItem>)
public:
    using THbCollectionGeneric<THbDataSetSetValuesItem>::THbCollectionGeneric;
};

class THbDataSetSetValueOptions : public THbCustomDataSetFunctionOptions {
    HB_CLASS(THbDataSetSetValueOptions, THbCustomDataSetFunctionOptions)
public:
    THbDataSetSetValueOptions();
    ~THbDataSetSetValueOptions() override;
    bool CurrentIfNoneSelected = true;
    TDataSource* DataSource() const { return FDataSource; }
    void SetDataSource(TDataSource* v);
    THbDataSetSetValuesColl* Values() const { return FValues; }
    // Copies the items into the collection already owned here. The caller keeps its own
    // collection, and later changes to that one do not reach these options.
    void SetValues(const THbDataSetSetValuesColl* v) { FValues->Assign(v); }

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    TComponent* FWatch;
    TDataSource* FDataSource = nullptr;
    THbDataSetSetValuesColl* FValues;
};

class THbDataSetFunctionSetValues : public THbCustomDataSetRowsFunction {
    HB_CLASS(THbDataSetFunctionSetValues, THbCustomDataSetRowsFunction)
public:
    THbDataSetFunctionSetValues();
    ~THbDataSetFunctionSetValues() override;
    THbDataSetSetValueOptions* Options() const { return FOptions; }
    void SetOptions(const THbDataSetSetValueOptions* v) { FOptions->Assign(v); }
    TDataSet* Source() const { return FSource; }

protected:
    void CreateCustomData() override;
    void PrepareFromProcessData(IInterface* data) override;
    // Tests the rows to be written and not the source, so a true result does not mean that
    // Source() is set.
    void CheckAvailable(bool& available) override { available = available && HasRows(); }
    void DoExecute() override;
    // The destination arrives as the base type, which has no Options, so it must be cast to this
    // class before its options can be reached.
    void CopyOptionsTo(THbCustomDataSetFunction* dest) const override;

private:
    THbDataSetSetValueOptions* FOptions;
    TDataSet* FSource = nullptr;
    // Kept beside the pointer because a null FSource alone cannot show whether a source was handed
    // over.
    bool FSourceGiven = false;
};

// The state of one item while rows are collected. Rows holding 5, 5, 5 have the common value 5,
// while 5, 5, 7 have various values. The first state is also the default of a new item, before any
// row has been read.
enum TReadValueResult { rvrInitialized, rvrSameValues, rvrVariousValues };

inline const QString HbValueNullText = QStringLiteral("< Brak >");
// Contains letters outside ASCII, so the file must be saved in the encoding the compiler reads, or
// the text shown to the user is garbled.
inline const QString HbValueVariousText = QStringLiteral("< Różne wartości >");

class THbDataSetReadValuesItem : public TCollectionItem {
    HB_CLASS(THbDataSetReadValuesItem, TCollectionItem)
public:
    bool Active = true;
    QString DestFieldName, SourceFieldName;
    // Each item has its own copy of both texts, so they can be changed for one field without
    // touching the shared defaults.
    QString ValueNull = HbValueNullText;
    QString ValueVarious = HbValueVariousText;
    Variant Value;
    TReadValueResult ValueResult = rvrInitialized;
    // Returns a Variant because the outcome can be a field value of whatever type or one of the
    // two texts. It is const, so asking for it leaves Value and ValueResult as they were
    // collected.
    Variant ValueFinal() const;
    QString DisplayName() const override;

protected:
    void AssignTo(TPersistent* dest) const override;
};

class THbDataSetReadValuesColl : public THbCollectionGeneric<THbDataSetReadValuesItem> {
    HB_CLASS(THbDataSetReadValuesColl, THbCollectionGeneric<THbDataSetReadValuesItem>)
public:
    using THbCollectionGeneric<THbDataSetReadValuesItem>::THbCollectionGeneric;
    // Value and ValueResult are stored in the items themselves, so a collection holds the outcome
    // of one pass at a time and must not serve two overlapping passes.
    void ValuesInit(TDataSet* dataSet);
    void ValuesRead(TDataSet* dataSet);
    void ValuesSet(TDataSet* dataSet);
};

class THbDataSetReadValuesOptions : public THbCustomDataSetFunctionOptions {
    HB_CLASS(THbDataSetReadValuesOptions, THbCustomDataSetFunctionOptions)
public:
    THbDataSetReadValuesOptions();
    ~THbDataSetReadValuesOptions() override;
    TDataSource* DestDataSource() const { return FDestDataSource; }
    void SetDestDataSource(TDataSource* v);
    THbDataSetReadValuesColl* Values() const { return FValues; }
    void SetValues(const THbDataSetReadValuesColl* v) { FValues->Assign(v); }

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    TComponent* FWatch;
    TDataSource* FDestDataSource = nullptr;
    THbDataSetReadValuesColl* FValues;
};

// Collects one value per item over the selected rows into the destination's
// current record: the common value, "< Różne wartości >" or "< Brak >".
class THbDataSetFunctionReadValues : public THbCustomDataSetRowsFunction {
    HB_CLASS(THbDataSetFunctionReadValues, THbCustomDataSetRowsFunction)
public:
    THbDataSetFunctionReadValues();
    ~THbDataSetFunctionReadValues() override;
    THbDataSetReadValuesOptions* Options() const { return FOptions; }
    void SetOptions(const THbDataSetReadValuesOptions* v) { FOptions->Assign(v); }
    TDataSet* Destination() const { return FDestination; }
    // The counterpart of PrepareFromProcessData: that one reads a single interface, while this one
    // gets the whole list by reference and can change it.
    void PrepareProcessData(TInterfaceList& list) override;

protected:
    void CreateCustomData() override;
    void PrepareFromProcessData(IInterface* data) override;
    void CheckAvailable(bool& available) override;
    void DoExecute() override;
    void CopyOptionsTo(THbCustomDataSetFunction* dest) const override;

private:
    THbDataSetReadValuesOptions* FOptions;
    // Not the same as the DestDataSource in the options, which is a data source. Destination()
    // returns this field, which is null until it is filled.
    TDataSet* FDestination = nullptr;
};

// Used as members of a set, so both checks, either one or neither can be asked for.
enum THbCopyFieldOption { cfoCheckCanModify, cfoCheckDataType };
using THbCopyFieldOptions = TSet<THbCopyFieldOption>;

class THbDataSetCopyOptions : public THbCustomDataSetFunctionOptions {
    HB_CLASS(THbDataSetCopyOptions, THbCustomDataSetFunctionOptions)
public:
    THbDataSetCopyOptions();
    ~THbDataSetCopyOptions() override;
    TDataSet* DestDataSet() const { return FDestDataSet; }
    void SetDestDataSet(TDataSet* v);
    QStringList Mapping;
    THbCopyFieldOptions CopyFieldParams;

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    TComponent* FWatch;
    // Refers to a data set directly, unlike the set and read options, which refer to a data
    // source. It is a reference only, so destroying the options must leave the data set alive.
    TDataSet* FDestDataSet = nullptr;
};

class THbDataSetFunctionCopy : public THbCustomDataSetRowsFunction {
    HB_CLASS(THbDataSetFunctionCopy, THbCustomDataSetRowsFunction)
public:
    THbDataSetFunctionCopy();
    ~THbDataSetFunctionCopy() override;
    THbDataSetCopyOptions* Options() const { return FOptions; }
    void SetOptions(const THbDataSetCopyOptions* v) { FOptions->Assign(v); }
    TDataSet* Destination() const { return FDestination; }
    void PrepareProcessData(TInterfaceList& list) override;

protected:
    void CreateCustomData() override;
    void PrepareFromProcessData(IInterface* data) override;
    void CheckAvailable(bool& available) override;
    void DoExecute() override;
    void CopyOptionsTo(THbCustomDataSetFunction* dest) const override;

private:
    THbDataSetCopyOptions* FOptions;
    TDataSet* FDestination = nullptr;
};

class THbDataSetSaveStateOptions : public THbCustomDataSetFunctionOptions {
    HB_CLASS(THbDataSetSaveStateOptions, THbCustomDataSetFunctionOptions)
public:
    // The three switches are independent and all on, so options left untouched ask for the full
    // protection.
    bool DisableControls = true;
    bool RecordPosUpdate = true;
    bool SaveCurrRec = true;
};

// Runs its inner function with the data set's controls disabled, the record
// position announced and the current row kept, each undone in all cases.
class THbDataSetFunctionSaveState : public THbCustomDataSetRowsFunction {
    HB_CLASS(THbDataSetFunctionSaveState, THbCustomDataSetRowsFunction)
public:
    THbDataSetFunctionSaveState();
    ~THbDataSetFunctionSaveState() override;
    THbDataSetSaveStateOptions* Options() const { return FOptions; }
    void SetOptions(const THbDataSetSaveStateOptions* v) { FOptions->Assign(v); }
    THbProcessSelector* InnerFunction() const { return FInnerFunction; }
    // Copies the settings of the given selector into the owned one. The selector object stays the
    // same, so pointers obtained from InnerFunction() remain valid.
    void SetInnerFunction(THbProcessSelector* v) { FInnerFunction->Assign(v); }
    IPtr<IInterface> GetCustomData() override;
    void PrepareProcessData(TInterfaceList& list) override;

protected:
    // Creates nothing for the wrapper itself; GetCustomData is overridden instead, so look there
    // for the data this function reports.
    void CreateCustomData() override {}
    void CheckAvailable(bool& available) override;
    void DoExecute() override;
    void CopyOptionsTo(THbCustomDataSetFunction* dest) const override;

private:
    THbDataSetSaveStateOptions* FOptions;
    THbProcessSelector* FInnerFunction;
};

class THbDataSetFunctionGroup;

class THbDataSetFunctionItem : public TCollectionItem {
    HB_CLASS(THbDataSetFunctionItem, TCollectionItem)
public:
    THbDataSetFunctionItem();
    ~THbDataSetFunctionItem() override;
    bool Active = true;
    QString Description;
    THbProcessSelector* ItemFunction() const { return FItemFunction; }
    // Copies into the item's own selector, so one selector can be used to fill several items
    // without being shared between them.
    void SetItemFunction(THbProcessSelector* v) { FItemFunction->Assign(v); }
    QString DisplayName() const override { return Description; }

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    THbProcessSelector* FItemFunction;
};

class THbDataSetFunctionCollection : public THbCollectionGeneric<THbDataSetFunctionItem> {
    HB_CLASS(THbDataSetFunctionCollection, THbCollectionGeneric<THbDataSetFunctionItem>)
public:
    using THbCollectionGeneric<THbDataSetFunctionItem>::THbCollectionGeneric;
};

// Runs its functions in order; a function that reports a false result stops the run.
class THbDataSetFunctionGroup : public THbCustomDataSetRowsFunction {
    HB_CLASS(THbDataSetFunctionGroup, THbCustomDataSetRowsFunction)
public:
    THbDataSetFunctionGroup();
    ~THbDataSetFunctionGroup() override;
    THbDataSetFunctionCollection* GroupFunction() const { return FGroupFunction; }
    void SetGroupFunction(const THbDataSetFunctionCollection* v) { FGroupFunction->Assign(v); }
    // The group replaces Available and Execute themselves and not the CheckAvailable and DoExecute
    // hooks, so a change to the base versions of these two does not reach it unless its own bodies
    // call them.
    bool Available() override;
    // With functions A, B and C in the collection, a false result from B means that C is not run.
    void Execute() override;
    void PrepareProcessData(TInterfaceList& list) override;

protected:
    void CreateCustomData() override {}
    // Present only because the base declares it pure virtual; without it the group could not be
    // created. The work belongs in Execute.
    void DoExecute() override {}
    void CopyOptionsTo(THbCustomDataSetFunction* dest) const override;

private:
    // The order of the items is the order of the run, so moving an item changes the data that the
    // later functions find.
    THbDataSetFunctionCollection* FGroupFunction;
};

// Including this header registers nothing by itself; the function has to be called.
void RegisterHbDataSetUtilsTypes();
