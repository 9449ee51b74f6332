// The domestic note written as carrier XML: the order of the sections, the
// text forms, the wagons' cargo with its filler packages, UTIs, the
// conditional elements and the corrector.

#include "TransferTestSupport.h"

#include <QProcess>
#include <QTemporaryDir>

using namespace transfertest;

namespace {

using Export = TransferTest;

// The two-argument arg() fills both places in one pass, so a "%1" inside the inner text would not
// be replaced by mistake.
QString Root(const QString& inner)
{
    return QStringLiteral("<tns:shipment xmlns:tns=\"%1\">%2</tns:shipment>").arg(HbELPPKPCargo::ELPNamespaceURI(), inner);
}

// Compared as raw text, so the order of elements matters, and so does which empty ones are
// written. The filled values (country, WAGON, PL, unit 1, administration 51) are what an untouched
// note yields; %1 takes the letter of the registration method.
const char* const EmptyBaseInfo =
    "<shipmentBaseInfo><group>False</group><kind>country</kind><type>WAGON</type>"
    "<consignor><identifier><countryCode>PL</countryCode><identifier/><organizationalUnit>1</organizationalUnit></identifier><name/>"
    "<address><street/><city/><postalCode/></address><contact><email/></contact></consignor>"
    "<consignee><identifier><identifier/></identifier><name/><NIP/><address><street/><city/><postalCode/></address>"
    "<contact><email/><phone/><fax/></contact><information/></consignee>"
    "<dispatchStation><administration>51</administration><stationCode/><stationName/></dispatchStation>"
    "<destinationStation><administration/><stationCode/><stationName/></destinationStation>"
    "<registrationMethod>%1</registrationMethod></shipmentBaseInfo>";

// A new note as the model makes it: every row of the base info, the sections
// without items, the payer code 11.
TEST_F(Export, AnEmptyNoteWritesEverySectionWithUTF8MarkAndNoDeclaration)
{
    TELPCountryData note;
    // The expected text starts at the root element, so an XML declaration in the output would fail
    // the comparison. Exported has already checked the UTF-8 mark and cut it off.
    const QString expected =
        Root(QString::fromUtf8(EmptyBaseInfo).arg(QLatin1String("X")) +
             QStringLiteral("<wagons/><paying><agreementNumber/><code>11</code></paying><statements/><attachments/>"));
    EXPECT_EQ(Exported(&note), expected);
    // The method passed to the export decides the letter: srmFile, the default of Exported, gives
    // X above, and srmB2B gives B.
    EXPECT_EQ(TextAt(Exported(&note, srmB2B), "shipmentBaseInfo/registrationMethod"), QStringLiteral("B"));
}

TEST(ExportTextForms, AreWrittenByHandWithACommaAndHalvesAwayFromZero)
{
    const struct {
        double value;
        const char* general;
        const char* length;
        const char* oneDecimal;
    } cases[] = {
        {22.75, "22,75", "22,75", "22,8"},
        {22.5, "22,5", "22,50", "22,5"},
        {60, "60", "60,00", "60,0"},
        {7.126, "7,126", "07,13", "7,1"},
        {12, "12", "12,00", "12,0"},
        {9.5, "9,5", "09,50", "9,5"},
        {12.34, "12,34", "12,34", "12,3"},
        {0.25, "0,25", "00,25", "0,3"},
        {0.05, "0,05", "00,05", "0,1"},
        {99.995, "99,995", "100,00", "100,0"},
        {0, "0", "00,00", "0,0"},
        {-1.25, "-1,25", "-01,25", "-1,3"},
        {123456.7, "123456,7", "123456,70", "123456,7"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ELPFormatGeneral(c.value), QString::fromUtf8(c.general)) << c.value;
        EXPECT_EQ(ELPFormatLength(c.value), QString::fromUtf8(c.length)) << c.value;
        EXPECT_EQ(ELPFormatFloat1(c.value), QString::fromUtf8(c.oneDecimal)) << c.value;
    }
}

// One wagon of a wagon shipment, exported; the XML of its element.
class ExportWagon : public TransferTest {
protected:
    TELPCountryWagon* AddWagon()
    {
        auto* w = new TELPCountryWagon;
        // Numbered from the count before the wagon is added, so the first wagon gets 1.
        w->SetOrderId(Note.WagonsList().Count() + 1);
        Note.WagonsList().Add(w);
        return w;
    }
    // The commodity and its packages join their parents through SetMaster, not through a list's
    // Add as the wagon does. Amounts run 10, 11 and so on, never 0, so they can't be mistaken for
    // the filler packages. Only the first package has a cargo kind, which lets a test see that the
    // element is left out when the kind is empty.
    TELPCountryWagonCommodity* AddCommodity(TELPCountryWagon* w, int packages)
    {
        auto* c = new TELPCountryWagonCommodity;
        c->SetMaster(w);
        c->SetNHM(QStringLiteral("720810"));
        c->SetNHMName(QStringLiteral("Blacha"));
        c->SetMassDeclareByConsignor(40000);
        for (int i = 0; i < packages; ++i) {
            auto* p = new TELPCountryWagonPackage;
            p->SetMaster(c);
            p->SetAmount(10 + i);
            if (i == 0)
                p->SetCargoKind(QStringLiteral("PK"));
        }
        return c;
    }
    // Exports the note again on every call, so changes made between two calls show up. An index
    // past the last wagon ends on a null node and gives an empty string, which would satisfy a
    // check that something is absent.
    QString WagonXml(int index = 0)
    {
        const QString xml = Exported(&Note);
        pugi::xml_document d;
        const QByteArray b = xml.toUtf8();
        d.load_buffer(b.constData(), size_t(b.size()));
        pugi::xml_node w = d.document_element().child("wagons").first_child();
        for (int i = 0; i < index; ++i)
            w = w.next_sibling();
        // pugixml may hand over its output in several pieces, so write appends instead of
        // assigning.
        struct TWriter : pugi::xml_writer {
            std::string s;
            void write(const void* data, size_t size) override { s.append(static_cast<const char*>(data), size); }
        } writer;
        w.print(writer, "", pugi::format_raw);
        return QString::fromStdString(writer.s);
    }
    // GoogleTest builds a new fixture for each test, so wagons added in one test don't reach the
    // next.
    TELPCountryData Note;
};

// The wagon has no commodity of its own, so its cargo takes the code and name from the note's
// commodity and the declared mass from the wagon. The eight-digit code 27011200 is filled with
// zeros to ten digits, 2701120000. The maximum weight uses the general form (22,75) and the load
// length the length form (07,13).
TEST_F(ExportWagon, WithoutCommoditiesOneCargoFromTheDefaultAndFourFillers)
{
    Note.Commodity()->SetNHM(QStringLiteral("27011200"));
    Note.Commodity()->SetNHMName(QStringLiteral("Węgiel"));
    auto* w = AddWagon();
    w->SetNumber(QStringLiteral("315145678900"));
    w->SetMass(22000);
    w->SetMaxWeight(22.75);
    w->SetAxis(4);
    w->SetLoadLength(7.126);
    w->SetMassDeclareByConsignor(18000);
    w->SetTareByClient(true);
    EXPECT_EQ(WagonXml(), QStringLiteral(
        "<wagon><tareByClient>T</tareByClient><protective>N</protective><number>315145678900</number>"
        "<mass>22000</mass><maxWeight>22,75</maxWeight><axis>4</axis><loadLength>07,13</loadLength>"
        "<cargo><commodity><NHM>2701120000</NHM><NHMName>Węgiel</NHMName></commodity>"
        "<package><amount>0</amount></package><package><amount>0</amount></package>"
        "<package><amount>0</amount></package><package><amount>0</amount></package>"
        "<massDeclareByConsignor>18000</massDeclareByConsignor></cargo></wagon>"));
}

// Fillers bring the packages up to four: two real ones get two fillers with amount 0, while five
// get none and are not cut down to four.
TEST_F(ExportWagon, PackagesOfACommodityThenFillersUpToFour)
{
    auto* w = AddWagon();
    AddCommodity(w, 2);
    auto* big = AddWagon();
    AddCommodity(big, 5);
    const QString two = WagonXml(0);
    EXPECT_TRUE(two.contains(QStringLiteral(
        "<cargo><commodity><NHM>7208100000</NHM><NHMName>Blacha</NHMName></commodity>"
        "<package><amount>10</amount><cargoKind>PK</cargoKind></package><package><amount>11</amount></package>"
        "<package><amount>0</amount></package><package><amount>0</amount></package>"
        "<massDeclareByConsignor>40000</massDeclareByConsignor></cargo>"))) << two.toStdString();
    EXPECT_FALSE(two.contains(QLatin1String("<loadLength>")));  // LoadLength 0
    EXPECT_EQ(WagonXml(1).count(QLatin1String("<package>")), 5);
    EXPECT_FALSE(WagonXml(1).contains(QLatin1String("<amount>0</amount>")));
}

// In a UTI shipment the wagon's UTI value chooses the content: the first wagon keeps its initial
// value and writes its UTIs, the second is set to 0 and writes ordinary cargo.
TEST_F(ExportWagon, AUTIShipmentWritesUTIsOrCargoByTheWagonsUTIValue)
{
    Note.ShipmentInfo()->SetShipmentUTI(true);
    Note.Commodity()->SetNHM(QStringLiteral("27011200"));
    auto* carrier = AddWagon();
    auto* u = new TELPCountryWagonUTI;
    u->SetMaster(carrier);
    u->SetKind(1);
    u->SetNumber(QStringLiteral("ABCU1234560"));
    u->SetCode(QStringLiteral("22G10000"));
    u->SetMass(2200);
    // A declared mass without a commodity is enough for a cargo element, whose code then comes
    // from the note's commodity. The UTI's element is spelled massDeclaredByConsignor, unlike
    // massDeclareByConsignor in a wagon's cargo.
    u->SetMassDeclaredByConsignor(18000);
    auto* s = new TELPCountryWagonUTISeal;
    s->SetMaster(u);
    s->SetAmount(2);
    s->SetSigns(QStringLiteral("PL 1"));
    auto* empty = new TELPCountryWagonUTI;  // no commodity and no mass: no cargo
    empty->SetMaster(carrier);
    auto* own = AddWagon();
    own->SetUTIValue(0);
    AddCommodity(own, 0);

    const QString first = WagonXml(0);
    // The UTI code is filled with zeros to ten characters: 22G10000 becomes 22G1000000, and an
    // empty code becomes ten zeros.
    EXPECT_TRUE(first.contains(QStringLiteral(
        "<uti><kind>1</kind><codeLength/><number>ABCU1234560</number><code>22G1000000</code><mass>2200</mass>"
        "<cargo><commodity><NHM>2701120000</NHM><NHMName/></commodity><massDeclaredByConsignor>18000</massDeclaredByConsignor></cargo>"
        "<seal><number>2</number><signs>PL 1</signs></seal></uti>"
        "<uti><kind>0</kind><codeLength/><number/><code>0000000000</code><mass>0</mass></uti>"))) << first.toStdString();
    // 72 begins the code that AddCommodity sets, so finding it here would mean that the second
    // wagon's cargo had leaked into the first.
    EXPECT_FALSE(first.contains(QLatin1String("<cargo><commodity><NHM>72")));
    const QString second = WagonXml(1);
    EXPECT_FALSE(second.contains(QLatin1String("<uti>")));
    EXPECT_EQ(second.count(QLatin1String("<cargo>")), 1);
}

// Amount and mass are written even when zero, but volume and name only when they are set. Mass and
// volume have one decimal, so 12.34 gives 12,3 and 0.25 gives 0,3.
TEST_F(ExportWagon, TechnicalProtectionAndSealsWithTheirConditions)
{
    auto* w = AddWagon();
    auto* bare = new TELPCountryTechnicalProtection;
    bare->SetMaster(w);
    bare->SetProtectionCode(QStringLiteral("K"));
    bare->SetAmount(2);
    auto* full = new TELPCountryTechnicalProtection;
    full->SetMaster(w);
    full->SetMass(12.34);
    full->SetVolume(0.25);
    full->SetName(QStringLiteral("Kłonica"));
    w->SealsAdd(QStringLiteral("PL 9"), 3, QString());
    const QString xml = WagonXml();
    EXPECT_TRUE(xml.contains(QStringLiteral(
        "<technicalProtection><protectionCode>K</protectionCode><number/><marking/><amount>2</amount>"
        "<mass>0,0</mass></technicalProtection>"
        "<technicalProtection><protectionCode/><number/><marking/><amount>0</amount><mass>12,3</mass>"
        "<volume>0,3</volume><name>Kłonica</name></technicalProtection>"))) << xml.toStdString();
    // endsWith also fixes the place of the seal: it is the last element in the wagon, after the
    // technical protections.
    EXPECT_TRUE(xml.endsWith(QStringLiteral("<seal><number>3</number><signs>PL 9</signs></seal></wagon>"))) << xml.toStdString();
}

TEST_F(Export, StationsPayerStatementsAndAttachmentsWithTheirConditions)
{
    TELPCountryData note;
    // With both a siding code and a siding name set, only the code is written. The destination has
    // just the name, so there the name appears.
    note.Stations()->Despatch()->SetSidingCodeTech(QStringLiteral("B1"));
    note.Stations()->Despatch()->SetSiding(QStringLiteral("Bocznica"));
    note.Stations()->Destination()->SetSiding(QStringLiteral("Bocznica 2"));
    // The payer element depends on this identifier; the empty note, which has none, goes straight
    // from the agreement number to the code.
    note.Paying()->SetPayerIdentifier(QStringLiteral("555"));
    auto* st = new TELPCountryStatement;
    note.StatementsList().Add(st);
    // The placeholder [Dane1] stays in the exported text, and its value travels separately in the
    // data element. No statement code is set here, and 099 is written for it.
    st->SetStatementContent(QStringLiteral("Plomby [Dane1]"));
    st->SetData({QStringLiteral("2")});
    auto* named = new TELPCountryAttachment;
    note.AttachmentsList().Add(named);
    named->SetName(QStringLiteral("Faktura"));
    // An attachment without a name is still written, with one copy and no name element.
    note.AttachmentsList().Add(new TELPCountryAttachment);
    // A not-applicable statement without content leaves no trace in the output; only the second
    // one appears.
    note.StatementsNotApplicableList().Add(new TELPCountryStatementNotApplicable);
    auto* na = new TELPCountryStatementNotApplicable;
    note.StatementsNotApplicableList().Add(na);
    na->SetStatementContent(QStringLiteral("Nie dotyczy"));
    auto* file = new TELPAttachmentFile;
    note.AttachmentsFilesList().Add(file);
    // Only the file name is exported, so the sender's folders don't get into the document.
    file->SetFullFileName(QStringLiteral("/home/user/dokumenty/faktura.pdf"));

    const QString xml = Exported(&note);
    EXPECT_TRUE(xml.contains(QStringLiteral("<stationName/><sidingCodeTech>B1</sidingCodeTech></dispatchStation>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<stationName/><siding>Bocznica 2</siding></destinationStation>")));
    EXPECT_TRUE(xml.contains(QStringLiteral(
        "<paying><agreementNumber/><payer><identifier><identifier>555</identifier></identifier></payer><code>11</code></paying>"
        "<statements><consignorStatement><statement>099</statement><statementContent>Plomby [Dane1]</statementContent>"
        "<data>2</data></consignorStatement>"
        "<attachment><documentNumber/><code/><name>Faktura</name><copies>1</copies></attachment>"
        "<attachment><documentNumber/><code/><copies>1</copies></attachment>"
        "<consignorStatementsNotAplicable><consignorStatementsNotAplicable>Nie dotyczy</consignorStatementsNotAplicable>"
        "</consignorStatementsNotAplicable></statements>"
        "<attachments><attachment><name>faktura.pdf</name></attachment></attachments>"))) << xml.toStdString();
}

// Two conditions must both hold: the option was on when the process was made, and the caller asks
// for correction in that run. The steps below try option on without a request, option on with one,
// and option off with one; only the second runs the corrector.
TEST_F(Export, TheCorrectorIsChosenWhenTheProcessIsMadeAndRunsOnlyOnRequest)
{
    TELPCountryData note;
    note.StatementsNotApplicableList().Add(new TELPCountryStatementNotApplicable);
    note.StatementsNotApplicableList().First()->SetStatementContent(QStringLiteral("x"));

    Options.ExportCorrectChars = true;
    IPtr<IELPExportProcess> withCorrector = ExportProcess();
    Options.ExportCorrectChars = false;  // a later change does not reach a made process
    TMemoryStream s;
    withCorrector->Execute(s, &note, srmFile, false);
    EXPECT_TRUE(Corrected.isEmpty());
    withCorrector->Execute(s, &note, srmFile, true);
    // it saw the whole document: the last section written is there
    EXPECT_EQ(Corrected, QStringList{QStringLiteral("attachments")});

    // Cleared first, so that the entry from the previous run can't be taken for one of this run.
    // The new process is made while the option is off, so the request alone has no effect.
    Corrected.clear();
    ExportProcess()->Execute(s, &note, srmFile, true);
    EXPECT_TRUE(Corrected.isEmpty());
}

TEST_F(Export, OtherKindsOfNoteAreRefusedAndNothingIsWritten)
{
    // Overrides just enough to be a concrete note that is not a TELPCountryData, which makes the
    // cast in the export fail.
    class TOther : public TELPDocumentData {
    public:
        void BehalfOfParams(QString&, QString&, int32_t&) override {}
        QString DispatchStationAdministration() override { return {}; }
        QString DispatchStationCode() override { return {}; }
        TObjectListBase* WagonsObjList() override { return nullptr; }
        void DataClear() override {}
    } other;
    auto doc = XmlDom::NewXMLDocument();
    EXPECT_THROW(ExportProcess()->Execute(doc, &other, srmFile, false), EInvalidCast);
    // The document has no root element after the exception, so the kind of note must be checked
    // before anything is created in it.
    EXPECT_TRUE(XmlDom::IsNull(doc->DocumentElement()));
}

TEST_F(Export, CharactersXMLCannotHoldAreLeftOutAndCRSurvives)
{
    TELPCountryData note;
    // A control character, a noncharacter and a lone surrogate: XML 1.0 allows none of them, even
    // as character references, so they have to be dropped and not escaped.
    note.Consignee()->SetName(QStringLiteral("A") + QChar(0x01) + QChar(0xFFFE) + QChar(0xD800) + QStringLiteral("B"));
    note.Consignee()->SetInformation(QStringLiteral("Linia 1\r\nLinia 2"));
    TMemoryStream s;
    ExportProcess()->Execute(s, &note, srmFile, false);
    const QByteArray bytes = s.Data();
    EXPECT_TRUE(bytes.contains("<name>AB</name>"));
    // A parser turns a literal CR LF into a single LF, so the CR survives reading only as the
    // reference &#13;.
    EXPECT_TRUE(bytes.contains("Linia 1&#13;\nLinia 2"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.xml"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    // Closing flushes the buffered bytes; without it xmllint could read an incomplete file.
    f.close();
    QProcess lint;
    lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), path});
    // xmllint has to be installed and on the path: if it can't start, waitForFinished returns
    // false and the test stops here as failed.
    ASSERT_TRUE(lint.waitForFinished(30000));
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();

    // RoundTrip gives the exported document object directly to the import and doesn't read the
    // bytes above, so this checks the line break in the document itself.
    EXPECT_EQ(RoundTrip(&note)->Consignee()->Information(), QStringLiteral("Linia 1\r\nLinia 2"));
}

} // namespace
