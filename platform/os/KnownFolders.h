#pragma once
// The folders the programs find their files in, mapped to Linux. Each one
// can be overridden by an environment variable (the tests always do so):
//
//   program folder      $HB_APPDIR, else the folder of the running program
//   roaming app data    $XDG_CONFIG_HOME, else ~/.config
//   local app data      $XDG_DATA_HOME, else ~/.local/share
//   common app data     $HB_COMMON_APPDATA, else /var/lib when the user
//                       may write there (its "Velmora" folder, or /var/lib
//                       itself while that folder is missing), else the
//                       local app data folder
//   common documents    $HB_COMMON_DOCUMENTS, else /srv
//   desktop             $XDG_DESKTOP_DIR, else the user's user-dirs.dirs,
//                       else ~/Desktop
//   personal documents  $XDG_DOCUMENTS_DIR, else the user's user-dirs.dirs
//                       (a Polish desktop has ~/Dokumenty), else ~/Documents
//   state (logs)        $XDG_STATE_HOME, else ~/.local/state
//   temporary folder    $TMPDIR, else /tmp
//   system folder       $HB_SYSTEMROOT, else /
//
// Every result is an absolute path without a final delimiter (the system
// folder "/" excepted).

#include <QString>

enum class THbSpecialFolder {
    AppDir,
    AppData,
    LocalAppData,
    CommonAppData,
    CommonDocuments,
    Desktop,
    Personal,
    Temp,
    SystemRoot,
    State,
};

QString SpecialFolderPath(THbSpecialFolder folder);

// The vendor folder the suite keeps its settings, profiles and logs in,
// below the app data, common app data and state folders.
inline const QString HbVendorFolder = QStringLiteral("Velmora");

// The common app data folder without $HB_COMMON_APPDATA: ASystem when the
// user may write its vendor folder (or ASystem while that folder is
// missing), else AUserFallback.
QString CommonAppDataFolder(const QString& ASystem, const QString& AUserFallback);

// The value of AKey ("XDG_DOCUMENTS_DIR") in the user-dirs.dirs text
// AText, "$HOME" expanded to AHome; empty when the key is missing or names
// the home folder itself (xdg-user-dirs' way of saying "none").
QString UserDirsValue(const QByteArray& AText, const QString& AKey, const QString& AHome);

// The running program's file (absolute), or "" when it cannot be told.
QString ProgramFilePath();

// Stored settings keep Windows paths: every '\' becomes '/' here, at the
// file-system boundary.
QString NativePath(const QString& path);

// The file as named when it exists; otherwise the first entry of its folder
// whose name matches ignoring case (folders on the way are matched the same
// way); otherwise the name unchanged. "DbParams.ini" finds "dbparams.ini".
QString FindFileCaseInsensitive(const QString& fileName);

// Milliseconds since the system started (a monotonic clock).
uint64_t SystemTickCount();
// The id of the calling thread as the system numbers it.
uint64_t CurrentThreadId();
