// The document loaders over the shipped dictionaries and import filters,
// with stand-in report modules: the default loader and its attachment
// decorator, the R7 loader's brake-test card, the type mapper, the links
// between a file's documents and the preparator factory.

#include "LoaderFixtures.h"
#include "documents/contract/DictionaryFixtures.h"

#include "documents/contract/udmSlowniki.h"

namespace {

// Runs the loading registrations once, before the first test, so the tests in this program share
// one filled container and do not clear it.
class LoadingEnv : public ::testing::Environment {
public:
    void SetUp() override { RegisterLoadingForTests(); }
};
// The environment has to be added before the tests are started, which initialising a global
// achieves. GoogleTest takes ownership of the object; the pointer only gives the call a place to
// run.
const auto* const env = ::testing::AddGlobalTestEnvironment(new LoadingEnv);

// Prepares the loader as the container supplies it, decorator included. The caller keeps its own
// pointer to the list and reads the result from there, so the loader may be a temporary. The type
// must be known to the document dictionary, which supplies the name.
IPtr<IQDDocumentLoader> DefaultLoader(const QString& type, const IDocumentListPtr& list)
{
    IPtr<IQDDocumentLoader> loader = ServiceLocator::GetService<IQDDocumentLoader>();
    loader->SetDocuments(list);
    loader->SetDocumentType(type);
    loader->SetDocumentName(ServiceLocator::GetService<IQDDokumentyInfo>()->Nazwa(type));
    return loader;
}

// Builds a one-workbook file around ready-made sheet elements. The two-argument form of arg()
// fills both places in a single pass, so a "%1" inside the sheets would stay as it is. The sheets
// go in unescaped and must already be valid XML.
QByteArray Workbook(const QString& id, const QString& sheets)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><Skoroszyt Ilosc=\"1\" Id=\"%1\"><Dokumenty>%2"
                          "</Dokumenty></Skoroszyt>")
        .arg(id, sheets)
        .toUtf8();
}

// An import filter that fails, as a damaged file makes a real one fail.
class TFailingFilter : public TInterfacedObject, public virtual IDocumentImportFilter {
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    // The null result does not stop the load: the test gets the error from Execute, so a loader
    // must cope with a filter that has no metadata preparator.
    IPtr<IDocumentImportFilterMetaDataPreparator> GetMetadataPreparator() override { return nullptr; }
    void SetData(TStream*) override {}
    void SetDocument(const IPtr<IDocument>&) override {}
    void SetDocumentData(const IPtr<IHbDataSetContainer>&) override {}
    // Fails at the last step, when the module has already been created, so that the clean-up after
    // it is put to the test.
    void Execute() override { throw EReadError(QStringLiteral("uszkodzony plik")); }
};

TEST(DocumentLoader, AWorkbookWithAttachedFilesGivesItsDocumentThenOneLinkedAttachmentDocument)
{
    TComponent owner;
    auto list = std::make_shared<IDocumentList>();
    TMemoryStream stream(FixtureBytes(QStringLiteral("documents/workbook/lp.sht")));
    DefaultLoader(QStringLiteral("ltLp"), list)
        ->Execute(stream, QStringLiteral("/dane/lp.sht"), QStringLiteral("TImportFilterShtToDataSet"), &owner);

    // Stops the test here if the count is wrong, since at(1) below would otherwise go past the
    // end.
    ASSERT_EQ(list->size(), 2);
    const IPtr<IDocument> lp = list->at(0), companion = list->at(1);
    EXPECT_EQ(lp->GetKind(), QStringLiteral("ltLp"));
    EXPECT_EQ(lp->GetFileName(), QStringLiteral("/dane/lp.sht"));
    EXPECT_TRUE(lp->GetDocumentMaster());
    // Having a companion makes this document the master and renames it "List". Without attachments
    // the same type keeps the dictionary's longer name, as the next test shows.
    EXPECT_EQ(lp->GetDocumentName(), QStringLiteral("List"));
    TDataSet* dane = lp->GetDataContainer()->GetByName(QStringLiteral("Dane"));
    ASSERT_TRUE(dane->Active());
    EXPECT_EQ(dane->RecordCount(), 2);  // one record per sheet
    dane->First();
    EXPECT_EQ(dane->FieldByName(QStringLiteral("STACJA_NADA"))->AsString(), QStringLiteral("Poznań Górczyn"));
    EXPECT_EQ(dane->FieldByName(QStringLiteral("LIST_01____"))->AsString(), QStringLiteral("Nr 4711"));

    EXPECT_EQ(companion->GetKind(), QStringLiteral("ltDokumZalacz"));
    EXPECT_EQ(companion->GetDocumentName(), QStringLiteral("Dokumenty załączone"));
    EXPECT_FALSE(companion->GetDocumentMaster());
    // The link runs from the companion to the main document.
    EXPECT_EQ(ModuleOf(companion)->LinkedDocument(), lp);
    // it shows the main document's attachments, not a list of its own
    EXPECT_EQ(companion->GetDocumentAttachments(), lp->GetDocumentAttachments());
    EXPECT_FALSE(companion->DocumentAttachmentsOwn());
    EXPECT_EQ(lp->GetDocumentAttachments()->Count(), 2);
    EXPECT_EQ(lp->GetDocumentAttachments()->GetItems(0)->GetName(), QStringLiteral("Świadectwo jakości"));
    TDataSet* pages = companion->GetDataContainer()->GetByName(QStringLiteral("Dane"));
    EXPECT_TRUE(pages->Active());
    // The page data set already has its columns even though no import filter filled it.
    EXPECT_NE(pages->FindField(QStringLiteral("PlikStronaNazwa")), nullptr);
    // Both modules belong to the owner passed to Execute, which frees them; the list only refers
    // to them.
    EXPECT_EQ(owner.ComponentCount(), 2);
}

TEST(DocumentLoader, AWorkbookWithoutAttachmentsIsOneDocumentUnderTheLoadersName)
{
    TComponent owner;
    auto list = std::make_shared<IDocumentList>();
    TMemoryStream stream(Workbook(QStringLiteral("LP"), QStringLiteral("<Dokument STACJA_NADA=\"Kutno\"/>")));
    DefaultLoader(QStringLiteral("ltLp"), list)->Execute(stream, QStringLiteral("a.sht"),
                                                          QStringLiteral("TImportFilterShtToDataSet"), &owner);
    ASSERT_EQ(list->size(), 1);
    // With no companion there is nothing to lead, so the document is not marked as master and
    // keeps the name set through SetDocumentName.
    EXPECT_FALSE(list->at(0)->GetDocumentMaster());
    EXPECT_EQ(list->at(0)->GetDocumentName(), QStringLiteral("List przewozowy krajowy"));
    EXPECT_EQ(list->at(0)->GetDataContainer()->GetByName(QStringLiteral("Dane"))->FieldByName(QStringLiteral("STACJA_NADA"))->AsString(),
              QStringLiteral("Kutno"));
}

TEST(DocumentLoader, AFailedLoadLeavesNoDocumentAndFreesTheModule)
{
    // The filter is registered under the very name that is later passed to Execute, which is how
    // the loader finds it.
    GlobalContainer().RegisterType<IDocumentImportFilter, TFailingFilter>(QStringLiteral("TFailingFilter")).AsTransient();
    const struct {
        const char* type;
        const char* filter;
        // A null here means that some error is required but its wording is not checked.
        const char* error;
    } cases[] = {
        {"ltLp", "TFailingFilter", "EReadError: uszkodzony plik"},
        // a kind the program has no reader for; the file service puts the file's name for "%s"
        {"ltLp", "TNoSuchFilter", "EFileRecognizerError: Nie znaleziono interfejsu obsługującego odczyt danych pliku: %s"},
        {"ltR16Exp", "TImportFilterShtToDataSet", nullptr},  // its data set has no columns to fill
        {"ltBrak", "TImportFilterShtToDataSet",
         "Exception: Nie znaleziono informacji o klasie obsługującej dokument typu: ltBrak"},
    };
    for (const auto& c : cases) {
        // A fresh owner for each case, so a count above zero can only come from the load just
        // made.
        TComponent owner;
        auto list = std::make_shared<IDocumentList>();
        IPtr<IQDDocumentLoader> loader = ServiceLocator::GetService<IQDDocumentLoader>();
        loader->SetDocuments(list);
        loader->SetDocumentType(QString::fromUtf8(c.type));
        TMemoryStream stream(Workbook(QStringLiteral("LP"), QStringLiteral("<Dokument STACJA_NADA=\"x\"/>")));
        const QString error = MessageOf([&] {
            loader->Execute(stream, QStringLiteral("a.sht"), QString::fromUtf8(c.filter), &owner);
        });
        if (c.error)
            EXPECT_EQ(error, QString::fromUtf8(c.error)) << c.type << " " << c.filter;
        else
            EXPECT_FALSE(error.isEmpty()) << c.type << " " << c.filter;
        // Both sides of the clean-up are checked: no half-loaded document in the list, and no
        // module left with the owner.
        EXPECT_TRUE(list->isEmpty()) << c.type << " " << c.filter;
        EXPECT_EQ(owner.ComponentCount(), 0) << c.type << " " << c.filter;
    }
}

// ---------------------------------------------------------------- the plain loader with recording services

struct TLoadLog {
    QStringList kinds;              // kinds the data preparator was asked for
    QString filterKind;             // the filter's metadata kind
    IPtr<IHbDataSetContainer> filterData;
    IPtr<IDocument> filterDocument;
    // Kept only to compare addresses with the test's own stream; it is never read through.
    TStream* filterStream = nullptr;
    int filters = 0;
};
// The container creates the recording filter, so the log cannot be passed to its constructor and
// is reached through this pointer. A test must set it before Execute and clear it before its log
// goes out of scope.
TLoadLog* gLog = nullptr;

// Notes the kind it is asked for and leaves the container untouched, so the data sets found in it
// afterwards come from the document's module.
class TRecordingPreparator : public TInterfacedObject, public virtual IDocumentDataPreparator {
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    void CreateFieldsDef(TMemTable*, const QString&, const QString&) override {}
    void PrepareDataSetContainer(const IPtr<IHbDataSetContainer>&, const QString& AKind) override { gLog->kinds << AKind; }
};

// Keeps the kind in the log and not in itself, so the value can still be read once the filter and
// this object are gone.
class TRecordingMeta : public TInterfacedObject, public virtual IDocumentImportFilterMetaDataPreparator {
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    QString GetKind() override { return gLog->filterKind; }
    TDataSet* Prepare() override { return nullptr; }
    void SetKind(const QString& v) override { gLog->filterKind = v; }
};

// Notes what the loader hands over and counts the runs without reading the stream. After a load
// the log shows whether the document, container and stream were the right ones.
class TRecordingFilter : public TInterfacedObject, public virtual IDocumentImportFilter {
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    IPtr<IDocumentImportFilterMetaDataPreparator> GetMetadataPreparator() override { return FMeta; }
    void SetData(TStream* v) override { gLog->filterStream = v; }
    void SetDocument(const IPtr<IDocument>& v) override { gLog->filterDocument = v; }
    void SetDocumentData(const IPtr<IHbDataSetContainer>& v) override { gLog->filterData = v; }
    void Execute() override { ++gLog->filters; }

private:
    // One preparator for the life of the filter, so repeated requests return the same object.
    IPtr<IDocumentImportFilterMetaDataPreparator> FMeta{new TRecordingMeta};
};

// Separates two uses of a type. The document keeps "ltPMTWykaz", while the data preparator and the
// filter's metadata are told "ltLpAdd2002", the kind whose data layout is to be used.
TEST(DocumentLoader, AMappedKindShapesTheDataWhileTheDocumentKeepsItsOwn)
{
    GlobalContainer().RegisterType<IDocumentImportFilter, TRecordingFilter>(QStringLiteral("TRecordingFilter")).AsTransient();
    TLoadLog log;
    gLog = &log;
    // the module's owner outlives the loader and its list of documents
    TComponent owner;
    IPtr<IDocumentTypeMapper> mapper(new TQDDocumentTypeMapper);
    mapper->Add(QStringLiteral("ltPMTWykaz"), QStringLiteral("ltLpAdd2002"));
    // Built by hand and not taken from the container, to try the plain loader without its
    // decorator and with the recording preparator in place.
    IPtr<IQDDocumentLoader> loader(new TDocumentLoader(mapper, ServiceLocator::GetService<IDocumentInstanceCreator>(),
                                                       IPtr<IDocumentDataPreparator>(new TRecordingPreparator)));
    auto list = std::make_shared<IDocumentList>();
    loader->SetDocuments(list);
    loader->SetDocumentType(QStringLiteral("ltPMTWykaz"));
    loader->SetDocumentName(QStringLiteral("Wykaz"));
    TMemoryStream stream(QByteArray("dane"));
    loader->Execute(stream, QStringLiteral("pmt.sht"), QStringLiteral("TRecordingFilter"), &owner);

    ASSERT_EQ(list->size(), 1);
    const IPtr<IDocument> d = list->first();
    EXPECT_EQ(d->GetKind(), QStringLiteral("ltPMTWykaz"));
    EXPECT_EQ(d->GetDocumentName(), QStringLiteral("Wykaz"));
    // The list holds exactly one entry, so this also proves that the preparator was called once.
    EXPECT_EQ(log.kinds, QStringList{QStringLiteral("ltLpAdd2002")});
    EXPECT_EQ(log.filterKind, QStringLiteral("ltLpAdd2002"));
    EXPECT_EQ(log.filterDocument, d);
    EXPECT_EQ(log.filterData, d->GetDataContainer());
    EXPECT_EQ(log.filterStream, &stream);
    // the container of the module's class
    EXPECT_NE(d->GetDataContainer()->FindByName(QStringLiteral("Detail")), nullptr);

    // into an existing document: the class of its kind; without a filter only the container is made
    log = TLoadLog();
    // The container is taken away first, so finding one afterwards proves that this Execute made
    // it. Resetting the log just before also released the references it held to the document and
    // its container.
    d->SetDataContainer(nullptr);
    loader->Execute(d, stream, QString(), &owner);
    // An empty filter name means that no import is run, yet the data preparator is still asked for
    // the mapped kind.
    EXPECT_EQ(log.filters, 0);
    EXPECT_EQ(log.kinds, QStringList{QStringLiteral("ltLpAdd2002")});
    ASSERT_TRUE(d->GetDataContainer());
    EXPECT_NE(d->GetDataContainer()->FindByName(QStringLiteral("Master")), nullptr);
    // This form fills the document it is given and does not add it to the list a second time.
    EXPECT_EQ(list->size(), 1);
    // The log is a local of this test, so the pointer must not outlast it.
    gLog = nullptr;
}

// ---------------------------------------------------------------- the attachment decorator

// Appends the documents it is given, as a loader of several documents would.
class TListLoader : public TDocumentLoaderBase {
public:
    QList<IPtr<IDocument>> toLoad;
    QStringList calls;
    // The base class stores the value and the call is noted as well, so a test can check what was
    // passed on and in which order.
    void SetDocumentName(const QString& v) override { TDocumentLoaderBase::SetDocumentName(v); calls << "name " + v; }
    void SetDocumentType(const QString& v) override { TDocumentLoaderBase::SetDocumentType(v); calls << "type " + v; }
    // Appends to whichever list SetDocuments supplied. Neither form looks at its arguments, so the
    // result depends on toLoad alone.
    void Execute(TStream&, const QString&, const QString&, TComponent*) override { *FDocuments += toLoad; }
    void Execute(const IPtr<IDocument>&, TStream&, const QString&, TComponent*) override { *FDocuments += toLoad; }
};

// Three documents with 1, 0 and 2 attachments give two companions, for the first and the third.
// The companions themselves show attachments, so walking the list while it grows would go on
// making companions of companions.
TEST(AttachmentDecorator, CompanionsFollowTheDocumentsPresentWhenTheStepBegan)
{
    TComponent owner;
    IPtr<IDocumentInstanceCreator> creator = ServiceLocator::GetService<IDocumentInstanceCreator>();
    // Real modules from the program's creator, because the decorator needs their attachment lists
    // and links. Each belongs to owner.
    auto make = [&](int attachments, const QString& name) {
        IPtr<IDocument> d = As<IDocument>(creator->Tworz(QStringLiteral("ltLp"), &owner));
        d->SetDocumentName(name);
        for (int i = 0; i < attachments; ++i)
            d->GetDocumentAttachments()->Add(QStringLiteral("z%1").arg(i), QStringLiteral("z%1.pdf").arg(i), 0);
        return d;
    };
    const IPtr<IDocument> a = make(1, QStringLiteral("A")), b = make(0, QStringLiteral("B")), c = make(2, QStringLiteral("C"));
    c->SetDocumentMaster(true);  // a master already keeps its name
    // The plain pointer gives access to toLoad and calls; held owns the object and must live as
    // long as the pointer is used.
    auto* inner = new TListLoader;
    inner->toLoad = {a, b, c};
    IPtr<IQDDocumentLoader> held(inner);
    IPtr<IQDDocumentLoader> decorator(new TDocumentLoaderAttachmentDecorator(
        held, creator, ServiceLocator::GetService<IDocumentDataPreparator>(), ServiceLocator::GetService<IQDDokumentyInfo>()));
    auto list = std::make_shared<IDocumentList>();
    decorator->SetDocuments(list);
    decorator->SetDocumentType(QStringLiteral("ltLp"));
    decorator->SetDocumentName(QStringLiteral("Nazwa"));
    // the wrapped loader works on the decorator's own list
    EXPECT_NE(inner->GetDocuments(), list);
    // The type and the name set on the decorator reach the wrapped loader in the order in which
    // they were set.
    EXPECT_EQ(inner->calls, (QStringList{"type ltLp", "name Nazwa"}));

    TMemoryStream stream(QByteArray("x"));
    decorator->Execute(stream, QStringLiteral("f.sht"), QString(), &owner);
    // companions come after every loaded document; they carry attachments
    // themselves and still get none of their own
    ASSERT_EQ(list->size(), 5);
    EXPECT_EQ(list->mid(0, 3), (IDocumentList{a, b, c}));
    // The companions keep the order of their main documents: index 3 goes with the first document
    // and index 4 with the third.
    EXPECT_EQ(ModuleOf(list->at(3))->LinkedDocument(), a);
    EXPECT_EQ(ModuleOf(list->at(4))->LinkedDocument(), c);
    EXPECT_EQ(list->at(4)->GetDocumentAttachments()->Count(), 2);
    // Gaining a companion renames the first document to "List" and makes it master. The second has
    // no attachments and keeps both its name and its state.
    EXPECT_EQ(a->GetDocumentName(), QStringLiteral("List"));
    EXPECT_TRUE(a->GetDocumentMaster());
    EXPECT_EQ(b->GetDocumentName(), QStringLiteral("B"));
    EXPECT_FALSE(b->GetDocumentMaster());
    EXPECT_EQ(c->GetDocumentName(), QStringLiteral("C"));
    // The wrapped loader's list is emptied after the hand-over; otherwise the next Execute would
    // deliver the same documents again.
    EXPECT_TRUE(inner->GetDocuments()->isEmpty());

    // loading into an existing document works the same way
    inner->toLoad = {make(1, QStringLiteral("D"))};
    decorator->Execute(a, stream, QString(), &owner);
    // The five entries grow by the new document at index 5 and its companion at index 6. The
    // target document has an attachment too but gets no second companion.
    ASSERT_EQ(list->size(), 7);
    EXPECT_EQ(list->at(6)->GetKind(), QStringLiteral("ltDokumZalacz"));
}

// ---------------------------------------------------------------- R7

IPtr<IQDDocumentLoader> R7Loader(const IPtr<IDocumentInstanceCreator>& creator, TQDOpcjeSource opcje,
                                 const IDocumentListPtr& list, IPtr<IQDDocumentLoader> defaultLoader = nullptr)
{
    // The plain pointer is needed for SetDefaultLoader, which is called on the class itself. The
    // reference is taken on the next line, before anything else can release the object.
    auto* r7 = new TR7Loader(creator, ServiceLocator::GetService<IQDDokumentyInfo>(), std::move(opcje));
    IPtr<IQDDocumentLoader> held(r7);
    // The default loader is set first, so that the list, type and name given below reach it as
    // well.
    r7->SetDefaultLoader(defaultLoader ? defaultLoader : ServiceLocator::GetService<IQDDocumentLoader>());
    held->SetDocuments(list);
    held->SetDocumentType(QStringLiteral("ltR7"));
    held->SetDocumentName(QStringLiteral("Wykaz wagonów R7"));
    return held;
}

// The third case passes no options object and still expects the card, so only an option that is
// present and off suppresses it.
TEST(R7Loader, TheBrakeTestCardFollowsTheListAndSharesItsDataWhileTheOptionIsOn)
{
    RegisterTestOpcje();
    TTestOpcje opcje;
    const struct {
        const char* name;
        bool hasOptions;
        bool option;
        int documents;
    } cases[] = {{"on", true, true, 2}, {"off", true, false, 1}, {"no options object", false, false, 2}};
    for (const auto& c : cases) {
        opcje.R7GenerujKarteProbyHamulca = c.option;
        // Declared before the list, so it is destroyed after it: the list drops its references
        // while the modules still exist.
        TComponent owner;
        auto list = std::make_shared<IDocumentList>();
        TMemoryStream stream(FixtureBytes(QStringLiteral("printprog/shell/r7-wykaz.sht")));
        // The loader is a temporary that lives until the end of this statement; the results remain
        // in the list and with the owner.
        R7Loader(ServiceLocator::GetService<IDocumentInstanceCreator>(),
                 [&]() -> TObject* { return c.hasOptions ? &opcje : nullptr; }, list)
            ->Execute(stream, QStringLiteral("r7.sht"), QStringLiteral("TFiltrImportuWykazR7Sht"), &owner);
        ASSERT_EQ(list->size(), c.documents) << c.name;
        const IPtr<IDocument> wykaz = list->first();
        EXPECT_EQ(wykaz->GetKind(), QStringLiteral("ltR7")) << c.name;
        TDataSet* master = wykaz->GetDataContainer()->GetByName(QStringLiteral("Master"));
        EXPECT_EQ(master->FieldByName(QStringLiteral("NR_POCIAG__"))->AsString(), QStringLiteral("44120")) << c.name;
        // Without a card the list leads nothing and is not a master, and the checks below would
        // have no second document to look at.
        if (c.documents == 1) {
            EXPECT_FALSE(wykaz->GetDocumentMaster()) << c.name;
            continue;
        }
        const IPtr<IDocument> card = list->last();
        EXPECT_EQ(card->GetKind(), QStringLiteral("ltR7KPH")) << c.name;
        EXPECT_EQ(card->GetDocumentName(), QStringLiteral("Karta próby hamulca")) << c.name;
        EXPECT_EQ(card->GetFileName(), QStringLiteral("r7.sht")) << c.name;
        EXPECT_EQ(card->GetDataContainer(), wykaz->GetDataContainer()) << c.name;  // shared, not copied
        // The card is filled from shared data and not by a filter, so the loader itself must have
        // it prepare that data at least once.
        EXPECT_GE(ModuleOf(card)->PrepareDataCount(), 1) << c.name;
        EXPECT_EQ(ModuleOf(card)->LinkedDocument(), wykaz) << c.name;
        EXPECT_TRUE(wykaz->GetDocumentMaster()) << c.name;
        EXPECT_FALSE(card->GetDocumentMaster()) << c.name;
    }
}

// A report module that cannot be linked to another document.
class TUnlinkableModule : public TComponent, public virtual IDocument {
    HB_CLASS(TUnlinkableModule, TComponent)
public:
    explicit TUnlinkableModule(TComponent* AOwner = nullptr) : TComponent(AOwner) {}
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return QueryInterfaceOf(this, iid, obj); }
    // The constant -1 means that references are not counted: the object belongs to its owner, and
    // releasing the last reference does not free it.
    int32_t _AddRef() override { return -1; }
    int32_t _Release() override { return -1; }
    IPtr<IHbDataSetContainer> GetDataContainer() override { return nullptr; }
    IPtr<IDocumentDataAttachments> GetDocumentAttachments() override { return nullptr; }
    bool GetDocumentMaster() override { return false; }
    QString GetDocumentName() override { return QString(); }
    QString GetFileName() override { return QString(); }
    QString GetKind() override { return QString(); }
    QWidget* GetPreviewControl() override { return nullptr; }
    QString GetTitle() override { return QString(); }
    void SetDataContainer(const IPtr<IHbDataSetContainer>&) override {}
    void SetDocumentAttachments(const IPtr<IDocumentDataAttachments>&) override {}
    void SetDocumentMaster(bool) override {}
    void SetDocumentName(const QString&) override {}
    void SetFileName(const QString&) override {}
    void SetKind(const QString&) override {}
    void SetTemplateSymbol(const QString&) override {}
    void SetTitle(const QString&) override {}
    void AssignData(const IPtr<IDocument>&) override {}
    bool DocumentAttachmentsOwn() override { return true; }
    void ExportToFile(const QString&, const QString&, const QString&, QStringList&) override {}
    void ExportToPdfFile(const QString&) override {}
    void PrepareData() override {}
    void PrepareReport(bool, bool) override {}
    void Preview(bool) override {}
    void Print(bool, bool, int) override {}
};

TEST(R7Loader, ACardThatCannotBeLinkedIsFreedAndLoadingIntoADocumentIsPassedOn)
{
    ClassRegistrar<TUnlinkableModule>();
    TDictionaryFolder dir;
    // Only the card's type is listed. The R7 list itself is loaded by the container's default
    // loader, which does not use this small dictionary.
    dir.Write(QStringLiteral("DokumentyKlasy"),
              {QStringLiteral("Typ:ftString:30"), QStringLiteral("Opcje:ftString:250"), QStringLiteral("NazwaKlasy:ftString:60")},
              {{Variant("ltR7KPH"), Variant::Null(), Variant("TUnlinkableModule")}});
    TdmSlowniki dm(dir.Path());
    TComponent creatorOwner;
    auto* creator = new TdmDokumentyKreator(&creatorOwner, &dm);

    TComponent owner;
    auto list = std::make_shared<IDocumentList>();
    TMemoryStream stream(FixtureBytes(QStringLiteral("printprog/shell/r7-wykaz.sht")));
    IPtr<IQDDocumentLoader> r7 = R7Loader(IPtr<IDocumentInstanceCreator>(creator), nullptr, list);
    r7->Execute(stream, QStringLiteral("r7.sht"), QStringLiteral("TFiltrImportuWykazR7Sht"), &owner);
    // The R7 list survives although its card could not be linked. One document and one component
    // show that the card is neither listed nor left with the owner.
    EXPECT_EQ(list->size(), 1);
    EXPECT_EQ(owner.ComponentCount(), 1);

    auto* inner = new TListLoader;
    IPtr<IQDDocumentLoader> held(inner);
    IPtr<IQDDocumentLoader> passing = R7Loader(IPtr<IDocumentInstanceCreator>(creator), nullptr, list, held);
    // The empty pair comes from SetDefaultLoader, which passes on the values held at that moment;
    // the second pair is the real type and name set afterwards.
    EXPECT_EQ(inner->calls, (QStringList{"type ", "name ", "type ltR7", "name Wykaz wagonów R7"}));
    inner->toLoad = {list->first()};
    passing->Execute(list->first(), stream, QString(), &owner);
    EXPECT_EQ(list->size(), 2);  // what the default loader did, and no card
}

// ---------------------------------------------------------------- mapper, links, preparators

TEST(DocumentTypeMapper, KindsNeverAddedComeBackUnchangedAndKeysIgnoreCase)
{
    // A mapper created directly starts empty, unlike the one from the container, which is checked
    // at the end.
    TQDDocumentTypeMapper mapper;
    EXPECT_EQ(mapper.Find(QStringLiteral("ltPMTWykaz")), QStringLiteral("ltPMTWykaz"));
    mapper.Add(QStringLiteral("ltPMTWykaz"), QStringLiteral("ltLpAdd2002"));
    EXPECT_EQ(mapper.Find(QStringLiteral("LTPMTWYKAZ")), QStringLiteral("ltLpAdd2002"));
    EXPECT_EQ(mapper.Find(QStringLiteral("ltLp")), QStringLiteral("ltLp"));
    // the program's own mapping is there from the start
    EXPECT_EQ(ServiceLocator::GetService<IDocumentTypeMapper>()->Find(QStringLiteral("ltpmtwykaz")),
              QStringLiteral("ltLpAdd2002"));
}

TEST(DocumentsPrepareLinks, CompanionsNotLinkedYetAreLinkedToTheFirst)
{
    EXPECT_EQ(MessageOf([] { DocumentsPrepareLinks(nullptr, QStringLiteral("List"), QStringLiteral("Z")); }),
              QStringLiteral("EArgumentNilException: Argument \"ADocuments\" must not be nil"));

    TComponent owner;
    IPtr<IDocumentInstanceCreator> creator = ServiceLocator::GetService<IDocumentInstanceCreator>();
    auto make = [&](const QString& name) {
        IPtr<IDocument> d = As<IDocument>(creator->Tworz(QStringLiteral("ltLp"), &owner));
        d->SetDocumentName(name);
        return d;
    };
    auto single = std::make_shared<IDocumentList>(IDocumentList{make(QStringLiteral("jedyny"))});
    // A single document has nothing to link, so it is neither renamed nor marked as master.
    DocumentsPrepareLinks(single, QStringLiteral("List"), QStringLiteral("Załącznik do listu"));
    EXPECT_EQ(single->first()->GetDocumentName(), QStringLiteral("jedyny"));
    EXPECT_FALSE(single->first()->GetDocumentMaster());

    const IPtr<IDocument> elsewhere = make(QStringLiteral("inny"));
    const IPtr<IDocument> linkedBefore = make(QStringLiteral("już połączony"));
    // Linked beforehand to a document outside the list, to show that an existing link is kept and
    // not redirected to the first entry.
    ModuleOf(linkedBefore)->SetLinkedDocument(elsewhere);
    auto list = std::make_shared<IDocumentList>(
        IDocumentList{make(QStringLiteral("a")), linkedBefore, make(QStringLiteral("c"))});
    // The first entry becomes the master under the first name; the others get the second name and
    // a link to it, unless they were linked before. Here only the third one changes.
    DocumentsPrepareLinks(list, QStringLiteral("List"), QStringLiteral("Załącznik do listu"));
    EXPECT_EQ(list->at(0)->GetDocumentName(), QStringLiteral("List"));
    EXPECT_TRUE(list->at(0)->GetDocumentMaster());
    EXPECT_EQ(list->at(1)->GetDocumentName(), QStringLiteral("już połączony"));
    EXPECT_EQ(ModuleOf(list->at(1))->LinkedDocument(), elsewhere);
    EXPECT_EQ(list->at(2)->GetDocumentName(), QStringLiteral("Załącznik do listu"));
    EXPECT_EQ(ModuleOf(list->at(2))->LinkedDocument(), list->at(0));
}

// Does nothing when run. It only has to be a type of its own, so that dynamic_cast can tell which
// preparator the factory returned.
class TCountingPreparator : public TInterfacedObject, public virtual IDocumentPreparator {
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    void Execute(const IPtr<IDocument>&) override {}
};

TEST(DocumentPreparatorFactory, TheKindsOwnPreparatorElseThePlaceholder)
{
    // Registered under the document type as its name. The factory is then asked for it in
    // capitals, so the lookup has to ignore case.
    GlobalContainer().RegisterType<IDocumentPreparator, TCountingPreparator>(QStringLiteral("ltDokumZalacz")).AsTransient();
    // For a type without its own preparator, an empty one included, the factory returns a
    // placeholder object and not null, so callers can run the result without testing it.
    IPtr<IDocumentPreparatorFactory> factory = ServiceLocator::GetService<IDocumentPreparatorFactory>();
    EXPECT_NE(dynamic_cast<TCountingPreparator*>(factory->Produce(QStringLiteral("LTDOKUMZALACZ")).get()), nullptr);
    // "ltR7" names a loader, not a preparator
    for (const char* kind : {"ltLp", "ltR7", ""})
        EXPECT_NE(dynamic_cast<TDocumentPreparatorNullIntf*>(factory->Produce(QString::fromUtf8(kind)).get()), nullptr)
            << kind;
}

} // namespace
