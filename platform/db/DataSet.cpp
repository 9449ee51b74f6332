/*
 * Shows a cursor over rows held in a reference-counted store, and carries its events through data
 * sources to data links. Opening binds fields to value slots and builds a view, a list of row
 * pointers picked by range and filter and put in order; navigation moves an index within that
 * view. Field reads go through the active buffer, so code that needs another row's values points a
 * temporary buffer at that row for a while. An edit works on a separate buffer that posting moves
 * into the store. A version counter in the store then tells other data sets sharing it whether one
 * new row can be slotted in or the view has to be rebuilt.
 */
#include "platform/db/ADExpression.h"
#include "platform/db/DB.h"
#include "platform/rtl/Format.h"
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {
// The bookmark is the row id's eight bytes copied as they are, so two bookmarks of one row are
// byte for byte equal and stay good when the row changes its place in the view.
TBookmark MakeBookmark(quint64 id)
{
    TBookmark b(sizeof id, Qt::Uninitialized);
    std::memcpy(b.data(), &id, sizeof id);
    return b;
}

// A bookmark of any size other than eight bytes, the empty one included, gives 0, which
// BookmarkValid treats as no row.
quint64 BookmarkId(const TBookmark& b)
{
    quint64 id = 0;
    if (b.size() == sizeof id)
        std::memcpy(&id, b.constData(), sizeof id);
    return id;
}

// Restores a value on scope exit.
template <class T>
struct Restore {
    T& ref;
    T saved;
    // The old value is copied here, so the guard has to be constructed before the temporary value
    // is assigned. It is then put back on an early return and on an exception alike.
    explicit Restore(T& r) : ref(r), saved(r) {}
    ~Restore() { ref = saved; }
};

// Expression data source over the fields of a data set, reading whatever
// record the data set currently exposes (the filter sets it per row).
class TFieldsDataSource : public TInterfacedObject, public IADStanExpressionDataSource {
    HB_CLASS(TFieldsDataSource, TInterfacedObject)
public:
    explicit TFieldsDataSource(TDataSet* ds) : FDataSet(ds) {}
    // The index handed out is the field's place in the data set, and the other methods pass it
    // back to Fields(). An unknown name gives -1.
    int GetVarIndex(const QString& name) override
    {
        TField* f = FDataSet->FindField(name);
        return f ? f->Index() : -1;
    }
    TADDataType GetVarType(int index) override
    {
        // Several field types fold into one expression type: ftBCD is evaluated as currency but
        // ftFMTBcd as a double, for example. Types not listed become dtUnknown.
        switch (FDataSet->Fields(index)->DataType()) {
        case ftString: case ftFixedChar: case ftMemo: return dtAnsiString;
        case ftWideString: case ftFixedWideChar: case ftWideMemo: case ftGuid: return dtWideString;
        case ftSmallint: return dtInt16;
        case ftInteger: case ftAutoInc: return dtInt32;
        case ftLargeint: return dtInt64;
        case ftWord: return dtUInt16;
        case ftLongWord: return dtUInt32;
        case ftShortint: return dtSByte;
        case ftByte: return dtByte;
        case ftBoolean: return dtBoolean;
        case ftFloat: case ftFMTBcd: return dtDouble;
        case ftSingle: return dtSingle;
        case ftExtended: return dtExtended;
        case ftCurrency: case ftBCD: return dtCurrency;
        case ftDate: return dtDate;
        case ftTime: return dtTime;
        case ftDateTime: case ftTimeStamp: return dtDateTime;
        default: return dtUnknown;
        }
    }
    TADExpressionScopeKind GetVarScope(int) override { return ckField; }
    Variant GetVarData(int index) override { return FDataSet->Fields(index)->Value(); }
    // Gives the value in place where the field can, without the Variant copy that GetVarData
    // makes.
    const Variant* PeekVarData(int index) override { return FDataSet->Fields(index)->PeekValue(); }
    void SetVarData(int, const Variant&) override {}
    Variant GetSubAggregateValue(int) override { return Variant::Null(); }
    void* GetPosition() override { return nullptr; }
    void SetPosition(void*) override {}
    int GetRowNum() override { return FDataSet->RecNo(); }
    QString GetDatabase() override { return QString(); }
    QString GetUser() override { return QString(); }

private:
    TDataSet* FDataSet;
};
} // namespace

// The prepared form of the filter text, made on first use by PrepareFilter. It is dropped when the
// text, the options or the field list change and when the data set opens or closes, since field
// indexes and slots are built into it. With both members null it means the text was blank.
struct TDataSet::FilterState {
    IPtr<IADStanExpressionEvaluator> evaluator;
    // The same condition reading a row's values by slot, when it can: rows
    // are then tested without making each the data set's current one.
    std::unique_ptr<TADRowCondition> condition;
};

// ---------------------------------------------------------------- life

TDataSet::TDataSet(TComponent* owner) : TComponent(owner) {}

TDataSet::~TDataSet()
{
    // closing without events: the handlers may belong to objects already gone
    BeforeClose = AfterClose = nullptr;
    // An exception leaving a destructor would end the program, so whatever closing throws is
    // swallowed and the clean-up below still runs.
    try {
        if (Active())
            Close();
    } catch (...) {
    }
    // SetDataSet(nullptr) takes the source out of FDataSources through RemoveDataSource, so the
    // list gets shorter on each turn and the loop ends.
    while (!FDataSources.isEmpty())
        FDataSources.last()->SetDataSet(nullptr);
    // Users holds plain pointers and the store may live on with other data sets, so this one has
    // to be struck from the list before it is gone.
    if (FStore)
        FStore->Users.removeAll(this);
    // owned fields go now, while the data set can still forget them; others only forget it
    for (TField* f : QList<TField*>(FFields)) {
        // The loop runs over a copy of the list because RemoveField takes entries out of FFields.
        if (f->Owner() == this)
            delete f;
        else
            RemoveField(f);
    }
}

// Does not return: both paths throw. Callers such as FieldByName rely on this and use their result
// after the call without a further test.
void TDataSet::DatabaseError(const QString& message) const
{
    if (!Name().isEmpty())
        throw EDatabaseError(Name() + QStringLiteral(": ") + message);
    throw EDatabaseError(message);
}

void TDataSet::CheckActive() const
{
    if (!Active())
        DatabaseError(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

void TDataSet::CheckInactive() const
{
    if (Active())
        DatabaseError(QStringLiteral("Cannot perform this operation on an open dataset"));
}

// ---------------------------------------------------------------- fields

void TDataSet::AddField(TField* field)
{
    FFields.append(field);
    field->FDataSet = this;
    // A compiled condition holds slots looked up by field index, so a change in the field list
    // makes it stale.
    FFilterState.reset();
}

void TDataSet::RemoveField(TField* field)
{
    FFields.removeAll(field);
    field->FDataSet = nullptr;
    // A slot of -1 marks the field as unbound; ClearFields and CalculateFields skip such fields.
    field->FSlot = -1;
    FFilterState.reset();
}

TField* TDataSet::CreateField(const TFieldDef& def)
{
    auto* f = static_cast<TField*>(DefaultFieldClass(def.DataType)->Create());
    // Makes the data set the field's owner, which is why the destructor deletes this field and
    // merely detaches fields owned by others.
    InsertComponent(f);
    f->SetFieldName(def.Name);
    f->SetDataType(def.DataType);
    f->SetSize(def.Size);
    f->SetRequired(def.Required);
    AddField(f);
    return f;
}

// Deletes the fields that CreateFields made and leaves others in place, so the next opening
// creates default fields again only if the list is empty by then. The copy of the list is needed
// because it can shrink while fields are deleted.
void TDataSet::DestroyDefaultFields()
{
    for (TField* f : QList<TField*>(FFields))
        if (f->FDefaultField)
            delete f;
    FDefaultFields = false;
}

// A linear search without regard to case; with duplicate names the first field in list order wins.
// A missing name gives null here and an exception in FieldByName.
TField* TDataSet::FindField(const QString& name) const
{
    for (TField* f : FFields)
        if (f->FieldName().compare(name, Qt::CaseInsensitive) == 0)
            return f;
    return nullptr;
}

TField* TDataSet::FieldByName(const QString& name) const
{
    TField* f = FindField(name);
    if (!f)
        DatabaseError(QStringLiteral("Field '%1' not found").arg(name));
    return f;
}

// Names are separated by semicolons, with blanks around them trimmed and empty parts skipped: "ID;
// Name;" gives two fields. A name that is not found raises an error.
QList<TField*> TDataSet::GetFieldList(const QString& names) const
{
    QList<TField*> r;
    for (const QString& n : names.split(u';'))
        if (!n.trimmed().isEmpty())
            r << FieldByName(n.trimmed());
    return r;
}

// One field gives its plain value. Several give an array in the order of the names, the form that
// Locate and Lookup expect for several key fields.
Variant TDataSet::FieldValues(const QString& names) const
{
    QList<TField*> fs = GetFieldList(names);
    if (fs.size() == 1)
        return fs[0]->Value();
    VariantArray a;
    for (TField* f : fs)
        a << f->Value();
    return Variant(a);
}

// With several fields the value has to convert to an array, and the shorter of the two lists
// decides: for "A;B;C" and two values, C keeps what it had.
void TDataSet::SetFieldValues(const QString& names, const Variant& value)
{
    QList<TField*> fs = GetFieldList(names);
    if (fs.size() == 1) {
        fs[0]->SetValue(value);
        return;
    }
    const VariantArray& a = value.ToArray();
    for (int i = 0; i < fs.size() && i < a.size(); ++i)
        fs[i]->SetValue(a[i]);
}

// Gives each field its index into a row's Values. Data fields take the place of their definition,
// and calculated ones follow after the last definition. With three definitions, two data fields,
// one calculated and one lookup field, the data fields get slots between 0 and 2, the calculated
// one gets 3, the lookup one -1, and FSlotCount becomes 4.
void TDataSet::BindFields()
{
    int slot = FFieldDefs.Count();
    int fieldNo = 0;
    for (TField* f : FFields) {
        if (f->FFieldKind == fkData) {
            int i = FFieldDefs.IndexOf(f->FieldName());
            if (i < 0)
                DatabaseError(QStringLiteral("Field '%1' not found").arg(f->FieldName()));
            f->FSlot = i;
            f->FFieldNo = i + 1;
            // A field set up without a type takes the one in the definition; a type already set is
            // kept.
            if (f->DataType() == ftUnknown)
                f->SetDataType(FFieldDefs[i].DataType);
            ++fieldNo;
        } else {
            // A lookup field stores nothing in the row: its value is fetched from the other data
            // set on reading.
            f->FSlot = f->FFieldKind == fkLookup ? -1 : slot++;
            f->FFieldNo = 0;
        }
    }
    FSlotCount = slot;
}

// ---------------------------------------------------------------- open / close

#if defined(__GLIBC__)
namespace {
// Data sets hold millions of small values. glibc's fast bins put off merging
// freed blocks until the next large request, then walk every block held at
// memory latency (a dropped table of 100,000 rows of eight texts: over
// 100 ms, more than reading the rows took); without them a freed block merges
// at once, while it and its neighbours are in cache. The per-thread cache
// still serves the usual short-lived allocations.
const bool kNoFastBins = [] { return mallopt(M_MXFAST, 0) == 1; }();
}  // namespace
#endif

namespace {
// Asks for a row's blocks ahead of their release: the rows of a large table
// lie far apart, and each release waits on memory for the record, its values
// and every text's header (the reference count) one after another.
inline void PrefetchRecord(const TRecordPtr& ARow) { __builtin_prefetch(ARow.get(), 1); }

// Reads the record itself to find its values, so the record has to have been asked for some steps
// earlier, or this would wait for it.
inline void PrefetchValues(const TRecordPtr& ARow)
{
    if (!ARow)
        return;
    const TRecordValues& values = ARow->Values;
    const char* data = reinterpret_cast<const char*>(values.constData());
    const char* end = reinterpret_cast<const char*>(values.constData() + values.size());
    // Steps by 64 bytes, the usual size of a cache line, so one request covers several small
    // values.
    for (; data < end; data += 64)
        __builtin_prefetch(data, 0);
}

// Reads the values to find the texts, so it comes after PrefetchValues. The header is asked for
// with intent to write, since releasing a text lowers its count.
inline void PrefetchTexts(const TRecordPtr& ARow)
{
    if (!ARow)
        return;
    for (const Variant& v : ARow->Values)
        if (const QString* text = v.UnicodeText())
            // data_ptr() of a text neither copies nor detaches it: its header is only asked for
            if (const auto* header = const_cast<QString*>(text)->data_ptr().d_ptr())
                __builtin_prefetch(header, 1);
}
}  // namespace

// Releases rows from the last to the first, with three kinds of request running ahead, each
// reading what the one before it brought in. At i = 20 the record of row 12 is asked for, then the
// values of row 16 and the texts of row 18, and row 20 is let go.
void ReleaseRows(QVector<TRecordPtr>& ARows)
{
    // A list with another holder loses just one reference below. Calling data() on it would copy
    // the whole list first.
    if (ARows.isDetached()) {
        TRecordPtr* rows = ARows.data();
        for (qsizetype i = ARows.size(); i-- > 0;) {
            if (i >= 8)
                PrefetchRecord(rows[i - 8]);
            if (i >= 4)
                PrefetchValues(rows[i - 4]);
            if (i >= 2)
                PrefetchTexts(rows[i - 2]);
            rows[i].reset();
        }
    }
    // Assigning a new vector gives up the list's own block too, where clearing it would keep the
    // capacity.
    ARows = QVector<TRecordPtr>();
}

// A store attached before opening, perhaps one shared with another data set, is kept; otherwise
// the data set starts with an empty one of its own.
void TDataSet::InternalOpen()
{
    if (!FStore)
        SetStore(std::make_shared<TRowStore>());
}

void TDataSet::InternalClose() { SetStore(nullptr); }

void TDataSet::InternalRefresh() {}

// Called by Post before the store is touched: an override that throws leaves the row unposted and
// the edit buffer intact, and the exception goes to OnPostError. It may also give a new row its
// id.
void TDataSet::InternalPost(TRecordBuffer&, bool) {}

// Called by Delete while the row is still in the store and the view, so a throw here leaves both
// as they were.
void TDataSet::InternalDelete(TRecordBuffer&) {}

// Keeps the Users list of both stores right: this data set leaves the old one and is entered once
// in the new one. NotifyOtherStoreUsers reaches other data sets through that list alone.
void TDataSet::SetStore(std::shared_ptr<TRowStore> store)
{
    if (FStore)
        FStore->Users.removeAll(this);
    FStore = std::move(store);
    if (FStore && !FStore->Users.contains(this))
        FStore->Users.append(this);
}

void TDataSet::SetActive(bool value)
{
    if (value == Active())
        return;
    if (value) {
        if (BeforeOpen) BeforeOpen(this);
        // If anything fails while the store is opened or fields are bound, the default fields made
        // here and the store are dropped, so the data set is closed again when the exception
        // leaves.
        try {
            InternalOpen();
            // Fields that exist before opening suppress the default ones; the two kinds are not
            // mixed here.
            if (FFields.isEmpty())
                CreateFields();
            BindFields();
            for (const TRecordPtr& r : std::as_const(FStore->Rows)) {
                // A store's rows may have been made with fewer slots than this data set needs for
                // its calculated fields. Rows are widened but not cut, as another data set on the
                // same store may use more slots.
                if (r->Values.size() < FSlotCount)
                    r->Values.resize(FSlotCount);
                // Calculated values are stored in the row, so they have to be there before
                // RebuildView filters and orders by them.
                CalculateFields(*r);
            }
        } catch (...) {
            if (FDefaultFields) DestroyDefaultFields();
            SetStore(nullptr);
            throw;
        }
        FState = dsBrowse;  // rows are read in browse state (filters see it)
        FFilterState.reset();
        FIndexPartsValid = false;  // the index finds this opening's fields
        RebuildView(false);
        FCur = FView.isEmpty() ? -1 : 0;
        FBof = true;
        FEof = FView.isEmpty();
        // The state goes back to inactive so that the next line is a real change. SetState returns
        // early on an equal state, and the controls would not hear of the opening.
        FState = dsInactive;
        SetState(dsBrowse);
        DoAfterOpen();
        if (!IsEmpty()) DoAfterScroll();
    } else {
        if (BeforeClose) BeforeClose(this);
        FEditBuffer.reset();
        // Sent while the store, the view and the fields still exist, so links can let go of them
        // before they vanish.
        SetState(dsInactive);
        InternalClose();
        // Dropped, not cleared: clearing a list shared with the row store
        // would allocate a new one of the same capacity.
        ReleaseRows(FView);
        // Swapping with an empty vector frees the memory, which clear() would keep.
        std::vector<uint32_t>().swap(FViewStoreRows);
        FCur = -1;
        FBof = FEof = true;
        FFilterState.reset();
        FIndexPartsValid = false;
        if (FDefaultFields) DestroyDefaultFields();
        if (AfterClose) AfterClose(this);
    }
}

void TDataSet::SetState(TDataSetState state)
{
    if (FState == state)
        return;
    FState = state;
    // Entering a state starts with no changes recorded. CheckBrowseMode later uses the flag to
    // choose between Post and Cancel.
    FModified = false;
    DataEvent(deUpdateState);
}

// ---------------------------------------------------------------- view

TRecordPtr TDataSet::CurrentRecord() const
{
    // FCur is -1 when there is no current row. The result is a counted reference, so Delete can go
    // on using the record after it has left both lists.
    if (FCur < 0 || FCur >= FView.size())
        return nullptr;
    return FView[FCur];
}

// Decides which values a field read sees: a temporary buffer comes first, then the edit buffer
// while editing or inserting, then the current row of the view. The result is a plain pointer and
// must not be kept across a change of the view.
TRecordBuffer* TDataSet::ActiveBuffer() const
{
    if (FTempBuffer)
        return FTempBuffer;
    if ((FState == dsEdit || FState == dsInsert) && FEditBuffer)
        return FEditBuffer.get();
    // the row itself, without a counted reference to it (every field read comes here)
    return FCur >= 0 && FCur < FView.size() ? FView[FCur].get() : nullptr;
}

// A linear search by id, so its cost grows with the view. A row that is in the store but filtered
// out gives -1.
int TDataSet::ViewIndexOfId(quint64 id) const
{
    for (int i = 0; i < FView.size(); ++i)
        if (FView[i]->Id == id)
            return i;
    return -1;
}

// Does the work once and then returns at once until FFilterState is reset. Blank text also leaves
// a state behind, with neither an evaluator nor a condition in it.
void TDataSet::PrepareFilter()
{
    if (FFilterState)
        return;
    FFilterState = std::make_shared<FilterState>();
    if (!FFilter.trimmed().isEmpty()) {
        TADExpressionOptions opts;
        if (FFilterOptions.Contains(foCaseInsensitive)) opts.Include(ekNoCase);
        // Partial comparison is on unless the option turns it off, so the test is inverted.
        if (!FFilterOptions.Contains(foNoPartialCompare)) opts.Include(ekPartial);
        IPtr<IADStanExpressionDataSource> src(new TFieldsDataSource(this));
        FFilterState->evaluator = CreateExpressionParser()->Prepare(src, FFilter, opts, {}, QString());
        // slots are bound at open, and the filter is prepared again after
        FFilterState->condition = CompileRowCondition(FFilterState->evaluator, [this](int index) {
            // Lookup fields and indexes outside the list give -1, because no slot of the row holds
            // such a value.
            const TField* f = index >= 0 && index < FFields.size() ? FFields[index] : nullptr;
            return f && !f->Lookup() ? f->FSlot : -1;
        });
    }
}

// Takes one of two routes. With no handler and a compiled condition, the row's slots are tested
// directly. Otherwise the row is made the active buffer in state dsFilter, and the handler and
// then the expression read it through the fields; with both present it must pass both.
bool TDataSet::PassesFilter(TRecordBuffer& record) const
{
    auto* self = const_cast<TDataSet*>(this);
    if (!FOnFilterRecord) {
        self->PrepareFilter();
        if (FFilterState->condition)
            return FFilterState->condition->Test(record.Values.constData(), record.Values.size()) == 1;
    }
    // Guards rather than plain assignments, because the handler or the evaluator may throw and
    // there are returns in between.
    Restore<TRecordBuffer*> keepBuf(self->FTempBuffer);
    Restore<TDataSetState> keepState(self->FState);
    self->FTempBuffer = &record;
    self->FState = dsFilter;
    if (FOnFilterRecord) {
        // A handler that does not touch the flag accepts the row.
        bool accept = true;
        FOnFilterRecord(self, accept);
        if (!accept)
            return false;
    }
    self->PrepareFilter();
    // a condition that is unknown (Null) does not pass
    if (FFilterState->evaluator && FFilterState->evaluator->EvaluateCondition() != 1)
        return false;
    return true;
}

// How many rows ahead a filter's pass over the rows asks for their memory
// (about a memory latency's worth of rows tested).
constexpr qsizetype kRowsAhead = 12;

namespace {
// Lets go of the rows of a view that is its list's last holder. A filtered
// view's rows lie apart in memory and letting go of one touches its block's
// count: the blocks are asked for some rows ahead. A view sharing its list
// (with the store) touches none.
void LetGoOfView(QVector<TRecordPtr>& view)
{
    // Just the sole holder walks the rows: data() on a shared list would copy it before the rows
    // could be released.
    if (view.isDetached()) {
        TRecordPtr* rows = view.data();
        const qsizetype count = view.size();
        for (qsizetype i = 0; i < count; ++i) {
            if (i + kRowsAhead < count)
                // the count lies just before a record made with its block
                // (an address, not a pointer into the record: never read)
                __builtin_prefetch(reinterpret_cast<const void*>(
                                       reinterpret_cast<std::uintptr_t>(rows[i + kRowsAhead].get()) - 8),
                                   1);
            rows[i].reset();
        }
    }
    view = QVector<TRecordPtr>();
}
} // namespace

// Builds the list of visible rows in one of four ways: the range's rows as found, the range's rows
// with the filter applied, every store row in order, or a scan of the store with range and filter
// followed by a sort. Then it puts the cursor back on the same row by its id or, if that row is
// gone, near its old index.
void TDataSet::RebuildView(bool keepPosition)
{
    // An id of 0 stands for no row to look for, and is used when the position need not be kept.
    quint64 curId = 0;
    int oldCur = FCur;
    if (keepPosition) {
        TRecordPtr r = CurrentRecord();
        if (r) curId = r->Id;
    }
    QVector<TRecordPtr> view;
    int sortedCur = -1;  // the current row's place, when the sort of every row knows it
    bool allRows = false;
    if (FStore) {
        const bool filtering = Filtering();
        if (!filtering && RangeView(view)) {
            // the data set found its range's rows itself, in view order
        } else if (filtering && !FOnFilterRecord && RangeView(view)) {
            // the same, and the filter picks among the range's rows alone
            // (a condition with no handler reads no more than the row)
            if (!view.isEmpty()) {
                PrepareFilter();
                const TADRowCondition* condition = FFilterState->condition.get();
                // Closes the gaps in place. With rows 0 to 3 and row 1 rejected, row 2 moves to
                // place 1 and row 3 to place 2; kept ends at 3 and the resize cuts the tail. The
                // order found by RangeView is kept.
                qsizetype kept = 0;
                for (qsizetype i = 0; i < view.size(); ++i) {
                    TRecordBuffer& r = *view[i];
                    if (condition ? condition->Test(r.Values.constData(), r.Values.size()) != 1 : !PassesFilter(r))
                        continue;
                    if (kept != i)
                        view[kept] = std::move(view[i]);
                    ++kept;
                }
                view.resize(kept);
            }
        } else if (!filtering && std::all_of(FStore->Rows.cbegin(), FStore->Rows.cend(),
                                             [this](const TRecordPtr& r) { return RecordInRange(*r); })) {
            // With no filter and every row in range there is nothing to pick, so the store's rows
            // go straight to sorting. A result of 0 or more is the current row's new place and
            // saves the search by id below.
            sortedCur = SortStoreRows(view);
            allRows = true;
        } else {
            view.reserve(FStore->Rows.size());
            // a condition that reads rows by slot is looked up once, at the
            // first row in range (a table with none never prepares it)
            const TADRowCondition* condition = nullptr;
            // With a handler the slot condition must stay unused, so preparation counts as done
            // and PassesFilter runs both tests.
            bool prepared = !filtering || FOnFilterRecord;
            // rows are read by index: an OnFilterRecord handler may add some
            const QVector<TRecordPtr>& rows = std::as_const(FStore->Rows);
            for (qsizetype i = 0; i < rows.size(); ++i) {
                // rows lie apart in memory: a later row's block is asked for
                // while this one is tested (its values follow it in the block)
                if (i + kRowsAhead < rows.size()) {
                    const char* ahead = reinterpret_cast<const char*>(rows[i + kRowsAhead].get());
                    __builtin_prefetch(ahead);
                    __builtin_prefetch(ahead + 64);
                    __builtin_prefetch(ahead + 128);
                }
                TRecordBuffer& r = *rows[i];
                if (!RecordInRange(r))
                    continue;
                if (!prepared) {
                    PrepareFilter();
                    condition = FFilterState->condition.get();
                    prepared = true;
                }
                // Where there is a slot condition it alone decides. Without one, the second branch
                // asks PassesFilter, and just when filtering is on.
                if (condition ? condition->Test(r.Values.constData(), r.Values.size()) != 1
                              : filtering && !PassesFilter(r))
                    continue;
                view.append(rows[i]);
            }
            SortView(view);
        }
        // Notes which state of the store this view shows; PlaceInsertedRow compares it with the
        // store's counter.
        FStoreVersion = FStore->Version;
    }
    // These entries belong to a view of every row and would not match the shorter one just built.
    if (!allRows)
        std::vector<uint32_t>().swap(FViewStoreRows);
    // The old rows go before the assignment, which would otherwise release them one by one without
    // asking for their memory ahead.
    LetGoOfView(FView);
    FView = std::move(view);
    // For example, the cursor was at index 5 and that row is now filtered out, leaving four rows:
    // the id is not found, and 5 is clamped to 3, the last row.
    int idx = !curId ? -1 : sortedCur >= 0 ? sortedCur : ViewIndexOfId(curId);
    if (idx < 0 && !FView.isEmpty())
        idx = std::clamp(oldCur, 0, int(FView.size()) - 1);
    FCur = FView.isEmpty() ? -1 : idx;
    // An empty view is at both ends at once. When the position is kept and rows remain, the two
    // flags stay as they were.
    if (FView.isEmpty()) {
        FBof = FEof = true;
    } else if (!keepPosition) {
        FBof = true;
        FEof = false;
    }
}

// Tests the range before the filter, which may have to run a handler.
bool TDataSet::RecordVisible(TRecordBuffer& record) const
{
    if (!RecordInRange(record))
        return false;
    return !Filtering() || PassesFilter(record);
}

// Blank filter text with no handler counts as not filtering, even when Filtered is on, and leaves
// the quicker paths open.
bool TDataSet::Filtering() const { return FFiltered && (FOnFilterRecord || !FFilter.trimmed().isEmpty()); }

// Puts one changed or new row into a view that is otherwise in order, without a rebuild, and makes
// it current. The row must not be in the view already, so Post takes an edited row out first. If
// the row is not visible, the cursor goes to the hint's place instead.
void TDataSet::PlaceInView(const TRecordPtr& record, int hint)
{
    if (!RecordVisible(*record)) {
        MoveToView(hint);
        return;
    }
    int pos;
    if (HasViewOrder()) {
        // after the rows that order equal, as a stable sort would put it
        auto it = std::upper_bound(FView.begin(), FView.end(), record, [this](const TRecordPtr& a, const TRecordPtr& b) {
            return CompareViewOrder(*a, *b) < 0;
        });
        pos = int(it - FView.begin());
    } else {
        // Without an order the hint is the place. The view's size is allowed here and means after
        // the last row.
        pos = std::clamp(hint, 0, int(FView.size()));
    }
    FView.insert(pos, record);
    FCur = pos;
}

// For changes made to the store's rows directly. The version goes up before the rebuild, so this
// view records the new number and the others can tell that they are behind.
void TDataSet::StoreChanged()
{
    if (!FStore)
        return;
    ++FStore->Version;
    RebuildView(true);
    NotifyOtherStoreUsers();
}

void TDataSet::NotifyOtherStoreUsers(const TRecordPtr& inserted)
{
    // a table with no clone, the usual case, has nobody to tell
    if (FStore->Users.size() == 1 && FStore->Users.constFirst() == this)
        return;
    const QList<TDataSet*> users = FStore->Users;  // handlers may change the list
    for (TDataSet* other : users)
        if (other != this && other->Active()) {
            // Just a newly posted row can be slotted in. A null argument, as after an edit or a
            // delete, makes the other views rebuild, and so does a refusal by PlaceInsertedRow.
            if (!inserted || !other->PlaceInsertedRow(inserted))
                other->RebuildView(true);
            other->DataEvent(deDataSetChange);
        }
}

bool TDataSet::PlaceInsertedRow(const TRecordPtr& record)
{
    // Only a view that was up to date before this one row came: anything
    // else is rebuilt. The row goes where a rebuild would put it (a stable
    // sort of the store's rows), so the visible rows and order are the same.
    if (FState != dsBrowse || FStoreVersion != FStore->Version - 1)
        return false;
    const QVector<TRecordPtr>& rows = FStore->Rows;
    const bool last = !rows.isEmpty() && std::as_const(rows).back() == record;
    if (RecordVisible(*record)) {
        qsizetype pos;
        if (HasViewOrder()) {
            const auto less = [this](const TRecordPtr& a, const TRecordPtr& b) { return CompareViewOrder(*a, *b) < 0; };
            // The rows between lo and hi order equal to the new one. With keys 10, 20, 20, 30 and
            // a new 20, lo is 1 and hi is 3: a row at the end of the store goes to 3, after its
            // equals, and any other is left to a rebuild.
            const auto lo = std::lower_bound(FView.cbegin(), FView.cend(), record, less);
            const auto hi = std::upper_bound(lo, FView.cend(), record, less);
            if (lo != hi && !last)
                return false;  // among equal rows its place is its place in the store
            pos = hi - FView.cbegin();
        } else {
            // With no order the view follows the store, so just a row at the store's end has a
            // known place: the view's end.
            if (!last)
                return false;
            pos = FView.size();
        }
        const bool wasEmpty = FView.isEmpty();
        FView.insert(pos, record);
        // Keeps the cursor on the same row: with FCur at 2 and an insertion at 2, the old row is
        // now at 3.
        if (wasEmpty)
            FCur = 0;
        else if (pos <= FCur)
            ++FCur;
    }
    // Recorded for an invisible row as well, since the view is right without it. Otherwise the
    // next insertion would force a rebuild.
    FStoreVersion = FStore->Version;
    return true;
}

quint64 TDataSet::ViewRowId(int row) const { return row >= 0 && row < FView.size() ? FView[row]->Id : 0; }

// Leaves FBof and FEof alone and sends no event; both are the caller's job. An index outside the
// view is clamped to the nearest row.
void TDataSet::MoveToView(int index)
{
    FCur = FView.isEmpty() ? -1 : std::clamp(index, 0, int(FView.size()) - 1);
}

// A new row being entered counts as content although it is not in the view yet.
bool TDataSet::IsEmpty() const { return FView.isEmpty() && FState != dsInsert; }

// Counts the visible rows, not the store's: rows outside the range or the filter are left out.
int TDataSet::RecordCount() const { return Active() ? int(FView.size()) : 0; }

// Counts from 1. A row being inserted has no number yet and gives -1, as does an empty or closed
// data set.
int TDataSet::RecNo() const
{
    if (!Active() || FState == dsInsert || FCur < 0)
        return -1;
    return FCur + 1;
}

// ---------------------------------------------------------------- events

void TDataSet::DoBeforeScroll()
{
    if (BeforeScroll) BeforeScroll(this);
}

void TDataSet::DoAfterScroll()
{
    if (AfterScroll) AfterScroll(this);
}

void TDataSet::DataEvent(TDataEvent event, intptr_t info)
{
    bool notify = FDisableCount == 0;
    // These two pass even while controls are disabled. Post relies on deUpdateRecord to bring what
    // controls still hold into the edit buffer before it is stored.
    if (event == deUpdateRecord || event == deFocusControl)
        notify = true;
    if (!notify) {
        FChangedWhileDisabled = true;
        return;
    }
    NotifyDataSources(event, info);
}

void TDataSet::NotifyDataSources(TDataEvent event, intptr_t info)
{
    // a table filled with no view on it sends an event for every field set
    if (FDataSources.isEmpty())
        return;
    const QList<TDataSource*> sources = FDataSources;  // handlers may change the list
    for (TDataSource* ds : sources)
        ds->DataEvent(event, info);
}

void TDataSet::DisableControls()
{
    // Calls nest: the outermost one alone notes the state and clears the record of missed events.
    if (FDisableCount++ == 0) {
        FStateAtDisable = FState;
        FChangedWhileDisabled = false;
        FEnableEvent = deDataSetChange;
    }
}

void TDataSet::EnableControls()
{
    // A call without a matching DisableControls is ignored, and inner calls just count down.
    if (FDisableCount == 0 || --FDisableCount > 0)
        return;
    // Stands in for the events held back meanwhile: a state change if the state differs from the
    // one noted, then a single event for the data. The count is 0 by now, so both get through.
    if (FState != FStateAtDisable)
        DataEvent(deUpdateState);
    DataEvent(FEnableEvent);
}

void TDataSet::AddDataSource(TDataSource* ds)
{
    if (!FDataSources.contains(ds))
        FDataSources.append(ds);
}

void TDataSet::RemoveDataSource(TDataSource* ds) { FDataSources.removeAll(ds); }

// ---------------------------------------------------------------- navigation

void TDataSet::First()
{
    // Comes first because posting a pending edit can add, move or hide rows, and the cursor should
    // be placed in the view that results. The other moves do the same.
    CheckBrowseMode();
    DoBeforeScroll();
    MoveToView(0);
    FBof = true;
    FEof = FView.isEmpty();
    DataEvent(deDataSetChange);
    DoAfterScroll();
}

void TDataSet::Last()
{
    CheckBrowseMode();
    DoBeforeScroll();
    MoveToView(int(FView.size()) - 1);
    FEof = true;
    FBof = FView.isEmpty();
    DataEvent(deDataSetChange);
    DoAfterScroll();
}

// Moves by up to the given distance and returns how far the cursor went. In five rows with FCur at
// 3, MoveBy(4) aims at 7, stops at 4, sets FEof and returns 1.
int TDataSet::MoveBy(int distance)
{
    CheckBrowseMode();
    int moved = 0;
    DoBeforeScroll();
    // FEof is set by trying to go past the last row, not by reaching it. A step forward from the
    // last row moves 0 rows but sets the flag, which ends a loop that runs until the end.
    if ((distance > 0 && !FEof) || (distance < 0 && !FBof)) {
        FBof = FEof = false;
        int target = FCur + distance;
        if (target >= int(FView.size())) {
            target = int(FView.size()) - 1;
            FEof = true;
        }
        if (target < 0) {
            target = 0;
            FBof = true;
        }
        if (FView.isEmpty()) {
            FBof = FEof = true;
            target = -1;
        }
        moved = target - FCur;
        FCur = target;
        // A move of 0 still sends a change event, because the end flags may differ now.
        DataEvent(moved != 0 ? deDataSetScroll : deDataSetChange, moved);
        DoAfterScroll();
    }
    return moved;
}

void TDataSet::SetRecNo(int value)
{
    CheckBrowseMode();
    if (FView.isEmpty())
        return;
    // Counts from 1 and clamps: in five rows, 0 goes to the first and 99 to the last. If the
    // cursor is there already, no scroll event is sent and the end flags stay.
    int target = std::clamp(value, 1, int(FView.size())) - 1;
    if (target == FCur)
        return;
    DoBeforeScroll();
    FCur = target;
    FBof = FEof = false;
    DataEvent(deDataSetChange);
    DoAfterScroll();
}

// Walks the view from one index by step and stops at the first row that passes the filter.
// PassesFilter does not look at FFiltered, so this finds matching rows while filtering is off. If
// none passes, the cursor stays and no scroll event is sent, though a pending edit has been ended
// by then.
bool TDataSet::FindFrom(int from, int step, bool atStart, bool atEnd)
{
    CheckBrowseMode();
    for (int i = from; i >= 0 && i < FView.size(); i += step)
        if (PassesFilter(*std::as_const(FView)[i])) {
            DoBeforeScroll();
            FCur = i;
            FBof = atStart;
            FEof = atEnd;
            DataEvent(atStart || atEnd ? deDataSetChange : deDataSetScroll);
            DoAfterScroll();
            return true;
        }
    return false;
}

bool TDataSet::FindFirst() { return FindFrom(0, 1, true, false); }
bool TDataSet::FindLast() { return FindFrom(int(FView.size()) - 1, -1, false, true); }
bool TDataSet::FindNext() { return FindFrom(FCur + 1, 1, false, false); }
bool TDataSet::FindPrior() { return FindFrom(FCur - 1, -1, false, false); }

// Compares key fields of any record with given values, reading them through the fields by way of
// the temporary buffer, so the cursor does not move. Every field has to match.
bool TDataSet::RecordMatches(const TRecordBuffer& record, const QList<TField*>& fields, const QList<Variant>& values,
                             TLocateOptions options) const
{
    auto* self = const_cast<TDataSet*>(this);
    Restore<TRecordBuffer*> keep(self->FTempBuffer);
    self->FTempBuffer = const_cast<TRecordBuffer*>(&record);
    for (int i = 0; i < fields.size(); ++i) {
        Variant fv = fields[i]->Value();
        // A missing key value counts as Null, and Null matches Null alone.
        const Variant& kv = i < values.size() ? values[i] : NullVariant;
        if (kv.IsClear() || fv.IsClear()) {
            if (kv.IsClear() != fv.IsClear())
                return false;
            continue;
        }
        // Text on either side makes it a comparison of texts. A key "1" with loPartialKey
        // therefore matches an integer field holding 12, while a numeric key 1 goes to the numeric
        // test below.
        if (IsStringFieldType(fields[i]->DataType()) || kv.IsString()) {
            QString a = fields[i]->AsString(), b = kv.ToString();
            Qt::CaseSensitivity cs = options.Contains(loCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
            if (options.Contains(loPartialKey) ? !a.startsWith(b, cs) : a.compare(b, cs) != 0)
                return false;
            continue;
        }
        try {
            // Numbers and dates of different Variant types compare as doubles, so an integer 5
            // equals a floating 5.0. A value that cannot be converted throws, which counts as no
            // match.
            if (fv.IsNumeric() || fv.VarType() == varDate) {
                if (fv.ToDouble() != kv.ToDouble())
                    return false;
            } else if (!(fv == kv)) {
                return false;
            }
        } catch (const EVariantError&) {
            return false;
        }
    }
    return true;
}

// Moves to the first matching row from the top of the view, so rows hidden by the filter are not
// found. One key field takes the value as it is; several need an array in the same order. Without
// a match the cursor stays.
bool TDataSet::Locate(const QString& keyFields, const Variant& keyValues, TLocateOptions options)
{
    CheckBrowseMode();
    QList<TField*> fields = GetFieldList(keyFields);
    QList<Variant> values;
    if (fields.size() == 1)
        values << keyValues;
    else
        values = keyValues.ToArray().toList();
    for (int i = 0; i < FView.size(); ++i)
        if (RecordMatches(*std::as_const(FView)[i], fields, values, options)) {
            DoBeforeScroll();
            FCur = i;
            FBof = FEof = false;
            DataEvent(deDataSetChange);
            DoAfterScroll();
            return true;
        }
    return false;
}

// Reads result fields from the first matching row of the view without moving the cursor, sending
// events or ending an edit. The match is exact and minds case. No match gives Null, and several
// result fields give an array.
Variant TDataSet::Lookup(const QString& keyFields, const Variant& keyValues, const QString& resultFields)
{
    CheckActive();
    QList<TField*> fields = GetFieldList(keyFields);
    QList<TField*> results = GetFieldList(resultFields);
    QList<Variant> values;
    if (fields.size() == 1)
        values << keyValues;
    else
        values = keyValues.ToArray().toList();
    for (const TRecordPtr& r : FView)
        if (RecordMatches(*r, fields, values, {})) {
            // RecordMatches has put the buffer back already, so the matching row is exposed again
            // for the result fields. The return value is made before the guard restores the old
            // buffer.
            Restore<TRecordBuffer*> keep(FTempBuffer);
            FTempBuffer = r.get();
            if (results.size() == 1)
                return results[0]->Value();
            VariantArray a;
            for (TField* f : results) a << f->Value();
            return Variant(a);
        }
    return Variant::Null();
}

// Reads the key from the given record, then asks the other data set for the result. A closed or
// unset lookup data set gives Null rather than an error.
Variant TDataSet::LookupFieldValue(const TField* field, const TRecordBuffer& record) const
{
    if (!field->FLookupDataSet || !field->FLookupDataSet->Active())
        return Variant::Null();
    auto* self = const_cast<TDataSet*>(this);
    Variant key;
    {
        // The block limits the borrowed buffer to reading the key; it is back in place before the
        // other data set is searched.
        Restore<TRecordBuffer*> keep(self->FTempBuffer);
        self->FTempBuffer = const_cast<TRecordBuffer*>(&record);
        key = FieldValues(field->KeyFields);
    }
    // Without this a Null key would match a row whose own key is Null, since RecordMatches treats
    // the two as equal.
    if (key.IsClear())
        return Variant::Null();
    return field->FLookupDataSet->Lookup(field->LookupKeyFields, key, field->LookupResultField);
}

// ---------------------------------------------------------------- bookmarks

TBookmark TDataSet::Bookmark() const
{
    TRecordPtr r = CurrentRecord();
    return r ? MakeBookmark(r->Id) : TBookmark();
}

bool TDataSet::BookmarkValid(const TBookmark& b) const
{
    quint64 id = BookmarkId(b);
    return id != 0 && ViewIndexOfId(id) >= 0;
}

void TDataSet::GotoBookmark(const TBookmark& b)
{
    CheckBrowseMode();
    // Looked up after CheckBrowseMode, because posting may shift rows and make an earlier index
    // wrong.
    int i = ViewIndexOfId(BookmarkId(b));
    if (i < 0)
        DatabaseError(QStringLiteral("Record not found"));
    DoBeforeScroll();
    FCur = i;
    FBof = FEof = false;
    DataEvent(deDataSetChange);
    DoAfterScroll();
}

// Orders bookmarks by their rows' places in the view. An empty one comes before any other, and a
// row no longer in the view has place -1, so it comes before the visible rows and equals other
// missing ones.
int TDataSet::CompareBookmarks(const TBookmark& a, const TBookmark& b) const
{
    if (a.isEmpty() || b.isEmpty())
        return a.isEmpty() == b.isEmpty() ? 0 : (a.isEmpty() ? -1 : 1);
    int ia = ViewIndexOfId(BookmarkId(a)), ib = ViewIndexOfId(BookmarkId(b));
    return ia < ib ? -1 : ia > ib ? 1 : 0;
}

// ---------------------------------------------------------------- editing

void TDataSet::CheckBrowseMode()
{
    CheckActive();
    DataEvent(deCheckBrowseMode);
    if (FState == dsEdit || FState == dsInsert) {
        // Controls hand over what they hold here, which may set FModified, so the flag can be
        // tested only afterwards.
        UpdateRecord();
        if (FModified)
            Post();
        else
            Cancel();
    }
}

void TDataSet::UpdateRecord()
{
    if (FState != dsEdit && FState != dsInsert && FState != dsSetKey)
        DatabaseError(QStringLiteral("Dataset not in edit or insert mode"));
    DataEvent(deUpdateRecord);
}

void TDataSet::Edit()
{
    if (FState == dsEdit || FState == dsInsert)
        return;
    CheckActive();
    // There is no row to edit in an empty view, so a new one is begun instead.
    if (FView.isEmpty()) {
        Insert();
        return;
    }
    CheckBrowseMode();
    if (!CanModify())
        DatabaseError(QStringLiteral("Cannot modify a read-only dataset"));
    if (BeforeEdit) BeforeEdit(this);
    // The edit works on a copy: Cancel just drops it, and other data sets on the store go on
    // showing the old values until Post.
    FEditBuffer = std::make_shared<TRecordBuffer>(*CurrentRecord());
    SetState(dsEdit);
    DataEvent(deRecordChange);
    if (AfterEdit) AfterEdit(this);
}

void TDataSet::CreateFields()
{
    for (int i = 0; i < FFieldDefs.Count(); ++i)
        CreateField(FFieldDefs[i])->FDefaultField = true;
    // Tells closing that these fields are to be destroyed, so that the next opening makes them
    // from the definitions it finds then.
    FDefaultFields = true;
}

void TDataSet::DoAfterOpen()
{
    if (AfterOpen) AfterOpen(this);
}

void TDataSet::DoOnNewRecord()
{
    if (OnNewRecord) OnNewRecord(this);
}

namespace {
// FInsertAt while Append calls Insert: the new row goes after the last one.
constexpr int AppendPlace = -2;
} // namespace

// The place is set before any event, and the data set change the insert
// sends carries it (place + 1): a view shows the new row there at once.
void TDataSet::Insert()
{
    CheckBrowseMode();
    // Takes the mark left by Append and clears it in one step, so a later plain Insert does not
    // append.
    const bool append = std::exchange(FInsertAt, -1) == AppendPlace;
    if (!CanModify())
        DatabaseError(QStringLiteral("Cannot modify a read-only dataset"));
    if (BeforeInsert) BeforeInsert(this);
    DoBeforeScroll();
    FEditBuffer = NewRecord(FSlotCount);
    // An appended row gets the place after the last visible one; an inserted one takes the current
    // row's place, or 0 when there is none. FCur itself does not move, so Cancel comes back to the
    // same row.
    FInsertAt = append ? int(FView.size()) : FCur < 0 ? 0 : FCur;
    SetState(dsInsert);
    // If the handler for new records fails, the buffer is dropped and the data set is back in
    // browse state before the exception leaves.
    try {
        DoOnNewRecord();
    } catch (...) {
        FEditBuffer.reset();
        SetState(dsBrowse);
        throw;
    }
    CalculateFields(*FEditBuffer);
    // Values set by OnNewRecord are defaults, not user changes; with the flag left set, an
    // untouched new row would be posted rather than cancelled.
    FModified = false;
    DataEvent(deDataSetChange, FInsertAt + 1);
    if (AfterInsert) AfterInsert(this);
    DoAfterScroll();
}

void TDataSet::Append()
{
    CheckBrowseMode();
    // Set after CheckBrowseMode because that may post an earlier insert, which still needs its own
    // FInsertAt. The check inside Insert then usually finds nothing left to end.
    FInsertAt = AppendPlace;
    Insert();
}

void TDataSet::CheckRequiredFields()
{
    for (TField* f : FFields)
        if (f->Required() && !f->ReadOnly() && f->FieldKind() == fkData && f->IsNull()) {
            // The focus has to move first, since the next line throws. Read-only and calculated
            // fields are exempt from the test.
            f->FocusControl();
            DatabaseError(QStringLiteral("Field '%1' must have a value").arg(f->DisplayName()));
        }
}

// Collects what controls hold, checks the row, lets InternalPost handle it, and then changes the
// store and this view. Up to that point a failure leaves the data set editing with its buffer
// whole, so the user can correct it and try again.
void TDataSet::Post()
{
    CheckActive();
    if (FState != dsEdit && FState != dsInsert)
        return;
    UpdateRecord();
    if (BeforePost) BeforePost(this);
    CheckRequiredFields();
    bool inserting = FState == dsInsert;
    // OnPostError may ask for another try by setting retry, which runs InternalPost again on the
    // same buffer. Without a handler or a retry the exception goes to the caller.
    for (;;) {
        try {
            InternalPost(*FEditBuffer, inserting);
            break;
        } catch (const Exception& e) {
            bool retry = false;
            if (!OnPostError) throw;
            OnPostError(this, e, retry);
            if (!retry) throw;
        }
    }
    // Done after InternalPost, which may have altered the values the calculation reads.
    CalculateFields(*FEditBuffer);
    TRecordPtr added;  // the row inserted, for the other views of the store
    if (inserting) {
        TRecordPtr rec = std::move(FEditBuffer);
        // InternalPost may have given the row its id already
        if (rec->Id == 0)
            rec->Id = FStore->NextId++;
        if (FStore->Users.size() > 1)
            added = rec;
        QVector<TRecordPtr>& rows = FStore->Rows;
        // A view of every row in store order shares the store's list (see
        // RebuildView); the new row goes at the same place in both, so the
        // list stays shared rather than growing twice.
        if (!HasViewOrder() && !Filtering() && FView.size() == rows.size() &&
            (rows.isEmpty() || FView.constData() == rows.constData())) {
            // The view and the store have the same rows in the same order here, so the place in
            // the view is the place in the store.
            const int pos = std::clamp(FInsertAt, 0, int(rows.size()));
            FView = QVector<TRecordPtr>();  // let go first: inserting into a shared list would copy it
            rows.insert(pos, std::move(rec));
            FView = rows;
            if (RecordInRange(*std::as_const(rows)[pos])) {
                FCur = pos;
            } else {
                // Removing the row gives the view a list of its own, as the store must keep a row
                // that the view's range leaves out.
                FView.removeAt(pos);
                MoveToView(FInsertAt);
            }
        } else {
            // at the row that was current in the visible order, or at the end
            int storePos = int(rows.size());
            // Turns a visible place into a store place. With A, B, C, D stored, B and D visible
            // and an insert at view place 1, that is D, at store index 3, so the new row lands
            // between C and D.
            if (FInsertAt >= 0 && FInsertAt < FView.size())
                storePos = int(rows.indexOf(std::as_const(FView)[FInsertAt]));
            rows.insert(storePos < 0 ? rows.size() : storePos, rec);
            PlaceInView(rec, FInsertAt);
        }
    } else {
        TRecordPtr cur = CurrentRecord();
        // The values move into the existing record rather than a new one, so its id stays and
        // every view that holds the pointer has the new values.
        cur->Values = std::move(FEditBuffer->Values);
        FEditBuffer.reset();
        // without an order or a filter a row that stays in range keeps its place
        if (HasViewOrder() || Filtering() || !RecordInRange(*cur)) {
            // Taken out first, so that PlaceInView searches rows that are in order among
            // themselves. The old index serves as the hint should the row no longer be visible.
            const int at = FCur;
            FView.removeAt(at);
            PlaceInView(cur, at);
        }
    }
    // This view has been brought up to date by hand, so it takes the new number at once and need
    // not rebuild.
    ++FStore->Version;
    FStoreVersion = FStore->Version;
    FBof = FEof = FView.isEmpty();
    NotifyOtherStoreUsers(added);
    SetState(dsBrowse);
    DataEvent(deDataSetChange);
    if (AfterPost) AfterPost(this);
}

void TDataSet::Cancel()
{
    if (FState != dsEdit && FState != dsInsert)
        return;
    if (BeforeCancel) BeforeCancel(this);
    bool wasInsert = FState == dsInsert;
    InternalCancel();
    FEditBuffer.reset();
    SetState(dsBrowse);
    DataEvent(deDataSetChange);
    if (AfterCancel) AfterCancel(this);
    // The insert had shown another row than the current one, so ending it counts as a scroll.
    // Cancelling an edit stays on the same row.
    if (wasInsert) DoAfterScroll();
}

void TDataSet::Delete()
{
    CheckActive();
    // A row being inserted is not stored yet, so deleting it is the same as cancelling.
    if (FState == dsInsert) {
        Cancel();
        return;
    }
    if (FView.isEmpty())
        DatabaseError(QStringLiteral("Cannot perform this operation on an empty dataset"));
    if (!CanModify())
        DatabaseError(QStringLiteral("Cannot modify a read-only dataset"));
    // Just the event is sent, without the Post that CheckBrowseMode may do: changes pending in the
    // row to be deleted are dropped with the edit buffer below.
    DataEvent(deCheckBrowseMode);
    if (BeforeDelete) BeforeDelete(this);
    DoBeforeScroll();
    // A counted reference, which keeps the record alive while it is taken out of both lists.
    TRecordPtr cur = CurrentRecord();
    for (;;) {
        try {
            InternalDelete(*cur);
            break;
        } catch (const Exception& e) {
            bool retry = false;
            if (!OnDeleteError) throw;
            OnDeleteError(this, e, retry);
            if (!retry) throw;
        }
    }
    FEditBuffer.reset();
    int pos = FCur;
    FStore->Rows.removeOne(cur);
    FView.removeAt(pos);
    ++FStore->Version;
    FStoreVersion = FStore->Version;
    // The row that followed is now at the same index and becomes current. After the last of five
    // rows is deleted, index 4 is clamped to 3.
    MoveToView(pos);
    FBof = FView.isEmpty() || FCur == 0;
    FEof = FView.isEmpty();
    NotifyOtherStoreUsers();
    SetState(dsBrowse);
    DataEvent(deDataSetChange);
    if (AfterDelete) AfterDelete(this);
    DoAfterScroll();
}

// Values go to fields by position, and surplus ones are ignored. An empty Variant is skipped, so
// that field keeps what OnNewRecord gave it.
void TDataSet::InsertRecord(const QList<Variant>& values)
{
    Insert();
    for (int i = 0; i < values.size() && i < FFields.size(); ++i)
        if (!values[i].IsEmpty())
            FFields[i]->SetValue(values[i]);
    Post();
}

void TDataSet::AppendRecord(const QList<Variant>& values)
{
    Append();
    for (int i = 0; i < values.size() && i < FFields.size(); ++i)
        if (!values[i].IsEmpty())
            FFields[i]->SetValue(values[i]);
    Post();
}

void TDataSet::ClearFields()
{
    if (FState != dsEdit && FState != dsInsert)
        DatabaseError(QStringLiteral("Dataset not in edit or insert mode"));
    // Writes the slots directly, so no change event is sent for each field; one event for the data
    // set follows. Calculated and lookup fields are left alone.
    for (TField* f : FFields)
        if (f->FieldKind() == fkData && f->FSlot >= 0)
            FEditBuffer->Values[f->FSlot] = Variant::Null();
    FModified = true;
    DataEvent(deDataSetChange);
}

void TDataSet::Refresh()
{
    CheckBrowseMode();
    if (BeforeRefresh) BeforeRefresh(this);
    InternalRefresh();
    // InternalRefresh may have brought in other rows, so each is widened and calculated as on
    // opening, before the rebuild filters and orders by those values.
    if (FStore)
        for (const TRecordPtr& r : std::as_const(FStore->Rows)) {
            if (r->Values.size() < FSlotCount) r->Values.resize(FSlotCount);
            CalculateFields(*r);
        }
    RebuildView(true);
    DataEvent(deDataSetChange);
    if (AfterRefresh) AfterRefresh(this);
}

void TDataSet::FieldChanged(TField* field)
{
    if (field->FieldKind() == fkData || field->FieldKind() == fkInternalCalc)
        FModified = true;
    // Runs before OnChange, so that the field's handler already sees calculated values that match
    // the change.
    if (OnCalcFields && FEditBuffer && (FState == dsEdit || FState == dsInsert))
        CalculateFields(*FEditBuffer);
    if (field->OnChange)
        field->OnChange(field);
    // The field's address travels as the event's info; TDataSource and TDataLink cast it back for
    // deFieldChange.
    DataEvent(deFieldChange, reinterpret_cast<intptr_t>(field));
}

// Runs OnCalcFields with the given record as the active buffer in state dsCalcFields, and does
// nothing when there is no handler or no calculated field. The guards put back the buffer and the
// state, so calls from within an edit return to it.
void TDataSet::CalculateFields(TRecordBuffer& record)
{
    if (!OnCalcFields)
        return;
    bool any = false;
    for (TField* f : FFields)
        if (f->Calculated()) {
            any = true;
            // Cleared first, so a field that the handler does not set ends up Null rather than
            // keeping the last result.
            if (f->FSlot >= 0 && f->FSlot < record.Values.size())
                record.Values[f->FSlot] = Variant::Null();
        }
    if (!any)
        return;
    Restore<TRecordBuffer*> keepBuf(FTempBuffer);
    Restore<TDataSetState> keepState(FState);
    FTempBuffer = &record;
    FState = dsCalcFields;
    OnCalcFields(this);
}

// ---------------------------------------------------------------- filter

void TDataSet::SetFilter(const QString& text)
{
    if (text == FFilter)
        return;
    FFilter = text;
    // Reset even when filtering is off, since FindFirst and its kin use the prepared filter too.
    FFilterState.reset();
    if (Active() && FFiltered) {
        CheckBrowseMode();
        // The old position means little under another filter, so the view is rebuilt without it,
        // and First() then places the cursor and sends the events.
        RebuildView(false);
        First();
    }
}

void TDataSet::SetFiltered(bool value)
{
    if (value == FFiltered)
        return;
    FFiltered = value;
    if (Active()) {
        CheckBrowseMode();
        RebuildView(false);
        First();
    }
}

void TDataSet::SetFilterOptions(TFilterOptions o)
{
    FFilterOptions = o;
    // Options such as ignoring case are built into the prepared expression, so it has to be made
    // again.
    FFilterState.reset();
    if (Active() && FFiltered) {
        CheckBrowseMode();
        RebuildView(false);
        First();
    }
}

// The prepared expression does not depend on the handler and is kept; just the view is rebuilt.
void TDataSet::SetOnFilterRecord(TFilterRecordEvent e)
{
    FOnFilterRecord = std::move(e);
    if (Active() && FFiltered) {
        CheckBrowseMode();
        RebuildView(false);
        First();
    }
}

// ---------------------------------------------------------------- row access

Variant TDataSet::RowValue(int row, const TField* field) const
{
    if (row < 0 || row >= FView.size())
        return Variant::Null();
    auto* self = const_cast<TDataSet*>(this);
    Restore<TRecordBuffer*> keep(self->FTempBuffer);
    self->FTempBuffer = FView[row].get();
    return field->Value();
}

Variant TDataSet::RecordValue(const TRecordBuffer& record, const TField* field) const
{
    auto* self = const_cast<TDataSet*>(this);
    Restore<TRecordBuffer*> keep(self->FTempBuffer);
    self->FTempBuffer = const_cast<TRecordBuffer*>(&record);
    return field->Value();
}

// Gives a pointer to the value inside the record, which holds as long as the record's values are
// not changed. Null means a lookup field, whose value is not in the record and has to be read with
// RecordValue; an absent value gives the shared Null instead.
const Variant* TDataSet::RecordValueInPlace(const TRecordBuffer& record, const TField* field) const
{
    if (field->Lookup())
        return nullptr;
    auto* self = const_cast<TDataSet*>(this);
    Restore<TRecordBuffer*> keep(self->FTempBuffer);
    self->FTempBuffer = const_cast<TRecordBuffer*>(&record);
    const Variant* v = field->PeekValue();
    return v ? v : &NullVariant;
}

QString TDataSet::RowDisplayText(int row, const TField* field) const
{
    if (row < 0 || row >= FView.size())
        return QString();
    auto* self = const_cast<TDataSet*>(this);
    Restore<TRecordBuffer*> keep(self->FTempBuffer);
    self->FTempBuffer = FView[row].get();
    return field->DisplayText();
}

TBookmark TDataSet::RowBookmark(int row) const
{
    if (row < 0 || row >= FView.size())
        return TBookmark();
    return MakeBookmark(FView[row]->Id);
}

// Makes a visible row the active buffer for as long as the object lives. For an invalid row, or
// the row being edited, FDataSet stays unset and the destructor does nothing, so the edit buffer
// goes on showing.
TDataSetRowScope::TDataSetRowScope(const TDataSet* dataSet, int row)
{
    if (!dataSet || row < 0 || row >= dataSet->FView.size())
        return;
    // a record being inserted is no row of the view: the current row shows its own values
    bool editingThis = dataSet->FState == dsEdit && row == dataSet->FCur;
    if (editingThis)
        return;
    FDataSet = const_cast<TDataSet*>(dataSet);
    // Keeping the earlier buffer lets scopes nest, provided they end in the reverse order.
    FSaved = FDataSet->FTempBuffer;
    // read through the const list: the view may share the store's list, and a
    // non-const access would copy a million rows' pointers
    FDataSet->FTempBuffer = std::as_const(FDataSet->FView)[row].get();
}

TDataSetRowScope::~TDataSetRowScope()
{
    if (FDataSet)
        FDataSet->FTempBuffer = FSaved;
}

// ---------------------------------------------------------------- TDataSource

TDataSource::TDataSource(TComponent* owner) : TComponent(owner) {}

TDataSource::~TDataSource()
{
    // a source being destroyed tells its links, not its handlers
    OnStateChange = nullptr;
    OnDataChange = nullptr;
    OnUpdateData = nullptr;
    SetDataSet(nullptr);
    const QList<TDataLink*> links = FLinks;  // handlers may change the list
    for (TDataLink* l : links)
        l->SetDataSource(nullptr);
}

void TDataSource::SetDataSet(TDataSet* ds)
{
    if (ds == FDataSet)
        return;
    if (FDataSet) {
        // Both ties to the old data set are cut before the new ones are made: its list of sources,
        // and the notice asked for in case it is destroyed.
        FDataSet->RemoveDataSource(this);
        RemoveFreeNotification(FDataSet);
    }
    FDataSet = ds;
    if (FDataSet) {
        FDataSet->AddDataSource(this);
        FreeNotification(FDataSet);
    }
    DataEvent(deUpdateState, 0);
}

void TDataSource::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    // The data set is going away while still attached. The pointer is cleared before the event,
    // because links answer it by asking for the state again.
    if (operation == opRemove && component == FDataSet) {
        FDataSet->RemoveDataSource(this);
        FDataSet = nullptr;
        DataEvent(deUpdateState, 0);
    }
}

void TDataSource::SetEnabled(bool v)
{
    if (v == FEnabled)
        return;
    FEnabled = v;
    DataEvent(deUpdateState, 0);
}

// Starts an edit on a control's behalf, and does so just from browse state and with FAutoEdit on;
// otherwise the call has no effect.
void TDataSource::Edit()
{
    if (FAutoEdit && State() == dsBrowse)
        FDataSet->Edit();
}

void TDataSource::DataEvent(TDataEvent event, intptr_t info)
{
    if (event == deDisabledStateChange) {
        // the data set opened (info 1) or closed (0) while its controls were
        // disabled: the links follow its activity and may react themselves
        FLastState = State();
        const QList<TDataLink*> links = FLinks;
        for (TDataLink* l : links) {
            l->UpdateState();
            l->DataEvent(event, info);
        }
        return;
    }
    // Reports a state just when it differs from the last one sent. FLastState is set before the
    // links are called, so an event raised by one of them is compared with the new state.
    if (event == deUpdateState) {
        TDataSetState st = State();
        if (st == FLastState)
            return;
        TDataSetState prev = FLastState;
        FLastState = st;
        const QList<TDataLink*> links = FLinks;  // handlers may change the list
        for (TDataLink* l : links)
            l->UpdateState();
        if (OnStateChange) OnStateChange(this);
        // On becoming active or inactive the data shown changes as well as the state, so
        // OnDataChange is called without a field.
        if (prev == dsInactive || st == dsInactive)
            if (OnDataChange) OnDataChange(this, nullptr);
        return;
    }
    if (State() == dsInactive)
        return;
    // Links come before the source's own handlers; for deUpdateRecord the controls have handed
    // over their text by the time OnUpdateData runs.
    const QList<TDataLink*> links = FLinks;  // handlers may change the list
    for (TDataLink* l : links)
        l->DataEvent(event, info);
    switch (event) {
    case deFieldChange:
        if (OnDataChange) OnDataChange(this, reinterpret_cast<TField*>(info));
        break;
    case deRecordChange: case deDataSetChange: case deDataSetScroll: case deLayoutChange:
        if (OnDataChange) OnDataChange(this, nullptr);
        break;
    case deUpdateRecord:
        if (OnUpdateData) OnUpdateData(this);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- TDataLink

TDataLink::~TDataLink()
{
    // Only leaves the source's list. The derived part is gone by now, so overrides of
    // ActiveChanged and the like could no longer be reached from here.
    if (FDataSource)
        FDataSource->FLinks.removeAll(this);
}

void TDataLink::SetDataSource(TDataSource* ds)
{
    if (ds == FDataSource)
        return;
    if (FDataSource)
        FDataSource->FLinks.removeAll(this);
    FDataSource = ds;
    if (FDataSource)
        FDataSource->FLinks.append(this);
    UpdateState();
}

// Works out activity and editing from the source's state and calls a hook just for the one that
// changed. Each flag is set before its hook, so the hook sees the new value.
void TDataLink::UpdateState()
{
    bool active = FDataSource && FDataSource->State() != dsInactive;
    if (active != FActive) {
        FActive = active;
        ActiveChanged();
    }
    // The state is read again here, since ActiveChanged may have altered it.
    TDataSetState st = FDataSource ? FDataSource->State() : dsInactive;
    bool editing = active && (st == dsEdit || st == dsInsert) && !FReadOnly;
    if (editing != FEditing) {
        FEditing = editing;
        EditingChanged();
    }
}

bool TDataLink::Edit()
{
    if (!FReadOnly && FDataSource)
        FDataSource->Edit();
    // The data set's change of state comes back through UpdateState during the call above, so
    // FEditing already tells whether editing began. A read-only link gives false.
    return FEditing;
}

void TDataLink::DataEvent(TDataEvent event, intptr_t info)
{
    switch (event) {
    case deFieldChange: case deRecordChange:
        // For a field change the info is the field's address.
        RecordChanged(reinterpret_cast<TField*>(info));
        break;
    case deDataSetChange:
        // The place that Insert sends along with this event is not passed to the hook.
        DataSetChanged();
        break;
    case deDataSetScroll:
        // The info is the signed number of rows that MoveBy moved the cursor.
        DataSetScrolled(int(info));
        break;
    case deLayoutChange:
        LayoutChanged();
        break;
    case deUpdateRecord:
        UpdateData();
        break;
    case deCheckBrowseMode:
        CheckBrowseMode();
        break;
    case deFocusControl:
        FocusControl(reinterpret_cast<TField*>(info));
        break;
    default:
        break;
    }
}

// The three base types are registered through ClassRegistrar temporaries and the concrete field
// classes through their class references; a new field class has to be added to the list to be
// registered here.
void RegisterDBTypes()
{
    ClassRegistrar<TDataSet>();
    ClassRegistrar<TDataSource>();
    ClassRegistrar<TField>();
    for (TClass c : {TStringField::StaticClass(), TWideStringField::StaticClass(), TSmallintField::StaticClass(),
                     TIntegerField::StaticClass(), TWordField::StaticClass(), TAutoIncField::StaticClass(),
                     TLargeintField::StaticClass(), TBooleanField::StaticClass(), TFloatField::StaticClass(),
                     TCurrencyField::StaticClass(), TBCDField::StaticClass(), TFMTBCDField::StaticClass(),
                     TDateField::StaticClass(), TTimeField::StaticClass(), TDateTimeField::StaticClass(),
                     TSQLTimeStampField::StaticClass(), TMemoField::StaticClass(), TWideMemoField::StaticClass(),
                     TBlobField::StaticClass(), TGuidField::StaticClass(), TVariantField::StaticClass(),
                     TShortintField::StaticClass(), TByteField::StaticClass(), TLongWordField::StaticClass(),
                     TSingleField::StaticClass(), TExtendedField::StaticClass()})
        RegisterClass(c);
}

void TDataSet::SetMasterDataSet(TDataSet* value)
{
    if (value == FMasterDataSet)
        return;
    // The old master is released from its notice and the new one asked for it, so Notification can
    // clear the pointer. The master is not owned.
    if (FMasterDataSet)
        RemoveFreeNotification(FMasterDataSet);
    FMasterDataSet = value;
    if (value)
        FreeNotification(value);
}

void TDataSet::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    // Drops the pointer when the master is destroyed, so nothing reaches it afterwards through
    // this data set.
    if (operation == opRemove && component == FMasterDataSet)
        FMasterDataSet = nullptr;
}
