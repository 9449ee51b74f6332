#pragma once
// Binding of a notepad lookup edit: its id ("NotepadIdValue") and its text
// ("Text") each to a property path of the bound object. A choice and the
// delete action tell the bindings of the id (and, for a read-only text, of
// the text); a typed text tells them of the text as it changes.

#include "framework/ui/binding/HbBind.Components.h"
#include "framework/ui/notepad/HbNotepadEdit.h"

// The notepad edit's select-data event, chained after the handler it had.
class THbBindingNotepadSelectDataDelegate : public THbBindingDelegateEvent<QObject*, THbNotepad*> {
public:
    using THbBindingDelegateEvent<QObject*, THbNotepad*>::THbBindingDelegateEvent;
};

// Returns the id's expression; the text's is made in the same list. An
// empty source expression makes no expression for that property (nil
// returned for a missing id expression).
TBindExpression* BindNotepadEdit(TComponent* owner, TBindingsList* list, THbCustomDbNotepadEdit* control,
                                 TBindScope* source, const QString& idSourceExpression, TBindDirection idDirection,
                                 const QString& textSourceExpression, TBindDirection textDirection,
                                 TObject* dataObject = nullptr);
