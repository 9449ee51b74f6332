/*
 * Moves whole documents of one kind between a documents list and the XML of a workbook file.
 * Loading first tries the streaming reader, which turns each sheet into a document on the spot,
 * and falls back to a pugixml tree when a corrector applies or the file has another form. Both
 * routes compare the file's identifier with the list's and add documents with a buffer size worked
 * out once. Saving goes the other way, from document attributes to bytes and then to a file or
 * stream. The registration at the end offers the loader, the writers and the save process through
 * the container.
 */
#include "editor/model/uRvDocumentShtData.h"
#include "documents/workbook/uShtWorkbookStream.h"
#include "documents/workbook/uShtWorkbookXml.h"
#include "editor/model/uRvDocXml.h"
#include "editor/model/uRvDocumentsList.h"
#include "editor/model/HbAppOptionsRegistry.h"
#include "platform/di/Container.h"
#include "platform/rtl/Variant.h"
#include "platform/rtti/Rtti.h"
#include <exception>

namespace {

// Ignores letter case, so an element "dokument" passes as "Dokument". Look-ups through pugixml's
// child() compare exactly, so only names tested here have that freedom.
bool NameIs(const char* AName, const char* AWanted)
{
    return QString::fromUtf8(AName).compare(QLatin1String(AWanted), Qt::CaseInsensitive) == 0;
}

}  // namespace

void TRvDocumentShtDataLoader::LoadFromStream(TStream& AStream)
{
    // Takes what lies between the current position and the end, so a caller may have consumed a
    // prefix of the stream first.
    LoadFromBytes(AStream.ReadBytes(AStream.Size() - AStream.Position()));
}

void TRvDocumentShtDataLoader::LoadFromBytes(const QByteArray& AData)
{
    // Filled in together with the bytes and handed to whichever reader runs: true fixes the
    // encoding as UTF-8, false lets pugixml detect it.
    bool forceUtf8 = false;
    const QByteArray bytes = ShtXmlToParsableBytes(AData, forceUtf8);
    // a corrector repairs pugixml's tree of a sheet, so it needs the tree
    TAbstractDocumentsList* target = DocumentData();
    const bool corrected = FCorrector && target && FCorrector->HasCorrector(target->DocumentId());
    // LoadPlain answers false only before it has added a document, so the tree can read the same
    // bytes again without doubling entries. An error it raises itself ends the load.
    if (!corrected && LoadPlain(bytes, forceUtf8))
        return;
    pugi::xml_document xml;
    // no document type declaration: nothing outside the file is ever read
    const pugi::xml_parse_result r = xml.load_buffer(bytes.constData(), size_t(bytes.size()),
                                                     pugi::parse_default & ~pugi::parse_doctype,
                                                     forceUtf8 ? pugi::encoding_utf8 : pugi::encoding_auto);
    if (!r)
        throw EFileRecognizerError(QStringLiteral("Niewłaściwa struktura pliku: %s"), {QString::fromUtf8(r.description())});

    pugi::xml_node root = xml.document_element();
    // The workbook may be the root element or a direct child of another root.
    pugi::xml_node book = NameIs(root.name(), "Skoroszyt") ? root : root.child("Skoroszyt");
    if (!book)
        throw EFileRecognizerError(QStringLiteral("Niewłaściwa struktura pliku: nie znaleziono węzła: %s"),
                                   {QStringLiteral("Skoroszyt")});
    TAbstractDocumentsList* list = DocumentData();
    const QString fileId = QString::fromUtf8(book.attribute("Id").value());
    // Without a list this check is skipped; the loop below then reads nothing and the load ends in
    // the error for no documents.
    if (list && fileId.compare(list->DocumentId(), Qt::CaseInsensitive) != 0)
        throw EFileRecognizerError(QStringLiteral("Niewłaściwy identyfikator pliku: %s"), {fileId});
    pugi::xml_node docs = book.child("Dokumenty");
    if (!docs)
        throw EFileRecognizerError(QStringLiteral("Niewłaściwa struktura pliku: nie znaleziono węzła: %s"),
                                   {QStringLiteral("Dokumenty")});

    // Counts child nodes of whatever sort, because the reading loop steps the progress for skipped
    // nodes too. Two documents and one foreign element give a maximum of 3 and three steps.
    int children = 0;
    for (pugi::xml_node c = docs.first_child(); c; c = c.next_sibling())
        ++children;
    Progress()->SetMax(children);
    int read = 0;
    std::shared_ptr<TRvXmlFieldPlan> plan;
    const QString templatePath = list ? list->DocumentTemplatePath() : QString();
    const int bufferSize = list ? list->GetBufferSize() : 0;
    for (pugi::xml_node c = docs.first_child(); c; c = c.next_sibling()) {
        Progress()->NextStep();
        if (c.type() != pugi::node_element || !NameIs(c.name(), "Dokument") || !list)
            continue;
        std::unique_ptr<TRvDokDane> d = list->DocumentCreateFrom(templatePath, true, bufferSize);
        // The corrector works on the node itself, so it must run before the fields are read from
        // that node.
        if (FCorrector)
            FCorrector->Correct(list->DocumentId(), c);
        // The documents all carry the list's layout, so the plan built from the first one serves
        // the rest.
        if (!plan)
            plan = RvXmlFieldPlan(d->GetStructInfo());
        LoadFromXML(*d, c, true, *plan);
        // Added only once it is fully read; a document that fails to convert is freed by its
        // unique_ptr and stays out of the list.
        list->AddSized(std::move(d), bufferSize);
        ++read;
    }
    if (read == 0)
        throw ERvDocumentError(QStringLiteral("Nie znaleziono dokumentów do odczytu."));
}

QStringList RvShtFieldsTooLong(const QByteArray& AData, const TAbstractDocumentsList& AList)
{
    bool forceUtf8 = false;
    const QByteArray bytes = ShtXmlToParsableBytes(AData, forceUtf8);
    pugi::xml_document xml;
    if (!xml.load_buffer(bytes.constData(), size_t(bytes.size()), pugi::parse_default & ~pugi::parse_doctype,
                         forceUtf8 ? pugi::encoding_utf8 : pugi::encoding_auto))
        return {};
    pugi::xml_node root = xml.document_element();
    pugi::xml_node book = NameIs(root.name(), "Skoroszyt") ? root : root.child("Skoroszyt");
    // pugixml allows child() on an empty node and returns another empty node, so a missing
    // workbook element needs no test here.
    return RvXmlFieldsTooLong(book.child("Dokumenty"), AList.StructInfo());
}

// Works in two phases: the reader calls the sink for each sheet, which fills a private vector, and
// the list is touched only after the form and the identifier of the whole file are accepted. Every
// return of false comes before the second phase.
bool TRvDocumentShtDataLoader::LoadPlain(const QByteArray& ABytes, bool AForceUtf8)
{
    TAbstractDocumentsList* list = DocumentData();
    const QString templatePath = list ? list->DocumentTemplatePath() : QString();
    const int bufferSize = list ? list->GetBufferSize() : 0;
    // Each sheet becomes a document as soon as it is read, while its text is
    // still at hand; the documents join the list only once the whole file
    // has proved to be in the system's form (else the tree's path reads it).
    std::vector<std::unique_ptr<TRvDokDane>> made;
    std::exception_ptr failed;  // the first document that did not convert: the ones before it are kept
    int sheets = 0;
    std::shared_ptr<TRvXmlFieldPlan> plan;
    // the template is read once: every document is made like this one
    std::unique_ptr<TRvDokDane> model;
    auto sink = [&](const TShtWorkbook& AHead, TShtWorkbookSheet& ASheet) {
        ++sheets;
        std::shared_ptr<TShtSheetData> data = std::move(ASheet.Data);  // its text goes with it
        // The sheet was counted before this test because the count sets the progress maximum.
        // Under a foreign identifier converting would be wasted work, as the checks after reading
        // refuse the file or leave it to the tree.
        if (!list || failed || AHead.Id.startsWith(QChar(0xFEFF))
            || AHead.Id.compare(list->DocumentId(), Qt::CaseInsensitive) != 0)
            return;
        try {
            // The model only serves to be copied from, so it gets no layout and a size of 0; each
            // copy receives the real ones.
            if (!model)
                model = list->DocumentCreateFrom(templatePath, false, 0);
            std::unique_ptr<TRvDokDane> d = list->DocumentCreateLike(*model, templatePath, true, bufferSize);
            if (!plan)
                plan = RvXmlFieldPlan(d->GetStructInfo());
            LoadFromSheet(*d, *data, true, *plan);
            made.push_back(std::move(d));
        } catch (const Exception&) {
            // Kept instead of thrown through the reader, since a later part may still show that
            // the file belongs to the tree's path. Sheets after this one are skipped.
            failed = std::current_exception();
        }
    };
    TShtWorkbook wb;
    try {
        if (!ShtReadWorkbookStream(ABytes, AForceUtf8, wb, sink) || !wb.Plain)
            return false;
    } catch (const EShtXmlError&) {
        // no workbook: the tree reader's path names what is missing
        return false;
    }
    // the tree's path reads the identifier with a leading U+FEFF dropped
    if (wb.Id.startsWith(QChar(0xFEFF)))
        return false;
    if (list && wb.Id.compare(list->DocumentId(), Qt::CaseInsensitive) != 0)
        throw EFileRecognizerError(QStringLiteral("Niewłaściwy identyfikator pliku: %s"), {wb.Id});
    Progress()->SetMax(sheets);
    for (std::unique_ptr<TRvDokDane>& d : made) {
        Progress()->NextStep();
        list->AddSized(std::move(d), bufferSize);
    }
    // With five sheets of which the third fails, two documents are added, the progress makes three
    // of five steps, and only then is the stored error raised.
    if (failed) {
        Progress()->NextStep();
        std::rethrow_exception(failed);
    }
    if (made.empty())
        throw ERvDocumentError(QStringLiteral("Nie znaleziono dokumentów do odczytu."));
    return true;
}

void TDocumentToXmlWriterBase::SaveToFile(const QString& AFileName)
{
    // The bytes are complete before the file is touched, so an error while converting a document
    // never reaches the disk.
    SaveFileAtomic(AFileName, SaveToBytes());
}

QByteArray TDocumentsToXmlWriter::SaveToBytes()
{
    TAbstractDocumentsList* list = DocumentData();
    const int count = list ? list->GetCount() : 0;
    Progress()->SetMax(count);
    QList<TShtWorkbookSheetRef> sheets;
    sheets.reserve(count);
    for (int i = 0; i < count; ++i) {
        Progress()->NextStep();
        auto data = std::make_shared<TShtSheetData>();
        const auto attrs = RvDocumentAttributes(*list->GetItems(i));
        data->Reserve(int(attrs.size()));
        for (const auto& [name, value] : attrs)
            data->AddOrSetValue(name, value);
        sheets.append(TShtWorkbookSheetRef{data, nullptr});
    }
    const int size = list && list->StructInfo() ? list->StructInfo()->DataSize() : 0;
    // Without a list this still yields a workbook, with an empty identifier, size 0 and no sheets.
    return ShtWorkbookToXml(list ? list->DocumentId() : QString(), size, sheets);
}

void TDocumentsToXmlWriter::SaveToStream(TStream& AStream)
{
    // Built before the stream is truncated: if a document cannot be converted, the stream keeps
    // its old content.
    const QByteArray bytes = SaveToBytes();
    AStream.SetSize(0);
    AStream.SetPosition(0);
    AStream.WriteBytes(bytes);
}

QByteArray TDocumentSingleToXmlWriter::SaveToBytes() const
{
    if (!FDocument)
        throw ERvDocumentError(QStringLiteral("Nie podano dokumentu do zapisu."));
    TShtXmlWriter w;
    w.StartElement(QStringLiteral("Dokument"));
    for (const auto& [name, value] : RvDocumentAttributes(*FDocument))
        w.Attribute(name, value);
    w.EndElement();
    return w.Finish();
}

void TDocumentSingleToXmlWriter::SaveToStream(TStream& AStream)
{
    AStream.WriteBytes(SaveToBytes());
}

void TDocumentWriteToFileProcess::Execute()
{
    // The writer takes its list and progress from this operation, so both must be handed over
    // before saving. They are set on every run, which lets one process object save different lists
    // in turn.
    FDocumentSave->SetDocumentData(DocumentData());
    FDocumentSave->SetProgress(Progress());
    FDocumentSave->SaveToFile(FileName());
}

void RegisterRvDocumentShtDataTypes()
{
    TContainer& c = GlobalContainer();
    c.RegisterFactory<IRvDocumentFormatLoader>(
        [] {
            // The corrector is looked up each time a loader is made, so one registered later
            // reaches later loaders. When there is none, the loader gets null and may take the
            // streaming route for any file.
            return IPtr<IRvDocumentFormatLoader>(
                new TRvDocumentShtDataLoader(ServiceLocator::TryGetService<IGlobalXMLSheetCorrector>()));
        },
        IID_RV_DOKUMENTY_ODCZYT_DANYCH_SHT);
    c.RegisterType<IDocumentsListSave, TDocumentsToXmlWriter>();
    c.RegisterType<IDocumentSave, TDocumentSingleToXmlWriter>();
    c.RegisterFactory<IDocumentSaveProcess>(
        [] {
            return IPtr<IDocumentSaveProcess>(
                new TDocumentWriteToFileProcess(IPtr<IDocumentsListSave>(new TDocumentsToXmlWriter)));
        },
        IID_RV_DOKUMENTY_ZAPIS_PROCES);
    ClassRegistrar<TDocumentFromFileReader>().Property<QString>("FileName", &TDocumentFromFileReader::FileName,
                                                               &TDocumentFromFileReader::SetFileName);
    RegisterKind(RV_KIND_DOKUMENTY_ODCZYT, QString());
    RegisterKindClass(RV_KIND_DOKUMENTY_ODCZYT, TDocumentFromFileReader::StaticClass(), QString());
}

void UnregisterRvDocumentShtDataTypes()
{
    UnregisterKindClass(RV_KIND_DOKUMENTY_ODCZYT, TDocumentFromFileReader::StaticClass(), true);
}
