#pragma once
// The two utility services report-script functions look up: the designer
// flag (one for the program) and the language-resources dictionary (a new
// one for every request).

// Registers both and builds the container; nothing in design mode.
void RegisterHbFrxUtilsFactories(bool designMode = false);
