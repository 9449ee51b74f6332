#pragma once
// The expression bindings of dialogs: a bindings list holds binding
// expressions, each joining one property of a control ("Text", "Checked",
// "Value"...) to a property path of the data object of a bind scope
// ("Address.Name"), in one direction or both. The engine is told by name
// which property of a control or of an object changed and copies the value
// along every expression that reads it.
//
// Ownership: an expression is a component of its owner (the bindings list
// when none is given) and sits in its bindings list until either goes. The
// control is held weakly (a freed control leaves its expressions idle); the
// scope is a component the expression watches for its freeing; the scope's
// data object is not owned and must outlive its being set on the scope.

#include "platform/rtti/Classes.h"
#include "platform/rtl/Variant.h"
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

HB_DECLARE_EXCEPTION(EBindCompError, Exception)

enum TBindDirection { dirSourceToControl, dirControlToSource, dirBidirectional };

class TBindExpression;
class TBindingsList;

// The data object the expressions of a scope read and write.
class TBindScope : public TComponent {
    HB_CLASS(TBindScope, TComponent)
public:
    explicit TBindScope(TComponent* owner = nullptr) : TComponent(owner) {}
    TObject* DataObject() const { return FDataObject; }
    // Every expression over the scope that writes its control shows the new
    // object's value at once.
    void SetDataObject(TObject* value);

private:
    TObject* FDataObject = nullptr;
};

class TBindExpression : public TComponent {
    HB_CLASS(TBindExpression, TComponent)
public:
    explicit TBindExpression(TComponent* owner = nullptr) : TComponent(owner) {}
    ~TBindExpression() override;

    TBindingsList* BindingsList() const { return FBindingsList; }
    void SetBindingsList(TBindingsList* value);
    QWidget* ControlComponent() const { return FControl; }
    void SetControlComponent(QWidget* value);
    const QString& ControlExpression() const { return FControlExpression; }
    // EBindCompError when the control has no such property.
    void SetControlExpression(const QString& value);
    TBindScope* SourceComponent() const { return FSource; }
    void SetSourceComponent(TBindScope* value);
    const QString& SourceExpression() const { return FSourceExpression; }
    void SetSourceExpression(const QString& value) { FSourceExpression = value; }
    TBindDirection Direction() const { return FDirection; }
    void SetDirection(TBindDirection value) { FDirection = value; }

    // Writes the control from the source (directions 0 and 2) when the
    // control shows something else.
    void SourceToControl();
    // Writes the source from the control (directions 1 and 2); a value the
    // source property cannot take leaves it as it was.
    void ControlToSource();
    // Whether the source path reads `name` of `object` on its way.
    bool ReadsSource(const TObject* object, const QString& name) const;

protected:
    friend class TBindingsList;
    void Notification(TComponent* component, TOperation operation) override;

private:
    // The object holding the last segment of the path, and that property;
    // false when the path does not resolve now.
    bool ResolveSource(TObject*& holder, const class PropertyInfo*& property) const;

    TBindingsList* FBindingsList = nullptr;
    QPointer<QWidget> FControl;
    QString FControlExpression;
    TBindScope* FSource = nullptr;
    QString FSourceExpression;
    TBindDirection FDirection = dirSourceToControl;
    bool FEvaluating = false;
};

class TBindingsList : public TComponent {
    HB_CLASS(TBindingsList, TComponent)
public:
    explicit TBindingsList(TComponent* owner = nullptr);
    ~TBindingsList() override;

    int Count() const { return int(FExpressions.size()); }
    TBindExpression* Expressions(int index) const { return FExpressions.at(index); }

    // The control's property changed: the expressions on it write their
    // sources.
    void Notify(QObject* control, const QString& propName);
    // The object's property changed: the expressions reading it write their
    // controls.
    void Notify(TObject* object, const QString& propName);

    // Every bindings list alive.
    static const QList<TBindingsList*>& All();

private:
    friend class TBindExpression;
    friend class TBindScope;
    QList<TBindExpression*> FExpressions;
};

// The engine's notify call, to every bindings list.
struct TBindings {
    static void Notify(QObject* control, const QString& propName);
};

// ---------------------------------------------------------------- control properties

// How the engine reads and writes one property of a kind of control.
struct TBindControlProperty {
    QString Name;
    std::function<bool(const QObject*)> Applies;
    std::function<Variant(const QObject*)> Get;
    std::function<void(QObject*, const Variant&)> Set;
};

// Later registrations are asked first, so a control class registered after
// its base overrides the base's property of the same name.
void RegisterBindControlProperty(TBindControlProperty property);
// The property `name` of controls of class W (and its descendants).
template <class W>
TBindControlProperty BindControlProperty(const QString& name, std::function<Variant(const W*)> get,
                                         std::function<void(W*, const Variant&)> set)
{
    return TBindControlProperty{name, [](const QObject* o) { return dynamic_cast<const W*>(o) != nullptr; },
                                [get](const QObject* o) { return get(dynamic_cast<const W*>(o)); },
                                [set](QObject* o, const Variant& v) { set(dynamic_cast<W*>(o), v); }};
}
// The property of that name (case-insensitive) of the control; nullptr when
// it has none. The framework's edits are known from the start.
std::shared_ptr<const TBindControlProperty> FindBindControlProperty(const QObject* control, const QString& name);
