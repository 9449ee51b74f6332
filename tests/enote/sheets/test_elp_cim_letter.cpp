// The CIM shipment as the CIM 2006 letter: kinds, goods of box 21 with the
// NHM codes and masses, charges and carriers, the address blocks and the
// supplementary sheet.

#include "CimRun.h"
#include "XmlCheck.h"
#include "enote/sheets/uELPConverterCIMLetter.h"
#include <gtest/gtest.h>

namespace {

using TLetter = TCimRun<TELPConverterCIMLetter>;

QString Base(const QString& AInner) { return "<shipmentBaseInfo>" + AInner + "</shipmentBaseInfo>"; }
QString Wagons(const QString& AInner) { return "<wagons>" + AInner + "</wagons>"; }

// Stands in for the statement dictionary and knows one code, S1. For any other code it clears the
// name and returns false, which lets a test cover statements with and without a CIM code in one
// run.
class TStatementCodes : public TInterfacedObject, public virtual IHbELPFinderNameByCode {
public:
    bool FindNameByCode(const QString& ACode, QString& AName) override
    {
        AName = ACode == "S1" ? QStringLiteral("CIM-7") : QString();
        return !AName.isEmpty();
    }
};

} // namespace

// Exactly one of the two boxes is marked. The kind is compared as a whole and without regard to
// case: "cim" marks CIM, while "CIM/CUV" marks CUV although it contains the word CIM.
TEST(ELPCIMLetter, KindMarksCimOrCuv)
{
    struct Case {
        const char* kind;
        bool cim;
    } cases[] = {{"CIM/CUV", false}, {"cim", true}, {"CIM", true}, {"CUV", false}};
    for (const Case& c : cases) {
        TLetter l(Base(QStringLiteral("<kind>%1</kind>").arg(c.kind)));
        EXPECT_EQ(l.Has("CIM________"), c.cim) << c.kind;
        EXPECT_EQ(l.Has("CUV________"), !c.cim) << c.kind;
        EXPECT_EQ(l.Field(c.cim ? "CIM________" : "CUV________"), "X");
        EXPECT_EQ(l.Field("R62_PRZEDS_"), "2151");
    }
}

// From two wagons on, the letter gives only references to the wagon list, in Polish and German,
// and the total number of seals. The count is 2 + 1 = 3, since a seal entry without a number
// counts as one, and the signs are left out.
TEST(ELPCIMLetter, TwoWagonsReferToTheWagonList)
{
    const QString seal = "<seal><number>2</number><signs>HS</signs></seal>";
    TLetter l(Wagons(CimWagon("<number>1</number>" + seal + CimCargo("72085120", 1000)) +
                     CimWagon("<number>2</number><seal><signs>AB</signs></seal>" + CimCargo("72163100", 500))));
    EXPECT_EQ(l.Field("WAGONY_____"), "wg wykazu wagonowego");
    EXPECT_EQ(l.Field("WAGONY_2___"), "siehe Wagenliste");
    EXPECT_EQ(l.Field("LICZBA_WAG_"), "2");
    EXPECT_EQ(l.Field("CECHY01____"), "wg wykazu wagonowego");
    EXPECT_EQ(l.Field("CECHY02____"), "siehe Wagenliste");
    EXPECT_EQ(l.Field("CECHY03____"), "Założono plomb szt. 3/Plomben St. 3 angebracht");
    EXPECT_FALSE(l.Has("CECHY04____"));
    // Goods codes, masses, tare and axles would describe a single wagon, so these fields must be
    // absent and not just empty.
    for (const char* f : {"KOD_NHM____", "MASA_WART01", "TARA_______", "LICZBA_OSI_"})
        EXPECT_FALSE(l.Has(f)) << f;
}

// Three cargo lines form two groups because the first two share a name. The second line gives its
// mass as massDeclareByConsignor, while the unit test below uses massDeclaredByConsignor; both
// spellings are read, and here the first group comes to 1000 + 200 = 1200.
TEST(ELPCIMLetter, OneWagonDescribesItsGoods)
{
    TLetter l(Wagons(CimWagon(
        "<number>315545201234</number><mass>23500</mass><maxWeight>66,5</maxWeight><axis>4</axis>"
        "<seal><number>2</number><signs>HS</signs></seal><seal><signs>AB</signs></seal>" +
        CimCargo("72085120", 1000,
                 "<descriptionNhmRid>gruba</descriptionNhmRid><sensitiveNumber>SENT-1</sensitiveNumber>") +
        "<cargo><commodity><NHM>72085120</NHM><NHMName>Towar 72085120</NHMName></commodity>"
        "<package><amount>3</amount><cargoKind>99</cargoKind><customName>Paczki</customName></package>"
        "<massDeclareByConsignor>200</massDeclareByConsignor></cargo>" +
        CimCargo("72163100", 500))));
    EXPECT_EQ(l.Field("WAGONY_____"), "315545201234");
    // The load limit is copied as text with its decimal comma, so it must not pass through a
    // number conversion that would write a point.
    EXPECT_EQ(l.Field("WAGONY_2___"), "tara: 23500; osie: 4; gr: 66,5");
    EXPECT_EQ(l.Field("LICZBA_OSI_"), "  4");
    EXPECT_EQ(l.Field("TARA_______"), "23500");
    EXPECT_EQ(l.Field("CECHY01____"), "1 wagon");
    // With one wagon the seal line also lists the signs of all its seals, after the summed count.
    EXPECT_EQ(l.Field("CECHY02____"), "Założono plomb szt. 3 znak: HS AB/Plomben St. 3 angebracht Merkmal: HS AB");
    // two goods groups by name: the first with the package sum of its first line
    EXPECT_EQ(l.Field("CECHY03____"), "Towar 72085120; gruba");
    EXPECT_EQ(l.Field("CECHY04____"), "Numer towaru wrażliwego/Code der empfindlichen Waren: SENT-1");
    EXPECT_EQ(l.Field("CECHY05____"), "Towar 72163100");
    // Codes are cut to their first six digits and joined without a separator: 72085120 and
    // 72163100 become 720851 and 721631. The position in the string is all that tells them apart.
    EXPECT_EQ(l.Field("KOD_NHM____"), "720851721631");
    // the two groups and their total, right-aligned
    EXPECT_EQ(l.Field("MASA_WART01"), "   1200");
    EXPECT_EQ(l.Field("MASA_WART02"), "    500");
    EXPECT_EQ(l.Field("MASA_WART03"), "   1700");
    EXPECT_TRUE(l.Warnings().isEmpty()) << l.Warnings().join('\n').toStdString();
}

// The total takes the mass row right after the last group, so two groups use three rows: 1000, 500
// and 1500.
TEST(ELPCIMLetter, NHMGroupsOfOneThousandAndFiveHundred)
{
    TLetter l(Wagons(CimWagon(CimCargo("11111111", 1000) + CimCargo("22222222", 500))));
    EXPECT_EQ(l.Field("MASA_WART01"), "   1000");
    EXPECT_EQ(l.Field("MASA_WART02"), "    500");
    EXPECT_EQ(l.Field("MASA_WART03"), "   1500");
}

// The box has five code places and five mass rows, and the total needs a row as well. Four groups
// fit with their total, five lose the total, and from six on codes are lost too. Each case gives
// one warning at most.
TEST(ELPCIMLetter, NHMCodesOrMassesBeyondTheBoxAreNamedOnce)
{
    struct Case {
        int groups;
        bool warned;
        const char* rest;
    } cases[] = {
        {4, false, ""},
        // five codes fit, their total does not
        {5, true, ""},
        {7, true, "Rubryka nr 24/Feld nr 24: \r\n666666 777777\r\n"},
    };
    for (const Case& c : cases) {
        QString cargo;
        // Group g gets a code of eight equal digits and the mass 100 * g, so each value names its
        // group: the third is 33333333 with 300.
        for (int g = 1; g <= c.groups; ++g)
            cargo += CimCargo(QString(8, QChar(u'0' + g)), 100 * g);
        TLetter l(Wagons(CimWagon(cargo)));
        EXPECT_EQ(l.Warnings(), c.warned ? QStringList{"24:" + kCIMNHMCodesCut} : QStringList()) << c.groups;
        const int codes = std::min(c.groups, 5);
        // Six characters per code, so four groups give 24 and both five and seven groups give 30.
        EXPECT_EQ(l.Field("KOD_NHM____").size(), 6 * codes) << c.groups;
        EXPECT_EQ(l.collector->Text(), QString::fromUtf8(c.rest)) << c.groups;
        // The fifth mass row shows which case applied. With four groups it holds the total, 100 +
        // 200 + 300 + 400 = 1000; with five or more it holds the fifth group's own 500.
        EXPECT_EQ(l.Field("MASA_WART05").trimmed(), c.groups >= 5 ? QString::number(500) : (c.groups == 4 ? "1000" : ""));
    }
    // the sixth and seventh code are on the letter's own supplementary sheet
    QString cargo;
    for (int g = 1; g <= 7; ++g)
        cargo += CimCargo(QString(8, QChar(u'0' + g)), 100);
    TLetter l(Wagons(CimWagon(cargo)));
    EXPECT_EQ(l.sheet->GetArkuszUzupelniajacy()->GetText(), "Rubryka nr 24/Feld nr 24: \r\n666666 777777\r\n");
    // The supplementary text is also stored in the letter's data, Base64-encoded, and must match
    // the text of the supplementary sheet.
    EXPECT_EQ(l.Field("ARK_DOD____"), ShtEncodeBase64Text(l.sheet->GetArkuszUzupelniajacy()->GetText()));
}

// Additional charge codes are joined with "+" after the payment mark. The flag for all additional
// charges suppresses the list even when a code is given, as the second letter shows with code 7.
TEST(ELPCIMLetter, ChargesAndOtherCarriers)
{
    const QString charges = "<payingCIM><code>1</code><additionalCharges><code>7</code></additionalCharges>"
                            "<additionalCharges><code>12</code></additionalCharges></payingCIM>";
    TLetter l(charges);
    EXPECT_EQ(l.Field("FRANKO_1___"), "X");
    EXPECT_EQ(l.Field("FR_OP_WLACZ"), "+ 7+12");
    TLetter all("<payingCIM><code>1</code><additionalCharges><code>7</code></additionalCharges>"
                "<allAdditionalCharges>True</allAdditionalCharges></payingCIM>");
    EXPECT_FALSE(all.Has("FR_OP_WLACZ"));

    // The two-argument arg() replaces both occurrences of %1 in one pass, so the administration
    // also becomes the invoiced value.
    auto agreement = [](const char* AAdmin, const char* ACarrier) {
        return QStringLiteral("<agreement><administration>%1</administration><anotherCarrier>%2</anotherCarrier>"
                              "<invoiced>%1</invoiced></agreement>")
            .arg(AAdmin, ACarrier);
    };
    // Two agreements leave the box of other carriers empty. With three, the first one, 51, is left
    // out and the others fill the rows in order: 80 in row 1 and 54 in row 2.
    TLetter two("<agreementsAndFrighters>" + agreement("51", "2151") + agreement("80", "2180") +
                "</agreementsAndFrighters>");
    EXPECT_FALSE(two.Has("RUB_19A01__"));
    TLetter three("<agreementsAndFrighters>" + agreement("51", "2151") + agreement("80", "2180") +
                  agreement("54", "2154") + "</agreementsAndFrighters>");
    EXPECT_EQ(three.Field("RUB_19A01__"), " 80 ");
    EXPECT_EQ(three.Field("RUB_19B01__"), "80");
    EXPECT_EQ(three.Field("RUB_19A02__"), " 54 ");
    EXPECT_EQ(three.Field("RUB_19B02__"), "54");
    EXPECT_FALSE(three.Has("RUB_19A03__"));
    // without a carriers dictionary the codes stand for their names
    EXPECT_EQ(three.Field("WAR_HAND2__"), "3 2180 80 1;2154 54 1");
}

// The payment station carries no name of its own. It is compared with the dispatch and destination
// stations, and the name is taken from the one that matches.
TEST(ELPCIMLetter, PaymentAtAStationNamesIt)
{
    const QString stations = Base(
        "<dispatchStation><administration>51</administration><stationCode>137802</stationCode>"
        "<!--#StationName:Gliwice Port--></dispatchStation>"
        "<destinationStation><administration>80</administration><stationCode>165019</stationCode>"
        "<!--#StationName:Eisenhüttenstadt--></destinationStation>");
    auto paying = [](const char* AAdmin, const char* ACode) {
        return QStringLiteral("<payingCIM><code>2</code><border><code>358010</code><administrationIn>80</administrationIn>"
                              "</border><station><administration>%1</administration><stationCode>%2</stationCode>"
                              "</station></payingCIM>")
            .arg(AAdmin, ACode);
    };
    TLetter dispatch(stations + paying("51", "137802"));
    EXPECT_EQ(dispatch.Field("FRANKO_5___"), "X");
    EXPECT_EQ(dispatch.Field("INCOTERMS_2"), "Gliwice Port");
    TLetter destination(stations + paying("80", "165019"));
    EXPECT_EQ(destination.Field("INCOTERMS_2"), "Eisenhüttenstadt");
    // Shares the destination's administration but not its station code, so matching on the
    // administration alone would wrongly print "Eisenhüttenstadt". The border point in the same
    // payment must not supply a name either.
    TLetter neither(stations + paying("80", "111111"));
    EXPECT_EQ(neither.Field("INCOTERMS_2"), "");
}

// The first field holds two lines of 34 characters and each following item has a field of its own.
// The information, 660 characters long, fills the seventh field, which ends with the suffix, and
// the rest goes to the supplementary sheet under box 1.
TEST(ELPCIMLetter, ConsignorBlockOverflowsUnderBoxOne)
{
    TLetter l(Base("<consignor><name>Huta</name><address><street>ul. Hutnicza 12</street><city>Gliwice</city>"
                   "<postalCode>44-100</postalCode></address><contact><phone>1</phone><fax>2</fax><email>a@b</email>"
                   "</contact><VatMwst>PL1</VatMwst><information>" +
                   QString("informacja ").repeated(60) + "</information></consignor>"));
    EXPECT_EQ(l.Field("NADAWCA_1__"), QString("Huta").leftJustified(34) + QString("ul. Hutnicza 12").leftJustified(34));
    EXPECT_EQ(l.Field("NADAWCA_2__"), "44-100 Gliwice");
    EXPECT_EQ(l.Field("NADAWCA_3__"), "Tel: 1");
    EXPECT_EQ(l.Field("NADAWCA_4__"), "Fax: 2");
    // The expected text has the minus sign U+2212 instead of a hyphen. It is written as an escape
    // because the two look alike in an editor.
    EXPECT_EQ(l.Field("NADAWCA_5__"), QStringLiteral("e\u2212mail: a@b"));
    EXPECT_EQ(l.Field("NADAWCA_6__"), "VAT: PL1");
    EXPECT_TRUE(l.Field("NADAWCA_7__").endsWith(kELPCIMRestOfTextSuffix)) << l.Field("NADAWCA_7__").toStdString();
    EXPECT_TRUE(l.sheet->GetArkuszUzupelniajacy()->GetText().startsWith("Rubryka nr 1/Feld nr 1: \r\ninformacja"));
}

// The last row has an order of precedence: a text line that reaches it wins, then the VAT number,
// then the NIP. In the third letter DE1 is given but gives way to the information.
TEST(ELPCIMLetter, ConsigneeLastRowTakesVatThenNip)
{
    TLetter vat(Base("<consignee><name>Odbiorca</name><VatMwst>DE1</VatMwst><NIP>123</NIP></consignee>"));
    EXPECT_EQ(vat.Field("ODBIORCA_6_"), "DE1");
    TLetter nip(Base("<consignee><name>Odbiorca</name><NIP>123</NIP></consignee>"));
    EXPECT_EQ(nip.Field("ODBIORCA_6_"), "123");
    TLetter full(Base("<consignee><name>Odbiorca</name><address><street>ulica</street><city>Miasto</city></address>"
                      "<contact><phone>1</phone><email>a@b</email></contact><information>" +
                      QString("informacja ").repeated(6) + "</information><VatMwst>DE1</VatMwst></consignee>"));
    EXPECT_EQ(full.Field("ODBIORCA_6_"), "informacja") << "seven text lines keep the seventh";
}

TEST(ELPCIMLetter, StatementsWithTheirCimCode)
{
    // Built without a shipment, so the finder can be set before Run converts anything; set
    // afterwards, it would have no effect on that note.
    TLetter l;
    l.conv->SetStatementsCIMCode(IPtr<IHbELPFinderNameByCode>(new TStatementCodes()));
    l.Run("<statements><consignorStatement><statement>S1</statement><statementContent>Plomby  [dane1] (szt.)"
          "</statementContent><data>HS</data><statementContentDe>Plomben [Daten1]</statementContentDe><dataDe>HS</dataDe>"
          "</consignorStatement><consignorStatement><statement>S2</statement><statementContent>Bez</statementContent>"
          "<statementContentDe>Ohne</statementContentDe></consignorStatement></statements>");
    // The placeholders [dane1] and [Daten1] are replaced by the data of their own language, the
    // bracketed unit "(szt.)" is dropped and the double blank closed up. The CIM code goes in
    // front once, ahead of the Polish text.
    EXPECT_EQ(l.Field("OSW_NAD_01_"), "CIM-7 Plomby HS/Plomben HS;");
    // A statement the finder does not know is still printed, without a code and without raising a
    // warning.
    EXPECT_EQ(l.Field("OSW_NAD_02_"), "Bez/Ohne;");
    EXPECT_TRUE(l.Warnings().isEmpty());
}

// The field is two lines of 34 characters, and a name that fits starts on the second one:
// "Germany" follows 34 blanks. The long name has 52 characters, so it is pushed to the right end
// of the 68 instead, with 16 blanks before it.
TEST(ELPCIMLetter, DestinationCountryInTheRightHalf)
{
    QTemporaryDir dir;
    IPtr<IELPCIMCountriesData> countries(new TELPCIMCountriesData(DictionaryFactory(WriteDictionary(
        dir, "k.xml", "SYMBOL_CYFR;nazwa_pl;nazwa_de;nazwa_en",
        {"80;Niemcy;Deutschland;Germany", "70;WB;VK;United Kingdom of Great Britain and Northern Ireland"}))));
    for (const char* admin : {"80", "70"}) {
        TLetter l;
        l.conv->SetCountriesData(countries);
        l.Run(Base(QStringLiteral("<destinationStation><administration>%1</administration><stationCode>165019"
                                  "</stationCode></destinationStation>")
                       .arg(admin)));
        EXPECT_EQ(l.Field("ST_IDENTYFI"), QString(admin) + "165019");
        const QString name = countries->Name(admin, "eng");
        EXPECT_EQ(l.Field("KRAJ_______"), name.size() > 34 ? name.rightJustified(68) : QString(34, u' ') + name);
    }
}

// The framework empties the collector: a second note carries nothing of the first.
TEST(ELPCIMLetter, ASecondNoteCarriesNothingOfTheFirst)
{
    QString cargo;
    for (int g = 1; g <= 7; ++g)
        cargo += CimCargo(QString(8, QChar(u'0' + g)), 100);
    TLetter l(Wagons(CimWagon(cargo)));
    // Makes sure the first note really left text behind; without it the empty sheet below would
    // prove nothing.
    ASSERT_FALSE(l.sheet->GetArkuszUzupelniajacy()->GetText().isEmpty());
    // The same converter runs again with a shipment that fits, so anything kept from the first run
    // would appear in the text, the warnings or the number of bound sheets.
    l.Run(Wagons(CimWagon(CimCargo("11111111", 100))));
    EXPECT_EQ(l.sheet->GetArkuszUzupelniajacy()->GetText(), "");
    EXPECT_TRUE(l.Warnings().isEmpty());
    EXPECT_EQ(l.conv->ShtBinding()->GetCount(), 1);
}

// Covers the route, the value boxes and the customs notes together, so that a cut in one box is
// seen not to disturb the others.
TEST(ELPCIMLetter, CustomsRouteAndValues)
{
    const QString notes = QString("Odprawa celna ").repeated(20);
    TLetter l(Base("<destinationStation><administration>80</administration></destinationStation>") +
              "<route><borderPoints><code>358010</code><administrationIn>51</administrationIn></borderPoints>"
              "<borderPoints><code>411015</code><administrationIn>80</administrationIn></borderPoints></route>"
              "<financialGuarantees><cargoValue><amount>100</amount><code>EUR</code></cargoValue>"
              "<credit><amount>5</amount><code>PLN</code></credit></financialGuarantees>"
              "<additionalData><customNotes>" + notes + "</customNotes><customNotesDe>Zoll</customNotesDe></additionalData>");
    EXPECT_EQ(l.Field("DRG_PRZ_01_"), "51 80 358010");
    EXPECT_EQ(l.Field("DRG_PRZ_02_"), "80 80 411015");
    // The letter keeps the bracketed form even for a point the dictionary does not know, leaving
    // the name empty. The wagon list writes the administration and code in that case, so the two
    // route formats must not be merged unnoticed.
    EXPECT_EQ(l.Field("WAR_HAND2__"), "1  (358010) Kunowice; (411015) ;");
    EXPECT_EQ(l.Field("WART_WALUTA"), "EUR");
    EXPECT_EQ(l.Field("WART_KWOTA_"), "100");
    EXPECT_EQ(l.Field("ZALICZE_WAL"), "PLN");
    EXPECT_EQ(l.Field("ZALICZE_KWO"), "5");
    EXPECT_FALSE(l.Has("ZALICZK_WAL"));
    // Lines break between words, so a row takes two phrases of the notes. At that rate seven rows
    // hold at most 14 of the 20, and the rest goes to the supplementary sheet under box 99 with
    // one warning.
    EXPECT_EQ(l.Field("AD_U_CEL_01"), "Odprawa celna Odprawa celna");
    EXPECT_TRUE(l.Field("AD_U_CEL_07").endsWith(kELPCIMRestOfTextSuffix));
    EXPECT_EQ(l.Warnings(), QStringList{"99:" + kCIMCustomsCut});
    EXPECT_TRUE(l.sheet->GetArkuszUzupelniajacy()->GetText().contains("Rubryka nr 99/Feld nr 99: "));
    EXPECT_FALSE(XmlLint(l.xml, {QStringLiteral("--noout")}).startsWith('!'));
}

// A unit is described by its number, the mass of its goods and its own mass. Its seals follow its
// goods, whereas a wagon's own seals come before the goods.
TEST(ELPCIMLetter, OneWagonWithAUnitDescribesTheUnitAndItsGoods)
{
    TLetter l(Wagons(CimWagon(
        "<number>1</number><uti><kind>K</kind><number>ABCU1234567</number><code>99210000</code><mass>3800</mass>"
        "<cargo><commodity><NHM>85171200</NHM><NHMName>Telefony</NHMName><NHMNameDe>Telefone</NHMNameDe></commodity>"
        "<massDeclaredByConsignor>1200</massDeclaredByConsignor></cargo>"
        "<seal><number>3</number><signs>U1</signs></seal></uti>")));
    EXPECT_EQ(l.Field("CECHY01____"), "1 wagon");
    EXPECT_EQ(l.Field("CECHY02____"), "ABCU 123456-7; 1200; 3800");
    EXPECT_EQ(l.Field("CECHY03____"), "Telefony/Telefone");
    EXPECT_EQ(l.Field("CECHY04____"), "Założono plomb szt. 3 znak: U1/Plomben St. 3 angebracht Merkmal: U1");
    // the unit itself is the first NHM group
    EXPECT_EQ(l.Field("KOD_NHM____"), "992100851712");
    // The unit counts as a group with its own mass, so the total is 3800 + 1200 = 5000 and the
    // order of the masses matches the order of the codes.
    EXPECT_EQ(l.Field("MASA_WART01"), "   3800");
    EXPECT_EQ(l.Field("MASA_WART02"), "   1200");
    EXPECT_EQ(l.Field("MASA_WART03"), "   5000");
}
