/*
 * Shows a list of objects as rows by copying property values into records and writing edits back
 * through the properties. FProps links each field definition to its property, and FObjectById
 * links each record id to its object; opening builds both, and posting, deleting and refreshing
 * keep the second in step with the list. While the data set itself writes, FWriting is above zero,
 * so notices from the list or its objects do not cause a second update. Tracking hooks the list's
 * change event only while the data set is open.
 */
#include "platform/db/ObjectDataSet.h"

TObjectDataSet::TObjectDataSet(TComponent* owner) : TDataSet(owner) {}

// The handler captures this, so leaving it on the list would let a later change call into a
// destroyed data set.
TObjectDataSet::~TObjectDataSet()
{
    // only the list's handler goes: descendants stopped hearing their objects
    if (FListHandle && FDataList)
        FDataList->OnObjectChanged.Remove(FListHandle);
}

// A new list needs a closed data set because the records, the object pointers and the list handler
// all belong to the old one. Setting the same list again is accepted even while open.
void TObjectDataSet::SetDataList(TObjectListBase* list)
{
    if (list == FDataList)
        return;
    CheckInactive();
    FDataList = list;
}

void TObjectDataSet::SetSort(const QString& sort)
{
    FSort = sort;
    // "A,B DESC" becomes the local index "A;B:D"
    QStringList parts;
    // Example: "MasterId, OrderId desc" gives "MasterId;OrderId:D". Just the first word names the
    // field, so a trailing ASC is dropped, and an empty text gives an empty index.
    for (const QString& raw : sort.split(u',', Qt::SkipEmptyParts)) {
        QStringList words = raw.simplified().split(u' ', Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        QString part = words.first();
        if (words.size() > 1 && words.last().compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0)
            part += QStringLiteral(":D");
        parts << part;
    }
    SetIndexFieldNames(parts.join(u';'));
}

// While closed this only stores the flag; InternalOpen starts the listening.
void TObjectDataSet::SetTrackChanges(bool value)
{
    if (value == FTrackChanges)
        return;
    FTrackChanges = value;
    Listen(value && Active());
}

// Removing the old handler first keeps a repeated call from adding a second one. A handle of 0
// means not listening.
void TObjectDataSet::Listen(bool on)
{
    const bool was = FListHandle != 0;
    if (FListHandle && FDataList)
        FDataList->OnObjectChanged.Remove(FListHandle);
    FListHandle = 0;
    if (on && FDataList)
        FListHandle = FDataList->OnObjectChanged.Add(
            [this](TObject* item, TCollectionChangedAction action) { ListChanged(item, action); });
    // Stopping is told to descendants only if listening had begun, so closing an untracked data
    // set calls nothing.
    if (on || was)
        TrackedObjectsChanged(on && FDataList);
}

void TObjectDataSet::ListChanged(TObject*, TCollectionChangedAction)
{
    // Comes before the checks below: descendants must follow objects coming and going even when
    // the refresh is skipped, as during the data set's own insert.
    TrackedObjectsChanged(true);
    if (Writing() || !Active() || !FTrackChanges)
        return;
    // a row being edited keeps its edit; the others follow the list
    if (State() == dsEdit || State() == dsInsert)
        return;
    Refresh();
}

// The field type follows the kind, then the type's name where one kind covers several types; an
// integer type not named here becomes ftInteger. A string without a maximum length gets size 255.
bool TObjectDataSet::FieldDefOf(const PropertyInfo* p, TFieldDef& def) const
{
    const TypeInfo* t = p->Type;
    if (!t || !p->Getter)
        return false;
    def.Name = p->Name;
    def.Size = 0;
    switch (t->Kind) {
    case tkInteger:
        if (t->Name == QLatin1String("Smallint")) def.DataType = ftSmallint;
        else if (t->Name == QLatin1String("Word")) def.DataType = ftWord;
        else if (t->Name == QLatin1String("Byte")) def.DataType = ftByte;
        else if (t->Name == QLatin1String("ShortInt")) def.DataType = ftShortint;
        else if (t->Name == QLatin1String("Cardinal")) def.DataType = ftLongWord;
        else def.DataType = ftInteger;
        return true;
    case tkInt64:
        def.DataType = ftLargeint;
        return true;
    case tkEnumeration:
        def.DataType = t->IsBoolean() ? ftBoolean : ftInteger;
        return true;
    case tkFloat:
        if (t->FloatType == TFloatType::ftCurr) def.DataType = ftCurrency;
        else if (t->Name == QLatin1String("TDateTime")) def.DataType = ftDateTime;
        else if (t->Name == QLatin1String("TDate")) def.DataType = ftDate;
        else if (t->Name == QLatin1String("TTime")) def.DataType = ftTime;
        else def.DataType = ftFloat;
        return true;
    case tkChar:
    case tkWChar:
        def.DataType = ftWideString;
        def.Size = 1;
        return true;
    case tkString:
    case tkLString:
    case tkWString:
    case tkUString:
        def.DataType = ftWideString;
        def.Size = t->MaxLength > 0 ? t->MaxLength : 255;
        return true;
    case tkVariant:
        def.DataType = ftVariant;
        return true;
    default:
        return false;  // objects, sets, methods: no column
    }
}

// FProps and the field definitions must stay the same length and order, because ReadObject and
// InternalPost use one index for both. Each property left out is therefore skipped before either
// list grows.
void TObjectDataSet::InitFieldDefs()
{
    FieldDefs().Clear();
    FProps.clear();
    if (!FDataList)
        DatabaseError(QStringLiteral("Missing DataList"));
    TClass cls = FDataList->ItemClass();
    for (const PropertyInfo* p : cls->Properties()) {
        if (FColumnPredicate && !FColumnPredicate(p))
            continue;
        TFieldDef def;
        if (!FieldDefOf(p, def))
            continue;
        if (FieldDefs().IndexOf(def.Name) >= 0)
            continue;  // redeclared in a descendant: the first one stands
        if (OnAddFieldDef)
            OnAddFieldDef(this, p, def);
        FieldDefs().Add(def.Name, def.DataType, def.Size, def.Required).Precision = def.Precision;
        FProps.append(p);
    }
}

// Grows the record when needed but never shrinks it, so values behind the property columns are
// kept.
void TObjectDataSet::ReadObject(TObject* item, TRecordBuffer& record) const
{
    const int n = FProps.size();
    if (record.Values.size() < n)
        record.Values.resize(n);
    for (int i = 0; i < n; ++i)
        record.Values[i] = FProps[i]->GetValue(item);
}

void TObjectDataSet::InternalOpen()
{
    InitFieldDefs();
    if (FieldCount() == 0)
        CreateFields();
    // A property without a setter makes its field read-only; InternalPost skips such properties as
    // well.
    for (int i = 0; i < FProps.size(); ++i)
        if (!FProps[i]->IsWritable())
            if (TField* f = FindField(FProps[i]->Name))
                f->SetReadOnly(true);
    DoAfterInitFields();
    auto store = std::make_shared<TRowStore>();
    FObjectById.clear();
    for (int i = 0; i < FDataList->Count(); ++i) {
        TObject* item = FDataList->ObjectAt(i);
        auto rec = std::make_shared<TRecordBuffer>();
        rec->Id = store->NextId++;
        ReadObject(item, *rec);
        FObjectById.insert(rec->Id, item);
        store->Rows.append(std::move(rec));
    }
    SetStore(std::move(store));
    // Comes last, so descendants told that tracking began find the rows and the object map
    // complete.
    Listen(FTrackChanges);
}

void TObjectDataSet::InternalClose()
{
    Listen(false);
    FObjectById.clear();
    TDataSet::InternalClose();
}

// Example: rows for A and B, and the list now holds B and C. B keeps its record and id, C gets a
// new record, and A's is dropped.
void TObjectDataSet::InternalRefresh()
{
    if (!FDataList || !Store())
        return;
    // Keyed by address alone: an object that has left the list may no longer exist, and its
    // pointer is not followed here.
    QHash<const TObject*, TRecordPtr> recordOf;
    for (const TRecordPtr& r : std::as_const(Store()->Rows))
        if (TObject* o = FObjectById.value(r->Id))
            recordOf.insert(o, r);
    QVector<TRecordPtr> rows;
    rows.reserve(FDataList->Count());
    QHash<quint64, TObject*> byId;
    for (int i = 0; i < FDataList->Count(); ++i) {
        TObject* item = FDataList->ObjectAt(i);
        TRecordPtr rec = recordOf.value(item);
        // An object listed twice reaches here a second time with its record already taken. It gets
        // a record of its own, since two rows with one id could not be told apart.
        if (!rec || byId.contains(rec->Id)) {
            rec = std::make_shared<TRecordBuffer>();
            rec->Id = Store()->NextId++;
        }
        ReadObject(item, *rec);
        byId.insert(rec->Id, item);
        rows.append(std::move(rec));
    }
    Store()->Rows = std::move(rows);
    // Without a new version, whatever was cached from the old rows would still pass as current.
    ++Store()->Version;
    FObjectById = std::move(byId);
}

void TObjectDataSet::ObjectChanged(TObject* item)
{
    if (Writing() || !Active() || !Store())
        return;
    const TRecordPtr cur = CurrentRecord();
    for (const TRecordPtr& r : std::as_const(Store()->Rows)) {
        if (FObjectById.value(r->Id) != item)
            continue;
        // The row being edited is left alone, so the user's unsaved values are not overwritten.
        if ((State() == dsEdit || State() == dsInsert) && r == cur)
            return;
        ReadObject(item, *r);
        // Calculated values derive from the fields just read, so they are worked out again after
        // them.
        CalculateFields(*r);
        ++Store()->Version;
        RebuildView(true);
        DataEvent(deDataSetChange);
        return;
    }
}

void TObjectDataSet::InternalPost(TRecordBuffer& record, bool inserting)
{
    TObject* item = nullptr;
    // Owns the new object until the list has accepted it; an exception from a setter, the handler
    // or the list destroys it.
    std::unique_ptr<TObject> made;
    if (inserting) {
        TClass cls = FDataList ? FDataList->ItemClass() : nullptr;
        if (!cls || !cls->CanCreate())
            DatabaseError(QStringLiteral("Cannot create an object of class %1").arg(cls ? cls->Name() : QString()));
        made.reset(cls->Create());
        item = made.get();
    } else {
        const TRecordPtr cur = CurrentRecord();
        item = cur ? FObjectById.value(cur->Id) : nullptr;
        if (!item)
            DatabaseError(QStringLiteral("Record not found"));
    }
    // A counter rather than a flag, so nested writes work; each way out must take it down again,
    // or later list changes would be ignored.
    ++FWriting;
    try {
        for (int i = 0; i < FProps.size(); ++i) {
            const PropertyInfo* p = FProps[i];
            if (!p->IsWritable() || i >= record.Values.size())
                continue;
            Variant v = record.Values[i];
            if (v.IsNull() && p->Type->Kind != tkVariant)
                v = Variant();  // a cleared field writes the type's empty value
            // On an edit, unchanged properties are not set again, which spares their setters' side
            // effects. A new object gets every writable value.
            if (!inserting && CompareFieldValues(p->GetValue(item), v, false) == 0)
                continue;
            p->SetValue(item, v);
        }
        if (inserting) {
            if (OnObjectAssign)
                OnObjectAssign(this, item);
            if (FDataList->AddObject(item) < 0)
                DatabaseError(QStringLiteral("Cannot add an object of class %1").arg(item->ClassName()));
            made.release();  // the list has it now
            // The id is given after the list took the object, so handlers that run during
            // AddObject do not find it in FObjectById yet.
            record.Id = Store()->NextId++;
            FObjectById.insert(record.Id, item);
        }
        // the posted row shows what the object holds now (setters may adjust)
        ReadObject(item, record);
    } catch (...) {
        --FWriting;
        throw;
    }
    --FWriting;
}

// A record without an object is no error: there is nothing to take from the list. The item is not
// used after RemoveObject, so a list that destroys it there does no harm.
void TObjectDataSet::InternalDelete(TRecordBuffer& record)
{
    TObject* item = FObjectById.value(record.Id);
    if (!item)
        return;
    ++FWriting;
    try {
        FObjectById.remove(record.Id);
        if (FDataList)
            FDataList->RemoveObject(item);
    } catch (...) {
        --FWriting;
        throw;
    }
    --FWriting;
}

TObject* TObjectDataSet::CurrentObject() const
{
    if (State() == dsInsert)
        return nullptr;
    const TRecordPtr cur = CurrentRecord();
    return cur ? FObjectById.value(cur->Id) : nullptr;
}

TObject* TObjectDataSet::RowObject(int row) const { return FObjectById.value(ViewRowId(row)); }

TObject* TObjectDataSet::ActiveObject() const
{
    const TRecordBuffer* record = ActiveBuffer();
    return record ? FObjectById.value(record->Id) : nullptr;
}

// Walks the visible rows one by one, so an object hidden by a filter is not found and the current
// row stays. Rows count from 0 but record numbers from 1, hence the added one.
bool TObjectDataSet::LocateObject(const TObject* item)
{
    if (!item)
        return false;
    for (int row = 0; row < RecordCount(); ++row)
        if (RowObject(row) == item) {
            SetRecNo(row + 1);
            return true;
        }
    return false;
}
