/*
 * Records weighbridge systems and passes readers' progress on, both through framework objects made
 * in the constructors.
 */
#include "documents/contract/uQDWeightDataImport.Core.h"

TWeightDataSystemsRegistry::TWeightDataSystemsRegistry()
    : FList(new THbDbEnumerationNames<QString>(100, true))
{
}

void TWeightDataSystemsRegistry::RegisterSystem(const QString& ACaption, const QString& ASystemId)
{
    // The id is the key and goes first, the reverse of this method's parameter order.
    FList->AddOrUpdate(ASystemId, ACaption);
}

TQDWeightDataReadProcessBase::TQDWeightDataReadProcessBase() : FProgress(new THbProgressGroup) {}

void TQDWeightDataReadProcessBase::ProgressAdd(const IPtr<IHbProgress>& AProgress)
{
    FProgress->Add(AProgress);
}
