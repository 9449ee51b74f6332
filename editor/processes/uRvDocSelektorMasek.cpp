/*
 * Copies the custom data from one mask selector to another, whatever their concrete classes, and
 * creates and removes the class list, which gets no entries here.
 */
#include "editor/processes/uRvDocSelektorMasek.h"
#include "framework/HbClassLists.h"

void TCustomRvDokSelektorMasek::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TCustomRvDokSelektorMasek*>(ADest)) {
        d->FCustomData = FCustomData;
        return;
    }
    THbOwnedPersistent::AssignTo(ADest);
}

void RegisterRvDocSelektorMasekTypes()
{
    ClassRegistrar<TCustomRvDokSelektorMasek>(false);
    RegisterClassList(RV_DOK_SELEKTORY_MASEK_LIST_ID);
}

void UnregisterRvDocSelektorMasekTypes()
{
    UnregisterClassList(RV_DOK_SELEKTORY_MASEK_LIST_ID);
}
