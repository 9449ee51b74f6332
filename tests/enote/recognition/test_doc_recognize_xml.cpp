// The workbook and carrier-note recognisers: what they accept, what id they
// read, and what they turn away without an error.
#include "enote/recognition/CarrierXmlSettings.h"
#include "enote/recognition/uCommonDocRecognizeXML.h"
#include "platform/rtl/AnsiCodePage.h"
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <gtest/gtest.h>

// GoogleTest finds this by argument-dependent lookup, so it stands in the global namespace beside
// QString, outside the anonymous one. Failure messages then show the text itself.
[[maybe_unused]] static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// One row for either recogniser. The content is raw bytes because some rows depend on the
// encoding, and the id is empty wherever the document is refused.
struct TCase {
    const char* name;
    QByteArray content;
    bool recognized;
    QString id;
};

// Shows a row by its name, which keeps the raw bytes of the content out of the test output.
void PrintTo(const TCase& c, std::ostream* os) { *os << c.name; }

// Writes the byte order mark FF FE and then the low byte of each unit before the high one: "Ś",
// U+015A, becomes 5A 01.
QByteArray Utf16LeWithBom(const QString& text)
{
    QByteArray out("\xFF\xFE");
    for (QChar ch : text) {
        out += char(ch.unicode() & 0xFF);
        out += char(ch.unicode() >> 8);
    }
    return out;
}

// Runs one row through a recogniser. The id starts with a leftover text, so a refused document
// passes only if Recognize clears the id instead of leaving it alone.
template <class TRecognizer>
void Check(const TCase& c)
{
    TMemoryStream stream(c.content);
    QString id = QStringLiteral("left over");
    IPtr<IHbDocTypeRecognizer> recognizer(new TRecognizer);
    EXPECT_EQ(recognizer->Recognize(stream, id), c.recognized);
    EXPECT_EQ(id, c.id);
}

// ---------------------------------------------------------------- workbooks

class WorkbookRecognizer : public testing::TestWithParam<TCase> {};

TEST_P(WorkbookRecognizer, ReadsTheRootId) { Check<TDocTypeRecognizerSHT>(GetParam()); }

// The root name is matched ignoring case, but the attribute must be spelled exactly Id, and a
// prefixed root is refused. A missing Id refuses the document while an empty one is accepted. The
// UTF-16 and windows-1250 rows must give the same id, so the bytes are decoded before it is read,
// and an unknown encoding is a refusal, not an error.
INSTANTIATE_TEST_SUITE_P(
    Cases, WorkbookRecognizer,
    testing::Values(
        TCase{"plain", "<Skoroszyt Id=\"LP\"/>", true, "LP"},
        TCase{"root name in capitals", "<SKOROSZYT Id=\"ELPDocCIM\"></SKOROSZYT>", true, "ELPDocCIM"},
        TCase{"lower-case root", "\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n  <skoroszyt Id=\"elpdoccim\"/>", true, "elpdoccim"},
        TCase{"empty id is an id", "<Skoroszyt Id=\"\"/>", true, ""},
        TCase{"prefixed root", "<x:Skoroszyt xmlns:x=\"urn:x\" Id=\"LP\"/>", false, ""},
        TCase{"no Id", "<Skoroszyt Ilosc=\"1\"/>", false, ""},
        TCase{"Id in another case", "<Skoroszyt ID=\"LP\"/>", false, ""},
        TCase{"workbook below another root", "<Root><Skoroszyt Id=\"LP\"/></Root>", false, ""},
        TCase{"not well-formed", "<Skoroszyt Id=\"LP\">", false, ""},
        TCase{"not XML", "Skoroszyt Id=LP", false, ""},
        TCase{"empty", "", false, ""},
        TCase{"binary", QByteArray("\0\x01\x02<Skoroszyt Id=\"LP\"/>", 22), false, ""},
        TCase{"UTF-16 with a mark", Utf16LeWithBom(QStringLiteral("<Skoroszyt Id=\"Świadectwo\"/>")), true,
              QStringLiteral("Świadectwo")},
        TCase{"declared windows-1250",
              "<?xml version=\"1.0\" encoding=\"windows-1250\"?><Skoroszyt Id=\"" + StringToAnsi(QStringLiteral("Świadectwo"))
                  + "\"/>",
              true, QStringLiteral("Świadectwo")},
        TCase{"unknown declared encoding", "<?xml version=\"1.0\" encoding=\"x-none\"?><Skoroszyt Id=\"LP\"/>", false, ""},
        // an entity of an internal subset is never expanded, an external one never read
        TCase{"entity from a DTD",
              "<!DOCTYPE Skoroszyt [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><Skoroszyt Id=\"&x;\"/>", true,
              "&x;"}),
    [](const testing::TestParamInfo<TCase>& info) {
        QString n = QString::fromLatin1(info.param.name);
        // GoogleTest allows just letters, digits and underscores in these names, so "UTF-16 with a
        // mark" becomes UTF_16_with_a_mark. Row names must be unique, also after this replacement.
        n.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QStringLiteral("_"));
        return n.toStdString();
    });

// ---------------------------------------------------------------- carrier notes

QByteArray Note(const QString& root, const QString& inner)
{
    // The root argument may carry attributes, and the end tag takes just the part before the first
    // blank: "tns:shipment xmlns:tns=..." is closed with "tns:shipment".
    return QStringLiteral("<%1>%2</%3>").arg(root, inner, root.section(u' ', 0, 0)).toUtf8();
}

// Asks the settings at each call, so the rows follow the configured namespace instead of repeating
// it.
QString Ns() { return HbELPPKPCargo::ELPNamespaceURI(); }

// Stands above its users because objects of one source file are initialised from top to bottom.
const QString Kind = QStringLiteral("<shipmentBaseInfo><kind>CIM</kind></shipmentBaseInfo>");

// What counts is the namespace the root itself is in, compared ignoring case. Its prefix and local
// name are free, and declaring the namespace for a prefix the root does not use is not enough.
// Below it, only the first shipmentBaseInfo is looked at, and it must have no prefix. The kind is
// all text inside the element with comments left out: "co", "un", "tr" and "y" join to "country".
std::vector<TCase> CarrierCases()
{
    return {
        {"tns prefix", Note("tns:shipment xmlns:tns=\"" + Ns() + "\"", Kind), true, "CIM"},
        {"another prefix", Note("a:shipment xmlns:a=\"" + Ns() + "\"", Kind), true, "CIM"},
        {"default namespace", Note("shipment xmlns=\"" + Ns() + "\"", Kind), true, "CIM"},
        {"namespace in capitals", Note("tns:shipment xmlns:tns=\"" + Ns().toUpper() + "\"", Kind), true, "CIM"},
        {"any root name", Note("tns:arrival xmlns:tns=\"" + Ns() + "\"", Kind), true, "CIM"},
        {"CIM/CUV", Note("tns:shipment xmlns:tns=\"" + Ns() + "\"",
                         "<shipmentBaseInfo><kind>CIM/CUV</kind></shipmentBaseInfo>"),
         true, "CIM/CUV"},
        {"kind text joined", Note("tns:shipment xmlns:tns=\"" + Ns() + "\"",
                                  "<shipmentBaseInfo><kind>co<!-- x -->un<b>tr</b><![CDATA[y]]></kind></shipmentBaseInfo>"),
         true, "country"},
        {"no namespace", Note("shipment", Kind), false, ""},
        {"another namespace", Note("tns:shipment xmlns:tns=\"urn:other\"", Kind), false, ""},
        {"namespace bound to another prefix",
         Note("b:shipment xmlns:a=\"" + Ns() + "\" xmlns:b=\"urn:other\"", Kind), false, ""},
        {"prefixed shipmentBaseInfo",
         Note("tns:shipment xmlns:tns=\"" + Ns() + "\"", "<tns:shipmentBaseInfo><kind>CIM</kind></tns:shipmentBaseInfo>"),
         false, ""},
        {"no kind", Note("tns:shipment xmlns:tns=\"" + Ns() + "\"", "<shipmentBaseInfo><type>x</type></shipmentBaseInfo>"),
         false, ""},
        {"kind only in a later shipmentBaseInfo",
         Note("tns:shipment xmlns:tns=\"" + Ns() + "\"", "<shipmentBaseInfo/>" + Kind), false, ""},
        {"no shipmentBaseInfo", Note("tns:shipment xmlns:tns=\"" + Ns() + "\"", "<wagons/>"), false, ""},
        {"not well-formed", Note("tns:shipment xmlns:tns=\"" + Ns() + "\"", Kind).chopped(1), false, ""},
        {"workbook", "<Skoroszyt Id=\"ELPDocCIM\"/>", false, ""},
    };
}

class CarrierNoteRecognizer : public testing::TestWithParam<TCase> {};

TEST_P(CarrierNoteRecognizer, ReadsTheKind) { Check<TDocTypeRecognizerELP>(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Cases, CarrierNoteRecognizer, testing::ValuesIn(CarrierCases()),
                         [](const testing::TestParamInfo<TCase>& info) {
                             QString n = QString::fromLatin1(info.param.name);
                             // The same replacement as for the workbooks; "CIM/CUV" becomes
                             // CIM_CUV.
                             n.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QStringLiteral("_"));
                             return n.toStdString();
                         });

// A configured namespace replaces the former one and is not added to it, so a note in the former
// namespace is refused from then on.
TEST(CarrierNoteRecognizer, FollowsTheConfiguredNamespace)
{
    // A copy, not a reference, since the settings it came from are changed below and restored from
    // it.
    const auto saved = HbELPPKPCargo::CarrierXmlSettings();
    auto settings = saved;
    settings.ELPNamespaceURI = QStringLiteral("urn:carrier:real");
    HbELPPKPCargo::SetCarrierXmlSettings(settings);
    QString id;
    TMemoryStream configured(Note("t:shipment xmlns:t=\"urn:carrier:real\"", Kind));
    TMemoryStream byDefault(Note("t:shipment xmlns:t=\"" + saved.ELPNamespaceURI + "\"", Kind));
    const bool configuredOk = TDocTypeRecognizerELP().Recognize(configured, id);
    const bool defaultOk = TDocTypeRecognizerELP().Recognize(byDefault, id);
    // The settings are shared by the whole program, so they are put back before the results are
    // checked and other tests do not see the changed namespace.
    HbELPPKPCargo::SetCarrierXmlSettings(saved);
    EXPECT_TRUE(configuredOk);
    EXPECT_FALSE(defaultOk);
}

// ---------------------------------------------------------------- streams

TEST(DocTypeRecognizers, ReadFromTheCurrentPosition)
{
    TMemoryStream stream(QByteArray("garbage") + "<Skoroszyt Id=\"LP\"/>");
    // Skips the seven bytes of "garbage". Read from the start, the content would not be XML.
    stream.SetPosition(7);
    QString id;
    EXPECT_TRUE(TDocTypeRecognizerSHT().Recognize(stream, id));
    EXPECT_EQ(id, "LP");
    // Set again so that the second recogniser starts at the same byte, wherever the first one left
    // the stream.
    stream.SetPosition(7);
    EXPECT_FALSE(TDocTypeRecognizerELP().Recognize(stream, id));
    // The id still held "LP" from the call before, so the empty text shows that a refusal clears
    // it.
    EXPECT_EQ(id, "");
}

// A stream too large to be a document of ours is turned away unread.
class THugeStream : public TStream {
public:
    // Any call fails the test, and returning 0 reports the end of the data, so a loop that reads
    // until then would still finish.
    int64_t Read(void*, int64_t) override
    {
        ADD_FAILURE() << "read";
        return 0;
    }
    int64_t Write(const void*, int64_t) override { return 0; }
    int64_t Seek(int64_t, TSeekOrigin) override { return 0; }
    // One byte over the limit, the smallest size that has to be refused.
    int64_t GetSize() override { return MaxRecognizedXmlSize + 1; }
};

// The size has to be asked for before the first read, and this must hold for both recognisers.
TEST(DocTypeRecognizers, HugeStreamsAreNotRead)
{
    THugeStream stream;
    QString id;
    EXPECT_FALSE(TDocTypeRecognizerSHT().Recognize(stream, id));
    EXPECT_FALSE(TDocTypeRecognizerELP().Recognize(stream, id));
}

// The recognisers are tried in turn on one stream, as a caller looking for the document type might
// do. The workbook one has to decline without an error so that the next gets its chance.
TEST(DocTypeRecognizers, TheIntakeNoteFixtureIsACimNote)
{
    QFile f(QStringLiteral(CARV_FIXTURES_DIR "/enote/model/intake/cim_note.xml"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    TMemoryStream stream(f.readAll());
    QString id;
    EXPECT_FALSE(TDocTypeRecognizerSHT().Recognize(stream, id));
    // The first attempt may have moved the position, and recognition starts from wherever the
    // stream stands.
    stream.SetPosition(0);
    EXPECT_TRUE(TDocTypeRecognizerELP().Recognize(stream, id));
    EXPECT_EQ(id, "CIM");
}

} // namespace
