/*
 * Checks how a document's fields travel to XML attributes and back. A fixture supplies a
 * twelve-field layout and an empty document; the tests write fields with SetStr, save or list them
 * as attributes, load them into the same or another document and compare fields or whole buffers.
 * Unnamed fields that follow a named run start share its single attribute, so several expectations
 * depend on how one value is split over fields. The identity conversion and the merging of two
 * elements are checked without the fixture.
 */
#include "LayoutBuilder.h"
#include "editor/model/uRvDocXml.h"
#include <gtest/gtest.h>

namespace {

class DocXmlTest : public ::testing::Test {
protected:
    // 1 "Nr wagonu 1" len 6; 2 memo "UWAGI" len 40; 3 "Poz01" len 4;
    // 4 run start "OPIS" len 4 size 10 (group 5); 5 unnamed len 4 (group 5);
    // 6 named sub-field of 5 (skipped in the run); 7 unnamed len 2 (group 5);
    // 8 "DALEJ" len 3 (group 5); 9 run start "OPIS2" len 3 size 6 (group 5);
    // 10 unnamed len 3; 11 "INNA" run len 2 size 4 (group 6); 12 unnamed len 2 (group 6)
    void SetUp() override
    {
        // The position in this table is the field index used by the tests, so a row added in the
        // middle shifts the later ones. In the run rows the last number is the total length of the
        // run: 4 + 4 + 2 = 10 for OPIS.
        L = BuildLayout({{1, 6, 1, " Nr wagonu 1 "},
                         {2, 40, 12, "UWAGI"},
                         {3, 4, 1, "Poz01"},
                         {5, 4, 1, "OPIS", 0, 0, 10},
                         {5, 4, 1, ""},
                         {5, 2, 0, "SUB", 5, 1},
                         {5, 2, 1, ""},
                         {5, 3, 1, "DALEJ"},
                         {5, 3, 1, "OPIS2", 0, 0, 6},
                         {5, 3, 1, ""},
                         {6, 2, 1, "INNA", 0, 0, 4},
                         {6, 2, 1, ""}});
        // The document only gets a pointer to the layout. L is declared before D and therefore
        // destroyed after it.
        D.SetStructInfo(L.get());
        D.SetFieldSize(L->DataBufferSize(false));
    }
    std::unique_ptr<TBufElemList> L;
    TRvDokDane D;
    pugi::xml_document X;
};

}  // namespace

// A field holding only blanks gives no attribute, so two remain of the two written fields and the
// identity. In the name the outer blanks are dropped and the inner ones become underscores; the
// value loses its trailing blanks.
TEST_F(DocXmlTest, AttributesNamedAfterFieldsThenId)
{
    D.SetStr(1, QStringLiteral("123   "));
    D.SetStr(3, QStringLiteral("   "));
    const auto attrs = RvDocumentAttributes(D);
    ASSERT_EQ(attrs.size(), 2);
    EXPECT_EQ(attrs[0], qMakePair(QStringLiteral("Nr_wagonu_1"), QStringLiteral("123")));
    EXPECT_EQ(attrs[1].first, QStringLiteral("Id"));
    EXPECT_EQ(attrs[1].second, D.ID().toString(QUuid::Id128));
    EXPECT_EQ(attrs[1].second.size(), 32);
}

TEST_F(DocXmlTest, RoundTripKeepsValuesAndIdentity)
{
    D.SetStr(1, QStringLiteral("42"));
    D.SetStr(2, QStringLiteral("Zażółć\r\ngęślą"));
    D.SetStr(4, QStringLiteral("abcd"));
    D.SetStr(5, QStringLiteral("efgh"));
    D.SetStr(7, QStringLiteral("ij"));
    pugi::xml_node e = X.append_child("Dokument");
    SaveToXML(D, e);
    // The run is written as one attribute joined from fields 4, 5 and 7. Field 6 is a sub-field of
    // 5, and adding it would repeat characters already written.
    EXPECT_STREQ(e.attribute("OPIS").value(), "abcdefghij");
    // The memo is stored as base64 of its UTF-8 text, which keeps the CR LF out of reach of the
    // line-break normalisation that XML parsing applies to plain attribute values.
    EXPECT_EQ(QString::fromUtf8(QByteArray::fromBase64(e.attribute("UWAGI").value())),
              QStringLiteral("Zażółć\r\ngęślą"));

    TRvDokDane back;
    back.SetStructInfo(L.get());
    back.SetFieldSize(L->DataBufferSize(false));
    // The last argument asks for the identity as well. The document receives the saved Id in place
    // of its own.
    LoadFromXML(back, e, true);
    EXPECT_EQ(back.ID(), D.ID());
    EXPECT_EQ(RvTrimRight(back.GetStr(2)), QStringLiteral("Zażółć\r\ngęślą"));
    EXPECT_EQ(back.GetStr(4), QStringLiteral("abcd"));
    EXPECT_EQ(back.GetStr(5), QStringLiteral("efgh"));
    EXPECT_EQ(RvTrimRight(back.GetStr(7)), QStringLiteral("ij"));
    EXPECT_EQ(RvDocumentAttributes(back), RvDocumentAttributes(D));
}

TEST_F(DocXmlTest, MissingAttributeKeepsTheField)
{
    D.SetStr(1, QStringLiteral("keep"));
    pugi::xml_node e = X.append_child("Dokument");
    // The field named "Poz01" is filled from the attribute "Poz_1". Field 1 has no attribute here,
    // and loading must leave its value alone instead of clearing it.
    e.append_attribute("Poz_1").set_value("zero");
    LoadFromXML(D, e, false);
    EXPECT_EQ(D.GetStr(1).left(4), QStringLiteral("keep"));
    EXPECT_EQ(D.GetStr(3), QStringLiteral("zero"));
}

TEST_F(DocXmlTest, ChildElementsAreReadLikeAttributes)
{
    pugi::xml_node e = X.append_child("Dokument");
    e.append_child("Nr_wagonu_1").append_child(pugi::node_pcdata).set_value("77");
    // Upper-case digits are accepted on reading; writing gives lower case.
    e.append_child("Id").append_child(pugi::node_pcdata).set_value("0123456789abcdef0123456789ABCDEF");
    LoadFromXML(D, e, true);
    EXPECT_EQ(D.GetStr(1), QStringLiteral("77"));
    EXPECT_EQ(RvGuidToHex(D.ID()), QStringLiteral("0123456789abcdef0123456789abcdef"));
}

TEST(DocXmlGuid, HexDigitsReadInTheOrderTheyAreWritten)
{
    const QUuid id = QUuid::fromString(QStringLiteral("{00112233-4455-6677-8899-aabbccddeeff}"));
    // The digits follow the written form of the GUID from left to right. Copying them as raw bytes
    // into the structure would swap the first three groups on a little-endian machine.
    EXPECT_EQ(RvHexToGuid(QStringLiteral("00112233445566778899aabbccddeeff")), id);
    EXPECT_EQ(RvHexToGuid(QStringLiteral("00112233445566778899AABBCCDDEEFF")), id);
    EXPECT_EQ(RvHexToGuid(RvGuidToHex(id)), id);
    // The rejected texts are an empty one, 31 and 33 digits, a letter past f, a braced form, and a
    // blank in place of one digit where the length is still 32.
    const char* const bad[] = {"", "00112233445566778899aabbccddeef", "00112233445566778899aabbccddeeff0",
                               "00112233445566778899aabbccddeefg", "{0112233445566778899aabbccddeeff}",
                               "0011223344556677 899aabbccddeeff"};
    for (const char* b : bad)
        EXPECT_THROW(RvHexToGuid(QString::fromLatin1(b)), EConvertError) << b;
    // A full-width A makes up the 32 characters. It is outside ASCII and must not pass as a hex
    // digit.
    EXPECT_THROW(RvHexToGuid(QStringLiteral("00112233445566778899aabbccddeef\uFF21")), EConvertError);
}

TEST_F(DocXmlTest, BadIdentityFailsWithAConversionError)
{
    pugi::xml_node e = X.append_child("Dokument");
    e.append_attribute("Id").set_value("xyz");
    EXPECT_THROW(LoadFromXML(D, e, true), EConvertError);
    // Without the request for the identity the Id is not converted, so the same bad text does no
    // harm.
    EXPECT_NO_THROW(LoadFromXML(D, e, false));
}

TEST_F(DocXmlTest, LongRunValueIsCarriedWithinTheGroupOnly)
{
    pugi::xml_node e = X.append_child("Dokument");
    // 13 characters into OPIS (Size 10): "XYZ" is carried to OPIS2 of the same group
    e.append_attribute("OPIS").set_value("0123456789XYZ");
    e.append_attribute("OPIS2").set_value("abc");
    LoadFromXML(D, e, false);
    EXPECT_EQ(D.GetStr(4), QStringLiteral("0123"));
    EXPECT_EQ(D.GetStr(5), QStringLiteral("4567"));
    EXPECT_EQ(D.GetStr(7).left(2), QStringLiteral("89"));
    EXPECT_EQ(D.GetStr(9), QStringLiteral("XYZ"));
    EXPECT_EQ(D.GetStr(10), QStringLiteral("abc"));

    // another group drops what was carried
    pugi::xml_document x2;
    pugi::xml_node e2 = x2.append_child("Dokument");
    e2.append_attribute("OPIS").set_value("0123456789QQ");
    // Were "QQ" carried on, "QQkl" would put "QQ" in field 11 and "kl" in field 12. The empty
    // field 12 shows that the group change dropped it.
    e2.append_attribute("INNA").set_value("kl");
    TRvDokDane d2;
    d2.SetStructInfo(L.get());
    d2.SetFieldSize(L->DataBufferSize(false));
    LoadFromXML(d2, e2, false);
    EXPECT_EQ(d2.GetStr(11), QStringLiteral("kl"));
    EXPECT_EQ(d2.GetStr(12), QString());
}

// The target ends up with the attributes of the source: A is overwritten, B is added, and C and
// the child element E, which the source lacks, are removed.
TEST(DocXmlMerge, SourceValuesReplaceAddAndRemove)
{
    pugi::xml_document x;
    pugi::xml_node src = x.append_child("S");
    src.append_attribute("A").set_value("1");
    src.append_attribute("B").set_value("2");
    pugi::xml_node dst = x.append_child("D");
    dst.append_attribute("A").set_value("old");
    dst.append_attribute("C").set_value("gone");
    dst.append_child("E");
    UpdateXML(src, dst);
    EXPECT_STREQ(dst.attribute("A").value(), "1");
    EXPECT_STREQ(dst.attribute("B").value(), "2");
    EXPECT_FALSE(dst.attribute("C"));
    EXPECT_FALSE(dst.child("E"));
}

TEST_F(DocXmlTest, SubFieldValueFillsItsOwnerUpToItAsSetStrDoes)
{
    pugi::xml_node e = X.append_child("Dokument");
    e.append_attribute("SUB").set_value("xy");
    e.append_attribute("Nr_wagonu_1").set_value("31512970001");  // longer than its 6 units: cut
    LoadFromXML(D, e, false);
    EXPECT_EQ(D.GetStr(1), QStringLiteral("315129"));
    // SUB starts at offset 1 of field 5, so the character before it is filled with a blank and the
    // owner reads " xy".
    EXPECT_EQ(D.GetStr(5), QStringLiteral(" xy"));
    EXPECT_EQ(D.GetStr(6), QStringLiteral("xy"));

    TRvDokDane byField;
    byField.SetStructInfo(L.get());
    byField.SetFieldSize(L->DataBufferSize(false));
    byField.SetStr(1, QStringLiteral("31512970001"));
    byField.SetStr(6, QStringLiteral("xy"));
    // FieldSize counts bytes and the buffer holds two-byte units. Comparing the whole buffer also
    // catches differences outside the characters that GetStr returns.
    const size_t units = size_t(D.FieldSize() / 2);
    EXPECT_EQ(std::u16string_view(D.Field(), units), std::u16string_view(byField.Field(), units));
}
