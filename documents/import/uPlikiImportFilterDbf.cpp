/*
 * Feeds the records of a DBF file one by one to a read processor and gives it their fields as
 * converted text. The file processor opens the DBF over its stream and hands it to the values
 * reader; then each record is read, prepared and executed in that order, because its languages
 * must be settled before a text is converted. The reader turns bytes into letters through a table
 * shared by all readers and falls back to the full conversion where the table has no answer.
 * Expressions get their field texts through the same conversion.
 */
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

// The two languages are only a start, which the file's header and then its records may replace;
// the code page serves files that name none.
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
    // Positions handed out for the earlier file no longer hold, which the new stamp tells their
    // keepers.
    ++FSourceStamp;
    FLanguageInfo.reset();
    // The parser source keeps the old file's pointer, so it is dropped here and built again on
    // demand.
    FParserDataSource = nullptr;
    FLettersChosen = false;
    if (!AValue)
        return;
    if (AValue->HasLang1())
        FLang1 = AValue->UserLang1();
    if (AValue->HasLang2())
        FLang2 = AValue->UserLang2();
}

// Call after the record is read and before its values are asked for. A language of 0 leaves the
// one in force, which may come from an earlier record.
void TDbfFieldValueReader::PrepareRecord()
{
    if (!FLanguageInfo)
        FLanguageInfo = std::make_unique<THbRvDocDbfLanguageInfo>(FDbfFile, QStringLiteral("LANGS______"));
    if (const int l1 = FLanguageInfo->GetLang1(); l1 != 0)
        FLang1 = TLanguages(l1);
    if (const int l2 = FLanguageInfo->GetLang2(); l2 != 0)
        FLang2 = TLanguages(l2);
    // Only marks the table as outdated; the next text converted chooses the new one.
    if (FLang1 != FCurLang1 || FLang2 != FCurLang2)
        FLettersChosen = false;
}

// The reference stays good after the lock is released: a table is complete before it is stored, is
// not changed later, and sits behind a pointer in a map from which nothing is erased.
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
                // A refused byte is only noted, so one bad byte does not spoil the table for texts
                // without it.
                made->refused[b] = true;
            }
        }
        made->zeroIsSpace = !made->refused[0] && made->letter[0] == u' ';
        // One differing or refused byte in 0x20 to 0x7F is enough to switch off the widening in
        // steps, which copies these bytes without a look at the table.
        made->printableSame = true;
        for (int b = 0x20; b < 0x80; ++b)
            if (made->refused[b] || made->letter[b] != b)
                made->printableSame = false;
        letters = std::move(made);
    }
    return *letters;
}

void TDbfFieldValueReader::ChooseLetters()
{
    // Kept so that ConvertText notices when the file's code page changes. A standard named by the
    // file goes before the one from the options.
    FCodePage = FDbfFile->CodePageByte();
    FFrom = FDbfFile->HasPlStandard() ? FDbfFile->PlStandard() : FZnakiPl;
    FCurLang1 = GetLang1();
    FCurLang2 = GetLang2();
    // the converter refuses Cyrillic itself: those texts go the long way
    FLetters = FCurLang2 == lgCirilic ? nullptr : &LettersFor(FFrom, FCurLang1, FCurLang2);
    FLettersChosen = true;
}

QString TDbfFieldValueReader::ConvertText(QByteArrayView ARaw)
{
    if (ARaw.isEmpty())
        return QString();
    // the table is chosen again only when the languages or the code page change
    if (!FLettersChosen || FCodePage != FDbfFile->CodePageByte())
        ChooseLetters();
    // Starts again from the raw bytes, so letters already written to the output do not matter. For
    // a refused byte this conversion raises the error the caller should see.
    auto longWay = [&] { return StringToUniString(Convert(ARaw.toByteArray(), FFrom, szMazovia), FCurLang1, FCurLang2); };
    if (!FLetters)
        return longWay();
    const TLetters& letters = *FLetters;
    const qsizetype size = ARaw.size();
    char16_t* out = FTexts.Reserve(size);
    const auto* in = reinterpret_cast<const uint8_t*>(ARaw.data());
    qsizetype i = 0;
#ifdef __SSE2__
    if (letters.printableSame) {
        // printable ASCII bytes are widened as they are, sixteen or eight at a
        // time; only the other bytes of a step go through the table
        const __m128i zero = _mm_setzero_si128(), space = _mm_set1_epi8(0x20);
        // zero bytes, the padding of many writers, are blanks made at once
        const __m128i zeroTo = letters.zeroIsSpace ? space : zero;
        auto padded = [&](__m128i bytes) { return _mm_or_si128(bytes, _mm_and_si128(_mm_cmpeq_epi8(bytes, zero), zeroTo)); };
        // bytes from 0x80 on are negative as signed, below the space too
        auto others = [&](qsizetype at, unsigned mask) {
            // Visits the set bits from the lowest up, clearing each in turn: mask 10010 in binary
            // handles the bytes at + 1 and at + 4.
            for (; mask != 0; mask &= mask - 1) {
                const qsizetype k = at + __builtin_ctz(mask);
                if (letters.refused[in[k]])
                    return false;
                out[k] = letters.letter[in[k]];
            }
            return true;
        };
        // Loads just eight bytes; the empty upper half of the register can also test as below the
        // space, so the mask is cut to its low eight bits.
        auto eight = [&](qsizetype at) {
            const __m128i bytes = padded(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + at)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at), _mm_unpacklo_epi8(bytes, zero));
            return others(at, unsigned(_mm_movemask_epi8(_mm_cmplt_epi8(bytes, space))) & 0xFFu);
        };
        for (; i + 16 <= size; i += 16) {
            const __m128i bytes = padded(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi8(bytes, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8), _mm_unpackhi_epi8(bytes, zero));
            if (!others(i, unsigned(_mm_movemask_epi8(_mm_cmplt_epi8(bytes, space)))))
                return longWay();
        }
        if (i + 8 <= size) {
            if (!eight(i))
                return longWay();
            i += 8;
        }
        // the last bytes of a text of eight or more: its last eight again,
        // which writes the letters already made once more
        if (i < size && size >= 8) {
            // For 29 bytes the loop makes 0 to 15, the step of eight makes 16 to 23, and this one
            // makes 21 to 28. Starting at size - 8 keeps the load and the store within the text.
            if (!eight(size - 8))
                return longWay();
            i = size;
        }
    }
#endif
    // Does the whole text when it is shorter than eight bytes, when printable bytes are not their
    // own letters, or without SSE2; after the steps above nothing is left for it.
    for (; i < size; ++i) {
        if (letters.refused[in[i]])
            return longWay();
        out[i] = letters.letter[in[i]];
    }
    return FTexts.Take(size);
}

// False means that the file has no such field; an empty field is found and gives an empty text.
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

// APosition must come from FieldPosition under the current source stamp and must not be its -1.
void TDbfFieldValueReader::GetValueFromPosition(int APosition, QString& AValue)
{
    AValue = ConvertText(FDbfFile->Fields().At(APosition)->View());
}

void TDbfFieldValueReader::PrepareDataSource()
{
    // Built once for each file. The callback converts when it is called, so it follows the
    // languages of the record then current.
    if (!FParserDataSource)
        FParserDataSource = IPtr<IADStanExpressionDataSource>(
            new THbDbfParserSource(FDbfFile, nfaError, [this](const QByteArray& raw) { return ConvertText(raw); }));
}

bool TDbfFieldValueReader::GetValueFromExpression(const QString& AExpression, QString& AValue)
{
    PrepareDataSource();
    if (!FParser)
        FParser = CreateExpressionParser();
    // Only an unknown name becomes false; other errors go on to the caller. A Null result counts
    // as found and gives an empty text.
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
    // The reader is reference counted and may outlive this object in a read processor, so it must
    // let go of the file before the file is destroyed.
    if (FReader)
        FReader->SetDbfFile(nullptr);
}

void TImportFilterDbfProcessor::SetData(TStream* AValue)
{
    // Setting the same stream again keeps the open file, and the next Execute runs through it
    // without opening it anew. For another stream the reader is detached first, as it holds a
    // plain pointer to the file.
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
        // The interface pointer owns the reader; FReader only gives access to SetDbfFile and is
        // valid as long as that pointer is held.
        FReader = new TDbfFieldValueReader;
        FFieldValuesReader = IPtr<IFieldValuesReader>(FReader);
    }
    return FFieldValuesReader;
}

void TImportFilterDbfProcessor::SetReadProcessor(const IPtr<IReadProcessor>& AValue)
{
    // Must be given a processor before Execute, which calls it without a check.
    FReadProcessor = AValue;
    if (AValue)
        AValue->SetFieldValuesReader(GetValuesReader());
}

void TImportFilterDbfProcessor::Execute()
{
    // Makes sure FReader exists before it is used below.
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
    // Each call makes a new processor, so imports do not share an open file or a reader.
    FFileProcessorClass = [] { return IPtr<IImportDataProcessor>(new TImportFilterDbfProcessor); };
}

TImportFilterDbfToMasterDetail::TImportFilterDbfToMasterDetail()
{
    FReadProcessorClass = QStringLiteral("TReadProcessorMasterDetail");
    FFileProcessorClass = [] { return IPtr<IImportDataProcessor>(new TImportFilterDbfProcessor); };
}

void RegisterPlikiImportFilterDbfTypes()
{
    // The names are the keys by which the filters are asked for. Transient means a new filter for
    // each request, so no state passes from one import to the next.
    TContainer& c = GlobalContainer();
    c.RegisterType<IDocumentImportFilter, TImportFilterDbfToDataSet>(QStringLiteral("TImportFilterDbfToDataSet"))
        .AsTransient();
    c.RegisterType<IDocumentImportFilter, TImportFilterDbfToMasterDetail>(
         QStringLiteral("TImportFilterDbfToMasterDetail"))
        .AsTransient();
}
