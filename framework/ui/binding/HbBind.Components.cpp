/*
 * Ties controls to properties of plain objects in both directions. A Bind routine makes an
 * expression, which fills the control from the source once, and then chains a delegate into the
 * control's event, so the first fill does not pass through the new delegate. Later user changes
 * run from the event through the delegate to the binding engine. The other way, the support hangs
 * a listener on each object that reports changes, and the listener hands the changed names to the
 * bindings list. The listeners are taken off on Detach, on a change of the list and on
 * destruction.
 */
#include "framework/ui/binding/HbBind.Components.h"
#include "framework/HbRTTIUtils.h"
#include "framework/ui/DBCtrlsEh.h"
#include <QAbstractButton>
#include <QLineEdit>

// ---------------------------------------------------------------- delegates

void THbBindingNotifyDateChangedAndValidEventDelegate::Invoke(QObject* sender)
{
    // The control is held weakly, so the cast gives null for a destroyed control as well as for
    // one of another kind. The base then notifies without a date check, or does nothing when the
    // control is gone.
    auto* edit = qobject_cast<TCustomDBDateTimeEditEh*>(FControl.data());
    if (!edit) {
        THbBindingNotifyEventDelegate::Invoke(sender);
        return;
    }
    const QString text = edit->text().trimmed();
    // An emptied edit counts as a finished entry; otherwise clearing the date would not be
    // reported while typing.
    bool notify = text.isEmpty();
    TDateTime value;
    if (!notify && edit->TextToValue(text, value)) {
        // a complete date: a digit typed for every letter of the format
        const QString format = edit->EffectiveFormat();
        // With a format of dd.mm.yyyy there are 8 letters: 01.02.2024 has 8 digits and is
        // notified, while 01.02.20 has 6 and is held back even if the conversion accepts it.
        const auto letters = std::count_if(format.cbegin(), format.cend(), [](QChar c) { return c.isLetter(); });
        const auto digits = std::count_if(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); });
        notify = digits == letters;
    }
    if (notify)
        THbBindingNotifyEventDelegate::Invoke(sender);
}

// ---------------------------------------------------------------- scope listener

void THbBindScopeNotified::Notify(TObject* sender, const THbNameSet& names)
{
    Notify(sender, QStringList(names.begin(), names.end()));
}

void THbBindScopeNotified::Notify(TObject* sender, const QStringList& names)
{
    for (const QString& name : names) {
        // Asked anew for each name, because a notification can run code that ends the list; the
        // remaining names are then dropped.
        TBindingsList* list = Instance();
        if (!list)
            return;
        list->Notify(sender, name);
    }
}

// ---------------------------------------------------------------- support

THbBindingSupport::THbBindingSupport(TBindingsList* list) : THbInstanceReferenceBase<TBindingsList>(list) {}

// No virtual call here: the listeners go through the class's own detach.
THbBindingSupport::~THbBindingSupport() { DetachAll(); }

// The scope is made on first request and then stays the same object, so expressions can hold it as
// their source while data objects come and go.
TBindScope* THbBindingSupport::BindScope()
{
    if (!FBindScope)
        FBindScope = std::make_unique<TBindScope>();
    return FBindScope.get();
}

// Returns false, with nothing recorded, for an object that does not offer the notifier interface.
// On success the listener also goes back to the caller, which may need to recognise it later.
bool THbBindingSupport::AttachListener(TObject* object, IPtr<IHbChangedNotified>& listener)
{
    IPtr<IHbChangedNotifier> notifier;
    if (!Supports<IHbChangedNotifier>(object, &notifier) || !notifier)
        return false;
    listener = IPtr<IHbChangedNotified>(new THbBindScopeNotified(Instance()));
    notifier->Attach(listener.get(), QString());
    if (!FNotifiedDictionary)
        FNotifiedDictionary = std::make_unique<QList<Entry>>();
    // Both ends are kept, since detaching needs the same listener and the notifier it was given
    // to.
    FNotifiedDictionary->append(Entry{listener, notifier});
    return true;
}

void THbBindingSupport::Attach(TObject* dataObject)
{
    // The scope takes any object, null included; a listener is added only for one that reports its
    // changes. FNotified marks that listener among the recorded ones, which is how
    // RemoveExtraNotifiers tells it from the extras.
    BindScope()->SetDataObject(dataObject);
    IPtr<IHbChangedNotified> listener;
    if (dataObject && AttachListener(dataObject, listener))
        FNotified = listener;
}

bool THbBindingSupport::AddExtraNotifier(TObject* dataSubObject)
{
    IPtr<IHbChangedNotified> listener;
    return dataSubObject && AttachListener(dataSubObject, listener);
}

void THbBindingSupport::RemoveExtraNotifiers()
{
    if (!FNotifiedDictionary)
        return;
    QList<Entry> keep;
    // The entries are taken out before the first Detach, so a call back into this object meanwhile
    // finds none to detach a second time.
    const QList<Entry> entries = std::exchange(*FNotifiedDictionary, {});
    for (const Entry& e : entries) {
        if (FNotified && e.Listener.get() == FNotified.get())
            keep.append(e);
        else
            e.Notifier->Detach(e.Listener.get());
    }
    *FNotifiedDictionary = keep;
}

void THbBindingSupport::Detach() { DetachAll(); }

// May run repeatedly, for example by Detach and again by the destructor: the later run finds no
// entries and only clears the scope's object once more.
void THbBindingSupport::DetachAll()
{
    if (FNotifiedDictionary) {
        const QList<Entry> entries = std::exchange(*FNotifiedDictionary, {});
        // the data object's listener first, then the others
        for (const Entry& e : entries)
            if (FNotified && e.Listener.get() == FNotified.get())
                e.Notifier->Detach(e.Listener.get());
        for (const Entry& e : entries)
            if (!FNotified || e.Listener.get() != FNotified.get())
                e.Notifier->Detach(e.Listener.get());
    }
    FNotified = IPtr<IHbChangedNotified>();
    // Only the data object is let go. The scope itself stays, because expressions may still name
    // it as their source component.
    if (FBindScope)
        FBindScope->SetDataObject(nullptr);
}

// The recorded listeners were built for the list held until now, so they go with it. Change
// reports reach a list again only after a new Attach.
void THbBindingSupport::InstanceChanged() { DetachAll(); }

// ---------------------------------------------------------------- routines

int BindMaxLength(TObject* dataObject, const QString& sourceExpression)
{
    // The path is checked before the limit is read. A null object or an invalid path gives 0,
    // which BindEditProperty takes as no limit.
    if (!dataObject || !PropertyPathValid(dataObject->ClassType(), sourceExpression))
        return 0;
    return PropertyMaxLength(dataObject->ClassType(), sourceExpression);
}

TBindExpression* CreateBindExpression(TComponent* owner, TBindingsList* list, QWidget* control,
                                      const QString& controlExpression, TBindScope* source,
                                      const QString& sourceExpression, TBindDirection direction)
{
    // Without an owner the list becomes the owner, so at least one of the two must be given.
    auto* e = new TBindExpression(owner ? owner : list);
    try {
        e->SetBindingsList(list);
        e->SetControlComponent(control);
        e->SetControlExpression(controlExpression);
        e->SetSourceComponent(source);
        e->SetSourceExpression(sourceExpression);
        e->SetDirection(direction);
    } catch (...) {
        delete e;
        throw;
    }
    // Runs only when every part is set, so the control shows the source's value at once instead of
    // waiting for a first notification.
    e->SourceToControl();
    return e;
}

TBindExpression* BindControlEnabled(TComponent* owner, TBindingsList* list, QWidget* control, TBindScope* source,
                                    const QString& sourceExpression)
{
    // The direction is fixed and no delegate is chained: the enabled state is only read from the
    // source, never reported back.
    return CreateBindExpression(owner, list, control, QStringLiteral("Enabled"), source, sourceExpression,
                                dirSourceToControl);
}

TBindExpression* BindControlChecked(TComponent* owner, TBindingsList* list, QAbstractButton* control,
                                    TBindScope* source, const QString& sourceExpression, TBindDirection direction)
{
    TBindExpression* e =
        CreateBindExpression(owner, list, control, QStringLiteral("Checked"), source, sourceExpression, direction);
    if (direction != dirSourceToControl)
        new THbBindingNotifyEventDelegate(control, THbControlEvents::Of(control)->OnClick, QStringLiteral("Checked"));
    return e;
}

TBindExpression* BindDateTimeEditValue(TComponent* owner, TBindingsList* list, TCustomDBDateTimeEditEh* control,
                                       TBindScope* source, const QString& sourceExpression, TBindDirection direction)
{
    TBindExpression* e =
        CreateBindExpression(owner, list, control, QStringLiteral("Value"), source, sourceExpression, direction);
    THbControlEvents* events = THbControlEvents::Of(control);
    // Two delegates share the work: the change event holds back half-typed dates, while the exit
    // event notifies without a check. An entry left incomplete is therefore still reported when
    // the user leaves the edit.
    new THbBindingNotifyDateChangedAndValidEventDelegate(control, events->OnChange, QStringLiteral("Value"));
    new THbBindingNotifyEventDelegate(control, events->OnExit, QStringLiteral("Value"));
    return e;
}

TBindExpression* BindNumberEditValue(TComponent* owner, TBindingsList* list, TDBNumberEditEh* control,
                                     TBindScope* source, const QString& sourceExpression, TBindDirection direction,
                                     TObject* dataObject)
{
    TBindExpression* e =
        CreateBindExpression(owner, list, control, QStringLiteral("Value"), source, sourceExpression, direction);
    new THbBindingNotifyEventDelegate(control, THbControlEvents::Of(control)->OnChange, QStringLiteral("Value"));
    // Each limit is looked up separately, and v is used only when the lookup succeeds, so a
    // property with just a maximum leaves the edit's minimum as it was.
    if (dataObject && PropertyPathValid(dataObject->ClassType(), sourceExpression)) {
        double v = 0;
        if (PropertyMaxValue(dataObject->ClassType(), sourceExpression, v))
            control->SetMaxValue(v);
        if (PropertyMinValue(dataObject->ClassType(), sourceExpression, v))
            control->SetMinValue(v);
    }
    return e;
}

TBindExpression* BindEditProperty(TComponent* owner, TBindingsList* list, QLineEdit* control,
                                  const QString& controlExpression, TBindScope* source,
                                  const QString& sourceExpression, TBindDirection direction, TObject* dataObject)
{
    // the limit first: the text the edit is filled with already keeps it
    if (const int max = BindMaxLength(dataObject, sourceExpression); max > 0)
        control->setMaxLength(max);
    TBindExpression* e =
        CreateBindExpression(owner, list, control, controlExpression, source, sourceExpression, direction);
    // The delegate must report the same name the expression was made with, since the engine is
    // told of changes by control and property name.
    new THbBindingNotifyEventDelegate(control, THbControlEvents::Of(control)->OnChange, controlExpression);
    return e;
}

TBindExpression* BindEditText(TComponent* owner, TBindingsList* list, QLineEdit* control, TBindScope* source,
                              const QString& sourceExpression, TBindDirection direction, TObject* dataObject)
{
    return BindEditProperty(owner, list, control, QStringLiteral("Text"), source, sourceExpression, direction,
                            dataObject);
}
