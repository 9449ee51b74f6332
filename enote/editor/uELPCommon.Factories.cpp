/*
 * Registers the shared editor services in the global container as functions that build an object
 * when one is asked for. Their own dependencies are resolved inside those functions, so they must
 * be registered by the time of the first request, not before this registration runs.
 */
#include "enote/editor/uELPCommon.Factories.h"
#include "enote/editor/uELPCommonVM.Objects.h"
#include "platform/di/Container.h"

bool TELPConsignorSetDefaultProcessFactory::TryProduce(IPtr<IELPConsignorSetDefault>& AProcess)
{
    // An unregistered service gives null here and so the answer false, which lets a caller go on
    // without consignor defaults.
    AProcess = ServiceLocator::TryGetService<IELPConsignorSetDefault>();
    return bool(AProcess);
}

void TELPCommonFactoriesPreparator::PrepareTypes()
{
    TContainer& c = GlobalContainer();
    c.RegisterFactory<IELPConsignorSetDefaultFactory>(
        [] { return IPtr<IELPConsignorSetDefaultFactory>(new TELPConsignorSetDefaultProcessFactory); });
    c.RegisterFactory<IDocumentWagonsSealsGenerateExecuteProcess>([] {
        return IPtr<IDocumentWagonsSealsGenerateExecuteProcess>(
            new TELPWagonsSealsGenerateExecuteProcess(GlobalContainer().Resolve<IHbBooleanResultViewFactory>()));
    });
    c.RegisterFactory<IDocumentWagonsSealsClearExecuteProcess>(
        [] { return IPtr<IDocumentWagonsSealsClearExecuteProcess>(new TDocumentWagonsSealsClearExecuteProcess); });
    // country codes of statement values shown with their names
    c.RegisterFactory<IELPStatementDataDisplayText>([] {
        return IPtr<IELPStatementDataDisplayText>(
            new TELPStatementDataCountryDisplayText(GlobalContainer().Resolve<IHbELPCountryCodeTextPreparator>()));
    });
}

void TELPCommonFactoriesPreparator::Prepare() { PrepareTypes(); }

void RegisterELPCommonFactories() { TELPCommonFactoriesPreparator::Prepare(); }
