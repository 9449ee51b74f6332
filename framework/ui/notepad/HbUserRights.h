#pragma once
// One right of a user's rights bit set.

#include <cstdint>

// The bit of that number is set and the masked value is positive as a
// signed 32-bit number: right 31 (and any beyond) is never granted.
bool HasUserRight(int32_t rights, uint8_t right);
