// The domestic shipment's wagon rows on the wagon list and on the
// intermodal-unit enclosure.

#include "ElpRun.h"
#include "enote/sheets/uELPConverterCountryEnclosure.h"
#include "XmlCheck.h"
#include <QLocale>
#include <gtest/gtest.h>

namespace {

// Feeds small shipment fragments to two converters, the wagon list with 70 rows and the
// intermodal-unit enclosure with 40, and checks the fields they fill. The helpers return XML text
// that the tests join into wagons; TWagonRun and TUTIRun then hold the converted sheet, its XML
// and the warnings. Much of the checking concerns fixed room: what is written, what continues in
// another field, what is merged and what is left out. Has separates a field that was not created
// from an empty one.
QString Wagons(const QStringList& AWagons)
{
    QString r = "<wagons>";
    for (const QString& w : AWagons)
        r += "<wagon>" + w + "</wagon>";
    return r + "</wagons>";
}
// Cargo standing directly on a wagon declares its mass in massDeclareByConsignor. Cargo inside a
// unit uses massDeclaredByConsignor, so the two kinds of fragment cannot be swapped.
QString Cargo(const QString& ANHM, const QString& AName, int AMass = 1000)
{
    // Code and name are filled in together and the mass by a second call, so neither text may
    // contain a marker such as %1, which that call would replace.
    return QStringLiteral("<cargo><commodity><NHM>%1</NHM><NHMName>%2</NHMName></commodity>"
                          "<massDeclareByConsignor>%3</massDeclareByConsignor></cargo>")
        .arg(ANHM, AName)
        .arg(AMass);
}
QString Protection(const QString& ACode, const QString& AName, const QString& ANumber, int AAmount = 1,
                   const QString& AMass = "12")
{
    // The markers are numbered by argument, not by position in the XML: %3 is the accessory number
    // and stands before %2, the name. The mass is passed as text so that a test can use a decimal
    // comma.
    return QStringLiteral("<technicalProtection><protectionCode>%1</protectionCode><number>%3</number>"
                          "<marking>M</marking><amount>%4</amount><mass>%5</mass><name>%2</name></technicalProtection>")
        .arg(ACode, AName, ANumber)
        .arg(AAmount)
        .arg(AMass);
}
// ANumber is a count of seals, not an identifier; ASigns holds the text on them.
QString Seal(const QString& ANumber, const QString& ASigns)
{
    return QStringLiteral("<seal><number>%1</number><signs>%2</signs></seal>").arg(ANumber, ASigns);
}

using TWagonRun = TConverterRun<TELPConverterCountryEnclosureWagon, TShtBindingDocumentFolderLP_ZAL2002>;

class TNHMNames : public TInterfacedObject, public virtual INHMNameFinder {
public:
    bool FindNameByNumber(const QString& ANumber, QString& AName, int ALanguageId) override
    {
        // Only numbers starting with 99210000 have a name, and only for language 1. Otherwise
        // AName is cleared and the result is false, so a caller's old text does not survive a
        // failed lookup.
        AName = ANumber.left(8) == "99210000" && ALanguageId == 1 ? QStringLiteral("Kontener pusty") : QString();
        return !AName.isEmpty();
    }
};
// The unit converter takes a name finder as an extra argument. The stub above gives it a fixed
// answer, so the expected name does not depend on a real code table.
struct TUTIRun : TConverterRun<TELPConverterCountryEnclosureUTI, TShtBindingDocumentFolderLP_ZalUTI> {
    explicit TUTIRun(const QString& AInner)
        : TConverterRun(AInner, IPtr<INHMNameFinder>(new TNHMNames()))
    {
    }
};

} // namespace

// ---------------------------------------------------------------- wagon list

TEST(ELPCountryEnclosureWagon, RowsAndHeader)
{
    // The first wagon fills a complete row. The second has little more than a number and a zero
    // axle count, to show which fields then stay out.
    TWagonRun r("<shipmentBaseInfo><consignee><name>Odbiorca</name></consignee>"
                "<dispatchStation><administration>51</administration><stationCode>123456</stationCode></dispatchStation>"
                "<destinationStation><stationName>Gdynia</stationName></destinationStation></shipmentBaseInfo>" +
                Wagons({"<number>315112345678</number><mass>21500</mass><axis>4</axis><maxWeight>22,5</maxWeight>"
                        "<tareByClient>t</tareByClient>" +
                            Cargo("27011210", "Węgiel"),
                        "<number>2</number><axis>0</axis>"}));
    EXPECT_EQ(r.Field("NUM_WAGON01"), "315112345678");
    // Numbers are right-aligned: the tare and the goods mass to six characters, the axle count to
    // two.
    EXPECT_EQ(r.Field("MASA_WLAS01"), " 21500");
    // The "S" comes from the tareByClient flag, not from the mass text.
    EXPECT_EQ(r.Field("OZN_MAS_W01"), "S");
    EXPECT_EQ(r.Field("LICZBA_OS01"), " 4");
    // The wagon list keeps the limit as given, with its comma, while the letter prints it in
    // tenths.
    EXPECT_EQ(r.Field("GRANICA_O01"), "22,5");
    EXPECT_EQ(r.Field("POZYCJA_T01"), "27011210");
    EXPECT_EQ(r.Field("LINIA2_01__"), "Węgiel");
    EXPECT_EQ(r.Field("MASA_NAD_01"), "  1000");
    EXPECT_EQ(r.Field("NUM_WAGON02"), "2");
    // An axle count of 0 is treated as not given, so no field is created.
    EXPECT_FALSE(r.Has("LICZBA_OS02"));
    EXPECT_EQ(r.Field("ODBIORCA___"), "Odbiorca");
    EXPECT_EQ(r.Field("STAC_PRZEZN"), "Gdynia");
    EXPECT_EQ(r.Field("SYMBOL_ZAL_"), "51");
    EXPECT_EQ(r.Field("NR_ST_NAD__"), "123456");
    EXPECT_FALSE(r.Has("NR_NADANIA_"));
    EXPECT_FALSE(r.Has("PRZYB_2_LN_"));
    EXPECT_EQ(r.Warnings(), QStringList());
    EXPECT_EQ(XPathOf(r.xml, QStringLiteral("string(/Skoroszyt/@Id)")), QStringLiteral("LP_ZAL2002"));
}

TEST(ELPCountryEnclosureWagon, OneCommodityIsWrittenAndTheOthersNamedInAWarning)
{
    struct Case {
        int items;
        // Polish plural forms differ by number, so the table takes one count from each group: 2
        // needs "towary" and 5 needs "towarów".
        const char* count;
    } cases[] = {{2, "2 towary"}, {5, "5 towarów"}};
    for (const Case& c : cases) {
        QString cargo;
        for (int i = 0; i < c.items; ++i)
            cargo += Cargo(QStringLiteral("2701121%1").arg(i), QStringLiteral("Towar %1").arg(i));
        TWagonRun r(Wagons({"<number>315112345678</number>" + cargo}));
        // The 12-digit wagon number is shown in groups of 2, 2, 7 and 1 digits: 315112345678
        // becomes 31-51-1234567-8.
        EXPECT_EQ(r.Warnings(), QStringList{QStringLiteral("0:Wagon: 31-51-1234567-8 zawiera %1. Wpisano pierwszy "
                                                           "towar z listy.")
                                                .arg(QString::fromUtf8(c.count))});
        EXPECT_EQ(r.Field("POZYCJA_T01"), "27011210");
    }
}

TEST(ELPCountryEnclosureWagon, LongCommodityTextContinuesInTheAdditionalDescription)
{
    // 240 characters without a space leave no word break, so the cut falls exactly at 233 and the
    // other 7 characters go to the additional description.
    const QString name = QString("x").repeated(240);
    TWagonRun r(Wagons({"<number>1</number>" + Cargo("1", name)}));
    EXPECT_EQ(r.Field("LINIA2_01__"), name.left(233));
    EXPECT_EQ(r.Field("WAGON_OPIS_DODAT_01"), name.mid(233));
}

TEST(ELPCountryEnclosureWagon, ThreeAccessoriesAndSeals)
{
    const QString wagon = "<number>315112345678</number>" + Cargo("27011210", "Węgiel") +
                          Protection("K1", "Kłon", "N1") + Protection("K2", "Łańcuch", "N2", 3, "12,5") +
                          Protection("K3", "Pas", "N3");
    {
        TWagonRun r(Wagons({wagon}));
        // This mark shows that a second accessory has been written into the description line. With
        // a single accessory the field is absent.
        EXPECT_EQ(r.Field("PRZYB_2_LN_"), "X");
        EXPECT_EQ(r.Field("PRZ_SYMBO01"), "K1");
        EXPECT_EQ(r.Field("PRZ_NAZWA01"), "Kłon");
        EXPECT_EQ(r.Field("PRZ_NUMER01"), "N1");
        EXPECT_EQ(r.Field("PRZ_LICZB01"), "1");
        EXPECT_EQ(r.Field("PRZ_MASA_01"), "12");
        EXPECT_EQ(r.Field("PRZ_CECHA01"), "M");
        const QString line = r.Field("LINIA2_01__");
        // the commodity in 122 characters, then the second accessory from character 123
        EXPECT_EQ(line.left(122), QString("Węgiel").leftJustified(122));
        // After the commodity come the name cut to 6 characters, marking in 15, number in 40, code
        // in 2, amount in 3 and mass in 5, which brings the line to 193. "Łańcuch" therefore loses
        // its last letter. The decimal separator is taken from the default locale, so the test
        // does not depend on the machine's settings.
        const QString second = QString("Łańcuc") + QString("M").leftJustified(15) + QString("N2").leftJustified(40) +
                               "K2" + "  3" + (QString("12") + QLocale().decimalPoint() + "5").rightJustified(5);
        EXPECT_EQ(line.mid(122), second);
        EXPECT_FALSE(line.contains("K3"));
        // Without seals the remarks field is not created; the run with seals below fills it.
        EXPECT_FALSE(r.Has("UWAGI_KOL01"));
        EXPECT_EQ(r.Warnings(), QStringList{"0:Wagon: 31-51-1234567-8 zawiera 3 przybory ładunkowe. Wpisano dwa "
                                            "pierwsze przybory z listy."});
    }
    {
        TWagonRun r(Wagons({wagon + Seal("2", "AB12") + Seal("1", "CD34")}));
        // The signs are joined in the order of the XML behind one "PL:" prefix, and the seal
        // counts are not printed.
        EXPECT_EQ(r.Field("UWAGI_KOL01"), "PL:AB12 CD34");
    }
}

TEST(ELPCountryEnclosureWagon, SealsAndNumbersMerge)
{
    {
        // Seals without signs are not remarks but a loading accessory: their counts add up, 2 + 3
        // = 5, in the first accessory's fields with a mass of 0.
        TWagonRun r(Wagons({"<number>1</number>" + Cargo("1", "a") + Seal("2", "") + Seal("3", "")}));
        EXPECT_EQ(r.Field("PRZ_NAZWA01"), "plomba");
        EXPECT_EQ(r.Field("PRZ_CECHA01"), "plomba klienta");
        EXPECT_EQ(r.Field("PRZ_LICZB01"), "5");
        EXPECT_EQ(r.Field("PRZ_MASA_01"), "0");
        EXPECT_FALSE(r.Has("PRZYB_2_LN_"));
    }
    {
        // 19 + 1 + 19 characters fit the 40 of the numbers column, one more does not
        const QString n19 = QString("1").repeated(19), n20 = QString("2").repeated(20);
        TWagonRun fits(Wagons({"<number>1</number>" + Cargo("1", "a") + Protection("K", "Kłon", n19) +
                               Protection("k", "kłon", n19)}));
        // The two entries differ only in letter case and still merge. Their numbers are joined
        // with a space, the amounts add up to 2, and the code is shown as the later entry spells
        // it.
        EXPECT_EQ(fits.Field("PRZ_NUMER01"), n19 + " " + n19);
        EXPECT_EQ(fits.Field("PRZ_LICZB01"), "2");
        EXPECT_EQ(fits.Field("PRZ_SYMBO01"), "k");
        TWagonRun apart(Wagons({"<number>1</number>" + Cargo("1", "a") + Protection("K", "Kłon", n20) +
                                Protection("K", "Kłon", n20)}));
        // 20 + 1 + 20 makes 41 characters, one too many, so the entries stay apart and the second
        // takes the second accessory's place.
        EXPECT_EQ(apart.Field("PRZ_NUMER01"), n20);
        EXPECT_EQ(apart.Field("PRZYB_2_LN_"), "X");
    }
}

TEST(ELPCountryEnclosureWagon, AccessoryMassText)
{
    struct Case {
        // The raw value counts ten-thousandths, so 125000 is 12.5. Trailing zeros are dropped, and
        // a whole number has no separator.
        int64_t raw;
        QString text;
    } cases[] = {{120000, "12"}, {125000, QString("12") + QLocale().decimalPoint() + "5"},
                 {121000, QString("12") + QLocale().decimalPoint() + "1"}, {0, "0"}};
    for (const Case& c : cases) {
        TELPConverterTechnProtData d;
        d.Mass = Currency::FromRaw(c.raw);
        EXPECT_EQ(d.MassText(), c.text);
    }
}

TEST(ELPCountryEnclosureWagon, WagonsBeyondTheRowsAreNamedInOneWarning)
{
    QStringList wagons;
    for (int i = 1; i <= 72; ++i)
        wagons << QStringLiteral("<number>%1</number>").arg(i);
    TWagonRun r(Wagons(wagons));
    // The two wagons too many share one warning, which gives the total of 72 and not the excess.
    EXPECT_EQ(r.Warnings(), QStringList{"0:Ilość wagonów 72 na liście przekracza dopuszczalną ilość: 70"});
    EXPECT_EQ(r.Field("NUM_WAGON70"), "70");
    EXPECT_FALSE(r.Has("NUM_WAGON71"));
}

// ---------------------------------------------------------------- UTI enclosure

namespace {
// Code, name and mass all derive from the same text: cargo "10" gets the name "N10" and the mass
// "M10". A wrong value in a field thus shows which cargo it came from.
QString UnitXml(const QString& ANumber, const QStringList& ACargo, const QString& ASeals = QString())
{
    QString cargo;
    for (const QString& c : ACargo)
        cargo += QStringLiteral("<cargo><commodity><NHM>%1</NHM><NHMName>N%1</NHMName></commodity>"
                                "<massDeclaredByConsignor>M%1</massDeclaredByConsignor></cargo>")
                     .arg(c);
    return QStringLiteral("<uti><kind>KT</kind><number>%1</number><code>99210000</code><mass>3800</mass>%2%3</uti>")
        .arg(ANumber, cargo, ASeals);
}
} // namespace

TEST(ELPCountryEnclosureUTI, UnitLinesAndGoodsLines)
{
    // wagon 2's units take unit lines 5-8, and unit line 5 the goods lines 13-15
    TUTIRun r(Wagons({"<number>1</number>" + Cargo("27011210", "Węgiel", 500),
                      "<number>2</number>" + Seal("3", " AB ") + Seal("x", "XY") +
                          UnitXml("U1", {"10", "11", "12", "13"}, Seal("1", "S1") + Seal("2", "S2")) +
                          UnitXml("U2", {}) + UnitXml("U3", {"30"}) + UnitXml("U4", {"40"}) + UnitXml("U5", {"50"})}));
    EXPECT_EQ(r.Field("WAGON_MASA_NETTO01"), "500");
    EXPECT_EQ(r.Field("WAGON_NHM_NUMER_01"), "27011210");
    EXPECT_EQ(r.Field("WAGON_NHM_NAZWA_01"), "Węgiel");
    // The signs are trimmed, and a count that is not a number is taken as 1, so "x" with "XY"
    // gives "XY:1".
    EXPECT_EQ(r.Field("PLOMBY_02__"), "AB:3; XY:1");
    // Only the first letter of the kind "KT" is put before the number "U1".
    EXPECT_EQ(r.Field("NUM_KONT_05"), "KU1");
    EXPECT_EQ(r.Field("MASA_KON_05"), "3800");
    EXPECT_EQ(r.Field("POZ_UTI__05"), "99210000");
    // A unit's first cargo stands on the unit line itself. Cargo 2 to 4 go to the separate goods
    // lines checked in the loop.
    EXPECT_EQ(r.Field("POZ_TAR_T05"), "10");
    EXPECT_EQ(r.Field("NAZ_TW_KN05"), "N10");
    EXPECT_EQ(r.Field("MASA_NAD_05"), "M10");
    EXPECT_EQ(r.Field("PLOMBY_KN05"), "S1:1; S2:2");
    for (int k = 2; k <= 4; ++k) {
        // Unit line u owns three goods lines, and its cargo k stands on 3 * (u - 1) + k - 1. For u
        // = 5 that gives 13, 14 and 15 for k = 2, 3 and 4.
        const int v = 3 * (5 - 1) + k - 1;
        EXPECT_EQ(r.Field(QStringLiteral("WAGON_UTI_TOWARY_MASA%1").arg(v, 3, 10, QChar('0'))),
                  QStringLiteral("M1%1").arg(k - 1));
        EXPECT_EQ(r.Field(QStringLiteral("WAGON_UTI_TOWARY_NHM_NR%1").arg(v, 3, 10, QChar('0'))),
                  QStringLiteral("1%1").arg(k - 1));
    }
    // U2 has no cargo, so its name comes from looking up the unit's own code 99210000 in the stub.
    EXPECT_EQ(r.Field("NAZ_TW_KN06"), "Kontener pusty");  // an empty unit: the name of its code
    EXPECT_EQ(r.Field("NUM_KONT_08"), "KU4");
    EXPECT_FALSE(r.Has("NUM_KONT_09"));  // the fifth unit is not shown
    for (const char* f : {"NR_NADANIA_", "POST_TAR_01", "UWAGI_KON05", "UWAGI_WAG01"})
        EXPECT_FALSE(r.Has(QString::fromLatin1(f))) << f;
    // Leaving out the fifth unit raises no warning, unlike a fifth cargo in one unit.
    EXPECT_EQ(r.Warnings(), QStringList());
    EXPECT_EQ(XPathOf(r.xml, QStringLiteral("string(/Skoroszyt/@Size)")), QStringLiteral("19579"));
}

TEST(ELPCountryEnclosureUTI, AUnitsFifthCargoStaysOffTheNextUnitsLines)
{
    TUTIRun r(Wagons({"<number>315112345678</number>" + UnitXml("U1", {"10", "11", "12", "13", "14"}) +
                      UnitXml("U2", {"20", "21"})}));
    EXPECT_EQ(r.Field("WAGON_UTI_TOWARY_NHM_NR003"), "13");
    EXPECT_EQ(r.Field("WAGON_UTI_TOWARY_NHM_NR004"), "21");
    // The warning names both wagon and unit, since unit numbers alone would not say which row to
    // look at.
    EXPECT_EQ(r.Warnings(), QStringList{"0:Wagon: 31-51-1234567-8, UTI: U1 zawiera 5 towarów. Wpisano 4 pierwsze "
                                        "towary z listy."});
}

TEST(ELPCountryEnclosureUTI, WagonsBeyondTheRowsAreNamedInOneWarning)
{
    QStringList wagons;
    for (int i = 1; i <= 41; ++i)
        wagons << QStringLiteral("<number>%1</number>").arg(i);
    // One wagon more than the 40 rows: the last row is still filled, and nothing is written under
    // a 41st name.
    TUTIRun r(Wagons(wagons));
    EXPECT_EQ(r.Warnings(), QStringList{"0:Ilość wagonów 41 na liście przekracza dopuszczalną ilość: 40"});
    EXPECT_EQ(r.Field("NUM_WAGON40"), "40");
    EXPECT_FALSE(r.Has("NUM_WAGON41"));
}
