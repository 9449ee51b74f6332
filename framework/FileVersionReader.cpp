/*
 * Answers a file's four version numbers by parsing the bytes of a PE image, or from the build's
 * version text when the file is the running program. ReadFileVersionNumbers picks the way and
 * loads the file; ReadPeVersionNumbers walks the headers, the section table and three levels of
 * resource directory down to the fixed version block. Offsets met on that walk are read through
 * Reader, and the numbers are set only on success.
 */
#include "framework/FileVersionReader.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#ifndef CARVANTIS_VERSION_TEXT
#error "CARVANTIS_VERSION_TEXT comes from the top CMakeLists.txt"
#endif

namespace {

// Bounds-checked little-endian reads: the file is outside input.
struct Reader {
    const QByteArray& d;
    // Stays false after the first read out of bounds, which answers 0, so several reads can be
    // made before one test.
    bool ok = true;
    uint32_t U16(qint64 off)
    {
        if (off < 0 || off + 2 > d.size()) {
            ok = false;
            return 0;
        }
        auto p = reinterpret_cast<const uint8_t*>(d.constData()) + off;
        return uint32_t(p[0]) | uint32_t(p[1]) << 8;
    }
    uint32_t U32(qint64 off) { return U16(off) | U16(off + 2) << 16; }
};

constexpr uint32_t VersionSignature = 0xFEEF04BD;
constexpr uint32_t RT_VERSION = 16;
constexpr uint32_t SubdirectoryFlag = 0x80000000u;

} // namespace

QString HbProgramVersion()
{
    return QStringLiteral(CARVANTIS_VERSION_TEXT);
}

bool ReadPeVersionNumbers(const QByteArray& file, TFileVersionNumbers& numbers)
{
    Reader r{file};
    if (file.size() < 64 || file[0] != 'M' || file[1] != 'Z')
        return false;
    const qint64 pe = r.U32(0x3C);
    if (r.U32(pe) != 0x00004550u)  // "PE\0\0"
        return false;
    const qint64 coff = pe + 4;
    const uint32_t sections = r.U16(coff + 2);
    const uint32_t optSize = r.U16(coff + 16);
    const qint64 opt = coff + 20;
    const uint32_t magic = r.U16(opt);
    qint64 countAt, dirsAt;
    if (magic == 0x10B) {
        countAt = opt + 92;
        dirsAt = opt + 96;
    } else if (magic == 0x20B) {
        countAt = opt + 108;
        dirsAt = opt + 112;
    } else {
        return false;
    }
    // Entry 2 of the data directories is the resource table, so at least 3 have to exist; the ok
    // test covers the header reads above too.
    if (r.U32(countAt) < 3 || !r.ok)
        return false;
    const uint32_t rsrcRva = r.U32(dirsAt + 2 * 8);
    if (rsrcRva == 0)
        return false;
    const qint64 sectionTable = opt + optSize;
    auto rvaToOffset = [&](uint32_t rva) -> qint64 {
        for (uint32_t i = 0; i < sections && i < 96; ++i) {
            const qint64 s = sectionTable + qint64(i) * 40;
            const uint32_t vsize = r.U32(s + 8), va = r.U32(s + 12), rawSize = r.U32(s + 16), raw = r.U32(s + 20);
            // The larger of the size in memory and the size in the file counts as the section's
            // span, added in 64 bits so that it cannot wrap. With va 0x5000 and raw 0x3000, rva
            // 0x5010 gives offset 0x3010.
            const uint32_t span = vsize > rawSize ? vsize : rawSize;
            if (rva >= va && uint64_t(rva) < uint64_t(va) + span)
                return qint64(raw) + (rva - va);
        }
        return -1;
    };
    const qint64 base = rvaToOffset(rsrcRva);
    if (base < 0 || !r.ok)
        return false;

    // type RT_VERSION, then its first name, then its first language
    auto findEntry = [&](qint64 dir, bool byType) -> int64_t {
        // Entries of 8 bytes follow a 16-byte header; the cap of 4096 bounds the loop when the
        // counts are damaged. The 64-bit result keeps -1 apart from every 32-bit target.
        const uint32_t named = r.U16(dir + 12), ids = r.U16(dir + 14);
        for (uint32_t i = 0; i < named + ids && i < 4096; ++i) {
            const qint64 e = dir + 16 + qint64(i) * 8;
            const uint32_t name = r.U32(e), target = r.U32(e + 4);
            if (!r.ok)
                return -1;
            if (!byType || (!(name & SubdirectoryFlag) && name == RT_VERSION))
                return target;
        }
        return -1;
    };
    int64_t t = findEntry(base, true);
    if (t < 0 || !(t & SubdirectoryFlag))
        return false;
    // A set top bit means another directory, at an offset from the start of the resources; at the
    // third level the bit has to be clear, as that target is the data entry.
    t = findEntry(base + (t & ~SubdirectoryFlag), false);
    if (t < 0 || !(t & SubdirectoryFlag))
        return false;
    t = findEntry(base + (t & ~SubdirectoryFlag), false);
    if (t < 0 || (t & SubdirectoryFlag))
        return false;
    const qint64 dataEntry = base + t;
    // Unlike the directory offsets, this address is an RVA and needs the section table again.
    const uint32_t dataRva = r.U32(dataEntry), dataSize = r.U32(dataEntry + 4);
    const qint64 data = rvaToOffset(dataRva);
    if (data < 0 || !r.ok)
        return false;
    // the fixed information follows the key text, 32-bit aligned
    for (qint64 off = data; off + 52 <= data + dataSize && off + 52 <= file.size(); off += 4) {
        if (r.U32(off) != VersionSignature)
            continue;
        // Each word packs two numbers: ms 0x00020005 and ls 0x0001002A give 2.5.1.42.
        const uint32_t ms = r.U32(off + 8), ls = r.U32(off + 12);
        numbers.Major = uint16_t(ms >> 16);
        numbers.Minor = uint16_t(ms & 0xFFFF);
        numbers.Release = uint16_t(ls >> 16);
        numbers.Build = uint16_t(ls & 0xFFFF);
        return r.ok;
    }
    return false;
}

bool ReadFileVersionNumbers(const QString& fileName, TFileVersionNumbers& numbers)
{
    const QFileInfo info(fileName);
    if (!info.isFile())
        return false;
    // Canonical paths on both sides make a symbolic link to the program count as the program
    // itself.
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    if (!self.isEmpty() && info.canonicalFilePath() == self) {
        const QStringList parts = HbProgramVersion().split(u'.');
        uint16_t* out[] = {&numbers.Major, &numbers.Minor, &numbers.Release, &numbers.Build};
        for (int i = 0; i < 4; ++i)
            *out[i] = uint16_t(i < parts.size() ? parts[i].toUInt() : 0);
        return true;
    }
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    char head[2] = {};
    if (f.read(head, 2) != 2 || head[0] != 'M' || head[1] != 'Z')
        return false;
    f.seek(0);
    return ReadPeVersionNumbers(f.readAll(), numbers);
}
