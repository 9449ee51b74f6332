#pragma once
// The one registration function of the folder: the desktop UI framework's classes (and the
// services it offers), for the programs' composition roots to call before
// their own registrations.

void RegisterFrameworkUiTypes();
