#pragma once
// Starting the chosen program: an argument vector, never a command string or
// a shell, so every argument arrives as it was given (an empty one stays
// empty). The program starts in its own folder and inherits no descriptor
// but its standard ones.
//
// The original started its programs hidden and grouped their windows under
// an application id; neither has a meaning here: the editor draws in a
// terminal and the print program shows its own windows.

#include <QByteArray>
#include <QList>
#include <QString>
#include <sys/types.h>

struct TRvStartProcess {
    QByteArray Program;            // absolute path of the program file
    QList<QByteArray> Arguments;   // after the program's own name
    QByteArray WorkingFolder;
    // A windowed program (or a terminal emulator): its own session, standard
    // input from /dev/null, so it outlives the launcher's terminal.
    bool Detached = false;
};

// Starts the program; false with the system's reason when it cannot be
// started (a missing file, no rights), known before this returns.
bool StartRvStartProcess(const TRvStartProcess& AProcess, pid_t& APid, QString& AError);
// Waits until the program ends and returns its exit code (128 + the signal
// for a program a signal ended, as a shell tells it). While a program shares
// the launcher's terminal, the terminal's interrupt and quit keys are the
// program's alone: the launcher ignores them meanwhile.
int WaitForRvStartProcess(pid_t APid, bool ASharesTerminal);
// Replaces the running launcher by the program; returns only when that
// failed, with the reason.
QString ExecRvStartProcess(const TRvStartProcess& AProcess);
