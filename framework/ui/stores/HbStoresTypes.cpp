/*
 * Runs the form store's type registration, then the panel's, in one call.
 */
#include "framework/ui/stores/HbStoresTypes.h"

#include "framework/ui/stores/HbFormStore.h"
#include "framework/ui/stores/HbPanel.h"

void RegisterFrameworkUiStoresTypes()
{
    RegisterHbFormStoreTypes();
    RegisterHbPanelTypes();
}
