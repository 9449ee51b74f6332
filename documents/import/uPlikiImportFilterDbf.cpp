#include "documents/import/uPlikiImportFilterDbf.h"

#include "documents/workbook/HbConvUni.h"
#include "platform/di/Container.h"
#include "documents/contract/uQDOpcjeKodowanie.h"

#include <mutex>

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
    ++FSourceStamp;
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

const TDbfFieldValueReader::TLetters& TDbfFieldValueReader::LettersFor(TStandardyZnakow AFrom, TLanguages ALang1,
                                                                       TLanguages ALang2)
{
    // asked for once per reader and code page: a lock is cheap beside the
    // 256 conversions each import would otherwise make again
    static std::mutex lock;
    static std::map<std::tuple<int, int, int>, std::unique_ptr<TLetters>> tables;
    const std::tuple<int, int, int> key{int(AFrom), int(ALang1), int(ALang2)};
    const std::lock_guard<std::mutex> guard(lock);
    std::unique_ptr<TLetters>& letters = tables[key];
    if (!letters) {
        // both conversions go byte by byte: their composition is one table
        auto made = std::make_unique<TLetters>();
        for (int b = 0; b < 256; ++b) {
            made->letter[b] = 0;
            made->refused[b] = false;
            try {
                const QString one = StringToUniString(Convert(QByteArray(1, char(b)), AFrom, szMazovia), ALang1, ALang2);
                made->letter[b] = one.at(0).unicode();
            } catch (const Exception&) {
                made->refused[b] = true;
            }
        }
        letters = std::move(made);
    }
    return *letters;
}

QString TDbfFieldValueReader::ConvertText(QByteArrayView ARaw)
{
    if (ARaw.isEmpty())
        return QString();
    const TStandardyZnakow from = FDbfFile->HasPlStandard() ? FDbfFile->PlStandard() : FZnakiPl;
    const TLanguages lang1 = GetLang1(), lang2 = GetLang2();
    auto longWay = [&] { return StringToUniString(Convert(ARaw.toByteArray(), from, szMazovia), lang1, lang2); };
    if (lang2 == lgCirilic)
        return longWay();  // the converter's own refusal
    const std::tuple<int, int, int> key{int(from), int(lang1), int(lang2)};
    if (!FLastLetters || key != FLastKey) {
        FLastLetters = &LettersFor(from, lang1, lang2);
        FLastKey = key;
    }
    const TLetters& letters = *FLastLetters;
    QString text(ARaw.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    const auto* in = reinterpret_cast<const uint8_t*>(ARaw.data());
    for (qsizetype i = 0; i < ARaw.size(); ++i) {
        if (letters.refused[in[i]])
            return longWay();
        out[i] = letters.letter[in[i]];
    }
    return text;
}

bool TDbfFieldValueReader::GetValueFromField(const QString& AFieldName, QString& AValue)
{
    THbField* f = FDbfFile->FindField(AFieldName);
    if (!f)
        return false;
    // converted where it stands in the record: no copy of the raw bytes
    AValue = ConvertText(f->View());
    return true;
}

int TDbfFieldValueReader::FieldPosition(const QString& AFieldName)
{
    THbField* f = FDbfFile->FindField(AFieldName);
    return f ? FDbfFile->Fields().IndexOf(f) : -1;
}

void TDbfFieldValueReader::GetValueFromPosition(int APosition, QString& AValue)
{
    AValue = ConvertText(FDbfFile->Fields().At(APosition)->View());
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
