/*
 * Binds the component suite's edits to a source path. Most helpers create an expression for one
 * control property and then attach a notify delegate to the control's event under the same
 * property name. That name is the link between the two, since a bindings list picks expressions by
 * comparing it. The date edit is the special case, with two expressions over one path and a
 * delegate that holds back unfinished input.
 */
#include "framework/ui/binding/HbBind.Components.DevExpress.h"
#include "framework/ui/cxEdits.h"
#include "framework/ui/cxLookupComboBox.h"

void THbBindingNotifycxDateChangedAndValidEventDelegate::Invoke(QObject* sender)
{
    // The notification is held back in one case: there is text, but CurrentDate is 0 for it. Blank
    // text passes, so clearing the edit still reaches the source.
    auto* edit = qobject_cast<TcxDateEdit*>(FControl.data());
    if (!edit || edit->text().trimmed().isEmpty() || double(edit->CurrentDate()) != 0)
        THbBindingNotifyEventDelegate::Invoke(sender);
}

TBindExpression* BindcxDateEditDate(TComponent* owner, TBindingsList* list, TcxDateEdit* control, TBindScope* source,
                                    const QString& sourceExpression, TBindDirection direction, bool notify)
{
    TBindExpression* e =
        CreateBindExpression(owner, list, control, QStringLiteral("Date"), source, sourceExpression, direction);
    // The direction is fixed here, so this expression never writes the edit; showing the source is
    // left to the "Date" one.
    CreateBindExpression(owner, list, control, QStringLiteral("CurrentDate"), source, sourceExpression,
                         dirControlToSource);
    // Without notify both expressions exist, but the caller has to report the edit's changes
    // itself.
    if (notify) {
        THbControlEvents* events = THbControlEvents::Of(control);
        new THbBindingNotifycxDateChangedAndValidEventDelegate(control, events->OnChange, QStringLiteral("Date"));
        // Closing the drop-down reports "CurrentDate" and so runs the second expression, not the
        // first.
        new THbBindingNotifycxDateChangedAndValidEventDelegate(control, control->OnCloseUp,
                                                               QStringLiteral("CurrentDate"));
        // Leaving the edit uses the plain delegate, without the check for unfinished text.
        new THbBindingNotifyEventDelegate(control, events->OnExit, QStringLiteral("Date"));
    }
    // The caller gets the "Date" expression; the other can be reached through the list.
    return e;
}

TBindExpression* BindcxLookupComboBoxEditValue(TComponent* owner, TBindingsList* list,
                                               TcxCustomLookupComboBox* control, TBindScope* source,
                                               const QString& sourceExpression, TBindDirection direction,
                                               bool notifyFirst)
{
    TBindExpression* e =
        CreateBindExpression(owner, list, control, QStringLiteral("EditValue"), source, sourceExpression, direction);
    new THbBindingNotifyEventDelegate(control, control->OnEditValueChanged, QStringLiteral("EditValue"), notifyFirst);
    return e;
}

TBindExpression* BindcxRadioGroupItemIndex(TComponent* owner, TBindingsList* list, TcxRadioGroup* control,
                                           TBindScope* source, const QString& sourceExpression,
                                           TBindDirection direction)
{
    // An empty source value selects no button, as the registered "ItemIndex" turns it into -1.
    TBindExpression* e =
        CreateBindExpression(owner, list, control, QStringLiteral("ItemIndex"), source, sourceExpression, direction);
    new THbBindingNotifyEventDelegate(control, THbControlEvents::Of(control)->OnClick, QStringLiteral("ItemIndex"));
    return e;
}

TBindExpression* BindcxCurrencyEditValue(IHbBindingSupport* support, TcxCurrencyEdit* control,
                                         const QString& sourceExpression, TBindDirection direction, bool notifyFirst)
{
    // The support object supplies both list and scope, and the list is also the expression's
    // owner. The expression must stay on "EditValue", the name the delegate reports; one made on
    // "Value" would not be picked.
    TBindingsList* list = support->BindingsList();
    TBindExpression* e = CreateBindExpression(list, list, control, QStringLiteral("EditValue"), support->BindScope(),
                                              sourceExpression, direction);
    new THbBindingNotifyEventDelegate(control, control->OnEditValueChanged, QStringLiteral("EditValue"), notifyFirst);
    return e;
}

TBindExpression* BindcxButtonEditText(TComponent* owner, TBindingsList* list, TcxButtonEdit* control,
                                      TBindScope* source, const QString& sourceExpression, TBindDirection direction,
                                      TObject* dataObject)
{
    return BindEditText(owner, list, control, source, sourceExpression, direction, dataObject);
}
