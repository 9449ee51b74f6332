/*
 * Folds a stream range into a zlib CRC-32 in blocks of at most 1024 bytes, so the range need not
 * fit in memory.
 */
#include "framework/HbCompression.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Variant.h"
#include <algorithm>
#include <zlib.h>

uint32_t StreamCRC32(TStream& stream, int64_t start, int64_t count, uint32_t initial)
{
    if (stream.Seek(start, soBeginning) != start)
        throw Exception(QStringLiteral("Dla strumienia nie można ustawić pozycji: %d"), {int(start)});
    if (count == 0)
        count = stream.Size() - start;
    uLong crc = initial;
    char buf[1024];
    while (count > 0) {
        int64_t n = stream.Read(buf, std::min<int64_t>(count, sizeof buf));
        // A stream that ends early raises nothing; the result covers the bytes read so far.
        if (n <= 0)
            break;
        crc = crc32(crc, reinterpret_cast<const Bytef*>(buf), uInt(n));
        count -= n;
    }
    return uint32_t(crc);
}
