#pragma once
// Start-up wiring of the editor registry: the container's singleton, which
// the factory manager hands out as well. Nothing happens in design mode.

#include "framework/HbObjectFactory.h"

class THbAFObjRepoEditorOldFactoriesPreparator : public THbFactoriesPreparator {
    HB_CLASS(THbAFObjRepoEditorOldFactoriesPreparator, THbFactoriesPreparator)
public:
    void Prepare() override;
};

// The classes of the repository editors and the RTTI editors by name, the
// registry service and its factory.
void HbAFObjRepoEditorFactoriesInitialize();
void HbAFObjRepoEditorFactoriesFinalize();
