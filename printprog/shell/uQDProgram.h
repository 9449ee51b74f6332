#pragma once
// The body of the print program: the command line's early answers (help,
// version, unrecognised switches, handing files to a running Pressdeck),
// the no-display rule, then the fixed start-up sequence, the event loop with
// the main window hidden until its first idle turn, and the shutdown.

#include "printprog/shell/options/uQDOpcjePliki.h"
#include "printprog/shell/uQDCommandLineParams.h"
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class TDMMain;
class TFMainForm;

inline constexpr const char* SQDApplicationTitle = "Drukowanie listów przewozowych";
inline constexpr const char* SQDHelpFile = "Pressdeck.chm";
inline constexpr const char* SQDConnectionPrepareService = "DB_CONNECTION_MANAGER_PREPARE_RV";
inline constexpr const char* SQDNoDisplay =
    "brak ekranu (DISPLAY i WAYLAND_DISPLAY nie są ustawione): okno programu nie może się pokazać";

// The text of `pressdeck --help`.
QString QDUsage();

// A start that only opens files (no alias, template or "view") or starts a
// new document, outside batch mode, may hand that over to a Pressdeck
// already serving its host id. True when the running one took everything;
// false when there is none, a name has no Windows-1250 form or the call
// fails (the caller then opens them itself).
bool QDHandOver(IQDCommandLineParams& AParams);

struct TQDProgramSteps {
    // The composition root's registrations (unit initialisations); run
    // before anything else of the body.
    std::function<void()> Register;
    // The ini file of the main window's placement and recent files.
    std::function<QString()> MainFormStorage;
    // The commit the build records (the about box), empty when unknown.
    QString BuildCommit;
};

// The maker's web address of the about box: an installation setting, the
// key "AdresProducenta" of section [Pressdeck] in Carvantis.ini beside the
// program; empty (no address shown) when not set.
QString QDMakerAddress();

// The command line of the run, parsed once and registered as
// IQDCommandLineParams and IQDParams.
IPtr<TQDCommandLineParams> QDRegisterCommandLine(const QStringList& AArgs);

// Steps 3 to 8 of the start-up, after the registrations and the command
// line: the options repository, the connection parameters, the dictionaries
// module, the main data module (into AModule; an error reading its options
// is printed and the start goes on), then the main window over them,
// registered as the document windows' IQDMainWindowChildren. The caller
// owns the window and the module, frees the window first, then calls
// QDFreeApplicationOptions.
TFMainForm* QDCreateMainWindow(std::unique_ptr<TDMMain>& AModule, const TQDProgramSteps& ASteps);
void QDFreeApplicationOptions();

// Runs the program; the process's exit code.
int QDProgram(int argc, char** argv, const TQDProgramSteps& ASteps);
