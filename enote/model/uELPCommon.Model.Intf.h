#pragma once
// The transfer processes between a note of the model and the carrier's XML
// (export: note to carrier document; import: carrier document to a new
// note). The container makes them under their names
// ("IID_COUNTRY_ELP_EXPORT_PROCESS", "IID_COUNTRY_ELP_IMPORT_PROCESS", and
// the CIM pair).
//
// Ownership: reference counted, stateless between calls. A note the import
// makes belongs to the caller.

#include "enote/model/xml/XmlDom.h"
#include "platform/rtl/Streams.h"
#include "platform/rtti/Interfaces.h"

class TELPDocumentData;

// How the note goes to the carrier: as a file ("X") or through the web service ("B").
enum TELPShipmentRegistrationMethod { srmFile, srmB2B };

struct IELPExportProcess : virtual IInterface {
    HB_INTERFACE_NAMED(IELPExportProcess)
    virtual void Execute(const IPtr<XmlDom::IXMLDocument>& AXmlDoc, TELPDocumentData* AData,
                         TELPShipmentRegistrationMethod AMethod, bool ACorrect) = 0;
    // The document written at the stream's position.
    virtual void Execute(TStream& AStream, TELPDocumentData* AData, TELPShipmentRegistrationMethod AMethod,
                         bool ACorrect) = 0;
};

struct IELPImportProcess : virtual IInterface {
    HB_INTERFACE_NAMED(IELPImportProcess)
    // A new note in AData, owned by the caller.
    virtual bool Execute(const IPtr<XmlDom::IXMLDocument>& AXmlDoc, TELPDocumentData*& AData) = 0;
};
