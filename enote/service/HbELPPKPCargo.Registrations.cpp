/*
 * Fills the global container with the services around the carrier dictionaries: stores, refresh
 * group, update processes, finders, note correctors and rail reference data. Most registrations
 * are factories whose lambdas resolve their own dependencies when they run, so a service may be
 * registered before the ones it needs. Finders read through IELPDictionariesData and updates write
 * through IELPDictionariesDataUpdate, both served by the same store class. The refresh group links
 * the two sides: finders add themselves to it, and the update command receives it.
 */
#include "enote/service/HbELPPKPCargo.Registrations.h"

#include "enote/service/HbELPPKPCargo.Db.Dictionaries.Update.h"
#include "enote/service/HbELPPKPCargo.Factories.h"
#include "enote/service/uCommonRWD.h"
#include "enote/service/uDocument.Dictionaries.h"
#include "enote/service/uELP.Dictionaries.h"
#include "enote/service/uELPCommonVM.Finders.h"
#include "enote/service/uELPDictionaries.Update.h"
#include "framework/HbADConnManagerIniFile.h"
#include "framework/HbRailDataNHM.h"
#include "framework/HbRailDataWOT.h"
#include "enote/service/HbELPPKPCargo.Api.h"
#include "platform/di/Container.h"

namespace {

// Shorthand for resolving from the global container; the factories below call it when they run,
// not while the registrations are being made.
template <class I>
IPtr<I> Service(const QString& name = QString())
{
    return GlobalContainer().Resolve<I>(name);
}

IPtr<IELPDictionariesData> Data()
{
    return Service<IELPDictionariesData>();
}

// A general-item finder over one dictionary, silent, as the editors use it.
template <class I>
void RegisterGeneralFinder(TContainer& c, const QString& name, TELPDictionaryGeneral kind)
{
    // The name tells apart several finders registered under one interface. The kind is captured by
    // value because the lambda outlives this call. Silent mode (true) means that a failed load
    // gives an empty dictionary, so a look-up answers "not found" instead of throwing.
    c.RegisterFactory<I>([kind] { return IPtr<I>(new THbELPDictionaryGeneralItemNameByCode(Data(), true, kind)); },
                         name);
}

// The driver (from the program's connection settings) and the command.
void ELPDictionariesUpdatePrepare()
{
    TContainer& c = GlobalContainer();
    c.RegisterFactory<IELPDictionariesUpdateProcess>([] {
        // Passed on as a function, so this factory opens no connection itself. The connection
        // options are resolved anew at each call of connect, not once at registration.
        auto connect = [] {
            IPtr<IELPSystemConnectionOptions> o =
                GlobalContainer().Resolve<IELPSystemConnectionOptionsFactory>()->Produce();
            TELPB2BConnectionFactory factory(o->ExtraCAFile());
            IPtr<IELPB2BConnection> conn =
                factory.Produce(o->ServerAddress(), o->UserName(), o->UserPassword(), o->UserDomain(), o->TimeOut(),
                                o->ProxyHost(), o->ProxyPort(), o->ProxyUserName(), o->ProxyPassword());
            // An empty token after Produce is taken as a failed login. It is raised here with the
            // text of the last call, so that the update process does not receive an unauthorised
            // connection.
            if (conn->CurrentToken().isEmpty())
                throw HbException(SELPDictionariesLoginError, {Variant(conn->LastCallResult().ErrorMessage())});
            // The represented organisation is set only after the login has succeeded, before the
            // connection is handed over.
            conn->SetBehalfOf(o->BehalfOfCountryCode(), o->BehalfOfRegon(), o->BehalfOfOrganizationalUnit());
            return conn;
        };
        return IPtr<IELPDictionariesUpdateProcess>(new TELPDictionariesUpdateProcess(
            connect, GlobalContainer().Resolve<IELPDictionariesDataUpdate>(),
            GlobalContainer().Resolve<IELPDictionaryUpdateProcesses>()));
    });
    c.RegisterFactory<IHbProcess>(
        [] {
            // The update process is passed as a resolver, so that it is built when the command
            // asks for it. The refresh group is fetched with TryResolve because the command can be
            // built without one.
            return IPtr<IHbProcess>(new TELPDictionariesUpdateActionProcess(
                [] { return GlobalContainer().Resolve<IELPDictionariesUpdateProcess>(); },
                GlobalContainer().TryResolve<IELPDictionariesDataRefreshProcess>()));
        },
        SELPDictionariesUpdateProcessId);
}

} // namespace

void RegisterHbELPPKPCargoTypes()
{
    TContainer& c = GlobalContainer();
    c.RegisterType<IELPDictionariesIDs, TELPDictionariesIDs>();
    // one store class for both sides, over the profile's folder
    auto store = [] {
        return new TQDELPDictionariesData(Service<ICommonParametryPliki>(), Service<IELPDictionariesIDs>());
    };
    // Both factories copy store, since the local variable is gone by the time they run. Each call
    // creates a separate store object, so the reading and writing sides share the dictionary
    // files, not an object.
    c.RegisterFactory<IELPDictionariesData>([store] { return IPtr<IELPDictionariesData>(store()); });
    c.RegisterFactory<IELPDictionariesDataUpdate>([store] { return IPtr<IELPDictionariesDataUpdate>(store()); });
    // This must be a singleton. Finders add their refresh processes to the group they resolve, and
    // the update command gets the group by its own resolve; with a new group each time, an update
    // would refresh nothing and cached dictionaries would stay old.
    c.RegisterFactory<IELPDictionariesDataRefreshProcess>([] {
         return IPtr<IELPDictionariesDataRefreshProcess>(new THbELPDictionariesDataRefreshProcessGroup);
     }).AsSingleton();
    c.RegisterFactory<IELPDictionaryUpdateProcesses>([] {
        return IPtr<IELPDictionaryUpdateProcesses>(
            new TELPDictionaryUpdateProcesses(Service<IELPDictionariesDataUpdate>()));
    });
    ELPDictionariesUpdatePrepare();

    // finders and utilities
    RegisterGeneralFinder<IHbELPFinderNameByCode>(c, QStringLiteral("IID_ELP_FINDER_COUNTRY_NAME"), dgCountries);
    // The three general-item finders share an interface and differ by name and dictionary, so they
    // have to be resolved by name.
    RegisterGeneralFinder<IHbELPFinderGeneralItemByCode>(c, QStringLiteral("IID_ELP_FINDER_TECHNICAL_PROTECTION_DATA"),
                                                         dgTechnicalProtections);
    RegisterGeneralFinder<IHbELPFinderGeneralItemByCode>(c, QStringLiteral("IID_ELP_FINDER_PACKAGES_DATA"), dgPackages);
    RegisterGeneralFinder<IHbELPFinderGeneralItemByCode>(c, QStringLiteral("IID_ELP_FINDER_UTI_KIND"), dgUTIKinds);
    // Silent mode is left at its default of false here: unlike the general finders above, this one
    // passes a load error on to the caller.
    c.RegisterFactory<IHbELPFinderUTICodeLengthItemByCode>(
        [] { return IPtr<IHbELPFinderUTICodeLengthItemByCode>(new THbELPDictionaryFinderUTILengthCode(Data())); });
    c.RegisterFactory<IHbELPCountryCodeTextPreparator>(
        [] { return IPtr<IHbELPCountryCodeTextPreparator>(new THbELPCountryCodeTextPreparator(Data(), true)); });
    // As a singleton it loads the length codes once for all users and reloads them after a
    // refresh.
    c.RegisterFactory<IHbELPUTICodesUtils>([] {
         return IPtr<IHbELPUTICodesUtils>(new THbELPUTICodesUtils(Data(), true));
     }).AsSingleton();
    c.RegisterFactory<ISidingDataFinder>([] {
         return IPtr<ISidingDataFinder>(new TSidingDataFinder(Data()));
     }).AsSingleton();
    c.RegisterFactory<IRIDDataFinder>([] { return IPtr<IRIDDataFinder>(new TRIDDataFinder(Data(), true)); });
    c.RegisterFactory<IFrighterDataFinder>([] { return IPtr<IFrighterDataFinder>(new TFrighterDataFinder(Data())); });

    TELPPKPCargoFactoriesPreparator::Prepare();

    // rail reference data: the definitions "WOT" and "NHM" from the
    // profile's connection parameters, the managers, the name finders
    if (!c.HasServiceId(HbDbConnectionManagerPrepareWot))
        RegisterDbConnectionManagerPrepareProcess(HbDbConnectionManagerPrepareWot, QStringLiteral("WOT"), QString(),
                                                  QString());
    // A preparation process already registered under this id is kept. The same test guards the WOT
    // definition, so the program can supply its own beforehand.
    if (!c.HasServiceId(HbDbConnectionManagerPrepareNhm))
        RegisterDbConnectionManagerPrepareProcess(HbDbConnectionManagerPrepareNhm, QStringLiteral("NHM"), QString(),
                                                  QString());
    if (!c.HasService<IHbDataManagerWOT>())
        RegisterHbRailDataWOTTypes();
    // Skipped when a manager is already present, so that existing registrations are not replaced.
    if (!c.HasService<IHbDataManagerNHM>())
        RegisterHbRailDataNHMTypes();
    // the rail-data service of the DIUM stations: one client per program
    RegisterCommonRWDTypes();
    RegisterDocumentNameFinders();
}
