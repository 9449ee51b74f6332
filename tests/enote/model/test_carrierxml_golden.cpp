// Writer tests of the three carrier-XML kinds: every element filled through the
// binding with creation on demand; the saved bytes equal a golden file, and
// reading the golden file back gives every value. Set CARV_UPDATE_GOLDEN=1 to
// rewrite the golden files after a deliberate change.
#include "enote/model/CarrierXmlFillContext.h"
#include "enote/recognition/CarrierXmlSettings.h"
#include "enote/model/xml/HbELPPKPCargo.DataBind.Country.h"
#ifdef CARRIER_XML_HAS_CIM
#include "enote/model/xml/HbELPPKPCargo.DataBind.CIM.h"
#endif
#ifdef CARRIER_XML_HAS_SMGS
#include "enote/model/xml/HbELPPKPCargo.DataBind.SMGS.h"
#endif
#include "platform/rtl/Streams.h"
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

CARRIER_XML_FILL_DECL(Country, HbELPPKPCargo::DataBind::Country)
#ifdef CARRIER_XML_HAS_CIM
CARRIER_XML_FILL_DECL(CIM, HbELPPKPCargo::DataBind::CIM)
#endif
#ifdef CARRIER_XML_HAS_SMGS
CARRIER_XML_FILL_DECL(SMGS, HbELPPKPCargo::DataBind::SMGS)
#endif

using namespace XmlDom;

namespace {

struct Kind {
    const char* name;
    const char* golden;
    // fill (true) or check (false) a document bound with the given options
    std::function<void(const IPtr<IXMLDocument>&, TDataBindingOptions, TFillContext&, bool)> run;
};

template <class Bind, class Fill, class Check>
Kind MakeKind(const char* name, const char* golden, Bind bind, Fill fill, Check check)
{
    return {name, golden, [=](const IPtr<IXMLDocument>& doc, TDataBindingOptions o, TFillContext& c, bool filling) {
                auto root = bind(doc, o);
                if (filling)
                    fill(root, c);
                else
                    check(root, c);
            }};
}

std::vector<Kind> Kinds()
{
    std::vector<Kind> k;
    k.push_back(MakeKind("country", "country-full.xml", &HbELPPKPCargo::DataBind::Country::GetCountryShipment,
                         &CarrierXmlFill::Country::FillAll, &CarrierXmlFill::Country::CheckAll));
#ifdef CARRIER_XML_HAS_CIM
    k.push_back(MakeKind("cim", "cim-full.xml", &HbELPPKPCargo::DataBind::CIM::GetCIMShipment,
                         &CarrierXmlFill::CIM::FillAll, &CarrierXmlFill::CIM::CheckAll));
#endif
#ifdef CARRIER_XML_HAS_SMGS
    k.push_back(MakeKind("smgs", "smgs-full.xml", &HbELPPKPCargo::DataBind::SMGS::GetSMGSShipment,
                         &CarrierXmlFill::SMGS::FillAll, &CarrierXmlFill::SMGS::CheckAll));
#endif
    return k;
}

QString GoldenPath(const char* name)
{
    return QStringLiteral(CARV_FIXTURES_DIR "/enote/model/carrier-xml/") + QString::fromLatin1(name);
}

} // namespace

TEST(CarrierXmlGolden, WriterFillsEveryElementAndMatchesGolden)
{
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        auto doc = NewXMLDocument();
        TFillContext fill;
        kind.run(doc, TDataBindingOptions{dboAutoCreateNodes}, fill, true);
        ASSERT_TRUE(fill.Errors.isEmpty()) << fill.Errors.join('\n').toStdString();
        const QByteArray bytes = doc->SaveToBytes();

        const QByteArray head = "\xEF\xBB\xBF<tns:shipment xmlns:tns=\""
                                + HbELPPKPCargo::TCarrierXmlSettings::Defaults().ELPNamespaceURI.toUtf8() + "\">";
        EXPECT_TRUE(bytes.startsWith(head)) << bytes.left(120).toStdString();
        EXPECT_FALSE(bytes.contains("<?xml"));

        const QString golden = GoldenPath(kind.golden);
        if (qEnvironmentVariableIntValue("CARV_UPDATE_GOLDEN") == 1)
            SaveFileAtomic(golden, bytes);
        QFile f(golden);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << golden.toStdString();
        EXPECT_TRUE(f.readAll() == bytes) << "differs from " << golden.toStdString();

        // the same values once more, read in the same order
        TFillContext check;
        kind.run(doc, TDataBindingOptions(), check, false);
        EXPECT_TRUE(check.Errors.isEmpty()) << check.Errors.join('\n').toStdString();
    }
}

TEST(CarrierXmlGolden, ReadingTheGoldenGivesEveryValueAndSavesTheSameBytes)
{
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        auto doc = NewXMLDocument();
        doc->LoadFromFile(GoldenPath(kind.golden));
        TFillContext check;
        kind.run(doc, TDataBindingOptions(), check, false);
        EXPECT_TRUE(check.Errors.isEmpty()) << check.Errors.join('\n').toStdString();
        QFile f(GoldenPath(kind.golden));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(doc->SaveToBytes() == f.readAll());
    }
}
