#pragma once
// The one registration function of the folder: the text-mode controls' classes (and the
// services it offers), for the programs' composition roots to call before
// their own registrations.

void RegisterTextuiTypes();
