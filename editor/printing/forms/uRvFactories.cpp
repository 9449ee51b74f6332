#include "editor/printing/forms/uRvFactories.h"

#include "editor/app/files/uRvDocELPRegister.h"
#include "editor/app/pressdeck/uQDDocumentsObjects.h"
#include "editor/model/uRvDocOperations.h"
#include "editor/model/uRvDocumentDbfData.h"
#include "editor/printing/forms/uRvDocCIM2006.h"
#include "editor/printing/forms/uRvDocKatalog.h"
#include "framework/uMailSenderMapi.h"
#include "platform/di/Container.h"

QString RvMsgMapiNotFound()
{
    return QStringLiteral("W systemie nie znaleziono modułu obsługującego interfejs MAPI.");
}

namespace {

// The carrier e-documents' formats, at their place in the order: the
// departure formats over one recogniser, the arrival ones over another.
void FormatyELP(IDocumentRecognizeSetup& ASetup)
{
    RegisterRvDocELPRecognizers(ASetup);
    // any other e-note the print program opens is handed over to it
    ASetup.RegisterRecognizer(CreateQDDocumentRecognizeFormatELP());
}

void Rozpoznawanie(const TParametryProgramu* AParametry)
{
    TContainer& c = GlobalContainer();
    IPtr<TDocumentRecognizeSetup> setup(new TDocumentRecognizeSetup);
    c.RegisterInstance<IDocumentRecognizeSetup>(IPtr<IDocumentRecognizeSetup>(setup.get()));
    c.RegisterInstance<IDocumentRecognize>(IPtr<IDocumentRecognize>(setup.get()));
    setup->RegisterRecognizer(IPtr<IDocumentRecognizeFormat>(new TDocumentRecognizeFormatSht));
    FormatyELP(*setup);
    setup->RegisterRecognizer(IPtr<IDocumentRecognizeFormat>(new TDocumentRecognizeFormatDbf(
        IPtr<TDocTypeRecognizerDbf>(new TDocTypeRecognizerDbf(AParametry)),
        c.Resolve<IRvDocumentFormatLoaderFactory>(IID_RV_DOKUMENTY_ODCZYT_DANYCH_DBF_FABRYKA))));
}

}  // namespace

void registerEditorServices(const TParametryProgramu* AParametry)
{
    if (!RvKatalogPierwszyRaz("RvFactories"))
        return;
    TContainer& c = GlobalContainer();
    c.RegisterType<IRvDocumentFormatLoaderFactory, TRvDocumentDbfDataLoaderFactory>(
        IID_RV_DOKUMENTY_ODCZYT_DANYCH_DBF_FABRYKA);
    // the dBase readers of the ids that have one (SMGS's comes with the SMGS
    // options, registered before)
    RegisterRvLegacyDbfReaders(AParametry);
    // the carrier e-documents' six formats with their factories, the six
    // stream converters with theirs
    RegisterRvDocELPTypes();
    c.RegisterFactory<IQDSendMail>([] { return IPtr<IQDSendMail>(new TQDMailSenderMapi(RvMsgMapiNotFound())); },
                                   QStringLiteral("MAPI"));
    Rozpoznawanie(AParametry);
}
