#pragma once
// The client of the rail-data service (countries and DIUM stations): either
// a local SQLite file opened in the process (tables and indexes created when
// missing) or the service's read-only JSON interface over HTTP
// (docs/formats/rail-data-service.md). Which one, and where, comes from
// section "DIUM" of the profile's dbparams.ini.
//
// Where clauses are the message layer's (fields and "?" values with inline
// parameters): terms "Field op value" joined by "and"; fields must be
// columns of the table and values are always bound, never pasted.
//
// Ownership: clients are reference counted; a client owns its model and its
// REST client (made on first GetClient). The program holds one client, as
// a container singleton.

#include "framework/HbmORMotIntf.h"
#include "framework/MsgHttp.h"
#include "framework/uCommonIntf.h"
#include <memory>

struct IHbRESTInternalClientFactory : virtual IInterface {
    HB_INTERFACE_NAMED(IHbRESTInternalClientFactory)
    virtual IPtr<IHbRESTInternalClient> Produce() = 0;
};

// The system's texts.
inline const QString SRWDServiceError =
    QStringLiteral("Podczas połączenia z usługą RWD wystąpił błąd: %d komunikat:\r\r%s");
inline const QString SRWDNoDatabase = QStringLiteral(
    "W pliku dbparams.ini nie wskazano bazy danych usługi RWD (sekcja DIUM, klucz Database).");

// The default port of the HTTP service.
inline const QString RWDDefaultPort = QStringLiteral("911");

class TRWDClient : public TInterfacedObject, public virtual IHbRESTInternalClient {
    HB_CLASS(TRWDClient, TInterfacedObject)
public:
    TRWDClient();
    ~TRWDClient() override;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    // Made on first use; a failure leaves none, so the next call tries again.
    TSQLRestClientURI* GetClient() override;
    TSQLModel* GetModel() override { return FModel.get(); }

protected:
    virtual std::unique_ptr<TSQLRestClientURI> CreateClient() = 0;
    std::unique_ptr<TSQLModel> FModel;
    std::unique_ptr<TSQLRestClientURI> FClient;
};

class TRWDDataBaseClient : public TRWDClient {
    HB_CLASS(TRWDDataBaseClient, TRWDClient)
public:
    explicit TRWDDataBaseClient(const QString& AFileName) : FFileName(AFileName) {}
    const QString& FileName() const { return FFileName; }

protected:
    // Raises HbException SRWDNoDatabase for an empty file name.
    std::unique_ptr<TSQLRestClientURI> CreateClient() override;

private:
    QString FFileName;
};

class TRWDHttpClient : public TRWDClient {
    HB_CLASS(TRWDHttpClient, TRWDClient)
public:
    TRWDHttpClient(const QString& AServerName, const QString& AServerPort)
        : FServerName(AServerName), FServerPort(AServerPort)
    {
    }
    const QString& ServerName() const { return FServerName; }
    const QString& ServerPort() const { return FServerPort; }

protected:
    std::unique_ptr<TSQLRestClientURI> CreateClient() override;

private:
    QString FServerName, FServerPort;
};

// Section "DIUM" of the database-parameters file.
struct TRWDClientSettings {
    QString Protocol, Server, Port = RWDDefaultPort, Database;
    // "local" (any case) or empty.
    bool Local() const;
};
// A missing file or section gives the defaults. A relative Database names
// a file beside the ini file.
TRWDClientSettings ReadRWDClientSettings(const QString& AIniFileName);

class TRWDClientForSpring {
public:
    // A client configured from the profile's dbparams.ini: the local
    // database client, or the HTTP client for any other protocol. The
    // program keeps it as its one client (the container's singleton).
    static IPtr<IHbRESTInternalClient> Instance(ICommonParametryPliki* AProfile);
};

// Produce answers the program's one client (resolved from the container).
class TRWDClientFactory : public TInterfacedObject, public virtual IHbRESTInternalClientFactory {
    HB_CLASS(TRWDClientFactory, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    IPtr<IHbRESTInternalClient> Produce() override;
};

// One term of a where clause.
struct TRWDCondition {
    QString Field;  // the column's own spelling
    QString Op;     // =, <>, <, <=, >, >=
    Variant Value;
};
// The columns of a table: "ID", then the published value properties.
QStringList RWDTableColumns(TSQLRecordClass table);
// Raises ESynException "Niepoprawny warunek zapytania usługi RWD: %s" on
// anything but terms over the table's columns.
QList<TRWDCondition> RWDParseWhere(TSQLRecordClass table, const RawUTF8& where);

// The service's error reworded (SRWDServiceError with its code and
// description) when `e` is the HTTP client's exception carrying the
// service's JSON error; nullptr when it passes on unchanged.
std::shared_ptr<Exception> RWDServiceErrorRewrite(const Exception& e);

// The temporal condition on the Unix-time fields, with its values bound:
// " and DateFromUT<=:(t): and DateToUT>=:(t):".
RawUTF8 RWDTemporalCondition(TDateTime ADate);

// The one client and its factory.
void RegisterCommonRWDTypes();
