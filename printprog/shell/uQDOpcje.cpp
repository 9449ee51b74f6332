/*
 * Gives every caller the same options object, built on the first call.
 */
#include "printprog/shell/uQDOpcje.h"

TQDOpcje& QDOpcje()
{
    static TQDOpcje options;
    return options;
}
