#pragma once
// System fonts for measuring and embedding: found through fontconfig, read
// through FreeType, their TrueType tables read from the font file itself.
// A face is shared by the whole program and lives until it ends.

#include <QByteArray>
#include <QHash>
#include <QPainterPath>
#include <QString>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

struct FT_FaceRec_;

class TfrxFontFace {
public:
    ~TfrxFontFace();

    const QString& FileName() const { return FFileName; }
    int FaceIndex() const { return FFaceIndex; }
    const QString& FamilyName() const { return FFamily; }
    bool IsBold() const { return FBold; }
    bool IsItalic() const { return FItalic; }

    // Metrics in font units and the font's own values.
    int UnitsPerEm = 1000;
    int XMin = 0, YMin = 0, XMax = 0, YMax = 0;   // head
    int TypoAscender = 0, TypoDescender = 0;       // OS/2 (hhea when absent)
    int WinAscent = 0, WinDescent = 0;             // OS/2 (hhea when absent), descent positive
    int AvgCharWidth = 0, WeightClass = 400;       // OS/2
    int AdvanceWidthMax = 0;                       // hhea
    double ItalicAngle = 0;                        // post, degrees
    int NumGlyphs = 0;

    // Thousandths of an em from font units, rounded.
    int To1000(int units) const;

    // Glyph index of a code point (0 when the font lacks it) and the glyph's
    // advance in thousandths of an em. Safe from any thread.
    uint16_t GlyphIndex(char32_t cp) { return uint16_t(Lookup(cp) >> 16); }
    int Advance1000(char32_t cp) { return int(Lookup(cp) & 0xFFFF); }
    uint32_t Lookup(char32_t cp)
    {
        if (cp < 0x10000) {
            uint32_t v = FBmp[cp].load(std::memory_order_relaxed);
            if (v != kUnknown)
                return v;
        }
        return LookupSlow(cp);
    }
    int GlyphAdvance1000(uint16_t glyph);
    // The glyph's outline in font units, y growing upwards (empty for a
    // glyph without one). Safe from any thread; kept once read.
    QPainterPath GlyphPath(uint16_t glyph);

    // The whole font file and the offset of this face's table directory in it.
    const QByteArray& FileData() const { return FData; }
    uint32_t SfntOffset() const { return FSfntOffset; }
    // A table of this face (empty when absent).
    QByteArray Table(const char tag[4]) const;

private:
    friend TfrxFontFace* frxFindFontFace(const QString&, bool, bool);
    TfrxFontFace() = default;
    bool Load(const QString& file, int index);
    uint32_t LookupSlow(char32_t cp);

    static constexpr uint32_t kUnknown = 0xFFFFFFFFu;
    QString FFileName, FFamily;
    int FFaceIndex = 0;
    bool FBold = false, FItalic = false;
    QByteArray FData;
    uint32_t FSfntOffset = 0;
    FT_FaceRec_* FFace = nullptr;
    std::mutex FMutex;
    std::unique_ptr<std::atomic<uint32_t>[]> FBmp;
    QHash<uint16_t, QPainterPath> FPaths;   // under FMutex
};

// The face fontconfig chooses for a family and style; never nullptr while
// any font is installed (falls back to "Arial", then to the default face).
TfrxFontFace* frxFindFontFace(const QString& family, bool bold, bool italic);

// Reads big-endian numbers of font tables.
inline uint16_t ttU16(const char* p) { return uint16_t((uint8_t(p[0]) << 8) | uint8_t(p[1])); }
inline int16_t ttS16(const char* p) { return int16_t(ttU16(p)); }
inline uint32_t ttU32(const char* p) { return (uint32_t(ttU16(p)) << 16) | ttU16(p + 2); }
