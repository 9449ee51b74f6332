/*
 * Runs a read processor once for each sheet of a workbook and records the sheet's attachments
 * under its index. The sheets come from the streaming reader when a row of checks allows it,
 * otherwise from a pugixml tree of the document. On the streaming way the bytes are kept, so that
 * a name the sheet cannot settle alone can still be looked up in a tree, parsed at the first such
 * need. The values reader and its expression sources hide from the read processor which way was
 * taken.
 */
#include "documents/import/uPlikiImportFilterSht.h"

#include "documents/workbook/uShtWorkbookScan.h"
#include "documents/workbook/uShtWorkbookStream.h"
#include "documents/workbook/uShtWorkbookXml.h"
#include "framework/HbXMLSerializerOXml.h"
#include "platform/di/Container.h"

namespace {

// words the expression language itself provides
QStringList LanguageWords()
{
    // When no field has such a name, it must be reported as unknown and not as an empty field, or
    // the parser would take True for an empty text.
    return {QStringLiteral("CrLf"), QStringLiteral("F"), QStringLiteral("False"), QStringLiteral("T"),
            QStringLiteral("True")};
}

// A name the sheet may not find as the tree does: the tree compares its UTF-8
// bytes as they stand (up to a zero), the sheet its text.
bool UnusualName(const QString& AName)
{
    // A surrogate counts even as half of a valid pair: the answer then comes from the tree, which
    // costs time but does not change the result.
    for (const QChar c : AName) {
        const char16_t u = c.unicode();
        if (u == 0 || c.isSurrogate() || u == 0xFFFD || u == 0xFEFF)
            return true;
    }
    return false;
}

// A name that, as an XPath from a sheet, selects its child elements of that
// name and nothing else.
bool PlainPathName(const QString& AName)
{
    if (AName.isEmpty())
        return false;
    // "Kwota_2" passes; "2Kwota", "a.b" and a name with a letter outside ASCII do not, and are
    // left to the tree.
    for (qsizetype i = 0; i < AName.size(); ++i) {
        const char16_t c = AName[i].unicode();
        const bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
        if (!letter && (i == 0 || c < u'0' || c > u'9'))
            return false;
    }
    return true;
}

// The one child element a sheet from the streaming reader can have, so this name needs the tree
// even though it looks like a plain field.
const QString kAttachmentsElement = QStringLiteral("DokumentyZalaczone");

} // namespace

// ================================================================ expressions over a read sheet

// The expression data source of a sheet the streaming reader read: a name
// is a field of the sheet, as the node source finds its attribute; a name
// that could stand for more (a dotted path, a sheet's section element, any
// name XPath reads otherwise) goes to a node source over the sheet's node in
// the document's tree. Names are kept resolved, without regard to case, until
// the sheet changes, in one table for both, as the node source keeps them.
//
// Ownership: the source holds its sheet (shared) and its inner node source;
// the tree node belongs to the processor's document.
class TShtSheetExprDataSource : public TInterfacedObject, public virtual IADStanExpressionDataSource {
    HB_CLASS(TShtSheetExprDataSource, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    TShtSheetExprDataSource()
    {
        // Set up as in TShtFieldValueReader::PrepareDataSource, so that missing names get the same
        // answer on both ways. FTreeIntf keeps the object alive; FTree reaches the setters.
        auto* tree = new THbADXmlNodeExprDataSource;
        FTreeIntf = IPtr<IADStanExpressionDataSource>(tree);
        FTree = tree;
        tree->SetNoFieldAsEmpty(true);
        tree->SetNoFieldExceptions(LanguageWords());
    }
    void SetSheet(TShtSheetDataPtr ASheet, std::function<pugi::xml_node()> ATreeNode)
    {
        // Indexes given out for the previous sheet end here, as the list behind them is emptied.
        // The tree node is not fetched yet, because asking for it may parse the whole document.
        FSheet = std::move(ASheet);
        FTreeNode = std::move(ATreeNode);
        FNames.clear();
        FInfos.clear();
        FTree->SetXmlNode(pugi::xml_node());
        FTreeNodeSet = false;
    }

    int GetVarIndex(const QString& AName) override
    {
        // Once "Kwota" has been given index 0, "KWOTA" gets 0 as well without another look at the
        // sheet. Only names that were found are kept; missing names and language words are worked
        // out each time.
        const QString key = AName.toCaseFolded();
        if (auto it = FNames.constFind(key); it != FNames.constEnd())
            return *it;
        if (!PlainPathName(AName) || key == kAttachmentsElement.toCaseFolded()) {
            if (!FTreeNodeSet) {
                FTree->SetXmlNode(FTreeNode ? FTreeNode() : pugi::xml_node());
                FTreeNodeSet = true;
            }
            const int inner = FTree->GetVarIndex(AName);
            // These two answers are no entries of the inner source, so they are passed on as they
            // are and take no place in the list.
            if (inner < 0 || inner == HbXmlEmptyFieldIndex)
                return inner;
            return Add(key, TInfo{QString(), inner});
        }
        // Asked before the language words, so a sheet's own field named "T" wins over the
        // constant.
        if (FSheet && FSheet->ContainsKey(AName))
            return Add(key, TInfo{AName, -1});
        for (const QString& e : LanguageWords())
            if (e.compare(AName, Qt::CaseInsensitive) == 0)
                return -1;
        // An absent field is no error: it reads as an empty text.
        return HbXmlEmptyFieldIndex;
    }
    TADDataType GetVarType(int) override { return dtWideString; }
    TADExpressionScopeKind GetVarScope(int AIndex) override { return AIndex < 0 ? ckConst : ckField; }
    Variant GetVarData(int AIndex) override
    {
        // Must come before Info, since this index has no entry in the list.
        if (AIndex == HbXmlEmptyFieldIndex)
            return Variant(QString());
        const TInfo& info = Info(AIndex);
        // An entry found through the tree keeps the inner source's own index, which differs from
        // AIndex.
        if (info.Inner >= 0)
            return FTree->GetVarData(info.Inner);
        return Variant(ShtAsFromUtf8(FSheet->Value(info.Attribute)));
    }
    void SetVarData(int AIndex, const Variant& AValue) override
    {
        // the import only reads: an assignment changes the tree's node, as the node source does
        if (AIndex == HbXmlEmptyFieldIndex)
            throw EXMLFieldNotFound(QStringLiteral("Próba przypisania wartości do nieistniejącego pola"));
        TInfo& info = Info(AIndex);
        if (info.Inner < 0) {
            if (!FTreeNodeSet) {
                FTree->SetXmlNode(FTreeNode ? FTreeNode() : pugi::xml_node());
                FTreeNodeSet = true;
            }
            // From now on GetVarData reads this name from the tree too, and so sees the assigned
            // value.
            info.Inner = FTree->GetVarIndex(info.Attribute);
        }
        FTree->SetVarData(info.Inner, AValue);
    }
    Variant GetSubAggregateValue(int) override { return Variant(); }
    void* GetPosition() override { return nullptr; }
    void SetPosition(void*) override {}
    int GetRowNum() override { return 1; }
    QString GetDatabase() override { return QString(); }
    QString GetUser() override { return QString(); }

private:
    struct TInfo {
        QString Attribute;  // a field of the sheet, when Inner < 0
        int Inner;          // else the node source's index
    };
    // An index is a place in FInfos. Entries are only appended until the next SetSheet, so indexes
    // already given out stay valid.
    int Add(const QString& AKey, TInfo AInfo)
    {
        FInfos.push_back(std::move(AInfo));
        const int index = int(FInfos.size()) - 1;
        FNames.insert(AKey, index);
        return index;
    }
    // The reference lasts until the next Add, which may move the entries.
    TInfo& Info(int AIndex)
    {
        if (AIndex < 0 || size_t(AIndex) >= FInfos.size())
            throw EListError(QStringLiteral("List index out of bounds (%1)").arg(AIndex));
        return FInfos[size_t(AIndex)];
    }

    TShtSheetDataPtr FSheet;
    std::function<pugi::xml_node()> FTreeNode;
    bool FTreeNodeSet = false;
    IPtr<IADStanExpressionDataSource> FTreeIntf;
    THbADXmlNodeExprDataSource* FTree = nullptr;  // FTreeIntf's object
    QHash<QString, int> FNames;
    std::vector<TInfo> FInfos;
};

// ================================================================ values reader

void TShtFieldValueReader::PrepareDataSource()
{
    // Made once and kept for all sheets; later nodes reach it through SetXMLNode, and the current
    // one is set below.
    if (FParserDataSource)
        return;
    auto* src = new THbADXmlNodeExprDataSource;
    FParserDataSourceXmlNode = IPtr<IHbXmlNodeExprDataSource>(src);
    FParserDataSource = IPtr<IADStanExpressionDataSource>(src);
    src->SetNoFieldAsEmpty(true);
    src->SetNoFieldExceptions(LanguageWords());
    src->SetXmlNode(FXMLNode);
}

void TShtFieldValueReader::SetSheet(TShtSheetDataPtr ASheet, std::function<pugi::xml_node()> ATreeNode)
{
    // The source is made with the first sheet and then reused. A null sheet empties it, so that it
    // keeps neither the sheet nor the way to its tree node.
    if (ASheet && !FSheetSource) {
        FSheetSource = new TShtSheetExprDataSource;
        FSheetDataSource = IPtr<IADStanExpressionDataSource>(FSheetSource);
    }
    // Gets its copies first, because the parameters are moved from right after.
    if (FSheetSource)
        FSheetSource->SetSheet(ASheet, ATreeNode);
    FSheet = std::move(ASheet);
    FTreeNode = std::move(ATreeNode);
}

void TShtFieldValueReader::SetXMLNode(pugi::xml_node AValue)
{
    FXMLNode = AValue;
    // Before the first expression there is no source yet; PrepareDataSource then takes the node
    // from FXMLNode.
    if (FParserDataSourceXmlNode)
        FParserDataSourceXmlNode->SetXmlNode(AValue);
}

bool TShtFieldValueReader::GetValueFromField(const QString& AFieldName, QString& AValue)
{
    // With a sheet set, the node is replaced by the sheet's own tree node, and only when the sheet
    // cannot answer. In a node an attribute goes before a child element of the same name.
    pugi::xml_node node = FXMLNode;
    if (FSheet) {
        if (!UnusualName(AFieldName)) {
            // A hit ends the search. A miss is final as well, except for the attachments' name, so
            // ordinary missing fields do not cause a parse of the document.
            if (FSheet->TryGetValue(AFieldName, AValue)) {
                AValue = ShtAsFromUtf8(std::move(AValue));
                return true;
            }
            // a sheet in the system's form has no child element but its attachments
            if (AFieldName != kAttachmentsElement)
                return false;
        }
        node = FTreeNode ? FTreeNode() : pugi::xml_node();
    }
    const QByteArray name = AFieldName.toUtf8();
    if (pugi::xml_attribute a = node.attribute(name.constData())) {
        AValue = QString::fromUtf8(a.value());
        return true;
    }
    if (pugi::xml_node c = node.child(name.constData())) {
        AValue = XMLNodeTextOrValue(c);
        return true;
    }
    return false;
}

bool TShtFieldValueReader::GetValueFromExpression(const QString& AExpression, QString& AValue)
{
    PrepareDataSource();
    if (!FParser)
        FParser = CreateExpressionParser();
    try {
        // A sheet goes before the node, as in GetValueFromField. Only an unknown name gives false;
        // other errors pass to the caller.
        IPtr<IADStanExpressionEvaluator> ev =
            FParser->Prepare(FSheet ? FSheetDataSource : FParserDataSource, AExpression, {}, TADParserOptions{poDefaultExpr}, QString());
        const Variant v = ev->Evaluate();
        AValue = v.IsClear() ? QString() : v.ToString();
        return true;
    } catch (const EADExprUnknownName&) {
        return false;
    }
}

// ================================================================ file processor

TImportFilterShtProcessor::TImportFilterShtProcessor() = default;
TImportFilterShtProcessor::~TImportFilterShtProcessor() = default;

void TImportFilterShtProcessor::SetData(TStream* AValue)
{
    // All that was read from the old stream goes together: FTreeSheets holds handles into
    // FXMLFile, which mean nothing without it. The same stream set again keeps what was read.
    if (AValue != FData) {
        FRead = false;
        FBytes.clear();
        FWorkbook.reset();
        FTreeSheets.clear();
        FXMLFile.reset();
    }
    TImportFilterDataProcessor::SetData(AValue);
}

IPtr<IFieldValuesReader> TImportFilterShtProcessor::GetValuesReader()
{
    if (!FFieldValuesReader) {
        // One object behind two interfaces: the read processor takes values through the first,
        // ExecuteTree sets the current node through the second.
        auto* r = new TShtFieldValueReader;
        FFieldValuesReader = IPtr<IFieldValuesReader>(r);
        FFieldValuesReadNode = IPtr<IFieldValueReaderCurrNode>(r);
    }
    return FFieldValuesReader;
}

void TImportFilterShtProcessor::SetReadProcessor(const IPtr<IReadProcessor>& AValue)
{
    FReadProcessor = AValue;
    if (AValue)
        AValue->SetFieldValuesReader(GetValuesReader());
}

// Needs FBytes and FForceUtf8 as ReadFile left them. The new document replaces the old one only
// after it has parsed without error.
void TImportFilterShtProcessor::ParseTree()
{
    auto doc = std::make_unique<pugi::xml_document>();
    const pugi::xml_parse_result ok = doc->load_buffer(FBytes.constData(), size_t(FBytes.size()), pugi::parse_default,
                                                       FForceUtf8 ? pugi::encoding_utf8 : pugi::encoding_auto);
    if (!ok)
        throw EShtXmlError(QString::fromUtf8(ok.description()));
    FXMLFile = std::move(doc);
}

// False sends the caller to the tree and is no error in itself. FWorkbook is set only after the
// last check, so a workbook read in part or turned down is not seen by Execute.
bool TImportFilterShtProcessor::ReadFast(const QByteArray& ABytes, bool AForceUtf8)
{
    auto wb = std::make_unique<TShtWorkbook>();
    try {
        if (!ShtReadWorkbookStream(ABytes, AForceUtf8, *wb) || !wb->Plain)
            return false;
    } catch (const EShtXmlError&) {
        return false;  // no "Skoroszyt": the tree's document element is read all the same
    }
    // the sheets are the children of the document element's "Dokumenty", each
    // with the attachments of its first "DokumentyZalaczone"
    QByteArray root;
    if (!ShtDocumentElementName(ABytes, AForceUtf8, root) || root != "Skoroszyt"
        || !ShtSheetsHoldOneAttachmentListEach(ABytes, AForceUtf8))
        return false;
    // a corrector repairs the tree's node of a sheet
    if (FFormatCorector && FFormatCorector->HasCorrector(ShtAsFromUtf8(wb->Id)))
        return false;
    FWorkbook = std::move(wb);
    return true;
}

void TImportFilterShtProcessor::ReadFile()
{
    // The encoding flag is found together with the bytes and must go with them to every parser
    // that reads them.
    FData->SetPosition(0);
    bool forceUtf8 = false;
    QByteArray bytes = ShtXmlToParsableBytes(FData->ToBytes(), forceUtf8);
    // Needed before ReadFast, which turns down a workbook whose id has a corrector.
    if (!FFormatCorector)
        FFormatCorector = ServiceLocator::TryGetService<IGlobalXMLSheetCorrector>();
    FBytes = std::move(bytes);
    FForceUtf8 = forceUtf8;
    if (!ReadFast(FBytes, FForceUtf8)) {
        ParseTree();
        // load_buffer parsed its own copy, so the bytes can go. On the fast way they stay, because
        // TreeSheet may have to parse them later.
        FBytes.clear();
    }
    // Set last: if reading throws, the next Execute starts it again.
    FRead = true;
}

// AIndex counts elements only, as the streamed sheets are counted: with a text, sheet A and sheet
// B as children, index 1 is B. An index out of range gives a null node, in which no attribute or
// child is found.
pugi::xml_node TImportFilterShtProcessor::TreeSheet(int AIndex)
{
    if (!FXMLFile) {
        ParseTree();
        for (pugi::xml_node sheet : FXMLFile->document_element().child("Dokumenty").children())
            if (sheet.type() == pugi::node_element)
                FTreeSheets.push_back(sheet);
    }
    return AIndex >= 0 && size_t(AIndex) < FTreeSheets.size() ? FTreeSheets[size_t(AIndex)] : pugi::xml_node();
}

// A further call without new data uses the workbook or tree already read.
void TImportFilterShtProcessor::Execute()
{
    if (!FRead)
        ReadFile();
    GetValuesReader();
    if (!FFormatCorector)
        FFormatCorector = ServiceLocator::TryGetService<IGlobalXMLSheetCorrector>();
    if (FWorkbook)
        ExecuteFast();
    else
        ExecuteTree();
}

void TImportFilterShtProcessor::ExecuteFast()
{
    auto* reader = dynamic_cast<TShtFieldValueReader*>(FFieldValuesReader.get());
    // the reader leaves the sheet however the read ends: it must not keep this processor's
    struct TLeave {
        TShtFieldValueReader* Reader;
        ~TLeave() { Reader->SetSheet(nullptr, {}); }
    } leave{reader};
    const QList<TShtWorkbookSheet>& sheets = FWorkbook->Sheets;
    for (int index = 0; index < sheets.size(); ++index) {
        // The index is captured by value, and the tree is parsed only if the reader really asks
        // for the node.
        reader->SetSheet(sheets[index].Data, [this, index] { return TreeSheet(index); });
        FReadProcessor->Execute();
        // Attachments are added after the sheet's data has been read; without a document or an
        // attachment list they are passed over.
        IPtr<IDocumentDataAttachments> attachments = FDocument ? FDocument->GetDocumentAttachments() : nullptr;
        if (attachments)
            for (const TShtWorkbookAttachment& a : sheets[index].Attachments)
                attachments->Add(ShtAsFromUtf8(a.Name), ShtAsFromUtf8(a.FileName), index);
    }
}

void TImportFilterShtProcessor::ExecuteTree()
{
    pugi::xml_node root = FXMLFile->document_element();
    const QString docId = QString::fromUtf8(root.attribute("Id").value());
    int index = 0;
    for (pugi::xml_node sheet : root.child("Dokumenty").children()) {
        if (sheet.type() != pugi::node_element)
            continue;
        // Must run before the reader gets the node, so that the values are read from the corrected
        // sheet.
        if (FFormatCorector)
            FFormatCorector->Correct(docId, sheet);
        // The reader looks at this node only while it holds no sheet, which is why ExecuteFast
        // takes its last sheet away when it ends.
        FFieldValuesReadNode->SetXMLNode(sheet);
        FReadProcessor->Execute();
        IPtr<IDocumentDataAttachments> attachments = FDocument ? FDocument->GetDocumentAttachments() : nullptr;
        if (attachments)
            for (pugi::xml_node a : sheet.child("DokumentyZalaczone").children("DokumentZalaczony"))
                attachments->Add(QString::fromUtf8(a.attribute("Nazwa").value()),
                                 QString::fromUtf8(a.attribute("NazwaPliku").value()), index);
        // Grows for elements only, so an attachment's index is that of its sheet whichever way the
        // workbook was read.
        ++index;
    }
}

// ================================================================ filters

TImportFilterShtToDataSet::TImportFilterShtToDataSet()
{
    FReadProcessorClass = QStringLiteral("TReadProcessorFlat");
    // A new processor for each call, so bytes, tree and reader belong to one import.
    FFileProcessorClass = [] { return IPtr<IImportDataProcessor>(new TImportFilterShtProcessor); };
}

TImportFilterShtToMasterDetail::TImportFilterShtToMasterDetail()
{
    FReadProcessorClass = QStringLiteral("TReadProcessorMasterDetail");
    FFileProcessorClass = [] { return IPtr<IImportDataProcessor>(new TImportFilterShtProcessor); };
}

void RegisterPlikiImportFilterShtTypes()
{
    // Filters are requested by these names, so a changed text breaks the requests that use the old
    // one.
    TContainer& c = GlobalContainer();
    c.RegisterType<IDocumentImportFilter, TImportFilterShtToDataSet>(QStringLiteral("TImportFilterShtToDataSet"))
        .AsTransient();
    c.RegisterType<IDocumentImportFilter, TImportFilterShtToMasterDetail>(
         QStringLiteral("TImportFilterShtToMasterDetail"))
        .AsTransient();
}
