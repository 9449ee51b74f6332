/*
 * Holds named, typed values that track whether they are clear, changed or read-only, and a list
 * that owns them and exchanges them with an ini section. The public setters end in either Clear or
 * Write, which check the read-only state, store through the kind's own Store method and then raise
 * the change event. The list creates items by kind in Add, finds them by name through IndexOf, and
 * uses the same public setters in Assign and LoadFromIniFile, so read-only checks and change
 * tracking apply there too.
 */
#include "framework/HbProperties.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Misc.h"
#include <cmath>

// ---------------------------------------------------------------- THbProperty

THbProperty::THbProperty(const QString& name, const QString& fieldName, THbPropertyKind kind, bool readOnly)
    : FName(name), FFieldName(fieldName), FKind(kind), FReadOnly(readOnly)
{
}

THbProperty::~THbProperty()
{
    // The data object is deleted only when this property was told to own it; otherwise whoever
    // supplied it keeps that duty.
    if (FDataObjectFree)
        delete std::exchange(FDataObject, nullptr);
}

QString THbProperty::FieldName() const
{
    if (!FFieldName.isEmpty())
        return FFieldName;
    // Works on a copy because replace edits the string in place. Without an explicit field name,
    // "Unit price" becomes "Unit_price".
    QString r = FName;
    return r.replace(u' ', u'_');
}

QString THbProperty::Text()
{
    QString t = AsString();
    // The handler gets the text after conversion and before it is returned; the stored value is
    // not written here.
    if (FOnGetText)
        FOnGetText(this, t);
    return t;
}

void THbProperty::NotSupported(const char* typeName) const
{
    throw ETypeNotSupported(QStringLiteral("Type: %s is not supported in property: %s of type: %s"),
                            {QString::fromLatin1(typeName), FName, ClassName()});
}

void THbProperty::DoChange()
{
    // Lowered before the handler runs, so a handler asking IsClear sees a property that holds a
    // value.
    FIsClear = false;
    DoChangeAfter();
}

void THbProperty::CheckReadOnlyState()
{
    // Both flags are needed to refuse a write: a read-only property still accepts values while
    // checking is off.
    if (FCheckReadOnly && FReadOnly)
        throw Exception(QStringLiteral("Własność: %s jest tylko do odczytu."), {FName});
}

void THbProperty::DoChangeAfter()
{
    if (FOnChangeAfter)
        FOnChangeAfter(this);
}

void THbProperty::Clear()
{
    CheckReadOnlyState();
    // Clearing an already clear property does not mark it as changed.
    if (!FIsClear)
        FChanged = true;
    ClearValue();
    if (FChanged)
        DoChange();
    // Must come last, because DoChange resets the flag to false.
    FIsClear = true;
}

// Common path of the typed setters: read and store are the accessors of the type being written, so
// the comparison is made in that type and not in the property's own kind. FChanged is sticky: once
// set, each further write raises the change event, even with an equal value, until the flag is
// reset.
template <class V, class Read, class Store>
void THbProperty::Write(const V& v, Read read, Store store)
{
    CheckReadOnlyState();
    // Evaluated before store, which overwrites the old value. A clear property counts as different
    // whatever it reads as, so writing 0 to a clear integer marks it changed and no longer clear.
    const bool differs = FIsClear || !(read() == v);
    store(v);
    if (differs)
        FChanged = true;
    if (FChanged)
        DoChange();
}

void THbProperty::SetAsCurrency(Currency v)
{
    // A zero amount means clear here, whereas SetAsFloat and SetAsInteger store 0 as an ordinary
    // value.
    if (v == Currency())
        return Clear();
    Write(v, [this] { return GetAsCurrency(); }, [this](Currency x) { StoreCurrency(x); });
}

void THbProperty::SetAsDateTime(TDateTime v)
{
    if (v.Value == 0)
        return Clear();
    Write(v.Value, [this] { return GetAsDateTime().Value; }, [this](double x) { StoreDateTime(TDateTime(x)); });
}

void THbProperty::SetAsFloat(double v)
{
    Write(v, [this] { return GetAsFloat(); }, [this](double x) { StoreFloat(x); });
}

void THbProperty::SetAsInteger(int32_t v)
{
    Write(v, [this] { return GetAsInteger(); }, [this](int32_t x) { StoreInteger(x); });
}

void THbProperty::SetAsOleVariant(const Variant& v)
{
    if (v.IsNull())
        return Clear();
    Write(v, [this] { return GetAsOleVariant(); }, [this](const Variant& x) { StoreOleVariant(x); });
}

void THbProperty::SetAsString(const QString& v)
{
    if (v.isEmpty())
        return Clear();
    Write(v, [this] { return GetAsString(); }, [this](const QString& x) { StoreString(x); });
}

void THbProperty::SetAsWideString(const QString& v)
{
    if (v.isEmpty())
        return Clear();
    Write(v, [this] { return GetAsWideString(); }, [this](const QString& x) { StoreWideString(x); });
}

// ---------------------------------------------------------------- kinds

QString THbPropertyDateTime::GetAsString() const { return DateToStr(FValue); }

void THbPropertyDateTime::StoreString(const QString& v) { FValue = StrToDate(v); }

QString THbPropertyFloat::GetAsString() const { return FloatToStr(FValue); }

void THbPropertyFloat::StoreString(const QString& v) { FValue = StrToFloat(v); }

// Drops the fraction toward zero: 2.9 gives 2 and -2.9 gives -2.
void THbPropertyInteger::StoreFloat(double v) { FValue = int32_t(Trunc(v)); }

void THbPropertyInteger::StoreString(const QString& v) { FValue = StrToInt(v); }

QString THbPropertyBoolean::GetAsString() const { return BoolToStr(FValue, true); }

void THbPropertyBoolean::StoreString(const QString& v) { FValue = StrToBool(v); }

QString THbPropertyCurrency::GetAsString() const
{
    // SetAsString compares new text with this result, so the format also takes part in deciding
    // whether a text differs.
    return FStringFormat.isEmpty() ? CurrToStr(FValue) : FormatCurr(FStringFormat, FValue);
}

// ---------------------------------------------------------------- THbProperties

THbProperties::~THbProperties() = default;

// Takes ownership of value and deletes the item it replaces. An index out of range, negative ones
// included, is rejected by at.
void THbProperties::SetItems(int index, THbProperty* value) { FItems.at(size_t(index)).reset(value); }

THbProperty* THbProperties::Values(const QString& name) const
{
    int i = IndexOf(name, false);
    if (i < 0)
        throw Exception(QStringLiteral("Na liście nie znaleziono elementu o nazwie: %s"), {name});
    return Items(i);
}

void THbProperties::SetValues(const QString& name, THbProperty* value)
{
    int i = IndexOf(name, false);
    if (i < 0)
        throw Exception(QStringLiteral("Na liście nie znaleziono elementu o nazwie: %s"), {name});
    SetItems(i, value);
}

int THbProperties::Add(const QString& name, const QString& fieldName, THbPropertyKind kind, bool readOnly)
{
    // The item joins the list only once fully set up, so an unknown kind throws with the list
    // unchanged. Names are not checked for duplicates.
    std::unique_ptr<THbProperty> p;
    switch (kind) {
    case pkString: p = std::make_unique<THbPropertyString>(name, fieldName); break;
    case pkWideString: p = std::make_unique<THbPropertyWideString>(name, fieldName); break;
    case pkDate: p = std::make_unique<THbPropertyDateTime>(name, fieldName); break;
    case pkFloat: p = std::make_unique<THbPropertyFloat>(name, fieldName); break;
    case pkInteger: p = std::make_unique<THbPropertyInteger>(name, fieldName); break;
    case pkBoolean: p = std::make_unique<THbPropertyBoolean>(name, fieldName); break;
    case pkCurrency: p = std::make_unique<THbPropertyCurrency>(name, fieldName); break;
    default:
        throw Exception(QStringLiteral("Nieznany typ własności: %d dla elementu: %s"), {int(kind), name});
    }
    p->SetCheckReadOnly(FCheckReadOnly);
    p->SetReadOnly(readOnly);
    FItems.push_back(std::move(p));
    return Count() - 1;
}

int THbProperties::IndexOf(const QString& name, bool byFieldName) const
{
    // Searches from the end and ignores case, so the latest duplicate wins: with "A", "B", "a" a
    // search for "A" returns 2.
    for (int i = Count() - 1; i >= 0; --i)
        if (SameText(byFieldName ? Items(i)->FieldName() : Items(i)->Name(), name))
            return i;
    return -1;
}

void THbProperties::Assign(const THbProperties* source)
{
    // A null source leaves the list empty. Items are rebuilt through Add, so event handlers, data
    // objects and the currency format are not carried over.
    FItems.clear();
    if (!source)
        return;
    for (int i = 0; i < source->Count(); ++i) {
        THbProperty* s = source->Items(i);
        // the raw field name: an empty one stays empty
        const QString fieldName = s->HasFieldName() ? s->FieldName() : QString();
        int j = Add(s->Name(), fieldName, s->Kind(), s->ReadOnly());
        Items(j)->SetAsOleVariant(s->AsOleVariant());
    }
}

bool THbProperties::Changed() const
{
    for (const auto& p : FItems)
        if (p->Changed())
            return true;
    return false;
}

void THbProperties::ClearChanged()
{
    for (int i = Count() - 1; i >= 0; --i)
        Items(i)->ClearChanged();
}

void THbProperties::ClearValues()
{
    for (int i = Count() - 1; i >= 0; --i)
        Items(i)->Clear();
}

bool THbProperties::IsClear() const
{
    // An empty list counts as clear.
    for (const auto& p : FItems)
        if (!p->IsClear())
            return false;
    return true;
}

void THbProperties::SetCheckReadOnly(bool value)
{
    // Kept for items added later as well as passed to the present ones. Switching it off lets
    // read-only items be loaded, assigned or cleared.
    FCheckReadOnly = value;
    for (const auto& p : FItems)
        p->SetCheckReadOnly(value);
}

void THbProperties::CheckIni(TCustomIniFile* iniFile, const QString& section)
{
    if (!iniFile)
        throw Exception(QStringLiteral("Wskaźnik na obiekt klasy TCustomIniFile nie jest zainicjalizowany."));
    if (section.trimmed().isEmpty())
        throw Exception(QStringLiteral("Nie podano nazwy sekcji w pliku ini."));
}

void THbProperties::LoadFromIniFile(TCustomIniFile* iniFile, const QString& section)
{
    CheckIni(iniFile, section);
    for (int i = Count() - 1; i >= 0; --i) {
        // The present value serves as the default, so a missing key reads back the same value.
        THbProperty* p = Items(i);
        const QString key = p->FieldName();
        switch (p->Kind()) {
        case pkDate: p->SetAsDateTime(iniFile->ReadDateTime(section, key, p->AsDateTime())); break;
        case pkFloat:
        case pkCurrency: p->SetAsFloat(iniFile->ReadFloat(section, key, p->AsFloat())); break;
        case pkInteger: p->SetAsInteger(iniFile->ReadInteger(section, key, p->AsInteger())); break;
        // Booleans travel through the integer accessors as 1 or 0, with anything above 0 read as
        // true.
        case pkBoolean: p->SetAsInteger(iniFile->ReadBool(section, key, p->AsInteger() > 0) ? 1 : 0); break;
        case pkString:
        case pkWideString: p->SetAsString(iniFile->ReadString(section, key, p->AsString())); break;
        }
    }
}

void THbProperties::SaveToIniFile(TCustomIniFile* iniFile, const QString& section)
{
    CheckIni(iniFile, section);
    for (int i = Count() - 1; i >= 0; --i) {
        THbProperty* p = Items(i);
        const QString key = p->FieldName();
        // Tested separately so that a missing key is written even when the value equals the
        // default used in the comparison.
        const bool exists = iniFile->ValueExists(section, key);
        // a key that already holds the value keeps its text (number forms differ)
        switch (p->Kind()) {
        case pkDate:
            // NaN is unequal to every number, so a read that falls back on this default leads to a
            // write.
            if (!exists || iniFile->ReadDateTime(section, key, TDateTime(std::nan(""))).Value != p->AsDateTime().Value)
                iniFile->WriteDateTime(section, key, p->AsDateTime());
            break;
        case pkFloat:
        case pkCurrency:
            if (!exists || iniFile->ReadFloat(section, key, std::nan("")) != p->AsFloat())
                iniFile->WriteFloat(section, key, p->AsFloat());
            break;
        case pkInteger:
            // Flipping the lowest bit gives a default that cannot equal the value: 4 yields 5 and
            // 5 yields 4.
            if (!exists || iniFile->ReadInteger(section, key, p->AsInteger() ^ 1) != p->AsInteger())
                iniFile->WriteInteger(section, key, p->AsInteger());
            break;
        case pkBoolean:
            if (!exists || iniFile->ReadBool(section, key, false) != (p->AsInteger() > 0))
                iniFile->WriteBool(section, key, p->AsInteger() > 0);
            break;
        case pkString:
        case pkWideString:
            if (!exists || iniFile->ReadString(section, key, QString()) != p->AsString())
                iniFile->WriteString(section, key, p->AsString());
            break;
        }
    }
}

void RegisterHbPropertiesTypes()
{
    ClassRegistrar<THbProperty>(false);
}
