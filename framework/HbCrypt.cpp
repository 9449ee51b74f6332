/*
 * Replaces bytes by their running sums modulo 256 and back: 1, 2, 3 encodes to 1, 3, 6.
 */
#include "framework/HbCrypt.h"

QByteArray CaesarRecursiveDecode(const QByteArray& AData)
{
    QByteArray out = AData;
    for (qsizetype i = AData.size() - 1; i >= 1; --i)
        out[i] = char(uint8_t(uint8_t(AData[i]) - uint8_t(AData[i - 1])));
    return out;
}

QByteArray CaesarRecursiveEncode(const QByteArray& AData)
{
    QByteArray out = AData;
    // Must go upwards, since out[i - 1] has to hold its sum already.
    for (qsizetype i = 1; i < out.size(); ++i)
        out[i] = char(uint8_t(uint8_t(out[i - 1]) + uint8_t(AData[i])));
    return out;
}
