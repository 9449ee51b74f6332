/*
 * Runs a CIM converter over a shipment put together from XML fragments and keeps what it produced.
 * CimWagon and CimCargo supply fragments, CimShipment wraps them in a root and parses them, and
 * TCimRun::Run passes the shipment to the converter and stores the sheet and the written bytes.
 * The converter's border points come from a dictionary file that WriteDictionary saves in the
 * run's own temporary folder.
 */
#pragma once
// A CIM note from the inside of its root element, small dictionary files
// in a folder of the test, and one run of a CIM converter with the sheet it
// wrote.

#include "ElpRun.h"
#include "enote/sheets/uELPConverterCIM.h"
#include "framework/data/HbADMemTable.h"
#include <QDir>
#include <QTemporaryDir>

inline TELPCIMShipment CimShipment(const QString& AInner, IPtr<XmlDom::IXMLDocument>& ADoc)
{
    ADoc = XmlDom::NewXMLDocument();
    // The tns prefix is bound on the root but is not the default namespace, so elements in AInner
    // without a prefix belong to no namespace.
    ADoc->LoadFromBytes(QStringLiteral("<tns:shipment xmlns:tns=\"%1\">%2</tns:shipment>")
                            .arg(HbELPPKPCargo::ELPNamespaceURI(), AInner)
                            .toUtf8());
    return ELPCIM::GetCIMShipment(ADoc);
}

// A memory-table file of string fields ADefs ("A;B") with the rows ("a;b").
inline QString WriteDictionary(const QTemporaryDir& ADir, const QString& AName, const QString& ADefs,
                               const QStringList& ARows)
{
    TMemTable t;
    for (const QString& f : ADefs.split(u';'))
        t.FieldDefs().Add(f, ftString, 80);
    t.CreateDataSet();
    for (const QString& row : ARows) {
        t.Append();
        const QStringList cells = row.split(u';');
        // Cells go to fields by position. A row may be shorter than ADefs, leaving the later
        // fields unset, but must not be longer; a semicolon cannot be part of a value.
        for (int i = 0; i < cells.size(); ++i)
            t.Fields(i)->SetAsString(cells[i]);
        t.Post();
    }
    const QString file = ADir.filePath(AName);
    t.SaveToFile(file);
    return file;
}

inline IPtr<IHbDataSetFactory> DictionaryFactory(const QString& AFile)
{
    return IPtr<IHbDataSetFactory>(new THbFDMemTableFactory(AFile));
}

// The border points of the tests: 358010 entered from 51 and from 80.
inline IPtr<IELPCIMBorderPointsData> TestBorderPoints(const QTemporaryDir& ADir)
{
    // Both rows share the code 358010, so the name depends on KodWe as well: 51 gives Kunowice and
    // 80 gives Frankfurt (Oder).
    return IPtr<IELPCIMBorderPointsData>(new TELPCIMBorderPointsData(DictionaryFactory(
        WriteDictionary(ADir, QStringLiteral("bp.xml"), QStringLiteral("Kod;KodWe;Nazwa"),
                        {QStringLiteral("358010;51;Kunowice"), QStringLiteral("358010;80;Frankfurt (Oder)")}))));
}

// The order of the members matters: conv is built from utils, collector and a dictionary written
// into dir, so all three must be declared before it.
template <class TConverter>
struct TCimRun {
    QTemporaryDir dir;
    IPtr<IShtBindingDocumentSectionUtils> utils{new TShtBindingDocumentSectionStdUtils()};
    IPtr<IRvSupplementarySheetData> collector{
        new TRvSupplementarySheetData(kELPForeignRubricTemplate, kSupplementarySheetLineLen)};
    IPtr<TConverter> conv{new TConverter(utils, collector, TestBorderPoints(dir))};
    typename TConverter::TSheet sheet;
    QByteArray xml;

    TCimRun() = default;
    explicit TCimRun(const QString& AInner) { Run(AInner); }
    // Kept apart from the constructor so that a default-made run lets a test reach conv first.
    // Each call replaces sheet and xml, and Field and Has are meaningful only after one.
    void Run(const QString& AInner)
    {
        IPtr<XmlDom::IXMLDocument> doc;
        TMemoryStream m;
        conv->Execute(CimShipment(AInner, doc), m);
        sheet = conv->ShtBinding()->GetSheet();
        xml = m.Data();
    }
    QString Field(const QString& AName) const { return sheet->GetSheetData()->Value(AName); }
    bool Has(const QString& AName) const { return sheet->GetSheetData()->ContainsKey(AName); }
    QStringList Warnings() const
    {
        QStringList r;
        for (const TELPConverterWarning& w : conv->GetWarnings())
            r << QStringLiteral("%1:%2").arg(w.Section).arg(w.Text);
        return r;
    }
};

inline QString CimWagon(const QString& AInner) { return QStringLiteral("<wagon>%1</wagon>").arg(AInner); }
// The code is used twice: 31021010 with mass 500 gives that NHM, the name Towar 31021010 and a
// declared mass of 500. AExtra lands inside the commodity element, after the name.
inline QString CimCargo(const QString& ANhm, int AMass, const QString& AExtra = QString())
{
    return QStringLiteral("<cargo><commodity><NHM>%1</NHM><NHMName>Towar %1</NHMName>%3</commodity>"
                          "<massDeclareByConsignor>%2</massDeclareByConsignor></cargo>")
        .arg(ANhm, QString::number(AMass), AExtra);
}
