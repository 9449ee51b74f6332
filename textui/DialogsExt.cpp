#include "textui/DialogsExt.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace tv {

int32_t StringToBuf(const QString& text, void* buffer, int32_t size, bool withCount)
{
    auto* out = static_cast<char*>(buffer);
    if (text.isEmpty()) {
        if (size > 0)
            std::memset(out, 0, size_t(size));
        else if (withCount)
            std::memset(out, 0, 4);
        return 0;
    }
    const int32_t head = withCount ? 4 : 0;
    int32_t count = int32_t(text.size());
    if (size > 0)
        count = std::min(count, std::max(0, (size - head) / 2));
    if (withCount)
        std::memcpy(out, &count, 4);
    std::memcpy(out + head, text.utf16(), size_t(count) * 2);
    const int32_t written = head + count * 2;
    if (size > written)
        std::memset(out + written, 0, size_t(size - written));
    return written;
}

QString StrFromBuf(const void* buffer, int32_t size)
{
    const auto* in = static_cast<const char*>(buffer);
    int32_t count = 0;
    std::memcpy(&count, in, 4);
    if (count <= 0)
        return QString();
    if (size > 0)
        count = std::min(count, std::max(0, (size - 4) / 2));
    std::vector<char16_t> chars(static_cast<size_t>(count));
    std::memcpy(chars.data(), in + 4, size_t(count) * 2);
    return StrFromBuf_2(chars.data(), count);
}

QString StrFromBuf_2(const char16_t* chars, int32_t count)
{
    if (count <= 0)
        return QString();
    return QString(reinterpret_cast<const QChar*>(chars), count);
}

}  // namespace tv
