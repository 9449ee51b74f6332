// The BIFF8 records of one workbook stream inside a compound file of
// 512-byte sectors, both written here.

#include "platform/report/Biff8Workbook.h"

#include "platform/rtl/Exceptions.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

void Put8(QByteArray& b, int v)
{
    b += char(v & 0xFF);
}

void Put16(QByteArray& b, uint32_t v)
{
    b += char(v & 0xFF);
    b += char((v >> 8) & 0xFF);
}

// Low half first, so the value comes out little-endian: 0x12345678 is written as 78 56 34 12.
void Put32(QByteArray& b, uint32_t v)
{
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

void PutDouble(QByteArray& b, double v)
{
    char raw[8];
    std::memcpy(raw, &v, 8);   // little-endian hosts only, as the rest of the program
    b.append(raw, 8);
}

void PutUtf16(QByteArray& b, const QString& s)
{
    for (QChar c : s)
        Put16(b, c.unicode());
}

// A record; longer data goes on in CONTINUE records.
void Record(QByteArray& out, int type, const QByteArray& data)
{
    constexpr qsizetype kMax = 8224;
    qsizetype at = 0;
    // The body runs at least once, so empty data still gets a header with length 0, as the closing
    // 0x000A records need. Data of 10000 bytes becomes one record of 8224 bytes and a CONTINUE
    // (0x003C) of 1776.
    do {
        const qsizetype n = std::min(kMax, data.size() - at);
        Put16(out, uint32_t(at == 0 ? type : 0x003C));
        Put16(out, uint32_t(n));
        out += data.mid(at, n);
        at += n;
    } while (at < data.size());
}

// A short name: count as a byte, UTF-16 characters.
QByteArray ShortString(const QString& s)
{
    QByteArray b;
    // The cut comes before the count is written, because the count has only one byte.
    const QString t = s.left(255);
    Put8(b, int(t.size()));
    // Option byte 1 marks two-byte characters; the single-byte form is not used in this code.
    Put8(b, 1);
    PutUtf16(b, t);
    return b;
}

// The shared strings: each string starts in a record of its own room; a
// string longer than the room goes on in CONTINUE records that repeat the
// option byte.
void SharedStrings(QByteArray& out, const QStringList& strings, int total)
{
    constexpr qsizetype kMax = 8224;
    QByteArray rec;
    // Two counts open the table: total is the number of cells that refer to a string,
    // strings.size() the number of distinct strings. They differ as soon as a text repeats.
    Put32(rec, uint32_t(total));
    Put32(rec, uint32_t(strings.size()));
    bool first = true;
    // Closes the current record and starts an empty one. Only the first carries the table's own
    // type, and with no strings at all the final call still writes the two counts.
    auto flush = [&] {
        Put16(out, first ? 0x00FC : 0x003C);
        Put16(out, uint32_t(rec.size()));
        out += rec;
        rec.clear();
        first = false;
    };
    for (const QString& s : strings) {
        // A string's 3-byte head must not be split, nor parted from its first character: 3 + 2 = 5
        // bytes. With 8220 bytes used only 4 are left, so the string opens the next record.
        if (kMax - rec.size() < 5)
            flush();
        Put16(rec, uint32_t(s.size()));
        Put8(rec, 1);
        for (QChar c : s) {
            // A character is never split between records. After the repeated option byte 8223
            // bytes remain, which hold 4111 characters and leave one byte unused.
            if (kMax - rec.size() < 2) {
                flush();
                Put8(rec, 1);
            }
            Put16(rec, c.unicode());
        }
    }
    flush();
}

// The compound file holding one stream named "Workbook". Beyond 109 FAT
// sectors (about 7 MB) the further FAT sector numbers go into DIFAT sectors.
QByteArray CompoundFile(QByteArray stream)
{
    constexpr uint32_t kEnd = 0xFFFFFFFE, kFree = 0xFFFFFFFF, kFatSect = 0xFFFFFFFD, kDifSect = 0xFFFFFFFC;
    // at least the small-stream cutoff, so no mini stream is needed
    if (stream.size() < 4096)
        stream.append(4096 - stream.size(), '\0');
    if (stream.size() > qsizetype(0x7FFFFFFF) - 1024 * 1024)
        throw EWriteError(QStringLiteral("Arkusz XLS jest za duży"));
    // Taken after the padding to 4096 but before the padding to whole sectors; this is the length
    // the directory entry gives.
    const uint32_t size = uint32_t(stream.size());
    if (stream.size() % 512)
        stream.append(512 - stream.size() % 512, '\0');
    const uint32_t dataSectors = uint32_t(stream.size() / 512);
    uint32_t fatSectors = 1, difatSectors = 0;
    // The FAT must also describe its own sectors and the DIFAT's, so its size is found by trial.
    // Each FAT sector holds 128 entries: 127 data sectors + 1 directory + 1 FAT make 129, too many
    // for one, so a second is added and 130 fit in 256.
    for (;;) {
        // Rounds up, as a DIFAT sector lists 127 FAT sectors: 110 FAT sectors give (1 + 126) / 127
        // = 1.
        difatSectors = fatSectors > 109 ? (fatSectors - 109 + 126) / 127 : 0;
        if (dataSectors + 1 + fatSectors + difatSectors <= fatSectors * 128)
            break;
        ++fatSectors;
    }
    // Sector numbers count from the end of the 512-byte header, in the order data, directory, FAT,
    // DIFAT. The concatenation at the end must keep this order, or every number written here
    // points to the wrong place.
    const uint32_t dirSector = dataSectors, firstFat = dataSectors + 1, firstDifat = firstFat + fatSectors;

    QByteArray h;
    h += QByteArray::fromHex("D0CF11E0A1B11AE1");
    h.append(16, '\0');
    Put16(h, 0x003E);
    Put16(h, 3);
    Put16(h, 0xFFFE);
    // Sector sizes are given as powers of two: 2^9 = 512 here, and 2^6 = 64 for the mini sectors
    // on the next line.
    Put16(h, 9);
    Put16(h, 6);
    h.append(6, '\0');
    Put32(h, 0);               // directory sectors (version 3)
    Put32(h, fatSectors);
    Put32(h, dirSector);
    Put32(h, 0);
    Put32(h, 4096);
    Put32(h, kEnd);            // no mini FAT
    Put32(h, 0);
    Put32(h, difatSectors ? firstDifat : kEnd);
    Put32(h, difatSectors);
    // The header holds the first 109 FAT sector numbers. They fill bytes 76 to 511, so the header
    // is exactly one sector long.
    for (uint32_t i = 0; i < 109; ++i)
        Put32(h, i < fatSectors ? firstFat + i : kFree);

    QByteArray dir;
    // Appends one directory entry of 128 bytes; four of them fill the single directory sector. The
    // name must leave room for its closing zero within 64 bytes, and the length counts that zero:
    // "Workbook" gives (8 + 1) * 2 = 18.
    auto entry = [&](const QString& name, int type, uint32_t child, uint32_t start, uint32_t length) {
        QByteArray e;
        PutUtf16(e, name);
        e.append(64 - e.size(), '\0');
        Put16(e, uint32_t(name.isEmpty() ? 0 : (name.size() + 1) * 2));
        Put8(e, type);
        Put8(e, 1);            // black
        Put32(e, kFree);
        Put32(e, kFree);
        Put32(e, child);
        e.append(16 + 4 + 16, '\0');
        Put32(e, start);
        Put32(e, length);
        Put32(e, 0);
        dir += e;
    };
    // The root's child is 1, the index of the "Workbook" entry that follows, so the order of these
    // calls matters. The stream starts at sector 0; the last two entries are unused and only fill
    // the sector.
    entry(QStringLiteral("Root Entry"), 5, 1, kEnd, 0);
    entry(QStringLiteral("Workbook"), 2, kFree, 0, size);
    entry(QString(), 0, kFree, 0, 0);
    entry(QString(), 0, kFree, 0, 0);

    QByteArray fat;
    fat.reserve(qsizetype(fatSectors) * 512);
    // The stream lies in consecutive sectors, so each entry names the next one and the last ends
    // the chain.
    for (uint32_t i = 0; i < dataSectors; ++i)
        Put32(fat, i + 1 < dataSectors ? i + 1 : kEnd);
    Put32(fat, kEnd);          // the directory
    for (uint32_t i = 0; i < fatSectors; ++i)
        Put32(fat, kFatSect);
    for (uint32_t i = 0; i < difatSectors; ++i)
        Put32(fat, kDifSect);
    // Entries past the end of the file are marked free, which also makes the FAT whole sectors
    // long.
    while (fat.size() < qsizetype(fatSectors) * 512)
        Put32(fat, kFree);

    QByteArray difat;
    for (uint32_t d = 0; d < difatSectors; ++d) {
        for (uint32_t i = 0; i < 127; ++i) {
            // Continues after the header's 109 numbers: the first DIFAT sector covers FAT sectors
            // 109 to 235, the second starts at 236.
            const uint32_t n = 109 + d * 127 + i;
            Put32(difat, n < fatSectors ? firstFat + n : kFree);
        }
        // The last 4 bytes of each DIFAT sector link to the next one.
        Put32(difat, d + 1 < difatSectors ? firstDifat + d + 1 : kEnd);
    }

    h.append(512 - h.size(), '\0');
    return h + stream + dir + fat + difat;
}

// A TColor keeps red in its lowest byte, so 0x0000FF is pure red.
int ColorR(TColor c) { return c & 0xFF; }
int ColorG(TColor c) { return (c >> 8) & 0xFF; }
int ColorB(TColor c) { return (c >> 16) & 0xFF; }

} // namespace

// Writes the records that must stand ahead of the caller's own, since fonts and cell formats are
// referred to by their place in the file. Black and white take the first two palette places, so
// black is index 8, the value PaletteIndex falls back to.
TBiff8Workbook::TBiff8Workbook() : FPalette{clBlack, clWhite}
{
    // fonts: the four defaults (index 4 does not exist); formats: 15 style
    // formats and the default cell format
    const int def = AddFont(TBiff8Font());
    (void)def;
    // Forgets the default font's key, so the next AddFont finds an empty index and returns 5 + 0,
    // the number that follows the four defaults. A caller's font equal to the default gets a
    // record of its own.
    FFontIndex.clear();
    const QByteArray first = FFonts;
    for (int i = 0; i < 3; ++i)
        FFonts += first;
    TBiff8CellFormat style;
    // Sixteen records, 0 to 15, so AddFormat numbers its own from 16. Number 15 is the default
    // cell format that Save names in the column and row records.
    for (int i = 0; i < 16; ++i) {
        QByteArray b;
        Put16(b, 0);
        Put16(b, 0);                                   // General
        Put16(b, i < 15 ? 0xFFF5 : 0x0001);
        Put8(b, 0 | 0x08 | (0 << 4));
        Put8(b, 0);
        Put8(b, 0);
        Put8(b, i < 15 ? 0 : 0xF8);
        Put32(b, 0);
        Put32(b, 0);
        Put16(b, 0x40 | (0x41 << 7));
        Record(FFormats, 0x00E0, b);
    }
}

// Returns the colour's number in the file, adding it to the palette when new. Numbers run from 8
// to 63 for the 56 places; the search comes before the full check, so a colour already there is
// still found in a full palette.
int TBiff8Workbook::PaletteIndex(TColor c)
{
    if (c == clNone || c == clDefault)
        c = clBlack;
    // Drops the top byte, so colours that differ only there share one place.
    c &= 0xFFFFFF;
    qsizetype i = FPalette.indexOf(c);
    if (i < 0) {
        if (FPalette.size() >= 56)
            return 8;          // the palette is full: black
        FPalette << c;
        i = FPalette.size() - 1;
    }
    return int(i) + 8;
}

// Builds the record body and uses it as the key, so equal fonts share one number. Size is clamped
// and stored in twentieths of a point: 10 becomes 200.
int TBiff8Workbook::AddFont(const TBiff8Font& f)
{
    QByteArray b;
    Put16(b, uint32_t(std::clamp(f.Size, 1, 409) * 20));
    // bit 0 repeats the weight for readers that look there
    Put16(b, uint32_t((f.Bold ? 0x01 : 0) | (f.Italic ? 0x02 : 0) | (f.StrikeOut ? 0x08 : 0)));
    Put16(b, uint32_t(PaletteIndex(f.Color)));
    Put16(b, f.Bold ? 700 : 400);
    Put16(b, 0);
    Put8(b, f.Underline ? 1 : 0);
    Put8(b, 0);
    Put8(b, 238);              // Central European
    Put8(b, 0);
    b += ShortString(f.Name);
    auto it = FFontIndex.constFind(b);
    if (it != FFontIndex.constEnd())
        return *it;
    // Index 0 arises only for the constructor's first call. Later numbers depend on the count of
    // keys matching the order of records in FFonts, so a key and its record must be added
    // together.
    const int index = FFonts.isEmpty() ? 0 : 5 + int(FFontIndex.size());
    FFontIndex.insert(b, index);
    Record(FFonts, 0x0031, b);
    return index;
}

int TBiff8Workbook::AddFormat(const TBiff8CellFormat& f)
{
    // 64 and 65 are the system foreground and background colours, outside the palette's 8 to 63.
    const uint32_t noFill = 0x40 | (0x41 << 7);
    // Four line styles of 4 bits each, then the left colour from bit 16 and the right from bit 23,
    // 7 bits each. A left style of 1 in black (8) contributes 0x00080001.
    const uint32_t b1 = uint32_t(f.Left.Style) | uint32_t(f.Right.Style) << 4 | uint32_t(f.Top.Style) << 8 |
                        uint32_t(f.Bottom.Style) << 12 | uint32_t(PaletteIndex(f.Left.Color)) << 16 |
                        uint32_t(PaletteIndex(f.Right.Color)) << 23;
    const uint32_t b2 = uint32_t(PaletteIndex(f.Top.Color)) | uint32_t(PaletteIndex(f.Bottom.Color)) << 7;
    const bool filled = f.Fill != clNone;
    const uint32_t fill = filled ? uint32_t(PaletteIndex(f.Fill)) | (0x41 << 7) : noFill;
    QByteArray b;
    Put16(b, uint32_t(f.Font));
    Put16(b, 0);                                       // General
    Put16(b, 0x0001);
    Put8(b, int(f.HAlign) | (f.Wrap ? 0x08 : 0) | (int(f.VAlign) << 4));
    Put8(b, 0);
    Put8(b, 0);
    Put8(b, 0xF8);
    Put32(b, b1);
    // The fill pattern sits from bit 26, above the top and bottom colours: 1 is a solid fill, 0
    // none.
    Put32(b, b2 | (uint32_t(filled ? 1 : 0) << 26));
    Put16(b, fill);
    auto found = FFormatIndex.constFind(b);
    if (found != FFormatIndex.constEnd())
        return *found;
    const int index = 16 + int(FFormatIndex.size());
    FFormatIndex.insert(b, index);
    Record(FFormats, 0x00E0, b);
    return index;
}

// Grows the used area, kept as counts: cell (4, 2) makes it at least 5 rows and 3 columns. A cell
// outside the limits sets FTooLarge, which no method here clears; from then on cells and merges
// are dropped and Save throws.
void TBiff8Workbook::Touch(int row, int col)
{
    if (row < 0 || col < 0 || row >= MaxRows || col >= MaxCols) {
        FTooLarge = true;
        return;
    }
    FRows = std::max(FRows, row + 1);
    FCols = std::max(FCols, col + 1);
}

// The 6 bytes that open each cell record. It also calls Touch, so callers must test FTooLarge
// afterwards, before they use row as a key in FRowCells.
QByteArray TBiff8Workbook::CellHead(int row, int col, int format)
{
    Touch(row, col);
    QByteArray b;
    Put16(b, uint32_t(row));
    Put16(b, uint32_t(col));
    Put16(b, uint32_t(format));
    return b;
}

void TBiff8Workbook::SetNumber(int row, int col, double value, int format)
{
    QByteArray b = CellHead(row, col, format);
    if (FTooLarge)
        return;
    PutDouble(b, value);
    // Cells are appended to their row, so they stand in the file in the order of the calls, and a
    // second call for the same cell adds a record instead of replacing the first.
    Record(FRowCells[row], 0x0203, b);
}

void TBiff8Workbook::SetText(int row, int col, const QString& text, int format)
{
    QByteArray b = CellHead(row, col, format);
    if (FTooLarge)
        return;
    // Cut before the lookup, so the key equals the stored string and the length fits the 16-bit
    // count in SharedStrings.
    const QString t = text.left(32767);
    auto it = FStringIndex.constFind(t);
    int si;
    if (it == FStringIndex.constEnd()) {
        si = int(FStrings.size());
        FStrings << t;
        FStringIndex.insert(t, si);
    } else {
        si = *it;
    }
    // Counts repeated texts too, unlike FStrings.
    ++FStringTotal;
    Put32(b, uint32_t(si));
    Record(FRowCells[row], 0x00FD, b);
}

void TBiff8Workbook::SetBlank(int row, int col, int format)
{
    QByteArray b = CellHead(row, col, format);
    if (FTooLarge)
        return;
    Record(FRowCells[row], 0x0201, b);
}

// A column out of range is ignored here and does not set FTooLarge, unlike in Touch. SetRowHeight
// treats rows the same way.
void TBiff8Workbook::SetColumnWidth(int col, int width)
{
    if (col >= 0 && col < MaxCols) {
        FColWidths[col] = std::clamp(width, 1, 65535);
        FCols = std::max(FCols, col + 1);
    }
}

void TBiff8Workbook::SetRowHeight(int row, int twips)
{
    if (row >= 0 && row < MaxRows) {
        FRowHeights[row] = std::clamp(twips, 1, 8192);
        FRows = std::max(FRows, row + 1);
    }
}

void TBiff8Workbook::Merge(int firstRow, int lastRow, int firstCol, int lastCol)
{
    // Only the last corner is checked; the caller must give a first row and column that are not
    // negative and not beyond the last.
    Touch(lastRow, lastCol);
    if (FTooLarge)
        return;
    Put16(FMerged, uint32_t(firstRow));
    Put16(FMerged, uint32_t(lastRow));
    Put16(FMerged, uint32_t(firstCol));
    Put16(FMerged, uint32_t(lastCol));
    // A full batch becomes a record at once: 2 + 1024 * 8 = 8194 bytes, within the 8224 that
    // Record writes without a CONTINUE. Save writes the remainder.
    if (++FMergedCount == 1024) {
        QByteArray b;
        Put16(b, uint32_t(FMergedCount));
        Record(FMergedRecords, 0x00E5, b + FMerged);
        FMerged.clear();
        FMergedCount = 0;
    }
}

// Row 0 has nothing above it to break from. Breaks that are out of range or beyond 1026 are
// ignored, and the rest are written in the order of the calls.
void TBiff8Workbook::AddPageBreak(int row)
{
    if (row > 0 && row < MaxRows && FPageBreaks.size() < 1026)
        FPageBreaks << row;
}

// Builds the sheet and the globals apart, then joins them globals first, because the globals must
// hold the sheet's offset. The members stay unchanged, so the unfinished merge batch is closed in
// a copy and Save can be called again.
QByteArray TBiff8Workbook::Save() const
{
    if (FTooLarge)
        throw EWriteError(QStringLiteral("Arkusz XLS mieści najwyżej 65536 wierszy i 256 kolumn"));
    QByteArray mergedRecords = FMergedRecords;
    if (FMergedCount) {
        QByteArray b;
        Put16(b, uint32_t(FMergedCount));
        Record(mergedRecords, 0x00E5, b + FMerged);
    }

    QByteArray sheet;
    {
        QByteArray b;
        Put16(b, 0x0600);
        Put16(b, 0x0010);
        Put16(b, 0x0DBB);
        Put16(b, 0x07CC);
        Put32(b, 0);
        Put32(b, 0x06);
        Record(sheet, 0x0809, b);
    }
    if (!FPageBreaks.isEmpty()) {
        QByteArray b;
        Put16(b, uint32_t(FPageBreaks.size()));
        for (int row : FPageBreaks) {
            Put16(b, uint32_t(row));
            Put16(b, 0);
            Put16(b, 255);
        }
        Record(sheet, 0x001B, b);
    }
    for (const auto& [c, width] : FColWidths) {
        QByteArray b;
        Put16(b, uint32_t(c));
        Put16(b, uint32_t(c));
        Put16(b, uint32_t(width));
        Put16(b, 15);
        Put16(b, 0);
        Put16(b, 0);
        Record(sheet, 0x007D, b);
    }
    {
        QByteArray b;
        Put32(b, 0);
        Put32(b, uint32_t(FRows));
        Put16(b, 0);
        Put16(b, uint32_t(FCols));
        Put16(b, 0);
        Record(sheet, 0x0200, b);
    }
    for (const auto& [r, twips] : FRowHeights) {
        QByteArray b;
        Put16(b, uint32_t(r));
        Put16(b, 0);
        Put16(b, uint32_t(FCols));
        Put16(b, uint32_t(twips));
        Put16(b, 0);
        Put16(b, 0);
        Put16(b, 0x0140);      // its own height
        Put16(b, 15);
        Record(sheet, 0x0208, b);
    }
    for (const auto& [row, cells] : FRowCells)
        sheet += cells;
    sheet += mergedRecords;
    {
        QByteArray b;
        Put16(b, 0x06B6);
        Put16(b, 0);
        Put16(b, 0);
        Put32(b, 0x40);
        Put16(b, 0);
        Put16(b, 0);
        Put32(b, 0);
        Record(sheet, 0x023E, b);
    }
    Record(sheet, 0x000A, {});

    // the workbook globals
    QByteArray globals;
    {
        QByteArray b;
        Put16(b, 0x0600);
        Put16(b, 0x0005);
        Put16(b, 0x0DBB);
        Put16(b, 0x07CC);
        Put32(b, 0);
        Put32(b, 0x06);
        Record(globals, 0x0809, b);
    }
    {
        QByteArray b;
        Put16(b, 1200);        // UTF-16
        Record(globals, 0x0042, b);
    }
    if (!Creator.isEmpty()) {
        // the user name of the last save: 112 bytes, blank-padded
        QByteArray b;
        // 54 characters are the most that fit: 3 + 54 * 2 = 111 of the 112 bytes.
        const QString name = Creator.left(54);
        Put16(b, uint32_t(name.size()));
        Put8(b, 1);
        PutUtf16(b, name);
        b.append(112 - b.size(), ' ');
        Record(globals, 0x005C, b);
    }
    {
        QByteArray b;
        Put16(b, 0);
        Put16(b, 0);
        Put16(b, 0x4000);
        Put16(b, 0x2000);
        Put16(b, 0x0038);
        Put16(b, 0);
        Put16(b, 0);
        Put16(b, 1);
        Put16(b, 0x0258);
        Record(globals, 0x003D, b);
    }
    globals += FFonts;
    globals += FFormats;
    {
        QByteArray b;
        Put16(b, 0x8000);
        Put8(b, 0);
        Put8(b, 0xFF);
        Record(globals, 0x0293, b);
    }
    {
        QByteArray b;
        Put16(b, 56);
        for (int i = 0; i < 56; ++i) {
            // The record has a fixed 56 places, so those not taken are filled with white.
            const TColor c = i < FPalette.size() ? FPalette[i] : clWhite;
            Put8(b, ColorR(c));
            Put8(b, ColorG(c));
            Put8(b, ColorB(c));
            Put8(b, 0);
        }
        Record(globals, 0x0092, b);
    }
    QString sheetName = SheetName;
    // Removes the characters a sheet name may not contain; a name left empty gets a default.
    sheetName.remove(QRegularExpression(QStringLiteral("[\\\\/?*\\[\\]:]")));
    if (sheetName.isEmpty())
        sheetName = QStringLiteral("Arkusz1");
    // Remembered before the record is added, so its offset field can be found again.
    const qsizetype boundSheetAt = globals.size();
    {
        QByteArray b;
        Put32(b, 0);           // the sheet's offset, set below
        Put8(b, 0);
        Put8(b, 0);
        b += ShortString(sheetName.left(31));
        Record(globals, 0x0085, b);
    }
    SharedStrings(globals, FStrings, FStringTotal);
    Record(globals, 0x000A, {});
    const uint32_t sheetAt = uint32_t(globals.size());
    // The + 4 skips the record's type and length. The sheet starts where the globals end: a size
    // of 2000 (0x7D0) is written as D0 07 00 00. The globals must not change length after this.
    for (int i = 0; i < 4; ++i)
        globals[boundSheetAt + 4 + i] = char((sheetAt >> (8 * i)) & 0xFF);
    return CompoundFile(globals + sheet);
}
