// The sheet conversion's registrations, as both programs make them: every
// service id answers, lifetimes are those the converters rely on, and the
// carrier-XML readers bind a root with the carrier's namespace as one
// without.

#include "documents/workbook/uXmlDocBindingUtils.h"
#include "enote/sheets/uELPConverterCountryLetter.h"
#include "enote/sheets/uELPLoader.h"
#include "enote/sheets/uRvSheetRegistrations.h"
#include "enote/sheets/uRvSheetServiceIds.h"
#include "platform/di/Container.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

class sheet_registrations : public ::testing::Test {
protected:
    void SetUp() override { RegisterSheetServices(); }
    void TearDown() override { GlobalContainer().Clear(); }
};

QByteArray Fixture(const char* AName)
{
    QFile f(QStringLiteral(CARV_FIXTURES_DIR "/enote/sheets/") + QLatin1String(AName));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

TEST_F(sheet_registrations, EveryServiceIdAnswers)
{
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
    const auto letter = [] {
        IPtr<IELPConverterCountry> c = ServiceLocator::GetService<IELPConverterCountry>(kRvELPCountryConverterToLetterId);
        auto* own = dynamic_cast<TELPConverterCountryLetter*>(c.get());
        EXPECT_TRUE(own);
        return std::make_pair(c, own);
    };
    const auto [first, firstOwn] = letter();
    const auto [second, secondOwn] = letter();
    ASSERT_TRUE(firstOwn && secondOwn);
    EXPECT_NE(firstOwn, secondOwn);
    EXPECT_NE(firstOwn->SupplementarySheet().get(), secondOwn->SupplementarySheet().get());
    EXPECT_EQ(firstOwn->ShtSectionUtils().get(), secondOwn->ShtSectionUtils().get());
    EXPECT_EQ(ServiceLocator::GetService<IShtBindingDocumentSectionUtils>().get(),
              ServiceLocator::GetService<IShtBindingDocumentSectionUtils>().get());
}

TEST_F(sheet_registrations, ARootWithTheCarriersNamespaceBindsAsOneWithout)
{
    const QByteArray withTns = Fixture("cim_2wagons.xml");
    QByteArray plain = withTns;
    plain.replace(" xmlns:tns=\"urn:carvantis:carrier:elp:shipment\"", "");
    ASSERT_NE(withTns, plain);
    IPtr<IELPCIMDataBindingReader> reader = ServiceLocator::GetService<IELPCIMDataBindingReader>();
    for (const QByteArray& bytes : {plain, withTns}) {
        TMemoryStream s;
        s.WriteBytes(bytes);
        s.SetPosition(0);
        TELPCIMShipment shipment = reader->LoadFromStream(s);
        ASSERT_TRUE(shipment->GetWagonsExists());
        EXPECT_EQ(ELPCount(shipment->GetWagons()), 2);
        EXPECT_FALSE(shipment->GetXMLNode().attribute("xmlns:tns")) << bytes.left(80).toStdString();
    }
}

} // namespace
