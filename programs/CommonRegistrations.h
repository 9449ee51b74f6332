#pragma once
// The registrations of the lower libraries both programs link, in their
// order: each composition root calls them first, so that its own
// registrations replace any of theirs.

#include "documents/contract/uDocumentIntf.h"
#include "documents/workbook/uXmlDocBindingRegister.h"
#include "framework/HbFrameworkTypes.h"
#include "framework/data/HbFrameworkDataTypes.h"
#include "framework/ui/HbFrameworkUiTypes.h"
#include "framework/ui/grid/HbGridTypes.h"
#include "framework/ui/lockclient/uCDBManager.h"
#include "framework/ui/notepad/HbNotepadFolderTypes.h"
#include "framework/ui/stores/HbStoresTypes.h"
#include "platform/db/DB.h"

inline void RegisterCommonLibraries()
{
    RegisterFrameworkTypes();
    RegisterFrameworkDataTypes();
    RegisterFrameworkUiTypes();
    RegisterFrameworkUiGridTypes();
    RegisterFrameworkUiStoresTypes();
    RegisterFrameworkUiNotepadTypes();
    lockclient::RegisterLockClientTypes();
    RegisterDBTypes();
    RegisterDocumentIntfTypes();
    RegisterShtBindingDocumentServices();
}
