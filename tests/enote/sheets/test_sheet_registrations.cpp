// The sheet conversion's registrations, as both programs make them: every
// service id answers, lifetimes are those the converters rely on, and the
// carrier-XML readers bind a root with the carrier's namespace as one
// without.

#include "documents/workbook/uXmlDocBindingRegister.h"
#include "documents/workbook/uXmlDocBindingUtils.h"
#include "documents/workbook/uXmlSheetCorrectorIntf.h"
#include "enote/service/uDocument.Dictionaries.h"
#include "enote/sheets/uELPDocumentConverterSMGS.h"
#include "framework/HbADConnManagerIniFile.h"
#include "framework/HbRailDataNHM.h"
#include "framework/HbRailDataWOT.h"
#include "framework/HbWideStrings.Intf.h"
#include "framework/uCommonIntf.h"
#include "tests/framework/HbTestFolders.h"
#include "enote/sheets/uELPConverterCountryLetter.h"
#include "enote/sheets/uELPLoader.h"
#include "enote/sheets/uRvSheetRegistrations.h"
#include "enote/sheets/uRvSheetServiceIds.h"
#include "platform/di/Container.h"

#include <QFile>
#include <gtest/gtest.h>
#include <unordered_map>

namespace {

// Checks that the container can supply what the sheet conversion asks for, and with the right
// lifetime. Every test starts from a fresh RegisterSheetServices and ends by clearing the global
// container, so an instance registered by one test can't reach the next. Services are looked up
// both by id and by interface, straight from the container or through ServiceLocator. Beyond mere
// presence, the tests compare object addresses to tell shared from separate objects, read a
// fixture through a registered reader, and run the connection preparations against a recording
// manager.
class sheet_registrations : public ::testing::Test {
protected:
    void SetUp() override { RegisterSheetServices(); }
    void TearDown() override { GlobalContainer().Clear(); }
};

QByteArray Fixture(const char* AName)
{
    // The fixture folder is a macro set by the build. The file is read without text mode, so its
    // bytes arrive unchanged, which the byte-for-byte replacement in the namespace test needs.
    QFile f(QStringLiteral(CARV_FIXTURES_DIR "/enote/sheets/") + QLatin1String(AName));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

TEST_F(sheet_registrations, EveryServiceIdAnswers)
{
    // ResolveById really makes the object, so a row whose own dependencies can't be met fails here
    // too. The loaders at the end are only asked for with HasServiceId, which makes nothing.
    TContainer& c = GlobalContainer();
    for (const QString& id :
         {kRvELPCountryConverterToLetterId, kRvELPCountryConverterToEnclosureWagonId, kRvELPCountryConverterToEnclosureUTIId,
          kRvELPCountryArrivalConverterToLetterId, kRvELPCountryArrivalConverterToEnclosureWagonId,
          kRvELPCIMArrivalConverterToLetterId, kRvELPCIMArrivalConverterToEnclosureId, kRvELPSMGSArrivalConverterToLetterId,
          kRvELPSMGSArrivalConverterToEnclosureId, kRvELPCIMConverterToLetterId, kRvELPCIMConverterToLetterFactoryId,
          kRvELPCIMConverterToEnclosureId, kRvELPCIMConverterToEnclosureFactoryId, kRvELPSMGSConverterToLetterId,
          kRvELPSMGSConverterToLetterFactoryId, kRvELPSMGSConverterToEnclosureId, kRvELPSMGSConverterToEnclosureFactoryId,
          kRvELPCIMDictionaryBorderPointsId, kRvELPCIMDictionaryCarriersId, kRvELPCIMDictionaryCountriesId,
          kRvELPSMGSDictionaryBorderPointsId, kRvELPSMGSDictionaryCarriersId, kRvELPSMGSDictionaryCountriesKPPId,
          kRvELPSMGSDictionaryPackageId, kRvELPSMGSDictionarySealFeaturesId, kRvELPSMGSDictionaryWeightMethodId,
          kRvELPSMGSDictionaryWagonOwnersId, kRvDSFRICSCarriersId, kELPCountrySupplementarySheetId,
          kELPCIMSupplementarySheetId, kELPSMGSSupplementarySheetId})
        EXPECT_TRUE(c.ResolveById(id)) << id.toStdString();
    // The same container is now asked by interface type, as a class does that takes these services
    // without knowing an id.
    EXPECT_TRUE(c.Resolve<IELPCountryDataBindingReader>());
    EXPECT_TRUE(c.Resolve<IELPCIMDataBindingReader>());
    EXPECT_TRUE(c.Resolve<IELPSMGSDataBindingReader>());
    EXPECT_TRUE(c.Resolve<IHbELPArrivalCountryLoader>());
    EXPECT_TRUE(c.Resolve<IHbELPArrivalCIMLoader>());
    EXPECT_TRUE(c.Resolve<IHbELPArrivalSMGSLoader>());
    EXPECT_TRUE(c.Resolve<IELPCIMBorderPointsData>());
    EXPECT_TRUE(c.Resolve<IELPCIMCarriersData>());
    EXPECT_TRUE(c.Resolve<IHbRICSCarriers>());
    EXPECT_TRUE(c.Resolve<IELPCIMCountriesData>());
    // the loaders, which need the print program's file service, are registered under their types
    for (const QString& id : {kRvELPCountryLoaderId, kRvELPCIMLoaderId, kRvELPSMGSLoaderId, kRvELPCountryArrivalLoaderId,
                              kRvELPCIMArrivalLoaderId, kRvELPSMGSArrivalLoaderId})
        EXPECT_TRUE(c.HasServiceId(id)) << id.toStdString();
}

TEST_F(sheet_registrations, EachConverterComesWithItsOwnCollectorAndTheSectionUtilitiesAreShared)
{
    // Returns the counted pointer together with the cast raw one, because the raw pointer is good
    // only while the counted one holds the object.
    const auto letter = [] {
        IPtr<IELPConverterCountry> c = ServiceLocator::GetService<IELPConverterCountry>(kRvELPCountryConverterToLetterId);
        auto* own = dynamic_cast<TELPConverterCountryLetter*>(c.get());
        // An ASSERT would not compile here, since it returns without a value from a function that
        // has to return a pair. The fatal check is made by the caller.
        EXPECT_TRUE(own);
        return std::make_pair(c, own);
    };
    // Both converters are kept alive at the same time. If the first were released before the
    // second was made, the second could land at the same address and the comparison below would
    // mean nothing.
    const auto [first, firstOwn] = letter();
    const auto [second, secondOwn] = letter();
    ASSERT_TRUE(firstOwn && secondOwn);
    EXPECT_NE(firstOwn, secondOwn);
    // A collector gathers the overflow of one converter's sheet, so two converters sharing one
    // would mix their texts or empty each other's.
    EXPECT_NE(firstOwn->SupplementarySheet().get(), secondOwn->SupplementarySheet().get());
    // The utilities are one object for all converters, so a suffix set on them by one converter is
    // seen by the next.
    EXPECT_EQ(firstOwn->ShtSectionUtils().get(), secondOwn->ShtSectionUtils().get());
    EXPECT_EQ(ServiceLocator::GetService<IShtBindingDocumentSectionUtils>().get(),
              ServiceLocator::GetService<IShtBindingDocumentSectionUtils>().get());
}

TEST_F(sheet_registrations, ARootWithTheCarriersNamespaceBindsAsOneWithout)
{
    const QByteArray withTns = Fixture("cim_2wagons.xml");
    // The copy shares its data until it is changed, so the replacement leaves withTns as it was.
    QByteArray plain = withTns;
    plain.replace(" xmlns:tns=\"urn:carvantis:carrier:elp:shipment\"", "");
    // Guards the test itself: if the fixture spelled the declaration differently, nothing would be
    // replaced and both rounds would read the same bytes.
    ASSERT_NE(withTns, plain);
    IPtr<IELPCIMDataBindingReader> reader = ServiceLocator::GetService<IELPCIMDataBindingReader>();
    for (const QByteArray& bytes : {plain, withTns}) {
        TMemoryStream s;
        s.WriteBytes(bytes);
        // Writing leaves the position behind the last byte, so it goes back to the start for the
        // reader to find the whole document.
        s.SetPosition(0);
        TELPCIMShipment shipment = reader->LoadFromStream(s);
        // Fatal, because the wagon list is read on the next line.
        ASSERT_TRUE(shipment->GetWagonsExists());
        EXPECT_EQ(ELPCount(shipment->GetWagons()), 2);
        // For the second round this means the declaration was taken off the root while loading;
        // the start of the bytes in the message tells the two rounds apart.
        EXPECT_FALSE(shipment->GetXMLNode().attribute("xmlns:tns")) << bytes.left(80).toStdString();
    }
}

// Every row of the registrations answers, under its service id or its
// interface, with the lifetime the sheet conversion relies on.
TEST_F(sheet_registrations, EveryRowResolvesWithItsLifetime)
{
    // The table is checked in two halves: first the rows that have an id, then those found by
    // interface, where the lifetime is checked as well.
    TContainer& c = GlobalContainer();
    // the rows by id, in the table's order
    for (const QString& id : {HbDbConnectionManagerServiceId, QStringLiteral("DB_CONNECTION_MANAGER_PREPARE_WOT"),
                              QStringLiteral("DB_CONNECTION_MANAGER_PREPARE_NHM"),
                              QStringLiteral("DB_CONNECTION_MANAGER_PREPARE_WNP"),
                              QStringLiteral("DB_CONNECTION_MANAGER_PREPARE_RV"), RV_BINDING_DOCUMENT_FOLDER_LP,
                              RV_BINDING_DOCUMENT_FOLDER_LP_WAGON_ENCLOSURE, RV_BINDING_DOCUMENT_FOLDER_LP_UTI_ENCLOSURE,
                              RV_SHT_BINDING_DOCUMENT_FOLDER_CIM2006, RV_SHT_BINDING_DOCUMENT_FOLDER_CIM2006_ENCLOSURE,
                              RV_SHT_BINDING_DOCUMENT_FOLDER_SMGS2015, RV_SHT_BINDING_DOCUMENT_FOLDER_SMGS2015_ENCLOSURE})
        EXPECT_TRUE(c.ResolveById(id)) << id.toStdString();
    // the unit enclosure's folder makes sheets of its own kind
    IPtr<IShtBindingDocumentFolderLPUTIEnclosure> uti = c.Resolve<IShtBindingDocumentFolderLPUTIEnclosure>();
    // Fatal, because the folder is dereferenced on the next line.
    ASSERT_TRUE(uti);
    EXPECT_TRUE(uti->NewSheet());
    // the rows by interface; the singletons answer one object, the others a new one each time
    const auto same = [](auto a, auto b) { return a.get() == b.get(); };
    EXPECT_TRUE(same(c.Resolve<IGlobalXMLSheetCorrector>(), c.Resolve<IGlobalXMLSheetCorrector>()));
    IPtr<IGlobalXMLSheetCorrector> corrector = c.Resolve<IGlobalXMLSheetCorrector>();
    IPtr<IGlobalXMLSheetCorrectorRegistry> registry = c.Resolve<IGlobalXMLSheetCorrectorRegistry>();
    // The two interfaces are different base parts of one object, and pointers to them can't be
    // compared directly. Casting both to TObject brings them to a common base. They have to be one
    // object, since a corrector entered through the registry must be found by the one that
    // corrects.
    EXPECT_EQ(dynamic_cast<TObject*>(corrector.get()), dynamic_cast<TObject*>(registry.get()));
    EXPECT_TRUE(same(c.Resolve<IGlobalMacros>(), c.Resolve<IGlobalMacros>()));
    EXPECT_TRUE(c.Resolve<IHbEditKeyboard>());
    EXPECT_TRUE(same(c.Resolve<IShtBindingDocumentSectionUtils>(), c.Resolve<IShtBindingDocumentSectionUtils>()));
    // Readers and data objects come new with each request, so one conversion doesn't see what
    // another has loaded.
    EXPECT_FALSE(same(c.Resolve<IELPCountryDataBindingReader>(), c.Resolve<IELPCountryDataBindingReader>()));
    EXPECT_FALSE(same(c.Resolve<IHbELPArrivalDocumentData>(), c.Resolve<IHbELPArrivalDocumentData>()));
    EXPECT_FALSE(same(c.Resolve<IELPCIMBorderPointsData>(), c.Resolve<IELPCIMBorderPointsData>()));
    EXPECT_TRUE(c.Resolve<IELPSMGSBorderPointsData>());
    EXPECT_TRUE(c.Resolve<IELPSMGSCariersData>());
    EXPECT_TRUE(c.Resolve<IELPSMGSCountriesKPPData>());
    EXPECT_TRUE(c.Resolve<IELPSMGSPackageData>());
    EXPECT_TRUE(c.Resolve<IELPSMGSSealPropertyFeatureData>());
    EXPECT_TRUE(c.Resolve<IELPSMGSWeightMethodData>());
    EXPECT_TRUE(c.Resolve<IELPSMGSWagonOwnersData>());
    EXPECT_TRUE(same(c.Resolve<INHMNameFinder>(), c.Resolve<INHMNameFinder>()));
    EXPECT_TRUE(same(c.Resolve<IWOTStationNameFinder>(), c.Resolve<IWOTStationNameFinder>()));
    // Asks only whether the row exists, without making the object.
    EXPECT_TRUE(c.HasService<IDIUMStationNameFinder>()) << "made over the rail-data service, once asked";
    // the correctors are in the registry: an old LP sheet is split
    pugi::xml_document doc;
    // This sheet stands alone, with no workbook root and no size; splitting the LP list needs
    // neither.
    pugi::xml_node sheet = doc.append_child("Dokument");
    // 25 characters: the digits fill the first field of 20, and the five letters are left for the
    // second.
    sheet.append_attribute("LIST_______") = "12345678901234567890ABCDE";
    corrector->Correct(QStringLiteral("LP"), sheet);
    EXPECT_STREQ(sheet.attribute("LIST_02____").value(), "ABCDE");
}

// Records what the preparation of a connection receives.
class TRecordingManager : public TInterfacedObject, public virtual IHbDbConnectionManager {
public:
    HB_INTERFACED_OBJECT_METHODS
    QString GetSource() override { return QString(); }
    // The preparation is followed through Prepare alone, so a source set here is dropped.
    void SetSource(const QString&) override {}
    void Prepare(const QString& AName, const QString& AUser, const QString& APassword) override
    {
        // The separators stay even when a part is empty, so a call without user and password still
        // reads as database, bar, bar and can't be confused with a call that lacks only one of
        // them.
        Calls << AName + u'|' + AUser + u'|' + APassword;
    }
    // Grows with each Prepare call in the order made; the test empties it before each new
    // expectation.
    QStringList Calls;
};

// Follows the account from the settings file to the connection manager: read when a process is
// made, handed over on its first run, and not kept afterwards.
TEST_F(sheet_registrations, ThePreparationProcessesTakeTheInstallationsAccountAndKeepNoPassword)
{
    // The settings file is written into the test's own folders, from where the processes take
    // their account.
    THbTestFolders folders;
    folders.WriteFile("common/Velmora/Carvantis/Carvantis.ini",
                      "[Main]\nProfil=P\n[BazaDanych]\nUser_Name=carvantis\nPassword=tajne1\n");
    RegisterSheetServices();  // the account is read when a process is made, not now
    // The test keeps its own counted pointer of the concrete type, so Calls can be read however
    // long the container holds the instance.
    IPtr<TRecordingManager> manager(new TRecordingManager);
    // The processes made below prepare their connections through this instance, so their calls end
    // up in Calls.
    GlobalContainer().RegisterInstance<IHbDbConnectionManager>(IPtr<IHbDbConnectionManager>(manager));
    // The database name doesn't always follow from the id: WNP stands with StacjeWNP and RV with
    // LP.
    const struct {
        const char* id;
        const char* database;
    } rows[] = {{"DB_CONNECTION_MANAGER_PREPARE_WOT", "WOT"},
                {"DB_CONNECTION_MANAGER_PREPARE_NHM", "NHM"},
                {"DB_CONNECTION_MANAGER_PREPARE_WNP", "StacjeWNP"},
                {"DB_CONNECTION_MANAGER_PREPARE_RV", "LP"}};
    for (const auto& row : rows) {
        manager->Calls.clear();
        IPtr<IHbAsceticProcess> process = ServiceLocator::GetService<IHbAsceticProcess>(QString::fromLatin1(row.id));
        // The concrete class is needed only to ask whether a password is still held. The interface
        // pointer above owns the process.
        auto* own = dynamic_cast<THbDbConnectionManagerPrepareProcess*>(process.get());
        ASSERT_TRUE(own) << row.id;
        EXPECT_TRUE(own->HoldsPassword());
        process->Execute();
        // Running the preparation uses the password up: the first run passes it on and wipes it
        // from the process.
        EXPECT_FALSE(own->HoldsPassword()) << row.id << ": no readable password after the run";
        // The second run shows what the wipe leaves: the same database and user, but an empty
        // password. Hence two entries for each row, differing only in the last part.
        process->Execute();
        EXPECT_EQ(manager->Calls, (QStringList{QLatin1String(row.database) + QStringLiteral("|carvantis|tajne1"),
                                               QLatin1String(row.database) + QStringLiteral("|carvantis|")}))
            << row.id;
    }
    // the registration kept none: a changed setting is what the next process gets
    folders.WriteFile("common/Velmora/Carvantis/Carvantis.ini", "[BazaDanych]\nUser_Name=inny\nPassword=tajne2\n");
    manager->Calls.clear();
    // A new process is requested after the file was rewritten. The container and its registrations
    // are the same as before, so the new account can only come from reading the file again.
    ServiceLocator::GetService<IHbAsceticProcess>(HbDbConnectionManagerPrepareRv)->Execute();
    EXPECT_EQ(manager->Calls, QStringList{QStringLiteral("LP|inny|tajne2")});
    // no setting: no built-in login, the connection parameters hold it
    QFile::remove(folders.Path("common/Velmora/Carvantis/Carvantis.ini"));
    manager->Calls.clear();
    ServiceLocator::GetService<IHbAsceticProcess>(HbDbConnectionManagerPrepareRv)->Execute();
    // Database name with empty user and empty password: a missing file is not an error and the
    // process still runs.
    EXPECT_EQ(manager->Calls, QStringList{QStringLiteral("LP||")});
}

} // namespace
