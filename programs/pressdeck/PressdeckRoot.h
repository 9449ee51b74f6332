#pragma once
// The composition root of pressdeck (the whole-program checks run it too;
// PRESSDECK_ROOT_ONLY builds the root without the program's main).

// Every service of the program, before the program body runs.
void RegisterServices();
// The windows' editors registered by RegisterServices, at the end of the run.
void FinalizeServices();
