/*
 * Holds one process-wide options object, created with its defaults on the first call.
 */
#include "documents/contract/uQDOpcje.h"

TQDOpcje& QDOpcje()
{
    static TQDOpcje options;
    return options;
}
