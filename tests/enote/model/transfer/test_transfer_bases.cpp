// Comment values, the Incoterms index, control characters and the choice of
// a note's default commodity.

#include "TransferTestSupport.h"

using namespace transfertest;

namespace {

// pugixml drops comments by default, so without parse_comments none of the values tested here
// would exist. The returned node is a handle into the document, which is why the caller passes one
// in and must keep it alive while using the node.
pugi::xml_node Parse(pugi::xml_document& d, const char* text)
{
    EXPECT_TRUE(d.load_string(text, pugi::parse_default | pugi::parse_comments));
    return d.document_element();
}

// The key is matched ignoring case, but the comment must begin with "#" and be a direct child of
// the node. What follows the colon is the value, blanks included.
TEST(CommentValues, AreReadFromTheFirstDirectCommentWithTheKey)
{
    const struct {
        const char* xml;
        const char* id;  // nullptr: not there
    } cases[] = {
        {"<i><!--#shipmentid:42--></i>", "42"},
        {"<i><a/>text<!--#ShipmentId: 7 --></i>", " 7 "},          // untrimmed
        {"<i><!-- #ShipmentId:42--></i>", nullptr},                 // a blank first
        {"<i><!--#ShipmentId:1--><!--#ShipmentId:2--></i>", "1"},   // the first counts
        {"<i><!--#ShipmentStatus:1--><!--#ShipmentId:--></i>", ""},  // empty, but there
        {"<i><a><!--#ShipmentId:9--></a></i>", nullptr},            // deeper: not seen
        {"<i/>", nullptr},
    };
    for (const auto& c : cases) {
        pugi::xml_document d;
        pugi::xml_node n = Parse(d, c.xml);
        // The getter returns an empty text both for a missing comment and for an empty value, so
        // only HasNodeShipmentId tells the two apart.
        EXPECT_EQ(HasNodeShipmentId(n), c.id != nullptr) << c.xml;
        EXPECT_EQ(GetNodeShipmentId(n), QString::fromUtf8(c.id ? c.id : "")) << c.xml;
    }
}

// Writing twice must not pile up comments: the second write finds the first one by its key and
// changes it in place.
TEST(CommentValues, AWriteReplacesTheFirstOrAppendsTheOnlyChild)
{
    pugi::xml_document d;
    pugi::xml_node n = Parse(d, "<s/>");
    SetNodeStationName(n, QStringLiteral("Łęczna"));
    SetNodeStationName(n, QStringLiteral("Połaniec"));
    EXPECT_EQ(std::distance(n.begin(), n.end()), 1);
    EXPECT_EQ(QString::fromUtf8(n.first_child().value()), QStringLiteral("#StationName:Połaniec"));

    pugi::xml_document two;
    // The first comment has its key in lower case and still counts as the one to replace. The code
    // element and the second comment stay as they are.
    pugi::xml_node m = Parse(two, "<s><code/><!--#stationname:1--><!--#StationName:2--></s>");
    SetNodeStationName(m, QStringLiteral("3"));
    // Reading takes the first match as well, so replacing that one is enough for the new value to
    // be seen.
    EXPECT_EQ(GetNodeStationName(m), QStringLiteral("3"));
    EXPECT_STREQ(m.last_child().value(), "#StationName:2");
}

// A comment that is not there leaves the field alone instead of clearing it, so values set earlier
// survive a document without comments. The order of the comments does not matter.
TEST(CommentValues, ShipmentInfoTakesWhatIsThereAndKeepsTheRest)
{
    TELPShipmentInfo info;
    info.SetShipmentId(QStringLiteral("5"));
    info.SetShipmentStatus(QStringLiteral("S"));
    pugi::xml_document none;
    TELPCIMELPImportProcessBase::ShipmentInfoRead(Parse(none, "<i/>"), &info);
    EXPECT_EQ(info.ShipmentId(), QStringLiteral("5"));
    EXPECT_EQ(info.ShipmentStatus(), QStringLiteral("S"));
    pugi::xml_document both;
    TELPCIMELPImportProcessBase::ShipmentInfoRead(
        Parse(both, "<i><!--#ShipmentStatus:Zarejestrowana--><!--#shipmentid:A42--></i>"), &info);
    EXPECT_EQ(info.ShipmentId(), QStringLiteral("42"));  // digits only, by the setter
    EXPECT_EQ(info.ShipmentStatus(), QStringLiteral("Zarejestrowana"));
}

// Positions count from 1, and 0 means not found. The code is not trimmed, so "EXW " with a
// trailing blank is not found.
TEST(IncotermsIndex, PositionInTheTableIgnoringAsciiCase)
{
    const struct {
        const char* code;
        int index;
    } cases[] = {{"EXW", 1}, {"dap", 8}, {"Cpt", 3}, {"DAT", 0}, {"", 0}, {"EXW ", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(IncotermsIndex(QString::fromUtf8(c.code)), c.index) << c.code;
}

// The values sit at the edges of the range: 0x7F to 0x9F go, while 0xA0, the no-break space, is
// the first one kept. Tab, CR and LF go too, so lines are joined without a blank.
TEST(RemoveControlChars, DropsC0AndC1ControlsOnly)
{
    const QString in = QStringLiteral("A\tB\r\nC") + QChar(0x7F) + QChar(0x85) + QChar(0x9F) + QStringLiteral("ż") +
                       QChar(0xA0) + QStringLiteral("€");
    EXPECT_EQ(TELPCIMELPImportProcessBase::RemoveControlChars(in), QStringLiteral("ABCż") + QChar(0xA0) + QStringLiteral("€"));
}

// Wagons with one commodity each (a text names the goods; "+" adds a
// package, "*" gives a wagon a second commodity).
class DefaultCommodity : public TransferTest {
protected:
    // Adds one wagon to Note from its short text: "+11" gives goods 11 with a package, "11*22"
    // gives two commodities.
    TELPCountryWagon* Wagon(const QString& goods)
    {
        auto* w = new TELPCountryWagon;
        w->SetOrderId(Note.WagonsList().Count() + 1);
        Note.WagonsList().Add(w);
        for (const QString& part : goods.split(u'*')) {
            auto* c = new TELPCountryWagonCommodity;
            // Setting the master is what puts the commodity into the wagon. Nothing else adds it,
            // yet Find reads it back from there.
            c->SetMaster(w);
            c->SetNHM(part.left(1) == QLatin1String("+") ? part.mid(1) : part);
            c->SetMassDeclareByConsignor(1000);
            if (part.startsWith(u'+')) {
                auto* p = new TELPCountryWagonPackage;
                p->SetMaster(c);
                p->SetAmount(1);
            }
        }
        return w;
    }
    // Groups the wagons by their single commodity and lets the base class choose. Every wagon has
    // its own commodity object, so equal goods must compare as one key by content, not by address.
    QList<TELPWagon*> Find(TELPCommodity& ATarget)
    {
        TELPCommodityWagonsMultimap map;
        for (TELPCountryWagon* w : Note.WagonsList()) {
            const auto c = w->Commodity();
            // A wagon with no commodity or with several goes under the null key. It can never be
            // chosen, but it still breaks the agreement that simple mode asks for.
            map.Add(c.size() == 1 ? c[0] : nullptr, w);
        }
        TELPCIMELPImportProcessBase base(ServiceLocator::GetService<IQDELPTransferOptions>());
        return base.DefaultCommodityFind(map, &ATarget);
    }
    TELPCountryData Note;
};

// Detailed mode needs goods on at least two wagons, simple mode the same goods on all of them. In
// "22|11|22|11" both goods have two wagons, and 22 wins because it came first.
TEST_F(DefaultCommodity, TheMostSharedCommodityWithoutPackages)
{
    const struct {
        const char* wagons;  // "|" between wagons
        TELPImportDefaultCommodity mode;
        const char* nhm;  // the default chosen, "" for none
        QList<int> wagonsChosen;
    } cases[] = {
        {"11|22|11", idcDetailed, "11", {0, 2}},
        {"11|22|11", idcSimple, "", {}},
        {"11|11|11", idcSimple, "11", {0, 1, 2}},
        {"11|11*22|11", idcSimple, "", {}},      // a wagon with two commodities: the null key
        {"11|11*22|11", idcDetailed, "11", {0, 2}},
        {"+11|+11", idcDetailed, "", {}},        // with packages: never a default
        {"22|11|22|11", idcDetailed, "22", {0, 2}},  // a tie: the first key
        {"11|22|33", idcDetailed, "", {}},       // none shared by two
        {"11", idcDetailed, "", {}},
    };
    for (const auto& c : cases) {
        // All rows share one Note, so the wagons of the row before must go first.
        Note.WagonsList().Clear();
        for (const QString& w : QString::fromUtf8(c.wagons).split(u'|'))
            Wagon(w);
        Options.ImportCommodityDefault = c.mode;
        TELPCommodity target;
        // A marker value, to show that the target is not touched when no default is found.
        target.SetNHM(QStringLiteral("unchanged"));
        const QList<TELPWagon*> chosen = Find(target);
        QList<int> positions;
        // Turns the chosen wagons into zero-based positions, so the order in which they are
        // returned is compared too.
        for (TELPWagon* w : chosen)
            positions.append(int(Note.WagonsList().IndexOf(static_cast<TELPCountryWagon*>(w))));
        EXPECT_EQ(positions, c.wagonsChosen) << c.wagons << " " << int(c.mode);
        EXPECT_EQ(target.NHM(), *c.nhm ? QString::fromUtf8(c.nhm) : QStringLiteral("unchanged")) << c.wagons;
    }
}

} // namespace
