#pragma once
// The editor's option objects and profile files: the keyboard-language
// options, the folder options, the program-files service that names every
// file of the profile (the parameters file "rv.dsk" among them) and the
// session folder of one run.
//
// Folders and file names come back as file-system paths: a stored "\" path
// becomes a "/" path here, and a name in another letter case is found.
//
// Ownership: the option objects belong to the options repository (the folder
// options are not reference counted); the services are held by the
// container for the program's life. The path-macro resolver of the folder
// options is theirs.

#include "editor/model/uRvAppIntf.h"
#include "framework/HbClasses.h"
#include "framework/HbFileUtils.h"
#include "framework/uCommonOpcjeObj.h"
#include "textui/KeyMapping.h"
#include <QStringList>

class TRvOpcjeJezyki : public THbInterfacedPersistent, public virtual IRvAppParametryJezyki {
    HB_CLASS(TRvOpcjeJezyki, THbInterfacedPersistent)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return THbInterfacedPersistent::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return THbInterfacedPersistent::_AddRef(); }
    int32_t _Release() override { return THbInterfacedPersistent::_Release(); }

    // The active set: -1 native, 0 to 2 the sets 1 to 3.
    int32_t Wybrany() const { return FWybrany; }
    void SetWybrany(int32_t value) { FWybrany = value; }
    // The ISO ids of sets 1, 2 and 3; stored as their comma text.
    const QStringList& Zestawy() const { return FZestawy; }
    void SetZestawy(const QStringList& value) { FZestawy = value; }
    QString ZestawyText() const;
    void SetZestawyText(const QString& value);

    // The id at that position of Zestawy; empty when the list is shorter.
    QString JezykZestawu(uint8_t zestaw) override;
    // The id's position in the keyboard languages list, -1 when not listed.
    int JezykZestawuEnum(uint8_t zestaw) override;

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    int32_t FWybrany = -1;
    QStringList FZestawy;
    IPtr<IRvAppLanguagesInfo> FJezykiInfo;  // resolved on first use
};

class TRvOpcjeSciezki : public THbInterfacedPersistent, public virtual IRvOpcjeSciezki {
    HB_CLASS(TRvOpcjeSciezki, THbInterfacedPersistent)
public:
    TRvOpcjeSciezki();
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return THbInterfacedPersistent::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return THbInterfacedPersistent::_AddRef(); }
    int32_t _Release() override { return THbInterfacedPersistent::_Release(); }

    // As entered, possibly with path macros.
    QString BazaDanych1() const { return FBazaDanych1; }
    void SetBazaDanych1(const QString& v) { FBazaDanych1 = v; }
    QString BazaDanych2() const { return FBazaDanych2; }
    void SetBazaDanych2(const QString& v) { FBazaDanych2 = v; }
    QString Dokumenty() const { return FDokumenty; }
    void SetDokumenty(const QString& v) { FDokumenty = v; }
    QString Eksporty() const { return FEksporty; }
    void SetEksporty(const QString& v) { FEksporty = v; }
    QString Wydruki() const { return FWydruki; }
    void SetWydruki(const QString& v) { FWydruki = v; }

    // The value with its macros resolved; an empty or blank value and a
    // connection text or list ("=" or ";") as it is, any other as a folder
    // with a final delimiter.
    QString FolderBazaDanych1() override { return Folder(FBazaDanych1); }
    QString FolderBazaDanych2() override { return Folder(FBazaDanych2); }
    QString FolderDokumenty() override { return Folder(FDokumenty); }
    QString FolderEksporty() override { return Folder(FEksporty); }
    QString FolderWydruki() override { return Folder(FWydruki); }

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    QString Folder(const QString& value);
    QString FBazaDanych1, FBazaDanych2, FDokumenty, FEksporty, FWydruki;
    IPtr<THbFileNameMacroResolver> FResolver;  // made on first use
};

class TRvAppParametryPliki : public TCommonParametryPliki, public virtual IRvAppParametryPliki {
    HB_CLASS(TRvAppParametryPliki, TCommonParametryPliki)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TCommonParametryPliki::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TCommonParametryPliki::_AddRef(); }
    int32_t _Release() override { return TCommonParametryPliki::_Release(); }
    QString GetFolderDane() override { return TCommonParametryPliki::GetFolderDane(); }
    QString GetFolderProfilAplikacji() override { return TCommonParametryPliki::GetFolderProfilAplikacji(); }
    QString GetFolderProfilUzytkownika() override { return TCommonParametryPliki::GetFolderProfilUzytkownika(); }
    QString GetPlikNazwaDbParamsIni() override { return TCommonParametryPliki::GetPlikNazwaDbParamsIni(); }
    QString GetProfilOpis() override { return TCommonParametryPliki::GetProfilOpis(); }
    QString Rozwin(const QString& value) override { return DoRozwin(value); }

    QString GetPlikNazwaDSK() override { return Plik(QStringLiteral("%APP_PROFILE%\\rv.dsk")); }
    QString GetPlikNazwaDSKOld() override { return Plik(QStringLiteral("%APP_PROFILE%\\rv.nst")); }
    // Needs neither the folder options nor the other files' macros.
    QString GetPlikNazwaRvIni() override;
    QString GetPlikNazwaRvDrukIni() override { return Plik(QStringLiteral("%APP_PROFILE%\\rvDruk.ini")); }
    QString GetPlikNazwaRawportIni() override { return Plik(QStringLiteral("%APP_PROFILE%\\rawport.ini")); }

    // The command line's profile first, else the product ini files.
    QString GetProfilNazwa() override;
    QString DoRozwin(const QString& value) override;

private:
    void Przygotuj();
    QString Plik(const QString& name);
};

// The folder of this run under the temporary folder: a new "~Hb…" folder,
// then the command line's folder suffix. Removed with its content when the
// object goes.
class TRvAppSessionTempDir : public TInterfacedObject, public virtual IRvAppSessionTempDir {
    HB_CLASS(TRvAppSessionTempDir, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    ~TRvAppSessionTempDir() override;
    // Made on first call; the name stays for the run.
    QString GetDir() override;
    // Deletes the run's folder with everything in it and forgets it.
    void RemoveDir() override;

private:
    QString FTempDir;
    QString FUnique;  // the "~Hb…" folder that holds it
};

void RegisterRvOpcjeObjTypes();

// The keyboard-language options stored at "%Konfiguracja%\Opcje\Wpisywanie
// danych" as the program's IRvAppParametryJezyki, read afresh at every
// request (defaults, no set chosen, when none is stored or it cannot be read).
inline const QString RV_OPCJE_JEZYKI_PATH = QStringLiteral("%Konfiguracja%\\Opcje\\Wpisywanie danych");
void RegisterRvAppParametryJezyki();

// The folder options stored at "%Konfiguracja%\Opcje\Ścieżki" as the
// program's IRvOpcjeSciezki: the repository's object itself (it belongs to
// the repository), or empty options of the request's own when none is
// stored or it cannot be read.
inline const QString RV_OPCJE_SCIEZKI_PATH = QStringLiteral("%Konfiguracja%\\Opcje\\Ścieżki");
void RegisterRvOpcjeSciezki();
