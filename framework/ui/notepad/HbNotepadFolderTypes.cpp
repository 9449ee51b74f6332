/*
 * Gathers the type registrations of the notepad units into one function, so a single call at
 * startup covers all five of them in turn.
 */
#include "framework/ui/notepad/HbNotepadFolderTypes.h"

#include "framework/ui/notepad/HbNotepad.h"
#include "framework/ui/notepad/HbNotepadConverter.h"
#include "framework/ui/notepad/HbNotepadData.h"
#include "framework/ui/notepad/HbNotepadFilter.h"
#include "framework/ui/notepad/ZmForm.h"

void RegisterFrameworkUiNotepadTypes()
{
    RegisterHbNotepadTypes();
    RegisterHbNotepadConverterTypes();
    RegisterHbNotepadDataTypes();
    RegisterHbNotepadFilterTypes();
    RegisterZmFormTypes();
}
