#pragma once
// Named choices for string properties of the repository's objects: value
// lists whose lines are a stored value and the description the inspector
// shows for it, a registry of those lists by id, and the links from a
// class's property or from a property type to a list. The inspector's
// editor (editor/processes/propertyeditors) shows the description of the stored
// value and stores the value of the description chosen.
//
// Ownership: the registry owns its lists (until unregistered or program
// end); the two registries are created by their first registration.
// Look-ups of values and descriptions ignore letter case.

#include "platform/rtti/Rtti.h"

#include <QString>
#include <QStringList>
#include <memory>

class THbSelectValues {
public:
    // With a description the line of the value gets it (added when
    // missing); without one the line becomes the bare value.
    void RegisterValue(const QString& AValue, const QString& ADesc = QString());
    // The line named so, else a bare line equal to it.
    void UnRegisterValue(const QString& AValue);
    // "" when the value has no line or no description.
    QString GetDescByValue(const QString& AValue) const;
    // The first value described so, else a line named so, else a bare
    // line equal to it, else "".
    QString GetValueByDesc(const QString& ADesc) const;
    void ListOfDesc(QStringList& AList) const;
    void ListOfValues(QStringList& AList) const;
    // "value=description" or "value", in order.
    const QStringList& Lines() const { return FLines; }

private:
    int IndexOfName(const QString& AName) const;
    int IndexOfBare(const QString& AValue) const;
    QStringList FLines;
};

class THbSelectValuesRegistry {
public:
    // The existing list or a new one.
    static THbSelectValues* RegisterValuesList(const QString& AId);
    static void RegisterValue(const QString& AId, const QString& AValue, const QString& ADesc = QString());
    static void UnRegisterValue(const QString& AId, const QString& AValue);
    static void UnRegisterValuesList(const QString& AId);
    // Nil when absent (or nothing was ever registered).
    static THbSelectValues* SelectValues(const QString& AId);
    // Nothing appended for an absent id.
    static void ListOfDesc(const QString& AId, QStringList& AList);
    static void ListOfValues(const QString& AId, QStringList& AList);
    // Program end and tests.
    static void Clear();
};

class THbSelectValuesPropertyLinks {
public:
    // EPropertyError unless the class publishes the property.
    static void RegisterPropertySelect(TClass AClass, const QString& APropName, const QString& ASelectValuesId);
    static void RegisterTypeSelect(const TypeInfo* AType, const QString& ASelectValuesId);
    static void UnRegisterPropertySelect(TClass AClass, const QString& APropName);
    static void UnRegisterTypeSelect(const TypeInfo* AType);
    // The link of exactly this class's property (one of an ancestor does
    // not count), else that of the property's declared type, else "".
    static QString FindSelectId(TClass AClass, const QString& APropName);
    static void Clear();
};
