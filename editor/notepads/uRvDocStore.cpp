/*
 * Picks the loader or saver for documents of one kind, from files or from the notepad. Each choice
 * follows one pattern: a service name is made from the kind's id, the container is asked whether
 * it is registered, and a general process is used when it is not. The caller then gives the chosen
 * process its list and starts it.
 */
#include "editor/notepads/uRvDocStore.h"

#include "editor/model/uRvDocumentsList.h"
#include "platform/di/Container.h"

QString RvSzablonyOdczytProcesName(const QString& ADocumentId)
{
    return QStringLiteral("IID_RV_DOKUMENTY_SZABLONY_ODCZYT_PROCES_%1").arg(ADocumentId);
}

QString RvSzablonyZapisProcesName(const QString& ADocumentId)
{
    return QStringLiteral("IID_RV_DOKUMENTY_SZABLONY_ZAPIS_PROCES_%1").arg(ADocumentId);
}

void RvLoadRecognizedDocuments(TDocumentRecognizeInfo& AEntry, TAbstractDocumentsList* AList, IProgress* AProgress)
{
    // For the kind "SMGS" the name asked for is "IID_RV_DOKUMENTY_OPERACJE_PLIKOWE_SMGS".
    const QString operacje = RvDocumentFileOperationFactoryName(AEntry.DokumentId());
    IPtr<IDocumentLoadProcess> load;
    if (GlobalContainer().HasServiceId(operacje))
        load = GlobalContainer().Resolve<IDocumentStoreOperationFactory>(operacje)->PrepareLoader(&AEntry);
    else
        load = IPtr<IDocumentStoreOperationFactory>(new TRvDocumentFileOperationFactory(AEntry.DokumentId()))
                   ->PrepareLoader(&AEntry);
    // The list and the progress are set before Load, which takes neither as an argument.
    load->SetDocumentData(AList);
    load->SetProgress(AProgress);
    load->Load();
}

IPtr<IDocumentLoadProcess> TRvDocumentFileOperationFactory::PrepareLoader(TDocumentRecognizeInfo* ADocRecognizeInfo)
{
    // The reader is built from the recognition's format loader and stream, so without a
    // recognition there is nothing to read from.
    if (!ADocRecognizeInfo)
        throw ERvDocumentError(QStringLiteral("Nie podano dokumentu do odczytu."));
    return IPtr<IDocumentLoadProcess>(
        new TDocumentFromStreamReader(ADocRecognizeInfo->FormatLoader(), ADocRecognizeInfo->Stream()));
}

IPtr<IDocumentSaveProcess> TRvDocumentFileOperationFactory::PrepareSaver()
{
    return ServiceLocator::GetService<IDocumentSaveProcess>(IID_RV_DOKUMENTY_ZAPIS_PROCES);
}

IPtr<IDocumentLoadProcess> TRvDocumentDbStoreOperationFactory::PrepareLoader(TDocumentRecognizeInfo*)
{
    // The loader factory is looked up at the first request and kept; the loader itself is produced
    // anew by each call.
    if (!FLoadProcessFactory)
        FLoadProcessFactory =
            ServiceLocator::GetService<IDocumentLoadProcessFactory>(IID_RV_DOKUMENTY_SZABLONY_ODCZYT_PROCES_FABRYKA);
    return FLoadProcessFactory->Produce(FDocumentId);
}

IPtr<IDocumentSaveProcess> TRvDocumentDbStoreOperationFactory::PrepareSaver()
{
    // The fallback is the saver registered without a service id, unlike the loader's fallback,
    // which has one.
    const QString own = RvSzablonyZapisProcesName(FDocumentId);
    if (GlobalContainer().HasServiceId(own))
        return ServiceLocator::GetService<IDocumentSaveProcess>(own);
    return ServiceLocator::GetService<IDocumentSaveProcess>();
}

IPtr<IDocumentLoadProcess> TRvDocumentTemplatesLoadProcesFactory::Produce(const QString& ADocumentId)
{
    // The check comes first because GetService is used here for a service that must exist, while a
    // loader of the kind's own is optional.
    const QString own = RvSzablonyOdczytProcesName(ADocumentId);
    if (GlobalContainer().HasServiceId(own))
        return ServiceLocator::GetService<IDocumentLoadProcess>(own);
    return ServiceLocator::GetService<IDocumentLoadProcess>(IID_RV_DOKUMENTY_SZABLONY_ODCZYT_PROCES);
}

void RegisterRvDocStoreTypes()
{
    GlobalContainer().RegisterType<IDocumentLoadProcessFactory, TRvDocumentTemplatesLoadProcesFactory>(
        IID_RV_DOKUMENTY_SZABLONY_ODCZYT_PROCES_FABRYKA);
}
