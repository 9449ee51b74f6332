/*
 * Gathers the type registrations of the grid layer into one call, so that a program need not know
 * the separate register functions.
 */
#include "framework/ui/grid/HbGridTypes.h"

#include "framework/ui/grid/DBGridEhImpExp.h"
#include "framework/ui/grid/HbDBGridEH.h"
#include "framework/ui/grid/HbDBGridEHImpExp.h"
#include "framework/ui/grid/HbEhLibProcess.h"
#include "framework/ui/grid/HbFormStoreDbGridEh.h"

void RegisterFrameworkUiGridTypes()
{
    RegisterDBGridEhImpExpTypes();
    RegisterHbDBGridEHTypes();
    RegisterHbDBGridEHImpExpTypes();
    RegisterHbEhLibProcessTypes();
    RegisterHbFormStoreDbGridEhTypes();
}
