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
#include <QDir>
#include <QFile>
#include <QProcess>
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

// Characters XML 1.0 cannot hold are left out by the text setter; a CR is
// written as a reference. Every text of every kind carries every forbidden
// class: xmllint and our own loader accept the file, and every text reads
// back with exactly those characters gone.
TEST(CarrierXmlChars, ForbiddenCharactersLeftOutAndTheFileReopens)
{
    const QString forbidden[] = {
        QStringLiteral("\u0001"), QStringLiteral("\u0008\u000B\u000C"), QStringLiteral("\u001F"),
        QString(QChar(0xFFFE)), QString(QChar(0xFFFF)),
        QString(QChar(0xD800)),             // high surrogate followed by no low one
        QString(QChar(0xDC00)),             // low surrogate alone
        QString(QChar(0xDBFF)) + QChar(0xDBFF),
    };
    // the allowed neighbours of each class, which must survive as they are
    const QString kept[] = {
        QStringLiteral(" "),  QStringLiteral("\t"), QStringLiteral("\u007F\u0080\u009F"),
        QStringLiteral("\uD7FF\uE000\uFFFD"), QStringLiteral("\U0001F600\U0010FFFF"),
        QStringLiteral("a\r\nb"), QStringLiteral("c\rd\ne"),
    };
    QString tail, readTail;
    for (const QString& k : kept) {
        tail += k;
        readTail += k;
    }
    for (const QString& f : forbidden) {
        tail += QLatin1Char('|') + f + QLatin1Char('|');
        readTail += QStringLiteral("||");
    }
    // a NUL (which would cut a C string short) and a high surrogate at the very end
    tail += QLatin1Char('|') + QChar(0x0000) + QChar(0xD800);
    readTail += QLatin1Char('|');

    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        auto doc = NewXMLDocument();
        TFillContext fill;
        fill.Tail = tail;
        kind.run(doc, TDataBindingOptions{dboAutoCreateNodes}, fill, true);
        const QByteArray bytes = doc->SaveToBytes();
        EXPECT_FALSE(bytes.contains('\r'));
        EXPECT_TRUE(bytes.contains("a&#13;\nb")) << "a CR is written as a reference";

        const QString file = QDir::temp().filePath(QStringLiteral("carrier-chars-%1.xml").arg(kind.name));
        SaveFileAtomic(file, bytes);
        QProcess lint;
        lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), file});
        ASSERT_TRUE(lint.waitForFinished(30000));
        EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();

        auto back = NewXMLDocument();
        back->LoadFromFile(file);
        TFillContext check;
        check.Tail = tail;
        check.ReadTail = readTail;
        kind.run(back, TDataBindingOptions(), check, false);
        EXPECT_TRUE(check.Errors.isEmpty()) << check.Errors.mid(0, 5).join('\n').toStdString();
        EXPECT_EQ(check.ReadSum, check.WantSum);
        EXPECT_EQ(back->SaveToBytes(), bytes) << "a reopened file saves the same bytes";
        QFile::remove(file);
    }
}

// A CR written by a setter survives a save and a load as itself; comments and
// processing instructions cannot hold a reference, so their line ends are
// written as LF, which is what any reader makes of them.
TEST(CarrierXmlChars, LineEndsInTextCommentsAndInstructions)
{
    auto doc = NewXMLDocument();
    doc->LoadFromBytes("<r><v/><!--x--><?pi y?></r>");
    pugi::xml_node r = doc->DocumentElement();
    r.child("v").append_child(pugi::node_pcdata).set_value("1\r\n2\r3\n");
    r.first_child().next_sibling().set_value("x\r\ny\rz");
    r.last_child().set_value("p\r\nq");
    const QByteArray bytes = doc->SaveToBytes();
    EXPECT_EQ(bytes, QByteArray("\xEF\xBB\xBF<r><v>1&#13;\n2&#13;3\n</v><!--x\ny\nz--><?pi p\nq?></r>"));
    auto back = NewXMLDocument();
    back->LoadFromBytes(bytes);
    EXPECT_STREQ(back->DocumentElement().child("v").text().get(), "1\r\n2\r3\n");
    EXPECT_EQ(back->SaveToBytes(), bytes);
}
