/*
 * Binds the id and the text of a notepad edit as two independent expressions, either of which can
 * be left out. The id property is registered with the binding engine first, then each expression
 * is made and its delegates are chained into the events that can change the value.
 */
#include "framework/ui/binding/HbBind.NotepadEdit.h"
#include "framework/ui/binding/BindComponents.h"

namespace {

void RegisterNotepadEditProperties()
{
    // The static initialiser runs once per process, however many edits are bound, and must run
    // before the first expression uses the property.
    static const bool once = [] {
        RegisterBindControlProperty(BindControlProperty<THbCustomDbNotepadEdit>(
            QStringLiteral("NotepadIdValue"), [](const THbCustomDbNotepadEdit* e) { return e->NotepadIdValue(); },
            [](THbCustomDbNotepadEdit* e, const Variant& v) {
                // An equal value is not set again, and an empty one is stored as null.
                if (v != e->NotepadIdValue())
                    e->SetNotepadIdValue(v.IsEmpty() ? Variant::Null() : v);
            }));
        return true;
    }();
    (void)once;
}

} // namespace

TBindExpression* BindNotepadEdit(TComponent* owner, TBindingsList* list, THbCustomDbNotepadEdit* control,
                                 TBindScope* source, const QString& idSourceExpression, TBindDirection idDirection,
                                 const QString& textSourceExpression, TBindDirection textDirection,
                                 TObject* dataObject)
{
    RegisterNotepadEditProperties();
    TBindExpression* idExpression = nullptr;
    const QString id = QStringLiteral("NotepadIdValue"), text = QStringLiteral("Text");
    if (!idSourceExpression.isEmpty()) {
        idExpression = CreateBindExpression(owner, list, control, id, source, idSourceExpression, idDirection);
        new THbBindingNotepadSelectDataDelegate(control, control->OnNotepadAfterSetData, id);
        new THbBindingNotifyEventDelegate(control, control->OnDeleteData, id);
    }
    if (!textSourceExpression.isEmpty()) {
        if (const int max = BindMaxLength(dataObject, textSourceExpression); max > 0)
            control->setMaxLength(max);
        CreateBindExpression(owner, list, control, text, source, textSourceExpression, textDirection);
        // A read-only text changes by a choice or a delete, not by typing, so it listens to those
        // events. Its delegates are chained after those of the id, so the id is reported first.
        if (control->NotepadTextReadOnly()) {
            new THbBindingNotepadSelectDataDelegate(control, control->OnNotepadAfterSetData, text);
            new THbBindingNotifyEventDelegate(control, control->OnDeleteData, text);
        } else {
            new THbBindingNotifyEventDelegate(control, THbControlEvents::Of(control)->OnChange, text);
        }
    }
    return idExpression;
}
