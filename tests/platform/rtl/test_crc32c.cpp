/*
 * Checks Crc32C and Crc32CPortable against fixed check values and a slow bitwise reference, and
 * that Crc32C can continue from an earlier result.
 */
#include "platform/rtl/Crc32c.h"
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

// Bit by bit, straight from the definition.
uint32_t ReferenceCrc32C(uint32_t crc, const uint8_t* p, size_t n)
{
    // Inverting on entry undoes the inversion of the previous result, which is what lets calls be
    // chained; with n of 0 the crc comes back unchanged.
    uint32_t c = ~crc;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? (c >> 1) ^ 0x82F63B78u : c >> 1;
    }
    return ~c;
}

TEST(Crc32C, StandardCheckValues)
{
    const char* digits = "123456789";
    EXPECT_EQ(Crc32C(0, digits, 9), 0xE3069283u);
    EXPECT_EQ(Crc32CPortable(0, digits, 9), 0xE3069283u);
    std::vector<uint8_t> zeros(32, 0), ones(32, 0xFF);
    EXPECT_EQ(Crc32C(0, zeros.data(), 32), 0x8A9136AAu);  // RFC 3720 B.4
    EXPECT_EQ(Crc32C(0, ones.data(), 32), 0x62A8AB43u);
    EXPECT_EQ(Crc32C(0x12345678u, digits, 0), 0x12345678u);
}

TEST(Crc32C, ChainedCallsEqualOneCallAtEveryLengthAndAlignment)
{
    std::mt19937 rng(7);
    std::vector<uint8_t> data(300);
    for (auto& b : data)
        b = uint8_t(rng());
    // Nine offsets cover each start position within an 8-byte word. Lengths go 0, 7, 14 and so on,
    // so they also leave varying tails.
    for (size_t off = 0; off < 9; ++off)
        for (size_t len = 0; len + off <= data.size(); len += 7) {
            const uint8_t* p = data.data() + off;
            uint32_t ref = ReferenceCrc32C(0, p, len);
            ASSERT_EQ(Crc32C(0, p, len), ref) << off << " " << len;
            ASSERT_EQ(Crc32CPortable(0, p, len), ref) << off << " " << len;
            // An uneven split: 294 bytes become 98 and 196, and length 0 chains two empty calls.
            size_t half = len / 3;
            ASSERT_EQ(Crc32C(Crc32C(0, p, half), p + half, len - half), ref);
        }
}

} // namespace
