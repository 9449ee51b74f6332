/*
 * Puts a REST server together from services found in the program's container, and registers the
 * default services that the container hands out. Build drives the work: it takes the services
 * once, starts the logger, loads packages when a loader exists, and passes what it took to the
 * server creator. The model-name registry and the relay of loader output are registered as shared
 * objects, so a name or an output set through one reference is seen through the others.
 */
#include "editor/model/HbRESTServerFactory.h"

#include "framework/HbLoggedObject.h"
#include "platform/di/Container.h"

namespace {

class THbUserCredentialsPreparatorNoKey : public TInterfacedObject, public virtual IHbUserCredentialsPreparator {
public:
    HB_INTERFACED_OBJECT_METHODS
    QByteArray Prepare(const QString&, const QString&) override
    {
        // The text is fixed and both parameters are unnamed, so neither the user name nor the
        // password can reach the error or a log of it.
        throw Exception(QStringLiteral("Nie skonfigurowano klucza szyfrowania danych logowania użytkownika: "
                                       "dane logowania nie zostaną przygotowane."));
    }
};

}  // namespace

void THbRESTServerFactory::Take()
{
    // The lookups run on the first call and later calls reuse the fields. FTaken is set last, so a
    // lookup that throws leaves it false and the next Build starts over.
    if (FTaken)
        return;
    FServerCreator = ServiceLocator::GetService<IHbRESTServerCreator>();
    FDatabaseLayer = ServiceLocator::GetService<IHbRESTDatabaseLayerCreator>();
    FLoggerCreator = ServiceLocator::GetService<IHbRESTLoggerCreator>();
    FTransport = ServiceLocator::GetService<IHbRESTTransportLayer>();
    FConnection = ServiceLocator::TryGetService<IHbRESTDatabaseConnectionPropertiesCreator>();
    FModelItems = ServiceLocator::TryGetService<IHbRESTModelItems>();
    FPackages = ServiceLocator::TryGetService<IHbRESTPackagesLoader>();
    FServices = ServiceLocator::TryGetService<IHbRESTServerServices>();
    FTaken = true;
}

void THbRESTServerFactory::Build(IPtr<IHbRESTServer>& AServer)
{
    Take();
    // The logger is created before the first log object of this method, so the messages below come
    // after logging has been set up.
    if (FLoggerCreator)
        FLoggerCreator->CreateLogger();
    THbMethodLog log(this, "Build");
    // Take has already filled the service fields, so a service registered while packages load does
    // not change what CreateServer receives below.
    if (FPackages) {
        FPackages->LoadPackages();
        log.Log(sllInfo, QStringLiteral("Zakończono ładowanie pakietów."));
    } else {
        log.Log(sllWarning, QStringLiteral("Nie znaleziono interfejsu obsługującego ładowanie pakietów."));
    }
    if (!FModelItems)
        log.Log(sllWarning, QStringLiteral("Nie znaleziono interfejsu obsługującego rejestrację elementów modelu danych."));
    if (!FServices)
        log.Log(sllWarning, QStringLiteral("Nie znaleziono interfejsu obsługującego rejestrację usług serwera."));
    // AServer is assigned here and nowhere earlier, so an exception on the way leaves the caller's
    // pointer as it was.
    AServer = FServerCreator->CreateServer(FDatabaseLayer, FTransport, FConnection, FPackages, FServices, FModelItems);
    log.Log(sllInfo, QStringLiteral("Zakończono tworzenie obiektów obsługujących działanie serwera."));
}

void THbModelNames::Add(const QString& AName)
{
    // The lower-case form is the key, so "Klient" and "KLIENT" are one entry. The second Add
    // returns before the log line, which shows the name as first written.
    const QString name = AName.toLower();
    if (FNames.contains(name))
        return;
    FNames.insert(name);
    THbMethodLog log(this, "Add");
    log.Log(sllInfo, QStringLiteral("Dodano nazwę modelu: %"), {Variant(AName)});
}

bool THbModelNames::Contains(const QString& AName)
{
    // Once "klient" is stored, "KLIENT" is accepted and "towar" refused; after Clear both are
    // accepted again.
    return FNames.isEmpty() || FNames.contains(AName.toLower());
}

void THbPackageLoaderOutputHost::PackageLoad(const QString& APackageName)
{
    if (FOutput)
        FOutput->PackageLoad(APackageName);
}

void THbPackageLoaderOutputHost::PackageLoadResult(const QString& AResult)
{
    if (FOutput)
        FOutput->PackageLoadResult(AResult);
}

IPtr<IHbUserCredentialsPreparator> THbUserCredentialsPreparatorAESFactory::Produce()
{
    return IPtr<IHbUserCredentialsPreparator>(new THbUserCredentialsPreparatorNoKey);
}

void RegisterHbRESTServerServices()
{
    if (DesignMode)
        return;
    TContainer& c = GlobalContainer();
    c.RegisterType<IHbUserCredentialsPreparatorFactory, THbUserCredentialsPreparatorAESFactory>().Implements(
        HB_USER_CREDENTIALS_AES_PREPARATOR_FACTORY);
    c.RegisterType<IHbRESTServerServicePreparator, THbRESTServerServicePreparator>().Implements(
        IID_REST_SERVICE_PREPARATOR_STANDARD);
    c.RegisterType<IHbRESTServiceViewModel, THbRESTServiceViewModelStandard>().Implements(
        IID_REST_SERVER_VIEW_MODEL_STANDARD);
    c.RegisterType<IHbRESTServerFactory, THbRESTServerFactory>().AsTransient();
    c.RegisterType<IHbServerInstanceId, THbServerInstanceId>().AsSingleton();
    c.RegisterType<IHbModelRegisterNames, THbModelNames>().AsSingleton();
    // one relay answers for both interfaces
    c.RegisterType<IHbPackagesLoaderOutputHost, THbPackageLoaderOutputHost>().AsSingleton();
    // Asks the shared host for its second interface. Registering the class again for this
    // interface could give a second relay, and an output set on the host would not reach it.
    c.RegisterFactory<IHbPackagesLoaderOutput>([] {
        IPtr<IHbPackagesLoaderOutput> out;
        Supports<IHbPackagesLoaderOutput>(ServiceLocator::GetService<IHbPackagesLoaderOutputHost>(), &out);
        return out;
    });
}
