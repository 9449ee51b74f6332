// The XLS filter: BIFF8 records of one workbook stream inside a compound
// file of 512-byte sectors, both written here.

#include "platform/report/DocumentExports.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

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
    const QString t = s.left(255);
    Put8(b, int(t.size()));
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
    Put32(rec, uint32_t(total));
    Put32(rec, uint32_t(strings.size()));
    bool first = true;
    auto flush = [&] {
        Put16(out, first ? 0x00FC : 0x003C);
        Put16(out, uint32_t(rec.size()));
        out += rec;
        rec.clear();
        first = false;
    };
    for (const QString& s : strings) {
        if (kMax - rec.size() < 5)
            flush();
        Put16(rec, uint32_t(s.size()));
        Put8(rec, 1);
        for (QChar c : s) {
            if (kMax - rec.size() < 2) {
                flush();
                Put8(rec, 1);
            }
            Put16(rec, c.unicode());
        }
    }
    flush();
}

// The compound file holding one stream named "Workbook".
QByteArray CompoundFile(QByteArray stream)
{
    constexpr uint32_t kEnd = 0xFFFFFFFE, kFree = 0xFFFFFFFF, kFatSect = 0xFFFFFFFD;
    // at least the small-stream cutoff, so no mini stream is needed
    if (stream.size() < 4096)
        stream.append(4096 - stream.size(), '\0');
    const uint32_t size = uint32_t(stream.size());
    if (stream.size() % 512)
        stream.append(512 - stream.size() % 512, '\0');
    const uint32_t dataSectors = uint32_t(stream.size() / 512);
    uint32_t fatSectors = 1;
    while ((dataSectors + 1 + fatSectors) > fatSectors * 128)
        ++fatSectors;
    if (fatSectors > 109)
        throw EWriteError(QStringLiteral("Arkusz XLS jest za duży"));
    const uint32_t dirSector = dataSectors, firstFat = dataSectors + 1;

    QByteArray h;
    h += QByteArray::fromHex("D0CF11E0A1B11AE1");
    h.append(16, '\0');
    Put16(h, 0x003E);
    Put16(h, 3);
    Put16(h, 0xFFFE);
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
    Put32(h, kEnd);            // no DIFAT sectors
    Put32(h, 0);
    for (uint32_t i = 0; i < 109; ++i)
        Put32(h, i < fatSectors ? firstFat + i : kFree);

    QByteArray dir;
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
    entry(QStringLiteral("Root Entry"), 5, 1, kEnd, 0);
    entry(QStringLiteral("Workbook"), 2, kFree, 0, size);
    entry(QString(), 0, kFree, 0, 0);
    entry(QString(), 0, kFree, 0, 0);

    QByteArray fat;
    for (uint32_t i = 0; i < dataSectors; ++i)
        Put32(fat, i + 1 < dataSectors ? i + 1 : kEnd);
    Put32(fat, kEnd);          // the directory
    for (uint32_t i = 0; i < fatSectors; ++i)
        Put32(fat, kFatSect);
    while (fat.size() < qsizetype(fatSectors) * 512)
        Put32(fat, kFree);

    h.append(512 - h.size(), '\0');
    return h + stream + dir + fat;
}

// Colours of the palette (indexes 8 to 63); the first is black.
class TPalette {
public:
    int Index(TColor c)
    {
        if (c == clNone || c == clDefault)
            c = clBlack;
        qsizetype i = FColors.indexOf(c);
        if (i < 0) {
            if (FColors.size() >= 56)
                return 8;      // the palette is full: black
            FColors << c;
            i = FColors.size() - 1;
        }
        return int(i) + 8;
    }
    QByteArray Record() const
    {
        QByteArray b;
        Put16(b, 56);
        for (int i = 0; i < 56; ++i) {
            const TColor c = i < FColors.size() ? FColors[i] : clWhite;
            Put8(b, ColorR(c));
            Put8(b, ColorG(c));
            Put8(b, ColorB(c));
            Put8(b, 0);
        }
        return b;
    }

private:
    QList<TColor> FColors{clBlack, clWhite};
};

int BorderStyle(const TfrxFrame& f, int side, const TfrxFrameLine& line)
{
    if (!(f.Typ & side))
        return 0;
    if (line.Style == fsDouble)
        return 6;
    if (line.Style == fsDot || line.Style == fsAltDot)
        return 4;
    if (line.Style == fsDash || line.Style == fsDashDot || line.Style == fsDashDotDot)
        return 3;
    return line.Width >= 2.5 ? 5 : line.Width >= 1.5 ? 2 : 1;
}

} // namespace

TfrxXLSExport::TfrxXLSExport()
{
    DefaultExt = QStringLiteral(".xls");
}

QByteArray TfrxXLSExport::Document()
{
    const TfrxExportGrid g = TfrxExportGrid::Build(FPages);
    const int nRows = int(g.Rows.size()) - 1, nCols = int(g.Cols.size()) - 1;
    if (nRows > 65536 || nCols > 256)
        throw EWriteError(QStringLiteral("Arkusz XLS mieści najwyżej 65536 wierszy i 256 kolumn"));

    TPalette palette;
    // fonts: the four defaults, then one per distinct font (index 4 does not exist)
    QByteArray fonts;
    QHash<QByteArray, int> fontIndex;
    auto font = [&](const TFont& f) {
        QByteArray b;
        Put16(b, uint32_t(std::clamp(f.Size, 1, 409) * 20));
        // bit 0 repeats the weight for readers that look there
        Put16(b, uint32_t((f.Style & fsBold ? 0x01 : 0) | (f.Style & fsItalic ? 0x02 : 0) | (f.Style & fsStrikeOut ? 0x08 : 0)));
        Put16(b, uint32_t(palette.Index(f.Color)));
        Put16(b, f.Style & fsBold ? 700 : 400);
        Put16(b, 0);
        Put8(b, f.Style & fsUnderline ? 1 : 0);
        Put8(b, 0);
        Put8(b, 238);          // Central European
        Put8(b, 0);
        b += ShortString(f.Name);
        return b;
    };
    const QByteArray defaultFont = font(TFont());
    for (int i = 0; i < 4; ++i)
        Record(fonts, 0x0031, defaultFont);
    auto fontOf = [&](const TFont& f) {
        const QByteArray b = font(f);
        auto it = fontIndex.constFind(b);
        if (it != fontIndex.constEnd())
            return *it;
        const int index = 5 + int(fontIndex.size());
        fontIndex.insert(b, index);
        Record(fonts, 0x0031, b);
        return index;
    };

    // cell formats: 15 style formats and the default cell format, then one per look
    QByteArray xfs;
    auto xf = [](int fontIdx, bool style, int hAlign, int vAlign, uint32_t border1, uint32_t border2, uint32_t fill,
                 int fillPattern) {
        QByteArray b;
        Put16(b, uint32_t(fontIdx));
        Put16(b, 0);                                   // General
        Put16(b, style ? 0xFFF5 : 0x0001);
        Put8(b, hAlign | 0x08 | (vAlign << 4));        // wrapped
        Put8(b, 0);
        Put8(b, 0);
        Put8(b, style ? 0 : 0xF8);
        Put32(b, border1);
        Put32(b, border2 | (uint32_t(fillPattern) << 26));
        Put16(b, fill);
        return b;
    };
    const uint32_t noFill = 0x40 | (0x41 << 7);
    for (int i = 0; i < 15; ++i)
        Record(xfs, 0x00E0, xf(0, true, 0, 0, 0, 0, noFill, 0));
    Record(xfs, 0x00E0, xf(0, false, 0, 0, 0, 0, noFill, 0));
    QHash<QByteArray, int> xfIndex;
    auto xfOf = [&](const TfrxExportItem& it) {
        const int h = it.HAlign == haRight ? 3 : it.HAlign == haCenter ? 2 : it.HAlign == haBlock ? 5 : 1;
        const int v = it.VAlign == vaBottom ? 2 : it.VAlign == vaCenter ? 1 : 0;
        const TfrxFrame& f = it.Frame;
        const uint32_t b1 = uint32_t(BorderStyle(f, ftLeft, f.LeftLine)) | uint32_t(BorderStyle(f, ftRight, f.RightLine)) << 4 |
                            uint32_t(BorderStyle(f, ftTop, f.TopLine)) << 8 |
                            uint32_t(BorderStyle(f, ftBottom, f.BottomLine)) << 12 |
                            uint32_t(palette.Index(f.LeftLine.Color)) << 16 | uint32_t(palette.Index(f.RightLine.Color)) << 23;
        const uint32_t b2 = uint32_t(palette.Index(f.TopLine.Color)) | uint32_t(palette.Index(f.BottomLine.Color)) << 7;
        const bool filled = it.Fill != clNone;
        const uint32_t fill = filled ? uint32_t(palette.Index(it.Fill)) | (0x41 << 7) : noFill;
        const QByteArray b = xf(fontOf(it.Font), false, h, v, b1, b2, fill, filled ? 1 : 0);
        auto found = xfIndex.constFind(b);
        if (found != xfIndex.constEnd())
            return *found;
        const int index = 16 + int(xfIndex.size());
        xfIndex.insert(b, index);
        Record(xfs, 0x00E0, b);
        return index;
    };

    // the sheet's cells first: they gather strings, fonts and formats
    QStringList strings;
    QHash<QString, int> stringIndex;
    int stringTotal = 0;
    std::map<int, QByteArray> rowCells;
    QByteArray merged;
    int mergedCount = 0;
    QByteArray mergedRecords;
    auto flushMerged = [&] {
        if (!mergedCount)
            return;
        QByteArray b;
        Put16(b, uint32_t(mergedCount));
        Record(mergedRecords, 0x00E5, b + merged);
        merged.clear();
        mergedCount = 0;
    };
    for (const auto& c : g.Cells) {
        const int ixfe = xfOf(*c.Item);
        QByteArray& out = rowCells[c.Row];
        QByteArray b;
        Put16(b, uint32_t(c.Row));
        Put16(b, uint32_t(c.Col));
        Put16(b, uint32_t(ixfe));
        double number = 0;
        const QString trimmed = c.Text.trimmed();
        if (!trimmed.isEmpty() && !trimmed.contains(QLatin1Char('\n')) && TryStrToFloat(trimmed, number) &&
            std::isfinite(number)) {
            PutDouble(b, number);
            Record(out, 0x0203, b);
        } else {
            const QString text = c.Text.left(32767);
            auto it = stringIndex.constFind(text);
            int si;
            if (it == stringIndex.constEnd()) {
                si = int(strings.size());
                strings << text;
                stringIndex.insert(text, si);
            } else {
                si = *it;
            }
            ++stringTotal;
            Put32(b, uint32_t(si));
            Record(out, 0x00FD, b);
        }
        if (c.RowSpan > 1 || c.ColSpan > 1) {
            Put16(merged, uint32_t(c.Row));
            Put16(merged, uint32_t(c.Row + c.RowSpan - 1));
            Put16(merged, uint32_t(c.Col));
            Put16(merged, uint32_t(c.Col + c.ColSpan - 1));
            if (++mergedCount == 1024)
                flushMerged();
        }
    }
    flushMerged();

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
    if (g.PageFirstRow.size() > 1) {
        QByteArray b;
        Put16(b, uint32_t(std::min<size_t>(g.PageFirstRow.size() - 1, 1026)));
        for (size_t i = 1; i < g.PageFirstRow.size() && i <= 1026; ++i) {
            Put16(b, uint32_t(g.PageFirstRow[i]));
            Put16(b, 0);
            Put16(b, 255);
        }
        Record(sheet, 0x001B, b);
    }
    for (int c = 0; c < nCols; ++c) {
        QByteArray b;
        Put16(b, uint32_t(c));
        Put16(b, uint32_t(c));
        // a character of the default font is about 7 pixels wide
        const double px = g.Cols[size_t(c) + 1] - g.Cols[size_t(c)];
        Put16(b, uint32_t(std::clamp(std::lround(px / 7.0 * 256), 1L, 65535L)));
        Put16(b, 15);
        Put16(b, 0);
        Put16(b, 0);
        Record(sheet, 0x007D, b);
    }
    {
        QByteArray b;
        Put32(b, 0);
        Put32(b, uint32_t(nRows));
        Put16(b, 0);
        Put16(b, uint32_t(nCols));
        Put16(b, 0);
        Record(sheet, 0x0200, b);
    }
    for (int r = 0; r < nRows; ++r) {
        QByteArray b;
        Put16(b, uint32_t(r));
        Put16(b, 0);
        Put16(b, uint32_t(nCols));
        Put16(b, uint32_t(std::clamp(std::lround((g.Rows[size_t(r) + 1] - g.Rows[size_t(r)]) * 15), 1L, 8192L)));
        Put16(b, 0);
        Put16(b, 0);
        Put16(b, 0x0140);      // its own height
        Put16(b, 15);
        Record(sheet, 0x0208, b);
    }
    for (const auto& [row, cells] : rowCells)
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
    globals += fonts;
    globals += xfs;
    {
        QByteArray b;
        Put16(b, 0x8000);
        Put8(b, 0);
        Put8(b, 0xFF);
        Record(globals, 0x0293, b);
    }
    Record(globals, 0x0092, palette.Record());
    QString sheetName = Report && !Report->Name.isEmpty() ? Report->Name : QStringLiteral("Arkusz1");
    sheetName.remove(QRegularExpression(QStringLiteral("[\\\\/?*\\[\\]:]")));
    if (sheetName.isEmpty())
        sheetName = QStringLiteral("Arkusz1");
    const qsizetype boundSheetAt = globals.size();
    {
        QByteArray b;
        Put32(b, 0);           // the sheet's offset, set below
        Put8(b, 0);
        Put8(b, 0);
        b += ShortString(sheetName.left(31));
        Record(globals, 0x0085, b);
    }
    SharedStrings(globals, strings, stringTotal);
    Record(globals, 0x000A, {});
    const uint32_t sheetAt = uint32_t(globals.size());
    for (int i = 0; i < 4; ++i)
        globals[boundSheetAt + 4 + i] = char((sheetAt >> (8 * i)) & 0xFF);
    return CompoundFile(globals + sheet);
}
