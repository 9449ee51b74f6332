// The international note written as the carrier's CIM XML: element order,
// text forms and conditions, the payment point, the corrector, and the
// transfer tool writing the full fixture note equal to its golden files.

#include "CIMTestNotes.h"
#include "ELPTestSupport.h"
#include "enote/cim/uELPCIM.Transfer.h"
#include "enote/model/transfer/uELPCountry.Transfer.h"
#include "enote/model/xml/XmlDom.h"
#include "framework/HbXMLSerializerOXml.h"
#include "platform/di/Container.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <pugixml.hpp>

using namespace cimtest;

namespace {

// Stands in for the corrector: it counts its runs and leaves the document as it is, so a test can
// see whether the export called it.
class TRecordingCorrector : public TInterfacedObject, public virtual IHbXMLDocumentProcess {
public:
    HB_INTERFACED_OBJECT_METHODS
    int Runs = 0;
    void Execute(pugi::xml_document&) override { ++Runs; }
};

class cim_export : public ::testing::Test {
protected:
    // Runs before each test, so both registrations are repeated when several tests share a process
    // and have to bear that.
    void SetUp() override
    {
        elptest::Register();
        RegisterELPCIMModelTypes();
    }
    // The note written through the stream form and parsed back.
    pugi::xml_node Write(TELPCIMData& ANote, TELPShipmentRegistrationMethod AMethod = srmFile)
    {
        IPtr<IELPExportProcess> process(new TELPCIMELPExportProcess(nullptr));
        TMemoryStream stream;
        process->Execute(stream, &ANote, AMethod, false);
        const QByteArray bytes = stream.Data();
        EXPECT_TRUE(FDoc.load_buffer(bytes.constData(), size_t(bytes.size())));
        // The node points into FDoc, which the next Write loads afresh. Nodes from an earlier call
        // are invalid after that, so a test that writes twice has to take its nodes again.
        return FDoc.document_element();
    }
    static QString Text(pugi::xml_node ANode, const char* APath)
    {
        // A path that finds nothing gives a null node, and pugixml returns an empty string for its
        // value. Text therefore cannot tell a missing element from an empty one; Has does that.
        pugi::xpath_node n = ANode.select_node(APath);
        return QString::fromUtf8(n.node().child_value());
    }
    static bool Has(pugi::xml_node ANode, const char* APath) { return bool(ANode.select_node(APath)); }
    static int Count(pugi::xml_node ANode, const char* APath) { return int(ANode.select_nodes(APath).size()); }
    static QStringList Children(pugi::xml_node ANode)
    {
        // Keeps the document order and passes over text and comments, so comparing the list checks
        // which elements are there and in what order.
        QStringList r;
        for (pugi::xml_node c : ANode.children())
            if (c.type() == pugi::node_element)
                r << QString::fromUtf8(c.name());
        return r;
    }

    pugi::xml_document FDoc;
};

// Gives a wagon with number and mass but no goods. The note's list takes it, and the returned
// pointer is for adding more to it.
TELPCIMWagon* AddWagon(TELPCIMData& ANote)
{
    auto* w = new TELPCIMWagon;
    w->SetNumber(QStringLiteral("315145612347"));
    w->SetMass(20000);
    ANote.WagonsList().Add(w);
    return w;
}

TEST_F(cim_export, EmptyNoteHasItsContainersButNoRoute)
{
    TELPCIMData note;
    pugi::xml_node root = Write(note, srmB2B);
    EXPECT_STREQ(root.name(), "tns:shipment");
    EXPECT_EQ(Children(root), (QStringList{"shipmentBaseInfo", "wagons", "payingCIM", "statements",
                                           "agreementsAndFrighters", "financialGuarantees", "additionalData",
                                           "attachments"}));
    // Wagons and agreements stay as empty elements when there is nothing to put in them, while the
    // route is left out altogether.
    EXPECT_EQ(Count(root, "wagons/*"), 0);
    EXPECT_EQ(Count(root, "agreementsAndFrighters/*"), 0);
    pugi::xml_node info = root.child("shipmentBaseInfo");
    EXPECT_FALSE(Has(info, "dateOfIssue"));
    EXPECT_FALSE(Has(info, "dateOfTaking"));
    EXPECT_EQ(Text(info, "registrationMethod"), "B");
    EXPECT_EQ(Text(info, "kind"), "CIM");
    // Flags of the note are written as True and False; those of a wagon, tested in NumberForms, as
    // T and N.
    EXPECT_EQ(Text(info, "group"), "False");
    // the consignee's name is always there, its address only when given
    EXPECT_TRUE(Has(info, "consignee/name"));
    EXPECT_FALSE(Has(info, "consignee/address"));
    EXPECT_EQ(Text(root, "payingCIM/code"), "1");
}

TEST_F(cim_export, RouteStopsAtTheFirstItemWithoutBorderPoint)
{
    TELPCIMData note;
    // The code after the gap shows that the route ends at the gap and does not merely skip it:
    // 0300 is not written as a border point.
    for (const char* code : {"0211", "", "0300"}) {
        auto* r = new TELPCIMRouteItem;
        r->SetBorderPointCode(QString::fromLatin1(code));
        r->SetBorderPointAdministrationIn(QStringLiteral("80"));
        note.RouteItemsList().Add(r);
    }
    pugi::xml_node root = Write(note);
    EXPECT_EQ(Count(root, "route/borderPoints"), 1);
    // Agreements go on past the gap, one for each of the three items, and their order number is
    // the item's place in the list.
    EXPECT_EQ(Count(root, "agreementsAndFrighters/agreement"), 3);
    EXPECT_EQ(Text(root, "agreementsAndFrighters/agreement[3]/order"), "3");
    EXPECT_EQ(Text(root, "agreementsAndFrighters/agreement[2]/administration"), "80");

    // With the gap now at the first item there is no border point left, and the route element
    // itself disappears.
    note.RouteItemsList()[0]->SetBorderPointCode(QString());
    root = Write(note);
    EXPECT_FALSE(Has(root, "route"));
}

TEST_F(cim_export, CargoAlwaysHasFourPackagesAtLeast)
{
    struct Case {
        int Packages;
        int Written;
        int Fillers;
    };
    // The number written is the greater of 4 and the packages given: one package gets 4 - 1 = 3
    // fillers, five get none.
    for (const Case c : {Case{0, 4, 4}, Case{1, 4, 3}, Case{5, 5, 0}}) {
        TELPCIMData note;
        TELPCIMWagon* w = AddWagon(note);
        TELPCIMWagonCommodity* commodity = AddWagonCommodity(w, QStringLiteral("27011200"), 100);
        // Amounts start at 1, so a real package is never counted as a filler, which the query
        // below knows by amount 0 and a missing cargoKind.
        for (int i = 0; i < c.Packages; ++i)
            AddPackage(commodity, i + 1, QStringLiteral("BX"));
        pugi::xml_node wagon = Write(note).select_node("wagons/wagon").node();
        EXPECT_EQ(Count(wagon, "cargo/package"), c.Written) << c.Packages;
        EXPECT_EQ(Count(wagon, "cargo/package[amount='0' and not(cargoKind)]"), c.Fillers) << c.Packages;
    }
}

TEST_F(cim_export, PackageNamesOnlyForTheUserKind)
{
    TELPCIMData note;
    TELPCIMWagonCommodity* commodity = AddWagonCommodity(AddWagon(note), QStringLiteral("27011200"), 100);
    AddPackage(commodity, 1, QStringLiteral("99"));
    AddPackage(commodity, 2, QStringLiteral("BX"));
    pugi::xml_node cargo = Write(note).select_node("wagons/wagon/cargo").node();
    // AddPackage gives both packages the custom names; they come out for kind 99 alone, between
    // cargoKind and number.
    EXPECT_EQ(Children(cargo.child("package")), (QStringList{"amount", "cargoKind", "customName", "customNameDe", "number"}));
    EXPECT_EQ(Children(cargo.child("package").next_sibling("package")), (QStringList{"amount", "cargoKind", "number"}));
    EXPECT_EQ(Children(cargo).last(), "massDeclareByConsignor");
}

TEST_F(cim_export, KindDecidesTheWagonsMRNTypeButNotItsARC)
{
    struct Case {
        const char* Kind;
        bool MRNType;
    };
    for (const Case c : {Case{"CIM", true}, Case{"CIM/CUV", false}}) {
        TELPCIMData note;
        note.ShipmentCIM()->SetKind(QString::fromLatin1(c.Kind));
        TELPCIMWagon* w = AddWagon(note);
        w->SetMRN(QStringLiteral("MRN1"));
        w->SetMRNType(QStringLiteral("T1"));
        w->SetARC(QStringLiteral("ARC1"));
        pugi::xml_node root = Write(note);
        EXPECT_EQ(Text(root, "shipmentBaseInfo/kind"), c.Kind);
        pugi::xml_node wagon = root.select_node("wagons/wagon").node();
        // For CIM/CUV the type is left off the wagon although it is set, while MRN and ARC are
        // written for both kinds.
        EXPECT_EQ(Has(wagon, "MRNType"), c.MRNType) << c.Kind;
        EXPECT_EQ(Text(wagon, "ARC"), "ARC1") << c.Kind;
        EXPECT_EQ(Text(wagon, "MRN"), "MRN1");
    }
}

TEST_F(cim_export, NumberForms)
{
    TELPCIMData note;
    TELPCIMWagon* w = AddWagon(note);
    w->SetMaxWeight(22.5);
    w->SetLength(7.5);
    w->SetTareByClient(true);
    AddWagonCommodity(w, QStringLiteral("27011200"), 100);
    AddWagonCommodity(w, QStringLiteral("2701120012"), 100);
    auto* tp = new TELPCIMWagonTechnicalProtection;
    tp->SetMaster(w);
    tp->SetAmount(1);
    tp->SetMass(12.34);
    tp->SetProtectionCode(QStringLiteral("01"));
    tp->SetName(QStringLiteral("Kłonica"));
    note.FinancialGuarantees()->SetCreditAmount(5);
    note.FinancialGuarantees()->SetCreditCode(QStringLiteral("EUR"));
    note.FinancialGuarantees()->SetCargoValueAmount(5);  // no code: not written
    pugi::xml_node root = Write(note);
    pugi::xml_node wagon = root.select_node("wagons/wagon").node();
    EXPECT_EQ(Text(wagon, "maxWeight"), "22,5");
    // Length has two digits before the comma and two after, so 7.5 becomes 07,50, while the weight
    // above keeps its short form.
    EXPECT_EQ(Text(wagon, "Length"), "07,50");
    EXPECT_EQ(Text(wagon, "tareByClient"), "T");
    EXPECT_EQ(Text(wagon, "protective"), "N");
    // A code of eight digits is filled with zeros on the right up to ten; one that already has ten
    // stays as it is.
    EXPECT_EQ(Text(wagon, "cargo[1]/commodity/NHM"), "2701120000");
    EXPECT_EQ(Text(wagon, "cargo[2]/commodity/NHM"), "2701120012");
    // The mass keeps one decimal place; the volume was not set and is not written at all.
    EXPECT_EQ(Text(wagon, "technicalProtection/mass"), "12,3");
    EXPECT_FALSE(Has(wagon, "technicalProtection/volume"));
    EXPECT_FALSE(Has(wagon, "technicalProtection/name"));  // only for the user's code
    // Amounts get two decimal places, and the one without a currency code is left out with its
    // whole element.
    EXPECT_EQ(Text(root, "financialGuarantees/credit/amount"), "5,00");
    EXPECT_FALSE(Has(root, "financialGuarantees/cargoValue"));

    // Zero stands for not given: the same note is written again and both elements are gone.
    w->SetMaxWeight(0);
    w->SetLength(0);
    wagon = Write(note).select_node("wagons/wagon").node();
    EXPECT_FALSE(Has(wagon, "maxWeight"));
    EXPECT_FALSE(Has(wagon, "Length"));
}

TEST_F(cim_export, PaymentPoint)
{
    // Station is the payment's station code, where STN and STP are fixed words for the despatch
    // and destination stations. Children lists the expected elements in order, joined by blanks.
    struct Case {
        const char* Name;
        int Code;
        const char* Incoterms;
        const char* Station;
        const char* Children;
    };
    const Case cases[] = {
        {"dispatch station", 2, "EXW", "STN", "code station incoterms"},
        {"destination station", 1, "", "STP", "code station"},
        {"point under franco", 1, "", "0211", "code border"},
        {"point under DAP", 2, "dap", "0211", "code border incoterms"},
        // a point under another Incoterms code: a border too, never an empty station
        {"point under FCA", 2, "FCA", "0211", "code border incoterms"},
        {"none", 2, "CPT", "", "code incoterms"},
    };
    for (const Case& c : cases) {
        TELPCIMData note;
        // The station codes, the administrations 80 and 56 and the border code all differ, so a
        // value taken from the wrong place shows at once.
        note.Stations()->Despatch()->SetCode(QStringLiteral("111111"));
        note.Stations()->Destination()->SetAdministration(QStringLiteral("80"));
        note.Stations()->Destination()->SetCode(QStringLiteral("222222"));
        TELPCIMPaying* p = note.PayingCIM();
        p->SetCode(c.Code);
        p->SetIncotermsCode(QString::fromLatin1(c.Incoterms));
        p->SetStationCode(QString::fromLatin1(c.Station));
        p->SetStationAdministration(QStringLiteral("56"));
        pugi::xml_node paying = Write(note).child("payingCIM");
        EXPECT_EQ(Children(paying).join(' '), c.Children) << c.Name;
        // The word STN is not written itself: the code comes from the note's despatch station.
        if (QByteArray(c.Station) == "STN") {
            EXPECT_EQ(Text(paying, "station/stationCode"), "111111");
        }
        if (QByteArray(c.Station) == "STP") {
            EXPECT_EQ(Text(paying, "station/administration") + Text(paying, "station/stationCode"), "80222222");
        }
        // A border takes both parts from the payment itself: 0211 and 56 join to 021156.
        if (QByteArray(c.Station) == "0211") {
            EXPECT_EQ(Text(paying, "border/code") + Text(paying, "border/administrationIn"), "021156") << c.Name;
        }
    }
}

TEST_F(cim_export, FrancoCharges)
{
    TELPCIMData note;
    TELPCIMPaying* p = note.PayingCIM();
    // The flag stands for the whole list: while it is written, the two charges added below are
    // not.
    p->SetAllAdditionalCharges(true);
    for (const char* code : {"13", "21"}) {
        auto* charge = new TELPCIMPayingCharge;
        charge->SetCode(QString::fromLatin1(code));
        charge->SetName(QStringLiteral("Opłata"));
        p->AdditionalChargesList().Add(charge);
    }
    pugi::xml_node paying = Write(note).child("payingCIM");
    EXPECT_EQ(Text(paying, "allAdditionalCharges"), "True");
    EXPECT_EQ(Count(paying, "additionalCharges"), 0);

    // With the despatch station as the payment point the flag stays set in the note but is not
    // written, and the charges are listed one by one, each with its code and without its name.
    p->SetStationCode(QStringLiteral("STN"));
    paying = Write(note).child("payingCIM");
    EXPECT_FALSE(Has(paying, "allAdditionalCharges"));
    EXPECT_EQ(Count(paying, "additionalCharges"), 2);
    EXPECT_EQ(Children(paying.child("additionalCharges")), QStringList{"code"});

    // Payment code 2 has no list of charges written, even with the two still in the note.
    p->SetCode(2);
    paying = Write(note).child("payingCIM");
    EXPECT_EQ(Count(paying, "additionalCharges"), 0);
}

TEST_F(cim_export, UnitsOfAUTIShipment)
{
    TELPCIMData note;
    note.ShipmentInfo()->SetShipmentUTI(true);
    note.ShipmentCIM()->SetKind(QStringLiteral("CIM/CUV"));
    note.CommodityCIM()->SetNHM(QStringLiteral("10010000"));
    TELPCIMWagon* w = AddWagon(note);
    AddWagonCommodity(w, QStringLiteral("27011200"), 100);  // not written: the units carry the load
    auto* withGoods = new TELPCIMWagonUTI;
    withGoods->SetMaster(w);
    withGoods->SetCode(QStringLiteral("K1"));
    withGoods->SetMRNType(QStringLiteral("T2"));
    withGoods->SetARC(QStringLiteral("A2"));
    auto* goods = new TELPCIMWagonUTICommodity;
    goods->SetMaster(withGoods);
    goods->SetNHM(QStringLiteral("20020000"));
    goods->SetSensitiveNumber(QStringLiteral("S2"));
    goods->SetMassDeclareByConsignor(700);
    auto* seal = new TELPCIMWagonUTISeal;
    seal->SetMaster(withGoods);
    seal->SetAmount(2);
    seal->SetSigns(QStringLiteral("U1"));
    auto* withMass = new TELPCIMWagonUTI;
    withMass->SetMaster(w);
    withMass->SetMassDeclaredByConsignor(1200);
    auto* empty = new TELPCIMWagonUTI;
    empty->SetMaster(w);

    pugi::xml_node wagon = Write(note).select_node("wagons/wagon").node();
    EXPECT_FALSE(Has(wagon, "cargo"));
    ASSERT_EQ(Count(wagon, "uti"), 3);
    pugi::xml_node first = wagon.child("uti");
    // The code is filled with zeros to ten characters: K1 and eight zeros.
    EXPECT_EQ(Text(first, "code"), "K100000000");
    // CIM/CUV keeps the MRN type off a wagon, but a unit has it written.
    EXPECT_EQ(Text(first, "MRNType"), "T2");
    EXPECT_EQ(Text(first, "ARC"), "A2");
    // In a unit's goods the sensitive number comes first in the commodity; in a wagon's default
    // commodity it comes last.
    EXPECT_EQ(Children(first.child("cargo").child("commodity")).first(), "sensitiveNumber");
    // The element is massDeclaredByConsignor in a unit's cargo but massDeclareByConsignor in a
    // wagon's, so the two names are not interchangeable.
    EXPECT_EQ(Text(first, "cargo/massDeclaredByConsignor"), "700");
    EXPECT_EQ(Text(first, "seal/number") + Text(first, "seal/signs"), "2U1");
    // A unit with a mass but no goods gets the note's default commodity, 10010000 filled to ten
    // digits.
    EXPECT_EQ(Text(wagon, "uti[2]/cargo/commodity/NHM"), "1001000000");
    EXPECT_EQ(Text(wagon, "uti[2]/cargo/massDeclaredByConsignor"), "1200");
    // With neither goods nor mass, the default commodity is not used and no cargo appears.
    EXPECT_FALSE(Has(wagon, "uti[3]/cargo"));
}

TEST_F(cim_export, WagonWithoutGoodsCarriesTheDefaultCommodity)
{
    TELPCIMData note;
    note.CommodityCIM()->SetNHM(QStringLiteral("10010000"));
    note.CommodityCIM()->SetSensitiveNumber(QStringLiteral("S9"));
    TELPCIMWagon* w = AddWagon(note);
    w->SetMassDeclareByConsignor(18000);
    pugi::xml_node cargo = Write(note).select_node("wagons/wagon/cargo").node();
    EXPECT_EQ(Text(cargo, "commodity/NHM"), "1001000000");
    EXPECT_EQ(Children(cargo.child("commodity")).last(), "sensitiveNumber");
    EXPECT_EQ(Text(cargo, "massDeclareByConsignor"), "18000");
}

TEST_F(cim_export, CorrectorRunsOnlyWhenAskedAndPresent)
{
    TELPCIMData note;
    IPtr<TRecordingCorrector> corrector(new TRecordingCorrector);
    IPtr<IELPExportProcess> process(new TELPCIMELPExportProcess(corrector));
    // Both settings are tried on one corrector: a run without being asked would bring the count to
    // 2.
    for (bool correct : {false, true}) {
        IPtr<XmlDom::IXMLDocument> doc = XmlDom::NewXMLDocument();
        process->Execute(doc, &note, srmFile, correct);
    }
    EXPECT_EQ(corrector->Runs, 1);
    IPtr<IELPExportProcess> without(new TELPCIMELPExportProcess(nullptr));
    IPtr<XmlDom::IXMLDocument> doc = XmlDom::NewXMLDocument();
    // Asking for correction without a corrector is no error; the note is written uncorrected.
    EXPECT_NO_THROW(without->Execute(doc, &note, srmFile, true));
}

TEST_F(cim_export, OtherNoteKindsAreRefused)
{
    elptest::TTestNote other;
    IPtr<IELPExportProcess> process(new TELPCIMELPExportProcess(nullptr));
    IPtr<XmlDom::IXMLDocument> doc = XmlDom::NewXMLDocument();
    EXPECT_THROW(process->Execute(doc, &other, srmFile, false), EInvalidCast);
}

// ---------------------------------------------------------------- the full note through the tool

QByteArray ReadFile(const QString& AName)
{
    QFile f(AName);
    // A file that cannot be opened reads as empty bytes, with no error of its own.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// CARV_FIXTURES_DIR is joined to the path while compiling, so it has to be defined as a string
// literal.
QString Fixture(const char* AName) { return QStringLiteral(CARV_FIXTURES_DIR "/enote/cim/") + QString::fromLatin1(AName); }

TEST_F(cim_export, FixtureHoldsTheFullNote)
{
    pugi::xml_document xml;
    THbXMLSerializer::LoadDocument(xml, ReadFile(Fixture("full.xml")));
    TELPCIMData stored;
    THbXMLSerializerCore::ReadPublished(xml.document_element(), &stored, THbXMLPublishedRead{});
    TELPCIMData built;
    FillFullNote(built);
    IPtr<IHbCheckSum32> sum = elptest::CheckSum();
    // Both sums start from 0, so equal contents give equal sums. After a change in FillFullNote
    // this fails until full.xml is brought in line.
    EXPECT_EQ(stored.CalcCheckSum(sum.get(), 0), built.CalcCheckSum(sum.get(), 0));
    EXPECT_EQ(stored.WagonsList().Count(), 2);
    // Packages sit under the goods of a wagon and data under a statement; these counts show that
    // nested items were read back too.
    EXPECT_EQ(stored.WagonsCommodityPackagesList().Count(), 2);
    EXPECT_EQ(stored.StatementsDataList().Count(), 2);
}

TEST_F(cim_export, ToolWritesTheGoldenFilesPlainAndCorrected)
{
    QTemporaryDir dir;
    struct Case {
        QStringList Options;
        const char* Golden;
    };
    for (const Case& c : {Case{{}, "full.golden.xml"}, Case{{QStringLiteral("--correct")}, "full-corrected.golden.xml"}}) {
        const QString out = dir.filePath(QString::fromLatin1(c.Golden));
        QProcess tool;
        // The options go between the kind and the two file names: first the note to read, then the
        // file to write.
        tool.start(QStringLiteral(CARV_BINARY_DIR "/elp-transfer"),
                   QStringList{QStringLiteral("roundtrip"), QStringLiteral("--kind"), QStringLiteral("cim")} + c.Options +
                       QStringList{Fixture("full.xml"), out});
        ASSERT_TRUE(tool.waitForFinished(60000));
        ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
        // Compares bytes, so layout, encoding and line ends count as well as the contents.
        EXPECT_EQ(ReadFile(out), ReadFile(Fixture(c.Golden))) << c.Golden;

        QProcess lint;
        // xmllint has to be on the path. With --noout it parses the file without printing it, and
        // the exit code tells whether the XML is well formed.
        lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), out});
        ASSERT_TRUE(lint.waitForFinished(30000));
        EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();
    }
    // letters outside the Polish set are folded in the corrected form only
    EXPECT_TRUE(ReadFile(Fixture("full.golden.xml")).contains("Kraftwerk Süd GmbH"));
    EXPECT_TRUE(ReadFile(Fixture("full-corrected.golden.xml")).contains("Kraftwerk Sud GmbH"));
}

TEST_F(cim_export, ToolRefusesAFileWithoutANote)
{
    QTemporaryDir dir;
    const QString bad = dir.filePath(QStringLiteral("zly.xml"));
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Well-formed XML whose root is no note, so it is refused for its contents and not its syntax.
    f.write("<faktura/>");
    // The file is closed before the tool starts, or the text could still sit in the buffer.
    f.close();
    QProcess tool;
    tool.start(QStringLiteral(CARV_BINARY_DIR "/elp-transfer"),
               {QStringLiteral("roundtrip"), QStringLiteral("--kind"), QStringLiteral("cim"), bad, dir.filePath("o.xml")});
    ASSERT_TRUE(tool.waitForFinished(60000));
    EXPECT_EQ(tool.exitCode(), 1);
    // A refusal must not leave an output file behind that could pass for a result.
    EXPECT_FALSE(QFile::exists(dir.filePath("o.xml")));
}

} // namespace
