// The CIM and SMGS bindings: their own defaults, kinds and names.
#include "enote/recognition/CarrierXmlSettings.h"
#include "enote/model/xml/HbELPPKPCargo.DataBind.CIM.h"
#include "enote/model/xml/HbELPPKPCargo.DataBind.Country.h"
#include "enote/model/xml/HbELPPKPCargo.DataBind.SMGS.h"
#include <gtest/gtest.h>

// GoogleTest finds this printer by argument-dependent lookup, so it must stay in QString's own
// scope and not move into the anonymous namespace below. With it a failed comparison shows
// readable quoted text.
[[maybe_unused]] static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace XmlDom;
namespace CIM = HbELPPKPCargo::DataBind::CIM;
namespace SMGS = HbELPPKPCargo::DataBind::SMGS;

namespace {

// Only the root carries the tns prefix; the children in inner have none, so the bindings must find
// them by their bare names. The two-argument arg() fills both places in one pass, so a percent
// marker inside inner would stay plain text.
IPtr<IXMLDocument> Doc(const QString& inner)
{
    auto doc = NewXMLDocument();
    doc->LoadFromBytes(QStringLiteral("<tns:shipment xmlns:tns=\"%1\">%2</tns:shipment>")
                           .arg(HbELPPKPCargo::ELPNamespaceURI(), inner)
                           .toUtf8());
    return doc;
}

// Turns "throws, and with this message" into one comparison. A call that returns normally yields
// the marker text, which can't equal a result of Invalid(); an exception of another type passes
// through and fails the test.
QString ConvertErrorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const EConvertError& e) {
        return e.Message();
    }
    return QStringLiteral("<no error>");
}

// Builds the Polish conversion message with the offending text in quotes. An empty element
// therefore gives '' at the start of the message, which is how an empty value is told apart from
// others.
QString Invalid(const char* text)
{
    return QStringLiteral("'%1' nie jest prawidłową wartością typu liczbowego").arg(QString::fromUtf8(text));
}

} // namespace

// ---------------------------------------------------------------- CIM

TEST(CarrierXmlCIM, LiteralAndNodeDefaults)
{
    // The first wagon lacks protective and the second has it empty. A literal default stands in
    // only for an absent element; an empty one is a value of its own and reads as empty text.
    auto root = CIM::GetCIMShipment(Doc("<wagons><wagon/><wagon><protective/></wagon></wagons><payingCIM/>"
                                        "<statements><attachment/></statements>"));
    EXPECT_EQ(root->GetWagons()->Items(0)->GetProtective(), "N");
    EXPECT_EQ(root->GetWagons()->Items(1)->GetProtective(), "");
    EXPECT_EQ(root->GetPayingCIM()->GetAllAdditionalCharges(), "False");
    EXPECT_EQ(root->GetStatements()->GetAttachment()->Items(0)->GetCopies(), 0);
    // The default is set on the root after the first reads, yet it reaches nodes several levels
    // down, so the same absent copies that gave 0 now gives 5.
    root->SetDefaultIntegerValue(5);  // CIM copies follows the node's default, unlike the domestic one
    EXPECT_EQ(root->GetStatements()->GetAttachment()->Items(0)->GetCopies(), 5);
    EXPECT_EQ(root->GetWagons()->Items(0)->GetMass(), 5);
}

TEST(CarrierXmlCIM, IntegerAndStringKinds)
{
    // The same tag, mass, appears under three parents to show that the kind of a value depends on
    // its parent type and not on the tag.
    auto root = CIM::GetCIMShipment(Doc(
        "<wagons><wagon><mass> 42 </mass><axis>4.5</axis>"
        "<technicalProtection><mass>4.5</mass></technicalProtection>"
        "<uti><mass>4.5</mass></uti></wagon><wagon><mass></mass></wagon></wagons>"
        "<shipmentBaseInfo><Trans><freighter>12</freighter><shipmentsTrans><shipmentTrans><stationCode>AB12</stationCode>"
        "<number>N/1</number><date>jutro</date><administration>51</administration></shipmentTrans></shipmentsTrans>"
        "<dispatchStation><primaryStationCode>x</primaryStationCode></dispatchStation></Trans></shipmentBaseInfo>"));
    auto w = root->GetWagons()->Items(0);
    // Spaces around a number are accepted, so " 42 " reads as 42, while the fraction in axis is
    // refused and not rounded.
    EXPECT_EQ(w->GetMass(), 42);
    EXPECT_EQ(ConvertErrorOf([&] { w->GetAxis(); }), Invalid("4.5"));
    // Under technicalProtection and uti the mass is text, so 4.5 comes back unchanged where the
    // wagon's own integer fields would raise.
    EXPECT_EQ(w->GetTechnicalProtection()->Items(0)->GetMass(), "4.5");
    EXPECT_EQ(w->GetUti()->Items(0)->GetMass(), "4.5");
    // The second wagon has an empty mass. The integer default covers only a missing element, so
    // this raises and does not return 0.
    EXPECT_EQ(ConvertErrorOf([&] { root->GetWagons()->Items(1)->GetMass(); }), Invalid(""));

    auto trans = root->GetShipmentBaseInfo()->GetTrans();
    EXPECT_EQ(trans->GetFreighter(), 12);
    auto st = trans->GetShipmentsTrans()->ShipmentTrans(0);
    // A numeric field raises only when it is read: the bad stationCode does not disturb its
    // neighbours administration, number and date, and the last two accept free text such as
    // "jutro".
    EXPECT_EQ(ConvertErrorOf([&] { st->GetStationCode(); }), Invalid("AB12"));
    EXPECT_EQ(st->GetAdministration(), 51);
    EXPECT_EQ(st->GetNumber(), "N/1");
    EXPECT_EQ(st->GetDate(), "jutro");
    EXPECT_EQ(ConvertErrorOf([&] { trans->GetDispatchStation()->GetPrimaryStationCode(); }), Invalid("x"));
    // Absent beside a malformed sibling, this code still reads as the integer default 0.
    EXPECT_EQ(trans->GetDispatchStation()->GetPrimaryAdministration(), 0);
}

TEST(CarrierXmlCIM, ContainerAndViewListsSelectByName)
{
    // Each list is mixed with other elements: a singular borderPoint between the borderPoints,
    // code and border among the charges, and statement elements that contain a child of their own
    // name.
    auto doc = Doc("<route><borderPoints><code>1</code></borderPoints><borderPoint/><borderPoints/>"
                   "<borderPoints><code>3</code></borderPoints></route>"
                   "<payingCIM><additionalCharges><code>a</code></additionalCharges><code>P</code>"
                   "<additionalCharges><code>b</code></additionalCharges><border/></payingCIM>"
                   "<statements><consignorStatementsNotAplicable>text only</consignorStatementsNotAplicable>"
                   "<consignorStatementsNotAplicableDe><consignorStatementsNotAplicableDe>D1</consignorStatementsNotAplicableDe>"
                   "</consignorStatementsNotAplicableDe><consignorStatementsNotAplicable>"
                   "<consignorStatementsNotAplicable>P2</consignorStatementsNotAplicable></consignorStatementsNotAplicable>"
                   "</statements>");
    auto root = CIM::GetCIMShipment(doc, TDataBindingOptions{dboAutoCreateNodes});
    auto route = root->GetRoute();
    // Three and not four, because borderPoint is a different name. The empty borderPoints counts
    // as an item, which puts code 3 at index 2.
    ASSERT_EQ(route->Count(), 3);
    EXPECT_EQ(route->BorderPoints(2)->GetCode(), "3");

    auto paying = root->GetPayingCIM();
    auto charges = paying->GetAdditionalCharges();
    ASSERT_EQ(charges->Count(), 2);
    EXPECT_EQ(charges->Items(1)->GetCode(), "b");
    EXPECT_EQ(paying->GetCode(), "P");
    // A new item goes to the end of the parent, after border, and not next to the last existing
    // charge.
    charges->Add()->SetCode("c");
    EXPECT_EQ(QString::fromUtf8(paying->GetXMLNode().last_child().name()), "additionalCharges");

    auto st = root->GetStatements();
    auto na = st->GetConsignorStatementsNotAplicable();
    auto de = st->GetConsignorStatementsNotAplicableDe();
    // Only direct children count: the nested consignorStatementsNotAplicable holding P2 is a value
    // of the second item, not a third item.
    ASSERT_EQ(na->Count(), 2);
    ASSERT_EQ(de->Count(), 1);
    // The item's own text is not its value. The getter looks for a child element, and "text only"
    // has none, so it reads empty.
    EXPECT_EQ(na->Items(0)->GetConsignorStatementsNotAplicable(), "");
    EXPECT_EQ(na->Items(0)->GetConsignorStatementsNotAplicableDe(), "");
    EXPECT_EQ(na->Items(1)->GetConsignorStatementsNotAplicable(), "P2");
    EXPECT_EQ(de->Items(0)->GetConsignorStatementsNotAplicableDe(), "D1");
    EXPECT_EQ(de->Items(0)->GetConsignorStatementsNotAplicable(), "");
}

TEST(CarrierXmlCIM, NamesKeepTheirCase)
{
    // The names here differ from the bound ones by one letter's case or by a single d, and the two
    // cargo spellings are swapped between wagon and uti, so a loose match would show up.
    auto doc = Doc("<shipmentBaseInfo><trans/></shipmentBaseInfo>"
                   "<wagons><wagon><length>9</length><Length>12</Length>"
                   "<cargo><massDeclaredByConsignor>1</massDeclaredByConsignor></cargo>"
                   "<uti><cargo><massDeclareByConsignor>2</massDeclareByConsignor></cargo></uti></wagon></wagons>");
    auto root = CIM::GetCIMShipment(doc);
    auto base = root->GetShipmentBaseInfo();
    EXPECT_FALSE(base->GetTransExists());
    // Without the creating option a missing child gives a null pointer, so callers must test it
    // before use.
    EXPECT_FALSE(base->GetTrans());
    auto w = root->GetWagons()->Items(0);
    // Both length and Length are present with different values; 12 shows that the capitalised one
    // was read.
    EXPECT_EQ(w->GetLength(), "12");
    EXPECT_FALSE(w->GetCargo()->Items(0)->GetMassDeclareByConsignorExists());
    EXPECT_FALSE(w->GetUti()->Items(0)->GetCargo()->Items(0)->GetMassDeclaredByConsignorExists());

    // bound with creation: Exists adds nothing, the getter adds Trans
    auto created = CIM::GetCIMShipment(doc, TDataBindingOptions{dboAutoCreateNodes})->GetShipmentBaseInfo();
    EXPECT_FALSE(created->GetTransExists());
    // This must be checked before GetTrans() is called, since that getter is what adds the
    // element.
    EXPECT_FALSE(created->GetXMLNode().child("Trans"));
    EXPECT_TRUE(created->GetTrans());
    EXPECT_TRUE(created->GetXMLNode().child("Trans"));
}

// ---------------------------------------------------------------- SMGS

TEST(CarrierXmlSMGS, EmptyRootReadsNothingAndRaisesOnlyOnSetters)
{
    // A root with no children: every Exists call is false and every getter null.
    auto doc = Doc("");
    auto root = SMGS::GetSMGSShipment(doc);
    EXPECT_FALSE(root->GetShipmentBaseInfoExists());
    EXPECT_FALSE(root->GetWagonsExists());
    EXPECT_FALSE(root->GetRouteExists());
    EXPECT_FALSE(root->GetStatementsExists());
    EXPECT_FALSE(root->GetPaymentsAndFreightersExists());
    EXPECT_FALSE(root->GetAttachmentsExists());
    EXPECT_FALSE(root->GetShipmentBaseInfo());
    EXPECT_FALSE(root->GetWagons());
    EXPECT_FALSE(root->GetRoute());
    EXPECT_FALSE(root->GetStatements());
    EXPECT_FALSE(root->GetPaymentsAndFreighters());
    EXPECT_FALSE(root->GetAttachments());
    // Reading must leave the document as it was; a getter that created its node would leave a
    // child here.
    EXPECT_FALSE(doc->DocumentElement().first_child());

    // A document that was never loaded has no root to bind, so binding itself raises, unlike the
    // empty root above.
    auto empty = NewXMLDocument();
    EXPECT_THROW(SMGS::GetSMGSShipment(empty), EDataBindingError);
}

TEST(CarrierXmlSMGS, LiteralDefaults)
{
    auto root = SMGS::GetSMGSShipment(Doc("<shipmentBaseInfo/><wagons><wagon><seal/><uti><seal/></uti></wagon></wagons>"));
    auto base = root->GetShipmentBaseInfo();
    EXPECT_EQ(base->GetKind(), "SMGS");
    EXPECT_EQ(base->GetRegistrationMethod(), "X");
    auto w = root->GetWagons()->Items(0);
    EXPECT_EQ(w->GetCoupled(), "N");
    EXPECT_EQ(w->GetTareByClient(), "N");
    EXPECT_EQ(w->GetProtective(), "N");
    EXPECT_EQ(w->GetProvidedBy(), "N");
    // The default belongs to the parent type: a seal of the wagon without a number reads "1", a
    // seal inside uti reads empty.
    EXPECT_EQ(w->GetSeal()->Items(0)->GetNumber(), "1");
    EXPECT_EQ(w->GetUti()->Items(0)->GetSeal()->Items(0)->GetNumber(), "");
    EXPECT_EQ(w->GetMass(), 0);

    // An empty kind is present, so it suppresses the literal "SMGS".
    auto present = SMGS::GetSMGSShipment(Doc("<shipmentBaseInfo><kind/></shipmentBaseInfo>"))->GetShipmentBaseInfo();
    EXPECT_EQ(present->GetKind(), "");
}

TEST(CarrierXmlSMGS, IntegerKinds)
{
    // Tags repeat between the wagon's cargo and the uti's cargo with different kinds: temperature
    // and Smgs_id are text in the first and integers in the second.
    auto w = SMGS::GetSMGSShipment(Doc(
        "<wagons><wagon><mass> 42 </mass><axis>4 2</axis><ownerName>PKP</ownerName>"
        "<cargo><temperature>hot</temperature><commodity><Smgs_id>AB</Smgs_id></commodity></cargo>"
        "<uti><kind>3</kind><cargo><temperature>3000000000</temperature><number>2147483648</number>"
        "<commodity><Smgs_id>AB</Smgs_id></commodity></cargo></uti></wagon></wagons>"))->GetWagons()->Items(0);
    EXPECT_EQ(w->GetMass(), 42);
    // A space inside the digits is an error, although spaces around them, as in mass, are not.
    EXPECT_EQ(ConvertErrorOf([&] { w->GetAxis(); }), Invalid("4 2"));
    EXPECT_EQ(ConvertErrorOf([&] { w->GetOwnerName(); }), Invalid("PKP"));
    auto cargo = w->GetCargo()->Items(0);
    EXPECT_EQ(cargo->GetTemperature(), "hot");
    EXPECT_EQ(cargo->GetCommodity()->GetSmgs_id(), "AB");
    auto uti = w->GetUti()->Items(0);
    EXPECT_EQ(uti->GetKind(), 3);
    auto utiCargo = uti->GetCargo()->Items(0);
    // 3000000000 does not fit in 32 bits, so this field must be read as 64-bit, while number below
    // fails at 2147483648, one above the 32-bit maximum.
    EXPECT_EQ(utiCargo->GetTemperature(), int64_t(3000000000));
    EXPECT_EQ(ConvertErrorOf([&] { utiCargo->GetNumber(); }), Invalid("2147483648"));  // 32-bit
    EXPECT_EQ(ConvertErrorOf([&] { utiCargo->GetCommodity()->GetSmgs_id(); }), Invalid("AB"));
}

TEST(CarrierXmlSMGS, FindsChildrenInAnyOrderAndItemsAmongOthers)
{
    // Unknown elements stand between the wagons, sections come in mixed order, and a stray wagon
    // sits directly under the root, where it must not be counted.
    auto root = SMGS::GetSMGSShipment(Doc(
        "<wagons><note/><wagon><number>1</number><coupled>T</coupled><coupled>second</coupled></wagon>"
        "<x/><wagon><number>2</number></wagon></wagons>"
        "<shipmentBaseInfo><dispatchStation><siding>S</siding><administration>51</administration>"
        "</dispatchStation><trans/></shipmentBaseInfo><paymentsAndFreighters/>"
        "<statements><consignorStatementsNotAplicable>text only</consignorStatementsNotAplicable></statements>"
        "<wagon/>"));
    auto wagons = root->GetWagons();
    ASSERT_EQ(wagons->Count(), 2);
    EXPECT_EQ(wagons->Items(1)->GetNumber(), "2");
    EXPECT_EQ(wagons->Items(0)->GetCoupled(), "T");  // the first of two

    auto station = root->GetShipmentBaseInfo()->GetDispatchStation();
    EXPECT_EQ(station->GetSiding(), "S");
    IPtr<SMGS::IXMLStationType> asBase = station;  // the extended station is a station
    EXPECT_EQ(asBase->GetAdministration(), "51");
    // The document spells trans and paymentsAndFreighters with a small first letter, and the
    // binding does not take them for its own elements.
    EXPECT_FALSE(root->GetShipmentBaseInfo()->GetTransExists());
    EXPECT_FALSE(root->GetPaymentsAndFreightersExists());
    EXPECT_EQ(root->GetStatements()->GetConsignorStatementsNotAplicable()->Items(0)->GetConsignorStatementsNotAplicable(),
              "");
}

TEST(CarrierXmlKinds, SameTypeNamesAreDistinctTypesPerUnit)
{
    using CountryWagon = HbELPPKPCargo::DataBind::Country::IXMLWagonType;
    // An interface query goes by IID, so two units sharing one would let a wagon of one kind pass
    // as the other.
    EXPECT_FALSE(CountryWagon::IID == CIM::IXMLWagonType::IID);
    EXPECT_FALSE(CIM::IXMLWagonType::IID == SMGS::IXMLWagonType::IID);
    auto w = SMGS::GetSMGSShipment(Doc("<wagons><wagon/></wagons>"))->GetWagons()->Items(0);
    EXPECT_TRUE(Supports<SMGS::IXMLWagonType>(w));
    EXPECT_FALSE(Supports<CIM::IXMLWagonType>(w));
    EXPECT_EQ(QString::fromUtf8(w->GetXMLNode().name()), "wagon");
}
