#pragma once
// The inspector's editor of string properties that have a value list
// (uHbSelectValues): the row shows the description of the stored value and
// drops down the list's descriptions; a chosen description stores its
// value. Properties without a list show nothing and store what is typed.

#include "framework/ui/objrepo/HbPropertyInspector.h"

class THbSelectValues;

class TcxAbstractSelectValuesProperty : public TcxStringProperty {
public:
    using TcxStringProperty::TcxStringProperty;
    QString GetValue() const override;
    void SetValue(const QString& value) override;
    void GetValues(const std::function<void(const QString&)>& proc) const override;

protected:
    // The list linked to the edited object's class and property, or to the
    // property's type; nil for an object that is not persistent.
    THbSelectValues* SelectValues() const;
};

class TcxSelectValuesProperty : public TcxAbstractSelectValuesProperty {
public:
    using TcxAbstractSelectValuesProperty::TcxAbstractSelectValuesProperty;
    // A sorted, revertable value list, never read-only.
    TcxPropertyAttributes GetAttributes() const override;
};

class TcxSelectValuesRegistry {
public:
    // The editor for that property of that class, and the property's link.
    static void RegisterSelectValueProperty(TClass AClass, const QString& APropName, const QString& ASelectId);
    // The editor for every property of the type, and the type's link.
    static void RegisterSelectValueType(const TypeInfo* AType, const QString& ASelectId);
};
