/*
 * Decides by document id which files and new documents go to Pressdeck, and registers the services
 * that do it. Load gets each file's id from a recogniser, looks it up in the shared id set and
 * passes the matches through the hand-over process to the commands client. New e-notes reach the
 * same client through the form creator.
 */
#include "editor/app/pressdeck/uQDDocumentsObjects.h"

#include "editor/app/pressdeck/HbPressdeck.h"
#include "editor/app/uRvDocumentFileLoad.h"
#include "framework/HbExcept.h"
#include "framework/uCommonIntf.h"
#include "platform/di/Container.h"
#include "platform/rtl/Streams.h"

TDocumentsFileLoadMoveToQDProcess::TDocumentsFileLoadMoveToQDProcess(IPtr<IDocumentRecognize> recognize,
                                                                     IPtr<IDocumentsIdMoveToQD> moveToQD,
                                                                     IPtr<IDocumentsFileLoadInQDProcess> loadProcess)
    : FDocumentRecognize(std::move(recognize)), FDocumentsMoveToQD(std::move(moveToQD)),
      FDocumentsLoadProcess(std::move(loadProcess))
{
}

void TDocumentsFileLoadMoveToQDProcess::Load(QStringList& fileNames)
{
    if (!FDocumentRecognize)
        return;
    QStringList doQD;
    // Backwards, because removeAt shifts only the names after i, which are already examined. With
    // a, b, c where a and c match, c is taken first and then a: doQD holds c, a and the list keeps
    // b.
    for (qsizetype i = fileNames.size() - 1; i >= 0; --i) {
        const QString name = fileNames.at(i);
        std::unique_ptr<TFileStream> stream;
        try {
            stream = std::make_unique<TFileStream>(name, fmOpenRead | fmShareDenyWrite);
        } catch (const Exception& e) {
            RaiseBladOdczytuPliku(e);
        }
        QString id;
        try {
            const TDocumentRecognizeInfos infos = FDocumentRecognize->Recognize(*stream);
            // Only the first info decides. With no infos the id stays empty and the file stays in
            // the list.
            if (!infos.empty())
                id = infos.front()->DokumentId();
        } catch (const EFileRecognizerError&) {
            // A refusal is a normal answer that leaves the file to the editor; other exceptions
            // end Load.
            continue;
        }
        if (!id.isEmpty() && FDocumentsMoveToQD->MoveToQD(id)) {
            doQD << name;
            fileNames.removeAt(i);
        }
    }
    // Runs after the loop, when the streams opened above are released, so Pressdeck does not meet
    // the editor's share lock.
    if (!doQD.isEmpty())
        FDocumentsLoadProcess->Execute(doQD);
}

namespace {

// An electronic consignment note among the formats of the program's own
// recogniser: only its kind (the print program reads the file).
class TDocumentRecognizeFormatELP : public TInterfacedObject, public virtual IDocumentRecognizeFormat {
    HB_CLASS(TDocumentRecognizeFormatELP, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    bool Recognize(TStream& stream, TDocumentRecognizeInfos& documents) override
    {
        // an earlier format may have read the stream
        stream.Seek(0, soBeginning);
        QString id;
        // An empty id counts as not recognised, and documents is left untouched.
        if (!FRecognizer->Recognize(stream, id) || id.isEmpty())
            return false;
        documents.push_back(std::make_unique<TDocumentRecognizeInfo>(id, &stream, false, nullptr, false));
        return true;
    }

private:
    IPtr<IHbDocTypeRecognizer> FRecognizer{new TDocTypeRecognizerELP};
};

}  // namespace

TQDDocTypeRecognize::TQDDocTypeRecognize()
{
    FRecognizers << IPtr<IHbDocTypeRecognizer>(new TDocTypeRecognizerSHT)
                 << IPtr<IHbDocTypeRecognizer>(new TDocTypeRecognizerELP);
}

QString TQDDocTypeRecognize::FindDocId(TStream& stream)
{
    QString id;
    for (const IPtr<IHbDocTypeRecognizer>& r : FRecognizers) {
        // The recogniser before this one may have moved the position, so each starts from the
        // beginning.
        stream.Seek(0, soBeginning);
        // Accepting ends the search even with an empty id, which Recognize then treats as
        // unsupported. Text left in id by a recogniser that refuses is not returned.
        if (r->Recognize(stream, id))
            return id;
    }
    return QString();
}

QString TQDDocTypeRecognize::FindDocId(const QString& fileName)
{
    TFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
    return FindDocId(stream);
}

TDocumentRecognizeInfos TQDDocTypeRecognize::Recognize(TStream& stream)
{
    const QString id = FindDocId(stream);
    // FindDocId reports unknown content as an empty id; here it becomes the exception that Load
    // catches to keep the file.
    if (id.isEmpty())
        throw EFileRecognizerError(QStringLiteral("Nieobsługiwany typ plików: %s"));
    TDocumentRecognizeInfos infos;
    infos.push_back(std::make_unique<TDocumentRecognizeInfo>(id, &stream, false, nullptr, false));
    return infos;
}

tv::TWindow* TRvAppELPFormKreator::CreateDoc(const QString& dokumentId, int formKind)
{
    (void)formKind;
    FPressdeckClient->DocumentNew(dokumentId);
    return nullptr;
}

void TRvAppELPFormKreator::Register(const QString& dokumentId)
{
    ServiceLocator::GetService<IRvAppFormularzeFabryka>()->RegisterCreator(
        dokumentId, IPtr<IRvAppFormularzKreator>(GlobalContainer().Resolve<IRvAppFormularzKreator>(
                        QStringLiteral("RV_ELP_FORM_KREATOR"))));
}

IPtr<IDocumentRecognizeFormat> CreateQDDocumentRecognizeFormatELP()
{
    return IPtr<IDocumentRecognizeFormat>(new TDocumentRecognizeFormatELP);
}

void RegisterQDDocumentsObjects()
{
    TContainer& c = GlobalContainer();
    // The plain client is registered by name and the decorator without one. Ordinary lookups so
    // get the decorator, whose factory can fetch the plain client without resolving itself.
    c.RegisterType<IQDCommandsClient, TQDCommandsClient>(QStringLiteral("QD_COMMANDS_CLIENT"));
    c.RegisterFactory<IQDCommandsClient>([] {
        return IPtr<IQDCommandsClient>(new TQDCommandsClientHostDecorator(
            GlobalContainer().Resolve<IQDCommandsClient>(QStringLiteral("QD_COMMANDS_CLIENT")),
            ServiceLocator::GetService<IPressdeck>()));
    });
    // Must be a single object: the ids added at the end of this function have to be seen by each
    // move process made later.
    c.RegisterType<IDocumentsIdMoveToQD, TDocumentsIdMoveToQD>().AsSingleton();
    c.RegisterFactory<IDocumentsFileLoadInQDProcess>([] {
        return IPtr<IDocumentsFileLoadInQDProcess>(
            new TRVDocumentsFileLoadInQDProcess(ServiceLocator::GetService<IQDCommandsClient>()));
    });
    c.RegisterType<IDocumentRecognize, TQDDocTypeRecognize>(QStringLiteral("QD_DOCUMENT_RECOGNIZE"));
    // The recogniser is looked up when the process is made, so one registered after this function
    // still counts.
    c.RegisterFactory<IDocumentsFileLoadMoveToQDProcess>([] {
        // The program's own recogniser when it has one.
        IPtr<IDocumentRecognize> recognize = ServiceLocator::TryGetService<IDocumentRecognize>();
        if (!recognize)
            recognize = GlobalContainer().Resolve<IDocumentRecognize>(QStringLiteral("QD_DOCUMENT_RECOGNIZE"));
        return IPtr<IDocumentsFileLoadMoveToQDProcess>(new TDocumentsFileLoadMoveToQDProcess(
            recognize, ServiceLocator::GetService<IDocumentsIdMoveToQD>(),
            ServiceLocator::GetService<IDocumentsFileLoadInQDProcess>()));
    });
    c.RegisterFactory<IRvAppFormularzKreator>(
        [] {
            return IPtr<IRvAppFormularzKreator>(
                new TRvAppELPFormKreator(ServiceLocator::GetService<IQDCommandsClient>()));
        },
        QStringLiteral("RV_ELP_FORM_KREATOR"));

    // Register resolves a creator at once, and that needs the commands client and through it
    // IPressdeck, so IPressdeck must be registered by now.
    if (c.HasService<IRvAppFormularzeFabryka>())
        for (const char* id : {"ltELPDocCountry", "ltELPDocCIM"})
            TRvAppELPFormKreator::Register(QString::fromLatin1(id));
    IPtr<IDocumentsIdMoveToQD> ids = ServiceLocator::GetService<IDocumentsIdMoveToQD>();
    // Ids are compared whole apart from letter case, so the forms with and without "lt" need their
    // own entries.
    for (const char* id : {"ltELPDocCountry", "ELPDocCountry", "ltELPDocCIM", "ELPDocCIM"})
        ids->Add(QString::fromLatin1(id));
}
