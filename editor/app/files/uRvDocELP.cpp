/*
 * Tells carrier XML notes and arrival documents apart by their kind and turns an accepted stream
 * into one or two workbooks in memory. A format gets the document id from its recogniser, compares
 * it with the kinds it accepts, and has a converter produced for the file. The converter reads the
 * stream into shipment data, then appends the letter's record first and the enclosure's after it.
 * FormatRows ties a format to its factory, its converter and its departure or arrival recogniser,
 * and both registration functions walk that table. RegisterRvDocELPTypes has to run before
 * RegisterRvDocELPRecognizers, which resolves the factories the first one registers.
 */
#include "editor/app/files/uRvDocELP.h"

#include "enote/sheets/uRvSheetServiceIds.h"
#include "platform/di/Container.h"
#include "platform/rtl/Exceptions.h"

#include <memory>

namespace {

using ServiceLocator::GetService;

// Dereferences a service pointer, or throws an exception naming the part when it is null. The
// check happens at the point of use, so a converter without its enclosure part still handles files
// that need only the letter. The reference does not keep the object alive: for a temporary IPtr,
// such as the result of Produce, it is valid only until the end of the full expression, so don't
// store it.
template <class T>
T& Required(const IPtr<T>& AValue, const char* AName)
{
    if (!AValue)
        throw Exception(QStringLiteral("Brak usługi konwersji dokumentu: %1").arg(QLatin1String(AName)));
    return *AValue;
}

// Document ids put in the result records. Departure and arrival converters share them, except
// LP_ZalUTI, which only the departure country converter produces. The mixed spelling is part of
// the ids.
const QString kLP = QStringLiteral("LP");
const QString kLPZal2002 = QStringLiteral("LP_ZAL2002");
const QString kLPZalUTI = QStringLiteral("LP_ZalUTI");
const QString kCIM2006 = QStringLiteral("CIM2006");
const QString kWCIM2006 = QStringLiteral("WCIM_2006");
const QString kSMGS2015 = QStringLiteral("SMGS2015");
const QString kSMGS2015Zal = QStringLiteral("SMGS2015_Zal");

} // namespace

// ---------------------------------------------------------------- formats

bool TDocumentRecognizeFormatELPBase::Recognize(TStream& AStream, TDocumentRecognizeInfos& ADocuments)
{
    // Filled by the kind test and then dropped: the records get the workbook ids chosen by the
    // converter, not this id.
    QString id;
    if (!IsDocumentKind(AStream, id))
        return false;
    // IsDocumentKind has put the stream back, so the converter reads the file from the same place
    // as the recogniser did. The temporary IPtrs hold the converter until this statement ends. An
    // exception from Convert reaches the caller, and workbooks appended before it stay in
    // ADocuments.
    Required(Required(FConverterFactory, "ConverterFactory").Produce(), "Converter").Convert(AStream, ADocuments);
    return true;
}

// The base test accepts whatever the recogniser accepts; the derived formats narrow it through
// IsDocumentKindOf.
bool TDocumentRecognizeFormatELPBase::IsDocumentKind(TStream& AStream, QString& ADocumentId)
{
    const int64_t start = AStream.Position();
    bool ok = false;
    try {
        ok = Required(FDocTypeRecognizer, "DocTypeRecognizer").Recognize(AStream, ADocumentId);
    } catch (...) {
        // The position is restored on failure too, because the same stream may be offered to
        // another format, which would otherwise start reading in the middle.
        AStream.SetPosition(start);
        throw;
    }
    AStream.SetPosition(start);
    return ok;
}

// ADocumentId keeps the recognised id even when the result is false because the kind is not in
// AKinds.
bool TDocumentRecognizeFormatELPBase::IsDocumentKindOf(TStream& AStream, QString& ADocumentId,
                                                       std::initializer_list<const char*> AKinds)
{
    // The qualified name switches off virtual dispatch. The overrides call this helper, so a plain
    // IsDocumentKind call would come back to the override and recurse without end.
    if (!TDocumentRecognizeFormatELPBase::IsDocumentKind(AStream, ADocumentId))
        return false;
    // The whole id has to match, letter case aside: "cim" matches "CIM", but "CIM/CUV" does not
    // and needs its own entry.
    for (const char* kind : AKinds)
        if (ADocumentId.compare(QLatin1String(kind), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool TDocumentRecognizeFormatELPCountry::IsDocumentKind(TStream& AStream, QString& ADocumentId)
{
    return IsDocumentKindOf(AStream, ADocumentId, {"country"});
}

bool TDocumentRecognizeFormatELPCIM::IsDocumentKind(TStream& AStream, QString& ADocumentId)
{
    return IsDocumentKindOf(AStream, ADocumentId, {"CIM", "CIM/CUV"});
}

bool TDocumentRecognizeFormatELPSMGS::IsDocumentKind(TStream& AStream, QString& ADocumentId)
{
    return IsDocumentKindOf(AStream, ADocumentId, {"SMGS"});
}

// This kind differs from the departure format's "country" only in letter case, which the
// comparison ignores. What separates departure from arrival is the recogniser handed to the
// format, so a format given the wrong one would accept the wrong documents.
bool TDocumentRecognizeFormatELPArrivalCountry::IsDocumentKind(TStream& AStream, QString& ADocumentId)
{
    return IsDocumentKindOf(AStream, ADocumentId, {"COUNTRY"});
}

// Unlike the departure format, this one turns down "CIM/CUV".
bool TDocumentRecognizeFormatELPArrivalCIM::IsDocumentKind(TStream& AStream, QString& ADocumentId)
{
    return IsDocumentKindOf(AStream, ADocumentId, {"CIM"});
}

bool TDocumentRecognizeFormatELPArrivalSMGS::IsDocumentKind(TStream& AStream, QString& ADocumentId)
{
    return IsDocumentKindOf(AStream, ADocumentId, {"SMGS"});
}

// ---------------------------------------------------------------- converters

void TDocumentELPStreamToShtConverterBase::AddWorkbook(TDocumentRecognizeInfos& ADocuments, const QString& ADocumentId,
                                                       const std::function<void(TStream&)>& AWrite)
{
    // Held by a unique_ptr while AWrite runs, so an exception there frees the stream and no record
    // is added.
    auto stream = std::make_unique<TMemoryStream>();
    AWrite(*stream);
    // Writing leaves the position behind the data; without the rewind a reader starting at the
    // current position would miss the workbook.
    stream->SetPosition(0);
    // From release on, the record is responsible for the stream.
    ADocuments.push_back(
        std::make_unique<TDocumentRecognizeInfo>(ADocumentId, stream.release(), true, DocumentFormatLoader, false));
}

void TDocumentELPCountryStreamToShtConverter::Convert(TStream& AStream, TDocumentRecognizeInfos& ADocuments)
{
    // The source stream is read once; the letter and the enclosure are both written from this
    // shipment. AddWorkbook runs its callback before returning, so the lambdas may capture locals
    // by reference.
    const TELPCountryShipment shipment = Required(DataBindingReader, "DataBindingReader").LoadFromStream(AStream);
    AddWorkbook(ADocuments, kLP,
                [&](TStream& s) { Required(ConverterLetter, "ConverterLetter").Execute(shipment, s); });
    // the letter only points to the enclosure whenever the shipment needs
    // one, also for one wagon of several units: the rows live there
    if (!ELPCountryHasEnclosure(shipment))
        return;
    // The existence test comes before the type is read. The comparison is case-sensitive, and a
    // shipment without base info counts as not UTI, so it gets the wagon enclosure LP_ZAL2002.
    const bool uti =
        shipment->GetShipmentBaseInfoExists() && shipment->GetShipmentBaseInfo()->GetType() == QStringLiteral("UTI");
    if (uti)
        AddWorkbook(ADocuments, kLPZalUTI,
                    [&](TStream& s) { Required(ConverterEnclosureUTI, "ConverterEnclosureUTI").Execute(shipment, s); });
    else
        AddWorkbook(ADocuments, kLPZal2002, [&](TStream& s) {
            Required(ConverterEnclosureWagon, "ConverterEnclosureWagon").Execute(shipment, s);
        });
}

void TDocumentELPCIMStreamToShtConverter::Convert(TStream& AStream, TDocumentRecognizeInfos& ADocuments)
{
    const TELPCIMShipment shipment = Required(DataBindingReader, "DataBindingReader").LoadFromStream(AStream);
    AddWorkbook(ADocuments, kCIM2006, [&](TStream& s) {
        // The inner Required checks the factory, the outer one the converter it produced; both
        // report the same name. A converter is produced for each workbook, inside the callback, so
        // a missing enclosure factory matters only when an enclosure is written.
        Required(Required(ConverterLetter, "ConverterLetter").Produce(ShtSectionUtils, BorderPointsData),
                 "ConverterLetter")
            .Execute(shipment, s);
    });
    // The letter alone is enough for one wagon. A missing wagon list or a count of 0 or 1 ends
    // here with CIM2006 only; 2 wagons add WCIM_2006. The existence test has to come first, as it
    // guards the access to the list.
    if (!shipment->GetWagonsExists() || ELPCount(shipment->GetWagons()) <= 1)
        return;
    AddWorkbook(ADocuments, kWCIM2006, [&](TStream& s) {
        Required(Required(ConverterEnclosureWagon, "ConverterEnclosureWagon").Produce(ShtSectionUtils, BorderPointsData),
                 "ConverterEnclosureWagon")
            .Execute(shipment, s);
    });
}

void TDocumentELPSMGSStreamToShtConverter::Convert(TStream& AStream, TDocumentRecognizeInfos& ADocuments)
{
    const TELPSMGSShipment shipment = Required(DataBindingReader, "DataBindingReader").LoadFromStream(AStream);
    AddWorkbook(ADocuments, kSMGS2015, [&](TStream& s) {
        // The SMGS factories take only the section utilities; there is no border point data as for
        // CIM.
        Required(Required(ConverterLetter, "ConverterLetter").Produce(ShtSectionUtils), "ConverterLetter")
            .Execute(shipment, s);
    });
    // Same rule as for CIM: 1 wagon gives SMGS2015 only, 2 wagons add SMGS2015_Zal.
    if (!shipment->GetWagonsExists() || ELPCount(shipment->GetWagons()) <= 1)
        return;
    AddWorkbook(ADocuments, kSMGS2015Zal, [&](TStream& s) {
        Required(Required(ConverterEnclosureWagon, "ConverterEnclosureWagon").Produce(ShtSectionUtils),
                 "ConverterEnclosureWagon")
            .Execute(shipment, s);
    });
}

void TDocumentELPCountryArrivalStreamToShtConverter::Convert(TStream& AStream, TDocumentRecognizeInfos& ADocuments)
{
    // The arrival readers fill a local record passed by reference, instead of returning a shipment
    // as the departure readers do.
    THbELPPrzybycieListKrajDane data;
    Required(DataReader, "DataReader").LoadFromStream(AStream, data);
    AddWorkbook(ADocuments, kLP, [&](TStream& s) { Required(ConverterLetter, "ConverterLetter").Execute(data, s); });
    // The enclosure depends on a mark in the loaded data, not on a wagon count as in the departure
    // CIM and SMGS converters.
    if (data.Zalacznik)
        AddWorkbook(ADocuments, kLPZal2002, [&](TStream& s) {
            Required(ConverterEnclosureWagon, "ConverterEnclosureWagon").Execute(data, s);
        });
}

void TDocumentELPCIMArrivalStreamToShtConverter::Convert(TStream& AStream, TDocumentRecognizeInfos& ADocuments)
{
    THbELPPrzybycieCIMDane data;
    Required(DataReader, "DataReader").LoadFromStream(AStream, data);
    AddWorkbook(ADocuments, kCIM2006,
                [&](TStream& s) { Required(ConverterLetter, "ConverterLetter").Execute(data, s); });
    // Decided by the loaded data alone; the wagons are not counted here.
    if (data.ZalacznikObecny)
        AddWorkbook(ADocuments, kWCIM2006,
                    [&](TStream& s) { Required(ConverterEnclosure, "ConverterEnclosure").Execute(data, s); });
}

void TDocumentELPSMGSArrivalStreamToShtConverter::Convert(TStream& AStream, TDocumentRecognizeInfos& ADocuments)
{
    THbELPPrzybycieSMGSDane data;
    Required(DataReader, "DataReader").LoadFromStream(AStream, data);
    AddWorkbook(ADocuments, kSMGS2015,
                [&](TStream& s) { Required(ConverterLetter, "ConverterLetter").Execute(data, s); });
    if (data.ZalacznikObecny)
        AddWorkbook(ADocuments, kSMGS2015Zal,
                    [&](TStream& s) { Required(ConverterEnclosure, "ConverterEnclosure").Execute(data, s); });
}

// ---------------------------------------------------------------- registration

namespace {

// Keeps only a service id and resolves the converter anew at each Produce, so the converter's own
// services are not looked up until a file needs converting.
class TDocumentStreamToShtConverterFactory : public TInterfacedObject, public virtual IDocumentStreamToShtConverterFactory {
    HB_CLASS(TDocumentStreamToShtConverterFactory, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TDocumentStreamToShtConverterFactory(QString AServiceId) : FServiceId(std::move(AServiceId)) {}
    IPtr<IDocumentStreamToShtConverter> Produce() override
    {
        return GlobalContainer().Resolve<IDocumentStreamToShtConverter>(FServiceId);
    }

private:
    QString FServiceId;
};

using TFormatMaker = std::function<IPtr<TDocumentRecognizeFormatELPBase>(const IPtr<IHbDocTypeRecognizer>&)>;

// Builds a format around the recogniser it is given and then attaches the converter factory. The
// recogniser comes from the caller so that several formats can share one.
class TDocumentRecognizeFormatELPFactory : public TInterfacedObject, public virtual IDocumentRecognizeFormatFactory {
    HB_CLASS(TDocumentRecognizeFormatELPFactory, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    TDocumentRecognizeFormatELPFactory(TFormatMaker AMake, QString AConverterFactoryId)
        : FMake(std::move(AMake)), FConverterFactoryId(std::move(AConverterFactoryId))
    {
    }
    IPtr<IDocumentRecognizeFormat> Produce(const IPtr<IHbDocTypeRecognizer>& ADocTypeRecognizer) override
    {
        IPtr<TDocumentRecognizeFormatELPBase> format = FMake(ADocTypeRecognizer);
        // The constructor does not take the converter factory, so it has to be set here; without
        // it Recognize would throw on the first document the format accepts.
        format->SetConverterFactory(GetService<IDocumentStreamToShtConverterFactory>(FConverterFactoryId));
        return IPtr<IDocumentRecognizeFormat>(format);
    }

private:
    TFormatMaker FMake;
    QString FConverterFactoryId;
};

// Hides the concrete format class behind one function type, so that rows for different classes fit
// in the same table. TFormat needs a constructor taking the recogniser, which the formats inherit
// from their base.
template <class TFormat>
TFormatMaker MakerOf()
{
    return [](const IPtr<IHbDocTypeRecognizer>& ARecognizer) {
        return IPtr<TDocumentRecognizeFormatELPBase>(new TFormat(ARecognizer));
    };
}

// Creates a converter and sets the one field all converters share. The caller fills in the rest
// before handing it out.
template <class TConverter>
IPtr<TConverter> NewConverter()
{
    IPtr<TConverter> c(new TConverter());
    c->DocumentFormatLoader = GetService<IRvDocumentFormatLoader>(IID_RV_DOKUMENTY_ODCZYT_DANYCH_SHT);
    return c;
}

// Registers two services for one id: the converter under AId and its factory under AId plus the
// suffix. For example, RV_ELP_CIM_STREAM_TO_SHT_CONVERTER also yields
// RV_ELP_CIM_STREAM_TO_SHT_CONVERTER_FACTORY.
void RegisterConverter(TContainer& c, const QString& AId, std::function<IPtr<IDocumentStreamToShtConverter>()> AMake)
{
    c.RegisterFactory<IDocumentStreamToShtConverter>(std::move(AMake), AId);
    const QString id = AId;
    c.RegisterFactory<IDocumentStreamToShtConverterFactory>(
        [id] { return IPtr<IDocumentStreamToShtConverterFactory>(new TDocumentStreamToShtConverterFactory(id)); },
        AId + RV_ELP_STREAM_TO_SHT_CONVERTER_FACTORY_SUFFIX);
}

// One format's registration data. The ids are references to the header's constants, which live as
// long as the program; a temporary string used in a row would leave a dangling reference.
struct TFormatRow {
    const QString& FormatId;
    const QString& FactoryId;
    const QString& ConverterId;
    TFormatMaker Make;
    // Chooses the recogniser: true for arrival documents, false for departure notes.
    bool Arrival;
};

// The table is built on the first call and shared afterwards. Both registration functions use it,
// so a new format needs a row here as well as a RegisterConverter call for its ConverterId.
const std::vector<TFormatRow>& FormatRows()
{
    // the order a file is tried in
    static const std::vector<TFormatRow> rows = {
        {IID_RV_DOKUMENTY_ROZPOZNANIE_FORMAT_ELP_KRAJ, IID_RV_DOKUMENTY_ROZPOZNANIE_FORMAT_ELP_FABRYKA_KRAJ,
         RV_ELP_COUNTRY_STREAM_TO_SHT_CONVERTER, MakerOf<TDocumentRecognizeFormatELPCountry>(), false},
        {IID_RV_DOKUMENTY_ROZPOZNANIE_FORMAT_ELP_CIM, IID_RV_DOKUMENTY_ROZPOZNANIE_FORMAT_ELP_FABRYKA_CIM,
         RV_ELP_CIM_STREAM_TO_SHT_CONVERTER, MakerOf<TDocumentRecognizeFormatELPCIM>(), false},
        {IID_RV_DOKUMENTY_ROZPOZNANIE_FORMAT_ELP_SMGS, IID_RV_DOKUMENTY_ROZPOZNANIE_FORMAT_ELP_FABRYKA_SMGS,
         RV_ELP_SMGS_STREAM_TO_SHT_CONVERTER, MakerOf<TDocumentRecognizeFormatELPSMGS>(), false},
        {IID_RV_DOKUMENTY_ROZPOZNANIE_FORMAT_ELP_PRZYBYCIE_KRAJ,
         IID_RV_DOKUMENTY_ROZPOZNANIE_FORMAT_ELP_PRZYBYCIE_FABRYKA_KRAJ, RV_ELP_COUNTRY_ARRIVAL_STREAM_TO_SHT_CONVERTER,
         MakerOf<TDocumentRecognizeFormatELPArrivalCountry>(), true},
        {IID_RV_DOKUMENTY_ROZPOZNANIE_FORMAT_ELP_PRZYBYCIE_CIM,
         IID_RV_DOKUMENTY_ROZPOZNANIE_FORMAT_ELP_PRZYBYCIE_FABRYKA_CIM, RV_ELP_CIM_ARRIVAL_STREAM_TO_SHT_CONVERTER,
         MakerOf<TDocumentRecognizeFormatELPArrivalCIM>(), true},
        {IID_RV_DOKUMENTY_ROZPOZNANIE_FORMAT_ELP_PRZYBYCIE_SMGS,
         IID_RV_DOKUMENTY_ROZPOZNANIE_FORMAT_ELP_PRZYBYCIE_FABRYKA_SMGS, RV_ELP_SMGS_ARRIVAL_STREAM_TO_SHT_CONVERTER,
         MakerOf<TDocumentRecognizeFormatELPArrivalSMGS>(), true},
    };
    return rows;
}

// Makes a new recogniser at each call; sharing one is up to the caller.
IPtr<IHbDocTypeRecognizer> NewRecognizer(bool AArrival)
{
    return AArrival ? IPtr<IHbDocTypeRecognizer>(new THbDocTypeRecognizerELPArrival)
                    : IPtr<IHbDocTypeRecognizer>(new TDocTypeRecognizerELP);
}

} // namespace

// The lambdas registered here look up their services only when a converter or format is made, so
// those services need not be registered yet when this runs.
void RegisterRvDocELPTypes()
{
    TContainer& c = GlobalContainer();

    RegisterConverter(c, RV_ELP_COUNTRY_STREAM_TO_SHT_CONVERTER, [] {
        auto k = NewConverter<TDocumentELPCountryStreamToShtConverter>();
        k->DataBindingReader = GetService<IELPCountryDataBindingReader>();
        k->ConverterLetter = GetService<IELPConverterCountry>(kRvELPCountryConverterToLetterId);
        // The wagon and UTI enclosure converters have the same interface and differ only by
        // service id, so the compiler would not notice the two being swapped.
        k->ConverterEnclosureWagon = GetService<IELPConverterCountry>(kRvELPCountryConverterToEnclosureWagonId);
        k->ConverterEnclosureUTI = GetService<IELPConverterCountry>(kRvELPCountryConverterToEnclosureUTIId);
        return IPtr<IDocumentStreamToShtConverter>(k);
    });
    RegisterConverter(c, RV_ELP_CIM_STREAM_TO_SHT_CONVERTER, [] {
        auto k = NewConverter<TDocumentELPCIMStreamToShtConverter>();
        k->DataBindingReader = GetService<IELPCIMDataBindingReader>();
        // CIM and SMGS departure converters get factories here, not finished converters, because
        // their letter and enclosure converters are produced with the section utilities as
        // arguments.
        k->ConverterLetter = GetService<IELPConverterCIMFactory>(kRvELPCIMConverterToLetterFactoryId);
        k->ConverterEnclosureWagon = GetService<IELPConverterCIMFactory>(kRvELPCIMConverterToEnclosureFactoryId);
        k->ShtSectionUtils = GetService<IShtBindingDocumentSectionUtils>();
        k->BorderPointsData = GetService<IELPCIMBorderPointsData>();
        return IPtr<IDocumentStreamToShtConverter>(k);
    });
    RegisterConverter(c, RV_ELP_SMGS_STREAM_TO_SHT_CONVERTER, [] {
        auto k = NewConverter<TDocumentELPSMGSStreamToShtConverter>();
        k->DataBindingReader = GetService<IELPSMGSDataBindingReader>();
        k->ConverterLetter = GetService<IELPConverterSMGSFactory>(kRvELPSMGSConverterToLetterFactoryId);
        k->ConverterEnclosureWagon = GetService<IELPConverterSMGSFactory>(kRvELPSMGSConverterToEnclosureFactoryId);
        k->ShtSectionUtils = GetService<IShtBindingDocumentSectionUtils>();
        return IPtr<IDocumentStreamToShtConverter>(k);
    });
    RegisterConverter(c, RV_ELP_COUNTRY_ARRIVAL_STREAM_TO_SHT_CONVERTER, [] {
        auto k = NewConverter<TDocumentELPCountryArrivalStreamToShtConverter>();
        k->DataReader = GetService<IHbELPArrivalCountryLoader>();
        // The arrival converters get their letter and enclosure converters ready made, with no
        // factory in between.
        k->ConverterLetter = GetService<IELPConverterCountryArrival>(kRvELPCountryArrivalConverterToLetterId);
        k->ConverterEnclosureWagon =
            GetService<IELPConverterCountryArrival>(kRvELPCountryArrivalConverterToEnclosureWagonId);
        return IPtr<IDocumentStreamToShtConverter>(k);
    });
    RegisterConverter(c, RV_ELP_CIM_ARRIVAL_STREAM_TO_SHT_CONVERTER, [] {
        auto k = NewConverter<TDocumentELPCIMArrivalStreamToShtConverter>();
        k->DataReader = GetService<IHbELPArrivalCIMLoader>();
        k->ConverterLetter = GetService<IELPConverterCIMArrival>(kRvELPCIMArrivalConverterToLetterId);
        k->ConverterEnclosure = GetService<IELPConverterCIMArrival>(kRvELPCIMArrivalConverterToEnclosureId);
        return IPtr<IDocumentStreamToShtConverter>(k);
    });
    RegisterConverter(c, RV_ELP_SMGS_ARRIVAL_STREAM_TO_SHT_CONVERTER, [] {
        auto k = NewConverter<TDocumentELPSMGSArrivalStreamToShtConverter>();
        k->DataReader = GetService<IHbELPArrivalSMGSLoader>();
        k->ConverterLetter = GetService<IELPConverterSMGSArrival>(kRvELPSMGSArrivalConverterToLetterId);
        k->ConverterEnclosure = GetService<IELPConverterSMGSArrival>(kRvELPSMGSArrivalConverterToEnclosureId);
        return IPtr<IDocumentStreamToShtConverter>(k);
    });

    // Each row gives two services: the format's factory under FactoryId and a ready format under
    // FormatId.
    for (const TFormatRow& row : FormatRows()) {
        // Has to be composed exactly as in RegisterConverter; a mismatch would show only when a
        // format is produced.
        const QString converterFactory = row.ConverterId + RV_ELP_STREAM_TO_SHT_CONVERTER_FACTORY_SUFFIX;
        // Copied out of the row so that the lambdas, which outlive this loop, hold their own
        // values.
        const TFormatMaker make = row.Make;
        const bool arrival = row.Arrival;
        c.RegisterFactory<IDocumentRecognizeFormatFactory>(
            [make, converterFactory] {
                return IPtr<IDocumentRecognizeFormatFactory>(new TDocumentRecognizeFormatELPFactory(make, converterFactory));
            },
            row.FactoryId);
        // by itself a format brings a recogniser of its own kind
        const QString factoryId = row.FactoryId;
        c.RegisterFactory<IDocumentRecognizeFormat>(
            [factoryId, arrival] {
                return GetService<IDocumentRecognizeFormatFactory>(factoryId)->Produce(NewRecognizer(arrival));
            },
            row.FormatId);
    }
}

// Registers the six formats in table order, departure before arrival. Two recognisers serve them
// all, one for the three departure formats and one for the three arrival formats, unlike formats
// resolved by FormatId, which get one each.
void RegisterRvDocELPRecognizers(IDocumentRecognizeSetup& ASetup)
{
    const IPtr<IHbDocTypeRecognizer> departure = NewRecognizer(false);
    const IPtr<IHbDocTypeRecognizer> arrival = NewRecognizer(true);
    for (const TFormatRow& row : FormatRows())
        ASetup.RegisterRecognizer(
            GetService<IDocumentRecognizeFormatFactory>(row.FactoryId)->Produce(row.Arrival ? arrival : departure));
}
