#pragma once
// CRC-32C (Castagnoli, reflected polynomial 0x82F63B78, as in iSCSI), with
// the register inverted before and after: Crc32C(0, bytes) is the standard
// CRC-32C of the bytes, and feeding a result back in as `crc` continues it
// over further bytes. Uses the processor's CRC instruction where there is one.

#include <cstddef>
#include <cstdint>

uint32_t Crc32C(uint32_t crc, const void* data, size_t length);
// The same without the processor instruction (for comparison).
uint32_t Crc32CPortable(uint32_t crc, const void* data, size_t length);
