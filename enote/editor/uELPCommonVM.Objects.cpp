#include "enote/editor/uELPCommonVM.Objects.h"
#include "enote/model/intake/uDocument.Storage.h"
#include "framework/HbExcept.h"
#include "framework/HbNumUtils.h"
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
    APrintData = IPtr<IDocumentPrintData>(new TELPDocumentPrintData(IPtr<IDocumentELPWorkbookVM>(this)));
    return true;
}

IPtr<IELPShipmentData> TELPWorkbookViewModel::DocumentData(int AIndex)
{
    if (AIndex < 0 || AIndex >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(AIndex));
    IPtr<IELPShipmentData> data;
    Supports<IELPShipmentData>(static_cast<TObject*>(DocumentsList().Items(AIndex)), &data);
    return data;
}

bool TELPWorkbookViewModel::DocumentActiveData(IPtr<IELPShipmentData>& ADocumentData)
{
    ADocumentData = nullptr;
    if (ActiveIndex() < 0 || ActiveIndex() >= Count())
        return false;
    ADocumentData = DocumentData(ActiveIndex());
    return bool(ADocumentData);
}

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
    if (!FExportToELPProcess && FExportToELPGetter)
        FExportToELPProcess = FExportToELPGetter();
    if (!FExportToELPProcess)
        throw EProcessNotSet(QStringLiteral("IELPExportProcess"));
    FExportToELPProcess->Execute(AStream, note, AMethod, ACorrect);
}

void TELPWorkbookViewModel::Validate(const QList<int>& AIndexes)
{
    if (!FValidatorResolved) {
        FValidatorProcess = FValidatorGetter ? FValidatorGetter() : nullptr;
        FValidatorResolved = true;
    }
    FValidationResults.clear();
    if (!FValidatorProcess)
        return;
    QList<int> indexes = AIndexes;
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
    TValidationResult first;
    if (DocumentValidationResultsFind(FValidationResults, vsError, first))
        throw HbException(SELPDocumentValidationError, {Variant(first.Info)});
}

void TELPDocumentPrintData::ToStream(TStream& AStream)
{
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

void TQDDocumentDataFactoryBase::LoadDefaultData(TDocumentEditData* ADocumentData)
{
    if (!FFileNames || !ADocumentData)
        return;
    const QString fileName = FFileNames->DefaultDataFileName(FDocumentId);
    if (!QFileInfo(fileName).isFile())
        return;
    TFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
    TELPDocumentsStorage::LoadFirstToDoc(ADocumentData, stream);
}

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
    auto add = [&](int i) {
        if (i >= 0 && i < list->Count())
            if (auto* w = dynamic_cast<TELPWagon*>(list->ObjectAt(i)))
                wagons.append(w);
    };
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
        for (auto& [wagon, copy] : FItems)
            if (copy)
                wagon->Assign(copy.get());
    }

private:
    std::vector<std::pair<TELPWagon*, std::unique_ptr<TELPWagon>>> FItems;
};
}  // namespace

bool TELPWagonsSealsGenerateExecuteProcess::DuplicatesAccepted(const QList<TELPWagon*>& AWagons,
                                                                const TWagonsSealsGenerateParams& AParams)
{
    THbPrefixNumber number;
    SealsNumberParse(AParams.SealsNumberFrom(), number);
    for (TELPWagon* w : AWagons) {
        for (int i = 0; i < AParams.WagonSealsCount(); ++i) {
            if (w->Contains(number.ToString())) {
                IPtr<IHbBooleanResultView> question =
                    FConfirmationFactory ? FConfirmationFactory->ProduceFmt(
                                               SELPSealsDuplicateQuestion,
                                               QList<Variant>{Variant(number.ToString()), Variant(w->NumberFormatted())}, mtConfirmation)
                                         : nullptr;
                if (!question || !question->Execute())
                    return false;
                break;  // Yes: this wagon is checked; the next one goes on from here
            }
            number.IncValue(1);
        }
    }
    return true;
}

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
        if (!AParams->WagonSealsClear() && AParams->WagonSealsCheckDuplicates() && !DuplicatesAccepted(wagons, *AParams))
            throw EAbort(QString());
    }
    TWagonsSnapshot snapshot(wagons);
    try {
        for (TELPWagon* w : wagons) {
            if (AParams->WagonSealsClear())
                w->Clear();
            if (!AParams->SealsNumbered()) {
                w->Add(AParams->SealsNumberFrom(), AParams->WagonSealsCount(), QString());
                continue;
            }
            for (int i = 0; i < AParams->WagonSealsCount(); ++i) {
                w->Add(number.ToString(), 1, QString());
                number.IncValue(1);
            }
        }
    } catch (...) {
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
    if (AOptions.ImportItems().Contains(wiiCommodityNum))
        AData->SetNHM(AWeight.CommoditySymbolIsNumber() || !names ? AWeight.CommoditySymbol : QString());
    if (names)
        AData->SetNHMName(AWeight.CommodityName);
}

bool TELPWeightDataWriteBaseProcess::CommodityUniform(TWeightImportData& AData, int AStart, int ACount)
{
    const auto& selected = AData.WagonWeightSelected();
    QSet<QString> symbols, names;
    const int end = std::min<qsizetype>(qsizetype(AStart) + std::max(ACount, 0), selected.Count());
    for (int i = std::max(AStart, 0); i < end; ++i) {
        symbols.insert(selected[i]->CommoditySymbol);
        names.insert(selected[i]->CommodityName);
    }
    return symbols.size() <= 1 && names.size() <= 1;
}
