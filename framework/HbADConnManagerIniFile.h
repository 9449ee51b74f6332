#pragma once
// Turns a section of the profile's database-parameters file ("dbparams.ini")
// into a named connection definition. The file holds a password: nothing of
// it is ever logged.

#include "framework/HbADIntf.h"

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

// Container registration of the connection manager.
void RegisterHbADConnManagerIniFile();
