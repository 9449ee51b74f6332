// The carrier-XML binding over the domestic unit: accessor shapes, defaults,
// creation on demand, lists, the root, and the DOM's loading rules.
#include "enote/recognition/CarrierXmlSettings.h"
#include "enote/model/xml/HbELPPKPCargo.DataBind.Country.h"
#include "platform/rtl/AnsiCodePage.h"
#include "platform/rtl/IniFiles.h"
#include <gtest/gtest.h>
#include <atomic>
#include <thread>
#include <vector>

// Readable failure output (internal linkage: other test files may print QString too).
[[maybe_unused]] static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace XmlDom;
namespace C = HbELPPKPCargo::DataBind::Country;

namespace {

// With this option a setter or a complex getter adds a missing element; without it the setter
// raises an error and the getter gives null.
const TDataBindingOptions AutoCreate{dboAutoCreateNodes};

// A function and not a constant, because the namespace is a setting that can change while the
// program runs.
QString NS() { return HbELPPKPCargo::ELPNamespaceURI(); }

// A document from the inside of a domestic root element.
IPtr<IXMLDocument> Doc(const QString& inner)
{
    auto doc = NewXMLDocument();
    // The two-argument form of arg fills both places in one pass, so a "%1" inside the given XML
    // isn't taken for a placeholder.
    doc->LoadFromBytes(QStringLiteral("<tns:shipment xmlns:tns=\"%1\">%2</tns:shipment>").arg(NS(), inner).toUtf8());
    return doc;
}

QString Saved(const IPtr<IXMLDocument>& doc)
{
    QByteArray b = doc->SaveToBytes();
    EXPECT_TRUE(b.startsWith("\xEF\xBB\xBF"));
    // Drops the three bytes of the UTF-8 mark, whose presence was just checked, so tests can
    // compare plain text.
    return QString::fromUtf8(b.mid(3));
}

QString Inner(const IPtr<IXMLDocument>& doc)
{
    const QString s = Saved(doc);
    const QString open = QStringLiteral("<tns:shipment xmlns:tns=\"%1\">").arg(NS());
    // An empty root is written as a self-closed tag and so doesn't start with the opening tag. The
    // whole text is then returned, and a failed comparison shows it.
    if (!s.startsWith(open))
        return s;
    return s.mid(open.size()).chopped(QStringLiteral("</tns:shipment>").size());
}

// E is named by the caller and F deduced. An exception that isn't an E passes through and fails
// the test, so the check covers the error's type as well as its text.
template <class E, class F>
QString ErrorOf(F&& f)
{
    try {
        f();
    } catch (const E& e) {
        return e.Message();
    }
    // A text no real message equals, so a missing error shows up in a comparison and two
    // error-free loads compare as equal.
    return QStringLiteral("<no error>");
}

IPtr<C::IXMLWagonType> FirstWagon(const IPtr<IXMLDocument>& doc, TDataBindingOptions options = {})
{
    // Items raises an error when the document has no wagon, so callers pass a document that has
    // one.
    return C::GetCountryShipment(doc, options)->GetWagons()->Items(0);
}

} // namespace

// ---------------------------------------------------------------- values

TEST(CarrierXmlBinding, StringChildDefaultsAndLiteralDefault)
{
    auto w = FirstWagon(Doc("<wagons><wagon><number> 12 </number><protective></protective></wagon>"
                            "<wagon/></wagons>"));
    EXPECT_EQ(w->GetNumber(), " 12 ");  // white space kept as read
    EXPECT_EQ(w->GetProtective(), "");   // present and empty
    EXPECT_TRUE(w->GetProtectiveExists());
    EXPECT_EQ(w->GetTareByClient(), "");
    EXPECT_FALSE(w->GetTareByClientExists());

    // A new root object over the same document, made without a default. The element is shared
    // between bindings; the defaults aren't.
    auto second = C::GetCountryShipment(w->GetXMLDoc())->GetWagons()->Items(1);
    EXPECT_EQ(second->GetProtective(), "N");  // absent: the literal default
    EXPECT_FALSE(second->GetProtectiveExists());

    // The object's own default fills in for the missing number, but it doesn't replace the literal
    // "N" that belongs to protective.
    second->SetDefaultStringValue("?");
    EXPECT_EQ(second->GetNumber(), "?");
    EXPECT_EQ(second->GetProtective(), "N");
}

// Each object's defaults are its own: copied from the object it was made
// from when made, then set apart from it.
TEST(CarrierXmlBinding, DefaultsAreCopiedWhenAnObjectIsMade)
{
    auto doc = Doc("<wagons><wagon/></wagons>");
    auto root = C::GetCountryShipment(doc);
    // Keeps the defaults the root had at this moment, which were none. Its items give "" and 0
    // further down, although the root has been changed by then.
    auto before = root->GetWagons();  // made while the root had no default
    root->SetDefaultStringValue("r");
    root->SetDefaultIntegerValue(-3);
    root->SetDefaultGDayValue({5, true, 60});
    auto wagons = root->GetWagons();
    auto w = wagons->Items(0);
    EXPECT_EQ(w->GetNumber(), "r");
    EXPECT_EQ(w->GetMass(), -3);
    EXPECT_EQ(w->GetDefaultGDayValue().TimeZoneOffset, 60);
    EXPECT_EQ(before->Items(0)->GetNumber(), "");
    EXPECT_EQ(before->Items(0)->GetMass(), 0);

    // w and wagons are now changed separately. w keeps the mass -3 it was made with, an item made
    // afterwards takes 9 from the list, and the root keeps "r" and -3.
    w->SetDefaultStringValue("w");
    wagons->SetDefaultIntegerValue(9);
    EXPECT_EQ(w->GetNumber(), "w");
    EXPECT_EQ(w->GetMass(), -3);
    EXPECT_EQ(wagons->Items(0)->GetMass(), 9);
    EXPECT_EQ(root->GetDefaultStringValue(), "r");
    EXPECT_EQ(root->GetDefaultIntegerValue(), -3);
    // A null string has to arrive as null, not as an empty one, when it's copied into the next
    // object.
    root->SetDefaultStringValue(QString());
    EXPECT_TRUE(root->GetWagons()->GetDefaultStringValue().isNull());
}

TEST(CarrierXmlBinding, IntegerChildConversion)
{
    // One wagon's content and the outcome of reading its mass. White space at the ends is dropped,
    // also from the message: " 4 2 " is reported as '4 2'. An absent element gives 0, while one
    // present but empty is an error. Text parts are joined across a comment, so 1 and 2 read as
    // 12.
    struct Case {
        const char* text;
        // The lowest value appears in the list as -2147483647 - 1, because the literal 2147483648
        // doesn't fit in an int and the minus would be applied after it.
        int32_t value;
        // Null where a value is expected; otherwise the exact message, and the value isn't looked
        // at.
        const char* error;
    } cases[] = {
        {"<mass> 42 </mass>", 42, nullptr},
        {"<mass>\t-7\r\n</mass>", -7, nullptr},
        {"<mass>2147483647</mass>", 2147483647, nullptr},
        {"", 0, nullptr},
        {"<mass></mass>", 0, "'' nie jest prawidłową wartością typu liczbowego"},
        {"<mass>4.5</mass>", 0, "'4.5' nie jest prawidłową wartością typu liczbowego"},
        {"<mass> 4 2 </mass>", 0, "'4 2' nie jest prawidłową wartością typu liczbowego"},
        {"<mass>2147483648</mass>", 0, "'2147483648' nie jest prawidłową wartością typu liczbowego"},
        {"<mass>abc</mass>", 0, "'abc' nie jest prawidłową wartością typu liczbowego"},
        {"<mass>+7</mass>", 7, nullptr},
        {"<mass>-2147483648</mass>", -2147483647 - 1, nullptr},
        {"<mass>-2147483649</mass>", 0, "'-2147483649' nie jest prawidłową wartością typu liczbowego"},
        {"<mass>0x1F</mass>", 31, nullptr},
        {"<mass>$1f</mass>", 31, nullptr},
        {"<mass>- 5</mass>", 0, "'- 5' nie jest prawidłową wartością typu liczbowego"},
        {"<mass>-</mass>", 0, "'-' nie jest prawidłową wartością typu liczbowego"},
        {"<mass><![CDATA[ 12 ]]></mass>", 12, nullptr},
        {"<mass>1<!-- c -->2</mass>", 12, nullptr},
        {"<mass>00000000000000000042</mass>", 42, nullptr},
        {"<mass>99999999999999999999</mass>", 0, "'99999999999999999999' nie jest prawidłową wartością typu liczbowego"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto doc = Doc(QStringLiteral("<wagons><wagon>%1</wagon></wagons>").arg(QString::fromUtf8(c.text)));
        // Saved before the binding is made, so the comparison below covers both binding the wagon
        // and the failed read.
        const QString before = Saved(doc);
        auto w = FirstWagon(doc);
        if (c.error) {
            EXPECT_EQ(ErrorOf<EConvertError>([&] { w->GetMass(); }), QString::fromUtf8(c.error));
            EXPECT_EQ(Saved(doc), before);  // the document is unchanged
        } else {
            EXPECT_EQ(w->GetMass(), c.value);
        }
    }
}

TEST(CarrierXmlBinding, IntegerDefaultsFollowTheNodeOrTheLiteral)
{
    // The wagon has no mass and the attachment no copies, so both numbers read below have to come
    // from a default.
    auto doc = Doc("<wagons><wagon/></wagons><statements><attachment/></statements>");
    auto root = C::GetCountryShipment(doc);
    root->SetDefaultIntegerValue(7);  // copied into every object made below
    EXPECT_EQ(root->GetWagons()->Items(0)->GetMass(), 7);
    // the domestic copies has the literal default "0" whatever the node's default
    EXPECT_EQ(root->GetStatements()->GetAttachment()->Items(0)->GetCopies(), 0);

    // Here the element is present, so its own text counts and the literal default doesn't; the
    // spaces around the 3 are dropped.
    auto a = C::GetCountryShipment(Doc("<statements><attachment><copies> 3 </copies></attachment></statements>"))
                 ->GetStatements()->GetAttachment()->Items(0);
    EXPECT_EQ(a->GetCopies(), 3);
}

TEST(CarrierXmlBinding, SettersReplaceContent)
{
    // The first number holds text, a comment and a child element, to show what a setter clears;
    // the second number shows that a single-value accessor works on the first match.
    auto doc = Doc("<wagons><wagon><number a=\"1\">x<!--c--><b>y</b>z</number><number>second</number></wagon>"
                   "</wagons>");
    auto w = FirstWagon(doc, AutoCreate);
    EXPECT_EQ(w->GetNumber(), "xyz");  // text below the element, comments skipped
    // Replaces the element's whole content, including <b> and the comment, but keeps its
    // attribute.
    w->SetNumber("Zażółć & <ok>");
    w->SetMass(-12);
    // Axis is absent and 0 is what an absent number reads as, yet the setter writes the element.
    // New elements go to the end in the order of the calls: mass, then axis.
    w->SetAxis(0);
    EXPECT_EQ(Inner(doc), "<wagons><wagon><number a=\"1\">Zażółć &amp; &lt;ok&gt;</number><number>second</number>"
                          "<mass>-12</mass><axis>0</axis></wagon></wagons>");
    // An empty string empties the element but doesn't remove it, so it would still count as
    // present.
    w->SetNumber("");
    EXPECT_EQ(Inner(doc), "<wagons><wagon><number a=\"1\"/><number>second</number>"
                          "<mass>-12</mass><axis>0</axis></wagon></wagons>");
}

TEST(CarrierXmlBinding, PrefixedSingleChildIsNotFoundButPrefixedItemIs)
{
    auto doc = Doc("<shipmentBaseInfo><tns:kind>x</tns:kind></shipmentBaseInfo>"
                   "<wagons><tns:wagon><tns:number>1</tns:number></tns:wagon><other/><wagon/></wagons>");
    auto root = C::GetCountryShipment(doc);
    auto base = root->GetShipmentBaseInfo();
    // A single child is looked up by its bare name, so tns:kind isn't found and reads as absent.
    EXPECT_FALSE(base->GetKindExists());
    EXPECT_EQ(base->GetKind(), "");
    auto wagons = root->GetWagons();
    // List items match by the name behind the prefix, so tns:wagon and wagon count and <other/>
    // doesn't.
    EXPECT_EQ(wagons->Count(), 2);
    EXPECT_EQ(wagons->Items(0)->GetNumber(), "");  // its child is prefixed too
    EXPECT_EQ(QString::fromUtf8(wagons->Items(1)->GetXMLNode().name()), "wagon");
}

// ---------------------------------------------------------------- creation on demand

TEST(CarrierXmlBinding, SetterOnAbsentChildWithoutAutoCreateRaisesNodePath)
{
    auto doc = Doc("<shipmentBaseInfo/>");
    const QString before = Saved(doc);
    auto base = C::GetCountryShipment(doc)->GetShipmentBaseInfo();
    // The message gives the path to the missing element as the document names it, with the root's
    // prefix.
    EXPECT_EQ(ErrorOf<EDataBindingError>([&] { base->SetKind("country"); }),
              "Node \"/tns:shipment/shipmentBaseInfo/kind\" in namespace \"\" does not exists");
    EXPECT_EQ(Saved(doc), before);
    // A complex getter doesn't raise an error like the setter above; it returns null, so callers
    // have to test the result when creation is off.
    EXPECT_FALSE(C::GetCountryShipment(doc)->GetWagons());  // complex getter: null, nothing added
}

TEST(CarrierXmlBinding, ComplexGetterWithAutoCreateAddsTheElementExistsDoesNot)
{
    auto doc = Doc("");
    auto root = C::GetCountryShipment(doc, AutoCreate);
    EXPECT_FALSE(root->GetWagonsExists());
    // GetShipmentBaseInfo is a getter and adds its element, while the Exists call adds no
    // consignor. That's why the next line finds <shipmentBaseInfo/> alone.
    EXPECT_FALSE(root->GetShipmentBaseInfo()->GetConsignorExists());
    EXPECT_EQ(Inner(doc), "<shipmentBaseInfo/>");
    auto wagons = root->GetWagons();
    ASSERT_TRUE(wagons);
    EXPECT_EQ(wagons->Count(), 0);
    EXPECT_TRUE(root->GetWagonsExists());
    EXPECT_EQ(Inner(doc), "<shipmentBaseInfo/><wagons/>");
    // a view list never adds an element of its own
    EXPECT_EQ(root->GetStatements()->GetAttachment()->Count(), 0);
    EXPECT_EQ(Inner(doc), "<shipmentBaseInfo/><wagons/><statements/>");
    // options and defaults travel down the tree
    EXPECT_TRUE(wagons->Add()->GetOptions().Contains(dboAutoCreateNodes));
}

TEST(CarrierXmlBinding, RootBinding)
{
    auto empty = NewXMLDocument();
    EXPECT_EQ(ErrorOf<EDataBindingError>([&] { C::GetCountryShipment(empty); }), "Root element shipment not found.");
    // The failed call must not leave a half-made root behind in the empty document.
    EXPECT_FALSE(empty->DocumentElement());

    // With creation on, the missing root is made with its prefix and namespace, while the elements
    // below it carry neither.
    auto root = C::GetCountryShipment(empty, AutoCreate);
    root->GetShipmentBaseInfo()->SetKind("country");
    EXPECT_EQ(Saved(empty), QStringLiteral("<tns:shipment xmlns:tns=\"%1\"><shipmentBaseInfo><kind>country</kind>"
                                           "</shipmentBaseInfo></tns:shipment>").arg(NS()));
    EXPECT_EQ(root->GetXMLDoc(), empty);

    // another name, no namespace: bound all the same
    auto other = NewXMLDocument();
    other->LoadFromBytes("<list><wagons><wagon/></wagons></list>");
    EXPECT_EQ(C::GetCountryShipment(other)->GetWagons()->Count(), 1);
}

TEST(CarrierXmlBinding, NamespaceUriIsASetting)
{
    // Kept so it can be set again: the settings are shared by the whole program, and the other
    // tests build their documents with them.
    const auto saved = HbELPPKPCargo::CarrierXmlSettings();
    EXPECT_EQ(saved.ELPNamespaceURI, HbELPPKPCargo::TCarrierXmlSettings::Defaults().ELPNamespaceURI);

    // Braces are needed here: with round brackets the line would declare a function instead of an
    // object.
    TMemIniFile ini{QString()};
    ini.WriteString("CarrierXml", "ELPNamespaceURI", "http://example.invalid/elp");
    const auto read = HbELPPKPCargo::ReadCarrierXmlSettings(ini);
    EXPECT_EQ(read.ELPNamespaceURI, "http://example.invalid/elp");
    // A key the file doesn't hold keeps its default, so one entry can be overridden without
    // listing the rest.
    EXPECT_EQ(read.ArrivalNamespaceURI1, HbELPPKPCargo::TCarrierXmlSettings::Defaults().ArrivalNamespaceURI1);

    HbELPPKPCargo::SetCarrierXmlSettings(read);
    auto doc = NewXMLDocument();
    // Called for its effect alone: it adds the root element, and the namespace is written into the
    // document at that moment.
    C::GetCountryShipment(doc, AutoCreate);
    // Put back before the check, which still finds the new address, since the finished document
    // doesn't depend on the setting.
    HbELPPKPCargo::SetCarrierXmlSettings(saved);
    EXPECT_EQ(Saved(doc), "<tns:shipment xmlns:tns=\"http://example.invalid/elp\"/>");
}

// ---------------------------------------------------------------- lists

TEST(CarrierXmlBinding, ListIndexOutOfRange)
{
    // <x/> isn't an item, so the valid indexes are 0 and 1. The loop tries one below, one just
    // past the end and one far beyond.
    auto wagons = C::GetCountryShipment(Doc("<wagons><wagon/><x/><wagon/></wagons>"))->GetWagons();
    ASSERT_EQ(wagons->Count(), 2);
    for (int index : {-1, 2, 100}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(ErrorOf<EListError>([&] { wagons->Items(index); }), "List index out of range.");
        EXPECT_EQ(ErrorOf<EListError>([&] { wagons->Delete(index); }), "List index out of range.");
    }
    auto none = C::GetCountryShipment(Doc("<wagons/>"))->GetWagons();
    IPtr<C::IXMLWagonType> item;
    // A walk over an empty list ends at once without an error and leaves the item null, unlike
    // access by index.
    EXPECT_FALSE(none->GetNextChild(item));
    EXPECT_FALSE(item);
    EXPECT_EQ(ErrorOf<EListError>([&] { none->Items(0); }), "List index out of range.");
}

TEST(CarrierXmlBinding, ListWalkInsertAndDelete)
{
    auto doc = Doc("<wagons><wagon><number>1</number></wagon><note/><wagon><number>2</number></wagon></wagons>");
    auto wagons = C::GetCountryShipment(doc)->GetWagons();

    QStringList forward, backward;
    IPtr<C::IXMLWagonType> w;
    // A null item starts the walk at the first wagon. At the end the item is null again, which is
    // what lets the next loop start backwards from the last one.
    while (wagons->GetNextChild(w))
        forward << w->GetNumber();
    while (wagons->GetPreviousChild(w))
        backward << w->GetNumber();
    EXPECT_EQ(forward, QStringList({"1", "2"}));
    EXPECT_EQ(backward, QStringList({"2", "1"}));

    QStringList enumerated;
    auto e = wagons->GetEnumerator();
    // The enumerator starts before the first item, so MoveNext has to come before Current. Past
    // the end it goes on answering false.
    while (e.MoveNext())
        enumerated << NodeAs<C::IXMLWagonType>(e.Current())->GetNumber();
    EXPECT_FALSE(e.MoveNext());
    EXPECT_EQ(enumerated, forward);

    // Insert puts the new element directly before the given item, so it lands behind <note/> and
    // not behind the first wagon.
    wagons->Insert(wagons->Items(1))->SetDefaultStringValue("");
    EXPECT_EQ(Inner(doc), "<wagons><wagon><number>1</number></wagon><note/><wagon/><wagon><number>2</number>"
                          "</wagon></wagons>");

    // the procedure may delete the item it gets
    wagons->LoopOverAllChildren([&](const IPtr<IDataBindingNode>& item) {
        // Picks the wagon just inserted: the two others have the numbers 1 and 2, and a missing
        // number reads as "".
        if (NodeAs<C::IXMLWagonType>(item)->GetNumber().isEmpty())
            wagons->Delete(item);
    });
    EXPECT_EQ(wagons->Count(), 2);
    // The index counts wagons, so wagon 1 goes, and <note/> stays through this and through
    // DeleteAll.
    wagons->Delete(0);
    EXPECT_EQ(Inner(doc), "<wagons><note/><wagon><number>2</number></wagon></wagons>");
    wagons->DeleteAll();
    EXPECT_EQ(Inner(doc), "<wagons><note/></wagons>");
}

// A list keeps its last position for reading in order; a change made through
// another view of the same element, or a new load, must not mislead it.
// Freed binding objects are kept per thread for the next: objects made on
// one thread and freed on another, and threads ending with blocks kept, leave
// every object whole.
TEST(CarrierXmlBinding, ObjectsMadeAndFreedOnDifferentThreads)
{
    auto doc = NewXMLDocument();
    auto wagons = C::GetCountryShipment(doc, TDataBindingOptions{dboAutoCreateNodes})->GetWagons();
    for (int i = 0; i < 200; ++i)
        wagons->Add()->SetMass(i);
    std::vector<IPtr<C::IXMLWagonType>> made;
    // The items are made on this thread and used after join, which orders its writes before the
    // reads made by the main thread.
    std::thread([&] {
        for (int i = 0; i < 200; ++i)
            made.push_back(wagons->Items(i));
        // kept here, freed on this thread before it ends
        for (int i = 0; i < 100; ++i)
            (void)wagons->Items(i)->GetCargo();
    }).join();
    // In the first round the objects come from the other thread, in later rounds from this one.
    // Either way they are freed on a thread that then ends, and new ones have to read their own
    // masses again.
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 200; ++i)
            ASSERT_EQ(made[size_t(i)]->GetMass(), i);
        std::thread([&] { made.clear(); }).join();  // freed on a thread that then ends
        for (int i = 0; i < 200; ++i)
            made.push_back(wagons->Items(i));
    }
    made.clear();
    // Freeing binding objects doesn't touch the elements: the 200 wagons are still in the
    // document.
    EXPECT_EQ(wagons->Count(), 200);
}

// References to one binding object dropped on several threads at once: the
// object is freed once, by whichever drops the last.
TEST(CarrierXmlBinding, SharedReferencesDroppedOnThreadsAtOnce)
{
    auto doc = NewXMLDocument();
    auto wagons = C::GetCountryShipment(doc, TDataBindingOptions{dboAutoCreateNodes})->GetWagons();
    wagons->Add()->SetMass(7);
    constexpr int Threads = 4;
    for (int round = 0; round < 500; ++round) {
        // The vector holds four references to one object. The temporary they were copied from is
        // gone after this statement, so the last of the threads to reset its copy frees the
        // object.
        std::vector<IPtr<C::IXMLWagonType>> copies(Threads, wagons->Items(0));
        std::atomic<int> ready{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < Threads; ++t)
            threads.emplace_back([&, t] {
                ++ready;
                // A busy wait until the four threads are running, so that their resets fall as
                // close together as possible; started one by one they would seldom overlap.
                while (ready.load() < Threads) {
                }
                ASSERT_EQ(copies[size_t(t)]->GetMass(), 7);
                copies[size_t(t)].reset();
            });
        // Joined before "copies" and "ready" go out of scope, since the threads use both by
        // reference.
        for (auto& t : threads)
            t.join();
    }
    EXPECT_EQ(wagons->Count(), 1);
}

// A walk's item steps on as a new item would: another holder of it keeps the
// item it had, and each step starts from the list's defaults.
TEST(CarrierXmlBinding, WalkStepsLikeNewItems)
{
    auto doc = Doc("<wagons><wagon><number>0</number></wagon><wagon/><wagon><number>2</number></wagon></wagons>");
    auto wagons = C::GetCountryShipment(doc)->GetWagons();
    wagons->SetDefaultStringValue("d");
    IPtr<C::IXMLWagonType> w;
    ASSERT_TRUE(wagons->GetNextChild(w));
    // A second reference to the walk's item. The next step therefore has to give w another object,
    // and this one keeps its wagon and its default "own".
    const IPtr<C::IXMLWagonType> first = w;  // held elsewhere too
    w->SetDefaultStringValue("own");
    ASSERT_TRUE(wagons->GetNextChild(w));
    EXPECT_EQ(first->GetNumber(), "0");
    EXPECT_EQ(first->GetDefaultStringValue(), "own");
    EXPECT_NE(first.get(), w.get());
    EXPECT_EQ(w->GetNumber(), "d");  // absent: the list's default
    // No other reference is held to w's object this time. The step still has to end with the
    // list's default "d", so the item can't carry "own" along to the next wagon.
    w->SetDefaultStringValue("own");
    ASSERT_TRUE(wagons->GetNextChild(w));
    EXPECT_EQ(w->GetNumber(), "2");
    EXPECT_EQ(w->GetDefaultStringValue(), "d");
    ASSERT_TRUE(wagons->GetPreviousChild(w));
    EXPECT_EQ(w->GetNumber(), "d");
    // From the second wagon the first call reaches the third, and the second call runs off the
    // end, which makes the whole expression false and leaves w null.
    EXPECT_FALSE(wagons->GetNextChild(w) && wagons->GetNextChild(w));
    EXPECT_FALSE(w);
}

TEST(CarrierXmlBinding, ItemsByIndexFollowChangesMadeElsewhere)
{
    QString inner;
    for (int i = 0; i < 6; ++i)
        inner += QStringLiteral("<wagon><number>%1</number></wagon>").arg(i);
    auto doc = Doc(QStringLiteral("<wagons>%1</wagons>").arg(inner));
    // Two separate list objects over the same element: reader holds a position while writer
    // changes the children behind its back.
    auto reader = C::GetCountryShipment(doc)->GetWagons();
    auto writer = C::GetCountryShipment(doc, TDataBindingOptions{dboAutoCreateNodes})->GetWagons();
    const auto numbers = [&] {
        QStringList out;
        for (int i = 0; i < reader->Count(); ++i)
            out << reader->Items(i)->GetNumber();
        return out.join(QLatin1Char(' '));
    };
    EXPECT_EQ(numbers(), "0 1 2 3 4 5");
    EXPECT_EQ(reader->Items(4)->GetNumber(), "4");

    // Leaves 0 2 3 4 5, so index 4 now means 5. A position remembered from before would be off by
    // one.
    writer->Delete(1);
    EXPECT_EQ(reader->Items(4)->GetNumber(), "5");
    // Gives n 0 2 3 4 5, so index 4 moves back to 4: this change happened before the remembered
    // place and not behind it.
    writer->Insert(writer->Items(0))->SetNumber("n");
    EXPECT_EQ(reader->Items(4)->GetNumber(), "4");
    writer->Add()->SetNumber("z");
    EXPECT_EQ(numbers(), "n 0 2 3 4 5 z");
    // Removes the wagon numbered 2 without going through a list. The lists learn of it by the
    // TreeChanged call that follows, which code changing the tree directly has to make.
    writer->Items(2)->GetXMLNode().parent().remove_child(writer->Items(2)->GetXMLNode());
    TreeChanged();  // changed through pugixml directly
    EXPECT_EQ(numbers(), "n 0 3 4 5 z");
    writer->DeleteAll();
    EXPECT_EQ(reader->Count(), 0);
    EXPECT_THROW(reader->Items(0), EListError);
}

TEST(CarrierXmlBinding, ViewListItemsStandAmongTheOwnersChildren)
{
    auto doc = Doc("<wagons><wagon><seal><number>s</number></seal><number>7</number></wagon></wagons>");
    auto w = FirstWagon(doc, AutoCreate);
    // The cargo list has no element of its own; its items are children of the wagon, next to seal
    // and number, and a new one goes last.
    w->GetCargo()->Add()->SetMassDeclareByConsignor("10");  // after the seal: appended last
    EXPECT_EQ(Inner(doc), "<wagons><wagon><seal><number>s</number></seal><number>7</number>"
                          "<cargo><massDeclareByConsignor>10</massDeclareByConsignor></cargo></wagon></wagons>");
    // Each of these lists counts the children of its own name, so adding a cargo doesn't change
    // the seals.
    EXPECT_EQ(w->GetSeal()->Count(), 1);
    EXPECT_EQ(w->GetCargo()->Count(), 1);
    EXPECT_EQ(w->GetUti()->Count(), 0);
}

TEST(CarrierXmlBinding, AppendFromArrayMovesItemsAndRefusesAnotherDocument)
{
    auto doc = Doc("<wagons><wagon><number>1</number></wagon><wagon><number>2</number></wagon></wagons>");
    auto wagons = C::GetCountryShipment(doc)->GetWagons();
    // The item is moved, not copied: 1 2 becomes 2 1 and the count stays at two.
    wagons->AppendFromArray({wagons->Items(0)});
    EXPECT_EQ(wagons->Items(0)->GetNumber(), "2");
    EXPECT_EQ(wagons->Items(1)->GetNumber(), "1");

    auto other = C::GetCountryShipment(Doc("<wagons><wagon/></wagons>"))->GetWagons();
    EXPECT_EQ(ErrorOf<EXMLDOMError>([&] { wagons->AppendFromArray({other->Items(0)}); }),
              "You can't insert a node from a different XML document.");
    // The refused node was not taken in, and the list is as it was before the call.
    EXPECT_EQ(wagons->Count(), 2);
}

TEST(CarrierXmlBinding, StatementAndAttachmentTypes)
{
    auto root = C::GetCountryShipment(Doc(
        "<statements><consignorStatementsNotAplicable>only text</consignorStatementsNotAplicable>"
        "<consignorStatementsNotAplicable><consignorStatementsNotAplicable>inner</consignorStatementsNotAplicable>"
        "</consignorStatementsNotAplicable><attachment><name>single</name></attachment>"
        "<consignorStatement><data>a</data><statement>S</statement><data>b</data></consignorStatement></statements>"
        "<attachments><attachment><name>n1</name><name>n2</name></attachment></attachments>"));
    auto st = root->GetStatements();
    auto na = st->GetConsignorStatementsNotAplicable();
    ASSERT_EQ(na->Count(), 2);
    // The element has a child of the same name. The accessor reads that child, so an element
    // holding nothing but text gives "".
    EXPECT_EQ(na->Items(0)->GetConsignorStatementsNotAplicable(), "");
    EXPECT_EQ(na->Items(1)->GetConsignorStatementsNotAplicable(), "inner");
    EXPECT_EQ(st->GetAttachment()->Items(0)->GetName(), "single");  // a single string here...
    auto files = root->GetAttachments();
    ASSERT_EQ(files->Count(), 1);
    auto names = files->Attachment(0);  // ...repeated text items there
    ASSERT_EQ(names->Count(), 2);
    EXPECT_EQ(names->Name(1)->GetValue(), "n2");
    // Gathers the data elements on both sides of <statement>: index 0 is a, index 1 is b.
    auto data = st->GetConsignorStatement()->Items(0)->GetData();
    ASSERT_EQ(data->Count(), 2);
    EXPECT_EQ(data->Items(0)->GetValue(), "a");
    data->Items(1)->SetValue("B");
    EXPECT_EQ(data->Items(1)->GetValue(), "B");
}

TEST(CarrierXmlBinding, UnknownElementsAndCommentsStay)
{
    const QString inner = "<!--head--><wagons><wagon><x-custom k=\"v\">keep</x-custom><mass>1</mass></wagon>"
                          "</wagons><?pi data?>";
    auto doc = Doc(inner);
    // No creation option is needed, because mass exists and just has its text replaced.
    FirstWagon(doc)->SetMass(2);
    QString expected = inner;
    expected.replace("<mass>1</mass>", "<mass>2</mass>");
    // Apart from the new mass the text has to be identical, so an element, comment or instruction
    // unknown to the binding isn't lost on saving.
    EXPECT_EQ(Inner(doc), expected);
}

// ---------------------------------------------------------------- DOM loading

TEST(CarrierXmlDom, NeverResolvesEntitiesOrLoadsADtd)
{
    // Documents the loader has to refuse. Even an entity declared inside the document is an error,
    // not something to expand, and a reference to character 0 or beyond Unicode's end is one too.
    struct Case {
        const char* name;
        QByteArray xml;
    } cases[] = {
        {"external entity",
         "<!DOCTYPE shipment [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><shipment><kind>&x;</kind></shipment>"},
        {"external DTD with entity", "<!DOCTYPE shipment SYSTEM \"http://127.0.0.1:9/x.dtd\"><shipment>&nbsp;</shipment>"},
        {"internal entity", "<!DOCTYPE s [<!ENTITY a \"aaaa\">]><s a=\"&a;\"/>"},
        {"bare ampersand", "<s>a & b</s>"},
        {"invalid character reference", "<s>&#0;</s>"},
        {"reference beyond Unicode", "<s>&#x110000;</s>"},
        {"unclosed", "<s><t></s>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto doc = NewXMLDocument();
        // Gives the object a good document first, so that a failed load which had already cleared
        // or replaced it would be noticed.
        doc->LoadFromBytes("<kept/>");
        EXPECT_THROW(doc->LoadFromBytes(c.xml), EXMLDOMError);
        EXPECT_EQ(QString::fromUtf8(doc->DocumentElement().name()), "kept");  // unchanged on failure
    }
}

TEST(CarrierXmlDom, DecodesPredefinedAndCharacterReferences)
{
    auto doc = NewXMLDocument();
    doc->LoadFromBytes("<!DOCTYPE s><s a=\"&quot;&#261;\">&lt;&amp;&gt;&apos;&#x17C;<![CDATA[&x;]]></s>");
    EXPECT_EQ(QString::fromUtf8(doc->DocumentElement().attribute("a").value()), "\"ą");
    // The text up to the CDATA section is one node with its references decoded. The "&x;" inside
    // CDATA is plain text and raises no error.
    EXPECT_EQ(QString::fromUtf8(doc->DocumentElement().first_child().value()), "<&>'ż");
    // The output shows the saving rules: a quote is escaped in an attribute, the apostrophe and
    // national letters are written as they are, and the document type isn't written.
    EXPECT_EQ(QString::fromUtf8(doc->SaveToBytes().mid(3)), "<s a=\"&quot;ą\">&lt;&amp;&gt;'ż<![CDATA[&x;]]></s>");
}

TEST(CarrierXmlDom, NestingDepthIsBounded)
{
    QByteArray deep;
    // One level more than the limit; the loop below closes as many.
    for (int i = 0; i < MaxXMLNestingDepth + 1; ++i)
        deep += "<a>";
    for (int i = 0; i < MaxXMLNestingDepth + 1; ++i)
        deep += "</a>";
    auto doc = NewXMLDocument();
    EXPECT_THROW(doc->LoadFromBytes(deep), EXMLDOMError);
    // Takes off the outer "<a>" (3 bytes) and "</a>" (4 bytes), 7 in all. What remains is nested
    // exactly to the limit and has to load.
    doc->LoadFromBytes(deep.mid(3, deep.size() - 7));
    EXPECT_TRUE(doc->DocumentElement());
}

// A document with nothing to decode or refuse is read without the checking
// walk: it must read as the walk reads it. A document type makes the loader
// walk, so each case is loaded with and without one.
TEST(CarrierXmlDom, DocumentsReadAsTheCheckingWalkReadsThem)
{
    QByteArray deepSelfClosed;
    for (int i = 1; i < MaxXMLNestingDepth; ++i)
        deepSelfClosed += "<a>";
    deepSelfClosed += "<a/>";
    for (int i = 1; i < MaxXMLNestingDepth; ++i)
        deepSelfClosed += "</a>";
    QByteArray tooDeep = "<b>" + deepSelfClosed.replace("<a/>", "<a><c/></a>") + "</b>";
    struct Case {
        const char* name;
        QByteArray xml;
    } cases[] = {
        {"references in text and attributes", "<s a=\"&lt;&#x41;&#66;&quot;\">x &amp; y &#x17C;&apos;&gt;</s>"},
        {"a reference in capitals", "<s>&#X41;</s>"},
        {"markup characters in values", "<s a=\"x>y\" b='\"/>'>a\"b'c>d</s>"},
        {"literal text of comments, CDATA and instructions",
         "<s><!-- a &amp; </s> --><![CDATA[</s> &lt; <a>]]><?pi x > y?><t/></s>"},
        {"a bare ampersand in a comment", "<s><!-- a & b --></s>"},
        {"raw white space", "<s a=\"1\t2\n3\r\n4\">l1\r\nl2\rl3\t</s>"},
        {"white space by reference", "<s a=\"&#9;&#10;&#13;\">&#13;&#10;</s>"},
        {"the declaration", "<?xml version=\"1.0\" encoding=\"utf-8\"?><s/>"},
        {"a reference in the declaration", "<?xml version=\"1.0\" generator=\"A&amp;B\"?><s/>"},
        {"deepest nesting allowed", deepSelfClosed},
        {"nested too deep", tooDeep},
        {"an unknown entity", "<s>&nbsp;</s>"},
        {"an unknown entity in an attribute", "<s a=\"&x;\"/>"},
        {"a control character", QByteArray("<s>a\x01</s>")},
        {"a control character in an attribute", QByteArray("<s a=\"\x02\"/>")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray walked = c.xml;
        // An XML declaration has to come first in a document, so the document type goes in right
        // after its "?>", or at the start when there is none.
        walked.insert(walked.startsWith("<?xml") ? walked.indexOf("?>") + 2 : 0, "<!DOCTYPE s>");
        auto quick = NewXMLDocument(), walk = NewXMLDocument();
        const QString quickError = ErrorOf<EXMLDOMError>([&] { quick->LoadFromBytes(c.xml); });
        const QString walkError = ErrorOf<EXMLDOMError>([&] { walk->LoadFromBytes(walked); });
        // Compares messages, with "<no error>" standing for success, so both loads have to accept
        // the document or refuse it with the same text.
        EXPECT_EQ(quickError, walkError);
        // Saved texts are compared after a successful load alone; after an error the documents
        // hold nothing.
        if (walkError == QStringLiteral("<no error>")) {
            EXPECT_EQ(Saved(quick), Saved(walk));
        }
    }
}

// The quick load's scan takes the bytes in stretches: markup that falls
// anywhere across them reads as the walk reads it, and nesting one level too
// deep is refused whatever hides an end tag or a tag's end.
TEST(CarrierXmlDom, NestingReadsAsTheWalkReadsItWhereverTheMarkupFalls)
{
    // One level of nesting as a pair of texts, repeated to build the depth. The pairs hide an end
    // tag or a tag's end in values, text, comments, CDATA and instructions, which a scan counting
    // tags must not count.
    struct Level {
        const char* name;
        const char* open;   // one level, opened
        const char* close;  // and closed
    } levels[] = {
        {"plain", "<a>", "</a>"},
        {"an end tag in an attribute value", "<a v=\"</a>\" w='</a>'>", "</a>"},
        {"empty elements beside", "<e/><e x=\"1\" /><e></e><a>", "</a>"},
        {"a tag's end in text", "<a>x>y/>z", "</a>"},
        {"quotes in text", "<a>\"q'", "'\"</a>"},
        {"an end tag in a comment and in CDATA", "<a><!-- </a> --><![CDATA[</a>]]>", "</a>"},
        {"a processing instruction", "<a><?pi </a> ?>", "</a>"},
        {"white space", "<a>\n\t", "\r\n</a>"},
    };
    for (const Level& l : levels) {
        // The root <r> is a level too, so one less than the limit below it is the deepest allowed
        // and the limit itself is one too many.
        for (int levelsBelowRoot : {MaxXMLNestingDepth - 1, MaxXMLNestingDepth}) {
            QByteArray body;
            for (int i = 0; i < levelsBelowRoot; ++i)
                body += l.open;
            for (int i = 0; i < levelsBelowRoot; ++i)
                body += l.close;
            // Each step pushes the markup one byte further, so in 81 steps it falls on many
            // different places of the scan's stretches.
            for (int shift = 0; shift <= 80; ++shift) {
                SCOPED_TRACE(testing::Message() << l.name << ", " << levelsBelowRoot << " levels, shift " << shift);
                // a control character or an unknown entity wherever it falls is the walk's error
                for (const QByteArray& bad : {QByteArray("\x01"), QByteArray("&nbsp;")}) {
                    // The bad bytes stand before the nested part. With the body too deep as well
                    // there are two faults in the file, and both loads have to report the same
                    // one.
                    const QByteArray xml = "<r>" + QByteArray(shift, 'x') + bad + body + "</r>";
                    auto quick = NewXMLDocument(), walk = NewXMLDocument();
                    EXPECT_EQ(ErrorOf<EXMLDOMError>([&] { quick->LoadFromBytes(xml); }),
                              ErrorOf<EXMLDOMError>([&] { walk->LoadFromBytes("<!DOCTYPE r>" + xml); }));
                }
                const QByteArray xml = "<r>" + QByteArray(shift, 'x') + body + "</r>";
                auto quick = NewXMLDocument(), walk = NewXMLDocument();
                const QString quickError = ErrorOf<EXMLDOMError>([&] { quick->LoadFromBytes(xml); });
                const QString walkError = ErrorOf<EXMLDOMError>([&] { walk->LoadFromBytes("<!DOCTYPE r>" + xml); });
                ASSERT_EQ(quickError, walkError);
                // Two equal wrong answers would pass the comparison above, so the outcome is also
                // checked against the known number of levels.
                EXPECT_EQ(walkError == QStringLiteral("<no error>"), levelsBelowRoot < MaxXMLNestingDepth);
                if (walkError == QStringLiteral("<no error>")) {
                    ASSERT_EQ(Saved(quick), Saved(walk));
                }
            }
        }
    }
}

// Lists over a quickly loaded document whose elements below the root carry
// no prefix find their items by name alone: every list reads as it does over
// the same document loaded by the walk, wherever the markup falls in the
// scan's stretches, and the scan tells prefixed names from colons elsewhere.
TEST(CarrierXmlBinding, ListsReadAlikeWhateverTheElementNames)
{
    struct Case {
        const char* name;
        const char* wagons;  // the inside of <wagons>
        const char* after;   // after </wagons>
        // What ElementNamesUnprefixed has to answer after a quick load. The root's own prefix
        // doesn't count, nor do colons in attributes, text, comments or CDATA.
        bool unprefixed;
    } cases[] = {
        {"plain items among others", "<wagon><number>1</number><seal/><x/><seal/></wagon><other/><wagon/>", "", true},
        {"a prefixed item", "<wagon/><x:wagon><number>2</number></x:wagon><wagon/>", "", false},
        {"a prefixed empty item", "<wagon/><p:wagon/>", "", false},
        {"a prefixed element elsewhere", "<wagon/>", "<a:b/>", false},
        {"a prefixed child of an item", "<wagon><q:seal/><seal/></wagon>", "", false},
        {"an instruction with the item's name", "<wagon/><?wagon x?><wagon/>", "", true},
        {"colons in text, attribute names and values", "<wagon a:b=\"c:d\" e='f:g'>1:2</wagon><wagon> t: </wagon>", "", true},
        {"an attribute's colon after a line end", "<wagon\n x:y=\"1\"/><wagon\t/>", "", true},
        {"a prefixed tag in a comment and in CDATA", "<!-- <x:wagon/> --><wagon/><![CDATA[<y:wagon>]]>", "", true},
        {"a colon in an end tag only", "<wagon></wagon ><wagon/>", "", true},
    };
    // Puts what the list shows into one line: the count, each item as name=number/seals, then the
    // names met on a walk. The first case gives "2 wagon=1/2 wagon=/0 wagon wagon".
    const auto describe = [](const IPtr<IXMLDocument>& doc) {
        auto wagons = C::GetCountryShipment(doc)->GetWagons();
        QStringList out{QString::number(wagons->Count())};
        for (int i = 0; i < wagons->Count(); ++i) {
            auto w = wagons->Items(i);
            out << QString::fromUtf8(w->GetXMLNode().name()) + QLatin1Char('=') + w->GetNumber()
                       + QLatin1Char('/') + QString::number(w->GetSeal()->Count());
        }
        IPtr<C::IXMLWagonType> w;
        while (wagons->GetNextChild(w))
            out << QString::fromUtf8(w->GetXMLNode().name());
        return out.join(QLatin1Char(' '));
    };
    for (const Case& c : cases) {
        for (int shift = 0; shift <= 70; ++shift) {
            SCOPED_TRACE(testing::Message() << c.name << ", shift " << shift);
            // The padding sits in front of <wagons>, so its length moves the tags under test
            // through the scan's stretches without changing what the list holds.
            const QByteArray inner = "<pad>" + QByteArray(shift, 'x') + "</pad><wagons>" + c.wagons + "</wagons>" + c.after;
            const QByteArray xml = "<tns:shipment xmlns:tns=\"" + NS().toUtf8() + "\">" + inner + "</tns:shipment>";
            // the walked one first: any load ends what the other's scan told
            auto quick = NewXMLDocument(), walk = NewXMLDocument();
            walk->LoadFromBytes("<!DOCTYPE s>" + xml);
            // A document read by the walk doesn't claim unprefixed names, even where it has none,
            // so its lists are the yardstick for the faster search.
            ASSERT_FALSE(walk->ElementNamesUnprefixed());
            // Described before the quick load: the loads affect each other's state, and the text
            // is kept for the comparison.
            const QString walked = describe(walk);
            quick->LoadFromBytes(xml);
            ASSERT_EQ(quick->ElementNamesUnprefixed(), c.unprefixed);
            ASSERT_EQ(describe(quick), walked);
            ASSERT_EQ(quick->ElementNamesUnprefixed(), c.unprefixed);  // reading changed nothing
        }
    }

    // a prefixed item made after the load is an item at once
    auto doc = NewXMLDocument();
    doc->LoadFromBytes("<s><wagons><wagon/><other/></wagons></s>");
    auto wagons = C::GetCountryShipment(doc)->GetWagons();
    ASSERT_TRUE(doc->ElementNamesUnprefixed());
    EXPECT_EQ(wagons->Count(), 1);
    // The rename goes past the binding, so TreeChanged has to follow. It takes back the promise
    // about the names, and the list then looks behind prefixes and finds two items.
    wagons->GetXMLNode().child("other").set_name("x:wagon");
    TreeChanged();  // renamed through pugixml directly
    EXPECT_FALSE(doc->ElementNamesUnprefixed());
    EXPECT_EQ(wagons->Count(), 2);
    EXPECT_EQ(QString::fromUtf8(wagons->Items(1)->GetXMLNode().name()), "x:wagon");
    // A new load is scanned anew and may make the promise again.
    doc->LoadFromBytes("<s><wagons><wagon/></wagons></s>");
    EXPECT_TRUE(doc->ElementNamesUnprefixed());
    // Asking for the tree is enough to end the promise, since the caller could then rename
    // elements without the document knowing.
    doc->DOM();
    EXPECT_FALSE(doc->ElementNamesUnprefixed());
}

TEST(CarrierXmlDom, EncodingFromBomOrDeclaration)
{
    const QString text = QStringLiteral("Zażółć gęślą jaźń");
    auto doc = NewXMLDocument();

    // The bytes are in the code page the declaration names and there is no mark in front, so the
    // declaration decides how they're read.
    doc->LoadFromBytes("<?xml version=\"1.0\" encoding=\"windows-1250\"?><s>" + ConvertToCodePage(text, "CP1250") + "</s>");
    EXPECT_EQ(QString::fromUtf8(doc->DocumentElement().text().get()), text);
    // saved as UTF-8, and the kept declaration says so
    EXPECT_EQ(doc->SaveToBytes(), "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?><s>" + text.toUtf8() + "</s>");

    // FF FE is the mark of little-endian UTF-16, and here it stands in for a declaration.
    QByteArray utf16("\xFF\xFE");
    const QString s16 = "<s>" + text + "</s>";
    // Two bytes for each UTF-16 unit, in the host's order, which agrees with the mark on a
    // little-endian machine.
    utf16.append(reinterpret_cast<const char*>(s16.utf16()), s16.size() * 2);
    doc->LoadFromBytes(utf16);
    EXPECT_EQ(QString::fromUtf8(doc->DocumentElement().text().get()), text);

    doc->LoadFromBytes("\xEF\xBB\xBF<s>" + text.toUtf8() + "</s>");
    EXPECT_EQ(QString::fromUtf8(doc->DocumentElement().text().get()), text);

    // An unknown encoding has to be the loader's own error; falling back to another one would read
    // wrong letters without a word.
    EXPECT_THROW(doc->LoadFromBytes("<?xml version=\"1.0\" encoding=\"no-such-code-page\"?><s/>"), EXMLDOMError);
}

// Damaged notes kept as fixtures: a raw control character is the loader's
// error, never taken in to be written back as a reference no reader takes.
TEST(CarrierXmlDom, RawControlCharactersAreTheLoadersError)
{
    for (const char* name : {"control-character-in-text.xml", "control-character-in-attribute.xml",
                             "control-character-in-comment.xml"}) {
        SCOPED_TRACE(name);
        auto doc = NewXMLDocument();
        const QString error = ErrorOf<EXMLDOMError>(
            [&] { doc->LoadFromFile(QStringLiteral(CARV_FIXTURES_DIR "/enote/model/carrier-xml/damaged/") + name); });
        // Compares the start of the message alone and leaves open which character code follows the
        // 0x.
        EXPECT_TRUE(error.startsWith(QStringLiteral("XML parse error: control character 0x"))) << error.toStdString();
    }
}

// An "&" in the declaration's attributes is written once, not escaped again
// at every save.
TEST(CarrierXmlDom, DeclarationAttributesKeepTheirTextOverSaves)
{
    auto doc = NewXMLDocument();
    doc->LoadFromFile(QStringLiteral(CARV_FIXTURES_DIR "/enote/model/carrier-xml/damaged/ampersand-in-declaration.xml"));
    const QByteArray first = doc->SaveToBytes();
    EXPECT_TRUE(first.contains("generator=\"Spedycja A&amp;B\"")) << first.toStdString();
    auto again = NewXMLDocument();
    again->LoadFromBytes(first);
    // If the saved "&amp;" were escaped once more, the second save would hold "&amp;amp;" and
    // differ from the first.
    EXPECT_EQ(again->SaveToBytes(), first);
}

TEST(CarrierXmlDom, StreamsAndFiles)
{
    auto doc = Doc("<shipmentBaseInfo><kind>country</kind></shipmentBaseInfo>");
    TMemoryStream m;
    // Four bytes in front of the document show that saving and loading both work from the stream's
    // current position, not from its start.
    m.WriteBytes("head");
    doc->SaveToStream(m);
    // Back to where the document begins; after the save the position stands at the end, with
    // nothing left to read.
    m.SetPosition(4);
    auto back = NewXMLDocument();
    back->LoadFromStream(m);
    EXPECT_EQ(C::GetCountryShipment(back)->GetShipmentBaseInfo()->GetKind(), "country");
}

// ---------------------------------------------------------------- lists with an item namespace

namespace {

// A list whose items must carry a prefix the document element declares for its namespace.
class TNamespacedWagons : public TDataBindingNodeList {
    HB_CLASS(TNamespacedWagons, TDataBindingNodeList)
protected:
    // The class the list uses for its items. It's what makes the cast to IXMLWagonType at the end
    // of the test succeed.
    TClass ItemClass() override { return C::TXMLWagonType::StaticClass(); }
};

} // namespace

TEST(CarrierXmlBinding, ItemNamespaceSelectsItemsByDeclaredPrefixes)
{
    auto doc = NewXMLDocument();
    // Prefixes b and a both stand for urn:w, and c for another namespace. Of the four wagons those
    // with b and a qualify; the bare one and c:wagon don't.
    doc->LoadFromBytes("<r xmlns:b=\"urn:w\" xmlns:a=\"urn:w\" xmlns:c=\"urn:other\">"
                       "<wagons><b:wagon/><wagon/><c:wagon/><a:wagon/></wagons></r>");
    auto list = TDataBindingNodeList::TryCreate<TNamespacedWagons, IDataBindingNodeList>(
        doc->DocumentElement().child("wagons"), "wagon", "urn:w", nullptr);
    auto* impl = dynamic_cast<TNamespacedWagons*>(list.get());
    ASSERT_TRUE(impl);
    // The prefixes come out sorted, not in the order of declaration, where b stands first.
    EXPECT_EQ(impl->ItemPrefixes(), QStringList({"a", "b"}));
    EXPECT_EQ(list->Count(), 2);
    // A new item takes the first prefix of that sorted list, so it belongs to the right namespace
    // and counts as the third item at once.
    EXPECT_EQ(QString::fromUtf8(impl->DoAdd()->GetXMLNode().name()), "a:wagon");
    EXPECT_EQ(list->Count(), 3);
    EXPECT_TRUE(NodeAs<C::IXMLWagonType>(impl->DoGetChild(0)));
}
