// The note correctors: which characters pass each language's set, what
// the others become, and the document corrector over leaves only; the
// developers' client printing a corrected CIM note that an independent
// XML reader accepts.
#include "enote/service/HbELPPKPCargo.Factories.h"
#include "platform/di/Container.h"
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One row of the table below: an input and the text it must become in three languages. The name
// goes into the failure message, because the rows share one test body and a bare mismatch would
// not tell which row failed.
struct TCase {
    const char* name;
    QString in;
    QString pl, de, ru;  // what the Polish, German and Russian text correctors make of it
};

} // namespace

TEST(TextCorrectors, CharactersPassOrLoseTheirDiacritics)
{
    const QString cjk = QString(QChar(0x4E2D));
    const QString zhe = QStringLiteral("Жук");
    // Each expected text is as long as its input, because one character gives exactly one: ß
    // becomes a single s, so "Straße" and "Strase" both have six. The Polish set keeps ó and ź but
    // strips ü, the German set keeps ü and ß but strips ó and ź, and the Russian corrector strips
    // them all. A character with no ASCII form stays as it is instead of being dropped.
    const TCase cases[] = {
        {"Polish letters and an en dash", QStringLiteral("Łódź – Kraków źle"), QStringLiteral("Łódź - Kraków źle"),
         QStringLiteral("Lodz - Krakow zle"), QStringLiteral("Lodz - Krakow zle")},
        {"soft hyphen and other dashes", QStringLiteral("a\u00ADb\u2014c\u2010d\u02D7e"), QStringLiteral("a-b-c-d-e"),
         QStringLiteral("a-b-c-d-e"), QStringLiteral("a-b-c-d-e")},
        {"German", QStringLiteral("Müller Straße"), QStringLiteral("Muller Strase"), QStringLiteral("Müller Straße"),
         QStringLiteral("Muller Strase")},
        {"Czech and French", QStringLiteral("čéřŘ"), QStringLiteral("cerR"), QStringLiteral("cerR"),
         QStringLiteral("cerR")},
        {"letters that do not decompose", QStringLiteral("đøħĐ"), QStringLiteral("dohD"), QStringLiteral("dohD"),
         QStringLiteral("dohD")},
        {"tab and line breaks", QStringLiteral("a\tb\nc\rd"), QStringLiteral("a\tb\nc\rd"), QStringLiteral("a\tb\nc\rd"),
         QStringLiteral("a\tb\nc\rd")},
        {"no ASCII form keeps the character", cjk + QStringLiteral("x"), cjk + QStringLiteral("x"),
         cjk + QStringLiteral("x"), cjk + QStringLiteral("x")},
        {"Cyrillic", zhe, zhe, zhe, zhe},
        {"quotes, section sign, no-break space", QStringLiteral("„a” § b\u00A0c"), QStringLiteral("„a” § b\u00A0c"),
         QStringLiteral("„a” § b\u00A0c"), QStringLiteral("„a” § b\u00A0c")},
        {"symbols that are no letters", QStringLiteral("5 € ©"), QStringLiteral("5 € ©"), QStringLiteral("5 € ©"),
         QStringLiteral("5 € ©")},
    };
    // Built once and used for all the rows, so state left behind by one text would show up in a
    // later row.
    IPtr<IHbStringConversion> pl = TELPPKPCargoFactoriesPreparator::StringCorrectorPL();
    IPtr<IHbStringConversion> de = TELPPKPCargoFactoriesPreparator::StringCorrectorDE();
    IPtr<IHbStringConversion> ru = TELPPKPCargoFactoriesPreparator::StringCorrectorRU();
    for (const TCase& c : cases) {
        EXPECT_EQ(pl->Execute(c.in), c.pl) << c.name;
        EXPECT_EQ(de->Execute(c.in), c.de) << c.name;
        EXPECT_EQ(ru->Execute(c.in), c.ru) << c.name;
        // Guards the one-for-one rule apart from the table: a corrector that wrote "ss" for ß
        // would fail here even if the expected text were changed to match it.
        EXPECT_EQ(pl->Execute(c.in).size(), c.in.size()) << c.name;
    }
}

// Used directly, the groups ask their last member first: a line break is
// flattened by its change member before diacritic stripping is asked.
TEST(TextCorrectors, GroupsAskTheLastMemberFirst)
{
    // The bare group is stricter than the Polish text corrector: it turns ą into a, while the text
    // corrector leaves "Łódź" alone. Using the group directly therefore does not spare the
    // language's own letters.
    IPtr<IHbCharConversion> pl = TELPPKPCargoFactoriesPreparator::CharsConversionPL();
    EXPECT_EQ(pl->Execute(u'\n'), QChar(u' '));
    EXPECT_EQ(pl->Execute(QChar(0x2013)), QChar(u'-'));
    EXPECT_EQ(pl->Execute(u'ą'), QChar(u'a'));
    EXPECT_EQ(pl->Execute(u'x'), QChar(u'x'));
    IPtr<IHbCharConversion> ru = TELPPKPCargoFactoriesPreparator::CharsConversionRU();
    EXPECT_EQ(ru->Execute(u'\n'), QChar(u'\n')) << "the Russian group does not flatten";
    // With no member to ask, a group hands the character back unchanged.
    THbELPCharCorrectorGroup empty;
    EXPECT_EQ(empty.Execute(u'ł'), QChar(u'ł'));
}

namespace {

// Runs the registered corrector over a parsed document, which it changes in place, and returns the
// result as text. pugixml's default parsing drops comments and whitespace-only text, so both flags
// are needed for <!--č--> and <ws> </ws> to reach the corrector at all. The raw format adds no
// indentation and the other flag no declaration, so the output can be compared letter by letter.
// EXPECT is used because ASSERT cannot return from a function that has a result.
QString Corrected(const QString& service, const char* xml)
{
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(xml, pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_comments));
    GlobalContainer().Resolve<IHbXMLDocumentProcess>(service)->Execute(doc);
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw | pugi::format_no_declaration);
    return QString::fromStdString(out.str());
}

// The correctors are registered in the global container, which outlives a single test, so TearDown
// clears it to keep the registrations from leaking into the next one.
class DocumentCorrectors : public ::testing::Test {
protected:
    void SetUp() override { TELPPKPCargoFactoriesPreparator::PrepareCorrectors(); }
    void TearDown() override { GlobalContainer().Clear(); }
};

} // namespace

TEST_F(DocumentCorrectors, LeavesOnlyWithTheLanguageOfTheirName)
{
    // Packs the cases into one document: an attribute, names with and without a language ending,
    // text around a child element, CDATA, an empty element, a comment and a lone space.
    const char* xml = "<n a=\"č\"><name>Müller č</name><nameDe>Müller č</nameDe><streetDE>Straße</streetDE>"
                      "<x>pre <b>č</b> post</x><c><![CDATA[č]]></c><e/><!--č--><ws> </ws><nameRu>Жук č</nameRu></n>";
    // In the CIM note the ending De or DE selects the German set: nameDe keeps ü but loses č,
    // while the plain name loses both. The attribute, the CDATA and the comment keep their č.
    EXPECT_EQ(Corrected(SELPDocumentCorrectorCIM, xml),
              QStringLiteral("<n a=\"č\"><name>Muller c</name><nameDe>Müller c</nameDe><streetDE>Straße</streetDE>"
                             "<x>pre <b>c</b> post</x><c><![CDATA[č]]></c><e/><!--č--><ws> </ws>"
                             "<nameRu>Жук c</nameRu></n>"));
    // The SMGS corrector gives German names no such treatment, so ü and ß go there too; the
    // Cyrillic of nameRu passes and only its č changes.
    EXPECT_EQ(Corrected(SELPDocumentCorrectorSMGS, xml),
              QStringLiteral("<n a=\"č\"><name>Muller c</name><nameDe>Muller c</nameDe><streetDE>Strase</streetDE>"
                             "<x>pre <b>c</b> post</x><c><![CDATA[č]]></c><e/><!--č--><ws> </ws>"
                             "<nameRu>Жук c</nameRu></n>"));
    EXPECT_EQ(Corrected(SELPDocumentCorrectorCountry, "<n><nameDe>Müller</nameDe></n>"),
              QStringLiteral("<n><nameDe>Muller</nameDe></n>"));
    // every resolve builds a corrector of its own
    EXPECT_NE(GlobalContainer().Resolve<IHbXMLDocumentProcess>(SELPDocumentCorrectorCIM).get(),
              GlobalContainer().Resolve<IHbXMLDocumentProcess>(SELPDocumentCorrectorCIM).get());
}

// One recursive call for each of the 100000 levels could exhaust the stack. The single č at the
// bottom proves that the walk got all the way down.
TEST_F(DocumentCorrectors, ADeepDocumentIsWalkedWithoutRecursion)
{
    std::string xml;
    for (int i = 0; i < 100000; ++i)
        xml += "<a>";
    xml += "č";
    for (int i = 0; i < 100000; ++i)
        xml += "</a>";
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(xml.c_str()));
    GlobalContainer().Resolve<IHbXMLDocumentProcess>(SELPDocumentCorrectorCountry)->Execute(doc);
    pugi::xml_node n = doc.document_element();
    // Goes down by loop as well, and stops at the text node, which is not an element.
    while (n.first_child().type() == pugi::node_element)
        n = n.first_child();
    EXPECT_STREQ(n.child_value(), "c");
}

TEST(ElpClientCorrect, PrintsTheCorrectedNote)
{
    // ELPCLIENT and CARV_FIXTURES_DIR must be string literals supplied by the build, since they
    // are pasted into QStringLiteral here.
    QProcess p;
    p.start(QStringLiteral(ELPCLIENT), {QStringLiteral("correct"), QStringLiteral("cim"),
                                        QStringLiteral(CARV_FIXTURES_DIR "/enote/service/cim-note.xml")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QByteArray out = p.readAllStandardOutput();
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QString text = QString::fromUtf8(out);
    EXPECT_TRUE(text.contains(QStringLiteral("<name>Dvorak - Łódź Kaliska</name>"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("<nameDe>Müller Straße c</nameDe>")));
    EXPECT_TRUE(text.contains(QStringLiteral("<streetDE>Hauptstraße 1</streetDE>")));
    // The attribute keeps "čš" while the text of the nested element is corrected, as in the
    // document test above.
    EXPECT_TRUE(text.contains(QStringLiteral("<remarks lang=\"čš\">Uwaga <b>Brno c</b> koniec</remarks>")));
    EXPECT_TRUE(text.contains(QStringLiteral("<![CDATA[Plzeň č]]>")));
    // The tab and the line break survive, although the bare Polish character group would have
    // flattened the break.
    EXPECT_TRUE(text.contains(QStringLiteral("<comment>Linia\tpierwsza\ndruga</comment>")));
    EXPECT_TRUE(text.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")));

    // an independent reader takes the output
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("out.xml"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(out);
    // Closing flushes the bytes to disk before the other process opens the file.
    f.close();
    QProcess py;
    // After -c and the script, sys.argv[1] is the file name. minidom raises on malformed XML,
    // which makes the exit code nonzero.
    py.start(QStringLiteral("python3"),
             {QStringLiteral("-c"),
              QStringLiteral("import sys, xml.dom.minidom as m; d = m.parse(sys.argv[1]); "
                             "print(d.getElementsByTagName('nameDe')[0].firstChild.data)"),
              file});
    ASSERT_TRUE(py.waitForFinished(30000));
    EXPECT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(py.readAllStandardOutput()).trimmed(), QStringLiteral("Müller Straße c"));

    // Exit code 2 stands for a wrong command line: first an unknown kind with an existing file,
    // then a known kind with no file.
    for (const QStringList& bad : {QStringList{"correct", "xyz", file}, QStringList{"correct", "cim"}}) {
        QProcess b;
        b.start(QStringLiteral(ELPCLIENT), bad);
        ASSERT_TRUE(b.waitForFinished(30000));
        EXPECT_EQ(b.exitCode(), 2) << bad.join(u' ').toStdString();
    }
    // Exit code 3 is kept for input that does not parse; here <b> is never closed.
    QFile broken(dir.filePath(QStringLiteral("broken.xml")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("<a><b></a>");
    broken.close();
    QProcess b;
    b.start(QStringLiteral(ELPCLIENT), {QStringLiteral("correct"), QStringLiteral("country"), broken.fileName()});
    ASSERT_TRUE(b.waitForFinished(30000));
    EXPECT_EQ(b.exitCode(), 3);
    EXPECT_TRUE(QString::fromUtf8(b.readAllStandardError()).contains(QStringLiteral("not XML")));
}
