#pragma once
// Opening a file with the program the desktop associates with it: xdg-open
// is started with the file as its one argument (never through a shell) and
// is not waited for, as a desktop's shell open returns once it has handed
// the file on.

#include <QString>

// True when xdg-open could be started.
bool ShellOpenFile(const QString& AFileName);
