/*
 * Formats, pads and folds UTF-8 bytes, converting QString patterns on the way in.
 */
#include "framework/HbSynCommons.h"

RawUTF8 FormatUTF8(const QString& format, std::initializer_list<Variant> args)
{
    return FormatUTF8Args(format.toUtf8(), QList<Variant>(args));
}

RawUTF8 FormatUTF8(const QString& format, const QList<Variant>& args)
{
    return FormatUTF8Args(format.toUtf8(), args);
}

RawUTF8 PadUTF8Right(const RawUTF8& text, int length, char padChar)
{
    // Sizes are bytes, not characters: "ż" already fills 2.
    if (text.size() >= length)
        return text;
    return text + RawUTF8(length - text.size(), padChar);
}

QString UTF8ToStr(const RawUTF8& text)
{
    return QString::fromUtf8(text);
}

uint32_t PasswordKeyCoder(const RawUTF8& text)
{
    uint32_t key = 0;
    // Byte 4 lands on byte 0 again, so "abcde" has 61 xor 65 = 04 (hexadecimal) as its lowest
    // byte.
    for (qsizetype i = 0; i < text.size(); ++i)
        key ^= uint32_t(uint8_t(text[i])) << (8 * (i % 4));
    return key;
}
