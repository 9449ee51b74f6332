/*
 * Builds a complete Jet4 database image in memory and writes it to a file in one go. Build packs
 * each table's rows into data pages first, because only then are the page numbers and counts known
 * that the usage maps need; the table definitions come after that, since they point at the maps. A
 * page's number is simply its position in the output, so the order in which pages are appended
 * must match the numbers handed out earlier. The helpers in detail keep no state between calls,
 * and content that outgrows its single page is reported as a std::runtime_error.
 */
#pragma once
// A minimal Jet4 (.mdb) writer for test fixtures. Debian has nothing that
// creates Access files, so the readers' tests build theirs: tables of
// integer, double, date-time and text columns, without indexes; each
// table's rows in data pages listed by its usage map, and the catalog
// MSysObjects on page 2 where every reader starts.
//
// Texts are stored as plain UCS-2; a NULL is an invalid QVariant; a date
// and time is a QDateTime (days since 1899-12-30 in the file).

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>
#include <QVariant>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace jet4 {

enum class Type : uint8_t { Int16 = 0x03, Int32 = 0x04, Double = 0x07, DateTime = 0x08, Text = 0x0A, Ole = 0x0B };

struct Column {
    QString Name;
    Type Kind = Type::Int32;
    int TextLength = 50;  // characters, for Text
};

// Each row holds its values in column order. A row shorter than Columns is allowed: PackRow treats
// the missing trailing values as NULL, and it ignores values beyond the last column.
struct Table {
    QString Name;
    std::vector<Column> Columns;
    std::vector<std::vector<QVariant>> Rows;
};

namespace detail {

constexpr int PageSize = 4096;
constexpr int RowCountOffset = 0x0c;

// Low byte first. The Put functions overwrite bytes that must already exist, while the Append
// functions grow the buffer.
inline void Put16(QByteArray& b, int at, uint32_t v)
{
    b[at] = char(v & 0xff);
    b[at + 1] = char((v >> 8) & 0xff);
}
inline void Put32(QByteArray& b, int at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xff);
}
inline void Append16(QByteArray& b, uint32_t v)
{
    b.append(char(v & 0xff));
    b.append(char((v >> 8) & 0xff));
}
inline void Append32(QByteArray& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xff));
}
inline QByteArray Ucs2(const QString& s)
{
    QByteArray out;
    for (QChar c : s)
        Append16(out, c.unicode());
    return out;
}

// The header's fixed region is kept under RC4 with a well-known key.
inline void Rc4(QByteArray& buf, int at, int len)
{
    const uint8_t key[4] = {0xc7, 0xda, 0x39, 0x6b};
    uint8_t s[256];
    for (int i = 0; i < 256; ++i)
        s[i] = uint8_t(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + s[i] + key[i % 4]) & 0xff;
        std::swap(s[i], s[j]);
    }
    // The key stream is XORed over the bytes, so running the same call a second time restores the
    // plain content.
    for (int n = 0, x = 0, y = 0; n < len; ++n) {
        x = (x + 1) & 0xff;
        y = (y + s[x]) & 0xff;
        std::swap(s[x], s[y]);
        buf[at + n] = char(uint8_t(buf[at + n]) ^ s[(s[x] + s[y]) & 0xff]);
    }
}

// PackRow and TableDefinition both split the columns by this test. A new type has to be classified
// here and sized in FixedSize, or rows and definitions would disagree about where values lie.
inline bool IsFixed(Type t) { return t != Type::Text && t != Type::Ole; }
inline int FixedSize(Type t)
{
    switch (t) {
    case Type::Int16: return 2;
    case Type::Int32: return 4;
    case Type::Double:
    case Type::DateTime: return 8;
    case Type::Text:
    case Type::Ole: return 0;
    }
    return 0;
}

// Whole days are the integer part and the time of day is the fraction: 1900-01-01 12:00 is two
// days after the epoch plus half a day, so 2.5.
inline double OleDate(const QDateTime& dt)
{
    static const QDate epoch(1899, 12, 30);
    const qint64 days = epoch.daysTo(dt.date());
    const double frac = dt.time().msecsSinceStartOfDay() / 86400000.0;
    return double(days) + frac;
}

// Row layout: column count, fixed values, variable values, end of the variable data, variable
// offsets in reverse, their count, null bitmap. For an Int32 and the text "ab" the fixed part
// takes bytes 2 to 5, the text starts at 6 and ends at 10, and the tail is 10, 6, 1 and the bitmap
// 0x03, 17 bytes in all.
inline QByteArray PackRow(const Table& t, const std::vector<QVariant>& row)
{
    const int n = int(t.Columns.size());
    QByteArray fixed, var;
    std::vector<int> varOffsets;
    // One bit per column, rounded up to whole bytes. A set bit means that a value is present, so
    // the bitmap starts out as all NULL.
    QByteArray nulls((n + 7) / 8, '\0');
    // fixed values follow the column count
    for (int i = 0; i < n; ++i) {
        const Column& c = t.Columns[size_t(i)];
        if (!IsFixed(c.Kind))
            continue;
        const QVariant v = i < int(row.size()) ? row[size_t(i)] : QVariant();
        // A NULL still occupies its full width as zeros, because the definition gives each fixed
        // column one offset that holds for all rows.
        QByteArray bytes(FixedSize(c.Kind), '\0');
        if (v.isValid()) {
            nulls[i / 8] = char(uint8_t(nulls[i / 8]) | (1 << (i % 8)));
            if (c.Kind == Type::Int16) {
                Put16(bytes, 0, uint32_t(uint16_t(int16_t(v.toInt()))));
            } else if (c.Kind == Type::Int32) {
                Put32(bytes, 0, uint32_t(int32_t(v.toInt())));
            } else {
                const double d = c.Kind == Type::DateTime ? OleDate(v.toDateTime()) : v.toDouble();
                uint64_t u = 0;
                std::memcpy(&u, &d, 8);
                Put32(bytes, 0, uint32_t(u & 0xffffffffu));
                Put32(bytes, 4, uint32_t(u >> 32));
            }
        }
        fixed += bytes;
    }
    const int varStart = 2 + int(fixed.size());
    for (int i = 0; i < n; ++i) {
        const Column& c = t.Columns[size_t(i)];
        if (IsFixed(c.Kind))
            continue;
        const QVariant v = i < int(row.size()) ? row[size_t(i)] : QVariant();
        // Recorded for a NULL too. Its offset then equals the following one, which reads as length
        // zero; the bitmap tells it apart from an empty text.
        varOffsets.push_back(varStart + int(var.size()));
        if (v.isValid()) {
            nulls[i / 8] = char(uint8_t(nulls[i / 8]) | (1 << (i % 8)));
            var += c.Kind == Type::Ole ? v.toByteArray() : Ucs2(v.toString().left(c.TextLength));
        }
    }
    QByteArray out;
    Append16(out, uint32_t(n));
    out += fixed;
    out += var;
    if (!varOffsets.empty()) {
        Append16(out, uint32_t(varStart + var.size()));  // end of the variable data
        for (auto it = varOffsets.rbegin(); it != varOffsets.rend(); ++it)
            Append16(out, uint32_t(*it));
        Append16(out, uint32_t(varOffsets.size()));
    }
    out += nulls;
    return out;
}

inline QByteArray NewPage(uint8_t type)
{
    QByteArray p(PageSize, '\0');
    p[0] = char(type);
    p[1] = 0x01;
    return p;
}

// Rows of one page, stored from the page's end towards its start.
struct RowPage {
    QByteArray Page;
    int Rows = 0;
    int Low = PageSize;
    explicit RowPage(uint32_t owner) : Page(NewPage(0x01)) { Put32(Page, 4, owner); }
    // Leaves room for the row and for one more two-byte slot in the row table. On an empty page
    // the slots end at byte 16, so a row of up to 4080 bytes fits. Add does not check this itself.
    bool Fits(int len) const { return Low - len >= RowCountOffset + 2 + 2 * (Rows + 1) && Rows < 1000; }
    int Add(const QByteArray& row)
    {
        Low -= int(row.size());
        std::memcpy(Page.data() + Low, row.constData(), size_t(row.size()));
        // The slot index is the row count before the increment; the free space below is computed
        // after it. A first row of 17 bytes starts at 4079, has its slot at 14 and leaves 4079 -
        // 16 = 4063 bytes free.
        Put16(Page, RowCountOffset + 2 + 2 * Rows, uint32_t(Low));
        ++Rows;
        Put16(Page, RowCountOffset, uint32_t(Rows));
        Put16(Page, 2, uint32_t(Low - (RowCountOffset + 2 + 2 * Rows)));
        return Rows - 1;
    }
};

// The two map arguments are row pointers into the usage map page, made by Build. The numbers in
// the remarks below are offsets in the page; the buffer d starts at 8, so they are 8 higher than
// the position in d.
inline QByteArray TableDefinition(const Table& t, bool system, uint32_t rows, uint32_t usedMap, uint32_t freeMap)
{
    QByteArray p = NewPage(0x02);
    QByteArray d;  // from offset 8
    int numVar = 0;
    for (const Column& c : t.Columns)
        numVar += IsFixed(c.Kind) ? 0 : 1;
    const int n = int(t.Columns.size());
    Append32(d, 0);            // length, set below
    Append32(d, 0);            // unknown
    Append32(d, rows);         // 16
    Append32(d, 0);            // autonumber
    d.append(char(0));         // autonumber flag
    d.append(QByteArray(3, '\0'));
    Append32(d, 0);
    d.append(QByteArray(8, '\0'));
    d.append(char(system ? 0x53 : 0x4e));  // 40
    Append16(d, uint32_t(n));      // max columns
    Append16(d, uint32_t(numVar)); // 43
    Append16(d, uint32_t(n));      // 45
    Append32(d, 0);                // logical indexes
    Append32(d, 0);                // index entries
    Append32(d, usedMap);          // 55
    Append32(d, freeMap);          // 59
    int fixedOffset = 0, varIndex = 0;
    for (int i = 0; i < n; ++i) {
        const Column& c = t.Columns[size_t(i)];
        const bool fixed = IsFixed(c.Kind);
        QByteArray e(25, '\0');
        e[0] = char(c.Kind);
        Put16(e, 5, uint32_t(i));
        // Variable columns are numbered among themselves, in the order in which PackRow records
        // their offsets.
        Put16(e, 7, fixed ? 0 : uint32_t(varIndex));
        Put16(e, 9, uint32_t(i));
        if (c.Kind == Type::Text)
            Put16(e, 11, 0x409);
        e[15] = char((fixed ? 0x01 : 0x00) | 0x02);
        // Counted from the first byte after the row's column count. With Int32, Double and Text
        // columns the fixed offsets are 0 and 4, and the text gets variable index 0.
        Put16(e, 21, fixed ? uint32_t(fixedOffset) : 0);
        // The length is in bytes, so a text of 50 characters declares 100.
        Put16(e, 23, uint32_t(fixed ? FixedSize(c.Kind) : c.Kind == Type::Ole ? 0 : 2 * c.TextLength));
        d += e;
        if (fixed)
            fixedOffset += FixedSize(c.Kind);
        else
            ++varIndex;
    }
    // The names follow only after all column entries, in the same order, each preceded by its
    // length in bytes.
    for (const Column& c : t.Columns) {
        const QByteArray name = Ucs2(c.Name);
        Append16(d, uint32_t(name.size()));
        d += name;
    }
    Append16(d, 0xffff);
    if (8 + d.size() > PageSize)
        throw std::runtime_error("jet4: table definition does not fit one page");
    // Fills in the length reserved at the start of d; it does not count the page's first 8 bytes.
    Put32(d, 0, uint32_t(d.size()));
    std::memcpy(p.data() + 8, d.constData(), size_t(d.size()));
    Put16(p, 2, uint32_t(PageSize - 8 - d.size() - 8));
    return p;
}

} // namespace detail

inline QByteArray Build(const std::vector<Table>& userTables)
{
    using namespace detail;
    Table catalog{QStringLiteral("MSysObjects"),
                  {{QStringLiteral("Id"), Type::Int32},
                   {QStringLiteral("ParentId"), Type::Int32},
                   {QStringLiteral("Name"), Type::Text, 128},
                   {QStringLiteral("Type"), Type::Int16},
                   {QStringLiteral("Flags"), Type::Int32},
                   {QStringLiteral("LvProp"), Type::Ole}},
                  {}};
    // pages: 0 header, 1 global map, 2 catalog definition, 3 usage maps,
    // 4.. the tables' definitions, then the data pages
    const uint32_t firstUserDef = 4;
    catalog.Rows.push_back({2, 0x0F000000, QStringLiteral("MSysObjects"), 1, int(0x80000000u)});
    // The Id is the page number of the table's definition, which is how a reader gets from a name
    // to its table. Rows give five of the six values, so LvProp is stored as NULL.
    for (size_t i = 0; i < userTables.size(); ++i)
        catalog.Rows.push_back({int(firstUserDef + i), 0x0F000000, userTables[i].Name, 1, 0});

    std::vector<const Table*> all{&catalog};
    std::vector<uint32_t> defPage{2};
    for (size_t i = 0; i < userTables.size(); ++i) {
        all.push_back(&userTables[i]);
        defPage.push_back(firstUserDef + uint32_t(i));
    }

    // Data pages are numbered from here. With two user tables the definitions are pages 4 and 5,
    // the catalog's rows start on page 6 and the first user table's rows follow them.
    uint32_t next = firstUserDef + uint32_t(userTables.size());
    std::vector<QByteArray> dataPages;
    std::vector<std::pair<uint32_t, uint32_t>> span;  // first data page, count
    for (size_t t = 0; t < all.size(); ++t) {
        const uint32_t first = next;
        uint32_t count = 0;
        RowPage page(defPage[t]);
        for (const auto& row : all[t]->Rows) {
            const QByteArray packed = PackRow(*all[t], row);
            if (!page.Fits(int(packed.size()))) {
                dataPages.push_back(page.Page);
                ++count;
                page = RowPage(defPage[t]);
            }
            page.Add(packed);
        }
        // A table without rows gets no data page, and its span is recorded as 0, 0.
        if (page.Rows > 0) {
            dataPages.push_back(page.Page);
            ++count;
        }
        next += count;
        span.emplace_back(count ? first : 0, count);
    }

    RowPage maps(0);
    std::vector<std::pair<uint32_t, uint32_t>> mapRows;
    for (const auto& [first, count] : span) {
        QByteArray used;
        used.append(char(0));
        Append32(used, first);
        // Bit i stands for page first + i, so ten pages need two bytes. An empty table still gets
        // one zero byte.
        QByteArray bits(std::max<int>(1, int((count + 7) / 8)), '\0');
        for (uint32_t i = 0; i < count; ++i)
            bits[int(i / 8)] = char(uint8_t(bits[int(i / 8)]) | (1 << (i % 8)));
        used += bits;
        // The free-space map repeats the type byte and start page but sets no bit, so no page is
        // offered as having room.
        QByteArray none = used.left(5) + QByteArray(bits.size(), '\0');
        if (!maps.Fits(int(used.size() + none.size())))
            throw std::runtime_error("jet4: usage maps do not fit one page");
        // A map pointer is the page number, 3, shifted above the row number in the low byte: row 1
        // gives 0x301.
        const uint32_t u = (3u << 8) | uint32_t(maps.Add(used));
        const uint32_t f = (3u << 8) | uint32_t(maps.Add(none));
        mapRows.emplace_back(u, f);
    }

    QByteArray header(PageSize, '\0');
    header[1] = 0x01;
    std::memcpy(header.data() + 4, "Standard Jet DB", 15);
    header[0x14] = 0x01;
    Put16(header, 0x3c, 1252);
    Put32(header, 0x3e, 0);      // no database key: pages are not encrypted
    Put16(header, 0x6e, 0x409);  // general sort order
    // Has to come after the fields at 0x3c, 0x3e and 0x6e are set, as they lie inside the
    // enciphered range 0x18 to 0x97.
    Rc4(header, 0x18, 128);

    QByteArray out = header;
    QByteArray global = NewPage(0x05);
    out += global;
    // Same order as in the all list, catalog first, with the map page slipped in behind it, so
    // that the user definitions land on page 4 onwards as numbered above.
    for (size_t t = 0; t < all.size(); ++t) {
        const QByteArray def = TableDefinition(*all[t], t == 0, uint32_t(all[t]->Rows.size()), mapRows[t].first,
                                               mapRows[t].second);
        if (t == 0) {
            out += def;          // page 2
            out += maps.Page;    // page 3
        } else {
            out += def;
        }
    }
    for (const QByteArray& p : dataPages)
        out += p;
    return out;
}

// Replaces an existing file. Failure to open or a short write throws, so a test stops here and not
// later in the reader it is checking.
inline void Write(const QString& path, const std::vector<Table>& tables)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("jet4: cannot write " + path.toStdString());
    const QByteArray bytes = Build(tables);
    if (f.write(bytes) != bytes.size())
        throw std::runtime_error("jet4: short write " + path.toStdString());
}

} // namespace jet4
