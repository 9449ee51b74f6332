#pragma once
// Small helpers of workbook files: the shipment ids of an electronic
// consignment note kept in a workbook, and the Base64 form of UTF-8 text in
// which wide memo fields travel.

#include "platform/rtti/Interfaces.h"
#include "platform/rtl/Streams.h"
#include <QString>
#include <QStringList>

struct IHbSHTDocumentELPId : virtual IInterface {
    HB_INTERFACE(IHbSHTDocumentELPId, "{2B0F23C8-1D96-4B80-85C0-444AEED2451B}")
    virtual bool Read(TStream& AStream, QStringList& AIdArray) = 0;
};

class THbSHTDocumentELPId : public TInterfacedObject, public virtual IHbSHTDocumentELPId {
    HB_CLASS(THbSHTDocumentELPId, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    // The "ShipmentId" of every shipment of the note, in document order;
    // false (and no ids) for a workbook that holds no electronic note.
    bool Read(TStream& AStream, QStringList& AIdArray) override;
};

QString StringToBase64UTF8(const QString& AText);
QString Base64UTF8ToString(const QString& AText);
