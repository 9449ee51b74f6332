#pragma once
// The matrix-printing objects an installation brings: the driver registry,
// the driver definitions and the character tables, kept as one readable
// file ("druk.xml" of the data folder) of <Obiekt Sciezka="..."> elements,
// each holding one object in the serializer's plain form. They go into the
// object repository at their paths; an object already there (a user's
// change) is kept unless AReplace.

#include <QString>

// The number of objects stored. Raises EReadError "Nieprawidłowy plik
// danych drukowania: %s" for a file that is not such a list (or a class
// that is not registered) and changes nothing then.
int RvPrintDaneZainstaluj(const QString& AFileName, bool AReplace = false);
