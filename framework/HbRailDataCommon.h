#pragma once
// The reading side of the rail reference databases: a manager owning one
// connection opened by a named connection definition, and dated statements
// (optionally with a language) whose shared query is re-read when the date
// or the language changes.
//
// Ownership: a manager owns its connection; a dated statement owns its
// shared query but not the connection it is given, which must outlive it
// (the manager that made it holds both).

#include "framework/HbRailDataExceptions.h"
#include "framework/HbRailIntf.h"
#include "platform/db/SqlQuery.h"
#include "platform/rtl/StringList.h"

#include <memory>

class THbDataConnectionManager : public TInterfacedObject {
    HB_CLASS(THbDataConnectionManager, TInterfacedObject)
public:
    THbDataConnectionManager();
    ~THbDataConnectionManager() override;
    QString GetConnectionName() const { return FConnectionName; }
    void SetConnectionName(const QString& AValue) { FConnectionName = AValue; }
    // The connection, made when missing; when it is not connected it takes
    // the definition named by the connection name and is opened. Errors of
    // the data-access layer pass on.
    TSqlConnection* ConnectionPrepare();
    TSqlConnection* Connection() const { return FConnection.get(); }

private:
    std::unique_ptr<TSqlConnection> FConnection;
    QString FConnectionName;
};

class THbTemporalData : public TInterfacedObject, public virtual IHbDataTemporalTemplate {
    HB_CLASS(THbTemporalData, TInterfacedObject)
public:
    THbTemporalData();
    ~THbTemporalData() override;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    QString SQL() const { return FSQL->Text(); }
    void SetSQL(const QString& AValue) { FSQL->SetText(AValue); }
    TSqlConnection* Connection() const { return FConnection; }
    // A different connection closes the shared query and unprepares it.
    void SetConnection(TSqlConnection* AValue);
    QString DateTimeParamName() const { return FDateTimeParamName; }
    void SetDateTimeParamName(const QString& AValue) { FDateTimeParamName = AValue; }

    TDataSet* CreateDataSet(TComponent* AOwner) override;
    // Raises EAssertionFailed without a connection.
    TDataSet* DataSet() override;
    TDateTime GetDateTime() override { return FDateTime; }
    // A new date re-reads an open shared query.
    void SetDateTime(TDateTime ADate) override;

protected:
    virtual void SetParams(TSqlQuery* AQuery);
    // Sets the parameters again and re-reads the shared query when it is open.
    void Requery();

private:
    TSqlQuery* Prepared();
    std::unique_ptr<TStringList> FSQL;
    TSqlConnection* FConnection = nullptr;
    TDateTime FDateTime;
    QString FDateTimeParamName;
    std::unique_ptr<TSqlQuery> FDataSet;
    bool FDataSetPrepared = false;
};

class THbTemporalLangData : public THbTemporalData, public virtual IHbDataLangTemporal {
    HB_CLASS(THbTemporalLangData, THbTemporalData)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return THbTemporalData::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return THbTemporalData::_AddRef(); }
    int32_t _Release() override { return THbTemporalData::_Release(); }
    TDataSet* CreateDataSet(TComponent* AOwner) override { return THbTemporalData::CreateDataSet(AOwner); }
    TDataSet* DataSet() override { return THbTemporalData::DataSet(); }
    TDateTime GetDateTime() override { return THbTemporalData::GetDateTime(); }
    void SetDateTime(TDateTime ADate) override { THbTemporalData::SetDateTime(ADate); }

    QString LanguageIdParamName() const { return FLanguageIdParamName; }
    void SetLanguageIdParamName(const QString& AValue) { FLanguageIdParamName = AValue; }
    Variant GetLanguageId() override { return FLanguageId; }
    // A new language re-reads an open shared query.
    void SetLanguageId(const Variant& AValue) override;

protected:
    void SetParams(TSqlQuery* AQuery) override;

private:
    Variant FLanguageId;
    QString FLanguageIdParamName;
};
