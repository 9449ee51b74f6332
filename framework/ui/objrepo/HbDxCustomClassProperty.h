#pragma once
// Inspector editors for a pluggable part kept as a pair of properties: a
// string holding a class name and an object of that class. The user picks
// the class from the allowed classes (lines "ClassName" or
// "ClassName=Display text", shown by their display text); a name typed
// that is not in the list is written as typed, and the class-name
// property's own setter decides whether it takes it.
//
// The lists and the link between the two properties live in the
// selectable-class registry; the registration functions fill it and put
// the editors in place.

#include "framework/ui/objrepo/HbPropertyInspector.h"
#include <QStringList>

class TcxCustomSelectedClassProperty : public TcxClassProperty {
public:
    using TcxClassProperty::TcxClassProperty;
    QString GetValue() const override;
    // The display texts of the list.
    void GetValues(const std::function<void(const QString&)>& proc) const override;
    void SetValue(const QString& value) override;
    // The allowed classes of this property; false without a list.
    virtual bool GetClassNames(QStringList& list) const;
    virtual bool HasObject() const { return false; }

protected:
    // The name of the string property that keeps the class name; empty when none.
    QString ClassNamePropName() const;
    QString StoredClassName() const;
    void WriteClassName(const QString& name);
};

// The object property of a pair.
class TcxSelectedClassProperty : public TcxCustomSelectedClassProperty {
public:
    using TcxCustomSelectedClassProperty::TcxCustomSelectedClassProperty;
    bool HasObject() const override { return ObjectValue() != nullptr; }
    TcxPropertyAttributes GetAttributes() const override;
};

// The class-name string property, edited by itself.
class TcxSelectedClassNameProperty : public TcxCustomSelectedClassProperty {
public:
    using TcxCustomSelectedClassProperty::TcxCustomSelectedClassProperty;
    TcxPropertyAttributes GetAttributes() const override;
    QString GetValue() const override;
    std::vector<std::unique_ptr<TcxPropertyEditor>> GetSubProperties() override { return {}; }
};

// Helpers over list lines "Name" / "Name=Display".
QString SelectClassLineName(const QString& line);
QString SelectClassLineDisplay(const QString& line);
// -1 when no line is named so (ignoring case).
int SelectClassIndexOfName(const QStringList& list, const QString& name);

template <class E>
TcxPropertyEditorFactory cxEditorFactory()
{
    return [](TcxRTTIInspector* i, TObject* o, const PropertyInfo* p) -> TcxPropertyEditor* { return new E(i, o, p); };
}

// The class-name property is hidden, the object property gets the editor
// (TcxSelectedClassProperty when none is given) for the base class's type,
// and the pair goes into the selectable-class registry with the list.
void cxRegisterSelectClassProperty(TClass cls, const QString& classNameProp, const QString& objectProp,
                                   TcxPropertyEditorFactory editor, QStringList* classList, TClass baseClass);
// The list by its identifier (raises "Nie znaleziono klas do wyboru dla identyfikatora: %s").
void cxRegisterSelectClassProperty(TClass cls, const QString& classNameProp, const QString& objectProp,
                                   TcxPropertyEditorFactory editor, const QString& classListId, TClass baseClass);
// The string property gets the editor (TcxSelectedClassNameProperty when none
// is given) and is its own class-name property.
void cxRegisterSelectClassNameProperty(TClass cls, const QString& classNameProp, QStringList* classList,
                                       TcxPropertyEditorFactory editor = nullptr);
void cxRegisterSelectClassNameProperty(TClass cls, const QString& classNameProp, const QString& classListId,
                                       TcxPropertyEditorFactory editor = nullptr);
// The pair with the list of the classes registered for the base class.
void cxRegisterClassPropertyName(TClass cls, const QString& objectProp, const QString& classNameProp, TClass baseClass);

// The same by class names, for the standard registrations: True when done;
// False, and nothing registered, when the build has no such class, the
// class does not publish both properties or the list id is unknown. An
// empty list id stands for no fixed list.
bool cxTryRegisterSelectClassProperty(const QString& className, const QString& classNameProp, const QString& objectProp,
                                      TcxPropertyEditorFactory editor, const QString& classListId,
                                      const QString& baseClassName);
bool cxTryRegisterSelectClassProperty(TClass cls, const QString& classNameProp, const QString& objectProp,
                                      TcxPropertyEditorFactory editor, const QString& classListId, TClass baseClass);
bool cxTryRegisterSelectClassNameProperty(const QString& className, const QString& classNameProp,
                                          const QString& classListId, TcxPropertyEditorFactory editor = nullptr);
