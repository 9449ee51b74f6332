#pragma once
// Turns a section of the profile's database-parameters file ("dbparams.ini")
// into a named connection definition. The file holds a password: nothing of
// it is ever logged.

#include "framework/HbADIntf.h"
#include "framework/HbProcesses.h"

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
// the database with the login of the installation's settings (empty: the
// connection-parameters file holds it).
void RegisterDbConnectionManagerPrepareProcess(const QString& AServiceName, const QString& ADatabase,
                                               const QString& AUserName, const QString& APassword);
