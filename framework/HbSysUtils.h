#pragma once
// GUID creation with the system's error text and the command-line switch test.

#include "platform/rtti/Interfaces.h"
#include <QString>

// Raises "Podczas generowania identyfikatora GUID wystąpił błąd: %d" when the
// platform cannot make one.
void CreateGUID(TGUID& AGuid);

// True when AParam begins with "/" or "-" followed by ASwitch (ignoring case);
// ARest is what follows the switch, set whether or not it matched.
bool IsSwitch(const QString& AParam, const QString& ASwitch);
bool IsSwitch(const QString& AParam, const QString& ASwitch, QString& ARest);
