#pragma once
// The NHM goods database: the goods valid on a date in one language, and
// the active languages.
//
// Ownership: the manager (a container singleton) owns its connection, the
// goods statement and the languages query.

#include "framework/HbRailDataCommon.h"

inline const QString HbDbConnectionManagerPrepareNhm = QStringLiteral("DB_CONNECTION_MANAGER_PREPARE_NHM");

class THbDataManagerNHM : public THbDataConnectionManager, public virtual IHbDataManagerNHM {
    HB_CLASS(THbDataManagerNHM, THbDataConnectionManager)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    ~THbDataManagerNHM() override;

    QString GetConnectionName() override { return THbDataConnectionManager::GetConnectionName(); }
    void SetConnectionName(const QString& AValue) override { THbDataConnectionManager::SetConnectionName(AValue); }
    // Made without a date or a language: its users set both.
    IPtr<IHbDataLangTemporal> Articles() override;
    TDataSet* Languages() override;

private:
    IPtr<THbTemporalLangData> FArticles;
    std::unique_ptr<TSqlQuery> FLanguages;
};

void RegisterHbRailDataNHMTypes();
