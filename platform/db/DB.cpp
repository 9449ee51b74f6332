/*
 * Converts values to the types of data-set fields, stores them in the current record and turns
 * them back into typed values and texts. A write first tries to go straight into the row's slot;
 * otherwise it passes CheckCanModify, Coerce and StoreValue, in that order. Both routes must store
 * the same value, so a change to Coerce has to be matched in the short checks of the direct route.
 * Reads start from Value, which answers Null for whatever is missing. Field definitions and the
 * choice of a field class by type are kept here too.
 */
#include "platform/db/DB.h"
#include "platform/db/ADExpression.h"
#include "platform/rtl/Format.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <utility>

// ---------------------------------------------------------------- field types

namespace {
// A name's position is the numeric value of its TFieldType, and both lookups below rely on that. A
// type inserted into the enum must take the same place here.
const char* const kFieldTypeNames[] = {
    "ftUnknown", "ftString", "ftSmallint", "ftInteger", "ftWord", "ftBoolean", "ftFloat", "ftCurrency", "ftBCD",
    "ftDate", "ftTime", "ftDateTime", "ftBytes", "ftVarBytes", "ftAutoInc", "ftBlob", "ftMemo", "ftGraphic",
    "ftFmtMemo", "ftParadoxOle", "ftDBaseOle", "ftTypedBinary", "ftCursor", "ftFixedChar", "ftWideString",
    "ftLargeint", "ftADT", "ftArray", "ftReference", "ftDataSet", "ftOraBlob", "ftOraClob", "ftVariant",
    "ftInterface", "ftIDispatch", "ftGuid", "ftTimeStamp", "ftFMTBcd", "ftFixedWideChar", "ftWideMemo",
    "ftOraTimeStamp", "ftOraInterval", "ftLongWord", "ftShortint", "ftByte", "ftExtended", "ftConnection",
    "ftParams", "ftStream", "ftTimeStampOffset", "ftObject", "ftSingle"};
constexpr int kFieldTypeCount = int(sizeof kFieldTypeNames / sizeof kFieldTypeNames[0]);



} // namespace

// A number outside the table gives "ftUnknown" instead of reading past its end.
QString FieldTypeName(TFieldType t)
{
    int i = int(t);
    return i >= 0 && i < kFieldTypeCount ? QString::fromLatin1(kFieldTypeNames[i]) : QStringLiteral("ftUnknown");
}

// Letter case does not matter: "FTSTRING" matches entry 1 and returns TFieldType(1). A name that
// is not in the table gives ftUnknown, so the caller cannot tell it from "ftUnknown" itself.
TFieldType FieldTypeFromName(const QString& name)
{
    for (int i = 0; i < kFieldTypeCount; ++i)
        if (name.compare(QLatin1String(kFieldTypeNames[i]), Qt::CaseInsensitive) == 0)
            return TFieldType(i);
    return ftUnknown;
}

namespace {
// inline for the paths that store a value
inline bool IsTextType(TFieldType t)
{
    // Memos and GUIDs count as text as well, so they take the text branches of Coerce and
    // SetAsString.
    return t == ftString || t == ftFixedChar || t == ftWideString || t == ftFixedWideChar || t == ftMemo ||
           t == ftWideMemo || t == ftFmtMemo || t == ftGuid;
}

inline bool IsIntegralType(TFieldType t)
{
    return t == ftSmallint || t == ftInteger || t == ftWord || t == ftAutoInc || t == ftLargeint ||
           t == ftLongWord || t == ftShortint || t == ftByte;
}

// Whether a text field keeps a text of `length` units as it is (Coerce cuts
// a longer one to the size of a field of fixed length).
inline bool TextFitsField(TFieldType type, int size, qsizetype length)
{
    // Size 0 means no limit, and memos and GUIDs are not cut whatever their size. In an ftString
    // field of size 10 a text of 10 units fits and one of 11 does not. Coerce repeats this
    // condition, and the two must stay alike.
    const bool truncates = (type == ftString || type == ftWideString || type == ftFixedChar ||
                            type == ftFixedWideChar) && size > 0;
    return !truncates || length <= size;
}

// A slot that holds nothing (Empty, as every slot of a new row starts) has
// nothing to let go: the value is made in its place rather than assigned,
// which would first ask what the slot held. The Empty value's life ends
// where the new one's begins; nothing of it needs undoing.
template <class T>
inline void PutValue(Variant& slot, T&& value)
{
    // Only an Empty slot may be overwritten in place. One that holds a text or another value must
    // be assigned, or what it owns would not be released.
    if (slot.IsEmpty())
        ::new (static_cast<void*>(&slot)) Variant(std::forward<T>(value));
    else
        slot = std::forward<T>(value);
}
}  // namespace

bool IsStringFieldType(TFieldType t) { return IsTextType(t); }

bool IsIntegerFieldType(TFieldType t) { return IsIntegralType(t); }

bool IsFloatFieldType(TFieldType t)
{
    // ftCurrency and ftBCD belong here for formatting and parsing, although Coerce stores them as
    // Currency and not as double.
    return t == ftFloat || t == ftCurrency || t == ftBCD || t == ftFMTBcd || t == ftSingle || t == ftExtended;
}

bool IsBlobFieldType(TFieldType t)
{
    // Text memos are left out; they are text types.
    return t == ftBlob || t == ftGraphic || t == ftTypedBinary || t == ftBytes || t == ftVarBytes || t == ftOraBlob;
}

// ---------------------------------------------------------------- TFieldDefs

TFieldDef& TFieldDefs::Add(const QString& name, TFieldType type, int size, bool required)
{
    // The result refers to an item inside the list, so finish with it before the next Add, which
    // may move the items. Names are not checked for duplicates.
    TFieldDef d;
    d.Name = name;
    d.DataType = type;
    d.Size = size;
    d.Required = required;
    FItems.append(d);
    return FItems.last();
}

int TFieldDefs::IndexOf(const QString& name) const
{
    // With duplicate names the first definition is the one found.
    for (int i = 0; i < FItems.size(); ++i)
        if (FItems[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

const TFieldDef* TFieldDefs::Find(const QString& name) const
{
    // The pointer leads into the list and lasts only until the list changes.
    int i = IndexOf(name);
    return i < 0 ? nullptr : &FItems[i];
}

// Order counts, and so does the letter case of names, unlike in IndexOf.
bool TFieldDefs::operator==(const TFieldDefs& o) const
{
    if (FItems.size() != o.FItems.size())
        return false;
    for (int i = 0; i < FItems.size(); ++i) {
        const TFieldDef &a = FItems[i], &b = o.FItems[i];
        if (a.Name != b.Name || a.DataType != b.DataType || a.Size != b.Size || a.Required != b.Required ||
            a.Precision != b.Precision)
            return false;
    }
    return true;
}

// ---------------------------------------------------------------- TField

TField::TField(TComponent* owner) : TComponent(owner) {}

TField::~TField()
{
    // Takes the field out of its data set so that the set keeps no pointer to a destroyed field.
    if (FDataSet)
        FDataSet->RemoveField(this);
}

void TField::SetDataSet(TDataSet* dataSet)
{
    // Setting the same data set again is allowed even while it is open. A real change needs both
    // the old and the new one closed; nullptr detaches the field.
    if (dataSet == FDataSet)
        return;
    if ((FDataSet && FDataSet->Active()) || (dataSet && dataSet->Active()))
        throw EDatabaseError(QStringLiteral("Cannot perform this operation on an open dataset"));
    if (FDataSet)
        FDataSet->RemoveField(this);
    if (dataSet)
        dataSet->AddField(this);
}

int TField::DisplayWidth() const
{
    // An explicit width wins, then the size of a text field. A text field without a size gets 10.
    if (FDisplayWidth > 0)
        return FDisplayWidth;
    if (IsStringFieldType(FDataType))
        return FSize > 0 ? FSize : 10;
    switch (FDataType) {
    case ftBoolean: return 5;
    case ftDate: return 10;
    case ftTime: return 8;
    case ftDateTime: case ftTimeStamp: return 19;
    case ftSmallint: case ftWord: case ftShortint: case ftByte: return 6;
    default: return 10;
    }
}

int TField::Index() const { return FDataSet ? int(FDataSet->FFields.indexOf(const_cast<TField*>(this))) : -1; }

Variant TField::Value() const
{
    if (!FDataSet)
        return Variant::Null();
    TRecordBuffer* buf = FDataSet->ActiveBuffer();
    if (!buf)
        return Variant::Null();
    // A lookup field's value is worked out from the record and not kept in a slot, so it must be
    // answered before the slot is checked.
    if (FFieldKind == fkLookup)
        return FDataSet->LookupFieldValue(this, *buf);
    if (FSlot < 0 || FSlot >= buf->Values.size())
        return Variant::Null();
    // The const access avoids detaching a shared container just to read it. A slot that was never
    // filled is reported as Null, so callers meet one form of "no value".
    const Variant& v = std::as_const(buf->Values)[FSlot];
    if (v.IsEmpty())
        return Variant::Null();
    return v;
}

// Lends the stored value without a copy. Unlike Value it can point to an Empty variant, and
// nullptr covers lookup fields, a missing record and a missing slot. The pointer is good only
// while the record's buffer stays as it is.
const Variant* TField::PeekValue() const
{
    if (!FDataSet || FFieldKind == fkLookup)
        return nullptr;
    TRecordBuffer* buf = FDataSet->ActiveBuffer();
    if (!buf || FSlot < 0 || FSlot >= buf->Values.size())
        return nullptr;
    return &std::as_const(buf->Values)[FSlot];
}

void TField::CheckCanModify() const
{
    if (!FDataSet)
        throw EDatabaseError(QStringLiteral("Field '%1' has no dataset").arg(DisplayName()));
    TDataSetState st = FDataSet->State();
    // While the data set calculates, only calculated fields may be written, and then even a
    // read-only one, since FReadOnly is not asked.
    if (st == dsCalcFields || st == dsInternalCalc) {
        if (!Calculated())
            throw EDatabaseError(QStringLiteral("Field '%1' cannot be modified").arg(DisplayName()));
        return;
    }
    if (FReadOnly || FFieldKind == fkLookup)
        throw EDatabaseError(QStringLiteral("Field '%1' cannot be modified").arg(DisplayName()));
    // Checked last, so a read-only field is reported as such whatever state the data set is in.
    if (st != dsEdit && st != dsInsert && st != dsSetKey)
        FDataSet->DatabaseError(QStringLiteral("Dataset not in edit or insert mode"));
}

Variant TField::CoerceInteger(int64_t v) const
{
    // The 32-bit range stands for integer types without a case below, such as ftInteger and
    // ftAutoInc.
    int64_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    TVarType vt = varInteger;
    switch (FDataType) {
    case ftSmallint: lo = -32768; hi = 32767; vt = varSmallint; break;
    case ftWord: lo = 0; hi = 65535; vt = varWord; break;
    case ftShortint: lo = -128; hi = 127; vt = varShortInt; break;
    case ftByte: lo = 0; hi = 255; vt = varByte; break;
    case ftLongWord: lo = 0; hi = std::numeric_limits<uint32_t>::max(); vt = varLongWord; break;
    case ftLargeint: lo = std::numeric_limits<int64_t>::min(); hi = std::numeric_limits<int64_t>::max(); vt = varInt64; break;
    default: break;
    }
    // The field's own bounds can only narrow the range of its type: an ftByte field with bounds 10
    // and 300 accepts 10 to 255.
    if (!FMinValue.IsClear() || !FMaxValue.IsClear()) {
        if (!FMinValue.IsClear()) lo = std::max(lo, FMinValue.ToInt64());
        if (!FMaxValue.IsClear()) hi = std::min(hi, FMaxValue.ToInt64());
    }
    if (v < lo || v > hi)
        throw EDatabaseError(QStringLiteral("%1 is not a valid value for field '%2'. The allowed range is %3 to %4")
                                 .arg(v).arg(DisplayName()).arg(lo).arg(hi));
    return Variant::FromInteger(v, vt);
}

Variant TField::Coerce(Variant value) const
{
    // Null is stored for every field type and skips the range checks.
    if (value.IsClear())
        return Variant::Null();
    // This helper always throws, so the code after a failed parse never goes on with an unset
    // variable.
    auto badValue = [&](const char* kind) {
        throw EDatabaseError(QStringLiteral("'%1' is not a valid %2 value for field '%3'")
                                 .arg(VarToStr(value), QString::fromLatin1(kind), DisplayName()));
    };
    try {
        if (IsStringFieldType(FDataType)) {
            // Must agree with TextFitsField, which the direct route asks instead.
            const bool truncates = (FDataType == ftString || FDataType == ftWideString || FDataType == ftFixedChar ||
                                    FDataType == ftFixedWideChar) && FSize > 0;
            // a Unicode text that fits is stored as it is, shared
            if (value.VarType() == varUString && (!truncates || value.UnicodeText()->size() <= FSize))
                return value;
            QString s = value.ToString();
            if (truncates && s.size() > FSize)
                s.truncate(FSize);
            return Variant(s);
        }
        if (IsIntegerFieldType(FDataType)) {
            int64_t v;
            // Texts are parsed by the Try functions so that a bad one gives a message naming the
            // field. Other kinds are converted by the Variant itself, whose EVariantError is
            // caught at the end.
            if (value.IsString()) {
                if (!TryStrToInt64(value.ToString(), v)) badValue("integer");
            } else {
                v = value.ToInt64();
            }
            return CoerceInteger(v);
        }
        switch (FDataType) {
        case ftFloat: case ftFMTBcd: case ftSingle: case ftExtended: {
            double d;
            if (value.IsString()) {
                if (!TryStrToFloat(value.ToString(), d)) badValue("floating point");
            } else {
                d = value.ToDouble();
            }
            if ((!FMinValue.IsClear() || !FMaxValue.IsClear()) &&
                ((!FMinValue.IsClear() && d < FMinValue.ToDouble()) || (!FMaxValue.IsClear() && d > FMaxValue.ToDouble())))
                throw EDatabaseError(QStringLiteral("%1 is not a valid value for field '%2'. The allowed range is %3 to %4")
                                         .arg(FloatToStr(d), DisplayName(), FloatToStr(FMinValue.ToDouble()),
                                              FloatToStr(FMaxValue.ToDouble())));
            // A Single field keeps only what a float can hold, so 0.1 is stored as about
            // 0.100000001490116.
            return Variant(FDataType == ftSingle ? double(float(d)) : d);
        }
        case ftCurrency: case ftBCD: {
            ::Currency c;
            if (value.IsString()) {
                if (!TryStrToCurr(value.ToString(), c)) badValue("floating point");
            } else {
                c = value.ToCurrency();
            }
            return Variant(c);
        }
        case ftDate: case ftTime: case ftDateTime: case ftTimeStamp: {
            TDateTime dt;
            if (value.IsString()) {
                if (!TryStrToDateTime(value.ToString(), dt))
                    throw EDatabaseError(QStringLiteral("'%1' is not a valid date and time").arg(value.ToString()));
            } else {
                dt = value.ToDateTime();
            }
            // A date field drops the time of day and a time field drops the day, so equal dates or
            // times compare equal however they were entered.
            if (FDataType == ftDate) dt = DateOf(dt);
            if (FDataType == ftTime) dt = TimeOf(dt);
            return Variant(dt);
        }
        case ftBoolean: {
            if (value.IsString()) {
                // With FDisplayValues "Tak;Nie" the text "tak" gives True and "NIE" gives False;
                // another text is left to TryStrToBool. An empty part is skipped, otherwise a
                // blank text would match it.
                QString s = value.ToString().trimmed();
                QStringList vals = FDisplayValues.split(u';');
                if (vals.size() >= 1 && !vals[0].isEmpty() && s.compare(vals[0], Qt::CaseInsensitive) == 0) return Variant(true);
                if (vals.size() >= 2 && !vals[1].isEmpty() && s.compare(vals[1], Qt::CaseInsensitive) == 0) return Variant(false);
                bool b;
                if (!TryStrToBool(s, b)) badValue("boolean");
                return Variant(b);
            }
            return Variant(value.ToBool());
        }
        case ftBlob: case ftGraphic: case ftTypedBinary: case ftBytes: case ftVarBytes: case ftOraBlob:
            return Variant::FromAnsiString(value.ToAnsiString());
        // Types without a rule, ftVariant among them, keep the value exactly as it was given.
        default:
            return value;
        }
    } catch (const EVariantError&) {
        // Turns a failed Variant conversion into an EDatabaseError that names the field and the
        // value.
        badValue(IsIntegerFieldType(FDataType) ? "integer" : "floating point");
    }
    return value;
}

// Returns nullptr when the direct route does not apply. That is not an error: the caller then
// takes the full route, which does the work or raises the fitting exception.
inline TRecordBuffer* TField::DirectBuffer() const
{
    // what CheckCanModify and StoreValue would find, asked in their order's
    // cheapest form: a data field of the row being edited or inserted, read
    // through no other buffer, with no validation to undo
    const TDataSet* ds = FDataSet;
    // A field with OnValidate is refused because StoreValue has to keep the old value and put it
    // back if the handler throws.
    if (!ds || FFieldKind != fkData || FReadOnly || FSlot < 0 || OnValidate)
        return nullptr;
    if ((ds->FState != dsInsert && ds->FState != dsEdit) || ds->FTempBuffer || !ds->FEditBuffer)
        return nullptr;
    return ds->FEditBuffer.get();
}

inline bool TField::TextFits(const Variant& value) const
{
    // A text of another variant kind has to be converted first, so it is left to Coerce, as is one
    // that is too long.
    if (value.VarType() != varUString || !IsTextType(FDataType))
        return false;
    return TextFitsField(FDataType, FSize, value.UnicodeText()->size());
}

inline bool TField::PlainInteger(const Variant& value) const
{
    // the range check of Coerce needs no conversion of a bound
    return value.IsOrdinal() && value.VarType() != varBoolean && IsIntegralType(FDataType) &&
           FMinValue.IsClear() && FMaxValue.IsClear();
}

// CoerceInteger finishes before PutValue touches the slot, so 70000 for an ftWord field raises and
// leaves the old value in place.
inline void TField::StoreInteger(Variant& slot, const Variant& value) const
{
    // an Integer for an Integer field within its range is the value Coerce
    // would make again
    const int64_t v = value.ToInt64();
    if (FDataType == ftInteger && value.VarType() == varInteger && v >= std::numeric_limits<int32_t>::min() &&
        v <= std::numeric_limits<int32_t>::max())
        PutValue(slot, int(v));  // the same Integer, made in place
    else
        PutValue(slot, CoerceInteger(v));
}

void TField::SetValue(const Variant& value)
{
    // the usual cases of filling a row go straight into its slot, converted
    // as Coerce would convert them
    if (TRecordBuffer* buf = DirectBuffer()) {
        if (TextFits(value)) {
            // a new row's short text is copied beside the store's other texts
            // rather than shared with the caller's
            const QString& text = *value.UnicodeText();
            TDataSet* ds = FDataSet;
            // Only a row being inserted uses the store's text chunks; while editing, or with a
            // longer text, the value is stored as given.
            if (ds->FState == dsInsert && ds->FStore && !text.isEmpty() && text.size() <= TTextChunks::ShortText)
                PutValue(buf->Values[FSlot], ds->FStore->Texts.Copy(text));
            else
                PutValue(buf->Values[FSlot], value);
            ds->FieldChanged(this);
            return;
        }
        if (PlainInteger(value)) {
            StoreInteger(buf->Values[FSlot], value);
            FDataSet->FieldChanged(this);
            return;
        }
    }
    // The right to modify is checked before the value is converted, so a data set in the wrong
    // state is reported first even if the value is bad too.
    CheckCanModify();
    Variant v = Coerce(value);
    // A short text that needed conversion or validation is copied into the store's chunks just as
    // on the direct route.
    if (FDataSet->FState == dsInsert && FDataSet->FStore && v.VarType() == varUString)
        if (const QString* text = v.UnicodeText(); !text->isEmpty() && text->size() <= TTextChunks::ShortText)
            v = Variant(FDataSet->FStore->Texts.Copy(*text));
    StoreValue(std::move(v));
}

void TField::SetValue(Variant&& value)
{
    if (TRecordBuffer* buf = DirectBuffer()) {
        if (TextFits(value)) {
            // The caller gives its value away here, so the text is taken over as it is and not
            // copied into the store's chunks.
            PutValue(buf->Values[FSlot], std::move(value));
            FDataSet->FieldChanged(this);
            return;
        }
        if (PlainInteger(value)) {
            StoreInteger(buf->Values[FSlot], value);
            FDataSet->FieldChanged(this);
            return;
        }
    }
    CheckCanModify();
    StoreValue(Coerce(std::move(value)));
}

void TField::StoreValue(Variant&& v)
{
    TRecordBuffer* buf = FDataSet->ActiveBuffer();
    // Without a current record or a slot the value is dropped silently.
    if (!buf || FSlot < 0)
        return;
    TDataSetState st = FDataSet->State();
    // In the calculating states OnValidate does not run and FieldChanged is not called; otherwise
    // a field without a handler is stored and announced at once.
    if (st == dsCalcFields || st == dsInternalCalc || !OnValidate) {
        buf->Values[FSlot] = std::move(v);
        if (st != dsCalcFields && st != dsInternalCalc)
            FDataSet->FieldChanged(this);
        return;
    }
    // The new value is stored before OnValidate runs, so that a handler reading the field sees it.
    // If the handler throws, the old value returns and FieldChanged is not called.
    Variant old = std::move(buf->Values[FSlot]);
    buf->Values[FSlot] = std::move(v);
    try {
        OnValidate(this);
    } catch (...) {
        buf->Values[FSlot] = std::move(old);
        throw;
    }
    FDataSet->FieldChanged(this);
}

QString TField::AsString() const
{
    Variant v = Value();
    if (v.IsClear())
        return QString();
    if (FDataType == ftBoolean) {
        QStringList vals = FDisplayValues.split(u';');
        bool b = v.ToBool();
        // "Tak;Nie" gives "Tak" for True and "Nie" for False. With fewer than two parts the plain
        // English words are used.
        if (vals.size() >= 2)
            return b ? vals[0] : vals[1];
        return b ? QStringLiteral("True") : QStringLiteral("False");
    }
    switch (FDataType) {
    case ftDate: return DateToStr(v.ToDateTime());
    case ftTime: return TimeToStr(v.ToDateTime());
    case ftDateTime: case ftTimeStamp: return DateTimeToStr(v.ToDateTime());
    // Latin-1 turns each byte into exactly one character, so no byte is lost or merged.
    case ftBlob: case ftGraphic: case ftTypedBinary: case ftBytes: case ftVarBytes: case ftOraBlob:
        return QString::fromLatin1(v.ToAnsiString());
    default: return v.ToString();
    }
}

// A text for a field of another type is parsed by SetTextDefault, where a blank one clears the
// field.
void TField::SetAsString(const QString& v)
{
    if (IsStringFieldType(FDataType))
        SetValue(Variant(v));
    else
        SetTextDefault(v);
}

void TField::SetAsString(QString&& v)
{
    if (!IsTextType(FDataType)) {
        SetTextDefault(v);
        return;
    }
    // a text that fits goes into the row's slot as SetValue would put it,
    // without a value made to carry it there
    if (TRecordBuffer* buf = DirectBuffer(); buf && TextFitsField(FDataType, FSize, v.size())) {
        PutValue(buf->Values[FSlot], std::move(v));
        FDataSet->FieldChanged(this);
        return;
    }
    // Reached when the text is too long or the direct route is closed, so Coerce can cut it and
    // the modify checks can run.
    SetValue(Variant(std::move(v)));
}

// Null reads as 0, so a caller that must tell the two apart asks Value. Numbers beyond 32 bits
// need AsLargeInt, since the result here is an int.
int TField::AsInteger() const
{
    Variant v = Value();
    return v.IsClear() ? 0 : int(v.ToInt64());
}

int64_t TField::AsLargeInt() const
{
    Variant v = Value();
    return v.IsClear() ? 0 : v.ToInt64();
}

double TField::AsFloat() const
{
    Variant v = Value();
    return v.IsClear() ? 0.0 : v.ToDouble();
}

::Currency TField::AsCurrency() const
{
    Variant v = Value();
    return v.IsClear() ? ::Currency() : v.ToCurrency();
}

TDateTime TField::AsDateTime() const
{
    Variant v = Value();
    return v.IsClear() ? TDateTime() : v.ToDateTime();
}

bool TField::AsBoolean() const
{
    Variant v = Value();
    return v.IsClear() ? false : v.ToBool();
}

QByteArray TField::AsBytes() const
{
    Variant v = Value();
    return v.IsClear() ? QByteArray() : v.ToAnsiString();
}

Variant TField::OldValue() const
{
    if (!FDataSet || FSlot < 0)
        return Variant::Null();
    TRecordPtr r = FDataSet->CurrentRecord();
    // An inserted row has no earlier value, so the answer is Null until it leaves that state.
    // Otherwise the value comes from the current record and not from the buffer that Value reads.
    if (!r || FDataSet->State() == dsInsert)
        return Variant::Null();
    const Variant& v = r->Values[FSlot];
    return v.IsEmpty() ? Variant::Null() : v;
}

QString TField::GetTextDefault(bool displayText) const
{
    Variant v = Value();
    // A grid shows a marker in place of the memo: "(MEMO)" when there is content, "(memo)" when it
    // is Null. The edit text is the memo itself.
    if (FDataType == ftMemo || FDataType == ftWideMemo || FDataType == ftFmtMemo) {
        if (displayText)
            return v.IsClear() ? QStringLiteral("(memo)") : QStringLiteral("(MEMO)");
        return v.IsClear() ? QString() : v.ToString();
    }
    // Binary data gives its marker for editing as well as for display.
    if (IsBlobFieldType(FDataType))
        return v.IsClear() ? QStringLiteral("(blob)") : QStringLiteral("(BLOB)");
    if (v.IsClear())
        return QString();
    const QString& fmt = displayText ? FDisplayFormat : FEditFormat;
    if (IsIntegerFieldType(FDataType))
        return fmt.isEmpty() ? v.ToString() : FormatFloat(fmt, v.ToDouble());
    if (IsFloatFieldType(FDataType)) {
        if (!fmt.isEmpty())
            return FormatFloat(fmt, v.ToDouble());
        // Without a format of its own a money value is shown with the currency symbol but edited
        // as a plain number, both with the currency's number of decimals.
        bool money = FCurrency || FDataType == ftCurrency;
        if (money && displayText)
            return FloatToStrF(v.ToDouble(), ffCurrency, 15, FormatSettings().CurrencyDecimals);
        if (money)
            return FloatToStrF(v.ToDouble(), ffFixed, 15, FormatSettings().CurrencyDecimals);
        // Reached by ftBCD fields, whose values Coerce stores as Currency; printing that directly
        // avoids a detour through double.
        if (v.VarType() == varCurrency)
            return CurrToStr(v.ToCurrency());
        return FloatToStrF(v.ToDouble(), ffGeneral, 15, 0);
    }
    switch (FDataType) {
    // For dates and times the format is used only for display. The edit text keeps the default
    // form whatever FEditFormat holds.
    case ftDate: return FormatDateTime(displayText && !fmt.isEmpty() ? fmt : QStringLiteral("ddddd"), v.ToDateTime());
    case ftTime: return FormatDateTime(displayText && !fmt.isEmpty() ? fmt : QStringLiteral("tt"), v.ToDateTime());
    case ftDateTime: case ftTimeStamp:
        return FormatDateTime(displayText && !fmt.isEmpty() ? fmt : QStringLiteral("c"), v.ToDateTime());
    default: return AsString();
    }
}

void TField::SetTextDefault(const QString& text)
{
    // Text and variant fields keep a blank text as a value; for the other types below blank means
    // Null.
    if (IsStringFieldType(FDataType) || FDataType == ftVariant) {
        SetValue(Variant(text));
        return;
    }
    if (text.trimmed().isEmpty()) {
        Clear();
        return;
    }
    if (IsIntegerFieldType(FDataType)) {
        int64_t v;
        if (!TryStrToInt64(text, v))
            throw EDatabaseError(QStringLiteral("'%1' is not a valid integer value for field '%2'").arg(text, DisplayName()));
        // Passed on as 64 bits so that the range is judged on the full number: "3000000000" for an
        // ftInteger field raises the range error and is not cut to 32 bits first.
        SetValue(Variant::FromInteger(v, varInt64));
        return;
    }
    if (IsFloatFieldType(FDataType)) {
        QString t = text;
        // Removes what the display form adds. With the symbol "zł", a space between thousands and
        // a decimal comma, "1 234,50 zł" becomes "1234,50" after trimming.
        if (FCurrency || FDataType == ftCurrency)
            t.remove(FormatSettings().CurrencyString).remove(FormatSettings().ThousandSeparator);
        double d;
        if (!TryStrToFloat(t.trimmed(), d))
            throw EDatabaseError(QStringLiteral("'%1' is not a valid floating point value for field '%2'").arg(text, DisplayName()));
        // Parsed again from the text so that the stored amount does not pass through a double.
        if (FDataType == ftCurrency || FDataType == ftBCD) {
            ::Currency c;
            TryStrToCurr(t.trimmed(), c);
            SetValue(Variant(c));
        } else {
            SetValue(Variant(d));
        }
        return;
    }
    switch (FDataType) {
    case ftDate: case ftTime: case ftDateTime: case ftTimeStamp: {
        TDateTime dt;
        // A time field is parsed as a time alone. SetValue then lets Coerce drop the part that a
        // date or time field does not keep.
        bool ok = FDataType == ftTime ? TryStrToTime(text, dt, FormatSettings()) : TryStrToDateTime(text, dt);
        if (!ok)
            throw EDatabaseError(QStringLiteral("'%1' is not a valid date and time").arg(text));
        SetValue(Variant(dt));
        return;
    }
    // Boolean fields come here, and Coerce matches the text against FDisplayValues.
    default:
        SetValue(Variant(text));
    }
}

QString TField::DisplayText() const
{
    // A handler replaces the default text entirely, display format included; if it sets nothing
    // the result is empty. The last argument is true for display and false for the edit text.
    if (OnGetText) {
        QString s;
        OnGetText(const_cast<TField*>(this), s, true);
        return s;
    }
    return GetTextDefault(true);
}

QString TField::Text() const
{
    if (OnGetText) {
        QString s;
        OnGetText(const_cast<TField*>(this), s, false);
        return s;
    }
    return GetTextDefault(false);
}

void TField::SetText(const QString& text)
{
    // A handler takes over the storing too: unless it sets the field itself, the record stays
    // unchanged.
    if (OnSetText)
        OnSetText(this, text);
    else
        SetTextDefault(text);
}

void TField::FocusControl()
{
    // The field travels as the event's integer argument, so whoever handles deFocusControl has to
    // cast it back. A field without a data set does nothing.
    if (FDataSet)
        FDataSet->DataEvent(deFocusControl, reinterpret_cast<intptr_t>(this));
}

// Related types share a class, as the binary ones share TBlobField. A type without a case, such as
// ftUnknown or ftParams, gets TVariantField, and Coerce likewise passes values of those types
// through unchanged.
TClass DefaultFieldClass(TFieldType type)
{
    switch (type) {
    case ftString: case ftFixedChar: return TStringField::StaticClass();
    case ftWideString: case ftFixedWideChar: return TWideStringField::StaticClass();
    case ftSmallint: return TSmallintField::StaticClass();
    case ftInteger: return TIntegerField::StaticClass();
    case ftWord: return TWordField::StaticClass();
    case ftAutoInc: return TAutoIncField::StaticClass();
    case ftLargeint: return TLargeintField::StaticClass();
    case ftBoolean: return TBooleanField::StaticClass();
    case ftFloat: return TFloatField::StaticClass();
    case ftCurrency: return TCurrencyField::StaticClass();
    case ftBCD: return TBCDField::StaticClass();
    case ftFMTBcd: return TFMTBCDField::StaticClass();
    case ftDate: return TDateField::StaticClass();
    case ftTime: return TTimeField::StaticClass();
    case ftDateTime: return TDateTimeField::StaticClass();
    case ftTimeStamp: return TSQLTimeStampField::StaticClass();
    case ftMemo: case ftFmtMemo: return TMemoField::StaticClass();
    case ftWideMemo: return TWideMemoField::StaticClass();
    case ftBlob: case ftGraphic: case ftTypedBinary: case ftBytes: case ftVarBytes: case ftOraBlob:
        return TBlobField::StaticClass();
    case ftGuid: return TGuidField::StaticClass();
    case ftShortint: return TShortintField::StaticClass();
    case ftByte: return TByteField::StaticClass();
    case ftLongWord: return TLongWordField::StaticClass();
    case ftSingle: return TSingleField::StaticClass();
    case ftExtended: return TExtendedField::StaticClass();
    default: return TVariantField::StaticClass();
    }
}
