#pragma once
// The composition root of rv in its three steps, in the order the program
// runs them (the whole-program checks run them too; RV_ROOT_ONLY builds the
// root without the program's main).

#include <QStringList>

class TParametryProgramu;

// Every service of the editor, before the program body runs.
void RejestrujUslugi(const QStringList& args);
// With a display: the windows (report preview, object-repository editor).
void RejestrujOkna();
// Once the resources and the program parameters are read: the services
// over the parameters. The parameters outlive the run.
// The editor-wide services and the document type catalogue come last,
// through RejestrujKatalog.
void RejestrujPoZasobach(TParametryProgramu& parametry);
// The editor-wide services, then the catalogue units in their fixed order.
void RejestrujKatalog(TParametryProgramu& parametry);
