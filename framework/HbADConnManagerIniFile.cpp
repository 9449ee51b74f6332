/*
 * Turns the sections of a connection-parameters ini file into named connection definitions and
 * builds database connections from them. A prepare process calls the manager's Prepare, which
 * reads the section named like the database, adds credentials and stores the result in the one
 * THbConnectionDefs list; CreateDefinedConnection later looks the name up there. So the manager
 * has to be registered before a prepare process is resolved, and the process has to execute before
 * a connection by that name is created.
 */
#include "framework/HbADConnManagerIniFile.h"

#include "framework/HbClasses.h"
#include "framework/HbFileUtils.h"
#include "framework/uCommonOpcjeObj.h"
#include "framework/uCommonIntf.h"
#include "platform/db/FirebirdEmbedded.h"
#include "platform/di/Container.h"
#include "platform/os/KnownFolders.h"
#include "platform/rtl/IniFiles.h"
#include <QDir>
#include <QFileInfo>
#include <cstring>

// ---------------------------------------------------------------- definitions

QString THbConnectionDef::Value(const QString& key) const
{
    // The first line with the key wins, and only its first '=' divides, so "Key=a=b" gives "a=b".
    // The key is trimmed but the value is not.
    for (const QString& line : Params) {
        int eq = line.indexOf(u'=');
        if (eq >= 0 && line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return QString();
}

THbConnectionDefs& THbConnectionDefs::Instance()
{
    static THbConnectionDefs defs;
    return defs;
}

// The pointer leads into FDefs: do not keep it across Add, Remove or Clear.
const THbConnectionDef* THbConnectionDefs::Find(const QString& name) const
{
    for (const THbConnectionDef& d : FDefs)
        if (d.Name.toCaseFolded() == name.toCaseFolded())
            return &d;
    return nullptr;
}

bool THbConnectionDefs::Exists(const QString& name) const
{
    return Find(name) != nullptr;
}

// Does not look for an equal name; a second definition would stay hidden behind the first, which
// Find answers, so Prepare asks Exists beforehand.
void THbConnectionDefs::Add(const QString& name, const QStringList& params)
{
    THbConnectionDef d;
    d.Name = name;
    d.Params = params;
    d.DriverId = d.Value(QStringLiteral("DriverId"));
    FDefs.append(d);
}

void THbConnectionDefs::Modify(const QString& name, const QStringList& params)
{
    auto* d = const_cast<THbConnectionDef*>(Find(name));
    if (!d)
        throw EDatabaseError(QStringLiteral("Connection definition [%s] not found"), {name});
    // Merges line by line: a known key is replaced in place, a new one is appended, and a key that
    // params leaves out keeps its value. A line without '=' counts as a key as a whole.
    for (const QString& line : params) {
        int eq = line.indexOf(u'=');
        QString key = eq < 0 ? line : line.left(eq);
        bool replaced = false;
        for (QString& own : d->Params) {
            int oeq = own.indexOf(u'=');
            if ((oeq < 0 ? own : own.left(oeq)).trimmed().compare(key.trimmed(), Qt::CaseInsensitive) == 0) {
                own = line;
                replaced = true;
                break;
            }
        }
        if (!replaced)
            d->Params.append(line);
    }
    // DriverId is a copy of a parameter, so it has to be taken again after the merge.
    d->DriverId = d->Value(QStringLiteral("DriverId"));
}

void THbConnectionDefs::Remove(const QString& name)
{
    for (int i = 0; i < FDefs.size(); ++i)
        if (FDefs[i].Name.toCaseFolded() == name.toCaseFolded()) {
            FDefs.removeAt(i);
            return;
        }
}

void THbConnectionDefs::Clear()
{
    FDefs.clear();
}

// A parameter absent from the definition reads as empty text, which makes the port 0; the
// connection is returned unopened.
TSqlConnection* CreateDefinedConnection(const QString& name, TComponent* owner)
{
    const THbConnectionDef* d = THbConnectionDefs::Instance().Find(name);
    if (!d)
        throw EDatabaseError(QStringLiteral("Connection definition [%s] not found"), {name});
    auto* c = new TSqlConnection(owner);
    c->DriverName = d->DriverId;
    c->Database = NativePath(d->Value(QStringLiteral("Database")));
    c->UserName = d->Value(QStringLiteral("User_Name"));
    c->Password = d->Value(QStringLiteral("Password"));
    c->Server = d->Value(QStringLiteral("Server"));
    c->Port = d->Value(QStringLiteral("Port")).toInt();
    c->CharacterSet = d->Value(QStringLiteral("CharacterSet"));
    if (c->QtDriver() == QLatin1String("QIBASE") && c->Server.isEmpty()) {
        // embedded: the engine's environment first, the file made on first use
        try {
            FirebirdEmbedded::CreateDatabase(c->Database);
        } catch (...) {
            delete c;
            throw;
        }
        c->UserName = FirebirdEmbedded::UserName();
        if (c->CharacterSet.isEmpty())
            c->CharacterSet = QStringLiteral("UTF8");
    }
    return c;
}

// ---------------------------------------------------------------- manager

namespace {

bool IsRelativeFileName(const QString& AName)
{
    if (AName.isEmpty() || AName.startsWith(u'/') || AName.startsWith(u'\\'))
        return false;
    // a drive letter ("C:\\...") or a server's "host:path" is not ours to resolve
    return !AName.contains(u':');
}

// A local database named without a folder lies beside the parameters file, so
// a profile's file can name its own database wherever the profile is.
void ResolveLocalDatabase(TStringList& AList, const QString& AFolder)
{
    const int i = AList.IndexOfName(QStringLiteral("Database"));
    // With a server or TCPIP the name belongs to the other machine and stays as written. For a
    // local one, "lp.fdb" in a parameters file under /data/p becomes /data/p/lp.fdb.
    if (i < 0 || !AList.Values(QStringLiteral("Server")).isEmpty() ||
        AList.Values(QStringLiteral("Protocol")).compare(QStringLiteral("TCPIP"), Qt::CaseInsensitive) == 0)
        return;
    const QString name = AList.Values(QStringLiteral("Database")).trimmed();
    if (IsRelativeFileName(name))
        AList.SetValue(QStringLiteral("Database"), QDir(AFolder).absoluteFilePath(QDir::fromNativeSeparators(name)));
}

}  // namespace

// Makes the definition even when the file is missing, then from the credentials alone. Credentials
// passed in only fill gaps: a User_Name or Password line in the section takes precedence.
void THbADConnectionParamsFromIni::Prepare(const QString& name, const QString& userName, const QString& password)
{
    TStringList list;
    const QString file = FindFileCaseInsensitive(FSource);
    if (QFileInfo(file).isFile()) {
        TMemIniFile ini(file);
        ini.ReadSectionValues(name, list);
        ResolveLocalDatabase(list, QFileInfo(file).absolutePath());
    }
    if (!userName.isEmpty() && list.IndexOfName(QStringLiteral("User_Name")) < 0)
        list.Add(QStringLiteral("User_Name=") + userName);
    if (!password.isEmpty() && list.IndexOfName(QStringLiteral("Password")) < 0)
        list.Add(QStringLiteral("Password=") + password);
    THbConnectionDefs& defs = THbConnectionDefs::Instance();
    if (defs.Exists(name))
        defs.Modify(name, list.ToStringList());
    else
        defs.Add(name, list.ToStringList());
}

THbDbConnectionManagerPrepareProcess::THbDbConnectionManagerPrepareProcess(const IPtr<IHbDbConnectionManager>& AManager,
                                                                           const QString& ADatabase,
                                                                           const QString& AUserName,
                                                                           const QString& APassword)
    : FManager(AManager), FDatabase(ADatabase), FUserName(AUserName), FPassword(APassword)
{
    FPassword.detach(); // our own copy: wiping it touches nobody else's
}

// Covers a process that is dropped without Execute; after Execute the password is already empty.
// The length counts QChar units of 2 bytes, so 8 characters are 16 bytes. Unlike a plain memset,
// explicit_bzero is not optimised away.
THbDbConnectionManagerPrepareProcess::~THbDbConnectionManagerPrepareProcess()
{
    if (!FPassword.isEmpty())
        explicit_bzero(FPassword.data(), size_t(FPassword.size()) * sizeof(QChar));
}

// The guard's destructor wipes the password on return and on an exception alike, so the process
// can pass it on once; a second Execute would hand over an empty one.
void THbDbConnectionManagerPrepareProcess::Execute()
{
    struct TWipe {
        QString& s;
        ~TWipe()
        {
            if (!s.isEmpty()) {
                s.detach();
                explicit_bzero(s.data(), size_t(s.size()) * sizeof(QChar));
                s.clear();
            }
        }
    } wipe{FPassword};
    FManager->Prepare(FDatabase, FUserName, FPassword);
}

void RegisterDbConnectionManagerPrepareProcess(const QString& AServiceName, const QString& ADatabase,
                                               const QString& AUserName, const QString& APassword)
{
    // The manager is resolved when the process is asked for, not here, so it may be registered
    // after this call.
    GlobalContainer().RegisterFactory<IHbAsceticProcess>(
        [ADatabase, AUserName, APassword] {
            return IPtr<IHbAsceticProcess>(new THbDbConnectionManagerPrepareProcess(
                GlobalContainer().Resolve<IHbDbConnectionManager>(), ADatabase, AUserName, APassword));
        },
        AServiceName);
}

// Reads the file anew at each call and answers an empty account when it is missing, which leaves
// Prepare with no credentials to add to the section.
THbDbAccount HbDbInstallationAccount()
{
    THbFileNameMacroResolver resolver;
    resolver._AddRef();  // on the stack: no reference may free it
    const QString file = FindFileCaseInsensitive(
        NativePath(resolver.ExpandNameValue(QStringLiteral("%COMMON_APPDATA%\\Velmora\\Carvantis\\") + CarvantisIniName)));
    THbDbAccount account;
    if (!QFileInfo(file).isFile())
        return account;
    TMemIniFile ini(file);
    account.UserName = ini.ReadString(QStringLiteral("BazaDanych"), QStringLiteral("User_Name"), QString());
    account.Password = ini.ReadString(QStringLiteral("BazaDanych"), QStringLiteral("Password"), QString());
    return account;
}

void RegisterDbConnectionManagerPrepareProcess(const QString& AServiceName, const QString& ADatabase,
                                               THbDbAccountSource AAccount)
{
    GlobalContainer().RegisterFactory<IHbAsceticProcess>(
        [ADatabase, AAccount] {
            // The source is asked each time the factory runs, so the account need not be known at
            // registration; a null source gives an empty account.
            THbDbAccount account = AAccount ? AAccount() : THbDbAccount{};
            IPtr<IHbAsceticProcess> process(new THbDbConnectionManagerPrepareProcess(
                GlobalContainer().Resolve<IHbDbConnectionManager>(), ADatabase, account.UserName, account.Password));
            // the process holds its own copy now
            if (!account.Password.isEmpty()) {
                // The source may still share this text, so it is detached before the zeros go in.
                account.Password.detach();
                explicit_bzero(account.Password.data(), size_t(account.Password.size()) * sizeof(QChar));
            }
            return process;
        },
        AServiceName);
}

void RegisterDbConnectionManagerPrepareProcesses(THbDbAccountSource AAccount)
{
    // The second argument is at once the ini section to read and the name of the definition made
    // from it.
    RegisterDbConnectionManagerPrepareProcess(QStringLiteral("DB_CONNECTION_MANAGER_PREPARE_WOT"), QStringLiteral("WOT"),
                                              AAccount);
    RegisterDbConnectionManagerPrepareProcess(QStringLiteral("DB_CONNECTION_MANAGER_PREPARE_NHM"), QStringLiteral("NHM"),
                                              AAccount);
    RegisterDbConnectionManagerPrepareProcess(HbDbConnectionManagerPrepareWnp, QStringLiteral("StacjeWNP"), AAccount);
    RegisterDbConnectionManagerPrepareProcess(HbDbConnectionManagerPrepareRv, QStringLiteral("LP"), AAccount);
}

void RegisterHbADConnManagerIniFile()
{
    if (DesignMode)
        return;
    // the profile's connection-parameters file; without a profile there is
    // none to read and the definitions stay empty
    auto make = [] {
        // Managers made by separate calls still fill the same definitions, because Prepare writes
        // to THbConnectionDefs::Instance().
        IPtr<THbADConnectionParamsFromIni> manager(new THbADConnectionParamsFromIni);
        if (IPtr<ICommonParametryPliki> profile = ServiceLocator::TryGetService<ICommonParametryPliki>()) {
            try {
                manager->SetSource(profile->GetPlikNazwaDbParamsIni());
            } catch (const Exception&) {
                manager->SetSource(QString());
            }
        }
        return IPtr<IHbDbConnectionManager>(manager.get());
    };
    // Registered without a name, which is how the prepare processes resolve it, and once more
    // under the service id for lookups by name.
    GlobalContainer().RegisterFactory<IHbDbConnectionManager>(make);
    GlobalContainer().RegisterFactory<IHbDbConnectionManager>(make, HbDbConnectionManagerServiceId);
}
