#pragma once
// The carrier's namespace URIs. They are settings of the system, never
// literals in the code: the ELP namespace of every carrier consignment-note
// document (bound to the prefix "tns" on its root `shipment`) and the two
// namespaces of the carrier's arrival documents. The defaults and the ini
// keys are described in docs/formats/carrier-xml.md.

#include <QString>

class TCustomIniFile;

namespace HbELPPKPCargo {

struct TCarrierXmlSettings {
    QString ELPNamespaceURI;
    QString ArrivalNamespaceURI1;
    QString ArrivalNamespaceURI2;

    // The documented defaults.
    static TCarrierXmlSettings Defaults();
};

// The values in force (the defaults until a program sets its own).
const TCarrierXmlSettings& CarrierXmlSettings();
void SetCarrierXmlSettings(const TCarrierXmlSettings& aSettings);
// Reads section "CarrierXml" (keys "ELPNamespaceURI", "ArrivalNamespaceURI1",
// "ArrivalNamespaceURI2"); a missing or empty key keeps the default.
TCarrierXmlSettings ReadCarrierXmlSettings(const TCustomIniFile& aIni);

inline QString ELPNamespaceURI() { return CarrierXmlSettings().ELPNamespaceURI; }

} // namespace HbELPPKPCargo
