#include "enote/editor/uELPCommonVM.Objects.h"
#include "enote/model/intake/uDocument.Storage.h"
#include "framework/HbExcept.h"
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
