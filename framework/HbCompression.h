#pragma once
// Checksums over streams.

#include "platform/rtl/Streams.h"
#include <cstdint>

// CRC-32 (zlib's) of `count` bytes from `start` (0: to the end), folded from
// `initial`. A position the stream cannot take raises "Dla strumienia nie
// można ustawić pozycji: %d".
uint32_t StreamCRC32(TStream& stream, int64_t start = 0, int64_t count = 0, uint32_t initial = 0);
