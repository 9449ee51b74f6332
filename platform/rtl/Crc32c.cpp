/*
 * Computes CRC-32C over a byte range, either with the SSE4.2 instruction or with lookup tables.
 * Both worker loops take and return the inverted register, and the two public functions do the
 * inversion on the way in and out, so a result can be passed back in to go on with further bytes.
 * Crc32C picks the worker at run time, while Crc32CPortable stays on the tables, so one can be
 * checked against the other.
 */
#include "platform/rtl/Crc32c.h"
#include <array>
#include <cstring>

namespace {

constexpr uint32_t kPoly = 0x82F63B78u;

// t[0][i] is the register after one byte i; t[s][i] is the same byte followed by s zero bytes.
// That lets eight bytes be looked up separately and joined with xor.
struct Tables {
    uint32_t t[8][256];
    constexpr Tables() : t{}
    {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? (c >> 1) ^ kPoly : c >> 1;
            t[0][i] = c;
        }
        // Needs t[0] complete, since each step looks up an arbitrary entry of it.
        for (uint32_t i = 0; i < 256; ++i)
            for (int s = 1; s < 8; ++s)
                t[s][i] = (t[s - 1][i] >> 8) ^ t[0][t[s - 1][i] & 0xFF];
    }
};

constexpr Tables kTables;

// Slicing by 8 on the inverted register.
uint32_t SoftwareCrc(uint32_t c, const uint8_t* p, size_t n)
{
    // Goes byte by byte up to an 8-byte boundary, or to the end of a shorter input.
    while (n && (reinterpret_cast<uintptr_t>(p) & 7)) {
        c = kTables.t[0][(c ^ *p++) & 0xFF] ^ (c >> 8);
        --n;
    }
    while (n >= 8) {
        uint32_t lo, hi;
        std::memcpy(&lo, p, 4);
        std::memcpy(&hi, p + 4, 4);
        lo ^= c;
        // The lowest byte of lo must be the first one in memory. Seven more bytes follow it in the
        // block, hence t[7]; the last byte has none after it and uses t[0].
        c = kTables.t[7][lo & 0xFF] ^ kTables.t[6][(lo >> 8) & 0xFF] ^ kTables.t[5][(lo >> 16) & 0xFF] ^
            kTables.t[4][lo >> 24] ^ kTables.t[3][hi & 0xFF] ^ kTables.t[2][(hi >> 8) & 0xFF] ^
            kTables.t[1][(hi >> 16) & 0xFF] ^ kTables.t[0][hi >> 24];
        p += 8;
        n -= 8;
    }
    while (n--)
        c = kTables.t[0][(c ^ *p++) & 0xFF] ^ (c >> 8);
    return c;
}

#if defined(__x86_64__)
// Call this only after HasHardwareCrc() returned true: the target attribute lets the compiler emit
// SSE4.2 code whatever the processor supports.
__attribute__((target("sse4.2"))) uint32_t HardwareCrc(uint32_t c, const uint8_t* p, size_t n)
{
    uint64_t c64 = c;
    while (n >= 8) {
        uint64_t v;
        std::memcpy(&v, p, 8);
        c64 = __builtin_ia32_crc32di(c64, v);
        p += 8;
        n -= 8;
    }
    c = uint32_t(c64);
    while (n--)
        c = __builtin_ia32_crc32qi(c, *p++);
    return c;
}

bool HasHardwareCrc()
{
    static const bool has = __builtin_cpu_supports("sse4.2");
    return has;
}
#endif

} // namespace

// An empty range returns crc unchanged and does not touch data. Otherwise ~crc undoes the final
// inversion of the preceding call, which is what makes chaining work.
uint32_t Crc32C(uint32_t crc, const void* data, size_t length)
{
    uint32_t c = ~crc;
    const auto* p = static_cast<const uint8_t*>(data);
    if (length == 0)
        return crc;
#if defined(__x86_64__)
    if (HasHardwareCrc())
        return ~HardwareCrc(c, p, length);
#endif
    return ~SoftwareCrc(c, p, length);
}

uint32_t Crc32CPortable(uint32_t crc, const void* data, size_t length)
{
    if (length == 0)
        return crc;
    return ~SoftwareCrc(~crc, static_cast<const uint8_t*>(data), length);
}
