/*
 * Runs the registration functions of the UI parts in turn; the font types are requested last,
 * though RegisterHbGraphicTypes already asks for them itself.
 */
#include "framework/ui/HbFrameworkUiTypes.h"

#include "framework/ui/HbBindOutputs.h"
#include "framework/ui/HbDbGridEhDecorators.h"
#include "framework/ui/HbEhLibAD.h"
#include "framework/ui/HbErrorForm.h"
#include "framework/ui/HbGraphic.h"
#include "framework/ui/HbVclTypes.h"

void RegisterFrameworkUiTypes()
{
    RegisterHbBindOutputs();
    RegisterHbDbGridEhDecoratorsTypes();
    RegisterHbEhLibADTypes();
    RegisterHbErrorFormTypes();
    RegisterHbGraphicTypes();
    vcl::RegisterVclFontTypes();
}
