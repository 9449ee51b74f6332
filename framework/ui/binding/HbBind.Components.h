#pragma once
// Binding of edit controls to properties of plain objects: the controls tell
// the bindings when the user changed them (a delegate chained into their
// change events after the handlers they had), objects that report their own
// changes refresh the bound controls, and limits declared on the bound
// property (maximum length, minimum and maximum value) go to the control.
//
// Ownership: a delegate is a child of its control and dies with it. The
// binding support holds the bindings list without owning it (it detaches
// when the list goes) and owns its scope; its data object must outlive its
// being attached (Detach before the object goes).

#include "framework/HbBoundObject.h"
#include "framework/data/HbDBUtils.h"
#include "framework/ui/HbControlEvents.h"
#include "framework/ui/binding/HbBind.Intf.h"
#include <QHash>
#include <memory>

class QAbstractButton;
class QLineEdit;
class TCustomDBDateTimeEditEh;
class TDBNumberEditEh;

// A handler chained into one event of a control: the control's previous
// handler (unless `first`), then Invoke, which tells the binding engine that
// FPropName of the control changed.
template <class... Args>
class THbBindingDelegateEvent : public THbControlEventDelegate<Args...> {
public:
    using Handler = typename THbControlEventDelegate<Args...>::Handler;
    THbBindingDelegateEvent(QWidget* control, Handler& slot, const QString& propName, bool first = false)
        : THbControlEventDelegate<Args...>(control, slot, [this](Args... args) { Invoke(args...); }, first),
          FPropName(propName), FControl(control)
    {
    }
    const QString& PropName() const { return FPropName; }

protected:
    virtual void Invoke(Args...)
    {
        if (FControl)
            TBindings::Notify(FControl, FPropName);
    }

    QString FPropName;
    QPointer<QWidget> FControl;
};

// On change, click and exit events.
class THbBindingNotifyEventDelegate : public THbBindingDelegateEvent<QObject*> {
public:
    using THbBindingDelegateEvent<QObject*>::THbBindingDelegateEvent;
};

// For a date-time edit: notifies when the edit is empty, or when its text is
// a complete date (the edit's conversion takes it and it holds as many digits
// as the edit's format holds letters).
class THbBindingNotifyDateChangedAndValidEventDelegate : public THbBindingNotifyEventDelegate {
public:
    using THbBindingNotifyEventDelegate::THbBindingNotifyEventDelegate;

protected:
    void Invoke(QObject* sender) override;
};

// Tells a bindings list, name by name, which properties of an object changed.
class THbBindScopeNotified : public THbInstanceReferenceBase<TBindingsList>, public virtual IHbChangedNotified {
    HB_CLASS(THbBindScopeNotified, THbInstanceReferenceBase<TBindingsList>)
public:
    explicit THbBindScopeNotified(TBindingsList* list) : THbInstanceReferenceBase<TBindingsList>(list) {}
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    void Notify(TObject* sender, const THbNameSet& names) override;
    void Notify(TObject* sender, const QStringList& names) override;
};

class THbBindingSupport : public THbInstanceReferenceBase<TBindingsList>, public virtual IHbBindingSupport {
    HB_CLASS(THbBindingSupport, THbInstanceReferenceBase<TBindingsList>)
public:
    explicit THbBindingSupport(TBindingsList* list);
    ~THbBindingSupport() override;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    void Attach(TObject* dataObject) override;
    bool AddExtraNotifier(TObject* dataSubObject) override;
    void RemoveExtraNotifiers() override;
    TBindingsList* BindingsList() override { return Instance(); }
    TBindScope* BindScope() override;
    void Detach() override;
    // Listeners recorded (the data object's included).
    int NotifiedCount() const { return FNotifiedDictionary ? int(FNotifiedDictionary->size()) : 0; }

protected:
    void InstanceChanged() override;

private:
    struct Entry {
        IPtr<IHbChangedNotified> Listener;
        IPtr<IHbChangedNotifier> Notifier;
    };
    bool AttachListener(TObject* object, IPtr<IHbChangedNotified>& listener);
    void DetachAll();

    std::unique_ptr<TBindScope> FBindScope;
    IPtr<IHbChangedNotified> FNotified;
    std::unique_ptr<QList<Entry>> FNotifiedDictionary;
};

// ---------------------------------------------------------------- binding routines

// Each makes one expression in the list (owned by owner, or by the list when
// owner is nil) and returns it; the control's earlier handlers keep running.
// Limits are read only when dataObject is given and the source expression
// is a valid path on it.

// Frees the new expression and raises again when setting a part fails.
TBindExpression* CreateBindExpression(TComponent* owner, TBindingsList* list, QWidget* control,
                                      const QString& controlExpression, TBindScope* source,
                                      const QString& sourceExpression, TBindDirection direction);
TBindExpression* BindControlEnabled(TComponent* owner, TBindingsList* list, QWidget* control, TBindScope* source,
                                    const QString& sourceExpression);
// The click notifies "Checked" only when the direction is not source to control.
TBindExpression* BindControlChecked(TComponent* owner, TBindingsList* list, QAbstractButton* control,
                                    TBindScope* source, const QString& sourceExpression, TBindDirection direction);
TBindExpression* BindDateTimeEditValue(TComponent* owner, TBindingsList* list, TCustomDBDateTimeEditEh* control,
                                       TBindScope* source, const QString& sourceExpression, TBindDirection direction);
TBindExpression* BindNumberEditValue(TComponent* owner, TBindingsList* list, TDBNumberEditEh* control,
                                     TBindScope* source, const QString& sourceExpression, TBindDirection direction,
                                     TObject* dataObject = nullptr);
TBindExpression* BindEditProperty(TComponent* owner, TBindingsList* list, QLineEdit* control,
                                  const QString& controlExpression, TBindScope* source,
                                  const QString& sourceExpression, TBindDirection direction,
                                  TObject* dataObject = nullptr);
TBindExpression* BindEditText(TComponent* owner, TBindingsList* list, QLineEdit* control, TBindScope* source,
                              const QString& sourceExpression, TBindDirection direction,
                              TObject* dataObject = nullptr);

// The maximum length of a property path of the object's class (0: none, or
// the path is not valid there); what the routines give an edit.
int BindMaxLength(TObject* dataObject, const QString& sourceExpression);
