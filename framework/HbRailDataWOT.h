#pragma once
// The WOT station database: stations valid on a date with their distance
// row, the stations' activities and the junction stations, each a dated
// statement made on first use over the manager's connection.
//
// Ownership: the manager (a container singleton) owns its connection and
// its three dated statements; their shared queries live as long as it.

#include "framework/HbRailDataCommon.h"

inline const QString HbDbConnectionManagerPrepareWot = QStringLiteral("DB_CONNECTION_MANAGER_PREPARE_WOT");

class THbDataManagerWOT : public THbDataConnectionManager, public virtual IHbDataManagerWOT {
    HB_CLASS(THbDataManagerWOT, THbDataConnectionManager)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    ~THbDataManagerWOT() override;

    QString GetConnectionName() override { return THbDataConnectionManager::GetConnectionName(); }
    void SetConnectionName(const QString& AValue) override { THbDataConnectionManager::SetConnectionName(AValue); }
    IPtr<IHbDataTemporalTemplate> Stations() override;
    IPtr<IHbDataTemporalTemplate> StationsActivities() override;
    IPtr<IHbDataTemporalTemplate> StationsDistances() override;
    // Passed to every dated statement already made.
    void SetGlobalDateTime(TDateTime ADate) override;

private:
    IPtr<IHbDataTemporalTemplate> Dated(IPtr<THbTemporalData>& AField, const QString& ASQL);
    TDateTime FGlobalDateTime;
    IPtr<THbTemporalData> FStations;
    IPtr<THbTemporalData> FStationsActivities;
    IPtr<THbTemporalData> FStationsDistances;
};

// THbDataManagerWOT as the container's singleton for IHbDataManagerWOT.
void RegisterHbRailDataWOTTypes();
