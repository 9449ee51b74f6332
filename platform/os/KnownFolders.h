#pragma once
// The folders the programs find their files in, mapped to Linux. Each one
// can be overridden by an environment variable (the tests always do so):
//
//   program folder      $HB_APPDIR, else the folder of the running program
//   roaming app data    $XDG_CONFIG_HOME, else ~/.config
//   local app data      $XDG_DATA_HOME, else ~/.local/share
//   common app data     $HB_COMMON_APPDATA, else /var/lib
//   common documents    $HB_COMMON_DOCUMENTS, else /srv
//   desktop             $XDG_DESKTOP_DIR, else ~/Desktop
//   personal documents  $XDG_DOCUMENTS_DIR, else ~/Documents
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
};

QString SpecialFolderPath(THbSpecialFolder folder);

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
