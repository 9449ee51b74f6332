#pragma once
// The profile's folders as the print program's profile service gives them,
// all in one test folder (the dictionary store and the connection
// parameters live there).

#include "framework/uCommonIntf.h"

class TProfileFolders : public TInterfacedObject, public virtual ICommonParametryPliki {
public:
    explicit TProfileFolders(const QString& folder) : FFolder(folder) {}
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    QString GetFolderDane() override { return FFolder; }
    QString GetFolderProfilAplikacji() override { return FFolder; }
    QString GetFolderProfilUzytkownika() override { return FFolder; }
    QString GetPlikNazwaDbParamsIni() override { return FFolder + QStringLiteral("/dbparams.ini"); }
    QString GetProfilOpis() override { return QString(); }
    QString Rozwin(const QString& value) override { return value; }

private:
    QString FFolder;
};
