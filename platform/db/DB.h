#pragma once
// The data-set layer: TDataSet with fields, states, events, bookmarks,
// filters and data links, as the original platform's data-access classes
// behave. Rows are held in memory by the data set (a row store that clones
// may share); descendants fill the store (SQL queries) or keep it (memory
// tables). The order of states and events is documented in docs/data-sets.md.

#include "platform/rtti/Classes.h"
#include "platform/rtti/Interfaces.h"
#include "platform/db/TextChunks.h"
#include "platform/rtl/Variant.h"
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <vector>
#include <memory>

class TDataSet;
class TDataSource;
class TDataLink;
class TField;

HB_DECLARE_EXCEPTION(EDatabaseError, Exception)

// The original's field types, in its order.
enum TFieldType {
    ftUnknown, ftString, ftSmallint, ftInteger, ftWord, ftBoolean, ftFloat, ftCurrency, ftBCD, ftDate, ftTime,
    ftDateTime, ftBytes, ftVarBytes, ftAutoInc, ftBlob, ftMemo, ftGraphic, ftFmtMemo, ftParadoxOle, ftDBaseOle,
    ftTypedBinary, ftCursor, ftFixedChar, ftWideString, ftLargeint, ftADT, ftArray, ftReference, ftDataSet,
    ftOraBlob, ftOraClob, ftVariant, ftInterface, ftIDispatch, ftGuid, ftTimeStamp, ftFMTBcd, ftFixedWideChar,
    ftWideMemo, ftOraTimeStamp, ftOraInterval, ftLongWord, ftShortint, ftByte, ftExtended, ftConnection, ftParams,
    ftStream, ftTimeStampOffset, ftObject, ftSingle
};
QString FieldTypeName(TFieldType t);                 // "ftString"...
TFieldType FieldTypeFromName(const QString& name);   // ftUnknown when unknown
bool IsStringFieldType(TFieldType t);
bool IsIntegerFieldType(TFieldType t);
bool IsFloatFieldType(TFieldType t);                 // float, currency, BCD, single, extended
bool IsBlobFieldType(TFieldType t);

enum TDataSetState {
    dsInactive, dsBrowse, dsEdit, dsInsert, dsSetKey, dsCalcFields, dsFilter, dsNewValue, dsOldValue,
    dsCurValue, dsBlockRead, dsInternalCalc, dsOpening
};
enum TFieldKind { fkData, fkCalculated, fkLookup, fkInternalCalc, fkAggregate };
enum TProviderFlag { pfInUpdate, pfInWhere, pfInKey, pfHidden, pfRefreshOnInsert, pfRefreshOnUpdate };
using TProviderFlags = TSet<TProviderFlag>;
enum TLocateOption { loCaseInsensitive, loPartialKey };
using TLocateOptions = TSet<TLocateOption>;
enum TFilterOption { foCaseInsensitive, foNoPartialCompare };
using TFilterOptions = TSet<TFilterOption>;
enum TDataEvent {
    deFieldChange, deRecordChange, deDataSetChange, deDataSetScroll, deLayoutChange, deUpdateRecord,
    deUpdateState, deCheckBrowseMode, dePropertyChange, deFieldListChange, deFocusControl, deParentScroll,
    deConnectChange, deReconcileError, deDisabledStateChange
};
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
// What a cached update does, and what its error handler answers.
enum TUpdateKind { ukModify, ukInsert, ukDelete };
enum TUpdateAction { uaFail, uaAbort, uaSkip, uaRetry, uaApplied };

using TBookmark = QByteArray;

// ---------------------------------------------------------------- field definitions

struct TFieldDef {
    QString Name;
    TFieldType DataType = ftUnknown;
    int Size = 0;
    bool Required = false;
    int Precision = 0;
};

class TFieldDefs {
public:
    TFieldDef& Add(const QString& name, TFieldType type, int size = 0, bool required = false);
    int Count() const { return int(FItems.size()); }
    const TFieldDef& operator[](int i) const { return FItems[i]; }
    TFieldDef& operator[](int i) { return FItems[i]; }
    int IndexOf(const QString& name) const;  // case-insensitive
    const TFieldDef* Find(const QString& name) const;
    void Clear() { FItems.clear(); }
    bool operator==(const TFieldDefs& o) const;

private:
    QVector<TFieldDef> FItems;
};

// ---------------------------------------------------------------- rows

struct TRecordBuffer;
using TRecordPtr = std::shared_ptr<TRecordBuffer>;

// The values of one record by slot. Ownership: the values are the record's
// own. A record made by NewRecord keeps them in the room after it in its own
// block; other records, and values that outgrow that room, keep them in an
// array of their own. Copies are deep (no sharing between records).
class TRecordValues {
public:
    TRecordValues() = default;
    TRecordValues(const TRecordValues& other);
    TRecordValues(TRecordValues&& other);
    TRecordValues& operator=(const TRecordValues& other);
    TRecordValues& operator=(TRecordValues&& other);
    ~TRecordValues();

    qsizetype size() const { return FSize; }
    qsizetype count() const { return FSize; }
    bool isEmpty() const { return FSize == 0; }
    Variant& operator[](qsizetype i) { return FData[i]; }
    const Variant& operator[](qsizetype i) const { return FData[i]; }
    const Variant& at(qsizetype i) const { return FData[i]; }
    Variant* data() { return FData; }
    const Variant* data() const { return FData; }
    const Variant* constData() const { return FData; }
    Variant* begin() { return FData; }
    Variant* end() { return FData + FSize; }
    const Variant* begin() const { return FData; }
    const Variant* end() const { return FData + FSize; }
    // New values are Empty.
    void resize(qsizetype size);
    void reserve(qsizetype capacity);
    void clear() { resize(0); }

private:
    friend TRecordPtr NewRecord(qsizetype slotCount);
    // Takes `capacity` values' room (not constructed) that outlives these values.
    void UseRoom(Variant* room, qsizetype capacity);
    void Grow(qsizetype capacity);
    bool OwnsArray() const { return FOwnsArray; }
    static constexpr qsizetype MaxCount = 0x7fffffff;

    // Sixteen bytes: a table holds one of these a row. Counts are those of a
    // record's fields.
    Variant* FData = nullptr;    // the record's room, an array of our own, or nothing
    int FSize = 0;
    unsigned FCapacity : 31 = 0;
    unsigned FOwnsArray : 1 = 0;  // FData is an array of our own
};
static_assert(sizeof(TRecordValues) == 16);

// One record of the store: field values by slot, plus a stable id that
// bookmarks refer to.
struct TRecordBuffer {
    quint64 Id = 0;
    TRecordValues Values;
};
// Two pointers and nothing pointing back at them: row lists grow by moving
// their bytes (realloc) rather than copying each row's pointer.
Q_DECLARE_TYPEINFO(TRecordPtr, Q_RELOCATABLE_TYPE);

// A record with `slotCount` Empty values, made with its values in one block.
TRecordPtr NewRecord(qsizetype slotCount);

// Lets go of a list of rows; when it was the list's last holder, the rows
// go last to first: their memory goes back as one run that the next large
// table takes again in order (building 100,000 rows after a release in
// allocation order took about twice as long).
void ReleaseRows(QVector<TRecordPtr>& ARows);

// Rows shared by a data set and its clones.
struct TRowStore {
    TRowStore() = default;
    TRowStore(const TRowStore&) = delete;
    TRowStore& operator=(const TRowStore&) = delete;
    ~TRowStore() { ReleaseRows(Rows); }
    QVector<TRecordPtr> Rows;
    quint64 NextId = 1;
    int Version = 0;  // bumped on every change; clones refresh their views
    QList<TDataSet*> Users;
    // Short texts given to new rows by copy are copied here side by side, so
    // a table filled row by row keeps its texts together and lets them go a
    // block at a time (the texts own their blocks: see TextChunks.h).
    TTextChunks Texts;
};

// ---------------------------------------------------------------- TField

class TField : public TComponent {
    HB_CLASS(TField, TComponent)
public:
    using TFieldNotifyEvent = std::function<void(TField* sender)>;
    using TFieldGetTextEvent = std::function<void(TField* sender, QString& text, bool displayText)>;
    using TFieldSetTextEvent = std::function<void(TField* sender, const QString& text)>;

    explicit TField(TComponent* owner = nullptr);
    ~TField() override;

    TDataSet* DataSet() const { return FDataSet; }
    // Attaches the field to a data set (closed); nullptr detaches.
    void SetDataSet(TDataSet* dataSet);

    const QString& FieldName() const { return FFieldName; }
    void SetFieldName(const QString& v) { FFieldName = v; }
    QString DisplayLabel() const { return FDisplayLabel.isEmpty() ? FFieldName : FDisplayLabel; }
    void SetDisplayLabel(const QString& v) { FDisplayLabel = v; }
    QString DisplayName() const { return DisplayLabel(); }
    int DisplayWidth() const;
    void SetDisplayWidth(int v) { FDisplayWidth = v; }
    TFieldType DataType() const { return FDataType; }
    void SetDataType(TFieldType t) { FDataType = t; }
    int Size() const { return FSize; }
    void SetSize(int v) { FSize = v; }
    TFieldKind FieldKind() const { return FFieldKind; }
    void SetFieldKind(TFieldKind k) { FFieldKind = k; }
    bool Calculated() const { return FFieldKind == fkCalculated || FFieldKind == fkInternalCalc; }
    bool Lookup() const { return FFieldKind == fkLookup; }
    int FieldNo() const { return FFieldNo; }   // 1-based position among data fields, 0 for others
    int Index() const;                          // position in the data set's field list
    bool Required() const { return FRequired; }
    void SetRequired(bool v) { FRequired = v; }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool v) { FReadOnly = v; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool v) { FVisible = v; }
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment a) { FAlignment = a; }
    TProviderFlags ProviderFlags() const { return FProviderFlags; }
    void SetProviderFlags(TProviderFlags f) { FProviderFlags = f; }
    const QString& DisplayFormat() const { return FDisplayFormat; }
    void SetDisplayFormat(const QString& v) { FDisplayFormat = v; }
    const QString& EditFormat() const { return FEditFormat; }
    void SetEditFormat(const QString& v) { FEditFormat = v; }
    const QString& EditMask() const { return FEditMask; }
    void SetEditMask(const QString& v) { FEditMask = v; }
    // "True;False" by default.
    const QString& DisplayValues() const { return FDisplayValues; }
    void SetDisplayValues(const QString& v) { FDisplayValues = v; }
    bool Currency() const { return FCurrency; }
    void SetCurrency(bool v) { FCurrency = v; }
    Variant MinValue() const { return FMinValue; }
    Variant MaxValue() const { return FMaxValue; }
    void SetMinValue(const Variant& v) { FMinValue = v; }
    void SetMaxValue(const Variant& v) { FMaxValue = v; }

    // Lookup fields: KeyFields of this data set found in LookupKeyFields of
    // LookupDataSet give LookupResultField.
    TDataSet* LookupDataSet() const { return FLookupDataSet; }
    void SetLookupDataSet(TDataSet* ds) { FLookupDataSet = ds; }
    QString LookupKeyFields, LookupResultField, KeyFields;

    // Values of the active record.
    Variant Value() const;
    // The stored value of the active record read in place, without a copy:
    // valid only until that record changes or the data set moves. nullptr
    // for a field with no stored value there (lookup fields, no record).
    const Variant* PeekValue() const;
    void SetValue(const Variant& value);
    // The value is taken over: a text set this way is stored without a copy.
    void SetValue(Variant&& value);
    Variant AsVariant() const { return Value(); }
    void SetAsVariant(const Variant& v) { SetValue(v); }
    bool IsNull() const { return Value().IsClear(); }
    void Clear() { SetValue(Variant::Null()); }
    QString AsString() const;
    void SetAsString(const QString& v);
    void SetAsString(QString&& v);
    int AsInteger() const;
    void SetAsInteger(int v) { SetValue(Variant(v)); }
    int64_t AsLargeInt() const;
    void SetAsLargeInt(int64_t v) { SetValue(Variant::FromInteger(v, varInt64)); }
    double AsFloat() const;
    void SetAsFloat(double v) { SetValue(Variant(v)); }
    ::Currency AsCurrency() const;
    void SetAsCurrency(::Currency v) { SetValue(Variant(v)); }
    TDateTime AsDateTime() const;
    void SetAsDateTime(TDateTime v) { SetValue(Variant(v)); }
    bool AsBoolean() const;
    void SetAsBoolean(bool v) { SetValue(Variant(v)); }
    QByteArray AsBytes() const;
    void SetAsBytes(const QByteArray& v) { SetValue(Variant::FromAnsiString(v)); }
    // The value before the current edit (the stored row).
    Variant OldValue() const;

    // Texts: DisplayText for showing, Text for editing; both go through
    // OnGetText when set. SetText goes through OnSetText when set.
    QString DisplayText() const;
    QString Text() const;
    void SetText(const QString& text);
    // The field's own text and text assignment, as without OnGetText / OnSetText
    // (handlers that take the events over fall back on them).
    QString DefaultText(bool displayText) const { return GetTextDefault(displayText); }
    void SetDefaultText(const QString& text) { SetTextDefault(text); }

    TFieldNotifyEvent OnChange;
    TFieldNotifyEvent OnValidate;
    TFieldGetTextEvent OnGetText;
    TFieldSetTextEvent OnSetText;

    // Asks the data links to focus the control bound to this field.
    void FocusControl();
    // Raises EDatabaseError unless the data set can be modified through this field.
    void CheckCanModify() const;

protected:
    // The default text of a value (DisplayFormat / EditFormat by type).
    virtual QString GetTextDefault(bool displayText) const;
    virtual void SetTextDefault(const QString& text);
    // Converts a value to the field's type, raising the field's error texts.
    // Taken by value: a value already of the field's type is moved through.
    // Not virtual: setting a value converts the usual cases the same way
    // without calling it.
    Variant Coerce(Variant value) const;

private:
    friend class TDataSet;
    // An integer in the field's integer type, within its range.
    Variant CoerceInteger(int64_t v) const;
    // The record a value set now is stored into without the general checks
    // (see SetValue); nullptr when they must run.
    TRecordBuffer* DirectBuffer() const;
    // Whether Coerce keeps the value as it is (a Unicode text that fits a
    // text field), or makes it an integer of the field's type with no bound
    // of its own to convert.
    bool TextFits(const Variant& value) const;
    bool PlainInteger(const Variant& value) const;
    // Stores a value PlainInteger accepts as Coerce converts it.
    void StoreInteger(Variant& slot, const Variant& value) const;
    // Stores a value already converted to the field's type.
    void StoreValue(Variant&& value);
    TDataSet* FDataSet = nullptr;
    QString FFieldName, FDisplayLabel, FDisplayFormat, FEditFormat, FEditMask;
    QString FDisplayValues = QStringLiteral("True;False");
    TFieldType FDataType = ftUnknown;
    int FSize = 0;
    int FDisplayWidth = 0;
    TFieldKind FFieldKind = fkData;
    int FFieldNo = 0;
    int FSlot = -1;
    bool FRequired = false, FReadOnly = false, FVisible = true, FCurrency = false;
    bool FDefaultField = false;
    TAlignment FAlignment = taLeftJustify;
    TProviderFlags FProviderFlags = {pfInUpdate, pfInWhere};
    Variant FMinValue, FMaxValue;
    TDataSet* FLookupDataSet = nullptr;
};

// Classes named as the original's field classes (the type decides behaviour).
// Numeric fields start right-aligned, as grids and edits show numbers.
#define HB_DECLARE_FIELD_CLASS(NAME, TYPE, SIZE)                                \
    class NAME : public TField {                                                \
        HB_CLASS(NAME, TField)                                                  \
    public:                                                                     \
        explicit NAME(TComponent* owner = nullptr) : TField(owner)              \
        {                                                                       \
            SetDataType(TYPE);                                                  \
            SetSize(SIZE);                                                      \
            if (IsIntegerFieldType(TYPE) || IsFloatFieldType(TYPE))             \
                SetAlignment(taRightJustify);                                   \
        }                                                                       \
    };
HB_DECLARE_FIELD_CLASS(TStringField, ftString, 20)
HB_DECLARE_FIELD_CLASS(TWideStringField, ftWideString, 20)
HB_DECLARE_FIELD_CLASS(TSmallintField, ftSmallint, 0)
HB_DECLARE_FIELD_CLASS(TIntegerField, ftInteger, 0)
HB_DECLARE_FIELD_CLASS(TWordField, ftWord, 0)
HB_DECLARE_FIELD_CLASS(TAutoIncField, ftAutoInc, 0)
HB_DECLARE_FIELD_CLASS(TLargeintField, ftLargeint, 0)
HB_DECLARE_FIELD_CLASS(TBooleanField, ftBoolean, 0)
HB_DECLARE_FIELD_CLASS(TFloatField, ftFloat, 0)
HB_DECLARE_FIELD_CLASS(TCurrencyField, ftCurrency, 0)
HB_DECLARE_FIELD_CLASS(TBCDField, ftBCD, 4)
HB_DECLARE_FIELD_CLASS(TFMTBCDField, ftFMTBcd, 8)
HB_DECLARE_FIELD_CLASS(TDateField, ftDate, 0)
HB_DECLARE_FIELD_CLASS(TTimeField, ftTime, 0)
HB_DECLARE_FIELD_CLASS(TDateTimeField, ftDateTime, 0)
HB_DECLARE_FIELD_CLASS(TSQLTimeStampField, ftTimeStamp, 0)
HB_DECLARE_FIELD_CLASS(TMemoField, ftMemo, 0)
HB_DECLARE_FIELD_CLASS(TWideMemoField, ftWideMemo, 0)
HB_DECLARE_FIELD_CLASS(TBlobField, ftBlob, 0)
HB_DECLARE_FIELD_CLASS(TGuidField, ftGuid, 38)
HB_DECLARE_FIELD_CLASS(TVariantField, ftVariant, 0)
HB_DECLARE_FIELD_CLASS(TShortintField, ftShortint, 0)
HB_DECLARE_FIELD_CLASS(TByteField, ftByte, 0)
HB_DECLARE_FIELD_CLASS(TLongWordField, ftLongWord, 0)
HB_DECLARE_FIELD_CLASS(TSingleField, ftSingle, 0)
HB_DECLARE_FIELD_CLASS(TExtendedField, ftExtended, 0)

// The field class the original makes for a field type.
TClass DefaultFieldClass(TFieldType type);

// ---------------------------------------------------------------- TDataSet

// Order of two values as local indexes and sorts compare them (Null first;
// texts in Polish alphabetical order).
int CompareFieldValues(const Variant& a, const Variant& b, bool noCase);

using TDataSetNotifyEvent = std::function<void(TDataSet* dataSet)>;
using TFilterRecordEvent = std::function<void(TDataSet* dataSet, bool& accept)>;
using TDataSetErrorEvent = std::function<void(TDataSet* dataSet, const Exception& e, bool& retry)>;

class TDataSet : public TComponent {
    HB_CLASS(TDataSet, TComponent)
public:
    explicit TDataSet(TComponent* owner = nullptr);
    ~TDataSet() override;

    // ---- state
    TDataSetState State() const { return FState; }
    bool Active() const { return FState != dsInactive; }
    void SetActive(bool value);
    void Open() { SetActive(true); }
    void Close() { SetActive(false); }
    bool IsEmpty() const;
    bool CanModify() const { return !FReadOnly; }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool v) { FReadOnly = v; }
    bool Modified() const { return FModified; }

    // ---- fields
    TFieldDefs& FieldDefs() { return FFieldDefs; }
    const TFieldDefs& FieldDefs() const { return FFieldDefs; }
    int FieldCount() const { return int(FFields.size()); }
    TField* Fields(int index) const { return FFields.at(index); }
    const QList<TField*>& FieldList() const { return FFields; }
    // Case-insensitive; nullptr when missing.
    TField* FindField(const QString& name) const;
    // Raises EDatabaseError "Field '%s' not found".
    TField* FieldByName(const QString& name) const;
    // Values of ";"-separated fields (a Variant array for several names).
    Variant FieldValues(const QString& names) const;
    void SetFieldValues(const QString& names, const Variant& value);
    // Fields of ";"-separated names, each required to exist.
    QList<TField*> GetFieldList(const QString& names) const;
    // Creates a field for a definition, owned by the data set.
    TField* CreateField(const TFieldDef& def);
    // True when the fields were made from the definitions at open.
    bool DefaultFields() const { return FDefaultFields; }

    // ---- navigation
    void First();
    void Last();
    void Next() { MoveBy(1); }
    void Prior() { MoveBy(-1); }
    int MoveBy(int distance);
    bool Bof() const { return FBof; }
    bool Eof() const { return FEof; }
    // 1-based number of the current row among the visible rows; -1 when none.
    int RecNo() const;
    void SetRecNo(int value);
    int RecordCount() const;
    bool FindFirst();
    bool FindLast();
    bool FindNext();
    bool FindPrior();
    bool Locate(const QString& keyFields, const Variant& keyValues, TLocateOptions options = {});
    Variant Lookup(const QString& keyFields, const Variant& keyValues, const QString& resultFields);

    // ---- bookmarks
    TBookmark Bookmark() const;
    TBookmark GetBookmark() const { return Bookmark(); }
    void SetBookmark(const TBookmark& b) { GotoBookmark(b); }
    // Raises EDatabaseError "Record not found" for a bookmark that is not valid.
    void GotoBookmark(const TBookmark& b);
    // The row exists and is visible under the current filter and range.
    bool BookmarkValid(const TBookmark& b) const;
    int CompareBookmarks(const TBookmark& a, const TBookmark& b) const;
    void FreeBookmark(const TBookmark&) {}

    // ---- editing
    void Edit();
    void Insert();
    void Append();
    void Post();
    void Cancel();
    void Delete();
    void CheckBrowseMode();
    void UpdateRecord();
    void InsertRecord(const QList<Variant>& values);
    void AppendRecord(const QList<Variant>& values);
    virtual void Refresh();
    void ClearFields();

    // ---- local order of the visible rows
    // "Name;Date:D;Kraj:N" (D descending, N without regard to case) over the
    // rows the data set holds (fetched rows of a query, rows of a table);
    // posted rows take their place in it. Texts order in Polish alphabetical
    // order (TextOrder.h). Empty: the order of the rows as held. An unknown
    // field raises EDatabaseError while the data set is open.
    const QString& IndexFieldNames() const { return FIndexFieldNames; }
    void SetIndexFieldNames(const QString& names);

    // ---- controls and events
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return FDisableCount > 0; }

    // ---- filtering
    const QString& Filter() const { return FFilter; }
    void SetFilter(const QString& text);
    bool Filtered() const { return FFiltered; }
    void SetFiltered(bool value);
    TFilterOptions FilterOptions() const { return FFilterOptions; }
    void SetFilterOptions(TFilterOptions o);
    TFilterRecordEvent OnFilterRecord() const { return FOnFilterRecord; }
    void SetOnFilterRecord(TFilterRecordEvent e);

    // Events, in the order docs/data-sets.md gives.
    TDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    TDataSetNotifyEvent BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
    TDataSetNotifyEvent BeforePost, AfterPost, BeforeCancel, AfterCancel;
    TDataSetNotifyEvent BeforeDelete, AfterDelete, BeforeScroll, AfterScroll;
    TDataSetNotifyEvent BeforeRefresh, AfterRefresh;
    TDataSetNotifyEvent OnNewRecord, OnCalcFields;
    TDataSetErrorEvent OnPostError, OnDeleteError, OnEditError;

    // ---- data sources
    const QList<TDataSource*>& DataSources() const { return FDataSources; }
    // Sends an event to every data source (not while controls are disabled,
    // except the state and focus events the links must always see).
    // Descendants may route an event their own way.
    virtual void DataEvent(TDataEvent event, intptr_t info = 0);
    // Sends an event to every data source in order, controls disabled or not.
    void NotifyDataSources(TDataEvent event, intptr_t info = 0);
    // The event the outermost EnableControls sends (deDataSetChange from
    // every outermost DisableControls on; a state change seen while disabled
    // may ask for deLayoutChange instead).
    TDataEvent EnableEvent() const { return FEnableEvent; }
    void SetEnableEvent(TDataEvent event) { FEnableEvent = event; }

    // ---- row access without moving (grids, exports)
    // Value of a field in the visible row `row` (0-based).
    Variant RowValue(int row, const TField* field) const;
    QString RowDisplayText(int row, const TField* field) const;
    // The bookmark of the visible row `row` (empty when out of range).
    TBookmark RowBookmark(int row) const;
    // The record the fields read now (edit buffer, calc buffer or current row).
    TRecordBuffer* ActiveBuffer() const;

    // Shared store (memory-table clones).
    const std::shared_ptr<TRowStore>& Store() const { return FStore; }

    // The master of a detail data set (the data set its master link follows);
    // nullptr when it has none. Not owned: cleared when the master is freed.
    TDataSet* MasterDataSet() const { return FMasterDataSet; }
    void SetMasterDataSet(TDataSet* value);

protected:
    void Notification(TComponent* component, TOperation operation) override;
    // Descendants: fill FieldDefs and the store on open, release on close.
    virtual void InternalOpen();
    virtual void InternalClose();
    virtual void InternalRefresh();
    // Called with the record being posted before it is stored; raise to refuse.
    // An inserted record may be given its id here (Store()->NextId++);
    // otherwise it gets the next one after.
    virtual void InternalPost(TRecordBuffer& record, bool inserting);
    virtual void InternalDelete(TRecordBuffer& record);
    virtual void InternalCancel() {}
    // Whether a visible row passes the index range (memory tables).
    virtual bool RecordInRange(const TRecordBuffer&) const { return true; }
    // The visible rows of a range in view order, when the data set can find
    // them faster than by testing every row; false: test every row.
    virtual bool RangeView(QVector<TRecordPtr>&) { return false; }
    // Orders the visible rows (by the local index); stable. Not virtual:
    // RebuildView orders all the store's rows without it (SortStoreRows).
    void SortView(QVector<TRecordPtr>& view) const;
    // Whether visible rows have an order of their own, and that order (an
    // empty name list, the usual case, is told without a trimmed copy).
    virtual bool HasViewOrder() const { return !FIndexFieldNames.isEmpty() && !FIndexFieldNames.trimmed().isEmpty(); }
    virtual int CompareViewOrder(const TRecordBuffer& a, const TRecordBuffer& b) const;
    // The parts of the local index (fields looked up on first use while open).
    struct IndexPart {
        TField* field;
        bool descending;
        bool noCase;
    };
    const QVector<IndexPart>& ParseIndex() const;
    // A record's index keys against leading key values (fewer values compare a prefix).
    int CompareIndexKeys(const TRecordBuffer& record, const QList<Variant>& keys) const;
    // Rebuilds the view in index order and tells the controls.
    void Reindex();
    virtual void DoOnNewRecord();
    // Makes the default fields from FieldDefs at open (when no field was attached).
    virtual void CreateFields();
    // Runs AfterOpen; descendants may act before the handler sees the data set.
    virtual void DoAfterOpen();

    // Rebuilds the visible rows from the store, keeping the current row when
    // it is still visible (else the nearest).
    void RebuildView(bool keepPosition = true);
    void SetStore(std::shared_ptr<TRowStore> store);
    void BindFields();
    void CalculateFields(TRecordBuffer& record);
    int SlotCount() const { return FSlotCount; }
    void CheckActive() const;
    void CheckInactive() const;
    [[noreturn]] void DatabaseError(const QString& message) const;
    void SetState(TDataSetState state);
    // Called whenever the store changed (by this data set or a clone).
    void StoreChanged();
    // Brings the other open data sets over the same rows up to date; a row
    // just inserted is placed into their views rather than rebuilding them.
    void NotifyOtherStoreUsers(const TRecordPtr& inserted = TRecordPtr());
    // Puts a row just added to the store into the view, keeping the current
    // row; false when the view must be rebuilt instead.
    bool PlaceInsertedRow(const TRecordPtr& record);
    bool RecordVisible(TRecordBuffer& record) const;
    // Whether a filter condition or OnFilterRecord decides which rows show.
    bool Filtering() const;
    // Puts a stored record into the visible rows (at its order or at hint)
    // and makes it current when visible.
    void PlaceInView(const TRecordPtr& record, int hint);
    bool PassesFilter(TRecordBuffer& record) const;
    TRecordPtr CurrentRecord() const;
    // A field's value in any record of the store.
    Variant RecordValue(const TRecordBuffer& record, const TField* field) const;
    // The same value read in place (no copy), valid while the record is
    // unchanged; nullptr when the field keeps no value there (lookup fields).
    const Variant* RecordValueInPlace(const TRecordBuffer& record, const TField* field) const;
    int ViewIndexOfId(quint64 id) const;
    // place[r]: where row r goes in the local index's order; false when the
    // index orders nothing (no index, fewer than two rows).
    bool IndexOrder(const QVector<TRecordPtr>& rows, std::vector<uint32_t>& place) const;
    // view: every row of the store in the index's order, made from the
    // references of the view being replaced when it holds them all. The
    // current row's place in it, -1 when not known that way.
    int SortStoreRows(QVector<TRecordPtr>& view);
    // Moves FView's references to their places in index order (to[place[r]]
    // for store row r) when FViewStoreRows tells the store row of each; false
    // (FView as it was) when it does not.
    bool MoveViewRows(const QVector<TRecordPtr>& rows, const std::vector<uint32_t>& place, TRecordPtr* to);
    // The id of visible row `row` (0-based); 0 out of range.
    quint64 ViewRowId(int row) const;
    void MoveToView(int index);
    friend class TField;
    friend class TDataSource;
    friend class TDataSetRowScope;

private:
    void DoBeforeScroll();
    void DoAfterScroll();
    // Moves to the first row from `from` in direction `step` that passes the filter condition.
    bool FindFrom(int from, int step, bool atStart, bool atEnd);
    void AddField(TField* field);
    void RemoveField(TField* field);
    void DestroyDefaultFields();
    void AddDataSource(TDataSource* ds);
    void RemoveDataSource(TDataSource* ds);
    void PrepareFilter();
    bool RecordMatches(const TRecordBuffer& record, const QList<TField*>& fields, const QList<Variant>& values,
                       TLocateOptions options) const;
    void FieldChanged(TField* field);
    void CheckRequiredFields();
    Variant LookupFieldValue(const TField* field, const TRecordBuffer& record) const;

    TDataSetState FState = dsInactive;
    TDataSetState FStateAtDisable = dsInactive;
    bool FBof = true, FEof = true;
    bool FReadOnly = false;
    bool FModified = false;
    bool FDefaultFields = false;
    bool FInEvent = false;
    int FDisableCount = 0;
    bool FChangedWhileDisabled = false;
    TDataEvent FEnableEvent = deDataSetChange;
    int FSlotCount = 0;
    TFieldDefs FFieldDefs;
    QList<TField*> FFields;
    QList<TDataSource*> FDataSources;
    std::shared_ptr<TRowStore> FStore;
    QVector<TRecordPtr> FView;
    // The store row of each row of FView as SortStoreRows left it; checked
    // against both lists before use (the view may have changed since).
    std::vector<uint32_t> FViewStoreRows;
    int FCur = -1;
    int FStoreVersion = 0;
    TRecordPtr FEditBuffer;        // dsEdit / dsInsert
    int FInsertAt = -1;            // view position of the row being inserted
    TRecordBuffer* FTempBuffer = nullptr;  // calc fields, row reads, filtering
    TDataSet* FMasterDataSet = nullptr;
    QString FIndexFieldNames;
    mutable QVector<IndexPart> FIndexParts;
    mutable bool FIndexPartsValid = false;
    QString FFilter;
    bool FFiltered = false;
    TFilterOptions FFilterOptions;
    TFilterRecordEvent FOnFilterRecord;
    struct FilterState;
    std::shared_ptr<FilterState> FFilterState;
};

// While it lives, the fields of the data set read the visible row `row`
// (0-based) without moving the cursor: a grid drawing that row lets cell
// decorators and their expressions read it. The row being edited keeps its
// edit buffer; a row out of range changes nothing. Scopes nest.
class TDataSetRowScope {
public:
    TDataSetRowScope(const TDataSet* dataSet, int row);
    ~TDataSetRowScope();
    TDataSetRowScope(const TDataSetRowScope&) = delete;
    TDataSetRowScope& operator=(const TDataSetRowScope&) = delete;

private:
    TDataSet* FDataSet = nullptr;
    TRecordBuffer* FSaved = nullptr;
};

// ---------------------------------------------------------------- data sources and links

class TDataSource : public TComponent {
    HB_CLASS(TDataSource, TComponent)
public:
    explicit TDataSource(TComponent* owner = nullptr);
    ~TDataSource() override;
    TDataSet* DataSet() const { return FDataSet; }
    void SetDataSet(TDataSet* ds);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool v);
    bool AutoEdit() const { return FAutoEdit; }
    void SetAutoEdit(bool v) { FAutoEdit = v; }
    TDataSetState State() const { return FDataSet && FEnabled ? FDataSet->State() : dsInactive; }
    // Edit when AutoEdit and browsing.
    void Edit();
    bool IsLinkedTo(TDataSet* ds) const { return FDataSet == ds; }
    const QList<TDataLink*>& DataLinks() const { return FLinks; }

    std::function<void(TDataSource* sender, TField* field)> OnDataChange;
    std::function<void(TDataSource* sender)> OnStateChange;
    std::function<void(TDataSource* sender)> OnUpdateData;

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    friend class TDataSet;
    friend class TDataLink;
    void DataEvent(TDataEvent event, intptr_t info);
    TDataSet* FDataSet = nullptr;
    bool FEnabled = true;
    bool FAutoEdit = true;
    TDataSetState FLastState = dsInactive;
    QList<TDataLink*> FLinks;
};

// A view's connection to a data source; descendants override the hooks.
class TDataLink {
public:
    TDataLink() = default;
    virtual ~TDataLink();
    TDataLink(const TDataLink&) = delete;
    TDataLink& operator=(const TDataLink&) = delete;

    TDataSource* DataSource() const { return FDataSource; }
    void SetDataSource(TDataSource* ds);
    TDataSet* DataSet() const { return FDataSource ? FDataSource->DataSet() : nullptr; }
    bool Active() const { return FActive; }
    bool Editing() const { return FEditing; }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool v) { FReadOnly = v; }
    // Puts the data set into edit mode when allowed; returns Editing.
    bool Edit();
    virtual bool IsVisualControl() const { return false; }

protected:
    friend class TDataSource;
    virtual void ActiveChanged() {}
    virtual void DataSetChanged() { RecordChanged(nullptr); }
    virtual void DataSetScrolled(int /*distance*/) { DataSetChanged(); }
    virtual void RecordChanged(TField*) {}
    virtual void EditingChanged() {}
    virtual void LayoutChanged() { DataSetChanged(); }
    virtual void UpdateData() {}
    virtual void CheckBrowseMode() {}
    virtual void FocusControl(TField*) {}
    virtual void DataEvent(TDataEvent event, intptr_t info);

private:
    void UpdateState();
    TDataSource* FDataSource = nullptr;
    bool FActive = false;
    bool FEditing = false;
    bool FReadOnly = false;
};

void RegisterDBTypes();
