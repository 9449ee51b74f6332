/*
 * Opens a connection from a named definition and binds dates and languages to statements that
 * share one query. The query is set up on first use; after that a setter stores its new value and
 * calls Requery, which binds through the virtual SetParams and refreshes an open query.
 */
#include "framework/HbRailDataCommon.h"

#include "framework/HbADIntf.h"

THbDataConnectionManager::THbDataConnectionManager() = default;

THbDataConnectionManager::~THbDataConnectionManager() = default;

TSqlConnection* THbDataConnectionManager::ConnectionPrepare()
{
    if (!FConnection)
        FConnection = std::make_unique<TSqlConnection>();
    // A new connection name takes effect only here, so it is ignored while the connection is open.
    // If Open raises, the next call reads the definition again.
    if (!FConnection->Connected()) {
        // the definition is copied into the one connection the queries point at
        std::unique_ptr<TSqlConnection> def(CreateDefinedConnection(FConnectionName));
        FConnection->DriverName = def->DriverName;
        FConnection->Database = def->Database;
        FConnection->UserName = def->UserName;
        FConnection->Password = def->Password;
        FConnection->Server = def->Server;
        FConnection->Port = def->Port;
        FConnection->CharacterSet = def->CharacterSet;
        FConnection->ConnectOptions = def->ConnectOptions;
        def->Password.fill(u'\0');
        FConnection->Open();
    }
    return FConnection.get();
}

// ---------------------------------------------------------------- dated statements

THbTemporalData::THbTemporalData() : FSQL(std::make_unique<TStringList>()) {}

THbTemporalData::~THbTemporalData() = default;

void THbTemporalData::SetConnection(TSqlConnection* AValue)
{
    if (AValue == FConnection)
        return;
    FConnection = AValue;
    if (FDataSet) {
        FDataSet->Close();
        FDataSet->SetConnection(nullptr);
    }
    // The next DataSet call then sets the text and connection again.
    FDataSetPrepared = false;
}

void THbTemporalData::SetParams(TSqlQuery* AQuery)
{
    if (FDateTimeParamName.isEmpty())
        return;
    // SQLite keeps dates as "yyyy-mm-dd" texts and compares texts: a whole
    // day is bound in that form, so a row valid until today is still valid.
    TSqlConnection* c = AQuery->Connection();
    // As text "2024-05-31" sorts before "2024-05-31 00:00:00", so binding the longer form would
    // drop a row valid until that day.
    if (c && c->QtDriver() == QLatin1String("QSQLITE") && TimeOf(FDateTime).Value == 0)
        AQuery->ParamByName(FDateTimeParamName).Value =
            Variant(DateTimeToQDateTime(FDateTime).date().toString(Qt::ISODate));
    else
        AQuery->ParamByName(FDateTimeParamName).SetAsDateTime(FDateTime);
}

TSqlQuery* THbTemporalData::Prepared()
{
    if (!FDataSetPrepared) {
        if (!FConnection)
            throw EAssertionFailed(QStringLiteral("Brak połączenia z bazą danych dla zapytania: %s"), {FSQL->Text()});
        if (!FDataSet)
            FDataSet = std::make_unique<TSqlQuery>();
        FDataSet->SetSQL(FSQL->Text());
        FDataSet->SetConnection(FConnection);
        FDataSetPrepared = true;
    }
    return FDataSet.get();
}

TDataSet* THbTemporalData::DataSet()
{
    // Binds the current values on each call but does not open the query.
    TSqlQuery* q = Prepared();
    SetParams(q);
    return q;
}

TDataSet* THbTemporalData::CreateDataSet(TComponent* AOwner)
{
    if (!FConnection)
        throw EAssertionFailed(QStringLiteral("Brak połączenia z bazą danych dla zapytania: %s"), {FSQL->Text()});
    // A separate query that Requery does not reach: later date changes leave it as it is.
    auto* q = new TSqlQuery(AOwner);
    q->SetSQL(FSQL->Text());
    q->SetConnection(FConnection);
    SetParams(q);
    return q;
}

void THbTemporalData::Requery()
{
    // The flag is tested first because FDataSet is null until the first preparation.
    if (!FDataSetPrepared || !FDataSet->Active())
        return;
    SetParams(FDataSet.get());
    FDataSet->Refresh();
}

void THbTemporalData::SetDateTime(TDateTime ADate)
{
    if (ADate == FDateTime)
        return;
    // Must be stored before Requery, which binds the field.
    FDateTime = ADate;
    Requery();
}

void THbTemporalLangData::SetParams(TSqlQuery* AQuery)
{
    THbTemporalData::SetParams(AQuery);
    if (!FLanguageIdParamName.isEmpty())
        AQuery->ParamByName(FLanguageIdParamName).Value = FLanguageId;
}

void THbTemporalLangData::SetLanguageId(const Variant& AValue)
{
    // Types are compared too, so 1 and "1" count as different even where variant equality would
    // convert them.
    if (AValue.VarType() == FLanguageId.VarType() && AValue == FLanguageId)
        return;
    FLanguageId = AValue;
    Requery();
}
