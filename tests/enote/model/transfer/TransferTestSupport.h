#pragma once
// Shared pieces of the transfer tests: the program's registrations with the
// transfer options of the test, map-backed finders and a recording
// corrector (the dictionaries and correctors are not part of these
// libraries), notes built in code and documents built from text.

#include "documents/contract/HbCheckSum.h"
#include "enote/model/intake/uELPIntakeRegistry.h"
#include "enote/model/transfer/uELPCountry.Transfer.h"
#include "enote/recognition/CarrierXmlSettings.h"
#include "platform/di/Container.h"
#include "printprog/shell/options/uQDOpcje.h"
#include "printprog/shell/options/uQDOpcjeKlasy.h"

#include <QFile>
#include <QHash>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

[[maybe_unused]] static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace transfertest {

inline QString Fixture(const char* name)
{
    return QStringLiteral(CARV_FIXTURES_DIR "/enote/model/transfer/") + QString::fromUtf8(name);
}

inline QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A finder over a map, counting how often the container made it and how
// often it was asked.
class TMapFinder : public TInterfacedObject,
                   public virtual IWOTStationNameFinder,
                   public virtual IRIDDataFinder,
                   public virtual ISidingDataFinder {
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TMapFinder(QHash<QString, QString> AMap, int* AAsked) : FMap(std::move(AMap)), FAsked(AAsked) {}
    bool FindNameByNumber(const QString& ANumber, QString& AName) override { return Find(ANumber, AName); }
    void Clear() override {}
    bool FindCodeById(const QString& ARID_Id, QString& ACode) override { return Find(ARID_Id, ACode); }
    bool FindNameByCode(const QString& ACode, QString& AName) override { return Find(ACode, AName); }

private:
    bool Find(const QString& AKey, QString& AText)
    {
        ++*FAsked;
        AText = FMap.value(AKey);
        return FMap.contains(AKey);
    }
    QHash<QString, QString> FMap;
    int* FAsked;
};

// Records each run and marks the document it saw.
class TRecordingCorrector : public TInterfacedObject, public virtual IHbXMLDocumentProcess {
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TRecordingCorrector(QStringList* ASeen) : FSeen(ASeen) {}
    // the document's last element at the time of the run
    void Execute(pugi::xml_document& ADocument) override
    {
        FSeen->append(QString::fromUtf8(ADocument.document_element().last_child().name()));
    }

private:
    QStringList* FSeen;
};

// The registrations of the print program (intake, then transfer), the
// transfer options of the test (the program's option class over an option
// object the test sets) and map-backed finders and a corrector.
class TransferTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterELPIntakeServices();
        RegisterELPCountryTransferServices();
        TContainer& c = GlobalContainer();
        c.RegisterInstance<IQDELPTransferOptions>(IPtr<IQDELPTransferOptions>(new TQDELPTransferOptions(&Options)));
        c.RegisterFactory<IWOTStationNameFinder>([this] {
            ++Made;
            return IPtr<IWOTStationNameFinder>(new TMapFinder(Stations, &Asked));
        });
        c.RegisterFactory<IRIDDataFinder>([this] {
            ++Made;
            return IPtr<IRIDDataFinder>(new TMapFinder(RIDs, &Asked));
        });
        c.RegisterFactory<ISidingDataFinder>([this] {
            ++Made;
            return IPtr<ISidingDataFinder>(new TMapFinder(Sidings, &Asked));
        });
        c.RegisterFactory<IHbXMLDocumentProcess>(
            [this] { return IPtr<IHbXMLDocumentProcess>(new TRecordingCorrector(&Corrected)); },
            ELPCountryDocumentCorrectorName);
    }

    IPtr<IELPExportProcess> ExportProcess() { return ServiceLocator::GetService<IELPExportProcess>(ELPCountryExportProcessName); }
    IPtr<IELPImportProcess> ImportProcess() { return ServiceLocator::GetService<IELPImportProcess>(ELPCountryImportProcessName); }

    // The note written as the carrier's file would be (UTF-8 text without the mark).
    QString Exported(TELPDocumentData* ANote, TELPShipmentRegistrationMethod AMethod = srmFile, bool ACorrect = false)
    {
        TMemoryStream s;
        ExportProcess()->Execute(s, ANote, AMethod, ACorrect);
        const QByteArray b = s.Data();
        EXPECT_TRUE(b.startsWith("\xEF\xBB\xBF"));
        return QString::fromUtf8(b.mid(3));
    }

    // A document from the inside of a domestic root element.
    static IPtr<XmlDom::IXMLDocument> Doc(const QString& AInner)
    {
        auto doc = XmlDom::NewXMLDocument();
        doc->LoadFromBytes(QStringLiteral("<tns:shipment xmlns:tns=\"%1\">%2</tns:shipment>")
                               .arg(HbELPPKPCargo::ELPNamespaceURI(), AInner)
                               .toUtf8());
        return doc;
    }

    std::unique_ptr<TELPCountryData> Imported(const QString& AInner)
    {
        TELPDocumentData* data = nullptr;
        EXPECT_TRUE(ImportProcess()->Execute(Doc(AInner), data));
        return std::unique_ptr<TELPCountryData>(dynamic_cast<TELPCountryData*>(data));
    }

    // The note exported and imported again.
    std::unique_ptr<TELPCountryData> RoundTrip(TELPDocumentData* ANote)
    {
        auto doc = XmlDom::NewXMLDocument();
        ExportProcess()->Execute(doc, ANote, srmFile, false);
        TELPDocumentData* data = nullptr;
        ImportProcess()->Execute(doc, data);
        return std::unique_ptr<TELPCountryData>(dynamic_cast<TELPCountryData*>(data));
    }

    static uint32_t Sum(TELPDocumentData* ANote)
    {
        THbCheckSumCRC32 sum;
        return ANote->DataCheckSum(&sum, 0, 0);
    }

    TQDOptionsELPTransfer Options;
    QHash<QString, QString> Stations, RIDs, Sidings;
    int Made = 0;
    int Asked = 0;
    QStringList Corrected;
};

// The inner text of the element at the slash-separated path below the root.
inline QString TextAt(const QString& AXml, const char* APath)
{
    pugi::xml_document d;
    const QByteArray bytes = AXml.toUtf8();
    d.load_buffer(bytes.constData(), size_t(bytes.size()));
    pugi::xml_node n = d.document_element();
    for (const QString& part : QString::fromUtf8(APath).split(u'/'))
        n = n.child(part.toUtf8().constData());
    return n ? QString::fromUtf8(n.child_value()) : QStringLiteral("<absent>");
}

} // namespace transfertest
