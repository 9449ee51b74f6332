/*
 * Tests one bit of the set: rights 5 grants 0 and 2.
 */
#include "framework/ui/notepad/HbUserRights.h"

bool HasUserRight(int32_t rights, uint8_t right)
{
    if (right >= 32)
        return false;
    const uint32_t masked = uint32_t(rights) & (uint32_t(1) << right);
    return int32_t(masked) > 0;
}
