#include "editor/model/uRvParametry.h"

// The converters of the older parameter-file sizes, one per size; a size
// without one is no parameters file.
std::span<const TKonwerterRozmiaru> KonwerteryParametrow()
{
    return {};
}
