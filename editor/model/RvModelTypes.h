#pragma once
// The one registration function of the folder: the classes of the editor
// model's data sets, dictionaries, CSV parser and program runs (and the
// services it offers), for the programs' composition roots to call before
// their own registrations.

void RegisterEditorModelTypes();
