// The whole-document expression source: the document element is the context
// of its inner node source, and the object lives while either is held.

#include "documents/import/HbADXMLExpressionDataSource.h"

#include <gtest/gtest.h>

namespace {

// Raised by the destructor below and set back to 0 before each release order, so a check reads the
// number of objects freed in that order alone.
int gFreed = 0;

class TCountedDocSource : public THbADXmlDocExprDataSource {
public:
    ~TCountedDocSource() override { ++gFreed; }
};

TEST(XmlDocSource, TheDocumentElementIsTheContextAndSettingsReachTheInnerSource)
{
    pugi::xml_document a, b;
    ASSERT_TRUE(a.load_string("<Dok Nadawca=\"Firma\"><Wagon Numer=\"31516645123\"/></Dok>"));
    ASSERT_TRUE(b.load_string("<Dok Nadawca=\"Inna\"/>"));
    // The new object gets its first counted reference from the IPtr on the next line, and nothing
    // here deletes it by hand.
    auto* doc = new THbADXmlDocExprDataSource;
    IPtr<IHbXmlDocExprDataSource> intf(doc);
    intf->SetXML(&a);
    IPtr<IADStanExpressionDataSource> ds;
    ASSERT_TRUE(Supports<IADStanExpressionDataSource>(intf, &ds));
    EXPECT_EQ(EvaluateExpression(ds, QStringLiteral("Nadawca + ' ' + Wagon.Numer")).ToString(),
              QStringLiteral("Firma 31516645123"));
    IPtr<IHbXmlNodeExprDataSource> node;
    ASSERT_TRUE(Supports<IHbXmlNodeExprDataSource>(intf, &node));
    EXPECT_EQ(node->GetXmlNode(), a.document_element());

    // ds and node were obtained before this call and are not fetched again, so the checks below
    // also show that the inner source follows the switch.
    intf->SetXML(&b);  // another document: names resolve afresh
    EXPECT_EQ(EvaluateExpression(ds, QStringLiteral("Nadawca")).ToString(), QStringLiteral("Inna"));
    EXPECT_THROW(ds->GetVarIndex(QStringLiteral("Brak")), EXMLFieldNotFound);
    intf->SetNoFieldAsEmpty(true);
    // A name listed here is left out of the empty-field rule: "Brak" now gives
    // HbXmlEmptyFieldIndex, while "True" gives -1, and neither throws.
    intf->SetNoFieldExceptions({QStringLiteral("True")});
    EXPECT_TRUE(node->GetNoFieldAsEmpty());
    EXPECT_EQ(ds->GetVarIndex(QStringLiteral("Brak")), HbXmlEmptyFieldIndex);
    EXPECT_EQ(ds->GetVarIndex(QStringLiteral("True")), -1);
    intf->SetXML(nullptr);
    EXPECT_FALSE(node->GetXmlNode());
}

// Whichever of the object and its inner source is released last frees it.
TEST(XmlDocSource, TheObjectLivesWhileItOrItsInnerSourceIsHeld)
{
    pugi::xml_document xml;
    ASSERT_TRUE(xml.load_string("<Dok A=\"1\"/>"));
    enum Order { OuterOnly, OuterFirst, InnerFirst, InnerOnly };
    for (Order order : {OuterOnly, OuterFirst, InnerFirst, InnerOnly}) {
        SCOPED_TRACE(int(order));
        gFreed = 0;
        auto* doc = new TCountedDocSource;
        doc->SetXML(&xml);
        IPtr<IHbXmlDocExprDataSource> outer;
        // For InnerOnly no outer reference is ever kept, so the inner interface alone must hold
        // the object.
        if (order != InnerOnly)
            outer = IPtr<IHbXmlDocExprDataSource>(doc);
        IPtr<IADStanExpressionDataSource> inner;
        if (order != OuterOnly) {
            ASSERT_TRUE(Supports<IADStanExpressionDataSource>(static_cast<IHbXmlDocExprDataSource*>(doc), &inner));
        }
        if (order == OuterFirst || order == OuterOnly) {
            outer = nullptr;
            EXPECT_EQ(gFreed, order == OuterOnly ? 1 : 0);
            if (inner) {
                // With the outer reference gone, reading A still gives "1", so the object and its
                // context element outlived that release.
                EXPECT_EQ(inner->GetVarData(inner->GetVarIndex(QStringLiteral("A"))).ToString(), QStringLiteral("1"));
                inner = nullptr;
            }
        } else {
            inner = nullptr;
            EXPECT_EQ(gFreed, order == InnerOnly ? 1 : 0);
            outer = nullptr;
        }
        // Exactly 1 rules out both a leak and a second destruction.
        EXPECT_EQ(gFreed, 1);
    }
}

} // namespace
