// The shipment ids of an electronic note kept in a workbook, read in one
// streaming pass, against pugixml's tree and XPath read of the same bytes:
// the same answer, the same ids and the same error on every file.

#include "documents/import/HbShtFile.h"
#include "documents/workbook/uShtWorkbookStream.h"
#include "documents/workbook/uShtWorkbookXml.h"
#include "documents/workbook/XmlDamage.h"
#include "platform/rtl/Streams.h"
#include <gtest/gtest.h>
#include <QDirIterator>
#include <pugixml.hpp>
#include <random>

namespace {

// The tree reader as it reads a note's ids: the oracle.
bool TreeRead(TStream& AStream, QStringList& AIdArray)
{
    AIdArray.clear();
    AStream.SetPosition(0);
    bool forceUtf8 = false;
    const QByteArray bytes = ShtXmlToParsableBytes(AStream.ToBytes(), forceUtf8);
    pugi::xml_document doc;
    const pugi::xml_parse_result ok = doc.load_buffer(bytes.constData(), size_t(bytes.size()), pugi::parse_default,
                                                      forceUtf8 ? pugi::encoding_utf8 : pugi::encoding_auto);
    if (!ok)
        throw EShtXmlError(QString::fromUtf8(ok.description()));
    const pugi::xpath_node root = doc.select_node("/Skoroszyt");
    if (!root)
        return false;
    const QString id = QString::fromUtf8(root.node().attribute("Id").value());
    static const struct {
        const char* id;
        const char* cls;
    } map[] = {{"ELPDocCountry", "TELPCountryData"}, {"ELPDocCIM", "TELPCIMData"}, {"ELPDocSMGS", "TELPSMGSData"}};
    QByteArray cls;
    for (const auto& m : map)
        if (id.compare(QLatin1String(m.id), Qt::CaseInsensitive) == 0)
            cls = m.cls;
    if (cls.isEmpty())
        return false;
    const QByteArray path = "/Skoroszyt/DocumentsData/Documents/" + cls + "/ShipmentInfo";
    for (const pugi::xpath_node& n : doc.select_nodes(path.constData()))
        AIdArray << QString::fromUtf8(n.node().child("ShipmentId").text().get());
    return true;
}

using TReadFn = std::function<bool(TStream&, QStringList&)>;

// The answer and the ids, or the error, as text to compare and print.
std::string Outcome(const QByteArray& xml, const TReadFn& read)
{
    TMemoryStream stream(xml);
    QStringList ids = {QStringLiteral("left over")};
    QString r;
    try {
        r = read(stream, ids) ? QStringLiteral("true") : QStringLiteral("false");
    } catch (const EShtXmlError& e) {
        return "error: " + e.Message().toStdString();
    }
    for (const QString& id : ids)
        r += QStringLiteral(" [%1]").arg(id);
    return r.toStdString();
}

std::string ByStream(const QByteArray& xml)
{
    return Outcome(xml, [](TStream& s, QStringList& ids) { return THbSHTDocumentELPId().Read(s, ids); });
}

std::string ByTree(const QByteArray& xml)
{
    return Outcome(xml, TreeRead);
}

// True when the streaming pass reads the file itself.
bool StreamTakes(const QByteArray& xml)
{
    bool forceUtf8 = false;
    QByteArray bytes;
    try {
        bytes = ShtXmlToParsableBytes(xml, forceUtf8);
    } catch (const EShtXmlError&) {
        return false;
    }
    TShtNoteTextsRequest request;
    request.Classes = {"TELPCountryData", "TELPCIMData", "TELPSMGSData"};
    request.Item = "ShipmentInfo";
    request.Field = "ShipmentId";
    TShtNoteTexts note;
    return ShtReadNoteTextsStream(bytes, forceUtf8, request, note);
}

QByteArray Cim(const QByteArray& documents)
{
    return "<Skoroszyt Id=\"ELPDocCIM\"><DocumentsData><Documents>" + documents + "</Documents></DocumentsData></Skoroszyt>";
}

QByteArray CimIds(const QByteArray& shipmentId)
{
    return Cim("<TELPCIMData><ShipmentInfo><ShipmentId>" + shipmentId + "</ShipmentId></ShipmentInfo></TELPCIMData>");
}

QByteArray Fixture(const QString& path)
{
    return LoadFileBytes(QStringLiteral(CARV_FIXTURES_DIR "/") + path);
}

TEST(ShtNoteIds, ReadsAsTheTreeDoes)
{
    const struct {
        QByteArray xml;
        const char* expected;  // what both give
        bool taken;            // read by the streaming pass
    } cases[] = {
        {Cim("<TELPCIMData><ShipmentInfo><ShipmentId>S1</ShipmentId></ShipmentInfo>"
             "<ShipmentInfo><ShipmentId>S2</ShipmentId></ShipmentInfo></TELPCIMData>"),
         "true [S1] [S2]", true},
        // the root's id in any case; the elements' names exactly
        {"<Skoroszyt Id=\"elpdocCIM\"><DocumentsData><Documents><TELPCIMData><ShipmentInfo><ShipmentId>S1</ShipmentId>"
         "</ShipmentInfo></TELPCIMData></Documents></DocumentsData></Skoroszyt>",
         "true [S1]", true},
        {"<Skoroszyt Id=\"ELPDOCCOUNTRY\"><DocumentsData><Documents><TELPCountryData><ShipmentInfo><ShipmentId>K1"
         "</ShipmentId></ShipmentInfo></TELPCountryData><TELPCIMData><ShipmentInfo><ShipmentId>C1</ShipmentId>"
         "</ShipmentInfo></TELPCIMData></Documents></DocumentsData></Skoroszyt>",
         "true [K1]", true},
        {"<Skoroszyt Id=\"ELPDocSMGS\"><DocumentsData><Documents><TELPSMGSData><ShipmentInfo><ShipmentId>M1"
         "</ShipmentId></ShipmentInfo></TELPSMGSData></Documents></DocumentsData></Skoroszyt>",
         "true [M1]", true},
        {Cim("<telpcimdata><ShipmentInfo><ShipmentId>a</ShipmentId></ShipmentInfo></telpcimdata>"
             "<TELPCIMData><shipmentinfo><ShipmentId>b</ShipmentId></shipmentinfo>"
             "<ShipmentInfo><shipmentid>c</shipmentid></ShipmentInfo></TELPCIMData>"),
         "true []", true},
        {"<Skoroszyt Id=\"ELPDocCIM\"><documentsdata><Documents><TELPCIMData><ShipmentInfo><ShipmentId>a</ShipmentId>"
         "</ShipmentInfo></TELPCIMData></Documents></documentsdata></Skoroszyt>",
         "true", true},
        // no note
        {"<Skoroszyt Id=\"LP\"><DocumentsData><Documents><TELPCIMData><ShipmentInfo><ShipmentId>S1</ShipmentId>"
         "</ShipmentInfo></TELPCIMData></Documents></DocumentsData></Skoroszyt>",
         "false", true},
        {"<Skoroszyt><DocumentsData/></Skoroszyt>", "false", true},
        {"<Skoroszyt Id=\"ELPDocCIM\"/>", "true", true},
        {"<skoroszyt Id=\"ELPDocCIM\"><DocumentsData><Documents><TELPCIMData><ShipmentInfo><ShipmentId>S1</ShipmentId>"
         "</ShipmentInfo></TELPCIMData></Documents></DocumentsData></skoroszyt>",
         "false", true},
        {"<Inny>" + CimIds("S1") + "</Inny>", "false", true},
        {"<Inny Id=\"ELPDocCIM\"/>", "false", true},
        // the first "Id" counts, references resolved; a leading byte-order mark goes
        {"<Skoroszyt Id=\"ELPDocCIM\" Id=\"LP\"/>", "true", true},
        {"<Skoroszyt Id=\"LP\" Id=\"ELPDocCIM\"/>", "false", true},
        {"<Skoroszyt Ilosc=\"1\" Id=\"&#xFEFF;ELPDoc&#67;IM\"/>", "true", true},
        {"<Skoroszyt Id=\" ELPDocCIM\"/>", "false", true},
        {"<Skoroszyt Id=\"ELPDocCIMX\"/>", "false", true},
        // text that folds to the id's letters, as the long s and the Kelvin sign do
        {"<Skoroszyt Id=\"elpdoc&#x17F;mg&#x17F;\"><DocumentsData><Documents><TELPSMGSData><ShipmentInfo><ShipmentId>M1"
         "</ShipmentId></ShipmentInfo></TELPSMGSData></Documents></DocumentsData></Skoroszyt>",
         "true [M1]", true},
        {"<Skoroszyt Id=\"ELPDocCIM\xC3\xA9\"/>", "false", true},
        // the text of the first "ShipmentId" of each, empty when none
        {Cim("<TELPCIMData><ShipmentInfo/><ShipmentInfo><Other>x</Other></ShipmentInfo>"
             "<ShipmentInfo><ShipmentId/></ShipmentInfo><ShipmentInfo><ShipmentId></ShipmentId></ShipmentInfo>"
             "<ShipmentInfo><ShipmentId>   </ShipmentId><ShipmentId>second</ShipmentId></ShipmentInfo>"
             "<ShipmentInfo><ShipmentId Typ=\"a\">first</ShipmentId><ShipmentId>second</ShipmentId></ShipmentInfo>"
             "</TELPCIMData>"),
         "true [] [] [] [] [] [first]", true},
        {CimIds("  S 1\t"), "true [  S 1\t]", true},
        {CimIds("a\r\nb\rc\n"), "true [a\nb\nc\n]", true},
        {CimIds("&lt;S&amp;1&gt;&quot;&apos;&#x41;&#66;&#x17C;&#x1F600;"), "true [<S&1>\"'ABż😀]", true},
        {CimIds("&#xFEFF;S1"), "true [S1]", true},
        {CimIds("Zażółć"), "true [Zażółć]", true},
        {CimIds("  &amp;"), "true [  &]", true},
        // the first text node: around markup, inside nothing deeper
        {CimIds("   <x>inner</x>outer<y/>more"), "true [outer]", true},
        {CimIds("ab<!--c-->cd"), "true [ab]", true},
        {CimIds("ab<?pi x?>cd"), "true [ab]", true},
        {CimIds("<!-- c -->ab"), "true [ab]", true},
        {CimIds("<![CDATA[c<&>\r\n1]]>x"), "true [c<&>\n1]", true},
        {CimIds("  <![CDATA[c]]>"), "true [c]", true},
        {CimIds("<![CDATA[]]>x"), "true []", true},
        {CimIds("x<![CDATA[c]]>"), "true [x]", true},
        {CimIds("<x><![CDATA[c]]></x>"), "true []", true},
        // every DocumentsData, Documents and class element, in document order; no other depth
        {"<Skoroszyt Id=\"ELPDocCIM\"><Dokumenty><Dokument A=\"1\" B=\"&amp;\"/></Dokumenty>"
         "<DocumentsData><Documents><TELPCIMData><ShipmentInfo><ShipmentId>1</ShipmentId></ShipmentInfo>"
         "</TELPCIMData><Other><TELPCIMData><ShipmentInfo><ShipmentId>no</ShipmentId></ShipmentInfo></TELPCIMData>"
         "</Other><ShipmentInfo><ShipmentId>no</ShipmentId></ShipmentInfo><TELPCIMData><Wagons><ShipmentInfo>"
         "<ShipmentId>no</ShipmentId></ShipmentInfo></Wagons><ShipmentInfo><x><ShipmentId>no</ShipmentId></x>"
         "<ShipmentId>2</ShipmentId></ShipmentInfo></TELPCIMData></Documents><Documents><TELPCIMData><ShipmentInfo>"
         "<ShipmentId>3</ShipmentId></ShipmentInfo></TELPCIMData></Documents></DocumentsData><Other/>"
         "<DocumentsData><Documents><TELPCIMData><ShipmentInfo><ShipmentId>4</ShipmentId></ShipmentInfo>"
         "</TELPCIMData></Documents></DocumentsData></Skoroszyt>",
         "true [1] [2] [3] [4]", true},
        {"\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<!-- a note -->\r\n" + CimIds("S1") + "\r\n",
         "true [S1]", true},
        {"<?xml version=\"1.0\" encoding=\"windows-1250\"?>" + CimIds("\xBF\xF3\xB3"), "true [żół]", true},
        // left to the tree
        {CimIds("a&nbsp;b"), "true [a&nbsp;b]", false},
        {"<!DOCTYPE Skoroszyt>" + CimIds("S1"), "true [S1]", false},
        {CimIds("S1") + "<Drugi/>", "true [S1]", false},
        {"", "error: No document element found", false},
        {CimIds("S1").chopped(1), "error: Error parsing end element tag", false},
        {Cim("<TELPCIMData><ShipmentInfo><ShipmentId>S1</ShipmentInfo></TELPCIMData>"), "error: Start-end tags mismatch",
         false},
        {"<Skoroszyt Id=\"ELPDocCIM\" Id/>", "error: Error parsing element attribute", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml.toStdString());
        EXPECT_EQ(ByTree(c.xml), c.expected);
        EXPECT_EQ(ByStream(c.xml), ByTree(c.xml));
        EXPECT_EQ(StreamTakes(c.xml), c.taken);
    }
    // UTF-16 goes to the tree
    const QString text = QString::fromUtf8(CimIds("Zażółć"));
    QByteArray utf16("\xFF\xFE");
    utf16.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    EXPECT_EQ(ByStream(utf16), "true [Zażółć]");
    EXPECT_FALSE(StreamTakes(utf16));
}

// The workbooks of the tests: the e-document note (as written, and with its
// documents under the class names the ids are read from) and every other.
TEST(ShtNoteIds, ReadsTheFixturesAsTheTreeDoes)
{
    const QByteArray note = Fixture(QStringLiteral("enote/model/intake/edoc-country.sht"));
    QByteArray named = note;
    named.replace("TObject", "TELPCountryData");
    EXPECT_EQ(ByStream(named), "true [1234567820260100] [1234567820260101]");
    EXPECT_EQ(ByStream(note), "true");
    int files = 0;
    for (QDirIterator it(QStringLiteral(CARV_FIXTURES_DIR), {QStringLiteral("*.sht")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = it.next();
        SCOPED_TRACE(path.toStdString());
        const QByteArray xml = LoadFileBytes(path);
        EXPECT_EQ(ByStream(xml), ByTree(xml));
        ++files;
    }
    EXPECT_GT(files, 1);
    EXPECT_EQ(ByStream(named), ByTree(named));
}

// A memory stream's bytes are read where they are, a file's through a copy:
// the same ids, and either stream is left at its end as after the copy.
TEST(ShtNoteIds, FileAndMemoryStreamsAlike)
{
    QByteArray note = Fixture(QStringLiteral("enote/model/intake/edoc-country.sht"));
    note.replace("TObject", "TELPCountryData");
    const QString path = QStringLiteral(CARV_BINARY_DIR "/sht-note-ids.sht");
    SaveFileAtomic(path, note);
    TFileStream file(path, fmOpenRead);
    TMemoryStream memory(note);
    for (TStream* stream : {static_cast<TStream*>(&file), static_cast<TStream*>(&memory)}) {
        stream->SetPosition(7);
        QStringList ids;
        EXPECT_TRUE(THbSHTDocumentELPId().Read(*stream, ids));
        EXPECT_EQ(ids, (QStringList{QStringLiteral("1234567820260100"), QStringLiteral("1234567820260101")}));
        EXPECT_EQ(stream->Position(), note.size());
    }
}

TEST(ShtNoteIds, EveryTruncationAsTheTree)
{
    QByteArray note = Fixture(QStringLiteral("enote/model/intake/edoc-country.sht"));
    note.replace("TObject", "TELPCountryData");
    for (qsizetype n = 0; n < note.size(); ++n) {
        const QByteArray part = note.left(n);
        ASSERT_EQ(ByStream(part), ByTree(part)) << n;
    }
}

// Random damage to small notes: whatever the streaming pass takes, it reads
// as the tree does, and it fails as the tree fails.
TEST(ShtNoteIds, DamagedNotesAsTheTree)
{
    const QByteArray originals[] = {
        "\xEF\xBB\xBF<?xml version=\"1.0\"?><Skoroszyt Id=\"ELPDocCIM\"><DocumentsData><Documents><TELPCIMData>"
        "<ShipmentInfo T='x'><ShipmentId>S1</ShipmentId><W>&amp;</W></ShipmentInfo></TELPCIMData><TELPCIMData>"
        "<ShipmentInfo><ShipmentId>a<![CDATA[b]]>&lt;c</ShipmentId></ShipmentInfo></TELPCIMData></Documents>"
        "</DocumentsData></Skoroszyt>",
        "<Skoroszyt Id='ELPDocCountry'><Dokumenty><Dokument A=\"1\"/></Dokumenty><DocumentsData><Documents>"
        "<TELPCountryData><ShipmentInfo><x/> <ShipmentId> <!--k-->K&#x41;1 </ShipmentId></ShipmentInfo>"
        "<ShipmentInfo/></TELPCountryData></Documents></DocumentsData></Skoroszyt>",
    };
    std::mt19937 random(45);
    int taken = 0, total = 0;
    for (const QByteArray& original : originals) {
        for (int k = 0; k < 3000; ++k) {
            const QByteArray x = DamagedXml(original, random, 2);
            ASSERT_EQ(ByStream(x), ByTree(x)) << x.toStdString();
            taken += StreamTakes(x);
            ++total;
        }
    }
    // most damage breaks a note this small; enough must be left for the
    // streaming pass to read, or the test proves little
    EXPECT_GT(taken, total / 20);
}

} // namespace
