// Sheet correctors: the registry by document id, the group, TextSplit and
// the correctors of CIM 2006, the CIM wagon list, CTL and SMGS 2015.

#include "documents/workbook/uGlobalXmlDocCorrector.h"
#include "documents/workbook/uRvDocSMGS2015XmlCorrector.h"
#include "documents/workbook/uShtWorkbookXml.h"
#include "documents/workbook/uXmlDocCorrectorCIM2006.h"
#include "documents/workbook/uXmlDocCorrectorCTL.h"
#include "platform/di/Container.h"
#include <gtest/gtest.h>
#include <sstream>

namespace {

// A sheet node parsed from its XML text.
struct Sheet {
    // Owns the tree. node() returns only a handle into it, so a Sheet has to outlive the nodes
    // taken from it.
    pugi::xml_document doc;
    // load_string parses its own copy of the text, so callers may pass the data of a temporary
    // QByteArray.
    explicit Sheet(const char* xml) { EXPECT_TRUE(doc.load_string(xml)); }
    pugi::xml_node node() { return doc.document_element(); }
    // name=value of every attribute in order, then child elements as <name>
    QStringList Sections()
    {
        QStringList r;
        for (pugi::xml_attribute a = node().first_attribute(); a; a = a.next_attribute())
            r << QStringLiteral("%1=%2").arg(QString::fromUtf8(a.name()), QString::fromUtf8(a.value()));
        for (pugi::xml_node c = node().first_child(); c; c = c.next_sibling())
            r << QStringLiteral("<%1>").arg(QString::fromUtf8(c.name()));
        return r;
    }
};

// Test double that leaves two traces: its name in a shared log, which shows who ran and in what
// order, and a SEEN attribute on the node.
class TRecordingCorrector : public TInterfacedObject, public virtual IXMLSheetCorrector {
public:
    explicit TRecordingCorrector(QStringList* log, QString name) : FLog(log), FName(std::move(name)) {}
    void Correct(pugi::xml_node ASheetNode) override
    {
        *FLog << FName;
        // append_attribute does not look for an existing name, so two recorders run on one node
        // leave two SEEN attributes.
        ASheetNode.append_attribute("SEEN") = FName.toUtf8().constData();
    }

private:
    // Not owned: the list must outlive each registry or group that still holds this corrector.
    QStringList* FLog;
    QString FName;
};

IPtr<IXMLSheetCorrector> Recording(QStringList* log, const char* name)
{
    return IPtr<IXMLSheetCorrector>(new TRecordingCorrector(log, QString::fromLatin1(name)));
}

// The letters run on through the alphabet, so a piece cut at a wrong offset differs from the
// expected one. Pieces of 62, for example, start with a, k and u, since 62 % 26 is 10 and 124 % 26
// is 20.
QString Chars(int n, char first = 'a')
{
    QString s;
    for (int i = 0; i < n; ++i)
        s += QChar(u'a' + (first - 'a' + i) % 26);
    return s;
}

// The registry is shared by the whole process, so the fixture clears the document ids used here
// both before and after each test.
class ShtCorrectors : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Has to come before the two GetService calls, which resolve what it registers.
        RegisterGlobalXmlSheetCorrector();
        FRegistry = ServiceLocator::GetService<IGlobalXMLSheetCorrectorRegistry>();
        FGlobal = ServiceLocator::GetService<IGlobalXMLSheetCorrector>();
        // Most of these ids are usually absent at this point, so CorrectorUnRegister must accept
        // an id that has no corrector.
        for (const char* id : {"CIM2006", "WCIM_2006", "CTL", "SMGS2015", "X"})
            FRegistry->CorrectorUnRegister(QString::fromLatin1(id));
    }
    // SetUp serves as the cleanup. Without it a recording corrector could stay registered with a
    // pointer to the log of a test that has ended.
    void TearDown() override { SetUp(); }

    IPtr<IGlobalXMLSheetCorrectorRegistry> FRegistry;
    IPtr<IGlobalXMLSheetCorrector> FGlobal;
};

} // namespace

TEST_F(ShtCorrectors, RegistryReplacesByIdWithoutRegardToCase)
{
    QStringList log;
    FRegistry->CorrectorRegister(QStringLiteral("CIM2006"), Recording(&log, "first"));
    FRegistry->CorrectorRegister(QStringLiteral("cim2006"), Recording(&log, "second"));
    // Registering the id again leaves it as the last entry, and the lookup finds it in a third
    // spelling. The index is compared with Count() - 1 because other ids may already be in the
    // list.
    EXPECT_EQ(GlobalXMLSheetCorrectorList().IndexOfDocId(QStringLiteral("Cim2006")),
              GlobalXMLSheetCorrectorList().Count() - 1);
    EXPECT_EQ(GlobalXMLSheetCorrectorList().IndexOfDocId(QStringLiteral("none")), -1);

    Sheet s("<Dokument A=\"1\"/>");
    FGlobal->Correct(QStringLiteral("CIM2006"), s.node());
    // A single entry shows that the first corrector was replaced and not merely joined by the
    // second.
    EXPECT_EQ(log, QStringList{QStringLiteral("second")});

    // an id without corrector leaves the node as it is
    Sheet other("<Dokument A=\"1\"><B>2</B></Dokument>");
    FGlobal->Correct(QStringLiteral("LP"), other.node());
    EXPECT_EQ(other.Sections(), (QStringList{"A=1", "<B>"}));

    // This also releases the corrector that points to the local log before the log goes away.
    FRegistry->CorrectorUnRegister(QStringLiteral("CIM2006"));
    EXPECT_FALSE(GlobalXMLSheetCorrectorList().FindCorrector(QStringLiteral("CIM2006")));
}

TEST_F(ShtCorrectors, TheCorrectorAndItsRegistryAreOneObject)
{
    // a second resolution gives the same object, answering both interfaces
    IPtr<IGlobalXMLSheetCorrectorRegistry> registry = ServiceLocator::GetService<IGlobalXMLSheetCorrectorRegistry>();
    IPtr<IGlobalXMLSheetCorrector> global = ServiceLocator::GetService<IGlobalXMLSheetCorrector>();
    EXPECT_EQ(registry.get(), FRegistry.get());
    EXPECT_EQ(global.get(), FGlobal.get());
    IPtr<IGlobalXMLSheetCorrectorRegistry> same;
    // Asks the corrector interface for the registry interface. Getting the same pointer back shows
    // that one object stands behind both, so a registration made through one is seen by the other.
    ASSERT_TRUE(Supports<IGlobalXMLSheetCorrectorRegistry>(global, &same));
    EXPECT_EQ(same.get(), registry.get());
}

TEST_F(ShtCorrectors, GroupRunsInOrderOfAdding)
{
    // Declared before the group, so it is destroyed after the group's correctors, which hold its
    // address.
    QStringList log;
    TXmlSheetCorrectorGroup g;
    g.Add(Recording(&log, "1"));
    g.Add(Recording(&log, "2"));
    EXPECT_EQ(g.Count(), 2);
    Sheet s("<Dokument/>");
    g.Correct(s.node());
    EXPECT_EQ(log, (QStringList{"1", "2"}));
    g.Clear();
    EXPECT_EQ(g.Count(), 0);
}

TEST_F(ShtCorrectors, TextSplit)
{
    Sheet s("<Dokument L_02=\"old\"/>");
    // Seven characters in pieces of 3 give abc, def and g, numbered from 2. The pattern pads the
    // number to two digits, the existing L_02 is overwritten in place, and the numbers left up to
    // 9 get no attribute.
    TextSplit(s.node(), QStringLiteral("L_%.2d"), QStringLiteral("abcdefg"), 3, 9, 2);
    EXPECT_EQ(s.Sections(), (QStringList{"L_02=abc", "L_03=def", "L_04=g"}));
    Sheet none("<Dokument/>");
    TextSplit(none.node(), QStringLiteral("L_%d"), QStringLiteral("abc"), 1, 1, 2);  // count below from
    TextSplit(none.node(), QStringLiteral("L_%d"), QString(), 1, 5, 1);              // nothing to write
    EXPECT_TRUE(none.Sections().isEmpty());
}

TEST_F(ShtCorrectors, Cim2006Statements)
{
    // 130 characters make two full pieces of 62 and a rest of 6.
    const QString text = Chars(130);
    Sheet s(QStringLiteral("<Dokument A=\"1\" OSWIADCZENI=\"%1\" B=\"2\"/>").arg(text).toUtf8().constData());
    XmlCim2006Corrector()->Correct(s.node());
    // OSWIADCZENI is gone and the pieces stand after B, so they are appended and do not take the
    // place of the old attribute.
    EXPECT_EQ(s.Sections(), (QStringList{"A=1", "B=2", "OSW_NAD_01_=" + text.left(62),
                                         "OSW_NAD_02_=" + text.mid(62, 62), "OSW_NAD_03_=" + text.mid(124)}));
    EXPECT_EQ(text.mid(124).size(), 6);

    // the old sections 2 to 4 replace pieces 5 to 7 of a long text
    const QString longText = Chars(6 * 62);
    // The old sections come out of order and in both forms, one as an attribute and two as child
    // elements. The corrector has to find them by name in either form.
    Sheet old(QStringLiteral("<Dokument OSWIADCZE_3=\"trzy\"><OSWIADCZENI>%1</OSWIADCZENI><OSWIADCZE_2>dwa</OSWIADCZE_2>"
                             "</Dokument>")
                  .arg(longText)
                  .toUtf8()
                  .constData());
    XmlCim2006Corrector()->Correct(old.node());
    QStringList got = old.Sections();
    // The text would fill six pieces, but only the first four survive: OSWIADCZE_2 takes number 05
    // and OSWIADCZE_3 takes 06. No child elements remain, as all values are now attributes.
    EXPECT_EQ(got, (QStringList{"OSW_NAD_01_=" + longText.left(62), "OSW_NAD_02_=" + longText.mid(62, 62),
                                "OSW_NAD_03_=" + longText.mid(124, 62), "OSW_NAD_04_=" + longText.mid(186, 62),
                                "OSW_NAD_05_=dwa", "OSW_NAD_06_=trzy"}));
}

TEST_F(ShtCorrectors, Cim2006MassAndNhmNames)
{
    // Fourteen digits hold two values of seven characters each, and the cut goes by position alone
    // because there is no separator.
    Sheet mass("<Dokument MASA_______=\"12345671234567\"/>");
    XmlCim2006Corrector()->Correct(mass.node());
    EXPECT_EQ(mass.Sections(), (QStringList{"MASA_WART01=1234567", "MASA_WART02=1234567"}));

    // The whole value moves to number 02 in the wagon list, whereas the CTL corrector below moves
    // its value to number 01.
    Sheet w("<Dokument NHM________=\"270112\"/>");
    XmlWCim2006Corrector()->Correct(w.node());
    EXPECT_EQ(w.Sections(), QStringList{QStringLiteral("NHM_02_____=270112")});

    // The source is a child element here, so the result also shows the change from element to
    // attribute.
    Sheet ctl("<Dokument><NR_NHM_____>8601</NR_NHM_____></Dokument>");
    XmlCTLCorrector()->Correct(ctl.node());
    EXPECT_EQ(ctl.Sections(), QStringList{QStringLiteral("NR_NHM_01__=8601")});

    // sheets already in the current shape stay as they are
    for (const char* xml : {"<Dokument OSW_NAD_01_=\"a\" MASA_WART01=\"1\"/>", "<Dokument/>"}) {
        Sheet cur(xml);
        // Taken before both correctors run on the same node. The empty sheet checks that a missing
        // old field does not produce an empty new one.
        QStringList before = cur.Sections();
        XmlCim2006Corrector()->Correct(cur.node());
        XmlWCim2006Corrector()->Correct(cur.node());
        EXPECT_EQ(cur.Sections(), before);
    }
}

TEST_F(ShtCorrectors, Smgs2015WagonTableFormatting)
{
    // The expected rows run from 03 to 8 minus the line count: 2 lines give 03 to 06, 5 lines only
    // 03, and 6 lines none. Zero and negative counts stop at 08; with -2147483648 a plain
    // subtraction would overflow an int. Text that is not a number adds nothing.
    struct Case {
        const char* lines;
        QStringList added;
    } cases[] = {
        {"2", {"WAG_FMT_03_=1", "WAG_FMT_05_=1", "WAG_FMT_06_=1"}},  // 04 exists already
        {"5", {"WAG_FMT_03_=1"}},
        {"6", {}},
        {"0", {"WAG_FMT_03_=1", "WAG_FMT_05_=1", "WAG_FMT_06_=1", "WAG_FMT_07_=1", "WAG_FMT_08_=1"}},
        {"-3", {"WAG_FMT_03_=1", "WAG_FMT_05_=1", "WAG_FMT_06_=1", "WAG_FMT_07_=1", "WAG_FMT_08_=1"}},
        {"-2147483648", {"WAG_FMT_03_=1", "WAG_FMT_05_=1", "WAG_FMT_06_=1", "WAG_FMT_07_=1", "WAG_FMT_08_=1"}},
        {"x", {}},
    };
    for (const Case& c : cases) {
        // WAG_FMT_04_ is preset to 0 to show that an existing attribute keeps its value and is not
        // added a second time.
        Sheet s(QStringLiteral("<Dokument WAG_LN_PEL_=\"%1\" WAG_FMT_04_=\"0\"/>").arg(QLatin1String(c.lines)).toUtf8().constData());
        TRvDocSMGS2015TabelaWagonyFormatowanieKorektor().Correct(s.node());
        // Sections lists attributes in document order, so the two original ones come first and the
        // added ones follow in rising order.
        QStringList expected{QStringLiteral("WAG_LN_PEL_=") + QLatin1String(c.lines), QStringLiteral("WAG_FMT_04_=0")};
        expected += c.added;
        EXPECT_EQ(s.Sections(), expected) << c.lines;
    }
    // A missing line count differs from a count of 0: it leaves the sheet alone, while 0 adds all
    // five missing rows.
    Sheet none("<Dokument/>");
    TRvDocSMGS2015TabelaWagonyFormatowanieKorektor().Correct(none.node());
    EXPECT_TRUE(none.Sections().isEmpty());
}

TEST_F(ShtCorrectors, ReaderRepairsOldSheetsByDocumentId)
{
    // SetUp has removed these ids, so the lookups below can succeed only through the three calls
    // made here.
    RegisterXmlCim2006Corrector();
    RegisterXmlCTLCorrector();
    RegisterSMGS2015XMLCorrector();
    // One call registers both the CIM 2006 document and its wagon list; the lower case id again
    // checks that case is ignored.
    EXPECT_TRUE(GlobalXMLSheetCorrectorList().FindCorrector(QStringLiteral("wcim_2006")));
    EXPECT_TRUE(GlobalXMLSheetCorrectorList().FindCorrector(QStringLiteral("CTL")));
    EXPECT_TRUE(GlobalXMLSheetCorrectorList().FindCorrector(QStringLiteral("SMGS2015")));

    // The Id of the workbook chooses the corrector for its sheets. One sheet keeps its old fields
    // as attributes and the other as a child element, so both forms pass through the reader.
    const QByteArray xml = "<Skoroszyt Ilosc=\"2\" Id=\"CIM2006\" Size=\"15904\"><Dokumenty>"
                           "<Dokument CIM________=\"X\" MASA_______=\"0000100\"/>"
                           "<Dokument><OSWIADCZENI>Stare oświadczenie</OSWIADCZENI></Dokument>"
                           "</Dokumenty></Skoroszyt>";
    TShtWorkbook wb = ShtReadWorkbook(xml, FGlobal.get());
    // Fatal, because the sheets are indexed below.
    ASSERT_EQ(wb.Sheets.size(), 2);
    // Seven characters fill one mass field, so no MASA_WART02 appears, and the leading zeros stay
    // because the value is handled as text. CIM________ passes through unchanged.
    EXPECT_EQ(wb.Sheets[0].Data->Items(),
              (std::vector<std::pair<QString, QString>>{{"CIM________", "X"}, {"MASA_WART01", "0000100"}}));
    // The statement is shorter than 62 characters and gives one piece; its Polish letters must
    // survive the conversion from UTF-8.
    EXPECT_EQ(wb.Sheets[1].Data->Items(),
              (std::vector<std::pair<QString, QString>>{{"OSW_NAD_01_", "Stare oświadczenie"}}));
}
