/*
 * Loads document files and copies their values into report datasets. The file service recognises a
 * stream's document type, picks a loader for it and runs that loader. An import filter, once
 * executed, prepares the mapping metadata, then a read processor, then a file processor that is
 * handed the read processor. Read processors turn the mapping rows into cached steps, which take
 * values from the values reader and write them to dataset records. The master-detail processors
 * run several such processors over one shared metadata dataset, narrowing its filter for each.
 */
#include "documents/import/uPlikiObsluga.h"

#include "documents/import/HbShtFile.h"
#include "framework/HbStrUtils.h"
#include "platform/di/Container.h"
#include "platform/rtl/Format.h"
#include "documents/contract/udmSlowniki.h"

#include <typeinfo>

// A name without a percent sign comes back unchanged, whatever the number. With one, the number
// fills the placeholder: "Poz%d" and 3 give "Poz3".
QString FormatFieldName(const QString& AName, int ANumber)
{
    if (!AName.contains(u'%'))
        return AName;
    return Format(AName, {Variant(ANumber)});
}

// ================================================================ file service

namespace {

// A reader sees only the stream: a refusal whose text asks for the file's
// name gets it here, where the name is known.
template <class F>
void NamingTheFile(const QString& AFileName, F&& ARead)
{
    try {
        ARead();
    } catch (EFileRecognizerError& e) {
        // The exception is caught by reference and thrown on with a bare throw, so the caller
        // receives the same object with the name filled in.
        e.FillFileName(AFileName);
        throw;
    }
}

} // namespace

TRvFileService::TRvFileService(const IPtr<IQDDokumentyInfo>& ADocumentsInfo,
                               const IPtr<IQDDocRecognizerService>& ARecognizerService)
    : FDocumentsInfo(ADocumentsInfo), FRecognizerService(ARecognizerService)
{
}

IDocumentListPtr TRvFileService::FileLoad(const QString& AFileName, TQDOpenMode AOpenMode, TComponent* AOwner)
{
    // Other programs may read the file during the load but not write to it. The stream closes when
    // this method returns, so a loader can use it only during Execute.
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
    NamingTheFile(AFileName, [&] { loader->Execute(AStream, AFileName, filtr, AOwner); });
    return list;
}

void TRvFileService::FileLoad(const IPtr<IDocument>& ADocument, const QString& AFileName, TQDOpenMode AOpenMode,
                              const IDocumentListPtr& ADocumentsList, TComponent* AOwner)
{
    TFileStream stream(AFileName, fmOpenRead | fmShareDenyWrite);
    QString typ, filtr;
    FileRecognize(AFileName, stream, typ, filtr);
    // The document gets its name and kind before the loader runs, so a loader that looks at them
    // finds them set. If loading then throws, the document keeps both.
    ADocument->SetFileName(AFileName);
    ADocument->SetKind(typ);
    IPtr<IQDDocumentLoader> loader = GetDocumentLoader(typ, AOpenMode);
    loader->SetDocuments(ADocumentsList);
    NamingTheFile(AFileName, [&] { loader->Execute(ADocument, stream, filtr, AOwner); });
}

void TRvFileService::FileRecognize(const QString& AFileName, TStream& AStream, QString& ADokumentTyp,
                                   QString& AFiltrNazwaKlasy)
{
    // Both results are emptied first, so nothing from an earlier call is left in the caller's
    // strings if recognition throws.
    ADokumentTyp.clear();
    AFiltrNazwaKlasy.clear();
    // the name is filled in where the recognisers' text asks for it, and never read as a format
    NamingTheFile(AFileName, [&] {
        // The recogniser takes the filter class name before the document type, the reverse of this
        // method's own parameters. Both are strings, so the compiler would not notice a swap.
        if (!FRecognizerService->Recognize(AStream, AFiltrNazwaKlasy, ADokumentTyp))
            throw EFileRecognizerError::ForFile(QStringLiteral("Nie można rozpoznać typu dla pliku: %s"));
    });
}

// Looks from the most specific registration to the least: first the id made of type and open mode,
// then the type alone, then the unnamed default loader. An empty type skips the second step.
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
    // Without a documents info service the loader gets an empty document name; the load itself
    // goes on.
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

// A file processor that already exists gets the new stream at once. One not made yet receives it
// from FData in Execute.
void TImportFilterForFile::SetData(TStream* AValue)
{
    TImportFilter::SetData(AValue);
    if (FFileProcessor)
        FFileProcessor->SetData(AValue);
}

// The read processor is made once and kept for later runs, so changes to its class name, notifier
// factory or document data after that do not reach it through this method.
void TImportFilterForFile::PrepareReadProcessor()
{
    if (FReadProcessor)
        return;
    FReadProcessor = ServiceLocator::GetService<IReadProcessor>(FReadProcessorClass);
    FReadProcessor->SetData(FDocumentData);
    FReadProcessor->SetProcessNotify(FReadProcessorNotifyClass());
    FReadProcessor->SetMetaData(FMetaData.get());
    // On the first run there is usually no file processor yet, and Execute hands the read
    // processor over when it makes one.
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
    // The metadata is prepared on the first run only and stays owned by the filter. It must exist
    // before PrepareReadProcessor, which passes the bare pointer on.
    if (!FMetaData)
        FMetaData.reset(GetMetadataPreparator()->Prepare());
    PrepareReadProcessor();
    if (!FFileProcessor) {
        FFileProcessor = FFileProcessorClass();
        FFileProcessor->SetData(FData);
        FFileProcessor->SetReadProcessor(FReadProcessor);
    }
    // The document is set on each run, outside the block above, because the file processor is kept
    // while the document may have changed.
    FFileProcessor->SetDocument(FDocument);
    FFileProcessor->Execute();
}

// Returns a filtered, sorted clone of the mapping table. The caller owns it; Execute above puts it
// straight into FMetaData.
TDataSet* TDocumentImportFilterMetaDataPreparator::Prepare()
{
    std::unique_ptr<TMemTable> clone = dmSlowniki().GetClone(FiltryPowiazaniaPolName);
    QString kind = FKind;
    // Quotes are doubled so that a kind containing one stays a single literal in the filter: a'b
    // becomes 'a''b'.
    kind.replace(QLatin1String("'"), QLatin1String("''"));
    // "ltLp" must not take the rows of "ltLpAdd2002": whole values only
    clone->SetFilterOptions(TFilterOptions{foNoPartialCompare});
    clone->SetFilter(QStringLiteral("Dokument = '%1'").arg(kind));
    clone->SetFiltered(true);
    // The order decides which mapping wins. Higher versions come first, and AssignFieldValue lets
    // the first row that yields a value take the report field, so lower versions serve only as a
    // fallback.
    clone->SetIndexFieldNames(QStringLiteral("Wersja:D;PoleRaportu;Numer"));
    clone->First();
    return clone.release();
}

void TReadProcessorNotifier::ProcessFieldValueBefore(bool&) {}

void TReadProcessorNotifier::SetFieldValueBefore(QString&, bool&) {}

// ================================================================ read processors

void TReadProcessor::SetProcessNotify(const IPtr<IReadProcessorNotify>& AValue)
{
    FProcessNotify = AValue;
    // the program's own notifier leaves every row and value as it is: it is
    // not asked for each of them
    IReadProcessorNotify* notify = AValue.get();
    // The comparison is for the exact class: a notifier derived from TReadProcessorNotifier counts
    // as different and is asked. A null notifier sets the flag to false, so code that checks the
    // flag needs no null check.
    FNotifyAsks = notify && typeid(*notify) != typeid(TReadProcessorNotifier);
}

void TReadProcessor::SetMetaData(TDataSet* AValue)
{
    // Setting the same dataset again keeps the rows and steps already built.
    if (AValue == FMetaData)
        return;
    FMetaData = AValue;
    FRowsRead = false;
    // The names must stand in the order of the field index constants, since FFields is filled by
    // position here and read by constant elsewhere.
    static const char* const names[fiCount] = {"PolaNumIlosc", "PolaNumOd", "PodzialLinii", "PoleRaportu",
                                               "PolePliku",    "Wyrazenie", "Numer"};
    for (int i = 0; i < fiCount; ++i)
        FFields[i] = AValue ? AValue->FieldByName(QLatin1String(names[i])) : nullptr;
}

void TReadProcessor::SetFieldValuesReader(const IPtr<IFieldValuesReader>& AValue)
{
    FFieldValuesReader = AValue;
    // Reading by position is optional. If the reader does not offer that interface, the pointer
    // stays null and AssignFieldValue asks by field name.
    FPositionReader = nullptr;
    if (AValue)
        Supports<IFieldValuesPositionReader>(AValue, &FPositionReader);
    FRowsRead = false;
}

// This and the two readers below give 0, an empty text or false when no metadata is set, because
// the field pointers are then null.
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

// Asks the notifier whether to skip the current mapping row. Without a notifier that has to be
// asked, no row is skipped.
bool TReadProcessor::LeaveRow()
{
    bool leave = false;
    if (FNotifyAsks)
        FProcessNotify->ProcessFieldValueBefore(leave);
    return leave;
}

// The cached rows hold only for the filter they were read under, as TReadProcessorMasterDetail
// changes the filter of the shared metadata between processors. A changed source stamp also ends
// them, because the steps built from them remember field positions in the source. FRowsRead is
// tested first, so FMetaData is not touched before rows were read.
bool TReadProcessor::PlanValid() const
{
    return FRowsRead && FMetaData->Filtered() == FRowsFiltered && FMetaData->Filter() == FRowsFilter &&
           (!FPositionReader || FPositionReader->GetSourceStamp() == FRowsStamp);
}

// Rereads the mapping only when the plan no longer holds, and then moves the metadata cursor to
// the end. The returned reference is to the cache itself, so a later reread changes its contents.
const std::vector<TReadProcessor::TMapRow>& TReadProcessor::Rows()
{
    if (PlanValid())
        return FRows;
    FRows.clear();
    FPlaces.clear();
    FMetaData->First();
    for (; !FMetaData->Eof(); FMetaData->Next()) {
        TMapRow r;
        r.pole = TextOf(fiPoleRaportu);
        r.plik = TextOf(fiPolePliku);
        r.ilosc = IntOf(fiPolaNumIlosc);
        // An empty start number means 1, while a stored 0 stays 0.
        r.od = FFields[fiPolaNumOd] && !FFields[fiPolaNumOd]->IsNull() ? IntOf(fiPolaNumOd) : 1;
        r.width = IntOf(fiPodzialLinii);
        r.numer = IntOf(fiNumer);
        r.wyr = BoolOf(fiWyrazenie);
        // report fields are told apart without regard to letter case
        r.slot = SlotOf(r.pole);
        FRows.push_back(std::move(r));
    }
    FRowsFilter = FMetaData->Filter();
    FRowsFiltered = FMetaData->Filtered();
    FRowsStamp = FPositionReader ? FPositionReader->GetSourceStamp() : 0;
    FRowsRead = true;
    // FPlaces was emptied, so slot numbers have been handed out afresh and old marks would belong
    // to other fields. Zero means not filled; StartRecord raises the record mark to at least 1
    // before values are assigned.
    FReadMarks.assign(FReadMarks.size(), 0);
    FRecordMark = 0;
    // Steps are derived from the rows, so the descendants drop theirs here and rebuild them on
    // next use.
    PlanChanged();
    return FRows;
}

int TReadProcessor::SlotOf(const QString& APole)
{
    // report fields are told apart without regard to letter case
    const QString key = APole.toLower();
    auto place = FPlaces.constFind(key);
    if (place == FPlaces.constEnd()) {
        // The size is taken before the insertion, so slots run 0, 1, 2 without gaps. "Nazwa" and
        // "NAZWA" share one slot.
        place = FPlaces.insert(key, int(FPlaces.size()));
        if (FReadMarks.size() < size_t(FPlaces.size()))
            FReadMarks.resize(size_t(FPlaces.size()), 0);
    }
    return place.value();
}

// Raising the mark makes all earlier marks stale at once, with no need to clear the array for each
// record. It must be called before the first AssignFieldValue of a record, or fields filled in the
// previous one would be skipped.
void TReadProcessor::StartRecord()
{
    if (++FRecordMark == 0) {
        // after four billion records the marks start over
        std::fill(FReadMarks.begin(), FReadMarks.end(), 0);
        FRecordMark = 1;
    }
}

// Fills one report field from one step. A field already filled in this record is left alone; a
// step that finds no value leaves the mark untouched, so a later row for the same field can still
// supply it.
void TReadProcessor::AssignFieldValue(TStep& AStep)
{
    uint32_t& mark = FReadMarks[size_t(AStep.slot)];
    if (mark == FRecordMark)
        return;
    QString value;
    bool got;
    if (AStep.wyr) {
        got = FFieldValuesReader->GetValueFromExpression(AStep.source, value);
    } else if (FPositionReader) {
        // Position -2 means not looked up yet. The result is then kept in the step, and a negative
        // one means the source has no such field, so the value counts as not found.
        if (AStep.position == -2)
            AStep.position = FPositionReader->FieldPosition(AStep.source);
        got = AStep.position >= 0;
        if (got)
            FPositionReader->GetValueFromPosition(AStep.position, value);
    } else {
        got = FFieldValuesReader->GetValueFromField(AStep.source, value);
    }
    if (!got)
        return;
    // the field found last time, if it is still the one of that name
    TField* field = nullptr;
    // The index is checked against the present field count and then against the name, because the
    // dataset may have changed its fields since the step last ran.
    if (AStep.fieldIndex >= 0 && AStep.fieldIndex < FDataSet->FieldCount()) {
        field = FDataSet->Fields(AStep.fieldIndex);
        // the name kept is the field's own text while nobody renamed it
        const QString& name = field->FieldName();
        // Equal data pointers mean shared text, which settles the usual case without comparing
        // characters. Only when they differ are the texts compared.
        if (name.constData() != AStep.fieldName.constData() && name != AStep.fieldName)
            field = nullptr;
    }
    if (!field) {
        field = FDataSet->FieldByName(AStep.pole);
        AStep.fieldIndex = field->Index();
        AStep.fieldName = field->FieldName();
    }
    // Memo text is encoded before it is divided, so the width counts characters of the Base64
    // text. The notifier below sees the value after both changes.
    if (field->DataType() == ftWideMemo)
        value = StringToBase64UTF8(value);
    if (AStep.width > 0)
        value = TextDivide(value, AStep.width);
    bool set = true;
    if (FNotifyAsks)
        FProcessNotify->SetFieldValueBefore(value, set);
    if (set) {
        if (AStep.append || AStep.numer > 1)
            field->SetAsString(field->AsString() + value);
        else
            field->SetAsString(std::move(value));
    }
    // The field counts as filled even if the notifier refused the value, so a later row does not
    // fill it instead.
    mark = FRecordMark;
}

// The largest repeat count among the rows, but at least 1: counts 3 and 5 give 5 records, and an
// empty mapping still gives one.
int TReadProcessor::RowCount()
{
    int rows = 1;
    for (const TMapRow& r : Rows())
        rows = std::max(rows, r.ilosc);
    return rows;
}

// A failure while filling or posting cancels the unfinished record and is passed on. Records
// posted earlier stay in the dataset.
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

void TReadProcessorFlat::PlanChanged()
{
    // An empty FRowSteps is what tells ProcessFieldValuesToReport to build the steps again.
    FSteps.clear();
    FRowSteps.clear();
}

TReadProcessor::TStep TReadProcessor::StepOf(const QString& ASource, const QString& APole, bool AAppend, int AWidth,
                                             bool AIsExpression, int ANumber, int ASlot)
{
    TReadProcessor::TStep s;
    s.source = ASource;
    s.pole = APole;
    s.append = AAppend;
    s.width = AWidth;
    s.wyr = AIsExpression;
    s.numer = ANumber;
    s.slot = ASlot;
    return s;
}

void TReadProcessorFlat::ProcessFieldValuesToReport()
{
    // Rows must be called before FRowSteps is tested, since a reread clears it through
    // PlanChanged.
    const std::vector<TMapRow>& rows = Rows();
    if (FRowSteps.empty()) {
        // a numbered pattern becomes one step a number, or one expression
        // that joins the numbered file fields
        FSteps.clear();
        FRowSteps.clear();
        for (const TMapRow& r : rows) {
            // Holds the index of the row's first step. With counts 1, 3, 1 and a numbered report
            // field in the middle row, the list ends up as 0, 1, 4, 5.
            FRowSteps.push_back(int(FSteps.size()));
            if (r.ilosc < 2) {
                FSteps.push_back(StepOf(r.plik, r.pole, false, r.width, r.wyr, r.numer, r.slot));
            } else if (FormatFieldName(r.pole, r.od) != r.pole) {
                // The report field is numbered too, so each number gets its own step and slot.
                // "F%d" to "Poz%d" from 2, count 3, gives F2 to Poz2, F3 to Poz3 and F4 to Poz4.
                for (int i = 0; i < r.ilosc; ++i)
                {
                    const QString pole = FormatFieldName(r.pole, r.od + i);
                    FSteps.push_back(StepOf(FormatFieldName(r.plik, r.od + i), pole, true, r.width, r.wyr, r.numer,
                                            SlotOf(pole)));
                }
            } else {
                // The report field has no number, so the file fields are joined into one
                // expression: "K%d" from 1, count 3, becomes "K1+K2+K3". The step is marked as an
                // expression whatever the row says.
                QStringList parts;
                for (int i = 0; i < r.ilosc; ++i)
                    parts << FormatFieldName(r.plik, r.od + i);
                FSteps.push_back(StepOf(parts.join(u'+'), r.pole, false, r.width, true, r.numer, r.slot));
            }
        }
        // The closing entry gives the last row an end. With no rows the list is just 0, which is
        // not empty, so it is not rebuilt for each record, and the loop below does nothing.
        FRowSteps.push_back(int(FSteps.size()));
    }
    StartRecord();
    for (size_t row = 0; row + 1 < FRowSteps.size(); ++row) {
        // The notifier is asked once for a mapping row, even if that row expands into several
        // steps.
        if (LeaveRow())
            continue;
        for (int i = FRowSteps[row]; i < FRowSteps[row + 1]; ++i)
            AssignFieldValue(FSteps[size_t(i)]);
    }
}

void TReadProcessorTable::Execute()
{
    FDataSet = FData->GetByName(FDataSetName);
    const int rows = RowCount();
    for (int row = 1; row <= rows; ++row)
        AppendRecord([this, row] { FillRow(row, 0); });
}

void TReadProcessorTable::PlanChanged()
{
    FSteps.clear();
}

// Fills one record. ARow decides which mapping rows apply, while ANumber is the number put into
// file field names; 0 means to use ARow for both.
void TReadProcessorTable::FillRow(int ARow, int ANumber)
{
    const std::vector<TMapRow>& rows = Rows();
    // Steps run parallel to the mapping rows, one for each, so the same index serves both lists
    // below.
    if (FSteps.size() != rows.size()) {
        FSteps.clear();
        for (const TMapRow& r : rows)
            FSteps.push_back(StepOf(r.plik, r.pole, false, r.width, r.wyr, r.numer, r.slot));
    }
    const int number = ANumber != 0 ? ANumber : ARow;
    StartRecord();
    for (size_t i = 0; i < rows.size(); ++i) {
        const TMapRow& r = rows[i];
        // A row with start 1 and count 3 applies to records 1 to 3; in a table of five records, 4
        // and 5 get nothing from it. A count of 0 applies to no record.
        if (ARow < r.od || ARow >= r.od + r.ilosc)
            continue;
        if (LeaveRow())
            continue;
        TStep& step = FSteps[i];
        // the file field's number changes from row to row
        const QString source = FormatFieldName(r.plik, number);
        // The cached position belongs to the old name, so it is dropped when the name changes. A
        // name without a placeholder stays the same and keeps its position from record to record.
        if (source != step.source) {
            step.source = source;
            step.position = -2;
        }
        AssignFieldValue(step);
    }
}

// Recurses up to the outermost master first, then walks down, so the action runs for each record
// of ADataSet under each record of the masters above it. The outermost dataset is not moved: its
// current record is used. The cursors of the datasets below it are left at the end.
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
    // Without a master there are no parent records to attach to, so nothing is written.
    if (!master)
        return;
    int number = 1;
    MoveByRec(master, [this, rows, &number] {
        for (int row = 1; row <= rows; ++row) {
            // The number runs on across master records while the row starts again at 1. With 3
            // rows for each master, the first takes numbers 1 to 3 and the second 4 to 6, so "F%d"
            // goes on to F4.
            const int n = number++;
            AppendRecord([this, row, n] { FillRow(row, n); });
        }
    });
}

// ---------------------------------------------------------------- master-detail

TReadProcessorMasterDetail::TReadProcessorMasterDetail(const QString& ADetailName) : FDetailNameArray{ADetailName} {}

// Kept apart from the constructor because CreateProcessors is virtual, and a call from the base
// constructor would not reach the descendants' versions. It must run before the setters below,
// which use FMaster without a check.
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
    // The names set by the constructor or Init are replaced here. The list order is also the run
    // order: the DetailL2 processor walks the records of its master dataset, so those must have
    // been written already.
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

// All processors get the same dataset, so the filter that Execute sets on it governs whichever one
// is running.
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

// Changes only the list of names. Execute passes the name to the processor before running it, so
// this also works after the processors were created.
void TReadProcessorMasterDetail::SetDetailDataSetName(const QString& AValue)
{
    if (FDetailNameArray.isEmpty())
        FDetailNameArray << AValue;
    else
        FDetailNameArray[0] = AValue;
}

// Runs the master and then the details in order, each seeing only the mapping rows whose Zbior is
// its dataset name. Each processor meets the same filter text again on the next run, so its cached
// rows can stay valid.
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
        // The set's condition is added to the filter found on entry, giving for instance "Dokument
        // = 'X' and Zbior = 'Detail'".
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
        // The filter is put back on failure as well as on success. Otherwise the next run would
        // add its condition to the last narrowed one, and no row has two different Zbior values.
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
    // The reference is taken before Init, so the object is released if Init throws.
    IPtr<IReadProcessor> r(static_cast<IReadProcessor*>(p));
    p->Init();
    return r;
}

// The names are those by which a filter asks for its read processor. Registrations are transient
// because processors keep state such as cached steps, marks and the current dataset. The
// master-detail ones need a factory so that Init runs before anyone uses them.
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
    // Registered without a name, as GetMetadataPreparator asks for it without one.
    c.RegisterType<IDocumentImportFilterMetaDataPreparator, TDocumentImportFilterMetaDataPreparator>()
        .AsTransient();
}
