// The SMGS note as the SMGS 2015 letter and annex, and the SMGS
// dictionaries: bilingual texts, the wagon box, goods, payments, seals and
// owners, and what the dictionaries answer for odd codes.

#include "CimRun.h"
#include "XmlCheck.h"
#include "enote/sheets/uELPConverterSMGS.h"
#include "framework/HbLanguagesUtils.h"
#include <gtest/gtest.h>

namespace {

// Wraps AInner in a tns:shipment root and binds it. The new document is handed back through ADoc,
// so the caller holds it while it works with the shipment. Both places are filled by one
// two-argument arg() call, so a "%1" inside AInner would stay as it is.
TELPSMGSShipment SmgsShipment(const QString& AInner, IPtr<XmlDom::IXMLDocument>& ADoc)
{
    ADoc = XmlDom::NewXMLDocument();
    ADoc->LoadFromBytes(QStringLiteral("<tns:shipment xmlns:tns=\"%1\">%2</tns:shipment>")
                            .arg(HbELPPKPCargo::ELPNamespaceURI(), AInner)
                            .toUtf8());
    return ELPSMGS::GetSMGSShipment(ADoc);
}

// Small dictionary files of the test and the program's transliteration.
struct TSmgsDictionaries {
    // Declared before d so that it is destroyed after it: the directory and its files outlast the
    // dictionaries that were made from them.
    QTemporaryDir dir;
    TELPSMGSDictionaries d;
    TSmgsDictionaries()
    {
        // Must come first, because the carriers, the countries and the wagon owners below take the
        // transliteration as a constructor argument.
        d.Transliteration = CreateRussianTextConversion();
        // Writes a small dictionary, with field names and row values separated by semicolons in
        // the same order, and gives the result to the factory.
        auto file = [&](const char* AName, const char* ADefs, const QStringList& ARows) {
            return DictionaryFactory(WriteDictionary(dir, AName, ADefs, ARows));
        };
        // The codes are spread over two sources so that each branch of the carrier lookup is
        // reached: 2151 is in both lists, 2100 only here and "abc" only in prz.xml.
        IPtr<IHbRICSCarriers> rics(
            new TRvRICSCariersData(file("uic.xml", "Kod;Kraj;Nazwa;Symbol", {"2151;PL;PKP CARGO;PKPC", "2100;BY;BC;BCh"})));
        d.BorderPoints = IPtr<IELPSMGSBorderPointsData>(new TELPSMGSBorderPointsData(
            file("bp.xml", "StacjaNrWy;StacjaNrWe;StacjaNazwaWy;StacjaNazwaWe",
                 {"045905;130006;Terespol;Brześć", "045909;130027;Małaszewicze;Brześć Płn."})));
        d.Carriers = IPtr<IELPSMGSCariersData>(new TELPSMGSCariersData(
            file("prz.xml", "Kod;NazwaObcy", {"2151;ПКП КАРГО", "abc;Обцы"}), d.Transliteration, rics));
        d.CountriesKPP = IPtr<IELPSMGSCountriesKPPData>(new TELPSMGSCountriesKPPData(
            file("kpp.xml", "KodNumeryczny;KodLiterowy;KodLiterowyObcy", {"51;PKP;ПКП", "21;BC;БЧ"}), d.Transliteration));
        d.Packages = IPtr<IELPSMGSPackageData>(
            new TELPSMGSPackageData(file("op.xml", "Kod;Nazwa;NazwaObcy", {"BG;Worek;Мешок"})));
        d.SealPropertyFeatures = IPtr<IELPSMGSSealPropertyFeatureData>(new TELPSMGSSealPropertyFeaturesData(
            file("pl.xml", "Kod;Nazwa;NazwaObcy", {"1;nadawcy;отправителя", "2;celne;таможенные"})));
        // The rows are awkward on purpose: "02" has a bracketed word, a "%s" of its own and a
        // bracket that is never closed, and "2" sits beside "02" to show that codes are compared
        // as text.
        d.WeightMethod = IPtr<IELPSMGSWeightMethodData>(new TELPSMGSWeightMethodData(file(
            "sp.xml", "Kod;Nazwa;NazwaObcy", {"02;Na wadze (typ) 100%s;На весах [тип", "2;Dwa;Два", "01;Szablon;Трафарет"})));
        // The owners are built as a table with an integer Id, since Nazwy is asked with a number
        // and not with text.
        TMemTable owners;
        owners.FieldDefs().Add("Id", ftInteger);
        owners.FieldDefs().Add("Nazwa", ftString, 80);
        owners.FieldDefs().Add("NazwaObcy", ftString, 80);
        owners.CreateDataSet();
        // Owner 100 has an empty foreign name, which is the case where the name has to be
        // transliterated.
        for (auto [id, name, foreign] : {std::tuple{2151, "PKP CARGO", "ПКП КАРГО"}, std::tuple{100, "Przewoźnik", ""}}) {
            owners.Append();
            owners.Fields(0)->SetAsInteger(id);
            owners.Fields(1)->SetAsString(QString::fromUtf8(name));
            owners.Fields(2)->SetAsString(QString::fromUtf8(foreign));
            owners.Post();
        }
        // The file has to exist before the factory is given its path on the next line.
        owners.SaveToFile(dir.filePath("own.xml"));
        d.WagonOwners = IPtr<IELPSMGSWagonOwnersData>(
            new TELPSMGSWagonOwnersData(DictionaryFactory(dir.filePath("own.xml")), d.Transliteration));
    }
};

// Runs one whole conversion in its constructor, so a test only builds the object and reads the
// result. The members are initialised in the order they are declared: dictionaries, utils and
// collector must stay above conv, whose initialiser uses all three.
template <class TConverter>
struct TSmgsRun {
    TSmgsDictionaries dictionaries;
    IPtr<IShtBindingDocumentSectionUtils> utils{new TShtBindingDocumentSectionStdUtils()};
    IPtr<IRvSupplementarySheetData> collector{
        new TRvSupplementarySheetData(kELPForeignRubricTemplate, kSupplementarySheetLineLen)};
    IPtr<TConverter> conv{new TConverter(utils, collector, dictionaries.d)};
    typename TConverter::TSheet sheet;
    QByteArray xml;

    explicit TSmgsRun(const QString& AInner)
    {
        IPtr<XmlDom::IXMLDocument> doc;
        TMemoryStream m;
        conv->Execute(SmgsShipment(AInner, doc), m);
        // Read after Execute, when the sheet has been filled.
        sheet = conv->ShtBinding()->GetSheet();
        xml = m.Data();
    }
    QString Field(const QString& AName) const { return sheet->GetSheetData()->Value(AName); }
    // Tells a field that was never written from one written as blanks, such as the annex's
    // WAGON_LAD01 for a wagon without a maximum weight.
    bool Has(const QString& AName) const { return sheet->GetSheetData()->ContainsKey(AName); }
};
using TLetter = TSmgsRun<TELPConverterSMGSLetter>;
using TAnnex = TSmgsRun<TELPConverterSMGSEnclosureWagon>;

// The text goes in unescaped, so a caller must pass well-formed XML.
QString Wagon(const QString& AInner) { return "<wagon>" + AInner + "</wagon>"; }
QString Wagons(const QString& AInner) { return "<wagons>" + AInner + "</wagons>"; }

} // namespace

TEST(ELPSMGSDictionaries, BorderPointsByBothCodesOrTheExitCode)
{
    TSmgsDictionaries t;
    TELPSMGSBorderPointData d;
    // The entry code comes first and the exit code second, the reverse of the column order in
    // bp.xml.
    EXPECT_TRUE(t.d.BorderPoints->Dane("130006", "045905", d));
    EXPECT_EQ(d.StacjaWyNazwa, "Terespol");
    EXPECT_EQ(d.StacjaWeNazwa, "Brześć");
    EXPECT_EQ(d.StacjaWeNr, "130006");
    EXPECT_FALSE(t.d.BorderPoints->Dane("999999", "045905", d)) << "the entry code given must match";
    // The record still held Terespol from the lookup before, so this shows that a miss clears it.
    EXPECT_EQ(d.StacjaWyNazwa, "");
    // With an empty entry code the exit code alone decides, and the record then supplies the entry
    // code 130027. The route boxes of the letter rely on this.
    EXPECT_TRUE(t.d.BorderPoints->Dane("", "045909", d));
    EXPECT_EQ(d.StacjaWeNr, "130027");
    // Both codes exist, but in different rows: 130006 belongs to 045905. A pair has to match
    // within one row.
    EXPECT_FALSE(t.d.BorderPoints->Dane("130006", "045909", d)) << "both index fields again";
    EXPECT_TRUE(t.d.BorderPoints->Dane("130027", "045909", d));
}

TEST(ELPSMGSDictionaries, CarriersCountriesPackagesAndOwners)
{
    TSmgsDictionaries t;
    // Starts as "?" so that a lookup which left the text untouched would show.
    QString text = "?";
    EXPECT_TRUE(t.d.Carriers->Symbol("2151", text));
    // The symbol from the RICS list stands before the slash and the foreign name from the carriers
    // file after it.
    EXPECT_EQ(text, "PKPC/ПКП КАРГО");
    EXPECT_TRUE(t.d.Carriers->Symbol("2100", text)) << "known to the RICS list only";
    // There is no foreign name for 2100, so the second half is the transliterated symbol.
    EXPECT_EQ(text, "BCh/" + t.d.Transliteration->Execute("BCh"));
    EXPECT_TRUE(t.d.Carriers->Symbol("abc", text)) << "known to the file only";
    // Without a RICS symbol the first half is empty, but the slash stays.
    EXPECT_EQ(text, "/Обцы");
    EXPECT_FALSE(t.d.Carriers->Symbol("9999", text));
    EXPECT_EQ(text, "");
    QString a, b;
    EXPECT_TRUE(t.d.CountriesKPP->Symbol("21", a, b));
    EXPECT_EQ(a + "|" + b, "BC|БЧ");
    EXPECT_FALSE(t.d.CountriesKPP->Symbol("99", a, b));
    // The two texts held BC and БЧ from the call before, so a miss must empty both.
    EXPECT_EQ(a + b, "");
    EXPECT_TRUE(t.d.Packages->Nazwy("BG", a, b));
    EXPECT_EQ(a + "|" + b, "Worek|Мешок");
    EXPECT_TRUE(t.d.WagonOwners->Nazwy(100, a, b));
    EXPECT_EQ(a, "Przewoźnik");
    EXPECT_EQ(b, t.d.Transliteration->Execute("Przewoźnik")) << "an empty foreign name is transliterated";
    EXPECT_FALSE(t.d.WagonOwners->Nazwy(7, a, b));
}

// The weighing-method texts are data: a "%" in them neither breaks nor
// steers the text, and only code "02" gets the scale's places.
TEST(ELPSMGSDictionaries, WeightMethodTextsAreNeverAFormat)
{
    TSmgsDictionaries t;
    // "(typ)" is cut out and leaves its two spaces, the unclosed "[тип" is dropped to the end, and
    // ": %s" is added to each half. The "100%s" is the dictionary's own text and stays.
    EXPECT_EQ(t.d.WeightMethod->Opis("02"), "Na wadze  100%s: %s/На весах: %s");
    // Only the two added places are filled. Were the whole text used as a format, the "%s" after
    // 100 would take "wagowa" and shift the rest.
    EXPECT_EQ(t.d.WeightMethod->OpisWagi("02", "wagowa", "вагонные"), "Na wadze  100%s: wagowa/На весах: вагонные");
    EXPECT_EQ(t.d.WeightMethod->Opis("2"), "Dwa/Два") << "\"2\" is not \"02\"";
    // A code other than "02" has no places, so the scale names x and y are ignored.
    EXPECT_EQ(t.d.WeightMethod->OpisWagi("01", "x", "y"), "Szablon/Трафарет");
    // An unknown code gives an empty text, not a lone slash.
    EXPECT_EQ(t.d.WeightMethod->Opis("03"), "");
}

TEST(ELPSMGSDictionaries, AMissingFileAnswersNotFound)
{
    QTemporaryDir dir;
    const auto missing = DictionaryFactory(dir.filePath("none.xml"));
    TELPSMGSBorderPointsData points(missing);
    // A null transliteration will do here, as no row is found whose name would need it.
    TELPSMGSWagonOwnersData owners(missing, nullptr);
    TELPSMGSWeightMethodData weights(missing);
    TELPSMGSBorderPointData d;
    QString a, b;
    // An empty entry code searches by the exit code alone and "1" by both fields, so the two calls
    // cover both ways of searching without a file.
    EXPECT_FALSE(points.Dane("", "045905", d));
    EXPECT_FALSE(points.Dane("1", "045905", d));
    EXPECT_FALSE(owners.Nazwy(1, a, b));
    EXPECT_EQ(weights.Opis("02"), "");
}

TEST(ELPSMGSLetter, TheWagonBoxForOneWagonAndForTheAnnex)
{
    TLetter one(Wagons(Wagon("<providedBy>P</providedBy><number>335144101234</number><mass>0</mass><maxWeight>68</maxWeight>"
                             "<axis>4</axis><ownerName>2151</ownerName><ownerAdministration>51</ownerAdministration>")));
    EXPECT_EQ(one.Field("WAG_FORMAT_"), "1");
    EXPECT_EQ(one.Field("WAG_LN_PEL_"), "7");
    EXPECT_EQ(one.Field("WAGON_NR_01"), "335144101234");
    EXPECT_EQ(one.Field("WAGON_WAR01"), "P/П");
    // Numbers are padded on the left to the width of their section: six places for the load and
    // four for the axles.
    EXPECT_EQ(one.Field("WAGON_LAD01"), "    68");
    EXPECT_EQ(one.Field("WAGON_OSI01"), "   4");
    // The letter prints a mass of 0, while the annex leaves the tare field out for the same value.
    EXPECT_EQ(one.Field("WAGON_TAR01"), "0");
    // the owner from row 2 across the six sections, its administration after it
    EXPECT_EQ(one.Field("WAGON_NR_02"), "PKP CARGO/ПКП");
    // The owner "PKP CARGO/ПКП КАРГО" is cut by section width and not at words: 13 characters go
    // to the first section, 5 to this one, and the final "О" is left for a later one.
    EXPECT_EQ(one.Field("WAGON_WAR02"), " КАРГ");
    EXPECT_EQ(one.Field("WAGON_NR_03"), "PKP/ПКП");

    // Two wagons and no wagon at all give the same box: a reference to the annex in place of wagon
    // data.
    for (const QString& wagons : {Wagons(Wagon("<number>1</number>") + Wagon("<number>2</number>")), Wagons("")}) {
        TLetter two(wagons);
        EXPECT_EQ(two.Field("WAG_FORMAT_"), "0");
        EXPECT_EQ(two.Field("WAG_LN_PEL_"), "8");
        QString row1, row2;
        // The sections are listed in the order the text runs through them. Joining them checks the
        // sentence without fixing where each cut falls.
        for (const char* f : {"WAGON_NR_%1", "WAGON_WAR%1", "WAGON_LAD%1", "WAGON_OSI%1", "WAGON_TAR%1", "WAGON_TC_%1"}) {
            row1 += two.Field(QString::fromLatin1(f).arg("01"));
            row2 += two.Field(QString::fromLatin1(f).arg("02"));
        }
        EXPECT_EQ(row1, "wg wykazu wagonowego");
        EXPECT_EQ(row2, "согласно приложению");
    }
}

TEST(ELPSMGSLetter, LoadedByCarrierOrConsignor)
{
    const QString wagons = Wagons(Wagon("<number>1</number>"));
    EXPECT_EQ(TLetter("<shipmentBaseInfo><loading>p</loading></shipmentBaseInfo>" + wagons).Field("ZALADOW_01_"),
              "przewoźnik/перевозчик");
    EXPECT_EQ(TLetter(wagons).Field("ZALADOW_01_"), "nadawca/отправитель");
}

TEST(ELPSMGSLetter, StatementsSealsAndGoods)
{
    // One statement covers several clean-ups: "[dane1]" takes the data, the remark in round
    // brackets goes, double spaces shrink to one and the space before the full stop is dropped.
    const QString statements =
        "<statements><consignorStatement><statementContent>Towar  przez [dane1] (wg przepisów) .</statementContent>"
        "<data>nadawcę</data><statementContentRU>Груз</statementContentRU></consignorStatement></statements>";
    // The seal counts are 2, 3 and "X". The letter adds them up over all wagons, and a count that
    // is no number adds nothing, hence 5.
    const QString wagons = Wagons(
        Wagon("<number>1</number><seal><number>2</number><signs>A</signs></seal><seal><number>3</number><signs>B</signs></seal>"
              "<cargo><commodity><NHM>3102301000</NHM><NHMName>Saletra</NHMName><NHMNameRU>Селитра</NHMNameRU></commodity>"
              "<package><amount>5</amount><cargoKind>BG</cargoKind></package><massDeclareByConsignor>100</massDeclareByConsignor>"
              "<number>5</number><weightingMethod>02</weightingMethod><scaleType>wagowa</scaleType><scaleTypeRU>ваг</scaleTypeRU>"
              "</cargo>") +
        Wagon("<number>2</number><seal><number>X</number><signs>C</signs></seal>"
              "<cargo><commodity><NHMName>Bez kodu</NHMName></commodity><massDeclareByConsignor>7</massDeclareByConsignor></cargo>"));
    TLetter l(statements + wagons);
    EXPECT_EQ(l.Field("OSWIADCZ_01"), "Towar przez nadawcę./Груз");
    EXPECT_EQ(l.Field("OSWIADCZ_02"), "Założono plomb szt. 5");
    // The ten-digit code 3102301000 is printed with its first eight digits, after both names.
    EXPECT_EQ(l.Field("TOWAR_01___"), "Saletra/Селитра NHM/ГНГ 31023010");
    EXPECT_EQ(l.Field("TOWAR_02___"), "Bez kodu") << "an empty code adds nothing";
    EXPECT_EQ(l.Field("TOW_MASA_01"), "100");
    EXPECT_EQ(l.Field("TOW_ILSZT01"), "5");
    EXPECT_EQ(l.Field("TOW_MASA_02"), "7");
    EXPECT_EQ(l.Field("TOW_OPAK_01"), "Worek/Мешок");
    // The full text is "Na wadze  100%s: wagowa/На весах: ваг". This field holds just the first
    // line of it, which ends at a word.
    EXPECT_EQ(l.Field("SPUSTMASY01"), "Na wadze  100%s: wagowa/На");
    // seals without statements write no seals line
    TLetter quiet(wagons);
    EXPECT_FALSE(quiet.Has("OSWIADCZ_01"));
}

TEST(ELPSMGSLetter, PaymentsComeInTheirOrderAndEqualOrdersKeepTheNotes)
{
    auto item = [](const char* AOrder, const char* ACarrier) {
        return QStringLiteral("<agreement><order>%1</order><anotherCarrier>%2</anotherCarrier></agreement>").arg(AOrder, ACarrier);
    };
    // The notes are out of order, with one empty and two equal orders. An empty order goes last,
    // and the sort must be stable or C2 and C2b could change places.
    TLetter l("<PaymentsAndFreighters>" + item("2", "C2") + item("", "CX") + item("1", "C1") + item("2", "C2b") +
              "</PaymentsAndFreighters>");
    EXPECT_EQ(l.Field("OPL_PRZ_01_"), "C1.");
    EXPECT_EQ(l.Field("OPL_PRZ_02_"), "C2.");
    EXPECT_EQ(l.Field("OPL_PRZ_03_"), "C2b.");
    EXPECT_EQ(l.Field("OPL_PRZ_04_"), "CX.");
}

TEST(ELPSMGSLetter, CarriersBeyondTheTableGoToTheSupplementarySheet)
{
    // Seven carriers in all, the first given by code and the others by name. Each takes two rows,
    // so carrier n is written at row 2n-1: C5 is the sixth and stands at 11, and C6 would need row
    // 13.
    QString items = "<agreement><agreementFreighter>2151</agreementFreighter></agreement>";
    for (int i = 1; i <= 6; ++i)
        items += QStringLiteral("<agreement><anotherCarrier>C%1</anotherCarrier></agreement>").arg(i);
    TLetter l("<PaymentsAndFreighters>" + items + "</PaymentsAndFreighters>");
    EXPECT_EQ(l.Field("PWZ_PRZEW01"), "PKPC/ПКП КАРГО 2151");
    EXPECT_FALSE(l.Has("PWZ_PRZEW02"));
    EXPECT_EQ(l.Field("PWZ_PRZEW03"), "C1") << "a code the dictionary does not know";
    EXPECT_EQ(l.Field("PWZ_PRZEW11"), "C5");
    EXPECT_FALSE(l.Has("PWZ_PRZEW13"));
    // Only the carrier that did not fit is listed, under a heading that names box 22.
    EXPECT_EQ(l.sheet->GetArkuszDodatkowy()->GetText(), "Rubryka nr 22/Feld nr 22: \r\nC6\r\n");
}

TEST(ELPSMGSLetter, RouteStationsAndTheDestination)
{
    // The station name sits in an XML comment, so the converter depends on comments surviving the
    // load. The route gives no entry code, which leaves the dictionary to find it from the exit
    // code.
    TLetter l("<shipmentBaseInfo><destinationStation><administration>21</administration><stationCode>140107</stationCode>"
              "<!--#StationName:Mińsk--></destinationStation></shipmentBaseInfo>"
              "<route><borderStations><codeOut>045909</codeOut><administrationOut>51</administrationOut></borderStations></route>");
    EXPECT_EQ(l.Field("PWZ_KODST02"), "51 045909");
    EXPECT_EQ(l.Field("PWZ_KODST03"), "21 130027") << "the destination's administration and the dictionary's entry";
    // The border point has just one name for the station, so the second half is its
    // transliteration.
    EXPECT_EQ(l.Field("PWZ_ODCIN02"), "Małaszewicze/" + CreateRussianTextConversion()->Execute("Małaszewicze"));
    EXPECT_EQ(l.Field("PWZ_KODST04"), "21 140107");
    // The administration and the station code are joined without the space that PWZ_KODST04 has.
    EXPECT_EQ(l.Field("STAC_PRZ_NR"), "21140107");
    EXPECT_EQ(l.Field("STAC_PRZ_01"), "BC Mińsk / БЧ " + CreateRussianTextConversion()->Execute("Mińsk"));
    EXPECT_TRUE(l.Field("STAC_GRN_01").startsWith("Małaszewicze/")) << l.Field("STAC_GRN_01").toStdString();
    // Here a result that starts with "!" counts as a failure of the check.
    EXPECT_FALSE(XmlLint(l.xml, {QStringLiteral("--noout")}).startsWith('!'));
}

TEST(ELPSMGSAnnex, RowsMassesAndAxles)
{
    // The first wagon has pieces but no cargo mass, zero tare and zero axles; the second has no
    // cargo. Together they separate a zero that is printed from a field that is left out.
    TAnnex a(Wagons(Wagon("<number>1</number><mass>0</mass><axis>0</axis><cargo><package><amount>12</amount>"
                          "<cargoKind>BG</cargoKind></package></cargo>") +
                    Wagon("<number>2</number><mass>21500</mass><axis>4</axis><maxWeight>68</maxWeight><tankTypeRU>Ц</tankTypeRU>")));
    EXPECT_EQ(a.Field("WAG_FORMAT_"), "1");
    EXPECT_EQ(a.Field("WAGON_NR_01"), "1");
    EXPECT_EQ(a.Field("WAGON_NR_02"), "2");
    EXPECT_FALSE(a.Has("WAGON_TAR01"));
    EXPECT_EQ(a.Field("WAGON_OSI01"), "   0");
    EXPECT_EQ(a.Field("WAGON_LAD01"), "      ");
    EXPECT_EQ(a.Field("TOW_ILSZT01"), "      12");
    // Once a wagon has pieces, its missing mass is printed as 0 in eight places.
    EXPECT_EQ(a.Field("TOW_MASA_01"), "       0");
    EXPECT_EQ(a.Field("WAGON_TAR02"), "   21500");
    EXPECT_EQ(a.Field("WAGON_TC_02"), "Ц");
    EXPECT_FALSE(a.Has("TOW_ILSZT02")) << "neither pieces nor mass";
    EXPECT_TRUE(a.conv->GetWarnings().isEmpty());
}

TEST(ELPSMGSAnnex, SealsByFeatureStayInTheirWagon)
{
    TAnnex a(Wagons(Wagon("<number>1</number>"
                          "<seal><signs>S1</signs><signsRU>S1</signsRU><propertyFeature>2</propertyFeature></seal>"
                          "<seal><signs>A</signs><propertyFeature>1</propertyFeature></seal>"
                          "<seal><signs>S2</signs><propertyFeature>2</propertyFeature></seal>"
                          "<seal><signs>" + QString("Z").repeated(60) + "</signs><propertyFeature>9</propertyFeature></seal>") +
                    Wagon("<number>2</number>")));
    // Marks are grouped by feature in order of first appearance, so S2 joins S1 although A comes
    // between them. Feature 9 is not in the dictionary, so its marks stand without a description.
    const QString text = "S1/S1,S2 celne/таможенные;A nadawcy/отправителя;" + QString("Z").repeated(60);
    // The text has 108 characters and is cut every 23, even inside a word. The first two pieces
    // are checked here.
    EXPECT_EQ(a.Field("PMB_01_CE01"), text.left(23));
    EXPECT_EQ(a.Field("PMB_02_CE01"), text.mid(23, 23));
    EXPECT_FALSE(a.Has("PMB_01_CE02")) << "the marks are cut within their wagon";
    EXPECT_FALSE(a.Has("PMB_02_CE02"));
}

TEST(ELPSMGSAnnex, OwnersAndDescriptions)
{
    const QString cargo = "<cargo><commodity><NHM>3102301000</NHM><NHMName>Saletra</NHMName><NHMNameRU>Селитра</NHMNameRU>"
                          "<descriptionNhmSmgs>" + QString("opis ").repeated(40) + "</descriptionNhmSmgs></commodity></cargo>";
    TAnnex a(Wagons(Wagon("<number>1</number><ownerName>100</ownerName>" + cargo) +
                    Wagon("<number>2</number><ownerName>PKP</ownerName><ownerAdministration>21</ownerAdministration>") +
                    Wagon("<number>3</number><ownerName>7</ownerName>")));
    const QString owner = "Przewoźnik/" + CreateRussianTextConversion()->Execute("Przewoźnik");
    // In the annex the goods code comes before the names, unlike the letter. Only the start is
    // compared because the 200-character description runs past the row.
    EXPECT_TRUE(a.Field("WAGON_OPI01").startsWith(owner + " NHM/ГНГ 31023010; Saletra/Селитра; opis"))
        << a.Field("WAGON_OPI01").toStdString();
    EXPECT_TRUE(a.Has("WAGON_OPIS_DOD01")) << "a description longer than the row continues";
    // an owner that is no number names no one and fails nothing
    EXPECT_EQ(a.Field("WAGON_OPI02"), " BC/БЧ");
    EXPECT_FALSE(a.Has("WAGON_OPI03")) << "an unknown owner, no goods";
    EXPECT_EQ(a.Field("WAGON_NR_03"), "3");
}

TEST(ELPSMGSAnnex, WagonsBeyondTheAnnexAreNamedInAWarning)
{
    QString wagons;
    // Two wagons more than the 99 rows, so that one warning is seen to cover all the surplus.
    for (int w = 1; w <= 101; ++w)
        wagons += Wagon(QStringLiteral("<number>%1</number>").arg(w));
    TAnnex a(Wagons(wagons));
    EXPECT_EQ(a.Field("WAGON_NR_99"), "99");
    EXPECT_FALSE(a.Has("WAGON_NR_100"));
    // ASSERT stops the test here, because first() on an empty list is not allowed.
    ASSERT_EQ(a.conv->GetWarnings().size(), 1);
    EXPECT_EQ(a.conv->GetWarnings().first(), TELPConverterWarning::Create(kSMGSAnnexTooManyWagons.arg(101).arg(99), 0));
}
