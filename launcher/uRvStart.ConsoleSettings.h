#pragma once
// The editor's console settings in the user's registry (the registry stand-in
// of platform/os): a font the editor's screen looks right in and no
// quick-edit mouse selection. Written on every start, before the program is
// chosen. No Linux terminal reads these keys; they are kept so that settings
// shared with the original's users stay as they expect them.

#include "platform/os/Registry.h"
#include <QString>
#include <QStringList>

inline const QString RvStartDefaultFaceName = QStringLiteral("Lucida Console");

// The four keys, in the order they are written: the console key of the
// editor's program file (every path delimiter as "_"), then the keys of the
// suite, of the application id and of the editor's file name.
QStringList ConsoleSettingsKeys(const QString& ARvFileName);

// The user has own settings when the key has a "FaceName" other than
// "Lucida Console" (in any case).
bool SettingsExist(THbRegistry& ARegistry, const QString& AKey);
// Writes the default font (unless the user has own settings) and QuickEdit 0.
void SetSettings(THbRegistry& ARegistry, const QString& AKey);
// SetSettings for every key of ConsoleSettingsKeys. Raises what the registry
// raises when a key cannot be written.
void PrepareFontSettings(THbRegistry& ARegistry, const QString& ARvFileName);
