/*
 * Holds the working parts of the e-note editors: the workbook that validates, prints and exports
 * its notes, the processes that seal wagons and write weighings, and the view-models behind the
 * note's lists. The workbook gets its exporter and validator from getters on first use and keeps
 * them. List view-models mostly work on the current row of a data set: they bring it into edit
 * state, copy fields from the picked dictionary row and, in several cases, post it. The UTI
 * view-model reaches units through the wagons view-model, by wagon index and unit index.
 */
#include "enote/editor/uELPCommonVM.Objects.h"
#include "enote/model/intake/uDocument.Storage.h"
#include "framework/HbExcept.h"
#include "enote/model/uELPWagonDetails.Model.h"
#include "framework/HbNumUtils.h"
#include "framework/HbRTTIUtils.h"
#include "framework/HbTrainUtils.h"
#include "framework/data/HbDbIntf.h"
#include <algorithm>
#include "platform/db/ObjectDataSet.h"
#include <limits>
#include "framework/HbProcesses.h"
#include "platform/di/Container.h"
#include "platform/rtl/Guard.h"
#include "platform/rtl/Streams.h"
#include <QFileInfo>

TELPWorkbookViewModel::TELPWorkbookViewModel(const IPtr<IDocumentEditVM>& AEditViewModel, const QString& AFileId,
                                             TLazyExport AProcessExport, TLazyValidator AProcessValidator,
                                             const TDocumentWorkbookServices& AServices)
    : TDocumentWorkbookViewModel(AEditViewModel, AFileId, QString(), AServices),
      FExportToELPGetter(std::move(AProcessExport)), FValidatorGetter(std::move(AProcessValidator))
{
}

HRESULT TELPWorkbookViewModel::QueryInterface(const TGUID& iid, void** obj)
{
    return TDocumentWorkbookViewModel::QueryInterface(iid, obj);
}

// The base class may refuse quietly with false; a note that already has a shipment id raises
// instead, so that the user gets the reason.
bool TELPWorkbookViewModel::DeleteAllowed(int AIndex)
{
    if (!TDocumentWorkbookViewModel::DeleteAllowed(AIndex))
        return false;
    if (IPtr<IELPShipmentData> data = DocumentData(AIndex); data && !data->GetShipmentId().isEmpty())
        throw HbException(SELPDocumentDeleteSent);
    return true;
}

bool TELPWorkbookViewModel::PrintData(IPtr<IDocumentPrintData>& APrintData)
{
    // Nothing is exported yet: the print data gets this workbook and asks it for the note when
    // ToStream runs.
    APrintData = IPtr<IDocumentPrintData>(new TELPDocumentPrintData(IPtr<IDocumentELPWorkbookVM>(this)));
    return true;
}

// A bad index raises, but a document without IELPShipmentData gives null, so callers must test the
// result.
IPtr<IELPShipmentData> TELPWorkbookViewModel::DocumentData(int AIndex)
{
    if (AIndex < 0 || AIndex >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(AIndex));
    IPtr<IELPShipmentData> data;
    Supports<IELPShipmentData>(static_cast<TObject*>(DocumentsList().Items(AIndex)), &data);
    return data;
}

// Unlike DocumentData, having no active document is an ordinary answer here: false and a null
// result, with no exception.
bool TELPWorkbookViewModel::DocumentActiveData(IPtr<IELPShipmentData>& ADocumentData)
{
    ADocumentData = nullptr;
    if (ActiveIndex() < 0 || ActiveIndex() >= Count())
        return false;
    ADocumentData = DocumentData(ActiveIndex());
    return bool(ADocumentData);
}

// One entry for each document in list order, null ones included, so that a position here is also
// the document's index.
QList<IPtr<IELPShipmentData>> TELPWorkbookViewModel::DocumentDataArray()
{
    QList<IPtr<IELPShipmentData>> all;
    for (int i = 0; i < Count(); ++i)
        all << DocumentData(i);
    return all;
}

void TELPWorkbookViewModel::ExportToELP(TStream& AStream, int AIndex, TELPShipmentRegistrationMethod AMethod,
                                        bool ACorrect)
{
    if (AIndex < 0 || AIndex >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(AIndex));
    auto* note = dynamic_cast<TELPDocumentData*>(DocumentsList().Items(AIndex));
    // only e-notes are ever put in an e-note workbook
    Guard::CheckNotNull(note != nullptr, QStringLiteral("TELPDocumentData"));
    // Made at the first export and kept for later ones. A getter that gives nothing is asked again
    // next time, and this export raises EProcessNotSet.
    if (!FExportToELPProcess && FExportToELPGetter)
        FExportToELPProcess = FExportToELPGetter();
    if (!FExportToELPProcess)
        throw EProcessNotSet(QStringLiteral("IELPExportProcess"));
    FExportToELPProcess->Execute(AStream, note, AMethod, ACorrect);
}

void TELPWorkbookViewModel::Validate(const QList<int>& AIndexes)
{
    // The flag is separate from the pointer because "no validator" is a valid answer: after a
    // getter returns null, it is not asked again.
    if (!FValidatorResolved) {
        FValidatorProcess = FValidatorGetter ? FValidatorGetter() : nullptr;
        FValidatorResolved = true;
    }
    // Cleared before the validator is tested, so that results of an earlier run never remain.
    FValidationResults.clear();
    if (!FValidatorProcess)
        return;
    QList<int> indexes = AIndexes;
    // An empty index list means the whole workbook.
    if (indexes.isEmpty())
        for (int i = 0; i < Count(); ++i)
            indexes << i;
    for (int index : indexes) {
        if (index < 0 || index >= Count())
            throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
        TValidationResultArray results;
        FValidatorProcess->Validate(DocumentsList().Items(index), results);
        if (!results.isEmpty())
            DocumentValidationResultsAdd(FValidationResults, index, results);
    }
    // Looked at only after the loop, so that the stored results cover every requested document and
    // not just those up to the first error. Results without an error are kept and raise nothing.
    TValidationResult first;
    if (DocumentValidationResultsFind(FValidationResults, vsError, first))
        throw HbException(SELPDocumentValidationError, {Variant(first.Info)});
}

void TELPDocumentPrintData::ToStream(TStream& AStream)
{
    // The active index is read at this moment, so the note printed is the one active when the
    // stream is written. With no active note, ExportToELP raises EListError.
    FDocumentVM->ExportToELP(AStream, FDocumentVM->ActiveIndex(), srmFile, false);
}

IPtr<IDocumentELPWorkbookVM> TELPWorkbookViewModelFactory::Produce(
    const IPtr<IDocumentEditVM>& AEditViewModel, const QString& AFileId,
    std::function<IPtr<IELPExportProcess>()> AProcessExport, std::function<IPtr<IELPDocumentValidator>()> AProcessValidator)
{
    return IPtr<IDocumentELPWorkbookVM>(new TELPWorkbookViewModel(
        AEditViewModel, AFileId, std::move(AProcessExport), std::move(AProcessValidator),
        DocumentWorkbookServices(GlobalContainer())));
}

// Without a file of defaults the document data stays as it was passed in.
void TQDDocumentDataFactoryBase::LoadDefaultData(TDocumentEditData* ADocumentData)
{
    if (!FFileNames || !ADocumentData)
        return;
    const QString fileName = FFileNames->DefaultDataFileName(FDocumentId);
    if (!QFileInfo(fileName).isFile())
        return;
    // Others may read the file during the load but not write to it, so a half-written file is not
    // read.
    TFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
    TELPDocumentsStorage::LoadFirstToDoc(ADocumentData, stream);
}

// Applies to the edCLT domain only. An empty country or identifier in the options leaves the
// consignor's own value, while the organizational unit is overwritten each time.
void TELPConsignorDefaultSetProcess::Execute(TELPConsignor* AConsignor)
{
    if (!AConsignor || !FOptions || FOptions->UserDomain() != edCLT)
        return;
    if (const QString country = FOptions->BehalfOfCountryCode(); !country.isEmpty())
        AConsignor->SetCountryCode(country);
    if (const QString regon = FOptions->BehalfOfRegon(); !regon.isEmpty())
        AConsignor->SetIdentifier(regon);
    AConsignor->SetOrganizationalUnit(QString::number(FOptions->BehalfOfOrganizationalUnit()));
}

// ---------------------------------------------------------------- seals and weight data

QList<TELPWagon*> TELPWagonsSealsProcess::WagonsToProcess(const TWagonsSealsParams& AParams)
{
    QList<TELPWagon*> wagons;
    TObjectListBase* list = AParams.WagonsList();
    if (!list)
        return wagons;
    // Skips indexes outside the list and items that are not a TELPWagon, so the result can be
    // shorter than the request.
    auto add = [&](int i) {
        if (i >= 0 && i < list->Count())
            if (auto* w = dynamic_cast<TELPWagon*>(list->ObjectAt(i)))
                wagons.append(w);
    };
    // Data kind 2 takes the whole list and ignores the index array; other kinds take the listed
    // indexes in the order given.
    if (AParams.WagonsDataKind() == 2)
        for (int i = 0; i < list->Count(); ++i)
            add(i);
    else
        for (int i : AParams.WagonsIdxArray())
            add(i);
    return wagons;
}

namespace {
// A prefix number that can be advanced: it needs trailing digits (an empty
// text would pass the parse and number nothing).
bool SealsNumberParse(const QString& AText, THbPrefixNumber& ANumber)
{
    return ANumber.TryFromString(AText) && !ANumber.Value.isEmpty();
}

// Copies of the wagons, to put them back when writing fails partway.
class TWagonsSnapshot {
public:
    explicit TWagonsSnapshot(const QList<TELPWagon*>& AWagons)
    {
        for (TELPWagon* w : AWagons) {
            // Created through the wagon's own class, so that a derived wagon is copied as its own
            // type and not as the base.
            TClass cls = w->ClassType();
            std::unique_ptr<TELPWagon> copy;
            if (cls->CanCreate())
                copy.reset(dynamic_cast<TELPWagon*>(cls->Create()));
            if (copy)
                copy->Assign(w);
            FItems.push_back({w, std::move(copy)});
        }
    }
    void Restore()
    {
        // Values go back into the same wagon objects, so pointers to them held elsewhere stay
        // good.
        for (auto& [wagon, copy] : FItems)
            if (copy)
                wagon->Assign(copy.get());
    }

private:
    std::vector<std::pair<TELPWagon*, std::unique_ptr<TELPWagon>>> FItems;
};
}  // namespace

// Walks through the numbers Execute is about to give and asks about the ones a wagon already has.
// From 10, with two seals a wagon and no duplicates, the first wagon is tested for 10 and 11, the
// second for 12 and 13. The first "No" ends the whole check with false.
bool TELPWagonsSealsGenerateExecuteProcess::DuplicatesAccepted(const QList<TELPWagon*>& AWagons,
                                                                const TWagonsSealsGenerateParams& AParams)
{
    THbPrefixNumber number;
    // The result needs no test: Execute has already parsed the same text and raised if it could
    // not. This counter is a separate one, so the check does not move the numbers Execute gives.
    SealsNumberParse(AParams.SealsNumberFrom(), number);
    for (TELPWagon* w : AWagons) {
        for (int i = 0; i < AParams.WagonSealsCount(); ++i) {
            if (w->Contains(number.ToString())) {
                IPtr<IHbBooleanResultView> question =
                    FConfirmationFactory ? FConfirmationFactory->ProduceFmt(
                                               SELPSealsDuplicateQuestion,
                                               QList<Variant>{Variant(number.ToString()), Variant(w->NumberFormatted())}, mtConfirmation)
                                         : nullptr;
                // Without a confirmation factory nobody can say yes, so a duplicate counts as
                // refused.
                if (!question || !question->Execute())
                    return false;
                break;  // Yes: this wagon is checked; the next one goes on from here
            }
            number.IncValue(1);
        }
    }
    return true;
}

// Parsing and the duplicate question come before the first change to a wagon, so that a bad number
// or a "No" leaves the wagons as they were. Null parameters or an empty selection do nothing.
void TELPWagonsSealsGenerateExecuteProcess::Execute(TWagonsSealsGenerateParams* const& AParams)
{
    if (!AParams)
        return;
    const QList<TELPWagon*> wagons = WagonsToProcess(*AParams);
    if (wagons.isEmpty())
        return;
    THbPrefixNumber number;
    if (AParams->SealsNumbered()) {
        if (!SealsNumberParse(AParams->SealsNumberFrom(), number))
            throw HbException(SELPSealsNumberPatternError, {AParams->SealsNumberFrom()});
        // Asked only when old seals are kept, since clearing would remove the seals a new number
        // could clash with. EAbort stops the operation without an error message.
        if (!AParams->WagonSealsClear() && AParams->WagonSealsCheckDuplicates() && !DuplicatesAccepted(wagons, *AParams))
            throw EAbort(QString());
    }
    // Must be taken before the loop, which may clear a wagon before it adds anything.
    TWagonsSnapshot snapshot(wagons);
    try {
        for (TELPWagon* w : wagons) {
            if (AParams->WagonSealsClear())
                w->Clear();
            if (!AParams->SealsNumbered()) {
                // An unnumbered text is added in a single call with the count, the same for each
                // wagon.
                w->Add(AParams->SealsNumberFrom(), AParams->WagonSealsCount(), QString());
                continue;
            }
            // The counter runs on from wagon to wagon. From 10 with three seals each, the first
            // wagon gets 10, 11 and 12 and the second starts at 13.
            for (int i = 0; i < AParams->WagonSealsCount(); ++i) {
                w->Add(number.ToString(), 1, QString());
                number.IncValue(1);
            }
        }
    } catch (...) {
        // Restored first and then rethrown, so the caller sees the original error after the copied
        // wagons have their old values back.
        snapshot.Restore();
        throw;
    }
}

void TDocumentWagonsSealsClearExecuteProcess::Execute(TWagonsSealsClearParams* const& AParams)
{
    if (!AParams)
        return;
    for (TELPWagon* w : WagonsToProcess(*AParams))
        w->Clear();
}

void TELPWeightDataWriteBaseProcess::CommodityWrite(IELPCommodityData* AData, const TWagonWeightData& AWeight,
                                                    const TWeightImportOptionsData& AOptions)
{
    const bool names = AOptions.ImportItems().Contains(wiiCommodityName);
    // When names are imported too, a symbol that is not a number is no NHM code, and the code is
    // emptied. Take the symbol "COAL": with both items chosen, the NHM becomes empty and the name
    // is written; with the number alone chosen, "COAL" itself is written.
    if (AOptions.ImportItems().Contains(wiiCommodityNum))
        AData->SetNHM(AWeight.CommoditySymbolIsNumber() || !names ? AWeight.CommoditySymbol : QString());
    if (names)
        AData->SetNHMName(AWeight.CommodityName);
}

// Tells whether a run of selected weighings shares one symbol and one name, which are compared
// separately. An empty run counts as uniform.
bool TELPWeightDataWriteBaseProcess::CommodityUniform(TWeightImportData& AData, int AStart, int ACount)
{
    const auto& selected = AData.WagonWeightSelected();
    QSet<QString> symbols, names;
    // The sum is made in the wider type so that a large count cannot overflow. With 4 weighings,
    // start 2 and count 5, the end is min(7, 4) = 4, so items 2 and 3 are compared.
    const int end = std::min<qsizetype>(qsizetype(AStart) + std::max(ACount, 0), selected.Count());
    for (int i = std::max(AStart, 0); i < end; ++i) {
        symbols.insert(selected[i]->CommoditySymbol);
        names.insert(selected[i]->CommodityName);
    }
    return symbols.size() <= 1 && names.size() <= 1;
}

// ---------------------------------------------------------------- list view-models

void ELPDataSetEdit(TDataSet* AData)
{
    // A row already being edited or inserted keeps its state, so this can be called in the middle
    // of a user's edit.
    if (AData->State() != dsEdit && AData->State() != dsInsert)
        AData->Edit();
}

void ELPDataSetPost(TDataSet* AData)
{
    if (AData->State() == dsEdit || AData->State() == dsInsert)
        AData->Post();
}

namespace {
// A null data set gives false, so the editable checks built on this need no test of their own.
bool FieldIs(TDataSet* AData, const char* AField, const QString& AValue)
{
    return AData && AData->FieldByName(QString::fromLatin1(AField))->AsString() == AValue;
}

void FieldCopy(TDataSet* AData, const char* ATo, TDataSet* ASource, const char* AFrom)
{
    AData->FieldByName(QString::fromLatin1(ATo))->SetValue(ASource->FieldByName(QString::fromLatin1(AFrom))->Value());
}

// An amount never filled in reads as 0 and becomes 1 as well; other amounts stay. It writes to the
// field, so the caller must already have the row in edit or insert state.
void AmountAtLeastOne(TDataSet* AData)
{
    TField* amount = AData->FieldByName(QStringLiteral("Amount"));
    if (amount->AsInteger() == 0)
        amount->SetAsInteger(1);
}
}  // namespace

// 99 applies only when the Copies property declares no maximum.
int TELPAttachmentsEditVM::ItemCopiesMaxValue()
{
    return PropertyMaxValueDef(TELPAttachment::StaticClass(), QStringLiteral("Copies"), 99);
}

bool TELPAttachmentsEditVM::ItemDataEditable(TDataSet* AData) { return FieldIs(AData, "Code", SELPOtherCode); }

// The code and both names are overwritten by the picked row, but a number of copies already
// entered is kept.
void TELPForeignAttachmentsEditVM::ItemCodeSet(TDataSet* AData, TDataSet* ASource)
{
    ELPDataSetEdit(AData);
    FieldCopy(AData, "Code", ASource, "Kod");
    FieldCopy(AData, "Name", ASource, "Nazwa");
    FieldCopy(AData, "NameForeign", ASource, "NazwaObcy");
    TField* copies = AData->FieldByName(QStringLiteral("Copies"));
    if (copies->AsInteger() == 0)
        copies->SetAsInteger(1);
    ELPDataSetPost(AData);
}

TELPAttachmentsFilesEditVM::TELPAttachmentsFilesEditVM(TObjectList<TELPAttachmentFile>* ADataList,
                                                       const IPtr<IDocumentEditCurrentSection>& ACurrentSection,
                                                       const IPtr<IHbRvDataSectionsFactory>& ADataSectionFactory,
                                                       TLazyCopyItemsDownProcess ACopyItemsDownProcess,
                                                       const IPtr<IQDSignal>& ASignal)
    : TDocumentDataSetEditVM(ADataList, ACurrentSection, ADataSectionFactory, std::move(ACopyItemsDownProcess),
                             QStringLiteral("AttachmentsFiles")),
      FDataList(ADataList), FSignal(ASignal)
{
}

// Puts a file name into the current row unless another row already has it; letter case is ignored
// in the comparison.
void TELPAttachmentsFilesEditVM::AddFileName(TDataSet* AData, const QString& AFileName)
{
    if (AFileName.isEmpty())
        throw EArgumentException(QStringLiteral("AFileName"));
    int found = -1;
    for (int i = 0; FDataList && i < FDataList->Count(); ++i)
        if ((*FDataList)[i]->FullFileName().compare(AFileName, Qt::CaseInsensitive) == 0) {
            found = i;
            break;
        }
    // List indexes start at 0 and RecNo at 1: a match at index 2 is record 3. If that is the
    // current row, the name is its own and not a duplicate.
    if (found < 0 || found + 1 == AData->RecNo()) {
        ELPDataSetEdit(AData);
        AData->FieldByName(QStringLiteral("FullFileName"))->SetAsString(AFileName);
        ELPDataSetPost(AData);
        return;
    }
    // The name is in another row, so the pending edit is dropped before the warning and no second
    // row for the file is left.
    if (AData->State() == dsEdit || AData->State() == dsInsert)
        AData->Cancel();
    if (FSignal)
        FSignal->Warning();
}

bool TELPAttachmentsFilesEditVM::FileExists(int ADataIndex)
{
    // A row outside the list is answered with true, so that it is not shown as a missing file.
    if (!FDataList || ADataIndex < 0 || ADataIndex >= FDataList->Count())
        return true;
    const TELPAttachmentFile* f = (*FDataList)[ADataIndex];
    // the flag was set when the name was; the file may have gone since
    if (f->FullFileName().isEmpty() || f->HasData())
        return true;
    // A folder with that name counts as missing.
    const QFileInfo file(f->FullFileName());
    return file.exists() && file.isFile();
}

TELPStatementsEditVMBase::TELPStatementsEditVMBase(TObjectListBase* AStatementList,
                                                   TLazyCopyItemsDownProcess ACopyItemsDownProcess,
                                                   const IPtr<IDocumentEditCurrentSection>& ACurrentSection,
                                                   const IPtr<IHbRvDataSectionsFactory>& ADataSectionFactory,
                                                   TObjectListBase* ADetailsList, const QString& ANotepadId)
    : TDocumentDataSetEditVM(AStatementList, ACurrentSection, ADataSectionFactory, std::move(ACopyItemsDownProcess),
                             QStringLiteral("Statements")),
      FStatementList(AStatementList), FDetailsList(ADetailsList), FNotepadId(ANotepadId)
{
}

TDataSet* TELPStatementsEditVMBase::CreateDataSetDetails(TComponent* AOwner)
{
    TDataSet* ds = CreateObjectDataSet(AOwner, FDetailsList, false);
    // by statement, then order; a value class without an OrderId column
    // keeps its list order within a statement (sorting by a missing field
    // would leave the list unopenable)
    if (auto* objects = dynamic_cast<TObjectDataSet*>(ds); objects && FDetailsList) {
        // Gives "StatementId,OrderId" when the item class has both as data columns, or just the
        // one that it has.
        QStringList sort;
        for (const char* name : {"StatementId", "OrderId"})
            if (const PropertyInfo* p = FDetailsList->ItemClass()->FindProperty(QString::fromLatin1(name));
                p && p->FindAttribute<ColumnDataAttribute>())
                sort << QString::fromLatin1(name);
        objects->SetSort(sort.join(u','));
    }
    // values belong to their statement: a row is never added here
    ds->BeforeInsert = [](TDataSet*) { throw EAbort(QString()); };
    return ds;
}

// AText comes in with the stored value and is changed only when a text provider is registered for
// the statement's code. An unknown code, a bad statement index or a different item class leaves it
// untouched.
void TELPStatementsEditVMBase::DetailsDataText(int AStatementIndex, int ADataIndex, bool AEditing, QString& AText)
{
    if (!FStatementList || AStatementIndex < 0 || AStatementIndex >= FStatementList->Count())
        return;
    auto* statement = dynamic_cast<TELPStatement*>(FStatementList->ObjectAt(AStatementIndex));
    if (!statement)
        return;
    if (auto provider = FDataGetText.value(statement->Statement()))
        provider->DisplayText(statement->Statement(), ADataIndex, AEditing, AText);
}

bool TELPStatementsEditVMBase::ItemDataEditable(TDataSet* AData) { return FieldIs(AData, "Statement", SELPOtherCode); }

void TELPForeignStatementsEditVM::ItemCodeSet(TDataSet* AData, TDataSet* ASource)
{
    ELPDataSetEdit(AData);
    FieldCopy(AData, "Statement", ASource, "Kod");
    FieldCopy(AData, "StatementContent", ASource, "Nazwa");
    FieldCopy(AData, "StatementContentForeign", ASource, "NazwaObcy");
    ELPDataSetPost(AData);
}

TELPForeignCommodityEditViewModel::TELPForeignCommodityEditViewModel(TELPForeignCommodity* AData,
                                                                     const IPtr<IDocumentSectionEditVM>& ASection,
                                                                     const QString& ANotepadId, int ANHMLanguageId,
                                                                     const IPtr<INHMNameFinder>& ANHMNameFinder)
    : TStructViewModel<TELPForeignCommodity>(AData, ASection), FNotepadId(ANotepadId), FNHMLanguageId(ANHMLanguageId),
      FNHMNameFinder(ANHMNameFinder)
{
}

// Takes the name from the picked row but finds the foreign name by the number the commodity
// already has, so the number must be set before this call.
void TELPForeignCommodityEditViewModel::NHMValuesSet(TDataSet* ASource)
{
    TELPForeignCommodity* c = GetData();
    c->SetNHMName(ASource->FieldByName(QStringLiteral("nhm_nazwa"))->DisplayText());
    // A finder not given to the constructor is looked up at first use. It is optional: without one
    // only the first name is set.
    if (!FNHMNameFinder)
        FNHMNameFinder = ServiceLocator::TryGetService<INHMNameFinder>();
    QString name;
    if (FNHMNameFinder && FNHMNameFinder->FindNameByNumber(c->NHM(), name, FNHMLanguageId))
        c->SetNHMNameForeign(name);
}

// These four fields describe one RID entry and are replaced together; RIDValuesClear empties the
// same four, so a field added here belongs there too.
void TELPForeignCommodityEditViewModel::RIDValuesSet(TDataSet* ASource)
{
    TELPForeignCommodity* c = GetData();
    c->SetRID_Id(ASource->FieldByName(QStringLiteral("Id"))->AsString());
    c->SetRIDName(ASource->FieldByName(QStringLiteral("Nazwa"))->AsString());
    c->SetRIDNameForeign(ASource->FieldByName(QStringLiteral("NazwaObcy"))->AsString());
    c->SetRIDCode(ASource->FieldByName(QStringLiteral("Kod"))->AsString());
}

void TELPForeignCommodityEditViewModel::RIDValuesClear()
{
    TELPForeignCommodity* c = GetData();
    c->SetRID_Id(QString());
    c->SetRIDName(QString());
    c->SetRIDNameForeign(QString());
    c->SetRIDCode(QString());
}

void TELPCommodityPackagesEditVM::ItemCodeSet(TDataSet* AData, TDataSet* ASource)
{
    ELPDataSetEdit(AData);
    ItemCodeAssign(AData, ASource);
    ELPDataSetPost(AData);
}

// Leaves out the edit and the post, which ItemCodeSet adds around it. A direct caller must have
// the row in edit state and post it afterwards.
void TELPCommodityPackagesEditVM::ItemCodeAssign(TDataSet* AData, TDataSet* ASource)
{
    FieldCopy(AData, "CargoKind", ASource, "Kod");
    FieldCopy(AData, "CustomName", ASource, "Nazwa");
    AmountAtLeastOne(AData);
}

bool TELPCommodityPackagesEditVM::ItemDataEditable(TDataSet* AData)
{
    return FieldIs(AData, "CargoKind", SELPOtherCodeShort);
}

// The picked row is not used: only the amount is filled in. No edit is opened and nothing is
// posted here, so both are up to the caller.
void TELPWagonTechnicalProtectionEditVM::ItemCodeSet(TDataSet* AData, TDataSet*) { AmountAtLeastOne(AData); }

bool TELPWagonTechnicalProtectionEditVM::ItemDataEditable(TDataSet* AData)
{
    return FieldIs(AData, "ProtectionCode", SELPOtherCodeShort);
}

namespace {
// The limits below are read from the declarations of the TELPWagon variant of this class.
TClass CommonTechnicalProtectionClass() { return TELPWagonTechnicalProtection<TELPWagon>::StaticClass(); }
double PropertyMaxFloat(const QString& AName)
{
    // INT32_MIN marks "no maximum declared" and is turned into the largest double, in effect no
    // limit. A declared 1000 comes back as 1000.0.
    const int declared = PropertyMaxValueDef(CommonTechnicalProtectionClass(), AName, INT32_MIN);
    return declared == INT32_MIN ? std::numeric_limits<double>::max() : double(declared);
}
}  // namespace

int TELPWagonTechnicalProtectionEditVM::ItemMaxValueAmount()
{
    return PropertyMaxValueDef(CommonTechnicalProtectionClass(), QStringLiteral("Amount"), 999);
}
double TELPWagonTechnicalProtectionEditVM::ItemMaxValueMass() { return PropertyMaxFloat(QStringLiteral("Mass")); }
double TELPWagonTechnicalProtectionEditVM::ItemMaxValueMassItem() { return PropertyMaxFloat(QStringLiteral("MassItem")); }
double TELPWagonTechnicalProtectionEditVM::ItemMaxValueVolume() { return PropertyMaxFloat(QStringLiteral("Volume")); }

HRESULT TELPShipmentEditViewModel::QueryInterface(const TGUID& iid, void** obj)
{
    return TStructViewModel<TELPShipmentInfo>::QueryInterface(iid, obj);
}

// Runs the status process only when the current document gives an e-note workbook; otherwise it
// does nothing.
void TELPShipmentEditViewModel::UpdateStatus()
{
    IPtr<IDocumentELPWorkbookVM> workbook;
    if (!FCurrentDocument || !FCurrentDocument->DocumentELPViewModel(workbook) || !workbook)
        return;
    ServiceLocator::GetService<IELPDocumentStatusProcess>()->ExecuteCurrent(workbook);
}

// While the value is being edited the bare code must stay in the text, or the user would be
// editing the country's name along with it.
void TELPStatementDataCountryDisplayText::DisplayText(const QString&, int, bool AEditing, QString& AText)
{
    if (!AEditing && FTextPreparator)
        FTextPreparator->PrepareText(AText);
}

// Gives a newly inserted commodity row the wagon's declared mass as its starting value. Rows that
// are merely edited are left alone.
void TELPWagonCommodityMassNettoDataSetEvent::Execute(TDataSet* ADataSet)
{
    if (!ADataSet || ADataSet->State() != dsInsert)
        return;
    // MasterId holds a pointer-based id of the wagon as a number. FindById turns it back into an
    // object, and the cast gives null if that is not a wagon.
    auto* wagon = dynamic_cast<TELPWagon*>(
        TStructPointerIdData::FindById(uintptr_t(ADataSet->FieldByName(QStringLiteral("MasterId"))->Value().ToInt64())));
    // For a wagon of 20000 without commodities the first row starts with 20000. Once the wagon has
    // commodities and a mass, a further row starts empty, since the full mass again would count it
    // twice.
    if (!wagon || (wagon->CommodityDetailsCount() > 0 && wagon->MassDeclareByConsignorValue() > 0))
        return;
    TField* mass = ADataSet->FieldByName(QStringLiteral("MassDeclareByConsignor"));
    // A mass already put into the new row is kept.
    if (mass->IsNull())
        mass->SetAsInteger(wagon->MassDeclareByConsignorValue());
}

// The two lists are pairs by position: SetValues reads the source name at the index of the data
// name, so lists of different length are refused here.
TELPDataSetClear::TELPDataSetClear(const QStringList& AFieldNamesData, const QStringList& AFieldNamesSource)
    : FFieldNamesData(AFieldNamesData), FFieldNamesSource(AFieldNamesSource)
{
    if (FFieldNamesData.size() != FFieldNamesSource.size())
        throw EArgumentException(SELPDataSetClearLengths);
}

// Leaves the row in edit state; posting is up to the caller, here and in SetValues.
void TELPDataSetClear::Clear(TDataSet* AData)
{
    ELPDataSetEdit(AData);
    for (const QString& name : FFieldNamesData)
        AData->FieldByName(name)->Clear();
}

void TELPDataSetClear::SetValues(TDataSet* AData, TDataSet* ASource)
{
    ELPDataSetEdit(AData);
    for (int i = 0; i < FFieldNamesData.size(); ++i)
        AData->FieldByName(FFieldNamesData[i])->SetValue(ASource->FieldByName(FFieldNamesSource[i])->Value());
}

// Builds a Polish phrase for the chosen kinds: one fixed phrase when the set holds exactly the
// four named here, otherwise their names joined by commas. An empty set gives an empty text.
void WagonDetailKindsText(TELPWagonDetailKinds AKinds, QString& AText)
{
    if (AKinds == TELPWagonDetailKinds{wdkUTI, wdkCommodity, wdkTechnicalProtection, wdkSeal}) {
        AText = QStringLiteral("wszystkich detali");
        return;
    }
    // The order of this table decides the order in the text: seals and UTI give "UTI, plomb",
    // however the set was built.
    static const std::pair<TELPWagonDetailKind, const char*> names[] = {
        {wdkUTI, "UTI"}, {wdkCommodity, "towarów"}, {wdkTechnicalProtection, "zabezpieczeń technicznych"}, {wdkSeal, "plomb"}};
    QStringList parts;
    for (const auto& [kind, name] : names)
        if (AKinds.Contains(kind))
            parts << QString::fromUtf8(name);
    AText = parts.join(QStringLiteral(", "));
}

// ---------------------------------------------------------------- UTI units

TELPWagonUTIEditVM::TELPWagonUTIEditVM(const IPtr<IHbELPUTICodesUtils>& AUTICodesUtils,
                                       const IPtr<IELPWagonsEditVM>& AWagonVM)
    : FUTICodesUtils(AUTICodesUtils), FWagonVM(AWagonVM)
{
}

// Both data sets were created without an owner, so nothing else would free them. One that was
// never used is still null, which delete accepts.
TELPWagonUTIEditVM::~TELPWagonUTIEditVM()
{
    delete FDataSetKinds;
    delete FDataSetLengths;
}

// AField refers to the member itself, so the data set made at the first call is kept for later
// ones. Open has no effect on one that is already open.
TDataSet* TELPWagonUTIEditVM::Opened(TDataSet*& AField, const char* AFactory)
{
    if (!AField)
        AField = ServiceLocator::GetService<IHbDataSetFactory>(QString::fromLatin1(AFactory))->CreateDataSet(nullptr);
    AField->Open();
    return AField;
}

TDataSet* TELPWagonUTIEditVM::UTIKinds() { return Opened(FDataSetKinds, "DSF_ELP_COUNTRY_UTI_KINDS"); }
TDataSet* TELPWagonUTIEditVM::UTILengthCodes() { return Opened(FDataSetLengths, "DSF_ELP_COUNTRY_UTI_LENGTH_CODES"); }

// Narrows the shared list of length codes to one kind; kind 6 gives the filter RodzajKodUTI='6'.
// The data set is kept between calls, so the filter stays until UTILengthCodesKindClear.
void TELPWagonUTIEditVM::UTILengthCodesKindSet(int AKind)
{
    TDataSet* ds = UTILengthCodes();
    ds->SetFilter(Format(QStringLiteral("%s='%d'"), {Variant(QStringLiteral("RodzajKodUTI")), Variant(AKind)}));
    ds->SetFiltered(true);
}

void TELPWagonUTIEditVM::UTILengthCodesKindClear()
{
    TDataSet* ds = UTILengthCodes();
    ds->SetFiltered(false);
    ds->SetFilter(QString());
}

// Fits the length code and the NHM code to a newly chosen kind and names the field the user should
// go to next. It writes straight to the fields, so the row must be in edit state.
void TELPWagonUTIEditVM::UTIKindSetDefaultValues(int AKind, TDataSet* AData, QString& AFocusFieldName)
{
    const QStringList codes = FUTICodesUtils ? FUTICodesUtils->KindLengthCodes(AKind) : QStringList();
    TField* length = AData->FieldByName(QStringLiteral("CodeLength"));
    // A single possible length leaves nothing to choose, so it is filled in and the focus goes on
    // to the number.
    if (codes.size() == 1) {
        length->SetAsString(codes.first());
        AFocusFieldName = QStringLiteral("Number");
    } else {
        // A length that suits the new kind is kept. With the codes "22" and "25", a present "45"
        // becomes "22" while "25" stays. A kind without codes leaves the field as it is.
        if (!codes.isEmpty() && !codes.contains(length->AsString()))
            length->SetAsString(codes.first());
        AFocusFieldName = QStringLiteral("CodeLength");
    }
    TField* code = AData->FieldByName(QStringLiteral("Code"));
    // An NHM code that is right for the kind is left alone; only a wrong one is replaced by the
    // kind's default.
    if (FUTICodesUtils && !FUTICodesUtils->KindNHMCodeCorrect(AKind, code->AsString()))
        code->SetAsString(FUTICodesUtils->KindNHMCodeDefault(AKind));
}

namespace {
// The mask and the number check both depend on this, so a kind added here gets the two together.
bool UTINumberChecked(int AKind) { return AKind == 1 || AKind == 6; }
}  // namespace

QString TELPWagonUTIEditVM::UTINumberMask(int AKind) const
{
    return UTINumberChecked(AKind) ? SELPUTINumberMask : QString();
}

// UTINumberCheck answers 0 for a correct number. Kinds that are not checked accept any text, an
// empty one too.
bool TELPWagonUTIEditVM::NumberCorrect(int AKind, const QString& ANumber) const
{
    return !UTINumberChecked(AKind) || UTINumberCheck(ANumber) == 0;
}

// An unknown wagon gives an empty list, so callers need only check the unit index against its
// size.
QList<IPtr<IELPDetailUTI>> TELPWagonUTIEditVM::UTIs(int AWagonIdx)
{
    QList<IPtr<IELPDetailUTI>> list;
    TELPWagon* wagon = FWagonVM ? FWagonVM->Wagon(AWagonIdx) : nullptr;
    if (!wagon)
        return list;
    for (TObject* o : wagon->UTIDetailsObjList())
        if (auto* u = dynamic_cast<IELPDetailUTI*>(o))
            list << IPtr<IELPDetailUTI>(u);
    return list;
}

// Reports an error when the unit's number also occurs elsewhere in the letter, and lists the other
// places. The message is emptied first, so it is set only together with vsError.
TValidationStatus TELPWagonUTIEditVM::UTINumberDuplicated(int AWagonIdx, int AUTIIdx, QString& AErrorMessage)
{
    AErrorMessage.clear();
    if (!FWagonVM || !FWagonVM->LetterUTI() || !FWagonVM->Wagon(AWagonIdx))
        return vsOk;
    const QMultiMap<QString, std::pair<int32_t, int32_t>> duplicated = FWagonVM->UTINumbersDuplicated();
    const QList<IPtr<IELPDetailUTI>> utis = UTIs(AWagonIdx);
    if (duplicated.isEmpty() || AUTIIdx < 0 || AUTIIdx >= utis.size())
        return vsOk;
    const QString number = utis[AUTIIdx]->GetNumber();
    // Units without a number yet are not duplicates of each other.
    if (number.isEmpty() || !duplicated.contains(number))
        return vsOk;
    QStringList lines;
    // a multimap gives a key's values newest first: back to insertion order
    QList<std::pair<int32_t, int32_t>> places = duplicated.values(number);
    std::reverse(places.begin(), places.end());
    // Places are shown counted from 1. If the number is at (0,0), (0,1) and (2,0) and the question
    // is about (0,0), that place is skipped and the lines name unit 2 of the same wagon, then unit
    // 1 of wagon 3.
    for (const auto& [wagonIdx, utiIdx] : places) {
        const TELPUTINumberIdx p(wagonIdx, utiIdx);
        if (p.WagonIdx == AWagonIdx && p.UTIIdx == AUTIIdx)
            continue;
        if (p.WagonIdx == AWagonIdx)
            lines << Format(SELPUTIDuplicateSameWagon, {Variant(p.UTIIdx + 1)});
        else if (TELPWagon* other = FWagonVM->Wagon(p.WagonIdx))
            lines << Format(SELPUTIDuplicateWagon,
                            {Variant(p.WagonIdx + 1), Variant(other->NumberFormatted()), Variant(p.UTIIdx + 1)});
        else
            lines << Format(SELPUTIDuplicateNoWagon, {Variant(p.WagonIdx + 1), Variant(p.UTIIdx + 1)});
    }
    AErrorMessage = Format(SELPUTINumbersDuplicated, {Variant(lines.join(QStringLiteral("\r\n")))});
    return vsError;
}

// False means that there is no such unit, and AMass is then 0; a unit with no mass declared gives
// 0 with true.
bool TELPWagonUTIEditVM::CommodityMass(int AWagonIdx, int AUTIIdx, int& AMass)
{
    const QList<IPtr<IELPDetailUTI>> utis = UTIs(AWagonIdx);
    AMass = 0;
    if (AUTIIdx < 0 || AUTIIdx >= utis.size())
        return false;
    AMass = utis[AUTIIdx]->GetMassDeclaredByConsignor();
    return true;
}

// The answer tells whether the wagon exists, not whether a name was found, so AValue may be empty
// with true.
bool TELPWagonUTIEditVM::CommodityNHMName(int AWagonIdx, int AUTIIdx, QString& AValue)
{
    AValue.clear();
    if (!FWagonVM || !FWagonVM->Wagon(AWagonIdx))
        return false;
    const QList<IPtr<IELPDetailUTI>> utis = UTIs(AWagonIdx);
    // An index without a unit, as for one not yet added, falls back to the letter's default
    // commodity.
    if (AUTIIdx >= 0 && AUTIIdx < utis.size())
        AValue = utis[AUTIIdx]->GetCommodityNHMName();
    else if (TELPCommodity* c = FWagonVM->CommodityDefault())
        AValue = c->NHMName();
    return true;
}

bool TELPWagonUTIEditVM::CommodityNHMNum(int AWagonIdx, int AUTIIdx, QString& AValue)
{
    AValue.clear();
    if (!FWagonVM || !FWagonVM->Wagon(AWagonIdx))
        return false;
    const QList<IPtr<IELPDetailUTI>> utis = UTIs(AWagonIdx);
    // Chosen as in CommodityNHMName, but the default commodity gives its number through NHMFmt,
    // while a unit gives its own as GetCommodityNHM returns it.
    if (AUTIIdx >= 0 && AUTIIdx < utis.size())
        AValue = utis[AUTIIdx]->GetCommodityNHM();
    else if (TELPCommodity* c = FWagonVM->CommodityDefault())
        AValue = c->NHMFmt();
    return true;
}

void TELPWagonUTIEditVM::ItemCodeSet(TDataSet* AData, TDataSet* ASource)
{
    ELPDataSetEdit(AData);
    FieldCopy(AData, "Code", ASource, "nhm_numer");
    ELPDataSetPost(AData);
}

// Looks for a unit near a wagon, taking the last unit of the first wagon that has any. With 5
// wagons and index 2 the order is 2, 1, 0, 3, 4: the wagon itself, then those before it from the
// nearest back, then those after it.
bool TELPWagonUTIEditVM::FindUTINearest(int AWagonIdx, IPtr<IELPDetailUTI>& AUTI)
{
    AUTI = nullptr;
    if (!FWagonVM)
        return false;
    auto last = [&](int i) {
        const QList<IPtr<IELPDetailUTI>> utis = UTIs(i);
        if (!utis.isEmpty())
            AUTI = utis.last();
        return bool(AUTI);
    };
    const int count = FWagonVM->WagonsCount();
    if (AWagonIdx >= 0 && AWagonIdx < count && last(AWagonIdx))
        return true;
    // The limit keeps an index past the end usable: 7 with 5 wagons starts at 4. For -1 this loop
    // does not run and the next one starts at 0.
    for (int i = std::min(AWagonIdx, count) - 1; i >= 0; --i)
        if (last(i))
            return true;
    for (int i = std::max(AWagonIdx + 1, 0); i < count; ++i)
        if (last(i))
            return true;
    return false;
}
