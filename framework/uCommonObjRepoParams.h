#pragma once
// Where the options repository keeps its documents and how its levels are
// ordered, set up the same way by every program before any setting is read.

#include "framework/HbAppOptions.h"

inline const QString HbLevelAplikacja = QStringLiteral("Aplikacja");
inline const QString HbLevelInstancja = QStringLiteral("Instancja");

// The stores "Default" (files in "%APPDIR%\Parametry") and "Instance" (table
// t_obiekty of connection "LP"), with the file store as the default.
void AddProgramAndDatabaseStores(THbOptionsParams* params);

// Stores "Default" (files in "%APPDIR%\Parametry"), "Instance" (table
// t_obiekty of connection "LP") and "Profile" (files in the user profile's
// "Parametry"), levels "Aplikacja" and "Instancja", the root named "\".
// Needs ICommonParametryPliki in the service locator.
void PrepareObjRepoOptions();

// A repository of files only, for tools: the store "Default" in AFolder as
// the default store, levels "Aplikacja" and "Instancja", the root named "\"
// and kept under ARootId. Call after HbAppOptionsInitialize.
void PrepareObjRepoFileOptions(const QString& AFolder, const QString& ARootId);
