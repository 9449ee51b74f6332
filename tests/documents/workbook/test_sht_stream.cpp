// The streaming workbook reader against the pugixml tree reader: the same
// sheets value for value on every file it takes, the same error on every file
// that is broken, and no crash, hang or runaway memory on hostile input.

#include "documents/workbook/uShtWorkbookStream.h"
#include "documents/workbook/uShtWorkbookXml.h"
#include "documents/workbook/XmlDamage.h"
#include "platform/rtl/Streams.h"
#include <gtest/gtest.h>
#include <random>

namespace {

using Items = std::vector<std::pair<QString, QString>>;

// A workbook read by one reader, or the error it gave, as text to compare and print.
QString Outcome(const std::function<TShtWorkbook()>& read)
{
    TShtWorkbook wb;
    try {
        wb = read();
    } catch (const EShtXmlError& e) {
        return QStringLiteral("error: ") + e.Message();
    }
    QString r = QStringLiteral("Id=[%1] Ilosc=[%2] Size=[%3]\n").arg(wb.Id, wb.Count, wb.Size);
    for (const TShtWorkbookSheet& s : wb.Sheets) {
        r += QStringLiteral("sheet\n");
        const Items items = s.Data->Items();
        for (const auto& [name, value] : items) {
            r += QStringLiteral("  [%1]=[%2]\n").arg(name, value);
            // and found by name, as the forms look fields up
            if (!s.Data->ContainsKey(name) || s.Data->Value(name) != value)
                r += QStringLiteral("  not found by name\n");
        }
        for (const TShtWorkbookAttachment& a : s.Attachments)
            r += QStringLiteral("  attachment [%1] [%2]\n").arg(a.FileName, a.Name);
    }
    return r;
}

QString ByStream(const QByteArray& xml)
{
    return Outcome([&] { return ShtReadWorkbook(xml); });
}

QString ByTree(const QByteArray& xml)
{
    return Outcome([&] { return ShtReadWorkbookTree(xml); });
}

// True when the streaming reader reads the file itself (the tree reader is not asked).
bool StreamTakes(const QByteArray& xml)
{
    TShtWorkbook wb;
    bool forceUtf8 = false;
    QByteArray bytes;
    try {
        bytes = ShtXmlToParsableBytes(xml, forceUtf8);
    } catch (const EShtXmlError&) {
        return false;  // an encoding no reader knows
    }
    try {
        return ShtReadWorkbookStream(bytes, forceUtf8, wb);
    } catch (const EShtXmlError&) {
        return true;  // read to the end: no workbook in it
    }
}

void ExpectSameAsTree(const QByteArray& xml, bool streamTakes)
{
    SCOPED_TRACE(xml.left(300).toStdString());
    const QString stream = ByStream(xml);
    EXPECT_EQ(stream.toStdString(), ByTree(xml).toStdString());
    EXPECT_FALSE(stream.contains(QStringLiteral("not found by name")));
    EXPECT_EQ(StreamTakes(xml), streamTakes);
}

QByteArray Fixture(const char* name)
{
    return LoadFileBytes(QStringLiteral(CARV_FIXTURES_DIR "/documents/workbook/") + QLatin1String(name));
}

// ---------------------------------------------------------------- generated workbooks

// One random workbook that uses every construct the streaming reader reads.
class TWorkbookGenerator {
public:
    explicit TWorkbookGenerator(uint32_t seed) : FRandom(seed) {}

    QByteArray Workbook()
    {
        QByteArray x;
        if (Chance(2))
            x += "\xEF\xBB\xBF";
        if (Chance(2))
            x += Pick({"<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>", "<?xml version='1.0'?>",
                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"});
        x += Misc(true);
        const bool wrapped = Chance(6);
        if (wrapped)
            x += "<Dane" + Attributes(2) + ">" + Misc(false) + "<Inny/>";
        const QByteArray root = Pick({"Skoroszyt", "skoroszyt", "SKOROSZYT"});
        x += "<" + root + Gap() + "Ilosc=" + Quoted("3") + Gap() + "Id=" + Quoted(Pick({"LP", "CIM2006", "Ł&amp;Ż"}))
             + Gap() + "Size=" + Quoted("15904") + Space() + ">" + Misc(false);
        if (Chance(5))
            x += "<Uwagi a='1'>tekst<b/></Uwagi>";
        if (Chance(10)) {
            x += "<Dokumenty/>";
        } else {
            x += "<Dokumenty>" + Misc(false);
            const int sheets = Int(0, 4);
            for (int s = 0; s < sheets; ++s)
                x += Sheet() + Misc(false);
            x += "</Dokumenty" + Space() + ">";
        }
        x += Misc(false) + "</" + root + ">";
        if (wrapped)
            x += Misc(false) + "</Dane>";
        x += Misc(true);
        return x;
    }

private:
    bool Chance(int in) { return std::uniform_int_distribution<int>(0, in - 1)(FRandom) == 0; }
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(FRandom); }
    QByteArray Pick(std::initializer_list<const char*> items)
    {
        return QByteArray(items.begin()[Int(0, int(items.size()) - 1)]);
    }

    QByteArray Space()
    {
        static const char* const spaces[] = {"", "", "", " ", "  ", "\t", "\r\n", "\n  ", " \r "};
        return spaces[Int(0, 8)];
    }

    // Whitespace where XML needs some.
    QByteArray Gap()
    {
        const QByteArray s = Space();
        return s.isEmpty() ? QByteArray(" ") : s;
    }

    // Comments, processing instructions and whitespace where markup may stand.
    QByteArray Misc(bool topLevel)
    {
        QByteArray r;
        const int n = Int(0, 2);
        for (int i = 0; i < n; ++i) {
            switch (Int(0, 4)) {
            case 0: r += "<!-- komentarz -- z <b>znacznikami</b> & ampersandem -->"; break;
            case 1: r += "<!---->"; break;
            case 2: r += "<?przetwarzanie dane=\"1\" ? > ?>"; break;
            case 3: r += topLevel ? "\r\n" : "\n\t "; break;
            default: r += "<?xml-stylesheet href='a.xsl'?>"; break;
            }
        }
        return r;
    }

    QByteArray Quoted(const QByteArray& v)
    {
        // a value may hold the other quote
        if (Chance(2))
            return "\"" + v + (Chance(5) ? "'" : "") + "\"";
        return "'" + v + (Chance(5) ? "\"" : "") + "'";
    }

    QByteArray Value()
    {
        static const char* const pieces[] = {
            "Zażółć gęślą jaźń", "ŁÓDŹ", "abc", "123", "&amp;", "&lt;", "&gt;", "&quot;", "&apos;", "&#13;&#10;",
            "&#9;", "&#x141;", "&#X;", "&#x1F682;", "&#xfffd;", "&#00065;", "&#1;", "&#x10FFFF;", "\r\n", "\r", "\n",
            "\t", " ", "  ", "<", ">", "]]>", "=", "/", "?", "€", "\x01", "\x1F",
            "Kopalnia Węgla Kamiennego &quot;Bogdanka&quot; S.A.", "Węgiel kamienny energetyczny, sortyment groszek",
        };
        QByteArray v;
        const int n = Int(0, 5);
        for (int i = 0; i < n; ++i) {
            QByteArray piece = pieces[Int(0, int(std::size(pieces)) - 1)];
            if (piece == "&#X;")
                piece = "&#x" + QByteArray::number(Int(0x20, 0x2FF), 16).toUpper() + ";";
            v += piece;
        }
        return v;
    }

    QByteArray FieldName()
    {
        static const char* const names[] = {"NADAWCA____", "ODBIORCA_1_", "MASA_______", "WAG_NR_001_", "GRAN.OBCIAZ",
                                            "ŻÓŁW_1",      "a:b",         "_x-y.z",      "Ilosc",       "Nazwa"};
        return names[Int(0, int(std::size(names)) - 1)];
    }

    QByteArray Attributes(int most)
    {
        QByteArray r;
        const int n = Int(0, most);
        for (int i = 0; i < n; ++i)
            r += (Chance(3) ? QByteArray("\r\n\t") : QByteArray(" ")) + FieldName() + Space() + "=" + Space()
                 + Quoted(Value());
        return r;
    }

    QByteArray Text()
    {
        static const char* const pieces[] = {"tekst", "  ",   "\r\n", "&amp;&#x142;", " x ", "&gt;]]>", "\t",
                                             "Żuraw", "<!-- c -->", "<?pi x?>", "<![CDATA[ <a>&amp;\r\n ]]>",
                                             "<![CDATA[]]>", "<b>wewnątrz</b>", "<c/>", "<d e='f'> g </d>"};
        QByteArray t;
        const int n = Int(0, 4);
        for (int i = 0; i < n; ++i)
            t += pieces[Int(0, int(std::size(pieces)) - 1)];
        return t;
    }

    QByteArray Sheet()
    {
        const QByteArray name = Pick({"Dokument", "Dokument", "Arkusz", "dokument"});
        QByteArray s = "<" + name + Attributes(8) + Space();
        if (Chance(4))
            return s + "/>";
        s += ">";
        const int children = Int(0, 4);
        for (int i = 0; i < children; ++i) {
            switch (Int(0, 3)) {
            case 0: {
                s += "<DokumentyZalaczone>" + Misc(false);
                const int n = Int(0, 3);
                for (int k = 0; k < n; ++k) {
                    const QByteArray tag = Chance(5) ? "Inny" : "DokumentZalaczony";
                    s += "<" + tag;
                    if (!Chance(4))
                        s += " NazwaPliku=" + Quoted(Value());
                    if (!Chance(3))
                        s += " Nazwa=" + Quoted(Value());
                    if (Chance(5))
                        s += " Nazwa=" + Quoted("drugi");
                    s += Chance(2) ? QByteArray("/>") : "><x/></" + tag + ">";
                }
                s += "</DokumentyZalaczone>";
                break;
            }
            case 1: {
                const QByteArray f = FieldName();
                s += Chance(4) ? "<" + f + "/>" : "<" + f + Attributes(1) + ">" + Text() + "</" + f + Space() + ">";
                break;
            }
            default:
                s += Misc(false) + Text().replace("<c/>", "");
                break;
            }
        }
        return s + "</" + name + ">";
    }

    std::mt19937 FRandom;
};

// ---------------------------------------------------------------- tests

TEST(ShtWorkbookStream, ReadsTheFixturesAsTheTreeReaderDoes)
{
    for (const char* name : {"lp.sht", "cim2006.sht"}) {
        SCOPED_TRACE(name);
        const QByteArray xml = Fixture(name);
        ExpectSameAsTree(xml, true);
        EXPECT_GT(ShtReadWorkbook(xml).Sheets.size(), 0);
    }
}

TEST(ShtWorkbookStream, ReadsGeneratedWorkbooksAsTheTreeReaderDoes)
{
    TWorkbookGenerator gen(20261218);
    for (int i = 0; i < 400; ++i)
        ExpectSameAsTree(gen.Workbook(), true);
}

// Sheets of one layout share their index; each still finds its own values.
// A value that begins with U+FEFF (&#xFEFF;) keeps it in both readers: a
// value split by a corrector and written again must not lose it.
TEST(ShtWorkbookStream, ByteOrderMarkAtTheStartOfAValueStays)
{
    const QByteArray xml = Fixture("byte-order-mark-in-values.sht");
    const QString bom(QChar(0xFEFF));
    const QString want = QStringLiteral("Id=[%1LP] Ilosc=[1] Size=[10]\nsheet\n  [A]=[%1x]\n  [B]=[%1%1y]\n  [C]=[z%1]\n"
                                        "  [D]=[%1w]\n  attachment [%1a.pdf] [%1n]\n")
                             .arg(bom);
    EXPECT_TRUE(StreamTakes(xml));
    EXPECT_EQ(ByStream(xml).toStdString(), want.toStdString());
    EXPECT_EQ(ByTree(xml).toStdString(), want.toStdString());
}

TEST(ShtWorkbookStream, SheetsOfOneLayoutFindTheirOwnValues)
{
    QByteArray xml = "<Skoroszyt><Dokumenty>";
    for (int s = 0; s < 4; ++s) {
        xml += "<Dokument";
        for (int f = 0; f < 40; ++f)
            xml += " F" + QByteArray::number(f) + "=\"" + QByteArray::number(s * 100 + f) + "\"";
        xml += "/>";
    }
    xml += "</Dokumenty></Skoroszyt>";
    ASSERT_TRUE(StreamTakes(xml));
    TShtWorkbook wb = ShtReadWorkbook(xml);
    ASSERT_EQ(wb.Sheets.size(), 4);
    for (int s = 0; s < 4; ++s)
        for (int f = 0; f < 40; ++f)
            ASSERT_EQ(wb.Sheets[s].Data->Value(QStringLiteral("F%1").arg(f)), QString::number(s * 100 + f)) << s << " " << f;
    // a change to one sheet's fields stays in that sheet
    wb.Sheets[1].Data->AddOrSetValue(QStringLiteral("F0"), QStringLiteral("x"));
    wb.Sheets[1].Data->AddOrSetValue(QStringLiteral("NEW"), QStringLiteral("y"));
    EXPECT_EQ(wb.Sheets[2].Data->Value(QStringLiteral("F0")), QStringLiteral("200"));
    EXPECT_FALSE(wb.Sheets[2].Data->ContainsKey(QStringLiteral("NEW")));
    EXPECT_EQ(wb.Sheets[1].Data->Value(QStringLiteral("F39")), QStringLiteral("139"));
}

// Each sheet is matched against the names of the sheet before, in their
// order, and copies its index when it has them all in that order: sheets that
// change their layout in every way between neighbours read as the tree reader
// reads them, and every field is found by its name.
TEST(ShtWorkbookStream, SheetsThatChangeTheirLayoutFindTheirOwnValues)
{
    const QByteArray n16 = "ABCDEFGHIJKLMNOP", n17 = n16 + "Q", n31 = n16 + "QRSTUVWXYZ01234";
    const QByteArray sheets[] = {
        "<Dokument A='1' B='2' C='3' " + n16 + "='4' " + n17 + "='5' " + n31 + "='6'/>",
        // the same
        "<Dokument A='1' B='2' C='3' " + n16 + "='4' " + n17 + "='5' " + n31 + "='6'/>",
        // two swapped, names that the expected one begins, or that begin it, or differ in the last byte
        "<Dokument B='1' A='2' C1='3' " + n16.left(15) + "X='4' " + n17.left(16) + "P='5' " + n31 + "X='6'/>",
        // one fewer, then one more, a name twice (the first wins)
        "<Dokument B='1' A='2' C1='3'/>",
        "<Dokument B='1' A='2' C1='3' D='4'/>",
        "<Dokument B='1' B='2' A='3' C1='4' D='5'/>",
        // written otherwise: spaces around '=', the other quote
        "<Dokument B = '1' A=\"2\" C1 ='3' D= \"4\"/>",
        "<Dokument/>",
        "<Dokument A='1'/>",
    };
    QByteArray xml = "<Skoroszyt><Dokumenty>";
    for (QByteArray sheet : sheets)
        xml += sheet.contains("= ") ? sheet : sheet.replace('\'', '"');  // written as the system writes
    ExpectSameAsTree(xml + "</Dokumenty></Skoroszyt>", true);
    // the file ends in or after the expected name (fewer than 16 bytes left to compare)
    for (const QByteArray& name : {QByteArray("B"), n16, n31}) {
        const QByteArray before = xml + "<Dokument A='1' " + name + "='2'/><Dokument A='1' ";
        const QByteArray rest = name + "='2'/></Dokumenty></Skoroszyt>";
        for (int cut = 0; cut < rest.size(); ++cut) {
            const QByteArray part = before + rest.left(cut);
            EXPECT_EQ(ByStream(part), ByTree(part)) << part.toStdString();
        }
        ExpectSameAsTree(before + rest, true);
    }
}

TEST(ShtWorkbookStream, ConstructsValueForValue)
{
    const QByteArray head = "<Skoroszyt Id='X'><Dokumenty>";
    const QByteArray tail = "</Dokumenty></Skoroszyt>";
    const struct {
        const char* name;
        QByteArray sheet;
        Items expected;
    } cases[] = {
        {"entities and references", "<D A='&amp;&lt;&gt;&quot;&apos;' B=\"&#322;&#x142;&#X;&#x1f682;\"/>",
         {{"A", "&<>\"'"}, {"B", "łł&#X;" + QString::fromUcs4(U"\U0001F682")}}},
        {"whitespace in values becomes spaces, references stay", "<D A='a\r\nb\rc\nd\te' B='&#13;&#10;&#9;'/>",
         {{"A", "a b c d e"}, {"B", "\r\n\t"}}},
        {"either quote holds the other", "<D A=\"it's\" B='say \"hi\"'/>", {{"A", "it's"}, {"B", "say \"hi\""}}},
        {"whitespace around = and between attributes", "<D \r\n A \t= \n'1'\tB=\"2\"\r\n/>", {{"A", "1"}, {"B", "2"}}},
        {"field elements: text, CDATA, nested text, line ends",
         "<D><F>a\r\nb<![CDATA[<c>\r]]><i>d</i>&#x41;</F><G>  <!-- x -->  y  </G><H/><K>   </K></D>",
         {{"F", "a\nb<c>\ndA"}, {"G", "  y  "}, {"H", ""}, {"K", ""}}},
        {"an attribute wins over a field element, the first of two wins", "<D A='1' A='2'><A>3</A><B>4</B><B>5</B></D>",
         {{"A", "1"}, {"B", "4"}}},
        {"Polish names and values", "<D ŻÓŁW_1='Zażółć gęślą jaźń'><ĄĘ>Łódź</ĄĘ></D>",
         {{"ŻÓŁW_1", "Zażółć gęślą jaźń"}, {"ĄĘ", "Łódź"}}},
        {"empty elements", "<D></D>", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray sheet = c.sheet;
        sheet.replace("&#X;", "&#X41;");  // an upper-case x is no reference: kept as it stands
        const QByteArray xml = head + sheet + tail;
        ExpectSameAsTree(xml, !sheet.contains("&#X41;"));
        Items expected = c.expected;
        for (auto& [n, v] : expected)
            v.replace(QStringLiteral("&#X;"), QStringLiteral("&#X41;"));
        EXPECT_EQ(ShtReadWorkbook(xml).Sheets.value(0).Data->Items(), expected);
    }
}

// Values are copied in pieces of 16, 8 and 4 bytes: every length around
// those sizes comes out whole, plain, with a reference at either end or in
// the middle, and long enough to grow the reader's buffers several times.
TEST(ShtWorkbookStream, ValuesOfEveryLengthComeOutWhole)
{
    QByteArray xml = "<Skoroszyt><Dokumenty>";
    Items expected[2];
    for (int s = 0; s < 2; ++s) {
        xml += "<Dokument";
        int f = 0;
        for (int n = 0; n <= 300; n += n < 70 ? 1 : 37) {
            QByteArray plain;
            for (int i = 0; i < n; ++i)
                plain += char('a' + (i * 7 + s) % 26);
            const QString text = QString::fromLatin1(plain);
            const struct {
                QByteArray written;
                QString read;
            } values[] = {
                {plain, text},
                {"&amp;" + plain, "&" + text},
                {plain + "&lt;", text + "<"},
                {plain.left(n / 2) + "&#322;" + plain.mid(n / 2), text.left(n / 2) + QChar(0x142) + text.mid(n / 2)},
            };
            for (const auto& v : values) {
                const QByteArray name = "F" + QByteArray::number(f++);
                xml += " " + name + "=\"" + v.written + "\"";
                expected[s].emplace_back(QString::fromLatin1(name), v.read);
            }
        }
        xml += "/>";
    }
    xml += "</Dokumenty></Skoroszyt>";
    ExpectSameAsTree(xml, true);
    const TShtWorkbook wb = ShtReadWorkbook(xml);
    ASSERT_EQ(wb.Sheets.size(), 2);
    for (int s = 0; s < 2; ++s)
        EXPECT_EQ(wb.Sheets[s].Data->Items(), expected[s]) << s;
}

// What the streaming reader leaves to the tree reader gives what it gave before.
TEST(ShtWorkbookStream, LeavesOtherDocumentsToTheTreeReader)
{
    const QByteArray body = "<Skoroszyt Id=\"LP\"><Dokumenty><Dokument N=\"Zażółć\"/></Dokumenty></Skoroszyt>";
    QByteArray utf16("\xFF\xFE");
    const QString text = QString::fromUtf8(body);
    utf16.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    const QByteArray cases[] = {
        utf16,
        "<!DOCTYPE Skoroszyt>" + body,
        "tekst" + body,
        body + "<Drugi/>",
        body + "tekst",
        "<![CDATA[x]]>" + body,
        "<Skoroszyt Id=\"LP\"><Dokumenty><Dokument N=\"a&nbsp;b&#0;c&#xD800;&#1114112;&#;&#x;&amp\"/></Dokumenty></Skoroszyt>",
        "<Skoroszyt Id=\"LP\"><Dokumenty><Dokument><N>&unknown;</N></Dokument></Dokumenty></Skoroszyt>",
        QByteArray("<Skoroszyt Id=\"LP\"><Dokumenty><Dokument N=\"a\0b\"/></Dokumenty></Skoroszyt>", 73),
    };
    for (const QByteArray& xml : cases)
        ExpectSameAsTree(xml, false);
    // an 8-bit code page is converted to UTF-8 first, then read by either
    ExpectSameAsTree("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + body, true);
    ExpectSameAsTree("<?xml version=\"1.0\" encoding=\"windows-1250\"?><Skoroszyt><Dokumenty><Dokument N=\"\xBF\xF3\xB3\"/>"
                     "</Dokumenty></Skoroszyt>",
                     true);
    // the tree reader keeps a reference it does not know as it stands
    EXPECT_EQ(ShtReadWorkbook(cases[7]).Sheets.value(0).Data->Value(QStringLiteral("N")), QStringLiteral("&unknown;"));
}

TEST(ShtWorkbookStream, BrokenFilesGiveTheTreeReadersErrors)
{
    const struct {
        QByteArray xml;
        const char* error;
    } cases[] = {
        {"", "XML error at byte 0: No document element found"},
        {"<Skoroszyt><Dokumenty>", "XML error at byte 21: Start-end tags mismatch"},
        {"<Skoroszyt><Dokumenty></Skoroszyt>", "XML error at byte 24: Start-end tags mismatch"},
        {"<Skoroszyt><Dokumenty></Dokumenty></Dokumenty></Skoroszyt>", nullptr},
        {"<Skoroszyt A='1'B='2'/>", nullptr},
        {"<Skoroszyt A=1/>", nullptr},
        {"<Skoroszyt A/>", nullptr},
        {"<Skoroszyt/ >", nullptr},
        {"<Skoroszyt><!-- x -></Skoroszyt>", nullptr},
        {"<Skoroszyt><![CDATA[x]></Skoroszyt>", nullptr},
        {"<Skoroszyt><?pi x></Skoroszyt>", nullptr},
        {"<Skoroszyt><1a/></Skoroszyt>", nullptr},
        {"<Skoroszyt></skoroszyt>", nullptr},
        {"<Skoroszyt><Dokumenty><Dokument A='x></Dokumenty></Skoroszyt>", nullptr},
        {"<Inny/>", "Not a workbook: no \"Skoroszyt\" element"},
        {"<Skoroszyt>", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml.toStdString());
        const QString got = ByStream(c.xml);
        EXPECT_TRUE(got.startsWith(QStringLiteral("error: "))) << got.toStdString();
        EXPECT_EQ(got.toStdString(), ByTree(c.xml).toStdString());
        if (c.error) {
            EXPECT_EQ(got, QStringLiteral("error: ") + QLatin1String(c.error));
        }
    }
}

TEST(ShtWorkbookStream, EveryTruncationOfAFileIsAnError)
{
    const QByteArray xml = Fixture("lp.sht");
    for (qsizetype n = 0; n < xml.size(); ++n) {
        const QByteArray part = xml.left(n);
        const QString got = ByStream(part);
        ASSERT_TRUE(got.startsWith(QStringLiteral("error: "))) << n;
        ASSERT_EQ(got, ByTree(part)) << n;
    }
}

// Random damage to small workbooks: whatever the streaming reader takes, it
// reads as the tree reader does, and it fails as the tree reader fails.
TEST(ShtWorkbookStream, DamagedFilesAsTheTreeReaderReadsThem)
{
    TWorkbookGenerator gen(7);
    std::mt19937 random(42);
    int taken = 0, total = 0;
    for (int doc = 0; doc < 60; ++doc) {
        const QByteArray original = gen.Workbook();
        for (int k = 0; k < 150; ++k) {
            const QByteArray x = DamagedXml(original, random, 3);
            const QString stream = ByStream(x);
            ASSERT_EQ(stream.toStdString(), ByTree(x).toStdString()) << x.toStdString();
            ASSERT_FALSE(stream.contains(QStringLiteral("not found by name"))) << x.toStdString();
            taken += StreamTakes(x);
            ++total;
        }
    }
    // the damage must leave the streaming reader enough to read, or the test proves little
    EXPECT_GT(taken, total / 5);
}

TEST(ShtWorkbookStream, DeepNestingIsRefusedWithoutCrashing)
{
    auto nested = [](int depth, const char* where) {
        QByteArray open, close;
        for (int i = 0; i < depth; ++i) {
            open += "<a>";
            close += "</a>";
        }
        QByteArray x = "<Skoroszyt Id='X'><Dokumenty><Dokument A='1'><POLE>";
        if (QByteArray(where) == "sheet")
            x += open + "tekst" + close;
        x += "</POLE></Dokument></Dokumenty>";
        if (QByteArray(where) == "after")
            x += open + close;
        return x + "</Skoroszyt>";
    };
    // the nesting starts below the field (level 4) or below the root (level 1)
    for (const char* where : {"sheet", "after"}) {
        SCOPED_TRACE(where);
        const int below = QByteArray(where) == "sheet" ? 4 : 1;
        const QByteArray fits = nested(kShtStreamMaxDepth - below, where);
        EXPECT_TRUE(StreamTakes(fits));
        EXPECT_EQ(ByStream(fits), ByTree(fits));
        EXPECT_FALSE(ByStream(fits).startsWith(QStringLiteral("error")));
        for (int depth : {kShtStreamMaxDepth - below + 1, 200000}) {
            const QByteArray deep = nested(depth, where);
            const QString got = ByStream(deep);
            EXPECT_TRUE(got.contains(QStringLiteral("Elements nested more than 256 levels deep"))) << got.left(200).toStdString();
            EXPECT_EQ(got, ByTree(deep));
        }
    }
    // broken as well as deep: the parse error comes first, as before
    QByteArray broken = nested(1000, "sheet");
    broken.chop(3);
    const QString got = ByStream(broken);
    EXPECT_TRUE(got.startsWith(QStringLiteral("error: XML error at byte"))) << got.toStdString();
    EXPECT_FALSE(got.contains(QStringLiteral("nested")));
    EXPECT_EQ(got, ByTree(broken));
}

TEST(ShtWorkbookStream, HostileNumbersAndLengths)
{
    const QByteArray cases[] = {
        "<Skoroszyt><Dokumenty><Dokument A='&#99999999999999999999999999;' B='&#x7FFFFFFFFFFFFFFF41;'/></Dokumenty></Skoroszyt>",
        "<Skoroszyt><Dokumenty><Dokument A='" + QByteArray(1 << 20, 'x') + "'/></Dokumenty></Skoroszyt>",
        "<Skoroszyt><Dokumenty><Dokument " + QByteArray(1 << 16, 'N') + "='1'/></Dokumenty></Skoroszyt>",
        "<Skoroszyt><Dokumenty><Dokument A='&#" + QByteArray(1 << 16, '0') + "65;'/></Dokumenty></Skoroszyt>",
    };
    for (const QByteArray& xml : cases)
        EXPECT_EQ(ByStream(xml), ByTree(xml));
    EXPECT_EQ(ShtReadWorkbook(cases[3]).Sheets.value(0).Data->Value(QStringLiteral("A")), QStringLiteral("A"));
}

} // namespace
