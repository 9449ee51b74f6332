// The REST server pieces: the factory's log and what it hands the server
// creator, the model-name set, the output relay, and the default
// registrations resolving (the credentials preparator refusing without a key).
#include "editor/model/HbRESTServerFactory.h"
#include "framework/HbLoggedObject.h"
#include "platform/di/Container.h"
#include <gtest/gtest.h>

namespace {

// Filled by the sink that LogCapture installs, one entry per message as level name, space, text,
// for example "warning Nie znaleziono ...". It is global because the sink lambda captures nothing.
QStringList gLog;

// Collects log messages for as long as it lives. The sink belongs to the log family, not to this
// object, and the destructor sets it to null instead of restoring an earlier one, so keep one
// capture alive at a time.
class LogCapture {
public:
    LogCapture()
    {
        gLog.clear();
        TSynLog::Family().SetSink([](TSynLogInfo level, const RawUTF8& text) {
            // Other levels are dropped, so the exact comparisons of gLog in the tests see info and
            // warning messages alone.
            if (level == sllInfo || level == sllWarning)
                gLog << SynLogLevelName(level) + u' ' + QString::fromUtf8(text);
        });
    }
    ~LogCapture() { TSynLog::Family().SetSink(nullptr); }
};

class TServer : public TInterfacedObject, public virtual IHbRESTServer {
public:
    HB_INTERFACED_OBJECT_METHODS
};

// One class stands in for five of the parts the factory looks up. RegisterPart makes a new object
// for every resolution, so what the parts were asked to do is gathered in the static Calls and not
// in an instance.
class TParts : public TInterfacedObject,
               public virtual IHbRESTServerCreator,
               public virtual IHbRESTDatabaseLayerCreator,
               public virtual IHbRESTLoggerCreator,
               public virtual IHbRESTTransportLayer,
               public virtual IHbRESTPackagesLoader {
public:
    HB_INTERFACED_OBJECT_METHODS
    void CreateLogger() override { Calls << QStringLiteral("logger"); }
    void LoadPackages() override { Calls << QStringLiteral("packages"); }
    IPtr<IHbRESTServer> CreateServer(const IPtr<IHbRESTDatabaseLayerCreator>& ADatabaseLayer,
                                     const IPtr<IHbRESTTransportLayer>& ATransport,
                                     const IPtr<IHbRESTDatabaseConnectionPropertiesCreator>& AConnection,
                                     const IPtr<IHbRESTPackagesLoader>& APackages,
                                     const IPtr<IHbRESTServerServices>& AServices,
                                     const IPtr<IHbRESTModelItems>& AModelItems) override
    {
        // Writes one digit per argument, in parameter order: 1 for a part that was handed over, 0
        // for null. "110100" therefore means database layer, transport and packages loader
        // present, with connection, services and model items absent.
        Calls << QStringLiteral("server %1%2%3%4%5%6")
                     .arg(ADatabaseLayer ? 1 : 0)
                     .arg(ATransport ? 1 : 0)
                     .arg(AConnection ? 1 : 0)
                     .arg(APackages ? 1 : 0)
                     .arg(AServices ? 1 : 0)
                     .arg(AModelItems ? 1 : 0);
        return IPtr<IHbRESTServer>(new TServer);
    }
    // Shared by all instances and never emptied by the class itself, so a test clears it before
    // each build it wants to examine.
    static inline QStringList Calls;
};

// Registers TParts under the single interface I. The other interfaces it implements stay unknown
// to the container, which lets a test choose exactly which parts the factory will find.
template <class I>
void RegisterPart(bool AAlso = true)
{
    if (AAlso)
        GlobalContainer().RegisterFactory<I>([] { return IPtr<I>(new TParts); });
}

class TOutput : public TInterfacedObject, public virtual IHbPackagesLoaderOutput {
public:
    HB_INTERFACED_OBJECT_METHODS
    void PackageLoad(const QString& A) override { Seen << QStringLiteral("load ") + A; }
    void PackageLoadResult(const QString& A) override { Seen << QStringLiteral("result ") + A; }
    // Kept per object, unlike TParts::Calls, because the test holds the output itself and can read
    // it directly.
    QStringList Seen;
};

}  // namespace

TEST(RestPieces, BuildingLogsWhatIsMissingAndStillAsksTheServerCreator)
{
    RegisterHbRESTServerServices();
    RegisterPart<IHbRESTServerCreator>();
    RegisterPart<IHbRESTDatabaseLayerCreator>();
    RegisterPart<IHbRESTLoggerCreator>();
    RegisterPart<IHbRESTTransportLayer>();
    // Installed after the registrations, so gLog holds what is logged from here on.
    LogCapture capture;
    TParts::Calls.clear();
    IPtr<IHbRESTServer> server;
    ServiceLocator::GetService<IHbRESTServerFactory>()->Build(server);
    EXPECT_TRUE(server);
    // The logger part is called before the server is created. Database layer and transport are the
    // only arguments registered so far, hence 110000; a packages loader left in the global
    // container by an earlier test would change this string and the first warning.
    EXPECT_EQ(TParts::Calls.join(u',').toStdString(), "logger,server 110000");
    EXPECT_EQ(gLog.join(u'|').toStdString(),
              "warning Nie znaleziono interfejsu obsługującego ładowanie pakietów.|"
              "warning Nie znaleziono interfejsu obsługującego rejestrację elementów modelu danych.|"
              "warning Nie znaleziono interfejsu obsługującego rejestrację usług serwera.|"
              "info Zakończono tworzenie obiektów obsługujących działanie serwera.");

    // with a packages loader: loaded, logged, handed on
    RegisterPart<IHbRESTPackagesLoader>();
    // The capture is still active and the earlier registrations still stand, so only the collected
    // results are reset before the second build.
    gLog.clear();
    TParts::Calls.clear();
    ServiceLocator::GetService<IHbRESTServerFactory>()->Build(server);
    // Packages must be loaded before the server creator runs, and the fourth digit shows that the
    // same build also hands the loader on.
    EXPECT_EQ(TParts::Calls.join(u',').toStdString(), "logger,packages,server 110100");
    ASSERT_FALSE(gLog.isEmpty());
    // Only the first entry is compared: the message about loaded packages has to come before
    // whatever else this build logs.
    EXPECT_EQ(gLog.first().toStdString(), "info Zakończono ładowanie pakietów.");
}

TEST(RestPieces, ModelNamesAreKeptInSmallLettersAndAnEmptySetHoldsEveryName)
{
    THbModelNames names;
    EXPECT_TRUE(names.Contains(QStringLiteral("Anything")));
    LogCapture capture;
    names.Add(QStringLiteral("wagony"));
    names.Add(QStringLiteral("WAGONY"));
    // Two adds that differ only in case leave exactly one log entry between them.
    EXPECT_EQ(gLog.size(), 1);
    EXPECT_TRUE(names.Contains(QStringLiteral("Wagony")));
    EXPECT_FALSE(names.Contains(QStringLiteral("Stacje")));
    // Clearing does not block every name: it brings back the empty state in which any name is
    // contained, so "Stacje", refused just above, is accepted again.
    names.Clear();
    EXPECT_TRUE(names.Contains(QStringLiteral("Stacje")));
}

TEST(RestPieces, TheOutputRelayPassesOnOnlyWithAnInnerOutput)
{
    RegisterHbRESTServerServices();
    IPtr<IHbPackagesLoaderOutputHost> host = ServiceLocator::GetService<IHbPackagesLoaderOutputHost>();
    IPtr<IHbPackagesLoaderOutput> relay = ServiceLocator::GetService<IHbPackagesLoaderOutput>();
    // Both pointers are brought to the concrete class and then to IInterface before comparing,
    // since two interfaces of one object may lie at different addresses. The relay works only if
    // setting the output on the host affects this very object.
    EXPECT_EQ(static_cast<IInterface*>(dynamic_cast<THbPackageLoaderOutputHost*>(host.get())),
              static_cast<IInterface*>(dynamic_cast<THbPackageLoaderOutputHost*>(relay.get())));
    // No inner output is set yet, so the call must be harmless and leave no trace; Seen below
    // starts with "load a.bpl".
    relay->PackageLoad(QStringLiteral("dropped"));
    IPtr<TOutput> inner(new TOutput);
    host->SetOutput(IPtr<IHbPackagesLoaderOutput>(inner.get()));
    relay->PackageLoad(QStringLiteral("a.bpl"));
    relay->PackageLoadResult(QStringLiteral("Ok"));
    EXPECT_EQ(inner->Seen, (QStringList{"load a.bpl", "result Ok"}));
    // The host is shared between lookups and can outlive this test, so the inner output is
    // detached again.
    host->SetOutput(nullptr);
}

TEST(RestPieces, DefaultRegistrationsResolveByInterfaceAndName)
{
    RegisterHbRESTServerServices();
    EXPECT_TRUE(ServiceLocator::GetService<IHbRESTServerServicePreparator>());
    EXPECT_TRUE(ServiceLocator::GetService<IHbRESTServerServicePreparator>(IID_REST_SERVICE_PREPARATOR_STANDARD));
    EXPECT_TRUE(ServiceLocator::GetService<IHbRESTServiceViewModel>(IID_REST_SERVER_VIEW_MODEL_STANDARD));
    // The name set is one shared object: two lookups give the same address.
    EXPECT_EQ(ServiceLocator::GetService<IHbModelRegisterNames>().get(), ServiceLocator::GetService<IHbModelRegisterNames>().get());
    IPtr<IHbRESTServerFactory> one = ServiceLocator::GetService<IHbRESTServerFactory>();
    IPtr<IHbRESTServerFactory> two = ServiceLocator::GetService<IHbRESTServerFactory>();
    // The server factory is made anew for each lookup. Both are held in variables, so the first
    // cannot be freed and its address reused by the second.
    EXPECT_NE(one.get(), two.get());
    EXPECT_EQ(ServiceLocator::GetService<IHbServerInstanceId>()->GetValue(), QString());
    IPtr<IHbUserCredentialsPreparatorFactory> f =
        ServiceLocator::GetService<IHbUserCredentialsPreparatorFactory>(HB_USER_CREDENTIALS_AES_PREPARATOR_FACTORY);
    ASSERT_TRUE(f);
    // No key has been configured here, so preparing credentials has to end in an exception rather
    // than return a result.
    EXPECT_THROW(f->Produce()->Prepare(QStringLiteral("user"), QStringLiteral("secret")), Exception);
}
