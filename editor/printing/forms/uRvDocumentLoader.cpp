/*
 * Loads a recognised stream into the target list, either directly or by way of a temporary list of
 * the old kind. Load compares the id found in the stream with the wanted one and calls Convert
 * only when they differ. Both routes use the same plain loader, which is pointed at a list just
 * before it runs.
 */
#include "editor/printing/forms/uRvDocumentLoader.h"

#include "editor/model/uRvDocumentStructFactory.h"
#include "editor/model/uRvDocumentsList.h"
#include "platform/di/Container.h"
#include "platform/rtl/Streams.h"

IPtr<IDocumentRecognize> TDocumentConvertLoaderAbstract::Recognizer()
{
    if (!FRecognizer)
        FRecognizer = ServiceLocator::GetService<IDocumentRecognize>();
    return FRecognizer;
}

void TDocumentConvertLoaderAbstract::Load()
{
    const int64_t start = FStream->Position();
    // the plain id, before any recognition converter renamed it
    const QString id = Recognizer()->FindDocId(*FStream);
    // Recognition may have moved the stream, and the plain loader has to start where the caller
    // left it.
    FStream->SetPosition(start);
    if (id == FDocumentId) {
        FLoader->SetDocumentData(DocumentData());
        FLoader->SetProgress(GetProgress());
        FLoader->Load();
        return;
    }
    Convert();
}

void TDocumentConvertLoader::Convert()
{
    std::unique_ptr<TAbstractDocumentsList> stare =
        ServiceLocator::GetService<IRvDocumentStructFactory>()->CreateStruct(FDocumentConvertedId);
    Loader()->SetProgress(GetProgress());
    Loader()->SetDocumentData(stare.get());
    try {
        Loader()->Load();
    } catch (...) {
        // The loader outlives stare, so its pointer is cleared on failure as well as on success.
        Loader()->SetDocumentData(nullptr);
        throw;
    }
    Loader()->SetDocumentData(nullptr);
    // The target is touched only after the whole old list has loaded, so a failed load adds no
    // documents.
    TAbstractDocumentsList* cel = DocumentData();
    for (int i = 0; i < stare->GetCount(); ++i) {
        IPtr<IDocumentDataSource> zrodlo(new TRvDocumentDataSource(stare->GetItems(i)));
        TRvDokDane* nowy = cel->AddNew();
        DocumentCopy()->Copy(zrodlo.get(), *nowy);
    }
}

IPtr<IDocumentLoadProcess> CreateConvertLoader(TDocumentRecognizeInfo* AInfo, IPtr<IDocumentLoadProcess> APlain,
                                               const QString& ADocumentId, const QString& AConvertedId,
                                               IPtr<IDocumentCopy> ACopy)
{
    IPtr<TDocumentConvertLoader> l(new TDocumentConvertLoader(AInfo->Stream()));
    l->SetLoader(std::move(APlain));
    l->SetDocumentId(ADocumentId);
    l->SetDocumentConvertedId(AConvertedId);
    l->SetDocumentCopy(std::move(ACopy));
    return IPtr<IDocumentLoadProcess>(l);
}
