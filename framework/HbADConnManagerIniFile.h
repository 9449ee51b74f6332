#pragma once
// Turns a section of the profile's database-parameters file ("dbparams.ini")
// into a named connection definition. The file holds a password: nothing of
// it is ever logged.

#include "framework/HbADIntf.h"
#include "framework/HbProcesses.h"

#include <functional>

class THbADConnectionParamsFromIni : public TInterfacedObject, public virtual IHbDbConnectionManager {
    HB_CLASS(THbADConnectionParamsFromIni, TInterfacedObject)
public:
    THbADConnectionParamsFromIni() = default;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    QString GetSource() override { return FSource; }
    void SetSource(const QString& value) override { FSource = value; }
    // Section `name` of Source (a missing file or section gives no keys);
    // "User_Name"/"Password" from the arguments only where the file has none.
    // Adds the definition `name`, or modifies it when it exists.
    void Prepare(const QString& name, const QString& userName, const QString& password) override;

private:
    QString FSource = QStringLiteral("DbParams.ini");
};

// Prepares one connection definition through the manager: the database and
// its login are fixed where the process is registered (installation
// settings; none is built in). The process wipes its copy of the password
// after each run, so it prepares with the password once.
class THbDbConnectionManagerPrepareProcess : public TInterfacedObject, public virtual IHbAsceticProcess {
    HB_CLASS(THbDbConnectionManagerPrepareProcess, TInterfacedObject)
public:
    THbDbConnectionManagerPrepareProcess(const IPtr<IHbDbConnectionManager>& AManager, const QString& ADatabase,
                                         const QString& AUserName, const QString& APassword);
    ~THbDbConnectionManagerPrepareProcess() override;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    void Execute() override;
    // Whether the process still holds a password (until it has run).
    bool HoldsPassword() const { return !FPassword.isEmpty(); }

private:
    IPtr<IHbDbConnectionManager> FManager;
    QString FDatabase;
    QString FUserName;
    QString FPassword;
};

// The process that prepares the editor's and the print program's database.
inline const QString HbDbConnectionManagerPrepareRv = QStringLiteral("DB_CONNECTION_MANAGER_PREPARE_RV");

// The connection manager's own service name, beside its default registration.
inline const QString HbDbConnectionManagerServiceId = QStringLiteral("IID_RV_DB_CONNECTION_MANAGER");

// Container registration of the connection manager over the profile's
// connection-parameters file (ICommonParametryPliki), by default and by name.
void RegisterHbADConnManagerIniFile();
// Registers THbDbConnectionManagerPrepareProcess under the service name for
// the database with the login given (empty: the connection-parameters file
// holds it). The registration keeps the login for the program's life: a
// program's own account comes from an account source instead.
void RegisterDbConnectionManagerPrepareProcess(const QString& AServiceName, const QString& ADatabase,
                                               const QString& AUserName, const QString& APassword);

// The program's own database account.
struct THbDbAccount {
    QString UserName;
    QString Password;
};
using THbDbAccountSource = std::function<THbDbAccount()>;

// The account of the installation's settings: section "[BazaDanych]" of
// "%COMMON_APPDATA%\Velmora\Carvantis\Carvantis.ini", keys "User_Name" and
// "Password"; empty (the connection-parameters file holds the login) when
// the file or the keys are missing. Nothing of it is built in or logged.
THbDbAccount HbDbInstallationAccount();

// The same registration with the account read from the source each time a
// process is made: no password stays in the registration, and each process
// wipes its own after its run.
void RegisterDbConnectionManagerPrepareProcess(const QString& AServiceName, const QString& ADatabase,
                                               THbDbAccountSource AAccount);

// The preparation processes of the program's four databases ("WOT", "NHM",
// "StacjeWNP" and the documents' "LP") under their service names, with the
// installation's account.
inline const QString HbDbConnectionManagerPrepareWnp = QStringLiteral("DB_CONNECTION_MANAGER_PREPARE_WNP");
void RegisterDbConnectionManagerPrepareProcesses(THbDbAccountSource AAccount = HbDbInstallationAccount);
