#pragma once
// The pieces of a REST server assembled from services of the program's
// container: the assembling factory, the model-name registry, the server
// instance id and the relay of the package loader's output. The editor asks
// for no server; these only resolve and behave as below.
//
// Ownership: every piece is reference counted; the factory keeps the
// services it took from the container until it dies.

#include "framework/HbBoundObject.h"
#include <QSet>

struct IHbRESTServer : virtual IInterface {
    HB_INTERFACE_NAMED(IHbRESTServer)
};
struct IHbRESTLoggerCreator : virtual IInterface {
    HB_INTERFACE_NAMED(IHbRESTLoggerCreator)
    virtual void CreateLogger() = 0;
};
struct IHbRESTPackagesLoader : virtual IInterface {
    HB_INTERFACE_NAMED(IHbRESTPackagesLoader)
    virtual void LoadPackages() = 0;
};
struct IHbRESTModelItems : virtual IInterface {
    HB_INTERFACE_NAMED(IHbRESTModelItems)
};
struct IHbRESTServerServices : virtual IInterface {
    HB_INTERFACE_NAMED(IHbRESTServerServices)
};
struct IHbRESTTransportLayer : virtual IInterface {
    HB_INTERFACE_NAMED(IHbRESTTransportLayer)
};
struct IHbRESTDatabaseLayerCreator : virtual IInterface {
    HB_INTERFACE_NAMED(IHbRESTDatabaseLayerCreator)
};
struct IHbRESTDatabaseConnectionPropertiesCreator : virtual IInterface {
    HB_INTERFACE_NAMED(IHbRESTDatabaseConnectionPropertiesCreator)
};
struct IHbRESTServerCreator : virtual IInterface {
    HB_INTERFACE_NAMED(IHbRESTServerCreator)
    // Optional parts come empty when not registered.
    virtual IPtr<IHbRESTServer> CreateServer(const IPtr<IHbRESTDatabaseLayerCreator>& ADatabaseLayer,
                                             const IPtr<IHbRESTTransportLayer>& ATransport,
                                             const IPtr<IHbRESTDatabaseConnectionPropertiesCreator>& AConnection,
                                             const IPtr<IHbRESTPackagesLoader>& APackages,
                                             const IPtr<IHbRESTServerServices>& AServices,
                                             const IPtr<IHbRESTModelItems>& AModelItems) = 0;
};

struct IHbRESTServerFactory : virtual IInterface {
    HB_INTERFACE_NAMED(IHbRESTServerFactory)
    virtual void Build(IPtr<IHbRESTServer>& AServer) = 0;
};

struct IHbModelRegisterNames : virtual IInterface {
    HB_INTERFACE_NAMED(IHbModelRegisterNames)
    virtual void Add(const QString& AName) = 0;
    virtual void Clear() = 0;
    // True for any name while the set is empty (no restriction).
    virtual bool Contains(const QString& AName) = 0;
};

struct IHbServerInstanceId : virtual IInterface {
    HB_INTERFACE_NAMED(IHbServerInstanceId)
    virtual QString GetValue() = 0;
};

struct IHbPackagesLoaderOutput : virtual IInterface {
    HB_INTERFACE_NAMED(IHbPackagesLoaderOutput)
    virtual void PackageLoad(const QString& APackageName) = 0;
    virtual void PackageLoadResult(const QString& AResult) = 0;
};
struct IHbPackagesLoaderOutputHost : virtual IInterface {
    HB_INTERFACE_NAMED(IHbPackagesLoaderOutputHost)
    virtual IPtr<IHbPackagesLoaderOutput> GetOutput() = 0;
    virtual void SetOutput(const IPtr<IHbPackagesLoaderOutput>& AValue) = 0;
};

struct IHbUserCredentialsPreparator : virtual IInterface {
    HB_INTERFACE_NAMED(IHbUserCredentialsPreparator)
    virtual QByteArray Prepare(const QString& AUser, const QString& APassword) = 0;
};
struct IHbUserCredentialsPreparatorFactory : virtual IInterface {
    HB_INTERFACE_NAMED(IHbUserCredentialsPreparatorFactory)
    virtual IPtr<IHbUserCredentialsPreparator> Produce() = 0;
};
struct IHbRESTServerServicePreparator : virtual IInterface {
    HB_INTERFACE_NAMED(IHbRESTServerServicePreparator)
};
struct IHbRESTServiceViewModel : virtual IInterface {
    HB_INTERFACE_NAMED(IHbRESTServiceViewModel)
};

inline const QString HB_USER_CREDENTIALS_AES_PREPARATOR_FACTORY = QStringLiteral("HB_USER_CREDENTIALS_AES_PREPARATOR_FACTORY");
inline const QString IID_REST_SERVICE_PREPARATOR_STANDARD = QStringLiteral("IID_REST_SERVICE_PREPARATOR_STANDARD");
inline const QString IID_REST_SERVER_VIEW_MODEL_STANDARD = QStringLiteral("IID_REST_SERVER_VIEW_MODEL_STANDARD");

class THbRESTServerFactory : public TInterfacedObject, public virtual IHbRESTServerFactory {
    HB_CLASS(THbRESTServerFactory, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    // Logs the missing optional parts as warnings and still asks the
    // server creator (a required one, like the transport, database layer
    // and logger creators).
    void Build(IPtr<IHbRESTServer>& AServer) override;

private:
    void Take();
    bool FTaken = false;
    IPtr<IHbRESTServerCreator> FServerCreator;
    IPtr<IHbRESTDatabaseConnectionPropertiesCreator> FConnection;
    IPtr<IHbRESTDatabaseLayerCreator> FDatabaseLayer;
    IPtr<IHbRESTLoggerCreator> FLoggerCreator;
    IPtr<IHbRESTModelItems> FModelItems;
    IPtr<IHbRESTPackagesLoader> FPackages;
    IPtr<IHbRESTServerServices> FServices;
    IPtr<IHbRESTTransportLayer> FTransport;
};

class THbModelNames : public TInterfacedObject, public virtual IHbModelRegisterNames {
    HB_CLASS(THbModelNames, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    void Add(const QString& AName) override;
    void Clear() override { FNames.clear(); }
    bool Contains(const QString& AName) override;

private:
    QSet<QString> FNames;  // lower case
};

class THbServerInstanceId : public TInterfacedObject, public virtual IHbServerInstanceId {
    HB_CLASS(THbServerInstanceId, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit THbServerInstanceId(const QString& AValue = QString()) : FValue(AValue) {}
    QString GetValue() override { return FValue; }

private:
    QString FValue;
};

// Passes the loader's output on to the inner output when one is set.
class THbPackageLoaderOutputHost : public TInterfacedObject,
                                   public virtual IHbPackagesLoaderOutputHost,
                                   public virtual IHbPackagesLoaderOutput {
    HB_CLASS(THbPackageLoaderOutputHost, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    IPtr<IHbPackagesLoaderOutput> GetOutput() override { return FOutput; }
    void SetOutput(const IPtr<IHbPackagesLoaderOutput>& AValue) override { FOutput = AValue; }
    void PackageLoad(const QString& APackageName) override;
    void PackageLoadResult(const QString& AResult) override;

private:
    IPtr<IHbPackagesLoaderOutput> FOutput;
};

// The AES credentials preparator's factory. No key is configured in this
// program, so its preparator refuses every request with a clear error
// rather than sending credentials unprotected.
class THbUserCredentialsPreparatorAESFactory : public TInterfacedObject,
                                               public virtual IHbUserCredentialsPreparatorFactory {
    HB_CLASS(THbUserCredentialsPreparatorAESFactory, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    IPtr<IHbUserCredentialsPreparator> Produce() override;
};

class THbRESTServerServicePreparator : public TInterfacedObject, public virtual IHbRESTServerServicePreparator {
    HB_CLASS(THbRESTServerServicePreparator, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
};

class THbRESTServiceViewModelStandard : public TInterfacedObject, public virtual IHbRESTServiceViewModel {
    HB_CLASS(THbRESTServiceViewModelStandard, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
};

// The default registrations (nothing in design mode).
void RegisterHbRESTServerServices();
