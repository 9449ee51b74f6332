/*
 * Serves the CIS stations as one query, made on the first GetStations call and handed to later
 * callers as the same object. It is not opened here, and the manager keeps ownership.
 */
#include "framework/HbRailDataStationsCIS.h"

#include "platform/di/Container.h"

THbDataManagerStationsCIS::~THbDataManagerStationsCIS()
{
    FStations.reset();
}

TDataSet* THbDataManagerStationsCIS::GetStations()
{
    TSqlConnection* c = ConnectionPrepare();
    if (!FStations) {
        FStations = std::make_unique<TSqlQuery>();
        FStations->SetSQL(QStringLiteral("select * from v_stacje_wnp"));
        FStations->SetConnection(c);
    }
    return FStations.get();
}

void RegisterHbRailDataStationsCISTypes()
{
    GlobalContainer().RegisterType<IHbDataManagerStationsCIS, THbDataManagerStationsCIS>().AsSingleton();
}
