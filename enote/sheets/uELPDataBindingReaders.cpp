/*
 * Loads carrier XML through one shared function and passes the document to the binding of its
 * kind.
 */
#include "enote/sheets/uELPDataBindingReaders.h"

IPtr<XmlDom::IXMLDocument> ELPLoadCarrierXML(TStream& AStream)
{
    IPtr<XmlDom::IXMLDocument> doc = XmlDom::NewXMLDocument();
    doc->LoadFromStream(AStream);
    // A document without a root passes unchanged, as does a root lacking the attribute: pugixml's
    // remove_attribute then just returns false.
    pugi::xml_node root = doc->DocumentElement();
    if (root)
        root.remove_attribute("xmlns:tns");
    return doc;
}

TELPCountryShipment TELPCountryDataBindingReader::LoadFromStream(TStream& AStream)
{
    return ELPCountry::GetCountryShipment(ELPLoadCarrierXML(AStream));
}

TELPCIMShipment TELPCIMDataBindingReader::LoadFromStream(TStream& AStream)
{
    return ELPCIM::GetCIMShipment(ELPLoadCarrierXML(AStream));
}

TELPSMGSShipment TELPSMGSDataBindingReader::LoadFromStream(TStream& AStream)
{
    return ELPSMGS::GetSMGSShipment(ELPLoadCarrierXML(AStream));
}
