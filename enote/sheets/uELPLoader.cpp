/*
 * Turns the stream of a carrier document into loaded sheet documents. A loader reads the data, has
 * a converter write the letter workbook into a memory stream and loads it; if the data calls for
 * an enclosure, that workbook is appended to the same stream and loaded too. The documents gather
 * in FDocuments in loading order, so the letter has to come first: Link, called last, makes the
 * first document the master of the others. A collaborator that is not set raises an exception at
 * the point where it is needed.
 */
#include "enote/sheets/uELPLoader.h"

#include "platform/rtl/Exceptions.h"

#include <functional>

namespace {

const QString kLetterCaption = QStringLiteral("List");
const QString kCountryEnclosureCaption = QStringLiteral("Załącznik do listu");
const QString kWagonListCaption = QStringLiteral("Wykaz wagonów");

// Checks a collaborator where it is used, so an enclosure converter may be missing as long as no
// document asks for it. The reference lives only as long as its pointer: a converter fresh from
// Produce has to be used in the same statement.
template <class T>
T& Required(const IPtr<T>& AValue, const char* AName)
{
    if (!AValue)
        throw Exception(QStringLiteral("Brak usługi ładującej: %1").arg(QLatin1String(AName)));
    return *AValue;
}

} // namespace

void TELPLoaderBase::Execute(const IPtr<IDocument>& ADocument, TStream& AStream, const QString& AFilterClassName,
                             TComponent* AOwner)
{
    Required(FDefaultLoader, "DefaultLoader").Execute(ADocument, AStream, AFilterClassName, AOwner);
}

void TELPLoaderBase::LoadSheets(TStream& AStream, const QString& AFileName, TComponent* AOwner)
{
    IDocumentListPtr loaded = Required(FFileService, "FileService").FileLoad(AStream, omEdit, AFileName, AOwner);
    // The list is made even if the file service returns nothing, so after a load it can be empty
    // but not null.
    if (!FDocuments)
        FDocuments = std::make_shared<IDocumentList>();
    if (loaded)
        FDocuments->append(*loaded);
}

void TELPLoaderBase::Link(const QString& ALetterCaption, const QString& AEnclosureCaption)
{
    // A lone document keeps the name and master flag it was loaded with.
    if (!FDocuments || FDocuments->size() <= 1)
        return;
    const IPtr<IDocument> first = FDocuments->first();
    first->SetDocumentName(ALetterCaption);
    first->SetDocumentMaster(true);
    for (qsizetype i = 1; i < FDocuments->size(); ++i) {
        const IPtr<IDocument>& document = FDocuments->at(i);
        IPtr<ILinkedDocument> linked;
        // A document that can't be linked, or already is, keeps its own name as well.
        if (!Supports<ILinkedDocument>(document, &linked) || linked->IsLinked())
            continue;
        linked->SetLinkedDocument(first);
        document->SetDocumentName(AEnclosureCaption);
    }
}

// Each conversion writes at the end of the one stream and leaves the
// position at the start of what it wrote, where LoadSheets reads it.
void TELPKrajowyLoader::Execute(TStream& AStream, const QString& AFileName, const QString&, TComponent* AOwner)
{
    const TELPCountryShipment shipment = Required(DataBindingReader, "DataBindingReader").LoadFromStream(AStream);
    TMemoryStream sheets;
    Required(ConverterLetter, "ConverterLetter").Execute(shipment, sheets);
    LoadSheets(sheets, AFileName, AOwner);
    if (ELPCountryHasEnclosure(shipment)) {
        // The base info is read only if it exists; without it, or with another type than exactly
        // "UTI", the wagon converter is used.
        const bool uti =
            shipment->GetShipmentBaseInfoExists() && shipment->GetShipmentBaseInfo()->GetType() == QStringLiteral("UTI");
        // Only the chosen branch is evaluated, so the other converter need not be set.
        IELPConverterCountry& enclosure = uti ? Required(ConverterEnclosureUTI, "ConverterEnclosureUTI")
                                              : Required(ConverterEnclosureWagon, "ConverterEnclosureWagon");
        // Loading may leave the position anywhere; without this move the enclosure could overwrite
        // the letter's bytes.
        sheets.SetPosition(sheets.Size());
        enclosure.Execute(shipment, sheets);
        LoadSheets(sheets, AFileName, AOwner);
    }
    Link(kLetterCaption, kCountryEnclosureCaption);
}

void TELPCIMLoader::Execute(TStream& AStream, const QString& AFileName, const QString&, TComponent* AOwner)
{
    const TELPCIMShipment shipment = Required(DataBindingReader, "DataBindingReader").LoadFromStream(AStream);
    TMemoryStream sheets;
    // The inner check is for the factory, the outer one for the converter it produced.
    Required(Required(ConverterLetter, "ConverterLetter").Produce(ShtSectionUtils, BorderPointsData), "ConverterLetter")
        .Execute(shipment, sheets);
    LoadSheets(sheets, AFileName, AOwner);
    // One wagon gives the letter alone, two or more add the wagon list.
    if (shipment->GetWagonsExists() && ELPCount(shipment->GetWagons()) > 1) {
        sheets.SetPosition(sheets.Size());
        Required(Required(ConverterEnclosure, "ConverterEnclosure").Produce(ShtSectionUtils, BorderPointsData),
                 "ConverterEnclosure")
            .Execute(shipment, sheets);
        LoadSheets(sheets, AFileName, AOwner);
    }
    Link(kLetterCaption, kWagonListCaption);
}

void TELPSMGSLoader::Execute(TStream& AStream, const QString& AFileName, const QString&, TComponent* AOwner)
{
    const TELPSMGSShipment shipment = Required(DataBindingReader, "DataBindingReader").LoadFromStream(AStream);
    TMemoryStream sheets;
    Required(Required(ConverterLetter, "ConverterLetter").Produce(ShtSectionUtils), "ConverterLetter")
        .Execute(shipment, sheets);
    LoadSheets(sheets, AFileName, AOwner);
    if (shipment->GetWagonsExists() && ELPCount(shipment->GetWagons()) > 1) {
        sheets.SetPosition(sheets.Size());
        Required(Required(ConverterEnclosure, "ConverterEnclosure").Produce(ShtSectionUtils), "ConverterEnclosure")
            .Execute(shipment, sheets);
        LoadSheets(sheets, AFileName, AOwner);
    }
    Link(kLetterCaption, kWagonListCaption);
}

namespace {

// The common course of the arrival loaders; TData, named by the caller, picks the document kind.
// Letter and enclosure have to share one converter interface, since TConverter is deduced from
// both.
template <class TData, class TReader, class TConverter>
void LoadArrival(TReader& AReader, TConverter& ALetter, const IPtr<TConverter>& AEnclosure,
                 bool (*AHasEnclosure)(const TData&), TStream& AStream, const std::function<void(TStream&)>& ALoad)
{
    TData data;
    AReader.LoadFromStream(AStream, data);
    TMemoryStream sheets;
    ALetter.Execute(data, sheets);
    ALoad(sheets);
    if (AHasEnclosure(data)) {
        sheets.SetPosition(sheets.Size());
        // Checked here and not by the caller, who passes the pointer as it is, so a document
        // without an enclosure loads without this converter.
        Required(AEnclosure, "ConverterEnclosureWagon").Execute(data, sheets);
        ALoad(sheets);
    }
}

} // namespace

void TELPPrzybycieKrajowyLoader::Execute(TStream& AStream, const QString& AFileName, const QString&, TComponent* AOwner)
{
    // Reader and letter converter are checked before the stream is touched. The plus sign turns
    // the lambda into the plain function pointer that the parameter takes.
    LoadArrival<THbELPPrzybycieListKrajDane>(
        Required(DataReader, "DataReader"), Required(ConverterLetter, "ConverterLetter"),
        ConverterEnclosureWagon, +[](const THbELPPrzybycieListKrajDane& d) { return d.Zalacznik; }, AStream,
        [&](TStream& s) { LoadSheets(s, AFileName, AOwner); });
    Link(kLetterCaption, kCountryEnclosureCaption);
}

void TELPPrzybycieCIMLoader::Execute(TStream& AStream, const QString& AFileName, const QString&, TComponent* AOwner)
{
    // The loading lambda captures by reference, which holds because LoadArrival calls it only
    // before returning.
    LoadArrival<THbELPPrzybycieCIMDane>(
        Required(DataReader, "DataReader"), Required(ConverterLetter, "ConverterLetter"),
        ConverterEnclosureWagon, +[](const THbELPPrzybycieCIMDane& d) { return d.ZalacznikObecny; }, AStream,
        [&](TStream& s) { LoadSheets(s, AFileName, AOwner); });
    Link(kLetterCaption, kWagonListCaption);
}

void TELPPrzybycieSMGSLoader::Execute(TStream& AStream, const QString& AFileName, const QString&, TComponent* AOwner)
{
    LoadArrival<THbELPPrzybycieSMGSDane>(
        Required(DataReader, "DataReader"), Required(ConverterLetter, "ConverterLetter"),
        ConverterEnclosureWagon, +[](const THbELPPrzybycieSMGSDane& d) { return d.ZalacznikObecny; }, AStream,
        [&](TStream& s) { LoadSheets(s, AFileName, AOwner); });
    Link(kLetterCaption, kWagonListCaption);
}
