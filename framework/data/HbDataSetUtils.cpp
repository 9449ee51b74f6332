/*
 * Implements the data-set functions: moving, selecting, deleting, filling, summarising and copying
 * rows, with a wrapper that restores state and a group that runs several functions in turn. In the
 * base class, Available and Execute first call PrepareCustomData, which hands the custom data
 * entries to the virtual PrepareFromProcessData; CheckAvailable or DoExecute then does the
 * specific part. Execute does not ask Available, and several DoExecute bodies use FDataSet
 * untested, so the caller has to ask first. Row changes are posted one at a time, and a failure
 * cancels only the row being edited and is passed on.
 */
#include "framework/data/HbDataSetUtils.h"
#include <functional>

namespace {

// Tells its owner object when a watched component is freed.
class THbRefWatch : public TComponent {
    // Has to be a component because free notifications arrive through TComponent::Notification,
    // which the function and options objects below do not receive themselves.
    HB_CLASS(THbRefWatch, TComponent)
public:
    explicit THbRefWatch(std::function<void(TComponent*)> onFree = nullptr) : FOnFree(std::move(onFree)) {}
    void Watch(TComponent* oldValue, TComponent* newValue)
    {
        // When both arguments are the same object the removal is skipped, so the target stays
        // watched. A null on either side skips that side, which covers the first assignment and a
        // later clearing.
        if (oldValue && oldValue != newValue)
            RemoveFreeNotification(oldValue);
        if (newValue)
            FreeNotification(newValue);
    }

protected:
    void Notification(TComponent* component, TOperation operation) override
    {
        TComponent::Notification(component, operation);
        // Without a callback the watch ignores the event. The callback gets the component that is
        // going away and has to decide for itself whether that is its target.
        if (operation == opRemove && FOnFree)
            FOnFree(component);
    }

private:
    std::function<void(TComponent*)> FOnFree;
};

// A watch that clears `ref` (a member of the watch's owner) when what it
// points to is freed.
template <class T>
TComponent* NewRefWatch(T*& ref)
{
    // Captures the member itself, not its present value, so the watch always compares with the
    // current target and leaves a newer one alone. The member must stay at the same address and
    // outlive the watch; the owners below therefore delete their watch in the destructor.
    return new THbRefWatch([&ref](TComponent* c) {
        if (c == ref)
            ref = nullptr;
    });
}

// Points `ref` at value and moves the watch from the old target to it.
template <class T>
void SetWatchedRef(TComponent* watch, T*& ref, T* value)
{
    // Watch needs the old target as well as the new one, so it runs while `ref` still holds the
    // old pointer. Assigning first would leave the old target's notification in place.
    static_cast<THbRefWatch*>(watch)->Watch(ref, value);
    ref = value;
}

// Compares with empty values treated separately: two empty values are the same, and an empty one
// differs from any other, so 0 and empty do not match. The variant comparison is reached only when
// both hold a value.
bool SameValue(const Variant& a, const Variant& b)
{
    if (a.IsClear() || b.IsClear())
        return a.IsClear() && b.IsClear();
    return a == b;
}

template <class T>
T* SupportsIn(IInterface* data, IPtr<T>& out)
{
    return Supports<T>(data, &out) ? out.get() : nullptr;
}

} // namespace

IPtr<IHbProcessDataDataSet> CreateProcessDataDataSet(TDataSet* dataSet)
{
    return IPtr<IHbProcessDataDataSet>(new THbProcessDataDataSet(dataSet));
}

// ---------------------------------------------------------------- base functions

THbCustomDataSetFunction::THbCustomDataSetFunction()
    : FWatch(NewRefWatch(FDataSet))
{
}

THbCustomDataSetFunction::~THbCustomDataSetFunction() { delete FWatch; }

void THbCustomDataSetFunction::SetDataSet(TDataSet* value)
{
    SetWatchedRef(FWatch, FDataSet, value);
}

// Options are copied only from an object of exactly the same class, because CopyOptionsTo of the
// source decides what to copy. Assigning from an ancestor, a descendant or null does no more than
// the base Assign.
void THbCustomDataSetFunction::Assign(const TPersistent* source)
{
    THbPersistentProcess::Assign(source);
    if (source && source != this && source->ClassType() == ClassType())
        static_cast<const THbCustomDataSetFunction*>(source)->CopyOptionsTo(this);
}

// The cast chooses the interface base through which the object is turned into an IInterface
// pointer. Overrides store a richer object when the function needs rows, a source or a
// destination.
void THbCustomDataSetFunction::CreateCustomData() { FCustomData = IPtr<IInterface>(static_cast<IHbProcessDataDataSet*>(new THbProcessDataDataSet)); }

// An entry without the interface leaves the present data set alone, whereas a matching entry that
// holds null clears it.
void THbCustomDataSetFunction::PrepareFromProcessData(IInterface* data)
{
    IPtr<IHbProcessDataDataSet> d;
    if (Supports<IHbProcessDataDataSet>(data, &d))
        SetDataSet(d->GetDataSet());
}

// Accepts either one data object or a list of them. Each goes to the virtual
// PrepareFromProcessData, so a descendant picks out the entries it knows. With no custom data at
// all, the fields keep what an earlier call or SetDataSet gave them.
void THbCustomDataSetFunction::PrepareCustomData()
{
    IPtr<IInterface> data = GetCustomData();
    if (!data)
        return;
    IPtr<IHbProcessDataList> list;
    if (Supports<IHbProcessDataList>(data, &list)) {
        const TInterfaceList items = list->GetList();
        for (const IPtr<IInterface>& item : items)
            PrepareFromProcessData(item.get());
    } else {
        PrepareFromProcessData(data.get());
    }
}

// The first answer is only whether a data set is known. CheckAvailable may then change it through
// the reference, so an override has to look at the incoming value before it uses FDataSet.
bool THbCustomDataSetFunction::Available()
{
    PrepareCustomData();
    bool available = FDataSet != nullptr;
    CheckAvailable(available);
    return available;
}

void THbCustomDataSetFunction::Execute()
{
    PrepareCustomData();
    IPtr<IHbProcessResult> result;
    // Success is recorded before the work starts, so DoExecute can overwrite it with false.
    // Setting it afterwards would wipe out that answer, which THbDataSetFunctionGroup uses to
    // decide whether to go on.
    if (Supports<IHbProcessResult>(GetCustomData(), &result))
        result->SetResult(true);
    DoExecute();
}

void THbCustomDataSetRowsFunction::CreateCustomData()
{
    FCustomData = IPtr<IInterface>(static_cast<IHbProcessDataDataSetRowsList*>(new THbProcessDataDataSetRowsList));
}

void THbCustomDataSetRowsFunction::PrepareFromProcessData(IInterface* data)
{
    // The base handles a plain data-set entry first; a rows entry then supplies both the data set
    // and the marks, so for an object offering both interfaces the rows entry decides.
    THbCustomDataSetFunction::PrepareFromProcessData(data);
    IPtr<IHbProcessDataDataSetRowsList> rows;
    if (Supports<IHbProcessDataDataSetRowsList>(data, &rows)) {
        SetDataSet(rows->GetDataSet());
        FDataList = rows->GetDataList();
    }
}

// Between objects of exactly the same class the copy goes through the published properties, so a
// plain member without a registration entry is not carried over here. Options with such members
// copy them in their own AssignTo.
void THbCustomDataSetFunctionOptions::AssignTo(TPersistent* dest) const
{
    if (dest && dest->ClassType() == ClassType()) {
        AssignPublishedProperties(this, dest);
        return;
    }
    THbOwnedInterfacedPersistent::AssignTo(dest);
}

// ---------------------------------------------------------------- move by

THbDataSetFunctionMoveBy::THbDataSetFunctionMoveBy() : FOptions(new THbRecordsMoveByOptions) {}

THbDataSetFunctionMoveBy::~THbDataSetFunctionMoveBy() { delete FOptions; }

// Looks at the edge row in the direction of the move: the first mark going up, the last going
// down, or the current row without marks. The marks therefore have to be in row order.
void THbDataSetFunctionMoveBy::CheckAvailable(bool& available)
{
    if (!available)
        return;
    if (!FDataSet->Active() || FDataSet->IsEmpty()) {
        available = false;
        return;
    }
    // Reaching the edge mark moves the cursor, so the position is saved and the controls are held
    // still during the test; both are put back before returning.
    TBookmark keep = FDataSet->Bookmark();
    FDataSet->DisableControls();
    try {
        bool selection = FDataList && FDataList->GetCount() > 0;
        if (FOptions->MoveUp) {
            if (selection)
                FDataSet->GotoBookmark(FDataList->GetItems(0));
            // Record 1 has nothing above it: a selection that starts there gives 1 > 1, so the
            // move up is refused, while one starting at record 2 is accepted.
            available = FDataSet->RecNo() > 1;
        } else {
            if (selection)
                FDataSet->GotoBookmark(FDataList->GetItems(FDataList->GetCount() - 1));
            available = !FDataSet->Eof();
        }
        if (FDataSet->BookmarkValid(keep))
            FDataSet->GotoBookmark(keep);
    } catch (...) {
        FDataSet->EnableControls();
        throw;
    }
    FDataSet->EnableControls();
}

// Writes value into the current row and returns what was there, which lets the caller pass values
// along a chain of rows. The row is posted at once; on failure the edit is cancelled, so the data
// set is not left in edit mode.
Variant THbDataSetFunctionMoveBy::Swap(const Variant& value, TField* field)
{
    FDataSet->Edit();
    try {
        Variant old = field->Value();
        field->SetValue(value);
        FDataSet->Post();
        return old;
    } catch (...) {
        FDataSet->Cancel();
        throw;
    }
}

// Moves rows by rotating the values of the order field, not the rows. Take order values A=1, B=2,
// C=3 with B and C marked, moving up: v starts as 3 from the last mark and goes into A, which
// returns 1; B takes 1 and returns 2; C takes 2. Sorted by that field the order is now B, C, A.
// Moving down starts from the first mark and works in the opposite direction.
void THbDataSetFunctionMoveBy::DoExecute()
{
    TField* field = FDataSet->FieldByName(FOptions->FieldName);
    const bool up = FOptions->MoveUp;
    const bool selection = FDataList && FDataList->GetCount() > 0;
    Variant v;
    TBookmark current;
    if (selection) {
        const QList<TBookmark> marks = FDataList->ToArray();
        FDataSet->GotoBookmark(up ? marks.last() : marks.first());
        v = field->Value();
        FDataSet->GotoBookmark(up ? marks.first() : marks.last());
    } else {
        current = FDataSet->Bookmark();
        v = field->Value();
    }
    // The record number shows whether the step found a neighbour: at the first or last row it does
    // not change, and the function leaves before anything has been written.
    int recNo = FDataSet->RecNo();
    if (up)
        FDataSet->Prior();
    else
        FDataSet->Next();
    if (FDataSet->RecNo() == recNo)
        return;  // no neighbour
    v = Swap(v, field);
    if (!selection) {
        // The cursor is on the neighbour now. Going back by bookmark completes the exchange: with
        // 1 here and 2 in the neighbour, the neighbour has received 1 and this row receives 2.
        FDataSet->GotoBookmark(current);
        Swap(v, field);
        return;
    }
    QList<TBookmark> marks = FDataList->ToArray();
    // The values have to pass from the row next to the neighbour towards the far end of the
    // selection. For a downward move that is from the last mark to the first.
    if (!up)
        std::reverse(marks.begin(), marks.end());
    for (const TBookmark& b : marks) {
        // A row that no longer exists is left out, and v is carried on to the next mark that is
        // still valid.
        if (!FDataSet->BookmarkValid(b))
            continue;
        FDataSet->GotoBookmark(b);
        v = Swap(v, field);
    }
}

// ---------------------------------------------------------------- selection and deletion

void THbDataSetFunctionSelectAll::DoExecute()
{
    if (FDataList)
        FDataList->SelectAll();
}

void THbDataSetFunctionUnSelectAll::DoExecute()
{
    if (FDataList)
        FDataList->Clear();
}

void THbDataSetFunctionInverSelect::DoExecute()
{
    if (!FDataList)
        return;
    // The walk makes each row the current one in turn, which is what the list's current-row
    // methods act on; the loop variable itself is not needed.
    for (const TDataSetItem& row : DataSetRows(FDataSet)) {
        (void)row;
        FDataList->SetCurrentRowSelected(!FDataList->GetCurrentRowSelected());
    }
}

void THbDataSetFunctionDelete::DoExecute()
{
    // The three states of the row list differ: no list object means every row, an empty list means
    // only the current row, and a list with marks means the marked rows. Passing no list where an
    // empty one was meant would clear the whole data set.
    if (!FDataList) {
        // every row: deleting moves to the next row, so no step of a row walk
        // may follow a deletion (that would skip every second row)
        FDataSet->DisableControls();
        try {
            while (!FDataSet->IsEmpty()) {
                // Going back to the first row on each pass makes the loop independent of where
                // Delete leaves the cursor; it ends when no row is left.
                FDataSet->First();
                FDataSet->Delete();
            }
        } catch (...) {
            FDataSet->EnableControls();
            throw;
        }
        FDataSet->EnableControls();
        return;
    }
    // Works on a copy of the marks, so the loop does not depend on what happens to the list while
    // rows disappear.
    const QList<TBookmark> marks = FDataList->ToArray();
    FDataSet->DisableControls();
    try {
        if (marks.isEmpty()) {
            if (!FDataSet->IsEmpty())
                FDataSet->Delete();
        } else {
            for (const TBookmark& b : marks)
                if (FDataSet->BookmarkValid(b)) {
                    FDataSet->GotoBookmark(b);
                    FDataSet->Delete();
                }
        }
    } catch (...) {
        FDataSet->EnableControls();
        throw;
    }
    FDataSet->EnableControls();
    // The marks now refer to deleted rows and are dropped. After an exception this line is not
    // reached, so the marks remain although some rows may already be gone.
    FDataList->Clear();
}

// ---------------------------------------------------------------- set values

void THbDataSetSetValuesItem::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<THbDataSetSetValuesItem*>(dest)) {
        d->SourceFieldName = SourceFieldName;
        d->Value = Value;
        d->DestFieldName = DestFieldName;
        d->UseValue = UseValue;
        return;
    }
    TCollectionItem::AssignTo(dest);
}

THbDataSetSetValueOptions::THbDataSetSetValueOptions()
    : FWatch(NewRefWatch(FDataSource)),
      FValues(new THbDataSetSetValuesColl(this))
{
}

THbDataSetSetValueOptions::~THbDataSetSetValueOptions()
{
    delete FValues;
    delete FWatch;
}

void THbDataSetSetValueOptions::SetDataSource(TDataSource* v)
{
    SetWatchedRef(FWatch, FDataSource, v);
}

void THbDataSetSetValueOptions::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<THbDataSetSetValueOptions*>(dest)) {
        d->CurrentIfNoneSelected = CurrentIfNoneSelected;
        // Uses the setter instead of copying the pointer, so the target object's own watch follows
        // the data source and clears the reference when it is freed.
        d->SetDataSource(FDataSource);
        d->FValues->Assign(FValues);
        return;
    }
    THbCustomDataSetFunctionOptions::AssignTo(dest);
}

THbDataSetFunctionSetValues::THbDataSetFunctionSetValues() : FOptions(new THbDataSetSetValueOptions) {}

THbDataSetFunctionSetValues::~THbDataSetFunctionSetValues() { delete FOptions; }

void THbDataSetFunctionSetValues::CreateCustomData()
{
    auto* c = new THbInterfaceContainer;
    // The counted reference is taken before the container is filled, so the container already has
    // an owner while entries are added.
    FCustomData = IPtr<IInterface>(static_cast<IHbInterfaceContainer*>(c));
    c->Add(IPtr<IInterface>(static_cast<IHbProcessDataDataSetRowsList*>(new THbProcessDataDataSetRowsList)));
    c->Add(IPtr<IInterface>(static_cast<IHbProcessDataSourceDataSet*>(new THbProcessDataSourceDataSet)));
}

void THbDataSetFunctionSetValues::PrepareFromProcessData(IInterface* data)
{
    IPtr<IHbProcessDataSourceDataSet> source;
    if (Supports<IHbProcessDataSourceDataSet>(data, &source)) {
        FSource = source->GetDataSet();
        // A source entry without a data set falls back to the data source in the options.
        if (!FSource && FOptions->DataSource())
            FSource = FOptions->DataSource()->DataSet();
        // A source entry stops here. If it also offered the general data-set interface, the base
        // class would take the source as the data set to be changed.
        return;
    }
    THbCustomDataSetRowsFunction::PrepareFromProcessData(data);
}

// Fills the listed fields in the selected rows, one Edit and Post per row. If a row fails, its
// edit is cancelled and the loop ends, but rows posted earlier keep their new values.
void THbDataSetFunctionSetValues::DoExecute()
{
    // Covers custom data that has no source entry. A source is needed only when some item has
    // UseValue off, since the copy below reads FSource without a test.
    if (!FSource && FOptions->DataSource())
        FSource = FOptions->DataSource()->DataSet();
    IPtr<IHbDataSetEnumeratorFactory> rows = DataSetSelectedRows(FDataSet, FDataList, FOptions->CurrentIfNoneSelected);
    for (const TDataSetItem& row : rows) {
        (void)row;
        FDataSet->Edit();
        try {
            for (THbDataSetSetValuesItem* item : *FOptions->Values()) {
                TField* dest = FDataSet->FieldByName(item->DestFieldName);
                // Without a fixed value the field is read from the source's current row, which
                // this loop does not move. If that row holds 10, three selected rows all receive
                // 10; if source and target are the same data set, each row copies from itself.
                if (item->UseValue)
                    dest->SetValue(item->Value);
                else
                    dest->SetValue(FSource->FieldByName(item->SourceFieldName)->Value());
            }
            FDataSet->Post();
        } catch (...) {
            FDataSet->Cancel();
            throw;
        }
    }
}

void THbDataSetFunctionSetValues::CopyOptionsTo(THbCustomDataSetFunction* dest) const
{
    if (auto* d = dynamic_cast<THbDataSetFunctionSetValues*>(dest)) {
        d->FOptions->Assign(FOptions);
    }
}

// ---------------------------------------------------------------- read values

Variant THbDataSetReadValuesItem::ValueFinal() const
{
    // The order matters: when rows differ, Value still holds the first row's value, so the result
    // flag has to be tested before Value is looked at.
    if (ValueResult == rvrVariousValues)
        return Variant(ValueVarious);
    if (Value.IsClear())
        return Variant(ValueNull);
    return Value;
}

// Shows the mapping, for example "Name=>Title". One filled side is enough, so "=>Title" is
// possible; only with both names empty is the inherited name used.
QString THbDataSetReadValuesItem::DisplayName() const
{
    if (!SourceFieldName.isEmpty() || !DestFieldName.isEmpty())
        return SourceFieldName + QStringLiteral("=>") + DestFieldName;
    return TCollectionItem::DisplayName();
}

void THbDataSetReadValuesItem::AssignTo(TPersistent* dest) const
{
    // Copies the settings only. Value and ValueResult belong to a run and are set afresh by
    // ValuesInit and ValuesRead.
    if (auto* d = dynamic_cast<THbDataSetReadValuesItem*>(dest)) {
        d->Active = Active;
        d->DestFieldName = DestFieldName;
        d->SourceFieldName = SourceFieldName;
        d->ValueNull = ValueNull;
        d->ValueVarious = ValueVarious;
        return;
    }
    TCollectionItem::AssignTo(dest);
}

// Takes the current row as the reference that later rows are compared with, so it has to run
// before ValuesRead and with the cursor on the first row wanted.
void THbDataSetReadValuesColl::ValuesInit(TDataSet* dataSet)
{
    for (THbDataSetReadValuesItem* item : *this)
        if (item->Active) {
            item->Value = dataSet->FieldByName(item->SourceFieldName)->Value();
            item->ValueResult = rvrInitialized;
        }
}

// Compares the current row with the reference row. Once a difference is found it sticks: for 5, 7,
// 5 the reference is 5, the second row gives "various", and the third is no longer compared, so it
// cannot turn the result back.
void THbDataSetReadValuesColl::ValuesRead(TDataSet* dataSet)
{
    for (THbDataSetReadValuesItem* item : *this)
        if (item->Active && item->ValueResult != rvrVariousValues)
            item->ValueResult = SameValue(dataSet->FieldByName(item->SourceFieldName)->Value(), item->Value)
                                    ? rvrSameValues
                                    : rvrVariousValues;
}

void THbDataSetReadValuesColl::ValuesSet(TDataSet* dataSet)
{
    for (THbDataSetReadValuesItem* item : *this)
        dataSet->FieldByName(item->DestFieldName)->SetValue(item->ValueFinal());
}

THbDataSetReadValuesOptions::THbDataSetReadValuesOptions()
    : FWatch(NewRefWatch(FDestDataSource)),
      FValues(new THbDataSetReadValuesColl(this))
{
}

THbDataSetReadValuesOptions::~THbDataSetReadValuesOptions()
{
    delete FValues;
    delete FWatch;
}

void THbDataSetReadValuesOptions::SetDestDataSource(TDataSource* v)
{
    SetWatchedRef(FWatch, FDestDataSource, v);
}

void THbDataSetReadValuesOptions::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<THbDataSetReadValuesOptions*>(dest)) {
        d->SetDestDataSource(FDestDataSource);
        d->FValues->Assign(FValues);
        return;
    }
    THbCustomDataSetFunctionOptions::AssignTo(dest);
}

namespace {

IPtr<IInterface> RowsAndDestination()
{
    auto* c = new THbInterfaceContainer;
    // Holds the container from the start, before the Add calls, and hands that reference to the
    // caller.
    IPtr<IInterface> r(static_cast<IHbInterfaceContainer*>(c));
    c->Add(IPtr<IInterface>(static_cast<IHbProcessDataDataSetRowsList*>(new THbProcessDataDataSetRowsList)));
    c->Add(IPtr<IInterface>(static_cast<IHbProcessDataDestDataSet*>(new THbProcessDataDestDataSet)));
    return r;
}

// Every destination entry of a function's custom data gets the data set.
void SetDestinations(const IPtr<IInterface>& data, TDataSet* dataSet)
{
    // Handles a list and a single object alike; null data gives an empty list, so nothing happens.
    IPtr<IHbProcessDataList> list;
    TInterfaceList items;
    if (Supports<IHbProcessDataList>(data, &list))
        items = list->GetList();
    else if (data)
        items << data;
    for (const IPtr<IInterface>& item : items) {
        IPtr<IHbProcessDataDestDataSet> dest;
        if (Supports<IHbProcessDataDestDataSet>(item, &dest))
            dest->SetDataSet(dataSet);
    }
}

bool OpenWithRows(TDataSet* ds) { return ds && ds->Active() && !ds->IsEmpty(); }

} // namespace

THbDataSetFunctionReadValues::THbDataSetFunctionReadValues() : FOptions(new THbDataSetReadValuesOptions) {}

THbDataSetFunctionReadValues::~THbDataSetFunctionReadValues() { delete FOptions; }

void THbDataSetFunctionReadValues::CreateCustomData() { FCustomData = RowsAndDestination(); }

void THbDataSetFunctionReadValues::PrepareFromProcessData(IInterface* data)
{
    IPtr<IHbProcessDataDestDataSet> dest;
    if (Supports<IHbProcessDataDestDataSet>(data, &dest)) {
        FDestination = dest->GetDataSet();
        // Keeps the destination entry away from the base class, which would take it as the data
        // set to read if it also offered that interface.
        return;
    }
    THbCustomDataSetRowsFunction::PrepareFromProcessData(data);
}

void THbDataSetFunctionReadValues::PrepareProcessData(TInterfaceList& list)
{
    // Written into the custom data before the base method runs, so the entries already carry the
    // destination. Without a data source in the options, a destination set by someone else stays
    // as it is.
    if (FOptions->DestDataSource())
        SetDestinations(GetCustomData(), FOptions->DestDataSource()->DataSet());
    THbCustomDataSetRowsFunction::PrepareProcessData(list);
}

void THbDataSetFunctionReadValues::CheckAvailable(bool& available)
{
    available = available && OpenWithRows(FDataSet) && FDestination && FDestination->Active();
}

// Condenses the chosen rows into one set of values and writes it to the destination's current row.
// Without a list every row counts, with two or more marks the marked rows do, and with one mark or
// none a single row is read.
void THbDataSetFunctionReadValues::DoExecute()
{
    THbDataSetReadValuesColl* values = FOptions->Values();
    // -1 stands for "no list", which keeps it apart from 0, an empty list. An empty list causes no
    // move, so the current row is the one read.
    int marks = FDataList ? FDataList->GetCount() : -1;
    if (!FDataList)
        FDataSet->First();
    else if (marks > 0 && FDataSet->BookmarkValid(FDataList->GetItems(0)))
        FDataSet->GotoBookmark(FDataList->GetItems(0));
    values->ValuesInit(FDataSet);
    // One row needs no comparison, as ValuesInit has already read it. With several, the walk meets
    // the reference row again, which is harmless because it matches itself.
    if (!FDataList || marks >= 2) {
        IPtr<IHbDataSetEnumeratorFactory> rows = DataSetSelectedRows(FDataSet, FDataList, true);
        for (const TDataSetItem& row : rows) {
            (void)row;
            values->ValuesRead(FDataSet);
        }
    }
    // Edit stands outside the try, so Cancel runs only for an edit that was really opened.
    FDestination->Edit();
    try {
        values->ValuesSet(FDestination);
        FDestination->Post();
    } catch (...) {
        FDestination->Cancel();
        throw;
    }
}

void THbDataSetFunctionReadValues::CopyOptionsTo(THbCustomDataSetFunction* dest) const
{
    if (auto* d = dynamic_cast<THbDataSetFunctionReadValues*>(dest)) {
        d->FOptions->Assign(FOptions);
    }
}

// ---------------------------------------------------------------- copy

THbDataSetCopyOptions::THbDataSetCopyOptions()
    : FWatch(NewRefWatch(FDestDataSet))
{
}

THbDataSetCopyOptions::~THbDataSetCopyOptions() { delete FWatch; }

void THbDataSetCopyOptions::SetDestDataSet(TDataSet* v)
{
    SetWatchedRef(FWatch, FDestDataSet, v);
}

void THbDataSetCopyOptions::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<THbDataSetCopyOptions*>(dest)) {
        // The setter re-registers the free notification for the target object; a bare pointer copy
        // would leave its watch on the old data set.
        d->SetDestDataSet(FDestDataSet);
        d->Mapping = Mapping;
        d->CopyFieldParams = CopyFieldParams;
        return;
    }
    THbCustomDataSetFunctionOptions::AssignTo(dest);
}

THbDataSetFunctionCopy::THbDataSetFunctionCopy() : FOptions(new THbDataSetCopyOptions) {}

THbDataSetFunctionCopy::~THbDataSetFunctionCopy() { delete FOptions; }

void THbDataSetFunctionCopy::CreateCustomData() { FCustomData = RowsAndDestination(); }

void THbDataSetFunctionCopy::PrepareFromProcessData(IInterface* data)
{
    IPtr<IHbProcessDataDestDataSet> dest;
    if (Supports<IHbProcessDataDestDataSet>(data, &dest)) {
        FDestination = dest->GetDataSet();
        return;
    }
    THbCustomDataSetRowsFunction::PrepareFromProcessData(data);
}

void THbDataSetFunctionCopy::PrepareProcessData(TInterfaceList& list)
{
    // Unlike THbDataSetFunctionReadValues, this writes the option even when it is null, which
    // clears the destination held in the entries.
    SetDestinations(GetCustomData(), FOptions->DestDataSet());
    THbCustomDataSetRowsFunction::PrepareProcessData(list);
}

void THbDataSetFunctionCopy::CheckAvailable(bool& available)
{
    available = available && HasRows() && FDestination && FDestination->Active();
}

void THbDataSetFunctionCopy::DoExecute()
{
    // The last argument is the one THbDataSetFunctionSetValues takes from CurrentIfNoneSelected;
    // here it is fixed, so an empty selection copies the current row.
    IPtr<IHbDataSetEnumeratorFactory> rows = DataSetSelectedRows(FDataSet, FDataList, true);
    for (const TDataSetItem& row : rows) {
        (void)row;
        // Each source row becomes one new destination row that is posted before the next is read.
        // When a row fails, only that row is cancelled and the copies made before it remain.
        FDestination->Append();
        try {
            DataSetCopyFieldValues(FDestination, FDataSet, FOptions->Mapping);
            FDestination->Post();
        } catch (...) {
            FDestination->Cancel();
            throw;
        }
    }
}

void THbDataSetFunctionCopy::CopyOptionsTo(THbCustomDataSetFunction* dest) const
{
    if (auto* d = dynamic_cast<THbDataSetFunctionCopy*>(dest)) {
        d->FOptions->Assign(FOptions);
    }
}

// ---------------------------------------------------------------- save state

THbDataSetFunctionSaveState::THbDataSetFunctionSaveState()
    : FOptions(new THbDataSetSaveStateOptions), FInnerFunction(new THbProcessSelector)
{
}

THbDataSetFunctionSaveState::~THbDataSetFunctionSaveState()
{
    delete FInnerFunction;
    delete FOptions;
}

// Has no data of its own: it shows the inner function's custom data, so base-class preparation
// finds the inner function's data set here, and the result flag is the inner one too. Without an
// inner function it returns null.
IPtr<IInterface> THbDataSetFunctionSaveState::GetCustomData()
{
    if (FInnerFunction->Operation())
        return FInnerFunction->Operation()->GetCustomData();
    return nullptr;
}

void THbDataSetFunctionSaveState::PrepareProcessData(TInterfaceList& list)
{
    if (FInnerFunction->Operation())
        FInnerFunction->Operation()->PrepareProcessData(list);
}

// Replaces the incoming answer instead of combining with it, so an inner function that can do
// without a data set remains available.
void THbDataSetFunctionSaveState::CheckAvailable(bool& available) { available = FInnerFunction->Available(); }

// Runs the inner function between up to three measures, each controlled by an option: controls
// disabled, position updates bracketed, current row remembered. They are undone in reverse order
// on success and on failure, so controls come back only after the cursor has been restored.
void THbDataSetFunctionSaveState::DoExecute()
{
    TDataSet* ds = FDataSet;
    if (!ds) {
        FInnerFunction->Execute();
        return;
    }
    // The options are read once, so each closing call matches its opening call even if the inner
    // function changes them.
    const bool disable = FOptions->DisableControls, announce = FOptions->RecordPosUpdate,
               keep = FOptions->SaveCurrRec;
    if (disable)
        ds->DisableControls();
    try {
        if (announce)
            DataSetRecordPosUpdateBegin(ds);
        try {
            TBookmark mark = keep ? ds->Bookmark() : TBookmark();
            try {
                FInnerFunction->Execute();
            } catch (...) {
                // The row may have been removed by the inner function, for example by a delete;
                // the cursor then stays where that function left it.
                if (keep && ds->BookmarkValid(mark))
                    ds->GotoBookmark(mark);
                throw;
            }
            if (keep && ds->BookmarkValid(mark))
                ds->GotoBookmark(mark);
        } catch (...) {
            if (announce)
                DataSetRecordPosUpdateEnd(ds);
            throw;
        }
        if (announce)
            DataSetRecordPosUpdateEnd(ds);
    } catch (...) {
        if (disable)
            ds->EnableControls();
        throw;
    }
    if (disable)
        ds->EnableControls();
}

void THbDataSetFunctionSaveState::CopyOptionsTo(THbCustomDataSetFunction* dest) const
{
    if (auto* d = dynamic_cast<THbDataSetFunctionSaveState*>(dest)) {
        d->FOptions->Assign(FOptions);
        d->FInnerFunction->Assign(FInnerFunction);
    }
}

// ---------------------------------------------------------------- group

THbDataSetFunctionItem::THbDataSetFunctionItem() : FItemFunction(new THbProcessSelector) {}

THbDataSetFunctionItem::~THbDataSetFunctionItem() { delete FItemFunction; }

void THbDataSetFunctionItem::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<THbDataSetFunctionItem*>(dest)) {
        d->Active = Active;
        d->Description = Description;
        d->FItemFunction->Assign(FItemFunction);
        return;
    }
    TCollectionItem::AssignTo(dest);
}

THbDataSetFunctionGroup::THbDataSetFunctionGroup() : FGroupFunction(new THbDataSetFunctionCollection(this)) {}

THbDataSetFunctionGroup::~THbDataSetFunctionGroup() { delete FGroupFunction; }

// An empty group is not available. Inactive items are ignored, so a group whose items are all
// inactive does answer true.
bool THbDataSetFunctionGroup::Available()
{
    if (FGroupFunction->Count() == 0)
        return false;
    for (THbDataSetFunctionItem* item : *FGroupFunction)
        if (item->Active && !item->ItemFunction()->Available())
            return false;
    return true;
}

// Runs the active items in list order and stops after the first one whose custom data reports a
// false result. An item without a result object cannot stop the group, and an exception ends the
// run as well. The items prepare their own data; the group's base-class preparation is not used.
void THbDataSetFunctionGroup::Execute()
{
    for (THbDataSetFunctionItem* item : *FGroupFunction) {
        if (!item->Active)
            continue;
        item->ItemFunction()->Execute();
        THbPersistentProcess* p = item->ItemFunction()->Operation();
        IPtr<IHbProcessResult> result;
        if (p && CustomDataSupports<IHbProcessResult>(p->GetCustomData(), &result) && !result->GetResult())
            break;
    }
}

void THbDataSetFunctionGroup::CopyOptionsTo(THbCustomDataSetFunction* dest) const
{
    if (auto* d = dynamic_cast<THbDataSetFunctionGroup*>(dest))
        d->FGroupFunction->Assign(FGroupFunction);
}

void THbDataSetFunctionGroup::PrepareProcessData(TInterfaceList& list)
{
    // Does not look at Active, so the data of switched-off items joins the list too; only items
    // without a chosen function are left out.
    for (THbDataSetFunctionItem* item : *FGroupFunction)
        if (THbPersistentProcess* p = item->ItemFunction()->Operation())
            p->PrepareProcessData(list);
}

// ---------------------------------------------------------------- registration

void RegisterHbDataSetUtilsTypes()
{
    // Makes repeated calls harmless: the flag is set before the work, so the classes are
    // registered once per program run.
    static bool done = false;
    if (done)
        return;
    done = true;
    // The names given here are those under which the options are published.
    // THbCustomDataSetFunctionOptions::AssignTo copies by published properties, so an options
    // class that relies on it needs an entry for each new member.
    ClassRegistrar<THbDataSetSaveStateOptions>(false)
        .Field(QStringLiteral("DisableControls"), &THbDataSetSaveStateOptions::DisableControls)
        .Default(Variant(true))
        .Field(QStringLiteral("RecordPosUpdate"), &THbDataSetSaveStateOptions::RecordPosUpdate)
        .Default(Variant(true))
        .Field(QStringLiteral("SaveCurrRec"), &THbDataSetSaveStateOptions::SaveCurrRec)
        .Default(Variant(true));
    ClassRegistrar<THbDataSetSetValuesItem>(false)
        .Field(QStringLiteral("DestFieldName"), &THbDataSetSetValuesItem::DestFieldName)
        .Field(QStringLiteral("SourceFieldName"), &THbDataSetSetValuesItem::SourceFieldName)
        .Field(QStringLiteral("UseValue"), &THbDataSetSetValuesItem::UseValue)
        .Default(Variant(false))
        .Field(QStringLiteral("Value"), &THbDataSetSetValuesItem::Value);
    ClassRegistrar<THbDataSetSetValuesColl>(false);
    ClassRegistrar<THbDataSetSetValueOptions>(false)
        .Field(QStringLiteral("CurrentIfNoneSelected"), &THbDataSetSetValueOptions::CurrentIfNoneSelected)
        .Default(Variant(true))
        .Property<THbDataSetSetValuesColl*>(QStringLiteral("Values"), &THbDataSetSetValueOptions::Values,
                                            &THbDataSetSetValueOptions::SetValues);
    // The two replacement texts are stored only when they differ from the standard texts, so items
    // left unchanged follow those constants if they are edited later.
    ClassRegistrar<THbDataSetReadValuesItem>(false)
        .Field(QStringLiteral("Active"), &THbDataSetReadValuesItem::Active)
        .Default(Variant(true))
        .Field(QStringLiteral("DestFieldName"), &THbDataSetReadValuesItem::DestFieldName)
        .Field(QStringLiteral("SourceFieldName"), &THbDataSetReadValuesItem::SourceFieldName)
        .Field(QStringLiteral("ValueNull"), &THbDataSetReadValuesItem::ValueNull)
        .StoredIf([](const THbDataSetReadValuesItem* i) { return i->ValueNull != HbValueNullText; })
        .Field(QStringLiteral("ValueVarious"), &THbDataSetReadValuesItem::ValueVarious)
        .StoredIf([](const THbDataSetReadValuesItem* i) { return i->ValueVarious != HbValueVariousText; });
    ClassRegistrar<THbDataSetReadValuesColl>(false);
    ClassRegistrar<THbDataSetReadValuesOptions>(false).Property<THbDataSetReadValuesColl*>(
        QStringLiteral("Values"), &THbDataSetReadValuesOptions::Values, &THbDataSetReadValuesOptions::SetValues);
    ClassRegistrar<THbDataSetCopyOptions>(false);
    ClassRegistrar<THbDataSetFunctionItem>(false)
        .Field(QStringLiteral("Active"), &THbDataSetFunctionItem::Active)
        .Default(Variant(true))
        .Field(QStringLiteral("Description"), &THbDataSetFunctionItem::Description)
        .Property<THbProcessSelector*>(QStringLiteral("ItemFunction"), &THbDataSetFunctionItem::ItemFunction,
                                       &THbDataSetFunctionItem::SetItemFunction);
    ClassRegistrar<THbDataSetFunctionCollection>(false);

    ClassRegistrar<THbDataSetFunctionGroup>().Property<THbDataSetFunctionCollection*>(
        QStringLiteral("GroupFunction"), &THbDataSetFunctionGroup::GroupFunction, &THbDataSetFunctionGroup::SetGroupFunction);
    ClassRegistrar<THbDataSetFunctionMoveBy>();
    ClassRegistrar<THbDataSetFunctionSelectAll>();
    ClassRegistrar<THbDataSetFunctionUnSelectAll>();
    ClassRegistrar<THbDataSetFunctionInverSelect>();
    ClassRegistrar<THbDataSetFunctionSaveState>()
        .Property<THbDataSetSaveStateOptions*>(QStringLiteral("Options"), &THbDataSetFunctionSaveState::Options,
                                               &THbDataSetFunctionSaveState::SetOptions)
        .Property<THbProcessSelector*>(QStringLiteral("InnerFunction"), &THbDataSetFunctionSaveState::InnerFunction,
                                       &THbDataSetFunctionSaveState::SetInnerFunction);
    ClassRegistrar<THbDataSetFunctionSetValues>().Property<THbDataSetSetValueOptions*>(
        QStringLiteral("Options"), &THbDataSetFunctionSetValues::Options, &THbDataSetFunctionSetValues::SetOptions);
    ClassRegistrar<THbDataSetFunctionReadValues>().Property<THbDataSetReadValuesOptions*>(
        QStringLiteral("Options"), &THbDataSetFunctionReadValues::Options, &THbDataSetFunctionReadValues::SetOptions);
    ClassRegistrar<THbDataSetFunctionDelete>();
    ClassRegistrar<THbDataSetFunctionCopy>().Property<THbDataSetCopyOptions*>(
        QStringLiteral("Options"), &THbDataSetFunctionCopy::Options, &THbDataSetFunctionCopy::SetOptions);

    RegisterSelectedClass(HB_PERSISTENT_PROCESS_ID, THbDataSetFunctionGroup::StaticClass(), QStringLiteral("Grupa funkcji"));
    // A new function class needs an entry in this list as well as its ClassRegistrar line above:
    // one registers the class, the other offers it under the process identifier.
    for (TClass c : {THbDataSetFunctionMoveBy::StaticClass(), THbDataSetFunctionSelectAll::StaticClass(),
                     THbDataSetFunctionUnSelectAll::StaticClass(), THbDataSetFunctionInverSelect::StaticClass(),
                     THbDataSetFunctionSaveState::StaticClass(), THbDataSetFunctionSetValues::StaticClass(),
                     THbDataSetFunctionReadValues::StaticClass(), THbDataSetFunctionDelete::StaticClass(),
                     THbDataSetFunctionCopy::StaticClass()})
        RegisterSelectedClass(HB_PERSISTENT_PROCESS_ID, c);
}
