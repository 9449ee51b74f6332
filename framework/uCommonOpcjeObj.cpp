/*
 * Works out the profile and its folders lazily and offers them as paths and as macros. Each getter
 * runs the Prepare step it needs, which expands a path through the shared resolver, stores the
 * result and defines a macro for later expansions. The order matters where one path is built from
 * another's macro: the profile name comes before the application folder, and that folder before
 * the database file.
 */
#include "framework/uCommonOpcjeObj.h"

#include "platform/os/KnownFolders.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/Misc.h"
#include <QFileInfo>

namespace {

// A missing file gives the same default as a missing key, so callers can try several places
// without checking that they exist.
QString ReadIni(const QString& fileName, const QString& section, const QString& key, const QString& def)
{
    QString found = FindFileCaseInsensitive(fileName);
    if (!QFileInfo(found).isFile())
        return def;
    TMemIniFile ini(found);
    return ini.ReadString(section, key, def);
}

} // namespace

void TCommonParametryPliki::PrepareResolver()
{
    if (!FResolver)
        FResolver = IPtr<IHbMacroResolver>(new THbFileNameMacroResolver);
}

QString TCommonParametryPliki::ExpandFile(const QString& name)
{
    PrepareResolver();
    // Macros are expanded first, since the search needs a real path and a macro's value may bring
    // in separators of its own.
    return FindFileCaseInsensitive(NativePath(FResolver->ExpandNameValue(name)));
}

QString TCommonParametryPliki::GetProfilNazwa()
{
    static const char* const places[] = {"%APPDATA%\\Velmora\\Rv", "%COMMON_APPDATA%\\Velmora\\Carvantis", "%APPDIR%"};
    for (const char* place : places) {
        // Only the path macros the resolver already knows can be used here, as "%PROFIL%" is not
        // defined until this method has returned.
        QString file = ExpandFile(QString::fromLatin1(place) + u'\\' + CarvantisIniName);
        QString name = ReadIni(file, QStringLiteral("Main"), QStringLiteral("Profil"), QString());
        if (!name.isEmpty())
            return name;
    }
    throw Exception(QStringLiteral("Błąd odczytu nazwy profilu z konfiguracji programu."));
}

void TCommonParametryPliki::PrepareProfil()
{
    if (FProfilPreparowany)
        return;
    PrepareResolver();
    QString name = GetProfilNazwa();
    FResolver->DefineMacro(QStringLiteral("%PROFIL%"), name);
    // Set last, so that a failed name lookup leaves the profile unprepared and the next call tries
    // again.
    FProfilPreparowany = true;
}

void TCommonParametryPliki::PrepareFolderProfilAplikacji()
{
    if (!FFolderAppProfile.isEmpty())
        return;
    PrepareResolver();
    PrepareProfil();
    // Only the program folder's ini file can redirect this folder. The value may itself use
    // "%PROFIL%", which is why the profile is prepared first; without a value, a profile named
    // Test gets a common folder ending in "/Test".
    QString value = ReadIni(ExpandFile(QStringLiteral("%APPDIR%\\") + CarvantisIniName), QStringLiteral("Main"),
                            QStringLiteral("ProfileSciezka"), QString());
    if (value.isEmpty())
        value = QStringLiteral("%COMMON_APPDATA%\\Velmora\\Carvantis\\%PROFIL%");
    FFolderAppProfile = NativePath(FResolver->ExpandNameValue(value));
    FResolver->DefineMacro(QStringLiteral("%APP_PROFILE%"), FFolderAppProfile);
}

void TCommonParametryPliki::PrepareFolderProfilUzytkownika()
{
    if (!FFolderUserProfile.isEmpty())
        return;
    PrepareResolver();
    PrepareProfil();
    // The path holds no "%PROFIL%", so the profiles of one user share this folder.
    FFolderUserProfile = NativePath(FResolver->ExpandNameValue(QStringLiteral("%APPDATA%\\Velmora\\Rv")));
    FResolver->DefineMacro(QStringLiteral("%USER_PROFILE%"), FFolderUserProfile);
}

// Needs no profile name, so GetFolderDane works even when none is configured.
void TCommonParametryPliki::PrepareFolderDane()
{
    if (!FFolderDane.isEmpty())
        return;
    PrepareResolver();
    FFolderDane = NativePath(FResolver->ExpandNameValue(QStringLiteral("%APPDIR%\\Dane")));
    FResolver->DefineMacro(QStringLiteral("%FOLDER_DANE%"), FFolderDane);
}

void TCommonParametryPliki::PrepareAll()
{
    PrepareResolver();
    PrepareProfil();
    PrepareFolderProfilAplikacji();
    PrepareFolderProfilUzytkownika();
    PrepareFolderDane();
}

QString TCommonParametryPliki::GetFolderDane()
{
    PrepareFolderDane();
    return FFolderDane;
}

QString TCommonParametryPliki::GetFolderProfilAplikacji()
{
    PrepareFolderProfilAplikacji();
    return FFolderAppProfile;
}

QString TCommonParametryPliki::GetFolderProfilUzytkownika()
{
    PrepareFolderProfilUzytkownika();
    return FFolderUserProfile;
}

QString TCommonParametryPliki::GetPlikNazwaDbParamsIni()
{
    // "%APP_PROFILE%" must be defined before the name below is expanded.
    PrepareAll();
    // a new profile gets the installation's connection parameters
    const QString name = ExpandFile(QStringLiteral("%APP_PROFILE%\\dbparams.ini"));
    CopyShippedDefault(name);
    // Looked up again because the copy may only now have created the file.
    return FindFileCaseInsensitive(name);
}

QString TCommonParametryPliki::GetProfilOpis()
{
    PrepareProfil();
    QString name = FResolver->ExpandNameValue(QStringLiteral("%PROFIL%"));
    // Here "Profil" is a section with one key per profile: the entry Test=Main office gives "Main
    // office", and without it the description is the name Test itself.
    return ReadIni(ExpandFile(QStringLiteral("%APPDIR%\\") + CarvantisIniName), QStringLiteral("Profil"), name, name);
}

QString TCommonParametryPliki::DoRozwin(const QString& value)
{
    // Defines all four macros first, so the value may use them in any mix. Unlike ExpandFile, the
    // result is not converted to a file-system path.
    PrepareAll();
    return FResolver->ExpandNameValue(value);
}
