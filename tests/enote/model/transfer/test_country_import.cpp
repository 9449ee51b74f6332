// A carrier document read into a new domestic note: the text forms, wagons
// with their cargo or UTIs, the default commodity, names from the finders,
// statements back to templates, attachments, and the reader.

#include "TransferTestSupport.h"

using namespace transfertest;

namespace {

using Import = TransferTest;

// Carrier XML is put together from text fragments, imported, and the resulting note checked field
// by field. Info and Wagons wrap a fragment in its parent element, and the tests join the results
// as siblings before passing them to Imported. The fragment goes in unescaped, so it must already
// be well-formed XML. Options and the finder dictionaries belong to the fixture and have to be set
// before the import that should use them.
QString Info(const QString& inner) { return QStringLiteral("<shipmentBaseInfo>%1</shipmentBaseInfo>").arg(inner); }
QString Wagons(const QString& inner) { return QStringLiteral("<wagons>%1</wagons>").arg(inner); }

// Flags and numbers with an unexpected form read as false or 0 instead of raising an error. Group
// is true for "True" but not for "true" or " True", and the type must be exactly "UTI". The
// numbers take a decimal comma: "22,5" gives 22.5 while "22.5" gives 0. Blanks around a number are
// ignored, so " -3,25 " gives -3.25, an exponent works ("1e2" is 100), and a lone comma gives 0.
TEST_F(Import, TextFormsOfFlagsAndNumbers)
{
    const struct {
        const char* xml;
        bool group, uti, tare, protective;
        double maxWeight, loadLength;
    } cases[] = {
        {"<group>True</group><type>UTI</type>|<tareByClient>t</tareByClient><protective>T</protective>"
         "<maxWeight>22,5</maxWeight><loadLength>07,13</loadLength>",
         true, true, true, true, 22.5, 7.13},
        {"<group>true</group><type>uti</type>|<tareByClient>TAK</tareByClient><maxWeight>22.5</maxWeight>"
         "<loadLength>1e2</loadLength>",
         false, false, false, false, 0, 100},
        {"<group> True</group>|<maxWeight> -3,25 </maxWeight><loadLength>,</loadLength>", false, false, false, false,
         -3.25, 0},
    };
    for (const auto& c : cases) {
        // The part before the bar goes into shipmentBaseInfo and the part after it into a single
        // wagon, so a row needs exactly one bar.
        const QStringList parts = QString::fromUtf8(c.xml).split(u'|');
        auto note = Imported(Info(parts[0]) + Wagons(QStringLiteral("<wagon>%1</wagon>").arg(parts[1])));
        ASSERT_TRUE(note) << c.xml;
        EXPECT_EQ(note->ShipmentInfo()->Group(), c.group) << c.xml;
        EXPECT_EQ(note->ShipmentInfo()->ShipmentUTI(), c.uti) << c.xml;
        TELPCountryWagon* w = note->WagonsList().First();
        EXPECT_EQ(w->TareByClient(), c.tare) << c.xml;
        EXPECT_EQ(w->Protective(), c.protective) << c.xml;
        EXPECT_EQ(w->MaxWeight(), c.maxWeight) << c.xml;
        EXPECT_EQ(w->LoadLength(), c.loadLength) << c.xml;
    }
}

// Unlike maxWeight and loadLength, the integer fields mass, axis and copies refuse bad text with
// an EConvertError that quotes it. An element that is present but empty is refused too, as the
// axis row shows.
TEST_F(Import, AWagonMassOrAxisThatIsNoIntegerStopsTheImport)
{
    const struct {
        const char* xml;
        const char* message;
    } cases[] = {
        {"<wagons><wagon><mass>4.5</mass></wagon></wagons>", "'4.5' nie jest prawidłową wartością typu liczbowego"},
        {"<wagons><wagon><axis></axis></wagon></wagons>", "'' nie jest prawidłową wartością typu liczbowego"},
        {"<statements><attachment><copies>dwa</copies></attachment></statements>",
         "'dwa' nie jest prawidłową wartością typu liczbowego"},
    };
    for (const auto& c : cases) {
        TELPDocumentData* data = nullptr;
        try {
            ImportProcess()->Execute(Doc(QString::fromUtf8(c.xml)), data);
            // Reached only when Execute returns without throwing, which would otherwise let the
            // row pass unnoticed.
            ADD_FAILURE() << c.xml;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.message));
        }
        // The output pointer must still be null after the exception, so a caller has no
        // half-filled note to deal with.
        EXPECT_EQ(data, nullptr);
    }
}

// Neither the root name nor the content is checked by the import itself: an unrelated document
// yields a note with no wagons, not a failure. Telling carrier notes from other XML therefore has
// to happen before this step.
TEST_F(Import, AnyDocumentBindsAndWagonsKeepTheirOrder)
{
    TELPDocumentData* data = nullptr;
    auto doc = XmlDom::NewXMLDocument();
    doc->LoadFromBytes("<faktura><pozycja/></faktura>");
    ASSERT_TRUE(ImportProcess()->Execute(doc, data));
    // The caller owns what Execute returns. The unique_ptr deletes it, and the cast pointer below
    // is just a typed view of the same object.
    std::unique_ptr<TELPDocumentData> almostEmpty(data);
    auto* note = dynamic_cast<TELPCountryData*>(data);
    ASSERT_TRUE(note);
    EXPECT_EQ(note->WagonsList().Count(), 0);
    EXPECT_EQ(note->Paying()->Code(), 0);  // an absent code reads 0

    // The order ids are given out while reading and start at 1, so they match the position in the
    // document and not the list index.
    auto three = Imported(Wagons(QStringLiteral("<wagon><number>1</number></wagon><wagon><number>2</number></wagon>"
                                                 "<wagon><number>3</number></wagon>")));
    QStringList numbers;
    QList<int> orders;
    for (TELPCountryWagon* w : three->WagonsList()) {
        numbers << w->Number();
        orders << w->OrderId();
    }
    EXPECT_EQ(numbers, (QStringList{"1", "2", "3"}));
    EXPECT_EQ(orders, (QList<int>{1, 2, 3}));
}

// Two wagons of a UTI shipment show which cargo is read: the UTIs win where a wagon has them, and
// a wagon without a UTI falls back to its own cargo. The same data also covers the clean-up of
// codes, names and packages.
TEST_F(Import, FillerPackagesVanishAndUTIShipmentsReadUTIsOrCargo)
{
    // None of the four packages has a usable amount: three say 0, one of them with a cargoKind,
    // and the fourth says "x". A cargoKind alone does not keep a package.
    const QString cargo = QStringLiteral(
        "<cargo><commodity><NHM>7208100000</NHM><NHMName>Bla\tcha</NHMName></commodity>"
        "<package><amount>0</amount></package><package><amount>0</amount><cargoKind>PK</cargoKind></package>"
        "<package><amount>x</amount></package><package><amount>0</amount></package>"
        "<massDeclareByConsignor>40000</massDeclareByConsignor></cargo>");
    // The mass element is spelled massDeclaredByConsignor inside a UTI and massDeclareByConsignor
    // in a wagon's own cargo. Both end up in MassDeclareByConsignor of the commodity.
    const QString uti = QStringLiteral(
        "<uti><kind>1</kind><number>ABCU1</number><code>22G1000000</code><mass>2200</mass>"
        "<cargo><commodity><NHM>27011200</NHM></commodity><massDeclaredByConsignor>5</massDeclaredByConsignor></cargo>"
        "<seal><number>2</number><signs>PL 1</signs></seal></uti>");
    // The goods are checked where they were read, so no commodity may be lifted from the wagons to
    // the note here.
    Options.ImportCommodityDefault = idcNone;
    // %2 occurs twice, which puts the same cargo beside a UTI in the first wagon and alone in the
    // second.
    auto note = Imported(Info(QStringLiteral("<type>UTI</type>")) +
                         Wagons(QStringLiteral("<wagon>%1%2</wagon><wagon>%2</wagon>").arg(uti, cargo)));
    TELPCountryWagon* both = note->WagonsList()[0];
    TELPCountryWagon* own = note->WagonsList()[1];
    EXPECT_EQ(both->CommodityDetailsCount(), 0);  // the cargo beside UTIs is ignored
    ASSERT_EQ(both->UTIs().size(), 1);
    TELPCountryWagonUTI* u = both->UTIs()[0];
    // Codes are cut to eight characters: the ten of "22G1000000" become "22G10000". The NHM below
    // loses its last two digits in the same way.
    EXPECT_EQ(u->Code(), QStringLiteral("22G10000"));
    EXPECT_EQ(u->Mass(), 2200);
    ASSERT_EQ(u->Commodities().size(), 1);
    EXPECT_EQ(u->Commodities()[0]->MassDeclareByConsignor(), 5);
    EXPECT_EQ(u->Seals().size(), 1);
    EXPECT_EQ(both->UTIValue(), 1);

    // The wagon decides, not the shipment type: with no uti element its UTIValue is 0 although the
    // shipment is of type UTI.
    EXPECT_EQ(own->UTIValue(), 0);
    EXPECT_FALSE(own->UTICommodity());
    ASSERT_EQ(own->Commodity().size(), 1);
    TELPCountryWagonCommodity* c = own->Commodity()[0];
    EXPECT_EQ(c->NHM(), QStringLiteral("72081000"));
    // The tab inside the name is removed and not turned into a blank, so the two halves join.
    EXPECT_EQ(c->NHMName(), QStringLiteral("Blacha"));
    EXPECT_EQ(c->PackagesCount(), 0);
    EXPECT_EQ(c->MassDeclareByConsignor(), 40000);
}

// Three wagons of a wagon shipment; two carry the same goods.
QString ThreeWagons(bool thirdWithoutCargo)
{
    // The zero-amount package vanishes on import. That matters because goods with packages are
    // never taken as the default commodity.
    const auto wagon = [](const char* nhm, int mass) {
        return QStringLiteral("<wagon><cargo><commodity><NHM>%1</NHM><NHMName>Towar</NHMName></commodity>"
                              "<package><amount>0</amount></package><massDeclareByConsignor>%2</massDeclareByConsignor>"
                              "</cargo></wagon>")
            .arg(QLatin1String(nhm))
            .arg(mass);
    };
    // The goods are 27011200, 72081000 and 27011200 again. Without the third cargo no code is left
    // on two wagons.
    return Wagons(wagon("27011200", 1000) + wagon("72081000", 1000) +
                  (thirdWithoutCargo ? QStringLiteral("<wagon/>") : wagon("27011200", 1000)));
}

// Detailed mode lifts goods shared by at least two wagons, here the first and third, and leaves
// the second wagon its own. Simple mode wants the same goods on every wagon, so the same input
// lifts nothing.
TEST_F(Import, TheDefaultCommodityIsLiftedFromTheWagonsThatShareIt)
{
    Options.ImportCommodityDefault = idcDetailed;
    auto detailed = Imported(ThreeWagons(false));
    EXPECT_EQ(detailed->Commodity()->NHM(), QStringLiteral("27011200"));
    QList<int> counts;
    for (TELPCountryWagon* w : detailed->WagonsList())
        counts << w->CommodityDetailsCount();
    EXPECT_EQ(counts, (QList<int>{0, 1, 0}));
    // The mass is not lifted with the goods: it stays with the wagon, which now has no commodity
    // of its own.
    EXPECT_EQ(detailed->WagonsList()[0]->MassDeclareByConsignor(), 1000);
    // written back as the one default cargo, read back the same
    EXPECT_EQ(Sum(RoundTrip(detailed.get()).get()), Sum(detailed.get()));

    Options.ImportCommodityDefault = idcSimple;
    auto simple = Imported(ThreeWagons(false));
    EXPECT_TRUE(simple->Commodity()->NHM().isEmpty());
    for (TELPCountryWagon* w : simple->WagonsList())
        EXPECT_EQ(w->CommodityDetailsCount(), 1);

    // Back in detailed mode, so that the missing cargo alone explains why nothing is lifted:
    // 27011200 is now on one wagon only.
    Options.ImportCommodityDefault = idcDetailed;
    auto withEmpty = Imported(ThreeWagons(true));
    EXPECT_TRUE(withEmpty->Commodity()->NHM().isEmpty());
    EXPECT_EQ(withEmpty->WagonsList()[0]->CommodityDetailsCount(), 1);
}

// Goods are counted per UTI across all wagons: 11111111 is on two, 22222222 on one, and the empty
// UTI has none. The first becomes the default although the units differ, which simple mode would
// not accept for wagons.
TEST_F(Import, TheDefaultCommodityOfAUTIShipmentIsTheOneMostUTIsCarry)
{
    const auto uti = [](const char* nhm) {
        return QStringLiteral("<uti><cargo><commodity><NHM>%1</NHM></commodity>"
                              "<massDeclaredByConsignor>700</massDeclaredByConsignor></cargo></uti>")
            .arg(QLatin1String(nhm));
    };
    Options.ImportCommodityDefault = idcSimple;  // no simple test for UTIs
    auto note = Imported(Info(QStringLiteral("<type>UTI</type>")) +
                         Wagons(QStringLiteral("<wagon>%1%2<uti/></wagon><wagon>%3</wagon>")
                                    .arg(uti("11111111"), uti("22222222"), uti("11111111"))));
    EXPECT_EQ(note->Commodity()->NHM(), QStringLiteral("11111111"));
    const QList<TELPCountryWagonUTI*> first = note->WagonsList()[0]->UTIs();
    EXPECT_EQ(first[0]->Commodities().size(), 0);
    // A UTI whose commodity was lifted keeps its declared mass itself, as a wagon does.
    EXPECT_EQ(first[0]->MassDeclaredByConsignor(), 700);
    EXPECT_EQ(first[1]->Commodities().size(), 1);
    EXPECT_EQ(note->WagonsList()[1]->UTIs()[0]->Commodities().size(), 0);
}

// A name in the document wins over the dictionary, and a finder is made when the first name is
// missing. Made counts the finders and Asked the lookups, both running on through the two imports.
TEST_F(Import, NamesComeFromTheFindersOnlyWhenNeeded)
{
    Stations.insert(QStringLiteral("012345"), QStringLiteral("Łęczna"));
    Sidings.insert(QStringLiteral("B1"), QStringLiteral("Bocznica kopalni"));
    RIDs.insert(QStringLiteral("1202"), QStringLiteral("UN1202"));

    auto named = Imported(Info(QStringLiteral(
        "<dispatchStation><stationCode>12345</stationCode><stationName>Własna</stationName>"
        "<sidingCodeTech>B1</sidingCodeTech><siding>Moja</siding></dispatchStation>")));
    EXPECT_EQ(named->Stations()->Despatch()->Name(), QStringLiteral("Własna"));
    // The five-digit station code is padded to six with a leading zero, and the dictionary is
    // keyed by that form.
    EXPECT_EQ(named->Stations()->Despatch()->Code(), QStringLiteral("012345"));
    EXPECT_EQ(Made, 0);  // nothing to look up: no finder made

    auto found = Imported(
        Info(QStringLiteral("<dispatchStation><stationCode>12345</stationCode><sidingCodeTech>B1</sidingCodeTech>"
                            "</dispatchStation><destinationStation><stationCode>99999</stationCode>"
                            "<sidingCodeTech>X</sidingCodeTech></destinationStation>")) +
        Wagons(QStringLiteral("<wagon><cargo><commodity><rid_id>1202</rid_id></commodity></cargo>"
                              "<cargo><commodity><rid_id>9</rid_id></commodity></cargo></wagon>")));
    EXPECT_EQ(found->Stations()->Despatch()->Name(), QStringLiteral("Łęczna"));
    EXPECT_EQ(found->Stations()->Despatch()->Siding(), QStringLiteral("Bocznica kopalni"));
    // A code the finder does not know leaves the name empty, and the import goes on.
    EXPECT_TRUE(found->Stations()->Destination()->Name().isEmpty());
    EXPECT_TRUE(found->Stations()->Destination()->Siding().isEmpty());
    const auto commodities = found->WagonsList()[0]->Commodity();
    EXPECT_EQ(commodities[0]->RIDCode(), QStringLiteral("UN1202"));
    EXPECT_TRUE(commodities[1]->RIDCode().isEmpty());
    EXPECT_EQ(Made, 3);  // each finder once for the whole import
    // Two stations, two sidings and two RID ids make six lookups, counting the three that find
    // nothing.
    EXPECT_EQ(Asked, 6);
}

// Data values found in the text are replaced by numbered placeholders, ignoring case: "abc"
// matches "ABC" and gives [Dane1]. In each row the number of values left equals the number of
// placeholders in the resulting template.
TEST_F(Import, StatementsBecomeTemplatesAgain)
{
    const struct {
        const char* content;
        const char* data;  // "|" between values
        const char* tmpl;
        int dataLeft;
    } cases[] = {
        {"Towar ABC w ilości 5", "abc|5", "Towar [Dane1] w ilości [Dane2]", 2},
        {"5 i 5", "5", "[Dane1] i 5", 1},                             // only the first occurrence
        {"Plomby [Dane1] przez [Dane2]", "1|", "Plomby [Dane1] przez [Dane2]", 2},  // never inside a placeholder
        {"[Dane1] waga 2 t", "|2", "[Dane1] waga [Dane2] t", 2},       // an empty value is skipped
        {"Bez danych", "x", "Bez danych", 0},                          // not found: drops off
    };
    for (const auto& c : cases) {
        QString data;
        // The split keeps empty parts, so "|2" gives an empty first value and "2" as the second.
        // The empty one must stay in the document, or "2" would become [Dane1].
        for (const QString& v : QString::fromUtf8(c.data).split(u'|'))
            data += QStringLiteral("<data>%1</data>").arg(v);
        auto note = Imported(QStringLiteral("<statements><consignorStatement><statement>017</statement>"
                                            "<statementContent>%1</statementContent>%2</consignorStatement></statements>")
                                 .arg(QString::fromUtf8(c.content), data));
        ASSERT_EQ(note->StatementsList().Count(), 1);
        TELPCountryStatement* s = note->StatementsList().First();
        EXPECT_EQ(s->Statement(), QStringLiteral("017"));
        EXPECT_EQ(s->StatementContent(), QString::fromUtf8(c.tmpl)) << c.content;
        EXPECT_EQ(s->Data().size(), c.dataLeft) << c.content;
    }
}

// The attachment under statements describes a document, while the names under attachments are
// files. They fill separate lists, and one attachment element with three names gives three files.
TEST_F(Import, ShipmentCommentsAttachmentsAndStatementsNotApplicable)
{
    auto note = Imported(Info(QStringLiteral("<!--#ShipmentId:000123--><!--#ShipmentStatus:Przyjęta--><group>False</group>")) +
                         QStringLiteral("<statements><attachment><documentNumber>FV 1</documentNumber><code>A1</code>"
                                        "<name>Faktura</name></attachment>"
                                        "<consignorStatementsNotAplicable><consignorStatementsNotAplicable>Nie dotyczy"
                                        "</consignorStatementsNotAplicable></consignorStatementsNotAplicable>"
                                        "<consignorStatementsNotAplicable/></statements>"
                                        "<attachments><attachment><name>C:\\Dane\\faktura.pdf</name>"
                                        "<name>../../etc/passwd</name><name>..</name></attachment></attachments>"));
    // The id is kept as text, so its leading zeros survive.
    EXPECT_EQ(note->ShipmentInfo()->ShipmentId(), QStringLiteral("000123"));
    EXPECT_EQ(note->ShipmentInfo()->ShipmentStatus(), QStringLiteral("Przyjęta"));
    ASSERT_EQ(note->AttachmentsList().Count(), 1);
    EXPECT_EQ(note->AttachmentsList().First()->Copies(), 0);  // absent copies read 0
    EXPECT_EQ(note->AttachmentsList().First()->DocumentNumber(), QStringLiteral("FV 1"));
    QStringList files;
    for (TELPAttachmentFile* f : note->AttachmentsFilesList())
        files << f->FullFileName();
    // only the file names: a document from outside names no file of this machine
    EXPECT_EQ(files, (QStringList{"faktura.pdf", "passwd", ""}));
    QStringList notApplicable;
    for (TELPCountryStatementNotApplicable* s : note->StatementsNotApplicableList())
        notApplicable << s->StatementContent();
    // An empty element is not skipped: it gives a statement with empty content.
    EXPECT_EQ(notApplicable, (QStringList{"Nie dotyczy", ""}));
}

// The reader is reached through its registered name, as a caller would do it. A byte order mark
// and a prefixed root are accepted.
TEST_F(Import, TheReaderRegisteredForCarrierNotesAppendsOneNoteOrNothing)
{
    IPtr<IDocumentReaderFactory> factory;
    ASSERT_TRUE(ServiceLocator::GetService<IDocumentReaderFactoriesRepo>()->FactoryFind(QStringLiteral("LTELPCOUNTRY"), factory));
    TDocumentEditDataList list(true);
    TMemoryStream good;
    good.WriteBytes("\xEF\xBB\xBF<tns:shipment xmlns:tns=\"u\"><wagons><wagon><number>1</number></wagon></wagons></tns:shipment>");
    // Back to the start, so that the reader gets the whole text and not what follows the last
    // write.
    good.SetPosition(0);
    factory->Produce()->Read(list, good);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(dynamic_cast<TELPCountryData*>(list[0])->WagonsList().Count(), 1);

    TMemoryStream bad;
    bad.WriteBytes("<tns:shipment><wagons></tns:shipment>");
    bad.SetPosition(0);
    EXPECT_THROW(factory->Produce()->Read(list, bad), XmlDom::EXMLDOMError);
    // This one is well-formed and fails later than the one above, when the mass is converted.
    TMemoryStream wrongMass;
    wrongMass.WriteBytes("<s><wagons><wagon><mass>4.5</mass></wagon></wagons></s>");
    wrongMass.SetPosition(0);
    EXPECT_THROW(factory->Produce()->Read(list, wrongMass), EConvertError);
    // The list is the one that already holds the good note, so a count of 1 shows that neither
    // failure appended anything.
    EXPECT_EQ(list.Count(), 1);
}

} // namespace
