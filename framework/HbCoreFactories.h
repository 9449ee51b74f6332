#pragma once
// Start-up of the framework's process-wide objects and its first services,
// as explicit calls in a fixed order (no static initialisers): the package
// manager, the factory manager, the free-notification and observer managers,
// then the core factories and container registrations. Finalisation frees
// them in the reverse order.

#include "framework/HbObjectFactory.h"

struct IHbProgress;

class THbCoreOldFactoriesPreparator : public THbFactoriesPreparator {
    HB_CLASS(THbCoreOldFactoriesPreparator, THbFactoriesPreparator)
public:
    void Prepare() override;
};

// The progress service with its title set.
IPtr<IHbProgress> IHbProgressIntf(const QString& title);

// The core registrations: the preparator's factories, then (unless
// DesignMode) the container services.
void HbCoreFactoriesInitialize();
void HbCoreFactoriesFinalize();

// Every framework unit's initialisation, in the programs' order, ending with
// HbCoreFactoriesInitialize. Idempotent.
void HbCoreUnitsInitialize();
void HbCoreUnitsFinalize();
