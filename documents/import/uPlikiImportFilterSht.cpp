#include "documents/import/uPlikiImportFilterSht.h"

#include "documents/workbook/uShtWorkbookXml.h"
#include "framework/HbXMLSerializerOXml.h"
#include "platform/di/Container.h"

// ================================================================ values reader

void TShtFieldValueReader::PrepareDataSource()
{
    if (FParserDataSource)
        return;
    auto* src = new THbADXmlNodeExprDataSource;
    FParserDataSourceXmlNode = IPtr<IHbXmlNodeExprDataSource>(src);
    FParserDataSource = IPtr<IADStanExpressionDataSource>(src);
    src->SetNoFieldAsEmpty(true);
    // words the expression language itself provides
    src->SetNoFieldExceptions({QStringLiteral("CrLf"), QStringLiteral("F"), QStringLiteral("False"),
                               QStringLiteral("T"), QStringLiteral("True")});
    src->SetXmlNode(FXMLNode);
}

void TShtFieldValueReader::SetXMLNode(pugi::xml_node AValue)
{
    FXMLNode = AValue;
    if (FParserDataSourceXmlNode)
        FParserDataSourceXmlNode->SetXmlNode(AValue);
}

bool TShtFieldValueReader::GetValueFromField(const QString& AFieldName, QString& AValue)
{
    const QByteArray name = AFieldName.toUtf8();
    if (pugi::xml_attribute a = FXMLNode.attribute(name.constData())) {
        AValue = QString::fromUtf8(a.value());
        return true;
    }
    if (pugi::xml_node c = FXMLNode.child(name.constData())) {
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
        IPtr<IADStanExpressionEvaluator> ev =
            FParser->Prepare(FParserDataSource, AExpression, {}, TADParserOptions{poDefaultExpr}, QString());
        const Variant v = ev->Evaluate();
        AValue = v.IsClear() ? QString() : v.ToString();
        return true;
    } catch (const EADExprUnknownName&) {
        return false;
    }
}

// ================================================================ file processor

void TImportFilterShtProcessor::SetData(TStream* AValue)
{
    if (AValue != FData)
        FXMLFile.reset();
    TImportFilterDataProcessor::SetData(AValue);
}

IPtr<IFieldValuesReader> TImportFilterShtProcessor::GetValuesReader()
{
    if (!FFieldValuesReader) {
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

void TImportFilterShtProcessor::Execute()
{
    if (!FXMLFile) {
        FData->SetPosition(0);
        bool forceUtf8 = false;
        const QByteArray bytes = ShtXmlToParsableBytes(FData->ToBytes(), forceUtf8);
        auto doc = std::make_unique<pugi::xml_document>();
        const pugi::xml_parse_result ok = doc->load_buffer(bytes.constData(), size_t(bytes.size()), pugi::parse_default,
                                                           forceUtf8 ? pugi::encoding_utf8 : pugi::encoding_auto);
        if (!ok)
            throw EShtXmlError(QString::fromUtf8(ok.description()));
        FXMLFile = std::move(doc);
    }
    GetValuesReader();
    if (!FFormatCorector)
        FFormatCorector = ServiceLocator::TryGetService<IGlobalXMLSheetCorrector>();
    pugi::xml_node root = FXMLFile->document_element();
    const QString docId = QString::fromUtf8(root.attribute("Id").value());
    int index = 0;
    for (pugi::xml_node sheet : root.child("Dokumenty").children()) {
        if (sheet.type() != pugi::node_element)
            continue;
        if (FFormatCorector)
            FFormatCorector->Correct(docId, sheet);
        FFieldValuesReadNode->SetXMLNode(sheet);
        FReadProcessor->Execute();
        IPtr<IDocumentDataAttachments> attachments = FDocument ? FDocument->GetDocumentAttachments() : nullptr;
        if (attachments)
            for (pugi::xml_node a : sheet.child("DokumentyZalaczone").children("DokumentZalaczony"))
                attachments->Add(QString::fromUtf8(a.attribute("Nazwa").value()),
                                 QString::fromUtf8(a.attribute("NazwaPliku").value()), index);
        ++index;
    }
}

// ================================================================ filters

TImportFilterShtToDataSet::TImportFilterShtToDataSet()
{
    FReadProcessorClass = QStringLiteral("TReadProcessorFlat");
    FFileProcessorClass = [] { return IPtr<IImportDataProcessor>(new TImportFilterShtProcessor); };
}

TImportFilterShtToMasterDetail::TImportFilterShtToMasterDetail()
{
    FReadProcessorClass = QStringLiteral("TReadProcessorMasterDetail");
    FFileProcessorClass = [] { return IPtr<IImportDataProcessor>(new TImportFilterShtProcessor); };
}

void RegisterPlikiImportFilterShtTypes()
{
    TContainer& c = GlobalContainer();
    c.RegisterType<IDocumentImportFilter, TImportFilterShtToDataSet>(QStringLiteral("TImportFilterShtToDataSet"))
        .AsTransient();
    c.RegisterType<IDocumentImportFilter, TImportFilterShtToMasterDetail>(
         QStringLiteral("TImportFilterShtToMasterDetail"))
        .AsTransient();
}
