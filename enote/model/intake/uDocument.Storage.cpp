/*
 * Reads and writes lists of notes as a Skoroszyt XML document, and opens such documents in a
 * window or for preview. Load asks the recogniser what the stream holds, finds the reader factory
 * under the resulting name and lets the reader fill the list; Save builds the text by hand around
 * what the serializer writes. Both directions pass through the DocumentsData container, so
 * RegisterDocumentStorageTypes has to run before either. The ELP loader imports a single note,
 * saves it as a workbook in memory and gives that to another loader, so both kinds of file share
 * one way in.
 */
#include "enote/model/intake/uDocument.Storage.h"

#include "documents/edit/uDocumentEdit.Model.h"
#include "documents/contract/uDocumentUIIntf.h"
#include "documents/workbook/uXmlSheetCorrectorIntf.h"
#include "enote/model/uELP.Model.h"
#include "enote/model/uELPCommon.Model.Intf.h"
#include "platform/di/Container.h"
#include "platform/rtl/Guard.h"

#include <QFileInfo>
#include <pugixml.hpp>
#include <memory>

namespace {

// ---------------------------------------------------------------- exact bytes

void AppendText(QString& out, const QString& text, bool attribute)
{
    // Goes by UTF-16 units: both halves of a surrogate pair reach the default branch and are
    // copied in order, so characters beyond the basic plane survive.
    for (QChar ch : text) {
        const char16_t c = ch.unicode();
        switch (c) {
        case u'&': out += QLatin1String("&amp;"); break;
        case u'<': out += QLatin1String("&lt;"); break;
        case u'>': out += attribute ? QStringLiteral(">") : QStringLiteral("&gt;"); break;
        case u'"': out += attribute ? QStringLiteral("&quot;") : QStringLiteral("\""); break;
        // An XML parser turns a bare carriage return into a line feed, so it is written as a
        // reference everywhere. Line feed and tab need that in attributes only, where a parser
        // would read them as spaces.
        case u'\r': out += QLatin1String("&#13;"); break;
        case u'\n': out += attribute ? QStringLiteral("&#10;") : QStringLiteral("\n"); break;
        case u'\t': out += attribute ? QStringLiteral("&#9;") : QStringLiteral("\t"); break;
        default:
            // characters XML 1.0 cannot hold are left out
            if (c < 0x20 || c == 0xFFFE || c == 0xFFFF)
                break;
            out += ch;
        }
    }
}

// An element as the workbook writes it: no indentation, attributes in
// document order, an element without content closed as "<Name/>". The walk
// keeps its own stack: a document's depth never becomes ours.
void AppendElement(QString& out, pugi::xml_node root)
{
    struct Frame {
        pugi::xml_node node;
        pugi::xml_node next;  // the child to visit next
    };
    // For an element a with an empty child b and then the text t: a is opened and pushed, b is
    // closed at once and not pushed, t is appended, and with no next child left a gets its end tag
    // and is popped.
    std::vector<Frame> stack;
    auto open = [&](pugi::xml_node e) {
        out += u'<';
        out += QString::fromUtf8(e.name());
        for (pugi::xml_attribute a = e.first_attribute(); a; a = a.next_attribute()) {
            out += u' ';
            out += QString::fromUtf8(a.name());
            out += QLatin1String("=\"");
            AppendText(out, QString::fromUtf8(a.value()), true);
            out += u'"';
        }
        // False tells the caller that the element is already closed and must not be pushed, or it
        // would get a second end tag.
        if (!e.first_child()) {
            out += QLatin1String("/>");
            return false;
        }
        out += u'>';
        return true;
    };
    if (open(root))
        stack.push_back({root, root.first_child()});
    while (!stack.empty()) {
        Frame& f = stack.back();
        if (!f.next) {
            out += QLatin1String("</");
            out += QString::fromUtf8(f.node.name());
            out += u'>';
            stack.pop_back();
            continue;
        }
        pugi::xml_node n = f.next;
        // Stored before the push below, which may move the frames in memory and leave f pointing
        // at nothing.
        f.next = n.next_sibling();
        // Nodes that are neither text nor element, such as comments, are not written. CDATA comes
        // out as ordinary escaped text.
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata)
            AppendText(out, QString::fromUtf8(n.value()), false);
        else if (n.type() == pugi::node_element && open(n))
            stack.push_back({n, n.first_child()});
    }
}

// The notes a failed read made, freed unless handed over.
struct TNotesHeld {
    QList<TObject*> Items;
    ~TNotesHeld() { qDeleteAll(Items); }
};

IPtr<IQDDocRecognizerService> RecognizerService()
{
    return ServiceLocator::GetService<IQDDocRecognizerService>();
}

} // namespace

// ================================================================ TDocumentsDataRegistry

void TDocumentsDataRegistry::Add(TClass AClass)
{
    // A null class is ignored, since RegisterClasses asks each entry for its name.
    if (AClass)
        FClasses.insert(AClass);
}

void TDocumentsDataRegistry::Remove(TClass AClass)
{
    FClasses.remove(AClass);
}

void TDocumentsDataRegistry::RegisterClasses(THbXMLPublishedRead& ADeserializer)
{
    QHash<QString, TClass> byName;
    for (TClass c : FClasses)
        byName.insert(c->Name(), c);
    // The function keeps its own copy of the table, so it outlives this call and does not see
    // classes added or removed later. Names must match in letter case; an unknown one gives
    // nullptr.
    ADeserializer.FindClass = [byName](const QString& AName) { return byName.value(AName, nullptr); };
}

// ================================================================ TDocumentReaderFactoriesRepo

bool TDocumentReaderFactoriesRepo::FactoryFind(const QString& ADokumentId, IPtr<IDocumentReaderFactory>& AFactory)
{
    AFactory = nullptr;
    // Keys are lower case in all three methods, so "ltELPDocCountry" and "LTELPDOCCOUNTRY" reach
    // the same factory.
    auto it = FFactories.constFind(ADokumentId.toLower());
    if (it == FFactories.constEnd())
        return false;
    AFactory = it.value();
    return true;
}

void TDocumentReaderFactoriesRepo::FactoryRegister(const QString& ADokumentId, const IPtr<IDocumentReaderFactory>& AFactory)
{
    Guard::CheckNotNull(bool(AFactory), QStringLiteral("AFactory"));
    FFactories.insert(ADokumentId.toLower(), AFactory);
}

void TDocumentReaderFactoriesRepo::FactoryUnregister(const QString& ADokumentId)
{
    FFactories.remove(ADokumentId.toLower());
}

// ================================================================ TELPDocumentDeserializationReader

IPtr<IDocumentReader> TELPDocumentDeserializationReader::TELPDocumentDeserializationReaderFactory::Produce()
{
    return IPtr<IDocumentReader>(new TELPDocumentDeserializationReader);
}

IPtr<IDocumentReaderFactory> TELPDocumentDeserializationReader::Factory()
{
    return IPtr<IDocumentReaderFactory>(new TELPDocumentDeserializationReaderFactory);
}

IPtr<IGlobalXMLSheetCorrector> TELPDocumentDeserializationReader::FormatCorector()
{
    // A flag and not a test of the pointer: a missing corrector is a valid result and is looked up
    // once for each reader.
    if (!FCorectorFetched) {
        FFormatCorector = ServiceLocator::TryGetService<IGlobalXMLSheetCorrector>();
        FCorectorFetched = true;
    }
    return FFormatCorector;
}

void TELPDocumentDeserializationReader::Read(TDocumentEditDataList& ADocumentList, TStream& AStream)
{
    pugi::xml_document xml;
    // Reads from the stream's current position to its end, so the caller must have it at the start
    // of the document.
    THbXMLSerializer::LoadDocument(xml, AStream.ReadBytes(AStream.Size() - AStream.Position()));
    pugi::xml_node root = xml.document_element();
    const QString id = QString::fromUtf8(root.attribute("Id").value());
    pugi::xml_node data;
    for (pugi::xml_node c = root.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && qstrcmp(c.name(), "DocumentsData") == 0) {
            data = c;
            break;
        }
    // A document without this element is no error: the list stays as it was.
    if (!data)
        return;
    // The corrector works on the XML nodes, so it has to run before the objects are read from
    // them.
    if (IPtr<IGlobalXMLSheetCorrector> corrector = FormatCorector())
        corrector->Correct(id, data);

    THbXMLPublishedRead read;
    if (IPtr<IDocumentsDataRegistry> registry = ServiceLocator::TryGetService<IDocumentsDataRegistry>())
        registry->RegisterClasses(read);
    DocumentsData container;
    TNotesHeld held;
    try {
        THbXMLSerializerCore::ReadPublished(data, &container, read);
    } catch (...) {
        // The container does not free its items, so those made before the failure go to held,
        // whose destructor deletes them as the exception leaves.
        held.Items = container.Documents();
        throw;
    }
    held.Items = container.Documents();
    // every item must be a note before the list takes any
    QList<TDocumentEditData*> notes;
    for (TObject* o : held.Items) {
        auto* note = dynamic_cast<TDocumentEditData*>(o);
        if (!note)
            throw EFileRecognizerError::ForFile(ELPDocumentNotADocument + o->ClassName());
        notes << note;
    }
    // Now the list takes over, and held must let go or it would delete the notes on return. Had
    // the third of three items been no note, the throw above would have freed all three and left
    // the list unchanged.
    held.Items.clear();
    for (TDocumentEditData* note : notes)
        ADocumentList.Add(note);
}

// ================================================================ TELPDocumentsStorage

QByteArray TELPDocumentsStorage::SaveToBytes(const QList<TObject*>& ADocumentList, const QString& AId)
{
    DocumentsData container;
    // The objects are lent to the container for writing and stay the caller's.
    container.SetDocuments(ADocumentList);
    pugi::xml_document xml;
    pugi::xml_node data = xml.append_child("DocumentsData");
    THbXMLSerializerCore::WritePublished(data, &container);

    // Written by hand to fix every byte, with no line break between the parts. Two notes under the
    // id ELPDocCountry give Ilosc="2" and Id="ELPDocCountry"; the id is escaped, the count is a
    // plain number.
    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?><Skoroszyt Ilosc=\"");
    text += QString::number(ADocumentList.size());
    text += QLatin1String("\" Id=\"");
    AppendText(text, AId, true);
    text += QLatin1String("\">");
    AppendElement(text, data);
    text += QLatin1String("</Skoroszyt>");
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

void TELPDocumentsStorage::Save(const QList<TObject*>& ADocumentList, TStream& AStream, const QString& AId)
{
    AStream.WriteBytes(SaveToBytes(ADocumentList, AId));
}

void TELPDocumentsStorage::Save(const TDocumentEditDataList& ADocumentList, TStream& AStream, const QString& AId)
{
    QList<TObject*> items;
    for (TDocumentEditData* d : ADocumentList)
        items << d;
    Save(items, AStream, AId);
}

void TELPDocumentsStorage::SaveDoc(TDocumentEditData* ADocument, TStream& AStream, const QString& AId)
{
    Save(QList<TObject*>{ADocument}, AStream, AId);
}

void TELPDocumentsStorage::Load(TDocumentEditDataList& ADocumentList, TStream& AStream)
{
    QString filter, type;
    if (!RecognizerService()->Recognize(AStream, filter, type))
        throw HbException(QStringLiteral("Nie udało się rozpoznać pliku."));
    // The filter is the more exact answer and wins; the type serves as the reader's name when the
    // filter is empty.
    const QString readerName = filter.isEmpty() ? type : filter;
    IPtr<IDocumentReaderFactory> factory;
    IPtr<IDocumentReaderFactoriesRepo> repo = ServiceLocator::GetService<IDocumentReaderFactoriesRepo>();
    if (!repo->FactoryFind(readerName, factory))
        throw HbException(QStringLiteral("Nie znaleziono interfejsu obsługującego odczyt danych."));
    // The deserialization reader starts at the stream's position, so it depends on Recognize
    // leaving the stream at the start of the document.
    factory->Produce()->Read(ADocumentList, AStream);
}

void TELPDocumentsStorage::LoadFirstToDoc(TPersistent* ADocument, TStream& AStream)
{
    TDocumentEditDataList list(true);
    Load(list, AStream);
    // The list owns the notes and frees them on return, so the content is copied out. A file
    // without notes leaves ADocument unchanged.
    if (list.Count() > 0)
        ADocument->Assign(list[0]);
}

// ================================================================ loaders

void ELPDocumentsPrepareLinks(IDocumentList& ADocuments, const QString& AMainName, const QString& ACompanionName)
{
    if (ADocuments.size() <= 1)
        return;
    const IPtr<IDocument> first = ADocuments.first();
    first->SetDocumentName(AMainName);
    first->SetDocumentMaster(true);
    for (qsizetype i = 1; i < ADocuments.size(); ++i) {
        const IPtr<IDocument>& document = ADocuments.at(i);
        IPtr<ILinkedDocument> linked;
        // A document that cannot be linked, or is linked already, keeps its name and link. Of
        // three documents with the third linked before, the first becomes the master, the second
        // is linked to it and renamed, and the third is untouched.
        if (!Supports<ILinkedDocument>(document, &linked) || linked->IsLinked())
            continue;
        linked->SetLinkedDocument(first);
        document->SetDocumentName(ACompanionName);
    }
}

TELPDocumentLoaderSHT::TELPDocumentLoaderSHT(const IPtr<IDocumentWorkBookFactoriesRepo>& AViewFactories)
    : FViewFactories(AViewFactories)
{
}

void TELPDocumentLoaderSHT::Execute(TStream& AStream, const QString& AFileName, const QString&, TComponent*)
{
    IPtr<IDocumentWorkBookViewFactory> factory;
    // FDocumentType picks the window, so SetDocumentType has to be called before Execute.
    if (!FViewFactories->FactoryFind(FDocumentType, factory))
        throw HbException(QStringLiteral("Nie znaleziono fabryki tworzącej okno dla dokumentu: ") + AFileName
                          + QStringLiteral(" (typ: ") + FDocumentType + u')');
    IPtr<IDocumentWorkbookView> view = factory->Produce(nullptr);
    IPtr<IDocumentWorkbookVM> viewModel;
    Guard::CheckNotNull(Supports<IDocumentWorkbookVM>(view, &viewModel), QStringLiteral("AViewModel"));
    // Loading comes before the window is handed over: if it throws, no tab has been added for the
    // file.
    viewModel->LoadFromStream(AStream, AFileName);
    // the main window takes the form into its tabs (its Qt parent from then on)
    if (IPtr<IQDMainWindowChildren> windows = ServiceLocator::TryGetService<IQDMainWindowChildren>()) {
        IPtr<IQDDocumentWindowHost> host;
        if (Supports<IQDDocumentWindowHost>(windows, &host))
            host->DocumentWindowAdd(view, QFileInfo(AFileName).fileName());
    }
    // Last, so the view draws the loaded notes and the file name.
    view->UpdateView({dveData, dveInfo, dveFileName});
}

TELPDocumentLoaderSHTPreview::TELPDocumentLoaderSHTPreview(const IPtr<IELPExportProcess>& AExportToELP,
                                                           const IPtr<IQDFileService>& AFileService)
    : FExportToELP(AExportToELP), FFileService(AFileService)
{
}

void TELPDocumentLoaderSHTPreview::Execute(TStream& AStream, const QString& AFileName, const QString&, TComponent* AOwner)
{
    // The list is set from outside and is filled in later steps, so a missing one is reported
    // before any work is done.
    Guard::CheckNotNull(bool(FDocuments), QStringLiteral("ADocuments"));
    TDocumentEditDataList notes(true);
    TELPDocumentsStorage::Load(notes, AStream);
    TMemoryStream stream;
    IPtr<XmlDom::IXMLDocument> xml = XmlDom::NewXMLDocument();
    for (TDocumentEditData* note : notes) {
        // The stream is reused: without this a note shorter than the one before would be followed
        // by the rest of the older text.
        stream.Clear();
        FExportToELP->Execute(stream, dynamic_cast<TELPDocumentData*>(note), srmFile, false);
        stream.SetPosition(0);
        // One XML object serves all notes, so SheetsFill must take what it needs before the next
        // pass loads over it.
        xml->LoadFromStream(stream);
        SheetsFill(xml);
    }
    stream.Clear();
    SheetsLoad(stream, AFileName, AOwner);
    ELPDocumentsPrepareLinks(*FDocuments, QStringLiteral("List"), QStringLiteral("Załącznik do listu"));
}

TELPDocumentLoaderELP::TELPDocumentLoaderELP(const IPtr<IQDDocumentLoader>& ASHTLoader,
                                             const IPtr<IELPImportProcess>& AELPImport, const QString& ADocTypeId,
                                             const QString& ADocFileId)
    : FDocFileId(ADocFileId), FDocTypeId(ADocTypeId), FELPImport(AELPImport), FSHTLoader(ASHTLoader)
{
}

void TELPDocumentLoaderELP::Execute(TStream& AStream, const QString& AFileName, const QString& AFilterClassName,
                                    TComponent* AOwner)
{
    IPtr<XmlDom::IXMLDocument> xml = XmlDom::NewXMLDocument();
    xml->LoadFromStream(AStream);
    TELPDocumentData* note = nullptr;
    TDocumentEditDataList notes(true);
    try {
        FELPImport->Execute(xml, note);
    } catch (...) {
        // The import hands the note out through a reference and may have made it before it failed;
        // deleting a null pointer does nothing.
        delete note;
        throw;
    }
    // From here the list owns the note. If the import gave none, an empty workbook with a count of
    // 0 goes on.
    if (note)
        notes.Add(note);
    TMemoryStream workbook;
    TELPDocumentsStorage::Save(notes, workbook, FDocFileId);
    // Save leaves the position behind the last byte, where the next loader would find nothing to
    // read.
    workbook.SetPosition(0);
    // The inner loader works from its own fields, so all three are set before Execute:
    // TELPDocumentLoaderSHT finds its window by the type, and the preview loader refuses to run
    // without the documents.
    FSHTLoader->SetDocumentName(FDocumentName);
    FSHTLoader->SetDocuments(FDocuments);
    FSHTLoader->SetDocumentType(FDocTypeId);
    FSHTLoader->Execute(workbook, AFileName, AFilterClassName, AOwner);
}

// ================================================================ registration

void RegisterDocumentStorageTypes()
{
    static bool done = false;
    // A second run would add the Documents property to the class again.
    if (done)
        return;
    done = true;
    ClassRegistrar<DocumentsData>().ClassAttr(std::make_shared<SkipDeserializationFree>());
    auto* ti = new TypeInfo;  // lives as long as the registry
    ti->Name = QStringLiteral("TArray<TObject>");
    ti->Kind = tkDynArray;
    // The declared item type is the base class, so the container accepts objects of any class;
    // that is why Read checks each one before the list takes it.
    ti->ClassType = TObject::StaticClass();
    PropertyInfo& p = DocumentsData::StaticClass()->AddProperty(QStringLiteral("Documents"), ti);
    auto access = std::make_shared<THbArrayPropertyAccess>();
    // The casts are not checked, so these accessors are valid for DocumentsData objects only, the
    // class the property is added to.
    access->Items = [](const TObject* o) { return dynamic_cast<const DocumentsData*>(o)->Documents(); };
    access->SetItems = [](TObject* o, const QList<TObject*>& v) { dynamic_cast<DocumentsData*>(o)->SetDocuments(v); };
    access->KeepsItems = true;  // the reader takes them from the container
    p.Attributes.push_back(access);
}
