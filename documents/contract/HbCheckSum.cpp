/*
 * Feeds the bytes of one value into Crc32C and returns the new sum; the object holds no state, so
 * callers chain the calls and must keep their order. No length or type is mixed in: "ab" followed
 * by "c" gives the same sum as "abc".
 */
#include "documents/contract/HbCheckSum.h"
#include "platform/rtl/Crc32c.h"
#include <QtEndian>

uint32_t THbCheckSumCRC32::Calc(const QString& AText, uint32_t ASumValue)
{
    if (AText.isEmpty())
        return ASumValue;
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "UTF-16 code units are fed least significant byte first");
    // The length is in bytes, two per code unit: "ab" feeds 61 00 62 00.
    return Crc32C(ASumValue, AText.utf16(), size_t(AText.size()) * 2);
}

uint32_t THbCheckSumCRC32::Calc(const QByteArray& AText, uint32_t ASumValue)
{
    if (AText.isEmpty())
        return ASumValue;
    return Crc32C(ASumValue, AText.constData(), size_t(AText.size()));
}

uint32_t THbCheckSumCRC32::Calc(TDateTime ADateTime, uint32_t ASumValue) { return Calc(ADateTime.Value, ASumValue); }

uint32_t THbCheckSumCRC32::Calc(bool AValue, uint32_t ASumValue)
{
    const uint8_t b = AValue ? 1 : 0;
    return Crc32C(ASumValue, &b, 1);
}

uint32_t THbCheckSumCRC32::Calc(int32_t AValue, uint32_t ASumValue)
{
    const int32_t v = qToLittleEndian(AValue);
    return Crc32C(ASumValue, &v, 4);
}

uint32_t THbCheckSumCRC32::Calc(int64_t AValue, uint32_t ASumValue)
{
    const int64_t v = qToLittleEndian(AValue);
    return Crc32C(ASumValue, &v, 8);
}

// The raw bytes count, so 0.0 and -0.0 give different sums.
uint32_t THbCheckSumCRC32::Calc(double AValue, uint32_t ASumValue) { return Crc32C(ASumValue, &AValue, 8); }

uint32_t THbCheckSumCRC32::Calc(const void* AValue, int64_t ALen, uint32_t ASumValue)
{
    // Without this check a negative length would become a huge size_t.
    if (!AValue || ALen <= 0)
        return ASumValue;
    return Crc32C(ASumValue, AValue, size_t(ALen));
}
