#pragma once
// Command-line switches declared on members instead of written by hand. A
// property carries a SwitchAttribute through the reflection registry; fields
// (which the registry does not list) carry theirs in a per-class table kept
// here; an enumeration type carries one SwitchIndexValueAttribute per value
// that has a switch text. BuildSwitchList turns an object into its switches.

#include "platform/rtti/Rtti.h"
#include <QStringList>

class TStringValueAttribute : public TCustomAttribute {
public:
    explicit TStringValueAttribute(QString value) : Value(std::move(value)) {}
    QString AttributeName() const override { return QStringLiteral("TStringValueAttribute"); }
    QString Value;
};

class StringIndexValueAttribute : public TCustomAttribute {
public:
    StringIndexValueAttribute(int index, QString value) : Index(index), Value(std::move(value)) {}
    QString AttributeName() const override { return QStringLiteral("StringIndexValueAttribute"); }
    int Index;
    QString Value;
};

// The switch template of a property or field, e.g. "sDEVICE=%s".
class SwitchAttribute : public TStringValueAttribute {
public:
    using TStringValueAttribute::TStringValueAttribute;
    QString AttributeName() const override { return QStringLiteral("SwitchAttribute"); }
};

// The switch text of the enumeration value whose ordinal is Index.
class SwitchIndexValueAttribute : public StringIndexValueAttribute {
public:
    using StringIndexValueAttribute::StringIndexValueAttribute;
    QString AttributeName() const override { return QStringLiteral("SwitchIndexValueAttribute"); }
};

// Attaches attributes to an enumeration type (registered with RegisterEnumType).
void AddEnumTypeAttribute(const TypeInfo* enumType, TAttributePtr attribute);
std::vector<TAttributePtr> EnumTypeAttributes(const TypeInfo* enumType);

// Fields of a class that carry metadata, in declaration order.
void AddClassField(TClass cls, std::shared_ptr<PropertyInfo> field);
std::vector<std::shared_ptr<PropertyInfo>> ClassFields(TClass cls);

template <class T>
class FieldRegistrar {
public:
    FieldRegistrar() : FClass(T::StaticClass()) {}
    template <class V>
    FieldRegistrar& Field(const QString& name, V T::*member)
    {
        auto p = std::make_shared<PropertyInfo>();
        p->Name = name;
        p->Type = TypeInfoOf<V>::Get();
        p->Owner = FClass;
        p->Getter = [member](const TObject* o) { return ToVariant<V>(static_cast<const T*>(o)->*member); };
        FLast = p.get();
        AddClassField(FClass, std::move(p));
        return *this;
    }
    template <class A, class... Args>
    FieldRegistrar& Attr(Args&&... args)
    {
        FLast->Attributes.push_back(std::make_shared<A>(std::forward<Args>(args)...));
        return *this;
    }

private:
    TClass FClass;
    PropertyInfo* FLast = nullptr;
};

// The switches of an object: its properties first (the class chain from the
// most derived class to the base, each class's properties in declaration
// order, walked from the end), then its fields (same class order, walked from
// the start). A member's first SwitchAttribute is its template.
QStringList BuildSwitchList(const TObject* obj);
