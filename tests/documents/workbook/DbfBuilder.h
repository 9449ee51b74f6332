/*
 * Lays out a DBF file in memory from a DbfSpec: a 32-byte header, 32 bytes for each field, the
 * terminator, the records with a flag byte in front of each, and the tail. The sizes and the
 * record count follow from the lists unless an override of zero or more replaces them, so a test
 * can declare something the bytes do not bear out.
 */
#pragma once
// Builds DBF bytes the way other writers lay them out, independently of the
// stream under test.

#include <QByteArray>
#include <cstdint>
#include <vector>

struct DbfFieldDef {
    const char* name;
    char type;
    uint8_t length;
};

struct DbfRecordDef {
    QByteArray data;   // padded with blanks to the record size
    char flag = ' ';
};

struct DbfSpec {
    uint8_t version = 0x03;
    uint8_t codePage = 0;
    uint8_t lang1 = 0;
    uint8_t lang2 = 0;
    std::vector<DbfFieldDef> fields;
    std::vector<DbfRecordDef> records;
    QByteArray terminator = QByteArray("\x0D", 1);   // dBase III form
    QByteArray tail = QByteArray("\x1A", 1);
    int headerSize = -1;      // override of the computed value
    int recordSize = -1;      // with the flag byte
    int64_t recordCount = -1;
};

inline QByteArray BuildDbf(const DbfSpec& s)
{
    int dataSize = 0;
    for (const auto& f : s.fields)
        dataSize += f.length;
    // An override changes the number in the header and nothing else, as the records below are
    // still laid out from dataSize. Fields of 5 and 8 bytes give 13 + 1 = 14.
    const int recordSize = s.recordSize >= 0 ? s.recordSize : dataSize + 1;
    const int headerSize = s.headerSize >= 0 ? s.headerSize
                                             : 32 + 32 * int(s.fields.size()) + int(s.terminator.size());
    const uint32_t count = s.recordCount >= 0 ? uint32_t(s.recordCount) : uint32_t(s.records.size());

    QByteArray h(32, '\0');
    h[0] = char(s.version);
    h[1] = char(124);
    h[2] = char(5);
    h[3] = char(17);
    for (int i = 0; i < 4; ++i)
        h[4 + i] = char(count >> (8 * i));
    h[8] = char(headerSize & 0xFF);
    h[9] = char(headerSize >> 8);
    h[10] = char(recordSize & 0xFF);
    h[11] = char(recordSize >> 8);
    h[29] = char(s.codePage);
    h[30] = char(s.lang1);
    h[31] = char(s.lang2);

    QByteArray out = h;
    for (const auto& f : s.fields) {
        QByteArray d(32, '\0');
        const QByteArray name(f.name);
        for (int i = 0; i < name.size() && i < 11; ++i)
            d[i] = name[i];
        d[11] = f.type;
        d[16] = char(f.length);
        out += d;
    }
    out += s.terminator;
    for (const auto& r : s.records) {
        // Short data is filled with blanks and long data is cut, so each record takes dataSize
        // bytes after its flag.
        QByteArray rec = r.data.leftJustified(dataSize, ' ', true);
        out += r.flag;
        out += rec;
    }
    out += s.tail;
    return out;
}
