/*
 * Reads a data set again when change messages say its rows may be out of date. A service listens
 * to the shared notifier while it has a data set; on a data-changed message it opens a batch on
 * its controller and hands the message to the change processor. That pairs the message's records
 * with configured items, each a recognizer that picks records and a processor that acts on them.
 * The processors call the controller's refresh methods, and closing the batch turns their requests
 * into at most one refresh. A refresh that meets a row being edited waits until the edit ends.
 */
#include "framework/data/HbDataSetRefresh.h"
#include "framework/HbClassLists.h"
#include "framework/HbObjectFactory.h"
#include <QLocale>
#include <memory>

namespace {

// Returned by reference so that GlobalRefreshNotifier can fill the holder and
// UnregisterHbDataSetRefreshTypes can empty it. Unlink reads it directly because asking
// GlobalRefreshNotifier would make a new notifier just to leave it.
IPtr<IHbDataSetRefreshNotifier>& NotifierHolder()
{
    static IPtr<IHbDataSetRefreshNotifier> notifier;
    return notifier;
}

// An empty pointer also serves as the sign that the factories have yet to be made.
std::unique_ptr<THbFactoriesList>& UnitFactories()
{
    static std::unique_ptr<THbFactoriesList> factories;
    return factories;
}

QString UpperName(const QString& s) { return QLocale().toUpper(s); }

// Data names are compared without regard to case, under the default locale: "Orders" and "ORDERS"
// are the same name.
bool SameName(const QString& a, const QString& b) { return UpperName(a) == UpperName(b); }

// Throws instead of returning null, so the processors below use the result without a test of their
// own.
IPtr<IHbDataChangeRecordInfo> RequireRecordInfo(IInterface* info)
{
    IPtr<IHbDataChangeRecordInfo> r;
    if (!Supports<IHbDataChangeRecordInfo>(info, &r))
        throw EIntfNotSupported(QStringLiteral("Data change info message does not support interface: %s"),
                                {QStringLiteral("IHbDataChangeRecordInfo")});
    return r;
}

// Two cleared values match only when IsNull agrees for both, and a cleared value never matches a
// filled one. The plain comparison is reached only with two real values.
bool VarSameValue(const Variant& a, const Variant& b)
{
    if (a.IsClear() || b.IsClear())
        return a.IsClear() && b.IsClear() && a.IsNull() == b.IsNull();
    return a == b;
}

} // namespace

// ---------------------------------------------------------------- message

void THbDataChangeInfoMessage::ForEach(const QString& dataName, const THbDataChangeRecordInfoProc& proc)
{
    // The copy shares its storage until FList changes, so it costs little. Records added by a
    // callback go to FList and are not visited in this run.
    const QList<IPtr<IInterface>> items = FList;  // a callback may add
    for (const IPtr<IInterface>& item : items) {
        IPtr<IHbDataChangeRecordInfo> info;
        if (Supports<IHbDataChangeRecordInfo>(item, &info) && SameName(info->GetDataName(), dataName))
            proc(info);
    }
}

// Matches like ForEach, passing over items without the record interface, but stops at the first
// hit.
bool THbDataChangeInfoMessage::Contains(const QString& dataName)
{
    for (const IPtr<IInterface>& item : FList) {
        IPtr<IHbDataChangeRecordInfo> info;
        if (Supports<IHbDataChangeRecordInfo>(item, &info) && SameName(info->GetDataName(), dataName))
            return true;
    }
    return false;
}

// ---------------------------------------------------------------- notifier

THbDataSetRefreshNotifier::~THbDataSetRefreshNotifier() { ObserverNotifierRemove(this, false); }

void THbDataSetRefreshNotifier::RefreshServiceAdd(TObject* listener) { ObserverListenerAdd(this, listener); }

void THbDataSetRefreshNotifier::RefreshServiceRemove(TObject* listener) { ObserverListenerRemove(this, listener); }

void THbDataSetRefreshNotifier::Notify(IInterface* refreshData) { ObserverNotify(this, HB_DATA_CHANGED, refreshData); }

// The observer functions work on TObject, so the interface has to be cast across. A null listener,
// or one that is not a TObject, is ignored without an error; the remove method below does the
// same.
void THbDataSetRefreshNotifier::RefreshListenerAdd(IHbObserverListener* listener)
{
    if (auto* o = dynamic_cast<TObject*>(listener))
        RefreshServiceAdd(o);
}

void THbDataSetRefreshNotifier::RefreshListenerRemove(IHbObserverListener* listener)
{
    if (auto* o = dynamic_cast<TObject*>(listener))
        RefreshServiceRemove(o);
}

IPtr<IHbDataSetRefreshNotifier> GlobalRefreshNotifier()
{
    // The reference to the holder matters: assigning to n stores the notifier for later callers.
    // After the holder was reset, the next call makes a new one.
    IPtr<IHbDataSetRefreshNotifier>& n = NotifierHolder();
    if (!n)
        n = IPtr<IHbDataSetRefreshNotifier>(new THbDataSetRefreshNotifier);
    return n;
}

// ---------------------------------------------------------------- refresh controllers

void THbCustomDataSetRefreshControler::AssignTo(TPersistent* dest) const
{
    // Copies the enabled flag only; the data set stays with the controller it was given to.
    if (auto* d = dynamic_cast<THbCustomDataSetRefreshControler*>(dest)) {
        d->SetEnabled(FEnabled);
        return;
    }
    THbPersistent::AssignTo(dest);
}

// Follows the data set once a refresh had to wait for an edited row: when
// editing ended (Post or Cancel) and the data set told its controls, the
// waiting refresh runs. Made on first need, kept while the data set is.
class THbDataSetRefreshControler::EditWatch : public TDataLink {
public:
    EditWatch(THbDataSetRefreshControler* owner, TDataSet* dataSet) : FOwner(owner)
    {
        FSource.SetDataSet(dataSet);
        SetDataSource(&FSource);
    }
    // FSource is a member and is destroyed before the TDataLink base, so the link must let go of
    // it here while it still exists.
    ~EditWatch() override { SetDataSource(nullptr); }
    void Arm() { FPending = true; }
    // Both flags go together; a leftover FEnded could otherwise let the next armed refresh run too
    // early.
    void Disarm() { FPending = FEnded = false; }

protected:
    // Going back into edit state sets the flag to false again, so a refresh still waiting then
    // waits for the newer edit too.
    void EditingChanged() override { FEnded = !Editing(); }
    void ActiveChanged() override
    {
        if (!Active())
            Disarm();  // closed: nothing left to refresh
    }
    // The end of editing alone is not enough: the refresh starts from the data set's next change
    // notice, after EditingChanged has set FEnded.
    void DataSetChanged() override
    {
        if (!FPending || !FEnded || Editing())
            return;
        // Disarmed before the refresh, because refreshing makes the data set notify its links
        // again and would come back here. Disarming afterwards would also wipe out a wait that
        // DoRefresh itself may have armed.
        Disarm();
        FOwner->DoRefresh();
    }

private:
    THbDataSetRefreshControler* FOwner;
    TDataSource FSource;
    bool FPending = false;
    bool FEnded = false;
};

// Tells the controller when its data set dies.
class THbDataSetRefreshControler::Link : public TComponent {
    HB_CLASS(Link, TComponent)
public:
    explicit Link(THbDataSetRefreshControler* owner = nullptr) : FOwner(owner) {}

protected:
    // Reached through the FreeNotification asked for in SetRefreshDataSet. Other components that
    // are removed do not concern the controller.
    void Notification(TComponent* component, TOperation operation) override
    {
        TComponent::Notification(component, operation);
        if (operation == opRemove && FOwner && component == FOwner->FDataSet) {
            if (FOwner->FEditWatch)
                FOwner->FEditWatch->Disarm();  // its data source lets go of the data set itself
            // With a null data set the refresh methods return at their first test instead of using
            // a dead pointer.
            FOwner->FDataSet = nullptr;
        }
    }

private:
    THbDataSetRefreshControler* FOwner;
};

THbDataSetRefreshControler::THbDataSetRefreshControler() = default;

void THbDataSetRefreshControler::KeepPendingUntilEditEnds()
{
    if (!FDataSet)
        return;
    if (!FEditWatch)
        FEditWatch = std::make_unique<EditWatch>(this, FDataSet);
    // Arming again while already armed changes nothing, so several changes during one edit end in
    // a single refresh.
    FEditWatch->Arm();
}

THbDataSetRefreshControler::~THbDataSetRefreshControler()
{
    // The watch goes first: it calls back into this controller and is linked to the data set.
    // FDataSet is already null here if the data set died earlier, and then there is no
    // notification to withdraw.
    FEditWatch.reset();
    if (FLink && FDataSet)
        FLink->RemoveFreeNotification(FDataSet);
    delete FLink;
}

void THbDataSetRefreshControler::SetRefreshDataSet(TDataSet* value)
{
    if (value == FDataSet)
        return;
    if (!FLink)
        FLink = new Link(this);
    if (FDataSet)
        FLink->RemoveFreeNotification(FDataSet);
    // The watch is tied to the data set it was made with, so it cannot follow the new one. A
    // refresh still waiting for the old data set is dropped with it; KeepPendingUntilEditEnds
    // makes a new watch when needed.
    FEditWatch.reset();
    FDataSet = value;
    if (FDataSet)
        FLink->FreeNotification(FDataSet);
}

// Names set explicitly win over the key fields found from the data set. The result may be empty,
// and callers must handle that; they also make sure first that FDataSet is set.
QString THbDataSetRefreshControler::KeyNames() const
{
    return FKeyFieldNames.isEmpty() ? DataSetKeyFieldNames(FDataSet) : FKeyFieldNames;
}

// Batches may nest: only the outermost begin clears the pending mark. For a message with three
// changed rows, FBatch goes 0 to 1, three requests set FPending, and the end brings FBatch back to
// 0 and refreshes once.
void THbDataSetRefreshControler::DataChangeInfoProcessBegin()
{
    if (FBatch++ == 0)
        FPending = false;
}

void THbDataSetRefreshControler::DataChangeInfoProcessEnd()
{
    // The test for FBatch above zero makes an end without a begin harmless; the counter cannot go
    // negative. FPending is cleared before the refresh, so an exception there leaves no old
    // request behind.
    if (FBatch > 0 && --FBatch == 0 && FPending) {
        FPending = false;
        DoRefresh();
    }
}

void THbDataSetRefreshControler::RequestRefresh()
{
    if (FBatch > 0)
        FPending = true;
    else
        DoRefresh();
}

void THbDataSetRefreshControler::DoRefresh()
{
    // A request that arrives while the controller is disabled or the data set closed is dropped
    // here, not remembered.
    if (!Enabled() || !FDataSet || !FDataSet->Active())
        return;
    TDataSet* ds = FDataSet;
    // a row being edited is the user's work: never thrown away by a refresh;
    // the refresh waits until the row is posted or cancelled
    if (DataSetIsEditing(ds)) {
        KeepPendingUntilEditEnds();
        return;
    }
    QString keys = KeyNames();
    auto* s = new THbDataSetStoreCurrRec;
    // This reference keeps the store alive through the calls made on the bare pointer and releases
    // it on every way out, exceptions included.
    IPtr<IHbDataSetCurrRecStore> keep(s);
    s->SetDataSet(ds);
    if (!keys.isEmpty())
        s->SaveCurRec(mtName, keys);
    // Keeps attached controls from following the jumps of the refresh and the search for the old
    // row. Each path out, also the throwing one, must enable them again.
    ds->DisableControls();
    try {
        ds->Refresh();
        // The row that was current is looked up again by its saved key; if it is gone, the first
        // row becomes current. Without key names the cursor stays where Refresh left it.
        if (!keys.isEmpty() && !s->RestoreCurRec(true))
            ds->First();
    } catch (...) {
        ds->EnableControls();
        throw;
    }
    ds->EnableControls();
    // Reached only by a refresh that completed. The callback runs after the controls are enabled,
    // so it sees the data set in its normal state.
    ++FRefreshCount;
    if (DataSetRefreshedProcess())
        DataSetRefreshedProcess()->Execute(ds, ds->RecordCount());
}

void THbDataSetRefreshControler::RefreshAll() { RequestRefresh(); }

// The kind makes no difference here and no single row is read: the whole data set is refreshed, or
// marked for it inside a batch.
void THbDataSetRefreshControler::RefreshCurrentRecord(THbDataChangeKind) { RequestRefresh(); }

void THbDataSetRefreshControler::RefreshRecordById(const Variant& id, THbDataChangeKind kind)
{
    if (!Enabled() || !FDataSet || !FDataSet->Active())
        return;
    // a row being edited is the user's work: looking rows up would post it;
    // the data set is read again once the row is posted or cancelled
    if (DataSetIsEditing(FDataSet)) {
        KeepPendingUntilEditEnds();
        return;
    }
    // An added row is not expected among the rows already loaded, and an unknown kind might be an
    // addition, so neither is looked up first.
    if (kind == dckAdd || kind == dckUnknown) {
        RequestRefresh();
        return;
    }
    // a changed or deleted row matters only when this data set shows it
    QString keys = KeyNames();
    // Without key fields there is no way to tell whether the row is shown, so it is taken as
    // shown.
    if (keys.isEmpty()) {
        RequestRefresh();
        return;
    }
    TDataSet* ds = FDataSet;
    // Locate moves the cursor, so the position is put back before the refresh. DoRefresh would
    // otherwise save the changed row, not the user's, as the one to return to.
    TBookmark b = ds->Bookmark();
    ds->DisableControls();
    bool shown = false;
    try {
        shown = ds->Locate(keys, id);
        if (ds->BookmarkValid(b))
            ds->GotoBookmark(b);
    } catch (...) {
        ds->EnableControls();
        throw;
    }
    ds->EnableControls();
    // For a changed row with id 7 and key field ID, the refresh is requested only if Locate found
    // ID 7; otherwise the data set is left alone.
    if (shown)
        RequestRefresh();
}

void THbDataSetRefreshControler::AssignTo(TPersistent* dest) const
{
    // There is no return after the copy on purpose: the base call that follows still has to copy
    // the enabled flag.
    if (auto* d = dynamic_cast<THbDataSetRefreshControler*>(dest))
        d->FKeyFieldNames = FKeyFieldNames;
    THbCustomDataSetRefreshControler::AssignTo(dest);
}

// ---------------------------------------------------------------- recogniser

THbDataChangeRecordInfoRecognizer::THbDataChangeRecordInfoRecognizer(const QString& dataName, THbDataChangeKinds kinds,
                                                                     THbDataChangeProcesses processes,
                                                                     bool setHandledForSupported)
    : FKinds(kinds), FProcesses(processes), FSetHandledForSupported(setHandledForSupported)
{
    // Goes through the setter so that the upper-case form is filled too.
    SetDataName(dataName);
}

THbDataChangeRecordInfoRecognizer::THbDataChangeRecordInfoRecognizer(const QString& dataName,
                                                                     THbDataChangeProcesses processes,
                                                                     bool setHandledForSupported)
    : THbDataChangeRecordInfoRecognizer(dataName, AllKinds(), processes, setHandledForSupported)
{
}

// SupportsDataChange compares with the upper-case form only, so a name stored without this setter
// would not be matched.
void THbDataChangeRecordInfoRecognizer::SetDataName(const QString& v)
{
    FDataName = v;
    FDataNameUpper = UpperName(v);
}

// Name, kind and process must all match. The handled flag is only ever raised here, never lowered,
// so the caller has to set it to false before each record.
bool THbDataChangeRecordInfoRecognizer::SupportsDataChange(IInterface* changeDataInfo, bool& handled)
{
    IPtr<IHbDataChangeRecordInfo> info;
    if (!Supports<IHbDataChangeRecordInfo>(changeDataInfo, &info))
        return false;
    if (UpperName(info->GetDataName()) != FDataNameUpper || !FKinds.Contains(info->GetKind()) ||
        !FProcesses.Contains(info->GetProcess()))
        return false;
    if (FSetHandledForSupported)
        handled = true;
    return true;
}

void THbDataChangeRecordInfoRecognizer::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<THbDataChangeRecordInfoRecognizer*>(dest)) {
        // The setter also rebuilds the upper-case name of the destination.
        d->SetDataName(FDataName);
        d->FKinds = FKinds;
        d->FProcesses = FProcesses;
        d->FSetHandledForSupported = FSetHandledForSupported;
        return;
    }
    THbDataChangeInfoRecognizer::AssignTo(dest);
}

// ---------------------------------------------------------------- processors

void THbDataChangeRecordIdProcessor::Execute(IInterface* changeDataInfo, THbCustomDataSetRefreshControler* controler)
{
    // Checked before the controller, so a record of the wrong type throws even when there is
    // nothing to refresh.
    IPtr<IHbDataChangeRecordInfo> info = RequireRecordInfo(changeDataInfo);
    if (controler)
        controler->RefreshRecordById(info->GetId(), info->GetKind());
}

void THbDataChangeRecordIdProcessor::AssignTo(TPersistent* dest) const
{
    // There are no settings to copy, so the same type needs nothing more; other types go to the
    // base class.
    if (dynamic_cast<THbDataChangeRecordIdProcessor*>(dest))
        return;
    THbDataChangeInfoProcessor::AssignTo(dest);
}

void THbDataChangeFindSingleIdProcessor::Execute(IInterface* changeDataInfo, THbCustomDataSetRefreshControler* controler)
{
    IPtr<IHbDataChangeRecordInfo> info = RequireRecordInfo(changeDataInfo);
    if (!controler)
        return;
    TDataSet* ds = controler->RefreshDataSet();
    // The cursor stays on the row found, which makes the changed row the current record that
    // RefreshCurrentRecord refers to. When the id is not found, nothing is refreshed.
    if (ds && ds->Active() && ds->Locate(FIdFieldName, info->GetId()))
        controler->RefreshCurrentRecord(info->GetKind());
}

void THbDataChangeFindSingleIdProcessor::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<THbDataChangeFindSingleIdProcessor*>(dest)) {
        d->FIdFieldName = FIdFieldName;
        return;
    }
    THbDataChangeInfoProcessor::AssignTo(dest);
}

void THbDataChangeFindAllIdProcessor::Execute(IInterface* changeDataInfo, THbCustomDataSetRefreshControler* controler)
{
    IPtr<IHbDataChangeRecordInfo> info = RequireRecordInfo(changeDataInfo);
    if (!controler)
        return;
    TDataSet* ds = controler->RefreshDataSet();
    if (!ds || !ds->Active())
        return;
    Variant id = info->GetId();
    THbDataChangeKind kind = info->GetKind();
    // Fetched once before the loop: the field follows the cursor, so its value is that of the row
    // being visited.
    TField* field = ds->FieldByName(FIdFieldName);
    for (const TDataSetItem& row : DataSetRows(ds)) {
        (void)row;
        // Several rows may carry the same id, as with a foreign key, so the walk goes on after a
        // match. While the service's batch is open, THbDataSetRefreshControler only notes each
        // request, so the rows are not read again under this loop.
        if (VarSameValue(field->Value(), id))
            controler->RefreshCurrentRecord(kind);
    }
}

void THbDataChangeFindAllIdProcessor::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<THbDataChangeFindAllIdProcessor*>(dest)) {
        d->FIdFieldName = FIdFieldName;
        return;
    }
    THbDataChangeInfoProcessor::AssignTo(dest);
}

// Counts the non-empty names between semicolons: "A;B" and "A;;B" both give 2, and a blank text
// gives 0.
int THbDataChangeDetailProcessor::DetailFieldCount() const
{
    if (FDetailFields.trimmed().isEmpty())
        return 0;
    return int(FDetailFields.split(QLatin1Char(';'), Qt::SkipEmptyParts).size());
}

// An array id starts with the master's values, one per detail field, and the detail's own id
// follows. With id [5, 12, 3] and fields "A;B" the master is [5, 12]; with "A" alone it is the
// plain value 5. Returns false, leaving id untouched, when the id is not an array or no detail
// part would remain.
bool THbDataChangeDetailProcessor::PrepareMasterId(Variant& id) const
{
    Variant v = FChangeData ? FChangeData->GetId() : Variant();
    if (!v.IsArray())
        return false;
    const VariantArray& a = v.ToArray();
    int n = DetailFieldCount();
    if (n == 0) {
        // No detail fields means there is no master to check; FindMaster takes Null as a yes.
        id = Variant::Null();
        return true;
    }
    if (n >= a.size())
        return false;
    // A single value is handed over bare rather than as an array of one, to suit a Locate on one
    // field.
    if (n == 1) {
        id = a[0];
        return true;
    }
    id = Variant(VariantArray(a.begin(), a.begin() + n));
    return true;
}

// The counterpart of PrepareMasterId: skips the first n values and returns the rest. From [5, 12,
// 3], two detail fields leave the plain value 3 and one leaves [12, 3]. An id that is not an array
// is the detail id as it stands.
bool THbDataChangeDetailProcessor::PrepareDetailId(Variant& id) const
{
    Variant v = FChangeData ? FChangeData->GetId() : Variant();
    if (!v.IsArray()) {
        id = v;
        return true;
    }
    const VariantArray& a = v.ToArray();
    int n = DetailFieldCount();
    int r = int(a.size()) - n;
    // The master fields use up the whole array, so no detail id is left.
    if (r <= 0)
        return false;
    if (r == 1) {
        id = a.last();
        return true;
    }
    id = Variant(VariantArray(a.begin() + n, a.end()));
    return true;
}

// Tells whether the data set holds a row with the master's values, that is, whether a changed
// detail belongs to what is shown. The search is hidden from the controls and the cursor is put
// back afterwards. A missing or closed data set counts as not found.
bool THbDataChangeDetailOneDataSetProcessor::FindMaster() const
{
    Variant master;
    if (!PrepareMasterId(master))
        return false;
    if (master.IsNull())
        return true;
    TDataSet* ds = FRefreshControler ? FRefreshControler->RefreshDataSet() : nullptr;
    if (!ds)
        return false;
    bool found = false;
    TBookmark b = ds->Bookmark();
    ds->DisableControls();
    try {
        if (ds->Active())
            found = ds->Locate(FDetailFields, master);
        if (ds->BookmarkValid(b))
            ds->GotoBookmark(b);
    } catch (...) {
        ds->EnableControls();
        throw;
    }
    ds->EnableControls();
    return found;
}

THbDataChangeDetailRecordIdProcessor::~THbDataChangeDetailRecordIdProcessor() { delete FDetailProcessor; }

void THbDataChangeDetailRecordIdProcessor::Execute(IInterface* changeDataInfo,
                                                   THbCustomDataSetRefreshControler* controler)
{
    IPtr<IHbDataChangeRecordInfo> info = RequireRecordInfo(changeDataInfo);
    if (!FDetailProcessor)
        FDetailProcessor = new THbDataChangeDetailOneDataSetProcessor;
    // Prepare must come before FindMaster and PrepareDetailId, which split the id of the change
    // data using these fields.
    FDetailProcessor->Prepare(info, FDetailFields);
    // Set even when the controller is null, so the reused helper does not keep the controller of
    // an earlier call.
    FDetailProcessor->SetRefreshControler(controler);
    if (!controler)
        return;
    Variant id = info->GetId();
    // A plain id carries no master values to check, so it goes straight to the controller.
    if (!id.IsArray()) {
        controler->RefreshRecordById(id, info->GetKind());
        return;
    }
    Variant detail;
    // The refresh is asked for with the detail part only: for [5, 12] with one detail field,
    // master 5 must be in the data set, and the controller then looks for 12.
    if (FDetailProcessor->FindMaster() && FDetailProcessor->PrepareDetailId(detail))
        controler->RefreshRecordById(detail, info->GetKind());
}

void THbDataChangeDetailRecordIdProcessor::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<THbDataChangeDetailRecordIdProcessor*>(dest)) {
        // The helper is not copied; the destination makes its own on first need.
        d->FDetailFields = FDetailFields;
        return;
    }
    THbDataChangeInfoProcessor::AssignTo(dest);
}

// ---------------------------------------------------------------- processing list

bool THbDataChangeInfoItem::SupportsDataChange(IInterface* changeDataInfo, bool& handled)
{
    // An item lacking either half never matches, so DataChangeProcess can call the processor of a
    // matching item without a null test.
    if (!FActive || !FRecognizer.Object() || !FProcessor.Object())
        return false;
    return FRecognizer.Object()->SupportsDataChange(changeDataInfo, handled);
}

void THbDataChangeInfoItem::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<THbDataChangeInfoItem*>(dest)) {
        d->FActive = FActive;
        d->FDescription = FDescription;
        d->FProcessor.SetObject(FProcessor.Object());
        d->FRecognizer.SetObject(FRecognizer.Object());
        return;
    }
    TCollectionItem::AssignTo(dest);
}

THbDataChangeInfoItem* THbDataChangeInfoColl::Add(THbDataChangeInfoProcessor* processor,
                                                  THbDataChangeInfoRecognizer* recognizer)
{
    THbDataChangeInfoItem* item = Add();
    item->SetProcessorRef(processor);
    item->SetRecognizerRef(recognizer);
    return item;
}

// Shorthand for the common rule: all kinds of change to one table, from the default processes.
// Matching records are marked as handled, so items later in the list do not see them.
THbDataChangeInfoItem* THbDataChangeInfoColl::Add(THbDataChangeInfoProcessor* processor, const QString& tableName)
{
    return Add(processor, new THbDataChangeRecordInfoRecognizer(tableName, THbDataChangeRecordInfoRecognizer::AllKinds(),
                                                                THbDataChangeRecordInfoRecognizer::DefaultProcesses(),
                                                                true));
}

THbDataChangeProcessor::THbDataChangeProcessor() : FDataChangeInfo(new THbDataChangeInfoColl(this)) {}

THbDataChangeProcessor::~THbDataChangeProcessor()
{
    // The queued entries refer to processors taken from the items, so they are dropped before the
    // item list is deleted.
    FDataChanges.clear();
    delete FDataChangeInfo;
}

// Works in two passes: first it pairs records with processors, in message order and then item
// order, and only then runs them. Thus no processor has run before all records are matched.
void THbDataChangeProcessor::DataChangeProcess(IInterface* changeData)
{
    IPtr<IHbDataChangeInfoMessage> message = CustomDataSupports<IHbDataChangeInfoMessage>(changeData, true);
    FDataChanges.clear();
    for (int i = 0; i < message->GetCount(); ++i) {
        IPtr<IInterface> record = message->GetItem(i);
        bool handled = false;
        for (int k = 0; k < FDataChangeInfo->Count(); ++k) {
            THbDataChangeInfoItem* item = FDataChangeInfo->GetItems(k);
            // One record can be queued for several processors. If items A, B and C all match but
            // only B sets handled, A and B are queued and C is never asked.
            if (item->SupportsDataChange(record.get(), handled))
                FDataChanges.append({record, item->Processor()});
            if (handled)
                break;
        }
    }
    // Runs from a copy, because a processor that leads back into this method would clear and
    // refill FDataChanges during the loop.
    const QList<THbDataChangeProcessInfo> work = FDataChanges;
    for (const THbDataChangeProcessInfo& p : work)
        p.FProcessor->Execute(p.FChangeData.get(), FDataSetControler);
}

void THbDataChangeProcessor::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<THbDataChangeProcessor*>(dest)) {
        d->FDataChangeInfo->Assign(FDataChangeInfo);
        return;
    }
    THbPersistent::AssignTo(dest);
}

// ---------------------------------------------------------------- services

THbDataSetRefreshService::THbDataSetRefreshService() : FEnableCounter(new THbLockCounter)
{
    RemoveReferenceCount();
}

THbDataSetRefreshService::~THbDataSetRefreshService() = default;

void THbDataSetRefreshService::Disable() { FEnableCounter->Disable(); }

void THbDataSetRefreshService::Enable() { FEnableCounter->Enable(); }

void THbDataSetRefreshService::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<THbDataSetRefreshService*>(dest)) {
        // Only the active flag is copied; the enable counter belongs to each service.
        d->SetActive(FActive);
        return;
    }
    THbInterfacedPersistent::AssignTo(dest);
}

THbCustomDataSetRefreshServiceStandard::THbCustomDataSetRefreshServiceStandard()
    : FDataChangeProcessor(new THbDataChangeProcessor)
{
}

THbCustomDataSetRefreshServiceStandard::~THbCustomDataSetRefreshServiceStandard()
{
    // The order matters: first no more messages may arrive, then the processor gives up its
    // pointer to the controller, and only then is the controller deleted.
    Unlink();
    FDataChangeProcessor->SetDataSetControler(nullptr);
    delete FControler.Extract();
    delete FDataChangeProcessor;
}

void THbCustomDataSetRefreshServiceStandard::Unlink()
{
    if (!FListening)
        return;
    // Cleared first, so a second call does nothing. If the notifier is already gone, there is
    // nothing to leave.
    FListening = false;
    if (IPtr<IHbDataSetRefreshNotifier> n = NotifierHolder())
        n->RefreshListenerRemove(this);
}

void THbCustomDataSetRefreshServiceStandard::NotifierListenerAdd()
{
    IPtr<IHbObserverNotifier> n;
    if (Supports<IHbObserverNotifier>(GlobalRefreshNotifier(), &n)) {
        n->ListenerAdd(this);
        // Set only after a real registration, so that removal is tried only when there is
        // something to undo.
        FListening = true;
    }
}

void THbCustomDataSetRefreshServiceStandard::NotifierListenerRemove()
{
    IPtr<IHbObserverNotifier> n;
    if (FListening && Supports<IHbObserverNotifier>(GlobalRefreshNotifier(), &n))
        n->ListenerRemove(this);
    FListening = false;
}

// The service listens only while it has a data set. Leaving before joining keeps it from being
// registered twice when one data set replaces another, and the controller has the new data set
// before messages for it can arrive.
void THbCustomDataSetRefreshServiceStandard::SetDataSet(TDataSet* value)
{
    if (FDataSet)
        NotifierListenerRemove();
    FDataSet = value;
    if (Controler())
        Controler()->SetRefreshDataSet(value);
    if (value)
        NotifierListenerAdd();
}

// Brings a controller that was just set in line with the service: its enabled state and data set
// come from here, whatever it had before. A null controller also clears the processor's pointer.
void THbCustomDataSetRefreshServiceStandard::ControlerTaken()
{
    THbCustomDataSetRefreshControler* c = Controler();
    FDataChangeProcessor->SetDataSetControler(c);
    if (c) {
        c->SetEnabled(Enabled());
        c->SetRefreshDataSet(FDataSet);
    }
}

template <class F>
void THbCustomDataSetRefreshServiceStandard::ChangeControler(F change)
{
    // the processor never keeps a controller that is about to go
    FDataChangeProcessor->SetDataSetControler(nullptr);
    try {
        change();
    } catch (...) {
        // After a failure the processor gets back whatever controller FControler holds now, so it
        // is not left without one.
        FDataChangeProcessor->SetDataSetControler(Controler());
        throw;
    }
    ControlerTaken();
}

void THbCustomDataSetRefreshServiceStandard::SetControlerClassName(const QString& v)
{
    // An unchanged class name, or an empty one when there is no class, leaves the present
    // controller and its settings alone.
    if (v.isEmpty() ? !FControler.Class() : (FControler.Class() && FControler.ClassName() == v))
        return;
    ChangeControler([&] { FControler.SetClassName(v); });
}

void THbCustomDataSetRefreshServiceStandard::SetControlerClass(TClass v)
{
    if (v == FControler.Class())
        return;
    ChangeControler([&] { FControler.SetClass(v); });
}

void THbCustomDataSetRefreshServiceStandard::SetControler(const THbCustomDataSetRefreshControler* v)
{
    ChangeControler([&] { FControler.SetObject(v); });
}

void THbCustomDataSetRefreshServiceStandard::SetControlerRef(THbCustomDataSetRefreshControler* v)
{
    ChangeControler([&] { FControler.SetRef(v); });
}

// Messages are ignored while the service is inactive or has no open data set. Disable is not
// tested here: THbDataSetRefreshControler checks its own enabled flag before refreshing.
void THbCustomDataSetRefreshServiceStandard::ObserverNotification(TObject*, const QString& message, IInterface* data)
{
    if (!FActive || message.toUpper() != HB_DATA_CHANGED)
        return;
    THbCustomDataSetRefreshControler* c = Controler();
    if (!c || !c->GetRefreshDataSet() || !c->GetRefreshDataSet()->Active())
        return;
    c->DataChangeInfoProcessBegin();
    try {
        FDataChangeProcessor->SetDataSetControler(c);
        FDataChangeProcessor->DataChangeProcess(data);
    } catch (...) {
        // The batch must be closed on failure too, or its counter would stay above zero and later
        // requests would only be marked, never carried out. Requests made before the failure still
        // get their refresh.
        c->DataChangeInfoProcessEnd();
        throw;
    }
    c->DataChangeInfoProcessEnd();
}

void THbCustomDataSetRefreshServiceStandard::Disable()
{
    THbDataSetRefreshService::Disable();
    if (Controler())
        Controler()->SetEnabled(false);
}

void THbCustomDataSetRefreshServiceStandard::Enable()
{
    // The controller is switched on only by the call that turns Enabled() from false to true, so
    // an Enable that still leaves the service disabled does not reach it.
    bool wasDisabled = !Enabled();
    THbDataSetRefreshService::Enable();
    if (wasDisabled && Enabled() && Controler())
        Controler()->SetEnabled(true);
}

void THbCustomDataSetRefreshServiceStandard::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<THbCustomDataSetRefreshServiceStandard*>(dest)) {
        // The base copies the active flag, then the controller and the processing rules follow.
        // The data set is not copied, so the destination keeps its own and its listening state.
        THbDataSetRefreshService::AssignTo(dest);
        d->SetControler(Controler());
        d->FDataChangeProcessor->Assign(FDataChangeProcessor);
        return;
    }
    THbDataSetRefreshService::AssignTo(dest);
}

// ---------------------------------------------------------------- registration

void RegisterHbDataSetRefreshTypes()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterEnumType<THbDataChangeKind>(QStringLiteral("THbDataChangeKind"),
                                        {QStringLiteral("dckUnknown"), QStringLiteral("dckAdd"),
                                         QStringLiteral("dckChange"), QStringLiteral("dckDelete")});
    RegisterEnumType<THbDataChangeProcess>(QStringLiteral("THbDataChangeProcess"),
                                           {QStringLiteral("dcpUnknown"), QStringLiteral("dcpOwn"),
                                            QStringLiteral("dcpOther"), QStringLiteral("dcpLocal")});
    // The defaults use the same AllKinds and DefaultProcesses as the table-name form of Add, so
    // both stay in step when those change. Sets are given as their bit mask.
    ClassRegistrar<THbDataChangeRecordInfoRecognizer>()
        .Property<QString>(QStringLiteral("DataName"), &THbDataChangeRecordInfoRecognizer::DataName,
                           &THbDataChangeRecordInfoRecognizer::SetDataName)
        .Property<THbDataChangeKinds>(QStringLiteral("Kinds"), &THbDataChangeRecordInfoRecognizer::Kinds,
                                      &THbDataChangeRecordInfoRecognizer::SetKinds)
        .Default(Variant::FromInteger(int64_t(THbDataChangeRecordInfoRecognizer::AllKinds().Mask()), varInt64))
        .Property<THbDataChangeProcesses>(QStringLiteral("Processes"), &THbDataChangeRecordInfoRecognizer::Processes,
                                          &THbDataChangeRecordInfoRecognizer::SetProcesses)
        .Default(Variant::FromInteger(int64_t(THbDataChangeRecordInfoRecognizer::DefaultProcesses().Mask()), varInt64))
        .Property<bool>(QStringLiteral("SetHandledForSupported"),
                        &THbDataChangeRecordInfoRecognizer::SetHandledForSupported,
                        &THbDataChangeRecordInfoRecognizer::SetSetHandledForSupported)
        .Default(Variant(true));
    ClassRegistrar<THbDataChangeRecordIdProcessor>();
    ClassRegistrar<THbDataChangeFindSingleIdProcessor>().Property<QString>(
        QStringLiteral("IdFieldName"), &THbDataChangeFindSingleIdProcessor::IdFieldName,
        &THbDataChangeFindSingleIdProcessor::SetIdFieldName);
    ClassRegistrar<THbDataChangeFindAllIdProcessor>().Property<QString>(
        QStringLiteral("IdFieldName"), &THbDataChangeFindAllIdProcessor::IdFieldName,
        &THbDataChangeFindAllIdProcessor::SetIdFieldName);
    ClassRegistrar<THbDataChangeDetailRecordIdProcessor>().Property<QString>(
        QStringLiteral("DetailFields"), &THbDataChangeDetailRecordIdProcessor::DetailFields,
        &THbDataChangeDetailRecordIdProcessor::SetDetailFields);
    ClassRegistrar<THbDataChangeInfoItem>(false)
        .Property<bool>(QStringLiteral("Active"), &THbDataChangeInfoItem::Active, &THbDataChangeInfoItem::SetActive)
        .Default(Variant(true))
        .Property<QString>(QStringLiteral("Description"), &THbDataChangeInfoItem::Description,
                           &THbDataChangeInfoItem::SetDescription)
        .Property<QString>(QStringLiteral("ProcessorClassName"), &THbDataChangeInfoItem::ProcessorClassName,
                           &THbDataChangeInfoItem::SetProcessorClassName)
        .Property<THbDataChangeInfoProcessor*>(QStringLiteral("Processor"), &THbDataChangeInfoItem::Processor,
                                               &THbDataChangeInfoItem::SetProcessor)
        .Property<QString>(QStringLiteral("RecognizerClassName"), &THbDataChangeInfoItem::RecognizerClassName,
                           &THbDataChangeInfoItem::SetRecognizerClassName)
        .Property<THbDataChangeInfoRecognizer*>(QStringLiteral("Recognizer"), &THbDataChangeInfoItem::Recognizer,
                                                &THbDataChangeInfoItem::SetRecognizer);
    ClassRegistrar<THbDataChangeProcessor>(false).Property<THbDataChangeInfoColl*>(
        QStringLiteral("DataChangeInfo"), &THbDataChangeProcessor::DataChangeInfo,
        &THbDataChangeProcessor::SetDataChangeInfo);
    ClassRegistrar<THbDataSetRefreshControler>().Property<QString>(
        QStringLiteral("KeyFieldNames"), &THbDataSetRefreshControler::KeyFieldNames,
        &THbDataSetRefreshControler::SetKeyFieldNames);
    ClassRegistrar<THbDataSetRefreshServiceStandard>()
        .Property<bool>(QStringLiteral("Active"), &THbDataSetRefreshService::Active, &THbDataSetRefreshService::SetActive)
        .Default(Variant(true))
        .Property<QString>(QStringLiteral("ControlerClassName"), &THbDataSetRefreshServiceStandard::ControlerClassName,
                           &THbDataSetRefreshServiceStandard::SetControlerClassName)
        .Property<THbCustomDataSetRefreshControler*>(QStringLiteral("Controler"),
                                                     &THbDataSetRefreshServiceStandard::Controler,
                                                     &THbDataSetRefreshServiceStandard::SetControler)
        .Property<THbDataChangeProcessor*>(QStringLiteral("DataChangeProcessor"),
                                           &THbDataSetRefreshServiceStandard::DataChangeProcessor,
                                           &THbDataSetRefreshServiceStandard::SetDataChangeProcessor);
    ClassRegistrar<THbDataSetRefreshServiceNull>();

    // Each list is registered before the classes that go into it. A list added here also needs its
    // id in UnregisterHbDataSetRefreshTypes.
    RegisterClassList(HB_DATASET_REFRESH_CHANGE_RECOGNIZE_ID);
    RegisterSelectedClass(HB_DATASET_REFRESH_CHANGE_RECOGNIZE_ID, THbDataChangeRecordInfoRecognizer::StaticClass(),
                          QStringLiteral("Zmiana danych rekordu"));
    RegisterClassList(HB_DATASET_REFRESH_CHANGE_PROCESS_ID);
    RegisterSelectedClass(HB_DATASET_REFRESH_CHANGE_PROCESS_ID, THbDataChangeRecordIdProcessor::StaticClass());
    RegisterSelectedClass(HB_DATASET_REFRESH_CHANGE_PROCESS_ID, THbDataChangeDetailRecordIdProcessor::StaticClass());
    RegisterSelectedClass(HB_DATASET_REFRESH_CHANGE_PROCESS_ID, THbDataChangeFindSingleIdProcessor::StaticClass());
    RegisterSelectedClass(HB_DATASET_REFRESH_CHANGE_PROCESS_ID, THbDataChangeFindAllIdProcessor::StaticClass());
    RegisterClassList(HB_DATASET_REFRESH_CONTROLER_ID);
    RegisterSelectedClass(HB_DATASET_REFRESH_CONTROLER_ID, THbDataSetRefreshControler::StaticClass(),
                          QStringLiteral("Odświeżanie zbioru danych"));
    RegisterClassList(HB_DATASET_REFRESH_SERVICE_ID);
    RegisterSelectedClass(HB_DATASET_REFRESH_SERVICE_ID, THbDataSetRefreshServiceStandard::StaticClass(),
                          QStringLiteral("Standardowa obsługa odświeżania"));
    RegisterSelectedClass(HB_DATASET_REFRESH_SERVICE_ID, THbDataSetRefreshServiceNull::StaticClass(),
                          QStringLiteral("Brak obsługi"));

    if (!UnitFactories()) {
        auto list = std::make_unique<THbFactoriesList>(true);
        // factories enter the factory manager when they are made
        auto add = [&](THbAbstractFactory* f) { list->Add(f); };
        add(NewObjectFactory<IHbDataChangeRecordInfo, THbDataChangeRecordInfo>());
        add(NewObjectFactory<IHbDataChangeInfoMessage, THbDataChangeInfoMessage>());
        add(new THbSpringFactory<IHbDataSetRefreshNotifier>());
        // Stored only when complete, so a failure while adding leaves no half-filled list behind.
        UnitFactories() = std::move(list);
    }
}

void RegisterHbDataSetRefreshServices(TContainer& container)
{
    if (DesignMode)
        return;
    container.RegisterType<IHbDataChangeRecordInfo, THbDataChangeRecordInfo>().AsTransient();
    container.RegisterType<IHbDataChangeInfoMessage, THbDataChangeInfoMessage>().AsTransient();
    // Resolves to the same shared notifier the services listen to; a separate instance would send
    // messages that none of them hears. The two message types above are transient, so each request
    // gets its own object.
    container.RegisterFactory<IHbDataSetRefreshNotifier>([] { return GlobalRefreshNotifier(); });
}

void UnregisterHbDataSetRefreshTypes()
{
    UnitFactories().reset();
    for (const QString& id : {HB_DATASET_REFRESH_CHANGE_RECOGNIZE_ID, HB_DATASET_REFRESH_CHANGE_PROCESS_ID,
                              HB_DATASET_REFRESH_CONTROLER_ID, HB_DATASET_REFRESH_SERVICE_ID})
        UnregisterClassList(id);
    // Services that outlive this find the holder empty in Unlink and skip the removal.
    NotifierHolder().reset();
}
