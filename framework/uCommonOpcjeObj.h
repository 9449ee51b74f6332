#pragma once
// The profile object: finds the profile name in "Carvantis.ini", derives the
// application profile, user profile and data folders from it, publishes them
// as the macros "%PROFIL%", "%APP_PROFILE%", "%USER_PROFILE%" and
// "%FOLDER_DANE%" and expands path macros for others. Everything is prepared
// on first need and kept for the run; folders are returned as file-system
// paths (a Windows '\' from the settings becomes '/').

#include "framework/HbFileUtils.h"
#include "framework/uCommonIntf.h"

inline const QString CarvantisIniName = QStringLiteral("Carvantis.ini");

class TCommonParametryPliki : public TInterfacedObject, public virtual ICommonParametryPliki {
    HB_CLASS(TCommonParametryPliki, TInterfacedObject)
public:
    TCommonParametryPliki() = default;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    QString GetFolderDane() override;
    QString GetFolderProfilAplikacji() override;
    QString GetFolderProfilUzytkownika() override;
    QString GetPlikNazwaDbParamsIni() override;
    QString GetProfilOpis() override;
    QString Rozwin(const QString& value) override { return DoRozwin(value); }

    // The profile name: key "Profil" of section "Main" of the user's, the
    // common and the program folder's "Carvantis.ini", the first non-empty;
    // raises "Błąd odczytu nazwy profilu z konfiguracji programu." when none.
    virtual QString GetProfilNazwa();
    virtual QString DoRozwin(const QString& value);

protected:
    void PrepareResolver();
    void PrepareProfil();
    void PrepareFolderProfilAplikacji();
    void PrepareFolderProfilUzytkownika();
    void PrepareFolderDane();
    void PrepareAll();
    // A macro-expanded file name as the file system knows it (a file named
    // in another case is found too).
    QString ExpandFile(const QString& name);
    IHbMacroResolver* Resolver() const { return FResolver.get(); }

private:
    IPtr<IHbMacroResolver> FResolver;
    bool FProfilPreparowany = false;
    QString FFolderAppProfile;
    QString FFolderDane;
    QString FFolderUserProfile;
};
