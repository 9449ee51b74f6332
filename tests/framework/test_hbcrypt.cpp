// The keyless scrambling of installation data files.
#include "framework/HbCrypt.h"
#include <gtest/gtest.h>

// Each scrambled byte is the sum of the plain bytes so far: 1, then 1 + 2 = 3, then 3 + 3 = 6.
// Decoding must undo this, and empty data stays empty.
TEST(HbCrypt, RunningSumOfBytesBothWays)
{
    struct Row {
        QByteArray Plain, Scrambled;
    } rows[] = {
        {QByteArray(), QByteArray()},
        {QByteArray("A"), QByteArray("A")},
        {QByteArray("\x01\x02\x03", 3), QByteArray("\x01\x03\x06", 3)},
        {QByteArray("\xFF\x02", 2), QByteArray("\xFF\x01", 2)},  // modulo 256
    };
    for (const Row& r : rows) {
        EXPECT_EQ(CaesarRecursiveEncode(r.Plain), r.Scrambled);
        EXPECT_EQ(CaesarRecursiveDecode(r.Scrambled), r.Plain);
    }
}
