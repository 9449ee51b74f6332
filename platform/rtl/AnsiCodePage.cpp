/*
 * Converts text between QString and 8-bit code pages, and reads and writes whole text files in
 * several encodings. Code page work goes through one iconv wrapper that passes UTF-8 on the
 * QString side and puts a question mark where a sequence cannot be converted. Decoding a file
 * tries the byte-order marks, then strict UTF-8, and falls back to the ANSI code page. That order
 * matters, because the ANSI step accepts any bytes and so must come last.
 */
#include "platform/rtl/AnsiCodePage.h"
#include "platform/rtl/Exceptions.h"
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <cerrno>
#include <iconv.h>

namespace {

// Owns one conversion descriptor for its lifetime. Copying is disabled because two copies would
// close the same descriptor.
class Iconv {
public:
    Iconv(const char* to, const char* from, const char* nameForError)
        : FCd(iconv_open(to, from))
    {
        // Throwing from the constructor means the destructor does not run, so the invalid
        // descriptor is never passed to iconv_close.
        if (FCd == iconv_t(-1))
            throw EConvertError(QStringLiteral("Code page '%1' is not supported").arg(QString::fromLatin1(nameForError)));
    }
    ~Iconv() { iconv_close(FCd); }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    // Converts `in`; a sequence that cannot be converted is skipped (its length
    // given by `skip`) and replaced by `replacement` in the output.
    QByteArray Run(const QByteArray& in, const QByteArray& replacement, int (*skip)(const char*, size_t)) const
    {
        QByteArray out;
        out.reserve(in.size() * 2 + 16);
        char* inp = const_cast<char*>(in.constData());
        size_t inLeft = size_t(in.size());
        char buf[4096];
        // iconv moves inp and lowers inLeft itself, so each pass resumes where the last one
        // stopped. Output of any length goes through the fixed buffer piece by piece.
        while (inLeft > 0) {
            char* outp = buf;
            size_t outLeft = sizeof buf;
            size_t r = iconv(FCd, &inp, &inLeft, &outp, &outLeft);
            // Saved at once, because the append below may allocate memory and change errno.
            int err = errno;
            // Done before the result is looked at: even a failed call has usually converted the
            // text ahead of the bad sequence.
            out.append(buf, qsizetype(outp - buf));
            if (r != size_t(-1))
                continue;
            // The buffer was merely full; it has just been emptied, so the same input goes on.
            if (err == E2BIG)
                continue;
            // EILSEQ, or EINVAL (a sequence cut short at the end)
            size_t n = std::min(inLeft, size_t(skip(inp, inLeft)));
            // The skip functions return at least 1 for the input left here, so the loop always
            // advances, and the limit to inLeft keeps the unsigned count from wrapping.
            inp += n;
            inLeft -= n;
            out += replacement;
        }
        // flush a stateful encoder
        char* outp = buf;
        size_t outLeft = sizeof buf;
        // A null input asks iconv to return to its initial state and write out any closing
        // sequence that needs.
        iconv(FCd, nullptr, nullptr, &outp, &outLeft);
        out.append(buf, qsizetype(outp - buf));
        return out;
    }

private:
    iconv_t FCd;
};

// Used when reading a code page, where a bad sequence has no known length: each byte skipped gives
// its own question mark.
int SkipByte(const char*, size_t) { return 1; }

// Length of the UTF-8 sequence at p (input comes from QString, so well formed).
int SkipUtf8Char(const char* p, size_t left)
{
    // The lead byte tells the length, so a whole character is replaced by one question mark:
    // U+2192 is E2 86 92, and 0xE2 gives 3.
    unsigned char c = static_cast<unsigned char>(*p);
    int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    return int(std::min(size_t(n), left));
}

} // namespace

QString ConvertFromCodePage(const QByteArray& bytes, const char* codePage)
{
    Iconv cv("UTF-8", codePage, codePage);
    return QString::fromUtf8(cv.Run(bytes, QByteArrayLiteral("?"), SkipByte));
}

QByteArray ConvertToCodePage(const QString& text, const char* codePage)
{
    Iconv cv(codePage, "UTF-8", codePage);
    return cv.Run(text.toUtf8(), QByteArrayLiteral("?"), SkipUtf8Char);
}

QByteArray StringToAnsi(const QString& text) { return ConvertToCodePage(text, AnsiCodePageName); }
QString AnsiToString(const QByteArray& bytes)
{
    // ASCII is the same in the ANSI code page: no converter for the
    // short field texts that are mostly plain ASCII.
    bool ascii = true;
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    return ascii ? QString::fromLatin1(bytes) : ConvertFromCodePage(bytes, AnsiCodePageName);
}

bool IsValidUtf8(const QByteArray& bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        unsigned char c = p[i];
        if (c < 0x80) { ++i; continue; }
        int len;
        uint32_t cp;
        // C0 and C1 could only start overlong forms, and leads above F4 only code points past
        // 10FFFF, so all of these fall through to the rejection.
        if (c >= 0xC2 && c <= 0xDF) { len = 2; cp = c & 0x1F; }
        else if (c >= 0xE0 && c <= 0xEF) { len = 3; cp = c & 0x0F; }
        else if (c >= 0xF0 && c <= 0xF4) { len = 4; cp = c & 0x07; }
        else return false;
        // A sequence cut off by the end of the data makes the whole input invalid, and stops the
        // loop below from reading past it.
        if (i + len > n) return false;
        for (int k = 1; k < len; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        // Checks what the lead byte alone cannot show. E0 80 AF decodes to 0x2F, which is below
        // 0x800 and so overlong; ED A0 80 decodes to the surrogate 0xD800.
        if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += len;
    }
    return true;
}

namespace {

// Byte-order marks; UTF-32 LE's begins with UTF-16 LE's, so it is tried first.
struct TTextMark {
    const char* bytes;
    // Stored because the UTF-32 marks contain zero bytes, at which a string length would stop
    // short.
    int size;
    TTextEncoding encoding;
    QStringConverter::Encoding converter;
};
const TTextMark TextMarks[] = {
    {"\xEF\xBB\xBF", 3, teUTF8, QStringConverter::Utf8},
    {"\xFF\xFE\x00\x00", 4, teUTF32LE, QStringConverter::Utf32LE},
    {"\x00\x00\xFE\xFF", 4, teUTF32BE, QStringConverter::Utf32BE},
    {"\xFF\xFE", 2, teUTF16LE, QStringConverter::Utf16LE},
    {"\xFE\xFF", 2, teUTF16BE, QStringConverter::Utf16BE},
};

} // namespace

QString DecodeText(const QByteArray& bytes, TTextEncoding* detected, TTextEncoding asciiAs)
{
    TTextEncoding enc;
    QString text;
    const TTextMark* mark = nullptr;
    for (const TTextMark& m : TextMarks)
        if (bytes.startsWith(QByteArrayView(m.bytes, m.size))) {
            mark = &m;
            break;
        }
    if (mark) {
        enc = mark->encoding;
        QStringDecoder decoder(mark->converter, QStringConverter::Flag::Stateless);
        text = decoder.decode(QByteArrayView(bytes).sliced(mark->size));
    } else if (IsValidUtf8(bytes)) {
        // Pure ASCII reads the same either way, so the caller's choice is reported. Empty input
        // counts as ASCII too.
        bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        enc = ascii ? asciiAs : teUTF8NoBOM;
        text = QString::fromUtf8(bytes);
    } else {
        enc = teAnsi;
        text = AnsiToString(bytes);
    }
    if (detected)
        *detected = enc;
    return text;
}

QByteArray EncodeText(const QString& text, TTextEncoding encoding)
{
    switch (encoding) {
    case teAnsi: return StringToAnsi(text);
    case teUTF8: return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
    case teUTF16LE:
    case teUTF16BE:
    case teUTF32LE:
    case teUTF32BE:
        // Takes the mark from the table DecodeText uses, so what is written here is recognised on
        // reading.
        for (const TTextMark& m : TextMarks)
            if (m.encoding == encoding) {
                QStringEncoder encoder(m.converter, QStringConverter::Flag::Stateless);
                return QByteArray(m.bytes, m.size) + QByteArray(encoder.encode(text));
            }
        return text.toUtf8();
    default: return text.toUtf8();
    }
}
