#pragma once
// Binding routines for the component suite's edits (date, lookup combo,
// radio group, currency and button edits).

#include "framework/ui/binding/HbBind.Components.h"

class TcxButtonEdit;
class TcxCurrencyEdit;
class TcxCustomLookupComboBox;
class TcxDateEdit;
class TcxRadioGroup;

// Notifies only when the date edit's text is empty or gives a date.
class THbBindingNotifycxDateChangedAndValidEventDelegate : public THbBindingNotifyEventDelegate {
public:
    using THbBindingNotifyEventDelegate::THbBindingNotifyEventDelegate;

protected:
    void Invoke(QObject* sender) override;
};

// "Date" in the given direction and "CurrentDate" control to source, both
// over the same source expression. With notify: a change and a close-up
// with a valid date tell "Date" and "CurrentDate", leaving the edit tells
// "Date". The "Date" expression is returned.
TBindExpression* BindcxDateEditDate(TComponent* owner, TBindingsList* list, TcxDateEdit* control, TBindScope* source,
                                    const QString& sourceExpression, TBindDirection direction, bool notify = true);
// With notifyFirst the notification runs before the combo's earlier
// edit-value handler, otherwise after it.
TBindExpression* BindcxLookupComboBoxEditValue(TComponent* owner, TBindingsList* list,
                                               TcxCustomLookupComboBox* control, TBindScope* source,
                                               const QString& sourceExpression, TBindDirection direction,
                                               bool notifyFirst = false);
TBindExpression* BindcxRadioGroupItemIndex(TComponent* owner, TBindingsList* list, TcxRadioGroup* control,
                                           TBindScope* source, const QString& sourceExpression,
                                           TBindDirection direction);
// The support's bindings list is owner and list, its scope the source.
TBindExpression* BindcxCurrencyEditValue(IHbBindingSupport* support, TcxCurrencyEdit* control,
                                         const QString& sourceExpression, TBindDirection direction,
                                         bool notifyFirst = false);
TBindExpression* BindcxButtonEditText(TComponent* owner, TBindingsList* list, TcxButtonEdit* control,
                                      TBindScope* source, const QString& sourceExpression, TBindDirection direction,
                                      TObject* dataObject = nullptr);
