#include "documents/import/uPlikiImportFilterDbf.h"

#include "documents/workbook/HbConvUni.h"
#include "platform/di/Container.h"
#include "documents/contract/uQDOpcjeKodowanie.h"

// ================================================================ values reader

TDbfFieldValueReader::TDbfFieldValueReader() : TDbfFieldValueReader(QDOpcjeKodowanie())
{
}

TDbfFieldValueReader::TDbfFieldValueReader(const TQDKodowanie& AKodowanie)
    : FLang1(AKodowanie.Zestaw1), FLang2(AKodowanie.Zestaw2), FZnakiPl(AKodowanie.ZnakiPl)
{
}

TDbfFieldValueReader::~TDbfFieldValueReader() = default;

void TDbfFieldValueReader::SetDbfFile(TDbfStream* AValue)
{
    if (AValue == FDbfFile)
        return;
    FDbfFile = AValue;
    FLanguageInfo.reset();
    FParserDataSource = nullptr;
    if (!AValue)
        return;
    if (AValue->HasLang1())
        FLang1 = AValue->UserLang1();
    if (AValue->HasLang2())
        FLang2 = AValue->UserLang2();
}

void TDbfFieldValueReader::PrepareRecord()
{
    if (!FLanguageInfo)
        FLanguageInfo = std::make_unique<THbRvDocDbfLanguageInfo>(FDbfFile, QStringLiteral("LANGS______"));
    if (const int l1 = FLanguageInfo->GetLang1(); l1 != 0)
        FLang1 = TLanguages(l1);
    if (const int l2 = FLanguageInfo->GetLang2(); l2 != 0)
        FLang2 = TLanguages(l2);
}

QString TDbfFieldValueReader::ConvertText(const QByteArray& ARaw)
{
    const TStandardyZnakow from = FDbfFile->HasPlStandard() ? FDbfFile->PlStandard() : FZnakiPl;
    return StringToUniString(Convert(ARaw, from, szMazovia), GetLang1(), GetLang2());
}

bool TDbfFieldValueReader::GetValueFromField(const QString& AFieldName, QString& AValue)
{
    THbField* f = FDbfFile->FindField(AFieldName);
    if (!f)
        return false;
    // converted where it stands in the record: no copy of the raw bytes
    const QByteArrayView raw = f->View();
    AValue = ConvertText(QByteArray::fromRawData(raw.data(), raw.size()));
    return true;
}

void TDbfFieldValueReader::PrepareDataSource()
{
    if (!FParserDataSource)
        FParserDataSource = IPtr<IADStanExpressionDataSource>(
            new THbDbfParserSource(FDbfFile, nfaError, [this](const QByteArray& raw) { return ConvertText(raw); }));
}

bool TDbfFieldValueReader::GetValueFromExpression(const QString& AExpression, QString& AValue)
{
    PrepareDataSource();
    if (!FParser)
        FParser = CreateExpressionParser();
    try {
        IPtr<IADStanExpressionEvaluator> ev =
            FParser->Prepare(FParserDataSource, AExpression, {}, TADParserOptions{poDefaultExpr}, QString());
        const Variant v = ev->Evaluate();
        // the fields arrive decoded: the result is text already
        AValue = v.IsClear() ? QString() : v.ToString();
        return true;
    } catch (const EADExprUnknownName&) {
        return false;
    }
}

// ================================================================ file processor

TImportFilterDbfProcessor::~TImportFilterDbfProcessor()
{
    if (FReader)
        FReader->SetDbfFile(nullptr);
}

void TImportFilterDbfProcessor::SetData(TStream* AValue)
{
    if (AValue != FData) {
        if (FReader)
            FReader->SetDbfFile(nullptr);
        FDbfFile.reset();
    }
    TImportFilterDataProcessor::SetData(AValue);
}

IPtr<IFieldValuesReader> TImportFilterDbfProcessor::GetValuesReader()
{
    if (!FFieldValuesReader) {
        FReader = new TDbfFieldValueReader;
        FFieldValuesReader = IPtr<IFieldValuesReader>(FReader);
    }
    return FFieldValuesReader;
}

void TImportFilterDbfProcessor::SetReadProcessor(const IPtr<IReadProcessor>& AValue)
{
    FReadProcessor = AValue;
    if (AValue)
        AValue->SetFieldValuesReader(GetValuesReader());
}

void TImportFilterDbfProcessor::Execute()
{
    GetValuesReader();
    if (!FDbfFile) {
        // errors about a damaged file name the document's file
        FDbfFile = TDbfStream::CreateRead(*FData, true, FDocument ? FDocument->GetFileName() : QString());
        FReader->SetDbfFile(FDbfFile.get());
    }
    // every record, also one marked deleted, is read by its index
    for (uint32_t i = 0; i < FDbfFile->GetRecNum(); ++i) {
        FDbfFile->ReadRec(nullptr, i);
        FReader->PrepareRecord();
        FReadProcessor->Execute();
    }
}

// ================================================================ filters

TImportFilterDbfToDataSet::TImportFilterDbfToDataSet()
{
    FReadProcessorClass = QStringLiteral("TReadProcessorFlat");
    FFileProcessorClass = [] { return IPtr<IImportDataProcessor>(new TImportFilterDbfProcessor); };
}

TImportFilterDbfToMasterDetail::TImportFilterDbfToMasterDetail()
{
    FReadProcessorClass = QStringLiteral("TReadProcessorMasterDetail");
    FFileProcessorClass = [] { return IPtr<IImportDataProcessor>(new TImportFilterDbfProcessor); };
}

void RegisterPlikiImportFilterDbfTypes()
{
    TContainer& c = GlobalContainer();
    c.RegisterType<IDocumentImportFilter, TImportFilterDbfToDataSet>(QStringLiteral("TImportFilterDbfToDataSet"))
        .AsTransient();
    c.RegisterType<IDocumentImportFilter, TImportFilterDbfToMasterDetail>(
         QStringLiteral("TImportFilterDbfToMasterDetail"))
        .AsTransient();
}
