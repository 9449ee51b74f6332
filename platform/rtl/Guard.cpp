/*
 * Raises an argument exception when the caller's own nil test, passed as a flag, is false.
 */
#include "platform/rtl/Guard.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Variant.h"

void Guard::CheckNotNull(bool assigned, const QString& argumentName)
{
    if (!assigned)
        throw EArgumentNilException(QStringLiteral("Argument \"%s\" must not be nil"), {argumentName});
}
