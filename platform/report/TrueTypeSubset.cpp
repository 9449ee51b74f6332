/*
 * Builds a smaller font from the tables of one face. It first grows the requested glyph set until
 * the parts of composite glyphs are in it, then rebuilds the outline and location tables for that
 * set, blanks unused widths and writes a new table directory. Every number is stored high byte
 * first through the small helpers. The head table needs a fixed order: its checksum field is
 * zeroed before any sum is taken and filled in last, once the whole file exists.
 */
#include "platform/report/TrueTypeSubset.h"

#include "platform/report/FontFace.h"

#include <algorithm>
#include <cstring>

namespace {

// Overwrites in place, so both bytes must already exist; the Append helpers are the ones that grow
// the array.
void PutU16(QByteArray& b, qsizetype at, uint16_t v)
{
    b[at] = char(v >> 8);
    b[at + 1] = char(v);
}

void PutU32(QByteArray& b, qsizetype at, uint32_t v)
{
    PutU16(b, at, uint16_t(v >> 16));
    PutU16(b, at + 2, uint16_t(v));
}

void AppendU16(QByteArray& b, uint16_t v)
{
    b.append(char(v >> 8));
    b.append(char(v));
}

void AppendU32(QByteArray& b, uint32_t v)
{
    AppendU16(b, uint16_t(v >> 16));
    AppendU16(b, uint16_t(v));
}

// Adds the data as big-endian 32-bit words modulo 2^32, treating a missing tail as zeros. The
// bytes 01 02 03 04 05 give 0x01020304 + 0x05000000 = 0x06020304, the same as for the padded table
// in the file.
uint32_t CheckSum(const QByteArray& t)
{
    uint32_t sum = 0;
    const qsizetype n = t.size();
    for (qsizetype i = 0; i < n; i += 4) {
        uint32_t v = 0;
        for (int k = 0; k < 4; ++k)
            v = (v << 8) | (i + k < n ? uint8_t(t[i + k]) : 0);
        sum += v;
    }
    return sum;
}

struct Table {
    char tag[4];
    QByteArray data;
};

} // namespace

QByteArray frxSubsetTrueType(const TfrxFontFace& face, const std::vector<uint16_t>& glyphs)
{
    QByteArray head = face.Table("head"), maxp = face.Table("maxp"), hhea = face.Table("hhea");
    const QByteArray loca = face.Table("loca"), glyf = face.Table("glyf");
    QByteArray hmtx = face.Table("hmtx");
    if (head.size() < 54 || maxp.size() < 6 || hhea.size() < 36 || loca.isEmpty() || glyf.isEmpty())
        return {};
    const int numGlyphs = ttU16(maxp.constData() + 4);
    const bool longLoca = ttS16(head.constData() + 50) != 0;
    // One entry more than there are glyphs is needed, because a glyph ends where the next one
    // starts.
    if (loca.size() < (numGlyphs + 1) * (longLoca ? 4 : 2))
        return {};
    // Short entries hold half the byte offset, so 150 means byte 300. A range that runs backwards
    // or past glyf becomes empty, which lets callers use the result unchecked.
    auto glyphRange = [&](int g, uint32_t& off, uint32_t& end) {
        if (longLoca) {
            off = ttU32(loca.constData() + 4 * g);
            end = ttU32(loca.constData() + 4 * g + 4);
        } else {
            off = 2u * ttU16(loca.constData() + 2 * g);
            end = 2u * ttU16(loca.constData() + 2 * g + 2);
        }
        if (end < off || end > uint32_t(glyf.size()))
            off = end = 0;
    };

    // The glyphs to keep: .notdef, the used ones and their components.
    std::vector<uint8_t> keep(size_t(numGlyphs), 0);
    std::vector<int> work;
    // A glyph enters the work list only when first marked, so components that refer to each other
    // in a circle still end. Indexes outside the face are ignored.
    auto mark = [&](int g) {
        if (g >= 0 && g < numGlyphs && !keep[size_t(g)]) {
            keep[size_t(g)] = 1;
            work.push_back(g);
        }
    };
    mark(0);
    for (uint16_t g : glyphs)
        mark(g);
    while (!work.empty()) {
        const int g = work.back();
        work.pop_back();
        uint32_t off, end;
        glyphRange(g, off, end);
        // A negative contour count marks a composite glyph; its component records follow the
        // 10-byte glyph header.
        if (end - off < 10 || ttS16(glyf.constData() + off) >= 0)
            continue;
        uint32_t p = off + 10;
        for (;;) {
            if (p + 4 > end)
                break;
            const uint16_t flags = ttU16(glyf.constData() + p);
            mark(ttU16(glyf.constData() + p + 2));
            // Steps over flags, glyph index and two arguments of a word or a byte each, then over
            // an optional scale. Flags 0x0029 mean word arguments, one scale value and more to
            // come: 4 + 4 + 2 = 10 bytes to the next record.
            p += 4 + ((flags & 0x0001) ? 4 : 2);
            if (flags & 0x0008)
                p += 2;
            else if (flags & 0x0040)
                p += 4;
            else if (flags & 0x0080)
                p += 8;
            if (!(flags & 0x0020))
                break;
        }
    }

    QByteArray newGlyf, newLoca;
    newLoca.reserve((numGlyphs + 1) * 4);
    // Every glyph gets a location entry, kept or not. A dropped one adds no data, so its start
    // equals the next start and it reads as empty while later indexes stay put.
    for (int g = 0; g < numGlyphs; ++g) {
        AppendU32(newLoca, uint32_t(newGlyf.size()));
        if (!keep[size_t(g)])
            continue;
        uint32_t off, end;
        glyphRange(g, off, end);
        newGlyf.append(glyf.constData() + off, end - off);
        while (newGlyf.size() % 4)
            newGlyf.append('\0');
    }
    AppendU32(newLoca, uint32_t(newGlyf.size()));

    // Widths of glyphs that are not kept are cleared: nothing draws them and
    // the zeros compress to nothing.
    const int numMetrics = ttU16(hhea.constData() + 34);
    for (int g = 0; g < numGlyphs && 4 * g + 4 <= hmtx.size(); ++g) {
        if (keep[size_t(g)])
            continue;
        // The first numMetrics glyphs have 4-byte records of width and bearing, the rest a 2-byte
        // bearing only. With 3 metrics, glyph 5 has its bearing at 4 * 3 + 2 * 2 = 16.
        if (g < numMetrics)
            PutU32(hmtx, 4 * g, 0);
        else if (4 * numMetrics + 2 * (g - numMetrics) + 2 <= hmtx.size())
            PutU16(hmtx, 4 * numMetrics + 2 * (g - numMetrics), 0);
    }

    PutU32(head, 8, 0);          // checkSumAdjustment, set below
    // The flag must agree with newLoca, which is always written with 32-bit offsets.
    PutU16(head, 50, 1);         // long loca
    QByteArray post = face.Table("post");
    if (post.size() >= 32) {
        post.truncate(32);
        PutU32(post, 0, 0x00030000);   // no glyph names
    }

    std::vector<Table> tables;
    auto add = [&](const char* tag, const QByteArray& data) {
        if (data.isEmpty())
            return;
        Table t;
        memcpy(t.tag, tag, 4);
        t.data = data;
        tables.push_back(std::move(t));
    };
    add("OS/2", face.Table("OS/2"));
    add("cvt ", face.Table("cvt "));
    add("fpgm", face.Table("fpgm"));
    add("glyf", newGlyf);
    add("head", head);
    add("hhea", hhea);
    add("hmtx", hmtx);
    add("loca", newLoca);
    add("maxp", maxp);
    add("post", post);
    add("prep", face.Table("prep"));
    // The directory has to be in byte order of the tags, where capitals come before small letters,
    // so that readers can search it by halves.
    std::sort(tables.begin(), tables.end(), [](const Table& a, const Table& b) { return memcmp(a.tag, b.tag, 4) < 0; });

    const uint16_t n = uint16_t(tables.size());
    uint16_t pow2 = 1, log2 = 0;
    // Finds the largest power of two not above n for the directory's search fields. Eleven tables
    // give 8 and 3, hence 128, 3 and 176 - 128 = 48.
    while (pow2 * 2 <= n) {
        pow2 *= 2;
        ++log2;
    }
    QByteArray out;
    AppendU32(out, 0x00010000);
    AppendU16(out, n);
    AppendU16(out, uint16_t(pow2 * 16));
    AppendU16(out, log2);
    AppendU16(out, uint16_t(n * 16 - pow2 * 16));
    uint32_t offset = 12 + 16u * n;
    qsizetype headOffset = 0;
    for (const Table& t : tables) {
        out.append(t.tag, 4);
        AppendU32(out, CheckSum(t.data));
        AppendU32(out, offset);
        AppendU32(out, uint32_t(t.data.size()));
        if (memcmp(t.tag, "head", 4) == 0)
            headOffset = offset;
        // Offsets advance by the padded size while the directory records the real one: 54 bytes of
        // head take up 56. The loop that writes the data must pad in the same way.
        offset += (uint32_t(t.data.size()) + 3) & ~3u;
    }
    for (const Table& t : tables) {
        out.append(t.data);
        while (out.size() % 4)
            out.append('\0');
    }
    // The field is still zero here, so storing the difference makes the words of the finished file
    // add up to 0xB1B0AFBA.
    PutU32(out, headOffset + 8, 0xB1B0AFBAu - CheckSum(out));
    return out;
}
