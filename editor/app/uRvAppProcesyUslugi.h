#pragma once
// The editor's own services as the document processes ask for them: the
// keyboard's current language and the wagon-type dialog.

// Registers both in the program's container.
void RegisterRvAppProcesyUslugi();
