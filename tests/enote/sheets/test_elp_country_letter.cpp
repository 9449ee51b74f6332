// The domestic shipment as the LP letter: the enclosure decision, the boxes
// and their overflow.

#include "ElpRun.h"
#include "enote/sheets/uELPConverterCountryLetter.h"
#include "XmlCheck.h"
#include <gtest/gtest.h>

namespace {

// Turns shipment XML into the LP letter and checks when a separate enclosure is needed, how values
// are cut, padded and spread over fixed-width boxes, and where text goes that has no room. Doc and
// Shipment prepare a parsed shipment for tests that call a function or the reader directly, while
// TLetter runs a whole conversion and gives access to the sheet, its XML and the warnings. Most
// expectations are on raw field names, whose trailing digit or number is the line on the form. An
// absent field counts as a result of its own, different from an empty one.
IPtr<XmlDom::IXMLDocument> Doc(const QString& AInner)
{
    IPtr<XmlDom::IXMLDocument> doc;
    NoteShipment(AInner, doc);
    return doc;
}
TELPCountryShipment Shipment(const IPtr<XmlDom::IXMLDocument>& ADoc) { return ELPCountry::GetCountryShipment(ADoc); }

QString Wagon(const QString& AInner) { return QStringLiteral("<wagon>%1</wagon>").arg(AInner); }
// The unit number has 11 characters on purpose: with the kind before it, it is too long for a
// wagon number box. The unit's own six-digit code differs from the eight-digit code of its cargo,
// so a test can tell which of them was printed.
QString Unit(int ACargo)
{
    QString cargo;
    for (int i = 0; i < ACargo; ++i)
        cargo += QStringLiteral("<cargo><commodity><NHM>99210000</NHM><NHMName>Kontener</NHMName></commodity>"
                                "<massDeclaredByConsignor>1200</massDeclaredByConsignor></cargo>");
    return QStringLiteral("<uti><kind>K</kind><number>ABCU1234567</number><code>992100</code><mass>3800</mass>%1</uti>")
        .arg(cargo);
}
QString Base(const QString& AType) { return QStringLiteral("<shipmentBaseInfo><type>%1</type></shipmentBaseInfo>").arg(AType); }

using TLetter = TConverterRun<TELPConverterCountryLetter, TShtBindingDocumentFolderLP>;

} // namespace

TEST(ELPCountryLetter, EnclosureDecision)
{
    // The table shows the rule: more than one wagon needs an enclosure even if the wagons are
    // empty, while a single wagon needs one only in a UTI shipment, with two units or with two
    // cargo in its unit. The same two cargo in a WAG shipment stay on the letter.
    struct Case {
        const char* name;
        QString inner;
        bool enclosure;
    } cases[] = {
        {"no wagons", Base("UTI"), false},
        {"one wagon", Base("UTI") + "<wagons>" + Wagon("<number>1</number>") + "</wagons>", false},
        {"one unit with one cargo", Base("UTI") + "<wagons>" + Wagon(Unit(1)) + "</wagons>", false},
        {"one unit with two cargo", Base("UTI") + "<wagons>" + Wagon(Unit(2)) + "</wagons>", true},
        {"two cargo, not a UTI shipment", Base("WAG") + "<wagons>" + Wagon(Unit(2)) + "</wagons>", false},
        {"two units", Base("UTI") + "<wagons>" + Wagon(Unit(1) + Unit(1)) + "</wagons>", true},
        {"two wagons", Base("WAG") + "<wagons>" + Wagon("") + Wagon("") + "</wagons>", true},
    };
    for (const Case& c : cases) {
        auto doc = Doc(c.inner);
        EXPECT_EQ(ELPCountryHasEnclosure(Shipment(doc)), c.enclosure) << c.name;
    }
}

TEST(ELPCountryLetter, OneWagonWithOneUnitIsWrittenOnTheLetter)
{
    TLetter l(Base("UTI") + "<wagons>" +
              Wagon("<number>315112345678</number><mass>21500</mass><axis>4</axis><maxWeight>9</maxWeight>" + Unit(1)) +
              "</wagons>");
    // The unit line and the three full lines add up to the four lines of the form.
    EXPECT_EQ(l.Field("LIN_KONTEN_"), "1");
    EXPECT_EQ(l.Field("LIN_PELNY__"), "3");
    EXPECT_EQ(l.Field("NUM_WAGONU1"), "315112345678");
    // The box holds 12 characters, "K " and the first ten of the unit number. The eleventh, "7",
    // moves on to the mass box.
    EXPECT_EQ(l.Field("NUM_WAGONU2"), "K ABCU123456");
    EXPECT_EQ(l.Field("MASA_WLASN1"), "21500");
    EXPECT_EQ(l.Field("LICZBA_OSI1"), " 4");
    // The limit is given in tenths with three digits: 9 becomes 90 and then "090".
    EXPECT_EQ(l.Field("GRANICA_OB1"), "090");
    // the unit's 11th number character, mass and code spread over line 2
    EXPECT_EQ(l.Field("MASA_WLASN2"), "738009");
    // The leftover "7", the mass "3800" and the code "992100" form one string, 73800992100, which
    // is cut into 6, 3 and 2 characters: "738009", "921" and "00".
    EXPECT_EQ(l.Field("GRANICA_OB2"), "921");
    EXPECT_EQ(l.Field("LICZBA_OSI2"), "00");
    // The code is printed here a second time, unbroken, and it is the unit's code and not the
    // 99210000 of its cargo.
    EXPECT_EQ(l.Field("POZYCJA_TA2"), "992100");
    EXPECT_EQ(l.Field("MASA_NADAW2"), "1200");
    EXPECT_EQ(l.Field("NAZWA_TOWA2"), "Kontener");
    EXPECT_EQ(l.Field("WAGON_NADAN"), "01");
    EXPECT_EQ(l.Field("KOD_BDO____"), "000000758");
    EXPECT_EQ(l.sheet->GetArkuszUzupelniajacy()->GetText(), QString());
    EXPECT_EQ(XPathOf(l.xml, QStringLiteral("string(/Skoroszyt/@Id)")), QStringLiteral("LP"));
}

TEST(ELPCountryLetter, EnclosureShipmentOnlyRefersToTheEnclosure)
{
    // Both reasons for an enclosure are tried, one unit with two cargo and two wagons, and both
    // must give the same letter.
    for (const QString& inner : {Base("UTI") + "<wagons>" + Wagon(Unit(2)) + "</wagons>",
                                 Base("WAG") + "<wagons>" + Wagon("<number>1</number>") + Wagon("") + "</wagons>"}) {
        TLetter l(inner);
        // The reference is split over the first two wagon number boxes. All four lines count as
        // full ones, and no commodity code is written, because the details belong on the
        // enclosure.
        EXPECT_EQ(l.Field("NUM_WAGONU1"), "Wg");
        EXPECT_EQ(l.Field("NUM_WAGONU2"), "załącznika");
        EXPECT_EQ(l.Field("LIN_PELNY__"), "4");
        EXPECT_FALSE(l.Has("POZYCJA_TA1"));
    }
}

TEST(ELPCountryLetter, NoWagonsLeavesTheWagonBoxesEmpty)
{
    TLetter l(Base("WAG"));
    // These fields must not exist at all; an empty value would fail the check as well.
    for (const char* f : {"NUM_WAGONU1", "WAGON_NADAN", "SPRAW______", "MASA_NADAW1", "LIN_PELNY__"})
        EXPECT_FALSE(l.Has(QString::fromLatin1(f))) << f;
    // This code is printed even without wagons, so it does not depend on the cargo.
    EXPECT_EQ(l.Field("KOD_BDO____"), "000000758");
}

TEST(ELPCountryLetter, LoadLimitInTenthsOfATonne)
{
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"22,5", "225"}, {"22.5", "225"}, {"22", "220"}, {"9", "090"}, {"", "000"}};
    for (const Case& c : cases)
        EXPECT_EQ(ELPLoadLimitText(QString::fromUtf8(c.in), 3), QString::fromUtf8(c.out)) << c.in;
}

TEST(ELPCountryLetter, PayingBox)
{
    const QString payer = "<payer><identifier><identifier>1234567890</identifier></identifier></payer>";
    struct Case {
        QString paying;
        // Lists the complete set of paying fields expected, so a field that is filled without
        // being named here makes the comparison fail too.
        QMap<QString, QString> fields;
    } cases[] = {
        {"<code>31</code><agreementNumber>A/7</agreementNumber>" + payer,
         {{"PLATNIK__PL", "1234567890/A/7"}, {"ZN_3_______", "0"}}},
        {"<code>31</code><agreementNumber>A/7</agreementNumber>", {{"PLATNIK__PL", "/A/7"}, {"ZN_3_______", "0"}}},
        {"<code>31</code>" + payer, {{"PLATNIK__PL", "1234567890"}, {"ZN_3_______", "0"}}},
        {"<code>11</code><agreementNumber>U1</agreementNumber>", {{"UMOWA______", "U1"}, {"ZN_1_______", "0"}}},
        {"<code>13</code><agreementNumber>U1</agreementNumber>" + payer,
         {{"UMOWA______", "U1"}, {"ZN_1_______", "1"}, {"PLATNIK__PL", "1234567890"}}},
        {"<code>22</code><agreementNumber>U2</agreementNumber>", {{"ODBIORCA_PL", "U2"}, {"ZN_2_______", "0"}}},
        {"<code>23</code><agreementNumber>U2</agreementNumber>",
         {{"ODBIORCA_PL", "U2"}, {"ZN_2_______", "1"}}},
        {"<code>x</code><agreementNumber>U2</agreementNumber>", {}},
    };
    for (const Case& c : cases) {
        TLetter l("<paying>" + c.paying + "</paying>");
        QMap<QString, QString> got;
        // Copies only fields that exist, so that the map comparison checks presence and value
        // together.
        for (const char* f : {"UMOWA______", "ZN_1_______", "ZN_2_______", "ODBIORCA_PL", "PLATNIK__PL", "ZN_3_______"})
            if (l.Has(QString::fromLatin1(f)))
                got.insert(QString::fromLatin1(f), l.Field(QString::fromLatin1(f)));
        EXPECT_EQ(got, c.fields) << c.paying.toStdString();
    }
}

TEST(ELPCountryLetter, StatementsTakeTheirDataAndTheSealCount)
{
    // The placeholder's digit is a position counted from 1 in the data list, and its letter case
    // does not matter. Double spaces shrink to one, and the remark in round brackets at the end is
    // dropped.
    EXPECT_EQ(ELPStatementText("Masa  [dane1]  kg", {"20"}), "Masa 20 kg");
    EXPECT_EQ(ELPStatementText("[DANE2] i [Dane1] (uwaga)", {"a", "b"}), "b i a");
    TLetter l("<wagons>" + Wagon("<seal><number>2</number><signs>AB</signs></seal>"
                                 "<seal><number>x</number><signs>CD</signs></seal>") +
              "</wagons><statements><consignorStatement><statementContent>Masa  [dane1]  kg</statementContent>"
              "<data>20</data></consignorStatement></statements>");
    const QString box = l.sheet->GetOswiadczeniaNadawcy()->GetText();
    EXPECT_TRUE(box.contains("Masa 20 kg")) << box.toStdString();
    // This sentence is not among the statements in the XML; the converter adds it because the
    // wagon has seals.
    EXPECT_TRUE(box.contains("Założono plomb szt. 2")) << box.toStdString();
}

// The consignor's text beyond its six lines is cut with the suffix and its
// rest goes to the supplementary sheet under the consignor's box.
TEST(ELPCountryLetter, ConsignorOverflowReachesTheSupplementarySheet)
{
    QString info;
    // The pieces are numbered 0 to 11, so finding "informacja11" on the supplementary sheet proves
    // that the text was kept to its very end.
    for (int i = 0; i < 12; ++i)
        info += QStringLiteral("informacja%1 dodatkowa ").arg(i);
    TLetter l("<shipmentBaseInfo><consignor><name>Nadawca S.A.</name><identifier><identifier>123456785</identifier>"
              "</identifier><NIP>5250001009</NIP><information>" + info + "</information></consignor></shipmentBaseInfo>");
    EXPECT_TRUE(l.Field("NADAWCA____").startsWith("Nadawca S.A."));
    EXPECT_TRUE(l.Field("NADAWCA_6__").endsWith("patrz: arkusz uzupełniający")) << l.Field("NADAWCA_6__").toStdString();
    // The identifier goes to a box of its own, which the overflowing address does not affect.
    EXPECT_EQ(l.Field("REG_NADAW__"), "123456785");
    EXPECT_TRUE(l.sheet->GetArkuszUzupelniajacy()->GetText().startsWith("Rubryka nr 9: \r\n")) << l.sheet->GetArkuszUzupelniajacy()->GetText().toStdString();
    EXPECT_TRUE(l.sheet->GetArkuszUzupelniajacy()->GetText().contains("informacja11"));
}

TEST(ELPCountryLetter, CommodityNamesThatFitStandBesideTheirPositions)
{
    const QString longName = QStringLiteral("Węgiel kamienny ") + QString("bardzo długa nazwa ").repeated(4);
    TLetter l("<wagons>" +
              Wagon("<cargo><commodity><NHM>27011210</NHM><NHMName>" + longName + "</NHMName></commodity>"
                    "<massDeclareByConsignor>100</massDeclareByConsignor></cargo>"
                    "<cargo><commodity><NHM>27011290</NHM><NHMName>Koks</NHMName><rid_id>5</rid_id>"
                    "<RIDname>UN 3077 Koks</RIDname></commodity><massDeclareByConsignor>50</massDeclareByConsignor>"
                    "</cargo>") +
              "</wagons>");
    EXPECT_EQ(l.Field("POZYCJA_TA1"), "27011210");
    EXPECT_EQ(l.Field("POZYCJA_TA3"), "27011290");  // the first name takes two lines
    EXPECT_TRUE(l.Field("NAZWA_TOWA1").startsWith("Węgiel kamienny"));
    EXPECT_FALSE(l.Field("NAZWA_TOWA2").isEmpty());
    // For dangerous goods the RID name is printed in place of the commodity name "Koks".
    EXPECT_EQ(l.Field("NAZWA_TOWA3"), "UN 3077 Koks");
    // The first line carries the sum of both masses, 100 + 50.
    EXPECT_EQ(l.Field("MASA_NADAW1"), "150");
    EXPECT_EQ(l.Field("RID________"), "X");
    EXPECT_EQ(l.Field("SPRAW______"), "XXXX");
}

TEST(ELPCountryLetter, TooManyPackageNames)
{
    QString cargo;
    // Amount and kind share the same number, so a pair that got mixed up between rows would be
    // noticed.
    for (int i = 1; i <= 5; ++i)
        cargo += QStringLiteral("<cargo><package><amount>%1</amount><cargoKind>K%1</cargoKind></package></cargo>").arg(i);
    TLetter l("<wagons>" + Wagon(cargo) + "</wagons>");
    // The warning gives the number of entries kept, 4, and not the 5 in the shipment.
    EXPECT_EQ(l.Warnings(), QStringList{"18:Treść dla rubryki Opakowanie - nazwa przekracza dostępne miejsce. "
                                        "Wprowadzono 4 pierwszych pozycji."});
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(l.sheet->GetTowarOpakowanieLiczba()->GetItems(i), QString::number(i));
        EXPECT_EQ(l.sheet->GetTowarOpakowanieNazwa()->GetItems(i), QStringLiteral("K%1").arg(i));
    }
    int packageFields = 0;
    // Counts the stored fields by prefix. Four amounts and four names make 8, so a fifth package
    // written under some other number would be caught as well.
    for (const auto& [name, value] : l.sheet->GetSheetData()->Items())
        packageFields += name.startsWith("OPA");
    EXPECT_EQ(packageFields, 8);
}

TEST(ELPCountryLetter, LoadingAccessoriesMergeByCodeNumberNameAndMarking)
{
    // The accessory number is the one placeholder left open, so two copies differ in nothing else.
    // The mass has a fraction to show how it is shortened.
    const QString tp = "<technicalProtection><protectionCode>KL</protectionCode><number>%1</number>"
                       "<marking>M</marking><amount>2</amount><mass>10,255</mass><name>Kłonica</name>"
                       "</technicalProtection>";
    {
        TLetter l("<wagons>" + Wagon(tp.arg("N1") + tp.arg("N2")) + "</wagons>");
        EXPECT_EQ(l.Field("PRZ1_NUMER_"), "N1");
        // A different number alone keeps the accessories apart. The wagon list is different: there
        // such entries merge as long as both numbers fit in the column.
        EXPECT_EQ(l.Field("PRZ2_NUMER_"), "N2");
        EXPECT_EQ(l.Field("PRZ1_LICZBA"), "2");
        // The mass is printed without its fraction and is not multiplied by the amount of 2.
        EXPECT_EQ(l.Field("PRZ1_MASA__"), "10");
    }
    {
        TLetter l("<wagons>" + Wagon(tp.arg("N1") + tp.arg("N1")) + "</wagons>");
        EXPECT_EQ(l.Field("PRZ1_NUMER_"), "N1");
        EXPECT_EQ(l.Field("PRZ1_LICZBA"), "4");
        // Two masses of 10,255 make 20,51, and the box shows 20, not 21, so the result is not
        // rounded up.
        EXPECT_EQ(l.Field("PRZ1_MASA__"), "20");
        EXPECT_EQ(l.Field("PRZ1_NAZWA_"), "Kłonica");
        EXPECT_EQ(l.Field("PRZ1_SYMBOL"), "KL");
        EXPECT_EQ(l.Field("PRZ1_CECHA_"), "M");
        // After merging there is one accessory, and the second one's fields are not created.
        EXPECT_FALSE(l.Has("PRZ2_LICZBA"));
    }
}

TEST(ELPCountryLetter, ConsigneeLinesAndAttachments)
{
    TLetter l("<shipmentBaseInfo><consignee><name>Odbiorca</name><address><street>Polna 1</street>"
              "<postalCode> 00-001 </postalCode><city>Warszawa</city></address><NIP>1</NIP>"
              "<identifier><identifier> 9 </identifier></identifier></consignee></shipmentBaseInfo>"
              "<attachments><attachment><name>a.pdf</name></attachment></attachments>");
    // The rows arise from trimmed values: " 00-001 " joins the city with a single space, and " 9 "
    // loses its blanks. "NIP:" is followed directly by its value, while "REGON:" has a space.
    const QStringList rows = {"Odbiorca", "Polna 1", "00-001 Warszawa", "NIP:1", "REGON: 9"};
    QString expected;
    for (const QString& r : rows)
        expected += r.leftJustified(40, u' ');
    EXPECT_EQ(l.Field("ODBIORCA___"), expected);
    // ASSERT stops the test here, because the next line reads the first attachment. Attachments
    // are counted from 0, while the box items are counted from 1.
    ASSERT_EQ(l.sheet->Attachments()->Count(), 1);
    EXPECT_EQ(l.sheet->Attachments()->GetItems(0)->GetFileName(), "a.pdf");
}

TEST(ELPCountryLetter, ReaderFillsTheCallersSheetOnly)
{
    IPtr<IShtBindingDocumentSectionUtils> utils(new TShtBindingDocumentSectionStdUtils());
    IPtr<IRvSupplementarySheetData> collector(
        new TRvSupplementarySheetData(kELPCountryRubricTemplate, kSupplementarySheetLineLen));
    // The converter is given a folder of its own so that the test can prove the reader leaves it
    // alone.
    IPtr<IShtBindingDocumentFolderBase<IShtBindingDocumentSheetLP>> own(new TShtBindingDocumentFolderLP());
    IPtr<IELPConverterCountry> conv(new TELPConverterCountryLetter(utils, collector, own));
    IPtr<IELPConverterCountryReader> reader;
    // The next steps call through reader, so the test must end here if the interface is missing.
    ASSERT_TRUE(Supports(conv, &reader));
    IPtr<IELPConverterCountryEnclosureWagonReader> other;
    // The letter must not pass for the wagon enclosure's reader, or code that picks a converter by
    // interface would take the wrong one.
    EXPECT_FALSE(Supports(conv, &other));

    TShtBindingDocumentFolderLP callers;
    auto doc = Doc("<wagons>" + Wagon("<number>315112345678</number>") + "</wagons>");
    reader->ReadData(Shipment(doc), callers.NewSheet());
    EXPECT_EQ(callers.GetSheet()->GetWagonNr()->GetItems(1), "315112345678");
    // The caller's sheet has the wagon number, while the converter's own folder has not gained a
    // sheet.
    EXPECT_EQ(own->GetCount(), 0);
}

// The letter prints the dispatch box's first field under "kod stacji" and
// its second as the name: the code once stood nowhere and the name in the
// code's place.
TEST(ELPCountryLetter, TheDispatchStationShowsItsCodeAndItsName)
{
    // The cases cover a full station, one without an administration, a long name and a station
    // without a code. The long name is laid out in rows of 13 characters within one field:
    // "Zabrze" is followed by 7 blanks and "Makoszowy" by 4, so words do not break across rows.
    struct Case {
        const char* station;
        const char* code;
        const char* name;
    } cases[] = {
        {"<administration>51</administration><stationCode>123456</stationCode><stationName>Łęczna</stationName>",
         "51 123456", "Łęczna"},
        {"<stationCode>123456</stationCode><stationName>Łęczna</stationName>", "123456", "Łęczna"},
        {"<administration>51</administration><stationCode>654321</stationCode>"
         "<stationName>Zabrze Makoszowy Kopalnia</stationName>",
         "51 654321", "Zabrze       Makoszowy    Kopalnia"},
        {"<stationName>Łęczna</stationName>", "", "Łęczna"},
    };
    for (const Case& c : cases) {
        // Adds the station's XML to a failure message, since the checks below are the same for
        // every case.
        SCOPED_TRACE(c.station);
        TLetter l(QStringLiteral("<shipmentBaseInfo><dispatchStation>%1</dispatchStation></shipmentBaseInfo>")
                      .arg(QString::fromUtf8(c.station)));
        // Trimming ignores the padding of the box. With no code in the XML the result must be
        // empty, so the name may not slip into the code's field.
        EXPECT_EQ(l.Field("STACJA_N_01").trimmed(), QString::fromUtf8(c.code));
        EXPECT_EQ(l.Field("STACJA_NADA").trimmed(), QString::fromUtf8(c.name).trimmed());
    }
}
