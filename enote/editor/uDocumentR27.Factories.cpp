/*
 * Makes the R27 notice a document kind the program can create, edit, preview and generate. One
 * registration routine registers the model types first, then gives the global container factories
 * for the data, the edit view-model, two loaders and the generation, and last enters the kind in
 * the document registries. The factories look up their services only when something is asked of
 * them. The preview loader turns a stored notice into print data in memory and passes that to the
 * file service.
 */
#include "enote/editor/uDocumentR27.Factories.h"

#include "documents/edit/uDocumentEdit.Transfer.h"
#include "enote/editor/uDocumentR27.Generate.h"
#include "enote/editor/uDocumentR27VM.Objects.h"
#include "platform/di/Container.h"
#include "platform/rtl/Guard.h"

void TDocumentR27LoaderSHTPreview::Execute(TStream& AStream, const QString& AFileName, const QString&, TComponent* AOwner)
{
    Guard::CheckNotNull(bool(FDocuments), QStringLiteral("ADocuments"));
    Guard::CheckNotNull(bool(FFileService), QStringLiteral("AFileService"));
    TDocumentEditDataList notices(true);
    TELPDocumentsStorage::Load(notices, AStream);
    // The whole file is checked before the export, so a single document of another kind refuses it
    // before any print data is made.
    for (TDocumentEditData* d : notices)
        if (!dynamic_cast<TDocumentR27Data*>(d))
            throw HbException(QStringLiteral("Plik ") + AFileName + QStringLiteral(" nie zawiera zawiadomienia R27."));
    TMemoryStream print;
    TDocumentDataToSHTExportProcess(SDocumentR27PrintFileId).Execute(notices, print);
    // The export leaves the position behind the data it wrote, and reading starts from the current
    // position, so the stream goes back to its start first.
    print.SetPosition(0);
    IDocumentListPtr loaded = FFileService->FileLoad(print, omPreview, AFileName, AOwner);
    if (loaded)
        FDocuments->append(*loaded);
}

void RegisterDocumentR27Factories()
{
    // the generation options are bound by name in the wizard
    RegisterDocumentEditModelTypes();
    RegisterDocumentR27ModelTypes();
    TContainer& c = GlobalContainer();
    // 1. the data factory
    c.RegisterFactory<IDocumentEditDataFactory>(
        [] {
            return IPtr<IDocumentEditDataFactory>(
                new TDocumentR27DataFactory(ServiceLocator::TryGetService<IQDDocumentDefaultDataFileNames>()));
        },
        SDocumentR27DataFactoryName);
    // 2. the edit view-model, a new one per window
    c.RegisterFactory<IDocumentR27EditVM>([] {
        TContainer& g = GlobalContainer();
        return IPtr<IDocumentR27EditVM>(new TDocumentR27EditViewModel(
            g.TryResolve<IHbRvDataSectionsFactory>(), [] { return GlobalContainer().TryResolve<IDocumentCopyItemsDownProcess>(); },
            g.Resolve<IDocumentEditDataFactory>(SDocumentR27DataFactoryName)));
    });
    // 3. the loaders: the editor window for editing, the print of "R27v2" for preview
    c.RegisterFactory<IQDDocumentLoader>(
        [] {
            return IPtr<IQDDocumentLoader>(
                new TELPDocumentLoaderSHT(ServiceLocator::GetService<IDocumentWorkBookFactoriesRepo>()));
        },
        FileOpenModeDocumentId(SDocumentR27DocumentId, omEdit));
    // The preview loader goes under the bare document id, while the editing one above has the open
    // mode worked into its name; the two names keep them apart.
    c.RegisterFactory<IQDDocumentLoader>(
        [] { return IPtr<IQDDocumentLoader>(new TDocumentR27LoaderSHTPreview(ServiceLocator::GetService<IQDFileService>())); },
        SDocumentR27DocumentId);
    // 4. the generation and its main process
    c.RegisterFactory<IDocumentGenerateR27VM>([] {
        return IPtr<IDocumentGenerateR27VM>(
            new TDocumentGenerateR27VM([] { return ServiceLocator::TryGetService<IQDOpenFileNameProcess>(); }));
    });
    c.RegisterFactory<IDocumentGenerateR27MainProcess>([] {
        TContainer& g = GlobalContainer();
        // Some services may be missing: without views information no open window is found by file,
        // without the document names the id serves in the caption, but without the window
        // factories NewWindow throws.
        IPtr<IDocumentR27GeneratorProcess> generator(new TDocumentR27Generator(
            IPtr<IDocumentR27GeneratorWindows>(new TDocumentR27GeneratorWindows(
                g.TryResolve<IQDDocumentViewsInfo>(), g.TryResolve<IDocumentWorkBookFactoriesRepo>())),
            g.TryResolve<IQDDokumentyInfo>()));
        return IPtr<IDocumentGenerateR27MainProcess>(
            new TDocumentGenerateR27Process(generator, g.Resolve<IDocumentR27GeneratorViewProcess>()));
    });
    // 6. the stored class, the editable kind (the window factory: the windows library)
    if (IPtr<IDocumentsDataRegistry> classes = ServiceLocator::TryGetService<IDocumentsDataRegistry>())
        classes->Add(TDocumentR27Data::StaticClass());
    if (IPtr<IDocumentsEditableRegistry> editable = ServiceLocator::TryGetService<IDocumentsEditableRegistry>())
        editable->Add(SDocumentR27DocumentId);
}
