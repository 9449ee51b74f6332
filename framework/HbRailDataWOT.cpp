/*
 * Hands out three station statements that depend on a date. The getters differ in their SQL and go
 * through Dated, which makes the statement on the first request and reuses it afterwards. A global
 * date kept here reaches statements made before it is set as well as those made later.
 */
#include "framework/HbRailDataWOT.h"

#include "platform/di/Container.h"

THbDataManagerWOT::~THbDataManagerWOT()
{
    // the statements' queries point at our connection: they go first
    FStations.reset();
    FStationsActivities.reset();
    FStationsDistances.reset();
}

// AField refers to the member itself, so the statement made here stays in the manager and the next
// call skips the SQL and the date. A date that a user set on it therefore survives later calls.
IPtr<IHbDataTemporalTemplate> THbDataManagerWOT::Dated(IPtr<THbTemporalData>& AField, const QString& ASQL)
{
    TSqlConnection* c = ConnectionPrepare();
    if (!AField) {
        AField = IPtr<THbTemporalData>(new THbTemporalData);
        AField->SetSQL(ASQL);
        AField->SetDateTimeParamName(QStringLiteral("data"));
        AField->SetDateTime(FGlobalDateTime);
    }
    AField->SetConnection(c);
    return IPtr<IHbDataTemporalTemplate>(static_cast<IHbDataTemporalTemplate*>(AField.get()));
}

IPtr<IHbDataTemporalTemplate> THbDataManagerWOT::Stations()
{
    // The join looks for the station's distance row to itself (id1 equals id2) valid on the date;
    // a station without one still comes back, with od_id null.
    return Dated(FStations,
                 QStringLiteral("select st.*, od.od_id from T_STACJE st left outer join t_odleglosci od on "
                                "od.od_st_st_id1 = st.st_st_id and od.od_st_st_id1 = od.od_st_st_id2 and :data between "
                                "od.od_data_od and od.od_data_do where :data between st.st_data_od and st.st_data_do and "
                                "st.st_aktywna > 0"));
}

IPtr<IHbDataTemporalTemplate> THbDataManagerWOT::StationsActivities()
{
    return Dated(FStationsActivities,
                 QStringLiteral("select * from v_stacje_czynnosci sc where :data between sc.sc_data_od and sc.sc_data_do"));
}

IPtr<IHbDataTemporalTemplate> THbDataManagerWOT::StationsDistances()
{
    // SQLite has no selectable procedure: there the junction stations are a
    // view with their own validity.
    const bool sqlite = ConnectionPrepare()->QtDriver() == QLatin1String("QSQLITE");
    return Dated(FStationsDistances,
                 sqlite ? QStringLiteral("select * from v_stacje_wezlowe sw where :data between sw.sw_data_od and "
                                         "sw.sw_data_do")
                        : QStringLiteral("select * from sp_stacje_wezlowe(:data)"));
}

void THbDataManagerWOT::SetGlobalDateTime(TDateTime ADate)
{
    // Kept for statements not made yet, which take it in Dated; the loop updates the others.
    FGlobalDateTime = ADate;
    for (THbTemporalData* d : {FStations.get(), FStationsActivities.get(), FStationsDistances.get()})
        if (d)
            d->SetDateTime(ADate);
}

void RegisterHbRailDataWOTTypes()
{
    GlobalContainer().RegisterType<IHbDataManagerWOT, THbDataManagerWOT>().AsSingleton();
}
