/*
 * Holds the behaviour of the editors' data objects and the generic copy and paste between such
 * objects and keyed text sections. Copy and paste walk a class's registered properties and build
 * keys from their names, so RegisterDocumentEditModelTypes has to run before the classes
 * registered there can take part. Setters store a value, announce it through Changed when it
 * differs, and then bring dependent values up to date. AssignTo mostly goes through those setters,
 * so a target announces its own changes. Rows handed over as lists are cloned, which keeps the
 * ownership of source and target apart.
 */
#include "documents/edit/uDocumentEdit.Model.h"

#include "framework/HbCoreUtils.h"
#include "framework/HbNumUtils.h"
#include "framework/HbTrainUtils.h"
#include "framework/HbXMLSerializerOXml.h"
#include "platform/rtl/Format.h"
#include <cmath>

namespace {

// Deeper nesting than any document has: a cycle of object properties
// stops here instead of running away.
constexpr int MaxNesting = 32;

// Reports whether the value really changed. Setters rely on this to stay silent on equal values,
// and setters that call each other rely on it to come to an end.
template <class T>
bool SetField(T& field, const T& value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

// Kinds that copy and paste pass over. Classes and dynamic arrays are absent because the callers
// handle them in branches of their own.
bool IsSkippedKind(TTypeKind k)
{
    return k == tkMethod || k == tkInterface || k == tkClassRef || k == tkPointer || k == tkProcedure;
}

// Gives null both for a property that is not an array and for an array registered without
// accessors, so callers have to test the kind as well.
const THbArrayPropertyAccess* ArrayAccess(const PropertyInfo* p)
{
    return p->Type && p->Type->Kind == tkDynArray ? p->FindAttribute<THbArrayPropertyAccess>() : nullptr;
}

// Currency shares tkFloat with the double types, so the kind alone cannot tell them apart.
bool IsCurrency(const TypeInfo* t) { return t->Kind == tkFloat && t->FloatType == TFloatType::ftCurr; }

// Needs a property with a type and a getter; CopyObject checks both beforehand. The text chosen
// for each kind is the one PasteValue reads back.
QString ValueText(const TObject* obj, const PropertyInfo* p)
{
    const TypeInfo* t = p->Type;
    switch (t->Kind) {
    case tkEnumeration:
        // Booleans count as enumerations here, so they have to be caught before GetEnumProp to get
        // these fixed words.
        if (t->IsBoolean())
            return p->GetValue(obj).ToBool() ? QStringLiteral("True") : QStringLiteral("False");
        return GetEnumProp(obj, p);
    case tkSet: return GetPropText(obj, p);
    case tkFloat:
        if (IsCurrency(t))
            return CurrToStr(p->GetValue(obj).ToCurrency());
        // Uses the round-trip text, so that pasting yields the same double.
        return SectionFloatText(p->GetValue(obj).ToDouble());
    default: return VarToStr(p->GetValue(obj));
    }
}

// Writes one text per readable value and recurses into objects and rows. With the prefix "R.", the
// number of the first wagon in WagonsList gets the key "R.WagonsList+0.Number". A null object
// writes nothing, and the same test ends the recursion below the nesting limit.
void CopyObject(IHbRvDataSections* data, const QString& prefix, const TObject* obj, int depth)
{
    if (!obj || depth > MaxNesting)
        return;
    for (const PropertyInfo* p : obj->ClassType()->Properties()) {
        if (!p->Published || !p->Type)
            continue;
        const TTypeKind kind = p->Type->Kind;
        // Arrays are exempt from the readable test because they are read through
        // THbArrayPropertyAccess, as the property made in AddR27WagonsProperty is.
        if (kind != tkDynArray && !p->IsReadable())
            continue;
        if (kind == tkClass) {
            if (p->ObjectGetter)
                CopyObject(data, prefix + p->Name + u'.', p->GetObject(obj), depth + 1);
            continue;
        }
        if (IsSkippedKind(kind))
            continue;
        if (kind == tkDynArray) {
            const THbArrayPropertyAccess* a = ArrayAccess(p);
            if (!a)
                continue;
            const QString key = prefix + p->Name + u'+';
            // Object rows put a dot after the index, text rows end with it. SectionsIndexCount and
            // PasteArray depend on this difference, so the forms must change together.
            if (a->Items) {
                const QList<TObject*> items = a->Items(obj);
                // Numbering starts at 0 and follows the list, since the paste side probes upward
                // from 0.
                for (int i = 0; i < items.size(); ++i)
                    CopyObject(data, key + QString::number(i) + u'.', items[i], depth + 1);
            } else if (a->Texts) {
                const QStringList texts = a->Texts(obj);
                for (int i = 0; i < texts.size(); ++i)
                    data->SetSectionText(key + QString::number(i), texts[i]);
            }
            continue;
        }
        if (!p->Getter)
            continue;
        // The try covers a single property, so one value that raises does not end the copying of
        // the others.
        try {
            data->SetSectionText(prefix + p->Name, ValueText(obj, p));
        } catch (const Exception&) {
            // a value without a text form is not copied
        }
    }
}

// Converts the text by the kind of the property. Numbers that do not parse become 0, so "abc"
// pasted into an integer overwrites the old value with 0; an exception from one of the other
// conversions instead reaches PasteObject, which leaves the property alone.
void PasteValue(IHbRvDataSections* data, const QString& key, TObject* obj, const PropertyInfo* p)
{
    const QString text = data->GetSectionText(key);
    const TypeInfo* t = p->Type;
    switch (t->Kind) {
    case tkInteger:
    case tkInt64: {
        int64_t v = 0;
        // Sets 0 explicitly, so the result does not depend on what a failed parse leaves in v.
        if (!TryStrToInt64(text.trimmed(), v))
            v = 0;
        // Both integer kinds travel as a 64-bit variant.
        p->SetValue(obj, Variant::FromInteger(v, varInt64));
        break;
    }
    case tkEnumeration: SetEnumProp(obj, p, text); break;
    case tkSet: SetPropText(obj, p, text); break;
    case tkFloat:
        if (IsCurrency(t)) {
            // Parsed as Currency directly, not by way of a double, which could not hold every
            // decimal fraction exactly.
            Currency c;
            if (!TryStrToCurr(text.trimmed(), c))
                c = Currency();
            p->SetValue(obj, Variant(c));
        } else {
            double d = 0;
            if (!SectionTextToFloat(text, d))
                d = 0;
            p->SetValue(obj, Variant(d));
        }
        break;
    // Text is stored as it comes; unlike the numbers it is not trimmed, so leading and trailing
    // blanks survive.
    default: p->SetValue(obj, Variant(text)); break;
    }
}

// Declared ahead because PasteArray and PasteObject call each other.
void PasteObject(IHbRvDataSections* data, const QString& prefix, TObject* obj, uint8_t mode, int startIndex, int depth);

// The working list of an object array: clones and new rows, the paste's own.
struct TOwnedRows {
    // Everything in here is deleted at the end of the scope, also when a paste raises. Only clones
    // and newly created rows may be added, not rows the target still owns.
    QList<TObject*> Rows;
    TOwnedRows() = default;
    // A copy would delete the same rows a second time.
    TOwnedRows(const TOwnedRows&) = delete;
    TOwnedRows& operator=(const TOwnedRows&) = delete;
    ~TOwnedRows() { qDeleteAll(Rows); }
};

// Builds the new content in a working list and hands it to the target in one call at the end. With
// three kept rows and two pasted ones, a start of -1 gives five rows, while a start of 1 writes
// over rows 1 and 2 and leaves three.
void PasteArray(IHbRvDataSections* data, const QString& key, TObject* obj, const PropertyInfo* p,
                const THbArrayPropertyAccess* a, uint8_t mode, int startIndex, int depth)
{
    // Mode 1 keeps the present rows, mode 2 keeps them only for properties marked PasteArrayAdd,
    // and other modes start from an empty list. Nested objects are pasted with mode 2, so their
    // arrays are replaced unless marked.
    const bool keep = mode == 1 || (mode == 2 && p->FindAttribute<PasteArrayAdd>());
    const QString rowKey = key + u'+';
    if (a->Items && a->SetItems) {
        // For an array the type info's ClassType is the class of its elements. Without it no new
        // row can be made, and the array stays as it is.
        TClass elementClass = p->Type->ClassType;
        if (!elementClass)
            return;
        TOwnedRows working;
        // Works on clones, so a failure halfway leaves the target's rows unchanged. Items that are
        // not THbPersistent cannot be cloned and drop out.
        if (keep)
            for (TObject* item : a->Items(obj))
                if (auto* persistent = dynamic_cast<THbPersistent*>(item))
                    working.Rows.append(persistent->CreateClone());
        const int n = SectionsIndexCount(data, rowKey, true);
        // A negative start appends after the kept rows. A start past the end does not leave a gap:
        // with two kept rows and a start of 5, the pasted rows become rows 2, 3 and so on.
        int pos = startIndex < 0 ? int(working.Rows.size()) : startIndex;
        for (int r = 0; r < n; ++r, ++pos) {
            const bool exists = pos < working.Rows.size();
            TObject* row = exists ? working.Rows[pos] : elementClass->Create();
            // Appended before it is filled, so that the working list frees the new row if the
            // paste raises.
            if (!exists)
                working.Rows.append(row);
            // An existing row is merged, since PasteObject leaves properties without a key
            // untouched. The start index counts for the outer array only; arrays inside the row
            // get -1.
            PasteObject(data, rowKey + QString::number(r) + u'.', row, 2, -1, depth + 1);
        }
        a->SetItems(obj, working.Rows);  // the setter copies what it is given
    } else if (a->Texts && a->SetTexts) {
        // Text arrays follow the same keep and start rules, but hold plain values, so there is
        // nothing to clone or free.
        QStringList working = keep ? a->Texts(obj) : QStringList();
        const int n = SectionsIndexCount(data, rowKey, false);
        int pos = startIndex < 0 ? int(working.size()) : startIndex;
        for (int r = 0; r < n; ++r, ++pos) {
            const QString value = data->GetSectionText(rowKey + QString::number(r));
            if (pos < working.size())
                working[pos] = value;
            else
                working.append(value);
        }
        a->SetTexts(obj, working);
    }
}

// Fills the object from the keys below the prefix. Properties without a key keep their value, so
// partial data merges into what is there. The mode and start index matter only for arrays directly
// in this object.
void PasteObject(IHbRvDataSections* data, const QString& prefix, TObject* obj, uint8_t mode, int startIndex, int depth)
{
    if (!obj || depth > MaxNesting)
        return;
    for (const PropertyInfo* p : obj->ClassType()->Properties()) {
        // Accepts more than CopyObject writes: a column property that is not published, such as
        // NumberFormatted of a wagon, can be pasted although it is not copied.
        if (!p->Type || !(p->Published || p->FindAttribute<ColumnDataAttribute>()))
            continue;
        // Tested before the kind, so the mark also shuts out a whole nested object or array.
        if (p->FindAttribute<PasteSkip>())
            continue;
        const TTypeKind kind = p->Type->Kind;
        const QString key = prefix + p->Name;
        if (kind == tkClass) {
            // Pastes into the object already there; a null one is passed over, not created.
            if (p->ObjectGetter)
                PasteObject(data, key + u'.', p->GetObject(obj), 2, -1, depth + 1);
            continue;
        }
        if (IsSkippedKind(kind))
            continue;
        const THbArrayPropertyAccess* a = ArrayAccess(p);
        // Arrays need accessors, other kinds a setter. This keeps read-only results such as
        // WagonsSealsCountAll out of a paste.
        if (kind == tkDynArray ? !a : !p->Setter)
            continue;
        // An array normally has keys only for its rows, "Name+0" and onward, so the prefix is
        // tested as well. If only the bare key is present, PasteArray finds no rows, and an array
        // that is not kept is emptied.
        if (!data->HasSectionText(key) && !(kind == tkDynArray && data->HasSectionPrefixText(key + u'+')))
            continue;
        // Guards each property by itself. Since PasteArray hands over its list last, a failure
        // while the rows are being built leaves the old array in place.
        try {
            if (kind == tkDynArray)
                PasteArray(data, key, obj, p, a, mode, startIndex, depth);
            else
                PasteValue(data, key, obj, p);
        } catch (const Exception&) {
            // a value that does not convert leaves its property as it was
        }
    }
}

} // namespace

// ---------------------------------------------------------------- copy and paste

QString SectionFloatText(double AValue)
{
    // 15 digits read back the same double for most values; the rest need 17
    const TFormatSettings& fs = FormatSettings();
    // For 0.1 the 15-digit text "0.1" reads back equal and is used. The double sum 0.1 + 0.2 gives
    // "0.3", which reads back as a different double, so it takes the 17-digit form
    // 0.30000000000000004.
    QString s = FloatToStrF(AValue, ffGeneral, 15, 0, fs);
    double back = 0;
    // Infinities and NaN leave here without the comparison; NaN is unequal even to itself, so it
    // could not pass.
    if (!std::isfinite(AValue) || (TryStrToFloat(s, back, fs) && back == AValue))
        return s;
    return FloatToStrF(AValue, ffGeneral, 17, 0, fs);
}

bool SectionTextToFloat(const QString& AText, double& AValue)
{
    // Reads with the same FormatSettings that SectionFloatText writes with, so the decimal
    // separator must not change between copy and paste.
    return TryStrToFloat(AText.trimmed(), AValue, FormatSettings());
}

void ObjectCopyToSections(IHbRvDataSections* AData, const QString& APrefix, const TObject* AObject)
{
    // Without a section store this does nothing; a null object is caught in CopyObject.
    if (AData)
        CopyObject(AData, APrefix, AObject, 0);
}

void ObjectPasteFromSections(IHbRvDataSections* AData, const QString& APrefix, TObject* AObject, uint8_t AMode,
                             int AStartIndex)
{
    // AMode decides what happens to array rows already present: 1 keeps them, 2 keeps those of
    // PasteArrayAdd properties, other values replace them. AStartIndex is the first row to write,
    // or negative to append.
    if (AData)
        PasteObject(AData, APrefix, AObject, AMode, AStartIndex, 0);
}

// Counts from 0 and stops at the first missing index: with rows 0, 1 and 3 the result is 2. AKey
// must already end in the plus sign, and AData must not be null.
int SectionsIndexCount(IHbRvDataSections* AData, const QString& AKey, bool AObjectRows)
{
    int c = 0;
    // The dot closes the index, so the search for row 1 is not satisfied by a key of row 10.
    if (AObjectRows)
        while (AData->HasSectionPrefixText(AKey + QString::number(c) + u'.'))
            ++c;
    else
        while (AData->HasSectionText(AKey + QString::number(c)))
            ++c;
    return c;
}

// ---------------------------------------------------------------- TStructBase

TStructBase::~TStructBase()
{
    // Others may still hold a reference to the section, whose data pointer leads back to this
    // object. It is therefore told that the data goes away, and its methods test that pointer
    // before use.
    IPtr<IDocumentSectionData> d;
    if (FSection && Supports<IDocumentSectionData>(FSection, &d))
        d->DataRelease();
}

HRESULT TStructBase::QueryInterface(const TGUID& iid, void** obj)
{
    // The section descriptor is a separate object, made on the first request and kept, so later
    // requests get the same one.
    if (iid == IDocumentSection::IID) {
        if (!FSection)
            FSection = IPtr<IDocumentSection>(new TStructSection(this));
        // This reference belongs to the caller, as COM rules ask; FSection holds its own.
        FSection->_AddRef();
        *obj = static_cast<IDocumentSection*>(FSection.get());
        return S_OK;
    }
    return TDocumentStructData::QueryInterface(iid, obj);
}

void TStructBase::DataCopy(IHbRvDataSections*, const QString&, int) {}

// ---------------------------------------------------------------- section descriptors

void TStructSection::Clear()
{
    if (FData)
        FData->DataClear();
}

void TStructSection::CopyToSection(const IPtr<IHbRvDataSections>& AData)
{
    // The data object supplies its own prefix, so the section needs no knowledge of where its keys
    // belong.
    if (FData)
        ObjectCopyToSections(AData.get(), FData->Prefix(), FData);
}

// Takes the item class at once, so questions about columns can be answered even while the list is
// empty.
TObjectListDocumentSection::TObjectListDocumentSection(TObjectListBase* AObjectList, const QString& APrefix)
    : FDataClass(AObjectList ? AObjectList->ItemClass() : nullptr), FObjectList(AObjectList), FPrefix(APrefix)
{
}

void TObjectListDocumentSection::Clear()
{
    if (!FObjectList)
        return;
    // Removes from the end, so no remaining row has to shift. The loop ends only because
    // RemoveObject lowers the count.
    while (FObjectList->Count() > 0)
        FObjectList->RemoveObject(FObjectList->ObjectAt(FObjectList->Count() - 1));
}

void TObjectListDocumentSection::CopyToSection(const IPtr<IHbRvDataSections>& AData)
{
    if (!FObjectList)
        return;
    // Uses the key form of array properties: with the prefix "W" the third row's keys start with
    // "W+2.".
    for (int i = 0; i < FObjectList->Count(); ++i)
        ObjectCopyToSections(AData.get(), FPrefix + u'+' + QString::number(i) + u'.', FObjectList->ObjectAt(i));
}

QString TObjectListDocumentSection::DataPasteDefaultFieldName()
{
    // The first property marked PasteDefaultProp wins; an empty name means that the class has none
    // or is unknown.
    if (FDataClass)
        for (const PropertyInfo* p : FDataClass->Properties())
            if (p->FindAttribute<PasteDefaultProp>())
                return p->Name;
    return QString();
}

bool TObjectListDocumentSection::DataHasWagonNum()
{
    // Looks at the class and not at rows, so the answer does not depend on the list's content.
    if (FDataClass)
        for (const PropertyInfo* p : FDataClass->Properties())
            if (p->FindAttribute<DataWagonNum>())
                return true;
    return false;
}

bool TObjectListDocumentSection::DataPropIsWagonNum(const QString& APropertyName)
{
    // An unknown property name, like an unknown class, gives false instead of an error.
    const PropertyInfo* p = FDataClass ? FDataClass->FindProperty(APropertyName) : nullptr;
    return p && p->FindAttribute<DataWagonNum>();
}

// ---------------------------------------------------------------- seal parameters

void TWagonsSealsParams::SetWagonsCountAll(int32_t AValue)
{
    if (!SetField(FWagonsCountAll, AValue))
        return;
    Changed(QStringLiteral("WagonsCountAll"));
    // Runs after the field is stored, because the totals are worked out from it.
    Recalculate();
}

void TWagonsSealsParams::SetWagonsCountSelected(int32_t AValue)
{
    if (!SetField(FWagonsCountSelected, AValue))
        return;
    Changed(QStringLiteral("WagonsCountSelected"));
    Recalculate();
}

void TWagonsSealsParams::SetWagonsDataKind(int32_t AValue)
{
    if (!SetField(FWagonsDataKind, AValue))
        return;
    Changed(QStringLiteral("WagonsDataKind"));
    Recalculate();
}

void TWagonsSealsParams::SetWagonsIdxArray(const QList<int32_t>& AValue)
{
    FWagonsIdxArray = AValue;
    // The count is derived from the indexes, so a caller sets the selection and does not have to
    // keep a number in step.
    SetWagonsCountSelected(int32_t(AValue.size()));
}

void TWagonsSealsParams::SetWagonsList(TObjectListBase* AValue)
{
    // Compares the pointers, not the rows. The count below is taken at this moment, so rows added
    // to the same list later do not change it.
    if (FWagonsList == AValue)
        return;
    FWagonsList = AValue;
    Changed(QStringLiteral("WagonsList"));
    SetWagonsCountAll(AValue ? AValue->Count() : 0);
}

void TWagonsSealsGenerateParams::DoSetDefaultValues()
{
    TWagonsSealsParams::DoSetDefaultValues();
    // Comes last, so that the derived total and end number match the defaults just set.
    Recalculate();
}

void TWagonsSealsGenerateParams::SetSealsNumbered(bool AValue)
{
    if (!SetField(FSealsNumbered, AValue))
        return;
    Changed(QStringLiteral("SealsNumbered"));
    Recalculate();
}

void TWagonsSealsGenerateParams::SetSealsNumberError(bool AValue)
{
    // An outcome that Recalculate writes, like SealsNumberTo; neither setter starts a
    // recalculation, which would re-enter the one under way.
    if (SetField(FSealsNumberError, AValue))
        Changed(QStringLiteral("SealsNumberError"));
}

void TWagonsSealsGenerateParams::SetSealsNumberFrom(const QString& AValue)
{
    if (!SetField(FSealsNumberFrom, AValue))
        return;
    Changed(QStringLiteral("SealsNumberFrom"));
    Recalculate();
}

void TWagonsSealsGenerateParams::SetSealsNumberTo(const QString& AValue)
{
    if (SetField(FSealsNumberTo, AValue))
        Changed(QStringLiteral("SealsNumberTo"));
}

void TWagonsSealsGenerateParams::SetWagonSealsCheckDuplicates(bool AValue)
{
    // Neither this flag nor WagonSealsClear enters the totals, so no recalculation follows.
    if (SetField(FWagonSealsCheckDuplicates, AValue))
        Changed(QStringLiteral("WagonSealsCheckDuplicates"));
}

void TWagonsSealsGenerateParams::SetWagonSealsClear(bool AValue)
{
    if (SetField(FWagonSealsClear, AValue))
        Changed(QStringLiteral("WagonSealsClear"));
}

void TWagonsSealsGenerateParams::SetWagonSealsCount(int32_t AValue)
{
    if (!SetField(FWagonSealsCount, AValue))
        return;
    Changed(QStringLiteral("WagonSealsCount"));
    Recalculate();
}

// Derives the total, the last seal number and the error flag from the inputs. With data kind 1,
// three selected wagons and two seals per wagon the total is 6, and the range beginning at
// SealsNumberFrom is asked for six numbers.
void TWagonsSealsGenerateParams::Recalculate()
{
    // Kind 1 counts the selected wagons, kind 2 all of them, and any other kind a single wagon.
    const int64_t wagons = WagonsDataKind() == 1 ? WagonsCountSelected() : WagonsDataKind() == 2 ? WagonsCountAll() : 1;
    // the whole count: a 16-bit total would wrap above 65535 seals
    const int64_t total = wagons * int64_t(FWagonSealsCount);
    // The product is formed in 64 bits and then limited: 100000 wagons with 100000 seals would
    // give 10000000000 and is held at 2147483647.
    const int32_t total32 = int32_t(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX));
    if (SetField(FWagonsSealsCountAll, total32))
        Changed(QStringLiteral("WagonsSealsCountAll"));
    // Without numbering there is no range to check, so the error is cleared and the end simply
    // repeats the start.
    if (!FSealsNumbered) {
        SetSealsNumberError(false);
        SetSealsNumberTo(FSealsNumberFrom);
        return;
    }
    QString last;
    // A negative total is refused before the range helper is asked. On failure the end number
    // falls back to the start, with the error flag set.
    const bool ok = total32 >= 0 && PrefixNumberRangeTo(FSealsNumberFrom, total32, last);
    SetSealsNumberError(!ok);
    SetSealsNumberTo(ok ? last : FSealsNumberFrom);
}

void TWagonsSealsGenerateParams::AssignTo(TPersistent* dest) const
{
    // The total, the end number and the error flag are not copied; the target's setters work them
    // out again as the inputs change. The wagon list is passed as a pointer, so both objects then
    // refer to the same list.
    if (auto* d = dynamic_cast<TWagonsSealsGenerateParams*>(dest)) {
        d->SetSealsNumbered(FSealsNumbered);
        d->SetSealsNumberFrom(FSealsNumberFrom);
        d->SetWagonsList(WagonsList());
        d->SetWagonsIdxArray(WagonsIdxArray());
        d->SetWagonsDataKind(WagonsDataKind());
        d->SetWagonSealsCount(FWagonSealsCount);
        d->SetWagonSealsClear(FWagonSealsClear);
        d->SetWagonSealsCheckDuplicates(FWagonSealsCheckDuplicates);
        return;
    }
    TWagonsSealsParams::AssignTo(dest);
}

// ---------------------------------------------------------------- R27 generation

void TDocumentR27GenerationWagon::SetLength(int32_t AValue)
{
    if (SetField(FLength, AValue))
        Changed(QStringLiteral("Length"));
}

void TDocumentR27GenerationWagon::SetMassNetto(int32_t AValue)
{
    if (SetField(FMassNetto, AValue))
        Changed(QStringLiteral("MassNetto"));
}

void TDocumentR27GenerationWagon::SetMassTara(int32_t AValue)
{
    if (SetField(FMassTara, AValue))
        Changed(QStringLiteral("MassTara"));
}

void TDocumentR27GenerationWagon::SetNotes(const QString& AValue)
{
    if (SetField(FNotes, AValue))
        Changed(QStringLiteral("Notes"));
}

void TDocumentR27GenerationWagon::SetNumber(const QString& AValue)
{
    if (SetField(FNumber, AValue))
        Changed(QStringLiteral("Number"));
}

// Only the plain number is stored; the formatted one is made on each call, so the two cannot drift
// apart.
QString TDocumentR27GenerationWagon::NumberFormatted() const { return FormatTruckNum(FNumber, nkPKP); }

void TDocumentR27GenerationWagon::SetNumberFormatted(const QString& AValue)
{
    // Strips the formatting first and then goes through SetNumber, so the change is announced
    // under the name Number.
    SetNumber(DeFormatTruckNum(AValue, nkPKP));
}

void TDocumentR27GenerationWagon::AssignTo(TPersistent* dest) const
{
    // Selected is not among the values handed over, so the target keeps its own mark.
    if (auto* d = dynamic_cast<TDocumentR27GenerationWagon*>(dest)) {
        d->SetLength(FLength);
        d->SetMassNetto(FMassNetto);
        d->SetMassTara(FMassTara);
        d->SetNotes(FNotes);
        d->SetNumber(FNumber);
        return;
    }
    THbBoundObject::AssignTo(dest);
}

TDocumentR27GenerationData::TDocumentR27GenerationData() = default;

void TDocumentR27GenerationData::SetArriveDocDay(const QString& AValue)
{
    if (SetField(FArriveDocDay, AValue))
        Changed(QStringLiteral("ArriveDocDay"));
}

void TDocumentR27GenerationData::SetArriveDocHour(const QString& AValue)
{
    if (SetField(FArriveDocHour, AValue))
        Changed(QStringLiteral("ArriveDocHour"));
}

void TDocumentR27GenerationData::SetArriveDocNum(const QString& AValue)
{
    if (SetField(FArriveDocNum, AValue))
        Changed(QStringLiteral("ArriveDocNum"));
}

void TDocumentR27GenerationData::SetDestinationNew(bool AValue)
{
    if (SetField(FDestinationNew, AValue))
        Changed(QStringLiteral("DestinationNew"));
}

void TDocumentR27GenerationData::SetDestinationFileName(const QString& AValue)
{
    if (SetField(FDestinationFileName, AValue))
        Changed(QStringLiteral("DestinationFileName"));
}

void TDocumentR27GenerationData::SetWagonItems(TDocumentR27Items AValue)
{
    if (SetField(FWagonItems, AValue))
        Changed(QStringLiteral("WagonItems"));
}

void TDocumentR27GenerationData::SetWagonService(TDocumentR27WagonService AValue)
{
    // Announces both names because WagonDataOverride depends on the service; something bound to
    // either one is refreshed.
    if (SetField(FWagonService, AValue))
        Changed(QStringList{QStringLiteral("WagonService"), QStringLiteral("WagonDataOverride")});
}

void TDocumentR27GenerationData::SetWagonsRows(const QList<TObject*>& ARows)
{
    // clones first: the rows given may be this list's own
    QList<TDocumentR27GenerationWagon*> clones;
    // Objects of another class are left out of the new list.
    for (TObject* o : ARows)
        if (auto* w = dynamic_cast<TDocumentR27GenerationWagon*>(o))
            clones.append(w->CreateCloneAs<TDocumentR27GenerationWagon>());
    // Clearing may only happen once the clones exist; in the other order, rows that came from this
    // list would be gone before they were copied.
    FWagonsList.Clear();
    FWagonsList.AddRange(clones);
    Changed(QStringLiteral("WagonsList"));
}

void TDocumentR27GenerationData::SetWagonsList(const TObjectList<TDocumentR27GenerationWagon>* AValue)
{
    QList<TObject*> rows;
    // Null gives no rows and so empties the list. The pointers gathered here are only borrowed, as
    // SetWagonsRows clones them.
    if (AValue)
        for (TDocumentR27GenerationWagon* w : *AValue)
            rows.append(w);
    SetWagonsRows(rows);
}

bool TDocumentR27GenerationData::GetWagonItem(int AIndex) const
{
    // The index is the position of the item in TDocumentR27Item. A mask of 5 has bits 0 and 2 set,
    // so number and tare mass are on. An index outside 0 to 7 reads as false and does not reach
    // the shift.
    return AIndex >= 0 && AIndex <= 7 && (FWagonItems.Mask() & (uint64_t(1) << AIndex)) != 0;
}

void TDocumentR27GenerationData::SetWagonItem(int AIndex, bool AValue)
{
    // The order must match TDocumentR27Item, because the same index picks the bit and the name to
    // announce. Switching index 2 on in mask 1 gives 5 and announces WagonItemMassTara.
    static const char* const names[] = {"WagonItemNumber", "WagonItemMassNetto", "WagonItemMassTara", "WagonItemNotes"};
    if (AIndex < 0 || AIndex > 3 || GetWagonItem(AIndex) == AValue)
        return;
    const uint64_t bit = uint64_t(1) << AIndex;
    FWagonItems = TDocumentR27Items::FromMask(AValue ? FWagonItems.Mask() | bit : FWagonItems.Mask() & ~bit);
    Changed(QString::fromLatin1(names[AIndex]));
}

int TDocumentR27GenerationData::WagonsSelected() const
{
    // Counted from the rows on every call, so there is no stored total to keep in step with their
    // marks.
    int n = 0;
    for (TDocumentR27GenerationWagon* w : FWagonsList)
        n += w->Selected() ? 1 : 0;
    return n;
}

void TDocumentR27GenerationData::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<TDocumentR27GenerationData*>(dest)) {
        d->SetArriveDocDay(FArriveDocDay);
        d->SetArriveDocHour(FArriveDocHour);
        d->SetArriveDocNum(FArriveDocNum);
        d->SetDestinationNew(FDestinationNew);
        d->SetDestinationFileName(FDestinationFileName);
        d->SetWagonItems(FWagonItems);
        d->SetWagonService(FWagonService);
        // The target clones the rows, so changing one object's wagons later does not touch the
        // other's.
        d->SetWagonsList(&FWagonsList);
        return;
    }
    THbBoundObject::AssignTo(dest);
}

// ---------------------------------------------------------------- weighbridge import

QString TWagonWeightData::NumberFormatted() const { return FormatTruckNum(Number, nkPKP); }

void TWagonWeightData::SetNumberFormatted(const QString& AValue) { Number = DeFormatTruckNum(AValue, nkPKP); }

// Accepts the characters 0 to 9 only: "0123" passes, "12a" and the empty text do not. Digits of
// other scripts, which QChar::isDigit would accept, are refused too.
bool TWagonWeightData::CommoditySymbolIsNumber() const
{
    if (CommoditySymbol.isEmpty())
        return false;
    for (QChar c : CommoditySymbol)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

void TWagonWeightData::AssignTo(TPersistent* dest) const
{
    // These are plain fields, so nothing is announced. The Id is not assigned, and the target
    // keeps its own.
    if (auto* d = dynamic_cast<TWagonWeightData*>(dest)) {
        d->AxlesCount = AxlesCount;
        d->CommodityName = CommodityName;
        d->CommoditySymbol = CommoditySymbol;
        d->ConsigneeName = ConsigneeName;
        d->ConsigneeSymbol = ConsigneeSymbol;
        d->GroupId = GroupId;
        d->Loaded = Loaded;
        d->MassBrutto = MassBrutto;
        d->MassNetto = MassNetto;
        d->MassTareDecl = MassTareDecl;
        d->MassTareChecked = MassTareChecked;
        d->MaxWeight = MaxWeight;
        d->Number = Number;
        d->WeightDateTime = WeightDateTime;
        return;
    }
    THbPersistent::AssignTo(dest);
}

// 0xFF switches on bits 0 to 7, one for each of the eight TWeightImportItem names registered
// below, so an import starts with all items chosen.
TWeightImportOptionsData::TWeightImportOptionsData()
    : FImportItems(TWeightImportItems::FromMask(0xFF))
{
    // The day is read once, so both ends of the range come from the same date even around
    // midnight. QDate shortens the day where needed: one month before 31 March is the last day of
    // February.
    const QDate today = QDate::currentDate();
    FDateTo = QDateToDateTime(today);
    FDateFrom = QDateToDateTime(today.addMonths(-1));
}

void TWeightImportOptionsData::SetDateFrom(TDateTime AValue)
{
    if (!SetField(FDateFrom, AValue))
        return;
    Changed(QStringLiteral("DateFrom"));
    // Keeps the start from passing the end; the date set last wins. With a range of 1 to 10 May, a
    // start of 20 May moves the end to 20 May. SetDateTo then finds the two equal and does not
    // call back.
    if (FDateFrom > FDateTo)
        SetDateTo(FDateFrom);
}

void TWeightImportOptionsData::SetDateTo(TDateTime AValue)
{
    if (!SetField(FDateTo, AValue))
        return;
    Changed(QStringLiteral("DateTo"));
    // The mirror case: an end set before the start pulls the start back with it.
    if (FDateTo < FDateFrom)
        SetDateFrom(FDateTo);
}

void TWeightImportOptionsData::SetImportItems(TWeightImportItems AValue)
{
    if (SetField(FImportItems, AValue))
        Changed(QStringLiteral("ImportItems"));
}

bool TWeightImportOptionsData::GetImportItem(int AIndex) const
{
    // The bounds test comes first, so the shift only happens for 0 to 7.
    return AIndex >= 0 && AIndex <= 7 && (FImportItems.Mask() & (uint64_t(1) << AIndex)) != 0;
}

void TWeightImportOptionsData::SetImportItem(int AIndex, bool AValue)
{
    if (AIndex < 0 || AIndex > 7)
        return;
    // Changes one bit and leaves the others: switching index 7 off in 0xFF gives 0x7F. Indexes
    // outside the range are ignored.
    const uint64_t bit = uint64_t(1) << AIndex;
    FImportItems = TWeightImportItems::FromMask(AValue ? FImportItems.Mask() | bit : FImportItems.Mask() & ~bit);
}

void TWeightImportOptionsData::SetTareDeclared(bool AValue)
{
    if (SetField(FTareDeclared, AValue))
        Changed(QStringLiteral("TareDeclared"));
}

void TWeightImportOptionsData::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<TWeightImportOptionsData*>(dest)) {
        // The start may push the target's old end along, but the end assigned next puts that
        // right. Moving a January range to 1 to 31 March passes through 1 March to 1 March.
        d->SetDateFrom(FDateFrom);
        d->SetDateTo(FDateTo);
        d->SetImportItems(FImportItems);
        d->SetTareDeclared(FTareDeclared);
        return;
    }
    THbBoundObject::AssignTo(dest);
}

void TWeightImportFilterData::SetCommodity(const QString& AValue)
{
    // The filter setters only store and announce; choosing the rows that match is left to whoever
    // listens.
    if (SetField(FCommodity, AValue))
        Changed(QStringLiteral("Commodity"));
}

void TWeightImportFilterData::SetConsignee(const QString& AValue)
{
    if (SetField(FConsignee, AValue))
        Changed(QStringLiteral("Consignee"));
}

void TWeightImportFilterData::SetGroupId(const QString& AValue)
{
    if (SetField(FGroupId, AValue))
        Changed(QStringLiteral("GroupId"));
}

void TWeightImportFilterData::SetWagonNumber(const QString& AValue)
{
    if (SetField(FWagonNumber, AValue))
        Changed(QStringLiteral("WagonNumber"));
}

void TWeightImportFilterData::SetWagonEmpty(bool AValue)
{
    if (SetField(FWagonEmpty, AValue))
        Changed(QStringLiteral("WagonEmpty"));
}

void TWeightImportFilterData::SetWagonLoaded(bool AValue)
{
    if (SetField(FWagonLoaded, AValue))
        Changed(QStringLiteral("WagonLoaded"));
}

void TWeightImportFilterData::SetWeightData(TDateTime AValue)
{
    if (SetField(FWeightData, AValue))
        Changed(QStringLiteral("WeightData"));
}

void TWeightImportFilterData::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<TWeightImportFilterData*>(dest)) {
        d->SetGroupId(FGroupId);
        d->SetWagonNumber(FWagonNumber);
        d->SetCommodity(FCommodity);
        d->SetConsignee(FConsignee);
        d->SetWagonEmpty(FWagonEmpty);
        d->SetWagonLoaded(FWagonLoaded);
        d->SetWeightData(FWeightData);
        return;
    }
    THbBoundObject::AssignTo(dest);
}

// The options object exists from construction on, so it can be used before SetOptions is called.
TWeightImportData::TWeightImportData() : FOptions(THbBoundObject::Create<TWeightImportOptionsData>()) {}

// The body runs before the members are destroyed, so the selection lets go of its rows while they
// still exist.
TWeightImportData::~TWeightImportData()
{
    FWagonWeightSelected.Clear();  // refers to rows of the owning list
}

void TWeightImportData::SetOptions(TWeightImportOptionsData* AValue)
{
    // Passing the object already held must do nothing, since the reset below would free it. Any
    // other object is taken over, so the caller must not free it afterwards.
    if (FOptions.get() == AValue)
        return;
    FOptions.reset(AValue);
    Changed(QStringLiteral("Options"));
}

// ---------------------------------------------------------------- document type

void TDocumentTypeData::SetDocTypeIndex(int32_t AValue)
{
    if (SetField(FDocTypeIndex, AValue))
        Changed(QStringLiteral("DocTypeIndex"));
}

void TDocumentTypeData::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<TDocumentTypeData*>(dest)) {
        d->SetDocTypeIndex(FDocTypeIndex);
        return;
    }
    THbBoundObject::AssignTo(dest);
}

// ---------------------------------------------------------------- registration

namespace {

std::shared_ptr<MaxLengthInfoAttribute> MaxLen(int n) { return std::make_shared<MaxLengthInfoAttribute>(n); }
std::shared_ptr<ColumnDataAttribute> Column() { return std::make_shared<ColumnDataAttribute>(); }

// The R27 rows as an array property whose setter takes clones.
void AddR27WagonsProperty()
{
    // Filled in by hand for the generic code above: ArrayAccess tests the kind, and PasteArray
    // creates new rows from ClassType.
    auto* ti = new TypeInfo;  // lives as long as the registry
    ti->Name = QStringLiteral("TArray<TDocumentR27GenerationWagon>");
    ti->Kind = tkDynArray;
    ti->ClassType = TDocumentR27GenerationWagon::StaticClass();
    PropertyInfo& p = TDocumentR27GenerationData::StaticClass()->AddProperty(QStringLiteral("WagonsList"), ti);
    auto access = std::make_shared<THbArrayPropertyAccess>();
    // Hands out the list's own rows, not copies. Callers may read them but have to clone before
    // changing or keeping them, as PasteArray does.
    access->Items = [](const TObject* o) {
        QList<TObject*> r;
        for (TDocumentR27GenerationWagon* w : static_cast<const TDocumentR27GenerationData*>(o)->WagonsList())
            r.append(w);
        return r;
    };
    // SetWagonsRows clones, which PasteArray depends on: it deletes its working rows right after
    // this call.
    access->SetItems = [](TObject* o, const QList<TObject*>& rows) {
        static_cast<TDocumentR27GenerationData*>(o)->SetWagonsRows(rows);
    };
    p.Attributes.push_back(access);
}

} // namespace

void RegisterDocumentEditModelTypes()
{
    // Later calls return at once, so the properties and the hand-made array type are registered a
    // single time.
    static bool done = false;
    if (done)
        return;
    done = true;
    // The names stand in the order of the enum values. Copied sections carry these names as text,
    // so renaming one makes sections copied earlier unreadable for that value.
    RegisterEnumType<TDocumentR27WagonService>(QStringLiteral("TDocumentR27WagonService"),
                                               {QStringLiteral("rwsAppend"), QStringLiteral("rwsOverwrite")});
    RegisterEnumType<TDocumentR27Item>(QStringLiteral("TDocumentR27Item"),
                                       {QStringLiteral("driNumber"), QStringLiteral("driMassNetto"),
                                        QStringLiteral("driMassTara"), QStringLiteral("driNotes")},
                                       QStringLiteral("TDocumentR27Items"));
    // A name's position here is also its bit in the import mask and the index that GetImportItem
    // takes.
    RegisterEnumType<TWeightImportItem>(
        QStringLiteral("TWeightImportItem"),
        {QStringLiteral("wiiNumber"), QStringLiteral("wiiAxles"), QStringLiteral("wiiMassTare"),
         QStringLiteral("wiiMaxWeight"), QStringLiteral("wiiMassNetto"), QStringLiteral("wiiConsignee"),
         QStringLiteral("wiiCommodityNum"), QStringLiteral("wiiCommodityName")},
        QStringLiteral("TWeightImportItems"));
    RegisterEnumType<THbBooleanDefault>(QStringLiteral("THbBooleanDefault"),
                                        {QStringLiteral("bdFalse"), QStringLiteral("bdTrue"), QStringLiteral("bdDefault")});

    ClassRegistrar<TStructBase>();

    // The two counts have no setter here, so a paste cannot write them; they follow from the wagon
    // list and the selected indexes.
    ClassRegistrar<TWagonsSealsParams>(false)
        .Property<int32_t>(QStringLiteral("WagonsCountAll"), &TWagonsSealsParams::WagonsCountAll)
        .Property<int32_t>(QStringLiteral("WagonsCountSelected"), &TWagonsSealsParams::WagonsCountSelected)
        .Property<int32_t>(QStringLiteral("WagonsDataKind"), &TWagonsSealsParams::WagonsDataKind,
                           &TWagonsSealsParams::SetWagonsDataKind);
    using G = TWagonsSealsGenerateParams;
    // An Attr belongs to the property registered just before it, so moving a property means moving
    // its attributes too.
    ClassRegistrar<G>()
        .Property<bool>(QStringLiteral("SealsNumbered"), &G::SealsNumbered, &G::SetSealsNumbered)
        .Property<bool>(QStringLiteral("SealsNumberError"), &G::SealsNumberError, &G::SetSealsNumberError)
        .Property<QString>(QStringLiteral("SealsNumberFrom"), &G::SealsNumberFrom, &G::SetSealsNumberFrom)
        .Attr(MaxLen(25))
        .Property<QString>(QStringLiteral("SealsNumberTo"), &G::SealsNumberTo, &G::SetSealsNumberTo)
        .Property<bool>(QStringLiteral("WagonSealsCheckDuplicates"), &G::WagonSealsCheckDuplicates,
                        &G::SetWagonSealsCheckDuplicates)
        .Property<bool>(QStringLiteral("WagonSealsClear"), &G::WagonSealsClear, &G::SetWagonSealsClear)
        .Property<int32_t>(QStringLiteral("WagonSealsCount"), &G::WagonSealsCount, &G::SetWagonSealsCount)
        .Property<int32_t>(QStringLiteral("WagonsSealsCountAll"), &G::WagonsSealsCountAll);
    THbBoundObject::RegisterFactory<G>();
    ClassRegistrar<TWagonsSealsClearParams>();
    THbBoundObject::RegisterFactory<TWagonsSealsClearParams>();

    using W = TDocumentR27GenerationWagon;
    // NumberFormatted and Selected are public instead of published, so neither is copied. The
    // column mark still lets NumberFormatted be pasted, while Selected has none and stays out of
    // both.
    ClassRegistrar<W>()
        .Property<int32_t>(QStringLiteral("Length"), &W::Length, &W::SetLength)
        .Attr(Column())
        .Property<int32_t>(QStringLiteral("MassNetto"), &W::MassNetto, &W::SetMassNetto)
        .Attr(Column())
        .Property<int32_t>(QStringLiteral("MassTara"), &W::MassTara, &W::SetMassTara)
        .Attr(Column())
        .Property<QString>(QStringLiteral("Notes"), &W::Notes, &W::SetNotes)
        .Attr(MaxLen(200))
        .Attr(Column())
        .Property<QString>(QStringLiteral("Number"), &W::Number, &W::SetNumber)
        .Attr(MaxLen(12))
        .Attr(Column())
        .Property<QString>(QStringLiteral("NumberFormatted"), &W::NumberFormatted, &W::SetNumberFormatted)
        .Public()
        .Attr(Column())
        .Property<bool>(QStringLiteral("Selected"), &W::Selected, &W::SetSelected)
        .Public();
    THbBoundObject::RegisterFactory<W>();

    using R = TDocumentR27GenerationData;
    ClassRegistrar<R>()
        .Property<QString>(QStringLiteral("ArriveDocDay"), &R::ArriveDocDay, &R::SetArriveDocDay)
        .Attr(MaxLen(5))
        .Property<QString>(QStringLiteral("ArriveDocHour"), &R::ArriveDocHour, &R::SetArriveDocHour)
        .Attr(MaxLen(3))
        .Property<QString>(QStringLiteral("ArriveDocNum"), &R::ArriveDocNum, &R::SetArriveDocNum)
        .Attr(MaxLen(8))
        .Property<bool>(QStringLiteral("DestinationNew"), &R::DestinationNew, &R::SetDestinationNew)
        .Property<QString>(QStringLiteral("DestinationFileName"), &R::DestinationFileName, &R::SetDestinationFileName)
        .Property<TDocumentR27Items>(QStringLiteral("WagonItems"), &R::WagonItems, &R::SetWagonItems)
        .Property<TDocumentR27WagonService>(QStringLiteral("WagonService"), &R::WagonService, &R::SetWagonService);
    // Added separately because an array property needs accessors in place of a getter and setter.
    AddR27WagonsProperty();
    // These flags are other views of WagonService and WagonItems. Being public and without a
    // column mark, they are neither copied nor pasted, so the same state does not travel twice.
    ClassRegistrar<R>(false)
        .Property<bool>(QStringLiteral("WagonDataOverride"), &R::WagonDataOverride, &R::SetWagonDataOverride)
        .Public()
        .Property<bool>(QStringLiteral("WagonItemNumber"), &R::WagonItemNumber, &R::SetWagonItemNumber)
        .Public()
        .Property<bool>(QStringLiteral("WagonItemMassNetto"), &R::WagonItemMassNetto, &R::SetWagonItemMassNetto)
        .Public()
        .Property<bool>(QStringLiteral("WagonItemMassTara"), &R::WagonItemMassTara, &R::SetWagonItemMassTara)
        .Public()
        .Property<bool>(QStringLiteral("WagonItemNotes"), &R::WagonItemNotes, &R::SetWagonItemNotes)
        .Public();
    THbBoundObject::RegisterFactory<R>();

    using D = TWagonWeightData;
    // Binds plain members directly, without announcing setters. Id and MassTare are read-only and
    // so are skipped by a paste even though they are columns.
    ClassRegistrar<D>()
        .Field<int32_t>(QStringLiteral("AxlesCount"), &D::AxlesCount)
        .Attr(Column())
        .Field<QString>(QStringLiteral("CommodityName"), &D::CommodityName)
        .Attr(MaxLen(200))
        .Attr(Column())
        .Field<QString>(QStringLiteral("CommoditySymbol"), &D::CommoditySymbol)
        .Attr(MaxLen(20))
        .Attr(Column())
        .Field<QString>(QStringLiteral("ConsigneeName"), &D::ConsigneeName)
        .Attr(MaxLen(100))
        .Attr(Column())
        .Field<QString>(QStringLiteral("ConsigneeSymbol"), &D::ConsigneeSymbol)
        .Attr(MaxLen(20))
        .Attr(Column())
        .Field<QString>(QStringLiteral("GroupId"), &D::GroupId)
        .Attr(Column())
        .Field<bool>(QStringLiteral("Loaded"), &D::Loaded)
        .Attr(Column())
        .Field<int32_t>(QStringLiteral("MassBrutto"), &D::MassBrutto)
        .Attr(Column())
        .Field<int32_t>(QStringLiteral("MassNetto"), &D::MassNetto)
        .Attr(Column())
        .Field<int32_t>(QStringLiteral("MassTareChecked"), &D::MassTareChecked)
        .Attr(Column())
        .Field<int32_t>(QStringLiteral("MassTareDecl"), &D::MassTareDecl)
        .Attr(Column())
        .Field<double>(QStringLiteral("MaxWeight"), &D::MaxWeight)
        .Attr(Column())
        .Field<QString>(QStringLiteral("Number"), &D::Number)
        .Attr(MaxLen(12))
        .Attr(Column())
        .Field<TDateTime>(QStringLiteral("WeightDateTime"), &D::WeightDateTime)
        .Attr(Column())
        .Property<uint64_t>(QStringLiteral("Id"), &D::IdValue)
        .Public()
        .Attr(Column())
        .Property<int32_t>(QStringLiteral("MassTare"), &D::MassTare)
        .Public()
        .Attr(Column())
        .Property<QString>(QStringLiteral("NumberFormatted"), &D::NumberFormatted, &D::SetNumberFormatted)
        .Public()
        .Attr(Column());

    using O = TWeightImportOptionsData;
    // A pasted date goes through its setter, so pasting only one end of the range can move the
    // other.
    ClassRegistrar<O>()
        .Property<TDateTime>(QStringLiteral("DateFrom"), &O::DateFrom, &O::SetDateFrom)
        .Property<TDateTime>(QStringLiteral("DateTo"), &O::DateTo, &O::SetDateTo)
        .Property<TWeightImportItems>(QStringLiteral("ImportItems"), &O::ImportItems, &O::SetImportItems)
        .Property<bool>(QStringLiteral("TareDeclared"), &O::TareDeclared, &O::SetTareDeclared);
    THbBoundObject::RegisterFactory<O>();

    using F = TWeightImportFilterData;
    ClassRegistrar<F>()
        .Property<QString>(QStringLiteral("Commodity"), &F::Commodity, &F::SetCommodity)
        .Property<QString>(QStringLiteral("Consignee"), &F::Consignee, &F::SetConsignee)
        .Property<QString>(QStringLiteral("GroupId"), &F::GroupId, &F::SetGroupId)
        .Property<QString>(QStringLiteral("WagonNumber"), &F::WagonNumber, &F::SetWagonNumber)
        .Property<bool>(QStringLiteral("WagonEmpty"), &F::WagonEmpty, &F::SetWagonEmpty)
        .Property<bool>(QStringLiteral("WagonLoaded"), &F::WagonLoaded, &F::SetWagonLoaded)
        .Property<TDateTime>(QStringLiteral("WeightData"), &F::WeightData, &F::SetWeightData);
    THbBoundObject::RegisterFactory<F>();

    // Registered without properties, so the generic copy gets no options or weighings from this
    // registration.
    ClassRegistrar<TWeightImportData>();
    THbBoundObject::RegisterFactory<TWeightImportData>();
    ClassRegistrar<TDocumentTypeData>().Property<int32_t>(QStringLiteral("DocTypeIndex"), &TDocumentTypeData::DocTypeIndex,
                                                          &TDocumentTypeData::SetDocTypeIndex);
    THbBoundObject::RegisterFactory<TDocumentTypeData>();
}
