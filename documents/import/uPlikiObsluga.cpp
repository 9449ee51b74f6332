#include "documents/import/uPlikiObsluga.h"

#include "documents/import/HbShtFile.h"
#include "framework/HbStrUtils.h"
#include "platform/di/Container.h"
#include "platform/rtl/Format.h"
#include "documents/contract/udmSlowniki.h"

QString FormatFieldName(const QString& AName, int ANumber)
{
    if (!AName.contains(u'%'))
        return AName;
    return Format(AName, {Variant(ANumber)});
}

// ================================================================ file service

TRvFileService::TRvFileService(const IPtr<IQDDokumentyInfo>& ADocumentsInfo,
                               const IPtr<IQDDocRecognizerService>& ARecognizerService)
    : FDocumentsInfo(ADocumentsInfo), FRecognizerService(ARecognizerService)
{
}

IDocumentListPtr TRvFileService::FileLoad(const QString& AFileName, TQDOpenMode AOpenMode, TComponent* AOwner)
{
    TFileStream stream(AFileName, fmOpenRead | fmShareDenyWrite);
    return FileLoad(stream, AOpenMode, AFileName, AOwner);
}

IDocumentListPtr TRvFileService::FileLoad(TStream& AStream, TQDOpenMode AOpenMode, const QString& AFileName,
                                          TComponent* AOwner)
{
    QString typ, filtr;
    FileRecognize(AFileName, AStream, typ, filtr);
    IPtr<IQDDocumentLoader> loader = GetDocumentLoader(typ, AOpenMode);
    auto list = std::make_shared<IDocumentList>();
    loader->SetDocuments(list);
    loader->Execute(AStream, AFileName, filtr, AOwner);
    return list;
}

void TRvFileService::FileLoad(const IPtr<IDocument>& ADocument, const QString& AFileName, TQDOpenMode AOpenMode,
                              const IDocumentListPtr& ADocumentsList, TComponent* AOwner)
{
    TFileStream stream(AFileName, fmOpenRead | fmShareDenyWrite);
    QString typ, filtr;
    FileRecognize(AFileName, stream, typ, filtr);
    ADocument->SetFileName(AFileName);
    ADocument->SetKind(typ);
    IPtr<IQDDocumentLoader> loader = GetDocumentLoader(typ, AOpenMode);
    loader->SetDocuments(ADocumentsList);
    loader->Execute(ADocument, stream, filtr, AOwner);
}

void TRvFileService::FileRecognize(const QString& AFileName, TStream& AStream, QString& ADokumentTyp,
                                   QString& AFiltrNazwaKlasy)
{
    ADokumentTyp.clear();
    AFiltrNazwaKlasy.clear();
    try {
        if (!FRecognizerService->Recognize(AStream, AFiltrNazwaKlasy, ADokumentTyp))
            throw EFileRecognizerError(QStringLiteral("Nie można rozpoznać typu dla pliku: %s"));
    } catch (EFileRecognizerError& e) {
        // the recognisers see only the stream: the name is filled in here
        if (e.Message().contains(QLatin1String("%s")))
            e.SetMessage(Format(e.Message(), {Variant(AFileName)}));
        throw;
    }
}

IPtr<IQDDocumentLoader> TRvFileService::GetDocumentLoader(const QString& ADokumentTyp, TQDOpenMode AOpenMode)
{
    TContainer& c = GlobalContainer();
    const QString id = FileOpenModeDocumentId(ADokumentTyp, AOpenMode);
    IPtr<IQDDocumentLoader> loader = c.TryResolve<IQDDocumentLoader>(id);
    if (!loader && !ADokumentTyp.isEmpty())
        loader = c.TryResolve<IQDDocumentLoader>(ADokumentTyp);
    if (!loader)
        loader = c.Resolve<IQDDocumentLoader>();
    loader->SetDocumentType(ADokumentTyp);
    loader->SetDocumentName(FDocumentsInfo ? FDocumentsInfo->Nazwa(ADokumentTyp) : QString());
    return loader;
}

// ================================================================ filters

TImportFilterForFile::TImportFilterForFile()
    : FReadProcessorNotifyClass([] { return IPtr<IReadProcessorNotify>(new TReadProcessorNotifier); })
{
}

TImportFilterForFile::~TImportFilterForFile()
{
    // processors point at the metadata: let them go first
    FFileProcessor = nullptr;
    FReadProcessor = nullptr;
}

void TImportFilterForFile::SetData(TStream* AValue)
{
    TImportFilter::SetData(AValue);
    if (FFileProcessor)
        FFileProcessor->SetData(AValue);
}

void TImportFilterForFile::PrepareReadProcessor()
{
    if (FReadProcessor)
        return;
    FReadProcessor = ServiceLocator::GetService<IReadProcessor>(FReadProcessorClass);
    FReadProcessor->SetData(FDocumentData);
    FReadProcessor->SetProcessNotify(FReadProcessorNotifyClass());
    FReadProcessor->SetMetaData(FMetaData.get());
    if (FFileProcessor)
        FFileProcessor->SetReadProcessor(FReadProcessor);
}

IPtr<IDocumentImportFilterMetaDataPreparator> TImportFilterForFile::GetMetadataPreparator()
{
    if (!FMetaDataPreparator)
        FMetaDataPreparator = ServiceLocator::GetService<IDocumentImportFilterMetaDataPreparator>();
    return FMetaDataPreparator;
}

void TImportFilterForFile::Execute()
{
    if (!FMetaData)
        FMetaData.reset(GetMetadataPreparator()->Prepare());
    PrepareReadProcessor();
    if (!FFileProcessor) {
        FFileProcessor = FFileProcessorClass();
        FFileProcessor->SetData(FData);
        FFileProcessor->SetReadProcessor(FReadProcessor);
    }
    FFileProcessor->SetDocument(FDocument);
    FFileProcessor->Execute();
}

TDataSet* TDocumentImportFilterMetaDataPreparator::Prepare()
{
    std::unique_ptr<TMemTable> clone = dmSlowniki().GetClone(FiltryPowiazaniaPolName);
    QString kind = FKind;
    kind.replace(QLatin1String("'"), QLatin1String("''"));
    // "ltLp" must not take the rows of "ltLpAdd2002": whole values only
    clone->SetFilterOptions(TFilterOptions{foNoPartialCompare});
    clone->SetFilter(QStringLiteral("Dokument = '%1'").arg(kind));
    clone->SetFiltered(true);
    clone->SetIndexFieldNames(QStringLiteral("Wersja:D;PoleRaportu;Numer"));
    clone->First();
    return clone.release();
}

void TReadProcessorNotifier::ProcessFieldValueBefore(bool&) {}

void TReadProcessorNotifier::SetFieldValueBefore(QString&, bool&) {}

// ================================================================ read processors

void TReadProcessor::SetMetaData(TDataSet* AValue)
{
    if (AValue == FMetaData)
        return;
    FMetaData = AValue;
    static const char* const names[fiCount] = {"PolaNumIlosc", "PolaNumOd", "PodzialLinii", "PoleRaportu",
                                               "PolePliku",    "Wyrazenie", "Numer"};
    for (int i = 0; i < fiCount; ++i)
        FFields[i] = AValue ? AValue->FieldByName(QLatin1String(names[i])) : nullptr;
}

int TReadProcessor::IntOf(int AField) const
{
    return FFields[AField] ? FFields[AField]->AsInteger() : 0;
}

QString TReadProcessor::TextOf(int AField) const
{
    return FFields[AField] ? FFields[AField]->AsString() : QString();
}

bool TReadProcessor::BoolOf(int AField) const
{
    return FFields[AField] && FFields[AField]->AsBoolean();
}

bool TReadProcessor::LeaveRow()
{
    bool leave = false;
    if (FProcessNotify)
        FProcessNotify->ProcessFieldValueBefore(leave);
    return leave;
}

void TReadProcessor::AssignFieldValue(const QString& ASource, const QString& AReportField, bool AAppend,
                                      int ALineWidth, bool AIsExpression, int ANumber)
{
    const QString key = AReportField.toLower();
    if (FPolaOdczytane.contains(key))
        return;
    QString value;
    const bool got = AIsExpression ? FFieldValuesReader->GetValueFromExpression(ASource, value)
                                   : FFieldValuesReader->GetValueFromField(ASource, value);
    if (!got)
        return;
    TField* field = FDataSet->FieldByName(AReportField);
    if (field->DataType() == ftWideMemo)
        value = StringToBase64UTF8(value);
    if (ALineWidth > 0)
        value = TextDivide(value, ALineWidth);
    bool set = true;
    if (FProcessNotify)
        FProcessNotify->SetFieldValueBefore(value, set);
    if (set) {
        if (AAppend || ANumber > 1)
            field->SetAsString(field->AsString() + value);
        else
            field->SetAsString(value);
    }
    FPolaOdczytane.insert(key);
}

int TReadProcessor::RowCount()
{
    int rows = 1;
    FMetaData->First();
    for (; !FMetaData->Eof(); FMetaData->Next())
        rows = std::max(rows, IntOf(fiPolaNumIlosc));
    return rows;
}

void TReadProcessor::AppendRecord(const std::function<void()>& AFill)
{
    FDataSet->Append();
    try {
        AFill();
        FDataSet->Post();
    } catch (...) {
        FDataSet->Cancel();
        throw;
    }
}

void TReadProcessorFlat::Execute()
{
    FDataSet = FData->GetByName(FDataSetName);
    AppendRecord([this] { ProcessFieldValuesToReport(); });
}

void TReadProcessorFlat::ProcessFieldValuesToReport()
{
    FPolaOdczytane.clear();
    FMetaData->First();
    for (; !FMetaData->Eof(); FMetaData->Next()) {
        if (LeaveRow())
            continue;
        const QString pole = TextOf(fiPoleRaportu), plik = TextOf(fiPolePliku);
        const int ilosc = IntOf(fiPolaNumIlosc), width = IntOf(fiPodzialLinii), numer = IntOf(fiNumer);
        const bool wyr = BoolOf(fiWyrazenie);
        if (ilosc < 2) {
            AssignFieldValue(plik, pole, false, width, wyr, numer);
            continue;
        }
        const int start = FFields[fiPolaNumOd] && !FFields[fiPolaNumOd]->IsNull() ? IntOf(fiPolaNumOd) : 1;
        if (FormatFieldName(pole, start) != pole) {
            for (int i = 0; i < ilosc; ++i)
                AssignFieldValue(FormatFieldName(plik, start + i), FormatFieldName(pole, start + i), true, width,
                                 wyr, numer);
        } else {
            QStringList parts;
            for (int i = 0; i < ilosc; ++i)
                parts << FormatFieldName(plik, start + i);
            AssignFieldValue(parts.join(u'+'), pole, false, width, true, numer);
        }
    }
}

void TReadProcessorTable::Execute()
{
    FDataSet = FData->GetByName(FDataSetName);
    const int rows = RowCount();
    for (int row = 1; row <= rows; ++row)
        AppendRecord([this, row] { FillRow(row, 0); });
}

void TReadProcessorTable::FillRow(int ARow, int ANumber)
{
    FPolaOdczytane.clear();
    FMetaData->First();
    for (; !FMetaData->Eof(); FMetaData->Next()) {
        const int od = FFields[fiPolaNumOd] && !FFields[fiPolaNumOd]->IsNull() ? IntOf(fiPolaNumOd) : 1;
        const int ilosc = IntOf(fiPolaNumIlosc);
        if (ARow < od || ARow >= od + ilosc)
            continue;
        if (LeaveRow())
            continue;
        AssignFieldValue(FormatFieldName(TextOf(fiPolePliku), ANumber != 0 ? ANumber : ARow), TextOf(fiPoleRaportu),
                         false, IntOf(fiPodzialLinii), BoolOf(fiWyrazenie), IntOf(fiNumer));
    }
}

void TReadProcessorDetailTable::MoveByRec(TDataSet* ADataSet, const std::function<void()>& AAction)
{
    if (TDataSet* master = ADataSet->MasterDataSet()) {
        MoveByRec(master, [ADataSet, &AAction] {
            ADataSet->First();
            while (!ADataSet->Eof()) {
                AAction();
                ADataSet->Next();
            }
        });
    } else {
        AAction();
    }
}

void TReadProcessorDetailTable::Execute()
{
    FDataSet = FData->GetByName(FDataSetName);
    const int rows = RowCount();
    TDataSet* master = FDataSet->MasterDataSet();
    if (!master)
        return;
    int number = 1;
    MoveByRec(master, [this, rows, &number] {
        for (int row = 1; row <= rows; ++row) {
            const int n = number++;
            AppendRecord([this, row, n] { FillRow(row, n); });
        }
    });
}

// ---------------------------------------------------------------- master-detail

TReadProcessorMasterDetail::TReadProcessorMasterDetail(const QString& ADetailName) : FDetailNameArray{ADetailName} {}

void TReadProcessorMasterDetail::Init()
{
    if (FDetailNameArray.value(0).isEmpty())
        FDetailNameArray[0] = QStringLiteral("Detail");
    CreateProcessors();
}

static IPtr<IReadProcessor> NewProcessor(TReadProcessor* AProcessor, const QString& AName)
{
    IPtr<IReadProcessor> p(AProcessor);
    p->SetDataSetName(AName);
    return p;
}

void TReadProcessorMasterDetail::CreateProcessors()
{
    FMaster = NewProcessor(new TReadProcessorFlat, QStringLiteral("Master"));
    FDetailArray.clear();
    for (const QString& name : FDetailNameArray)
        FDetailArray << NewProcessor(new TReadProcessorTable, name);
}

void TReadProcessorMasterDetailL2::CreateProcessors()
{
    FDetailNameArray = {QStringLiteral("Detail"), QStringLiteral("DetailL2")};
    FMaster = NewProcessor(new TReadProcessorFlat, QStringLiteral("Master"));
    FDetailArray = {NewProcessor(new TReadProcessorTable, FDetailNameArray[0]),
                    NewProcessor(new TReadProcessorDetailTable, FDetailNameArray[1])};
}

void TReadProcessorMasterDetailL3::CreateProcessors()
{
    FDetailNameArray = {QStringLiteral("Detail"), QStringLiteral("DetailL2"), QStringLiteral("DetailL3")};
    FMaster = NewProcessor(new TReadProcessorFlat, QStringLiteral("Master"));
    FDetailArray = {NewProcessor(new TReadProcessorTable, FDetailNameArray[0]),
                    NewProcessor(new TReadProcessorDetailTable, FDetailNameArray[1]),
                    NewProcessor(new TReadProcessorDetailTable, FDetailNameArray[2])};
}

void TReadProcessorMasterDetail::SetData(const IPtr<IHbDataSetContainer>& AValue)
{
    FMaster->SetData(AValue);
    for (auto& d : FDetailArray)
        d->SetData(AValue);
}

void TReadProcessorMasterDetail::SetFieldValuesReader(const IPtr<IFieldValuesReader>& AValue)
{
    FMaster->SetFieldValuesReader(AValue);
    for (auto& d : FDetailArray)
        d->SetFieldValuesReader(AValue);
}

void TReadProcessorMasterDetail::SetMetaData(TDataSet* AValue)
{
    FMaster->SetMetaData(AValue);
    for (auto& d : FDetailArray)
        d->SetMetaData(AValue);
}

void TReadProcessorMasterDetail::SetProcessNotify(const IPtr<IReadProcessorNotify>& AValue)
{
    FMaster->SetProcessNotify(AValue);
    for (auto& d : FDetailArray)
        d->SetProcessNotify(AValue);
}

void TReadProcessorMasterDetail::SetDetailDataSetName(const QString& AValue)
{
    if (FDetailNameArray.isEmpty())
        FDetailNameArray << AValue;
    else
        FDetailNameArray[0] = AValue;
}

void TReadProcessorMasterDetail::Execute()
{
    TDataSet* meta = FMaster->GetMetaData();
    const QString filter = meta->Filter();
    const bool filtered = meta->Filtered();
    const TFilterOptions options = meta->FilterOptions();
    // "Detail" must not take the rows of "DetailL2": whole values only
    TFilterOptions whole = options;
    whole.Include(foNoPartialCompare);
    meta->SetFilterOptions(whole);
    auto restrict = [&](const QString& AName) {
        QString name = AName;
        name.replace(QLatin1String("'"), QLatin1String("''"));
        const QString own = QStringLiteral("Zbior = '%1'").arg(name);
        meta->SetFilter(filter.trimmed().isEmpty() ? own : QStringLiteral("%1 and %2").arg(filter, own));
        meta->SetFiltered(true);
    };
    try {
        restrict(FMaster->GetDataSetName());
        FMaster->Execute();
        for (int i = 0; i < FDetailArray.size(); ++i) {
            FDetailArray[i]->SetDataSetName(FDetailNameArray.value(i));
            restrict(FDetailNameArray.value(i));
            FDetailArray[i]->Execute();
        }
    } catch (...) {
        meta->SetFilter(filter);
        meta->SetFilterOptions(options);
        meta->SetFiltered(filtered);
        throw;
    }
    meta->SetFilter(filter);
    meta->SetFilterOptions(options);
    meta->SetFiltered(filtered);
}

// ================================================================ registration

template <class T>
static IPtr<IReadProcessor> MakeMasterDetail()
{
    auto* p = new T;
    IPtr<IReadProcessor> r(static_cast<IReadProcessor*>(p));
    p->Init();
    return r;
}

void RegisterPlikiObslugaTypes()
{
    TContainer& c = GlobalContainer();
    c.RegisterType<IReadProcessor, TReadProcessorFlat>(QStringLiteral("TReadProcessorFlat")).AsTransient();
    c.RegisterType<IReadProcessor, TReadProcessorTable>(QStringLiteral("TReadProcessorTable")).AsTransient();
    c.RegisterFactory<IReadProcessor>(&MakeMasterDetail<TReadProcessorMasterDetail>,
                                      QStringLiteral("TReadProcessorMasterDetail"))
        .AsTransient();
    c.RegisterFactory<IReadProcessor>(&MakeMasterDetail<TReadProcessorMasterDetailL2>,
                                      QStringLiteral("TReadProcessorMasterDetailL2"))
        .AsTransient();
    c.RegisterFactory<IReadProcessor>(&MakeMasterDetail<TReadProcessorMasterDetailL3>,
                                      QStringLiteral("TReadProcessorMasterDetailL3"))
        .AsTransient();
    c.RegisterType<IDocumentImportFilterMetaDataPreparator, TDocumentImportFilterMetaDataPreparator>()
        .AsTransient();
}
