/*
 * Turns the carrier XML of a stored workbook's notes into printable sheets and repairs empty dates
 * in stored notes. SheetsFill adds the sheets of one note to two folders, and SheetsLoad then
 * writes each folder to a stream and opens the result as documents. The folders gather sheets
 * across calls of SheetsFill, so the filling has to be finished before SheetsLoad runs. The date
 * corrector shares no state with the loader and works directly on the stored XML nodes.
 */
#include "enote/cim/vm/uELPCIM.Factories.h"

#include "enote/sheets/uELPConverterCIM.h"
#include "enote/sheets/uRvSheetServiceIds.h"
#include "platform/di/Container.h"
#include "platform/rtl/Guard.h"

TELPCIMDocumentLoaderSHTPreview::TELPCIMDocumentLoaderSHTPreview(
    const IPtr<IELPExportProcess>& AExportToELP, const IPtr<IShtBindingDocumentFolderCIM2006>& ADocumentSHT,
    const IPtr<IShtBindingDocumentFolderCIM2006Enclosure>& ADocumentEnclosureSHT, const IPtr<IQDFileService>& AFileService,
    const IPtr<IELPConverterCIMReader>& AConverterLetter, const IPtr<IELPConverterCIMEnclosureReader>& AConverterEnclosure)
    : TELPDocumentLoaderSHTPreview(AExportToELP, AFileService), FConverterEnclosure(AConverterEnclosure),
      FConverterLetter(AConverterLetter), FDocumentSHTEnclosure(ADocumentEnclosureSHT), FDocumentSHTLetter(ADocumentSHT)
{
    // The sheet methods use the two folders and converters without a test of their own, so a
    // missing one has to be stopped here.
    Guard::CheckNotNull(bool(FDocumentSHTLetter), QStringLiteral("ADocumentSHT"));
    Guard::CheckNotNull(bool(FDocumentSHTEnclosure), QStringLiteral("ADocumentEnclosureSHT"));
    Guard::CheckNotNull(bool(FConverterLetter), QStringLiteral("AConverterLetter"));
    Guard::CheckNotNull(bool(FConverterEnclosure), QStringLiteral("AConverterEnclosure"));
}

TELPCIMDocumentLoaderSHTPreview::~TELPCIMDocumentLoaderSHTPreview() = default;

IPtr<IELPConverterCIMEnclosureReader> TELPCIMDocumentLoaderSHTPreview::ConverterEnclosure() const
{
    return FConverterEnclosure;
}

IPtr<IELPConverterCIMReader> TELPCIMDocumentLoaderSHTPreview::ConverterLetter() const
{
    return FConverterLetter;
}

namespace {

// The registered CIM converters are both writers and readers of one sheet.
template <class T>
IPtr<T> ConverterAs(const QString& AName)
{
    IPtr<T> reader;
    // The converter is registered under its writer interface; Supports asks the same object for
    // its reader interface. The registered name doubles as the name in the check's message, which
    // tells the two converters apart.
    Guard::CheckNotNull(Supports<T>(GlobalContainer().Resolve<IELPConverterCIM>(AName), &reader), AName);
    return reader;
}

}  // namespace

IPtr<IQDDocumentLoader> TELPCIMDocumentLoaderSHTPreview::Create(const IPtr<IELPExportProcess>& AExportToELP)
{
    TContainer& g = GlobalContainer();
    return IPtr<IQDDocumentLoader>(new TELPCIMDocumentLoaderSHTPreview(
        AExportToELP, g.Resolve<IShtBindingDocumentFolderCIM2006>(), g.Resolve<IShtBindingDocumentFolderCIM2006Enclosure>(),
        g.Resolve<IQDFileService>(), ConverterAs<IELPConverterCIMReader>(kRvELPCIMConverterToLetterId),
        ConverterAs<IELPConverterCIMEnclosureReader>(kRvELPCIMConverterToEnclosureId)));
}

void TELPCIMDocumentLoaderSHTPreview::SheetsFill(const IPtr<XmlDom::IXMLDocument>& AXmlDoc)
{
    TELPCIMShipment shipment = ELPCIM::GetCIMShipment(AXmlDoc);
    FConverterLetter->ReadData(shipment, FDocumentSHTLetter->NewSheet());
    // one wagon fits the letter; more need the wagon list
    if (shipment->GetWagonsExists() && ELPCount(shipment->GetWagons()) > 1)
        FConverterEnclosure->ReadData(shipment, FDocumentSHTEnclosure->NewSheet());
}

void TELPCIMDocumentLoaderSHTPreview::SheetsLoad(TStream& AStream, const QString& AFileName, TComponent* AOwner)
{
    // Both folders pass through the same stream. Cutting it to zero first matters for the second
    // one: a shorter wagon list would otherwise be followed by the tail of the letters.
    auto load = [&](auto& AFolder) {
        AStream.SetSize(0);
        AStream.SetPosition(0);
        AFolder->SaveToStream(AStream, false);
        // Saving leaves the position behind the written data, so the stream is rewound before it
        // is read.
        AStream.SetPosition(0);
        if (IDocumentListPtr loaded = FileService()->FileLoad(AStream, omEdit, AFileName, AOwner))
            FDocuments->append(*loaded);
    };
    load(FDocumentSHTLetter);
    // an empty wagon list would preview as a blank companion of the letter
    if (FDocumentSHTEnclosure->GetCount() > 0)
        load(FDocumentSHTEnclosure);
}

void TELPCIMXMLCorrector::Correct(pugi::xml_node ASheetNode)
{
    // The comparison is on the exact text, so a date written in another form, even an equally
    // empty one, stays as it is.
    static const char* const kEmpty = "0000-00-00T00:00:00.000Z";
    static const char* const kZero = "1899-12-30T00:00:00.000Z";
    auto repair = [](pugi::xml_node ASection, const char* AName) {
        pugi::xml_node value = ASection.child(AName);
        if (value && std::string_view(value.text().get()) == kEmpty)
            value.text().set(kZero);
    };
    pugi::xml_node documents = ASheetNode.child("Documents");
    if (!documents)
        return;
    for (pugi::xml_node note : documents.children()) {
        // Children of "Documents" can also be comments or white space; only elements are notes.
        if (note.type() != pugi::node_element)
            continue;
        // A missing section gives a null node, whose child is null again, so repair then finds no
        // value and writes nothing.
        repair(note.child("AdditionalData"), "LoadDate");
        pugi::xml_node shipment = note.child("ShipmentCIM");
        repair(shipment, "DateOfIssue");
        repair(shipment, "DateOfTaking");
    }
}

