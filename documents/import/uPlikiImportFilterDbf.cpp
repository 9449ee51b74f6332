#include "documents/import/uPlikiImportFilterDbf.h"

#include "documents/workbook/HbConvUni.h"
#include "platform/di/Container.h"
#include "documents/contract/uQDOpcjeKodowanie.h"

#include <mutex>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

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
        made->printableSame = true;
        for (int b = 0x20; b < 0x80; ++b)
            if (made->refused[b] || made->letter[b] != b)
                made->printableSame = false;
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
    const qsizetype size = ARaw.size();
    char16_t* out = FTexts.Reserve(size);
    const auto* in = reinterpret_cast<const uint8_t*>(ARaw.data());
    qsizetype i = 0;
#ifdef __SSE2__
    if (letters.printableSame) {
        // eight printable ASCII bytes at a time are widened as they are; a
        // step with any other byte goes through the table
        const __m128i zero = _mm_setzero_si128(), space = _mm_set1_epi8(0x20);
        for (; i + 8 <= size; i += 8) {
            const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + i));
            // bytes from 0x80 on are negative as signed, below the space too
            if ((_mm_movemask_epi8(_mm_cmplt_epi8(bytes, space)) & 0xFF) != 0) {
                for (qsizetype k = i; k < i + 8; ++k) {
                    if (letters.refused[in[k]])
                        return longWay();
                    out[k] = letters.letter[in[k]];
                }
                continue;
            }
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi8(bytes, zero));
        }
    }
#endif
    for (; i < size; ++i) {
        if (letters.refused[in[i]])
            return longWay();
        out[i] = letters.letter[in[i]];
    }
    return FTexts.Take(size);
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
