#include "editor/app/uRvAppFabryki.h"

#include "editor/app/uRvAppCommandLineParams.h"
#include "editor/app/uRvAppFormularzeFabryka.h"
#include "editor/app/uRvDocumentNotepadEditShow.h"
#include "editor/app/uRvAppOpenDocuments.h"
#include "editor/app/uRvAppProcesyUslugi.h"
#include "editor/app/uRvDocumentFileLoad.h"
#include "editor/app/uRvExceptionControler.h"
#include "editor/app/uRvKeyboardController.h"
#include "editor/app/uRvLangDialog.h"
#include "editor/app/uRvProgressViews.h"
#include "editor/model/HbDataSetsFactory.h"
#include "editor/model/HbRESTServerFactory.h"
#include "editor/model/uRvDocumentsList.h"
#include "editor/processes/uRvDocDyspozycja.h"
#include "editor/processes/uRvOpcjeObj.h"
#include "framework/data/HbADDataSetCreators.h"
#include "platform/di/Container.h"

void RegisterRvAppFabryki(const QStringList& args)
{
    TContainer& c = GlobalContainer();
    c.RegisterFactory<IRvAppDokumentyInfo>([] { return CreateRvAppDokumentyInfo(RvDokumentyInfo()); });
    c.RegisterFactory<IRvAppDocIdToValue>(
         [] { return IPtr<IRvAppDocIdToValue>(new TRvAppDocIdToValue(QStringLiteral("Rv"))); },
         QStringLiteral("RV_DOCUMENT_USB_FILENAME_PREFIX"))
        .AsSingleton();
    c.RegisterType<IRvAppFormularzeFabryka, TRvAppFormularzeFabryka>().AsSingleton();
    // Data sets and dictionaries defined in the repository.
    RegisterHbDataSetsFactoryService();
    RegisterHbDataSetDictionariesService();
    c.RegisterType<IRvAppDocumentNotepadEditShowProcessFactory, TRvDocumentNotepadEditShowProcessFactory>();
    c.RegisterType<IProgressView, TRvProgress>();
    c.RegisterType<IProgressNull, TRvProgressNull>();
    c.RegisterType<IRvAppOpenDocuments, TRvAppOpenDocuments>().AsSingleton();
    c.RegisterType<IRvAppKeyControler, TRvKeyControler>();
    c.RegisterType<IRvAppKeyboardController, TRvKeyboardController>().AsSingleton();
    RegisterRvAppProcesyUslugi();
    // the REST server pieces only resolve: nothing here asks for a server
    RegisterHbRESTServerServices();
    // One profile object answers for both interfaces.
    c.RegisterType<IRvAppParametryPliki, TRvAppParametryPliki>().AsSingleton();
    c.RegisterFactory<ICommonParametryPliki>(
        [] { return IPtr<ICommonParametryPliki>(GlobalContainer().Resolve<IRvAppParametryPliki>()); });
    c.RegisterType<IRvAppDocEditor, TRvAppDocEditor>();
    // Released with the container at the end of the run, which removes the folder.
    c.RegisterType<IRvAppSessionTempDir, TRvAppSessionTempDir>().AsSingleton();
    c.RegisterFactory<IRvAppCommandLineParams>(
         [args] { return IPtr<IRvAppCommandLineParams>(new TRvAppCommandLineParams(args)); })
        .AsSingleton();
    c.RegisterType<IRvAppUILanguage, TRvAppUILanguage>().AsSingleton();
    // the folder options the user sets in the folders dialog
    RegisterRvOpcjeSciezki();
    // the keyboard languages of the repository, a copy per request
    c.RegisterFactory<IRvAppLanguagesInfo>([] { return RvJezykiKlawiatury(); });
    c.RegisterType<IDyspozycjaGenerowanieOpcje, TRvDokDyspozycjaGenerowanieOpcje>();
    THbFDDefaultMemoryDataSetCreator::Register(c);
    c.RegisterType<IDocumentFileLoadProcess, TRvDocumentFileLoadProcess>();
    c.RegisterType<tv::ITvExceptionControler, TRvExceptionControler>(QStringLiteral("RV_EXCEPTION_CONTROLER"))
        .AsSingleton();
    // The decorator over the controller registered last by name.
    c.RegisterFactory<tv::ITvExceptionControler>([] {
        IPtr<tv::ITvExceptionControler> standard =
            GlobalContainer().Resolve<tv::ITvExceptionControler>(QStringLiteral("RV_EXCEPTION_CONTROLER"));
        return IPtr<tv::ITvExceptionControler>(new TRvAppExceptionControler(standard));
    });

    ServiceLocator::GetService<IRvAppFormularzeFabryka>()->RegisterCreator(
        QString(), IPtr<IRvAppFormularzKreator>(new TRvAppDomyslnyKreator));
}
