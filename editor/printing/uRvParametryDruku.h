#pragma once
// The print-parameters service as far as matrix printing needs it before
// the print set-up has its own: every document prints on the sheet kind it
// is given, the driver names come from the driver registry, and margins in
// millimetres become feeds in 1/216 inch.

#include "editor/model/uRvAppIntf.h"
#include "framework/HbClasses.h"

class TRvParametryDruku : public TInterfacedObject, public virtual IRvParametryDruku {
    HB_CLASS(TRvParametryDruku, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    TRodzajWydruku ListArkusz(const QString& dokumentId, TRodzajWydruku domyslny) override;
    QStringList DriverNames() override;
    QString DriverName(uint16_t id) override;
    uint16_t DriverId(const QString& name) override;
    uint16_t CmIToPkt(uint16_t milimetry, uint16_t setne) override;
};

// Registers the service unless the program has one already.
void RegisterRvParametryDrukuTypes();
