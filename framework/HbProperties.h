/*
 * Holds named values of several kinds behind one typed interface and groups them in a list that
 * owns them. Public reads are not virtual; they pass to protected GetAs methods, and the Store
 * methods are their counterpart for writing. A kind class overrides just the conversions its value
 * supports, and the remaining ones end in NotSupported. The base keeps the clear and changed flags
 * while the kind class keeps the value, so the two must agree: a clear property holds a zero or
 * empty value. Bags with a fixed set of properties are built through Create, which fills them once
 * the object is fully constructed.
 */
#pragma once
// The property bag: named, typed values built at run time, read and written
// through conversions between the value types, watched for changes, and
// loaded from and saved to one section of an ini file.

#include "framework/HbClasses.h"
#include "platform/rtl/IniFiles.h"
#include <functional>
#include <memory>
#include <vector>

enum THbPropertyKind { pkString, pkWideString, pkDate, pkFloat, pkInteger, pkBoolean, pkCurrency };

HB_DECLARE_EXCEPTION(ETypeNotSupported, Exception)

class THbProperty;
using THbPropertyChangeAfter = std::function<void(THbProperty* sender)>;
using THbPropertyGetText = std::function<void(THbProperty* sender, QString& text)>;

// Splits each access in two: a public method that is the same for all kinds and a protected
// virtual one that a kind class may replace. ClearValue is the one method a kind class must
// supply.
class THbProperty : public TPersistent {
    HB_CLASS(THbProperty, TPersistent)
public:
    // A new property is clear and not changed.
    THbProperty(const QString& name, const QString& fieldName, THbPropertyKind kind, bool readOnly);
    ~THbProperty() override;

    const QString& Name() const { return FName; }
    // The field name, or the name with every space replaced by "_".
    QString FieldName() const;
    bool HasFieldName() const { return !FFieldName.trimmed().isEmpty(); }
    THbPropertyKind Kind() const { return FKind; }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool v) { FReadOnly = v; }
    bool CheckReadOnly() const { return FCheckReadOnly; }
    void SetCheckReadOnly(bool v) { FCheckReadOnly = v; }
    bool Changed() const { return FChanged; }
    bool IsClear() const { return FIsClear; }
    TObject* DataObject() const { return FDataObject; }
    // Changes just the pointer. An object set earlier is not freed here, and neither the changed
    // flag nor the change handler is touched.
    void SetDataObject(TObject* o) { FDataObject = o; }
    bool DataObjectFree() const { return FDataObjectFree; }
    void SetDataObjectFree(bool v) { FDataObjectFree = v; }
    int32_t Tag() const { return FTag; }
    void SetTag(int32_t v) { FTag = v; }
    const THbPropertyChangeAfter& OnChangeAfter() const { return FOnChangeAfter; }
    void SetOnChangeAfter(THbPropertyChangeAfter h) { FOnChangeAfter = std::move(h); }
    const THbPropertyGetText& OnGetText() const { return FOnGetText; }
    void SetOnGetText(THbPropertyGetText h) { FOnGetText = std::move(h); }

    // Reads: a cleared value reads as 0 of its type, and as "" / Null through
    // the text and variant forms.
    Currency AsCurrency() const { return GetAsCurrency(); }
    // The numeric and date reads do not test FIsClear. They give 0 for a cleared property because
    // the stored value itself was reset, so every ClearValue override has to keep that reset.
    TDateTime AsDateTime() const { return GetAsDateTime(); }
    double AsFloat() const { return GetAsFloat(); }
    int32_t AsInteger() const { return GetAsInteger(); }
    Variant AsOleVariant() const { return FIsClear ? Variant::Null() : GetAsOleVariant(); }
    // The clear test must come before the virtual call. A cleared integer property holds 0, and
    // without the test it would read as "0" instead of an empty text.
    QString AsString() const { return FIsClear ? QString() : GetAsString(); }
    QString AsWideString() const { return FIsClear ? QString() : GetAsWideString(); }
    QString Text();

    // Writes: 0 (Currency, TDateTime), "" and Null clear the property.
    void SetAsCurrency(Currency v);
    void SetAsDateTime(TDateTime v);
    void SetAsFloat(double v);
    void SetAsInteger(int32_t v);
    void SetAsOleVariant(const Variant& v);
    void SetAsString(const QString& v);
    void SetAsWideString(const QString& v);

    void Clear();
    // Drops the flag alone; the value and the clear state stay as they are.
    void ClearChanged() { FChanged = false; }
    void AssignValues(const TPersistent* value) { Assign(value); }

protected:
    virtual void DoChange();
    // "Własność: %s jest tylko do odczytu." when read-only is checked.
    virtual void CheckReadOnlyState();
    virtual void DoChangeAfter();
    // The defaults from here on raise for a conversion the kind does not have. They need no return
    // statement because NotSupported never returns.
    virtual Currency GetAsCurrency() const { NotSupported("Currency"); }
    virtual TDateTime GetAsDateTime() const { NotSupported("TDateTime"); }
    virtual double GetAsFloat() const { NotSupported("Extended"); }
    virtual int32_t GetAsInteger() const { NotSupported("Integer"); }
    virtual Variant GetAsOleVariant() const { NotSupported("OleVariant"); }
    virtual QString GetAsString() const { NotSupported("String"); }
    // Falls back to the plain text form, as StoreWideString does, so a kind class overrides the
    // String pair and gets the wide pair with it.
    virtual QString GetAsWideString() const { return GetAsString(); }
    virtual void StoreCurrency(Currency) { NotSupported("Currency"); }
    virtual void StoreDateTime(TDateTime) { NotSupported("TDateTime"); }
    virtual void StoreFloat(double) { NotSupported("Extended"); }
    virtual void StoreInteger(int32_t) { NotSupported("Integer"); }
    virtual void StoreOleVariant(const Variant&) { NotSupported("OleVariant"); }
    virtual void StoreString(const QString&) { NotSupported("String"); }
    virtual void StoreWideString(const QString& v) { StoreString(v); }
    // Must set the stored value to the zero or empty value of its type, since the numeric and date
    // reads return it unchecked.
    virtual void ClearValue() = 0;
    // The attribute is what lets the value-returning defaults above consist of this call alone.
    [[noreturn]] void NotSupported(const char* typeName) const;

private:
    // Shared path for the typed setters: it takes the new value together with one callable for
    // reading and one for storing.
    template <class V, class Read, class Store>
    void Write(const V& v, Read read, Store store);

    QString FName;
    QString FFieldName;
    THbPropertyKind FKind;
    bool FReadOnly = false;
    bool FCheckReadOnly = true;
    // Starts true, which matches the zero or empty initial value in the kind classes.
    bool FIsClear = true;
    bool FChanged = false;
    TObject* FDataObject = nullptr;
    bool FDataObjectFree = true;
    int32_t FTag = 0;
    THbPropertyChangeAfter FOnChangeAfter;
    THbPropertyGetText FOnGetText;
};

// Declares the class and its public constructor for a kind class derived directly from
// THbProperty. The class must supply a static KindOf: it is called while the base is still being
// constructed, when no member of the object may be used. The macro ends in a private section, so
// the code after it has to open its own access section.
#define HB_PROPERTY_KIND_CLASS(NAME)                                                             \
    HB_CLASS(NAME, THbProperty)                                                                  \
public:                                                                                          \
    NAME(const QString& name, const QString& fieldName = QString())                              \
        : THbProperty(name, fieldName, KindOf(), false)                                          \
    {                                                                                            \
    }                                                                                            \
                                                                                                 \
private:

// Does not use the macro, because its kind is a constructor argument and a derived class can pass
// another one.
class THbPropertyString : public THbProperty {
    HB_CLASS(THbPropertyString, THbProperty)
public:
    THbPropertyString(const QString& name, const QString& fieldName = QString())
        : THbPropertyString(name, fieldName, pkString)
    {
    }

protected:
    THbPropertyString(const QString& name, const QString& fieldName, THbPropertyKind kind)
        : THbProperty(name, fieldName, kind, false)
    {
    }
    Variant GetAsOleVariant() const override { return FValue; }
    QString GetAsString() const override { return FValue; }
    // VarToStr turns the variant into text, so a number put in through a variant is kept as text
    // and not as a number.
    void StoreOleVariant(const Variant& v) override { FValue = VarToStr(v); }
    void StoreString(const QString& v) override { FValue = v; }
    void ClearValue() override { FValue.clear(); }

private:
    QString FValue;
};

// The same text value, of the wide-string kind.
class THbPropertyWideString : public THbPropertyString {
    HB_CLASS(THbPropertyWideString, THbPropertyString)
public:
    THbPropertyWideString(const QString& name, const QString& fieldName = QString())
        : THbPropertyString(name, fieldName, pkWideString)
    {
    }
};

// Converts between date, variant and text. The float, integer and currency forms are not
// overridden and raise.
class THbPropertyDateTime : public THbProperty {
    static THbPropertyKind KindOf() { return pkDate; }
    HB_PROPERTY_KIND_CLASS(THbPropertyDateTime)
protected:
    TDateTime GetAsDateTime() const override { return FValue; }
    Variant GetAsOleVariant() const override { return FValue; }
    // The date without the time of day.
    QString GetAsString() const override;
    void StoreDateTime(TDateTime v) override { FValue = v; }
    void StoreOleVariant(const Variant& v) override { FValue = v.ToDateTime(); }
    void StoreString(const QString& v) override;
    void ClearValue() override { FValue = TDateTime(); }

private:
    TDateTime FValue;
};

// Has no integer form: AsInteger raises here instead of silently cutting off the fraction.
class THbPropertyFloat : public THbProperty {
    static THbPropertyKind KindOf() { return pkFloat; }
    HB_PROPERTY_KIND_CLASS(THbPropertyFloat)
protected:
    // Currency is fixed-point with four decimals, so a value such as 1.23456 cannot pass through
    // this form unchanged.
    Currency GetAsCurrency() const override { return Currency::FromDouble(FValue); }
    double GetAsFloat() const override { return FValue; }
    Variant GetAsOleVariant() const override { return FValue; }
    QString GetAsString() const override;
    void StoreCurrency(Currency v) override { FValue = v.ToDouble(); }
    void StoreFloat(double v) override { FValue = v; }
    void StoreOleVariant(const Variant& v) override { FValue = v.ToDouble(); }
    void StoreString(const QString& v) override;
    void ClearValue() override { FValue = 0; }

private:
    double FValue = 0;
};

// Reads as a float without loss, since a double holds every 32-bit integer exactly. There is no
// currency form.
class THbPropertyInteger : public THbProperty {
    static THbPropertyKind KindOf() { return pkInteger; }
    HB_PROPERTY_KIND_CLASS(THbPropertyInteger)
protected:
    double GetAsFloat() const override { return FValue; }
    int32_t GetAsInteger() const override { return FValue; }
    Variant GetAsOleVariant() const override { return Variant(int(FValue)); }
    QString GetAsString() const override { return QString::number(FValue); }
    void StoreFloat(double v) override;
    void StoreInteger(int32_t v) override { FValue = v; }
    void StoreOleVariant(const Variant& v) override { FValue = v.ToInt(); }
    void StoreString(const QString& v) override;
    void ClearValue() override { FValue = 0; }

private:
    int32_t FValue = 0;
};

class THbPropertyBoolean : public THbProperty {
    static THbPropertyKind KindOf() { return pkBoolean; }
    HB_PROPERTY_KIND_CLASS(THbPropertyBoolean)
protected:
    // The conditional applies to the whole "and" expression: the result is 1 just for a property
    // that is not clear and holds true.
    int32_t GetAsInteger() const override { return !IsClear() && FValue ? 1 : 0; }
    Variant GetAsOleVariant() const override { return FValue; }
    QString GetAsString() const override;
    // Positive numbers alone count as true: 2 is stored as true and reads back as 1, while -1 is
    // stored as false.
    void StoreInteger(int32_t v) override { FValue = v > 0; }
    void StoreOleVariant(const Variant& v) override { FValue = v.ToBool(); }
    void StoreString(const QString& v) override;
    void ClearValue() override { FValue = false; }

private:
    bool FValue = false;
};

// Keeps the fixed-point value, so currency reads and writes involve no floating-point step; the
// float forms convert on the way in and out.
class THbPropertyCurrency : public THbProperty {
    static THbPropertyKind KindOf() { return pkCurrency; }
    HB_PROPERTY_KIND_CLASS(THbPropertyCurrency)
public:
    const QString& StringFormat() const { return FStringFormat; }
    // Sets presentation only: it does not mark the property as changed.
    void SetStringFormat(const QString& f) { FStringFormat = f; }

protected:
    Currency GetAsCurrency() const override { return FValue; }
    double GetAsFloat() const override { return FValue.ToDouble(); }
    Variant GetAsOleVariant() const override { return FValue; }
    QString GetAsString() const override;
    void StoreCurrency(Currency v) override { FValue = v; }
    void StoreFloat(double v) override { FValue = Currency::FromDouble(v); }
    void StoreOleVariant(const Variant& v) override { FValue = v.ToCurrency(); }
    void ClearValue() override { FValue = Currency(); }

private:
    Currency FValue;
    QString FStringFormat;
};

// Owns its properties.
class THbProperties : public TObject {
    HB_CLASS(THbProperties, TObject)
public:
    THbProperties() = default;
    ~THbProperties() override;

    // A bag whose CreateProperties ran (a constructor cannot reach the
    // override); its properties then check read-only.
    template <class T>
    static T* Create()
    {
        // The caller owns the returned bag. Calls go through the base pointer because an override
        // of CreateProperties may be protected or private in T, where this function could not
        // reach it.
        T* t = new T();
        THbProperties* b = t;
        // The check is off while CreateProperties runs, so that read-only properties can be given
        // their starting values.
        b->FCheckReadOnly = false;
        try {
            b->CreateProperties();
        } catch (...) {
            // A half-filled bag is freed before the exception passes on, so the caller never
            // receives one.
            delete t;
            throw;
        }
        b->SetCheckReadOnly(true);
        return t;
    }

    int Count() const { return int(FItems.size()); }
    // Raises std::out_of_range for a bad index. A negative one is caught too, because the cast
    // turns -1 into the largest size_t. The bag keeps ownership of the result.
    THbProperty* Items(int index) const { return FItems.at(size_t(index)).get(); }
    // Frees the property it replaces.
    void SetItems(int index, THbProperty* value);
    // "Na liście nie znaleziono elementu o nazwie: %s" when absent.
    THbProperty* Values(const QString& name) const;
    void SetValues(const QString& name, THbProperty* value);
    // The index; "Nieznany typ własności: %d dla elementu: %s" for an unknown kind.
    int Add(const QString& name, const QString& fieldName, THbPropertyKind kind, bool readOnly = false);
    // From the last to the first, without regard to case.
    int IndexOf(const QString& name, bool byFieldName = false) const;
    // Index 0 is a valid hit, so absence is a negative index and must not be tested as zero.
    bool HasValue(const QString& name, bool byFieldName = false) const { return IndexOf(name, byFieldName) >= 0; }
    // The index must lie from 0 to Count() - 1; unlike Items, it is not checked. The property is
    // freed and the later ones move down by one, so a loop that deletes should run backwards.
    void Delete(int index) { FItems.erase(FItems.begin() + index); }
    // Destroys the properties themselves and not just their values; pointers obtained from Items
    // are then invalid.
    void Clear() { FItems.clear(); }
    void Assign(const THbProperties* source);

    virtual bool Changed() const;
    virtual void ClearChanged();
    virtual void ClearValues();
    virtual bool IsClear() const;
    bool CheckReadOnly() const { return FCheckReadOnly; }
    void SetCheckReadOnly(bool value);

    void LoadFromIniFile(TCustomIniFile* iniFile, const QString& section);
    // Keys whose stored value already equals the property keep their text.
    void SaveToIniFile(TCustomIniFile* iniFile, const QString& section);

protected:
    // Empty by default, so a bag without a fixed set of properties needs no override.
    virtual void CreateProperties() {}

private:
    static void CheckIni(TCustomIniFile* iniFile, const QString& section);
    // Holding pointers keeps each property at its address when the vector grows or shifts, so a
    // pointer from Items lasts until that property is deleted or replaced.
    std::vector<std::unique_ptr<THbProperty>> FItems;
    bool FCheckReadOnly = true;
};

void RegisterHbPropertiesTypes();
