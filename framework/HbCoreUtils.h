/*
 * Defines the attribute classes as small holders of values fixed at construction and read through
 * accessors. ValueInfoAttribute carries a Variant limit and an optional display function; the
 * minimum and maximum classes inherit its constructors and differ in type and reported name. They
 * only store a bound and do no checking of their own. Each class overrides AttributeName with its
 * own class name as text.
 */
#pragma once
// Attributes that data objects put on their published properties: value
// limits, the longest text, the name shown to the user and the database
// field name.

#include "platform/rtti/Rtti.h"
#include <functional>

// Common base of the length and value limits, so that code can pick out both kinds by one type.
class ValidationAttribute : public TCustomAttribute {
public:
    // A derived class must override this too, or it reports the name of its base.
    QString AttributeName() const override { return QStringLiteral("ValidationAttribute"); }
};

class MaxLengthInfoAttribute : public ValidationAttribute {
public:
    explicit MaxLengthInfoAttribute(int maxLength) : FMaxLength(maxLength) {}
    QString AttributeName() const override { return QStringLiteral("MaxLengthInfoAttribute"); }
    int MaxLength() const { return FMaxLength; }

private:
    int FMaxLength;
};

using TValueDisplayFunc = std::function<QString(const Variant& value)>;

// A limit value with the type it was given in (comparisons use that type).
class ValueInfoAttribute : public ValidationAttribute {
public:
    // A limit given as double stays a float, so AsInt64 and AsInteger refuse it even for a whole
    // number such as 5.0.
    explicit ValueInfoAttribute(double value) : FValue(value) {}
    // The type is passed explicitly so that a small number is still kept as varInt64.
    explicit ValueInfoAttribute(int64_t value) : FValue(Variant::FromInteger(value, varInt64)) {}
    explicit ValueInfoAttribute(int value) : FValue(value) {}
    // The function is moved into the attribute and replaces the plain text in DisplayText; Text
    // ignores it.
    ValueInfoAttribute(int value, TValueDisplayFunc displayFunc) : FValue(value), FValueDisplayFunc(std::move(displayFunc)) {}
    // Shows an integer held in units of 1/denominator as a decimal number.
    ValueInfoAttribute(int value, const QString& formatStr, int denominator);
    QString AttributeName() const override { return QStringLiteral("ValueInfoAttribute"); }

    // The reference is valid only as long as the attribute lives.
    const Variant& Value() const { return FValue; }
    // EInvalidCast when the value cannot be read as the type.
    Currency AsCurrency() const;
    TDateTime AsDateTime() const;
    double AsDouble() const;
    int64_t AsInt64() const;
    int32_t AsInteger() const;
    QString Text() const;
    QString DisplayText(const Variant& value) const;
    // Shows the limit itself, while the overload with an argument shows another value in the same
    // form, such as one to be set beside the limit.
    QString DisplayText() const { return DisplayText(FValue); }
    // A value as text: Currency and floats in the platform's forms.
    static QString PlainText(const Variant& value);

protected:
    // Protected, so outside code cannot pass a bare Variant; the static creators of the derived
    // classes use it for Currency and TDateTime.
    explicit ValueInfoAttribute(const Variant& value) : FValue(value) {}

private:
    Variant FValue;
    // When empty, DisplayText falls back to PlainText.
    TValueDisplayFunc FValueDisplayFunc;
};

class MinValueInfoAttribute : public ValueInfoAttribute {
public:
    using ValueInfoAttribute::ValueInfoAttribute;
    QString AttributeName() const override { return QStringLiteral("MinValueInfoAttribute"); }
    static std::shared_ptr<MinValueInfoAttribute> CreateForCurrency(Currency v)
    {
        // Uses new because the inherited Variant constructor is protected and std::make_shared
        // could not call it.
        return std::shared_ptr<MinValueInfoAttribute>(new MinValueInfoAttribute(Variant(v)));
    }
    static std::shared_ptr<MinValueInfoAttribute> CreateForDateTime(TDateTime v)
    {
        // Wrapping the date in a Variant keeps its type, where the public constructors offer only
        // numbers.
        return std::shared_ptr<MinValueInfoAttribute>(new MinValueInfoAttribute(Variant(v)));
    }
};

class MaxValueInfoAttribute : public ValueInfoAttribute {
public:
    using ValueInfoAttribute::ValueInfoAttribute;
    QString AttributeName() const override { return QStringLiteral("MaxValueInfoAttribute"); }
    static std::shared_ptr<MaxValueInfoAttribute> CreateForCurrency(Currency v)
    {
        // Needs new for the same reason as in MinValueInfoAttribute.
        return std::shared_ptr<MaxValueInfoAttribute>(new MaxValueInfoAttribute(Variant(v)));
    }
    static std::shared_ptr<MaxValueInfoAttribute> CreateForDateTime(TDateTime v)
    {
        return std::shared_ptr<MaxValueInfoAttribute>(new MaxValueInfoAttribute(Variant(v)));
    }
};

class DisplayNameBaseAttribute : public TCustomAttribute {
public:
    QString AttributeName() const override { return QStringLiteral("DisplayNameBaseAttribute"); }
    // Pure virtual, so a derived class decides where the text comes from, and this class cannot be
    // created itself.
    virtual QString Text() const = 0;
};

class THbNameAttribute : public TCustomAttribute {
public:
    explicit THbNameAttribute(const QString& name) : FName(name) {}
    QString AttributeName() const override { return QStringLiteral("THbNameAttribute"); }
    const QString& Name() const { return FName; }

private:
    QString FName;
};

// Adds no data; the separate type is what tells a field name from another THbNameAttribute.
class FieldNameAttribute : public THbNameAttribute {
public:
    using THbNameAttribute::THbNameAttribute;
    QString AttributeName() const override { return QStringLiteral("FieldNameAttribute"); }
};

class NestedEventInfoAttribute : public TCustomAttribute {
public:
    explicit NestedEventInfoAttribute(const QString& name) : FPropertyName(name) {}
    QString AttributeName() const override { return QStringLiteral("NestedEventInfoAttribute"); }
    const QString& PropertyName() const { return FPropertyName; }

private:
    QString FPropertyName;
};
