/*
 * Passes one call on to the four type registrations of the text-mode controls, in turn.
 */
#include "textui/TvTypes.h"

#include "textui/Controls.h"
#include "textui/Dialogs.h"
#include "textui/NumInputLine.h"
#include "textui/Validate.h"

void RegisterTextuiTypes()
{
    tv::RegisterControlsTypes();
    tv::RegisterDialogsTypes();
    tv::RegisterNumInputLineTypes();
    tv::RegisterValidateTypes();
}
