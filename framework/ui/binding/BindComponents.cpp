/*
 * Copies values between control properties and property paths of data objects. A table of named
 * control properties supplies the functions that read and write a control. A notification walks
 * the bindings lists, picks the expressions that concern the changed control or object, and each
 * of these resolves its path afresh and copies the value. Both directions share one flag per
 * expression, so a notification raised by its own write does not run the same expression again.
 * Lists and expressions point at each other, and whichever goes first clears the other's pointer.
 */
#include "framework/ui/binding/BindComponents.h"
#include "framework/ui/DBCtrlsEh.h"
#include "framework/ui/HbNmEd.h"
#include "framework/ui/cxEdits.h"
#include "framework/ui/cxLookupComboBox.h"
#include "platform/rtti/Rtti.h"
#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

// ---------------------------------------------------------------- control properties

namespace {

// An empty value counts as false, so it unchecks a button and disables or hides a widget.
bool Bool(const Variant& v) { return !v.IsClear() && v.ToBool(); }
// The default stands for an empty value; the index properties pass -1, which selects nothing.
int Int(const Variant& v, int def) { return v.IsClear() ? def : v.ToInt(); }
// Entries are shared so that a caller can go on using one it has found while the table grows.
std::shared_ptr<const TBindControlProperty> Share(TBindControlProperty p)
{
    return std::make_shared<const TBindControlProperty>(std::move(p));
}

using TBindControlPropertyPtr = std::shared_ptr<const TBindControlProperty>;

// The table is built on first use, so a registration made during static initialisation finds the
// built-in entries already in place. The search runs from the end, so an entry for a derived
// control must come after one of the same name for its base.
QList<TBindControlPropertyPtr>& Registered()
{
    static QList<TBindControlPropertyPtr> list = [] {
        QList<TBindControlPropertyPtr> l;
        l.append(Share(BindControlProperty<QWidget>(QStringLiteral("Enabled"), [](const QWidget* w) { return Variant(w->isEnabled()); },
            [](QWidget* w, const Variant& v) { w->setEnabled(Bool(v)); })));
        l.append(Share(BindControlProperty<QWidget>(QStringLiteral("Visible"), [](const QWidget* w) { return Variant(w->isVisible()); },
            [](QWidget* w, const Variant& v) { w->setVisible(Bool(v)); })));
        l.append(Share(BindControlProperty<QLineEdit>(QStringLiteral("Text"), [](const QLineEdit* w) { return Variant(w->text()); },
            [](QLineEdit* w, const Variant& v) { w->setText(VarToStr(v)); })));
        l.append(Share(BindControlProperty<QAbstractButton>(QStringLiteral("Checked"), [](const QAbstractButton* w) { return Variant(w->isChecked()); },
            [](QAbstractButton* w, const Variant& v) { w->setChecked(Bool(v)); })));
        l.append(Share(BindControlProperty<QComboBox>(QStringLiteral("ItemIndex"), [](const QComboBox* w) { return Variant(w->currentIndex()); },
            [](QComboBox* w, const Variant& v) { w->setCurrentIndex(Int(v, -1)); })));
        // An empty edit reads as Null and not as 0, which lets ControlToSource tell "no number"
        // from zero.
        l.append(Share(BindControlProperty<TCustomHbNumEdit>(QStringLiteral("Value"), [](const TCustomHbNumEdit* w) { return w->IsClear() ? Variant::Null() : Variant(double(w->Value())); },
            [](TCustomHbNumEdit* w, const Variant& v) {
                if (v.IsClear())
                    w->Clear();
                else
                    w->SetValue(v.ToDouble());
            })));
        l.append(Share(BindControlProperty<TCustomDBDateTimeEditEh>(QStringLiteral("Value"), [](const TCustomDBDateTimeEditEh* w) { return w->Value(); },
            [](TCustomDBDateTimeEditEh* w, const Variant& v) { w->SetValue(v); })));
        l.append(Share(BindControlProperty<TDBNumberEditEh>(QStringLiteral("Value"), [](const TDBNumberEditEh* w) { return w->Value(); },
            [](TDBNumberEditEh* w, const Variant& v) { w->SetValue(v); })));
        l.append(Share(BindControlProperty<TCustomDBLookupComboboxEh>(QStringLiteral("KeyValue"), [](const TCustomDBLookupComboboxEh* w) { return w->KeyValue(); },
            [](TCustomDBLookupComboboxEh* w, const Variant& v) { w->SetKeyValue(v); })));
        l.append(Share(BindControlProperty<TcxDateEdit>(QStringLiteral("Date"), [](const TcxDateEdit* w) { return Variant(w->Date()); },
            [](TcxDateEdit* w, const Variant& v) { w->SetDate(v.IsClear() ? TDateTime(0) : v.ToDateTime()); })));
        // Differs from "Date" in what it reads; writing goes through the same SetDate, with 0 for
        // an empty value.
        l.append(Share(BindControlProperty<TcxDateEdit>(QStringLiteral("CurrentDate"), [](const TcxDateEdit* w) { return Variant(w->CurrentDate()); },
            [](TcxDateEdit* w, const Variant& v) { w->SetDate(v.IsClear() ? TDateTime(0) : v.ToDateTime()); })));
        l.append(Share(BindControlProperty<TcxCurrencyEdit>(QStringLiteral("EditValue"), [](const TcxCurrencyEdit* w) { return w->EditValue(); },
            [](TcxCurrencyEdit* w, const Variant& v) { w->SetEditValue(v); })));
        l.append(Share(BindControlProperty<TcxCurrencyEdit>(QStringLiteral("Value"), [](const TcxCurrencyEdit* w) { return w->EditValue(); },
            [](TcxCurrencyEdit* w, const Variant& v) { w->SetEditValue(v); })));
        l.append(Share(BindControlProperty<TcxCustomLookupComboBox>(QStringLiteral("EditValue"), [](const TcxCustomLookupComboBox* w) { return w->EditValue(); },
            [](TcxCustomLookupComboBox* w, const Variant& v) { w->SetEditValue(v); })));
        l.append(Share(BindControlProperty<TcxRadioGroup>(QStringLiteral("ItemIndex"), [](const TcxRadioGroup* w) { return Variant(w->ItemIndex()); },
            [](TcxRadioGroup* w, const Variant& v) { w->SetItemIndex(Int(v, -1)); })));
        return l;
    }();
    return list;
}

} // namespace

void RegisterBindControlProperty(TBindControlProperty property) { Registered().append(Share(std::move(property))); }

std::shared_ptr<const TBindControlProperty> FindBindControlProperty(const QObject* control, const QString& name)
{
    if (!control)
        return nullptr;
    // The local copy shares its data with the table and keeps the iterators valid even if an entry
    // is registered during the search.
    const QList<TBindControlPropertyPtr> list = Registered();
    for (auto it = list.crbegin(); it != list.crend(); ++it)
        if ((*it)->Name.compare(name, Qt::CaseInsensitive) == 0 && (*it)->Applies(control))
            return *it;
    return nullptr;
}

// ---------------------------------------------------------------- scope

void TBindScope::SetDataObject(TObject* value)
{
    FDataObject = value;
    // Without an object there is nothing to read, so the controls go on showing their last values.
    if (!value)
        return;
    for (TBindingsList* list : TBindingsList::All())
        for (TBindExpression* e : QList<TBindExpression*>(list->FExpressions))
            if (e->SourceComponent() == this)
                e->SourceToControl();
}

// ---------------------------------------------------------------- expression

TBindExpression::~TBindExpression()
{
    // Leaves the list and drops the scope's free notification, so neither keeps a pointer to a
    // dead expression.
    SetBindingsList(nullptr);
    SetSourceComponent(nullptr);
}

void TBindExpression::SetBindingsList(TBindingsList* value)
{
    // Setting the same list again must not append the expression twice, or one notification would
    // reach it twice.
    if (value == FBindingsList)
        return;
    if (FBindingsList)
        FBindingsList->FExpressions.removeAll(this);
    FBindingsList = value;
    if (value)
        value->FExpressions.append(this);
}

void TBindExpression::SetControlComponent(QWidget* value) { FControl = value; }

void TBindExpression::SetControlExpression(const QString& value)
{
    // The name is checked only when the control is already set, so set the control first to get
    // the error here. A name that does not fit later raises nothing: the copying methods look it
    // up again and return.
    if (FControl && !FindBindControlProperty(FControl, value))
        throw EBindCompError(QStringLiteral("Property '%1' not found on control of class %2")
                                 .arg(value, QString::fromLatin1(FControl->metaObject()->className())));
    FControlExpression = value;
}

void TBindExpression::SetSourceComponent(TBindScope* value)
{
    if (value == FSource)
        return;
    // The free notification moves along with the pointer, because Notification is what clears
    // FSource when the scope is freed.
    if (FSource)
        FSource->RemoveFreeNotification(this);
    FSource = value;
    if (value)
        value->FreeNotification(this);
}

void TBindExpression::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    if (operation == opRemove && component == FSource)
        FSource = nullptr;
    if (operation == opRemove && component == FBindingsList)
        FBindingsList = nullptr;
}

// Walks the path from the scope's data object. For "Address.Name" the first step finds Address and
// makes its object the holder; the second is the last segment, so Name is returned with that
// object. An unknown property, a step that is no object or a null object on the way gives false,
// and holder may then stand midway, so use the results only on true.
bool TBindExpression::ResolveSource(TObject*& holder, const PropertyInfo*& property) const
{
    holder = FSource ? FSource->DataObject() : nullptr;
    property = nullptr;
    if (!holder || FSourceExpression.isEmpty())
        return false;
    const QStringList segments = FSourceExpression.split(QLatin1Char('.'));
    for (int i = 0; i < segments.size(); ++i) {
        const PropertyInfo* p = holder->ClassType()->FindProperty(segments[i]);
        if (!p)
            return false;
        if (i == segments.size() - 1) {
            property = p;
            return true;
        }
        if (!p->ObjectGetter)
            return false;
        holder = p->GetObject(holder);
        if (!holder)
            return false;
    }
    return false;
}

// Matches at any step of the path, not just the last. For "Address.Name" a change of Address on
// the data object counts, since another address brings another name, and so does a change of Name
// on the current address object.
bool TBindExpression::ReadsSource(const TObject* object, const QString& name) const
{
    TObject* holder = FSource ? FSource->DataObject() : nullptr;
    const QStringList segments = FSourceExpression.split(QLatin1Char('.'));
    for (int i = 0; holder && i < segments.size(); ++i) {
        if (holder == object && segments[i].compare(name, Qt::CaseInsensitive) == 0)
            return true;
        const PropertyInfo* p = holder->ClassType()->FindProperty(segments[i]);
        // The last segment is not stepped into. A null holder, from an unknown property or an
        // empty object, ends the loop.
        holder = p && p->ObjectGetter && i < segments.size() - 1 ? p->GetObject(holder) : nullptr;
    }
    return false;
}

void TBindExpression::SourceToControl()
{
    if (FDirection == dirControlToSource || FEvaluating || !FControl)
        return;
    TObject* holder = nullptr;
    const PropertyInfo* p = nullptr;
    const auto cp = FindBindControlProperty(FControl, FControlExpression);
    if (!cp || !ResolveSource(holder, p) || !p->Getter)
        return;
    // Set before the control is touched: its change event may call Notify while Set is still
    // running, and ControlToSource must then return at once.
    FEvaluating = true;
    try {
        const Variant v = p->GetValue(holder);
        // The test below also compares emptiness, so a value is written when the two compare equal
        // but only one of them is empty.
        const Variant shown = cp->Get(FControl);
        // writing the same value again would move a line edit's cursor
        if (!(shown == v) || shown.IsClear() != v.IsClear())
            cp->Set(FControl, v);
    } catch (const Exception&) {
        // a value the control cannot show leaves it as it was
    }
    // Reached after a caught exception as well; a flag left on would stop the expression for good.
    FEvaluating = false;
}

void TBindExpression::ControlToSource()
{
    if (FDirection == dirSourceToControl || FEvaluating || !FControl)
        return;
    TObject* holder = nullptr;
    const PropertyInfo* p = nullptr;
    const auto cp = FindBindControlProperty(FControl, FControlExpression);
    if (!cp || !ResolveSource(holder, p) || !p->Setter)
        return;
    FEvaluating = true;
    try {
        Variant v = cp->Get(FControl);
        // A property of Variant type can hold Null itself and so receives it unchanged.
        if (v.IsNull() && p->Type && p->Type->Kind != tkVariant)
            v = Variant();  // an empty control gives the property's empty value
        // An equal value does not reach the setter, so the setter's side effects do not run for
        // nothing.
        if (!(p->GetValue(holder) == v))
            p->SetValue(holder, v);
    } catch (const Exception&) {
        // a text the property cannot take leaves the source as it was
    }
    FEvaluating = false;
}

// ---------------------------------------------------------------- list

namespace {
// A function-local static exists as soon as the first list asks for it, whatever the order of
// initialisation.
QList<TBindingsList*>& Lists()
{
    static QList<TBindingsList*> lists;
    return lists;
}
} // namespace

TBindingsList::TBindingsList(TComponent* owner) : TComponent(owner) { Lists().append(this); }

TBindingsList::~TBindingsList()
{
    Lists().removeAll(this);
    // An expression with another owner can outlive the list. Its pointer is cleared directly
    // because SetBindingsList would remove entries from the very list being walked.
    for (TBindExpression* e : std::as_const(FExpressions))
        e->FBindingsList = nullptr;
    FExpressions.clear();
}

const QList<TBindingsList*>& TBindingsList::All() { return Lists(); }

void TBindingsList::Notify(QObject* control, const QString& propName)
{
    // Writing a source runs its setter, which may add or destroy expressions. The loop therefore
    // walks a copy, and checks each pointer against the live list before using it.
    for (TBindExpression* e : QList<TBindExpression*>(FExpressions))
        if (FExpressions.contains(e) && e->ControlComponent() == control &&
            e->ControlExpression().compare(propName, Qt::CaseInsensitive) == 0)
            e->ControlToSource();
}

void TBindingsList::Notify(TObject* object, const QString& propName)
{
    // Call this after the object has changed: the path is followed, and the value read, as they
    // stand now. The copy and the check guard against expressions that go away during the writes.
    for (TBindExpression* e : QList<TBindExpression*>(FExpressions))
        if (FExpressions.contains(e) && e->ReadsSource(object, propName))
            e->SourceToControl();
}

void TBindings::Notify(QObject* control, const QString& propName)
{
    // The same guard one level up: a write in one list may destroy another, for example by closing
    // its dialog.
    for (TBindingsList* list : QList<TBindingsList*>(Lists()))
        if (Lists().contains(list))
            list->Notify(control, propName);
}
