/*
 * Exercises the XML serializer from both ends: objects are turned into XML, the text is checked,
 * and the XML is read back into objects or into errors. The envelope tests go through
 * ObjectSerialize and ObjectDeserialize, where the stored class name and the creation flag decide
 * whether an object may be created; the core tests work on a bare element. The reader finds
 * classes by name, so the fixture registers types before each test, and tests that need further
 * classes add them at their start. Nesting depth, forbidden characters, damaged payloads and class
 * clashes each have to end in a particular exception type.
 */
#include "framework/HbXMLSerializerOXml.h"

#include "HbRepoTestTypes.h"
#include "platform/rtti/Filer.h"
#include <QDateTime>
#include <gtest/gtest.h>
#include <sstream>

namespace {

// Keeps a list of lines and a blob outside its published properties, the way
// a class streams data that has no property of its own.
class TDefinedOptions : public TOtherOptions {
    HB_CLASS(TDefinedOptions, TOtherOptions)
public:
    QStringList Lines;
    QByteArray Blob;
    int32_t Shade = 0;
    // The same method serves reading and writing: the filer picks the callback it needs, and the
    // last argument of each definition tells a writer whether there is anything to store. The
    // inherited definitions come first.
    void DefineProperties(TFiler& filer) override
    {
        TOtherOptions::DefineProperties(filer);
        filer.DefineProperty(
            QStringLiteral("Lines"),
            [this](TReader& r) {
                // The list is emptied first, so reading into an object that already has lines
                // replaces them instead of adding to them.
                Lines.clear();
                r.ReadListBegin();
                while (!r.EndOfList())
                    Lines << r.ReadString();
                r.ReadListEnd();
            },
            [this](TWriter& w) {
                w.WriteListBegin();
                for (const QString& l : Lines)
                    w.WriteString(l);
                w.WriteListEnd();
            },
            !Lines.isEmpty());
        filer.DefineBinaryProperty(
            QStringLiteral("Blob"), [this](TStream& s) { Blob = s.ReadBytes(s.Size()); },
            [this](TStream& s) { s.WriteBytes(Blob); }, !Blob.isEmpty());
    }
};

// A descendant of a stored class.
class TTestOptionsEx : public TTestOptions {
    HB_CLASS(TTestOptionsEx, TTestOptions)
};

class XmlSerializer : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterHbXMLSerializerTypes();
        RegisterRepoTestTypes();
        // The type name TColor is what lets this plain integer accept colour names such as clRed
        // when it is read.
        ClassRegistrar<TDefinedOptions>().Field("Shade", &TDefinedOptions::Shade).TypeName("TColor");
        ClassRegistrar<TTestOptionsEx>();
    }

    // Builds an object with awkward values: markup characters and Polish letters in the text, 0.1
    // which has no exact binary form, a leap day with milliseconds, and a negative amount of
    // -1234.5678. The nested macro adds an object whose class is itself stored data.
    static std::unique_ptr<TTestOptions> Sample()
    {
        auto o = std::make_unique<TTestOptions>();
        o->Text = QStringLiteral("Zażółć <gęślą> & \"jaźń\"");
        o->Count = -42;
        o->Ratio = 0.1;
        o->Flag = true;
        o->Value = Variant(3.5);
        o->Color = TTestColor::tcBlue;
        o->Colors = {TTestColor::tcRed, TTestColor::tcBlue};
        o->When = EncodeDateTime(2024, 2, 29, 13, 45, 7, 123);
        o->Money = Currency::FromRaw(-12345678);
        auto* m = o->Macros->Macros()->Add();
        m->SetMacroName(QStringLiteral("%D%"));
        // The value class has to be named before MacroValue is used, because the cast on the next
        // line relies on the object being of that class.
        m->SetMacroValueClassName(QStringLiteral("THbMacroValueCurrentDate"));
        static_cast<THbMacroValueCurrentDate*>(m->MacroValue())->SetFormat(QStringLiteral("yyyy"));
        return o;
    }

    // Serializes into memory and leaves out the byte order mark, so that tests can compare the
    // start of the text directly.
    static QByteArray Envelope(const TObject* o, THbSerializationOptions options)
    {
        TMemoryStream m;
        THbXMLSerializer::ObjectSerialize(o, m, options + THbSerializationOptions{soSkipWriteBOM});
        return m.Data();
    }

    // Starts from a null pointer, so the reader has to create the object. The caller owns the
    // result, which is null when the stored class is not the required one; a null required class
    // accepts whatever class the document names.
    static TObject* ReadBack(const QByteArray& xml, TClass required)
    {
        TMemoryStream m(xml);
        TObject* o = nullptr;
        THbXMLSerializer::ObjectDeserialize(o, m, nullptr, required);
        return o;
    }
};

} // namespace

TEST_F(XmlSerializer, StreamCrcIsZlibsCrc32)
{
    TMemoryStream m(QByteArray("xxabc"));
    // The second argument skips the leading "xx" and the third is the number of bytes, where 0
    // means up to the end. Both calls therefore give the checksum of "abc".
    EXPECT_EQ(StreamCRC32(m, 2, 0, 0), 0x352441C2u);
    EXPECT_EQ(StreamCRC32(m, 2, 3, 0), 0x352441C2u);
    TMemoryStream abc(QByteArray("abc"));
    EXPECT_EQ(StreamCRC32(abc), 0x352441C2u);
}

TEST_F(XmlSerializer, RoundTripKeepsEveryPropertyKind)
{
    auto o = Sample();
    QByteArray xml = Envelope(o.get(), {soAllowCreate});
    EXPECT_TRUE(xml.startsWith("<?xml"));
    EXPECT_TRUE(xml.contains("<Object ClassName=\"TTestOptions\">"));
    // The attribute is written only to forbid creation; a document that allows it carries no mark.
    EXPECT_FALSE(xml.contains("AllowCreate"));
    EXPECT_TRUE(xml.contains("<Colors>[tcRed,tcBlue]</Colors>")) << xml.constData();
    EXPECT_TRUE(xml.contains("<Color>tcBlue</Color>"));
    // The vartype attribute is the variant's type code in four hex digits, here 5 for varDouble.
    // It lets the reader restore the type and not just the text.
    EXPECT_TRUE(xml.contains("<Value vartype=\"0005\">3.5</Value>"));
    EXPECT_TRUE(xml.contains("<Flag>True</Flag>"));
    std::unique_ptr<TObject> back(ReadBack(xml, TTestOptions::StaticClass()));
    ASSERT_NE(back, nullptr);
    auto* b = dynamic_cast<TTestOptions*>(back.get());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Text, o->Text);
    EXPECT_EQ(b->Count, -42);
    EXPECT_EQ(b->Ratio, 0.1);
    EXPECT_TRUE(b->Flag);
    EXPECT_EQ(b->Value.VarType(), varDouble);
    EXPECT_EQ(b->Value.ToDouble(), 3.5);
    EXPECT_EQ(b->Color, TTestColor::tcBlue);
    EXPECT_EQ(b->Colors, o->Colors);
    EXPECT_EQ(DateTimeToMSecs(b->When), DateTimeToMSecs(o->When));
    EXPECT_EQ(b->Money.Raw(), -12345678);
    ASSERT_EQ(b->Macros->Macros()->Count(), 1);
    // The macro value must come back as its own class, not merely as a general one, or its format
    // would be lost.
    auto* mv = dynamic_cast<THbMacroValueCurrentDate*>(b->Macros->Macros()->GetItems(0)->MacroValue());
    ASSERT_NE(mv, nullptr);
    EXPECT_EQ(mv->Format(), QStringLiteral("yyyy"));
}

TEST_F(XmlSerializer, VariantsByTypeCode)
{
    // Pairs a variant with its expected element. Null is written as an empty element, while an
    // unassigned variant and an array are left out. The largest unsigned 64-bit number would be
    // damaged by a detour through a signed integer or a double. Currency(1) is stored as its raw
    // 10000, hex 2710, in eight bytes with the lowest first, 10 27 00 and so on, which gives
    // ECcAAAAAAAA= in Base64.
    struct Case {
        Variant Value;
        const char* Xml;  // nullptr: not written
    } cases[] = {
        {Variant::Null(), "<Value vartype=\"0001\" />"},
        {Variant(), nullptr},
        {Variant(VariantArray{Variant(1)}), nullptr},
        {Variant(7), "<Value vartype=\"0003\">7</Value>"},
        {Variant::FromInteger(-5, varShortInt), "<Value vartype=\"0010\">-5</Value>"},
        {Variant(18446744073709551615ull), "<Value vartype=\"0015\">18446744073709551615</Value>"},
        {Variant::FromAnsiString(QByteArray("\xB9")), "<Value vartype=\"0100\">ą</Value>"},
        {Variant(true), "<Value vartype=\"000B\">true</Value>"},
        {Variant(Currency(1)), "<Value vartype=\"0006\">ECcAAAAAAAA=</Value>"},
        {Variant(QStringLiteral("tekst ą")), "<Value vartype=\"0102\">tekst ą</Value>"},
        {Variant(EncodeDateTime(2020, 1, 2, 3, 4, 5, 6)), "<Value vartype=\"0007\">2020-01-02T03:04:05.006</Value>"},
    };
    for (const Case& c : cases) {
        TTestOptions o;
        o.Value = c.Value;
        QByteArray xml = Envelope(&o, {soAllowCreate});
        if (!c.Xml) {
            // With no element written there is nothing to read back, so the case ends here.
            EXPECT_FALSE(xml.contains("<Value")) << xml.constData();
            continue;
        }
        EXPECT_TRUE(xml.contains(c.Xml)) << xml.constData();
        std::unique_ptr<TObject> back(ReadBack(xml, nullptr));
        auto* b = static_cast<TTestOptions*>(back.get());
        // The type is compared apart from the value, because variants of different types may still
        // compare equal.
        EXPECT_EQ(b->Value.VarType(), c.Value.VarType());
        EXPECT_TRUE(b->Value == c.Value) << c.Xml;
    }
}

TEST_F(XmlSerializer, CreationOnlyWhenAllowedAndOfTheRequiredClass)
{
    TOtherOptions o;
    o.Text = QStringLiteral("x");
    // Empty options forbid creation, which is recorded in the document itself and so holds for
    // whoever reads it later.
    QByteArray locked = Envelope(&o, {});
    EXPECT_TRUE(locked.contains("AllowCreate=\"False\""));
    try {
        ReadBack(locked, nullptr);
        ADD_FAILURE() << "created";
    } catch (const ESerializationError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Utworzenie obiektu jest zabronione."));
    }
    // an existing object is still filled
    TOtherOptions into;
    // Because the pointer already leads to an object, the reader has nothing to create and the
    // lock in the document does not apply.
    TObject* p = &into;
    TMemoryStream m(locked);
    THbXMLSerializer::ObjectDeserialize(p, m, nullptr, nullptr);
    EXPECT_EQ(into.Text, QStringLiteral("x"));

    // the wrong required class: nil, no error
    QByteArray open = Envelope(&o, {soAllowCreate});
    EXPECT_EQ(ReadBack(open, TTestOptions::StaticClass()), nullptr);
}

TEST_F(XmlSerializer, StoredClassNamesCreateOnlyRegisteredPersistents)
{
    // The two names fail at different steps: an unknown name fails the class lookup, while
    // TPlainObject is found and then fails the cast to a persistent class.
    struct Case {
        const char* ClassName;
        const char* ExceptionClass;
    } cases[] = {
        {"NoSuchClass", "EClassNotFound"},
        {"TPlainObject", "EInvalidCast"},
    };
    for (const Case& c : cases) {
        QByteArray xml = QByteArray("<DynamiContent><Object ClassName=\"") + c.ClassName +
                         "\"><Properties><X type=\"X\"/></Properties></Object></DynamiContent>";
        try {
            TObject* o = ReadBack(xml, nullptr);
            // Reached only if creation was wrongly allowed; the object is freed before the failure
            // is reported.
            delete o;
            ADD_FAILURE() << c.ClassName;
        } catch (const Exception& e) {
            EXPECT_STREQ(e.ClassName(), c.ExceptionClass) << c.ClassName;
        }
    }
}

TEST_F(XmlSerializer, EntitiesFromADtdAreNeverExpanded)
{
    // The document declares an entity that refers to a local file and uses it in Text. If the
    // entity were expanded, the file's content would become the property value.
    QByteArray xml = "<?xml version=\"1.0\"?><!DOCTYPE d [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
                     "<DynamiContent><Object ClassName=\"TOtherOptions\"><Properties><TOtherOptions type=\"TOtherOptions\">"
                     "<Text>&x;</Text></TOtherOptions></Properties></Object></DynamiContent>";
    std::unique_ptr<TObject> o;
    try {
        o.reset(ReadBack(xml, nullptr));
    } catch (const ESerializationError&) {
        return;  // refusing the document is fine too
    }
    ASSERT_NE(o, nullptr);
    // On Unix systems that file normally has an entry for root, so the word in the text would show
    // that the file had been read.
    EXPECT_FALSE(static_cast<TOtherOptions*>(o.get())->Text.contains(QStringLiteral("root")));
}

TEST_F(XmlSerializer, UnchangedObjectGivesTheSameCrc)
{
    auto o = Sample();
    pugi::xml_document a, b;
    THbXMLSerializer::ObjectSerialize(o.get(), a.append_child("x"), {soAllowCreate});
    THbXMLSerializer::ObjectSerialize(o.get(), b.append_child("y"), {soAllowCreate});
    // The target elements were appended as "x" and "y", yet the checksums must agree, so the name
    // the caller gave its element must not influence them.
    EXPECT_EQ(THbXMLSerializer::CRC32(a), THbXMLSerializer::CRC32(b));
    o->Count = 1;
    // Writes into the element that already holds the first result, now with Count 1 in place of
    // -42, so the checksum has to differ.
    THbXMLSerializer::ObjectSerialize(o.get(), b.first_child(), {soAllowCreate});
    EXPECT_NE(THbXMLSerializer::CRC32(a), THbXMLSerializer::CRC32(b));
}

TEST_F(XmlSerializer, StreamPayloads)
{
    pugi::xml_document doc;
    // The length is given because the data starts with a zero byte, which would otherwise end the
    // string. It is 2 bytes of prefix plus 10 bytes of UTF-8: two plain letters and four letters
    // of two bytes each.
    TMemoryStream src(QByteArray("\x00\x01zażółć", 12));
    // Serialization starts at the current position, so the two prefix bytes are not stored, as the
    // comparison after reading shows.
    src.SetPosition(2);
    THbXMLSerializer::StreamSerialize(src, doc.append_child("any"));
    pugi::xml_node n = doc.first_child();
    // The element was appended as "any"; the serializer gives it its own name, which the reader
    // then insists on.
    EXPECT_STREQ(n.name(), "DynamicData");
    TMemoryStream dst;
    THbXMLSerializer::StreamDeserialize(dst, n);
    EXPECT_EQ(dst.Data(), QByteArray("zażółć"));
    try {
        n.set_name("Other");
        THbXMLSerializer::StreamDeserialize(dst, n);
        ADD_FAILURE();
    } catch (const ESerializationError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Node Other cannot be deserialized to stream."));
    }
}

TEST_F(XmlSerializer, NamedComments)
{
    pugi::xml_document doc;
    pugi::xml_node n = doc.append_child("n");
    EXPECT_FALSE(XMLNodeNamedCommentExists(n, QStringLiteral("k")));
    XMLNodeWriteNamedComment(n, QStringLiteral("k"), QStringLiteral("v1"));
    // Writing under an existing key replaces the comment, which is why one comment remains in the
    // end. Reading ignores the case of the key.
    XMLNodeWriteNamedComment(n, QStringLiteral("k"), QStringLiteral("v2"));
    EXPECT_EQ(XMLNodeReadNamedComment(n, QStringLiteral("K")), QStringLiteral("v2"));
    int comments = 0;
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
        comments += c.type() == pugi::node_comment;
    EXPECT_EQ(comments, 1);
}

TEST_F(XmlSerializer, ByteOrderMarkUnlessSkipped)
{
    TOtherOptions o;
    TMemoryStream with, without;
    THbXMLSerializer::ObjectSerialize(&o, with, {});
    THbXMLSerializer::ObjectSerialize(&o, without, {soSkipWriteBOM});
    EXPECT_TRUE(with.Data().startsWith("\xEF\xBB\xBF<?xml"));
    EXPECT_TRUE(without.Data().startsWith("<?xml"));
}

namespace {
// An object that holds one more of its kind: documents of any depth.
class TTestNest : public THbPersistent {
    HB_CLASS(TTestNest, THbPersistent)
public:
    TTestNest* Child() const { return FChild.get(); }
    // Takes ownership of the child and deletes the one held before.
    void SetChild(TTestNest* child) { FChild.reset(child); }

private:
    std::unique_ptr<TTestNest> FChild;
};

// The depth counts the Child elements below the root, so 2 gives a root with a Child inside a
// Child, and 0 gives the root alone.
QByteArray NestedDocument(int depth)
{
    return "<TTestNest type=\"TTestNest\">" + QByteArray("<Child type=\"TTestNest\">").repeated(depth)
           + QByteArray("</Child>").repeated(depth) + "</TTestNest>";
}
} // namespace

// Nesting has a limit in both directions: past it the serializer's own
// error, never a stack overflow, whatever the depth of the document.
TEST_F(XmlSerializer, NestingPastTheLimitIsRefused)
{
    // Child is registered through its getter and setter, so the reader hands each new object to
    // its parent, which then owns it.
    ClassRegistrar<TTestNest>().Property<TTestNest*>("Child", &TTestNest::Child, &TTestNest::SetChild);
    TTestNest shallow;
    THbXMLSerializerCore::ObjectDeserializeFromString(&shallow, QString::fromLatin1(NestedDocument(10)));
    int depth = 0;
    for (TTestNest* n = shallow.Child(); n; n = n->Child())
        ++depth;
    EXPECT_EQ(depth, 10);

    // A depth of 10 was accepted above and 100 must be refused, so the limit lies between them. A
    // million levels would exhaust the stack if the depth were checked only after recursing.
    for (int d : {100, 1000000}) {
        TTestNest o;
        EXPECT_THROW(THbXMLSerializerCore::ObjectDeserializeFromString(&o, QString::fromLatin1(NestedDocument(d))),
                     ESerializationError)
            << d;
    }
    // The same limit is tested when writing, with the chain built by hand. Each object owns the
    // next one, so the whole chain is freed along with deep.
    TTestNest deep;
    TTestNest* last = &deep;
    for (int i = 0; i < 100; ++i) {
        last->SetChild(new TTestNest);
        last = last->Child();
    }
    EXPECT_THROW(THbXMLSerializerCore::ObjectSerializeToString(&deep), ESerializationError);
    // an inner element nobody reads may nest deeper: not an object, not refused
    TTestNest plain;
    EXPECT_NO_THROW(THbXMLSerializerCore::ObjectDeserializeFromString(
        &plain, QStringLiteral("<TTestNest type=\"TTestNest\">") + QStringLiteral("<X>").repeated(100000)
                    + QStringLiteral("</X>").repeated(100000) + QStringLiteral("</TTestNest>")));
}

// A character XML 1.0 cannot hold, raw or from a reference, is refused on
// read: the writers leave it out, so the document would not read back as
// itself once saved. Tab, LF and CR are text.
TEST_F(XmlSerializer, CharactersXmlCannotHoldAreRefused)
{
    // Registered here as in the nesting test, so that this test does not depend on the other one
    // having run.
    ClassRegistrar<TTestNest>().Property<TTestNest*>("Child", &TTestNest::Child, &TTestNest::SetChild);
    // The three refused cases put the character in text, in an attribute and in a comment, so the
    // check has to cover every kind of content and not only element text. The reference and the
    // UTF-8 bytes are well formed in themselves; it is the character they stand for that XML 1.0
    // excludes.
    const struct {
        const char* what;
        QByteArray inside;
        bool refused;
    } cases[] = {
        {"a raw control character in text", "<X>65432\x1d</X>", true},
        {"one from a reference in an attribute", "<X a=\"&#1;\"/>", true},
        {"U+FFFF in a comment", "<!-- \xEF\xBF\xBF -->", true},
        {"tab, LF and CR", "<X a=\"&#9;&#10;&#13;\">\t\r\n</X>", false},
    };
    for (const auto& c : cases) {
        TTestNest o;
        const QByteArray xml = "<TTestNest type=\"TTestNest\">" + c.inside + "</TTestNest>";
        try {
            THbXMLSerializerCore::ObjectDeserializeFromString(&o, QString::fromUtf8(xml));
            // Getting this far means the document was accepted.
            EXPECT_FALSE(c.refused) << c.what;
        } catch (const ESerializationError& e) {
            EXPECT_TRUE(c.refused) << c.what << ": " << e.Message().toStdString();
            // The start of the message shows that the character check refused the document, not
            // some other parsing error.
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("XML error: character 0x"))) << e.Message().toStdString();
        }
    }
}

// The saved text is indented while the document is shallow; a deep one is
// written without indentation so the text stays linear in its size.
TEST_F(XmlSerializer, DeepDocumentsAreSavedWithoutIndentation)
{
    // Takes the last depth that is still indented, the first that is not, and one far beyond,
    // where indentation would be costly.
    for (int depth : {THbXMLSerializer::IndentedDepth, THbXMLSerializer::IndentedDepth + 1, 5000}) {
        pugi::xml_document doc;
        pugi::xml_node n = doc;
        for (int i = 0; i < depth; ++i)
            n = n.append_child("E");
        EXPECT_EQ(XMLDocumentDepth(doc), depth);
        const QByteArray text = THbXMLSerializer::SaveDocument(doc);
        const bool indented = depth <= THbXMLSerializer::IndentedDepth;
        // A line break and two spaces before an element is the indentation of the second level.
        EXPECT_EQ(text.contains("\n  <E"), indented) << depth;
        if (!indented) {
            // Each level needs 7 characters for its two tags, so 16 leaves room to spare. At depth
            // 5000 the bound is 80064, while two spaces per level would add about 25 million
            // characters before the opening tags alone.
            EXPECT_LT(text.size(), qsizetype(depth) * 16 + 64) << depth;
        }
        pugi::xml_document back;
        THbXMLSerializer::LoadDocument(back, text);
        EXPECT_EQ(XMLDocumentDepth(back), depth);
    }
}

// What a class streams itself goes, Base64-encoded, into "DefinedProperties"
// ahead of its published properties and is read back before them; a property
// the class does not know is passed over, and nothing is written when the
// class has nothing to stream.
TEST_F(XmlSerializer, DefinedPropertiesAreWrittenAndReadBack)
{
    TDefinedOptions o;
    o.Text = QStringLiteral("t");
    // The empty line in the middle has to survive as an item of its own. The blob holds a zero
    // byte, so its length is given explicitly.
    o.Lines = {QStringLiteral("pierwsza"), QString(), QStringLiteral("trzecia ż")};
    o.Blob = QByteArray("\x00\x01\xFF", 3);
    QByteArray xml = Envelope(&o, {soAllowCreate});
    const qsizetype defined = xml.indexOf("<DefinedProperties>");
    ASSERT_GE(defined, 0) << xml.constData();
    EXPECT_LT(defined, xml.indexOf("<Text>"));
    std::unique_ptr<TObject> back(ReadBack(xml, TDefinedOptions::StaticClass()));
    auto* b = dynamic_cast<TDefinedOptions*>(back.get());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Lines, o.Lines);
    EXPECT_EQ(b->Blob, o.Blob);
    EXPECT_EQ(b->Text, QStringLiteral("t"));

    // another class reading the same element skips what it does not define
    TOtherOptions other;
    // The document names TDefinedOptions, but an existing object is passed and no class is
    // required, so the base class can be filled from it.
    TObject* p = &other;
    TMemoryStream m(xml);
    THbXMLSerializer::ObjectDeserialize(p, m, nullptr, nullptr);
    EXPECT_EQ(other.Text, QStringLiteral("t"));

    TDefinedOptions empty;
    EXPECT_FALSE(Envelope(&empty, {soAllowCreate}).contains("DefinedProperties"));
}

// Damaged defined-property data fails with the reader's own error.
TEST_F(XmlSerializer, DamagedDefinedPropertiesFailCleanly)
{
    // The lengths are explicit because some payloads contain zero bytes. The split literals are
    // needed as well: a hex escape takes in as many hex digits as follow, so "\x04" directly
    // before "Blob" would swallow the B.
    const QByteArray payloads[] = {
        QByteArray("\x05Lines\x08\x04\xFF\xFF\xFF\x7F", 12),  // a string longer than the data
        QByteArray("\x05Lines\x08\x09", 8),                     // an unknown tag
        QByteArray("\x05Lin", 4),                                 // a name cut short
        QByteArray("\x04" "Blob\x07\x10\x00\x00\x00" "ab", 12),      // bytes missing
        QByteArray("\x03" "Foo") + QByteArray(100, '\x08'),          // lists nested without end
    };
    for (const QByteArray& payload : payloads) {
        QByteArray xml = "<DynamiContent><Object ClassName=\"TDefinedOptions\"><Properties>"
                         "<TDefinedOptions type=\"TDefinedOptions\"><DefinedProperties>" +
                         payload.toBase64() + "</DefinedProperties></TDefinedOptions></Properties></Object></DynamiContent>";
        // The reader's exception has to come through unchanged and not as ESerializationError. The
        // delete frees the object should the read succeed after all.
        EXPECT_THROW(delete ReadBack(xml, nullptr), EReadError) << payload.toHex().constData();
    }
}

// A name in a numeric property is mapped by the names its type knows
// (colours); a name the type does not know is an error.
TEST_F(XmlSerializer, IdentifierInAnIntegerPropertyIsMapped)
{
    // Reads a document whose only property is Shade and returns the number it became; the object
    // is freed before the lambda returns.
    auto read = [](const char* value) {
        QByteArray xml = QByteArray("<DynamiContent><Object ClassName=\"TDefinedOptions\"><Properties>"
                                    "<TDefinedOptions type=\"TDefinedOptions\"><Shade>") +
                         value + "</Shade></TDefinedOptions></Properties></Object></DynamiContent>";
        std::unique_ptr<TObject> o(ReadBack(xml, nullptr));
        return static_cast<TDefinedOptions*>(o.get())->Shade;
    };
    // Red sits in the lowest byte of a colour and blue in the third. The next check shows that
    // colour names are matched without regard to case, and the one with 255 that plain numbers
    // still work.
    EXPECT_EQ(read("clRed"), 0x0000FF);
    EXPECT_EQ(read("CLBLUE"), 0xFF0000);
    EXPECT_EQ(read("clNone"), 0x1FFFFFFF);
    EXPECT_EQ(read("255"), 255);
    EXPECT_THROW(read("clNieznany"), EConvertError);
}

// A collection item that stands as bare text is dropped; the items around it stay.
TEST_F(XmlSerializer, CollectionItemsThatAreTextAreDeleted)
{
    auto o = Sample();
    // A second macro is added so that the stray text can stand between two real items.
    o->Macros->Macros()->Add()->SetMacroName(QStringLiteral("%E%"));
    pugi::xml_document doc;
    THbXMLSerializer::ObjectSerialize(o.get(), doc.append_child("x"), {soAllowCreate});
    // The path has two steps because the Macros property holds an object whose own collection is
    // also called Macros.
    pugi::xml_node macros = doc.select_node("//Macros/Macros").node();
    ASSERT_TRUE(macros);
    // The element has the right name but holds only text, so the order is now %D%, the text, %E%.
    // Reading must yield 2 items, not 3.
    macros.insert_child_after("Item", macros.first_child()).text().set("tekst");
    TObject* back = nullptr;
    THbXMLSerializer::ObjectDeserialize(back, doc, nullptr, nullptr);
    // Ownership is taken before the assertions, since a failing ASSERT leaves the function at
    // once.
    std::unique_ptr<TObject> owned(back);
    auto* b = dynamic_cast<TTestOptions*>(back);
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->Macros->Macros()->Count(), 2);
    EXPECT_EQ(b->Macros->Macros()->GetItems(0)->MacroName(), QStringLiteral("%D%"));
    EXPECT_EQ(b->Macros->Macros()->GetItems(1)->MacroName(), QStringLiteral("%E%"));
}

// Plain output has no indentation; the indent procedure, given as the
// prepare step, asks for it.
TEST_F(XmlSerializer, PlainOutputIsNotIndentedUnlessPrepared)
{
    auto o = Sample();
    const QString plain = THbXMLSerializerCore::ObjectSerializeToString(o.get());
    EXPECT_FALSE(plain.contains(u'\n')) << plain.toStdString();
    const QString indented =
        THbXMLSerializerCore::ObjectSerializeToString(o.get(), QString(), &THbXMLSerializerCore::SerializerIndent);
    EXPECT_TRUE(indented.contains(QStringLiteral("\n  <Text>"))) << indented.toStdString();
    TTestOptions a, b;
    THbXMLSerializerCore::ObjectDeserializeFromString(&a, plain);
    // Both forms have to give the same text: the whitespace added by indentation must not leak
    // into values.
    THbXMLSerializerCore::ObjectDeserializeFromString(&b, indented);
    EXPECT_EQ(a.Text, o->Text);
    EXPECT_EQ(b.Text, o->Text);
}

// A stored class other than the required one gives nothing, also when it
// descends from the required class.
TEST_F(XmlSerializer, DescendantOfTheRequiredClassGivesNil)
{
    TTestOptionsEx ex;
    QByteArray xml = Envelope(&ex, {soAllowCreate});
    EXPECT_EQ(ReadBack(xml, TTestOptions::StaticClass()), nullptr);
    // Asking for the exact class succeeds with the same document, which shows that the null above
    // came from the class check and not from the document.
    std::unique_ptr<TObject> same(ReadBack(xml, TTestOptionsEx::StaticClass()));
    EXPECT_NE(dynamic_cast<TTestOptionsEx*>(same.get()), nullptr);
}

// ---------------------------------------------------------------- published form

namespace {

class TPublishedBase : public THbPersistent {
    HB_CLASS(TPublishedBase, THbPersistent)
public:
    QString Name;
    int32_t Level = 0;
    TSet<TTestColor> Colors;
    TDateTime When;
    TDateTime Day;
    TDateTime Clock;
    double Ratio = 0;
    TTestColor Color = TTestColor::tcRed;
    QString Computed() const { return QStringLiteral("nie zapisywane"); }
    int32_t GetLevel() const { return Level; }
    void SetLevel(int32_t v) { Level = v; }
    // Holds raw pointers that the destructor deletes, so whatever is put in here must come from
    // new and belong to this object alone.
    QList<TOtherOptions*> Items;  // owned
    QStringList Lines;
    ~TPublishedBase() override { qDeleteAll(Items); }
};

// Declares Level again, as a note kind does to attach its limits.
class TPublishedSample : public TPublishedBase {
    HB_CLASS(TPublishedSample, TPublishedBase)
};

class TOtherOptionsEx : public TOtherOptions {
    HB_CLASS(TOtherOptionsEx, TOtherOptions)
};

void RegisterPublishedTypes()
{
    // The class description outlives a single test, so the guard keeps a second call from adding
    // Items and Lines to it again.
    static bool done = false;
    if (done)
        return;
    done = true;
    ClassRegistrar<TOtherOptionsEx>();
    // The order of this chain is the order in which the values are written. Default and TypeName
    // apply to the entry just before them. Two entries stay out of the expected text: Color,
    // because it equals its default, and Computed, which has no setter and could not be read back.
    ClassRegistrar<TPublishedBase>()
        .Field("Colors", &TPublishedBase::Colors)
        .Field("Color", &TPublishedBase::Color)
        .Default(int(TTestColor::tcRed))
        .Field("Day", &TPublishedBase::Day)
        .TypeName("TDate")
        .Field("Clock", &TPublishedBase::Clock)
        .TypeName("TTime")
        .Property<int32_t>("Level", &TPublishedBase::GetLevel, &TPublishedBase::SetLevel)
        .Field("Name", &TPublishedBase::Name)
        .Field("Ratio", &TPublishedBase::Ratio)
        .Field("When", &TPublishedBase::When)
        .Property<QString>("Computed", &TPublishedBase::Computed);
    auto items = std::make_shared<THbArrayPropertyAccess>();
    // Lends the object's own items to the caller as general objects; ownership does not change.
    items->Items = [](const TObject* o) {
        QList<TObject*> r;
        for (TOtherOptions* i : static_cast<const TPublishedBase*>(o)->Items)
            r << i;
        return r;
    };
    items->SetItems = [](TObject* o, const QList<TObject*>& v) {
        auto* b = static_cast<TPublishedBase*>(o);
        // The old items are deleted before the copies are made, so the list passed in must not
        // contain this object's current items.
        qDeleteAll(b->Items);
        b->Items.clear();
        for (TObject* i : v) {  // copies, as the model's setters do
            // The copy is a plain TOtherOptions whatever the class of the source, and carries over
            // only Text. The caller keeps its own objects.
            auto* copy = new TOtherOptions;
            copy->Text = static_cast<TOtherOptions*>(i)->Text;
            b->Items << copy;
        }
    };
    auto* arrayType = new TypeInfo;
    arrayType->Name = QStringLiteral("TArray<TOtherOptions>");
    arrayType->Kind = tkDynArray;
    // The element class is the yardstick for items: one of exactly this class is written without a
    // type attribute, while a TOtherOptionsEx gets one.
    arrayType->ClassType = TOtherOptions::StaticClass();
    TPublishedBase::StaticClass()->AddProperty(QStringLiteral("Items"), arrayType).Attributes.push_back(items);
    auto lines = std::make_shared<THbArrayPropertyAccess>();
    lines->Texts = [](const TObject* o) { return static_cast<const TPublishedBase*>(o)->Lines; };
    lines->SetTexts = [](TObject* o, const QStringList& v) { static_cast<TPublishedBase*>(o)->Lines = v; };
    auto* textsType = new TypeInfo;
    textsType->Name = QStringLiteral("TArray<string>");
    textsType->Kind = tkDynArray;
    TPublishedBase::StaticClass()->AddProperty(QStringLiteral("Lines"), textsType).Attributes.push_back(lines);
    // Registering Level on the derived class too is what makes it appear twice in the output,
    // first as an own property and then among the inherited ones.
    ClassRegistrar<TPublishedSample>().Property<int32_t>("Level", &TPublishedBase::GetLevel, &TPublishedBase::SetLevel);
}

// Gives the UTC offset as it is written in XML times, with Z for zero. For -12600 seconds the sign
// is taken apart, 12600 / 3600 gives 3 and 210 % 60 gives 30, so the result is -03:30.
QString Offset(const QDateTime& at)
{
    const int s = at.offsetFromUtc();
    if (s == 0)
        return QStringLiteral("Z");
    return QStringLiteral("%1%2:%3").arg(s < 0 ? u'-' : u'+').arg(std::abs(s) / 3600, 2, 10, QChar(u'0')).arg(std::abs(s) / 60 % 60, 2, 10, QChar(u'0'));
}

} // namespace

TEST_F(XmlSerializer, ThePublishedFormWritesOwnPropertiesFirstAndItsOwnValueForms)
{
    RegisterPublishedTypes();
    TPublishedSample o;
    o.Name = QStringLiteral("Zażółć <a> & b");
    o.Level = 7;
    o.Colors = {TTestColor::tcRed, TTestColor::tcBlue};
    o.When = EncodeDateTime(2026, 1, 15, 8, 5, 9, 7);
    o.Day = EncodeDate(2026, 12, 17);
    o.Clock = EncodeTime(23, 59, 58, 999);
    // One third is written with 15 digits, so it does not come back exactly; the difference of
    // about 3.3e-16 is within the tolerance used below.
    o.Ratio = 1.0 / 3.0;
    o.Items << new TOtherOptions << new TOtherOptionsEx;
    o.Items[0]->Text = QStringLiteral("pierwszy");
    o.Lines = {QStringLiteral("a"), QString()};
    pugi::xml_document doc;
    pugi::xml_node e = doc.append_child("TPublishedSample");
    THbXMLSerializerCore::WritePublished(e, &o);
    std::ostringstream text;
    e.print(text, "", pugi::format_raw);
    const QString when = QStringLiteral("2026-01-15T08:05:09.007") + Offset(DateTimeToQDateTime(o.When));
    // A time without a date has no offset of its own, so the current one is expected. It can
    // differ from the offset of the January date above where clocks change in summer.
    const QString clock = QStringLiteral("23:59:58.999") + Offset(QDateTime::currentDateTime());
    EXPECT_EQ(text.str(),
              (QStringLiteral("<TPublishedSample><Level>7</Level><Colors>tcRed,tcBlue</Colors><Day>2026-12-17</Day><Clock>")
                  + clock + QStringLiteral("</Clock><Level>7</Level><Name>Zażółć &lt;a&gt; &amp; b</Name>"
                                           "<Ratio>0.333333333333333</Ratio><When>")
                  + when + QStringLiteral("</When><Items><TOtherOptions><Text>pierwszy</Text></TOtherOptions>"
                                          "<TOtherOptions type=\"TOtherOptionsEx\"><Text/></TOtherOptions></Items>"
                                          "<Lines><string>a</string><string/></Lines></TPublishedSample>")).toStdString());

    // read back: the derived item's class is allowed only when the read knows it
    TPublishedSample back;
    THbXMLPublishedRead read;
    // FindClass is not set yet, so the derived item's class is unknown and the read fails. The
    // same object is then read again, and two items afterwards show that the list was replaced,
    // not extended.
    EXPECT_THROW(THbXMLSerializerCore::ReadPublished(e, &back, read), ESerializationError);
    read.FindClass = [](const QString& n) { return n == QLatin1String("TOtherOptionsEx") ? TOtherOptionsEx::StaticClass() : nullptr; };
    THbXMLSerializerCore::ReadPublished(e, &back, read);
    EXPECT_EQ(back.Name, o.Name);
    EXPECT_EQ(back.Level, 7);
    EXPECT_EQ(back.Colors, o.Colors);
    EXPECT_EQ(back.When, o.When);
    EXPECT_EQ(back.Day, o.Day);
    // A day is 1.0, so the tolerance is less than a tenth of a millisecond, finer than the
    // milliseconds kept in the text.
    EXPECT_NEAR(back.Clock, o.Clock, 1e-9);
    EXPECT_NEAR(back.Ratio, o.Ratio, 1e-15);
    ASSERT_EQ(back.Items.size(), 2);
    EXPECT_EQ(back.Items[0]->Text, QStringLiteral("pierwszy"));
    EXPECT_EQ(back.Lines, o.Lines);
}

namespace {

class TTestPartA : public TComponent {
    HB_CLASS(TTestPartA, TComponent)
public:
    using TComponent::TComponent;
    QString Caption;
};

// Has the same property as TTestPartA but is not related to it, so only the class check can tell
// the two apart.
class TTestPartB : public TComponent {
    HB_CLASS(TTestPartB, TComponent)
public:
    using TComponent::TComponent;
    QString Caption;
};

// Takes over one value step and one object step, as a subclass of the
// writer or reader may.
class TCountingSerializer : public THbOXmlRTTISerializer {
public:
    int Values = 0;
    int Objects = 0;
    void WriteObjectProperties(pugi::xml_node e, const TObject* o) override
    {
        ++Objects;
        THbOXmlRTTISerializer::WriteObjectProperties(e, o);
    }
    void WritePropertyValue(pugi::xml_node e, const TObject* o, const PropertyInfo* p) override
    {
        ++Values;
        // Text is written here and does not reach the inherited step; other properties pass
        // through unchanged.
        if (p->Name == QLatin1String("Text"))
            e.append_child("Text").text().set("zamienione");
        else
            THbOXmlRTTISerializer::WritePropertyValue(e, o, p);
    }
};

class TUpperDeserializer : public THbOXmlRTTIDeserializer {
public:
    QStringList Seen;
    void ReadPropertyValue(pugi::xml_node e, TObject* o, const PropertyInfo* p) override
    {
        Seen << p->Name;
        // The inherited step has to run first, because the upper-casing below works on the value
        // it has just stored in the object.
        THbOXmlRTTIDeserializer::ReadPropertyValue(e, o, p);
        if (p->Name == QLatin1String("Text"))
            p->SetValue(o, Variant(p->GetValue(o).ToString().toUpper()));
    }
};

} // namespace

TEST_F(XmlSerializer, TheWriterAndReaderStepsCanBeTakenOver)
{
    std::unique_ptr<TTestOptions> o = Sample();
    pugi::xml_document doc;
    TCountingSerializer s;
    s.WriteObject(doc, o.get(), QStringLiteral("TTestOptions"));
    EXPECT_GE(s.Objects, 2);  // the options and their nested macros
    EXPECT_GE(s.Values, 5);
    EXPECT_STREQ(doc.first_child().child("Text").text().get(), "zamienione");

    TTestOptions back;
    TUpperDeserializer d;
    d.ReadObject(doc.first_child(), &back);
    // The result shows both overrides at work: the writer put in the replacement text, and the
    // reader raised it to capitals.
    EXPECT_EQ(back.Text, QStringLiteral("ZAMIENIONE"));
    EXPECT_TRUE(d.Seen.contains(QStringLiteral("Count")));
    EXPECT_EQ(back.Count, -42);

    // the standard reader from the core
    std::unique_ptr<THbOXmlRTTIDeserializer> plain = THbXMLSerializerCore::CreateDeserializer();
    TTestOptions again;
    plain->ReadObject(doc.first_child(), &again);
    EXPECT_EQ(again.Text, QStringLiteral("zamienione"));
    try {
        // An empty node gives the reader nothing to start from, which it reports as a wrong order
        // of calls.
        plain->ReadObject(pugi::xml_node(), &again);
        ADD_FAILURE();
    } catch (const ESerializationError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("TXMLDeserializer: wrong ReadObjectInfo/ReadObject call sequence."));
    }
}

TEST_F(XmlSerializer, AWideStringVariantKeepsLettersOutsideTheCodePage)
{
    // type code 8 read back as Unicode text: a single-byte string would lose them
    TTestOptions o;
    pugi::xml_document doc;
    pugi::xml_node e = doc.append_child("TTestOptions");
    pugi::xml_node v = e.append_child("Value");
    v.append_attribute("vartype") = "0008";
    // Windows-1250 holds the Polish letters but not the Greek ones, so a detour through that code
    // page would show up in the comparison.
    v.text().set("Zażółć €, Ελλάδα, Ünïcödé");
    THbXMLSerializerCore::ReadObject(e, &o);
    EXPECT_EQ(o.Value.ToString(), QStringLiteral("Zażółć €, Ελλάδα, Ünïcödé"));
}

TEST_F(XmlSerializer, AnOwnedComponentOfAnotherClassUnderTheNameIsRefused)
{
    ClassRegistrar<TTestPartA>().Field("Caption", &TTestPartA::Caption);
    ClassRegistrar<TTestPartB>().Field("Caption", &TTestPartB::Caption);
    TComponent owner;
    // The owner given to the constructor makes this component findable by name among the owner's
    // components, and also frees it.
    auto* existing = new TTestPartA(&owner);
    existing->SetName(QStringLiteral("Pole"));
    TTestPartB stored;
    stored.SetName(QStringLiteral("Pole"));
    stored.Caption = QStringLiteral("b");
    pugi::xml_document doc;
    THbXMLSerializer::ObjectSerialize(&stored, doc.append_child("x"), {soAllowCreate});
    TObject* o = nullptr;
    try {
        // The stored component is called Pole, as is the one the owner already has, but the
        // classes differ. Creating a second Pole or filling the wrong class would both be errors,
        // so the read stops.
        THbXMLSerializer::ObjectDeserialize(o, doc.first_child(), &owner, nullptr);
        ADD_FAILURE();
    } catch (const ESerializationError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Niezgodne klasy obiektów: TTestPartA:Pole i TTestPartB"));
    }
    EXPECT_EQ(o, nullptr);

    // the same class under the name: that component is filled
    TTestPartA storedA;
    storedA.SetName(QStringLiteral("Pole"));
    storedA.Caption = QStringLiteral("a");
    pugi::xml_document docA;
    // Written without permission to create, so the read can succeed only by filling the component
    // that already exists.
    THbXMLSerializer::ObjectSerialize(&storedA, docA.append_child("x"), {});
    THbXMLSerializer::ObjectDeserialize(o, docA.first_child(), &owner, nullptr);
    EXPECT_EQ(o, existing);
    EXPECT_EQ(existing->Caption, QStringLiteral("a"));
}

TEST_F(XmlSerializer, AStreamPayloadWithoutDataIsRefused)
{
    pugi::xml_document doc;
    // The node has the name the reader expects but no Data element inside, so it passes the name
    // check and fails on the content, leaving the target stream empty.
    pugi::xml_node n = doc.append_child("DynamicData");
    TMemoryStream dst;
    try {
        THbXMLSerializer::StreamDeserialize(dst, n);
        ADD_FAILURE();
    } catch (const ESerializationError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Node Data not found."));
    }
    EXPECT_EQ(dst.Size(), 0);
}
