#pragma once
// A domestic note from the inside of its root element, and one run of a
// domestic converter over it with the sheet it wrote.

#include "documents/workbook/uXmlDocBindingUtils.h"
#include "enote/recognition/CarrierXmlSettings.h"
#include "enote/sheets/uELPConverterCountry.h"
#include <gtest/gtest.h>

[[maybe_unused]] static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

inline TELPCountryShipment NoteShipment(const QString& AInner, IPtr<XmlDom::IXMLDocument>& ADoc)
{
    ADoc = XmlDom::NewXMLDocument();
    ADoc->LoadFromBytes(QStringLiteral("<tns:shipment xmlns:tns=\"%1\">%2</tns:shipment>")
                            .arg(HbELPPKPCargo::ELPNamespaceURI(), AInner)
                            .toUtf8());
    return ELPCountry::GetCountryShipment(ADoc);
}

// The converter is made with the run's section utilities and collector, the
// extra arguments, and the folder.
template <class TConverter, class TFolder>
struct TConverterRun {
    IPtr<IShtBindingDocumentSectionUtils> utils{new TShtBindingDocumentSectionStdUtils()};
    IPtr<IRvSupplementarySheetData> collector{
        new TRvSupplementarySheetData(kELPCountryRubricTemplate, kSupplementarySheetLineLen)};
    IPtr<typename TConverter::TFolder> folder{new TFolder()};
    IPtr<TConverter> conv;
    decltype(folder->GetSheet()) sheet;
    QByteArray xml;

    template <class... A>
    explicit TConverterRun(const QString& AInner, A&&... AArgs)
        : conv(new TConverter(utils, collector, std::forward<A>(AArgs)..., folder))
    {
        IPtr<XmlDom::IXMLDocument> doc;
        TMemoryStream m;
        conv->Execute(NoteShipment(AInner, doc), m);
        sheet = folder->GetSheet();
        xml = m.Data();
    }
    QString Field(const QString& AName) const { return sheet->GetSheetData()->Value(AName); }
    bool Has(const QString& AName) const { return sheet->GetSheetData()->ContainsKey(AName); }
    // "box:text" of each warning
    QStringList Warnings() const
    {
        QStringList r;
        for (const TELPConverterWarning& w : conv->GetWarnings())
            r << QStringLiteral("%1:%2").arg(w.Section).arg(w.Text);
        return r;
    }
};
