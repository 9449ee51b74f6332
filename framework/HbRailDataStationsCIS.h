#pragma once
// The stations of the CIS railways in the rail reference database.
//
// Ownership: the manager (a container singleton) owns its connection and
// its stations query.

#include "framework/HbRailDataCommon.h"

class THbDataManagerStationsCIS : public THbDataConnectionManager, public virtual IHbDataManagerStationsCIS {
    HB_CLASS(THbDataManagerStationsCIS, THbDataConnectionManager)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    ~THbDataManagerStationsCIS() override;

    QString GetConnectionName() override { return THbDataConnectionManager::GetConnectionName(); }
    void SetConnectionName(const QString& AValue) override { THbDataConnectionManager::SetConnectionName(AValue); }
    // The connection prepared; the query made once ("select * from v_stacje_wnp").
    TDataSet* GetStations() override;

private:
    std::unique_ptr<TSqlQuery> FStations;
};

void RegisterHbRailDataStationsCISTypes();
