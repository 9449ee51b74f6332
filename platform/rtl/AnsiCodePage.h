#pragma once
// Text in 8-bit code pages. The original ran on Polish Windows, whose ANSI code
// page is Windows-1250: files and fields it wrote "in ANSI" hold CP1250 bytes.
// Conversions go through glibc's iconv (Qt 6 has no converters for these).
// Characters that have no place in the target become '?', in both directions.

#include <QByteArray>
#include <QString>

// The iconv name of the ANSI code page.
inline constexpr const char* AnsiCodePageName = "CP1250";

QByteArray StringToAnsi(const QString& text);
QString AnsiToString(const QByteArray& bytes);

// Any code page iconv knows ("CP852", "CP1250", "ISO-8859-2"...). Raise
// EConvertError "Code page '%s' is not supported" for an unknown name.
QString ConvertFromCodePage(const QByteArray& bytes, const char* codePage);
QByteArray ConvertToCodePage(const QString& text, const char* codePage);

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates).
bool IsValidUtf8(const QByteArray& bytes);

// How a text file is stored. The original's Windows files are either ANSI
// (no BOM) or UTF-8 with a BOM; UTF-8 without a BOM is what new files here use.
// Windows editors also save "Unicode" files: UTF-16 or UTF-32 with a BOM.
enum TTextEncoding { teAnsi, teUTF8, teUTF8NoBOM, teUTF16LE, teUTF16BE, teUTF32LE, teUTF32BE };

// Decodes a text file: a byte-order mark decides (UTF-8, UTF-32 LE/BE,
// UTF-16 LE/BE); otherwise bytes that are valid UTF-8 with at least one
// non-ASCII character are UTF-8 without a BOM; anything else is ANSI
// (Windows-1250). Pure ASCII is reported as `asciiAs` (the encoding its
// writer would use for it). The UTF-16 and UTF-32 forms are written with
// their mark.
QString DecodeText(const QByteArray& bytes, TTextEncoding* detected = nullptr, TTextEncoding asciiAs = teAnsi);
QByteArray EncodeText(const QString& text, TTextEncoding encoding);
