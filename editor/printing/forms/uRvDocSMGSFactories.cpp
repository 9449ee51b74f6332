/*
 * Enters the SMGS family in the catalogue and in the global container. One call does it all:
 * recognition comes first, then the creators, which go back to the caller as the register list,
 * then the container's factories and the notepads. The factories only store how to make their
 * objects; nothing is asked or loaded here.
 */
#include "editor/printing/forms/uRvDocSMGSFactories.h"

#include "editor/notepads/uRvDocStore.h"
#include "editor/model/uRvDocDaneSMGS.h"
#include "editor/model/uRvDocOperations.h"
#include "editor/printing/forms/uListN41.h"
#include "editor/printing/forms/uRvDocSMGS2015AnnexLoader.h"
#include "editor/printing/forms/uRvDocSMGS2015Loader.h"
#include "editor/printing/forms/uRvDocSMGS2015StartUpCreators.h"
#include "platform/di/Container.h"

namespace {

void RegisterSMGS()
{
    // The recognise setup is taken from the service locator, so it has to be registered before
    // this unit.
    IPtr<IDocumentRecognizeSetup> setup = ServiceLocator::GetService<IDocumentRecognizeSetup>();
    setup->RegisterConverter(IPtr<IDocumentRecognizeConverter>(new TRvDocSMGS2015RecognizeItem));
    setup->RegisterConverter(IPtr<IDocumentRecognizeConverter>(new TRvDocSMGS2015AnnexRecognizeItem));
    RvKatalogPrefiksy(TRvDocRodzina::SMGS);
}

}  // namespace

TRvAppFormRegisters RegisterRvDocSMGSFactories(TParametryProgramu* AParametry)
{
    // A repeated call returns an empty list and registers nothing twice.
    if (!RvKatalogPierwszyRaz("SMGS"))
        return {};
    RegisterSMGS();
    TRvAppFormRegisters r;
    r.push_back(RvKatalogKreator(new TRvAppFormKreatorListSMGS2015, "SMGS2015"));
    r.push_back(RvKatalogKreator(new TRvAppFormKreatorListSMGS2015Zalacznik, "SMGS2015_Zal"));
    r.push_back(RvKatalogKreator(new TRvAppFormKreatorListSMGS2015ZalacznikUTI, "SMGS2015_ZalUTI"));
    TContainer& c = GlobalContainer();
    // Captures the pointer, not the parameters: they must live as long as the container may call
    // this factory.
    c.RegisterFactory<IRvAppSMGS2015ConverterConfigCreator>([AParametry] {
        return IPtr<IRvAppSMGS2015ConverterConfigCreator>(new TRvAppSMGS2015ConfigConverterFactory(AParametry));
    });
    // the 2015 windows on files open the old forms' files converted
    c.RegisterFactory<IDocumentStoreOperationFactory>(
        [] { return IPtr<IDocumentStoreOperationFactory>(new TRvSMGS2015StoreOperationFactory); },
        RvDocumentFileOperationFactoryName(QStringLiteral("SMGS2015")));
    // Found by name, like the one above. The form SMGS2015_ZalUTI gets no store operations of its
    // own here.
    c.RegisterFactory<IDocumentStoreOperationFactory>(
        [] { return IPtr<IDocumentStoreOperationFactory>(new TRvSMGS2015AnnexStoreOperationFactory); },
        RvDocumentFileOperationFactoryName(QStringLiteral("SMGS2015_Zal")));
    RvKatalogNotatniki(TRvDocRodzina::SMGS);
    return r;
}
