/*
 * Serves the NHM goods and the active languages over the manager's prepared connection. Both
 * datasets are made on first use and kept, so later callers get the same objects back, with the
 * date and language an earlier caller set on the goods statement.
 */
#include "framework/HbRailDataNHM.h"

#include "platform/di/Container.h"

THbDataManagerNHM::~THbDataManagerNHM()
{
    FArticles.reset();
    FLanguages.reset();
}

IPtr<IHbDataLangTemporal> THbDataManagerNHM::Articles()
{
    TSqlConnection* c = ConnectionPrepare();
    if (!FArticles) {
        FArticles = IPtr<THbTemporalLangData>(new THbTemporalLangData);
        FArticles->SetSQL(QStringLiteral("select * from t_dane_nhm n where :data between n.nhm_data_od and "
                                         "n.nhm_data_do and n.nhm_jzk_id = :jezykId"));
        FArticles->SetDateTimeParamName(QStringLiteral("data"));
        FArticles->SetLanguageIdParamName(QStringLiteral("jezykId"));
    }
    // Set on each call, so a statement kept from before follows the connection prepared now.
    FArticles->SetConnection(c);
    return IPtr<IHbDataLangTemporal>(static_cast<IHbDataLangTemporal*>(FArticles.get()));
}

TDataSet* THbDataManagerNHM::Languages()
{
    TSqlConnection* c = ConnectionPrepare();
    if (!FLanguages) {
        FLanguages = std::make_unique<TSqlQuery>();
        FLanguages->SetSQL(QStringLiteral("select * from t_jezyki j where j.jzk_aktywny > 0"));
    }
    if (FLanguages->Connection() != c) {
        // Closed before it moves, so no open cursor stays on the old connection.
        FLanguages->Close();
        FLanguages->SetConnection(c);
    }
    return FLanguages.get();
}

void RegisterHbRailDataNHMTypes()
{
    GlobalContainer().RegisterType<IHbDataManagerNHM, THbDataManagerNHM>().AsSingleton();
}
