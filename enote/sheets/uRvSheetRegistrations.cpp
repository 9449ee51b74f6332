/*
 * Fills the global container with what is needed to turn carrier documents into sheets: readers,
 * dictionaries, converters, their factories and the print loaders. Most registrations are lambdas
 * that fetch their collaborators when the service is resolved, so their order among themselves
 * doesn't matter. One interface is often registered several times, and the id alone tells the
 * variants apart. A resolved loader pulls in its converters or their factories, a converter its
 * dictionaries, and a dictionary the data set factory of its file. The sheet correctors are the
 * exception: they are entered at once, at the end, into a registry that has to exist by then.
 */
#include "enote/sheets/uRvSheetRegistrations.h"
#include "enote/sheets/uXmlDocBindingLP_ZalUTI.h"

#include "documents/services/uCommonMacros.h"
#include "documents/workbook/uGlobalXmlDocCorrector.h"
#include "documents/workbook/uXmlDocBindingRegister.h"
#include "documents/workbook/uXmlDocBindingUtils.h"
#include "documents/workbook/uXmlSheetCorrectorIntf.h"
#include "enote/service/uDocument.Dictionaries.h"
#include "enote/sheets/uELPConverterCIMEnclosure.h"
#include "enote/sheets/uELPConverterCIMLetter.h"
#include "enote/sheets/uELPConverterCountryEnclosure.h"
#include "enote/sheets/uELPConverterCountryLetter.h"
#include "enote/sheets/uELPLoader.h"
#include "enote/sheets/uRvSheetServiceIds.h"
#include "enote/sheets/uXmlDocCorrectorLP.h"
#include "framework/HbADConnManagerIniFile.h"
#include "framework/HbLanguagesUtils.h"
#include "framework/data/HbADMemTable.h"
#include "framework/uCommonOpcjeObj.h"
#include "platform/di/Container.h"

#include <QDir>
#include <functional>

namespace {

using ServiceLocator::GetService;
using ServiceLocator::TryGetService;

// Makes the CIM converter of its registration for the arguments of Produce.
class TELPConverterCIMFactory : public TInterfacedObject, public virtual IELPConverterCIMFactory {
    HB_CLASS(TELPConverterCIMFactory, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    using TMake = std::function<IPtr<IELPConverterCIM>(const IPtr<IShtBindingDocumentSectionUtils>&,
                                                       const IPtr<IELPCIMBorderPointsData>&)>;
    // An empty function would be accepted here and throw only when Produce calls it.
    explicit TELPConverterCIMFactory(TMake AMake) : FMake(std::move(AMake)) {}
    IPtr<IELPConverterCIM> Produce(const IPtr<IShtBindingDocumentSectionUtils>& AShtSectionUtils,
                                   const IPtr<IELPCIMBorderPointsData>& ABorderPoints) override
    {
        // The arguments go through unchanged, so the caller decides which section utilities and
        // border points the converter works with.
        return FMake(AShtSectionUtils, ABorderPoints);
    }

private:
    TMake FMake;
};

// The SMGS counterpart. It takes no border points, because the SMGS makers collect all their
// dictionaries themselves.
class TELPConverterSMGSFactory : public TInterfacedObject, public virtual IELPConverterSMGSFactory {
    HB_CLASS(TELPConverterSMGSFactory, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    using TMake = std::function<IPtr<IELPConverterSMGS>(const IPtr<IShtBindingDocumentSectionUtils>&)>;
    explicit TELPConverterSMGSFactory(TMake AMake) : FMake(std::move(AMake)) {}
    IPtr<IELPConverterSMGS> Produce(const IPtr<IShtBindingDocumentSectionUtils>& AShtSectionUtils) override
    {
        return FMake(AShtSectionUtils);
    }

private:
    TMake FMake;
};

// "%FOLDER_DANE%\<file>": the data folder of the program's files.
QString DataFolderFile(const QString& AFile)
{
    // Asked for without obligation: if no file settings are registered, a default object made for
    // this call supplies the folder.
    IPtr<ICommonParametryPliki> files = TryGetService<ICommonParametryPliki>();
    if (!files)
        files = IPtr<ICommonParametryPliki>(new TCommonParametryPliki());
    // Only joins the names and doesn't check that the file exists: folder "D:/dane" and
    // "ELPSMGS_Opakowania.xml" give "D:/dane/ELPSMGS_Opakowania.xml".
    return QDir(files->GetFolderDane()).filePath(AFile);
}

// The data set factories share one interface, so the id is what selects the file behind them.
IPtr<IHbDataSetFactory> Dictionary(const QString& AServiceId) { return GetService<IHbDataSetFactory>(AServiceId); }

// Resolved at each call. RegisterSheetServices registers a singleton unless the program brought
// its own registration, and with the singleton all converters and loaders work on the same object.
IPtr<IShtBindingDocumentSectionUtils> SectionUtils() { return GetService<IShtBindingDocumentSectionUtils>(); }

// One transliteration for the dictionaries of one converter.
TELPSMGSDictionaries SMGSDictionaries()
{
    TELPSMGSDictionaries d;
    // An object of its own: the carriers, countries and wagon owners are given other conversions
    // when their factories make them.
    d.Transliteration = CreateRussianTextConversion();
    // The dictionaries are resolved when a converter is made, so they have to be registered by
    // then, but not before the converter itself is registered.
    d.BorderPoints = GetService<IELPSMGSBorderPointsData>();
    d.Carriers = GetService<IELPSMGSCariersData>();
    d.CountriesKPP = GetService<IELPSMGSCountriesKPPData>();
    d.Packages = GetService<IELPSMGSPackageData>();
    d.SealPropertyFeatures = GetService<IELPSMGSSealPropertyFeatureData>();
    d.WeightMethod = GetService<IELPSMGSWeightMethodData>();
    d.WagonOwners = GetService<IELPSMGSWagonOwnersData>();
    return d;
}

// Opens no data: a lambda runs when its dictionary is resolved and then asks for the data set
// factory by id. That id has to stand in the table of RegisterDictionaries too, or there is no
// file behind the dictionary.
void RegisterSMGSDictionaries(TContainer& c)
{
    c.RegisterFactory<IELPSMGSBorderPointsData>([] {
        return IPtr<IELPSMGSBorderPointsData>(
            new TELPSMGSBorderPointsData(Dictionary(kRvELPSMGSDictionaryBorderPointsId)));
    });
    c.RegisterFactory<IELPSMGSCariersData>([] {
        // Needs two sources: the SMGS dictionary gives the foreign name, the RICS list the short
        // name, and Symbol joins them.
        return IPtr<IELPSMGSCariersData>(new TELPSMGSCariersData(
            Dictionary(kRvELPSMGSDictionaryCarriersId), CreateRussianTextConversion(), GetService<IHbRICSCarriers>()));
    });
    c.RegisterFactory<IELPSMGSCountriesKPPData>([] {
        return IPtr<IELPSMGSCountriesKPPData>(
            new TELPSMGSCountriesKPPData(Dictionary(kRvELPSMGSDictionaryCountriesKPPId), CreateRussianTextConversion()));
    });
    c.RegisterFactory<IELPSMGSPackageData>(
        [] { return IPtr<IELPSMGSPackageData>(new TELPSMGSPackageData(Dictionary(kRvELPSMGSDictionaryPackageId))); });
    c.RegisterFactory<IELPSMGSSealPropertyFeatureData>([] {
        return IPtr<IELPSMGSSealPropertyFeatureData>(
            new TELPSMGSSealPropertyFeaturesData(Dictionary(kRvELPSMGSDictionarySealFeaturesId)));
    });
    // The weight methods, like the packages and seal features, get no transliteration; their
    // foreign text is what the file holds.
    c.RegisterFactory<IELPSMGSWeightMethodData>([] {
        return IPtr<IELPSMGSWeightMethodData>(new TELPSMGSWeightMethodData(Dictionary(kRvELPSMGSDictionaryWeightMethodId)));
    });
    c.RegisterFactory<IELPSMGSWagonOwnersData>([] {
        return IPtr<IELPSMGSWagonOwnersData>(
            new TELPSMGSWagonOwnersData(Dictionary(kRvELPSMGSDictionaryWagonOwnersId), CreateRussianTextConversion()));
    });
}

// Gives a loader its two common collaborators. The concrete type is returned, since the
// registrations still have to set fields that the loader interface doesn't have.
template <class TLoader>
IPtr<TLoader> NewLoader()
{
    IPtr<TLoader> loader(new TLoader());
    // Asked for without an id, while the loaders registered in this unit all have one; so this is
    // the program's general loader and not one of them.
    loader->SetDefaultLoader(GetService<IQDDocumentLoader>());
    loader->SetFileService(GetService<IQDFileService>());
    return loader;
}

void RegisterDictionaries(TContainer& c)
{
    // Pairs each id with its file. The ids are references to constants, so the table copies no
    // strings; it lives only until this function returns.
    const struct {
        const QString& Id;
        const char* File;
    } files[] = {
        {kRvELPCIMDictionaryBorderPointsId, "ELPCIM_PunktyGraniczne.xml"},
        {kRvELPCIMDictionaryCarriersId, "ELPCIM_Przewoznicy.xml"},
        {kRvELPCIMDictionaryCountriesId, "ELPCIM_Kraje.xml"},
        {kRvELPSMGSDictionaryBorderPointsId, "ELPSMGS_PunktyGraniczne.xml"},
        {kRvELPSMGSDictionaryCarriersId, "ELPSMGS_Przewoznicy.xml"},
        {kRvELPSMGSDictionaryCountriesKPPId, "ELPSMGS_KrajeKPP.xml"},
        {kRvELPSMGSDictionaryPackageId, "ELPSMGS_Opakowania.xml"},
        {kRvELPSMGSDictionarySealFeaturesId, "ELPSMGS_PlombyCechyWlasnosci.xml"},
        {kRvELPSMGSDictionaryWeightMethodId, "ELPSMGS_SposUstMasy.xml"},
        {kRvELPSMGSDictionaryWagonOwnersId, "ELPSMGS_WagonyWlasciciele.xml"},
        {kRvDSFRICSCarriersId, "UIC_Przewoznicy.xml"},
    };
    for (const auto& f : files) {
        // A copy for the lambda to keep, because it runs long after the table and the loop
        // variable are gone.
        const QString file = QString::fromLatin1(f.File);
        // The path is put together inside the lambda, so the data folder is read when the factory
        // is resolved. File settings registered later than this call still count.
        c.RegisterFactory<IHbDataSetFactory>(
            [file] { return IPtr<IHbDataSetFactory>(new THbFDMemTableFactory(DataFolderFile(file))); }, f.Id);
    }
}

// The collectors that converters ask for by document kind. CIM and SMGS use the same rubric
// template but have separate ids, so one of them can be changed without the other.
void RegisterCollectors(TContainer& c)
{
    const struct {
        const QString& Id;
        const QString& Template;
    } collectors[] = {
        {kELPCountrySupplementarySheetId, kELPCountryRubricTemplate},
        {kELPCIMSupplementarySheetId, kELPForeignRubricTemplate},
        {kELPSMGSSupplementarySheetId, kELPForeignRubricTemplate},
    };
    for (const auto& k : collectors) {
        // Copied for the same reason as the file names above: the table entry is gone by the time
        // the lambda runs.
        const QString rubric = k.Template;
        c.RegisterFactory<IRvSupplementarySheetData>(
            [rubric] {
                // The line length is common to all kinds; only the rubric differs.
                return IPtr<IRvSupplementarySheetData>(new TRvSupplementarySheetData(rubric, kSupplementarySheetLineLen));
            },
            k.Id);
    }
}

// One corrector serves both lists.
void RegisterR2xXMLCorrector(IGlobalXMLSheetCorrectorRegistry& ARegistry)
{
    // Both keys hold the same instance, so anything it kept between two calls would be shared by
    // R27 and R28 sheets.
    IPtr<IXMLSheetCorrector> corrector(new TRvDocR2xTabelaStanowiskoKorektor);
    ARegistry.CorrectorRegister(QStringLiteral("R27"), corrector);
    ARegistry.CorrectorRegister(QStringLiteral("R28"), corrector);
}

} // namespace

// The one entry point of this unit. Blocks guarded by HasService or HasServiceId leave alone what
// the program has registered before; the rest is registered at every call.
void RegisterSheetServices()
{
    TContainer& c = GlobalContainer();
    // the sheet corrector and its registry: one object (a root may have made it)
    if (!c.HasService<IGlobalXMLSheetCorrectorRegistry>())
        RegisterGlobalXmlSheetCorrector();
    // the global macros (one for the program) and the keyboard layouts
    if (!c.HasService<IGlobalMacros>())
        RegisterGlobalMacros();
    // A program with its own keyboard layouts has to register them before this call, or this type
    // is taken.
    if (!c.HasService<IHbEditKeyboard>())
        c.RegisterType<IHbEditKeyboard, THbEditKeyBoard>();
    // the connection manager over the profile's connection parameters and
    // the preparation of the four databases with the installation's account,
    // read when a process is made and wiped by the process after its run
    if (!c.HasServiceId(HbDbConnectionManagerServiceId))
        RegisterHbADConnManagerIniFile();
    // Outside the guard above: it runs also when the connection manager was already there.
    RegisterDbConnectionManagerPrepareProcesses();
    // the section utilities (one shared object: its state describes the
    // latest layout only) and the workbook folders of the sheet kinds
    if (!c.HasServiceId(RV_BINDING_DOCUMENT_FOLDER_LP))
        RegisterShtBindingDocumentServices();
    // Asked only after the folder services, so that section utilities registered along with them
    // would be kept. The singleton matters because letter and enclosure converters are handed
    // these utilities from several places.
    if (!c.HasService<IShtBindingDocumentSectionUtils>())
        c.RegisterType<IShtBindingDocumentSectionUtils, TShtBindingDocumentSectionStdUtils>().AsSingleton();
    // the unit-list folder, which lives here beside its converter
    c.RegisterType<IShtBindingDocumentFolderLPUTIEnclosure, TShtBindingDocumentFolderLP_ZalUTI>().AsTransient();

    // readers
    c.RegisterType<IELPCountryDataBindingReader, TELPCountryDataBindingReader>();
    c.RegisterType<IELPCIMDataBindingReader, TELPCIMDataBindingReader>();
    c.RegisterType<IELPSMGSDataBindingReader, TELPSMGSDataBindingReader>();
    // The three arrival loaders below are built on this interface, so another registration here
    // changes the source of all three.
    c.RegisterType<IHbELPArrivalDocumentData, THbELPArrivalDocumentDataXML>();
    c.RegisterFactory<IHbELPArrivalCountryLoader>([] {
        return IPtr<IHbELPArrivalCountryLoader>(new THbELPPrzybycieListKrajOdczyt(GetService<IHbELPArrivalDocumentData>()));
    });
    c.RegisterFactory<IHbELPArrivalCIMLoader>([] {
        return IPtr<IHbELPArrivalCIMLoader>(new THbELPPrzybycieListCIMOdczyt(GetService<IHbELPArrivalDocumentData>()));
    });
    c.RegisterFactory<IHbELPArrivalSMGSLoader>([] {
        return IPtr<IHbELPArrivalSMGSLoader>(new THbELPPrzybycieListSMGSOdczyt(GetService<IHbELPArrivalDocumentData>()));
    });

    // the folder of the unit enclosure, whose binding lives here
    c.RegisterType<IShtBindingDocumentFolderLPUTIEnclosure, TShtBindingDocumentFolderLP_ZalUTI>();
    // The unit enclosure folder once more, now under the general folder interface and an id, so
    // that it can be found without knowing its own interface.
    c.RegisterType<IShtBindingDocumentFolderBase<IShtBindingDocumentSheetLPUTIEnclosure>, TShtBindingDocumentFolderLP_ZalUTI>(
        RV_BINDING_DOCUMENT_FOLDER_LP_UTI_ENCLOSURE);

    // domestic and arrival converters: each resolution a new converter with a new collector
    c.RegisterFactory<IELPConverterCountry>(
        [] { return IPtr<IELPConverterCountry>(new TELPConverterCountryLetter(SectionUtils())); },
        kRvELPCountryConverterToLetterId);
    // Unlike the letter above, which gets the section utilities alone, both enclosures also take a
    // collector for the supplementary sheet.
    c.RegisterFactory<IELPConverterCountry>(
        [] {
            return IPtr<IELPConverterCountry>(new TELPConverterCountryEnclosureWagon(
                SectionUtils(), GetSupplementarySheetData(kELPCountrySupplementarySheetId)));
        },
        kRvELPCountryConverterToEnclosureWagonId);
    c.RegisterFactory<IELPConverterCountry>(
        [] {
            // The finder of goods names is optional: if none is registered a null reference is
            // passed. It is looked up when the converter is resolved, so registering it later than
            // this line is soon enough.
            return IPtr<IELPConverterCountry>(new TELPConverterCountryEnclosureUTI(
                SectionUtils(), GetSupplementarySheetData(kELPCountrySupplementarySheetId),
                TryGetService<INHMNameFinder>()));
        },
        kRvELPCountryConverterToEnclosureUTIId);
    // Domestic arrivals use the collector id of the domestic notes and so the same rubric
    // template. Here the letter takes a collector as well.
    c.RegisterFactory<IELPConverterCountryArrival>(
        [] {
            return IPtr<IELPConverterCountryArrival>(
                new TELPConverterCountryArrival(SectionUtils(), GetSupplementarySheetData(kELPCountrySupplementarySheetId)));
        },
        kRvELPCountryArrivalConverterToLetterId);
    c.RegisterFactory<IELPConverterCountryArrival>(
        [] {
            return IPtr<IELPConverterCountryArrival>(new TELPConverterCountryArrivalEnclosure(
                SectionUtils(), GetSupplementarySheetData(kELPCountrySupplementarySheetId)));
        },
        kRvELPCountryArrivalConverterToEnclosureWagonId);
    // From here the collector id changes with the document kind: CIM and then SMGS, both on the
    // foreign template.
    c.RegisterFactory<IELPConverterCIMArrival>(
        [] {
            return IPtr<IELPConverterCIMArrival>(
                new TELPConverterCIMArrival(SectionUtils(), GetSupplementarySheetData(kELPCIMSupplementarySheetId)));
        },
        kRvELPCIMArrivalConverterToLetterId);
    c.RegisterFactory<IELPConverterCIMArrival>(
        [] {
            return IPtr<IELPConverterCIMArrival>(new TELPConverterCIMArrivalEnclosure(
                SectionUtils(), GetSupplementarySheetData(kELPCIMSupplementarySheetId)));
        },
        kRvELPCIMArrivalConverterToEnclosureId);
    // Letter and enclosure differ in class and id only; both ids are used again by the SMGS
    // arrival loader below and have to stay the same in both places.
    c.RegisterFactory<IELPConverterSMGSArrival>(
        [] {
            return IPtr<IELPConverterSMGSArrival>(
                new TELPConverterSMGSArrival(SectionUtils(), GetSupplementarySheetData(kELPSMGSSupplementarySheetId)));
        },
        kRvELPSMGSArrivalConverterToLetterId);
    c.RegisterFactory<IELPConverterSMGSArrival>(
        [] {
            return IPtr<IELPConverterSMGSArrival>(new TELPConverterSMGSArrivalEnclosure(
                SectionUtils(), GetSupplementarySheetData(kELPSMGSSupplementarySheetId)));
        },
        kRvELPSMGSArrivalConverterToEnclosureId);

    // Adds registrations only. The converters above already name these ids, which works because
    // their lambdas have not run yet.
    RegisterDictionaries(c);
    RegisterCollectors(c);

    // CIM: the dictionaries, the converters and their factories
    c.RegisterFactory<IELPCIMBorderPointsData>([] {
        return IPtr<IELPCIMBorderPointsData>(new TELPCIMBorderPointsData(Dictionary(kRvELPCIMDictionaryBorderPointsId)));
    });
    c.RegisterFactory<IELPCIMCarriersData>([] {
        return IPtr<IELPCIMCarriersData>(new TELPCIMCarriersData(Dictionary(kRvELPCIMDictionaryCarriersId)));
    });
    // Serves two sides: the CIM letter gets it as its carriers data, the SMGS carriers take their
    // short names from it.
    c.RegisterFactory<IHbRICSCarriers>(
        [] { return IPtr<IHbRICSCarriers>(new TRvRICSCariersData(Dictionary(kRvDSFRICSCarriersId))); });
    c.RegisterFactory<IELPCIMCountriesData>([] {
        return IPtr<IELPCIMCountriesData>(new TELPCIMCountriesData(Dictionary(kRvELPCIMDictionaryCountriesId)));
    });
    c.RegisterFactory<IHbELPFinderNameByCode>(
        [] {
            // Can't do without the dictionaries data, which is why the CIM letter below first asks
            // whether that service is registered.
            return IPtr<IHbELPFinderNameByCode>(
                new TELPCIMStatementCIMCodeFinder(GetService<IELPDictionariesData>(), /*ASilentMode=*/true));
        },
        kRvELPCIMFinderStatementCIMCodeId);
    // One maker for two registrations, the ready converter and the factory, so letters from either
    // are put together alike. Whether the dictionaries data is present is asked anew for each
    // letter and not fixed at start-up.
    auto cimLetter = [](const IPtr<IShtBindingDocumentSectionUtils>& AUtils,
                        const IPtr<IELPCIMBorderPointsData>& ABorderPoints) {
        // Held as its concrete type until the setters below have been called; only then is it
        // handed out as the converter interface.
        IPtr<TELPConverterCIMLetter> letter(new TELPConverterCIMLetter(
            AUtils, GetSupplementarySheetData(kELPCIMSupplementarySheetId), ABorderPoints, TELPCIMFinders::FromServices()));
        letter->SetCarriersData(GetService<IHbRICSCarriers>());
        letter->SetCountriesData(GetService<IELPCIMCountriesData>());
        // without the carrier's dictionaries (rv) statements keep no CIM code
        if (GlobalContainer().HasService<IELPDictionariesData>())
            letter->SetStatementsCIMCode(GetService<IHbELPFinderNameByCode>(kRvELPCIMFinderStatementCIMCodeId));
        return IPtr<IELPConverterCIM>(letter);
    };
    // Takes the same constructor arguments as the letter, but is given no carriers, countries or
    // statement codes.
    auto cimEnclosure = [](const IPtr<IShtBindingDocumentSectionUtils>& AUtils,
                           const IPtr<IELPCIMBorderPointsData>& ABorderPoints) {
        return IPtr<IELPConverterCIM>(new TELPConverterCIMEnclosureWagon(
            AUtils, GetSupplementarySheetData(kELPCIMSupplementarySheetId), ABorderPoints, TELPCIMFinders::FromServices()));
    };
    // The direct way: section utilities and border points are resolved here. The maker is captured
    // by copy, since the local variable ends with this function.
    c.RegisterFactory<IELPConverterCIM>([cimLetter] { return cimLetter(SectionUtils(), GetService<IELPCIMBorderPointsData>()); },
                                        kRvELPCIMConverterToLetterId);
    // The factory way: nothing is resolved until Produce, and then with the caller's section
    // utilities and border points. TELPCIMLoader uses this one.
    c.RegisterFactory<IELPConverterCIMFactory>(
        [cimLetter] { return IPtr<IELPConverterCIMFactory>(new TELPConverterCIMFactory(cimLetter)); },
        kRvELPCIMConverterToLetterFactoryId);
    c.RegisterFactory<IELPConverterCIM>(
        [cimEnclosure] { return cimEnclosure(SectionUtils(), GetService<IELPCIMBorderPointsData>()); },
        kRvELPCIMConverterToEnclosureId);
    c.RegisterFactory<IELPConverterCIMFactory>(
        [cimEnclosure] { return IPtr<IELPConverterCIMFactory>(new TELPConverterCIMFactory(cimEnclosure)); },
        kRvELPCIMConverterToEnclosureFactoryId);

    // SMGS
    RegisterSMGSDictionaries(c);
    // Each call collects a new SMGSDictionaries set, so letter and enclosure don't share the
    // struct, even when they are made for the same document.
    auto smgsLetter = [](const IPtr<IShtBindingDocumentSectionUtils>& AUtils) {
        return IPtr<IELPConverterSMGS>(new TELPConverterSMGSLetter(
            AUtils, GetSupplementarySheetData(kELPSMGSSupplementarySheetId), SMGSDictionaries()));
    };
    auto smgsEnclosure = [](const IPtr<IShtBindingDocumentSectionUtils>& AUtils) {
        return IPtr<IELPConverterSMGS>(new TELPConverterSMGSEnclosureWagon(
            AUtils, GetSupplementarySheetData(kELPSMGSSupplementarySheetId), SMGSDictionaries()));
    };
    // As for CIM, every SMGS converter is registered twice, ready-made and as a factory, with one
    // maker behind both.
    c.RegisterFactory<IELPConverterSMGS>([smgsLetter] { return smgsLetter(SectionUtils()); }, kRvELPSMGSConverterToLetterId);
    c.RegisterFactory<IELPConverterSMGSFactory>(
        [smgsLetter] { return IPtr<IELPConverterSMGSFactory>(new TELPConverterSMGSFactory(smgsLetter)); },
        kRvELPSMGSConverterToLetterFactoryId);
    c.RegisterFactory<IELPConverterSMGS>([smgsEnclosure] { return smgsEnclosure(SectionUtils()); },
                                         kRvELPSMGSConverterToEnclosureId);
    c.RegisterFactory<IELPConverterSMGSFactory>(
        [smgsEnclosure] { return IPtr<IELPConverterSMGSFactory>(new TELPConverterSMGSFactory(smgsEnclosure)); },
        kRvELPSMGSConverterToEnclosureFactoryId);

    // the print loaders of carrier documents
    c.RegisterFactory<IQDDocumentLoader>(
        [] {
            // All three converters are resolved together with the loader, even for a note that
            // turns out to have no enclosure. They share one interface, so the ids alone keep them
            // apart; swapped ids would still compile.
            IPtr<TELPKrajowyLoader> l = NewLoader<TELPKrajowyLoader>();
            l->ConverterEnclosureUTI = GetService<IELPConverterCountry>(kRvELPCountryConverterToEnclosureUTIId);
            l->ConverterEnclosureWagon = GetService<IELPConverterCountry>(kRvELPCountryConverterToEnclosureWagonId);
            l->ConverterLetter = GetService<IELPConverterCountry>(kRvELPCountryConverterToLetterId);
            l->DataBindingReader = GetService<IELPCountryDataBindingReader>();
            return IPtr<IQDDocumentLoader>(l);
        },
        kRvELPCountryLoaderId);
    c.RegisterFactory<IQDDocumentLoader>(
        [] {
            // Holds factories instead of converters. The border points and section utilities set
            // here are what the loader passes to Produce, the same pair for letter and enclosure.
            IPtr<TELPCIMLoader> l = NewLoader<TELPCIMLoader>();
            l->BorderPointsData = GetService<IELPCIMBorderPointsData>();
            l->ConverterEnclosure = GetService<IELPConverterCIMFactory>(kRvELPCIMConverterToEnclosureFactoryId);
            l->ConverterLetter = GetService<IELPConverterCIMFactory>(kRvELPCIMConverterToLetterFactoryId);
            l->DataBindingReader = GetService<IELPCIMDataBindingReader>();
            l->ShtSectionUtils = SectionUtils();
            return IPtr<IQDDocumentLoader>(l);
        },
        kRvELPCIMLoaderId);
    c.RegisterFactory<IQDDocumentLoader>(
        [] {
            // No border points to set: the SMGS makers fetch them with the other dictionaries.
            IPtr<TELPSMGSLoader> l = NewLoader<TELPSMGSLoader>();
            l->ConverterEnclosure = GetService<IELPConverterSMGSFactory>(kRvELPSMGSConverterToEnclosureFactoryId);
            l->ConverterLetter = GetService<IELPConverterSMGSFactory>(kRvELPSMGSConverterToLetterFactoryId);
            l->DataBindingReader = GetService<IELPSMGSDataBindingReader>();
            l->ShtSectionUtils = SectionUtils();
            return IPtr<IQDDocumentLoader>(l);
        },
        kRvELPSMGSLoaderId);
    c.RegisterFactory<IQDDocumentLoader>(
        [] {
            // Ready converters again, as for the domestic note. There is no unit variant: the
            // arrival loader knows a letter and one enclosure.
            IPtr<TELPPrzybycieKrajowyLoader> l = NewLoader<TELPPrzybycieKrajowyLoader>();
            l->ConverterEnclosureWagon = GetService<IELPConverterCountryArrival>(kRvELPCountryArrivalConverterToEnclosureWagonId);
            l->ConverterLetter = GetService<IELPConverterCountryArrival>(kRvELPCountryArrivalConverterToLetterId);
            l->DataReader = GetService<IHbELPArrivalCountryLoader>();
            return IPtr<IQDDocumentLoader>(l);
        },
        kRvELPCountryArrivalLoaderId);
    c.RegisterFactory<IQDDocumentLoader>(
        [] {
            // The CIM arrival interfaces keep a domestic or SMGS converter out at compile time;
            // between letter and enclosure only the id decides.
            IPtr<TELPPrzybycieCIMLoader> l = NewLoader<TELPPrzybycieCIMLoader>();
            l->ConverterEnclosureWagon = GetService<IELPConverterCIMArrival>(kRvELPCIMArrivalConverterToEnclosureId);
            l->ConverterLetter = GetService<IELPConverterCIMArrival>(kRvELPCIMArrivalConverterToLetterId);
            l->DataReader = GetService<IHbELPArrivalCIMLoader>();
            return IPtr<IQDDocumentLoader>(l);
        },
        kRvELPCIMArrivalLoaderId);
    c.RegisterFactory<IQDDocumentLoader>(
        [] {
            IPtr<TELPPrzybycieSMGSLoader> l = NewLoader<TELPPrzybycieSMGSLoader>();
            l->ConverterEnclosureWagon = GetService<IELPConverterSMGSArrival>(kRvELPSMGSArrivalConverterToEnclosureId);
            l->ConverterLetter = GetService<IELPConverterSMGSArrival>(kRvELPSMGSArrivalConverterToLetterId);
            // The reader brings its own document data source, resolved in its registration above.
            l->DataReader = GetService<IHbELPArrivalSMGSLoader>();
            return IPtr<IQDDocumentLoader>(l);
        },
        kRvELPSMGSArrivalLoaderId);

    // the names of goods and stations (NHM and WOT one each for the program)
    RegisterDocumentNameFinders();

    // the correctors of older sheets, once the services are in place; a
    // tool without the sheet reader's registry has nothing to correct
    if (IPtr<IGlobalXMLSheetCorrectorRegistry> registry = TryGetService<IGlobalXMLSheetCorrectorRegistry>()) {
        // These calls take effect at once instead of waiting for a resolution, hence their place
        // at the end. The key is the sheet kind that the corrector is entered for.
        registry->CorrectorRegister(QStringLiteral("LP"), XmlLPCorrector());
        registry->CorrectorRegister(QStringLiteral("LP_ZAL2002"), XmlLPEnclosure2002Corrector());
        RegisterR2xXMLCorrector(*registry);
    }
}
