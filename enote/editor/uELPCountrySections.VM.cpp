/*
 * Holds one domestic note for editing and builds its section view-models on demand. The note is
 * made by the first call that needs it, through EditData(), and the attachments and shipment
 * view-models are built over parts of that same note and then kept. A workbook, by contrast, is
 * made anew on each CreateWorkbook() call and is given this object.
 */
#include "enote/editor/uELPCountrySections.VM.h"
#include "documents/contract/uQDSignalIntf.h"
#include "enote/model/uELPCountry.Model.h"
#include "platform/di/Container.h"

TELPCountrySectionsEditViewModel::TELPCountrySectionsEditViewModel(const IPtr<IDocumentEditDataFactory>& ADataFactory,
                                                                   const IPtr<IHbRvDataSectionsFactory>& ADataSectionFactory)
    : TDocumentEditViewModel(ADataFactory, ADataSectionFactory)
{
}

TELPCountrySectionsEditViewModel::~TELPCountrySectionsEditViewModel()
{
    // the section view-models reach into the note: they go first
    FAttachmentsFilesVM = nullptr;
    FShipmentVM = nullptr;
    // Comes after both releases above, because each section was built with a pointer into this
    // note.
    delete FEditData;
}

IPtr<IDocumentWorkbookVM> TELPCountrySectionsEditViewModel::CreateWorkbook()
{
    // The two functions look up the export process and the validator when they are called, not
    // while the workbook is being made.
    IPtr<IDocumentELPWorkbookVM> vm = ServiceLocator::GetService<IDocumentELPWorkbookVMFactory>()->Produce(
        IPtr<IDocumentEditVM>(this), SELPCountryWorkbookId,
        [] { return ServiceLocator::TryGetService<IELPExportProcess>(QStringLiteral("IID_COUNTRY_ELP_EXPORT_PROCESS")); },
        [] {
            return ServiceLocator::TryGetService<IELPDocumentValidator>(
                QStringLiteral("IID_COUNTRY_ELP_VALIDATOR_PROCESS"));
        });
    return IPtr<IDocumentWorkbookVM>(vm.get());
}

TDocumentEditData* TELPCountrySectionsEditViewModel::EditDataObject()
{
    return EditData();
}

TELPCountryData* TELPCountrySectionsEditViewModel::EditData()
{
    if (!FEditData) {
        TDocumentEditData* data = CreateNewData(false);
        // If the factory's note is of another class the cast gives null: that object is freed and
        // a plain TELPCountryData takes its place, so callers get a non-null note of the right
        // type.
        FEditData = dynamic_cast<TELPCountryData*>(data);
        if (!FEditData) {
            delete data;
            FEditData = new TELPCountryData;
        }
    }
    return FEditData;
}

IPtr<IELPAttachmentsFilesEditVM> TELPCountrySectionsEditViewModel::AttachmentsFiles()
{
    if (!FAttachmentsFilesVM) {
        IPtr<TELPAttachmentsFilesEditVM> vm(new TELPAttachmentsFilesEditVM(
            &EditData()->AttachmentsFilesList(), CurrentSectionHolder(), DataSectionFactory(),
            [] { return ServiceLocator::TryGetService<IDocumentCopyItemsDownProcess>(); },
            ServiceLocator::TryGetService<IQDSignal>()));
        AddDataSetEditVM(IPtr<IDocumentDataSetEditVM>(vm.get()));
        FAttachmentsFilesVM = IPtr<IELPAttachmentsFilesEditVM>(vm.get());
    }
    return FAttachmentsFilesVM;
}

IPtr<IELPShipmentEditVM> TELPCountrySectionsEditViewModel::Shipment()
{
    if (!FShipmentVM) {
        TELPShipmentInfo* info = EditData()->ShipmentInfo();
        FShipmentVM = IPtr<IELPShipmentEditVM>(new TELPShipmentEditViewModel(
            info, CreateSectionViewModel(info), ServiceLocator::TryGetService<IDocumentELPCurrentWorkbook>()));
    }
    return FShipmentVM;
}
