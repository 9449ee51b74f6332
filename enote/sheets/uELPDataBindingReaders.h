#pragma once
// The readers of carrier XML that the sheet loaders and the editor's
// conversion bind before they convert. The carrier writes its namespace as
// "xmlns:tns" on the root; the bindings do not know it, so the reader drops
// it before binding.
#include "enote/sheets/uELPConverterCIM.h"
#include "enote/sheets/uELPConverterCountry.h"
#include "enote/sheets/uELPConverterSMGS.h"
#include "framework/HbBoundObject.h"
#include "platform/rtl/Streams.h"

struct IELPCountryDataBindingReader : virtual IInterface {
    HB_INTERFACE(IELPCountryDataBindingReader, "{2B7E4C61-93A0-4F1D-8C52-6E0A1D3F7B18}")
    virtual TELPCountryShipment LoadFromStream(TStream& AStream) = 0;
};

struct IELPCIMDataBindingReader : virtual IInterface {
    HB_INTERFACE(IELPCIMDataBindingReader, "{5C1F8A92-0D4B-4E73-B6A9-3F2E7C8D1A45}")
    virtual TELPCIMShipment LoadFromStream(TStream& AStream) = 0;
};

struct IELPSMGSDataBindingReader : virtual IInterface {
    HB_INTERFACE(IELPSMGSDataBindingReader, "{8E4A2D13-6F7B-4C90-A1E5-9B3C0D2F6E87}")
    virtual TELPSMGSShipment LoadFromStream(TStream& AStream) = 0;
};

// The document of the stream, from its position, with "xmlns:tns" removed
// from the root (the bound shipment keeps the document alive).
IPtr<XmlDom::IXMLDocument> ELPLoadCarrierXML(TStream& AStream);

class TELPCountryDataBindingReader : public TInterfacedObject, public virtual IELPCountryDataBindingReader {
    HB_CLASS(TELPCountryDataBindingReader, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    TELPCountryShipment LoadFromStream(TStream& AStream) override;
};

class TELPCIMDataBindingReader : public TInterfacedObject, public virtual IELPCIMDataBindingReader {
    HB_CLASS(TELPCIMDataBindingReader, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    TELPCIMShipment LoadFromStream(TStream& AStream) override;
};

class TELPSMGSDataBindingReader : public TInterfacedObject, public virtual IELPSMGSDataBindingReader {
    HB_CLASS(TELPSMGSDataBindingReader, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    TELPSMGSShipment LoadFromStream(TStream& AStream) override;
};
