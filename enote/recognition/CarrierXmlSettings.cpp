/*
 * Holds one process-wide set of namespace URIs that starts as the defaults and is replaced whole;
 * reading an ini file only returns a set, which takes effect once passed to SetCarrierXmlSettings.
 */
#include "enote/recognition/CarrierXmlSettings.h"
#include "platform/rtl/IniFiles.h"

namespace HbELPPKPCargo {

namespace {

TCarrierXmlSettings& Current()
{
    // Built on first use, so it is ready even for a caller that runs during static initialisation.
    static TCarrierXmlSettings settings = TCarrierXmlSettings::Defaults();
    return settings;
}

} // namespace

TCarrierXmlSettings TCarrierXmlSettings::Defaults()
{
    TCarrierXmlSettings s;
    s.ELPNamespaceURI = QStringLiteral("urn:carvantis:carrier:elp:shipment");
    s.ArrivalNamespaceURI1 = QStringLiteral("urn:carvantis:carrier:elp:arrival");
    s.ArrivalNamespaceURI2 = QStringLiteral("urn:carvantis:carrier:elp:arrival:2");
    return s;
}

const TCarrierXmlSettings& CarrierXmlSettings()
{
    return Current();
}

void SetCarrierXmlSettings(const TCarrierXmlSettings& aSettings)
{
    // Arrival recognizers built earlier keep the URIs they copied; the ELP one asks again at each
    // Recognize.
    Current() = aSettings;
}

TCarrierXmlSettings ReadCarrierXmlSettings(const TCustomIniFile& aIni)
{
    const TCarrierXmlSettings d = TCarrierXmlSettings::Defaults();
    auto read = [&](const char* key, const QString& def) {
        const QString v = aIni.ReadString(QStringLiteral("CarrierXml"), QString::fromLatin1(key), def).trimmed();
        // A key holding only blanks trims to empty and so also falls back to the default.
        return v.isEmpty() ? def : v;
    };
    TCarrierXmlSettings s;
    s.ELPNamespaceURI = read("ELPNamespaceURI", d.ELPNamespaceURI);
    s.ArrivalNamespaceURI1 = read("ArrivalNamespaceURI1", d.ArrivalNamespaceURI1);
    s.ArrivalNamespaceURI2 = read("ArrivalNamespaceURI2", d.ArrivalNamespaceURI2);
    return s;
}

} // namespace HbELPPKPCargo
