// A carrier CIM document read into a new international note: text forms,
// wagons and their details, the names the dictionaries give and the ones
// typed for "99", the default commodity, the route with its final section,
// the payment point, statements back to templates, attachments, and the
// carrier's own export read back.

#include "CIMTestNotes.h"
#include "ELPTestSupport.h"
#include "enote/cim/uELPCIM.Transfer.h"
#include "enote/model/xml/XmlDom.h"
#include "enote/recognition/CarrierXmlSettings.h"
#include "platform/di/Container.h"

#include <QFile>
#include <QHash>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Name look-ups over a map, counting the questions.
class TNames : public TInterfacedObject,
               public virtual IHbELPFinderNameByCode,
               public virtual ISidingDataFinder,
               public virtual IFrighterDataFinder,
               public virtual IRIDDataFinder {
public:
    HB_INTERFACED_OBJECT_METHODS
    TNames(QHash<QString, QString> AMap, int* AAsked) : FMap(std::move(AMap)), FAsked(AAsked) {}
    // One map serves both look-ups, so its meaning depends on the test that fills it: code to name
    // for one interface, id to code for another. A class that answers through several interfaces
    // needs just these two overrides.
    bool FindNameByCode(const QString& ACode, QString& AName) override { return Find(ACode, AName); }
    bool FindCodeById(const QString& AId, QString& ACode) override { return Find(AId, ACode); }

private:
    bool Find(const QString& AKey, QString& AText)
    {
        // The count rises before the look-up, so misses are counted too. A miss leaves AText empty
        // rather than untouched, while a key stored with an empty text is still reported as found.
        ++*FAsked;
        AText = FMap.value(AKey);
        return FMap.contains(AKey);
    }
    QHash<QString, QString> FMap;
    int* FAsked;
};

// Station names are keyed by railway and number joined with a slash, so railway 51 and station
// 123456 are looked up as "51/123456". Tests must fill the map in that form. An entry with an
// empty name counts as not found, unlike in TNames. The date argument is ignored, so one name
// holds for every day.
class TStationNames : public TInterfacedObject, public virtual IDIUMStationNameFinder {
public:
    HB_INTERFACED_OBJECT_METHODS
    TStationNames(QHash<QString, QString> AMap, int* AAsked) : FMap(std::move(AMap)), FAsked(AAsked) {}
    bool FindNameByNumber(const QString& ACountry, const QString& ANumber, QString& AName, TDateTime) override
    {
        ++*FAsked;
        AName = FMap.value(ACountry + u'/' + ANumber);
        return !AName.isEmpty();
    }
    // The map is the finder's own copy and nothing is cached beside it, so there is nothing to
    // drop.
    void Clear() override {}

private:
    QHash<QString, QString> FMap;
    int* FAsked;
};

class TBorderPoints : public TInterfacedObject, public virtual IELPBorderPointFinder {
public:
    HB_INTERFACED_OBJECT_METHODS
    TBorderPoints(QList<TELPDictionaryBorderPointItem> AItems, int* AAsked) : FItems(std::move(AItems)), FAsked(AAsked) {}
    // Returns the first item whose code and entry railway both match. The railway is compared as
    // decimal text, so "51" matches 51 but "051" would not. AData is reset first, so a miss hands
    // back an empty item and not the caller's old values.
    bool FindData(const QString& ACode, const QString& AIn, TELPDictionaryBorderPointItem& AData) override
    {
        ++*FAsked;
        AData = {};
        for (const auto& i : FItems)
            if (i.code == ACode && QString::number(i.administrationIn) == AIn) {
                AData = i;
                return true;
            }
        return false;
    }
    // Goes through FindData, so one name question raises the counter by one. On a miss the item is
    // still the reset one and AName comes back empty.
    bool FindName(const QString& ACode, const QString& AIn, QString& AName) override
    {
        TELPDictionaryBorderPointItem item;
        const bool found = FindData(ACode, AIn, item);
        AName = item.name;
        return found;
    }

private:
    QList<TELPDictionaryBorderPointItem> FItems;
    int* FAsked;
};

// Each map value is a pair: the first text becomes the name, the second the German name, both
// stored as UTF-8 bytes. An unknown code gives false and a reset item, which lets a test tell a
// kind missing from the dictionary from one that has names.
class TGeneralItems : public TInterfacedObject, public virtual IHbELPFinderGeneralItemByCode {
public:
    HB_INTERFACED_OBJECT_METHODS
    TGeneralItems(QHash<QString, QPair<QString, QString>> AMap, int* AAsked) : FMap(std::move(AMap)), FAsked(AAsked) {}
    bool FindItemByCode(const QString& ACode, TELPDictionaryGeneralItem& AItem) override
    {
        ++*FAsked;
        AItem = {};
        if (!FMap.contains(ACode))
            return false;
        AItem.code = ACode.toUtf8();
        AItem.name = FMap[ACode].first.toUtf8();
        AItem.nameDe = FMap[ACode].second.toUtf8();
        return true;
    }

private:
    QHash<QString, QPair<QString, QString>> FMap;
    int* FAsked;
};

// Default is a public field so that a test can switch the commodity search between two imports
// without registering anything again. It starts as idcDetailed, which the tests that never set it
// rely on.
class TOptions : public TInterfacedObject, public virtual IQDELPTransferOptions {
public:
    HB_INTERFACED_OBJECT_METHODS
    bool ExportCorrectChars() override { return false; }
    TELPImportDefaultCommodity ImportFindDefaultCommodity() override { return Default; }
    TELPImportDefaultCommodity Default = idcDetailed;
};

// GoogleTest builds a new fixture object for each test, so the maps start empty and both counters
// at zero. A test fills the maps it needs, then imports an XML fragment and checks the resulting
// note. A dictionary left empty stands for one that knows no code.
class cim_import : public ::testing::Test {
protected:
    void SetUp() override
    {
        elptest::Register();
        RegisterELPCIMTransferServices();
        TContainer& c = GlobalContainer();
        // The container is given this very object, not a factory, so a later change to
        // Options->Default is seen by the next import.
        c.RegisterInstance<IQDELPTransferOptions>(Options);
        // The factories run only when a finder is asked for, and read the fixture's maps at that
        // moment. That is why tests may fill them after SetUp. The finder then keeps its own copy,
        // so a change such as BorderPoints.clear() shows only in a finder built afterwards.
        c.RegisterFactory<IDIUMStationNameFinder>([this] {
            ++Made;
            return IPtr<IDIUMStationNameFinder>(new TStationNames(Stations, &Asked));
        });
        c.RegisterFactory<ISidingDataFinder>([this] { ++Made; return IPtr<ISidingDataFinder>(new TNames(Sidings, &Asked)); });
        c.RegisterFactory<IRIDDataFinder>([this] { ++Made; return IPtr<IRIDDataFinder>(new TNames(RIDs, &Asked)); });
        c.RegisterFactory<IFrighterDataFinder>(
            [this] { ++Made; return IPtr<IFrighterDataFinder>(new TNames(Freighters, &Asked)); });
        // This interface is registered under a name, as are the two general item finders below.
        // Those two share one interface, so the name is all that keeps packages and technical
        // protections apart.
        c.RegisterFactory<IHbELPFinderNameByCode>(
            [this] { ++Made; return IPtr<IHbELPFinderNameByCode>(new TNames(Charges, &Asked)); },
            ELPCIMFinderAdditionalChargeName);
        c.RegisterFactory<IELPBorderPointFinder>(
            [this] { ++Made; return IPtr<IELPBorderPointFinder>(new TBorderPoints(BorderPoints, &Asked)); });
        c.RegisterFactory<IHbELPFinderGeneralItemByCode>(
            [this] { ++Made; return IPtr<IHbELPFinderGeneralItemByCode>(new TGeneralItems(Packages, &Asked)); },
            QStringLiteral("IID_ELP_FINDER_PACKAGES_DATA"));
        c.RegisterFactory<IHbELPFinderGeneralItemByCode>(
            [this] { ++Made; return IPtr<IHbELPFinderGeneralItemByCode>(new TGeneralItems(Protections, &Asked)); },
            QStringLiteral("IID_ELP_FINDER_TECHNICAL_PROTECTION_DATA"));
    }

    // Wraps a fragment in the shipment root with the carrier's namespace. Only the root carries
    // the prefix, so the elements inside belong to no namespace. Both texts go into a single arg
    // call, which fills the markers in one pass and leaves any percent marker inside the fragment
    // alone. Loading from UTF-8 bytes keeps the Polish letters intact.
    static IPtr<XmlDom::IXMLDocument> Doc(const QString& AInner)
    {
        auto doc = XmlDom::NewXMLDocument();
        doc->LoadFromBytes(QStringLiteral("<tns:shipment xmlns:tns=\"%1\">%2</tns:shipment>")
                               .arg(HbELPPKPCargo::ELPNamespaceURI(), AInner)
                               .toUtf8());
        return doc;
    }
    IPtr<IELPImportProcess> Import() { return ServiceLocator::GetService<IELPImportProcess>(ELPCIMImportProcessName); }
    // Execute hands the note back through a raw pointer, and the unique_ptr takes it over, so the
    // caller owns the result. The result is null if no note came back or it is not a TELPCIMData.
    // A false return from Execute marks the test as failed but does not stop it.
    std::unique_ptr<TELPCIMData> Imported(const IPtr<XmlDom::IXMLDocument>& ADoc)
    {
        TELPDocumentData* data = nullptr;
        EXPECT_TRUE(Import()->Execute(ADoc, data));
        return std::unique_ptr<TELPCIMData>(dynamic_cast<TELPCIMData*>(data));
    }
    std::unique_ptr<TELPCIMData> Imported(const QString& AInner) { return Imported(Doc(AInner)); }
    // The path is joined by literal concatenation, so CARV_FIXTURES_DIR must expand to a string
    // literal.
    std::unique_ptr<TELPCIMData> ImportedFile(const char* AName)
    {
        QFile f(QStringLiteral(CARV_FIXTURES_DIR "/enote/cim/") + QString::fromUtf8(AName));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        auto doc = XmlDom::NewXMLDocument();
        doc->LoadFromBytes(f.readAll());
        return Imported(doc);
    }

    IPtr<TOptions> Options{new TOptions};
    QHash<QString, QString> Stations, Sidings, RIDs, Freighters, Charges;
    QList<TELPDictionaryBorderPointItem> BorderPoints;
    QHash<QString, QPair<QString, QString>> Packages, Protections;
    // Rises when a factory builds a finder, not when one is questioned, so zero proves that the
    // import never even resolved a dictionary.
    int Made = 0;
    int Asked = 0;
};

QString Info(const QString& AInner) { return QStringLiteral("<shipmentBaseInfo>%1</shipmentBaseInfo>").arg(AInner); }
QString Wagons(const QString& AInner) { return QStringLiteral("<wagons>%1</wagons>").arg(AInner); }
// The three texts are filled in one pass, and the second arg call then puts the mass into the
// lowest marker left, %4. A text passed in must therefore hold no percent marker of its own, or
// the mass would land there.
QString Cargo(const char* ANHM, const char* AName, int AMass, const QString& APackages = QString())
{
    return QStringLiteral("<cargo><commodity><NHM>%1</NHM><NHMName>%2</NHMName></commodity>%3"
                          "<massDeclareByConsignor>%4</massDeclareByConsignor></cargo>")
        .arg(QString::fromUtf8(ANHM), QString::fromUtf8(AName), APackages)
        .arg(AMass);
}

TEST_F(cim_import, TextFormsOfKindGroupAndFlags)
{
    // The fields differ in how they treat letter case. Kind and type ignore it: "cim" counts as
    // CIM, and "uti" as UTI. Group and the extraordinary flag are set only by "True" with a
    // capital, so "true" reads as false. "CIM/CUV" is not plain CIM, and the last row shows that
    // absent elements leave the flags false.
    const struct {
        const char* info;
        bool kindCIM, group, uti, extraordinary;
    } cases[] = {
        {"<kind>cim</kind><group>true</group><type>UTI</type><extraOrdinaryShipment>True</extraOrdinaryShipment>",
         true, false, true, true},
        {"<kind>CIM/CUV</kind><group>True</group><type>uti</type><extraOrdinaryShipment>true</extraOrdinaryShipment>",
         false, true, false, false},
        {"<kind>CIM</kind>", true, false, false, false},
    };
    for (const auto& c : cases) {
        auto note = Imported(Info(QString::fromUtf8(c.info)));
        ASSERT_TRUE(note) << c.info;
        EXPECT_EQ(note->ShipmentCIM()->KindCIM(), c.kindCIM) << c.info;
        EXPECT_EQ(note->ShipmentInfo()->Group(), c.group) << c.info;
        EXPECT_EQ(note->ShipmentInfo()->ShipmentUTI(), c.uti) << c.info;
        EXPECT_EQ(note->ShipmentCIM()->ExtraOrdinaryShipment(), c.extraordinary) << c.info;
    }
    // nothing needed a name: no dictionary was opened
    EXPECT_EQ(Made, 0);
}

TEST_F(cim_import, WagonsAreNumberedInFileOrderAndAMassThatIsNoIntegerStops)
{
    auto note = Imported(Wagons(QStringLiteral("<wagon><number>1</number><Length>14,5</Length></wagon>"
                                               "<wagon><number>2</number></wagon><wagon><number>3</number></wagon>")));
    QList<int> orders;
    for (TELPCIMWagon* w : note->WagonsList())
        orders << w->OrderId();
    EXPECT_EQ(orders, (QList<int>{1, 2, 3}));
    // The length is written "14,5" in the XML, so a decimal comma must be accepted for fractional
    // values.
    EXPECT_EQ(note->WagonsList()[0]->Length(), 14.5);

    // Three integer fields in different parts of the document: a fraction, a word in a wagon and a
    // word in an attachment. None may be rounded or read as zero; each has to end the import with
    // EConvertError.
    for (const char* bad : {"<wagons><wagon><mass>4.5</mass></wagon></wagons>",
                            "<wagons><wagon><axis>cztery</axis></wagon></wagons>",
                            "<statements><attachment><copies>dwa</copies></attachment></statements>"}) {
        TELPDocumentData* data = nullptr;
        EXPECT_THROW(Import()->Execute(Doc(QString::fromUtf8(bad)), data), EConvertError) << bad;
        // When the import throws, the out pointer must stay null, so the caller has no half-filled
        // note to free.
        EXPECT_EQ(data, nullptr);
    }
}

// The fault mended: names typed for "99" stay, the other kinds take the
// dictionary's; the sensitive number and the siding code come back.
TEST_F(cim_import, TypedNamesOf99StayOtherKindsTakeTheDictionarys)
{
    // Both dictionaries hold their own entry for "99", so the typed names win by rule and not
    // because the look-up failed.
    Packages = {{"99", {"Słownikowe", "Wörterbuch"}}, {"BX", {"Skrzynia", "Kiste"}}};
    Protections = {{"99", {"Inne", "Andere"}}, {"01", {"Kłonica", "Runge"}}};
    // Four packages, one for each case: a typed "99", a known kind whose typed names must give
    // way, a kind the dictionary lacks, and an entry with zero amount and no kind.
    const QString packages = QStringLiteral(
        "<package><amount>3</amount><cargoKind>99</cargoKind><customName>Worek żółty</customName>"
        "<customNameDe>Gelber Sack</customNameDe></package>"
        "<package><amount>5</amount><cargoKind>BX</cargoKind><customName>cokolwiek</customName>"
        "<customNameDe>was</customNameDe></package>"
        "<package><amount>1</amount><cargoKind>ZZ</cargoKind><customName>Własne</customName></package>"
        "<package><amount>0</amount></package>");
    // The station section follows the wagons here, the reverse of the UTI test, so the import must
    // not depend on the order of the two sections.
    auto note = Imported(Wagons(QStringLiteral(
        "<wagon><cargo><commodity><NHM>2701120000</NHM><sensitiveNumber>S-1</sensitiveNumber></commodity>%1"
        "</cargo><technicalProtection><protectionCode>99</protectionCode><name>Drut</name><nameDe>Draht</nameDe>"
        "</technicalProtection><technicalProtection><protectionCode>01</protectionCode><name>x</name>"
        "<nameDe>y</nameDe></technicalProtection></wagon>").arg(packages)) +
                         Info(QStringLiteral("<dispatchStation><administration>51</administration>"
                                             "<stationCode>1</stationCode><sidingCode>B-17</sidingCode></dispatchStation>")));
    TELPCIMWagon* w = note->WagonsList().First();
    ASSERT_EQ(w->Commodity().size(), 1);
    TELPCIMWagonCommodity* c = w->Commodity().first();
    EXPECT_EQ(c->SensitiveNumber(), QStringLiteral("S-1"));
    // The ten digits 2701120000 are cut to the first eight.
    EXPECT_EQ(c->NHM(), QStringLiteral("27011200"));
    // This list gathers the packages of the whole note, not of one commodity. With a single wagon
    // and a single commodity the two agree, and the order is that of the XML.
    const QList<TELPCIMWagonPackage*> p = note->WagonsCommodityPackagesList().ToArray();
    ASSERT_EQ(p.size(), 3);  // the filler is dropped
    EXPECT_EQ(p[0]->CustomName(), QStringLiteral("Worek żółty"));
    EXPECT_EQ(p[0]->CustomNameForeign(), QStringLiteral("Gelber Sack"));
    EXPECT_EQ(p[1]->CustomName(), QStringLiteral("Skrzynia"));
    EXPECT_EQ(p[1]->CustomNameForeign(), QStringLiteral("Kiste"));
    EXPECT_EQ(p[2]->CustomName(), QStringLiteral("Własne"));  // unknown kind: the XML's
    const QList<TELPCIMWagonTechnicalProtection*> t = w->TechnicalProtection();
    ASSERT_EQ(t.size(), 2);
    EXPECT_EQ(t[0]->Name(), QStringLiteral("Drut"));
    EXPECT_EQ(t[0]->NameForeign(), QStringLiteral("Draht"));
    EXPECT_EQ(t[1]->Name(), QStringLiteral("Kłonica"));
    EXPECT_EQ(t[1]->NameForeign(), QStringLiteral("Runge"));
    EXPECT_EQ(note->Stations()->Despatch()->SidingCode(), QStringLiteral("B-17"));
}

// The XML comments in this input are data: the text after "#StationName:" is the fallback name, so
// the parser has to keep comments. Station 51/123456 is in the map, and "Bogdanka KWK" beats the
// written "Bogdanka". Station 80/654321 is not, so the written name is used. Likewise the
// technical code T1 brings a siding name from the dictionary, and without such a code the siding
// text is taken as it stands.
TEST_F(cim_import, StationsTakeTheRailNameThenTheWrittenOneAndSidingsByTechnicalCode)
{
    Stations = {{"51/123456", "Bogdanka KWK"}};
    Sidings = {{"T1", "Bocznica kopalni"}};
    auto note = Imported(Info(QStringLiteral(
        "<dispatchStation><administration>51</administration><stationCode>123456</stationCode>"
        "<!--#StationName:Bogdanka--><sidingCodeTech>T1</sidingCodeTech></dispatchStation>"
        "<destinationStation><administration>80</administration><stationCode>654321</stationCode>"
        "<!--#StationName:Frankfurt Oder Pbf--><siding>Kraftwerk</siding></destinationStation>")));
    EXPECT_EQ(note->Stations()->Despatch()->Name(), QStringLiteral("Bogdanka KWK"));
    EXPECT_EQ(note->Stations()->Despatch()->Siding(), QStringLiteral("Bocznica kopalni"));
    EXPECT_EQ(note->Stations()->Destination()->Name(), QStringLiteral("Frankfurt Oder Pbf"));
    EXPECT_EQ(note->Stations()->Destination()->Siding(), QStringLiteral("Kraftwerk"));
}

TEST_F(cim_import, DefaultCommodityOfWagonShipments)
{
    // equal commodities: equal texts and equal declared masses
    const QString same = Cargo("27011200", "Węgiel", 21000);
    // The first two wagons carry the same coal, 21000 each. The third carries that coal and 500 of
    // ore, so it has two commodities.
    const QString twoWagonsSameThirdTwo = Wagons(QStringLiteral("<wagon>%1</wagon><wagon>%2</wagon><wagon>%1%3</wagon>")
                                                     .arg(same, same, Cargo("26011100", "Ruda", 500)));
    // The same document is imported under both settings. With idcSimple this mix yields no default
    // and the wagons keep their goods.
    Options->Default = idcSimple;
    auto simple = Imported(twoWagonsSameThirdTwo);
    EXPECT_TRUE(simple->Commodity()->NHM().isEmpty());
    EXPECT_EQ(simple->WagonsList()[0]->Commodity().size(), 1);

    Options->Default = idcDetailed;
    auto detailed = Imported(twoWagonsSameThirdTwo);
    EXPECT_EQ(detailed->Commodity()->NHM(), QStringLiteral("27011200"));
    EXPECT_EQ(detailed->Commodity()->NHMName(), QStringLiteral("Węgiel"));
    // Once the coal is the note's default, a wagon that held nothing else loses its own entry.
    EXPECT_TRUE(detailed->WagonsList()[0]->Commodity().isEmpty());
    EXPECT_TRUE(detailed->WagonsList()[1]->Commodity().isEmpty());
    // The declared mass would vanish with the removed commodity, so it moves up to the wagon. The
    // third wagon keeps both entries, as the default alone would not describe it.
    EXPECT_EQ(detailed->WagonsList()[0]->MassDeclareByConsignor(), 21000);
    EXPECT_EQ(detailed->WagonsList()[1]->MassDeclareByConsignor(), 21000);
    EXPECT_EQ(detailed->WagonsList()[2]->Commodity().size(), 2);

    // a wagon without goods stops the search
    auto stopped = Imported(Wagons(QStringLiteral("<wagon>%1</wagon><wagon>%1</wagon><wagon/>").arg(same)));
    // The option is still idcDetailed here. The two equal wagons would share a default, but the
    // empty third one blocks it, and the first wagon keeps its commodity.
    EXPECT_TRUE(stopped->Commodity()->NHM().isEmpty());
    EXPECT_EQ(stopped->WagonsList()[0]->Commodity().size(), 1);

    // Both wagons hold the same goods, so the option alone keeps the default empty.
    Options->Default = idcNone;
    auto none = Imported(Wagons(QStringLiteral("<wagon>%1</wagon><wagon>%1</wagon>").arg(same)));
    EXPECT_TRUE(none->Commodity()->NHM().isEmpty());
}

TEST_F(cim_import, DefaultCommodityOfUTIShipmentsSkipsUnitsWithoutGoods)
{
    // The mass element of a unit is massDeclaredByConsignor, while Cargo() writes
    // massDeclareByConsignor for a wagon. The two spellings are not interchangeable.
    const QString unit = QStringLiteral(
        "<uti><kind>1</kind><number>U%1</number><cargo><commodity><NHM>27011200</NHM><NHMName>Węgiel</NHMName>"
        "</commodity><massDeclaredByConsignor>%2</massDeclaredByConsignor></cargo></uti>");
    // Unit "E" has no cargo. A wagon without goods blocks the default, but a unit without goods is
    // passed over, so the two 700 loads still give one. The shipment type must be UTI for this
    // path.
    auto note = Imported(Info(QStringLiteral("<type>UTI</type>")) +
                         Wagons(QStringLiteral("<wagon>%1<uti><kind>1</kind><number>E</number></uti></wagon>"
                                               "<wagon>%2</wagon>")
                                    .arg(unit.arg(1).arg(700), unit.arg(2).arg(700))));
    EXPECT_EQ(note->Commodity()->NHM(), QStringLiteral("27011200"));
    const QList<TELPCIMWagonUTI*> first = note->WagonsList()[0]->UTIs();
    ASSERT_EQ(first.size(), 2);
    // As with wagons, the commodity leaves the unit and its mass stays behind on it, 700 for each.
    EXPECT_TRUE(first[0]->Commodities().isEmpty());
    EXPECT_EQ(first[0]->MassDeclaredByConsignor(), 700);
    EXPECT_EQ(note->WagonsList()[1]->UTIs()[0]->MassDeclaredByConsignor(), 700);
}

TEST_F(cim_import, ALastBorderPointIntoTheDestinationsRailwayAddsTheFinalSectionAgreementsByOrder)
{
    // The first two numbers are the railway before the border and the one after it, so these
    // points lead from 51 to 54 and from 54 to 80.
    BorderPoints = {TELPDictionaryBorderPointItem{51, 54, QStringLiteral("0110"), {}, {}, 1, QStringLiteral("Zebrzydowice")},
                    TELPDictionaryBorderPointItem{54, 80, QStringLiteral("0211"), {}, {}, 2, QStringLiteral("Bad Schandau")}};
    Freighters = {{"3151", "PKP Cargo"}};
    // The last point leads into railway 80, which is also the destination's, so a third route item
    // without a border point is added for the stretch inside it. The agreement order is a position
    // counted from 1: order 1 goes to the first item and order 3 to the added one. Code 9999 is
    // not among the freighters, so the code is kept and its name stays empty.
    auto note = Imported(
        Info(QStringLiteral("<destinationStation><administration>80</administration></destinationStation>")) +
        QStringLiteral("<route><borderPoints><code>0110</code><administrationIn>51</administrationIn></borderPoints>"
                       "<borderPoints><code>0211</code><administrationIn>54</administrationIn></borderPoints></route>"
                       "<agreementsAndFrighters><agreement><order>1</order><subcontractor>3151</subcontractor>"
                       "</agreement><agreement><order>3</order><tariffNumber>T3</tariffNumber>"
                       "<invoiced>9999</invoiced></agreement><agreement><order>7</order><direkt>X</direkt>"
                       "</agreement><agreement><order>zero</order><direkt>Y</direkt></agreement>"
                       "</agreementsAndFrighters>"));
    const QList<TELPCIMRouteItem*> route = note->RouteItems();
    ASSERT_EQ(route.size(), 3);
    EXPECT_EQ(route[0]->BorderPointName(), QStringLiteral("Zebrzydowice"));
    EXPECT_EQ(route[0]->BorderPointAdministrationOut(), QStringLiteral("54"));
    EXPECT_EQ(route[1]->BorderPointAdministrationOut(), QStringLiteral("80"));
    EXPECT_TRUE(route[2]->BorderPointCode().isEmpty());
    EXPECT_EQ(route[2]->BorderPointAdministrationIn(), QStringLiteral("80"));
    EXPECT_EQ(route[0]->AgreementSubcontractorName(), QStringLiteral("PKP Cargo"));
    EXPECT_EQ(route[2]->AgreementTariffNumber(), QStringLiteral("T3"));
    EXPECT_EQ(route[2]->AgreementInvoiced(), QStringLiteral("9999"));
    EXPECT_TRUE(route[2]->AgreementInvoicedName().isEmpty());
    // Order 7 lies beyond the three items and "zero" is no number, so both agreements are dropped.
    // Unlike a bad mass, a bad order does not stop the import.
    for (TELPCIMRouteItem* r : route)
        EXPECT_TRUE(r->AgreementDirekt().isEmpty());

    // without the dictionary the final section's agreement still names it
    BorderPoints.clear();
    auto unknown = Imported(
        Info(QStringLiteral("<destinationStation><administration>80</administration></destinationStation>")) +
        QStringLiteral("<route><borderPoints><code>0211</code><administrationIn>51</administrationIn></borderPoints>"
                       "</route><agreementsAndFrighters><agreement><order>1</order></agreement><agreement>"
                       "<order>2</order><administration>80</administration><subcontractor>2180</subcontractor>"
                       "</agreement></agreementsAndFrighters>"));
    // With no dictionary the railway after the border is unknown. The second agreement names
    // administration 80, the destination's, and that is enough to add the final item and attach
    // the agreement to it.
    ASSERT_EQ(unknown->RouteItems().size(), 2);
    EXPECT_EQ(unknown->RouteItems()[1]->BorderPointAdministrationIn(), QStringLiteral("80"));
    EXPECT_EQ(unknown->RouteItems()[1]->AgreementSubcontractor(), QStringLiteral("2180"));
}

TEST_F(cim_import, PayingPointAndCharges)
{
    BorderPoints = {TELPDictionaryBorderPointItem{80, 51, QStringLiteral("0211"), {}, {}, 2, QStringLiteral("Kunowice")}};
    Charges = {{"13", "Opłata za ważenie"}};
    const QString stations = Info(QStringLiteral(
        "<dispatchStation><administration>51</administration><stationCode>123456</stationCode></dispatchStation>"
        "<destinationStation><administration>80</administration><stationCode>654321</stationCode>"
        "</destinationStation>"));
    auto border = Imported(stations + QStringLiteral(
        "<payingCIM><border><code>0211</code><administrationIn>80</administrationIn></border>"
        "<additionalCharges><code>13</code></additionalCharges><additionalCharges><code>77</code></additionalCharges>"
        "<allAdditionalCharges>true</allAdditionalCharges></payingCIM>"));
    // The border point is found by code 0211 together with entry railway 80, and its code and name
    // fill the paying station's fields. Charge 77 is unknown to the dictionary but stays in the
    // list with an empty name.
    TELPCIMPaying* p = border->PayingCIM();
    EXPECT_EQ(p->Code(), 1);  // an absent code is franco
    EXPECT_EQ(p->StationCode(), QStringLiteral("0211"));
    EXPECT_EQ(p->StationName(), QStringLiteral("Kunowice"));
    EXPECT_TRUE(p->AllAdditionalCharges());
    ASSERT_EQ(p->AdditionalChargesList().Count(), 2);
    EXPECT_EQ(p->AdditionalChargesList()[0]->Name(), QStringLiteral("Opłata za ważenie"));
    EXPECT_TRUE(p->AdditionalChargesList()[1]->Name().isEmpty());

    auto station = Imported(stations + QStringLiteral(
        "<payingCIM><code>2</code><station><administration>80</administration><stationCode>654321</stationCode>"
        "</station><incoterms><code>DAP</code></incoterms></payingCIM>"));
    EXPECT_EQ(station->PayingCIM()->Code(), 2);
    EXPECT_EQ(station->PayingCIM()->IncotermsCode(), QStringLiteral("DAP"));
    // The paying station written in the XML is the destination itself, 80 and 654321, and the note
    // then holds the text "STP" in place of the number.
    EXPECT_EQ(station->PayingCIM()->StationCode(), QStringLiteral("STP"));
}

TEST_F(cim_import, StatementsGoBackToTheirPlaceholdersAttachmentsKeepOnlyFileNames)
{
    // An attachment inside the statements section is a listed document with names and copies,
    // while those under attachments are files and land in another list. The element for statements
    // that do not apply contains a child of the same name, yet it must give one entry, not two.
    auto note = Imported(QStringLiteral(
        "<statements><consignorStatement><statement>024</statement>"
        "<statementContent>Kraj: Niemcy, masa 21500 kg</statementContent><data>niemcy</data><data>21500</data>"
        "<statementContentDe>Land: Deutschland</statementContentDe><dataDe>Deutschland</dataDe>"
        "</consignorStatement><attachment><code>099</code><name>Świadectwo</name><nameDe>Zeugnis</nameDe>"
        "<copies>2</copies></attachment><consignorStatementsNotAplicable><consignorStatementsNotAplicable>Nie"
        "</consignorStatementsNotAplicable><consignorStatementsNotAplicableDe>Nein"
        "</consignorStatementsNotAplicableDe></consignorStatementsNotAplicable></statements>"
        "<attachments><attachment><name>../../etc/passwd</name><name>C:\\dane\\faktura.pdf</name></attachment>"
        "</attachments>"));
    ASSERT_EQ(note->StatementsList().Count(), 1);
    TELPStatementForeign* s = note->StatementsList()[0];
    EXPECT_EQ(s->Language(), clGerman);
    // Each data value is searched for in the content without regard to case, so "niemcy" matches
    // "Niemcy" and becomes [Dane1], and 21500 becomes [Dane2]. The data list keeps the values as
    // written. The German text is treated alike, with [Daten1] as its marker.
    EXPECT_EQ(s->StatementContent(), QStringLiteral("Kraj: [Dane1], masa [Dane2] kg"));
    EXPECT_EQ(s->Data(), (QStringList{"niemcy", "21500"}));
    EXPECT_EQ(s->StatementContentForeign(), QStringLiteral("Land: [Daten1]"));
    EXPECT_EQ(s->DataForeign(), (QStringList{"Deutschland"}));
    ASSERT_EQ(note->AttachmentsList().Count(), 1);
    EXPECT_EQ(note->AttachmentsList()[0]->NameForeign(), QStringLiteral("Zeugnis"));
    EXPECT_EQ(note->AttachmentsList()[0]->Copies(), 2);
    ASSERT_EQ(note->StatementsNotApplicableList().Count(), 1);
    EXPECT_EQ(note->StatementsNotApplicableList()[0]->StatementContentForeign(), QStringLiteral("Nein"));
    QStringList files;
    for (TELPAttachmentFile* f : note->AttachmentsFilesList())
        files << f->FullFileName();
    // The folder part is cut at forward slashes and backslashes alike, whatever system the test
    // runs on. Two names inside one attachment element give two files.
    EXPECT_EQ(files, (QStringList{"passwd", "faktura.pdf"}));
}

// The carrier file the export writes from the full note reads back: one
// package a commodity for each one written, the fillers gone, nothing lost.
TEST_F(cim_import, TheExportOfTheFullNoteReadsBack)
{
    auto note = ImportedFile("full.golden.xml");
    ASSERT_TRUE(note);
    ASSERT_EQ(note->WagonsList().Count(), 2);
    EXPECT_EQ(note->WagonsCommodityPackagesList().Count(), 2);
    EXPECT_TRUE(note->WagonsList()[1]->Commodity().first()->PackagesData().isEmpty());
    // The fraction .5 is half a day, so the time of day has to survive as well as the date.
    EXPECT_EQ(note->ShipmentCIM()->DateOfTaking(), TDateTime(46001.5));
    EXPECT_EQ(note->AdditionalData()->ShipNameForeign(), QStringLiteral("Gabe der Jugend"));
    EXPECT_EQ(note->FinancialGuarantees()->CargoValueAmount(), 1234.5);
    EXPECT_EQ(note->RouteItems().size(), 2);

    IPtr<IELPExportProcess> exporter = ServiceLocator::GetService<IELPExportProcess>(ELPCIMExportProcessName);
    TMemoryStream out;
    exporter->Execute(out, note.get(), srmFile, false);
    QFile golden(QStringLiteral(CARV_FIXTURES_DIR "/enote/cim/full.golden.xml"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    // The imported note is exported again and compared byte for byte with the file it came from. A
    // field the export writes but the import drops would show here even without a check of its own
    // above.
    EXPECT_EQ(out.Data(), golden.readAll());
}

} // namespace
