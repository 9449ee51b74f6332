/*
 * Turns the stream of a file into report documents and appends them to a list the caller supplies.
 * A caller sets the list, type and name on a loader and then calls Execute, since the type decides
 * which module is created. The loaders nest: TR7Loader hands its list to the loader it wraps,
 * while the attachment decorator collects in a private list and passes the result on after both
 * its steps succeed. At the bottom TDocumentLoader creates the module, and LoadStream gives it a
 * data container and runs the import filter. The registration at the end assembles this chain in
 * the container.
 */
#include "printprog/shell/uQDDocumentLoaders.h"

#include "documents/contract/udmSlowniki.h"
#include "documents/import/uPlikiObsluga.h"
#include "platform/di/Container.h"
#include "platform/rtl/Guard.h"
#include "printprog/reports/uBaseRptFR.h"
#include "printprog/shell/uDataSetCreator.h"

namespace {

// Each of these ids is used as the type given to the instance creator, as the kind of the new
// document and as the key of its display name, so the three lookups must agree on the spelling.
const QString KindAttachments = QStringLiteral("ltDokumZalacz");
const QString KindBrakeTestCard = QStringLiteral("ltR7KPH");

// Frees a module the loader made unless the loading went through.
class TModuleGuard {
public:
    explicit TModuleGuard(TComponent* AModule) : FModule(AModule) {}
    // Runs on every way out of the scope, an early return included; after Release the pointer is
    // null and the delete does nothing.
    ~TModuleGuard() { delete FModule; }
    TModuleGuard(const TModuleGuard&) = delete;
    TModuleGuard& operator=(const TModuleGuard&) = delete;
    // To be called only after the document is in a list, so that a failing append still frees the
    // module.
    void Release() { FModule = nullptr; }

private:
    TComponent* FModule;
};

} // namespace

// Also serves as a plain precondition check: the decorator calls it before loading and ignores the
// result.
IDocumentList& TDocumentLoaderBase::Documents()
{
    Guard::CheckNotNull(bool(FDocuments), QStringLiteral("ADocuments"));
    return *FDocuments;
}

// ================================================================ TDocumentLoader

namespace {

// The %s is passed on unfilled, because LoadStream is not given a file name.
QString NoReaderText() { return QStringLiteral("Nie znaleziono interfejsu obsługującego odczyt danych pliku: %s"); }

} // namespace

TDocumentLoader::TDocumentLoader(const IPtr<IDocumentTypeMapper>& ADocTypeMapper,
                                 const IPtr<IDocumentInstanceCreator>& ADocumentCreator,
                                 const IPtr<IDocumentDataPreparator>& ADocumentDataPreparator)
    : FDocTypeMapper(ADocTypeMapper), FDocumentCreator(ADocumentCreator), FDocumentDataPreparator(ADocumentDataPreparator)
{
}

void TDocumentLoader::Execute(TStream& AStream, const QString& AFileName, const QString& AFilterClassName,
                              TComponent* AOwner)
{
    // Checked before anything is created, so a missing list leaves no module behind.
    IDocumentList& documents = Documents();
    TComponent* module = FDocumentCreator->Tworz(FDocumentType, AOwner);
    TModuleGuard guard(module);
    {
        // every reference is gone before the guard frees the module
        IPtr<IDocument> document = As<IDocument>(module);
        document->SetFileName(AFileName);
        document->SetKind(FDocumentType);
        document->SetDocumentName(FDocumentName);
        // a file this program has no reader for is told so first; then a kind
        // the installation has no template for, before its data is read (its
        // data sets may have no structure either)
        if (!AFilterClassName.isEmpty() && !ServiceLocator::TryGetService<IDocumentImportFilter>(AFilterClassName))
            throw EFileRecognizerError::ForFile(NoReaderText());
        // Only modules derived from TdmBaseRptFR are checked; any other goes straight on to
        // loading.
        if (auto* report = dynamic_cast<TdmBaseRptFR*>(module))
            report->CheckReportFile();
        // The module exists already, so its own class name selects the container; the other
        // overload has to ask the creator for it.
        LoadStream(document, AStream, module->ClassName(), AFilterClassName);
        // Appended last: until the stream has been read without an exception the caller's list is
        // untouched.
        documents.append(document);
    }
    guard.Release();
}

// Reloads a document that already exists: no module is made, nothing is appended and the list is
// not consulted, so it need not be set. On failure the document is not freed here.
void TDocumentLoader::Execute(const IPtr<IDocument>& ADocument, TStream& AStream, const QString& AFilterClassName,
                              TComponent*)
{
    Guard::CheckNotNull(bool(ADocument), QStringLiteral("ADocument"));
    LoadStream(ADocument, AStream, FDocumentCreator->KlasaDokumentu(ADocument->GetKind()), AFilterClassName);
}

void TDocumentLoader::LoadStream(const IPtr<IDocument>& ADocument, TStream& AStream, const QString& AClassName,
                                 const QString& AFilterClassName)
{
    // Containers are registered under module class names, not under document kinds.
    IPtr<IHbDataSetContainer> data = ServiceLocator::GetService<IHbDataSetContainer>(AClassName);
    ADocument->SetDataContainer(data);
    // Only the structure follows the mapped kind; the document keeps its own. A document of kind
    // "ltPMTWykaz" gets the columns of "ltLpAdd2002", yet GetKind still returns "ltPMTWykaz".
    const QString kind = FDocTypeMapper->Find(ADocument->GetKind());
    // The columns have to exist before the filter writes rows, hence this comes ahead of
    // everything concerning the filter.
    FDocumentDataPreparator->PrepareDataSetContainer(data, kind);
    // Without a filter the stream is never read and the document keeps its prepared container.
    if (AFilterClassName.isEmpty())
        return;
    // Looked up here as well, because the overload for an existing document arrives without the
    // earlier check.
    IPtr<IDocumentImportFilter> filter = ServiceLocator::TryGetService<IDocumentImportFilter>(AFilterClassName);
    if (!filter)  // a kind this program has no reader for; the file service names the file
        throw EFileRecognizerError::ForFile(NoReaderText());
    // The metadata preparator is optional. When there is one it must know the mapped kind before
    // the filter runs.
    if (IPtr<IDocumentImportFilterMetaDataPreparator> meta = filter->GetMetadataPreparator())
        meta->SetKind(kind);
    // The filter gets a plain pointer to the caller's stream, so the stream must live until
    // Execute returns. Stream, document and data are all set before that call.
    filter->SetData(&AStream);
    filter->SetDocument(ADocument);
    filter->SetDocumentData(data);
    filter->Execute();
}

// ================================================================ TDocumentLoaderAttachmentDecorator

TDocumentLoaderAttachmentDecorator::TDocumentLoaderAttachmentDecorator(
    const IPtr<IQDDocumentLoader>& ADecorated, const IPtr<IDocumentInstanceCreator>& ADocumentCreator,
    const IPtr<IDocumentDataPreparator>& ADocumentDataPreparator, const IPtr<IQDDokumentyInfo>& ADocumentsInfo)
    : FDecorated(ADecorated), FDocumentCreator(ADocumentCreator), FDocumentDataPreparator(ADocumentDataPreparator),
      FDocumentsInfo(ADocumentsInfo), FDocumentsLocal(std::make_shared<IDocumentList>())
{
    Guard::CheckNotNull(bool(FDecorated), QStringLiteral("ADecorated"));
    // The inner loader and this one share one list object from here on. It must therefore be
    // emptied in place and never replaced, or the inner loader would go on filling a list nobody
    // reads.
    FDecorated->SetDocuments(FDocumentsLocal);
}

// Passed on because the inner loader names and creates the module from its own fields.
// SetDocuments is not passed on: the caller's list stays with the decorator.
void TDocumentLoaderAttachmentDecorator::SetDocumentName(const QString& AValue)
{
    TDocumentLoaderBase::SetDocumentName(AValue);
    FDecorated->SetDocumentName(AValue);
}

void TDocumentLoaderAttachmentDecorator::SetDocumentType(const QString& AValue)
{
    TDocumentLoaderBase::SetDocumentType(AValue);
    FDecorated->SetDocumentType(AValue);
}

void TDocumentLoaderAttachmentDecorator::Execute(TStream& AStream, const QString& AFileName,
                                                 const QString& AFilterClassName, TComponent* AOwner)
{
    // Refuses a missing list before any work is done; MoveDocuments dereferences it without a
    // further check.
    Documents();
    try {
        FDecorated->Execute(AStream, AFileName, AFilterClassName, AOwner);
        AddAttachmentDocuments(AOwner);
    } catch (...) {
        // what was loaded stays with its owner; a later run starts afresh
        FDocumentsLocal->clear();
        throw;
    }
    // Reached only when both steps succeeded, so a file that fails halfway adds nothing to the
    // caller's list.
    MoveDocuments();
}

// TDocumentLoader appends nothing when it fills an existing document, so around it the private
// list stays empty here and the attachment step finds nothing to do. The caller's list is required
// all the same.
void TDocumentLoaderAttachmentDecorator::Execute(const IPtr<IDocument>& ADocument, TStream& AStream,
                                                 const QString& AFilterClassName, TComponent* AOwner)
{
    Documents();
    try {
        FDecorated->Execute(ADocument, AStream, AFilterClassName, AOwner);
        AddAttachmentDocuments(AOwner);
    } catch (...) {
        FDocumentsLocal->clear();
        throw;
    }
    MoveDocuments();
}

void TDocumentLoaderAttachmentDecorator::AddAttachmentDocuments(TComponent* AOwner)
{
    // A copy, because the loop appends to the original, and because the companions share the
    // attachment lists and would otherwise get companions themselves. With A carrying two files
    // and B none, the loop visits A and B and the list ends as A, B, companion of A.
    const IDocumentList loaded = *FDocumentsLocal;  // the documents present when this step began
    for (const IPtr<IDocument>& document : loaded) {
        IPtr<IDocumentDataAttachments> attachments = document->GetDocumentAttachments();
        if (!attachments || attachments->Count() < 1)
            continue;
        TComponent* module = FDocumentCreator->Tworz(KindAttachments, AOwner);
        // One guard for each companion: a failure at the second frees that module only, and the
        // first remains with AOwner.
        TModuleGuard guard(module);
        {
            IPtr<ILinkedDocument> linked = As<ILinkedDocument>(module);
            IPtr<IDocument> companion = As<IDocument>(module);
            linked->SetLinkedDocument(document);
            // A document that is already a master keeps its name; only a newly promoted one is
            // renamed.
            if (!document->GetDocumentMaster()) {
                document->SetDocumentMaster(true);
                document->SetDocumentName(QStringLiteral("List"));
            }
            companion->SetDocumentAttachments(attachments);
            companion->SetKind(KindAttachments);
            companion->SetDocumentName(FDocumentsInfo->Nazwa(KindAttachments));
            IPtr<IHbDataSetContainer> data = ServiceLocator::GetService<IHbDataSetContainer>(module->ClassName());
            companion->SetDataContainer(data);
            // The kind is given directly here, without asking the type mapper.
            FDocumentDataPreparator->PrepareDataSetContainer(data, KindAttachments);
            FDocumentsLocal->append(companion);
        }
        guard.Release();
    }
}

void TDocumentLoaderAttachmentDecorator::MoveDocuments()
{
    *FDocuments += *FDocumentsLocal;
    // Without this the next run of the same loader would move these documents a second time.
    FDocumentsLocal->clear();
}

// ================================================================ TR7Loader

TR7Loader::TR7Loader(const IPtr<IDocumentInstanceCreator>& ADocumentCreator,
                     const IPtr<IQDDokumentyInfo>& ADocumentsInfo, TQDOpcjeSource AOpcje)
    : FDocumentCreator(ADocumentCreator), FDocumentsInfo(ADocumentsInfo), FOpcje(std::move(AOpcje))
{
}

void TR7Loader::SetDefaultLoader(const IPtr<IQDDocumentLoader>& AValue)
{
    FDefaultLoader = AValue;
    // Brings the new loader up to date with a type and name set earlier. Null is accepted here,
    // but both Execute methods refuse to run without a default loader.
    if (FDefaultLoader) {
        FDefaultLoader->SetDocumentType(FDocumentType);
        FDefaultLoader->SetDocumentName(FDocumentName);
    }
}

void TR7Loader::SetDocumentName(const QString& AValue)
{
    TDocumentLoaderBase::SetDocumentName(AValue);
    if (FDefaultLoader)
        FDefaultLoader->SetDocumentName(AValue);
}

void TR7Loader::SetDocumentType(const QString& AValue)
{
    TDocumentLoaderBase::SetDocumentType(AValue);
    if (FDefaultLoader)
        FDefaultLoader->SetDocumentType(AValue);
}

// Asks for the options at each load, so a changed option counts from the next file. Both an empty
// function and a null object mean on.
bool TR7Loader::GenerujKarteProbyHamulca() const
{
    TObject* opcje = FOpcje ? FOpcje() : nullptr;
    // the option is on until the options say otherwise
    return !opcje || GetPropValue(opcje, QStringLiteral("R7GenerujKarteProbyHamulca")).ToBool();
}

void TR7Loader::Execute(TStream& AStream, const QString& AFileName, const QString& AFilterClassName,
                        TComponent* AOwner)
{
    IDocumentList& documents = Documents();
    Guard::CheckNotNull(bool(FDefaultLoader), QStringLiteral("FDefaultLoader"));
    // The list may already hold documents of other files. With 3 present, a wagon list with
    // attachments takes index 3 and its companion 4; the card is then linked to index 3 and lands
    // at 5.
    const qsizetype before = documents.size();
    // Handed over at each run, since setting this loader's list does not reach the default loader.
    FDefaultLoader->SetDocuments(FDocuments);
    FDefaultLoader->Execute(AStream, AFileName, AFilterClassName, AOwner);
    // Nothing new in the list means there is no document to link a card to.
    if (documents.size() <= before || !GenerujKarteProbyHamulca())
        return;
    // Held by its own reference, not by one into the list, as the append below may move the list's
    // storage.
    const IPtr<IDocument> first = documents.at(before);
    TComponent* module = FDocumentCreator->Tworz(KindBrakeTestCard, AOwner);
    TModuleGuard guard(module);
    {
        IPtr<ILinkedDocument> linked;
        // Tested before the first document is changed: if the module cannot be linked, the loaded
        // documents stay as they are, without a card.
        if (!Supports<ILinkedDocument>(module, &linked))
            return;  // the guard frees it
        IPtr<IDocument> card = As<IDocument>(module);
        linked->SetLinkedDocument(first);
        first->SetDocumentMaster(true);
        card->SetFileName(AFileName);
        card->SetKind(KindBrakeTestCard);
        card->SetDocumentName(FDocumentsInfo->Nazwa(KindBrakeTestCard));
        // the card prints the list's own data: shared, not copied
        card->SetDataContainer(first->GetDataContainer());
        // Comes after the link, kind and data container are set; no import filter runs for the
        // card.
        card->PrepareData();
        documents.append(card);
    }
    guard.Release();
}

void TR7Loader::Execute(const IPtr<IDocument>& ADocument, TStream& AStream, const QString& AFilterClassName,
                        TComponent* AOwner)
{
    Guard::CheckNotNull(bool(FDefaultLoader), QStringLiteral("FDefaultLoader"));
    FDefaultLoader->SetDocuments(FDocuments);
    FDefaultLoader->Execute(ADocument, AStream, AFilterClassName, AOwner);
}

// ================================================================ TQDDocumentTypeMapper

void TQDDocumentTypeMapper::Add(const QString& ADocumentId, const QString& AMappedId)
{
    // A second Add for the same kind, in whatever case, replaces the first. The mapped id is
    // stored as given.
    FDictionary.insert(ADocumentId.toLower(), AMappedId);
}

QString TQDDocumentTypeMapper::Find(const QString& ADocumentId)
{
    // One lookup, not a chain: the result is not mapped again. An unknown kind comes back exactly
    // as passed.
    return FDictionary.value(ADocumentId.toLower(), ADocumentId);
}

// ================================================================ links and preparators

void DocumentsPrepareLinks(const IDocumentListPtr& ADocuments, const QString& AMainName,
                           const QString& ACompanionName)
{
    Guard::CheckNotNull(bool(ADocuments), QStringLiteral("ADocuments"));
    // A single document keeps its name and is not made a master.
    if (ADocuments->size() <= 1)
        return;
    const IPtr<IDocument> first = ADocuments->first();
    first->SetDocumentName(AMainName);
    first->SetDocumentMaster(true);
    for (qsizetype i = 1; i < ADocuments->size(); ++i) {
        const IPtr<IDocument>& document = ADocuments->at(i);
        IPtr<ILinkedDocument> linked;
        // Documents linked by their loader keep their link and name. With a list, its brake-test
        // card and an unlinked third document, only the third is linked and renamed here.
        if (!Supports<ILinkedDocument>(document, &linked) || linked->IsLinked())
            continue;
        linked->SetLinkedDocument(first);
        document->SetDocumentName(ACompanionName);
    }
}

IPtr<IDocumentPreparator> TDocumentPreparatorSpringFactory::Produce(const QString& AKind)
{
    TContainer& c = GlobalContainer();
    // only a preparator's own name counts: loaders are registered under kinds too
    if (!AKind.isEmpty() && c.ServiceIds(IDocumentPreparator::IID).contains(AKind, Qt::CaseInsensitive))
        return c.Resolve<IDocumentPreparator>(AKind);
    // Resolves the unnamed registration, which below is the placeholder that does nothing.
    return c.Resolve<IDocumentPreparator>();
}

// ================================================================ registration

void RegisterDocumentLoadingTypes(const std::function<IPtr<IDocumentInstanceCreator>()>& ACreator,
                                  TQDOpcjeSource AOpcje)
{
    TContainer& c = GlobalContainer();
    c.RegisterFactory<IDocumentInstanceCreator>(ACreator).AsTransient();
    // Must be a singleton: the mapping added at the end has to be seen by every loader created
    // later.
    c.RegisterType<IDocumentTypeMapper, TQDDocumentTypeMapper>().AsSingleton();
    c.RegisterType<IQDDokumentyInfo, TQDDokumentyInfo>().AsSingleton();
    c.RegisterType<IQDDocumentIdToTypeAndFilter, TQDDocumentIdToTypeAndFilter>().AsSingleton();
    c.RegisterType<IDocumentDataPreparator, TDataSetCreator>().AsTransient();
    c.RegisterType<IDocumentPreparator, TDocumentPreparatorNullIntf>().AsTransient();
    c.RegisterType<IDocumentPreparatorFactory, TDocumentPreparatorSpringFactory>().AsTransient();
    // The services are resolved when a file service is requested, not now, so the recogniser may
    // be registered after this routine has run.
    c.RegisterFactory<IQDFileService>([] {
         return IPtr<IQDFileService>(new TRvFileService(ServiceLocator::GetService<IQDDokumentyInfo>(),
                                                        ServiceLocator::GetService<IQDDocRecognizerService>()));
     }).AsTransient();
    // The unnamed registration is the default loader. It is transient because a loader carries the
    // list, type and name of its current use.
    c.RegisterFactory<IQDDocumentLoader>([] {
         IPtr<IQDDocumentLoader> loader(new TDocumentLoader(ServiceLocator::GetService<IDocumentTypeMapper>(),
                                                            ServiceLocator::GetService<IDocumentInstanceCreator>(),
                                                            ServiceLocator::GetService<IDocumentDataPreparator>()));
         return IPtr<IQDDocumentLoader>(new TDocumentLoaderAttachmentDecorator(
             loader, ServiceLocator::GetService<IDocumentInstanceCreator>(),
             ServiceLocator::GetService<IDocumentDataPreparator>(), ServiceLocator::GetService<IQDDokumentyInfo>()));
     }).AsTransient();
    c.RegisterFactory<IQDDocumentLoader>(
         [AOpcje] {
             auto* r7 = new TR7Loader(ServiceLocator::GetService<IDocumentInstanceCreator>(),
                                      ServiceLocator::GetService<IQDDokumentyInfo>(), AOpcje);
             // Takes a reference before the next call, so the loader is released if resolving the
             // default one throws.
             IPtr<IQDDocumentLoader> result(r7);
             // Asks without a name and so gets the decorator around TDocumentLoader, not the
             // "ltR7" registration itself, which would recurse without end.
             r7->SetDefaultLoader(ServiceLocator::GetService<IQDDocumentLoader>());
             return result;
         },
         QStringLiteral("ltR7"))
        .AsTransient();
    // the only mapping the print program adds: annexes of the PMT list print as wagon lists
    ServiceLocator::GetService<IDocumentTypeMapper>()->Add(QStringLiteral("ltPMTWykaz"), QStringLiteral("ltLpAdd2002"));
}
