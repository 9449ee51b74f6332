/*
 * Describes the countries and stations tables to the ORM and to the code that creates them. The
 * model factory lists the record classes, and two lookups turn a class reference into its table
 * name and its index definitions. The registration at the end ties each column name to a getter
 * and setter pair, parent classes first.
 */
#include "enote/service/HbRailWayDataStationsModel.h"

std::unique_ptr<TSQLModel> CreateRWDModel()
{
    return std::make_unique<TSQLModel>(QList<TSQLRecordClass>{TRWDKraj::StaticClass(), TDIUMStacja::StaticClass()});
}

QString RWDTableName(TSQLRecordClass table)
{
    // The match is case-sensitive and takes off one letter: TDIUMStacja gives DIUMStacja, while a
    // name without the T comes back whole.
    const QString name = table->Name();
    return name.startsWith(u'T') ? name.mid(1) : name;
}

QList<TRWDIndex> RWDTableIndexes(TSQLRecordClass table)
{
    // The period columns close every list, behind the columns looked up by equality, because a
    // composite index serves searches on its leading columns.
    const QStringList period{QStringLiteral("DateFromUT"), QStringLiteral("DateToUT")};
    const QStringList objectPeriod = QStringList{QStringLiteral("ObjectId")} + period;
    if (table == TRWDKraj::StaticClass())
        return {{QStringLiteral("i_kr_data_od_do"), period}, {QStringLiteral("i_kr_obj_id_data_od_do"), objectPeriod}};
    if (table == TDIUMStacja::StaticClass())
        return {{QStringLiteral("i_dst_data_od_do"), period},
                {QStringLiteral("i_dst_obj_id_data_od_do"), objectPeriod},
                {QStringLiteral("i_dst_numer_kraj_data_od_do"),
                 QStringList{QStringLiteral("Numer"), QStringLiteral("KrajId")} + period}};
    return {};
}

void RegisterHbRailWayDataStationsModelTypes()
{
    // Later calls return at once, so the properties are registered a single time per process.
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterHbmORMotModelTypes();
    ClassRegistrar<TCustomRWDKraj>()
        .Property<int64_t>(QStringLiteral("ObjectId"), &TCustomRWDKraj::ObjectId, &TCustomRWDKraj::SetObjectId)
        .Property<QString>(QStringLiteral("Nazwa"), &TCustomRWDKraj::Nazwa, &TCustomRWDKraj::SetNazwa)
        .Property<QString>(QStringLiteral("Symbol"), &TCustomRWDKraj::Symbol, &TCustomRWDKraj::SetSymbol)
        .Property<QString>(QStringLiteral("SymbolCyfr"), &TCustomRWDKraj::SymbolCyfr, &TCustomRWDKraj::SetSymbolCyfr);
    // The class adds no properties of its own; its columns are those registered on TCustomRWDKraj.
    ClassRegistrar<TRWDKraj>();
    using S = TCustomDIUMStacja;
    ClassRegistrar<S>()
        .Property<int64_t>(QStringLiteral("ObjectId"), &S::ObjectId, &S::SetObjectId)
        .Property<bool>(QStringLiteral("Aktywna"), &S::Aktywna, &S::SetAktywna)
        .Property<bool>(QStringLiteral("Graniczna"), &S::Graniczna, &S::SetGraniczna)
        .Property<bool>(QStringLiteral("GranicznaPotwierdzona"), &S::GranicznaPotwierdzona, &S::SetGranicznaPotwierdzona)
        .Property<QString>(QStringLiteral("GrupaRuchu"), &S::GrupaRuchu, &S::SetGrupaRuchu)
        .Property<int64_t>(QStringLiteral("KrajId"), &S::KrajId, &S::SetKrajId)
        .Property<QString>(QStringLiteral("Nazwa"), &S::Nazwa, &S::SetNazwa)
        .Property<QString>(QStringLiteral("Numer"), &S::Numer, &S::SetNumer)
        .Property<int64_t>(QStringLiteral("ObliczeniaStacjaId"), &S::ObliczeniaStacjaId, &S::SetObliczeniaStacjaId)
        .Property<QString>(QStringLiteral("Strefa"), &S::Strefa, &S::SetStrefa);
    ClassRegistrar<TDIUMStacja>();
}
