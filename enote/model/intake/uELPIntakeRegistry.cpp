/*
 * Registers the intake's types and services in the global container, then fetches two of those
 * services back to fill them with the workbook reader and the note classes. The lookups therefore
 * have to follow the container registrations.
 */
#include "enote/model/intake/uELPIntakeRegistry.h"

#include "documents/contract/udmSlowniki.h"
#include "enote/model/intake/uDocument.Storage.h"
#include "enote/model/intake/uDocumentUI.Creator.h"
#include "enote/model/intake/uQDFileRecognizerCore.h"
#include "enote/model/intake/uQDFileRecognizerRegistry.h"
#include "enote/model/uELPCountry.Model.h"
#include "platform/di/Container.h"

void RegisterELPIntakeServices()
{
    RegisterELPCountryModelTypes();
    RegisterDocumentStorageTypes();
    TContainer& c = GlobalContainer();
    if (!c.HasService<IQDDocRecognizerService>())
        c.RegisterType<IQDDocRecognizerService, TQDDocRecognizerService>().AsSingleton();
    if (!c.HasService<IQDDocumentIdToTypeAndFilter>())
        c.RegisterType<IQDDocumentIdToTypeAndFilter, TQDDocumentIdToTypeAndFilter>().AsSingleton();
    if (!c.HasService<IDocumentReaderFactoriesRepo>())
        c.RegisterType<IDocumentReaderFactoriesRepo, TDocumentReaderFactoriesRepo>().AsSingleton();
    if (!c.HasService<IDocumentsDataRegistry>())
        c.RegisterType<IDocumentsDataRegistry, TDocumentsDataRegistry>().AsSingleton();
    // Not a singleton, unlike its neighbours: the service has no fields and forwards to static
    // functions, so there is no state to share.
    if (!c.HasService<IELPDocumentsStorage>())
        c.RegisterType<IELPDocumentsStorage, TELPDocumentsStorageService>();
    if (!c.HasService<IDocumentWorkBookFactoriesRepo>())
        c.RegisterType<IDocumentWorkBookFactoriesRepo, TDocumentWorkBookFactoriesRepo>().AsSingleton();

    // This relies on the repository being one shared instance; with a new one per lookup, the
    // reader added here would be lost to later callers.
    ServiceLocator::GetService<IDocumentReaderFactoriesRepo>()->FactoryRegister(
        ELPDocumentDeserializationReaderName, TELPDocumentDeserializationReader::Factory());
    IPtr<IDocumentsDataRegistry> classes = ServiceLocator::GetService<IDocumentsDataRegistry>();
    classes->Add(TELPCountryData::StaticClass());
    // The read creates objects by class name, so the seal needs its own entry beside the note
    // data.
    classes->Add(TELPCountrySeal::StaticClass());
    RegisterRecognizeServices();
}
