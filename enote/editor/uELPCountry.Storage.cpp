/*
 * Turns exported notes into preview documents in two stages. SheetsFill converts one note's XML
 * into new sheets in the three folders, and SheetsLoad then writes each folder in turn through one
 * reused stream and appends what the file service loads to FDocuments. The sheets must therefore
 * be filled before they are loaded.
 */
#include "enote/editor/uELPCountry.Storage.h"
#include "platform/rtl/Guard.h"

TELPCountryDocumentLoaderSHTPreview::TELPCountryDocumentLoaderSHTPreview(
    const IPtr<IELPExportProcess>& AExportToELP, const IPtr<IShtBindingDocumentFolderLP>& ADocumentSHT,
    const IPtr<IShtBindingDocumentFolderLPWagonEnclosure>& ADocumentEnclosureWagonSHT,
    const IPtr<IShtBindingDocumentFolderLPUTIEnclosure>& ADocumentEnclosureUTISHT, const IPtr<IQDFileService>& AFileService,
    const IPtr<IELPConverterCountryReader>& AConverterLetter,
    const IPtr<IELPConverterCountryEnclosureWagonReader>& AConverterEnclosureWagon,
    const IPtr<IELPConverterCountryEnclosureUTIReader>& AConverterEnclosureUTI)
    : TELPDocumentLoaderSHTPreview(AExportToELP, AFileService), FDocumentSHTLetter(ADocumentSHT),
      FDocumentSHTEnclosureWagon(ADocumentEnclosureWagonSHT), FDocumentSHTEnclosureUTI(ADocumentEnclosureUTISHT),
      FConverterLetter(AConverterLetter), FConverterEnclosureWagon(AConverterEnclosureWagon),
      FConverterEnclosureUTI(AConverterEnclosureUTI)
{
}

void TELPCountryDocumentLoaderSHTPreview::SheetsFill(const IPtr<XmlDom::IXMLDocument>& AXmlDoc)
{
    const TELPCountryShipment shipment = ELPCountry::GetCountryShipment(AXmlDoc);
    // The letter sheet is made for every note, before the wagon count is looked at.
    FConverterLetter->ReadData(shipment, FDocumentSHTLetter->NewSheet());
    // one wagon needs no list
    if (!shipment->GetWagonsExists() || shipment->GetWagons()->Count() <= 1)
        return;
    // Three wagons of type "UTI" give a letter and a unit list; three with another type, or with
    // no base info, give a letter and a wagon list. A single wagon gives the letter alone.
    const bool uti =
        shipment->GetShipmentBaseInfoExists() && shipment->GetShipmentBaseInfo()->GetType() == QStringLiteral("UTI");
    if (uti)
        FConverterEnclosureUTI->ReadData(shipment, FDocumentSHTEnclosureUTI->NewSheet());
    else
        FConverterEnclosureWagon->ReadData(shipment, FDocumentSHTEnclosureWagon->NewSheet());
}

void TELPCountryDocumentLoaderSHTPreview::LoadAppend(TStream& AStream, const QString& AFileName, TComponent* AOwner)
{
    // Saving leaves the position behind the written bytes, so the stream is rewound for the file
    // service to read from the start.
    AStream.SetPosition(0);
    IDocumentListPtr loaded = FileService()->FileLoad(AStream, omEdit, AFileName, AOwner);
    // When the service returns no list, nothing is appended and loading goes on.
    if (loaded)
        FDocuments->append(*loaded);
}

void TELPCountryDocumentLoaderSHTPreview::SheetsLoad(TStream& AStream, const QString& AFileName, TComponent* AOwner)
{
    Guard::CheckNotNull(bool(FileService()), QStringLiteral("AFileService"));
    FDocumentSHTLetter->SaveToStream(AStream, false);
    LoadAppend(AStream, AFileName, AOwner);
    // Emptying the stream keeps the letters' bytes out of the next workbook, and lets the size
    // test below tell whether this folder wrote anything.
    AStream.SetSize(0);
    AStream.SetPosition(0);
    FDocumentSHTEnclosureWagon->SaveToStream(AStream, false);
    // Wagon lists load only when bytes were written and the folder holds a sheet.
    if (AStream.Size() > 0 && FDocumentSHTEnclosureWagon->GetCount() > 0)
        LoadAppend(AStream, AFileName, AOwner);
    AStream.SetSize(0);
    AStream.SetPosition(0);
    FDocumentSHTEnclosureUTI->SaveToStream(AStream, true);
    if (AStream.Size() > 0)
        LoadAppend(AStream, AFileName, AOwner);
}
