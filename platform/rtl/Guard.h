#pragma once
// Argument checks that raise the runtime's argument exceptions.

#include <QString>

namespace Guard {
// Raises EArgumentNilException "Argument "<name>" must not be nil" when the
// argument is not assigned.
void CheckNotNull(bool assigned, const QString& argumentName);
} // namespace Guard
