/*
 * Declares the chain that turns an announced record change into a re-read of a data set. Change
 * records travel inside a message object, the notifier passes the message to its listeners, and a
 * refresh service is such a listener. The standard service holds a change processor and a
 * controller: the processor puts the records to the recognisers in its item list, remembers the
 * matching pairs of record and processor, and then runs those against the controller. Plain
 * pointers link many of these objects, so their lifetimes must follow the ownership note below.
 */
#pragma once
// The data refresh service: whoever changes records announces them in a
// change message through the program's refresh notifier ("DATA_CHANGED");
// every refresh service whose data set is open picks the records that concern
// it (recogniser and processor pairs) and hands them to its refresh
// controller, which re-reads the rows.
//
// Ownership: a data-set controller owns its refresh service; a standard
// service owns its controller and its processor; the processor owns its list
// of recogniser/processor items. None of them is freed by reference counting.

#include "framework/HbObserver.h"
#include "framework/data/HbDBUtils.h"
#include "platform/di/Container.h"
#include <memory>

// `inline` lets the units that include this header share one object per constant; a plain const
// object at namespace level would be copied into each unit. Each value repeats its identifier, so
// a rename has to change both sides to keep them alike.
inline const QString HB_DATASET_REFRESH_CHANGE_RECOGNIZE_ID = QStringLiteral("HB_DATASET_REFRESH_CHANGE_RECOGNIZE_ID");
inline const QString HB_DATASET_REFRESH_CHANGE_PROCESS_ID = QStringLiteral("HB_DATASET_REFRESH_CHANGE_PROCESS_ID");
inline const QString HB_DATASET_REFRESH_CONTROLER_ID = QStringLiteral("HB_DATASET_REFRESH_CONTROLER_ID");
inline const QString HB_DATASET_REFRESH_SERVICE_ID = QStringLiteral("HB_DATASET_REFRESH_SERVICE_ID");

// ---------------------------------------------------------------- change records and messages

class THbDataChangeRecordInfo : public TInterfacedObject, public virtual IHbDataChangeRecordInfo {
    // A plain value holder: the setters store what they get without checks and announce nothing. A
    // record therefore has to be complete before its message goes to the notifier, as a later
    // change reaches no listener by itself.
    HB_CLASS(THbDataChangeRecordInfo, TInterfacedObject)
public:
    THbDataChangeRecordInfo() = default;
    THbDataChangeRecordInfo(const QString& dataName, const Variant& id, THbDataChangeKind kind,
                            THbDataChangeProcess process)
        : FDataName(dataName), FId(id), FKind(kind), FProcess(process)
    {
    }
    // TInterfacedObject and the interface both bring these three methods, so the class overrides
    // them once and forwards to the counting base. That leaves a single reference count whichever
    // interface pointer a holder uses. The message and notifier classes below do the same.
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    QString GetDataName() override { return FDataName; }
    Variant GetId() override { return FId; }
    THbDataChangeKind GetKind() override { return FKind; }
    THbDataChangeProcess GetProcess() override { return FProcess; }
    void SetDataName(const QString& value) override { FDataName = value; }
    void SetId(const Variant& value) override { FId = value; }
    void SetKind(THbDataChangeKind value) override { FKind = value; }
    void SetProcess(THbDataChangeProcess value) override { FProcess = value; }

private:
    QString FDataName;
    Variant FId;
    // A record from the default constructor stays unknown in kind and process until the setters
    // run. The default sets of THbDataChangeRecordInfoRecognizer contain dckUnknown and
    // dcpUnknown, so such a record still lies within them.
    THbDataChangeKind FKind = dckUnknown;
    THbDataChangeProcess FProcess = dcpUnknown;
};

// Keeps the changes in the order they were added. Entries are typed as IInterface, so a reader has
// to query each one for the record interface it needs. Add makes no test: a change added twice is
// stored twice, and a null reference is stored too.
class THbDataChangeInfoMessage : public TInterfacedObject, public virtual IHbDataChangeInfoMessage {
    HB_CLASS(THbDataChangeInfoMessage, TInterfacedObject)
public:
    THbDataChangeInfoMessage() = default;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    int GetCount() override { return int(FList.size()); }
    // The index must lie between 0 and GetCount() - 1, because QList::at requires a valid
    // position. With two changes added, only 0 and 1 may be passed.
    IPtr<IInterface> GetItem(int index) override { return FList.at(index); }
    void Add(const IPtr<IInterface>& change) override { FList.append(change); }
    void ForEach(const QString& dataName, const THbDataChangeRecordInfoProc& proc) override;
    bool Contains(const QString& dataName) override;

private:
    // Counted references keep the changes alive for as long as the message exists, even after the
    // announcer has dropped its own.
    QList<IPtr<IInterface>> FList;
};

// ---------------------------------------------------------------- notifier

class THbDataSetRefreshNotifier : public TInterfacedObject,
                                  public virtual IHbObserverNotifier,
                                  public virtual IHbDataSetRefreshNotifier {
    HB_CLASS(THbDataSetRefreshNotifier, TInterfacedObject)
public:
    THbDataSetRefreshNotifier() = default;
    // Drops every link of the notifier.
    ~THbDataSetRefreshNotifier() override;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    void RefreshServiceAdd(TObject* listener);
    void RefreshServiceRemove(TObject* listener);
    // The two Listener methods are a second entrance to the same registration: they forward to the
    // RefreshService pair, so any change to how listeners are kept belongs there.
    void ListenerAdd(TObject* listener) override { RefreshServiceAdd(listener); }
    void ListenerRemove(TObject* listener) override { RefreshServiceRemove(listener); }
    void Notify(IInterface* refreshData) override;
    void RefreshListenerAdd(IHbObserverListener* listener) override;
    void RefreshListenerRemove(IHbObserverListener* listener) override;
};

// The program's notifier, made on the first call.
IPtr<IHbDataSetRefreshNotifier> GlobalRefreshNotifier();

// ---------------------------------------------------------------- refresh controllers

class THbCustomDataSetRefreshControler : public THbPersistent {
    HB_CLASS(THbCustomDataSetRefreshControler, THbPersistent)
public:
    THbCustomDataSetRefreshControler() = default;

    const IPtr<IHbDataSetRefreshedProcess>& DataSetRefreshedProcess() const { return FDataSetRefreshedProcess; }
    void SetDataSetRefreshedProcess(const IPtr<IHbDataSetRefreshedProcess>& v) { FDataSetRefreshedProcess = v; }
    bool Enabled() const { return FEnabled; }
    // Virtual so that a descendant can react to the switch. An override still has to call this
    // version, because FEnabled is private and Enabled() reads nothing else.
    virtual void SetEnabled(bool value) { FEnabled = value; }
    // Goes through the virtual getter, so callers that hold the base type get whatever data set
    // the descendant keeps; this class has no field for one.
    TDataSet* RefreshDataSet() const { return GetRefreshDataSet(); }

    virtual TDataSet* GetRefreshDataSet() const = 0;
    virtual void SetRefreshDataSet(TDataSet* value) = 0;
    // Empty here, so a controller that acts on each change at once need not override the pair.
    // THbDataSetRefreshControler overrides both to fold the changes of one message into one
    // re-read; whatever Begin opens has to be closed by End, or the refresh would stay held back.
    virtual void DataChangeInfoProcessBegin() {}
    virtual void DataChangeInfoProcessEnd() {}
    virtual void RefreshAll() = 0;
    // Re-read, add or drop the current row according to the kind.
    virtual void RefreshCurrentRecord(THbDataChangeKind kind) = 0;
    virtual void RefreshRecordById(const Variant& id, THbDataChangeKind kind) = 0;

protected:
    // Copies Enabled.
    void AssignTo(TPersistent* dest) const override;

private:
    // Starts empty, so code that wants to call it has to test it first.
    IPtr<IHbDataSetRefreshedProcess> FDataSetRefreshedProcess;
    bool FEnabled = true;
};
using THbCustomDataSetRefreshControlerClass = TClass;

// Re-reads its data set when a change concerns it: a changed or deleted row
// that the data set shows, or any added row. The current row is kept by its
// key (KeyFieldNames, else the data set's key fields); the changes of one
// message are batched into one re-read. Nothing is written to the database.
class THbDataSetRefreshControler : public THbCustomDataSetRefreshControler {
    HB_CLASS(THbDataSetRefreshControler, THbCustomDataSetRefreshControler)
public:
    THbDataSetRefreshControler();
    // Has to be defined where EditWatch is complete: the class is only declared in this header,
    // and std::unique_ptr cannot delete an incomplete type. Defaulting the destructor or the
    // constructor here would break units that include the header.
    ~THbDataSetRefreshControler() override;

    const QString& KeyFieldNames() const { return FKeyFieldNames; }
    void SetKeyFieldNames(const QString& v) { FKeyFieldNames = v; }
    // Re-reads done so far (each refresh of the data set counts once).
    int RefreshCount() const { return FRefreshCount; }

    // Returns a plain pointer that is null until SetRefreshDataSet has supplied a data set, so
    // callers have to allow for null.
    TDataSet* GetRefreshDataSet() const override { return FDataSet; }
    void SetRefreshDataSet(TDataSet* value) override;
    void DataChangeInfoProcessBegin() override;
    void DataChangeInfoProcessEnd() override;
    void RefreshAll() override;
    void RefreshCurrentRecord(THbDataChangeKind kind) override;
    void RefreshRecordById(const Variant& id, THbDataChangeKind kind) override;

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    QString KeyNames() const;
    void RequestRefresh();
    void DoRefresh();
    // A refresh that met a row being edited waits for Post or Cancel.
    void KeepPendingUntilEditEnds();
    class Link;
    class EditWatch;
    TDataSet* FDataSet = nullptr;
    Link* FLink = nullptr;
    std::unique_ptr<EditWatch> FEditWatch;  // watches the data set while a refresh waits
    QString FKeyFieldNames;
    int FBatch = 0;
    bool FPending = false;
    int FRefreshCount = 0;
};

// ---------------------------------------------------------------- recognisers and processors

class THbDataChangeInfoRecognizer : public THbPersistent {
    HB_CLASS(THbDataChangeInfoRecognizer, THbPersistent)
public:
    // The caller gets two answers, the return value and `handled`, which is passed by reference.
    // An implementation may leave `handled` untouched, so the caller has to give it a starting
    // value before the call.
    virtual bool SupportsDataChange(IInterface* changeDataInfo, bool& handled) = 0;
};
using THbDataChangeInfoRecognizerClass = TClass;

class THbDataChangeInfoProcessor : public THbPersistent {
    HB_CLASS(THbDataChangeInfoProcessor, THbPersistent)
public:
    // The controller arrives with each call and this base class stores no pointer to it, so a
    // processor object is not tied to one controller.
    virtual void Execute(IInterface* changeDataInfo, THbCustomDataSetRefreshControler* controler) = 0;
};
using THbDataChangeInfoProcessorClass = TClass;

class THbDataChangeRecordInfoRecognizer : public THbDataChangeInfoRecognizer {
    HB_CLASS(THbDataChangeRecordInfoRecognizer, THbDataChangeInfoRecognizer)
public:
    THbDataChangeRecordInfoRecognizer() = default;
    THbDataChangeRecordInfoRecognizer(const QString& dataName, THbDataChangeKinds kinds,
                                      THbDataChangeProcesses processes, bool setHandledForSupported);
    THbDataChangeRecordInfoRecognizer(const QString& dataName, THbDataChangeProcesses processes,
                                      bool setHandledForSupported);

    const QString& DataName() const { return FDataName; }
    void SetDataName(const QString& v);
    THbDataChangeKinds Kinds() const { return FKinds; }
    void SetKinds(THbDataChangeKinds v) { FKinds = v; }
    THbDataChangeProcesses Processes() const { return FProcesses; }
    void SetProcesses(THbDataChangeProcesses v) { FProcesses = v; }
    // Easy to misread: this is the getter, named after the property, and the setter is the method
    // with the doubled Set.
    bool SetHandledForSupported() const { return FSetHandledForSupported; }
    void SetSetHandledForSupported(bool v) { FSetHandledForSupported = v; }

    bool SupportsDataChange(IInterface* changeDataInfo, bool& handled) override;

    // Kept as constexpr functions so that the member initialisers below and outside callers share
    // one definition. A smaller set narrows a recogniser: {dckAdd} does not contain dckDelete.
    static constexpr THbDataChangeKinds AllKinds() { return {dckUnknown, dckAdd, dckChange, dckDelete}; }
    static constexpr THbDataChangeProcesses DefaultProcesses() { return {dcpUnknown, dcpOwn, dcpOther}; }

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    // The name is held in two fields, and only the first has a getter. Code inside the class
    // should change it through SetDataName; assigning FDataName alone could let the two drift
    // apart.
    QString FDataName, FDataNameUpper;
    THbDataChangeKinds FKinds = AllKinds();
    THbDataChangeProcesses FProcesses = DefaultProcesses();
    bool FSetHandledForSupported = true;
};

// Declares no fields of its own, so there is nothing to configure: Execute works from the change
// and the controller it is given.
class THbDataChangeRecordIdProcessor : public THbDataChangeInfoProcessor {
    HB_CLASS(THbDataChangeRecordIdProcessor, THbDataChangeInfoProcessor)
public:
    void Execute(IInterface* changeDataInfo, THbCustomDataSetRefreshControler* controler) override;

protected:
    void AssignTo(TPersistent* dest) const override;
};

class THbDataChangeFindSingleIdProcessor : public THbDataChangeInfoProcessor {
    HB_CLASS(THbDataChangeFindSingleIdProcessor, THbDataChangeInfoProcessor)
public:
    THbDataChangeFindSingleIdProcessor() = default;
    // `explicit` keeps a bare QString from turning into a processor unnoticed, for example in a
    // call that expects a processor. An object from the default constructor starts with an empty
    // field name.
    explicit THbDataChangeFindSingleIdProcessor(const QString& idFieldName) : FIdFieldName(idFieldName) {}
    const QString& IdFieldName() const { return FIdFieldName; }
    void SetIdFieldName(const QString& v) { FIdFieldName = v; }
    void Execute(IInterface* changeDataInfo, THbCustomDataSetRefreshControler* controler) override;

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    QString FIdFieldName;
};

// Has the same single setting as THbDataChangeFindSingleIdProcessor but does not inherit from it,
// so a cast or class test for one does not match the other, and a change to the accessors has to
// be made in both.
class THbDataChangeFindAllIdProcessor : public THbDataChangeInfoProcessor {
    HB_CLASS(THbDataChangeFindAllIdProcessor, THbDataChangeInfoProcessor)
public:
    THbDataChangeFindAllIdProcessor() = default;
    explicit THbDataChangeFindAllIdProcessor(const QString& idFieldName) : FIdFieldName(idFieldName) {}
    const QString& IdFieldName() const { return FIdFieldName; }
    void SetIdFieldName(const QString& v) { FIdFieldName = v; }
    void Execute(IInterface* changeDataInfo, THbCustomDataSetRefreshControler* controler) override;

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    QString FIdFieldName;
};

// Master and detail parts of a detail record's key.
class THbDataChangeDetailProcessor : public TObject {
public:
    THbDataChangeDetailProcessor() = default;
    // Has to run before PrepareMasterId and PrepareDetailId: they take no record argument and can
    // only work on what is stored here. The counted reference keeps the record alive until the
    // next Prepare or the end of this object.
    void Prepare(const IPtr<IHbDataChangeRecordInfo>& changeData, const QString& detailFields)
    {
        FChangeData = changeData;
        FDetailFields = detailFields;
    }
    bool PrepareMasterId(Variant& id) const;
    bool PrepareDetailId(Variant& id) const;

protected:
    int DetailFieldCount() const;
    IPtr<IHbDataChangeRecordInfo> FChangeData;
    QString FDetailFields;
};

class THbDataChangeDetailOneDataSetProcessor : public THbDataChangeDetailProcessor {
public:
    // Keeps a plain pointer that this class does not free. It starts null, so it has to be set
    // before FindMaster looks at the refresh data set, and the controller must still exist at that
    // moment.
    void SetRefreshControler(THbCustomDataSetRefreshControler* c) { FRefreshControler = c; }
    // Whether the refresh data set shows details of the record's master (the
    // position is kept); true at once without detail fields.
    bool FindMaster() const;

private:
    THbCustomDataSetRefreshControler* FRefreshControler = nullptr;
};

class THbDataChangeDetailRecordIdProcessor : public THbDataChangeInfoProcessor {
    HB_CLASS(THbDataChangeDetailRecordIdProcessor, THbDataChangeInfoProcessor)
public:
    THbDataChangeDetailRecordIdProcessor() = default;
    explicit THbDataChangeDetailRecordIdProcessor(const QString& detailFields) : FDetailFields(detailFields) {}
    ~THbDataChangeDetailRecordIdProcessor() override;
    const QString& DetailFields() const { return FDetailFields; }
    void SetDetailFields(const QString& v) { FDetailFields = v; }
    void Execute(IInterface* changeDataInfo, THbCustomDataSetRefreshControler* controler) override;

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    QString FDetailFields;
    // Starts null, so code that uses or frees the helper has to cope with one that was never made.
    THbDataChangeDetailOneDataSetProcessor* FDetailProcessor = nullptr;
};

// ---------------------------------------------------------------- the processing list

class THbDataChangeInfoItem : public TCollectionItem {
    HB_CLASS(THbDataChangeInfoItem, TCollectionItem)
public:
    THbDataChangeInfoItem() = default;

    bool Active() const { return FActive; }
    void SetActive(bool v) { FActive = v; }
    const QString& Description() const { return FDescription; }
    void SetDescription(const QString& v) { FDescription = v; }

    // Class name, class and object are three ways into the one FProcessor part; the item keeps no
    // second copy that would need to be kept in step. The recogniser accessors below work on
    // FRecognizer in the same way.
    QString ProcessorClassName() const { return FProcessor.ClassName(); }
    void SetProcessorClassName(const QString& v) { FProcessor.SetClassName(v); }
    TClass ProcessorClass() const { return FProcessor.Class(); }
    void SetProcessorClass(TClass v) { FProcessor.SetClass(v); }
    THbDataChangeInfoProcessor* Processor() const { return FProcessor.Object(); }
    void SetProcessor(const THbDataChangeInfoProcessor* v) { FProcessor.SetObject(v); }
    void SetProcessorRef(THbDataChangeInfoProcessor* v) { FProcessor.SetRef(v); }

    QString RecognizerClassName() const { return FRecognizer.ClassName(); }
    void SetRecognizerClassName(const QString& v) { FRecognizer.SetClassName(v); }
    THbDataChangeInfoRecognizer* Recognizer() const { return FRecognizer.Object(); }
    void SetRecognizer(const THbDataChangeInfoRecognizer* v) { FRecognizer.SetObject(v); }
    void SetRecognizerRef(THbDataChangeInfoRecognizer* v) { FRecognizer.SetRef(v); }

    // Active, with both parts, and the recogniser takes the record.
    bool SupportsDataChange(IInterface* changeDataInfo, bool& handled);
    // Only an empty description falls back to the inherited name; one made of spaces counts as set
    // and is shown as it is.
    QString DisplayName() const override
    {
        return FDescription.isEmpty() ? TCollectionItem::DisplayName() : FDescription;
    }

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    bool FActive = true;
    QString FDescription;
    THbSelectablePart<THbDataChangeInfoProcessor> FProcessor;
    THbSelectablePart<THbDataChangeInfoRecognizer> FRecognizer;
};

class THbDataChangeInfoColl : public THbCollectionGeneric<THbDataChangeInfoItem> {
    // The using-declaration for Add is needed because the two overloads below would otherwise hide
    // the inherited Add from callers of this class.
    HB_CLASS(THbDataChangeInfoColl, THbCollectionGeneric<THbDataChangeInfoItem>)
public:
    using THbCollectionGeneric<THbDataChangeInfoItem>::THbCollectionGeneric;
    using THbCollectionGeneric<THbDataChangeInfoItem>::Add;
    // The item takes both over.
    THbDataChangeInfoItem* Add(THbDataChangeInfoProcessor* processor, THbDataChangeInfoRecognizer* recognizer);
    // With a recogniser of the table: all kinds, the default processes, handled when supported.
    THbDataChangeInfoItem* Add(THbDataChangeInfoProcessor* processor, const QString& tableName);
};

// One match, waiting to be run. The record is held by a counted reference, but the processor is a
// plain pointer, so the list item that supplied it must not be removed or given another processor
// before the match has run.
struct THbDataChangeProcessInfo {
    IPtr<IInterface> FChangeData;
    THbDataChangeInfoProcessor* FProcessor = nullptr;  // not owned
};

class THbDataChangeProcessor : public THbPersistent {
    HB_CLASS(THbDataChangeProcessor, THbPersistent)
public:
    THbDataChangeProcessor();
    ~THbDataChangeProcessor() override;

    THbDataChangeInfoColl* DataChangeInfo() const { return FDataChangeInfo; }
    // Copies the contents into the list this object already has. The caller keeps its own
    // collection, and pointers obtained from DataChangeInfo() stay valid; value must not be null
    // if Assign is to have something to copy.
    void SetDataChangeInfo(const THbDataChangeInfoColl* value) { FDataChangeInfo->Assign(value); }
    THbCustomDataSetRefreshControler* DataSetControler() const { return FDataSetControler; }
    void SetDataSetControler(THbCustomDataSetRefreshControler* v) { FDataSetControler = v; }

    // Matches every record of the message first, then runs the processors.
    void DataChangeProcess(IInterface* changeData);

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    // Has no initialiser, so the constructor must set it: SetDataChangeInfo dereferences it
    // without a test.
    THbDataChangeInfoColl* FDataChangeInfo;
    // Carries the matches from the first step of DataChangeProcess to the second. Being a member
    // it outlasts the call, so it must not still hold the matches of one message when the next is
    // processed, or they would run again.
    QList<THbDataChangeProcessInfo> FDataChanges;
    THbCustomDataSetRefreshControler* FDataSetControler = nullptr;
};

// ---------------------------------------------------------------- refresh services

class THbDataSetRefreshService : public THbInterfacedPersistent, public virtual IHbObserverListener {
    HB_CLASS(THbDataSetRefreshService, THbInterfacedPersistent)
public:
    THbDataSetRefreshService();
    ~THbDataSetRefreshService() override;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return THbInterfacedPersistent::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return THbInterfacedPersistent::_AddRef(); }
    int32_t _Release() override { return THbInterfacedPersistent::_Release(); }

    // Active and Enabled are separate conditions. SetActive only stores a flag here, while
    // Enabled() asks the counter, so SetActive(true) on a disabled service leaves Enabled() false.
    bool Active() const { return FActive; }
    virtual void SetActive(bool value) { FActive = value; }
    TDataSet* DataSet() const { return FDataSet; }
    virtual void SetDataSet(TDataSet* value) { FDataSet = value; }
    bool Enabled() const { return FEnableCounter->Enabled(); }
    // Nestable; an Enable without a Disable raises.
    virtual void Disable();
    virtual void Enable();

protected:
    void AssignTo(TPersistent* dest) const override;

    bool FActive = true;
    TDataSet* FDataSet = nullptr;
    // Must exist from construction on, because Enabled() dereferences it without a test.
    IPtr<IHbLockCounter> FEnableCounter;
};
using THbDataSetRefreshServiceClass = TClass;

class THbCustomDataSetRefreshServiceStandard : public THbDataSetRefreshService {
    HB_CLASS(THbCustomDataSetRefreshServiceStandard, THbDataSetRefreshService)
public:
    THbCustomDataSetRefreshServiceStandard();
    // Unlinks from the notifier, frees the controller and the processor.
    ~THbCustomDataSetRefreshServiceStandard() override;

    QString ControlerClassName() const { return FControler.ClassName(); }
    void SetControlerClassName(const QString& v);
    TClass ControlerClass() const { return FControler.Class(); }
    void SetControlerClass(TClass v);
    THbCustomDataSetRefreshControler* Controler() const { return FControler.Object(); }
    void SetControler(const THbCustomDataSetRefreshControler* v);
    void SetControlerRef(THbCustomDataSetRefreshControler* v);
    THbDataChangeProcessor* DataChangeProcessor() const { return FDataChangeProcessor; }
    // Copies the settings into the processor the service owns instead of replacing it, so the
    // pointer returned by DataChangeProcessor() does not change.
    void SetDataChangeProcessor(const THbDataChangeProcessor* v) { FDataChangeProcessor->Assign(v); }

    void ObserverNotification(TObject* notifier, const QString& message, IInterface* data) override;
    void SetDataSet(TDataSet* value) override;
    void Disable() override;
    void Enable() override;

protected:
    // Virtual, so a descendant can attach elsewhere. During this class's destructor C++ no longer
    // reaches a descendant's override, so a descendant that attaches in its own way has to detach
    // in its own destructor.
    virtual void NotifierListenerAdd();
    virtual void NotifierListenerRemove();
    void AssignTo(TPersistent* dest) const override;

private:
    // Only declared here, so the template can be used just in the unit that holds its body;
    // calling it from another unit would fail to link.
    template <class F>
    void ChangeControler(F change);
    void ControlerTaken();
    void Unlink();
    THbSelectablePart<THbCustomDataSetRefreshControler> FControler;
    THbDataChangeProcessor* FDataChangeProcessor;
    bool FListening = false;
};

class THbDataSetRefreshServiceStandard : public THbCustomDataSetRefreshServiceStandard {
    // Adds no members: the behaviour all comes from the base class, and this type supplies a
    // concrete class name.
    HB_CLASS(THbDataSetRefreshServiceStandard, THbCustomDataSetRefreshServiceStandard)
public:
    THbDataSetRefreshServiceStandard() = default;
};

// Never listens.
class THbDataSetRefreshServiceNull : public THbDataSetRefreshService {
    HB_CLASS(THbDataSetRefreshServiceNull, THbDataSetRefreshService)
public:
    THbDataSetRefreshServiceNull() = default;
    // The empty body satisfies the listener interface, so a notification that reaches this service
    // has no effect. The flag, data set and counter handling of the base class still work.
    void ObserverNotification(TObject*, const QString&, IInterface*) override {}
};

// ---------------------------------------------------------------- registration

// Classes, class lists and factory-manager factories (once).
void RegisterHbDataSetRefreshTypes();
// The change record, message and notifier in the container (not in DesignMode).
void RegisterHbDataSetRefreshServices(TContainer& container = GlobalContainer());
// Undoes the registrations and releases the global notifier.
void UnregisterHbDataSetRefreshTypes();
